/*
 * Translates key presses into mapped characters, and keeps the list of languages that callers
 * query through interfaces. A key code and shift state are packed into one short-cut word, which
 * FindChars compares with the entries of the mapping collection. Each language item hands out an
 * info object that reads the item live and is detached when the item is destroyed. The mapping and
 * the language list each own their collection, and assigning one to another copies the contents,
 * not the pointer. The registration functions at the end make these classes known to the class
 * registry and, where that service exists, to the object repository.
 */
#include "textui/KeyMapping.h"

#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbBoundObject.h"
#include "platform/di/Container.h"

#include <mutex>

// Packs a key into one word: the low 13 bits hold the key code, and the flags for Shift, Alt and
// Ctrl are added on top. Higher bits of the key are masked off so that they cannot be mistaken for
// flags. In shiftState, bits 0x0003 mean Shift, 0x0004 Ctrl and 0x0008 Alt.
uint16_t KeyToShortCut(uint16_t key, uint16_t shiftState)
{
    uint16_t s = key & 0x1FFF;
    if (ShiftPressed(shiftState))
        s |= KeyShortCutShift;
    if (shiftState & 0x0008)
        s |= KeyShortCutAlt;
    if (shiftState & 0x0004)
        s |= KeyShortCutCtrl;
    return s;
}

bool ShiftPressed(uint16_t shiftState)
{
    return shiftState & 0x0003;
}

// Builds the display text from the parts of the word, with modifiers in the fixed order Shift,
// Ctrl, Alt: key 0x41 with the Shift and Ctrl flags gives "Shift+Ctrl+A". Zero means no short cut
// and gives an empty text.
QString KeyShortCutToText(uint16_t shortCut)
{
    if (shortCut == 0)
        return QString();
    const uint16_t vk = shortCut & 0x1FFF;
    QString key;
    // Digit and letter key codes equal their character codes, so the code itself serves as the
    // name.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        key = QChar(vk);
    else if (vk >= 0x70 && vk <= 0x87)
        key = QStringLiteral("F%1").arg(vk - 0x70 + 1);
    else {
        static const struct { uint16_t Vk; const char* Name; } names[] = {
            {0x08, "BkSp"}, {0x09, "Tab"}, {0x0D, "Enter"}, {0x1B, "Esc"}, {0x20, "Space"}, {0x21, "PgUp"},
            {0x22, "PgDn"}, {0x23, "End"}, {0x24, "Home"}, {0x25, "Left"}, {0x26, "Up"}, {0x27, "Right"},
            {0x28, "Down"}, {0x2D, "Ins"}, {0x2E, "Del"}, {0xBA, ";"}, {0xBB, "="}, {0xBC, ","}, {0xBD, "-"},
            {0xBE, "."}, {0xBF, "/"}, {0xC0, "`"}, {0xDB, "["}, {0xDC, "\\"}, {0xDD, "]"}, {0xDE, "'"},
        };
        for (const auto& n : names)
            if (n.Vk == vk)
                key = QString::fromLatin1(n.Name);
        // A key without a name still gets a distinct text, its decimal code: 0x60 becomes "#96".
        if (key.isEmpty())
            key = QStringLiteral("#%1").arg(vk);
    }
    QString text;
    if (shortCut & KeyShortCutShift)
        text += QStringLiteral("Shift+");
    if (shortCut & KeyShortCutCtrl)
        text += QStringLiteral("Ctrl+");
    if (shortCut & KeyShortCutAlt)
        text += QStringLiteral("Alt+");
    return text + key;
}

// --- TKeyMapItem ---

QString TKeyMapItem::DisplayName() const
{
    // Without a short cut there is no mapping to show, so the inherited name is used.
    if (FShortCut == 0)
        return TCollectionItem::DisplayName();
    return QStringLiteral("%1 => (%2/%3)").arg(KeyShortCutToText(FShortCut), OutCharBig(), OutCharSmall());
}

void TKeyMapItem::AssignTo(TPersistent* dest) const
{
    // A destination of another type goes to the inherited AssignTo; the other AssignTo methods
    // here follow the same pattern.
    if (auto* d = dynamic_cast<TKeyMapItem*>(dest)) {
        d->FOutCharBigCode = FOutCharBigCode;
        d->FOutCharSmallCode = FOutCharSmallCode;
        d->FShortCut = FShortCut;
        return;
    }
    TCollectionItem::AssignTo(dest);
}

// --- TKeyboarMapping ---

TKeyboarMapping::TKeyboarMapping() : FMapping(new TKeyMapColl(this)) {}

TKeyboarMapping::~TKeyboarMapping()
{
    delete FMapping;
}

