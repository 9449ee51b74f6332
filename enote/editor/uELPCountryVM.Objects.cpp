/*
 * Connects the editor to a domestic note: section view-models are made on first request over parts
 * of the one edited note and kept until the edit view-model goes. Rows picked from a dictionary
 * are copied into the note or its data sets as texts. CreateWorkbook() also gives the workbook two
 * services that work on its whole list of notes, one turning wagons into R27 rows and one turning
 * weighings into new wagons. RegisterELPCountryVMTypes() puts the factories into the container,
 * and has to run before Stations() asks for its factory there.
 */
#include "enote/editor/uELPCountryVM.Objects.h"
#include "documents/edit/HbRvClipboard.h"
#include "framework/HbCoreUtils.h"
#include "platform/db/DB.h"
#include "platform/di/Container.h"

namespace {

QString SourceText(TDataSet* ASource, const char* AField)
{
    // A null source or a missing column reads as an empty text, so choosing a row that lacks a
    // column empties the target instead of stopping the edit.
    TField* f = ASource ? ASource->FindField(QString::fromLatin1(AField)) : nullptr;
    return f ? f->AsString() : QString();
}

void FieldWrite(TDataSet* AData, const char* AField, const QString& AValue)
{
    // The field is used without a null test: unlike the source row, the edited data set must have
    // every field written here.
    AData->FieldByName(QString::fromLatin1(AField))->SetAsString(AValue);
}

bool StatementTakesCountry(const QString& ACode)
{
    // These two codes decide both which dictionary is offered and whether DetailsDataSet() accepts
    // a value. The TELPCountryStatementsEditVM constructor adds display texts for the same two
    // codes, so a change here has to be repeated there.
    return ACode == QStringLiteral("024") || ACode == QStringLiteral("025");
}

} // namespace

// ---------------------------------------------------------------- small sections

IPtr<IELPCountryStationsEditVM> TELPCountryStationsEditVMFactory::Produce(TELPCountryStations* AData,
                                                                          const IPtr<IDocumentSectionEditVM>& ASection)
{
    // the view-model keeps its own copy (it may outlive the factory),
    // resolved on its first use unless the factory's already was
    return IPtr<IELPCountryStationsEditVM>(new TELPCountryStationsEditViewModel(AData, ASection, FWOTStationName));
}

void TELPCountryCommodityEditViewModel::NHMValuesSet(TDataSet* ASource)
{
    // Takes the field's display text, not its raw value as SourceText() would. Only the name is
    // written; the NHM number is not touched by this method.
    TField* name = ASource ? ASource->FindField(QStringLiteral("nhm_nazwa")) : nullptr;
    GetData()->SetNHMName(name ? name->DisplayText() : QString());
}

void TELPCountryCommodityEditViewModel::RIDValuesSet(TDataSet* ASource)
{
    // Id, name and code describe one choice and are replaced together, so no part of an earlier
    // choice remains. A null source empties all three, with the same result as RIDValuesClear().
    TELPCommodity* c = GetData();
    c->SetRID_Id(SourceText(ASource, "Id"));
    c->SetRIDName(SourceText(ASource, "Nazwa"));
    c->SetRIDCode(SourceText(ASource, "Kod"));
}

void TELPCountryCommodityEditViewModel::RIDValuesClear()
{
    TELPCommodity* c = GetData();
    c->SetRID_Id(QString());
    c->SetRIDName(QString());
    c->SetRIDCode(QString());
}

// ---------------------------------------------------------------- statements and attachments

TELPCountryStatementsEditVM::TELPCountryStatementsEditVM(TELPCountryData* AData,
                                                         TLazyCopyItemsDownProcess ACopyItemsDownProcess,
                                                         const IPtr<IDocumentEditCurrentSection>& ACurrentSection,
                                                         const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory)
    : TELPStatementsEditVM<TELPCountryStatement>(&AData->StatementsList(), std::move(ACopyItemsDownProcess),
                                                 ACurrentSection, ADataSectionFactory, &AData->StatementsDataList(),
                                                 QStringLiteral("nELPOswiadczeniaNadawcy"))
{
    // The service is optional: without it no text is added for either code. One shared object
    // serves both.
    if (IPtr<IELPStatementDataDisplayText> text = ServiceLocator::TryGetService<IELPStatementDataDisplayText>()) {
        DataGetTextAdd(QStringLiteral("024"), text);
        DataGetTextAdd(QStringLiteral("025"), text);
    }
}

