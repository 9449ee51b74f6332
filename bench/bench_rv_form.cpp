// Moving to the next document of a 1,000-document workbook in the form
// window (goal: the new document is shown, redrawn, in under 5 ms). The test
// kind of the form view's tests (a mask with an included header, eleven
// fields, a band of four 150-character table lines), on an 80x25 memory
// console; 10 documents beside 1,000 show that the cost does not grow with
// the workbook.

#include "editor/app/forms/uListN.h"
#include "framework/HbAppOptions.h"
#include "platform/console/MemoryConsole.h"
#include "platform/di/Container.h"
#include "tests/editor/model/RvModelTypes.h"
#include "tests/framework/HbTestRepository.h"
#include "textui/App.h"
#include "textui/ViewsMediator.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tv;

namespace {

// Builds a small application folder and its settings once per process; the benchmark function is
// entered several times, for each argument and while the library settles the number of iterations.
void Prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Static, because the folder is deleted with the object and the masks and layout must remain
    // readable for later runs.
    static QTemporaryDir dir;
    // The variable is set and the files are in place before HbAppOptionsInitialize runs.
    qputenv("HB_APPDIR", dir.path().toUtf8());
    QDir().mkpath(dir.filePath(QStringLiteral("Maski")));
    QDir().mkpath(dir.filePath(QStringLiteral("Struktury")));
    for (const char* f : {"test3.msk", "naglowek.msk"})
        QFile::copy(QStringLiteral(CARV_FORMS_FIXTURES "/") + QLatin1String(f),
                    dir.filePath(QStringLiteral("Maski/")) + QLatin1String(f));
    QFile::copy(QStringLiteral(CARV_FORMS_APPDIR "/Struktury/TEST3.wsp"), dir.filePath(QStringLiteral("Struktury/TEST3.wsp")));
    HbAppOptionsInitialize();
    RegisterRvModelTypesForTests();
    RegisterRvFormOptionsTypes();
    RegisterViewsMediatorTypes();
    // Types and file stores come first: the OptionsSet calls below save objects of these types
    // through the repository.
    HbTestConfigureFileStores(QStringLiteral("rv_root_config"));
    IPtr<IHbObjectRepository> repo = ServiceLocator::GetService<IHbObjectRepository>();
    TRvDokDane plain;
    repo->OptionsSet(RV_DOKUMENTY_DANE_PATH, &plain, {osoAllowCreate});
    TRvDokumentyInfo catalogue;
    TRvDokumentInfoItem* item = catalogue.Dokumenty().Add();
    item->SetDokumentId(QStringLiteral("TEST3"));
    item->Nazwa = QStringLiteral("Formularz próbny");
    // The %APPDIR% paths name the files copied above, so folder and file names must agree in both
    // places.
    item->PlikWSP = QStringLiteral("%APPDIR%\\Struktury\\TEST3.wsp");
    item->PlikMaski = QStringLiteral("%APPDIR%\\Maski\\test3.msk");
    repo->OptionsSet(RV_DOKUMENTY_LISTA_PATH, &catalogue, {osoAllowCreate});
    TRvFormOptions options;
    options.MarginsFrozen()->SetTop(2);
    options.MarginsFrozen()->SetBottom(1);
    options.HScrollGroups()->SetMaskWidth(150);
    options.HScrollGroups()->SetMaskFreezeTop(6);
    options.HScrollGroups()->SetMaskFreezeLeft(3);
    options.HScrollGroups()->SetMaskFreezeHeight(5);
    options.HScrollGroups()->GroupsId()->Add()->SetPoleId(20);
    // The path carries the document id TEST3, the same id used for the catalogue entry and for the
    // workbook below.
    repo->OptionsSet(RV_FORMULARZ_OPCJE_PATH.arg(QStringLiteral("TEST3")), &options, {osoAllowCreate});
}

void BM_NextDocument(benchmark::State& state)
{
    Prepare();
    auto con = std::make_shared<TMemoryConsole>(TConsoleSize{80, 25});
    // The memory console has to be current before keyboard, events and video are initialised, or
    // they would start on another console.
    SetCurrentConsole(con);
    KbdInit();
    InitEvents();
    InitVideo();
    // Created before the window, as DeskTop, used below, belongs to the running program.
    auto* app = new TProgram();
    auto wb = std::make_unique<TRvDokSkoroszyt>();
    wb->SetDokumentyDane(ServiceLocator::GetService<IRvDocumentStructFactory>()->CreateStruct(QStringLiteral("TEST3")));
    wb->SetDokumentyId(QStringLiteral("TEST3"));
    auto* okno = new TListN(true, std::move(wb));
    okno->LoadFile(QStringLiteral(CARV_FORMS_FIXTURES "/test3.sht"));
    // the workbook's documents: copies of the fixture's three
    TAbstractDocumentsList* list = okno->Documents();
    // Fills the workbook up to the argument by cycling through the first three documents: at count
    // 3 it copies item 0, at 4 item 1, at 5 item 2, at 6 item 0 again. That makes 7 copies for 10
    // documents and 997 for 1,000.
    while (list->GetCount() < state.range(0)) {
        std::unique_ptr<TRvDokDane> d = list->DocumentCreate(true);
        d->Clone(*list->GetItems(list->GetCount() % 3));
        list->Add(std::move(d));
    }
    DeskTop->Insert(okno);
    okno->Select();
    for (auto _ : state) {
        // At the last document the window returns to the first with the clock stopped. With 10
        // documents this happens after every 9 moves, with 1,000 after 999, so the small case
        // carries more of the cost of pausing.
        if (okno->Nawigator()->GetIndeks() >= list->GetCount() - 1) {
            state.PauseTiming();
            okno->UstawIndeksDokumentu(0);
            state.ResumeTiming();
        }
        okno->DokumentNastepny(false, false);
        // Reads a cell of the screen buffer so that the drawn result counts as used.
        benchmark::DoNotOptimize(ScreenBuffer[0]);
    }
    // Taken down in reverse order of creation: window, program, video, and last the console they
    // draw on.
    okno->Free();
    app->Free();
    DoneVideo();
    SetCurrentConsole(nullptr);
}

}  // namespace

BENCHMARK(BM_NextDocument)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);
