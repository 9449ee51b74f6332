#pragma once
// Raw printing on CUPS queues: a printout file is matched to a form by its
// name (the forms of "Rawport.dat" beside the program), the CUPS queue
// bound to that form in the active profile is taken (else the queue of
// the form "Pozostałe", a queue whose name holds a fragment, the default
// destination), and the file's bytes go to it unchanged through
// `lp -d DEST -o raw -t TITLE -- FILE`, started with an argument vector,
// never a shell. Profiles, bindings and options live in the profile's
// "rawport.ini"; every step is logged at a configurable level.
//
// Ownership: the service owns its data module (created on first use,
// freed by Finalize) and its printer access.

#include "editor/printing/uRvPrintManager.h"
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// The printers of the system as the raw port sees them.
class TRvRawPrinters {
public:
    virtual ~TRvRawPrinters() = default;
    virtual QStringList Printers() = 0;
    // Empty when the system has no default printer.
    virtual QString DefaultPrinter() = 0;
    // Sends the file's bytes to the printer as a raw job titled ATitle;
    // raises Exception with the spooler's message when it refuses.
    virtual void Send(const QString& APrinter, const QString& ATitle, const QString& AFileName) = 0;
};

// CUPS: destinations and the default through libcups (the server of
// CUPS_SERVER when set), jobs through the `lp` program.
class TRvCupsPrinters : public TRvRawPrinters {
public:
    QStringList Printers() override;
    QString DefaultPrinter() override;
    void Send(const QString& APrinter, const QString& ATitle, const QString& AFileName) override;
    // The program that queues a job; "lp" from the PATH by default.
    QString LpProgram = QStringLiteral("lp");
};

struct TRawportFormularz {
    int Id = 0;
    QString Nazwa;
    QString Plik;
};

struct TRawportProfil {
    int Id = 0;
    QString Nazwa;
};

struct TRawportPowiazanie {
    int FormularzId = 0;
    QString FormularzNazwa;
    QString Drukarka;
    int ProfilId = 0;
};

inline const QString RawportProfilPodstawowy = QStringLiteral("< Podstawowy >");
inline const QString RawportPozostale = QStringLiteral("Pozostałe");
inline const QString RawportDokument = QStringLiteral("Dokument programu Rawport");

// "*" any run, "?" one character, without regard to case; "*" and "*.*"
// match every name; a name without a dot is matched with a dot appended.
bool RawportMaskMatches(const QString& AMask, const QString& AName);

// The data module: forms, profiles (in name order, the basic one always
// there), bindings of forms to printers and the options.
class TdmMain {
public:
    TdmMain();

    // "Rawport.dat" of the folder: line pairs (name, mask) after blank lines
    // are dropped; Exception "Wystąpił błąd podczas odczytu pliku Rawport.dat".
    void FormularzeOdczytaj(const QString& AFolder);
    void KonfiguracjaOdczytaj();
    void KonfiguracjaZapisz();
    int DrukujFormularzDlaPliku(const QString& ANazwaPliku, QString& ANazwa) const;
    QString DrukujDrukarkaDlaFormularza(int AFormularzId) const;
    int FormularzId(const QString& ANazwa) const;
    void FormularzeWpiszNaListe(QStringList& ALista, bool AWolne) const;
    void PowiazanieDodaj(int AProfilId, const QString& AFormularz, const QString& ADrukarka);
    // Deletes the binding at the index of the bindings shown.
    void PowiazanieUsun(int AIndex);
    int ProfilDodaj(const QString& ANazwa);
    void ProfileCzysc();
    int ProfilId(const QString& ANazwa) const;
    int ProfilIndeks(const QString& ANazwa) const;
    bool ProfilIstnieje(const QString& ANazwa) const { return ProfilId(ANazwa) >= 0; }
    QString ProfilNazwa(int AIndeks) const;
    void ProfilUstawPowiazania(int AProfilId);
    int ProfilUstawPowiazania(const QString& ANazwa);
    // Renames a profile; its bindings stay with it.
    void ProfilZmienNazwe(int AProfilId, const QString& ANowaNazwa);
    void ProfilUsun(const QString& ANazwa);
    void TrybLogowaniaUstaw();
    // Reading problems of the ini file; shows nothing.
    void Komunikat(const QString& ATekst, int ATyp);

    const std::vector<TRawportFormularz>& Formularze() const { return FFormularze; }
    const std::vector<TRawportProfil>& Profile() const { return FProfile; }
    // The bindings of the selected profile.
    std::vector<TRawportPowiazanie> Powiazania() const;
    const std::vector<TRawportPowiazanie>& WszystkiePowiazania() const { return FPowiazania; }
    QStringList Komunikaty;

    bool FDrukWyborDrukarki = false;
    QString FDrukWyszukajFragment;
    int FTrybLogowania = 1;
    QString FKonfiguracjaNazwaPliku;
    QString FLogPath;

private:
    void CzytajPowiazania(const class TMemIniFile& AIni, const QString& ASekcja, int AProfilId);
    void Sortuj();
    std::vector<TRawportFormularz> FFormularze;
    std::vector<TRawportProfil> FProfile;
    std::vector<TRawportPowiazanie> FPowiazania;
    int FProfilId = 0;
    int FWybranyProfil = -1;
};

class TRvAppWinPrint : public TInterfacedObject, public virtual IRvAppRawport {
    HB_CLASS(TRvAppWinPrint, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    TRvAppWinPrint();
    ~TRvAppWinPrint() override;
    void Finalize() override;
    void PrintFile(const QString& AFileName) override;
    void ShowSettings() override;

    // The data module, prepared on first use.
    TdmMain& Dane();
    void SetPrinters(std::unique_ptr<TRvRawPrinters> APrinters) { FPrinters = std::move(APrinters); }
    TRvRawPrinters& Printers();
    // Errors shown to the user (text-mode error box by default).
    std::function<void(const QString&)> OnError;
    // The printer dialog: false when cancelled; APrinter is the choice (the
    // text-mode dialog when not set).
    std::function<bool(const QStringList& APrinters, QString& APrinter)> OnSelectPrinter;
    // The settings window (the text-mode window when not set).
    std::function<void(TRvAppWinPrint&)> OnShowSettings;

private:
    void Drukuj(const QString& AFileName);
    QString ZnajdzDrukarke(const QString& AFileName, QString& ADokument);
    void Log(const QString& AText, int ALevel);
    void Blad(const QString& AText);
    std::unique_ptr<TdmMain> FDane;
    std::unique_ptr<TRvRawPrinters> FPrinters;
    QString FProfil;
    QString FLogPath;
};

void RegisterRvAppRawportTypes();
