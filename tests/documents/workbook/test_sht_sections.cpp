// Sheet data, section structures, accessors and the workbook writer/reader.

#include "documents/workbook/uShtWorkbookXml.h"
#include "documents/workbook/uXmlDocBinding.h"
#include "documents/workbook/uXmlDocBindingLP.h"
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Struct = TShtBindingDocumentSectionStruct;

// The name is a template with an optional placeholder for the row, len is the default length of a
// row and count the number of rows. An empty name leaves the rows to be named one by one, and a
// count of 0 leaves their number open.
IPtr<Struct> MakeStruct(const QString& name, uint16_t len, uint16_t count)
{
    return IPtr<Struct>(new Struct(name, len, count));
}

// Lists the names in the order ForEach visits them, so comparing the result checks the order of
// the fields and not only which ones exist.
QStringList Keys(const TShtSheetData& d)
{
    QStringList r;
    d.ForEach([&](const QString& n, const QString&) { r << n; });
    return r;
}

// By default skip is false, so a folder without sheets still gives a document; with true it gives
// no bytes at all.
QByteArray Save(IShtBindingDocumentFolderBase<IShtBindingDocumentSheetLP>& f, bool skip = false)
{
    TMemoryStream m;
    f.SaveToStream(m, skip);
    return m.Data();
}

// The byte-order mark and declaration in front of a saved workbook. Tests of exact bytes build on
// it, so a change to the writer's header shows up in them first.
const QByteArray kHead = QByteArray("\xEF\xBB\xBF") + "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>";

// What a strict XML 1.0 reader of another program says about the bytes:
// empty when it reads them. xmllint (libxml2) and Python's expat; expat knows
// the names of the fourth edition of XML 1.0 only (AFifthEditionNames: xmllint
// alone, for names the fifth edition allows, as the writer does).
QString StrictReaderErrors(const QByteArray& xml, bool AFifthEditionNames = false)
{
    QString errors;
    // Both programs have to be installed and on the path. One that cannot be started gives an
    // error text, so the calling test fails instead of passing unchecked.
    const struct {
        const char* program;
        QStringList args;
    } readers[] = {
        {"xmllint", {QStringLiteral("--noout"), QStringLiteral("-")}},
        {"python3",
         {QStringLiteral("-c"), QStringLiteral("import sys, xml.parsers.expat\n"
                                               "xml.parsers.expat.ParserCreate().Parse(sys.stdin.buffer.read(), True)")}},
    };
    for (const auto& r : readers) {
        if (AFifthEditionNames && qstrcmp(r.program, "xmllint") != 0)
            continue;
        QProcess p;
        p.start(QString::fromLatin1(r.program), r.args);
        if (!p.waitForStarted(10000))
            return QStringLiteral("%1 did not start").arg(QString::fromLatin1(r.program));
        p.write(xml);
        // Both readers take the document from standard input until it ends. Without closing the
        // channel they would keep waiting for more, and the call below would run into its 30
        // seconds.
        p.closeWriteChannel();
        if (!p.waitForFinished(30000))
            return QStringLiteral("%1 did not finish").arg(QString::fromLatin1(r.program));
        // Only a crash or a non-zero exit code counts as an error. A message on the error stream
        // of a reader that exits with 0 is left out of the result.
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            errors += QString::fromLatin1(r.program) + QStringLiteral(": ") + QString::fromUtf8(p.readAllStandardError()) + u'\n';
    }
    return errors;
}

} // namespace

// ---------------------------------------------------------------- field names

TEST(ShtSectionStruct, FieldNamesFromTemplates)
{
    // A bare % is replaced by the row without padding and takes nothing after it: OPA%1_LICZB at
    // row 2 gives OPA21_LICZB, where the 1 is plain text. %D pads to two digits but does not cut
    // longer numbers, and %.3d pads to three.
    struct Case {
        const char* tpl;
        int row;
        const char* name;
    } cases[] = {
        {"NUM_WAGON%D", 1, "NUM_WAGON01"},
        {"NUM_WAGON%D", 70, "NUM_WAGON70"},
        {"NUM_WAGON%d", 7, "NUM_WAGON07"},  // either case of D means two digits
        {"WAGON_UTI_TOWARY_MASA%.3d", 1, "WAGON_UTI_TOWARY_MASA001"},
        {"MASA_KOLEI%", 1, "MASA_KOLEI1"},
        {"MASA_KOLEI%", 3, "MASA_KOLEI3"},
        {"OPA%1_LICZB", 2, "OPA21_LICZB"},
        {"PRZ%_CECHA_", 4, "PRZ4_CECHA_"},
        {"LIST_0%.1d____", 2, "LIST_02____"},
        {"WAG_NUMER%D", 180, "WAG_NUMER180"},
        {"MASA_K0L_%D", 1, "MASA_K0L_01"},
        {"RID________", 5, "RID________"},  // no placeholder: one field for every row
        {"GRAN.OBCIAZ", 1, "GRAN.OBCIAZ"},
    };
    for (const Case& c : cases) {
        // The count of 200 covers the highest row in the table, 180; the length of 10 plays no
        // part in the names, some of which are longer.
        auto s = MakeStruct(QString::fromLatin1(c.tpl), 10, 200);
        EXPECT_EQ(s->FieldName(c.row), QString::fromLatin1(c.name)) << c.tpl << " row " << c.row;
    }
}

