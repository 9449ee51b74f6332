/*
 * Lets the user pick, order and style the columns of a data grid. Field definitions are turned
 * into column entries, the dialog shows the entries as rows of a chosen and an available list, and
 * SetColumnData writes an entry to a real grid column. A row holds its entry as a raw pointer, so
 * moving a row hands the pointer over, and the dialog deletes entries by hand. The chosen list has
 * to be filled before the available one, which leaves out fields already chosen. Edits go straight
 * into the selected entries; confirming only checks the column counts and closes the dialog.
 */
#include "framework/ui/grid/HbDbGridEhColumnsDefine.h"

// Overwrites the column with the entry. The field name is set early because the later steps work
// on the column's field, and the prepare callback runs last so that it sees the finished column.
void TColumnData::SetColumnData(THbDBGridColumnEh* column, TAssignColumnDataSet assign) const
{
    column->Alignment = FAlignment;
    column->Color = FColor;
    column->SetFieldName(FFieldName);
    // The caller's set governs just the font here and the width further down. The title font is
    // copied whatever the set holds.
    if (assign.Contains(acdFont))
        column->Font = FFont;
    column->ImageList = FImageList;
    column->TitleCaption = FTitle;
    column->TitleOrientation = FTitleOrientation;
    column->TitleAlignment = FTitleAlign;
    // An empty description leaves the column's present hint and tooltip flag alone.
    if (!FDescription.isEmpty()) {
        column->TitleHint = FDescription;
        column->TitleToolTips = true;
    }
    column->TitleFont = FTitleFont;
    column->SortMarker = FSortMarker;
    // the grid's list of sort-marked columns follows the marker
    if (TCustomDBGridEh* grid = column->Grid) {
        // A column stands in this list at most once. Applying the same entry again keeps its
        // place, and a newly marked column goes behind those already marked.
        if (FSortMarker == smNoneEh)
            grid->SortMarkedColumns.removeAll(column);
        else if (!grid->SortMarkedColumns.contains(column))
            grid->SortMarkedColumns.append(column);
    }
    column->SetStatisticKind(FStatisticKind);
    column->DrawGraphicData = FDrawGraphicData;
    column->DataExportKind = FDataExportKind;
    // Drawing graphics switches the title button off; clearing the flag later does not switch it
    // on again here.
    if (column->DrawGraphicData)
        column->TitleButton = false;
    // Without a summary function the footer would go on showing the last computed value, so it is
    // emptied.
    if (column->StatisticKind() == skNone)
        column->Footer.Value.clear();
    if (column->Field) {
        // also empty handlers: the entry decides how the field shows
        column->Field->OnGetText = FOnGetText;
        column->Field->OnSetText = FOnSetText;
    }
    // A get-text handler makes the text itself, so the display format is written only when the
    // field has no handler or the column has no field. Otherwise the column keeps the format it
    // had.
    if (!column->Field || !column->Field->OnGetText)
        column->DisplayFormat = FDisplayFormat;
    // A negative size means that the entry has no width to give.
    if (assign.Contains(acdWidth) && FSize >= 0)
        column->Width = FSize;
    // Last on purpose: whatever the callback changes on the column is not overwritten by the
    // assignments above.
    if (FObjectPrepare)
        FObjectPrepare(column);
}

// ---------------------------------------------------------------- reading field definitions

#include "framework/HbExcept.h"
#include "framework/HbStringLists.h"
#include "framework/ui/HbActnList.h"
#include "framework/ui/HbColors.h"
#include "framework/ui/HbControls.h"
#include "framework/ui/HbDialogs.h"
#include "framework/ui/HbNmEd.h"
#include "framework/ui/stores/HbPanel.h"
#include "framework/ui/grid/HbDBGridEH.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFontDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QSvgRenderer>
#include <QTimer>
#include <QToolButton>

