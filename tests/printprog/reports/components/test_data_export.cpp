// Data-export mappers and groups: kept in templates, cleared of views and
// mappers that go, edited by scripts through their declarations.

#include "platform/report/ReportEngine.h"
#include "printprog/reports/components/HbFrxDataExport.h"
#include "printprog/reports/components/HbFrxDataExportFS.h"
#include "printprog/reports/components/PrintprogReportsComponentsTypes.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The template the tests start from. The view Numer feeds the first and third column of Wagony and
// Masa the second, so removing or searching by control can meet two matches or one. The middle
// entry of the group is inactive. The mappers stand before the page, so their Control names refer
// to views that appear later in the text.
const char kTemplate[] = R"X(<?xml version="1.0" encoding="UTF-8"?>
<report version="1">
  <component class="TfrxDataExportMapper" Name="Wagony" SheetName="Wagony">
    <Font Name="Tahoma" Size="9"/>
    <Columns>
      <item Control="Numer" ColumnTitle="Numer wagonu" Width="20" TextAttributes="[fsBold]" TextColor="#FF0000"/>
      <item Control="Masa" ColumnTitle="Masa" DataType="dtFloat" DataFormat="0.00"/>
      <item Control="Numer" ColumnTitle="Numer (kopia)" StartNewRow="True"/>
    </Columns>
  </component>
  <component class="TfrxDataExportMapper" Name="Ladunki"/>
  <component class="TfrxDataExportMapper" Name="Stacje"/>
  <component class="TfrxDataExportGroup" Name="Eksport" ConfigName="Wykaz dzienny">
    <ExportGroups>
      <item Active="True" Mapper="Wagony" SheetName="Arkusz 1"/>
      <item Active="False" Mapper="Ladunki" SheetName="Arkusz 2"/>
      <item Active="True" Mapper="Stacje" SheetName="Arkusz 3"/>
    </ExportGroups>
  </component>
  <page Name="Page1">
    <band type="Data" Name="MasterData1" RowCount="1" Height="40">
      <view class="TfrxMemoView" Name="Numer" Width="100" Height="20">1</view>
      <view class="TfrxMemoView" Name="Masa" Left="100" Width="100" Height="20">2</view>
    </band>
  </page>
</report>)X";

// Loads the template anew for each test, so tests may delete views, mappers and columns freely.
// The component types must be registered before LoadFromString, which refuses classes it does not
// know.
class DataExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frxRegisterStandardViews();
        RegisterPrintprogReportsComponentsTypes();
        engine = std::make_unique<TfrxReportEngine>();
        engine->LoadFromString(kTemplate);
    }
    void TearDown() override
    {
        // The engine goes first: its template still holds objects of the types that the next line
        // unregisters.
        engine.reset();
        UnregisterPrintprogReportsComponentsTypes();
    }
    // The result is nullptr when the name belongs to a component of another class. The template
    // keeps ownership, so the pointer is good until the component is deleted or the engine is
    // reset.
    TfrxDataExportMapper* Mapper(const char* name) const
    {
        return dynamic_cast<TfrxDataExportMapper*>(engine->Template().FindComponent(QLatin1String(name)));
    }
    TfrxDataExportGroup* Group() const
    {
        return dynamic_cast<TfrxDataExportGroup*>(engine->Template().FindComponent(QStringLiteral("Eksport")));
    }
    std::unique_ptr<TfrxReportEngine> engine;
};

