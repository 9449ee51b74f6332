#pragma once
// Reports over the editor's data: the holder of one report-engine report
// that the report processes hand along in their process data, and the six
// processes a report configuration is built from (create the report, load
// its template from the options repository, link the container's data sets,
// prepare the pages, show them, show them with the data open for editing).
//
// Without a graphical preview (the text-mode program) showing a report
// writes it as PDF into the run's temporary folder and tells the user where.
//
// Ownership: TRvRaportDane owns its report and the data-set links it made
// (freed with it or when a new report replaces the old one); the data sets
// themselves belong to the process data's container.

#include "editor/model/uRvDocOperations.h"

#include <functional>
#include <memory>
#include <vector>

class TfrxReportEngine;
class TfrxDataSet;
struct IHbDataSetContainer;

struct IRvAppRaport : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppRaport)
    virtual TfrxReportEngine* GetRaport() = 0;
    // Takes the report; the one held before is freed.
    virtual void SetRaport(std::unique_ptr<TfrxReportEngine> ARaport) = 0;
    // Links the report reaches its data through; kept until the report goes.
    virtual void DodajZbior(std::unique_ptr<TfrxDataSet> AZbior) = 0;
};

// The report of the preview with data editing prepared again.
struct IRvAppRaportOdswiez : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppRaportOdswiez)
    virtual void Odswiez() = 0;
};

class TRvRaportDane : public THbInterfacedPersistent, public virtual IRvAppRaport {
    HB_CLASS(TRvRaportDane, THbInterfacedPersistent)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    TRvRaportDane();
    ~TRvRaportDane() override;
    TfrxReportEngine* Raport() const { return FRaport.get(); }
    TfrxReportEngine* GetRaport() override { return FRaport.get(); }
    void SetRaport(std::unique_ptr<TfrxReportEngine> ARaport) override;
    void DodajZbior(std::unique_ptr<TfrxDataSet> AZbior) override;

private:
    std::vector<std::unique_ptr<TfrxDataSet>> FZbiory;
    std::unique_ptr<TfrxReportEngine> FRaport;
};

// The author and subject of the PDF documents the editor writes.
inline const QString RvRaportAutor = QStringLiteral("Railvantis");
inline const QString RvRaportTemat = QStringLiteral("Raport programu Railvantis firmy Velmora");

class TRvAppReportProces : public TRvProces {
    HB_CLASS(TRvAppReportProces, TRvProces)
protected:
    // The holder of the process data; raises "Struktura danych dla klasy: %s
    // nie obsługuje interfejsu: %s" without it.
    IPtr<IRvAppRaport> Dane() const;
    // Its report; raises "Brak raportu do wykonania." when none was made.
    TfrxReportEngine& Raport() const;
};

class TRvAppReportCreate : public TRvAppReportProces {
    HB_CLASS(TRvAppReportCreate, TRvAppReportProces)
public:
    QString GetDisplayName() const override { return QStringLiteral("Raport - utworzenie"); }
    void Execute() override;
};

class TRvAppReportLoad : public TRvAppReportProces {
    HB_CLASS(TRvAppReportLoad, TRvAppReportProces)
public:
    QString GetDisplayName() const override { return QStringLiteral("Raport - załadowanie z repozytorium"); }
    QString ReportStreamAddress() const { return FReportStreamAddress; }
    void SetReportStreamAddress(const QString& AValue) { FReportStreamAddress = AValue; }
    // The repository's error for a missing stream; the engine's for a
    // template it cannot read (the report is left empty then).
    void Execute() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    QString FReportStreamAddress;
};

class TRvAppReportPrepareDataSets : public TRvAppReportProces {
    HB_CLASS(TRvAppReportPrepareDataSets, TRvAppReportProces)
public:
    QString GetDisplayName() const override { return QStringLiteral("Raport - preparacja zbiorów danych"); }
    void Execute() override;
};

class TRvAppReportPrepare : public TRvAppReportProces {
    HB_CLASS(TRvAppReportPrepare, TRvAppReportProces)
public:
    QString GetDisplayName() const override { return QStringLiteral("Raport - generowanie"); }
    void Execute() override;
};

// How a prepared report is shown. A program with a graphical display puts
// its preview window here (edit: with the data sets of the container open
// for editing, refresh preparing the report again); without one the report
// goes to a PDF file.
struct TRvAppReportPodglad {
    std::function<void(TfrxReportEngine& ARaport, const IPtr<IHbDataSetContainer>& AZbiory, bool AEdycja,
                       IRvAppRaportOdswiez* AOdswiez)>
        Pokaz;
    static TRvAppReportPodglad& Biezacy();
};

class TRvAppReportPreview : public TRvAppReportProces {
    HB_CLASS(TRvAppReportPreview, TRvAppReportProces)
public:
    QString GetDisplayName() const override { return QStringLiteral("Raport - podgląd wydruku"); }
    void Execute() override;
    // The file the last Execute wrote when there was no preview window.
    const QString& WrittenFile() const { return FWritten; }

protected:
    void Pokaz(bool AEdycja, IRvAppRaportOdswiez* AOdswiez);

private:
    QString FWritten;
};

class TRvAppReportPreviewAndEdit : public TRvAppReportPreview, public virtual IRvAppRaportOdswiez {
    HB_CLASS(TRvAppReportPreviewAndEdit, TRvAppReportPreview)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    QString GetDisplayName() const override { return QStringLiteral("Raport - podgląd + edycja danych"); }
    void Execute() override;
    // Posts a pending edit of every data set of the container, then prepares
    // the report again from scratch.
    void Odswiez() override;
};

// Writes the prepared pages as PDF through the program's PDF writer into a
// new file of the folder (named after the report); the file's path. Raises
// "Brak modułu eksportu do formatu PDF." when the program has none.
QString RvRaportZapiszPDF(TfrxReportEngine& ARaport, const QString& AFolder);

// Stores the bytes as the stream object at the repository path (made, with
// its folders, when missing; "%Konfiguracja%" is the last level). A node
// there that is no stream raises the repository's error.
void RvRepozytoriumZapiszStrumien(const QString& AAdres, const QByteArray& ADane);

void RegisterRvAppReportUtils();
void UnregisterRvAppReportUtils();
