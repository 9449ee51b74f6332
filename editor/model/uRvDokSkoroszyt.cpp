#include "editor/model/uRvDokSkoroszyt.h"

int TRvNotifier::ListenerAdd(TListener AListener)
{
    FListeners.emplace_back(FNext, std::move(AListener));
    return FNext++;
}

void TRvNotifier::ListenerRemove(int AHandle)
{
    std::erase_if(FListeners, [AHandle](const auto& p) { return p.first == AHandle; });
}

void TRvNotifier::Notify(const void* ASender, const QString& AName) const
{
    // a listener may remove itself while being told
    const auto listeners = FListeners;
    for (const auto& [handle, fn] : listeners)
        fn(ASender, AName);
}

void TRvDokSkoroszyt::SetDokumentyDane(std::unique_ptr<TAbstractDocumentsList> AValue)
{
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
    if (auto* check = dynamic_cast<IDocumentsCheckData*>(FDokumentyDane.get()))
        check->CheckDocument(AIndex);
}

TRvDokSkoroszytNawigator::~TRvDokSkoroszytNawigator()
{
    SetSkoroszyt(nullptr);
}

void TRvDokSkoroszytNawigator::SetSkoroszyt(TRvDokSkoroszyt* AValue)
{
    if (AValue == FSkoroszyt)
        return;
    if (FSkoroszyt)
        FSkoroszyt->ListenerRemove(FListener);
    FSkoroszyt = AValue;
    FIndeks = 0;
    FListener = 0;
    if (FSkoroszyt)
        FListener = FSkoroszyt->ListenerAdd([this](const void* ASender, const QString& AName) {
            if (ASender == FSkoroszyt && Powiadomienia())
                Notify(this, AName);
        });
}

TRvDokDane* TRvDokSkoroszytNawigator::GetDokument() const
{
    TAbstractDocumentsList* l = FSkoroszyt ? FSkoroszyt->DokumentyDane() : nullptr;
    if (!l || FIndeks < 0 || FIndeks >= l->GetCount())
        return nullptr;
    return l->GetItems(FIndeks);
}

int TRvDokSkoroszytNawigator::GetIlosc() const
{
    TAbstractDocumentsList* l = FSkoroszyt ? FSkoroszyt->DokumentyDane() : nullptr;
    return l ? l->GetCount() : 0;
}

TRvDokDane* TRvDokSkoroszytNawigator::DokumentDodaj()
{
    TRvDokDane* d = FSkoroszyt->DokumentyDane()->AddNew();
    FSkoroszyt->Notify(FSkoroszyt, kDokumentDodany);
    return d;
}

void TRvDokSkoroszytNawigator::DokumentNastepny()
{
    if (FIndeks > GetIlosc())
        return;
    if (FIndeks >= 0 && FIndeks < GetIlosc())
        FSkoroszyt->CheckDocument(FIndeks);
    ++FIndeks;
    if (FIndeks >= GetIlosc())
        DokumentDodaj();
}

void TRvDokSkoroszytNawigator::DokumentPoprzedni()
{
    if (FIndeks <= 0)
        return;
    FSkoroszyt->CheckDocument(FIndeks);
    --FIndeks;
}

void TRvDokSkoroszytNawigator::DokumentUsun()
{
    TAbstractDocumentsList* l = FSkoroszyt ? FSkoroszyt->DokumentyDane() : nullptr;
    if (!l || FIndeks < 0 || FIndeks >= l->GetCount())
        return;
    l->Delete(FIndeks);
    if (FIndeks >= l->GetCount())
        FIndeks = l->GetCount() - 1;
    FSkoroszyt->Notify(FSkoroszyt, kDokumentUsuniety);
}
