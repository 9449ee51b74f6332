#pragma once
// The wagon-list generation wizard (R27, R28, CS-27, R7): four text-mode
// pages collect the user's choices into the process data, then the
// generation process held in that data runs. The options are kept per user
// in the options repository and stored only after a generation succeeded.
//
// Ownership: the options object owns its rubric list; the process owns the
// options copy while the dialog runs and hands it to the repository after a
// successful generation (freed otherwise). The dialog owns its views.
// TRvGenerowanieWagonowDokumentow builds the wizard's data for one run: the
// wagon table lives on its stack for the run and the data only points at it.

#include "editor/app/wizards/uRvAppKreatorGenerowania.h"

#include <functional>

class TDataSet;

inline const QString RvR27OpcjeSciezka = QStringLiteral("\\Użytkownik\\Dokumenty\\Generowanie\\R27\\Opcje");
inline const QString RvR27WidokWagony = QStringLiteral("\\Aplikacja\\Widoki\\Generowanie R27\\Wagony");
inline const QString RvR27WidokPola = QStringLiteral("\\Aplikacja\\Widoki\\Generowanie R27\\Pola importu");

// The kinds the wizard makes, in the order of its kind buttons.
const QStringList& RvR27Rodzaje();
// The position of a kind id in that table without regard to case; -1 when
// absent.
int RvR27RodzajIndeks(const QString& AId);

class TRvKreatorGenerowaniaR27Opcje : public TRvKreatorGenerowaniaOpcje {
    HB_CLASS(TRvKreatorGenerowaniaR27Opcje, THbPersistent)
public:
    TRvKreatorGenerowaniaR27Opcje() : TRvKreatorGenerowaniaOpcje(QString()) {}
    int SzablonId() const { return FSzablonId; }
    void SetSzablonId(int AValue) { FSzablonId = AValue; }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    int FSzablonId = 0;
};

class TRvProcesKreatorGenerowanieR27 : public TRvProcesKreatorGenerowania {
    HB_CLASS(TRvProcesKreatorGenerowanieR27, TRvProces)
public:
    QString GetDisplayName() const override { return QStringLiteral("Kreator generowania R27"); }
    // The wizard; returns when its dialog closes.
    void Execute() override;

    // How a dialog is run (tests replace it); the result command.
    static std::function<uint32_t(tv::TView*)>& Uruchom();

private:
    void Generuj(TRvKreatorGenerowaniaR27Opcje& AOpcje);
};

// The configured front of a wagon generation wizard for the documents
// list: the wagon rows of the open workbook (one row per filled
// wagon-number line of the group GrupaNumer, with tare, load limit, net
// mass and tariff item when their groups are given; gross, date and
// directional number for the wizard to fill) become the wizard's data set.
// Zrodla gives other source kinds their own groups:
// "kind:WagonNr=group,Tara=group,GranicaObciazenia=group,Netto=group,
// PozycjaTaryfowa=group" per kind, ";" between kinds.
// Procesy names processes (by class, ";" between them) run on that data
// before the wizard; Kreator is the wizard's process class (the wagon-list
// wizard when empty). The generation writes the ticked rows into the
// target kind's rows: Zapis holds "kind=field:group,field:group,..." per
// kind, ";" between kinds, a bare group meaning WagonNr; the first field
// of a kind is always written, the others when their name is among the
// rubrics the user ticked.
class TRvGenerowanieWagonowDokumentow : public TRvProces {
    HB_CLASS(TRvGenerowanieWagonowDokumentow, TRvProces)
public:
    QString GetDisplayName() const override { return QStringLiteral("Generowanie z wagonów dokumentu"); }
    int GrupaNumer() const { return FGrupaNumer; }
    void SetGrupaNumer(int AValue) { FGrupaNumer = AValue; }
    int GrupaTara() const { return FGrupaTara; }
    void SetGrupaTara(int AValue) { FGrupaTara = AValue; }
    int GrupaGranica() const { return FGrupaGranica; }
    void SetGrupaGranica(int AValue) { FGrupaGranica = AValue; }
    int GrupaNetto() const { return FGrupaNetto; }
    void SetGrupaNetto(int AValue) { FGrupaNetto = AValue; }
    int GrupaTowar() const { return FGrupaTowar; }
    void SetGrupaTowar(int AValue) { FGrupaTowar = AValue; }
    QString Zapis() const { return FZapis; }
    void SetZapis(const QString& AValue) { FZapis = AValue; }
    QString Zrodla() const { return FZrodla; }
    void SetZrodla(const QString& AValue) { FZrodla = AValue; }
    QString Kreator() const { return FKreator; }
    void SetKreator(const QString& AValue) { FKreator = AValue; }
    QString Procesy() const { return FProcesy; }
    void SetProcesy(const QString& AValue) { FProcesy = AValue; }
    void Execute() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    int FGrupaNumer = 0;
    int FGrupaTara = 0;
    int FGrupaGranica = 0;
    int FGrupaNetto = 0;
    int FGrupaTowar = 0;
    QString FZapis;
    QString FZrodla;
    QString FKreator;
    QString FProcesy;
};

void RegisterRvAppGenerowanieR27();
void UnregisterRvAppGenerowanieR27();
