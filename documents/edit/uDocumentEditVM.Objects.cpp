/*
 * Moves data between a workbook's stored documents and the one edit object that the forms and
 * grids work on, and carries out the commands on them. Edits travel from the data sets into the
 * edit object by PostData, then into the active document by UpdateData; UpdateEditData copies the
 * other way and makes the grids refresh. So whatever saves, sums or changes the active index
 * stores the edits first. A check sum kept at load and save tells whether the workbook has
 * changed. Section view-models share one focus holder, through which the clear and copy commands
 * find their target. The rest resolves services, forwards the navigation bar and picks a new
 * document's type.
 */
#include "documents/edit/uDocumentEditVM.Objects.h"

#include "framework/data/HbSpring.Data.ObjectDataSet.h"
#include "platform/clipboard/Clipbrd.h"
#include "documents/contract/uDocumentUIIntf.h"
#include "framework/ui/HbDialogs.h"
#include "platform/di/Container.h"
#include "platform/rtl/Exceptions.h"
#include <QDir>
#include <QFileInfo>

// ---------------------------------------------------------------- TStructSectionViewModel

TStructSectionViewModel::TStructSectionViewModel(const IPtr<IDocumentEditCurrentSection>& ACurrentSection,
                                                 const IPtr<IDocumentSection>& AData,
                                                 const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory)
    : FCurrentSection(ACurrentSection), FData(AData), FDataSectionFactory(ADataSectionFactory)
{
}

// Gives the pairs back in the order SetValueNames stored them. An entry that was set without a
// caption comes back with a trailing equals sign: "A" returns as "A=".
QStringList TStructSectionViewModel::GetValueNames()
{
    QStringList r;
    for (const auto& [name, caption] : FValueNames)
        r << name + u'=' + caption;
    return r;
}

void TStructSectionViewModel::SetValueNames(const QStringList& AValue)
{
    FValueNames.clear();
    for (const QString& item : AValue) {
        // Only the first equals sign separates, so a caption may contain more of them: "A=B=C"
        // gives the name "A" and the caption "B=C". An item without one becomes a name with an
        // empty caption.
        const qsizetype eq = item.indexOf(u'=');
        FValueNames.append(eq < 0 ? qMakePair(item, QString()) : qMakePair(item.left(eq), item.mid(eq + 1)));
    }
}

void TStructSectionViewModel::Clear()
{
    FData->Clear();
}

// The clipboard stays open from the clearing to the last write, so the section replaces the old
// content as one operation. It has to be closed on both ways out, hence the catch that closes and
// rethrows.
void TStructSectionViewModel::Copy()
{
    TClipboard& clipboard = Clipboard();
    clipboard.Open();
    try {
        clipboard.Clear();
        IPtr<IHbRvDataSections> data = FDataSectionFactory->Produce();
        FData->CopyToSection(data);
        data->SaveToClipboard();
    } catch (...) {
        clipboard.Close();
        throw;
    }
    clipboard.Close();
}

// Only passes the request to the callback the view has set; FCurrentRow and FCurrentValueName do
// not change here. Without a callback nothing happens.
void TStructSectionViewModel::ChangeCurrentItem(int ARow, const QString& AFieldName)
{
    if (FCurrentItemSetProc)
        FCurrentItemSetProc(ARow, AFieldName);
}

// Replaces whichever section held the focus before, since all sections of a document share the
// holder. From here on the holder keeps a reference to this object.
void TStructSectionViewModel::Enter()
{
    if (FCurrentSection)
        FCurrentSection->SetValue(IPtr<IDocumentSectionEditVM>(this));
}

// The descriptor's own choice comes first; otherwise the first name given to SetValueNames is
// taken. The result is empty when neither exists.
QString TStructSectionViewModel::DefaultPasteValueName()
{
    QString name = FData->DataPasteDefaultFieldName();
    if (name.isEmpty() && !FValueNames.isEmpty())
        name = FValueNames.first().first;
    return name;
}

QString TStructSectionViewModel::PasteValueName()
{
    return FCurrentValueName.isEmpty() ? DefaultPasteValueName() : FCurrentValueName;
}

// Rows may be added only when the paste goes into the default field. With no column focused both
// names are the same, so the answer is true; with another column focused it is false. Case is
// ignored in the comparison.
bool TStructSectionViewModel::PasteAddRows()
{
    return PasteValueName().compare(DefaultPasteValueName(), Qt::CaseInsensitive) == 0;
}

