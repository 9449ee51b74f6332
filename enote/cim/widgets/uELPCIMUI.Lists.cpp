/*
 * Three grid forms of the note's footer, each extending a shared base form with foreign-language
 * columns. They have one mechanism in common: the constructor filters the events of the grid's
 * viewport, eventFilter recognises a cell editor as it appears there, and EditorShown hands it to
 * GridItemEditPrepare with the current column and the names of the foreign fields. Without
 * FKeyboard no editor is prepared. The destructors take the filter off again. The statements form
 * also attaches its rows and shows the foreign content filled in.
 */
#include "enote/cim/widgets/uELPCIMUI.Lists.h"

#include "enote/editor/widgets/uELPUI.BoundForm.h"
#include "framework/ui/grid/DBGridEh.h"
#include "platform/db/ObjectDataSet.h"

#include <QChildEvent>
#include <QEvent>

namespace {

// Cell editors are children of the viewport, not of the grid, so a filter on the grid itself would
// miss them.
void WatchEditors(TDBGridEh* AGrid, QObject* AFilter)
{
    AGrid->viewport()->installEventFilter(AFilter);
}

// Waits for ChildPolished because at ChildAdded the child may not be fully constructed and might
// not yet be recognised as a widget. The type test also makes the cast to QChildEvent valid. A
// child that is not a widget leaves AEditor null and gives false.
bool EditorAdded(QObject* AWatched, QEvent* AEvent, TDBGridEh* AGrid, QWidget*& AEditor)
{
    if (AWatched != AGrid->viewport() || AEvent->type() != QEvent::ChildPolished)
        return false;
    AEditor = qobject_cast<QWidget*>(static_cast<QChildEvent*>(AEvent)->child());
    return AEditor != nullptr;
}

} // namespace

// ================================================================ statements

TfELPForeignStatements::TfELPForeignStatements(QWidget* AParent)
    : TfELPStatementsGridForm("fELPForeignStatements", QStringLiteral("7. Oświadczenia nadawcy"), AParent)
{
    TColumnEh* content = AddColumn("clmnContentForeign", QStringLiteral("Treść - język obcy"),
                                   QStringLiteral("StatementContentForeign"));
    content->Width = 260;
    AddDetailsColumn("clmnDataForeign", QStringLiteral("Dane - język obcy"), QStringLiteral("DataForeign"))->Width = 200;
    TColumnEh* symbol = AddDetailsColumn("clmnSymbol", QString(), QStringLiteral("Symbol"));
    symbol->Visible = false;
    WatchEditors(FGrid, this);
    WatchEditors(FDetailsGrid, this);
}

// Attaching an empty set of operations replaces the one made from FViewModel while that is still
// held; it is released only after this body.
TfELPForeignStatements::~TfELPForeignStatements()
{
    FGrid->viewport()->removeEventFilter(this);
    FDetailsGrid->viewport()->removeEventFilter(this);
    AttachStatements(TELPStatementsOps());
}

HRESULT TfELPForeignStatements::QueryInterface(const TGUID& iid, void** obj)
{
    return ELPWidgetAnswerFor<IHbMVVMView<IELPCIMStatementsEditVM>, IDataView, ITableForm, IParentMenuSupport,
                              IInitScaleSkip>(this, iid, obj);
}

void TfELPForeignStatements::SetViewModel(const IPtr<IELPCIMStatementsEditVM>& AValue)
{
    // The same view-model again changes nothing, so the rows are not attached a second time.
    if (FViewModel.get() == AValue.get())
        return;
    FViewModel = AValue;
    AttachStatements(ELPStatementsOps(FViewModel));
    // the foreign content, too, is shown filled in and edited as stored
    if (TField* content = FDataSet ? FDataSet->FindField(QStringLiteral("StatementContentForeign")) : nullptr)
        content->OnGetText = [](TField* ASender, QString& AText, bool ADisplay) {
            // The row is found through the sender, so the lambda captures nothing and does not
            // depend on this form's lifetime. When the text is wanted for editing, s stays null
            // and the field's own text is used.
            auto* rows = dynamic_cast<TObjectDataSet*>(ASender->DataSet());
            auto* s = ADisplay && rows ? dynamic_cast<TELPStatementForeign*>(rows->ActiveObject()) : nullptr;
            AText = s ? s->StatementContentForeignDisplayText() : ASender->DefaultText(ADisplay);
        };
}

