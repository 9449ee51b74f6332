#pragma once
// The print options of the R27 and R28 wagon lists over their appearance
// records (one tab per sheet kind; R27 also the general options of
// " Dodatki "): fonts,
// attributes, spacings and printable lengths per row group, the content
// switches of its engine, the offsets and the margin text.
//
// Ownership: as the CIM option objects (uRvDocCIMPrintOptions): the record
// is read at every call; the options info refers to its window without
// holding it; the maximum-wagons service is held from its first use.

#include "editor/model/uRvWidoki.h"
#include "editor/printing/forms/uRvDocCIMPrintOptions.h"

struct IDokR27WagonyMaksIlosc;

struct IRvWydrukR27BellerPrintOptions : virtual IInterface {
    HB_INTERFACE_NAMED(IRvWydrukR27BellerPrintOptions)
    virtual bool NadrukRejestrBDO() = 0;
    virtual bool ObslugiRozszerzone() = 0;
    virtual bool SumaWagonow() = 0;
    virtual bool SumaWagonowLadownych() = 0;
    virtual bool SumaWagonowProznych() = 0;
};

TWidokR274 RvWidokR27();

// Row groups 1-8 from the tab of the sheet kind, 9 fixed Pica condensed.
class TRvDocWykazR27PrintOptions : public TRvSheetGenericPrintOptionsWithLength {
    HB_CLASS(TRvDocWykazR27PrintOptions, TRvSheetGenericPrintOptionsWithLength)
public:
    using TRvSheetGenericPrintOptionsWithLength::TRvSheetGenericPrintOptionsWithLength;
    uint16_t Atrybuty(int32_t AIndex) override;
    int32_t Czcionki(int32_t ACzc) override;
    int32_t OdstepDrukowania(uint16_t AIndex) override;
    int32_t FieldFontKind(int32_t AGrNum, int32_t ANumInGr, TRvDokDane* ASheet, int32_t& ALength) override;
    // On raBD with the general option "Obsługi rozszerzone".
    bool ObslugiRozszerzone();

private:
    TRodzajWydruku Arkusz();
    IPtr<IDokR27WagonyMaksIlosc> FWagonyMaksIlosc;
};

class TRvDocWykazR27BellerPrintOptions : public TInterfacedObject, public virtual IRvWydrukR27BellerPrintOptions {
    HB_CLASS(TRvDocWykazR27BellerPrintOptions, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    bool NadrukRejestrBDO() override;
    bool ObslugiRozszerzone() override;
    bool SumaWagonow() override;
    bool SumaWagonowLadownych() override;
    bool SumaWagonowProznych() override;
};

class TRvDocWykazR27PrinterFactoryOptions : public TRvDocPrinterFactoryOptionsBase {
    HB_CLASS(TRvDocWykazR27PrinterFactoryOptions, TRvDocPrinterFactoryOptionsBase)
public:
    using TRvDocPrinterFactoryOptionsBase::TRvDocPrinterFactoryOptionsBase;
    int32_t OffsetX(TRodzajWydruku AFormular) override;
    int32_t OffsetY(TRodzajWydruku AFormular) override;
    uint16_t SpecimenCopies() override { return 1; }
};

class TRvDocWykazR27OptionsInfo : public TRvDocCIMOptionsInfo {
    HB_CLASS(TRvDocWykazR27OptionsInfo, TRvDocCIMOptionsInfo)
public:
    using TRvDocCIMOptionsInfo::TRvDocCIMOptionsInfo;

protected:
    QString Zezwolenie() override { return RvWidokR27().Tekst(TWidokR274::Zezwolenie1); }
};

// ---------------------------------------------------------------- R28

struct IRvWydrukR28BellerPrintOptions : virtual IInterface {
    HB_INTERFACE_NAMED(IRvWydrukR28BellerPrintOptions)
    virtual bool NadrukRejestrBDO() = 0;
    virtual bool ObslugiRozszerzone() = 0;
    virtual bool SumaWagonow() = 0;
    virtual bool SumaWagonowLadownych() = 0;
    virtual bool SumaWagonowProznych() = 0;
};

TWidokR28 RvWidokR28();

// Row groups 1-7 from the tab of the sheet kind; 8 fixed Pica, 9 Elite,
// 10 Pica condensed.
class TRvDocWykazR28PrintOptions : public TRvSheetGenericPrintOptionsWithLength {
    HB_CLASS(TRvDocWykazR28PrintOptions, TRvSheetGenericPrintOptionsWithLength)
public:
    using TRvSheetGenericPrintOptionsWithLength::TRvSheetGenericPrintOptionsWithLength;
    uint16_t Atrybuty(int32_t AIndex) override;
    int32_t Czcionki(int32_t ACzc) override;
    int32_t OdstepDrukowania(uint16_t AIndex) override;
    int32_t FieldFontKind(int32_t AGrNum, int32_t ANumInGr, TRvDokDane* ASheet, int32_t& ALength) override;
    // The parameters file's sheet kind is raBD and "Obsługi rozszerzone" is on.
    bool ObslugiRozszerzone();

private:
    TRodzajWydruku Arkusz();
};

class TRvDocWykazR28BellerPrintOptions : public TInterfacedObject, public virtual IRvWydrukR28BellerPrintOptions {
    HB_CLASS(TRvDocWykazR28BellerPrintOptions, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    bool NadrukRejestrBDO() override;
    bool ObslugiRozszerzone() override;
    bool SumaWagonow() override;
    bool SumaWagonowLadownych() override;
    bool SumaWagonowProznych() override;
};

class TRvDocWykazR28PrinterFactoryOptions : public TRvDocPrinterFactoryOptionsBase {
    HB_CLASS(TRvDocWykazR28PrinterFactoryOptions, TRvDocPrinterFactoryOptionsBase)
public:
    using TRvDocPrinterFactoryOptionsBase::TRvDocPrinterFactoryOptionsBase;
    int32_t OffsetX(TRodzajWydruku AFormular) override;
    int32_t OffsetY(TRodzajWydruku AFormular) override;
    uint16_t SpecimenCopies() override { return 1; }
};

class TRvDocWykazR28OptionsInfo : public TRvDocCIMOptionsInfo {
    HB_CLASS(TRvDocWykazR28OptionsInfo, TRvDocCIMOptionsInfo)
public:
    using TRvDocCIMOptionsInfo::TRvDocCIMOptionsInfo;

protected:
    QString Zezwolenie() override { return RvWidokR28().Tekst(TWidokR28::Zezwolenie1); }
};
