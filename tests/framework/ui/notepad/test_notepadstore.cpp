// What the notepad window keeps between openings (placement, the grid's
// columns, the check-box filter's state), the column dialog, and how the
// grid looks by state: the selected title's colour and two-tone rows.

#include "NotepadTestSupport.h"
#include "framework/ui/grid/HbDbGridEhColumnsDefine.h"
#include "framework/ui/notepad/HbNotepadForm.h"
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QTest>

namespace {

// A stations notepad whose window keeps its layout in an in-memory host.
struct KeptNotepad : StationsDb {
    TComponent owner;
    THbNotepad* notepad = nullptr;
    TSqlQuery* q = nullptr;
    // Declared after the owner and therefore destroyed before it, so the window has to write its
    // layout while the fixture is still whole.
    THbCustomStoreHost host;
    QStringList shown;
    void SetUp() override
    {
        StationsDb::SetUp();
        THbApplication::Instance()->SetOnException(
            [this](QObject*, const std::exception& e) { shown << THbApplication::ExceptionMessage(e); });
        q = new TSqlQuery(&owner);
        Point(*q);
        notepad = new THbNotepad(&owner);
        notepad->SetName("Stacje");
        notepad->SetDefaultData(false);
        notepad->SetWindowTitle("Stacje kolejowe");
        notepad->Columns()->Add("ID", "Id", 40)->SetFieldKind(HbNotepad::fkFieldID);
        notepad->Columns()->Add("KOD", "Kod", 60);
        notepad->Columns()->Add("NAZWA", "Nazwa stacji", 220);
        AsText();
        notepad->SetDataOptionsClass(THbNotepadDataOptionsExternalDataSet::StaticClass());
        static_cast<THbNotepadDataOptionsExternalDataSet*>(notepad->DataOptions())->SetDataSet(q);
        notepad->SetStoreHost(&host);
        notepad->SetStoreSection("Stacje");
    }
    void TearDown() override
    {
        // Releasing the form stores its layout, so it happens while the host exists. The error
        // handler is removed afterwards, so errors raised while storing are still collected.
        notepad->FormRelease();
        THbApplication::Instance()->SetOnException(nullptr);
    }
    // SQLite's texts reach the data layer as memo fields: shown as their text.
    void AsText()
    {
        // Columns that are not there are skipped. A test that changes the column definitions calls
        // this again, so that the columns then present have the handler.
        for (const char* f : {"KOD", "NAZWA"})
            if (TNotatnikColumn* c = notepad->Columns()->FindColumn(f))
                c->OnGetText = [](TField* field, QString& text, bool) { text = field->AsString(); };
    }
    TFNotatnik* Open()
    {
        TFNotatnik* w = notepad->Execute();
        // Waits up to about a second for the working page, then updates the actions so that their
        // flags match the loaded data.
        for (int i = 0; i < 100 && w->nWaitWork()->currentIndex() != 1; ++i)
            QTest::qWait(10);
        w->UpdateActions();
        return w;
    }
    static QStringList Fields(TFNotatnik* w)
    {
        // Lists the fields in the grid's current column order, so a moved or removed column shows
        // up here.
        QStringList out;
        for (int i = 0; i < w->DBG()->Columns().Count(); ++i)
            out << w->DBG()->Columns()[i]->FieldName;
        return out;
    }
    QStringList Section(const QString& name)
    {
        TStringList lines;
        host.ReadSection(name, lines);
        QStringList out;
        for (int i = 0; i < lines.Count(); ++i)
            out << lines.Get(i);
        return out;
    }
    static void Shot(QWidget* w, const char* name)
    {
        // Pictures are saved only when the environment variable names a directory; no check
        // depends on them.
        if (const char* dir = std::getenv("CARV_KEEP_SCREENS"))
            w->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
    }
};

TEST_F(KeptNotepad, TheWindowComesBackWithItsSizeAndColumnsAsLeft)
{
    // without a section nothing is kept
    notepad->SetStoreSection(QString());
    TFNotatnik* w = Open();
    EXPECT_FALSE(w->FormStore()->Active());
    notepad->FormRelease();
    EXPECT_EQ(host.Sections().Count(), 0);

    notepad->SetStoreSection("Stacje");
    w = Open();
    EXPECT_TRUE(w->FormStore()->Active());
    w->resize(700, 470);
    // Moving column 2 to the front turns ID, KOD, NAZWA into NAZWA, ID, KOD, so index 0 in the
    // next line is already NAZWA.
    w->DBG()->Columns().Move(2, 0);
    w->DBG()->Columns()[0]->Width = 150;
    notepad->FormRelease();
    EXPECT_FALSE(Section("Stacje").isEmpty()) << "the placement";
    // The grid's columns go into a section of their own, the window's section name followed by
    // _DBG. In the first entry 0 is the column's position and 150 its width.
    const QStringList grid = Section("Stacje_DBG");
    EXPECT_EQ(grid.value(0), "DBG.NAZWA=0,150,0,1,0,7,0,0,0") << grid.join(", ").toStdString();

    w = Open();
    EXPECT_EQ(w->size(), QSize(700, 470));
    EXPECT_EQ(Fields(w), QStringList({"NAZWA", "ID", "KOD"}));
    EXPECT_EQ(w->DBG()->Columns()[0]->Width, 150);
    // The first cell must hold a station's name: the column comes back with its field and not just
    // with its title and width.
    EXPECT_EQ(w->DBG()->model()->data(w->DBG()->model()->index(0, 0)).toString(), "Kraków Główny");
    Shot(w, "notepad-kept");

    // a chooser keeps its layout in the same place
    notepad->FormRelease();
    OnNextModal([&](QWidget* dlg) {
        auto* f = qobject_cast<TFNotatnik*>(dlg);
        ASSERT_TRUE(f);
        EXPECT_EQ(Fields(f), QStringList({"NAZWA", "ID", "KOD"}));
        // Column 1 is ID in the restored order. The width set in this chooser is found again in
        // the browser opened below, so both use the same section.
        f->DBG()->Columns()[1]->Width = 77;
        f->AClose->trigger();
    });
    notepad->ExecuteModal(Variant(), "NAZWA", "ID", true);
    notepad->FormRelease();
    w = Open();
    EXPECT_EQ(w->DBG()->Columns()[1]->Width, 77);
    EXPECT_TRUE(shown.isEmpty()) << shown.join("; ").toStdString();
}

TEST_F(KeptNotepad, TheColumnDialogChoosesAmongTheNotepadsColumnsAndTheChoiceIsKept)
{
    THbDaneKryteriow def;
    for (auto [field, title, inNotepads] : {std::tuple{"ID", "Id", true}, std::tuple{"KOD", "Kod", true},
                                            std::tuple{"NAZWA", "Nazwa stacji", true},
                                            std::tuple{"KRAJ", "Kraj", false}}) {
        THbDaneKryterium* k = def.ListaKryteriow()->Add();
        k->SetNazwaPola(field);
        k->SetNazwaKryterium(title);
        k->SetTitleCaption(title);
        // KRAJ is the one definition with this flag off, and it must not turn up in either list of
        // the dialog.
        k->SetExistInNotepads(inNotepads);
        k->SetShowInNotepads(inNotepads);
    }
    notepad->SetColumnsDef(&def);
    AsText();
    // without the grid option the window offers no column dialog
    TFNotatnik* w = Open();
    EXPECT_FALSE(w->ColumnsDefineAction());
    notepad->FormRelease();

    notepad->GridOptions()->SetDefineColumns(true);
    w = Open();
    QAction* define = w->ColumnsDefineAction();
    ASSERT_TRUE(define);
    EXPECT_TRUE(define->isEnabled());
    const QList<QAction*> items = w->PopupMenu()->actions();
    // The neighbours are checked by position: print, separator, column dialog, details. Reading
    // past either end would give a null action rather than fail.
    const int at = int(items.indexOf(define));
    ASSERT_GE(at, 0);
    EXPECT_TRUE(items.value(at - 1)->isSeparator());
    EXPECT_EQ(items.value(at - 2), w->APrint);
    EXPECT_EQ(items.value(at + 1), w->aDetails) << "where the details item stood";
    w->UpdateActions();
    w->PopupMenu()->popup(w->mapToGlobal(QPoint(40, 60)));
    Shot(w->PopupMenu(), "notepad-popup");
    w->PopupMenu()->hide();

    QStringList offered;
    // This hook runs when the dialog is about to show, so the callback registered in it meets the
    // dialog and no other window.
    w->DBG()->OnColumnsDefineFormShow = [&](QDialog*) {
        OnNextModal([&](QWidget* dlg) {
            auto* d = qobject_cast<TFColumnsDefine*>(dlg);
            ASSERT_TRUE(d);
            for (QListWidget* list : {d->LBWybrane, d->LBDostepne})
                for (int i = 0; i < list->count(); ++i)
                    offered << list->item(i)->text();
            Shot(d, "notepad-columns-dialog");
            // KOD goes, NAZWA moves up
            for (int i = 0; i < d->LBWybrane->count(); ++i)
                d->LBWybrane->item(i)->setSelected(d->LBWybrane->item(i)->text() == "Kod");
            d->RemoveSelected();
            d->LBWybrane->clearSelection();
            // With Kod removed the list holds Id and Nazwa stacji, so row 1 is Nazwa stacji.
            // Moving it up gives the order NAZWA, ID expected below.
            d->LBWybrane->setCurrentRow(1);
            d->LBWybrane->item(1)->setSelected(true);
            d->MoveUp();
            d->AOk->trigger();
        });
    };
    define->trigger();
    // The names were gathered from two lists one after the other, so they are sorted before the
    // comparison.
    offered.sort();
    EXPECT_EQ(offered, QStringList({"Id", "Kod", "Nazwa stacji"})) << "no column, no offer";
    EXPECT_EQ(Fields(w), QStringList({"NAZWA", "ID"}));
    notepad->FormRelease();

    w = Open();
    EXPECT_EQ(Fields(w), QStringList({"NAZWA", "ID"})) << "a column not stored is dropped";
    Shot(w, "notepad-columns-chosen");
    // The definitions are a local of this test, while the notepad lives until the fixture goes, so
    // it must let go of them here.
    notepad->SetColumnsDef(nullptr);
    EXPECT_TRUE(shown.isEmpty()) << shown.join("; ").toStdString();
}

TEST_F(KeptNotepad, TheCheckBoxFilterStateComesBackFromTheStore)
{
    auto* filter = new THbNotepadFilterCheckBoxDataSetFilter();
    filter->CheckBoxCaption = "Tylko krajowe";
    filter->FilterChecked = "KRAJ = 'PL'";
    filter->CheckBoxCheckedStore = vsStore;
    notepad->SetFilterOptionsDef(filter);
    TFNotatnik* w = Open();
    auto* box = w->pFiltr()->findChild<QCheckBox*>("chkFilter");
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(q->RecordCount(), 4);
    box->click();
    // Brno is the one station outside Poland, so ticking the box leaves 3 of the 4 records.
    EXPECT_EQ(q->RecordCount(), 3);
    notepad->FormRelease();
    EXPECT_TRUE(Section("Stacje").contains("Filter_CheckBox_Checked=1")) << Section("Stacje").join(", ").toStdString();

    // the session state is not what brings it back
    filter->CheckBoxChecked = false;
    // The flag in memory was cleared above, so a ticked box here can only come from the stored
    // value.
    w = Open();
    box = w->pFiltr()->findChild<QCheckBox*>("chkFilter");
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(q->RecordCount(), 3) << "the stored state filters at once";
    Shot(w, "notepad-filter-kept");
    box->click();
    notepad->FormRelease();
    w = Open();
    EXPECT_FALSE(w->pFiltr()->findChild<QCheckBox*>("chkFilter")->isChecked());
    EXPECT_EQ(q->RecordCount(), 4);

    // vsSession keeps nothing in the store
    notepad->FormRelease();
    // The old entry is erased first; otherwise what vsStore left behind would look like something
    // vsSession had written.
    host.EraseSection("Stacje");
    filter->CheckBoxCheckedStore = vsSession;
    w = Open();
    w->pFiltr()->findChild<QCheckBox*>("chkFilter")->click();
    notepad->FormRelease();
    EXPECT_TRUE(Section("Stacje").filter("Filter_CheckBox").isEmpty());
    // The session choice lives on in the filter object itself, even though the form has been
    // released.
    EXPECT_TRUE(filter->CheckBoxChecked);
}

TEST_F(KeptNotepad, AChoosersSelectedTitleTakesTheNotepadsColourAndEditingIsOneTone)
{
    // editing allowed: a lock manager and the rights
    auto* manager = new TDBLockManager(&owner);
    manager->Local = true;
    manager->SetActive(true);
    auto* options = static_cast<THbNotepadDataOptionsExternalDataSet*>(notepad->DataOptions());
    options->LockProperties()->SetManager(manager);
    options->LockProperties()->SetTableName("STACJE");
    options->LockProperties()->SetFieldIdName("ID");
    notepad->SetModyfikacja(true);
    notepad->UserRight = (1 << 2) | (1 << 3) | (1 << 4);
    // The low byte is red in this notation, so the pixel expected below is QColor(255, 0, 0).
    notepad->ColorSelFixedBack = 0x0000FF; // red
    QColor title, other;
    OnNextModal([&](QWidget* dlg) {
        auto* f = qobject_cast<TFNotatnik*>(dlg);
        ASSERT_TRUE(f);
        for (int i = 0; i < 100 && f->nWaitWork()->currentIndex() != 1; ++i)
            QTest::qWait(10);
        QHeaderView* header = f->DBG()->horizontalHeader();
        const QImage shot = header->grab().toImage();
        const int selected = f->DBG()->SelectedIndex();
        // Three pixels into the title, at half its height, the background shows beside the
        // caption.
        const int x = header->sectionViewportPosition(selected) + 3;
        const int y = shot.height() / 2;
        title = shot.pixelColor(x, y);
        // Any title but the selected one will do: the second if the first is selected, otherwise
        // the first. Its colour must not be red.
        other = shot.pixelColor(header->sectionViewportPosition(selected == 0 ? 1 : 0) + 3, y);
        Shot(f, "notepad-selected-title");
        f->AClose->trigger();
    });
    notepad->ExecuteModal(Variant(), "NAZWA", "ID", true);
    EXPECT_EQ(title, QColor(255, 0, 0));
    EXPECT_NE(other, QColor(255, 0, 0));
    notepad->FormRelease();

    // a browser whose row is under edit paints its rows in one tone
    TFNotatnik* w = Open();
    auto* style = dynamic_cast<THbDBGridEhStyle*>(w->DBG()->Style());
    ASSERT_TRUE(style);
    EXPECT_TRUE(style->Dichromatic());
    EXPECT_TRUE(w->DBG()->ShowRowSelection());
    w->DataEdit();
    EXPECT_FALSE(style->Dichromatic());
    EXPECT_FALSE(w->DBG()->ShowRowSelection());
    // The picture is taken while the row is under edit, because EditCancel() brings the two tones
    // back. The second one is taken after that and compared with it below.
    const QImage editing = w->DBG()->viewport()->grab().toImage();
    Shot(w, "notepad-editing");
    w->EditCancel();
    EXPECT_TRUE(style->Dichromatic());
    EXPECT_TRUE(w->DBG()->ShowRowSelection());
    const QImage browsing = w->DBG()->viewport()->grab().toImage();
    Shot(w, "notepad-browsing");
    // rows 2 and 3 (neither current): one tone while editing, two while browsing
    const int rowH = w->DBG()->rowHeight(0);
    // right in the short codes' cells, clear of their text
    const int x = w->DBG()->columnViewportPosition(1) + w->DBG()->columnWidth(1) - 5;
    // The two heights are the middles of grid rows 1 and 2. With rows 20 pixels high they would be
    // 30 and 50. Record 1 is the current one, so neither row is highlighted.
    EXPECT_EQ(editing.pixelColor(x, rowH + rowH / 2), editing.pixelColor(x, 2 * rowH + rowH / 2));
    EXPECT_NE(browsing.pixelColor(x, rowH + rowH / 2), browsing.pixelColor(x, 2 * rowH + rowH / 2));
    EXPECT_TRUE(shown.isEmpty()) << shown.join("; ").toStdString();
}

TEST_F(KeptNotepad, AColumnsConstraintRefusesValuesThatBreakIt)
{
    TNotatnikColumn* kod = notepad->Columns()->FindColumn("KOD");
    // The value under check can be called X, as here, or by the field's own name, as in the
    // condition for NAZWA.
    kod->CustomConstraint = "X <> 'XXX' and X is not null";
    kod->ConstraintErrorMessage = "Kod zastrzeżony";
    TNotatnikColumn* nazwa = notepad->Columns()->FindColumn("NAZWA");
    // No message is set for this column, so the refusal is put together from the column's title
    // and the condition itself.
    nazwa->CustomConstraint = "NAZWA like 'K%'";
    TFNotatnik* w = Open();
    (void)w;
    // The query is edited directly and not through the grid, so the constraints have to hold for
    // any assignment to the field.
    q->Edit();
    struct Case {
        const char* field;
        const char* value;
        const char* error;
    };
    // The order matters for the checks after the loop. KOD is refused XXX and then takes ABC;
    // NAZWA takes Kutno and is then refused Opole, so Kutno must still be there.
    for (const Case& c : {Case{"KOD", "XXX", "Kod zastrzeżony"}, Case{"KOD", "ABC", ""},
                          Case{"NAZWA", "Kutno", ""},
                          Case{"NAZWA", "Opole", "Wartość pola Nazwa stacji nie spełnia warunku: NAZWA like 'K%'"}}) {
        QString error;
        try {
            // The refusal comes from the assignment itself, before the record is posted. An empty
            // expected error means the value is accepted.
            q->FieldByName(c.field)->SetAsString(c.value);
        } catch (const Exception& e) {
            error = e.Message();
        }
        EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.field << "=" << c.value;
    }
    EXPECT_EQ(q->FieldByName("KOD")->AsString(), "ABC") << "a refused value leaves the last good one";
    EXPECT_EQ(q->FieldByName("NAZWA")->AsString(), "Kutno");
    // Nothing is posted: the edit is dropped before TearDown releases the form.
    q->Cancel();
}

} // namespace
