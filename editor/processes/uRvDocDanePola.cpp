/*
 * Resolves references to document fields, given as group and number, into layout indexes, and
 * reads or writes the texts there. A number passes down the class line: the scaling class
 * multiplies and rounds it, the result class formats and pads it, and the plain reference clears,
 * aligns and stores the text. Plain texts take the same last step unless a result reference lets
 * them flow over several fields. Every access resolves its index afresh from the document's
 * layout, with 0 standing for no field, so one reference can serve different documents and
 * positions.
 */
#include "editor/processes/uRvDocDanePola.h"
#include "editor/model/uRvBufElem.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "framework/HbClassLists.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Misc.h"
#include <cmath>

// The format is scanned once and the argument is never scanned, so a "%s" inside the argument
// stays as text. There is no escape: "%%s" with argument 7 gives "%7".
QString RvFormatS(const QString& AFormat, const QString& AArg)
{
    QString r;
    r.reserve(AFormat.size() + AArg.size());
    for (qsizetype i = 0; i < AFormat.size(); ++i) {
        // The length test comes before the look at the next character, so a "%" at the very end is
        // copied as it stands.
        if (AFormat[i] == u'%' && i + 1 < AFormat.size() && (AFormat[i + 1] == u's' || AFormat[i + 1] == u'S')) {
            r += AArg;
            ++i;
        } else {
            r += AFormat[i];
        }
    }
    return r;
}

// ---------------------------------------------------------------- references

void TRvDokCustomProcesPole::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokCustomProcesPole*>(ADest)) {
        d->FId = FId;
        return;
    }
    THbOwnedPersistent::AssignTo(ADest);
}

void TRvDokProcesPole::AssignTo(TPersistent* ADest) const
{
    // There is no return after the copy: the base call adds the Id. A destination that is only a
    // TRvDokCustomProcesPole gets just that Id.
    if (auto* d = dynamic_cast<TRvDokProcesPole*>(ADest)) {
        d->FAlignment = FAlignment;
        d->FCzyscPole = FCzyscPole;
        d->FIndeks = FIndeks;
        d->FIndeksTyp = FIndeksTyp;
    }
    TRvDokCustomProcesPole::AssignTo(ADest);
}

int TRvDokProcesPole::GetFieldIndex(const TRvDocDaneBase& ADane, int APozycja) const
{
    const TBufElemList* s = ADane.GetStructInfo();
    if (!s)
        return 0;
    // With an offset of 1, position 3 gives number 4; without a position the offset itself is
    // taken as the number. A direct number ignores the position.
    int n = APozycja > 0 && FIndeksTyp == dfikOffset ? APozycja + FIndeks : FIndeks;
    // Direct numbers of zero or less count back from the end of the group: with 5 fields, 0 is the
    // fifth and -1 the fourth.
    if (FIndeksTyp == dfikDirect && n <= 0)
        n += s->GetGroupCount(Id());
    return s->IndexOfElem(Id(), n);
}

int TRvDokProcesPole::FieldLen(const TRvDocDaneBase& ADane, int AIndex) const
{
    const TBufElemList* s = ADane.GetStructInfo();
    const TBuforElemInfo* e = s && AIndex > 0 ? s->GetEl(AIndex) : nullptr;
    return e ? e->Len : 0;
}

QString TRvDokProcesPole::GetAsString(const TRvDocDaneBase& ADane, int APozycja) const
{
    return ADane.GetStr(GetFieldIndex(ADane, APozycja));
}

void TRvDokProcesPole::SetAsString(TRvDocDaneBase& ADane, const QString& AValue, int APozycja)
{
    // Blanking the full length first means that the part a shorter text does not cover ends up
    // blank.
    if (FCzyscPole)
        ValueClear(ADane, APozycja);
    const int i = GetFieldIndex(ADane, APozycja);
    const int len = FieldLen(ADane, i);
    QString v = AValue;
    // Only shorter texts are padded. In a field of 7, "ab" gets 5 blanks in front when
    // right-justified; centred it gets 2 in front and 3 behind, the odd one going to the right.
    // Left-justified and longer texts are passed on unchanged.
    if (v.size() < len) {
        if (FAlignment == taRightJustify) {
            v = QString(len - v.size(), u' ') + v;
        } else if (FAlignment == taCenter) {
            const qsizetype left = (len - v.size()) / 2;
            v = QString(left, u' ') + v + QString(len - v.size() - left, u' ');
        }
    }
    ADane.SetStr(i, v);
}