TEST_F(DataExportTest, ATemplateKeepsItsMappersAndGroupsInOrder)
{
    TfrxDataExportMapper* m = Mapper("Wagony");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->SheetName, QStringLiteral("Wagony"));
    EXPECT_EQ(m->Font().Name, QStringLiteral("Tahoma"));
    ASSERT_EQ(m->Columns().Count(), 3);
    const TExportColumnItem* c = m->Columns().Items(0);
    // The column holds the view object itself, not merely the name stored in the XML.
    EXPECT_EQ(c->Control(), engine->Template().FindView(QStringLiteral("Numer")));
    EXPECT_EQ(c->ColumnTitle, QStringLiteral("Numer wagonu"));
    EXPECT_EQ(c->Width, 20);
    EXPECT_EQ(c->TextAttributes, TExportFontStyles{xfsBold});
    EXPECT_EQ(c->TextColor, RGBColor(255, 0, 0));
    // The XML gives no background colour for this column, so the default clNone must remain beside
    // the text colour that was read.
    EXPECT_EQ(c->BackgroundColor, clNone);
    EXPECT_EQ(m->Columns().Items(1)->DataType, tdtFloat);
    EXPECT_TRUE(m->Columns().Items(2)->StartNewRow);
    // a new mapper's font and a new column's values
    EXPECT_EQ(Mapper("Ladunki")->Font().Name, QStringLiteral("Arial"));
    EXPECT_EQ(Mapper("Ladunki")->Font().Size, 10);
    const TExportColumnItem fresh;
    EXPECT_EQ(fresh.Width, -1);
    EXPECT_TRUE(fresh.UseControlStyle);
    EXPECT_EQ(fresh.TextColor, clNone);

    // saved and loaded: the same entries in the same order
    TfrxReportEngine again;
    again.LoadFromString(engine->Template().SaveToString());
    // Equal texts show that a second save loses and reorders nothing. The checks after it compare
    // with fixed names, because two saves could also agree on a wrong order.
    EXPECT_EQ(again.Template().SaveToString(), engine->Template().SaveToString());
    auto* g = dynamic_cast<TfrxDataExportGroup*>(again.Template().FindComponent(QStringLiteral("Eksport")));
    ASSERT_TRUE(g);
    ASSERT_EQ(g->ExportGroups().Count(), 3);
    const char* sheets[] = {"Arkusz 1", "Arkusz 2", "Arkusz 3"};
    const char* mappers[] = {"Wagony", "Ladunki", "Stacje"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g->ExportGroups().Items(i)->SheetName, QLatin1String(sheets[i]));
        ASSERT_TRUE(g->ExportGroups().Items(i)->Mapper());
        EXPECT_EQ(g->ExportGroups().Items(i)->Mapper()->Name, QLatin1String(mappers[i]));
        // Just the middle entry, index 1, is stored as inactive.
        EXPECT_EQ(g->ExportGroups().Items(i)->Active, i != 1);
    }
    EXPECT_EQ(g->ConfigName, QStringLiteral("Wykaz dzienny"));
}

TEST_F(DataExportTest, TheSavedTemplateIsWellFormedXml)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.xml"));
    engine->SaveToFile(file);
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
    // An outside parser judges the file, not the engine's own reader. waitForFinished is also
    // false when xmllint cannot be started, so a machine without it fails here.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

TEST_F(DataExportTest, ActiveMappersAndSheetNames)
{
    TfrxDataExportGroup* g = Group();
    const QList<TfrxDataExportMapper*> active = g->MappersActive();
    // Ladunki is skipped and the other two keep the order of their entries.
    ASSERT_EQ(active.size(), 2);
    EXPECT_EQ(active[0], Mapper("Wagony"));
    EXPECT_EQ(active[1], Mapper("Stacje"));
    EXPECT_EQ(g->ExportGroups().CountActive(), 2);
    // The lookup takes the sheet name from the group's entry, not from the mapper, and finds
    // inactive entries as well.
    EXPECT_EQ(g->GetSheetNameForMapper(Mapper("Ladunki")), QStringLiteral("Arkusz 2"));
    EXPECT_EQ(g->GetSheetNameForMapper(nullptr), QString());
    EXPECT_EQ(g->ConfigDisplayName(), QStringLiteral("Wykaz dzienny"));
    g->ConfigName.clear();
    // Without a ConfigName the display name falls back to the component's own name.
    EXPECT_EQ(g->ConfigDisplayName(), QStringLiteral("Eksport"));
    EXPECT_FALSE(g->CreateExporter());
    // a removed mapper leaves its entry without one
    engine->Template().DeleteComponent(Mapper("Stacje"));
    // The entry of the deleted mapper is still active and still counted, so the list now contains
    // a null pointer. Code that walks MappersActive must check each element.
    ASSERT_EQ(g->MappersActive().size(), 2);
    EXPECT_EQ(g->MappersActive()[1], nullptr);
    // assigning an entry copies its three values
    TExportGroupItem copy;
    copy.Assign(g->ExportGroups().Items(1));
    EXPECT_FALSE(copy.Active);
    EXPECT_EQ(copy.Mapper(), Mapper("Ladunki"));
    EXPECT_EQ(copy.SheetName, QStringLiteral("Arkusz 2"));
}

