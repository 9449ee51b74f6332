#pragma once
// Form stores keep a form's window placement, chosen component properties and
// the values of attached store links in one section of a store host: an
// in-memory table of sections, idents and texts that its owner fills from and
// writes back to a medium through events. Hosts register in a repository from
// which a form store without an explicit host takes the named or default one.
//
// Ownership: a host owns its sections; the repository holds hosts without
// owning them and forgets a host when it is freed; a form store holds neither
// its host nor its form (both watched, cleared when they die) and owns the
// widget stand-ins of its stored-property list.

#include "framework/HbClasses.h"
#include "framework/HbFreeNotification.h"
#include "framework/ui/stores/HbProps.h"
#include "platform/rtl/StringList.h"
#include "platform/rtti/Interfaces.h"
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class QObject;

class THbStorageBase : public TComponent {
    HB_CLASS(THbStorageBase, TComponent)
public:
    explicit THbStorageBase(TComponent* owner = nullptr) : TComponent(owner) {}
};

class THbValuePos {
public:
    THbValuePos(const QString& ident, const QString& value) : Ident(ident), Value(value) {}
    QString Ident;
    QString Value;
    // Raises EConvertError for a text that is not a decimal integer.
    int AsInteger() const;
    void SetAsInteger(int v) { Value = QString::number(v); }
};

// The values of one section in insertion order (owned).
class THbSectionValues {
public:
    explicit THbSectionValues(const QString& section) : FSection(section) {}
    const QString& Section() const { return FSection; }
    int Count() const { return int(FItems.size()); }
    THbValuePos* Items(int i) const { return FItems.at(size_t(i)).get(); }
    // Exact comparison, from the last item; nullptr when absent.
    THbValuePos* GetValue(const QString& ident) const;
    void SetValue(const QString& ident, const QString& value);

private:
    QString FSection;
    std::vector<std::unique_ptr<THbValuePos>> FItems;
};

// Section name (case-insensitive look-up, stored order) -> values (owned).
class THbSections {
public:
    int Count() const { return int(FItems.size()); }
    THbSectionValues* Items(int i) const { return FItems.at(size_t(i)).get(); }
    THbSectionValues* GetSection(const QString& name) const;
    THbSectionValues* AddSection(const QString& name);
    void Delete(const QString& name);
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<THbSectionValues>> FItems;
};

using TOnReadInit = std::function<void(TObject* sender, bool& AEof)>;
using TOnReadRec = std::function<void(TObject* sender, QString& ASection, QString& AIdent, QString& AValue, bool& AEof)>;
using TOnSaveEnd = std::function<void(TObject* sender, bool AWithError)>;
using TOnSaveRec = std::function<void(TObject* sender, const QString& ASection, const QString& AIdent, const QString& AValue)>;
using THbNotifyEvent = std::function<void(TObject* sender)>;

class THbCustomStoreHost : public THbStorageBase {
    HB_CLASS(THbCustomStoreHost, THbStorageBase)
public:
    explicit THbCustomStoreHost(TComponent* owner = nullptr);
    ~THbCustomStoreHost() override;

    void StoreString(const QString& section, const QString& ident, const QString& value);
    void StoreInteger(const QString& section, const QString& ident, int value);
    QString RestoreString(const QString& section, const QString& ident, const QString& def) const;
    // Raises EConvertError when the stored text is not an integer.
    int RestoreInteger(const QString& section, const QString& ident, int def) const;
    void ReadSection(const QString& section, TStrings& list) const;
    int CountInSection(const QString& section) const;
    void EraseSection(const QString& section);
    virtual void ReadData();
    virtual void WriteData();
    // Adds the host to the repository service (what loading from a form does).
    void Loaded();

    bool Changed() const { return FChanged; }
    bool HostDefault() const { return FHostDefault; }
    void SetHostDefault(bool v) { FHostDefault = v; }
    const QString& HostName() const { return FHostName; }
    void SetHostName(const QString& v) { FHostName = v; }
    THbSections& Sections() { return FSections; }

    THbNotifyEvent OnReadEnd;
    TOnReadInit OnReadInit;
    TOnReadRec OnReadRec;
    TOnSaveEnd OnSaveEnd;
    THbNotifyEvent OnSaveInit;
    TOnSaveRec OnSaveRec;

private:
    QString FHostName;
    bool FChanged = false;
    THbSections FSections;
    bool FHostDefault = false;
};

// A store host over an ini file of the platform layer: ReadData loads the
// file, WriteData saves it atomically, owner-only.
class THbIniStoreHost : public THbCustomStoreHost {
    HB_CLASS(THbIniStoreHost, THbCustomStoreHost)
public:
    explicit THbIniStoreHost(TComponent* owner = nullptr);
    ~THbIniStoreHost() override;
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& v) { FFileName = v; }

private:
    QString FFileName;
    std::unique_ptr<class TMemIniFile> FIni;  // only during ReadData / WriteData
    QStringList FLines;  // "section\x1fident\x1fvalue" while reading or saving
    int FLineIndex = 0;
};

