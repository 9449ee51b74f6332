/*
 * Carries the entries of the SMGS notepad over to the SMGS2015 notepad, and registers this
 * conversion and a configured template conversion as start-up processes. The service decides
 * whether there is something to convert and hands the view model to the creator process. The view
 * model fills a memory data set with one row per source entry and passes its ticks to the convert
 * process. That process loads both notepads, converts the ticked rows by name, writes an outcome
 * into each and saves the target once. The ticks and the data set are shared by the view model and
 * the process, so the rows must be prepared before a conversion.
 */
#include "editor/notepads/uRvDocSMGS2015TemplatesConverter.h"

#include "editor/notepads/uRvDocSMGS2015TemplatesConverterDialog.h"
#include "framework/data/HbADDataSetCreators.h"
#include "framework/data/HbDataSetPersistent.h"

#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvDaneIntf.h"
#include "editor/model/uRvDocSMGSToSMGS2015ConverterIntf.h"
#include "editor/model/uRvDokDane.h"
#include "editor/notepads/uRvAppSzablonyKonwersjaKreator.h"
#include "editor/notepads/uRvAppSzablonyKonwersjaProcesy.h"
#include "editor/notepads/uRvDocStore.h"
#include "editor/notepads/uRvDocSzablony.h"
#include "editor/notepads/uRvTemplatesData.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include "textui/App.h"
#include "textui/MsgBox.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbProcesses.h"
#include "platform/os/KnownFolders.h"

#include <QDir>

namespace {

// These two strings select the list structure, the loader and saver, and the light list alike, so
// a change has to suit all of them.
const QString kSmgs = QStringLiteral("SMGS");
const QString kSmgs2015 = QStringLiteral("SMGS2015");

// Takes the registered structure factory, or the notepad's own one when none is registered. The
// type check here is what makes the static_cast to TDocumentsListTemplates in the convert process
// valid.
std::unique_ptr<TAbstractDocumentsList> NowaLista(const QString& AKind)
{
    IPtr<IRvDocumentStructFactory> f = ServiceLocator::TryGetService<IRvDocumentStructFactory>(RV_NOTATNIK_STRUCT_FACTORY);
    if (!f)
        f = IPtr<IRvDocumentStructFactory>(new TRvNotatnikStructFactory());
    std::unique_ptr<TAbstractDocumentsList> l = f->CreateStruct(AKind);
    if (!dynamic_cast<TDocumentsListTemplates*>(l.get()))
        throw Exception(QStringLiteral("Lista danych notatnika nie obsługuje interfejsu: IDocumentsListTemplates"));
    return l;
}

// A null progress is allowed here and in Step, so the conversion also runs without a display.
void Info(const IPtr<IProgress>& AProgress, const QString& AText)
{
    if (AProgress)
        AProgress->SetInfoText(AText);
}

void Step(const IPtr<IProgress>& AProgress)
{
    if (AProgress)
        AProgress->NextStep();
}

void SetWynik(TDataSet* ADs, const QString& AText)
{
    ADs->Edit();
    try {
        ADs->FieldByName(QStringLiteral("Wynik"))->SetAsString(AText);
        ADs->Post();
    } catch (...) {
        // Cancel takes the row out of edit mode, so a failed write does not leave a half-made edit
        // behind.
        ADs->Cancel();
        throw;
    }
}

// A run of the light-list reader for the kind, without an empty choice; the
// list lives with the returned data.
IPtr<ITemplatesListReaderData> LightList(const QString& AKind)
{
    IPtr<ITemplatesListReader> reader = ServiceLocator::GetService<ITemplatesListReader>();
    IPtr<ITemplatesListReaderData> data;
    if (!Supports<ITemplatesListReaderData>(reader->GetCustomData(), &data))
        throw Exception(QStringLiteral("Struktura danych nie obsługuje interfejsu: ITemplatesListReaderData"));
    // The kind and the empty-choice setting must be in place before Execute. An empty choice would
    // be counted by EntryCount and would turn up as a row to convert.
    data->SetWithEmpty(false);
    data->SetTemplateId(AKind);
    reader->Execute();
    return data;
}

int EntryCount(const QString& AKind)
{
    return LightList(AKind)->GetItems()->GetCount();
}

}  // namespace

// ---------------------------------------------------------------- process