namespace {

// A definition without a title alignment of its own gets a centred title.
TAlignment TitleAlignOf(THbAlignmentDecorator a)
{
    switch (a) {
    case tadLeftJustify: return taLeftJustify;
    case tadRightJustify: return taRightJustify;
    case tadCenter:
    case tadDefault: break;
    }
    return taCenter;
}

// Both names are case-folded first, so names that differ only in letter case count as the same
// field.
bool SameField(const QString& a, const QString& b)
{
    return QString::localeAwareCompare(a.toCaseFolded(), b.toCaseFolded()) == 0;
}

// Rows whose object is not a column entry are passed over; -1 means that the field is not in the
// list.
int IndexOfField(const TStrings& list, const QString& fieldName)
{
    for (int i = 0; i < list.Count(); ++i)
        if (auto* d = dynamic_cast<TColumnData*>(list.GetObject(i)); d && SameField(d->FieldName(), fieldName))
            return i;
    return -1;
}

// Names in the list may carry spaces around them, which are trimmed; the field name is taken as it
// is. A null list contains nothing.
bool InNames(const TStrings* names, const QString& fieldName)
{
    if (!names)
        return false;
    for (int i = 0; i < names->Count(); ++i)
        if (names->Get(i).trimmed().compare(fieldName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The definition of the field here or in the masters, nearest first.
THbDaneKryterium* FindInChain(THbDaneKryteriow* defs, const QString& name)
{
    // The walk ends at a definition set that is its own master, and after 64 levels in case the
    // masters form a longer loop.
    for (int depth = 0; defs && depth < 64; ++depth) {
        if (THbDaneKryterium* c = defs->FindByFieldName(name))
            return c;
        if (defs->MasterData() == defs)
            break;
        defs = defs->MasterData();
    }
    return nullptr;
}

// One reading pass: Read walks the candidates in order and Add filters them and makes the entries.
// The struct holds references and pointers to the caller's lists, so it must not outlive the call
// that built it.
struct TColumnsDataReader {
    TStrings& Target;
    const TStrings& Chosen;
    const THbColumnsAvailableTest& Test;
    bool Designing, DetailsOnly, UseDefaults;
    const TDBGridEh* Grid;
    const TStrings* Defaults;

    void Add(THbDaneKryterium* c)
    {
        // When the target is also passed as the chosen list, as Defaults does, this test also
        // keeps a field from being added twice.
        if (IndexOfField(Chosen, c->NazwaPola()) >= 0)
            return;
        // The two modes ask different questions. With defaults a field needs its own default flag
        // or a place among the default names, and VisibleInGrid is not consulted; without them
        // only VisibleInGrid counts.
        if (UseDefaults ? !(c->ShowDefault() || InNames(Defaults, c->NazwaPola())) : !c->VisibleInGrid())
            return;
        if (DetailsOnly && !c->ShowInDetails())
            return;
        // The new entry belongs to whoever owns the target list.
        Target.AddObject(c->NazwaKryterium(), ColumnDataFromDefinition(c, Grid));
    }

    // Reads one level of definitions. With skip set, fields ignored at this level are left out at
    // once; a master is read with skip off, because the level that asked for it removes the fields
    // it ignores afterwards. The depth bound ends a loop of masters.
    void Read(THbDaneKryteriow* defs, bool skip, int depth)
    {
        if (depth > 64)
            return;
        // When designing, the fields of the master come first and this level's own fields follow
        // them.
        if (Designing && defs->MasterData() && defs->MasterData() != defs) {
            Read(defs->MasterData(), false, depth + 1);
            // Runs from the end because deleting a row shifts those after it. The entry is deleted
            // together with its row, as nothing else refers to it.
            for (int i = Target.Count() - 1; i >= 0; --i)
                if (auto* d = dynamic_cast<TColumnData*>(Target.GetObject(i)); d && defs->KryteriumIgnorowane(d->FieldName())) {
                    delete d;
                    Target.Delete(i);
                }
        }
        // A non-empty default list replaces the walk over the definitions: the columns come out in
        // the order of the names, and a name missing at this level is looked up in the masters.
        // Names without a definition are dropped silently.
        if (UseDefaults && Defaults && Defaults->Count() > 0) {
            for (int i = 0; i < Defaults->Count(); ++i) {
                const QString raw = Defaults->Get(i);
                if (Test && !Test(raw))
                    continue;
                const QString name = raw.trimmed();
                THbDaneKryterium* c = FindInChain(defs, name);
                if (c && !(skip && defs->KryteriumIgnorowane(c->NazwaPola())))
                    Add(c);
            }
            return;
        }
        THbDaneKrytColl* list = defs->ListaKryteriow();
        for (int i = 0; i < list->Count(); ++i) {
            THbDaneKryterium* c = list->Items(i);
            if (skip && defs->KryteriumIgnorowane(c->NazwaPola()))
                continue;
            if (Test && !Test(c->NazwaPola()))
                continue;
            Add(c);
        }
    }
};

}  // namespace

// The caller takes over the returned entry.
TColumnData* ColumnDataFromDefinition(THbDaneKryterium* c, const TDBGridEh* grid)
{
    auto* d = new TColumnData;
    d->SetFieldName(c->NazwaPola());
    d->SetAlignment(c->Alignment());
    d->SetTitleAlign(TitleAlignOf(c->TitleAlignment()));
    // Without a grid the entry keeps the colour and fonts it was created with.
    if (grid) {
        d->SetColor(grid->GridColor());
        d->SetFont(vcl::TFont{grid->font(), clWindowText});
        d->SetTitleFont(vcl::TFont{grid->font(), clWindowText});
    }
    d->SetImageList(c->ImageList());
    d->SetTitle(c->TitleCaption());
    d->SetTitleOrientation(c->TitleOrientation() == toVertical ? tohVertical : tohHorizontal);
    d->SetDescription(c->Description());
    d->SetMask(c->Maska());
    d->SetDisplayFormat(c->DisplayFormat());
    // Handlers are taken only from definitions that support them. Otherwise the entry's handler
    // stays empty, and SetColumnData will clear the field's handler with it.
    if (c->HasGetTextSupport())
        d->SetOnGetText(c->GetTextEvent());
    if (c->HasSetTextSupport())
        d->SetOnSetText(c->SetTextEvent());
    // A default width of zero or less is no width: the entry's initial size stays.
    if (c->DefaultWidth() > 0)
        d->SetSize(c->DefaultWidth());
    d->SetStatisticFunctions(c->StatisticFunctions());
    d->SetDataExportKind(c->DataExportKind());
    d->SetDrawGraphicData(c->TypPola() == tpGraphic);
    // The callback keeps only a pointer to the definition, so the definitions have to live as long
    // as any entry made from them may still be applied to a column.
    d->SetObjectPrepare([c](TObject* object) { c->PrepareObject(object); });
    return d;
}

// Refills the target with fresh entries. Those already in it are deleted first, so the target must
// own its objects; a list of borrowed entries may be passed as the chosen one but not as the
// target.
void ReadColumnsData(THbDaneKryteriow* definitions, TStrings& target, const TStrings& chosen,
                     const THbColumnsAvailableTest& columnsAvailable, bool designing, bool detailsOnly,
                     bool useDefaults, const TDBGridEh* grid, const TStrings* defaultColumns)
{
    StringsFreeObjects(target);
    target.Clear();
    if (!definitions)
        return;
    TColumnsDataReader reader{target, chosen, columnsAvailable, designing, detailsOnly, useDefaults, grid, defaultColumns};
    reader.Read(definitions, true, 0);
    // The next counter is the end of the sorted head. With columns A, B, C, D and defaults D, B,
    // the first step gives D, A, B, C and the second D, B, A, C.
    if (designing && defaultColumns && defaultColumns->Count() > 0) {
        // the default columns lead, in their order
        int next = 0;
        for (int i = 0; i < defaultColumns->Count(); ++i) {
            const QString name = defaultColumns->Get(i).trimmed();
            for (int j = target.Count() - 1; j >= 0; --j)
                if (auto* d = dynamic_cast<TColumnData*>(target.GetObject(j)); d && d->FieldName().compare(name, Qt::CaseInsensitive) == 0) {
                    // A default named twice is found inside the head the second time and stays
                    // where it is.
                    if (j >= next)
                        target.Move(j, next++);
                    break;
                }
        }
    }
}

// The names are indexed by the kind, so their order has to follow THbStatisticKind. They must also
// differ from each other, because ApplySummary turns a name back into its kind.
QString ColumnsDefineFunctionName(THbStatisticKind kind)
{
    static const char* names[] = {"< Brak >", "Suma", "Średnia", "Minimum", "Maksimum"};
    return QString::fromUtf8(names[int(kind)]);
}

// ---------------------------------------------------------------- the dialog

namespace {

// The delegate, the item size hints, the drop row and the drag scrolling all count on this one
// height.
constexpr int kItemHeight = 18;
// The item role under which a row keeps the pointer to its TColumnData.
constexpr int kEntryRole = Qt::UserRole + 1;

// ColorToRGB first resolves system colours such as clWindow. A TColor holds red in its lowest
// byte, so 0xFF8000 gives red 0, green 128 and blue 255.
QColor QColorOfT(TColor c)
{
    const TColor rgb = ColorToRGB(c);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QPixmap SvgPixmap(const QString& name, int size = 16)
{
    QSvgRenderer svg(QStringLiteral(":/grid/") + name);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared before the drawing is rendered over it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    svg.render(&p);
    return QPixmap::fromImage(image);
}

}  // namespace

// The two lists: owner drawn rows of 18 pixels, dragging between them and
// within the chosen one.
class TColumnsListBox : public QListWidget {
public:
    TColumnsListBox(TFColumnsDefine* form, QWidget* parent) : QListWidget(parent), FForm(form)
    {
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setDragEnabled(true);
        setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setUniformItemSizes(true);
        // With scrolling per item the scroll bar value is the index of the top row; DragScrollTick
        // uses it as such.
        setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    }
    // The row a drop at this Y falls on: Y / item height + top index, at most the count.
    int DropRow(int y) const
    {
        // With row 5 at the top a drop at Y 40 gives 40 / 18 = 2, plus 5, so row 7. In an empty
        // list the top index is invalid and counts as 0. A result equal to the count means behind
        // the last row.
        const QModelIndex top = indexAt(QPoint(2, 1));
        const int row = y / kItemHeight + (top.isValid() ? top.row() : 0);
        return std::min(row, count());
    }

protected:
    // Replaces the standard drag, which would remove the selected rows itself after a move. The
    // data is empty because the receiving list looks at the source widget and its selection, not
    // at what is carried.
    void startDrag(Qt::DropActions) override
    {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setData(QStringLiteral("application/x-carvantis-columns"), QByteArray());
        drag->setMimeData(data);
        drag->exec(Qt::MoveAction);
    }
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        // The timer starts only for a drag this list accepts.
        if (Accepts(e->source())) {
            FForm->FDragAndDropObject = e->source();
            FForm->FDragAndDropY = mapToGlobal(e->position().toPoint()).y();
            FForm->TDragAndDrop->start();
            e->acceptProposedAction();
        } else {
            e->ignore();
        }
    }
    void dragMoveEvent(QDragMoveEvent* e) override
    {
        // Kept in screen coordinates, since either list may report the position while the
        // scrolling compares it with the edges of the chosen list.
        FForm->FDragAndDropY = mapToGlobal(e->position().toPoint()).y();
        if (Accepts(e->source()))
            e->acceptProposedAction();
        else
            e->ignore();
    }
    void dragLeaveEvent(QDragLeaveEvent* e) override
    {
        FForm->TDragAndDrop->stop();
        e->accept();
    }
    void dropEvent(QDropEvent* e) override
    {
        FForm->TDragAndDrop->stop();
        QObject* source = e->source();
        const int row = DropRow(int(e->position().y()));
        e->setDropAction(Qt::IgnoreAction);  // the lists move their entries themselves
        e->accept();
        // The source and target lists select the operation. The row matters only for drops into
        // the chosen list, as the available one sorts itself. Guard shows an error as a message,
        // so it does not escape into Qt's event handling.
        FForm->Guard([&] {
            if (this == FForm->LBWybrane && source == FForm->LBDostepne)
                FForm->AddSelected(row);
            else if (this == FForm->LBDostepne && source == FForm->LBWybrane)
                FForm->RemoveSelected();
            else if (this == FForm->LBWybrane && source == this)
                FForm->DropWithinChosen(row);
        });
    }

private:
    // Within the chosen list only an unbroken block may be dragged, which DropWithinChosen demands
    // as well. The available list does not accept its own rows, since its order is fixed by
    // sorting.
    bool Accepts(QObject* source) const
    {
        if (source == FForm->LBWybrane && this == FForm->LBWybrane)
            return ListBoxSelectionContiguous(this);
        return (source == FForm->LBWybrane || source == FForm->LBDostepne) && source != this;
    }
    TFColumnsDefine* FForm;
};

namespace {

// Draws a row of either list. Only the chosen list shows the colour, font and summary picture of
// its entries, so the user sees there how the column will look.
class TColumnsItemDelegate : public QStyledItemDelegate {
public:
    TColumnsItemDelegate(TFColumnsDefine* form, bool chosen) : QStyledItemDelegate(form), FForm(form), FChosen(chosen) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight);
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        auto* entry = reinterpret_cast<TColumnData*>(index.data(kEntryRole).value<quintptr>());
        const bool selected = option.state & QStyle::State_Selected;
        QColor back = option.palette.color(QPalette::Base), text = option.palette.color(QPalette::Text);
        // Selection colours win over the entry's own colour, otherwise a selected row could not be
        // told from the others.
        if (selected) {
            back = option.palette.color(QPalette::Highlight);
            text = option.palette.color(QPalette::HighlightedText);
        } else if (FChosen && entry) {
            back = QColorOfT(entry->Color());
        }
        p->save();
        p->fillRect(option.rect, back);
        QFont f = option.font;
        if (FChosen && entry)
            f = entry->Font().Font;
        p->setFont(f);
        p->setPen(text);
        const QFontMetrics fm(f);
        const QRect r = option.rect;
        // The text is centred by its baseline: in a row of 18 pixels a font of height 14 and
        // ascent 11 starts 2 pixels down and has its baseline at 13.
        p->drawText(QPoint(r.left() + 2, r.top() + (r.height() - fm.height()) / 2 + fm.ascent()), index.data().toString());
        if (FChosen && entry && entry->StatisticKind() != skNone) {
            const QPixmap& bmp = FForm->FunctionBitmap(entry->StatisticKind());
            // QRect::right is the last pixel inside, hence the + 1. In a row 200 pixels wide
            // starting at 0, a 16 pixel picture is drawn at 180 and leaves a margin of 4.
            if (!bmp.isNull())
                p->drawPixmap(r.right() + 1 - bmp.width() - 4, r.top() + 1, bmp);
        }
        if (option.state & QStyle::State_HasFocus) {
            p->setPen(QPen(text, 1, Qt::DotLine));
            // With a pen of one pixel drawRect covers one pixel more than the rectangle's size, so
            // it is shrunk to stay inside the row.
            p->drawRect(r.adjusted(0, 0, -1, -1));
        }
        p->restore();
    }

private:
    TFColumnsDefine* FForm;
    bool FChosen;
};

// Makes an action owned by the form and puts it on the list. The work runs inside a handler that
// catches framework exceptions, so code such as Confirm can refuse by throwing; EAbort ends the
// work without a message.
THbAction* MakeAction(TFColumnsDefine* form, THbActionList* list, const char* name, const QString& caption,
                      const QString& hint, std::function<void()> work)
{
    auto* a = new THbAction(form);
    a->setObjectName(QString::fromLatin1(name));
    a->setText(caption);
    a->setToolTip(hint);
    a->setStatusTip(hint);
    a->SetDisableIfNoHandler(false);
    list->AddAction(a);
    a->OnExecute = [form, work = std::move(work)](THbCustomAction*) {
        // errors are the user's messages: shown, the dialog stays open
        try {
            work();
        } catch (const EAbort&) {
        } catch (const Exception& e) {
            form->setProperty("lastError", e.Message());
            MessageDlg(e.Message(), mtError, {mbOK}, mbOK, form);
        }
    };
    return a;
}

// A push button that shows and runs an action.
QPushButton* ActionButton(QWidget* parent, QAction* action)
{
    // QPushButton cannot take a default action as QToolButton can, so a click is passed on and the
    // text and enabled state are copied whenever the action changes. The tooltip is copied just
    // once.
    auto* b = new QPushButton(action->text(), parent);
    b->setToolTip(action->toolTip());
    b->setEnabled(action->isEnabled());
    QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, b, [b, action] {
        b->setText(action->text());
        b->setEnabled(action->isEnabled());
    });
    return b;
}

QToolButton* SpeedButton(QWidget* parent, QAction* action, const QPixmap& picture)
{
    auto* b = new QToolButton(parent);
    b->setDefaultAction(action);
    // Set after the default action, because that call puts the action's own icon on the button.
    b->setIcon(QIcon(picture));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setAutoRaise(true);
    return b;
}

}  // namespace

