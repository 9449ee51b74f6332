// The e-note workbook view-model and the carrier commands against the
// loopback fake carrier: what each command sends, what it writes back into
// the notes, the progress it reports, where it stops, and the faults it must
// not repeat (an id-less registration taken for a success, a page of HTML
// saved as a print, attachment names that leave their folder or start a
// program, ids lost from the edited note after a failure).

#include "ELPWorkbookFixture.h"
#include "enote/editor/uELPDocument.Model.h"
#include "enote/editor/uELPDocument.Processes.h"
#include "enote/service/FakeCarrier.h"
#include "enote/service/HbELPPKPCargo.Api.h"
#include "framework/HbExcept.h"
#include "framework/MsgHttp.h"
#include "framework/ui/binding/HbShellCommon.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Streams.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace elpfixture;

namespace {

// Gives the message of the exception that f raises, or an empty string when it raises none. Only
// the framework's Exception is caught; another type passes through and fails the test. An
// exception with an empty message would look like success, so the tests compare the full text or
// its beginning.
QString MessageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

// Start, stop, errors and information texts go into one list, so a test can check their order as
// well as their wording. Steps are counted in Position and leave no entry.
class TProgressLog : public TInterfacedObject, public virtual IHbProgress, public virtual IHbProgressCancel {
public:
    HB_INTERFACED_OBJECT_METHODS
    QStringList Log;
    uint32_t Total = 0, Position = 0;
    std::function<bool()> Cancel;
    void Error() override { Log << "error"; }
    uint32_t GetPosition() override { return Position; }
    uint32_t GetStep() override { return 1; }
    uint32_t GetTotal() override { return Total; }
    // Returns the object itself, as callers chain on the result. The title is not kept.
    IPtr<IHbProgress> SetTitle(const QString&) override { return IPtr<IHbProgress>(this); }
    void SetPosition(uint32_t v) override { Position = v; }
    void SetStep(uint32_t) override {}
    void SetInfo(const QString& t) override { Log << t; }
    void SetTotal(uint32_t v) override { Total = v; }
    // Adds one whatever step was set, so Position is simply the number of steps taken and can be
    // compared with Total.
    void NextStep() override { ++Position; }
    void Start() override { Log << "start"; }
    void Stop() override { Log << "stop"; }
    // Without a Cancel function the answer is no. A test that stops a command sets one, and it is
    // evaluated anew at each question.
    bool Cancelled() override { return Cancel && Cancel(); }
    QStringList Infos() const
    {
        QStringList texts = Log;
        texts.removeAll("start");
        texts.removeAll("stop");
        return texts;
    }
};

class TOptions : public TInterfacedObject, public virtual IQDELPConnectionOptions {
public:
    HB_INTERFACED_OBJECT_METHODS
    bool FromShipment = false;
    bool BehalfOfFromShipment() override { return FromShipment; }
    QString UserName() override { return QStringLiteral("nadawca"); }
    QString UserPassword() override { return QStringLiteral("haslo"); }
};

// The object is its own factory: Produce returns the same instance each time, so Cleared counts on
// the very object the test holds.
class TCredentials : public TInterfacedObject, public virtual IELPCredentials, public virtual IELPCredentialsFactory {
public:
    HB_INTERFACED_OBJECT_METHODS
    int Cleared = 0;
    QString UserLogin() override { return QString(); }
    QString UserPassword() override { return QString(); }
    void UserPasswordClear() override { ++Cleared; }
    IPtr<IELPCredentials> Produce() override { return IPtr<IELPCredentials>(this); }
};

// Collects the names of the files to be shown, so that no viewer is started and a test can tell a
// file written from a file opened.
class TShown : public TInterfacedObject, public virtual IHbFilePreviewView {
public:
    HB_INTERFACED_OBJECT_METHODS
    QStringList Files;
    void Show(const QString& fileName) override { Files << fileName; }
};

// Each scripted object is held twice: by a plain pointer through which a test changes or reads it,
// and by a counted reference that keeps it alive when a command lets go of it.
class CarrierProcesses : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no command runs without
        // a carrier to talk to.
        ASSERT_TRUE(fake.Running()) << "the fake carrier did not start";
        data = IPtr<IELPSystemConnectionOptionsData>(new TELPSystemConnectionOptionsData);
        data->SetServerAddress(fake.Url());
        data->SetUserName(QStringLiteral("nadawca"));
        data->SetUserPassword(QStringLiteral("haslo"));
        data->SetUserDomain(edCLT);
        data->SetTimeOut(10000);
        credentials = new TCredentials;
        credentialsRef = IPtr<IELPCredentialsFactory>(credentials);
        // The factory is built over the data object and not over fixed values, so a test may still
        // change the data before it runs a command, as the one with the refused login does.
        connections = IPtr<IELPSystemConnectionFactory>(new TELPSystemConnectionFactory(
            IPtr<IELPSystemConnectionOptionsFactory>(new TELPSystemConnectionOptionsDataFactory(data)), nullptr, credentialsRef));
        options = new TOptions;
        optionsRef = IPtr<IQDELPConnectionOptions>(options);
        progress = new TProgressLog;
        progressRef = IPtr<IHbProgress>(progress);
    }

    template <class P>
    IPtr<P> Shipments(bool ASave = false)
    {
        // Fits the commands whose constructor takes connections, the save flag and the options.
        // The flag decides whether the workbook is saved to its file after the command. Each call
        // makes a new command that reports to the shared progress.
        IPtr<P> p(new P(connections, ASave, optionsRef));
        p->ProgressAdd(progressRef);
        return p;
    }
    IPtr<TELPDocumentUploadProcess> Upload(bool ASave = false)
    {
        // Uploading also needs a sender, so it cannot go through the template above.
        IPtr<TELPDocumentUploadProcess> p(new TELPDocumentUploadProcess(
            connections, ASave, IPtr<IELPShipmentSender>(new TELPShipmentSender(optionsRef)), optionsRef));
        p->ProgressAdd(progressRef);
        return p;
    }
    QList<QJsonObject> Requests(const QString& APath)
    {
        // Compares the end of the path and keeps the order of arrival. "group" therefore finds
        // requests to the group address itself, but not those to group/save or group/pdf.
        QList<QJsonObject> found;
        for (const QJsonValue& v : fake.Requests())
            if (v.toObject().value("path").toString().endsWith(APath))
                found << v.toObject();
        return found;
    }
    static QString Query(const QJsonObject& ARequest, const QString& AKey)
    {
        // The value is fully percent-decoded. A parameter that is missing and one that is empty
        // both give an empty string.
        return QUrlQuery(ARequest.value("query").toString()).queryItemValue(AKey, QUrl::FullyDecoded);
    }

    // Declared first and so destroyed last: the connections and options that refer to the fake
    // carrier are released while it still exists.
    TFakeCarrier fake;
    IPtr<IELPSystemConnectionOptionsData> data;
    TCredentials* credentials;
    IPtr<IELPCredentialsFactory> credentialsRef;
    IPtr<IELPSystemConnectionFactory> connections;
    TOptions* options;
    IPtr<IQDELPConnectionOptions> optionsRef;
    TProgressLog* progress;
    IPtr<IHbProgress> progressRef;
};

