// Records and their values: a record made by NewRecord and its values share
// one allocation, so making, reading and freeing a row touches one block.

#include "platform/db/DB.h"

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>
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
    FData = room;
    FCapacity = unsigned(capacity);
    FOwnsArray = false;
    FSize = 0;
}

void TRecordValues::Grow(qsizetype capacity)
{
    if (capacity > MaxCount)
        throw std::length_error("TRecordValues: too many values");
    auto* data = static_cast<Variant*>(::operator new(size_t(capacity) * sizeof(Variant)));
    std::uninitialized_move_n(FData, FSize, data);
    std::destroy_n(FData, FSize);
    if (OwnsArray())
        ::operator delete(FData);
    FData = data;
    FCapacity = unsigned(capacity);
    FOwnsArray = true;
}

void TRecordValues::reserve(qsizetype capacity)
{
    if (capacity > qsizetype(FCapacity))
        Grow(capacity);
}

void TRecordValues::resize(qsizetype size)
{
    if (size < 0)
        size = 0;
    if (size > qsizetype(FCapacity))
        Grow(size);
    if (size > FSize)
        std::uninitialized_value_construct_n(FData + FSize, size - FSize);
    else
        std::destroy_n(FData + size, FSize - size);
    FSize = int(size);
}

TRecordValues& TRecordValues::operator=(const TRecordValues& other)
{
    if (this == &other)
        return *this;
    if (other.FSize > int(FCapacity)) {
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
        FCapacity = other.FCapacity;
        FOwnsArray = true;
        other.FCapacity = 0;
        other.FOwnsArray = false;
        return *this;
    }
    // values in the other's room move one by one
    if (other.FSize > int(FCapacity)) {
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
// What the next record allocation is for: the number of values to make room
// for, and where that room began. Set by NewRecord around the one
// allocation, so the allocator has no state of its own and the shared
// pointer's block keeps no copy of it (sixteen bytes less a row).
struct TRecordRequest {
    qsizetype slotCount = 0;
    Variant* room = nullptr;
};
thread_local TRecordRequest tRecordRequest;

// Gives the shared pointer's block room for the record's values after it.
template <class T>
struct TRecordAllocator {
    using value_type = T;

    TRecordAllocator() = default;
    template <class U>
    TRecordAllocator(const TRecordAllocator<U>&) {}

    static constexpr size_t HeadSize(size_t n)
    {
        return (sizeof(T) * n + alignof(Variant) - 1) / alignof(Variant) * alignof(Variant);
    }
    T* allocate(size_t n)
    {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        TRecordRequest& request = tRecordRequest;
        char* block = static_cast<char*>(::operator new(HeadSize(n) + size_t(request.slotCount) * sizeof(Variant)));
        request.room = reinterpret_cast<Variant*>(block + HeadSize(n));
        return reinterpret_cast<T*>(block);
    }
    void deallocate(T* p, size_t) noexcept { ::operator delete(p); }
    template <class U>
    bool operator==(const TRecordAllocator<U>&) const { return true; }
};
}  // namespace

TRecordPtr NewRecord(qsizetype slotCount)
{
    if (slotCount < 0)
        slotCount = 0;
    if (slotCount > TRecordValues::MaxCount)
        throw std::length_error("NewRecord: too many values");
    TRecordRequest& request = tRecordRequest;
    request.slotCount = slotCount;
    TRecordPtr record = std::allocate_shared<TRecordBuffer>(TRecordAllocator<TRecordBuffer>());
    record->Values.UseRoom(request.room, slotCount);
    record->Values.resize(slotCount);
    return record;
}