TFColumnsDefine::TFColumnsDefine(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FColumnsDefine"));
    setWindowTitle(QStringLiteral("Definiowanie kolumn"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);  // no border icons
    resize(858, 480);
    // the form's own small font, so the operations column holds its captions
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    // Indexed by the statistic kind; skNone has no picture, so its place stays empty and its
    // pixmap null.
    static const char* names[] = {nullptr, "suma.svg", "srednia.svg", "minimum.svg", "maximum.svg"};
    for (int k = skSum; k <= skMax; ++k)
        FFunctionsBitmaps[k] = SvgPixmap(QString::fromLatin1(names[k]));
    // Comes after the size, the font and the pictures, because the layout is computed from the
    // size at the end of the building.
    BuildControls();
}

// The rows hold bare pointers that Qt does not free, so the entries are deleted here while both
// lists still exist.
TFColumnsDefine::~TFColumnsDefine()
{
    FreeEntries(LBWybrane);
    FreeEntries(LBDostepne);
}

const QPixmap& TFColumnsDefine::FunctionBitmap(THbStatisticKind kind) const
{
    return FFunctionsBitmaps[int(kind)];
}

void TFColumnsDefine::BuildControls()
{
    ALAkcje = new THbActionList(this);
    // UpdateActions works over the whole form at once, so whichever action asks is reported as
    // handled.
    ALAkcje->OnUpdate = [this](THbCustomAction*, bool& handled) {
        handled = true;
        UpdateActions();
    };
    AOk = MakeAction(this, ALAkcje, "AOk", QStringLiteral("OK"), QStringLiteral("Zatwierdzenie zmian wprowadzonych w oknie"), [this] { Confirm(); });
    AAnuluj = MakeAction(this, ALAkcje, "AAnuluj", QStringLiteral("Anuluj"), QStringLiteral("Anulowanie zmian wprowadzonych w oknie"), [this] { reject(); });
    ADodaj = MakeAction(this, ALAkcje, "ADodaj", QStringLiteral("< Dodaj"), QStringLiteral("Dodanie wybranych pozycji do listy wybranych"), [this] { AddSelected(); });
    AUsun = MakeAction(this, ALAkcje, "AUsun", QStringLiteral("Usuń >"), QStringLiteral("Usunięcie wybranych pozycji z listy wybranych"), [this] { RemoveSelected(); });
    AUsunCalosc = MakeAction(this, ALAkcje, "AUsunCalosc", QStringLiteral("Usuń całość"), QString(), [this] { RemoveAll(); });
    ACzcionka = MakeAction(this, ALAkcje, "ACzcionka", QStringLiteral("&Czcionka"), QStringLiteral("Wybór czcionki dla wybranych pozycji"), [this] { ChooseFont(); });
    ADefault = MakeAction(this, ALAkcje, "ADefault", QStringLiteral("Do&myślne"), QStringLiteral("Przywrócenie ustawień domyślnych"), [this] { Defaults(); });
    APrzeniesWGore = MakeAction(this, ALAkcje, "APrzeniesWGore", QStringLiteral("Przenieś w górę"), QStringLiteral("Przeniesienie wybranych pozycji w górę listy"), [this] { MoveUp(); });
    APrzeniesWGore->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    APrzeniesWDol = MakeAction(this, ALAkcje, "APrzeniesWDol", QStringLiteral("Przenieś w dół"), QStringLiteral("Przeniesienie wybranych pozycji w dół listy"), [this] { MoveDown(); });
    APrzeniesWDol->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    // The order has to follow THbStatisticKind: the loop turns the position of a row into the
    // kind. The slot is the form's member that receives the action.
    const struct {
        const char* name;
        const char* caption;
        const char* hint;
        THbAction** slot;
    } functions[] = {
        {"AFunkcjaBrak", "Brak", "Brak obliczeń dla kolumny", &AFunkcjaBrak},
        {"AFunkcjaSuma", "Suma", "Obliczanie sumy wartości w kolumnie", &AFunkcjaSuma},
        {"AFunkcjaSrednia", "Średnia", "Obliczanie średniej wartości w kolumnie", &AFunkcjaSrednia},
        {"AFunkcjaMinimum", "Minimum", "Wyznaczenie najmniejszej wartości w kolumnie", &AFunkcjaMinimum},
        {"AFunkcjaMaksimum", "Maksimum", "Wyznaczenie największej wartości w kolumnie", &AFunkcjaMaksimum},
    };
    auto* group = new QActionGroup(this);
    // Optional, so that no function need be checked, as when ChosenClicked finds no selected row.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (int k = 0; k < 5; ++k) {
        const auto& f = functions[k];
        THbAction* a = MakeAction(this, ALAkcje, f.name, QString::fromUtf8(f.caption), QString::fromUtf8(f.hint),
                                  [this, k] { FunctionAction(THbStatisticKind(k)); });
        // ChosenClicked compares this number with the kind of the last selected row to place the
        // check mark.
        a->setProperty("Tag", k);
        a->setCheckable(true);
        group->addAction(a);
        *f.slot = a;
    }
    // Adding the actions to the dialog makes their shortcuts work from its child widgets, not only
    // through the menu; UpdateActions narrows this to the times when the chosen list has the
    // focus.
    for (QAction* a : {static_cast<QAction*>(APrzeniesWGore), static_cast<QAction*>(APrzeniesWDol)}) {
        addAction(a);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }

    // the left pane: the chosen list and its operations
    PWybrane = new THbPanel(this);
    PWybrane->setObjectName(QStringLiteral("PWybrane"));
    PWybrane->resize(440, 435);
    // The dialog watches this pane for a change of width and lays everything out again; see
    // eventFilter.
    PWybrane->installEventFilter(this);
    auto* lWybrane = new QLabel(QStringLiteral("&Wybrane:"), PWybrane);
    lWybrane->setObjectName(QStringLiteral("LWybrane"));
    LBWybrane = new TColumnsListBox(this, PWybrane);
    LBWybrane->setObjectName(QStringLiteral("LBWybrane"));
    LBWybrane->setItemDelegate(new TColumnsItemDelegate(this, true));
    lWybrane->setBuddy(LBWybrane);
    APrzeniesWGore->setIcon(QIcon(SvgPixmap(QStringLiteral("przenies_w_gore.svg"))));
    APrzeniesWDol->setIcon(QIcon(SvgPixmap(QStringLiteral("przenies_w_dol.svg"))));
    auto* up = SpeedButton(PWybrane, APrzeniesWGore, SvgPixmap(QStringLiteral("przenies_w_gore.svg")));
    up->setObjectName(QStringLiteral("SBPrzeniesWGore"));
    auto* down = SpeedButton(PWybrane, APrzeniesWDol, SvgPixmap(QStringLiteral("przenies_w_dol.svg")));
    down->setObjectName(QStringLiteral("SBPrzeniesWDol"));
    POperacje = new QWidget(PWybrane);
    POperacje->setObjectName(QStringLiteral("POperacje"));
    int y = 22;
    // Stacks the controls downwards with a gap of 4: a button 25 high at 22 puts the next one at
    // 51 and the one after it at 80.
    auto place = [&](QWidget* w, int h) {
        w->setGeometry(2, y, 107, h);
        y += h + 4;
    };
    place(ActionButton(POperacje, ADodaj), 25);
    place(ActionButton(POperacje, AUsun), 25);
    place(ActionButton(POperacje, AUsunCalosc), 25);
    y += 6;
    auto* lColor = new QLabel(QStringLiteral("&Kolor:"), POperacje);
    place(lColor, 16);
    CBColors = new QComboBox(POperacje);
    CBColors->setObjectName(QStringLiteral("CBColors"));
    lColor->setBuddy(CBColors);
    place(CBColors, 22);
    GetColorValuesPl([this](TColor c, const QString& name) {
        CBColors->addItem(name, QVariant::fromValue(int(c)));
        const int i = CBColors->count() - 1;
        CBColors->setItemData(i, QColorOfT(c), Qt::DecorationRole);
    });
    // Has to remain the last item: SelectedToControls falls back to it for a colour that is not in
    // the list.
    CBColors->addItem(QStringLiteral("Domyślny"), QVariant::fromValue(int(clWindow)));
    auto* lAlign = new QLabel(QStringLiteral("Ustawienie"), POperacje);
    place(lAlign, 16);
    CBAlign = new QComboBox(POperacje);
    CBAlign->setObjectName(QStringLiteral("CBAlign"));
    place(CBAlign, 22);
    auto* lTAlign = new QLabel(QStringLiteral("Ustawienie tytułu:"), POperacje);
    place(lTAlign, 16);
    CBTAlign = new QComboBox(POperacje);
    CBTAlign->setObjectName(QStringLiteral("CBTAlign"));
    place(CBTAlign, 22);
    // The order left, right, centre is relied on by SelectedToControls and SetSelectedAlign, which
    // work with the item index.
    for (QComboBox* cb : {CBAlign, CBTAlign})
        cb->addItems({QStringLiteral("Lewa"), QStringLiteral("Prawa"), QStringLiteral("Środek")});
    y += 6;
    place(ActionButton(POperacje, ACzcionka), 25);
    auto* lSum = new QLabel(QStringLiteral("&Podsumowanie:"), POperacje);
    place(lSum, 16);
    CBPodsumowanie = new QComboBox(POperacje);
    CBPodsumowanie->setObjectName(QStringLiteral("CBPodsumowanie"));
    CBPodsumowanie->setToolTip(QStringLiteral("Funkcja statystyczna, której wartość jest wyświetlana w stopce kolumny"));
    lSum->setBuddy(CBPodsumowanie);
    place(CBPodsumowanie, 22);
    // The activated signal comes only from a choice of the user, so filling these boxes from the
    // selection does not write back to the entries.
    connect(CBColors, &QComboBox::activated, this, [this] { Guard([this] { SetSelectedColor(); }); });
    connect(CBAlign, &QComboBox::activated, this, [this] { Guard([this] { SetSelectedAlign(false); }); });
    connect(CBTAlign, &QComboBox::activated, this, [this] { Guard([this] { SetSelectedAlign(true); }); });
    connect(CBPodsumowanie, &QComboBox::activated, this, [this] { Guard([this] { ApplySummary(); }); });

    SWybrane = new QWidget(this);
    SWybrane->setObjectName(QStringLiteral("SWybrane"));
    SWybrane->setCursor(Qt::SplitHCursor);
    SWybrane->installEventFilter(this);

    PDostepne = new QWidget(this);
    PDostepne->setObjectName(QStringLiteral("PDostepne"));
    auto* lDostepne = new QLabel(QStringLiteral("&Dostępne:"), PDostepne);
    lDostepne->setObjectName(QStringLiteral("LDostepne"));
    lDostepne->move(4, 4);
    LBDostepne = new TColumnsListBox(this, PDostepne);
    LBDostepne->setObjectName(QStringLiteral("LBDostepne"));
    LBDostepne->setItemDelegate(new TColumnsItemDelegate(this, false));
    // Rows here stand by caption, whatever position they are added at.
    LBDostepne->setSortingEnabled(true);
    lDostepne->setBuddy(LBDostepne);

    PPrzyciski = new QWidget(this);
    PPrzyciski->setObjectName(QStringLiteral("PPrzyciski"));
    auto* ok = ActionButton(PPrzyciski, AOk);
    ok->setObjectName(QStringLiteral("BOk"));
    ok->setDefault(true);
    ok->setGeometry(4, 22, 73, 25);
    auto* cancel = ActionButton(PPrzyciski, AAnuluj);
    cancel->setObjectName(QStringLiteral("BAnuluj"));
    cancel->setGeometry(4, 51, 73, 25);
    auto* defaults = ActionButton(PPrzyciski, ADefault);
    defaults->setObjectName(QStringLiteral("BDomyslne"));
    defaults->setGeometry(4, 90, 73, 25);

    PDodatki = new QWidget(this);
    PDodatki->setObjectName(QStringLiteral("PDodatki"));
    auto* lLeft = new QLabel(QStringLiteral("Kolumny stałe (z lewej):"), PDodatki);
    lLeft->setGeometry(8, 14, 140, 16);
    NEKolumnyStaleLewa = new THbNumEdit(PDodatki);
    NEKolumnyStaleLewa->setObjectName(QStringLiteral("NEKolumnyStaleLewa"));
    NEKolumnyStaleLewa->setToolTip(QStringLiteral("Ilość kolumn nieprzesuwanych z lewej strony grida"));
    NEKolumnyStaleLewa->setGeometry(150, 11, 50, 22);
    auto* lRight = new QLabel(QStringLiteral("Kolumny stałe (z prawej):"), PDodatki);
    lRight->setGeometry(224, 14, 150, 16);
    NEKolumnyStalePrawa = new THbNumEdit(PDodatki);
    NEKolumnyStalePrawa->setObjectName(QStringLiteral("NEKolumnyStalePrawa"));
    NEKolumnyStalePrawa->setToolTip(QStringLiteral("Ilość kolumn nieprzesuwanych z prawej strony grida"));
    NEKolumnyStalePrawa->setGeometry(378, 11, 50, 22);
    for (THbNumEdit* e : {NEKolumnyStaleLewa, NEKolumnyStalePrawa}) {
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->SetDisplayFormat(QStringLiteral("#0"));
        e->SetValue(0);
    }

    // the popup menus
    PMWybrane = new QMenu(this);
    PMWybrane->setObjectName(QStringLiteral("PMWybrane"));
    PMWybrane->addAction(APrzeniesWGore);
    PMWybrane->addAction(APrzeniesWDol);
    PMWybrane->addSeparator();
    MFunkcja = PMWybrane->addMenu(QStringLiteral("Funkcja"));
    MFunkcja->setToolTip(QStringLiteral("Wybór funkcji statystycznej dla kolumny"));
    MFunkcja->menuAction()->setStatusTip(MFunkcja->toolTip());
    for (THbAction* a : {AFunkcjaBrak, AFunkcjaSuma, AFunkcjaSrednia, AFunkcjaMinimum, AFunkcjaMaksimum})
        MFunkcja->addAction(a);
    PMWybrane->addSeparator();
    PMWybrane->addAction(AUsun);
    PMWybrane->addAction(AUsunCalosc);
    PMWybrane->addSeparator();
    PMWybrane->addAction(ACzcionka);
    PMWybrane->addSeparator();
    PMWybrane->addAction(ADefault);
    PMDostepne = new QMenu(this);
    PMDostepne->setObjectName(QStringLiteral("PMDostepne"));
    PMDostepne->addAction(ADodaj);
    // The list and menu are captured by name with initialisers because a C++17 lambda cannot
    // capture structured bindings directly.
    for (auto [list, menu] : {std::pair{LBWybrane, PMWybrane}, std::pair{LBDostepne, PMDostepne}}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this, [this, list = list, menu = menu](const QPoint& p) {
            // Refreshed right before the menu opens, so its items do not show the state of the
            // last timer tick.
            UpdateActions();
            menu->popup(list->viewport()->mapToGlobal(p));
        });
    }

    // Each change of the selection loads the colour and alignment boxes first, then rebuilds the
    // summary choice.
    connect(LBWybrane, &QListWidget::itemSelectionChanged, this, [this] {
        SelectedToControls();
        ChosenClicked();
    });
    connect(LBWybrane, &QListWidget::itemDoubleClicked, this, [this] { Guard([this] { RemoveSelected(); }); });
    connect(LBDostepne, &QListWidget::itemDoubleClicked, this, [this] { Guard([this] { AddSelected(); }); });

    TDragAndDrop = new QTimer(this);
    // At 40 ms a tick the list scrolls at most 25 rows a second. The timer runs only during a
    // drag.
    TDragAndDrop->setInterval(40);
    connect(TDragAndDrop, &QTimer::timeout, this, [this] { DragScrollTick(); });

    // The enabled states also depend on the focus and on the selection of the available list,
    // which have no handler of their own here, so they are refreshed ten times a second.
    auto* idle = new QTimer(this);
    idle->setInterval(100);
    connect(idle, &QTimer::timeout, this, [this] { UpdateActions(); });
    idle->start();

    LayoutControls();
    LBWybrane->setFocus();
    UpdateActions();
}

