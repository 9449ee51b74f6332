/*
 * Shows a document's wagons in a grid whose rows open into further grids of details. The
 * constructor builds the grid, navigator, columns, actions and detail levels; AttachViewModel then
 * swaps the data, closing details and clearing sums before it connects a new source. FRules holds
 * which rows are open: a user's toggle goes to it first, and SyncDetails copies its answer to the
 * screen while FSyncing keeps the row hooks quiet. An opened row gets its own data set, filtered
 * by the master object's id, and nested lists are built by the same method. Delegates wrap those
 * installed earlier, so the order of installation counts.
 */
#include "enote/editor/widgets/uELPWagonsGrid.Form.h"
#include "documents/edit/widgets/uDocumentUI.GridDetails.h"
#include "documents/edit/widgets/uDocumentUI.GridFooter.h"
#include "documents/edit/widgets/uDocumentUI.GridUtils.h"
#include "documents/edit/widgets/uDocumentUI.Utils.h"
#include "enote/editor/widgets/uDocumentUI.Settings.h"
#include "enote/editor/widgets/uELPUI.UTINumber.h"
#include "framework/HbProcesses.h"
#include "framework/ui/HbActnList.h"
#include "framework/ui/grid/DBGridEhBands.h"
#include "framework/ui/grid/HbDBGridEH.h"
#include "framework/ui/notepad/HbNotepad.h"
#include "framework/ui/notepad/HbNotepadIntf.h"
#include "platform/db/ObjectDataSet.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QHeaderView>
#include <QLayout>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

namespace {

// ---------------------------------------------------------------- texts

// The second-line cell under a first-line column: its (hidden) column, -1
// for an empty cell.
struct TSecondCell {
    int Column = -1;
    bool ReadOnly = true;
};
using TSecondLines = QHash<int, TSecondCell>;

// Captions and hints are UTF-8 bytes, turned into strings in CreateActions, which makes one action
// per entry and files it under Action.
struct TActionText {
    TELPWagonsGridAction Action;
    const char* Caption;
    const char* Hint;
};
const TActionText ActionTexts[] = {
    {wgaCollapseAll, "Zwiń wszystkie", "Zwinięcie wszystkich wierszy z listami detali."},
    {wgaExpandCommodity, "Rozwiń wszystkie - towary", "Rozwinięcie list detali z towarami"},
    {wgaExpandUTI, "Rozwiń wszystkie - UTI", "Rozwinięcie list detali z danymi jednostek UTI."},
    {wgaExpandTechnicalProtection, "Rozwiń wszystkie - przybory ładunkowe",
     "Rozwinięcie list detali z przyborami ładunkowymi"},
    {wgaExpandSeal, "Rozwiń wszystkie - plomby", "Rozwinięcie list detali z plombami"},
    {wgaSealsGenerate, "Generuj plomby wagonów", "Wygenerowanie zapisów plomb wagonów."},
    {wgaSealsClear, "Usuń plomby przy wagonach", "Usunięcie zapisów plomb dla wagonów."},
    {wgaMassCorrect, "Automatyczna korekta mas wagonu", "Włączenie/wyłączenie automatycznej korekty mas wagonów."},
};

const QString SCollapseHint = QStringLiteral("Zwinięcie wszystkich rozwiniętych wierszy tabeli");
const QString SCopyColumnHint = QStringLiteral("Kopiowanie danych z kolumny do kolejnych wagonów");

// Indexed by the detail level, so the order has to follow the level constants: CreateListView
// reads LevelKinds[ALevel] to learn what its copy button copies.
const TELPWagonDetailKind LevelKinds[ELPWagonsGridLevelCount] = {wdkCommodity, wdkUTI, wdkTechnicalProtection,
                                                                 wdkSeal};
// Runs in step with the first four entries of CopyCaptions. The fifth caption has no kind here, as
// it stands for copying the four kinds together.
const TELPWagonDetailKind CopyKinds[4] = {wdkCommodity, wdkUTI, wdkTechnicalProtection, wdkSeal};
const char* const CopyCaptions[5] = {
    "Kopiuj do kolejnych wagonów - towary", "Kopiuj do kolejnych wagonów - UTI",
    "Kopiuj do kolejnych wagonów - zabezpieczenia techniczne", "Kopiuj do kolejnych wagonów - plomby",
    "Kopiuj do kolejnych wagonów - wszystko"};

// Red goes to the low byte and blue to the high one: red 10, green 20, blue 30 (hexadecimal)
// becomes 0x302010. Alpha is dropped.
TColor ToTColor(const QColor& c)
{
    return TColor((c.blue() << 16) | (c.green() << 8) | c.red());
}

void ApplyStyle(TColCellParamsEh& AParams, const IPtr<IDocumentsViewSettings>& AStyles, TDataKind AKind)
{
    if (!AStyles)
        return;
    // The style starts from the cell's present font, so PrepareStyle has that to build on. Colours
    // are taken over only when valid; a style that names none leaves the grid's own.
    TDocumentCellStyle style;
    style.Font = AParams.Font.Font;
    AStyles->PrepareStyle(style, AKind);
    AParams.Font.Font = style.Font;
    if (style.TextColor.isValid())
        AParams.Font.Color = ToTColor(style.TextColor);
    if (style.Color.isValid())
        AParams.Background = ToTColor(style.Color);
}

// A short caption's full name shows over the column's title.
void SetAlternateCaption(TColumnEh* AColumn, const char* ACaption)
{
    if (!ACaption)
        return;
    AColumn->TitleHint = QString::fromUtf8(ACaption);
    AColumn->TitleToolTips = true;
}

double ParseNumber(const QString& AText, bool& AOk)
{
    // Spaces, non-breaking ones included, go out and a comma becomes a point, so "1 234,5" reads
    // as 1234.5. "1.234,5" ends up with two points and fails.
    QString t = AText;
    t.remove(QChar(0x00A0)).remove(u' ');
    t.replace(u',', u'.');
    // An empty text is a valid zero: clearing a numeric cell writes 0 or meets the column's lower
    // limit instead of raising the "not a number" error.
    if (t.isEmpty()) {
        AOk = true;
        return 0;
    }
    return t.toDouble(&AOk);
}

QString MassText(double AValue)
{
    return FormatFloat(QStringLiteral(",0"), AValue);
}

// Draws a validation icon at the right of a cell: a red disc with "!" for
// an error, an amber triangle for a warning.
void PaintValidationIcon(QPainter* APainter, const QRect& ACell, TValidationStatus AStatus)
{
    if (AStatus == vsOk)
        return;
    // The icon leaves four pixels of the height free and stops at 12: a cell 20 high gets 12, one
    // 14 high gets 10.
    const int size = std::min(ACell.height() - 4, 12);
    const QRect r(ACell.right() - size - 2, ACell.top() + (ACell.height() - size) / 2, size, size);
    APainter->save();
    APainter->setRenderHint(QPainter::Antialiasing);
    APainter->setPen(Qt::NoPen);
    if (AStatus == vsError) {
        APainter->setBrush(QColor(0xD0, 0x10, 0x10));
        APainter->drawEllipse(r);
    } else {
        APainter->setBrush(QColor(0xF0, 0xB0, 0x00));
        // QRect::right and bottom name the last pixel inside the rectangle, so one is added to let
        // the triangle's base reach the full width and height.
        const QPointF pts[3] = {QPointF(r.center().x() + 0.5, r.top()), QPointF(r.right() + 1, r.bottom() + 1),
                                QPointF(r.left(), r.bottom() + 1)};
        APainter->drawPolygon(pts, 3);
    }
    APainter->setPen(Qt::white);
    QFont f = APainter->font();
    f.setBold(true);
    // Two pixels less than the disc, but at least 6, so that the mark stays drawable in very low
    // cells.
    f.setPixelSize(std::max(6, size - 2));
    APainter->setFont(f);
    APainter->drawText(r, Qt::AlignCenter, QStringLiteral("!"));
    APainter->restore();
}

// The grid's delegate with the wagons' additions: validation icons, the
// wagon-number mask and its error colour while typed, and editors only
// where the rules allow.
class TWagonsDelegate : public QStyledItemDelegate {
public:
    using TStatus = std::function<TValidationStatus(int ACol, int ARow, QString& AText)>;
    using TEditable = std::function<bool(int ACol, int ARow)>;
    using TPrepare = std::function<void(int ACol, QLineEdit* AEditor)>;
    // A click (or Space) on a check-box cell; true when it toggled.
    using TToggle = std::function<bool(int ACol, int ARow)>;
    // AInner is kept by pointer and not taken over; AParent owns the delegate. AStatus, AEditable
    // and APrepare are called without a test and must be set, while AToggle may be left empty.
    TWagonsDelegate(QAbstractItemDelegate* AInner, QObject* AParent, TStatus AStatus, TEditable AEditable,
                    TPrepare APrepare, TToggle AToggle = nullptr)
        : QStyledItemDelegate(AParent), FInner(AInner), FStatus(std::move(AStatus)), FEditable(std::move(AEditable)),
          FPrepare(std::move(APrepare)), FToggle(std::move(AToggle))
    {
    }
    // The cell's tool tip: its validation text, else the hint the form gives.
    std::function<QString(int ACol, int ARow)> Hint;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        QString text;
        // The returned status is not needed here, just the text it fills in. A validation text
        // wins over the form's hint; with neither, the base class shows the tip that the model
        // supplies.
        FStatus(index.column(), index.row(), text);
        if (text.isEmpty() && Hint)
            text = Hint(index.column(), index.row());
        if (text.isEmpty())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QToolTip::showText(event->globalPos(), text, view);
        return true;
    }
    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex& index) override
    {
        // The release of the left button counts, not the press. A true result tells the view that
        // the event is used up; for other events and for cells that do not toggle the answer is
        // false and the view carries on as usual.
        const bool click = event->type() == QEvent::MouseButtonRelease &&
                           static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        const bool space = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
        return (click || space) && FToggle && FToggle(index.column(), index.row());
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        FInner->paint(painter, option, index);
        QString text;
        // An open row is taller because its details lie under the record, so the height is cut to
        // one normal line. With lines of 20 and an open row of 180 the icon is centred in the top
        // 20 pixels, not among the details.
        QRect cell = option.rect;
        if (auto* view = qobject_cast<const QTableView*>(option.widget))
            cell.setHeight(std::min(cell.height(), view->verticalHeader()->defaultSectionSize()));
        PaintValidationIcon(painter, cell, FStatus(index.column(), index.row(), text));
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A null editor makes the view open none, which is how the row rules turn a cell read-only
        // without touching the model's flags.
        if (!FEditable(index.column(), index.row()))
            return nullptr;
        QWidget* e = FInner->createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(e))
            FPrepare(index.column(), line);
        return e;
    }
    // The inner delegate made the editor, so it also has to load, store and place it; this class
    // adds checks and decoration round those steps.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override { FInner->setEditorData(editor, index); }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        FInner->setModelData(editor, model, index);
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        FInner->updateEditorGeometry(editor, option, index);
    }

private:
    QAbstractItemDelegate* FInner;
    TStatus FStatus;
    TEditable FEditable;
    TPrepare FPrepare;
    TToggle FToggle;
};

// The UTI grid's two lists: "Rodzaj" over the kinds (key "Kod", shown
// "Nazwa"; closing the list posts the row) and "Kod długości" over the
// length codes, filtered to the row's kind while the list is open.
class TListCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> OnShow, OnHide;
    // Delete chooses the empty item (a list that may be cleared has one)
    void keyPressEvent(QKeyEvent* AEvent) override
    {
        const int empty = findData(QString());
        if (AEvent->key() == Qt::Key_Delete && empty >= 0) {
            setCurrentIndex(empty);
            AEvent->accept();
            return;
        }
        QComboBox::keyPressEvent(AEvent);
    }
    // OnShow runs before the popup is measured, so a handler may refill the items and the list
    // opens at the size of the new ones.
    void showPopup() override
    {
        if (OnShow)
            OnShow();
        QComboBox::showPopup();
    }
    // The handler runs once the base class has closed the popup, which leaves it free to refill
    // the items or post the row.
    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (OnHide)
            OnHide();
    }
};

// Puts combos into chosen columns and leaves the others to the inner delegate. Create makes, fills
// and positions a combo or returns null for a plain editor; Commit stores the chosen key. Both the
// loading and the storing step tell the two sorts of editor apart by the widget's class.
class TListsDelegate : public QStyledItemDelegate {
public:
    TListsDelegate(QAbstractItemDelegate* AInner, QObject* AParent) : QStyledItemDelegate(AParent), FInner(AInner) {}
    std::function<QWidget*(int ACol, QWidget* AParent)> Create;
    std::function<void(int ACol, QWidget* AEditor)> Commit;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        FInner->paint(painter, option, index);
    }
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        return FInner->helpEvent(event, view, option, index);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* e = Create ? Create(index.column(), parent) : nullptr;
        return e ? e : FInner->createEditor(parent, option, index);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // Create has already put the combo on the row's key. Loading is skipped for it, so a data
        // change while it is open does not move the user's choice.
        if (!qobject_cast<QComboBox*>(editor))
            FInner->setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (qobject_cast<QComboBox*>(editor)) {
            if (Commit)
                Commit(index.column(), editor);
        } else {
            FInner->setModelData(editor, model, index);
        }
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        FInner->updateEditorGeometry(editor, option, index);
    }

private:
    QAbstractItemDelegate* FInner;
};

// A cell editor with buttons: the text (read-only for codes that only come
// from a pick-list), then a clear button when asked and the pick button.
class TCellButtonEdit : public QWidget {
public:
    TCellButtonEdit(QWidget* AParent, bool AReadOnly, bool AWithClear) : QWidget(AParent)
    {
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        Line = new QLineEdit(this);
        Line->setFrame(false);
        Line->setReadOnly(AReadOnly);
        l->addWidget(Line, 1);
        if (AWithClear) {
            Clear = new QToolButton(this);
            Clear->setObjectName(QStringLiteral("btnClear"));
            Clear->setText(QStringLiteral("×"));
            l->addWidget(Clear);
        }
        Pick = new QToolButton(this);
        Pick->setObjectName(QStringLiteral("btnPick"));
        Pick->setText(QStringLiteral("…"));
        l->addWidget(Pick);
        // The view gives focus to the editor widget as a whole; the proxy hands it to the text, so
        // typing starts at once instead of being lost on the container.
        setFocusProxy(Line);
    }
    QLineEdit* Line = nullptr;
    // Stays null unless the clear button was asked for, so callers test it before connecting.
    QToolButton* Clear = nullptr;
    QToolButton* Pick = nullptr;
};

