/*
 * Builds the about, zoom and go-to dialogs in code and holds the error, help and beep functions
 * around them. The zoom and go-to dialogs share one row of buttons: OK and Cancel end the dialog,
 * and Help opens a page or, if there is none, ends in the error display. Errors go to a message
 * box or, without a visible screen, to standard error. A caller sets a dialog's values before
 * showing it and reads the choice back afterwards, as nothing here applies it.
 */
#include "printprog/shell/uMainFormDialogs.h"
#include "framework/HbExcept.h"
#include "framework/HbFileUtils.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/Format.h"
#include "framework/ui/HbPlatformTexts.h"
#include "printprog/shell/uMainFormActions.h"
#include <QApplication>
#include <QButtonGroup>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdio>

namespace {

// The help contexts double as page names: 400 leads QDShowHelpContext to Pomoc/400.html.
constexpr int SizingHelpContext = 400;
constexpr int GotoHelpContext = 510;

// The button box is a child of the dialog, which deletes it; the caller still has to put it into a
// layout.
QDialogButtonBox* OkCancelHelp(QDialog* d, int AHelpContext)
{
    auto* buttons = new QDialogButtonBox(d);
    // The role, not the caption, decides which signal a button sends, so the texts can be Polish
    // without touching the wiring below.
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("&Anuluj"), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(QStringLiteral("Po&moc"), QDialogButtonBox::HelpRole);
    // QDialog::accept is virtual, so the connection reaches an override: in the go-to dialog OK
    // runs TFGotoPage::accept with its range check.
    QObject::connect(buttons, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, d, &QDialog::reject);
    // The context is captured by value because the lambda runs long after this function has
    // returned. With d as receiver, the connection ends with the dialog.
    QObject::connect(help, &QPushButton::clicked, d, [AHelpContext] { QDShowHelpContext(AHelpContext); });
    return buttons;
}

} // namespace

// ---------------------------------------------------------------- about box

