/*
 * Document processes that change how fields look in the form, not what they hold. A Modify call
 * takes the current document, walks the accepted steps of Wartosci, finds the view of each step's
 * field and then marks it, refreshes its form or sets its mask. The mask setters share one walk
 * per base class and leave the choice of value to GetItemValue in the derived classes. Properties
 * of type TRvDokProcesPole are owned parts: setters copy into them and never replace the pointer.
 * The registration functions at the end offer the concrete classes in the process list and
 * withdraw them again.
 */
#include "editor/processes/fields/uRvDocProcesyWidok.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvBufElem.h"
#include "editor/processes/fields/uRvEditMask.h"
#include "editor/processes/fields/uRvTableInputLine.h"
#include "framework/HbClassLists.h"
#include "framework/HbTrainUtils.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"

// Doubles the digits at even offsets, adds up the digits of the products and returns what is
// missing to the next multiple of ten. For "5678" the 8 is dropped; 5, 6, 7 give 10, 6, 14, whose
// digit sums 1 + 6 + 5 make 12, so the result is 8. Characters other than 0 to 9 are ignored, and
// a text without digits gives 0.
uint8_t CyfraObliczBezOstatniej(const QString& AText)
{
    QString digits;
    for (QChar c : AText)
        if (c >= u'0' && c <= u'9')
            digits += c;
    digits.chop(1);
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i) {
        int v = (digits[i].unicode() - u'0') * (i % 2 == 0 ? 2 : 1);
        sum += v / 10 + v % 10;
    }
    // The outer remainder turns 10 into 0 when the sum is already a multiple of ten.
    return uint8_t((10 - sum % 10) % 10);
}

// ---------------------------------------------------------------- base

template <class F>
void TRvDokModyfikatorWidoku::ForEachAccepted(F AStep)
{
    // A step refused by the condition is skipped without ending the walk; only a false answer from
    // AStep ends it early. AStep is not called for refused steps, so it can rely on the condition
    // having held.
    TRvDokCustomIteratorPol* it = Wartosci()->Iterator();
    if (!it)
        return;
    IDocumentProcessFieldsIterator* e = it->GetEnumerator();
    while (e->MoveNext()) {
        IDocumentProcessIteration* s = e->GetCurrent();
        if (StepAccepted(s->GetIndeks()) && !AStep(s))
            return;
    }
}

tv::TView* TRvDokModyfikatorWidoku::FieldView(const TRvDokDane& ADoc, int AIndex)
{
    const TBufElemList* s = ADoc.GetStructInfo();
    // An index of 0 or less means that the field was not found, and is answered with null before
    // the layout is asked.
    const TBuforElemInfo* e = s && AIndex > 0 ? s->GetEl(AIndex) : nullptr;
    return e ? e->FindView() : nullptr;
}

void TRvDokModyfikatorWidoku::MarkField(tv::TView* AView, const TRvDokDane& ADoc, int AIndex, bool AWrong)
{
    // The cast is unchecked, so callers must first test the view for vkOknoInput. AIndex must be
    // the index FieldView resolved, because the layout element is used below without a null test.
    auto* input = static_cast<TOknoInput*>(AView);
    if (!AWrong) {
        input->ClearErrorRange();
        return;
    }
    const TBuforElemInfo* e = ADoc.GetStructInfo()->GetEl(AIndex);
    // positions inside the view's text: a sub-field starts where it lies in
    // the field that has the view
    const int from = e->OwnerPhysCharPos();
    // Both ends are inclusive: a field starting at 3 with length 12 is marked from 3 to 14.
    input->SetErrorRange(from, from + e->Len - 1);
}

// ---------------------------------------------------------------- wagon numbers

bool TRvDokKontrolerNrWagonow::NumerBledny(const QString& ARaw, bool ATrim)
{
    // Trimming affects the number test and the digits used for the calculation. The twelfth
    // character is still taken from the raw text, so its position does not shift.
    const QString text = ATrim ? RvTrimRight(ARaw).trimmed() : ARaw;
    int64_t value = 0;
    // False means "not reported as wrong", not "valid": texts that do not parse as a number and
    // values of up to six digits are left unmarked.
    if (!TryStrToInt64(text, value) || value <= 999999)
        return false;
    if (ARaw.size() < 12 || ARaw[11] < u'0' || ARaw[11] > u'9')
        return false;
    // For a plain twelve-digit number, the digit that the helper drops is the twelfth, the same
    // one that is compared here. The calculation therefore covers the first eleven.
    return ARaw[11].unicode() - u'0' != CyfraObliczBezOstatniej(text);
}

