/*
 * Turns characters into what a dot-matrix printer needs: a byte from a mapping table, or the dots
 * of a downloadable character as a code string. Driver items fetch shared tables and fonts from
 * the object repository by path, then search them by character code. A font fixes one matrix
 * class, and its items create matrices of that class when they join its collection. Mediators,
 * looked up by the same class, move dots between a matrix and an editor grid or a font file. Types
 * and mediators must be registered before they are created by class name or looked up.
 */
#include "editor/printing/drivers/uPrintDriverChars.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbClassLists.h"
#include "framework/HbStrUtils.h"
#include "platform/rtti/Rtti.h"
#include <QHash>
#include <memory>

// ---------------------------------------------------------------- mapping items

void TCharsMappingItem::SetInputCharCode(uint32_t v)
{
    // Setting an equal value raises no change notice, so rewriting the same data does not mark the
    // collection as changed.
    if (v != FInputCharCode) {
        FInputCharCode = v;
        Changed(false);
    }
}

void TCharsMappingItem::SetOutCharCode(uint8_t v)
{
    if (v != FOutCharCode) {
        FOutCharCode = v;
        Changed(false);
    }
}

QString TCharsMappingItem::InputChar() const
{
    // Code 0 stands for "no character" and gives an empty text. Codes above 0xFFFF lose their high
    // bits here: 0x10041 shows as "A", in line with the 16-bit comparison in PrepareChar.
    return FInputCharCode ? QString(QChar(char16_t(FInputCharCode))) : QString();
}

void TCharsMappingItem::SetInputChar(const QString& v)
{
    // A single UTF-16 unit is taken, so a character stored as a surrogate pair contributes its
    // first half.
    SetInputCharCode(v.isEmpty() ? 0 : v.at(0).unicode());
}

QString TCharsMappingItem::OutCharCodeHex() const
{
    // There is no "$" and no padding: 10 gives "A". SetOutCharCodeHex reads that form back.
    return QString::number(FOutCharCode, 16).toUpper();
}

void TCharsMappingItem::SetOutCharCodeHex(const QString& v)
{
    QString t = v.trimmed();
    if (t.startsWith(u'$'))
        t.remove(0, 1);
    // "$1F" gives 31. Empty text fails the conversion and "100" (256) does not fit a byte; both
    // throw before the stored code is touched.
    bool ok = false;
    const uint value = t.toUInt(&ok, 16);
    if (!ok || value > 255)
        throw EConvertError(QStringLiteral("'%s' is not a valid integer value"), {v});
    SetOutCharCode(uint8_t(value));
}

QString TCharsMappingItem::OutCharCodeStr() const
{
    // The byte is shown as the code point of the same number, not as the glyph the printer has at
    // that position.
    return QString(QChar(char16_t(FOutCharCode)));
}

void TCharsMappingItem::SetOutCharCodeStr(const QString& v)
{
    SetOutCharCode(v.isEmpty() ? 0 : uint8_t(v.at(0).unicode()));
}

QString TCharsMappingItem::DisplayName() const
{
    if (FInputCharCode == 0)
        return TCollectionItem::DisplayName();
    return QStringLiteral("Znak: %1 (%2/%3) => %4)")
        .arg(InputChar())
        .arg(FInputCharCode)
        .arg(QString::number(FInputCharCode, 16))
        .arg(FOutCharCode);
}

void TCharsMappingItem::AssignTo(TPersistent* dest) const
{
    // The copy goes through the target's setters, so the target reports the change to its own
    // collection. Other target types are left to the base class.
    if (auto* d = dynamic_cast<TCharsMappingItem*>(dest)) {
        d->SetInputCharCode(FInputCharCode);
        d->SetOutCharCode(FOutCharCode);
        return;
    }
    TCollectionItem::AssignTo(dest);
}

TCharsMappingTable::TCharsMappingTable() : FMappings(new TCharsMappingColl(this)) {}

TCharsMappingTable::~TCharsMappingTable()
{
    delete FMappings;
}

bool TCharsMappingTable::PrepareChar(char16_t AInChar, uint8_t& AOutChar) const
{
    // A linear search in collection order, so an earlier duplicate hides a later one. On a miss
    // AOutChar keeps its old value and the caller must test the result. The generic driver
    // remembers the answer per character, which keeps this loop out of the printing of repeated
    // characters.
    for (int i = 0; i < FMappings->Count(); ++i) {
        const TCharsMappingItem* m = FMappings->GetItems(i);
        if (uint16_t(m->InputCharCode()) == uint16_t(AInChar)) {
            AOutChar = m->OutCharCode();
            return true;
        }
    }
    return false;
}

