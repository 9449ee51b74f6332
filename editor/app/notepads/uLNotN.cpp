/*
 * Lets a document window take text from notepads and from whole-document templates. The notepad
 * path asks a chooser object for a notepad id, gets an entry id from the active entry or from the
 * notepad window, and runs the process registered for that document and notepad. The template path
 * gets its entry id from the active template or a list dialog and hands it to InsertTemplate. Both
 * paths change the document model first and reload the window from it afterwards. An entry id of 0
 * means that nothing was chosen, and nothing is inserted.
 */
#include "editor/app/notepads/uLNotN.h"

#include "documents/workbook/uXmlSheetCorrectorIntf.h"
#include "editor/app/notepads/NotDialogi.h"
#include "editor/app/notepads/WyborLst.h"
#include "editor/notepads/uRvDocSzablonyWybor.h"
#include "editor/notepads/uRvSzablony.h"
#include "editor/app/notepads/uRvSzablonyAktywne.h"
#include "editor/app/uRvStart.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvDaneIntf.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/notepads/uRvDocSzablony.h"
#include "editor/notepads/uRvTemplatesData.h"
#include "editor/processes/uRvTemplateToDoc.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbClassLists.h"
#include "framework/HbExcept.h"
#include "platform/di/Container.h"
#include "textui/App.h"

using namespace tv;

void TListNotN::GetCommands(TCommandSet& commands)
{
    TListN::GetCommands(commands);
    commands.EnableCmd(cmWyborZNotatnika);
    commands.EnableCmd(cmAktywnaPozycjaNotatnika);
    commands.EnableCmd(cmWzorDokumentu);
}

void TListNotN::HandleEvent(TEvent& event)
{
    if (event.What == evCommand) {
        switch (event.Command) {
        case cmWyborZNotatnika:
            SelectTemplate(false);
            break;
        case cmAktywnaPozycjaNotatnika:
            SelectTemplate(true);
            break;
        case cmWzorDokumentu:
            ChooseDocumentTemplate();
            break;
        default:
            break;
        }
    }
    TListN::HandleEvent(event);
}

// Finds which notepad belongs to the current field, then continues with ChooseNotepadEntry.
// Returns the inserted entry's id, or 0 when the document has no chooser options, the chooser
// names no notepad or no entry was picked.
int TListNotN::SelectTemplate(bool useActive)
{
    IPtr<IHbObjectRepository> repo = ServiceLocator::TryGetService<IHbObjectRepository>();
    const QString path = RV_SZABLONY_WYBOR_PATH.arg(DocumentId());
    if (!repo || !repo->HasOptions(path))
        return 0;
    auto* chooser = dynamic_cast<TRvSzablonyWyborId*>(repo->GetObject(path, TRvSzablonyWyborId::StaticClass()));
    if (!chooser)
        return 0;
    ITemplateSelectData* data = chooser->Dane();
    if (!data)
        return 0;
    // the focused field's text counts, not only what was stored before
    StoreDocument();
    data->SetDocData(GetDokument());
    data->SetDocCurrField(CurrentField());
    QString notepadId;
    try {
        chooser->Execute();
        notepadId = data->GetTemplateId();
    } catch (...) {
        // Needed on this path as well, since the chooser object outlives the exception.
        data->SetDocData(nullptr);
        data->SetDocCurrField(nullptr);
        throw;
    }
    // the repository's object must not keep pointers into this window
    data->SetDocData(nullptr);
    data->SetDocCurrField(nullptr);
    if (notepadId.isEmpty())
        return 0;
    return ChooseNotepadEntry(useActive, notepadId);
}

int TListNotN::ChooseNotepadEntry(bool useActive, const QString& notepadId)
{
    int id = 0;
    // The active entry is used without opening a window; 0 from either source skips the insertion.
    if (useActive)
        id = ServiceLocator::GetService<ITemplatesActiveIds>()->GetId(notepadId);
    else
        id = ChooseInNotepadWindow(notepadId);
    if (id != 0)
        InsertNotepadEntry(notepadId, id);
    return id;
}

QString TListNotN::PageKey(const QString& notepadId) const
{
    QString kind = GetDocumentName();
    // For notepad "ABC" and the document name "List do lekarza" the key is "ABC_List_do_lekarza",
    // so each pair remembers its own page.
    kind.replace(QLatin1Char(' '), QLatin1Char('_'));
    return notepadId + QLatin1Char('_') + kind;
}

