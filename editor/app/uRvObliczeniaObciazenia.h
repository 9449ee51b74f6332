#pragma once
// The wagon load calculation: the load control (each wagon's permitted load
// mass and its class: correctly loaded, overloaded, underloaded or wrongly
// entered, with the counters), the equalisation (the net mass of ticked
// overloaded wagons cut to the permitted mass) and the wizard
// "Obliczanie obciążenia wagonów" that shows the wagons and runs both.
//
// Ownership: the processes never own the data set; the wizard's dialog
// lives for one run and frees the two processes it made; the statistics
// live in the wizard process's custom data.

#include "editor/model/uRvDocOperations.h"
#include "framework/data/HbDbIntf.h"
#include "textui/Dialogs.h"
#include "textui/DialogsExt.h"

// The texts of Status.
inline const QString ObciazenieOK = QStringLiteral("OK");
inline const QString ObciazeniePrzeciazone = QStringLiteral("przeciążone");
inline const QString ObciazenieNiedowazone = QStringLiteral("niedoważone");
inline const QString ObciazenieZleWpisane = QStringLiteral("źle wpisane");

// Every row of the data set: MasaDopuszczalna, RoznicaKg, RoznicaProcent
// and Status computed, the counters counted from nothing. An error cancels
// the row's edit and passes on.
void ObciazeniaKontrola(TDataSet* dataSet, IObliczeniaObciazeniaStatystyka* statystyka);
// The rows of the bookmarks whose net mass is above the permitted mass
// take the permitted mass; a row without one (wrongly entered) is left.
void ObciazeniaWyrownanie(TDataSet* dataSet, const QList<TBookmark>& rows);

// Custom data: IHbProcessDataDataSet and the statistics.
class TRvObliczeniaObciazeniaKontrola : public TRvProces {
    HB_CLASS(TRvObliczeniaObciazeniaKontrola, TRvProces)
public:
    void Execute() override;
};

// Custom data: IHbProcessDataDataSetRowsList (the data set and the ticked rows).
class TRvObliczeniaObciazeniaWyrownanie : public TRvProces {
    HB_CLASS(TRvObliczeniaObciazeniaWyrownanie, TRvProces)
public:
    void Execute() override;
};

// The wizard's parameters: the wagons' data set and the counters of its
// last load control, taken from the wizard's custom data. Owns neither the
// data set nor the statistics (a counted reference).
class TRvKreatorObliczeniaObciazeniaParametry : public THbPersistent {
    HB_CLASS(TRvKreatorObliczeniaObciazeniaParametry, THbPersistent)
public:
    // From the custom data: the data set (IHbProcessDataDataSet, required:
    // "Struktura danych dla klasy: %s nie obsługuje interfejsu: %s") and
    // the statistics (a new one when the data have none).
    void Wczytaj(const IPtr<IInterface>& custom, const QString& klasa);

    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* v) { FDataSet = v; }
    const IPtr<IObliczeniaObciazeniaStatystyka>& Statystyka() const { return FStatystyka; }
    void SetStatystyka(const IPtr<IObliczeniaObciazeniaStatystyka>& v) { FStatystyka = v; }
    // The counters as the class registry shows them.
    int InfoBladDanych() const { return FStatystyka ? FStatystyka->GetInfoBladDanych() : 0; }
    int InfoPrzekroczonaWaga() const { return FStatystyka ? FStatystyka->GetInfoPrzekroczonaWaga() : 0; }
    int InfoNiedowazone() const { return FStatystyka ? FStatystyka->GetInfoNiedowazone() : 0; }

private:
    TDataSet* FDataSet = nullptr;
    IPtr<IObliczeniaObciazeniaStatystyka> FStatystyka;
};