void TCharsMappingTable::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TCharsMappingTable*>(dest)) {
        d->Name = Name;
        // The items are copied into the collection the target already owns; the pointer itself is
        // not shared, as both destructors delete their own.
        d->FMappings->Assign(FMappings);
        return;
    }
    THbOwnedPersistent::AssignTo(dest);
}

// ---------------------------------------------------------------- driver table items

void TDriverCharsTableItem::SetActive(bool v)
{
    FActive = v;
    // Each of the three setters tries the load again, so path, active flag and design mode may
    // arrive in any order; the one that completes the conditions fetches the table.
    LoadTable();
}

void TDriverCharsTableItem::SetTableOption(const QString& v)
{
    FTableOption = v;
    LoadTable();
}

void TDriverCharsTableItem::SetDesignMode(bool v)
{
    FDesignMode = v;
    LoadTable();
}

void TDriverCharsTableItem::LoadTable()
{
    // Returning here leaves a table from an earlier load in place, so users of MappingTable() must
    // test Active() too, as the driver does.
    if (!FActive || FDesignMode || FTableOption.isEmpty())
        return;
    // The unchecked cast relies on the class passed to GetObject. The table belongs to the
    // repository, so replacing the pointer frees nothing.
    FMappingTable = static_cast<TCharsMappingTable*>(
        HbObjectRepositoryIntf()->GetObject(FTableOption, TCharsMappingTable::StaticClass()));
}

QString TDriverCharsTableItem::DisplayName() const
{
    // Shows the last part of the path: "A\B" gives "B". Without a backslash lastIndexOf returns
    // -1, and mid(0) keeps the whole text.
    const QString tail = FTableOption.mid(FTableOption.lastIndexOf(u'\\') + 1);
    return tail.isEmpty() ? TCollectionItem::DisplayName() : tail;
}

void TDriverCharsTableItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TDriverCharsTableItem*>(dest)) {
        d->Code = Code;
        // DesignMode is not copied: the target's own flag decides whether setting the path loads
        // the table at once.
        d->SetTableOption(FTableOption);
        d->SetActive(FActive);
        return;
    }
    TCollectionItem::AssignTo(dest);
}

// ---------------------------------------------------------------- definitions

void TCharDefinitionAsList::SetDefinition(int AIndex, uint8_t AValue)
{
    if (AIndex < 0)
        return;
    // The list grows on demand: writing index 5 into 2 bytes appends 4 zeros, making 6 bytes, and
    // then sets the last one.
    if (AIndex >= FBytes.size())
        FBytes.append(QByteArray(AIndex + 1 - FBytes.size(), '\0'));
    FBytes[AIndex] = char(AValue);
}

void TCharDefinitionAsList::ReadDefinition(const QString& AText)
{
    FBytes = CodeStrToRawString(AText);
}

QString TCharDefinitionAsList::WriteDefinition() const
{
    QString out;
    // Writes the stored list as it is, without padding or cutting to DefinitionSize. The cast to
    // uint8_t matters where char is signed: 0xFF would otherwise be formatted as a negative
    // number.
    for (char c : FBytes)
        out += u'$' + QString::number(uint8_t(c), 16).toUpper();
    return out;
}

QByteArray TCharDefinitionAsList::PrinterOrder() const
{
    // The cut comes first, so the number of zeros to append cannot be negative. With a size of 11,
    // 4 stored bytes gain 7 zeros and 27 stored bytes lose the last 16.
    QByteArray b = FBytes.left(DefinitionSize());
    b.append(QByteArray(DefinitionSize() - b.size(), '\0'));
    return b;
}

QString TCharDefinitionAsList::PrepareCode() const
{
    QString out;
    // PrinterOrder is virtual, so the matrix class decides the byte order while the text form
    // stays the same. The driver puts this text into its %CharDefinition% macro.
    for (char c : PrinterOrder())
        out += u'#' + QString::number(uint8_t(c));
    return out;
}

void TCharDefinitionAsList::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TCharDefinitionAsList*>(dest)) {
        d->FBytes = FBytes;
        return;
    }
    TCharDefinition::AssignTo(dest);
}

