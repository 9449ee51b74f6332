#pragma once
// The CIM 2006 wagon list ("WCIM_2006", "CIM2006_ZalB") and the CIM 2000
// wagon list ("WCIM_2000"): their wagon lines (group 1406, with 1500 in the
// extended layout), the writers of weighings into their lines, and the CIM
// 2006 list's conditions and wagon-number mask selector that its automatic
// processes name.
//
// Ownership: conditions and the selector are owned by the process parts
// that made them; line information and writers are reference counted.

#include "editor/model/uRvDocumentsList.h"
#include "editor/printing/forms/uRvDocDaneImportWag.h"
#include "editor/processes/uRvDocProcesyWarunki.h"
#include "editor/processes/uRvDocSelektorMasek.h"

class TRvDokCIM2006Zal_DataInfo : public TRvDokDataInfoBase {
    HB_CLASS(TRvDokCIM2006Zal_DataInfo, TRvDokDataInfoBase)
public:
    int LinesCount() override;
    bool LineIsEmpty(int ANumber) override;

private:
    void Prepare();
    bool FPrepared = false;
    bool FExtended = false;
};

class TRvDokCIM2000Zal_DataInfo : public TRvDokDataInfoBase {
    HB_CLASS(TRvDokCIM2000Zal_DataInfo, TRvDokDataInfoBase)
public:
    int LinesCount() override;
    bool LineIsEmpty(int ANumber) override;
};

class TRvDocCIM2006Zal_ImportWeightDataProcess : public TRvDocumentImportWeigthDataProcessBase {
    HB_CLASS(TRvDocCIM2006Zal_ImportWeightDataProcess, TRvDocumentImportWeigthDataProcessBase)
public:
    using TRvDocumentImportWeigthDataProcessBase::TRvDocumentImportWeigthDataProcessBase;
    // One wagon line of the CIM 2006 list.
    static void WriteLine(TRvDokDane& ADoc, int ALine, const TRvWeightDataRec& ARow,
                          const TImportWeightParams& AParams);

protected:
    void WriteData(TSchenckCol& AData, const TImportWeightParams& AParams, int AStartLine) override;
};

class TRvDocCIM2000Zal_ImportWeightDataProcess : public TRvDocumentImportWeigthDataProcessBase {
    HB_CLASS(TRvDocCIM2000Zal_ImportWeightDataProcess, TRvDocumentImportWeigthDataProcessBase)
public:
    using TRvDocumentImportWeigthDataProcessBase::TRvDocumentImportWeigthDataProcessBase;
    static void WriteLine(TRvDokDane& ADoc, int ALine, const TRvWeightDataRec& ARow,
                          const TImportWeightParams& AParams);

protected:
    void WriteData(TSchenckCol& AData, const TImportWeightParams& AParams, int AStartLine) override;
};

// ---------------------------------------------------------------- conditions

// "Wykaz CIM 2006 - licz brutto": bit 0 of the list appearance's options.
class TRvDokCIM2006ZalWarunekLiczBrutto : public TRvDokProcesWarunek {
    HB_CLASS(TRvDokCIM2006ZalWarunekLiczBrutto, TRvDokProcesWarunek)
public:
    bool Check(int APozycja) override;
};

// "Wykaz CIM 2006 - licz brutto próżnych": the field's test, or bit 1.
class TRvDokCIM2006ZalWarunekLiczBruttoProznych : public TRvDokProcesWarunekWartoscPolaInt {
    HB_CLASS(TRvDokCIM2006ZalWarunekLiczBruttoProznych, TRvDokProcesWarunekWartoscPolaInt)
public:
    bool Check(int APozycja) override;
    bool Check(IDocumentProcessIteration* AIteracja) override;
};

// A wagon takes its line and the following lines without a wagon number:
// the continuation test asks whether one of those holds a value above 0 in
// the condition's field.
class TRvDokCIM2006ZalWarunekLiczOsie : public TRvDokProcesWarunekWartoscPolaInt {
    HB_CLASS(TRvDokCIM2006ZalWarunekLiczOsie, TRvDokProcesWarunekWartoscPolaInt)
public:
    int WagonNumerId() const { return FWagonNumerId; }
    void SetWagonNumerId(int AValue) { FWagonNumerId = AValue; }
    void Prepare(const IPtr<IInterface>& ACustomData) override;
    bool Check(int APozycja) override;
    bool Check(IDocumentProcessIteration* AIteracja) override;
    void UnPrepare() override;
    // The continuation test of wagon line ALine.
    bool Continues(const TRvDokDane& ADane, int ALine) const;

protected:
    void AssignTo(TPersistent* ADest) const override;
    // The inherited test of the line being checked.
    bool FieldTest(TRvDokDane& ADane, int AIndex) { return TRvDokProcesWarunekWartoscPolaInt::Test(ADane, AIndex); }
    int FLine = 0;

private:
    int FWagonNumerId = 0;
    IPtr<IDocumentsListProcessData> FData;
};

// "Wykaz CIM 2006 - licz osie ładowne"
class TRvDocCIM2006ZalWarunekLiczOsieLadowne : public TRvDokCIM2006ZalWarunekLiczOsie {
    HB_CLASS(TRvDocCIM2006ZalWarunekLiczOsieLadowne, TRvDokCIM2006ZalWarunekLiczOsie)
protected:
    bool Test(TRvDokDane& ADane, int AIndex) override;
};

// "Wykaz CIM 2006 - licz osie próżne"
class TRvDocCIM2006ZalWarunekLiczOsieProzne : public TRvDokCIM2006ZalWarunekLiczOsie {
    HB_CLASS(TRvDocCIM2006ZalWarunekLiczOsieProzne, TRvDokCIM2006ZalWarunekLiczOsie)
protected:
    bool Test(TRvDokDane& ADane, int AIndex) override;
};

// "Wykaz CIM 2006 - licz masę przyborów": bit 2.
class TRvDokCIM2006ZalLiczMasePrzyborow : public TRvDokProcesWarunek {
    HB_CLASS(TRvDokCIM2006ZalLiczMasePrzyborow, TRvDokProcesWarunek)
public:
    bool Check(int APozycja) override;
};

// The wagon-number format of the sheet kind "WCIM_2006" prints on.
class TRvDokCim2006ZalWagonyGrupowanie : public TCustomRvDokSelektorMasek {
    HB_CLASS(TRvDokCim2006ZalWagonyGrupowanie, TCustomRvDokSelektorMasek)
public:
    int GetMaskaIndeks(IDocumentProcessIteration* AIteracja) override;
};

// The options word of the CIM 2006 wagon-list appearance (0 without
// program parameters).
uint16_t RvCIM2006ZalOpcje();

// The classes for streaming, the conditions and the selector in the
// engine's class lists, the line information and the writers of the three
// document ids.
void RegisterRvDocCIM2006ZalTypes();
void UnregisterRvDocCIM2006ZalTypes();