void TRvAppSMGS2015TemplatesConverterProces::Execute()
{
    if (!FBookmarks || !FBookmarks->GetDataSet())
        throw Exception(QStringLiteral("Brak listy notatników do konwersji."));
    TDataSet* ds = FBookmarks->GetDataSet();
    std::unique_ptr<TAbstractDocumentsList> smgs = NowaLista(kSmgs);
    std::unique_ptr<TAbstractDocumentsList> smgs2015 = NowaLista(kSmgs2015);
    auto* zrodlo = static_cast<TDocumentsListTemplates*>(smgs.get());
    auto* cel = static_cast<TDocumentsListTemplates*>(smgs2015.get());
    if (FProgress) {
        // Two loads, one step per ticked row and one save: with 5 ticked rows the maximum is 8.
        FProgress->SetMax(FBookmarks->GetCount() + 3);
        FProgress->SetCurr(0);
    }
    // The loader only borrows the list, which a unique_ptr of this method owns. It is detached on
    // success and on failure alike, so the loader keeps no pointer to a list that is about to be
    // freed.
    auto read = [](const QString& AKind, TAbstractDocumentsList* AList) {
        IPtr<IDocumentLoadProcess> l = TRvDocumentDbStoreOperationFactory(AKind).PrepareLoader(nullptr);
        l->SetDocumentData(AList);
        try {
            l->Load();
        } catch (...) {
            l->SetDocumentData(nullptr);
            throw;
        }
        l->SetDocumentData(nullptr);
    };
    Info(FProgress, QStringLiteral("Odczytywanie notatnika całych listów SMGS..."));
    read(kSmgs, zrodlo);
    Step(FProgress);
    Info(FProgress, QStringLiteral("Odczytywanie notatnika całych listów SMGS 2015..."));
    // The target is loaded with its present entries because the saver later gets this whole list,
    // and because names already there must be found and overwritten rather than added twice.
    read(kSmgs2015, cel);
    Step(FProgress);

    Info(FProgress, QStringLiteral("Przenoszenie danych notatników SMGS..."));
    IPtr<IRvDocSMGSToSMGS2015Converter> konwerter = ServiceLocator::GetService<IRvDocSMGSToSMGS2015Converter>();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        if (!FBookmarks->GetCurrentRowSelected())
            continue;
        // Stepping comes before the lookup, so a row whose document is not found still counts and
        // the total of ticked rows comes out right.
        Step(FProgress);
        const QString nazwa = ds->FieldByName(QStringLiteral("Nazwa"))->AsString();
        // Rows are matched by name, not by the stored id, since the light list and the full list
        // are read separately. A missing name is noted in the row and the run goes on.
        const int i = zrodlo->IndexOfName(nazwa);
        if (i < 0) {
            SetWynik(ds, Format(QStringLiteral("Nie znaleziono dokumentu o nazwie: %s"), {Variant(nazwa)}));
            continue;
        }
        int j = cel->IndexOfName(nazwa);
        // The prefix has to be fixed before AddNew changes j. An existing name ends as "Nadpisany,
        // Ok", a new one as "Ok".
        const QString prefix = j >= 0 ? QStringLiteral("Nadpisany, ") : QString();
        if (j < 0)
            cel->AddNew(&j);
        cel->SetNames(j, zrodlo->GetNames(i));
        konwerter->Convert(*zrodlo->GetItems(i), *cel->GetItems(j));
        SetWynik(ds, prefix + QStringLiteral("Ok"));
    }

    Info(FProgress, QStringLiteral("Zapis notatnika całych listów SMGS 2015..."));
    // Converted entries exist only in memory up to this point. An exception during a row therefore
    // leaves the method before anything is handed to the saver.
    IPtr<IDocumentSaveProcess> s = TRvDocumentDbStoreOperationFactory(kSmgs2015).PrepareSaver();
    s->SetDocumentData(cel);
    try {
        s->Execute();
    } catch (...) {
        s->SetDocumentData(nullptr);
        throw;
    }
    s->SetDocumentData(nullptr);
    Step(FProgress);
    Info(FProgress, QStringLiteral("Konwersja wykonana."));
}

// ---------------------------------------------------------------- view model

TRvDocTemplatesConverterVM::TRvDocTemplatesConverterVM(const QString& ASourceDocId,
                                                       const IPtr<IRvDocTemplatesConvertProcess>& AProcess)
    : FSourceDocId(ASourceDocId), FProcess(AProcess)
{
}