QByteArray TCharDefinition24x9::PrinterOrder() const
{
    QByteArray b(27, '\0');
    // Storage runs band by band, output column by column. Column 2, band 1 is read from 1*9+2 = 11
    // and goes to 2*3+1 = 7. Definition gives 0 past the end, so a short list still fills 27
    // bytes.
    for (int c = 0; c < 9; ++c)
        for (int band = 0; band < 3; ++band)
            b[c * 3 + band] = char(Definition(band * 9 + c));
    return b;
}

// ---------------------------------------------------------------- fonts

TCharInfoItem::~TCharInfoItem()
{
    delete FCharDefinition;
}

void TCharInfoItem::SetDefinitionClass(TClass ACls)
{
    // The same class keeps the existing matrix and its dots; a different class throws them away.
    if (FCharDefinition && FCharDefinition->ClassType() == ACls)
        return;
    delete FCharDefinition;
    // Cleared before the new object is made: if CreateObject throws, the destructor must not
    // delete the old matrix a second time.
    FCharDefinition = nullptr;
    if (ACls)
        FCharDefinition = static_cast<TCharDefinition*>(TClassRegistry::Instance().CreateObject(
            ACls->Name(), TCharDefinition::StaticClass()));
}

void TCharInfoItem::SetCharDefinition(TCharDefinition* v)
{
    if (!v) {
        SetDefinitionClass(nullptr);
        return;
    }
    // The argument is copied and stays the caller's. Matching the class first gives Assign a
    // target of the same kind.
    SetDefinitionClass(v->ClassType());
    FCharDefinition->Assign(v);
}

void TCharInfoItem::SetCollection(TCollection* value)
{
    // The base call comes first, then the item takes the matrix class of the font it joined.
    // ReadRecords depends on this, as it fills the matrix of an item right after adding it.
    // Without a font, or a font without a class, the matrix stays as it was.
    TCollectionItem::SetCollection(value);
    if (auto* c = dynamic_cast<TCharInfoColl*>(value))
        if (TClass cls = c->DefinitionClass())
            SetDefinitionClass(cls);
}

QString TCharInfoItem::DisplayName() const
{
    return QStringLiteral("%1: %2: %3")
        .arg(FCharDefinition ? FCharDefinition->ClassName() : QString())
        .arg(CharCode)
        .arg(Char());
}

void TCharInfoItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TCharInfoItem*>(dest)) {
        d->CharCode = CharCode;
        d->SetCharDefinition(FCharDefinition);
        return;
    }
    TCollectionItem::AssignTo(dest);
}

TClass TCharInfoColl::DefinitionClass() const
{
    auto* font = dynamic_cast<TCharInfo*>(GetOwner());
    return font ? font->DefinitionClass() : nullptr;
}

TCharInfo::TCharInfo() : FItems(new TCharInfoColl(this)) {}

TCharInfo::~TCharInfo()
{
    delete FItems;
}

void TCharInfo::SetCharsDefinitionClassName(const QString& v)
{
    TClass cls = v.isEmpty() ? nullptr : GetClass(v);
    if (cls && !cls->InheritsFrom(TCharDefinition::StaticClass()))
        throw EInvalidCast(QStringLiteral("Class %s is not inherited after: %s"), {v, QStringLiteral("TCharDefinition")});
    // A font holds matrices of one class. Changing it, or clearing it with an empty name, is
    // refused while an item holds a matrix of another class. FDefinitionClass is set after the
    // checks, so a throw leaves the font unchanged.
    for (int i = 0; i < FItems->Count(); ++i)
        if (TCharDefinition* d = FItems->GetItems(i)->CharDefinition(); d && d->ClassType() != cls)
            throw Exception(QStringLiteral("Kolekcja zawiera elementy klasy: %s"), {d->ClassName()});
    FDefinitionClass = cls;
}

bool TCharInfo::CharDefinition(uint32_t ACode, QString& ACharDef) const
{
    for (int i = 0; i < FItems->Count(); ++i) {
        const TCharInfoItem* item = FItems->GetItems(i);
        // An item with the right code but no matrix is passed over, and a later item with the same
        // code can still answer.
        if (item->CharCode == ACode && item->CharDefinition()) {
            ACharDef = item->CharDefinition()->PrepareCode();
            return true;
        }
    }
    ACharDef.clear();
    return false;
}

