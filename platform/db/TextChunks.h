#pragma once
// Texts of a table made side by side in shared blocks instead of one
// allocation each.
//
// Ownership: every text made here is an ordinary QString that holds one
// reference to its block (Qt's implicit sharing); the maker holds the
// references of the texts it has not made yet, and one of its own, while it
// fills the block. A block goes when the last of them lets go, so
// a text outlives its maker and its table safely. A text changed while
// another text or the maker still refers to its block is copied first, as
// any shared QString is. One maker serves one thread.

#include <QString>
#include <algorithm>

class TTextChunks {
public:
    TTextChunks() = default;
    ~TTextChunks();
    TTextChunks(const TTextChunks&) = delete;
    TTextChunks& operator=(const TTextChunks&) = delete;

    // Room for `units` UTF-16 code units, to be filled and then handed out by
    // Take before the next call; never null.
    char16_t* Reserve(qsizetype units);
    // The first `used` units of the room Reserve gave (used <= units) as a text.
    QString Take(qsizetype used);
    // A copy of a text (a null text for an empty one). Inline: a table
    // filled row by row copies most of its texts into the block at hand.
    QString Copy(QStringView text)
    {
        const qsizetype n = text.size();
        if (n > 0 && n <= ShortText && FEnd - FNext > n) {
            char16_t* room = FNext;
            std::copy_n(text.utf16(), n, room);
            room[n] = 0;
            FNext += n + 1;
            ++FHanded;  // one of the references taken with the block
            return QString(QString::DataPointer(static_cast<QTypedArrayData<char16_t>*>(FBlock), room, n));
        }
        return CopyElsewhere(text);
    }
    // Texts of up to this many units share blocks; longer ones get their own.
    static constexpr qsizetype ShortText = 512;

private:
    // Copy of a text that is empty or does not fit the block at hand.
    QString CopyElsewhere(QStringView text);
    void Release();
    // The largest block holds this many units: a short text leaves at most a
    // quarter of it unused. The first block is small.
    static constexpr qsizetype BlockUnits = 4 * ShortText;
    qsizetype FGrowth = 64;        // the next block's size
    QArrayData* FBlock = nullptr;  // the block being filled (one reference ours)
    int FReserved = 0;             // references kept for its texts
    int FHanded = 0;               // texts made in it, each with one of those
    char16_t* FNext = nullptr;     // its first free unit
    char16_t* FEnd = nullptr;
    QString FOwn;                  // room for a long text, made alone
    bool FInOwn = false;
};
