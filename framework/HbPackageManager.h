#pragma once
// The package manager: resolves qualified class names ("package::Class") to
// classes and makes objects of them with the right constructor and owner.
// The programs are built without run-time packages: no code is ever loaded
// by name; a name resolves only to a class the program registered, and every
// class name produced is the plain class name.

#include "framework/HbClasses.h"
#include "framework/HbPackages.h"
#include <QRecursiveMutex>

using HMODULE = void*;

class THbDcpFileName : public TPersistent {
    HB_CLASS(THbDcpFileName, TPersistent)
public:
    QString FileName;
};

class THbPackageManager : public TComponent {
    HB_CLASS(THbPackageManager, TComponent)
public:
    explicit THbPackageManager(TComponent* owner = nullptr);
    ~THbPackageManager() override;

    TPersistent* DefaultOwner() const { return FDefaultOwner; }
    void SetDefaultOwner(TPersistent* owner) { FDefaultOwner = owner; }
    const QString& DefaultPackageExt() const { return FDefaultPackageExt; }
    void SetDefaultPackageExt(const QString& ext) { FDefaultPackageExt = ext; }

    // The process-wide manager, made on first use.
    static THbPackageManager* Instance();
    static void Prepare();
    static void UnPrepare();
    // Live managers.
    static int InstanceCount();

    // The package file name with the default extension added when it has none
    // and every "%LibSuffix%" replaced by the framework's library suffix.
    static QString NormalizePackageName(const QString& name, const QString& defaultPackageExt);
    // Always 0: the programs have no run-time packages.
    static HMODULE LoadPackage(const QString& name, const QString& defaultPackageExt = QStringLiteral(".bpl"));
    static HMODULE LoadPackage(const QString& name, bool required, const QString& defaultPackageExt);
    static bool PackageLoaded(const QString& packageName, bool byManager = false,
                              const QString& packageExt = QStringLiteral(".bpl"));

    // Resolves a (qualified) name to a registered class; nil when unknown
    // unless required (EClassNotFound "Class %s not found" with the class part).
    static TClass FindClass(const QString& className, bool required = true);
    // FindClass(name, true) when the class descends from TPersistent, else nil.
    static TClass FindPersistentClass(const QString& className);
    // Makes an object of the class: components with their owner, owned
    // persistent objects with theirs, others through the parameterless constructor.
    static TObject* CreateObject(TClass classType, TPersistent* owner, bool defaultOwner);
    TObject* CreateObject(const QString& className, TPersistent* owner, bool defaultOwner);
    TComponent* CreateComponent(const QString& className, TPersistent* owner, bool defaultOwner);
    // A THbInterfacedPersistent (EInvalidCast otherwise).
    THbInterfacedPersistent* CreatePersistent(const QString& className);

    static QString ClassToClassName(TClass cls);
    static QString ObjectToClassName(const TObject* object);
    static QString ObjectToClassName(const TObject* object, const QString& moduleName);

    static void UnLoadPackages();
    static void UnLoadPackage(const QString& name);
    static void UnLoadPackage(HMODULE module);

private:
    static TObject* MakeObject(TClass classType, TPersistent* owner, bool defaultOwner, TPersistent* managerDefault);

    TPersistent* FDefaultOwner = nullptr;
    QString FDefaultPackageExt = QStringLiteral(".bpl");
    QRecursiveMutex FPackageInfoLock;
    QList<HMODULE> FLoadedPackages;
};

void RegisterHbPackageManagerTypes();