// ---------------------------------------------------------------- TDataListSectionViewModel

TDataListSectionViewModel::TDataListSectionViewModel(const IPtr<IDocumentEditCurrentSection>& ACurrentSection,
                                                     const IPtr<IDocumentSection>& AData,
                                                     const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory,
                                                     TObjectListBase* AObjectList)
    : TStructSectionViewModel(ACurrentSection, AData, ADataSectionFactory), FObjectList(AObjectList)
{
}

// ---------------------------------------------------------------- TDocumentDataSetEditVM

TDocumentDataSetEditVM::TDocumentDataSetEditVM(TObjectListBase* ADataList,
                                               const IPtr<IDocumentEditCurrentSection>& ACurrentSection,
                                               const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory,
                                               TLazyCopyItemsDownProcess ACopyItemsDownProcess, const QString& APrefix)
    : FDataList(ADataList), FCopyItemsDownFactory(std::move(ACopyItemsDownProcess))
{
    // The descriptor and the section view-model are both built over the same live list, so
    // RowCount follows rows that are added or removed later.
    IPtr<IDocumentSection> section(new TObjectListDocumentSection(ADataList, APrefix));
    FSectionIntf = IPtr<IDocumentSectionEditVM>(
        new TDataListSectionViewModel(ACurrentSection, section, ADataSectionFactory, ADataList));
}

HRESULT TDocumentDataSetEditVM::QueryInterface(const TGUID& iid, void** obj)
{
    // The section is a separate object, so the reference handed out counts on the section and not
    // on this view-model.
    if (iid == IDocumentSectionEditVM::IID && FSectionIntf)
        return FSectionIntf->QueryInterface(iid, obj);
    return TInterfacedObject::QueryInterface(iid, obj);
}

// Every data set made here is also entered in FDataSets, because PostData, UpdateBegin and
// UpdateEnd reach only the data sets in that list.
TDataSet* TDocumentDataSetEditVM::CreateObjectDataSet(TComponent* AOwner, TObjectListBase* AList, bool ASorted)
{
    auto* ds = new THbObjectDataSet(AOwner);
    // without an owner the wrapper kept below frees it
    IPtr<IHbDataSet> intf(new THbDataSetIntf(ds, AOwner == nullptr));
    new THbObjectDataSetFieldAttributesDelegate(ds);
    ds->SetDataList(AList);
    ds->SetColumnAttributeClass<ColumnDataAttribute>();
    // A sort field is used only if the row class has it and marks it as a column. A class with
    // just OrderId sorts by "OrderId", one with both by "MasterId,OrderId", and one with neither
    // gets an empty sort.
    if (ASorted && AList) {
        QStringList sort;
        for (const char* name : {"MasterId", "OrderId"}) {
            const PropertyInfo* p = AList->ItemClass()->FindProperty(QString::fromLatin1(name));
            if (p && p->FindAttribute<ColumnDataAttribute>())
                sort << QString::fromLatin1(name);
        }
        ds->SetSort(sort.join(u','));
    }
    ds->SetTrackChanges(true);
    ds->Open();
    FDataSets.append(intf);
    return ds;
}

// Works in three steps: check every field, read the source values once, then write them to the
// rows below. With ARow = 2 and five rows, rows 3 and 4 are written; with ARow = 4 none are. The
// properties are looked up in the source row's class and applied to the other rows, so the rows
// must share that class.
void TDocumentDataSetEditVM::CopyItemsDown(const QStringList& AFieldNames, int ARow)
{
    if (!FDataList || ARow < 0 || ARow >= FDataList->Count())
        return;
    TObject* source = FDataList->ObjectAt(ARow);
    QList<const PropertyInfo*> props;
    for (const QString& name : AFieldNames) {
        const PropertyInfo* p = source->ClassType()->FindProperty(name);
        // Both accessors are required: the getter serves the source row and the setter the target
        // rows.
        if (!p || !p->Getter || !p->Setter)
            return;  // an unknown field: nothing is written to any row
        props.append(p);
    }
    QList<Variant> values;
    for (const PropertyInfo* p : props)
        values.append(p->GetValue(source));
    for (int r = ARow + 1; r < FDataList->Count(); ++r) {
        TObject* target = FDataList->ObjectAt(r);
        for (int i = 0; i < props.size(); ++i)
            props[i]->SetValue(target, values[i]);
    }
}

