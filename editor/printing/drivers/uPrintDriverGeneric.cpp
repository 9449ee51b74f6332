/*
 * Builds the byte stream for a printer whose control codes are data: each kind of command is an
 * item with a code text, and a generator expands the macros in it and decodes the result to bytes.
 * A print call stores its argument in a macro, brings the named codes up to date and then writes
 * the code of its kind. Text is collected and flushed before a code, which keeps the output in
 * order. During a job, finished codes and character lookups are cached; FState stands for the
 * macro values, so each write to a macro must update it too.
 */
#include "editor/printing/drivers/uPrintDriverGeneric.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "framework/HbClassLists.h"
#include "framework/HbStrUtils.h"
#include "platform/rtti/Rtti.h"

namespace {

// Indexed by the enum value, so the order must follow TPrintCodeKind. The same names are
// registered as the enum's texts; a missing last entry would leave a null pointer.
const char* const KindNames[PrintCodeKindCount] = {
    "pckNone", "pckClearBuffer", "pckBackSpace", "pckBiDirectional", "pckCR", "pckLF", "pckCRLF",
    "pckDoubleHeightBegin", "pckDoubleHeightEnd", "pckDoubleWidthBegin", "pckDoubleWidthEnd", "pckBoldBegin",
    "pckBoldEnd", "pckUnderlineBegin", "pckUnderlineEnd", "pckFormFeed", "pckSelectPica", "pckSelectElite",
    "pckSelectCondensed", "pckSelectEliteCondensed", "pckSetNormal", "pckPageLengthInch", "pckPageLengthRows",
    "pckBackFeed", "pckLineFeed", "pckMarginLeft", "pckMarginRight", "pckInitDownload", "pckDefineCharMatrix",
    "pckPrintDefinedChar", "pckCharSetTable", "pckPagePortrait", "pckPageLandscape", "pckGotoPosMetric"};

// The percent signs are part of the names, since Expand looks a macro up together with both of its
// signs.
const QString MacroMarginLeft = QStringLiteral("%MarginLeft%");
const QString MacroMarginRight = QStringLiteral("%MarginRight%");
const QString MacroPageLength = QStringLiteral("%PageLength%");
const QString MacroFontWidth = QStringLiteral("%FontWidth%");
const QString MacroBackFeed = QStringLiteral("%BackFeed%");
const QString MacroLineFeed = QStringLiteral("%LineFeed%");
const QString MacroMetricPos = QStringLiteral("%MetricPos%");
const QString MacroCharDefinition = QStringLiteral("%CharDefinition%");
const QString MacroCharSetCode = QStringLiteral("%CharSetCode%");

// Carriage return, line feed and form feed; every other fallback is empty.
void SetFallbackCodes(std::array<QByteArray, PrintCodeKindCount>& ACodes)
{
    // Clearing first lets a repeated call remove fallbacks set in the meantime.
    for (QByteArray& c : ACodes)
        c.clear();
    ACodes[pckCR] = QByteArray(1, '\r');
    ACodes[pckLF] = QByteArray(1, '\n');
    ACodes[pckFormFeed] = QByteArray(1, '\f');
}

}  // namespace

QString PrintCodeKindName(TPrintCodeKind AKind)
{
    // A value beyond the table is shown as its number instead of reading past the array.
    return AKind < PrintCodeKindCount ? QString::fromLatin1(KindNames[AKind]) : QString::number(AKind);
}

// ---------------------------------------------------------------- generators

THbMacrosResolver* TPrintCodeGenerator::Macros() const
{
    // A generator reaches the macros through its item and the item's collection; a generator
    // without an item, or an item without a collection, gets null.
    TPrintCodeColl* c = FPrintCodeItem ? FPrintCodeItem->Codes() : nullptr;
    return c ? c->Macros() : nullptr;
}

THbProperties* TPrintCodeGenerator::MacroValues() const
{
    TPrintCodeColl* c = FPrintCodeItem ? FPrintCodeItem->Codes() : nullptr;
    return c ? c->MacroValues() : nullptr;
}

void TPrintCodeGenerator::AssignTo(TPersistent* dest) const
{
    // Nothing is left to copy between two generators of one class without settings, and
    // FPrintCodeItem must not be copied, as it ties the target to its own item. Without this
    // return, copying such a generator would end in the base class.
    if (dest && dest->ClassType() == ClassType())
        return;
    THbPersistent::AssignTo(dest);
}

QByteArray TPrintCodeGenerator::Resolved(const QString& AText) const
{
    TPrintCodeColl* c = FPrintCodeItem ? FPrintCodeItem->Codes() : nullptr;
    // Macros are expanded in the text before it is decoded, so a number becomes part of the code:
    // "#%LineFeed%" with a value of 24 is decoded as "#24". Text without a percent sign skips the
    // expansion.
    if (!c || !c->MacroValues() || !AText.contains(u'%'))
        return CodeStrToRawString(AText);
    return CodeStrToRawString(c->Resolve(AText));
}