void TCharInfo::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TCharInfo*>(dest)) {
        // The order matters: the old items go first because the class is written directly, past
        // the check in the setter, and the class must be in place before new items join and take
        // it.
        d->FItems->Clear();
        d->FDefinitionClass = FDefinitionClass;
        d->FItems->Assign(FItems);
        d->Loader = Loader;
        return;
    }
    THbPersistent::AssignTo(dest);
}

void TDriverCharsDefinitionItem::SetDefinitionAdress(const QString& v)
{
    FDefinitionAdress = v;
    // Forgets the font found under the old path so that the next lookup fetches the new one. The
    // repository owns it, so nothing is deleted.
    FCharInfo = nullptr;
}

bool TDriverCharsDefinitionItem::CharDefinition(char16_t AChar, QString& ACharDefCode)
{
    if (!FCharInfo)
        FCharInfo = static_cast<TCharInfo*>(
            HbObjectRepositoryIntf()->GetObject(FDefinitionAdress, TCharInfo::StaticClass()));
    return FCharInfo->CharDefinition(AChar, ACharDefCode);
}

QString TDriverCharsDefinitionItem::DisplayName() const
{
    const QString tail = FDefinitionAdress.mid(FDefinitionAdress.lastIndexOf(u'\\') + 1);
    return tail.isEmpty() ? TCollectionItem::DisplayName() : tail;
}

void TDriverCharsDefinitionItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TDriverCharsDefinitionItem*>(dest)) {
        d->Active = Active;
        d->SetDefinitionAdress(FDefinitionAdress);
        return;
    }
    TCollectionItem::AssignTo(dest);
}

bool TDriverCharsDefinitionColl::CharDefinition(char16_t AChar, QString& ACharDefCode)
{
    // Items are asked in collection order and the first font that has the character wins.
    for (int i = 0; i < Count(); ++i)
        if (GetItems(i)->CharDefinition(AChar, ACharDefCode))
            return true;
    ACharDefCode.clear();
    return false;
}

// ---------------------------------------------------------------- mediators

void TCharDefinitionEditMediator8x11::Prepare()
{
    // SetGridSize takes columns before rows, while Dot and SetDot take the row first.
    FEditor->SetGridSize(11, 8);
}

void TCharDefinitionEditMediator8x11::GetData()
{
    // Dots are only added with OR below, so the old matrix has to be emptied first. Columns after
    // the last dot are not stored and read back as 0.
    FDefinition->Clear();
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 11; ++c)
            if (FEditor->Dot(r, c))
                FDefinition->SetDefinition(c, uint8_t(FDefinition->Definition(c) | (1 << (7 - r))));
}

void TCharDefinitionEditMediator8x11::SetData()
{
    // The mirror of GetData: row 0 is mask 0x80 and row 7 is 0x01, so a byte 0x81 lights the top
    // and bottom dots. Every cell is written, lit or not, so nothing of the previous character
    // remains.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 11; ++c)
            FEditor->SetDot(r, c, FDefinition->Definition(c) & (1 << (7 - r)));
    FEditor->RedrawPreview();
}

void TCharDefinitionEditMediator24x9::Prepare()
{
    FEditor->SetGridSize(9, 24);
    FEditor->EnsureClientHeight(24 * 16 + 10);
}

void TCharDefinitionEditMediator24x9::GetData()
{
    FDefinition->Clear();
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 9; ++c)
            if (FEditor->Dot(r, c)) {
                // Row 13, column 4 lies in band 1: the byte is 1*9+4 = 13 and the bit 7-5 = 2,
                // mask 0x04.
                const int i = (r / 8) * 9 + c;
                FDefinition->SetDefinition(i, uint8_t(FDefinition->Definition(i) | (1 << (7 - r % 8))));
            }
}

void TCharDefinitionEditMediator24x9::SetData()
{
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 9; ++c)
            FEditor->SetDot(r, c, FDefinition->Definition((r / 8) * 9 + c) & (1 << (7 - r % 8)));
    FEditor->RedrawPreview();
}

