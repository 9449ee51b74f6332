#pragma once
// The CIM 2006 note and its wagon list tied to the editor: the print
// structures of the note (the pre-printed sheets' bundle, or a carrier's
// template bundle for the user form, chosen by the sheet kind), the active
// template of the user form, the form creators of "CIM2006" and
// "WCIM_2006", and what the unit registers at start.
//
// Ownership: bundles live through interface references; a bundle refers to
// its form window without holding it (the window holds the bundle); the
// form registrations are kept by the caller until the program ends.

#include "editor/printing/forms/uListN3.h"
#include "editor/printing/forms/uListN66.h"
#include "editor/printing/forms/uRvDocCIMPrintOptions.h"
#include "editor/printing/forms/uRvDocPrinterFactories.h"

inline const QString RV_DOC_PRINT_TEMPLATES_CIM2006 = QStringLiteral("IID_RV_DOC_PRINT_TEMPLATES_CIM2006");
inline const QString RV_DOC_PRINT_ACTIVE_TEMPLATE_CIM2006 = QStringLiteral("RV_DOC_PRINT_ACTIVE_TEMPLATE_CIM2006");
inline const QString RV_DOC_PRINT_STRUCTURES_FACTORY_CIM2006 = QStringLiteral("RV_DOC_PRINT_STRUCTURES_FACTORY_CIM2006");
// With the document id and the template id.
QString RvDocPrintStructFactoryServiceName(const QString& ADocumentId, const QString& ATemplateId);

// The printer factory and sheet options of a CIM 2006 bundle.
class TRvDocCIM2006DrukPrintStructuresBaseFactory : public TRvDocumentPrintStructuresBaseFactory {
    HB_CLASS(TRvDocCIM2006DrukPrintStructuresBaseFactory, TRvDocumentPrintStructuresBaseFactory)
public:
    using TRvDocumentPrintStructuresBaseFactory::TRvDocumentPrintStructuresBaseFactory;
    IPtr<IRvDocumentPrinterFactory> GetDocumentPrinterFactory() override;
    IPtr<IRvSheetPrintOptions> GetSheetPrintOptions() override;
    // The form's constant vertical correction, 1/216 inch.
    virtual int32_t OffsetYFormularza() = 0;

protected:
    virtual IPtr<IRvDocumentPrinterFactoryOptions> MakePrinterFactoryOptions();
    // Told when the printer factory holds a value at its largest.
    virtual void Ostrzez(const QString&) {}
};

class TRvDocCIM2006DrukPrintStructuresPrnlBaseFactory : public TRvDocCIM2006DrukPrintStructuresBaseFactory {
    HB_CLASS(TRvDocCIM2006DrukPrintStructuresPrnlBaseFactory, TRvDocCIM2006DrukPrintStructuresBaseFactory)
public:
    explicit TRvDocCIM2006DrukPrintStructuresPrnlBaseFactory(TPrnLN* APrnl)
        : TRvDocCIM2006DrukPrintStructuresBaseFactory(QStringLiteral("CIM2006")), FPrnl(APrnl)
    {
    }
    // The layout's engine over a sheet printer and the options info of the window.
    IPtr<IRvSheetPrintFactory> GetSheetPrintEngineFactory() override;
    TPrnLN* Prnl() const { return FPrnl; }

protected:
    virtual IPtr<IRvSheetPrintFactory> MakeEngineFactory(IPtr<IRvSheetPrinter> APrinter,
                                                         IPtr<IRvDocPrintOptionsInfo> AOptions) = 0;
    void Ostrzez(const QString& ATekst) override;
    TPrnLN* FPrnl;  // not held
};

class TRvDocCIM2006DezadaRiraPrintStructures : public TRvDocCIM2006DrukPrintStructuresPrnlBaseFactory {
    HB_CLASS(TRvDocCIM2006DezadaRiraPrintStructures, TRvDocCIM2006DrukPrintStructuresPrnlBaseFactory)
public:
    using TRvDocCIM2006DrukPrintStructuresPrnlBaseFactory::TRvDocCIM2006DrukPrintStructuresPrnlBaseFactory;
    // The sheet options themselves.
    IPtr<IRvSectionsPrintInfo> GetSectionsPrintInfo() override;
    int32_t OffsetYFormularza() override { return -225; }

protected:
    IPtr<IRvSheetPrintFactory> MakeEngineFactory(IPtr<IRvSheetPrinter> APrinter,
                                                 IPtr<IRvDocPrintOptionsInfo> AOptions) override;
};

