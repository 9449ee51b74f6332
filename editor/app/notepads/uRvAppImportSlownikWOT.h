#pragma once
// The WOT station chooser ("Wybór stacji"): the stations valid today with
// the symbols of their activities, from the WOT station database.
//
// Ownership: the process holds the two data sets by pointer; the data
// manager (a container singleton) owns them and they outlive the chooser,
// left on the chosen row for the writer that follows. The dialog owns its
// options object and holds its list data; the process frees the dialog.

#include "editor/model/uRvDocOperations.h"
#include "framework/HbRailIntf.h"
#include "textui/Dialogs.h"
#include "textui/DialogsExt.h"

#include <memory>

inline const QString RvWidokImportWOT = QStringLiteral("\\Aplikacja\\Widoki\\Import\\WOT");

class TRvDialogImportSlownikWOTOpcje : public THbPersistent {
    HB_CLASS(TRvDialogImportSlownikWOTOpcje, THbPersistent)
public:
    IPtr<IHbDataManagerWOT> WOT() const { return FWOT; }
    void SetWOT(const IPtr<IHbDataManagerWOT>& AValue) { FWOT = AValue; }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    IPtr<IHbDataManagerWOT> FWOT;
};

class TWyborStacjiWOTDialog : public tv::TDialog {
public:
    // Sized to the desktop's height.
    TWyborStacjiWOTDialog();
    // A double click on a station ends the dialog as O~K~.
    void HandleEvent(tv::TEvent& event) override;

    TRvDialogImportSlownikWOTOpcje* Opcje() const { return FOpcje.get(); }
    // The list data goes to the list box; its title to the label.
    void SetListData(const IPtr<tv::IListBoxData>& AData, TDataSet* AStacje);

    tv::TStaticText* Tytul = nullptr;
    tv::TListBoxIntf* ListBox = nullptr;

private:
    std::unique_ptr<TRvDialogImportSlownikWOTOpcje> FOpcje;
    IPtr<tv::IListBoxData> FListData;
};

class TRvProcesKreatorImportSlownikWOT : public TRvProces {
    HB_CLASS(TRvProcesKreatorImportSlownikWOT, TRvProces)
public:
    void Execute() override;

private:
    TDataSet* FStacje = nullptr;
    TDataSet* FStacjeCzynnosci = nullptr;
};

// The activity symbols of the station on the stations' current record
// (calculation), looked up once per record in the activities data set
// (indexed by station and activity).
void RvStacjeWOTObliczCzynnosci(TDataSet* AStacje, TDataSet* ACzynnosci);
