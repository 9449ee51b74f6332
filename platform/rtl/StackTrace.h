#pragma once
// The call stack of the moment an exception is made: taken as bare return
// addresses (cheap enough for every exception), named only when someone asks
// (an error report): function names from the binary's symbols, source file
// and line from its debug information when it has them.

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TStackTrace {
public:
    struct TFrame {
        uintptr_t Address = 0;
        QString Function;  // demangled; empty when no symbol covers the address
        QString File;      // source file; empty without debug information
        int Line = 0;
    };

    // The stack of the caller, its own frame first; `skip` more frames left out.
    static std::shared_ptr<const TStackTrace> Capture(int skip = 0);

    const std::vector<uintptr_t>& Addresses() const { return FAddresses; }
    // Every frame named (reads the program's debug information on first use);
    // a function inlined at an address is a frame of its own, before the one
    // it was inlined into.
    QList<TFrame> Resolve() const;
    // The frames of one address, innermost first (one, unnamed, when nothing
    // is known of it).
    static QList<TFrame> ResolveAddress(uintptr_t AAddress);

    static constexpr int MaxFrames = 48;

private:
    std::vector<uintptr_t> FAddresses;
};
