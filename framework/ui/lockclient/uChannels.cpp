/*
 * Turns typed values into the bytes of lock-server frames and back, and keeps the list of open
 * channels. Writes collect in a channel's send buffer until Send passes them to the socket stream
 * under the channel's id. Received bytes are appended by WriteReadBuffer and consumed by the Read
 * methods, which first wait on the stream. The two buffers have separate locks, so reading does
 * not hold up writing. Integers travel little-endian, strings as a byte count followed by ANSI
 * bytes.
 */
#include "framework/ui/lockclient/uChannels.h"
#include "framework/ui/lockclient/uSocketStream.h"
#include "platform/rtl/AnsiCodePage.h"
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace lockclient {

void DoubleToExtended(double value, unsigned char out[10])
{
    std::memset(out, 0, 10);
    quint64 mantissa = 0;
    int exponent = 0; // biased, 15 bits
    const bool negative = std::signbit(value);
    if (std::isnan(value)) {
        exponent = 0x7FFF;
        mantissa = 0xC000000000000000ULL;
    } else if (std::isinf(value)) {
        exponent = 0x7FFF;
        mantissa = 0x8000000000000000ULL;
    } else if (value != 0) {
        int e = 0;
        const double m = std::frexp(std::fabs(value), &e); // m in [0.5, 1)
        // m is below 1, so the product stays under 2^64, and at least 0.5, so the top bit,
        // explicit in this format, is set. For 2.5, m is 0.625 and the mantissa
        // 0xA000000000000000.
        mantissa = quint64(std::ldexp(m, 64));
        // frexp scales to [0.5, 1) but the format to [1, 2), hence e - 1: for 2.5, e is 2 and the
        // exponent 16384.
        exponent = e - 1 + 16383;
    }
    qToLittleEndian<quint64>(mantissa, out);
    const quint16 se = quint16(exponent | (negative ? 0x8000 : 0));
    qToLittleEndian<quint16>(se, out + 8);
}

double ExtendedToDouble(const unsigned char in[10])
{
    const quint64 mantissa = qFromLittleEndian<quint64>(in);
    const quint16 se = qFromLittleEndian<quint16>(in + 8);
    const bool negative = (se & 0x8000) != 0;
    const int exponent = se & 0x7FFF;
    double v;
    // The shift drops the explicit top bit; if nothing is left the value is an infinity, otherwise
    // a NaN.
    if (exponent == 0x7FFF)
        v = (mantissa << 1) == 0 ? INFINITY : NAN;
    else if (exponent == 0 && mantissa == 0)
        v = 0;
    else
        v = std::ldexp(double(mantissa), exponent - 16383 - 63);
    return negative ? -v : v;
}

void TChannel::WriteBuffer(const void* buffer, int size)
{
    std::lock_guard lock(FWriteLock);
    fSendData.append(static_cast<const char*>(buffer), size);
}

void TChannel::WriteByte(quint8 value) { WriteBuffer(&value, 1); }
void TChannel::WriteBoolean(bool value) { WriteByte(value ? 1 : 0); }

void TChannel::WriteInteger(qint32 value)
{
    char b[4];
    qToLittleEndian<qint32>(value, b);
    WriteBuffer(b, 4);
}

void TChannel::WriteInt64(qint64 value)
{
    char b[8];
    qToLittleEndian<qint64>(value, b);
    WriteBuffer(b, 8);
}

void TChannel::WriteFloat(double value)
{
    unsigned char b[10];
    DoubleToExtended(value, b);
    WriteBuffer(b, 10);
}

void TChannel::WriteString(const QString& value)
{
    const QByteArray bytes = StringToAnsi(value);
    char len[4];
    qToLittleEndian<qint32>(qint32(bytes.size()), len);
    // One lock spans length and text, so another thread's write cannot land between them. The
    // mutex is not recursive, so WriteBuffer cannot be called here.
    std::lock_guard lock(FWriteLock);
    fSendData.append(len, 4);
    fSendData.append(bytes);
}

void TChannel::WriteUser(const TUser& user)
{
    WriteString(user.Login);
    WriteString(user.Machine);
    WriteString(user.FirstName);
    WriteString(user.LastName);
}

void TChannel::Send()
{
    // Held over both steps: bytes appended between the hand-over and the clear would be lost
    // unsent.
    std::lock_guard lock(FWriteLock);
    FSocketStream->WriteBuffer(fSendData.constData(), int(fSendData.size()), FId);
    fSendData.clear();
}

void TChannel::WriteReadBuffer(const char* buffer, int size)
{
    std::lock_guard lock(FReadLock);
    fReadData.append(buffer, size);
}

int TChannel::Available()
{
    std::lock_guard lock(FReadLock);
    return int(fReadData.size()) - fReadPos;
}

bool TChannel::ReadBuffer(void* buffer, int size)
{
    if (size <= 0)
        return true;
    // Waits before taking FReadLock, which WriteReadBuffer needs to deliver the bytes. On failure
    // the buffer is zeroed, so the typed reads decode it as 0 or false.
    if (!FSocketStream->WaitForBytes(this, size)) {
        std::memset(buffer, 0, size_t(size));
        return false;
    }
    std::lock_guard lock(FReadLock);
    std::memcpy(buffer, fReadData.constData() + fReadPos, size_t(size));
    fReadPos += size;
    // Bytes read are dropped once they are the larger part of the buffer,
    // so a long-lived notification channel does not grow for ever.
    if (fReadPos > 65536 && fReadPos * 2 > fReadData.size()) {
        // With 70000 of 100000 bytes read, the remaining 30000 move to the front.
        fReadData.remove(0, fReadPos);
        fReadPos = 0;
    }
    return true;
}

quint8 TChannel::ReadByte()
{
    quint8 v = 0;
    ReadBuffer(&v, 1);
    return v;
}

bool TChannel::ReadBoolean() { return ReadByte() != 0; }

qint32 TChannel::ReadInteger()
{
    char b[4];
    ReadBuffer(b, 4);
    return qFromLittleEndian<qint32>(b);
}

qint64 TChannel::ReadInt64()
{
    char b[8];
    ReadBuffer(b, 8);
    return qFromLittleEndian<qint64>(b);
}

double TChannel::ReadFloat()
{
    unsigned char b[10];
    ReadBuffer(b, 10);
    return ExtendedToDouble(b);
}

QString TChannel::ReadString()
{
    const qint32 n = ReadInteger();
    if (n <= 0)
        return QString();
    // Checked before the allocation, so a corrupt length cannot claim up to 2 GB.
    if (n > MaxStringLength) {
        FSocketStream->BreakConnection(QString::fromUtf8(SBadFrame));
        return QString();
    }
    QByteArray bytes(n, Qt::Uninitialized);
    if (!ReadBuffer(bytes.data(), n))
        return QString();
    return AnsiToString(bytes);
}

TUser TChannel::ReadUser()
{
    // The field order must mirror WriteUser.
    TUser u;
    u.Login = ReadString();
    u.Machine = ReadString();
    u.FirstName = ReadString();
    u.LastName = ReadString();
    u.Truncate();
    return u;
}

TChannel* TChannels::GetChannel(qint64 id)
{
    std::lock_guard lock(FLock);
    return GetChannelLocked(id);
}

// The caller holds FLock, as GetChannel does; one thread must not lock it twice.
TChannel* TChannels::GetChannelLocked(qint64 id)
{
    for (TChannel* c : FItems)
        if (c->Id() == id)
            return c;
    auto* c = new TChannel(FSocketStream, id);
    FItems.append(c);
    return c;
}

TChannel* TChannels::AddChannel(qint64 id)
{
    // No search for an existing id: the caller passes one not in use, since lookups and
    // DeleteChannel stop at the first match.
    std::lock_guard lock(FLock);
    auto* c = new TChannel(FSocketStream, id);
    FItems.append(c);
    return c;
}

void TChannels::DeleteChannel(qint64 id)
{
    std::lock_guard lock(FLock);
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems[i]->Id() == id) {
            delete FItems.takeAt(i);
            return;
        }
}

void TChannels::DeleteChannelLocked(TChannel* channel)
{
    // A pointer no longer in the list is left alone, so a channel already removed is not freed
    // twice.
    if (FItems.removeOne(channel))
        delete channel;
}

void TChannels::Clear()
{
    std::lock_guard lock(FLock);
    qDeleteAll(FItems);
    FItems.clear();
}

int TChannels::Count()
{
    std::lock_guard lock(FLock);
    return int(FItems.size());
}

} // namespace lockclient
