// The message's form: header encoding and folding, the text's transfer
// encoding and attachment names, each read back by Python's e-mail parser.

#include "MailTestSupport.h"
#include "printprog/reports/mail/HbMimeMessage.h"
#include "platform/rtl/Exceptions.h"
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mailtest;

namespace {

// Splitting at LF leaves the CR at the end of each line, which is why the limit is one more than
// 76.
void ExpectShortLines(const QByteArray& AMessage)
{
    for (const QByteArray& line : AMessage.split('\n')) {
        EXPECT_LE(line.size(), 77) << line.toStdString();  // 76 and the CR
        // The cast is needed because char may be signed: a byte such as 0xC5 would then be
        // negative and pass as smaller than 0x80.
        for (char c : line)
            EXPECT_TRUE(uint8_t(c) < 0x80) << "8-bit byte in: " << line.toStdString();
    }
    // In CRLF text an empty line reads CR LF CR LF, so two LFs side by side mean that a CR is
    // absent, and two CRs mean that a line end was converted twice.
    EXPECT_FALSE(AMessage.contains("\n\n") || AMessage.contains("\r\r"));  // CRLF only
}

TEST(MailMime, HeadersTextsAndNamesReadBackExactly)
{
    // The expected encoding follows from the text alone. Short ASCII lines stay 7bit even when the
    // subject or the file name is Polish or long. A letter outside ASCII asks for
    // quoted-printable, and so does pure ASCII with a line of 200 characters, which could not stay
    // within 76 otherwise.
    struct Case {
        const char* name;
        QString subject;
        QString text;
        QString fileName;
        const char* encoding;  // of the text part
    } cases[] = {
        {"plain ASCII", QStringLiteral("LP 123"), QStringLiteral("Hello"), QStringLiteral("lp.pdf"), "7bit"},
        {"long ASCII subject folds at blanks",
         QStringLiteral("Wykaz wagonow do listu przewozowego numer 123456 z dnia 18 grudnia 2026 roku, stacja Lodz "
                        "Olechow, tor 7"),
         QStringLiteral("a\nb"), QStringLiteral("wykaz \"A\".pdf"), "7bit"},
        {"long Polish subject",
         QStringLiteral("Zażółć gęślą jaźń – wykaz wagonów do listu przewozowego nr 123456 z dnia 18.12.2026, "
                        "stacja Łódź Olechów"),
         QStringLiteral("Zażółć gęślą jaźń\r\nkoniec"), QStringLiteral("lp_Łódź.pdf"), "quoted-printable"},
        {"characters beyond the basic plane", QStringLiteral("Wagon 🚂 i 🚃"), QStringLiteral("🚂"),
         QStringLiteral("🚂.txt"), "quoted-printable"},
        {"line over 76 and trailing blanks", QStringLiteral("x"),
         QString(200, 'y') + QStringLiteral("  \n=start= \t\n.\n"), QStringLiteral("a.txt"), "quoted-printable"},
        {"header injection stays one line", QStringLiteral("LP\r\nBcc: evil@x.test"), QStringLiteral("t"),
         QStringLiteral("a.txt"), "7bit"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The attachment is created on disk under the name of the case, quotes and emoji included,
        // because the builder takes the name from the path.
        const QString path = dir.filePath(c.fileName);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given because the data contains a NUL: four letters and three more bytes
        // make 7. The file is closed before the message is built so that the buffered bytes are on
        // disk when it is read.
        f.write("data\0\x01\xff", 7);
        f.close();

        THbMimeMessage m;
        m.From = QStringLiteral("\"Łukasz Żak\" <lz@x.test>");
        m.To = QStringLiteral("Józef Ćma <jc@x.test>;b@x.test");
        m.Subject = c.subject;
        m.Text = c.text;
        m.Attachments = {path};
        const QByteArray bytes = BuildMimeMessage(m);
        ExpectShortLines(bytes);
        // A line break followed by "Bcc:" would be a header of its own. The words themselves may
        // stay, as part of the subject.
        EXPECT_FALSE(bytes.contains("\r\nBcc:"));

        const QJsonObject p = ParseWithPython(bytes);
        QString subject = c.subject;
        // The CR and the LF each become a blank, so "LP\r\nBcc: ..." is expected as "LP", two
        // blanks and "Bcc: ...".
        subject.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
        EXPECT_EQ(p["subject"].toString(), subject);
        // The quotes around the name are gone because the parser shows a display name with quotes
        // only where its characters need them.
        EXPECT_EQ(p["from"].toString(), "Łukasz Żak <lz@x.test>");
        EXPECT_TRUE(p["to"].toString().contains(QStringLiteral("Józef Ćma <jc@x.test>")));
        // Both sides are brought to LF before the comparison, as the cases mix LF and CRLF in
        // their texts.
        QString text = c.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // the parser keeps the wire's CRLF
        EXPECT_EQ(p["text"].toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toStdString(),
                  text.toStdString());
        EXPECT_TRUE(bytes.contains("Content-Transfer-Encoding: " + QByteArray(c.encoding) + "\r\n"));
        const QJsonArray att = p["attachments"].toArray();
        ASSERT_EQ(att.size(), 1);
        EXPECT_EQ(att[0]["filename"].toString(), c.fileName);
        EXPECT_EQ(QByteArray::fromBase64(att[0]["data"].toString().toLatin1()), QByteArray("data\0\x01\xff", 7));
        // Python's parser does not raise on a malformed message but notes the problem and reads
        // on. The values above could therefore be right in a broken message, and only the empty
        // list of defects rules that out.
        EXPECT_TRUE(p["defects"].toArray().isEmpty()) << QJsonDocument(p["defects"].toArray()).toJson().toStdString();
    }
}

TEST(MailMime, WithoutAttachmentsOneTextPart)
{
    // Sender and receivers are left empty on purpose: their headers must then be absent, not
    // present without a value.
    THbMimeMessage m;
    m.Subject = QStringLiteral("Łódź");
    m.Text = QStringLiteral("<p>Łódź</p>");
    m.ContentType = QStringLiteral("text/html");
    const QByteArray bytes = BuildMimeMessage(m);
    ExpectShortLines(bytes);
    EXPECT_FALSE(bytes.contains("multipart"));
    EXPECT_FALSE(bytes.contains("\r\nFrom:") || bytes.contains("\r\nTo:") || bytes.contains("\r\nCc:"));
    const QJsonObject p = ParseWithPython(bytes);
    EXPECT_EQ(p["text_type"].toString(), "text/html");
    // The text ends with a line break here but not in the test with attachments. In a multipart
    // message the line break before the boundary belongs to the boundary, in a single part it
    // belongs to the text.
    EXPECT_EQ(p["text"].toString(), "<p>Łódź</p>\r\n");
    EXPECT_TRUE(p["attachments"].toArray().isEmpty());
}

TEST(MailMime, UnreadableAttachmentNamesItself)
{
    THbMimeMessage m;
    // Naming a file that does not exist is accepted at this point; the error comes when the
    // message is built.
    m.Attachments = {QStringLiteral("/nonexistent/lp.pdf")};
    try {
        BuildMimeMessage(m);
        ADD_FAILURE() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("/nonexistent/lp.pdf")));
    }
}