// The delegate of a detail grid: editors only where the row allows them,
// and the button editors of the pick-list columns. In a two-line list each
// record is two lines high: a column's cell on the first line, the cell of
// its second-line column (hidden in the grid, as wide) under it.
class TDetailDelegate : public QStyledItemDelegate {
public:
    TDetailDelegate(QAbstractItemDelegate* AInner, QObject* AParent) : QStyledItemDelegate(AParent), FInner(AInner) {}
    // Keyed by the index of the first-line column. An empty table means an ordinary one-line list
    // and decides which way paint and updateEditorGeometry go.
    TSecondLines SecondLine;
    // The colour of the empty cells under a first-line column.
    QColor EmptyColor;
    // A second-line cell was double-clicked: its column and the cell's rectangle.
    std::function<void(int ASecondCol, int ARow, const QRect& ACell)> EditSecond;
    // A double click at APos of the viewport on a second-line cell edits it; false elsewhere.
    bool SecondLineClicked(const QTableView* AView, const QPoint& APos) const
    {
        const QModelIndex index = AView->indexAt(APos);
        const auto it = index.isValid() ? SecondLine.constFind(index.column()) : SecondLine.cend();
        if (it == SecondLine.cend())
            return false;
        QStyleOptionViewItem option;
        option.rect = AView->visualRect(index);
        option.widget = AView;
        const QRect bottom = SecondRect(option);
        if (!bottom.contains(APos))
            return false;
        // An empty or read-only second-line cell opens nothing, yet the click still counts as
        // handled. Passed on, the grid would take the double click for the first-line cell, since
        // both share one model index.
        if (it->Column >= 0 && !it->ReadOnly && EditSecond)
            EditSecond(it->Column, index.row(), bottom);
        return true;
    }
    // The record's two lines (an open row is taller: its details lie under them).
    static QRect RecordRect(const QStyleOptionViewItem& AOption)
    {
        QRect r = AOption.rect;
        if (auto* view = qobject_cast<const QTableView*>(AOption.widget))
            r.setHeight(std::min(r.height(), view->verticalHeader()->defaultSectionSize()));
        return r;
    }
    static QRect FirstRect(const QStyleOptionViewItem& AOption)
    {
        const QRect r = RecordRect(AOption);
        return QRect(r.left(), r.top(), r.width(), r.height() / 2);
    }
    static QRect SecondRect(const QStyleOptionViewItem& AOption)
    {
        const QRect r = RecordRect(AOption);
        // The lower half takes the odd pixel: a record 41 high splits into 20 and 21, so no line
        // is left undrawn between this record and the next.
        return QRect(r.left(), r.top() + r.height() / 2, r.width(), r.height() - r.height() / 2);
    }
    // While this is unset, no cell is refused. PrepareDetailEditors sets it to ask the view-model
    // for the current record.
    std::function<bool(int ACol)> Editable;
    // The pick-list column's editor (nullptr: a plain one).
    std::function<TCellButtonEdit*(int ACol, int ARow, QWidget* AParent)> ButtonEditor;
    std::function<void(int ACol, const QString& AText)> Commit;
    // The validation icon of a cell (vsOk: none).
    std::function<TValidationStatus(int ACol, int ARow)> Status;
    // A cell's tool tip (empty: none).
    std::function<QString(int ACol, int ARow)> Hint;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        const QString text = Hint ? Hint(index.column(), index.row()) : QString();
        if (text.isEmpty())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QToolTip::showText(event->globalPos(), text, view);
        return true;
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!SecondLine.isEmpty()) {
            PaintTwoLines(painter, option, index);
            return;
        }
        FInner->paint(painter, option, index);
        if (Status) {
            QRect cell = option.rect;
            if (auto* view = qobject_cast<const QTableView*>(option.widget))
                cell.setHeight(std::min(cell.height(), view->verticalHeader()->defaultSectionSize()));
            PaintValidationIcon(painter, cell, Status(index.column(), index.row()));
        }
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The order is refusal, button editor, plain editor. Made then runs for whichever editor
        // came out, so the keyboard is set up for both sorts.
        if (Editable && !Editable(index.column()))
            return nullptr;
        QWidget* e = ButtonEditor ? ButtonEditor(index.column(), index.row(), parent) : nullptr;
        if (!e)
            e = FInner->createEditor(parent, option, index);
        if (e && Made)
            Made(index.column(), e);
        return e;
    }
    // An editor was made for a cell (its keyboard is chosen).
    std::function<void(int ACol, QWidget* AEditor)> Made;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // The button editor got its text when it was built; handing it to the inner delegate would
        // make no sense, as that one knows just the editors it creates itself.
        if (!dynamic_cast<TCellButtonEdit*>(editor))
            FInner->setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* e = dynamic_cast<TCellButtonEdit*>(editor)) {
            // A read-only text changes through the pick-list or the clear button, and these write
            // to the data set themselves. Storing the shown text on closing could put a display
            // text over the chosen code.
            if (!e->Line->isReadOnly() && Commit)
                Commit(index.column(), e->Line->text());
        } else {
            FInner->setModelData(editor, model, index);
        }
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (SecondLine.isEmpty()) {
            FInner->updateEditorGeometry(editor, option, index);
            return;
        }
        // In a two-line list the editor is limited to the upper half; otherwise it would cover the
        // second-line cell, which belongs to another field.
        QStyleOptionViewItem top(option);
        top.rect = FirstRect(option);
        FInner->updateEditorGeometry(editor, top, index);
    }

private:
    void PaintTwoLines(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        QStyleOptionViewItem top(option);
        top.rect = FirstRect(option);
        // The inner delegate is used twice, once for this cell and once for the hidden column's
        // cell of the same row. Painting goes by model index and rectangle, so it does not matter
        // that the view hides that column.
        FInner->paint(painter, top, index);
        const auto it = SecondLine.constFind(index.column());
        QStyleOptionViewItem bottom(option);
        bottom.rect = SecondRect(option);
        if (it != SecondLine.cend() && it->Column >= 0) {
            FInner->paint(painter, bottom, index.sibling(index.row(), it->Column));
        } else if (EmptyColor.isValid()) {
            painter->fillRect(bottom.rect, EmptyColor);
        }
        // The pen is changed for the dividing line, and the painter is shared with the cells drawn
        // next, hence the save and restore.
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(bottom.rect.topLeft(), bottom.rect.topRight());
        painter->restore();
    }
    QAbstractItemDelegate* FInner;
};

// Fills the combo with the data set's rows: the key as item data, the
// shown fields joined as text.
void ComboFill(QComboBox* ACombo, TDataSet* AList, const QStringList& AShown)
{
    // Clearing comes before the tests, so a missing or closed list, or one without its key field,
    // leaves an empty combo rather than the items of an earlier fill.
    ACombo->clear();
    if (!AList || !AList->Active())
        return;
    TField* key = AList->FindField(QStringLiteral("Kod"));
    if (!key)
        return;
    // Rows are read by number and the data set's current record is not moved, since the list may
    // be shared with others. A shown field that the list lacks is skipped and leaves no stray
    // separator: "Kod" A1 and "Nazwa" Box give "A1 - Box" with the key A1.
    for (int r = 0; r < AList->RecordCount(); ++r) {
        QStringList texts;
        for (const QString& f : AShown)
            if (TField* field = AList->FindField(f))
                texts << VarToStr(AList->RowValue(r, field));
        ACombo->addItem(texts.join(QStringLiteral(" - ")), VarToStr(AList->RowValue(r, key)));
    }
}

// The text a lookup cell shows for its key: the first shown field of the
// list's row with that key ("Kod"); the key itself when none has it.
QString LookupText(const TELPWagonsGridLookup& ALookup, const QString& AKey)
{
    // Each way out before the search returns the key itself, so a cell without a usable dictionary
    // still shows what is stored in it.
    if (AKey.isEmpty() || !ALookup.List)
        return AKey;
    TDataSet* list = nullptr;
    try {
        list = ALookup.List();
    } catch (const Exception&) {
        return AKey;  // no dictionary: the code stays
    }
    TField* key = list && list->Active() ? list->FindField(QStringLiteral("Kod")) : nullptr;
    TField* shown = list && !ALookup.Shown.isEmpty() ? list->FindField(ALookup.Shown.first()) : nullptr;
    if (!key || !shown)
        return AKey;
    for (int r = 0; r < list->RecordCount(); ++r)
        if (VarToStr(list->RowValue(r, key)) == AKey)
            return VarToStr(list->RowValue(r, shown));
    return AKey;
}

// The combo of a lookup cell over its list, on the current key.
TListCombo* LookupCombo(const TELPWagonsGridLookup& ALookup, const QString& AKey, QWidget* AParent)
{
    auto* combo = new TListCombo(AParent);
    combo->setObjectName(QStringLiteral("cbLookup"));
    try {
        ComboFill(combo, ALookup.List ? ALookup.List() : nullptr, ALookup.Shown);
    } catch (const Exception&) {
        // without the carrier's dictionaries the list stays empty
    }
    // The extra item has an empty key. An empty cell is found on it below, and the Delete key in
    // TListCombo looks for that same item.
    if (ALookup.AllowClear)
        combo->insertItem(0, QString(), QString());
    // A key that the list lacks gives index -1. The Commit handlers skip that index, so opening
    // and closing such a cell keeps the stored key.
    combo->setCurrentIndex(combo->findData(AKey));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

TColumnEh* AddColumn(TDBGridEh* AGrid, const QString& ACaption, const QString& AField, const QString& ASample,
                     TAlignment AAlignment = taLeftJustify)
{
    TColumnEh* c = AGrid->Columns().Add();
    c->TitleCaption = ACaption;
    if (!AField.isEmpty())
        c->SetFieldName(AField);
    c->Alignment = AAlignment;
    // With a sample the width is the wider of sample and caption plus 8 pixels: 90 and 120 give
    // 128. Automatic fitting is switched off so that it stays; a column without a sample starts at
    // 160.
    if (!ASample.isEmpty()) {
        const QFontMetrics fm(AGrid->font());
        c->Width = std::max(fm.horizontalAdvance(ASample), fm.horizontalAdvance(ACaption)) + 8;
        c->AutoFitColWidth = false;
    } else {
        c->Width = 160;
    }
    return c;
}

// An event filter over a function (true: the event is taken).
class TEventFilter : public QObject {
public:
    using TFilter = std::function<bool(QObject* AWatched, QEvent* AEvent)>;
    // The parent owns the filter, but the caller still has to install it on the object to be
    // watched. The function must not be empty, as it is called without a test.
    TEventFilter(QObject* AParent, TFilter AFilter) : QObject(AParent), FFilter(std::move(AFilter)) {}
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override { return FFilter(AWatched, AEvent); }

private:
    TFilter FFilter;
};

// After an NHM choice the focus goes past the names the choice wrote: to the
// first shown column after "NHM" that is not "NHMName" or "NHMNameForeign"
// and takes typing.
void FocusAfterNHM(THbDBGridEh* AGrid)
{
    TColumnEh* nhm = AGrid ? GridViewColumnByFieldName(AGrid, QStringLiteral("NHM")) : nullptr;
    if (!nhm)
        return;
    // Hidden columns, the two name columns and those that take no typing are passed over. If
    // nothing to the right qualifies, the focus stays where it is.
    for (int i = nhm->Index() + 1; i < AGrid->ColumnCount(); ++i) {
        TColumnEh* c = AGrid->Column(i);
        const QString f = c->FieldName;
        if (AGrid->isColumnHidden(i) || f.compare(QLatin1String("NHMName"), Qt::CaseInsensitive) == 0 ||
            f.compare(QLatin1String("NHMNameForeign"), Qt::CaseInsensitive) == 0 || !GridColumnEditable(c))
            continue;
        AGrid->SetSelectedIndex(i);
        return;
    }
}

// A two-line list: the records twice as high, the second-line columns
// hidden (their cells are drawn under their first-line column) and as wide
// as the column above them whenever that one is resized; a double click on
// a second-line cell edits it in place.
void PrepareTwoLines(THbDBGridEh* AGrid, const TSecondLines& ALines, const IPtr<IDocumentsViewSettings>& AStyles,
                     std::function<void(int ACol, QWidget* AEditor)> AMade)
{
    // PrepareDetailEditors gives one shared delegate to the grid's columns, so the one of column 0
    // stands for them all. It has to run first; without it the list remains an ordinary one-line
    // list.
    auto* d = dynamic_cast<TDetailDelegate*>(AGrid->itemDelegateForColumn(0));
    if (!d)
        return;
    d->SecondLine = ALines;
    TDocumentCellStyle empty;
    if (AStyles)
        AStyles->PrepareStyle(empty, dkTableContent);
    d->EmptyColor = empty.Color.isValid() ? empty.Color.darker(104) : QColor(0xF4, 0xF4, 0xF4);
    // The doubled height is also what RecordRect reads back as the height of one record, so
    // painting, clicks and editors split the row at the same place.
    AGrid->verticalHeader()->setDefaultSectionSize(2 * AGrid->verticalHeader()->defaultSectionSize());
    // hiding a column zeroes its width: the second line takes its first line's again
    for (auto it = ALines.cbegin(); it != ALines.cend(); ++it)
        if (it->Column >= 0) {
            AGrid->setColumnHidden(it->Column, true);
            AGrid->Column(it->Column)->Width = AGrid->Column(it.key())->Width;
        }
    QPointer<THbDBGridEh> grid(AGrid);
    // The hidden partner follows a resize of its first-line column. One still at width zero takes
    // the new size as it is; otherwise the coupled width is computed from the new size and the
    // partner's present width.
    QObject::connect(AGrid->horizontalHeader(), &QHeaderView::sectionResized, AGrid,
                     [grid, ALines](int ASection, int, int ASize) {
                         const auto it = ALines.constFind(ASection);
                         if (!grid || it == ALines.cend() || it->Column < 0)
                             return;
                         TColumnEh* second = grid->Column(it->Column);
                         second->Width = second->Width > 0
                                             ? GridCoupledLineWidths({ASize}, {second->Width}).value(0, ASize)
                                             : ASize;
                     });
    // Mouse events of an item view arrive at its viewport, so the filter sits there and the
    // position needs no conversion. Returning true keeps the grid from opening the first-line
    // editor on the same double click.
    auto* clicks = new TEventFilter(AGrid->viewport(), [grid, d](QObject*, QEvent* AEvent) {
        if (!grid || AEvent->type() != QEvent::MouseButtonDblClick)
            return false;
        return d->SecondLineClicked(grid, static_cast<QMouseEvent*>(AEvent)->position().toPoint());
    });
    AGrid->viewport()->installEventFilter(clicks);
    // The second-line column is hidden, so the view has no cell of its own for it to open an
    // editor in. A free line edit is laid over the painted half instead, after CanEditCell has
    // agreed.
    d->EditSecond = [grid, AMade](int ASecondCol, int ARow, const QRect& ACell) {
        if (!grid || !grid->CanEditCell(ARow, ASecondCol))
            return;
        TColumnEh* c = grid->Column(ASecondCol);
        auto* line = new QLineEdit(grid->viewport());
        line->setObjectName(QStringLiteral("edSecondLine"));
        line->setFrame(false);
        line->setText(c->Field ? c->Field->Text() : QString());
        line->setGeometry(ACell);
        if (AMade)
            AMade(ASecondCol, line);
        line->show();
        line->setFocus();
        // Opening the line with setText does not mark it as modified, so leaving it untouched
        // writes nothing. The row is posted if it is being edited, and the widget goes through
        // deleteLater because it is still sending this signal.
        QObject::connect(line, &QLineEdit::editingFinished, line, [grid, line, ARow, ASecondCol] {
            if (grid && line->isModified())
                grid->SetCellText(ARow, ASecondCol, line->text());
            if (grid) {
                if (TDataSet* ds = grid->DataSource()->DataSet(); ds && ds->State() != dsBrowse)
                    ds->Post();
                grid->viewport()->update();
            }
            line->deleteLater();
        });
    };
}

} // namespace

