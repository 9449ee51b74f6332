/*
 * Shows a document workbook as a form: lines of mask text with input fields laid over them. TOkno
 * reads the mask with its includes, builds the frame line and the scroll bars, and lets TOknoGroup
 * create the field views from the document layout and join them to a mediator. A moved scroll bar
 * redraws the text in TMaskScroller and shifts the fields in TOknoGroup by the same amount; in
 * band forms the horizontal bar changes BandPos instead. Mask lines, layout and workbook are
 * shared by pointer, so Done takes the views down before their data.
 */
#include "editor/app/forms/Lp2.h"
#include "editor/app/uRvLangDialog.h"

#include "editor/app/AplikIntf.h"
#include "editor/app/forms/NextPrev.h"
#include "editor/app/forms/ULChBox.h"
#include "editor/app/forms/uRvAppMediator.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/processes/fields/uRvDocEditAttributes.h"
#include "editor/processes/fields/uRvFieldEditorFactory.h"
#include "editor/processes/fields/uRvTableInputLine.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbFileUtils.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Format.h"
#include "textui/App.h"
#include "textui/TvSys.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

using namespace tv;

// ---------------------------------------------------------------- mask files

QString MaskFileNamePrepare(const QString& fileName)
{
    // A file for the interface language is preferred: with "en" the name "lp.msk" is tried as
    // "lp.en.msk". Without a language, after a failing language service or when no such file
    // exists, the resolved name itself is returned.
    const QString resolved = THbFileNameMacroResolver::ResolveFileName(fileName);
    QString iso;
    try {
        if (IPtr<IRvAppUILanguage> lang = ServiceLocator::TryGetService<IRvAppUILanguage>())
            iso = lang->GetCurrLanguageIsoId();
    } catch (const Exception&) {
        iso.clear();
    }
    if (iso.isEmpty())
        return resolved;
    QString variant = resolved;
    const QFileInfo fi(NativePath(resolved));
    const QString suffix = fi.suffix();
    // The dot goes with the suffix: for "lp.msk" four characters are cut.
    if (!suffix.isEmpty())
        variant.chop(suffix.size() + 1);
    variant += QStringLiteral(".%1.msk").arg(iso);
    if (QFileInfo::exists(FindFileCaseInsensitive(NativePath(variant))))
        return variant;
    return resolved;
}

// The byte order mark picks the decoding, and a file without one is read in the ANSI code page,
// UTF-8 text included. A file that can't be opened or is too large throws, so an empty result
// means a file without text.
QStringList ReadMaskFile(const QString& fileName)
{
    QFile f(FindFileCaseInsensitive(NativePath(fileName)));
    if (!f.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, f.errorString()));
    // a mask is a page of text: a huge file is no mask
    constexpr qint64 kMaxMaskFile = 4 * 1024 * 1024;
    if (f.size() > kMaxMaskFile)
        throw ERvFormularzError(QStringLiteral("Plik maski jest za duży: %1").arg(fileName));
    const QByteArray bytes = f.readAll();
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        text = QString::fromUtf8(bytes.mid(3));
    else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        // The mark is cut off, or it would become a character of the first line and shift its
        // columns.
        text = d(bytes.mid(2));
    } else
        text = AnsiToString(bytes);
    // Pairs go first; otherwise the CR step would make two breaks of one CRLF and push the lower
    // mask lines away from their fields.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // the line break after the last line opens no line
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

namespace {

const QString kInclude = QStringLiteral("#include ");

// Copies lines to the target and puts the lines of the named file in place of an include line. The
// list reading holds the files open on the current branch, not the ones already finished, so a
// file may be included twice side by side but not inside itself.
void IncludeLinesAt(QStringList& target, const QStringList& source, QStringList& reading)
{
    for (const QString& line : source) {
        if (!line.startsWith(kInclude, Qt::CaseInsensitive)) {
            target << line;
            continue;
        }
        const QString name = THbFileNameMacroResolver::ResolveFileName(line.mid(kInclude.size()).trimmed()).trimmed();
        if (name.isEmpty())
            continue;
        const QString path = FindFileCaseInsensitive(NativePath(name));
        if (!QFileInfo::exists(path) || QFileInfo(path).isDir())
            throw ERvFormularzError(Format(QStringLiteral("Nie znaleziono pliku maski: %s"), {Variant(name)}));
        // The canonical path makes two spellings of one file, say through a link, compare equal.
        const QString key = QFileInfo(path).canonicalFilePath();
        // Too deep a chain is reported as a cycle too; reading holds at most kMaskIncludeDepth + 1
        // paths.
        if (reading.contains(key) || reading.size() > kMaskIncludeDepth)
            throw ERvFormularzError(Format(QStringLiteral("Cykliczne dołączenie pliku maski: %s"), {Variant(name)}));
        reading << key;
        IncludeLinesAt(target, ReadMaskFile(path), reading);
        reading.removeLast();
    }
}

}  // namespace

// The source lines have no known file here, so the cycle check starts with the first included one.
void IncludeLines(QStringList& target, const QStringList& source)
{
    QStringList reading;
    IncludeLinesAt(target, source, reading);
}

QStringList LoadMaskLines(const QString& plikMaski)
{
    const QString name = MaskFileNamePrepare(plikMaski);
    const QStringList lines = ReadMaskFile(name);
    QStringList reading;
    // The mask's own path opens the chain, so a mask that includes itself is caught at its first
    // include.
    const QString self = QFileInfo(FindFileCaseInsensitive(NativePath(name))).canonicalFilePath();
    if (!self.isEmpty())
        reading << self;
    QStringList expanded;
    IncludeLinesAt(expanded, lines, reading);
    return expanded;
}

// ---------------------------------------------------------------- mask view

TMaskScroller::TMaskScroller(const TRect& bounds, TScrollBar* hBar, TScrollBar* vBar, int32_t maskWidth,
                             const QStringList* lines)
    : TScroller(bounds, hBar, vBar), Lines(lines), MaskWidth(maskWidth)
{
    // The text takes no focus, which leaves it to the fields laid over it.
    Options &= ~ofSelectable;
    GrowMode = gfGrowHiX | gfGrowHiY;
    // The limit is taken from the lines as they are now, so they have to be loaded before the view
    // is made. The view keeps the pointer, so they also have to outlive it.
    SetLimit(MaskLineWidth(), lines ? int(lines->size()) : 0);
}

int TMaskScroller::MaskLineWidth() const
{
    int w = 0;
    if (Lines)
        for (const QString& l : *Lines)
            w = std::max(w, int(l.size()));
    return w;
}

void TMaskScroller::SetFrozenTop(int32_t n)
{
    if (n == FrozenTop)
        return;
    FrozenTop = n;
    // A page is the height left between the frozen rows: 20 rows with 3 above and 2 below give 15,
    // and the least is 1.
    if (VScrollBar && Owner)
        VScrollBar->SetStep(std::max(1, Owner->Size.Y - FrozenTop - FrozenBottom), VScrollBar->ArStep);
}

void TMaskScroller::SetFrozenBottom(int32_t n)
{
    if (n == FrozenBottom)
        return;
    FrozenBottom = n;
    if (VScrollBar && Owner)
        VScrollBar->SetStep(std::max(1, Owner->Size.Y - FrozenTop - FrozenBottom), VScrollBar->ArStep);
}

