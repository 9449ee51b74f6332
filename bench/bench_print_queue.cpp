// A print job's queue through the installation's ESC/P driver (druk.xml):
// text lines with column positions, Polish letters by the character table,
// bold and line feeds, decoded by the print manager's decoder into the
// printer's bytes. Goal: 1 MB of queue under 100 ms, and at most 3× the
// peer: write() of the same printer bytes to a file, a call per printed line
// as a port takes them (x_write). 10 KB beside it shows how the cost grows.

#include "editor/printing/drivers/uPrintDriverChars.h"
#include "editor/printing/drivers/uPrintDriverGeneric.h"
#include "editor/printing/uRvPrintDane.h"
#include "editor/printing/uRvPrintQueue.h"
#include "framework/HbAppOptions.h"
#include "tests/framework/HbTestRepository.h"
#include <QTemporaryDir>
#include "BenchRepository.h"
#include "RefPair.h"
#include <fcntl.h>
#include <unistd.h>
#include <benchmark/benchmark.h>

namespace {

void PrepareRepository()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    BenchPrepareRepositoryOnce(QStringLiteral("bench_root"), [] {
        RegisterPrintDriverBaseTypes();
        RegisterPrintDriverCharsTypes();
        RegisterPrintDriverGenericTypes();
    });
    RvPrintDaneZainstaluj(QStringLiteral(CARV_SOURCE_DIR "/data/druk/druk.xml"));
}

// About ABytes of queue (two bytes a unit): lines of a consignment note.
QString Queue(qsizetype ABytes)
{
    TPrintQueue q;
    TPrintQueueDecorator w(&q);
    w._AddRef();
    w.InsertClearBuffer();
    w.InsertPageLength(12, ltCale);
    w.InsertLineFeed(36);
    while (q.Count() * 2 < ABytes) {
        w.InsertGotoPos(20);
        w.Enqueue(QStringLiteral("Nadawca: Zakład Przewozów Towarowych Łódź"));
        w.InsertGotoPos(70);
        w.InsertStartBold();
        w.Enqueue(QStringLiteral("Stacja: Poznań Główny 123456"));
        w.InsertEndBold();
        w.InsertCRLF();
    }
    w.InsertFormFeed();
    return q.Peek();
}

// write() of the bytes, a call per line; the file is emptied first.
void WriteLines(int AFd, const QByteArray& ABytes)
{
    if (ftruncate(AFd, 0) != 0 || lseek(AFd, 0, SEEK_SET) != 0)
        return;
    qsizetype from = 0;
    while (from < ABytes.size()) {
        qsizetype end = ABytes.indexOf('\n', from);
        end = end < 0 ? ABytes.size() : end + 1;
        if (write(AFd, ABytes.constData() + from, size_t(end - from)) < 0)
            return;
        from = end;
    }
}

void BM_QueueThroughEscpDriver(benchmark::State& state)
{
    PrepareRepository();
    const QString units = Queue(state.range(0));
    TMemoryStream out;
    QTemporaryDir dir;
    const int fd = open(QFile::encodeName(dir.filePath(QStringLiteral("port"))).constData(), O_WRONLY | O_CREAT, 0600);
    if (fd < 0) {
        state.SkipWithError("no file for the peer");
        return;
    }
    TRefPair pair(state);
    for (auto _ : state) {
        pair.Ours([&] {
            out.Clear();
            IPtr<IInterface> ref;
            TPrintDriverBase* d = CreatePrintDriver(1, &out, ref);
            d->PrintBefore();
            TPrintQueue q;
            q.Enqueue(units);
            PrintQueueDecode(q, *d);
            d->PrintAfter();
            benchmark::DoNotOptimize(out.Data().size());
        });
        const QByteArray bytes = out.Data();
        pair.Reference([&] { WriteLines(fd, bytes); });
    }
    pair.Report("write");
    close(fd);
    state.SetBytesProcessed(int64_t(state.iterations()) * units.size() * 2);
}
BENCHMARK(BM_QueueThroughEscpDriver)->Arg(10 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
