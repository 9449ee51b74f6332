#pragma once
// Report-script text functions (category "ctString") and the script class
// TfsLanguageResourcesDictionary over the language-resources dictionary.

#include "printprog/reports/frxFunkcje.h"

#include "framework/HbStrUtils.h"

class THbFrxFunctionsText : public TfrxFunctionsGroup {
public:
    using TfrxFunctionsGroup::TfrxFunctionsGroup;

protected:
    void FunctionsCreate() override;
};

// What scripts hold: one dictionary taken from the service container.
class TfsLanguageResourcesDictionary : public TObject {
    HB_CLASS(TfsLanguageResourcesDictionary, TObject)
public:
    explicit TfsLanguageResourcesDictionary(const IPtr<IHbLanguageResourcesDictionary>& dictionary)
        : FDictionary(dictionary)
    {
    }
    TfsLanguageResourcesDictionary() = default;
    IHbLanguageResourcesDictionary* Dictionary() const { return FDictionary.get(); }

private:
    IPtr<IHbLanguageResourcesDictionary> FDictionary;
};

// Declares TfsLanguageResourcesDictionary to every script.
class THbFrxClassLanguageResourcesDictionaryFS : public TfrxScriptModule {
public:
    using TfrxScriptModule::TfrxScriptModule;
    void Initialize() override;
};

// Puts the group and the module into the script engine's module list and takes them out.
void RegisterHbFrxFunctionsText();
void UnregisterHbFrxFunctionsText();

// The text functions themselves (tests and other callers).
QString HbLineOfText(const QString& AText, int ALineIndex);
QString HbLinesJoin(const QString& AText, const QString& ASeparator, bool ALinesTrim);
QString HbStrPad(const QString& AText, int ACount, const QString& AChar, bool ALeft);
QString HbStrAfter(const QString& ASubstr, const QString& AString);
