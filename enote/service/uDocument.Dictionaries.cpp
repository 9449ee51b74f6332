/*
 * Turns rail reference numbers into names, with a different caching scheme for each source. Goods
 * names are fetched on a miss and remembered for one day, WOT stations are loaded whole into a
 * hash, and DIUM stations are queried on each call with only the client kept. The two database
 * finders run their preparation process before they take the data manager and name its connection.
 * Each lookup empties AName first, so a false result leaves no old name behind.
 */
#include "enote/service/uDocument.Dictionaries.h"

#include "enote/service/HbRailWayDataStationsModel.h"

#include "framework/HbRailDataNHM.h"
#include "framework/HbRailDataWOT.h"
#include "platform/db/DB.h"
#include "platform/di/Container.h"

bool TNHMNameFinder::FindNameByNumber(const QString& ANumber, QString& AName, int32_t ALanguageId)
{
    AName.clear();
    // "123456789" in language 3 is looked up as code "12345678" and cached under "12345678:3".
    const QString code = ANumber.left(8);
    const QString key = QStringLiteral("%1:%2").arg(code).arg(ALanguageId);
    const TDateTime today = DateOf(FClock ? FClock() : Date());
    // Validity depends on the day, so a change of date drops all cached names. The cache is then
    // empty, which is why only the other branch searches it.
    if (today.Value != FDictionaryDate.Value) {
        FDictionary.clear();
        FDictionaryDate = today;
    } else if (const auto it = FDictionary.constFind(key); it != FDictionary.constEnd()) {
        AName = *it;
        return true;
    }
    // Runs on every cache miss, not once; an absent process is skipped.
    if (IPtr<IHbAsceticProcess> prepare = FPrepareProcess ? FPrepareProcess() : nullptr)
        prepare->Execute();
    IPtr<IHbDataManagerNHM> manager = FManager();
    manager->SetConnectionName(QStringLiteral("NHM"));
    IPtr<IHbDataLangTemporal> articles = manager->Articles();
    articles->SetDateTime(FDictionaryDate);
    articles->SetLanguageId(Variant(ALanguageId));
    TDataSet* ds = articles->DataSet();
    if (!ds->Active())
        ds->Open();
    if (!ds->Locate(QStringLiteral("nhm_numer"), Variant(code)))
        return false;
    AName = ds->FieldByName(QStringLiteral("nhm_nazwa"))->AsString();
    FDictionary.insert(key, AName);
    return true;
}

bool TWOTStationNameFinder::FindNameByNumber(const QString& ANumber, QString& AName)
{
    AName.clear();
    if (!FDictionary) {
        // Filled apart from the member, so an exception midway leaves FDictionary unset and the
        // next call loads again. An empty result still counts as loaded.
        QHash<QString, QString> names;
        if (IPtr<IHbAsceticProcess> prepare = FPrepareProcess ? FPrepareProcess() : nullptr)
            prepare->Execute();
        IPtr<IHbDataManagerWOT> manager = FManager();
        manager->SetConnectionName(QStringLiteral("WOT"));
        manager->SetGlobalDateTime(DateOf(FClock ? FClock() : Date()));
        // read anew: the query may still hold the rows of an earlier load
        TDataSet* ds = manager->Stations()->DataSet();
        ds->Close();
        ds->Open();
        // Keys are padded exactly as the lookup below pads its number: "12345" becomes "012345",
        // and longer numbers are not cut. For duplicate numbers the last row wins.
        for (ds->First(); !ds->Eof(); ds->Next())
            names.insert(ds->FieldByName(QStringLiteral("st_numer"))->AsString().rightJustified(6, u'0'),
                         ds->FieldByName(QStringLiteral("st_nazwa"))->AsString());
        FDictionary = std::move(names);
    }
    const auto it = FDictionary->constFind(ANumber.rightJustified(6, u'0'));
    if (it == FDictionary->constEnd())
        return false;
    AName = *it;
    return true;
}

bool TDIUMStationNameFinder::FindNameByNumber(const QString& ACountryCode, const QString& ANumber, QString& AName,
                                              TDateTime ADate)
{
    AName.clear();
    try {
        if (!FClient)
            FClient = FFactory->Produce();
        TSQLRestClientURI* client = FClient->GetClient();
        // First query: the country code gives the country's record ID, which the station query
        // needs as KrajId.
        int64_t countryId = 0;
        if (!client->OneFieldValue(TRWDKraj::StaticClass(), "Id",
                                   FormatUTF8Args("%=?", {Variant("SymbolCyfr")}, {Variant(ACountryCode)}), countryId))
            return false;
        // The temporal condition fills a % and not a ?, because it is clause text carrying its own
        // values; its leading "and" joins it to the Numer term.
        const TSQLRecordList rows = client->RetrieveList(
            TDIUMStacja::StaticClass(),
            FormatUTF8Args("%=? and %=? %", {Variant("KrajId"), Variant("Numer"), Variant(QString::fromUtf8(RWDTemporalCondition(ADate)))},
                           {Variant(qlonglong(countryId)), Variant(ANumber)}),
            "Id,Nazwa");
        if (rows.empty())
            return false;
        // The cast holds because RetrieveList creates its records from the class passed in. If
        // several rows match, the first one returned is used.
        AName = static_cast<const TDIUMStacja*>(rows.front().get())->Nazwa();
        return true;
    } catch (const Exception&) {
        AName.clear();
        return false;
    }
}

void RegisterDocumentNameFinders()
{
    TContainer& c = GlobalContainer();
    c.RegisterFactory<INHMNameFinder>([] {
         return IPtr<INHMNameFinder>(new TNHMNameFinder(
             [] { return GlobalContainer().TryResolve<IHbAsceticProcess>(HbDbConnectionManagerPrepareNhm); },
             [] { return GlobalContainer().Resolve<IHbDataManagerNHM>(); }));
     }).AsSingleton();
    c.RegisterFactory<IWOTStationNameFinder>([] {
         return IPtr<IWOTStationNameFinder>(new TWOTStationNameFinder(
             [] { return GlobalContainer().TryResolve<IHbAsceticProcess>(HbDbConnectionManagerPrepareWot); },
             [] { return GlobalContainer().Resolve<IHbDataManagerWOT>(); }));
     }).AsSingleton();
    // The client factory is resolved along with the finder, so RegisterCommonRWDTypes must have
    // run by then.
    c.RegisterFactory<IDIUMStationNameFinder>([] {
        return IPtr<IDIUMStationNameFinder>(
            new TDIUMStationNameFinder(GlobalContainer().Resolve<IHbRESTInternalClientFactory>()));
    });
}
