/*
 * Wraps a function in a reference-counted interface object, so that a caller holding only the
 * interface can have export filters made by code it does not know.
 */
#include "platform/report/frxExportFactory.h"

namespace {

class TfrxPDFExportFactory : public TInterfacedObject, public virtual IfrxPDFExportFactory {
    HB_CLASS(TfrxPDFExportFactory, TInterfacedObject)
public:
    // These three overrides route the interface's calls to the base class, so both bases share one
    // reference count.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    explicit TfrxPDFExportFactory(
        std::function<std::unique_ptr<TfrxCustomExportFilter>(const QString&, const QString&)> make)
        : FMake(std::move(make))
    {
    }
    std::unique_ptr<TfrxCustomExportFilter> CreatePDFExport(const QString& author, const QString& subject) override
    {
        // Calling an empty std::function would throw, so a factory built without one returns null
        // and callers must allow for that.
        return FMake ? FMake(author, subject) : nullptr;
    }

private:
    std::function<std::unique_ptr<TfrxCustomExportFilter>(const QString&, const QString&)> FMake;
};

}  // namespace

IPtr<IfrxPDFExportFactory> frxPDFExportFactory(
    std::function<std::unique_ptr<TfrxCustomExportFilter>(const QString& author, const QString& subject)> make)
{
    return IPtr<IfrxPDFExportFactory>(new TfrxPDFExportFactory(std::move(make)));
}
