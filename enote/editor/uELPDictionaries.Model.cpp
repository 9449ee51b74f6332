/*
 * Implements the two bound objects behind the dictionary update list and registers their
 * properties. A field setter stores a value and announces it through Changed only when it differs,
 * and the Assign methods go through the setters, so copying a row reports just the fields that
 * changed. Rows are copied into new objects because a model owns its own rows.
 */
#include "enote/editor/uELPDictionaries.Model.h"
#include "documents/contract/uDocumentIntf.h"
#include "framework/HbCoreUtils.h"
#include "platform/rtti/Rtti.h"

// One setter body serves the four row fields. #NAME turns the argument into the announced name, so
// ELP_STATUS_SETTER(Status, int32_t) compares and stores FStatus and reports "Status"; the
// argument must therefore match both the field and the registered property.
#define ELP_STATUS_SETTER(NAME, TYPE)                                  \
    void TELPDictionaryUpdateStatus::Set##NAME(TYPE AValue)            \
    {                                                                  \
        if (F##NAME == AValue)                                         \
            return;                                                    \
        F##NAME = AValue;                                              \
        Changed(QStringLiteral(#NAME));                                \
    }
ELP_STATUS_SETTER(Id, const QString&)
ELP_STATUS_SETTER(Name, const QString&)
ELP_STATUS_SETTER(Status, int32_t)
ELP_STATUS_SETTER(StatusText, const QString&)
#undef ELP_STATUS_SETTER

void TELPDictionaryUpdateStatus::Assign(const TPersistent* ASource)
{
    if (auto* s = dynamic_cast<const TELPDictionaryUpdateStatus*>(ASource)) {
        SetId(s->FId);
        SetName(s->FName);
        SetStatus(s->FStatus);
        SetStatusText(s->FStatusText);
        return;
    }
    THbBoundObject::Assign(ASource);
}

void TELPDictionariesUpdateModel::SetRefreshAll(bool AValue)
{
    if (FRefreshAll == AValue)
        return;
    FRefreshAll = AValue;
    Changed(QStringLiteral("RefreshAll"));
}

void TELPDictionariesUpdateModel::SetStatusList(const TStatusList& AValue)
{
    // Assigning the list to itself has to stop here, since Clear would empty the source before a
    // row was copied.
    if (&AValue == &FStatusList)
        return;
    FStatusList.Clear();
    for (int i = 0; i < AValue.Count(); ++i) {
        auto* copy = new TELPDictionaryUpdateStatus;
        copy->Assign(AValue[i]);
        FStatusList.Add(copy);
    }
    Changed(QStringLiteral("StatusList"));
}

// Appends without calling Changed; a caller that needs listeners to know about the new row has to
// tell them itself.
TELPDictionaryUpdateStatus* TELPDictionariesUpdateModel::StatusAdd()
{
    auto* row = new TELPDictionaryUpdateStatus;
    FStatusList.Add(row);
    return row;
}

void TELPDictionariesUpdateModel::StatusClear()
{
    FStatusList.Clear();
    Changed(QStringLiteral("StatusList"));
}

void TELPDictionariesUpdateModel::Assign(const TPersistent* ASource)
{
    if (auto* s = dynamic_cast<const TELPDictionariesUpdateModel*>(ASource)) {
        SetRefreshAll(s->FRefreshAll);
        SetStatusList(s->FStatusList);
        return;
    }
    THbBoundObject::Assign(ASource);
}

// Attr applies to the property registered just before it. The four row properties carry
// ColumnDataAttribute, the class the status data set is told to take its columns from; RefreshAll
// has none.
void RegisterELPDictionariesModelTypes()
{
    ClassRegistrar<TELPDictionaryUpdateStatus>()
        .Property<QString>(QStringLiteral("Id"), &TELPDictionaryUpdateStatus::Id, &TELPDictionaryUpdateStatus::SetId)
        .Attr(std::make_shared<ColumnDataAttribute>())
        .Property<QString>(QStringLiteral("Name"), &TELPDictionaryUpdateStatus::Name, &TELPDictionaryUpdateStatus::SetName)
        .Attr(std::make_shared<ColumnDataAttribute>())
        .Property<int32_t>(QStringLiteral("Status"), &TELPDictionaryUpdateStatus::Status, &TELPDictionaryUpdateStatus::SetStatus)
        .Attr(std::make_shared<ColumnDataAttribute>())
        .Property<QString>(QStringLiteral("StatusText"), &TELPDictionaryUpdateStatus::StatusText,
                           &TELPDictionaryUpdateStatus::SetStatusText)
        .Attr(std::make_shared<ColumnDataAttribute>());
    ClassRegistrar<TELPDictionariesUpdateModel>().Property<bool>(
        QStringLiteral("RefreshAll"), &TELPDictionariesUpdateModel::RefreshAll, &TELPDictionariesUpdateModel::SetRefreshAll);
}
