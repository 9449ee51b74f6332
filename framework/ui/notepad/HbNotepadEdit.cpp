/*
 * Implements a line edit that shows one text field of a record and keeps an id beside it, both
 * usually picked from a notepad's modal list. A choice runs from a button or key through
 * NotepadSelect and NotepadShow to NotepadSetData, which copies id, text and mapped fields and
 * then writes the record. Changes in the record come back through the data link to DataChanged,
 * which reloads id, text and section values. Three pieces of shared state stop these two paths
 * from feeding each other: the link's hold counter, FWritingData and FNotepadDataSetting.
 * Delegates, mostly installed by preparators, add join and where clauses to the notepad's query
 * while its list is open.
 */
#include "framework/ui/notepad/HbNotepadEdit.h"
#include "framework/ui/notepad/HbDbQueryUtils.h"
#include "framework/ui/notepad/HbNotepadData.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>

namespace {

// Any bit set in the top byte means the number is not a plain colour, so the palette role is used
// instead. Otherwise the lowest byte is red: 0x00FF8000 gives red 0, green 128, blue 255.
QColor ToQColor(TColor c, const QPalette& palette, QPalette::ColorRole role)
{
    if (uint32_t(c) & 0xFF000000u)
        return palette.color(role);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Runs at scope end.
template <class F>
struct Finally {
    F f;
    // Runs on normal return, early return and exception alike. Several of these in one scope run
    // in reverse order of declaration, which UpdateData depends on.
    ~Finally() { f(); }
};
// Lets a guard be written as Finally name{lambda}, since the type of a lambda cannot be spelled
// out.
template <class F>
Finally(F) -> Finally<F>;

} // namespace

// ---------------------------------------------------------------- buttons

THbNotepadEditButton::THbNotepadEditButton(THbCustomDbNotepadEdit* edit, TButtonKind kind)
    : QToolButton(edit), FEdit(edit), FKind(kind), FShortCut(DefaultShortCut(kind))
{
    // Without this the button would take over the text cursor of the line edit it sits in.
    setCursor(Qt::ArrowCursor);
    // A click must leave the keyboard focus where it is, so that the edit does not lose it to its
    // own button.
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    LoadGlyph();
    // A helper button does nothing here; whoever added it connects to clicked itself.
    connect(this, &QToolButton::clicked, this, [this] {
        if (FKind == bkSelect)
            FEdit->ButtonClickSelect();
        else if (FKind == bkDelete)
            FEdit->ButtonClickDelete();
    });
}

// Helpers get an empty sequence, which keyPressEvent skips when it looks for a matching button.
QKeySequence THbNotepadEditButton::DefaultShortCut(TButtonKind kind)
{
    switch (kind) {
    case bkSelect:
        return QKeySequence(Qt::ControlModifier | Qt::Key_Return);
    case bkDelete:
        return QKeySequence(Qt::ControlModifier | Qt::Key_Delete);
    default:
        return QKeySequence();
    }
}

// Select and delete may each exist once per edit, while helpers may repeat. The check comes before
// any change, so a refused kind leaves the button as it was. The shortcut falls back to the new
// kind's default, so a custom one must be set again afterwards.
void THbNotepadEditButton::SetKind(TButtonKind value)
{
    if (value == FKind)
        return;
    if (value != bkHelper && FEdit->HasNotepadButton(value))
        throw Exception(QStringLiteral("Przycisk o podanego typu (Integer(%d)) istnieje w notatniku."),
                        {Variant(int(value))});
    FKind = value;
    FShortCut = DefaultShortCut(value);
    LoadGlyph();
    FEdit->OrderButtons();
}

void THbNotepadEditButton::LoadGlyph()
{
    const char* name = FKind == bkSelect ? "dbeditnotat" : FKind == bkDelete ? "dbeditclear" : nullptr;
    if (!name)
        return;
    // a missing picture leaves the button without one
    const QIcon icon(QStringLiteral(":/notepad/%1.svg").arg(QLatin1String(name)));
    // An icon can list no sizes and still be able to draw itself, so a trial pixmap is asked for
    // before the picture is given up.
    if (!icon.availableSizes().isEmpty() || !icon.pixmap(16, 16).isNull())
        setIcon(icon);
    setIconSize(QSize(16, 16));
}

// A positive FWidth wins. Otherwise the picture decides: a 16 pixel glyph gives 16 + 6 = 22, a
// button without a picture 10 + 6 = 16.
int THbNotepadEditButton::EffectiveWidth() const
{
    if (FWidth > 0)
        return FWidth;
    return (icon().isNull() ? 10 : iconSize().width()) + 6;
}

void THbNotepadEditButton::Assign(const THbNotepadEditButton* source)
{
    // Must come first, because SetKind resets the shortcut that the next line copies. It throws if
    // the target's edit already has another button of this select or delete kind.
    SetKind(source->FKind);
    FShortCut = source->FShortCut;
    FWidth = source->FWidth;
    // The other kinds load their picture in LoadGlyph; a helper has no built-in one, so it is
    // taken from the source.
    if (source->FKind == bkHelper)
        setIcon(source->icon());
    setToolTip(source->toolTip());
}

// ---------------------------------------------------------------- field mappings

QString THbNotepadEditFieldMapping::DisplayName() const
{
    return QStringLiteral("%1 -> %2").arg(NotepadFieldName, DataFieldName);
}

THbNotepad* THbNotepadEditFieldMapping::FindNotepad() const
{
    // The cast relies on mappings being created inside THbNotepadEditFieldsMappings; a mapping
    // outside a collection gives null.
    auto* owner = static_cast<THbNotepadEditFieldsMappings*>(Collection());
    return owner && owner->NotepadEdit() ? owner->NotepadEdit()->FindNotepad() : nullptr;
}

// Copies one field from the notepad's data set into the edit's record. Inactive mappings and those
// without fmoSet are skipped. The fields found are used without a null test, so both names must
// exist in their data sets.
void THbNotepadEditFieldMapping::ValueSet(TDataSet* source, TDataSet* dest) const
{
    if (!Active || !Operations.Contains(fmoSet))
        return;
    TField* d = dest->FieldByName(DataFieldName);
    if (Action == fmaClear) {
        d->Clear();
        return;
    }
    // Looked up after the clear branch, so a mapping that only clears needs no valid
    // NotepadFieldName.
    TField* s = source->FieldByName(NotepadFieldName);
    // Going through text lets the two fields differ in type; the other way passes the value on as
    // it is.
    if (SetValueKind == fmskUseText)
        d->SetAsString(s->AsString());
    else
        d->SetValue(s->Value());
}

// Counterpart of ValueSet for an emptied edit. It looks at fmoClear and ignores Action. An empty
// ClearValue makes the field null; any other one is written as text or as a value, depending on
// ClearValueAsText.
void THbNotepadEditFieldMapping::ValueClear(TDataSet* dest) const
{
    if (!Active || !Operations.Contains(fmoClear))
        return;
    TField* d = dest->FieldByName(DataFieldName);
    if (ClearValue.IsClear())
        d->Clear();
    else if (ClearValueAsText)
        d->SetAsString(ClearValue.ToString());
    else
        d->SetValue(ClearValue);
}

void THbNotepadEditFieldMapping::AssignTo(TPersistent* dest) const
{
    if (auto* m = dynamic_cast<THbNotepadEditFieldMapping*>(dest)) {
        m->Active = Active;
        m->DataFieldName = DataFieldName;
        m->NotepadFieldName = NotepadFieldName;
        m->Tag = Tag;
        m->Action = Action;
        m->ClearValue = ClearValue;
        m->ClearValueAsText = ClearValueAsText;
        m->Operations = Operations;
        m->SetValueKind = SetValueKind;
        return;
    }
    // A destination of another type is left to the base class.
    TCollectionItem::AssignTo(dest);
}

THbNotepadEditFieldsMappings::THbNotepadEditFieldsMappings(THbCustomDbNotepadEdit* edit)
    : TOwnedCollection(nullptr, THbNotepadEditFieldMapping::StaticClass()), FNotepadEdit(edit)
{
}

// Sets the four given properties; Active, Action, Tag and the clear value keep the defaults of a
// new item. The collection owns the returned mapping.
THbNotepadEditFieldMapping* THbNotepadEditFieldsMappings::Add(const QString& dataFieldName,
                                                              const QString& notepadFieldName,
                                                              THbFieldMappingSetKind setValueKind,
                                                              THbFieldMappingOperations operations)
{
    auto* m = static_cast<THbNotepadEditFieldMapping*>(TCollection::Add());
    m->DataFieldName = dataFieldName;
    m->NotepadFieldName = notepadFieldName;
    m->SetValueKind = setValueKind;
    m->Operations = operations;
    return m;
}

// Switches groups of mappings. With tags 1, 1, 2 a call with tag 1, value true and negateOthers
// true gives on, on, off. Without negateOthers the third keeps its state.
void THbNotepadEditFieldsMappings::ActivateByTag(int tag, bool value, bool negateOthers)
{
    for (int i = 0; i < Count(); ++i) {
        if (Items(i)->Tag == tag)
            Items(i)->Active = value;
        else if (negateOthers)
            Items(i)->Active = !value;
    }
}

// Returns the first match in collection order, ignoring case in the name. An empty action set
// accepts any action, and null means that nothing matched.
THbNotepadEditFieldMapping* THbNotepadEditFieldsMappings::FindByDestFieldName(const QString& fieldName,
                                                                              bool activeOnly,
                                                                              THbFieldMappingActionSet actions) const
{
    for (int i = 0; i < Count(); ++i) {
        THbNotepadEditFieldMapping* m = Items(i);
        if (m->DataFieldName.compare(fieldName, Qt::CaseInsensitive) == 0 && (m->Active || !activeOnly) &&
            (actions.IsEmpty() || actions.Contains(m->Action)))
            return m;
    }
    return nullptr;
}

// For callers that need the mapping to exist: the same search as FindByDestFieldName, but a miss
// raises EFieldMappingNotFound.
THbNotepadEditFieldMapping* THbNotepadEditFieldsMappings::GetByDestFieldName(const QString& fieldName,
                                                                             bool activeOnly,
                                                                             THbFieldMappingActionSet actions) const
{
    if (THbNotepadEditFieldMapping* m = FindByDestFieldName(fieldName, activeOnly, actions))
        return m;
    throw EFieldMappingNotFound(
        QStringLiteral("Nie znaleziono mapowania dla pola o nazwie: %s i określonych warunkach."), {Variant(fieldName)});
}

// Runs in collection order, so when two active mappings write the same field, the later one stays.
void THbNotepadEditFieldsMappings::ValuesSet(TDataSet* source, TDataSet* dest) const
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->ValueSet(source, dest);
}

