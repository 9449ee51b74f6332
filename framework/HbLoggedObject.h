#pragma once
// The method log of reference-counted framework objects: a scope opened for
// an object and a method writes an "enter" line, its end a "leave" line;
// inside it lines go out with a level and a text, or a format whose "%"
// placeholders take the given values in order.
//
// The log is the message layer's standard family (TSynLog::Family()); a
// program switches it on by giving the family a sink. Never log a secret.

#include "framework/MsgLayer.h"
#include "platform/rtti/Interfaces.h"
#include <initializer_list>

class THbMethodLog {
public:
    // Writes "<class>.<method>" at sllEnter.
    THbMethodLog(const TObject* AObject, const char* AMethod, TSynLog& ALog = TSynLog::Family());
    // Writes "<class>.<method>" at sllLeave.
    ~THbMethodLog();
    THbMethodLog(const THbMethodLog&) = delete;
    THbMethodLog& operator=(const THbMethodLog&) = delete;

    void Log(TSynLogInfo ALevel, const QString& AText) const;
    void Log(TSynLogInfo ALevel, const QString& AFormat, std::initializer_list<Variant> AArgs) const;

private:
    TSynLog& FLog;
    RawUTF8 FScope;
};

class THbLoggedInterfacedObject : public TInterfacedObject {
    HB_CLASS(THbLoggedInterfacedObject, TInterfacedObject)
public:
    THbLoggedInterfacedObject() = default;
};