void TKeyboarMapping::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TKeyboarMapping*>(dest)) {
        // Copies the entries into the destination's own collection. Sharing the pointer would make
        // both destructors delete the same object.
        d->FMapping->Assign(FMapping);
        d->FSeparateLetters = FSeparateLetters;
        return;
    }
    THbInterfacedPersistent::AssignTo(dest);
}

// Appends to chars the character of every entry that matches the key, in collection order; text
// already in chars stays, and no match leaves it unchanged.
void TKeyboarMapping::FindChars(uint16_t keyCode, uint16_t shiftState, QString& chars)
{
    // With separate letters, Shift is part of the short cut, so an entry must carry the Shift flag
    // to match a shifted key. Otherwise the Shift bits are removed first and one entry serves both
    // the small and the big letter.
    const uint16_t shortCut = FSeparateLetters ? KeyToShortCut(keyCode, shiftState)
                                               : KeyToShortCut(keyCode, shiftState & ~uint16_t(0x0003));
    const bool shift = ShiftPressed(shiftState);
    const bool caps = shiftState & 0x0040;
    // Shift and Caps Lock (0x0040) cancel each other out: neither or both give the small
    // character, exactly one gives the big one. Shift alone is true against false, hence big.
    const bool small = shift == caps;
    for (int i = 0; i < FMapping->Count(); ++i) {
        const TKeyMapItem* item = FMapping->GetItems(i);
        if (item->ShortCut() == shortCut)
            chars += small ? item->OutCharSmallCode() : item->OutCharBigCode();
    }
}

// --- languages ---

namespace {

// Read-only view of one language item. It copies nothing, so later changes to the item show
// through, and its plain back pointer does not keep the item alive.
class TRvLanguageInfo : public TInterfacedObject, public virtual IRvAppLanguageInfo {
    HB_CLASS(TRvLanguageInfo, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRvLanguageInfo(TRvLanguagesItem* item) : FItem(item) {}
    QString GetIsoId() override { return FItem ? FItem->IsoId() : QString(); }
    QString GetMapowanie() override { return FItem ? FItem->Mapowanie() : QString(); }
    QString GetNazwa() override { return FItem ? FItem->Nazwa() : QString(); }
    QString GetSkrot() override { return FItem ? FItem->Skrot() : QString(); }
    // The item is going: later questions answer empty texts.
    void Detach() { FItem = nullptr; }

private:
    TRvLanguagesItem* FItem;
};

}  // namespace

// Callers may still hold the info object after the item is gone, so its back pointer must be
// cleared here or the getters would read freed memory.
TRvLanguagesItem::~TRvLanguagesItem()
{
    if (auto* info = dynamic_cast<TRvLanguageInfo*>(FLanguageInfo.get()))
        info->Detach();
}

IPtr<IRvAppLanguageInfo> TRvLanguagesItem::LanguageInfo()
{
    // Created on first request and then kept, so repeated calls return the same object.
    if (!FLanguageInfo)
        FLanguageInfo = IPtr<IRvAppLanguageInfo>(new TRvLanguageInfo(this));
    return FLanguageInfo;
}

void TRvLanguagesItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TRvLanguagesItem*>(dest)) {
        // The five values are copied but not FLanguageInfo, since that object points back to the
        // item it was made for.
        d->FAktywny = FAktywny;
        d->FNazwa = FNazwa;
        d->FSkrot = FSkrot;
        d->FMapowanie = FMapowanie;
        d->FIsoId = FIsoId;
        return;
    }
    TCollectionItem::AssignTo(dest);
}

TRvLanguages::TRvLanguages() : FList(new TRvLanguagesColl(this)) {}

TRvLanguages::~TRvLanguages()
{
    delete FList;
}

void TRvLanguages::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TRvLanguages*>(dest)) {
        d->FList->Assign(FList);
        return;
    }
    THbInterfacedPersistent::AssignTo(dest);
}

