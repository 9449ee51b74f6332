/*
 * Keeps a window's place, state, focused control and chosen widget properties between runs. An
 * event filter on the form drives the form store: the first show restores, a close event saves,
 * and destruction saves when no close has done so. The store reads and writes entries by section
 * and ident in a store host, which holds them in memory; ReadData and WriteData move them between
 * that memory and callbacks, which the ini host ties to an ini file. Form stores find their host
 * by name, or as the default, through a repository that must be registered before the hosts load.
 */
#include "framework/ui/stores/HbFormStore.h"
#include <utility>
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFiles.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- values and sections

int THbValuePos::AsInteger() const
{
    // Blanks around the number are accepted, so " 42 " gives 42. Empty text, "4.5" or a number too
    // large for int throws, which lets a caller tell a damaged entry from a missing one.
    bool ok = false;
    const int v = Value.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Value));
    return v;
}

// Idents are compared with case, so "Left" and "left" are two entries, while section names ignore
// case.
THbValuePos* THbSectionValues::GetValue(const QString& ident) const
{
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
        if ((*it)->Ident == ident)
            return it->get();
    return nullptr;
}

// An existing ident is overwritten in place, so it keeps its position in the section and this
// method adds no duplicate.
void THbSectionValues::SetValue(const QString& ident, const QString& value)
{
    if (THbValuePos* v = GetValue(ident))
        v->Value = value;
    else
        FItems.push_back(std::make_unique<THbValuePos>(ident, value));
}

THbSectionValues* THbSections::GetSection(const QString& name) const
{
    for (const auto& s : FItems)
        if (s->Section().compare(name, Qt::CaseInsensitive) == 0)
            return s.get();
    return nullptr;
}

// Asking for a section that exists under another casing returns that one, and the casing of the
// first call is the one that gets written out.
THbSectionValues* THbSections::AddSection(const QString& name)
{
    if (THbSectionValues* s = GetSection(name))
        return s;
    FItems.push_back(std::make_unique<THbSectionValues>(name));
    // Each section is an object of its own on the heap, so this pointer stays good while further
    // sections are added, until Delete removes the section.
    return FItems.back().get();
}

void THbSections::Delete(const QString& name)
{
    std::erase_if(FItems, [&](const auto& s) { return s->Section().compare(name, Qt::CaseInsensitive) == 0; });
}

// ---------------------------------------------------------------- store host

THbCustomStoreHost::THbCustomStoreHost(TComponent* owner) : THbStorageBase(owner) {}

// Unregisters while the object is still a complete store host. With no repository registered there
// is nothing to leave.
THbCustomStoreHost::~THbCustomStoreHost()
{
    if (auto repo = ServiceLocator::TryGetService<IHbStoreHostRepository>())
        repo->Remove(this);
}

// Registration takes the host's name and FHostDefault as they are now, so both must be set before
// this call.
void THbCustomStoreHost::Loaded()
{
    if (auto repo = ServiceLocator::TryGetService<IHbStoreHostRepository>())
        repo->Add(this, FHostDefault);
}

// Changes memory only. FChanged is what lets a later WriteData pass the entries on, and it is set
// even when the value is the same as before.
void THbCustomStoreHost::StoreString(const QString& section, const QString& ident, const QString& value)
{
    FSections.AddSection(section)->SetValue(ident, value);
    FChanged = true;
}

void THbCustomStoreHost::StoreInteger(const QString& section, const QString& ident, int value)
{
    StoreString(section, ident, QString::number(value));
}

QString THbCustomStoreHost::RestoreString(const QString& section, const QString& ident, const QString& def) const
{
    // def stands in for a missing section or ident only; an entry stored as empty text comes back
    // empty.
    const THbSectionValues* s = FSections.GetSection(section);
    const THbValuePos* v = s ? s->GetValue(ident) : nullptr;
    return v ? v->Value : def;
}

int THbCustomStoreHost::RestoreInteger(const QString& section, const QString& ident, int def) const
{
    // A missing entry gives def, but one that is present and not an integer throws EConvertError,
    // so callers that must go on with damaged data have to catch it, as ReadWindowPlacement does.
    const THbSectionValues* s = FSections.GetSection(section);
    const THbValuePos* v = s ? s->GetValue(ident) : nullptr;
    return v ? v->AsInteger() : def;
}

// Gives "ident=value" lines in stored order. The list is cleared first, so an unknown section
// leaves it empty rather than with old content.
void THbCustomStoreHost::ReadSection(const QString& section, TStrings& list) const
{
    list.Clear();
    if (const THbSectionValues* s = FSections.GetSection(section))
        for (int i = 0; i < s->Count(); ++i)
            list.Add(s->Items(i)->Ident + u'=' + s->Items(i)->Value);
}

// -1 means that the section does not exist, 0 that it exists without entries.
int THbCustomStoreHost::CountInSection(const QString& section) const
{
    const THbSectionValues* s = FSections.GetSection(section);
    return s ? s->Count() : -1;
}

void THbCustomStoreHost::EraseSection(const QString& section)
{
    FSections.Delete(section);
}

void THbCustomStoreHost::ReadData()
{
    if (!OnReadInit && !OnReadRec && !OnReadEnd)
        return;
    // The destructor runs OnReadEnd on each way out from here, also when a callback throws, so a
    // reader can release there what OnReadInit set up.
    struct End {
        THbCustomStoreHost* h;
        ~End() { if (h->OnReadEnd) h->OnReadEnd(h); }
    } end{this};
    // Starts as true, so no record is read unless OnReadInit reports that there is one.
    bool eof = true;
    if (OnReadInit)
        OnReadInit(this, eof);
    while (!eof && OnReadRec) {
        QString section, ident, value;
        // The last record may arrive together with eof set to true, so its values are stored
        // before the loop tests eof again. Entries are merged into what memory already holds: the
        // same ident is overwritten, others stay.
        OnReadRec(this, section, ident, value, eof);
        if (!section.isEmpty() || !ident.isEmpty())
            FSections.AddSection(section)->SetValue(ident, value);
    }
}

