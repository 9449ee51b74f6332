// The band engine over the report data sets of documents: master, detail and
// further levels, page variables of both passes, appending, callbacks.

#include "platform/report/ReportEngine.h"
#include "printprog/reports/uBaseRptFR.h"
#include "printprog/reports/uQdDocumentDataSets.h"
#include "platform/di/Container.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Adds the field definitions first and calls CreateDataSet last, because the fields are built from
// those definitions. MasterId comes first, then Lp where the set has one, then the given text
// fields of 40 characters. The argument has to be a TMemTable: the static_cast does not check it.
void Define(TDataSet* ds, const QStringList& textFields)
{
    auto* t = static_cast<TMemTable*>(ds);
    t->FieldDefs().Add(QStringLiteral("MasterId"), ftInteger);
    // The two top sets, Master and Dane, have no row above them and get no Lp. Their own number is
    // MasterId, while in a lower set MasterId points to the row above and Lp is the row's own
    // number.
    if (t->Name() != QLatin1String("Master") && t->Name() != QLatin1String("Dane"))
        t->FieldDefs().Add(QStringLiteral("Lp"), ftInteger);
    for (const QString& f : textFields)
        t->FieldDefs().Add(f, ftWideString, 40);
    t->CreateDataSet();
}

// Sets a single field and posts. MasterId and Lp are not written here; the data sets fill them in,
// and the tests below check the numbers. A detail row lands under the master row that is current
// at the moment of the call, so the order of calls decides the parent.
void AddRow(TDataSet* ds, const QString& field, const QString& text)
{
    ds->Append();
    ds->FieldByName(field)->SetValue(Variant(text));
    ds->Post();
}

// All memo texts of the prepared pages, page by page, top to bottom.
QStringList Texts(TfrxReport& r, int page)
{
    QStringList out;
    // Keeps the order in which the engine stored the views, so a page header's text comes first.
    // Views that are not memos are skipped. The page index counts from 0 and is not checked here.
    for (const auto& v : r.Pages[size_t(page)]->Objects)
        if (auto* m = dynamic_cast<TfrxMemoView*>(v.get()))
            out << m->Text;
    return out;
}

// Three data bands nested in each other, so a detail row prints under its master and an L2 row
// under its detail. Lefts of 0, 20 and 40 make the level visible in the coordinates. The template
// sets no DoublePass, so tests that need the total page count switch it on themselves.
const char* kMasterDetail = R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" Name="Wykaz">
  <page Name="Page1" PaperWidth="210" PaperHeight="297">
    <band type="PageHeader" Height="20">
      <view class="TfrxMemoView" Width="300" Height="18">Strona [Page] z [TotalPages]</view>
    </band>
    <band type="Data" Name="MasterData" DataSet="Master" Height="20">
      <view class="TfrxMemoView" Width="300" Height="18">M[Master.MasterId] [Master.Nazwa]</view>
      <band type="Data" Name="DetailData" DataSet="Detail" Height="20">
        <view class="TfrxMemoView" Left="20" Width="300" Height="18">D[Detail.Lp]/[Detail.MasterId] [Detail.Wagon]</view>
        <band type="Data" Name="L2" DataSet="DetailL2" Height="20">
          <view class="TfrxMemoView" Left="40" Width="300" Height="18">L2 [DetailL2.Lp]/[DetailL2.MasterId]</view>
        </band>
      </band>
    </band>
  </page>
</report>)";

