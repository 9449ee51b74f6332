#pragma once
// The wagon label generation wizard (R16, NKCDC, CIT14): the four-page
// wizard over the wagon rows of its process data writes a dispatch date
// and a directional number into every row, then runs the generation
// process held in that data. Two small processes of the label group: the
// choice of the label kind from the source document's kind, and the gross
// mass of each row kept equal to net plus tare.
//
// Ownership: the options object owns its rubric list; the process owns the
// options copy while the dialog runs and hands it to the repository after a
// successful generation (freed otherwise).

#include "editor/app/wizards/uRvAppKreatorGenerowania.h"

#include <QMap>
#include <functional>

class TDataSet;

inline const QString RvR16OpcjeSciezka = QStringLiteral("\\Użytkownik\\Dokumenty\\Generowanie\\R16\\Opcje");
inline const QString RvR16WidokWagony = QStringLiteral("\\Aplikacja\\Widoki\\Generowanie nalepek\\Wagony");
inline const QString RvR16WidokPola = QStringLiteral("\\Aplikacja\\Widoki\\Generowanie nalepek\\Pola importu");

class TRvKreatorGenerowaniaR16Opcje : public TRvKreatorGenerowaniaOpcje {
    HB_CLASS(TRvKreatorGenerowaniaR16Opcje, THbPersistent)
public:
    TRvKreatorGenerowaniaR16Opcje() : TRvKreatorGenerowaniaOpcje(QStringLiteral("R16")) {}
    QString NumerKierunkowy() const { return FNumerKierunkowy; }
    void SetNumerKierunkowy(const QString& AValue) { FNumerKierunkowy = AValue; }
    bool DokumentUstawDate() const { return FDokumentUstawDate; }
    void SetDokumentUstawDate(bool AValue) { FDokumentUstawDate = AValue; }
    int DokumentUstawDateDni() const { return FDokumentUstawDateDni; }
    void SetDokumentUstawDateDni(int AValue) { FDokumentUstawDateDni = AValue; }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    QString FNumerKierunkowy;
    bool FDokumentUstawDate = true;
    int FDokumentUstawDateDni = 1;
};

class TRvProcesKreatorGenerowanieNalepek : public TRvProcesKreatorGenerowania {
    HB_CLASS(TRvProcesKreatorGenerowanieNalepek, TRvProces)
public:
    QString GetDisplayName() const override { return QStringLiteral("Kreator generowania R16"); }
    // The wizard; returns when its dialog closes.
    void Execute() override;

    // How a dialog is run (tests replace it); the result command.
    static std::function<uint32_t(tv::TView*)>& Uruchom();

private:
    void Generuj(TRvKreatorGenerowaniaR16Opcje& AOpcje);
};

// Sets the label kind of the generation options from the kind of the
// workbook in the process data: the map below, else "R16".
class TRvProcesGenerowanieNalepekWyborDokumentu : public TRvProces {
    HB_CLASS(TRvProcesGenerowanieNalepekWyborDokumentu, TRvProces)
public:
    TRvProcesGenerowanieNalepekWyborDokumentu();
    QString GetDisplayName() const override { return QStringLiteral("Generowanie nalepek - wybór dokumentu"); }
    void Execute() override;
    // The label kind of a source kind (exact match), else the default.
    QString Nalepka(const QString& AZrodlo) const { return FPrzypisania.value(AZrodlo, FDocumentDefault); }

private:
    QMap<QString, QString> FPrzypisania;
    QString FDocumentDefault = QStringLiteral("R16");
};

// Installs on the data set of the process data a before-post handler that
// stores "Brutto" = "Netto" + "Tara" (integers) of the row being posted.
class TRvProcesGenerowanieNalepekSumaBrutto : public TRvProces {
    HB_CLASS(TRvProcesGenerowanieNalepekSumaBrutto, TRvProces)
public:
    QString GetDisplayName() const override { return QStringLiteral("Generowanie nalepek - suma brutto"); }
    void Execute() override;
};

void RegisterRvAppGenerowanieNalepek();
void UnregisterRvAppGenerowanieNalepek();
