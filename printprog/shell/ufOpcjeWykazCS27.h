#pragma once
// The settings page of the CS-27 wagon list: the wagon count and, while it
// is printed, its empty and loaded parts (which do not exclude each other),
// and the two mass sums.
//
// Ownership: a child of its owner; its binder watches the options row and
// goes with the page.

#include <QWidget>

class QCheckBox;
class TDataSet;

class TfOpcjeWykazCS27 : public QWidget {
public:
    // Binds the five boxes to their fields of AOpcje.
    TfOpcjeWykazCS27(QWidget* AOwner, TDataSet* AOpcje);

    QCheckBox* chkSumaIloscWagony() const { return FCount; }
    QCheckBox* chkSumaIloscWagonyProzne() const { return FEmpty; }
    QCheckBox* chkSumaIloscWagonyLadowne() const { return FLoaded; }

private:
    void Follow();
    QCheckBox* FCount = nullptr;
    QCheckBox* FEmpty = nullptr;
    QCheckBox* FLoaded = nullptr;
};