namespace {

constexpr int FontRecordSize = 27;

// Each record as a new item of the target's class.
template <class F>
void ReadRecords(TStream& AStream, TCharInfoColl* ATarget, F&& AStore)
{
    // Counts from the current stream position: 60 remaining bytes give 2 records, and the last 6
    // are not read.
    const int64_t count = (AStream.Size() - AStream.Position()) / FontRecordSize;
    for (int64_t i = 0; i < count; ++i) {
        const QByteArray rec = AStream.ReadBytes(FontRecordSize);
        // Records are appended after the items already present. They hold matrix bytes alone, so
        // this code sets no character code on the new items.
        TCharInfoItem* item = ATarget->Add();
        auto* def = dynamic_cast<TCharDefinitionAsList*>(item->CharDefinition());
        if (def)
            AStore(*def, rec);
    }
}

struct TMediatorRegistry {
    QHash<TClass, TClass> Edit;
    QHash<TClass, TClass> Load;
};

TMediatorRegistry& Mediators()
{
    // Built on first call, so registration does not depend on the order in which static objects of
    // other source files are initialised.
    static TMediatorRegistry r;
    return r;
}

}  // namespace

void TCharDefinitionLoadMediator8x11::LoadFromStream(TStream& AStream)
{
    ReadRecords(AStream, FTarget, [](TCharDefinitionAsList& d, const QByteArray& rec) {
        // Stores the whole record, though PrinterOrder sends just the first 11 bytes of this
        // matrix.
        for (int i = 0; i < FontRecordSize; ++i)
            d.SetDefinition(i, uint8_t(rec[i]));
    });
}

void TCharDefinitionLoadMediator24x9::LoadFromStream(TStream& AStream)
{
    ReadRecords(AStream, FTarget, [](TCharDefinitionAsList& d, const QByteArray& rec) {
        // The inverse of TCharDefinition24x9::PrinterOrder: the file keeps three bands per column,
        // so record byte 7 (column 2, band 1) goes to list index 11.
        for (int c = 0; c < 9; ++c)
            for (int b = 0; b < 3; ++b)
                d.SetDefinition(b * 9 + c, uint8_t(rec[c * 3 + b]));
    });
}

void RegisterCharDefinitionMediators(TClass ADefinition, TClass AEdit, TClass ALoad)
{
    // Registering a definition class again replaces its earlier mediators.
    Mediators().Edit.insert(ADefinition, AEdit);
    Mediators().Load.insert(ADefinition, ALoad);
}

TCharDefinitionEditMediator* CreateCharDefinitionEditMediator(TClass ADefinitionClass)
{
    // The lookup is by exact class: a class derived from a registered one needs its own
    // registration.
    TClass m = Mediators().Edit.value(ADefinitionClass);
    if (!m)
        throw Exception(QStringLiteral("Nie znaleziono mediatora edycji dla klasy: %s"),
                        {ADefinitionClass ? ADefinitionClass->Name() : QString()});
    // The new mediator has no editor or definition yet; Init must be called before Prepare,
    // GetData or SetData.
    return static_cast<TCharDefinitionEditMediator*>(m->Create());
}

TCharDefinitionLoadMediator* CreateCharDefinitionLoadMediator(TClass ADefinitionClass)
{
    TClass m = Mediators().Load.value(ADefinitionClass);
    if (!m)
        throw Exception(QStringLiteral("Nie znaleziono mediatora ładowania dla klasy: %s"),
                        {ADefinitionClass ? ADefinitionClass->Name() : QString()});
    return static_cast<TCharDefinitionLoadMediator*>(m->Create());
}

void LoadCharInfoFromStream(TCharInfo& AFont, TStream& AStream)
{
    if (!AFont.DefinitionClass())
        throw HbException(QStringLiteral("Obiekt nie ma przypisanej klasy definicji fontu."));
    // The unique_ptr frees the mediator even when reading throws. The target must be set before
    // the load, because records are added straight to it.
    std::unique_ptr<TCharDefinitionLoadMediator> m(CreateCharDefinitionLoadMediator(AFont.DefinitionClass()));
    m->SetTarget(AFont.CharInfoCollection());
    m->LoadFromStream(AStream);
}