void THbCustomStoreHost::WriteData()
{
    // Nothing is written unless both callbacks are set and something was stored since the last
    // successful write.
    if (!OnSaveInit || !OnSaveRec || !FChanged)
        return;
    try {
        OnSaveInit(this);
        // Sections and their entries go out last first: A with a1 and a2, then B with b1, is sent
        // as b1, a2, a1. The ini host counts on this order and turns it round again.
        for (int i = FSections.Count() - 1; i >= 0; --i) {
            const THbSectionValues* s = FSections.Items(i);
            for (int k = s->Count() - 1; k >= 0; --k)
                OnSaveRec(this, s->Section(), s->Items(k)->Ident, s->Items(k)->Value);
        }
    } catch (...) {
        // true tells the receiver to drop what it has gathered. FChanged stays set on this path,
        // so a later WriteData tries again.
        if (OnSaveEnd)
            OnSaveEnd(this, true);
        throw;
    }
    if (OnSaveEnd)
        OnSaveEnd(this, false);
    // Reached only when OnSaveEnd has returned normally, so a failure in that last step also
    // leaves the entries marked as unsaved.
    FChanged = false;
}

// ---------------------------------------------------------------- ini host

THbIniStoreHost::THbIniStoreHost(TComponent* owner) : THbCustomStoreHost(owner)
{
    // Reads the whole file at once and flattens it into FLines, one string per entry with section,
    // ident and value joined by the character 0x1f. OnReadRec then hands these out one by one.
    OnReadInit = [this](TObject*, bool& eof) {
        FLines.clear();
        FLineIndex = 0;
        TMemIniFile ini(FFileName, 0600);
        TStringList sections, values;
        ini.ReadSections(sections);
        for (int i = 0; i < sections.Count(); ++i) {
            ini.ReadSectionValues(sections.Get(i), values);
            for (int k = 0; k < values.Count(); ++k) {
                const QString line = values.Get(k);
                // Only the first "=" separates, so "a=b=c" becomes ident "a" with the value "b=c".
                // A line without "=" gives -1 and one that starts with it gives 0, and both are
                // dropped.
                const int eq = int(line.indexOf(u'='));
                if (eq > 0)
                    FLines.append(sections.Get(i) + QChar(0x1f) + line.left(eq) + QChar(0x1f) + line.mid(eq + 1));
            }
        }
        // An empty file has to report eof here, because OnReadRec takes a line without checking
        // that one is left.
        eof = FLines.isEmpty();
    };
    OnReadRec = [this](TObject*, QString& section, QString& ident, QString& value, bool& eof) {
        const QStringList parts = FLines.at(FLineIndex++).split(QChar(0x1f));
        section = parts.value(0);
        ident = parts.value(1);
        value = parts.value(2);
        // eof is raised along with the last record, not after it: with two lines the second call
        // moves FLineIndex to 2 and sets it.
        eof = FLineIndex >= FLines.size();
    };
    OnReadEnd = [this](TObject*) { FLines.clear(); };
    // The records come last first: they are gathered and written the other way
    // round, so that the file keeps the order of sections and lines it was read in.
    OnSaveInit = [this](TObject*) {
        // The ini is emptied before the entries are added, so a section or ident no longer held by
        // the host also disappears from the file.
        FIni = std::make_unique<TMemIniFile>(FFileName, 0600);
        FIni->Clear();
        FLines.clear();
    };
    OnSaveRec = [this](TObject*, const QString& section, const QString& ident, const QString& value) {
        FLines.append(section + QChar(0x1f) + ident + QChar(0x1f) + value);
    };
    OnSaveEnd = [this](TObject*, bool withError) {
        // Both members are moved out before the early return, so a failed save leaves nothing
        // behind for the next one. On an error UpdateFile is not reached and the gathered lines
        // are dropped.
        std::unique_ptr<TMemIniFile> ini = std::move(FIni);
        const QStringList lines = std::exchange(FLines, {});
        if (withError || !ini)
            return;
        // Walking backwards undoes the order in which WriteData sent the records: b1, a2, a1 is
        // written as a1, a2, b1.
        for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
            const QStringList parts = it->split(QChar(0x1f));
            ini->WriteString(parts.value(0), parts.value(1), parts.value(2));
        }
        ini->UpdateFile();
    };
}

THbIniStoreHost::~THbIniStoreHost() = default;

// ---------------------------------------------------------------- repository

class THbStoreHostRepository::TFreeListener : public TComponent {
public:
    // The listener is the component that hosts notify when they are freed; it passes the news on
    // to the repository, which owns it.
    explicit TFreeListener(THbStoreHostRepository* repo) : FRepo(repo) {}

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        // Called from the host's base destructor: matched by address only.
        if (operation == opRemove)
            FRepo->RemoveFreed(component);
    }

private:
    THbStoreHostRepository* FRepo;
};

THbStoreHostRepository::THbStoreHostRepository() : FFreeNotified(std::make_unique<TFreeListener>(this)) {}

// Hosts still listed here outlive the repository, so each is told to forget the listener before
// the listener is destroyed with it.
THbStoreHostRepository::~THbStoreHostRepository()
{
    for (const auto& item : FRepository)
        item.Host->RemoveFreeNotification(FFreeNotified.get());
}

void THbStoreHostRepository::Add(THbCustomStoreHost* host, bool isDefault)
{
    if (!host)
        return;
    // The key is HostName, or the component's Name when that is blank. It is kept in upper case
    // because Find raises its argument to upper case before comparing.
    QString name = host->HostName().trimmed();
    if (name.isEmpty())
        name = host->Name();
    name = name.toUpper();
    // Adding a host again only renames its entry, so a host is listed once. Two hosts may still
    // share a name, and Find then returns the one added first.
    auto it = std::find_if(FRepository.begin(), FRepository.end(), [host](const auto& i) { return i.Host == host; });
    if (it != FRepository.end())
        it->Name = name;
    else
        FRepository.push_back({host, name});
    host->FreeNotification(FFreeNotified.get());
    // The first host becomes the default without asking, and a later one marked as default takes
    // its place: after plain A the default is A, after marked B it is B.
    if (isDefault || FRepository.size() == 1)
        FDefaultHost = host;
}