// The wizard: its custom data holds the data set (IHbProcessDataDataSet);
// SetCustomData adds a statistics object. OK runs the generation process of
// IDocumentGenerateProcessData over the form's documents.
class TRvProcesKreatorObliczeniaObciazenia : public TRvProces {
    HB_CLASS(TRvProcesKreatorObliczeniaObciazenia, TRvProces)
public:
    void SetCustomData(const IPtr<IInterface>& data) override;
    void Execute() override;
    QString GetDisplayName() const override { return QStringLiteral("Kreator obliczenia obciążenia"); }

    // The dialog's run: the command that ended it (tests replace it).
    static std::function<uint32_t(tv::TView* dialog)>& Uruchom();
    // The last run ended with OK.
    bool Potwierdzony() const { return FPotwierdzony; }
    // The parameters of the last run.
    const TRvKreatorObliczeniaObciazeniaParametry& Parametry() const { return FParametry; }

private:
    bool FPotwierdzony = false;
    TRvKreatorObliczeniaObciazeniaParametry FParametry;
};

// The load calculation of a form window (command 162): the wagon lines of
// every document of the window's kind (a line with a wagon number) become
// rows of a data set, the wizard runs over them, and on OK the net masses go
// back into the documents. Which groups hold the wagon number, axles, tare,
// net mass and load limit, and how many kilograms one unit of each mass
// field is, are the process's settings in the repository.
class TRvObliczeniaObciazeniaDokumentow : public TRvProces {
    HB_CLASS(TRvObliczeniaObciazeniaDokumentow, TRvProces)
public:
    void Execute() override;

    const QString& DokumentId() const { return FDokumentId; }
    void SetDokumentId(const QString& v) { FDokumentId = v; }
    int GrupaNumer() const { return FGrupaNumer; }
    void SetGrupaNumer(int v) { FGrupaNumer = v; }
    int GrupaOsie() const { return FGrupaOsie; }
    void SetGrupaOsie(int v) { FGrupaOsie = v; }
    int GrupaTara() const { return FGrupaTara; }
    void SetGrupaTara(int v) { FGrupaTara = v; }
    int GrupaNetto() const { return FGrupaNetto; }
    void SetGrupaNetto(int v) { FGrupaNetto = v; }
    int GrupaGranica() const { return FGrupaGranica; }
    void SetGrupaGranica(int v) { FGrupaGranica = v; }
    int MnoznikTary() const { return FMnoznikTary; }
    void SetMnoznikTary(int v) { FMnoznikTary = v; }
    int MnoznikNetto() const { return FMnoznikNetto; }
    void SetMnoznikNetto(int v) { FMnoznikNetto = v; }
    int MnoznikGranicy() const { return FMnoznikGranicy; }
    void SetMnoznikGranicy(int v) { FMnoznikGranicy = v; }
    // The wizard process run between reading and writing (tests replace it).
    static std::function<IPtr<IHbProcess>()>& Kreator();

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FDokumentId;
    int FGrupaNumer = 0, FGrupaOsie = 0, FGrupaTara = 0, FGrupaNetto = 0, FGrupaGranica = 0;
    int FMnoznikTary = 1, FMnoznikNetto = 1, FMnoznikGranicy = 1;
};

// The wizard's dialog over the data set with the list's view (which must
// answer the ticks through IListBoxDataCheckedControl), placed for a desktop
// of that height; not yet run.
tv::TDialog* ObciazeniaDialog(TDataSet* dataSet, const IPtr<IObliczeniaObciazeniaStatystyka>& statystyka,
                              const IPtr<tv::IListBoxData>& widok, int wysokoscPulpitu);

// Where the wagon list's view is kept.
inline const QString ObciazeniaWidokSciezka = QStringLiteral("\\Aplikacja\\Widoki\\Obliczenia obciążenia\\Wagony");

// The classes, the repository kind "Aplikacja - procesy" (the wizard as
// "Kreator obliczenia obciążenia") and the class list RV_PROCESY_LIST_ID;
// once per process. Unregistering takes the wizard and the document process
// out of all three.
void RegisterRvObliczeniaObciazenia();
void UnregisterRvObliczeniaObciazenia();
