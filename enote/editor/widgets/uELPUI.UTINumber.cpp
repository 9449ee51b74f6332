/*
 * Checks, upper-cases, colours and formats a unit number, both while it is typed and where the
 * grid draws it. The column call installs a cell hook and a delegate round the one already set;
 * that delegate prepares the editor for the current record's kind when it is made and again when
 * it is loaded. Preparing puts a validator with the kind's mask and length on the line edit and
 * repaints its text at each change. The kind reaches the repaint through a dynamic property of the
 * editor, so the signal is connected just once for each editor.
 */
#include "enote/editor/widgets/uELPUI.UTINumber.h"
#include "framework/ui/HbForwardingDelegate.h"
#include "framework/HbStrUtils.h"
#include "framework/ui/HbDbGridEhDecorators.h"
#include "framework/ui/grid/DBGridEh.h"
#include "platform/db/DB.h"
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QStyledItemDelegate>

QString ELPUTINumberShown(const QString& ANumber)
{
    return FormatText(ANumber, SELPUTINumberPattern);
}

// ---------------------------------------------------------------- validator

TELPUTINumberValidator::TELPUTINumberValidator(const QString& AMask, int AMaxLength, QObject* AParent)
    : QValidator(AParent), FMask(AMask), FMaxLength(AMaxLength)
{
}

QValidator::State TELPUTINumberValidator::validate(QString& AInput, int& APos) const
{
    const QString upper = AInput.toUpper();
    if (upper.size() == AInput.size())  // a letter whose upper case is longer stays as typed
        AInput = upper;
    APos = std::min<int>(APos, int(AInput.size()));
    // The length is tested before the mask, so a text that is too long is refused even where the
    // mask would match it. A limit of 0 or less switches this test off.
    if (FMaxLength > 0 && AInput.size() > FMaxLength)
        return Invalid;
    if (FMask.isEmpty())
        return Acceptable;
    // With a mask set, an empty text counts as unfinished even if the mask itself would match it,
    // so the user can still clear the editor and start again.
    if (AInput.isEmpty())
        return Intermediate;
    // The group keeps a mask with alternatives whole: for A|B without it, the start anchor would
    // bind to A alone and the end anchor to B alone.
    const QRegularExpression whole(QStringLiteral("\\A(?:%1)\\z").arg(FMask));
    // This match type reports a partial match where no complete one is found. With the mask
    // [A-Z]{4}[0-9]{7} the text ABCU12 is partial, hence intermediate, while AB1 cannot grow into
    // a match and is refused.
    const QRegularExpressionMatch m = whole.match(AInput, 0, QRegularExpression::PartialPreferCompleteMatch);
    if (m.hasMatch())
        return Acceptable;
    return m.hasPartialMatch() ? Intermediate : Invalid;
}

void TELPUTINumberValidator::fixup(QString& AInput) const
{
    const QString upper = AInput.toUpper();
    if (upper.size() == AInput.size())
        AInput = upper;
}

// ---------------------------------------------------------------- editor

namespace {

const char* const KindProperty = "elpUTINumberKind";

// TColor keeps blue in the high byte and red in the low one: red D0, green 10, blue 20 gives
// 0x2010D0.
TColor ToTColor(const QColor& c)
{
    return TColor((c.blue() << 16) | (c.green() << 8) | c.red());
}

// The wrapped column delegate: every editor it makes gets the current
// row's kind; painting and committing stay the wrapped one's.
class TUTINumberDelegate : public THbForwardingDelegate {
public:
    TUTINumberDelegate(QAbstractItemDelegate* AInner, TDBGridEh* AGrid, IPtr<IELPWagonUTIEditVM> AVM, QColor AError,
                       QString AKindField)
        : THbForwardingDelegate(AInner, AGrid), FGrid(AGrid), FVM(std::move(AVM)), FError(std::move(AError)),
          FKindField(std::move(AKindField))
    {
    }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        return Inner()->editorEvent(event, model, option, index);
    }
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        return Inner()->helpEvent(event, view, option, index);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* e = THbForwardingDelegate::createEditor(parent, option, index);
        Prepare(e);
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // the row may have changed its kind since the editor was made
        Prepare(editor);
        THbForwardingDelegate::setEditorData(editor, index);
    }

private:
    // The kind comes from the data set's current record, not from the model index, which fits
    // because the editor opens on the focused row. A missing or null kind counts as 0; an editor
    // that is not a line edit is left as it was.
    void Prepare(QWidget* AEditor) const
    {
        auto* line = qobject_cast<QLineEdit*>(AEditor);
        if (!line || !FGrid || !FVM)
            return;
        TDataSource* s = FGrid->DataSource();
        TDataSet* d = s ? s->DataSet() : nullptr;
        TField* k = d ? d->FindField(FKindField) : nullptr;
        ELPUTINumberEditorPrepare(line, FVM, k && !k->IsNull() ? k->AsInteger() : 0, FError);
    }

    QPointer<TDBGridEh> FGrid;
    IPtr<IELPWagonUTIEditVM> FVM;
    QColor FError;
    QString FKindField;
};

} // namespace