TEST(ShtSectionStruct, RowCountsAndLengths)
{
    // With an empty template each row takes its name from SetFieldInfo or SetFieldName. Only
    // SetFieldInfo gives a length along with it, so row 3 falls back to the 7 of the structure.
    auto named = MakeStruct(QString(), 7, 3);
    named->SetFieldInfo(1, QStringLiteral("A__"), 11)->SetFieldInfo(2, QStringLiteral("B__"), 22);
    named->SetFieldName(3, QStringLiteral("C__"));
    EXPECT_EQ(named->MaxCount(), 3);
    EXPECT_EQ(named->MaxLength(1), 11);
    EXPECT_EQ(named->MaxLength(2), 22);
    EXPECT_EQ(named->MaxLength(3), 7);  // no length of its own: the default
    EXPECT_EQ(named->FieldName(3), QStringLiteral("C__"));

    // With a count of 0 the number of rows follows from the highest row that has been given
    // anything. Row 1 has a name and row 5 only a length, which makes five rows.
    auto open = MakeStruct(QString(), 5, 0);
    open->SetFieldName(1, QStringLiteral("X1"));
    open->SetMaxLength(5, 9);
    EXPECT_EQ(open->MaxCount(), 5);

    // When nothing has been set either, the section has no rows, and its text is empty instead of
    // an error.
    EXPECT_EQ(MakeStruct(QString(), 5, 0)->MaxCount(), 0);
    TShtSheetData d;
    EXPECT_EQ(MakeStruct(QString(), 5, 0)->GetText(d), QString());
}

// ---------------------------------------------------------------- text of a section

TEST(ShtSectionStruct, SetTextStoresRowsAndRemovesTheRest)
{
    auto s = MakeStruct(QStringLiteral("R%"), 10, 3);
    TShtSheetData d;
    // Fills all three rows first, so that the shorter text after it has something to remove: R2
    // and R3 must go, or old lines would stay behind the new text.
    s->SetText(d, QStringLiteral("x\r\ny\r\nz"));
    s->SetText(d, QStringLiteral("a"));
    EXPECT_EQ(Keys(d), QStringList{QStringLiteral("R1")});
    EXPECT_EQ(d.Value(QStringLiteral("R1")), QStringLiteral("a"));

    // The text has five lines for four rows. The fifth is dropped without an error and must not
    // create a field F5 outside the section.
    auto four = MakeStruct(QStringLiteral("F%"), 10, 4);
    TShtSheetData d4;
    four->SetText(d4, QStringLiteral("1\r\n2\n3\r4\r\n5"));  // every break form ends a line
    EXPECT_EQ(Keys(d4), (QStringList{"F1", "F2", "F3", "F4"}));
    EXPECT_EQ(d4.Value(QStringLiteral("F4")), QStringLiteral("4"));
    EXPECT_FALSE(d4.ContainsKey(QStringLiteral("F5")));

    // an empty line in the middle removes that row's field
    four->SetText(d4, QStringLiteral("1\r\n\r\n3"));
    EXPECT_EQ(Keys(d4), (QStringList{"F1", "F3"}));

    // An empty text removes the fields themselves, so the sheet ends with a count of 0 and not
    // with four empty values.
    four->SetText(d4, QString());
    EXPECT_EQ(d4.Count(), 0);
}

TEST(ShtSectionStruct, OneFieldSectionsTakeTheFirstLine)
{
    auto one = MakeStruct(QStringLiteral("POLE_______"), 10, 1);
    TShtSheetData d;
    // The second line has no row to go to and is lost; it is not joined to the first one.
    one->SetText(d, QStringLiteral("a\r\nb"));
    EXPECT_EQ(d.Items(), (std::vector<std::pair<QString, QString>>{{"POLE_______", "a"}}));
}

TEST(ShtSectionStruct, GetTextKeepsEmptyRows)
{
    // Only row 2 is set, yet the text starts with a break that stands for the empty row 1. Without
    // it, passing the text back to SetText would move b up to row 1.
    auto s = MakeStruct(QStringLiteral("R%"), 10, 2);
    TShtSheetData d;
    s->SetItems(d, 2, QStringLiteral("b"));
    EXPECT_EQ(s->GetText(d), QStringLiteral("\r\nb"));

    // Three rows are joined by two breaks, so a value in row 1 alone gives a followed by both. The
    // data is shared with the section above, but the names start with T instead of R and do not
    // meet.
    auto three = MakeStruct(QStringLiteral("T%"), 10, 3);
    three->SetItems(d, 1, QStringLiteral("a"));
    EXPECT_EQ(three->GetText(d), QStringLiteral("a\r\n\r\n"));
    // SetItems keeps an empty value as an existing field
    three->SetItems(d, 3, QString());
    // This differs from SetText, where an empty line removes the field. Code that wants a field
    // gone has to use SetText or remove it from the data.
    EXPECT_TRUE(d.ContainsKey(QStringLiteral("T3")));
}

