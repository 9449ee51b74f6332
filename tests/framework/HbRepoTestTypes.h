/*
 * Supplies small classes with members of many value kinds, from text and numbers to an enum, a set
 * and a nested object, for storing and reading back. RegisterRepoTestTypes makes their members
 * reachable by name, so it has to run before a test relies on those names. It registers the macro
 * types and the enum ahead of the classes whose members use them.
 */
#pragma once
// Option classes the repository and serializer tests store.

#include "framework/HbAppOptions.h"
#include "framework/HbMacrosUtils.h"

enum class TTestColor { tcRed, tcGreen, tcBlue };

class TTestOptions : public THbPersistent {
    HB_CLASS(TTestOptions, THbPersistent)
public:
    QString Text;
    int32_t Count = 0;
    double Ratio = 0;
    bool Flag = false;
    Variant Value;
    TTestColor Color = TTestColor::tcRed;
    TSet<TTestColor> Colors;
    TDateTime When;
    Currency Money;
    // Owned by this object from construction to destruction, and the pointer is never replaced.
    THbMacroInfo* Macros = new THbMacroInfo;
    ~TTestOptions() override { delete Macros; }
    THbMacroInfo* GetMacros() const { return Macros; }
    // Copies the contents into the existing object; the caller keeps ownership of m.
    void SetMacros(THbMacroInfo* m) { Macros->Assign(m); }
};

class TOtherOptions : public THbPersistent {
    HB_CLASS(TOtherOptions, THbPersistent)
public:
    QString Text;
};

// Derives from TObject directly and is registered without members, unlike the persistent classes
// above.
class TPlainObject : public TObject {
    HB_CLASS(TPlainObject, TObject)
};

inline void RegisterRepoTestTypes()
{
    RegisterHbMacrosUtilsTypes();
    // The names are listed in the order of the enumerators, so the two lists must change together.
    RegisterEnumType<TTestColor>(QStringLiteral("TTestColor"),
                                 {QStringLiteral("tcRed"), QStringLiteral("tcGreen"), QStringLiteral("tcBlue")});
    ClassRegistrar<TTestOptions>()
        .Field("Text", &TTestOptions::Text)
        .Field("Count", &TTestOptions::Count)
        .Field("Ratio", &TTestOptions::Ratio)
        .Field("Flag", &TTestOptions::Flag)
        .Field("Value", &TTestOptions::Value)
        .Field("Color", &TTestOptions::Color)
        .Field("Colors", &TTestOptions::Colors)
        .Field("When", &TTestOptions::When)
        .Field("Money", &TTestOptions::Money)
        .Property<THbMacroInfo*>("Macros", &TTestOptions::GetMacros, &TTestOptions::SetMacros);
    ClassRegistrar<TOtherOptions>().Field("Text", &TOtherOptions::Text);
    ClassRegistrar<TPlainObject>();
}
