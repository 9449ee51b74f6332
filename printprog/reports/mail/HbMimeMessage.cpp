/*
 * Builds the bytes of one MIME message: the headers, then either the text alone or a multipart
 * body holding the text and the attached files. Header values take one of two routes, ASCII text
 * being cut at its blanks and other text turned into encoded words, and both end in Fold, which
 * sets the line breaks. Bodies are written as 7bit, quoted-printable or base64, depending on the
 * content. BuildMimeMessage drives all of this, while the two mailbox functions also work on their
 * own, to extract a bare address or split a recipient list.
 */
#include "printprog/reports/mail/HbMimeMessage.h"
#include "platform/rtl/Exceptions.h"
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Counted without the CRLF. Header folding, quoted-printable and base64 all use this one limit.
constexpr int LineLimit = 76;
const QByteArray CRLF = QByteArrayLiteral("\r\n");

bool IsAscii(const QString& AText)
{
    // Tab passes, but line feeds, other control characters and DEL do not, so a text of several
    // lines must have its breaks removed before the test.
    for (QChar c : AText)
        if (c.unicode() > 0x7E || (c.unicode() < 0x20 && c != '\t'))
            return false;
    return true;
}

// Header text may not break the header: line breaks become blanks.
QString OneLine(const QString& AText)
{
    QString s = AText;
    for (QChar& c : s)
        if (c == '\r' || c == '\n')
            c = ' ';
    return s;
}

// Encoded words of AText, each line (with the header's first-line prefix of
// AFirstUsed characters) at most LineLimit long; characters are never split.
QList<QByteArray> EncodedWords(const QString& AText, int AFirstUsed, int ALimit = LineLimit)
{
    static const QByteArray open = QByteArrayLiteral("=?utf-8?B?");
    static const QByteArray close = QByteArrayLiteral("?=");
    QList<QByteArray> words;
    QByteArray chunk;
    // What is left of the first line after the header name. For "Subject: " that is 76 - 9 = 67,
    // enough for a word of 39 bytes: 10 + 52 + 2 = 64 characters.
    int budget = ALimit - AFirstUsed;
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        words.append(open + chunk.toBase64() + close);
        chunk.clear();
        budget = ALimit - 1;  // a continuation line begins with a blank
    };
    // Base64 turns each started group of 3 bytes into 4 characters, and the word's frame adds 12.
    // With a budget of 75 the most that fits is 45 bytes: 10 + 60 + 2 = 72.
    auto fits = [&](qsizetype bytes) { return open.size() + ((bytes + 2) / 3) * 4 + close.size() <= budget; };
    for (qsizetype i = 0; i < AText.size();) {
        // A surrogate pair is taken as one unit, because half of it has no valid UTF-8 form.
        const qsizetype n = AText[i].isHighSurrogate() && i + 1 < AText.size() ? 2 : 1;
        const QByteArray ch = AText.mid(i, n).toUtf8();
        if (!chunk.isEmpty() && !fits(chunk.size() + ch.size()))
            flush();
        // AddressHeader passes the whole limit as used, so its budget starts at 0 and this step
        // sizes the first word for a continuation line.
        if (chunk.isEmpty() && !fits(ch.size()) && budget < ALimit - 1)
            budget = ALimit - 1;  // not even one character fits after the name: start on the next line
        chunk += ch;
        i += n;
    }
    flush();
    return words;
}

// "Name: " and the atoms, a line break before an atom that would pass the limit.
QByteArray Fold(const QByteArray& AName, const QList<QByteArray>& AAtoms, const QList<bool>& ASpaceBefore)
{
    QByteArray out = AName + ": ";
    qsizetype lineLen = out.size();
    for (int i = 0; i < AAtoms.size(); ++i) {
        const QByteArray& atom = AAtoms[i];
        const bool space = i > 0 && ASpaceBefore[i];
        // Breaks fall only between atoms: the first one stays beside the header name, and an
        // overlong one is written whole. At length 70 a blank and 5 characters still fit (76),
        // while 6 would make 77 and move to a new line.
        if (i > 0 && lineLen + (space ? 1 : 0) + atom.size() > LineLimit && lineLen > 1) {
            // the folding blank stands for the blank that was there, or is
            // ignored between encoded words
            out += CRLF + ' ';
            lineLen = 1;
        } else if (space) {
            out += ' ';
            ++lineLen;
        }
        out += atom;
        lineLen += atom.size();
    }
    // The closing CRLF ends the header, so callers can simply join the results.
    return out + CRLF;
}

