#pragma once
// The wizard of the carry-over of SMGS notepad entries to SMGS 2015:
// "Konwersja notatników dla listów SMGS", the three pages of the older
// notepads' wizard over the view model of uRvDocSMGS2015TemplatesConverter.
// The creator process builds the dialog: page 1's list and page 3's results
// list from their list-view definitions in the object repository (a built-in
// view where the repository holds none), and a checked source over the view
// model's data set whose ticks become the view model's.
//
// Ownership: the view model owns its data set; the creator process holds the
// view model, owns the dialog and the checked source while the dialog runs
// and frees them after it, before the view model can go.

#include "editor/notepads/uRvAppSzablonyKonwersjaKreator.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbClasses.h"

#include <memory>

struct IRvDocTemplatesConverterVM;

// One row of the wizard's list: an SMGS entry and its result. The list's
// data set is made of this class's published properties.
class TRvDocTemplatesData : public THbPersistent {
    HB_CLASS(TRvDocTemplatesData, THbPersistent)
public:
    int Id() const { return FId; }
    void SetId(int AValue) { FId = AValue; }
    const QString& Nazwa() const { return FNazwa; }
    void SetNazwa(const QString& AValue) { FNazwa = AValue; }
    const QString& Wynik() const { return FWynik; }
    void SetWynik(const QString& AValue) { FWynik = AValue; }

private:
    int FId = 0;
    QString FNazwa;
    QString FWynik;
};

// The dialog: the pages, filled by the creator process, run modally.
class TRvSMGS2015TemplatesConverterCreator {
public:
    TRvSMGS2015TemplatesConverterCreator();
    TRvKonwersjaKreatorStrony& Strony() { return FStrony; }
    // EAbort when the user leaves the wizard.
    void Execute();

private:
    TRvKonwersjaKreatorStrony FStrony;
};

class TRvDocTemplatesConverterCreatorProcess {
public:
    explicit TRvDocTemplatesConverterCreatorProcess(const IPtr<IRvDocTemplatesConverterVM>& AViewModel);
    ~TRvDocTemplatesConverterCreatorProcess();
    // Builds the dialog, runs it and frees it; the view model's data are
    // prepared as the dialog starts. EAbort when the user leaves it.
    void Execute();

private:
    IHbObjectRepository* ObjectRepo();

    IPtr<IRvDocTemplatesConverterVM> FViewModel;
    std::unique_ptr<TRvSMGS2015TemplatesConverterCreator> FView;
    IPtr<IHbObjectRepository> FObjectRepo;
    bool FObjectRepoRead = false;
};

// The row class for streaming and the data set of its properties.
void RegisterRvDocTemplatesDataTypes();
