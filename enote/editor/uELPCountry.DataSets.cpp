/*
 * Prepares the data sets behind two rail pick-lists. Both factories run the preparation process,
 * point their manager at a connection, set today's date, and only then ask for the data set, which
 * gets a sort field and a number formatter. The station factory takes the manager's own query,
 * while the goods factory has one created for the owner.
 */
#include "enote/editor/uELPCountry.DataSets.h"

#include "framework/data/HbRailDbDelegates.h"
#include "platform/db/DB.h"
#include "platform/rtl/DateTime.h"
#include <memory>

namespace {

// Keeps an interface alive as long as its owner component.
class TRvInterfaceHolder : public TComponent {
public:
    TRvInterfaceHolder(TComponent* AOwner, IPtr<IInterface> AHeld) : TComponent(AOwner), FHeld(std::move(AHeld)) {}

private:
    IPtr<IInterface> FHeld;
};

} // namespace

TDataSet* TRvDataSetFactoryStacjeWOT::CreateDataSet(TComponent* AOwner)
{
    RunPrepare();
    FManager->SetConnectionName(QStringLiteral("WOT"));
    FManager->SetGlobalDateTime(Date());
    // The holder's counted reference lets the manager outlive this factory for as long as AOwner
    // exists. Each call adds one more holder to that owner.
    new TRvInterfaceHolder(AOwner, IPtr<IInterface>(FManager));
    TDataSet* ds = FManager->Stations()->DataSet();
    ds->SetIndexFieldNames(QStringLiteral("st_nazwa"));
    RvDisplayFieldThrough(ds, QStringLiteral("st_numer"), std::make_shared<THbFieldGetTextRailFillNumber>(6));
    return ds;
}

TDataSet* TRvDataSetFactoryTowaryNHM::CreateDataSet(TComponent* AOwner)
{
    RunPrepare();
    FManager->SetConnectionName(QStringLiteral("NHM"));
    IPtr<IHbDataLangTemporal> articles = FManager->Articles();
    articles->SetLanguageId(Variant(1));
    articles->SetDateTime(Date());
    new TRvInterfaceHolder(AOwner, IPtr<IInterface>(FManager));
    TDataSet* ds = articles->CreateDataSet(AOwner);
    ds->SetIndexFieldNames(QStringLiteral("nhm_nazwa"));
    RvDisplayFieldThrough(ds, QStringLiteral("nhm_numer"), std::make_shared<THbFieldGetTextFormatNHMNumber>());
    return ds;
}

// The field shows through the delegate whenever the data set opens.
void RvDisplayFieldThrough(TDataSet* ds, const QString& fieldName, std::shared_ptr<THbFieldGetTextDelegate> delegate)
{
    // Captures by value, because the handlers run long after this call has returned. A data set
    // without the field is left as it is.
    auto apply = [fieldName, delegate](TDataSet* d) {
        if (TField* f = d->FindField(fieldName))
            f->OnGetText = [delegate](TField* sender, QString& text, bool displayText) {
                delegate->GetText(sender, text, displayText);
            };
    };
    // An open data set would not raise AfterOpen until it is reopened, so its field is hooked now.
    if (ds->Active())
        apply(ds);
    // the shared station query is handed out again and again: hook it once
    const QString mark = QStringLiteral("RvDisplay_") + fieldName;
    // The mark is per field, for example "RvDisplay_st_numer". Without this exit, every further
    // call would wrap AfterOpen in another layer.
    if (ds->FindComponent(mark))
        return;
    (new TComponent(ds))->SetName(mark);
    // The earlier handler is kept and runs after the formatter is in place.
    TDataSetNotifyEvent previous = ds->AfterOpen;
    ds->AfterOpen = [previous, apply](TDataSet* d) {
        apply(d);
        if (previous)
            previous(d);
    };
}