QByteArray FoldPlain(const QByteArray& AName, const QString& AText)
{
    // atoms at the blanks of the text; runs of blanks stay inside atoms
    QList<QByteArray> atoms;
    QList<bool> spaces;
    const QByteArray bytes = AText.toUtf8();
    qsizetype start = 0;
    bool first = true;
    // Runs one step past the end to emit the last atom. The test against start keeps extra blanks:
    // "a", two blanks, "b" gives the atoms "a" and " b", and the blank Fold puts between them
    // restores the original text.
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        if (i == bytes.size() || (bytes[i] == ' ' && i > start)) {
            atoms.append(bytes.mid(start, i - start));
            spaces.append(!first);
            first = false;
            start = i + 1;
        }
    }
    if (atoms.isEmpty()) {
        atoms.append(QByteArray());
        spaces.append(false);
    }
    return Fold(AName, atoms, spaces);
}

QByteArray Header(const QByteArray& AName, const QByteArray& AValue) { return AName + ": " + AValue + CRLF; }

QByteArray QuoteParameter(const QString& AValue)
{
    // Backslashes are doubled first; in the other order, the ones added before quotes would be
    // doubled too.
    QByteArray v = AValue.toUtf8();
    v.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + v + '"';
}

QByteArray TextPart(const THbMimeMessage& AMessage)
{
    QString text = AMessage.Text;
    // CRLF must be replaced before a lone CR, otherwise each CRLF would turn into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    bool plain = IsAscii(QString(text).remove('\n'));
    const QStringList lines = text.split('\n');
    // 7bit needs pure ASCII and short lines throughout; a single line over the limit switches the
    // whole text to quoted-printable.
    for (const QString& l : lines)
        if (l.toUtf8().size() > LineLimit)
            plain = false;
    QByteArray out = Header("Content-Type", AMessage.ContentType.toLatin1() + "; charset=\"utf-8\"");
    if (plain) {
        out += Header("Content-Transfer-Encoding", "7bit") + CRLF;
        out += lines.join(QStringLiteral("\r\n")).toLatin1();
    } else {
        out += Header("Content-Transfer-Encoding", "quoted-printable") + CRLF;
        out += HbMime::QuotedPrintable(text);
    }
    // The result has no CRLF at its end, so the caller adds it.
    return out;
}

QByteArray AttachmentPart(const QString& AFileName)
{
    QFile f(AFileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, f.errorString()));
    // The whole file is held in memory. readAll returns whatever it got before a failure, so only
    // the error state checked next tells a truncated read from a complete one.
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw EFOpenError(QStringLiteral("Cannot read file \"%1\". %2").arg(AFileName, f.errorString()));
    const QString name = QFileInfo(AFileName).fileName();
    static const QMimeDatabase mimes;
    // The type follows from the file extension alone; the content is not examined.
    QByteArray type = mimes.mimeTypeForFile(name, QMimeDatabase::MatchExtension).name().toLatin1();
    if (type.isEmpty() || type == "application/octet-stream")
        type = "application/octet-stream";
    QByteArray out;
    // the old "name" parameter for readers without RFC 2231, as an encoded word
    const QByteArray nameParam = IsAscii(name) ? QuoteParameter(name)
                                               : '"' + EncodedWords(OneLine(name), 7, LineLimit - 1).join(CRLF + ' ') + '"';
    // The encoded name is sized for the 7 characters before it and the closing quote after it: a
    // full first word of 42 bytes takes 68 characters, and 7 + 68 + 1 = 76.
    out += "Content-Type: " + type + ";" + CRLF + " name=" + nameParam + CRLF;
    out += Header("Content-Transfer-Encoding", "base64");
    out += "Content-Disposition: attachment;" + CRLF + HbMime::FileNameParameter(name) + CRLF;
    // The empty line ends the part's headers. The base64 text closes with its own CRLF, so the
    // next boundary starts on a fresh line, even after an empty file.
    out += CRLF + HbMime::Base64Lines(data);
    return out;
}