void THbStoreHostRepository::Remove(THbCustomStoreHost* host)
{
    auto it = std::find_if(FRepository.begin(), FRepository.end(), [host](const auto& i) { return i.Host == host; });
    if (it == FRepository.end())
        return;
    host->RemoveFreeNotification(FFreeNotified.get());
    FRepository.erase(it);
    // If the default goes and a single host is left, that one takes over. With two or more left
    // there is no clear heir, so there is no default until Add sets one.
    if (FDefaultHost == host)
        FDefaultHost = FRepository.size() == 1 ? FRepository.front().Host : nullptr;
}

void THbStoreHostRepository::RemoveFreed(TComponent* component)
{
    // The component is already partly destroyed, so only addresses are compared and, unlike in
    // Remove, nothing is called on it.
    auto it = std::find_if(FRepository.begin(), FRepository.end(),
                           [component](const auto& i) { return static_cast<TComponent*>(i.Host) == component; });
    if (it == FRepository.end())
        return;
    const bool wasDefault = static_cast<TComponent*>(FDefaultHost) == component;
    FRepository.erase(it);
    if (wasDefault)
        FDefaultHost = FRepository.size() == 1 ? FRepository.front().Host : nullptr;
}

bool THbStoreHostRepository::Find(const QString& name, THbCustomStoreHost*& host)
{
    // On a miss host is left untouched, so callers set it to nullptr first. The name is not
    // trimmed here: " main " does not match "MAIN" unless the caller trims it, as ResolveStoreHost
    // does.
    const QString upper = name.toUpper();
    for (const auto& i : FRepository)
        if (i.Name == upper) {
            host = i.Host;
            return true;
        }
    return false;
}

// Unlike Find, this also writes host when there is nothing to find, and then sets it to nullptr.
bool THbStoreHostRepository::FindDefault(THbCustomStoreHost*& host)
{
    host = FDefaultHost;
    return FDefaultHost != nullptr;
}

THbCustomStoreHost* THbStoreHostRepository::Get(const QString& name)
{
    THbCustomStoreHost* h = nullptr;
    if (!Find(name, h))
        throw EItemNotFound(QStringLiteral("Nie znaleziono hosta zapisu ustawień o nazwie: %1").arg(name));
    return h;
}

THbCustomStoreHost* THbStoreHostRepository::GetDefault()
{
    if (!FDefaultHost)
        throw EItemNotFound(QStringLiteral("Nie znaleziono domyślnego hosta zapisu ustawień."));
    return FDefaultHost;
}

// Hosts register once, in Loaded, so this has to run before they load; one loaded earlier is not
// known to the repository. In design mode none is registered, and the code that asks for it
// carries on without.
void PrepareStoreHostRepository()
{
    if (DesignMode)
        return;
    GlobalContainer().RegisterInstance<IHbStoreHostRepository>(IPtr<IHbStoreHostRepository>(new THbStoreHostRepository));
}

// ---------------------------------------------------------------- store link

TStoreLink::~TStoreLink()
{
    // The callbacks are cleared first, and leaving the store's FLinks keeps RestorePlacement and
    // SavePlacement from calling a link that is gone.
    OnSave = nullptr;
    OnLoad = nullptr;
    SetStorage(nullptr);
}

// A link belongs to one store at most: it leaves the old store's list before it joins the new one.
// The destructor of THbFormStore relies on this removal to empty its list.
void TStoreLink::SetStorage(THbFormStore* value)
{
    if (FStorage == value)
        return;
    if (FStorage)
        FStorage->FLinks.removeAll(this);
    FStorage = value;
    if (FStorage)
        FStorage->FLinks.append(this);
}

// The trailing backslash makes this a prefix for subsections: section "Main" gives "Main\". A link
// without a store gives an empty string.
QString TStoreLink::RootSection() const
{
    return FStorage ? FStorage->SectionValue() + u'\\' : QString();
}

void TStoreLink::DoLoad()
{
    if (OnLoad)
        OnLoad(this);
}

void TStoreLink::DoSave()
{
    if (OnSave)
        OnSave(this);
}

// ---------------------------------------------------------------- store-link objects

THbFormStoreLinkBase::~THbFormStoreLinkBase()
{
    // Both callbacks capture this object, so they are cut off before its members are destroyed.
    if (FLink) {
        FLink->OnLoad = nullptr;
        FLink->OnSave = nullptr;
    }
}

TStoreLink* THbFormStoreLinkBase::StoreLink()
{
    // The link is made on first use and its callbacks are set once, so repeated calls return the
    // same link.
    if (!FLink) {
        FLink = std::make_unique<TStoreLink>();
        FLink->OnLoad = [this](TObject*) { Load(FLink.get()); };
        FLink->OnSave = [this](TObject*) { Save(FLink.get()); };
    }
    return FLink.get();
}

// Moves the link to another store if it already had one; nullptr detaches it.
void THbFormStoreLinkBase::Apply(THbFormStore* formStore)
{
    StoreLink()->SetStorage(formStore);
}

// ---------------------------------------------------------------- widget stand-in

int THbWidgetComponent::Left() const { return Widget ? Widget->x() : 0; }
// These accessors let the property store treat a widget as a component. Without a widget the
// getters return 0 or false and the setters do nothing.
void THbWidgetComponent::SetLeft(int v) { if (Widget) Widget->move(v, Widget->y()); }
int THbWidgetComponent::Top() const { return Widget ? Widget->y() : 0; }
void THbWidgetComponent::SetTop(int v) { if (Widget) Widget->move(Widget->x(), v); }
int THbWidgetComponent::Width() const { return Widget ? Widget->width() : 0; }
void THbWidgetComponent::SetWidth(int v)
{
    // A stored width no screen can hold is not applied.
    if (Widget && v >= 0 && v <= 32767)
        Widget->resize(v, Widget->height());
}
int THbWidgetComponent::Height() const { return Widget ? Widget->height() : 0; }
// Same range as for the width: -1 or 40000 leaves the present height alone.
void THbWidgetComponent::SetHeight(int v)
{
    if (Widget && v >= 0 && v <= 32767)
        Widget->resize(Widget->width(), v);
}
bool THbWidgetComponent::Visible() const { return Widget && Widget->isVisible(); }
void THbWidgetComponent::SetVisible(bool v) { if (Widget) Widget->setVisible(v); }
bool THbWidgetComponent::Enabled() const { return Widget && Widget->isEnabled(); }
void THbWidgetComponent::SetEnabled(bool v) { if (Widget) Widget->setEnabled(v); }

