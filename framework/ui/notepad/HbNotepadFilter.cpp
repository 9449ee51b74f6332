/*
 * Builds the filter controls shown with a notepad and turns their state into filtering of the
 * notepad's data set. A service's CreateFilterControl makes the frame; user changes then pass
 * through FilterChanged, which respects the lock, to the frame's DoFilterChanged. A check box
 * passes its state and the frame's service to ApplyFilter of its options, while a text edit calls
 * a notifier that filters the rows again. Controls are filled in before they get a service,
 * because receiving one applies the filter at once.
 */
#include "framework/ui/notepad/HbNotepadFilter.h"
#include "framework/data/HbDataSetDelegates.h"
#include "framework/ui/HbStdCtrls.h"
#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
const char* const STextHint = "< Wpisz szukany tekst >";

QWidget* AsParent(QObject* owner)
{
    // Yields null for an owner that is not a widget; the frame then has no Qt parent to delete it.
    return qobject_cast<QWidget*>(owner);
}
} // namespace

// ---------------------------------------------------------------- frame

THbNotepadFilterFrame::THbNotepadFilterFrame(QWidget* parent)
    : QWidget(parent), FFilterState(new THbLockCounter()), FFilterStateRef(FFilterState)
{
}

THbNotepadFilterFrame::~THbNotepadFilterFrame()
{
    FFilterService.reset();
}

HRESULT THbNotepadFilterFrame::QueryInterface(const TGUID& iid, void** obj)
{
    if (iid == INotepadFilter::IID || iid == IInterface::IID) {
        *obj = static_cast<INotepadFilter*>(this);
        return S_OK;
    }
    *obj = nullptr;
    return E_NOINTERFACE;
}

void THbNotepadFilterFrame::SetFilterService(const IPtr<INotepadFilterService>& value)
{
    const bool changed = value != FFilterService;
    // Stored before DoFilterChanged runs, since the check box reads the service back through
    // GetFilterService. The lock is not asked here: it holds back FilterChanged only. Setting the
    // same service again applies nothing.
    FFilterService = value;
    if (changed && FFilterService)
        DoFilterChanged();
}

void THbNotepadFilterFrame::FilterChanged()
{
    if (FFilterState->Enabled())
        DoFilterChanged();
}

// ---------------------------------------------------------------- check-box filters

QObject* THbNotepadFilterCheckBoxBase::CreateFilterControl(QObject* owner)
{
    auto* frame = new TfrNotepadFilterCheckBox(AsParent(owner));
    // Needed before a service arrives: without options DoFilterChanged does nothing.
    frame->SetOptions(this);
    frame->chkFilter()->setText(CheckBoxCaption);
    frame->chkFilter()->setToolTip(CheckBoxHint);
    // the state is set before a service is given: nothing is applied yet
    frame->chkFilter()->setChecked(CheckBoxChecked);
    // The frame counts the link, while the link only watches the frame through a QPointer, so the
    // two do not keep each other alive.
    if (CheckBoxCheckedStore == vsStore)
        frame->SetStoreLink(IPtr<IHbFormStoreLink>(new THbNotepadFilterCheckBoxStoreLink(frame)));
    return frame;
}

void THbNotepadFilterCheckBoxBase::AssignTo(TPersistent* dest) const
{
    // Each class in the chain copies its own fields if the target has them, then passes the call
    // up, so a target of a base type still receives the base's fields.
    if (auto* d = dynamic_cast<THbNotepadFilterCheckBoxBase*>(dest)) {
        d->CheckBoxCaption = CheckBoxCaption;
        d->CheckBoxChecked = CheckBoxChecked;
        d->CheckBoxCheckedStore = CheckBoxCheckedStore;
        d->CheckBoxHint = CheckBoxHint;
    }
    TNotepadFilterServiceBase::AssignTo(dest);
}