void THbNotepadEditFieldsMappings::ValuesClear(TDataSet* dest) const
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->ValueClear(dest);
}

// ---------------------------------------------------------------- section view

int THbSectionWidth::PixelWidth(int clientWidth) const
{
    // Zero or less means not set, which CheckWidth reads as no limit.
    if (Value <= 0)
        return 0;
    // Percentages are cut to whole pixels: 33 percent of 250 gives 82.
    return Kind == swkPercent ? Value * clientWidth / 100 : Value;
}

// The maximum is applied last and so wins over a larger minimum. With minimum 100 and maximum 80,
// a result of 50 first becomes 100 and then 80.
int THbNotepadEditSectionWidth::CheckWidth(int result, int clientWidth) const
{
    const int mn = FMinWidth.PixelWidth(clientWidth);
    if (mn > 0 && mn > result)
        result = mn;
    const int mx = FMaxWidth.PixelWidth(clientWidth);
    if (mx > 0 && mx < result)
        result = mx;
    return result;
}

// Without FitToText the start value is 0, so the result is the minimum width, or 0 if there is
// none. CalcEditRect takes 0 as a sign that the text should fill the free space.
int THbNotepadEditSectionWidth::SectionWidthCalc(const QString& text, const QFontMetrics& metrics,
                                                 int clientWidth) const
{
    return CheckWidth(FFitToText ? metrics.horizontalAdvance(text) : 0, clientWidth);
}

void THbNotepadEditSectionWidth::Assign(const THbNotepadEditSectionWidth& source)
{
    SetFitToText(source.FFitToText);
    SetMaxWidth(source.FMaxWidth);
    SetMinWidth(source.FMinWidth);
    SetMarginLeft(source.FMarginLeft);
    SetMarginRight(source.FMarginRight);
}

void THbNotepadEditSectionViewSeparator::SetVisible(bool v)
{
    // A notice ends in THbCustomDbNotepadEdit::SectionsChanged, which relinks the fields and
    // reloads the data, so an unchanged value must not send one.
    if (v != FVisible) {
        FVisible = v;
        Changed();
    }
}

void THbNotepadEditSectionViewSeparator::SetColor(TColor v)
{
    if (v != FColor) {
        FColor = v;
        Changed();
    }
}

void THbNotepadEditSectionViewSeparator::SetWidth(int v)
{
    if (v != FWidth) {
        FWidth = v;
        Changed();
    }
}

// Draws a bar at the left edge and moves the caller's rectangle past it: with left 40 and FWidth 2
// the section itself starts at 42.
void THbNotepadEditSectionViewSeparator::Paint(QPainter& painter, QRect& rect) const
{
    painter.save();
    painter.fillRect(QRect(rect.left(), rect.top(), FWidth, rect.height()),
                     ToQColor(FColor, QApplication::palette(), QPalette::Mid));
    painter.restore();
    rect.setLeft(rect.left() + FWidth);
}

THbNotepadEditSectionView::THbNotepadEditSectionView()
{
    // The lambda holds this view's address, so a view must not move while in use.
    // THbNotepadEditSections keeps each one behind a unique_ptr for that reason to hold even when
    // its list grows.
    auto relay = [this] { Changed(); };
    FSeparator.ChangeClient = relay;
    FWidth.ChangeClient = relay;
}

void THbNotepadEditSectionView::SetFieldName(const QString& v)
{
    if (v != FFieldName) {
        FFieldName = v;
        Changed();
    }
}

void THbNotepadEditSectionView::SetText(const QString& v)
{
    if (v != FText) {
        FText = v;
        Changed();
    }
}

// Caches the formatted text of the field. FFieldValueSet tells an absent field from one whose text
// is empty. No Changed call is made here: DataChanged calls this, and a notice would lead through
// SetDataLinkFields back into DataChanged.
void THbNotepadEditSectionView::SetFieldValue(TDataSet* dataSet)
{
    TField* f = !FFieldName.isEmpty() && dataSet ? dataSet->FindField(FFieldName) : nullptr;
    FFieldValueSet = f != nullptr;
    FFieldValue = f ? f->DisplayText() : QString();
}

// Margins and separator count towards the width before the limits are applied. Text of 60 pixels,
// margins of 4 and 4 and a separator of 1 make 69; a maximum of 50 then cuts this to 50.
int THbNotepadEditSectionView::SectionWidthCalc(const QFontMetrics& metrics, int clientWidth) const
{
    int w = FWidth.FitToText() ? metrics.horizontalAdvance(GetText()) : 0;
    w += FWidth.MarginLeft() + FWidth.MarginRight();
    if (FSeparator.Visible())
        w += FSeparator.Width();
    return FWidth.CheckWidth(w, clientWidth);
}

void THbNotepadEditSectionView::SetChangeClient(THbSectionsChanged client) { FChangeClient = std::move(client); }

// Copies settings through the setters, so the target's owner hears of the changes. The cached
// field value is not copied; the target gets its own at the next SetFieldValue.
void THbNotepadEditSectionView::Assign(const THbNotepadEditSectionView& source)
{
    SetFieldName(source.FFieldName);
    // Copied property by property, because ChangeClient of this separator is bound to this view
    // and must stay.
    FSeparator.SetColor(source.FSeparator.Color());
    FSeparator.SetWidth(source.FSeparator.Width());
    FSeparator.SetVisible(source.FSeparator.Visible());
    SetText(source.GetText());
    FTextDecorator.Assign(&source.FTextDecorator);
    FWidth.Assign(source.FWidth);
}

THbNotepadEditSections::THbNotepadEditSections(THbCustomDbNotepadEdit* edit)
    : FNotepadEdit(edit), FControl(new THbNotepadEditSectionViewControl(edit, this))
{
    // The edit's own text section is not among FItems, yet a change in its width or margins moves
    // the sections too, so it is relayed to the same place.
    edit->NotepadSectionEdit().ChangeClient = [this] { Changed(); };
}

THbNotepadEditSections::~THbNotepadEditSections()
{
    // The control is a child widget of the edit and may already have been deleted with it, hence
    // the test.
    if (FControl) {
        // Detached before deletion, so that the control no longer points at sections that are
        // being destroyed.
        FControl->SetSections(nullptr);
        delete FControl.data();
    }
}

void THbNotepadEditSections::Changed() const
{
    if (FNotepadEdit)
        FNotepadEdit->SectionsChanged();
}

// The list owns the section; the returned pointer is good until Delete, Clear or Assign removes
// it. The notice goes out at once, so the edit is relinked before the caller has set a field name,
// and again when it does.
THbNotepadEditSectionView* THbNotepadEditSections::Add()
{
    FItems.push_back(std::make_unique<THbNotepadEditSectionView>());
    THbNotepadEditSectionView* s = FItems.back().get();
    s->SetChangeClient([this] { Changed(); });
    Changed();
    return s;
}

// The index is not checked and must lie between 0 and Count() - 1.
void THbNotepadEditSections::Delete(int i)
{
    FItems.erase(FItems.begin() + i);
    Changed();
}

void THbNotepadEditSections::Clear()
{
    FItems.clear();
    Changed();
}

// Each name is followed by a semicolon, as in CITY;ZIP; and sections without a field add nothing.
// SetDataLinkFields strips the trailing one.
QString THbNotepadEditSections::FieldNames() const
{
    QString r;
    for (const auto& s : FItems)
        if (!s->FieldName().isEmpty())
            r += s->FieldName() + QLatin1Char(';');
    return r;
}

void THbNotepadEditSections::SetFieldValues(TDataSet* source)
{
    for (const auto& s : FItems)
        s->SetFieldValue(source);
}

void THbNotepadEditSections::SetViewRect(const QRect& viewRect)
{
    if (FControl)
        FControl->setGeometry(viewRect);
}

void THbNotepadEditSections::Assign(const THbNotepadEditSections& source)
{
    FItems.clear();
    for (const auto& s : source.FItems)
        Add()->Assign(*s);
    // Needed for an empty source, where no Add call has told the edit that the old sections are
    // gone.
    Changed();
}