TEST(ShtSectionStruct, Base64SectionRoundTrip)
{
    // The whole text, line breaks included, goes into one field in encoded form. SetText and
    // GetText convert, while GetItems returns the stored string as it is. This text is 48 bytes in
    // UTF-8 and gives 64 characters, so it still fits on one line.
    IPtr<Struct> s(new TShtBindingDocumentSectionBase64Struct(QStringLiteral("ARK_UZUP___"), 10000, 1));
    TShtSheetData d;
    const QString text = QStringLiteral("Zażółć gęślą jaźń\r\nŻÓŁW & <koń> \"x\"");
    s->SetText(d, text);
    EXPECT_EQ(s->GetText(d), text);
    EXPECT_EQ(s->GetItems(d, 1), QString::fromLatin1(text.toUtf8().toBase64()));

    // long texts are broken into lines of 76 characters with CR LF, none at the end
    const QString longText(300, u'ą');
    s->SetText(d, longText);
    const QString enc = s->GetItems(d, 1);
    const QStringList lines = enc.split(QStringLiteral("\r\n"));
    // The 300 letters take two bytes each in UTF-8; 600 bytes encode to 800 characters, which
    // makes ten full lines of 76 and a last one of 40.
    ASSERT_GT(lines.size(), 2);
    // The last line is left out of the loop because it holds the remainder and may be shorter.
    for (int i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 76);
    EXPECT_FALSE(enc.endsWith(u'\n'));
    // Decoding has to skip the line breaks put in by the encoder, or long texts would not come
    // back whole.
    EXPECT_EQ(s->GetText(d), longText);

    // An empty text removes the field, as in a plain section, instead of storing an empty encoded
    // string.
    s->SetText(d, QString());
    EXPECT_FALSE(d.ContainsKey(QStringLiteral("ARK_UZUP___")));
}

TEST(ShtSection, MaxLengths)
{
    TShtSheetDataPtr d = std::make_shared<TShtSheetData>();
    auto st = MakeStruct(QString(), 5, 3);
    st->SetMaxLength(2, 8);
    IPtr<IShtBindingDocumentSection> sec(new TShtBindingDocumentSection(d, IPtr<IShtBindingDocumentSectionStruct>(st)));
    // The argument is the row to start from and the list runs to the last row. Only row 2 has a
    // length of its own, so starting at 1 gives 5, 8, 5 and starting at 3 gives just the last 5.
    EXPECT_EQ(sec->MaxLengths(1), (TWordDynArray{5, 8, 5}));
    EXPECT_EQ(sec->MaxLengths(3), (TWordDynArray{5}));
    // Row 4 is one past the end of three rows and gives an empty list; only a start beyond that,
    // such as 5, is a range error.
    EXPECT_TRUE(sec->MaxLengths(4).isEmpty());
    EXPECT_THROW(sec->MaxLengths(5), ERangeError);
}

// ---------------------------------------------------------------- sheet data order

TEST(ShtSheetData, KeepsFirstInsertionOrder)
{
    // The order matters because it becomes the order of the attributes in the saved file, so
    // sorting the keys or moving a changed one would alter the written bytes.
    TShtSheetData d;
    for (QString k : {"B", "A", "C"})
        d.AddOrSetValue(k, k);
    d.AddOrSetValue(QStringLiteral("A"), QStringLiteral("again"));  // stays in place
    EXPECT_EQ(Keys(d), (QStringList{"B", "A", "C"}));
    d.Remove(QStringLiteral("B"));
    d.AddOrSetValue(QStringLiteral("B"), QStringLiteral("b"));  // removed and set again: at the end
    EXPECT_EQ(Keys(d), (QStringList{"A", "C", "B"}));
    EXPECT_FALSE(d.ContainsKey(QStringLiteral("a")));  // keys are case-sensitive
    EXPECT_EQ(d.Value(QStringLiteral("missing")), QString());

    // many removals compact the store without disturbing the order
    TShtSheetData big;
    for (int i = 0; i < 200; ++i)
        big.AddOrSetValue(QString::number(i), QString());
    for (int i = 0; i < 200; i += 2)
        big.Remove(QString::number(i));
    big.AddOrSetValue(QStringLiteral("0"), QString());
    QStringList k = Keys(big);
    // Removing the 100 even numbers leaves 100 odd ones, and setting 0 again makes 101. The odd
    // ones fill places 0 to 99, so 199 stands at 99 and the returned 0 comes last.
    ASSERT_EQ(k.size(), 101);
    EXPECT_EQ(k.first(), QStringLiteral("1"));
    EXPECT_EQ(k[99], QStringLiteral("199"));
    EXPECT_EQ(k.last(), QStringLiteral("0"));
}

