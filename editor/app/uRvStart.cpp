/*
 * Prepares the editor before its event loop. ZadaniaStartowe sets the order: old parameters file,
 * database, notepads, print parameters, documents of the command line, then a notice of leftover
 * ".save" files. Services are looked up in the container, and a step whose service isn't
 * registered is passed over. The settings list is one static object shared by loading, saving and
 * UstawieniaRv, so it is empty until UstawieniaWczytaj or another user fills it.
 */
#include "editor/app/uRvStart.h"
#include "editor/model/uRvDocSMGSToSMGS2015ConverterIntf.h"

#include "editor/app/Aplik.h"
#include "editor/model/uRvParametry.h"
#include "framework/HbExcept.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/Streams.h"
#include "textui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace tv;

namespace {

TStringList& Lista()
{
    static TStringList lista;
    return lista;
}

}  // namespace

TStringList& UstawieniaRv()
{
    return Lista();
}

void UstawieniaWczytaj(const QString& fileName)
{
    // Emptied before the file check, so a missing file can't leave the settings of an earlier load
    // behind.
    Lista().Clear();
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return;
    try {
        Lista().LoadFromFile(fileName);
    } catch (const Exception&) {
        // A load that failed midway may have added lines; clearing again keeps a partial list from
        // being used.
        Lista().Clear();
        MessageBox(AplikTekst(3130), {}, mfWarning | mfOKButton);
    }
}

void UstawieniaZapisz(const QString& fileName)
{
    if (!fileName.isEmpty())
        Lista().SaveToFile(fileName);
}

QStringList PlikiParametrowWydruku(IRvAppCommandLineParams& cmd, const QString& domyslny)
{
    QStringList pliki;
    // This switch outranks the others: even a file named on the command line is left out.
    if (cmd.GetPrintParamsOnlyFromDsk())
        return pliki;
    // The exclude switch drops just the default file. If the named file is then missing, the
    // result is empty, with no fall back to the default.
    if (!cmd.GetPrintParamsFileExclude() && !domyslny.isEmpty() && QFileInfo::exists(domyslny))
        pliki << domyslny;
    const QString nazwany = cmd.GetPrintParamsFile().trimmed();
    if (!nazwany.isEmpty() && QFileInfo::exists(nazwany))
        pliki << nazwany;
    return pliki;
}

QString NazwaKopiiDsk(const QString& folder, const QDateTime& teraz)
{
    const QString stem = QStringLiteral("rv_dsk_") + teraz.toString(QStringLiteral("yyyyMMdd_HHmmsszzz"));
    for (int n = 0;; ++n) {
        // A start at 14:07:09.012 gives a name ending in "_140709012_000.bak"; when that file
        // exists, "_001" is tried next, and so on.
        const QString nazwa = QDir(folder).filePath(QStringLiteral("%1_%2.bak").arg(stem).arg(n, 3, 10, QLatin1Char('0')));
        if (!QFileInfo::exists(nazwa))
            return nazwa;
    }
}

QString PrzeniesStaryDsk(const QString& staryPlik, const QDateTime& teraz)
{
    const QString folder = QFileInfo(staryPlik).absoluteDir().filePath(QStringLiteral("Backup"));
    if (!QDir().mkpath(folder))
        throw EInOutError(QStringLiteral("Nie można utworzyć folderu %1").arg(folder));
    const QString cel = NazwaKopiiDsk(folder, teraz);
    QFile plik(staryPlik);
    // QFile::rename refuses to overwrite an existing target, so an older backup can't be lost
    // here; the failure is raised instead.
    if (!plik.rename(cel))
        throw EInOutError(plik.errorString());
    return cel;
}

