// The column dialog "Definiowanie kolumn" and the reading of column settings
// from field definitions: the dialog shown offscreen, driven as a user would
// and grabbed as a picture.

#include "GridTestSupport.h"

#include "framework/HbExcept.h"
#include "framework/HbStringLists.h"
#include "framework/ui/HbActnList.h"
#include "framework/ui/HbNmEd.h"
#include "framework/ui/grid/HbDbGridEhColumnsDefine.h"
#include "framework/ui/stores/HbPanel.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// Field names are plain Latin-1, while captions are read as UTF-8 because they may hold Polish
// letters such as in "Masa ładunku". Each definition gets a fresh GUID in braces and capitals, so
// two calls never share one. The list's own pointer is returned, so a caller can set more on the
// definition, as the fixture does for MASA.
THbDaneKryterium* AddDef(THbDaneKryteriow& defs, const char* field, const char* name, THbTypPola typ)
{
    return defs.ListaKryteriow()->Add(QString::fromLatin1(field), QString::fromUtf8(name),
                                      QUuid::createUuid().toString(QUuid::WithBraces).toUpper(), typ);
}

// Keeps the row order, so comparing the result checks the order of the entries as well as their
// texts.
QStringList Captions(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The same for a TStrings list: only the texts are taken, and the attached column data need a
// separate look through GetObject.
QStringList Lines(const TStrings& list)
{
    QStringList out;
    for (int i = 0; i < list.Count(); ++i)
        out << list.Get(i);
    return out;
}

// Wagons with five fields; definitions of four of them (UWAGI is a column
// the program adds), a master defining TARA; a grid showing NR, WAGON, UWAGI.
struct ColumnsFixture {
    // Members are destroyed in reverse order, so the grid in Fixture has to stay below the table
    // and the definitions it works on.
    std::unique_ptr<TMemTable> Table;
    THbDaneKryteriow Master;
    THbDaneKryteriow Defs;
    std::unique_ptr<GridFixture> Fixture;

    ColumnsFixture()
    {
        Table = std::make_unique<TMemTable>();
        // MASA is the only number. That lets it carry statistics, while DATA is a plain string
        // here and not a date field.
        for (const char* f : {"NR", "WAGON", "MASA", "DATA", "UWAGI", "TARA"})
            Table->FieldDefs().Add(QString::fromLatin1(f), QString::fromLatin1(f) == QLatin1String("MASA") ? ftFloat : ftString, 20);
        Table->CreateDataSet();
        // The values follow the order in which the loop above added the fields: NR, WAGON, MASA,
        // DATA, UWAGI, TARA.
        Table->AppendRecord({Variant(QStringLiteral("1")), Variant(QStringLiteral("31 51")), Variant(20.5), Variant(QStringLiteral("2024-03-05")),
                             Variant(QStringLiteral("u")), Variant(QStringLiteral("t"))});
        AddDef(Defs, "NR", "Numer", tpString);
        AddDef(Defs, "WAGON", "Wagon", tpString);
        // These four functions decide what the summary box of the dialog offers for this column.
        // With the "< Brak >" entry in front it shows five lines.
        AddDef(Defs, "MASA", "Masa ładunku", tpFloat)->SetStatisticFunctions({skSum, skAvg, skMin, skMax});
        AddDef(Defs, "DATA", "Data", tpString);
        AddDef(Master, "TARA", "Tara", tpFloat);
        // The link to the master comes before DeleteForeign, and afterwards Defs must hold no TARA
        // entry. The first test asserts this before it relies on the master.
        Defs.SetMasterData(&Master);
        Defs.ListaKryteriow()->DeleteForeign();  // TARA stays the master's own
        Fixture = std::make_unique<GridFixture>(Table.get(), QSize(400, 200));
        // The definitions are set before the columns are built, because NR and WAGON come without
        // a title of their own.
        Grid().SetColumnsDef(&Defs);
        TStringList designed;
        for (const char* f : {"NR", "WAGON", "UWAGI"}) {
            auto* d = new TColumnData;
            d->SetFieldName(QString::fromLatin1(f));
            // UWAGI has no definition that could supply a caption, so it brings its own title. The
            // empty titles of NR and WAGON leave room for "Numer" and "Wagon" from the
            // definitions.
            d->SetTitle(QString::fromLatin1(f) == QLatin1String("UWAGI") ? QStringLiteral("Uwagi") : QString());
            designed.AddObject(QString::fromLatin1(f), d);
        }
        Grid().ChangeColumns(designed, true, true, true, true);
        // The column data made in the loop still belong to this constructor and are freed here, so
        // the grid may not hold on to these objects after ChangeColumns returns.
        StringsFreeObjects(designed);
    }
    ~ColumnsFixture()
    {
        // The grid lets go of the definitions while both still exist. Resetting the fixture then
        // destroys the grid before the table, the master and the definitions, which go only after
        // this body ends.
        Grid().SetColumnsDef(nullptr);
        Fixture.reset();
    }
    THbDBGridEh& Grid() { return *Fixture->grid; }
    // The dialog as the grid's DefineColumns fills it, shown.
    std::unique_ptr<TFColumnsDefine> Dialog()
    {
        // The caller owns the dialog and must let it go before the fixture, because it works on
        // the fixture's grid and definitions. Declaring it after the fixture in a test gives that
        // order.
        auto f = std::make_unique<TFColumnsDefine>();
        f->SetColumns(&Grid());
        f->SetColumnsData(&Defs);
        f->SetDefaultColumns(&Grid().DefaultColumns());
        f->SetColumnsAvailable(Grid().ColumnsAvailableTest());
        // The dialog is shown and not executed, so control comes back at once and the test can
        // drive it step by step. All data are set before this point.
        f->show();
        QCoreApplication::processEvents();
        f->activateWindow();
        // The chosen list gets the focus once the window has been shown and activated. The events
        // are then handled, and the actions are updated by hand so that their state is current
        // when the test starts.
        f->LBWybrane->setFocus();
        QCoreApplication::processEvents();
        f->UpdateActions();
        return f;
    }
};

// Selects rows as a click would, then the idle update of the actions runs.
void Select(QListWidget* list, std::initializer_list<int> rows)
{
    // The earlier selection is dropped first, so the rows given are the whole selection
    // afterwards. An empty list therefore means that nothing is selected.
    list->clearSelection();
    for (int r : rows)
        list->item(r)->setSelected(true);
    // The first row given becomes the current one. NoUpdate keeps the selection just made, since a
    // plain setCurrentRow could reduce it to that single row. The size check protects the
    // dereference of begin() for an empty list.
    if (rows.size())
        list->setCurrentRow(*rows.begin(), QItemSelectionModel::NoUpdate);
    // Walks up from the list to the dialog that contains it, so the same helper serves both the
    // chosen and the available list. ChosenClicked runs in both cases and brings the controls for
    // the chosen entries up to date.
    for (QWidget* w = list; w; w = w->parentWidget())
        if (auto* d = qobject_cast<TFColumnsDefine*>(w)) {
            d->ChosenClicked();
            d->UpdateActions();
        }
}

// Confirms with OK and returns the message shown (empty when the dialog closed).
QString PressOk(TFColumnsDefine& f)
{
    QString message;
    // The handler has to be in place before the action is triggered, because a message box blocks
    // inside trigger() until something closes it. If no message box comes up, the text stays
    // empty, and the callers read that as success.
    OnNextModal([&](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            message = box->text();
            box->accept();
        }
    });
    // A disabled QAction ignores trigger(), so the state of OK is refreshed before it is pressed.
    f.UpdateActions();
    f.AOk->trigger();
    return message;
}