int TListNotN::ChooseInNotepadWindow(const QString& notepadId)
{
    const QString key = PageKey(notepadId);
    const QString remembered = UstawieniaRv().Values(key);
    bool ok = false;
    int page = remembered.toInt(&ok);
    // A failed toInt yields 0, which would read as a real page; -1 marks that none is remembered.
    if (remembered.isEmpty() || !ok)
        page = -1;
    int shown = page;
    const int id = NotepadChooser ? NotepadChooser(notepadId, page, shown) : RvNotatnikWybierz(notepadId, page, shown);
    // Leaving the window without a choice keeps the page remembered earlier.
    if (id != 0 && shown >= 0)
        UstawieniaRv().SetValue(key, QString::number(shown));
    return id;
}

// Runs the process for this document and notepad with the entry id, navigator and current field
// set in its data. The process works on the stored document, so the fields are stored before it
// and loaded again after it.
void TListNotN::InsertNotepadEntry(const QString& notepadId, int entryId)
{
    IPtr<IHbObjectRepository> repo = ServiceLocator::GetService<IHbObjectRepository>();
    InterfaceTable::Ensure<IHbProcess>();
    IPtr<IInterface> intf;
    repo->GetInterfaceClone(RV_SZABLONY_WPIS_PATH.arg(DocumentId(), notepadId), IHbProcess::IID, intf);
    IPtr<IHbProcess> process;
    if (!Supports<IHbProcess>(intf, &process) || !process)
        throw Exception(QStringLiteral("Obiekt nie obsługuje interfejsu: IHbProcess"));
    StoreDocument();
    IPtr<IInterface> data = process->GetCustomData();
    IPtr<ITemplateToDocumentData> templateData;
    // Each interface of the process data is optional; what the data does not support is not set.
    if (CustomDataSupports<ITemplateToDocumentData>(data, &templateData) && templateData && templateData->GetTemplateId())
        templateData->GetTemplateId()->SetId(entryId);
    IPtr<IDocumentsListProcessData> listData;
    if (CustomDataSupports<IDocumentsListProcessData>(data, &listData) && listData) {
        listData->SetNavigator(Nawigator());
        listData->SetDocCurrField(CurrentField());
    }
    // Drops the references to this window from the process data, on success and on failure alike.
    // A container is cleared as a whole; otherwise the two pointers set above are reset one by
    // one.
    auto release = [&] {
        IPtr<IHbInterfaceContainer> container;
        if (Supports<IHbInterfaceContainer>(data, &container) && container)
            container->Clear();
        else if (listData) {
            listData->SetNavigator(nullptr);
            listData->SetDocCurrField(nullptr);
        }
    };
    try {
        process->Execute();
    } catch (...) {
        release();
        // The process may have changed the document before it failed, so the fields are reloaded
        // before the exception goes on.
        LoadDocument();
        throw;
    }
    release();
    LoadDocument();
    DrawView();
}

QString TListNotN::TemplateKindId() const
{
    const TRvDokumentInfoItem* info = Documents()->DocumentInfo();
    return info ? info->SzablonyId : QString();
}

// Builds the document from the template entry, then saves the undo view, runs the macros and
// reloads the fields. The reload comes after the macros so that the window also shows what they
// changed.
void TListNotN::InsertTemplate(int entryId, bool afterChange)
{
    IPtr<IDane> dane = ServiceLocator::GetService<IDane>();
    IPtr<IGlobalXMLSheetCorrector> corrector = ServiceLocator::TryGetService<IGlobalXMLSheetCorrector>();
    QString kind = TemplateKindId();
    // A kind without a template id falls back to the document's own id.
    if (kind.isEmpty())
        kind = DocumentId();
    // An entry that is not found throws here, before the undo, macro and reload steps.
    if (!RvDocumentFromTemplate(*dane, kind, entryId, *GetDokument(), corrector.get()))
        throw ETemplateNotFound(QStringLiteral("Nie znaleziono szablonu dla identyfikatora: %1").arg(entryId));
    if (UndoEnabled())
        UndoSaveView(this, 4);
    RunMacrosProcess();
    LoadDocument();
    if (afterChange)
        AutoEdycja(0);
    DrawView();
}