void RegisterHbFormStoreTypes()
{
    // The types are registered once per run; a repeated call returns at once.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterEnumType<THbPlaceOption>(QStringLiteral("THbPlaceOption"),
                                     {QStringLiteral("poWindowState"), QStringLiteral("poWindowPosition"),
                                      QStringLiteral("poActiveControl"), QStringLiteral("poSkipDefaultPosition")},
                                     QStringLiteral("THbPlaceOptions"));
    ClassRegistrar<THbWidgetComponent>(false)
        .Property<int>("Left", &THbWidgetComponent::Left, &THbWidgetComponent::SetLeft)
        .Property<int>("Top", &THbWidgetComponent::Top, &THbWidgetComponent::SetTop)
        .Property<int>("Width", &THbWidgetComponent::Width, &THbWidgetComponent::SetWidth)
        .Property<int>("Height", &THbWidgetComponent::Height, &THbWidgetComponent::SetHeight)
        .Property<bool>("Visible", &THbWidgetComponent::Visible, &THbWidgetComponent::SetVisible)
        .Property<bool>("Enabled", &THbWidgetComponent::Enabled, &THbWidgetComponent::SetEnabled);
}

// ---------------------------------------------------------------- form store

namespace {
// The pointer turns null by itself when the main form is destroyed. MainForm() then returns null,
// and ReadWindowPlacement treats whatever form it handles as the main one.
QPointer<QWidget>& MainFormRef()
{
    static QPointer<QWidget> main;
    return main;
}

// The MDI window frame around a form shown as an MDI child, else nil.
QMdiSubWindow* MdiSubWindowOf(QWidget* form)
{
    if (!form)
        return nullptr;
    if (auto* s = qobject_cast<QMdiSubWindow*>(form))
        return s;
    // Only the direct parent counts; a widget deeper inside an MDI window is not itself the MDI
    // child.
    return qobject_cast<QMdiSubWindow*>(form->parentWidget());
}

// The MDI area of a form that is an MDI parent (its central widget, or a
// direct child), else nil.
QMdiArea* MdiClientOf(QWidget* form)
{
    if (!form)
        return nullptr;
    if (auto* mw = qobject_cast<QMainWindow*>(form))
        if (auto* a = qobject_cast<QMdiArea*>(mw->centralWidget()))
            return a;
    return form->findChild<QMdiArea*>(QString(), Qt::FindDirectChildrenOnly);
}

// The widget itself when it is a form (a window, a dialog docked somewhere,
// an MDI child), else the nearest such parent.
QWidget* NearestForm(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p->isWindow() || qobject_cast<QDialog*>(p) || qobject_cast<QMdiSubWindow*>(p->parentWidget()))
            return p;
    return w->window();
}

// Words 1 to 4 of a stored rectangle, split at "," or " "; false when any is no number.
bool ParseRect4(const QString& text, int out[4])
{
    // A word that is missing or no integer leaves its place in out as the caller filled it: with
    // 1, 2, 3, 4 in out, "10,x,300" gives 10, 2, 300, 4 and false. Words after the fourth are
    // ignored.
    const QStringList w = text.split(QRegularExpression(QStringLiteral("[, ]")), Qt::SkipEmptyParts);
    bool all = true;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int v = w.value(i).toInt(&ok);
        if (!ok)
            all = false;
        else
            out[i] = v;
    }
    return all;
}
}  // namespace

// Watches the form's show, close and destruction for its form store.
class THbFormStoreFilter : public QObject {
public:
    // The form is the filter's parent and deletes it. FStore is a plain pointer, so a store that
    // goes first must call Detach.
    THbFormStoreFilter(THbFormStore* store, QWidget* form) : QObject(form), FStore(store) {}
    // Deleted with the form's children, while the form is still a widget.
    ~THbFormStoreFilter() override
    {
        // Detach has cleared FStore when the store itself deletes the filter, so only the end of
        // the form is reported as FormDestroying.
        if (FStore)
            FStore->FormDestroying();
    }
    void Detach() { FStore = nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (FStore && watched == parent()) {
            // Only the first show restores; hiding the form and showing it again keeps the place
            // the user has given it since.
            if (e->type() == QEvent::Show && !FShown) {
                FShown = true;
                FStore->FormShown();
            } else if (e->type() == QEvent::Close && e->isAccepted()) {
                FStore->FormClosing();
            }
        }
        // The filter only listens, and false lets the event go on to the form.
        return false;
    }

private:
    THbFormStore* FStore;
    bool FShown = false;
};

THbFormStore::THbFormStore(QWidget* form, TComponent* owner) : THbStorageBase(owner)
{
    FStoredProps.SetCaseSensitive(false);
    if (form)
        SetForm(form);
}

THbFormStore::~THbFormStore()
{
    // SetStorage(nullptr) takes the link out of FLinks, so each round shortens the list until it
    // is empty.
    while (!FLinks.isEmpty())
        FLinks.first()->SetStorage(nullptr);
    FStoreLinks.reset();
    // Detaches the filter, so a form that outlives the store no longer calls it.
    SetForm(nullptr);
    SetStoreHost(nullptr);
    FRebinding = true;
    FPropsRoot.reset();
}

QWidget* THbFormStore::Form() const
{
    return FForm.data();
}

void THbFormStore::SetForm(QWidget* form)
{
    // Detach has to come before the delete: otherwise the filter's destructor would call
    // FormDestroying and save the placement just because the form is being exchanged.
    if (FFilter) {
        static_cast<THbFormStoreFilter*>(FFilter.data())->Detach();
        if (FForm)
            FForm->removeEventFilter(FFilter);
        delete FFilter.data();
    }
    FForm = form;
    // The section may come from the form's name, so it has to be worked out again for the new
    // form.
    FSectionPrepared = false;
    if (form) {
        auto* f = new THbFormStoreFilter(this, form);
        form->installEventFilter(f);
        FFilter = f;
    }
}

