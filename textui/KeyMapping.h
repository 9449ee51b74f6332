#pragma once
// Keyboard mappings (which national character a key combination types) and
// the list of languages the editor offers (ISO id, name, short name and the
// keyboard mapping to use). Both are option objects of the repository kind
// "Klawiatura", asked through IRvAppKeyMapping and IRvAppLanguagesInfo.
//
// These are objects of the platform's model (published properties,
// reference counting), so they live in the global namespace.
// Ownership: a mapping owns its item collection, a language list its items;
// an item owns its language-info object, which refers back to it.

#include "framework/HbClasses.h"

#include <QString>

// Shortcut modifier bits of the platform's shortcut format.
inline constexpr uint16_t KeyShortCutShift = 0x2000;
inline constexpr uint16_t KeyShortCutCtrl = 0x4000;
inline constexpr uint16_t KeyShortCutAlt = 0x8000;

// The shortcut of a virtual key with the modifiers of the framework's
// shift-state word (either shift bit, 0x0004 Ctrl, 0x0008 Alt).
uint16_t KeyToShortCut(uint16_t key, uint16_t shiftState);
bool ShiftPressed(uint16_t shiftState);
// "Ctrl+Alt+A", "Shift+F5"…; empty for 0.
QString KeyShortCutToText(uint16_t shortCut);

struct IRvAppKeyMapping : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppKeyMapping)
    // Appends to `chars` the character of every item the key maps.
    virtual void FindChars(uint16_t keyCode, uint16_t shiftState, QString& chars) = 0;
};

struct IRvAppLanguageInfo : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppLanguageInfo)
    virtual QString GetIsoId() = 0;
    virtual QString GetMapowanie() = 0;
    virtual QString GetNazwa() = 0;
    virtual QString GetSkrot() = 0;
};

struct IRvAppLanguagesInfo : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppLanguagesInfo)
    virtual int Count() = 0;
    virtual IPtr<IRvAppLanguageInfo> Items(int index) = 0;
    // The first item whose field equals the text ignoring case; -1 when none.
    virtual int IndexOfIsoId(const QString& text) = 0;
    virtual int IndexOfNazwa(const QString& text) = 0;
    virtual int IndexOfSkrot(const QString& text) = 0;
};

class TKeyMapItem : public TCollectionItem {
    HB_CLASS(TKeyMapItem, TCollectionItem)
public:
    QChar OutCharBigCode() const { return FOutCharBigCode; }
    void SetOutCharBigCode(QChar v) { FOutCharBigCode = v; }
    QChar OutCharSmallCode() const { return FOutCharSmallCode; }
    void SetOutCharSmallCode(QChar v) { FOutCharSmallCode = v; }
    // One-character texts: an empty text stores character 0, a longer one its first.
    QString OutCharBig() const { return CharText(FOutCharBigCode); }
    void SetOutCharBig(const QString& v) { FOutCharBigCode = FirstChar(v); }
    QString OutCharSmall() const { return CharText(FOutCharSmallCode); }
    void SetOutCharSmall(const QString& v) { FOutCharSmallCode = FirstChar(v); }
    uint16_t ShortCut() const { return FShortCut; }
    void SetShortCut(uint16_t v) { FShortCut = v; }
    QString DisplayName() const override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    static QString CharText(QChar c) { return c.isNull() ? QString() : QString(c); }
    static QChar FirstChar(const QString& v) { return v.isEmpty() ? QChar() : v.at(0); }
    QChar FOutCharBigCode;
    QChar FOutCharSmallCode;
    uint16_t FShortCut = 0;
};

class TKeyMapColl : public THbCollectionGeneric<TKeyMapItem> {
    HB_CLASS(TKeyMapColl, THbCollectionGeneric<TKeyMapItem>)
public:
    using THbCollectionGeneric<TKeyMapItem>::THbCollectionGeneric;
};

class TKeyboarMapping : public THbInterfacedPersistent, public virtual IRvAppKeyMapping {
    HB_CLASS(TKeyboarMapping, THbInterfacedPersistent)
public:
    TKeyboarMapping();
    ~TKeyboarMapping() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbInterfacedPersistent::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbInterfacedPersistent::_Release(); }

    void FindChars(uint16_t keyCode, uint16_t shiftState, QString& chars) override;

    TKeyMapColl* Mapping() const { return FMapping; }
    void SetMapping(const TKeyMapColl* v) { FMapping->Assign(v); }
    bool SeparateLetters() const { return FSeparateLetters; }
    void SetSeparateLetters(bool v) { FSeparateLetters = v; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TKeyMapColl* FMapping;
    bool FSeparateLetters = false;
};

class TRvLanguagesItem : public TCollectionItem {
    HB_CLASS(TRvLanguagesItem, TCollectionItem)
public:
    ~TRvLanguagesItem() override;
    bool Aktywny() const { return FAktywny; }
    void SetAktywny(bool v) { FAktywny = v; }
    const QString& IsoId() const { return FIsoId; }
    void SetIsoId(const QString& v) { FIsoId = v; }
    const QString& Mapowanie() const { return FMapowanie; }
    void SetMapowanie(const QString& v) { FMapowanie = v; }
    const QString& Nazwa() const { return FNazwa; }
    void SetNazwa(const QString& v) { FNazwa = v; }
    const QString& Skrot() const { return FSkrot; }
    void SetSkrot(const QString& v) { FSkrot = v; }
    // Made on first request; it reads this item while the item lives.
    IPtr<IRvAppLanguageInfo> LanguageInfo();
    QString DisplayName() const override { return FNazwa.isEmpty() ? TCollectionItem::DisplayName() : FNazwa; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    bool FAktywny = true;
    QString FNazwa;
    QString FSkrot;
    QString FMapowanie;
    QString FIsoId;
    IPtr<IRvAppLanguageInfo> FLanguageInfo;
};

class TRvLanguagesColl : public THbCollectionGeneric<TRvLanguagesItem> {
    HB_CLASS(TRvLanguagesColl, THbCollectionGeneric<TRvLanguagesItem>)
public:
    using THbCollectionGeneric<TRvLanguagesItem>::THbCollectionGeneric;
};

class TRvLanguages : public THbInterfacedPersistent, public virtual IRvAppLanguagesInfo {
    HB_CLASS(TRvLanguages, THbInterfacedPersistent)
public:
    TRvLanguages();
    ~TRvLanguages() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbInterfacedPersistent::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbInterfacedPersistent::_Release(); }

    int Count() override { return FList->Count(); }
    IPtr<IRvAppLanguageInfo> Items(int index) override;
    int IndexOfIsoId(const QString& text) override;
    int IndexOfNazwa(const QString& text) override;
    int IndexOfSkrot(const QString& text) override;

    TRvLanguagesColl* List() const { return FList; }
    void SetList(const TRvLanguagesColl* v) { FList->Assign(v); }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    int IndexOf(const QString& text, const QString& (TRvLanguagesItem::*field)() const) const;
    TRvLanguagesColl* FList;
};

// The repository kind of both option objects.
inline const QString RvKeyboardOptionKind = QStringLiteral("Klawiatura");

// Registers the classes and properties and, when the repository registry is
// there, the kind "Klawiatura" with its two classes; once per process.
void RegisterKeyMappingTypes();
// Takes the kind and the classes back out (program end).
void UnregisterKeyMappingTypes();
