#pragma once
// Look-ups of carrier dictionary codes from memory. The store parses a whole
// file on every read, so these objects load a dictionary once (the items
// valid on the day of loading), keep it as a code-keyed map and answer from
// it. Each guards its map with a multi-reader exclusive-writer lock, can be
// told to swallow load errors (silent mode), and adds a refresh process to
// the program's refresh group so that a dictionary update makes it reload on
// the next look-up.
//
// Ownership: reference counted. An object holds the store it was given; its
// refresh process belongs to the refresh group and reaches the object
// through a cell the object empties when it dies.
//
// Locks: a look-up holds the read lock; loading and dropping hold the write
// lock. A shared mutex cannot be upgraded, so a look-up that finds the map
// missing releases the read lock, loads under the write lock and looks again.
// A failed load leaves the object unprepared: the next look-up loads anew.

#include "enote/service/HbELPPKPCargo.Api.Intf.h"
#include <QHash>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>

class TDataSet;
class THbStandardDataSetControler;

// The multi-reader exclusive-writer lock of the dictionary utilities.
struct IReadWriteSync : virtual IInterface {
    HB_INTERFACE_NAMED(IReadWriteSync)
    virtual void BeginRead() = 0;
    virtual void EndRead() = 0;
    virtual void BeginWrite() = 0;
    virtual void EndWrite() = 0;
};

class THbReadWriteSync : public TInterfacedObject, public virtual IReadWriteSync {
    HB_CLASS(THbReadWriteSync, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void BeginRead() override { FMutex.lock_shared(); }
    void EndRead() override { FMutex.unlock_shared(); }
    void BeginWrite() override { FMutex.lock(); }
    void EndWrite() override { FMutex.unlock(); }

private:
    std::shared_mutex FMutex;
};

// "Today" of the loads; tests give their own.
using THbELPClock = std::function<TDateTime()>;

class THbELPDictionaryUtilsBase : public TInterfacedObject {
    HB_CLASS(THbELPDictionaryUtilsBase, TInterfacedObject)
public:
    THbELPDictionaryUtilsBase(const IPtr<IELPDictionariesData>& dictionariesData, bool silentMode = false);
    // Takes the refresh process out of the program's refresh group.
    ~THbELPDictionaryUtilsBase() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    bool SilentMode() const { return FSilentMode; }
    // The clock of the next load (the current date when none is given).
    void SetClock(THbELPClock clock) { FClock = std::move(clock); }
    // Drops the cached data under the write lock, as the refresh does.
    void Refresh();
    IPtr<IHbAsceticProcess> RefreshProcess() const { return FRefreshProcess; }

protected:
    // Drops the cached data; called under the write lock.
    virtual void DataClear() {}
    // Once per object: a process that drops the data under the write lock,
    // added to the program's refresh group when the container has one.
    void PrepareRefreshProcess();
    TDateTime Today() const;

    // Runs look under the read lock while ready() is true; otherwise loads
    // with prepare() under the write lock (unless another thread did) and
    // tries again. An error of prepare() leaves the object unprepared.
    template <class Ready, class Prepare, class Look>
    auto Guarded(Ready ready, Prepare prepare, Look look);

    IPtr<IELPDictionariesData> FDictionariesData;
    IPtr<IHbAsceticProcess> FRefreshProcess;
    bool FSilentMode;
    IPtr<IReadWriteSync> FSync;

private:
    struct TOwnerCell {
        std::mutex Lock;
        THbELPDictionaryUtilsBase* Owner = nullptr;
    };
    std::shared_ptr<TOwnerCell> FCell;
    THbELPClock FClock;
};

template <class Ready, class Prepare, class Look>
auto THbELPDictionaryUtilsBase::Guarded(Ready ready, Prepare prepare, Look look)
{
    for (;;) {
        {
            FSync->BeginRead();
            struct Release {
                IReadWriteSync* s;
                ~Release() { s->EndRead(); }
            } release{FSync.get()};
            if (ready())
                return look();
        }
        FSync->BeginWrite();
        struct Release {
            IReadWriteSync* s;
            ~Release() { s->EndWrite(); }
        } release{FSync.get()};
        if (!ready())
            prepare();
    }
}

// A finder over the items of one dictionary, keyed by ItemKey.
template <class T>
class THbELPDictionaryUtilsFinderBase : public THbELPDictionaryUtilsBase, public virtual IHbELPFinderNameByCode {
public:
    using THbELPDictionaryUtilsBase::THbELPDictionaryUtilsBase;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // True and ItemText of the item whose key is code; false and "".
    bool FindNameByCode(const QString& code, QString& name) override
    {
        name.clear();
        T item;
        if (!FindItem(code, item))
            return false;
        name = ItemText(item);
        return true;
    }
    // True and a copy of the item; false and a cleared item.
    bool FindItem(const QString& code, T& item)
    {
        item = T{};
        return Guarded([this] { return FDictionary.has_value(); }, [this] { DataPrepare(); },
                       [&] {
                           const auto it = FDictionary->constFind(code);
                           if (it == FDictionary->constEnd())
                               return false;
                           item = FValues.at(*it);
                           return true;
                       });
    }

protected:
    void DataClear() override
    {
        THbELPDictionaryUtilsBase::DataClear();
        FDictionary.reset();
        FValues.clear();
    }
    virtual QString ItemKey(const T& item) = 0;
    virtual QString ItemText(const T& item) = 0;
    // Under the write lock. Silent mode swallows a load error and keeps an
    // empty dictionary; otherwise the error passes on and nothing is kept.
    virtual void DataPrepare()
    {
        FValues.clear();
        try {
            ValuesLoad();
        } catch (const std::exception&) {
            FValues.clear();
            if (!FSilentMode)
                throw;
        }
        DictionaryFill();
        PrepareRefreshProcess();
    }
    virtual void ValuesLoad() = 0;
    // The later of two items with one key wins.
    virtual void DictionaryFill()
    {
        QHash<QString, qsizetype> map;
        map.reserve(FValues.size());
        for (qsizetype i = 0; i < FValues.size(); ++i)
            map.insert(ItemKey(FValues.at(i)), i);
        FDictionary = std::move(map);
    }

