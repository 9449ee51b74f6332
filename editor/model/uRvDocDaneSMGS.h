#pragma once
// The SMGS consignment note (the older form, the 2015 form, its annex and
// its UTI annex): the documents that fill their hidden tool fields from the
// program parameters, the options of the 2015 forms over their appearance
// blocks, the recognition items that read an SMGS file as SMGS 2015 when
// the options say so, and the reader of SMGS DBF files.
//
// Ownership: the options objects point into the program parameters, which
// outlive them; the documents cache the options interface they resolve from
// the service locator on first use.

#include "editor/model/uRvDocumentDbfData.h"
#include "editor/model/uRvDokDane.h"

class TParametryProgramu;

struct IRvDocSMGS2015Options : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDocSMGS2015Options)
    virtual bool GetFormatujNrWagonow() = 0;
    virtual uint16_t GetFormularz() = 0;
    virtual bool GetObliczajSumyTowarow() = 0;
    virtual bool GetOdczytujZSMGS() = 0;
    virtual QString GetPrzewoznikDomyslny() = 0;
};

struct IRvDocSMGS2015AnnexOptions : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDocSMGS2015AnnexOptions)
    virtual bool GetFormatujNrWagonow() = 0;
    virtual bool GetSumaBrutto2LiniaTowaru() = 0;
};

// The older SMGS form's settings the documents and the amounts-in-words
// conditions read: the options word of its appearance (bit 0 goods totals
// in new documents, 1 amounts in words, 2 in Russian) and the tool value of
// the active print sheet.
struct IRvDocSMGSOptions : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDocSMGSOptions)
    virtual bool GetOpcja(int ABit) = 0;
    virtual int GetToolsValue() = 0;
};

class TRvDocSMGS2015Options : public TInterfacedObject, public virtual IRvDocSMGS2015Options {
    HB_CLASS(TRvDocSMGS2015Options, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRvDocSMGS2015Options(std::span<uint8_t> AOpcje) : FOpcje(AOpcje) {}
    bool GetFormatujNrWagonow() override;
    uint16_t GetFormularz() override;
    bool GetObliczajSumyTowarow() override;
    bool GetOdczytujZSMGS() override;
    QString GetPrzewoznikDomyslny() override;
    bool GetSumowanie2LiniiTowaru();

private:
    TWidokSMGS_2015 FOpcje;
};

class TRvDocSMGS2015AnnexOptions : public TInterfacedObject, public virtual IRvDocSMGS2015AnnexOptions {
    HB_CLASS(TRvDocSMGS2015AnnexOptions, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRvDocSMGS2015AnnexOptions(std::span<uint8_t> AOpcje) : FOpcje(AOpcje) {}
    // The note's options say.
    bool GetFormatujNrWagonow() override;
    bool GetSumaBrutto2LiniaTowaru() override;

private:
    TWidokSMGS2015Annex FOpcje;
    IPtr<IRvDocSMGS2015Options> FSMGS2015Options;
};

// ---------------------------------------------------------------- documents

class TDocumentDataSMGS : public TRvDokDane {
    HB_CLASS(TDocumentDataSMGS, TRvDokDane)
protected:
    void InitToolsData() override;

private:
    IPtr<IRvDocSMGSOptions> FOpcje;
};

class TDocumentDataSMGS2015 : public TRvDokDane {
    HB_CLASS(TDocumentDataSMGS2015, TRvDokDane)
protected:
    void InitToolsData() override;

private:
    IPtr<IRvDocSMGS2015Options> FOpcje;
};

class TDocumentDataSMGS2015Annex : public TRvDokDane {
    HB_CLASS(TDocumentDataSMGS2015Annex, TRvDokDane)
protected:
    void InitToolsData() override;

private:
    IPtr<IRvDocSMGS2015AnnexOptions> FOpcje;
};

class TDocumentDataSMGS2015AnnexUTI : public TRvDokDane {
    HB_CLASS(TDocumentDataSMGS2015AnnexUTI, TRvDokDane)
protected:
    void InitToolsData() override;

private:
    IPtr<IRvDocSMGS2015Options> FOpcje;
};

// ---------------------------------------------------------------- recognition

// "SMGS" becomes "SMGS2015" when the 2015 options read SMGS files as 2015.
class TRvDocSMGS2015RecognizeItem : public TInterfacedObject, public virtual IDocumentRecognizeConverter {
    HB_CLASS(TRvDocSMGS2015RecognizeItem, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void DocumentIdPrepare(TDocumentRecognizeInfo& AInfo) override;

protected:
    IPtr<IRvDocSMGS2015Options> Options();

private:
    IPtr<IRvDocSMGS2015Options> FOptions;
};

// "SMGS_ZAL" becomes "SMGS2015_Zal" likewise.
class TRvDocSMGS2015AnnexRecognizeItem : public TRvDocSMGS2015RecognizeItem {
    HB_CLASS(TRvDocSMGS2015AnnexRecognizeItem, TRvDocSMGS2015RecognizeItem)
public:
    void DocumentIdPrepare(TDocumentRecognizeInfo& AInfo) override;
};

// ---------------------------------------------------------------- DBF reader

// SMGS DBF files: the languages from the field "LANGS______"; version 9
// files hold two fields wider than their descriptors; versions 56 to 66
// keep the sender's and the consignee's names as 40-character lines.
class TDocumentDbfReaderSMGS : public TRvDocumentDbfDataLoader {
    HB_CLASS(TDocumentDbfReaderSMGS, TRvDocumentDbfDataLoader)
public:
    TDocumentDbfReaderSMGS();

protected:
    void PrepareRead() override;
    // Groups 1302 and 1303 of versions 56 to 66: 40-character pieces into
    // numbers 2, 3, ... of the group, the shorter last piece too; what lies
    // past the group's last field is dropped.
    void PutGroupText(QString& AText, int AGroup, TRozlozenieTekstu AMode, int ANrWGr) override;
};

inline const QString SMGS_LANGS_FIELD = QStringLiteral("LANGS______");

// Run once after the program parameters exist: the options services over
// their blocks and the SMGS DBF reader as
// "IID_RV_DOKUMENTY_ODCZYT_DANYCH_DBF_SMGS" (the recognition items are the
// SMGS catalogue unit's).
struct TRvDocSMGS2015FactoriesPreparator {
    static void PrepareTypes(TParametryProgramu* AParametry);
};

// The documents for streaming and as classes of the kind "Dokumenty - dane".
void RegisterRvDocDaneSMGSTypes();
void UnregisterRvDocDaneSMGSTypes();