QByteArray TPrintCodeGeneratorSimple::Prepare()
{
    const QString& code = PrintCodeItem()->PrintCode();
    // A code with macros is made afresh because their values may have changed. A fixed code is
    // decoded once and kept with its source text; FHasDecoded tells an empty code already decoded
    // from one not decoded yet.
    if (code.contains(u'%'))
        return Resolved(code);
    if (!FHasDecoded || FDecodedText != code) {
        FDecoded = CodeStrToRawString(code);
        FDecodedText = code;
        FHasDecoded = true;
    }
    return FDecoded;
}

QString TPrintCodeGeneratorSimple::PrepareMacroValue()
{
    // Macros inside the text stay unexpanded here; Expand resolves them when the named code is
    // used.
    return PrintCodeItem()->PrintCode();
}

QByteArray TPrintCodeGeneratorMultiValue::Prepare()
{
    THbProperties* values = MacroValues();
    const QString& code = PrintCodeItem()->PrintCode();
    if (!values || !values->HasValue(ValueMacroName))
        return Resolved(code);
    THbProperty* macro = values->Values(ValueMacroName);
    const int32_t v = macro->AsInteger();
    // A value within the limit needs one code. A larger one is split: 100 with ValueMax 40 gives
    // the code for 40 twice, each followed by IterationAfterPrintCode, then the code for 20.
    if (ValueMax >= v)
        return Resolved(code);
    QByteArray out;
    try {
        // Reached when the value exceeds ValueMax, so a limit of 0 or less ends in an exception
        // instead of an undefined integer division.
        if (ValueMax <= 0)
            throw EDivByZero(QStringLiteral("Division by zero"));
        // The macro is borrowed to carry the partial values. The driver's FState still holds the
        // full value, so the property must be put back on both ways out; otherwise cached codes
        // and later expansions would disagree.
        macro->SetAsInteger(ValueMax);
        // The full part is the same for each repetition, so it is resolved once and then appended.
        const QByteArray part = Resolved(code) + Resolved(IterationAfterPrintCode);
        for (int32_t i = 0; i < v / ValueMax; ++i)
            out += part;
        macro->SetAsInteger(v % ValueMax);
        out += Resolved(code);
    } catch (...) {
        macro->SetAsInteger(v);
        throw;
    }
    macro->SetAsInteger(v);
    return out;
}

QString TPrintCodeGeneratorMultiValue::PrepareMacroValue()
{
    THbProperties* values = MacroValues();
    const QString& code = PrintCodeItem()->PrintCode();
    const int32_t v = values && values->HasValue(ValueMacroName) ? values->Values(ValueMacroName)->AsInteger() : 0;
    // Unlike Prepare, a limit of 0 or less gives the plain code here instead of an exception.
    if (ValueMax >= v || ValueMax <= 0)
        return code;
    QString out;
    // The text form of the split: a value of 100 with a limit of 40 gives code and separator
    // twice, then the code once more. Macros in it are left for later expansion.
    for (int32_t i = 0; i < v / ValueMax; ++i)
        out += code + IterationAfterPrintCode;
    return out + code;
}

void TPrintCodeGeneratorMultiValue::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TPrintCodeGeneratorMultiValue*>(dest)) {
        d->ValueMax = ValueMax;
        d->ValueMacroName = ValueMacroName;
        d->IterationAfterPrintCode = IterationAfterPrintCode;
        return;
    }
    TPrintCodeGenerator::AssignTo(dest);
}

const QString& TPrintCodeGeneratorFontSelectValue::FontCode() const
{
    // The function returns a reference, so the empty result has to outlive the call.
    static const QString none;
    THbProperties* values = MacroValues();
    const int32_t font = values && values->HasValue(MacroFontWidth) ? values->Values(MacroFontWidth)->AsInteger() : 0;
    // The numbers are the TFontKind values SelectFont writes to %FontWidth%. Other values, or a
    // missing macro, add no font code.
    switch (font) {
    case 1: return CodeOnPica;
    case 2: return CodeOnElite;
    case 3: return CodeOnCondensed;
    case 4: return CodeOnEliteCondensed;
    default: return none;
    }
}

QByteArray TPrintCodeGeneratorFontSelectValue::Prepare()
{
    // Both parts are decoded separately and then joined as bytes, while PrepareMacroValue joins
    // them as text.
    return Resolved(PrintCodeItem()->PrintCode()) + Resolved(FontCode());
}

QString TPrintCodeGeneratorFontSelectValue::PrepareMacroValue()
{
    return PrintCodeItem()->PrintCode() + FontCode();
}

void TPrintCodeGeneratorFontSelectValue::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TPrintCodeGeneratorFontSelectValue*>(dest)) {
        d->CodeOnPica = CodeOnPica;
        d->CodeOnElite = CodeOnElite;
        d->CodeOnCondensed = CodeOnCondensed;
        d->CodeOnEliteCondensed = CodeOnEliteCondensed;
        return;
    }
    TPrintCodeGenerator::AssignTo(dest);
}

// ---------------------------------------------------------------- code items

TPrintCodeItem::~TPrintCodeItem()
{
    delete FGenerator;
}

void TPrintCodeItem::SetKind(TPrintCodeKind v)
{
    // The kind feeds the index behind ByKind. Writing FKind past this setter would leave the index
    // pointing at the old kind.
    if (v != FKind) {
        FKind = v;
        Changed(false);
    }
}

