#pragma once
// The keyboard controllers: the current keyboard language (a language
// names a key mapping of the options repository) with a stack of temporary
// languages, and the key controller that translates a key through the
// mapping; where one key gives several characters a small menu at the
// cursor lets the user pick one (Esc gives character 0).
//
// Ownership: the keyboard controller keeps its one key controller; the key
// controller holds its mapping by reference count.

#include "editor/app/AplikIntf.h"

#include <QStringList>
#include <functional>

class TRvKeyControler : public TInterfacedObject, public virtual IRvAppKeyControler {
    HB_CLASS(TRvKeyControler, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    static constexpr uint32_t FirstCharCommand = 20000;

    IPtr<IRvAppKeyMapping> GetKeyMapping() override { return FKeyMapping; }
    void SetKeyMapping(const IPtr<IRvAppKeyMapping>& mapping) override { FKeyMapping = mapping; }
    bool FindChar(uint16_t keyCode, uint16_t shiftState, char16_t& ch) override;

    // Where the choice menu of n characters goes for the cursor at `cursor`
    // on a screen of `screen` size.
    static tv::TRect MenuRect(tv::TPoint cursor, int n, tv::TPoint screen);
    // Runs the menu; the command chosen or cmCancel. Tests replace it.
    std::function<uint32_t(tv::TView* menu)> ExecMenu;

private:
    IPtr<IRvAppKeyMapping> FKeyMapping;
    QString FCharsList;
    int FLock = 0;
};

class TRvKeyboardController : public TInterfacedObject, public virtual IRvAppKeyboardController {
    HB_CLASS(TRvKeyboardController, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    static inline const QString JezykiPath = QStringLiteral("\\Aplikacja\\Klawiatura\\Języki");
    static inline const QString MapowaniaPath = QStringLiteral("\\Aplikacja\\Klawiatura\\Mapowania\\");

    QString GetCurrLangIsoId() override { return FCurrLangIsoId; }
    IPtr<IRvAppKeyControler> GetKeyController() override;
    void SetCurrLangIsoId(const QString& id) override;
    void PushLanguage(const QString& id) override;
    void PopLanguage() override;

    // Where languages and mappings come from: the options repository unless
    // replaced.
    std::function<IPtr<IRvAppLanguagesInfo>()> Jezyki;
    std::function<IPtr<IRvAppKeyMapping>(const QString& name)> Mapowanie;

private:
    QString FCurrLangIsoId;
    IPtr<IRvAppKeyControler> FKeyController;
    QStringList FTempLanguagesStack;
};
