// A domestic note from "Nowy" to paper, in pressdeck as its own composition
// root builds it (offscreen): a new note is filled through its section forms
// and pick-lists (the WOT stations and NHM goods of the rail reference data
// built from the shipped SQL, the carrier's sidings over a fixture row), checked by the program's validator, sent
// to the loopback fake carrier (its options point there and nowhere else),
// its status and the carrier's PDF read back, saved, previewed through the
// LP sheets and printed to a PDF by the built program, which pdftotext reads
// with the consignor's name and the dispatch station's code. The note
// window is grabbed to a picture.

#include "programs/pressdeck/PressdeckRoot.h"

#include "RailReferenceFixture.h"
#include "wholeprogram/pressdeck/PressdeckRootSupport.h"
#include "framework/uCommonIntf.h"

#include "enote/editor/widgets/uELPCountryDocument.h"
#include "enote/editor/widgets/uELPCountryParties.h"
#include "enote/editor/widgets/ufDocumentEdit.h"
#include "enote/editor/widgets/ufELPCountryWagonsGrid.h"
#include "enote/model/uELPCountry.Model.h"
#include "enote/model/uELPDocument.Intf.h"
#include "enote/model/intake/uDocument.Storage.h"
#include "enote/service/FakeCarrier.h"
#include "framework/HbTestFolders.h"
#include "framework/ui/grid/HbDBGridEH.h"
#include "framework/ui/notepad/HbNotepad.h"
#include "framework/ui/notepad/HbNotepadData.h"
#include "framework/ui/notepad/HbNotepadEdit.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"
#include "platform/rtl/Streams.h"
#include "printprog/shell/uDMMain.h"
#include "printprog/shell/uMainForm.h"
#include "printprog/shell/uQDProgram.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class DomesticFlow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fake = new TFakeCarrier;
        folders = new THbTestFolders;
        // the installation beside the built program: dictionaries, templates, icons
        qputenv("HB_APPDIR", CARV_BINARY_DIR "/programs/pressdeck");
        // a profile whose carrier is the loopback fake, logged in as its user
        folders->WriteFile(QStringLiteral("appdata/Velmora/Rv/Carvantis.ini"), "[Main]\r\nProfil=Test\r\n");
        folders->WriteFile(QStringLiteral("appdata/Velmora/Rv/qdconfig.xml"),
                           ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TQDOpcje>\n  <ELPConnection>\n"
                            "    <ServerAddress>" + fake->Url(QStringLiteral("/")) + "</ServerAddress>\n"
                            "    <ServerUserName>nadawca</ServerUserName>\n    <ServerPassword>haslo</ServerPassword>\n"
                            "  </ELPConnection>\n</TQDOpcje>\n").toUtf8());
        QFile::setPermissions(folders->Path(QStringLiteral("appdata/Velmora/Rv/qdconfig.xml")),
                              QFile::ReadOwner | QFile::WriteOwner);
        pressdeck_test::NewApplication();
        form = pressdeck_test::CreateMainWindow(module, folders);
        form->resize(1280, 960);
        form->show();
    }
    static void TearDownTestSuite()
    {
        pressdeck_test::FreeMainWindow(form, module);
        delete folders;
        folders = nullptr;
        delete fake;
        fake = nullptr;
    }

    static void Settle()
    {
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
    }

    // The user's choice in the program's own pick-list of the edit: the row
    // whose AField holds AValue, confirmed as the list's window confirms it.
    void Choose(THbDbNotepadEdit* AEdit, const QString& AField, const QString& AValue)
    {
        THbNotepad* notepad = AEdit->Notepad();
        ASSERT_NE(notepad, nullptr) << AEdit->objectName().toStdString() << " has its list";
        TDataSet* rows = notepad->GetDataSet();
        ASSERT_NE(rows, nullptr);
        if (!rows->Active())
            rows->Open();
        bool found = false;
        for (rows->First(); !rows->Eof() && !found; rows->Next())
            found = rows->FieldByName(AField)->AsString() == AValue;
        ASSERT_TRUE(found) << AValue.toStdString();
        rows->Prior();
        if (rows->FieldByName(AField)->AsString() != AValue)
            rows->Next();
        AEdit->setFocus();
        AEdit->NotepadSetData();
        Settle();
    }

    // The user's choice of one row in a pick-list: the list over a fixture
    // row, confirmed as its window confirms it.
    void Pick(THbDbNotepadEdit* AEdit, const QString& AKey, const QString& AValue, const QStringList& AFields,
              const QStringList& ARow)
    {
        auto* notepad = new THbNotepad(&notepads);
        notepad->SetDataOptionsClass(THbNotepadDataOptionsExternalDataSet::StaticClass());
        auto* rows = new TMemTable(notepad);
        for (const QString& f : AFields)
            rows->FieldDefs().Add(f, ftString, 200);
        rows->CreateDataSet();
        VariantArray values;
        for (const QString& v : ARow)
            values.append(Variant(v));
        rows->AppendRecord(values);
        rows->First();
        static_cast<THbNotepadDataOptionsExternalDataSet*>(notepad->DataOptions())->SetDataSet(rows);
        AEdit->setFocus();
        AEdit->SetNotepad(notepad);
        AEdit->SetNotepadFieldKey(AKey);
        AEdit->SetNotepadFieldValue(AValue);
        AEdit->NotepadSetData();
        Settle();
    }

    // Typed as the keyboard sends it (a Polish letter: its text, no key code).
    static void Type(QLineEdit* AEdit, const QString& AText)
    {
        AEdit->setFocus();
        for (const QChar ch : AText) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(AEdit, &press);
        }
    }

    QList<QJsonObject> Requests(const QString& AMethod, const QString& APath)
    {
        QList<QJsonObject> found;
        for (const QJsonValue& v : fake->Requests())
            if (v.toObject().value("method").toString() == AMethod &&
                v.toObject().value("path").toString().endsWith(APath))
                found << v.toObject();
        return found;
    }

    static QString Run(const QString& AProgram, const QStringList& AArgs, int* ACode = nullptr)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(AProgram, AArgs);
        if (!p.waitForFinished(120000))
            p.kill();
        if (ACode)
            *ACode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return QString::fromUtf8(p.readAll());
    }

    TComponent notepads;
    static TFakeCarrier* fake;
    static THbTestFolders* folders;
    static std::unique_ptr<TDMMain> module;
    static TFMainForm* form;
};

