#include "NotepadTestSupport.h"
#include "framework/ui/notepad/HbDbQueryUtils.h"

namespace {
// One parameter of a query, written straight into its bound value.
class TQueryParam : public THbValueParam {
public:
    TQueryParam(TSqlQuery* q, const QString& name)
        : THbValueParam([q, name](IHbDataSetParam* p) { q->ParamByName(name).Value = p->GetValue(); })
    {
    }
};
} // namespace

IPtr<IHbDataSetParam> TMacroQuery::ParamByName(const QString& name)
{
    TSqlQuery::ParamByName(name); // raises for an unknown name
    return IPtr<IHbDataSetParam>(new TQueryParam(this, name));
}