class TValidator : public TInterfacedObject, public virtual IELPDocumentValidator {
public:
    HB_INTERFACED_OBJECT_METHODS
    QList<TDocumentEditData*> Seen;
    QMap<int, TValidationResultArray> Results;  // by position among the notes seen
    bool Validate(TDocumentEditData* ADocument, TValidationResultArray& AResults) override
    {
        // The key is the number of notes seen so far, so it has to be read before the note is
        // appended. Clearing Seen starts again at 0, while entries in Results stay until they are
        // overwritten.
        AResults = Results.value(int(Seen.size()));
        Seen << ADocument;
        // True means that there are results, warnings included. Telling a warning from an error is
        // left to the workbook view-model.
        return !AResults.isEmpty();
    }
};

} // namespace

// ---------------------------------------------------------------- workbook view-model

TEST(ELPWorkbookViewModel, ASentNoteIsNotDeletedEvenAsTheOnlyOne)
{
    // Run with one note and with three, as the only note of a workbook must be protected in the
    // same way as one among others.
    for (int count : {1, 3}) {
        TBook book(count);
        EXPECT_TRUE(book.VM->DeleteAllowed(0)) << "an unsent note";
        book.Info(0)->SetShipmentId(QStringLiteral("1001"));
        book.VM->UpdateEditData();  // as the carrier's answer reaches the edited note
        // A sent note is refused by an exception that tells the user what to do first. An index
        // outside the workbook is answered with a plain false.
        EXPECT_EQ(MessageOf([&] { book.VM->DeleteAllowed(0); }),
                  QStringLiteral("Przed usunięciem listu wysłanego do systemu ELP konieczne jest usunięcie list z systemu "
                                 "ELP.\r\n\r\nUsuń list z systemu ELP poleceniem ELP->Usuń z ELP - bieżący."))
            << count;
        EXPECT_FALSE(book.VM->DeleteAllowed(count)) << "outside the workbook";
    }
}

TEST(ELPWorkbookViewModel, ValidateTheChosenNotesAndStopAtTheFirstError)
{
    auto* validator = new TValidator;
    IPtr<IELPDocumentValidator> ref(validator);
    // The function captures the reference by value, so the validator lives as long as the workbook
    // that may ask for it.
    TBook book(3, [ref] { return ref; });
    book.VM->Validate({2});
    ASSERT_EQ(validator->Seen.size(), 1);
    EXPECT_EQ(validator->Seen[0], book.Note(2)) << "[2] is the third note only";

    validator->Seen.clear();
    // The one warning is kept in ValidationResults, and the run goes on over the two notes after
    // it.
    validator->Results[0] = {TValidationResult::Create(vsWarning, QStringLiteral("uwaga"), QStringLiteral("A"))};
    book.VM->Validate({});
    EXPECT_EQ(validator->Seen.size(), 3) << "every note; warnings alone pass";
    EXPECT_EQ(book.VM->ValidationResults().size(), 1);

    validator->Seen.clear();
    // The second note has a warning before its error. The message has to name the error, and the
    // third note's error must not appear, as the run ends at the second. The first note still
    // carries the warning set above.
    validator->Results[1] = {TValidationResult::Create(vsWarning, QStringLiteral("w"), QString()),
                             TValidationResult::Create(vsError, QStringLiteral("Brak stacji"), QStringLiteral("B"))};
    validator->Results[2] = {TValidationResult::Create(vsError, QStringLiteral("drugi błąd"), QString())};
    EXPECT_EQ(MessageOf([&] { book.VM->Validate({}); }),
              QStringLiteral("Podczas walidacji dokumentu wystąpił błąd:\r\n\r\nBrak stacji"));
    EXPECT_EQ(MessageOf([&] { book.VM->Validate({5}); }).isEmpty(), false) << "an index outside the workbook";
}

TEST(ELPWorkbookViewModel, ThePrintDataIsTheActiveNotesCarrierXmlForAFile)
{
    TBook book(2);
    book.Info(1)->SetShipmentId(QStringLiteral("22"));
    // Makes the second note current, as the print data follows the active note and not the first
    // one.
    book.VM->GotoItem(1);
    IPtr<IDocumentPrintData> print;
    ASSERT_TRUE(book.VM->PrintData(print));
    TMemoryStream stream;
    print->ToStream(stream);
    // An entry holds the shipment id, the purpose of the export and whether it was corrected. A
    // single entry also shows that the XML was produced once.
    EXPECT_EQ(book.Export->Log, QStringList{"22 file 0"}) << "srmFile, not corrected";
    EXPECT_TRUE(stream.Data().contains("Nadawca 2")) << stream.Data().left(300).constData();
}