void TRvDokProcesPole::SetAsInteger(TRvDocDaneBase& ADane, int APozycja, int64_t AValue)
{
    // Goes through the virtual SetAsString, so clearing and alignment apply to numbers as well.
    SetAsString(ADane, QString::number(AValue), APozycja);
}

void TRvDokProcesPole::SetAsCurrency(TRvDocDaneBase& ADane, int APozycja, const Currency& AValue)
{
    SetAsString(ADane, CurrToStr(AValue), APozycja);
}

void TRvDokProcesPole::ValueClear(TRvDocDaneBase& ADane, int APozycja)
{
    // Position and reference are resolved just as in the write, so clearing with the same position
    // hits the same field.
    const int i = GetFieldIndex(ADane, APozycja);
    ADane.SetStr(i, QString(FieldLen(ADane, i), u' '));
}

// ---------------------------------------------------------------- results

void TRvDokProcesPoleWynik::AssignTo(TPersistent* ADest) const
{
    // The custom data is not copied; the destination keeps what its own process gave it.
    if (auto* d = dynamic_cast<TRvDokProcesPoleWynik*>(ADest)) {
        d->FFormat = FFormat;
        d->FTextFlow = FTextFlow;
    }
    TRvDokProcesPole::AssignTo(ADest);
}

int TRvDokProcesPoleWynik::ResultWidth(const TRvDocDaneBase& ADane, int AIndex) const
{
    IPtr<IDocumentsListProcessData> data;
    IPtr<IRvSectionsPrintInfo> print;
    const TBufElemList* s = ADane.GetStructInfo();
    const TBuforElemInfo* e = s && AIndex > 0 ? s->GetEl(AIndex) : nullptr;
    // The order of the tests matters: print information can be asked for only once the layout
    // element and the documents-list data are there. If one of them is lacking, the field's own
    // length is the width.
    if (e && CustomDataSupports<IDocumentsListProcessData>(FCustomData, &data) && (print = data->GetSectionsPrintInfo())) {
        TRvDokSkoroszytNawigator* n = data->GetNavigator();
        // Without a navigator the print information is asked with a null document.
        return print->GetLength(n ? n->GetDokument() : nullptr, e->Numer, e->NrWGr);
    }
    return FieldLen(ADane, AIndex);
}

void TRvDokProcesPoleWynik::WriteNumberText(TRvDocDaneBase& ADane, int APozycja, QString AText, int AWidth)
{
    // Numbers are padded on the left whatever the alignment: width 8 turns "125" into 5 blanks and
    // the digits. The alignment then acts only if the field is longer than this width.
    if (AText.size() < AWidth)
        AText = QString(AWidth - AText.size(), u' ') + AText;
    // The qualified call bypasses this class's SetAsString, so a number stays in one field even
    // when a text flow is set.
    TRvDokProcesPole::SetAsString(ADane, AText, APozycja);
}

void TRvDokProcesPoleWynik::SetAsInteger(TRvDocDaneBase& ADane, int APozycja, int64_t AValue)
{
    const int width = ResultWidth(ADane, GetFieldIndex(ADane, APozycja));
    // an empty pattern is the general format: the decimal text while the
    // value has at most 15 digits (the same text, without the float printing)
    QString text = FFormat.isEmpty() && AValue > -1000000000000000 && AValue < 1000000000000000
                       ? QString::number(AValue)
                       : FormatFloat(FFormat, double(AValue));
    // A pattern that makes the text too wide is given up for the bare digits: 1234 with "0.00"
    // takes 7 characters, so at width 5 it is written as "1234".
    if (text.size() > width)
        text = QString::number(AValue);
    WriteNumberText(ADane, APozycja, text, width);
}