// Sheets read from one file share their field names; each must still behave
// as a sheet of its own, whatever order its fields come in.
TEST(ShtSheetData, SheetsReadFromOneFileStayApart)
{
    using Items = std::vector<std::pair<QString, QString>>;
    // The sheets differ in which fields they have and in what order, one repeats a name and one is
    // empty, so a layout taken over from the sheet before would give wrong results.
    const QByteArray xml = "<Skoroszyt><Dokumenty>"
                           "<Dokument A=\"1\" B=\"Zażółć\" C=\"\"/>"
                           "<Dokument A=\"2\" C=\"c\" B=\"b\" A=\"second A loses\"/>"
                           "<Dokument D=\"d\" A=\"3\"/>"
                           "<Dokument/>"
                           "</Dokumenty></Skoroszyt>";
    TShtWorkbook wb = ShtReadWorkbook(xml);
    ASSERT_EQ(wb.Sheets.size(), 4);
    EXPECT_EQ(wb.Sheets[0].Data->Items(), (Items{{"A", "1"}, {"B", "Zażółć"}, {"C", ""}}));
    // Of two attributes with the same name the first one counts, so A stays 2. The order C before
    // B is this sheet's own and is not bent to that of the first sheet.
    EXPECT_EQ(wb.Sheets[1].Data->Items(), (Items{{"A", "2"}, {"C", "c"}, {"B", "b"}}));
    EXPECT_EQ(wb.Sheets[2].Data->Items(), (Items{{"D", "d"}, {"A", "3"}}));
    EXPECT_EQ(wb.Sheets[3].Data->Count(), 0);
    // C was written with an empty value and still exists as a field. D occurs only in the third
    // sheet and must not be visible from here through the shared names.
    EXPECT_TRUE(wb.Sheets[0].Data->ContainsKey(QStringLiteral("C")));
    EXPECT_FALSE(wb.Sheets[0].Data->ContainsKey(QStringLiteral("D")));
    EXPECT_FALSE(wb.Sheets[2].Data->ContainsKey(QStringLiteral("B")));

    // editing a sheet read from the file touches no other sheet
    TShtSheetData& d = *wb.Sheets[0].Data;
    // A copy by value, taken before the edits, so the comparison further down would notice a
    // change that reached the second sheet.
    const TShtSheetData before = *wb.Sheets[1].Data;
    d.AddOrSetValue(QStringLiteral("B"), QStringLiteral("changed"));
    d.AddOrSetValue(QStringLiteral("E"), QStringLiteral("new"));
    d.Remove(QStringLiteral("A"));
    d.AddOrSetValue(QStringLiteral("A"), QStringLiteral("back"));
    // From A, B, C: B changes in place, E is added at the end, and A is removed and then set again
    // behind E, which gives B, C, E, A.
    EXPECT_EQ(d.Items(), (Items{{"B", "changed"}, {"C", ""}, {"E", "new"}, {"A", "back"}}));
    EXPECT_TRUE(*wb.Sheets[1].Data == before);
    QString v;
    // The return value tells an empty field from a missing one; Value gives an empty string for
    // both.
    EXPECT_TRUE(d.TryGetValue(QStringLiteral("C"), v));
    EXPECT_EQ(v, QString());
    EXPECT_FALSE(d.TryGetValue(QStringLiteral("D"), v));

    // many fields read, most removed: the rest keep their order and values
    QByteArray many = "<Skoroszyt><Dokumenty><Dokument";
    // 300 attributes on one element, far more than the hand-written sheets above have, so that
    // removing two thirds of them really thins out the store.
    for (int i = 0; i < 300; ++i)
        many += " F" + QByteArray::number(i) + "=\"v" + QByteArray::number(i) + "\"";
    many += "/></Dokumenty></Skoroszyt>";
    // The data is copied out because the workbook returned by the call is gone at the end of this
    // statement.
    TShtSheetData big = *ShtReadWorkbook(many).Sheets.value(0).Data;
    for (int i = 0; i < 300; ++i)
        if (i % 3 != 0)
            big.Remove(QStringLiteral("F%1").arg(i));
    // F3 is a multiple of three and was kept, so this changes it where it stands, in second place,
    // and adds nothing: the count stays at 100.
    big.AddOrSetValue(QStringLiteral("F3"), QStringLiteral("x"));
    ASSERT_EQ(big.Count(), 100);
    const Items items = big.Items();
    EXPECT_EQ(items.front(), (std::pair<QString, QString>{"F0", "v0"}));
    EXPECT_EQ(items[1], (std::pair<QString, QString>{"F3", "x"}));
    EXPECT_EQ(items.back(), (std::pair<QString, QString>{"F297", "v297"}));
    big.Clear();
    EXPECT_EQ(big.Count(), 0);
    // After Clear the names that came from the file must be forgotten too, not only the values.
    EXPECT_EQ(big.Value(QStringLiteral("F0")), QString());
}

// ---------------------------------------------------------------- writing

TEST(ShtWorkbookWriter, EmptyFolder)
{
    TShtBindingDocumentFolderLP f;
    // With skip set, a folder without sheets gives no bytes, not even the header; without it the
    // root is written with a count of 0.
    EXPECT_TRUE(Save(f, true).isEmpty());
    EXPECT_EQ(Save(f, false), kHead + "<Skoroszyt Ilosc=\"0\" Id=\"LP\" Size=\"12280\"><Dokumenty/></Skoroszyt>");
}

