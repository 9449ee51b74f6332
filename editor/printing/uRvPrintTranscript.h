#pragma once
// Print-queue transcripts (docs/formats/print-queue.md): a UTF-8 text of
// queue-writer operations, one a line, and the queue stream they write.
// PrintTranscriptOf is the exact inverse of PrintTranscriptCompose: composing
// the transcript of a queue writes the same units again.

#include "editor/printing/uRvPrintQueue.h"
#include <QByteArray>
#include <QString>
#include <stdexcept>

// A malformed transcript, or a queue no transcript can write; the message
// names the line or the unit.
class EPrintTranscript : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Calls the writer's operation of each line in order.
void PrintTranscriptCompose(const QString& AText, IRvPrintQueue& AQueue);
// The queue units the transcript writes.
QString PrintTranscriptUnits(const QString& AText);
// The transcript of the units: a run of text is one Enqueue line, every
// escape sequence the line of its operation; a sequence no operation writes
// (one a form enqueues as text, such as code 19) an Enqueue of its units
// with its code in a comment. A sequence cut short is refused.
QString PrintTranscriptOf(const QString& AUnits);

// The queue file: the units in order, two bytes each, little-endian. An odd
// number of bytes is refused.
QByteArray PrintQueueFileBytes(const QString& AUnits);
QString PrintQueueFileUnits(const QByteArray& ABytes);
