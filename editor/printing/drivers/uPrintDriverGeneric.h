#pragma once
// The generic matrix-printer driver: a definition of code items (code
// strings with macros, made into bytes by one of three generators),
// character tables and downloadable characters, kept in the object
// repository per printer model. Each operation of the driver base looks up
// the code of its kind, fills the macros with its values and writes the
// bytes.
//
// Ownership: the driver owns its code items, options, tables and
// definitions collections, its macro values and resolver; a code item owns
// its generator.

#include "editor/printing/drivers/uPrintDriverBase.h"
#include "editor/printing/drivers/uPrintDriverChars.h"
#include "framework/HbMacrosUtils.h"
#include "framework/HbProperties.h"
#include <QHash>
#include <array>
#include <vector>

enum TPrintCodeKind : uint8_t {
    pckNone, pckClearBuffer, pckBackSpace, pckBiDirectional, pckCR, pckLF, pckCRLF, pckDoubleHeightBegin,
    pckDoubleHeightEnd, pckDoubleWidthBegin, pckDoubleWidthEnd, pckBoldBegin, pckBoldEnd, pckUnderlineBegin,
    pckUnderlineEnd, pckFormFeed, pckSelectPica, pckSelectElite, pckSelectCondensed, pckSelectEliteCondensed,
    pckSetNormal, pckPageLengthInch, pckPageLengthRows, pckBackFeed, pckLineFeed, pckMarginLeft, pckMarginRight,
    pckInitDownload, pckDefineCharMatrix, pckPrintDefinedChar, pckCharSetTable, pckPagePortrait, pckPageLandscape,
    pckGotoPosMetric
};
constexpr int PrintCodeKindCount = pckGotoPosMetric + 1;
QString PrintCodeKindName(TPrintCodeKind AKind);

class TPrintCodeItem;
class TPrintCodeColl;

// Turns a code item into bytes.
class TPrintCodeGenerator : public THbPersistent {
    HB_CLASS(TPrintCodeGenerator, THbPersistent)
public:
    TPrintCodeItem* PrintCodeItem() const { return FPrintCodeItem; }
    void SetPrintCodeItem(TPrintCodeItem* v) { FPrintCodeItem = v; }
    virtual QByteArray Prepare() = 0;
    virtual QString PrepareMacroValue() = 0;

protected:
    // Generators without settings copy nothing.
    void AssignTo(TPersistent* dest) const override;
    THbMacrosResolver* Macros() const;
    THbProperties* MacroValues() const;
    // The text with its macros resolved, decoded as a code string.
    QByteArray Resolved(const QString& AText) const;

private:
    TPrintCodeItem* FPrintCodeItem = nullptr;
};

class TPrintCodeGeneratorSimple : public TPrintCodeGenerator {
    HB_CLASS(TPrintCodeGeneratorSimple, TPrintCodeGenerator)
public:
    QByteArray Prepare() override;
    QString PrepareMacroValue() override;

private:
    // A code without macros is decoded once.
    QString FDecodedText;
    QByteArray FDecoded;
    bool FHasDecoded = false;
};

// A value too large for one command sent in parts of at most ValueMax.
class TPrintCodeGeneratorMultiValue : public TPrintCodeGenerator {
    HB_CLASS(TPrintCodeGeneratorMultiValue, TPrintCodeGenerator)
public:
    int32_t ValueMax = 0;
    QString ValueMacroName;
    QString IterationAfterPrintCode;
    QByteArray Prepare() override;
    QString PrepareMacroValue() override;

protected:
    void AssignTo(TPersistent* dest) const override;
};

// The code followed by the code of the current font.
class TPrintCodeGeneratorFontSelectValue : public TPrintCodeGenerator {
    HB_CLASS(TPrintCodeGeneratorFontSelectValue, TPrintCodeGenerator)
public:
    QString CodeOnPica;
    QString CodeOnElite;
    QString CodeOnCondensed;
    QString CodeOnEliteCondensed;
    QByteArray Prepare() override;
    QString PrepareMacroValue() override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    const QString& FontCode() const;
};

