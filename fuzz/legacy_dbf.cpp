// A legacy DBF document file as the editor opens one: recognised, every
// note poured into documents of its kind (the structure files and the
// repository of the data folder built beside the harnesses), written as a
// workbook, and that workbook read back and written again to the same bytes.
#include "FuzzSupport.h"
#include "editor/model/HbProcessFactory.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvDocumentDbfData.h"
#include "editor/model/uRvDocumentShtData.h"
#include "editor/model/uRvDocumentStructFactory.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "editor/model/uRvParametry.h"
#include "framework/HbAppOptions.h"
#include "framework/uCommonObjRepoParams.h"
#include "platform/di/Container.h"
#include "platform/rtl/Streams.h"
#include <QDir>

namespace {

TParametryProgramu& Parametry()
{
    static TParametryProgramu p;
    return p;
}

void Initialize()
{
    const QString data = QStringLiteral(CARV_BINARY_DIR "/data");
    // the catalogue's file names start at %APPDIR%, as in the editor
    qputenv("HB_APPDIR", QFile::encodeName(data));
    HbAppOptionsInitialize();
    RegisterRvDocIntfTypes();
    RegisterRvDocOperationsTypes();
    RegisterRvDokDaneTypes();
    RegisterRvDocumentsListTypes();
    RegisterRvDocumentStructFactoryTypes();
    RegisterRvDocumentShtDataTypes();
    RegisterRvDokSkoroszytTypes();
    RegisterHbProcessFactoryTypes();
    PrepareObjRepoFileOptions(QDir(data).filePath(QStringLiteral("Parametry")), QStringLiteral("rv_root_config"));
    RegisterRvDocumentDbfDataTypes(&Parametry());
    // the loader's messages are the editor's texts
    GlobalContainer().RegisterInstance<IRvAppTeksty>(LoadRvAppTeksty(QDir(data).filePath(QStringLiteral("zasoby.res"))));
}

// The documents of a stream as the editor's recognition and loader read
// them; nil when the stream is not of the kind asked for.
std::unique_ptr<TAbstractDocumentsList> Load(TStream& AStream, bool ADbf)
{
    TDocumentRecognizeInfos infos = ServiceLocator::GetService<IDocumentRecognize>()->Recognize(AStream);
    if (infos.empty())
        return nullptr;
    TDocumentRecognizeInfo& info = *infos.front();
    IPtr<IRvDocumentFormatLoader> loader = info.FormatLoader();
    if (!loader || (dynamic_cast<TRvDocumentDbfDataLoader*>(loader.get()) != nullptr) != ADbf)
        return nullptr;
    TRvDocumentStructFactory factory;
    std::unique_ptr<TAbstractDocumentsList> list = factory.CreateStruct(info.DokumentId());
    AStream.SetPosition(0);
    loader->SetDocumentData(list.get());
    try {
        loader->LoadFromStream(AStream);
    } catch (...) {
        loader->SetDocumentData(nullptr);
        throw;
    }
    loader->SetDocumentData(nullptr);
    return list;
}

QByteArray Written(TAbstractDocumentsList& AList)
{
    TDocumentsToXmlWriter writer;
    writer.SetDocumentData(&AList);
    QByteArray bytes = writer.SaveToBytes();
    writer.SetDocumentData(nullptr);
    return bytes;
}

} // namespace

CARV_FUZZ_TARGET(Initialize())
{
    TMemoryStream in(bytes);
    std::unique_ptr<TAbstractDocumentsList> list = Load(in, true);
    if (!list)
        return;
    const QByteArray written = Written(*list);
    TMemoryStream again(written);
    std::unique_ptr<TAbstractDocumentsList> back = Load(again, false);
    FUZZ_CHECK(back != nullptr);
    FUZZ_CHECK(back->GetCount() == list->GetCount());
    FUZZ_CHECK(Written(*back) == written);
}
