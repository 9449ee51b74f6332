/*
 * Turns a line-based transcript into calls on a print queue, turns queue units back into such a
 * transcript, and converts units to and from bytes. Composing cuts a line into words, looks the
 * first one up in a table of operations, checks the argument count and makes the call on the queue
 * passed in. Going back, units are read left to right: a run without the unit 27 is text, while 27
 * opens a sequence of a code and a fixed number of operands. Both directions share the quoting
 * rules and operation names, so a change to one needs its counterpart in the other.
 */
#include "editor/printing/uRvPrintTranscript.h"
#include <QStringList>
#include <functional>
#include <map>

namespace {

// Splits one line; throws the reason for a malformed text.
QStringList SplitLine(const QString& ALine)
{
    // Words are bare or quoted and the result does not tell which, so "5" and 5 reach the caller
    // alike. InsertGotoPosFont 40 fpElite # x gives three words; a blank or comment-only line
    // gives an empty list.
    QStringList words;
    qsizetype i = 0;
    const qsizetype n = ALine.size();
    while (i < n) {
        while (i < n && ALine[i].isSpace())
            ++i;
        // A # opens a comment only where a word would start: a#b stays one bare word, and a #
        // inside quotes is text.
        if (i >= n || ALine[i] == u'#')
            break;
        if (ALine[i] != u'"') {
            // A bare word runs to the next space and takes quotes and backslashes as they are.
            const qsizetype start = i;
            while (i < n && !ALine[i].isSpace())
                ++i;
            words << ALine.mid(start, i - start);
            continue;
        }
        QString text;
        ++i;
        // Tells a real closing quote from running off the end of the line, which also covers a
        // line ending in a lone backslash. An empty text "" is closed and still counts as a word.
        bool closed = false;
        while (i < n) {
            const QChar c = ALine[i++];
            if (c == u'"') {
                closed = true;
                break;
            }
            if (c != u'\\') {
                text += c;
                continue;
            }
            if (i >= n)
                break;
            const QChar e = ALine[i++];
            switch (e.unicode()) {
            case 'r': text += u'\r'; break;
            case 'n': text += u'\n'; break;
            case 'e': text += QChar(char16_t(27)); break;
            case '"': text += u'"'; break;
            case '\\': text += u'\\'; break;
            case 'u': {
                bool ok = false;
                const uint v = ALine.mid(i, 4).toUInt(&ok, 16);
                if (!ok || i + 4 > n)
                    throw EPrintTranscript("bad \\u escape");
                text += QChar(char16_t(v));
                i += 4;
                break;
            }
            default: throw EPrintTranscript("unknown escape");
            }
        }
        if (!closed)
            throw EPrintTranscript("text without its closing quote");
        words << text;
    }
    return words;
}

uint32_t Number(const QString& AText, uint32_t AMax, const std::map<QString, uint32_t>& ANames = {})
{
    // Names come before digits and skip the range check: fpElite gives 1 from the map, and a plain
    // 1 gives the same through toUInt.
    if (auto it = ANames.find(AText); it != ANames.end())
        return it->second;
    bool ok = false;
    const uint v = AText.toUInt(&ok);
    // AMax keeps the value inside the type the caller casts to: 256 for a margin is refused here,
    // where uint8_t(256) would silently become 0. A negative number already fails the conversion.
    if (!ok || v > AMax)
        throw EPrintTranscript(qPrintable(QStringLiteral("\"%1\" is not a number of 0-%2").arg(AText).arg(AMax)));
    return v;
}

}  // namespace

