#pragma once
// Print structures of a document kind: the effective print parameters of a
// document id, the generic sheet print options, the length and font tables
// of the fields, the sections print info, the bundle with its base and
// decorator factories, and the registry of print templates.
//
// Ownership: every object lives through its interface references; the
// program parameters the effective parameters read are the program's (see
// SetRvPrintParametryProgramu) and outlive them.

#include "editor/printing/uRvDocPrintIntf.h"
#include "editor/printing/uRvPrintManager.h"
#include "framework/HbClasses.h"
#include <vector>

class TParametryProgramu;

// The program parameters the effective print parameters take their
// defaults from (the program sets them at start; none: built-in defaults).
void SetRvPrintParametryProgramu(const TParametryProgramu* AParametry);
const TParametryProgramu* RvPrintParametryProgramu();

// The print-parameters service, resolved anew at each call.
IPtr<IRvParametryDruku> ResolveParametryDruku();

#define RV_PRINT_OBJECT_METHODS                                                                                        \
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); } \
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }                                               \
    int32_t _Release() override { return TInterfacedObject::_Release(); }

// The per-document values of the id over the program parameters' record:
// the sheet kind in use, the stored top margins (the first page's and the
// following pages'), and the left margin, driver and paper width of the
// print-sheet entry of the effective sheet kind (the DezadaRira entry for
// the graphic sheet kind, which has none of its own).
class TRvEffectivePrintParams : public TInterfacedObject, public virtual IRvEffectiveDocPrintParams {
    HB_CLASS(TRvEffectivePrintParams, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    TRvEffectivePrintParams(const QString& ADocumentId, IPtr<IRvParametryDruku> AParams = {},
                            const TParametryProgramu* AProgram = nullptr);
    QString DocumentId() const { return FDocumentId; }
    IPtr<IRvParametryDruku> Params();

    TRodzajWydruku ListArkusz() override;
    int32_t ListMarginesGorny1() override;
    int32_t ListMarginesGorny2() override;
    int32_t ListMarginesLewy() override;
    uint16_t ListSterownik() override;
    int32_t ListWalek() override;

private:
    // The print-sheet entry of the effective sheet kind (0-3).
    int Wpis();
    const TParametryProgramu* Program() const;
    QString FDocumentId;
    IPtr<IRvParametryDruku> FParams;
    const TParametryProgramu* FProgram;
};

// Fonts by code (-1 pica .. -4 elite condensed, -5 automatic condensing as
// elite condensed), no attributes, spacing 200 for every row group.
class TRvSheetGenericPrintOptions : public TInterfacedObject, public virtual IRvSheetPrintOptions {
    HB_CLASS(TRvSheetGenericPrintOptions, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    TRvSheetGenericPrintOptions(const QString& ADocumentId, IPtr<IRvEffectiveDocPrintParams> AParams);
    IPtr<IRvEffectiveDocPrintParams> GetParametryDruku() const { return FParametryDruku; }
    QString DocumentId() const { return FDocumentId; }

    uint16_t Atrybuty(int32_t AIndex) override;
    // Exception "Nie obsługiwany rodzaj czcionki: %d" for any other code.
    int32_t Czcionki(int32_t ACzc) override;
    IPtr<IRvEffectiveDocPrintParams> GetPrintParams() override { return FParametryDruku; }
    int32_t OdstepDrukowania(uint16_t AIndex) override;

protected:
    IPtr<IRvEffectiveDocPrintParams> FParametryDruku;
    QString FDocumentId;
};

// Generic options that also tell each field's length by its font kind.
class TRvSheetGenericPrintOptionsWithLength : public TRvSheetGenericPrintOptions, public virtual IRvSectionsPrintInfo {
    HB_CLASS(TRvSheetGenericPrintOptionsWithLength, TRvSheetGenericPrintOptions)
public:
    RV_PRINT_OBJECT_METHODS
    using TRvSheetGenericPrintOptions::TRvSheetGenericPrintOptions;
    // 0 none, 1 pica, 2 elite, 3 pica condensed, other: no length; may set
    // ALength (characters) itself.
    virtual int32_t FieldFontKind(int32_t AGrNum, int32_t ANumInGr, TRvDokDane* ASheet, int32_t& ALength) = 0;
    // -1: no limit known. EFieldNotFound for a field the layout lacks.
    int32_t GetLength(TRvDokDane* ASheet, int32_t AGrNum, int32_t ANumInGr) override;
    int32_t GetLength(TRvDokDane* ASheet, int32_t AGrNum, int32_t ANumInGr, int32_t AFont) override;
};

struct TRvSectionLengthInfo {
    int32_t GroupNum = 0;
    int32_t NumInGroup = 0;  // 0: every field of the group
    uint16_t Length = 0;     // tenths of a millimetre
};

// Later entries win; an entry of the field before one of its group.
class TRvSectionsLengthInfo : public TInterfacedObject, public virtual IRvSectionsLengthInfo {
    HB_CLASS(TRvSectionsLengthInfo, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    void Add(const TRvSectionLengthInfo& AInfo) { FList.push_back(AInfo); }
    void Add(int32_t AGrNum, int32_t ANumInGr, uint16_t ALength) { FList.push_back({AGrNum, ANumInGr, ALength}); }
    bool GetLength(int32_t AGrNum, int32_t ANumInGr, uint16_t& ALength) override;

private:
    std::vector<TRvSectionLengthInfo> FList;
};

struct TRvSectionFontInfo {
    int32_t GroupNum = 0;
    int32_t NumInGroup = 0;  // 0: every field of the group
    int32_t FontIdx = 0;     // a font code or a row-group index
    bool AutoCondensed = false;
};

class TRvSectionsFontInfo : public TInterfacedObject, public virtual IRvSectionsFontInfo {
    HB_CLASS(TRvSectionsFontInfo, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    TRvSectionsFontInfo(int32_t ADefaultFontIdx, bool ADefaultAutoCondensed)
        : FDefaultAutoCondensed(ADefaultAutoCondensed), FDefaultFontIdx(ADefaultFontIdx)
    {
    }
    void Add(const TRvSectionFontInfo& AInfo) { FList.push_back(AInfo); }
    void Add(int32_t AGrNum, int32_t ANumInGr, int32_t AFontIdx, bool AAutoCondensed)
    {
        FList.push_back({AGrNum, ANumInGr, AFontIdx, AAutoCondensed});
    }
    bool FindFontInfo(int32_t AGrNum, int32_t ANumInGr, int32_t& AFontIdx, bool& AAutoCondensed) override;
    int32_t GetFontInfo(int32_t AGrNum, int32_t ANumInGr, bool& AAutoCondensed) override;

private:
    bool FDefaultAutoCondensed;
    std::vector<TRvSectionFontInfo> FList;
    int32_t FDefaultFontIdx;
};

// Field lengths from the length table, else from the layout, in characters
// of the field's font; elite condensed counts as pica condensed on the
// graphic sheet or with a driver that cannot select it.
class TRvSectionsPrintInfo : public TInterfacedObject, public virtual IRvSectionsPrintInfo {
    HB_CLASS(TRvSectionsPrintInfo, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    TRvSectionsPrintInfo(IPtr<IRvSectionsFontInfo> AFontInfo, IPtr<IRvSectionsLengthInfo> ALengthInfo,
                         IPtr<IRvSheetPrintOptions> ASheetPrintOptions);
    int32_t GetLength(TRvDokDane* ASheet, int32_t AGrNum, int32_t ANumInGr) override;
    // EFieldNotFound "Nie znaleziono pola grupa: %d, nr w grupie: %d".
    int32_t GetLength(TRvDokDane* ASheet, int32_t AGrNum, int32_t ANumInGr, int32_t AFont) override;

private:
    bool EliteCondensedOk();
    IPtr<IRvSectionsFontInfo> FFontInfo;
    IPtr<IRvSectionsLengthInfo> FLengthInfo;
    IPtr<IRvAppPrintDriverSupportsFactory> FPrintDriverSupportsFactory;
    IPtr<IRvSheetPrintOptions> FSheetPrintOptions;
};

// Forwards both lengths to the inner object; subclasses change some fields.
class TRvSectionsPrintInfoDecoratorBase : public TInterfacedObject, public virtual IRvSectionsPrintInfo {
    HB_CLASS(TRvSectionsPrintInfoDecoratorBase, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    explicit TRvSectionsPrintInfoDecoratorBase(IPtr<IRvSectionsPrintInfo> ASectionsPrintInfo)
        : FInternalSectionsPrintInfo(std::move(ASectionsPrintInfo))
    {
    }
    int32_t GetLength(TRvDokDane* ASheet, int32_t AGrNum, int32_t ANumInGr) override
    {
        return FInternalSectionsPrintInfo->GetLength(ASheet, AGrNum, ANumInGr);
    }
    int32_t GetLength(TRvDokDane* ASheet, int32_t AGrNum, int32_t ANumInGr, int32_t AFont) override
    {
        return FInternalSectionsPrintInfo->GetLength(ASheet, AGrNum, ANumInGr, AFont);
    }

protected:
    IPtr<IRvSectionsPrintInfo> FInternalSectionsPrintInfo;
};

// The bundle: each part may be none.
class TRvDocumentPrintStructures : public TInterfacedObject, public virtual IRvDocumentPrintStructures {
    HB_CLASS(TRvDocumentPrintStructures, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    TRvDocumentPrintStructures(IPtr<IRvDocumentPrinterFactory> ADocumentPrinterFactory,
                               IPtr<IRvSectionsPrintInfo> ASectionsPrintInfo,
                               IPtr<IRvSheetPrintFactory> ASheetPrintEngineFactory,
                               IPtr<IRvSheetPrintOptions> ASheetPrintOptions)
        : FDocumentPrinterFactory(std::move(ADocumentPrinterFactory)), FSectionsPrintInfo(std::move(ASectionsPrintInfo)),
          FSheetPrintEngineFactory(std::move(ASheetPrintEngineFactory)), FSheetPrintOptions(std::move(ASheetPrintOptions))
    {
    }
    IPtr<IRvDocumentPrinterFactory> GetDocumentPrinterFactory() override { return FDocumentPrinterFactory; }
    IPtr<IRvSectionsPrintInfo> GetSectionsPrintInfo() override { return FSectionsPrintInfo; }
    IPtr<IRvSheetPrintFactory> GetSheetPrintEngineFactory() override { return FSheetPrintEngineFactory; }
    IPtr<IRvSheetPrintOptions> GetSheetPrintOptions() override { return FSheetPrintOptions; }
    void Refresh() override {}
    void SetSheetPrintEngineFactory(IPtr<IRvSheetPrintFactory> AValue) override { FSheetPrintEngineFactory = std::move(AValue); }

private:
    IPtr<IRvDocumentPrinterFactory> FDocumentPrinterFactory;
    IPtr<IRvSectionsPrintInfo> FSectionsPrintInfo;
    IPtr<IRvSheetPrintFactory> FSheetPrintEngineFactory;
    IPtr<IRvSheetPrintOptions> FSheetPrintOptions;
};

// A bundle built by a subclass and cached until Refresh.
class TRvDocumentPrintStructuresBaseFactory : public TInterfacedObject, public virtual IRvDocumentPrintStructures {
    HB_CLASS(TRvDocumentPrintStructuresBaseFactory, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    explicit TRvDocumentPrintStructuresBaseFactory(const QString& ADocumentId) : FDocumentId(ADocumentId) {}
    // Made once, over the print-parameters service.
    virtual IPtr<IRvEffectiveDocPrintParams> GetEffectiveDocPrintParams();
    // Drops the cached parts so that the subclass builds them again.
    void Refresh() override;
    void SetSheetPrintEngineFactory(IPtr<IRvSheetPrintFactory> AValue) override { FSheetPrintEngineFactory = std::move(AValue); }
    QString DocumentId() const { return FDocumentId; }

protected:
    QString FDocumentId;
    IPtr<IRvEffectiveDocPrintParams> FEffectiveDocPrintParams;
    IPtr<IRvDocumentPrinterFactory> FDocumentPrinterFactory;
    IPtr<IRvSectionsPrintInfo> FSectionsPrintInfo;
    IPtr<IRvSheetPrintFactory> FSheetPrintEngineFactory;
    IPtr<IRvSheetPrintOptions> FSheetPrintOptions;
};

// Forwards every part to the bundle GetInternalPrintStructures returns.
class TRvDocumentPrintStructuresDecoratorBase : public TRvDocumentPrintStructuresBaseFactory {
    HB_CLASS(TRvDocumentPrintStructuresDecoratorBase, TRvDocumentPrintStructuresBaseFactory)
public:
    TRvDocumentPrintStructuresDecoratorBase(const QString& ADocumentId, IPtr<IRvDocumentPrintStructures> AInternal)
        : TRvDocumentPrintStructuresBaseFactory(ADocumentId), FInternalPrintStructures(std::move(AInternal))
    {
    }
    IPtr<IRvDocumentPrinterFactory> GetDocumentPrinterFactory() override
    {
        return GetInternalPrintStructures()->GetDocumentPrinterFactory();
    }
    IPtr<IRvSectionsPrintInfo> GetSectionsPrintInfo() override { return GetInternalPrintStructures()->GetSectionsPrintInfo(); }
    IPtr<IRvSheetPrintFactory> GetSheetPrintEngineFactory() override
    {
        return GetInternalPrintStructures()->GetSheetPrintEngineFactory();
    }
    IPtr<IRvSheetPrintOptions> GetSheetPrintOptions() override { return GetInternalPrintStructures()->GetSheetPrintOptions(); }
    void Refresh() override { GetInternalPrintStructures()->Refresh(); }
    void SetSheetPrintEngineFactory(IPtr<IRvSheetPrintFactory> AValue) override
    {
        GetInternalPrintStructures()->SetSheetPrintEngineFactory(std::move(AValue));
    }
    virtual IPtr<IRvDocumentPrintStructures> GetInternalPrintStructures() { return FInternalPrintStructures; }

protected:
    IPtr<IRvDocumentPrintStructures> FInternalPrintStructures;
};

// The effective parameters of the id, generic options over them, and no
// printer factory, engine factory or sections print info.
IPtr<IRvDocumentPrintStructures> GenericDocumentPrintStructs(const QString& ADocumentId);

// Template ids <-> names, both unique.
class TRvDocPrintTemplates : public TInterfacedObject, public virtual IRvDocPrintTemplates {
    HB_CLASS(TRvDocPrintTemplates, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    // EListError for an id or a name already there.
    void Add(const QString& AId, const QString& AName) override;
    int32_t Count() override { return int32_t(FValues.size()); }
    bool FindNameByKey(const QString& AKey, QString& AName) override;
    QString GetDefaultId() override { return FDefaultId; }
    int32_t IndexOfName(const QString& AName) override;
    // EListError for an unknown name.
    QString KeyByName(const QString& AName) override;
    const QStringList& Names() override;
    // EItemNotFound "Nie znaleziono wzorca o identyfikatorze: %s"; the
    // previous default stays.
    void SetDefaultId(const QString& AValue) override;
    const std::map<QString, QString>& Values() override { return FValues; }

private:
    QString FDefaultId;
    QStringList FNames;
    bool FNamesReady = false;
    std::map<QString, QString> FValues;   // id -> name
    std::map<QString, QString> FInverse;  // name -> id
};
