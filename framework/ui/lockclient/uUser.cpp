#include "framework/ui/lockclient/uUser.h"
#include "platform/rtl/Exceptions.h"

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

int TUsers::AddUser(const TUser& user)
{
    FItems.append(user);
    return int(FItems.size()) - 1;
}

static void CheckIndex(int index, int count)
{
    if (index < 0 || index >= count)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

void TUsers::DeleteUser(int index)
{
    CheckIndex(index, Count());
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
    CheckIndex(index, Count());
    return FItems[index];
}

void TUsers::SetItems(int index, const TUser& user)
{
    CheckIndex(index, Count());
    FItems[index] = user;
}

} // namespace lockclient
