#include "documents/contract/uQDCommandsIntf.h"
#include "framework/HbmORMotUtils.h"
#include "platform/os/CommandChannel.h"

THbResult QDCommandChannelExecute(const QString& AServerName, TQDCommandKind ACommand, const QByteArray& AData)
{
    const TCommandChannelAnswer answer = CommandChannelCall(AServerName, TCommandChannelRequest{uint8_t(ACommand), AData});
    THbResult result;
    // A status this side does not know is an error all the same.
    result.Status = answer.Status < HbResultStatusCount ? THbResultStatus(answer.Status) : rsInternalError;
    result.ResultMessage = answer.ResultMessage;
    result.ResultData = answer.ResultData;
    return THbResultUtils::CheckResult(result, true);
}
