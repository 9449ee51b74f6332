#pragma once
// The wagon-type chooser the wagon-lengths process shows when a wagon
// number matches several wagon types, and the printed form of a wagon
// number.
//
// Ownership: the record's list data is shared (reference counted); the
// dialog owns its controls and is freed by whoever runs it.

#include "textui/Dialogs.h"
#include "textui/DialogsExt.h"

#include <QString>

struct TSelTruckTypeRec {
    // The wagon types with their lengths.
    IPtr<tv::IListBoxData> Types;
    // The line number in the form (at most 2 characters).
    QString Position;
    // The formatted wagon number (at most 15 characters).
    QString TruckNum;
};

class TWyborTypuWagonu : public tv::TDialog {
public:
    explicit TWyborTypuWagonu(const TSelTruckTypeRec& rec);
    // The list's focused item.
    int Wybrany() const;

    tv::TListBoxIntf* Lista = nullptr;
};

// Runs the chooser on the desktop: cmOK with the chosen index in `index`,
// cmNo ("Przer~w~ij": ask no more in this run) or cmCancel.
uint32_t WybierzTypWagonu(const TSelTruckTypeRec& rec, int& index);

// The wagon number in its printed groups: 12 characters as 2-2-7-1, 8 as
// blank first groups, 7 characters and the last one, 7 the same with a
// blank check digit, anything else blank groups.
QString FormatTruckNum(const QString& numer);