TFAboutBox::TFAboutBox(const QString& AVersion, const QString& ACommit, const QString& AAddress, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FAboutBox"));
    setWindowTitle(QStringLiteral("O programie..."));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(QApplication::windowIcon().pixmap(48, 48));
    top->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    auto* product = new QLabel(QStringLiteral("Pressdeck"), this);
    // A widget's font can't be changed in place, so a copy is altered and set again.
    QFont big = product->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    product->setFont(big);
    texts->addWidget(product);
    Version = new QLabel(QStringLiteral("Wersja: ") + AVersion, this);
    Version->setObjectName(QStringLiteral("Version"));
    texts->addWidget(Version);
    // The label is made even without a commit and then hidden, so lblCommit can be used without a
    // null test.
    lblCommit = new QLabel(ACommit.isEmpty() ? QString() : Format(QStringLiteral("Commit: %s"), {Variant(ACommit)}), this);
    lblCommit->setObjectName(QStringLiteral("lblCommit"));
    lblCommit->setVisible(!ACommit.isEmpty());
    texts->addWidget(lblCommit);
    auto* comments = new QLabel(QStringLiteral("Drukowanie listów przewozowych"), this);
    comments->setObjectName(QStringLiteral("Comments"));
    texts->addWidget(comments);
    LAddress = new QLabel(this);
    LAddress->setObjectName(QStringLiteral("LAddress"));
    // An address that already names a scheme is kept as it is; a bare one gets https in front for
    // the link, while the visible text stays as given.
    if (!AAddress.isEmpty()) {
        // shown as a link; the click goes to the desktop's browser
        const QString url = AAddress.contains(QLatin1String("://")) ? AAddress : QStringLiteral("https://") + AAddress;
        // Both texts are escaped, so an ampersand or a quote can't break the markup. The
        // two-argument arg fills both places in one pass, so a percent sequence in the address is
        // not taken for a place marker.
        LAddress->setText(QStringLiteral("<a href=\"%1\" style=\"color: blue\">%2</a>")
                              .arg(url.toHtmlEscaped(), AAddress.toHtmlEscaped()));
        LAddress->setTextFormat(Qt::RichText);
        LAddress->setCursor(Qt::PointingHandCursor);
        // QLabel doesn't open external links by default but emits linkActivated, so the opening is
        // done here.
        connect(LAddress, &QLabel::linkActivated, this, [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
    }
    LAddress->setVisible(!AAddress.isEmpty());
    texts->addWidget(LAddress);
    top->addLayout(texts);
    layout->addLayout(top);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

// ---------------------------------------------------------------- zoom

TFSizing::TFSizing(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FSizing"));
    setWindowTitle(QStringLiteral("Powiększenie"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral(" Powiększenie: "), this);
    auto* groupLayout = new QVBoxLayout(group);
    Items = new QButtonGroup(this);
    // The order has to follow QDZoomItems. The texts are separate because these carry mnemonics
    // and would not match in QDZoomIndexOf.
    static const char* const captions[] = {"&Cała strona", "&Szerokość", "25%", "&50%", "&100%", "&200%", "&400%", "&800%"};
    int index = 0;
    for (const char* c : captions) {
        auto* b = new QRadioButton(QString::fromUtf8(c), group);
        // The ids are given explicitly, from 0 to 7, so that checkedId is the zoom index; left to
        // itself, QButtonGroup would hand out negative ids.
        Items->addButton(b, index++);
        groupLayout->addWidget(b);
    }
    layout->addWidget(group);
    layout->addWidget(OkCancelHelp(this, SizingHelpContext));
}

// Gives -1 while no button is checked, which is the state after construction until SetItemIndex or
// a click.
int TFSizing::ItemIndex() const
{
    return Items->checkedId();
}

void TFSizing::SetItemIndex(int AIndex)
{
    // An unknown index, such as the -1 of QDZoomIndexOf, finds no button and leaves the selection
    // as it was.
    if (QAbstractButton* b = Items->button(AIndex))
        b->setChecked(true);
}

// ---------------------------------------------------------------- go to

TFGotoPage::TFGotoPage(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FGotoPage"));
    setWindowTitle(QStringLiteral("Idź do listu..."));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Idź do listu:"), this);
    NEPage = new QSpinBox(this);
    NEPage->setObjectName(QStringLiteral("NEPage"));
    // the range is checked on OK, with the program's message
    NEPage->setRange(-999999, 999999);
    // The buddy makes the label's mnemonic move the focus to the number field.
    label->setBuddy(NEPage);
    row->addWidget(label);
    row->addWidget(NEPage, 1);
    layout->addLayout(row);
    layout->addWidget(OkCancelHelp(this, GotoHelpContext));
}

int TFGotoPage::GetPageNo() const
{
    return NEPage->value();
}

// FCurrent has to be set before the dialog is shown, since each show overwrites the field with it.
// The number is selected so that typing replaces it.
void TFGotoPage::showEvent(QShowEvent* event)
{
    NEPage->setValue(FCurrent);
    NEPage->selectAll();
    NEPage->setFocus();
    QDialog::showEvent(event);
}

void TFGotoPage::accept()
{
    // Takes over text still being typed, so that the check sees what is on the screen.
    NEPage->interpretText();
    const int value = GetPageNo();
    // With FMax 5, entering 6 shows the message for 1 to 5 and the dialog stays open. With FMax
    // left at 0 no number is accepted and only Cancel or closing gets out.
    if (value < 1 || value > FMax) {
        const QString message =
            Format(QStringLiteral("Numer %d nie jest prawidłową wartością. Podaj liczbę z zakresu od %d do %d"),
                   {Variant(value), Variant(1), Variant(FMax)});
        if (ShowError)
            ShowError(message);
        else
            QDShowError(message, this);
        NEPage->selectAll();
        return;
    }
    QDialog::accept();
}

// ---------------------------------------------------------------- help

bool QDHeadless()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

void QDShowError(const QString& AMessage, QWidget* AParent)
{
    // A message box needs an application object, so an error raised before one exists also goes to
    // standard error.
    if (!qApp || QDHeadless()) {
        QString line = AMessage;
        // The pair has to be replaced before the lone carriage return, else one CRLF would become
        // two line breaks.
        line.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
        std::fprintf(stderr, "pressdeck: %s\n", line.toUtf8().constData());
        std::fflush(stderr);
        return;
    }
    QMessageBox::critical(AParent, ResText("SMsgDlgError"), AMessage, QMessageBox::Ok);
}

void QDShowErrorNonModal(const QString& AMessage, QWidget* AParent)
{
    if (!qApp || QDHeadless()) {
        QDShowError(AMessage, AParent);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Critical, ResText("SMsgDlgError"), AMessage, QMessageBox::Ok, AParent);
    // Nobody keeps a pointer to the box, so it deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void QDShowHelpContext(int AContext)
{
    // the help pages beside the program, one per context
    const QString page = FindFileCaseInsensitive(AppDir() + QStringLiteral("/Pomoc/%1.html").arg(AContext));
    // The test also turns down a directory of that name; the message then shows the path that was
    // tried.
    if (QFileInfo(page).isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(page));
    else
        QDShowError(QStringLiteral("Nie znaleziono pliku pomocy: %1").arg(QDir::toNativeSeparators(page)));
}

// ---------------------------------------------------------------- signal

namespace {

class TQDSignal : public TInterfacedObject, public virtual IQDSignal {
    HB_CLASS(TQDSignal, TInterfacedObject)
public:
    // These three pass to TInterfacedObject, so the object keeps one reference count whichever
    // base a call comes through.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // the desktop has one beep for both
    void Error() override { QApplication::beep(); }
    void Warning() override { QApplication::beep(); }
};

} // namespace

// One shared instance is enough, as the signal holds no state. It has to be registered before an
// IQDSignal is resolved.
void RegisterQDSignal()
{
    GlobalContainer().RegisterType<IQDSignal, TQDSignal>().AsSingleton();
}
