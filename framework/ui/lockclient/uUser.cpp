/*
 * Compares client identities and keeps an indexed list of copies. SameUser ignores case and the
 * personal names, and the IndexOfUser overload taking a TUser follows it, while the two text
 * overloads match exactly: a stored "ADMIN" is not found as "admin" by login text. Searches return
 * the first match or -1.
 */
#include "framework/ui/lockclient/uUser.h"
#include "framework/ui/lockclient/LockOwnedList.h"

namespace lockclient {

void TUser::Truncate()
{
    for (QString* s : {&Login, &Machine, &FirstName, &LastName})
        if (s->size() > UserTextMax)
            s->truncate(UserTextMax);
}

bool SameUser(const TUser& a, const TUser& b)
{
    return a.Login.compare(b.Login, Qt::CaseInsensitive) == 0 && a.Machine.compare(b.Machine, Qt::CaseInsensitive) == 0;
}

// Appends without looking for an equal user, so duplicates are possible; call IndexOfUser first
// where they matter.
int TUsers::AddUser(const TUser& user)
{
    FItems.append(user);
    return int(FItems.size()) - 1;
}

void TUsers::DeleteUser(int index)
{
    CheckListIndex(index, Count());
    FItems.removeAt(index);
}

int TUsers::IndexOfUser(const QString& login) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[i].Login == login)
            return i;
    return -1;
}

int TUsers::IndexOfUser(const QString& login, const QString& machine) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[i].Login == login && FItems[i].Machine == machine)
            return i;
    return -1;
}

int TUsers::IndexOfUser(const TUser& user) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameUser(FItems[i], user))
            return i;
    return -1;
}

const TUser& TUsers::Items(int index) const
{
    CheckListIndex(index, Count());
    return FItems[index];
}

void TUsers::SetItems(int index, const TUser& user)
{
    CheckListIndex(index, Count());
    FItems[index] = user;
}

} // namespace lockclient