TELPCountryStatement* TELPCountryStatementsEditVM::StatementAt(int AIndex) const
{
    // Gives null for an index outside the list, for a missing list and for an item of another
    // class, so callers need one null test and no range check of their own.
    if (!FStatementList || AIndex < 0 || AIndex >= FStatementList->Count())
        return nullptr;
    return dynamic_cast<TELPCountryStatement*>(FStatementList->ObjectAt(AIndex));
}

QString TELPCountryStatementsEditVM::DetailsDataNotepadId(int AIdx)
{
    // With no statement at the index the question goes to the base class, as it does for codes
    // other than the two country ones.
    TELPCountryStatement* s = StatementAt(AIdx);
    if (s && StatementTakesCountry(s->Statement()))
        return QStringLiteral("nELPKraje");
    return TELPStatementsEditVMBase::DetailsDataNotepadId(AIdx);
}

void TELPCountryStatementsEditVM::DetailsDataSet(int AStatementIndex, int ADataIndex, TDataSet* ASource)
{
    TELPCountryStatement* s = StatementAt(AStatementIndex);
    // All conditions are tested before the write. With one data value in statement "024", index 0
    // is accepted and index 1 is ignored; any index is ignored for a statement with another code.
    if (!s || !StatementTakesCountry(s->Statement()) || ADataIndex < 0 || ADataIndex >= s->Data().size())
        return;
    s->SetDataItem(ADataIndex, SourceText(ASource, "Kod"));
}

void TELPCountryStatementsEditVM::ItemCodeSet(TDataSet* AData, TDataSet* ASource)
{
    // The field writes stand between ELPDataSetEdit and ELPDataSetPost, so code and content reach
    // the row as one change. The other data set setters below follow the same pattern.
    ELPDataSetEdit(AData);
    FieldWrite(AData, "Statement", SourceText(ASource, "Kod"));
    FieldWrite(AData, "StatementContent", SourceText(ASource, "Nazwa"));
    ELPDataSetPost(AData);
}

void TELPCountryAttachmentsEditVM::ItemCodeSet(TDataSet* AData, TDataSet* ASource)
{
    ELPDataSetEdit(AData);
    FieldWrite(AData, "Code", SourceText(ASource, "Kod"));
    FieldWrite(AData, "Name", SourceText(ASource, "Nazwa"));
    TField* copies = AData->FieldByName(QStringLiteral("Copies"));
    // Only a count of 0 is replaced: picking another kind of document for a row with 3 copies
    // leaves the 3 in place.
    if (copies->AsInteger() == 0)
        copies->SetAsInteger(1);
    ELPDataSetPost(AData);
}

// ---------------------------------------------------------------- wagon details

void TELPCountryWagonCommodityItemEditVM::ItemCodeSet(TDataSet* AData, TDataSet* ASource)
{
    ELPDataSetEdit(AData);
    FieldWrite(AData, "NHM", SourceText(ASource, "nhm_numer"));
    FieldWrite(AData, "NHMName", SourceText(ASource, "nhm_nazwa"));
    ELPDataSetPost(AData);
}

void TELPCountryWagonCommodityItemEditVM::ItemRIDSet(TDataSet* AData, TDataSet* ASource)
{
    ELPDataSetEdit(AData);
    FieldWrite(AData, "RIDName", SourceText(ASource, "Nazwa"));
    FieldWrite(AData, "RID_Id", SourceText(ASource, "Id"));
    FieldWrite(AData, "RIDCode", SourceText(ASource, "Kod"));
    ELPDataSetPost(AData);
}

void TELPCountryWagonCommodityItemEditVM::ItemRIDClear(TDataSet* AData)
{
    ELPDataSetEdit(AData);
    // The three fields belong to one choice and are cleared in one edit; leaving one out would
    // keep part of the old entry on the row.
    for (const char* name : {"RIDName", "RID_Id", "RIDCode"})
        AData->FieldByName(QString::fromLatin1(name))->Clear();
    ELPDataSetPost(AData);
}