void TRvDokKontrolerNrWagonow::AssignTo(TPersistent* ADest) const
{
    // Only the setting of this class is copied here; the base call follows whether or not the
    // destination has the same type.
    if (auto* d = dynamic_cast<TRvDokKontrolerNrWagonow*>(ADest))
        d->FTrimText = FTrimText;
    TRvDokModyfikatorWidoku::AssignTo(ADest);
}

void TRvDokKontrolerNrWagonow::Modify()
{
    TRvDokDane* doc = Document();
    if (!doc)
        return;
    ForEachAccepted([&](IDocumentProcessIteration* s) {
        const int idx = s->GetPoleIndeks();
        tv::TView* view = FieldView(*doc, idx);
        // MarkField also runs for correct numbers, since that is what clears the mark left by an
        // earlier wrong value.
        if (view && view->IsKindOf(vkOknoInput))
            MarkField(view, *doc, idx, NumerBledny(doc->GetStr(idx), FTrimText));
        return true;
    });
}

// ---------------------------------------------------------------- intermodal units

void TRvDokKontrolerNrUTI::Modify()
{
    TRvDokDane* doc = Document();
    if (!doc)
        return;
    // Unlike the wagon check, this walk ends at the first accepted step whose number is too short
    // or whose field has no field editor; later steps are then not examined.
    ForEachAccepted([&](IDocumentProcessIteration* s) {
        const int idx = s->GetPoleIndeks();
        const QString raw = doc->GetStr(idx);
        // a field's unused places (blanks, NULs) are no part of the number
        const QString text = RvTrimRight(raw);
        // Leading blanks do not count towards the eleven characters, but they stay in the text
        // given to the check.
        if (text.trimmed().size() < 11)
            return false;
        const uint8_t r = UTINumberCheck(text);
        tv::TView* view = FieldView(*doc, idx);
        if (!view || !view->IsKindOf(vkOknoInput))
            return false;
        // A check result of 0 means the number is right and clears the mark; any other value sets
        // it.
        MarkField(view, *doc, idx, r != 0);
        return true;
    });
}

// ---------------------------------------------------------------- view refresh

void TRvDokRefreshViewOptions::Modify()
{
    // The refresh below calls into the form, and a call that leads back to this object ends here
    // instead of recursing.
    if (FRunning)
        return;
    // The destructor resets the flag on each way out, including the early return and an exception.
    // Without that, the object would ignore later calls.
    struct TFlag {
        bool& F;
        explicit TFlag(bool& AF) : F(AF) { F = true; }
        ~TFlag() { F = false; }
    } flag(FRunning);
    TRvDokDane* doc = Document();
    if (!doc)
        return;
    // The fields serve only to find the form. Steps without a view are passed over, and the first
    // one with a view ends the walk, so the form is refreshed at most once per run.
    ForEachAccepted([&](IDocumentProcessIteration* s) {
        tv::TView* view = FieldView(*doc, s->GetPoleIndeks());
        if (!view)
            return true;
        // The form window is expected two owners above the field's view; with a shorter chain or
        // another kind of window, nothing is refreshed.
        tv::TView* window = view->Owner ? view->Owner->Owner : nullptr;
        if (window && window->IsKindOf(vkRvDocFormularz))
            if (auto* f = dynamic_cast<IRvDocFormularzOpcjeWidoku*>(window))
                f->RefreshViewOptions(true);
        return false;
    });
}

// ---------------------------------------------------------------- mask setters

int TRvDokModyfikatorWidoku::Wartosc(const TRvDokProcesPole& APole, int APozycja) const
{
    TRvDokDane* doc = Document();
    if (!doc)
        return 0;
    const int idx = APole.GetFieldIndex(*doc, APozycja);
    // An absent field, an unreadable number and a missing document all read as 0, which the check
    // box setters below treat as "not ticked".
    return idx > 0 ? doc->GetIntDef(idx, 0) : 0;
}