void TPrintCodeItem::SetName(const QString& v)
{
    if (v != FName) {
        FName = v;
        Changed(false);
    }
}

void TPrintCodeItem::SetPrintCode(const QString& v)
{
    if (v != FPrintCode) {
        FPrintCode = v;
        Changed(false);
    }
}

QString TPrintCodeItem::GeneratorClassName() const
{
    return FGenerator ? FGenerator->ClassName() : QString();
}

void TPrintCodeItem::SetGeneratorClassName(const QString& v)
{
    // Naming the current class again keeps the generator and its settings.
    if (v == GeneratorClassName())
        return;
    TPrintCodeGenerator* g = nullptr;
    // The new generator is made before the old one is deleted, so a failing CreateObject leaves
    // the item as it was.
    if (!v.isEmpty())
        g = static_cast<TPrintCodeGenerator*>(
            TClassRegistry::Instance().CreateObject(v, TPrintCodeGenerator::StaticClass()));
    delete FGenerator;
    FGenerator = g;
    if (FGenerator)
        FGenerator->SetPrintCodeItem(this);
    Changed(false);
}

void TPrintCodeItem::SetGenerator(TPrintCodeGenerator* v)
{
    if (!v) {
        SetGeneratorClassName(QString());
        return;
    }
    // The argument stays the caller's: its class is taken over first, then its settings are copied
    // into the item's own generator.
    SetGeneratorClassName(v->ClassName());
    FGenerator->Assign(v);
    // Needed although the class setter reports changes too: for an unchanged class that setter
    // returns early, and the copied settings would go unnoticed.
    Changed(false);
}

QString TPrintCodeItem::DisplayName() const
{
    const QString kind = PrintCodeKindName(FKind);
    return FName.isEmpty() ? kind : QStringLiteral("%1: %2").arg(kind, FName);
}

TPrintCodeColl* TPrintCodeItem::Codes() const
{
    // The cast is unchecked, so these items must live in a TPrintCodeColl. An item without a
    // collection gives null, which the generators test for.
    return static_cast<TPrintCodeColl*>(Collection());
}

void TPrintCodeItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TPrintCodeItem*>(dest)) {
        d->SetKind(FKind);
        d->SetName(FName);
        d->SetPrintCode(FPrintCode);
        d->Description = Description;
        // Copies the generator with its settings; the target ends up with its own object, or with
        // none if the source has none.
        d->SetGenerator(FGenerator);
        return;
    }
    TCollectionItem::AssignTo(dest);
}

TPrintCodeItem* TPrintCodeColl::ByKind(TPrintCodeKind AKind) const
{
    // The index is a cache built on demand, hence the const_cast in a const method. It stays valid
    // until Update or Notify marks it stale.
    if (!FKindIndexValid) {
        auto* self = const_cast<TPrintCodeColl*>(this);
        self->FKindIndex.fill(-1);
        // Running backwards lets the first item of a kind win: with the same kind at positions 5
        // and 2, 5 is written first and then replaced by 2.
        for (int i = Count() - 1; i >= 0; --i)
            if (GetItems(i)->Kind() < PrintCodeKindCount)
                self->FKindIndex[GetItems(i)->Kind()] = i;
        self->FKindIndexValid = true;
    }
    const int i = AKind < PrintCodeKindCount ? FKindIndex[AKind] : -1;
    return i < 0 ? nullptr : GetItems(i);
}

namespace {

// Expands the macros of a text; ADepth counts the values being expanded.
QString Expand(const QString& AText, const QHash<QString, THbProperty*>& AIndex, int ADepth)
{
    QString out;
    out.reserve(AText.size());
    qsizetype i = 0;
    while (i < AText.size()) {
        // Text before a macro is copied along with its value below; a remainder without a complete
        // pair of percent signs is copied unchanged.
        const qsizetype open = AText.indexOf(u'%', i);
        if (open < 0) {
            out += QStringView(AText).mid(i);
            break;
        }
        const qsizetype close = AText.indexOf(u'%', open + 1);
        if (close < 0) {
            out += QStringView(AText).mid(i);
            break;
        }
        const QString name = AText.mid(open, close - open + 1);
        // The index keys are upper case, which makes macro names case-insensitive.
        THbProperty* value = AIndex.value(name.toUpper());
        if (!value) {
            // not a macro: its first sign stays, the second may open one
            out += QStringView(AText).mid(i, close - i);
            // In "50% x %LineFeed%" the first pair gives "% x %", which is no macro. "50% x " is
            // copied and the scan resumes at the second sign, so %LineFeed% is still found.
            i = close;
            continue;
        }
        out += QStringView(AText).mid(i, open - i);
        const QString text = value->Text();
        // A value may name further macros, for example one named code used inside another. The
        // depth limit stops values that refer to themselves, directly or in a circle.
        if (text.contains(u'%')) {
            if (ADepth >= 64)
                throw Exception(QStringLiteral("Circular reference for macro: %s found."), {name});
            out += Expand(text, AIndex, ADepth + 1);
        } else {
            out += text;
        }
        i = close + 1;
    }
    return out;
}

}  // namespace

