/*
 * Builds expression evaluators over a data set: a source wraps the data set, the parser prepares
 * the expression against that source, and the caller gets the evaluator through a reference
 * parameter.
 */
#include "framework/data/HbADUtils.h"

void PrepareADExpressionDataSource(TDataSet* dataSet, IPtr<IADStanExpressionDataSource>& dataSource)
{
    dataSource = IPtr<IADStanExpressionDataSource>(new THbADDataSetExpression(dataSet));
}

void PrepareADEvaluator(TDataSet* dataSet, const QString& expression, TADExpressionOptions options,
                        IPtr<IADStanExpressionEvaluator>& evaluator)
{
    IPtr<IADStanExpressionParser> parser = CreateExpressionParser();
    IPtr<IADStanExpressionDataSource> source;
    PrepareADExpressionDataSource(dataSet, source);
    evaluator = parser->Prepare(source, expression, options, {poDefaultExpr}, QString());
}

void PrepareADEvaluator(IPtr<IADStanExpressionEvaluator>& evaluator, TDataSet* dataSet, const QString& expression,
                        TADExpressionOptions options)
{
    // An evaluator already present is kept even if expression or options differ; reset it first to
    // prepare again.
    if (!evaluator)
        PrepareADEvaluator(dataSet, expression, options, evaluator);
}