QByteArray NewBoundary()
{
    // "=_" never occurs in base64 or quoted-printable text
    const quint64 a = QRandomGenerator::system()->generate64();
    // The random digits matter for 7bit text, which, unlike the encoded forms, could contain the
    // prefix.
    const quint64 b = QRandomGenerator::system()->generate64();
    return "=_Hb_" + QByteArray::number(a, 16) + QByteArray::number(b, 16);
}

QByteArray MessageId(const QString& AFrom, const QDateTime& ADate)
{
    // Takes what follows the first "@". An address without one, or a domain with characters other
    // than letters, digits, dots and hyphens, gives localhost.
    QString domain = MailboxAddress(AFrom).section('@', 1);
    if (domain.isEmpty() || !IsAscii(domain) || domain.contains(QRegularExpression(QStringLiteral("[^A-Za-z0-9.-]"))))
        domain = QStringLiteral("localhost");
    // The random part keeps the ids of messages from the same millisecond apart.
    return '<' + QByteArray::number(ADate.toMSecsSinceEpoch(), 16) + '.'
           + QByteArray::number(QRandomGenerator::system()->generate64(), 16) + '@' + domain.toLatin1() + '>';
}

} // namespace

namespace HbMime {

QByteArray UnstructuredHeader(const QByteArray& AName, const QString& AValue)
{
    const QString value = OneLine(AValue);
    if (IsAscii(value))
        return FoldPlain(AName, value);
    // The 2 stands for the colon and blank that Fold writes after the name.
    const QList<QByteArray> words = EncodedWords(value, AName.size() + 2);
    return Fold(AName, words, QList<bool>(words.size(), true));
}

QByteArray AddressHeader(const QByteArray& AName, const QString& AValue)
{
    const QString value = OneLine(AValue);
    if (IsAscii(value))
        return FoldPlain(AName, value);
    // Pieces between separators outside quotes; a piece with non-ASCII
    // characters gets its display name encoded.
    QList<QByteArray> atoms;
    QList<bool> spaces;
    // Unlike FoldPlain, this drops empty parts, so a run of blanks shrinks to one.
    auto addText = [&](const QString& text, bool spaceBefore) {
        const QStringList parts = text.split(' ', Qt::SkipEmptyParts);
        for (int i = 0; i < parts.size(); ++i) {
            atoms.append(parts[i].toUtf8());
            spaces.append(spaceBefore || i > 0);
        }
    };
    bool quoted = false;
    qsizetype start = 0;
    bool firstPiece = true;
    // The extra step past the end handles the last piece, which has no separator. A separator
    // inside quotes belongs to the display name and does not split.
    for (qsizetype i = 0; i <= value.size(); ++i) {
        if (i < value.size()) {
            if (value[i] == '"')
                quoted = !quoted;
            if (quoted || (value[i] != ',' && value[i] != ';'))
                continue;
        }
        QString piece = value.mid(start, i - start).trimmed();
        const QString separator = i < value.size() ? QString(value[i]) : QString();
        if (!IsAscii(piece)) {
            const qsizetype lt = piece.lastIndexOf('<');
            if (lt > 0) {
                QString display = piece.left(lt).trimmed();
                // Encoded words are not recognised inside a quoted string, so the quotes come off
                // and escaped quotes become plain before encoding.
                if (display.size() >= 2 && display.startsWith('"') && display.endsWith('"'))
                    display = display.mid(1, display.size() - 2).replace(QStringLiteral("\\\""), QStringLiteral("\""));
                const QList<QByteArray> words = EncodedWords(display, LineLimit);
                for (int w = 0; w < words.size(); ++w) {
                    atoms.append(words[w]);
                    spaces.append(!firstPiece || w > 0);
                }
                // Only the display name is encoded. The address in angle brackets must stay
                // readable for mail servers, and it carries its separator along.
                addText(piece.mid(lt) + separator, true);
            } else {
                // no display name: the address itself goes as written
                addText(piece + separator, !firstPiece);
            }
        } else {
            addText(piece + separator, !firstPiece);
        }
        firstPiece = false;
        start = i + 1;
    }
    return Fold(AName, atoms, spaces);
}

QByteArray QuotedPrintable(const QString& AText)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    // Expects bare line feeds as line breaks, which TextPart provides; a carriage return left in
    // the text would be written as =0D.
    const QStringList lines = AText.split('\n');
    for (int li = 0; li < lines.size(); ++li) {
        const QByteArray bytes = lines[li].toUtf8();
        QByteArray line;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const uint8_t b = uint8_t(bytes[i]);
            const bool last = i + 1 == bytes.size();
            QByteArray token;
            // A blank or tab at the end of a line is escaped because transport may strip it, and a
            // dot opening a source line because SMTP gives it a meaning. "=" becomes =3D, and the
            // two UTF-8 bytes of "é" become =C3=A9.
            if ((b >= 33 && b <= 126 && b != '=' && !(i == 0 && b == '.')) || ((b == ' ' || b == '\t') && !last))
                token = QByteArray(1, char(b));
            else
                token = QByteArray("=") + hex[b >> 4] + hex[b & 15];
            // a soft break keeps every line at most 76 long, "=" included
            if (line.size() + token.size() > LineLimit - 1 && !(last && line.size() + token.size() <= LineLimit)) {
                // Tokens are never split, so an escape stays in one piece. A line of 76 letters
                // goes out whole, since its last token may use the final column; 77 letters give
                // 75 and "=", then 2.
                out += line + "=" + CRLF;
                line.clear();
            }
            line += token;
        }
        // Hard breaks go only between lines; the end of the text gets none.
        out += line;
        if (li + 1 < lines.size())
            out += CRLF;
    }
    return out;
}

