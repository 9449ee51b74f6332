/*
 * Looks up the account's full name by scanning the passwd file for the process's real user id, and
 * caches the outcome. PrepareValue calls the virtual ReadFullName once, which hands the path and
 * id to FullNameOf.
 */
#include "documents/services/uCommonMacrosUser.h"

#include <QFile>
#include <unistd.h>

namespace {
// Far above any real user database; a bigger file is not read.
constexpr qint64 MaxPasswdSize = 64 * 1024 * 1024;
} // namespace

QString TRvWindowsFullUserNameValueGenerator::PrepareValue()
{
    // A separate flag is needed because an empty name is a valid result that must not trigger
    // another look-up.
    if (!FPrepared) {
        try {
            FValue = ReadFullName();
        } catch (...) {
            // the macro's value only: a failed look-up leaves it empty
            FValue.clear();
        }
        FPrepared = true;
    }
    return FValue;
}

QString TRvWindowsFullUserNameValueGenerator::ReadFullName()
{
    return FullNameOf(QStringLiteral("/etc/passwd"), uint32_t(getuid()));
}

QString TRvWindowsFullUserNameValueGenerator::FullNameOf(const QString& APasswdFile, uint32_t AUid)
{
    QFile file(APasswdFile);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxPasswdSize)
        return QString();
    const QByteArray uid = QByteArray::number(AUid);
    while (!file.atEnd()) {
        const QByteArray line = file.readLine(MaxPasswdSize).trimmed();
        // name:password:uid:gid:comment:home:shell
        const QList<QByteArray> fields = line.split(':');
        // The comment is the fifth field, so shorter lines are passed over before its index is
        // used.
        if (fields.size() < 5 || fields.at(2) != uid)
            continue;
        const QByteArray comment = fields.at(4);
        // "Full Name,Room 5,," gives "Full Name"; without a comma the whole comment is the name.
        const qsizetype comma = comment.indexOf(',');
        return QString::fromUtf8(comma < 0 ? comment : comment.left(comma)).trimmed();
    }
    return QString();
}