THbNotepadEditSectionViewControl::THbNotepadEditSectionViewControl(THbCustomDbNotepadEdit* edit,
                                                                   THbNotepadEditSections* sections)
    : QWidget(edit), FEdit(edit), FSections(sections)
{
    // Clicks pass through to the edit below, so the strip of sections behaves as part of it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Places the sections from left to right and stops at the first that does not fit. In a control
// 100 wide, widths 60, 60 and 20 give one rectangle from 0 of width 60 and one from 60 of width
// 39; the third is left out. Entry i belongs to section i, and the list may be shorter than the
// sections.
QList<THbNotepadEditSectionViewControl::PaintedSection> THbNotepadEditSectionViewControl::Layout() const
{
    QList<PaintedSection> r;
    if (!FSections)
        return r;
    // Percent widths refer to the whole edit, while the cut further down uses the width of this
    // control.
    const int clientWidth = FEdit->width();
    int left = 0;
    for (int i = 0; i < FSections->Count(); ++i) {
        THbNotepadEditSectionView* s = FSections->Items(i);
        vcl::TFont font{this->font(), clWindowText};
        TColor back = clWindow;
        // The decorator may change the font, so it has to run before the text is measured.
        // paintEvent repeats the call with the same start values, so that drawing matches the
        // measured width.
        s->TextDecorator().SetDecorator(font, back);
        const int w = s->SectionWidthCalc(QFontMetrics(font.Font), clientWidth);
        int right = left + w;
        const bool cut = right > width();
        if (cut)
            right = width() - 1;
        r.append({QRect(left, 0, right - left, height()), s->GetText()});
        if (cut)
            break;
        left = right;
    }
    return r;
}

void THbNotepadEditSectionViewControl::paintEvent(QPaintEvent*)
{
    if (!FSections || FSections->Count() == 0)
        return;
    QPainter p(this);
    const QList<PaintedSection> layout = Layout();
    // Bounded by the layout, not by the section count, because sections past the cut have no
    // rectangle.
    for (int i = 0; i < layout.size(); ++i) {
        THbNotepadEditSectionView* s = FSections->Items(i);
        vcl::TFont font{this->font(), clWindowText};
        TColor back = clWindow;
        s->TextDecorator().SetDecorator(font, back);
        QRect r = layout.at(i).Rect;
        // The separator takes its width off r, so background and text start to the right of it.
        if (s->Separator().Visible())
            s->Separator().Paint(p, r);
        // Filled before the margins are taken off, so the background covers them as well.
        p.fillRect(r, ToQColor(back, palette(), QPalette::Base));
        r.adjust(s->Width().MarginLeft(), 0, -s->Width().MarginRight(), 0);
        p.setFont(font.Font);
        p.setPen(ToQColor(font.Color, palette(), QPalette::Text));
        // Text longer than its section is cut at the margins and cannot run into the next section.
        p.setClipRect(r);
        p.drawText(r.adjusted(0, FEdit->BorderInset() - 2, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   layout.at(i).Text);
        // Lifted again, or the next section's separator and background would be clipped to this
        // one.
        p.setClipping(false);
    }
}

// ---------------------------------------------------------------- data link

TField* THbNotepadEditDataLink::FieldId() const
{
    // Relies on the order built by SetDataLinkFields: text field first, id field second, section
    // fields after them.
    const QStringList l = FieldList();
    return l.size() > 1 && DataSet() ? DataSet()->FindField(l.at(1)) : nullptr;
}

TField* THbNotepadEditDataLink::FieldText() const
{
    // Found by name through the edit rather than by position. Null means no data set, no field
    // name or no such field.
    return DataSet() && !FEdit->DataField().isEmpty() ? DataSet()->FindField(FEdit->DataField()) : nullptr;
}

// Holds can be nested and only the last release acts. Two holds, three record changes and two
// releases lead to a single DataChanged. The count is reset before the call, and a release without
// a hold does nothing.
void THbNotepadEditDataLink::DataChangeEnable()
{
    if (FDataChangeStatus > 0 && --FDataChangeStatus == 0 && FDataChangeCount > 0) {
        FDataChangeCount = 0;
        FEdit->DataChanged();
    }
}

// Throws away what the edit shows and loads it again from the record, unless changes are held.
// SetNotepadIdValue uses it after a failed write.
void THbNotepadEditDataLink::Reset()
{
    if (!DataChangeHeld())
        FEdit->DataChanged();
}

// A null field stands for a change of the whole record and passes the filter below.
void THbNotepadEditDataLink::RecordChanged(TField* field)
{
    if (field) {
        // only the linked fields concern the edit
        bool linked = false;
        for (const QString& n : FieldList())
            linked = linked || n.compare(field->FieldName(), Qt::CaseInsensitive) == 0;
        if (!linked)
            return;
    }
    // While held, changes are merely counted; DataChangeEnable turns them into one reload.
    if (DataChangeHeld()) {
        ++FDataChangeCount;
        return;
    }
    FEdit->DataChanged();
}

// Whether the record is being edited decides both whether typing is allowed and whether the
// buttons show.
void THbNotepadEditDataLink::EditingChanged() { FEdit->UpdateEditReadOnly(); }

void THbNotepadEditDataLink::ActiveChanged()
{
    FEdit->DataChanged();
    FEdit->UpdateEditReadOnly();
}

void THbNotepadEditDataLink::UpdateData() { FEdit->UpdateData(); }

// ---------------------------------------------------------------- the edit

// Forgets the notepad when it is freed.
class THbCustomDbNotepadEdit::Watcher : public TComponent {
public:
    explicit Watcher(THbCustomDbNotepadEdit* edit) : FEdit(edit) {}

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        // A notice about a notepad that has since been replaced must not clear the current one.
        if (operation == opRemove && component == FEdit->FNotepad)
            FEdit->FNotepad = nullptr;
    }

private:
    // A plain pointer is enough, as the edit owns the watcher and so outlives it.
    THbCustomDbNotepadEdit* FEdit;
};

namespace {

// The edit's id as an integer; 0 once the edit is gone.
class TEditIdGetter : public TInterfacedObject, public virtual IHbGetter<int>, public virtual IHbIDGetter {
    HB_CLASS(TEditIdGetter, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TEditIdGetter(THbCustomDbNotepadEdit* edit) : FEdit(edit) {}
    // The edit keeps 64 bits and this interface returns 32, so ids have to fit in 32 bits.
    int32_t GetId() override { return FEdit ? int32_t(FEdit->IdAsInteger()) : 0; }
    int GetValue() override { return GetId(); }

private:
    // The getter is reference counted and may outlive the widget; the pointer turns null when the
    // edit is destroyed.
    QPointer<THbCustomDbNotepadEdit> FEdit;
};

// The id and text of an edit, watched: nothing once the edit is gone.
class TEditIdTextPair : public TInterfacedObject, public virtual IHbIDTextValuePair {
    HB_CLASS(TEditIdTextPair, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TEditIdTextPair(THbCustomDbNotepadEdit* edit) : FEdit(edit) {}
    IPtr<IHbIDGetter> AsIdGetter() override
    {
        // A gone edit yields a getter built on 0 instead of an empty pointer, so callers can use
        // the result without a test.
        return FEdit ? FEdit->IDGetter() : IPtr<IHbIDGetter>(new THbIdGetterValue(0));
    }
    QString GetValue() override { return FEdit ? FEdit->text() : QString(); }
    void UstawId(int32_t id, const QString& value) override
    {
        if (!FEdit)
            return;
        // The id goes first: setting it puts the record into editing and may reload the old text
        // from it, which would overwrite a text set earlier.
        FEdit->SetIdAsInteger(id);
        FEdit->setText(value);
        // the text field takes the new text as the id field took the id
        if (FEdit->Bound())
            FEdit->UpdateData();
    }

private:
    QPointer<THbCustomDbNotepadEdit> FEdit;
};

} // namespace

// The edit has two interface bases, so a request for plain IInterface is answered through
// IHbNotepadEditEditor each time. This gives one stable pointer for identity.
HRESULT THbCustomDbNotepadEdit::QueryInterface(const TGUID& iid, void** obj)
{
    if (iid == IHbNotepadEditEditor::IID || iid == IInterface::IID)
        *obj = static_cast<IHbNotepadEditEditor*>(this);
    else if (iid == IHbDBAwareComponent::IID)
        *obj = static_cast<IHbDBAwareComponent*>(this);
    else {
        *obj = nullptr;
        return E_NOINTERFACE;
    }
    return S_OK;
}

IPtr<IHbIDTextValuePair> THbCustomDbNotepadEdit::AsIDTextValuePair()
{
    return IPtr<IHbIDTextValuePair>(new TEditIdTextPair(this));
}

void THbCustomDbNotepadEdit::ClipboardCut()
{
    // The selection has to reach the clipboard before Clear empties the text. When the text cannot
    // be typed in, it is copied, as there is nothing to cut in place.
    if (hasSelectedText()) {
        if (isReadOnly())
            copy();
        else
            cut();
    }
    // FReadOnly belongs to the whole edit, while isReadOnly also reports a text that just cannot
    // be typed. In the second case cutting still empties text and id.
    if (!FReadOnly)
        Clear();
}

// Expects the caller to have ruled out a read-only edit; CreateContextMenu disables its delete
// item in that state.
void THbCustomDbNotepadEdit::ClipboardClear()
{
    Clear();
    if (!isReadOnly())
        del();
}

// Takes the standard menu, adds cut and delete where they are absent, and points both at this
// edit's own methods, so that the id is emptied along with the text. The caller owns the returned
// menu.
QMenu* THbCustomDbNotepadEdit::CreateContextMenu()
{
    QMenu* menu = createStandardContextMenu();
    // the platform's items are known by their texts; named here for callers
    QAction *cutItem = nullptr, *deleteItem = nullptr, *copyItem = nullptr;
    // Captions carry the shortcut after a tab, so only the part before it is compared, using
    // QLineEdit's own translation.
    for (QAction* a : menu->actions()) {
        const QString caption = a->text().section(QLatin1Char('\t'), 0, 0);
        if (caption == QLineEdit::tr("Cu&t"))
            cutItem = a;
        else if (caption == QLineEdit::tr("Delete"))
            deleteItem = a;
        else if (caption == QLineEdit::tr("&Copy"))
            copyItem = a;
    }
    // a text that cannot be typed gets no cut or delete from the platform,
    // yet cutting or deleting still empties the edit
    QAction* before = copyItem ? copyItem : (menu->actions().isEmpty() ? nullptr : menu->actions().first());
    if (!cutItem) {
        cutItem = new QAction(QLineEdit::tr("Cu&t") + QLatin1Char('\t') +
                                  QKeySequence(QKeySequence::Cut).toString(QKeySequence::NativeText),
                              menu);
        menu->insertAction(before, cutItem);
    }
    if (!deleteItem) {
        deleteItem = new QAction(QLineEdit::tr("Delete"), menu);
        // Inserting before the action that follows Copy puts delete right after Copy. If Copy is
        // last, value() gives null and the action is appended.
        const int at = int(menu->actions().indexOf(before));
        menu->insertAction(menu->actions().value(at + 1), deleteItem);
    }
    cutItem->setObjectName(QStringLiteral("edit-cut"));
    deleteItem->setObjectName(QStringLiteral("edit-delete"));
    for (QAction* a : {cutItem, deleteItem}) {
        const QString name = a->objectName();
        if (name != QLatin1String("edit-cut") && name != QLatin1String("edit-delete"))
            continue;
        // the platform's own handling is replaced by the edit's
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        if (name == QLatin1String("edit-cut")) {
            // Cut needs a selection to put on the clipboard, even though it then empties the whole
            // edit.
            a->setEnabled(hasSelectedText() && !FReadOnly);
            connect(a, &QAction::triggered, this, [this] { ClipboardCut(); });
        } else {
            // An id without any text is still something to delete.
            a->setEnabled(!FReadOnly && (!text().isEmpty() || !IdIsNull()));
            connect(a, &QAction::triggered, this, [this] { ClipboardClear(); });
        }
    }
    return menu;
}

void THbCustomDbNotepadEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // exec returns after the menu has closed, so it can be freed at the end of this scope.
    std::unique_ptr<QMenu> menu(CreateContextMenu());
    menu->exec(event->globalPos());
    event->accept();
}

THbCustomDbNotepadEdit::THbCustomDbNotepadEdit(QWidget* parent)
    : QLineEdit(parent), FDataLink(std::make_unique<THbNotepadEditDataLink>(this)),
      FWatcher(std::make_unique<Watcher>(this)), FMappings(std::make_unique<THbNotepadEditFieldsMappings>(this)),
      FNotepadIdValue(Variant::Null())
{
    setClearButtonEnabled(false);
    // textEdited comes from the user's editing and not from setText, so loading a record does not
    // write it straight back.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (Bound() && !FNotepadDataSetting)
            UpdateData();
    });
    AddButton(bkSelect);
    AddButton(bkDelete);
    UpdateEditReadOnly();
    CalcEditRect();
}

