/*
 * Configures the global options repository: which stores exist, which is the default, how the
 * levels are ordered and where the root is kept. A program takes either the full set-up, with
 * files, database and user profile, or the files-only one. Both work on the shared global params
 * and append to their collections, so each is meant to run once, before settings are read.
 */
#include "framework/uCommonObjRepoParams.h"

#include "framework/uCommonIntf.h"
#include "platform/di/Container.h"
#include "platform/rtl/Misc.h"

void AddProgramAndDatabaseStores(THbOptionsParams* params)
{
    params->SetDefaultStoreClassName(QStringLiteral("THbObjectStoreToFileObjectParams"));

    THbObjectStoreParamsCollection* stores = params->StoreParams();
    THbStoreObjectParamsItem* def = stores->Add();
    def->SetName(QStringLiteral("Default"));
    // The class has to be set before Params is used: the cast below is unchecked and relies on the
    // params object being of that class.
    def->SetParamsClass(THbStoreObjectToFileParams::StaticClass());
    static_cast<THbStoreObjectToFileParams*>(def->Params())->SetDefaultFolder(QStringLiteral("%APPDIR%\\Parametry"));

    THbStoreObjectParamsItem* inst = stores->Add();
    inst->SetName(QStringLiteral("Instance"));
    inst->SetParamsClass(THbStoreObjectADParams::StaticClass());
    auto* ad = static_cast<THbStoreObjectADParams*>(inst->Params());
    ad->SetConnectionName(QStringLiteral("LP"));
    ad->SetFieldNameValue(QStringLiteral("o_dane"));
    ad->SetSQLDelete(QStringLiteral("delete from t_obiekty where o_id = :id"));
    ad->SetSQLLoad(QStringLiteral("select o_id, o_dane from t_obiekty where o_id = :id"));
    // A row with the same o_id is updated, otherwise one is inserted; the returning part brings
    // the row's id back into the id parameter.
    ad->SetSQLSave(QStringLiteral("update or insert into t_obiekty (o_id, o_dane) values (:id, :value) matching (o_id) "
                                  "returning o_id {into :id}"));
}

void PrepareObjRepoOptions()
{
    GlobalApplicationOptions() = new THbApplicationOptions();
    THbOptionsParams* params = GlobalOptionsParams();
    AddProgramAndDatabaseStores(params);
    THbObjectStoreParamsCollection* stores = params->StoreParams();

    // The service is used without a null test, so it must be registered by now. With
    // TCommonParametryPliki behind it, asking for the folder also reads the profile name and
    // raises when none is configured.
    IPtr<ICommonParametryPliki> profile = ServiceLocator::GetService<ICommonParametryPliki>();
    QString folder = profile->GetFolderProfilUzytkownika();
    // Either separator counts as an ending, because the profile returns paths with "/". The joined
    // name may therefore mix both kinds.
    if (!folder.endsWith(u'\\') && !folder.endsWith(u'/'))
        folder += u'\\';
    THbStoreObjectParamsItem* prof = stores->Add();
    prof->SetName(QStringLiteral("Profile"));
    prof->SetParamsClass(THbStoreObjectToFileParams::StaticClass());
    static_cast<THbStoreObjectToFileParams*>(prof->Params())->SetDefaultFolder(folder + QStringLiteral("Parametry"));

    params->ConfigHierarchy().Add(HbLevelAplikacja);
    params->ConfigHierarchy().Add(HbLevelInstancja);

    THbOptionsGroup* root = GlobalOptions();
    root->SetName(QStringLiteral("\\"));
    root->SetStoreParamsClassName(QStringLiteral("THbObjectStoreToFileObjectParams"));
}

// Unlike PrepareObjRepoOptions, this creates no options object and asks for no profile, so it
// works without a configured profile or a database.
void PrepareObjRepoFileOptions(const QString& AFolder, const QString& ARootId)
{
    THbOptionsParams* p = GlobalOptionsParams();
    p->SetDefaultStoreClassName(QStringLiteral("THbObjectStoreToFileObjectParams"));
    THbStoreObjectParamsItem* def = p->StoreParams()->Add();
    def->SetName(QStringLiteral("Default"));
    def->SetParamsClass(THbStoreObjectToFileParams::StaticClass());
    // The folder is used exactly as given; no "Parametry" is appended.
    static_cast<THbStoreObjectToFileParams*>(def->Params())->SetDefaultFolder(AFolder);
    p->ConfigHierarchy().Add(HbLevelAplikacja);
    p->ConfigHierarchy().Add(HbLevelInstancja);
    THbOptionsGroup* root = GlobalOptions();
    root->SetName(QStringLiteral("\\"));
    root->SetStoreParamsClassName(QStringLiteral("THbObjectStoreToFileObjectParams"));
    root->StoreParams()->SetID(ARootId);
}
