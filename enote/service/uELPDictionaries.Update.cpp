/*
 * Brings the local dictionaries up to date in one pass and reports how each fared. The driver
 * connects, asks for the codes changed since a date and runs the registered process for each code,
 * sending results to the status receiver and steps to the progress group. The command wraps one
 * such run: it installs a collecting receiver, runs the driver, then the refresh, and shows the
 * collected rows. The refresh has to follow the update, so that readers reload the new data and
 * not the old.
 */
#include "enote/service/uELPDictionaries.Update.h"

#include "enote/service/HbELPPKPCargo.Api.h"
#include "enote/service/HbELPPKPCargo.Db.Dictionaries.Update.h"
#include "enote/service/HbELPPKPCargo.Db.Dictionaries.h"
#include "framework/ui/HbDialogs.h"
#include "platform/di/Container.h"

namespace {

const QString SConnecting = QStringLiteral("Nawiązywanie połączenia z systemem ELP...");
const QString SReadingChanged = QStringLiteral("Odczytywanie listy słowników zmodyfikowanych...");
const QString SReadingChangedError = QStringLiteral("Podczas odczytu listy słowników zmodyfikowanych wystąpił błąd:\r\n%s");
const QString SNothingToUpdate = QStringLiteral("Nie znaleziono słowników do aktualizacji.");
const QString SUpdating = QStringLiteral("Aktualizacja danych słowników...");
const QString SUpdated = QStringLiteral("Zakończono aktualizację danych słowników.");
const QString SNoProcess = QStringLiteral("Nie znaleziono procesu odczytu danych słownika.");

QString JoinMessages(const TELPInfoRecs& recs)
{
    QStringList lines;
    for (const TELPInfoRec& r : recs)
        lines << QString::fromUtf8(r.message);
    return lines.join(QStringLiteral("\r\n"));
}

// Collects what the driver reports, for the command's message.
class TCollectedStatus : public TInterfacedObject, public virtual IELPDictionaryUpdateStatus {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Add(const RawUTF8&) override {}
    void Status(const RawUTF8& code, TELPCallResultStatus, const QString& message) override
    {
        QString name;
        // A code with no known name is shown as the code itself, so its row is not lost.
        if (!FIds.IdToName(code, name))
            name = QString::fromUtf8(code);
        Rows << QStringLiteral("%1: %2").arg(name, message);
    }
    QStringList Rows;

private:
    TELPDictionariesIDs FIds;
};

} // namespace

// ---------------------------------------------------------------- TELPDictionariesUpdateProcess

TELPDictionariesUpdateProcess::TELPDictionariesUpdateProcess(TELPConnectionProducer AConnection,
                                                             const IPtr<IELPDictionariesDataUpdate>& ADictionariesData,
                                                             const IPtr<IELPDictionaryUpdateProcesses>& AProcesses)
    : FConnection(std::move(AConnection)), FStatus(new TELPDictionaryUpdateStatusNullIntf),
      FDictionariesData(ADictionariesData), FProcesses(AProcesses), FProgress(new THbProgressGroup)
{
}

void TELPDictionariesUpdateProcess::SetStatus(const IPtr<IELPDictionaryUpdateStatus>& AStatus)
{
    // FStatus is never left null, which lets UpdateOne call it without a test.
    FStatus = AStatus ? AStatus : IPtr<IELPDictionaryUpdateStatus>(new TELPDictionaryUpdateStatusNullIntf);
}

void TELPDictionariesUpdateProcess::ProgressAdd(const IPtr<IHbProgress>& AProgress)
{
    FProgress->Add(AProgress);
}

void TELPDictionariesUpdateProcess::UpdateOne(const IPtr<IELPB2BDictionaries>& ADictionaries, const RawUTF8& ACode,
                                              TDateTime AFrom, TDateTime AUpdateDate)
{
    // Each dictionary takes two progress steps, one here and one at the end, also when no process
    // is found or the process fails.
    FStatus->Add(ACode);
    FProgress->NextStep();
    IPtr<IELPDictionaryUpdateProcess> process;
    if (!FProcesses->TryGetProcess(ACode, process)) {
        FStatus->Status(ACode, crsError, SNoProcess);
    } else {
        TELPCallResultStatus result = crsError;
        QString text;
        try {
            result = process->Execute(ADictionaries, AFrom, AUpdateDate);
            // Read straight after Execute on the same object, because the warnings and the error
            // text belong to its last call.
            const TELPCallResult last = ADictionaries->LastCallResult();
            if (result == crsOk)
                text = QStringLiteral("Ok.");
            else if (result == crsOkWithWarning)
                text = QStringLiteral("Ok. Uwaga: ") + JoinMessages(last.warnings);
            else
                text = QStringLiteral("Błąd: ") + last.ErrorMessage();
        } catch (const Exception& e) {
            // An Exception ends only this dictionary; anything of another type passes on to
            // Execute and ends the whole run.
            result = crsError;
            text = QStringLiteral("Błąd krytyczny: ") + e.Message();
        }
        FStatus->Status(ACode, result, text);
    }
    FProgress->NextStep();
}