// Each test gets a fresh fixture, with a new container and empty tables, so the numbering starts
// from 1 every time.
struct MasterDetail : ::testing::Test {
    IPtr<IHbDataSetContainer> c = CreateQdDocumentDataSets(QStringLiteral("TdmReportMasterDetail2LevelsFR"));
    // Raw pointers into the sets of c, valid from SetUp on; c stays a member so that they last as
    // long as the test.
    TDataSet *master, *detail, *l2;
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the null container is not
        // used.
        ASSERT_TRUE(c);
        master = c->GetByName(QStringLiteral("Master"));
        detail = c->GetByName(QStringLiteral("Detail"));
        l2 = c->GetByName(QStringLiteral("DetailL2"));
        Define(master, {QStringLiteral("Nazwa")});
        Define(detail, {QStringLiteral("Wagon")});
        Define(l2, {QStringLiteral("Opis")});
    }
    // Two masters with 3 and 2 details; the second detail of the first
    // master has one row below it.
    void Fill()
    {
        AddRow(master, QStringLiteral("Nazwa"), QStringLiteral("A"));
        for (const char* w : {"w1", "w2", "w3"}) {
            AddRow(detail, QStringLiteral("Wagon"), QLatin1String(w));
            // Both sides are wrapped because comparing two const char* would compare addresses.
            // The L2 row has to be added here, while w2 is the current detail; after w3 it would
            // belong to w3.
            if (QLatin1String(w) == QLatin1String("w2"))
                AddRow(l2, QStringLiteral("Opis"), QStringLiteral("x"));
        }
        AddRow(master, QStringLiteral("Nazwa"), QStringLiteral("B"));
        for (const char* w : {"w4", "w5"})
            AddRow(detail, QStringLiteral("Wagon"), QLatin1String(w));
    }
};