THbCustomDbNotepadEdit::~THbCustomDbNotepadEdit()
{
    // delegates go first: they detach from a whole edit
    const QObjectList kids = children();
    // Walks a copy of the child list, because each deletion takes an entry out of children().
    for (QObject* o : kids)
        if (auto* d = dynamic_cast<THbDataSetDelegateBase*>(o))
            delete d;
    // The pointers are cleared directly; SetNotepadBase would call UnregisterBased and change this
    // list during the loop.
    for (const auto& e : FNotepadBaseList)
        if (e)
            e->FNotepadBase = nullptr;
    if (FNotepadBase)
        FNotepadBase->UnregisterBased(this);
    // Has to happen while FWatcher still exists, or the notepad would later notify a freed object.
    if (FNotepad)
        FNotepad->RemoveFreeNotification(FWatcher.get());
    // Their destructor deletes a child widget of this edit, so they go before the QLineEdit part
    // is torn down.
    FSections.reset();
    // The link calls back into the edit, so it is disconnected while the members used by those
    // calls are still there.
    FDataLink->SetDataSource(nullptr);
}

void THbCustomDbNotepadEdit::SetDataSource(TDataSource* v)
{
    FDataLink->SetDataSource(v);
    DataChanged();
    UpdateEditReadOnly();
}

void THbCustomDbNotepadEdit::SetDataField(const QString& v)
{
    FDataFieldText = v;
    SetDataLinkFields();
}

void THbCustomDbNotepadEdit::SetDataFieldId(const QString& v)
{
    FDataFieldId = v;
    SetDataLinkFields();
}

// Builds the field list for the link and reloads the data. Text NAME, id ID and a section on CITY
// give NAME;ID;CITY. With the text field alone, NAME;; is trimmed to NAME. The id must stay
// second, because FieldId reads that position.
void THbCustomDbNotepadEdit::SetDataLinkFields()
{
    QString s = FDataFieldText + QLatin1Char(';') + FDataFieldId + QLatin1Char(';');
    if (FSections)
        s += FSections->FieldNames();
    while (s.endsWith(QLatin1Char(';')))
        s.chop(1);
    FDataLink->SetFieldNames(s);
    DataChanged();
}

void THbCustomDbNotepadEdit::SetReadOnly(bool v)
{
    FReadOnly = v;
    UpdateEditReadOnly();
}

// Used when there are no sections; with sections, CalcEditRect takes the margins of the section
// edit instead.
void THbCustomDbNotepadEdit::SetMarginLeft(int v)
{
    FMarginLeft = v;
    CalcEditRect();
}

void THbCustomDbNotepadEdit::SetMarginRight(int v)
{
    FMarginRight = v;
    CalcEditRect();
}

void THbCustomDbNotepadEdit::SetNotepad(THbNotepad* v)
{
    if (v == FNotepad)
        return;
    // The watcher leaves the old notepad before joining the new one, so it hears from one notepad
    // at a time. Passing null just detaches.
    if (FNotepad)
        FNotepad->RemoveFreeNotification(FWatcher.get());
    FNotepad = v;
    if (FNotepad)
        FNotepad->FreeNotification(FWatcher.get());
    // a form being designed takes the notepad's key and first data column
    if (FNotepad && DesignMode) {
        // Names that are already set are kept.
        if (FNotepadFieldKey.isEmpty())
            if (TNotatnikColumn* key = FNotepad->Columns()->GetFieldID())
                FNotepadFieldKey = key->FieldName();
        if (FNotepadFieldValue.isEmpty() && FNotepad->Columns()->DataItemsCount() > 0)
            FNotepadFieldValue = FNotepad->Columns()->DataItems(0)->FieldName();
    }
}

// A based edit is filled from the choice made in its base: TakeOver and FieldValuesRead of the
// base pass over the edits registered here.
void THbCustomDbNotepadEdit::SetNotepadBase(THbCustomDbNotepadEdit* v)
{
    if (v == FNotepadBase)
        return;
    if (FNotepadBase)
        FNotepadBase->UnregisterBased(this);
    FNotepadBase = v;
    if (v)
        v->RegisterBased(this);
}

void THbCustomDbNotepadEdit::RegisterBased(THbCustomDbNotepadEdit* e) { FNotepadBaseList.append(e); }

void THbCustomDbNotepadEdit::UnregisterBased(THbCustomDbNotepadEdit* e)
{
    // Drops entries whose edit has been destroyed at the same time.
    FNotepadBaseList.removeIf([e](const QPointer<THbCustomDbNotepadEdit>& p) { return !p || p == e; });
}

// Follows the chain of bases to its start, which runs the selection for the whole group. The
// second test ends the walk if the chain leads back to this edit.
THbCustomDbNotepadEdit* THbCustomDbNotepadEdit::RootEdit()
{
    THbCustomDbNotepadEdit* e = this;
    while (e->FNotepadBase && e->FNotepadBase != this)
        e = e->FNotepadBase;
    return e;
}

void THbCustomDbNotepadEdit::SetNotepadEmptyText(const QString& v)
{
    FNotepadEmptyText = v;
    ShowEmptyText();
}

void THbCustomDbNotepadEdit::SetNotepadShowEmptyText(bool v)
{
    FNotepadShowEmptyText = v;
    ShowEmptyText();
}

void THbCustomDbNotepadEdit::ShowEmptyText()
{
    // shown in the text's place while the id is empty, never written as data
    // a form being designed shows what it holds
    setPlaceholderText(FNotepadShowEmptyText && IdIsNull() && !DesignMode ? FNotepadEmptyText : QString());
}

void THbCustomDbNotepadEdit::SetNotepadHint(const QString& v)
{
    // Kept as well as shown, because a select button added later takes its tooltip from here.
    FNotepadHint = v;
    if (THbNotepadEditButton* b = Button(bkSelect))
        b->setToolTip(v);
}

// Works as a pair with SetNotepadTypeSelect: opening the list by typing requires a text that
// cannot be typed into. Making the text writable therefore turns type-select off, and turning
// type-select on makes the text read-only.
void THbCustomDbNotepadEdit::SetNotepadTextReadOnly(bool v)
{
    FNotepadTextReadOnly = v;
    if (!v)
        FNotepadTypeSelect = false;
    UpdateEditReadOnly();
}

void THbCustomDbNotepadEdit::SetNotepadTypeSelect(bool v)
{
    FNotepadTypeSelect = v;
    if (v)
        FNotepadTextReadOnly = true;
    UpdateEditReadOnly();
}

