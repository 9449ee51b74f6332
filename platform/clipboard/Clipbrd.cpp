/*
 * Keeps a process-wide table of named formats and a clipboard whose changes are collected before
 * they are published. A change goes into a pending copy of the current contents; Commit then hands
 * that copy to Qt's clipboard, or keeps it in the process when there is no QGuiApplication.
 * Readers go through Current, so they see the pending copy while there is one. The open count
 * decides whether a change is committed at once or by the outermost Close.
 */
#include "platform/clipboard/Clipbrd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QMutex>
#include <QStringList>

namespace {

// Names and ByName must grow together under Lock, since an id is nothing but an index into Names.
struct TFormats {
    QMutex Lock;
    QStringList Names;                 // index i: format 0xC000 + i
    QHash<QString, uint16_t> ByName;   // exact names: the desktop's are case-sensitive
};

TFormats& Formats()
{
    static TFormats f;
    return f;
}

constexpr uint16_t FirstRegistered = 0xC000;

QClipboard* DesktopClipboard()
{
    // The cast gives null for a text-mode application object and also when there is none yet.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

void CopyFormats(const QMimeData* source, QMimeData* target)
{
    if (!source)
        return;
    for (const QString& f : source->formats())
        target->setData(f, source->data(f));
}

QByteArray TextToBytes(const QString& text)
{
    // The size counts UTF-16 units, hence the doubling; "A" becomes four bytes, two for the letter
    // and two for the null character.
    QByteArray b(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    b.append('\0').append('\0');
    return b;
}

QString BytesToText(const QByteArray& bytes)
{
    // An odd last byte is dropped by the division. The bytes 41 00 42 00 00 00 give "AB", as the
    // text is cut at the first null.
    QString s(int(bytes.size() / 2), Qt::Uninitialized);
    for (int i = 0; i < s.size(); ++i)
        s[i] = QChar(uint16_t(uint8_t(bytes[2 * i])) | uint16_t(uint8_t(bytes[2 * i + 1])) << 8);
    const int nul = int(s.indexOf(QChar(0)));
    return nul >= 0 ? s.left(nul) : s;
}

} // namespace

uint16_t RegisterClipboardFormat(const QString& AName)
{
    TFormats& f = Formats();
    QMutexLocker lock(&f.Lock);
    auto it = f.ByName.constFind(AName);
    if (it != f.ByName.constEnd())
        return *it;
    // The first name gets 0xC000, the second 0xC001.
    const uint16_t id = uint16_t(FirstRegistered + f.Names.size());
    f.Names.append(AName);
    f.ByName.insert(AName, id);
    return id;
}

QString ClipboardFormatName(uint16_t AFormat)
{
    TFormats& f = Formats();
    QMutexLocker lock(&f.Lock);
    // Standard ids give a negative index (13 - 0xC000) and so no name.
    const int i = int(AFormat) - FirstRegistered;
    return i >= 0 && i < f.Names.size() ? f.Names[i] : QString();
}

QString ClipboardFormatMimeType(uint16_t AFormat)
{
    if (AFormat == CF_UNICODETEXT)
        return QStringLiteral("text/plain");
    const QString name = ClipboardFormatName(AFormat);
    return name.isEmpty() ? QString() : QStringLiteral("application/x-") + name;
}

TClipboard::TClipboard() = default;
TClipboard::~TClipboard() = default;

TClipboard& Clipboard()
{
    static TClipboard c;
    return c;
}

const QMimeData* TClipboard::Current() const
{
    if (FPending)
        return FPending.get();
    if (QClipboard* c = DesktopClipboard())
        return c->mimeData();
    return FLocal.get();
}

QMimeData* TClipboard::Pending()
{
    if (!FPending) {
        auto batch = std::make_unique<QMimeData>();
        // Copied before FPending is set, as Current would otherwise return the empty batch and the
        // formats held so far would be lost.
        CopyFormats(Current(), batch.get());
        FPending = std::move(batch);
    }
    return FPending.get();
}

void TClipboard::Open()
{
    ++FOpenCount;
}

void TClipboard::Close()
{
    if (FOpenCount == 0)
        return;
    if (--FOpenCount == 0)
        Commit();
}

void TClipboard::Commit()
{
    if (!FPending)
        return;
    std::unique_ptr<QMimeData> data = std::move(FPending);
    if (QClipboard* c = DesktopClipboard())
        c->setMimeData(data.release()); // the clipboard owns it from here
    else
        FLocal = std::move(data);
}

void TClipboard::Clear()
{
    // An empty batch, not a null one: Pending then finds it and does not copy the old formats
    // back.
    FPending = std::make_unique<QMimeData>();
    if (FOpenCount == 0)
        Commit();
}

bool TClipboard::HasFormat(uint16_t AFormat) const
{
    const QMimeData* d = Current();
    const QString mime = ClipboardFormatMimeType(AFormat);
    if (!d || mime.isEmpty())
        return false;
    return AFormat == CF_UNICODETEXT ? d->hasText() : d->hasFormat(mime);
}

QByteArray TClipboard::GetAsBytes(uint16_t AFormat) const
{
    if (!HasFormat(AFormat))
        return QByteArray();
    // HasFormat has already ruled out a null Current.
    const QMimeData* d = Current();
    return AFormat == CF_UNICODETEXT ? TextToBytes(d->text()) : d->data(ClipboardFormatMimeType(AFormat));
}

void TClipboard::SetAsBytes(uint16_t AFormat, const QByteArray& ABytes)
{
    const QString mime = ClipboardFormatMimeType(AFormat);
    if (mime.isEmpty())
        return;
    if (AFormat == CF_UNICODETEXT)
        Pending()->setText(BytesToText(ABytes));
    else
        Pending()->setData(mime, ABytes);
    if (FOpenCount == 0)
        Commit();
}

QString TClipboard::AsText() const
{
    const QMimeData* d = Current();
    return d && d->hasText() ? d->text() : QString();
}

void TClipboard::SetAsText(const QString& AText)
{
    SetAsBytes(CF_UNICODETEXT, TextToBytes(AText));
}
