// Text, number and railway-number utilities on large batches.
#include "framework/HbStrUtils.h"
#include "framework/HbTrainUtils.h"
#include <QStringList>
#include <benchmark/benchmark.h>
#include <random>

namespace {

// The fixed seed gives the same numbers on each call, so runs can be compared.
QStringList WagonNumbers(int count)
{
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> digit(0, 9);
    QStringList r;
    r.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString n;
        // Eleven random digits come first, because CyfraOblicz works out the twelfth from them.
        // Appending it gives a number with a matching check digit.
        for (int k = 0; k < 11; ++k)
            n += QChar(u'0' + digit(rng));
        n += QChar(u'0' + CyfraOblicz(n));
        // The kind changes with each number, so the batch mixes three ways of writing them.
        r << FormatTruckNum(n, TTruckNumKind(i % 3));
    }
    return r;
}

// Joins words picked at random, with a fixed seed so that equal arguments give equal texts. The
// words hold Polish letters, so they are decoded as UTF-8.
QStringList Texts(int count, int words)
{
    static const char* vocabulary[] = {"wagon",  "towarowy", "ładunek", "stacja", "nadania", "przeznaczenia",
                                       "masa",   "netto",    "tara",    "UTI",    "CSQU3054383", "Małaszewicze",
                                       "12/34-5", "plomba",  "A001-A003", "przewoźnik"};
    std::mt19937 rng(54321);
    // Both bounds are inclusive, hence the - 1: the 16 words have indexes 0 to 15. Words can be
    // added to the table without a change here.
    std::uniform_int_distribution<int> pick(0, int(std::size(vocabulary)) - 1);
    QStringList r;
    r.reserve(count);
    for (int i = 0; i < count; ++i) {
        QStringList w;
        for (int k = 0; k < words; ++k)
            w << QString::fromUtf8(vocabulary[pick(rng)]);
        r << w.join(u' ');
    }
    return r;
}

// Both checks run on each number and feed one sum, which is passed to DoNotOptimize so that the
// compiler cannot drop the calls.
void BM_WagonCheck(benchmark::State& state)
{
    const QStringList numbers = WagonNumbers(int(state.range(0)));
    for (auto _ : state) {
        int wrong = 0;
        for (const QString& n : numbers) {
            wrong += WrongTruckNum(n);
            wrong += !CyfraPoprawna(n);
        }
        benchmark::DoNotOptimize(wrong);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WagonCheck)->Arg(100)->Arg(100000);

// Each number is stripped of its format and then written as nkCIM1. The input has three kinds, but
// stripping is given nkPKP for all of them.
void BM_WagonFormat(benchmark::State& state)
{
    const QStringList numbers = WagonNumbers(int(state.range(0)));
    for (auto _ : state) {
        qsizetype total = 0;
        for (const QString& n : numbers)
            total += FormatTruckNum(DeFormatTruckNum(n, nkPKP), nkCIM1).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WagonFormat)->Arg(100)->Arg(100000);

void BM_UtiCheck(benchmark::State& state)
{
    QStringList numbers;
    // The last digit simply counts up and is not computed as a check digit, so the check meets
    // wrong numbers too. The remainder keeps the number within its seven places for larger
    // arguments.
    for (int i = 0; i < state.range(0); ++i)
        numbers << QStringLiteral("CSQU%1").arg(i % 1000000, 7, 10, QLatin1Char('0'));
    for (auto _ : state) {
        int valid = 0;
        for (const QString& n : numbers)
            valid += UTINumberCheck(n) == 0;
        benchmark::DoNotOptimize(valid);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UtiCheck)->Arg(100)->Arg(100000);

void BM_TextFormater(benchmark::State& state)
{
    const QStringList texts = Texts(int(state.range(0)), 40);
    // intf holds the reference that keeps the formatter alive, and f is only a plain pointer to
    // the same object for calls on the class.
    IPtr<IHbTextFormater> intf(new THbTextFormater);
    auto* f = dynamic_cast<THbTextFormater*>(intf.get());
    // Four lines of 35 hold 140 characters, while a text of 40 words averages about 330, so texts
    // normally run past the limits and the suffix set below matters.
    f->SetMaxLengths({35, 35, 35, 35}, true);
    f->SetRestOfTextSuffix(QStringLiteral("(c.d. w załączniku)"));
    for (auto _ : state) {
        qsizetype total = 0;
        for (const QString& t : texts)
            total += f->FormatTextToArray(t).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TextFormater)->Arg(100)->Arg(10000);

// Takes the same texts as BM_TextFormater for an equal argument, so the two times can be set side
// by side.
void BM_DivideAprox(benchmark::State& state)
{
    const QStringList texts = Texts(int(state.range(0)), 40);
    for (auto _ : state) {
        qsizetype total = 0;
        for (const QString& t : texts)
            total += THbTextDivide::DivideAproxToArray(t, 30, 2, 8).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DivideAprox)->Arg(100)->Arg(10000);

void BM_CodeStrings(benchmark::State& state)
{
    QStringList codes;
    // The index follows $20 directly, so its digits join that code: 5 gives Wagon#32nr$205#13#10.
    // The strings thus differ in value and in length.
    for (int i = 0; i < state.range(0); ++i)
        codes << QStringLiteral("Wagon#32nr$20%1#13#10").arg(i);
    for (auto _ : state) {
        qsizetype total = 0;
        for (const QString& c : codes)
            total += StringWithCodeStrToString(c).size();
        benchmark::DoNotOptimize(total);
    }
    // Items are strings, counted over all rounds, so the reported rate is strings per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CodeStrings)->Arg(100)->Arg(100000);

} // namespace
