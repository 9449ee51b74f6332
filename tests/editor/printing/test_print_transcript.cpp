// Queue transcripts: the transcript of a queue composes into the same units,
// a sequence no writer operation makes stays its text, and one cut short is
// refused with the unit it starts at.
#include "editor/printing/uRvPrintTranscript.h"
#include <gtest/gtest.h>

namespace {

// Appends unit by unit, so zero, control codes and lone surrogates reach the string as given, with
// no conversion.
QString Units(std::initializer_list<char16_t> AUnits)
{
    QString s;
    for (char16_t u : AUnits)
        s += QChar(u);
    return s;
}

// Every operation through the writer, with texts that need escapes.
QString EveryOperation()
{
    TPrintQueue queue;
    TPrintQueueDecorator w(&queue);
    // The writer lives on the stack, and nothing here gives this reference back, so its count
    // cannot fall to zero while the function still uses it.
    w._AddRef();
    w.InsertPageLength(72, ltWiersze);
    w.InsertPageLength(12, ltCale);
    w.InsertMarginLeft(255);
    w.InsertMarginRight(0);
    w.InsertPica();
    w.InsertElite();
    w.InsertPicaCondensed();
    w.InsertEliteCondensed();
    w.InsertStartBold();
    w.Enqueue(QStringLiteral("Zażółć \"gęślą\" \\ # jaźń"));
    w.InsertEndBold();
    w.InsertStartUnderline();
    w.InsertEndUnderline();
    w.InsertStart2Height();
    w.InsertEnd2Height();
    w.InsertGotoPos(65535);
    // Pitch value 2 is left out: its units are the ones InsertGotoPos writes, so the transcript
    // would name that operation instead.
    for (TFontPitch p : {fpPica, fpElite, fpCondensedElite})
        w.InsertGotoPosFont(3, p);
    w.InsertGotoPosMetric(1200);
    // The 'a' keeps the two surrogates from forming a pair, so each must survive alone, as an
    // escape.
    w.Enqueue(Units({u'\r', u'\n', 0x01, 0x7F, 0xD800, u'a', 0xDC00}));
    w.InsertLineFeed(0);
    w.InsertBack(30);
    w.InsertBackspace();
    w.InsertBiDirectional();
    w.InsertClearBuffer();
    w.InsertCR();
    w.InsertCRLF();
    w.InsertPageCode();
    w.InsertFormFeed();
    return queue.Peek();
}

TEST(PrintTranscript, ComposingTheTranscriptOfAQueueWritesTheSameUnits)
{
    // The round trip is checked on units, not on text, since several transcripts can compose into
    // the same queue.
    const QString queue = EveryOperation();
    const QString text = PrintTranscriptOf(queue);
    EXPECT_EQ(PrintTranscriptUnits(text), queue);
    // and the transcript is the readable one: a line an operation
    EXPECT_EQ(text.count(u'\n'), 30);
    EXPECT_TRUE(text.contains(QStringLiteral("Enqueue \"Zażółć \\\"gęślą\\\" \\\\ # jaźń\"\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Enqueue \"\\r\\n\\u0001\\u007f\\ud800a\\udc00\"\n")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("InsertPageLength 72 ltWiersze\nInsertPageLength 12 ltCale\n"
                                               "InsertMarginLeft 255\nInsertMarginRight 0\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("InsertGotoPos 65535\nInsertGotoPosFont 3 fpPica\n"
                                             "InsertGotoPosFont 3 fpElite\nInsertGotoPosFont 3 fpCondensedElite\n")));
    // a transcript written by hand reads back as its own canonical form
    const QString hand = QStringLiteral("InsertPica # pica\n\nInsertGotoPosFont 4 2\nEnqueue \"a\"\nEnqueue \"b\"\n");
    // Comments and blank lines go, pitch 2 turns into plain InsertGotoPos, and the two texts merge
    // because the units keep no mark of where one Enqueue ended.
    EXPECT_EQ(PrintTranscriptOf(PrintTranscriptUnits(hand)), QStringLiteral("InsertPica\nInsertGotoPos 4\nEnqueue \"ab\"\n"));
    EXPECT_EQ(PrintTranscriptOf(QString()), QString());
}

TEST(PrintTranscript, SequencesNoOperationWritesAreTheirTextAndACutOneIsRefused)
{
    // enqueued as text by a form, or an operand out of the operation's range
    struct Raw {
        QString Units;
        const char* Line;
    };
    // Each sequence takes its own operands even when it stays text: 22 takes the 5, so "x" starts
    // a new line, while 9 and 30 take none. Code 5 falls back to text for pitch 4, since pitches
    // run 0-3, and code 11 for 256, since a margin ends at 255.
    for (const Raw& c : {Raw{Units({27, 19, 1}), "Enqueue \"\\e\\u0013\\u0001\" # code 19\n"},
                         Raw{Units({27, 22, 5, u'x'}), "Enqueue \"\\e\\u0016\\u0005\" # code 22\nEnqueue \"x\"\n"},
                         Raw{Units({27, 9, u'y'}), "Enqueue \"\\e\\u0009\" # code 9\nEnqueue \"y\"\n"},
                         Raw{Units({27, 30}), "Enqueue \"\\e\\u001e\" # code 30\n"},
                         Raw{Units({27, 5, 1, 4}), "Enqueue \"\\e\\u0005\\u0001\\u0004\" # code 5\n"},
                         Raw{Units({27, 10, 1, 5}), "Enqueue \"\\e\\n\\u0001\\u0005\" # code 10\n"},
                         Raw{Units({27, 11, 0, 256}), "Enqueue \"\\e\\u000b\\u0000Ā\" # code 11\n"},
                         Raw{Units({27, 16, 2, 12}), "Enqueue \"\\e\\u0010\\u0002\\u000c\" # code 16\n"}}) {
        const QString text = PrintTranscriptOf(c.Units);
        // Unit 256 is printable and appears as Ā rather than an escape, hence the reading of the
        // expected line as UTF-8.
        EXPECT_EQ(text, QString::fromUtf8(c.Line));
        EXPECT_EQ(PrintTranscriptUnits(text), c.Units) << c.Line;
    }
    struct Cut {
        QString Units;
        const char* Error;
    };
    // The unit named is the zero-based place of the escape, not of the missing operand: x, 27, 5,
    // 10 lacks the second operand of code 5 and reports unit 1.
    for (const Cut& c : {Cut{Units({u'A', 27}), "unit 1: an escape without its code"},
                         Cut{Units({27, 4}), "unit 0: code 4 cut short"},
                         Cut{Units({u'x', 27, 5, 10}), "unit 1: code 5 cut short"},
                         Cut{Units({27, 19}), "unit 0: code 19 cut short"}}) {
        try {
            PrintTranscriptOf(c.Units);
            // Reached only when nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.Error;
        } catch (const EPrintTranscript& e) {
            EXPECT_STREQ(e.what(), c.Error);
        }
    }
}

TEST(PrintTranscript, TheQueueFileIsLittleEndianUnits)
{
    const QString units = Units({27, 0x0142, 0xFFFF});
    const QByteArray bytes = PrintQueueFileBytes(units);
    // The length is given because the bytes contain a zero, which would end a plain C string after
    // the first byte.
    EXPECT_EQ(bytes, QByteArray("\x1b\0\x42\x01\xff\xff", 6));
    EXPECT_EQ(PrintQueueFileUnits(bytes), units);
    // Three bytes are one unit and a half, so the odd length is refused rather than rounded down.
    EXPECT_THROW(PrintQueueFileUnits(QByteArray("\x1b\0\x42", 3)), EPrintTranscript);
}

}  // namespace