void THbCustomDbNotepadEdit::SetNotepadButtonsOnlyOnEdit(bool v)
{
    FNotepadButtonsOnlyOnEdit = v;
    UpdateEditReadOnly();
}

void THbCustomDbNotepadEdit::SetNotepadButtonsOnDisabledParent(bool v)
{
    FNotepadButtonsOnDisabledParent = v;
    UpdateButtonsVisible();
}

// ---- buttons

bool THbCustomDbNotepadEdit::HasNotepadButton(TButtonKind kind) const { return Button(kind) != nullptr; }

// Gives the first button of the kind, which for helpers may be one of several.
THbNotepadEditButton* THbCustomDbNotepadEdit::Button(TButtonKind kind) const
{
    for (THbNotepadEditButton* b : FButtons)
        if (b->Kind() == kind)
            return b;
    return nullptr;
}

void THbCustomDbNotepadEdit::AddButton(TButtonKind kind)
{
    if (HasNotepadButton(kind))
        return;
    auto* b = new THbNotepadEditButton(this, kind);
    // A based edit shows the hint of its root, as the root is the one that opens the list.
    if (kind == bkSelect)
        b->setToolTip(RootEdit()->FNotepadHint);
    FButtons.append(b);
    OrderButtons();
}

// Unlike AddButton this may be called repeatedly. The new button has no picture, shortcut or
// action until the caller sets them.
THbNotepadEditButton* THbCustomDbNotepadEdit::AddHelperButton()
{
    auto* b = new THbNotepadEditButton(this, bkHelper);
    FButtons.append(b);
    OrderButtons();
    return b;
}

void THbCustomDbNotepadEdit::RemoveButton(TButtonKind kind)
{
    // Without a select button the delete button goes as well. The call nests once, since bkDelete
    // does not come back here.
    if (kind == bkSelect)
        RemoveButton(bkDelete);
    if (THbNotepadEditButton* b = Button(kind)) {
        FButtons.removeOne(b);
        delete b;
    }
    OrderButtons();
}

void THbCustomDbNotepadEdit::SetNotepadCanSelect(bool v) { v ? AddButton(bkSelect) : RemoveButton(bkSelect); }
void THbCustomDbNotepadEdit::SetNotepadCanDelete(bool v) { v ? AddButton(bkDelete) : RemoveButton(bkDelete); }
void THbCustomDbNotepadEdit::SetNotepadActive(bool v) { SetNotepadCanSelect(v); }

// Keeps select directly to the right of delete and leaves helpers around them. The order select,
// delete becomes delete, select; delete, helper, select becomes delete, select, helper.
void THbCustomDbNotepadEdit::OrderButtons()
{
    THbNotepadEditButton* sel = Button(bkSelect);
    THbNotepadEditButton* del = Button(bkDelete);
    if (sel && del) {
        const qsizetype s = FButtons.indexOf(sel), d = FButtons.indexOf(del);
        if (s < d) {
            FButtons.move(d, s);  // the delete button takes the select button's place
        } else if (s != d + 1) {
            FButtons.removeOne(sel);
            // The index of delete is looked up again because the removal may have shifted it.
            FButtons.insert(FButtons.indexOf(del) + 1, sel);
        }
    }
    UpdateButtonsVisible();
}

// The buttons show when the edit is enabled, is not read-only and, with FNotepadButtonsOnlyOnEdit,
// can currently be changed. Must run after each change to one of these states, since nothing here
// is polled.
void THbCustomDbNotepadEdit::UpdateButtonsVisible()
{
    bool parentsEnabled = true;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        parentsEnabled = parentsEnabled && w->isEnabled();
    const bool enabledOk = (isEnabled() && FNotepadButtonsOnDisabledParent) || (isEnabled() && parentsEnabled);
    // a form being designed shows every button
    const bool show = DesignMode || (enabledOk && !FReadOnly && (!FNotepadButtonsOnlyOnEdit || FNotepadInEdit));
    for (THbNotepadEditButton* b : FButtons) {
        b->setVisible(show);
        if (FNotepadButtonsOnDisabledParent && show)
            b->setEnabled(true);
    }
    // Hidden buttons free their space, so the rest move and the text area changes.
    LayoutButtons();
}

int THbCustomDbNotepadEdit::ButtonsWidth() const
{
    int w = 0;
    // isHidden reports an explicit hide. isVisible would be false for all buttons until the window
    // itself is shown, and the first layout would reserve no room.
    for (THbNotepadEditButton* b : FButtons)
        if (!b->isHidden())
            w += b->EffectiveWidth();
    return w;
}

// Lines the buttons up against the right edge. With width 200, inset 2 and two buttons of 22, the
// first sits at 200 - 2 - 44 = 154, the second at 176, and the row ends at 198.
void THbCustomDbNotepadEdit::LayoutButtons()
{
    int x = width() - BorderInset() - ButtonsWidth();
    const int h = height() - 2 * BorderInset();
    for (THbNotepadEditButton* b : FButtons) {
        if (b->isHidden())
            continue;
        b->setGeometry(x, BorderInset(), b->EffectiveWidth(), h);
        x += b->EffectiveWidth();
    }
    CalcEditRect();
}

// ---- editing state

void THbCustomDbNotepadEdit::UpdateEditReadOnly()
{
    // Works out two answers: FNotepadInEdit says that the value may be changed, which the buttons
    // need, and modifiable says that text may be typed. An edit without data is open to both
    // unless it is read-only.
    FNotepadInEdit = false;
    bool modifiable = false;
    if (!FReadOnly) {
        if (!Bound()) {
            FNotepadInEdit = true;
            modifiable = true;
        } else if (FDataLink->Editing()) {
            FNotepadInEdit = true;
            modifiable = true;
        } else if (DataSource()->OnUpdateData &&
                   (DataSource()->State() == dsEdit || DataSource()->State() == dsInsert)) {
            // A data source with an OnUpdateData handler counts as editable in edit or insert
            // state even when the link itself does not report editing.
            FNotepadInEdit = true;
            modifiable = true;
        }
        if (Bound() && !FDataLink->Editing() && DataSource()->AutoEdit() && DataSource()->State() == dsBrowse &&
            !DataSource()->DataSet()->ReadOnly()) {
            // typing or a choice puts the record into editing
            FNotepadInEdit = true;
            modifiable = true;
        }
    }
    // Blocks typing but leaves FNotepadInEdit alone, so a value can still be chosen or deleted by
    // button.
    if (FNotepadTextReadOnly)
        modifiable = false;
    // Sets the text's own state, not FReadOnly; the clipboard code relies on this difference.
    QLineEdit::setReadOnly(!modifiable);
    UpdateButtonsVisible();
}

void THbCustomDbNotepadEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        UpdateButtonsVisible();
}

void THbCustomDbNotepadEdit::resizeEvent(QResizeEvent* event)
{
    // The base class runs first; the buttons are placed by hand and have to follow the new size.
    QLineEdit::resizeEvent(event);
    LayoutButtons();
}

// ---- keys

void THbCustomDbNotepadEdit::keyPressEvent(QKeyEvent* event)
{
    // Keys are offered in a fixed order: button shortcuts, typing that opens the list, blocked
    // typing, cut and delete, and last the normal line edit. A step that takes the key accepts the
    // event and returns.
    const QKeySequence pressed(event->keyCombination());
    for (THbNotepadEditButton* b : FButtons) {
        // Enter comes as Return or as the keypad's Enter
        const bool enter = b->Kind() == bkSelect && event->modifiers() == Qt::ControlModifier &&
                           event->key() == Qt::Key_Enter &&
                           b->ShortCut() == THbNotepadEditButton::DefaultShortCut(bkSelect);
        // The shortcut of a hidden button is off, so hiding the buttons of a read-only edit also
        // disables their keys.
        if (!b->isHidden() && !b->ShortCut().isEmpty() && (b->ShortCut() == pressed || enter)) {
            event->accept();
            if (b->Kind() == bkSelect)
                ButtonClickSelect();
            else if (b->Kind() == bkDelete)
                ButtonClickDelete();
            else
                b->click();
            return;
        }
    }
    const QString text = event->text();
    // Control characters lie below 32, such as 27 for Escape, and combinations with Ctrl or Alt
    // are commands rather than text.
    const bool printable = !text.isEmpty() && text.at(0).unicode() >= 32 &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (printable && HasNotepadButton(bkSelect) && FNotepadTypeSelect && !FReadOnly) {
        event->accept();
        if (!SelectRunning()) {
            // Set before the click because NotepadShow reads it when the list opens, and cleared
            // after the list has closed, so that a later opening by button starts without a
            // search.
            NotepadTypeSelectSearchText = text;
            Finally clear{[this] { NotepadTypeSelectSearchText.clear(); }};
            ButtonClickSelect();
        } else {
            // Keys that arrive here while the list is open extend the search: a opens it, a
            // following b makes it ab.
            NotepadTypeSelectSearchText += text;
            if (THbNotepad* n = FindNotepad())
                n->SetInplaceSearchText(NotepadTypeSelectSearchText);
        }
        return;
    }
    if (printable && FNotepadTextReadOnly) {
        // Accepted although nothing happens, so that the key does not travel on to a parent
        // widget.
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        event->accept();
        ClipboardCut();
        return;
    }
    if (FNotepadTextReadOnly && (event->matches(QKeySequence::Delete) || event->key() == Qt::Key_Backspace)) {
        // clearing a read-only text empties the whole edit
        if (!FReadOnly)
            Clear();
        event->accept();
        return;
    }
    if (printable && Bound() && !isReadOnly() && !FDataLink->Editing())
        DataSource()->Edit();  // before the character lands: the record is shown again on editing
    QLineEdit::keyPressEvent(event);
}