namespace {
TDataSet* ServiceDataSet(const IPtr<INotepadFilterService>& service)
{
    IPtr<IHbNotepadData> data = service ? service->GetData() : nullptr;
    return data ? data->GetDataSet() : nullptr;
}
} // namespace

void THbNotepadFilterCheckBoxJoin::ApplyFilter(bool checked, const IPtr<INotepadFilterService>& service)
{
    // Unchecking hands over an empty join, which replaces the one set when the box was checked.
    const QString join = checked ? SQLJoin : QString();
    IPtr<IHbNotepadData> data = service ? service->GetData() : nullptr;
    if (!data)
        return;
    // no query of the system's options reads the join; the options keep it
    if (auto* options = dynamic_cast<THbCustomNotepadDataOptionsSQLBase*>(data->GetOptions()))
        options->SetSQLJoin(join);
    TDataSet* ds = data->GetDataSet();
    // Sampled before SQLPrepare, so the answer tells how the data set stood beforehand. One that
    // was closed is not refreshed here.
    const bool wasOpen = ds && ds->Active();
    IPtr<IHbNotepadSQLSupport> sql;
    if (data->GetOptions() && Supports<IHbNotepadSQLSupport>(static_cast<TObject*>(data->GetOptions()), &sql))
        sql->SQLPrepare();
    if (wasOpen)
        data->Refresh();
}

void THbNotepadFilterCheckBoxJoin::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbNotepadFilterCheckBoxJoin*>(dest))
        d->SQLJoin = SQLJoin;
    THbNotepadFilterCheckBoxBase::AssignTo(dest);
}

void THbNotepadFilterCheckBoxDataSetFilter::ApplyFilter(bool checked, const IPtr<INotepadFilterService>& service)
{
    if (TDataSet* ds = ServiceDataSet(service)) {
        // Filtering stays on in both states; unchecking swaps in the other text instead of
        // switching the filter off.
        ds->SetFilter(checked ? FilterChecked : FilterUnchecked);
        ds->SetFiltered(true);
    }
}

void THbNotepadFilterCheckBoxDataSetFilter::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbNotepadFilterCheckBoxDataSetFilter*>(dest)) {
        d->FilterChecked = FilterChecked;
        d->FilterUnchecked = FilterUnchecked;
    }
    THbNotepadFilterCheckBoxBase::AssignTo(dest);
}

void THbNotepadFilterCheckBoxDataSetFiltered::ApplyFilter(bool checked, const IPtr<INotepadFilterService>& service)
{
    // With Negative false a checked box turns filtering on (true != false); with Negative true the
    // same box turns it off (true != true).
    if (TDataSet* ds = ServiceDataSet(service))
        ds->SetFiltered(checked != Negative);
}

void THbNotepadFilterCheckBoxDataSetFiltered::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbNotepadFilterCheckBoxDataSetFiltered*>(dest))
        d->Negative = Negative;
    THbNotepadFilterCheckBoxBase::AssignTo(dest);
}

TfrNotepadFilterCheckBox::TfrNotepadFilterCheckBox(QWidget* parent) : THbNotepadFilterFrame(parent), FCheck(new QCheckBox(this))
{
    FCheck->setObjectName(QStringLiteral("chkFilter"));
    setMinimumHeight(FCheck->sizeHint().height() + 8);
    // QCheckBox emits clicked for user action but not for setChecked, so setting the initial state
    // in CreateFilterControl triggers no filtering.
    connect(FCheck, &QCheckBox::clicked, this, [this] { chkFilterClick(); });
}

TfrNotepadFilterCheckBox::~TfrNotepadFilterCheckBox() = default;

HRESULT TfrNotepadFilterCheckBox::QueryInterface(const TGUID& iid, void** obj)
{
    // Unlike the frame itself the link is reference counted, so the caller gets a reference of its
    // own to release. Without a link the request falls through to the base, which refuses it.
    if (iid == IHbFormStoreLink::IID && FStoreLink) {
        *obj = static_cast<IHbFormStoreLink*>(FStoreLink.get());
        FStoreLink->_AddRef();
        return S_OK;
    }
    return THbNotepadFilterFrame::QueryInterface(iid, obj);
}