// Places all panes from the size of the dialog and the current width of the left pane, which is
// the one size the user can move. It runs on resizing the dialog, on resizing the left pane and
// once after building.
void TFColumnsDefine::LayoutControls()
{
    const int w = width(), h = height();
    const int bottomH = 45, buttonsW = 81, splitW = 5;
    const int top = h - bottomH;
    PDodatki->setGeometry(0, top, w, bottomH);
    PPrzyciski->setGeometry(w - buttonsW, 0, buttonsW, top);
    // At a width of 858 the left pane may take 200 to 858 - 81 - 5 - 120 = 652 pixels, which
    // leaves at least 120 for the available list. The inner max keeps the upper bound from falling
    // below the lower one in a narrow dialog, as std::clamp requires.
    const int leftW = std::clamp(PWybrane->width(), 200, std::max(200, w - buttonsW - splitW - 120));
    // Resizing this pane leads back here through the event filter; setting the geometry only when
    // it differs ends that circle.
    if (PWybrane->geometry() != QRect(0, 0, leftW, top))
        PWybrane->setGeometry(0, 0, leftW, top);
    SWybrane->setGeometry(leftW, 0, splitW, top);
    PDostepne->setGeometry(leftW + splitW, 0, w - buttonsW - leftW - splitW, top);
    // inside the left pane: the list, the move buttons over its right end, the operations
    const int opsW = 111;
    POperacje->setGeometry(leftW - opsW, 0, opsW, top);
    const int listW = leftW - opsW - 8;
    if (auto* l = PWybrane->findChild<QLabel*>(QStringLiteral("LWybrane")))
        l->move(4, 4);
    LBWybrane->setGeometry(4, 22, listW, top - 26);
    if (auto* b = PWybrane->findChild<QToolButton*>(QStringLiteral("SBPrzeniesWGore")))
        b->setGeometry(4 + listW - 44, 0, 22, 21);
    if (auto* b = PWybrane->findChild<QToolButton*>(QStringLiteral("SBPrzeniesWDol")))
        b->setGeometry(4 + listW - 22, 0, 22, 21);
    LBDostepne->setGeometry(4, 22, PDostepne->width() - 8, top - 26);
    LBWybrane->viewport()->update();
}