void THbFormStore::SetSection(const QString& v)
{
    FSection = v;
    FSectionPrepared = false;
}

QString THbFormStore::SectionValue()
{
    // The result is kept until SetSection or SetForm, so renaming the form later does not move its
    // entries. "%FORM_NAME%" on a form named "MainWin" gives "MainWin"; without a form the
    // placeholder text itself becomes the section.
    if (!FSectionPrepared) {
        if (FSection.compare(QLatin1String("%FORM_NAME%"), Qt::CaseInsensitive) == 0 && FForm)
            FSectionValue = NearestForm(FForm)->objectName();
        else if (FSection.compare(QLatin1String("%OWNER_NAME%"), Qt::CaseInsensitive) == 0 && Owner())
            FSectionValue = Owner()->Name();
        else
            FSectionValue = FSection;
        FSectionPrepared = true;
    }
    return FSectionValue;
}

void THbFormStore::SetStoreHost(THbCustomStoreHost* host)
{
    if (FStoreHost == host)
        return;
    // The free notification moves with the pointer, so that Notification can clear FStoreHost if
    // the host is destroyed before this store.
    if (FStoreHost)
        FStoreHost->RemoveFreeNotification(this);
    FStoreHost = host;
    if (FStoreHost)
        FStoreHost->FreeNotification(this);
}

void THbFormStore::Notification(TComponent* component, TOperation operation)
{
    THbStorageBase::Notification(component, operation);
    if (operation != opRemove)
        return;
    if (component == FStoreHost)
        FStoreHost = nullptr;
    // Called from the dying component's base destructor: matched by address.
    if (!FRebinding)
        for (int i = FStoredProps.Count() - 1; i >= 0; --i)
            if (FStoredProps.Objects(i) == static_cast<TObject*>(component))
                FStoredProps.Delete(i);
}

// Asks each bound component to report its end, so that Notification can drop the items that point
// to it.
void THbFormStore::SetNotification()
{
    for (int i = 0; i < FStoredProps.Count(); ++i)
        if (auto* c = dynamic_cast<TComponent*>(FStoredProps.Objects(i)))
            c->FreeNotification(this);
}

void THbFormStore::ResolveStoreHost()
{
    // A host that was set directly or found earlier is kept, and FStoreHostName is not looked at
    // again.
    if (FStoreHost)
        return;
    auto repo = ServiceLocator::TryGetService<IHbStoreHostRepository>();
    if (!repo)
        return;
    THbCustomStoreHost* h = nullptr;
    const QString name = FStoreHostName.trimmed();
    // A name that is not found does not fall back to the default host. The store then simply stays
    // without one, and the next restore or save looks again.
    if (name.isEmpty() ? repo->FindDefault(h) : repo->Find(name, h))
        SetStoreHost(h);
}

int THbFormStore::DoReadInteger(const QString& section, const QString& ident, int def)
{
    // Without a host a read returns def and a write does nothing, so a form works the same way,
    // only without memory.
    return FStoreHost ? FStoreHost->RestoreInteger(section, ident, def) : def;
}

QString THbFormStore::DoReadString(const QString& section, const QString& ident, const QString& def)
{
    return FStoreHost ? FStoreHost->RestoreString(section, ident, def) : def;
}

void THbFormStore::DoWriteInteger(const QString& section, const QString& ident, int value)
{
    if (FStoreHost)
        FStoreHost->StoreInteger(section, ident, value);
}

void THbFormStore::DoWriteString(const QString& section, const QString& ident, const QString& value)
{
    if (FStoreHost)
        FStoreHost->StoreString(section, ident, value);
}

int THbFormStore::DoReadInteger(const QString& ident, int def) { return DoReadInteger(SectionValue(), ident, def); }
QString THbFormStore::DoReadString(const QString& ident, const QString& def) { return DoReadString(SectionValue(), ident, def); }
// Kept as 1 or 0, but any integer other than 0 reads as true.
bool THbFormStore::DoReadBoolean(const QString& ident, bool def) { return DoReadInteger(ident, def ? 1 : 0) != 0; }
TDateTime THbFormStore::DoReadDate(const QString& ident, TDateTime def)
{
    // Only the whole day number is stored, so the time of day is lost: 45000.75 is written as
    // 45000. The default is cut in the same way.
    return TDateTime(double(DoReadInteger(ident, int(std::trunc(double(def))))));
}
void THbFormStore::DoWriteInteger(const QString& ident, int value) { DoWriteInteger(SectionValue(), ident, value); }
void THbFormStore::DoWriteString(const QString& ident, const QString& value) { DoWriteString(SectionValue(), ident, value); }
void THbFormStore::DoWriteBoolean(const QString& ident, bool value) { DoWriteInteger(ident, value ? 1 : 0); }
void THbFormStore::DoWriteDate(const QString& ident, TDateTime value) { DoWriteInteger(ident, int(std::trunc(double(value)))); }

void THbFormStore::DoReadSection(const QString& section, TStrings& list)
{
    // Looks up the host itself, so it also works before the first restore. The other reads and
    // writes use the host as it stands, so it must have been set or resolved before them.
    ResolveStoreHost();
    if (FStoreHost)
        FStoreHost->ReadSection(section, list);
    else
        list.Clear();
}

void THbFormStore::DoEraseSection(const QString& section)
{
    if (FStoreHost)
        FStoreHost->EraseSection(section);
}

void THbFormStore::ClearSection()
{
    DoEraseSection(SectionValue());
}

void THbFormStore::StoreLinkAdd(TStoreLink* link)
{
    if (link)
        link->SetStorage(this);
}

void THbFormStore::StoreLinkAdd(const IPtr<IHbFormStoreLink>& link)
{
    if (!link)
        return;
    if (!FStoreLinks)
        FStoreLinks = std::make_unique<QList<IPtr<IHbFormStoreLink>>>();
    // The list holds a reference that keeps the link object alive as long as the store. Adding the
    // same object twice keeps one entry but applies it again.
    if (!FStoreLinks->contains(link))
        FStoreLinks->append(link);
    link->Apply(this);
}