int TELPCountryWagonCommodityEditVM::ItemMaxValueMassDeclaredByConsignor()
{
    // The limit is read from the declaration of the property on the wagon commodity class; 9999999
    // is the default handed in for when that gives none. Changing the limit there is therefore
    // enough.
    return PropertyMaxValueDef(TELPCountryWagonCommodity::StaticClass(), QStringLiteral("MassDeclareByConsignor"),
                               9999999);
}

void TELPCountryTechnicalProtectionEditVM::ItemCodeSet(TDataSet* AData, TDataSet* ASource)
{
    ELPDataSetEdit(AData);
    FieldWrite(AData, "ProtectionCode", SourceText(ASource, "Kod"));
    FieldWrite(AData, "Name", SourceText(ASource, "Nazwa"));
    // The base class gets its turn inside the same edit, after code and name are written and
    // before the post, so it works on a row that already holds the new choice.
    TELPWagonTechnicalProtectionEditVM::ItemCodeSet(AData, ASource);
    ELPDataSetPost(AData);
}

// ---------------------------------------------------------------- wagons

IPtr<IELPWagonCommodityEditVM> TELPCountryWagonsEditVM::WagonDetailsCommodityVM()
{
    // Made on first use and then kept, so repeated calls return the same object. The three detail
    // getters below work the same way.
    if (!FEditVMCommodity)
        FEditVMCommodity = IPtr<IELPWagonCommodityEditVM>(new TELPCountryWagonCommodityEditVM);
    return FEditVMCommodity;
}

IPtr<IELPWagonPackagesEditVM> TELPCountryWagonsEditVM::WagonDetailsCommodityPackagesVM()
{
    if (!FEditVMCommodityPackages)
        FEditVMCommodityPackages = IPtr<IELPWagonPackagesEditVM>(new TELPCountryCommodityPackagesEditVM);
    return FEditVMCommodityPackages;
}

IPtr<IELPWagonTechnicalProtectionEditVM> TELPCountryWagonsEditVM::WagonDetailsTechnicalProtectionVM()
{
    if (!FEditVMTechnicalProtection)
        FEditVMTechnicalProtection = IPtr<IELPWagonTechnicalProtectionEditVM>(new TELPCountryTechnicalProtectionEditVM);
    return FEditVMTechnicalProtection;
}

IPtr<IELPWagonCommodityItemEditVM> TELPCountryWagonsEditVM::WagonDetailsUTICommodityVM()
{
    if (!FEditVMUTICommodity)
        FEditVMUTICommodity = IPtr<IELPWagonCommodityItemEditVM>(new TELPCountryWagonCommodityItemEditVM);
    return FEditVMUTICommodity;
}

IPtr<IELPWagonUTIEditVM> TELPCountryWagonsEditVM::CreateUTIEditVM()
{
    // A new view-model for each call: this method keeps no copy. The codes service may be absent,
    // and the wagons view-model passes itself along as the owner of the UTI rows' context.
    return IPtr<IELPWagonUTIEditVM>(new TELPCountryWagonUTIEditVM(
        ServiceLocator::TryGetService<IHbELPUTICodesUtils>(), IPtr<IELPWagonsEditVM>(this)));
}

// ---------------------------------------------------------------- the note

TELPCountryEditViewModel::TELPCountryEditViewModel(
    const IPtr<IDocumentEditDataFactory>& ADataFactory, const IPtr<IHbWagonMassCorrector>& AWagonMassCorrector,
    TLazyCopyItemsDownProcess ADocumentCopyItemsDownProcess,
    TELPLazyIntf<IDocumentWagonsSealsClearExecuteProcess> AWagonSealsClearExecuteProcess,
    TELPLazyIntf<IDocumentWagonsSealsClearProcess> AWagonSealsClearProcess,
    TELPLazyIntf<IDocumentWagonsSealsGenerateExecuteProcess> AWagonSealsGenerateExecuteProcess,
    TELPLazyIntf<IDocumentWagonsSealsGenerateProcess> AWagonSealsGenerateProcess,
    const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory, const IPtr<IQDSignal>& ASignal)
    : TWagonsBase(ADataFactory, AWagonMassCorrector, std::move(ADocumentCopyItemsDownProcess),
            std::move(AWagonSealsClearExecuteProcess), std::move(AWagonSealsClearProcess),
            std::move(AWagonSealsGenerateExecuteProcess), std::move(AWagonSealsGenerateProcess), ADataSectionFactory,
            ASignal),
      FProcessExportToELP([] { return ServiceLocator::TryGetService<IELPExportProcess>(SELPCountryExportProcess); }),
      FProcessValidator([] { return ServiceLocator::TryGetService<IELPDocumentValidator>(SELPCountryValidatorProcess); })
{
}

