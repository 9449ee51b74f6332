// rv's composition root as the program runs it (the services, the windows
// of a display, the services over the program parameters), then every
// look-up of rv's code answered by what it registered; the editor's facade
// over the object repository, the folder options and the sheet correctors
// among them.

#include "ProgramChecks.h"
#include "programs/rv/RvRoot.h"

#include "documents/workbook/uXmlSheetCorrectorIntf.h"
#include "editor/app/Aplik.h"
#include "editor/app/uRvAppObjectRepository.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvParametry.h"
#include "editor/notepads/uRvSzablony.h"
#include "editor/printing/forms/uRvWeightDataFactory.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbAppOptions.h"
#include "editor/notepads/uRvDbConvertIntf.h"
#include "editor/processes/uRvDocProcesyPomocnicze.h"
#include "editor/printing/forms/uRvWagonySerie.h"
#include "framework/HbTestFolders.h"
#include "platform/db/ADExpression.h"

#include <QApplication>
#include <QDirIterator>
#include <gtest/gtest.h>

namespace {

// Services rv's code may ask for that its root does not register, each with
// the reason. Any other unanswered look-up fails the test, and so does an
// entry here that no look-up needs any more.
const QMap<QString, QString>& Optional()
{
    static const QMap<QString, QString> list = OptionalServices({
        {"registered by the program body once the resource file is read", {"IRvAppTeksty"}},
        {"document editing, loading and import code below both programs that only the print program runs",
         {"IQDOpcjeKodowanie", "IQDDocRecognizerService", "IHbCheckSum32", "IQDDocumentDefaultDataFileNames",
          "IHbLastFilesNames", "IELPDocumentsStorage", "QD_DANE_CZYSC_DOKUMENT_POTWIERDZENIE",
          "QD_DANE_CZYSC_DOKUMENT_SEKCJA_POTWIERDZENIE_FABRYKA", "IDocumentDataCopyProcess", "IDocumentDataPasteProcess",
          "IDocumentPrintDataFactory", "IQDSaveFileNameProcess", "QD_DOKUMENT_ZAPISZ_OSTRZEZENIE_FABRYKA",
          "IReadProcessor", "IDocumentImportFilterMetaDataPreparator", "IQDELPTransferOptions"}},
        {"the notepad database's REST server, which nothing in rv starts (its factory only resolves)",
         {"IHbRESTServerCreator", "IHbRESTDatabaseLayerCreator", "IHbRESTLoggerCreator", "IHbRESTTransportLayer",
          "IHbRESTDatabaseConnectionPropertiesCreator", "IHbRESTModelItems", "IHbRESTPackagesLoader",
          "IHbRESTServerServices"}},
        {"asked for with TryGetService only, and registered by no program yet",
         {"IRvAppParametryDrukuOdczyt", "IHbInterfaceContainer", "IPressdeckOptions",
          "IRvAppKlawiaturaZmieniona", "IHbProcessResult",
          "IHbSynDbLastExceptionInfo", "IHbFreeNotifyManager", "IHbProcessDataCollection",
          "IHbFocusControlExecutor", "IHbStoreHostRepository"}},
        {"the carrier-note transfer both programs register: its dictionaries, finders, correctors and message "
         "views are the print program's, and rv runs none of its processes until it converts carrier notes",
         {"IHbXMLDocumentProcess", "IELPConsignorSetDefaultFactory", "IHbMessageViewFactory", "IWOTStationNameFinder",
          "IRIDDataFinder", "ISidingDataFinder", "IDocumentReaderFactoriesRepo", "IELPDictionariesData",
          "IELPSystemConnectionOptionsFactory", "IELPDictionariesDataUpdate", "IELPDictionaryUpdateProcesses",
          "IELPDictionariesUpdateProcess", "IELPDictionariesDataRefreshProcess", "IELPDictionariesIDs",
          "IHbRESTInternalClientFactory", "IHbRESTInternalClient"}},
        {"the sheet conversion both programs register: the carrier's finders (asked for with TryGetService) "
         "are the print program's, and the carrier loaders' file service is the print program's too; rv does "
         "not open carrier XML as sheets yet",
         {"IHbELPFinderGeneralItemByCode", "IHbELPFinderUTICodeLengthItemByCode", "INHMNameFinder", "IQDFileService"}},
        {"a gap: asked for with GetService and registered by no program yet",
         {"IHbProgress",
          "IHbNotepadEditPreparator", "IHbNotepads"}},
    });
    return list;
}

class RvRoot : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "rv";
        static char* argv[] = {name, nullptr};
        static THbTestFolders folders;
        (void)folders;
        new QApplication(argc, argv);  // kept to the process's end, as the program keeps it
        RejestrujUslugi({});
        RejestrujOkna();
        static TParametryProgramu* parametry = new TParametryProgramu;
        RejestrujPoZasobach(*parametry);
    }
};


