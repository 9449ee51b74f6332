/*
 * Lets the user pick a document type from a list and turns the chosen row into a document id. The
 * selector builds a view-model over the registry, preselects the row of the incoming id and shows
 * the form, which binds the list's current row to DocTypeIndex in both directions. Names and ids
 * are matched by position only, so the registry must give both in the same order.
 */
#include "documents/edit/widgets/uDocumentUI.SelectDocType.h"

#include "documents/edit/uDocumentEditVM.Objects.h"
#include "platform/rtl/Exceptions.h"
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
void RegisterListIndex()
{
    // One registration serves every form of the process; a row of -1 (no selection) passes through
    // both ways unchanged.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterBindControlProperty(BindControlProperty<QListWidget>(
        QStringLiteral("ItemIndex"), [](const QListWidget* w) { return Variant(int32_t(w->currentRow())); },
        [](QListWidget* w, const Variant& v) { w->setCurrentRow(int(v.ToInt64())); }));
}
} // namespace

TfDocumentSelect::TfDocumentSelect(QWidget* parent) : THbForm(parent)
{
    RegisterListIndex();
    setObjectName(QStringLiteral("fDocumentSelect"));
    setWindowTitle(QStringLiteral("Wybór dokumentu"));
    SetDialogFrame(this);
    auto* main = new QVBoxLayout(this);
    lblDocuments = new QLabel(QStringLiteral("Dokumenty:"), this);
    lblDocuments->setObjectName(QStringLiteral("lblDocuments"));
    lstDocuments = new QListWidget(this);
    lstDocuments->setObjectName(QStringLiteral("lstDocuments"));
    lblDocuments->setBuddy(lstDocuments);
    main->addWidget(lblDocuments);
    main->addWidget(lstDocuments, 1);
    auto* buttons = new QHBoxLayout;
    Buttons = CreateDialogButtons(this, buttons);
    main->addLayout(buttons);
    connect(Buttons.actOk, &QAction::triggered, this, [this] {
        if (Buttons.actOk->isEnabled())
            accept();
    });

    // The support gets a raw pointer to the list, so the list is declared first and destroyed
    // last.
    FBindings = std::make_unique<TBindingsList>();
    FSupport = IPtr<THbBindingSupport>(new THbBindingSupport(FBindings.get()));
    CreateBindExpression(nullptr, FBindings.get(), lstDocuments, QStringLiteral("ItemIndex"), FSupport->BindScope(),
                         QStringLiteral("DocTypeIndex"), dirBidirectional);
    // a click pushes the row at once
    connect(lstDocuments, &QListWidget::currentRowChanged, this, [this] {
        // The row reaches DocTypeIndex before the buttons are refreshed, so their state is worked
        // out from the new choice.
        TBindings::Notify(lstDocuments, QStringLiteral("ItemIndex"));
        UpdateForm();
    });
    // A disabled button ignores click(), so a double click cannot get past a blocked OK.
    connect(lstDocuments, &QListWidget::itemDoubleClicked, this, [this] { Buttons.btnOk->click(); });
    resize(320, 260);
    lstDocuments->setFocus();
}

TfDocumentSelect::~TfDocumentSelect()
{
    Detach();
}

void TfDocumentSelect::Detach()
{
    if (FSupport)
        FSupport->Detach();
    Buttons.actOk->SetProcess(nullptr);
}

void TfDocumentSelect::SetViewModel(const IPtr<IDocumentTypeSelectVM>& AViewModel)
{
    Detach();
    FViewModel = AViewModel;
    if (!FViewModel)
        return;
    // Read before the list is cleared and refilled, since both can move the current row; it is set
    // again only after Attach.
    const int chosen = FViewModel->GetData()->DocTypeIndex();
    lstDocuments->clear();
    for (const QString& name : FViewModel->Names()) {
        auto* item = new QListWidgetItem(name, lstDocuments);
        item->setSizeHint(QSize(0, 18));
    }
    FSupport->Attach(FViewModel->GetData());
    lstDocuments->setCurrentRow(chosen);
    Buttons.actOk->SetProcess(FViewModel->GetExecuteProcess());
    UpdateForm();
}

void TfDocumentSelect::UpdateForm()
{
    Buttons.Refresh();
    // Comes after Refresh so that a list without a chosen row has the last word and keeps OK
    // disabled.
    if (lstDocuments->currentRow() < 0)
        Buttons.btnOk->setEnabled(false);
}

bool TQDDocumentEditIdSelectorView::Select(QString& ADocumentId)
{
    return Select(ADocumentId, IPtr<IDocumentTypeDataProcess>(new THbAsceticDataNilProcess), QString());
}

bool TQDDocumentEditIdSelectorView::Select(QString& ADocumentId, const IPtr<IDocumentTypeDataProcess>& AAction,
                                           const QString& ACaption)
{
    const QStringList names = FRegistry->Names();
    IPtr<TQDDocumentEditIdSelectorVM> vm(new TQDDocumentEditIdSelectorVM(FRegistry, AAction));
    QString name;
    // An id unknown to the registry leaves the view-model's initial index as it is.
    if (FRegistry->NameById(ADocumentId, name))
        vm->GetData()->SetDocTypeIndex(int32_t(names.indexOf(name)));
    std::unique_ptr<TfDocumentSelect> form(new TfDocumentSelect(qApp ? QApplication::activeWindow() : nullptr));
    if (!ACaption.isEmpty())
        form->setWindowTitle(ACaption);
    form->SetViewModel(IPtr<IDocumentTypeSelectVM>(vm.get()));
    const bool ok = ShowForm ? ShowForm(form.get()) : ExecuteParamsForm(form.get());
    form->SetViewModel(nullptr);
    form.reset();
    // On cancel ADocumentId keeps its old value.
    if (!ok)
        return false;
    const int index = vm->GetData()->DocTypeIndex();
    const QStringList ids = FRegistry->IdValues();
    // With three ids, rows 0 to 2 pass, while -1 and 3 throw before ADocumentId is changed.
    if (index < 0 || index >= ids.size())
        throw EArgumentOutOfRangeException(QStringLiteral("value"));
    ADocumentId = ids.at(index);
    return true;
}
