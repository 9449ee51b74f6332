/*
 * Builds the mail dialog's controls in code, ties them to a form store and turns the user's
 * choices into page numbers, a format id, a recipient and a subject. The caller sets the page
 * texts and the current page before showing, because the first show event fills the list from
 * them, once. In that event the stored page choice is restored first and OptionChanged then
 * applies it to the rows. OK runs CheckAndAccept, which stores the values and closes the dialog
 * only when the address passes.
 */
#include "printprog/reports/preview/uSend.h"
#include "framework/HbExcept.h"
#include "framework/HbStrUtils.h"
#include "framework/ui/HbActnList.h"
#include "framework/ui/HbControls.h"
#include "framework/ui/HbDialogs.h"
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdio>

namespace {

// The program's standard report of an error raised by a button.
void ShowError(QWidget* AParent, const QString& AMessage)
{
    // On these two Qt platforms nobody could close a modal box and the program would wait in it,
    // so the text goes to standard error.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")
        || QGuiApplication::platformName() == QLatin1String("minimal")) {
        std::fprintf(stderr, "%s\n", AMessage.toUtf8().constData());
        return;
    }
    MessageDlg(AMessage, mtError, {mbOK}, mbOK, AParent);
}

} // namespace

TFSend::TFSend(QWidget* parent, THbCustomStoreHost* AHost) : QDialog(parent)
{
    setObjectName(QStringLiteral("FSend"));
    setWindowTitle(QStringLiteral("Wyślij e-mailem..."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* lExportAs = new QLabel(QStringLiteral("Zapisz załączniki w formacie:"), this);
    lExportAs->setObjectName(QStringLiteral("LExportAs"));
    CBExportAs = new QComboBox(this);
    CBExportAs->setObjectName(QStringLiteral("CBExportAs"));
    lExportAs->setBuddy(CBExportAs);

    auto* lToSend = new QLabel(QStringLiteral("&Listy do wysłania:"), this);
    lToSend->setObjectName(QStringLiteral("LToSend"));
    CLLetters = new QListWidget(this);
    CLLetters->setObjectName(QStringLiteral("CLLetters"));
    lToSend->setBuddy(CLLetters);
    PMMenu = new QMenu(this);
    PMMenu->setObjectName(QStringLiteral("PMMenu"));
    PMMenu->addAction(QStringLiteral("&Zaznacz wszystkie"), this, [this] { MarkAll(true); });
    PMMenu->addAction(QStringLiteral("&Odznacz wszystkie"), this, [this] { MarkAll(false); });
    PMMenu->addSeparator();
    PMMenu->addAction(QStringLiteral("Zaznacz &bieżący"), this, [this] { MarkCurrentLetter(); });
    CLLetters->setContextMenuPolicy(Qt::CustomContextMenu);
    // A list widget reports the position in its viewport's coordinates, so the viewport does the
    // mapping, not the list.
    connect(CLLetters, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PMMenu->popup(CLLetters->viewport()->mapToGlobal(p)); });

    RBAll = new QRadioButton(QStringLiteral("Ws&zystkie"), this);
    RBAll->setObjectName(QStringLiteral("RBAll"));
    RBCurrent = new QRadioButton(QStringLiteral("&Bieżący"), this);
    RBCurrent->setObjectName(QStringLiteral("RBCurrent"));
    RBSelected = new QRadioButton(QStringLiteral("Wy&brane"), this);
    RBSelected->setObjectName(QStringLiteral("RBSelected"));
    // Checked before the handlers below are connected, so OptionChanged does not run during
    // construction.
    RBAll->setChecked(true);
    for (QRadioButton* rb : {RBAll, RBCurrent, RBSelected})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            // Changing the choice sends toggled twice, once from the button going off; answering
            // only the one going on applies the choice once.
            if (on)
                OptionChanged();
        });

    auto* lOdbiorca = new QLabel(QStringLiteral("Adres odbiorcy:"), this);
    leOdbiorca = new QLineEdit(this);
    leOdbiorca->setObjectName(QStringLiteral("leOdbiorca"));
    leOdbiorca->setToolTip(QStringLiteral("Adres e-mail odbiorcy wiadomości e-mail."));
    lOdbiorca->setBuddy(leOdbiorca);
    auto* lSubject = new QLabel(QStringLiteral("Tytuł wiadomości:"), this);
    leSubject = new QLineEdit(this);
    leSubject->setObjectName(QStringLiteral("leSubject"));
    lSubject->setBuddy(leSubject);

    BOk = new QPushButton(QStringLiteral("&OK"), this);
    BOk->setObjectName(QStringLiteral("BOk"));
    BOk->setDefault(true);
    BCancel = new QPushButton(QStringLiteral("&Anuluj"), this);
    BCancel->setObjectName(QStringLiteral("BCancel"));
    BHelp = new QPushButton(QStringLiteral("Po&moc"), this);
    BHelp->setObjectName(QStringLiteral("BHelp"));
    // An exception must not leave a Qt slot. One caught here is shown, and the dialog stays open
    // so that the entry can be corrected.
    connect(BOk, &QPushButton::clicked, this, [this] {
        try {
            CheckAndAccept();
        } catch (const Exception& e) {
            ShowError(this, e.Message());
        }
    });
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
    SetControlHelpContext(this, HelpContext);
    connect(BHelp, &QPushButton::clicked, this, [this] {
        setFocus();
        THbHelpContextAction help;
        help.ExecuteTarget();
    });
    // The item data is the format id put there by SetFormats. Index -1, sent when the box is
    // cleared, is passed over and the last id stays.
    connect(CBExportAs, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            FAttachmentFormat = CBExportAs->itemData(i).toString();
    });

    auto* pages = new QVBoxLayout;
    pages->addWidget(lToSend);
    pages->addWidget(CLLetters, 1);
    auto* options = new QVBoxLayout;
    // The gap is as high as the list's label, so the first radio button starts level with the list
    // and not with its label.
    options->addSpacing(lToSend->sizeHint().height());
    options->addWidget(RBAll);
    options->addWidget(RBCurrent);
    options->addWidget(RBSelected);
    options->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(pages, 1);
    middle->addLayout(options);
    auto* fields = new QGridLayout;
    fields->addWidget(lOdbiorca, 0, 0);
    fields->addWidget(leOdbiorca, 0, 1);
    fields->addWidget(lSubject, 1, 0);
    fields->addWidget(leSubject, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BOk);
    buttons->addWidget(BCancel);
    buttons->addWidget(BHelp);
    auto* all = new QVBoxLayout(this);
    all->addWidget(lExportAs);
    all->addWidget(CBExportAs);
    all->addLayout(middle, 1);
    all->addLayout(fields);
    all->addLayout(buttons);
    resize(420, 380);

    // the form store: placement, the page choice, recipient and subject
    FFormStorage = std::make_unique<THbFormStore>(this);
    FFormStorage->SetSection(objectName());
    FFormStorage->SetOptions({poWindowPosition});
    if (AHost)
        FFormStorage->SetStoreHost(AHost);
    // Both callbacks capture the dialog; the store is its member and goes before the child
    // controls they read and write.
    FFormStorage->OnRestorePlacement = [this](TObject*) { LoadValues(); };
    FFormStorage->OnSavePlacement = [this](TObject*) { SaveValues(); };
}

