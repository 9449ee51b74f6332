/*
 * Gives windows a string id, an edit mode shared through a manager and a size that fits their
 * controls. A window that has both a manager and an id registers with the manager's window type of
 * that id; the types must be added beforehand, as none is made on demand. Entering edit goes
 * through ApplyEditMode, which asks the manager before it changes the window's own mode, so a
 * refusal leaves the window as it was. The destructor gives back the edit mode and the
 * registration, and the first show settles the size.
 */
#include "framework/ui/notepad/ZmForm.h"
#include "platform/rtl/Format.h"
#include <QLocale>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
const char* const SFormNotFound = "Nie znaleziono okna o nazwie: %s";
const char* const SFormExist = "Okno o nazwie: %s jest już zarejestrowane";
const char* const SFormInEdit = "W trybie edycji jest okno o nazwie: %s";
const char* const SFormNotInEdit = "Okno o nazwie: %s nie jest w trybie edycji";
const char* const SDuplicateItem = "W kolekcji jest już element o nazwie: %s";

// Ignores case by the user's locale. SetName compares exactly, so "Abc" and "abc" can stand in one
// collection and a search by either finds the later one.
bool SameId(const QString& a, const QString& b)
{
    const QLocale locale;
    return locale.toUpper(a) == locale.toUpper(b);
}
} // namespace

// ---------------------------------------------------------------- window types

void TFormType::SetName(const QString& value)
{
    if (value == FName)
        return;
    if (TCollection* c = Collection())
        for (int i = 0; i < c->Count(); ++i) {
            auto* other = static_cast<TFormType*>(c->GetItem(i));
            if (other != this && other->FName == value)
                throw Exception(QString::fromUtf8(SDuplicateItem), {value});
        }
    FName = value;
}

void TFormType::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TFormType*>(dest)) {
        // The name goes first: if the target's collection already has it, the exception comes
        // before anything is changed. The open window is not copied.
        d->SetName(FName);
        d->SetSzablonId(FSzablonId);
        return;
    }
    TCollectionItem::AssignTo(dest);
}

TFormTypes::TFormTypes(TFormManager* formManager) : TCollection(TFormType::StaticClass()), FFormManager(formManager) {}

TPersistent* TFormTypes::GetOwner() const
{
    return FFormManager;
}

TFormType* TFormTypes::FindFormType(const QString& id) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (SameId(Items(i)->Name(), id))
            return Items(i);
    return nullptr;
}

void TFormTypes::Notify(TCollectionItem* item, TCollectionNotification action)
{
    TCollection::Notify(item, action);
    // A type leaving the collection must not stay behind as the edited one, or FEditForm would
    // point at a freed item.
    if (action != cnAdded && FFormManager && FFormManager->FEditForm == item)
        FFormManager->FEditForm = nullptr;
}

// ---------------------------------------------------------------- manager

TFormManager::TFormManager(TComponent* owner) : TComponent(owner), FFormTypes(std::make_unique<TFormTypes>(this)) {}

TFormManager::~TFormManager()
{
    // The types are freed after this body and may still notify the manager; with no edited type
    // left, Notify has nothing to reset.
    FEditForm = nullptr;
}

TFormType* TFormManager::GetFormType(const QString& id) const
{
    TFormType* type = FFormTypes->FindFormType(id);
    if (!type)
        throw EFormNotFound(QString::fromUtf8(SFormNotFound), {id});
    return type;
}

void TFormManager::RegisterOpenForm(const QString& id, QWidget* form)
{
    if (HasState(csDesigning))
        return;
    TFormType* type = GetFormType(id);
    // The same window may register again; only a different one still open under the id raises. A
    // destroyed window reads as null here and does not block the id.
    if (type->Form() && type->Form() != form)
        throw EFormExist(QString::fromUtf8(SFormExist), {id});
    type->SetForm(form);
}

void TFormManager::RegisterCloseForm(const QString& id)
{
    GetFormType(id)->SetForm(nullptr);
}

void TFormManager::RegisterEdit(const QString& id)
{
    // The message names the window already in edit, not the one asking.
    if (FEditForm)
        throw EFormInEdit(QString::fromUtf8(SFormInEdit), {FEditForm->Name()});
    FEditForm = GetFormType(id);
}

void TFormManager::RegisterEndOfEdit(const QString& id)
{
    if (!FEditForm)
        throw EFormNotInEdit(QString::fromUtf8(SFormNotInEdit), {id});
    FEditForm = nullptr;
}

QWidget* TFormManager::GetForm(const QString& id)
{
    return GetFormType(id)->Form();
}

void TFormManager::ShowWindow(const QString& id)
{
    QWidget* w = GetForm(id);
    if (!w)
        return;
    // Clears only the minimized flag and keeps the others.
    if (!w->isMaximized())
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
}

void TFormManager::WindowExists(const QString& id)
{
    if (!GetForm(id))
        throw EFormNotFound(QString::fromUtf8(SFormNotFound), {id});
}

void TFormManager::CheckWindow(const QString& id)
{
    // The check must come first, because ShowWindow silently ignores a window that is not open.
    WindowExists(id);
    ShowWindow(id);
}

// ---------------------------------------------------------------- managed window