IPtr<IDocumentCopyItemsDownProcess> TDocumentDataSetEditVM::CopyItemsDownProcess()
{
    // The factory's answer is kept after the first call. If it returned nothing, the next call
    // asks again.
    if (!FDocumentCopyItemsDownProcess && FCopyItemsDownFactory)
        FDocumentCopyItemsDownProcess = FCopyItemsDownFactory();
    return FDocumentCopyItemsDownProcess;
}

// Only data sets with a row in edit or insert state are posted. An entry whose data set its owner
// has already freed gives a null pointer and is passed over.
void TDocumentDataSetEditVM::PostData()
{
    for (const IPtr<IHbDataSet>& d : FDataSets)
        if (TDataSet* ds = d->DataSet())
            if (ds->State() == dsEdit || ds->State() == dsInsert)
                ds->Post();
}

// Stops the grids from redrawing and the object data sets from tracking changes while the objects
// beneath them are replaced. Each call needs a matching UpdateEnd.
void TDocumentDataSetEditVM::UpdateBegin()
{
    for (const IPtr<IHbDataSet>& d : FDataSets) {
        if (!d->DataSet())
            continue;
        d->DisableControls();
        if (auto* ods = dynamic_cast<TObjectDataSet*>(d->DataSet()))
            ods->SetTrackChanges(false);
    }
}

void TDocumentDataSetEditVM::UpdateEnd()
{
    // Two passes: all data sets are refreshed while the controls are still disabled, and only then
    // are the controls enabled, so no grid draws while another data set still shows old rows.
    for (const IPtr<IHbDataSet>& d : FDataSets)
        if (auto* ods = dynamic_cast<TObjectDataSet*>(d->DataSet())) {
            ods->SetTrackChanges(true);
            if (ods->Active())
                ods->Refresh();
        }
    for (const IPtr<IHbDataSet>& d : FDataSets)
        if (d->DataSet())
            d->EnableControls();
}

// ---------------------------------------------------------------- TDocumentEditViewModel

TDocumentEditViewModel::TDocumentEditViewModel(const IPtr<IDocumentEditDataFactory>& ADataFactory,
                                               const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory)
    : FCurrentSectionIntf(new TDocumentEditCurrentSection()), FDataFactory(ADataFactory),
      FDataSectionFactory(ADataSectionFactory)
{
}

// A focused section and the holder refer to each other, so their reference counts could not reach
// zero by themselves. Emptying the holder breaks the circle.
TDocumentEditViewModel::~TDocumentEditViewModel()
{
    FCurrentSectionIntf->SetValue(nullptr);
}

// The call goes to every list section at each nesting level; FUpdateCount does not gate it and
// serves only Updating and UpdateCount.
void TDocumentEditViewModel::BeginUpdate()
{
    for (const IPtr<IDocumentDataSetEditVM>& vm : FDocumentDSEditVMColl)
        vm->UpdateBegin();
    ++FUpdateCount;
}

void TDocumentEditViewModel::EndUpdate()
{
    for (const IPtr<IDocumentDataSetEditVM>& vm : FDocumentDSEditVMColl)
        vm->UpdateEnd();
    if (FUpdateCount > 0)
        --FUpdateCount;
}

void TDocumentEditViewModel::PostData()
{
    for (const IPtr<IDocumentDataSetEditVM>& vm : FDocumentDSEditVMColl)
        vm->PostData();
}

// Returns nullptr without a factory; Next of the workbook turns that into an exception.
TDocumentEditData* TDocumentEditViewModel::CreateNewData(bool AUseDefault)
{
    return FDataFactory ? FDataFactory->Produce(AUseDefault) : nullptr;
}

// Acts on the edited object, not on a stored document. Data that do not support IELPShipmentData
// are left as they are.
void TDocumentEditViewModel::ClearIndividualData()
{
    IPtr<IELPShipmentData> shipment;
    if (TDocumentEditData* data = EditDataObject(); data && Supports<IELPShipmentData>(static_cast<TObject*>(data), &shipment))
        shipment->ShipmentClear();
}

