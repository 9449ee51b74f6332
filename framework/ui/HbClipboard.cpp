/*
 * Moves bytes between a stream and the clipboard as one block held in memory.
 */
#include "framework/ui/HbClipboard.h"
#include "platform/rtl/Streams.h"
#include <QClipboard>
#include <QMimeData>

void CopyStreamToClipboard(QClipboard* clipboard, const QString& format, TStream& stream)
{
    const int64_t remaining = stream.Size() - stream.Position();
    // Read before the mime object is made, so a read that raises leaks nothing and leaves the
    // clipboard alone. A stream at its end puts an empty block there.
    QByteArray block = remaining > 0 ? stream.ReadBytes(remaining) : QByteArray();
    auto* data = new QMimeData();
    data->setData(format, block);
    clipboard->setMimeData(data); // the clipboard owns the data from here
}

void CopyStreamFromClipboard(QClipboard* clipboard, const QString& format, TStream& stream)
{
    const QMimeData* data = clipboard->mimeData();
    if (!data || !data->hasFormat(format))
        return;
    stream.WriteBytes(data->data(format));
}
