#pragma once
// The UTI number ("Numer" of a unit) as both wagons grids edit and show it:
// upper case, the regular-expression mask and the maximum length of the
// unit's kind (the UTI view-model's UTINumberMask and UTINumberMaxLength),
// the text in the error colour while NumberCorrect fails, shown in the cell
// through the pattern "##########-#" in the UTI number style (the error one
// for a wrong number).
//
// Use: after the grid's own delegates are set, one call per UTI grid:
//   ELPUTINumberColumnPrepare(grid, grid->Column(...Number...), utiVM, styles);
// It sets the column's cell parameters and wraps the column's delegate (or
// the grid's) so that every in-place editor of the column gets the focused
// row's kind. A form with its own editor calls ELPUTINumberEditorPrepare.
//
// Ownership: the validator and the editor's helpers are children of the
// editor; the delegate is a child of the grid and keeps the delegate it
// wraps by pointer (that one must live as long as the grid, as a grid's
// delegates do). The view-model is held counted by the lambdas.

#include "documents/edit/widgets/uDocumentUI.Intf.h"
#include "enote/model/uELPCommonVM.Intf.h"
#include <QColor>
#include <QString>
#include <QValidator>

class QLineEdit;
class TDBGridEh;
class TColumnEh;
struct TColCellParamsEh;

// The pattern a UTI number is shown through in the grids.
inline const QString SELPUTINumberPattern = QStringLiteral("##########-#");

// ANumber as the grids show it (FormatText with the pattern).
QString ELPUTINumberShown(const QString& ANumber);

// Typed letters become upper case; a text longer than AMaxLength (when
// above 0) is refused; with a mask the whole text must match it, a text on
// its way to a match is intermediate, anything else is refused. An empty
// mask takes any text.
class TELPUTINumberValidator : public QValidator {
public:
    TELPUTINumberValidator(const QString& AMask, int AMaxLength, QObject* AParent = nullptr);
    State validate(QString& AInput, int& APos) const override;
    void fixup(QString& AInput) const override;
    const QString& Mask() const { return FMask; }
    int MaxLength() const { return FMaxLength; }

private:
    QString FMask;
    int FMaxLength;
};

// Gives AEditor the mask and maximum length of AKind (replacing earlier
// ones: a move to a row of another kind calls it again) and paints its text
// in AErrorColor while AVM's NumberCorrect(AKind, text) is false.
void ELPUTINumberEditorPrepare(QLineEdit* AEditor, const IPtr<IELPWagonUTIEditVM>& AVM, int AKind,
                               const QColor& AErrorColor);

// The number cell's text through the pattern and its style: dkUTINumber,
// or dkUTINumberError while NumberCorrect(AKind, number) is false.
void ELPUTINumberCellParams(TColCellParamsEh& AParams, const IPtr<IELPWagonUTIEditVM>& AVM, int AKind,
                            const IPtr<IDocumentsViewSettings>& AStyles);

// The text colour of dkUTINumberError (red where the styles give none).
QColor ELPUTINumberErrorColor(const IPtr<IDocumentsViewSettings>& AStyles);

// The whole column: cell parameters as above and its in-place editor
// prepared for the kind (field AKindField of the grid's current record) on
// every show. Call it after the grid's other delegates are set.
void ELPUTINumberColumnPrepare(TDBGridEh* AGrid, TColumnEh* ANumber, const IPtr<IELPWagonUTIEditVM>& AVM,
                               const IPtr<IDocumentsViewSettings>& AStyles,
                               const QString& AKindField = QStringLiteral("Kind"));
