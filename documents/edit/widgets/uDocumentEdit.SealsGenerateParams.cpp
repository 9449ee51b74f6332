/*
 * Collects the settings for generating wagon seals and starts the generation from the OK button.
 * Execute makes a form for one call, and SetViewModel binds its controls to the view-model's
 * parameter object. An edit travels from the control through its binding into the parameters;
 * UpdateForm then reads the parameters back to set enabled states, the error look and the radio
 * buttons. The total and the last sign are only shown, never written back. The handlers must
 * therefore run after the bindings, which fixes the order of the constructor's last part.
 */
#include "documents/edit/widgets/uDocumentEdit.SealsGenerateParams.h"

#include "framework/ui/binding/HbBind.Components.DevExpress.h"
#include "framework/ui/cxEdits.h"
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// At namespace scope, so the string exists before the first form is made.
const QString SGenerateCaption = QStringLiteral("Generowanie plomb dla wagonów");

// The spin box's value for the binding engine, once per program.
void RegisterSpinBoxValue()
{
    // Keeps its value between calls, so each form may call this and only the first call registers
    // the property.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Reading gives a 32-bit Variant; writing goes through the spin box's setValue, which clamps
    // to its range. With the range 1 to 99 set below, a parameter of 0 is shown as 1 and one of
    // 150 as 99.
    RegisterBindControlProperty(BindControlProperty<QSpinBox>(
        QStringLiteral("Value"), [](const QSpinBox* w) { return Variant(int32_t(w->value())); },
        [](QSpinBox* w, const Variant& v) { w->setValue(int(v.ToInt64())); }));
}

// Background of a button face: the display-only edits.
void ShowOnly(QLineEdit* edit)
{
    // Read-only stops typing, and without a focus policy the edit is also left out of the tab
    // order. The text can still be set by code, which the one-way bindings rely on.
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    edit->setPalette(p);
}

} // namespace

