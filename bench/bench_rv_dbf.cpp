// Rv's reading of legacy DBF documents: domestic notes (LP, first field
// DROGA_PRZEW, 2085-byte records) with every field of the layout filled,
// ten notes and ten thousand. The goal: 10,000 notes in under a second on
// one CPU; the DBF field of each layout field is found once per file.

#include "tests/framework/HbTestRepository.h"
#include "tests/editor/model/RvModelTypes.h"
#include "editor/model/uRvDocumentDbfData.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvParametry.h"
#include "framework/HbAppOptions.h"
#include "platform/di/Container.h"
#include <QTemporaryDir>
#include <QtEndian>
#include "BenchRvRepository.h"
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

void PrepareRepository()
{
    BenchPrepareRvRepositoryOnce();
}

std::unique_ptr<TBufElemList> Layout()
{
    auto layout = std::make_unique<TBufElemList>();
    layout->LoadFromFile(QStringLiteral(CARV_STRUCT_DIR "/LP.wsp"));
    return layout;
}

// A dBase III file: the first field DROGA_PRZEW, then a field per named
// layout field (as wide as the field, at most 254) while the 2085-byte
// record has room, a filler for the rest; every field filled.
QByteArray LpDbf(int ANotes)
{
    const std::unique_ptr<TBufElemList> s = Layout();
    struct TPole {
        QByteArray Nazwa;
        int Dlugosc;
    };
    std::vector<TPole> pola{{"DROGA_PRZEW", 60}};
    int used = 60;
    constexpr int kRecord = 2085 - 1;
    for (int i = 1; i <= s->Count(); ++i) {
        const TBuforElemInfo* e = s->GetEl(i);
        const QByteArray name = e->Pole.toLatin1();
        if (e->IsVirtual() || name.isEmpty() || name.size() > 11 || name == "DROGA_PRZEW")
            continue;
        const int len = std::min(e->Len, 254);
        if (used + len > kRecord)
            continue;
        pola.push_back({name, len});
        used += len;
    }
    while (used < kRecord) {
        const int len = std::min(kRecord - used, 254);
        pola.push_back({"FILL" + QByteArray::number(int(pola.size())), len});
        used += len;
    }
    QByteArray out(32, '\0');
    out[0] = 0x03;
    qToLittleEndian<uint32_t>(uint32_t(ANotes), out.data() + 4);
    qToLittleEndian<uint16_t>(uint16_t(32 + 32 * pola.size() + 1), out.data() + 8);
    qToLittleEndian<uint16_t>(2085, out.data() + 10);
    out[29] = char(200);  // Windows-1250
    for (const TPole& p : pola) {
        QByteArray d(32, '\0');
        std::memcpy(d.data(), p.Nazwa.constData(), size_t(p.Nazwa.size()));
        d[11] = 'C';
        d[16] = char(p.Dlugosc);
        out += d;
    }
    out += '\r';
    for (int n = 0; n < ANotes; ++n) {
        out += ' ';
        for (const TPole& p : pola)
            out += QByteArray("Wagon ").append(QByteArray::number(n)).append(" \xB3\xF3" "d\x9F").leftJustified(p.Dlugosc, ' ', true);
    }
    out += '\x1a';
    return out;
}

void BM_LoadLpNotes(benchmark::State& state)
{
    PrepareRepository();
    static TParametryProgramu parametry;
    const QByteArray file = LpDbf(int(state.range(0)));
    for (auto _ : state) {
        TDocumentsList list;
        list.SetStructInfo(Layout().release());
        list.SetDocumentId(QStringLiteral("LP"));
        TMemoryStream s;
        s.WriteBuffer(file.constData(), file.size());
        s.SetPosition(0);
        TRvDocumentDbfDataLoader loader;
        loader.SetParametry(&parametry);
        loader.SetDocumentData(&list);
        loader.LoadFromStream(s);
        if (list.GetCount() != state.range(0))
            state.SkipWithError("not every note was read");
        benchmark::DoNotOptimize(list.GetItems(0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["file_bytes"] = double(file.size());
}

}  // namespace

BENCHMARK(BM_LoadLpNotes)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond);
