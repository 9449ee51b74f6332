/*
 * Upgrades the notepad database one schema version at a time, from V002 to V005, and drives the
 * wizard around that upgrade. The factory nests the work: for a local database a file copy comes
 * first, then a DBA connection, then the steps in order, each in its own transaction. A step
 * compares the stored version with its target, runs its statements or row conversion, and records
 * the new version last, so a repeated run skips what is already done. The steps depend on each
 * other: V002 adds a blob column, V003 fills it, V004 detaches the view and triggers from the old
 * column, and V005 swaps the columns and attaches them again.
 */
#include "editor/notepads/uRvDbConvert.h"

#include "framework/HbExcept.h"
#include "platform/db/DB.h"

#include <QFile>
#include <QFileInfo>
#include <memory>

namespace {

QString Crlf(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")); }

// Lines of a trigger: the header, "begin", the body, "end".
QString Trigger(const QStringList& head, const QStringList& body, bool disabled)
{
    QStringList lines = head;
    // A disabled trigger keeps its body inside a block comment opened here and closed after the
    // body, leaving POST_EVENT as its one live statement. The trigger therefore still compiles but
    // no longer refers to the columns its body names.
    lines << (disabled ? QStringLiteral("begin /*$$IBE$$") : QStringLiteral("begin"));
    lines << body;
    if (disabled)
        lines << QStringLiteral(" $$IBE$$*/ POST_EVENT '$$IBE$$';");
    lines << QStringLiteral("end");
    return Crlf(lines);
}

void Step(const IPtr<IHbProgress>& p)
{
    // Progress is optional, so a null pointer simply means nothing is counted.
    if (p)
        p->NextStep();
}

} // namespace

QString RvNotatnikiUpdateTrigger(bool disabled)
{
    // Redirects an update of the view to the table row with the old n_id, then logs it as 'U'.
    // Only name, data and active flag are written; n_doc_id is not among the columns set.
    return Trigger({QStringLiteral("CREATE OR ALTER trigger tg_vn_bu0_update for v_notatniki"),
                    QStringLiteral("active before update position 0"), QStringLiteral("AS")},
                   {QStringLiteral("  update t_notatniki set"), QStringLiteral("    n_nazwa = new.n_nazwa,"),
                    QStringLiteral("    n_dane = new.n_dane,"), QStringLiteral("    n_aktywny = new.n_aktywny"),
                    QStringLiteral("    where (n_id = old.n_id);"), QString(),
                    QStringLiteral("    -- Wpisanie informacji o zmianie do dziennika zdarzeń"),
                    QStringLiteral("  execute procedure p_data_changed('T_NOTATNIKI', old.n_id, 'U');")},
                   disabled);
}

QString RvNotatnikiInsertTrigger(bool disabled)
{
    // The generator supplies an id only when the caller gave none, and a null n_aktywny becomes 1.
    // Both are settled before the insert, because the table row and the 'I' log entry use the
    // resulting values.
    return Trigger({QStringLiteral("CREATE OR ALTER trigger tg_vn_bi0_insert for v_notatniki"),
                    QStringLiteral("active before insert position 0"), QStringLiteral("AS")},
                   {QStringLiteral("  new.n_id = coalesce(new.n_id, gen_id(g_notatniki, 1));"), QString(),
                    QStringLiteral("  if (new.n_aktywny is null) then"), QStringLiteral("    new.n_aktywny = 1;"),
                    QString(),
                    QStringLiteral("  insert into t_notatniki (n_id, n_nazwa, n_dane, n_aktywny, n_doc_id)"),
                    QStringLiteral("    values (new.n_id, new.n_nazwa, new.n_dane, new.n_aktywny, new.n_doc_id);"),
                    QStringLiteral("    -- Wpisanie informacji o zmianie do dziennika zdarzeń"),
                    QStringLiteral("  execute procedure p_data_changed('T_NOTATNIKI', new.n_id, 'I');")},
                   disabled);
}

// ---------------------------------------------------------------- steps

TRvDbConvertToVXProcess::TRvDbConvertToVXProcess(const IPtr<IDane>& dane, const IPtr<IHbProgress>& progress)
    : FProgress(progress), FDane(dane)
{
}

void TRvDbConvertToVXProcess::Execute()
{
    // A step whose target is already reached returns before touching progress or data, which lets
    // the factory queue all steps whatever the current version is.
    if (FDane->GetVersion() >= Target())
        return;
    if (FProgress) {
        FProgress->SetPosition(0);
        FProgress->SetTotal(Total());
        FProgress->Start();
    }
    try {
        Work();
    } catch (...) {
        // Progress is stopped on the failure path as well, and the exception goes on so that the
        // surrounding transaction call sees it.
        if (FProgress)
            FProgress->Stop();
        throw;
    }
    if (FProgress)
        FProgress->Stop();
    // Written only after Work has returned. A step that throws leaves the version number alone and
    // is attempted again on the next run.
    FDane->SetVersion(Target());
}

void TRvDbConvertToVXProcess::Work()
{
    for (const QString& sql : Statements()) {
        FDane->ExecuteSQL(sql);
        // One progress step per statement, so Total has to agree with the number of statements for
        // the display to end at its full length.
        Step(FProgress);
    }
}

IPtr<IHbAsceticProcess> TRvDbConvertToVXProcess::DecorateInTransaction()
{
    // The decorator holds a counted reference to this object, so the step must itself be
    // heap-allocated and already owned through an IPtr, as it is in the factory.
    return IPtr<IHbAsceticProcess>(new TRvDbConvertCommonProcessDecorator(FDane, IPtr<IHbAsceticProcess>(this), FProgress));
}

QStringList TRvDbConvertToV002Process::Statements() const
{
    return {QStringLiteral("grant select on t_wersja to r_railvantis"),
            QStringLiteral("ALTER TABLE T_NOTATNIKI ADD N_DANE_BLOB BLOB SUB_TYPE 0 SEGMENT SIZE 1024")};
}

uint32_t TRvDbConvertToV003Process::Total()
{
    // Counts the table, not the view, because Work reads the table too; rows the view filters out
    // by n_skasowany are converted and counted alike.
    std::unique_ptr<TDataSet> q(
        FDane->QueryData(QStringLiteral("select %1 from %2").arg(QStringLiteral("count(*) as n_count"), QStringLiteral("t_notatniki"))));
    return uint32_t(q->FieldByName(QStringLiteral("n_count"))->AsInteger());
}

void TRvDbConvertToV003Process::Work()
{
    std::unique_ptr<TDataSet> q(FDane->QueryData(QStringLiteral("select n_id, n_dane, n_dane_blob from t_notatniki")));
    TField* fId = q->FieldByName(QStringLiteral("n_id"));
    TField* fDane = q->FieldByName(QStringLiteral("n_dane"));
    QList<QPair<Variant, QByteArray>> pending;
    // Writes the collected rows and empties the batch, so at most 50 converted values wait in
    // memory. With 120 rows it runs after rows 50, 100 and 120; with 100 rows the closing call
    // finds nothing pending but still records 100 a second time.
    auto save = [&](int row) {
        for (const auto& p : pending)
            FDane->ExecuteSQLWithParams(QStringLiteral("update t_notatniki set n_dane_blob = :n_dane_blob where n_id = :n_id"),
                                        {Variant::FromAnsiString(p.second), p.first});
        pending.clear();
        SavedAfterRows << row;
    };
    int row = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        ++row;
        // the text blob's bytes as stored (UTF-8)
        const Variant v = fDane->Value();
        // A null value becomes empty bytes, and its row is still updated. A field that is not a
        // plain blob is read as text and encoded to UTF-8, so the new column gets the same
        // encoding either way.
        QByteArray bytes = v.IsClear() ? QByteArray()
                           : fDane->DataType() == ftBlob ? fDane->AsBytes()
                                                         : fDane->AsString().toUtf8();
        // each row's own last byte: an empty blob does not inherit the one before
        const char last = bytes.isEmpty() ? '\0' : bytes.back();
        // Restores a missing closing bracket: a value ending in "root" is stored ending in
        // "root>", while one already ending in '>' is left unchanged.
        if (last == 't')
            bytes.append('>');
        pending.append({fId->Value(), bytes});
        if (row % 50 == 0)
            save(row);
        Step(FProgress);
    }
    // Saves the remainder after the last full batch of 50; without it, rows 101 to 120 of 120
    // would be lost.
    save(row);
}

