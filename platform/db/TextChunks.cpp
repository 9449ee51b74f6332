#include "platform/db/TextChunks.h"

#include <algorithm>

namespace {
using TBlock = QTypedArrayData<char16_t>;
}

TTextChunks::~TTextChunks() { Release(); }

void TTextChunks::Release()
{
    // our reference and those kept for texts never made go in one step
    const int drop = 1 + (FReserved - FHanded);
    if (FBlock && FBlock->ref_.fetchAndAddOrdered(-drop) == drop)
        TBlock::deallocate(FBlock);
    FBlock = nullptr;
    FNext = FEnd = nullptr;
    FHanded = 0;
}

char16_t* TTextChunks::Reserve(qsizetype units)
{
    if (units < 0)
        units = 0;
    // one unit more for the terminating zero a QString keeps after its text
    if (units > ShortText) {
        FInOwn = true;
        FOwn = QString(units, Qt::Uninitialized);
        return reinterpret_cast<char16_t*>(FOwn.data());
    }
    FInOwn = false;
    if (!FBlock || FEnd - FNext < units + 1) {
        Release();
        // blocks grow from small ones: a table of a few rows keeps little
        const qsizetype size = std::max(FGrowth, units + 1);
        FGrowth = std::min(FGrowth * 2, BlockUnits);
        auto [header, data] = TBlock::allocate(size);
        if (!header)
            qBadAlloc();
        // a reference for every text the block can hold (each takes at least
        // two units, one and its zero) is taken now, so handing one out needs
        // no atomic step: nobody else sees the block yet
        FReserved = int(size / 2);
        header->ref_.storeRelaxed(1 + FReserved);
        FBlock = header;
        FHanded = 0;
        FNext = data;
        FEnd = data + size;
    }
    return FNext;
}

QString TTextChunks::Take(qsizetype used)
{
    if (FInOwn) {
        FInOwn = false;
        if (used <= 0) {
            FOwn = QString();
            return QString();
        }
        FOwn.truncate(used);
        return std::move(FOwn);
    }
    if (used <= 0)
        return QString();
    char16_t* text = FNext;
    text[used] = 0;
    FNext += used + 1;
    ++FHanded;  // one of the references taken with the block
    return QString(QString::DataPointer(static_cast<TBlock*>(FBlock), text, used));
}

QString TTextChunks::CopyElsewhere(QStringView text)
{
    char16_t* room = Reserve(text.size());
    std::copy_n(text.utf16(), text.size(), room);
    return Take(text.size());
}
