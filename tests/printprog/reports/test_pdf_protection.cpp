// Information strings, outline, links and RC4 128-bit protection.

#include "PdfTestSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace pdftest;

namespace {

// Shared fixture: counts and positions expected further down follow from it. Four memos on page 1
// carry a URL but one anchor name has no match, and four outline items sit on two levels. After
// changing a page, link or item here, work those numbers out again.
std::unique_ptr<TfrxReport> LinkedReport()
{
    auto report = std::make_unique<TfrxReport>();
    for (int p = 0; p < 3; ++p)
        AddMemo(*report->AddPage(TfrxReportPage::A4()), 40, 40, 300, 20, QStringLiteral("Strona %1").arg(p + 1));
    TfrxReportPage& first = *report->Pages[0];
    AddMemo(first, 40, 100, 300, 20, QStringLiteral("link"))->URL = QStringLiteral("http://example.com/wykaz?id=1");
    // Page links count from 1, while Anchors and Outline take page indexes from 0: @3 and the
    // index 2 of "Wagon 2" mean the same page.
    AddMemo(first, 40, 140, 300, 20, QStringLiteral("page"))->URL = QStringLiteral("@3");
    AddMemo(first, 40, 180, 300, 20, QStringLiteral("anchor"))->URL = QStringLiteral("#koniec");
    AddMemo(first, 40, 220, 300, 20, QStringLiteral("missing"))->URL = QStringLiteral("#brak");
    // Index 1 is the second page and 200 the distance from its top. LinkAnnotations meets it again
    // as 200 x 0.75 = 150 points below 841, which is 691.
    report->Anchors.append({QStringLiteral("koniec"), 1, 200});
    TfrxOutlineItem& a = report->Outline.Add(QStringLiteral("Wagony"), 0, 0);
    a.Add(QStringLiteral("Wagon 1"), 1, 40);
    a.Add(QStringLiteral("Wagon 2"), 2, 40);
    report->Outline.Add(QStringLiteral("Łódź"), 2, 100);
    return report;
}

// Returns an empty string when qpdf exits with 0 and its error text otherwise. plain is filled
// whatever the outcome, so a caller has to test the result before relying on those bytes.
QString Decrypt(const QByteArray& pdf, const QString& password, QByteArray* plain = nullptr)
{
    QTemporaryDir dir;
    const QString in = Save(dir, pdf), out = dir.filePath(QStringLiteral("plain.pdf"));
    // The qdf form with object streams disabled leaves streams uncompressed and objects as plain
    // text, which is what lets a caller search the output with contains().
    ToolResult r = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--password=") + password, QStringLiteral("--decrypt"),
                                                    QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"),
                                                    in, out});
    if (plain) {
        QFile f(out);
        f.open(QIODevice::ReadOnly);
        *plain = f.readAll();
    }
    return r.exitCode == 0 ? QString() : r.err;
}

} // namespace

TEST(PdfProtection, NoPasswordsNoEncryption)
{
    TfrxReport report;
    report.AddPage(TfrxReportPage::A4());
    // Neither password is set here, and that alone has to keep encryption off.
    const QByteArray pdf = Export(report);
    EXPECT_FALSE(pdf.contains("/Encrypt"));
    QTemporaryDir dir;
    ToolResult r = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--show-encryption"), Save(dir, pdf)});
    EXPECT_TRUE(r.out.contains(QLatin1String("File is not encrypted")));
}

