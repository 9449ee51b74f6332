/*
 * Builds the PDF export options dialog entirely in its constructor: four tab pages, then an
 * OK/Cancel row beneath them. The input widgets are kept in public members, through which the code
 * that shows the dialog sets and reads the options; nothing here loads, stores or checks them.
 * Widgets are created without a parent and get one when their layout or tab widget takes them, so
 * the dialog ends up owning the whole tree and the member pointers are valid only while it lives.
 */
#include "documents/reports/HbFrxExportPDFDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QIntValidator>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

THbfrxPDFExportDialog::THbfrxPDFExportDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Export to PDF"));
    auto* tabs = new QTabWidget(this);

    // The page has no parent until addTab below hands it to the tab widget; the other three pages
    // follow the same pattern.
    auto* exportTab = new QWidget;
    auto* exportLayout = new QVBoxLayout(exportTab);
    OpenCB = new QCheckBox(QStringLiteral("Open after export"));
    exportLayout->addWidget(OpenCB);
    auto* settings = new QGroupBox(QStringLiteral(" Export settings "));
    auto* settingsLayout = new QFormLayout(settings);
    QualityE = new QLineEdit;
    // The validator limits typing only: setText bypasses it and an empty field can still be
    // accepted, so code reading this text must cope with one that is not a number from 1 to 100.
    QualityE->setValidator(new QIntValidator(1, 100, QualityE));
    settingsLayout->addRow(QStringLiteral("JPEG Quality"), QualityE);
    CompressedCB = new QCheckBox(QStringLiteral("Compressed"));
    EmbeddedCB = new QCheckBox(QStringLiteral("Embedded fonts"));
    PrintOptCB = new QCheckBox(QStringLiteral("Print optimized"));
    OutlineCB = new QCheckBox(QStringLiteral("Outline"));
    BackgrCB = new QCheckBox(QStringLiteral("Background"));
    // addRow with a single widget lets the box span both the label and the field column, since a
    // check box carries its own caption.
    for (QCheckBox* cb : {CompressedCB, EmbeddedCB, PrintOptCB, OutlineCB, BackgrCB})
        settingsLayout->addRow(cb);
    exportLayout->addWidget(settings);
    auto* range = new QGroupBox(QStringLiteral(" Page range  "));
    auto* rangeLayout = new QVBoxLayout(range);
    AllRB = new QRadioButton(QStringLiteral("All"));
    CurPageRB = new QRadioButton(QStringLiteral("Current page"));
    PageNumbersRB = new QRadioButton(QStringLiteral("Pages:"));
    PageNumbersE = new QLineEdit;
    // Digits, commas and dashes only.
    PageNumbersE->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,-]*")), PageNumbersE));
    // The one choice preset here; the check boxes start cleared and the edits empty until the
    // caller fills them.
    AllRB->setChecked(true);
    // Radio buttons with the same parent exclude each other, so these three must stay together in
    // this group box for exactly one to be checked.
    rangeLayout->addWidget(AllRB);
    rangeLayout->addWidget(CurPageRB);
    rangeLayout->addWidget(PageNumbersRB);
    rangeLayout->addWidget(PageNumbersE);
    auto* hint = new QLabel(QStringLiteral(
        "Enter page numbers and/or page ranges, separated by commas. For example, 1,3,5-12"));
    // Without wrapping, this long sentence would set the minimum width of the whole dialog.
    hint->setWordWrap(true);
    rangeLayout->addWidget(hint);
    exportLayout->addWidget(range);
    // Reacts to every change of the text, by setText and by clearing as well as by typing. Code
    // that fills in PageNumbersE and wants another range choice must therefore check that radio
    // button afterwards.
    connect(PageNumbersE, &QLineEdit::textChanged, this, [this] { PageNumbersRB->setChecked(true); });
    tabs->addTab(exportTab, QStringLiteral("Export"));

    auto* infoTab = new QWidget;
    auto* infoLayout = new QVBoxLayout(infoTab);
    auto* info = new QGroupBox(QStringLiteral("Document information"));
    auto* infoForm = new QFormLayout(info);
    TitleE = new QLineEdit;
    AuthorE = new QLineEdit;
    SubjectE = new QLineEdit;
    KeywordsE = new QLineEdit;
    CreatorE = new QLineEdit;
    ProducerE = new QLineEdit;
    infoForm->addRow(QStringLiteral("Title"), TitleE);
    infoForm->addRow(QStringLiteral("Author"), AuthorE);
    infoForm->addRow(QStringLiteral("Subject"), SubjectE);
    infoForm->addRow(QStringLiteral("Keywords"), KeywordsE);
    infoForm->addRow(QStringLiteral("Creator"), CreatorE);
    infoForm->addRow(QStringLiteral("Producer"), ProducerE);
    infoLayout->addWidget(info);
    tabs->addTab(infoTab, QStringLiteral("Information"));

    auto* securityTab = new QWidget;
    auto* securityLayout = new QVBoxLayout(securityTab);
    auto* auth = new QGroupBox(QStringLiteral("Authentification"));
    auto* authForm = new QFormLayout(auth);
    OwnerPasswordE = new QLineEdit;
    UserPasswordE = new QLineEdit;
    // Password mode masks only the display; text() still returns the characters as entered.
    OwnerPasswordE->setEchoMode(QLineEdit::Password);
    UserPasswordE->setEchoMode(QLineEdit::Password);
    authForm->addRow(QStringLiteral("Owner password"), OwnerPasswordE);
    authForm->addRow(QStringLiteral("User password"), UserPasswordE);
    securityLayout->addWidget(auth);
    auto* perms = new QGroupBox(QStringLiteral("Permissions"));
    auto* permsLayout = new QVBoxLayout(perms);
    PrintCB = new QCheckBox(QStringLiteral("Print the document"));
    ModifyCB = new QCheckBox(QStringLiteral("Modify the document"));
    CopyCB = new QCheckBox(QStringLiteral("Copy of text and graphics"));
    AnnotCB = new QCheckBox(QStringLiteral("Add or modify text annotations"));
    // These boxes are independent of each other and of the password fields: no signal links them,
    // so any combination can be accepted.
    for (QCheckBox* cb : {PrintCB, ModifyCB, CopyCB, AnnotCB})
        permsLayout->addWidget(cb);
    securityLayout->addWidget(perms);
    tabs->addTab(securityTab, QStringLiteral("Security"));

    auto* viewerTab = new QWidget;
    auto* viewerLayout = new QVBoxLayout(viewerTab);
    auto* prefs = new QGroupBox(QStringLiteral("Viewer preferences"));
    auto* prefsLayout = new QVBoxLayout(prefs);
    HideToolbarCB = new QCheckBox(QStringLiteral("Hide toolbar"));
    HideMenubarCB = new QCheckBox(QStringLiteral("Hide menubar"));
    HideWindowUICB = new QCheckBox(QStringLiteral("Hide window user interface"));
    FitWindowCB = new QCheckBox(QStringLiteral("Fit window"));
    CenterWindowCB = new QCheckBox(QStringLiteral("Center window"));
    PrintScalingCB = new QCheckBox(QStringLiteral("Print scaling"));
    for (QCheckBox* cb : {HideToolbarCB, HideMenubarCB, HideWindowUICB, FitWindowCB, CenterWindowCB, PrintScalingCB})
        prefsLayout->addWidget(cb);
    viewerLayout->addWidget(prefs);
    tabs->addTab(viewerTab, QStringLiteral("Viewer"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // button() returns null for a button that was not requested, so both flags above are needed by
    // these two calls. A new caption leaves the button's role unchanged, and the role decides
    // which signal is emitted.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    // Accepting closes the dialog with the result Accepted and rejecting with Rejected. The
    // widgets keep their contents in both cases, so the caller must look at the result before
    // using them.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Made with the dialog as parent, this becomes its top-level layout and gives the button row
    // its parent.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
}