// One open row's view of a level: its grid over a data set of that wagon's
// details only, with its navigator.
struct TfELPWagonsGridForm::TDetailView : public QWidget {
    TDetailView(QWidget* AParent) : QWidget(AParent) {}
    ~TDetailView() override
    {
        // the grid lets go of the data source before the data set goes
        if (Grid)
            Grid->SetDataSource(nullptr);
    }
    // Members are destroyed before a widget's children, so the source goes while the grid still
    // exists. The destructor has cut that link by then.
    std::unique_ptr<TDataSource> Source;
    TDataSet* Data = nullptr;
    THbDBGridEh* Grid = nullptr;
    TDocumentGridNavigator* Navigator = nullptr;
    // The id of the object these rows belong to: the wagon for the outer levels, the commodity or
    // unit for nested ones. The filter and new rows use the same number.
    Variant MasterId;
    int Level = 0;
    // The wagon's row, for nested lists too: CreateListView passes it on unchanged and replaces
    // just the master id.
    int Row = 0;
    TSecondLines SecondLine;
};

// The rules get their facts as callbacks, so they see the view-model's present state at each
// question. Each callback tests FViewModel first, because the form exists before one is attached
// and after it is taken away.
TfELPWagonsGridForm::TfELPWagonsGridForm(const TELPWagonsGridLayout& ALayout, QWidget* AParent)
    : QWidget(AParent),
      FLayout(ALayout),
      FRules(TELPWagonsGridFacts{[this] { return FViewModel && FViewModel->LetterUTI(); },
                                 [this] { return FViewModel ? FViewModel->WagonCount() : 0; },
                                 [this](int i) { return FViewModel && FViewModel->WagonUTI(i); },
                                 [this] { return FViewModel && NoteCUV(); }}),
      FSource(new TDataSource)
{
    setObjectName(FLayout.ObjectName);
    setWindowTitle(FLayout.Caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FGrid = new THbDBGridEh(this);
    FGrid->setObjectName(QStringLiteral("gtbvWagony"));
    if (IPtr<IDocumentsViewSettings> styles = Styles()) {
        QFont f = FGrid->font();
        styles->PrepareFont(f, dkWagonData);
        FGrid->setFont(f);
        FGrid->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 4);
    }
    FGrid->SetOptionsEh(FGrid->OptionsEh() + TDBGridEhOptions{dghEnterAsTab});
    layout->addWidget(FGrid, 1);
    CreateNavigator();
    layout->addWidget(FNavigator);
    // From here a change in the rules runs SyncDetails, which ends in UpdateActions. Both use
    // actions, navigator buttons and detail rows, so nothing may change the rules until the
    // creation calls below are done.
    FRules.OnChanged = [this] { SyncDetails(); };
    CreateColumns();
    CreateActions();
    CreateDetailLevels();
    GridViewsPrepare(FGrid, FNavigator);
    // The default way to choose from a dictionary. Missing notepads or an unknown id give false,
    // the same answer as a cancelled dialog, so callers have one failure to handle. The handler
    // reads the notepad's data set and therefore runs before FormRelease, which is reached after a
    // cancel as well.
    FPickList = [](const QString& ANotepadId, const QString& AFieldName, const QString& AValue,
                   const std::function<void(TDataSet*)>& AChosen) {
        IPtr<IHbNotepads> notepads = GlobalContainer().TryResolve<IHbNotepads>();
        THbNotepad* notepad = notepads ? notepads->GetNotatnik(ANotepadId) : nullptr;
        if (!notepad)
            return false;
        const bool chosen = notepad->ExecuteModal(Variant(AValue), AFieldName) == QDialog::Accepted;
        if (chosen)
            AChosen(notepad->GetDataSet());
        notepad->FormRelease();
        return chosen;
    };
    // entering the grid makes the wagons the current section; the focused
    // row and column are the section's
    FGrid->OnSetFocus = [this](THbDBGridEh*) {
        if (IPtr<IDocumentSectionEditVM> section = FViewModel ? FViewModel->Section() : nullptr)
            section->Enter();
    };
    FGrid->OnColEnter = [this](TDBGridEh*) {
        if (FViewModel)
            GridViewFocusedItemChanged(FViewModel->Section(), FGrid->SelectedColumn());
        UpdateActions();
    };
    // Connected last, when the buttons and actions that UpdateActions touches exist. A value typed
    // into the grid can change what may be done with the row.
    connect(FGrid->model(), &QAbstractItemModel::dataChanged, this, [this] { UpdateActions(); });
}

TfELPWagonsGridForm::~TfELPWagonsGridForm()
{
    // the hooks reach this form's members; the grid outlives them
    FRules.OnChanged = nullptr;
    FDetails->OnRowExpanding = nullptr;
    FDetails->OnRowCollapsed = nullptr;
    FDetails->OnRowDetailChanged = nullptr;
    FDetails->OnReloaded = nullptr;
    // With the hooks cut above, closing the rows no longer runs the rules or SyncDetails in the
    // middle of destruction.
    FDetails->CollapseAll();
    FSums->Clear();
    FGrid->OnColumnGetCellParams = nullptr;
    // Takes the letter observer and the section's item procedure off by the normal route. It
    // returns at once when no view-model is attached, so the grid's source is cleared once more on
    // its own.
    AttachViewModel(nullptr);
    FGrid->SetDataSource(nullptr);
}

HRESULT TfELPWagonsGridForm::QueryInterface(const TGUID& iid, void** obj)
{
    void* p = nullptr;
    // A request for the base interface is answered with the IDataView part of the form. An unknown
    // id sets the result to null and returns E_NOINTERFACE.
    if (iid == IDataView::IID || iid == IInterface::IID)
        p = static_cast<IDataView*>(this);
    else if (iid == IInitScaleSkip::IID)
        p = static_cast<IInitScaleSkip*>(this);
    else if (iid == IParentMenuSupport::IID)
        p = static_cast<IParentMenuSupport*>(this);
    *obj = p;
    return p ? S_OK : E_NOINTERFACE;
}

IPtr<IDocumentsViewSettings> TfELPWagonsGridForm::Styles() const
{
    // One plain style set, made on first use and shared by the forms, stands in when the container
    // has none. The container is asked at each call, so callers get a usable object and a later
    // registration still takes effect.
    static IPtr<IDocumentsViewSettings> fallback(new TDocumentsViewInfo);
    IPtr<IDocumentsViewSettings> s = GlobalContainer().TryResolve<IDocumentsViewSettings>();
    return s ? s : fallback;
}

TDataSet* TfELPWagonsGridForm::WagonsData() const
{
    return FSource->DataSet();
}

int TfELPWagonsGridForm::FocusedRow() const
{
    TDataSet* ds = WagonsData();
    // Record numbers start at 1 and grid rows at 0. An absent, closed or empty data set gives -1,
    // which the commands treat as "no wagon".
    return ds && ds->Active() && !ds->IsEmpty() ? ds->RecNo() - 1 : -1;
}

// ---------------------------------------------------------------- columns

void TfELPWagonsGridForm::CreateColumns()
{
    // The layout names a band by its position in its own list, while the header gives out ids;
    // this table translates. A position outside the list becomes -1.
    FBands = new TDBGridEhBands(FGrid);
    QList<int> bands;
    for (const QString& b : FLayout.Bands)
        bands << FBands->Add(b);
    FGrid->Columns().BeginUpdate();
    for (const TELPWagonsGridColumnDef& d : FLayout.Columns) {
        TColumnEh* c = AddColumn(FGrid, QString::fromUtf8(d.Caption), QString::fromLatin1(d.Field),
                                 QString::fromUtf8(d.Sample), d.Alignment);
        c->Width = std::max(c->Width, d.MinWidth);
        SetAlternateCaption(c, d.AlternateCaption);
        // The two maps are the link between layout ids and grid columns in both directions.
        // Delegates and cell hooks receive a column and ask for its id, the rest of the form goes
        // the other way.
        FColumns.insert(d.Id, c);
        FColumnIds.insert(c, d.Id);
        FBands->SetColumnBand(c, bands.value(d.Band, -1));
    }
    FGrid->Columns().EndUpdate();
    GridColumnRecNoPrepare(Column(wcRecNo), 10);
    FGrid->SetFrozenCols(1);
    FGrid->OnColumnGetCellParams = [this](TColumnEh* AColumn, bool, TColCellParamsEh& AParams) {
        const auto it = FColumnIds.constFind(AColumn);
        if (it != FColumnIds.cend())
            WagonCellParams(AColumn, TELPWagonsGridColumnId(it.value()), AParams);
    };
    // Taken before any column delegate is set, so the wrapper draws and edits through the grid's
    // own delegate.
    auto* inner = FGrid->itemDelegate();
    auto* delegate = new TWagonsDelegate(
        inner, FGrid,
        [this](int ACol, int ARow, QString& AText) {
            const TColumnEh* c = FGrid->Column(ACol);
            const auto it = FColumnIds.constFind(c);
            return it == FColumnIds.cend() ? vsOk : CellStatus(TELPWagonsGridColumnId(it.value()), ARow, AText);
        },
        [this](int ACol, int ARow) {
            // The net mass depends on the row and is asked of the view-model, the row number takes
            // no typing, and the remaining known columns go through WagonCellEditable. A column
            // missing from the map gives -1 and is allowed.
            const int id = FColumnIds.value(FGrid->Column(ACol), -1);
            if (id == wcMassNetto)
                return FViewModel && FViewModel->WagonMassNettoEditable(ARow, true);
            return id != wcRecNo && (id < 0 || WagonCellEditable(TELPWagonsGridColumnId(id), ARow));
        },
        [this](int ACol, QLineEdit* AEditor) {
            EditorKeyboard(FGrid->Column(ACol), AEditor);
            if (FColumnIds.value(FGrid->Column(ACol), -1) != wcNumber)
                return;
            // the mask, and the error colour while a wrong number is typed
            AEditor->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9\\-]{0,15}")), AEditor));
            // The palette keeps the colour of the previous change, so a number that has become
            // correct must be set back to the application's text colour explicitly. The editor is
            // the connection's context, which ends it together with the editor.
            auto paint = [this, AEditor](const QString& AText) {
                QPalette p = AEditor->palette();
                TDocumentCellStyle style;
                if (FViewModel && !FViewModel->WagonNumberCorrect(AText)) {
                    Styles()->PrepareStyle(style, dkWagonDataError);
                    p.setColor(QPalette::Text, style.TextColor.isValid() ? style.TextColor : QColor(Qt::red));
                } else {
                    p.setColor(QPalette::Text, QApplication::palette().color(QPalette::Text));
                }
                AEditor->setPalette(p);
            };
            connect(AEditor, &QLineEdit::textChanged, AEditor, paint);
        },
        [this](int ACol, int ARow) { return ToggleCell(ACol, ARow); });
    delegate->Hint = [this](int ACol, int ARow) {
        const int id = FColumnIds.value(FGrid->Column(ACol), -1);
        return id < 0 ? QString() : WagonCellHint(TELPWagonsGridColumnId(id), ARow);
    };
    // One delegate serves the columns together. SetWagonLookup wraps it later for single columns,
    // so validation icons, tips and refusals stay in force under a lookup.
    for (int i = 0; i < FGrid->ColumnCount(); ++i)
        FGrid->setItemDelegateForColumn(i, delegate);

    FSums = new TGridFooterSums(FGrid);
}

void TfELPWagonsGridForm::FitWidths()
{
    // the widths fitted to the samples again (a reload may have reset them)
    const QFontMetrics fm(FGrid->font());
    for (const TELPWagonsGridColumnDef& d : FLayout.Columns)
        if (TColumnEh* c = Column(d.Id); c && *d.Sample) {
            // A sample of 90 pixels under a caption of 60 gives 98, and a minimum width of 120
            // raises that to 120. Columns without a sample are skipped and keep the width they
            // have.
            c->Width = std::max(std::max(fm.horizontalAdvance(QString::fromUtf8(d.Sample)),
                                         fm.horizontalAdvance(QString::fromUtf8(d.Caption))) + 8,
                                d.MinWidth);
            c->AutoFitColWidth = false;
        }
    GridColumnRecNoPrepare(Column(wcRecNo), 10);
    FGrid->Columns().BeginUpdate();
    FGrid->Columns().EndUpdate();
}

void TfELPWagonsGridForm::WagonCellParams(TColumnEh* AColumn, TELPWagonsGridColumnId AId, TColCellParamsEh& AParams)
{
    // Values that the view-model works out are asked for by the row being drawn, not by the
    // focused one. A negative row means there is no wagon to describe.
    const int row = FGrid->DrawRow();
    if (!FViewModel || row < 0)
        return;
    const IPtr<IDocumentsViewSettings> styles = Styles();
    // May be null, since several columns are computed and have no field; the cases that read it
    // test it first.
    TField* f = AColumn->Field;
    auto readOnly = [&] { ApplyStyle(AParams, styles, dkWagonDataReadOnly); };
    switch (AId) {
    case wcRecNo:
        AParams.Text = QString::number(row + 1);
        readOnly();
        break;
    // The check box is a character, not a widget. Clicks on it arrive in the delegate's
    // editorEvent and end in ToggleCell.
    case wcProtective:
    case wcTareByClient:
        AParams.Text = f && f->AsBoolean() ? QStringLiteral("\u2611") : QStringLiteral("\u2610");
        break;
    case wcUTI: {
        // 0 shows as "N", other values as "T". The value 2, which the model sets itself, is greyed
        // so that it differs from the user's own 1.
        const int v = f ? f->AsInteger() : 0;
        AParams.Text = v == 0 ? QStringLiteral("N") : QStringLiteral("T");
        if (v == 2)
            AParams.Font.Color = TColor(0x808080);
        break;
    }
    case wcNumber:
        if (!FViewModel->WagonNumberCorrect(AParams.Text))
            ApplyStyle(AParams, styles, dkWagonDataError);
        break;
    case wcMaxWeight:
        AParams.Text = f && !f->IsNull() ? FormatFloat(QStringLiteral("0.0"), f->AsFloat()) : QString();
        break;
    case wcLoadLength:
        AParams.Text = f && !f->IsNull() ? FormatFloat(QStringLiteral("0.00"), f->AsFloat()) : QString();
        break;
    case wcMass:
        AParams.Text = f && !f->IsNull() ? MassText(f->AsFloat()) : QString();
        break;
    case wcMassNetto:
        // The figure comes from the wagon's details, not from this column's field, so it follows
        // changes in the nested lists as soon as the grid is redrawn.
        AParams.Text = MassText(FViewModel->WagonDetailsCommodityMass(row));
        if (!FViewModel->WagonMassNettoEditable(row, true))
            readOnly();
        break;
    case wcNHM:
        AParams.Text = FViewModel->WagonDetailsCommodityNHMNumber(row);
        readOnly();
        break;
    case wcNHMName:
        AParams.Text = FViewModel->WagonDetailsCommodityNHMName(row);
        readOnly();
        break;
    case wcCommodityCount:
        AParams.Text = QString::number(FViewModel->WagonDetailsCommodityCount(row));
        readOnly();
        break;
    case wcUTICount:
        AParams.Text = QString::number(FViewModel->WagonDetailsUTICount(row));
        readOnly();
        break;
    case wcProtectionCount:
        AParams.Text = QString::number(FViewModel->WagonDetailsTechnicalProtectionCount(row));
        readOnly();
        break;
    case wcProtectionMass: {
        const double m = FViewModel->WagonDetailsTechnicalProtectionMass(row).ToDouble();
        // Decimals appear when there is something after the point: 12 shows as 12, while 12.5
        // shows with two places.
        AParams.Text = FormatFloat(m != std::floor(m) ? QStringLiteral(",0.00") : QStringLiteral(",0"), m);
        readOnly();
        break;
    }
    case wcSealsCount:
        AParams.Text = QString::number(FViewModel->WagonDetailsSealsCount(row));
        readOnly();
        break;
    case wcAxis:
        break;
    // Columns found in some layouts end up here. The dictionary text is set first, then the
    // read-only look of customs cells, and WagonCellParamsMore comes last, so it may override
    // both.
    default:
        if (const auto it = FWagonLookups.constFind(AId); it != FWagonLookups.cend())
            AParams.Text = LookupText(*it, f ? f->AsString() : QString());
        if ((AId == wcCustomsCode || AId == wcCustomsData) && !FRules.CellEditable(wgcCustoms, row))
            CellStyle(AParams, dkTableContentReadOnly);
        WagonCellParamsMore(AId, row, AParams);
        break;
    }
}