void TListNotN::InsertActiveTemplate()
{
    const QString kind = TemplateKindId();
    if (kind.isEmpty())
        return;
    const int id = ServiceLocator::GetService<ITemplatesActiveIds>()->GetId(kind);
    if (id > 0)
        InsertTemplate(id, true);
}

// Handles the user's explicit request for a template, so a kind without any templates is reported
// as an error. NowyDokumentWzor passes over the same case silently.
void TListNotN::ChooseDocumentTemplate()
{
    int id = 0;
    if (TemplateChooser) {
        const QString kind = TemplateKindId();
        if (kind.isEmpty())
            throw Exception(QStringLiteral("Brak identyfikatora szablonu dla listu: %1").arg(DocumentId()));
        IPtr<IDane> dane = ServiceLocator::GetService<IDane>();
        {
            // The inner block frees this list before the chooser runs.
            TRvTemplatesData list(dane.get(), kind, false);
            if (list.GetCount() == 0)
                throw HbException(RvTekst(3125));
        }
        id = TemplateChooser(kind);
    } else {
        // No empty row is asked for, so a count of 0 means that there are no templates.
        auto* dialog = new TWyborListuNotatnika(false, DocumentId());
        try {
            if (dialog->Count() == 0)
                throw HbException(RvTekst(3125));
            if (DeskTop && DeskTop->ExecView(dialog) == cmOK)
                id = dialog->SelectedId();
        } catch (...) {
            dialog->Free();
            throw;
        }
        dialog->Free();
    }
    if (id > 0)
        InsertTemplate(id, true);
}

HRESULT TListNotN::QueryInterface(const TGUID& iid, void** obj)
{
    if (iid == IRvAppOknoNotatnikow::IID) {
        *obj = static_cast<IRvAppOknoNotatnikow*>(this);
        return S_OK;
    }
    return TListN::QueryInterface(iid, obj);
}

// Offers a template for a new document. Does nothing when the kind has templates switched off or
// has no template id; without choose the active template is inserted with no question.
void TListNotN::NowyDokumentWzor(bool choose)
{
    const TRvDokumentInfoItem* info = Documents()->DocumentInfo();
    if (!info || !info->Szablony || info->SzablonyId.isEmpty())
        return;
    if (!choose) {
        InsertActiveTemplate();
        return;
    }
    int id = 0;
    if (TemplateChooser) {
        IPtr<IDane> dane = ServiceLocator::GetService<IDane>();
        if (TRvTemplatesData(dane.get(), info->SzablonyId, false).GetCount() > 0)
            id = TemplateChooser(info->SzablonyId);
    } else {
        auto* dialog = new TWyborListuNotatnika(true, DocumentId());
        try {
            // The list starts with the empty row here, so it takes a count above 1 to have a
            // template to offer. Picking the empty row gives id 0 and the document stays without a
            // template.
            if (dialog->Count() > 1 && DeskTop && DeskTop->ExecView(dialog) == cmOK)
                id = dialog->SelectedId();
        } catch (...) {
            dialog->Free();
            throw;
        }
        dialog->Free();
    }
    if (id > 0)
        InsertTemplate(id, true);
}

void TListNotN::RunMacrosProcess()
{
    // Windows for which ReList() is false skip the macros.
    if (ReList())
        UruchomProces(RV_DOKUMENTY_MAKRA_PROCES);
}

// Registers the notepad types and commands, then makes this class the window created under the
// empty name. Without a form factory that last step is skipped.
void RegisterRvAppNotepads()
{
    RegisterRvSzablonyAktywneTypes();
    RegisterRvDocSzablonyWyborTypes();
    RegisterRvSzablonyTypes();
    RegisterRvNotatnikiKomendy();
    if (IPtr<IRvAppFormularzeFabryka> f = ServiceLocator::TryGetService<IRvAppFormularzeFabryka>())
        f->RegisterCreator(QString(), RvAppFormularzKreator([](bool reList, std::unique_ptr<TRvDokSkoroszyt> wb) {
                               // The new window takes over ownership of the workbook.
                               return static_cast<TListN*>(new TListNotN(reList, std::move(wb)));
                           }));
}
