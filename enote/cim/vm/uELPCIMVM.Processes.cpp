/*
 * Creates notes, checks them, copies their wagons into R27 rows and turns imported weighings into
 * wagons. The R27 reader walks a list of notes and appends to the caller's data, while the weight
 * writer changes the notes held by the list view model. That writer starts in one note, decides
 * whether the commodity belongs to the note or to each wagon, and goes on into new notes when one
 * is full. The decision is taken afresh for every note it opens.
 */
#include "enote/cim/vm/uELPCIMVM.Processes.h"

#include "platform/rtl/Format.h"

#include <cmath>
#include <memory>

// ================================================================ data factory

TELPCIMDocumentDataFactory::TELPCIMDocumentDataFactory(const IPtr<IQDDocumentDefaultDataFileNames>& AFileNames)
    : TQDDocumentDataFactoryBase(ELPCIMDocumentTypeId, AFileNames)
{
}

TDocumentEditData* TELPCIMDocumentDataFactory::Produce(bool ALoadDefaultData)
{
    // The smart pointer holds the note while defaults load, so an exception there does not leak
    // it; afterwards the caller owns it.
    auto note = std::make_unique<TELPCIMData>();
    if (ALoadDefaultData)
        LoadDefaultData(note.get());
    return note.release();
}

// ================================================================ validator

bool TELPCIMDocumentValidator::Validate(TDocumentEditData* ADocument, TValidationResultArray& AResults)
{
    // A null document ends in the same exception as one of another type.
    auto* note = dynamic_cast<TELPCIMData*>(ADocument);
    if (!note)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    AResults.clear();
    if (note->Consignee()->CountryCode().isEmpty())
        ValidationResultsAdd(AResults, TValidationResult::Create(vsError, SELPCIMConsigneeCountryMissing,
                                                                 QStringLiteral("Consignee.CountryCode")));
    // True means that something was found, so a note with a consignee country gives false.
    return !AResults.isEmpty();
}

// ================================================================ R27 source

namespace {

// Centimetres of a length in metres; the typed hundredths survive the
// binary fraction (14.57 m is 1457 cm, not 1456).
int32_t Centimetres(double ALength)
{
    const double cm = ALength * 100.0;
    const double near = std::round(cm);
    // Real fractions of a centimetre are cut, not rounded: 14.578 m gives 1457.8, which is 0.2
    // away from 1458, so the result is 1457.
    return int32_t(std::fabs(cm - near) < 1e-6 ? near : std::trunc(cm));
}

} // namespace

void TELPCIMGenerateR27Source::Read(TDocumentR27GenerationData* AData)
{
    if (!FList || !AData)
        return;
    for (TDocumentEditData* d : *FList) {
        // Documents of other types are passed over here, whereas the validator throws on them.
        auto* note = dynamic_cast<TELPCIMData*>(d);
        if (!note)
            continue;
        // Built once per note and shared by its rows; trimming removes the blank left at the edge
        // when code or name is empty.
        const TELPCIMDispatchStation* station = note->Stations()->Despatch();
        const QString notes =
            Format(QStringLiteral("%s %s"), {Variant(station->Code()), Variant(station->Name())}).trimmed();
        for (TELPCIMWagon* w : note->WagonsList()) {
            const QString number = w->Number().trimmed();
            if (number.isEmpty())
                continue;
            auto* row = new TDocumentR27GenerationWagon;
            row->SetNumber(number);
            row->SetMassTara(w->Mass());
            row->SetMassNetto(w->MassDeclareByConsignor());
            row->SetLength(Centimetres(w->Length()));
            row->SetNotes(notes);
            AData->WagonsList().Add(row);
        }
    }
}

// ================================================================ weight writer