TFSend::~TFSend() = default;

void TFSend::LoadValues()
{
    THbFormStore& s = *FFormStorage;
    // The control's present state is passed as the default of each read, so values missing from
    // the store leave the dialog as it was set up.
    const bool all = s.DoReadBoolean(QStringLiteral("RBAll.Checked"), RBAll->isChecked());
    const bool current = s.DoReadBoolean(QStringLiteral("RBCurrent.Checked"), RBCurrent->isChecked());
    const bool selected = s.DoReadBoolean(QStringLiteral("RBSelected.Checked"), RBSelected->isChecked());
    // More than one flag can be true: with only RBCurrent.Checked stored, as true, the flag for
    // all pages still comes from the button checked in the constructor. Testing that one last lets
    // the stored choice win.
    if (selected)
        RBSelected->setChecked(true);
    else if (current)
        RBCurrent->setChecked(true);
    else if (all)
        RBAll->setChecked(true);
    leOdbiorca->setText(s.DoReadString(QStringLiteral("leOdbiorca.Text"), leOdbiorca->text()));
    leSubject->setText(s.DoReadString(QStringLiteral("leSubject.Text"), leSubject->text()));
}

void TFSend::SaveValues()
{
    THbFormStore& s = *FFormStorage;
    s.DoWriteBoolean(QStringLiteral("RBAll.Checked"), RBAll->isChecked());
    s.DoWriteBoolean(QStringLiteral("RBCurrent.Checked"), RBCurrent->isChecked());
    s.DoWriteBoolean(QStringLiteral("RBSelected.Checked"), RBSelected->isChecked());
    s.DoWriteString(QStringLiteral("leOdbiorca.Text"), leOdbiorca->text());
    s.DoWriteString(QStringLiteral("leSubject.Text"), leSubject->text());
}