QStringList TRvDbConvertToV004Process::Statements() const
{
    // The triggers are emptied first because their bodies use n_dane through the view, and the
    // view is then redefined without that column. This frees N_DANE for the renames in V005.
    return {RvNotatnikiInsertTrigger(true), RvNotatnikiUpdateTrigger(true),
            QStringLiteral("ALTER VIEW V_NOTATNIKI(N_ID, N_NAZWA, N_AKTYWNY, N_DOC_ID) as select n_id, n_nazwa, "
                           "n_aktywny, n_doc_id from t_notatniki n where n.n_skasowany = 0")};
}

QStringList TRvDbConvertToV005Process::Statements() const
{
    // The order matters: the old column must give up the name N_DANE before the blob column can
    // take it, the view must expose N_DANE again before the trigger bodies that use it are
    // restored, and the old column is dropped last.
    return {QStringLiteral("ALTER TABLE T_NOTATNIKI ALTER N_DANE TO N_DANE_OLD"),
            QStringLiteral("ALTER TABLE T_NOTATNIKI ALTER N_DANE_BLOB TO N_DANE"),
            QStringLiteral("ALTER VIEW V_NOTATNIKI(N_ID, N_NAZWA, N_DANE, N_AKTYWNY, N_DOC_ID) as select n_id, n_nazwa, "
                           "n_dane, n_aktywny, n_doc_id from t_notatniki n where n.n_skasowany = 0"),
            RvNotatnikiUpdateTrigger(), RvNotatnikiInsertTrigger(),
            QStringLiteral("ALTER TABLE T_NOTATNIKI DROP N_DANE_OLD")};
}

