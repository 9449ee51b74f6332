#pragma once
// Services of the editor application that windows, processes and the
// application object look up by interface: the field-editor holder, the
// keyboard controllers, the interface language, the print manager as the
// application asks it. The form-creators registry, the open-documents
// registry and the document-file loader are declared below the application
// (editor/model/uRvAppOknaIntf.h), where the document processes use them.
//
// Form windows are text-mode windows (tv::TWindow) owned by the desktop once
// inserted; a service that hands one out before insertion gives its
// ownership to the caller.

#include "editor/model/uRvAppOknaIntf.h"
#include "editor/printing/uRvPrintManager.h"
#include "framework/HbBoundObject.h"
#include "framework/HbExcept.h"
#include "framework/uCommonIntf.h"
#include "textui/KeyMapping.h"
#include "textui/Views.h"

#include <functional>

class TDocumentRecognizeInfo;

#include <QString>
#include <QStringList>

namespace tv {
class TWindow;
}

// Commands of the application.
namespace rvcm {
inline constexpr uint32_t Koniec = 1;
inline constexpr uint32_t ZapiszWszystkie = 34;
inline constexpr uint32_t ZamknijWszystkie = 37;
inline constexpr uint32_t Zapisz = 153;
inline constexpr uint32_t DrukujWszystkie = 190;
inline constexpr uint32_t Pomoc = 9;
inline constexpr uint32_t OtworzPliki = 1101;
inline constexpr uint32_t NowyDokument = 1102;
inline constexpr uint32_t ParametryWydruku = 1105;
inline constexpr uint32_t InformacjeDbf = 1109;
inline constexpr uint32_t KoniecMenu = 1108;
inline constexpr uint32_t ZapiszParametry = 1123;
inline constexpr uint32_t NowyZWyboremRodzaju = 1110;
inline constexpr uint32_t Kolory = 1120;
inline constexpr uint32_t Foldery = 1122;
inline constexpr uint32_t PomocSpisTresci = 1130;  // 1130-1134: the help pages
inline constexpr uint32_t ListaZmian = 1135;
inline constexpr uint32_t JezykiKlawiatury = 3432;
inline constexpr uint32_t ParametryProgramu = 1124;
inline constexpr uint32_t ParametryEdytora = 1125;
inline constexpr uint32_t OtworzParametry = 1126;
inline constexpr uint32_t ZapiszParametryJako = 1127;
inline constexpr uint32_t Kalibracja = 3408;
inline constexpr uint32_t RawPortUstawienia = 3422;
inline constexpr uint32_t OProgramie = 1200;
inline constexpr uint32_t Kalkulator = 1201;
inline constexpr uint32_t Kalendarz = 1202;
inline constexpr uint32_t TablicaZnakow = 1203;
inline constexpr uint32_t TestWyjatku = 2405;
inline constexpr uint32_t EdytorRepozytorium = 3447;
inline constexpr uint32_t KlawiaturaZmieniona = 3433;
inline constexpr uint32_t PokazJezyk = 3434;
inline constexpr uint32_t OstatniPlik = 3450;  // 3450-3549
}  // namespace rvcm

// A form window as the application and the registries ask it.
struct IRvAppOknoDokumentu : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppOknoDokumentu)
    virtual QString GetFileName() = 0;
    virtual void SetFileName(const QString& fileName) = 0;
    virtual QString GetDocumentId() = 0;
    // Loads the documents of a workbook file.
    virtual void LoadFile(const QString& fileName) = 0;
    // Loads the documents of a recognised entry (a workbook the recognition
    // made of another format): the window's file is fileName when the
    // entry can be saved back into it, else the window has none.
    virtual void LoadRecognized(TDocumentRecognizeInfo& entry, const QString& fileName) = 0;
    // The print appearance changed: the window refreshes its print
    // structures and marks texts too long for the new layout.
    virtual void ZaktualizujWyglad() = 0;
};

// A form window with notepads: at the start of a new document it writes the
// kind's active template, or with `choose` lets the user pick one of the
// kind's saved templates (nothing is asked when the kind has none).
struct IRvAppOknoNotatnikow : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppOknoNotatnikow)
    virtual void NowyDokumentWzor(bool choose) = 0;
};