TELPCountryEditViewModel::~TELPCountryEditViewModel()
{
    // the section view-models point into the note, which the base frees
    FAttachmentsVM = nullptr;
    FCommodityVM = nullptr;
    FConsigneeVM = nullptr;
    FConsignorVM = nullptr;
    FPayingVM = nullptr;
    FStatements = nullptr;
    FStatementsNotApplicable = nullptr;
    FStationsVM = nullptr;
}

IPtr<IELPAttachmentsEditVM> TELPCountryEditViewModel::Attachments()
{
    // List sections are made through ListSectionAdd and get the list, the holder of the current
    // section and the copy-down getter. Single-record sections such as Commodity() are instead
    // built directly around a section view-model from CreateSectionViewModel.
    if (!FAttachmentsVM)
        FAttachmentsVM = ListSectionAdd<IELPAttachmentsEditVM>(new TELPCountryAttachmentsEditVM(
            &FEditData->AttachmentsList(), CurrentSectionHolder(), DataSectionFactory(), CopyDownGetter(),
            QStringLiteral("Attachments")));
    return FAttachmentsVM;
}

IPtr<IELPCountryCommodityEditVM> TELPCountryEditViewModel::Commodity()
{
    if (!FCommodityVM) {
        TELPCommodity* commodity = FEditData->Commodity();
        FCommodityVM = IPtr<IELPCountryCommodityEditVM>(
            new TELPCountryCommodityEditViewModel(commodity, CreateSectionViewModel(commodity)));
    }
    return FCommodityVM;
}

IPtr<IELPCountryConsigneeEditVM> TELPCountryEditViewModel::Consignee()
{
    if (!FConsigneeVM)
        FConsigneeVM = IPtr<IELPCountryConsigneeEditVM>(new TELPCountryConsigneeEditViewModel(
            FEditData->Consignee(), CreateSectionViewModel(FEditData->Consignee())));
    return FConsigneeVM;
}

IPtr<IELPCountryConsignorEditVM> TELPCountryEditViewModel::Consignor()
{
    if (!FConsignorVM)
        FConsignorVM = IPtr<IELPCountryConsignorEditVM>(new TELPCountryConsignorEditViewModel(
            FEditData->Consignor(), CreateSectionViewModel(FEditData->Consignor())));
    return FConsignorVM;
}

IPtr<IELPCountryPayingEditVM> TELPCountryEditViewModel::Paying()
{
    // The payer code list is looked up once, when this section is first asked for, and stays with
    // the view-model. A list registered later is not picked up by an existing section.
    if (!FPayingVM)
        FPayingVM = IPtr<IELPCountryPayingEditVM>(new TELPCountryPayingEditViewModel(
            FEditData->Paying(), ServiceLocator::TryGetService<IHbDbEnumerationNames<int>>(SELPCountryPayerCodes),
            CreateSectionViewModel(FEditData->Paying())));
    return FPayingVM;
}

IPtr<IELPCountryStatementsEditVM> TELPCountryEditViewModel::Statements()
{
    // Gets the whole note and not just one list, because the statements view-model works on two of
    // its lists: the statements and the statements' data.
    if (!FStatements)
        FStatements = ListSectionAdd<IELPCountryStatementsEditVM>(new TELPCountryStatementsEditVM(
            FEditData, CopyDownGetter(), CurrentSectionHolder(), DataSectionFactory()));
    return FStatements;
}

IPtr<IELPStatementsNotAplicableEditVM> TELPCountryEditViewModel::StatementsNotApplicable()
{
    if (!FStatementsNotApplicable)
        FStatementsNotApplicable = ListSectionAdd<IELPStatementsNotAplicableEditVM>(
            new TELPCountryStatementsNotApplicableEditVM(&FEditData->StatementsNotApplicableList(), CurrentSectionHolder(),
                                                         DataSectionFactory(), CopyDownGetter(),
                                                         QStringLiteral("StatementsNotApplicable")));
    return FStatementsNotApplicable;
}