// The result says that the old file was there, not that it was converted: two answers of No still
// give true, and ZadaniaStartowe then carries the SMGS notepads over. Answering No to the removal
// leaves the old file in place, so the next start asks again.
bool KonwertujDsk(TParametryProgramu& parametry, const QString& staryPlik, const QString& plik,
                  const TPytanie& pytaj, const std::function<void()>& poKonwersji)
{
    if (staryPlik.isEmpty() || !QFileInfo::exists(staryPlik))
        return false;
    if (pytaj(AplikTekst(3117)) == cmYes) {
        const QFile::Permissions prawa = QFile::permissions(plik);
        // The existence test matters because a missing target has no permission bits and would
        // otherwise pass for a read-only file.
        const bool tylkoOdczyt = QFileInfo::exists(plik) && !(prawa & QFile::WriteOwner);
        if (tylkoOdczyt)
            QFile::setPermissions(plik, prawa | QFile::WriteOwner);
        try {
            parametry.LoadFromFile(staryPlik, false);
            parametry.SaveToFile(plik);
        } catch (...) {
            // Puts the former bits back and passes the error on, so the removal question isn't
            // reached and the old file stays as the source for another try.
            if (tylkoOdczyt)
                QFile::setPermissions(plik, prawa);
            throw;
        }
        if (poKonwersji)
            poKonwersji();
        // Reads the bits the file has after saving and takes away the write ones, for example
        // rw-r--r-- becomes r--r--r--.
        if (tylkoOdczyt)
            QFile::setPermissions(plik, QFile::permissions(plik) & ~(QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    }
    if (pytaj(QStringLiteral("Czy chcesz usunąć stare ustawienia programu?")) == cmYes) {
        try {
            PrzeniesStaryDsk(staryPlik, QDateTime::currentDateTime());
        } catch (const Exception& e) {
            // A failed move is shown, not raised: a conversion made above is already saved, and
            // the start can go on.
            MessageBox(QStringLiteral("Podczas usuwania pliku wystąpił błąd: %s"), {e.Message()}, mfError | mfOKButton);
        }
    }
    return true;
}

void OdczytajPliki(TAplik& aplik, IRvAppCommandLineParams& cmd)
{
    if (!cmd.HasNonSwitchParams())
        return;
    const QString lista = cmd.GetOpenFileNamesList();
    if (lista.isEmpty()) {
        for (const QString& f : cmd.GetOpenFileNames())
            aplik.OtworzPlik(f);
        return;
    }
    TStringList linie;
    linie.LoadFromFile(lista);
    QStringList bledy;
    for (int i = linie.Count() - 1; i >= 0; --i) {
        const QString plik = linie[i];
        if (plik.trimmed().isEmpty())
            continue;
        // An unrecognised file is noted and the rest of the list still opens; other exceptions
        // leave the loop at once.
        try {
            aplik.OtworzPlik(plik);
        } catch (const EFileRecognizerError& e) {
            bledy << QStringLiteral("Podczas odczytu pliku: %1 wystąpił błąd: %2").arg(plik, e.Message());
        }
    }
    // The text goes in as an argument of "%s", so a percent sign in a file name isn't taken for a
    // format.
    for (const QString& b : bledy)
        MessageBox(QStringLiteral("%s"), {b}, mfError | mfOKButton);
}

QStringList ZapisyAwaryjneIstniejace(const QStringList& pliki, const QString& folder)
{
    QStringList wynik;
    for (const QString& plik : pliki)
        if (!plik.isEmpty() && QFileInfo::exists(plik + QStringLiteral(".save")))
            wynik << QFileInfo(plik + QStringLiteral(".save")).absoluteFilePath();
    if (!folder.isEmpty()) {
        const QDir dir(folder);
        for (const QString& n : dir.entryList({QStringLiteral("rv-*.save")}, QDir::Files, QDir::Name))
            wynik << dir.absoluteFilePath(n);
    }
    // An open document "rv-1" in the searched folder is found twice, beside the document and by
    // the "rv-*.save" pattern; the absolute paths make both entries equal, and the first is kept.
    wynik.removeDuplicates();
    return wynik;
}

namespace {

// The user hears of changes a previous run could only write aside.
void PokazZapisyAwaryjne()
{
    QStringList pliki;
    if (DeskTop)
        DeskTop->ForEach([&](TView* v) {
            if (IRvAppOknoDokumentu* okno = OknoDokumentu(v))
                pliki << okno->GetFileName();
        });
    const QStringList zapisy = ZapisyAwaryjneIstniejace(pliki, SpecialFolderPath(THbSpecialFolder::Personal));
    if (!zapisy.isEmpty())
        MessageBox(QStringLiteral("Niezapisane zmiany z przerwanej pracy programu są w pliku: %s"),
                   {zapisy.join(QStringLiteral(", "))}, mfWarning | mfOKButton);
}

}  // namespace

void OdczytajParametry(TParametryProgramu& parametry)
{
    parametry.Load(true);
}

namespace {

void Uruchom(const QString& id)
{
    if (GlobalContainer().HasServiceId(id))
        GlobalContainer().Resolve<IHbAsceticProcess>(id)->Execute();
}

}  // namespace

void KonwertujDB()
{
    Uruchom(QStringLiteral("IID_RV_KONWERTUJ_DB_PROCES"));
}

void KonwertujNotatniki()
{
    Uruchom(QStringLiteral("IID_RV_KONWERTUJ_SZABLONY_PROCES"));
}

void KonwertujNotatnikSMGS2015()
{
    Uruchom(QStringLiteral("IID_RV_KONWERTUJ_SMGS2015_PROCES"));
}

void OdczytajParametryWydruku(IRvAppCommandLineParams& cmd, const QString& domyslny)
{
    // The first service is preferred and the second is a substitute; with neither registered, no
    // print parameters are read.
    if (IPtr<IRvAppParametryDrukuOdczyt> odczyt = ServiceLocator::TryGetService<IRvAppParametryDrukuOdczyt>()) {
        for (const QString& f : PlikiParametrowWydruku(cmd, domyslny))
            odczyt->OdczytajParametryDruku(f);
    } else if (IPtr<IRvParametryDruku> druk = ServiceLocator::TryGetService<IRvParametryDruku>()) {
        for (const QString& f : PlikiParametrowWydruku(cmd, domyslny))
            druk->OdczytajParametryDruku(f);
    }
}

void ZadaniaStartowe(TAplik& aplik)
{
    IPtr<IRvAppCommandLineParams> cmd = ServiceLocator::TryGetService<IRvAppCommandLineParams>();
    IPtr<IRvAppParametryPliki> pliki = ServiceLocator::TryGetService<IRvAppParametryPliki>();
    // set when parameters of an older version were found: the start of an
    // upgraded installation, which also carries its SMGS notepads over
    bool przekonwertowano = false;
    if (pliki && aplik.Parametry) {
        const auto pytaj = [](const QString& t) { return MessageBox(t, {}, mfConfirmation | mfYesButton | mfNoButton); };
        przekonwertowano = KonwertujDsk(*aplik.Parametry, pliki->GetPlikNazwaDSKOld(), pliki->GetPlikNazwaDSK(), pytaj,
                                        [&aplik] { aplik.UstawPaski(); });
    }
    // the database first, then older notepad files, then SMGS notepads to SMGS 2015
    KonwertujDB();
    KonwertujNotatniki();
    if (przekonwertowano)
        KonwertujNotatnikSMGS2015();
    // whether old SMGS documents open in the SMGS 2015 forms
    if (IPtr<IRvAppSMGS2015ConverterConfigCreator> smgs = ServiceLocator::TryGetService<IRvAppSMGS2015ConverterConfigCreator>())
        smgs->Execute();
    if (cmd) {
        OdczytajParametryWydruku(*cmd, pliki ? pliki->GetPlikNazwaRvDrukIni() : QString());
        OdczytajPliki(aplik, *cmd);
    }
    // Runs after OdczytajPliki, so the documents just opened are on the desktop and their ".save"
    // files are looked for too.
    PokazZapisyAwaryjne();
}