void TFColumnsDefine::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayoutControls();
}

// Moves the border between the lists. A press stores the screen position and the pane width, and a
// move adds the distance: grabbed at 500 with a width of 440, a pointer at 530 asks for 470.
// LayoutControls then limits the width. Screen coordinates are needed because the splitter itself
// moves under the pointer.
bool TFColumnsDefine::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PWybrane && event->type() == QEvent::Resize)
        LayoutControls();  // a restored width, or the splitter
    if (watched == SWybrane) {
        const QEvent::Type t = event->type();
        if (t == QEvent::MouseButtonPress) {
            FSplitGrabX = int(static_cast<QMouseEvent*>(event)->globalPosition().x());
            FSplitGrabWidth = PWybrane->width();
        } else if (t == QEvent::MouseMove && FSplitGrabX >= 0) {
            const int x = int(static_cast<QMouseEvent*>(event)->globalPosition().x());
            PWybrane->resize(FSplitGrabWidth + x - FSplitGrabX, PWybrane->height());
        } else if (t == QEvent::MouseButtonRelease) {
            // A value of -1 means that no dragging is going on, so later moves are ignored.
            FSplitGrabX = -1;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFColumnsDefine::showEvent(QShowEvent* event)
{
    // Filled on the first show only, so hiding and showing the dialog again keeps the user's
    // changes.
    if (!FFilled)
        Guard([this] { FillLists(); });
    // Moved before the base call, because QDialog picks a position by itself only for a window
    // that has not been moved yet.
    if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr)
        move(main->geometry().center() - rect().center());
    QDialog::showEvent(event);
    LBWybrane->setFocus();
}

// Runs work started by a signal or event that does not go through an action. A framework exception
// is remembered and shown, and the dialog stays open; EAbort is dropped without a message.
void TFColumnsDefine::Guard(const std::function<void()>& work)
{
    try {
        work();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        FLastError = e.Message();
        MessageDlg(e.Message(), mtError, {mbOK}, mbOK, this);
    }
}

int TFColumnsDefine::ColumnsConstLeft() const { return NEKolumnyStaleLewa->AsInteger(); }
void TFColumnsDefine::SetColumnsConstLeft(int v) { NEKolumnyStaleLewa->SetValue(v); }
int TFColumnsDefine::ColumnsConstRight() const { return NEKolumnyStalePrawa->AsInteger(); }
void TFColumnsDefine::SetColumnsConstRight(int v) { NEKolumnyStalePrawa->SetValue(v); }

// Gives null for a null item, so the result of currentItem can be passed in directly. The pointer
// travels through the item data as an integer.
TColumnData* TFColumnsDefine::Entry(const QListWidgetItem* item) const
{
    return item ? reinterpret_cast<TColumnData*>(item->data(kEntryRole).value<quintptr>()) : nullptr;
}

// The row takes over the entry, though Qt will not free it: whoever removes the row must delete
// the entry or hand it on. A row of -1 or one at or past the end appends.
void TFColumnsDefine::AddItem(QListWidget* list, int row, const QString& caption, TColumnData* entry)
{
    auto* item = new QListWidgetItem(caption);
    item->setData(kEntryRole, QVariant::fromValue(quintptr(entry)));
    item->setSizeHint(QSize(0, kItemHeight));
    if (row < 0 || row >= list->count())
        list->addItem(item);
    else
        list->insertItem(row, item);
}

// The rows are cleared right after their entries, so no row is left with a pointer to a deleted
// one.
void TFColumnsDefine::FreeEntries(QListWidget* list)
{
    if (!list)
        return;
    for (int i = 0; i < list->count(); ++i)
        delete Entry(list->item(i));
    list->clear();
}

// The rows come in ascending order. Callers depend on that when they take the first and last as
// the ends of a block, or walk backwards while removing.
QList<int> TFColumnsDefine::SelectedRows(const QListWidget* list) const
{
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            rows << i;
    return rows;
}

// The list only borrows the entries, which still belong to the rows. It must not be freed with its
// objects or used as the target of ReadColumnsData.
void TFColumnsDefine::ReadChosen(TStrings& list) const
{
    for (int i = 0; i < LBWybrane->count(); ++i)
        list.AddObject(LBWybrane->item(i)->text(), Entry(LBWybrane->item(i)));
}

void TFColumnsDefine::FillLists()
{
    // Set before the reading, so a reading that fails is not repeated on the next show.
    FFilled = true;
    // The chosen rows must be there before the available ones are read, since they decide which
    // fields are left out.
    ReadCurrentColumns();
    ReadAvailable();
    UpdateActions();
}

// Makes an entry for each column of the grid, in the grid's order. Without a grid the chosen list
// ends up empty.
void TFColumnsDefine::ReadCurrentColumns()
{
    FreeEntries(LBWybrane);
    if (!FGrid)
        return;
    for (int i = 0; i < FGrid->Columns().Count(); ++i) {
        TColumnEh* c = FGrid->Columns().Items(i);
        auto* d = new TColumnData;
        d->SetColor(c->Color);
        d->SetFieldName(c->FieldName);
        d->SetFont(c->Font);
        d->SetImageList(c->ImageList);
        d->SetTitle(c->TitleCaption);
        d->SetTitleOrientation(c->TitleOrientation);
        d->SetTitleAlign(c->TitleAlignment);
        d->SetAlignment(c->Alignment);
        d->SetDisplayFormat(c->DisplayFormat);
        d->SetMask(c->DisplayFormat);
        // The handlers are read from the field because SetColumnData writes them back even when
        // empty; an entry without them would wipe the field's handlers.
        if (c->Field) {
            d->SetOnGetText(c->Field->OnGetText);
            d->SetOnSetText(c->Field->OnSetText);
        }
        d->SetSize(c->Width);
        d->SetTitleFont(c->TitleFont);
        d->SetSortMarker(c->SortMarker);
        if (auto* hb = dynamic_cast<THbDBGridColumnEh*>(c)) {
            d->SetStatisticKind(hb->StatisticKind());
            d->SetDataExportKind(hb->DataExportKind);
            d->SetDrawGraphicData(hb->DrawGraphicData);
        }
        // The caption is only the text of the row, and the entry keeps the real title. A field
        // definition's name is preferred, then the column title, then the grid's display title.
        QString caption = c->TitleCaption.isEmpty() ? c->DisplayTitle() : c->TitleCaption;
        if (FColumnsData)
            if (THbDaneKryterium* def = FColumnsData->FindByFieldName(c->FieldName)) {
                caption = def->NazwaKryterium();
                // Which summary functions are allowed is known only from the definition; without
                // one the entry keeps its initial set.
                d->SetStatisticFunctions(def->StatisticFunctions());
            }
        AddItem(LBWybrane, -1, caption, d);
    }
}

namespace {

// Default column names exist only on the framework's grid; another grid, or none, gives null,
// which the reader takes as no defaults.
const TStrings* GridDefaults(TDBGridEh* grid)
{
    auto* hb = qobject_cast<THbDBGridEh*>(grid);
    return hb ? &hb->DefaultColumns() : nullptr;
}

}  // namespace

void TFColumnsDefine::ReadAvailable()
{
    TStringList chosen, target;
    ReadChosen(chosen);
    // Reads outside the default mode, so a field has to be visible in the grid and absent from the
    // chosen entries. The new entries then pass from the target to the rows, and the borrowed ones
    // in chosen are not touched.
    ReadColumnsData(FColumnsData, target, chosen, FColumnsAvailable, false, FShowDetailsOnly, false, FGrid,
                    GridDefaults(FGrid));
    FreeEntries(LBDostepne);
    for (int i = 0; i < target.Count(); ++i)
        AddItem(LBDostepne, -1, target.Get(i), static_cast<TColumnData*>(target.GetObject(i)));
}

void TFColumnsDefine::Defaults()
{
    TStringList list;
    // The same empty list serves as target and as chosen: nothing is excluded at the start, and
    // each added field is excluded from then on.
    ReadColumnsData(FColumnsData, list, list, FColumnsAvailable, false, FShowDetailsOnly, true, FGrid, GridDefaults(FGrid));
    // The old entries go away with any colour, font or summary set in the dialog. The counts of
    // fixed columns are not changed.
    FreeEntries(LBWybrane);
    for (int i = 0; i < list.Count(); ++i)
        AddItem(LBWybrane, -1, list.Get(i), static_cast<TColumnData*>(list.GetObject(i)));
    // The set of chosen fields is new, so the other list has to be read again.
    ReadAvailable();
}

void TFColumnsDefine::AddSelected(int position)
{
    const QList<int> rows = SelectedRows(LBDostepne);
    // A negative position, as the button and double click give, or one past the end means
    // appending.
    int at = position < 0 || position > LBWybrane->count() ? LBWybrane->count() : position;
    LBWybrane->clearSelection();
    // Goes from the last row to the first, so the remaining indices stay valid. Always inserting
    // at the same place keeps the order: with rows 1 and 3 going to 2, row 3 lands at 2 and is
    // pushed to 3 by row 1.
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        QListWidgetItem* item = LBDostepne->takeItem(rows[i]);
        AddItem(LBWybrane, at, item->text(), Entry(item));
        LBWybrane->item(at)->setSelected(true);
        // Only the row is deleted; the entry already belongs to the new row.
        delete item;
    }
}

