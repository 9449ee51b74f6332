#pragma once
// An expression data source over the fields of any data set: variables are
// fields (found without regard to case), read from the current row.
//
// When the data set, or a field an expression uses, is freed the source sends
// "DataSourceUnprepare" to its observers: evaluators prepared over it are
// invalid from then on. Users link themselves as observers of the source
// before preparing and prepare again after the message. One loss sends one
// message: the fields that go with their data set do not repeat it.

#include "framework/HbFreeNotification.h"
#include "platform/db/ADExpression.h"
#include "platform/db/DB.h"
#include <QList>

class THbADDataSetExpression : public TInterfacedObject,
                               public virtual IHbFreeNotified,
                               public virtual IADStanExpressionDataSource {
    HB_CLASS(THbADDataSetExpression, TInterfacedObject)
public:
    explicit THbADDataSetExpression(TDataSet* dataSet);
    ~THbADDataSetExpression() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    TDataSet* DataSet() const { return FDataSet; }

    void FreeNotify(TObject* object) override;

    int GetVarIndex(const QString& name) override;
    TADDataType GetVarType(int index) override;
    TADExpressionScopeKind GetVarScope(int index) override;
    Variant GetVarData(int index) override;
    void SetVarData(int index, const Variant& value) override;
    Variant GetSubAggregateValue(int index) override;
    void* GetPosition() override;
    void SetPosition(void* value) override;
    int GetRowNum() override;
    QString GetDatabase() override;
    QString GetUser() override;

    // The variable type of a field type.
    static TADDataType FieldTypeToADDataType(TFieldType type);

private:
    TField* FieldAt(int index) const;
    void Unprepare();
    void DropFieldNotifications();

    TDataSet* FDataSet = nullptr;
    IPtr<IHbFreeNotifyManager> FFreeNotifyManager;
    QList<TField*> FFields;  // fields whose freeing is watched
    bool FPrepared = false;  // something may be prepared over the source since the last message
};