TEST(PdfProtection, PermissionsAndRevision)
{
    struct Case {
        TfrxPDFEncBits flags;
        const char* p;
        bool print, modify, extract, annotate;
    };
    // With no flag set P is -64: the low six bits are clear and the rest are set. Print adds 4,
    // modify 8, copy 16 and annotate 32. So print with copy gives -64 + 4 + 16 = -44, and all four
    // give -64 + 60 = -4.
    const Case cases[] = {
        {frxAllPDFEncBits, "/P -4\r\n", true, true, true, true},
        {(1 << ePrint) | (1 << eCopy), "/P -44\r\n", true, false, true, false},
        {0, "/P -64\r\n", false, false, false, false},
    };
    auto report = LinkedReport();
    for (const Case& c : cases) {
        const QByteArray pdf = Export(*report, [&](THbfrxPDFExport& f) {
            f.UserPassword = "czytaj";
            // Differs from the user password on purpose. Left unset, the user password would count
            // as the owner password too, and an owner is not bound by the permissions.
            f.OwnerPassword = QStringLiteral("Włodek");
            f.SetProtectionFlags(c.flags);
        });
        EXPECT_TRUE(pdf.contains(c.p));
        EXPECT_TRUE(pdf.contains("/Filter /Standard\r\n/V 2\r\n/R 3\r\n/Length 128\r\n"));
        EXPECT_EQ(QpdfCheck(pdf, {QStringLiteral("--password=czytaj")}), QString());
        QTemporaryDir dir;
        ToolResult r = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--password=czytaj"),
                                                        QStringLiteral("--show-encryption"), Save(dir, pdf)});
        const QString& o = r.out;
        EXPECT_TRUE(o.contains(QLatin1String("R = 3"))) << o.toStdString();
        // mid(3) drops the "/P " and trimmed() the line end, so "/P -44\r\n" is looked up as "P =
        // -44".
        EXPECT_TRUE(o.contains(QLatin1String("P = ") + QString::fromLatin1(c.p).mid(3).trimmed()));
        EXPECT_TRUE(o.contains(QLatin1String("Supplied password is user password")));
        // The colon and space belong to the searched text: ": allowed" cannot match inside ": not
        // allowed", so a refused permission is not taken for a granted one.
        auto allowed = [&](const char* what, bool yes) {
            EXPECT_TRUE(o.contains(QString::fromLatin1(what) + (yes ? QLatin1String(": allowed") : QLatin1String(": not allowed"))))
                << what << "\n" << o.toStdString();
        };
        allowed("print high resolution", c.print);
        allowed("modify anything", c.modify);
        allowed("extract for any purpose", c.extract);
        allowed("modify annotations", c.annotate);
    }
}

TEST(PdfProtection, PasswordsAreWrittenInPdfDocEncoding)
{
    // "ł" is 0x9B in PDFDocEncoding; as UTF-8 bytes no reader opened the file
    QByteArray bytes;
    ASSERT_TRUE(frxPDFDocEncode(QStringLiteral("hasło€•"), bytes));
    // ł is 9B, € is A0 and • is 80. The \x9B escape ends at the o only because o is no hex digit;
    // a letter from a to f there would be read into the escape.
    EXPECT_EQ(bytes, QByteArray("has\x9Bo\xA0\x80"));
    QChar missing;
    // The call fails and missing receives the first character that has no code. In "zażółć" that
    // is ż, U+017C, ahead of ć, which has none either.
    EXPECT_FALSE(frxPDFDocEncode(QStringLiteral("zażółć"), bytes, &missing));
    EXPECT_EQ(missing, QChar(0x017C));

    auto report = LinkedReport();
    const QByteArray pdf = Export(*report, [](THbfrxPDFExport& f) { f.UserPassword = QStringLiteral("hasło"); });
    EXPECT_EQ(QpdfCheck(pdf, {QStringLiteral("--password=hasło")}), QString());
    // the password's bytes are the PDFDocEncoding ones (these bytes are no
    // UTF-8, so the reader tries them as they are)
    QTemporaryDir dir;
    const QString path = Save(dir, pdf);
    // hex-bytes hands qpdf the password with no conversion of its own: 68 61 73 9B 6F is h, a, s,
    // ł, o.
    ToolResult doc = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--password-mode=hex-bytes"),
                                                      QStringLiteral("--password=6861739b6f"), QStringLiteral("--check"), path});
    EXPECT_EQ(doc.exitCode, 0) << doc.err.toStdString();
}

