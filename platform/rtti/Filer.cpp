/*
 * Writes an object's own properties to a stream as a name and a tagged value, and reads them back.
 * TWriter and TReader answer the same DefineProperty call, so one definition serves both
 * directions: the writer emits the name and runs the write callback, the reader runs the read
 * callback only when the name matches the one ReadPropName got last. FHandled then tells whether a
 * definition took the value or SkipValue has to pass over it. Numbers and lengths are
 * little-endian on every platform.
 */
#include "platform/rtti/Filer.h"

#include "platform/rtl/Exceptions.h"
#include <QtEndian>
#include <cstring>

namespace {

enum : uint8_t {
    TagInteger = 0x02,
    TagFloat = 0x03,
    TagString = 0x04,
    TagFalse = 0x05,
    TagTrue = 0x06,
    TagBinary = 0x07,
    TagList = 0x08,
    TagNull = 0x00,  // end of a list
};

constexpr int MaxListDepth = 64;

[[noreturn]] void BadData()
{
    throw EReadError(QStringLiteral("Invalid property data"));
}

} // namespace

TFiler::~TFiler() = default;

// ---------------------------------------------------------------- writer

void TWriter::WriteTag(uint8_t tag)
{
    FStream.WriteBuffer(&tag, 1);
}

void TWriter::WritePropName(const QString& name)
{
    const QByteArray bytes = name.toUtf8();
    // The limit counts UTF-8 bytes, since the length is stored in one byte: 200 two-byte letters
    // make 400 and are refused. ReadPropName rejects a zero length.
    if (bytes.isEmpty() || bytes.size() > 255)
        throw EWriteError(QStringLiteral("Invalid property name: %1").arg(name));
    const uint8_t n = uint8_t(bytes.size());
    FStream.WriteBuffer(&n, 1);
    FStream.WriteBytes(bytes);
}

void TWriter::DefineProperty(const QString& name, const TReaderProc&, const TWriterProc& writeData, bool hasData)
{
    if (!hasData || !writeData)
        return;
    WritePropName(name);
    writeData(*this);
}

void TWriter::DefineBinaryProperty(const QString& name, const TStreamProc&, const TStreamProc& writeData, bool hasData)
{
    if (!hasData || !writeData)
        return;
    // Collected in memory first, because the length stands before the data; if writeData throws,
    // nothing of this property has reached the stream.
    TMemoryStream data;
    writeData(data);
    WritePropName(name);
    WriteTag(TagBinary);
    const uint32_t n = qToLittleEndian(uint32_t(data.Size()));
    FStream.WriteBuffer(&n, 4);
    FStream.WriteBytes(data.Data());
}

void TWriter::WriteInteger(int64_t value)
{
    WriteTag(TagInteger);
    const int64_t v = qToLittleEndian(value);
    FStream.WriteBuffer(&v, 8);
}

void TWriter::WriteFloat(double value)
{
    WriteTag(TagFloat);
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    bits = qToLittleEndian(bits);
    FStream.WriteBuffer(&bits, 8);
}

void TWriter::WriteString(const QString& value)
{
    const QByteArray bytes = value.toUtf8();
    WriteTag(TagString);
    const uint32_t n = qToLittleEndian(uint32_t(bytes.size()));
    FStream.WriteBuffer(&n, 4);
    FStream.WriteBytes(bytes);
}

void TWriter::WriteBoolean(bool value)
{
    // The tag itself is the value; no bytes follow.
    WriteTag(value ? TagTrue : TagFalse);
}

void TWriter::WriteListBegin()
{
    WriteTag(TagList);
}

void TWriter::WriteListEnd()
{
    WriteTag(TagNull);
}

// ---------------------------------------------------------------- reader

bool TReader::EndOfStream()
{
    return FStream.Position() >= FStream.Size();
}

uint8_t TReader::ReadTag()
{
    uint8_t tag = 0;
    if (FStream.Read(&tag, 1) != 1)
        BadData();
    return tag;
}

uint8_t TReader::PeekTag()
{
    const uint8_t tag = ReadTag();
    FStream.Seek(-1, soCurrent);
    return tag;
}

uint32_t TReader::ReadLength()
{
    uint32_t n = 0;
    if (FStream.Read(&n, 4) != 4)
        BadData();
    n = qFromLittleEndian(n);
    // Checked before the caller reads, so a length of 1000 with 20 bytes left fails here and not
    // in a large allocation.
    if (int64_t(n) > FStream.Size() - FStream.Position())
        BadData();
    return n;
}

void TReader::Expect(uint8_t tag)
{
    if (ReadTag() != tag)
        BadData();
}

void TReader::ReadPropName()
{
    const uint8_t n = ReadTag();
    if (n == 0 || n > FStream.Size() - FStream.Position())
        BadData();
    FPropName = QString::fromUtf8(FStream.ReadBytes(n));
    FHandled = false;
}

void TReader::DefineProperty(const QString& name, const TReaderProc& readData, const TWriterProc&, bool)
{
    if (FHandled || !readData || name.compare(FPropName, Qt::CaseInsensitive) != 0)
        return;
    // From here a second definition of the same name is passed over, so it cannot read into the
    // next property.
    FHandled = true;
    readData(*this);
}

void TReader::DefineBinaryProperty(const QString& name, const TStreamProc& readData, const TStreamProc&, bool)
{
    if (FHandled || !readData || name.compare(FPropName, Qt::CaseInsensitive) != 0)
        return;
    FHandled = true;
    Expect(TagBinary);
    // The callback gets a stream holding just these bytes, so however much it reads, FStream
    // stands right after the value.
    TMemoryStream data(FStream.ReadBytes(ReadLength()));
    readData(data);
}

void TReader::SkipValue()
{
    // Nested lists are followed with a counter, not recursion. For a list of one integer, the tags
    // TagList, TagInteger and TagNull leave depth at 1, 1 and 0, which ends the loop; a plain
    // value ends it after one pass.
    int depth = 0;
    do {
        switch (ReadTag()) {
        case TagInteger:
        case TagFloat:
            if (FStream.Size() - FStream.Position() < 8)
                BadData();
            FStream.Seek(8, soCurrent);
            break;
        case TagString:
        case TagBinary:
            FStream.Seek(ReadLength(), soCurrent);
            break;
        case TagFalse:
        case TagTrue:
            break;
        case TagList:
            if (++depth > MaxListDepth)
                BadData();
            break;
        case TagNull:
            if (--depth < 0)
                BadData();
            break;
        default:
            BadData();
        }
    } while (depth > 0);
}

int64_t TReader::ReadInteger()
{
    Expect(TagInteger);
    int64_t v = 0;
    if (FStream.Read(&v, 8) != 8)
        BadData();
    return qFromLittleEndian(v);
}

double TReader::ReadFloat()
{
    Expect(TagFloat);
    uint64_t bits = 0;
    if (FStream.Read(&bits, 8) != 8)
        BadData();
    bits = qFromLittleEndian(bits);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

QString TReader::ReadString()
{
    Expect(TagString);
    return QString::fromUtf8(FStream.ReadBytes(ReadLength()));
}

bool TReader::ReadBoolean()
{
    const uint8_t tag = ReadTag();
    if (tag != TagFalse && tag != TagTrue)
        BadData();
    return tag == TagTrue;
}

void TReader::ReadListBegin()
{
    Expect(TagList);
}

void TReader::ReadListEnd()
{
    Expect(TagNull);
}

bool TReader::EndOfList()
{
    // The end mark stays unread, so ReadListEnd still has to follow. At the end of the stream this
    // raises EReadError and does not give true.
    return PeekTag() == TagNull;
}
