// A branch of the object repository exported to XML (root "ObjRepoTree"),
// imported under a group of a repository over file stores in a throw-away
// folder as the options editor imports one; the branch exported, imported
// again in its place and exported once more to the same bytes.
#include "FuzzSupport.h"
#include "framework/HbAppOptions.h"
#include "framework/uCommonObjRepoParams.h"
#include "platform/di/Container.h"
#include "platform/rtl/Streams.h"
#include <QDir>
#include <QRegularExpression>

namespace {

const QString kBranch = QStringLiteral("\\Import");

void Initialize()
{
    const QString folder = fuzz::TempFolder("objrepo");
    HbAppOptionsInitialize();
    PrepareObjRepoFileOptions(folder, QStringLiteral("rv_root_config"));
}

// The branch as exported, store ids left out: a new group or node gets a
// new one (at once or at its first save).
QByteArray Exported(IHbObjectRepository& ARepo)
{
    TMemoryStream out;
    ARepo.ObjectTreeSaveToStream(out, kBranch);
    static const QRegularExpression id(QStringLiteral("<ID>[^<]*</ID>"));
    return QString::fromUtf8(out.Data()).replace(id, QStringLiteral("<ID />")).toUtf8();
}

} // namespace

CARV_FUZZ_TARGET(Initialize())
{
    IPtr<IHbObjectRepository> repo = ServiceLocator::GetService<IHbObjectRepository>();
    struct TDrop {
        IHbObjectRepository& Repo;
        ~TDrop()
        {
            try {
                Repo.DeleteElement(kBranch);
            } catch (const Exception&) {
            }
        }
    } drop{*repo};
    repo->PreparePath(kBranch);
    TMemoryStream in(bytes);
    repo->ObjectTreeLoadFromStream(in, kBranch, {ioiUseParentStoreParams, ioiClearStoreId});
    const QByteArray first = Exported(*repo);
    repo->DeleteElement(kBranch);
    repo->PreparePath(kBranch);
    TMemoryStream again(first);
    repo->ObjectTreeLoadFromStream(again, QString(), {ioiUseParentStoreParams, ioiClearStoreId});
    FUZZ_CHECK(Exported(*repo) == first);
}