void TRvDokProcesPoleWynik::SetAsCurrency(TRvDocDaneBase& ADane, int APozycja, const Currency& AValue)
{
    const int width = ResultWidth(ADane, GetFieldIndex(ADane, APozycja));
    // as for integers: up to 15 significant digits the general format is the
    // currency's own shortest text
    const int64_t limit = int64_t(100000000000) * Currency::Scale;
    // Raw counts in units of 1/Scale, so the limit stands for 100000000000 whole units on either
    // side, itself excluded.
    QString text = FFormat.isEmpty() && AValue.Raw() > -limit && AValue.Raw() < limit ? CurrToStr(AValue)
                                                                                      : FormatCurr(FFormat, AValue);
    // The text is shortened in two steps. A whole amount first loses its decimals: 1250 with
    // "0.00" is 7 characters and becomes "1250" at width 5. That also drops any literal text the
    // pattern puts after the separator. If it is still too wide, or has a real fraction, the
    // pattern is given up: 12.5 as "12.50" becomes "12.5" at width 4.
    if (text.size() > width) {
        const qsizetype sep = text.indexOf(FormatSettings().DecimalSeparator);
        if (AValue.Raw() % Currency::Scale == 0 && sep >= 0)
            text.truncate(sep);
        if (text.size() > width)
            text = CurrToStr(AValue);
    }
    WriteNumberText(ADane, APozycja, text, width);
}

void TRvDokProcesPoleWynik::SetAsString(TRvDocDaneBase& ADane, const QString& AValue, int APozycja)
{
    // A single-line text takes the plain path with its padding; the flowing paths below do not
    // apply the alignment.
    if (FTextFlow == tfOneLine) {
        TRvDokProcesPole::SetAsString(ADane, AValue, APozycja);
        return;
    }
    // Blanks the start field only, not the ones the text may flow into.
    if (CzyscPole())
        ValueClear(ADane, APozycja);
    const int i = GetFieldIndex(ADane, APozycja);
    // Flowing needs WriteText of TRvDokDane; any other document data gets the whole text in the
    // one field.
    auto* dane = dynamic_cast<TRvDokDane*>(&ADane);
    if (!dane) {
        ADane.SetStr(i, AValue);
        return;
    }
    if (!dane->GetStructInfo() || !dane->GetStructInfo()->GetEl(i)) {
        ADane.SetStr(i, AValue);  // the buffer's own failure for a missing field
        return;
    }
    // tfOneLine has already returned, so the choice is between flowing with whole words and plain
    // flow. The second -1 is the line count: every field of the group from the start on.
    dane->WriteText(AValue, i, -1, -1, 1, FTextFlow == tfFlowWithWords ? srPrzelejWyrazy : srPrzelej);
}

void TRvDokProcesPoleWynikLiczba::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokProcesPoleWynikLiczba*>(ADest)) {
        d->FRoundKind = FRoundKind;
        d->FWspolczynnik = FWspolczynnik;
    }
    TRvDokProcesPoleWynik::AssignTo(ADest);
}

void TRvDokProcesPoleWynikLiczba::SetAsInteger(TRvDocDaneBase& ADane, int APozycja, int64_t AValue)
{
    int64_t v = AValue;
    // A factor of exactly 1 skips the detour through double, which could not hold every large
    // 64-bit value exactly.
    if (FWspolczynnik != 1.0) {
        const double x = double(AValue) * FWspolczynnik;
        // An integer has no place for a fraction, so rrkNone truncates like rrkTruncate: 7 times
        // 0.5 gives 3, and 4 with rrkRound.
        v = FRoundKind == rrkRound ? Round(x) : Trunc(x);
    }
    TRvDokProcesPoleWynik::SetAsInteger(ADane, APozycja, v);
}

