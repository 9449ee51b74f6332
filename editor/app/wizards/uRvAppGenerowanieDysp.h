#pragma once
// The dispatch disposition generation wizard: the four-page wizard over the
// wagon rows of its process data, with grouping by goods, which orders a
// memory-table wagon set by tariff item and id before the generation
// process held in the data runs.
//
// Ownership: the options object owns its rubric list; the process owns the
// options copy while the dialog runs and hands it to the repository after a
// successful generation (freed otherwise).

#include "editor/app/wizards/uRvAppKreatorGenerowania.h"

#include <functional>

class TDataSet;

inline const QString RvDyspOpcjeSciezka = QStringLiteral("\\Użytkownik\\Dokumenty\\Generowanie\\Dyspozycja\\Opcje");
inline const QString RvDyspWidokWagony = QStringLiteral("\\Aplikacja\\Widoki\\Generowanie dyspozycji\\Wagony");
inline const QString RvDyspWidokPola = QStringLiteral("\\Aplikacja\\Widoki\\Generowanie dyspozycji\\Pola importu");
// The order of a grouped wagon set: by tariff item, then by id.
inline const QString RvDyspIndeksGrupowania = QStringLiteral("PozycjaTaryfowa;Id");

class TRvKreatorGenerowaniaDyspOpcje : public TRvKreatorGenerowaniaOpcje {
    HB_CLASS(TRvKreatorGenerowaniaDyspOpcje, THbPersistent)
public:
    TRvKreatorGenerowaniaDyspOpcje() : TRvKreatorGenerowaniaOpcje(QStringLiteral("Dyspozycja")) {}
    // Shown, collected and stored; the generation does not read it.
    bool DokumentGenerujZestawienie() const { return FDokumentGenerujZestawienie; }
    void SetDokumentGenerujZestawienie(bool AValue) { FDokumentGenerujZestawienie = AValue; }
    bool DokumentGrupujWgTowarow() const { return FDokumentGrupujWgTowarow; }
    void SetDokumentGrupujWgTowarow(bool AValue) { FDokumentGrupujWgTowarow = AValue; }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    bool FDokumentGenerujZestawienie = true;
    bool FDokumentGrupujWgTowarow = true;
};

// Orders a memory-table wagon set by RvDyspIndeksGrupowania; any other data
// set keeps its order.
void RvDyspGrupujWagony(TDataSet* AWagony);

class TRvProcesKreatorGenerowanieDysp : public TRvProcesKreatorGenerowania {
    HB_CLASS(TRvProcesKreatorGenerowanieDysp, TRvProces)
public:
    QString GetDisplayName() const override { return QStringLiteral("Kreator generowania dyspozycji wysyłkowych"); }
    // The wizard; returns when its dialog closes.
    void Execute() override;

    // How a dialog is run (tests replace it); the result command.
    static std::function<uint32_t(tv::TView*)>& Uruchom();

private:
    void Generuj(TRvKreatorGenerowaniaDyspOpcje& AOpcje);
};

void RegisterRvAppGenerowanieDysp();
void UnregisterRvAppGenerowanieDysp();