void ELPUTINumberEditorPrepare(QLineEdit* AEditor, const IPtr<IELPWagonUTIEditVM>& AVM, int AKind,
                               const QColor& AErrorColor)
{
    if (!AEditor || !AVM)
        return;
    const int limit = AVM->UTINumberMaxLength(AKind);
    const QString mask = AVM->UTINumberMask(AKind);
    auto* old = dynamic_cast<const TELPUTINumberValidator*>(AEditor->validator());
    // The validator is replaced just when the mask or the limit differs, since this runs both at
    // making and at loading an editor. The old one is deleted later, and only if this editor owns
    // it.
    if (!old || old->Mask() != mask || old->MaxLength() != limit) {
        AEditor->setValidator(new TELPUTINumberValidator(mask, limit, AEditor));
        if (old && old->parent() == AEditor)
            const_cast<TELPUTINumberValidator*>(old)->deleteLater();
    }
    AEditor->setMaxLength(limit > 0 ? limit : 32767);
    // Must be read before the property is written below: its presence is the sign that textChanged
    // is already connected.
    const bool connected = AEditor->property(KindProperty).isValid();
    AEditor->setProperty(KindProperty, AKind);
    auto paint = [AEditor, vm = AVM, error = AErrorColor] {
        const int kind = AEditor->property(KindProperty).toInt();
        QPalette p = AEditor->palette();
        p.setColor(QPalette::Text, vm->NumberCorrect(kind, AEditor->text())
                                       ? QApplication::palette().color(QPalette::Text)
                                       : (error.isValid() ? error : QColor(Qt::red)));
        AEditor->setPalette(p);
    };
    if (!connected)
        QObject::connect(AEditor, &QLineEdit::textChanged, AEditor, paint);
    // A change of kind alone does not alter the text, so no signal would come; the colour is
    // therefore set here directly as well.
    paint();
}

QColor ELPUTINumberErrorColor(const IPtr<IDocumentsViewSettings>& AStyles)
{
    TDocumentCellStyle style;
    if (AStyles)
        AStyles->PrepareStyle(style, dkUTINumberError);
    return style.TextColor.isValid() ? style.TextColor : QColor(Qt::red);
}

void ELPUTINumberCellParams(TColCellParamsEh& AParams, const IPtr<IELPWagonUTIEditVM>& AVM, int AKind,
                            const IPtr<IDocumentsViewSettings>& AStyles)
{
    // The check needs the stored number, so it comes before the next line puts the pattern's
    // separator into the text.
    const bool ok = !AVM || AVM->NumberCorrect(AKind, AParams.Text);
    AParams.Text = ELPUTINumberShown(AParams.Text);
    if (!AStyles)
        return;
    TDocumentCellStyle style;
    style.Font = AParams.Font.Font;
    AStyles->PrepareStyle(style, ok ? dkUTINumber : dkUTINumberError);
    AParams.Font.Font = style.Font;
    if (style.TextColor.isValid())
        AParams.Font.Color = ToTColor(style.TextColor);
    if (style.Color.isValid())
        AParams.Background = ToTColor(style.Color);
}

void ELPUTINumberColumnPrepare(TDBGridEh* AGrid, TColumnEh* ANumber, const IPtr<IELPWagonUTIEditVM>& AVM,
                               const IPtr<IDocumentsViewSettings>& AStyles, const QString& AKindField)
{
    if (!AGrid || !ANumber || !AVM)
        return;
    ANumber->OnGetCellParams = [AVM, AStyles, AKindField](TColumnEh* AColumn, bool, TColCellParamsEh& AParams) {
        // the field reads the row being drawn
        TField* k = AColumn->Field ? AColumn->Field->DataSet()->FindField(AKindField) : nullptr;
        ELPUTINumberCellParams(AParams, AVM, k && !k->IsNull() ? k->AsInteger() : 0, AStyles);
    };
    const int col = ANumber->Index();
    // The delegate found now is the one that gets wrapped. One set for this column later would
    // replace the wrapper and with it the mask and the colouring.
    QAbstractItemDelegate* inner = AGrid->itemDelegateForColumn(col);
    if (!inner)
        inner = AGrid->itemDelegate();
    AGrid->setItemDelegateForColumn(
        col, new TUTINumberDelegate(inner, AGrid, AVM, ELPUTINumberErrorColor(AStyles), AKindField));
}
