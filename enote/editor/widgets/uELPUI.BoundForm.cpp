#include "enote/editor/widgets/uELPUI.BoundForm.h"

#include "documents/contract/uDocumentIntf.h"
#include "documents/edit/widgets/uDocumentUI.Intf.h"
#include "framework/HbGenerics.Utils.h"
#include "framework/data/HbDBUtils.h"
#include "framework/data/HbDbIntf.h"
#include "framework/ui/HbDateTimeEdit.h"
#include "framework/ui/binding/BindComponents.h"
#include "framework/ui/binding/HbBind.Components.DevExpress.h"
#include "framework/ui/binding/HbBind.Components.h"
#include "framework/ui/cxLookupComboBox.h"
#include "framework/ui/notepad/HbNotepadEdit.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

TfELPBoundSectionForm::TfELPBoundSectionForm(const char* AName, const QString& ACaption, const char* APanelName,
                                             QWidget* AParent)
    : QWidget(AParent)
{
    setObjectName(QString::fromLatin1(AName));
    setWindowTitle(ACaption);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    FPanel = new QWidget(this);
    FPanel->setObjectName(QString::fromLatin1(APanelName));
    box->addWidget(FPanel);
    FGrid = new QGridLayout(FPanel);
    FGrid->setContentsMargins(4, 2, 4, 2);
    FGrid->setVerticalSpacing(2);
    FBindings = std::make_unique<TBindingsList>();
    FBindingSupport = IPtr<THbBindingSupport>(new THbBindingSupport(FBindings.get()));
}

TfELPBoundSectionForm::~TfELPBoundSectionForm()
{
    FBindingSupport->Detach();
}

int TfELPBoundSectionForm::BindingCount() const { return FBindings->Count(); }

int TfELPBoundSectionForm::BindingNotifiedCount() const { return FBindingSupport->NotifiedCount(); }

void TfELPBoundSectionForm::ButtonFace(QLineEdit* AEdit)
{
    QPalette p = AEdit->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    AEdit->setPalette(p);
}

void TfELPBoundSectionForm::AddControl(int ARow, int ACol, QWidget* AControl, const QString& ALabel, int ASpan)
{
    AControl->installEventFilter(this);
    const bool above = FLabelsPlace == TLabels::Above;
    if (!ALabel.isEmpty()) {
        auto* l = new QLabel(ALabel, FPanel);
        QString name = AControl->objectName();
        if (above) {
            // "leName", "neSiding", "edtCode": lblName, lblSiding, lblCode
            qsizetype i = 0;
            while (i < name.size() && name[i].isLower())
                ++i;
            name = name.mid(i);
        }
        l->setObjectName(QStringLiteral("lbl") + name);
        l->setBuddy(AControl);
        FLabels.insert(AControl, l);
        if (above)
            FGrid->addWidget(l, ARow * 2, ACol, 1, ASpan, Qt::AlignLeft | Qt::AlignBottom);
        else
            FGrid->addWidget(l, ARow, ACol * 2);
    }
    if (above)
        FGrid->addWidget(AControl, ARow * 2 + 1, ACol, 1, ASpan);
    else
        FGrid->addWidget(AControl, ARow, ACol * 2 + 1, 1, ASpan * 2 - 1);
}

QLineEdit* TfELPBoundSectionForm::AddEdit(int ARow, int ACol, const char* AName, const QString& ALabel,
                                          const QString& APath, TObject* ASample, int ASpan)
{
    auto* e = new QLineEdit(FPanel);
    e->setObjectName(QString::fromLatin1(AName));
    AddControl(ARow, ACol, e, ALabel, ASpan);
    BindEditText(nullptr, FBindings.get(), e, FBindingSupport->BindScope(), APath, dirBidirectional, ASample);
    return e;
}

