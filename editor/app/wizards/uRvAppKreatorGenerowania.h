#pragma once
// What the wagon generation wizards (wagon lists, labels, dispositions)
// share: their options' common part, the four-page dialog over the process
// data's wagon rows (wagon list; source and file; rubrics and mode; the run
// with its progress), the source rule, the choice of a file with "...",
// the wizard process's import-field list and its run, and the loading and
// storing of a wizard's options in the options repository.
//
// Ownership: the options object owns its rubric list and points at the
// wagon set, which it does not own. The dialog owns its views (through the
// text-mode group) and holds the views it reads from the repository; it
// points at the wizard's data set and process data, which outlive it.

#include "editor/app/TvDialogCreator.h"
#include "editor/processes/uRvDocProcesy.h"
#include "framework/HbAppFrameworkIntf.h"
#include "platform/rtl/StringList.h"

#include <functional>
#include <initializer_list>
#include <memory>

class TDataSet;
class TListBoxCheckedDataSet;
class TObject;
namespace tv {
class IListBoxData;
class TButton;
class TCheckListBox;
class TCluster;
class TInputLine;
class TListBoxIntf;
class TProgressBar;
class TRadioButtons;
class TSItem;
class TStaticText;
}  // namespace tv

// The choices every generation wizard collects.
struct TRvKreatorWybor {
    int Zrodlo = 0;  // 0 new document, 1 from file
    QString NazwaPliku;
    QStringList PolaImportu;
    int Tryb = 0;  // 0 overwrite, 1 add
};

inline const QString RvDialogOtworzPliki = QStringLiteral("\\Aplikacja\\Procesy\\Dialog - otwórz pliki");

// The fields every wizard's options hold. Code only: the reflection knows
// each wizard's options as a persistent object of its own (their parent is
// THbPersistent there), with the properties it registers, in its order.
class TRvKreatorGenerowaniaOpcje : public THbPersistent {
public:
    TDataSet* Wagony() const { return FWagony; }
    void SetWagony(TDataSet* AValue) { FWagony = AValue; }
    std::function<void()> DokumentGeneruj;
    QString DokumentId() const { return FDokumentId; }
    void SetDokumentId(const QString& AValue) { FDokumentId = AValue; }
    QString DokumentNazwaPliku() const { return FDokumentNazwaPliku; }
    void SetDokumentNazwaPliku(const QString& AValue) { FDokumentNazwaPliku = AValue; }
    TStringList& DokumentPolaImportu() { return FDokumentPolaImportu; }
    QString DokumentPolaImportuText() const { return FDokumentPolaImportu.Text(); }
    void SetDokumentPolaImportuText(const QString& AValue) { FDokumentPolaImportu.SetText(AValue); }
    uint8_t DokumentTrybWpisywania() const { return FDokumentTrybWpisywania; }
    void SetDokumentTrybWpisywania(uint8_t AValue) { FDokumentTrybWpisywania = AValue; }
    bool DokumentWyswietl() const { return FDokumentWyswietl; }
    void SetDokumentWyswietl(bool AValue) { FDokumentWyswietl = AValue; }
    int DokumentZrodlo() const { return FDokumentZrodlo; }
    void SetDokumentZrodlo(int AValue) { FDokumentZrodlo = AValue; }

    // The source, file, rubrics and mode as the dialog shows them, and
    // taking them back from it.
    TRvKreatorWybor Wybor() const;
    void UstawWybor(const TRvKreatorWybor& AWybor);

protected:
    explicit TRvKreatorGenerowaniaOpcje(const QString& ADokumentId) : FDokumentId(ADokumentId) {}
    // The stored fields into ADest; the wagon set and the step stay.
    void PrzypiszOpcje(TRvKreatorGenerowaniaOpcje& ADest) const;

private:
    TDataSet* FWagony = nullptr;
    QString FDokumentId;
    QString FDokumentNazwaPliku;
    TStringList FDokumentPolaImportu;
    uint8_t FDokumentTrybWpisywania = 0;
    bool FDokumentWyswietl = true;
    int FDokumentZrodlo = 0;
};

// The items of a cluster, in order.
tv::TSItem* RvKreatorPozycje(std::initializer_list<const char*> ATeksty);
// "Struktura danych dla klasy: %s nie obsługuje interfejsu: %s".
[[noreturn]] void RvKreatorBrakInterfejsu(const QString& AKlasa, const QString& AInterfejs);
// The kind id of a document file by the document recogniser; "" when it
// cannot be told.
QString RvKreatorRodzajPliku(const QString& AFile);
// Runs the open-files dialog process of the repository; the first file
// chosen, "" when none.
QString RvKreatorWybierzPlik();
// A copy of the options stored at the path when they are of the class of
// ADefaults (assigned into it), else ADefaults stays as it is.
void RvKreatorWczytajOpcje(const QString& APath, TObject* ADefaults);
// Hands the options to the repository at the path (written through as
// the stored form), signals the change and saves the repository.
void RvKreatorZapiszOpcje(const QString& APath, TObject* AOpcje);

class TRvKreatorGenerowaniaDialog : public TCreatorDialog {
public:
    // A dialog of 67 columns by AWysokosc lines over the wagons: AWidokWagony
    // and AWidokPola are the repository paths of the wagon list and rubric
    // list views; ADane the process data (it receives the ticked rows);
    // AWierszPliku the line of the file name's label on page 2.
    TRvKreatorGenerowaniaDialog(int AWysokosc, const QString& ATytul, const QString& AWidokWagony,
                                const QString& AWidokPola, TDataSet* AWagony, const IPtr<IInterface>& ADane,
                                int AWierszPliku = 6);