TEST(PdfProtection, PasswordWithACharacterPdfDocEncodingLacksIsRefusedBeforeWriting)
{
    QTemporaryDir dir;
    auto report = LinkedReport();
    // First the user password cannot be encoded, then the owner password beside a valid user one,
    // so the export has to check both.
    for (const auto& [user, owner] : {std::pair{QStringLiteral("zażółć"), QString()},
                                      std::pair{QStringLiteral("dobre"), QStringLiteral("gęś")}}) {
        THbfrxPDFExport f;
        f.FileName = dir.filePath(QStringLiteral("nie.pdf"));
        f.UserPassword = user;
        f.OwnerPassword = owner;
        try {
            frxExport(*report, f);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Hasło dokumentu PDF zawiera znak"))) << e.Message().toStdString();
        }
        // The exception must leave no file under this name. Both rounds share the directory, so a
        // file left by the first would show up in the second as well.
        EXPECT_FALSE(QFile::exists(f.FileName));
    }
}

TEST(PdfProtection, EncryptedKeyLengthIs128Bits)
{
    auto report = LinkedReport();
    const QByteArray pdf = Export(*report, [](THbfrxPDFExport& f) { f.UserPassword = "x"; });
    QTemporaryDir dir;
    ToolResult r = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--password=x"), QStringLiteral("--show-encryption-key"),
                                                    QStringLiteral("--show-encryption"), Save(dir, pdf)});
    static const QRegularExpression key(QStringLiteral("Encryption key = ([0-9a-f]+)"));
    const auto m = key.match(r.out);
    ASSERT_TRUE(m.hasMatch()) << r.out.toStdString();
    // Each hex digit stands for 4 bits: 32 x 4 = 128.
    EXPECT_EQ(m.captured(1).size(), 32);
}

TEST(PdfProtection, OnlyUserPasswordMakesItTheOwnerPasswordToo)
{
    auto report = LinkedReport();
    // OwnerPassword stays unset, and the export then lets the user password serve for both.
    const QByteArray pdf = Export(*report, [](THbfrxPDFExport& f) { f.UserPassword = "tajne"; });
    QTemporaryDir dir;
    ToolResult r = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--password=tajne"), QStringLiteral("--show-encryption"),
                                                    Save(dir, pdf)});
    EXPECT_TRUE(r.out.contains(QLatin1String("Supplied password is owner password"))) << r.out.toStdString();
    // Without the password the file does not open.
    ToolResult denied = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), Save(dir, pdf, QStringLiteral("b.pdf"))});
    EXPECT_NE(denied.exitCode, 0);
}

TEST(PdfProtection, EveryStringAndStreamDecrypts)
{
    auto report = LinkedReport();
    const QByteArray pdf = Export(*report, [](THbfrxPDFExport& f) {
        f.UserPassword = "u";
        f.Title = QStringLiteral("Wykaz wagonów");
        f.Outline = true;
        // With compression on, the page text would be unreadable even without encryption, so
        // finding no plain text would prove nothing.
        f.Compressed = false;
    });
    // Nothing readable in the encrypted bytes.
    EXPECT_FALSE(pdf.contains("example.com"));
    EXPECT_FALSE(pdf.contains("BT\r\n"));
    EXPECT_FALSE(pdf.contains("/CreationDate (D:"));

    QByteArray plain;
    ASSERT_EQ(Decrypt(pdf, QStringLiteral("u"), &plain), QString());
    EXPECT_TRUE(plain.contains("/URI (http://example.com/wykaz?id=1)"));
    // Information strings start with FE FF after decryption.
    EXPECT_TRUE(plain.contains("/Title <feff00570079006b0061007a0020007700610067006f006e00f30077>")) << plain.mid(plain.indexOf("/Title"), 200).data();
    // FE FF is followed by 0044 003A for "D:". The digits are lower case because qpdf rewrote the
    // string; the exporter's own are upper case, as OutlineTree expects.
    EXPECT_TRUE(plain.contains("/CreationDate <feff0044003a"));

    QTemporaryDir dir;
    ToolResult info = RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-upw"), QStringLiteral("u"), Save(dir, pdf)});
    EXPECT_TRUE(info.out.contains(QStringLiteral("Wykaz wagonów"))) << info.out.toStdString();
    // With RC4 the key of an object is made from the file key and the object's number, so text
    // from the last page shows that later streams decrypt too, not just the first.
    ToolResult text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-upw"), QStringLiteral("u"), Save(dir, pdf, QStringLiteral("c.pdf")), QStringLiteral("-")});
    EXPECT_TRUE(text.out.contains(QLatin1String("Strona 3")));
}

