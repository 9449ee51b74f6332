#pragma once
// Replacement of macro names in texts by their values. A macro is any text
// (by convention a word between two '%'), its value comes from a data source.
// Names compare without regard to case; values may hold further macros,
// resolved in later rounds; circular references are refused before anything
// is replaced.

#include "framework/HbClasses.h"
#include "framework/HbProperties.h"
#include <QString>

HB_DECLARE_EXCEPTION(EAbstractError, Exception)

struct IHbMacroDataSource : virtual IInterface {
    HB_INTERFACE_NAMED(IHbMacroDataSource)
    virtual int32_t GetCount() = 0;
    // Raises "Circular reference for macro: %s found." when a macro reaches
    // itself through its values.
    virtual void CheckCircularRef() = 0;
    virtual QString GetName(int32_t index) = 0;
    virtual QString GetValue(int32_t index) = 0;
};

class THbMacrosResolver : public TObject {
    HB_CLASS(THbMacrosResolver, TObject)
public:
    THbMacrosResolver() = default;
    explicit THbMacrosResolver(IPtr<IHbMacroDataSource> source) : FMacrosDataSource(std::move(source)) {}

    const IPtr<IHbMacroDataSource>& MacrosDataSource() const { return FMacrosDataSource; }
    void SetMacrosDataSource(IPtr<IHbMacroDataSource> source) { FMacrosDataSource = std::move(source); }

    QString ResolveFromText(const QString& text);
    QString ResolveFromMacro(const QString& macroName) { return ResolveFromText(macroName); }

private:
    IPtr<IHbMacroDataSource> FMacrosDataSource;
};

// Base of the data sources: the circular-reference check over GetName/GetValue.
class THbMacroAdapterBase : public THbInterfacedPersistent, public virtual IHbMacroDataSource {
    HB_CLASS(THbMacroAdapterBase, THbInterfacedPersistent)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbInterfacedPersistent::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbInterfacedPersistent::_Release(); }

    void CheckCircularRef() override;
    int32_t GetCount() override;
    QString GetName(int32_t index) override;
    QString GetValue(int32_t index) override;
};

// Macros from a property bag: name = the property's name, value = its text
// (which its OnGetText handler may produce at each reading). The check for
// circular references runs only when the bag reports a change.
class THbPropertiesMacroAdapter : public THbMacroAdapterBase {
    HB_CLASS(THbPropertiesMacroAdapter, THbMacroAdapterBase)
public:
    THbPropertiesMacroAdapter() = default;
    THbPropertiesMacroAdapter(THbProperties* macros, bool ownMacros) : FMacros(macros), FOwnMacros(ownMacros) {}
    ~THbPropertiesMacroAdapter() override;
    THbProperties* Macros() const { return FMacros; }
    void SetMacros(THbProperties* m) { FMacros = m; }
    bool OwnMacros() const { return FOwnMacros; }
    void SetOwnMacros(bool v) { FOwnMacros = v; }

    void CheckCircularRef() override;
    int32_t GetCount() override;
    QString GetName(int32_t index) override;
    QString GetValue(int32_t index) override;

private:
    THbProperties* FMacros = nullptr;
    bool FOwnMacros = true;
};

// A data source over a property bag, owning it or not.
IPtr<IHbMacroDataSource> HbPropertiesMacroDataSource(THbProperties* macros, bool ownMacros);

// ---------------------------------------------------------------- user-defined macros

class THbAbstractMacroValueGenerator : public THbPersistent {
    HB_CLASS(THbAbstractMacroValueGenerator, THbPersistent)
public:
    virtual QString PrepareValue() = 0;
};
using THbMacroValueGeneratorClass = TClass;

