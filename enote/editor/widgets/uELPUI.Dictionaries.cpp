/*
 * Runs the dictionary update in a modal window and shows its state row by row. The constructor
 * builds the controls and the bindings once, with no object behind them; SetViewModel then gives
 * them an object, a data set for the grid and the progress outputs. A click on the update button
 * runs the view-model's process, which reports back through the changed callback and the progress
 * group. Detach undoes an attachment in a fixed order, so it comes before a change of view-model
 * and before the window's members go.
 */
#include "enote/editor/widgets/uELPUI.Dictionaries.h"
#include "documents/edit/widgets/uDocumentUI.GridUtils.h"
#include "enote/editor/widgets/ufProgress.h"
#include "framework/HbExcept.h"
#include "framework/ui/HbDialogs.h"
#include "framework/ui/binding/HbcxProgressBar.h"
#include "framework/ui/grid/DBGridEh.h"
#include "platform/db/DB.h"
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfELPDictionariesUpdate::TfELPDictionariesUpdate(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("fELPDictionariesUpdate"));
    setWindowTitle(SELPDictionariesUpdateCaption);
    auto* layout = new QVBoxLayout(this);
    chkRefreshAll = new QCheckBox(QStringLiteral("Odśwież wszystkie"), this);
    chkRefreshAll->setObjectName(QStringLiteral("chkRefreshAll"));
    layout->addWidget(chkRefreshAll);
    edtProgress = new QLineEdit(this);
    edtProgress->setObjectName(QStringLiteral("edtProgress"));
    edtProgress->setReadOnly(true);
    layout->addWidget(edtProgress);
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setTextVisible(false);
    layout->addWidget(pbProgress);

    gtvStatus = new TDBGridEh(this);
    gtvStatus->setObjectName(QStringLiteral("gtvStatus"));
    // Rows are selected whole and cells cannot be edited, since the values come from the update
    // and not from the user.
    gtvStatus->SetOptions(gtvStatus->Options() - TDBGridOptions{dgEditing} + TDBGridOptions{dgRowSelect});
    auto column = [this](const char*, const QString& ACaption, const QString& AField, int AWidth) {
        TColumnEh* c = gtvStatus->Columns().Add();
        c->TitleCaption = ACaption;
        c->FieldName = AField;
        c->Width = AWidth;
        return c;
    };
    // The column has no field name; its text is filled in by the cell handler below.
    clmnRecNo = column("clmnRecNo", QStringLiteral("Lp."), QString(), 40);
    GridColumnRecNoPrepare(clmnRecNo, 10);
    // the row's number: its record index plus one
    clmnRecNo->OnGetCellParams = [this](TColumnEh*, bool, TColCellParamsEh& AParams) {
        if (TDataSet* ds = FDataSet.get(); ds && ds->Active())
            AParams.Text = QString::number(gtvStatus->DrawRow() + 1);
    };
    clmnDictionary = column("clmnDictionary", QStringLiteral("Słownik"), QStringLiteral("Name"), 260);
    // no caption: the pictures say it
    clmnStatus = column("clmnStatus", QStringLiteral(" "), QStringLiteral("Status"), 28);
    // The column keeps its 28 pixels when the grid fits the others to its width, as it holds just
    // a picture.
    clmnStatus->AutoFitColWidth = false;
    // The image's place in the list is the status value, so the pictures must be added in the
    // order 0 to 3.
    for (int s = 0; s < 4; ++s)
        clmnStatus->Images << StatusImage(s);
    clmnMessage = column("clmnMessage", QStringLiteral("Informacja"), QStringLiteral("StatusText"), 400);
    layout->addWidget(gtvStatus, 1);
    navStatus = new TDocumentGridNavigator(gtvStatus, this);
    navStatus->setObjectName(QStringLiteral("navStatus"));
    // the rows are the update's: only moving among them
    for (int b : {nbInsert, nbAppend, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh, nbSaveBookmark, nbGotoBookmark})
        if (QToolButton* button = navStatus->Button(b))
            button->hide();
    layout->addWidget(navStatus);
    GridViewsPrepare(gtvStatus, navStatus);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnUpdate = new QPushButton(QStringLiteral("Aktualizuj"), this);
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    btnUpdate->setDefault(true);
    buttons->addWidget(btnUpdate);
    btnClose = new QPushButton(QStringLiteral("Zamknij"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    btnUpdate->setFocus();
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    FBindings = std::make_unique<TBindingsList>();
    FSupport = IPtr<THbBindingSupport>(new THbBindingSupport(FBindings.get()));
    // The binding is made once against the scope; Attach and Detach later change the object behind
    // it, so it is not made again for a new view-model.
    BindControlChecked(nullptr, FBindings.get(), chkRefreshAll, FSupport->BindScope(), QStringLiteral("RefreshAll"),
                       dirBidirectional);
    connect(btnUpdate, &QPushButton::clicked, this, [this] {
        if (!FViewModel)
            return;
        // Disabled for the length of the run, so that a second click cannot start the process
        // again inside the first. A caught Exception also reaches the line that enables it.
        btnUpdate->setEnabled(false);
        try {
            FViewModel->GetExecuteProcess()->Execute();
        } catch (const Exception& e) {
            // a failure to connect or to read the list of changed dictionaries
            MessageDlg(e.Message(), mtError, {mbOK}, mbOK);
        }
        btnUpdate->setEnabled(true);
    });
}

TfELPDictionariesUpdate::~TfELPDictionariesUpdate()
{
    SetViewModel(nullptr);
}

QIcon TfELPDictionariesUpdate::StatusImage(int AStatus)
{
    // The position in the array is the status: 2 gives ":/elp-status/warning.svg". A value outside
    // 0 to 3 gives an empty icon before the array is read.
    static const char* const names[] = {"waiting", "done", "warning", "error"};
    if (AStatus < 0 || AStatus > 3)
        return QIcon();
    return QIcon(QStringLiteral(":/elp-status/%1.svg").arg(QString::fromLatin1(names[AStatus])));
}

void TfELPDictionariesUpdate::Detach()
{
    // The callback is removed first, so that the old view-model no longer repaints this grid. The
    // grid then lets go of the data source before that is freed, and the source is freed before
    // the data set it points to. With nothing attached the steps find only nulls.
    if (FViewModel)
        FViewModel->SetChanged(nullptr);
    FSupport->Detach();
    gtvStatus->SetDataSource(nullptr);
    FDataSource.reset();
    FDataSet.reset();
}

void TfELPDictionariesUpdate::SetViewModel(const IPtr<IELPDictionariesUpdateVM>& AViewModel)
{
    if (AViewModel.get() == FViewModel.get())
        return;
    // Must run while FViewModel still holds the old view-model, as Detach clears the callback
    // through it.
    Detach();
    FViewModel = AViewModel;
    if (!FViewModel) {
        navStatus->Refresh();
        return;
    }
    FSupport->Attach(FViewModel->GetData());
    FViewModel->SetProgress(IPtr<IHbProgress>(new THbProgressGroup(
        {IPtr<IHbProgress>(new THbcxProgressBarAdapter(pbProgress)), ELPLineEditProgress(edtProgress)})));
    // Created without an owner, so the unique_ptr alone frees it.
    FDataSet.reset(FViewModel->CreateStatusDataSet(nullptr));
    FDataSource = std::make_unique<TDataSource>();
    FDataSource->SetDataSet(FDataSet.get());
    gtvStatus->SetDataSource(FDataSource.get());
    // The guarded pointer turns null when the window is destroyed, so a late call does nothing.
    // repaint draws at once, where update would wait for the event loop, which does not run while
    // the process holds the thread.
    QPointer<TfELPDictionariesUpdate> self(this);
    FViewModel->SetChanged([self](int) {
        // the row shows while the next dictionary is fetched
        if (self)
            self->gtvStatus->viewport()->repaint();
    });
    navStatus->Refresh();
}

bool TELPDictionariesUpdateViewProcess::Execute(const IPtr<IELPDictionariesUpdateVM>& AViewModel)
{
    TfELPDictionariesUpdate window;
    if (QWidget* main = ELPShownMainWindow()) {
        window.setWindowIcon(main->windowIcon());
        // never smaller than 60 % of the main window
        window.resize(std::max(window.width(), main->width() * 6 / 10), std::max(window.height(), main->height() * 6 / 10));
        // Centred after the resize, because the offset uses the final size: over a main window of
        // 1500 by 1000 a smaller window becomes 900 by 600 and moves 450 left and 300 up from the
        // centre.
        window.move(main->geometry().center() - QPoint(window.width() / 2, window.height() / 2));
    }
    window.SetViewModel(AViewModel);
    const int result = DialogExec ? DialogExec(window) : window.exec();
    window.SetViewModel(nullptr);
    // The close button accepts, so it gives true; Escape rejects and gives false. Neither tells
    // whether an update was run.
    return result != QDialog::Rejected;
}