TValidationStatus TfELPWagonsGridForm::CellStatus(TELPWagonsGridColumnId AId, int ARow, QString& AText) const
{
    // The caller's string is emptied before any exit. helpEvent takes a text left in it for a
    // validation message.
    AText.clear();
    TDataSet* ds = WagonsData();
    if (!FViewModel || !ds || !ds->Active() || ARow < 0 || ARow >= ds->RecordCount())
        return vsOk;
    switch (AId) {
    case wcRecNo:
        // A unit number that occurs twice is reported at the wagon's row number, because the units
        // have no cell of their own while the row is closed.
        return FViewModel->WagonUTINumberDuplicated(ARow, AText);
    case wcNumber:
        return FViewModel->WagonNumberStatus(ARow, AText);
    case wcMaxWeight: {
        TField* f = ds->FindField(QStringLiteral("MaxWeight"));
        // The two mass checks share one method of the view-model. Here the row's limit is handed
        // over with 0 for the mass; the net mass column below hands over the mass with 0 for the
        // limit.
        const double limit = f ? ds->RowValue(ARow, f).ToDouble() : 0.0;
        return FViewModel->WagonMassNettoLimit(ARow, AText, 0, limit);
    }
    case wcMassNetto:
        return FViewModel->WagonMassNettoLimit(ARow, AText, FViewModel->WagonDetailsCommodityMass(ARow), 0);
    default:
        return vsOk;
    }
}

// Values out of range are refused in the cell with the system's texts (the
// grid beeps and shows them at the cell); masses pass the corrector.
void TfELPWagonsGridForm::InstallFieldRules(TDataSet* AData)
{
    if (!AData)
        return;
    if (TField* f = AData->FindField(QStringLiteral("Axis")))
        f->OnSetText = [](TField* AField, const QString& AText) {
            bool ok = false;
            const double v = ParseNumber(AText, ok);
            if (!ok)
                throw Exception(QStringLiteral("'%s' nie jest poprawną liczbą całkowitą"), {Variant(AText)});
            // The fraction is dropped before the limits are tested, so "4,9" counts as 4. Too few
            // axles raise an error and leave the field as it was, while too many are quietly
            // lowered to the maximum.
            const int axis = int(std::trunc(v));
            const int minAxis = TELPWagon::MinValueAxis(TELPWagon::StaticClass());
            const int maxAxis = TELPWagon::MaxValueAxis(TELPWagon::StaticClass());
            if (axis < minAxis)
                throw Exception(SELPWagonsAxisTooLow, {Variant(axis), Variant(minAxis)});
            AField->SetAsInteger(std::min(axis, maxAxis));
        };
    if (TField* f = AData->FindField(QStringLiteral("MaxWeight")))
        f->OnSetText = [](TField* AField, const QString& AText) {
            bool ok = false;
            const double v = ParseNumber(AText, ok);
            if (!ok)
                throw Exception(QStringLiteral("'%s' nie jest poprawną liczbą"), {Variant(AText)});
            // Above the limit the text is refused with a message. A negative number is not: it is
            // stored as 0 by the line below.
            if (v > 999.9)
                throw Exception(SELPWagonsMaxWeightTooHigh, {Variant(v), Variant(999.9)});
            AField->SetAsFloat(std::max(0.0, v));
        };
    if (TField* f = AData->FindField(FieldOf(wcLoadLength)))
        f->OnSetText = [](TField* AField, const QString& AText) {
            bool ok = false;
            const double v = ParseNumber(AText, ok);
            if (!ok)
                throw Exception(QStringLiteral("'%s' nie jest poprawną liczbą"), {Variant(AText)});
            if (v > 99.99)
                throw Exception(SELPWagonsLengthTooHigh, {Variant(v), Variant(99.99)});
            AField->SetAsFloat(std::max(0.0, v));
        };
    if (TField* f = AData->FindField(QStringLiteral("Mass")))
        f->OnSetText = [this](TField* AField, const QString& AText) {
            bool ok = false;
            const double v = ParseNumber(AText, ok);
            if (!ok)
                throw Exception(QStringLiteral("'%s' nie jest poprawną liczbą całkowitą"), {Variant(AText)});
            // The value is limited while still a double, so a very long number cannot overflow the
            // conversion to int. "12 345,7" becomes 12345, and the corrector then has the last
            // word before it is stored.
            int mass = int(std::clamp(std::trunc(v), 0.0, double(TELPWagon::MaxValueMass(TELPWagon::StaticClass()))));
            if (FViewModel)
                FViewModel->WagonMassTaraCorrect(mass);
            AField->SetAsInteger(mass);
        };
    if (TField* f = AData->FindField(QStringLiteral("MassDeclareByConsignor")))
        f->OnSetText = [this](TField* AField, const QString& AText) {
            bool ok = false;
            const double v = ParseNumber(AText, ok);
            if (!ok)
                throw Exception(QStringLiteral("'%s' nie jest poprawną liczbą całkowitą"), {Variant(AText)});
            // Treated like the tare above, but with the net mass's own maximum and corrector.
            // Without a view-model the limited value is stored as it is.
            int mass = int(std::clamp(std::trunc(v), 0.0, double(TELPWagon::MaxValueMassDeclareByConsignor(TELPWagon::StaticClass()))));
            if (FViewModel)
                FViewModel->WagonMassNettoCorrect(mass);
            AField->SetAsInteger(mass);
        };
}

// The check boxes: "Ochronny" and "Tara klienta" turn, "UTI" goes 0 -> 1
// -> 0 (2 is the model's own and turns to 0); the row posts at once.
bool TfELPWagonsGridForm::ToggleCell(int ACol, int ARow)
{
    const int id = FColumnIds.value(FGrid->Column(ACol), -1);
    if (id != wcProtective && id != wcTareByClient && id != wcUTI)
        return false;
    TDataSet* ds = WagonsData();
    TColumnEh* c = FGrid->Column(ACol);
    // Editing works on the data set's current record, so a click on any other row is turned down;
    // otherwise the box of the focused wagon would change instead of the one clicked.
    if (!FViewModel || !ds || !ds->Active() || !c->Field || ARow != ds->RecNo() - 1)
        return false;
    try {
        // A row already being edited or inserted stays in that state, and its pending values are
        // posted together with the box.
        if (ds->State() == dsBrowse)
            ds->Edit();
        if (id == wcUTI)
            c->Field->SetAsInteger(c->Field->AsInteger() == 0 ? 1 : 0);
        else
            c->Field->SetAsBoolean(!c->Field->AsBoolean());
        ds->Post();
    } catch (const Exception& e) {
        QApplication::beep();
        QToolTip::showText(QCursor::pos(), e.Message(), FGrid);
        // A refused post would leave the row in edit state with the turned value, so it is
        // cancelled. The answer is still true, as the click was dealt with.
        if (ds->State() != dsBrowse)
            ds->Cancel();
        return true;
    }
    FGrid->viewport()->update();
    return true;
}

// ---------------------------------------------------------------- actions, menus, navigator

void TfELPWagonsGridForm::CreateActions()
{
    FWagonsMenu = new QMenu(this);
    FWagonsMenu->setObjectName(QStringLiteral("pmWagons"));
    FCopyMenu = new QMenu(this);
    FCopyMenu->setObjectName(QStringLiteral("pmCopy"));
    for (const TActionText& t : ActionTexts) {
        auto* a = new THbAction(this);
        a->setText(QString::fromUtf8(t.Caption));
        a->setToolTip(QString::fromUtf8(t.Hint));
        a->setStatusTip(QString::fromUtf8(t.Hint));
        FActions.insert(t.Action, a);
    }
    // The layout may bring its own wording for this action; the general hint from the table is set
    // first and stays when the layout gives none.
    if (!FLayout.MassCorrectHint.isEmpty()) {
        Action(wgaMassCorrect)->setToolTip(FLayout.MassCorrectHint);
        Action(wgaMassCorrect)->setStatusTip(FLayout.MassCorrectHint);
    }
    auto on = [this](TELPWagonsGridAction AAction, std::function<void()> AProc) {
        connect(Action(AAction), &QAction::triggered, this, [AProc] { AProc(); });
    };
    on(wgaCollapseAll, [this] { FRules.CollapseAll(); });
    on(wgaExpandCommodity, [this] { ExpandAll(wdkCommodity); });
    on(wgaExpandUTI, [this] { ExpandAll(wdkUTI); });
    on(wgaExpandTechnicalProtection, [this] { ExpandAll(wdkTechnicalProtection); });
    on(wgaExpandSeal, [this] { ExpandAll(wdkSeal); });
    on(wgaSealsGenerate, [this] { SealsGenerate(); });
    on(wgaSealsClear, [this] { SealsClear(); });
    Action(wgaMassCorrect)->setCheckable(true);
    // The toggled signal also comes when code sets the check mark, not just on a user's click.
    // AttachViewModel therefore blocks signals while it copies the view-model's setting into the
    // action.
    connect(Action(wgaMassCorrect), &QAction::toggled, this, [this](bool AOn) {
        if (FViewModel)
            FViewModel->SetWagonMassCorrect(AOn);
    });
    for (TELPWagonsGridAction a : {wgaCollapseAll, wgaExpandCommodity, wgaExpandUTI, wgaExpandTechnicalProtection,
                                   wgaExpandSeal})
        FWagonsMenu->addAction(Action(a));
    FWagonsMenu->addSeparator();
    FWagonsMenu->addAction(Action(wgaSealsGenerate));
    FWagonsMenu->addAction(Action(wgaSealsClear));
    FWagonsMenu->addSeparator();
    FWagonsMenu->addAction(Action(wgaMassCorrect));

    // Positions 0 to 3 copy a single kind. Position 4 stands apart under a separator and copies
    // the four together, its list starting with units and then commodities. A hint missing from
    // the layout comes out empty.
    for (int i = 0; i < 5; ++i) {
        auto* a = new THbAction(this);
        a->setText(QString::fromUtf8(CopyCaptions[i]));
        a->setToolTip(FLayout.CopyHints.value(i));
        a->setStatusTip(FLayout.CopyHints.value(i));
        if (i == 4) {
            FCopyAll = a;
            FCopyMenu->addSeparator();
            connect(a, &QAction::triggered, this,
                    [this] { CopyDetailsDown({wdkUTI, wdkCommodity, wdkTechnicalProtection, wdkSeal}); });
        } else {
            const TELPWagonDetailKind kind = CopyKinds[i];
            FCopyActions.insert(int(kind), a);
            connect(a, &QAction::triggered, this, [this, kind] { CopyDetailsDown({kind}); });
        }
        FCopyMenu->addAction(a);
    }

    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        // The focused row may have changed state without a column move, so the actions are brought
        // up to date just before the menu shows them.
        UpdateActions();
        FWagonsMenu->popup(FGrid->mapToGlobal(APos));
    });
    auto* list = new TActionList(this);
    GridContextMenuPrepare(FGrid, list, FWagonsMenu);
}

void TfELPWagonsGridForm::CreateNavigator()
{
    FNavigator = new TDocumentGridNavigator(FGrid, this);
    // Inserting and refreshing are not offered on this navigator. Button may give null for a code,
    // which is tested.
    for (int b : {nbInsert, nbRefresh})
        if (QToolButton* button = FNavigator->Button(b))
            button->hide();
    auto make = [this](const QString& AName, const QString& AText, const QString& AHint) {
        auto* b = new QToolButton(FNavigator);
        b->setObjectName(AName);
        b->setText(AText);
        b->setToolTip(AHint);
        b->setAutoRaise(true);
        if (QLayout* l = FNavigator->layout())
            l->addWidget(b);
        return b;
    };
    FCollapseButton = make(QStringLiteral("btnCollapse"), QStringLiteral("−"), SCollapseHint);
    FCopyColumnButton = make(QStringLiteral("btnCopyColumn"), QStringLiteral("↓"), SCopyColumnHint);
    FCopyMenuButton = make(QStringLiteral("btnCopyMenu"), QStringLiteral("⇊"), FLayout.CopyMenuHint);
    connect(FCollapseButton, &QToolButton::clicked, this, [this] { FRules.CollapseAll(); });
    connect(FCopyColumnButton, &QToolButton::clicked, this, [this] { CopyColumnDown(); });
    connect(FCopyMenuButton, &QToolButton::clicked, this, [this] {
        UpdateActions();
        FCopyMenu->popup(QCursor::pos());
    });
}

void TfELPWagonsGridForm::UpdateActions()
{
    TELPWagonsGridFocus focus;
    focus.Row = FocusedRow();
    TColumnEh* col = FGrid->SelectedColumn();
    const int id = FColumnIds.value(col, -1);
    // Net mass can be typed on some wagons and not on others, so for that column the row decides
    // as well. The rules use this flag for the action that copies a column downwards.
    focus.ColumnEditable = col && GridColumnEditable(col) &&
                           (id != wcMassNetto || (FViewModel && FViewModel->WagonMassNettoEditable(focus.Row, true)));
    // Without a view-model the whole set is disabled, whatever the rules would answer, so the
    // commands cannot be started from the menu.
    for (auto it = FActions.cbegin(); it != FActions.cend(); ++it)
        it.value()->setEnabled(FViewModel && FRules.ActionEnabled(TELPWagonsGridAction(it.key()), focus));
    const bool copy = FViewModel && FRules.ActionEnabled(wgaCopyDetails, focus);
    for (THbAction* a : FCopyActions)
        a->setEnabled(copy);
    FCopyAll->setEnabled(copy);
    FCollapseButton->setEnabled(Action(wgaCollapseAll)->isEnabled());
    FCopyColumnButton->setEnabled(FViewModel && FRules.ActionEnabled(wgaCopyColumn, focus));
    FCopyMenuButton->setEnabled(copy);
}