TEST(ColumnsDefine, ReadColumnsDataFromDefaultsAndDefinitions)
{
    ColumnsFixture f;
    // If Defs held TARA itself, the result below would not show that the lookup goes on to the
    // master.
    ASSERT_EQ(f.Defs.FindByFieldName(QStringLiteral("TARA")), nullptr) << "TARA must be the master's only";
    TStringList chosen, target, defaults;
    // a default name defined only in the master adds its field; one defined nowhere adds nothing
    defaults.Add(QStringLiteral(" TARA "));
    defaults.Add(QStringLiteral("BRAK"));
    defaults.Add(QStringLiteral("MASA"));
    // The same empty list serves as the result and as the list of columns already chosen, so
    // nothing is held back. The last flag turns on the use of the default names.
    ReadColumnsData(&f.Defs, target, target, nullptr, false, false, true, &f.Grid(), &defaults);
    // The order is that of the default names, not of the definitions. " TARA " is found in spite
    // of its spaces, and BRAK leaves no line, which puts MASA at index 1.
    EXPECT_EQ(Lines(target), (QStringList{QStringLiteral("Tara"), QStringLiteral("Masa ładunku")}));
    auto* masa = static_cast<TColumnData*>(target.GetObject(1));
    EXPECT_EQ(masa->FieldName(), QStringLiteral("MASA"));
    EXPECT_EQ(masa->TitleAlign(), taCenter);  // the definition sets none
    EXPECT_TRUE(masa->StatisticFunctions().Contains(skSum));

    // without defaults: every definition visible in a grid, never one already chosen, the test obeyed
    chosen.AddObject(QStringLiteral("Wagon"), new TColumnData);
    // The field name is in small letters while the definition says WAGON, so this also checks that
    // chosen fields are matched without regard to case.
    static_cast<TColumnData*>(chosen.GetObject(0))->SetFieldName(QStringLiteral("wagon"));
    ReadColumnsData(&f.Defs, target, chosen, [](const QString& n) { return n != QLatin1String("DATA"); }, false, false,
                    false, nullptr, nullptr);
    // Of the four definitions Wagon is left out as already chosen and Data by the test function,
    // which leaves two.
    EXPECT_EQ(Lines(target), (QStringList{QStringLiteral("Numer"), QStringLiteral("Masa ładunku")}));
    // details only
    f.Defs.FindByFieldName(QStringLiteral("NR"))->SetShowInDetails(false);
    // Without a test function DATA is back, NR drops out because it is no longer shown in details,
    // and WAGON is still chosen. The result keeps the order of the definitions, Masa before Data,
    // so the sorting seen in the dialog is not done here.
    ReadColumnsData(&f.Defs, target, chosen, nullptr, false, true, false, nullptr, nullptr);
    EXPECT_EQ(Lines(target), (QStringList{QStringLiteral("Masa ładunku"), QStringLiteral("Data")}));
    // no definitions: an empty list
    ReadColumnsData(nullptr, target, chosen, nullptr, false, false, false, nullptr, nullptr);
    // The target still held two lines from the call before, so a null definition list has to clear
    // it and not just add nothing.
    EXPECT_EQ(target.Count(), 0);
    StringsFreeObjects(chosen);
}

