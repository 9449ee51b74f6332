#pragma once
// The containers through which a master record (a wagon, a commodity, a UTI)
// owns, lists, counts, sums and edits its details of one kind. A container
// starts with a sorted list of its own that owns the details; when its master
// joins a document, the document hands it the document's flat list of that
// kind (SetList) and the details move there; from then on the container shows
// that list filtered to its master.
//
// Ownership: the master holds its containers by interface reference; a
// container holds its master by plain pointer; the list (own or shared) owns
// the details. A container never holds a detail its list does not hold.

#include "enote/model/uELP.Model.h"
#include <memory>

template <class TMaster, class TDetail>
struct IELPDetails : virtual IDetailToMaster<TMaster> {
    static inline const TGUID IID = HbGenericIntf::GuidFor<TMaster, TDetail>("{B0577EB7-E2E2-496B-BB2B-1D830948B922}");
    static constexpr const char* InterfaceName = "IELPDetails";

    // Appends the item as it is (neither master nor order id are set).
    virtual void Add(TDetail* AItem) = 0;
    // Copies of the items, attached to this container's master and numbered.
    virtual void AddArray(const QList<TDetail*>& AArray) = 0;
    virtual uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) = 0;
    virtual void Clear() = 0;
    virtual int Count() = 0;
    virtual QList<TDetail*> EnumList() = 0;
    virtual QList<TObject*> EnumObjList() = 0;
    virtual void Remove(TDetail* AItem) = 0;
    virtual void SetArray(const QList<TDetail*>& AArray) = 0;
    virtual void SetList(TObjectList<TDetail>* AList) = 0;
    using IDetailToMaster<TMaster>::SetMaster;
    virtual void SetMaster(TMaster*& AInstance, TMaster* AValue, TDetail* ADetail, bool AAssign) = 0;
};

template <class TMaster, class TDetail>
class TELPDetails : public TInterfacedObject, public virtual IELPDetails<TMaster, TDetail> {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // A detail belongs to this container when its master is this one's.
    class TELPDetailsListPredicate {
    public:
        explicit TELPDetailsListPredicate(TMaster* AMaster) : FMaster(AMaster) {}
        bool Invoke(const TDetail* ADetail) const { return ADetail->Master() == FMaster && FMaster; }

    private:
        TMaster* FMaster;
    };
    class TELPDetailsComparer {
    public:
        int Compare(const TDetail* ALeft, const TDetail* ARight) const
        {
            return TELPDetailDataHelper::SortCompare(ALeft, ARight);
        }
    };

    TELPDetails(TMaster* AMaster, bool ASort) : FListPredicate(AMaster), FMaster(AMaster), FSort(ASort)
    {
        FOwnList = CreateOwnList();
        FList = FOwnList.get();
    }

    TMaster* Master() const { return FMaster; }
    bool ListOwn() const { return FListOwn; }
    TObjectList<TDetail>* List() const { return FList; }

