#pragma once
// Evaluators over the current row of a data set. Every data set, memory
// tables and SQL queries included, is read through THbADDataSetExpression:
// it reads the data set's current row at each evaluation, so an evaluator
// needs no positioning and stays valid until the source sends
// "DataSourceUnprepare" (link to the source as an observer to hear it).

#include "framework/data/HbADDataSetParser.h"

// A new THbADDataSetExpression over dataSet.
void PrepareADExpressionDataSource(TDataSet* dataSet, IPtr<IADStanExpressionDataSource>& dataSource);
// Prepares expression (value expression, no fixed column name) over the data set.
void PrepareADEvaluator(TDataSet* dataSet, const QString& expression, TADExpressionOptions options,
                        IPtr<IADStanExpressionEvaluator>& evaluator);
// Prepares when evaluator is nil; otherwise keeps it (it already reads the
// current row). Callers keep their evaluator and call this before each use.
void PrepareADEvaluator(IPtr<IADStanExpressionEvaluator>& evaluator, TDataSet* dataSet, const QString& expression,
                        TADExpressionOptions options);
