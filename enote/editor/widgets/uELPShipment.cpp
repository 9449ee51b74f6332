/*
 * Shows the shipment's identifier, sending date and number, two switches and the carrier status,
 * all read from the TELPShipmentInfo behind the view-model. SetViewModel hooks a listener to the
 * data's notifier, and each notice runs Refresh, which rewrites every field. The switches go the
 * other way: a click writes the data and then refreshes. FAttached remembers which data object
 * holds the listener, so that Detach releases it from that same object.
 */
#include "enote/editor/widgets/uELPShipment.h"
#include "documents/edit/uDocumentEditVM.Intf.h"
#include "enote/model/uELP.Model.h"
#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QVBoxLayout>

// Refreshes the form whenever the shipment information changes.
class TfELPShipment::TListener : public THbChangedNotifiedAbstract {
public:
    explicit TListener(TfELPShipment* AForm) : FForm(AForm) {}
    using THbChangedNotifiedAbstract::Notify;
    void Notify(TObject*, const QStringList&) override
    {
        if (FForm)
            FForm->Refresh();
    }
    // Turns null by itself when the form is destroyed, so a notice arriving afterwards does
    // nothing.
    QPointer<TfELPShipment> FForm;
};

namespace {

QLineEdit* ReadOnlyEdit(QWidget* AParent, const char* AName)
{
    auto* e = new QLineEdit(AParent);
    e->setObjectName(QString::fromLatin1(AName));
    e->setReadOnly(true);
    // the button face marks what the user does not type
    QPalette p = e->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    e->setPalette(p);
    return e;
}

// Captions take row 0 and fields row 1, so a caption and its field share only the column number.
void LabelFor(QGridLayout* AGrid, QWidget* AParent, const QString& AText, QWidget* ABuddy, int AColumn, const char* AName)
{
    auto* l = new QLabel(AText, AParent);
    l->setObjectName(QString::fromLatin1(AName));
    l->setBuddy(ABuddy);
    AGrid->addWidget(l, 0, AColumn, Qt::AlignLeft | Qt::AlignBottom);
}

} // namespace