// Today in the short date format, or now formatted with Format.
class THbMacroValueCurrentDate : public THbAbstractMacroValueGenerator {
    HB_CLASS(THbMacroValueCurrentDate, THbAbstractMacroValueGenerator)
public:
    QString PrepareValue() override;
    const QString& Format() const { return FFormat; }
    void SetFormat(const QString& v) { FFormat = v; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FFormat;
};

class THbMacroInfoItem : public TCollectionItem {
    HB_CLASS(THbMacroInfoItem, TCollectionItem)
public:
    THbMacroInfoItem() = default;
    ~THbMacroInfoItem() override;

    bool Active() const { return FActive; }
    void SetActive(bool v);
    const QString& MacroName() const { return FMacroName; }
    void SetMacroName(const QString& v);
    THbAbstractMacroValueGenerator* MacroValue() const { return FMacroValue; }
    // Takes the given generator's class and copies it; the caller keeps it.
    void SetMacroValue(THbAbstractMacroValueGenerator* v);
    THbMacroValueGeneratorClass MacroValueClass() const { return FMacroValueClass; }
    void SetMacroValueClass(THbMacroValueGeneratorClass cls);
    QString MacroValueClassName() const;
    // Finds the class by name among the registered generators (EClassNotFound
    // "Class %s not found" otherwise); "" clears it.
    void SetMacroValueClassName(const QString& name);
    QString PrepareMacroValue() const;
    QString DisplayName() const override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    bool FActive = true;
    QString FMacroName;
    THbAbstractMacroValueGenerator* FMacroValue = nullptr;
    THbMacroValueGeneratorClass FMacroValueClass = nullptr;
};

class THbMacroInfoColl : public THbCollectionGeneric<THbMacroInfoItem> {
    HB_CLASS(THbMacroInfoColl, THbCollectionGeneric<THbMacroInfoItem>)
public:
    explicit THbMacroInfoColl(TPersistent* owner = nullptr) : THbCollectionGeneric<THbMacroInfoItem>(owner) {}
    int IndexOfMacroName(const QString& macroName) const;
    // The collection index of the active item number `index`, -1 when none.
    int IndexActiveToIndex(int index) const;
    int ActiveCount() const;
};

class THbMacroInfo : public THbPersistent {
    HB_CLASS(THbMacroInfo, THbPersistent)
public:
    THbMacroInfo();
    ~THbMacroInfo() override;

    THbMacroInfoColl* Macros() const { return FMacros; }
    void SetMacros(THbMacroInfoColl* value) { FMacros->Assign(value); }
    bool MacrosChanged() const { return FMacrosChanged; }
    void ClearMacrosChanged() { FMacrosChanged = false; }

    // A new resolver over this object's active macros; the caller owns it.
    THbMacrosResolver* MacroResolverPrepare();
    void CopyOrUpdate(const THbMacroInfo* source);

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    THbMacroInfoColl* FMacros;
    bool FMacrosChanged = false;
};

class THbMacroInfoMacroDataSourceAdapter : public THbMacroAdapterBase {
    HB_CLASS(THbMacroInfoMacroDataSourceAdapter, THbMacroAdapterBase)
public:
    THbMacroInfoMacroDataSourceAdapter() = default;
    explicit THbMacroInfoMacroDataSourceAdapter(THbMacroInfo* info) : FMacroInfo(info) {}
    THbMacroInfo* MacroInfo() const { return FMacroInfo; }
    void SetMacroInfo(THbMacroInfo* info) { FMacroInfo = info; }

    void CheckCircularRef() override;
    int32_t GetCount() override;
    QString GetName(int32_t index) override;
    QString GetValue(int32_t index) override;

private:
    THbMacroInfo* FMacroInfo = nullptr;
};

inline const QString HB_MACROS_GENERATORS_LIST_ID = QStringLiteral("HB_MACROS_GENERATORS_LIST_ID");

// Registers the generator and macro-list classes and their properties, and
// the generators a user may choose (class list HB_MACROS_GENERATORS_LIST_ID).
void RegisterHbMacrosUtilsTypes();
void UnregisterHbMacrosUtilsTypes();
