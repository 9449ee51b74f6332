/*
 * Carries out the carrier commands of the shipment editor: sending, deleting, status, prints,
 * shipment groups, file export and the connection test, and registers them in the container. A
 * command works inside Run, which reports failure to the progress sinks and lets the exception go
 * on. Upload, delete and status share ExecuteItems, which calls their Body with zero-based
 * shipment indexes. The carrier's answers are written into the workbook's shipments, and
 * UpdateEditData must follow so that the edited note does not keep old values. Connections come
 * logged in from ProduceAndConnect, and a crsError result is turned into an HbException.
 */
#include "enote/editor/uELPDocument.Processes.h"
#include "enote/editor/uELPCommonVM.Objects.h"
#include "enote/editor/uELPDictionaries.Model.h"
#include "enote/editor/uELPDocument.Model.h"
#include "enote/service/HbELPPKPCargo.Api.h"
#include "framework/HbExcept.h"
#include "framework/HbNumUtils.h"
#include "framework/MsgHttp.h"
#include "framework/ui/HbDialogs.h"
#include "framework/ui/binding/HbShellCommon.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/Streams.h"
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString Fmt(const QString& AFormat, std::initializer_list<Variant> AArgs)
{
    return Format(AFormat, AArgs, TFormatSettings());
}

// Carrier answers and shipment files never lie world-readable in the
// temporary folder.
constexpr int OwnerOnly = 0600;

} // namespace

// ---------------------------------------------------------------- connections

TELPSystemConnectionFactory::TELPSystemConnectionFactory(
    const IPtr<IELPSystemConnectionOptionsFactory>& AConnectionOptionsFactory,
    const IPtr<IELPB2BConnectionFactory>& AConnectionFactory, const IPtr<IELPCredentialsFactory>& ACredentialsFactory)
    : FConnectionOptionsFactory(AConnectionOptionsFactory), FConnectionFactory(AConnectionFactory),
      FCredentialsFactory(ACredentialsFactory)
{
}

// A connection factory given to the constructor wins. Without one, a new factory is made at each
// call from the options' ExtraCAFile, so a changed setting applies to the next connection; with a
// given factory that option is not read here.
IPtr<IELPB2BConnection> TELPSystemConnectionFactory::Produce(const IPtr<IELPSystemConnectionOptions>& AOptions)
{
    IPtr<IELPB2BConnectionFactory> factory = FConnectionFactory;
    if (!factory)
        factory = IPtr<IELPB2BConnectionFactory>(new TELPB2BConnectionFactory(AOptions->ExtraCAFile()));
    return factory->Produce(AOptions->ServerAddress(), AOptions->TimeOut(), AOptions->ProxyHost(), AOptions->ProxyPort(),
                            AOptions->ProxyUserName(), AOptions->ProxyPassword());
}

// Gives a connection that has not logged in; ProduceAndConnect is the one that reads the token.
IPtr<IELPB2BConnection> TELPSystemConnectionFactory::Produce()
{
    return Produce(FConnectionOptionsFactory->Produce());
}

// Takes the options once and uses the same object for the address, the login and the represented
// party, so the three cannot come from different settings. Results other than crsError, warnings
// included, count as a successful login.
IPtr<IELPB2BConnection> TELPSystemConnectionFactory::ProduceAndConnect()
{
    IPtr<IELPSystemConnectionOptions> options = FConnectionOptionsFactory->Produce();
    IPtr<IELPB2BConnection> connection = Produce(options);
    RawUTF8 password = options->UserPassword().toUtf8();
    TELPCallResultStatus status = crsError;
    try {
        status = connection->ReadToken(options->UserName().toUtf8(), password, options->UserDomain());
    } catch (...) {
        // The UTF-8 copy of the password is overwritten on both ways out, here when ReadToken
        // throws and below when it returns. A new exit between the login and these fills would
        // need the same.
        password.fill('\0');
        throw;
    }
    password.fill('\0');
    if (status == crsError) {
        // the password held for the session was refused: the next command asks again
        if (FCredentialsFactory)
            if (IPtr<IELPCredentials> credentials = FCredentialsFactory->Produce())
                credentials->UserPasswordClear();
        throw HbException(SELPConnectionLoginError, {Variant(connection->LastCallResult().ErrorMessage())});
    }
    // Set only after the login succeeded, as the default party for the connection; single calls
    // can still pass their own behalfOf text.
    connection->SetBehalfOf(options->BehalfOfCountryCode(), options->BehalfOfRegon(),
                            options->BehalfOfOrganizationalUnit());
    return connection;
}

// ---------------------------------------------------------------- bases

TProgresBaseProcess::TProgresBaseProcess() : FProgress(new THbProgressGroup) {}

// Null is ignored, so callers may pass an optional progress unchecked. A sink that also supports
// IHbProgressCancel is kept a second time in FCancels, the list CheckCancelled asks.
void TProgresBaseProcess::ProgressAdd(const IPtr<IHbProgress>& AProgress)
{
    if (!AProgress)
        return;
    FProgress->Add(AProgress);
    IPtr<IHbProgressCancel> cancel;
    if (Supports<IHbProgressCancel>(AProgress, &cancel))
        FCancels << cancel;
}

// Commands call this between shipments, groups or files, so a cancel takes effect before the next
// item starts and the finished items stay done. One cancelled sink among several is enough.
void TProgresBaseProcess::CheckCancelled()
{
    for (const IPtr<IHbProgressCancel>& c : FCancels)
        if (c->Cancelled())
            throw HbException(SELPOperationCancelled);
}

// Runs the body and marks the progress as failed on an exception. EWinHTTPCancelled, a cancel
// noticed during a transfer, becomes the same SELPOperationCancelled exception that CheckCancelled
// throws, so callers see one kind of cancel. Its handler must stay ahead of the general one, which
// would rethrow it unchanged.
void TProgresBaseProcess::Run(const std::function<void()>& ABody)
{
    try {
        ABody();
    } catch (const EWinHTTPCancelled&) {
        FProgress->Error();
        throw HbException(SELPOperationCancelled);
    } catch (...) {
        FProgress->Error();
        throw;
    }
}

// Makes two progress steps, one before and one after the login. Commands that use it count 2 for
// the connection in their total.
IPtr<IELPB2BConnection> TELPConnectionBaseProcess::PrepareConnection()
{
    Info(SELPConnectingInfo);
    Step();
    IPtr<IELPB2BConnection> connection = FConnectionFactory->ProduceAndConnect();
    Info(SELPTokenInfo);
    Step();
    return connection;
}

