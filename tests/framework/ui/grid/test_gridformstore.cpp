// The grid layout kept in a form store's host: the section of the notepad
// form and its grid, what a load restores and what it leaves, and the column
// dialog remembering its size.

#include "GridTestSupport.h"

#include "framework/HbStringLists.h"
#include "framework/ui/grid/HbDbGridEhColumnsDefine.h"
#include "framework/ui/grid/HbFormStoreDbGridEh.h"
#include "framework/ui/stores/HbPanel.h"

#include <QUuid>
#include <gtest/gtest.h>

namespace {

// Reads the raw lines of a section straight from the host, past the layout store, in the order
// ReadSection gives them. The tests compare whole lists, so the order of the lines counts as well
// as their text.
QStringList SectionLines(THbCustomStoreHost& host, const QString& section)
{
    TStringList l;
    host.ReadSection(section, l);
    QStringList out;
    for (int i = 0; i < l.Count(); ++i)
        out << l.Get(i);
    return out;
}

// Walks the column collection by index, which is the display order, so one comparison proves both
// which columns exist and how they are ordered.
QStringList Fields(const THbDBGridEh& g)
{
    QStringList out;
    for (int i = 0; i < g.Columns().Count(); ++i)
        out << g.Columns()[i]->FieldName;
    return out;
}

// The notepad form FNotatnik with its grid DBG over NR, WAGON, MASA (all
// defined; WAGON's definition titles it "Nr wagonu").
struct Notepad {
    // Members are initialised in the order they are declared, so the comma expression runs
    // EnsureGridUnit() before NumberedTable and the fixture need it. The value itself is always
    // true and carries no state.
    bool Started = (EnsureGridUnit(), true);
    std::unique_ptr<TMemTable> Table = NumberedTable(3);
    THbDaneKryteriow Defs;
    THbCustomStoreHost Host;
    QWidget Form;
    THbFormStore Store{&Form};
    // Held by pointer because the grid can be built only after the constructor has recreated the
    // table with its MASA field.
    std::unique_ptr<GridFixture> Fixture;