QString TPrintCodeColl::Resolve(const QString& AText)
{
    // Built on first use. The index holds the property objects, not their texts, so changed values
    // are seen without a rebuild; new properties have to be announced, which PrepareMacros does
    // with MacrosAdded.
    if (FMacroIndex.isEmpty() && FMacroValues)
        for (int i = 0; i < FMacroValues->Count(); ++i)
            FMacroIndex.insert(FMacroValues->Items(i)->Name().toUpper(), FMacroValues->Items(i));
    return Expand(AText, FMacroIndex, 0);
}

void TPrintCodeColl::Update(TCollectionItem* item)
{
    // A changed item may alter a named macro, the kind index and finished codes, so all three are
    // invalidated. The stamp is a counter because the driver compares it with the one it saw last.
    FMacrosPrepare = true;
    FKindIndexValid = false;
    ++FChangeStamp;
    THbCollectionGeneric<TPrintCodeItem>::Update(item);
}

void TPrintCodeColl::Notify(TCollectionItem* item, TCollectionNotification action)
{
    // The same three marks as in Update, here for items that join or leave the collection: both
    // shift positions, and the kind index stores positions.
    FMacrosPrepare = true;
    FKindIndexValid = false;
    ++FChangeStamp;
    THbCollectionGeneric<TPrintCodeItem>::Notify(item, action);
}

void TPrintDriverGenericOptions::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TPrintDriverGenericOptions*>(dest)) {
        d->DefaultCharSetCode = DefaultCharSetCode;
        d->RefreshMargin = RefreshMargin;
        d->FeedSize = FeedSize;
        return;
    }
    TPersistent::AssignTo(dest);
}

// ---------------------------------------------------------------- driver

bool TPrintDriverGeneric::SameString(const QString& A, const QString& B)
{
    // a code kept from the same text shares its data: no need to compare
    return (A.size() == B.size() && A.constData() == B.constData()) || A == B;
}

bool TPrintDriverGeneric::TMacroState::operator==(const TMacroState& AOther) const
{
    // The numbers are compared first because they are cheaper than the strings; a made code is
    // reused only if the whole state agrees.
    if (Ints != AOther.Ints || Others != AOther.Others)
        return false;
    for (size_t i = 0; i < Strs.size(); ++i)
        if (!SameString(Strs[i], AOther.Strs[i]))
            return false;
    return true;
}

TPrintDriverGeneric::TPrintDriverGeneric()
    : FPrintCodes(new TPrintCodeColl(this)),
      FDriverOptions(new TPrintDriverGenericOptions),
      FCharsTableMappings(new TDriverCharsTableColl(this)),
      FCharsTableDefinition(new TDriverCharsDefinitionColl(this)),
      FMacroValues(new THbProperties),
      FMacros(new THbMacrosResolver(HbPropertiesMacroDataSource(FMacroValues, false)))
{
    // The number macros start at 0 so that a code using one before it was set still expands to a
    // number.
    for (const QString& name : {MacroMarginLeft, MacroMarginRight, MacroPageLength, MacroFontWidth, MacroBackFeed,
                                MacroLineFeed}) {
        FMacroValues->Add(name, QString(), pkInteger);
        FMacroValues->Values(name)->SetAsInteger(0);
    }
    for (const QString& name : {MacroMetricPos, MacroCharDefinition, MacroCharSetCode})
        FMacroValues->Add(name, QString(), pkString);
    // The order must follow the mv constants, with the number macros first, since SetMacroStr
    // subtracts mvIntCount to find its place in FState.Strs. FMacro keeps the properties
    // themselves, which saves a lookup by name on each write.
    const QString* names[mvCount] = {&MacroMarginLeft, &MacroMarginRight, &MacroPageLength, &MacroFontWidth,
                                     &MacroBackFeed,   &MacroLineFeed,    &MacroMetricPos,  &MacroCharDefinition,
                                     &MacroCharSetCode};
    for (int i = 0; i < mvCount; ++i)
        FMacro[size_t(i)] = FMacroValues->Values(*names[i]);
    // Generators have no link to the driver; they find the macros through the collection, so it
    // must be given them before a code is made.
    FPrintCodes->SetMacros(FMacros, FMacroValues);
    SetFallbackCodes(FDefaultCodes);
}

TPrintDriverGeneric::~TPrintDriverGeneric()
{
    // The resolver is deleted before the values it was built on.
    delete FMacros;
    delete FMacroValues;
    delete FCharsTableDefinition;
    delete FCharsTableMappings;
    delete FDriverOptions;
    delete FPrintCodes;
}

void TPrintDriverGeneric::InitDefaultCodes()
{
    SetFallbackCodes(FDefaultCodes);
}

void TPrintDriverGeneric::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TPrintDriverGeneric*>(dest)) {
        // Contents are copied into the objects the target already owns, so its collections keep
        // their owner and its codes keep their link to the target's own macros.
        d->FPrintCodes->Assign(FPrintCodes);
        d->FDriverOptions->Assign(FDriverOptions);
        // TPrintDriverGenericOptions::AssignTo does not copy this field, so it is copied here.
        d->FDriverOptions->MetricPosSize = FDriverOptions->MetricPosSize;
        d->FCharsTableMappings->Assign(FCharsTableMappings);
        d->FCharsTableDefinition->Assign(FCharsTableDefinition);
        return;
    }
    TPrintDriverBase::AssignTo(dest);
}