TEST(ELPWorkbookViewModel, NewNotesTakeTheSavedDefaultDataWhenThereIsSome)
{
    struct TNames : TInterfacedObject, IQDDocumentDefaultDataFileNames {
        HB_INTERFACED_OBJECT_METHODS
        QString Path;
        QString DefaultDataFileName(const QString& AId) override { return Path + "/DefaultData_" + AId + ".sht"; }
    };
    struct TFactory : TQDDocumentDataFactoryBase {
        using TQDDocumentDataFactoryBase::TQDDocumentDataFactoryBase;
        TDocumentEditData* Produce(bool ALoad) override
        {
            auto* d = new TELPCountryData;
            // The default data is read only on request, so a caller can still get an empty note
            // while a default file exists.
            if (ALoad)
                LoadDefaultData(d);
            return d;
        }
    };
    // Registers the document store, which the saving and loading below go through.
    RegisterStore();
    QTemporaryDir dir;
    auto* names = new TNames;
    names->Path = dir.path();
    IPtr<IQDDocumentDefaultDataFileNames> namesRef(names);
    IPtr<TFactory> factory(new TFactory(QStringLiteral("ltELPDocCountry"), namesRef));
    EXPECT_EQ(factory->DocumentId(), QStringLiteral("ltELPDocCountry"));
    // The folder is empty at this point. Loading was asked for, and a missing file still leaves
    // the note as made.
    std::unique_ptr<TDocumentEditData> plain(factory->Produce(true));
    EXPECT_TRUE(dynamic_cast<TELPCountryData*>(plain.get())->Consignor()->Name().isEmpty()) << "no file: as made";

    TELPCountryData saved;
    saved.Consignor()->SetName(QStringLiteral("Huta Łaziska"));
    TMemoryStream bytes;
    // The store knows the type as "ELPDocCountry", while the file name carries the document id
    // "ltELPDocCountry". The two must not be exchanged, or the file would not be found.
    TELPDocumentsStorage::SaveDoc(&saved, bytes, QStringLiteral("ELPDocCountry"));
    SaveFileAtomic(dir.path() + "/DefaultData_ltELPDocCountry.sht", bytes.Data());
    std::unique_ptr<TDocumentEditData> filled(factory->Produce(true));
    EXPECT_EQ(dynamic_cast<TELPCountryData*>(filled.get())->Consignor()->Name(), QStringLiteral("Huta Łaziska"));
}

TEST(ELPConsignorDefaults, TheForwardersPartyFillsANewConsignor)
{
    // Each round starts from a consignor with PL, 111 and unit 5. In the edCLT domain country and
    // unit are overwritten, the unit even by 0, but an empty REGON keeps the identifier. In the
    // edLOC domain nothing changes.
    const struct {
        TELPDomain domain;
        QString regon;
        int unit;
        QString identifier, unitText, country;
    } cases[] = {
        {edCLT, QString(), 0, QStringLiteral("111"), QStringLiteral("0"), QStringLiteral("CZ")},  // REGON empty: kept
        {edCLT, QStringLiteral("987654321"), 7, QStringLiteral("987654321"), QStringLiteral("7"), QStringLiteral("CZ")},
        {edLOC, QStringLiteral("987654321"), 7, QStringLiteral("111"), QStringLiteral("5"), QStringLiteral("PL")},
    };
    for (const auto& c : cases) {
        IPtr<IELPSystemConnectionOptionsData> o(new TELPSystemConnectionOptionsData);
        o->SetUserDomain(c.domain);
        o->SetBehalfOfCountryCode(QStringLiteral("CZ"));
        o->SetBehalfOfRegon(c.regon);
        o->SetBehalfOfOrganizationalUnit(c.unit);
        TELPCountryConsignor consignor;
        consignor.SetCountryCode(QStringLiteral("PL"));
        consignor.SetIdentifier(QStringLiteral("111"));
        consignor.SetOrganizationalUnit(QStringLiteral("5"));
        TELPConsignorDefaultSetProcess(IPtr<IELPSystemConnectionOptions>(o.get())).Execute(&consignor);
        EXPECT_EQ(consignor.Identifier(), c.identifier) << int(c.domain);
        EXPECT_EQ(consignor.OrganizationalUnit(), c.unitText) << int(c.domain);
        EXPECT_EQ(consignor.CountryCode(), c.country) << int(c.domain);
    }
}

// ---------------------------------------------------------------- sending

TEST_F(CarrierProcesses, NewNotesAreRegisteredAndASentOneIsReplacedKeepingItsStatus)
{
    TBook book(3);
    // The second note already has an id and a status of its own, so the run covers both cases:
    // first registration and replacement.
    book.Info(1)->SetShipmentId(QStringLiteral("2001"));
    book.Info(1)->SetShipmentStatus(QStringLiteral("Przyjęta"));
    Upload()->ExecuteAll(book.VMRef);

    const QList<QJsonObject> uploads = Requests("shipment/upload");
    ASSERT_EQ(uploads.size(), 3);
    // A note without an id is sent without one, and the carrier then assigns it.
    EXPECT_EQ(Query(uploads[0], "shipmentId"), QString());
    EXPECT_EQ(Query(uploads[1], "shipmentId"), QStringLiteral("2001")) << "the note's id replaces it at the carrier";
    EXPECT_EQ(book.Info(0)->ShipmentId(), QStringLiteral("1001"));
    EXPECT_EQ(book.Info(0)->ShipmentStatus(), QStringLiteral("Rejestrowana"));
    EXPECT_EQ(book.Info(1)->ShipmentId(), QStringLiteral("2001"));
    EXPECT_EQ(book.Info(1)->ShipmentStatus(), QStringLiteral("Przyjęta")) << "a re-sent note keeps its status";
    // The carrier numbers only what is new: the re-sent second note uses up no number, so the
    // third gets 1002.
    EXPECT_EQ(book.Info(2)->ShipmentId(), QStringLiteral("1002"));
    EXPECT_EQ(book.Edit->Edited()->ShipmentInfo()->ShipmentId(), QStringLiteral("1001")) << "the edited note too";
    // An entry for a note that had no id yet begins with the space that separates the empty id
    // from the rest.
    EXPECT_EQ(book.Export->Log, (QStringList{" b2b 1", "2001 b2b 1", " b2b 1"})) << "for B2B, corrected";
    EXPECT_EQ(progress->Log, (QStringList{"start", "Walidacja dokumentów ELP...", "Nawiązywanie połączenia z systemem ELP...",
                                          "Pobrano token.", "Wysyłanie przesyłki nr: 1", "Wysłano przesyłkę nr: 1",
                                          "Wysyłanie przesyłki nr: 2", "Wysłano przesyłkę nr: 2", "Wysyłanie przesyłki nr: 3",
                                          "Wysłano przesyłkę nr: 3", "stop"}));
    EXPECT_EQ(progress->Total, 8u);
    // The position ends exactly on the total, so each step that was announced has also been taken.
    EXPECT_EQ(progress->Position, 8u);
    EXPECT_EQ(Requests("user/token").size(), 1);
    // A second command on the same connections logs in again, as the token of the first is not
    // carried over.
    Upload()->ExecuteCurrent(book.VMRef);
    EXPECT_EQ(Requests("user/token").size(), 2) << "a new token per command";
}