// A row whose field has a definition goes back to the available list with its entry, so colours
// and fonts set in the dialog return when it is added again. A column without a definition could
// not be offered there, so its entry is deleted.
void TFColumnsDefine::RemoveSelected()
{
    const QList<int> rows = SelectedRows(LBWybrane);
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        QListWidgetItem* item = LBWybrane->takeItem(rows[i]);
        TColumnData* entry = Entry(item);
        if (FColumnsData && entry && FColumnsData->FindByFieldName(entry->FieldName()))
            AddItem(LBDostepne, -1, item->text(), entry);
        else
            delete entry;
        delete item;
    }
}

void TFColumnsDefine::RemoveAll()
{
    LBWybrane->selectAll();
    RemoveSelected();
}

// Instead of moving the block, the row above it is taken out and put below. With rows 3 to 5
// selected, row 2 is taken, the block slides to 2 to 4, and the row goes in at 5. A block at the
// top or a broken selection is left alone.
void TFColumnsDefine::MoveUp()
{
    const QList<int> rows = SelectedRows(LBWybrane);
    if (rows.isEmpty() || rows.first() == 0 || !ListBoxSelectionContiguous(LBWybrane))
        return;
    const int focused = ListBoxFocusedSelected(LBWybrane);
    QListWidgetItem* above = LBWybrane->takeItem(rows.first() - 1);
    LBWybrane->insertItem(rows.last(), above);
    above->setSelected(false);
    if (focused > 0)
        ListBoxSelectedSetFocused(LBWybrane, focused);
}