void PrintTranscriptCompose(const QString& AText, IRvPrintQueue& AQueue)
{
    const std::map<QString, uint32_t> pitches{{QStringLiteral("fpPica"), 0},
                                              {QStringLiteral("fpElite"), 1},
                                              {QStringLiteral("fpCondensedPica"), 2},
                                              {QStringLiteral("fpCondensedElite"), 3}};
    const std::map<QString, uint32_t> units{{QStringLiteral("ltCale"), 0}, {QStringLiteral("ltWiersze"), 1}};
    using Op = std::function<void(const QStringList&)>;
    // Wraps a method without arguments as an operation that takes 0 words. The operations hold a
    // reference to the queue, not a copy, so the table must not outlive this call.
    auto none = [](void (IRvPrintQueue::*f)(), IRvPrintQueue& q) { return std::pair<int, Op>(0, [f, &q](const QStringList&) { (q.*f)(); }); };
    IRvPrintQueue& q = AQueue;
    // Pairs a name with its argument count and its call. The count is checked before the call is
    // made, which is why the lambdas can read a[0] and a[1] without looking at the size.
    const std::map<QString, std::pair<int, Op>> ops{
        {QStringLiteral("Clear"), none(&IRvPrintQueue::Clear, q)},
        {QStringLiteral("Enqueue"), {1, [&q](const QStringList& a) { q.Enqueue(a[0]); }}},
        {QStringLiteral("InsertBack"), {1, [&q](const QStringList& a) { q.InsertBack(int32_t(Number(a[0], 0x7FFFFFFF))); }}},
        {QStringLiteral("InsertBackspace"), none(&IRvPrintQueue::InsertBackspace, q)},
        {QStringLiteral("InsertBiDirectional"), none(&IRvPrintQueue::InsertBiDirectional, q)},
        {QStringLiteral("InsertClearBuffer"), none(&IRvPrintQueue::InsertClearBuffer, q)},
        {QStringLiteral("InsertCR"), none(&IRvPrintQueue::InsertCR, q)},
        {QStringLiteral("InsertCRLF"), none(&IRvPrintQueue::InsertCRLF, q)},
        {QStringLiteral("InsertElite"), none(&IRvPrintQueue::InsertElite, q)},
        {QStringLiteral("InsertEliteCondensed"), none(&IRvPrintQueue::InsertEliteCondensed, q)},
        {QStringLiteral("InsertEnd2Height"), none(&IRvPrintQueue::InsertEnd2Height, q)},
        {QStringLiteral("InsertEndBold"), none(&IRvPrintQueue::InsertEndBold, q)},
        {QStringLiteral("InsertEndUnderline"), none(&IRvPrintQueue::InsertEndUnderline, q)},
        {QStringLiteral("InsertFormFeed"), none(&IRvPrintQueue::InsertFormFeed, q)},
        {QStringLiteral("InsertGotoPos"), {1, [&q](const QStringList& a) { q.InsertGotoPos(uint16_t(Number(a[0], 65535))); }}},
        {QStringLiteral("InsertGotoPosFont"),
         {2, [&](const QStringList& a) { q.InsertGotoPosFont(uint16_t(Number(a[0], 65535)), TFontPitch(Number(a[1], 3, pitches))); }}},
        {QStringLiteral("InsertGotoPosMetric"),
         {1, [&q](const QStringList& a) { q.InsertGotoPosMetric(uint16_t(Number(a[0], 65535))); }}},
        {QStringLiteral("InsertLineFeed"), {1, [&q](const QStringList& a) { q.InsertLineFeed(uint16_t(Number(a[0], 65535))); }}},
        {QStringLiteral("InsertMarginLeft"), {1, [&q](const QStringList& a) { q.InsertMarginLeft(uint8_t(Number(a[0], 255))); }}},
        {QStringLiteral("InsertMarginRight"), {1, [&q](const QStringList& a) { q.InsertMarginRight(uint8_t(Number(a[0], 255))); }}},
        {QStringLiteral("InsertPageCode"), none(&IRvPrintQueue::InsertPageCode, q)},
        {QStringLiteral("InsertPageLength"),
         {2, [&](const QStringList& a) { q.InsertPageLength(uint8_t(Number(a[0], 255)), TLengthType(Number(a[1], 1, units))); }}},
        {QStringLiteral("InsertPica"), none(&IRvPrintQueue::InsertPica, q)},
        {QStringLiteral("InsertPicaCondensed"), none(&IRvPrintQueue::InsertPicaCondensed, q)},
        {QStringLiteral("InsertStart2Height"), none(&IRvPrintQueue::InsertStart2Height, q)},
        {QStringLiteral("InsertStartBold"), none(&IRvPrintQueue::InsertStartBold, q)},
        {QStringLiteral("InsertStartUnderline"), none(&IRvPrintQueue::InsertStartUnderline, q)},
    };
    // A final newline yields one more, empty line; it gives no words and is skipped.
    const QStringList lines = AText.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        try {
            const QStringList words = SplitLine(line);
            if (words.isEmpty())
                continue;
            auto it = ops.find(words[0]);
            if (it == ops.end())
                throw EPrintTranscript(qPrintable(QStringLiteral("unknown operation \"%1\"").arg(words[0])));
            // words[0] is the operation itself, so InsertPageLength 66 ltCale has size 3 and 3 - 1
            // = 2 arguments.
            if (words.size() - 1 != it->second.first)
                throw EPrintTranscript(qPrintable(
                    QStringLiteral("%1 takes %2 argument(s)").arg(words[0]).arg(it->second.first)));
            it->second.second(words.mid(1));
        } catch (const std::runtime_error& e) {
            throw EPrintTranscript(qPrintable(QStringLiteral("line %1: %2").arg(i + 1).arg(QString::fromUtf8(e.what()))));
        }
    }
}