void TPrintDriverGeneric::Write(const QByteArray& ABytes)
{
    // Collected text was printed earlier and must reach the buffer first. FlushText writes to the
    // buffer directly, so the two do not call each other in a loop.
    FlushText();
    if (!ABytes.isEmpty() && Buffer())
        Buffer()->WriteBuffer(ABytes.constData(), ABytes.size());
}

void TPrintDriverGeneric::PrepareMacros()
{
    // Rebuilds the named codes as macros when something has marked them stale. An item named
    // "Bold" becomes %Bold%, which other codes can then use.
    if (!FPrintCodes->MacrosPrepare())
        return;
    for (int i = 0; i < FPrintCodes->Count(); ++i) {
        TPrintCodeItem* item = FPrintCodes->GetItems(i);
        if (item->Name().isEmpty())
            continue;
        const QString name = u'%' + item->Name() + u'%';
        // A new property is added once per name; MacrosAdded tells the collection, whose lookup
        // index does not know it yet.
        if (!FMacroValues->HasValue(name)) {
            FMacroValues->Add(name, QString(), pkString);
            FPrintCodes->MacrosAdded();
        }
        SetNamedMacro(FMacroValues->Values(name),
                    item->Generator() ? item->Generator()->PrepareMacroValue() : item->PrintCode());
    }
    // Cleared after the loop, so if a generator throws, the next code tries again. The state is
    // recorded last, because the loop itself may have raised FState.Others.
    FPrintCodes->SetMacrosPrepare(false);
    FPreparedFor = FState;
}

void TPrintDriverGeneric::CheckCodes()
{
    // A changed collection makes the finished codes worthless. Raising Others gives a new state
    // that no cached code matches, without searching the caches.
    if (FPrintCodes->ChangeStamp() != FSeenCodesStamp) {
        FSeenCodesStamp = FPrintCodes->ChangeStamp();
        ++FState.Others;
    }
    PrepareMacros();
}

QByteArray TPrintDriverGeneric::CodeBytes(TPrintCodeKind AKind)
{
    TPrintCodeItem* item = FPrintCodes->ByKind(AKind);
    // The built-in fallback serves kinds the driver does not define. An item without a generator
    // counts as defined and writes nothing, even for a carriage return.
    if (!item)
        return FDefaultCodes[AKind];
    if (!item->Generator())
        return QByteArray();
    // Outside a job no cache is used, because PrintBefore is what empties it of codes made
    // earlier.
    if (!FInJob)
        return item->Generator()->Prepare();
    std::vector<TMadeCode>& made = FMadeCodes[AKind];
    // A code is reused when it was made under the same macro values and the same named codes.
    for (const TMadeCode& m : made)
        if (m.State == FState)
            return m.Bytes;
    // The code is made before a slot is chosen, so an exception leaves the cache unchanged.
    TMadeCode m{FState, item->Generator()->Prepare()};
    if (made.size() < MadeCodesPerKind) {
        made.push_back(std::move(m));
        return made.back().Bytes;
    }
    // Once the list is full, slots are overwritten in turn from slot 0, so the code made longest
    // ago is replaced first.
    uint8_t& next = FMadeCodesNext[AKind];
    TMadeCode& slot = made[next];
    next = uint8_t((next + 1) % MadeCodesPerKind);
    slot = std::move(m);
    return slot.Bytes;
}

void TPrintDriverGeneric::PrintCode(TPrintCodeKind AKind)
{
    FlushText();  // the text before stays written if making the code fails
    // Has to run before CodeBytes: it can change FState, which CodeBytes uses as its key.
    CheckCodes();
    Write(CodeBytes(AKind));
}

void TPrintDriverGeneric::SetMacroInt(int AMacro, int32_t AValue)
{
    // Property and state must be written together. Changing just the property would make CodeBytes
    // return a code made for the old value.
    FMacro[size_t(AMacro)]->SetAsInteger(AValue);
    FState.Ints[size_t(AMacro)] = AValue;
}

void TPrintDriverGeneric::SetMacroStr(int AMacro, const QString& AValue)
{
    FMacro[size_t(AMacro)]->SetAsString(AValue);
    FState.Strs[size_t(AMacro - mvIntCount)] = AValue;
}

void TPrintDriverGeneric::SetNamedMacro(THbProperty* AMacro, const QString& AValue)
{
    // An equal text leaves the state alone, so rebuilding the named codes without a real change
    // keeps the cached codes usable.
    if (AMacro->AsString() == AValue)
        return;
    AMacro->SetAsString(AValue);
    ++FState.Others;
}

void TPrintDriverGeneric::PrintBefore()
{
    // Leaving design mode makes each active item with a path load its table. This has to come
    // before the lookup cache is emptied and filled from those tables.
    for (int i = 0; i < FCharsTableMappings->Count(); ++i)
        FCharsTableMappings->GetItems(i)->SetDesignMode(false);
    ForgetTableChars();
    ForgetMadeCodes();
    // No table counts as selected yet, so the first character takes the full route through
    // PrintOne.
    FCurrentTable = TableNone;
    FInJob = true;
}