namespace {

bool Item(const TWeightImportOptionsData& AOptions, TWeightImportItem AItem)
{
    return AOptions.ImportItems().Contains(AItem);
}

// Accepts only ASCII 0 to 9, and an empty text does not count as digits.
bool AllDigits(const QString& AText)
{
    if (AText.isEmpty())
        return false;
    for (QChar c : AText)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

// True asks the caller to store the commodity on each wagon, false lets it write the note's own
// commodity. Differing weighings settle it first, then an empty note gives false. Otherwise false
// needs either a match with the commodity already in the note or details on every existing wagon.
bool TELPCIMWeightDataWriteProcess::WagonCommodityNeeded(TELPCIMData* ANote, TWeightImportData& AData, int APosition)
{
    const int room = TELPCIMData::MaxWagons - ANote->WagonsList().Count();
    if (!CommodityUniform(AData, APosition, room))
        return true;
    if (ANote->WagonsList().Count() == 0)
        return false;
    bool wagonWithout = false;
    for (TELPCIMWagon* w : ANote->WagonsList())
        if (w->CommodityDetailsCount() == 0) {
            wagonWithout = true;
            break;
        }
    TELPCommodity* def = ANote->Commodity();
    if (!def->NHM().isEmpty() || !def->NHMName().isEmpty()) {
        const auto& selected = AData.WagonWeightSelected();
        if (APosition >= 0 && APosition < selected.Count()) {
            const TWagonWeightData* weight = selected[APosition];
            // A symbol containing a non-digit is not compared with the NHM code, so the name alone
            // decides. A symbol such as 2701 must equal the code, and an empty one matches only an
            // empty code.
            if ((!weight->CommoditySymbol.isEmpty() && !AllDigits(weight->CommoditySymbol)) ||
                weight->CommoditySymbol == def->NHM()) {
                if (def->NHMName().compare(weight->CommodityName, Qt::CaseInsensitive) == 0)
                    return false;
            }
        }
    }
    return wagonWithout;
}

void TELPCIMWeightDataWriteProcess::Execute(TWeightImportData* AData)
{
    if (!AData || !FListVM || !AData->Options())
        return;
    const TWeightImportOptionsData& options = *AData->Options();
    TDocumentEditDataList& documents = FListVM->DocumentsList();
    const auto& selected = AData->WagonWeightSelected();
    if (selected.Count() == 0)
        return;
    int index = FListVM->ActiveIndex();
    // An unusable active index falls back to the last document; with an empty list it becomes -1
    // and ends in the exception below.
    if (index < 0 || index >= documents.Count())
        index = documents.Count() - 1;
    auto* note = index >= 0 ? dynamic_cast<TELPCIMData*>(documents[index]) : nullptr;
    // With room for 3 wagons and 5 selected, writing moves to the last note, so that overflow
    // continues into notes appended right after it.
    if (note && TELPCIMData::MaxWagons - note->WagonsList().Count() < selected.Count() && index != documents.Count() - 1)
        note = dynamic_cast<TELPCIMData*>(documents[documents.Count() - 1]);
    if (!note)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));

    note->BeginUpdate();
    // Holds the address of the variable, not the note, so leaving by return or exception ends the
    // update of whichever note is current then.
    struct TBracket {
        TELPCIMData** Note;
        ~TBracket()
        {
            if (*Note)
                (*Note)->EndUpdate();
        }
    } bracket{&note};

    bool perWagon = WagonCommodityNeeded(note, *AData, 0);
    if (!perWagon)
        CommodityWrite(note->Commodity(), *selected[0], options);

    for (int i = 0; i < selected.Count(); ++i) {
        const TWagonWeightData& weight = *selected[i];
        if (note->WagonsList().Count() >= TELPCIMData::MaxWagons) {
            TELPCIMData* full = note;
            // Cleared before EndUpdate so that an exception before the next note is ready cannot
            // make the bracket end this update twice.
            note = nullptr;
            full->EndUpdate();
            std::unique_ptr<TDocumentEditData> made(FListVM->CreateNewData(false));
            auto* next = dynamic_cast<TELPCIMData*>(made.get());
            if (!next)
                throw EInvalidCast(QStringLiteral("Invalid class typecast"));
            documents.Add(made.release());
            // The update must begin before the note becomes current, because the bracket ends it
            // from then on.
            next->BeginUpdate();
            note = next;
            perWagon = WagonCommodityNeeded(note, *AData, i);
            if (!perWagon)
                CommodityWrite(note->Commodity(), weight, options);
        }
        auto wagon = std::make_unique<TELPCIMWagon>();
        if (Item(options, wiiNumber))
            wagon->SetNumber(weight.Number);
        if (Item(options, wiiAxles))
            wagon->SetAxis(weight.AxlesCount);
        if (Item(options, wiiMaxWeight))
            wagon->SetMaxWeight(weight.MaxWeight);
        if (Item(options, wiiMassTare)) {
            // A checked tare of 21500 beats a declared 21000 unless the options prefer the
            // declared one. A declared tare of 0 is not used, even when preferred.
            if ((weight.MassTareChecked < 1 || options.TareDeclared()) && weight.MassTareDecl != 0) {
                wagon->SetMass(weight.MassTareDecl);
            } else {
                wagon->SetMass(weight.MassTareChecked);
                wagon->SetTareByClient(true);
            }
        }
        if (Item(options, wiiMassNetto))
            wagon->SetMassDeclareByConsignor(weight.MassNetto);
        // Must run before the wagon is added, or Last would be the wagon itself. The first wagon
        // keeps its initial order id.
        if (note->WagonsList().Count() > 0)
            wagon->SetOrderId(note->WagonsList().Last()->OrderId() + 1);
        TELPCIMWagon* added = wagon.get();
        const bool tareByClient = added->TareByClient();
        note->WagonsList().Add(wagon.release());
        // the list gives a new wagon the flag of the one before it: the
        // weighing's own tare decides
        if (Item(options, wiiMassTare))
            added->SetTareByClient(tareByClient);
        // The net mass is repeated on the commodity, and SetMaster is the only link made here
        // between it and its wagon.
        if (perWagon && (Item(options, wiiCommodityNum) || Item(options, wiiCommodityName))) {
            auto* c = new TELPCIMWagonCommodity;
            c->SetMaster(added);
            CommodityWrite(c, weight, options);
            if (Item(options, wiiMassNetto))
                c->SetMassDeclareByConsignor(weight.MassNetto);
        }
    }
}
