#pragma once
// The document contract's base classes of document data: rows with an
// identity and an order number (TStructPointerIdData), the base that knows
// whether it is being assigned (TDocumentStructData) with the list handler
// that numbers added rows, and the base of every edited document
// (TDocumentEditData); the check-sum interfaces; the data-column attribute.

#include "framework/HbBoundObject.h"
#include "platform/rtti/Events.h"
#include "platform/rtti/ObjectList.h"
#include "printprog/shell/uQDUtils.h"
#include <cstdint>

// How the files of a document are opened; the loader of a document type is
// registered under "%s_edit" for editing and "%s" for preview.
enum TQDOpenMode { omEdit, omPreview };

struct IDataCheckSum : virtual IInterface {
    HB_INTERFACE(IDataCheckSum, "{EA21FF63-560F-4887-AE3C-738A92A8FC67}")
    virtual uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) = 0;
};

struct IDocumentEditData : virtual IInterface {
    HB_INTERFACE(IDocumentEditData, "{51913D9B-6112-4D3E-A0FE-E4EEF1C53C19}")
    virtual uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) = 0;
};

// Marker: the property is offered as a data column of the object data sets
// (and takes part in a paste although it is not published).
class ColumnDataAttribute : public TCustomAttribute {
public:
    QString AttributeName() const override { return QStringLiteral("ColumnDataAttribute"); }
};

// A row of document data. Id is the object's own identity: fixed for its
// life, never shared by two live objects, never stored. OrderId numbers the
// row within its list and is written without a change report. Every reported
// name is also raised at once on OnPropertyChanged (also inside a batch).
class TStructPointerIdData : public THbBoundObject {
    HB_CLASS(TStructPointerIdData, THbBoundObject)
public:
    TStructPointerIdData();
    ~TStructPointerIdData() override;

    uintptr_t Id() const { return FId; }
    int32_t OrderId() const { return FOrderId; }
    void SetOrderId(int32_t value) { FOrderId = value; }

    TEvent<TObject*, const QString&> OnPropertyChanged;

    // The live row whose Id is `id`; nullptr when there is none (0 included).
    static TStructPointerIdData* FindById(uintptr_t id);

protected:
    void AssignTo(TPersistent* dest) const override;
    bool CanNotify() const override;
    void DoChanged(const QStringList& names) override;

private:
    uintptr_t FId;
    int32_t FOrderId = 0;
};

class TDocumentStructData : public THbBoundObject {
    HB_CLASS(TDocumentStructData, THbBoundObject)
public:
    // True while Assign runs.
    bool Assigning() const { return FAssigning; }
    void Assign(const TPersistent* source) override;

    // Change handler of a list of rows: an item added with OrderId 0 gets the
    // highest OrderId of the list (which already holds it) plus 1. Every other
    // call does nothing.
    template <class T>
    static void SetRecordOrderId(TObjectList<T>& sender, T* item, TCollectionChangedAction action)
    {
        if (action != caAdded || !item || item->OrderId() != 0)
            return;
        int32_t highest = 0;
        bool first = true;
        for (T* i : sender)
            if (first || i->OrderId() > highest) {
                highest = i->OrderId();
                first = false;
            }
        item->SetOrderId(highest + 1);
    }
    // Attaches SetRecordOrderId to a list.
    template <class T>
    static void AttachRecordOrderId(TObjectList<T>& list)
    {
        list.OnChanged.Add(&TDocumentStructData::SetRecordOrderId<T>);
    }

private:
    bool FAssigning = false;
};

// The data of one edited document.
class TDocumentEditData : public TDocumentStructData, public virtual IDocumentEditData {
    HB_CLASS(TDocumentEditData, TDocumentStructData)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbBoundObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override = 0;
    virtual void DataClear() = 0;
    // Checks (and with ACorrect corrects) what depends on the document's file.
    virtual void Verify(const QString& AFileName, bool ACorrect);
};

void RegisterDocumentIntfTypes();
