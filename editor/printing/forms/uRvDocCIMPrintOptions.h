#pragma once
// The print options of the CIM forms over their appearance records of the
// parameters file (the CIM 2006 note, its wagon list, the CIM 2000 wagon
// list): sheet print options (fonts, attributes, spacings per sheet kind
// and the printable length of each field), form options, printer-factory
// options (offsets, specimens) and document print-options info (margin
// text).
//
// Ownership: the objects live through interface references; the records
// are the program parameters' and are read at every call, so a changed
// appearance takes effect at the next print; option-info objects refer to
// their form window without holding it (the window outlives its prints).

#include "editor/model/uRvWidoki.h"
#include "editor/printing/forms/uPrnLN.h"
#include "editor/printing/uRvDocPrintStructs.h"

enum TRvFormularzTyp : uint8_t { fk12cali, fk24cale };

struct IRvCIM2006BellerPrintOptions : virtual IInterface {
    HB_INTERFACE_NAMED(IRvCIM2006BellerPrintOptions)
    virtual TRvFormularzTyp GetFormularz() = 0;
};

struct IRvCIM2006AnnexBellerPrintOptions : virtual IInterface {
    HB_INTERFACE_NAMED(IRvCIM2006AnnexBellerPrintOptions)
    virtual bool GetDrukujLiczbyPorzadkowe() = 0;
    virtual bool GetDrukujPodsumowanie() = 0;
    virtual uint16_t GetWagonNrFormat() = 0;
};

// The record of the program parameters (a zeroed one without them).
TWidokCIM2006 RvWidokCIM2006();
TWidokZalCIM2k6 RvWidokZalCIM2k6();
TWidokZalCIM2 RvWidokZalCIM2();

// ---------------------------------------------------------------- sheet print options

// Row groups 8, 9, 10 are fixed Pica, Elite and Pica condensed; a negative
// row group is a font code.
class TRvDocCIM2006PrintOptions : public TRvSheetGenericPrintOptionsWithLength {
    HB_CLASS(TRvDocCIM2006PrintOptions, TRvSheetGenericPrintOptionsWithLength)
public:
    using TRvSheetGenericPrintOptionsWithLength::TRvSheetGenericPrintOptionsWithLength;
    uint16_t Atrybuty(int32_t AIndex) override;
    int32_t Czcionki(int32_t ACzc) override;
    int32_t OdstepDrukowania(uint16_t AIndex) override;
    int32_t FieldFontKind(int32_t AGrNum, int32_t ANumInGr, TRvDokDane* ASheet, int32_t& ALength) override;

protected:
    // Whether the driver of the parameters is known and selects Elite
    // condensed (asked once).
    bool DriverKnown();
    bool EliteCondensed();
    virtual uint16_t AtrybutyRekordu(TRodzajWydruku AK, int32_t AN);
    virtual int32_t CzcionkaRekordu(TRodzajWydruku AK, int32_t AN);
    virtual QString OdstepRekordu(TRodzajWydruku AK, int32_t AN);
    TRodzajWydruku Arkusz();

private:
    bool FDriverAsked = false;
    bool FDriverKnown = false;
    bool FDriverEliteCondensed = false;
};

class TRvDocCIM2006AnnexPrintOptions : public TRvDocCIM2006PrintOptions {
    HB_CLASS(TRvDocCIM2006AnnexPrintOptions, TRvDocCIM2006PrintOptions)
public:
    using TRvDocCIM2006PrintOptions::TRvDocCIM2006PrintOptions;
    int32_t FieldFontKind(int32_t AGrNum, int32_t ANumInGr, TRvDokDane* ASheet, int32_t& ALength) override;

protected:
    uint16_t AtrybutyRekordu(TRodzajWydruku AK, int32_t AN) override;
    int32_t CzcionkaRekordu(TRodzajWydruku AK, int32_t AN) override;
    QString OdstepRekordu(TRodzajWydruku AK, int32_t AN) override;
};

// Always the user-form tables of the CIM 2000 record.
class TRvDocCIM2000AnnexPrintOptions : public TRvSheetGenericPrintOptions {
    HB_CLASS(TRvDocCIM2000AnnexPrintOptions, TRvSheetGenericPrintOptions)
public:
    using TRvSheetGenericPrintOptions::TRvSheetGenericPrintOptions;
    uint16_t Atrybuty(int32_t AIndex) override;
    int32_t Czcionki(int32_t ACzc) override;
};

// ---------------------------------------------------------------- form options

