#pragma once
// The graphic files printed under a document's copies: one default file and
// files for single copies, kept in one option text ("0=<default>" and
// "<copy>=<file>" lines, CR LF between them), and the view-models the
// settings page edits them through. Nothing here touches a widget.
//
// Ownership: the view-models are reference counted; the set's model owns
// its default entry and its per-copy list, the list's model and the entry
// models refer to that list while the set's model lives (they hold it).

#include "framework/HbCoreIntf.h"
#include "framework/HbGenerics.Utils.h"
#include "framework/ui/HbDialogs.h"
#include "platform/rtti/Interfaces.h"
#include <QList>
#include <QString>
#include <functional>

inline constexpr const char* SQDFileNameNotGiven = "Nie podano nazwy pliku.";
inline constexpr const char* SQDPageNumberInvalid = "Nieprawidłowy numer egzemplarza dokumentu: %d";
inline constexpr const char* SQDPageNumberDuplicate = "Na liście jest wprowadzony plik dla podanego numeru egzemplarza: %d";
inline constexpr const char* SQDFileNotFoundQuestion = "Nie znaleziono pliku o podanej nazwie. Kontynuować?";

// One file name; Validate asks the view (a yes/no question) when the name,
// its macros resolved, names no file, and a "no" fails the field "FileName"
// silently (a field exception around an abort).
struct TQDFileName {
    QString FileName;
    void Validate(const IPtr<IHbBooleanResultView>& AFileNotFoundView) const;
};

// The file of one copy (1 and above).
struct TQDPageFileName : TQDFileName {
    uint16_t Page = 0;
    static TQDPageFileName CreateNew(uint16_t APage, const QString& AFileName);
    // A name, a copy number, then the file check.
    void Validate(const IPtr<IHbBooleanResultView>& AFileNotFoundView) const;
    static int CompareByPage(const TQDPageFileName& ALeft, const TQDPageFileName& ARight)
    {
        return int(ALeft.Page) - int(ARight.Page);
    }
};

// The stored text and its parts. Reading: the first "0" line is the default,
// every line named by a whole number from 1 to 65535 an entry; other names,
// and numbers that do not fit a copy number, are dropped (the latter told to
// ADropped).
struct TQDPageFilesText {
    QString DefaultFileName;
    QList<TQDPageFileName> Pages;  // ascending copy numbers
    static TQDPageFilesText Read(const QString& AText, const std::function<void(const QString&)>& ADropped = {});
    // No "0" line for a blank default; entries in ascending copy order.
    QString Write() const;
};

struct IQDOptionsFileNameVMBase : virtual IInterface {
    HB_INTERFACE_NAMED(IQDOptionsFileNameVMBase)
    // The path macros a user may insert (name and description).
    virtual IPtr<IHbEnumerationNames<QString>> Macros() = 0;
    // Asks the file chooser; empty when nothing was chosen.
    virtual QString SelectFileName() = 0;
    virtual void Validate() = 0;
};

// The entry dialog's model: one entry, a copy of the one edited.
struct IQDOptionsPageFileNameVM : virtual IQDOptionsFileNameVMBase {
    HB_INTERFACE_NAMED(IQDOptionsPageFileNameVM)
    virtual TQDPageFileName& Entry() = 0;
};

// The per-copy list's model.
struct IQDOptionsPageFileNamesVM : virtual IQDOptionsFileNameVMBase {
    HB_INTERFACE_NAMED(IQDOptionsPageFileNamesVM)
    virtual const QList<TQDPageFileName>& GetValues() = 0;
    virtual void SetValues(const QList<TQDPageFileName>& AValue) = 0;
    // The list's current row (the grid's), -1 when the list is empty.
    virtual int CurrentIndex() = 0;
    virtual void SetCurrentIndex(int AIndex) = 0;
    // A model for a new entry (AAdd) or for the current one; its Validate
    // saves it into the list.
    virtual IPtr<IQDOptionsPageFileNameVM> ItemEditVM(bool AAdd, const IPtr<IHbBooleanResultView>& AFileNotFoundView) = 0;
    // Removes the current entry.
    virtual void DeleteCurrent() = 0;
};

// The whole set: the default file and the per-copy list.
struct IQDOptionsFileNameVM : virtual IQDOptionsFileNameVMBase {
    HB_INTERFACE(IQDOptionsFileNameVM, "{E1D604C0-9037-4C10-9EF6-F1D704F4C766}")
    virtual QString GetValues() = 0;
    virtual void SetValues(const QString& AValue) = 0;
    virtual TQDFileName& DefaultFile() = 0;
    virtual IPtr<IQDOptionsPageFileNamesVM> PageFileNamesVM() = 0;
};

// The chooser and the macro list are asked for on first use: a lazy
// reference each (a factory returning the service).
using TQDFileNameGetterLazy = std::function<IPtr<IHbFileNameGetter>()>;
using TQDMacroNamesLazy = std::function<IPtr<IHbEnumerationNames<QString>>()>;

// The models (in the unit's source): TQDOptionsPageFileNamesVMBase (macros
// and chooser), TQDOptionsPageFileNameVM (the entry dialog's),
// TQDOptionsPageFileNamesVM (the per-copy list's) and TQDOptionsFileNameVM
// (the whole set's, made by the container).
class TQDOptionsFileNameVM;

// Makes the set's model for the container: the chooser registered as
// "QD_SETUP_UI_SELECT_GRAPHIC_FILE", the macros as "QD_SETUP_MACROS_ENUM_NAMES".
void RegisterQDPageFilesVMTypes();
IPtr<IQDOptionsFileNameVM> CreateOptionsFileNameVM(TQDFileNameGetterLazy AFileNameGetter, TQDMacroNamesLazy AMacros);
