#pragma once
// Processes the document form window runs on its clipboard commands: copy
// the whole document in the section format, paste the groups a section
// holds, copy the current field's group (sections and text, the text made
// by a copier the container gives), and the macro setter that replaces
// macros in a document's fields. Each works on the window's documents-list
// process data, which it requires.
//
// Ownership: processes hold their copier and the macro setter by interface
// references; the setter owns its merged definitions and its resolver until
// they are refreshed.

#include "documents/edit/HbRvClipboard.h"
#include "editor/processes/uRvDocProcesy.h"
#include <memory>

class THbMacroInfo;
class THbMacrosResolver;

// Copies what a process data points at to the clipboard.
struct IRvDocumentDataToClipboard : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDocumentDataToClipboard)
    virtual void Clear() = 0;
    virtual uint16_t GetClipboardFormat() = 0;
    virtual void SaveToClipboard() = 0;
    virtual void Copy(IDocumentsListProcessData* AData) = 0;
};

// Replaces macro names in texts by their values for one document kind.
struct IRvUstawiaczMakr : virtual IInterface {
    HB_INTERFACE_NAMED(IRvUstawiaczMakr)
    virtual QString GetDokumentId() = 0;
    virtual void SetDokumentId(const QString& AValue) = 0;
    virtual QString WartosciUstaw(const QString& AText) = 0;
    // The definitions are read again at the next use.
    virtual void WartosciMakrOdswiez() = 0;
};

inline const QString RV_DOKUMENT_RUBRYKA_AKTYWNA_CSV_KOPIUJ = QStringLiteral("RV_DOKUMENT_RUBRYKA_AKTYWNA_CSV_KOPIUJ");
inline const QString RV_MAKRA_DEFINICJE_DOMYSLNE = QStringLiteral("\\Aplikacja\\Dokumenty\\Makra\\Definicje\\Domyślne");
inline const QString RV_MAKRA_DEFINICJE_PATH = QStringLiteral("\\Aplikacja\\Dokumenty\\Makra\\Definicje\\%1");

class TRvDokumentKopiuj : public TRvProces {
    HB_CLASS(TRvDokumentKopiuj, TRvProces)
public:
    void Execute() override;
};

class TRvDokumentRubrykaWklej : public TRvProces {
    HB_CLASS(TRvDokumentRubrykaWklej, TRvProces)
public:
    // Nothing without section data on the clipboard; a section of empty
    // lines leaves its group alone.
    void Execute() override;
};

class TRvDokumentRubrykaKopiuj : public TRvProces {
    HB_CLASS(TRvDokumentRubrykaKopiuj, TRvProces)
public:
    explicit TRvDokumentRubrykaKopiuj(IPtr<IRvDocumentDataToClipboard> ACopier = nullptr)
        : FCopier(std::move(ACopier))
    {
    }
    void Execute() override;

private:
    IPtr<IRvDocumentDataToClipboard> FCopier;
};

// The current group as lines of tab-separated columns (Unicode text).
class TRvDocumentDataToCSVClipboard : public THbStringDataClipboard, public virtual IRvDocumentDataToClipboard {
    HB_CLASS(TRvDocumentDataToCSVClipboard, THbStringDataClipboard)
public:
    HB_INTERFACED_OBJECT_METHODS
    TRvDocumentDataToCSVClipboard();
    void Clear() override { THbStringDataClipboard::Clear(); }
    uint16_t GetClipbrdFormat() override { return THbStringDataClipboard::GetClipbrdFormat(); }
    uint16_t GetClipboardFormat() override { return GetClipbrdFormat(); }
    void SaveToClipboard() override { THbStringDataClipboard::SaveToClipboard(); }
    // EFieldNotFound "Nie znaleziono pola grupa: %d, nr w grupie: %d" for a
    // hole in the group's numbering.
    void Copy(IDocumentsListProcessData* AData) override;
    QChar Separator() const { return FSeparator; }

private:
    QChar FSeparator = QChar(9);
};

class TRvUstawiaczMakr : public TInterfacedObject, public virtual IRvUstawiaczMakr {
    HB_CLASS(TRvUstawiaczMakr, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TRvUstawiaczMakr();
    ~TRvUstawiaczMakr() override;
    QString GetDokumentId() override { return FDokumentId; }
    void SetDokumentId(const QString& AValue) override;
    QString WartosciUstaw(const QString& AText) override;
    void WartosciMakrOdswiez() override;

private:
    QString FDokumentId;
    std::unique_ptr<THbMacroInfo> FDefinicje;
    std::unique_ptr<THbMacrosResolver> FResolver;
};

class TRvDokProcesUstawMakra : public TRvProces {
    HB_CLASS(TRvDokProcesUstawMakra, TRvProces)
public:
    QString GetDisplayName() const override { return QStringLiteral("Dokument - ustaw makra"); }
    // Every field of the current document holding a text that resolves to
    // another gets the result, cut at the field's length.
    void Execute() override;
};

// The classes, the copier under its service name, the group copy built
// with it, the macro setter service and the repository kind's class.
void RegisterRvDocSchowekTypes();
void UnregisterRvDocSchowekTypes();
