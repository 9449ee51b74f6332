#pragma once
// What the data-set framework needs of the grid framework, the least of it:
// the grid's columns with their fields and sort markers, the grid's data set
// and local filter and sort settings, and the bases of the grid cell
// decorators' conditions and case evaluators.
//
// Ownership: the grid does not own its data set; the columns in the
// sort-marked list are owned by whoever made them (the grid).

#include "framework/HbClasses.h"
#include "platform/db/DB.h"
#include <QList>

enum TSortMarkerEh { smNoneEh, smDownEh, smUpEh };

class TColumnEh {
public:
    virtual ~TColumnEh() = default;
    QString FieldName;
    TField* Field = nullptr;
    // The title's sort marker; the upward marker is descending order.
    TSortMarkerEh SortMarker = smNoneEh;
};

// The grid framework's own column: its sort expression may be the order
// field of the grid's query criterion for its field name.
class THbDBGridColumnEh : public TColumnEh {
public:
    QString CriterionOrderField;
};

enum TGridDrawStateItem { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateItem>;

// The grid as the data-set features see it.
class TCustomDBGridEh {
public:
    virtual ~TCustomDBGridEh() = default;
    TDataSet* DataSet = nullptr;
    bool SortLocal = false;
    // The title filter works locally; LocalFilterText is the filter string
    // the grid library's converter made of the grid's filter expressions.
    bool STFilterLocal = false;
    QString LocalFilterText;
    // Sort-marked columns in the order the user marked them.
    QList<TColumnEh*> SortMarkedColumns;
};

class THbCustomDBGridEhDecoratorCondition : public THbPersistent {
    HB_CLASS(THbCustomDBGridEhDecoratorCondition, THbPersistent)
public:
    // Whether the decorator applies to the cell being painted.
    virtual bool ValidCondition(TColumnEh* column, TGridDrawState state) = 0;
    // Releases what the condition prepared; the base does nothing.
    virtual void Unprepare() {}
};

class THbCustomDBGridEhCaseDecoratorEvaluator : public THbPersistent {
    HB_CLASS(THbCustomDBGridEhCaseDecoratorEvaluator, THbPersistent)
public:
    TCustomDBGridEh* Grid() const { return FGrid; }
    // A different grid is stored and Unprepare runs.
    virtual void SetGrid(TCustomDBGridEh* grid);
    virtual void GetValue(Variant& value) = 0;
    virtual void Unprepare() {}

protected:
    TCustomDBGridEh* FGrid = nullptr;
};

// The decorator class lists, created with the grid framework's decorator unit.
inline const QString HbDbGridEhDecoratorConditionClassListId = QStringLiteral("HbDbGridEhDecoratorConditionClassListId");
inline const QString HbDbGridEhCaseDecoratorEvaluatorClassListId =
    QStringLiteral("HbDbGridEhCaseDecoratorEvaluatorClassListId");
void RegisterHbDbGridEhDecoratorsTypes();
