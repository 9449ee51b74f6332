#pragma once
// Language descriptions, the transliteration of Polish text into Russian
// letters, a corrector that replaces fixed sequences before it, and the
// national keyboards.

#include "framework/HbClasses.h"
#include "framework/HbStrUtils.h"
#include "framework/HbWideStrings.Intf.h"
#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>

class THbLanguageInfoItem : public TCollectionItem {
    HB_CLASS(THbLanguageInfoItem, TCollectionItem)
public:
    THbLanguageInfoItem() = default;
    const QString& Id() const { return FId; }
    void SetId(const QString& AValue) { FId = AValue; }
    const QString& Name() const { return FName; }
    void SetName(const QString& AValue) { FName = AValue; }
    void Assign(const TPersistent* ASource) override;

private:
    QString FId;
    QString FName;
};

class THbLanguagesInfoColl : public THbCollectionGeneric<THbLanguageInfoItem> {
public:
    using THbCollectionGeneric<THbLanguageInfoItem>::THbCollectionGeneric;
    THbLanguageInfoItem* Add(const QString& AId, const QString& AName);
    using THbCollectionGeneric<THbLanguageInfoItem>::Add;
};

// Polish text in Cyrillic letters.
class THbLanguageTransliterationPL2RU : public TInterfacedObject, public virtual IHbStringConversion {
    HB_CLASS(THbLanguageTransliterationPL2RU, TInterfacedObject)
public:
    QString Execute(const QString& AText) override;
};

// Replaces fixed sequences, found ignoring case, keeping the case of the
// characters they replace.
class THbCharsReplaceCorrector : public TInterfacedObject, public virtual IHbStringConversion {
    HB_CLASS(THbCharsReplaceCorrector, TInterfacedObject)
public:
    // Raises EArgumentException for texts of different length or equal in
    // upper case, EListError "Duplicates not allowed" for a key stored before.
    THbCharsReplaceCorrector* Add(const QString& AFrom, const QString& ATo);
    QString Execute(const QString& AText) override;

private:
    QList<QPair<QString, QString>> FCorrectDict;
};

// The Russian conversion of the print program: CARGO as "kargo", then the
// transliteration.
IPtr<IHbStringConversion> CreateRussianTextConversion();

// ---------------------------------------------------------------- keyboards

// Where the key states come from: the windowed layer installs its own; the
// default knows of no key held down and Caps Lock off.
struct THbKeyStateSource {
    std::function<bool(uint16_t AKey)> IsKeyDown;
    std::function<bool(uint16_t AKey)> IsToggled;
    std::function<void(uint16_t AKey)> ReleaseKey;
};
void SetKeyStateSource(const THbKeyStateSource& ASource);
const THbKeyStateSource& KeyStateSource();

constexpr uint16_t VK_SHIFT_KEY = 0x10;
constexpr uint16_t VK_CAPITAL_KEY = 0x14;
constexpr uint16_t VK_RMENU_KEY = 165;

class THbMemoKeysList : public TInterfacedObject, public virtual IHbMemoKeysList {
    HB_CLASS(THbMemoKeysList, TInterfacedObject)
public:
    void Add(uint16_t AKey) override { FKeys.append(AKey); }
    void Clear() override { FKeys.clear(); }
    bool CheckKeyState() override;
    void ClearKeyState() override;
    const QList<uint16_t>& Keys() const { return FKeys; }

private:
    QList<uint16_t> FKeys;
};

class THbEditKeyBoard : public TInterfacedObject, public virtual IHbEditKeyboard {
    HB_CLASS(THbEditKeyBoard, TInterfacedObject)
public:
    THbEditKeyBoard();
    TKeyboard GetKeyboard() override { return FKeyboard; }
    void SetKeyboard(TKeyboard AValue) override;
    IPtr<IHbMemoKeysList> KeyState() override { return FKeyState; }
    int KeyStateAssigned(uint16_t AKey, bool AKeyOnly) override;
    QChar GetUnicode(uint16_t AKey, bool AKeyOnly) override;
    TEvent<TKeyboard>& OnChanged() override { return FOnChanged; }

    static QString KeyboardName(TKeyboard AKeyboard);
    static TKeyboardStringArray KeyboardsCaptions();
    // The keys of a keyboard and its capital letters, in the same order.
    static const QList<uint16_t>& KeyboardKeys(TKeyboard AKeyboard);
    static const QString& KeyboardBigLetters(TKeyboard AKeyboard);

private:
    void PrepareKeyState();

    TKeyboard FKeyboard = kbPolish;
    IPtr<IHbMemoKeysList> FKeyState;
    TEvent<TKeyboard> FOnChanged;
};

class THbEditKeyboardFactory : public TInterfacedObject, public virtual IHbEditKeyboardFactory {
    HB_CLASS(THbEditKeyboardFactory, TInterfacedObject)
public:
    IPtr<IHbEditKeyboard> Produce() override { return IPtr<IHbEditKeyboard>(new THbEditKeyBoard); }
};