void THbFormStore::SetMainForm(QWidget* form) { MainFormRef() = form; }
QWidget* THbFormStore::MainForm() { return MainFormRef().data(); }

QSize THbFormStore::ScreenSize() const
{
    // Takes the form's own screen, else the primary one. With no screen at all the size is 0x0,
    // which still yields a valid ident.
    QScreen* s = FForm && FForm->screen() ? FForm->screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(0, 0);
}

int THbFormStore::ScreenPixelsPerInch() const
{
    QScreen* s = FForm && FForm->screen() ? FForm->screen() : QGuiApplication::primaryScreen();
    return s ? int(std::lround(s->logicalDotsPerInch())) : 96;
}

QList<QRect> THbFormStore::ScreenAreas() const
{
    QList<QRect> areas;
    for (QScreen* s : QGuiApplication::screens())
        areas.append(s->availableGeometry());
    return areas;
}

QWidget* THbFormStore::PlacementWidget() const
{
    if (QMdiSubWindow* sub = MdiSubWindowOf(FForm))
        return sub;
    return FForm;
}

QMargins THbFormStore::WindowFrameMargins() const
{
    if (!FForm)
        return QMargins();
    // A form that is itself the MDI window is measured as a window further down; this branch is
    // for a form inside one.
    if (QMdiSubWindow* sub = MdiSubWindowOf(FForm); sub && sub != FForm.data()) {
        const QRect w = FForm->geometry();
        // What is left of the MDI window around the form: a 400x300 window with the form at (4,24)
        // sized 392x272 gives left 4, top 24, right 400-4-392 = 4 and bottom 300-24-272 = 4.
        return QMargins(w.left(), w.top(), sub->width() - w.left() - w.width(), sub->height() - w.top() - w.height());
    }
    // Known once the window system has framed the window (0 before).
    QWidget* t = FForm->window();
    const QRect fr = t->frameGeometry();
    const QRect g = t->geometry();
    // The far edges are computed as left + width, because QRect::right() and bottom() lie one
    // pixel short of them.
    return QMargins(g.left() - fr.left(), g.top() - fr.top(), fr.left() + fr.width() - g.left() - g.width(),
                    fr.top() + fr.height() - g.top() - g.height());
}

void THbFormStore::UpdateMaximizedPosition()
{
    if (!FForm)
        return;
    const bool frameless = PlacementWidget()->windowFlags().testFlag(Qt::FramelessWindowHint);
    const QMargins m = frameless ? QMargins() : WindowFrameMargins();
    // The frame of a maximised window is taken to lie just outside the screen area, so the
    // position is the negated margin: 8 at the left and 31 at the top give (-8,-31). A frameless
    // window gives (0,0).
    FMaxPos = QPoint(-m.left(), -m.top());
    FMaxPosSet = true;
}

void THbFormStore::MinimizeApplication()
{
    // Posted, so the form is shown first and then goes down with the rest.
    QTimer::singleShot(0, qApp, [] {
        // Hidden windows are passed over, because showMinimized would make them appear in the task
        // list.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->showMinimized();
    });
}

QString THbFormStore::ReadScreenString(const QString& section, const QString& ident)
{
    const QSize sz = ScreenSize();
    // Each screen size has an entry of its own: on a 1920x1080 screen NormPos is looked up first
    // as "NormPos(1920x1080)".
    QString v = DoReadString(section, ident + QStringLiteral("(%1x%2)").arg(sz.width()).arg(sz.height()), QString());
    // The plain ident holds what was last written on whatever screen size. It serves a size not
    // seen before, unless poSkipDefaultPosition is set.
    if (v.isEmpty() && !FOptions.Contains(poSkipDefaultPosition))
        v = DoReadString(section, ident, QString());
    return v;
}

void THbFormStore::WriteScreenString(const QString& section, const QString& ident, const QString& value)
{
    const QSize sz = ScreenSize();
    DoWriteString(section, ident + QStringLiteral("(%1x%2)").arg(sz.width()).arg(sz.height()), value);
    DoWriteString(section, ident, value);
}

TComponent* THbFormStore::BindStoredProps()
{
    // Stand-ins named after the widgets, owned along the path, so the
    // property store sees the form as a tree of components.
    FRebinding = true;
    FPropsRoot.reset();
    FRebinding = false;
    FPropsRoot = std::make_unique<TComponent>();
    if (!FForm)
        return FPropsRoot.get();
    FPropsRoot->SetName(FForm->objectName());
    QString path, prop;
    // Runs from the end because items are deleted on the way. An item that cannot be split leaves
    // the list for good, not just for this pass.
    for (int i = FStoredProps.Count() - 1; i >= 0; --i) {
        if (!TPropsStorage::SplitStoredItem(FStoredProps.Get(i), path, prop)) {
            FStoredProps.Delete(i);
            continue;
        }
        QWidget* w = FForm;
        TComponent* c = FPropsRoot.get();
        // Follows the path one name at a time: "panel.edit" finds panel under the form and then
        // edit under panel. findChild searches all levels below, so a path may leave out widgets
        // in between.
        for (const QString& name : path.split(u'.')) {
            w = w ? w->findChild<QWidget*>(name) : nullptr;
            if (!w)
                break;
            TComponent* next = c->FindComponent(name);
            if (!next) {
                auto* wc = new THbWidgetComponent(c);
                wc->SetName(name);
                wc->Widget = w;
                next = wc;
            }
            c = next;
        }
        // The widgets named here must exist before the first restore, as an item whose widget is
        // not found now is also missing from later saves.
        if (!w)
            FStoredProps.Delete(i);  // its component does not exist
        else
            FStoredProps.PutObject(i, c);
    }
    return FPropsRoot.get();
}

