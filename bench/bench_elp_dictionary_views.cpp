// A carrier dictionary view opening over 200 and 20,000 items (the tariffs,
// keyed and ordered by code, valid today): the data set made by its named
// factory, filled from the profile's dictionary file and indexed, as a
// pick-list opens it. Goal: 20,000 items under 0.3 s (goal_ms). Beside it,
// the floor of the same work without our layers: the same file parsed by
// nlohmann-json, the items valid today kept and sorted by code (x_floor).
// And the DIUM stations pick-list of one country of 10,000 stations from
// the rail-data service's local file, beside SQLite reading the same rows
// in name order itself (x_sqlite).
#include "RefPair.h"
#include "enote/editor/HbELPPKPCargo.Db.DictionaryViews.h"
#include "enote/editor/uELPCommon.DataSets.h"
#include "enote/service/HbELPPKPCargo.Registrations.h"
#include "platform/di/Container.h"
#include "platform/rtl/DateTime.h"
#include "tests/enote/service/ProfileFolders.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace {

struct TProfile {
    QTemporaryDir Dir;
    QString File;  // the dictionary's file
};

TProfile& Profile(int items)
{
    static std::map<int, std::unique_ptr<TProfile>> made;
    auto& p = made[items];
    if (p)
        return *p;
    p = std::make_unique<TProfile>();
    TContainer& c = GlobalContainer();
    c.Clear();
    c.RegisterInstance<ICommonParametryPliki>(IPtr<ICommonParametryPliki>(new TProfileFolders(p->Dir.path())));
    RegisterHbELPPKPCargoTypes();
    QList<TELPDictionaryTariffItem> tariffs;
    for (int i = 0; i < items; ++i) {
        TELPDictionaryTariffItem t;
        // stored out of order, so the index has work to do
        t.code = QStringLiteral("T%1").arg((i * 7919) % items, 6, 10, QLatin1Char('0'));
        t.name = QStringLiteral("Taryfa przewozowa nr %1 (Łódź–Gdańsk)").arg(i);
        t.date = "2000-01-01";
        t.dateTo = i % 10 == 0 ? "2001-01-01" : "2999-12-31";
        tariffs << t;
    }
    c.Resolve<IELPDictionariesDataUpdate>()->TariffsUpdate(tariffs, Date());
    const QFileInfoList files = QDir(p->Dir.filePath(QStringLiteral("ELP"))).entryInfoList({"*.json"}, QDir::Files, QDir::Time);
    p->File = files.isEmpty() ? QString() : files.first().filePath();
    return *p;
}

void Floor(const QString& file, size_t& rows)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    const QByteArray text = f.readAll();
    const nlohmann::json j = nlohmann::json::parse(text.constData(), text.constData() + text.size());
    const std::string today = DateTimeToQDateTime(Date()).date().toString(Qt::ISODate).toStdString();
    std::vector<std::pair<QString, QString>> out;
    // the items sit in the file's one array, wherever it is
    const nlohmann::json* items = &j;
    if (j.is_object())
        for (const auto& [k, v] : j.items())
            if (v.is_array())
                items = &v;
    for (const auto& i : *items) {
        const std::string from = i.value("date", ""), to = i.value("dateTo", "");
        if (from <= today && (to.empty() || to >= today))
            out.emplace_back(QString::fromStdString(i.value("code", "")), QString::fromStdString(i.value("name", "")));
    }
    std::sort(out.begin(), out.end());
    rows = out.size();
}

