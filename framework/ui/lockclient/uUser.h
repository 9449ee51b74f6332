#pragma once
// The identity of a lock-server client and the list of such identities.

#include <QList>
#include <QString>

namespace lockclient {

// At most this many characters per text: the wire form keeps short strings.
constexpr int UserTextMax = 255;

struct TUser {
    QString Login;
    QString Machine;
    QString FirstName;
    QString LastName;

    bool IsEmpty() const { return Login.isEmpty() && Machine.isEmpty() && FirstName.isEmpty() && LastName.isEmpty(); }
    // Cuts every text to UserTextMax characters.
    void Truncate();
    bool operator==(const TUser&) const = default;
};

// Login and workstation equal without regard to case; names do not count.
bool SameUser(const TUser& a, const TUser& b);

// Holds copies of the users it is given.
class TUsers {
public:
    int Count() const { return int(FItems.size()); }
    int AddUser(const TUser& user);
    void DeleteUser(int index);
    void Clear() { FItems.clear(); }
    int IndexOfUser(const QString& login) const;
    int IndexOfUser(const QString& login, const QString& machine) const;
    int IndexOfUser(const TUser& user) const;
    static bool SameUser(const TUser& a, const TUser& b) { return lockclient::SameUser(a, b); }
    const TUser& Items(int index) const;
    void SetItems(int index, const TUser& user);

private:
    QList<TUser> FItems;
};

} // namespace lockclient
