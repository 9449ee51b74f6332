// The document type catalogue as rv's root registers it: every row of the
// table resolves as the table says (creator, notepad command and caption,
// print-file prefix, DBF reader, data info, weight import), the recognise
// converters and formats stand in the order a file is tried, and the
// editor-wide services answer under their names with their lifetimes.

#include "RvRootFixture.h"
#include "editor/model/LayoutBuilder.h"

#include "editor/app/files/uRvDocELP.h"
#include "editor/app/uRvAppFormularzeFabryka.h"
#include "editor/app/uRvDocumentNotepadEditShow.h"
#include "editor/model/uRvDocDaneSMGS.h"
#include "editor/model/uRvDocOperations.h"
#include "editor/model/uRvDocumentDbfData.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/printing/forms/uRvDocDaneImportWag.h"
#include "editor/printing/forms/uRvDocKatalog.h"
#include "editor/printing/forms/uRvDocListLotos.h"
#include "editor/printing/forms/uRvDocPKPCargoLPOptions.h"
#include "editor/printing/forms/uRvFactories.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbAppOptions.h"
#include "framework/HbExcept.h"
#include "framework/uMailSenderMapi.h"
#include "platform/di/Container.h"
#include "textui/App.h"

#include <QFile>

namespace {

QString Nazwa(IInterface* AObject)
{
    auto* o = dynamic_cast<TObject*>(AObject);
    return o ? o->ClassName() : QStringLiteral("(brak)");
}

QString Tekst(const char* AUtf8)
{
    return AUtf8 ? QString::fromUtf8(AUtf8) : QString();
}

IPtr<IRvAppDocIdToValue> Prefiksy()
{
    return GlobalContainer().Resolve<IRvAppDocIdToValue>(RV_DOCUMENT_USB_FILENAME_PREFIX);
}

TDocumentRecognizeSetup* Rozpoznawanie()
{
    return dynamic_cast<TDocumentRecognizeSetup*>(ServiceLocator::GetService<IDocumentRecognizeSetup>().get());
}

class RvCatalogue : public RvRoot {};

TEST_F(RvCatalogue, EveryRowResolvesAsTheTableSays)
{
    IPtr<IRvAppFormularzeFabryka> kreatory = ServiceLocator::GetService<IRvAppFormularzeFabryka>();
    auto* komendy = dynamic_cast<tv::TTvCommandExecutor*>(
        ServiceLocator::GetService<tv::ITvCommandExecutor>(QStringLiteral("TV_MAIN_FORM_COMMAND_EXECUTOR")).get());
    ASSERT_NE(komendy, nullptr);
    TContainer& c = GlobalContainer();
    QSet<int32_t> numery;
    for (const TRvDocKatalogPozycja& p : RvDocKatalog()) {
        const QString id = QLatin1String(p.Id);
        SCOPED_TRACE(id.isEmpty() ? std::string("(empty id)") : id.toStdString());
        // creator: its own, else the default one of the empty id
        EXPECT_EQ(Nazwa(kreatory->Creator(id).get()),
                  QLatin1String(p.Kreator ? p.Kreator : "TRvAppFormKreatorDokument"));
        // notepad: a process of the id under the command, titled with the caption
        if (p.Notatnik) {
            EXPECT_FALSE(numery.contains(p.Komenda)) << "command " << p.Komenda << " twice";
            numery.insert(p.Komenda);
            auto* proces = dynamic_cast<TRvDocumentNotepadEditShowProcess*>(komendy->Process(p.Komenda).get());
            ASSERT_NE(proces, nullptr) << "no notepad under " << p.Komenda;
            EXPECT_EQ(proces->DokumentId(), id);
            EXPECT_EQ(proces->Tytul(), Tekst(p.Notatnik));
        }
        // prefix: its own, else "Rv"
        EXPECT_EQ(Prefiksy()->Value(id), p.Prefiks ? QLatin1String(p.Prefiks) : QLatin1String("Rv"));
        // DBF reader by name, and none for a row without one
        const QString dbf = IID_RV_DOKUMENTY_ODCZYT_DANYCH_DBF + u'_' + id;
        if (p.CzytnikDbf) {
            ASSERT_TRUE(c.HasServiceId(dbf)) << dbf.toStdString();
            EXPECT_EQ(Nazwa(c.Resolve<IRvDocumentFormatLoader>(dbf).get()), QLatin1String(p.CzytnikDbf));
        } else if (!id.isEmpty()) {
            EXPECT_FALSE(c.HasServiceId(dbf)) << dbf.toStdString();
        }
        // data info and weight import by the id's names
        const QString info = RvDocLinesInfoFactoryName(id);
        if (p.DaneInfo) {
            ASSERT_TRUE(c.HasServiceId(info));
            // the factory is made for this look-up: held while it is read
            const IPtr<IDocumentDataInfoFactory> factory = c.Resolve<IDocumentDataInfoFactory>(info);
            auto* f = dynamic_cast<TRvDocumentDataInfoFactory*>(factory.get());
            ASSERT_NE(f, nullptr);
            ASSERT_NE(f->Class(), nullptr);
            EXPECT_EQ(f->Class()->Name(), QLatin1String(p.DaneInfo));
        } else if (!id.isEmpty()) {
            EXPECT_FALSE(c.HasServiceId(info));
        }
        EXPECT_EQ(c.HasServiceId(DocumentWeightImportProcessId(id)), p.ImportWagi != nullptr);
    }
}

// The edge cases of the table, each as a user meets it.
TEST_F(RvCatalogue, PrefixesOfIdsWithoutOneSharedOnesAndCase)
{
    // no entry: files named Rv0001.prn, ...
    for (const char* id : {"R7", "CIM2006_ZalB", "LTEList"})
        EXPECT_EQ(Prefiksy()->Value(QLatin1String(id)), QStringLiteral("Rv")) << id;
    EXPECT_EQ(Prefiksy()->Value(QStringLiteral("smgs2015")), QStringLiteral("Smgs"));
    EXPECT_EQ(Prefiksy()->Value(QStringLiteral("R28")), QStringLiteral("R27"));
    EXPECT_EQ(Prefiksy()->Value(QStringLiteral("SADBis")), QStringLiteral("SAD"));
    EXPECT_EQ(Prefiksy()->Value(QStringLiteral("Dyspozycja")), QStringLiteral("Dysp"));
    EXPECT_EQ(Prefiksy()->Value(QStringLiteral("DyspozycjaZestaw")), QStringLiteral("Dysp"));
}

TEST_F(RvCatalogue, ASecondPrefixForOneIdStopsTheStartNamingTheId)
{
    try {
        Prefiksy()->Add(QStringLiteral("cim2006"), QStringLiteral("Inny"));
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("cim2006"))) << e.Message().toStdString();
    }
    EXPECT_EQ(Prefiksy()->Value(QStringLiteral("CIM2006")), QStringLiteral("Cim"));
}

