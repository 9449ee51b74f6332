/*
 * Looks up a document kind's field attributes and applies them to a field editor.
 * FindEditorAttributes fetches the object by path, and ApplyEditAttributes asks its PoleReadOnly
 * first about the whole field and then, if that is editable, about its virtual sub-fields. The
 * answers come from the owned collection, searched by field id.
 */
#include "editor/processes/fields/uRvDocEditAttributes.h"

#include "framework/HbAppFrameworkIntf.h"
#include "platform/di/Container.h"

#include <mutex>

void TRvDocEditAttributesItem::AssignTo(TPersistent* dest) const
{
    // Only a destination of another type is passed to the base; a matching one is complete after
    // these three fields.
    if (auto* d = dynamic_cast<TRvDocEditAttributesItem*>(dest)) {
        d->FAktywny = FAktywny;
        d->FAtrybuty = FAtrybuty;
        d->FPoleId = FPoleId;
        return;
    }
    TCollectionItem::AssignTo(dest);
}

int TRvDocEditAttributesColl::IndexOfPoleId(int32_t poleId) const
{
    // A linear search from the front, so with duplicate ids the lowest index wins.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->PoleId() == poleId)
            return i;
    return -1;
}

TRvDocEditAttributes::TRvDocEditAttributes() : FAttributes(new TRvDocEditAttributesColl(this)) {}

TRvDocEditAttributes::~TRvDocEditAttributes()
{
    delete FAttributes;
}

void TRvDocEditAttributes::SetAttributes(TRvDocEditAttributesColl* value)
{
    // Copies the contents and keeps the own collection, so the caller still owns what it passed
    // in. Passing the own collection back is a no-op.
    if (value != FAttributes)
        FAttributes->Assign(value);
}

bool TRvDocEditAttributes::PoleReadOnly(int32_t poleId)
{
    const int i = FAttributes->IndexOfPoleId(poleId);
    if (i < 0)
        return false;
    const TRvDocEditAttributesItem* item = FAttributes->Items(i);
    // An inactive item leaves its field editable even when efaReadOnly is set, so a setting can be
    // switched off without deleting it.
    return item->Aktywny() && item->Atrybuty().Contains(efaReadOnly);
}

void TRvDocEditAttributes::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TRvDocEditAttributes*>(dest)) {
        d->FAttributes->Assign(FAttributes);
        return;
    }
    THbInterfacedPersistent::AssignTo(dest);
}

QString RvDocEditAttributesPath(const QString& documentId)
{
    return QStringLiteral("%Konfiguracja%\\Dokumenty\\Atrybuty\\") + documentId;
}

IPtr<IRvAppEditorAttributes> FindEditorAttributes(const QString& documentId)
{
    // Null comes back when there is no repository service, when nothing is found under the path,
    // or when the object found lacks the interface. ApplyEditAttributes accepts that null.
    IPtr<IHbObjectRepository> repo = ServiceLocator::TryGetService<IHbObjectRepository>();
    if (!repo)
        return nullptr;
    IPtr<IInterface> intf;
    if (!repo->FindInterface(RvDocEditAttributesPath(documentId), IRvAppEditorAttributes::IID, intf) || !intf)
        return nullptr;
    IPtr<IRvAppEditorAttributes> attributes;
    Supports<IRvAppEditorAttributes>(intf, &attributes);
    return attributes;
}

namespace {

void AddSubFieldRegions(TOknoInput* editor, const TBuforElemInfo& field, IRvAppEditorAttributes* attributes)
{
    for (const TBuforElemInfo* sub : field.FVirtualFields) {
        if (!sub || !sub->IsVirtual())
            continue;
        // A read-only sub-field is covered over its full length, so its own sub-fields are not
        // visited. Only an editable one is searched deeper, with the regions still added to the
        // same editor.
        if (attributes->PoleReadOnly(sub->Numer))
            editor->ReadOnlyRegions.Add(sub->OwnerPhysCharPos(), sub->Len);
        else if (sub->HasVirtual())
            AddSubFieldRegions(editor, *sub, attributes);
    }
}

}  // namespace

void ApplyEditAttributes(TOknoInput* editor, const TBufElemList& layout, IRvAppEditorAttributes* attributes)
{
    if (!editor || !attributes)
        return;
    const TBuforElemInfo* field = layout.GetElem(editor->GetGroupIndex(), editor->GetNrWGr());
    if (attributes->PoleReadOnly(field->Numer)) {
        // Region positions count from 1: a field of length 8 gets start 1 and length 8. Returning
        // here avoids adding sub-field regions inside one that already spans the field.
        editor->ReadOnlyRegions.Add(1, field->Len);
        return;
    }
    AddSubFieldRegions(editor, *field, attributes);
}

void RegisterRvDocEditAttributesTypes()
{
    static std::once_flag once;
    // Repeated calls, also from several threads, register the types a single time.
    std::call_once(once, [] {
        RegisterEnumType<TRvDocEditFieldAttribute>(QStringLiteral("TRvDocEditFieldAttribute"),
                                                   {QStringLiteral("efaReadOnly")},
                                                   QStringLiteral("TRvDocEditFieldAttributes"));
        ClassRegistrar<TRvDocEditAttributesItem>()
            .Property<bool>("Aktywny", &TRvDocEditAttributesItem::Aktywny, &TRvDocEditAttributesItem::SetAktywny)
            .Default(Variant(true))
            .Property<TRvDocEditFieldAttributes>("Atrybuty", &TRvDocEditAttributesItem::Atrybuty,
                                                 &TRvDocEditAttributesItem::SetAtrybuty)
            .Property<int32_t>("PoleId", &TRvDocEditAttributesItem::PoleId, &TRvDocEditAttributesItem::SetPoleId);
        ClassRegistrar<TRvDocEditAttributesColl>();
        ClassRegistrar<TRvDocEditAttributes>().Property<TRvDocEditAttributesColl*>(
            "Attributes", &TRvDocEditAttributes::Attributes, &TRvDocEditAttributes::SetAttributes);
        RegisterClass(TRvDocEditAttributes::StaticClass());
    });
}