// Builds a band line: its left columns stand still while the rest moves by BandPos. With
// MaskFreezeLeft 10, no Delta.X, BandPos 5 and 40 columns, it joins columns 1 to 11 with 17 to 45.
// A negative MaskFreezeLeft moves the whole line.
QString TMaskScroller::GetFreezedText(const QString& line) const
{
    const int w = Size.X, dx = Delta.X, l = MaskFreezeLeft, p = BandPos;
    // 1-based positions as the band rule counts them
    auto copy1 = [&line](int pos, int count) { return pos < 1 || count <= 0 ? QString() : line.mid(pos - 1, count); };
    if (l >= 0 && l > dx + 1) {
        QString s = copy1(dx + 1, l - dx + 1);
        s.resize(std::min<qsizetype>(s.size(), w));
        if (s.size() < l - dx + 1)
            s = s.leftJustified(std::min(l - dx + 1, w), QLatin1Char(' '));
        return s + copy1(l + dx + p + 2, w - int(s.size()));
    }
    if (l < 0)
        return copy1(dx + p + 1, w);
    return copy1(l + dx + p + 2, w);
}

// Picks the mask line for a row from three zones: frozen top, scrolling middle and frozen bottom,
// the last one overriding the others. The result is padded or cut to the exact width, and a row
// without a line is blank.
QString TMaskScroller::RowText(int row) const
{
    const int w = Size.X, h = Size.Y;
    if (!Lines || Lines->isEmpty() || row < 0 || row >= h)
        return QString(w, QLatin1Char(' '));
    const int n = int(Lines->size()), t = FrozenTop, b = FrozenBottom, dy = Delta.Y;
    // the line shown in the row (1-based, 0 none) and whether it is a band line
    int lineNo = 0;
    bool band = false;
    const int r = row + 1;
    if (r <= std::min(h, t)) {
        lineNo = r <= n ? r : 0;
        band = MaskFreezeTop >= 0 && r > MaskFreezeTop;
    } else if (r <= h - b) {
        const int d = dy + r;
        lineNo = d <= n ? d : 0;
        // A MaskFreezeHeight of 0 lets the band run to the end of the mask.
        band = BandPos >= 1 && MaskFreezeTop >= 0 && d > MaskFreezeTop
               && (MaskFreezeHeight == 0 || d <= MaskFreezeTop + MaskFreezeHeight);
    }
    const int e = std::min({b, h - t, n});
    const int firstBottom = std::min(h, n) - e + 1;
    if (e > 0 && r >= firstBottom && r <= std::min(h, n)) {
        lineNo = n - e + (r - firstBottom + 1);
        band = (MaskFreezeTop >= 0 || MaskFreezeHeight >= 1) && lineNo <= std::max(MaskFreezeTop, 0) + MaskFreezeHeight;
    }
    QString text;
    if (lineNo >= 1) {
        const QString& line = (*Lines)[lineNo - 1];
        text = band ? GetFreezedText(line) : line.mid(Delta.X, w);
    }
    return text.leftJustified(w, QLatin1Char(' '), true);
}

void TMaskScroller::Draw()
{
    const uint8_t color = uint8_t(GetColor(1));
    TDrawBuffer b(size_t(std::max<int>(Size.X, 1)));
    for (int y = 0; y < Size.Y; ++y) {
        MoveChars(b, 0, u' ', color, Size.X);
        MoveString(b, 0, RowText(y), color);
        WriteLine(0, y, Size.X, 1, b);
    }
}

void TMaskScroller::ScrollDraw()
{
    // In a band form the horizontal bar sets BandPos and Delta.X stays as it is. The base method
    // would put the bar's value into Delta.X, so it is not called here.
    if (MaskWidth > 0) {
        const int h = HScrollBar ? HScrollBar->Value : BandPos;
        const int v = VScrollBar ? VScrollBar->Value : Delta.Y;
        if (h != BandPos || v != Delta.Y) {
            Delta.Y = v;
            BandPos = h;
        }
        if (DrawLock != 0)
            DrawFlag = true;
        else
            DrawView();
        BroadcastBandPos();
        return;
    }
    TScroller::ScrollDraw();
    if (DrawLock != 0)
        DrawFlag = true;
    else
        DrawView();
}

void TMaskScroller::SetState(uint32_t aState, bool enable)
{
    TScroller::SetState(aState, enable);
    if (aState & (sfActive | sfSelected))
        for (TScrollBar* bar : {HScrollBar, VScrollBar})
            if (bar) {
                // The base call has already stored the new state, so this reads whether the form
                // is active now.
                if (GetState(sfActive))
                    bar->Show();
                else
                    bar->Hide();
            }
}

// Setting the bar can lead back here: the bar's change reaches ScrollDraw, its broadcast reaches
// TOknoGroup, and ScrollMaskTo calls this again. FSettingBand stops that second entry.
void TMaskScroller::SetBandPos(int32_t position)
{
    if (FSettingBand)
        return;
    FSettingBand = true;
    try {
        BandPos = position;
        if (HScrollBar) {
            const int32_t old = HScrollBar->Value;
            HScrollBar->SetValue(position);
            HScrollBar->DrawView();
            // an unchanged bar reports nothing: the band is redrawn here
            if (HScrollBar->Value == old)
                DrawView();
        } else
            DrawView();
    } catch (...) {
        FSettingBand = false;
        throw;
    }
    FSettingBand = false;
}

void TMaskScroller::BroadcastBandPos()
{
    if (!Owner)
        return;
    for (int32_t group : HScrollGroups) {
        // The record lives on the stack for the length of the synchronous Message call; a receiver
        // has to copy what it keeps.
        TRvScrollSyncRecord r;
        r.Group = group;
        r.NrWGr = 0;
        r.FirstPos = BandPos;
        r.CurPos = -1;
        Message(Owner, evBroadcast, rvfcm::PozycjaPasma, &r);
    }
}

// ---------------------------------------------------------------- scroller service

void TDocumentScrollerService::Prepare(TView* view)
{
    if (!view || !view->IsKindOf(vkMaskScroller))
        return;
    auto* mask = static_cast<TMaskScroller*>(view);
    // The callback holds this service by a bare pointer, so UnPrepare has to run before the
    // service goes.
    mask->OnScroll = [this](TScroller* s) { Scrolled(static_cast<TMaskScroller*>(s)); };
}

void TDocumentScrollerService::UnPrepare(TView* view)
{
    if (view && view->IsKindOf(vkMaskScroller))
        static_cast<TMaskScroller*>(view)->OnScroll = nullptr;
}

// Runs a position event through the mediator for each scrolled group, lets its services change the
// position, and then gives the result to the group's input lines. Forms without a band are left
// out.
void TDocumentScrollerService::Scrolled(TMaskScroller* mask)
{
    ITvViewGroupMediator* m = Mediator();
    if (!m || mask->MaskWidth <= 0)
        return;
    const int32_t pos = mask->HScrollBar ? mask->HScrollBar->Value : mask->BandPos;
    for (int32_t group : mask->HScrollGroups) {
        IPtr<IEventDataInputLineFirstPosChanged> first(new TEventDataInputLineFirstPosChanged(nullptr, pos));
        IPtr<IHbInterfaceContainer> data(new THbInterfaceContainer);
        data->Add(first);
        data->Add(IPtr<IInterface>(new TEventDataMediatorControlsList(m->Controls())));
        data->Add(IPtr<IInterface>(new TEventDataId(EventIdFirstPosChanged)));
        m->Execute(data);
        // the group's input lines take the position the services left
        const int32_t p = std::max(0, first->GetFirstPos());
        for (TView* v : m->Controls()) {
            if (v->GetGroupIndex() != group || !v->IsKindOf(vkInputLine))
                continue;
            auto* line = static_cast<TInputLine*>(v);
            if (line->FirstPos != p) {
                line->FirstPos = p;
                // The caret may not stay left of the first visible character: at 2 with a new
                // start of 5 it moves to 5.
                line->CurPos = std::max(line->CurPos, p);
                line->DrawView();
            }
        }
    }
}

