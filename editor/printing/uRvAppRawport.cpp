/*
 * Sends finished printout files unchanged to a system print queue chosen by file name, profile and
 * settings. PrintFile loads the data module through Dane, selects the profile's bindings and calls
 * Drukuj, which gets a queue and job title from ZnajdzDrukarke, may let the user choose another
 * queue, and hands the file to the printer access object. The data module links forms, profiles
 * and bindings by ids: a form's id is its position in the form vector, a profile's id comes from a
 * counter. Forms must be read before the ini file, because stored bindings are checked against
 * them. EAbort ends a print quietly; other exceptions are shown and logged in PrintFile.
 */
#include "editor/printing/uRvAppRawport.h"
#include "editor/printing/uRvRawportDialogi.h"
#include "editor/model/uRvAppIntf.h"
#include "framework/HbFileUtils.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/di/Container.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SharedLib.h"
#include "platform/rtl/StringList.h"
#include "textui/MsgBox.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cups/cups.h>

// ---------------------------------------------------------------- CUPS

namespace {

// libcups on first use: linked, it brings some twenty libraries (Kerberos,
// GnuTLS, Avahi) to every start, though only the printer lists call it.
struct TCupsLib {
    // decltype takes the signatures from cups.h without evaluating the names, so the header checks
    // the calls while no link reference to libcups arises.
    decltype(&::cupsGetDests2) GetDests2;
    decltype(&::cupsGetDest) GetDest;
    decltype(&::cupsFreeDests) FreeDests;
};

const TCupsLib& CupsLib()
{
    // Each symbol string must name the same function as the field it fills, since the field's type
    // decides how the resolved address is called.
    return SharedLibTable<TCupsLib>("libcups.so.2", [](const TSharedLib& so, TCupsLib& l) {
        so.Resolve("cupsGetDests2", l.GetDests2);
        so.Resolve("cupsGetDest", l.GetDest);
        so.Resolve("cupsFreeDests", l.FreeDests);
    });
}

}  // namespace

// Lists the queue names. CUPS allocates the destination array, so the names are copied into
// QStrings before it is released.
QStringList TRvCupsPrinters::Printers()
{
    cups_dest_t* dests = nullptr;
    const int n = CupsLib().GetDests2(CUPS_HTTP_DEFAULT, &dests);
    QStringList out;
    // A destination with an instance is a named set of options for a queue, not a queue of its
    // own. Skipping it keeps one queue from appearing several times.
    for (int i = 0; i < n; ++i)
        if (!dests[i].instance)
            out << QString::fromUtf8(dests[i].name);
    CupsLib().FreeDests(n, dests);
    return out;
}

QString TRvCupsPrinters::DefaultPrinter()
{
    cups_dest_t* dests = nullptr;
    const int n = CupsLib().GetDests2(CUPS_HTTP_DEFAULT, &dests);
    QString name;
    // With a null name and instance cupsGetDest returns the default destination, or null when
    // there is none, which leaves the name empty. The pointer refers into dests, so the name has
    // to be copied before FreeDests.
    if (cups_dest_t* d = CupsLib().GetDest(nullptr, nullptr, n, dests))
        name = QString::fromUtf8(d->name);
    CupsLib().FreeDests(n, dests);
    return name;
}

// Runs lp and blocks until it exits. Success means that the spooler accepted the job, not that the
// paper is printed.
void TRvCupsPrinters::Send(const QString& APrinter, const QString& ATitle, const QString& AFileName)
{
    QProcess lp;
    lp.setProgram(LpProgram);
    // "--" ends the options: a file name is never taken for one
    lp.setArguments({QStringLiteral("-d"), APrinter, QStringLiteral("-o"), QStringLiteral("raw"), QStringLiteral("-t"),
                     ATitle, QStringLiteral("--"), AFileName});
    // An empty standard input keeps lp from waiting on, or taking input from, the terminal the
    // text-mode editor runs in.
    lp.setStandardInputFile(QProcess::nullDevice());
    lp.start();
    // This wait covers only the launch, up to 30 seconds, and fails for instance when the program
    // is not on the PATH. The run itself has its own limit of 120 seconds below.
    if (!lp.waitForStarted(30000))
        throw Exception(QStringLiteral("%s: %s"), {LpProgram, lp.errorString()});
    if (!lp.waitForFinished(120000)) {
        lp.kill();
        // Waits for the killed process to end, so that the QProcess is not destroyed while its
        // child still runs.
        lp.waitForFinished();
        throw Exception(QStringLiteral("%s: %s"), {LpProgram, QStringLiteral("timeout")});
    }
    // A crash is tested apart from the exit code, because the exit code has meaning only after a
    // normal exit.
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        QString err = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        // If lp printed nothing, the message is built from the exit code, for example "lp: exit
        // 1", so the user doesn't get an empty error box.
        if (err.isEmpty())
            err = QStringLiteral("%1: exit %2").arg(LpProgram).arg(lp.exitCode());
        throw Exception(err);
    }
}