IPtr<IRvAppLanguageInfo> TRvLanguages::Items(int index)
{
    // The valid range is 0 to Count() - 1. A -1 from one of the IndexOf searches therefore raises
    // the exception if it is passed on unchecked.
    if (index < 0 || index >= FList->Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FList->GetItems(index)->LanguageInfo();
}

// Shared search behind the three public lookups, which differ in the getter they pass as a member
// pointer. Case is ignored, the first match wins, and -1 means not found.
int TRvLanguages::IndexOf(const QString& text, const QString& (TRvLanguagesItem::*field)() const) const
{
    for (int i = 0; i < FList->Count(); ++i)
        if (QString::compare((FList->GetItems(i)->*field)(), text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TRvLanguages::IndexOfIsoId(const QString& text)
{
    return IndexOf(text, &TRvLanguagesItem::IsoId);
}

int TRvLanguages::IndexOfNazwa(const QString& text)
{
    return IndexOf(text, &TRvLanguagesItem::Nazwa);
}

int TRvLanguages::IndexOfSkrot(const QString& text)
{
    return IndexOf(text, &TRvLanguagesItem::Skrot);
}

// --- registration ---

void RegisterKeyMappingTypes()
{
    // The property tables are built once per process, however often registration is called; the
    // steps after this block run on every call.
    static std::once_flag once;
    std::call_once(once, [] {
        ClassRegistrar<TKeyMapItem>(false)
            .Property<QString>(QStringLiteral("OutCharBig"), &TKeyMapItem::OutCharBig, &TKeyMapItem::SetOutCharBig)
            .Property<QChar>(QStringLiteral("OutCharBigCode"), &TKeyMapItem::OutCharBigCode,
                             &TKeyMapItem::SetOutCharBigCode)
            .Property<QString>(QStringLiteral("OutCharSmall"), &TKeyMapItem::OutCharSmall,
                               &TKeyMapItem::SetOutCharSmall)
            .Property<QChar>(QStringLiteral("OutCharSmallCode"), &TKeyMapItem::OutCharSmallCode,
                             &TKeyMapItem::SetOutCharSmallCode)
            .Property<uint16_t>(QStringLiteral("ShortCut"), &TKeyMapItem::ShortCut, &TKeyMapItem::SetShortCut);
        ClassRegistrar<TKeyMapColl>(false);
        ClassRegistrar<TKeyboarMapping>(false)
            .Property<TKeyMapColl*>(QStringLiteral("Mapping"), &TKeyboarMapping::Mapping, &TKeyboarMapping::SetMapping)
            .Property<bool>(QStringLiteral("SeparateLetters"), &TKeyboarMapping::SeparateLetters,
                            &TKeyboarMapping::SetSeparateLetters);
        ClassRegistrar<TRvLanguagesItem>(false)
            .Property<bool>(QStringLiteral("Aktywny"), &TRvLanguagesItem::Aktywny, &TRvLanguagesItem::SetAktywny)
            .Default(Variant(true))
            .Property<QString>(QStringLiteral("IsoId"), &TRvLanguagesItem::IsoId, &TRvLanguagesItem::SetIsoId)
            .Property<QString>(QStringLiteral("Mapowanie"), &TRvLanguagesItem::Mapowanie,
                               &TRvLanguagesItem::SetMapowanie)
            .Property<QString>(QStringLiteral("Nazwa"), &TRvLanguagesItem::Nazwa, &TRvLanguagesItem::SetNazwa)
            .Property<QString>(QStringLiteral("Skrot"), &TRvLanguagesItem::Skrot, &TRvLanguagesItem::SetSkrot);
        ClassRegistrar<TRvLanguagesColl>(false);
        ClassRegistrar<TRvLanguages>(false).Property<TRvLanguagesColl*>(QStringLiteral("List"), &TRvLanguages::List,
                                                                   &TRvLanguages::SetList);
    });
    // Streamable again after UnregisterKeyMappingTypes.
    RegisterClass(TKeyboarMapping::StaticClass());
    RegisterClass(TRvLanguages::StaticClass());
    // The repository service is optional: without it the classes are still registered, but no kind
    // is announced.
    if (IPtr<IHbObjectRepositoryRegistry> r = ServiceLocator::TryGetService<IHbObjectRepositoryRegistry>()) {
        r->RegisterKind(RvKeyboardOptionKind, QString());
        r->RegisterKindClass(RvKeyboardOptionKind, TKeyboarMapping::StaticClass()->Name(),
                             QStringLiteral("Mapowanie klawiatury"));
        r->RegisterKindClass(RvKeyboardOptionKind, TRvLanguages::StaticClass(), QStringLiteral("Informacje o językach"));
    }
}

void UnregisterKeyMappingTypes()
{
    if (IPtr<IHbObjectRepositoryRegistry> r = ServiceLocator::TryGetService<IHbObjectRepositoryRegistry>())
        r->UnregisterKind(RvKeyboardOptionKind);
    // The two top-level classes that RegisterKeyMappingTypes adds back on each call are withdrawn.
    // The item and collection classes are left alone, because the once-block that registers them
    // will not run again.
    TClassRegistry::Instance().Unregister(TKeyboarMapping::StaticClass());
    TClassRegistry::Instance().Unregister(TRvLanguages::StaticClass());
}