QByteArray Base64Lines(const QByteArray& AData)
{
    const QByteArray b64 = AData.toBase64();
    QByteArray out;
    out.reserve(b64.size() + b64.size() / LineLimit * 2 + 2);
    // One line carries 57 data bytes, so 58 bytes (80 characters) give lines of 76 and 4. Empty
    // data gives no line at all.
    for (qsizetype i = 0; i < b64.size(); i += LineLimit)
        out += b64.mid(i, LineLimit) + CRLF;
    return out;
}

QByteArray FileNameParameter(const QString& AFileName)
{
    const QString name = OneLine(AFileName);
    if (IsAscii(name))
        return " filename=" + QuoteParameter(name);
    // RFC 2231: charset, empty language, percent-encoded bytes; continued in
    // pieces of whole %XX triplets so that no line passes the limit
    const QByteArray encoded = QUrl::toPercentEncoding(name, QByteArray(), QByteArrayLiteral("*'%()<>@,;:\\\"/[]?="));
    // The fixed part is 18 characters long, so up to 58 encoded characters fit on a single line.
    const QByteArray single = " filename*=utf-8''" + encoded;
    if (single.size() <= LineLimit)
        return single;
    QByteArray out;
    int n = 0;
    qsizetype i = 0;
    while (i < encoded.size()) {
        QByteArray head = " filename*" + QByteArray::number(n) + "*=" + (n == 0 ? QByteArray("utf-8''") : QByteArray());
        // The first piece has room for 55 characters, the following ones for 62 while the number
        // has one digit. Thirty "é" make 180 encoded characters, cut into 54, 60, 60 and 6.
        const qsizetype room = LineLimit - head.size() - 1;  // ";" after all but the last
        qsizetype take = 0;
        while (i + take < encoded.size()) {
            // A cut may fall between two bytes of one character, but not within a triplet; readers
            // join the pieces before decoding.
            const qsizetype step = encoded[i + take] == '%' ? 3 : 1;
            if (take + step > room)
                break;
            take += step;
        }
        out += head + encoded.mid(i, take);
        i += take;
        ++n;
        if (i < encoded.size())
            out += ";" + CRLF;
    }
    return out;
}

QByteArray DateHeaderValue(const QDateTime& ADate)
{
    // Fixed English names, because the mail date format does not follow the user's locale. Qt
    // counts weekdays and months from 1, hence the - 1 below; the date must be valid.
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = ADate.date();
    const QTime t = ADate.time();
    const int offset = ADate.offsetFromUtc() / 60;
    // The sign is written separately, so hours and minutes come from the absolute value: -12600
    // seconds are -210 minutes and give -0330.
    const int absOffset = offset < 0 ? -offset : offset;
    return QStringLiteral("%1, %2 %3 %4 %5:%6:%7 %8%9%10")
        .arg(QLatin1String(days[d.dayOfWeek() - 1]))
        .arg(d.day())
        .arg(QLatin1String(months[d.month() - 1]))
        .arg(d.year())
        .arg(t.hour(), 2, 10, QChar('0'))
        .arg(t.minute(), 2, 10, QChar('0'))
        .arg(t.second(), 2, 10, QChar('0'))
        .arg(offset < 0 ? '-' : '+')
        .arg(absOffset / 60, 2, 10, QChar('0'))
        .arg(absOffset % 60, 2, 10, QChar('0'))
        .toLatin1();
}

} // namespace HbMime