// ---------------------------------------------------------------- current field

int TDocumentCurrFieldInfo::GetCurrentDocIndex() const
{
    return FOkno->Nawigator()->GetIndeks();
}

// The id is the number of the field's group and the index below is the place inside it; both are 0
// when no field has the focus.
int TDocumentCurrFieldInfo::GetCurrentFieldId() const
{
    return FOkno->FocusedGroup();
}

int TDocumentCurrFieldInfo::GetCurrentFieldIndex() const
{
    return FOkno->FocusedElem();
}

int TDocumentCurrFieldInfo::GetCurrentFieldPos() const
{
    TView* g = FOkno->Grupa();
    TView* cur = g ? static_cast<TGroup*>(g)->Current : nullptr;
    if (cur && cur->IsKindOf(vkInputLine))
        return static_cast<TInputLine*>(cur)->CurPos;
    return 0;
}

QString TDocumentCurrFieldInfo::GetDocumentId() const
{
    return FOkno->DocumentId();
}

// ---------------------------------------------------------------- scrolling area

TOknoGroup::TOknoGroup(const TRect& bounds, TIndicator* indicator, TInputIndicator* nameLine,
                       TLangIndicator* langIndicator)
    : TGroup(bounds), Indicator(indicator), NameLine(nameLine), LangIndicator(langIndicator)
{
    GrowMode = gfGrowHiX | gfGrowHiY;
    Options |= ofSelectable;
    // drawn afresh each time: loaded values and the frozen rows' clipping
    // never come from a stale copy
    Options &= ~ofBuffered;
}

void TOknoGroup::Done()
{
    // the mediator unhooks the controls before they go
    if (Mediator) {
        Mediator->ControlsClear();
        Mediator = nullptr;
    }
    // The layout outlives these views, so its pointers are cleared before the base frees the
    // views.
    if (Layout)
        for (int i = 1; i <= Layout->Count(); ++i)
            Layout->GetElem(i)->View = nullptr;
    Controls.clear();
    FixedControls.clear();
    TGroup::Done();
}

int TOknoGroup::MaskHeight() const
{
    return Mask && Mask->Lines ? int(Mask->Lines->size()) : 0;
}

// The row after the last scrolling one: an area of 20 rows, a mask of 15 lines and 3 frozen below
// give 12, so scrolling ends with row 11.
int TOknoGroup::ScrollBottom() const
{
    return std::min(Size.Y, MaskHeight()) - FrozenBottom;
}

bool TOknoGroup::IsFixed(const TView* view) const
{
    return std::find(FixedControls.begin(), FixedControls.end(), view) != FixedControls.end();
}

bool TOknoGroup::IsSubViewShown(TView* view)
{
    if (!view || view == Mask || IsFixed(view))
        return true;
    if (std::find(Controls.begin(), Controls.end(), view) == Controls.end())
        return true;
    if (FrozenTop == 0 && FrozenBottom == 0)
        return true;
    // The first row alone decides, also for a control of several rows.
    return view->Origin.Y >= FrozenTop && view->Origin.Y <= ScrollBottom() - 1;
}

// Hides the caret of a field that has scrolled behind the frozen rows but still has the focus.
bool TOknoGroup::CanShowCursor()
{
    return GetState(sfVisible) && (!Current || IsSubViewShown(Current));
}

// Mask has to be set before this call: its scroll groups go into the editor context, and it joins
// the mediator ahead of the fields. The layout is given a pointer to each view made here, which
// Done has to clear again.
void TOknoGroup::CreateControls(TBufElemList* layout, const QString& documentId)
{
    Layout = layout;
    auto* scroller = new TDocumentScrollerService;
    Mediator = TRvAppMediator::PrepareEditorsMediator(documentId, scroller);
    // The repository's own object, used without a counted reference: a
    // reference taken through FindInterface would free the repository's
    // object when released.
    IRvAppEditorAttributes* attributes = nullptr;
    if (IPtr<IHbObjectRepository> repo = ServiceLocator::TryGetService<IHbObjectRepository>()) {
        const QString path = RvDocEditAttributesPath(documentId);
        if (repo->HasOptions(path))
            attributes = dynamic_cast<TRvDocEditAttributes*>(repo->FindObject(path));
    }

    TRvFieldEditorContext c;
    c.Tekst = [](int32_t n) { return RvTekst(n); };
    if (Mask)
        c.ScrolledGroups = Mask->HScrollGroups;
    c.FormWidth = Size.X;
    c.MakeChoiceGroup = [](const TRect& r, TSItem* items, const TBuforElemInfo& field) -> TView* {
        return new TOknoRadioButtons(r, items, field.NrWGr);
    };
    c.MakeCheckBox = [](const TRect& r, TSItem* items, int16_t digits, const TBuforElemInfo& field) -> TView* {
        return new TOknoCheckBoxes(r, items, field.NrWGr, digits);
    };
    for (int i = 1; i <= layout->Count(); ++i) {
        TBuforElemInfo* e = layout->GetElem(i);
        TView* v = CreateFieldEditor(*e, i, c);
        if (!v)
            continue;
        v->SetGroupIndex(e->Numer);
        Insert(v);
        e->View = v;
        // Layout order is kept here, and NextField walks the fields in it.
        Controls.push_back(v);
        if (!FirstControl)
            FirstControl = v;
        LastControl = v;
    }
    // the mask view is a control of the mediator too (its scroller service)
    if (Mask)
        Mediator->ControlAdd(Mask);
    // Attributes wait for this second pass, so that the layout handed to ApplyEditAttributes
    // already points to the views made.
    for (TView* v : Controls) {
        Mediator->ControlAdd(v);
        if (v->IsKindOf(vkOknoInput) && attributes)
            ApplyEditAttributes(static_cast<TOknoInput*>(v), *layout, attributes);
    }
    if (FirstControl)
        FirstControl->Select();
    CheckFrozenAreas();
}

void TOknoGroup::SetFrozenTop(int32_t n)
{
    if (n == FrozenTop)
        return;
    FrozenTop = n;
    // This comes first: it throws when the border would cut a control, and it rebuilds the fixed
    // list that UpdateVisibility reads.
    CheckFrozenAreas();
    if (Mask)
        Mask->SetFrozenTop(n);
    UpdateVisibility();
}

void TOknoGroup::SetFrozenBottom(int32_t n)
{
    if (n == FrozenBottom)
        return;
    FrozenBottom = n;
    CheckFrozenAreas();
    if (Mask)
        Mask->SetFrozenBottom(n);
    UpdateVisibility();
}

void TOknoGroup::CheckFrozenAreas()
{
    FixedControls.clear();
    if (!Layout)
        return;
    // the bottom area is the mask's last B lines (a mask taller than the
    // area keeps its lower fields scrolling)
    const int t = FrozenTop, b = FrozenBottom;
    const int h = MaskHeight();
    for (int i = 1; i <= Layout->Count(); ++i) {
        const TBuforElemInfo* e = Layout->GetElem(i);
        if (e->IsVirtual() || !e->View)
            continue;
        // A control on rows 2 and 3 (Top 2, Bottom 4) is cut by a border at 3; one that ends with
        // Bottom 3 lies wholly in the frozen part.
        if (t > 0 && e->R.Top < t && t < e->R.Bottom)
            throw ERvFormularzError(QStringLiteral("Górny obszar nieprzesuwany dzieli kontrolkę."));
        if (b > 0 && e->R.Top < h - b && h - b < e->R.Bottom)
            throw ERvFormularzError(QStringLiteral("Dolny obszar nieprzesuwany dzieli kontrolkę."));
        if ((t > 0 && e->R.Bottom <= t) || (b > 0 && e->R.Bottom > h - b))
            FixedControls.push_back(e->View);
    }
    PlaceFixedControls();
}

