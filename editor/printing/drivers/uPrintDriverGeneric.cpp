#include "editor/printing/drivers/uPrintDriverGeneric.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "framework/HbClassLists.h"
#include "framework/HbStrUtils.h"
#include "platform/rtti/Rtti.h"

namespace {

const char* const KindNames[PrintCodeKindCount] = {
    "pckNone", "pckClearBuffer", "pckBackSpace", "pckBiDirectional", "pckCR", "pckLF", "pckCRLF",
    "pckDoubleHeightBegin", "pckDoubleHeightEnd", "pckDoubleWidthBegin", "pckDoubleWidthEnd", "pckBoldBegin",
    "pckBoldEnd", "pckUnderlineBegin", "pckUnderlineEnd", "pckFormFeed", "pckSelectPica", "pckSelectElite",
    "pckSelectCondensed", "pckSelectEliteCondensed", "pckSetNormal", "pckPageLengthInch", "pckPageLengthRows",
    "pckBackFeed", "pckLineFeed", "pckMarginLeft", "pckMarginRight", "pckInitDownload", "pckDefineCharMatrix",
    "pckPrintDefinedChar", "pckCharSetTable", "pckPagePortrait", "pckPageLandscape", "pckGotoPosMetric"};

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
    for (QByteArray& c : ACodes)
        c.clear();
    ACodes[pckCR] = QByteArray(1, '\r');
    ACodes[pckLF] = QByteArray(1, '\n');
    ACodes[pckFormFeed] = QByteArray(1, '\f');
}

}  // namespace

QString PrintCodeKindName(TPrintCodeKind AKind)
{
    return AKind < PrintCodeKindCount ? QString::fromLatin1(KindNames[AKind]) : QString::number(AKind);
}

// ---------------------------------------------------------------- generators

THbMacrosResolver* TPrintCodeGenerator::Macros() const
{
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
    if (dest && dest->ClassType() == ClassType())
        return;
    THbPersistent::AssignTo(dest);
}

QByteArray TPrintCodeGenerator::Resolved(const QString& AText) const
{
    TPrintCodeColl* c = FPrintCodeItem ? FPrintCodeItem->Codes() : nullptr;
    if (!c || !c->MacroValues() || !AText.contains(u'%'))
        return CodeStrToRawString(AText);
    return CodeStrToRawString(c->Resolve(AText));
}

QByteArray TPrintCodeGeneratorSimple::Prepare()
{
    const QString& code = PrintCodeItem()->PrintCode();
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
    if (ValueMax >= v)
        return Resolved(code);
    QByteArray out;
    try {
        if (ValueMax <= 0)
            throw EDivByZero(QStringLiteral("Division by zero"));
        macro->SetAsInteger(ValueMax);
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
    if (ValueMax >= v || ValueMax <= 0)
        return code;
    QString out;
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
    static const QString none;
    THbProperties* values = MacroValues();
    const int32_t font = values && values->HasValue(MacroFontWidth) ? values->Values(MacroFontWidth)->AsInteger() : 0;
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
    if (v == GeneratorClassName())
        return;
    TPrintCodeGenerator* g = nullptr;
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
    SetGeneratorClassName(v->ClassName());
    FGenerator->Assign(v);
    Changed(false);
}

QString TPrintCodeItem::DisplayName() const
{
    const QString kind = PrintCodeKindName(FKind);
    return FName.isEmpty() ? kind : QStringLiteral("%1: %2").arg(kind, FName);
}

TPrintCodeColl* TPrintCodeItem::Codes() const
{
    return static_cast<TPrintCodeColl*>(Collection());
}

void TPrintCodeItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TPrintCodeItem*>(dest)) {
        d->SetKind(FKind);
        d->SetName(FName);
        d->SetPrintCode(FPrintCode);
        d->Description = Description;
        d->SetGenerator(FGenerator);
        return;
    }
    TCollectionItem::AssignTo(dest);
}