void TRvDokUstawiaczMasek::Modify()
{
    TRvDokDane* doc = Document();
    if (!doc)
        return;
    ForEachAccepted([&](IDocumentProcessIteration* s) {
        // The derived class chooses the number, and this is worked out even for a step whose field
        // has no view. Views other than table lines are left alone.
        const int m = GetItemValue(s);
        tv::TView* view = FieldView(*doc, s->GetPoleIndeks());
        if (view && view->IsKindOf(vkTableInputLine))
            static_cast<TTableInputLine*>(view)->SetCurrentMask(m);
        return true;
    });
}

// The part is created here and lives as long as the object, so Indeks() is not null.
TRvDokUstawiaczMasekIndeks::TRvDokUstawiaczMasekIndeks() : FIndeks(new TRvDokProcesPole)
{
    FIndeks->SetOwner(this);
}

TRvDokUstawiaczMasekIndeks::~TRvDokUstawiaczMasekIndeks()
{
    delete FIndeks;
}

void TRvDokUstawiaczMasekIndeks::SetIndeks(TRvDokProcesPole* AValue)
{
    // Null is ignored and the object's own part needs no copy; otherwise the values are copied and
    // the caller keeps its object.
    if (AValue && AValue != FIndeks)
        FIndeks->Assign(AValue);
}

void TRvDokUstawiaczMasekIndeks::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokUstawiaczMasekIndeks*>(ADest)) {
        // Copies into the destination's own part, so the two objects never share a pointer that
        // both would delete.
        d->FIndeks->Assign(FIndeks);
        d->FMaskaPodstawowa = FMaskaPodstawowa;
        d->FMaskaWybrana = FMaskaWybrana;
    }
    TRvDokUstawiaczMasek::AssignTo(ADest);
}

int TRvDokUstawiaczMasekIndeks::GetItemValue(IDocumentProcessIteration* AIteracja)
{
    const int i = AIteracja->GetIndeks();
    const int n = Wartosc(*FIndeks, i);
    TRvDokDane* doc = Document();
    const TBufElemList* s = doc ? doc->GetStructInfo() : nullptr;
    const int g = s ? s->GetGroupCount(Wartosci()->Id()) : 0;
    return i > g - n ? FMaskaWybrana : FMaskaPodstawowa;
}

TRvDokUstawiaczMasekIndeksCheckBox::TRvDokUstawiaczMasekIndeksCheckBox() : FCheckBox(new TRvDokProcesPole)
{
    // This part is separate from the inherited Indeks part and is deleted by this class's own
    // destructor.
    FCheckBox->SetOwner(this);
}

TRvDokUstawiaczMasekIndeksCheckBox::~TRvDokUstawiaczMasekIndeksCheckBox()
{
    delete FCheckBox;
}

void TRvDokUstawiaczMasekIndeksCheckBox::SetCheckBox(TRvDokProcesPole* AValue)
{
    if (AValue && AValue != FCheckBox)
        FCheckBox->Assign(AValue);
}

void TRvDokUstawiaczMasekIndeksCheckBox::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokUstawiaczMasekIndeksCheckBox*>(ADest)) {
        // Copies what this class adds; Indeks and the two mask numbers follow through the base
        // call.
        d->FCheckBox->Assign(FCheckBox);
        d->FCheckBoxTyp = FCheckBoxTyp;
        d->FMaskaCheckBoxOffset = FMaskaCheckBoxOffset;
    }
    TRvDokUstawiaczMasekIndeks::AssignTo(ADest);
}

int TRvDokUstawiaczMasekIndeksCheckBox::GetItemValue(IDocumentProcessIteration* AIteracja)
{
    int m = TRvDokUstawiaczMasekIndeks::GetItemValue(AIteracja);
    if (Wartosc(*FCheckBox, AIteracja->GetIndeks()) > 0) {
        // CheckBoxTyp says which of the two inherited results the ticked box shifts. With masks 1
        // and 2, offset 1 and umcWybrana, a line with mask 2 gets 3 and a line with mask 1 keeps
        // it; umcWszystkie would give 3 and 2. If both mask numbers are equal, umcWybrana and
        // umcPodstawowa act alike.
        const bool raise = FCheckBoxTyp == umcWszystkie || (FCheckBoxTyp == umcWybrana && m == MaskaWybrana())
                           || (FCheckBoxTyp == umcPodstawowa && m == MaskaPodstawowa());
        if (raise)
            m += FMaskaCheckBoxOffset;
    }
    return m;
}