    // Key to the position of the item in FValues; empty until prepared.
    std::optional<QHash<QString, qsizetype>> FDictionary;
    QList<T> FValues;
};

class THbELPDictionaryGeneralItemUtilsBase : public THbELPDictionaryUtilsFinderBase<TELPDictionaryGeneralItem>,
                                             public virtual IHbELPFinderGeneralItemByCode {
    HB_CLASS_NAMED("THbELPDictionaryGeneralItemUtilsBase", THbELPDictionaryGeneralItemUtilsBase,
                   THbELPDictionaryUtilsBase)
public:
    THbELPDictionaryGeneralItemUtilsBase(const IPtr<IELPDictionariesData>& dictionariesData, bool silentMode,
                                         TELPDictionaryGeneral kind)
        : THbELPDictionaryUtilsFinderBase(dictionariesData, silentMode), FKind(kind)
    {
    }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool FindItemByCode(const QString& code, TELPDictionaryGeneralItem& item) override { return FindItem(code, item); }
    TELPDictionaryGeneral Kind() const { return FKind; }

protected:
    QString ItemKey(const TELPDictionaryGeneralItem& item) override { return QString::fromUtf8(item.code); }
    void ValuesLoad() override;

    TELPDictionaryGeneral FKind;
};

class THbELPDictionaryGeneralItemNameByCode : public THbELPDictionaryGeneralItemUtilsBase {
    HB_CLASS(THbELPDictionaryGeneralItemNameByCode, THbELPDictionaryGeneralItemUtilsBase)
public:
    using THbELPDictionaryGeneralItemUtilsBase::THbELPDictionaryGeneralItemUtilsBase;

protected:
    QString ItemText(const TELPDictionaryGeneralItem& item) override { return QString::fromUtf8(item.name); }
};

class THbELPDictionaryFinderUTILengthCode : public THbELPDictionaryUtilsFinderBase<TELPDictionaryUTILengthCodeItem>,
                                            public virtual IHbELPFinderUTICodeLengthItemByCode {
    HB_CLASS_NAMED("THbELPDictionaryFinderUTILengthCode", THbELPDictionaryFinderUTILengthCode,
                   THbELPDictionaryUtilsBase)
public:
    using THbELPDictionaryUtilsFinderBase::THbELPDictionaryUtilsFinderBase;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool FindItemByCode(const QString& code, TELPDictionaryUTILengthCodeItem& item) override
    {
        return FindItem(code, item);
    }

protected:
    QString ItemKey(const TELPDictionaryUTILengthCodeItem& item) override { return item.code; }
    QString ItemText(const TELPDictionaryUTILengthCodeItem& item) override { return item.name; }
    void ValuesLoad() override;
};

// A known country code (codeCountry, else code) becomes "<code> - <name>".
class THbELPCountryCodeTextPreparator : public THbELPDictionaryUtilsBase,
                                        public virtual IHbELPCountryCodeTextPreparator {
    HB_CLASS(THbELPCountryCodeTextPreparator, THbELPDictionaryUtilsBase)
public:
    using THbELPDictionaryUtilsBase::THbELPDictionaryUtilsBase;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void PrepareText(QString& text) override;

protected:
    void DataClear() override { FCountries.reset(); }

private:
    void Prepare();
    std::optional<QHash<QString, QString>> FCountries;
};

// The UTI length codes of a UTI kind and the NHM codes allowed for it.
// Unlike the program it stands for, it reloads after a dictionary update:
// it has the lock and the refresh process of the others.
class THbELPUTICodesUtils : public THbELPDictionaryUtilsBase, public virtual IHbELPUTICodesUtils {
    HB_CLASS(THbELPUTICodesUtils, THbELPDictionaryUtilsBase)
public:
    using THbELPDictionaryUtilsBase::THbELPDictionaryUtilsBase;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QStringList KindLengthCodes(int32_t kind) override;
    bool KindNHMCodeCorrect(int32_t kind, const QString& nhm) override;
    QString KindNHMCodeDefault(int32_t kind) override;
    QStringList KindNHMCodes(int32_t kind) override;

protected:
    void DataClear() override { FCodes.reset(); }

private:
    void Prepare();
    // kindUTIcode -> codes in file order
    std::optional<QHash<QString, QStringList>> FCodes;
};

// ---------------------------------------------------------------- shared routines

// The standard controller attached to the data set, else a new one attached
// to it (freed again when attaching fails). Another kind of controller
// attached already is an EInvalidCast.
THbStandardDataSetControler* DataSetStandardControler(TDataSet* dataSet);
// Case-sensitive.
bool ArrayContainsStr(const QStringList& array, const QString& value);
// A key holds several values, in insertion order.
using THbStringMultiMap = QHash<QString, QStringList>;
THbStringMultiMap CreateStringMultiMap();
