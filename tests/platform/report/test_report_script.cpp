// Template scripts: statements on report start and before pages, bands and
// views print; pages, bands and views as script values; the copy variables;
// pictures whose file comes from an expression.

#include "platform/report/ReportEngine.h"
#include "NameRows.h"

#include <QImage>
#include <QTemporaryDir>
#include <limits>
#include <gtest/gtest.h>

namespace {

using TRows = TNameRows;

// The smallest report the tests need: one page and one data band over "Dane". The attribute
// strings go in as raw XML, so a statement must write its "<" as "&lt;". The four values are
// replaced in a single call, so a "%1" inside one of them is not taken for a place marker.
QString Template(const QString& reportAttrs, const QString& pageAttrs, const QString& bandAttrs, const QString& views)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" %1>
  <page Name="Page1" %2>
    <band type="Data" Name="Wiersz" DataSet="Dane" Height="20" %3>%4</band>
  </page>
</report>)")
        .arg(reportAttrs, pageAttrs, bandAttrs, views);
}

// The text is escaped here, but extra is inserted as it stands: callers escape the statements they
// pass in it themselves.
QString Memo(const QString& name, const QString& text, const QString& extra = QString())
{
    return QStringLiteral(R"(<view class="TfrxMemoView" Name="%1" Width="200" Height="18" %3>%2</view>)")
        .arg(name, text.toHtmlEscaped(), extra);
}

// Texts of the memos in page order and, within a page, in object order; views of other classes are
// skipped.
QStringList Texts(TfrxReport& r)
{
    QStringList out;
    for (const auto& p : r.Pages)
        for (const auto& v : p->Objects)
            if (auto* m = dynamic_cast<TfrxMemoView*>(v.get()))
                out << m->Text;
    return out;
}

// One preparation: template, rows and copy variables. As an aggregate it lets a case stop after
// the xml; the default single row makes the data band print once when the data do not matter.
struct Run {
    QString xml;
    QStringList rows = {QStringLiteral("a")};
    int copy = 1, copies = 1;
};

// Loads the template, lends the rows to the engine and prepares. The rows live only in this
// function, so they are taken out of the engine before it returns; the prepared pages stay with
// the engine and can still be examined by the caller.
QStringList Build(TfrxReportEngine& e, const Run& r)
{
    TRows rows(r.rows);
    e.LoadFromString(r.xml.toUtf8());
    e.AddDataSet(&rows);
    e.Copy = r.copy;
    e.Copies = r.copies;
    e.PrepareReport();
    e.RemoveDataSet(&rows);
    return Texts(e.PreparedPages());
}

struct Case {
    const char* name;
    Run run;
    // The memo texts in print order, as Texts collects them.
    QStringList expected;
};

TEST(ReportScript, StatementsChangeWhatPrints)
{
    // Each "if" closes with its own "end", hence two at the finish. Copy 2 of 3 takes the first
    // branch, copy 1 of 3 the nested one, and copy 1 of 1 takes neither, leaving the "?" of the
    // template.
    const QString ifElse = QStringLiteral(
        "if Copy = 2 then Znak.Text := 'dwa' else if Copies > 1 then Znak.Text := 'jeden z wielu' end end");
    // After the xml come the rows, then Copy and Copies. What a statement sets on a view lasts for
    // the following rows: A.Tag counts 1, 2, and a text assigned at row "b" still serves row "c",
    // printing "<c> 3" although the condition is false there. In the same way the text set at "c"
    // turns "d" into "D". A view's statement runs before its text is expanded, so the change
    // already shows in the row that made it.
    const Case cases[] = {
        {"a view hides itself",
         {Template({}, {}, {}, Memo("A", "widać") + Memo("B", "nie", "OnBeforePrint=\"B.Visible := False\""))},
         {"widać"}},
        {"if then: the second copy",
         {Template({}, {}, {}, Memo("Znak", "?", "OnBeforePrint=\"" + ifElse + "\"")), {"a"}, 2, 3},
         {"dwa"}},
        {"nested else: another copy of several",
         {Template({}, {}, {}, Memo("Znak", "?", "OnBeforePrint=\"" + ifElse + "\"")), {"a"}, 1, 3},
         {"jeden z wielu"}},
        {"no branch taken",
         {Template({}, {}, {}, Memo("Znak", "?", "OnBeforePrint=\"" + ifElse + "\"")), {"a"}, 1, 1},
         {"?"}},
        {"a variable set on start",
         {Template("OnStartReport=\"Razem := 40 + 2; Opis := 'x'\"", {}, {}, Memo("A", "[Razem][Opis]"))},
         {"42x"}},
        {"a band hidden by its own statement for some rows",
         {Template({}, {}, "OnBeforePrint=\"Wiersz.Visible := Dane.Nazwa &lt;&gt; 'b'\"", Memo("A", "[Dane.Nazwa]")),
          {"a", "b", "c"}},
         {"a", "c"}},
        {"a tag counts rows; begin and end group statements",
         {Template({}, {}, {}, Memo("A", "[A.Tag]", "OnBeforePrint=\"begin A.Tag := A.Tag + 1 end; ; \"")), {"a", "b"}},
         {"1", "2"}},
        {"a procedure call is a statement, comments are skipped",
         {Template({}, {}, {}, Memo("A", "[Copy]/[Copies]", "OnBeforePrint=\"{ nothing } UPPER('x') // call\"")), {"a"}, 3, 4},
         {"3/4"}},
        {"properties read in expressions",
         {Template({}, "LeftMargin=\"12\"", {}, Memo("A", "[Page1.LeftMargin] [Wiersz.Visible] [A.Width]"))},
         {"12 True 200"}},
        {"a text changed by a statement expands as changed from that row on",
         {Template({}, {}, {},
                   Memo("A", "[Dane.Nazwa]",
                        "OnBeforePrint=\"if Dane.Nazwa = 'b' then A.Text := '&lt;[Dane.Nazwa]&gt; [Line]' end\"")),
          {"a", "b", "c"}},
         {"a", "<b> 2", "<c> 3"}},
        {"a text made plain, then one expression alone",
         {Template({}, {}, {},
                   Memo("A", "[Dane.Nazwa]",
                        "OnBeforePrint=\"if Dane.Nazwa = 'b' then A.Text := 'stały' end; "
                        "if Dane.Nazwa = 'c' then A.Text := '[UPPER(Dane.Nazwa)]' end\"")),
          {"a", "b", "c", "d"}},
         {"a", "stały", "C", "D"}},
        {"a view hidden for a row keeps its place for the next",
         {Template({}, {}, {},
                   Memo("A", "[Dane.Nazwa]", "OnBeforePrint=\"A.Visible := Dane.Nazwa &lt;&gt; 'b'\"") +
                       Memo("B", "[Line]")),
          {"a", "b", "c"}},
         {"a", "1", "2", "c", "3"}},
    };
    for (const Case& c : cases) {
        // A new engine for each case, so tags, variables and changed texts do not carry over to
        // the next.
        TfrxReportEngine e;
        EXPECT_EQ(Build(e, c.run), c.expected) << c.name;
    }
}