TEST(ColumnsDefine, TheDialogAsTheUserSeesIt)
{
    ColumnsFixture f;
    // TColor keeps red in the lowest byte, so 0x00FFFF is red 255, green 255 and blue 0. The pixel
    // check further down expects exactly that.
    f.Grid().ColumnByFieldName(QStringLiteral("WAGON"))->Color = TColor(0x00FFFF);  // yellow
    auto d = f.Dialog();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Definiowanie kolumn"));
    EXPECT_EQ(d->size(), QSize(858, 480));
    EXPECT_EQ(d->PWybrane->width(), 440);
    // the chosen list: the grid's columns, captions from their definitions
    EXPECT_EQ(Captions(d->LBWybrane), (QStringList{QStringLiteral("Numer"), QStringLiteral("Wagon"), QStringLiteral("Uwagi")}));
    // the available list: sorted, without the chosen fields
    EXPECT_EQ(Captions(d->LBDostepne), (QStringList{QStringLiteral("Data"), QStringLiteral("Masa ładunku")}));
    EXPECT_EQ(d->CBColors->itemText(d->CBColors->count() - 1), QStringLiteral("Domyślny"));
    EXPECT_EQ(d->CBAlign->itemText(2), QStringLiteral("Środek"));
    EXPECT_EQ(d->CBPodsumowanie->toolTip(), QStringLiteral("Funkcja statystyczna, której wartość jest wyświetlana w stopce kolumny"));
    EXPECT_EQ(d->APrzeniesWGore->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Up));
    // The tag equals the position of "Maksimum" in the summary box, counted from 0 for "< Brak >",
    // as the list of its entries below shows.
    EXPECT_EQ(d->AFunkcjaMaksimum->property("Tag").toInt(), 4);
    EXPECT_EQ(d->MFunkcja->title(), QStringLiteral("Funkcja"));
    QStringList menu;
    // A separator has no useful text, so it is written as "-" to make the grouping of the menu
    // part of the comparison. The texts keep their "&" marks.
    for (QAction* a : d->PMWybrane->actions())
        menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(menu, (QStringList{QStringLiteral("Przenieś w górę"), QStringLiteral("Przenieś w dół"), QStringLiteral("-"),
                                 QStringLiteral("Funkcja"), QStringLiteral("-"), QStringLiteral("Usuń >"),
                                 QStringLiteral("Usuń całość"), QStringLiteral("-"), QStringLiteral("&Czcionka"),
                                 QStringLiteral("-"), QStringLiteral("Do&myślne")}));
    // nothing selected: only what needs no selection
    auto button = [&](const char* text) {
        // Finds a button by its exact text, with the "&" of a shortcut included, and gives null
        // when there is none. The cast in the last return gives both returns the same type, which
        // the deduced return type of the lambda needs.
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(text))
                return b;
        return static_cast<QPushButton*>(nullptr);
    };
    ASSERT_NE(button("< Dodaj"), nullptr);
    EXPECT_FALSE(button("< Dodaj")->isEnabled());
    EXPECT_FALSE(button("Usuń >")->isEnabled());
    EXPECT_TRUE(button("Usuń całość")->isEnabled());
    EXPECT_FALSE(button("&Czcionka")->isEnabled());
    EXPECT_TRUE(button("OK")->isDefault());
    EXPECT_FALSE(d->CBColors->isEnabled());

    // the mass column chosen with a sum: its picture at the right of its line
    Select(d->LBDostepne, {1});
    // Row 1 of the available list is "Masa ładunku". Adding it puts it at the end of the chosen
    // list, after three entries, so it is row 3 from here on.
    d->UpdateActions();
    EXPECT_TRUE(button("< Dodaj")->isEnabled());
    d->ADodaj->trigger();
    EXPECT_EQ(Captions(d->LBWybrane).last(), QStringLiteral("Masa ładunku"));
    Select(d->LBWybrane, {3});
    d->ChosenClicked();
    QStringList sums;
    for (int i = 0; i < d->CBPodsumowanie->count(); ++i)
        sums << d->CBPodsumowanie->itemText(i);
    // The entries after "< Brak >" are the functions that the fixture set on the definition of
    // MASA.
    EXPECT_EQ(sums, (QStringList{QStringLiteral("< Brak >"), QStringLiteral("Suma"), QStringLiteral("Średnia"),
                                 QStringLiteral("Minimum"), QStringLiteral("Maksimum")}));
    // The menu action and the summary box show the same value, so triggering one has to be visible
    // in both.
    d->AFunkcjaSuma->trigger();
    EXPECT_TRUE(d->AFunkcjaSuma->isChecked());
    EXPECT_EQ(d->CBPodsumowanie->currentText(), QStringLiteral("Suma"));
    // The selection moves to the first row, so that the Wagon and mass lines are painted with
    // their own background and not with the selection colour.
    Select(d->LBWybrane, {0});
    d->UpdateActions();
    QCoreApplication::processEvents();

    // The picture is also saved in the temporary folder, and the last check prints its path, so a
    // failure can be looked at.
    const QImage shot = d->grab().toImage();
    const QString out = QDir::temp().filePath(QStringLiteral("columns-define.png"));
    shot.save(out);
    // The size in pixels equals the size of the widget only at a device pixel ratio of 1, and the
    // pixel positions below rely on the same.
    EXPECT_EQ(shot.size(), QSize(858, 480));
    // the yellow background of the Wagon line and the sum picture of the mass line
    const QRect wagon = d->LBWybrane->visualItemRect(d->LBWybrane->item(1));
    // The point lies 30 pixels left of the right end of the line, at half its height, away from
    // the caption. Item rectangles are relative to the list's viewport, so they are mapped to the
    // dialog that was grabbed.
    const QPoint inList = d->LBWybrane->viewport()->mapTo(d.get(), wagon.center() + QPoint(wagon.width() / 2 - 30, 0));
    EXPECT_EQ(shot.pixelColor(inList), QColor(255, 255, 0));
    const QRect mass = d->LBWybrane->visualItemRect(d->LBWybrane->item(3));
    const QPoint picture = d->LBWybrane->viewport()->mapTo(d.get(), QPoint(mass.right() - 4 - 8, mass.top() + 9));
    // Only a colour other than white is asked for: it is enough to show that something was drawn
    // at this place, whatever the exact picture.
    EXPECT_NE(shot.pixelColor(picture), QColor(255, 255, 255)) << out.toStdString();
}

