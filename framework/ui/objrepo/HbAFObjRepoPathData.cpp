/*
 * Lets a property holding a repository path be edited, either through a tree dialog or from a
 * sorted list of possible paths. The property's attributes are read once in the constructor; both
 * ways then build a fresh data source from them and drop it when done.
 */
#include "framework/ui/objrepo/HbAFObjRepoPathData.h"

#include "framework/HbAppOptions.h"
#include "framework/ui/objrepo/HbAFObjRepoSelect.h"
#include "framework/ui/objrepo/HbAFObjRepoTreeDataSource.h"
#include "platform/rtl/Exceptions.h"
#include <algorithm>

THbObjRepoPathPropertyEditor::THbObjRepoPathPropertyEditor(TObject* instance, const QString& propertyName,
                                                           QWidget* ownerForm)
    : FInstance(dynamic_cast<TPersistent*>(instance)), FPropertyName(propertyName), FOwnerForm(ownerForm)
{
    if (!FInstance)
        throw Exception(QStringLiteral("Obiekt klasy: %s nie dziedziczy po klasie TPersistent."),
                        {instance ? instance->ClassName() : QStringLiteral("nil")});
    // An unknown property or a missing attribute is no error: the field concerned keeps its
    // default.
    if (const PropertyInfo* p = FInstance->ClassType()->FindProperty(propertyName)) {
        if (auto* a = p->FindAttribute<ObjRepoRootPathAttribute>())
            FRootPath = a->RootPath();
        if (auto* a = p->FindAttribute<ObjRepoPathEditorKindAttribute>())
            FEditorKind = a->EditorKind();
        if (auto* a = p->FindAttribute<ObjRepoDataSourceAttribute>())
            FDataSourceClass = a->DataSourceClass();
    }
}

std::unique_ptr<THbObjectRepositoryDataSource> THbObjRepoPathPropertyEditor::CreateDataSource() const
{
    std::unique_ptr<THbObjectRepositoryDataSource> ds;
    // An explicit data source class goes first; one that is not a THbObjectRepositoryDataSource is
    // passed over silently and the root path decides.
    if (FDataSourceClass && FDataSourceClass->InheritsFrom(THbObjectRepositoryDataSource::StaticClass()))
        ds.reset(static_cast<THbObjectRepositoryDataSource*>(FDataSourceClass->Create()));
    else if (FRootPath.toLower().startsWith(HbConfigLevelMacro.toLower()))
        ds = std::make_unique<THbObjectRepositoryFlatDataSource>();
    else
        ds = std::make_unique<THbObjectRepositoryStructDataSource>();
    const bool flat = dynamic_cast<THbObjectRepositoryFlatDataSource*>(ds.get()) != nullptr;
    ds->SetPath(FRootPath);
    // With root path "\" a structure source shows its root node; with "\Forms" it does not, and a
    // flat source never does.
    ds->SetShowRoot(FRootPath == QLatin1String("\\") && !flat);
    return ds;
}

bool THbObjRepoPathPropertyEditor::Edit(QString& value)
{
    // Only the tree dialog is handled. The names below are indexed by the enum's value, so their
    // order has to follow the enum.
    if (FEditorKind != pekDialogTree) {
        static const QStringList names{QStringLiteral("pekDialogTree"), QStringLiteral("pekDialogList"),
                                       QStringLiteral("pekList")};
        throw Exception(QStringLiteral("Editor of kind: %s not supported."), {names.value(int(FEditorKind))});
    }
    // Declared before the selector, which is given the raw pointer, so the source is destroyed
    // after it.
    std::unique_ptr<THbObjectRepositoryDataSource> ds = CreateDataSource();
    THbTreeViewObjRepoSelector selector;
    selector.ParentWindow = FOwnerForm;
    selector.SetPath(value);
    selector.SetData(ds.get());
    // A cancelled dialog leaves value as it was.
    if (!selector.Execute())
        return false;
    value = selector.Path();
    return true;
}

void THbObjRepoPathPropertyEditor::GetValues(const std::function<void(const QString&)>& proc) const
{
    std::unique_ptr<THbObjectRepositoryDataSource> ds = CreateDataSource();
    THbObjRepoPathReader(ds.get(), proc).Execute();
}

void THbObjRepoPathReader::Execute()
{
    TStringList strings;
    THbObjectRepositoryDataSourceToStrings::Execute(FDataSource, strings);
    QStringList paths;
    for (int i = 0; i < strings.Count(); ++i)
        paths << strings.Strings(i);
    // The paths are all collected before the first callback, as sorting needs the full list; those
    // that compare equal keep the source's order and none is dropped.
    std::stable_sort(paths.begin(), paths.end(),
                     [](const QString& a, const QString& b) { return CompareObjRepoPath(a, b) < 0; });
    for (const QString& p : paths)
        FGetStringProc(p);
}
