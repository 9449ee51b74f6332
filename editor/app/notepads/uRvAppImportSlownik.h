#pragma once
// What the dictionary choosers share. A chooser is a process run by the
// dictionary import over its run data: it puts its data set into the
// data's IHbProcessDataDataSet, shows its list, sets IHbProcessResult to
// whether the user ended with O~K~ (command 10) and leaves the data set on
// the row that was focused (record = focused index + 1), accepted or not.
// It stores nothing.

#include "framework/data/HbDbIntf.h"
#include "platform/db/DB.h"
#include "platform/rtti/Interfaces.h"
#include "textui/DialogsExt.h"
#include "textui/Views.h"

#include <functional>

// The help button of the choosers.
inline constexpr uint32_t cmPomocImportu = 9;

// Runs a chooser's dialog modally; the command it ended with. Tests
// replace it to play the user.
std::function<uint32_t(tv::TView*)>& RvImportSlownikUruchom();

// A private copy of the list data stored at APath (IListBoxData required).
IPtr<tv::IListBoxData> RvImportSlownikWidok(const QString& APath);

// Gives the list data the data set (when it takes one) and returns its
// first title line cut to AWidth (empty without a title).
QString RvImportSlownikPrzygotujWidok(const IPtr<tv::IListBoxData>& AWidok, TDataSet* ADataSet, int AWidth);

// The end of the contract: the result true only for command 10, the data
// set on the focused row.
void RvImportSlownikWynik(const IPtr<IInterface>& ACustomData, uint32_t ACommand, TDataSet* ADataSet, int AFocused);

// A double click on an item of AList (broadcast 1005) becomes command 10
// for AOwner; true when the event was one.
bool RvImportSlownikPodwojneKlikniecie(tv::TView* AOwner, tv::TEvent& AEvent, tv::TView* AList);

// The four choosers in the class list "RV_PROCESY_LIST_ID" and as
// persistent classes.
void RegisterRvAppImportSlownikTypes();
void UnregisterRvAppImportSlownikTypes();