// A data band without a data source prints its RowCount rows (copies of a
// form), each with its details; a statement of its master sets the count.
TEST(ReportScript, CountedBandsRepeatUnderEachRow)
{
    // Kopia has no data set and repeats by its count, with Tyl as its detail. The master's
    // statement runs before the details of each row and replaces the counts written in the
    // template, so the 7 is not seen in print.
    const QString xml = QStringLiteral(R"X(<?xml version="1.0" encoding="UTF-8"?>
<report version="1">
  <page Name="Page1">
    <band type="Data" Name="Wiersz" DataSet="Dane" Height="0"
          OnBeforePrint="Kopia.RowCount := IIF(Dane.Nazwa = 'b', 1, 2); Tyl.RowCount := IIF(Dane.Nazwa = 'c', 0, 1)">
      <band type="Data" Name="Kopia" RowCount="7" Height="20">%1
        <band type="Data" Name="Tyl" RowCount="1" Height="20">%2</band>
      </band>
    </band>
  </page>
</report>)X")
                            .arg(Memo("A", "[Dane.Nazwa][Line]"), Memo("B", "tył"));
    TfrxReportEngine e;
    // Rows "a" and "c" get two copies, "b" gets one. Tyl follows every copy except those of "c",
    // where its count is 0 and nothing prints. [Line] numbers the copies and starts again at 1
    // under each row.
    EXPECT_EQ(Build(e, {xml, {"a", "b", "c"}}),
              (QStringList{"a1", "tył", "a2", "tył", "b1", "tył", "c1", "c2"}));
    // The last row, "c", set 2, and the value stays on the template's band after the preparation.
    EXPECT_EQ(e.Calc(QStringLiteral("Kopia.RowCount")).ToInt(), 2);
    // the count is kept when the template is saved
    EXPECT_TRUE(e.Template().SaveToString().contains("RowCount=\"2\""));

    // Each band is paired with a piece of the message its refusal must contain. A count may be
    // neither negative nor as high as 10001, and may not stand beside a data set; a data band with
    // neither count nor data set is refused as well.
    const std::pair<const char*, const char*> bad[] = {
        {R"(<band type="Data" Name="X" RowCount="-1" Height="20"/>)", "RowCount"},
        {R"(<band type="Data" Name="X" RowCount="10001" Height="20"/>)", "RowCount"},
        {R"(<band type="Data" Name="X" DataSet="Dane" RowCount="2" Height="20"/>)", "RowCount"},
        {R"(<band type="Data" Name="X" Height="20"/>)", "names no data set"},
    };
    for (const auto& [band, reason] : bad) {
        TfrxReportEngine f;
        try {
            f.LoadFromString(QStringLiteral(R"(<report version="1"><page Name="P">%1</page></report>)").arg(QLatin1String(band)).toUtf8());
            // Reached only if the load did not throw, so a band that is wrongly accepted fails the
            // test instead of passing unnoticed.
            ADD_FAILURE() << band << ": no error";
        } catch (const EfrxReportError& x) {
            EXPECT_TRUE(x.Message().contains(QLatin1String(reason))) << band << ": " << x.Message().toStdString();
        }
    }
    // Assignments obey the same rules as the loaded attributes, even when no report is being
    // prepared.
    TfrxReportEngine g;
    g.LoadFromString(xml.toUtf8());
    EXPECT_THROW(g.RunStatements(QStringLiteral("Wiersz.RowCount := 2")), EfrxReportError);   // it has a data set
    EXPECT_THROW(g.RunStatements(QStringLiteral("Kopia.RowCount := 20000")), EfrxReportError);
}