// A window with an input language of its own (the form window): the ISO id
// of the language of its current keyboard set, empty for the native
// keyboard. The application hands it to the keyboard controller whenever
// the window gets the focus or changes its set.
class IRvAppJezykWprowadzania {
public:
    virtual QString JezykWprowadzaniaIsoId() const = 0;

protected:
    ~IRvAppJezykWprowadzania() = default;
};

// A legacy printable form window (type test 1001) as "print all" drives it:
// one print of the batch with the field check and the continued-batch flag
// given, both set back (check on, batch off) afterwards.
class IRvAppOknoWydrukuPartii {
public:
    virtual void DrukujWPartii(bool kontrolaPol, bool kolejny) = 0;

protected:
    ~IRvAppOknoWydrukuPartii() = default;
};

// A window holding a workbook that a signal to end must not lose: when it
// has changes it writes them aside, under the name nowaNazwa gives when it
// has no file, and returns the path ("" when nothing had changed).
class IRvAppZapisAwaryjny {
public:
    virtual QString ZapiszAwaryjnie(const std::function<QString()>& nowaNazwa) = 0;

protected:
    ~IRvAppZapisAwaryjny() = default;
};

// The form window's own interface: a window that is also an IInterface
// (reference counting off) answers it; other windows answer nil.
IRvAppOknoDokumentu* OknoDokumentu(tv::TView* window);

// The field editor that is active; not owned.
struct IRvAppDocEditor : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppDocEditor)
    virtual tv::TView* GetEditor() = 0;
    virtual void SetEditor(tv::TView* editor) = 0;
};

struct IRvAppKeyControler : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppKeyControler)
    virtual IPtr<IRvAppKeyMapping> GetKeyMapping() = 0;
    virtual void SetKeyMapping(const IPtr<IRvAppKeyMapping>& mapping) = 0;
    // True when the key gives a character of the layout (set in ch).
    virtual bool FindChar(uint16_t keyCode, uint16_t shiftState, char16_t& ch) = 0;
};

struct IRvAppKeyboardController : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppKeyboardController)
    virtual QString GetCurrLangIsoId() = 0;
    virtual IPtr<IRvAppKeyControler> GetKeyController() = 0;
    virtual void SetCurrLangIsoId(const QString& id) = 0;
    virtual void PushLanguage(const QString& id) = 0;
    virtual void PopLanguage() = 0;
};

struct IRvAppUILanguage : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppUILanguage)
    virtual QString GetCurrLanguageIsoId() = 0;
};


// Removes from the list the files Pressdeck opens instead (and hands them
// over).
struct IDocumentsFileLoadMoveToQDProcess : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentsFileLoadMoveToQDProcess)
    virtual void Load(QStringList& files) = 0;
};

// The recently opened or saved files, most recent first.
struct IRvPlikiOstatnie : virtual IInterface {
    HB_INTERFACE_NAMED(IRvPlikiOstatnie)
    // The list becomes a copy of the names.
    virtual void GetFileList(QStringList& list) = 0;
    // Records a file (the old name is not used).
    virtual void SaveFileName(const QString& fileName, const QString& oldFileName = QString()) = 0;
};

// Takes the per-document print parameters from a print-parameters file.
struct IRvAppParametryDrukuOdczyt : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppParametryDrukuOdczyt)
    virtual void OdczytajParametryDruku(const QString& fileName) = 0;
};

class TParametryProgramu;

// The appearance dialog of a form kind over its section of the program
// parameters (at `offset` of the record): runs modally, opens on `strona`
// (-1: as the dialog chooses) and writes the section on OK; true on OK.
// Each form issue registers its dialog under the service id
// RvWygladDialogId(form id).
struct IRvAppWygladDialog : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppWygladDialog)
    virtual bool Execute(TParametryProgramu& parametry, uint16_t offset, int strona) = 0;
};
inline QString RvWygladDialogId(int formId)
{
    return QStringLiteral("RV_WYGLAD_DIALOG_%1").arg(formId);
}