void TfELPWagonsGridForm::Add(QAction* AMenuItem)
{
    TQDPopupMenuParentMenuSupport(FWagonsMenu).Add(AMenuItem);
}

IPtr<IHbChangedNotified> TfELPWagonsGridForm::CreateInvalidateNotified()
{
    // The notifier is handed out and may live longer than the form, hence the guarded pointer. The
    // wagon row shows the NHM taken from its commodities, so a change there needs a repaint though
    // no wagon field has changed.
    QPointer<THbDBGridEh> grid(FGrid);
    return IPtr<IHbChangedNotified>(new THbChangedNotifiedProc([grid](TObject*, const THbNameSet& ANames) {
        if (grid && (ANames.contains(QStringLiteral("NHM")) || ANames.contains(QStringLiteral("NHMName"))))
            grid->viewport()->update();
    }));
}

// ---------------------------------------------------------------- details

void TfELPWagonsGridForm::CreateDetailLevels()
{
    FDetails = new TGridDetailRows(FGrid, FLayout.DetailHeight);
    // The function is kept and called when a row opens on that level, so grids and data sets exist
    // only for levels actually shown.
    for (int level = 0; level < ELPWagonsGridLevelCount; ++level)
        FDetails->AddLevel(FLayout.LevelCaptions.value(level), [this, level](int ARow, QWidget* AParent) {
            return CreateDetailView(level, ARow, AParent);
        });
    // Hidden until the rules say otherwise: SyncDetails sets the visibility of this tab and of the
    // commodity tab at each change.
    FDetails->SetLevelVisible(wglUTI, false);
    FRestorer = IPtr<TGridViewStateRestorer>(new TGridViewStateRestorer(FDetails));
    // Returning false stops the widget from opening the row by itself. The rules record the wish
    // and raise OnChanged, SyncDetails calls RowExpand, and this hook is entered a second time
    // with FSyncing set and lets it pass.
    FDetails->OnRowExpanding = [this](int ARow, int& ADetail) {
        if (FSyncing)
            return true;
        // the user's toggle goes through the rules first, which then open it
        int level = ADetail;
        FRules.RowExpanding(ARow, level, FRestorer && FRestorer->StateSaved(), FRestorer && FRestorer->Expanded(ARow));
        return false;
    };
    FDetails->OnRowCollapsed = [this](int ARow) {
        if (!FSyncing)
            FRules.RowCollapsed(ARow);
    };
    FDetails->OnRowDetailChanged = [this](int ARow, int ADetail) {
        if (!FSyncing)
            FRules.RowLevelChanged(ARow, ADetail);
    };
    // Open rows are kept by row number, and a reload can put another wagon under the same number,
    // so they are closed instead of carried over.
    FDetails->OnReloaded = [this] {
        if (!FSyncing)
            FRules.CollapseAll();
    };
}

// The detail rows follow the rules: the goods tab shown, the rows open on
// their tabs, the others closed.
void TfELPWagonsGridForm::SyncDetails()
{
    if (FSyncing)
        return;
    // Closing and opening rows below runs the hooks of CreateDetailLevels. The flag stops them
    // from reporting those steps to the rules as if the user had made them.
    FSyncing = true;
    FGrid->setUpdatesEnabled(false);
    FDetails->BeginUpdate();
    // Tabs are shown or hidden before rows are opened, so a row is not sent to a tab that is still
    // hidden.
    FDetails->SetLevelVisible(wglCommodity, FRules.LevelVisible(wglCommodity));
    FDetails->SetLevelVisible(wglUTI, FRules.LevelVisible(wglUTI));
    // Rows that must close go first. In the second loop a row already open on the right tab is
    // left alone, so its grid, focus and any unfinished input survive a change elsewhere.
    for (int row : FDetails->ExpandedRows())
        if (!FRules.RowExpanded(row))
            FDetails->RowCollapse(row);
    for (int row : FRules.ExpandedRows())
        if (FDetails->RowActiveDetail(row) != FRules.RowLevel(row) || !FDetails->RowExpanded(row))
            FDetails->RowExpand(row, FRules.RowLevel(row));
    FDetails->EndUpdate();
    FGrid->setUpdatesEnabled(true);
    FSyncing = false;
    UpdateActions();
}

void TfELPWagonsGridForm::ExpandAll(TELPWagonDetailKind AKind, int AFromRow)
{
    if (!FViewModel)
        return;
    FExpanding = true;
    FRules.ExpandAll(AKind, AFromRow);
    FExpanding = false;
}

TDBGridEh* TfELPWagonsGridForm::DetailGrid(int ARow, int ALevel) const
{
    auto* view = dynamic_cast<TDetailView*>(FDetails->DetailView(ARow, ALevel));
    // Null when the row is closed or its level has no view yet, so callers must test the result.
    return view ? view->Grid : nullptr;
}

TDocumentGridNavigator* TfELPWagonsGridForm::DetailNavigator(int ARow, int ALevel) const
{
    auto* view = dynamic_cast<TDetailView*>(FDetails->DetailView(ARow, ALevel));
    return view ? view->Navigator : nullptr;
}

namespace {
// The id of the object of a row of an object data set (0 when none).
int64_t RowObjectId(TDataSet* AData, int ARow)
{
    // Works just for rows backed by objects with an id. Zero means there is none, and the callers
    // then make no detail view, since a filter on 0 would tie the details to nothing.
    auto* objects = dynamic_cast<TObjectDataSet*>(AData);
    auto* item = objects ? dynamic_cast<TStructPointerIdData*>(objects->RowObject(ARow)) : nullptr;
    return item ? int64_t(item->Id()) : 0;
}

// Opens the editor of the grid's focused cell once the insert or the list
// that asked for it is done; ADropDown: the editor's list drops down too;
// ASelect: its text comes selected, to be typed over.
void EditFocusedCellLater(TDBGridEh* AGrid, bool ADropDown = false, bool ASelect = false)
{
    // one editor for all the changes one event makes
    if (AGrid->property("carvEditPending").toBool())
        return;
    // The first request of an event decides: later ones are dropped together with their ADropDown
    // and ASelect.
    AGrid->setProperty("carvEditPending", true);
    // A zero timer fires once the running event is finished. Opening an editor inside an insert or
    // while a list is closing would be undone by the focus and data changes still to come.
    QTimer::singleShot(0, AGrid, [grid = QPointer<TDBGridEh>(AGrid), ADropDown, ASelect] {
        if (grid)
            grid->setProperty("carvEditPending", false);
        if (!grid || !grid->currentIndex().isValid())
            return;
        // opens nothing while another editor is open
        grid->edit(grid->currentIndex());
        const QRect cell = grid->visualRect(grid->currentIndex());
        // The view's edit call does not hand back the editor, so it is looked for among the
        // viewport's direct children by its place over the cell.
        if (ADropDown)
            for (QComboBox* combo : grid->viewport()->findChildren<QComboBox*>(Qt::FindDirectChildrenOnly))
                if (combo->isVisible() && combo->geometry().intersects(cell))
                    combo->showPopup();
        if (ASelect)
            for (QWidget* editor : grid->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!editor->isVisible() || !editor->geometry().intersects(cell))
                    continue;
                // The editor may be a plain line, a spin box or the button editor, whose line sits
                // one level down; the search inside it covers that last case.
                auto* line = qobject_cast<QLineEdit*>(editor);
                if (!line)
                    line = editor->findChild<QLineEdit*>();
                if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor))
                    spin->selectAll();
                else if (line)
                    line->selectAll();
            }
    });
}

inline const QString SELPWagonsListValueTooHigh =
    QStringLiteral("Przekroczona wartość w kolumnie %s: %s.\r\nMaksymalna wartość to: %s.");
inline const QString SELPWagonsListValueTooLow =
    QStringLiteral("Nieprawidłowa wartość w kolumnie %s: %s.\r\nMinimalna wartość to: %s.");

// A detail list's number columns take what their spin editors would: a
// value outside the column's range is refused at the cell, as the wagons'
// own ranges are; whole numbers drop their fraction.
void InstallListFieldRules(TDataSet* AData, int ALevel, IELPWagonsEditVM* AViewModel)
{
    struct TRange {
        const char* Field;
        const char* Caption;
        double Min;
        double Max;
        bool Whole;
    };
    // Filled by level and read once at the end. Units and wagon commodities have no entry, so the
    // method returns early and their columns keep the field's own behaviour.
    std::vector<TRange> ranges;
    switch (ALevel) {
    case lvPackages:
        ranges.push_back({"Amount", "Liczba", 0, 99999, true});
        break;
    case wglTechnicalProtection: {
        IPtr<IELPWagonTechnicalProtectionEditVM> vm = AViewModel ? AViewModel->WagonDetailsTechnicalProtectionVM() : nullptr;
        // The upper limits for loading equipment belong to the view-model; without one no rule is
        // installed for that list.
        if (!vm)
            return;
        ranges.push_back({"Amount", "Liczba", 1, double(vm->ItemMaxValueAmount()), true});
        ranges.push_back({"MassItem", "Masa sztuki", 0, vm->ItemMaxValueMassItem(), false});
        ranges.push_back({"Mass", "Masa", 0, vm->ItemMaxValueMass(), false});
        ranges.push_back({"Volume", "Pojemność", 0, vm->ItemMaxValueVolume(), false});
        break;
    }
    case wglSeal:
    case lvUTISeal:
        // With the lower bound of 1, clearing the count of a seal is refused as well, since an
        // empty text reads as 0.
        ranges.push_back({"Amount", "Liczba", 1, 999, true});
        break;
    default:
        return;
    }
    for (const TRange& r : ranges)
        if (TField* f = AData->FindField(QString::fromLatin1(r.Field)))
            f->OnSetText = [r](TField* AField, const QString& AText) {
                bool ok = false;
                double v = ParseNumber(AText, ok);
                if (!ok)
                    throw Exception(r.Whole ? QStringLiteral("'%s' nie jest poprawną liczbą całkowitą")
                                            : QStringLiteral("'%s' nie jest poprawną liczbą"),
                                    {Variant(AText)});
                // The fraction goes before the range is tested: in a seal's count "999,9" passes
                // as 999 and "0,5" is refused as 0. Columns with fractions are tested on the value
                // as typed.
                if (r.Whole)
                    v = std::trunc(v);
                auto text = [](double AValue) { return FormatFloat(QStringLiteral("0.##"), AValue); };
                const QString caption = QString::fromUtf8(r.Caption);
                if (v > r.Max)
                    throw Exception(SELPWagonsListValueTooHigh, {Variant(caption), Variant(text(v)), Variant(text(r.Max))});
                if (v < r.Min)
                    throw Exception(SELPWagonsListValueTooLow, {Variant(caption), Variant(text(v)), Variant(text(r.Min))});
                if (r.Whole)
                    AField->SetAsInteger(int(v));
                else
                    AField->SetAsFloat(v);
            };
}

// After a confirmed choice from a pick-list the focus goes on (past the
// names an NHM wrote, else to the next editable column) and that cell's
// editor opens with its text selected.
void FocusAfterChoice(THbDBGridEh* AGrid, bool ANHM)
{
    // With an NHM the two name columns are skipped, since the choice has just filled them.
    // Otherwise the next editable column is taken, and without one the focus stays.
    if (ANHM)
        FocusAfterNHM(AGrid);
    else if (TColumnEh* next = GridViewNextEditableColumn(AGrid))
        AGrid->SetSelectedIndex(next->Index());
    AGrid->viewport()->update();
    // Opened with a delay because the pick-list's button, and the editor it sits in, may still be
    // handling the click.
    EditFocusedCellLater(AGrid, false, true);
}
} // namespace

QWidget* TfELPWagonsGridForm::CreateDetailView(int ALevel, int ARow, QWidget* AParent)
{
    TDataSet* wagons = WagonsData();
    if (!FViewModel || !wagons || !wagons->Active())
        return nullptr;
    // the details name their wagon by its object's id
    const int64_t id = RowObjectId(wagons, ARow);
    // A row without an object id gets no view, and the level stays empty.
    return id != 0 ? CreateListView(ALevel, id, ARow, AParent) : nullptr;
}