void THbFormStore::RestoreProperties()
{
    // A failure here is swallowed, so the rest of the restore still runs. Properties set before
    // the failure keep their restored values.
    try {
        TComponent* root = BindStoredProps();
        TPropsStorage store;
        store.Section = SectionValue();
        store.OnReadString = [this](const QString& s, const QString& id, const QString& def) { return DoReadString(s, id, def); };
        store.LoadObjectsProps(root, &FStoredProps);
    } catch (...) {
    }
}

void THbFormStore::SaveProperties()
{
    TComponent* root = BindStoredProps();
    TPropsStorage store;
    store.Section = SectionValue();
    store.OnWriteString = [this](const QString& s, const QString& id, const QString& v) { DoWriteString(s, id, v); };
    // The property store may erase sections through this callback, so SavePlacement calls
    // SaveProperties before it writes its own entries; in the other order they could be erased
    // again.
    store.OnEraseSection = [this](const QString& s) { DoEraseSection(s); };
    store.StoreObjectsProps(root, &FStoredProps);
}

void THbFormStore::RestorePlacement()
{
    if (FForm)
        ReadWindowPlacement(FOptions.Contains(poWindowPosition), FOptions.Contains(poWindowState));
    // Works on a copy, since a link's callback may attach or detach links and so change FLinks
    // during the loop.
    const QList<TStoreLink*> links = FLinks;
    for (TStoreLink* l : links)
        l->DoLoad();
}

void THbFormStore::ReadWindowPlacement(bool readPosition, bool readState)
{
    if (!readPosition && !readState)
        return;
    QWidget* form = FForm;
    // An MDI child is placed through its MDI window frame, inside the MDI area.
    QMdiSubWindow* sub = MdiSubWindowOf(form);
    QWidget* target = PlacementWidget();
    const QString section = SectionValue();
    if (readPosition) {
        // For a maximised or minimised window normalGeometry is the rectangle it returns to. An
        // MDI child is measured by its MDI window instead.
        const QRect cur = !sub && form->normalGeometry().isValid() ? form->normalGeometry() : target->geometry();
        int flags = 0;
        // RestoreInteger throws on damaged text; catching it here and below keeps one bad entry
        // from stopping the whole restore.
        try {
            flags = DoReadInteger(section, QStringLiteral("Flags"), 0);
        } catch (const Exception&) {
        }
        (void)flags;  // Qt keeps no placement flags of its own
        const QString minMax = ReadScreenString(section, QStringLiteral("MinMaxPos"));
        const QString norm = ReadScreenString(section, QStringLiteral("NormPos"));
        // Edges, not sizes: the right one is left + width. These values stay in force when no
        // NormPos is stored.
        int r[4] = {cur.left(), cur.top(), cur.left() + cur.width(), cur.top() + cur.height()};
        const bool normOk = norm.isEmpty() || ParseRect4(norm, r);
        int ppi = ScreenPixelsPerInch();
        bool ppiOk = true;
        try {
            ppi = DoReadInteger(section, QStringLiteral("PixelsPerInch"), ppi);
        } catch (const Exception&) {
            ppiOk = false;
        }
        // A rectangle saved at another pixel density is not applied, such as one saved at 96 on a
        // screen that now has 144. If the density entry is missing the present one is assumed, so
        // it counts as equal.
        if ((!minMax.isEmpty() || !norm.isEmpty()) && normOk && ppiOk && ppi == ScreenPixelsPerInch()) {
            // A form whose minimum and maximum size are the same has a fixed size: it takes the
            // stored position but keeps its own width and height.
            const bool sizeable = form->minimumSize() != form->maximumSize();
            if (!sizeable) {
                r[2] = r[0] + target->width();
                r[3] = r[1] + target->height();
            }
            const QRect want(QPoint(r[0], r[1]), QSize(r[2] - r[0], r[3] - r[1]));
            // Stored files are data: a rectangle no screen shows is not applied.
            QList<QRect> areas;
            if (sub && sub->mdiArea())
                areas.append(sub->mdiArea()->viewport()->rect());
            else
                areas = ScreenAreas();
            bool onScreen = false;
            // Some overlap with one area is enough. On an area of 1920x1040 at (0,0), 800x600 at
            // (1800,900) passes and the same size at (5000,100) does not; a width above 4 * 1920 =
            // 7680 is refused even when it overlaps.
            for (const QRect& a : areas)
                if (a.intersects(want) && want.width() <= 4 * a.width() && want.height() <= 4 * a.height())
                    onScreen = true;
            if (r[0] < r[2] && r[1] < r[3] && onScreen)
                target->setGeometry(want);
        }
    }
    if (readState) {
        // As long as no main form is set, every form counts as the main one.
        const bool isMain = !MainForm() || MainForm() == form;
        // Qt forms have no start position; one that wants the window system to
        // choose its place and size says so with the property Position = "poDefault".
        const bool normalForm = !sub && !MdiClientOf(form) && !form->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        const bool systemDefault = form->property("Position").toString() == QLatin1String("poDefault");
        Qt::WindowState state = Qt::WindowNoState;
        // This is the state for a form with nothing stored; ShowCmd below can replace it.
        if (isMain && (MdiClientOf(form) || (normalForm && systemDefault)))
            state = Qt::WindowMaximized;
        int cmd = 0;
        try {
            cmd = DoReadInteger(section, QStringLiteral("ShowCmd"), 0);
        } catch (const Exception&) {
        }
        // WriteWindowPlacement stores 0 to 3. A 0, which it writes for a hidden window, a missing
        // entry or an unlisted number keeps the state chosen above.
        switch (cmd) {
        case 1: case 5: case 9: state = Qt::WindowNoState; break;
        case 2: case 6: case 7: state = Qt::WindowMinimized; break;
        case 3: state = Qt::WindowMaximized; break;
        default: break;
        }
        // The main form is not minimised alone: it is shown normally first, and
        // MinimizeApplication then takes all visible windows down. Other forms and MDI children
        // get their minimised state below.
        if (state == Qt::WindowMinimized && isMain && !sub) {
            form->setWindowState(Qt::WindowNoState);
            MinimizeApplication();
            return;
        }
        // A window not shown yet keeps the state and takes it when shown,
        // which is how an MDI parent or child records it for its show. An
        // MDI window told its own state again would fall back to its old size.
        const Qt::WindowStates want =
            (target->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) | state;
        if (want != target->windowState())
            target->setWindowState(want);
    }
    form->update();
}

