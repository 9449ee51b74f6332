/*
 * Fills the property inspector at start with the editors that let a user choose the class of a
 * pluggable part. A table pairs a string property holding a class name with the object property of
 * that class, and each row goes to cxTryRegisterSelectClassProperty, which registers the whole
 * pair or refuses it. Refused rows are gathered in one list, which the options-repository
 * registration extends before it is returned. The class lists named by the rows must already be in
 * the class-list registry, because a row with an unknown list id is refused.
 */
#include "framework/ui/objrepo/HbAFdxStandardEditors.h"

#include "framework/HbProcesses.h"
#include "framework/data/HbDBUtils.h"
#include "framework/data/HbDataSetBuilders.h"
#include "framework/data/HbDataSetContainer.h"
#include "framework/data/HbDataSetDelegates.h"
#include "framework/data/HbDataSetRefresh.h"
#include "framework/ui/HbGraphic.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorIntf.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorPersistent.h"
#include "framework/ui/objrepo/HbDxAppOptionsEditors.h"
#include "framework/ui/objrepo/HbDxCustomClassProperty.h"

namespace {

// One row of the table. Class has to publish both NameProp and ObjectProp or the row is refused;
// ListId picks the classes on offer, and Base gives the property type under which the object
// property's editor is registered.
struct TSelectPair {
    TClass Class;
    QString NameProp;
    QString ObjectProp;
    QString ListId;
    TClass Base;
};

QList<TSelectPair> StandardPairs()
{
    QList<TSelectPair> pairs{
        {THbProcessSelector::StaticClass(), "OperationClassName", "Operation", HB_PERSISTENT_PROCESS_ID,
         THbPersistentProcess::StaticClass()},
        {THbTextDecorator::StaticClass(), "FontClassName", "Font", "HbFontDecoratorClassListId", TPersistent::StaticClass()},
    };
    // These 20 events differ in name alone, so their rows are built from it: "AfterOpen" gives the
    // pair "AfterOpenClassName" and "AfterOpen". An event added here needs both properties
    // published under that pattern. They share one list id and one base class.
    for (const char* e : {"AfterCancel", "AfterClose", "AfterDelete", "AfterEdit", "AfterInsert", "AfterOpen", "AfterPost",
                          "AfterRefresh", "AfterScroll", "BeforeCancel", "BeforeClose", "BeforeDelete", "BeforeEdit",
                          "BeforeInsert", "BeforeOpen", "BeforePost", "BeforeRefresh", "BeforeScroll", "OnCalcFields",
                          "OnNewRecord"})
        pairs.append({THbStandardDataSetControlerCreator::StaticClass(), QString::fromLatin1(e) + QStringLiteral("ClassName"),
                      QString::fromLatin1(e), HB_DATASET_NOTIFY_DELEGATE_ID, THbDataSetNotifyDelegate::StaticClass()});
    pairs += QList<TSelectPair>{
        {THbStandardDataSetControlerCreator::StaticClass(), "RefreshServiceClassName", "RefreshService",
         HB_DATASET_REFRESH_SERVICE_ID, THbDataSetRefreshService::StaticClass()},
        {THbDataSetNotifyDelegateItem::StaticClass(), "DelegateClassName", "Delegate", HB_DATASET_NOTIFY_DELEGATE_ID,
         THbDataSetNotifyDelegate::StaticClass()},
        {THbFieldInfoItem::StaticClass(), "DefaultValueClassName", "DefaultValue", HB_FIELD_DEFAULT_VALUE_DELEGATE_ID,
         THbFieldDefaultValueDelegate::StaticClass()},
        {THbFieldInfoItem::StaticClass(), "DelegateChangeClassName", "DelegateChange", HB_CHANGE_FIELD_DELEGATE_ID,
         THbFieldChangeDelegate::StaticClass()},
        {THbFieldInfoItem::StaticClass(), "DelegateGetTextClassName", "DelegateGetText", HB_GET_FIELD_TEXT_DELEGATE_ID,
         THbFieldGetTextDelegate::StaticClass()},
        {THbFieldInfoItem::StaticClass(), "DelegateSetTextClassName", "DelegateSetText", HB_SET_FIELD_TEXT_DELEGATE_ID,
         THbFieldSetTextDelegate::StaticClass()},
        {THbFieldInfoItem::StaticClass(), "DelegateValidateClassName", "DelegateValidate", HB_VALIDATE_FIELD_DELEGATE_ID,
         THbFieldValidateDelegate::StaticClass()},
        {THbFieldChangeCorrectDelegate::StaticClass(), "ConditionClassName", "Condition", HB_DATASET_CONDITION_DELEGATE_ID,
         THbDataSetCondition::StaticClass()},
        {THbFieldChangeCorrectDelegate::StaticClass(), "ExecutorClassName", "Executor", HB_DATASET_EXECUTOR_DELEGATE_ID,
         THbDataSetExecutor::StaticClass()},
        {THbDataSetRefreshServiceStandard::StaticClass(), "ControlerClassName", "Controler",
         HB_DATASET_REFRESH_CONTROLER_ID, THbCustomDataSetRefreshControler::StaticClass()},
        {THbDataChangeInfoItem::StaticClass(), "ProcessorClassName", "Processor", HB_DATASET_REFRESH_CHANGE_PROCESS_ID,
         THbDataChangeInfoProcessor::StaticClass()},
        {THbDataChangeInfoItem::StaticClass(), "RecognizerClassName", "Recognizer", HB_DATASET_REFRESH_CHANGE_RECOGNIZE_ID,
         THbDataChangeInfoRecognizer::StaticClass()},
        {THbDataSetBuildItem::StaticClass(), "BuilderClassName", "Builder", HbDataSetBuilderClassList,
         THbCustomDataSetBuilder::StaticClass()},
        {THbDataSetCreator::StaticClass(), "CreatorClassName", "Creator", HB_DATASET_CREATOR_ID,
         THbCustomDataSetCreator::StaticClass()},
    };
    return pairs;
}

// Result of RegisterEditor; while it is negative, the next initialization registers the
// persistent-object editor.
int GEditorIndex = -1;

} // namespace

QStringList HbAFdxStandardEditorsInitialize()
{
    QStringList skipped;
    // The null editor selects the default, TcxSelectedClassProperty. A refusal does not stop the
    // loop, and the entry names the pair without saying which check failed.
    for (const TSelectPair& p : StandardPairs())
        if (!cxTryRegisterSelectClassProperty(p.Class, p.NameProp, p.ObjectProp, nullptr, p.ListId, p.Base))
            skipped << p.Class->Name() + u'.' + p.ObjectProp;
    // The guard keeps a repeated call from registering the same editor twice; the pairs above have
    // no such guard and are registered again.
    if (GEditorIndex < 0)
        GEditorIndex = RegisterEditor(TPersistent::StaticClass(), THbObjRepoEditorPersistent::StaticClass());
    RegisterHbDxAppOptionsEditors(&skipped);
    return skipped;
}

void HbAFdxStandardEditorsFinalize()
{
    // Resets the index alone, so a later initialization calls RegisterEditor again.
    GEditorIndex = -1;
}