QLineEdit* TfELPBoundSectionForm::AddReadOnlyEdit(int ARow, int ACol, const char* AName, const QString& ALabel,
                                                  const QString& APath, TObject* ASample, int ASpan)
{
    QLineEdit* e = AddEdit(ARow, ACol, AName, ALabel, APath, ASample, ASpan);
    e->setReadOnly(true);
    if (FReadOnlyLook == TReadOnlyLook::ButtonFaceTabStop)
        ButtonFace(e);
    else
        e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

THbDateTimeEdit* TfELPBoundSectionForm::AddDateEdit(int ARow, int ACol, const char* AName, const QString& ALabel,
                                                    const QString& APath, bool ADateTime, const QString& AFormat)
{
    auto* e = new THbDateTimeEdit(FPanel);
    e->setObjectName(QString::fromLatin1(AName));
    e->SetKind(ADateTime ? dtkDateTimeEh : dtkDateEh);
    e->SetEditFormat(AFormat);
    AddControl(ARow, ACol, e, ALabel, 1);
    BindDateTimeEditValue(nullptr, FBindings.get(), e, FBindingSupport->BindScope(), APath, dirBidirectional);
    return e;
}

TcxCustomLookupComboBox* TfELPBoundSectionForm::AddLookupCombo(int ARow, int ACol, const char* AName,
                                                               const QString& ALabel, const QString& APath,
                                                               const QString& AKey, const QString& AList, int ARows,
                                                               bool ATabStop)
{
    auto* c = new TcxCustomLookupComboBox(FPanel);
    c->setObjectName(QString::fromLatin1(AName));
    c->setEditable(false);
    c->setMaxVisibleItems(ARows);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    c->Properties().KeyFieldNames = AKey;
    c->Properties().ListFieldNames = AList;
    c->Properties().DropDownSizeable = true;
    if (!ATabStop)
        c->setFocusPolicy(Qt::ClickFocus);
    AddControl(ARow, ACol, c, ALabel, 1);
    BindcxLookupComboBoxEditValue(nullptr, FBindings.get(), c, FBindingSupport->BindScope(), APath, dirBidirectional);
    return c;
}

THbDbNotepadEdit* TfELPBoundSectionForm::AddNotepadEdit(int ARow, int ACol, const char* AName, const QString& ALabel)
{
    auto* e = new THbDbNotepadEdit(FPanel);
    e->setObjectName(QString::fromLatin1(AName));
    AddControl(ARow, ACol, e, ALabel, 1);
    return e;
}

QCheckBox* TfELPBoundSectionForm::AddCheck(int ARow, int ACol, const char* AName, const QString& ACaption,
                                           const QString& APath)
{
    auto* b = new QCheckBox(ACaption, FPanel);
    b->setObjectName(QString::fromLatin1(AName));
    AddControl(ARow, ACol, b, QString(), 1);
    BindControlChecked(nullptr, FBindings.get(), b, FBindingSupport->BindScope(), APath, dirBidirectional);
    return b;
}

QRadioButton* TfELPBoundSectionForm::AddRadio(int ARow, int ACol, const char* AName, const QString& ACaption,
                                              const QString& APath)
{
    auto* b = new QRadioButton(ACaption, FPanel);
    b->setObjectName(QString::fromLatin1(AName));
    // the model keeps the pair exclusive; each button follows its own flag
    b->setAutoExclusive(false);
    AddControl(ARow, ACol, b, QString(), 1);
    BindControlChecked(nullptr, FBindings.get(), b, FBindingSupport->BindScope(), APath, dirBidirectional);
    return b;
}

QLabel* TfELPBoundSectionForm::AddLabel(int ARow, int ACol, const char* AName, const QString& ACaption, int ASpan)
{
    auto* l = new QLabel(ACaption, FPanel);
    l->setObjectName(QString::fromLatin1(AName));
    FGrid->addWidget(l, ARow, ACol * 2, 1, ASpan * 2);
    return l;
}

void TfELPBoundSectionForm::LookupSet(TcxCustomLookupComboBox* ACombo, TDataSet* AList)
{
    TDataSource* old = ACombo->Properties().ListSource;
    bool open = AList != nullptr;
    if (AList && !AList->Active()) {
        try {
            AList->Open();
        } catch (const std::exception&) {
            // the carrier's dictionary not downloaded yet: the combo stays
            // without its list rather than the note without its window
            open = false;
        }
    }
    if (open) {
        ACombo->Properties().ListSource = CreateDataSource(AList, ACombo->ComponentOwner());
    } else {
        ACombo->Properties().ListSource = nullptr;
    }
    delete old;
    const Variant v = ACombo->EditValue();
    ACombo->RefreshList();
    ACombo->SetEditValue(Variant::Null());
    ACombo->SetEditValue(v);
}

void TfELPBoundSectionForm::LookupPrepare(TcxCustomLookupComboBox* ACombo, const IPtr<IHbDataSetFactory>& AFactory,
                                          const QString& AKey, const QString& AList)
{
    ACombo->Properties().KeyFieldNames = AKey;
    ACombo->Properties().ListFieldNames = AList;
    LookupSet(ACombo, AFactory ? AFactory->CreateDataSet(ACombo->ComponentOwner()) : nullptr);
}

void TfELPBoundSectionForm::PrepareKeyboardGroups(const IPtr<IQDEditControlsPrepareContextMenu>& APreparator,
                                                  const QList<QPair<QList<QWidget*>, TKeyboard>>& AGroups)
{
    if (!APreparator)
        return;
    QList<IPtr<IHbRefreshable>> items;
    for (const auto& g : AGroups)
        if (IPtr<IHbRefreshable> r = APreparator->Prepare(g.first, g.second))
            items << r;
    FControlsPrepareRefreshable = IPtr<IHbRefreshable>(new THbRefreshableGroup(items));
}

void TfELPBoundSectionForm::AttachData(TObject* AData, const IPtr<IDocumentSectionEditVM>& ASection, bool ACaption)
{
    // another object first lets the previous one go
    FBindingSupport->Detach();
    FSection = ASection;
    if (AData)
        FBindingSupport->Attach(AData);
    if (ACaption && FSection)
        FSection->SetCaption(windowTitle());
}

void TfELPBoundSectionForm::DetachData()
{
    FBindingSupport->Detach();
    FSection = nullptr;
}

bool TfELPBoundSectionForm::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::FocusIn && FEntry && FSection)
        FSection->Enter();
    return QWidget::eventFilter(AWatched, AEvent);
}

bool TfELPBoundSectionForm::event(QEvent* AEvent)
{
    // the keyboard menus follow a window made again
    const bool r = QWidget::event(AEvent);
    if (AEvent->type() == QEvent::WinIdChange && FControlsPrepareRefreshable)
        FControlsPrepareRefreshable->Refresh();
    return r;
}
