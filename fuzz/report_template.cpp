// A report template (shipped, or edited by a user and handed on): loaded,
// written and loaded again to the same bytes.
#include "FuzzSupport.h"
#include "platform/report/ReportEngine.h"
#include "platform/rtl/Streams.h"
#include <QDir>

CARV_FUZZ_TARGET()
{
    TfrxReportEngine engine;
    engine.LoadFromString(bytes);
    static const QString saved = fuzz::TempFolder("template") + QStringLiteral("/saved.fr3");
    engine.SaveToFile(saved);
    const QByteArray first = LoadFileBytes(saved);
    TfrxReportEngine again;
    again.LoadFromFile(saved);
    again.SaveToFile(saved);
    FUZZ_CHECK(LoadFileBytes(saved) == first);
}