// Moves the fixed fields of the bottom zone to the rows where RowText draws their lines. The zone
// gives way to the frozen top when the area is too low for both.
void TOknoGroup::PlaceFixedControls()
{
    if (!Layout)
        return;
    const int n = MaskHeight(), area = Size.Y;
    const int h = std::min(area, n);
    const int d = std::min(FrozenBottom, h - FrozenTop);
    if (d <= 0)
        return;
    for (int i = 1; i <= Layout->Count(); ++i) {
        const TBuforElemInfo* e = Layout->GetElem(i);
        if (e->IsVirtual() || !e->View || !IsFixed(e->View) || e->R.Bottom <= n - d)
            continue;
        const int bottomRow = n <= area ? e->R.Bottom - 1 : e->R.Bottom + area - n - 1;
        const int top = bottomRow - (e->R.Bottom - e->R.Top - 1);
        e->View->MoveTo(e->View->Origin.X, top, false);
    }
    DrawView();
}

// Marks fields behind the frozen rows as passive. Navigable doesn't look at this mark, so such a
// field can still take the focus and is then scrolled into view by ShowFocused.
void TOknoGroup::UpdateVisibility()
{
    const int bottom = ScrollBottom();
    for (TView* v : Controls) {
        const bool hidden = !IsFixed(v) && (FrozenTop > 0 || FrozenBottom > 0)
                            && (v->Origin.Y < FrozenTop || v->Origin.Y > bottom - 1);
        if (v->GetState(sfPassive) != hidden)
            v->State = hidden ? (v->State | sfPassive) : (v->State & ~sfPassive);
    }
}

void TOknoGroup::ScrollControls(int dx, int dy)
{
    for (TView* v : Controls) {
        // Fixed fields follow a sideways scroll but keep their row.
        if (IsFixed(v))
            v->MoveTo(v->Origin.X + dx, v->Origin.Y, false);
        else
            v->MoveTo(v->Origin.X + dx, v->Origin.Y + dy, false);
    }
    UpdateVisibility();
    DrawView();
    ResetCursor();
}

// Brings the current field into the scrolling rows by moving the bars, not the field: the bar's
// broadcast comes back to HandleEvent, which moves text and fields together.
void TOknoGroup::ShowFocused()
{
    TView* f = Current;
    if (!f || !Mask || std::find(Controls.begin(), Controls.end(), f) == Controls.end())
        return;
    if (!IsFixed(f) && Mask->VScrollBar) {
        const int top = f->Origin.Y, bottom = top + f->Size.Y;
        // With 20 rows of a long mask, 2 frozen above and 3 below, hi is 17: a one-row field on
        // row 18 ends at 19, so the bar moves by 2 and the field lands on row 16.
        const int lo = FrozenTop, hi = std::max(lo + 1, std::min(Size.Y, std::max(MaskHeight(), Size.Y)) - FrozenBottom);
        int dv = 0;
        if (top < lo)
            dv = top - lo;
        else if (bottom > hi)
            dv = bottom - hi;
        if (dv != 0)
            Mask->VScrollBar->SetValue(Mask->VScrollBar->Value + dv);
    }
    // Band forms are left out, as their fields do not move sideways with the bar. A field wider
    // than the area counts as wide as the area, so its left edge is what gets shown.
    if (Mask->MaskWidth <= 0 && Mask->HScrollBar) {
        const int x = f->Origin.X;
        int dh = 0;
        if (x < 0)
            dh = x;
        else if (x + std::min<int>(f->Size.X, Size.X) > Size.X)
            dh = x + std::min<int>(f->Size.X, Size.X) - Size.X;
        if (dh != 0)
            Mask->HScrollBar->SetValue(Mask->HScrollBar->Value + dh);
    }
}

bool TOknoGroup::Navigable(TView* v) const
{
    return v && (v->State & sfVisible) && !(v->State & sfDisabled) && (v->Options & ofSelectable);
}

void TOknoGroup::FocusControl(TView* view)
{
    if (!view)
        return;
    // Read before Select, which changes Current; the insert mode thus passes to the new field.
    const bool ins = Current && Current->GetState(sfCursorIns);
    view->Select();
    view->SetState(sfCursorIns, ins);
    ShowFocused();
}

// Steps round the fields, past those that cannot take the focus, and wraps at the ends. With
// sameGroup it stays in the current group, unless that has just one such field.
void TOknoGroup::NextField(bool forwards, bool sameGroup)
{
    if (Controls.empty())
        return;
    TView* cur = Current;
    auto it = std::find(Controls.begin(), Controls.end(), cur);
    if (it == Controls.end()) {
        for (TView* v : Controls)
            if (Navigable(v)) {
                FocusControl(v);
                return;
            }
        return;
    }
    const int n = int(Controls.size());
    const int at = int(it - Controls.begin());
    if (sameGroup) {
        int inGroup = 0;
        for (TView* v : Controls)
            if (Navigable(v) && v->GetGroupIndex() == cur->GetGroupIndex())
                ++inGroup;
        if (inGroup <= 1)
            sameGroup = false;
    }
    TEvent edge{};
    // Leaving the last field forwards or the first one backwards also queues a change of document.
    // The loop below still wraps the focus, so both happen.
    if ((forwards && cur == LastControl) || (!forwards && cur == FirstControl)) {
        edge.What = evCommand;
        edge.Command = forwards ? rvfcm::DokumentNastepnyEnter : rvfcm::DokumentPoprzedni;
        PutEvent(edge);
    }
    for (int k = 1; k <= n; ++k) {
        // The second modulo keeps a backward step in range: from 0 with 5 fields, -1 becomes 4.
        TView* v = Controls[size_t(((at + (forwards ? k : -k)) % n + n) % n)];
        if (!Navigable(v))
            continue;
        if (sameGroup && v->GetGroupIndex() != cur->GetGroupIndex())
            continue;
        FocusControl(v);
        return;
    }
}