TEST_F(RvRoot, EveryLookUpOfItsCodeIsRegistered)
{
    ExpectEveryLookUpRegistered(ProgramFolders(CARV_PROGRAM_FOLDERS, QStringLiteral("programs/rv")), Optional(),
                                "rv");
}

// What both programs use lives below both: rv links no print-program library.
TEST(RvProgram, LinksNoLibraryOfThePrintProgram)
{
    const QStringList folders = QString::fromUtf8(CARV_PROGRAM_FOLDERS).split(u',', Qt::SkipEmptyParts);
    ASSERT_TRUE(folders.contains(QStringLiteral("documents/services")));
    for (const QString& folder : folders)
        EXPECT_FALSE(folder.startsWith(QLatin1String("printprog/"))) << folder.toStdString();
}

TEST_F(RvRoot, TheServicesOfTheApplicationAreTheEditorsOwn)
{
    IPtr<IHbObjectRepository> repo = ServiceLocator::GetService<IHbObjectRepository>();
    EXPECT_NE(dynamic_cast<TRvAppObjectRepository*>(repo.get()), nullptr);
    // no folders stored: empty folder options, not a missing service
    IPtr<IRvOpcjeSciezki> sciezki = ServiceLocator::GetService<IRvOpcjeSciezki>();
    EXPECT_EQ(sciezki->FolderDokumenty(), QString());
    EXPECT_TRUE(GlobalContainer().HasService<ITemplateDataCreatorData>());
    // one registry of the weighbridge readers: the built-in kinds and SoftProTrain's
    IPtr<IRvAppWeightDataReadersRegistry> wagi = ServiceLocator::GetService<IRvAppWeightDataReadersRegistry>();
    EXPECT_EQ(wagi.get(), ServiceLocator::GetService<IRvAppWeightDataReadersRegistry>().get());
    for (int kind = wkPivotex; kind <= wkSoftProTrain; ++kind)
        EXPECT_TRUE(wagi->Supports(kind)) << kind;
    // the form options are offered in the repository editor under their kind
    const int kind = OptionsKinds().IndexOfKind(QStringLiteral("Aplikacja - widoki"));
    ASSERT_GE(kind, 0);
    TStringList& klasy = OptionsKinds().Items(kind)->ClassNames;
    ASSERT_GE(klasy.IndexOfName(QStringLiteral("TRvFormOptions")), 0);
    EXPECT_EQ(klasy.ValueFromIndex(klasy.IndexOfName(QStringLiteral("TRvFormOptions"))),
              QStringLiteral("Parametry formularza"));
    EXPECT_TRUE(ServiceLocator::GetService<IGlobalXMLSheetCorrector>()->HasCorrector(QStringLiteral("CIM2006")));
    for (const char* id : {"WCIM_2006", "CTL", "SMGS2015"})
        EXPECT_TRUE(ServiceLocator::GetService<IGlobalXMLSheetCorrector>()->HasCorrector(QString::fromLatin1(id))) << id;
}

// The series function answers through the series manager rv registers,
// from the file its option names.
TEST_F(RvRoot, TheWagonSeriesFunctionAsksTheSeriesManager)
{
    IPtr<IHbTruckSeriesResolver> r = ServiceLocator::GetService<IHbTruckSeriesResolver>();
    auto* m = dynamic_cast<TSerieManager*>(r.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(r.get(), ServiceLocator::GetService<IHbTruckSeriesResolver>().get());  // one for the run
    m->Options().SetFileName(QStringLiteral(CARV_SOURCE_DIR "/data/wagony/serie.txt"));
    IPtr<IADStanExpressionDataSource> src = CreateNamedValuesDataSource(
        {QStringLiteral("NR")}, {Variant(QStringLiteral("3152 5352 001-1"))}, {dtWideString});
    EXPECT_EQ(EvaluateExpression(src, QStringLiteral("SeriaWagonu(NR)")).ToString(), QStringLiteral("Eaos"));
}

// --- every command of the menus, the status line and the tool bars has a handler ---

// The commands of the resource source's menu bar and status line, each with
// its line.
QMap<uint32_t, QString> ResourceCommands()
{
    QFile f(QStringLiteral(CARV_SOURCE_DIR "/data/resources/zasoby.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    static const QRegularExpression line(QStringLiteral(R"(^\s*(?:item|key)\s+"[^"]*"\s+(\d+))"));
    QMap<uint32_t, QString> out;
    bool inBars = false;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (l.startsWith(u'['))
            inBars = l.startsWith(QLatin1String("[menubar MyMenuPl]")) || l.startsWith(QLatin1String("[statusline MyStatusLine]"));
        if (const QRegularExpressionMatch m = line.match(l); inBars && m.hasMatch())
            out.insert(m.captured(1).toUInt(), l.trimmed());
    }
    return out;
}

