// A report template (shipped, or edited by a user and handed on): loaded,
// written and loaded again to the same bytes.
#include "FuzzSupport.h"
#include "platform/report/ReportEngine.h"
#include "platform/rtl/Streams.h"
#include <QDir>
#include <unistd.h>

CARV_FUZZ_TARGET()
{
    TfrxReportEngine engine;
    engine.LoadFromString(bytes);
    static const QString saved = QDir::tempPath() + QStringLiteral("/carv-fuzz-template-%1.fr3").arg(::getpid());
    engine.SaveToFile(saved);
    const QByteArray first = LoadFileBytes(saved);
    TfrxReportEngine again;
    again.LoadFromFile(saved);
    again.SaveToFile(saved);
    FUZZ_CHECK(LoadFileBytes(saved) == first);
}