TEST_F(RvCatalogue, AnIdWithoutACreatorGetsTheDefaultAndWithoutADefaultTheMessage)
{
    IPtr<IRvAppFormularzeFabryka> kreatory = ServiceLocator::GetService<IRvAppFormularzeFabryka>();
    for (const char* id : {"VVZCDC", "CIMSMGS"})
        EXPECT_EQ(Nazwa(kreatory->Creator(QLatin1String(id)).get()), QStringLiteral("TRvAppFormKreatorDokument"));
    TRvAppFormularzeFabryka pusta;
    try {
        pusta.Creator(QStringLiteral("VVZCDC"));
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono kreatora dla formularza o identyfikatorze: VVZCDC"));
    }
}

// SMGS, SMGS annex, LP annex; and a workbook first, the carrier e-documents
// next, the dBase files last.
TEST_F(RvCatalogue, RecogniseConvertersAndFormatsStandInTheirOrder)
{
    TDocumentRecognizeSetup* setup = Rozpoznawanie();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup, dynamic_cast<TDocumentRecognizeSetup*>(ServiceLocator::GetService<IDocumentRecognize>().get()));
    QStringList konwertery;
    for (const auto& k : setup->Converters())
        konwertery << Nazwa(k.get());
    EXPECT_EQ(konwertery, QStringList({"TRvDocSMGS2015RecognizeItem", "TRvDocSMGS2015AnnexRecognizeItem",
                                       "TRvDocPKPCargoLPAnnex2002RecognizeItem"}));
    QStringList formaty;
    for (const auto& f : setup->Recognizers())
        formaty << Nazwa(f.get());
    // the hand-over of any other e-note to the print program after the six
    EXPECT_EQ(formaty, QStringList({"TDocumentRecognizeFormatSht", "TDocumentRecognizeFormatELPCountry",
                                    "TDocumentRecognizeFormatELPCIM", "TDocumentRecognizeFormatELPSMGS",
                                    "TDocumentRecognizeFormatELPArrivalCountry", "TDocumentRecognizeFormatELPArrivalCIM",
                                    "TDocumentRecognizeFormatELPArrivalSMGS", "TDocumentRecognizeFormatELP",
                                    "TDocumentRecognizeFormatDbf"}));
    // one departure recogniser for three formats, one arrival recogniser for three
    ASSERT_EQ(setup->Recognizers().size(), 9);
    auto rozpoznawacz = [&](int i) {
        auto* f = dynamic_cast<TDocumentRecognizeFormatELPBase*>(setup->Recognizers()[i].get());
        return f ? f->DocTypeRecognizer().get() : nullptr;
    };
    ASSERT_NE(rozpoznawacz(1), nullptr);
    ASSERT_NE(rozpoznawacz(4), nullptr);
    EXPECT_NE(rozpoznawacz(1), rozpoznawacz(4));
    for (int i : {2, 3})
        EXPECT_EQ(rozpoznawacz(i), rozpoznawacz(1)) << i;
    for (int i : {5, 6})
        EXPECT_EQ(rozpoznawacz(i), rozpoznawacz(4)) << i;
}

