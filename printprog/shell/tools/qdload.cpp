// qdload: what the print program's loaders make of a file.
//
//   qdload <file> [--edit]
//
// Loads the file as the print program does (recognition, the loader of its
// type, the import filter) and lists the documents it gives, one line each:
// kind, name and whether it is a master or linked to another document; then
// one line per data set: its name and its field and row counts, or
// "closed" for a data set that stays closed. --edit loads in the edit
// mode. The dictionaries are read from MetaDane beside the program (or under
// $HB_APPDIR).
//
// The report modules are the program's; a module class name that none has
// taken (the R7 list's) gets a stand-in that builds no report; the
// recognisers are the program's chain; carrier and arrival XML are
// converted into sheets by the carrier loaders.
// Exit codes: 0 loaded, 1 failed (the message on stderr), 2 usage.

#include "QdLoadStandIns.h"

#include "documents/contract/udmSlowniki.h"
#include "documents/import/uImportRegister.h"
#include "enote/model/intake/uQDFileRecognizerCore.h"
#include "enote/model/intake/uQDFileRecognizerRegistry.h"
#include "enote/sheets/uRvSheetRegistrations.h"
#include "platform/di/Container.h"
#include "printprog/reports/uBaseRptFR.h"
#include "printprog/reports/uQdDocumentDataSets.h"
#include "printprog/shell/udmDokumentyKreator.h"
#include "printprog/shell/uQDDocumentLoaders.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

void Print(const QString& line) { std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout); }

void ListDocuments(const IDocumentList& ADocuments)
{
    for (const IPtr<IDocument>& d : ADocuments) {
        IPtr<ILinkedDocument> linked;
        const bool isLinked = Supports<ILinkedDocument>(d, &linked) && linked->IsLinked();
        Print(QStringLiteral("%1\t%2\t%3")
                  .arg(d->GetKind(), d->GetDocumentName(),
                       d->GetDocumentMaster() ? QStringLiteral("master")
                                              : isLinked ? QStringLiteral("linked") : QStringLiteral("-")));
        IPtr<IHbDataSetContainer> data = d->GetDataContainer();
        for (int i = 0; data && i < data->GetCount(); ++i) {
            TDataSet* ds = data->GetItems(i);
            Print(ds->Active() ? QStringLiteral("  %1\tfields %2\trows %3")
                                     .arg(data->GetNames(i))
                                     .arg(ds->FieldCount())
                                     .arg(ds->RecordCount())
                               : QStringLiteral("  %1\tclosed").arg(data->GetNames(i)));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool edit = args.removeAll(QStringLiteral("--edit")) > 0;
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--"))) {
        std::fputs("usage: qdload <file> [--edit]\n", stderr);
        return 2;
    }
    const QString fileName = args.first();
    int code = 0;
    {
        TComponent owner;  // owns the documents' modules; outlives the list below
        try {
            RegisterImportTypes();
            TQDDocumentDataSetsPreparator::Prepare(GlobalContainer());
            RegisterBaseRptFRTypes();
            RegisterQdLoadModules();
            RegisterSheetServices();
            auto* creator = new TdmDokumentyKreator(&owner);
            RegisterDocumentLoadingTypes([creator] { return IPtr<IDocumentInstanceCreator>(creator); }, nullptr);
            // the program's recognition chain: workbooks, carrier and arrival XML, DBF
            GlobalContainer().RegisterType<IQDDocRecognizerService, TQDDocRecognizerService>().AsSingleton();
            if (!GlobalContainer().HasService<IQDDocumentIdToTypeAndFilter>())
                GlobalContainer().RegisterType<IQDDocumentIdToTypeAndFilter, TQDDocumentIdToTypeAndFilter>().AsSingleton();
            RegisterRecognizeServices();
            IDocumentListPtr documents =
                ServiceLocator::GetService<IQDFileService>()->FileLoad(fileName, edit ? omEdit : omPreview, &owner);
            ListDocuments(*documents);
        } catch (const std::exception& e) {
            const auto* x = dynamic_cast<const Exception*>(&e);
            const QString message = x ? x->Message() : QString::fromLocal8Bit(e.what());
            std::fprintf(stderr, "qdload: %s: %s\n", fileName.toLocal8Bit().constData(), message.toUtf8().constData());
            code = 1;
        }
        GlobalContainer().Clear();
    }
    std::fflush(stdout);
    return code;
}