// Like PrepareConnection but with a single step, after the login, so the callers count 1 for it.
IPtr<IELPB2BConnection> TELPConnectionBaseProcess::Connect()
{
    Info(SELPConnectingInfo);
    IPtr<IELPB2BConnection> connection = FConnectionFactory->ProduceAndConnect();
    Info(SELPTokenInfo);
    Step();
    return connection;
}

// Returns an empty text when there is no shipment or the options do not take the represented party
// from the shipment. Callers can therefore pass a null pointer and hand the result straight to the
// carrier call.
RawUTF8 TELPConnectionBehalfOfBaseProcess::ShipmentBehalfOf(IELPShipmentData* AData)
{
    if (!AData || !FConnectionOptions || !FConnectionOptions->BehalfOfFromShipment())
        return RawUTF8();
    QString country, regon;
    int32_t unit = 0;
    AData->BehalfOfParams(country, regon, unit);
    return BehalfOfText(country, regon, unit).toUtf8();
}

// The index list is fixed before the work starts: a workbook of 3 shipments gives 0, 1, 2.
void TELPDocumentBaseProcess::ExecuteAll(const IPtr<IDocumentELPWorkbookVM>& AWorkbook)
{
    QList<int> all;
    for (int i = 0; i < AWorkbook->Count(); ++i)
        all << i;
    ExecuteItems(AWorkbook, all);
}

void TELPDocumentBaseProcess::ExecuteCurrent(const IPtr<IDocumentELPWorkbookVM>& AWorkbook)
{
    ExecuteItems(AWorkbook, {AWorkbook->ActiveIndex()});
}

void TELPDocumentBaseProcess::ExecuteItems(const IPtr<IDocumentELPWorkbookVM>& AWorkbook, const QList<int>& AIndexes)
{
    // The notes done before a failure keep the carrier's answer in the
    // workbook: the edited note is refreshed from them whatever happens, or
    // the next post of the edit view would write the old values back.
    struct TRefresh {
        IDocumentELPWorkbookVM* W;
        ~TRefresh() { W->UpdateEditData(); }
    } refresh{AWorkbook.get()};
    // An exception from Body skips the saving below, while the guard above still refreshes the
    // edited note.
    Run([&] { Body(AWorkbook.get(), AIndexes); });
    if (FSaveAfterSend) {
        // The guard runs only when the method returns, which is after Save, so the edited note has
        // to be refreshed here first.
        AWorkbook->UpdateEditData();
        AWorkbook->Save();
    }
}

// ---------------------------------------------------------------- sending

void TELPShipmentSender::SendShipment(const IPtr<IELPB2BShipment>& AShipment,
                                      const IPtr<IDocumentELPWorkbookVM>& AWorkbook, int AIndex)
{
    IPtr<IELPShipmentData> data = AWorkbook->DocumentData(AIndex);
    Guard::CheckNotNull(bool(data), QStringLiteral("IELPShipmentData"));
    // Remembered before the upload because it tells a first registration from a replacement: an
    // empty id means the carrier does not know this shipment yet.
    const QString oldId = data->GetShipmentId();
    TMemoryStream stream;
    AWorkbook->ExportToELP(stream, AIndex, srmB2B, true);
    RawUTF8 behalfOf;
    // The same rule as ShipmentBehalfOf, repeated because the sender is not one of the connection
    // processes and holds its own options.
    if (FConnectionOptions && FConnectionOptions->BehalfOfFromShipment()) {
        QString country, regon;
        int32_t unit = 0;
        data->BehalfOfParams(country, regon, unit);
        behalfOf = BehalfOfText(country, regon, unit).toUtf8();
    }
    // The export leaves the position behind the written data; the upload has to read from the
    // start.
    stream.SetPosition(0);
    // Goes in with the old id and is read back after Upload as the carrier's id for the shipment.
    RawUTF8 id = oldId.toUtf8();
    if (AShipment->Upload(id, stream, data->AttachmentFileNames(), behalfOf) == crsError)
        throw HbException(QStringLiteral("Podczas wysyłania dokumentu wystąpił błąd: %s"),
                          {Variant(AShipment->LastCallResult().ErrorMessage())});
    // a registration the carrier gave no id for cannot be read, replaced or
    // deleted later: the note stays unsent
    if (id.trimmed().isEmpty())
        throw HbException(QStringLiteral("Podczas wysyłania dokumentu wystąpił błąd: %s"),
                          {Variant(QStringLiteral("System ELP nie zwrócił identyfikatora przesyłki."))});
    // Only a first registration sets the status. With an empty old id and the answer "123" the
    // shipment becomes registered under 123; with the old id "123" it is a replacement and the
    // status it had stays. Both are written only after the checks above, so a failed upload
    // changes neither.
    if (oldId.isEmpty())
        data->SetShipmentStatus(SELPShipmentStatusRegistered);
    data->SetShipmentId(QString::fromUtf8(id));
}

// Validates all chosen shipments before connecting, so a validation that throws costs no login and
// leaves nothing half sent. The shipments then go one by one; if one fails, the earlier ones keep
// the ids they received.
void TELPDocumentUploadProcess::Body(IDocumentELPWorkbookVM* AWorkbook, const QList<int>& AIndexes)
{
    AWorkbook->UpdateData();
    // One step for the validation, one for Connect and two for each shipment: 3 shipments give 8.
    Progress()->SetTotal(uint32_t(2 * AIndexes.size() + 2));
    Progress()->SetPosition(0);
    Progress()->Start();
    Info(QStringLiteral("Walidacja dokumentów ELP..."));
    Step();
    AWorkbook->Validate(AIndexes);
    IPtr<IELPB2BConnection> connection = Connect();
    IPtr<IELPB2BShipment> shipment = connection->Shipment();
    // SendShipment wants a counted pointer, so the raw one is wrapped once for the whole loop.
    const IPtr<IDocumentELPWorkbookVM> workbook(AWorkbook);
    for (int index : AIndexes) {
        CheckCancelled();
        Info(Fmt(QStringLiteral("Wysyłanie przesyłki nr: %d"), {Variant(index + 1)}));
        Step();
        FSender->SendShipment(shipment, workbook, index);
        Info(Fmt(QStringLiteral("Wysłano przesyłkę nr: %d"), {Variant(index + 1)}));
        Step();
    }
    AWorkbook->UpdateEditData();
    Progress()->Stop();
}

// ---------------------------------------------------------------- deleting

