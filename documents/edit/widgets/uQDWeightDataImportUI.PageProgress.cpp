/*
 * Lays out a progress bar above a read-only status line and wraps both in one progress group.
 * Whoever runs the reading reports through Progress() and needs no knowledge of the two controls.
 */
#include "documents/edit/widgets/uQDWeightDataImportUI.PageProgress.h"


#include "documents/edit/uDocumentEdit.Model.h"
#include "documents/edit/widgets/uDocumentEdit.FormParts.h"
#include "documents/edit/widgets/uDocumentUI.GridUtils.h"
#include "framework/HbProcesses.h"
#include "framework/data/HbDBUtils.h"
#include "framework/ui/HbApplication.h"
#include "framework/ui/HbStdCtrls.h"
#include "framework/ui/binding/HbBind.Components.DevExpress.h"
#include "framework/ui/binding/HbBind.Components.h"
#include "framework/ui/binding/HbcxProgressBar.h"
#include "framework/ui/cxEdits.h"
#include "framework/ui/grid/DBGridEh.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>




TfWeightDataImportPageProgress::TfWeightDataImportPageProgress(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fWeightDataImportPageProgress"));
    auto* main = new QVBoxLayout(this);
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    // A new QProgressBar holds a value below its minimum and counts as not started; 0 makes it
    // begin as a started bar at zero.
    pbProgress->setValue(0);
    edtStatus = new QLineEdit(this);
    edtStatus->setObjectName(QStringLiteral("edtStatus"));
    edtStatus->setReadOnly(true);
    // Equal stretches above and below keep the two controls in the vertical middle of the page.
    main->addStretch();
    main->addWidget(pbProgress);
    main->addWidget(edtStatus);
    main->addStretch();
    // Each adapter gives its control the progress interface, so one report to the group serves
    // both. The IPtr below takes over the group's lifetime.
    auto* group = new THbProgressGroup({CreatecxProgressBarAdapter(pbProgress), CreateEditProgressAdapter(edtStatus)});
    FProgress = IPtr<IHbProgress>(group);
}

// ---------------------------------------------------------------- wagons