TEST(ShtWorkbookWriter, ExactBytesOfSheetsAttachmentsAndEscapes)
{
    TShtBindingDocumentFolderLP f;
    auto s1 = f.NewSheet();
    s1->GetDrogaPrzewozu()->SetItems(1, QStringLiteral("a&b<c>d\"e'f\tg\r\nh"));
    s1->GetWagonNr()->SetItems(1, QStringLiteral("Łódź"));
    s1->Attachments()->Add(QStringLiteral("skan 1.pdf"), QStringLiteral("Skan"));
    s1->Attachments()->Add(QStringLiteral("b.jpg"), QString());
    f.NewSheet();  // an empty sheet is an empty element

    // Tab, CR and LF are written as numeric references because an XML reader turns the bare
    // characters into spaces inside an attribute. The apostrophe can stay, as values stand in
    // double quotes. The literal is split before the d of Łódź because a hex escape would swallow
    // that letter as a further digit. The second attachment has an empty name, so its Nazwa is
    // left out.
    const QByteArray expected =
        kHead
        + "<Skoroszyt Ilosc=\"2\" Id=\"LP\" Size=\"12280\"><Dokumenty>"
          "<Dokument DROGA_PRZEW=\"a&amp;b&lt;c&gt;d&quot;e'f&#9;g&#13;&#10;h\" NUM_WAGONU1=\"\xC5\x81\xC3\xB3"
          "d\xC5\xBA\">"
          "<DokumentyZalaczone><DokumentZalaczony NazwaPliku=\"skan 1.pdf\" Nazwa=\"Skan\"/>"
          "<DokumentZalaczony NazwaPliku=\"b.jpg\"/></DokumentyZalaczone></Dokument>"
          "<Dokument/></Dokumenty></Skoroszyt>";
    const QByteArray got = Save(f);
    EXPECT_EQ(got, expected) << got.constData();

    TShtWorkbook wb = ShtReadWorkbook(got);
    ASSERT_EQ(wb.Sheets.size(), 2);
    EXPECT_EQ(wb.Id, QStringLiteral("LP"));
    EXPECT_EQ(wb.Size, QStringLiteral("12280"));
    EXPECT_EQ(wb.Sheets[0].Data->Items(), s1->GetSheetData()->Items());
    // The left-out Nazwa reads back as an empty string, so the attachment list survives the round
    // trip unchanged.
    EXPECT_EQ(wb.Sheets[0].Attachments,
              (QList<TShtWorkbookAttachment>{{"skan 1.pdf", "Skan"}, {"b.jpg", ""}}));
    EXPECT_EQ(wb.Sheets[1].Data->Count(), 0);
}

// Characters XML 1.0 cannot hold, not even as references, are left out of
// the written value; the file then opens in every strict reader.
TEST(ShtWorkbookWriter, WritesWellFormedXml10)
{
    // Each case gives the value set and the value expected after reading back. The last one marks
    // the edges of what is allowed: a surrogate pair stays whole, U+E000 is the first character
    // after the surrogates, and U+FFFD the last before the two that are dropped.
    const struct {
        const char* name;
        QString value;
        QString written;
    } cases[] = {
        {"C0 controls", QStringLiteral("a") + QChar(0x01) + QChar(0x08) + QChar(0x0B) + QChar(0x1F) + QStringLiteral("b"),
         QStringLiteral("ab")},
        {"U+FFFE and U+FFFF", QStringLiteral("x") + QChar(0xFFFE) + QChar(0xFFFF) + QStringLiteral("y"), QStringLiteral("xy")},
        {"lone surrogates", QStringLiteral("1") + QChar(0xD800) + QStringLiteral("2") + QChar(0xDC00) + QStringLiteral("3"),
         QStringLiteral("123")},
        {"high surrogate at the end", QStringLiteral("z") + QChar(0xDBFF), QStringLiteral("z")},
        {"kept: whitespace controls, pairs, the last characters",
         QStringLiteral("\t\r\n") + QString::fromUcs4(U"\U0001F682") + QChar(0xFFFD) + QChar(0xE000) + QChar(0x7F),
         QStringLiteral("\t\r\n") + QString::fromUcs4(U"\U0001F682") + QChar(0xFFFD) + QChar(0xE000) + QChar(0x7F)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TShtBindingDocumentFolderLP f;
        auto sheet = f.NewSheet();
        sheet->GetDrogaPrzewozu()->SetItems(1, c.value);
        // Attachments are written as attributes too and need the same filter. The added .pdf also
        // puts a character behind the lone high surrogate that ends one of the values, so it is
        // tried both at the end and before ordinary text.
        sheet->Attachments()->Add(c.value + QStringLiteral(".pdf"), c.value);
        const QByteArray xml = Save(f);
        EXPECT_EQ(StrictReaderErrors(xml), QString());
        TShtWorkbook wb = ShtReadWorkbook(xml);
        ASSERT_EQ(wb.Sheets.size(), 1);
        EXPECT_EQ(wb.Sheets[0].Data->Value(QStringLiteral("DROGA_PRZEW")), c.written);
        EXPECT_EQ(wb.Sheets[0].Attachments,
                  (QList<TShtWorkbookAttachment>{{c.written + QStringLiteral(".pdf"), c.written}}));
    }
}

TEST(ShtWorkbookWriter, RemovedFieldMovesToTheEnd)
{
    TShtBindingDocumentFolderLP f;
    auto s = f.NewSheet();
    // Sets the starting order NUM_WAGONU1, NUM_WAGONU2, KOD_BDO____. The row number does not bring
    // a field back to its old place, so row 2 ends up behind KOD_BDO____.
    s->GetWagonNr()->SetText(QStringLiteral("1\r\n2"));
    s->GetKodBDO()->SetText(QStringLiteral("K"));
    s->GetWagonNr()->SetText(QStringLiteral("1"));     // row 2 removed
    s->GetWagonNr()->SetItems(2, QStringLiteral("3"));  // and set again
    EXPECT_TRUE(Save(f).contains("<Dokument NUM_WAGONU1=\"1\" KOD_BDO____=\"K\" NUM_WAGONU2=\"3\"/>"));
}

TEST(ShtWorkbookWriter, InvalidFieldNameWritesNothing)
{
    TShtBindingDocumentFolderLP f;
    // Goes past the accessors straight into the sheet data, since the accessors would use only
    // names from the form's structure. The name starts with a digit and contains a space, neither
    // of which XML allows.
    f.NewSheet()->GetSheetData()->AddOrSetValue(QStringLiteral("1BAD NAME"), QStringLiteral("x"));
    TMemoryStream m;
    EXPECT_THROW(f.SaveToStream(m, false), EShtXmlError);
    // The stream must be untouched after the exception, so a caller never holds the first half of
    // a workbook.
    EXPECT_EQ(m.Size(), 0);

    // The dot and letters outside ASCII are valid in XML names, and GRAN.OBCIAZ is a real field of
    // the forms. A space anywhere, a hyphen at the start and an empty name are not.
    EXPECT_TRUE(TShtXmlWriter::IsXmlName(QStringLiteral("GRAN.OBCIAZ")));
    EXPECT_TRUE(TShtXmlWriter::IsXmlName(QStringLiteral("ŻÓŁW_1")));
    EXPECT_FALSE(TShtXmlWriter::IsXmlName(QStringLiteral("A B")));
    EXPECT_FALSE(TShtXmlWriter::IsXmlName(QStringLiteral("-A")));
    EXPECT_FALSE(TShtXmlWriter::IsXmlName(QString()));
}

TEST(ShtWorkbookWriter, SaveToFileIsAtomicAndSkipsEmpty)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.sht"));
    TShtBindingDocumentFolderLP f;
    // The return value says whether a file was written. With nothing to save it is false, and no
    // empty file may appear.
    EXPECT_FALSE(ShtSaveFolderToFile<IShtBindingDocumentSheetLP>(f, file, true));
    EXPECT_FALSE(QFile::exists(file));
    f.NewSheet()->GetKodBDO()->SetText(QStringLiteral("1"));
    EXPECT_TRUE(ShtSaveFolderToFile<IShtBindingDocumentSheetLP>(f, file, true));
    EXPECT_EQ(LoadFileBytes(file), Save(f));
    // Listing the directory shows that no temporary file is left beside the target after a
    // successful save.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.sht")});

    // a failing save leaves the old file as it was
    f.NewSheet()->GetSheetData()->AddOrSetValue(QStringLiteral("<bad>"), QString());
    EXPECT_THROW(ShtSaveFolderToFile<IShtBindingDocumentSheetLP>(f, file, true), EShtXmlError);
    // The folder holds two sheets by now, so finding one in the file proves that it is still the
    // content of the earlier save.
    EXPECT_EQ(ShtReadWorkbookFile(file).Sheets.size(), 1);
}