// ---- the id

int64_t THbCustomDbNotepadEdit::IdAsInteger() const
{
    // An empty id reads as 0, and SetIdAsInteger turns 0 back into an empty id, so 0 cannot be
    // stored as a real key this way.
    return FNotepadIdValue.IsClear() ? 0 : FNotepadIdValue.ToInt64();
}

void THbCustomDbNotepadEdit::SetIdAsInteger(int64_t v)
{
    SetNotepadIdValue(v == 0 ? Variant::Null() : Variant::FromInteger(v, varInt64));
}

void THbCustomDbNotepadEdit::SetNotepadIdValue(const Variant& value)
{
    // a form being designed never writes into its data
    if (DesignMode && Bound())
        return;
    // Comes before the assignment below: entering edit state shows the record again, and
    // DataChanged would replace the new id with the one in the field.
    if (Bound())
        DataSource()->Edit();
    FNotepadIdValue = value;
    ShowEmptyText();
    // In the middle of TakeOver the text is still the old one, so the write is left to the
    // UpdateData call that follows it.
    if (FWritingData || FNotepadDataSetting)
        return;
    try {
        UpdateData();
    } catch (...) {
        // A failed write leaves the record's value in force; the edit goes back to showing it and
        // the caller still gets the exception.
        FDataLink->Reset();
        throw;
    }
}

void THbCustomDbNotepadEdit::UpdateData()
{
    // Writing a field reports back as RecordChanged. Under the hold these reports are counted, and
    // the reload comes once, after id and text are both written.
    FDataLink->DataChangeDisable();
    Finally enable{[this] { FDataLink->DataChangeEnable(); }};
    FWritingData = true;
    // Declared after the hold, so it ends first. The reload made by the release must find
    // FWritingData false, otherwise DataChanged would return at once.
    Finally done{[this] { FWritingData = false; }};
    if (!Bound()) {
        FDataLink->SetDataIndependentId(FNotepadIdValue);
        // Under the hold this is counted, so an edit without data also runs DataChanged once when
        // the hold is released.
        FDataLink->RecordChanged(nullptr);
        return;
    }
    TDataSet* ds = DataSource()->DataSet();
    // Outside edit and insert state nothing is written; callers that want a write call Edit first.
    if (ds->State() != dsEdit && ds->State() != dsInsert)
        return;
    if (TField* id = FDataLink->FieldId()) {
        // An empty id becomes a null field, not 0. Memo fields take the id as text.
        if (FNotepadIdValue.IsClear())
            id->Clear();
        else if (id->DataType() == ftMemo || id->DataType() == ftWideMemo)
            id->SetAsString(FNotepadIdValue.ToString());
        else
            id->SetValue(FNotepadIdValue);
    }
    if (TField* t = FDataLink->FieldText())
        t->SetAsString(text());
}

// Loads the edit from the record. Everything shown is derived again here, so it can be called at
// any time outside a write.
void THbCustomDbNotepadEdit::DataChanged()
{
    if (FWritingData && !FDataLink->DataChangeHeld())
        return;
    // The id comes from its field if there is one. Without data it is the value kept in the link,
    // or the current one if the link has none. With data but no id field it is null.
    TField* id = FDataLink->FieldId();
    if (id)
        FNotepadIdValue = id->IsNull() ? Variant::Null() : id->Value();
    else if (!Bound())
        FNotepadIdValue = FDataLink->DataIndependentId().IsEmpty() ? FNotepadIdValue : FDataLink->DataIndependentId();
    else
        FNotepadIdValue = Variant::Null();
    // An edit without data keeps the text it shows, as there is no field to read it from.
    if (Bound()) {
        if (FSections)
            FSections->SetFieldValues(DataSource()->DataSet());
        if (TField* t = FDataLink->FieldText())
            setText(t->IsNull() ? QString() : t->AsString());
        else
            setText(QString());
    }
    ShowEmptyText();
    // With sections, the room for the text depends on its length, so a new text moves them.
    CalcEditRect();
    if (FSections && FSections->Control())
        FSections->Control()->update();
}

// ---- sections

THbNotepadEditSections* THbCustomDbNotepadEdit::NotepadSectionsView()
{
    if (!FSections) {
        FSections = std::make_unique<THbNotepadEditSections>(this);
        // A child widget created after its parent has been shown stays hidden until it is shown
        // itself.
        FSections->Control()->show();
    }
    return FSections.get();
}

void THbCustomDbNotepadEdit::SectionsChanged()
{
    // Sections may have gained or lost a field name, so the link's list is built again, which also
    // reloads their values.
    SetDataLinkFields();
    CalcEditRect();
    update();
    if (FSections && FSections->Control())
        FSections->Control()->update();
}

void THbCustomDbNotepadEdit::CalcEditRect()
{
    // Divides the inside of the edit between text, sections and buttons. With width 200, inset 2
    // and 44 pixels of buttons, 152 pixels from 2 to 153 remain for text and sections.
    const int bw = ButtonsWidth();
    QRect r(BorderInset(), BorderInset(), width() - 2 * BorderInset() - bw, height() - 2 * BorderInset());
    if (HasSections() && layoutDirection() == Qt::LeftToRight) {
        r.setLeft(r.left() + FNotepadSectionEdit.MarginLeft());
        // A width of 0 or less gives the text all the room and the sections none. In the example,
        // margins of 3 and 4 and a text width of 60 put the text at 5 to 64 and the sections at 69
        // with width 153 - 69 + 1 = 85.
        const int w = FNotepadSectionEdit.SectionWidthCalc(text(), fontMetrics(), width() - bw);
        // Saved now, because setWidth below moves the right edge that the sections still need.
        const int right = r.right();
        int start;
        if (w <= 0) {
            start = r.right() + 1;
        } else {
            r.setWidth(w);
            start = r.left() + w + FNotepadSectionEdit.MarginRight();
        }
        FSections->SetViewRect(QRect(start, r.top(), qMax(0, right - start + 1), r.height()));
    } else {
        r.adjust(FMarginLeft, 0, -FMarginRight, 0);
    }
    if (r != FLastEditRect) {
        FLastEditRect = r;
        // QLineEdit wants distances from its edges instead of a rectangle. For a text that ends at
        // 153 in a width of 200, the right margin is 200 - 2 - 153 - 1 = 44, just the buttons.
        setTextMargins(r.left() - BorderInset(), 0, width() - BorderInset() - r.right() - 1, 0);
    }
}

// ---- actions

bool THbCustomDbNotepadEdit::NotepadSelect()
{
    // A based edit opens the list of its root, and the root then passes the chosen record down to
    // it.
    THbCustomDbNotepadEdit* root = RootEdit();
    // A handler on the root replaces the list completely, and its handled flag becomes the result.
    if (root->OnSelectButton) {
        bool handled = false;
        root->OnSelectButton(root, handled);
        FocusAfterChoice();
        return handled;
    }
    return root->NotepadShow();
}

void THbCustomDbNotepadEdit::ButtonClickSelect()
{
    // While a list is open, a second click or shortcut is ignored, so that one list cannot open on
    // top of another.
    if (SelectRunning())
        return;
    ++FSelectButtonRun;
    Finally unlock{[this] { --FSelectButtonRun; }};
    NotepadSelect();
}

void THbCustomDbNotepadEdit::ButtonClickDelete()
{
    setFocus();
    // This handler replaces the clearing, while OnDeleteData below follows after it.
    if (OnDeleteButton) {
        OnDeleteButton(this);
        return;
    }
    Clear();
    if (OnDeleteData)
        OnDeleteData(this);
}

// Empties text, id and the mapped fields of the record.
void THbCustomDbNotepadEdit::Clear()
{
    // Edit state comes first, because entering it reloads the old text from the record.
    if (Bound())
        DataSource()->Edit();
    QLineEdit::clear();
    // Writes id and text together through UpdateData, so the text has to be empty by now.
    SetNotepadIdValue(Variant::Null());
    if (Bound() && FMappings->Count() > 0)
        FMappings->ValuesClear(DataSource()->DataSet());
    ShowEmptyText();
}

void THbCustomDbNotepadEdit::FocusAfterChoice()
{
    switch (NotepadSelectNextKind) {
    case snckSelectEditor:
        setFocus();
        break;
    case snckSelectNextControl:
        if (QWidget* next = nextInFocusChain(); next && next != this)
            next->setFocus(Qt::TabFocusReason);
        break;
    case snckSelectNone:
        break;
    }
}

// The event handler goes first, then the where delegates in the order they were attached. All work
// on the same string, so each one sees what the earlier ones have made of it.
void THbCustomDbNotepadEdit::DoGetWhereClause(THbNotepad* notepad, QString& clause)
{
    if (OnGetWhereClause)
        OnGetWhereClause(notepad, clause);
    // Loops over a copy, so a delegate may attach or detach others meanwhile without upsetting the
    // loop.
    for (THbDataSetDelegateBase* d : QList<THbDataSetDelegateBase*>(FDelegates))
        if (d->ClauseKind() == THbDataSetDelegateBase::ckWhere)
            d->DoGetSQLClause(notepad, clause);
}

void THbCustomDbNotepadEdit::DoGetJoinClause(THbNotepad* notepad, QString& clause)
{
    if (OnGetJoinClause)
        OnGetJoinClause(notepad, clause);
    for (THbDataSetDelegateBase* d : QList<THbDataSetDelegateBase*>(FDelegates))
        if (d->ClauseKind() == THbDataSetDelegateBase::ckJoin)
            d->DoGetSQLClause(notepad, clause);
}

