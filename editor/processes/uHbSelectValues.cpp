/*
 * Keeps named lists of "value=description" lines, and links that lead from a class's property or a
 * property type to the id of such a list. FindSelectId gives the id, and SelectValues or the
 * ListOf functions then read the list under it; whether a linked id has a list is not checked
 * here. Both tables are process-wide, created by the first registration and dropped by Clear, so
 * the readers cope with a null table. They have no lock of their own.
 */
#include "editor/processes/uHbSelectValues.h"

#include "platform/rtl/Exceptions.h"

#include <QHash>
#include <QMap>

namespace {

// The split is at the first '=', so "a=b=c" is the value a with the description "b=c". A described
// value therefore cannot hold '=' itself.
QString LineName(const QString& ALine)
{
    const qsizetype eq = ALine.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : ALine.left(eq);
}

QString LineDesc(const QString& ALine)
{
    const qsizetype eq = ALine.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : ALine.mid(eq + 1);
}

bool Same(const QString& A, const QString& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// Ids and keys are exact: only the look-ups inside a list ignore case.
QString Key(const QString& AId)
{
    return AId;
}

// Hands out the pointer itself, not the table, so that callers can create and reset it. As a local
// static it is ready on the first call, even one made while other globals are being set up.
std::unique_ptr<QHash<QString, std::shared_ptr<THbSelectValues>>>& Lists()
{
    static std::unique_ptr<QHash<QString, std::shared_ptr<THbSelectValues>>> lists;
    return lists;
}

std::unique_ptr<QHash<QString, QString>>& Links()
{
    static std::unique_ptr<QHash<QString, QString>> links;
    return links;
}

// The class's own name is part of the key, so a link made for TBase.Color is not found under
// TChild.Color. Property and type links share one table.
QString PropertyKey(TClass AClass, const QString& APropName)
{
    return Key(QStringLiteral("%1.%2").arg(AClass->Name(), APropName));
}

// Two types of one name declared apart stay apart: the key holds the
// identity of the type's information too.
QString TypeKey(const TypeInfo* AType)
{
    // A type named TKind at address 0x1f40 gets the key "TKind:1f40". The key is good only while
    // the TypeInfo stays at that address, and AType must not be null.
    return Key(QStringLiteral("%1:%2").arg(AType->Name).arg(quintptr(AType), 0, 16));
}

}  // namespace

// ---------------------------------------------------------------- one list

int THbSelectValues::IndexOfName(const QString& AName) const
{
    // The test for '=' matters when AName is empty: LineName gives "" for a bare line too, which
    // would then match.
    for (int i = 0; i < FLines.size(); ++i)
        if (FLines[i].contains(QLatin1Char('=')) && Same(LineName(FLines[i]), AName))
            return i;
    return -1;
}

int THbSelectValues::IndexOfBare(const QString& AValue) const
{
    for (int i = 0; i < FLines.size(); ++i)
        if (!FLines[i].contains(QLatin1Char('=')) && Same(FLines[i], AValue))
            return i;
    return -1;
}

// Rewrites an existing line in place, so its position stays. From "1", registering 1 with Red
// gives "1=Red"; registering 1 with no description turns that back into "1". A rewritten line
// takes the new spelling of the value, but a bare line registered again without a description is
// left as it was.
void THbSelectValues::RegisterValue(const QString& AValue, const QString& ADesc)
{
    const int named = IndexOfName(AValue);
    if (!ADesc.isEmpty()) {
        const QString line = AValue + QLatin1Char('=') + ADesc;
        if (named >= 0)
            FLines[named] = line;
        else if (const int bare = IndexOfBare(AValue); bare >= 0)
            FLines[bare] = line;
        else
            FLines.append(line);
        return;
    }
    if (named >= 0)
        FLines[named] = AValue;
    else if (IndexOfBare(AValue) < 0)
        FLines.append(AValue);
}

void THbSelectValues::UnRegisterValue(const QString& AValue)
{
    int i = IndexOfName(AValue);
    if (i < 0)
        i = IndexOfBare(AValue);
    if (i >= 0)
        FLines.removeAt(i);
}

QString THbSelectValues::GetDescByValue(const QString& AValue) const
{
    const int i = IndexOfName(AValue);
    return i < 0 ? QString() : LineDesc(FLines[i]);
}

QString THbSelectValues::GetValueByDesc(const QString& ADesc) const
{
    // Descriptions are tried first, so with "1=Red" and "Red=2" the text red gives 1, not Red. The
    // fallbacks below accept the value itself as the text and return it in the list's spelling.
    for (const QString& line : FLines)
        if (line.contains(QLatin1Char('=')) && Same(LineDesc(line), ADesc))
            return LineName(line);
    if (const int i = IndexOfName(ADesc); i >= 0)
        return LineName(FLines[i]);
    if (const int i = IndexOfBare(ADesc); i >= 0)
        return FLines[i];
    return QString();
}

void THbSelectValues::ListOfDesc(QStringList& AList) const
{
    // A bare line adds "" rather than being skipped, so entry i here and entry i of ListOfValues
    // come from the same line when both lists start empty.
    for (const QString& line : FLines)
        AList.append(LineDesc(line));
}

void THbSelectValues::ListOfValues(QStringList& AList) const
{
    for (const QString& line : FLines)
        AList.append(line.contains(QLatin1Char('=')) ? LineName(line) : line);
}

// ---------------------------------------------------------------- the lists

THbSelectValues* THbSelectValuesRegistry::RegisterValuesList(const QString& AId)
{
    auto& lists = Lists();
    if (!lists)
        lists = std::make_unique<QHash<QString, std::shared_ptr<THbSelectValues>>>();
    // For a new id operator[] adds a null entry, and the reference lets the next lines fill it in
    // place. The list is a separate heap object, so the returned pointer outlasts growth of the
    // table, but not UnRegisterValuesList or Clear.
    std::shared_ptr<THbSelectValues>& list = (*lists)[Key(AId)];
    if (!list)
        list = std::make_shared<THbSelectValues>();
    return list.get();
}

void THbSelectValuesRegistry::RegisterValue(const QString& AId, const QString& AValue, const QString& ADesc)
{
    RegisterValuesList(AId)->RegisterValue(AValue, ADesc);
}

void THbSelectValuesRegistry::UnRegisterValue(const QString& AId, const QString& AValue)
{
    if (THbSelectValues* list = SelectValues(AId))
        list->UnRegisterValue(AValue);
}

void THbSelectValuesRegistry::UnRegisterValuesList(const QString& AId)
{
    if (Lists())
        Lists()->remove(Key(AId));
}

THbSelectValues* THbSelectValuesRegistry::SelectValues(const QString& AId)
{
    if (!Lists())
        return nullptr;
    const auto it = Lists()->constFind(Key(AId));
    return it == Lists()->constEnd() ? nullptr : it->get();
}

void THbSelectValuesRegistry::ListOfDesc(const QString& AId, QStringList& AList)
{
    if (const THbSelectValues* list = SelectValues(AId))
        list->ListOfDesc(AList);
}

void THbSelectValuesRegistry::ListOfValues(const QString& AId, QStringList& AList)
{
    if (const THbSelectValues* list = SelectValues(AId))
        list->ListOfValues(AList);
}

void THbSelectValuesRegistry::Clear()
{
    Lists().reset();
}

// ---------------------------------------------------------------- the links

void THbSelectValuesPropertyLinks::RegisterPropertySelect(TClass AClass, const QString& APropName,
                                                          const QString& ASelectValuesId)
{
    // Checked before the table is touched, so a mistyped name fails at registration and leaves no
    // link behind.
    const PropertyInfo* p = AClass ? AClass->FindProperty(APropName) : nullptr;
    if (!p || !p->Published)
        throw EPropertyError(QStringLiteral("Unknown published property %1.%2")
                                 .arg(AClass ? AClass->Name() : QStringLiteral("nil"), APropName));
    auto& links = Links();
    if (!links)
        links = std::make_unique<QHash<QString, QString>>();
    links->insert(PropertyKey(AClass, APropName), ASelectValuesId);
}

void THbSelectValuesPropertyLinks::RegisterTypeSelect(const TypeInfo* AType, const QString& ASelectValuesId)
{
    auto& links = Links();
    if (!links)
        links = std::make_unique<QHash<QString, QString>>();
    links->insert(TypeKey(AType), ASelectValuesId);
}

void THbSelectValuesPropertyLinks::UnRegisterPropertySelect(TClass AClass, const QString& APropName)
{
    if (Links() && AClass)
        Links()->remove(PropertyKey(AClass, APropName));
}

void THbSelectValuesPropertyLinks::UnRegisterTypeSelect(const TypeInfo* AType)
{
    if (Links() && AType)
        Links()->remove(TypeKey(AType));
}

QString THbSelectValuesPropertyLinks::FindSelectId(TClass AClass, const QString& APropName)
{
    if (!Links() || !AClass)
        return QString();
    // A hit ends the search even if its id is empty, so such a link hides the one of the
    // property's type.
    if (const auto it = Links()->constFind(PropertyKey(AClass, APropName)); it != Links()->constEnd())
        return *it;
    const PropertyInfo* p = AClass->FindProperty(APropName);
    if (!p || !p->Type)
        return QString();
    return Links()->value(TypeKey(p->Type));
}

void THbSelectValuesPropertyLinks::Clear()
{
    Links().reset();
}
