/*
 * Runs the editor from start to exit code: loads the resource file, sets the default date range,
 * starts the screen and the application, then tears everything down. RvProgram drives the sequence
 * and calls the optional hooks in its argument between the steps. Errors from startup, the run and
 * the teardown end up in one message, shown after the application is freed and printed again once
 * the console is closed. The texts handed to SetAplikTeksty belong to the local resource object,
 * so they are detached before it goes.
 */
#include "editor/app/uRvProgram.h"

#include "editor/app/ufRvIntro.h"

#include "framework/HbExcept.h"
#include "platform/console/Console.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/Streams.h"
#include "textui/MsgBox.h"

#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace tv;

TZakresyWagi ZakresyWagi;

QString RvUsage()
{
    return QStringLiteral(
        "Użycie: rv [przełączniki] [plik...]\n"
        "Edytor dokumentów przewozowych w trybie tekstowym.\n"
        "\n"
        "Przełączniki (z \"/\" lub \"-\", wielkość liter bez znaczenia):\n"
        "  /DZ            zapisz drukowany dokument jako skoroszyt\n"
        "  /PDN           parametry wydruku tylko z pliku parametrów programu\n"
        "  /PDE:<plik>    parametry wydruku z pliku, bez domyślnego rvDruk.ini\n"
        "  /PDA:<plik>    parametry wydruku z pliku, po domyślnym rvDruk.ini\n"
        "  /PU:<profil>   profil użytkownika\n"
        "  /profil:<profil>  to samo co /PU:\n"
        "  /Mode:Admin    tryb administratora (edytor repozytorium obiektów)\n"
        "  /V<n>          poziom szczegółowości dziennika\n"
        "  UT:<przyrostek>  przyrostek folderu tymczasowego sesji\n"
        "  <plik>.txt     lista plików do otwarcia, jeden w wierszu\n"
        "\n"
        "  --help         ten opis\n"
        "  --version      wersja programu\n");
}

bool RvMaTerminal()
{
    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO))
        return true;
    // With stdin or stdout redirected, the controlling terminal can still serve. The open is only
    // a probe, closed at once, and O_NOCTTY keeps it from acquiring a controlling terminal.
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

void UstalZakresy(TZakresyWagi& z, const QDate& dzis)
{
    const QDate wczesniej = dzis.addMonths(-1);
    z.DoDzien = dzis.day();
    z.DoMiesiac = dzis.month();
    z.DoRok = dzis.year();
    z.OdMiesiac = wczesniej.month();
    z.OdRok = wczesniej.year();
    // The start day is cut to the length of the earlier month: 31 March 2023 gives 28 February
    // 2023, while 15 January 2024 gives 15 December 2023.
    z.OdDzien = std::min(dzis.day(), wczesniej.daysInMonth());
    z.Waga = 0;
}

TRvZasoby ZasobyPrzygotuj(const QString& folderProgramu)
{
    const QString sciezka = folderProgramu + QStringLiteral("/zasoby.res");
    if (!QFileInfo::exists(sciezka))
        throw HbException(QStringLiteral("Nie można odnaleźć pliku %1. Programu nie można uruchomić.").arg(sciezka));
    // Must come before Get below, which rebuilds stored objects through their registered stream
    // types.
    RegisterAplikStreamTypes();
    TRvZasoby z;
    std::unique_ptr<TStream> stream;
    try {
        stream = std::make_unique<TFileStream>(sciezka, fmOpenRead | fmShareDenyNone);
        z.Plik = std::make_unique<TTvResourceFile>(std::move(stream));
    } catch (const Exception&) {
        throw HbException(QStringLiteral("Błąd podczas otwierania pliku: %1").arg(sciezka));
    }
    tv::TObject* o = nullptr;
    try {
        o = z.Plik->Get(QStringLiteral("Teksty_przykladowe"));
    } catch (const Exception&) {
        // A failed read is treated like a missing entry, so both reach the one error below.
        o = nullptr;
    }
    auto* teksty = dynamic_cast<TResStringList*>(o);
    if (!teksty) {
        // An object of another type has no owner yet, so it is freed here before the throw.
        if (o)
            o->Free();
        throw HbException(QStringLiteral("Błąd odczytu zasobów tekstowych"));
    }
    z.Teksty.reset(teksty);
    return z;
}