void TELPDictionariesUpdateProcess::Execute(const TELPDictionariesUpdateOptions& AOptions)
{
    FProgress->SetPosition(0);
    FProgress->SetTotal(52);
    FProgress->SetInfo(SConnecting);
    // The connection is made before Start and outside the try block, so a failure here reaches the
    // caller without a call to Error.
    IPtr<IELPB2BConnection> connection = FConnection();
    FProgress->Start();
    try {
        IPtr<IELPB2BDictionaries> dictionaries = connection->Dictionaries();
        FProgress->SetInfo(SReadingChanged);
        FProgress->NextStep();
        // This one date serves both the question of what changed and the process of each
        // dictionary.
        const TDateTime from = AOptions.RefreshAll ? EncodeDate(2000, 1, 1) : FDictionariesData->LastUpdateDate();
        QStringList codes;
        // Only crsError stops the run; a list that came with a warning is used.
        if (dictionaries->DictionariesChanged(from, codes) == crsError)
            throw HbException(SReadingChangedError, {Variant(dictionaries->LastCallResult().ErrorMessage())});
        FProgress->NextStep();
        if (codes.isEmpty()) {
            FProgress->SetInfo(SNothingToUpdate);
        } else {
            // Taken once before the loop, without the time of day, so all dictionaries of a run
            // get the same date even when it passes midnight.
            const TDateTime updateDate = DateOf(FClock ? FClock() : Date());
            FProgress->SetInfo(SUpdating);
            for (const QString& code : codes)
                UpdateOne(dictionaries, code.toUtf8(), from, updateDate);
            FProgress->SetInfo(SUpdated);
        }
    } catch (...) {
        FProgress->Error();
        throw;
    }
    // The steps made depend on the number of codes: two for the list and two per code, so three
    // codes make 8. The jump to the total fills the display in any case.
    FProgress->SetPosition(FProgress->GetTotal());
    FProgress->Stop();
}

// ---------------------------------------------------------------- TELPDictionariesUpdateActionProcess

TELPDictionariesUpdateActionProcess::TELPDictionariesUpdateActionProcess(
    std::function<IPtr<IELPDictionariesUpdateProcess>()> AUpdate, const IPtr<IELPDictionariesDataRefreshProcess>& ARefresh)
    : FUpdate(std::move(AUpdate)), FRefresh(ARefresh)
{
}

void TELPDictionariesUpdateActionProcess::Execute()
{
    IPtr<IELPDictionariesUpdateProcess> update = FUpdate();
    IPtr<TCollectedStatus> status(new TCollectedStatus);
    // A second counted reference to the same object; status keeps the rows alive after the driver
    // lets go of its own.
    update->SetStatus(IPtr<IELPDictionaryUpdateStatus>(status.get()));
    try {
        update->Execute(TELPDictionariesUpdateOptions{});
    } catch (...) {
        // The receiver is taken off on failure too, so the driver does not go on reporting to this
        // run's collector.
        update->SetStatus(nullptr);
        throw;
    }
    update->SetStatus(nullptr);
    if (FRefresh)
        FRefresh->Execute();
    // Reached only when update and refresh both succeeded; after a failure LastReport still gives
    // the rows of the run before.
    FReport = status->Rows;
    if (IPtr<IHbMessageViewFactory> messages = GlobalContainer().TryResolve<IHbMessageViewFactory>()) {
        const QString text = FReport.isEmpty() ? SNothingToUpdate : FReport.join(QStringLiteral("\r\n"));
        // The text goes in as an argument of "%s", so a percent sign in a carrier's message is not
        // read as a format.
        if (IPtr<IHbAsceticProcess> show = messages->ProduceFmt(QStringLiteral("%s"), {Variant(text)}, mtInformation))
            show->Execute();
    }
}