IPtr<IELPCountryStationsEditVM> TELPCountryEditViewModel::Stations()
{
    if (!FStationsVM) {
        // The factory's result is used without a null test, so this registration is required,
        // unlike the optional services fetched with TryGetService.
        IPtr<IELPCountryStationsEditVMFactory> factory = ServiceLocator::GetService<IELPCountryStationsEditVMFactory>();
        FStationsVM = factory->Produce(FEditData->Stations(), CreateSectionViewModel(FEditData->Stations()));
    }
    return FStationsVM;
}

IPtr<IELPWagonsEditVM> TELPCountryEditViewModel::CreateWagonsVM()
{
    // The seal processes are handed on as they were given to the constructor, without being
    // resolved here.
    return IPtr<IELPWagonsEditVM>(new TELPCountryWagonsEditVM(
        FEditData, ServiceLocator::TryGetService<IHbBooleanResultViewFactory>(), FWagonSealsClearExecuteProcess,
        FWagonSealsClearProcess, FWagonSealsGenerateExecuteProcess, FWagonSealsGenerateProcess, FWagonMassCorrector,
        CopyDownGetter(), DataSectionFactory(), CurrentSectionHolder()));
}

IPtr<IDocumentWorkbookVM> TELPCountryEditViewModel::CreateWorkbook()
{
    IPtr<IDocumentELPWorkbookVMFactory> factory = ServiceLocator::GetService<IDocumentELPWorkbookVMFactory>();
    // Resolver() hands over the means of finding the process, not the process itself, so making a
    // workbook does not yet call Value() on either of them.
    TELPLazyIntf<IELPExportProcess>::TResolve exportGetter = FProcessExportToELP.Resolver();
    TELPLazyIntf<IELPDocumentValidator>::TResolve validatorGetter = FProcessValidator.Resolver();
    IPtr<IDocumentELPWorkbookVM> workbook =
        factory->Produce(IPtr<IDocumentEditVM>(this), SELPCountryWorkbookFileId, exportGetter, validatorGetter);
    // If the factory returns another workbook class the cast gives null, the call does nothing,
    // and the workbook is returned without the R27 source and the weighbridge writer.
    ELPCountryWorkbookServicesSet(dynamic_cast<TDocumentWorkbookViewModel*>(workbook.get()));
    return IPtr<IDocumentWorkbookVM>(workbook.get());
}

TDocumentEditData* TELPCountryDocumentDataFactory::Produce(bool ALoadDefaultData)
{
    auto* data = new TELPCountryData;
    if (ALoadDefaultData) {
        // Nothing else holds the note yet, so a failure while loading the defaults has to free it
        // here before the exception goes on. On success the caller receives a plain pointer.
        try {
            LoadDefaultData(data);
        } catch (...) {
            delete data;
            throw;
        }
    }
    return data;
}

// ---------------------------------------------------------------- R27 and weighbridge

void TELPCountryGenerateR27Source::Read(TDocumentR27GenerationData* AData)
{
    // Rows are only appended; whatever AData already lists stays. Without a list or a target
    // nothing is read.
    if (!FList || !AData)
        return;
    for (int d = 0; d < FList->Count(); ++d) {
        auto* note = dynamic_cast<TELPCountryData*>(FList->Items(d));
        if (!note)
            continue;
        TELPStation* dispatch = note->Stations()->Despatch();
        // Worked out once per note and shared by its wagons. Code "123" and name "Abc" give "123
        // Abc"; with an empty code the trim removes the leading blank and leaves "Abc".
        const QString notes = QStringLiteral("%1 %2").arg(dispatch->Code(), dispatch->Name()).trimmed();
        for (TELPCountryWagon* wagon : note->Wagons()) {
            const QString number = wagon->Number().trimmed();
            // A wagon whose number is empty or only blanks gets no row.
            if (number.isEmpty())
                continue;
            auto* row = new TDocumentR27GenerationWagon;
            row->SetNumber(number);
            row->SetMassTara(wagon->Mass());
            row->SetMassNetto(wagon->MassDeclareByConsignor());
            // Scaled by 1000 and cut to a whole number, not rounded: a load length of 12.5 becomes
            // 12500.
            row->SetLength(int32_t(wagon->LoadLength() * 1000));
            row->SetNotes(notes);
            AData->WagonsList().Add(row);
        }
    }
}