class TPrintCodeItem : public TCollectionItem {
    HB_CLASS(TPrintCodeItem, TCollectionItem)
public:
    ~TPrintCodeItem() override;
    TPrintCodeKind Kind() const { return FKind; }
    void SetKind(TPrintCodeKind v);
    const QString& Name() const { return FName; }
    void SetName(const QString& v);
    const QString& PrintCode() const { return FPrintCode; }
    void SetPrintCode(const QString& v);
    QString GeneratorClassName() const;
    // Creates the generator of that registered class ("" removes it).
    void SetGeneratorClassName(const QString& v);
    TPrintCodeGenerator* Generator() const { return FGenerator; }
    // Takes the other generator's settings (its class first).
    void SetGenerator(TPrintCodeGenerator* v);
    QString Description;
    QString DisplayName() const override;
    TPrintCodeColl* Codes() const;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TPrintCodeKind FKind = pckNone;
    QString FName;
    QString FPrintCode;
    TPrintCodeGenerator* FGenerator = nullptr;
};

class TPrintCodeColl : public THbCollectionGeneric<TPrintCodeItem> {
    HB_CLASS(TPrintCodeColl, THbCollectionGeneric<TPrintCodeItem>)
public:
    explicit TPrintCodeColl(TPersistent* owner = nullptr) : THbCollectionGeneric<TPrintCodeItem>(owner) {}
    THbMacrosResolver* Macros() const { return FMacros; }
    THbProperties* MacroValues() const { return FMacroValues; }
    void SetMacros(THbMacrosResolver* AMacros, THbProperties* AValues)
    {
        FMacros = AMacros;
        FMacroValues = AValues;
        FMacroIndex.clear();
    }
    bool MacrosPrepare() const { return FMacrosPrepare; }
    void SetMacrosPrepare(bool v) { FMacrosPrepare = v; }
    // The text with every "%name%" of the macro values replaced by its value,
    // values resolved in turn, names without regard to case; a macro that
    // reaches itself raises "Circular reference for macro: %s found.".
    QString Resolve(const QString& AText);
    // To be called when a macro is added to the values.
    void MacrosAdded() { FMacroIndex.clear(); }
    // The first item of the kind (none when the driver has none).
    TPrintCodeItem* ByKind(TPrintCodeKind AKind) const;
    // Counts the changes of the items, so that bytes made from them can be kept.
    uint64_t ChangeStamp() const { return FChangeStamp; }

protected:
    void Update(TCollectionItem* item) override;
    void Notify(TCollectionItem* item, TCollectionNotification action) override;

private:
    THbMacrosResolver* FMacros = nullptr;
    THbProperties* FMacroValues = nullptr;
    bool FMacrosPrepare = true;
    QHash<QString, THbProperty*> FMacroIndex;  // upper-case name -> value, built on use
    std::array<int, PrintCodeKindCount> FKindIndex{};
    bool FKindIndexValid = false;
    uint64_t FChangeStamp = 0;
};

// The generic driver's options (a class of its own: the print options'
// driver options carry the name TPrintDriverOptions).
class TPrintDriverGenericOptions : public TPersistent {
    HB_CLASS(TPrintDriverGenericOptions, TPersistent)
public:
    bool RefreshMargin = true;
    QString DefaultCharSetCode;
    int32_t FeedSize = 216;
    int32_t MetricPosSize = 60;
    int32_t FFeedRest = 0;

protected:
    void AssignTo(TPersistent* dest) const override;
};

