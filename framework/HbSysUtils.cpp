#include "framework/HbSysUtils.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Misc.h"
#include "platform/rtl/Variant.h"

void CreateGUID(TGUID& AGuid)
{
    AGuid = ::CreateGUID();
    if (AGuid.IsEmpty())
        throw Exception(QStringLiteral("Podczas generowania identyfikatora GUID wystąpił błąd: %d"), {-1});
}

bool IsSwitch(const QString& AParam, const QString& ASwitch, QString& ARest)
{
    ARest = AParam.mid(1 + ASwitch.size());
    if (AParam.isEmpty() || (AParam[0] != u'/' && AParam[0] != u'-'))
        return false;
    return SameText(AParam.mid(1, ASwitch.size()), ASwitch);
}

bool IsSwitch(const QString& AParam, const QString& ASwitch)
{
    QString rest;
    return IsSwitch(AParam, ASwitch, rest);
}