TEST(PdfProtection, OutlineTree)
{
    auto report = LinkedReport();
    QByteArray pdf = Export(*report, [](THbfrxPDFExport& f) {
        f.Outline = true;
        f.Compressed = false;
    });
    EXPECT_TRUE(pdf.contains("/PageMode /UseOutlines\r\n/Outlines "));
    EXPECT_TRUE(pdf.contains("/Type /Outlines\r\n/Count 2\r\n"));
    // "Wagony" has two children and points at page 1's top.
    static const QRegularExpression wagony(QStringLiteral(
        "/Title <FEFF005700610067006F006E0079>\\r\\n/Parent \\d+ 0 R\\r\\n/Next \\d+ 0 R\\r\\n/First \\d+ 0 R\\r\\n"
        "/Last \\d+ 0 R\\r\\n/Count 2\\r\\n/Dest \\[\\d+ 0 R /XYZ 0 842 0\\]\\r\\n"));
    // fromLatin1 turns each byte into one character, so binary parts of the file do not disturb
    // the match. The expression fixes the key order and has no /Prev, since "Wagony" is the first
    // of its level.
    EXPECT_TRUE(wagony.match(QString::fromLatin1(pdf)).hasMatch());
    EXPECT_TRUE(pdf.contains("/Title <FEFF014100F30064017A>"));
    EXPECT_EQ(QpdfCheck(pdf), QString());
    QTemporaryDir dir;
    ToolResult json = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"), Save(dir, pdf)});
    EXPECT_EQ(json.out.count(QLatin1String("\"title\"")), 4) << json.out.toStdString();

    // Outline requested but empty: no /Outlines entry at all.
    TfrxReport plain;
    plain.AddPage(TfrxReportPage::A4());
    pdf = Export(plain, [](THbfrxPDFExport& f) { f.Outline = true; });
    // PageMode is still written because Outline is on, but the next key follows directly, with no
    // outline reference between them.
    EXPECT_TRUE(pdf.contains("/PageMode /UseOutlines\r\n/ViewerPreferences"));
    EXPECT_FALSE(pdf.contains("/Outlines"));
    EXPECT_EQ(QpdfCheck(pdf), QString());
}

TEST(PdfProtection, PageListLeavesOutOutlineItemsAndLinksOfPagesNotWritten)
{
    auto report = LinkedReport();
    // an item on page 2 whose child is on page 3: both go, the child with its parent
    report->Outline.Add(QStringLiteral("Strona druga"), 1, 0).Add(QStringLiteral("Pod spodem"), 2, 10);
    const QByteArray pdf = Export(*report, [](THbfrxPDFExport& f) {
        f.Outline = true;
        f.Compressed = false;
        // Numbers in the list count from 1, so the pages with index 0 and 2 are written and index
        // 1 is left out.
        f.PageNumbers = QStringLiteral("1,3");
    });
    EXPECT_EQ(QpdfCheck(pdf), QString());
    QTemporaryDir dir;
    const ToolResult json = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"), Save(dir, pdf)});
    // "Wagony" (page 1) keeps "Wagon 2" (page 3) only; "Łódź" (page 3) stays
    EXPECT_EQ(json.out.count(QLatin1String("\"title\"")), 3) << json.out.toStdString();
    EXPECT_TRUE(json.out.contains(QLatin1String("\"Wagon 2\"")));
    EXPECT_FALSE(json.out.contains(QLatin1String("Wagon 1")));
    EXPECT_FALSE(json.out.contains(QLatin1String("Pod spodem")));
    EXPECT_TRUE(pdf.contains("/Type /Outlines\r\n/Count 2\r\n"));
    // the link to page 3 stays, the anchor on page 2 goes
    EXPECT_EQ(pdf.count("/Subtype /Link"), 2);
}