IPtr<IDocumentSectionEditVM> TDocumentEditViewModel::CreateSectionViewModel(TStructBase* AStructure)
{
    IPtr<IDocumentSection> section;
    // The structure must implement IDocumentSection itself; otherwise, or for a null structure,
    // the caller gets an empty reference.
    if (!AStructure || !Supports<IDocumentSection>(static_cast<TObject*>(AStructure), &section))
        return nullptr;
    return IPtr<IDocumentSectionEditVM>(new TStructSectionViewModel(FCurrentSectionIntf, section, FDataSectionFactory));
}

// ---------------------------------------------------------------- check sum

uint32_t THbCheckSumTextLengthDecorator::Calc(const QString& AText, uint32_t ASumValue)
{
    // The inner call runs first and its sum seeds the outer one. The fields "AB" and "C" feed 2,
    // AB, 1, C, while "A" and "BC" feed 1, A, 2, BC; without the lengths both would feed ABC. The
    // cast selects the int32_t overload.
    return FDecorated->Calc(AText, FDecorated->Calc(int32_t(AText.size()), ASumValue));
}

uint32_t THbCheckSumTextLengthDecorator::Calc(const QByteArray& AText, uint32_t ASumValue)
{
    // The length here counts bytes, whereas the QString overload counts UTF-16 units.
    return FDecorated->Calc(AText, FDecorated->Calc(int32_t(AText.size()), ASumValue));
}

// ---------------------------------------------------------------- services

TDocumentWorkbookServices DocumentWorkbookServices(TContainer& AContainer)
{
    // The getters below capture this pointer by value and run long after this function has
    // returned, so the container itself must still exist then.
    TContainer* c = &AContainer;
    TDocumentWorkbookServices s;
    s.CheckSum = c->TryResolve<IHbCheckSum32>();
    s.DefaultFileNames = c->TryResolve<IQDDocumentDefaultDataFileNames>();
    s.LastFileNames = c->TryResolve<IHbLastFilesNames>();
    s.Storage = c->TryResolve<IELPDocumentsStorage>();
    // From here on only getters are stored: a service is looked up when its command first runs,
    // not when the workbook opens.
    s.DataClearDocumentConfirmation = [c] {
        return c->TryResolve<IHbBooleanResultView>(QStringLiteral("QD_DANE_CZYSC_DOKUMENT_POTWIERDZENIE"));
    };
    s.DataClearSectionConfirmationFactory = [c] {
        return c->TryResolve<IDocumentSectionBooleanResultFactory>(
            QStringLiteral("QD_DANE_CZYSC_DOKUMENT_SEKCJA_POTWIERDZENIE_FABRYKA"));
    };
    s.DataCopyProcess = [c] { return c->TryResolve<IDocumentDataCopyProcess>(); };
    s.DataPasteProcess = [c] { return c->TryResolve<IDocumentDataPasteProcess>(); };
    s.PrintDataProcessFactory = [c] { return c->TryResolve<IDocumentPrintDataFactory>(); };
    s.SaveFileName = [c] { return c->TryResolve<IQDSaveFileNameProcess>(); };
    s.SaveWarningFactory = [c] {
        return c->TryResolve<IHbModalResultProcessFactory>(QStringLiteral("QD_DOKUMENT_ZAPISZ_OSTRZEZENIE_FABRYKA"));
    };
    return s;
}

// ---------------------------------------------------------------- TDocumentWorkbookViewModel

namespace {
// EndUpdate of the edit view-model also when the assignment fails.
struct TEditUpdate {
    explicit TEditUpdate(IDocumentEditVM* AViewModel) : ViewModel(AViewModel) { ViewModel->BeginUpdate(); }
    ~TEditUpdate() { ViewModel->EndUpdate(); }
    // A copy would call EndUpdate a second time for a single BeginUpdate.
    TEditUpdate(const TEditUpdate&) = delete;
    TEditUpdate& operator=(const TEditUpdate&) = delete;
    IDocumentEditVM* ViewModel;
};

// Builds the exception only; the caller throws it.
EFCreateError NotCreated(const QString& AFileName, const QString& AReason)
{
    return EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(AFileName, AReason));
}
} // namespace