// Builds the view in an order the steps rely on: the data set with its filter and hooks, the
// columns, the link between them, then the delegates. Editors come first, second lines look for
// the delegate the editors installed, and unit columns and lookups are put on last. The same route
// serves outer and nested levels.
QWidget* TfELPWagonsGridForm::CreateListView(int ALevel, int64_t AMasterId, int ARow, QWidget* AParent)
{
    auto* view = new TDetailView(AParent);
    view->Level = ALevel;
    view->Row = ARow;
    view->MasterId = Variant::FromInteger(AMasterId, varInt64);
    view->Source.reset(new TDataSource);
    switch (ALevel) {
    case wglCommodity:
        view->Data = FViewModel->CreateDataSetCommodity(view->Source.get());
        break;
    case wglUTI:
        view->Data = FViewModel->CreateDateSetUTI(view->Source.get());
        break;
    case wglTechnicalProtection:
        view->Data = FViewModel->CreateDataSetTechnicalProtection(view->Source.get());
        break;
    case wglSeal:
        view->Data = FViewModel->CreateDataSetSeals(view->Source.get());
        break;
    case lvPackages:
        view->Data = FViewModel->CreateDataSetCommodityPackages(view->Source.get());
        break;
    case lvUTICommodity:
        view->Data = FViewModel->CreateDataSetUTICommodities(view->Source.get());
        break;
    default:
        view->Data = FViewModel->CreateDataSetUTISeals(view->Source.get());
        break;
    }
    TDataSet* ds = view->Data;
    const Variant master = view->MasterId;
    const int64_t masterId = master.ToInt64();
    // The data set covers the details of the whole document; the filter leaves those of one
    // master. The id is captured by value, so the function does not depend on the view still being
    // there.
    ds->SetOnFilterRecord([masterId](TDataSet* AData, bool& AAccept) {
        TField* m = AData->FindField(QStringLiteral("MasterId"));
        AAccept = m && !m->IsNull() && m->AsLargeInt() == masterId;
    });
    ds->SetFiltered(true);
    // A new row must carry the master's id from the start, otherwise the filter would hide it and
    // it would belong to no wagon.
    ds->OnNewRecord = [masterId](TDataSet* AData) {
        if (TField* m = AData->FindField(QStringLiteral("MasterId")))
            m->SetAsLargeInt(masterId);
    };
    // a new row opens its pick-list at once (a cancelled choice takes it
    // back); a new UTI row copies the nearest unit's data
    QPointer<TDetailView> viewRef(view);
    // An earlier handler is kept and runs first. The guarded reference matters because a pick-list
    // is a modal dialog, during which the view may be closed.
    ds->AfterInsert = [this, viewRef, ALevel, prev = ds->AfterInsert](TDataSet* AData) {
        if (prev)
            prev(AData);
        if (!viewRef)
            return;
        if (ALevel == wglUTI)
            UTINewRow(viewRef->Grid, AData, viewRef->Row);
        else if (ALevel != wglSeal && ALevel != lvUTISeal && PickFor(AData, ALevel, true))
            FocusAfterChoice(viewRef->Grid, ALevel == wglCommodity || ALevel == lvUTICommodity);
    };
    if (ALevel == wglUTI)
        if (TField* kind = ds->FindField(QStringLiteral("Kind")))
            kind->OnChange = [this, viewRef](TField* AField) {
                // The defaults written below can set the kind again, and so can copying a
                // neighbour in UTINewRow; FKindChanging keeps either from starting this handler a
                // second time.
                if (!viewRef || !FViewModel || FKindChanging)
                    return;
                TDataSet* d = AField->DataSet();
                // Defaults belong to a change made by the user. Outside edit and insert state the
                // row is left untouched.
                if (d->State() != dsEdit && d->State() != dsInsert)
                    return;
                IPtr<IELPWagonUTIEditVM> uti = FViewModel->WagonDetailsUTIVM();
                if (!uti)
                    return;
                QString focus;
                FKindChanging = true;
                uti->UTIKindSetDefaultValues(AField->AsInteger(), d, focus);
                FKindChanging = false;
                if (TColumnEh* c = GridViewColumnByFieldName(viewRef->Grid, focus)) {
                    viewRef->Grid->SetSelectedIndex(c->Index());
                    // For the length code the focus moves there but no editor opens by itself; any
                    // other field named by the view-model goes straight into editing.
                    if (focus != QStringLiteral("CodeLength"))
                        EditFocusedCellLater(viewRef->Grid);
                }
            };
    InstallListFieldRules(ds, ALevel, FViewModel.get());
    view->Source->SetDataSet(ds);

    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    view->Grid = new THbDBGridEh(view);
    // Font and line height follow the wagons grid, so a detail record is as high as a wagon's. The
    // height is also the base that a two-line list doubles.
    view->Grid->setFont(FGrid->font());
    view->Grid->verticalHeader()->setDefaultSectionSize(FGrid->verticalHeader()->defaultSectionSize());
    // Levels and nested lists share one numbering, which is the index here. A layout without an
    // entry for this number makes at() throw.
    const TELPWagonsGridList& list = FLayout.Lists.at(size_t(ALevel));
    view->Grid->setObjectName(QString::fromLatin1(list.ObjectName));
    view->Grid->Columns().BeginUpdate();
    TDBGridEhBands* bands = nullptr;
    std::vector<std::pair<TColumnEh*, const TELPWagonsGridListColumn*>> made;
    for (const TELPWagonsGridListColumn& d : list.Columns) {
        TColumnEh* c = AddColumn(view->Grid, QString::fromUtf8(d.Caption), QString::fromLatin1(d.Field),
                                 QString::fromUtf8(d.Sample));
        c->Width = std::max(c->Width, d.MinWidth);
        SetAlternateCaption(c, d.AlternateCaption);
        // The definition is kept by address, which holds because the list is a reference into
        // FLayout and is not changed while the view is built.
        made.emplace_back(c, &d);
        if (d.Band >= 0) {
            // The band header is made with the first column that asks for one, so a list without
            // bands keeps a plain header.
            if (!bands) {
                bands = new TDBGridEhBands(view->Grid);
                for (const QString& b : list.Bands)
                    bands->Add(b);
            }
            bands->SetColumnBand(c, d.Band);
        }
        // The running number is recognised by its caption, as it has no field. It shows the drawn
        // row plus one, hence follows the filtered order within this wagon.
        if (QString::fromUtf8(d.Caption) == QStringLiteral("Lp.")) {
            GridColumnRecNoPrepare(c);
            c->OnGetCellParams = [grid = view->Grid](TColumnEh*, bool, TColCellParamsEh& AParams) {
                AParams.Text = QString::number(grid->DrawRow() + 1);
            };
        }
    }
    // the second line: a hidden column under each first-line one that has a field there
    for (auto& [first, d] : made)
        if (d->Second && *d->Second) {
            // A definition has three states: a null name means no second line, an empty name a
            // blank cell, and any other name a real field. Its column is added after the visible
            // ones, so the indexes already used as keys do not shift.
            TColumnEh* c = AddColumn(view->Grid, QString::fromUtf8(d->SecondCaption), QString::fromLatin1(d->Second),
                                     QString());
            c->Width = first->Width;
            view->SecondLine.insert(first->Index(), {c->Index(), d->SecondReadOnly});
        } else if (d->Second) {
            view->SecondLine.insert(first->Index(), {-1, true});
        }
    view->Grid->Columns().EndUpdate();
    view->Grid->SetDataSource(view->Source.get());
    PrepareDetailEditors(view->Grid, ds, ALevel, ARow);
    if (!view->SecondLine.isEmpty())
        PrepareTwoLines(view->Grid, view->SecondLine, Styles(), [this, grid = view->Grid](int ACol, QWidget* AEditor) {
            EditorKeyboard(grid->Column(ACol), AEditor);
        });
    if (ALevel == wglUTI)
        PrepareUTIGrid(view->Grid, ARow);
    // Lookups wrap whatever delegate a column has by now, so they come after the detail and unit
    // delegates. ListPrepared follows with the finished grid.
    PrepareLookups(view->Grid, ALevel);
    ListPrepared(ALevel, view->Grid, ds, ARow);
    layout->addWidget(view->Grid, 1);
    // nested levels: packages under a commodity, commodities and seals under a unit
    if (ALevel == wglCommodity || ALevel == wglUTI) {
        auto* nested = new TGridDetailRows(view->Grid, 110);
        // The nested rows are built later, when the user opens one; the guarded pointer tells
        // whether this view is still there then.
        QPointer<TDetailView> owner(view);
        auto level = [this, owner, ARow](int AKind) {
            return [this, owner, ARow, AKind](int ANestedRow, QWidget* AParent) -> QWidget* {
                if (!owner || !FViewModel)
                    return nullptr;
                // The object of this list's row becomes the master of the nested one: a package
                // belongs to the commodity, not to the wagon. The wagon's row number is passed
                // through unchanged.
                const int64_t id = RowObjectId(owner->Data, ANestedRow);
                return id != 0 ? CreateListView(AKind, id, ARow, AParent) : nullptr;
            };
        };
        if (ALevel == wglCommodity) {
            nested->AddLevel(QString(), level(lvPackages));
        } else {
            nested->AddLevel(QStringLiteral("&Towary"), level(lvUTICommodity));
            nested->AddLevel(QStringLiteral("Plom&by"), level(lvUTISeal));
        }
    }
    view->Navigator = new TDocumentGridNavigator(view->Grid, view);
    for (int b : {nbInsert, nbRefresh})
        if (QToolButton* button = view->Navigator->Button(b))
            button->hide();
    // Nested lists stop here, without a copy button. LevelKinds has entries for the outer levels
    // alone, so the lookup further down must not be reached with a nested number.
    if (ALevel >= ELPWagonsGridLevelCount) {
        layout->addWidget(view->Navigator);
        GridViewsPrepare(view->Grid, view->Navigator);
        return view;
    }
    auto* copy = new QToolButton(view->Navigator);
    copy->setObjectName(QStringLiteral("btnCopyDetails"));
    copy->setText(QStringLiteral("⇊"));
    copy->setToolTip(FLayout.ListCopyHints.value(ALevel));
    copy->setAutoRaise(true);
    if (QLayout* l = view->Navigator->layout())
        l->addWidget(copy);
    const TELPWagonDetailKind kind = LevelKinds[ALevel];
    connect(copy, &QToolButton::clicked, this, [this, kind] { CopyDetailsDown({kind}); });
    // The last wagon has no follower to copy to: with three wagons the button works on rows 0 and
    // 1 and is off on row 2.
    copy->setEnabled(ARow < (FViewModel ? FViewModel->WagonCount() : 0) - 1);
    layout->addWidget(view->Navigator);
    GridViewsPrepare(view->Grid, view->Navigator);
    return view;
}