void BM_DictionaryViewOpen(benchmark::State& state)
{
    const int items = int(state.range(0));
    TProfile& p = Profile(items);
    if (p.File.isEmpty()) {
        state.SkipWithError("no dictionary file");
        return;
    }
    IPtr<IHbDataSetFactory> factory = ELPDictionaryViewFactory(QStringLiteral("DSF_ELP_CIM_TARIFFS"), Date());
    TRefPair pair(state);
    size_t ours = 0, floor = 0;
    for (auto _ : state) {
        pair.Ours([&] {
            TComponent owner;
            TDataSet* ds = factory->CreateDataSet(&owner);
            ds->Open();
            ours = size_t(ds->RecordCount());
        });
        pair.Reference([&] { Floor(p.File, floor); });
    }
    if (ours != floor)
        state.SkipWithError("the view and the floor disagree on the rows");
    pair.Report("floor");
    state.counters["rows"] = double(ours);
    state.counters["goal_ms"] = 300;
}
BENCHMARK(BM_DictionaryViewOpen)->Arg(200)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A service file with `stations` stations of country 80 (a tenth of them
// border stations) besides the shipped rows.
QString DIUMFile(int stations)
{
    static QTemporaryDir dir;
    static std::map<int, QString> made;
    if (auto it = made.find(stations); it != made.end())
        return it->second;
    const QString file = dir.filePath(QStringLiteral("dium%1.sqlite").arg(stations));
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    QFile sql(QStringLiteral(CARV_SOURCE_DIR "/data/raildata/dium.sql"));
    sql.open(QIODevice::ReadOnly);
    sqlite3_exec(db, sql.readAll().constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into DIUMStacja (DateFrom, DateTo, DateFromUT, DateToUT, ObjectId, Aktywna, Graniczna, "
                       "GranicznaPotwierdzona, GrupaRuchu, KrajId, Nazwa, Numer, ObliczeniaStacjaId, Strefa) values "
                       "(36526, 401769, 946684800, 32503680000, ?1, 1, ?2, 0, '', 2, ?3, ?4, 0, '')",
                       -1, &ins, nullptr);
    for (int i = 0; i < stations; ++i) {
        const QByteArray name = QStringLiteral("Bahnhof %1 Süd").arg((i * 7919) % stations).toUtf8();
        const QByteArray number = QByteArray::number(810000 + i);
        sqlite3_bind_int(ins, 1, 100 + i);
        sqlite3_bind_int(ins, 2, i % 10 == 0);
        sqlite3_bind_text(ins, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 4, number.constData(), int(number.size()), SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    made[stations] = file;
    return file;
}

size_t SqliteStations(const QString& file)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db,
                       "select * from DIUMStacja where KrajId=?1 and Graniczna=0 and DateFromUT<=?2 and DateToUT>=?2 "
                       "order by Nazwa",
                       -1, &q, nullptr);
    sqlite3_bind_int(q, 1, 2);
    sqlite3_bind_int64(q, 2, SynDateTimeToUnixTime(Date()));
    std::vector<std::pair<QString, QString>> rows;
    while (sqlite3_step(q) == SQLITE_ROW)
        rows.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 12))),
                          QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 11))));
    sqlite3_finalize(q);
    sqlite3_close(db);
    return rows.size();
}

void BM_DIUMStationsOpen(benchmark::State& state)
{
    const QString file = DIUMFile(int(state.range(0)));
    TRefPair pair(state);
    size_t ours = 0, sqlite = 0;
    for (auto _ : state) {
        pair.Ours([&] {
            // a new client per run: the file is opened as on the first pick
            IPtr<IHbRESTInternalClient> client(new TRWDDataBaseClient(file));
            struct TOne : TInterfacedObject, IHbRESTInternalClientFactory {
                IPtr<IHbRESTInternalClient> C;
                HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
                int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
                int32_t _Release() override { return TInterfacedObject::_Release(); }
                IPtr<IHbRESTInternalClient> Produce() override { return C; }
            };
            auto* one = new TOne;
            one->C = client;
            TRvDataSetFactoryStacjeDIUM f{IPtr<IHbRESTInternalClientFactory>(one)};
            TComponent owner;
            auto* ds = static_cast<TDIUMStacjeDataSet*>(f.CreateDataSet(&owner));
            ds->Params().ParamByName(QStringLiteral("p_KrajNumer")).Value = Variant("80");
            ds->Open();
            ours = size_t(ds->RecordCount());
        });
        pair.Reference([&] { sqlite = SqliteStations(file); });
    }
    if (ours != sqlite)
        state.SkipWithError("the pick-list and SQLite disagree on the rows");
    pair.Report("sqlite");
    state.counters["rows"] = double(ours);
}
BENCHMARK(BM_DIUMStationsOpen)->Arg(100)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