void THbCustomDbNotepadEdit::DoSetQueryParams(QObject* sender, TDataSet* dataSet)
{
    if (OnSetQueryParams)
        OnSetQueryParams(dynamic_cast<TObject*>(sender), dataSet);
    // No filter by kind here, as join and where clauses can both carry parameters.
    for (THbDataSetDelegateBase* d : QList<THbDataSetDelegateBase*>(FDelegates))
        d->DoSetQueryParams(FindNotepad(), dataSet);
}

void THbCustomDbNotepadEdit::AttachDelegate(THbDataSetDelegateBase* d)
{
    if (!FDelegates.contains(d))
        FDelegates.append(d);
}

void THbCustomDbNotepadEdit::DetachDelegate(THbDataSetDelegateBase* d) { FDelegates.removeOne(d); }

// Opens the notepad's list and takes over the chosen record; true means that one was chosen. The
// notepad may be shared, so its handlers and local SQL are changed for this call and put back
// afterwards.
bool THbCustomDbNotepadEdit::NotepadShow()
{
    THbNotepad* notepad = FNotepad;
    if (!notepad)
        throw Exception(QStringLiteral("W edytorze %s brakuje notatnika."), {Variant(objectName())});
    if (OnNotepadBeforeShow)
        OnNotepadBeforeShow(this);
    // Kept so that the wrappers below can call the notepad's own handlers first, and so that they
    // can be restored.
    const TSetQueryParams savedQuery = notepad->SetQueryParams;
    const TSetDataSetParamsIntfEvent savedParams = notepad->SetDataSetParams;
    // The modal list runs an event loop in which this edit can be destroyed. The wrappers and the
    // code after ExecuteModal therefore check this pointer before using the edit.
    QPointer<THbCustomDbNotepadEdit> self(this);
    notepad->SetQueryParams = [savedQuery, self](TObject* sender, TDataSet* ds) {
        if (savedQuery)
            savedQuery(sender, ds);
        if (self)
            self->DoSetQueryParams(self, ds);
    };
    notepad->SetDataSetParams = [savedParams, self](TObject* sender, const IPtr<IHbDataSetParameterizable>& p) {
        if (savedParams)
            savedParams(sender, p);
        if (self && self->OnSetDataSetParamsIntf)
            self->OnSetDataSetParamsIntf(sender, p);
    };
    Finally restore{[&] {
        notepad->SetQueryParams = savedQuery;
        notepad->SetDataSetParams = savedParams;
        if (self && self->OnNotepadAfterShow)
            self->OnNotepadAfterShow(self);
    }};

    IPtr<IHbNotepadSQLSupport> sql;
    const bool hasSql =
        notepad->DataOptions() && Supports<IHbNotepadSQLSupport>(static_cast<TObject*>(notepad->DataOptions()), &sql);
    if (hasSql) {
        // The edit's additions start from the notepad's current clause and are stored as local
        // ones, which SQLLocalClear removes after the list has closed.
        QString join = sql->GetSQLJoin();
        DoGetJoinClause(notepad, join);
        sql->SQLJoinLocalSet(join, QString());
        QString where = sql->GetSQLWhereSelect();
        DoGetWhereClause(notepad, where);
        sql->SQLWhereLocalSet(where, QString());
    }
    // Empty unless the list was opened by typing, so a search from an earlier opening does not
    // stay behind.
    notepad->SetInplaceSearchText(NotepadTypeSelectSearchText);

    QString keyFields = FNotepadFieldKey;
    Variant keyValue = FNotepadIdValue;
    QString column = FNotepadFieldValue;
    // OnSetNotepadParamsValues takes precedence and can change the key fields and a key of any
    // type. OnSetNotepadParams handles an integer id, where 0 stands for no selection.
    if (OnSetNotepadParamsValues) {
        OnSetNotepadParamsValues(this, notepad, column, keyValue, keyFields);
    } else if (OnSetNotepadParams) {
        int id = int(IdAsInteger());
        OnSetNotepadParams(this, notepad, column, id);
        keyValue = id == 0 ? Variant::Null() : Variant(id);
    }
    bool chosen = false;
    {
        // Ends after the block below, so the notepad's data set is still there while
        // NotepadSetData reads it, and before the handlers are restored.
        Finally release{[&] {
            notepad->FormRelease();
            if (hasSql)
                sql->SQLLocalClear();
        }};
        const int result = notepad->ExecuteModal(keyValue, column, keyFields, true);
        if (!self)
            return false;
        if (result == QDialog::Accepted) {
            chosen = true;
            setFocus();
            // A handler replaces the copying; it then has to set the edit's values itself.
            if (OnNotepadSelectData)
                OnNotepadSelectData(this, notepad);
            else
                NotepadSetData();
            FocusAfterChoice();
        } else if (NotepadSelectNextKind == snckSelectEditor) {
            setFocus();
        }
    }
    return chosen;
}

void THbCustomDbNotepadEdit::NotepadSetData()
{
    THbNotepad* notepad = FindNotepad();
    if (notepad && OnNotepadBeforeSetData)
        OnNotepadBeforeSetData(this, notepad);
    // TakeOver fills id and text while writing is suppressed, so the UpdateData that follows
    // stores a matching pair.
    TakeOver();
    UpdateData();
    if (notepad && OnNotepadAfterSetData)
        OnNotepadAfterSetData(this, notepad);
}

// Copies the notepad's current record into this edit, the edits based on it and the mapped fields.
// Without a data set it changes nothing.
void THbCustomDbNotepadEdit::TakeOver()
{
    THbNotepad* notepad = FindNotepad();
    TDataSet* nds = notepad ? notepad->GetDataSet() : nullptr;
    if (nds) {
        FNotepadDataSetting = true;
        Finally done{[this] { FNotepadDataSetting = false; }};
        if (TField* key = nds->FindField(FNotepadFieldKey)) {
            // Integer keys of any size become 64-bit, the same form that SetIdAsInteger stores;
            // other types keep their own value.
            const Variant id = key->IsNull()                       ? Variant::Null()
                               : IsIntegerFieldType(key->DataType()) ? Variant::FromInteger(key->AsLargeInt(), varInt64)
                                                                     : key->Value();
            SetNotepadIdValue(id);
        }
        // A read-only edit without data is for display alone, so it gets the formatted text.
        // Otherwise the raw text is used, as it may be written to a field.
        if (TField* value = nds->FindField(FNotepadFieldValue))
            setText(FReadOnly && !Bound() ? value->DisplayText() : value->AsString());
        // Each based edit reads the same choice through its own key and value fields and runs its
        // own events.
        for (qsizetype i = FNotepadBaseList.size() - 1; i >= 0; --i)
            if (THbCustomDbNotepadEdit* e = FNotepadBaseList.at(i))
                e->NotepadSetData();
    }
    // Runs once the flag is off again. SetNotepadIdValue has by then called Edit on the record if
    // the key field was found.
    if (nds && Bound() && FMappings->Count() > 0)
        FMappings->ValuesSet(nds, DataSource()->DataSet());
}

// Looks up the text for the id already held. With refreshSQL the notepad reads the record for that
// id again; without it the values the notepad holds are used. The text is shown but not written to
// the text field here.
bool THbCustomDbNotepadEdit::FieldValuesRead(bool refreshSQL)
{
    THbNotepad* notepad = FindNotepad();
    if (!notepad)
        throw Exception(QStringLiteral("Nie przypisano notatnika do edytora: %s"), {Variant(objectName())});
    // Without a value field there is nothing to show, so the notepad is not asked.
    if (FNotepadFieldValue.trimmed().isEmpty())
        return false;
    bool found = true;
    if (refreshSQL)
        found = notepad->FieldValuesRead(FNotepadIdValue, [this](TDataSet* ds) {
            if (Bound() && FMappings->Count() > 0)
                FMappings->ValuesSet(ds, DataSource()->DataSet());
        });
    if (found) {
        const Variant v = notepad->ColumnValue(FNotepadFieldValue);
        setText(v.IsClear() ? QString() : v.ToString());
    } else {
        // An id with no record behind it is dropped together with text and mapped fields.
        Clear();
    }
    for (const auto& e : FNotepadBaseList)
        if (e)
            e->FieldValuesRead(false);
    return found;
}

IPtr<IHbGetter<int>> THbCustomDbNotepadEdit::AsKeyIntegerGetter()
{
    // Created on first use and then shared. It points back at the edit weakly, so the two do not
    // keep each other alive.
    if (!FKeyIntegerGetter)
        FKeyIntegerGetter = IPtr<IHbGetter<int>>(new TEditIdGetter(this));
    return FKeyIntegerGetter;
}

// The same object as AsKeyIntegerGetter, seen through its other interface.
IPtr<IHbIDGetter> THbCustomDbNotepadEdit::IDGetter()
{
    IPtr<IHbIDGetter> r;
    Supports<IHbIDGetter>(AsKeyIntegerGetter(), &r);
    return r;
}

IPtr<IHbAsceticProcess> THbCustomDbNotepadEdit::NotepadSetDataProcess()
{
    QPointer<THbCustomDbNotepadEdit> self(this);
    // Calls TakeOver alone: the events around NotepadSetData and its closing UpdateData do not
    // run. After the edit is gone the process does nothing.
    return IPtr<IHbAsceticProcess>(new THbProcedureExecuteAsceticProcess([self] {
        if (self)
            self->TakeOver();
    }));
}