void TRvDokProcesPoleWynikLiczba::SetAsCurrency(TRvDocDaneBase& ADane, int APozycja, const Currency& AValue)
{
    Currency v = AValue;
    if (FWspolczynnik != 1.0) {
        const double x = AValue.ToDouble() * FWspolczynnik;
        // Unlike for integers, rrkNone keeps the fraction: 7 times 0.5 is stored as 3.5, against 3
        // truncated and 4 rounded.
        switch (FRoundKind) {
        case rrkTruncate:
            v = Currency::FromInt64(Trunc(x));
            break;
        case rrkRound:
            v = Currency::FromInt64(Round(x));
            break;
        case rrkNone:
            v = Currency::FromDouble(x);
            break;
        }
    }
    TRvDokProcesPoleWynik::SetAsCurrency(ADane, APozycja, v);
}

// ---------------------------------------------------------------- collections

TRvDokProcesPoleItem::TRvDokProcesPoleItem() : FPole(new TRvDokProcesPole)
{
    // This object stays for the item's whole life; SetPole and AssignTo copy into it, so FPole is
    // never null.
    FPole->SetOwner(this);
}

TRvDokProcesPoleItem::~TRvDokProcesPoleItem()
{
    delete FPole;
}

void TRvDokProcesPoleItem::SetPole(TRvDokProcesPole* AValue)
{
    // Null leaves the reference as it is. A result reference passed in hands over just the
    // settings a plain one has, not its pattern or text flow.
    if (AValue && AValue != FPole)
        FPole->Assign(AValue);
}

QString TRvDokProcesPoleItem::DisplayName() const
{
    // Id 12 with description Suma shows as "12: Suma". The default name is used when there is
    // neither an Id nor a description.
    QString r = FPole->Id() > 0 ? QStringLiteral("%1: %2").arg(FPole->Id()).arg(FDescription) : FDescription;
    return r.isEmpty() ? TCollectionItem::DisplayName() : r;
}

void TRvDokProcesPoleItem::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokProcesPoleItem*>(ADest)) {
        d->FActive = FActive;
        d->FDescription = FDescription;
        d->FPole->Assign(FPole);
        return;
    }
    TCollectionItem::AssignTo(ADest);
}

void TRvDokProcesPolaAktywneItem::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokProcesPolaAktywneItem*>(ADest)) {
        d->FId = FId;
        return;
    }
    TCollectionItem::AssignTo(ADest);
}

bool TRvDokProcesPolaAktywneItem::PoleAktywne(const TBufElemList* AStruct,
                                              const IDocumentCurrentField* ACurrentField) const
{
    // Without a layout or a current field no item counts as active; otherwise the layout decides
    // from group, position and number.
    return AStruct && ACurrentField
           && AStruct->IsCurrentField(FId, ACurrentField->GetCurrentFieldId(), ACurrentField->GetCurrentFieldPos(),
                                      ACurrentField->GetCurrentFieldIndex());
}

bool TRvDokProcesPolaAktywneColl::PoleAktywne(const TBufElemList* AStruct,
                                              const IDocumentCurrentField* ACurrentField) const
{
    for (TRvDokProcesPolaAktywneItem* i : *this)
        if (i->PoleAktywne(AStruct, ACurrentField))
            return true;
    return false;
}

// ---------------------------------------------------------------- registration

