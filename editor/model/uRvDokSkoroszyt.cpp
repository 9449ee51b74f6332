/*
 * Keeps a workbook's list of documents and a cursor that walks it. The navigator holds only an
 * index and fetches the list from the workbook on each call, so replacing the list needs no update
 * here. Additions and deletions are announced through the workbook, whose messages the navigator
 * passes on to its own listeners.
 */
#include "editor/model/uRvDokSkoroszyt.h"
#include "platform/rtti/Rtti.h"

void TRvDokSkoroszyt::SetDokumentyDane(std::unique_ptr<TAbstractDocumentsList> AValue)
{
    // The previous list is destroyed here, so pointers to it go stale. The stored id is then
    // applied, which lets list and id be set in either order.
    FDokumentyDane = std::move(AValue);
    if (FDokumentyDane)
        FDokumentyDane->SetDocumentId(FDokumentyId);
}

void TRvDokSkoroszyt::SetDokumentyId(const QString& AValue)
{
    FDokumentyId = AValue;
    if (FDokumentyDane)
        FDokumentyDane->SetDocumentId(AValue);
}

void TRvDokSkoroszyt::CheckDocument(int AIndex)
{
    // no reference is taken: the list is owned by the workbook
    if (auto* check = dynamic_cast<IDocumentsCheckData*>(FDokumentyDane.get()))
        check->CheckDocument(AIndex);
}

TRvDokSkoroszytNawigator::~TRvDokSkoroszytNawigator()
{
    // Ends the subscription, so the workbook is not left with a destroyed listener.
    SetSkoroszyt(nullptr);
}

void TRvDokSkoroszytNawigator::SetSkoroszyt(TRvDokSkoroszyt* AValue)
{
    if (AValue == FSkoroszyt)
        return;
    if (FSkoroszyt)
        ObserverListenerRemove(FSkoroszyt, static_cast<TObject*>(this));
    FSkoroszyt = AValue;
    FIndeks = 0;
    if (FSkoroszyt)
        ObserverListenerAdd(FSkoroszyt, static_cast<TObject*>(this));
}

void TRvDokSkoroszytNawigator::ObserverNotification(TObject* ANotifier, const QString& AMessage, IInterface* AData)
{
    // Re-sent with the navigator as sender, and only while Powiadomienia() holds.
    if (ANotifier == FSkoroszyt && FSkoroszyt && Powiadomienia())
        ObserverNotify(this, AMessage, AData);
}

TRvDokDane* TRvDokSkoroszytNawigator::GetDokument()
{
    TAbstractDocumentsList* l = FSkoroszyt ? FSkoroszyt->DokumentyDane() : nullptr;
    if (!l || FIndeks < 0 || FIndeks >= l->GetCount())
        return nullptr;
    return l->GetItems(FIndeks);
}

int TRvDokSkoroszytNawigator::GetIlosc()
{
    TAbstractDocumentsList* l = FSkoroszyt ? FSkoroszyt->DokumentyDane() : nullptr;
    return l ? l->GetCount() : 0;
}

TRvDokDane* TRvDokSkoroszytNawigator::DokumentDodaj()
{
    TRvDokDane* d = FSkoroszyt->DokumentyDane()->AddNew();
    ObserverNotify(FSkoroszyt, kDokumentDodany);
    return d;
}

void TRvDokSkoroszytNawigator::DokumentNastepny()
{
    if (FIndeks > GetIlosc())
        return;
    if (FIndeks >= 0 && FIndeks < GetIlosc())
        FSkoroszyt->CheckDocument(FIndeks);
    // Stepping past the end appends: with 3 documents and index 2, the index becomes 3 and a
    // fourth document is added there.
    ++FIndeks;
    if (FIndeks >= GetIlosc())
        DokumentDodaj();
}

void TRvDokSkoroszytNawigator::DokumentPoprzedni()
{
    if (FIndeks <= 0)
        return;
    // Runs before the move, so an exception from the check leaves the index unchanged.
    FSkoroszyt->CheckDocument(FIndeks);
    --FIndeks;
}

void TRvDokSkoroszytNawigator::DokumentUsun()
{
    TAbstractDocumentsList* l = FSkoroszyt ? FSkoroszyt->DokumentyDane() : nullptr;
    if (!l || FIndeks < 0 || FIndeks >= l->GetCount())
        return;
    l->Delete(FIndeks);
    // Deleting the last of 3 moves the index from 2 to 1; deleting the sole document gives -1, for
    // which GetDokument returns null.
    if (FIndeks >= l->GetCount())
        FIndeks = l->GetCount() - 1;
    ObserverNotify(FSkoroszyt, kDokumentUsuniety);
}

void RegisterRvDokSkoroszytTypes()
{
    ClassRegistrar<TRvDokSkoroszyt>();
    ClassRegistrar<TRvDokSkoroszytNawigator>();
}
