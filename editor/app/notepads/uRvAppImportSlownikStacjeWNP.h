#pragma once
// The CIS station chooser ("Wybór stacji"): the stations of the CIS
// railways from the rail reference database, reached through the
// connection definition "StacjeWNP" as the user "carvantis" with the
// password of the editor's own database connection ("LP" in the
// connection parameters). The password is never built in or logged.
//
// Ownership: the stations query belongs to the CIS data manager (a
// container singleton); the dialog owns its options object; the process
// frees the dialog.

#include "editor/model/uRvDocOperations.h"
#include "framework/HbRailIntf.h"
#include "textui/Dialogs.h"
#include "textui/DialogsExt.h"

#include <memory>

inline const QString RvWidokImportStacjeWNP = QStringLiteral("\\Aplikacja\\Widoki\\Import\\StacjeWNP");
inline const QString RvPolaczenieStacjeWNP = QStringLiteral("StacjeWNP");
inline const QString RvUzytkownikStacjeWNP = QStringLiteral("carvantis");

class TRvDialogImportSlownikStacjeWNPOpcje : public THbPersistent {
    HB_CLASS(TRvDialogImportSlownikStacjeWNPOpcje, THbPersistent)
public:
    IPtr<IHbDataManagerStationsCIS> Stations() const { return FStations; }
    void SetStations(const IPtr<IHbDataManagerStationsCIS>& AValue) { FStations = AValue; }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    IPtr<IHbDataManagerStationsCIS> FStations;
};

class TWyborStacjiWNPDialog : public tv::TDialog {
public:
    TWyborStacjiWNPDialog();
    // A double click on a station ends the dialog as O~K~.
    void HandleEvent(tv::TEvent& event) override;
    TRvDialogImportSlownikStacjeWNPOpcje* Opcje() const { return FOpcje.get(); }
    void SetListData(const IPtr<tv::IListBoxData>& AData, TDataSet* AStacje);

    tv::TStaticText* Tytul = nullptr;
    tv::TListBoxIntf* ListBox = nullptr;

private:
    std::unique_ptr<TRvDialogImportSlownikStacjeWNPOpcje> FOpcje;
    IPtr<tv::IListBoxData> FListData;
};

class TRvProcesKreatorImportSlownikStacjeWNP : public TRvProces {
    HB_CLASS(TRvProcesKreatorImportSlownikStacjeWNP, TRvProces)
public:
    void Execute() override;

private:
    TDataSet* FStacje = nullptr;
    IPtr<IHbDataManagerStationsCIS> FStacjeWNP;
};

// Prepares the definition "StacjeWNP" through the connection manager for
// the user "carvantis" with the password the "LP" definition holds once
// its own preparation ran.
void RvPrzygotujPolaczenieStacjeWNP();
