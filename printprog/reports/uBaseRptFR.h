#pragma once
// What the report module shows the report engine of a document's data: one
// report data set per data set of the document's container, addressed by
// templates by the data set's name in the container.

#include "platform/report/ReportEngine.h"

#include <functional>

// Replaces a macro name in a text by the macro's current value.
using TQDMacroEvaluator = std::function<QString(const QString& text)>;

// A report data set over a container data set (not owned). Texts of the
// current row pass through the macro evaluator when one is given, so a field
// holding "%DATE_SYS%" reaches the template as the macro's value.
class TQDfrxDBDataSet : public TfrxDBDataset {
public:
    TQDfrxDBDataSet(TDataSet* dataSet, const QString& name, TQDMacroEvaluator macros = nullptr);
    Variant GetValue(const QString& fieldName) override;
    TQDMacroEvaluator FMacros;
};