TDocumentWorkbookViewModel::TDocumentWorkbookViewModel(const IPtr<IDocumentEditVM>& AEditViewModel, const QString& AFileId,
                                                       const QString& AFileIdPrint,
                                                       const TDocumentWorkbookServices& AServices)
    : FServices(AServices), FEditViewModel(AEditViewModel), FFileId(AFileId), FFileIdPrint(AFileIdPrint)
{
    // Without a check sum service FCheckSum stays empty, every sum is 0, and SaveRequired
    // therefore reports no change.
    if (FServices.CheckSum)
        FCheckSum = IPtr<IHbCheckSum32>(new THbCheckSumTextLengthDecorator(FServices.CheckSum));
}

TDocumentWorkbookViewModel::~TDocumentWorkbookViewModel() = default;

// The two helpers are answered for only while they are set. After ClearReferences, for example, a
// request for the weight writer goes to the base class like that for any other interface.
HRESULT TDocumentWorkbookViewModel::QueryInterface(const TGUID& iid, void** obj)
{
    if (iid == IDocumentWeightDataWriteProcess::IID && FProcessWriteWeightData)
        return FProcessWriteWeightData->QueryInterface(iid, obj);
    if (iid == IDocumentGenerateR27Source::IID && FGenerateR27Source)
        return FGenerateR27Source->QueryInterface(iid, obj);
    return TInterfacedObject::QueryInterface(iid, obj);
}

IPtr<IELPDocumentsStorage> TDocumentWorkbookViewModel::Storage()
{
    if (!FServices.Storage)
        throw EProcessNotSet(QStringLiteral("IELPDocumentsStorage"));
    return FServices.Storage;
}

// More than a calculation: the active document's pending edits are posted and stored first, so
// SaveRequired has that effect too. Each document's sum is the start value for the next one, and
// an empty list gives 0.
uint32_t TDocumentWorkbookViewModel::CalcCheckSum()
{
    if (FActiveIndex >= 0)
        UpdateData();
    uint32_t sum = 0;
    if (!FCheckSum)
        return sum;
    for (TDocumentEditData* d : FDocumentsList)
        sum = d->CalcCheckSum(FCheckSum.get(), sum);
    return sum;
}

IPtr<IDocumentNavigated> TDocumentWorkbookViewModel::CreateDocumentNavigated(
    const IPtr<IHbBooleanResultView>& ADeleteConfirmation)
{
    return IPtr<IDocumentNavigated>(new TDocumentWorkbookNavigationVM(IPtr<IDocumentWorkbookVM>(this), ADeleteConfirmation));
}

// Clears the edited object only; the stored document follows at the next UpdateData. A missing
// confirmation service counts as a refusal.
void TDocumentWorkbookViewModel::DataClearDocument()
{
    IPtr<IHbBooleanResultView> q = Lazy(FDataClearDocumentConfirmation, FServices.DataClearDocumentConfirmation);
    if (q && q->Execute())
        if (TDocumentEditData* d = FEditViewModel->EditDataObject())
            d->DataClear();
}

// Needs a focused section, a confirmation factory and a positive answer; if one of them is
// lacking, nothing is cleared.
void TDocumentWorkbookViewModel::DataClearSection()
{
    IPtr<IDocumentSectionEditVM> section = FEditViewModel->CurrentSection();
    if (!section)
        return;
    IPtr<IDocumentSectionBooleanResultFactory> f =
        Lazy(FDataClearSectionConfirmationFactory, FServices.DataClearSectionConfirmationFactory);
    IPtr<IHbBooleanResultView> q = f ? f->Produce(section) : nullptr;
    if (q && q->Execute())
        section->Clear();
}

void TDocumentWorkbookViewModel::DataCopyDocument()
{
    if (IPtr<IDocumentDataCopyProcess> p = Lazy(FDataCopyProcess, FServices.DataCopyProcess))
        p->Execute(FEditViewModel);
}

void TDocumentWorkbookViewModel::DataCopySection()
{
    if (IPtr<IDocumentSectionEditVM> section = FEditViewModel->CurrentSection())
        section->Copy();
}

// Like copying, pasting silently does nothing when its service is not registered, whereas printing
// and saving throw EProcessNotSet.
void TDocumentWorkbookViewModel::DataPaste()
{
    if (IPtr<IDocumentDataPasteProcess> p = Lazy(FDataPasteProcess, FServices.DataPasteProcess))
        p->Execute(FEditViewModel);
}

bool TDocumentWorkbookViewModel::DocumentActiveHasSection()
{
    return bool(FEditViewModel->CurrentSection());
}

