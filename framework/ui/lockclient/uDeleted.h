#pragma once
// Deletion marks of one table: which records are being deleted and by whom.

#include "framework/ui/lockclient/uUser.h"
#include <memory>
#include <vector>

namespace lockclient {

class TDeletedRecord {
public:
    TDeletedRecord(int id, const TUser& user) : fId(id), fUser(user) {}
    int Id() const { return fId; }
    const TUser& User() const { return fUser; }

private:
    int fId;
    TUser fUser;
};

// Owns its marks.
class TDeletedRecords {
public:
    TDeletedRecords() = default;
    TDeletedRecords(const TDeletedRecords& other) { Assign(other); }
    TDeletedRecords& operator=(const TDeletedRecords& other) { Assign(other); return *this; }

    int Count() const { return int(FItems.size()); }
    int AddRecord(int id, const TUser& user);
    void DeleteRecord(int index);
    void Clear() { FItems.clear(); }
    int IndexOfRecord(int id) const;
    TDeletedRecord& Items(int index) const;
    void Assign(const TDeletedRecords& other);

private:
    std::vector<std::unique_ptr<TDeletedRecord>> FItems;
};

} // namespace lockclient