TFakeCarrier* DomesticFlow::fake = nullptr;
THbTestFolders* DomesticFlow::folders = nullptr;
std::unique_ptr<TDMMain> DomesticFlow::module;
TFMainForm* DomesticFlow::form = nullptr;

TEST_F(DomesticFlow, ANewNoteIsFilledSentReadBackPreviewedAndPrinted)
{
    ASSERT_TRUE(fake->Running()) << "the fake carrier did not start";
    ASSERT_NE(form, nullptr);

    // the profile's rail reference data: stations and goods valid today
    IPtr<ICommonParametryPliki> files = ServiceLocator::GetService<ICommonParametryPliki>();
    const QString ini = files->GetPlikNazwaDbParamsIni();
    const QString rail = folders->Path(QStringLiteral("rail.sqlite"));
    ASSERT_EQ(BuildRailReferenceDb(rail), QString());
    ASSERT_EQ(BuildRailReferenceDb(rail, QStringLiteral(RAIL_NHM_SQL)), QString());
    folders->WriteFile(QStringLiteral("dbparams.ini"), ("[WOT]\nDriverId=SQLite\nDatabase=" + rail + "\n[NHM]\nDriverId=SQLite\nDatabase=" +
                                                        rail + "\n").toUtf8());
    QFile::remove(ini);
    QDir().mkpath(QFileInfo(ini).absolutePath());
    ASSERT_TRUE(QFile::copy(folders->Path(QStringLiteral("dbparams.ini")), ini)) << ini.toStdString();
    for (const char* n : {"WOT", "NHM"})
        THbConnectionDefs::Instance().Remove(QString::fromLatin1(n));

    // "Nowy": the domestic note's window
    form->DocumentNew(QStringLiteral("ltELPDocCountry"));
    Settle();
    const QList<TflcDocument*> layouts = form->findChildren<TflcDocument*>();
    ASSERT_EQ(layouts.size(), 1);
    TflcDocument* layout = layouts.first();
    TfDocumentEdit* host = nullptr;
    for (QWidget* w = layout; w && !host; w = w->parentWidget())
        host = qobject_cast<TfDocumentEdit*>(w);
    ASSERT_NE(host, nullptr);
    TELPCountryData* note = layout->GetViewModel()->EditData();
    ASSERT_NE(note, nullptr);

    // the parties, typed
    const QString consignor = QStringLiteral("Kopalnia Węgla Bogdanka");
    Type(layout->fConsignor->leIdentifier, QStringLiteral("430309210"));
    Type(layout->fConsignor->leName, consignor);
    Type(layout->fConsignor->leStreet, QStringLiteral("Bogdanka 1"));
    Type(layout->fConsignor->leCity, QStringLiteral("Puchaczów"));
    Type(layout->fConsignor->lePostalCode, QStringLiteral("21-013"));
    Type(layout->fConsignee->leName, QStringLiteral("Elektrownia Połaniec"));
    Type(layout->fConsignee->leCity, QStringLiteral("Zawada"));
    // the payer's code from its list, the agreement typed
    QComboBox* payer = layout->fPayer->lcbCode;
    ASSERT_GT(payer->count(), 0) << "the payer codes are listed";
    payer->setCurrentIndex(0);
    Type(layout->fPayer->leAgreementNumber, QStringLiteral("UM/2026/7"));
    // the stations and the destination siding from their pick-lists
    Choose(layout->fStations->edtDispatchStationCode, QStringLiteral("st_nazwa"), QStringLiteral("Gdynia Port"));
    // the destination's number typed by hand: its name from the same list
    layout->fStations->edtDestinationStationCode->setFocus();
    QTest::keyClicks(layout->fStations->edtDestinationStationCode, QStringLiteral("03360-5"));
    QTest::keyClick(layout->fStations->edtDestinationStationCode, Qt::Key_Tab);
    Pick(layout->fStations->neDestinationSiding, QStringLiteral("code"), QStringLiteral("name"),
         {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("administrationCode"), QStringLiteral("stationCode")},
         {QStringLiteral("B17"), QStringLiteral("Bocznica Płaszów"), QStringLiteral("51"), QStringLiteral("033605")});
    // the default commodity from the NHM list
    Choose(layout->fCommodity->leNHM, QStringLiteral("nhm_nazwa"), QStringLiteral("Antracyt"));
    // one wagon typed into the wagons table
    TfELPCountryWagonsGrid* wagons = layout->fWagons;
    // (the new row's cells take what their editors hand the columns' fields)
    wagons->WagonsData()->Append();
    Settle();
    ASSERT_NE(wagons->Column(wcNumber)->Field, nullptr);
    wagons->Column(wcNumber)->Field->SetText(QStringLiteral("315145678902"));
    wagons->Column(wcMass)->Field->SetText(QStringLiteral("23"));
    if (wagons->WagonsData()->State() == dsInsert || wagons->WagonsData()->State() == dsEdit)
        wagons->WagonsData()->Post();
    Settle();

    EXPECT_EQ(note->Consignor()->Name(), consignor);
    EXPECT_EQ(note->Stations()->Despatch()->Code(), QStringLiteral("012345"));
    EXPECT_EQ(note->Stations()->Despatch()->Name(), QStringLiteral("Gdynia Port"));
    EXPECT_EQ(note->Stations()->Destination()->Code(), QStringLiteral("033605"));
    EXPECT_EQ(note->Stations()->Destination()->Name(), QStringLiteral("Kraków Główny"));
    EXPECT_EQ(note->Stations()->Destination()->Siding(), QStringLiteral("Bocznica Płaszów"));
    EXPECT_EQ(note->Stations()->Destination()->SidingCodeTech(), QStringLiteral("B17"));
    EXPECT_EQ(note->Commodity()->NHMName(), QStringLiteral("Antracyt"));
    EXPECT_EQ(note->Commodity()->NHM().left(8), QStringLiteral("27011100"));
    EXPECT_EQ(note->WagonsList().Count(), 1);
    EXPECT_EQ(layout->fStations->edtDispatchStationCode->text(), QStringLiteral("01234-5"));
    EXPECT_EQ(layout->fCommodity->leNHMName->text(), QStringLiteral("Antracyt"));
    EXPECT_EQ(layout->fCommodity->leNHM->text(), note->Commodity()->NHMFmt()) << "the number in its format";

    // what the user sees of it
    const QString png = QStringLiteral(CARV_BINARY_DIR "/domestic-flow-window.png");
    const QImage shot = host->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    shot.save(png);
    EXPECT_GT(shot.width(), 600);

    // the program's check of the note, then the carrier
    TValidationResultArray findings;
    IPtr<IELPDocumentValidator> validator =
        GlobalContainer().Resolve<IELPDocumentValidator>(QStringLiteral("IID_COUNTRY_ELP_VALIDATOR_PROCESS"));
    EXPECT_FALSE(validator->Validate(note, findings)) << "no findings";
    IPtr<IDocumentELPWorkbookVM> book;
    ASSERT_TRUE(Supports<IDocumentELPWorkbookVM>(host->GetViewModel(), &book));
    book->UpdateData();
    GlobalContainer().Resolve<IELPDocumentUploadProcess>()->ExecuteCurrent(book);
    Settle();
    const QList<QJsonObject> uploads = Requests(QStringLiteral("POST"), QStringLiteral("shipment/upload"));
    ASSERT_EQ(uploads.size(), 1);
    const QString sent = QString::fromUtf8(TFakeCarrier::Body(uploads[0]));
    EXPECT_TRUE(sent.contains(consignor)) << "the consignor's name went to the carrier";
    EXPECT_TRUE(sent.contains(QStringLiteral("012345"))) << "and the dispatch station's number";
    auto* stored = dynamic_cast<TELPCountryData*>(book->DocumentsList().Items(book->ActiveIndex()));
    ASSERT_NE(stored, nullptr);
    const QString id = stored->ShipmentInfo()->ShipmentId();
    EXPECT_FALSE(id.isEmpty()) << "the carrier's id is kept";

    // its status and the carrier's print
    GlobalContainer().Resolve<IELPDocumentStatusProcess>()->ExecuteCurrent(book);
    Settle();
    EXPECT_EQ(Requests(QStringLiteral("GET"), QStringLiteral("shipment/status")).size(), 1);
    EXPECT_EQ(stored->ShipmentInfo()->ShipmentStatus(), QStringLiteral("Zarejestrowana"));
    TELPDocumentPrintPDFOptions print;
    print.FileName = folders->Path(QStringLiteral("carrier.pdf"));
    GlobalContainer().Resolve<IELPDocumentPrintPDFProcess>()->ExecuteCurrent(book, print);
    Settle();
    ASSERT_TRUE(QFile::exists(print.FileName)) << "the carrier's PDF is written";
    int code = 0;
    const QString checked = Run(QStringLiteral("qpdf"), {QStringLiteral("--check"), print.FileName}, &code);
    EXPECT_EQ(code, 0) << checked.toStdString();

    // the window shows what the carrier gave back
    Settle();
    const QImage sentShot = host->grab().toImage();
    sentShot.save(QStringLiteral(CARV_BINARY_DIR "/domestic-flow-sent.png"));
    EXPECT_FALSE(sentShot.isNull());

    // saved, then previewed through the LP sheets: one letter for one wagon
    const QString workbook = folders->Path(QStringLiteral("nota.sht"));
    book->SaveToFile(workbook);
    ASSERT_TRUE(QFile::exists(workbook));
    {
        TComponent owner(nullptr);
        IPtr<IQDDocumentLoader> loader = GlobalContainer().Resolve<IQDDocumentLoader>(QStringLiteral("ltELPDocCountry"));
        IDocumentListPtr list(new IDocumentList);
        loader->SetDocuments(list);
        loader->SetDocumentType(QStringLiteral("ltELPDocCountry"));
        QFile f(workbook);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        TMemoryStream stream;
        stream.WriteBuffer(bytes.constData(), bytes.size());
        stream.SetPosition(0);
        loader->Execute(stream, workbook, QString(), &owner);
        QStringList kinds;
        for (const IPtr<IDocument>& d : *list)
            kinds << d->GetKind();
        EXPECT_EQ(kinds.join(u','), QStringLiteral("ltLp"));
    }

    // and printed to PDF by the built program, as "-e2PDF" prints a file
    const QString pdf = folders->Path(QStringLiteral("nota.pdf"));
    const QString out = Run(QStringLiteral(PRESSDECK_PATH), {QStringLiteral("-e2PDF:") + pdf, workbook}, &code);
    ASSERT_EQ(code, 0) << out.toStdString();
    const QString text = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &code);
    ASSERT_EQ(code, 0) << text.toStdString();
    EXPECT_TRUE(text.contains(consignor)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("012345"))) << "the dispatch station's code on the letter";
    EXPECT_TRUE(text.contains(QStringLiteral("Gdynia Port"))) << "and its name";
}

} // namespace