TEST(ReportScript, PageStatementsMoveThePageAndFontsTakeColours)
{
    TfrxReportEngine e;
    // The page's statement runs before its bands are laid out, so the new margin already moves the
    // memo. Colours are given by name, and styles as the same bracketed text the template uses.
    Build(e, {Template({}, "OnBeforePrint=\"Page1.LeftMargin := 30; Page1.Tag := 7\"", {},
                       Memo("A", "x", "OnBeforePrint=\"A.Font.Color := clRed; A.Font.Style := '[fsBold]'\""))});
    TfrxReportPage& page = *e.PreparedPages().Pages.at(0);
    EXPECT_DOUBLE_EQ(page.LeftMargin, 30);
    auto* memo = dynamic_cast<TfrxMemoView*>(page.Objects.at(0).get());
    ASSERT_NE(memo, nullptr);
    // Margins are in millimetres and view positions in pixels at 96 per inch: 30 mm is 30 * 96 /
    // 25.4, about 113.39. The memo has no Left of its own, so the margin alone places it.
    EXPECT_NEAR(memo->AbsLeft, 30 * 96.0 / 25.4, 0.01);
    EXPECT_EQ(memo->Font.Color, RGBColor(255, 0, 0));
    EXPECT_EQ(memo->Font.Style, int(fsBold));
    // The statement wrote to the template's page, where the tag remains after the preparation.
    EXPECT_EQ(e.Template().FindPage(QStringLiteral("Page1"))->Tag, 7);
}

TEST(ReportScript, BadStatementsFailWithTheirReason)
{
    // Each pair holds a statement and a piece of the expected message. The codes go into an XML
    // attribute, hence "&lt;". The "if" lacks its "end", "A := 1" assigns to a view instead of one
    // of its properties, and the last case puts two statements side by side without a separator.
    const std::pair<const char*, const char*> cases[] = {
        {"while Copy &lt; 3 do Copy := 1", "not supported"},
        {"for i := 1 to 3 do A.Tag := i", "not supported"},
        {"if Copy = 1 then A.Visible := False", "\"end\" expected"},
        {"A.Visible := (Copy = 1", "unbalanced"},
        {"A.Nieznana := 1", "unknown property"},
        {"A := 1", "cannot assign"},
        {"Brak.Visible := False", "Undeclared identifier"},
        {"A.Visible := ", "a value expected"},
        {"'tekst", "closing quote"},
        {"A.Visible := False A.Tag := 1", "\";\" expected"},
    };
    for (const auto& [code, reason] : cases) {
        TfrxReportEngine e;
        try {
            // The error may come from loading or from preparing; Build covers both.
            Build(e, {Template({}, {}, {}, Memo("A", "x", QStringLiteral("OnBeforePrint=\"%1\"").arg(QString::fromUtf8(code))))});
            ADD_FAILURE() << code << ": no error";
        } catch (const EfrxReportError& x) {
            EXPECT_TRUE(x.Message().contains(QString::fromUtf8(reason))) << code << ": " << x.Message().toStdString();
        }
    }
    // deep nesting is refused, not recursed into
    QString deep;
    // Every "if" gets its "end" below, so the text is well formed and only its depth of 100 can be
    // the cause of the error.
    for (int i = 0; i < 100; ++i)
        deep += QStringLiteral("if True then ");
    for (int i = 0; i < 100; ++i)
        deep += QStringLiteral(" end");
    TfrxReportEngine e;
    EXPECT_THROW(e.RunStatements(deep), EfrxReportError);
}

TEST(ReportScript, APictureComesFromTheFileItsExpressionNames)
{
    QTemporaryDir dir;
    // The 4 by 3 size differs from the view's 40 by 30, so the check below also shows that the
    // loaded picture keeps the file's own size.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The blank in the name checks that the path is used whole.
    const QString file = dir.filePath(QStringLiteral("tlo 1.png"));
    ASSERT_TRUE(image.save(file));
    const QString view = QStringLiteral(
        R"(<view class="TfrxPictureView" Name="Tlo" Width="40" Height="30" FileLink="[Dane.Nazwa]"/>)");
    TfrxReportEngine e;
    // Three rows: an existing file, a missing one and an empty name.
    Build(e, {Template({}, {}, {}, view), {file, dir.filePath(QStringLiteral("brak.png")), QString()}});
    std::vector<TfrxPictureView*> pictures;
    for (const auto& v : e.PreparedPages().Pages.at(0)->Objects)
        if (auto* p = dynamic_cast<TfrxPictureView*>(v.get()))
            pictures.push_back(p);
    // A picture that cannot be loaded does not drop its view or stop the report: each row still
    // has one.
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0]->Picture.size(), QSize(4, 3));
    EXPECT_TRUE(pictures[1]->Picture.isNull());   // no such file
    EXPECT_TRUE(pictures[2]->Picture.isNull());   // no name
}

