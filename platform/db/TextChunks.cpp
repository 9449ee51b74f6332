#include "platform/db/TextChunks.h"

namespace {
using TBlock = QTypedArrayData<char16_t>;
}

TTextChunks::~TTextChunks() { Release(); }

void TTextChunks::Release()
{
    if (FBlock && !FBlock->deref())
        TBlock::deallocate(FBlock);
    FBlock = nullptr;
    FNext = FEnd = nullptr;
}

char16_t* TTextChunks::Reserve(qsizetype units)
{
    if (units < 0)
        units = 0;
    // one unit more for the terminating zero a QString keeps after its text
    if (units > BlockUnits / 4) {
        FInOwn = true;
        FOwn = QString(units, Qt::Uninitialized);
        return reinterpret_cast<char16_t*>(FOwn.data());
    }
    FInOwn = false;
    if (!FBlock || FEnd - FNext < units + 1) {
        Release();
        auto [header, data] = TBlock::allocate(BlockUnits);
        if (!header)
            qBadAlloc();
        FBlock = header;
        FNext = data;
        FEnd = data + BlockUnits;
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
    FBlock->ref();
    return QString(QString::DataPointer(static_cast<TBlock*>(FBlock), text, used));
}