TRvDokUstawiaczMasekCheckBox::TRvDokUstawiaczMasekCheckBox() : FCheckBox(new TRvDokProcesPole)
{
    FCheckBox->SetOwner(this);
}

TRvDokUstawiaczMasekCheckBox::~TRvDokUstawiaczMasekCheckBox()
{
    delete FCheckBox;
}

void TRvDokUstawiaczMasekCheckBox::SetCheckBox(TRvDokProcesPole* AValue)
{
    // Same rule as for the other owned parts: copy the values, ignore null, keep the pointer.
    if (AValue && AValue != FCheckBox)
        FCheckBox->Assign(AValue);
}

void TRvDokUstawiaczMasekCheckBox::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokUstawiaczMasekCheckBox*>(ADest)) {
        d->FCheckBox->Assign(FCheckBox);
        d->FMaskaPodstawowa = FMaskaPodstawowa;
        d->FMaskaWybrana = FMaskaWybrana;
    }
    TRvDokUstawiaczMasek::AssignTo(ADest);
}

int TRvDokUstawiaczMasekCheckBox::GetItemValue(IDocumentProcessIteration* AIteracja)
{
    // The box is read at the step's own index, so lines can differ. Values of 0 or below count as
    // not ticked.
    return Wartosc(*FCheckBox, AIteracja->GetIndeks()) > 0 ? FMaskaWybrana : FMaskaPodstawowa;
}

void TRvDokUstawiaczMasekSelektor::AssignTo(TPersistent* ADest) const
{
    // The destination is passed as owner, so the selector it holds afterwards belongs to it and
    // not to this object.
    if (auto* d = dynamic_cast<TRvDokUstawiaczMasekSelektor*>(ADest))
        d->FSelektor.Assign(FSelektor.Get(), d);
    TRvDokUstawiaczMasek::AssignTo(ADest);
}

int TRvDokUstawiaczMasekSelektor::GetItemValue(IDocumentProcessIteration* AIteracja)
{
    // Without a selector the 0 is still handed to SetCurrentMask by Modify; it does not mean that
    // the line is skipped.
    return FSelektor ? FSelektor->GetMaskaIndeks(AIteracja) : 0;
}

// ---------------------------------------------------------------- mask parts

void TRvDokUstawiaczCzesciMasek::AssignTo(TPersistent* ADest) const
{
    // The part index belongs to this base, so derived classes get it copied through their own base
    // call.
    if (auto* d = dynamic_cast<TRvDokUstawiaczCzesciMasek*>(ADest))
        d->FMaskPartIndex = FMaskPartIndex;
    TRvDokModyfikatorWidoku::AssignTo(ADest);
}

void TRvDokUstawiaczCzesciMasek::Modify()
{
    TRvDokDane* doc = Document();
    if (!doc)
        return;
    ForEachAccepted([&](IDocumentProcessIteration* s) {
        // One part of the line's mask list is replaced by the text chosen in the derived class.
        // The current mask number is not touched, and a table line without a mask list is skipped.
        const QString part = GetItemValue(s);
        tv::TView* view = FieldView(*doc, s->GetPoleIndeks());
        if (view && view->IsKindOf(vkTableInputLine)) {
            auto* line = static_cast<TTableInputLine*>(view);
            if (line->Masks)
                line->Masks->UpdatePart(FMaskPartIndex, part);
        }
        return true;
    });
}

TRvDokUstawiaczCzesciMasekCheckBox::TRvDokUstawiaczCzesciMasekCheckBox() : FCheckBox(new TRvDokProcesPole)
{
    FCheckBox->SetOwner(this);
}

TRvDokUstawiaczCzesciMasekCheckBox::~TRvDokUstawiaczCzesciMasekCheckBox()
{
    delete FCheckBox;
}

void TRvDokUstawiaczCzesciMasekCheckBox::SetCheckBox(TRvDokProcesPole* AValue)
{
    if (AValue && AValue != FCheckBox)
        FCheckBox->Assign(AValue);
}

void TRvDokUstawiaczCzesciMasekCheckBox::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokUstawiaczCzesciMasekCheckBox*>(ADest)) {
        // The check box part is copied by value, as in the mask setters, and the two text numbers
        // with it.
        d->FCheckBox->Assign(FCheckBox);
        d->FMaskChecked = FMaskChecked;
        d->FMaskUnchecked = FMaskUnchecked;
    }
    TRvDokUstawiaczCzesciMasek::AssignTo(ADest);
}

