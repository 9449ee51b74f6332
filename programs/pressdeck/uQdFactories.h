#pragma once
// The composition root of the print program: every service of the print
// program's own is registered in the program's container before the body
// runs, and consumers resolve them by interface or by service name.

#include "documents/contract/uDocumentIntf.h"
#include "framework/HbGenerics.Utils.h"
#include "framework/data/HbDataSetPersistent.h"
#include "printprog/shell/uQDEnums.h"
#include "platform/rtti/Interfaces.h"
#include <QString>
#include <vector>

class TContainer;

class TQDDocumentNewOptions : public TInterfacedObject, public virtual IQDDocumentNewOptions {
    HB_CLASS(TQDDocumentNewOptions, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // The domestic electronic consignment note.
    QString DocumentTypeId() override { return QStringLiteral("ltELPDocCountry"); }
    bool DocumentTypeLastAsDefault() override { return false; }
    bool DocumentTypeShowSelect() override { return true; }
};

// New, filled name lists with their lookup data sets (names 30 wide when
// there are none, not sorted by name); the services hand out such objects.
IPtr<IHbDbEnumerationNames<TQDAttachmentPdfPageFormat>> CreatePdfPageFormatNames();
IPtr<IHbDbEnumerationNames<TQDAttachmentPNGKind>> CreatePngKindNames();
IPtr<IHbDbEnumerationNames<TQDELPCredentialsKind>> CreateCredentialsKindNames();

// The option classes and enumerations by their value names (stored and
// shown by name).
void RegisterQdFactoriesTypes();

// One group of the print program's registrations; the groups run in the
// order of their numbers (1 to 12), the order the program's start-up needs.
struct TQdRegistration {
    int Group;
    const char* What;
    void (*Register)(TContainer& AContainer);
};

// The print program's own registrations, in order: the one list to add a
// service's registration to.
const std::vector<TQdRegistration>& QdRegistrations();

// Adds the per-copy graphic files of the R27 list to the registry of
// IQDDocumentsFileNames (read from the main data module's options at each
// call).
void PrepareFileNames();

// Registers the print program's own services in the global container (the
// rows of QdRegistrations in order), then prepares the file names. Runs
// once at start, on the main thread, before the program body.
void PrepareQdFactoriesTypes();
