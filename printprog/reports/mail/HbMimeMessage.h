#pragma once
// The MIME form of one mail message, as the SMTP client sends it and as the
// copy file keeps it: CRLF line ends, 7-bit bytes only (8-bit characters go
// encoded), header lines folded at 76 characters.
//
// - non-ASCII header text in RFC 2047 encoded words (UTF-8, base64), never
//   split inside a character; in address headers only the display names;
// - the text part in UTF-8, quoted-printable when it holds non-ASCII
//   characters or lines over 76 characters, else 7bit;
// - with attachments multipart/mixed: the text part, then one base64 part
//   per file named by its file name (RFC 2231 for non-ASCII names).

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

struct THbMimeMessage {
    QString ReplyTo;
    QString From;
    QString To;
    QString Cc;
    QString Subject;
    QString Text;
    QString ContentType = QStringLiteral("text/plain");  // or "text/html"
    QStringList Attachments;                            // full paths, in order
    QDateTime Date;                                     // invalid: now
};

// The message's bytes. A file that cannot be read raises EFOpenError naming it.
QByteArray BuildMimeMessage(const THbMimeMessage& AMessage);

// Parts of the form, open for tests.
namespace HbMime {
// "Name: value" folded; non-ASCII text as encoded words.
QByteArray UnstructuredHeader(const QByteArray& AName, const QString& AValue);
// An address list header: display names with non-ASCII characters encoded,
// separators and addresses kept as written.
QByteArray AddressHeader(const QByteArray& AName, const QString& AValue);
// Quoted-printable of UTF-8 text, CRLF line ends, lines at most 76 long.
QByteArray QuotedPrintable(const QString& AText);
// Base64 in lines of 76.
QByteArray Base64Lines(const QByteArray& AData);
// The attachment's Content-Disposition parameter(s) for a file name:
// filename="..." or filename*=utf-8''... (continued when long).
QByteArray FileNameParameter(const QString& AFileName);
// "Fri, 18 Dec 2026 10:32:18 +0100"
QByteArray DateHeaderValue(const QDateTime& ADate);
} // namespace HbMime

// The address of a mailbox text: what stands in "<...>", else the trimmed
// text without surrounding quotes.
QString MailboxAddress(const QString& AMailbox);
// A recipient text split at "," and ";" outside double quotes, pieces
// trimmed, empty pieces dropped.
QStringList SplitRecipients(const QString& AText);
