#pragma once
// Languages of the program's messages. The resource file's text 3000 names
// the language of its screen texts; TRvResources::Execute installs the
// translation of the program's own messages for that language (a process
// registered by language id in the translations registry of the container).
//
// The program's messages are resource strings keyed by their compiled Polish
// text: RvResStr gives the text in effect (the translation once one is
// installed).
//
// Objects of the platform's model in the global namespace. The registry owns
// its translation processes through their interface references.

#include "framework/HbBoundObject.h"
#include "framework/HbProcesses.h"
#include "platform/di/Container.h"
#include "textui/ResourceFile.h"

#include <QHash>
#include <QStringList>

// The message keyed by its compiled Polish text, as now in effect.
QString RvResStr(const QString& polishText);

struct IRvTranslations : virtual IInterface {
    HB_INTERFACE_NAMED(IRvTranslations)
    // Runs the translation of the id (ignoring case); raises "Nie znaleziono
    // zasobów dla języka: %s" when none is registered.
    virtual void LanguageSet(const QString& languageId) = 0;
    // Adds or replaces the process of the id.
    virtual void RegisterTranslationProces(const QString& languageId, const IPtr<IHbAsceticProcess>& process) = 0;
};

struct IRvResourcesCommandLineParams : virtual IInterface {
    HB_INTERFACE_NAMED(IRvResourcesCommandLineParams)
    // The rest of the first parameter that starts with "-lang:" (any case).
    virtual bool Language(QString& languageId) = 0;
};

class TRvTranslations : public TInterfacedObject, public virtual IRvTranslations {
    HB_CLASS(TRvTranslations, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void LanguageSet(const QString& languageId) override;
    void RegisterTranslationProces(const QString& languageId, const IPtr<IHbAsceticProcess>& process) override;

private:
    QHash<QString, IPtr<IHbAsceticProcess>> FLangProcesses;  // keys in lower case
};

class TRvResourcesParams : public TInterfacedObject, public virtual IRvResourcesCommandLineParams {
    HB_CLASS(TRvResourcesParams, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // The program's parameters (without the program itself).
    TRvResourcesParams();
    explicit TRvResourcesParams(const QStringList& params) : FParams(params) {}
    bool Language(QString& languageId) override;

private:
    QStringList FParams;
};

class TRvTranslation : public TInterfacedObject, public virtual IHbAsceticProcess {
    HB_CLASS(TRvTranslation, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void Execute() override = 0;

    // A new T registered under the id with the container's registry.
    template <class T>
    static void TranslationRegister(const QString& languageId);
};

class TRvResourceStringsTranslationEn : public TRvTranslation {
    HB_CLASS(TRvResourceStringsTranslationEn, TRvTranslation)
public:
    void Execute() override;
};

class TRvResourceStringsTranslationCz : public TRvTranslation {
    HB_CLASS(TRvResourceStringsTranslationCz, TRvTranslation)
public:
    void Execute() override;
};

class TRvResourceStringsTranslationPol : public TRvTranslation {
    HB_CLASS(TRvResourceStringsTranslationPol, TRvTranslation)
public:
    void Execute() override;
};

class TRvResources {
public:
    // Text 3000 of the list names the language; LanguageSet installs it.
    static void Execute(const tv::TResStringList& texts);
};

template <class T>
void TRvTranslation::TranslationRegister(const QString& languageId)
{
    ServiceLocator::GetService<IRvTranslations>()->RegisterTranslationProces(languageId, IPtr<IHbAsceticProcess>(new T));
}

// The container's translations registry and command-line reader (single
// instances); once per process.
void RegisterRvResourcesFactories();
// The English, Czech and Polish translations; after the factories.
void RegisterRvTranslations();

// The 58 keys in table order (for tests and tools).
const QStringList& RvMessageKeys();