TPrintCodeItem* TPrintCodeColl::ByKind(TPrintCodeKind AKind) const
{
    if (!FKindIndexValid) {
        auto* self = const_cast<TPrintCodeColl*>(this);
        self->FKindIndex.fill(-1);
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
        THbProperty* value = AIndex.value(name.toUpper());
        if (!value) {
            // not a macro: its first sign stays, the second may open one
            out += QStringView(AText).mid(i, close - i);
            i = close;
            continue;
        }
        out += QStringView(AText).mid(i, open - i);
        const QString text = value->Text();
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
    if (FMacroIndex.isEmpty() && FMacroValues)
        for (int i = 0; i < FMacroValues->Count(); ++i)
            FMacroIndex.insert(FMacroValues->Items(i)->Name().toUpper(), FMacroValues->Items(i));
    return Expand(AText, FMacroIndex, 0);
}

void TPrintCodeColl::Update(TCollectionItem* item)
{
    FMacrosPrepare = true;
    FKindIndexValid = false;
    THbCollectionGeneric<TPrintCodeItem>::Update(item);
}

void TPrintCodeColl::Notify(TCollectionItem* item, TCollectionNotification action)
{
    FMacrosPrepare = true;
    FKindIndexValid = false;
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

TPrintDriverGeneric::TPrintDriverGeneric()
    : FPrintCodes(new TPrintCodeColl(this)),
      FDriverOptions(new TPrintDriverGenericOptions),
      FCharsTableMappings(new TDriverCharsTableColl(this)),
      FCharsTableDefinition(new TDriverCharsDefinitionColl(this)),
      FMacroValues(new THbProperties),
      FMacros(new THbMacrosResolver(HbPropertiesMacroDataSource(FMacroValues, false)))
{
    for (const QString& name : {MacroMarginLeft, MacroMarginRight, MacroPageLength, MacroFontWidth, MacroBackFeed,
                                MacroLineFeed}) {
        FMacroValues->Add(name, QString(), pkInteger);
        FMacroValues->Values(name)->SetAsInteger(0);
    }
    for (const QString& name : {MacroMetricPos, MacroCharDefinition, MacroCharSetCode})
        FMacroValues->Add(name, QString(), pkString);
    FPrintCodes->SetMacros(FMacros, FMacroValues);
    SetFallbackCodes(FDefaultCodes);
}

TPrintDriverGeneric::~TPrintDriverGeneric()
{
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
        d->FPrintCodes->Assign(FPrintCodes);
        d->FDriverOptions->Assign(FDriverOptions);
        d->FDriverOptions->MetricPosSize = FDriverOptions->MetricPosSize;
        d->FCharsTableMappings->Assign(FCharsTableMappings);
        d->FCharsTableDefinition->Assign(FCharsTableDefinition);
        return;
    }
    TPrintDriverBase::AssignTo(dest);
}

void TPrintDriverGeneric::Write(const QByteArray& ABytes)
{
    if (!ABytes.isEmpty() && Buffer())
        Buffer()->WriteBuffer(ABytes.constData(), ABytes.size());
}

void TPrintDriverGeneric::PrepareMacros()
{
    if (!FPrintCodes->MacrosPrepare())
        return;
    for (int i = 0; i < FPrintCodes->Count(); ++i) {
        TPrintCodeItem* item = FPrintCodes->GetItems(i);
        if (item->Name().isEmpty())
            continue;
        const QString name = u'%' + item->Name() + u'%';
        if (!FMacroValues->HasValue(name)) {
            FMacroValues->Add(name, QString(), pkString);
            FPrintCodes->MacrosAdded();
        }
        FMacroValues->Values(name)->SetAsString(item->Generator() ? item->Generator()->PrepareMacroValue()
                                                                  : item->PrintCode());
    }
    FPrintCodes->SetMacrosPrepare(false);
}

void TPrintDriverGeneric::PrintCode(TPrintCodeKind AKind)
{
    PrepareMacros();
    TPrintCodeItem* item = FPrintCodes->ByKind(AKind);
    if (!item) {
        Write(FDefaultCodes[AKind]);
        return;
    }
    if (item->Generator())
        Write(item->Generator()->Prepare());
}

void TPrintDriverGeneric::SetMacroInt(const QString& AName, int32_t AValue)
{
    FMacroValues->Values(AName)->SetAsInteger(AValue);
}

void TPrintDriverGeneric::SetMacroStr(const QString& AName, const QString& AValue)
{
    FMacroValues->Values(AName)->SetAsString(AValue);
}

void TPrintDriverGeneric::PrintBefore()
{
    for (int i = 0; i < FCharsTableMappings->Count(); ++i)
        FCharsTableMappings->GetItems(i)->SetDesignMode(false);
    FCharCache.clear();
}

void TPrintDriverGeneric::SelectCharSet(TDriverCharsTableItem* ATableItem)
{
    const QString& wanted = ATableItem ? ATableItem->Code : FDriverOptions->DefaultCharSetCode;
    if (wanted == FCurrentCharSetCode)
        return;
    SetMacroStr(MacroCharSetCode, wanted);
    PrintCode(pckCharSetTable);
    FCurrentCharSetCode = wanted;
}

void TPrintDriverGeneric::Print(char16_t AChar)
{
    TPrintDriverBase::Print(AChar);
    if (AChar == 0)
        AChar = u' ';
    auto cached = FCharCache.constFind(AChar);
    if (cached == FCharCache.constEnd()) {
        int32_t found = -1;
        for (int i = 0; i < FCharsTableMappings->Count() && found < 0; ++i) {
            TDriverCharsTableItem* t = FCharsTableMappings->GetItems(i);
            uint8_t out = 0;
            if (t->Active() && t->MappingTable() && t->MappingTable()->PrepareChar(AChar, out))
                found = i * 256 + out;
        }
        cached = FCharCache.insert(AChar, found);
    }
    if (*cached >= 0 && *cached / 256 < FCharsTableMappings->Count()) {
        SelectCharSet(FCharsTableMappings->GetItems(*cached / 256));
        const char out = char(*cached % 256);
        if (Buffer())
            Buffer()->WriteBuffer(&out, 1);
        return;
    }
    SelectCharSet(nullptr);
    if (AChar > 128 && FCharsTableDefinition->Count() > 0) {
        QString code;
        if (FCharsTableDefinition->CharDefinition(AChar, code)) {
            SetMacroStr(MacroCharDefinition, code);
            PrintCode(pckPrintDefinedChar);
            return;
        }
    }
    // a character no table of the printer holds prints as "#": its code
    // point as a byte would be another table's glyph (0xDF under ESC t 0)
    const char b = AChar >= 128 ? '#' : char(AChar);
    if (Buffer())
        Buffer()->WriteBuffer(&b, 1);
}

void TPrintDriverGeneric::Print(const QString& AText)
{
    for (QChar c : AText)
        Print(c.unicode());
}

int32_t TPrintDriverGeneric::ConvertFeed(int32_t AValue)
{
    if (AValue == 0 || AValue == 1)
        return 1;
    const int64_t t = int64_t(AValue) * FDriverOptions->FeedSize + FDriverOptions->FFeedRest;
    FDriverOptions->FFeedRest = int32_t(t % 216);
    int32_t n = int32_t(t / 216);
    if (n == 26) {
        n = 25;
        FDriverOptions->FFeedRest += 216;
    }
    return n;
}

void TPrintDriverGeneric::PrintCodeBackFeed(int32_t N)
{
    SetMacroInt(MacroBackFeed, ConvertFeed(N));
    PrintCode(pckBackFeed);
}

void TPrintDriverGeneric::PrintCodeLineFeed(int32_t ASize)
{
    SetMacroInt(MacroLineFeed, ConvertFeed(ASize));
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
    if (FPrintCodes->ByKind(pckCRLF)) {
        // the head is back at the line start after a line end of the driver's own
        SetCarriagePos(0);
        PrintCode(pckCRLF);
        return;
    }
    PrintCodeCR();
    Write(FDefaultCodes[pckLF]);
    PrintCodeSelectPicaCondensed();
    if (FDriverOptions->RefreshMargin) {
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
    const int32_t p = int32_t(int64_t(AValue) * FDriverOptions->MetricPosSize / 254);
    SetMacroStr(MacroMetricPos, QStringLiteral("#%1#%2").arg(p % 256).arg(uint16_t(p / 256)));
    PrintCode(pckGotoPosMetric);
}

void TPrintDriverGeneric::PrintCodeMarginLeft(uint8_t ASize)
{
    TPrintDriverBase::PrintCodeMarginLeft(ASize);
    SetMacroInt(MacroMarginLeft, ASize);
    PrintCode(pckMarginLeft);
}

void TPrintDriverGeneric::PrintCodeMarginRight(uint8_t ASize)
{
    TPrintDriverBase::PrintCodeMarginRight(ASize);
    SetMacroInt(MacroMarginRight, ASize);
    PrintCode(pckMarginRight);
}

void TPrintDriverGeneric::PrintCodeSetPageLength(uint8_t ALen, uint8_t AJedn)
{
    SetMacroInt(MacroPageLength, ALen);
    if (AJedn == 0)
        PrintCode(pckPageLengthInch);
    else if (AJedn == 1)
        PrintCode(pckPageLengthRows);
}

void TPrintDriverGeneric::SelectFont(TFontKind AFont, TPrintCodeKind AKind)
{
    SetCurrFontKind(AFont);
    SetMacroInt(MacroFontWidth, int32_t(AFont));
    FPrintCodes->SetMacrosPrepare(true);
    PrintCode(AKind);
}

void RegisterPrintDriverGenericTypes()
{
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
    ClassRegistrar<TPrintCodeItem>()
        .Property<TPrintCodeKind>("Kind", &TPrintCodeItem::Kind, &TPrintCodeItem::SetKind)
        .Property<QString>("Name", &TPrintCodeItem::Name, &TPrintCodeItem::SetName)
        .Property<QString>("PrintCode", &TPrintCodeItem::PrintCode, &TPrintCodeItem::SetPrintCode)
        .Property<QString>("GeneratorClassName", &TPrintCodeItem::GeneratorClassName,
                           &TPrintCodeItem::SetGeneratorClassName)
        .Property<TPrintCodeGenerator*>("Generator", &TPrintCodeItem::Generator, &TPrintCodeItem::SetGenerator)
        .Field("Description", &TPrintCodeItem::Description);
    ClassRegistrar<TPrintCodeColl>();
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
    RegisterSelectedClass(PRINT_DRIVER_ITEM_GENERATOR_LIST_ID, TPrintCodeGeneratorSimple::StaticClass(),
                          QStringLiteral("Generator statyczny"));
    RegisterSelectedClass(PRINT_DRIVER_ITEM_GENERATOR_LIST_ID, TPrintCodeGeneratorMultiValue::StaticClass(),
                          QStringLiteral("Generator z podziałem wielkości"));
    RegisterSelectedClass(PRINT_DRIVER_ITEM_GENERATOR_LIST_ID, TPrintCodeGeneratorFontSelectValue::StaticClass(),
                          QStringLiteral("Generator zależny od fontu"));
    RegisterKindClass(RV_PRINT_DRIVERS_KIND, TPrintDriverGeneric::StaticClass(), QStringLiteral("Sterownik uniwersalny"));
}
