/*
 * Builds a settings page of check boxes bound to the options row, and keeps two of them enabled
 * only while the wagon count is checked. Follow sets that state: once after building, then at each
 * toggle of the count box and each field load the binder reports.
 */
#include "printprog/shell/ufOpcjeWykazCS27.h"
#include "printprog/shell/uSetup.h"

#include <QCheckBox>

using namespace QDSetupSpec;

TfOpcjeWykazCS27::TfOpcjeWykazCS27(QWidget* AOwner, TDataSet* AOpcje) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("fOpcjeWykazCS27"));
    QDSetupFillFieldsPage(this, AOpcje,
                          {Chk("Drukuj ilość wagonów", "WykazCS27.SumaIloscWagony"),
                           Chk("Drukuj ilość wagonów próżnych", "WykazCS27.SumaIloscWagonyProzne"),
                           Chk("Drukuj ilość wagonów ładownych", "WykazCS27.SumaIloscWagonyLadowne"),
                           Chk("Drukuj sumę masy tara", "WykazCS27.SumaMasaLadunku"),
                           Chk("Drukuj sumę masy netto", "WykazCS27.SumaMasaTowaru")});
    // The boxes are found by object name, so these strings must match the field names given above;
    // Follow uses the pointers without a null check.
    FCount = findChild<QCheckBox*>(QStringLiteral("WykazCS27.SumaIloscWagony"));
    FEmpty = findChild<QCheckBox*>(QStringLiteral("WykazCS27.SumaIloscWagonyProzne"));
    FLoaded = findChild<QCheckBox*>(QStringLiteral("WykazCS27.SumaIloscWagonyLadowne"));
    // the row's changes reach the boxes through the binder, the user's directly
    if (TQDFieldBinder* binder = QDSetupPageBinder(this)) {
        auto chained = binder->OnLoaded;
        binder->OnLoaded = [this, chained](const QString& AField) {
            if (chained)
                chained(AField);
            Follow();
        };
    }
    connect(FCount, &QCheckBox::toggled, this, [this] { Follow(); });
    Follow();
}

void TfOpcjeWykazCS27::Follow()
{
    const bool on = FCount->isChecked();
    // Disabling leaves the check marks as they are.
    FEmpty->setEnabled(on);
    FLoaded->setEnabled(on);
}