void TELPDocumentDeleteProcess::Body(IDocumentELPWorkbookVM* AWorkbook, const QList<int>& AIndexes)
{
    AWorkbook->UpdateData();
    Progress()->SetTotal(uint32_t(2 * AIndexes.size() + 2));
    Progress()->SetPosition(0);
    Progress()->Start();
    Info(QStringLiteral("Sprawdzanie poprawności operacji..."));
    Step();
    // The whole selection is checked before the connection is made: one grouped shipment stops the
    // command with nothing deleted. The numbers in the message count from 1, so index 0 is shown
    // as 1.
    QStringList grouped;
    for (int index : AIndexes)
        if (IPtr<IELPShipmentData> d = AWorkbook->DocumentData(index); d && !d->GetGroupId().isEmpty())
            grouped << QString::number(index + 1);
    if (!grouped.isEmpty())
        throw HbException(QStringLiteral("W wybranym dokumencie dla przesyłek o numerach: %s znaleziono grupowanie "
                                         "przesyłek.\r\nAby usunąć przesyłkę usuń najpierw grupowanie przesyłek."),
                          {Variant(PrefixNumbersRanges(grouped, QStringLiteral(",")))});
    IPtr<IELPB2BConnection> connection = Connect();
    IPtr<IELPB2BShipment> shipment = connection->Shipment();
    for (int index : AIndexes) {
        CheckCancelled();
        Info(Fmt(QStringLiteral("Usuwanie przesyłki nr: %d"), {Variant(index + 1)}));
        Step();
        IPtr<IELPShipmentData> d = AWorkbook->DocumentData(index);
        // A missing shipment also gives an empty id and is skipped just below, which is why d can
        // be used without a check from there on.
        const QString id = d ? d->GetShipmentId() : QString();
        if (id.isEmpty()) {
            Info(QStringLiteral("Przesyłka pominięta - brak identyfikatora"));
            continue;
        }
        if (shipment->Delete(id.toUtf8(), ShipmentBehalfOf(d.get())) == crsError)
            throw HbException(QStringLiteral("Podczas usuwania dokumentu: %s wystąpił błąd: %s"),
                              {Variant(d->ShipmentIdFmt()), Variant(shipment->LastCallResult().ErrorMessage())});
        Info(Fmt(QStringLiteral("Usunięto przesyłkę id: %s"), {Variant(id)}));
        // Cleared right after the carrier's deletion, so a failure at a later shipment leaves this
        // one correct. With the id empty, the next upload registers it as new and sets its status
        // again.
        d->SetShipmentId(QString());
        d->SetShipmentStatus(QString());
        Step();
    }
    AWorkbook->UpdateEditData();
    Progress()->Stop();
}

// ---------------------------------------------------------------- status

void TELPDocumentStatusProcess::Body(IDocumentELPWorkbookVM* AWorkbook, const QList<int>& AIndexes)
{
    AWorkbook->UpdateData();
    // One step for Connect and two for each shipment, including those without data: 3 shipments
    // give 7.
    Progress()->SetTotal(uint32_t(2 * AIndexes.size() + 1));
    Progress()->SetPosition(0);
    Progress()->Start();
    IPtr<IELPB2BConnection> connection = Connect();
    IPtr<IELPB2BShipment> shipment = connection->Shipment();
    // Copies the carrier's answer into the shipment for both kinds of query. A send date that
    // cannot be parsed becomes 0, which the query by keys below treats as no date.
    auto apply = [&](IELPShipmentData* d, const TELPShipmentStatus& s) {
        d->SetSendDate(ELPStrToDateDef(s.keySendDate, TDateTime(0)));
        d->SetSendNumber(s.keySendNumber);
        d->SetShipmentStatus(s.ohptStatus);
        Info(QStringLiteral("Odczytano status przesyłki."));
    };
    for (int index : AIndexes) {
        CheckCancelled();
        Info(Fmt(QStringLiteral("Pobieranie statusu przesyłki nr: %d"), {Variant(index + 1)}));
        Step();
        IPtr<IELPShipmentData> d = AWorkbook->DocumentData(index);
        TELPShipmentStatus status;
        // The id is the first choice. Without it the shipment is looked up by its dispatch
        // station, send number and send date, which needs both a date above 0 and a number. With
        // neither, the shipment is passed over with a message and no carrier call.
        if (d && !d->GetShipmentId().isEmpty()) {
            if (shipment->Status(d->GetShipmentId().toUtf8(), status, ShipmentBehalfOf(d.get())) == crsError)
                throw HbException(QStringLiteral("Podczas odczytu statusu dokumentu id: %s wystąpił błąd: %s"),
                                  {Variant(d->ShipmentIdFmt()), Variant(shipment->LastCallResult().ErrorMessage())});
            Info(Fmt(QStringLiteral("Odczytano status przysyłki id: %s"), {Variant(d->ShipmentIdFmt())}));
            apply(d.get(), status);
        } else if (d && d->GetSendDate() > 0 && !d->GetSendNumber().isEmpty()) {
            TELPShipmentKeys keys{d->DispatchStationAdministration().toUtf8(), d->DispatchStationCode().toUtf8(),
                                  d->GetSendNumber().toUtf8(), d->GetSendDate()};
            if (shipment->Status(keys, status, ShipmentBehalfOf(d.get())) == crsError)
                throw HbException(QStringLiteral("Podczas odczytu statusu dokumentu: %s wystąpił błąd: %s"),
                                  {Variant(d->ShipmentNumber()), Variant(shipment->LastCallResult().ErrorMessage())});
            apply(d.get(), status);
        } else {
            Info(QStringLiteral("Brak danych przesyłki -> pomijam odczyt statusu."));
        }
        Step();
    }
    AWorkbook->UpdateEditData();
    Progress()->Stop();
}

// ---------------------------------------------------------------- print

QString ELPAttachmentFileName(const QString& APrintFileName, const QString& AAttachment)
{
    // only the last part of whatever path the carrier gives, without control characters
    QString name = AAttachment.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    name.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control; });
    name = name.trimmed();
    // Nothing usable is left, for example from a name ending in a slash or made of dots only, so a
    // fixed name stands in.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("zalacznik");
    // A dot counts as the start of an extension only behind the last separator. "out/print.pdf"
    // with "scan.jpg" gives "out/print.scan.jpg"; "out.d/print" has its dot in the folder, so a
    // dot is added and the result is "out.d/print.scan.jpg".
    const qsizetype dot = APrintFileName.lastIndexOf(u'.');
    const qsizetype slash = std::max(APrintFileName.lastIndexOf(u'/'), APrintFileName.lastIndexOf(u'\\'));
    const QString stem = dot > slash ? APrintFileName.left(dot + 1) : APrintFileName + u'.';
    return stem + name;
}