void TfrNotepadFilterCheckBox::SetChecked(bool value)
{
    if (FCheck->isChecked() == value)
        return;
    FCheck->setChecked(value);
    // Called by hand because setChecked emits no clicked signal; without it the box would change
    // but the filter would not.
    chkFilterClick();
}

void THbNotepadFilterCheckBoxStoreLink::Load(TStoreLink* link)
{
    TfrNotepadFilterCheckBox* frame = FFrame.data();
    if (!frame || !link->Storage())
        return;
    // The current state goes along as the second argument; if that same value comes back,
    // SetChecked finds no change and the filter is not applied again.
    frame->SetChecked(link->Storage()->DoReadBoolean(QStringLiteral("Filter_CheckBox_Checked"),
                                                     frame->chkFilter()->isChecked()));
}

void THbNotepadFilterCheckBoxStoreLink::Save(TStoreLink* link)
{
    if (TfrNotepadFilterCheckBox* frame = FFrame.data(); frame && link->Storage())
        link->Storage()->DoWriteBoolean(QStringLiteral("Filter_CheckBox_Checked"), frame->chkFilter()->isChecked());
}

void TfrNotepadFilterCheckBox::chkFilterClick()
{
    FilterChanged();
    // Remembering does not depend on the lock: a click made while it is engaged is not applied but
    // is still recorded. With vsNever the options keep their configured state, so the next control
    // starts from that.
    if (FOptions && FOptions->CheckBoxCheckedStore != vsNever)
        FOptions->CheckBoxChecked = FCheck->isChecked();
}

void TfrNotepadFilterCheckBox::DoFilterChanged()
{
    if (IPtr<INotepadFilterService> service = GetFilterService(); service && FOptions)
        FOptions->ApplyFilter(FCheck->isChecked(), service);
}

void TfrNotepadFilterCheckBox::resizeEvent(QResizeEvent* event)
{
    THbNotepadFilterFrame::resizeEvent(event);
    const QMargins m = contentsMargins();
    // The width is held at zero or more: a frame 5 wide with margins of 4 on each side would
    // otherwise give -3.
    FCheck->setGeometry(m.left(), m.top(), std::max(0, width() - m.left() - m.right()), FCheck->sizeHint().height());
}

// ---------------------------------------------------------------- text filter

QObject* THbNotepadTextFilterBase::CreateFilterControl(QObject* owner)
{
    auto* frame = new TfrNotepadTextFilter(AsParent(owner));
    PrepareFilterControl(frame);
    return frame;
}

void THbNotepadTextFilterTextInAnyField::PrepareFilterControl(TfrNotepadTextFilter* frame)
{
    // The notifier gets the field names as they are now; later changes to FieldNames do not reach
    // a control already prepared. The text is read through the getter, so each check can see what
    // the edit holds then.
    frame->SetFilterChangedNotifier(IPtr<IHbNotifiable>(
        new THbNotepadTextFilterTextInAnyFieldNotifier(GetData(), FieldNames, CreateEditTextGetter(frame->btnText()))));
}

void THbNotepadTextFilterTextInAnyField::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbNotepadTextFilterTextInAnyField*>(dest))
        d->FieldNames = FieldNames;
    THbNotepadTextFilterBase::AssignTo(dest);
}

TfrNotepadTextFilter::TfrNotepadTextFilter(QWidget* parent) : THbNotepadFilterFrame(parent), FEdit(new QLineEdit(this))
{
    FEdit->setObjectName(QStringLiteral("btnText"));
    FEdit->setPlaceholderText(QString::fromUtf8(STextHint));
    // the clear button shows only while there is text
    FEdit->setClearButtonEnabled(true);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(FEdit);
    FEdit->installEventFilter(this);
    connect(FEdit, &QLineEdit::textChanged, this, [this] { btnTextChange(); });
    // Sets the italic look for the empty edit. No notifier is set yet, so no filtering results.
    btnTextChange();
}