    tv::TStaticText* Status() const { return FStatus; }
    tv::TProgressBar* Postep() const { return FPostep; }
    // Run by "~W~ykonaj" on page 4 after Zbierz; a failure leaves the
    // dialog open.
    std::function<void()> PoWykonaj;

    void HandleEvent(tv::TEvent& event) override;

    // The shared choices as shown, and showing them; APola tells how the
    // rubric names are matched.
    TRvKreatorWybor Wybor() const;
    void PokazWybor(const TRvKreatorWybor& AWybor, Qt::CaseSensitivity APola = Qt::CaseSensitive);

protected:
    static void Ustaw(tv::TCluster* ACluster, uint32_t AValue);
    // Inserts a view on one page.
    void Na(int APage, tv::TView* AView);
    // Inserts a view on one page just before APrzed in the order Tab takes,
    // as if it had been inserted before it: views of a page of their own
    // between the shared ones.
    void NaPrzed(int APage, tv::TView* AView, tv::TView* APrzed);
    // The first view of page 4: a page-3 view of a dialog's own goes before
    // it to come before the buttons.
    tv::TView* PoczatekGenerowania() const { return FPoczatekGenerowania; }
    // Hides the pages but the first and focuses the wagon list; a derived
    // dialog calls it once its own views are in.
    void Zakoncz();
    void RegulaZrodla();
    bool ZPliku() const;
    // The file chosen with "..." (not empty); raises when it may not be used.
    virtual void SprawdzPlik(const QString& AFile) = 0;
    // The dialog's own choices into its options, before PoWykonaj.
    virtual void Zbierz() = 0;
    // After a page turn, for the page arrived at: "~D~alej >" off on page 4
    // and on elsewhere, "~W~ykonaj" focused on page 4.
    virtual void NaStronie(int APage);

    tv::TRadioButtons* FZrodlo = nullptr;
    tv::TInputLine* FPlik = nullptr;
    tv::TCheckListBox* FPola = nullptr;
    tv::TRadioButtons* FTryb = nullptr;
    tv::TButton* FWykonaj = nullptr;
    // Serves a new document only: the source rule disables it for a
    // document from a file.
    tv::TView* FDlaNowego = nullptr;

private:
    void WybierzPlik();

    IPtr<tv::IListBoxData> FWidok;
    IPtr<tv::IListBoxData> FPolaWidok;
    IPtr<TListBoxCheckedDataSet> FZaznaczone;
    tv::TListBoxIntf* FLista = nullptr;
    tv::TStaticText* FStatus = nullptr;
    tv::TProgressBar* FPostep = nullptr;
    tv::TButton* FDalej = nullptr;
    tv::TView* FPoczatekGenerowania = nullptr;
};

// Runs a wizard dialog for a process: adds a progress reporter bound to the
// dialog's page 4 to the process data (taken out again when the dialog
// closes), runs the dialog modally and frees it. True when "~W~ykonaj"
// ended it after PoWykonaj succeeded; brings a shown generated window
// to the front.
bool RvKreatorUruchomDialog(TRvKreatorGenerowaniaDialog* ADialog, const IPtr<IInterface>& ADane,
                            const std::function<uint32_t(tv::TView*)>& AUruchom);
// Sets from AOpcje the generation options (kind, file name for a document
// from file, show flag), the rubric names, the import mode, runs
// APrzedUruchomieniem, then runs the generation process of the process
// data; each step is skipped when the data lacks its interface.
void RvKreatorGeneruj(const IPtr<IInterface>& ADane, const TRvKreatorGenerowaniaOpcje& AOpcje,
                      const std::function<void()>& APrzedUruchomieniem = {});

struct IHbObjectRepository;
// Makes the branch "\Użytkownik" of the options repository, kept in the
// store of the user's profile, where the wizards keep their options.
// AFolder names the profile folder in place of the profile's own (the build
// ships the branch in the installation's store with a throw-away one, so a
// start finds it there and changes nothing beside the program).
void RvPrzygotujOpcjeUzytkownika(IHbObjectRepository* ARepo, const QString& AFolder = QString());

// How a wizard's dialog is run unless a test replaces it: modally on the
// desktop, cancelled when there is none.
uint32_t RvKreatorWykonajNaPulpicie(tv::TView* ADialog);

// What every wizard's process shares. Code only, as the options: the
// reflection knows each wizard's process with TRvProces as its parent.
class TRvProcesKreatorGenerowania : public TRvProces {
public:
    // Keeps the data and adds a new import-field list to it.
    void SetCustomData(const IPtr<IInterface>& ACustomData) override;

protected:
    // Raises the missing-interface error unless the data holds the wagon
    // rows; loads the options stored at APath into AOpcje (the user's
    // branch made first) and points them at the wagon rows.
    void PrzygotujOpcje(TRvKreatorGenerowaniaOpcje& AOpcje, const QString& APath);
    // Runs ADialog by RvKreatorUruchomDialog; after a generation that
    // succeeded, AOpcje, unbound from the run, go to the repository at APath.
    void UruchomKreator(TRvKreatorGenerowaniaDialog* ADialog, TRvKreatorGenerowaniaOpcje& AOpcje, const QString& APath,
                        const std::function<uint32_t(tv::TView*)>& AUruchom);

private:
    IPtr<IInterface> FPolaImportu;
};