QString TRvDokUstawiaczCzesciMasekCheckBox::GetItemValue(IDocumentProcessIteration* AIteracja)
{
    const int numer = Wartosc(*FCheckBox, AIteracja->GetIndeks()) > 0 ? FMaskChecked : FMaskUnchecked;
    IPtr<IRvAppTeksty> teksty = ServiceLocator::TryGetService<IRvAppTeksty>();
    // Without the text service the result is an empty string, and Modify still writes it into the
    // mask part.
    return teksty ? teksty->Tekst(numer) : QString();
}

// ---------------------------------------------------------------- registration

namespace {

// Registers the three properties shared by the processes that walk Wartosci. The abstract mask
// setter bases call it once, and their concrete classes below list only what they add.
template <class T>
void ValuesAndCondition(ClassRegistrar<T>& AReg)
{
    AReg.template Property<TRvDokProcesPoleIteracja*>("Wartosci", &T::Wartosci, &T::SetWartosci)
        .template Property<QString>("WarunekIteracjiClassName", &T::WarunekIteracjiClassName,
                                    &T::SetWarunekIteracjiClassName)
        .template Property<TRvDokProcesWarunek*>("WarunekIteracji", &T::WarunekIteracji, &T::SetWarunekIteracji);
}

// One list serves both registering and unregistering, so the two cannot drift apart. A new
// concrete class has to be added here to be offered; the abstract bases are left out.
const QList<TClass>& ViewClasses()
{
    static const QList<TClass> classes = {
        TRvDokKontrolerNrWagonow::StaticClass(),           TRvDokKontrolerNrUTI::StaticClass(),
        TRvDokRefreshViewOptions::StaticClass(),           TRvDokUstawiaczMasekIndeks::StaticClass(),
        TRvDokUstawiaczMasekIndeksCheckBox::StaticClass(), TRvDokUstawiaczMasekCheckBox::StaticClass(),
        TRvDokUstawiaczMasekSelektor::StaticClass(),       TRvDokUstawiaczCzesciMasekCheckBox::StaticClass()};
    return classes;
}

}  // namespace

