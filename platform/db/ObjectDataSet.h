#pragma once
// A data set over a list of objects: one row per object of the list, one
// field per published property of the item class (or per property marked
// with a column attribute when one is named). Editing a row writes the
// object's properties; inserting makes a new object of the item class and
// adds it to the list; deleting removes the object from the list. With
// change tracking on, every change of the list refreshes the rows.
//
// Ownership: the data set never owns the list nor its objects; the list must
// outlive the data set's open state (close it, or set another list, before
// the list goes). Rows refer to their objects by pointer and are dropped on
// close and rebuilt by Refresh.

#include "platform/db/DB.h"
#include "platform/rtti/ObjectList.h"
#include <QHash>
#include <functional>

class TObjectDataSet;

// Told for each field definition made from a property, before it is added;
// may change the definition (size, type, required).
using TAddFieldDefEvent = std::function<void(TObjectDataSet* sender, const PropertyInfo* property, TFieldDef& def)>;

class TObjectDataSet : public TDataSet {
    HB_CLASS(TObjectDataSet, TDataSet)
public:
    explicit TObjectDataSet(TComponent* owner = nullptr);
    ~TObjectDataSet() override;

    TObjectListBase* DataList() const { return FDataList; }
    // Only while closed (EDatabaseError otherwise).
    void SetDataList(TObjectListBase* list);

    // Properties that become fields: when set, only those it accepts;
    // otherwise every readable property of a value kind.
    using TColumnPredicate = std::function<bool(const PropertyInfo*)>;
    void SetColumnPredicate(TColumnPredicate predicate) { FColumnPredicate = std::move(predicate); }
    // Only the properties that carry attribute A.
    template <class A>
    void SetColumnAttributeClass()
    {
        SetColumnPredicate([](const PropertyInfo* p) { return p->FindAttribute<A>() != nullptr; });
    }

    // "MasterId,OrderId", a name followed by " DESC" sorts that part
    // descending; empty: the order of the list.
    const QString& Sort() const { return FSort; }
    void SetSort(const QString& sort);

    // On: any change of the list refreshes the rows at once, and so does a
    // change an object reports of itself (descendants hear the objects).
    // Switching it on refreshes nothing by itself (call Refresh).
    bool TrackChanges() const { return FTrackChanges; }
    void SetTrackChanges(bool value);

    // The object of the current row (of the row being inserted: none until
    // posted); nullptr on an empty data set.
    TObject* CurrentObject() const;
    // The object of visible row `row` (0-based); nullptr out of range.
    TObject* RowObject(int row) const;
    // The object of the record the fields read now (a row being drawn or
    // read, else the current row); nullptr for a record being inserted.
    TObject* ActiveObject() const;
    // Makes the object's row current; false when it has none visible.
    bool LocateObject(const TObject* item);

    TAddFieldDefEvent OnAddFieldDef;
    // A new object made by an insert, its field values written, before it
    // joins the list (a sorted list places it by what the handler sets).
    std::function<void(TObjectDataSet* sender, TObject* item)> OnObjectAssign;

protected:
    void InternalOpen() override;
    void InternalClose() override;
    // Reads every object again, in list order: rows of objects still in the
    // list keep their place as current row; new objects get rows, rows of
    // objects gone are dropped.
    void InternalRefresh() override;
    void InternalPost(TRecordBuffer& record, bool inserting) override;
    void InternalDelete(TRecordBuffer& record) override;
    // While tracking: the objects of the list changed (one came or went),
    // or tracking started (on) or stopped (off). Descendants listening to
    // the objects follow the list here.
    virtual void TrackedObjectsChanged(bool on) { (void)on; }
    // An object's property values were changed elsewhere: its row reads them
    // again (not while that row is being edited, nor while the data set
    // writes the objects itself).
    void ObjectChanged(TObject* item);
    // Runs once the field definitions are built and (with default fields)
    // the fields made, before the rows are read.
    virtual void DoAfterInitFields() {}
    // The definition a property gives; false for properties that make no field.
    virtual bool FieldDefOf(const PropertyInfo* property, TFieldDef& def) const;
    // True while the data set itself changes the list or its objects.
    bool Writing() const { return FWriting > 0; }

private:
    void InitFieldDefs();
    void ReadObject(TObject* item, TRecordBuffer& record) const;
    void ListChanged(TObject* item, TCollectionChangedAction action);
    void Listen(bool on);

    TObjectListBase* FDataList = nullptr;
    TColumnPredicate FColumnPredicate;
    QString FSort;
    bool FTrackChanges = false;
    int FListHandle = 0;
    int FWriting = 0;
    // The property of each field definition, by definition index.
    QVector<const PropertyInfo*> FProps;
    // The object of each stored row, by row id.
    QHash<quint64, TObject*> FObjectById;
};
