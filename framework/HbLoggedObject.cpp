/*
 * Brackets the life of a stack object with log lines that share one scope text, built once in the
 * constructor.
 */
#include "framework/HbLoggedObject.h"
#include "framework/HbSynCommons.h"

// A null object gives an empty class part: ".Load" for method "Load".
THbMethodLog::THbMethodLog(const TObject* AObject, const char* AMethod, TSynLog& ALog)
    : FLog(ALog), FScope((AObject ? AObject->ClassName().toUtf8() : RawUTF8()) + '.' + AMethod)
{
    FLog.Log(sllEnter, FScope);
}

THbMethodLog::~THbMethodLog()
{
    FLog.Log(sllLeave, FScope);
}

void THbMethodLog::Log(TSynLogInfo ALevel, const QString& AText) const
{
    FLog.Log(ALevel, AText.toUtf8());
}

void THbMethodLog::Log(TSynLogInfo ALevel, const QString& AFormat, std::initializer_list<Variant> AArgs) const
{
    FLog.Log(ALevel, FormatUTF8(AFormat, AArgs));
}