TfELPShipment::TfELPShipment(QWidget* AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("fELPShipment"));
    setWindowTitle(SELPShipmentCaption);
    resize(566, 40);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pControls = new QWidget(this);
    pControls->setObjectName(QStringLiteral("pControls"));
    outer->addWidget(pControls);
    auto* grid = new QGridLayout(pControls);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);

    leShipmentId = ReadOnlyEdit(pControls, "leShipmentId");
    leSendDate = ReadOnlyEdit(pControls, "leSendDate");
    leSendNumber = ReadOnlyEdit(pControls, "leSendNumber");
    LabelFor(grid, pControls, QStringLiteral("Identyfikator:"), leShipmentId, 0, "lblShipmentId");
    LabelFor(grid, pControls, QStringLiteral("Data nadania:"), leSendDate, 1, "lblSendDate");
    LabelFor(grid, pControls, QStringLiteral("Numer nadania:"), leSendNumber, 2, "lblSendNumber");
    grid->addWidget(leShipmentId, 1, 0);
    grid->addWidget(leSendDate, 1, 1);
    grid->addWidget(leSendNumber, 1, 2);

    chkUTI = new QCheckBox(QStringLiteral("UTI"), pControls);
    chkUTI->setObjectName(QStringLiteral("chkUTI"));
    chkUTI->setToolTip(QStringLiteral("Flaga umożliwiająca włączenie/wyłączenie UTI."));
    chkGrupowa = new QCheckBox(QStringLiteral("Grupowa"), pControls);
    chkGrupowa->setObjectName(QStringLiteral("chkGrupowa"));
    chkGrupowa->setToolTip(QStringLiteral("Flaga umożliwiająca włączenie/wyłączenie przesyłki grupowej."));
    grid->addWidget(chkUTI, 1, 3);
    grid->addWidget(chkGrupowa, 1, 4);

    leStatus = ReadOnlyEdit(pControls, "leStatus");
    // The Tab key skips the status, but a click still focuses it, which lets the event filter
    // enter the section.
    leStatus->setFocusPolicy(Qt::ClickFocus);
    // only the weight is the edit's own: the size follows the zoom
    QFont bold;
    bold.setBold(true);
    leStatus->setFont(bold);
    actStatus = leStatus->addAction(style()->standardIcon(QStyle::SP_BrowserReload), QLineEdit::TrailingPosition);
    actStatus->setObjectName(QStringLiteral("actStatus"));
    lblStatus = new QLabel(QStringLiteral("Status:"), pControls);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setBuddy(leStatus);
    grid->addWidget(lblStatus, 0, 5, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(leStatus, 1, 5);
    // The switch columns 3 and 4 have no stretch and keep their own width. Spare width is shared
    // 2:2:2:3, so the status gets about three ninths of it.
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 2);
    grid->setColumnStretch(5, 3);

    connect(actStatus, &QAction::triggered, this, [this] {
        // Refresh enables the status field only when the data has a shipment identifier, so this
        // test also keeps UpdateStatus from running for a note without one.
        if (FViewModel && leStatus->isEnabled())
            FViewModel->UpdateStatus();
    });
    // the switches write the note; its notice brings the form up to date
    connect(chkUTI, &QCheckBox::clicked, this, [this](bool AChecked) {
        // clicked comes from the user and not from setChecked(), so Refresh does not write back
        // what it shows; FRefreshing guards the same thing a second time.
        if (TELPShipmentInfo* d = Data(); d && !FRefreshing)
            d->SetShipmentUTI(AChecked);
        // Reads the flag back, so the box shows what the data holds rather than what was clicked.
        Refresh();
    });
    connect(chkGrupowa, &QCheckBox::clicked, this, [this](bool AChecked) {
        if (TELPShipmentInfo* d = Data(); d && !FRefreshing)
            d->SetGroup(AChecked);
        Refresh();
    });
    // Only widgets that exist by now are watched, so create new controls above this loop, or
    // focusing them will not enter the section.
    for (QWidget* w : pControls->findChildren<QWidget*>())
        w->installEventFilter(this);
    StatusWidthPrepare();
    Refresh();
}

// Runs once from the constructor and again from the event filter whenever the font of the status
// field changes, since the text width depends on it.
void TfELPShipment::StatusWidthPrepare()
{
    // room for the carrier's longest status beside the button, at any zoom, however narrow the column
    const QFontMetrics fm(leStatus->font());
    QStyle* style = leStatus->style();
    const int button = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, leStatus);
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, leStatus);
    // The sum is text, icon, a frame on both sides and 8 pixels of slack: a text of 90 with an
    // icon of 16 and a frame of 1 gives 90 + 16 + 2 + 8 = 116.
    leStatus->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("Zarejestrowana")) + button + 2 * frame + 8);
}

TfELPShipment::~TfELPShipment()
{
    // The notifier was given a plain pointer to the listener, so it has to be withdrawn before the
    // form lets the listener go.
    Detach();
}

HRESULT TfELPShipment::QueryInterface(const TGUID& iid, void** obj)
{
    void* p = nullptr;
    if (iid == IHbMVVMView<IELPShipmentEditVM>::IID || iid == IInterface::IID)
        p = static_cast<IHbMVVMView<IELPShipmentEditVM>*>(this);
    *obj = p;
    return p ? S_OK : E_NOINTERFACE;
}

TELPShipmentInfo* TfELPShipment::Data() const
{
    // The result is null both without a view-model and with one that offers no shipment structure,
    // so callers test it. The pointer is borrowed: callers neither keep nor delete it, apart from
    // FAttached, which Detach clears.
    IPtr<IStructViewModel<TELPShipmentInfo>> vm;
    if (FViewModel && Supports<IStructViewModel<TELPShipmentInfo>>(FViewModel, &vm))
        return vm->GetData();
    return nullptr;
}

void TfELPShipment::Detach()
{
    // Uses the remembered object instead of asking Data() again, because the view-model might by
    // now return a different one.
    if (FAttached && FListener)
        FAttached->Notifier()->Detach(FListener.get());
    FAttached = nullptr;
    FListener = nullptr;
}

