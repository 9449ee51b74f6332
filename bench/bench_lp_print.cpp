// Printing a workbook of LP notes on the DezadaRira sheet into a file with
// the ESC/P driver (goal: 1,000 notes in under 2 s): the LP form's steps,
// the print queue, the driver and the file; 10 notes beside 1,000 show how
// the cost grows with the workbook.

#include "editor/model/uRvParametry.h"
#include "editor/printing/drivers/uPrintDriverChars.h"
#include "editor/printing/drivers/uPrintDriverGeneric.h"
#include "editor/printing/forms/uListN1.h"
#include "editor/printing/uRvDocPrintStructs.h"
#include "editor/printing/uRvPrintDane.h"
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

// One temporary folder holds the program folder, the print buffer and the printed output. It is
// made on the first call and removed when the process ends, so both benchmark sizes share it.
QTemporaryDir& Dir()
{
    static QTemporaryDir dir;
    return dir;
}

// The library may enter the benchmark function several times for one size, while these
// registrations and stored options belong to the whole process; the static flag lets only the
// first call through.
void Prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QTemporaryDir& dir = Dir();
    qputenv("HB_APPDIR", dir.path().toUtf8());
    // QFile::copy does not create folders, so both must exist before the mask and the structure
    // are copied in.
    QDir().mkpath(dir.filePath(QStringLiteral("Maski")));
    QDir().mkpath(dir.filePath(QStringLiteral("Struktury")));
    QFile::copy(QStringLiteral(CARV_BUILD_DATA "/Maski/LP.msk"), dir.filePath(QStringLiteral("Maski/LP.msk")));
    QFile::copy(QStringLiteral(CARV_BUILD_DATA "/struktury/LP.wsp"), dir.filePath(QStringLiteral("Struktury/LP.wsp")));
    HbAppOptionsInitialize();
    RegisterRvModelTypesForTests();
    RegisterRvFormOptionsTypes();
    RegisterViewsMediatorTypes();
    RegisterPrintDriverBaseTypes();
    RegisterPrintDriverCharsTypes();
    RegisterPrintDriverGenericTypes();
    HbTestConfigureFileStores(QStringLiteral("rv_root_config"));
    RegisterRvPrintManagerTypes();
    RvPrintDaneZainstaluj(QStringLiteral(CARV_SOURCE_DIR "/data/druk/druk.xml"));
    IPtr<IHbObjectRepository> repo = ServiceLocator::GetService<IHbObjectRepository>();
    TRvDokDane plain;
    repo->OptionsSet(RV_DOKUMENTY_DANE_PATH, &plain, {osoAllowCreate});
    TRvDokumentyInfo catalogue;
    // The catalogue ties the id LP to the two copied files; the benchmark later asks the structure
    // factory for that same id.
    TRvDokumentInfoItem* item = catalogue.Dokumenty().Add();
    item->SetDokumentId(QStringLiteral("LP"));
    item->Nazwa = QStringLiteral("List przewozowy");
    item->PlikWSP = QStringLiteral("%APPDIR%\\Struktury\\LP.wsp");
    item->PlikMaski = QStringLiteral("%APPDIR%\\Maski\\LP.msk");
    repo->OptionsSet(RV_DOKUMENTY_LISTA_PATH, &catalogue, {osoAllowCreate});
}

void BM_LpPrintToFile(benchmark::State& state)
{
    Prepare();
    // The memory console goes in before the keyboard, events and video start, and comes out last
    // at the end.
    auto con = std::make_shared<TMemoryConsole>(TConsoleSize{80, 25});
    SetCurrentConsole(con);
    KbdInit();
    InitEvents();
    InitVideo();
    auto* app = new TProgram();
    TParametryProgramu params;
    auto arkusze = params.Widok<TBlokArkusze>(bdArkusze);
    arkusze.SetU16At(TBlokArkusze::Wpis(0, TBlokArkusze::wSterownik), 1);
    arkusze.SetU16At(TBlokArkusze::Wpis(0, 20), 3);
    arkusze.SetU8At(TBlokArkusze::Aktywny.Off, 0);
    // Only a pointer to this local block is handed over, so it is set back to null before the
    // function returns.
    SetRvParametryProgramu(&params);
    auto* pm = dynamic_cast<TPrintManager*>(ServiceLocator::GetService<IRvAppPrintManager>().get());
    pm->OnInformation = [](const QString&) {};
    pm->GetPrintOptions()->PrintBufferFileName = Dir().filePath(QStringLiteral("Bufor.prn"));

    auto wb = std::make_unique<TRvDokSkoroszyt>();
    wb->SetDokumentyDane(ServiceLocator::GetService<IRvDocumentStructFactory>()->CreateStruct(QStringLiteral("LP")));
    wb->SetDokumentyId(QStringLiteral("LP"));
    IPtr<IRvDocumentPrintStructures> s(new TRvDocumentPrintStructures(
        {}, {}, {}, IPtr<IRvSheetPrintOptions>(new TRvSheetGenericPrintOptions(QStringLiteral("LP"), {}))));
    auto* okno = new TListN1(true, std::move(wb), s);
    okno->LoadFile(QStringLiteral(CARV_SOURCE_DIR "/tests/fixtures/editor/printing/forms/lp3.sht"));
    TAbstractDocumentsList* list = okno->Documents();
    // Copies are added until the list has the requested count, cycling through its first three
    // notes: at count 3 item 0 is cloned, at 4 item 1, at 5 item 2, at 6 item 0 again.
    while (list->GetCount() < state.range(0)) {
        std::unique_ptr<TRvDokDane> d = list->DocumentCreate(true);
        d->Clone(*list->GetItems(list->GetCount() % 3));
        list->Add(std::move(d));
    }
    const QString out = Dir().filePath(QStringLiteral("lp.prn"));
    // Answers the file choice without a dialog, with the same path on each pass.
    okno->WyborPlikuDialog = [&out](QString& name) {
        name = out;
        return true;
    };
    DeskTop->Insert(okno);
    // Loading and growing the workbook stay outside the timing; a pass is one whole Drukuj call.
    for (auto _ : state)
        okno->Drukuj(rdWszystkie);
    // Size of the file left by the last pass; 0 means that no file was written.
    state.counters["bytes"] = double(QFileInfo(out).size());
    // The window is freed before the program whose desktop it was inserted into.
    okno->Free();
    app->Free();
    SetRvParametryProgramu(nullptr);
    DoneVideo();
    SetCurrentConsole(nullptr);
}

}  // namespace

BENCHMARK(BM_LpPrintToFile)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