void TDocumentWorkbookViewModel::LoadFromFile(const QString& AFileName)
{
    // Others may read the file during loading but not write to it.
    TFileStream stream(AFileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream, AFileName);
}

void TDocumentWorkbookViewModel::LoadFromStream(TStream& AStream, const QString& AFileName)
{
    Storage()->Load(FDocumentsList, AStream);
    // Set only after the load has succeeded, so a failing load keeps the previous file name.
    FFileName = AFileName;
    // The sum is taken before Verify runs, so whatever Verify alters in a document counts as an
    // unsaved change.
    FLastCheckSum = CalcCheckSum();
    for (TDocumentEditData* d : FDocumentsList)
        d->Verify(AFileName, true);
    if (!AFileName.isEmpty())
        AddLastFile(AFileName);
}

void TDocumentWorkbookViewModel::Delete(int AIndex)
{
    // A workbook keeps at least one document, so with a single one the call returns before the
    // index is even checked.
    if (Count() < 2)
        return;
    UpdateData();
    if (AIndex < 0 || AIndex >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    FDocumentsList.Delete(AIndex);
    // Deleting the last of three documents while it is active leaves two, and the active index
    // goes from 2 to 1.
    if (FActiveIndex > Count() - 1)
        FActiveIndex = Count() - 1;
    // The edited object still holds the deleted document at this point. Calling UpdateData before
    // this line would write it over the document that took its place.
    UpdateEditData();
    NavigationChanged();
}

// Stores the active document as a side effect and checks the range only; the minimum of one
// document is kept by Delete.
bool TDocumentWorkbookViewModel::DeleteAllowed(int AIndex)
{
    UpdateData();
    return AIndex >= 0 && AIndex < Count();
}

void TDocumentWorkbookViewModel::GotoItem(int AIndex)
{
    // First, Prior and Last rely on this check: Prior on the first document asks for -1, as does
    // Last on an empty list, and both do nothing.
    if (AIndex < 0 || AIndex >= Count())
        return;
    // Must run under the old index. After the assignment below it would write the edited content
    // over the target document.
    UpdateData();
    FActiveIndex = AIndex;
    UpdateEditData();
    NavigationChanged();
}

// Moves on, or appends a document when the active one is the last. With three documents and index
// 2, the index becomes 3, a fourth is added and made active. With index -1 and documents already
// loaded it shows the first one.
void TDocumentWorkbookViewModel::Next()
{
    const bool wasEmpty = FActiveIndex < 0;
    // Stores the previous document before ClearIndividualData below alters the edited object;
    // otherwise the previous one would lose its shipment data.
    if (Count() > 0 && FActiveIndex >= 0)
        UpdateData();
    ++FActiveIndex;
    if (FActiveIndex < Count()) {
        UpdateEditData();
    } else {
        TDocumentEditData* fresh = FEditViewModel->CreateNewData(false);
        if (!fresh)
            throw EProcessNotSet(QStringLiteral("IDocumentEditDataFactory"));
        FDocumentsList.Add(fresh);
        FActiveIndex = Count() - 1;
        // the copy of the previous document without the shipment's identity
        FEditViewModel->ClearIndividualData();
        // The edited object was not reloaded, so this assignment fills the new document with the
        // previous one's content.
        UpdateData();
        // The first document of an empty workbook becomes the reference state, so a new workbook
        // left untouched does not ask to be saved.
        if (wasEmpty)
            FLastCheckSum = CalcCheckSum();
    }
    NavigationChanged();
}

void TDocumentWorkbookViewModel::NavigationChanged()
{
    if (FNavigationChanged)
        FNavigationChanged->Execute();
}

// The first process is held directly. The second causes a group to be made around the first, and
// later ones join that group. A first process that is a group itself is extended, not wrapped.
void TDocumentWorkbookViewModel::NavigationInfoUpdateAdd(const IPtr<IHbAsceticProcess>& AProcess)
{
    if (!AProcess)
        return;
    if (!FNavigationChanged) {
        FNavigationChanged = AProcess;
        return;
    }
    IPtr<IHbAsceticProcessGroup> group;
    if (!Supports<IHbAsceticProcessGroup>(FNavigationChanged, &group)) {
        group = IPtr<IHbAsceticProcessGroup>(new THbAsceticProcessGroup({FNavigationChanged}));
        FNavigationChanged = IPtr<IHbAsceticProcess>(group.get());
    }
    group->Add(AProcess);
}

bool TDocumentWorkbookViewModel::PrintData(IPtr<IDocumentPrintData>& APrintData)
{
    IPtr<IDocumentPrintDataFactory> f = Lazy(FPrintDataProcessFactory, FServices.PrintDataProcessFactory);
    if (!f)
        throw EProcessNotSet(QStringLiteral("IDocumentPrintDataFactory"));
    // The factory receives the live list, not a copy, and this method does not store pending
    // edits. The print identifier is used if there is one, otherwise the file's own.
    APrintData = f->Produce(FDocumentsList, FFileIdPrint.isEmpty() ? FFileId : FFileIdPrint);
    return true;
}

void TDocumentWorkbookViewModel::AddLastFile(const QString& AFileName)
{
    if (FServices.LastFileNames)
        FServices.LastFileNames->AddLastFile(AFileName);
}

bool TDocumentWorkbookViewModel::Save()
{
    // Only a file already named with the sht suffix, in any case, is overwritten directly; an
    // unnamed workbook or one loaded from another format goes through SaveAs.
    if (!FFileName.isEmpty() && QFileInfo(FFileName).suffix().compare(QStringLiteral("sht"), Qt::CaseInsensitive) == 0) {
        SaveToFile(FFileName);
        FLastCheckSum = CalcCheckSum();
        AddLastFile(FFileName);
        return true;
    }
    return SaveAs();
}

bool TDocumentWorkbookViewModel::SaveAs()
{
    IPtr<IQDSaveFileNameProcess> dialog = Lazy(FSaveFileName, FServices.SaveFileName);
    if (!dialog)
        throw EProcessNotSet(QStringLiteral("IQDSaveFileNameProcess"));
    QString proposed = FFileName;
    if (!proposed.isEmpty()) {
        const QFileInfo info(proposed);
        const QString suffix = info.suffix();
        // Replaces only the last suffix: "a.b.xml" loses four characters, the dot included, and
        // becomes "a.b.sht". A name without a suffix just gets one appended.
        proposed = (suffix.isEmpty() ? proposed : proposed.left(proposed.size() - suffix.size() - 1)) +
                   QStringLiteral(".sht");
    }
    dialog->SetFileName(proposed);
    // A cancelled dialog leaves the file name and the check sum as they were.
    if (!dialog->Execute())
        return false;
    const QString chosen = dialog->GetFileName();
    SaveToFile(chosen);
    FLastCheckSum = CalcCheckSum();
    AddLastFile(chosen);
    return true;
}

void TDocumentWorkbookViewModel::SaveToFile(const QString& AFileName)
{
    TMemoryStream stream;
    // The whole workbook is built in memory first, so an error while writing the documents leaves
    // the target file untouched.
    SaveToStream(stream);
    SaveFileAtomic(AFileName, stream.Data());
    FFileName = AFileName;
}

void TDocumentWorkbookViewModel::SaveToStream(TStream& AStream)
{
    UpdateData();
    Storage()->Save(FDocumentsList, AStream, FFileId);
}

// Writes only the active document, to the default file of its type. The workbook's own file name
// and check sum stay unchanged, so it still counts as unsaved if it was. Without an active
// document nothing is written.
void TDocumentWorkbookViewModel::SaveActiveAsDefault()
{
    UpdateData();
    if (FActiveIndex < 0 || FActiveIndex >= Count())
        return;
    if (!FServices.DefaultFileNames)
        throw EProcessNotSet(QStringLiteral("IQDDocumentDefaultDataFileNames"));
    const QString fileName = FServices.DefaultFileNames->DefaultDataFileName(FEditViewModel->DocumentId());
    TMemoryStream stream;
    Storage()->SaveDoc(FDocumentsList.Items(FActiveIndex), stream, FFileId);
    if (!QFileInfo(fileName).absoluteDir().exists() && !QDir().mkpath(QFileInfo(fileName).absolutePath()))
        throw NotCreated(fileName, QStringLiteral("No such directory"));
    SaveFileAtomic(fileName, stream.Data());
}

// True means that the caller may go on, for example to close. A failed or cancelled Save gives
// false or an exception.
bool TDocumentWorkbookViewModel::SaveWarning()
{
    if (!SaveRequired())
        return true;
    IPtr<IHbModalResultProcessFactory> f = Lazy(FSaveWarningFactory, FServices.SaveWarningFactory);
    if (!f)
        throw EProcessNotSet(QStringLiteral("QD_DOKUMENT_ZAPISZ_OSTRZEZENIE_FABRYKA"));
    IPtr<IHbModalResultProcess> question = f->Produce({Variant(FFileName)});
    switch (question->Execute()) {
    case mrCancel: return false;
    // Declining takes the present state as the reference, so the same changes are not asked about
    // again.
    case mrNo: FLastCheckSum = CalcCheckSum(); return true;
    default: return Save();
    }
}

// Pending edits are posted even when no document is active; only the copy into the list needs a
// valid index. Assign keeps the stored object and replaces its content.
void TDocumentWorkbookViewModel::UpdateData()
{
    FEditViewModel->PostData();
    if (FActiveIndex < 0 || FActiveIndex >= Count())
        return;
    if (TDocumentEditData* edited = FEditViewModel->EditDataObject())
        FDocumentsList.Items(FActiveIndex)->Assign(edited);
}

void TDocumentWorkbookViewModel::UpdateEditData()
{
    if (FActiveIndex < 0 || FActiveIndex >= Count())
        return;
    TDocumentEditData* edited = FEditViewModel->EditDataObject();
    if (!edited)
        return;
    // Lives until the end of the method, so the grids are refreshed once, after the whole
    // assignment.
    TEditUpdate update(FEditViewModel.get());
    edited->Assign(FDocumentsList.Items(FActiveIndex));
}

// ---------------------------------------------------------------- TDocumentWorkbookNavigationVM

void TDocumentWorkbookNavigationVM::ChangedProcAdd(const std::function<void()>& AProc)
{
    // The workbook keeps the callback along with those added earlier, so whatever it captures must
    // stay valid as long as navigation can take place.
    FDocumentVM->NavigationInfoUpdateAdd(IPtr<IHbAsceticProcess>(new THbProcedureExecuteAsceticProcess(AProc)));
}

void TDocumentWorkbookNavigationVM::Delete()
{
    const int index = FDocumentVM->ActiveIndex();
    // The index is checked before the user is asked, so no question appears when no document is
    // active (index -1).
    if (FDocumentVM->DeleteAllowed(index) && FDeleteConfirmation && FDeleteConfirmation->Execute())
        FDocumentVM->Delete(index);
}

// ---------------------------------------------------------------- document type

bool TQDDocumentEditIdSelector::Select(QString& ADocumentId)
{
    ADocumentId = FOptions->DocumentTypeId();
    const bool lastAsDefault = FOptions->DocumentTypeLastAsDefault();
    // An empty last identifier, as before the first choice, leaves the configured type in place.
    if (lastAsDefault && !FLastDocumentId->GetValue().isEmpty())
        ADocumentId = FLastDocumentId->GetValue();
    if (FOptions->DocumentTypeShowSelect()) {
        if (!FViewSelector && FViewSelectorGetter)
            FViewSelector = FViewSelectorGetter();
        if (!FViewSelector)
            throw EProcessNotSet(DOCUMENT_TYPE_SELECT_FROM_VIEW);
        // The selector receives the type found so far as its starting value and may change it. On
        // refusal the remembered type is not touched.
        if (!FViewSelector->Select(ADocumentId))
            return false;
    }
    if (lastAsDefault)
        FLastDocumentId->SetValue(ADocumentId);
    return true;
}

IPtr<IHbProcess> TQDDocumentEditIdSelectorVM::GetExecuteProcess()
{
    // The lambdas hold this raw pointer and their own reference to the action, but not the
    // view-model, so the process must not be run or queried once the data are gone.
    TDocumentTypeData* data = GetData();
    IPtr<IDocumentTypeDataProcess> action = FExecuteProcess;
    return IPtr<IHbProcess>(new THbProcessMethodExecutor(
        [data, action] {
            if (action)
                action->Execute(data);
        },
        [data] { return data->DocTypeIndex() >= 0; }));
}

// Without a registry the dialog gets an empty list instead of an error.
QStringList TQDDocumentEditIdSelectorVM::Names()
{
    return FRegistry ? FRegistry->Names() : QStringList();
}