void RegisterRvDocDanePolaTypes()
{
    // The names are matched by place, so they must follow the order of the enumerators in the
    // header. The same goes for the enums below.
    RegisterEnumType<TRvDocumentFieldIndexKind>(QStringLiteral("TRvDocumentFieldIndexKind"),
                                                {QStringLiteral("dfikDirect"), QStringLiteral("dfikOffset")});
    RegisterEnumType<TTextFlow>(QStringLiteral("TTextFlow"), {QStringLiteral("tfOneLine"), QStringLiteral("tfFlow"),
                                                              QStringLiteral("tfFlowWithWords")});
    RegisterEnumType<TResultRoundKind>(QStringLiteral("TResultRoundKind"),
                                       {QStringLiteral("rrkTruncate"), QStringLiteral("rrkRound"),
                                        QStringLiteral("rrkNone")});
    RegisterEnumType<TRvDokWartosciRodzaje>(QStringLiteral("TRvDokWartosciRodzaje"),
                                            {QStringLiteral("dwrString"), QStringLiteral("dwrInteger"),
                                             QStringLiteral("dwrCurrency")});
    // Registered only if nobody has done it yet, since the type is not specific to this unit.
    if (!TypeInfoOf<TAlignment>::Get())
        RegisterEnumType<TAlignment>(QStringLiteral("TAlignment"), {QStringLiteral("taLeftJustify"),
                                                                    QStringLiteral("taRightJustify"),
                                                                    QStringLiteral("taCenter")});

    ClassRegistrar<TRvDokCustomProcesPole>().Property<int32_t>("Id", &TRvDokCustomProcesPole::Id,
                                                               &TRvDokCustomProcesPole::SetId);
    // Alignment and CzyscPole are members of this class too, but they are published by the result
    // class below, where results are written.
    ClassRegistrar<TRvDokProcesPole>()
        .Property<int32_t>("Indeks", &TRvDokProcesPole::Indeks, &TRvDokProcesPole::SetIndeks)
        .Default(0)
        .Property<TRvDocumentFieldIndexKind>("IndeksTyp", &TRvDokProcesPole::IndeksTyp, &TRvDokProcesPole::SetIndeksTyp)
        .Default(int(dfikDirect));
    ClassRegistrar<TRvDokProcesPoleWynik>()
        .Property<TAlignment>("Alignment", &TRvDokProcesPoleWynik::Alignment, &TRvDokProcesPoleWynik::SetAlignment)
        .Default(int(taLeftJustify))
        .Property<bool>("CzyscPole", &TRvDokProcesPoleWynik::CzyscPole, &TRvDokProcesPoleWynik::SetCzyscPole)
        .Default(false)
        .Property<QString>("Format", &TRvDokProcesPoleWynik::Format, &TRvDokProcesPoleWynik::SetFormat)
        .StoredIf([](const TRvDokProcesPoleWynik* p) { return !p->Format().isEmpty(); })
        .Property<TTextFlow>("TextFlow", &TRvDokProcesPoleWynik::TextFlow, &TRvDokProcesPoleWynik::SetTextFlow)
        .Default(int(tfOneLine));
    // Wspolczynnik is stored only when it differs from 1, so a missing value has to mean the
    // member's initial 1.0.
    ClassRegistrar<TRvDokProcesPoleWynikLiczba>()
        .Property<TResultRoundKind>("RoundKind", &TRvDokProcesPoleWynikLiczba::RoundKind,
                                    &TRvDokProcesPoleWynikLiczba::SetRoundKind)
        .Default(int(rrkTruncate))
        .Property<double>("Wspolczynnik", &TRvDokProcesPoleWynikLiczba::Wspolczynnik,
                          &TRvDokProcesPoleWynikLiczba::SetWspolczynnik)
        .StoredIf([](const TRvDokProcesPoleWynikLiczba* p) { return p->Wspolczynnik() != 1.0; });
    ClassRegistrar<TRvDokProcesPoleItem>()
        .Property<bool>("Active", &TRvDokProcesPoleItem::Active, &TRvDokProcesPoleItem::SetActive)
        .Default(true)
        .Property<QString>("Description", &TRvDokProcesPoleItem::Description, &TRvDokProcesPoleItem::SetDescription)
        .Property<TRvDokProcesPole*>("Pole", &TRvDokProcesPoleItem::Pole, &TRvDokProcesPoleItem::SetPole);
    ClassRegistrar<TRvDokProcesColl>();
    ClassRegistrar<TRvDokProcesPolaAktywneItem>().Property<int32_t>("Id", &TRvDokProcesPolaAktywneItem::Id,
                                                                    &TRvDokProcesPolaAktywneItem::SetId);
    ClassRegistrar<TRvDokProcesPolaAktywneColl>();
}