TEST(PdfProtection, DeepAndLongOutlinesAreWrittenWithoutRecursion)
{
    TfrxReport report;
    report.AddPage(TfrxReportPage::A4());
    // Starts at the root and steps down with every Add, so each new item becomes the child of the
    // one before it.
    TfrxOutlineItem* item = &report.Outline;
    for (int depth = 0; depth < 3000; ++depth)
        item = &item->Add(QStringLiteral("poziom %1").arg(depth), 0, 0);
    // The root ends up with the top of the chain and these 30000, hence the count of 30001 below.
    // A writer calling itself for each level or each sibling would need thousands of stack frames.
    for (int i = 0; i < 30000; ++i)
        report.Outline.Add(QStringLiteral("obok %1").arg(i), 0, 0);
    const QByteArray pdf = Export(report, [](THbfrxPDFExport& f) {
        f.Outline = true;
        f.Compressed = false;
    });
    EXPECT_EQ(pdf.count("/Title "), 33000 + 1);   // and the information's
    EXPECT_TRUE(pdf.contains("/Type /Outlines\r\n/Count 30001\r\n"));
    EXPECT_EQ(QpdfCheck(pdf), QString());
}

TEST(PdfProtection, LinkAnnotations)
{
    auto report = LinkedReport();
    const QByteArray pdf = Export(*report, [](THbfrxPDFExport& f) { f.Compressed = false; });
    // Three links: the URL, page 3 and the anchor; the missing anchor gives none.
    EXPECT_EQ(pdf.count("/Subtype /Link"), 3);
    EXPECT_TRUE(pdf.contains("/BS << /W 0 >>\r\n/A <<\r\n/URI (http://example.com/wykaz?id=1)\r\n/Type /Action\r\n/S /URI\r\n>>"));
    // Both patterns capture the object number of the target page, to be compared with the page
    // tree below.
    static const QRegularExpression page3(QStringLiteral("/Border \\[16 16 0\\]\\r\\n/Dest \\[(\\d+) 0 R /XYZ null 841 null\\]"));
    static const QRegularExpression anchor(QStringLiteral("/Border \\[16 16 0\\]\\r\\n/Dest \\[(\\d+) 0 R /XYZ null 691 null\\]"));
    const QString text = QString::fromLatin1(pdf);
    const auto m3 = page3.match(text), ma = anchor.match(text);
    ASSERT_TRUE(m3.hasMatch());
    ASSERT_TRUE(ma.hasMatch());
    static const QRegularExpression kids(QStringLiteral("/Kids \\[(\\d+) 0 R (\\d+) 0 R (\\d+) 0 R"));
    const auto mk = kids.match(text);
    ASSERT_TRUE(mk.hasMatch());
    // Kids lists the pages in order, so its third number must be the target of @3 and its second
    // that of the anchor, whose index is 1.
    EXPECT_EQ(m3.captured(1), mk.captured(3));
    EXPECT_EQ(ma.captured(1), mk.captured(2));
    EXPECT_TRUE(pdf.contains("/Annots [\r\n"));
    EXPECT_EQ(QpdfCheck(pdf), QString());
}

TEST(PdfProtection, UrlsAreAsciiStrings)
{
    TfrxReport report;
    TfrxReportPage* page = report.AddPage(TfrxReportPage::A4());
    AddMemo(*page, 40, 40, 100, 20, QStringLiteral("a"))->URL = QStringLiteral("http://x.pl/(a)");
    AddMemo(*page, 40, 80, 100, 20, QStringLiteral("b"))->URL = QStringLiteral("http://x.pl/łódź");
    const QByteArray pdf = Export(report);
    // Parentheses delimit a PDF string, so those inside the URL are written with a backslash.
    EXPECT_TRUE(pdf.contains("/URI (http://x.pl/\\(a\\))"));
    // Characters outside ASCII become percent-coded UTF-8: ł is C5 82, ó is C3 B3, ź is C5 BA, and
    // d stays as it is.
    EXPECT_TRUE(pdf.contains("/URI (http://x.pl/%C5%82%C3%B3d%C5%BA)"));
    EXPECT_EQ(QpdfCheck(pdf), QString());
}