QString MailboxAddress(const QString& AMailbox)
{
    // The last brackets are used, since a display name may itself contain "<". Without a bracket
    // pair the whole text counts as the address, less one pair of surrounding quotes.
    const qsizetype lt = AMailbox.lastIndexOf('<');
    const qsizetype gt = AMailbox.lastIndexOf('>');
    if (lt >= 0 && gt > lt)
        return AMailbox.mid(lt + 1, gt - lt - 1).trimmed();
    QString s = AMailbox.trimmed();
    if (s.size() >= 2 && s.startsWith('"') && s.endsWith('"'))
        s = s.mid(1, s.size() - 2);
    return s;
}

QStringList SplitRecipients(const QString& AText)
{
    QStringList out;
    bool quoted = false;
    qsizetype start = 0;
    // Splits at the same separators as AddressHeader, but drops empty pieces, so "a;,b" gives "a"
    // and "b".
    for (qsizetype i = 0; i <= AText.size(); ++i) {
        if (i < AText.size()) {
            if (AText[i] == '"')
                quoted = !quoted;
            if (quoted || (AText[i] != ',' && AText[i] != ';'))
                continue;
        }
        const QString piece = AText.mid(start, i - start).trimmed();
        if (!piece.isEmpty())
            out.append(piece);
        start = i + 1;
    }
    return out;
}

QByteArray BuildMimeMessage(const THbMimeMessage& AMessage)
{
    // Fixed once, so that the Date header and the Message-ID share the same moment.
    const QDateTime date = AMessage.Date.isValid() ? AMessage.Date : QDateTime::currentDateTime();
    QByteArray head;
    if (!AMessage.ReplyTo.trimmed().isEmpty())
        head += HbMime::AddressHeader("Reply-To", AMessage.ReplyTo);
    if (!AMessage.From.trimmed().isEmpty())
        head += HbMime::AddressHeader("From", AMessage.From);
    if (!AMessage.To.trimmed().isEmpty())
        head += HbMime::AddressHeader("To", AMessage.To);
    if (!AMessage.Cc.trimmed().isEmpty())
        head += HbMime::AddressHeader("Cc", AMessage.Cc);
    // Written even when the subject is empty, unlike the address headers, which are left out when
    // blank.
    head += HbMime::UnstructuredHeader("Subject", AMessage.Subject);
    if (!AMessage.From.trimmed().isEmpty())
        head += HbMime::AddressHeader("Sender", AMessage.From);
    head += Header("Date", HbMime::DateHeaderValue(date));
    head += Header("Message-ID", MessageId(AMessage.From, date));
    head += Header("Mime-Version", "1.0");

    // TextPart begins with its own content headers, which here continue the message's header
    // block, so nothing may be added to head after this point.
    if (AMessage.Attachments.isEmpty())
        return head + TextPart(AMessage) + CRLF;

    // every file read before anything is sent
    QList<QByteArray> parts;
    for (const QString& file : AMessage.Attachments)
        parts.append(AttachmentPart(file));
    const QByteArray boundary = NewBoundary();
    QByteArray out = head;
    // The boundary contains "=", which is allowed in a parameter only within quotes.
    out += "Content-Type: multipart/mixed;" + CRLF + " boundary=\"" + boundary + '"' + CRLF + CRLF;
    out += "This is a multi-part message in MIME format." + CRLF;
    out += CRLF + "--" + boundary + CRLF + TextPart(AMessage) + CRLF;
    // Each attachment part already ends in CRLF, so none is added here as it is after the text.
    for (const QByteArray& part : parts)
        out += "--" + boundary + CRLF + part;
    // The two trailing hyphens mark the end of the multipart body.
    out += "--" + boundary + "--" + CRLF;
    return out;
}
