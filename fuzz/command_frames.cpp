// The command channel's frames as a peer sends them: the server's request
// and the client's answer. A decoded frame encodes back to a frame that
// decodes to the same.
#include "FuzzSupport.h"
#include "platform/os/CommandChannel.h"

CARV_FUZZ_TARGET()
{
    // the first byte chooses the side; the rest is a frame's body
    if (bytes.isEmpty())
        return;
    const QByteArray body = bytes.mid(1);
    if (bytes[0] & 1) {
        const TCommandChannelRequest r = DecodeCommandChannelRequest(body);
        const TCommandChannelRequest back = DecodeCommandChannelRequest(EncodeCommandChannelRequest(r).mid(4));
        FUZZ_CHECK(back.Kind == r.Kind && back.Data == r.Data);
    } else {
        const TCommandChannelAnswer a = DecodeCommandChannelAnswer(body);
        const TCommandChannelAnswer back = DecodeCommandChannelAnswer(EncodeCommandChannelAnswer(a).mid(4));
        FUZZ_CHECK(back.Status == a.Status && back.ResultMessage == a.ResultMessage && back.ResultData == a.ResultData);
    }
}