struct IHbStoreHostRepository : virtual IInterface {
    HB_INTERFACE(IHbStoreHostRepository, "{C0506C8F-8F61-47FA-ADF2-DAE2F010A78C}")
    virtual void Add(THbCustomStoreHost* host, bool isDefault) = 0;
    virtual void Remove(THbCustomStoreHost* host) = 0;
    virtual bool Find(const QString& name, THbCustomStoreHost*& host) = 0;
    virtual bool FindDefault(THbCustomStoreHost*& host) = 0;
    virtual THbCustomStoreHost* Get(const QString& name) = 0;
    virtual THbCustomStoreHost* GetDefault() = 0;
};

struct THbStoreHostRepoItem {
    THbCustomStoreHost* Host;
    QString Name;  // upper case
};

class THbStoreHostRepository : public TInterfacedObject, public virtual IHbStoreHostRepository {
    HB_CLASS(THbStoreHostRepository, TInterfacedObject)
public:
    THbStoreHostRepository();
    ~THbStoreHostRepository() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    void Add(THbCustomStoreHost* host, bool isDefault) override;
    void Remove(THbCustomStoreHost* host) override;
    bool Find(const QString& name, THbCustomStoreHost*& host) override;
    bool FindDefault(THbCustomStoreHost*& host) override;
    // EItemNotFound when missing.
    THbCustomStoreHost* Get(const QString& name) override;
    THbCustomStoreHost* GetDefault() override;
    int Count() const { return int(FRepository.size()); }

private:
    class TFreeListener;
    void RemoveFreed(TComponent* component);
    THbCustomStoreHost* FDefaultHost = nullptr;
    std::unique_ptr<TFreeListener> FFreeNotified;
    std::vector<THbStoreHostRepoItem> FRepository;
};

// Registers the repository as the container's singleton (program start).
void PrepareStoreHostRepository();

enum THbPlaceOption { poWindowState, poWindowPosition, poActiveControl, poSkipDefaultPosition };
using THbPlaceOptions = TSet<THbPlaceOption>;

class THbFormStore;

class TStoreLink : public TPersistent {
    HB_CLASS(TStoreLink, TPersistent)
public:
    TStoreLink() = default;
    ~TStoreLink() override;
    THbFormStore* Storage() const { return FStorage; }
    void SetStorage(THbFormStore* value);
    QString RootSection() const;
    THbNotifyEvent OnSave;
    THbNotifyEvent OnLoad;
    virtual void DoLoad();
    virtual void DoSave();

private:
    THbFormStore* FStorage = nullptr;
};

struct IHbFormStoreLink : virtual IInterface {
    HB_INTERFACE(IHbFormStoreLink, "{3DA08EA1-458C-4E32-9398-BFF40E516135}")
    // Attaches the link's store link to the form store.
    virtual void Apply(THbFormStore* formStore) = 0;
    virtual TStoreLink* StoreLink() = 0;
};

// A store link made on first request, loading and saving through Load and
// Save. Owns its TStoreLink.
class THbFormStoreLinkBase : public TInterfacedObject, public virtual IHbFormStoreLink {
    HB_CLASS(THbFormStoreLinkBase, TInterfacedObject)
public:
    THbFormStoreLinkBase() = default;
    ~THbFormStoreLinkBase() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    void Apply(THbFormStore* formStore) override;
    TStoreLink* StoreLink() override;

protected:
    virtual void Load(TStoreLink* link) = 0;
    virtual void Save(TStoreLink* link) = 0;

private:
    std::unique_ptr<TStoreLink> FLink;
};

// A store link for one instance of T, watched by free notification: Load and
// Save reach LoadInstance and SaveInstance only while the instance lives.
// Subclasses read and write their values through link->Storage().
template <class T>
class THbFormStoreLink : public THbFormStoreLinkBase {
public:
    explicit THbFormStoreLink(T* instance) : FInstance(new THbFreeNotifiedInstance<T>(instance)) {}
    T* Instance() const { return FInstance->GetInstance(); }

protected:
    virtual void LoadInstance(TStoreLink*, T*) {}
    virtual void SaveInstance(TStoreLink*, T*) {}
    void Load(TStoreLink* link) override
    {
        T* i = nullptr;
        if (FInstance->FindInstance(i))
            LoadInstance(link, i);
    }
    void Save(TStoreLink* link) override
    {
        T* i = nullptr;
        if (FInstance->FindInstance(i))
            SaveInstance(link, i);
    }

private:
    IPtr<IHbFreeNotifiedInstance<T>> FInstance;
};

class THbFormStore : public THbStorageBase {
    HB_CLASS(THbFormStore, THbStorageBase)
public:
    // The form store of `form` (not owned; watched). Takes over the form's
    // show, close and destroy through an event filter, which it removes
    // again when it dies.
    explicit THbFormStore(QWidget* form = nullptr, TComponent* owner = nullptr);
    ~THbFormStore() override;

    QWidget* Form() const;
    void SetForm(QWidget* form);