// What the sources of rv's folders handle: the numbers of their case labels
// and of their comparisons of an event's command (literal, a named constant,
// or a constant plus a number; ranges between two), and the numbers a source
// that hands processes to the command executor names.
struct THandledCommands {
    QSet<uint32_t> Cases;
    QSet<uint32_t> Executor;
};

THandledCommands HandledCommands(const QStringList& folders)
{
    static const QRegularExpression constant(QStringLiteral(R"(\b(\w+)\s*=\s*(\d+)\s*[,;}])"));
    static const QRegularExpression label(QStringLiteral(R"(\bcase\s+([\w:]+)\s*(?:\+\s*(\d+))?\s*:)"));
    static const QRegularExpression number(QStringLiteral(R"(\b(\d{1,5})\b)"));
    static const QRegularExpression equal(QStringLiteral(R"(\b[Cc]ommand\s*==\s*([\w:]+))"));
    static const QRegularExpression range(
        QStringLiteral(R"(\b[Cc]ommand\s*>=\s*([\w:]+)\s*&&\s*(?:\w+\.)?[Cc]ommand\s*<=\s*([\w:]+))"));
    QMap<QString, QStringList> texts;  // folder file -> comment-free text
    for (const QString& folder : folders) {
        QDir dir(QStringLiteral(CARV_SOURCE_DIR "/") + folder);
        for (const QString& file : dir.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files)) {
            QFile f(dir.filePath(file));
            if (f.open(QIODevice::ReadOnly))
                texts[folder + u'/' + file] << WithoutComments(QString::fromUtf8(f.readAll()));
        }
    }
    QMultiHash<QString, uint32_t> constants;
    for (const QStringList& t : texts)
        for (auto it = constant.globalMatch(t.first()); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            constants.insert(m.captured(1), m.captured(2).toUInt());
        }
    // the values of a literal or a named constant
    auto values = [&constants](const QString& token) {
        const QString name = token.mid(token.lastIndexOf(u':') + 1);
        bool isNumber = false;
        const uint32_t n = name.toUInt(&isNumber);
        return isNumber ? QList<uint32_t>{n} : constants.values(name);
    };
    THandledCommands h;
    for (const QStringList& t : texts) {
        const QString& text = t.first();
        for (auto it = label.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            for (uint32_t v : values(m.captured(1)))
                h.Cases.insert(v + m.captured(2).toUInt());
        }
        for (auto it = equal.globalMatch(text); it.hasNext();)
            for (uint32_t v : values(it.next().captured(1)))
                h.Cases.insert(v);
        for (auto it = range.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            for (uint32_t from : values(m.captured(1)))
                for (uint32_t to : values(m.captured(2)))
                    for (uint32_t v = from; v <= to && v < from + 200; ++v)
                        h.Cases.insert(v);
        }
        if (text.contains(QLatin1String("ITvCommandExecutor")) && text.contains(QLatin1String("->Add(")))
            for (auto it = number.globalMatch(text); it.hasNext();)
                h.Executor.insert(it.next().captured(1).toUInt());
    }
    return h;
}

TEST_F(RvRoot, EveryCommandOfTheMenusStatusLineAndToolBarsHasAHandler)
{
    QMap<uint32_t, QString> commands = ResourceCommands();
    ASSERT_GT(commands.size(), 80);
    for (const auto* bar : {&TAplik::PrzyciskiEdycji(), &TAplik::PrzyciskiNarzedzi()})
        for (const TAplik::TPrzycisk& b : *bar)
            commands.insert(b.Komenda, QString::fromUtf8(b.Tekst));
    const QStringList folders = ProgramFolders(CARV_PROGRAM_FOLDERS, QStringLiteral("programs/rv"));
    const THandledCommands h = HandledCommands(folders);
    QStringList missing;
    for (auto it = commands.cbegin(); it != commands.cend(); ++it) {
        const uint32_t c = it.key();
        const bool handled = h.Cases.contains(c) || h.Executor.contains(c) || TAplik::Wyglad(c)
                             || (c >= rvcm::OstatniPlik && c < rvcm::OstatniPlik + 100);
        if (!handled)
            missing << QStringLiteral("%1: %2").arg(c).arg(it.value());
    }
    EXPECT_TRUE(missing.isEmpty()) << "no handler:\n" << missing.join(u'\n').toStdString();
}

}  // namespace
