// Records and their values: a record made by NewRecord and its values share
// one allocation, so making, reading and freeing a row touches one block.

#include "platform/db/DB.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

// ---------------------------------------------------------------- values

TRecordValues::TRecordValues(const TRecordValues& other)
{
    *this = other;
}

TRecordValues::TRecordValues(TRecordValues&& other)
{
    *this = std::move(other);
}

TRecordValues::~TRecordValues()
{
    std::destroy_n(FData, FSize);
    if (OwnsArray())
        ::operator delete(FData);
}

void TRecordValues::UseRoom(Variant* room, qsizetype capacity)
{
    // only on a record just made: nothing held yet
    FData = FRoom = room;
    FCapacity = capacity;
    FSize = 0;
}

void TRecordValues::Grow(qsizetype capacity)
{
    auto* data = static_cast<Variant*>(::operator new(size_t(capacity) * sizeof(Variant)));
    std::uninitialized_move_n(FData, FSize, data);
    std::destroy_n(FData, FSize);
    if (OwnsArray())
        ::operator delete(FData);
    FData = data;
    FCapacity = capacity;
}

void TRecordValues::reserve(qsizetype capacity)
{
    if (capacity > FCapacity)
        Grow(capacity);
}

void TRecordValues::resize(qsizetype size)
{
    if (size < 0)
        size = 0;
    if (size > FCapacity)
        Grow(size);
    if (size > FSize)
        std::uninitialized_value_construct_n(FData + FSize, size - FSize);
    else
        std::destroy_n(FData + size, FSize - size);
    FSize = size;
}

TRecordValues& TRecordValues::operator=(const TRecordValues& other)
{
    if (this == &other)
        return *this;
    if (other.FSize > FCapacity) {
        // no value kept: the old ones go before the new array is filled
        resize(0);
        Grow(other.FSize);
    }
    const qsizetype common = std::min(FSize, other.FSize);
    std::copy_n(other.FData, common, FData);
    if (other.FSize > FSize)
        std::uninitialized_copy_n(other.FData + common, other.FSize - common, FData + common);
    else
        std::destroy_n(FData + other.FSize, FSize - other.FSize);
    FSize = other.FSize;
    return *this;
}

TRecordValues& TRecordValues::operator=(TRecordValues&& other)
{
    if (this == &other)
        return *this;
    if (other.OwnsArray()) {
        // its array comes over whole; its room, if any, is no longer used
        std::destroy_n(FData, FSize);
        if (OwnsArray())
            ::operator delete(FData);
        FData = std::exchange(other.FData, nullptr);
        FSize = std::exchange(other.FSize, 0);
        FCapacity = std::exchange(other.FCapacity, 0);
        other.FRoom = nullptr;
        return *this;
    }
    // values in the other's room move one by one
    if (other.FSize > FCapacity) {
        resize(0);
        Grow(other.FSize);
    }
    const qsizetype common = std::min(FSize, other.FSize);
    std::move(other.FData, other.FData + common, FData);
    if (other.FSize > FSize)
        std::uninitialized_move_n(other.FData + common, other.FSize - common, FData + common);
    else
        std::destroy_n(FData + other.FSize, FSize - other.FSize);
    FSize = other.FSize;
    other.resize(0);
    return *this;
}

// ---------------------------------------------------------------- records

namespace {
// Gives the shared pointer's block room for the record's values after it,
// and tells where that room begins.
template <class T>
struct TRecordAllocator {
    using value_type = T;
    qsizetype slotCount = 0;
    Variant** room = nullptr;

    TRecordAllocator(qsizetype s, Variant** r) : slotCount(s), room(r) {}
    template <class U>
    TRecordAllocator(const TRecordAllocator<U>& o) : slotCount(o.slotCount), room(o.room) {}

    static constexpr size_t HeadSize(size_t n)
    {
        return (sizeof(T) * n + alignof(Variant) - 1) / alignof(Variant) * alignof(Variant);
    }
    T* allocate(size_t n)
    {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        char* block = static_cast<char*>(::operator new(HeadSize(n) + size_t(slotCount) * sizeof(Variant)));
        *room = reinterpret_cast<Variant*>(block + HeadSize(n));
        return reinterpret_cast<T*>(block);
    }
    void deallocate(T* p, size_t) noexcept { ::operator delete(p); }
    template <class U>
    bool operator==(const TRecordAllocator<U>& o) const { return slotCount == o.slotCount; }
};
}  // namespace

TRecordPtr NewRecord(qsizetype slotCount)
{
    if (slotCount < 0)
        slotCount = 0;
    Variant* room = nullptr;
    TRecordPtr record = std::allocate_shared<TRecordBuffer>(TRecordAllocator<TRecordBuffer>(slotCount, &room));
    record->Values.UseRoom(room, slotCount);
    record->Values.resize(slotCount);
    return record;
}