// The cell editors of a detail grid: the pick-list columns as button
// editors (a choice moves to the next editable column), the texts only
// where the row's code allows typing, an NHM shown in its display format.
void TfELPWagonsGridForm::PrepareDetailEditors(THbDBGridEh* AGrid, TDataSet* AData, int ALevel, int AWagonRow)
{
    QPointer<THbDBGridEh> grid(AGrid);
    // One delegate, owned by the grid, serves the columns of this list. Its hooks hold the grid by
    // guarded pointer and do nothing once it has gone.
    auto* d = new TDetailDelegate(AGrid->itemDelegate(), AGrid);
    d->Editable = [this, grid, AData, ALevel, AWagonRow](int ACol) {
        TColumnEh* c = grid ? grid->Column(ACol) : nullptr;
        if (c && ALevel == wglUTI && c->FieldName == QStringLiteral("MassDeclaredByConsignor"))
            return FViewModel && FViewModel->WagonDetailsUTIMassNettoEditable(AWagonRow, AData->RecNo() - 1, true);
        return c && DetailCellEditable(AData, ALevel, c->FieldName);
    };
    // Set for units alone, and of their columns just the number answers: the icon marks a number
    // used more than once. The text returned with it is dropped here, as tips come from Hint.
    if (ALevel == wglUTI)
        d->Status = [this, grid, AWagonRow](int ACol, int ARow) {
            TColumnEh* c = grid ? grid->Column(ACol) : nullptr;
            IPtr<IELPWagonUTIEditVM> uti = FViewModel ? FViewModel->WagonDetailsUTIVM() : nullptr;
            if (!c || !uti || c->FieldName != QStringLiteral("Number"))
                return vsOk;
            QString text;
            return uti->UTINumberDuplicated(AWagonRow, ARow, text);
        };
    d->Made = [this, grid](int ACol, QWidget* AEditor) {
        if (grid)
            EditorKeyboard(grid->Column(ACol), AEditor);
    };
    // The hint is worked out from the stored value of the hovered row, not from the text shown,
    // which may already be a name or a formatted number.
    d->Hint = [this, grid, ALevel](int ACol, int ARow) {
        TColumnEh* c = grid ? grid->Column(ACol) : nullptr;
        TDataSet* ds = grid ? grid->DataSource()->DataSet() : nullptr;
        if (!c || !c->Field || !ds || ARow < 0 || ARow >= ds->RecordCount())
            return QString();
        return ListCellHint(ALevel, c->FieldName, VarToStr(ds->RowValue(ARow, c->Field)));
    };
    // The text goes to the current record, which is where an editor can be open; record numbers
    // start at 1, hence the subtraction.
    d->Commit = [grid](int ACol, const QString& AText) {
        if (grid)
            grid->SetCellText(grid->DataSource()->DataSet()->RecNo() - 1, ACol, AText);
    };
    d->ButtonEditor = [this, grid, AData, ALevel](int ACol, int ARow, QWidget* AParent) -> TCellButtonEdit* {
        TColumnEh* c = grid ? grid->Column(ACol) : nullptr;
        // the current record's cells only, as the grid's own editors
        if (!c || !grid->CanEditCell(ARow, ACol))
            return nullptr;
        const QString f = c->FieldName;
        auto is = [&](const char* name) { return f.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
        // NHM and RID count for commodities of wagons and of units alike, the cargo kind for
        // packages and the protection code for loading equipment. The same name in another list
        // gets an ordinary editor.
        const bool nhm = is("NHM") && (ALevel == wglCommodity || ALevel == lvUTICommodity);
        const bool rid = is("RID_Id") && (ALevel == wglCommodity || ALevel == lvUTICommodity);
        const bool code = (is("CargoKind") && ALevel == lvPackages) ||
                          (is("ProtectionCode") && ALevel == wglTechnicalProtection);
        if (!nhm && !rid && !code)
            return nullptr;
        // RID and cargo kind come from the pick-list alone, so their text is read-only; NHM and
        // the protection code may be typed too. RID is the one that can also be cleared.
        auto* e = new TCellButtonEdit(AParent, rid || is("CargoKind"), rid);
        e->Line->setText(c->Field ? c->Field->Text() : QString());
        // Runs after a confirmed choice and not after a cancel, so a closed pick-list leaves the
        // user in the same cell.
        auto after = [grid, nhm] {
            if (grid)
                FocusAfterChoice(grid, nhm);
        };
        connect(e->Pick, &QToolButton::clicked, this, [this, AData, ALevel, rid, after] {
            if (rid ? PickRID(AData, ALevel, false) : PickFor(AData, ALevel, false))
                after();
        });
        if (e->Clear)
            connect(e->Clear, &QToolButton::clicked, this, [this, AData, ALevel, grid] {
                PickRID(AData, ALevel, true);
                if (grid)
                    grid->viewport()->update();
            });
        return e;
    };
    for (int i = 0; i < AGrid->ColumnCount(); ++i)
        AGrid->setItemDelegateForColumn(i, d);
    // an NHM of 11 digits shows its first 8 in the NHM format
    if (TColumnEh* c = GridViewColumnByFieldName(AGrid, QStringLiteral("NHM")))
        c->OnGetCellParams = [](TColumnEh*, bool, TColCellParamsEh& AParams) {
            // Eleven digits are cut to the first eight and then grouped: 12345678901 is shown as
            // "1234 56 78". A text of another length, or with other characters, stays as it is
            // stored.
            QString t = AParams.Text.trimmed();
            static const QRegularExpression digits(QStringLiteral("^\\d+$"));
            if (t.size() == 11 && digits.match(t).hasMatch())
                t = t.left(8);
            if (t.size() == 8 && digits.match(t).hasMatch())
                AParams.Text = t.left(4) + u' ' + t.mid(4, 2) + u' ' + t.mid(6, 2);
        };
    // The lists name their mass fields differently, so the three names are tried in turn. Loading
    // equipment is left out because its masses may have fractions, which this format would round
    // away.
    for (const char* mass : {"MassDeclareByConsignor", "MassDeclaredByConsignor", "Mass"})
        if (TColumnEh* c = GridViewColumnByFieldName(AGrid, QString::fromLatin1(mass)); c && ALevel != wglTechnicalProtection) {
            c->Alignment = taRightJustify;
            c->OnGetCellParams = [](TColumnEh* AColumn, bool, TColCellParamsEh& AParams) {
                if (AColumn->Field && !AColumn->Field->IsNull())
                    AParams.Text = MassText(AColumn->Field->AsFloat());
            };
        }
}

// The UTI grid: the kind shown by its name, the two lists as cell editors,
// the number in the UTI number style (the error one while it fails its
// kind's check), the net mass of a unit with commodities shown as theirs.
void TfELPWagonsGridForm::PrepareUTIGrid(THbDBGridEh* AGrid, int AWagonRow)
{
    IPtr<IELPWagonUTIEditVM> uti = FViewModel ? FViewModel->WagonDetailsUTIVM() : nullptr;
    if (!uti)
        return;
    QPointer<THbDBGridEh> gridRef(AGrid);
    if (TColumnEh* netto = GridViewColumnByFieldName(AGrid, QStringLiteral("MassDeclaredByConsignor")))
        netto->OnGetCellParams = [uti, gridRef, AWagonRow](TColumnEh* AColumn, bool, TColCellParamsEh& AParams) {
            TDataSet* d = AColumn->Field ? AColumn->Field->DataSet() : nullptr;
            int mass = 0;
            // The commodities' mass takes the place of the unit's own while the data set is
            // browsed. During an edit the field's value is shown instead, so the user sees what is
            // being typed.
            if (gridRef && d && d->State() == dsBrowse && uti->CommodityMass(AWagonRow, gridRef->DrawRow(), mass))
                AParams.Text = MassText(mass);
            else if (AColumn->Field && !AColumn->Field->IsNull())
                AParams.Text = MassText(AColumn->Field->AsFloat());
        };
    TColumnEh* kind = GridViewColumnByFieldName(AGrid, QStringLiteral("Kind"));
    TColumnEh* length = GridViewColumnByFieldName(AGrid, QStringLiteral("CodeLength"));
    if (kind)
        kind->OnGetCellParams = [uti](TColumnEh* AColumn, bool, TColCellParamsEh& AParams) {
            TDataSet* kinds = nullptr;
            try {
                kinds = uti->UTIKinds();
            } catch (const Exception&) {
                return;  // no dictionary: the code stays
            }
            TField* key = kinds ? kinds->FindField(QStringLiteral("Kod")) : nullptr;
            TField* name = kinds ? kinds->FindField(QStringLiteral("Nazwa")) : nullptr;
            if (!key || !name || !AColumn->Field)
                return;
            const QString code = AColumn->Field->AsString();
            // The dictionary is searched for the stored code. If no row has it, the function ends
            // without touching the text and the cell shows the code.
            for (int r = 0; r < kinds->RecordCount(); ++r)
                if (VarToStr(kinds->RowValue(r, key)) == code) {
                    AParams.Text = VarToStr(kinds->RowValue(r, name));
                    return;
                }
        };
    QPointer<THbDBGridEh> grid(AGrid);
    // This is the grid's own delegate, not the column's, so for the kind and the length code the
    // lists take the place of the detail delegate set earlier.
    auto* inner = AGrid->itemDelegate();
    auto* lists = new TListsDelegate(inner, AGrid);
    lists->Create = [uti, grid, kind, length](int ACol, QWidget* AParent) -> QWidget* {
        if (!grid)
            return nullptr;
        TColumnEh* c = grid->Column(ACol);
        if (c != kind && c != length)
            return nullptr;
        auto* combo = new TListCombo(AParent);
        combo->setObjectName(c == kind ? QStringLiteral("cbUTIKind") : QStringLiteral("cbUTICodeLength"));
        combo->setMaxVisibleItems(20);
        TDataSet* ds = grid->DataSource()->DataSet();
        try {
            if (c == kind) {
                ComboFill(combo, uti->UTIKinds(), {QStringLiteral("Nazwa")});
                // closing the list posts the row
                combo->OnHide = [grid, combo] {
                    if (!grid || combo->currentIndex() < 0)
                        return;
                    // The data set is asked for again when the list closes. A browsed row is put
                    // into edit state first, then the kind is written and posted, which runs the
                    // kind's defaults on the way.
                    TDataSet* d = grid->DataSource()->DataSet();
                    TField* f = d->FindField(QStringLiteral("Kind"));
                    if (!f)
                        return;
                    if (d->State() == dsBrowse)
                        d->Edit();
                    f->SetAsString(combo->currentData().toString());
                    d->Post();
                };
            } else {
                ComboFill(combo, uti->UTILengthCodes(), {QStringLiteral("Kod"), QStringLiteral("Nazwa")});
                // Before the list drops down it is narrowed to the row's kind. Filling clears the
                // combo, so the chosen key is read first and looked up again; a code that the kind
                // does not allow ends as no selection.
                combo->OnShow = [uti, combo, ds] {
                    TField* k = ds->FindField(QStringLiteral("Kind"));
                    uti->UTILengthCodesKindSet(k ? k->AsInteger() : 0);
                    const QVariant current = combo->currentData();
                    ComboFill(combo, uti->UTILengthCodes(), {QStringLiteral("Kod"), QStringLiteral("Nazwa")});
                    combo->setCurrentIndex(combo->findData(current));
                };
                // The limit by kind sits in the view-model's list, not in the combo, so it is
                // lifted on closing. The full list is then loaded and the chosen key found in it
                // again.
                combo->OnHide = [uti, combo] {
                    const QVariant current = combo->currentData();
                    uti->UTILengthCodesKindClear();
                    ComboFill(combo, uti->UTILengthCodes(), {QStringLiteral("Kod"), QStringLiteral("Nazwa")});
                    combo->setCurrentIndex(combo->findData(current));
                };
            }
        } catch (const Exception&) {
            // without the carrier's dictionaries the list stays empty
        }
        // An unknown code gives index -1, which the commit below ignores, so the stored value
        // stays.
        if (TField* f = c->Field)
            combo->setCurrentIndex(combo->findData(f->AsString()));
        return combo;
    };
    lists->Commit = [grid](int ACol, QWidget* AEditor) {
        auto* combo = qobject_cast<QComboBox*>(AEditor);
        if (!grid || !combo || combo->currentIndex() < 0)
            return;
        grid->SetCellText(grid->DataSource()->DataSet()->RecNo() - 1, ACol, combo->currentData().toString());
    };
    for (TColumnEh* c : {kind, length})
        if (c)
            AGrid->setItemDelegateForColumn(c->Index(), lists);
    // the number: its kind's mask and length, upper case, the error colour
    ELPUTINumberColumnPrepare(AGrid, GridViewColumnByFieldName(AGrid, QStringLiteral("Number")), uti, Styles());
}

// A new UTI row takes the kind, length code, NHM code and mass of the
// nearest unit and the focus goes to the field the view-model names.
void TfELPWagonsGridForm::UTINewRow(TDBGridEh* AGrid, TDataSet* AData, int AWagonRow)
{
    if (!FViewModel)
        return;
    IPtr<IELPWagonUTIEditVM> uti = FViewModel->WagonDetailsUTIVM();
    QString focus;
    // Copying writes the kind along with the other fields. With the flag up, the kind's change
    // handler stays quiet and does not put its defaults over the copied values.
    FKindChanging = true;
    const bool copied = uti && uti->CopyDefaultDataFrom(AWagonRow, AData, focus);
    FKindChanging = false;
    // Without a unit to copy from, the user has to begin with the kind.
    if (!copied)
        focus = QStringLiteral("Kind");
    if (TColumnEh* c = GridViewColumnByFieldName(AGrid, focus)) {
        AGrid->SetSelectedIndex(c->Index());
        // the copied field's editor opens; without a unit to copy the kind list drops down
        EditFocusedCellLater(AGrid, !copied);
    }
}

void TfELPWagonsGridForm::DetailAppend(int ARow, int ALevel)
{
    // The data set exists only together with the opened view, so the level is opened through the
    // rules first unless it is already showing.
    if (!FRules.RowExpanded(ARow) || FRules.RowLevel(ARow) != ALevel) {
        int level = ALevel;
        FRules.RowExpanding(ARow, level);
    }
    auto* view = dynamic_cast<TDetailView*>(FDetails->DetailView(ARow, ALevel));
    if (!view || !view->Data)
        return;
    // Appending runs the AfterInsert handler from CreateListView, so the pick-list or the copied
    // unit follows from here without a further call.
    view->Data->Append();
}

// The pick-list of a detail row: NHM for commodities, protection code for
// loading equipment. A new row whose pick-list closes without a choice is
// taken back.
bool TfELPWagonsGridForm::PickFor(TDataSet* AData, int ALevel, bool ANewRow)
{
    // The false given here stands beside a cancelled choice: in both cases nothing was written and
    // the caller leaves the focus alone.
    if (!FViewModel || !FPickList)
        return false;
    // by list: the item view-model, its pick-list (NHM, else the view-model's
    // own with its default), the field searched and the code field
    IPtr<IELPItemEditVM> vm;
    QString notepad, field = QStringLiteral("Kod"), code;
    switch (ALevel) {
    case wglCommodity:
    case lvUTICommodity:
        vm = ALevel == wglCommodity ? IPtr<IELPItemEditVM>(FViewModel->WagonDetailsCommodityVM())
                                    : IPtr<IELPItemEditVM>(FViewModel->WagonDetailsUTICommodityVM());
        notepad = QStringLiteral("nTowaryNHM");
        field = QStringLiteral("nhm_numer");
        code = QStringLiteral("NHM");
        break;
    case lvPackages:
        vm = FViewModel->WagonDetailsCommodityPackagesVM();
        notepad = vm ? vm->NotepadId() : QStringLiteral("nELPKrajOpakowania");
        code = QStringLiteral("CargoKind");
        break;
    case wglTechnicalProtection:
        vm = FViewModel->WagonDetailsTechnicalProtectionVM();
        notepad = vm ? vm->NotepadId() : QStringLiteral("nELPKrajZabezpieczeniaTechniczne");
        code = QStringLiteral("ProtectionCode");
        break;
    default:
        // Units and seals have no pick-list of this sort.
        return false;
    }
    QString value;
    if (TField* f = AData->FindField(code))
        value = f->AsString();
    // The view-model copies what it needs from the chosen dictionary row into the detail row. It
    // is captured counted, so it lasts through the modal dialog.
    auto chosen = [vm, AData](TDataSet* ASource) {
        if (vm)
            vm->ItemCodeSet(AData, ASource);
    };
    const bool ok = FPickList(notepad, field, value, chosen);
    // A row begun for the pick-list is withdrawn when nothing was chosen, but just while it is
    // still an unposted insert. An existing row keeps its old code.
    if (!ok && ANewRow && AData->State() == dsInsert)
        AData->Cancel();
    // The wagons grid shows figures and NHM data drawn from the details, so it is repainted along
    // with the change below it.
    FGrid->viewport()->update();
    return ok;
}

// The RID of a commodity or unit commodity from its pick-list (the item
// view-model names it); AClear runs the clear button instead.
bool TfELPWagonsGridForm::PickRID(TDataSet* AData, int ALevel, bool AClear)
{
    if (!FViewModel)
        return false;
    IPtr<IELPWagonCommodityItemEditVM> vm;
    if (ALevel == wglCommodity)
        vm = FViewModel->WagonDetailsCommodityVM();
    else if (ALevel == lvUTICommodity)
        vm = FViewModel->WagonDetailsUTICommodityVM();
    if (!vm)
        return false;
    // Clearing needs no dictionary and is handled before the test for FPickList. It reports true,
    // as the row was changed.
    if (AClear) {
        vm->ItemRIDClear(AData);
        return true;
    }
    if (!FPickList)
        return false;
    QString value;
    if (TField* f = AData->FindField(QStringLiteral("RID_Id")))
        value = f->AsString();
    return FPickList(vm->NotepadId(), QStringLiteral("Id"), value, [vm, AData](TDataSet* ASource) {
        vm->ItemRIDSet(AData, ASource);
    });
}

// Whether a detail cell takes typing: the texts of a row whose code is not
// the catch-all one come from the dictionary.
bool TfELPWagonsGridForm::DetailCellEditable(TDataSet* AData, int ALevel, const QString& AFieldName)
{
    if (!FViewModel || !AData)
        return false;
    auto is = [&](const char* name) { return AFieldName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    // RID texts, package names and equipment names come from a dictionary for ordinary codes. The
    // view-model decides from the current row whether they may be typed; without it they are
    // locked.
    if ((ALevel == wglCommodity || ALevel == lvUTICommodity) && (is("RIDCode") || is("RIDName"))) {
        IPtr<IELPWagonCommodityItemEditVM> vm =
            ALevel == wglCommodity ? IPtr<IELPWagonCommodityItemEditVM>(FViewModel->WagonDetailsCommodityVM())
                                   : FViewModel->WagonDetailsUTICommodityVM();
        return vm && vm->ItemDataEditable(AData);
    }
    if (ALevel == lvPackages && (is("CustomName") || is("CustomNameForeign"))) {
        IPtr<IELPWagonPackagesEditVM> vm = FViewModel->WagonDetailsCommodityPackagesVM();
        return vm && vm->ItemDataEditable(AData);
    }
    if (ALevel == wglTechnicalProtection && (is("Name") || is("NameForeign"))) {
        IPtr<IELPWagonTechnicalProtectionEditVM> vm = FViewModel->WagonDetailsTechnicalProtectionVM();
        return vm && vm->ItemDataEditable(AData);
    }
    // read-only texts with their pick-list buttons
    if (is("RID_Id") || is("CargoKind"))
        return true;
    return true;
}

// ---------------------------------------------------------------- commands

void TfELPWagonsGridForm::CopyDetailsDown(TELPWagonDetailKinds AKinds)
{
    const int row = FocusedRow();
    if (!FViewModel || row < 0)
        return;
    // Unfinished input in the row is posted first, so that the copy takes what the user sees and
    // not the state before the edit.
    FViewModel->PostData();
    // A refusal ends the command here, with nothing copied or reloaded.
    if (!FViewModel->WagonDetailsCopyConfirm(AKinds, row, 0))
        return;
    FViewModel->WagonDetailsCopyToNext(AKinds, row, 0);
    if (TDataSet* ds = WagonsData())
        ds->Refresh();
    // after the current event: the details of that kind open from the source on
    const TELPWagonDetailKind kind = AKinds.Contains(wdkCommodity) ? wdkCommodity : AKinds.Contains(wdkUTI) ? wdkUTI
                                     : AKinds.Contains(wdkTechnicalProtection) ? wdkTechnicalProtection : wdkSeal;
    // (the grid back on the source wagon)
    QMetaObject::invokeMethod(
        this,
        [this, kind, row] {
            // Refreshing closes the opened rows, so they are opened again from the source wagon
            // downwards. This runs queued, once the events caused by the reload are through.
            ExpandAll(kind, row);
            FGrid->setFocus();
            if (TDataSet* ds = WagonsData(); ds && ds->Active() && row < ds->RecordCount())
                ds->SetRecNo(row + 1);
        },
        Qt::QueuedConnection);
}

QList<int32_t> TfELPWagonsGridForm::SealTargets() const
{
    QList<int> selected;
    TDataSet* ds = WagonsData();
    if (ds && ds->Active())
        for (const TBookmark& b : FGrid->SelectedRows().List())
            for (int r = 0; r < ds->RecordCount(); ++r)
                if (ds->RowBookmark(r) == b) {
                    selected << r;
                    break;
                }
    // Wagons picked in the order 4, 1 are handled as 1, 4. The rules receive the focused row as
    // well as the selection.
    std::sort(selected.begin(), selected.end());
    return TELPWagonsGridRules::SealTargets(selected, FocusedRow());
}

void TfELPWagonsGridForm::SealsGenerate()
{
    const QList<int32_t> targets = SealTargets();
    // A false from the view-model means that nothing was generated, so the grid is neither
    // reloaded nor opened.
    if (!FViewModel || targets.isEmpty() || !FViewModel->SealsGenerateData(targets))
        return;
    if (TDataSet* ds = WagonsData())
        ds->Refresh();
    // Reloading has closed the details, so the seals are opened again to show the result.
    ExpandAll(wdkSeal);
}

void TfELPWagonsGridForm::SealsClear()
{
    const QList<int32_t> targets = SealTargets();
    // Works on the same choice of wagons as generating; a false answer leaves the records and the
    // open rows as they are.
    if (!FViewModel || targets.isEmpty() || !FViewModel->SealsClearData(targets))
        return;
    if (TDataSet* ds = WagonsData())
        ds->Refresh();
    ExpandAll(wdkSeal);
}

void TfELPWagonsGridForm::CopyColumnDown()
{
    // The button's state serves as the permission check, so it is brought up to date first: the
    // focus may have moved since it was last set.
    UpdateActions();
    if (!FViewModel || !FCopyColumnButton->isEnabled())
        return;
    GridViewCopyItemsDown(FGrid, FViewModel);
    FGrid->viewport()->update();
}

// ---------------------------------------------------------------- view-model

void TfELPWagonsGridForm::ApplyLetter()
{
    // which rule each column's visibility follows
    static const std::pair<TELPWagonsGridColumnId, TELPWagonsGridColumn> visibility[] = {
        {wcUTI, wgcUTI},           {wcUTICount, wgcUTICount},  {wcCommodityCount, wgcCommodityCount},
        {wcCustomsCode, wgcCustoms}, {wcCustomsData, wgcCustoms}, {wcProtective, wgcNotCUV},
        {wcARC, wgcNotCUV},        {wcMRNType, wgcNotCUV}};
    // Several columns may hang on one rule, as both customs columns do, so they appear and vanish
    // together.
    for (auto [id, rule] : visibility)
        SetColumnVisible(id, FRules.ColumnVisible(rule));
    if (FLayout.LengthOnlyCUV)
        SetColumnVisible(wcLoadLength, FRules.ColumnVisible(wgcCUVOnly));
    // The rules are told after the columns have been set. The section gets its column list last,
    // when LetterAppliedMore has also had its turn, and so sees the columns as they now stand.
    FRules.LetterChanged();
    LetterAppliedMore();
    SectionColumnsSet();
    FGrid->horizontalHeader()->viewport()->update();
}

void TfELPWagonsGridForm::KeepKeyboard(const IPtr<IQDDocumentEditKeyboard>& AKeyboard)
{
    FKeyboard = AKeyboard;
}

// The keyboard of a cell editor: the foreign one on the German texts, else
// Polish, with the keyboard's context menu (prepared for that editor).
void TfELPWagonsGridForm::EditorKeyboard(const TColumnEh* AColumn, QWidget* AEditor)
{
    if (!FKeyboard || !AColumn)
        return;
    TGridItemEditCache cache;
    GridItemEditPrepare(cache, AColumn, AEditor, FLayout.ForeignFields, FKeyboard);
}

bool TfELPWagonsGridForm::WagonCellEditable(TELPWagonsGridColumnId AId, int ARow) const
{
    // The two customs columns alone depend on the row; the others pass here. Net mass and row
    // number have their own test in the delegate.
    return (AId != wcCustomsCode && AId != wcCustomsData) || FRules.CellEditable(wgcCustoms, ARow);
}

void TfELPWagonsGridForm::SetColumnVisible(TELPWagonsGridColumnId AId, bool AVisible)
{
    if (TColumnEh* c = Column(AId)) {
        // The column's own flag and the view's hidden state are set together, since code here
        // reads one or the other and they must agree.
        c->Visible = AVisible;
        FGrid->setColumnHidden(c->Index(), !AVisible);
    }
}

void TfELPWagonsGridForm::SectionColumnsSet()
{
    if (IPtr<IDocumentSectionEditVM> section = FViewModel ? FViewModel->Section() : nullptr)
        GridViewSectionColumnsSet(FGrid, section, false);
}

QString TfELPWagonsGridForm::FieldOf(TELPWagonsGridColumnId AId) const
{
    // A column that this layout does not have gives an empty name, and a search for that finds no
    // field.
    for (const TELPWagonsGridColumnDef& d : FLayout.Columns)
        if (d.Id == AId)
            return QString::fromLatin1(d.Field);
    return QString();
}

void TfELPWagonsGridForm::CellStyle(TColCellParamsEh& AParams, TDataKind AKind) const
{
    ::ApplyStyle(AParams, Styles(), AKind);
}

void TfELPWagonsGridForm::AttachViewModel(const IPtr<IELPWagonsEditVM>& AViewModel)
{
    // Attaching the same view-model again changes nothing, so open rows and the focus are kept.
    if (FViewModel.get() == AViewModel.get())
        return;
    // The old view-model must let go of the observer and of the item procedure while it is still
    // held; both lead back into this form.
    if (FViewModel) {
        if (FLetterUpdate)
            FViewModel->LetterChangeObservable().Detach(FLetterUpdate);
        FLetterUpdate = nullptr;
        if (IPtr<IDocumentSectionEditVM> section = FViewModel->Section())
            section->SetCurrentItemProc(nullptr);
    }
    // With the flag up, closing the rows does not report them one by one; the rules are emptied in
    // one step afterwards.
    FSyncing = true;
    FDetails->CollapseAll();
    FSyncing = false;
    FRules.CollapseAll();
    // The sums hold plain pointers to the old view-model and data set, so they are cleared before
    // either is replaced. For the same reason the grid leaves its source before that is destroyed.
    FSums->Clear();
    FGrid->SetDataSource(nullptr);
    FSource.reset(new TDataSource);
    FViewModel = AViewModel;
    if (!FViewModel) {
        UpdateActions();
        return;
    }
    TDataSet* ds = FViewModel->CreateDataSet(FSource.get());
    InstallFieldRules(ds);
    // The data set may come with handlers of its own; they are kept and run first. The rules then
    // learn which wagon was stored, counted from 0.
    ds->AfterPost = [this, prev = ds->AfterPost](TDataSet* AData) {
        if (prev)
            prev(AData);
        FRules.RowPosted(AData->RecNo() - 1);
    };
    // a new wagon row: the focus goes to "Numer"
    ds->AfterInsert = [this, prev = ds->AfterInsert](TDataSet* AData) {
        if (prev)
            prev(AData);
        if (TColumnEh* c = Column(wcNumber)) {
            FGrid->SetSelectedIndex(c->Index());
            EditFocusedCellLater(FGrid);
        }
    };
    FRestorer->DataSourceSetDataSet(FSource.get(), ds);
    FGrid->SetDataSource(FSource.get());
    // the focused record goes to the section (chained after the restorer's handler)
    FSource->OnDataChange = [this, prev = FSource->OnDataChange](TDataSource* ASource, TField* AField) {
        if (prev)
            prev(ASource, AField);
        // Changes of a single field are passed over. What matters here is a change of record,
        // which moves the section's focus and decides which commands are allowed.
        if (!AField && FViewModel) {
            GridViewFocusedRecordChanged(FViewModel->Section(), FGrid);
            UpdateActions();
        }
    };
    for (const TELPWagonsGridColumnDef& d : FLayout.Columns)
        if (TColumnEh* c = Column(d.Id); c && *d.Field)
            c->SetFieldName(QString::fromLatin1(d.Field));
    // A plain pointer is enough for the sums, as they are cleared above before FViewModel is given
    // another value.
    IELPWagonsEditVM* vm = FViewModel.get();
    FSums->Add(QStringLiteral("Axis"), QStringLiteral(",0"), [vm] {
        double n = 0;
        for (int i = 0; i < vm->WagonCount(); ++i)
            if (TELPWagon* w = vm->Wagon(i))
                n += w->Axis();
        return n;
    });
    FSums->Add(QStringLiteral("Mass"), QStringLiteral(",0"), [vm] {
        double n = 0;
        for (int i = 0; i < vm->WagonCount(); ++i)
            if (TELPWagon* w = vm->Wagon(i))
                n += w->Mass();
        return n;
    });
    FSums->Add(QStringLiteral("MassDeclareByConsignor"), QStringLiteral(",0"),
               [vm] { return double(vm->WagonMassNettoSum()); });
    FSums->Add(FieldOf(wcLoadLength), QStringLiteral("0.00"), [ds, field = FieldOf(wcLoadLength)] {
        double n = 0;
        TField* f = ds->FindField(field);
        // The loop's condition includes the field, so a layout without the loading length sums to
        // 0. Rows are read by number and the current record does not move.
        for (int r = 0; f && r < ds->RecordCount(); ++r)
            n += ds->RowValue(r, f).ToDouble();
        return n;
    });
    // the count columns have no field of their own
    FSums->Add(Column(wcSealsCount), QStringLiteral(",0"), [vm] { return double(vm->WagonDetailsSealsSum()); });
    FSums->Add(Column(wcProtectionCount), QStringLiteral(",0"),
               [vm] { return double(vm->WagonDetailsTechnicalProtectionSum()); });
    FSums->Add(Column(wcProtectionMass), QStringLiteral(",0"),
               [vm] { return vm->WagonDetailsTechnicalProtectionMassSum().ToDouble(); });
    // The view-model is asked wagon by wagon and the counts are added up here, while the other
    // count columns take a ready total.
    FSums->Add(Column(wcUTICount), QStringLiteral(",0"), [vm] {
        double n = 0;
        for (int i = 0; i < vm->WagonCount(); ++i)
            n += vm->WagonDetailsUTICount(i);
        return n;
    });
    if (IPtr<IDocumentSectionEditVM> section = FViewModel->Section()) {
        section->SetCaption(FLayout.Caption);
        section->SetCurrentItemProc(GridViewSetCurrentItemProc(FGrid));
        GridViewSectionColumnsSet(FGrid, section, false);
    }
    ApplyLetter();
    QPointer<TfELPWagonsGridForm> self(this);
    // The view-model holds this process and may outlive the form, so the form is reached through a
    // guarded pointer.
    FLetterUpdate = IPtr<IHbAsceticProcess>(new THbProcedureExecuteAsceticProcess([self] {
        if (self)
            self->ApplyLetter();
    }));
    FViewModel->LetterChangeObservable().Attach(FLetterUpdate);
    {
        // Setting the check mark would raise toggled and write the value straight back to the
        // view-model; the blocker keeps this a one-way copy.
        const QSignalBlocker block(Action(wgaMassCorrect));
        Action(wgaMassCorrect)->setChecked(FViewModel->GetWagonMassCorrect());
    }
    // Comes after ApplyLetter and the binding of the fields, either of which may have disturbed
    // the widths.
    FitWidths();
    UpdateActions();
}

void TfELPWagonsGridForm::DataLoaded()
{
    // New data can put other wagons under the same row numbers, so the open rows are dropped
    // before widths, sums and commands are brought up to date.
    FRules.CollapseAll();
    FitWidths();
    FSums->Refresh();
    UpdateActions();
}

// ---------------------------------------------------------------- lookups

namespace {
// The lookup columns of a grid as combo editors over their lists; the
// combo writes the chosen key. AEditable tells whether the row's cell takes one.
void InstallLookups(TDBGridEh* AGrid, const QHash<int, TELPWagonsGridLookup>& AByColumn,
                    std::function<bool(int ACol, int ARow)> AEditable)
{
    QPointer<TDBGridEh> grid(AGrid);
    for (auto it = AByColumn.cbegin(); it != AByColumn.cend(); ++it) {
        const int col = it.key();
        // The column's present delegate is wrapped, or the grid's when it has none. What that
        // delegate draws, hints or refuses therefore stays in force.
        auto* lists = new TListsDelegate(AGrid->itemDelegateForColumn(col) ? AGrid->itemDelegateForColumn(col)
                                                                             : AGrid->itemDelegate(),
                                         AGrid);
        const TELPWagonsGridLookup lookup = it.value();
        lists->Create = [grid, lookup, AEditable](int ACol, QWidget* AParent) -> QWidget* {
            if (!grid)
                return nullptr;
            TDataSet* ds = grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
            const int row = ds ? ds->RecNo() - 1 : -1;
            // A null answer hands the cell to the wrapped delegate. For wagons that one applies
            // the same rule and opens nothing, so a locked cell does not fall back to a plain text
            // editor.
            if (AEditable && !AEditable(ACol, row))
                return nullptr;  // the cell's own delegate refuses it
            TColumnEh* c = grid->Column(ACol);
            return LookupCombo(lookup, c && c->Field ? c->Field->AsString() : QString(), AParent);
        };
        lists->Commit = [grid](int ACol, QWidget* AEditor) {
            auto* combo = qobject_cast<QComboBox*>(AEditor);
            // Index -1 means that the stored key is not in the list or that the list is empty;
            // writing then would wipe the key.
            if (!grid || !combo || combo->currentIndex() < 0)
                return;
            grid->SetCellText(grid->DataSource()->DataSet()->RecNo() - 1, ACol, combo->currentData().toString());
        };
        AGrid->setItemDelegateForColumn(col, lists);
    }
}
} // namespace

void TfELPWagonsGridForm::SetWagonLookup(TELPWagonsGridColumnId AId, TELPWagonsGridLookup ALookup)
{
    TColumnEh* c = Column(AId);
    if (!c)
        return;
    // The lookup is stored for drawing, where WagonCellParams turns the key into its text, and
    // installed as an editor below. Both are needed for the cell to show and edit the same list.
    FWagonLookups.insert(AId, ALookup);
    InstallLookups(FGrid, {{c->Index(), ALookup}}, [this](int ACol, int ARow) {
        const int id = FColumnIds.value(FGrid->Column(ACol), -1);
        return id >= 0 && WagonCellEditable(TELPWagonsGridColumnId(id), ARow);
    });
}

void TfELPWagonsGridForm::SetListLookup(int AList, const QString& AFieldName, TELPWagonsGridLookup ALookup)
{
    // List 1 with "CodeLength" is stored as 1/codelength, so a second call in other letter case
    // replaces the first. Views read this table while they are built; one already open keeps what
    // it had.
    FListLookups.insert(QString::number(AList) + u'/' + AFieldName.toLower(), std::move(ALookup));
}

void TfELPWagonsGridForm::PrepareLookups(THbDBGridEh* AGrid, int ALevel)
{
    QHash<int, TELPWagonsGridLookup> byColumn;
    // The slash belongs to the prefix: without it list 1 would also pick up the entries of list
    // 10.
    const QString prefix = QString::number(ALevel) + u'/';
    for (auto it = FListLookups.cbegin(); it != FListLookups.cend(); ++it)
        if (it.key().startsWith(prefix))
            if (TColumnEh* c = GridViewColumnByFieldName(AGrid, it.key().mid(prefix.size()))) {
                byColumn.insert(c->Index(), it.value());
                // Takes the place of any cell handler the column had, so the dictionary text wins
                // over a format set earlier.
                c->OnGetCellParams = [lookup = it.value()](TColumnEh* AColumn, bool, TColCellParamsEh& AParams) {
                    AParams.Text = LookupText(lookup, AColumn->Field ? AColumn->Field->AsString() : QString());
                };
            }
    if (!byColumn.isEmpty())
        InstallLookups(AGrid, byColumn, nullptr);
}