TEST(MailMime, RecipientTextsSplitOutsideQuotes)
{
    // Commas and semicolons both separate, but not inside quotes. In the second row three
    // semicolons make four pieces, of which the blank one and the empty one at the end are dropped
    // and the others trimmed. A text of blanks alone gives no piece at all.
    struct Case {
        const char* text;
        QStringList pieces;
        QStringList addresses;
    } cases[] = {
        {"a@x.test,b@x.test", {"a@x.test", "b@x.test"}, {"a@x.test", "b@x.test"}},
        {" a@x.test ; ;b@x.test;", {"a@x.test", "b@x.test"}, {"a@x.test", "b@x.test"}},
        {"\"Nowak, Jan\" <jn@x.test>; \"x;y\" <xy@x.test>", {"\"Nowak, Jan\" <jn@x.test>", "\"x;y\" <xy@x.test>"},
         {"jn@x.test", "xy@x.test"}},
        {"   ", {}, {}},
    };
    for (const Case& c : cases) {
        // The pieces keep their display names. MailboxAddress then takes the address out of each
        // one, from the angle brackets where there are any and otherwise the piece itself.
        const QStringList pieces = SplitRecipients(QString::fromUtf8(c.text));
        EXPECT_EQ(pieces, c.pieces) << c.text;
        QStringList addresses;
        for (const QString& p : pieces)
            addresses << MailboxAddress(p);
        EXPECT_EQ(addresses, c.addresses) << c.text;
    }
}

} // namespace