QString PrintTranscriptUnits(const QString& AText)
{
    // Declared first, so that the queue is destroyed after the writer that was given its address.
    TPrintQueue queue;
    TPrintQueueDecorator writer(&queue);
    writer._AddRef();  // on the stack: the reference count never frees it
    PrintTranscriptCompose(AText, writer);
    return queue.Peek();
}

namespace {

// The operands of a code as the queue's decoding takes them.
int OperandCount(uint16_t ACode)
{
    // The count matters even for codes that have no line of their own, such as 19: in 27 19 27 the
    // last unit is an operand, and with a count of 0 it would be taken as the start of another
    // sequence.
    switch (ACode) {
    case 4: case 15: case 19: case 22: case 23: case 29: return 1;
    case 5: case 10: case 11: case 16: return 2;
    default: return 0;
    }
}

// Indexed by the pitch number, so the order must match the map in PrintTranscriptCompose:
// kPitches[1] is fpElite, which maps back to 1.
const char* const kPitches[] = {"fpPica", "fpElite", "fpCondensedPica", "fpCondensedElite"};

// A text as a transcript's quoted text: what a line cannot hold as it is
// (controls, lone surrogate halves) as \uXXXX.
QString Quoted(QStringView AText)
{
    QString out = QStringLiteral("\"");
    for (QChar c : AText) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case 27: out += QStringLiteral("\\e"); break;
        default:
            if (u < 0x20 || u == 0x7F || c.isSurrogate())
                out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + u'"';
}

}  // namespace