// Jumps between groups in layout order. A field with Grupa 0 goes by Numer; the others go by the
// size of Grupa.
void TOknoGroup::NextTabGroup(bool forwards)
{
    if (!Okno || !Layout)
        return;
    const int cur = Okno->ViewElem(Current);
    if (cur <= 0)
        return;
    const TBuforElemInfo* e = Layout->GetElem(cur);
    const int count = Layout->Count();
    auto focusElem = [this](int index) {
        if (TView* v = Layout->GetElem(index)->View; Navigable(v))
            FocusControl(v);
    };
    if (e->Grupa == 0) {
        // plain groups: forward to the next group number, back to the first
        // field of the previous one
        if (forwards) {
            for (int i = cur + 1; i <= count; ++i) {
                const TBuforElemInfo* x = Layout->GetElem(i);
                if (x->Numer != e->Numer && !x->IsVirtual() && Navigable(x->View)) {
                    focusElem(i);
                    return;
                }
            }
        } else {
            // Two walks back: past the rest of the current group, then to the start of the one
            // before. For groups 1 1 2 2 3 the jump from the fifth field lands on the third.
            int i = cur - 1;
            while (i >= 1 && Layout->GetElem(i)->Numer == e->Numer)
                --i;
            if (i < 1)
                return;
            const int prev = Layout->GetElem(i)->Numer;
            while (i > 1 && Layout->GetElem(i - 1)->Numer == prev)
                --i;
            for (; i <= count && Layout->GetElem(i)->Numer == prev; ++i)
                if (!Layout->GetElem(i)->IsVirtual() && Navigable(Layout->GetElem(i)->View)) {
                    focusElem(i);
                    return;
                }
        }
        return;
    }
    if (forwards) {
        for (int i = cur + 1; i <= count; ++i) {
            const TBuforElemInfo* x = Layout->GetElem(i);
            if (x->Grupa > e->Grupa && !x->IsVirtual() && Navigable(x->View)) {
                focusElem(i);
                return;
            }
        }
        // No higher Grupa follows, so the search starts again from the top and passes over Rodzaj
        // 3, 4 and 5.
        for (int i = 1; i <= count; ++i) {
            const TBuforElemInfo* x = Layout->GetElem(i);
            if (x->Rodzaj != 3 && x->Rodzaj != 4 && x->Rodzaj != 5 && !x->IsVirtual() && Navigable(x->View)) {
                focusElem(i);
                return;
            }
        }
        return;
    }
    int grupa = 0;
    for (int i = cur - 1; i >= 1; --i) {
        const TBuforElemInfo* x = Layout->GetElem(i);
        if (x->Grupa < e->Grupa && !x->IsVirtual()) {
            grupa = x->Grupa;
            break;
        }
    }
    // When the search found no lower Grupa or ended on 0, the last element's Grupa is taken, which
    // wraps the backward jump.
    if (grupa == 0)
        grupa = Layout->GetElem(count)->Grupa;
    for (int i = 1; i <= count; ++i) {
        const TBuforElemInfo* x = Layout->GetElem(i);
        if (x->Grupa == grupa && !x->IsVirtual() && Navigable(x->View)) {
            focusElem(i);
            return;
        }
    }
}

void TOknoGroup::HandleEvent(TEvent& event)
{
    if (event.What == evBroadcast && event.Command == cmScrollBarChanged && Mask && event.InfoPtr
        && (event.InfoPtr == Mask->HScrollBar || event.InfoPtr == Mask->VScrollBar)) {
        auto* bar = static_cast<TScrollBar*>(event.InfoPtr);
        // The shift has to be taken before the base call, in which the mask stores the bar's value
        // in Delta. A Delta.Y of 4 and a bar at 7 move the fields up by 3 rows.
        int dx = 0, dy = 0;
        if (bar == Mask->HScrollBar && Mask->MaskWidth <= 0)
            dx = Mask->Delta.X - bar->Value;
        if (bar == Mask->VScrollBar)
            dy = Mask->Delta.Y - bar->Value;
        TGroup::HandleEvent(event);
        if (dx != 0 || dy != 0)
            ScrollControls(dx, dy);
        return;
    }
    if (event.What == evBroadcast && event.Command == rvfcm::PozycjaPasma && event.InfoPtr) {
        const auto* r = static_cast<const TRvScrollSyncRecord*>(event.InfoPtr);
        if (Okno)
            Okno->ScrollMaskTo(r->FirstPos);
        return;
    }
    if (event.What == evBroadcast && event.Command == rvfcm::PokazKontrolke) {
        auto* v = static_cast<TView*>(event.InfoPtr);
        if (v && v->Owner == this)
            ShowFocused();
        return;
    }
    TGroup::HandleEvent(event);
}

// ---------------------------------------------------------------- form view

namespace {

// The keyboard-language options of the repository, or defaults.
const QString kJezykiPath = QStringLiteral("%Konfiguracja%\\Opcje\\Wpisywanie danych");
constexpr int kLangIndicatorWidth = 14;

// The caller owns the result. Stored options are copied into it, so a language chosen in one form
// doesn't change the repository's object. -1 means no language.
TRvOpcjeJezyki* ReadJezyki()
{
    auto* j = new TRvOpcjeJezyki;
    j->SetWybrany(-1);
    if (IPtr<IHbObjectRepository> repo = ServiceLocator::TryGetService<IHbObjectRepository>()) {
        try {
            if (repo->HasOptions(kJezykiPath))
                if (auto* stored = dynamic_cast<TRvOpcjeJezyki*>(repo->FindObject(kJezykiPath)))
                    j->Assign(stored);
        } catch (const Exception&) {
            // unreadable options: no input language
        }
    }
    return j;
}

// The position in this list is the number DocumentKind returns, so a new name belongs at the end.
const QStringList kRodzajeListow = {
    "rjBrak", "rjCMR", "rjLp", "rjZalacznik", "rjZal2002", "rjZalaczKon", "rjCIM2006", "rjWykazCIM2k6",
    "rjWykazCIM2k", "rjSMGS2015", "rjSMGS2015Zal", "rjSMGS2015ZalUTI", "rjCIMSMGS", "rjCIMSMGSZal",
    "rjCIMSMGSZalUTI", "rjSMGS", "rjZalSMGS", "rjR274", "rjR28", "rjCS27", "rjR7", "rjR16", "rjNalepkaCDCargo",
    "rjCIT14", "rjCTLp", "rjCTZalLp", "rjLotosList", "rjLotosZalacz", "rjKolTarList", "rjKolTarZalacz",
    "rjKolPremList", "rjKolPremZalacz", "rjBalticRailList", "rjBalticRailZalaczUTI", "rjEccoRailList",
    "rjEccoRailZalacz", "rjCIECHList", "rjCIECHZalacz", "rjLTEList", "rjLTEZalacz", "rjNakladniListCDC",
    "rjVykazZasilekCDC", "rjSAD", "rjSADBis", "rjDyspozycja", "rjZestDysp"};

}  // namespace

TOkno* FormView(TView* view)
{
    return view && view->IsKindOf(vkOkno) ? static_cast<TOkno*>(view) : nullptr;
}