void TPrintDriverGeneric::PrintAfter()
{
    FInJob = false;
    FCurrentTable = TableNone;
    ForgetMadeCodes();
}

void TPrintDriverGeneric::ForgetMadeCodes()
{
    for (std::vector<TMadeCode>& made : FMadeCodes)
        made.clear();
    // The lists are empty again, so the replacement turn must also restart at slot 0.
    FMadeCodesNext.fill(0);
}

void TPrintDriverGeneric::SelectCharSet(TDriverCharsTableItem* ATableItem)
{
    const QString& wanted = ATableItem ? ATableItem->Code : FDriverOptions->DefaultCharSetCode;
    // The current table is unknown until PrintOne sets it again. If the code below throws, the
    // short route in Print cannot trust a selection that was not completed.
    FCurrentTable = TableNone;
    // Consecutive characters of one set send the selecting code once.
    if (SameString(wanted, FCurrentCharSetCode))
        return;
    SetMacroStr(mvCharSetCode, wanted);
    PrintCode(pckCharSetTable);
    // Remembered after the code was written, so a failed selection is tried again for the next
    // character.
    FCurrentCharSetCode = wanted;
}

void TPrintDriverGeneric::FlushText()
{
    if (FTextSize == 0)
        return;
    // Without a buffer the collected text is dropped, as Write does with codes.
    if (Buffer())
        Buffer()->WriteBuffer(FText.data(), FTextSize);
    FTextSize = 0;
}

int32_t TPrintDriverGeneric::TableChar(char16_t AChar)
{
    // Low codes are kept in an array and the rest in a hash. Misses are stored as -1, so they are
    // not searched again; CharNotLookedUp marks an empty array entry.
    if (AChar < FCharCacheLow.size() && FCharCacheLow[AChar] != CharNotLookedUp)
        return FCharCacheLow[AChar];
    auto cached = FCharCache.constFind(AChar);
    if (cached != FCharCache.constEnd())
        return *cached;
    int32_t found = -1;
    // Tables are tried in order and the first active one with the character wins. Position and
    // byte share one number: table 2 with byte 164 gives 2*256+164 = 676, taken apart again with /
    // 256 and % 256.
    for (int i = 0; i < FCharsTableMappings->Count() && found < 0; ++i) {
        TDriverCharsTableItem* t = FCharsTableMappings->GetItems(i);
        uint8_t out = 0;
        if (t->Active() && t->MappingTable() && t->MappingTable()->PrepareChar(AChar, out))
            found = i * 256 + out;
    }
    if (AChar < FCharCacheLow.size())
        FCharCacheLow[AChar] = found;
    else
        FCharCache.insert(AChar, found);
    return found;
}

void TPrintDriverGeneric::ForgetTableChars()
{
    FCharCache.clear();
    FCharCacheLow.fill(CharNotLookedUp);
}

void TPrintDriverGeneric::Print(char16_t AChar)
{
    PrintOne(AChar);
    FlushText();
}

void TPrintDriverGeneric::PrintOne(char16_t AChar)
{
    // The base class sees the original character, before 0 is replaced by a space for the lookup.
    TPrintDriverBase::Print(AChar);
    if (AChar == 0)
        AChar = u' ';
    const int32_t cached = TableChar(AChar);
    // The count is tested because the cached position may come from before tables were removed.
    if (cached >= 0 && cached / 256 < FCharsTableMappings->Count()) {
        SelectCharSet(FCharsTableMappings->GetItems(cached / 256));
        // The short route in Print(QString) is opened during a job alone, since PrintBefore is
        // what empties the lookup cache.
        if (FInJob)
            FCurrentTable = cached / 256;
        AddText(char(cached % 256));
        return;
    }
    // Downloaded and plain characters are both printed under the default set, so it is selected
    // before either.
    SelectCharSet(nullptr);
    if (FInJob)
        FCurrentTable = TableDefault;
    if (AChar > 128 && FCharsTableDefinition->Count() > 0) {
        QString code;
        if (FCharsTableDefinition->CharDefinition(AChar, code)) {
            // The matrix travels as a macro, so the driver's code decides what surrounds it.
            SetMacroStr(mvCharDefinition, code);
            PrintCode(pckPrintDefinedChar);
            return;
        }
    }
    // a character no table of the printer holds prints as "#": its code
    // point as a byte would be another table's glyph (0xDF under ESC t 0)
    AddText(AChar >= 128 ? '#' : char(AChar));
}

