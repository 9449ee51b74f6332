// The carrier API's JSON reader on a dictionary answer of 1,000 and 200,000
// general items, beside nlohmann's plain parse of the same text in the same
// binary (x_nlohmann: ours / plain). ELPParse is the reader's parse with its
// nesting bound; ELPRecordLoad adds reading the items into their records.
// The nesting bound must keep the parse linear: x_nlohmann stays near 1 for
// ELPParse at both sizes.

#include "RefPair.h"
#include "enote/service/HbELPPKPCargo.Api.Intf.h"
#include <benchmark/benchmark.h>

namespace {

QByteArray DictionaryAnswer(int items)
{
    QByteArray text = "{\"correlationId\":\"C-1\",\"errors\":[],\"items\":[";
    text.reserve(qsizetype(items) * 260);
    for (int i = 0; i < items; ++i) {
        if (i)
            text += ',';
        const QByteArray n = QByteArray::number(i);
        text += "{\"code\":\"" + n + "\",\"codeCIM\":\"C" + n + "\",\"codeCIMSMGS\":\"\",\"codeCountry\":\"\","
                "\"codeSMGS\":\"S" + n + "\",\"name\":\"Opakowanie nr " + n + " \\\"skrzynia\\\"\","
                "\"nameDe\":\"Kiste\",\"nameRu\":\"\\u042f\\u0449\\u0438\\u043a\",\"updateDate\":\"2024-03-07 14:05\","
                "\"validityDateBegin\":\"2020-01-01\",\"validityDateEnd\":\"2099-12-31\"}";
    }
    return text + "],\"warnings\":[]}";
}

void PlainParse(const QByteArray& text)
{
    auto j = ELPJson::Json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
    if (j.is_discarded())
        throw std::runtime_error("plain parse failed");
    benchmark::DoNotOptimize(j);
}

void BM_ELPParse(benchmark::State& state)
{
    const QByteArray text = DictionaryAnswer(int(state.range(0)));
    TRefPair pair(state);
    for (auto _ : state) {
        pair.Ours([&] {
            ELPJson::Json j;
            if (!ELPJson::Parse(text, j))
                state.SkipWithError("parse failed");
            benchmark::DoNotOptimize(j);
        });
        pair.Reference([&] { PlainParse(text); });
    }
    pair.Report("nlohmann");
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_ELPParse)->Arg(1000)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ELPRecordLoad(benchmark::State& state)
{
    const QByteArray text = DictionaryAnswer(int(state.range(0)));
    TRefPair pair(state);
    for (auto _ : state) {
        pair.Ours([&] {
            TELPDictionaryDataResult<TELPDictionaryGeneralItem> answer;
            if (!ELPRecordLoadJSON(answer, text) || answer.items.size() != state.range(0))
                state.SkipWithError("load failed");
            benchmark::DoNotOptimize(answer);
        });
        pair.Reference([&] { PlainParse(text); });
    }
    pair.Report("nlohmann");
}
BENCHMARK(BM_ELPRecordLoad)->Arg(1000)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