TOkno::TOkno(const TRect& bounds, bool reList, std::unique_ptr<TRvDokSkoroszyt> workbook)
    : TDialog(bounds, QString()), FReList(reList), FSkoroszyt(std::move(workbook))
{
    // Much of the form uses the document list and its layout without testing them, so a workbook
    // lacking them is refused before any view is built.
    if (!FSkoroszyt || !FSkoroszyt->DokumentyDane() || !FSkoroszyt->DokumentyDane()->StructInfo())
        throw ERvFormularzError(QStringLiteral("Formularz bez struktury dokumentu"));
    Flags |= wfGrow | wfZoom;
    FNawigator = std::make_unique<TRvDokSkoroszytNawigator>();
    FNawigator->SetSkoroszyt(FSkoroszyt.get());
    FConvert = std::make_unique<TRvDokSkoroszytNavigatorConvert>(FNawigator.get());
    FCurrField = std::make_unique<TDocumentCurrFieldInfo>(this);

    // 2. the mask
    const TRvDokumentInfoItem* info = Documents()->DocumentInfo();
    // The list's own description goes first and the catalogue is the fallback. Without a mask file
    // the form has fields and no text.
    if (!info)
        if (TRvDokumentyInfo* katalog = RvDokumentyInfo())
            info = katalog->Dokumenty().ItemByDokumentId(DocumentId());
    if (info && !info->PlikMaski.isEmpty())
        FMaskLines = LoadMaskLines(info->PlikMaski);

    // 3. the form options
    const TPoint remembered = Size;
    const std::unique_ptr<TRvFormOptions> options = RvFormOptionsRead(DocumentId());
    FBand = options->HScrollGroups()->GroupsId()->Count() > 0;

    // 4. the bottom frame line
    FJezyki.reset(ReadJezyki());
    FLangWidth = kLangIndicatorWidth;
    const int y = Size.Y - 1;
    auto* indicator = new TIndicator(TRect{{2, y}, {13, y + 1}});
    indicator->GrowMode = gfGrowLoY | gfGrowHiY;
    indicator->Hide();
    Insert(indicator);
    auto* prev = new TNextPrevButton(TRect{{13, y}, {18, y + 1}}, QStringLiteral("\u2190 P"), rvfcm::DokumentPoprzedni);
    prev->GrowMode = gfGrowLoY | gfGrowHiY;
    Insert(prev);
    auto* next = new TNextPrevButton(TRect{{18, y}, {23, y + 1}}, QStringLiteral("N \u2192"), rvfcm::DokumentNastepny);
    next->GrowMode = gfGrowLoY | gfGrowHiY;
    Insert(next);
    // the sets' short names; a double or right click opens the languages dialog
    auto* lang = new TAppLangIndicator(TRect{{23, y}, {23 + FLangWidth, y + 1}});
    lang->GrowMode = gfGrowLoY | gfGrowHiY;
    lang->SetOpcjeJezyki(FJezyki.get());
    lang->Hide();
    TInputIndicator* nameLine = nullptr;
    if (!FReList) {
        nameLine = new TInputIndicator(TRect{{24 + FLangWidth, y}, {56 + FLangWidth, y + 1}}, 50);
        nameLine->GrowMode = gfGrowLoY | gfGrowHiY;
        nameLine->Hide();
    }
    // With a 14-column language field the bar starts at column 71, or at 38 in the FReList form,
    // which has no name line. A narrow form gets no horizontal bar, and the mask accepts that.
    const int hLeft = 24 + FLangWidth + (FReList ? 0 : 33);
    TScrollBar* hBar = nullptr;
    if (hLeft < Size.X - 2) {
        hBar = new TScrollBar(TRect{{hLeft, y}, {Size.X - 2, y + 1}});
        hBar->GrowMode = gfGrowLoY | gfGrowHiY | gfGrowHiX;
        hBar->Options |= ofPostProcess;
        Insert(hBar);
    }
    TScrollBar* vBar = StandardScrollBar(sbVertical | sbHandleKeyboard);

    // 5. the scrolling area and the mask view
    TRect area = GetExtent();
    // built here: the class's own offset (no virtual call while constructing)
    const TPoint off = TOkno::ContentOffset();
    area.Move(off.X, off.Y);
    area.Grow(-1, -1);
    FGrupa = new TOknoGroup(area, indicator, nameLine, lang);
    FGrupa->Okno = this;
    auto* mask = new TMaskScroller(TRect{{0, 0}, {area.B.X - area.A.X, area.B.Y - area.A.Y}}, hBar, vBar,
                                   options->HScrollGroups()->MaskWidth(), &FMaskLines);
    mask->HScrollGroups = options->HScrollGroups()->GroupsId()->PoleIds();
    mask->MaskFreezeTop = options->HScrollGroups()->MaskFreezeTop();
    mask->MaskFreezeLeft = options->HScrollGroups()->MaskFreezeLeft();
    mask->MaskFreezeHeight = options->HScrollGroups()->MaskFreezeHeight();
    FGrupa->Mask = mask;
    FGrupa->Insert(mask);

    // 6. the controls
    FGrupa->CreateControls(Documents()->StructInfo(), DocumentId());
    Insert(FGrupa);
    Insert(lang);
    if (nameLine)
        Insert(nameLine);
    FGrupa->Select();

    // 7. the size of the mask
    SetFormDefaultSize(remembered);
    FReady = true;
    // 8. undo is off: no list, the counter stays -1
    FUndoSuspend = -1;
    // 9.
    AddFirstDocument();
    // 10.
    FGrupa->SetFrozenTop(options->MarginsFrozen()->Top());
    // The margins come after the size is settled, because PlaceFixedControls puts the bottom
    // fields by the area's height.
    FGrupa->SetFrozenBottom(options->MarginsFrozen()->Bottom());
    TDialog::NotifyView(0);
}

// FGrupa goes first, so calls that arrive during the teardown find no group. The base then takes
// down the views, which still point to the mask lines, the languages and the layout. After that
// the converter goes before the navigator it uses, and the navigator before the workbook.
void TOkno::Done()
{
    FGrupa = nullptr;
    TDialog::Done();
    FCurrField.reset();
    FConvert.reset();
    FNawigator.reset();
    FSkoroszyt.reset();
    FJezyki.reset();
    FMaskLines.clear();
}

// Shrinks the remembered size to the mask plus two for the frame, but not below the minimum. From
// 80 by 25, a mask of 60 by 18 gives a height of 20 and a width of 62, raised to 76 when the form
// has its name line.
void TOkno::SetFormDefaultSize(TPoint remembered)
{
    int w = remembered.X, h = remembered.Y;
    const int lines = int(FMaskLines.size());
    int longest = 0;
    for (const QString& l : FMaskLines)
        longest = std::max(longest, int(l.size()));
    if (lines < h - 2)
        h = lines + 2;
    if (longest < w - 2)
        w = longest + 2;
    TPoint min, max;
    TOkno::SizeLimits(min, max);
    w = std::max(w, min.X);
    h = std::max(h, min.Y);
    if (w != Size.X || h != Size.Y) {
        TRect r = GetBounds();
        r.B = {r.A.X + w, r.A.Y + h};
        TOkno::ChangeBounds(r, false);
    }
}

// The sum of the field sizes is checked before a document is added, because the fields' data has
// to fit its buffer.
void TOkno::AddFirstDocument()
{
    const int32_t data = FormDataSize();
    const int32_t buffer = Documents()->GetBufferSize();
    if (data > buffer)
        throw ERvFormularzError(Format(QStringLiteral("Bufor dokumentu jest mniejszy od rozmiaru danych: (%d<%d)"),
                                       {Variant(buffer), Variant(data)}));
    FNawigator->DokumentDodaj();
}

int32_t TOkno::FormDataSize()
{
    int32_t size = 0;
    if (FGrupa)
        for (TView* v : FGrupa->Controls)
            size += v->DataSize();
    return size;
}

QString TOkno::DocumentId() const
{
    return FSkoroszyt ? FSkoroszyt->DokumentyId() : QString();
}

TAbstractDocumentsList* TOkno::Documents() const
{
    return FSkoroszyt ? FSkoroszyt->DokumentyDane() : nullptr;
}

std::unique_ptr<TRvDokDane> TOkno::CreateDocument()
{
    return Documents()->DocumentCreate(true);
}

void TOkno::PutElemText(TRvDokDane& document, const QString& text, int index)
{
    document.SetStr(index, text);
}

// The band moves when the focused field belongs to a scrolled group; a position sent while another
// field has the focus is ignored.
void TOkno::ScrollMaskTo(int32_t position)
{
    TMaskScroller* mask = Mask();
    if (!mask || !FGrupa || !FGrupa->Current)
        return;
    if (mask->HScrollGroups.contains(FGrupa->Current->GetGroupIndex()))
        mask->SetBandPos(position);
}

// Adds to the given set and clears nothing. SetState uses it for enabling and disabling alike, so
// a command listed here goes off when the form loses the selection.
void TOkno::GetCommands(TCommandSet& commands)
{
    for (uint32_t c = 162; c <= 171; ++c)
        commands.EnableCmd(c);
    for (uint32_t c : {174u, 181u, 210u, 156u, 159u, 184u, 185u, 186u, 190u, 191u})
        commands.EnableCmd(c);
    commands.EnableCmd(153);
    if (FReList) {
        commands.EnableCmd(154);
        commands.EnableCmd(155);
    }
    if (FNawigator && FNawigator->GetIlosc() >= 1)
        commands.EnableCmd(rvfcm::IdzDo);
}