void TPrintDriverGeneric::Print(const QString& AText)
{
    for (QChar qc : AText) {
        // a character of the table already selected, or plain ASCII under
        // the default code: only its byte is written
        const char16_t c = qc.unicode();
        // A zero has to go through PrintOne, which turns it into a space.
        if (c != 0 && c < FCharCacheLow.size() && FCurrentTable != TableNone) {
            const int32_t v = FCharCacheLow[c];
            // With table 2 current, a cached 676 matches and byte 164 is written. A character not
            // looked up yet must fail both tests, so CharNotLookedUp has to be negative and
            // different from -1.
            if (v >= 0 ? v / 256 == FCurrentTable : (v == -1 && c < 128 && FCurrentTable == TableDefault)) {
                // This route skips the base class call in PrintOne, so it moves the carriage
                // itself.
                SetCarriagePos(CarriagePos() + CurrFontWidth());
                AddText(v >= 0 ? char(v % 256) : char(c));
                continue;
            }
        }
        PrintOne(c);
    }
    // One flush for the whole text, instead of one per character as in Print(char16_t).
    FlushText();
}

int32_t TPrintDriverGeneric::ConvertFeed(int32_t AValue)
{
    if (AValue == 0 || AValue == 1)
        return 1;
    // The division remainder is carried to the next feed, so rounding does not add up. With
    // FeedSize 180, three feeds of 10 give 8, 8 and 9, with rests 72, 144 and 0: together 25,
    // exactly 30*180/216. The 64-bit product avoids overflow.
    const int64_t t = int64_t(AValue) * FDriverOptions->FeedSize + FDriverOptions->FFeedRest;
    FDriverOptions->FFeedRest = int32_t(t % 216);
    int32_t n = int32_t(t / 216);
    // The result 26 is not returned: 25 is, and the missing unit is added to the rest. With
    // FeedSize 216, a feed of 26 gives 25 and a following 10 gives 11.
    if (n == 26) {
        n = 25;
        FDriverOptions->FFeedRest += 216;
    }
    return n;
}

void TPrintDriverGeneric::PrintCodeBackFeed(int32_t N)
{
    // The macro has to be set before PrintCode, which expands it and uses the state as its cache
    // key.
    SetMacroInt(mvBackFeed, ConvertFeed(N));
    PrintCode(pckBackFeed);
}

void TPrintDriverGeneric::PrintCodeLineFeed(int32_t ASize)
{
    SetMacroInt(mvLineFeed, ConvertFeed(ASize));
    PrintCode(pckLineFeed);
}

void TPrintDriverGeneric::PrintCodeCR()
{
    TPrintDriverBase::PrintCodeCR();
    PrintCode(pckCR);
}

void TPrintDriverGeneric::PrintCodeFormFeed()
{
    TPrintDriverBase::PrintCodeFormFeed();
    PrintCode(pckFormFeed);
}

void TPrintDriverGeneric::PrintCodeCRLF()
{
    // A driver with its own line end gets that code alone; the font and margin codes below are not
    // repeated after it.
    if (FPrintCodes->ByKind(pckCRLF)) {
        // the head is back at the line start after a line end of the driver's own
        SetCarriagePos(0);
        PrintCode(pckCRLF);
        return;
    }
    PrintCodeCR();
    // Takes the built-in line feed directly; an item of kind pckLF is not consulted here.
    Write(FDefaultCodes[pckLF]);
    PrintCodeSelectPicaCondensed();
    if (FDriverOptions->RefreshMargin) {
        // Sends the current margins again with unchanged values, then the font once more after
        // them.
        PrintCodeMarginLeft(MarginLeft());
        PrintCodeMarginRight(MarginRight());
        PrintCodeSelectPicaCondensed();
    }
}

void TPrintDriverGeneric::PrintCodeGotoPosMetric(int32_t AValue)
{
    if (!FPrintCodes->ByKind(pckGotoPosMetric)) {
        TPrintDriverBase::PrintCodeGotoPosMetric(AValue);
        return;
    }
    // Multiplied in 64 bits before dividing, to keep precision without overflow. With
    // MetricPosSize 60, a value of 2540 gives 600, sent low byte first as "#88#2", since 600 =
    // 2*256+88.
    const int32_t p = int32_t(int64_t(AValue) * FDriverOptions->MetricPosSize / 254);
    SetMacroStr(mvMetricPos, QStringLiteral("#%1#%2").arg(p % 256).arg(uint16_t(p / 256)));
    PrintCode(pckGotoPosMetric);
}

void TPrintDriverGeneric::PrintCodeMarginLeft(uint8_t ASize)
{
    TPrintDriverBase::PrintCodeMarginLeft(ASize);
    SetMacroInt(mvMarginLeft, ASize);
    PrintCode(pckMarginLeft);
}

void TPrintDriverGeneric::PrintCodeMarginRight(uint8_t ASize)
{
    TPrintDriverBase::PrintCodeMarginRight(ASize);
    SetMacroInt(mvMarginRight, ASize);
    PrintCode(pckMarginRight);
}

void TPrintDriverGeneric::PrintCodeSetPageLength(uint8_t ALen, uint8_t AJedn)
{
    SetMacroInt(mvPageLength, ALen);
    // Other values of AJedn write no code, though the macro has already been set.
    if (AJedn == 0)
        PrintCode(pckPageLengthInch);
    else if (AJedn == 1)
        PrintCode(pckPageLengthRows);
}

