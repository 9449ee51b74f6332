// A carrier dictionary view opening over 200 and 20,000 items (the tariffs,
// keyed and ordered by code, valid today): the data set made by its named
// factory, filled from the profile's dictionary file and indexed, as a
// pick-list opens it. Goal: 20,000 items under 0.3 s (goal_ms). Beside it,
// the floor of the same work without our layers: the same file parsed by
// nlohmann-json, the items valid today kept and sorted by code (x_floor).
#include "RefPair.h"
#include "enote/editor/HbELPPKPCargo.Db.DictionaryViews.h"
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

} // namespace