TfWagonSealsGenerateParams::TfWagonSealsGenerateParams(QWidget* parent) : THbForm(parent)
{
    // Must come before the bindings are made, as the one for edtSealsCount names the property
    // "Value" registered here.
    RegisterSpinBoxValue();
    setObjectName(QStringLiteral("fWagonSealsGenerateParams"));
    setWindowTitle(SGenerateCaption);
    SetDialogFrame(this);
    auto* main = new QVBoxLayout(this);

    rdgWagons = CreateWagonsRadioGroup(this);
    main->addWidget(rdgWagons);

    auto* counts = new QGridLayout;
    lblWagonSealCount = new QLabel(QStringLiteral("Plomb na wagonie:"), this);
    edtSealsCount = new QSpinBox(this);
    edtSealsCount->setObjectName(QStringLiteral("edtSealsCount"));
    edtSealsCount->setRange(1, 99);
    edtSealsCount->setGroupSeparatorShown(true);
    lblWagonSealCount->setBuddy(edtSealsCount);
    auto* lblAll = new QLabel(QStringLiteral("Suma plomb:"), this);
    leAllSealsCount = new QLineEdit(this);
    leAllSealsCount->setObjectName(QStringLiteral("leAllSealsCount"));
    ShowOnly(leAllSealsCount);
    lblAll->setBuddy(leAllSealsCount);
    counts->addWidget(lblWagonSealCount, 0, 0);
    counts->addWidget(edtSealsCount, 0, 1);
    counts->addWidget(lblAll, 0, 2);
    counts->addWidget(leAllSealsCount, 0, 3);
    main->addLayout(counts);

    grpSigns = new QGroupBox(QStringLiteral("Znaki plomb: "), this);
    grpSigns->setObjectName(QStringLiteral("grpSigns"));
    auto* signs = new QGridLayout(grpSigns);
    rbText = new QRadioButton(QStringLiteral("Stałe"), grpSigns);
    rbText->setObjectName(QStringLiteral("rbText"));
    rbText->setToolTip(QStringLiteral(
        "Opcja stałego tekstu - każda plomba ma to samo oznakowanie - niezmienny tekst lub data"));
    rbNumbered = new QRadioButton(QStringLiteral("Numerowane"), grpSigns);
    rbNumbered->setObjectName(QStringLiteral("rbNumbered"));
    rbNumbered->setToolTip(QStringLiteral("Opcja plomb numerowanych - każda plomba ma swój indywidualny numer. \r\n"
                                          "Użytkownik podaje tylko numer początkowy. Numer końcowy jest wyliczany "
                                          "przez system."));
    auto* lblFrom = new QLabel(QStringLiteral("plomba początkowa:"), grpSigns);
    leNumberFrom = new QLineEdit(grpSigns);
    leNumberFrom->setObjectName(QStringLiteral("leNumberFrom"));
    lblFrom->setBuddy(leNumberFrom);
    auto* lblTo = new QLabel(QStringLiteral("plomba końcowa:"), grpSigns);
    leNumberTo = new QLineEdit(grpSigns);
    leNumberTo->setObjectName(QStringLiteral("leNumberTo"));
    ShowOnly(leNumberTo);
    lblTo->setBuddy(leNumberTo);
    signs->addWidget(rbText, 0, 0);
    signs->addWidget(rbNumbered, 1, 0);
    signs->addWidget(lblFrom, 0, 1);
    signs->addWidget(leNumberFrom, 0, 2);
    signs->addWidget(lblTo, 1, 1);
    signs->addWidget(leNumberTo, 1, 2);
    main->addWidget(grpSigns);

    chkDeleteExistingSeals = new QCheckBox(QStringLiteral("Usuń ustawione plomby"), this);
    chkDeleteExistingSeals->setObjectName(QStringLiteral("chkDeleteExistingSeals"));
    chkDeleteExistingSeals->setToolTip(
        QStringLiteral("Włączenie/wyłączenie usuwania plomb przypisanych wcześniej do wagonów."));
    main->addWidget(chkDeleteExistingSeals);

    auto* buttons = new QHBoxLayout;
    Buttons = CreateDialogButtons(this, buttons);
    main->addLayout(buttons);

    FBindings = std::make_unique<TBindingsList>();
    FSupport = IPtr<THbBindingSupport>(new THbBindingSupport(FBindings.get()));
    TBindingsList* list = FBindings.get();
    TBindScope* scope = FSupport->BindScope();
    BindcxRadioGroupItemIndex(nullptr, list, rdgWagons, scope, QStringLiteral("WagonsDataKind"), dirBidirectional);
    CreateBindExpression(nullptr, list, edtSealsCount, QStringLiteral("Value"), scope, QStringLiteral("WagonSealsCount"),
                         dirBidirectional);
    // One-way: the total is taken from the parameters and the read-only edit writes nothing back.
    CreateBindExpression(nullptr, list, leAllSealsCount, QStringLiteral("Text"), scope,
                         QStringLiteral("WagonsSealsCountAll"), dirSourceToControl);
    // Only rbNumbered is bound, as one flag covers both radio buttons: checked means numbered,
    // unchecked means fixed text. rbText has no binding of its own.
    BindControlChecked(nullptr, list, rbNumbered, scope, QStringLiteral("SealsNumbered"), dirBidirectional);
    CreateBindExpression(nullptr, list, leNumberTo, QStringLiteral("Text"), scope, QStringLiteral("SealsNumberTo"),
                         dirSourceToControl);
    BindControlChecked(nullptr, list, chkDeleteExistingSeals, scope, QStringLiteral("WagonSealsClear"), dirBidirectional);
    BindEditText(nullptr, list, leNumberFrom, scope, QStringLiteral("SealsNumberFrom"), dirBidirectional);

    // the handlers below run after the bindings wrote the parameters
    connect(edtSealsCount, &QSpinBox::valueChanged, this, [this] {
        // Tells the bindings about the new count first, so that UpdateForm and the OK state are
        // worked out from the new value and not from the one before it.
        TBindings::Notify(edtSealsCount, QStringLiteral("Value"));
        UpdateForm();
    });
    connect(rdgWagons->Button(0), &QRadioButton::clicked, this, &TfWagonSealsGenerateParams::UpdateForm);
    connect(rdgWagons->Button(1), &QRadioButton::clicked, this, &TfWagonSealsGenerateParams::UpdateForm);
    connect(rdgWagons->Button(2), &QRadioButton::clicked, this, &TfWagonSealsGenerateParams::UpdateForm);
    // A click on rbText unchecks rbNumbered without a clicked signal from rbNumbered, so the
    // change of the bound button has to be passed on by hand.
    connect(rbText, &QRadioButton::clicked, this, [this] {
        // "Stałe" is the other state of "Numerowane"
        TBindings::Notify(rbNumbered, QStringLiteral("Checked"));
        UpdateForm();
    });
    connect(rbNumbered, &QRadioButton::clicked, this, &TfWagonSealsGenerateParams::UpdateForm);
    // textChanged comes with every change of the text, also one set by code, so the error look
    // follows the sign while it is being typed.
    connect(leNumberFrom, &QLineEdit::textChanged, this, &TfWagonSealsGenerateParams::UpdateForm);
    connect(chkDeleteExistingSeals, &QCheckBox::clicked, this, [this] {
        QFont f = chkDeleteExistingSeals->font();
        // Ticking the box turns its caption bold, which makes the removal of existing seals stand
        // out; clearing it turns the caption back.
        f.setBold(chkDeleteExistingSeals->isChecked());
        chkDeleteExistingSeals->setFont(f);
        UpdateForm();
    });
}