void TPrintDriverGeneric::SelectFont(TFontKind AFont, TPrintCodeKind AKind)
{
    // Font and macro are set before the named codes are rebuilt, because the font-dependent
    // generator picks its text by %FontWidth%. String macros are left out of the test below: they
    // stay unexpanded in the named texts and are resolved on use.
    SetCurrFontKind(AFont);
    SetMacroInt(mvFontWidth, int32_t(AFont));
    // the named codes follow the font and the number macros (a split value's
    // count); within a job they are made again only when one of those changed
    if (!FInJob || FState.Ints != FPreparedFor.Ints || FState.Others != FPreparedFor.Others)
        FPrintCodes->SetMacrosPrepare(true);
    PrintCode(AKind);
}

void RegisterPrintDriverGenericTypes()
{
    // The enum texts come from KindNames, so the registered names and PrintCodeKindName cannot
    // drift apart.
    QStringList names;
    for (const char* n : KindNames)
        names.append(QString::fromLatin1(n));
    RegisterEnumType<TPrintCodeKind>("TPrintCodeKind", names);
    ClassRegistrar<TPrintCodeGeneratorSimple>();
    ClassRegistrar<TPrintCodeGeneratorMultiValue>()
        .Field("ValueMax", &TPrintCodeGeneratorMultiValue::ValueMax)
        .Field("ValueMacroName", &TPrintCodeGeneratorMultiValue::ValueMacroName)
        .Field("IterationAfterPrintCode", &TPrintCodeGeneratorMultiValue::IterationAfterPrintCode);
    ClassRegistrar<TPrintCodeGeneratorFontSelectValue>()
        .Field("CodeOnPica", &TPrintCodeGeneratorFontSelectValue::CodeOnPica)
        .Field("CodeOnElite", &TPrintCodeGeneratorFontSelectValue::CodeOnElite)
        .Field("CodeOnCondensed", &TPrintCodeGeneratorFontSelectValue::CodeOnCondensed)
        .Field("CodeOnEliteCondensed", &TPrintCodeGeneratorFontSelectValue::CodeOnEliteCondensed);
    // The generator's class name and the generator itself are separate properties; setting either
    // one replaces the generator when the class differs.
    ClassRegistrar<TPrintCodeItem>()
        .Property<TPrintCodeKind>("Kind", &TPrintCodeItem::Kind, &TPrintCodeItem::SetKind)
        .Property<QString>("Name", &TPrintCodeItem::Name, &TPrintCodeItem::SetName)
        .Property<QString>("PrintCode", &TPrintCodeItem::PrintCode, &TPrintCodeItem::SetPrintCode)
        .Property<QString>("GeneratorClassName", &TPrintCodeItem::GeneratorClassName,
                           &TPrintCodeItem::SetGeneratorClassName)
        .Property<TPrintCodeGenerator*>("Generator", &TPrintCodeItem::Generator, &TPrintCodeItem::SetGenerator)
        .Field("Description", &TPrintCodeItem::Description);
    ClassRegistrar<TPrintCodeColl>();
    // The defaults must agree with the initial values of the option members.
    ClassRegistrar<TPrintDriverGenericOptions>()
        .Field("RefreshMargin", &TPrintDriverGenericOptions::RefreshMargin)
        .Default(true)
        .Field("DefaultCharSetCode", &TPrintDriverGenericOptions::DefaultCharSetCode)
        .Field("FeedSize", &TPrintDriverGenericOptions::FeedSize)
        .Default(216)
        .Field("MetricPosSize", &TPrintDriverGenericOptions::MetricPosSize)
        .Default(60);
    ClassRegistrar<TPrintDriverGeneric>()
        .Property<TPrintCodeColl*>("PrintCodes", &TPrintDriverGeneric::PrintCodes, &TPrintDriverGeneric::SetPrintCodes)
        .Property<TPrintDriverGenericOptions*>("DriverOptions", &TPrintDriverGeneric::DriverOptions,
                                               &TPrintDriverGeneric::SetDriverOptions)
        .Property<TDriverCharsTableColl*>("CharsTableMappings", &TPrintDriverGeneric::CharsTableMappings,
                                          &TPrintDriverGeneric::SetCharsTableMappings)
        .Property<TDriverCharsDefinitionColl*>("CharsTableDefinition", &TPrintDriverGeneric::CharsTableDefinition,
                                               &TPrintDriverGeneric::SetCharsTableDefinition);
    // The list offers the generator classes for choosing; a new generator needs both its
    // registration above and an entry here.
    RegisterSelectedClass(PRINT_DRIVER_ITEM_GENERATOR_LIST_ID, TPrintCodeGeneratorSimple::StaticClass(),
                          QStringLiteral("Generator statyczny"));
    RegisterSelectedClass(PRINT_DRIVER_ITEM_GENERATOR_LIST_ID, TPrintCodeGeneratorMultiValue::StaticClass(),
                          QStringLiteral("Generator z podziałem wielkości"));
    RegisterSelectedClass(PRINT_DRIVER_ITEM_GENERATOR_LIST_ID, TPrintCodeGeneratorFontSelectValue::StaticClass(),
                          QStringLiteral("Generator zależny od fontu"));
    RegisterKindClass(RV_PRINT_DRIVERS_KIND, TPrintDriverGeneric::StaticClass(), QStringLiteral("Sterownik uniwersalny"));
}