// Makes a bundle of one class for a window.
class TRvDocCIM2006DrukPrintStructuresPrnlFactoryCreator : public TInterfacedObject,
                                                           public virtual IRvDocumentPrintStructuresFactory {
    HB_CLASS(TRvDocCIM2006DrukPrintStructuresPrnlFactoryCreator, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    using TKlasa = TRvDocCIM2006DrukPrintStructuresPrnlBaseFactory* (*)(TPrnLN* APrnl);
    explicit TRvDocCIM2006DrukPrintStructuresPrnlFactoryCreator(TKlasa AClass) : FClass(AClass) {}
    IPtr<IRvDocumentPrintStructures> Produce(TPrnLN* APrnl) override;

private:
    TKlasa FClass;
};

class TRvDocPrintActiveTemplateCIM2006 : public TInterfacedObject, public virtual IRvDocPrintActiveTemplate {
    HB_CLASS(TRvDocPrintActiveTemplateCIM2006, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    explicit TRvDocPrintActiveTemplateCIM2006(IPtr<IRvDocPrintTemplates> ATemplates) : FTemplates(std::move(ATemplates)) {}
    // Formularz4Id when the list has it, else the list's default.
    QString Id() override;

private:
    IPtr<IRvDocPrintTemplates> FTemplates;
};

// The user-form bundle of the active template.
class TRvDocUserPrintStructuresFactoryCIM2006 : public TInterfacedObject, public virtual IRvDocumentPrintStructuresFactory {
    HB_CLASS(TRvDocUserPrintStructuresFactoryCIM2006, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    explicit TRvDocUserPrintStructuresFactoryCIM2006(IPtr<IRvDocPrintActiveTemplate> AActive) : FFactory(new TRvDocUserPrintStructuresFactory(std::move(AActive))) {}
    IPtr<IRvDocumentPrintStructures> Produce(TPrnLN* APrnl) override { return FFactory->Produce(APrnl); }

private:
    IPtr<TRvDocUserPrintStructuresFactory> FFactory;
};

// The note's print structures: the user-form bundle on raUser, else the
// pre-printed sheets' one; the choice holds until Refresh.
class TRvDocCIM2006PrintStructuresFactory : public TRvDocumentPrintStructuresDecoratorBase {
    HB_CLASS(TRvDocCIM2006PrintStructuresFactory, TRvDocumentPrintStructuresDecoratorBase)
public:
    explicit TRvDocCIM2006PrintStructuresFactory(IPtr<IRvDocumentPrintStructuresFactory> AUserPrintFactory)
        : TRvDocumentPrintStructuresDecoratorBase(QStringLiteral("CIM2006"), nullptr),
          FUserPrintFactory(std::move(AUserPrintFactory))
    {
    }
    IPtr<IRvDocumentPrintStructures> GetInternalPrintStructures() override;
    void Refresh() override;
    TPrnLN* Prnl() const { return FPrnl; }
    void SetPrnl(TPrnLN* AValue) { FPrnl = AValue; }
    IPtr<IRvDocumentPrintStructuresFactory> UserPrintFactory() const { return FUserPrintFactory; }

private:
    IPtr<IRvDocumentPrintStructuresFactory> FUserPrintFactory;
    TPrnLN* FPrnl = nullptr;  // not held
};

class TRvAppFormKreatorListCIM2006 : public TRvAppFormKreatorCIM2006 {
    HB_CLASS(TRvAppFormKreatorListCIM2006, TRvAppFormKreatorCIM2006)
public:
    explicit TRvAppFormKreatorListCIM2006(IPtr<IRvDocumentPrintStructuresFactory> APrintStructuresFactory)
        : FPrintStructuresFactory(std::move(APrintStructuresFactory))
    {
    }
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;

private:
    IPtr<IRvDocumentPrintStructuresFactory> FPrintStructuresFactory;
};

class TRvAppFormKreatorListCIM2006Annex : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorListCIM2006Annex, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
};

// The container registrations of the CIM 2006 print: the form options, the
// wagon list's printer-factory options, the template list, the active
// template and the user-form print structures.
void RegisterRvDocCIM2006Types();
// The start-up: the registrations above, print-file prefixes, the form
// creators of "CIM2006" and "WCIM_2006" (kept by the caller).
std::vector<IPtr<TRvAppFormRegister>> RegisterRvDocCIM2006Factories();