TRvDocTemplatesConverterVM::~TRvDocTemplatesConverterVM()
{
    // the ticks point into the data set: they go first
    FBookmarks = nullptr;
}

// Creates the data set on first use, with columns taken from TRvDocTemplatesData, whose type must
// be registered before that. The view model owns the result; callers must not free it.
TDataSet* TRvDocTemplatesConverterVM::GetDataSet()
{
    if (!FDataSet) {
        RegisterRvDocTemplatesDataTypes();
        IPtr<IHbDefaultMemoryDataSet> creator = ServiceLocator::TryGetService<IHbDefaultMemoryDataSet>();
        if (!creator)
            creator = IPtr<IHbDefaultMemoryDataSet>(new THbFDDefaultMemoryDataSetCreator);
        FDataSet.reset(THbDataSetForClassCreate::Execute(nullptr, TRvDocTemplatesData::StaticClass(), creator));
        FDataSet->Open();
    }
    return FDataSet.get();
}

// Refills the rows from the source notepad and may be called again. The list variable must stay
// alive through the loop, as entries refers to data inside it.
void TRvDocTemplatesConverterVM::PreparujDane()
{
    TDataSet* ds = GetDataSet();
    const IPtr<ITemplatesListReaderData> list = LightList(FSourceDocId);
    const TRvTemplatesData& entries = *list->GetItems();
    // the old ticks go before the rows they point at
    if (FBookmarks)
        FBookmarks->Clear();
    ds->First();
    while (!ds->IsEmpty())
        ds->Delete();
    // One object serves all rows: id and name are overwritten on each pass and the outcome is left
    // unset, for the convert process to fill in.
    TRvDocTemplatesData row;
    for (int i = 0; i < entries.GetCount(); ++i) {
        row.SetId(int(entries.GetId(i)));
        row.SetNazwa(entries.GetName(i));
        ds->Append();
        THbObjectToDataSetWriter::Execute(&row, ds);
        ds->Post();
    }
    // Ticking has to wait until the rows exist. Every template starts out selected, and the user
    // removes those not wanted.
    if (FBookmarks)
        FBookmarks->SelectAll();
    ds->First();
}

bool TRvDocTemplatesConverterVM::SzablonyWybrane()
{
    return FBookmarks && FBookmarks->GetCount() > 0;
}

// The process is kept between runs, so the progress is taken away again on both ways out and a
// later run cannot report to a display that is gone.
void TRvDocTemplatesConverterVM::Konwertuj(const IPtr<IProgress>& AProgress)
{
    FProcess->SetProgress(AProgress);
    FProcess->SetTemplatesBookmarks(FBookmarks);
    try {
        FProcess->Execute();
    } catch (...) {
        FProcess->SetProgress(nullptr);
        throw;
    }
    FProcess->SetProgress(nullptr);
}

// ---------------------------------------------------------------- service

bool TRvAppSMGS2015TemplatesConverter::CanConvert()
{
    // True only for a filled source and an empty target: 12 and 0 entries convert, 12 and 1 do
    // not. Once a conversion has saved an entry, the start-up offer does not come back. The target
    // is not read when the source is empty.
    return EntryCount(kSmgs) > 0 && EntryCount(kSmgs2015) == 0;
}

// AForce skips the CanConvert test, so entries may then meet existing names in the target. The
// view model is made once and reused by later calls.
void TRvAppSMGS2015TemplatesConverter::Execute(bool AForce)
{
    if (!AForce && !CanConvert())
        return;
    if (!FViewModel)
        FViewModel = IPtr<IRvDocTemplatesConverterVM>(new TRvDocTemplatesConverterVM(
            kSmgs, IPtr<IRvDocTemplatesConvertProcess>(new TRvAppSMGS2015TemplatesConverterProces)));
    if (!tv::Application)
        return;
    // An abort raised in the dialog process counts as a normal end; other exceptions go on to the
    // caller.
    try {
        TRvDocTemplatesConverterCreatorProcess(FViewModel).Execute();
    } catch (const EAbort&) {
    }
}

void RegisterRvDocSMGS2015TemplatesConverterTypes()
{
    RegisterRvDocTemplatesDataTypes();
    GlobalContainer().RegisterType<IRvAppSMGS2015TemplatesConverter, TRvAppSMGS2015TemplatesConverter>();
}

