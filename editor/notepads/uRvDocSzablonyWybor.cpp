/*
 * Picks the template id for the document field being edited from an ordered collection of
 * bindings, each pairing a field id with a template id. Execute reads the current field and
 * document from its custom data, asks the bindings in turn and writes the first match back there,
 * so collection order is priority. Registration publishes the bindings as properties of the
 * process.
 */
#include "editor/notepads/uRvDocSzablonyWybor.h"

#include "editor/model/HbAppOptionsRegistry.h"
#include "editor/model/uRvBufElem.h"
#include "editor/model/uRvDocOperations.h"
#include "editor/model/uRvDokDane.h"
#include "platform/rtti/Rtti.h"

#include <mutex>

void TRvSzablonyWyborIdItem::SetPoleId(int32_t value)
{
    // Setting an equal value returns before Changed, so it reports no change.
    if (value == FPoleId)
        return;
    FPoleId = value;
    Changed(false);
}

void TRvSzablonyWyborIdItem::SetSzablonId(const QString& value)
{
    if (value == FSzablonId)
        return;
    FSzablonId = value;
    Changed(false);
}

QString TRvSzablonyWyborIdItem::DisplayName() const
{
    // Only an item with both parts unset keeps the inherited name; field 12 with template 7 shows
    // as "12 => 7".
    if (FPoleId == 0 && FSzablonId.isEmpty())
        return TCollectionItem::DisplayName();
    return QStringLiteral("%1 => %2").arg(FPoleId).arg(FSzablonId);
}

bool TRvSzablonyWyborIdItem::TemplateSelect(ITemplateSelectData& data) const
{
    // A field id of -1 matches before the data is looked at, even with no document, so an Execute
    // run never gets to the bindings behind it.
    if (FPoleId == -1)
        return true;
    const IDocumentCurrentField* current = data.GetDocCurrField();
    TRvDokDane* document = data.GetDocData();
    if (!current || !document || !document->StructInfo())
        return false;
    return document->StructInfo()->IsCurrentField(FPoleId, current->GetCurrentFieldId(),
                                                  current->GetCurrentFieldPos(), current->GetCurrentFieldIndex());
}

void TRvSzablonyWyborIdItem::AssignTo(TPersistent* dest) const
{
    // Copying through the setters makes the destination report each value that differs; another
    // class of destination is left to the base.
    if (auto* d = dynamic_cast<TRvSzablonyWyborIdItem*>(dest)) {
        d->SetPoleId(FPoleId);
        d->SetSzablonId(FSzablonId);
        return;
    }
    TCollectionItem::AssignTo(dest);
}

TRvSzablonyWyborId::TRvSzablonyWyborId() : FPowiazania(new TRvSzablonyWyborIdColl(this)) {}

TRvSzablonyWyborId::~TRvSzablonyWyborId()
{
    delete FPowiazania;
}

void TRvSzablonyWyborId::CreateCustomData()
{
    FCustomData = IPtr<IInterface>(static_cast<ITemplateSelectData*>(new TRvSzablonyWyborIdData));
}

ITemplateSelectData* TRvSzablonyWyborId::Dane()
{
    IPtr<ITemplateSelectData> d;
    Supports<ITemplateSelectData>(GetCustomData(), &d);
    return d.get();
}

void TRvSzablonyWyborId::Execute()
{
    ITemplateSelectData* data = Dane();
    if (!data)
        return;
    // Cleared first, so that a run without a match ends with an empty id and not with the one of
    // an earlier run.
    data->SetTemplateId(QString());
    for (int i = 0; i < FPowiazania->Count(); ++i) {
        const TRvSzablonyWyborIdItem* item = FPowiazania->GetItems(i);
        if (item->TemplateSelect(*data)) {
            data->SetTemplateId(item->SzablonId());
            return;
        }
    }
}

void TRvSzablonyWyborId::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TRvSzablonyWyborId*>(dest)) {
        d->FDokumentId = FDokumentId;
        // The items are copied into the destination's own collection: each process deletes its
        // collection, so sharing the pointer would free it twice.
        d->FPowiazania->Assign(FPowiazania);
        return;
    }
    THbPersistentProcess::AssignTo(dest);
}

void RegisterRvDocSzablonyWyborTypes()
{
    // The flag guards the property descriptions alone; the two registrations after the block run
    // on each call.
    static std::once_flag once;
    std::call_once(once, [] {
        ClassRegistrar<TRvSzablonyWyborIdItem>()
            .Property<int32_t>("PoleId", &TRvSzablonyWyborIdItem::PoleId, &TRvSzablonyWyborIdItem::SetPoleId)
            .Property<QString>("SzablonId", &TRvSzablonyWyborIdItem::SzablonId, &TRvSzablonyWyborIdItem::SetSzablonId)
            .TypeName("TRvSzablonId");
        ClassRegistrar<TRvSzablonyWyborIdColl>();
        ClassRegistrar<TRvSzablonyWyborId>()
            .Property<QString>("DokumentId", &TRvSzablonyWyborId::DokumentId, &TRvSzablonyWyborId::SetDokumentId)
            .TypeName("TRvDokumentId")
            .Property<TRvSzablonyWyborIdColl*>("Powiazania", &TRvSzablonyWyborId::Powiazania,
                                               &TRvSzablonyWyborId::SetPowiazania);
    });
    RegisterClass(TRvSzablonyWyborId::StaticClass());
    RegisterKindClass(RV_KIND_RAILVANTIS, TRvSzablonyWyborId::StaticClass(), QString());
}