// ---------------------------------------------------------------- folder

TEST(ShtFolder, IndexAndSheets)
{
    TShtBindingDocumentFolderLP f;
    // -1 means that no sheet has been made yet; NewSheet then moves the index to the sheet it
    // adds.
    EXPECT_EQ(f.GetIndex(), -1);
    EXPECT_THROW(f.GetSheet(), EArgumentOutOfRangeException);
    auto a = f.NewSheet();
    auto b = f.NewSheet();
    EXPECT_EQ(f.GetIndex(), 1);
    EXPECT_EQ(f.GetSheet().get(), b.get());
    f.SetIndex(0);
    EXPECT_EQ(f.GetSheet().get(), a.get());
    // Uses try instead of EXPECT_THROW because the message is checked as well; FAIL covers the
    // case where nothing is thrown.
    try {
        f.SetIndex(2);
        FAIL();
    } catch (const EArgumentOutOfRangeException& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("value")));
    }
    EXPECT_THROW(f.SetIndex(-1), EArgumentOutOfRangeException);
    // A refused SetIndex leaves the index alone: after both 2 and -1 it is still the 0 set before.
    EXPECT_EQ(f.GetIndex(), 0);
    f.Clear();
    EXPECT_EQ(f.GetCount(), 0);
    EXPECT_EQ(f.GetIndex(), 0);  // kept, so GetSheet fails until NewSheet
    EXPECT_THROW(f.GetSheet(), EArgumentOutOfRangeException);
    f.NewSheet();
    EXPECT_NO_THROW(f.GetSheet());

    // The common base knows no sheet class, so only the folders of the single forms can create
    // sheets.
    TShtBindingDocumentFolderBase<IShtBindingDocumentSheetLP> base(QStringLiteral("X"), 1);
    EXPECT_THROW(base.NewSheet(), EShtAbstractError);
}

TEST(ShtFolder, AttachmentsIndexError)
{
    TDocumentAttachments a;
    a.Add(QStringLiteral("f"), QStringLiteral("n"));
    EXPECT_EQ(a.GetItems(0)->GetName(), QStringLiteral("n"));
    // With one attachment the valid index is 0; an index equal to the count is already out of
    // range.
    EXPECT_THROW(a.GetItems(1), EArgumentOutOfRangeException);
}