TEST(ReportScript, StatementsAndTagsSurviveSavingTheTemplate)
{
    TfrxReportTemplate t;
    // The numbers 1 to 7 are all different, so a value written back to the wrong property or the
    // wrong object would show up below.
    t.LoadFromString(Template("OnStartReport=\"X := 1\"", "OnBeforePrint=\"Page1.Tag := 2\" Tag=\"3\"",
                              "OnBeforePrint=\"Wiersz.Tag := 4\" Tag=\"5\"",
                              Memo("A", "x", "Tag=\"6\" OnBeforePrint=\"A.Tag := 7\"") +
                                  R"(<view class="TfrxPictureView" Name="P" FileLink="[Plik]"/>)")
                         .toUtf8());
    // The checks read a second template loaded from the saved text, so a property has to survive
    // both writing and reading.
    TfrxReportTemplate back;
    back.LoadFromString(t.SaveToString());
    EXPECT_EQ(back.OnStartReport, QStringLiteral("X := 1"));
    EXPECT_EQ(back.FindPage(QStringLiteral("Page1"))->OnBeforePrint, QStringLiteral("Page1.Tag := 2"));
    EXPECT_EQ(back.FindPage(QStringLiteral("Page1"))->Tag, 3);
    EXPECT_EQ(back.FindBand(QStringLiteral("Wiersz"))->OnBeforePrint, QStringLiteral("Wiersz.Tag := 4"));
    EXPECT_EQ(back.FindBand(QStringLiteral("Wiersz"))->Tag, 5);
    EXPECT_EQ(back.FindView(QStringLiteral("A"))->Tag, 6);
    EXPECT_EQ(back.FindView(QStringLiteral("A"))->OnBeforePrint, QStringLiteral("A.Tag := 7"));
    // The cast needs P to come back as a picture view, so this also relies on its class having
    // been saved.
    EXPECT_EQ(static_cast<TfrxPictureView*>(back.FindView(QStringLiteral("P")))->FileLink, QStringLiteral("[Plik]"));
}

} // namespace

