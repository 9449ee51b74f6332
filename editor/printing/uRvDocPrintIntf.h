#pragma once
// The contracts of sheet printing: the effective print parameters of a
// document id, the sheet print options (fonts, attributes, line spacing),
// the sections print info (how many characters a field may print), the
// items of a page and their printers, the page engine and its factory, the
// document printer and the bundle of print structures of a document kind.
// The form-specific classes build on these (sheet printers, factories and
// options of the newer forms live with them).

#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvDocOperations.h"  // IRvSectionsPrintInfo
#include "editor/printing/drivers/uPrintDriverBase.h"
#include "editor/printing/uRvPrintQueue.h"
#include <QStringList>
#include <map>

class TRvDokDane;
struct IWorkbookNavigator;

enum TRodzajDruku : uint8_t { rdBiezacy, rdWszystkie };

// The effective print parameters of one document id: its per-document
// values with the program parameters as defaults.
struct IRvEffectiveDocPrintParams : virtual IInterface {
    HB_INTERFACE_NAMED(IRvEffectiveDocPrintParams)
    virtual TRodzajWydruku ListArkusz() = 0;
    // 1/216 inch.
    virtual int32_t ListMarginesGorny1() = 0;
    virtual int32_t ListMarginesGorny2() = 0;
    // Characters.
    virtual int32_t ListMarginesLewy() = 0;
    virtual uint16_t ListSterownik() = 0;
    virtual int32_t ListWalek() = 0;
};

struct IRvSheetPrintOptions : virtual IInterface {
    HB_INTERFACE_NAMED(IRvSheetPrintOptions)
    // Bit 0 bold, bit 1 underline.
    virtual uint16_t Atrybuty(int32_t AIndex) = 0;
    // A font code (-1 to -5) or a row-group index to a font index 0-3.
    virtual int32_t Czcionki(int32_t ACzc) = 0;
    virtual IPtr<IRvEffectiveDocPrintParams> GetPrintParams() = 0;
    // Line spacing of a row group in 1/216 inch.
    virtual int32_t OdstepDrukowania(uint16_t AIndex) = 0;
};

struct IRvSectionsLengthInfo : virtual IInterface {
    HB_INTERFACE_NAMED(IRvSectionsLengthInfo)
    // Tenths of a millimetre.
    virtual bool GetLength(int32_t AGrNum, int32_t ANumInGr, uint16_t& ALength) = 0;
};

struct IRvSectionsFontInfo : virtual IInterface {
    HB_INTERFACE_NAMED(IRvSectionsFontInfo)
    virtual bool FindFontInfo(int32_t AGrNum, int32_t ANumInGr, int32_t& AFontIdx, bool& AAutoCondensed) = 0;
    virtual int32_t GetFontInfo(int32_t AGrNum, int32_t ANumInGr, bool& AAutoCondensed) = 0;
};

struct IRvSheetItemPrinter : virtual IInterface {
    HB_INTERFACE_NAMED(IRvSheetItemPrinter)
    virtual void Print() = 0;
};

struct IRvSheetPrintEngine : virtual IInterface {
    HB_INTERFACE_NAMED(IRvSheetPrintEngine)
    virtual int32_t GetOffsetX() = 0;
    virtual int32_t GetOffsetY() = 0;
    virtual void Run() = 0;
    virtual void SetOffsetX(int32_t AValue) = 0;
    virtual void SetOffsetY(int32_t AValue) = 0;
};

struct IRvSheetPrintFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IRvSheetPrintFactory)
    // APageIndex from 0.
    virtual IPtr<IRvSheetPrintEngine> CreateEngine(TRvDokDane* ADane, IPtr<IRvPrintQueue> APrintQueue, int32_t APageIndex) = 0;
};

struct IRvSheetPrintPageInfo : virtual IInterface {
    HB_INTERFACE_NAMED(IRvSheetPrintPageInfo)
    virtual int32_t GetMaxPagesCount() = 0;
    virtual uint16_t LastPrintedPage(TRvDokDane* AItem) = 0;
    // APageIndex from 1.
    virtual bool PrintPage(TRvDokDane* ADocument, int32_t APageIndex) = 0;
};

// The legacy form's field and text printing.
struct IRvSheetPrinter : virtual IInterface {
    HB_INTERFACE_NAMED(IRvSheetPrinter)
    virtual IPtr<IRvAppPrintDriverSupports> GetPrintDriverSupport() = 0;
    virtual IPtr<IRvSheetPrintOptions> GetSheetPrintOptions() = 0;
    virtual void WstawLancuch(const QString& AText, int32_t AUstawienia, bool AWithCR) = 0;
    virtual void WstawRubryke(TRvDokDane* AItem, uint16_t ANrGr, uint16_t ANrWGr, int32_t AUstawienia, bool AWithCR,
                              int32_t ASepCzcionka, int32_t ASepIlosc, bool AAlignToRight) = 0;
};

struct IRvDocumentPrinter : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDocumentPrinter)
    virtual bool PageFirst() = 0;
    virtual void Print(TRodzajDruku ASposob, IWorkbookNavigator* ANawigator) = 0;
};

struct IRvDocumentPrinterFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDocumentPrinterFactory)
    virtual IPtr<IRvDocumentPrinter> CreatePrinter(IPtr<IRvPrintQueue> APrintQueue,
                                                   IPtr<IRvSheetPrintFactory> APrintSheetEngineFactory) = 0;
    virtual bool GetMarginForNextPages() = 0;
    virtual void SetMarginForNextPages(bool AValue) = 0;
};

struct IRvDocumentPrinterFactoryOptions : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDocumentPrinterFactoryOptions)
    virtual int32_t OffsetX(TRodzajWydruku AFormular) = 0;
    virtual int32_t OffsetY(TRodzajWydruku AFormular) = 0;
    virtual uint16_t SpecimenCopies() = 0;
};

struct IRvDocumentPrintStructures : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDocumentPrintStructures)
    virtual IPtr<IRvDocumentPrinterFactory> GetDocumentPrinterFactory() = 0;
    virtual IPtr<IRvSectionsPrintInfo> GetSectionsPrintInfo() = 0;
    virtual IPtr<IRvSheetPrintFactory> GetSheetPrintEngineFactory() = 0;
    virtual IPtr<IRvSheetPrintOptions> GetSheetPrintOptions() = 0;
    virtual void Refresh() = 0;
    virtual void SetSheetPrintEngineFactory(IPtr<IRvSheetPrintFactory> AValue) = 0;
};

struct IRvDocPrintTemplates : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDocPrintTemplates)
    virtual void Add(const QString& AId, const QString& AName) = 0;
    virtual int32_t Count() = 0;
    virtual bool FindNameByKey(const QString& AKey, QString& AName) = 0;
    virtual QString GetDefaultId() = 0;
    virtual int32_t IndexOfName(const QString& AName) = 0;
    virtual QString KeyByName(const QString& AName) = 0;
    // Sorted ascending (ordinal).
    virtual const QStringList& Names() = 0;
    virtual void SetDefaultId(const QString& AValue) = 0;
    virtual const std::map<QString, QString>& Values() = 0;
};

// The document print options a form's engine factory reads; its operations
// belong to the forms that have such options.
struct IRvDocPrintOptionsInfo : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDocPrintOptionsInfo)
};

struct IRvDocPrintActiveTemplate : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDocPrintActiveTemplate)
    virtual QString Id() = 0;
};