TZmiennyForm::TZmiennyForm(QWidget* parent)
    : THbForm(parent), FFreeNotified(new THbFreeNotifiedImplementor([this](TObject*, TObject* object) {
          if (object == FFormManager)
              ManagerFreed();
      }))
{
}

TZmiennyForm::~TZmiennyForm()
{
    // Edit mode is given back before the window is unregistered. The manager may raise, and an
    // exception leaving a destructor would end the program, so it is only logged.
    try {
        if (OknoWEdycji())
            ApplyEditMode(reBrak);
        if (FFormManager && !FFormIdString.isEmpty())
            FFormManager->RegisterCloseForm(FFormIdString);
    } catch (const Exception& e) {
        qWarning("Closing a managed window: %s", e.what());
    }
    // Ends the free notification, whose callback refers to this window.
    ReplaceReference(FFormManager, static_cast<TFormManager*>(nullptr), FFreeNotified.get());
}

void TZmiennyForm::ManagerFreed()
{
    FFormManager = nullptr;
}

void TZmiennyForm::SetFormManager(TFormManager* value)
{
    ReplaceReference(FFormManager, value, FFreeNotified.get());
    if (!FFormManager) {
        FFormIdString.clear();
        return;
    }
    // The manager and the id may be set in either order; the window registers once both are known.
    if (!FFormIdString.isEmpty())
        FFormManager->RegisterOpenForm(FFormIdString, this);
}

void TZmiennyForm::SetFormIdString(const QString& value)
{
    // In design state RegisterOpenForm records nothing, so there is nothing to take back.
    if (FFormManager && !FFormIdString.isEmpty() && !FFormManager->HasState(csDesigning))
        FFormManager->RegisterCloseForm(FFormIdString);
    FFormIdString = value;
    if (FFormManager && !FFormIdString.isEmpty())
        FFormManager->RegisterOpenForm(FFormIdString, this);
    FTrybEdycji = reBrak;
}

void TZmiennyForm::SetTrybEdycji(TRodzajEdycji value)
{
    ApplyEditMode(value);
}

void TZmiennyForm::ApplyEditMode(TRodzajEdycji value)
{
    const bool managed = FFormManager && !FFormIdString.isEmpty();
    if (value != reBrak) {
        // a window already editing keeps its mode
        if (OknoWEdycji())
            return;
        // Registered before the mode changes: when another window is in edit this raises and
        // FTrybEdycji stays reBrak.
        if (managed)
            FFormManager->RegisterEdit(FFormIdString);
        FTrybEdycji = value;
        return;
    }
    if (!OknoWEdycji())
        return;
    if (managed)
        FFormManager->RegisterEndOfEdit(FFormIdString);
    FTrybEdycji = reBrak;
}

void TZmiennyForm::PrzelaczKontrolki(QWidget* first, QWidget* second, bool flag)
{
    QWidget* shown = flag ? second : first;
    QWidget* hidden = flag ? first : second;
    // Hiding comes before showing, so the two are not visible together. Either control may be
    // null.
    if (hidden) {
        hidden->setVisible(false);
        hidden->setEnabled(false);
    }
    if (shown) {
        shown->setEnabled(true);
        shown->setVisible(true);
    }
}

void TZmiennyForm::SizeSetting()
{
    if (FSizeSet)
        return;
    FSizeSet = true;
    // Example: a 400x300 window with one control at (10, 280) sized 200x60 gives right 210 and
    // bottom 340; it grows to 400x340 and its minimum becomes 210x340.
    int bottom = 0;
    int right = 0;
    const QList<QWidget*> controls = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* c : controls) {
        // Child windows such as dialogs are placed on the screen, not inside this window, so they
        // do not count.
        if (c->isWindow())
            continue;
        const QRect g = c->geometry();
        bottom = std::max(bottom, g.y() + g.height());
        right = std::max(right, g.x() + g.width());
    }
    const int h = std::max(height(), bottom);
    const int w = std::max(width(), right);
    if (h != height() || w != width())
        resize(w, h);
    // the window cannot be made smaller than its controls need
    setMinimumSize(right, bottom);
    // a window with one control gives it the whole client area
    if (controls.size() == 1 && !layout()) {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(controls.first());
    }
}

void TZmiennyForm::Loaded()
{
    // A needed size of 0 leaves that side alone: 800 by 0 on a 640x480 window gives 800x480.
    const bool widthDiffers = FWidthNeeded > 0 && FWidthNeeded != width();
    const bool heightDiffers = FHeightNeeded > 0 && FHeightNeeded != height();
    if (widthDiffers || heightDiffers)
        setGeometry(x(), y(), FWidthNeeded > 0 ? FWidthNeeded : width(), FHeightNeeded > 0 ? FHeightNeeded : height());
}

void TZmiennyForm::StoreNeededSize()
{
    FHeightNeeded = height();
    FWidthNeeded = width();
}

void TZmiennyForm::showEvent(QShowEvent* event)
{
    // Sized before the base handles the event; FSizeSet makes later shows skip it, so a size
    // chosen by the user stays.
    SizeSetting();
    THbForm::showEvent(event);
}

void RegisterZmFormTypes()
{
    RegisterClass(TFormManager::StaticClass());
}
