#pragma once
// The list the lock tables are made of: it owns its items (removing one
// frees it) and copies them deeply.

#include "platform/rtl/Exceptions.h"
#include <functional>
#include <memory>
#include <vector>

namespace lockclient {

// Raises the platform's list-index error for an index outside the list.
void CheckListIndex(int index, int count);

template <class T>
class TLockOwnedList {
public:
    TLockOwnedList() = default;
    TLockOwnedList(const TLockOwnedList& other) { Assign(other); }
    TLockOwnedList& operator=(const TLockOwnedList& other)
    {
        Assign(other);
        return *this;
    }

    int Count() const { return int(FItems.size()); }
    int Add(std::unique_ptr<T> item)
    {
        FItems.push_back(std::move(item));
        return Count() - 1;
    }
    void Delete(int index)
    {
        CheckListIndex(index, Count());
        FItems.erase(FItems.begin() + index);
    }
    void Clear() { FItems.clear(); }
    T& Items(int index) const
    {
        CheckListIndex(index, Count());
        return *FItems[size_t(index)];
    }
    // Index of the first item that `match` accepts, or -1.
    int IndexOf(const std::function<bool(const T&)>& match) const
    {
        for (int i = 0; i < Count(); ++i)
            if (match(*FItems[size_t(i)]))
                return i;
        return -1;
    }
    void Assign(const TLockOwnedList& other)
    {
        if (&other == this)
            return;
        std::vector<std::unique_ptr<T>> copy;
        copy.reserve(other.FItems.size());
        for (const auto& item : other.FItems)
            copy.push_back(std::make_unique<T>(*item));
        FItems = std::move(copy);
    }

private:
    std::vector<std::unique_ptr<T>> FItems;
};

} // namespace lockclient