IPtr<IHbAsceticProcess> THbCustomDbNotepadEdit::ClearProcess()
{
    QPointer<THbCustomDbNotepadEdit> self(this);
    return IPtr<IHbAsceticProcess>(new THbProcedureExecuteAsceticProcess([self] {
        if (self)
            self->Clear();
    }));
}

void THbCustomDbNotepadEdit::ApplyQueryCondition(const IPtr<IHbQueryConditionExecutor>& executor)
{
    // Not leaked: the delegate becomes a child of the edit and attaches itself in its constructor,
    // so it adds to every later opening until it is deleted.
    new THbQueryConditionInterfaceDelegate(this, executor);
}

// ---------------------------------------------------------------- preparators

IPtr<IHbNotepadEditPreparator> HbNotepadEditPreparatorIntf(const QString& name)
{
    return ServiceLocator::GetService<IHbNotepadEditPreparator>(name);
}

void HbNotepadEditPrepareOrClear(THbCustomDbNotepadEdit* edit, const QString& name)
{
    try {
        // An unknown name leaves the edit untouched; the notepad is removed only when resolving or
        // preparing throws.
        if (IPtr<IHbNotepadEditPreparator> p = GlobalContainer().TryResolve<IHbNotepadEditPreparator>(name))
            p->Prepare(edit);
    } catch (const std::exception&) {
        edit->SetNotepad(nullptr);
    }
}

IPtr<IHbNotepadEditPreparator> THbNotepadEditPreparatorBase::DecorateEmptyTextPreparator(const QString& emptyText)
{
    // The new object holds this preparator and runs it first. Decorating a base with a condition
    // and then an empty text thus prepares base, condition, text in that order.
    return IPtr<IHbNotepadEditPreparator>(
        new THbNotepadEditEmptyTextPreparatorDecorator(emptyText, IPtr<IHbNotepadEditPreparator>(this)));
}

IPtr<IHbNotepadEditPreparator>
THbNotepadEditPreparatorBase::DecorateConditionPreparator(const IPtr<IHbQueryConditionExecutor>& condition)
{
    return IPtr<IHbNotepadEditPreparator>(
        new THbNotepadEditDataSetConditionPreparatorDecorator(condition, IPtr<IHbNotepadEditPreparator>(this)));
}

IPtr<IHbNotepadEditPreparator>
THbNotepadEditPreparatorBase::DecorateJoinPreparator(const IPtr<IHbQueryConditionExecutor>& condition,
                                                     bool removePrevious)
{
    // With removePrevious set, delegates left by the wrapped preparator are removed as well, since
    // it has already run by then.
    return IPtr<IHbNotepadEditPreparator>(new THbNotepadEditDataSetJoinPreparatorDecorator(
        condition, IPtr<IHbNotepadEditPreparator>(this), removePrevious));
}

THbNotepadEditPreparator::THbNotepadEditPreparator(const IPtr<IHbNotepads>& notepads, const QString& notepadName,
                                                   const QString& keyFieldName, const QString& valueFieldName,
                                                   const QString& emptyText)
    : EmptyText(emptyText), FieldNameKey(keyFieldName), FieldNameValue(valueFieldName), FNotepadName(notepadName),
      FNotepads(notepads)
{
}

void THbNotepadEditPreparator::Prepare(THbCustomDbNotepadEdit* control)
{
    // The collection passed to the constructor wins; without one the global collection is asked at
    // each call.
    THbNotepad* notepad = (FNotepads ? FNotepads : HbNotepadsIntf())->GetNotatnik(FNotepadName);
    control->SetNotepad(notepad);
    control->SetNotepadFieldKey(FieldNameKey);
    control->SetNotepadFieldValue(FieldNameValue);
    // An empty text means not specified and keeps what the edit has.
    if (!EmptyText.isEmpty())
        control->SetNotepadEmptyText(EmptyText);
}

THbNotepadEditDataPreparator::THbNotepadEditDataPreparator(const IPtr<IHbQueryConditionExecutor>& executor,
                                                           bool removePrevious)
    : FExecutor(executor), FRemovePrevious(removePrevious)
{
}

void THbNotepadEditDataPreparator::Prepare(THbCustomDbNotepadEdit* control)
{
    // Names the common base of the delegates, so joins are covered as well as conditions.
    if (FRemovePrevious)
        THbDbNotepadEditDelegateBase::RemovePreviousByClass<THbDataSetDelegateBase>(control);
}

void THbNotepadEditDataSetConditionPreparator::Prepare(THbCustomDbNotepadEdit* control)
{
    // Old delegates go before the new one is created, otherwise it would be removed along with
    // them.
    THbNotepadEditDataPreparator::Prepare(control);
    if (FExecutor)
        new THbQueryConditionInterfaceDelegate(control, FExecutor);
}

void THbNotepadEditDataSetJoinPreparator::Prepare(THbCustomDbNotepadEdit* control)
{
    THbNotepadEditDataPreparator::Prepare(control);
    if (FExecutor)
        new THbQueryJoinInterfaceDelegate(control, FExecutor);
}

// The wrapped preparator runs first, so the decorator's own setting wins where both touch the same
// property.
void THbNotepadEditPreparatorDecoratorBase::Prepare(THbCustomDbNotepadEdit* control)
{
    if (FDecoratedPreparator)
        FDecoratedPreparator->Prepare(control);
    DoPrepare(control);
}

void THbNotepadEditEmptyTextPreparatorDecorator::DoPrepare(THbCustomDbNotepadEdit* control)
{
    // Unlike THbNotepadEditPreparator, an empty text is passed on too and replaces an earlier one.
    control->SetNotepadEmptyText(EmptyText);
}

// Adds no logic: the work is done by an inner condition preparator, handed to the base together
// with the decorated one.
THbNotepadEditDataSetConditionPreparatorDecorator::THbNotepadEditDataSetConditionPreparatorDecorator(
    const IPtr<IHbQueryConditionExecutor>& condition, const IPtr<IHbNotepadEditPreparator>& decorated,
    bool removePrevious)
    : THbNotepadEditDataSetPreparatorDecoratorBase(
          IPtr<IHbNotepadEditPreparator>(new THbNotepadEditDataSetConditionPreparator(condition, removePrevious)),
          decorated)
{
}

THbNotepadEditDataSetJoinPreparatorDecorator::THbNotepadEditDataSetJoinPreparatorDecorator(
    const IPtr<IHbQueryConditionExecutor>& condition, const IPtr<IHbNotepadEditPreparator>& decorated,
    bool removePrevious)
    : THbNotepadEditDataSetPreparatorDecoratorBase(
          IPtr<IHbNotepadEditPreparator>(new THbNotepadEditDataSetJoinPreparator(condition, removePrevious)),
          decorated)
{
}

// ---------------------------------------------------------------- query delegates

THbDbNotepadEditDelegateBase::THbDbNotepadEditDelegateBase(THbCustomDbNotepadEdit* editor)
    : QObject(editor), FEditor(editor)
{
}

THbDataSetDelegateBase::THbDataSetDelegateBase(THbCustomDbNotepadEdit* editor, TClauseKind kind)
    : THbDbNotepadEditDelegateBase(editor), FKind(kind)
{
    // Attaching here is what brings the delegate into the edit's queries; its parent link just
    // sees to deletion.
    if (editor)
        editor->AttachDelegate(this);
}

THbDataSetDelegateBase::~THbDataSetDelegateBase()
{
    // Takes the delegate out of the edit's list, so deleting one is enough to remove its clause.
    // The edit deletes its delegates early in its own destructor so that this call still finds the
    // list.
    if (FEditor)
        FEditor->DetachDelegate(this);
}

THbQueryConditionInterfaceDelegate::THbQueryConditionInterfaceDelegate(THbCustomDbNotepadEdit* editor,
                                                                       const IPtr<IHbQueryConditionExecutor>& executor)
    : THbDataSetConditionDelegateBase(editor), FExecutor(executor)
{
}

// For a fixed clause that needs no executor from the caller. The delegate belongs to the editor,
// so the returned pointer must not be deleted by a second owner.
THbQueryConditionInterfaceDelegate* THbQueryConditionInterfaceDelegate::CreateStaticCondition(
    THbCustomDbNotepadEdit* editor, const QString& clause)
{
    return new THbQueryConditionInterfaceDelegate(
        editor, IPtr<IHbQueryConditionExecutor>(new THbDataSetConditionExecutorStatic(clause)));
}

// The executor edits the clause in place, so it must keep the conditions already there. Without an
// executor the clause passes unchanged.
void THbQueryConditionInterfaceDelegate::DoGetSQLClause(THbNotepad*, QString& clause)
{
    if (FExecutor)
        FExecutor->GetWhereClause(clause);
}

void THbQueryConditionInterfaceDelegate::DoSetQueryParams(THbNotepad*, TDataSet* dataSet)
{
    if (FExecutor)
        FExecutor->SetQueryParams(dataSet);
}

THbQueryJoinInterfaceDelegate::THbQueryJoinInterfaceDelegate(THbCustomDbNotepadEdit* editor,
                                                             const IPtr<IHbQueryConditionExecutor>& executor)
    : THbDataSetJoinDelegateBase(editor), FExecutor(executor)
{
}

void THbQueryJoinInterfaceDelegate::DoGetSQLClause(THbNotepad*, QString& clause)
{
    // Joins use the same executor interface, so GetWhereClause supplies join text here; the
    // delegate's kind decides which clause it ends up in.
    if (FExecutor)
        FExecutor->GetWhereClause(clause);
}

void THbQueryJoinInterfaceDelegate::DoSetQueryParams(THbNotepad*, TDataSet* dataSet)
{
    if (FExecutor)
        FExecutor->SetQueryParams(dataSet);
}
