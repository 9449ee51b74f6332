#pragma once
// The builder that puts a creator's data set into a named data-set container.

#include "framework/data/HbDataSetContainer.h"

class THbDataSetCreator : public THbCustomDataSetBuilder {
    HB_CLASS(THbDataSetCreator, THbCustomDataSetBuilder)
public:
    QString CreatorClassName() const { return FCreator.ClassName(); }
    void SetCreatorClassName(const QString& v) { FCreator.SetClassName(v); }
    TClass CreatorClass() const { return FCreator.Class(); }
    void SetCreatorClass(TClass v) { FCreator.SetClass(v); }
    THbCustomDataSetCreator* Creator() const { return FCreator.Object(); }
    void SetCreator(const THbCustomDataSetCreator* v) { FCreator.SetObject(v); }
    void SetCreatorRef(THbCustomDataSetCreator* v) { FCreator.SetRef(v); }

    QString GetDescription() const override;
    // The creator's data set, owned by the container, under DataSetName;
    // freed again when the container refuses it.
    void Build(const IPtr<IHbDataSetContainer>& container) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    THbSelectablePart<THbCustomDataSetCreator> FCreator;
};

void RegisterHbDataSetBuildersTypes();