// Found once and kept; "rjLp" gives 2. 0 stands for an unknown name and does not count as found,
// so the next call looks again.
int TOkno::DocumentKind()
{
    if (FDocumentKind == 0) {
        QString name;
        if (const TRvDokumentInfoItem* info = Documents() ? Documents()->DocumentInfo() : nullptr)
            name = info->Id;
        const int i = kRodzajeListow.indexOf(name);
        FDocumentKind = uint8_t(i < 0 ? 0 : i);
        if (FDocumentKind == 0)
            return 0;
    }
    return FDocumentKind;
}

// Passes a change on to the later fields with the same trimmed name in the same group. The source
// field is touched only when Czysc is set. The broadcast and PoZmianieDokumentu run even if no
// field took the data.
void TOkno::UpdateSameNameFields(const TMessageRecord& record, uint32_t command)
{
    TBufElemList* layout = Documents()->StructInfo();
    const TBuforElemInfo* source = layout->GetElem(record.Numer);
    if (source) {
        const QString name = source->Nazwa.trimmed();
        for (int i = record.Numer; i <= layout->Count(); ++i) {
            TBuforElemInfo* e = layout->GetElem(i);
            if (i == record.Numer && !record.Czysc)
                continue;
            if (e->Nazwa.trimmed() != name || e->Numer != source->Numer || !SameNameFieldAllowed(record))
                continue;
            if (e->View && e->View->IsKindOf(vkOknoInput)
                && static_cast<TOknoInput*>(e->View)->ApplySameNameData(record.Data, record.StartPos, command))
                e->View->DrawView();
        }
    }
    Message(Application, evBroadcast, rvfcm::ZmianaPola, this);
    PoZmianieDokumentu();
}

void TOkno::ChangeBounds(const TRect& bounds, bool draw)
{
    const int oldWidth = Size.X;
    TDialog::ChangeBounds(bounds, draw);
    if (!FBand || !FGrupa || !FGrupa->Mask || Size.X == oldWidth)
        return;
    const QList<int32_t>& groups = FGrupa->Mask->HScrollGroups;
    TView* first = nullptr;
    for (TView* v : FGrupa->Controls)
        if (groups.contains(v->GetGroupIndex())) {
            first = v;
            break;
        }
    if (!first)
        return;
    // The first band field sets the margin for its fellows: 80 columns with a field of 60 leave
    // 20, so at 100 columns the band fields become 80 wide.
    const int margin = oldWidth - first->Size.X;
    for (TView* v : FGrupa->Controls)
        if (groups.contains(v->GetGroupIndex())) {
            TRect r = v->GetBounds();
            r.B.X = r.A.X + std::max(1, Size.X - margin);
            v->ChangeBounds(r, false);
        }
    if (draw)
        DrawView();
}

void TOkno::Draw()
{
    TDialog::Draw();
}

void TOkno::SizeLimits(TPoint& min, TPoint& max)
{
    TDialog::SizeLimits(min, max);
    // The bottom frame line sets the least width: 29 + 14 + 33 = 76, or 43 without the name line.
    min.X = 29 + FLangWidth + (FReList ? 0 : 33);
    min.Y = 10;
    if (Owner) {
        max.X = Owner->Size.X - Origin.X;
        max.Y = Owner->Size.Y - Origin.Y;
    }
    if (FBand && FGrupa && FGrupa->Mask && !FGrupa->Mask->HScrollGroups.isEmpty()) {
        const int group = FGrupa->Mask->HScrollGroups.front();
        const TBuforElemInfo* e = Documents()->StructInfo()->FindElem(group, 1);
        if (!e)
            throw EFieldNotFound(Format(QStringLiteral("Nie znaleziono pola grupa: %d, nr w grupie: %d"),
                                        {Variant(group), Variant(1)}));
        // A band form may not grow past its mask and frame. A narrow mask could put this below the
        // minimum, which the next step evens out.
        max.X = std::min(max.X, e->View ? FGrupa->Mask->MaskLineWidth() + 2 : 80);
    }
    max.X = std::max(max.X, min.X);
    max.Y = std::max(max.Y, min.Y);
}

void TOkno::SetState(uint32_t aState, bool enable)
{
    TDialog::SetState(aState, enable);
    if (aState & sfSelected) {
        TCommandSet c;
        GetCommands(c);
        if (enable)
            EnableCommands(c);
        else
            DisableCommands(c);
    }
}

TView* TOkno::FocusedControl() const
{
    return FGrupa ? FGrupa->Current : nullptr;
}

// Runs before the focused field sees the key. True means that the key was used and the event
// cleared; false leaves the event to the normal handling.
bool TOkno::HandleFieldKey(TEvent& event)
{
    if (!FGrupa)
        return false;
    const bool shift = (event.ShiftState & kbShiftBits) != 0;
    const bool ctrlAlt = (event.ShiftState & (kbCtrlShift | kbAltShift)) != 0;
    TView* cur = FocusedControl();
    switch (event.KeyCode) {
    case 0x1C000D:
        if (ctrlAlt)
            return false;
        FGrupa->NextField(true, false);
        break;
    case 0x1C000A:
        FGrupa->NextField(false, false);
        break;
    case 0x500000:
    case 0x480000:
        // With a modifier held, or in a memo field, these two keys are left to the field.
        if (shift || ctrlAlt || (cur && cur->IsKindOf(vkMemoInput)))
            return false;
        FGrupa->NextField(event.KeyCode == 0x500000, false);
        break;
    case 0x910000:
        FGrupa->NextField(true, true);
        break;
    case 0x8D0000:
        FGrupa->NextField(false, true);
        break;
    case 0x170009:
        FGrupa->FocusControl(FGrupa->FirstControl);
        break;
    case 0x32000D:
        if (shift)
            return false;
        FGrupa->FocusControl(FGrupa->LastControl);
        break;
    case 0x25000B:
        FGrupa->NextTabGroup(true);
        break;
    case 0x24000A:
        FGrupa->NextTabGroup(false);
        break;
    case 0x440000:
        SetInputLanguage(-1);
        break;
    case 0x710000:
        SetInputLanguage(0);
        break;
    case 0x670000:
        SetInputLanguage(1);
        break;
    case 0x5D0000:
        SetInputLanguage(2);
        break;
    default:
        return false;
    }
    ClearEvent(event);
    return true;
}

void TOkno::HandleEvent(TEvent& event)
{
    if (event.What == evKeyDown && HandleFieldKey(event))
        return;
    if (event.What == evBroadcast && FGrupa) {
        if (event.Command == rvfcm::PoprzedniePole || event.Command == rvfcm::NastepnePole) {
            FGrupa->NextField(event.Command == rvfcm::NastepnePole, false);
            return;
        }
        if (event.Command == cmLangIndicatorChanged) {
            Message(Application, evBroadcast, rvfcm::JezykZmieniony, this);
            // handled further (automatic edit) by the layers above
        }
    }
    // The test for sfSelected keeps a form that is not selected from using up the event.
    if (event.What == evRvSameName && event.Command >= cmRvSameNameColumn && event.Command <= cmRvSameNameClearLine
        && GetState(sfSelected)) {
        const uint32_t command = event.Command;
        if (std::shared_ptr<const TMessageRecord> r = TakeSameNameRecord(event)) {
            // UndoSaveGroup has to see the group before its fields change.
            UndoSaveGroup(ElemGroup(r->Numer));
            UpdateSameNameFields(*r, command);
        }
        ClearEvent(event);
        return;
    }
    TDialog::HandleEvent(event);
}

// --- layout ---