int TELPCountryWeightDataWriteProcess::WagonsMax()
{
    // Reads the maximum from the attribute on the Wagons property, so the declaration rules both
    // the note and this writer. A missing property, a missing attribute or a limit of 0 or less
    // falls back to 99.
    const PropertyInfo* p = TELPCountryData::StaticClass()->FindProperty(QStringLiteral("Wagons"));
    const auto* a = p ? p->FindAttribute<MaxLengthInfoAttribute>() : nullptr;
    return a && a->MaxLength() > 0 ? a->MaxLength() : 99;
}

// Answers whether new wagons need a commodity of their own (true) or the note's default commodity
// may be written from the weighing (false). Execute() overwrites that default on false, so the
// answer has to protect wagons already in the note that rely on it.
bool TELPCountryWeightDataWriteProcess::CommodityPerWagon(TELPCountryData* ANote, TWeightImportData& AData, int AStart,
                                                          int AMax)
{
    // The room left in the note: with a maximum of 99 and 40 wagons it is 59. Weighings that are
    // not uniform cannot share one default commodity, which settles the answer at once.
    const int free = AMax - ANote->WagonsList().Count();
    if (!CommodityUniform(AData, AStart, free))
        return true;
    // An empty note has no wagon that a new default could affect, so the default may be written.
    if (ANote->WagonsList().Count() == 0)
        return false;
    // Becomes true when at least one present wagon uses the default commodity. If none does, each
    // path below returns false, since replacing the default changes no present wagon.
    bool uncovered = false;
    for (TELPCountryWagon* w : ANote->Wagons())
        uncovered = uncovered || w->UsesDefaultCommodity();
    auto& selected = AData.WagonWeightSelected();
    if (AStart < 0 || AStart >= selected.Count())
        return uncovered;
    TWagonWeightData* weighing = selected[AStart];
    TELPCommodity* def = ANote->Commodity();
    // A default with neither number nor name cannot be matched with the weighing, so the present
    // wagons decide.
    if (def->NHM().isEmpty() && def->NHMName().isEmpty())
        return uncovered;
    // A numeric symbol has to equal the default's NHM number: "111" against "222" ends here. A
    // symbol that is not a number is not compared, and the names alone decide.
    if (weighing->CommoditySymbolIsNumber() && weighing->CommoditySymbol != def->NHM())
        return uncovered;
    const QString& a = def->NHMName();
    const QString& b = weighing->CommodityName;
    // Names match when identical, which includes both being empty, or when both are filled and
    // differ only in case: "Coal" matches "COAL", but "Coal" does not match an empty name. On a
    // match the present wagons already have this commodity, so writing it to the default is
    // acceptable.
    const bool match = a == b || (!a.isEmpty() && !b.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0);
    return match ? false : uncovered;
}