TEST_F(DataExportTest, ARemovedViewLeavesItsColumnsWithoutAControl)
{
    TfrxDataExportMapper* m = Mapper("Wagony");
    TfrxView* numer = engine->Template().FindView(QStringLiteral("Numer"));
    ASSERT_TRUE(engine->Template().DeleteView(numer));
    // Numer was used by columns 0 and 2. Both stay in the list and lose just their control, so
    // their titles and widths survive the removal of the view.
    EXPECT_EQ(m->Columns().Items(0)->Control(), nullptr);
    EXPECT_EQ(m->Columns().Items(2)->Control(), nullptr);
    EXPECT_EQ(m->Columns().Items(0)->ControlName(), QString());
    EXPECT_NE(m->Columns().Items(1)->Control(), nullptr);
    // Here the old pointer serves as a search key. The columns have already dropped it, so nothing
    // matches and all three remain.
    EXPECT_EQ(m->Columns().RemoveByControl(numer), 0);
    EXPECT_EQ(m->Columns().Count(), 3);
    TfrxView* masa = engine->Template().FindView(QStringLiteral("Masa"));
    // RemoveByControl returns how many columns it took out. Unlike the deletion of a view, it
    // removes the column itself: 3 becomes 2.
    EXPECT_EQ(m->Columns().RemoveByControl(masa), 1);
    EXPECT_EQ(m->Columns().Count(), 2);
}

TEST_F(DataExportTest, FindColumnByControlAlsoByTheControlsName)
{
    TfrxDataExportMapper* m = Mapper("Wagony");
    TfrxView* masa = engine->Template().FindView(QStringLiteral("Masa"));
    EXPECT_EQ(m->FindColumnByControl(masa), m->Columns().Items(1));
    // the control replaced by another object of the same name
    TfrxMemoView other;
    // The object is a different one and the name differs in case, so the match can come neither
    // from the pointer nor from an exact comparison.
    other.Name = QStringLiteral("MASA");
    EXPECT_EQ(m->FindColumnByControl(&other), m->Columns().Items(1));
    other.Name = QStringLiteral("Numer");
    // Two columns show Numer, at 0 and 2; the first one wins.
    EXPECT_EQ(m->FindColumnByControl(&other), m->Columns().Items(0));
    other.Name = QStringLiteral("Inny");
    EXPECT_EQ(m->FindColumnByControl(&other), nullptr);
    // a column copies all its values, its control included
    TExportColumnItem copy;
    copy.Assign(m->Columns().Items(0));
    EXPECT_EQ(copy.ColumnTitle, QStringLiteral("Numer wagonu"));
    EXPECT_EQ(copy.Width, 20);
    EXPECT_EQ(copy.Control(), m->Columns().Items(0)->Control());
}

TEST_F(DataExportTest, ScriptsBuildAndChangeTheMapping)
{
    TfrxReportEngine& e = *engine;
    // Variables such as C and G outlive the call: later statements and Calc expressions use C
    // again. New takes the control, title, data type and options and appends the column, which
    // therefore has index 3. Indexes in scripts start at 0, so ExportGroups[1] is the inactive
    // Ladunki entry.
    e.RunStatements(QStringLiteral(
        "C := Wagony.Columns.New(Masa, 'Masa netto', dtFloat, ecoStartNewRow + ecoUnassignedCopyPrev); "
        "C.Width := 12; C.TextColor := clBlue; Wagony.SheetName := 'Lista'; Wagony.Font.Size := 8; "
        "G := Eksport.ExportGroups[1]; G.Active := True"));
    TfrxDataExportMapper* m = Mapper("Wagony");
    ASSERT_EQ(m->Columns().Count(), 4);
    const TExportColumnItem* c = m->Columns().Items(3);
    EXPECT_EQ(c->ColumnTitle, QStringLiteral("Masa netto"));
    EXPECT_EQ(c->DataType, tdtFloat);
    EXPECT_TRUE(c->StartNewRow);
    EXPECT_TRUE(c->UnassignedCopyPrev);
    EXPECT_EQ(c->Width, 12);
    EXPECT_EQ(c->TextColor, RGBColor(0, 0, 255));
    EXPECT_EQ(m->SheetName, QStringLiteral("Lista"));
    EXPECT_EQ(m->Font().Size, 8);
    EXPECT_EQ(Group()->ExportGroups().CountActive(), 3);
    EXPECT_EQ(e.Calc(QStringLiteral("C.ControlName")), Variant(QStringLiteral("Masa")));
    e.RunStatements(QStringLiteral("T := Eksport.ExportGroups[2]"));
    // Stacje has no sheet name of its own, so nothing follows the slash. The entry's name and the
    // mapper's name are separate properties.
    EXPECT_EQ(e.Calc(QStringLiteral("T.SheetName + '/' + T.Mapper.SheetName")), Variant(QStringLiteral("Arkusz 3/")));
    // As a value, the control reads as its name "Masa", not as its text "2".
    EXPECT_EQ(e.Calc(QStringLiteral("C.Control")), Variant(QStringLiteral("Masa")));
    EXPECT_EQ(e.Calc(QStringLiteral("C.DataType")), Variant(int(tdtFloat)));
    // Removes columns 0 and 2, which leaves the stored Masa column and the one made by the script.
    // Delete(0) then drops the stored one, so the single column left is the one C refers to.
    EXPECT_EQ(e.Calc(QStringLiteral("Wagony.Columns.Remove(Numer)")), Variant(2));
    e.RunStatements(QStringLiteral("Wagony.Columns.Delete(0); E := Eksport.ExportGroups.Add; E.Mapper := Ladunki"));
    EXPECT_EQ(m->Columns().Count(), 1);
    ASSERT_EQ(Group()->ExportGroups().Count(), 4);
    EXPECT_EQ(Group()->ExportGroups().Items(3)->Mapper(), Mapper("Ladunki"));
    // the declared property the group lacks: Null, and writing changes nothing
    EXPECT_TRUE(e.Calc(QStringLiteral("Eksport.FilterName")).IsNull());
    e.RunStatements(QStringLiteral("Eksport.FilterName := 'x'"));
    EXPECT_EQ(Group()->ConfigName, QStringLiteral("Wykaz dzienny"));
    // a value the property cannot take: the message names the property
    try {
        // Text that is no number cannot become a width. The error must arrive as an Exception
        // whose message names the property in capitals, as the check below expects.
        e.RunStatements(QStringLiteral("C.Width := 'szeroko'"));
        ADD_FAILURE() << "accepted";
    } catch (const Exception& ex) {
        EXPECT_TRUE(ex.Message().startsWith(QStringLiteral("Błąd ustawiania właściwości \"WIDTH\": "))) << ex.Message().toStdString();
    }
    // ControlName can be read, as above, but not written; the control is changed through Control.
    EXPECT_THROW(e.RunStatements(QStringLiteral("C.ControlName := 'x'")), Exception);
    // a column deleted while a script holds it is no object any more
    e.RunStatements(QStringLiteral("Wagony.Columns.Clear"));
    // The variable C still exists, but its column is gone. Access must raise an error instead of
    // reaching into a deleted object.
    EXPECT_THROW(e.Calc(QStringLiteral("C.Width")), Exception);
}