class TRvDocCIM2006BellerPrintOptions : public TInterfacedObject, public virtual IRvCIM2006BellerPrintOptions {
    HB_CLASS(TRvDocCIM2006BellerPrintOptions, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    TRvFormularzTyp GetFormularz() override;
};

class TRvDocCIM2006AnnexBellerPrintOptions : public TInterfacedObject, public virtual IRvCIM2006AnnexBellerPrintOptions {
    HB_CLASS(TRvDocCIM2006AnnexBellerPrintOptions, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    bool GetDrukujLiczbyPorzadkowe() override;
    bool GetDrukujPodsumowanie() override;
    uint16_t GetWagonNrFormat() override;
};

// ---------------------------------------------------------------- printer-factory options

class TRvDocPrinterFactoryOptionsBase : public TInterfacedObject, public virtual IRvDocumentPrinterFactoryOptions {
    HB_CLASS(TRvDocPrinterFactoryOptionsBase, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    explicit TRvDocPrinterFactoryOptionsBase(IPtr<IRvEffectiveDocPrintParams> AParams) : FParams(std::move(AParams)) {}

protected:
    IPtr<IRvEffectiveDocPrintParams> FParams;
};

class TRvDocCIM2006PrinterFactoryOptions : public TRvDocPrinterFactoryOptionsBase {
    HB_CLASS(TRvDocCIM2006PrinterFactoryOptions, TRvDocPrinterFactoryOptionsBase)
public:
    using TRvDocPrinterFactoryOptionsBase::TRvDocPrinterFactoryOptionsBase;
    int32_t OffsetX(TRodzajWydruku AFormular) override;
    int32_t OffsetY(TRodzajWydruku AFormular) override;
    uint16_t SpecimenCopies() override;
};

class TRvDocCIM2006AnnexPrinterFactoryOptions : public TRvDocPrinterFactoryOptionsBase {
    HB_CLASS(TRvDocCIM2006AnnexPrinterFactoryOptions, TRvDocPrinterFactoryOptionsBase)
public:
    using TRvDocPrinterFactoryOptionsBase::TRvDocPrinterFactoryOptionsBase;
    // Registered in the container: the parameters of "WCIM_2006" on first use.
    TRvDocCIM2006AnnexPrinterFactoryOptions() : TRvDocPrinterFactoryOptionsBase(nullptr) {}
    int32_t OffsetX(TRodzajWydruku AFormular) override;
    int32_t OffsetY(TRodzajWydruku AFormular) override;
    uint16_t SpecimenCopies() override;
};

class TRvDocCIM2000AnnexPrinterFactoryOptions : public TRvDocPrinterFactoryOptionsBase {
    HB_CLASS(TRvDocCIM2000AnnexPrinterFactoryOptions, TRvDocPrinterFactoryOptionsBase)
public:
    using TRvDocPrinterFactoryOptionsBase::TRvDocPrinterFactoryOptionsBase;
    int32_t OffsetX(TRodzajWydruku AFormular) override;
    int32_t OffsetY(TRodzajWydruku AFormular) override;
    uint16_t SpecimenCopies() override { return 1; }
};

// ---------------------------------------------------------------- document print-options info

// The margin text: the information line with test prints on; otherwise
// on the DezadaRira sheet the record's text; else none.
class TRvDocCIMOptionsInfo : public TRvDocPrintOptionsInfoBase {
    HB_CLASS(TRvDocCIMOptionsInfo, TRvDocPrintOptionsInfoBase)
public:
    using TRvDocPrintOptionsInfoBase::TRvDocPrintOptionsInfoBase;
    QString MarginesUwaga() override;

protected:
    virtual QString Zezwolenie() = 0;
};

class TRvDocCIM2006OptionsInfo : public TRvDocCIMOptionsInfo {
    HB_CLASS(TRvDocCIM2006OptionsInfo, TRvDocCIMOptionsInfo)
public:
    using TRvDocCIMOptionsInfo::TRvDocCIMOptionsInfo;

protected:
    QString Zezwolenie() override { return RvWidokCIM2006().Tekst(TWidokCIM2006::Zezwolenie1); }
};

class TRvDocCIM2006AnnexOptionsInfo : public TRvDocCIMOptionsInfo {
    HB_CLASS(TRvDocCIM2006AnnexOptionsInfo, TRvDocCIMOptionsInfo)
public:
    using TRvDocCIMOptionsInfo::TRvDocCIMOptionsInfo;

protected:
    QString Zezwolenie() override { return RvWidokZalCIM2k6().Tekst(TWidokZalCIM2k6::Zezwolenie1); }
};

class TRvDocCIM2000AnnexOptionsInfo : public TRvDocCIMOptionsInfo {
    HB_CLASS(TRvDocCIM2000AnnexOptionsInfo, TRvDocCIMOptionsInfo)
public:
    using TRvDocCIMOptionsInfo::TRvDocCIMOptionsInfo;

protected:
    QString Zezwolenie() override { return RvWidokZalCIM2().Tekst(TWidokZalCIM2::Zezwolenie1); }
};