// Turns the selected weighings, in order, into new wagons. It first picks the note to start in,
// then settles for that note whether the commodity goes to the default or to each wagon, and
// settles it again for each note it has to add.
void TELPCountryWeightDataWriteProcess::Execute(TWeightImportData* AData)
{
    if (!AData || !FListVMRef)
        return;
    IDocumentWorkbookVM* list = FListVMRef;
    const int max = WagonsMax();
    TDocumentEditDataList& documents = list->DocumentsList();
    auto& selected = AData->WagonWeightSelected();
    const TWeightImportOptionsData& options = *AData->Options();
    const TWeightImportItems items = options.ImportItems();

    int active = list->ActiveIndex();
    // An index outside the list falls back to the last note: 7 with three notes becomes 2. With no
    // notes it becomes -1, the target stays null and the method ends without a change.
    if (active < 0 || active >= documents.Count())
        active = documents.Count() - 1;
    auto* target = active >= 0 ? dynamic_cast<TELPCountryData*>(documents.Items(active)) : nullptr;
    // New notes are appended at the end, so an active note too small for the whole selection is
    // passed over for the last one. With 95 of 99 wagons and 10 weighings the room is 4, and
    // writing starts in the last note unless the active one is already that.
    if (target && max - target->WagonsList().Count() < selected.Count() && active != documents.Count() - 1)
        target = dynamic_cast<TELPCountryData*>(documents.Last());
    if (!target)
        return;

    target->BeginUpdate();
    try {
        // Must come before the first wagon is added, because the answer depends on the wagons the
        // note holds now. With an empty selection the default commodity is left alone.
        bool perWagon = CommodityPerWagon(target, *AData, 0, max);
        if (!perWagon && selected.Count() > 0)
            CommodityWrite(target->Commodity(), *selected[0], options);
        for (int i = 0; i < selected.Count(); ++i) {
            const TWagonWeightData& weighing = *selected[i];
            // Tested before each wagon, so a selection can spread over several notes. If the
            // starting note has 95 of 99 wagons, 10 weighings put 4 in it and 6 in a new one.
            if (target->WagonsList().Count() >= max) {
                target->EndUpdate();
                TELPCountryData* next = nullptr;
                {
                    // The smart pointer owns the new note until the list takes it, so one of the
                    // wrong class is freed when the exception leaves this block. The plain pointer
                    // stays usable after release() because it names the same note.
                    std::unique_ptr<TDocumentEditData> made(list->CreateNewData(false));
                    next = dynamic_cast<TELPCountryData*>(made.get());
                    if (!next)
                        throw EArgumentException(QStringLiteral("The workbook makes no domestic note."));
                    documents.Add(made.release());
                }
                target = next;
                target->BeginUpdate();
                // The choice is made afresh from weighing i, the first one for this note: the
                // remaining weighings may be uniform even where the earlier ones were not.
                perWagon = CommodityPerWagon(target, *AData, i, max);
                if (!perWagon)
                    CommodityWrite(target->Commodity(), weighing, options);
            }
            auto wagon = std::make_unique<TELPCountryWagon>();
            if (items.Contains(wiiNumber))
                wagon->SetNumber(weighing.Number);
            if (items.Contains(wiiAxles))
                wagon->SetAxis(weighing.AxlesCount);
            if (items.Contains(wiiMaxWeight))
                wagon->SetMaxWeight(weighing.MaxWeight);
            if (items.Contains(wiiMassTare)) {
                // The declared tare is used if it is not 0 and either there is no checked tare or
                // the options prefer the declared one. Declared 20000 and checked 21500 give 20000
                // with that option, else 21500 with the client flag set. A declared tare of 0
                // leads to the checked value, even if that is 0 too.
                if (weighing.MassTareDecl != 0 && (weighing.MassTareChecked <= 0 || options.TareDeclared())) {
                    wagon->SetMass(weighing.MassTareDecl);
                } else {
                    wagon->SetMass(weighing.MassTareChecked);
                    wagon->SetTareByClient(true);
                }
            }
            if (items.Contains(wiiMassNetto))
                wagon->SetMassDeclareByConsignor(weighing.MassNetto);
            // A commodity is made only if the import includes its number or name; otherwise the
            // wagon is added without one, even when perWagon is true.
            if (perWagon && (items.Contains(wiiCommodityNum) || items.Contains(wiiCommodityName))) {
                auto* commodity = new TELPCountryWagonCommodity;
                try {
                    // Attaches the commodity to its wagon. Until this succeeds nothing else holds
                    // the commodity, hence the delete on failure; afterwards it is no longer freed
                    // here.
                    commodity->SetMaster(wagon.get());
                } catch (...) {
                    delete commodity;
                    throw;
                }
                CommodityWrite(commodity, weighing, options);
                // The commodity is the only one given to this wagon, so it carries the same net
                // mass as the wagon itself.
                if (items.Contains(wiiMassNetto))
                    commodity->SetMassDeclareByConsignor(weighing.MassNetto);
            }
            // Numbered from the last wagon's order id, not from the count: after a last id of 7
            // the new wagon gets 8, even if earlier wagons were removed. In an empty note the
            // wagon keeps the id it was created with.
            if (!target->WagonsList().IsEmpty())
                wagon->SetOrderId(target->WagonsList().Last()->OrderId() + 1);
            // the note gives a new wagon its predecessor's tare flag: the
            // weighing's tare rule has the last word
            const bool tareByClient = wagon->TareByClient();
            // Kept because release() empties the smart pointer, while the flag still has to be set
            // after the wagon is in the list.
            TELPCountryWagon* added = wagon.get();
            target->WagonsList().Add(wagon.release());
            // Without an imported tare the flag is not restored, and the one the note gave on
            // adding stays.
            if (items.Contains(wiiMassTare))
                added->SetTareByClient(tareByClient);
        }
    } catch (...) {
        target->EndUpdate();
        throw;
    }
    target->EndUpdate();
}