    bool Active() const { return FActive; }
    void SetActive(bool v) { FActive = v; }
    THbPlaceOptions Options() const { return FOptions; }
    void SetOptions(THbPlaceOptions v) { FOptions = v; }
    const QString& Section() const { return FSection; }
    void SetSection(const QString& v);
    QString SectionValue();
    THbCompList& StoredProps() { return FStoredProps; }
    THbCustomStoreHost* StoreHost() const { return FStoreHost; }
    void SetStoreHost(THbCustomStoreHost* host);
    const QString& StoreHostName() const { return FStoreHostName; }
    void SetStoreHostName(const QString& v) { FStoreHostName = v; }
    bool Restored() const { return FRestored; }
    bool Saved() const { return FSaved; }

    THbNotifyEvent OnRestorePlacement;
    THbNotifyEvent OnSavePlacement;

    int DoReadInteger(const QString& ident, int def);
    QString DoReadString(const QString& ident, const QString& def);
    bool DoReadBoolean(const QString& ident, bool def);
    TDateTime DoReadDate(const QString& ident, TDateTime def);
    void DoWriteInteger(const QString& ident, int value);
    void DoWriteString(const QString& ident, const QString& value);
    void DoWriteBoolean(const QString& ident, bool value);
    void DoWriteDate(const QString& ident, TDateTime value);
    virtual int DoReadInteger(const QString& section, const QString& ident, int def);
    virtual QString DoReadString(const QString& section, const QString& ident, const QString& def);
    virtual void DoWriteInteger(const QString& section, const QString& ident, int value);
    virtual void DoWriteString(const QString& section, const QString& ident, const QString& value);
    void DoReadSection(const QString& section, TStrings& list);
    void DoEraseSection(const QString& section);
    void ClearSection();

    void RestoreFormPlacement();
    void SaveFormPlacement();
    void RestoreProperties();
    void StoreLinkAdd(TStoreLink* link);
    // Keeps the link and attaches its store link here.
    void StoreLinkAdd(const IPtr<IHbFormStoreLink>& link);
    // Asks every component in StoredProps to say when it is freed; its lines
    // are dropped then. Call after filling StoredProps.
    void SetNotification();
    // The maximised position recorded for the placement: minus the frame of
    // the form's border, (0, 0) without one.
    QPoint MaximizedPosition() const { return FMaxPos; }

    // The application's main form (nullptr: none); a stored minimised state
    // of the main form minimises the application.
    static void SetMainForm(QWidget* form);
    static QWidget* MainForm();

protected:
    virtual QString ReadScreenString(const QString& section, const QString& ident);
    virtual void WriteScreenString(const QString& section, const QString& ident, const QString& value);
    virtual void RestorePlacement();
    virtual void SavePlacement();
    virtual void SaveProperties();
    // Screen metrics of the form's screen; tests stand in other screens.
    virtual QSize ScreenSize() const;
    virtual int ScreenPixelsPerInch() const;
    // Every rectangle a restored window may use (the screens' available areas).
    virtual QList<QRect> ScreenAreas() const;
    // Minimises the application (posted, as a system command would be).
    virtual void MinimizeApplication();
    // The frame the window system draws around the form (its border).
    virtual QMargins WindowFrameMargins() const;
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TStoreLink;
    friend class THbFormStoreFilter;
    void ResolveStoreHost();
    void ReadWindowPlacement(bool readPosition, bool readState);
    void WriteWindowPlacement();
    TComponent* BindStoredProps();
    void FormShown();
    void FormClosing();
    void FormDestroying();
    void UpdateMaximizedPosition();
    QWidget* PlacementWidget() const;

    QString FStoreHostName;
    bool FActive = true;
    bool FDestroying = false;
    QList<TStoreLink*> FLinks;
    std::unique_ptr<QList<IPtr<IHbFormStoreLink>>> FStoreLinks;  // made on first use
    THbPlaceOptions FOptions{poWindowState, poWindowPosition};
    bool FRestored = false;
    bool FSaved = false;
    QString FSection = QStringLiteral("%FORM_NAME%");
    bool FSectionPrepared = false;
    QString FSectionValue;
    THbCompList FStoredProps;
    THbCustomStoreHost* FStoreHost = nullptr;
    QPointer<QWidget> FForm;
    QPointer<QObject> FFilter;
    std::unique_ptr<TComponent> FPropsRoot;  // widget stand-ins for the stored list
    bool FRebinding = false;                 // stand-ins dying are no lines to drop
    QPoint FMaxPos;
    bool FMaxPosSet = false;
};

// A published stand-in for a widget, so the property store can reach its
// geometry: Left, Top, Width, Height, Visible, Enabled.
class THbWidgetComponent : public TComponent {
    HB_CLASS(THbWidgetComponent, TComponent)
public:
    explicit THbWidgetComponent(TComponent* owner = nullptr) : TComponent(owner) {}
    QPointer<QWidget> Widget;
    int Left() const;
    void SetLeft(int v);
    int Top() const;
    void SetTop(int v);
    int Width() const;
    void SetWidth(int v);
    int Height() const;
    void SetHeight(int v);
    bool Visible() const;
    void SetVisible(bool v);
    bool Enabled() const;
    void SetEnabled(bool v);
};

void RegisterHbFormStoreTypes();