namespace {

// The error box over a bare application when the editor's is gone.
void PokazBlad(const QString& tekst)
{
    auto* app = new TApplication();
    try {
        // The text goes in as an argument, so a percent sign in it is not taken for a format.
        MessageBox(QStringLiteral("%s"), {tekst}, mfError | mfOKButton | mfInsertInApp);
    } catch (...) {
    }
    app->Free();
}

// The message with that of the error inside it, when there is one.
QString PelnyKomunikat(const Exception& e)
{
    QString m = e.Message();
    if (e.InnerException() && !e.InnerException()->Message().isEmpty())
        m += QLatin1Char('\n') + e.InnerException()->Message();
    return m;
}

}  // namespace

int RvProgram(const TRvProgramKroki& kroki)
{
    // Declared outside the try block because the application is built on its Plik and must be
    // freed first.
    TRvZasoby zasoby;
    TAplik* app = nullptr;
    bool ekran = false;
    QString blad;
    bool przerwano = false;
    try {
        zasoby = ZasobyPrzygotuj(SpecialFolderPath(THbSpecialFolder::AppDir));
        SetAplikTeksty(zasoby.Teksty.get());
        UstalZakresy(ZakresyWagi, QDate::currentDate());
        if (kroki.PoZasobach)
            kroki.PoZasobach(zasoby);
        TAplikParametry parametry = kroki.Parametry ? kroki.Parametry() : TAplikParametry{};
        InitDrivers();
        // Set before the application is constructed, so that a throwing constructor still leads to
        // CloseConsole.
        ekran = true;
        app = new TAplik(*zasoby.Plik, std::move(parametry));
        if (kroki.Intro)
            TfRvIntro::ShowIntro();
        app->ZadaniaStartowe = [zadania = kroki.ZadaniaStartowe](TAplik& a) {
            if (zadania)
                zadania(a);
            TfRvIntro::CloseIntro();
        };
        app->Run();
    } catch (const Exception& e) {
        // EAbort ends the program without a message, but the exit code is still 1.
        if (e.InheritsFrom("EAbort"))
            przerwano = true;
        else
            blad = PelnyKomunikat(e);
    } catch (const std::exception& e) {
        blad = QString::fromUtf8(e.what());
    }
    QStringList awaryjne;
    if (app) {
        // Fetched before Free, since the list can't be asked for afterwards.
        awaryjne = app->ZapisyAwaryjne();
        try {
            app->Free();
        } catch (const std::exception& e) {
            // The first error wins: a teardown error is kept only when nothing failed or aborted
            // earlier.
            if (blad.isEmpty() && !przerwano)
                blad = QString::fromUtf8(e.what());
        }
    }
    if (kroki.PoZakonczeniu) {
        try {
            kroki.PoZakonczeniu();
        } catch (const std::exception& e) {
            if (blad.isEmpty() && !przerwano)
                blad = QString::fromUtf8(e.what());
        }
    }
    // The box needs the console, so it comes before CloseConsole; an error before InitDrivers goes
    // to stderr alone.
    if (ekran && !blad.isEmpty())
        PokazBlad(blad);
    if (ekran)
        CloseConsole();
    SetAplikTeksty(nullptr);
    // on the restored terminal, where the user sees it after the program
    for (const QString& plik : awaryjne)
        std::fprintf(stderr, "rv: niezapisane zmiany zapisano w pliku: %s\n", plik.toUtf8().constData());
    if (!blad.isEmpty()) {
        std::fprintf(stderr, "Błąd: %s\n", blad.toUtf8().constData());
        return 1;
    }
    return przerwano ? 1 : 0;
}