TEST_F(MasterDetail, DetailsNumberedAcrossMastersAndShownPerMaster)
{
    Fill();
    // Fill leaves the master on its second row, so it has to go back before the first group can be
    // read.
    master->First();
    // RecordCount gives the rows under the current master, 3 of the 5 in the table.
    EXPECT_EQ(detail->RecordCount(), 3);
    QList<int> lp, mid;
    for (int m = 0; m < 2; ++m) {
        // Moving the master changes which rows detail shows, so each turn starts again with First.
        // Lp runs on through the groups: 1, 2, 3 under the first master, then 4, 5 under the
        // second.
        for (detail->First(); !detail->Eof(); detail->Next()) {
            lp << detail->FieldByName(QStringLiteral("Lp"))->Value().ToInt();
            mid << detail->FieldByName(QStringLiteral("MasterId"))->Value().ToInt();
        }
        master->Next();
    }
    EXPECT_EQ(lp, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(mid, (QList<int>{1, 1, 1, 2, 2}));
}

TEST_F(MasterDetail, RangesFollowRowsAddedAfterReading)
{
    Fill();
    // reading twice over unchanged rows lets the table find ranges by search
    for (int pass = 0; pass < 2; ++pass) {
        master->First();
        EXPECT_EQ(detail->RecordCount(), 3);
        master->Next();
        EXPECT_EQ(detail->RecordCount(), 2);
    }
    master->First();
    // The new row joins the first master after the second master's rows were stored, so the first
    // group is no longer one unbroken run: it holds Lp 1, 2, 3 and 6, with 4 and 5 between them.
    AddRow(detail, QStringLiteral("Wagon"), QStringLiteral("w6"));
    // Leaving the master row and coming back makes the detail range be worked out again with the
    // new row in it.
    master->Next();
    master->First();
    EXPECT_EQ(detail->RecordCount(), 4);
    detail->Last();
    EXPECT_EQ(detail->FieldByName(QStringLiteral("Lp"))->Value().ToInt(), 6);
    // The second group must still have 2 rows: w6 lies behind them in the table but belongs to the
    // first master.
    master->Next();
    EXPECT_EQ(detail->RecordCount(), 2);
}

TEST_F(MasterDetail, ContainersAreIndependent)
{
    Fill();
    IPtr<IHbDataSetContainer> other = CreateQdDocumentDataSets(QStringLiteral("TdmReportMasterDetail2LevelsFR"));
    TDataSet* m2 = other->GetByName(QStringLiteral("Master"));
    Define(m2, {QStringLiteral("Nazwa")});
    AddRow(m2, QStringLiteral("Nazwa"), QStringLiteral("Z"));
    // The first container already holds two masters, so numbering shared between containers would
    // give 3 here.
    EXPECT_EQ(m2->FieldByName(QStringLiteral("MasterId"))->Value().ToInt(), 1);
    // For an unknown class name this function returns a null pointer, whereas resolving through
    // the container throws.
    EXPECT_FALSE(CreateQdDocumentDataSets(QStringLiteral("TdmUnknown")));
}

TEST_F(MasterDetail, BandEnginePrintsEachLevelUnderItsParent)
{
    Fill();
    // The names given here have to match the DataSet attributes and the [Name.Field] expressions
    // in the template. The wrappers are declared before the engine that is handed their addresses,
    // so they are destroyed after it.
    TQDfrxDBDataSet dm(master, QStringLiteral("Master")), dd(detail, QStringLiteral("Detail")),
        d2(l2, QStringLiteral("DetailL2"));
    TfrxReportEngine e;
    e.LoadFromString(kMasterDetail);
    for (TfrxDataSet* d : std::initializer_list<TfrxDataSet*>{&dm, &dd, &d2})
        e.AddDataSet(d);
    // The header prints TotalPages, which is known only in a second pass; with one pass the text
    // would end in 0.
    e.SetDoublePass(true);
    // The cursors still stand where Fill left them. The engine goes to the first row of each set
    // itself, otherwise M1 would be missing from the result.
    e.PrepareReport();
    ASSERT_EQ(e.PreparedPages().PageCount(), 1);
    // "L2 1/2" is Lp 1 with MasterId 2: a third-level row carries the Lp of its detail (w2 has 2),
    // not the number of the top master, which is 1.
    EXPECT_EQ(Texts(e.PreparedPages(), 0),
              (QStringList{"Strona 1 z 1", "M1 A", "D1/1 w1", "D2/1 w2", "L2 1/2", "D3/1 w3", "M2 B", "D4/2 w4",
                           "D5/2 w5"}));
    // views sit below each other from the top margin down
    const auto& objs = e.PreparedPages().Pages[0]->Objects;
    // The 10 is the page margin in millimetres, and 96 / 25.4 turns millimetres into pixels, about
    // 37.8 here. The template names no margin, so this is the default one.
    EXPECT_NEAR(objs[0]->AbsTop, 10 * 96 / 25.4, 1e-9);
    EXPECT_NEAR(objs[2]->AbsLeft, 10 * 96 / 25.4 + 20, 1e-9);
    // Rows are spaced by the height of the band, 20, not by the height of the view in it, 18.
    EXPECT_NEAR(objs[2]->AbsTop - objs[1]->AbsTop, 20, 1e-9);
}

TEST_F(MasterDetail, PagesBreakAndCountInBothPasses)
{
    // The masters have no details, so each row takes one band of 20. With 51 rows on the first
    // page, the other 9 go to the second.
    for (int i = 0; i < 60; ++i)
        AddRow(master, QStringLiteral("Nazwa"), QStringLiteral("r%1").arg(i));
    TQDfrxDBDataSet dm(master, QStringLiteral("Master")), dd(detail, QStringLiteral("Detail")),
        d2(l2, QStringLiteral("DetailL2"));
    TfrxReportEngine e;
    e.LoadFromString(kMasterDetail);
    e.AddDataSet(&dm);
    e.AddDataSet(&dd);
    e.AddDataSet(&d2);
    // one pass: TotalPages is not known while pages are made
    e.PrepareReport();
    const int pages = e.PreparedPages().PageCount();
    ASSERT_EQ(pages, 2);   // (1123 - 76 - 20) / 20 = 51 rows on the first page
    // Page is already right in a single pass, while TotalPages still reads 0.
    EXPECT_EQ(Texts(e.PreparedPages(), 1).first(), QStringLiteral("Strona 2 z 0"));
    e.SetDoublePass(true);
    e.PrepareReport();
    // Preparing again without an argument replaces the earlier pages; otherwise there would be 4
    // here.
    EXPECT_EQ(e.PreparedPages().PageCount(), 2);
    EXPECT_EQ(Texts(e.PreparedPages(), 1).first(), QStringLiteral("Strona 2 z 2"));
    // appending: this preparation's pages count from 1 again
    e.PrepareReport(false);
    // Two kept pages and two new ones. Index 2 is the first page of the appended run, and its
    // total is also that of the run alone, 2 and not 4.
    ASSERT_EQ(e.PreparedPages().PageCount(), 4);
    EXPECT_EQ(Texts(e.PreparedPages(), 2).first(), QStringLiteral("Strona 1 z 2"));
    // No view may reach into the bottom margin, on kept or appended pages. The 1e-6 allows for
    // rounding in the sums of coordinates.
    for (const auto& p : e.PreparedPages().Pages)
        for (const auto& v : p->Objects)
            EXPECT_LE(v->AbsTop + v->Height, p->Height - 10 * 96 / 25.4 + 1e-6);
}

// The first of two passes only counts pages, yet what acts when it runs still
// runs in both: a user function is called in each pass, and a band whose
// height follows its texts is measured in the first.
TEST_F(MasterDetail, FirstPassCountsPagesAndCallsWhatActs)
{
    // Every third row has its line ten times, so ten of the 30 rows grow. Unstretched, the rows
    // would need 600 of the roughly 1027 pixels under the header and fit on one page, so more
    // pages prove that the stretching was measured.
    for (int i = 0; i < 30; ++i)
        AddRow(master, QStringLiteral("Nazwa"), QStringLiteral("wiersz %1\n").arg(i).repeated(i % 3 == 0 ? 10 : 1));
    TQDfrxDBDataSet dm(master, QStringLiteral("Master")), dd(detail, QStringLiteral("Detail")),
        d2(l2, QStringLiteral("DetailL2"));
    TfrxReportEngine e;
    // DoublePass comes from the template here instead of from a call. Licz stands once in the
    // header and once in the row, so the number of calls shows how often each band was evaluated.
    e.LoadFromString(R"(<report version="1" DoublePass="True">
      <page PaperWidth="210" PaperHeight="297">
        <band type="PageHeader" Height="20">
          <view class="TfrxMemoView" Width="300" Height="18">[Page]/[TotalPages]</view>
          <view class="TfrxMemoView" Left="300" Width="100" Height="18">[Licz]</view>
        </band>
        <band type="Data" DataSet="Master" Height="20" Stretched="True">
          <view class="TfrxMemoView" Width="200" Height="18" StretchMode="smActualHeight">[Master.Nazwa]</view>
          <view class="TfrxMemoView" Left="300" Width="100" Height="18">[Licz]</view>
        </band>
      </page>
    </report>)");
    e.AddDataSet(&dm);
    e.AddDataSet(&dd);
    e.AddDataSet(&d2);
    e.AddFunction(QStringLiteral("function Licz: Integer;"), QString(), QString());
    int calls = 0;
    // Each call returns the next number, so a printed value tells which call produced it. The
    // counter is captured by reference and has to live as long as the engine uses the callback.
    e.OnUserFunction = [&](const QString&, const VariantArray&) { return Variant(++calls); };
    e.PrepareReport();
    const int pages = e.PreparedPages().PageCount();
    ASSERT_GT(pages, 1);   // the long texts stretch their rows over more than one page
    // With 2 pages, for example, one pass makes 2 header calls and 30 row calls, and both passes
    // together 64.
    EXPECT_EQ(calls, 2 * (pages + 30));   // in the header of fixed height and in the rows
    for (int p = 0; p < pages; ++p)
        EXPECT_EQ(Texts(e.PreparedPages(), p).first(), QStringLiteral("%1/%2").arg(p + 1).arg(pages));
    // the second pass numbers on from the first pass's calls
    EXPECT_EQ(Texts(e.PreparedPages(), 0)[1], QString::number(pages + 30 + 1));
}

TEST(ReportEngine, CallbacksVariablesAndUserFunctions)
{
    TfrxReportEngine e;
    // Double is computed from Liczba, which the template does not define: the caller supplies 21
    // and the expression gives 42.
    e.LoadFromString(R"(<report version="1"><variable Name="Double" Expression="Liczba * 2"/>
      <page><band type="ReportTitle" Height="20"><view class="TfrxMemoView" Width="200" Height="20"
        >[SzablonNazwa]|[DocumentId]|[Double]|[Printing]</view></band></page></report>)");
    e.SetVariable(QStringLiteral("Liczba"), Variant(21));
    QStringList asked;
    // The value comes in by reference, and a handler that does not know the name leaves it alone.
    // The names are collected to show which ones reached the callback.
    e.OnGetValue = [&](const QString& name, Variant& value) {
        asked << name;
        if (name.compare(QLatin1String("SzablonNazwa"), Qt::CaseInsensitive) == 0)
            value = Variant(QStringLiteral("LP"));
    };
    e.AddFunction(QStringLiteral("function DocumentId: String;"), QStringLiteral("User-defined functions"),
                  QStringLiteral("Identyfikator dokumentu."));
    QString called;
    e.OnUserFunction = [&](const QString& name, const VariantArray&) {
        called = name;
        return Variant(QStringLiteral("CIM"));
    };
    bool began = false;
    e.OnBeginDoc = [&] { began = true; };
    e.PrepareReport();
    EXPECT_TRUE(began);
    // The function was declared as DocumentId but its name arrives in upper case, so a handler has
    // to compare with that in mind.
    EXPECT_EQ(called, QStringLiteral("DOCUMENTID"));
    // a name nobody answers keeps the value the engine passed (Null: empty text)
    EXPECT_EQ(Texts(e.PreparedPages(), 0), QStringList{QStringLiteral("LP|CIM|42|")});
    EXPECT_TRUE(asked.contains(QStringLiteral("Printing")));
}

TEST(DocumentDataSets, ResolvedByModuleClassNameEachTimeANewContainer)
{
    TContainer di;
    // Registers the data set containers under their module class names, which the Resolve calls
    // below use as keys.
    TQDDocumentDataSetsPreparator::Prepare(di);
    struct Case {
        const char* cls;
        QStringList names;
    } cases[] = {
        {"TdmReportDataSetFR", {"Dane"}},
        {"TdmReportMasterDetailFR", {"Master", "Detail"}},
        {"TdmR7Wykaz", {"Master", "Detail"}},
        {"TdmReportMasterDetail2LevelsFR", {"Master", "Detail", "DetailL2"}},
        {"TdmReportMasterDetail3LevelsFR", {"Master", "Detail", "DetailL2", "DetailL3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        IPtr<IHbDataSetContainer> a = di.Resolve<IHbDataSetContainer>(QLatin1String(c.cls));
        IPtr<IHbDataSetContainer> b = di.Resolve<IHbDataSetContainer>(QLatin1String(c.cls));
        ASSERT_TRUE(a && b);
        // Two requests for one name must give two containers, otherwise two reports of one kind
        // would write into the same tables.
        EXPECT_NE(a.get(), b.get());
        QStringList names;
        for (int i = 0; i < a->GetCount(); ++i)
            names << a->GetNames(i);
        EXPECT_EQ(names, c.names);
    }
    // An unregistered name throws here, unlike the null that CreateQdDocumentDataSets returns.
    EXPECT_THROW(di.Resolve<IHbDataSetContainer>(QStringLiteral("TdmUnknown")), Exception);
}

TEST(ReportEngine, MacrosAndHiddenViews)
{
    IPtr<IHbDataSetContainer> c = CreateQdDocumentDataSets(QStringLiteral("TdmReportDataSetFR"));
    TDataSet* dane = c->GetByName(QStringLiteral("Dane"));
    Define(dane, {QStringLiteral("Uwagi")});
    AddRow(dane, QStringLiteral("Uwagi"), QStringLiteral("%USER_NAME_FULL%"));
    AddRow(dane, QStringLiteral("Uwagi"), QStringLiteral("bez makra"));
    // The third argument rewrites texts on their way from the field to the report. It works on a
    // copy because replace changes the string in place.
    TQDfrxDBDataSet ds(dane, QStringLiteral("Dane"), [](const QString& t) {
        return QString(t).replace(QStringLiteral("%USER_NAME_FULL%"), QStringLiteral("Jan Kowalski"));
    });
    TfrxReportEngine e;
    e.LoadFromString(R"(<report><page><band type="Data" Name="B" DataSet="Dane" Height="20">
        <view class="TfrxMemoView" Width="200" Height="20">[Dane.Uwagi] [Line]</view>
        <view class="TfrxMemoView" Name="Ukryty" Left="200" Width="100" Height="20">x</view>
      </band></page></report>)");
    e.AddDataSet(&ds);
    // Hides both views of the band, then the next line shows the first one again. The second stays
    // hidden, so its "x" must not appear among the texts.
    SetChildViewsVisible(e.Template().FindBand(QStringLiteral("B")), false);
    e.Template().FindBand(QStringLiteral("B"))->Objects[0]->Visible = true;
    e.PrepareReport();
    EXPECT_EQ(Texts(e.PreparedPages(), 0), (QStringList{"Jan Kowalski 1", "bez makra 2"}));
}

TEST(ReportEngine, UnknownNamesWithoutCallbackFail)
{
    // expressions come from files: deep nesting is refused, not recursed into
    TfrxReportEngine deep;
    // The parentheses are balanced, so the expression is well formed and only its depth can be the
    // reason for the error.
    EXPECT_THROW(deep.Calc(QString(500, u'(') + u'1' + QString(500, u')')), EADExprSyntaxError);
    EXPECT_THROW(deep.Calc(QString(500, u'-') + u'1'), EADExprSyntaxError);
    TfrxReportEngine e;
    // With no OnGetValue set, an unknown name is an error; with a handler that leaves it
    // unanswered, it would become Null.
    EXPECT_THROW(e.Calc(QStringLiteral("NoSuchThing + 1")), EADExprUnknownName);
    EXPECT_THROW(e.Calc(QStringLiteral("NoSuchFunction(1)")), EADExprUnknownName);
    // [1+1] gives 2 and the blank brackets give nothing, which leaves two spaces. Page is 0 as no
    // report is being prepared. The bracket inside the quotes does not end its expression, and one
    // that is never closed stays as plain text.
    EXPECT_EQ(e.ExpandText(QStringLiteral("[1+1] [ ] [[Page]] ['a]'] [unclosed")),
              QStringLiteral("2  0 a] [unclosed"));
}

TEST(ReportTemplate, RejectsWhatItCannotTrust)
{
    struct Case {
        const char* name;
        const char* xml;
        const char* message;
    } cases[] = {
        {"unknown view class", R"(<report><page><band type="ReportTitle" Height="1"><view class="TProcessRunner"/></band></page></report>)",
         "unknown view class"},
        {"unknown property", R"(<report><page><band type="ReportTitle" Height="1"><view class="TfrxMemoView" FileName="x"/></band></page></report>)",
         "unknown property"},
        {"bad number", R"(<report><page><band type="ReportTitle" Height="abc"/></page></report>)", "Invalid number"},
        {"data band without data set", R"(<report><page><band type="Data" Height="1"/></page></report>)", "names no data set"},
        {"entity", R"(<!DOCTYPE r [<!ENTITY x SYSTEM "file:///etc/passwd">]><report><page/></report>)", ""},
        {"not xml", "<report>", "Invalid report template"},
        {"two page headers", R"(<report><page><band type="PageHeader" Height="1"/><band type="PageHeader" Height="1"/></page></report>)",
         "two PageHeader"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrxReportEngine e;
        // Loading has to fail with EfrxReportError and the listed fragment in its message. Another
        // type of exception is not caught here and fails the test.
        try {
            e.LoadFromString(c.xml);
            // a DOCTYPE is never processed: the file is read without it
            EXPECT_STREQ(c.name, "entity");
        } catch (const EfrxReportError& err) {
            EXPECT_TRUE(err.Message().contains(QLatin1String(c.message))) << err.Message().toStdString();
        }
    }
    // deep band nesting is refused, not recursed into
    QByteArray deep = "<report><page>";
    // As many closing tags follow as there are opening ones, so the XML is well formed and the
    // refusal can only come from the nesting.
    for (int i = 0; i < 50; ++i)
        deep += "<band type=\"Data\" DataSet=\"D\" Height=\"1\">";
    for (int i = 0; i < 50; ++i)
        deep += "</band>";
    deep += "</page></report>";
    TfrxReportEngine e;
    EXPECT_THROW(e.LoadFromString(deep), EfrxReportError);
}

TEST(ReportTemplate, SavesAndReadsBack)
{
    TfrxReportEngine e;
    e.LoadFromString(kMasterDetail);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.xml"));
    e.SaveToFile(file);
    TfrxReportEngine back;
    back.LoadFromFile(file);
    // Both sides are written by the same method, so a property it left out would be missing from
    // both. That is why the L2 band is also checked value by value below.
    EXPECT_EQ(back.Template().SaveToString(), e.Template().SaveToString());
    // an independent reader accepts the file
    QProcess lint;
    // With --noout the tool only parses, and exit code 0 means well-formed XML. If xmllint cannot
    // be started, waitForFinished returns false and the test stops.
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    TfrxBand* l2 = back.Template().FindBand(QStringLiteral("L2"));
    ASSERT_TRUE(l2);
    EXPECT_EQ(l2->DataSetName, QStringLiteral("DetailL2"));
    auto* memo = dynamic_cast<TfrxMemoView*>(l2->Objects.at(0).get());
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->Text, QStringLiteral("L2 [DetailL2.Lp]/[DetailL2.MasterId]"));
    // In the template this is the plain Left of 40; the page margin is added only on prepared
    // pages.
    EXPECT_EQ(memo->AbsLeft, 40);
}

} // namespace

// A data source keeps finding its fields by name for every row, also after
// the data set was closed and made again with other fields in other places.
TEST(ReportDataSource, ReadsFieldsByNameAfterTheFieldsChange)
{
    TMemTable t;
    t.FieldDefs().Add(QStringLiteral("Nr"), ftInteger);
    t.FieldDefs().Add(QStringLiteral("Towar"), ftWideString, 20);
    t.CreateDataSet();
    AddRow(&t, QStringLiteral("Towar"), QStringLiteral("Węgiel"));
    // One wrapper serves both layouts of the table, so a field position kept from the first would
    // be wrong in the second: Towar moves from second place to first.
    TQDfrxDBDataSet ds(&t, QStringLiteral("Dane"));
    const QString towar = QStringLiteral("Towar");
    EXPECT_EQ(ds.GetValue(towar).ToString(), QStringLiteral("Węgiel"));
    EXPECT_EQ(ds.GetValue(QStringLiteral("towar")).ToString(), QStringLiteral("Węgiel"));

    // The table is closed and its definitions cleared before the new ones are added, otherwise the
    // old Nr and Towar would remain in the list.
    t.Close();
    t.FieldDefs().Clear();
    t.FieldDefs().Add(QStringLiteral("Towar"), ftWideString, 20);
    t.FieldDefs().Add(QStringLiteral("Uwagi"), ftWideString, 20);
    t.CreateDataSet();
    AddRow(&t, QStringLiteral("Towar"), QStringLiteral("Koks"));
    // AddRow sets one field only, so the second one is filled by editing the row it has just
    // posted.
    t.Edit();
    t.FieldByName(QStringLiteral("Uwagi"))->SetValue(Variant(QStringLiteral("mokry")));
    t.Post();
    EXPECT_EQ(ds.GetValue(towar).ToString(), QStringLiteral("Koks"));
    EXPECT_EQ(ds.GetValue(QStringLiteral("Uwagi")).ToString(), QStringLiteral("mokry"));
    // A field that is gone after the change reads as Null and raises no error.
    EXPECT_TRUE(ds.GetValue(QStringLiteral("Nr")).IsNull());
}