// A report of two passes counts its pages first: a function that only
// computes its result is left out of that pass, one that may act is called
// in both, as is a text where such a function is reached at all.
TEST(ReportScript, TheCountingPassCallsOnlyFunctionsThatAct)
{
    // Counts cover the whole preparation: with three rows, 3 means one call a row and 6 means one
    // call a row in each of two passes.
    struct Case {
        const char* text;
        int pureCalls, actingCalls;   // for three rows
        QStringList expected;
    };
    // The mixed cases show that purity is judged for the whole text. Once Dziala appears anywhere
    // in it, as argument, as outer call or in a separate bracket, Licz is called twice a row as
    // well: 6 and 6. The bare [TotalPages] does not cause a second call of Licz, which stays at 3.
    const Case cases[] = {
        {"[Licz(Dane.Nazwa)]", 3, 0, {"a", "b", "c"}},
        {"[Dziala(Dane.Nazwa)]", 0, 6, {"a", "b", "c"}},
        {"<[Licz(Dane.Nazwa)]> [Page]/[TotalPages]", 3, 0, {"<a> 1/1", "<b> 1/1", "<c> 1/1"}},
        {"[Licz(Dziala(Dane.Nazwa))]", 6, 6, {"a", "b", "c"}},
        {"[Dziala(Licz(Dane.Nazwa))]", 6, 6, {"a", "b", "c"}},
        {"[Licz(Dane.Nazwa)][Dziala('')]", 6, 6, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        TfrxReportEngine e;
        int pure = 0, acting = 0;
        // A method counts as acting unless HasEffects is cleared on the entry that AddMethod
        // returns. Dziala below is registered without that step and so is the acting one.
        e.Script()
            .AddMethod(QStringLiteral("function Licz(const S: String): String;"),
                       [&](const QString&, const VariantArray& a) { ++pure; return a.value(0); })
            .HasEffects = false;
        e.Script().AddMethod(QStringLiteral("function Dziala(const S: String): String;"),
                             [&](const QString&, const VariantArray& a) { ++acting; return a.value(0); });
        // The counters are meaningful only after this build has run, so their checks follow it.
        EXPECT_EQ(Build(e, {Template("DoublePass=\"True\"", {}, {}, Memo("A", QString::fromUtf8(c.text))), {"a", "b", "c"}}),
                  c.expected)
            << c.text;
        EXPECT_EQ(pure, c.pureCalls) << c.text;
        EXPECT_EQ(acting, c.actingCalls) << c.text;
    }
}

// A function of a text that sets a new report variable makes the engine
// look its names up anew: the rest of that text still reads its fields.
TEST(ReportScript, ANewVariableSetWhileATextExpandsLeavesItsFieldsReadable)
{
    TfrxReportEngine e;
    int calls = 0;
    e.Script().AddMethod(QStringLiteral("function Nowa(const S: String): String;"),
                         [&](const QString&, const VariantArray& a) {
                             ++calls;
                             // The name includes the call number, so each row creates a new
                             // variable, Nowa1 and then Nowa2, instead of giving a new value to an
                             // existing one.
                             e.SetVariable(QStringLiteral("Nowa%1").arg(calls), Variant(calls));
                             return a.value(0);
                         });
    // The field and [Line] stand after the call in the same text, so they are read when the
    // variable has already been added.
    EXPECT_EQ(Build(e, {Template({}, {}, {}, Memo("A", "[Nowa(Dane.Nazwa)]-[Dane.Nazwa] [Line]")), {"a", "b"}}),
              (QStringList{"a-a 1", "b-b 2"}));
}

// Calls that leave arguments out get the declared defaults every time,
// whatever the call before passed; a routine that keeps its argument list
// keeps the values of its own call, and a call made from inside a routine
// gets its own arguments.
TEST(ReportScript, OmittedArgumentsGetTheirDefaultsOnEveryCall)
{
    TfrxReportEngine e;
    std::vector<VariantArray> kept;
    e.Script().AddMethod(QStringLiteral("function Dopisz(const S: String; const Sep: String = '-'; const N: Integer = 2): String;"),
                         [&](const QString&, const VariantArray& a) {
                             // The copy is taken on entry, before the inner call, so kept lists
                             // each outer call ahead of the call made from inside it.
                             kept.push_back(a);
                             QString s = a.value(0).ToString();
                             // Only a value starting with "w" calls again, with that letter cut
                             // off, so "wb" leads to one inner call with "b" and the recursion
                             // ends there.
                             if (s.startsWith(u'w'))   // the inner call's result goes in its place
                                 s = e.Script().CallMethod(QStringLiteral("Dopisz"), {Variant(s.mid(1))}).ToString();
                             // Sep and N are read after the inner call has returned. For "wb" with
                             // '+' and 3 the inner call gives "b-2" and this line makes "b-2+3";
                             // arguments overwritten by the inner call would give "b-2-2".
                             return Variant(s + a.value(1).ToString() + QString::number(a.value(2).ToInt()));
                         });
    // Full, short, partial and short calls alternate, so a value left over from the call before
    // would appear where a default belongs: the second call must print "a-2", not "a+3".
    EXPECT_EQ(Build(e, {Template({}, {}, {},
                                 Memo("A", "[Dopisz(Dane.Nazwa, '+', 3)] [Dopisz(Dane.Nazwa)] [Dopisz(Dane.Nazwa, '/')] "
                                           "[Dopisz(Dane.Nazwa)]")),
                        {"a", "wb"}}),
              (QStringList{"a+3 a-2 a/2 a-2", "b-2+3 b-2-2 b-2/2 b-2-2"}));
    const auto args = [](const VariantArray& a) {
        QStringList l;
        for (const Variant& v : a)
            l << v.ToString();
        return l.join(u',');
    };
    QStringList calls;
    for (const VariantArray& a : kept)
        calls << args(a);
    // Row "a" makes four calls. Row "wb" makes eight, each outer call followed by its inner one,
    // which was given only "b" and got "-" and 2 from the declaration.
    EXPECT_EQ(calls, (QStringList{"a,+,3", "a,-,2", "a,/,2", "a,-,2",
                                  "wb,+,3", "b,-,2", "wb,-,2", "b,-,2", "wb,/,2", "b,-,2", "wb,-,2", "b,-,2"}));
}

// Rows of one field "V" of any type.
class TValues : public TfrxDataSet {
public:
    explicit TValues(std::vector<Variant> rows) : TfrxDataSet(QStringLiteral("Dane")), FRows(std::move(rows)) {}
    void First() override { FPos = 0; }
    void Next() override { ++FPos; }
    bool Eof() override { return FPos >= FRows.size(); }
    // The field name must match in case here, unlike in TNameRows.
    bool HasField(const QString& f) override { return f == QLatin1String("V"); }
    // vector::at throws past the end, so a read without a current row would fail the test rather
    // than print an empty text.
    Variant GetValue(const QString&) override { return FRows.at(FPos); }

private:
    std::vector<Variant> FRows;
    size_t FPos = 0;
};

// A value prints as its text would be made anywhere else, alone, between
// other texts and through a function, whatever its type.
TEST(ReportScript, ValuesPrintAsTheirTextsWhateverTheirType)
{
    // The list holds the limits of the 64-bit types, smaller integer subtypes, a boolean, a
    // fraction, wide and ANSI strings, and finally Null and an unassigned value, so each way of
    // making a text is reached.
    const std::vector<Variant> values = {
        Variant(0), Variant(-1), Variant(58240), Variant(std::numeric_limits<int64_t>::min()),
        Variant(std::numeric_limits<int64_t>::max()), Variant::FromInteger(200, varByte),
        Variant::FromInteger(-32768, varSmallint), Variant(std::numeric_limits<uint64_t>::max()),
        Variant(true), Variant(2.5), Variant(QStringLiteral("Węgiel")), Variant::FromAnsiString("abc"),
        Variant::Null(), Variant()};
    TfrxReportEngine e;
    // Gives its argument back unchanged, so memo C tests only the way of a value through a call.
    e.Script().AddMethod(QStringLiteral("function Ten(const V: Variant): Variant;"),
                         [](const QString&, const VariantArray& a) { return a.value(0); });
    TValues rows(values);
    // A has the value alone, B has it twice among literal text, and C gets it through the
    // function.
    e.LoadFromString(Template({}, {}, {}, Memo("A", "[Dane.V]") + Memo("B", "<[Dane.V]>[Dane.V]") + Memo("C", "[Ten(Dane.V)]"))
                         .toUtf8());
    e.AddDataSet(&rows);
    e.PrepareReport();
    QStringList expected;
    for (const Variant& v : values) {
        // An unassigned value is expected to print as Null does.
        const QString t = VarToStr(v.IsEmpty() ? Variant::Null() : v);
        // Three texts a row, in the order of the memos: for 7 they would be "7", "<7>7" and "7".
        expected << t << u'<' + t + u'>' + t << t;
    }
    EXPECT_EQ(Texts(e.PreparedPages()), expected);
}

// A text that is one call of a script function on names is called directly,
// as the evaluator would: the same texts and the same errors as the call in
// brackets, which the evaluator reads.
TEST(ReportScript, ACallOnNamesGivesWhatTheEvaluatorGives)
{
    // The values include a number as text, a real number, both kinds of missing value and a text
    // that is no number, so conversions succeed and fail.
    const std::vector<Variant> values = {Variant(QStringLiteral("12")), Variant(7), Variant::Null(), Variant(),
                                         Variant(QStringLiteral("abc"))};
    // Besides plain calls the list has blanks around the names, an omitted default, two arguments,
    // no arguments, too many arguments and an unknown name. The last is a sum of two calls: it
    // starts and ends like a single call but must not be taken for one.
    const char* const calls[] = {
        "Ten(Dane.V)", " Ten ( Dane.V ) ", "Dwa(Dane.V)", "Dwa(Dane.V, Dane.V)", "Dwa(Dane.V,Page)", "Zero()",
        "Num(Dane.V)", "Again(Dane.V)", "Ten(Dane.V, Dane.V)", "Ten(Nieznane.V)", "Ten(Dane.V)+Ten(Dane.V)",
    };
    // Prepares the text over all values in a new engine and returns either the printed texts or a
    // single line with the type and message of the error.
    auto run = [&](const QString& text) {
        TfrxReportEngine e;
        e.Script().AddMethod(QStringLiteral("function Ten(const V: Variant): Variant;"),
                             [](const QString&, const VariantArray& a) { return a.value(0); });
        e.Script().AddMethod(QStringLiteral("function Dwa(const A: Variant; const B: Variant = 'x'): String;"),
                             [](const QString&, const VariantArray& a) {
                                 // The number of arguments is part of the result, so a default
                                 // that is passed in one form but left out in the other makes the
                                 // two differ.
                                 return Variant(VarToStr(a.value(0)) + u'|' + VarToStr(a.value(1)) + u'|' +
                                                QString::number(a.size()));
                             });
        e.Script().AddMethod(QStringLiteral("function Zero: Integer;"),
                             [](const QString&, const VariantArray&) { return Variant(0); });
        // a value that is no number raises the conversion error
        e.Script().AddMethod(QStringLiteral("function Num(const V: Variant): Integer;"),
                             [](const QString&, const VariantArray& a) { return Variant(a.value(0).ToInt() + 1); });
        // the same text expanded again while its call runs
        e.Script().AddMethod(QStringLiteral("function Again(const V: Variant): String;"),
                             [&e, text](const QString&, const VariantArray& a) {
                                 // Stops the recursion after one level: the outer call expands its
                                 // own text, the inner one sees a depth above 0 and returns. For
                                 // "12" the inner text is "in:12" and the printed one "in:12/12".
                                 static int depth = 0;
                                 if (depth > 0)
                                     return Variant(QStringLiteral("in:") + VarToStr(a.value(0)));
                                 ++depth;
                                 const QString inner = e.ExpandText(text);
                                 --depth;
                                 return Variant(inner + u'/' + VarToStr(a.value(0)));
                             });
        TValues rows(values);
        QStringList out;
        try {
            e.LoadFromString(Template({}, {}, {}, Memo("A", text)).toUtf8());
            e.AddDataSet(&rows);
            e.PrepareReport();
            // Assigned only after the preparation has succeeded, so after an error the list holds
            // nothing but the error line.
            out = Texts(e.PreparedPages());
        } catch (const Exception& x) {
            // the message quotes the expression: its brackets left out
            QString m = QStringLiteral("error ") + QLatin1String(typeid(x).name()) + u' ' + x.Message();
            // The second form has an extra pair of round brackets, which a quoted expression would
            // carry into the message; without them the two messages can be compared.
            out << m.remove(u'(').remove(u')');
        }
        return out;
    };
    for (const char* call : calls) {
        SCOPED_TRACE(call);
        const QString c = QString::fromUtf8(call);
        // The extra round brackets are the only difference between the two forms; they make the
        // second an expression rather than a single call.
        const QStringList direct = run(u'[' + c + u']');
        const QStringList evaluated = run(QStringLiteral("[(") + c + QStringLiteral(")]"));
        // Two empty results would compare as equal, so the direct form must have produced
        // something.
        EXPECT_FALSE(direct.isEmpty());
        EXPECT_EQ(direct.join(u'\n').toStdString(), evaluated.join(u'\n').toStdString());
    }
}

// Every property a template can give a view of the page, by class.
QStringList Dump(const TfrxReport& r)
{
    QStringList out;
    for (const auto& p : r.Pages)
        for (const auto& v : p->Objects) {
            // The class name comes first, so a view reused for another class shows even if all its
            // values agree.
            QStringList line{QLatin1String(v->ClassName())};
            const TfrxViewClass* cls = frxFindViewClass(QLatin1String(v->ClassName()));
            // Properties are registered by class, so the walk climbs through ParentName to collect
            // the inherited ones. The limit of 8 ends it even if the parent names formed a loop.
            for (int depth = 0; cls && depth < 8; ++depth) {
                for (const TfrxViewProperty& prop : cls->Properties)
                    line << prop.Name + u'=' + prop.Get(*v);
                cls = cls->ParentName.isEmpty() ? nullptr : frxFindViewClass(cls->ParentName);
            }
            out << line.join(u';');
        }
    return out;
}

// An engine that prepares again reuses the views of the pages it replaces:
// each preparation's pages are what a new engine makes of the same template
// and rows, after one of more or fewer views, of other classes and settings.
TEST(ReportScript, PreparingAgainGivesThePagesOfANewEngine)
{
    // Bold type, a frame line, right alignment and colours are set here and left unset in the
    // second template, so any setting that clings to a reused view shows up there.
    const QString first = Template(
        {}, {}, {},
        Memo("A", "[Dane.Nazwa]", R"(Font.Style="[fsBold]" Frame.Typ="[ftBottom]" HAlign="haRight")") +
            R"(<view class="TfrxShapeView" Name="K" Left="210" Width="20" Height="10" Color="#FF0000"/>)" +
            Memo("B", "<[Line]> [Dane.Nazwa]", R"(Left="240" Color="#00FF00")"));
    const QString second = Template(
        {}, {}, R"(Stretched="True")",
        Memo("C", "[Dane.Nazwa] [Dane.Nazwa] [Dane.Nazwa]", R"(Width="30" StretchMode="smMaxHeight")") +
            R"(<view class="TfrxLineView" Name="L" Left="40" Width="100" Height="0"/>)" +
            Memo("D", "stały", R"(Left="150" Font.Size="14" WordWrap="False")"));
    // two passes that both make views: the totals stretch their band
    const QString counted = Template(
        R"(DoublePass="True")", {}, R"(Stretched="True")",
        Memo("E", "[Dane.Nazwa] [Page]/[TotalPages]", R"(StretchMode="smActualHeight" Font.Style="[fsItalic]")") +
            Memo("F", "[Line]", R"(Left="210")"));
    // The order matters: row counts rise and fall and the classes change, so the engine has too
    // few old views at one time and too many at another. Within a TEST body the plain name Run
    // would find a member of testing::Test, hence the "::".
    const ::Run runs[] = {
        {first, {"a", "b", "c"}},
        {second, {"xx", "yyyyyyyy yyyyyyyy"}},
        {first, {"1", "2", "3", "4", "5", "6", "7"}},
        {counted, {"u", "v", "w"}},
        {first, {"p"}},
        {counted, {"k", "l", "m", "n", "o", "p", "r", "s"}},
        {second, {"q", "r", "s", "t"}},
    };
    // This one engine goes through all the runs, while each is compared with a new engine that has
    // no earlier views to reuse.
    TfrxReportEngine e;
    for (const ::Run& r : runs) {
        TfrxReportEngine fresh;
        Build(fresh, r);
        const QStringList expected = Dump(fresh.PreparedPages());
        Build(e, r);
        EXPECT_EQ(Dump(e.PreparedPages()), expected) << r.rows.join(u',').toStdString();
    }
    {
        TfrxReportEngine fresh;
        // Equal dumps alone would not show that the totals are right, so the texts of the two-pass
        // template are also checked against fixed values.
        EXPECT_EQ(Build(fresh, {counted, {"u", "v"}}), (QStringList{"u 1/1", "1", "v 1/1", "2"}));
    }
    // pages kept from before stay as they were
    const QStringList before = Dump(e.PreparedPages());
    TRows rows({QStringLiteral("z")});
    e.AddDataSet(&rows);
    // False keeps the pages made so far and adds the new ones after them; the template is the one
    // loaded last.
    e.PrepareReport(false);
    e.RemoveDataSet(&rows);
    QStringList now = Dump(e.PreparedPages());
    // Proves that the preparation added views; without it, comparing only the old part could pass
    // with nothing new made.
    ASSERT_GT(now.size(), before.size());
    // Cutting back to the old length relies on new pages being appended at the end.
    now.erase(now.begin() + before.size(), now.end());
    EXPECT_EQ(now, before);
}

// Rows of "Nazwa" that count how often the report walks them.
class TCountedRows : public TRows {
public:
    using TRows::TRows;
    // The engine calls First once for each walk, so the count tells how many passes were made over
    // the rows.
    void First() override
    {
        ++Walks;
        TRows::First();
    }
    int Walks = 0;
};

// Compares two preparations by what a reader would see: page count, texts, places and heights.
struct Printed {
    int pages = 0;
    QStringList views;   // text and place of every view, page by page
    bool operator==(const Printed&) const = default;
};

// Like Build, but takes the rows from the caller, so their walk count can be read afterwards. With
// twice set, a second preparation is appended to the first and the result covers the pages of
// both.
Printed Prepare(TfrxReportEngine& e, const QString& xml, TCountedRows& rows, bool twice)
{
    e.LoadFromString(xml.toUtf8());
    e.AddDataSet(&rows);
    e.PrepareReport();
    if (twice)
        e.PrepareReport(false);
    e.RemoveDataSet(&rows);
    Printed out;
    out.pages = e.PreparedPages().PageCount();
    for (const auto& p : e.PreparedPages().Pages)
        for (const auto& v : p->Objects)
            if (auto* m = dynamic_cast<TfrxMemoView*>(v.get()))
                out.views << QStringLiteral("%1 @%2,%3 h%4").arg(m->Text).arg(m->AbsLeft).arg(m->AbsTop).arg(m->Height);
    return out;
}

// A report of two passes whose first pass could only count its pages is made
// in one: what prints is what two passes print (a page statement that does
// nothing forces them), totals included.
TEST(ReportScript, OnePassWhereTheFirstCouldOnlyCountPages)
{
    // Places in order: page attributes, header views, band attributes, band views, footer views.
    // The low paper spreads the rows over several pages, so that [TotalPages] is not simply 1.
    const QString layout = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" DoublePass="True">
  <page Name="Page1" PaperHeight="60" %1>
    <band type="PageHeader" Height="20">%2</band>
    <band type="Data" Name="Wiersz" DataSet="Dane" Height="20" %3>%4</band>
    <band type="PageFooter" Height="20">%5</band>
  </page>
</report>)");
    const QString header = Memo("N", "Strona [Page] z [TotalPages]");
    const QString footer = Memo("S", "[Page#]/[TotalPages#] [Page#]");
    struct Case {
        const char* name;
        QString band, views;
        bool twice;
        // 1 means that a single pass was enough, 2 that the counting pass was made too.
        int walks;   // of the rows by one preparation
    };
    // Totals standing alone in a band of fixed height still need only one walk. A total inside an
    // expression, a total in a stretching band, a view's statement and an acting function each
    // keep the second.
    const Case cases[] = {
        {"totals as names", {}, Memo("A", "[Dane.Nazwa] [Line] [TotalPages]") + Memo("B", "[TotalPages]"), false, 1},
        {"appended to pages made before", {}, Memo("A", "[Dane.Nazwa] [Page#] z [TotalPages#]"), true, 1},
        {"no totals at all", {}, Memo("A", "[Dane.Nazwa]"), false, 1},
        {"totals in an expression", {}, Memo("A", "[IIF(Page = TotalPages, 'ostatnia', Dane.Nazwa)]"), false, 2},
        {"totals in a stretching band", "Stretched=\"True\"",
         Memo("A", "[Dane.Nazwa] z [TotalPages]", "StretchMode=\"smActualHeight\""), false, 2},
        {"a view's statement", {}, Memo("A", "[Dane.Nazwa]", "OnBeforePrint=\"A.Tag := 1\""), false, 2},
        {"a function that acts", {}, Memo("A", "[Dziala(Dane.Nazwa)]"), false, 2},
    };
    QStringList names;
    for (int i = 0; i < 20; ++i)
        names << QStringLiteral("w%1").arg(i);
    for (const Case& c : cases) {
        // The first engine may choose a single pass; the second gets the page statement and serves
        // as the measure of what two passes print.
        TfrxReportEngine one, two;
        for (TfrxReportEngine* e : {&one, &two})
            e->Script().AddMethod(QStringLiteral("function Dziala(const S: String): String;"),
                                  [](const QString&, const VariantArray& a) { return a.value(0); });
        TCountedRows rowsOne(names), rowsTwo(names);
        const Printed once = Prepare(one, layout.arg(QString(), header, c.band, c.views, footer), rowsOne, c.twice);
        const Printed forced = Prepare(two, layout.arg("OnBeforePrint=\"Page1.Tag := 0\"", header, c.band, c.views, footer),
                                       rowsTwo, c.twice);
        // With one page the totals could agree by chance; an appended preparation has to reach a
        // higher count.
        EXPECT_GT(once.pages, c.twice ? 4 : 2) << c.name;
        EXPECT_EQ(once, forced) << c.name << "\n" << once.views.join(u'\n').toStdString();
        // The expected walks are for one preparation, so they double when a second is appended.
        EXPECT_EQ(rowsOne.Walks, c.walks * (c.twice ? 2 : 1)) << c.name;
        // The forced engine makes two passes in every case; if it stopped doing so, the comparison
        // above would no longer test one pass against two.
        EXPECT_EQ(rowsTwo.Walks, 2 * (c.twice ? 2 : 1)) << c.name;
    }
    // a text that cannot be read fails as it does in two passes
    for (const char* page : {"", "OnBeforePrint=\"Page1.Tag := 0\""}) {
        TfrxReportEngine e;
        TCountedRows rows(names);
        // "[1 +]" lacks its second operand. The error must come out whether or not the page
        // statement is there, so a single pass may not swallow it or print the text as it stands.
        EXPECT_THROW(Prepare(e, layout.arg(QString::fromLatin1(page), header, QString(), Memo("A", "[1 +]"), footer), rows, false),
                     Exception)
            << page;
    }
}
