#pragma once
// The system clipboard with registered formats of the programs' own.
//
// A format is a 16-bit id as the programs know it: the standard Unicode
// text format (CF_UNICODETEXT) and the ids RegisterClipboardFormat gives for
// a name (the same id for the same name for the life of the process). On the
// desktop a registered format travels as one MIME type named after it
// (ClipboardFormatMimeType), so that every program of the suite that
// registers the same name meets the same data; Unicode text is the desktop's
// plain text.
//
// With a QGuiApplication the data goes to Qt's clipboard (the desktop's);
// without one (the text-mode editor run without a display) it stays in a
// clipboard of the process, so copy and paste still work inside it.
//
// Open/Close bracket a batch of changes that reach the desktop as one when
// the outermost Close runs: Clear drops every format, SetAsBytes adds or
// replaces one and keeps the others. A change made without Open opens and
// closes around itself.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class QMimeData;

constexpr uint16_t CF_UNICODETEXT = 13;

// 0xC000 and up, as registered formats are numbered.
uint16_t RegisterClipboardFormat(const QString& AName);
// The registered name; "" for an id never registered (and for standard ids).
QString ClipboardFormatName(uint16_t AFormat);
// "text/plain" for CF_UNICODETEXT, "application/x-" + name for a registered
// format, "" for any other id.
QString ClipboardFormatMimeType(uint16_t AFormat);

class TClipboard {
public:
    TClipboard(const TClipboard&) = delete;
    TClipboard& operator=(const TClipboard&) = delete;

    void Open();
    // Unbalanced calls are ignored.
    void Close();
    bool Opened() const { return FOpenCount > 0; }
    void Clear();

    bool HasFormat(uint16_t AFormat) const;
    // The bytes of the format; empty when the clipboard holds none. Text
    // comes as UTF-16LE code units ending with one null character.
    QByteArray GetAsBytes(uint16_t AFormat) const;
    void SetAsBytes(uint16_t AFormat, const QByteArray& ABytes);

    QString AsText() const;
    void SetAsText(const QString& AText);

private:
    friend TClipboard& Clipboard();
    TClipboard();
    ~TClipboard();
    // What the clipboard holds now (the batch being made while opened).
    const QMimeData* Current() const;
    QMimeData* Pending();
    void Commit();

    int FOpenCount = 0;
    std::unique_ptr<QMimeData> FPending;   // the batch, from Open to Close
    std::unique_ptr<QMimeData> FLocal;     // the clipboard without a desktop
};

// The process's clipboard (user-interface thread only).
TClipboard& Clipboard();
