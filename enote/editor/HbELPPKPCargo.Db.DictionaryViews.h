#pragma once
// The carrier dictionaries as in-memory data sets for the editors' pick-lists
// and lookup editors: one named data-set factory per view (fields, index,
// validity filter fixed when the factory is made, the mapping of items to
// rows). A data set fills itself on every open and adds a refresh process to
// the program's refresh group: after a dictionary update a data set on
// screen reopens on its current key, a hidden one stays closed and loads
// anew when next opened.
//
// Ownership: factories are reference counted and made per resolve; a data
// set belongs to the owner given to CreateDataSet; its refresh process
// belongs to the refresh group, holds the data set weakly and leaves the
// group when the data set dies.

#include "enote/service/HbELPPKPCargo.Api.Intf.h"
#include "framework/data/HbDbIntf.h"
#include "platform/db/DB.h"
#include <functional>

struct TELPViewField {
    QString Name;
    TFieldType DataType = ftString;
    int Size = 0;
    int DisplayWidth = 0;  // 0: the field's own
};

using TELPViewRow = QList<Variant>;
// The rows to show, read when the data set opens.
using TELPViewSource = std::function<QList<TELPViewRow>()>;

class THbELPDictionaryDataSetFactory : public TInterfacedObject, public virtual IHbDataSetFactory {
    HB_CLASS(THbELPDictionaryDataSetFactory, TInterfacedObject)
public:
    // The first field is the key; indexFieldNames orders the rows ("" keeps
    // the dictionary's order).
    THbELPDictionaryDataSetFactory(QList<TELPViewField> fields, QString indexFieldNames, TELPViewSource source,
                                   IPtr<IELPDictionariesDataRefreshProcess> refreshProcess);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // A new, closed memory table owned by owner.
    TDataSet* CreateDataSet(TComponent* owner) override;

private:
    QList<TELPViewField> FFields;
    QString FIndexFieldNames;
    TELPViewSource FSource;
    IPtr<IELPDictionariesDataRefreshProcess> FRefreshProcess;
};

// The names of the views, in the order they are registered.
const QStringList& ELPDictionaryViewNames();
// The factory of a view over the store resolved when a data set opens, with
// the validity of the given day; nullptr for an unknown name.
IPtr<IHbDataSetFactory> ELPDictionaryViewFactory(const QString& name, TDateTime today);

// Converted sources, shared with the tests.
struct TELPCIMBorderPointItem {
    int Id = 0;
    QString codeIn, code, codeOut, Name;
};
struct TELPSMGSBorderPointItem {
    QString Id, codeIn, stationNumIn, stationNameIn, codeOut, stationNumOut, stationNameOut;
};
QList<TELPCIMBorderPointItem> DictionaryCIMBorderPointsData(const QList<TELPDictionaryBorderPointItem>& items);
QList<TELPSMGSBorderPointItem> DictionarySMGSBorderPointsData(const QList<TELPDictionarySMGSBorderPointItem>& items);

// Registers the views under their names (a new factory per resolve).
void PrepareELPDictionaryViews();