void TfrNotepadTextFilter::btnTextChange()
{
    // The font is set on the frame and the edit inherits it, so the hint appears in italics and
    // typed text upright.
    QFont f = font();
    f.setItalic(FEdit->text().isEmpty());
    setFont(f);
    FilterChanged();
}

void TfrNotepadTextFilter::DoFilterChanged()
{
    if (FNotifier)
        FNotifier->Notify();
}

bool TfrNotepadTextFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FEdit && event->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Down && k->modifiers() == Qt::NoModifier) {
            // The focus chain is a ring, so the walk ends on returning to the edit. Down moves to
            // the first visible, enabled widget that accepts Tab focus; the key release is
            // consumed even if there is none.
            for (QWidget* w = FEdit->nextInFocusChain(); w && w != FEdit; w = w->nextInFocusChain())
                if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                    w->setFocus(Qt::TabFocusReason);
                    break;
                }
            return true;
        }
        if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::ControlModifier) {
            // Clearing emits textChanged when there was text, and that runs the filter again.
            FEdit->clear();
            return true;
        }
    }
    return THbNotepadFilterFrame::eventFilter(watched, event);
}

THbNotepadTextFilterTextInAnyFieldNotifier::THbNotepadTextFilterTextInAnyFieldNotifier(
    const IPtr<IHbNotepadData>& data, const QStringList& fieldNames, const IPtr<IHbGetText>& textGetter)
    : FData(data), FFieldNames(fieldNames), FTextGetter(textGetter)
{
}

THbNotepadTextFilterTextInAnyFieldNotifier::~THbNotepadTextFilterTextInAnyFieldNotifier() = default;

void THbNotepadTextFilterTextInAnyFieldNotifier::Notify()
{
    TDataSet* ds = FData ? FData->GetDataSet() : nullptr;
    if (!ds)
        return;
    // The row filter is installed once per data set, not on every keystroke; a different data set
    // gets a new one.
    if (ds != FDataSet) {
        // the row filter holds its condition itself: it outlives this notifier
        IPtr<IHbDataSetCondition> condition(new THbDataSetConditionAnyFieldContainsText(FFieldNames, FTextGetter));
        ds->SetOnFilterRecord([condition](TDataSet* d, bool& accept) { accept = condition->Check(d); });
        FDataSet = ds;
    }
    ds->DisableControls();
    try {
        // Switching filtering off and on makes the data set test its rows again, as the changed
        // text alone does not. Controls are disabled meanwhile to hide the unfiltered stage, and
        // enabled again on the exception path too, because the calls must balance.
        ds->SetFiltered(false);
        ds->SetFiltered(true);
    } catch (...) {
        ds->EnableControls();
        throw;
    }
    ds->EnableControls();
}

void RegisterHbNotepadFilterTypes()
{
    const QString id = QString::fromLatin1(HB_NOTEPAD_FILTER_OPTIONS_ID);
    RegisterSelectedClass(id, THbNotepadFilterCheckBoxJoin::StaticClass());
    RegisterSelectedClass(id, THbNotepadFilterCheckBoxDataSetFilter::StaticClass());
    // Registered by class alone, without the options id used for the two above.
    RegisterClass(THbNotepadFilterCheckBoxDataSetFiltered::StaticClass());
}

void UnregisterHbNotepadFilterTypes()
{
    const QString id = QString::fromLatin1(HB_NOTEPAD_FILTER_OPTIONS_ID);
    UnRegisterSelectedClass(id, THbNotepadFilterCheckBoxJoin::StaticClass());
    UnRegisterSelectedClass(id, THbNotepadFilterCheckBoxDataSetFilter::StaticClass());
}
