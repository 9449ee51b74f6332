/*
 * Converts interface ids to and from text and keeps the process-wide table that maps an id to a
 * cast function and a name. The templates in the header add an entry when an interface type is
 * first used, and QueryInterfaceOf later looks the id up to turn an object into the requested
 * interface pointer. An id other than IInterface's own is therefore found only once it has been
 * added. One read-write lock guards both the table and the clash list.
 */
#include "platform/rtti/InterfaceNames.h"
#include "platform/rtti/Interfaces.h"
#include <QHash>
#include <QReadWriteLock>
#include <QRegularExpression>
#include <QUuid>

QString GUIDToString(const TGUID& g)
{
    return QStringLiteral("{%1-%2-%3-%4%5-%6%7%8%9%10%11}")
        .arg(g.D1, 8, 16, QLatin1Char('0'))
        .arg(g.D2, 4, 16, QLatin1Char('0'))
        .arg(g.D3, 4, 16, QLatin1Char('0'))
        .arg(g.D4[0], 2, 16, QLatin1Char('0'))
        .arg(g.D4[1], 2, 16, QLatin1Char('0'))
        .arg(g.D4[2], 2, 16, QLatin1Char('0'))
        .arg(g.D4[3], 2, 16, QLatin1Char('0'))
        .arg(g.D4[4], 2, 16, QLatin1Char('0'))
        .arg(g.D4[5], 2, 16, QLatin1Char('0'))
        .arg(g.D4[6], 2, 16, QLatin1Char('0'))
        .arg(g.D4[7], 2, 16, QLatin1Char('0'))
        .toUpper();
}

TGUID StringToGUID(const QString& s)
{
    static const QRegularExpression re(QStringLiteral(
        "^\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}$"));
    // The pattern is checked first because Parse is laxer: it tolerates a missing brace, skips a
    // dash before any digit, and throws a plain string instead of EConvertError on a bad digit.
    if (!re.match(s).hasMatch())
        throw EConvertError(QStringLiteral("'%1' is not a valid GUID value").arg(s));
    QByteArray a = s.toLatin1();
    return TGUID::Parse(a.constData());
}

TGUID CreateGUID()
{
    QUuid u = QUuid::createUuid();
    TGUID g;
    g.D1 = u.data1;
    g.D2 = u.data2;
    g.D3 = u.data3;
    for (int i = 0; i < 8; ++i)
        g.D4[i] = u.data4[i];
    return g;
}

size_t qHash(const TGUID& g, size_t seed)
{
    return ::qHash(QByteArrayView(reinterpret_cast<const char*>(&g), sizeof g), seed);
}

namespace InterfaceTable {
namespace {
QReadWriteLock& Lock()
{
    static QReadWriteLock l;
    return l;
}
struct TEntry {
    Caster caster = nullptr;
    const char* name = nullptr;
};
QHash<TGUID, TEntry>& Table()
{
    static QHash<TGUID, TEntry> t;
    return t;
}
QStringList& Clashes()
{
    static QStringList c;
    return c;
}
} // namespace

void Add(const TGUID& iid, const char* interfaceName, Caster caster)
{
    QWriteLocker w(&Lock());
    auto it = Table().constFind(iid);
    // Adding the same caster again is no clash; only a different caster under a taken id is noted,
    // before the insert below overwrites the old entry.
    if (it != Table().constEnd() && it->caster != caster)
        Clashes().append(QStringLiteral("%1: %2 / %3")
                             .arg(GUIDToString(iid), QString::fromLatin1(it->name), QString::fromLatin1(interfaceName)));
    Table().insert(iid, TEntry{caster, interfaceName});
}

QStringList IdClashes()
{
    QReadLocker r(&Lock());
    return Clashes();
}

Caster Find(const TGUID& iid)
{
    QReadLocker r(&Lock());
    // An unknown id yields a default TEntry, whose caster is null.
    return Table().value(iid).caster;
}

QList<TGUID> IdsOf(const QString& interfaceName)
{
    QReadLocker r(&Lock());
    QList<TGUID> ids;
    for (auto it = Table().cbegin(); it != Table().cend(); ++it)
        if (it->name && QLatin1String(it->name) == interfaceName)
            ids << it.key();
    return ids;
}
} // namespace InterfaceTable

HRESULT QueryInterfaceOf(TObject* self, const TGUID& iid, void** obj)
{
    void* p = nullptr;
    if (iid == IInterface::IID)
        p = static_cast<void*>(dynamic_cast<IInterface*>(self));
    else if (InterfaceTable::Caster c = InterfaceTable::Find(iid))
        p = c(self);
    *obj = p;
    // On a miss *obj has already been set to null, and no reference is counted.
    if (!p)
        return E_NOINTERFACE;
    // the caller receives a counted reference
    dynamic_cast<IInterface*>(self)->_AddRef();
    return S_OK;
}