TEST(ColumnsDefine, RemovingAndTheSummaryOfSeveralEntries)
{
    ColumnsFixture f;
    // The kind is set on the grid's column before the dialog is made, so it reaches the dialog
    // through the grid's columns.
    f.Grid().ColumnByFieldName(QStringLiteral("NR"))->SetStatisticKind(skMin);
    auto d = f.Dialog();
    // UWAGI has no definition: removing frees it, it never reaches the available list
    Select(d->LBWybrane, {2});
    d->AUsun->trigger();
    EXPECT_EQ(Captions(d->LBWybrane), (QStringList{QStringLiteral("Numer"), QStringLiteral("Wagon")}));
    EXPECT_EQ(Captions(d->LBDostepne), (QStringList{QStringLiteral("Data"), QStringLiteral("Masa ładunku")}));
    // a defined one moves back, the list stays sorted
    Select(d->LBWybrane, {1});
    d->AUsun->trigger();
    // Wagon was removed last and also sorts last, after "Masa ładunku".
    EXPECT_EQ(Captions(d->LBDostepne), (QStringList{QStringLiteral("Data"), QStringLiteral("Masa ładunku"), QStringLiteral("Wagon")}));
    // two entries of different kinds: "< Różne >"; choosing it changes nothing
    Select(d->LBDostepne, {2});
    // Row 2 of the available list is Wagon. It comes back as the second chosen entry without a
    // statistic, next to Numer with its minimum, which gives the two different kinds.
    d->ADodaj->trigger();
    Select(d->LBWybrane, {0, 1});
    d->ChosenClicked();
    EXPECT_EQ(d->CBPodsumowanie->currentText(), QStringLiteral("< Różne >"));
    // Applying the placeholder must not write one kind over all selected entries: Numer keeps
    // skMin and Wagon keeps skNone.
    d->ApplySummary();
    TStringList chosen;
    d->ReadChosen(chosen);
    EXPECT_EQ(static_cast<TColumnData*>(chosen.GetObject(0))->StatisticKind(), skMin);
    EXPECT_EQ(static_cast<TColumnData*>(chosen.GetObject(1))->StatisticKind(), skNone);
    // "Usuń całość" empties the chosen list
    d->AUsunCalosc->trigger();
    EXPECT_EQ(d->LBWybrane->count(), 0);
    // The four are Numer, Wagon, Data and Masa ładunku. Uwagi was removed earlier and has no
    // definition that could bring it back.
    EXPECT_EQ(d->LBDostepne->count(), 4);
}