TEST_F(CarrierProcesses, AFailingNoteStopsTheRunAndTheNotesBeforeItKeepTheirIds)
{
    TBook book(3);
    book.Export->Broken << book.Note(1);
    const QString message = MessageOf([&] { Upload()->ExecuteAll(book.VMRef); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Podczas wysyłania dokumentu wystąpił błąd: "))) << message.toStdString();
    // Two requests and not one: the second note did reach the carrier and failed there, and the
    // third was never tried.
    EXPECT_EQ(Requests("shipment/upload").size(), 2) << "nothing after the failing note";
    // A run that fails ends with "error", where a completed one ends with "stop".
    EXPECT_EQ(progress->Log.last(), QStringLiteral("error"));
    EXPECT_EQ(book.Info(0)->ShipmentId(), QStringLiteral("1001"));
    EXPECT_TRUE(book.Info(1)->ShipmentId().isEmpty());
    EXPECT_TRUE(book.Info(2)->ShipmentId().isEmpty());
    // the edited copy of note 1 was refreshed: posting it does not bring back the old, empty id
    book.VM->UpdateData();
    EXPECT_EQ(book.Info(0)->ShipmentId(), QStringLiteral("1001"));
}

TEST_F(CarrierProcesses, ARegistrationAnsweredWithoutAnIdIsAnErrorAndTheNoteStaysUnsent)
{
    TBook book(1);
    // The answer has status 200 and an empty error list, so neither is proof of success. Only the
    // id is, and without one the note must not get a status either.
    fake.Answer("POST", "api/b2b/shipment/upload", 200, R"({"correlationId":"X","errors":[],"warnings":[]})");
    EXPECT_EQ(MessageOf([&] { Upload()->ExecuteAll(book.VMRef); }),
              QStringLiteral("Podczas wysyłania dokumentu wystąpił błąd: System ELP nie zwrócił identyfikatora przesyłki."));
    EXPECT_TRUE(book.Info(0)->ShipmentId().isEmpty());
    EXPECT_TRUE(book.Info(0)->ShipmentStatus().isEmpty()) << "not \"Rejestrowana\"";
}

TEST_F(CarrierProcesses, UnderAdminModeTheWorkbookIsSavedAfterTheCommandOnly)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/notes.sht";
    for (bool admin : {false, true}) {
        TBook book(1);
        // The file is written before the upload, while the note has no id. The element can
        // therefore only appear if the command itself saves the workbook again, which it does when
        // the flag is true.
        book.VM->SaveToFile(file);
        Upload(admin)->ExecuteAll(book.VMRef);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().contains("<ShipmentId>"), admin) << admin;
    }
}