void THbFormStore::WriteWindowPlacement()
{
    QWidget* form = FForm;
    QMdiSubWindow* sub = MdiSubWindowOf(form);
    QWidget* target = PlacementWidget();
    const QString section = SectionValue();
    // Visibility is tested first, so a hidden window gives 0 even when it is maximised.
    int showCmd = 1;
    if (!target->isVisible())
        showCmd = 0;
    else if (target->isMinimized())
        showCmd = 2;
    else if (target->isMaximized())
        showCmd = 3;
    // A minimised MDI child sets its minimised position (WPF_SETMINPOSITION).
    const int flags = sub && sub->isMinimized() ? 1 : 0;
    QRect n = !sub && form->normalGeometry().isValid() ? form->normalGeometry() : target->geometry();
    if (sub && (sub->isMinimized() || sub->isMaximized())) {
        // Qt keeps no normal rectangle of an MDI window: the stored one stays.
        int r[4] = {n.left(), n.top(), n.left() + n.width(), n.top() + n.height()};
        const QString norm = ReadScreenString(section, QStringLiteral("NormPos"));
        // Only a readable stored rectangle with positive width and height is taken over; otherwise
        // the MDI window's present geometry is written.
        if (!norm.isEmpty() && ParseRect4(norm, r) && r[0] < r[2] && r[1] < r[3])
            n = QRect(QPoint(r[0], r[1]), QSize(r[2] - r[0], r[3] - r[1]));
    }
    // A hidden window has no reliable frame to measure, so the position found earlier is kept and
    // one is worked out only if there is none yet.
    if (target->isVisible() || !FMaxPosSet)
        UpdateMaximizedPosition();
    DoWriteInteger(section, QStringLiteral("Flags"), flags);
    DoWriteInteger(section, QStringLiteral("ShowCmd"), showCmd);
    DoWriteInteger(section, QStringLiteral("PixelsPerInch"), ScreenPixelsPerInch());
    // ReadWindowPlacement only checks whether this entry exists and does not apply its numbers.
    WriteScreenString(section, QStringLiteral("MinMaxPos"),
                      QStringLiteral("%1,%2,%3,%4").arg(-1).arg(-1).arg(FMaxPos.x()).arg(FMaxPos.y()));
    // Written as edges, the form ReadWindowPlacement subtracts again: 800x600 at (100,50) is
    // stored as "100,50,900,650" and read back as 900-100 by 650-50.
    WriteScreenString(section, QStringLiteral("NormPos"),
                      QStringLiteral("%1,%2,%3,%4").arg(n.left()).arg(n.top()).arg(n.left() + n.width()).arg(n.top() + n.height()));
}

void THbFormStore::SavePlacement()
{
    SaveProperties();
    if (FForm) {
        WriteWindowPlacement();
        // If no child has the focus, the name stored earlier stays.
        if (FOptions.Contains(poActiveControl) && FForm->focusWidget() && FForm->focusWidget() != FForm.data())
            DoWriteString(SectionValue(), QStringLiteral("ActiveControl"), FForm->focusWidget()->objectName());
        // The value is 1 only for a save that comes from FormDestroying.
        DoWriteInteger(SectionValue(), QStringLiteral("Visible"), FDestroying ? 1 : 0);
    }
    const QList<TStoreLink*> links = FLinks;
    for (TStoreLink* l : links)
        l->DoSave();
}

void THbFormStore::RestoreFormPlacement()
{
    // The form is in use again, so its destruction must save once more unless a close does so
    // first.
    FSaved = false;
    // The host has to be found before anything is read, or the reads below would return their
    // defaults.
    ResolveStoreHost();
    RestorePlacement();
    RestoreProperties();
    // Set before the handler runs, so that a SaveFormPlacement called from OnRestorePlacement is
    // not turned away.
    FRestored = true;
    if (OnRestorePlacement)
        OnRestorePlacement(this);
    // Comes after the stored properties, since they may have changed whether a widget is enabled,
    // and a disabled one or one that takes no focus is passed over.
    if (FOptions.Contains(poActiveControl) && FForm) {
        const QString name = DoReadString(SectionValue(), QStringLiteral("ActiveControl"), QString());
        if (!name.isEmpty())
            if (QWidget* w = FForm->findChild<QWidget*>(name))
                if (w->focusPolicy() != Qt::NoFocus && w->isEnabled())
                    w->setFocus();
    }
    FRestored = true;
    // Gives FMaxPos a value now, so a later save made while the window is hidden has one to write.
    UpdateMaximizedPosition();
}

void THbFormStore::SaveFormPlacement()
{
    ResolveStoreHost();
    // An active store that never restored does not save: a form destroyed without being shown
    // would otherwise replace the stored placement with its initial one. With FActive off a direct
    // call goes through.
    if (FActive && !FRestored)
        return;
    SavePlacement();
    if (OnSavePlacement)
        OnSavePlacement(this);
    // Set only when nothing above threw, so after a failed save on close FormDestroying still
    // tries again.
    FSaved = true;
}

void THbFormStore::FormShown()
{
    // With FActive off the form's events do nothing, and RestoreFormPlacement and
    // SaveFormPlacement have to be called from outside.
    if (!FActive)
        return;
    // This runs inside Qt's event handling, which exceptions must not leave, so a failure is
    // logged and the window still opens. If it came before FRestored was set, later saves are
    // refused and the stored entries stay as they were.
    try {
        RestoreFormPlacement();
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
    }
}

void THbFormStore::FormClosing()
{
    if (!FActive || !FForm)
        return;
    try {
        SaveFormPlacement();
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
    }
}

void THbFormStore::FormDestroying()
{
    // After a close that saved there is nothing left to do; this covers forms deleted without
    // being closed.
    if (!FActive || FSaved || !FForm)
        return;
    FDestroying = true;
    // The call comes from the filter's destructor, where an escaping exception would end the
    // program.
    try {
        SaveFormPlacement();
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
    }
    FDestroying = false;
}
