#pragma once
// Streams through the clipboard in a format of the caller's own (a MIME type
// such as "application/x-carvantis-section").

#include <QString>

class QClipboard;
class TStream;

// Puts the stream's remaining bytes (from its position to its end) on the
// clipboard under format. Nothing is put there when reading fails.
void CopyStreamToClipboard(QClipboard* clipboard, const QString& format, TStream& stream);
// Writes the clipboard's data of format to the stream at its position;
// nothing happens when the clipboard has none.
void CopyStreamFromClipboard(QClipboard* clipboard, const QString& format, TStream& stream);
