/*
 * Joins the default file name and the per-copy list over one view-model. A change of the default
 * name is written to the model here, while the list edits its own sub-model, so its change is only
 * passed on. Both end in the frame's OnChanged, which is looked up at call time and may be set
 * after construction.
 */
#include "printprog/shell/uQDFilesDefaultAndPages.h"

#include "framework/HbExcept.h"
#include "platform/rtl/Exceptions.h"
#include "printprog/shell/uSetupPages.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>


TfDefaultAndPageFiles::TfDefaultAndPageFiles(QWidget* AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("fDefaultAndPageFiles"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    FDefault = new TfFileSelect(this);
    FPages = new TfPagesFiles(this);
    l->addWidget(FDefault);
    l->addWidget(FPages, 1);
    FDefault->OnChanged = [this](const QString& AText) {
        // Without a model the typed name is neither stored nor reported.
        if (!FViewModel)
            return;
        FViewModel->DefaultFile().FileName = AText;
        if (OnChanged)
            OnChanged();
    };
    FPages->OnChanged = [this] {
        if (OnChanged)
            OnChanged();
    };
}

void TfDefaultAndPageFiles::SetViewModel(const IPtr<IQDOptionsFileNameVM>& AValue)
{
    FViewModel = AValue;
    FPages->SetViewModel(FViewModel ? FViewModel->PageFileNamesVM() : nullptr);
    FDefault->SetViewModel(FViewModel);
    // Needed even for an unchanged model: FDefault's SetViewModel fills only macros, never the
    // text.
    Refresh();
}

void TfDefaultAndPageFiles::Refresh()
{
    FDefault->SetFileName(FViewModel ? FViewModel->DefaultFile().FileName : QString());
    FPages->Refresh();
}

