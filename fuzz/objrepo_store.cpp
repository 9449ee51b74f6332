// A document of the object repository's file store (a group's children or
// an object's properties, "DynamiContent"): the input stands as the root's
// document of a copy of the editor's shipped store, the repository is opened
// over it as the editor opens its own, and the tree is walked (every list
// and every object read, as far as the classes of the editor's model reach).
#include "FuzzSupport.h"
#include "editor/model/HbProcessFactory.h"
#include "editor/model/RvModelTypes.h"
#include "editor/model/uRvDocIntf.h"
#include "editor/model/uRvDocOperations.h"
#include "editor/model/uRvDokDane.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvDocumentStructFactory.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "framework/HbAppOptions.h"
#include "framework/uCommonObjRepoParams.h"
#include "platform/di/Container.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"
#include <QDir>

namespace {

const QString kRoot = QStringLiteral("rv_root_config");

QString Folder()
{
    static const QString folder = [] {
        const QString f = fuzz::TempFolder("objstore");
        const QDir shipped(QStringLiteral(CARV_BINARY_DIR "/data/Parametry"));
        for (const QString& name : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(name), f + u'/' + name);
        return f;
    }();
    return folder;
}

void Initialize()
{
    RegisterEditorModelTypes();
    RegisterRvDokDaneTypes();
    RegisterRvDocumentsListTypes();
    RegisterRvDocumentStructFactoryTypes();
    RegisterRvDokSkoroszytTypes();
    RegisterRvDocIntfTypes();
    RegisterRvDocOperationsTypes();
    RegisterHbProcessFactoryTypes();
    (void)Folder();
}

// Every list and object below the path; a node that does not read is
// passed over, as the editor's repository view passes it.
void Walk(IHbObjectRepository& ARepo, const QString& APath, int ADepth, int& ABudget)
{
    TStringList names;
    ARepo.GetOptionsList(APath, names, {});
    for (int i = 0; i < names.Count() && ABudget > 0; ++i, --ABudget) {
        const QString child = (APath == u"\\" ? APath : APath + u'\\') + names.Strings(i);
        try {
            if (ARepo.HasOptions(child))
                (void)ARepo.GetObject(child);
            if (ADepth < 16)
                Walk(ARepo, child, ADepth + 1, ABudget);
        } catch (const Exception&) {
        }
    }
}

} // namespace

CARV_FUZZ_TARGET(Initialize())
{
    SaveFileAtomic(Folder() + u'/' + kRoot + QStringLiteral(".xml"), bytes);
    HbAppOptionsFinalize();
    HbAppOptionsInitialize();
    struct TClose {
        ~TClose() { HbAppOptionsFinalize(); }
    } close;
    PrepareObjRepoFileOptions(Folder(), kRoot);
    IPtr<IHbObjectRepository> repo = ServiceLocator::GetService<IHbObjectRepository>();
    int budget = 2000;
    Walk(*repo, QStringLiteral("\\"), 0, budget);
}