// Extensions of attachments that may be opened after saving, in lower case and without the dot;
// the caller lower-cases the suffix before it looks here.
const QStringList& ELPAttachmentOpenedKinds()
{
    static const QStringList kinds{"pdf", "jpg", "jpeg", "png", "tif", "tiff", "txt", "doc", "docx", "xls", "xlsx"};
    return kinds;
}

void TELPDocumentPrintPDFProcess::ExecuteCurrent(const IPtr<IDocumentELPWorkbookVM>& AWorkbook,
                                                 const TELPDocumentPrintPDFOptions& AOptions)
{
    // FWritten lists the files of this run only. A name is added after its file was saved, so
    // after a failure the list still names what is on disk.
    FWritten.clear();
    Run([&] {
        AWorkbook->UpdateData();
        // With attachments and preview both on this is 2 + 2 + 5 = 9. The number of attachments is
        // not known yet, so the total is raised once the list has arrived.
        uint32_t total = 2 * uint32_t(AOptions.ShowAttachments) + 2 * uint32_t(AOptions.ShowPreview) + 5;
        Progress()->SetTotal(total);
        Progress()->SetPosition(0);
        Progress()->Start();
        IPtr<IELPB2BConnection> connection = PrepareConnection();
        IPtr<IELPB2BShipment> shipment = connection->Shipment();
        IPtr<IELPShipmentData> d;
        AWorkbook->DocumentActiveData(d);
        // No active shipment is treated like one without an id: nothing is fetched and the command
        // ends with a message.
        const QString id = d ? d->GetShipmentId() : QString();
        const RawUTF8 behalfOf = ShipmentBehalfOf(d.get());
        QList<TELPShipmentAttachmentItem> attachments;
        // Only the list is read here, ahead of the print; the contents follow after it. The list
        // is filled only for a shipment with an id, so the later loop can rely on having one.
        if (AOptions.ShowAttachments && !id.isEmpty()) {
            Step();
            Info(QStringLiteral("Odczytywanie danych załączników..."));
            if (shipment->Attachments(id.toUtf8(), attachments, behalfOf) == crsError)
                throw HbException(QStringLiteral("Podczas pobierania listy załączników wystąpił błąd: %s"),
                                  {Variant(shipment->LastCallResult().ErrorMessage())});
            Step();
            if (!attachments.isEmpty()) {
                Info(Fmt(QStringLiteral("Znaleziono załączników: %d"), {Variant(int(attachments.size()))}));
                // Two more for each attachment: 3 of them raise a total of 9 to 15.
                total += 2 * uint32_t(attachments.size());
                Progress()->SetTotal(total);
            }
        }
        CheckCancelled();
        Info(QStringLiteral("Pobieranie podglądu wydruku przesyłki"));
        Step();
        if (!id.isEmpty()) {
            RawUTF8 data;
            if (shipment->PDF(id.toUtf8(), data, AOptions.PrintType, behalfOf) == crsError)
                throw HbException(QStringLiteral("Podczas pobierania wydruku dokumentu: %s wystąpił błąd: %s"),
                                  {Variant(id), Variant(shipment->LastCallResult().ErrorMessage())});
            Info(Fmt(QStringLiteral("Pobrano wydruk przesyłki id: %s (%d)"), {Variant(id), Variant(int(data.size()))}));
            // An empty print is passed over without an error, and the attachments are still
            // fetched. Data that is not empty must begin with the PDF signature before it may
            // reach the disk.
            if (!data.isEmpty()) {
                // an error page of a proxy or the carrier is no print
                if (!data.startsWith("%PDF-"))
                    throw HbException(SELPAnswerNotPdf);
                Info(QStringLiteral("Zapis wydruku do pliku."));
                Step();
                SaveFileAtomic(AOptions.FileName, data, OwnerOnly, true);
                FWritten << AOptions.FileName;
                Info(QStringLiteral("Wyświetlenie podglądu wydruku."));
                Step();
                // The file is written whether or not a preview is wanted; ShowPreview only decides
                // about opening it.
                if (FPreview && AOptions.ShowPreview)
                    FPreview->Show(AOptions.FileName);
            }
        } else {
            Info(QStringLiteral("Przesyłka pominięta - brak identyfikatora"));
        }
        Step();
        if (AOptions.ShowAttachments && !attachments.isEmpty()) {
            for (const TELPShipmentAttachmentItem& a : attachments) {
                CheckCancelled();
                Info(Fmt(QStringLiteral("Pobieranie danych załącznika: %s"), {Variant(a.attachment)}));
                Step();
                const QString fileName = ELPAttachmentFileName(AOptions.FileName, a.attachment);
                RawUTF8 data;
                if (shipment->Attachment(id.toUtf8(), a.orderNumber, data, behalfOf) == crsError)
                    throw HbException(QStringLiteral("Podczas odczytu danych załącznika wystąpił błąd:\r\n%s"),
                                      {Variant(shipment->LastCallResult().ErrorMessage())});
                Step();
                // An attachment without content makes no file, and the loop goes on with the next
                // one.
                if (data.isEmpty()) {
                    Info(QStringLiteral("Brak danych załącznika => pomijam podgląd"));
                    continue;
                }
                Info(QStringLiteral("Zapisywanie podglądu załącznika..."));
                SaveFileAtomic(fileName, data, OwnerOnly, true);
                FWritten << fileName;
                Step();
                // a program, script or unknown file the carrier names is never started
                if (!ELPAttachmentOpenedKinds().contains(QFileInfo(fileName).suffix().toLower())) {
                    Info(Fmt(QStringLiteral("Zapisano załącznik: %s (pliki tego rodzaju nie są otwierane)."),
                             {Variant(fileName)}));
                    continue;
                }
                Info(QStringLiteral("Wyświetlenie podglądu załącznika..."));
                if (FPreview && AOptions.ShowPreview)
                    FPreview->Show(fileName);
                Step();
            }
            Info(QStringLiteral("Zakończono generowanie podglądu załączników."));
        }
        Progress()->Stop();
    });
}

// ---------------------------------------------------------------- shipment groups

QStringList TELPDocumentGroupBaseProcess::GroupIds(IDocumentELPWorkbookVM* AWorkbook)
{
    // Collects each group id once, in the order of first appearance: shipments with A, none, B, A
    // give A, B. Print and delete thus handle a group once however many shipments it has.
    QStringList ids;
    for (int i = 0; i < AWorkbook->Count(); ++i)
        if (IPtr<IELPShipmentData> d = AWorkbook->DocumentData(i))
            if (const QString id = d->GetGroupId(); !id.isEmpty() && !ids.contains(id))
                ids << id;
    return ids;
}

