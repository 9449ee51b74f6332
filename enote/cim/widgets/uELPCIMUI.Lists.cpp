#include "enote/cim/widgets/uELPCIMUI.Lists.h"

#include "framework/ui/grid/DBGridEh.h"

#include <QChildEvent>
#include <QEvent>

namespace {

void WatchEditors(TDBGridEh* AGrid, QObject* AFilter)
{
    AGrid->viewport()->installEventFilter(AFilter);
}

bool EditorAdded(QObject* AWatched, QEvent* AEvent, TDBGridEh* AGrid, QWidget*& AEditor)
{
    if (AWatched != AGrid->viewport() || AEvent->type() != QEvent::ChildPolished)
        return false;
    AEditor = qobject_cast<QWidget*>(static_cast<QChildEvent*>(AEvent)->child());
    return AEditor != nullptr;
}

} // namespace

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
    AddColumn("clmnAttachmentsNameForeign", QStringLiteral("Nazwa dokumentu - j. obcy"), QStringLiteral("NameForeign"))
        ->Width = 180;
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