void RegisterPrintDriverCharsTypes()
{
    // The character, hexadecimal and string properties are other views of the two numeric codes,
    // so they are marked as not stored.
    ClassRegistrar<TCharsMappingItem>()
        .Property<QString>("InputChar", &TCharsMappingItem::InputChar, &TCharsMappingItem::SetInputChar)
        .NotStored()
        .Property<uint32_t>("InputCharCode", &TCharsMappingItem::InputCharCode, &TCharsMappingItem::SetInputCharCode)
        .Property<uint8_t>("OutCharCode", &TCharsMappingItem::OutCharCode, &TCharsMappingItem::SetOutCharCode)
        .Property<QString>("OutCharCodeHex", &TCharsMappingItem::OutCharCodeHex, &TCharsMappingItem::SetOutCharCodeHex)
        .NotStored()
        .Property<QString>("OutCharCodeStr", &TCharsMappingItem::OutCharCodeStr, &TCharsMappingItem::SetOutCharCodeStr)
        .NotStored();
    ClassRegistrar<TCharsMappingColl>();
    ClassRegistrar<TCharsMappingTable>()
        .Field("Name", &TCharsMappingTable::Name)
        .Property<TCharsMappingColl*>("Mappings", &TCharsMappingTable::Mappings, &TCharsMappingTable::SetMappings);
    // The defaults repeat the initial values of the members in the class; the two must be changed
    // together.
    ClassRegistrar<TDriverCharsTableItem>()
        .Property<bool>("Active", &TDriverCharsTableItem::Active, &TDriverCharsTableItem::SetActive)
        .Default(true)
        .Field("Code", &TDriverCharsTableItem::Code)
        .Property<QString>("TableOption", &TDriverCharsTableItem::TableOption, &TDriverCharsTableItem::SetTableOption)
        .Property<bool>("DesignMode", &TDriverCharsTableItem::DesignMode, &TDriverCharsTableItem::SetDesignMode)
        .Default(false);
    ClassRegistrar<TDriverCharsTableColl>();
    // The text property sits on the base class, which is why the concrete matrix classes below add
    // none of their own.
    ClassRegistrar<TCharDefinition>().Property<QString>("Definition", &TCharDefinition::GetDefinitionText,
                                                        &TCharDefinition::SetDefinitionText);
    ClassRegistrar<TCharDefinitionAsList>();
    ClassRegistrar<TCharDefinition8x11>();
    ClassRegistrar<TCharDefinition24x9>();
    ClassRegistrar<TCharInfoItem>()
        .Field("CharCode", &TCharInfoItem::CharCode)
        .Property<QString>("Char", &TCharInfoItem::Char, &TCharInfoItem::SetChar)
        .NotStored()
        .Property<TCharDefinition*>("CharDefinition", &TCharInfoItem::CharDefinition, &TCharInfoItem::SetCharDefinition);
    ClassRegistrar<TCharInfoColl>();
    ClassRegistrar<TCharInfo>()
        .Property<QString>("CharsDefinitionClassName", &TCharInfo::CharsDefinitionClassName,
                           &TCharInfo::SetCharsDefinitionClassName)
        .Property<TCharInfoColl*>("CharInfoCollection", &TCharInfo::CharInfoCollection, &TCharInfo::SetCharInfoCollection)
        .Field("Loader", &TCharInfo::Loader);
    ClassRegistrar<TDriverCharsDefinitionItem>()
        .Field("Active", &TDriverCharsDefinitionItem::Active)
        .Default(true)
        .Property<QString>("DefinitionAdress", &TDriverCharsDefinitionItem::DefinitionAdress,
                           &TDriverCharsDefinitionItem::SetDefinitionAdress);
    ClassRegistrar<TDriverCharsDefinitionColl>();
    ClassRegistrar<TCharDefinitionEditMediator8x11>();
    ClassRegistrar<TCharDefinitionEditMediator24x9>();
    ClassRegistrar<TCharDefinitionLoadMediator8x11>();
    ClassRegistrar<TCharDefinitionLoadMediator24x9>();
    RegisterSelectedClass(PRINT_CHARS_DEFINITIONS_LIST_ID, TCharDefinition8x11::StaticClass());
    RegisterSelectedClass(PRINT_CHARS_DEFINITIONS_LIST_ID, TCharDefinition24x9::StaticClass());
    // Without this pairing the two Create functions throw for the class, so a new matrix class
    // needs an entry here as well as in the selection list above.
    RegisterCharDefinitionMediators(TCharDefinition8x11::StaticClass(), TCharDefinitionEditMediator8x11::StaticClass(),
                                    TCharDefinitionLoadMediator8x11::StaticClass());
    RegisterCharDefinitionMediators(TCharDefinition24x9::StaticClass(), TCharDefinitionEditMediator24x9::StaticClass(),
                                    TCharDefinitionLoadMediator24x9::StaticClass());
    RegisterKind(QStringLiteral("Druk"), QStringLiteral("Struktury parametrów druku"));
    RegisterKindClass(QStringLiteral("Druk"), TCharsMappingTable::StaticClass(), QStringLiteral("Struktura mapowania znaków"));
}
