// The print queue: the writer's sequences and the decoder agree unit for unit.
#include "editor/printing/PrintTestEnv.h"
#include "editor/printing/uRvPrintQueue.h"

namespace {

// Records every driver operation the decoder calls.
class TLogDriver : public TPrintDriverBase {
public:
    // Characters gather in Text and become one log entry at the next Flush, so a run of text is
    // compared as a whole.
    void Print(char16_t AChar) override { Text += QChar(AChar); }
    // Flushing before each sequence keeps the log in queue order: text that precedes a code is
    // logged ahead of the code's own entry.
    void PrintCodeBefore() override { Flush(); }
    void PrintCodeAfter() override { Log << QStringLiteral("after"); }
    void PrintCodeGotoPos(int AFont, int32_t APos, bool AForce) override
    {
        Log << QStringLiteral("GotoPos %1 %2 %3").arg(AFont).arg(APos).arg(AForce);
    }
    void PrintCodeMarginLeft(uint8_t ASize) override { Log << QStringLiteral("MarginLeft %1").arg(ASize); }
    void PrintCodeBackFeed(int32_t N) override { Log << QStringLiteral("BackFeed %1").arg(N); }
    void PrintCodeLineFeed(int32_t N) override { Log << QStringLiteral("LineFeed %1").arg(N); }
    void PrintCodeGotoPosMetric(int32_t N) override { Log << QStringLiteral("Metric %1").arg(N); }
    void PrintCodeSetPageLength(uint8_t ALen, uint8_t AJedn) override
    {
        Log << QStringLiteral("PageLength %1 %2").arg(ALen).arg(AJedn);
    }
    void PrintCodeCRLF() override { Log << QStringLiteral("CRLF"); }
    // Text after the last sequence has no code to flush it, so a test that ends in text calls this
    // itself. With no text pending it adds no entry.
    void Flush()
    {
        if (!Text.isEmpty())
            Log << QStringLiteral("text ") + Text;
        Text.clear();
    }
    QString Text;
    QStringList Log;
};

// Plain ints compare directly with the lists in the cases, and a failed check prints them as
// numbers.
std::vector<int> Units(const QString& s)
{
    std::vector<int> u;
    for (QChar c : s)
        u.push_back(c.unicode());
    return u;
}

}  // namespace

TEST(PrintQueue, WriterAndDecoderAgree)
{
    struct Case {
        std::function<void(IRvPrintQueue&)> Write;
        std::vector<int> Units;
        QStringList Calls;
    };
    // The decoder hands the driver a font one above the pitch in the queue: pica 0 arrives as 1,
    // and InsertGotoPos, which writes 2, as 3. Operands are 16-bit units, so 300 passes whole
    // while 70000 wraps to 70000 - 65536 = 4464. Page length is queued with its kind first, but
    // the driver gets the length first.
    const std::vector<Case> cases{
        {[](IRvPrintQueue& q) { q.InsertMarginLeft(12); }, {27, 10, 0, 12}, {QStringLiteral("MarginLeft 12")}},
        {[](IRvPrintQueue& q) { q.InsertGotoPos(40); }, {27, 5, 40, 2}, {QStringLiteral("GotoPos 3 40 0")}},
        {[](IRvPrintQueue& q) { q.InsertGotoPosFont(7, fpPica); }, {27, 5, 7, 0}, {QStringLiteral("GotoPos 1 7 0")}},
        {[](IRvPrintQueue& q) { q.InsertBack(70000); }, {27, 15, 4464}, {QStringLiteral("BackFeed 4464")}},
        {[](IRvPrintQueue& q) { q.InsertBack(300); }, {27, 15, 300}, {QStringLiteral("BackFeed 300")}},
        {[](IRvPrintQueue& q) { q.InsertLineFeed(300); }, {27, 4, 300}, {QStringLiteral("LineFeed 300")}},
        {[](IRvPrintQueue& q) { q.InsertGotoPosMetric(2000); }, {27, 29, 2000}, {QStringLiteral("Metric 2000")}},
        {[](IRvPrintQueue& q) { q.InsertPageLength(12, ltCale); }, {27, 16, 0, 12}, {QStringLiteral("PageLength 12 0")}},
        {[](IRvPrintQueue& q) { q.Enqueue(QString()); }, {}, {}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        TPrintQueue queue;
        // Declared after the queue it writes to, so the writer is released before the queue goes
        // away.
        IPtr<IRvPrintQueue> w(new TPrintQueueDecorator(&queue));
        cases[i].Write(*w);
        // Peek has to come before the decoding, which takes the units out of the queue.
        EXPECT_EQ(Units(queue.Peek()), cases[i].Units) << "case " << i;
        TLogDriver d;
        // False means the decoder ran to the end of the queue; true is kept for a stop at code 9.
        EXPECT_FALSE(PrintQueueDecode(queue, d));
        QStringList want = cases[i].Calls;
        // Each sequence closes with one "after"; the empty Enqueue writes no sequence and so must
        // leave the log empty.
        if (!want.isEmpty())
            want << QStringLiteral("after");
        EXPECT_EQ(d.Log, want) << "case " << i;
        EXPECT_TRUE(queue.IsEmpty());
    }
}

TEST(PrintQueue, SkippedUnknownAndStoppingCodes)
{
    TPrintQueue queue;
    const QChar esc(char16_t(27));
    // 22 takes its operand away; 30 is unknown and takes none; 9 stops the decoding
    queue.Enqueue(QString(esc) + QChar(char16_t(22)) + QChar(char16_t(65)) + QStringLiteral("AB") + esc +
                  QChar(char16_t(30)) + QStringLiteral("C") + esc + QChar(char16_t(9)) + QStringLiteral("rest"));
    TLogDriver d;
    EXPECT_TRUE(PrintQueueDecode(queue, d));
    d.Flush();
    // Codes 22 and 30 still get their "after" though they call no operation of their own, while
    // the stopping code 9 adds none, so the log ends with the text.
    EXPECT_EQ(d.Log, QStringList({QStringLiteral("after"), QStringLiteral("text AB"), QStringLiteral("after"),
                                  QStringLiteral("text C")}));
    // The stop consumes the escape and its code but nothing beyond them, so a caller can go on
    // from here.
    EXPECT_EQ(queue.Peek(), QStringLiteral("rest"));
}

TEST(PrintQueue, ASequenceCutShortEmptiesTheQueueWithAnError)
{
    TPrintQueue queue;
    // Code 10 needs two operands and finds only the first, so the queue runs dry in the middle of
    // the sequence.
    queue.Enqueue(QStringLiteral("x") + QChar(char16_t(27)) + QChar(char16_t(10)) + QChar(char16_t(0)));
    TLogDriver d;
    try {
        PrintQueueDecode(queue, d);
        FAIL();
    } catch (const EPrintQueueEmpty& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unbalanced stack or queue operation"));
    }
    // What was taken before the error is not put back, so a second decoding would not meet the
    // same broken sequence.
    EXPECT_TRUE(queue.IsEmpty());
}