// ---------------------------------------------------------------- reading what other writers write

TEST(ShtWorkbookReader, AcceptsOtherWriters)
{
    // character references in any form, indentation, no byte-order mark,
    // single quotes, old sheets with sections as child elements
    const QByteArray xml =
        "<?xml version=\"1.0\"?>\r\n"
        "<Skoroszyt Ilosc='1' Id='CIM2006' Size='15904'>\r\n"
        "  <Dokumenty>\r\n"
        "    <Dokument A=\"x&#x0D;&#x0a;y&#13;&#10;z\" B='&apos;&#x141;&#322;' C=\"&lt;&gt;&amp;&quot;\">\r\n"
        "      <OLD_FIELD>ab<![CDATA[<c>]]></OLD_FIELD>\r\n"
        "      <A>child loses to the attribute</A>\r\n"
        "      <DokumentyZalaczone><DokumentZalaczony Nazwa=\"N\" NazwaPliku=\"P\"/><Inny NazwaPliku=\"Q\"/></DokumentyZalaczone>\r\n"
        "    </Dokument>\r\n"
        "    <Arkusz D=\"1\"/>\r\n"
        "  </Dokumenty>\r\n"
        "</Skoroszyt>\r\n";
    TShtWorkbook wb = ShtReadWorkbook(xml);
    EXPECT_EQ(wb.Id, QStringLiteral("CIM2006"));
    // Two sheets are expected because the elements below Dokumenty count as sheets whatever their
    // name is, so Arkusz is read like Dokument.
    ASSERT_EQ(wb.Sheets.size(), 2);
    const TShtSheetData& d = *wb.Sheets[0].Data;
    // The same CR LF pair is written once in hexadecimal, with a leading zero and in both letter
    // cases, and once in decimal; the results must be equal.
    EXPECT_EQ(d.Value(QStringLiteral("A")), QStringLiteral("x\r\ny\r\nz"));
    EXPECT_EQ(d.Value(QStringLiteral("B")), QStringLiteral("'Łł"));
    EXPECT_EQ(d.Value(QStringLiteral("C")), QStringLiteral("<>&\""));
    // Plain text and the CDATA part of a child element are joined into one value, and the markup
    // characters inside CDATA stay as they are.
    EXPECT_EQ(d.Value(QStringLiteral("OLD_FIELD")), QStringLiteral("ab<c>"));
    // Attributes come first and child elements after them, so a child with the name of an
    // attribute is dropped. The attachments element must not turn up as a field.
    EXPECT_EQ(Keys(d), (QStringList{"A", "B", "C", "OLD_FIELD"}));
    // The order of the two attributes does not matter, and the element Inny is passed over
    // although it has a NazwaPliku.
    EXPECT_EQ(wb.Sheets[0].Attachments, (QList<TShtWorkbookAttachment>{{"P", "N"}}));
    EXPECT_EQ(wb.Sheets[1].Data->Value(QStringLiteral("D")), QStringLiteral("1"));
}

// Bytes that are no UTF-8 read as U+FFFD, so names apart as bytes may read
// alike: the sheet holds the name once (the first field wins, as for two
// fields of one name), and the written workbook is well-formed and reads
// back as itself. Before, it held the name twice and was written with a
// repeated attribute, whose second value a reader drops.
TEST(ShtWorkbookReader, NamesThatReadAlikeAreOneField)
{
    // FF and FE cannot occur in UTF-8 at all, while C5 starts a two-byte character that the equals
    // sign then cuts off. All three names become A followed by U+FFFD.
    const QByteArray xml = kHead + "<Skoroszyt Ilosc=\"1\" Id=\"LP\" Size=\"1\"><Dokumenty>"
                                   "<Dokument A\xFF=\"pierwsza\" B=\"b\" A\xFE=\"druga\" A\xC5=\"trzecia\"/>"
                                   "<Dokument A\xFE=\"x\"/></Dokumenty></Skoroszyt>";
    const QString a = QStringLiteral("A") + QChar(0xFFFD);
    // Both reading functions run through the same checks, so they have to agree on which of the
    // colliding fields is kept.
    for (const TShtWorkbook& wb : {ShtReadWorkbook(xml), ShtReadWorkbookTree(xml)}) {
        ASSERT_EQ(wb.Sheets.size(), 2);
        EXPECT_EQ(Keys(*wb.Sheets[0].Data), (QStringList{a, QStringLiteral("B")}));
        EXPECT_EQ(wb.Sheets[0].Data->Value(a), QStringLiteral("pierwsza"));
        EXPECT_EQ(wb.Sheets[1].Data->Value(a), QStringLiteral("x"));
        QList<TShtWorkbookSheetRef> sheets;
        for (const TShtWorkbookSheet& s : wb.Sheets)
            sheets.append({s.Data, nullptr});
        // Writes from the sheet data alone, without a folder or form, since the field names belong
        // to no structure; the null stands for no attachments.
        const QByteArray written = ShtWorkbookToXml(wb.Id, 1, sheets);
        // U+FFFD stands in names of the fifth edition only
        EXPECT_EQ(StrictReaderErrors(written, true), QString());
        const TShtWorkbook back = ShtReadWorkbook(written);
        ASSERT_EQ(back.Sheets.size(), 2);
        EXPECT_EQ(Keys(*back.Sheets[0].Data), Keys(*wb.Sheets[0].Data));
        EXPECT_EQ(back.Sheets[0].Data->Value(a), QStringLiteral("pierwsza"));
    }
}

