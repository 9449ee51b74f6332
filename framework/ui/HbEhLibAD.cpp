/*
 * Filters and sorts memory tables as the grid asks, and evaluates text expressions over a data
 * set's current row to decorate cells. The condition and the case evaluator share one pattern: the
 * expression is compiled on first use, a listener is attached to its data source, and the compiled
 * evaluator is kept for later cells. When the source announces HB_DATA_SOURCE_UNPREPARE the
 * evaluator is only marked invalid, and the next use replaces it. Changing the expression or
 * calling Unprepare drops it at once.
 */
#include "framework/ui/HbEhLibAD.h"
#include "framework/HbClassLists.h"
#include "framework/HbObserver.h"
#include "framework/data/HbADUtils.h"
#include "platform/db/MemTable.h"

// ---------------------------------------------------------------- features

void ApplyGridLocalFilter(TCustomDBGridEh* grid, TDataSet* dataSet)
{
    if (!grid || !grid->STFilterLocal)
        return;
    // The grid's own data set wins; the one passed in serves only a grid that has none.
    TDataSet* target = grid->DataSet ? grid->DataSet : dataSet;
    if (!target)
        return;
    // The text is set before filtering is switched on, so that switching on does not apply the
    // previous text first.
    target->SetFilter(grid->LocalFilterText);
    target->SetFiltered(true);
}

void TADDatasetFeaturesEh::ApplyFilter(TCustomDBGridEh* sender, TDataSet* dataSet, bool)
{
    ApplyGridLocalFilter(sender, dataSet);
}

// Columns A ascending and B marked smUpEh give "A;B:D". With a current index "K1;K2;X", two master
// fields and cached details the result is "K1;K2;A;B:D", so the rows stay grouped by the master
// link. With no marked columns the result is empty, whatever the master fields.
QString TADDatasetFeaturesEh::SortIndexFieldNames(const QList<TColumnEh*>& columns,
                                                  const QString& currentIndexFieldNames, int masterFieldCount,
                                                  bool detailsCached)
{
    QString s;
    for (const TColumnEh* c : columns) {
        s += ColumnSortExpression(c);
        if (c->SortMarker == smUpEh)
            s += QStringLiteral(":D");
        s += QLatin1Char(';');
    }
    s.chop(1);
    if (!s.isEmpty() && masterFieldCount > 0 && detailsCached) {
        const QStringList current = currentIndexFieldNames.split(QLatin1Char(';'));
        QString front;
        // The second bound covers a current index with fewer names than there are master fields.
        for (int i = 0; i < masterFieldCount && i < current.size(); ++i)
            front += current[i] + QLatin1Char(';');
        s.prepend(front);
    }
    return s;
}

void TADDatasetFeaturesEh::ApplySorting(TCustomDBGridEh* sender, TDataSet* dataSet, bool)
{
    if (!sender || !sender->SortLocal || !dataSet)
        return;
    // Tables and queries sort their rows locally; no master link here: no master fields to keep.
    dataSet->SetIndexFieldNames(SortIndexFieldNames(sender->SortMarkedColumns, dataSet->IndexFieldNames(), 0, false));
}

// ---------------------------------------------------------------- common to both expression classes

namespace {
// Compiles the expression and leaves the listener attached to the new source. The listener goes on
// before parsing; if parsing throws, it is taken off again here, because without an evaluator the
// caller could not find the source to detach from.
IPtr<IADStanExpressionEvaluator> PrepareOver(TDataSet* dataSet, const QString& expression,
                                             IPtr<THbObserverNotifierImplementor>& listener)
{
    IPtr<IADStanExpressionDataSource> source;
    PrepareADExpressionDataSource(dataSet, source);
    auto* sourceObject = dynamic_cast<TObject*>(source.get());
    ObserverListenerAdd(sourceObject, static_cast<IHbObserverListener*>(listener.get()));
    try {
        return CreateExpressionParser()->Prepare(source, expression, {ekNoCase}, {poDefaultExpr}, QString());
    } catch (...) {
        ObserverListenerRemove(sourceObject, static_cast<IHbObserverListener*>(listener.get()));
        throw;
    }
}

void Unlink(TObject* source, IPtr<THbObserverNotifierImplementor>& listener)
{
    if (!source)
        return;
    ObserverListenerRemove(source, static_cast<IHbObserverListener*>(listener.get()));
    FreeNotifyListenerRemove(source);
}

// The source is reached through the evaluator itself, so no separate pointer to it has to be kept
// in step. Null when there is no evaluator or its source is not a TObject.
TObject* SourceOf(const IPtr<IADStanExpressionEvaluator>& e)
{
    if (!e)
        return nullptr;
    IPtr<IADStanExpressionDataSource> s = e->DataSource();
    return dynamic_cast<TObject*>(s.get());
}
} // namespace

