#pragma once
// What the lock client's units share: the socket error and the result codes.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"

namespace lockclient {

// A socket-level failure of the lock-server connection.
class ESocketError : public Exception {
public:
    ESocketError() = default;
    ESocketError(const QString& message, int code) : Exception(message), FErrorCode(code) {}
    ESocketError(const QString& format, std::initializer_list<Variant> args, int code)
        : Exception(format, args), FErrorCode(code) {}
    static ESocketError Create(const QString& message, int code) { return ESocketError(message, code); }
    static ESocketError CreateFmt(const QString& format, std::initializer_list<Variant> args, int code)
    {
        return ESocketError(format, args, code);
    }
    int ErrorCode() const { return FErrorCode; }
    const char* ClassName() const override { return "ESocketError"; }
    bool InheritsFrom(const char* className) const override
    {
        return qstrcmp(className, "ESocketError") == 0 || Exception::InheritsFrom(className);
    }
    [[noreturn]] void Raise() const override { throw *this; }
    std::shared_ptr<Exception> Clone() const override { return std::make_shared<ESocketError>(*this); }

private:
    int FErrorCode = 0;
};

// Result codes of every lock operation (0 always means done).
enum : int {
    lrOk = 0,
    lrRecordLocked = 1,     // held by another user (or an exclusive lock of the requester)
    lrNothingToUnlock = 2,
    lrMarkedDeleted = 3,
    lrNotMarkedDeleted = 4,
    lrOtherUsersLock = 5,   // table lock or deletion mark of another user
    lrMonitorFailed = 6,
    lrTableLocked = 8,
};

// Texts of the connection.
// How long a lock manager waits for a reply by default (milliseconds): a
// server that accepts but never answers must not hold the user for long.
inline constexpr int DefaultLockReadTimeout = 5000;

inline const char* const SNoActiveServer = "There is no active server";
inline const char* const SConnectionLost = "Connection lost.";
inline const char* const SConnectionClosed = "Connection closed.";
inline const char* const SSendError = "Error %d while sending data.";
inline const char* const SNonBlockingError = "Error %d while becoming non blocking mode socket.";
// Our own: a peer that breaks the framing, or a reply that never comes.
inline const char* const SBadFrame = "The lock server sent data that is not a valid message.";
inline const char* const SReplyTimeout = "The lock server did not answer within %d ms.";

} // namespace lockclient
