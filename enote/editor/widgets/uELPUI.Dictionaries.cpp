#include "enote/editor/widgets/uELPUI.Dictionaries.h"
#include "enote/editor/widgets/ufProgress.h"
#include "framework/HbExcept.h"
#include "framework/ui/HbDialogs.h"
#include "framework/ui/binding/HbcxProgressBar.h"
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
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
    gtvStatus = new QTableWidget(0, 4, this);
    gtvStatus->setObjectName(QStringLiteral("gtvStatus"));
    gtvStatus->setHorizontalHeaderLabels({QStringLiteral("Lp."), QStringLiteral("Słownik"), QString(), QStringLiteral("Informacja")});
    gtvStatus->verticalHeader()->hide();
    gtvStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gtvStatus->setSelectionBehavior(QAbstractItemView::SelectRows);
    gtvStatus->setWordWrap(true);
    gtvStatus->horizontalHeader()->setStretchLastSection(true);
    gtvStatus->setColumnWidth(0, 40);
    gtvStatus->setColumnWidth(1, 260);
    gtvStatus->setColumnWidth(2, 28);
    layout->addWidget(gtvStatus, 1);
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
    connect(chkRefreshAll, &QCheckBox::toggled, this, [this](bool on) {
        if (FViewModel)
            FViewModel->GetData()->SetRefreshAll(on);
    });
    connect(btnUpdate, &QPushButton::clicked, this, [this] {
        if (!FViewModel)
            return;
        btnUpdate->setEnabled(false);
        try {
            FViewModel->Execute();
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
    static const char* const names[] = {"waiting", "done", "warning", "error"};
    if (AStatus < 0 || AStatus > 3)
        return QIcon();
    return QIcon(QStringLiteral(":/elp-status/%1.svg").arg(QString::fromLatin1(names[AStatus])));
}

void TfELPDictionariesUpdate::SetViewModel(const IPtr<IELPDictionariesUpdateVM>& AViewModel)
{
    if (AViewModel.get() == FViewModel.get())
        return;
    if (FViewModel)
        FViewModel->SetChanged(nullptr);
    FViewModel = AViewModel;
    if (!FViewModel)
        return;
    chkRefreshAll->setChecked(FViewModel->GetData()->RefreshAll());
    FViewModel->SetProgress(IPtr<IHbProgress>(new THbProgressGroup(
        {IPtr<IHbProgress>(new THbcxProgressBarAdapter(pbProgress)), ELPLineEditProgress(edtProgress)})));
    QPointer<TfELPDictionariesUpdate> self(this);
    FViewModel->SetChanged([self](int ARow) {
        if (!self)
            return;
        if (ARow < 0)
            self->ShowRows();
        else
            self->ShowRow(ARow);
        // the row shows while the next dictionary is fetched
        self->gtvStatus->repaint();
    });
    ShowRows();
}

void TfELPDictionariesUpdate::ShowRows()
{
    const int count = FViewModel ? int(FViewModel->GetData()->StatusList().size()) : 0;
    gtvStatus->setRowCount(count);
    for (int i = 0; i < count; ++i)
        ShowRow(i);
}

void TfELPDictionariesUpdate::ShowRow(int ARow)
{
    const auto& rows = FViewModel->GetData()->StatusList();
    if (ARow < 0 || size_t(ARow) >= rows.size())
        return;
    if (gtvStatus->rowCount() <= ARow)
        gtvStatus->setRowCount(ARow + 1);
    const TELPDictionaryUpdateStatus* row = rows[size_t(ARow)].get();
    auto cell = [this, ARow](int AColumn) {
        QTableWidgetItem* item = gtvStatus->item(ARow, AColumn);
        if (!item) {
            item = new QTableWidgetItem;
            gtvStatus->setItem(ARow, AColumn, item);
        }
        return item;
    };
    cell(0)->setText(QString::number(ARow + 1));
    cell(1)->setText(row->Name());
    cell(2)->setIcon(StatusImage(row->Status()));
    cell(2)->setData(Qt::UserRole, row->Status());
    cell(3)->setText(row->StatusText());
    gtvStatus->setCurrentCell(ARow, 1);
}

bool TELPDictionariesUpdateViewProcess::Execute(const IPtr<IELPDictionariesUpdateVM>& AViewModel)
{
    TfELPDictionariesUpdate window;
    if (QWidget* main = ELPShownMainWindow()) {
        window.setWindowIcon(main->windowIcon());
        // never smaller than 60 % of the main window
        window.resize(std::max(window.width(), main->width() * 6 / 10), std::max(window.height(), main->height() * 6 / 10));
        window.move(main->geometry().center() - QPoint(window.width() / 2, window.height() / 2));
    }
    window.SetViewModel(AViewModel);
    const int result = DialogExec ? DialogExec(window) : window.exec();
    window.SetViewModel(nullptr);
    return result != QDialog::Rejected;
}