// A workbook whose text would also pass a later format is a workbook; a
// dBase file is one only when nothing before it takes it.
TEST_F(RvCatalogue, AFileIsWhatTheFirstFormatThatTakesItSays)
{
    IPtr<IDocumentRecognize> r = ServiceLocator::GetService<IDocumentRecognize>();
    Parametry().Widok<TWidokSMGS_2015>(bdWidokSMGS2015).SetU16(TWidokSMGS_2015::Konwertuj, 1);
    QFile sht(QStringLiteral(CARV_FIXTURES_DIR "/editor/printing/forms/old_smgs.sht"));
    ASSERT_TRUE(sht.open(QIODevice::ReadOnly));
    TMemoryStream s(sht.readAll());
    TDocumentRecognizeInfos infos = r->Recognize(s);
    ASSERT_EQ(infos.size(), 1u);
    // the workbook's own id, carried on to the 2015 form by the SMGS option
    EXPECT_EQ(infos.front()->DokumentId(), QStringLiteral("SMGS2015"));
    EXPECT_EQ(Nazwa(infos.front()->FormatLoader().get()), QStringLiteral("TRvDocumentShtDataLoader"));
}

TEST_F(RvCatalogue, TheOldSmgsOptionDecidesTheFormOfAnOldSmgsFile)
{
    QFile sht(QStringLiteral(CARV_FIXTURES_DIR "/editor/printing/forms/old_smgs.sht"));
    ASSERT_TRUE(sht.open(QIODevice::ReadOnly));
    const QByteArray bytes = sht.readAll();
    for (uint16_t konwertuj : {0, 1}) {
        Parametry().Widok<TWidokSMGS_2015>(bdWidokSMGS2015).SetU16(TWidokSMGS_2015::Konwertuj, konwertuj);
        TMemoryStream s(bytes);
        TDocumentRecognizeInfos infos = ServiceLocator::GetService<IDocumentRecognize>()->Recognize(s);
        ASSERT_EQ(infos.size(), 1u);
        EXPECT_EQ(infos.front()->DokumentId(), konwertuj ? QStringLiteral("SMGS2015") : QStringLiteral("SMGS"));
    }
    Parametry().Widok<TWidokSMGS_2015>(bdWidokSMGS2015).SetU16(TWidokSMGS_2015::Konwertuj, 1);
}