void ELPCountryWorkbookServicesSet(TDocumentWorkbookViewModel* AWorkbook)
{
    // Null is an expected argument: CreateWorkbook() passes the result of a cast that can fail.
    if (!AWorkbook)
        return;
    // Both services get plain pointers, one to the workbook's list and one to the workbook itself,
    // so they must not be used after the workbook is gone.
    AWorkbook->SetGenerateR27Source(IPtr<IDocumentGenerateR27Source>(new TELPCountryGenerateR27Source(&AWorkbook->DocumentsList())));
    AWorkbook->SetProcessWriteWeightData(
        IPtr<IDocumentWeightDataWriteProcess>(new TELPCountryWeightDataWriteProcess(AWorkbook)));
}

// ---------------------------------------------------------------- registrations

void RegisterELPCountryVMTypes()
{
    // Each factory body runs when its service is requested, not now, so the services it looks up
    // may be registered after this call.
    TContainer& c = GlobalContainer();
    c.RegisterFactory<IDocumentEditDataFactory>(
        [] {
            // The name given with this registration is the one the edit view-model's factory below
            // resolves by, so the two must stay the same.
            return IPtr<IDocumentEditDataFactory>(new TELPCountryDocumentDataFactory(
                GlobalContainer().TryResolve<IQDDocumentDefaultDataFileNames>()));
        },
        SELPCountryDocumentDataFactory);
    c.RegisterFactory<IELPDocumentValidator>([] { return IPtr<IELPDocumentValidator>(new TELPCountryDocumentValidator); },
                                             SELPCountryValidatorProcess);
    c.RegisterFactory<IELPCountryStationsEditVMFactory>([] {
        // The station name finder is wrapped in a lazy lookup, so requesting the stations factory
        // does not yet search for it.
        return IPtr<IELPCountryStationsEditVMFactory>(new TELPCountryStationsEditVMFactory(
            TELPLazyIntf<IWOTStationNameFinder>([] { return GlobalContainer().TryResolve<IWOTStationNameFinder>(); })));
    });
    // a new edit view-model (with a new note) per request
    c.RegisterFactory<IELPCountryEditVM>([] {
        TContainer& g = GlobalContainer();
        // The data factory is fetched with Resolve, the mass corrector, sections factory and
        // signal with TryResolve. The copy-down and seal processes are passed as functions, so
        // opening a note does not create them.
        return IPtr<IELPCountryEditVM>(new TELPCountryEditViewModel(
            g.Resolve<IDocumentEditDataFactory>(SELPCountryDocumentDataFactory), g.TryResolve<IHbWagonMassCorrector>(),
            [] { return GlobalContainer().TryResolve<IDocumentCopyItemsDownProcess>(); },
            TELPLazyIntf<IDocumentWagonsSealsClearExecuteProcess>(
                [] { return GlobalContainer().TryResolve<IDocumentWagonsSealsClearExecuteProcess>(); }),
            TELPLazyIntf<IDocumentWagonsSealsClearProcess>(
                [] { return GlobalContainer().TryResolve<IDocumentWagonsSealsClearProcess>(); }),
            TELPLazyIntf<IDocumentWagonsSealsGenerateExecuteProcess>(
                [] { return GlobalContainer().TryResolve<IDocumentWagonsSealsGenerateExecuteProcess>(); }),
            TELPLazyIntf<IDocumentWagonsSealsGenerateProcess>(
                [] { return GlobalContainer().TryResolve<IDocumentWagonsSealsGenerateProcess>(); }),
            g.TryResolve<IHbRvDataSectionsFactory>(), g.TryResolve<IQDSignal>()));
    });
}