    void Add(TDetail* AItem) override
    {
        if (FList && AItem)
            FList->Add(AItem);
    }
    void AddArray(const QList<TDetail*>& AArray) override
    {
        for (TDetail* item : AArray) {
            if (!item)
                continue;
            std::unique_ptr<TDetail> copy(item->template CreateCloneAs<TDetail>());
            TDetail* c = copy.release();  // the list takes it over when it is attached
            try {
                c->SetMaster(FMaster);
            } catch (...) {
                if (!FList || !FList->Contains(c))
                    delete c;
                throw;
            }
            if (!FList || !FList->Contains(c))
                delete c;  // nowhere to keep it: no master to attach to
        }
    }
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override
    {
        uint32_t r = ASumValue;
        for (TDetail* d : EnumList())
            r = static_cast<IDataCheckSum*>(d)->CalcCheckSum(ASum, r);
        return r;
    }
    void Clear() override
    {
        if (!FList)
            return;
        if (FListOwn) {
            FList->Clear();
            return;
        }
        for (TDetail* d : EnumList())
            FList->Remove(d);
    }
    int Count() override
    {
        if (!FList)
            return 0;
        if (FListOwn)
            return FList->Count();
        int n = 0;
        for (TDetail* d : *FList)
            if (FListPredicate.Invoke(d))
                ++n;
        return n;
    }
    QList<TDetail*> EnumList() override
    {
        if (!FList)
            return {};
        if (FListOwn)
            return FList->ToArray();
        return FList->Where([this](const TDetail* d) { return FListPredicate.Invoke(d); });
    }
    QList<TObject*> EnumObjList() override
    {
        QList<TObject*> r;
        for (TDetail* d : EnumList())
            r.append(d);
        return r;
    }
    void Remove(TDetail* AItem) override
    {
        if (FList && AItem)
            FList->Remove(AItem);
    }
    void SetArray(const QList<TDetail*>& AArray) override
    {
        const QList<TDetail*> current = EnumList();
        bool own = false;
        for (TDetail* item : AArray)
            own = own || current.contains(item);
        if (!own) {
            Clear();
            AddArray(AArray);
            return;
        }
        // the given items are this container's own: copy them before they go
        QList<TDetail*> copies;
        try {
            for (TDetail* item : AArray)
                if (item)
                    copies.append(item->template CreateCloneAs<TDetail>());
            Clear();
            AddArray(copies);
        } catch (...) {
            qDeleteAll(copies);
            throw;
        }
        qDeleteAll(copies);
    }
    void SetList(TObjectList<TDetail>* AList) override
    {
        if (AList == FList)
            return;
        if (AList && FList) {
            for (TDetail* d : FList->ToArray()) {
                FList->Extract(d);
                AList->Add(d);
            }
        }
        FListOwn = false;
        FList = AList;
        FOwnList.reset();
    }
    void SetMaster(TMaster*& AInstance, TMaster* AValue, TStructPointerIdData* ADetail, bool AAssign) override
    {
        auto* detail = dynamic_cast<TDetail*>(ADetail);
        if (!detail)
            throw EInvalidCast(QStringLiteral("Invalid class typecast"));
        SetMaster(AInstance, AValue, detail, AAssign);
    }
    void SetMaster(TMaster*& AInstance, TMaster* AValue, TDetail* ADetail, bool AAssign) override
    {
        if (AValue == AInstance)
            return;
        // leaving the list does not destroy the detail: it may come back under its new master
        if (AInstance && FList)
            FList->Extract(ADetail);
        AInstance = AValue;
        if (!AValue)
            return;
        const QList<TDetail*> details = EnumList();
        ADetail->SetOrderId(details.isEmpty() ? 1 : details.last()->OrderId() + 1);
        if (AAssign && FList)
            FList->Add(ADetail);
    }

    // A new list of details kept in the detail order that owns its items.
    std::unique_ptr<TObjectList<TDetail>> CreateOwnList(const QList<TDetail*>& AItems = {}) const
    {
        typename TObjectList<TDetail>::TComparison cmp;
        if (FSort)
            cmp = [](const TDetail* l, const TDetail* r) { return TELPDetailsComparer().Compare(l, r); };
        auto list = std::make_unique<TObjectList<TDetail>>(true, cmp);
        list->AddRange(AItems);
        return list;
    }

private:
    TObjectList<TDetail>* FList = nullptr;
    bool FListOwn = true;
    TELPDetailsListPredicate FListPredicate;
    TMaster* FMaster;
    bool FSort;
    std::unique_ptr<TObjectList<TDetail>> FOwnList;
};

// The container's interface reference, as the masters hold it.
template <class TMaster, class TDetail>
using IELPDetailsPtr = IPtr<IELPDetails<TMaster, TDetail>>;

template <class TMaster, class TDetail>
IELPDetailsPtr<TMaster, TDetail> ELPDetailsCreate(TMaster* AMaster, bool ASort = true)
{
    return IELPDetailsPtr<TMaster, TDetail>(new TELPDetails<TMaster, TDetail>(AMaster, ASort));
}