void TFSend::SetFormats(const QList<TQDExportFormat>& AFormats)
{
    // Refilling the box moves its index, and the handler then writes the first format's id over
    // the field; the wanted id is kept aside and set again below.
    const QString keep = FAttachmentFormat;
    CBExportAs->clear();
    for (const TQDExportFormat& f : AFormats)
        CBExportAs->addItem(f.Nazwa, f.Id);
    SetAttachmentFormat(keep);
}

void TFSend::SetAttachmentFormat(const QString& AId)
{
    FAttachmentFormat = AId;
    const int i = CBExportAs->findData(AId);
    if (i >= 0)
        CBExportAs->setCurrentIndex(i);
    // Set again because the index change above runs the handler, which writes the same field. An
    // id that is not in the box is kept too, so the format may be set before SetFormats fills the
    // box.
    FAttachmentFormat = AId;
}

void TFSend::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);  // the form store restores the stored choice here
    if (FFilled)
        return;
    // From here on the rows stay: a later show does not rebuild them, and texts added to FPages
    // after the first one are not picked up.
    FFilled = true;
    CLLetters->clear();
    for (const QString& page : FPages) {
        auto* item = new QListWidgetItem(page, CLLetters);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Called directly, because a restored choice equal to the present one sends no toggled, and
    // one that differs sent it before the rows existed.
    OptionChanged();
}

void TFSend::OptionChanged()
{
    if (RBCurrent->isChecked())
        MarkCurrentLetter();
    else if (RBAll->isChecked())
        MarkAll(true);
    // Only the third choice lets the user edit the marks. It starts from those the previous choice
    // left: after all pages, every row is marked and the unwanted ones are cleared.
    CLLetters->setEnabled(RBSelected->isChecked());
}

void TFSend::MarkAll(bool AChecked)
{
    for (int i = 0; i < CLLetters->count(); ++i)
        CLLetters->item(i)->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
}

void TFSend::MarkCurrentLetter()
{
    MarkAll(false);
    // FCurrent counts from 1 and rows from 0, so page 3 marks row 2. With 0, or a number past the
    // end, no row is marked.
    if (FCurrent > 0 && FCurrent <= CLLetters->count())
        CLLetters->item(FCurrent - 1)->setCheckState(Qt::Checked);
}

QList<int> TFSend::SelectedLettersList() const
{
    QList<int> result;
    // Goes from the bottom up: marks on rows 0 and 2 give 3, 1. A caller that needs page order has
    // to sort.
    for (int i = CLLetters->count() - 1; i >= 0; --i)
        if (CLLetters->item(i)->checkState() == Qt::Checked)
            result.append(i + 1);
    return result;
}

QString TFSend::Odbiorca() const { return leOdbiorca->text(); }
QString TFSend::Subject() const { return leSubject->text(); }

void TFSend::CheckAndAccept()
{
    const QString odbiorca = leOdbiorca->text().trimmed();
    // A missing address is refused only if the caller asked for one; spaces alone count as
    // missing. The form of the address is checked whenever there is some text.
    if (FOdbiorcaAdresWymagany && odbiorca.isEmpty()) {
        leOdbiorca->setFocus();
        throw HbException(QStringLiteral("Brak adresu e-mail odbiorcy."));
    }
    if (!odbiorca.isEmpty() && !StrIsEmailAddress(odbiorca)) {
        leOdbiorca->setFocus();
        throw HbException(QStringLiteral("Nieprawidłowy adres e-mail odbiorcy: %s"), {odbiorca});
    }
    // Stored only after both checks, so OK does not save a refused address. The host writes its
    // data after the form store has handed over the values.
    FFormStorage->SaveFormPlacement();
    if (THbCustomStoreHost* host = FFormStorage->StoreHost())
        host->WriteData();
    accept();
}