TEST_F(DataExportTest, OptionsOfNewAsASetValueOrAMask)
{
    VariantArray set;
    set << Variant(2);
    EXPECT_EQ(frxExportColumnOptionsMask(Variant(set)), 2u);
    // The elements 1 and 2 combine to 3. The 9 stands for no option and is left out; combined bit
    // by bit it would have given 11. A plain number is taken as the mask itself, and an empty
    // value means no options.
    set << Variant(1) << Variant(9);
    EXPECT_EQ(frxExportColumnOptionsMask(Variant(set)), 3u);
    EXPECT_EQ(frxExportColumnOptionsMask(Variant(1)), 1u);
    EXPECT_EQ(frxExportColumnOptionsMask(Variant()), 0u);
}

TEST_F(DataExportTest, BadStoredComponentsAreRefused)
{
    // One fault for each text, in order: an unknown class, an unknown attribute, a column naming a
    // missing view, a width that is no number, an unknown data type, an entry naming a missing
    // mapper, and foreign elements nested nine deep.
    const char* bad[] = {
        R"(<report version="1"><component class="TfrxNieznany" Name="X"/></report>)",
        R"(<report version="1"><component class="TfrxDataExportMapper" Name="X" Kolor="1"/></report>)",
        R"(<report version="1"><component class="TfrxDataExportMapper" Name="X"><Columns><item Control="Brak"/></Columns></component></report>)",
        R"(<report version="1"><component class="TfrxDataExportMapper" Name="X"><Columns><item Width="abc"/></Columns></component></report>)",
        R"(<report version="1"><component class="TfrxDataExportMapper" Name="X"><Columns><item DataType="dtTekst"/></Columns></component></report>)",
        R"(<report version="1"><component class="TfrxDataExportGroup" Name="G"><ExportGroups><item Mapper="Brak"/></ExportGroups></component></report>)",
        R"(<report version="1"><component class="TfrxDataExportMapper" Name="X"><a><b><c><d><e><f><g><h><i/></h></g></f></e></d></c></b></a></component></report>)",
    };
    for (const char* xml : bad) {
        // A new engine for each text, so that what a failed load leaves behind cannot affect the
        // next one. The fixture has registered the component classes, so the texts with known
        // classes are refused for their contents.
        TfrxReportEngine e;
        EXPECT_THROW(e.LoadFromString(xml), EfrxReportError) << xml;
    }
}

} // namespace
