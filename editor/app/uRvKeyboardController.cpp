/*
 * Translates keys through the mapping of the current keyboard language. The keyboard controller
 * looks the language up by its id, fetches the mapping that the language names and puts it into
 * the key controller, whose FindChar then reads it for each key. Temporary languages are pushed
 * and popped around that same setter.
 */
#include "editor/app/uRvKeyboardController.h"

#include "framework/HbAppFrameworkIntf.h"
#include "platform/console/Console.h"
#include "platform/di/Container.h"
#include "textui/App.h"
#include "textui/Menus.h"

using namespace tv;

namespace {

template <class I>
IPtr<I> ZRepozytorium(const QString& path)
{
    // the repository casts through the interface table: make sure it knows I
    InterfaceTable::Ensure<I>();
    IPtr<IInterface> intf;
    // a copy: the stored object is the repository's, and the last reference
    // to what GetInterface hands out would free it under the repository
    HbObjectRepositoryIntf()->GetInterfaceClone(path, I::IID, intf);
    IPtr<I> r;
    Supports<I>(intf.get(), &r);
    return r;
}

TPoint Kursor()
{
    int x = 0, y = 0;
    if (std::shared_ptr<TConsole> c = CurrentConsole())
        c->GetCursorPos(x, y);
    return {x, y};
}

}  // namespace

// The box is 6 wide and n + 2 high, one cell right of and below the cursor. With 3 characters, the
// cursor at (10, 22) and an 80x25 screen, it starts as rows 23 to 28, then moves up 28 - 25 + 1 =
// 4 rows to 19 to 24.
TRect TRvKeyControler::MenuRect(TPoint cursor, int n, TPoint screen)
{
    TRect r{{cursor.X + 1, cursor.Y + 1}, {cursor.X + 7, cursor.Y + 1 + n + 2}};
    if (r.B.Y > screen.Y) {
        const int up = r.B.Y - screen.Y + 1;
        r.A.Y -= up;
        r.B.Y -= up;
        if (r.A.Y < 0) {
            // Moves the bottom by as much as the top, so the height is kept: -2 to 5 becomes 1 to
            // 8.
            r.B.Y += 1 - r.A.Y;
            r.A.Y = 1;
        }
    }
    if (r.B.X > screen.X) {
        const int left = r.B.X - screen.X;
        r.A.X -= left;
        r.B.X -= left;
        if (r.A.X < 0) {
            r.B.X += 1 - r.A.X;
            r.A.X = 1;
        }
    }
    return r;
}

bool TRvKeyControler::FindChar(uint16_t keyCode, uint16_t shiftState, char16_t& ch)
{
    // A nested call while the menu runs would clear FCharsList, which the outer call still needs
    // to decode the choice.
    if (FLock > 0 || !FKeyMapping)
        return false;
    ++FLock;
    struct TUnlock {
        int& Lock;
        ~TUnlock() { --Lock; }
    } unlock{FLock};
    FCharsList.clear();
    FKeyMapping->FindChars(keyCode, shiftState, FCharsList);
    if (FCharsList.isEmpty())
        return false;
    if (FCharsList.size() == 1) {
        // A single null character counts as no translation.
        if (FCharsList.at(0).isNull())
            return false;
        ch = FCharsList.at(0).unicode();
        return true;
    }
    QStringList items;
    for (QChar c : FCharsList)
        items << QString(c);
    const TPoint screen = Application ? Application->Size : TPoint{ScreenWidth, ScreenHeight};
    auto* menu = new TMenuPopup(MenuRect(Kursor(), int(items.size()), screen),
                                CreateMenuFromStrings(items, FirstCharCommand, hcNoContext));
    uint32_t cmd = cmCancel;
    try {
        cmd = ExecMenu ? ExecMenu(menu) : (Application ? Application->ExecView(menu) : cmCancel);
    } catch (...) {
        menu->Free();
        throw;
    }
    menu->Free();
    ch = 0;
    // Commands map back to list positions: 20001 picks the second character. Another command
    // leaves 0, yet the key still counts as found.
    if (cmd >= FirstCharCommand && cmd < FirstCharCommand + uint32_t(FCharsList.size()))
        ch = FCharsList.at(int(cmd - FirstCharCommand)).unicode();
    return true;
}

IPtr<IRvAppKeyControler> TRvKeyboardController::GetKeyController()
{
    if (!FKeyController)
        FKeyController = ServiceLocator::GetService<IRvAppKeyControler>();
    return FKeyController;
}

void TRvKeyboardController::SetCurrLangIsoId(const QString& id)
{
    if (id == FCurrLangIsoId)
        return;
    IPtr<IRvAppKeyControler> kc = GetKeyController();
    // The old mapping goes first, so a language that is unknown or names no mapping ends up with
    // none.
    kc->SetKeyMapping(nullptr);
    IPtr<IRvAppLanguagesInfo> jezyki = Jezyki ? Jezyki() : ZRepozytorium<IRvAppLanguagesInfo>(JezykiPath);
    QString nazwa;
    if (jezyki) {
        const int i = jezyki->IndexOfIsoId(id);
        if (i >= 0 && i < jezyki->Count())
            nazwa = jezyki->Items(i)->GetMapowanie();
    }
    if (!nazwa.isEmpty())
        kc->SetKeyMapping(Mapowanie ? Mapowanie(nazwa) : ZRepozytorium<IRvAppKeyMapping>(MapowaniaPath + nazwa));
    FCurrLangIsoId = id;
}

void TRvKeyboardController::PushLanguage(const QString& id)
{
    // Pushed even when the language stays the same, so that each push has its own pop.
    FTempLanguagesStack.append(FCurrLangIsoId);
    SetCurrLangIsoId(id);
}

void TRvKeyboardController::PopLanguage()
{
    if (!FTempLanguagesStack.isEmpty())
        SetCurrLangIsoId(FTempLanguagesStack.takeLast());
}
