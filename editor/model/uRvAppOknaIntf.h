#pragma once
// The editor application's window services as processes below the
// application ask them: the form-creators registry, the open-documents
// registry, the document-file loader, and the operations of a workbook's
// document window that the document generation uses. The application
// registers the implementations; the processes look them up by interface.
//
// Form windows are text-mode windows (tv::TWindow) owned by the desktop once
// inserted; a service that hands one out before insertion gives its
// ownership to the caller.

#include "framework/uCommonIntf.h"
#include "platform/rtti/Interfaces.h"
#include <QString>

namespace tv {
class TView;
class TWindow;
}  // namespace tv

class TRvDokSkoroszytNawigator;
class IDocumentCurrentField;

// Form kinds a creator makes.
inline constexpr int RvFormaNotatnik = 0;
inline constexpr int RvFormaDokumenty = 1;

// Makes the form window of a document id.
struct IRvAppFormularzKreator : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppFormularzKreator)
    // Nil when it makes none.
    virtual tv::TWindow* CreateDoc(const QString& dokumentId, int formKind) = 0;
};

struct IRvAppFormularzeFabryka : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppFormularzeFabryka)
    // The id's creator, else the default (empty id) one; raises
    // "Nie znaleziono kreatora dla formularza o identyfikatorze: %s".
    virtual IPtr<IRvAppFormularzKreator> Creator(const QString& dokumentId) = 0;
    virtual void RegisterCreator(const QString& dokumentId, const IPtr<IRvAppFormularzKreator>& creator) = 0;
    virtual void UnregisterCreator(const QString& dokumentId) = 0;
    virtual void UnregisterCreatorAll(const IPtr<IRvAppFormularzKreator>& creator) = 0;
    virtual bool CreateDocFile(const QString& dokumentId, const QString& fileName, tv::TWindow*& window) = 0;
    virtual bool CreateDocKind(const QString& dokumentId, const QString& text, int formKind, tv::TWindow*& window) = 0;
};

// The form windows that are open; it does not own them.
struct IRvAppOpenDocuments : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppOpenDocuments)
    virtual bool DocumentRegistered(tv::TWindow* window) = 0;
    // The first window whose file is the same file (absolute, canonical).
    virtual tv::TWindow* FindDocument(const QString& fileName) = 0;
    virtual void RegisterDocument(tv::TWindow* window) = 0;
    virtual void UnRegisterDocument(tv::TWindow* window) = 0;
};

// Opens a document file into form windows; the last window opened or nil.
struct IDocumentFileLoadProcess : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentFileLoadProcess)
    virtual tv::TWindow* Load(const QString& fileName) = 0;
};

// A document window over a workbook: its navigator and current-field
// information (owned by the window), the reload of its form from the current
// document, and its automatic process run with the first-run flag (it
// redraws when the process changed the document). A window answers it by
// implementing it (reference counting off); other windows answer nil.
struct IRvAppOknoSkoroszytu : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppOknoSkoroszytu)
    virtual TRvDokSkoroszytNawigator* GetNavigator() = 0;
    virtual const IDocumentCurrentField* GetCurrFieldInfo() = 0;
    virtual void FormReload() = 0;
    virtual void AutoProcessExecute(bool firstRun) = 0;
};