// Group calls take one represented party for the whole group, and the first shipment of the
// workbook supplies it.
RawUTF8 TELPDocumentGroupBaseProcess::FirstBehalfOf(IDocumentELPWorkbookVM* AWorkbook)
{
    return AWorkbook->Count() > 0 ? ShipmentBehalfOf(AWorkbook->DocumentData(0).get()) : RawUTF8();
}

TELPDocumentGroupCreateProcess::TELPDocumentGroupCreateProcess(
    const IPtr<IELPSystemConnectionFactory>& AConnectionFactory, bool ASaveAfterSend,
    const IPtr<IELPShipmentSender>& AShipmentSender, const IPtr<IHbBooleanResultViewFactory>& AConfirmationFactory,
    const IPtr<IQDELPConnectionOptions>& AConnectionOptions)
    : TELPConnectionBehalfOfBaseProcess(AConnectionFactory, AConnectionOptions),
      FConfirmationFactory(AConfirmationFactory), FShipmentSender(AShipmentSender), FSaveAfterSend(ASaveAfterSend)
{
}

// No factory or no view counts as a refusal, so the command does not go on without an answer. The
// text is passed as an argument of "%s" so that a percent sign in it is not read as a format.
bool TELPDocumentGroupCreateProcess::Confirm(const QString& AText)
{
    IPtr<IHbBooleanResultView> question =
        FConfirmationFactory ? FConfirmationFactory->ProduceFmt(QStringLiteral("%s"), {Variant(AText)}, mtConfirmation) : nullptr;
    return question && question->Execute();
}

void TELPDocumentGroupCreateProcess::Execute(const IPtr<IDocumentELPWorkbookVM>& AWorkbook,
                                             const IPtr<IELPDocumentGroupingParams>& AParams)
{
    AWorkbook->UpdateData();
    // Lives only for this call and starts with the current time and the dispatch station of the
    // first shipment as suggestions, which the parameter view can change through the pointer it
    // gets.
    TELPShipmentsGroupData params;
    params.SetDateTime(TDateTime(QDateTimeToDateTime(QDateTime::currentDateTime())));
    if (AWorkbook->Count() > 0)
        if (IPtr<IELPShipmentData> first = AWorkbook->DocumentData(0)) {
            params.SetAdministration(first->DispatchStationAdministration());
            params.SetStationCode(first->DispatchStationCode());
        }
    // Leaving the parameter view without accepting ends the command quietly: Run has not begun, so
    // no failure is reported and no shipment was changed.
    if (!AParams || !AParams->Execute(&params))
        return;
    Run([&] {
        Progress()->Start();
        Info(QStringLiteral("Walidacja danych przesyłek..."));
        uint32_t total = 7;
        Progress()->SetTotal(total);
        Step();
        // Sorts the shipments in one pass. A shipment must be sent if it has no id or its group
        // flag is off, since switching the flag on has to reach the carrier too. Example: index 0
        // has id and flag, 1 has an id but no flag, 2 has a flag but no id; flagOff is 1 and
        // toSend is 1, 2.
        QList<int> grouped, flagOff, toSend;
        for (int i = 0; i < AWorkbook->Count(); ++i) {
            IPtr<IELPShipmentData> d = AWorkbook->DocumentData(i);
            if (!d)
                continue;
            if (!d->GetGroupId().isEmpty())
                grouped << i;
            if (!d->GetGroup())
                flagOff << i;
            if (d->GetShipmentId().isEmpty() || !d->GetGroup())
                toSend << i;
        }
        // Grouping again is refused if even one shipment already belongs to a group; the old group
        // has to be deleted first.
        if (!grouped.isEmpty())
            throw HbException(QStringLiteral("W wybranym dokumencie znaleziono przesyłki przypisane do grup.\r\n"
                                             "Usuń grupowanie, żeby ponownie przypisać przesyłki do grupy."));
        if (const int n = int(flagOff.size()); n > 0) {
            // FormatInt receives the Polish word forms for one, a few and many: 1 dokument, 2
            // dokumenty, 5 dokumentów. The second argument needs another case and so only tells
            // one from more.
            const QString text = Fmt(QStringLiteral("Znaleziono %s bez ustawionego grupowania.\r\nWłączyć grupowanie dla %s"),
                                     {Variant(FormatInt(n, QStringLiteral("dokument"), QStringLiteral("dokumenty"),
                                                        QStringLiteral("dokumentów"))),
                                      Variant(n == 1 ? QStringLiteral("dokumentu") : QStringLiteral("dokumentów"))});
            if (!Confirm(text))
                throw HbException(QStringLiteral("Nie wszystkie przesyłki w dokumencie (%d) mają włączone grupowanie.\r\n"
                                                 "Operacja została przerwana."),
                                  {Variant(n)});
            // toSend was filled before the flags change here, so these shipments are already in it
            // and go to the carrier with the flag on. Setting the flag before the sorting would
            // lose them.
            for (int i : flagOff)
                AWorkbook->DocumentData(i)->SetGroup(true);
        }
        if (const int m = int(toSend.size()); m > 0) {
            const QString text = Fmt(QStringLiteral("Znaleziono %s, które wymagają dodania lub aktualizacji w systemie ELP "
                                                    "przed wykonaniem grupowania.\r\nWykonać aktualizację danych przesyłek "
                                                    "w systemie ELP?"),
                                     {Variant(FormatInt(m, QStringLiteral("przesyłkę"), QStringLiteral("przesyłki"),
                                                        QStringLiteral("przesyłek")))});
            if (!Confirm(text))
                throw HbException(QStringLiteral("Nie można wykonać grupowania przesyłek w dokumencie bez aktualizacji "
                                                 "danych przesyłek w systemie ELP.\r\nOperacja została przerwana."));
        }
        // what the questions switched on reaches the edited note too
        struct TRefresh {
            IDocumentELPWorkbookVM* W;
            ~TRefresh() { W->UpdateEditData(); }
        } refresh{AWorkbook.get()};
        // The 7 fixed steps are validation, preparation, two for the connection and three for the
        // grouping itself; sending takes two for each shipment. With 4 to send the total is 15.
        total += 2 * uint32_t(toSend.size());
        Progress()->SetTotal(total);
        Step();
        IPtr<IELPB2BConnection> connection = PrepareConnection();
        if (!toSend.isEmpty()) {
            IPtr<IELPB2BShipment> shipment = connection->Shipment();
            for (int i : toSend) {
                CheckCancelled();
                Step();
                Info(Fmt(QStringLiteral("Wysyłanie przesyłki nr: %d"), {Variant(i + 1)}));
                FShipmentSender->SendShipment(shipment, AWorkbook, i);
                Step();
                Info(Fmt(QStringLiteral("Wysłano przesyłkę nr: %d"), {Variant(i + 1)}));
                // Saved after every shipment, so an id the carrier has just given is not lost if a
                // later shipment or the grouping fails.
                if (FSaveAfterSend) {
                    AWorkbook->UpdateEditData();
                    AWorkbook->Save();
                }
            }
        }
        Info(QStringLiteral("Pobieranie identyfikatorów przesyłek..."));
        // Read only after the sending, because new shipments get their ids there. The group takes
        // every shipment of the workbook, not just those sent now.
        QStringList ids;
        for (int i = 0; i < AWorkbook->Count(); ++i)
            if (IPtr<IELPShipmentData> d = AWorkbook->DocumentData(i))
                ids << d->GetShipmentId();
        IPtr<IELPB2BShipmentGroups> groups = connection->ShipmentGroups();
        Info(QStringLiteral("Rejestrowanie grupowania przesyłek..."));
        Step();
        RawUTF8 groupId;
        // Does what FirstBehalfOf does, which belongs to the base class of the print and delete
        // commands and is not available here.
        const RawUTF8 behalfOf = AWorkbook->Count() > 0 ? ShipmentBehalfOf(AWorkbook->DocumentData(0).get()) : RawUTF8();
        if (groups->Save(params.GetDateTime(), params.Administration().toUtf8(), params.StationCode().toUtf8(), ids, groupId,
                         behalfOf) == crsError)
            throw HbException(QStringLiteral("Podczas grupowania przesyłek wystąpił błąd:\r\n%s"),
                              {Variant(groups->LastCallResult().ErrorMessage())});
        Step();
        Info(QStringLiteral("Przypisanie identyfikatorów grup..."));
        Step();
        // Reached only when the carrier accepted the group, and covers the same shipments whose
        // ids were passed to Save.
        for (int i = 0; i < AWorkbook->Count(); ++i)
            if (IPtr<IELPShipmentData> d = AWorkbook->DocumentData(i))
                d->SetGroupId(QString::fromUtf8(groupId));
        Progress()->Stop();
    });
    // The refresh guard sits inside the body and has already run, so the edited note is up to date
    // before this save.
    if (FSaveAfterSend)
        AWorkbook->Save();
}