// ---------------------------------------------------------------- masks

bool RawportMaskMatches(const QString& AMask, const QString& AName)
{
    if (AMask == u"*" || AMask == u"*.*")
        return true;
    const QString mask = AMask.toCaseFolded();
    // The dot is added after the test for the catch-all masks, so "raport" is compared as
    // "raport." and matches "raport.*": the final star takes the empty rest.
    QString name = AName.toCaseFolded();
    if (!name.contains(u'.'))
        name += u'.';
    // iterative wildcard match with one back-track point
    qsizetype m = 0, n = 0, star = -1, mark = 0;
    // star is the position of the last "*" and mark the place in the name where its run currently
    // ends. On a mismatch the run grows by one character and matching resumes behind the star.
    // With "fa*.txt" and "FA12.TXT" the star is met at n = 2, "1" and "2" fail against ".", mark
    // moves to 4, and ".txt" then matches to the end.
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == u'?' || mask[m] == name[n])) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == u'*') {
            star = m++;
            mark = n;
        } else if (star >= 0) {
            m = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // The name is used up here. Stars left in the mask may stand for nothing, but any other
    // remaining character means no match.
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

// ---------------------------------------------------------------- data module

TdmMain::TdmMain()
{
    ProfileCzysc();
}

// Replaces the form list. A folder without the file gives an empty list and no error, so printing
// then relies on the choices that need no form.
void TdmMain::FormularzeOdczytaj(const QString& AFolder)
{
    FFormularze.clear();
    QDir dir(AFolder);
    QString file = dir.filePath(QStringLiteral("Rawport.dat"));
    if (!QFile::exists(file)) {
        // looked up by a Windows name: any case will do
        const QStringList found = dir.entryList({QStringLiteral("rawport.dat")}, QDir::Files);
        if (found.isEmpty())
            return;
        file = dir.filePath(found.first());
    }
    try {
        const QStringList all = DecodeText(LoadFileBytes(file)).split(u'\n');
        QStringList lines;
        for (QString l : all) {
            if (l.endsWith(u'\r'))
                l.chop(1);
            // Blank lines are dropped before pairing, so they may stand anywhere, even between a
            // name and its mask, without shifting the pairs.
            if (!l.trimmed().isEmpty())
                lines << l;
        }
        // i / 2 makes the id equal to the index in FFormularze, which PowiazanieDodaj and
        // CzytajPowiazania rely on when they index by id. Five lines give forms 0 and 1; the fifth
        // line has no mask and is ignored.
        for (int i = 0; i + 1 < lines.size(); i += 2)
            FFormularze.push_back({i / 2, lines[i], lines[i + 1]});
    } catch (const Exception&) {
        // Clears the list so that a failed read leaves no partial set of forms behind the error.
        FFormularze.clear();
        throw Exception(QStringLiteral("Wystąpił błąd podczas odczytu pliku Rawport.dat"));
    }
}

// Adding or renaming a profile can move others to new positions. Bindings and the selection
// therefore hold ids, and a list index obtained earlier must be looked up again.
void TdmMain::Sortuj()
{
    std::stable_sort(FProfile.begin(), FProfile.end(), [](const TRawportProfil& a, const TRawportProfil& b) {
        return a.Nazwa.compare(b.Nazwa, Qt::CaseInsensitive) < 0;
    });
}

// Restarts the id counter, so the basic profile gets id 0. Ids held from before are void, and with
// the selection at -1 Powiazania returns nothing until a profile is selected.
void TdmMain::ProfileCzysc()
{
    FProfile.clear();
    FPowiazania.clear();
    FProfilId = 0;
    FWybranyProfil = -1;
    ProfilDodaj(RawportProfilPodstawowy);
}

int TdmMain::ProfilDodaj(const QString& ANazwa)
{
    if (ProfilIstnieje(ANazwa))
        throw Exception(QStringLiteral("Profil o nazwie: %s jest już na liście."), {ANazwa});
    // The counter is not lowered when a profile is deleted, so a later profile can't take over a
    // deleted one's id before ProfileCzysc resets it.
    const int id = FProfilId++;
    FProfile.push_back({id, ANazwa});
    Sortuj();
    return id;
}

int TdmMain::ProfilId(const QString& ANazwa) const
{
    for (const TRawportProfil& p : FProfile)
        if (p.Nazwa.compare(ANazwa, Qt::CaseInsensitive) == 0)
            return p.Id;
    return -1;
}

// Gives the position in the sorted list, the counterpart of ProfilNazwa. It is not the id: a
// profile added later gets a higher id but may sort first.
int TdmMain::ProfilIndeks(const QString& ANazwa) const
{
    for (size_t i = 0; i < FProfile.size(); ++i)
        if (FProfile[i].Nazwa.compare(ANazwa, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QString TdmMain::ProfilNazwa(int AIndeks) const
{
    return AIndeks >= 0 && size_t(AIndeks) < FProfile.size() ? FProfile[size_t(AIndeks)].Nazwa : QString();
}

// The id is not checked. One that belongs to no profile just makes the list of shown bindings
// empty.
void TdmMain::ProfilUstawPowiazania(int AProfilId)
{
    FWybranyProfil = AProfilId;
}

// An unknown name selects -1 and so hides all bindings. PrintFile tests ProfilIstnieje first to
// keep the earlier selection in that case.
int TdmMain::ProfilUstawPowiazania(const QString& ANazwa)
{
    const int id = ProfilId(ANazwa);
    FWybranyProfil = id;
    return id;
}

void TdmMain::ProfilZmienNazwe(int AProfilId, const QString& ANowaNazwa)
{
    const int other = ProfilId(ANowaNazwa);
    // A match with the profile's own id is allowed, so a rename that changes only the letter case
    // goes through.
    if (other >= 0 && other != AProfilId)
        throw Exception(QStringLiteral("Profil o nazwie: %s jest już na liście."), {ANowaNazwa});
    for (TRawportProfil& p : FProfile)
        if (p.Id == AProfilId) {
            if (p.Nazwa.compare(RawportProfilPodstawowy, Qt::CaseInsensitive) == 0)
                throw Exception(QStringLiteral("Nie można zmienić nazwy profilu podstawowego."));
            p.Nazwa = ANowaNazwa;
        }
    Sortuj();
}

// Looks the name up without regard to case. The bindings go along with the profile, because
// nothing else would remove entries that carry its id.
void TdmMain::ProfilUsun(const QString& ANazwa)
{
    if (ANazwa.compare(RawportProfilPodstawowy, Qt::CaseInsensitive) == 0)
        throw Exception(QStringLiteral("Nie można usunąć profilu podstawowego."));
    const int id = ProfilId(ANazwa);
    if (id < 0)
        throw Exception(QStringLiteral("Nie znaleziono profilu o nazwie: %s"), {ANazwa});
    std::erase_if(FPowiazania, [id](const TRawportPowiazanie& b) { return b.ProfilId == id; });
    std::erase_if(FProfile, [id](const TRawportProfil& p) { return p.Id == id; });
}

// Returns copies in the order of FPowiazania. PowiazanieUsun counts in that same order, so an
// index into this list fits it as long as neither the selection nor the bindings change.
std::vector<TRawportPowiazanie> TdmMain::Powiazania() const
{
    std::vector<TRawportPowiazanie> out;
    for (const TRawportPowiazanie& b : FPowiazania)
        if (b.ProfilId == FWybranyProfil)
            out.push_back(b);
    return out;
}

void TdmMain::PowiazanieDodaj(int AProfilId, const QString& AFormularz, const QString& ADrukarka)
{
    const int form = FormularzId(AFormularz);
    if (form < 0)
        throw Exception(QStringLiteral("Nie znaleziono formularza o nazwie: %s"), {AFormularz});
    // The name is taken from the form list rather than from the argument, so the binding carries
    // the spelling of Rawport.dat.
    FPowiazania.push_back({form, FFormularze[size_t(form)].Nazwa, ADrukarka, AProfilId});
}

void TdmMain::PowiazanieUsun(int AIndex)
{
    int k = -1;
    for (size_t i = 0; i < FPowiazania.size(); ++i)
        if (FPowiazania[i].ProfilId == FWybranyProfil && ++k == AIndex) {
            FPowiazania.erase(FPowiazania.begin() + qsizetype(i));
            return;
        }
}

int TdmMain::FormularzId(const QString& ANazwa) const
{
    for (const TRawportFormularz& f : FFormularze)
        if (f.Nazwa.compare(ANazwa, Qt::CaseInsensitive) == 0)
            return f.Id;
    return -1;
}

// Appends to ALista without clearing it. With AWolne set, forms that already have a binding in the
// selected profile are left out; bindings in other profiles don't count.
void TdmMain::FormularzeWpiszNaListe(QStringList& ALista, bool AWolne) const
{
    const std::vector<TRawportPowiazanie> shown = Powiazania();
    for (const TRawportFormularz& f : FFormularze) {
        if (AWolne && std::any_of(shown.begin(), shown.end(),
                                  [&f](const TRawportPowiazanie& b) { return b.FormularzId == f.Id; }))
            continue;
        ALista << f.Nazwa;
    }
}

// The first matching mask in file order wins, so in Rawport.dat a narrow mask must come before a
// broad one such as "*". Without a match the name is cleared and -1 returned.
int TdmMain::DrukujFormularzDlaPliku(const QString& ANazwaPliku, QString& ANazwa) const
{
    const QString name = QFileInfo(ANazwaPliku).fileName();
    for (const TRawportFormularz& f : FFormularze)
        if (RawportMaskMatches(f.Plik, name)) {
            ANazwa = f.Nazwa;
            return f.Id;
        }
    ANazwa.clear();
    return -1;
}

// Searches the selected profile only and takes the first binding when a form has several. An
// unknown form, -1, matches no binding because stored form ids start at 0, so the result is empty.
QString TdmMain::DrukujDrukarkaDlaFormularza(int AFormularzId) const
{
    for (const TRawportPowiazanie& b : Powiazania())
        if (b.FormularzId == AFormularzId)
            return b.Drukarka;
    return QString();
}

void TdmMain::Komunikat(const QString& ATekst, int ATyp)
{
    (void)ATyp;
    Komunikaty << ATekst;
}

// Adds the bindings of one section to those already held. A bad entry is reported through
// Komunikat and skipped, so the rest of the section still loads.
void TdmMain::CzytajPowiazania(const TMemIniFile& AIni, const QString& ASekcja, int AProfilId)
{
    const int count = AIni.ReadInteger(ASekcja, QStringLiteral("Count"), 0);
    for (int n = 0; n < count; ++n) {
        const QString value = AIni.ReadString(ASekcja, QStringLiteral("FormNum%1").arg(n), QString());
        bool ok = false;
        const int form = value.trimmed().toInt(&ok);
        if (!ok) {
            Komunikat(QStringLiteral("Nieprawidlowy identyfikator formularza: %1").arg(value), 0);
            continue;
        }
        // The id is used as an index just below, so it must fall inside the loaded form list. With
        // 3 forms, ids 0 to 2 pass and 3 is reported as unknown.
        if (form < 0 || size_t(form) >= FFormularze.size()) {
            Komunikat(QStringLiteral("Nieznany identyfikator formularza: %1").arg(form), 0);
            continue;
        }
        FPowiazania.push_back({form, FFormularze[size_t(form)].Nazwa,
                               AIni.ReadString(ASekcja, QStringLiteral("PrintName%1").arg(n), QString()), AProfilId});
    }
}

// Without a file name or a file, the current options and profiles stay as they are. For single
// keys missing from the file, the present option values serve as defaults.
void TdmMain::KonfiguracjaOdczytaj()
{
    if (FKonfiguracjaNazwaPliku.isEmpty() || !QFile::exists(FKonfiguracjaNazwaPliku))
        return;
    TMemIniFile ini(FKonfiguracjaNazwaPliku);
    const QString main = QStringLiteral("Main");
    FDrukWyborDrukarki = ini.ReadBool(main, QStringLiteral("SelectBeforePrint"), FDrukWyborDrukarki);
    FDrukWyszukajFragment = ini.ReadString(main, QStringLiteral("PartOfName"), FDrukWyszukajFragment);
    FTrybLogowania = ini.ReadInteger(main, QStringLiteral("VerboseMode"), FTrybLogowania);
    // Must come before the bindings are read: it drops the old ones, which would otherwise be
    // doubled on a second read, and creates the basic profile they may attach to.
    ProfileCzysc();
    // A "Documents" section holds a single set of bindings, which goes to the basic profile. The
    // "Profile" section is then not looked at.
    if (ini.SectionExists(QStringLiteral("Documents"))) {
        CzytajPowiazania(ini, QStringLiteral("Documents"), ProfilId(RawportProfilPodstawowy));
        return;
    }
    const int count = ini.ReadInteger(QStringLiteral("Profile"), QStringLiteral("Count"), 0);
    for (int n = 0; n < count; ++n) {
        const QString key = QStringLiteral("Profil%1").arg(n);
        const QString name = ini.ReadString(QStringLiteral("Profile"), key, QString());
        if (name.trimmed().isEmpty()) {
            Komunikat(QStringLiteral("Odczytano nieprawidłową nazwę dla profilu: %1").arg(key), 0);
            continue;
        }
        // Looked up first because ProfilDodaj raises on an existing name, and KonfiguracjaZapisz
        // writes the basic profile, which ProfileCzysc has already created. Repeated names merge
        // their bindings into one profile.
        int id = ProfilId(name);
        if (id < 0)
            id = ProfilDodaj(name);
        CzytajPowiazania(ini, key, id);
    }
}

void TdmMain::KonfiguracjaZapisz()
{
    TMemIniFile ini(FKonfiguracjaNazwaPliku);
    // Starts from an empty file image, so sections of deleted profiles don't linger, and neither
    // does a "Documents" section, which would take precedence at the next read.
    ini.Clear();
    const QString main = QStringLiteral("Main");
    ini.WriteBool(main, QStringLiteral("SelectBeforePrint"), FDrukWyborDrukarki);
    ini.WriteString(main, QStringLiteral("PartOfName"), FDrukWyszukajFragment);
    ini.WriteInteger(main, QStringLiteral("VerboseMode"), FTrybLogowania);
    ini.WriteInteger(QStringLiteral("Profile"), QStringLiteral("Count"), int(FProfile.size()));
    for (size_t n = 0; n < FProfile.size(); ++n) {
        // The same key serves twice: as an entry holding the name in "Profile", and as the section
        // with that profile's bindings. It is numbered by position, not by id, since ids are given
        // out anew on reading.
        const QString key = QStringLiteral("Profil%1").arg(n);
        ini.WriteString(QStringLiteral("Profile"), key, FProfile[n].Nazwa);
        // k renumbers the bindings within their profile. If its bindings are elements 1 and 4 of
        // FPowiazania, they become FormNum0 and FormNum1, and Count is 2.
        int k = 0;
        for (const TRawportPowiazanie& b : FPowiazania) {
            if (b.ProfilId != FProfile[n].Id)
                continue;
            ini.WriteInteger(key, QStringLiteral("FormNum%1").arg(k), b.FormularzId);
            ini.WriteString(key, QStringLiteral("PrintName%1").arg(k), b.Drukarka);
            ++k;
        }
        ini.WriteInteger(key, QStringLiteral("Count"), k);
    }
    // The profile folder may not exist yet, so it is created before the file is written.
    QDir().mkpath(QFileInfo(FKonfiguracjaNazwaPliku).absolutePath());
    ini.UpdateFile();
}

// The level from the ini file applies only if VerboseModeRead gives a negative value; otherwise
// the level in force is kept.
void TdmMain::TrybLogowaniaUstaw()
{
    if (VerboseModeRead() < 0)
        SetVerboseLevel(FTrybLogowania);
}

// ---------------------------------------------------------------- service

TRvAppWinPrint::TRvAppWinPrint() = default;

TRvAppWinPrint::~TRvAppWinPrint()
{
    Finalize();
}

// Frees the data module without saving it. A later call of Dane builds a new one from the files,
// so references obtained earlier must not be used after this.
void TRvAppWinPrint::Finalize()
{
    FDane.reset();
}

// Creates the CUPS access on first use unless SetPrinters has supplied another object, so a
// replacement set beforehand keeps libcups out of play.
TRvRawPrinters& TRvAppWinPrint::Printers()
{
    if (!FPrinters)
        FPrinters = std::make_unique<TRvCupsPrinters>();
    return *FPrinters;
}

TdmMain& TRvAppWinPrint::Dane()
{
    if (FDane)
        return *FDane;
    // Built in a local pointer and stored only at the end. If reading Rawport.dat raises, FDane
    // stays empty and the next call tries again instead of using a half-prepared module.
    auto d = std::make_unique<TdmMain>();
    d->FormularzeOdczytaj(AppDir());
    IPtr<IRvAppParametryPliki> pliki = ServiceLocator::TryGetService<IRvAppParametryPliki>();
    // Without the path service the configuration name stays empty, KonfiguracjaOdczytaj returns at
    // once, and the defaults with the basic profile remain.
    if (pliki) {
        d->FKonfiguracjaNazwaPliku = pliki->GetPlikNazwaRawportIni();
        FLogPath = QDir(pliki->GetFolderProfilAplikacji()).filePath(QStringLiteral("Log"));
    }
    d->FLogPath = FLogPath;
    d->KonfiguracjaOdczytaj();
    d->TrybLogowaniaUstaw();
    FDane = std::move(d);
    return *FDane;
}

void TRvAppWinPrint::Log(const QString& AText, int ALevel)
{
    if (ALevel <= 0)
        AddToAppLog(AText, FLogPath);
    else
        AddToAppLog(AText, ALevel, FLogPath);
}

void TRvAppWinPrint::Blad(const QString& AText)
{
    if (OnError)
        OnError(AText);
    else
        tv::MessageBox(QStringLiteral("%s"), {AText}, tv::mfError | tv::mfOKButton);
}

// Tries the form's own queue, then the one for other documents, then the name fragment, then the
// system default. ADokument returns the job title: the form's name if its own queue is used,
// otherwise the general title.
QString TRvAppWinPrint::ZnajdzDrukarke(const QString& AFileName, QString& ADokument)
{
    TdmMain& d = Dane();
    Log(QStringLiteral("Rozpoczęto wyszukiwanie drukarki do wydruku dla pliku: %1").arg(AFileName), 3);
    const QStringList printers = Printers().Printers();
    if (printers.isEmpty()) {
        const QString text = QStringLiteral("W systemie brak zainstalowanych drukarek.");
        Log(text, 1);
        Blad(text);
        // the message above is the only one the user sees
        throw EAbort(QStringLiteral("Operation aborted"));
    }
    const QString name = QFileInfo(AFileName).fileName();
    Log(QStringLiteral("Rozpoczęto szukanie formularza dla pliku: %1").arg(name), 3);
    QString form;
    QString printer;
    const int id = d.DrukujFormularzDlaPliku(name, form);
    if (id >= 0) {
        Log(QStringLiteral("Zidentyfikowano formularz jako: %1").arg(form), 2);
        ADokument = form;
        printer = d.DrukujDrukarkaDlaFormularza(id);
    } else {
        Log(QStringLiteral("Nie zidentyfikowano formularza na podstawie nazwy pliku."), 3);
    }
    if (!printer.isEmpty()) {
        Log(QStringLiteral("Znaleziono drukarkę ustawioną do wydruku formularza: %1").arg(printer), 2);
        return printer;
    }
    Log(QStringLiteral("Nie znaleziono drukarki ustawionej do wydruku formularza"), 3);
    Log(QStringLiteral("Rozpoczęto wyszukiwanie drukarki dla dokumentów \"pozostałych\""), 3);
    // If Rawport.dat has no such form, FormularzId gives -1, the lookup returns an empty name and
    // the search goes on.
    printer = d.DrukujDrukarkaDlaFormularza(d.FormularzId(RawportPozostale));
    ADokument = RawportDokument;
    if (!printer.isEmpty()) {
        Log(QStringLiteral("Znaleziono drukarkę ustawioną do wydruku dokumentów \"pozostałych\": %1").arg(printer), 2);
        return printer;
    }
    Log(QStringLiteral("Rozpoczęto wyszukiwanie drukarki na podstawie fragmentu nazwy: %1").arg(d.FDrukWyszukajFragment), 3);
    // The test is needed because every name contains an empty fragment, so the first queue would
    // always be taken. Otherwise the first queue in list order wins: "laser" finds "biuro_laser".
    if (!d.FDrukWyszukajFragment.isEmpty()) {
        const QString fragment = d.FDrukWyszukajFragment.toUpper();
        for (const QString& p : printers)
            if (p.toUpper().contains(fragment)) {
                Log(QStringLiteral("Znaleziono drukarkę na podstawie fragmentu nazwy: %1").arg(p), 2);
                return p;
            }
    }
    Log(QStringLiteral("Rozpoczęto wyszukiwanie drukarki domyślnej w systemie."), 3);
    printer = Printers().DefaultPrinter();
    if (printer.isEmpty())
        throw Exception(QStringLiteral("There is no default printer currently selected"));
    ADokument = RawportDokument;
    Log(QStringLiteral("Znaleziono drukarkę domyślną w systemie: %1").arg(printer), 2);
    return printer;
}

void TRvAppWinPrint::Drukuj(const QString& AFileName)
{
    if (!QFileInfo(AFileName).isFile()) {
        Blad(QStringLiteral("Nie znaleziono pliku o nazwie: %1").arg(AFileName));
        Log(QStringLiteral("Nie znaleziono pliku do wydruku: %1").arg(AFileName), 1);
        throw EAbort(QStringLiteral("Operation aborted"));
    }
    Log(QStringLiteral("Otworzono plik: %1 do wydruku.").arg(AFileName), 3);
    const qint64 size = QFileInfo(AFileName).size();
    Log(QStringLiteral("Z pliku: %1 odczytano %2 bajtów.").arg(AFileName).arg(size), 3);
    QString dokument;
    QString printer = ZnajdzDrukarke(AFileName, dokument);
    if (Dane().FDrukWyborDrukarki) {
        Log(QStringLiteral("Rozpoczęto wybieranie drukarki przez użytkownika."), 3);
        // The dialog starts from the queue found above. Only the queue can change here; the job
        // title stays the one ZnajdzDrukarke determined.
        QString chosen = printer;
        const bool ok = OnSelectPrinter ? OnSelectPrinter(Printers().Printers(), chosen)
                                        : RawportWybierzDrukarke(Printers().Printers(), chosen);
        if (!ok) {
            Log(QStringLiteral("Użytkownik przerwał drukowanie z poziomu okna wyboru drukarki"), 2);
            throw EAbort(QStringLiteral("Operation aborted"));
        }
        printer = chosen;
        Log(QStringLiteral("Użytkownik wybrał do wydruku drukarkę: %1").arg(printer), 2);
    }
    Log(QStringLiteral("Rozpoczęto przesyłanie dokumentu do drukarki."), 3);
    Printers().Send(printer, dokument, AFileName);
    Log(QStringLiteral("Zakończono przesyłanie dokumentu: %1 do drukarki: %2").arg(AFileName, printer), 0);
}

// Lets no Exception out to the caller: failures are shown through Blad, so the caller can't tell
// from this call whether the file was printed.
void TRvAppWinPrint::PrintFile(const QString& AFileName)
{
    TdmMain* d = nullptr;
    try {
        // Comes before the first Log call because Dane also sets FLogPath, which the log entries
        // use.
        d = &Dane();
    } catch (const Exception& e) {
        Blad(e.Message());
        return;
    }
    if (FProfil.trimmed().isEmpty()) {
        FProfil = RawportProfilPodstawowy;
        Log(QStringLiteral("Do wydruku został wybrany profil podstawowy."), 2);
    } else {
        Log(QStringLiteral("Do wydruku został wybrany profil: %1").arg(FProfil), 2);
    }
    if (d->ProfilIstnieje(FProfil)) {
        d->ProfilUstawPowiazania(FProfil);
        Log(QStringLiteral("Do wydruku wybrano profil: %1").arg(FProfil), 1);
    } else {
        Log(QStringLiteral("Nie znaleziono profilu: %1").arg(FProfil), 1);
    }
    QString message;
    try {
        Drukuj(AFileName);
        message = QStringLiteral("Plik %1 wydrukowany.").arg(AFileName);
    } catch (const EAbort&) {
        return;
    } catch (const Exception& e) {
        message = e.Message();
        Blad(message);
    }
    Log(message, 1);
}

void TRvAppWinPrint::ShowSettings()
{
    TdmMain* d = nullptr;
    try {
        // Loads the module up front, so a damaged Rawport.dat is reported here and the settings
        // window doesn't open without data.
        d = &Dane();
    } catch (const Exception& e) {
        Blad(e.Message());
        return;
    }
    (void)d;
    if (OnShowSettings)
        OnShowSettings(*this);
    else
        RawportUstawienia(*this);
}

void RegisterRvAppRawportTypes()
{
    // As a singleton the service shares one data module, so changes made to it in the settings
    // window apply to the next print without rereading the ini file.
    GlobalContainer().RegisterType<IRvAppRawport, TRvAppWinPrint>().AsSingleton();
}
