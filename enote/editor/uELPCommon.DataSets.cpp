/*
 * Fills a data set with one country's stations just before it opens. The factory builds the data
 * set and hooks the reading process to its before-open event; the process takes the country from
 * the parameter, so that must be set before Open.
 */
#include "enote/editor/uELPCommon.DataSets.h"

#include "enote/editor/uELPCountry.DataSets.h"
#include "enote/service/HbELPPKPCargo.Utils.h"
#include "framework/data/HbRailDbDelegates.h"
#include "platform/rtl/DateTime.h"
#include <QHash>
#include <memory>

TDIUMStacjeDataSet::TDIUMStacjeDataSet(TComponent* AOwner) : THbObjectDataSet(AOwner)
{
    SetDataList(&FStations);
}

void TDIUMDaneOdczytProcess::Execute()
{
    const QString country = FDataSet->Params().ParamByName(QStringLiteral("p_KrajNumer")).AsString();
    const TDateTime today = DateOf(FClock ? FClock() : Date());
    // Country and day together make the key of what the list holds. Zero is kept for "nothing
    // read", so a computed 0 becomes 1.
    size_t hash = qHash(country) ^ (qHash(qlonglong(today.Value)) * 0x9E3779B97F4A7C15ull);
    if (hash == 0)
        hash = 1;
    if (hash == FLastHash)
        return;  // the list still holds the right stations
    FDataSet->Stations().Clear();
    // Cleared before the request, so that an unknown country or an error leaves no key and the
    // next open tries again.
    FLastHash = 0;
    try {
        TSQLRestClientURI* client = FFactory->Produce()->GetClient();
        ++FReads;
        int64_t countryId = 0;
        if (!client->OneFieldValue(TRWDKraj::StaticClass(), "Id",
                                   FormatUTF8Args("%=?", {Variant("SymbolCyfr")}, {Variant(country)}), countryId))
            return;  // unknown: the next open reads again
        TSQLRecordList rows = client->RetrieveList(
            TDIUMStacja::StaticClass(),
            FormatUTF8Args("%=? and %=0 %",
                           {Variant("KrajId"), Variant("Graniczna"), Variant(QString::fromUtf8(RWDTemporalCondition(today)))},
                           {Variant(qlonglong(countryId))}),
            RawUTF8());
        for (auto& row : rows)
            FDataSet->Stations().Add(static_cast<TDIUMStacja*>(row.release()));
        FLastHash = hash;
    } catch (const Exception& e) {
        if (std::shared_ptr<Exception> reworded = RWDServiceErrorRewrite(e))
            reworded->Raise();
        throw;
    }
}

TDataSet* TRvDataSetFactoryStacjeDIUM::CreateDataSet(TComponent* AOwner)
{
    auto* ds = new TDIUMStacjeDataSet(AOwner);
    try {
        ds->SetTrackChanges(true);
        ds->Params().Add(QStringLiteral("p_KrajNumer"));
        ds->SetSort(QStringLiteral("Nazwa"));
        // Opened once before the process is attached, so this makes no request to the service.
        ds->Open();
        ds->Close();
        auto process = std::make_shared<TDIUMDaneOdczytProcess>(FFactory, ds, FClock);
        ds->SetReadingProcess(process.get());
        // The captured shared pointer keeps the process alive; the data set itself has only a
        // plain pointer to it.
        DataSetStandardControler(ds)->DataSetEventDelegateAddProc([process](TDataSet*) { process->Execute(); },
                                                                  sdeBeforeOpen);
        RvDisplayFieldThrough(ds, QStringLiteral("Numer"), std::make_shared<THbFieldGetTextRailFillNumber>(6));
    } catch (...) {
        delete ds;
        throw;
    }
    return ds;
}