    Notepad()
    {
        // The table is closed and created anew because its field definitions gain MASA; the record
        // appended below then fills three fields.
        Table->Close();
        Table->FieldDefs().Add("MASA", ftFloat);
        Table->CreateDataSet();
        Table->AppendRecord({Variant(1), Variant(QStringLiteral("W1")), Variant(2.5)});
        // Each definition gets a fresh id in braces and upper case. The title "Nr wagonu" belongs
        // to NAZWA, and the caption checks in the tests rely on it.
        for (auto [field, name] : {std::pair{"NR", "Numer"}, std::pair{"NAZWA", "Nr wagonu"}, std::pair{"MASA", "Masa"}})
            Defs.ListaKryteriow()->Add(QString::fromLatin1(field), QString::fromUtf8(name),
                                       QUuid::createUuid().toString(QUuid::WithBraces).toUpper(), tpString);
        Form.setObjectName(QStringLiteral("FNotatnik"));
        // First half of the section name: joined by an underscore with the layout store's own
        // section it gives FNotatnik_DBG.
        Store.SetSection(QStringLiteral("FNotatnik"));
        Store.SetStoreHost(&Host);
        Fixture = std::make_unique<GridFixture>(Table.get());
        // The grid is named before its layout store is made. Nothing here sets StoreSection, yet
        // the first test expects it to be "DBG", and the same name prefixes the stored keys.
        Grid().setObjectName(QStringLiteral("DBG"));
        Grid().SetColumnsDef(&Defs);
        // Naming the class makes the store, so LayoutStore() on the next line has an object to
        // return; swapping the two lines would dereference null.
        Grid().SetLayoutStoreClassName(QStringLiteral("THbFormStoreDbGridEh"));
        LayoutStore()->SetStoreObject(&Store);
    }
    ~Notepad()
    {
        // A grid with a layout store saves its layout when it is destroyed. Taking the store away
        // first means that Fixture.reset() no longer writes into Host, and the grid is gone before
        // the table and definitions it refers to.
        Grid().SetLayoutStoreClass(nullptr);
        Grid().SetColumnsDef(nullptr);
        Fixture.reset();
    }
    THbDBGridEh& Grid() { return *Fixture->grid; }
    // Null when the grid has no layout store or one of another class, so callers must have the
    // store set before they dereference the result.
    THbFormStoreDbGridEh* LayoutStore() { return dynamic_cast<THbFormStoreDbGridEh*>(Grid().LayoutStore()); }
};

TEST(GridFormStore, TheNotepadsGridKeepsItsLayoutInItsOwnSection)
{
    Notepad n;
    ASSERT_NE(n.LayoutStore(), nullptr);
    EXPECT_EQ(n.LayoutStore()->StoreSection(), QStringLiteral("DBG"));
    EXPECT_EQ(n.LayoutStore()->SectionName(), QStringLiteral("FNotatnik_DBG"));
    EXPECT_EQ(n.LayoutStore()->StoreParams(), THbDbGridEhLayoutStoreSection::AllStoreParams());
    n.Grid().Columns()[1]->Width = 120;
    n.Grid().Columns()[0]->SortMarker = smUpEh;
    n.Grid().SaveColumns();
    // The key is the grid's name, a dot and the field. The value starts with the column's position
    // and width; the third number is 2 for NR, sorted with smUpEh, and 0 for the two unsorted
    // columns.
    EXPECT_EQ(SectionLines(n.Host, QStringLiteral("FNotatnik_DBG")),
              (QStringList{QStringLiteral("DBG.NR=0,%1,2,1,0,7,0,0,0").arg(n.Grid().Columns()[0]->Width),
                           QStringLiteral("DBG.NAZWA=1,120,0,1,0,7,0,0,0"),
                           QStringLiteral("DBG.MASA=2,%1,0,1,0,7,0,0,0").arg(n.Grid().Columns()[2]->Width),
                           QStringLiteral("(Default)=18,0")}));

    // a later load: order, widths and visibility come back; definitions applied again
    n.Grid().Columns().Move(2, 0);
    // After Move(2, 0) the order is MASA, NR, NAZWA, so this width lands on MASA. The load must
    // undo the move to bring NR back to the front.
    n.Grid().Columns()[0]->Width = 33;
    n.Grid().LoadColumns();
    EXPECT_EQ(Fields(n.Grid()), (QStringList{QStringLiteral("NR"), QStringLiteral("NAZWA"), QStringLiteral("MASA")}));
    EXPECT_EQ(n.Grid().Columns()[1]->Width, 120);
    // The stored line holds no caption, so this title can come only from the definitions.
    EXPECT_EQ(n.Grid().Columns()[1]->TitleCaption, QStringLiteral("Nr wagonu"));
    EXPECT_EQ(n.Grid().Columns()[0]->SortMarker, smUpEh);
}

TEST(GridFormStore, WhatALoadLeavesAlone)
{
    Notepad n;
    // an empty section: the designed columns stay, the definitions are applied again
    n.Grid().Columns()[1]->TitleCaption = QStringLiteral("zmieniony");
    n.Grid().LoadColumns();
    EXPECT_EQ(Fields(n.Grid()), (QStringList{QStringLiteral("NR"), QStringLiteral("NAZWA"), QStringLiteral("MASA")}));
    EXPECT_EQ(n.Grid().Columns()[1]->TitleCaption, QStringLiteral("Nr wagonu"));

    // a stored field no longer defined makes no column; MASA is not stored: it goes
    n.Store.DoWriteString(QStringLiteral("FNotatnik_DBG"), QStringLiteral("DBG.NAZWA"), QStringLiteral("0,80,0,1,0,7,0,0,0"));
    n.Store.DoWriteString(QStringLiteral("FNotatnik_DBG"), QStringLiteral("DBG.STARE"), QStringLiteral("1,80,0,1,0,7,0,0,0"));
    // The value is not a list of numbers, but the key alone keeps NR in the grid. It follows
    // NAZWA, whose line gives position 0.
    n.Store.DoWriteString(QStringLiteral("FNotatnik_DBG"), QStringLiteral("DBG.NR"), QStringLiteral("zepsute"));
    n.Grid().LoadColumns();
    EXPECT_EQ(Fields(n.Grid()), (QStringList{QStringLiteral("NAZWA"), QStringLiteral("NR")}));
    EXPECT_EQ(n.Grid().Columns()[0]->Width, 80);

    // without lsoColumnsAddMissing a stored column missing from the grid is not added
    n.Store.DoWriteString(QStringLiteral("FNotatnik_DBG"), QStringLiteral("DBG.MASA"), QStringLiteral("2,50,0,1,0,7,0,0,0"));
    // The load above removed MASA from the grid, so its new line could bring it back only by
    // adding a column, which this option set does not allow.
    n.LayoutStore()->SetStoreOptions({lsoColumnsDeleteNotSaved});
    n.Grid().LoadColumns();
    EXPECT_EQ(Fields(n.Grid()), (QStringList{QStringLiteral("NAZWA"), QStringLiteral("NR")}));
    n.LayoutStore()->SetStoreOptions({lsoColumnsAddMissing, lsoColumnsDeleteNotSaved});
    n.Grid().LoadColumns();
    EXPECT_EQ(Fields(n.Grid()), (QStringList{QStringLiteral("NAZWA"), QStringLiteral("NR"), QStringLiteral("MASA")}));

    // another StoreSection: the other section is read
    n.Store.DoWriteString(QStringLiteral("FNotatnik_Inny"), QStringLiteral("DBG.MASA"), QStringLiteral("0,44,0,1,0,7,0,0,0"));
    // The new name replaces the second half, giving FNotatnik_Inny, while the keys keep the grid's
    // prefix DBG. That section lists MASA alone, so deleting unsaved columns drops NAZWA and NR.
    n.LayoutStore()->SetStoreSection(QStringLiteral("Inny"));
    n.Grid().LoadColumns();
    EXPECT_EQ(Fields(n.Grid()), (QStringList{QStringLiteral("MASA")}));
    EXPECT_EQ(n.Grid().Columns()[0]->Width, 44);

    // the form store goes: loading and saving stop
    n.LayoutStore()->SetStoreObject(nullptr);
    EXPECT_FALSE(n.LayoutStore()->StoreAvailable());
    n.Grid().SaveColumns();
    EXPECT_TRUE(SectionLines(n.Host, QStringLiteral("DBG")).isEmpty());
}

TEST(GridFormStore, TheColumnDialogKeepsItsSizeAndPaneWidth)
{
    Notepad n;
    TFColumnsDefine first;
    first.setObjectName(QStringLiteral("FColumnsDefine"));
    // Called before show(), so the store can put the kept size back while the dialog opens; the
    // second dialog follows the same order.
    n.LayoutStore()->ColumnsDefineFormCreated(&first);
    first.show();
    QCoreApplication::processEvents();
    first.PWybrane->resize(300, first.PWybrane->height());
    first.resize(900, 500);
    QCoreApplication::processEvents();
    // The lines are read after the close, while the dialog object still exists, so saving must not
    // wait for its destructor.
    first.close();
    QCoreApplication::processEvents();
    // The section has a fixed name and does not carry the form's FNotatnik prefix. The property
    // PWybrane.Width becomes the key PWybrane_Width, with the dot turned into an underscore.
    const QStringList lines = SectionLines(n.Host, QStringLiteral("HbDbGridEhColumnsDefine"));
    EXPECT_TRUE(lines.contains(QStringLiteral("PWybrane_Width=300"))) << lines.join(u'|').toStdString();

    TFColumnsDefine second;
    second.setObjectName(QStringLiteral("FColumnsDefine"));
    n.LayoutStore()->ColumnsDefineFormCreated(&second);
    second.show();
    QCoreApplication::processEvents();
    // 300 and 900 differ from the designed 440 and 858 checked below, so an unrestored dialog
    // cannot pass.
    EXPECT_EQ(second.PWybrane->width(), 300);
    EXPECT_EQ(second.width(), 900);
    second.close();

    // not kept: the designed size every time
    n.LayoutStore()->SetColumnsDefineStored(false);
    TFColumnsDefine third;
    n.LayoutStore()->ColumnsDefineFormCreated(&third);
    third.show();
    QCoreApplication::processEvents();
    // The section still holds the sizes kept earlier; getting 440 and 858 by 480 shows that they
    // are no longer applied.
    EXPECT_EQ(third.PWybrane->width(), 440);
    EXPECT_EQ(third.size(), QSize(858, 480));
}

}  // namespace