// The editor-wide services of rv under their names, with their lifetimes.
TEST_F(RvCatalogue, TheEditorServicesAnswerUnderTheirNames)
{
    TContainer& c = GlobalContainer();
    // loaders and processes named by the editor
    EXPECT_EQ(Nazwa(c.Resolve<IRvDocumentFormatLoader>(QStringLiteral("IID_RV_DOKUMENTY_ODCZYT_DANYCH_SHT")).get()),
              QStringLiteral("TRvDocumentShtDataLoader"));
    EXPECT_EQ(Nazwa(c.Resolve<IRvDocumentFormatLoader>(QStringLiteral("IID_RV_DOKUMENTY_ODCZYT_DANYCH_DBF")).get()),
              QStringLiteral("TRvDocumentDbfDataLoader"));
    EXPECT_EQ(Nazwa(c.Resolve<IRvDocumentFormatLoaderFactory>(IID_RV_DOKUMENTY_ODCZYT_DANYCH_DBF_FABRYKA).get()),
              QStringLiteral("TRvDocumentDbfDataLoaderFactory"));
    EXPECT_EQ(Nazwa(c.Resolve<IDocumentSaveProcess>(QStringLiteral("IID_RV_DOKUMENTY_ZAPIS_PROCES")).get()),
              QStringLiteral("TDocumentWriteToFileProcess"));
    EXPECT_EQ(Nazwa(c.Resolve<IDocumentLoadProcess>(QStringLiteral("IID_RV_DOKUMENTY_SZABLONY_ODCZYT_PROCES")).get()),
              QStringLiteral("TDocumentTemplateReader"));
    EXPECT_EQ(Nazwa(c.Resolve<IHbAsceticProcess>(QStringLiteral("IID_RV_KONWERTUJ_DB_PROCES")).get()),
              QStringLiteral("TRvDbConvertProcess"));
    EXPECT_EQ(Nazwa(ServiceLocator::GetService<IDocumentImportWeightDataFactory>().get()),
              QStringLiteral("TRvDocumentImportWeightDataFactory"));
    // one recognition and one notepad database for the run
    EXPECT_EQ(ServiceLocator::GetService<IDocumentRecognizeSetup>().get(),
              ServiceLocator::GetService<IDocumentRecognizeSetup>().get());
    // no dBase reader for the ids the table gives none, CMR among them
    EXPECT_FALSE(c.HasServiceId(IID_RV_DOKUMENTY_ODCZYT_DANYCH_DBF + QStringLiteral("_CMR")));
}

TEST_F(RvCatalogue, MailThroughMapiWithoutAMailProgramTellsTheEditorsText)
{
    IPtr<IQDSendMail> mail = GlobalContainer().Resolve<IQDSendMail>(QStringLiteral("MAPI"));
    auto* mapi = dynamic_cast<TQDMailSenderMapi*>(mail.get());
    ASSERT_NE(mapi, nullptr);
    EXPECT_EQ(mapi->MsgMapiNotFound(), QStringLiteral("W systemie nie znaleziono modułu obsługującego interfejs MAPI."));
    SetMailHandOffProgram(QStringLiteral("carvantis-no-such-mail-program"));
    try {
        mail->Send(QStringLiteral("T"), {}, QStringLiteral("a@example.invalid"));
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("W systemie nie znaleziono modułu obsługującego interfejs MAPI."));
    }
    SetMailHandOffProgram(QString());
}

TEST_F(RvCatalogue, TheOrlenKolejDocumentIsOfferedAndFillsItsToolFields)
{
    const int kind = OptionsKinds().IndexOfKind(RV_KIND_DOKUMENTY_DANE);
    ASSERT_GE(kind, 0);
    EXPECT_GE(OptionsKinds().Items(kind)->ClassNames.IndexOf(QStringLiteral("TDocumentDataListLotos")), 0);
    std::unique_ptr<TBufElemList> uklad = BuildLayout({{3419, 1, 1, QStringLiteral("NR1"), 0, 0, 0}, {3420, 1, 1, QStringLiteral("NR2"), 0, 0, 0}, {3421, 5, 1, QStringLiteral("TXT"), 0, 0, 0}});
    TDocumentDataListLotos d;
    d.SetStructInfo(uklad.get());
    d.SetFieldSize(uklad->DataBufferSize());
    EXPECT_EQ(d.GetStr(3419, 1), QStringLiteral("0"));
    EXPECT_EQ(d.GetStr(3420, 1), QStringLiteral("1"));
    d.SetStr(3421, 1, 0, QStringLiteral("abc"));
    d.Clear();
    EXPECT_EQ(d.GetStr(3419, 1), QStringLiteral("0"));
    EXPECT_EQ(d.GetStr(3420, 1), QStringLiteral("1"));
}

}  // namespace