void TfELPShipment::SetViewModel(const IPtr<IELPShipmentEditVM>& AValue)
{
    // Setting the same view-model again changes nothing, so the listener is not attached twice.
    if (FViewModel.get() == AValue.get())
        return;
    // Must come before FViewModel is replaced: the old view-model may be what keeps the attached
    // data alive.
    Detach();
    FViewModel = AValue;
    if (TELPShipmentInfo* d = Data()) {
        FListener = IPtr<TListener>(new TListener(this));
        d->Notifier()->Attach(FListener.get());
        FAttached = d;
        IPtr<IStructViewModel<TELPShipmentInfo>> vm;
        // An empty section caption falls back to the standard one; without a section the title
        // stays as it was.
        if (Supports<IStructViewModel<TELPShipmentInfo>>(FViewModel, &vm) && vm->Section())
            setWindowTitle(vm->Section()->GetCaption().isEmpty() ? SELPShipmentCaption : vm->Section()->GetCaption());
    }
    // Also runs for a null view-model, which empties the fields and disables the switches.
    Refresh();
}

void TfELPShipment::Refresh()
{
    FRefreshing = true;
    const TELPShipmentInfo* d = Data();
    leShipmentId->setText(d ? d->ShipmentIdFmt() : QString());
    leSendDate->setText(d ? d->KeySendDateText() : QString());
    leSendNumber->setText(d ? d->KeySendNumber() : QString());
    leStatus->setText(d ? d->ShipmentStatus() : QString());
    // the carrier knows only a sent note's status
    leStatus->setEnabled(d && !d->ShipmentId().isEmpty());
    // The button follows the field, so both go off together when there is no data or no shipment
    // identifier.
    actStatus->setEnabled(leStatus->isEnabled());
    chkUTI->setChecked(d && d->ShipmentUTI());
    chkGrupowa->setChecked(d && d->Group());
    chkUTI->setEnabled(d != nullptr);
    chkGrupowa->setEnabled(d != nullptr);
    FRefreshing = false;
    GroupDataAssigned();
}

void TfELPShipment::GroupDataAssigned()
{
    const TELPShipmentInfo* d = Data();
    if (!d)
        return;
    QFont f;  // the weight alone: the size follows the zoom
    QPalette p = chkGrupowa->palette();
    // The highlight needs both the group flag and a shipment identifier. With both present, an
    // empty GroupId gives bold red and a filled one bold green; a group shipment without an
    // identifier stays in the normal look.
    if (d->Group() && !d->ShipmentId().isEmpty()) {
        f.setBold(true);
        const QColor c = d->GroupId().isEmpty() ? QColor(0xFF, 0x00, 0x00) : QColor(0x00, 0x80, 0x00);
        // The colour goes into three roles because styles differ in which one they use for a check
        // box's text.
        p.setColor(QPalette::WindowText, c);
        p.setColor(QPalette::ButtonText, c);
        p.setColor(QPalette::Text, c);
    } else {
        f.setBold(false);
        // p began as a copy of the box's own palette, which may still carry red or green, so the
        // parent's palette replaces it.
        p = chkGrupowa->parentWidget()->palette();
    }
    chkGrupowa->setFont(f);
    chkGrupowa->setPalette(p);
}

bool TfELPShipment::eventFilter(QObject* watched, QEvent* event)
{
    // entering the form makes its section the current one
    if (watched == leStatus && event->type() == QEvent::FontChange)
        StatusWidthPrepare();
    // Focus reaching any watched child counts, not just the status field. Without a section the
    // event has no further effect here.
    if (event->type() == QEvent::FocusIn && FViewModel) {
        IPtr<IStructViewModel<TELPShipmentInfo>> vm;
        if (Supports<IStructViewModel<TELPShipmentInfo>>(FViewModel, &vm) && vm->Section())
            vm->Section()->Enter();
    }
    // The event is passed on and not swallowed, so the child still handles its own focus and font
    // changes.
    return QWidget::eventFilter(watched, event);
}