TEST(ColumnsDefine, MovingKeepsTheBlockAndNeedsAContiguousSelection)
{
    ColumnsFixture f;
    auto d = f.Dialog();
    Select(d->LBDostepne, {0, 1});
    d->ADodaj->trigger();  // Numer, Wagon, Uwagi, Data, Masa ładunku
    // Row 0 cannot go up, and row 4, the last of five, cannot go down. Rows 1 and 3 have a gap
    // between them, so neither direction is offered, while rows 1 and 2 form a block with room on
    // both sides.
    const struct {
        std::initializer_list<int> rows;
        bool up, down;
    } cases[] = {{{0}, false, true}, {{4}, true, false}, {{1, 3}, false, false}, {{1, 2}, true, true}};
    for (const auto& c : cases) {
        Select(d->LBWybrane, c.rows);
        d->UpdateActions();
        EXPECT_EQ(d->APrzeniesWGore->isEnabled(), c.up) << *c.rows.begin();
        EXPECT_EQ(d->APrzeniesWDol->isEnabled(), c.down) << *c.rows.begin();
    }
    Select(d->LBWybrane, {1, 2});
    // The block of Wagon and Uwagi goes up by one, and Numer, which stood above it, lands below
    // it.
    d->MoveUp();
    EXPECT_EQ(Captions(d->LBWybrane), (QStringList{QStringLiteral("Wagon"), QStringLiteral("Uwagi"), QStringLiteral("Numer"),
                                                   QStringLiteral("Data"), QStringLiteral("Masa ładunku")}));
    // The first step down restores the starting order. The second lets Data pass, so the block
    // then stands at rows 2 and 3.
    d->MoveDown();
    d->MoveDown();
    EXPECT_EQ(Captions(d->LBWybrane), (QStringList{QStringLiteral("Numer"), QStringLiteral("Data"), QStringLiteral("Wagon"),
                                                   QStringLiteral("Uwagi"), QStringLiteral("Masa ładunku")}));
    // The selection has to travel with the moved entries, otherwise the next move or drop would
    // take other rows.
    EXPECT_TRUE(d->LBWybrane->item(2)->isSelected() && d->LBWybrane->item(3)->isSelected());
    // dragging the block to the top
    d->DropWithinChosen(0);
    EXPECT_EQ(Captions(d->LBWybrane).mid(0, 2), (QStringList{QStringLiteral("Wagon"), QStringLiteral("Uwagi")}));
}