// The mirror of MoveUp: with rows 2 and 3 selected, row 4 is taken and inserted at 2, which pushes
// the block to 3 and 4.
void TFColumnsDefine::MoveDown()
{
    const QList<int> rows = SelectedRows(LBWybrane);
    if (rows.isEmpty() || rows.last() + 1 >= LBWybrane->count() || !ListBoxSelectionContiguous(LBWybrane))
        return;
    const int focused = ListBoxFocusedSelected(LBWybrane);
    QListWidgetItem* below = LBWybrane->takeItem(rows.last() + 1);
    LBWybrane->insertItem(rows.first(), below);
    below->setSelected(false);
    if (focused > 0)
        ListBoxSelectedSetFocused(LBWybrane, focused);
}

void TFColumnsDefine::DropWithinChosen(int position)
{
    if (!ListBoxSelectionContiguous(LBWybrane))
        return;
    // Taking and inserting rows may scroll the list, so its position is kept and restored at the
    // end.
    const int top = LBWybrane->verticalScrollBar()->value();
    const QList<int> rows = SelectedRows(LBWybrane);
    if (rows.isEmpty())
        return;
    int drop = std::clamp(position, 0, LBWybrane->count());
    // the block leaves its place and goes in before the drop row, in its order
    QList<QListWidgetItem*> moved;
    // Each removed row above the drop place moves that place up by one. In A, B, C, D, E with B
    // and C dropped on row 4, the drop goes from 4 to 2 and the result is A, D, B, C, E: the block
    // stands before E, where the user pointed.
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        moved.prepend(LBWybrane->takeItem(rows[i]));
        if (rows[i] < drop)
            --drop;
    }
    for (int i = 0; i < moved.size(); ++i)
        LBWybrane->insertItem(drop + i, moved[i]);
    LBWybrane->clearSelection();
    for (QListWidgetItem* it : moved)
        it->setSelected(true);
    // NoUpdate moves the current row without changing the selection just made.
    LBWybrane->setCurrentRow(drop, QItemSelectionModel::NoUpdate);
    LBWybrane->verticalScrollBar()->setValue(top);
}

// Scrolls the chosen list by one row a tick while the pointer is above or below it, whichever list
// the drag is over.
void TFColumnsDefine::DragScrollTick()
{
    if (!qobject_cast<QListWidget*>(FDragAndDropObject))
        return;
    const int top = LBWybrane->mapToGlobal(QPoint(0, 0)).y();
    const int bottom = top + LBWybrane->height();
    QScrollBar* bar = LBWybrane->verticalScrollBar();
    const int topIndex = bar->value();
    // Counts whole rows only: a viewport of 400 pixels shows 400 / 18 = 22, so with 30 rows the
    // scrolling down ends at top row 8.
    const int visible = LBWybrane->viewport()->height() / kItemHeight;
    if (FDragAndDropY < top && topIndex > 0)
        bar->setValue(topIndex - 1);
    else if (FDragAndDropY > bottom && visible + topIndex < LBWybrane->count())
        bar->setValue(topIndex + 1);
}

void TFColumnsDefine::SelectedToControls()
{
    TColumnData* e = Entry(LBWybrane->currentItem());
    // The current row is preferred, but it may be unselected, for instance after a Ctrl click;
    // then the first selected row supplies the values. With no selection the boxes keep what they
    // show.
    if (!e || !LBWybrane->currentItem()->isSelected()) {
        const QList<int> rows = SelectedRows(LBWybrane);
        e = rows.isEmpty() ? nullptr : Entry(LBWybrane->item(rows.first()));
    }
    if (!e)
        return;
    FLoadingControls = true;
    const int ci = CBColors->findData(QVariant::fromValue(int(e->Color())));
    // A colour that is not on the list is shown as the last item, the default one; the entry
    // itself keeps its colour.
    CBColors->setCurrentIndex(ci >= 0 ? ci : CBColors->count() - 1);
    auto alignIndex = [](TAlignment a) { return a == taRightJustify ? 1 : a == taCenter ? 2 : 0; };
    CBAlign->setCurrentIndex(alignIndex(e->Alignment()));
    CBTAlign->setCurrentIndex(alignIndex(e->TitleAlign()));
    FLoadingControls = false;
}

void TFColumnsDefine::SetSelectedColor()
{
    const TColor c = TColor(CBColors->currentData().toInt());
    for (int r : SelectedRows(LBWybrane))
        Entry(LBWybrane->item(r))->SetColor(c);
    // The entries change behind the list's back, so the repaint has to be asked for.
    LBWybrane->viewport()->update();
}