int TOkno::LastElem() const
{
    return Documents() && Documents()->StructInfo() ? Documents()->StructInfo()->Count() : 0;
}

TBuforElemInfo* TOkno::Elem(int index) const
{
    // Indices start at 1. 0 and others out of range give null, which the lookups below rely on.
    return index >= 1 && index <= LastElem() ? Documents()->StructInfo()->GetElem(index) : nullptr;
}

int TOkno::ElemGroup(int index) const
{
    const TBuforElemInfo* e = Elem(index);
    return e ? e->Numer : 0;
}

bool TOkno::ElemIsVirtual(int index) const
{
    const TBuforElemInfo* e = Elem(index);
    return e && e->IsVirtual();
}

// Follows Ind from a virtual element to a real one: if 7 is virtual with Ind 3 and 3 is real, the
// result is 3. The guard ends a chain that runs in a circle, which gives 0 like one that leads
// outside the layout.
int TOkno::RootElem(int index) const
{
    int i = index;
    for (int guard = 0; guard <= LastElem(); ++guard) {
        const TBuforElemInfo* e = Elem(i);
        if (!e || !e->IsVirtual())
            return e ? i : 0;
        i = e->Ind;
    }
    return 0;
}

int TOkno::NextDataElem(int index) const
{
    for (int i = index + 1; i <= LastElem(); ++i)
        if (!Elem(i)->IsVirtual())
            return i;
    return -1;
}

// The index is set to 0 when nothing is found, so a caller may read it without testing the
// pointer.
TBuforElemInfo* TOkno::FindElem(int group, int nrWGr, int* index) const
{
    TBufElemList* layout = Documents() ? Documents()->StructInfo() : nullptr;
    const int i = layout ? layout->IndexOfElem(group, nrWGr) : 0;
    if (index)
        *index = i > 0 ? i : 0;
    return i > 0 ? layout->GetElem(i) : nullptr;
}

int TOkno::ElemLen(int group, int nrWGr) const
{
    const TBuforElemInfo* e = FindElem(group, nrWGr);
    return e ? e->Len : -1;
}

int TOkno::ElemBufOffset(int group, int nrWGr) const
{
    const TBuforElemInfo* e = FindElem(group, nrWGr);
    return e ? int(e->BufPos) * 2 : -1;
}

int TOkno::ElemBufPos(int group, int nrWGr, int& offset) const
{
    int index = 0;
    // Set first, so the caller has a defined offset even when -1 is returned.
    offset = 0;
    if (!FindElem(group, nrWGr, &index))
        return -1;
    return Documents()->StructInfo()->FieldPos(index, offset);
}

TView* TOkno::ElemViewAt(int group, int nrWGr) const
{
    int index = 0;
    return FindElem(group, nrWGr, &index) ? ElemView(index) : nullptr;
}

TView* TOkno::ElemView(int index) const
{
    const TBuforElemInfo* e = Elem(index);
    return e ? e->FindView() : nullptr;
}

int TOkno::GroupElemCount(int group) const
{
    return GroupElemCountTo(group, LastElem());
}

// Counted up to a field's own index, this gives its place in the group: for groups 5 5 6 5, group
// 5 up to index 4 gives 3.
int TOkno::GroupElemCountTo(int group, int lastIndex) const
{
    int n = 0;
    for (int i = 1; i <= std::min(lastIndex, LastElem()); ++i)
        if (Elem(i)->Numer == group)
            ++n;
    return n;
}

int TOkno::ViewElem(const TView* view) const
{
    if (!view)
        return 0;
    for (int i = 1; i <= LastElem(); ++i)
        if (Elem(i)->View == view)
            return i;
    return 0;
}

// Returns the number within the group, not the layout index. A focused view of another kind, or
// one outside the layout, gives 0.
int TOkno::FocusedElem() const
{
    const TView* v = FocusedControl();
    if (!v || (!v->IsKindOf(vkInputLine) && !v->IsKindOf(vkCheckBoxesExt) && !v->IsKindOf(vkRadioButtonsExt)
               && !v->IsKindOf(vkMemoInput)))
        return 0;
    const TBuforElemInfo* e = Elem(ViewElem(v));
    return e ? e->NrWGr : 0;
}

int TOkno::FocusedGroup() const
{
    TView* v = FocusedControl();
    return v && ViewElem(v) > 0 ? v->GetGroupIndex() : 0;
}

// Documents count from 0 here; a number out of range is ignored and the form stays on its
// document.
void TOkno::UstawIndeksDokumentu(int n)
{
    if (n < 0 || n >= FNawigator->GetIlosc())
        return;
    FNawigator->SetIndeks(n);
    LoadDocument();
}

void TOkno::AddSelectInfo(int group, int nrWGr, int titleText, const QString& file, int from, int to)
{
    const QString title = RvTekst(titleText);
    const int count = GroupElemCount(group);
    // A nrWGr of 0 means the whole group: with 4 fields k runs from 1 to 4, otherwise the loop
    // makes one pass.
    for (int k = (nrWGr == 0 ? 1 : nrWGr); k <= (nrWGr == 0 ? count : nrWGr); ++k) {
        TView* v = ElemViewAt(group, k);
        if (v && v->IsKindOf(vkOknoInput))
            static_cast<TOknoInput*>(v)->AddSelectInfo(title, file, to, from);
    }
}

int32_t TOkno::InputLanguage() const
{
    return FJezyki ? FJezyki->Wybrany() : -1;
}

void TOkno::SetInputLanguage(int32_t n)
{
    if (!FJezyki || n == FJezyki->Wybrany())
        return;
    // Stored before the broadcast, so receivers that ask InputLanguage get the new set.
    FJezyki->SetWybrany(n);
    Message(Application, evBroadcast, rvfcm::JezykZmieniony, this);
    if (FGrupa && FGrupa->LangIndicator)
        FGrupa->LangIndicator->SetCurrent(n);
}

QString TOkno::CurrentLanguageName() const
{
    const int32_t n = InputLanguage();
    if (!FJezyki || n < 0 || n >= FJezyki->Zestawy().size())
        return QString();
    return FJezyki->Zestawy()[n];
}

// Copies the fields' data into the document. Virtual elements and ones without a view or data are
// skipped and keep the text the document had. DocumentToControls has to skip the same ones.
void TOkno::ControlsToDocument(TRvDokDane& document)
{
    TBufElemList* layout = Documents()->StructInfo();
    std::vector<char> rec;
    for (int i = 1; i <= layout->Count(); ++i) {
        const TBuforElemInfo* e = layout->GetElem(i);
        if (e->IsVirtual() || !e->View || !e->HasData())
            continue;
        const int32_t size = e->View->DataSize();
        if (size <= 0)
            continue;
        // Filled with zeros anew for each field, so no bytes of the one before remain; four spare
        // zero bytes follow the field's size.
        rec.assign(size_t(size) + 4, 0);
        e->View->GetData(rec.data());
        document.SetStr(i, StrFromBuf(rec.data(), size));
    }
}

// The reverse of ControlsToDocument, over the same elements; what the fields held before is
// overwritten.
void TOkno::DocumentToControls(const TRvDokDane& document)
{
    TBufElemList* layout = Documents()->StructInfo();
    std::vector<char> rec;
    for (int i = 1; i <= layout->Count(); ++i) {
        const TBuforElemInfo* e = layout->GetElem(i);
        if (e->IsVirtual() || !e->View || !e->HasData())
            continue;
        const int32_t size = e->View->DataSize();
        if (size <= 0)
            continue;
        rec.assign(size_t(size) + 4, 0);
        StringToBuf(document.GetStr(i), rec.data(), size);
        e->View->SetData(rec.data());
    }
}
