/*
 * Lets expressions read the fields of a data set's current row and tells observers when what they
 * were prepared over is gone. A lookup by name yields the field's index and puts that field under
 * watch; type and value reads then go through the index. When the data set or a watched field is
 * freed, all field watches are dropped and one message goes out. A later lookup arms the source
 * for the next message.
 */
#include "framework/data/HbADDataSetParser.h"
#include "framework/HbObserver.h"
#include "platform/di/Container.h"

THbADDataSetExpression::THbADDataSetExpression(TDataSet* dataSet) : FDataSet(dataSet)
{
    // The container's manager is preferred; the default one is only the fallback when none is
    // registered.
    FFreeNotifyManager = ServiceLocator::TryGetService<IHbFreeNotifyManager>();
    if (!FFreeNotifyManager)
        FFreeNotifyManager = IPtr<IHbFreeNotifyManager>(THbFreeNotificationManager::DefaultManager());
    if (FDataSet && FFreeNotifyManager)
        FFreeNotifyManager->AddFreeNotification(FDataSet, static_cast<IHbFreeNotified*>(this));
    FPrepared = true;
}

THbADDataSetExpression::~THbADDataSetExpression()
{
    if (FFreeNotifyManager) {
        try {
            // An exception leaving a destructor would end the program, so it is dropped here and
            // the observers are still told below.
            FFreeNotifyManager->FreeNotify(this);
        } catch (...) {
        }
    }
    HbObserverObjectFreed(this);
}

void THbADDataSetExpression::DropFieldNotifications()
{
    // The list is emptied before the manager is called, so a FreeNotify arriving meanwhile finds
    // no field to match.
    QList<TField*> fields = std::exchange(FFields, {});
    if (FFreeNotifyManager)
        for (TField* f : fields)
            FFreeNotifyManager->RemoveFreeNotification(f, static_cast<IHbFreeNotified*>(this));
}

void THbADDataSetExpression::Unprepare()
{
    DropFieldNotifications();
    if (!FPrepared)
        return;
    // Cleared before the observers run: one that looks up a variable during the message sets it
    // again, and that must last.
    FPrepared = false;
    ObserverNotify(this, HB_DATA_SOURCE_UNPREPARE, nullptr);
}

void THbADDataSetExpression::FreeNotify(TObject* object)
{
    // only pointers are compared: the object is being destroyed
    if (!object)
        return;
    if (object == static_cast<TObject*>(FDataSet)) {
        FDataSet = nullptr;
        // removeIf takes the dying field out first, so DropFieldNotifications does not hand it
        // back to the manager.
        Unprepare();
    } else if (FFields.removeIf([object](TField* f) { return static_cast<TObject*>(f) == object; }) > 0) {
        // matched as objects: a dying data set is no field to cast to
        Unprepare();
    }
}

TField* THbADDataSetExpression::FieldAt(int index) const
{
    if (!FDataSet || index < 0 || index >= FDataSet->FieldCount())
        return nullptr;
    return FDataSet->Fields(index);
}

int THbADDataSetExpression::GetVarIndex(const QString& name)
{
    if (!FDataSet)
        return -1;
    TField* f = FDataSet->FindField(name);
    if (!f)
        return -1;
    // A field used several times in expressions is registered once.
    if (!FFields.contains(f)) {
        FFields.append(f);
        if (FFreeNotifyManager)
            FFreeNotifyManager->AddFreeNotification(f, static_cast<IHbFreeNotified*>(this));
    }
    FPrepared = true;
    return f->Index();
}

TADDataType THbADDataSetExpression::FieldTypeToADDataType(TFieldType type)
{
    switch (type) {
    case ftString: return dtAnsiString;
    case ftWideString: return dtWideString;
    case ftSmallint: return dtInt16;
    case ftInteger: return dtInt32;
    case ftWord: return dtUInt16;
    case ftShortint: return dtSByte;
    case ftByte: return dtByte;
    case ftLongWord: return dtUInt32;
    case ftBoolean: return dtBoolean;
    case ftFloat: return dtDouble;
    case ftSingle: return dtSingle;
    case ftExtended: return dtExtended;
    case ftCurrency: return dtCurrency;
    case ftBCD: return dtBCD;
    case ftDate: return dtDate;
    case ftTime: return dtTime;
    case ftDateTime: return dtDateTime;
    case ftGuid: return dtGUID;
    case ftObject: return dtObject;
    default: return dtUnknown;
    }
}

TADDataType THbADDataSetExpression::GetVarType(int index)
{
    TField* f = FieldAt(index);
    return f ? FieldTypeToADDataType(f->DataType()) : dtUnknown;
}

TADExpressionScopeKind THbADDataSetExpression::GetVarScope(int) { return ckField; }

Variant THbADDataSetExpression::GetVarData(int index)
{
    TField* f = FieldAt(index);
    // Null stands for an index out of range or a lost data set as well as for an empty field.
    return f ? f->Value() : Variant::Null();
}

void THbADDataSetExpression::SetVarData(int, const Variant&) {}

Variant THbADDataSetExpression::GetSubAggregateValue(int) { return Variant::Null(); }

void* THbADDataSetExpression::GetPosition() { return nullptr; }

void THbADDataSetExpression::SetPosition(void*) {}

int THbADDataSetExpression::GetRowNum() { return FDataSet ? FDataSet->RecNo() : -1; }

QString THbADDataSetExpression::GetDatabase() { return QString(); }

QString THbADDataSetExpression::GetUser() { return QString(); }