// ---------------------------------------------------------------- decorators

TRvDbConvertCommonProcessDecorator::TRvDbConvertCommonProcessDecorator(const IPtr<IDane>& dane,
                                                                       const IPtr<IHbAsceticProcess>& decorated,
                                                                       const IPtr<IHbProgress>& progress)
    : FDane(dane), FDecoratedProcess(decorated), FProgress(progress)
{
}

void TRvDbConvertCommonProcessDecorator::Execute()
{
    try {
        FDane->ExecuteInTransaction([this] {
            // Taken before the step runs, so the step's version check and its later version write
            // both happen after the lock, within the same transaction.
            FDane->LockVersion();
            FDecoratedProcess->Execute();
        });
    } catch (...) {
        // The failed step's progress no longer describes anything kept, so the position returns to
        // zero before the exception is passed on.
        if (FProgress)
            FProgress->SetPosition(0);
        throw;
    }
}

TRvDbConvertDBAConnectDecorator::TRvDbConvertDBAConnectDecorator(const IPtr<IDane>& dane,
                                                                 const IPtr<IHbAsceticProcess>& decorated)
    : FDane(dane), FDecoratedProcess(decorated)
{
}

void TRvDbConvertDBAConnectDecorator::Execute()
{
    // The current connection is closed before connecting as DBA. Both outcomes end disconnected,
    // so callers must not expect their earlier connection to be open afterwards.
    FDane->Disconnect();
    FDane->ConnectAsDBA();
    try {
        FDecoratedProcess->Execute();
    } catch (...) {
        FDane->Disconnect();
        throw;
    }
    FDane->Disconnect();
}

QString RvDbCopyFileName(const QString& fileName)
{
    // Takes the first free number: if "base.fdb.1.kopia" exists, the result is "base.fdb.2.kopia".
    // The symlink test is separate because exists() reports false for a link whose target is gone,
    // yet the name is still occupied.
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("%1.%2.kopia").arg(fileName).arg(n);
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
            return name;
    }
}

TRvDbConvertLocalCopyProcessDecorator::TRvDbConvertLocalCopyProcessDecorator(const IPtr<IDane>& dane,
                                                                             const IPtr<IHbAsceticProcess>& decorated)
    : FDane(dane), FDecoratedProcess(decorated)
{
}

void TRvDbConvertLocalCopyProcessDecorator::Execute()
{
    // The file is copied only after this connection is closed, and the conversion starts only once
    // the copy has succeeded.
    FDane->Disconnect();
    try {
        const QString file = FDane->DatabaseFileName();
        if (!QFileInfo(file).isFile())
            throw Exception(QStringLiteral("Nie znaleziono pliku: %s"), {file});
        FCopyFileName = RvDbCopyFileName(file);
        // QFile::copy never overwrites an existing file
        QFile src(file);
        if (!src.copy(FCopyFileName))
            throw Exception(src.errorString());
    } catch (const Exception& e) {
        // Both the missing-file and the copy error arrive here and are rewrapped with the same
        // heading. The conversion itself runs outside this try, so its errors keep their own text.
        throw HbException(QStringLiteral("Podczas tworzenia kopii bazy danych wystąpił błąd: %s"), {e.Message()});
    }
    FDecoratedProcess->Execute();
}