// ---------------------------------------------------------------- condition

THbDBGridEhDecoratorExpressionDataSet::THbDBGridEhDecoratorExpressionDataSet()
    : FObserverListenerIntf(new THbObserverNotifierImplementor(
          [this](TObject*, TObject* notifier, const QString& message, IInterface*) { Notification(notifier, message); }))
{
}

THbDBGridEhDecoratorExpressionDataSet::~THbDBGridEhDecoratorExpressionDataSet()
{
    ReleaseEvaluator();
    // The callback captures this object, so it is cleared in case the listener is still held
    // elsewhere.
    FObserverListenerIntf->SetOnNotify(nullptr);
}

TObject* THbDBGridEhDecoratorExpressionDataSet::SourceObject() const { return SourceOf(FEvaluator); }

void THbDBGridEhDecoratorExpressionDataSet::SetExpression(const QString& value)
{
    if (value == FExpression)
        return;
    FExpression = value;
    Unprepare();
    // Lets the new expression raise its own first error.
    FExpressionError = false;
}

void THbDBGridEhDecoratorExpressionDataSet::Unprepare()
{
    THbCustomDBGridEhDecoratorCondition::Unprepare();
    ReleaseEvaluator();
}

void THbDBGridEhDecoratorExpressionDataSet::ReleaseEvaluator()
{
    // An invalid evaluator is dropped without touching its source, which has announced its end;
    // Notification has already taken the listener off.
    if (FEvaluator && !FEvaluatorInvalid)
        Unlink(SourceObject(), FObserverListenerIntf);
    FEvaluator = nullptr;
    FEvaluatorInvalid = false;
}

// The old evaluator is released on both paths, so the listener is attached to at most one source.
// An inactive data set leaves no evaluator, and ValidCondition then answers false.
void THbDBGridEhDecoratorExpressionDataSet::Prepare(TDataSet* dataSet)
{
    if (!dataSet || !dataSet->Active()) {
        ReleaseEvaluator();
        return;
    }
    ReleaseEvaluator();
    FEvaluator = PrepareOver(dataSet, FExpression, FObserverListenerIntf);
    FEvaluatorInvalid = false;
}

void THbDBGridEhDecoratorExpressionDataSet::Notification(TObject* notifier, const QString& message)
{
    if (message != HB_DATA_SOURCE_UNPREPARE)
        return;
    // Runs inside the source's own notification, so the evaluator is marked and not released here.
    // Prepared() turns false, and the next ValidCondition compiles again.
    FEvaluatorInvalid = true;
    FExpressionError = false;
    if (notifier)
        ObserverListenerRemove(notifier, static_cast<IHbObserverListener*>(FObserverListenerIntf.get()));
}

// Compiles on demand, then evaluates over the current row of the field's data set. No field, no
// evaluator or an empty data set means false.
bool THbDBGridEhDecoratorExpressionDataSet::ValidCondition(TColumnEh* column, TGridDrawState)
{
    if (!column || !column->Field)
        return false;
    TDataSet* dataSet = column->Field->DataSet();
    try {
        if (!Prepared()) {
            if (FEvaluatorInvalid) {
                FEvaluator = nullptr; // its source is gone: nothing to unlink
                FEvaluatorInvalid = false;
            }
            Prepare(dataSet);
        }
        bool result = false;
        if (FEvaluator && dataSet && !dataSet->IsEmpty())
            result = FEvaluator->Evaluate().ToBool();
        FExpressionError = false;
        return result;
    } catch (const EADExpressionError&) {
        // With an expression that cannot be parsed, the first cell raises and sets the flag; the
        // following cells try again, fail and return false quietly. A successful evaluation, a new
        // expression or the source's notification clears the flag. Exceptions of other types pass
        // through each time.
        if (FExpressionError)
            return false;
        FExpressionError = true;
        throw;
    }
}

void THbDBGridEhDecoratorExpressionDataSet::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDBGridEhDecoratorExpressionDataSet*>(dest)) {
        // Only the text is copied. The setter makes the target drop an evaluator compiled from a
        // different text, and the target compiles its own when next used.
        d->SetExpression(FExpression);
        return;
    }
    THbCustomDBGridEhDecoratorCondition::AssignTo(dest);
}

// ---------------------------------------------------------------- case evaluator

