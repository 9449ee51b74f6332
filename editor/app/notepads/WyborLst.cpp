/*
 * Fills the template-list dialog for one document kind. The document id is turned into the kind's
 * template id, that id selects the rows of a shared template list, and the list box reads the rows
 * through a small adapter. The same list object answers the dialog's own lookups, so row numbers
 * in the list box and in the code agree.
 */
#include "editor/app/notepads/WyborLst.h"

#include "editor/app/notepads/uRvSzablonyAktywne.h"
#include "editor/model/uRvDaneIntf.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/notepads/uRvTemplatesData.h"
#include "platform/di/Container.h"
#include "textui/Controls.h"

using namespace tv;

namespace {

// The list's item source over the template list (shared with the dialog).
class TWyborListuDane : public TInterfacedObject, public virtual IListBoxData {
    HB_CLASS(TWyborListuDane, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TWyborListuDane(std::shared_ptr<TRvTemplatesData> dane) : FDane(std::move(dane)) {}
    int32_t GetCount() override { return FDane->GetCount(); }
    // A limit of 0 or less is passed on as -1.
    QString GetText(int32_t index, int32_t maxLen) override { return FDane->GetText(index, maxLen > 0 ? maxLen : -1); }

private:
    std::shared_ptr<TRvTemplatesData> FDane;
};

}  // namespace

QString RvSzablonyIdRodzaju(const QString& documentId)
{
    TRvDokumentyInfo* katalog = RvDokumentyInfo();
    // Without a catalogue the index is -1, the same as for an unknown document, and both give an
    // empty id.
    const int i = katalog ? katalog->Dokumenty().IndexOfDokumentId(documentId) : -1;
    return i >= 0 ? katalog->Dokumenty().Items(i)->SzablonyId : QString();
}

TWyborListuNotatnika::TWyborListuNotatnika(bool withEmpty, const QString& documentId)
{
    FTemplateId = RvSzablonyIdRodzaju(documentId);
    if (FTemplateId.isEmpty())
        throw Exception(QStringLiteral("Brak identyfikatora szablonu dla listu: %1").arg(documentId));
    IPtr<IDane> dane = ServiceLocator::GetService<IDane>();
    FDane = std::make_shared<TRvTemplatesData>(dane.get(), FTemplateId, withEmpty);
    ListBox->SetList(IPtr<IListBoxData>(new TWyborListuDane(FDane)));
    ListBox->UpdateRange();
    const int active = ServiceLocator::GetService<ITemplatesActiveIds>()->GetId(FTemplateId);
    // When the active id is not among the rows the index is -1: the first row gets the focus and
    // the text stays empty.
    const int index = FDane->IndexOfId(active);
    ListBox->FocusItem(index >= 0 ? index : 0);
    AktywnyTekst->SetText(index >= 0 ? FDane->GetName(index) : QString());
}

TWyborListuNotatnika::~TWyborListuNotatnika() = default;

void TWyborListuNotatnika::HandleEvent(TEvent& event)
{
    if (event.What == evBroadcast && event.Command == cmRvNotatnikiZmienione) {
        // entries another workstation stored: the same item stays focused
        const int id = SelectedId();
        ListBox->UpdateRange();
        const int index = FDane->IndexOfId(id);
        ListBox->FocusItem(index >= 0 ? index : 0);
        ListBox->DrawView();
        return;
    }
    TWyborListuDialog::HandleEvent(event);
    // Checked after the base class has seen the event. The double click is queued as cmOK, so it
    // ends the dialog by the same route as the button.
    if (event.What == evBroadcast && event.Command == cmListItemDoubleClick && event.InfoPtr == ListBox) {
        ClearEvent(event);
        TEvent e{};
        e.What = evCommand;
        e.Command = cmOK;
        e.InfoPtr = this;
        PutEvent(e);
    }
}

int TWyborListuNotatnika::Count() const
{
    return FDane ? FDane->GetCount() : 0;
}

int TWyborListuNotatnika::SelectedId() const
{
    // Keeps GetId within the rows, for instance when the list is empty.
    if (!FDane || ListBox->Focused < 0 || ListBox->Focused >= FDane->GetCount())
        return 0;
    return int(FDane->GetId(ListBox->Focused));
}