TEST_F(CarrierProcesses, ARefusedLoginForgetsTheHeldPasswordAndSendsNothing)
{
    TBook book(1);
    // Changes the data the connection factory already holds, so the next login is refused by the
    // carrier.
    data->SetUserPassword(QStringLiteral("zle"));
    const QString message = MessageOf([&] { Upload()->ExecuteAll(book.VMRef); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Podczas łączenia z systemem ELP wystąpił błąd: \r\n"))) << message.toStdString();
    // The refused password is cleared once, so that it is not used again for the next attempt.
    EXPECT_EQ(credentials->Cleared, 1);
    EXPECT_TRUE(Requests("shipment/upload").isEmpty());
}

// ---------------------------------------------------------------- deleting

TEST_F(CarrierProcesses, GroupedNotesAreNotDeletedAndNothingReachesTheCarrier)
{
    TBook book(3);
    for (int i = 0; i < 3; ++i)
        book.Info(i)->SetShipmentId(QString::number(3001 + i));
    book.Info(1)->SetGroupId(QStringLiteral("G1"));
    book.Info(2)->SetGroupId(QStringLiteral("G1"));
    // Brings the edited copy in line with ids and groups set directly on the workbook's notes, so
    // the command does not work with older values.
    book.VM->UpdateEditData();
    // Drops what the fake has recorded so far, so that an empty request list afterwards speaks for
    // this command alone.
    fake.Reset();
    // The numbers in the message count from 1, and neighbours are drawn together: indexes 1 and 2
    // become "2-3".
    EXPECT_EQ(MessageOf([&] { Shipments<TELPDocumentDeleteProcess>()->ExecuteAll(book.VMRef); }),
              QStringLiteral("W wybranym dokumencie dla przesyłek o numerach: 2-3 znaleziono grupowanie przesyłek.\r\n"
                             "Aby usunąć przesyłkę usuń najpierw grupowanie przesyłek."));
    EXPECT_TRUE(fake.Requests().isEmpty()) << "no connection either";
    // The first note is in no group and still keeps its id: one grouped note refuses the whole
    // command before anything is deleted.
    EXPECT_EQ(book.Info(0)->ShipmentId(), QStringLiteral("3001"));
}

TEST_F(CarrierProcesses, DeletingEmptiesIdAndStatusAndSkipsAnUnsentNote)
{
    TBook book(2);
    // Sends only the current note. The second stays without an id and is the one the delete
    // command has to skip.
    Upload()->ExecuteCurrent(book.VMRef);
    // Drops the upload's entries, so the checks below see the texts of the delete command only.
    progress->Log.clear();
    Shipments<TELPDocumentDeleteProcess>()->ExecuteAll(book.VMRef);
    const QList<QJsonObject> deletes = Requests("shipment/delete");
    ASSERT_EQ(deletes.size(), 1);
    EXPECT_EQ(Query(deletes[0], "shipmentId"), QStringLiteral("1001"));
    EXPECT_TRUE(book.Info(0)->ShipmentId().isEmpty());
    EXPECT_TRUE(book.Info(0)->ShipmentStatus().isEmpty());
    EXPECT_TRUE(progress->Log.contains(QStringLiteral("Usunięto przesyłkę id: 1001")));
    EXPECT_TRUE(progress->Log.contains(QStringLiteral("Przesyłka pominięta - brak identyfikatora")));
    // the carrier no longer knows it: the next delete of that id fails with its reason
    book.Info(0)->SetShipmentId(QStringLiteral("1001"));
    book.VM->UpdateEditData();
    // The id was put back by hand after the carrier had deleted the shipment. Its refusal comes up
    // as an exception that begins with the name of the action.
    EXPECT_TRUE(MessageOf([&] { Shipments<TELPDocumentDeleteProcess>()->ExecuteCurrent(book.VMRef); })
                    .startsWith(QStringLiteral("Podczas usuwania dokumentu: ")));
}

// ---------------------------------------------------------------- status

TEST_F(CarrierProcesses, StatusByIdByKeysOrSkipped)
{
    TBook book(3);
    // Indexes count from 0, so the first two notes are sent and receive 1001 and 1002.
    Upload()->ExecuteItems(book.VMRef, {0, 1});
    // note 2 known by its keys only; note 3 by nothing
    const TDateTime sent = EncodeDate(QDate::currentDate().year(), QDate::currentDate().month(), QDate::currentDate().day());
    // With the id gone the second note can only be found by its send number and date, together
    // with the dispatch station and administration, which the checks below look for in the query.
    book.Info(1)->SetShipmentId(QString());
    book.Info(1)->SetKeySendNumber(QStringLiteral("1002"));
    book.Info(1)->SetKeySendDate(sent);
    book.VM->UpdateEditData();
    progress->Log.clear();
    Shipments<TELPDocumentStatusProcess>()->ExecuteAll(book.VMRef);
    const QList<QJsonObject> asked = Requests("shipment/status");
    // Two requests for three notes: the third has neither an id nor keys, is passed over with a
    // message and does not end the run.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(Query(asked[0], "shipmentId"), QStringLiteral("1001"));
    EXPECT_EQ(Query(asked[1], "keySendNumber"), QStringLiteral("1002"));
    EXPECT_EQ(Query(asked[1], "keyStation"), QStringLiteral("123456"));
    EXPECT_EQ(Query(asked[1], "keyAdministration"), QStringLiteral("51"));
    EXPECT_EQ(book.Info(0)->ShipmentStatus(), QStringLiteral("Zarejestrowana"));
    EXPECT_EQ(book.Info(0)->KeySendNumber(), QStringLiteral("1001"));
    EXPECT_EQ(book.Info(0)->KeySendDate(), sent);
    // The answer to a question by keys is written back just like one to a question by id.
    EXPECT_EQ(book.Info(1)->ShipmentStatus(), QStringLiteral("Zarejestrowana"));
    EXPECT_TRUE(progress->Log.contains(QStringLiteral("Brak danych przesyłki -> pomijam odczyt statusu.")));
    EXPECT_EQ(progress->Total, 7u);

    // an answer without a send date leaves the note without one
    fake.Answer("GET", "api/b2b/shipment/status", 200,
                R"({"errors":[],"warnings":[],"ohptShipmentStatusItem":{"keySendDate":"","keySendNumber":"N1","ohptStatus":"Wysłana"}})");
    Shipments<TELPDocumentStatusProcess>()->ExecuteCurrent(book.VMRef);
    // The first status command had stored today's date. An empty date in the answer resets it to
    // 0, which stands for no date, so the old value does not linger beside the new number.
    EXPECT_EQ(book.Info(0)->KeySendDate(), TDateTime(0));
    EXPECT_EQ(book.Info(0)->KeySendNumber(), QStringLiteral("N1"));
    EXPECT_EQ(book.Info(0)->ShipmentStatus(), QStringLiteral("Wysłana"));
}

// ---------------------------------------------------------------- print

class CarrierPrint : public CarrierProcesses {
protected:
    void SetUp() override
    {
        // The base class sets up the connections and options the print command is built from, so
        // it has to run first.
        CarrierProcesses::SetUp();
        shown = new TShown;
        shownRef = IPtr<IHbFilePreviewView>(shown);
        pdf = dir.path() + "/druk.pdf";
    }
    IPtr<TELPDocumentPrintPDFProcess> Print()
    {
        IPtr<TELPDocumentPrintPDFProcess> p(new TELPDocumentPrintPDFProcess(connections, optionsRef, shownRef));
        p->ProgressAdd(progressRef);
        return p;
    }
    TELPDocumentPrintPDFOptions Options(bool AAttachments = true) const
    {
        // The flag in the middle asks for the attachments as well, the last one for the files to
        // be shown. Tests about the print alone pass false, which leaves the attachment requests
        // out.
        return TELPDocumentPrintPDFOptions{pdf, ptOriginal, AAttachments, true};
    }
    // A sent note whose shipment the fake knows.
    void Send(TBook& ABook) { Upload()->ExecuteCurrent(ABook.VMRef); progress->Log.clear(); }

    QTemporaryDir dir;
    TShown* shown;
    IPtr<IHbFilePreviewView> shownRef;
    QString pdf;
};

TEST_F(CarrierPrint, ThePrintIsWrittenOwnerOnlyAndShown)
{
    TBook book(1);
    Send(book);
    auto print = Print();
    print->ExecuteCurrent(book.VMRef, Options(false));
    ASSERT_EQ(shown->Files, QStringList{pdf});
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF-"));
    // The print holds the data of a consignment, so neither the group nor other users of the
    // machine may read it.
    EXPECT_EQ(f.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    // ptOriginal travels to the carrier as the letter O.
    EXPECT_EQ(Query(Requests("shipment/read/pdf")[0], "duplicate"), QStringLiteral("O"));
    EXPECT_TRUE(progress->Log.contains(QStringLiteral("Zapis wydruku do pliku.")));
}

TEST_F(CarrierPrint, AnEmptyAnswerWritesNothingAndAPageOfHtmlIsNoPrint)
{
    TBook book(1);
    Send(book);
    // An empty body is taken as nothing to print: the size 0 is logged, no file is made and no
    // exception raised.
    fake.Answer("GET", "api/b2b/shipment/read/pdf", 200, QByteArray(), QStringLiteral("application/pdf"));
    Print()->ExecuteCurrent(book.VMRef, Options(false));
    EXPECT_TRUE(progress->Log.contains(QStringLiteral("Pobrano wydruk przesyłki id: 1001 (0)")));
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(shown->Files.isEmpty());

    // This page comes with status 200 like a real print, so the status does not tell them apart.
    // The command has to refuse it before anything is written or shown.
    fake.Answer("GET", "api/b2b/shipment/read/pdf", 200, "<html><body>Przerwa techniczna</body></html>",
                QStringLiteral("text/html"));
    EXPECT_EQ(MessageOf([&] { Print()->ExecuteCurrent(book.VMRef, Options(false)); }),
              QStringLiteral("Odpowiedź systemu ELP nie jest plikiem PDF."));
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(shown->Files.isEmpty());
}

TEST_F(CarrierPrint, AttachmentsStayInThePrintsFolderAndOnlyDocumentsAreOpened)
{
    TBook book(1);
    Send(book);
    // The names try a path upwards, a drive with backslashes and a bare "..". From the first two
    // the last part is kept; the third has no usable part and gets the name zalacznik. The names
    // are joined to the print's own, as in druk.run.sh.
    fake.Answer("GET", "api/b2b/shipment/read/attachments", 200,
                QStringLiteral(R"({"errors":[],"warnings":[],"attachmentsItems":[)"
                               R"({"attachment":"../../etc/świadectwo.pdf","orderNumber":1},)"
                               R"({"attachment":"C:\\Windows\\run.sh","orderNumber":2},)"
                               R"({"attachment":"..","orderNumber":3}]})")
                    .toUtf8());
    // Answers scripted for one address are used up in turn, one for each attachment.
    for (const char* body : {"%PDF-1.4 a", "#!/bin/sh\necho x\n", "tekst"})
        fake.Answer("GET", "api/b2b/shipment/read/attachment", 200, body, QStringLiteral("application/octet-stream"));
    auto print = Print();
    print->ExecuteCurrent(book.VMRef, Options());
    const QString stem = dir.path() + "/druk.";
    EXPECT_EQ(print->WrittenFiles(),
              (QStringList{pdf, stem + QStringLiteral("świadectwo.pdf"), stem + "run.sh", stem + "zalacznik"}));
    // The script and the file without an extension are both written, but neither is handed to the
    // viewer. The decision goes by the kind of file.
    EXPECT_EQ(shown->Files, (QStringList{pdf, stem + QStringLiteral("świadectwo.pdf")})) << "a script is never started";
    EXPECT_TRUE(progress->Log.contains(QStringLiteral("Znaleziono załączników: 3")));
    EXPECT_TRUE(progress->Log.contains(
        QStringLiteral("Zapisano załącznik: %1 (pliki tego rodzaju nie są otwierane).").arg(stem + "run.sh")));
    // The print and three attachments make four, so each name led to a file of its own in this
    // folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4) << "nothing outside the folder";
    EXPECT_EQ(progress->Log.last(), QStringLiteral("stop"));
}

TEST(ELPAttachmentNames, OnlyAFileNamePartIsKept)
{
    // Both kinds of slash end a folder part, control characters are dropped, and a name with
    // nothing left becomes zalacznik. "dir/" belongs to the last sort, as nothing follows its
    // slash. The result is always the print's path without its extension, a dot and the name.
    const struct {
        const char* given;
        const char* name;
    } cases[] = {{"a.txt", "/t/p.a.txt"},          {"../../x.pdf", "/t/p.x.pdf"}, {"dir\\sub\\y.doc", "/t/p.y.doc"},
                 {"z\x01\x1f.png", "/t/p.z.png"}, {"..", "/t/p.zalacznik"},       {"", "/t/p.zalacznik"},
                 {"dir/", "/t/p.zalacznik"}};
    for (const auto& c : cases)
        EXPECT_EQ(ELPAttachmentFileName(QStringLiteral("/t/p.pdf"), QString::fromUtf8(c.given)), QString::fromUtf8(c.name))
            << c.given;
}

// ---------------------------------------------------------------- stopping

TEST_F(CarrierProcesses, AStopAskedForEndsTheCommandAndTheNotesDoneKeepTheirIds)
{
    TBook book(3);
    // Turns true as soon as the first note has its id. The command is thus stopped at the next
    // question, between the first note and the second, without depending on time.
    progress->Cancel = [&] { return !book.Info(0)->ShipmentId().isEmpty(); };
    EXPECT_EQ(MessageOf([&] { Upload()->ExecuteAll(book.VMRef); }), QStringLiteral("Operacja została przerwana przez użytkownika."));
    // What the carrier has already registered is kept, or the note would be sent a second time as
    // a new one.
    EXPECT_EQ(book.Info(0)->ShipmentId(), QStringLiteral("1001"));
    EXPECT_TRUE(book.Info(1)->ShipmentId().isEmpty());
    EXPECT_EQ(Requests("shipment/upload").size(), 1);
}

TEST_F(CarrierPrint, AStopDuringTheDownloadWritesNoFile)
{
    TBook book(1);
    Send(book);
    // Twenty pieces with 100 ms between them stretch the download to about 2 seconds, so it is
    // still running when the stop comes.
    fake.Config(QJsonObject{{"pdfChunks", 20}, {"pdfChunkDelayMs", 100}});
    // the user stops it once the print is on its way
    THttpTransferCheckScope check([&] { return !progress->Log.contains(QStringLiteral("Pobieranie podglądu wydruku przesyłki")); });
    // The check above returns true to go on. It turns false once the log holds the download
    // message, so the stop falls into the transfer and not before it.
    EXPECT_EQ(MessageOf([&] { Print()->ExecuteCurrent(book.VMRef, Options(false)); }),
              QStringLiteral("Operacja została przerwana przez użytkownika."));
    EXPECT_FALSE(QFile::exists(pdf));
    // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList()) << "no half-written file";
    EXPECT_EQ(progress->Log.last(), QStringLiteral("error"));
}

// ---------------------------------------------------------------- shipment groups

namespace {

// Answers the questions in turn and keeps their texts.
class TQuestions : public TInterfacedObject, public virtual IHbBooleanResultViewFactory {
public:
    HB_INTERFACED_OBJECT_METHODS
    QStringList Asked;
    QList<bool> Answers;
    IPtr<IHbBooleanResultView> ProduceFmt(const QString& message, const QList<Variant>& params, TMsgDlgType) override
    {
        // A view local to the call that carries one fixed answer, so later changes to Answers do
        // not reach a question already made.
        struct TAnswer : TInterfacedObject, IHbBooleanResultView {
            HB_INTERFACED_OBJECT_METHODS
            bool Value = false;
            bool Execute() override { return Value; }
        };
        Asked << Format(message, params, TFormatSettings());
        auto* a = new TAnswer;
        // Answers are used from the front, one for each question. When none are left the answer is
        // yes, so a test scripts only the refusals it needs.
        a->Value = Answers.isEmpty() ? true : Answers.takeFirst();
        return IPtr<IHbBooleanResultView>(a);
    }
};

// The parameters dialog: shows what it is given, agrees or cancels.
class TParams : public TInterfacedObject, public virtual IELPDocumentGroupingParams {
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Agree = true;
    QString Administration, Station;
    bool Execute(TELPShipmentsGroupData* AParams) override
    {
        // The values are read before the answer is given, so they are what the command filled in
        // beforehand and not something a user entered.
        Administration = AParams->Administration();
        Station = AParams->StationCode();
        return Agree;
    }
};

class CarrierGroups : public CarrierProcesses {
protected:
    void SetUp() override
    {
        CarrierProcesses::SetUp();
        RegisterELPDocumentModelTypes();
        questions = new TQuestions;
        questionsRef = IPtr<IHbBooleanResultViewFactory>(questions);
        params = new TParams;
        paramsRef = IPtr<IELPDocumentGroupingParams>(params);
    }
    void Group(TBook& ABook)
    {
        // Takes the same kind of sender as an upload does, since notes the carrier does not know
        // yet are sent before they are grouped. The flag false leaves the workbook's file alone.
        IPtr<TELPDocumentGroupCreateProcess> p(new TELPDocumentGroupCreateProcess(
            connections, false, IPtr<IELPShipmentSender>(new TELPShipmentSender(optionsRef)), questionsRef, optionsRef));
        p->ProgressAdd(progressRef);
        p->Execute(ABook.VMRef, paramsRef);
    }
    TQuestions* questions;
    IPtr<IHbBooleanResultViewFactory> questionsRef;
    TParams* params;
    IPtr<IELPDocumentGroupingParams> paramsRef;
};

} // namespace

TEST_F(CarrierGroups, ThreeNewNotesAreAskedAboutSentAndGrouped)
{
    TBook book(3);
    Group(book);
    EXPECT_EQ(params->Administration, QStringLiteral("51")) << "the first note's dispatch station";
    EXPECT_EQ(params->Station, QStringLiteral("123456"));
    // Two questions in this order: first the grouping is switched on, then the sending is agreed
    // to. The Polish noun follows the number, "3 dokumenty" here and "1 dokument" in the next
    // test.
    EXPECT_EQ(questions->Asked,
              (QStringList{QStringLiteral("Znaleziono 3 dokumenty bez ustawionego grupowania.\r\nWłączyć grupowanie dla dokumentów"),
                           QStringLiteral("Znaleziono 3 przesyłki, które wymagają dodania lub aktualizacji w systemie ELP przed "
                                          "wykonaniem grupowania.\r\nWykonać aktualizację danych przesyłek w systemie ELP?")}));
    EXPECT_EQ(Requests("shipment/upload").size(), 3);
    const QList<QJsonObject> saved = Requests("group/save");
    ASSERT_EQ(saved.size(), 1);
    // One request names all the shipments, joined by semicolons in the order of the notes. The ids
    // come from the uploads just made, so the sending has to be finished first.
    EXPECT_TRUE(TFakeCarrier::Body(saved[0]).contains("1001;1002;1003")) << TFakeCarrier::Body(saved[0]).constData();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(book.Info(i)->Group()) << i;
        EXPECT_EQ(book.Info(i)->GroupId(), QStringLiteral("G1")) << i;
    }
    EXPECT_EQ(book.Edit->Edited()->ShipmentInfo()->GroupId(), QStringLiteral("G1")) << "the edited note too";
}

TEST_F(CarrierGroups, OnlyTheNoteTheCarrierDoesNotKnowIsSent)
{
    TBook book(2);
    // The first note has its flag and an id already, so both questions count only the second one.
    book.Info(0)->SetGroup(true);
    book.Info(0)->SetShipmentId(QStringLiteral("7001"));
    book.VM->UpdateEditData();
    Group(book);
    EXPECT_EQ(questions->Asked[0], QStringLiteral("Znaleziono 1 dokument bez ustawionego grupowania.\r\nWłączyć grupowanie dla dokumentu"));
    EXPECT_TRUE(questions->Asked[1].startsWith(QStringLiteral("Znaleziono 1 przesyłkę, które")));
    EXPECT_EQ(Requests("shipment/upload").size(), 1);
    // The ids follow the order of the notes and not that of their values or of the sending: 7001
    // comes before 1001.
    EXPECT_TRUE(TFakeCarrier::Body(Requests("group/save")[0]).contains("7001;1001"));
}

TEST_F(CarrierGroups, RefusalsComeBeforeAnyRequest)
{
    {
        TBook book(2);
        // One note in a group is enough to refuse the whole command. This is checked before the
        // questions, so the user is not asked in vain.
        book.Info(1)->SetGroupId(QStringLiteral("G9"));
        book.VM->UpdateEditData();
        fake.Reset();
        EXPECT_EQ(MessageOf([&] { Group(book); }),
                  QStringLiteral("W wybranym dokumencie znaleziono przesyłki przypisane do grup.\r\n"
                                 "Usuń grupowanie, żeby ponownie przypisać przesyłki do grupy."));
        EXPECT_TRUE(questions->Asked.isEmpty()) << "before any question";
        EXPECT_TRUE(fake.Requests().isEmpty());
    }
    {
        TBook book(2);
        book.Info(0)->SetGroup(true);
        book.Info(0)->SetShipmentId(QStringLiteral("7001"));
        book.VM->UpdateEditData();
        // The first question is answered with no. The command then ends with an exception naming
        // how many notes lack the flag, and sets none of them.
        questions->Answers = {false};
        EXPECT_EQ(MessageOf([&] { Group(book); }),
                  QStringLiteral("Nie wszystkie przesyłki w dokumencie (1) mają włączone grupowanie.\r\nOperacja została przerwana."));
        EXPECT_FALSE(book.Info(1)->Group());
        EXPECT_TRUE(fake.Requests().isEmpty());
    }
    {
        TBook book(1);
        // A cancelled dialog ends the command quietly. There is no exception, unlike after a no to
        // the grouping question.
        params->Agree = false;
        // The block before this one left its question in the list.
        questions->Asked.clear();
        Group(book);
        EXPECT_TRUE(questions->Asked.isEmpty()) << "a cancelled dialog shows nothing more";
        EXPECT_FALSE(book.Info(0)->Group());
        EXPECT_TRUE(fake.Requests().isEmpty());
    }
}

TEST_F(CarrierGroups, EachGroupIsPrintedToItsOwnFileAndDeletedAfterTheQuestion)
{
    TBook book(3);
    Group(book);
    book.Info(2)->SetGroupId(QStringLiteral("A/B?1"));
    book.VM->UpdateEditData();
    // "A/B?1" is not the fake's: print the fake's group, then see the file name rule
    EXPECT_EQ(TELPDocumentGroupPrintProcess::GroupFileName(QStringLiteral("/tmp/x.pdf"), QStringLiteral("A/B?1")),
              QStringLiteral("/tmp/x.A_B_1.pdf"));
    // A path without an extension simply gets the group's id appended. Characters such as "/" and
    // "?" in an id become "_", as a slash would otherwise lead into another folder.
    EXPECT_EQ(TELPDocumentGroupPrintProcess::GroupFileName(QStringLiteral("/tmp/x"), QStringLiteral("G1")), QStringLiteral("/tmp/x.G1"));
    // All three notes are in G1 again. The print command then writes one file, as a group is
    // printed once and not once for each of its notes.
    book.Info(2)->SetGroupId(QStringLiteral("G1"));
    book.VM->UpdateEditData();
    QTemporaryDir dir;
    auto* shown = new TShown;
    IPtr<IHbFilePreviewView> shownRef(shown);
    IPtr<TELPDocumentGroupPrintProcess> print(new TELPDocumentGroupPrintProcess(connections, optionsRef, shownRef));
    print->Execute(book.VMRef, TELPGroupPrintPDFOptions{dir.path() + "/x.pdf", true});
    EXPECT_EQ(print->FileNames(), QStringList{dir.path() + "/x.G1.pdf"});
    EXPECT_EQ(shown->Files, print->FileNames());

    // an empty group print is no print
    fake.Answer("GET", "api/b2b/group/pdf", 200, QByteArray(), QStringLiteral("application/pdf"));
    IPtr<TELPDocumentGroupPrintProcess> empty(new TELPDocumentGroupPrintProcess(connections, optionsRef, shownRef));
    // Removes the file of the first print, so that the check below speaks for this run alone.
    QFile::remove(dir.path() + "/x.G1.pdf");
    // For a group an empty answer is an error, while the print of a single shipment passes over it
    // with a log entry.
    EXPECT_EQ(MessageOf([&] { empty->Execute(book.VMRef, TELPGroupPrintPDFOptions{dir.path() + "/x.pdf", true}); }),
              QStringLiteral("Odpowiedź systemu ELP nie jest plikiem PDF."));
    EXPECT_FALSE(QFile::exists(dir.path() + "/x.G1.pdf"));

    // two groups: one question naming 2 grupy, then both deleted; the flags stay
    TBook other(1);
    // Groups a note of a second workbook, so that the fake carrier knows a G2 that can be deleted.
    Group(other);
    ASSERT_EQ(other.Info(0)->GroupId(), QStringLiteral("G2"));
    // Moves the third note over, which gives this workbook two different groups, G1 and G2.
    book.Info(2)->SetGroupId(QStringLiteral("G2"));
    book.VM->UpdateEditData();
    fake.Config(QJsonObject{});
    questions->Asked.clear();
    IPtr<TELPDocumentGroupDeleteProcess> del(new TELPDocumentGroupDeleteProcess(connections, false, questionsRef, optionsRef));
    del->ProgressAdd(progressRef);
    del->Execute(book.VMRef);
    EXPECT_EQ(questions->Asked,
              QStringList{QStringLiteral("W wybranym dokumencie znaleziono 2 grupy.\r\nUsunąć grupowanie przesyłek ELP?")});
    // One request for each group, although three notes belong to them.
    EXPECT_EQ(Requests("group").size(), 2) << "both deleted at the carrier";
    for (int i = 0; i < 3; ++i) {
        // Only the id is emptied. The flag records the wish to group, so the notes can be grouped
        // again without the first question.
        EXPECT_TRUE(book.Info(i)->GroupId().isEmpty()) << i;
        EXPECT_TRUE(book.Info(i)->Group()) << "the flag stays " << i;
    }
    EXPECT_TRUE(progress->Log.contains(QStringLiteral("Grupa: G2 została usunięta.")));

    // answering no deletes nothing
    book.Info(0)->SetGroupId(QStringLiteral("G1"));
    book.VM->UpdateEditData();
    questions->Answers = {false};
    fake.Reset();
    del = IPtr<TELPDocumentGroupDeleteProcess>(new TELPDocumentGroupDeleteProcess(connections, false, questionsRef, optionsRef));
    del->Execute(book.VMRef);
    // A single group is named in the question by its id, while several are only counted.
    EXPECT_EQ(questions->Asked.last(), QStringLiteral("W wybranym dokumencie znaleziono grupę: G1.\r\nUsunąć grupowanie przesyłek ELP?"));
    // A no ends the command without an exception, before any connection is made, and the note
    // keeps its group.
    EXPECT_TRUE(fake.Requests().isEmpty());
    EXPECT_EQ(book.Info(0)->GroupId(), QStringLiteral("G1"));

    EXPECT_EQ(MessageOf([&] {
                  // With the last id gone no note belongs to a group, and the print command says
                  // so in an exception instead of finishing without a file.
                  book.Info(0)->SetGroupId(QString());
                  book.VM->UpdateEditData();
                  IPtr<TELPDocumentGroupPrintProcess>(new TELPDocumentGroupPrintProcess(connections, optionsRef, shownRef))
                      ->Execute(book.VMRef, TELPGroupPrintPDFOptions{dir.path() + "/x.pdf", true});
              }),
              QStringLiteral("W wybranym dokumencie nie znaleziono identyfikatorów grup do wykonania wydruku."));
}