// ---------------------------------------------------------------- factory

namespace {

class TProcessGroup : public TInterfacedObject, public virtual IHbAsceticProcess {
public:
    // These forwards give the interface's reference counting and the base object's a single
    // implementation, so one count governs the group's lifetime.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Execute() override
    {
        // Runs in list order; an exception from one item leaves the later ones unexecuted, which
        // keeps a step from running on a schema its predecessor did not finish.
        for (const auto& p : FItems)
            p->Execute();
    }
    QList<IPtr<IHbAsceticProcess>> FItems;
};

} // namespace

IPtr<IHbAsceticProcess> TRvDbConvertProcessFactory::Produce(const IPtr<IHbProgress>& progress)
{
    IPtr<TProcessGroup> group(new TProcessGroup());
    IPtr<TRvDbConvertToVXProcess> steps[] = {
        IPtr<TRvDbConvertToVXProcess>(new TRvDbConvertToV002Process(FDane, progress)),
        IPtr<TRvDbConvertToVXProcess>(new TRvDbConvertToV003Process(FDane, progress)),
        IPtr<TRvDbConvertToVXProcess>(new TRvDbConvertToV004Process(FDane, progress)),
        IPtr<TRvDbConvertToVXProcess>(new TRvDbConvertToV005Process(FDane, progress))};
    // The decorators keep the steps alive after this local array is gone.
    for (const auto& s : steps)
        group->FItems << s->DecorateInTransaction();
    IPtr<IHbAsceticProcess> result(new TRvDbConvertDBAConnectDecorator(FDane, IPtr<IHbAsceticProcess>(group.get())));
    // The copy decorator goes outermost so the copy is made before the DBA connection opens. A
    // database that is not local gets no copy here.
    if (FDane->ConnectionLocal())
        result = IPtr<IHbAsceticProcess>(new TRvDbConvertLocalCopyProcessDecorator(FDane, result));
    return result;
}

// ---------------------------------------------------------------- wizard

TRvDbConvertWizardViewModel::TRvDbConvertWizardViewModel(const IPtr<IDane>& dane,
                                                         const IPtr<IRvDbConvertProcessFactory>& factory)
    : FConvertProcessFactory(factory), FDane(dane)
{
    if (!FDane->ConnectionLocal())
        FOptions |= 1u << cwoRemoteDatabase;
}

void TRvDbConvertWizardViewModel::SetPageIndex(int value)
{
    FPageIndex = value;
    // A page outside the known range counts as cwsInit, though FPageIndex keeps the raw value.
    int state = value >= cwsInit && value <= cwsFinish ? value : int(cwsInit);
    // Without the remote option the state numbered 1 is skipped: page 1 gives state 2, while a
    // remote database keeps page 1 as state 1. The final qMin stops the shift from passing
    // cwsFinish.
    if (state >= 1 && !(FOptions & (1u << cwoRemoteDatabase)))
        ++state;
    FState = TDbConvertWizardState(qMin(state, int(cwsFinish)));
}

bool TRvDbConvertWizardViewModel::ButtonNextEnabled()
{
    if (FState == cwsDatabaseCopy || FState == cwsFinish)
        return GetDbCopyDone();
    return true;
}

void TRvDbConvertWizardViewModel::Execute()
{
    // Conversion starts only in the cwsProcess state, so SetPageIndex must have led there first; a
    // call in another state does nothing.
    if (FState != cwsProcess)
        return;
    FConvertProcessFactory->Produce(FProgress)->Execute();
}

TRvDbConvertProcess::TRvDbConvertProcess(const IPtr<IDane>& dane, const IPtr<IRvDbConvertViewFactory>& viewFactory,
                                         const IPtr<IRvDbConvertWizardVM>& viewModel)
    : FDbDane(dane), FViewFactory(viewFactory), FViewModel(viewModel)
{
}

void TRvDbConvertProcess::Execute()
{
    // no notepad database configured: nothing to convert
    if (FDbDane->DatabaseFileName().isEmpty())
        return;
    // 5 matches the last step the factory builds, so from that version on the wizard is not shown.
    if (FDbDane->GetVersion() >= 5)
        return;
    // A true result from the view raises EAbort, so control does not return normally to the
    // caller.
    if (FViewFactory->Produce(FViewModel)->Execute())
        throw EAbort();
}