namespace {

// A conversion that failed at start-up: the user reads why (text 3049 of the
// program's texts) and the program starts as always.
void PokazBladKonwersji(const Exception& AError)
{
    // Without a running text interface there is nowhere to show the message, and the error is
    // dropped.
    if (!tv::Application)
        return;
    QString tekst;
    if (IPtr<IRvAppTeksty> t = ServiceLocator::TryGetService<IRvAppTeksty>())
        tekst = t->Tekst(3049);
    // The configured text is used only if it has a place for the message. A missing service or a
    // text without %s falls back to the bare error message.
    if (tekst.contains(QStringLiteral("%s")))
        tekst = Format(tekst, {Variant(AError.Message())});
    else
        tekst = AError.Message();
    // The text is passed as an argument, not as the format, so a percent sign in an error message
    // is shown as written.
    tv::MessageBox(QStringLiteral("%s"), {tekst}, tv::mfError | tv::mfOKButton);
}

// Runs the template conversion found in the object repository, provided the program directory
// holds "Notatniki". Aborts pass silently and other program exceptions are shown, so neither stops
// the start.
class TKonwersjaSzablonowStart : public TInterfacedObject, public virtual IHbAsceticProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    void Execute() override
    {
        if (!QDir(SpecialFolderPath(THbSpecialFolder::AppDir)).exists(QStringLiteral("Notatniki")))
            return;
        try {
            IPtr<IHbObjectRepository> repo = ServiceLocator::GetService<IHbObjectRepository>();
            // The interface has to be in the table before the repository is asked for an object by
            // its IID.
            InterfaceTable::Ensure<IHbProcess>();
            IPtr<IInterface> intf;
            // an installation without a configured conversion has nothing to convert
            if (!repo->FindInterfaceClone(RvKonwersjaSzablonyProcesPath, IHbProcess::IID, intf))
                return;
            IPtr<IHbProcess> p;
            if (!Supports<IHbProcess>(intf, &p))
                throw EIntfNotSupported(QStringLiteral("Obiekt nie obsługuje interfejsu: IHbProcess"));
            IPtr<IHbProcessSetCustomData> set;
            // Custom data are optional: a process that accepts them gets a fresh, empty container
            // before it runs, others run without.
            if (Supports<IHbProcessSetCustomData>(p, &set))
                set->SetCustomData(IPtr<IInterface>(static_cast<IInterface*>(
                    static_cast<IHbInterfaceContainer*>(new THbInterfaceContainer))));
            p->Execute();
        } catch (const EAbort&) {
        } catch (const Exception& e) {
            PokazBladKonwersji(e);
        }
    }
};

class TKonwersjaSMGS2015Start : public TInterfacedObject, public virtual IHbAsceticProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    void Execute() override
    {
        // without the sheet printing's copier there is nothing to carry the notes over with
        if (!GlobalContainer().HasService<IRvDocSMGSToSMGS2015Converter>())
            return;
        // no notepad database configured: no notepads to carry over (the
        // database's own conversion goes by the same rule)
        IPtr<IDane> dane = ServiceLocator::TryGetService<IDane>();
        // Both services are optional, and a program set up without either simply skips this
        // conversion.
        IPtr<IRvAppSMGS2015TemplatesConverter> c = ServiceLocator::TryGetService<IRvAppSMGS2015TemplatesConverter>();
        if (!dane || !c)
            return;
        try {
            if (dane->DatabaseFileName().isEmpty())
                return;
            // Passing false keeps the CanConvert test, so an ordinary start with nothing to carry
            // over opens no dialog.
            c->Execute(false);
        } catch (const EAbort&) {
        } catch (const Exception& e) {
            // a notepad database that cannot be read stops no start: the
            // notepads stay as they are and the next start offers them again
            PokazBladKonwersji(e);
        }
    }
};

}  // namespace

// Both processes share the IHbAsceticProcess interface and are told apart only by their
// registration ids. The converter service is registered as well, because the SMGS2015 process
// looks it up when it runs.
void RegisterRvNotatnikiKonwersjeStartowe()
{
    RegisterRvDocSMGS2015TemplatesConverterTypes();
    GlobalContainer().RegisterType<IHbAsceticProcess, TKonwersjaSzablonowStart>(IID_RV_KONWERTUJ_SZABLONY_PROCES);
    GlobalContainer().RegisterType<IHbAsceticProcess, TKonwersjaSMGS2015Start>(IID_RV_KONWERTUJ_SMGS2015_PROCES);
}