TfWagonSealsGenerateParams::~TfWagonSealsGenerateParams()
{
    Detach();
}

// Ends both links to the view-model, the bindings and the OK process. The destructor calls it too,
// since the process given to OK holds a pointer to this form.
void TfWagonSealsGenerateParams::Detach()
{
    if (FSupport)
        FSupport->Detach();
    Buttons.actOk->SetProcess(nullptr);
}

// Detaches first in every case, so a second view-model never shares the controls with the first,
// and nullptr just leaves the form unbound. FViewModel is set before Attach, so a handler that
// fires while the controls are filled already finds the new parameters in UpdateForm. A length
// limit of 0 or less leaves the edit's own limit as it is.
void TfWagonSealsGenerateParams::SetViewModel(const IPtr<IDocumentWagonsSealsGenerateParamsVM>& AViewModel)
{
    Detach();
    FViewModel = AViewModel;
    if (!FViewModel)
        return;
    TWagonsSealsGenerateParams* data = FViewModel->GetData();
    FSupport->Attach(data);
    // the edit's length limit comes from the property
    if (const int length = BindMaxLength(data, QStringLiteral("SealsNumberFrom")); length > 0)
        leNumberFrom->setMaxLength(length);
    SetWagonsRadioCounts(rdgWagons, data->WagonsCountSelected(), data->WagonsCountAll());
    // The wrapper gets the form as well as the process, so closing is tied to the process and not
    // to the click on OK.
    Buttons.actOk->SetProcess(IPtr<IHbProcess>(new TCloseAfterProcess(FViewModel->GetExecuteProcess(), this)));
    UpdateForm();
}

// Can be called at any time, also without a view-model, when only the buttons are refreshed. The
// setChecked at the end emits no clicked signal, so it does not lead back into this method.
void TfWagonSealsGenerateParams::UpdateForm()
{
    TWagonsSealsGenerateParams* data = FViewModel ? FViewModel->GetData() : nullptr;
    if (data) {
        // The choice of selected wagons makes sense from two wagons on: a count of 1 disables it,
        // 2 enables it.
        rdgWagons->Button(1)->setEnabled(data->WagonsCountSelected() > 1);
        QFont f = leNumberFrom->font();
        f.setBold(data->SealsNumberError());
        leNumberFrom->setFont(f);
        QPalette p = leNumberFrom->palette();
        // The normal colour is read from the form's palette, because the edit's own may still hold
        // the red of an earlier call.
        p.setColor(QPalette::Text, data->SealsNumberError() ? QColor(Qt::red) : palette().color(QPalette::WindowText));
        leNumberFrom->setPalette(p);
        // auto-exclusive buttons are unchecked by checking the other one
        (data->SealsNumbered() ? rbNumbered : rbText)->setChecked(true);
    }
    Buttons.Refresh();
}

bool TDocumentWagonsSealsGenerateParams::Execute(const IPtr<IDocumentWagonsSealsGenerateParamsVM>& AViewModel)
{
    std::unique_ptr<TfWagonSealsGenerateParams> form(new TfWagonSealsGenerateParams());
    form->SetViewModel(AViewModel);
    const bool ok = ExecuteParamsForm(form.get());
    // Detaches while the caller's reference still keeps the view-model alive; the form itself goes
    // on return.
    form->SetViewModel(nullptr);
    return ok;
}
