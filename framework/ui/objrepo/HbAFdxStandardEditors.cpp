#include "framework/ui/objrepo/HbAFdxStandardEditors.h"

#include "framework/ui/objrepo/HbAFObjRepoEditorIntf.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorPersistent.h"
#include "framework/ui/objrepo/HbDxAppOptionsEditors.h"
#include "framework/ui/objrepo/HbDxCustomClassProperty.h"

namespace {

struct TSelectPair {
    const char* Class;
    QString NameProp;
    QString ObjectProp;
    const char* ListId;
    const char* Base;
};

QList<TSelectPair> StandardPairs()
{
    QList<TSelectPair> pairs{
        {"THbProcessSelector", "OperationClassName", "Operation", "HB_PERSISTENT_PROCESS_ID", "THbPersistentProcess"},
        {"THbTextDecorator", "FontClassName", "Font", "HbFontDecoratorClassListId", "TPersistent"},
    };
    for (const char* e : {"AfterCancel", "AfterClose", "AfterDelete", "AfterEdit", "AfterInsert", "AfterOpen", "AfterPost",
                          "AfterRefresh", "AfterScroll", "BeforeCancel", "BeforeClose", "BeforeDelete", "BeforeEdit",
                          "BeforeInsert", "BeforeOpen", "BeforePost", "BeforeRefresh", "BeforeScroll", "OnCalcFields",
                          "OnNewRecord"})
        pairs.append({"THbStandardDataSetControlerCreator", QString::fromLatin1(e) + QStringLiteral("ClassName"),
                      QString::fromLatin1(e), "HB_DATASET_NOTIFY_DELEGATE_ID", "THbDataSetNotifyDelegate"});
    pairs += QList<TSelectPair>{
        {"THbStandardDataSetControlerCreator", "RefreshServiceClassName", "RefreshService", "HB_DATASET_REFRESH_SERVICE_ID",
         "THbDataSetRefreshService"},
        {"THbDataSetNotifyDelegateItem", "DelegateClassName", "Delegate", "HB_DATASET_NOTIFY_DELEGATE_ID",
         "THbDataSetNotifyDelegate"},
        {"THbFieldInfoItem", "DefaultValueClassName", "DefaultValue", "HB_FIELD_DEFAULT_VALUE_DELEGATE_ID",
         "THbFieldDefaultValueDelegate"},
        {"THbFieldInfoItem", "DelegateChangeClassName", "DelegateChange", "HB_CHANGE_FIELD_DELEGATE_ID",
         "THbFieldChangeDelegate"},
        {"THbFieldInfoItem", "DelegateGetTextClassName", "DelegateGetText", "HB_GET_FIELD_TEXT_DELEGATE_ID",
         "THbFieldGetTextDelegate"},
        {"THbFieldInfoItem", "DelegateSetTextClassName", "DelegateSetText", "HB_SET_FIELD_TEXT_DELEGATE_ID",
         "THbFieldSetTextDelegate"},
        {"THbFieldInfoItem", "DelegateValidateClassName", "DelegateValidate", "HB_VALIDATE_FIELD_DELEGATE_ID",
         "THbFieldValidateDelegate"},
        {"THbFieldChangeCorrectDelegate", "ConditionClassName", "Condition", "HB_DATASET_CONDITION_DELEGATE_ID",
         "THbDataSetCondition"},
        {"THbFieldChangeCorrectDelegate", "ExecutorClassName", "Executor", "HB_DATASET_EXECUTOR_DELEGATE_ID",
         "THbDataSetExecutor"},
        {"THbDataSetRefreshServiceStandard", "ControlerClassName", "Controler", "HB_DATASET_REFRESH_CONTROLER_ID",
         "THbCustomDataSetRefreshControler"},
        {"THbDataChangeInfoItem", "ProcessorClassName", "Processor", "HB_DATASET_REFRESH_CHANGE_PROCESS_ID",
         "THbDataChangeInfoProcessor"},
        {"THbDataChangeInfoItem", "RecognizerClassName", "Recognizer", "HB_DATASET_REFRESH_CHANGE_RECOGNIZE_ID",
         "THbDataChangeInfoRecognizer"},
        {"THbDataSetBuildItem", "BuilderClassName", "Builder", "HbDataSetBuilderClassList", "THbCustomDataSetBuilder"},
        {"THbDataSetCreator", "CreatorClassName", "Creator", "HB_DATASET_CREATOR_ID", "THbCustomDataSetCreator"},
    };
    return pairs;
}

int GEditorIndex = -1;

} // namespace

QStringList HbAFdxStandardEditorsInitialize()
{
    QStringList skipped;
    for (const TSelectPair& p : StandardPairs())
        if (!cxTryRegisterSelectClassProperty(QString::fromLatin1(p.Class), p.NameProp, p.ObjectProp, nullptr,
                                              QString::fromLatin1(p.ListId), QString::fromLatin1(p.Base)))
            skipped << QString::fromLatin1(p.Class) + u'.' + p.ObjectProp;
    if (GEditorIndex < 0)
        GEditorIndex = RegisterEditor(TPersistent::StaticClass(), THbObjRepoEditorPersistent::StaticClass());
    RegisterHbDxAppOptionsEditors(&skipped);
    return skipped;
}

void HbAFdxStandardEditorsFinalize()
{
    GEditorIndex = -1;
}