void TFColumnsDefine::SetSelectedAlign(bool title)
{
    // Must stay in the order of the items in both alignment boxes.
    static const TAlignment values[] = {taLeftJustify, taRightJustify, taCenter};
    const int i = (title ? CBTAlign : CBAlign)->currentIndex();
    if (i < 0 || i > 2)
        return;
    for (int r : SelectedRows(LBWybrane)) {
        TColumnData* e = Entry(LBWybrane->item(r));
        if (title)
            e->SetTitleAlign(values[i]);
        else
            e->SetAlignment(values[i]);
    }
}

void TFColumnsDefine::ChooseFont()
{
    const QList<int> rows = SelectedRows(LBWybrane);
    if (rows.isEmpty())
        return;
    bool ok = false;
    // The dialog starts from the font of the first selected row, and its choice goes to all
    // selected rows.
    const QFont f = QFontDialog::getFont(&ok, Entry(LBWybrane->item(rows.first()))->Font().Font, this);
    if (!ok)
        return;
    for (int r : rows) {
        TColumnData* e = Entry(LBWybrane->item(r));
        vcl::TFont font = e->Font();
        // Only the font proper is replaced; the colour kept beside it in the entry stays.
        font.Font = f;
        e->SetFont(font);
    }
    LBWybrane->viewport()->update();
}

// Rebuilds the summary box for the selection. The functions offered are those allowed by every
// selected entry: if one row allows sum and average and another minimum and maximum, only the
// empty choice remains.
void TFColumnsDefine::ChosenClicked()
{
    const QList<int> rows = SelectedRows(LBWybrane);
    FFunctionsAvailable = StatisticKindFunctionsFull();
    for (int r : rows) {
        const THbStatisticKindFunctions f = Entry(LBWybrane->item(r))->StatisticFunctions();
        for (int k = skNone; k <= skMax; ++k)
            if (!f.Contains(THbStatisticKind(k)))
                FFunctionsAvailable.Exclude(THbStatisticKind(k));
    }
    // While this is set ApplySummary does nothing, so refilling the box cannot change an entry.
    FLoadingControls = true;
    CBPodsumowanie->clear();
    CBPodsumowanie->addItem(ColumnsDefineFunctionName(skNone));
    for (int k = skSum; k <= skMax; ++k)
        if (FFunctionsAvailable.Contains(THbStatisticKind(k)))
            CBPodsumowanie->addItem(ColumnsDefineFunctionName(THbStatisticKind(k)));
    QString text = ColumnsDefineFunctionName(skNone);
    // The last selected row gives the name to compare with. As soon as another row differs, a
    // placeholder for mixed values is added and shown; sum, sum and average end that way, three
    // sums show the sum.
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        const THbStatisticKind k = Entry(LBWybrane->item(rows[i]))->StatisticKind();
        if (i == int(rows.size()) - 1) {
            text = ColumnsDefineFunctionName(k);
        } else if (ColumnsDefineFunctionName(k) != text) {
            text = QStringLiteral("< Różne >");
            CBPodsumowanie->addItem(text);
            break;
        }
    }
    // If the rows agree on a function that is not offered, nothing is found and the box is left
    // without a current item; ApplySummary returns early in that state.
    CBPodsumowanie->setCurrentIndex(CBPodsumowanie->findText(text));
    FLoadingControls = false;
    const int last = rows.isEmpty() ? -1 : int(Entry(LBWybrane->item(rows.last()))->StatisticKind());
    // The menu marks the function of the last selected row, also when the rows differ. The value
    // -1 matches no action and clears all marks.
    for (THbAction* a : {AFunkcjaBrak, AFunkcjaSuma, AFunkcjaSrednia, AFunkcjaMinimum, AFunkcjaMaksimum})
        a->setChecked(a->property("Tag").toInt() == last);
}

void TFColumnsDefine::ApplySummary()
{
    if (FLoadingControls || CBPodsumowanie->currentIndex() < 0)
        return;
    const QString text = CBPodsumowanie->currentText();
    // The placeholder for mixed values is not a function, so choosing it leaves the rows as they
    // are.
    if (text.compare(QStringLiteral("< Różne >"), Qt::CaseInsensitive) == 0)
        return;
    int kind = -1;
    // The box holds only names, so the kind is found by comparing with the name of each one.
    for (int k = skNone; k <= skMax; ++k)
        if (ColumnsDefineFunctionName(THbStatisticKind(k)) == text)
            kind = k;
    if (kind < 0)
        throw Exception(QStringLiteral("Nie znaleziono funkcji: %1").arg(text));
    for (int r : SelectedRows(LBWybrane))
        Entry(LBWybrane->item(r))->SetStatisticKind(THbStatisticKind(kind));
    LBWybrane->viewport()->update();
    // Runs the rebuild again, so the mixed placeholder disappears and the menu marks follow the
    // new function.
    ChosenClicked();
}

void TFColumnsDefine::FunctionAction(THbStatisticKind kind)
{
    // The menu goes through the summary box, so a function that is not offered for the selection
    // is ignored.
    const int i = CBPodsumowanie->findText(ColumnsDefineFunctionName(kind));
    if (i < 0)
        return;
    CBPodsumowanie->setCurrentIndex(i);
    // Called directly because setting the index in code does not send the activated signal.
    ApplySummary();
}

// Checks the counts and closes the dialog; nothing is written to the grid here. A refusal is
// thrown, and the handler of the OK action shows it and leaves the dialog open.
void TFColumnsDefine::Confirm()
{
    const int count = LBWybrane->count();
    if (count == 0)
        throw HbException(QStringLiteral("W tabeli musi być wybrana co najmniej jedna kolumna."));
    const int fixed = ColumnsConstLeft() + ColumnsConstRight();
    // At least one column must remain that is not fixed. With 2 fixed on the left and 1 on the
    // right, 3 chosen columns are refused and the message asks for 4.
    if (fixed >= count)
        throw HbException(QStringLiteral("Minimalna ilość kolumn wybranych w tabeli to: %1.").arg(fixed + 1));
    accept();
}

// Called by the timer, the action list and the context menus, so it only reads the lists and sets
// states.
void TFColumnsDefine::UpdateActions()
{
    const QList<int> chosen = SelectedRows(LBWybrane);
    const bool any = !chosen.isEmpty();
    const bool contiguous = any && ListBoxSelectionContiguous(LBWybrane);
    // Moving needs the focus in the chosen list. The move buttons do not take it away when
    // clicked, since a QToolButton accepts focus only by Tab.
    const bool active = focusWidget() == LBWybrane;
    ACzcionka->SetEnabled(any);
    AUsun->SetEnabled(any);
    CBColors->setEnabled(any);
    CBAlign->setEnabled(any);
    CBTAlign->setEnabled(any);
    ADodaj->SetEnabled(!SelectedRows(LBDostepne).isEmpty());
    AUsunCalosc->SetEnabled(LBWybrane->count() > 0);
    APrzeniesWGore->SetEnabled(contiguous && chosen.first() > 0 && active);
    APrzeniesWDol->SetEnabled(contiguous && chosen.last() < LBWybrane->count() - 1 && active);
    const struct {
        THbAction* a;
        THbStatisticKind k;
    } functions[] = {{AFunkcjaSuma, skSum}, {AFunkcjaSrednia, skAvg}, {AFunkcjaMinimum, skMin}, {AFunkcjaMaksimum, skMax}};
    // FFunctionsAvailable was computed by ChosenClicked at the last change of the selection, so it
    // is not worked out again here.
    for (const auto& f : functions)
        f.a->SetEnabled(FStatisticEnabled && FFunctionsAvailable.Contains(f.k));
    // Stays enabled without a selection too, where it finds no rows to change.
    AFunkcjaBrak->SetEnabled(true);
    CBPodsumowanie->setEnabled(FStatisticEnabled && any);
}
