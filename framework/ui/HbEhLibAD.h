#pragma once
// Local filtering and sorting of memory tables (the data-access layer's data
// sets) for grids, and the expression-based decorator condition and case
// evaluator of grid cells, evaluated over the current row.

#include "framework/ui/HbDbUtilsEh.h"
#include "platform/db/ADExpression.h"

class THbObserverNotifierImplementor;

// The filter and sort handling of memory tables.
class TADDatasetFeaturesEh : public THbDatasetFeaturesEh {
public:
    void ApplyFilter(TCustomDBGridEh* sender, TDataSet* dataSet, bool isReopen) override;
    void ApplySorting(TCustomDBGridEh* sender, TDataSet* dataSet, bool isReopen) override;

    // The index field names for the sort-marked columns (":D" for descending,
    // ";" between); for a detail data set whose details are cached, the first
    // masterFieldCount names of the current index stay in front.
    static QString SortIndexFieldNames(const QList<TColumnEh*>& columns, const QString& currentIndexFieldNames,
                                       int masterFieldCount, bool detailsCached);
};

// Shared filter handling: the grid's local filter string becomes the data
// set's filter, filtering on.
void ApplyGridLocalFilter(TCustomDBGridEh* grid, TDataSet* dataSet);

// A decorator condition: the cell is decorated when Expression is true for
// the row. An expression error is raised the first time; further cells are
// painted without it until the expression changes.
class THbDBGridEhDecoratorExpressionDataSet : public THbCustomDBGridEhDecoratorCondition {
    HB_CLASS(THbDBGridEhDecoratorExpressionDataSet, THbCustomDBGridEhDecoratorCondition)
public:
    THbDBGridEhDecoratorExpressionDataSet();
    ~THbDBGridEhDecoratorExpressionDataSet() override;

    const QString& Expression() const { return FExpression; }
    void SetExpression(const QString& value);
    bool ValidCondition(TColumnEh* column, TGridDrawState state) override;
    void Unprepare() override;
    bool Prepared() const { return FEvaluator && !FEvaluatorInvalid; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    void Prepare(TDataSet* dataSet);
    void ReleaseEvaluator();
    void Notification(TObject* notifier, const QString& message);
    TObject* SourceObject() const;

    QString FExpression;
    IPtr<IADStanExpressionEvaluator> FEvaluator;
    bool FEvaluatorInvalid = false;
    bool FExpressionError = false;
    IPtr<THbObserverNotifierImplementor> FObserverListenerIntf;
};

// A case evaluator: the value of Expression for the grid's current row.
class THbDBGridEhCaseDecoratorExpressionDataSetEvaluator : public THbCustomDBGridEhCaseDecoratorEvaluator {
    HB_CLASS(THbDBGridEhCaseDecoratorExpressionDataSetEvaluator, THbCustomDBGridEhCaseDecoratorEvaluator)
public:
    THbDBGridEhCaseDecoratorExpressionDataSetEvaluator();
    ~THbDBGridEhCaseDecoratorExpressionDataSetEvaluator() override;

    const QString& Expression() const { return FExpression; }
    void SetExpression(const QString& value);
    void GetValue(Variant& value) override;
    void Unprepare() override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    void Prepare(TDataSet* dataSet);
    void ReleaseEvaluator();
    TObject* SourceObject() const;

    QString FExpression;
    IPtr<IADStanExpressionEvaluator> FEvaluator;
    bool FEvaluatorInvalid = false;
    IPtr<THbObserverNotifierImplementor> FObserverListenerIntf;
};

// Unit start and end: the memory-table features and both expression classes
// in their class lists.
void RegisterHbEhLibADTypes();
void UnregisterHbEhLibAD();