TEST(ShtWorkbookReader, EncodingsAndRootPlacement)
{
    // The root is in lower case here, unlike what the writer produces, so the tests that use this
    // body also show that its name is matched without regard to case.
    const QString body = QStringLiteral("<skoroszyt Id=\"LP\"><Dokumenty><Dokument N=\"Zażółć\"/></Dokumenty></skoroszyt>");

    // UTF-16 with a byte-order mark
    QByteArray utf16("\xFF\xFE");
    const QString withDecl = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") + body;
    // Appends the string's memory as it is, two bytes per code unit. This agrees with the FF FE
    // mark only where the machine is little-endian.
    utf16.append(reinterpret_cast<const char*>(withDecl.utf16()), withDecl.size() * 2);
    EXPECT_EQ(ShtReadWorkbook(utf16).Sheets.value(0).Data->Value(QStringLiteral("N")), QStringLiteral("Zażółć"));

    // an 8-bit code page named by the declaration
    QByteArray cp1250 = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>"
                        "<Skoroszyt Id=\"LP\"><Dokumenty><Dokument N=\"Za\xBF\xF3\xB3\xE6\"/></Dokumenty></Skoroszyt>";
    // In this code page BF, F3, B3 and E6 stand for ż, ó, ł and ć. They are not valid UTF-8, so
    // the right text appears only if the declared encoding is followed.
    EXPECT_EQ(ShtReadWorkbook(cp1250).Sheets.value(0).Data->Value(QStringLiteral("N")), QStringLiteral("Zażółć"));

    // the workbook as a child of another root
    QByteArray nested = "<Dane>" + body.toUtf8() + "</Dane>";
    TShtWorkbook wb = ShtReadWorkbook(nested);
    EXPECT_EQ(wb.Id, QStringLiteral("LP"));
    EXPECT_EQ(wb.Sheets.size(), 1);
}

// Files of older versions hold references to characters XML 1.0 has not:
// the reader still opens them.
TEST(ShtWorkbookReader, LenientWithReferencesXml10Forbids)
{
    const QByteArray xml = "<Skoroszyt Id=\"LP\"><Dokumenty><Dokument A=\"h&#1;i&#x1F;j\"/></Dokumenty></Skoroszyt>";
    TShtWorkbook wb = ShtReadWorkbook(xml);
    ASSERT_EQ(wb.Sheets.size(), 1);
    // The reader keeps both control characters, but the writer leaves them out, so saving such a
    // sheet again gives a shorter value than the one read.
    EXPECT_EQ(wb.Sheets[0].Data->Value(QStringLiteral("A")),
              QStringLiteral("h") + QChar(0x01) + QStringLiteral("i") + QChar(0x1F) + QStringLiteral("j"));
}

TEST(ShtWorkbookReader, Errors)
{
    // Input that ends too early, is no XML, has no Skoroszyt or names an unknown encoding raises
    // the one exception type, so a caller has a single error to handle.
    EXPECT_THROW(ShtReadWorkbook("<Skoroszyt><Dokumenty>"), EShtXmlError);
    EXPECT_THROW(ShtReadWorkbook("not xml"), EShtXmlError);
    EXPECT_THROW(ShtReadWorkbook("<Inny/>"), EShtXmlError);
    EXPECT_THROW(ShtReadWorkbook("<?xml version=\"1.0\" encoding=\"no-such-code-page\"?><Skoroszyt/>"), EShtXmlError);
    // no sheets is not an error for the reader
    EXPECT_EQ(ShtReadWorkbook("<Skoroszyt Id=\"LP\"/>").Sheets.size(), 0);
}

TEST(ShtWorkbookReader, NeverExpandsEntitiesFromADocumentType)
{
    QTemporaryDir dir;
    QFile secret(dir.filePath(QStringLiteral("secret.txt")));
    // The file has to exist with known content, and is closed so that the content is on disk;
    // otherwise the last check would pass merely because there was nothing to read.
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("TOP-SECRET");
    secret.close();
    const QByteArray xml = "<?xml version=\"1.0\"?><!DOCTYPE Skoroszyt [<!ENTITY e SYSTEM \"file://"
                           + secret.fileName().toUtf8()
                           + "\"><!ENTITY i \"inner\">]><Skoroszyt Id=\"LP\"><Dokumenty><Dokument A=\"&e;&i;\"/>"
                             "</Dokumenty></Skoroszyt>";
    // Declared outside the try so that the checks after it can use the result when the file is
    // accepted.
    TShtWorkbook wb;
    try {
        wb = ShtReadWorkbook(xml);
    } catch (const EShtXmlError&) {
        return;  // refusing the file is as good
    }
    ASSERT_EQ(wb.Sheets.size(), 1);
    // Only the content of the outside file is ruled out. What the reader puts in place of the two
    // references is left open, so this test does not fix that value.
    EXPECT_FALSE(wb.Sheets[0].Data->Value(QStringLiteral("A")).contains(QStringLiteral("TOP-SECRET")));
}