void RegisterRvDocProcesyWidokTypes()
{
    RegisterRvDocSelektorMasekTypes();
    RegisterEnumType<TUstawiaczMasekCheckBox>(
        QStringLiteral("TUstawiaczMasekCheckBox"),
        {QStringLiteral("umcWybrana"), QStringLiteral("umcPodstawowa"), QStringLiteral("umcWszystkie")});
    // False is passed for the three base classes that do not appear in ViewClasses.
    ClassRegistrar<TRvDokModyfikatorWidoku>(false);
    {
        ClassRegistrar<TRvDokKontrolerNrWagonow> r;
        r.Property<bool>("TrimText", &TRvDokKontrolerNrWagonow::TrimText, &TRvDokKontrolerNrWagonow::SetTrimText)
            .Default(false);
        ValuesAndCondition(r);
    }
    {
        ClassRegistrar<TRvDokKontrolerNrUTI> r;
        ValuesAndCondition(r);
    }
    {
        ClassRegistrar<TRvDokRefreshViewOptions> r;
        ValuesAndCondition(r);
    }
    {
        ClassRegistrar<TRvDokUstawiaczMasek> r(false);
        ValuesAndCondition(r);
    }
    // The declared defaults repeat the member initialisers in the header, 1 and 2. Change both
    // together, or a new object will no longer start at its declared default.
    ClassRegistrar<TRvDokUstawiaczMasekIndeks>()
        .Property<TRvDokProcesPole*>("Indeks", &TRvDokUstawiaczMasekIndeks::Indeks,
                                     &TRvDokUstawiaczMasekIndeks::SetIndeks)
        .Property<int32_t>("MaskaPodstawowa", &TRvDokUstawiaczMasekIndeks::MaskaPodstawowa,
                           &TRvDokUstawiaczMasekIndeks::SetMaskaPodstawowa)
        .Default(1)
        .Property<int32_t>("MaskaWybrana", &TRvDokUstawiaczMasekIndeks::MaskaWybrana,
                           &TRvDokUstawiaczMasekIndeks::SetMaskaWybrana)
        .Default(2);
    // Adds only the check box settings. Their defaults, umcWybrana and 1, must likewise match the
    // member initialisers.
    ClassRegistrar<TRvDokUstawiaczMasekIndeksCheckBox>()
        .Property<TRvDokProcesPole*>("CheckBox", &TRvDokUstawiaczMasekIndeksCheckBox::CheckBox,
                                     &TRvDokUstawiaczMasekIndeksCheckBox::SetCheckBox)
        .Property<TUstawiaczMasekCheckBox>("CheckBoxTyp", &TRvDokUstawiaczMasekIndeksCheckBox::CheckBoxTyp,
                                           &TRvDokUstawiaczMasekIndeksCheckBox::SetCheckBoxTyp)
        .Default(int(umcWybrana))
        .Property<int32_t>("MaskaCheckBoxOffset", &TRvDokUstawiaczMasekIndeksCheckBox::MaskaCheckBoxOffset,
                           &TRvDokUstawiaczMasekIndeksCheckBox::SetMaskaCheckBoxOffset)
        .Default(1);
    // This class does not derive from the index setter, so it declares its own pair of mask
    // numbers, with the same defaults.
    ClassRegistrar<TRvDokUstawiaczMasekCheckBox>()
        .Property<TRvDokProcesPole*>("CheckBox", &TRvDokUstawiaczMasekCheckBox::CheckBox,
                                     &TRvDokUstawiaczMasekCheckBox::SetCheckBox)
        .Property<int32_t>("MaskaPodstawowa", &TRvDokUstawiaczMasekCheckBox::MaskaPodstawowa,
                           &TRvDokUstawiaczMasekCheckBox::SetMaskaPodstawowa)
        .Default(1)
        .Property<int32_t>("MaskaWybrana", &TRvDokUstawiaczMasekCheckBox::MaskaWybrana,
                           &TRvDokUstawiaczMasekCheckBox::SetMaskaWybrana)
        .Default(2);
    ClassRegistrar<TRvDokUstawiaczMasekSelektor>()
        .Property<QString>("SelektorMaskiClassName", &TRvDokUstawiaczMasekSelektor::SelektorMaskiClassName,
                           &TRvDokUstawiaczMasekSelektor::SetSelektorMaskiClassName)
        .Property<TCustomRvDokSelektorMasek*>("SelektorMaski", &TRvDokUstawiaczMasekSelektor::SelektorMaski,
                                              &TRvDokUstawiaczMasekSelektor::SetSelektorMaski);
    {
        ClassRegistrar<TRvDokUstawiaczCzesciMasek> r(false);
        r.Property<int32_t>("MaskPartIndex", &TRvDokUstawiaczCzesciMasek::MaskPartIndex,
                            &TRvDokUstawiaczCzesciMasek::SetMaskPartIndex);
        ValuesAndCondition(r);
    }
    // The two numbers are text numbers for the text service, not mask numbers, and no default is
    // declared for them.
    ClassRegistrar<TRvDokUstawiaczCzesciMasekCheckBox>()
        .Property<TRvDokProcesPole*>("CheckBox", &TRvDokUstawiaczCzesciMasekCheckBox::CheckBox,
                                     &TRvDokUstawiaczCzesciMasekCheckBox::SetCheckBox)
        .Property<int32_t>("MaskChecked", &TRvDokUstawiaczCzesciMasekCheckBox::MaskChecked,
                           &TRvDokUstawiaczCzesciMasekCheckBox::SetMaskChecked)
        .Property<int32_t>("MaskUnchecked", &TRvDokUstawiaczCzesciMasekCheckBox::MaskUnchecked,
                           &TRvDokUstawiaczCzesciMasekCheckBox::SetMaskUnchecked);
    // Runs last, when the classes being offered have already been described by the registrars
    // above.
    for (TClass c : ViewClasses())
        RegisterSelectedClass(RV_PROCESY_LIST_ID, c);
}

void UnregisterRvDocProcesyWidokTypes()
{
    // Takes back the list entries and the selector types; the property descriptions made by the
    // registrars are not undone here.
    for (TClass c : ViewClasses())
        UnRegisterSelectedClass(RV_PROCESY_LIST_ID, c);
    UnregisterRvDocSelektorMasekTypes();
}
