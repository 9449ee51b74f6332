#pragma once
// The report wizard and the data export wizard: page 1 lists the configured
// reports (exports) of the registry, page 2 the rows of the chosen one's
// data view, page 3 runs its execution process with a status line and a
// progress bar. Moving to page 2 runs the configuration's data preparation
// and read processes and reads its wizard options and data view.
//
// Ownership: the process owns its process data (an interface container);
// the dialog owns its views and is freed when it closes; the parameters
// object lives on the stack of Execute and only points at the dialog.

#include "editor/processes/uRvDocProcesy.h"

#include <functional>

namespace tv {
class TView;
}

class TRvKreatorGenerowaniaRaportuOpcje : public THbPersistent {
    HB_CLASS(TRvKreatorGenerowaniaRaportuOpcje, THbPersistent)
public:
    QString WidokDataSetNazwa() const { return FWidokDataSetNazwa; }
    void SetWidokDataSetNazwa(const QString& AValue) { FWidokDataSetNazwa = AValue; }
    QString WidokAdres() const { return FWidokAdres; }
    void SetWidokAdres(const QString& AValue) { FWidokAdres = AValue; }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    QString FWidokDataSetNazwa;
    QString FWidokAdres;
};

class TRvKreatorGenerowaniaEksportuOpcje : public TRvKreatorGenerowaniaRaportuOpcje {
    HB_CLASS(TRvKreatorGenerowaniaEksportuOpcje, TRvKreatorGenerowaniaRaportuOpcje)
};

class TRvKreatorGenerowaniaRaportuParametry : public THbPersistent {
    HB_CLASS(TRvKreatorGenerowaniaRaportuParametry, THbPersistent)
public:
    std::function<void()> RaportPrzygotujDane;
    std::function<void()> RaportWykonaj;
    tv::TView* Kreator = nullptr;
    void PrzygotujDane()
    {
        if (RaportPrzygotujDane)
            RaportPrzygotujDane();
    }
    void Wykonaj()
    {
        if (RaportWykonaj)
            RaportWykonaj();
    }
};

class TRvKreatorGenerowaniaEksportuParametry : public THbPersistent {
    HB_CLASS(TRvKreatorGenerowaniaEksportuParametry, THbPersistent)
public:
    std::function<void()> EksportPrzygotujDane;
    std::function<void()> EksportWykonaj;
    tv::TView* Kreator = nullptr;
    void PrzygotujDane()
    {
        if (EksportPrzygotujDane)
            EksportPrzygotujDane();
    }
    void Wykonaj()
    {
        if (EksportWykonaj)
            EksportWykonaj();
    }
};

// What differs between the two wizards.
struct TRvKreatorRaportuRodzaj {
    QString Tytul;            // the dialog's title
    QString Strona1;          // the heading of the list of names
    bool Eksport = false;     // the export wizard's rules
};

class TRvProcesKreatorGenerowanieRaportu : public TRvProces {
    HB_CLASS(TRvProcesKreatorGenerowanieRaportu, TRvProces)
public:
    QString GetDisplayName() const override { return QStringLiteral("Kreator generowania raportu"); }
    void Execute() override;

    // How a dialog is run (tests replace it); the result command.
    static std::function<uint32_t(tv::TView*)>& Uruchom();

protected:
    // The process data: the documents list, the report's id, the data-set
    // container, the ticked rows and the report holder.
    void CreateCustomData() override;
    // Runs the wizard over the names (empty: nothing to choose); the chosen
    // name's id goes into AInfo.
    void Kreator(const TRvKreatorRaportuRodzaj& ARodzaj, const QStringList& ANazwy,
                 const std::function<QString(const QString&)>& AId);
};

class TRvProcesKreatorGenerowanieEksportu : public TRvProcesKreatorGenerowanieRaportu {
    HB_CLASS(TRvProcesKreatorGenerowanieEksportu, TRvProcesKreatorGenerowanieRaportu)
public:
    QString GetDisplayName() const override { return QStringLiteral("Kreator generowania eksportu danych"); }
    // With a registry that names no export: the message box below and no
    // wizard.
    void Execute() override;
    // How the message is shown (tests replace it).
    static std::function<void(const QString&)>& Komunikat();

protected:
    void CreateCustomData() override;
};

// The message shown when no export is defined: three sentences, two CR
// between two.
QString RvEksportyBrakDefinicjiTekst();

void RegisterRvAppKreatorRaportu();
void UnregisterRvAppKreatorRaportu();
