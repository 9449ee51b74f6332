/*
 * Maps the binding interfaces to their classes in the global container. Each of the six form
 * folders is registered twice, once under its own interface and once under the generic folder
 * interface of its sheet together with a service id, so both ways of asking lead to the same
 * class. The section utilities are a singleton, so a layout made by one user replaces the
 * remainder another has not yet read.
 */
#include "documents/workbook/uXmlDocBindingRegister.h"
#include "documents/workbook/uXmlDocBindingCIM2006.h"
#include "documents/workbook/uXmlDocBindingLP.h"
#include "documents/workbook/uXmlDocBindingLP_ZAL2002.h"
#include "documents/workbook/uXmlDocBindingSMGS2015.h"
#include "documents/workbook/uXmlDocBindingSMGS2015_Zal.h"
#include "documents/workbook/uXmlDocBindingUtils.h"
#include "documents/workbook/uXmlDocBindingWCIM_2006.h"
#include "platform/di/Container.h"

void RegisterShtBindingDocumentServices()
{
    // Held by reference so that the registrations land in the global container itself.
    TContainer& c = GlobalContainer();

    // one shared object: its state describes the latest layout only
    c.RegisterType<IShtBindingDocumentSectionUtils, TShtBindingDocumentSectionStdUtils>().AsSingleton();

    // Transient, because a folder builds its own section table in its constructor and passes it to
    // the sheets it creates; separate requests must not share one folder.
    c.RegisterType<IShtBindingDocumentFolderLP, TShtBindingDocumentFolderLP>().AsTransient();
    c.RegisterType<IShtBindingDocumentFolderBase<IShtBindingDocumentSheetLP>, TShtBindingDocumentFolderLP>(
         RV_BINDING_DOCUMENT_FOLDER_LP)
        .AsTransient();

    c.RegisterType<IShtBindingDocumentFolderLPWagonEnclosure, TShtBindingDocumentFolderLP_ZAL2002>().AsTransient();
    // The sheet type alone already makes this a different interface from the LP one above; the
    // service id must also match the constant the caller asks with.
    c.RegisterType<IShtBindingDocumentFolderBase<IShtBindingDocumentSheetLPWagonEnclosure>,
                   TShtBindingDocumentFolderLP_ZAL2002>(RV_BINDING_DOCUMENT_FOLDER_LP_WAGON_ENCLOSURE)
        .AsTransient();

    c.RegisterType<IShtBindingDocumentFolderCIM2006, TShtBindingDocumentFolderCIM2006>().AsTransient();
    c.RegisterType<IShtBindingDocumentFolderBase<IShtBindingDocumentSheetCIM2006>, TShtBindingDocumentFolderCIM2006>(
         RV_SHT_BINDING_DOCUMENT_FOLDER_CIM2006)
        .AsTransient();

    c.RegisterType<IShtBindingDocumentFolderCIM2006Enclosure, TShtBindingDocumentFolderWCIM_2006>().AsTransient();
    c.RegisterType<IShtBindingDocumentFolderBase<IShtBindingDocumentSheetCIM2006Enclosure>,
                   TShtBindingDocumentFolderWCIM_2006>(RV_SHT_BINDING_DOCUMENT_FOLDER_CIM2006_ENCLOSURE)
        .AsTransient();

    c.RegisterType<IShtBindingDocumentFolderSMGS2015, TShtBindingDocumentFolderSMGS2015>().AsTransient();
    c.RegisterType<IShtBindingDocumentFolderBase<IShtBindingDocumentSheetSMGS2015>, TShtBindingDocumentFolderSMGS2015>(
         RV_SHT_BINDING_DOCUMENT_FOLDER_SMGS2015)
        .AsTransient();

    // The annex has a folder of its own, with its own section table, and is not part of the
    // SMGS2015 folder.
    c.RegisterType<IShtBindingDocumentFolderSMGS2015Enclosure, TShtBindingDocumentFolderSMGS2015_Zal>().AsTransient();
    c.RegisterType<IShtBindingDocumentFolderBase<IShtBindingDocumentSheetSMGS2015Enclosure>,
                   TShtBindingDocumentFolderSMGS2015_Zal>(RV_SHT_BINDING_DOCUMENT_FOLDER_SMGS2015_ENCLOSURE)
        .AsTransient();
}