QString PrintTranscriptOf(const QString& AUnits)
{
    QString out;
    const qsizetype n = AUnits.size();
    qsizetype i = 0;
    while (i < n) {
        if (AUnits[i].unicode() != 27) {
            const qsizetype start = i;
            while (i < n && AUnits[i].unicode() != 27)
                ++i;
            out += QStringLiteral("Enqueue ") + Quoted(QStringView(AUnits).mid(start, i - start)) + u'\n';
            continue;
        }
        const qsizetype at = i;
        if (i + 1 >= n)
            throw EPrintTranscript(QStringLiteral("unit %1: an escape without its code").arg(at).toStdString());
        const uint16_t code = AUnits[i + 1].unicode();
        const int count = OperandCount(code);
        // Has to come before op() reads an operand: 27 5 40 has n = 3 but needs 0 + 2 + 2 = 4
        // units, so it ends with "unit 0: code 5 cut short".
        if (at + 2 + count > n)
            throw EPrintTranscript(QStringLiteral("unit %1: code %2 cut short").arg(at).arg(code).toStdString());
        // Steps past the whole sequence before the switch, which is why op() counts from at and
        // not from i.
        i = at + 2 + count;
        auto op = [&](int k) { return AUnits[at + 2 + k].unicode(); };
        QString line;
        // Operands outside an operation's range leave line empty, which selects the Enqueue form
        // further down. 27 5 40 1 gives InsertGotoPosFont 40 fpElite, while the same code with a
        // pitch of 7 stays text.
        switch (code) {
        case 1: line = QStringLiteral("InsertPicaCondensed"); break;
        case 2: line = QStringLiteral("InsertElite"); break;
        case 3: line = QStringLiteral("InsertPica"); break;
        case 4: line = QStringLiteral("InsertLineFeed %1").arg(op(0)); break;
        case 5:
            // InsertGotoPos is the condensed pica goto
            if (op(1) == fpCondensedPica)
                line = QStringLiteral("InsertGotoPos %1").arg(op(0));
            else if (op(1) <= 3)
                line = QStringLiteral("InsertGotoPosFont %1 %2").arg(op(0)).arg(QLatin1String(kPitches[op(1)]));
            break;
        case 6: line = QStringLiteral("InsertCRLF"); break;
        case 7: line = QStringLiteral("InsertFormFeed"); break;
        case 8: line = QStringLiteral("InsertBackspace"); break;
        case 10:
        case 11:
            // the writer's high half is always 0
            if (op(0) == 0 && op(1) <= 255)
                line = QStringLiteral("%1 %2").arg(code == 10 ? u"InsertMarginLeft" : u"InsertMarginRight").arg(op(1));
            break;
        case 12: line = QStringLiteral("InsertClearBuffer"); break;
        case 13: line = QStringLiteral("InsertBiDirectional"); break;
        case 15: line = QStringLiteral("InsertBack %1").arg(op(0)); break;
        case 16:
            // The queue holds the unit first and the length second, the reverse of the operation's
            // arguments: 27 16 1 66 reads as InsertPageLength 66 ltWiersze. Composing would refuse
            // a length over 255, so that goes out as text.
            if (op(0) <= 1 && op(1) <= 255)
                line = QStringLiteral("InsertPageLength %1 %2").arg(op(1)).arg(op(0) == ltCale ? u"ltCale" : u"ltWiersze");
            break;
        case 17: line = QStringLiteral("InsertStart2Height"); break;
        case 18: line = QStringLiteral("InsertEnd2Height"); break;
        case 20: line = QStringLiteral("InsertPageCode"); break;
        case 21: line = QStringLiteral("InsertCR"); break;
        case 24: line = QStringLiteral("InsertStartBold"); break;
        case 25: line = QStringLiteral("InsertStartUnderline"); break;
        case 26: line = QStringLiteral("InsertEndBold"); break;
        case 27: line = QStringLiteral("InsertEndUnderline"); break;
        case 28: line = QStringLiteral("InsertEliteCondensed"); break;
        case 29: line = QStringLiteral("InsertGotoPosMetric %1").arg(op(0)); break;
        default: break;
        }
        // a sequence no writer operation makes was enqueued as text
        if (line.isEmpty())
            line = QStringLiteral("Enqueue %1 # code %2").arg(Quoted(QStringView(AUnits).mid(at, 2 + count))).arg(code);
        out += line + u'\n';
    }
    return out;
}

QByteArray PrintQueueFileBytes(const QString& AUnits)
{
    QByteArray out;
    out.reserve(AUnits.size() * 2);
    for (QChar c : AUnits) {
        // Low byte first, whatever the byte order of the machine: 0x0141 is stored as 41 01.
        out += char(c.unicode() & 0xFF);
        out += char(c.unicode() >> 8);
    }
    return out;
}

QString PrintQueueFileUnits(const QByteArray& ABytes)
{
    if (ABytes.size() % 2)
        throw EPrintTranscript("the queue stream has an odd number of bytes");
    QString units;
    units.reserve(ABytes.size() / 2);
    // The uint8_t casts keep a negative char from being sign-extended; without them a low byte of
    // 0x80 could also set the bits of the high byte. 41 01 gives 0x41 | 0x01 << 8 = 0x0141.
    for (qsizetype i = 0; i < ABytes.size(); i += 2)
        units += QChar(char16_t(uint8_t(ABytes[i]) | uint8_t(ABytes[i + 1]) << 8));
    return units;
}
