#pragma once
// The options repository as tests and benchmarks use it: file stores under
// "%APPDIR%\Parametry" for the levels Aplikacja and Instancja, the root group
// stored under the given id. Call after HbAppOptionsInitialize.

#include "framework/HbAppOptions.h"

inline void HbTestConfigureFileStores(const QString& rootId)
{
    THbOptionsParams* p = GlobalOptionsParams();
    p->SetDefaultStoreClassName(QStringLiteral("THbObjectStoreToFileObjectParams"));
    THbStoreObjectParamsItem* def = p->StoreParams()->Add();
    def->SetName(QStringLiteral("Default"));
    def->SetParamsClass(THbStoreObjectToFileParams::StaticClass());
    static_cast<THbStoreObjectToFileParams*>(def->Params())->SetDefaultFolder(QStringLiteral("%APPDIR%\\Parametry"));
    p->ConfigHierarchy().Add(QStringLiteral("Aplikacja"));
    p->ConfigHierarchy().Add(QStringLiteral("Instancja"));
    THbOptionsGroup* root = GlobalOptions();
    root->SetName(QStringLiteral("\\"));
    root->SetStoreParamsClassName(QStringLiteral("THbObjectStoreToFileObjectParams"));
    root->StoreParams()->SetID(rootId);
}