THbDBGridEhCaseDecoratorExpressionDataSetEvaluator::THbDBGridEhCaseDecoratorExpressionDataSetEvaluator()
    : FObserverListenerIntf(
          new THbObserverNotifierImplementor([this](TObject*, TObject* notifier, const QString& message, IInterface*) {
              // The evaluator is dropped at its next use, not inside the
              // source's own notification.
              if (message != HB_DATA_SOURCE_UNPREPARE)
                  return;
              FEvaluatorInvalid = true;
              if (notifier)
                  ObserverListenerRemove(notifier, static_cast<IHbObserverListener*>(FObserverListenerIntf.get()));
          }))
{
}

THbDBGridEhCaseDecoratorExpressionDataSetEvaluator::~THbDBGridEhCaseDecoratorExpressionDataSetEvaluator()
{
    ReleaseEvaluator();
    FObserverListenerIntf->SetOnNotify(nullptr);
}

TObject* THbDBGridEhCaseDecoratorExpressionDataSetEvaluator::SourceObject() const { return SourceOf(FEvaluator); }

void THbDBGridEhCaseDecoratorExpressionDataSetEvaluator::SetExpression(const QString& value)
{
    if (value == FExpression)
        return;
    FExpression = value;
    Unprepare();
}

void THbDBGridEhCaseDecoratorExpressionDataSetEvaluator::Unprepare()
{
    THbCustomDBGridEhCaseDecoratorEvaluator::Unprepare();
    ReleaseEvaluator();
}

void THbDBGridEhCaseDecoratorExpressionDataSetEvaluator::ReleaseEvaluator()
{
    // As in the condition: only a source that is still valid is unlinked, then both fields are
    // reset for the next Prepare.
    if (FEvaluator && !FEvaluatorInvalid)
        Unlink(SourceObject(), FObserverListenerIntf);
    FEvaluator = nullptr;
    FEvaluatorInvalid = false;
}

void THbDBGridEhCaseDecoratorExpressionDataSetEvaluator::Prepare(TDataSet* dataSet)
{
    // Also clears the invalid mark, so GetValue can use the evaluator made below.
    ReleaseEvaluator();
    if (!dataSet || !dataSet->Active())
        return;
    FEvaluator = PrepareOver(dataSet, FExpression, FObserverListenerIntf);
}

// The value starts as Null and stays so without a grid, data set or evaluator, or with no rows.
// Unlike ValidCondition, nothing is caught here: an expression error reaches the caller at each
// call.
void THbDBGridEhCaseDecoratorExpressionDataSetEvaluator::GetValue(Variant& value)
{
    value = Variant::Null();
    TDataSet* dataSet = FGrid ? FGrid->DataSet : nullptr;
    if (!dataSet)
        return;
    if (!FEvaluator || FEvaluatorInvalid)
        Prepare(dataSet);
    if (FEvaluator && !dataSet->IsEmpty())
        value = FEvaluator->Evaluate();
}

void THbDBGridEhCaseDecoratorExpressionDataSetEvaluator::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDBGridEhCaseDecoratorExpressionDataSetEvaluator*>(dest)) {
        d->SetExpression(FExpression);
        return;
    }
    THbCustomDBGridEhCaseDecoratorEvaluator::AssignTo(dest);
}

// ---------------------------------------------------------------- unit start and end

void RegisterHbEhLibADTypes()
{
    RegisterDatasetFeaturesEh(TMemTable::StaticClass(), std::make_shared<TADDatasetFeaturesEh>());
    ClassRegistrar<THbDBGridEhDecoratorExpressionDataSet>();
    ClassRegistrar<THbDBGridEhCaseDecoratorExpressionDataSetEvaluator>();
    // The class lists take the class together with the text shown here, under separate list ids
    // for conditions and case evaluators; UnregisterHbEhLibAD must name the same pairs.
    RegisterSelectedClass(HbDbGridEhDecoratorConditionClassListId, THbDBGridEhDecoratorExpressionDataSet::StaticClass(),
                          QStringLiteral("Uproszczony parser wyrażeń (DataSet)"));
    RegisterSelectedClass(HbDbGridEhCaseDecoratorEvaluatorClassListId,
                          THbDBGridEhCaseDecoratorExpressionDataSetEvaluator::StaticClass(),
                          QStringLiteral("Parser wyrażeń DataSet"));
}

void UnregisterHbEhLibAD()
{
    UnregisterDatasetFeaturesEh(TMemTable::StaticClass());
    UnRegisterSelectedClass(HbDbGridEhCaseDecoratorEvaluatorClassListId,
                            THbDBGridEhCaseDecoratorExpressionDataSetEvaluator::StaticClass());
    UnRegisterSelectedClass(HbDbGridEhDecoratorConditionClassListId, THbDBGridEhDecoratorExpressionDataSet::StaticClass());
}