// Puts the group id between the name and the extension so that each group gets its own file.
// "out/groups.pdf" with the id "A/12" gives "out/groups.A_12.pdf": the stem keeps its dot, the
// slash in the id becomes an underscore and the extension is added again. Without an extension,
// "out/groups" gives "out/groups.A_12".
QString TELPDocumentGroupPrintProcess::GroupFileName(const QString& AFileName, const QString& AGroupId)
{
    const qsizetype dot = AFileName.lastIndexOf(u'.');
    const qsizetype slash = std::max(AFileName.lastIndexOf(u'/'), AFileName.lastIndexOf(u'\\'));
    const bool hasDot = dot > slash;
    const QString stem = hasDot ? AFileName.left(dot + 1) : AFileName + u'.';
    const QString extension = hasDot ? AFileName.mid(dot) : QString();
    QString id = AGroupId;
    for (QChar c : {u'\\', u'/', u'?', u'*'})
        id.replace(c, u'_');
    // nor may the carrier's id climb out of the folder or hide control characters
    id.replace(QLatin1String(".."), QLatin1String("__"));
    id.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    return stem + id + extension;
}

void TELPDocumentGroupPrintProcess::Execute(const IPtr<IDocumentELPWorkbookVM>& AWorkbook, const TELPGroupPrintPDFOptions& AOptions)
{
    AWorkbook->UpdateData();
    // Checked before Run, so a workbook without groups raises the error without touching the
    // progress or the carrier.
    const QStringList ids = GroupIds(AWorkbook.get());
    if (ids.isEmpty())
        throw HbException(QStringLiteral("W wybranym dokumencie nie znaleziono identyfikatorów grup do wykonania wydruku."));
    Run([&] {
        // Two steps for the connection, then three for each group and a fourth if it is previewed:
        // 2 groups with preview give 4 * 2 + 2 = 10.
        Progress()->SetTotal((uint32_t(AOptions.ShowPreview) + 3) * uint32_t(ids.size()) + 2);
        Progress()->SetPosition(0);
        Progress()->Start();
        IPtr<IELPB2BConnection> connection = PrepareConnection();
        IPtr<IELPB2BShipmentGroups> groups = connection->ShipmentGroups();
        const RawUTF8 behalfOf = FirstBehalfOf(AWorkbook.get());
        QStringList written;
        for (const QString& id : ids) {
            CheckCancelled();
            Info(Fmt(QStringLiteral("Pobieranie wydruku grupy: %s..."), {Variant(id)}));
            Step();
            // Unlike the print of a single shipment, an empty answer is an error here, because it
            // fails the signature test as well.
            RawUTF8 data;
            if (groups->PDF(id.toUtf8(), data, behalfOf) == crsError)
                throw HbException(QStringLiteral("Podczas pobierania wydruku grupy %s wystąpił błąd:\r\n%s"),
                                  {Variant(id), Variant(groups->LastCallResult().ErrorMessage())});
            Info(Fmt(QStringLiteral("Pobrano wydruk grupy: %s (%d)"), {Variant(id), Variant(int(data.size()))}));
            Step();
            // an empty answer or an error page is no print
            if (!data.startsWith("%PDF-"))
                throw HbException(SELPAnswerNotPdf);
            Info(QStringLiteral("Zapisywanie podglądu wydruku..."));
            const QString fileName = GroupFileName(AOptions.FileName, id);
            SaveFileAtomic(fileName, data, OwnerOnly, true);
            written << fileName;
            // Published after each file, so if a later group fails the caller can still see which
            // files were written.
            FFileNames = written;
            Step();
            if (AOptions.ShowPreview) {
                Info(QStringLiteral("Generowanie podglądu wydruku..."));
                if (FPreview)
                    FPreview->Show(fileName);
                Step();
            }
        }
        FFileNames = written;
        Progress()->Stop();
    });
}