// Gives an empty string when the row has no statement or one without foreign content, as the cast
// then yields null.
QString TfELPForeignStatements::ContentForeignText(int ARow) const
{
    auto* statement = dynamic_cast<TELPStatementForeign*>(RowStatement(ARow));
    return statement ? statement->StatementContentForeignDisplayText() : QString();
}

// One list serves both grids, since the column is taken from the grid that opened the editor.
void TfELPForeignStatements::EditorShown(TDBGridEh* AGrid, QWidget* AEditor)
{
    if (FKeyboard && AGrid)
        GridItemEditPrepare(FEditContextMenuRefresh, AGrid->SelectedColumn(), AEditor,
                            {QStringLiteral("StatementContentForeign"), QStringLiteral("DataForeign")}, FKeyboard);
}

// The viewports differ, so at most one grid matches. The event is not consumed here: the base
// filter still sees it and decides the result.
bool TfELPForeignStatements::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    QWidget* editor = nullptr;
    for (TDBGridEh* grid : {FGrid, FDetailsGrid})
        if (EditorAdded(AWatched, AEvent, grid, editor))
            EditorShown(grid, editor);
    return TfELPStatementsGridForm::eventFilter(AWatched, AEvent);
}

// ================================================================ not binding the carrier

TfELPForeignStatementsNotAplicable::TfELPForeignStatementsNotAplicable(QWidget* AParent)
    : TfELPCountryStatementsNotAplicable(AParent)
{
    setObjectName(QStringLiteral("fELPForeignStatementsNotAplicable"));
    AddColumn("clmnStatementContentForeign", QStringLiteral("Treść - język obcy"), QStringLiteral("StatementContentForeign"))
        ->Width = 300;
    WatchEditors(FGrid, this);
}

TfELPForeignStatementsNotAplicable::~TfELPForeignStatementsNotAplicable() { FGrid->viewport()->removeEventFilter(this); }

void TfELPForeignStatementsNotAplicable::EditorShown(QWidget* AEditor)
{
    if (FKeyboard)
        GridItemEditPrepare(FEditContextMenuRefresh, FGrid->SelectedColumn(), AEditor,
                            {QStringLiteral("StatementContentForeign")}, FKeyboard);
}

bool TfELPForeignStatementsNotAplicable::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    QWidget* editor = nullptr;
    if (EditorAdded(AWatched, AEvent, FGrid, editor))
        EditorShown(editor);
    return TfELPCountryStatementsNotAplicable::eventFilter(AWatched, AEvent);
}

TfELPForeignAttachments::TfELPForeignAttachments(QWidget* AParent) : TfELPCountryAttachments(AParent)
{
    setObjectName(QStringLiteral("fELPForeignAttachments"));
    // The base constructor must already have made clmnAttachmentsName. If the new column lands at
    // 3 and the Polish name is at 0, the call below is Move(3, 1).
    TColumnEh* foreign =
        AddColumn("clmnAttachmentsNameForeign", QStringLiteral("Nazwa dokumentu - j. obcy"), QStringLiteral("NameForeign"));
    foreign->Width = 180;
    // beside the Polish name
    FGrid->Columns().Move(foreign->Index(), ColumnByName(QStringLiteral("clmnAttachmentsName"))->Index() + 1);
    WatchEditors(FGrid, this);
}

TfELPForeignAttachments::~TfELPForeignAttachments() { FGrid->viewport()->removeEventFilter(this); }

void TfELPForeignAttachments::EditorShown(QWidget* AEditor)
{
    if (FKeyboard)
        GridItemEditPrepare(FEditContextMenuRefresh, FGrid->SelectedColumn(), AEditor, {QStringLiteral("NameForeign")},
                            FKeyboard);
}

bool TfELPForeignAttachments::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    QWidget* editor = nullptr;
    if (EditorAdded(AWatched, AEvent, FGrid, editor))
        EditorShown(editor);
    return TfELPCountryAttachments::eventFilter(AWatched, AEvent);
}