TEST(ColumnsDefine, ConfirmingChecksTheCounts)
{
    ColumnsFixture f;
    auto d = f.Dialog();
    // All four defined columns go back to the available list, so the chosen list is empty and the
    // first message applies.
    d->RemoveAll();
    EXPECT_EQ(PressOk(*d), QStringLiteral("W tabeli musi być wybrana co najmniej jedna kolumna."));
    EXPECT_TRUE(d->isVisible());
    Select(d->LBDostepne, {0, 1});
    d->ADodaj->trigger();
    // One fixed column on each side raises the minimum to 1 + 1 + 1 = 3. With only two chosen, OK
    // must refuse and name that number.
    d->SetColumnsConstLeft(1);
    d->SetColumnsConstRight(1);
    ASSERT_EQ(d->LBWybrane->count(), 2);
    EXPECT_EQ(PressOk(*d), QStringLiteral("Minimalna ilość kolumn wybranych w tabeli to: 3."));
    EXPECT_TRUE(d->isVisible());
    // One more entry makes three, which just meets the minimum, so the dialog closes without a
    // message.
    Select(d->LBDostepne, {0});
    d->ADodaj->trigger();
    EXPECT_EQ(PressOk(*d), QString());
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST(ColumnsDefine, TheGridShowsTheDialogAndAppliesTheChoice)
{
    ColumnsFixture f;
    // The frozen column of the grid has to arrive in the dialog as its count of constant columns
    // on the left, which is checked once the dialog is open.
    f.Grid().SetFrozenCols(1);
    bool ended = false;
    f.Grid().OnEndColumnsDefine = [&](THbDBGridEh*) { ended = true; };
    QString shownTitle;
    // DefineColumns does not return until the dialog is closed, so the steps of the user are
    // queued from this event, just before the dialog runs.
    f.Grid().OnColumnsDefineFormShow = [&](QDialog* form) {
        OnNextModal([&](QWidget* w) {
            auto* d = qobject_cast<TFColumnsDefine*>(w);
            ASSERT_NE(d, nullptr);
            shownTitle = d->windowTitle();
            EXPECT_EQ(d->ColumnsConstLeft(), 1);
            // Row 2 is Uwagi, which disappears without joining the available list. Row 1 there is
            // therefore still "Masa ładunku", and AddSelected(0) puts it in front of the others.
            Select(d->LBWybrane, {2});
            d->RemoveSelected();
            Select(d->LBDostepne, {1});
            d->AddSelected(0);
            // The fixed column changes sides: none on the left and one on the right. The grid must
            // take over both numbers after OK.
            d->SetColumnsConstLeft(0);
            d->SetColumnsConstRight(1);
            d->AOk->trigger();
        });
        (void)form;
    };
    f.Grid().DefineColumns(0);
    EXPECT_EQ(shownTitle, QStringLiteral("Definiowanie kolumn"));
    EXPECT_TRUE(ended);
    QStringList fields;
    for (int i = 0; i < f.Grid().Columns().Count(); ++i)
        fields << f.Grid().Columns()[i]->FieldName;
    // MASA was inserted at position 0, NR and WAGON kept their order, and UWAGI is gone.
    EXPECT_EQ(fields, (QStringList{QStringLiteral("MASA"), QStringLiteral("NR"), QStringLiteral("WAGON")}));
    EXPECT_EQ(f.Grid().FrozenCols(), 0);
    EXPECT_EQ(f.Grid().RightFixedCols(), 1);

    // the default columns: only those named, in their order
    f.Grid().DefaultColumns().Add(QStringLiteral("DATA"));
    f.Grid().DefaultColumns().Add(QStringLiteral("NR"));
    f.Grid().DefineColumnsDefault(true, true);
    fields.clear();
    for (int i = 0; i < f.Grid().Columns().Count(); ++i)
        fields << f.Grid().Columns()[i]->FieldName;
    // MASA and WAGON are not among the defaults and leave the grid, while DATA comes in although
    // it was not shown before.
    EXPECT_EQ(fields, (QStringList{QStringLiteral("DATA"), QStringLiteral("NR")}));
}

}  // namespace