TELPDocumentGroupDeleteProcess::TELPDocumentGroupDeleteProcess(
    const IPtr<IELPSystemConnectionFactory>& AConnectionFactory, bool ASaveAfterSend,
    const IPtr<IHbBooleanResultViewFactory>& AConfirmationFactory, const IPtr<IQDELPConnectionOptions>& AConnectionOptions)
    : TELPDocumentGroupBaseProcess(AConnectionFactory, AConnectionOptions), FConfirmationFactory(AConfirmationFactory),
      FSaveAfterSend(ASaveAfterSend)
{
}

void TELPDocumentGroupDeleteProcess::Execute(const IPtr<IDocumentELPWorkbookVM>& AWorkbook)
{
    AWorkbook->UpdateData();
    // A separate list of ids, so clearing the group ids in the shipments during the loop does not
    // disturb the iteration.
    const QStringList ids = GroupIds(AWorkbook.get());
    if (ids.isEmpty())
        throw HbException(QStringLiteral("W wybranym dokumencie nie znaleziono identyfikatorów grup do usunięcia."));
    const QString question =
        ids.size() == 1
            ? Fmt(QStringLiteral("W wybranym dokumencie znaleziono grupę: %s.\r\nUsunąć grupowanie przesyłek ELP?"), {Variant(ids[0])})
            : Fmt(QStringLiteral("W wybranym dokumencie znaleziono %s.\r\nUsunąć grupowanie przesyłek ELP?"),
                  {Variant(FormatInt(int(ids.size()), QStringLiteral("grupę"), QStringLiteral("grupy"), QStringLiteral("grup")))});
    IPtr<IHbBooleanResultView> confirm =
        FConfirmationFactory ? FConfirmationFactory->ProduceFmt(QStringLiteral("%s"), {Variant(question)}, mtConfirmation) : nullptr;
    // As with creating a group, a missing confirmation view means no. This comes before the guard
    // and Run, so a refusal changes nothing.
    if (!confirm || !confirm->Execute())
        return;
    // Refreshes the edited note on success and on failure alike, since groups deleted before an
    // error have already been cleared in the shipments.
    struct TRefresh {
        IDocumentELPWorkbookVM* W;
        ~TRefresh() { W->UpdateEditData(); }
    } refresh{AWorkbook.get()};
    Run([&] {
        Progress()->SetTotal(2 * uint32_t(ids.size()) + 2);
        Progress()->SetPosition(0);
        Progress()->Start();
        IPtr<IELPB2BConnection> connection = PrepareConnection();
        IPtr<IELPB2BShipmentGroups> groups = connection->ShipmentGroups();
        const RawUTF8 behalfOf = FirstBehalfOf(AWorkbook.get());
        for (const QString& id : ids) {
            CheckCancelled();
            Info(Fmt(QStringLiteral("Usuwanie grupy: %s..."), {Variant(id)}));
            Step();
            if (groups->Delete(id.toUtf8(), behalfOf) == crsError)
                throw HbException(QStringLiteral("Podczas usuwania grupy: %s wystąpił błąd:\r\n%s"),
                                  {Variant(id), Variant(groups->LastCallResult().ErrorMessage())});
            // Clears the id from all shipments of this group as soon as the carrier has deleted
            // it. If the next group fails, the workbook still matches the carrier, and running the
            // command again finds only the groups that are left.
            for (int i = 0; i < AWorkbook->Count(); ++i)
                if (IPtr<IELPShipmentData> d = AWorkbook->DocumentData(i); d && d->GetGroupId() == id)
                    d->SetGroupId(QString());
            Info(Fmt(QStringLiteral("Grupa: %s została usunięta."), {Variant(id)}));
            Step();
        }
        Progress()->Stop();
    });
    // Not reached when Run throws. The refresh has to precede Save, because the guard acts only
    // when the method returns.
    if (FSaveAfterSend) {
        AWorkbook->UpdateEditData();
        AWorkbook->Save();
    }
}

// ---------------------------------------------------------------- export to a file

void TELPDocumentExporterProcess::Execute(const IPtr<IDocumentELPWorkbookVM>& AWorkbook, const QString& AFileName)
{
    // written whole in memory first: an error of the export leaves the file alone
    TMemoryStream stream;
    // Exports the active shipment alone and in the file form, srmFile, where sending uses srmB2B.
    AWorkbook->ExportToELP(stream, AWorkbook->ActiveIndex(), srmFile, true);
    SaveFileAtomic(AFileName, stream.Data());
    // The optional notice runs only after the file has been saved; an exception in either step
    // above skips it.
    if (FNotification)
        FNotification->Execute();
}

// ---------------------------------------------------------------- connection test

TELPSystemConnectionTestProcess::TELPSystemConnectionTestProcess(
    const IPtr<IELPSystemConnectionOptionsData>& AOptions, const IPtr<IELPSystemConnectionFactory>& AConnectionFactory,
    const IPtr<IHbMessageViewFactory>& AMessages)
    : TELPConnectionBaseProcess(AConnectionFactory), FOptions(AOptions), FMessages(AMessages)
{
}

// Tests the settings by a real login followed by a version query, so a wrong address, a refused
// password and a service that gives no version each end in an exception. It makes exactly the
// three steps it announces.
void TELPSystemConnectionTestProcess::Execute()
{
    // Declared before Run, so the progress is stopped after Run has marked an error as well as
    // after success.
    struct TStop {
        IHbProgress* P;
        ~TStop() { P->Stop(); }
    } stop{Progress()};
    // Emptied first, so that after a failed test the caller does not see the version of an earlier
    // one.
    FLastVersion.clear();
    Progress()->Start();
    Run([&] {
        Info(SELPConnectionTestInfo);
        Progress()->SetTotal(3);
        Step();
        IPtr<IELPB2BConnection> c = FConnectionFactory->ProduceAndConnect();
        Step();
        const QString version = QString::fromUtf8(c->Version());
        if (version.isEmpty())
            throw HbException(SELPConnectionNoVersion);
        FLastVersion = version;
        // The message is optional: without a view factory the test still succeeds and the result
        // can be taken from FLastVersion.
        if (FMessages)
            if (IPtr<IHbAsceticProcess> show = FMessages->ProduceFmt(SELPConnectionVersion, {Variant(version)}, mtInformation))
                show->Execute();
        Step();
    });
}