class TPrintDriverGeneric : public TPrintDriverBase, public virtual IRvAppPrintDriverSupports {
    HB_CLASS(TPrintDriverGeneric, TPrintDriverBase)
public:
    TPrintDriverGeneric();
    ~TPrintDriverGeneric() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TPrintDriverBase::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TPrintDriverBase::_AddRef(); }
    int32_t _Release() override { return TPrintDriverBase::_Release(); }

    TPrintCodeColl* PrintCodes() const { return FPrintCodes; }
    void SetPrintCodes(TPrintCodeColl* v) { FPrintCodes->Assign(v); }
    TPrintDriverGenericOptions* DriverOptions() const { return FDriverOptions; }
    void SetDriverOptions(TPrintDriverGenericOptions* v) { FDriverOptions->Assign(v); }
    TDriverCharsTableColl* CharsTableMappings() const { return FCharsTableMappings; }
    void SetCharsTableMappings(TDriverCharsTableColl* v)
    {
        FCharsTableMappings->Assign(v);
        ForgetTableChars();
    }
    TDriverCharsDefinitionColl* CharsTableDefinition() const { return FCharsTableDefinition; }
    void SetCharsTableDefinition(TDriverCharsDefinitionColl* v) { FCharsTableDefinition->Assign(v); }
    THbProperties* MacroValues() const { return FMacroValues; }

    bool SupportsCodeSelectEliteCondensed() override { return FPrintCodes->ByKind(pckSelectEliteCondensed) != nullptr; }

    // A job's codes are made once per macro state between these two; outside
    // a job (the driver's designer) every code is made afresh, as a
    // generator's settings may change at any moment.
    void PrintBefore() override;
    void PrintAfter() override;
    void Print(char16_t AChar) override;
    void Print(const QString& AText) override;
    void PrintChars(const QString& AText) override { Print(AText); }
    void PrintCodeBackFeed(int32_t N) override;
    void PrintCodeBackSpace() override { PrintCode(pckBackSpace); }
    void PrintCodeBiDirectional() override { PrintCode(pckBiDirectional); }
    void PrintCodeBoldBegin() override { PrintCode(pckBoldBegin); }
    void PrintCodeBoldEnd() override { PrintCode(pckBoldEnd); }
    void PrintCodeClearBuffer() override { PrintCode(pckClearBuffer); }
    void PrintCodeCR() override;
    void PrintCodeCRLF() override;
    void PrintCodeDoubleHeightBegin() override { PrintCode(pckDoubleHeightBegin); }
    void PrintCodeDoubleHeightEnd() override { PrintCode(pckDoubleHeightEnd); }
    void PrintCodeDoubleWidthBegin() override { PrintCode(pckDoubleWidthBegin); }
    void PrintCodeDoubleWidthEnd() override { PrintCode(pckDoubleWidthEnd); }
    void PrintCodeFormFeed() override;
    void PrintCodeGotoPosMetric(int32_t AValue) override;
    void PrintCodeLineFeed(int32_t ASize) override;
    void PrintCodeMarginLeft(uint8_t ASize) override;
    void PrintCodeMarginRight(uint8_t ASize) override;
    void PrintCodeSelectPica() override { SelectFont(fkPica, pckSelectPica); }
    void PrintCodeSelectPicaCondensed() override { SelectFont(fkPicaCondensed, pckSelectCondensed); }
    void PrintCodeSelectElite() override { SelectFont(fkElite, pckSelectElite); }
    void PrintCodeSelectEliteCondensed() override { SelectFont(fkEliteCondensed, pckSelectEliteCondensed); }
    void PrintCodeSetNormal() override { PrintCode(pckSetNormal); }
    void PrintCodeSetPageLength(uint8_t ALen, uint8_t AJedn) override;
    void PrintCodeUnderlineBegin() override { PrintCode(pckUnderlineBegin); }
    void PrintCodeUnderlineEnd() override { PrintCode(pckUnderlineEnd); }

    virtual TPrintDriverGenericOptions* CreateDriverOptions() const { return new TPrintDriverGenericOptions; }
    virtual void InitDefaultCodes();
    virtual void SelectCharSet(TDriverCharsTableItem* ATableItem);

    // The feed in the printer's unit (1/FeedSize inch), carrying the remainder.
    int32_t ConvertFeed(int32_t AValue);

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    // Writes the code of the kind, or its fallback when the driver has none.
    void PrintCode(TPrintCodeKind AKind);
    void PrepareMacros();
    void SelectFont(TFontKind AFont, TPrintCodeKind AKind);
    void SetMacroInt(int AMacro, int32_t AValue);
    void SetMacroStr(int AMacro, const QString& AValue);
    // A named macro's value, a state of its own.
    void SetNamedMacro(THbProperty* AMacro, const QString& AValue);
    // Forgets the made bytes when the items changed, then fills the named macros.
    void CheckCodes();
    // The bytes of the kind: its fallback, or its generator's, made once per macro state.
    QByteArray CodeBytes(TPrintCodeKind AKind);
    void ForgetMadeCodes();
    static bool SameString(const QString& A, const QString& B);
    void Write(const QByteArray& ABytes);
    // A character without the final flush; its text bytes wait in FText.
    void PrintOne(char16_t AChar);
    void FlushText();
    int32_t TableChar(char16_t AChar);
    void ForgetTableChars();

    TPrintCodeColl* FPrintCodes;
    TPrintDriverGenericOptions* FDriverOptions;
    TDriverCharsTableColl* FCharsTableMappings;
    TDriverCharsDefinitionColl* FCharsTableDefinition;
    THbProperties* FMacroValues;
    THbMacrosResolver* FMacros;
    QString FCurrentCharSetCode;
    // The table whose code was last written during a job (TableNone: none
    // known, TableDefault: the default code), so a run of text from one table
    // goes straight to the bytes; the tables are fixed while a job runs.
    static constexpr int TableNone = -2, TableDefault = -1;
    int FCurrentTable = TableNone;
    std::array<QByteArray, PrintCodeKindCount> FDefaultCodes;
    // The driver's own macros (owned by FMacroValues, which never drops
    // them) and their values as last set, the integer ones first.
    enum { mvMarginLeft, mvMarginRight, mvPageLength, mvFontWidth, mvBackFeed, mvLineFeed, mvIntCount,
           mvMetricPos = mvIntCount, mvCharDefinition, mvCharSetCode, mvCount };
    struct TMacroState {
        std::array<int32_t, mvIntCount> Ints{};
        std::array<QString, mvCount - mvIntCount> Strs;
        uint64_t Others = 0;  // counts the changes of the named macros and the items
        bool operator==(const TMacroState& AOther) const;
    };
    std::array<THbProperty*, mvCount> FMacro{};
    TMacroState FState;
    TMacroState FPreparedFor;  // the state the named macros were last filled in
    // The bytes of each kind as made for the last few macro states: a job
    // switches the character table at almost every Polish letter and the
    // font at every line, and each code is resolved once per state.
    // Kept during a job only.
    struct TMadeCode {
        TMacroState State;
        QByteArray Bytes;
    };
    static constexpr size_t MadeCodesPerKind = 8;
    std::array<std::vector<TMadeCode>, PrintCodeKindCount> FMadeCodes;
    std::array<uint8_t, PrintCodeKindCount> FMadeCodesNext{};
    bool FInJob = false;
    uint64_t FSeenCodesStamp = ~uint64_t(0);  // the items' change stamp the made bytes belong to
    // The character tables' answer per character: table index × 256 + byte,
    // or -1; made on use, forgotten when the tables change or a print begins.
    // Latin and Polish letters in an array, the rest in a hash.
    static constexpr int32_t CharNotLookedUp = -2;
    std::array<int32_t, 0x180> FCharCacheLow = MakeCharCacheLow();
    QHash<char16_t, int32_t> FCharCache;
    // The text bytes of the current Print, written in one go before any code.
    std::array<char, 512> FText;
    qsizetype FTextSize = 0;
    void AddText(char AByte)
    {
        if (FTextSize == qsizetype(FText.size()))
            FlushText();
        FText[size_t(FTextSize++)] = AByte;
    }
    static constexpr std::array<int32_t, 0x180> MakeCharCacheLow()
    {
        std::array<int32_t, 0x180> a{};
        for (int32_t& v : a)
            v = CharNotLookedUp;
        return a;
    }
};

inline const QString PRINT_DRIVER_ITEM_GENERATOR_LIST_ID = QStringLiteral("PRINT_DRIVER_ITEM_GENERATOR_LIST_ID");

void RegisterPrintDriverGenericTypes();