// The process and its connection factory share one options object, so what the caller fills in on
// the process is what the connection uses. A null AConnections makes the connection factory build
// one from the options' ExtraCAFile.
IPtr<TELPSystemConnectionTestProcess> ELPSystemConnectionTestCreate(const IPtr<IELPB2BConnectionFactory>& AConnections,
                                                                    const IPtr<IELPCredentialsFactory>& ACredentials,
                                                                    const IPtr<IHbMessageViewFactory>& AMessages)
{
    IPtr<IELPSystemConnectionOptionsData> options(new TELPSystemConnectionOptionsData);
    IPtr<IELPSystemConnectionFactory> connections(new TELPSystemConnectionFactory(
        IPtr<IELPSystemConnectionOptionsFactory>(new TELPSystemConnectionOptionsDataFactory(options)), AConnections,
        ACredentials));
    return IPtr<TELPSystemConnectionTestProcess>(new TELPSystemConnectionTestProcess(options, connections, AMessages));
}

// ---------------------------------------------------------------- registrations

void RegisterELPDocumentProcessTypes()
{
    // The model classes are registered together with the commands, so one call prepares both.
    RegisterELPDocumentModelTypes();
    RegisterELPDictionariesModelTypes();
    TContainer& c = GlobalContainer();
    // the program's carrier options and credentials, read when a command runs
    c.RegisterFactory<IELPSystemConnectionFactory>([] {
        return IPtr<IELPSystemConnectionFactory>(new TELPSystemConnectionFactory(
            GlobalContainer().Resolve<IELPSystemConnectionOptionsFactory>(), nullptr,
            GlobalContainer().TryResolve<IELPCredentialsFactory>()));
    });
    c.RegisterFactory<IELPShipmentSender>([] {
        return IPtr<IELPShipmentSender>(new TELPShipmentSender(GlobalContainer().Resolve<IQDELPConnectionOptions>()));
    });
    // Under "-Mode:Admin" the commands save the workbook after their work;
    // the flag is read when the command's process is made.
    auto saveAfter = [] {
        IPtr<IQDParams> params = GlobalContainer().TryResolve<IQDParams>();
        return params && params->GetModeAdmin();
    };
    c.RegisterFactory<IELPDocumentUploadProcess>([saveAfter] {
        return IPtr<IELPDocumentUploadProcess>(new TELPDocumentUploadProcess(
            GlobalContainer().Resolve<IELPSystemConnectionFactory>(), saveAfter(),
            GlobalContainer().Resolve<IELPShipmentSender>(), GlobalContainer().Resolve<IQDELPConnectionOptions>()));
    });
    c.RegisterFactory<IELPDocumentDeleteProcess>([saveAfter] {
        return IPtr<IELPDocumentDeleteProcess>(new TELPDocumentDeleteProcess(
            GlobalContainer().Resolve<IELPSystemConnectionFactory>(), saveAfter(),
            GlobalContainer().Resolve<IQDELPConnectionOptions>()));
    });
    // Kept as the concrete class first because a progress sink has to be added before the process
    // is handed out through its interface.
    c.RegisterFactory<IELPDocumentStatusProcess>([saveAfter] {
        IPtr<TELPDocumentStatusProcess> p(new TELPDocumentStatusProcess(
            GlobalContainer().Resolve<IELPSystemConnectionFactory>(), saveAfter(),
            GlobalContainer().Resolve<IQDELPConnectionOptions>()));
        if (IPtr<IHbProgress> progress = GlobalContainer().TryResolve<IHbProgress>())
            p->ProgressAdd(progress->SetTitle(QStringLiteral("Odczyt statusu przesyłki ELP")));
        return IPtr<IELPDocumentStatusProcess>(p.get());
    });
    c.RegisterFactory<IELPDocumentPrintPDFProcess>([] {
        return IPtr<IELPDocumentPrintPDFProcess>(new TELPDocumentPrintPDFProcess(
            GlobalContainer().Resolve<IELPSystemConnectionFactory>(), GlobalContainer().Resolve<IQDELPConnectionOptions>(),
            GlobalContainer().TryResolve<IHbFilePreviewView>()));
    });
    // A fallback: a preview view registered before this call is kept. Otherwise files are opened
    // through the shell.
    if (!c.HasService<IHbFilePreviewView>())
        c.RegisterFactory<IHbFilePreviewView>([] { return IPtr<IHbFilePreviewView>(new THbShellOpenFileView); });
    c.RegisterFactory<IELPDocumentExporter>(
        [] { return IPtr<IELPDocumentExporter>(new TELPDocumentExporterProcess()); });
    // the settings page's connection test, over the options it fills
    c.RegisterFactory<IELPSystemConnectionTestProces>([] {
        return IPtr<IELPSystemConnectionTestProces>(
            ELPSystemConnectionTestCreate(nullptr, GlobalContainer().TryResolve<IELPCredentialsFactory>(),
                                          GlobalContainer().TryResolve<IHbMessageViewFactory>())
                .get());
    });
    // The confirmation view is resolved as required here and for deleting a group, since without
    // an answer both commands refuse to work.
    c.RegisterFactory<IELPDocumentGroupCreateProcess>([saveAfter] {
        return IPtr<IELPDocumentGroupCreateProcess>(new TELPDocumentGroupCreateProcess(
            GlobalContainer().Resolve<IELPSystemConnectionFactory>(), saveAfter(),
            GlobalContainer().Resolve<IELPShipmentSender>(), GlobalContainer().Resolve<IHbBooleanResultViewFactory>(),
            GlobalContainer().Resolve<IQDELPConnectionOptions>()));
    });
    c.RegisterFactory<IELPDocumentGroupPrintProcess>([] {
        return IPtr<IELPDocumentGroupPrintProcess>(new TELPDocumentGroupPrintProcess(
            GlobalContainer().Resolve<IELPSystemConnectionFactory>(), GlobalContainer().Resolve<IQDELPConnectionOptions>(),
            GlobalContainer().TryResolve<IHbFilePreviewView>()));
    });
    c.RegisterFactory<IELPDocumentGroupDeleteProcess>([saveAfter] {
        return IPtr<IELPDocumentGroupDeleteProcess>(new TELPDocumentGroupDeleteProcess(
            GlobalContainer().Resolve<IELPSystemConnectionFactory>(), saveAfter(),
            GlobalContainer().Resolve<IHbBooleanResultViewFactory>(), GlobalContainer().Resolve<IQDELPConnectionOptions>()));
    });
    c.RegisterFactory<IDocumentELPWorkbookVMFactory>(
        [] { return IPtr<IDocumentELPWorkbookVMFactory>(new TELPWorkbookViewModelFactory); });
    // Takes the options at the moment the process is made; a later change of settings needs a
    // newly resolved process.
    c.RegisterFactory<IELPConsignorSetDefault>([] {
        return IPtr<IELPConsignorSetDefault>(new TELPConsignorDefaultSetProcess(
            GlobalContainer().Resolve<IELPSystemConnectionOptionsFactory>()->Produce()));
    });
}
