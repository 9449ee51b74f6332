#include "documents/edit/uDocumentEditVM.Objects.h"

#include "framework/data/HbSpring.Data.ObjectDataSet.h"
#include "platform/clipboard/Clipbrd.h"

// ---------------------------------------------------------------- TStructSectionViewModel

TStructSectionViewModel::TStructSectionViewModel(const IPtr<IDocumentEditCurrentSection>& ACurrentSection,
                                                 const IPtr<IDocumentSection>& AData,
                                                 const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory)
    : FCurrentSection(ACurrentSection), FData(AData), FDataSectionFactory(ADataSectionFactory)
{
}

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
        const qsizetype eq = item.indexOf(u'=');
        FValueNames.append(eq < 0 ? qMakePair(item, QString()) : qMakePair(item.left(eq), item.mid(eq + 1)));
    }
}

void TStructSectionViewModel::Clear()
{
    FData->Clear();
}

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

void TStructSectionViewModel::ChangeCurrentItem(int ARow, const QString& AFieldName)
{
    if (FCurrentItemSetProc)
        FCurrentItemSetProc(ARow, AFieldName);
}

void TStructSectionViewModel::Enter()
{
    if (FCurrentSection)
        FCurrentSection->SetValue(IPtr<IDocumentSectionEditVM>(this));
}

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
    IPtr<IDocumentSection> section(new TObjectListDocumentSection(ADataList, APrefix));
    FSectionIntf = IPtr<IDocumentSectionEditVM>(
        new TDataListSectionViewModel(ACurrentSection, section, ADataSectionFactory, ADataList));
}

HRESULT TDocumentDataSetEditVM::QueryInterface(const TGUID& iid, void** obj)
{
    if (iid == IDocumentSectionEditVM::IID && FSectionIntf)
        return FSectionIntf->QueryInterface(iid, obj);
    return TInterfacedObject::QueryInterface(iid, obj);
}

TDataSet* TDocumentDataSetEditVM::CreateObjectDataSet(TComponent* AOwner, TObjectListBase* AList, bool ASorted)
{
    auto* ds = new THbObjectDataSet(AOwner);
    // without an owner the wrapper kept below frees it
    IPtr<IHbDataSet> intf(new THbDataSetIntf(ds, AOwner == nullptr));
    new THbObjectDataSetFieldAttributesDelegate(ds);
    ds->SetDataList(AList);
    ds->SetColumnAttributeClass<ColumnDataAttribute>();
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

void TDocumentDataSetEditVM::CopyItemsDown(const QStringList& AFieldNames, int ARow)
{
    if (!FDataList || ARow < 0 || ARow >= FDataList->Count())
        return;
    TObject* source = FDataList->ObjectAt(ARow);
    QList<const PropertyInfo*> props;
    for (const QString& name : AFieldNames) {
        const PropertyInfo* p = source->ClassType()->FindProperty(name);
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
    if (!FDocumentCopyItemsDownProcess && FCopyItemsDownFactory)
        FDocumentCopyItemsDownProcess = FCopyItemsDownFactory();
    return FDocumentCopyItemsDownProcess;
}

void TDocumentDataSetEditVM::PostData()
{
    for (const IPtr<IHbDataSet>& d : FDataSets)
        if (TDataSet* ds = d->DataSet())
            if (ds->State() == dsEdit || ds->State() == dsInsert)
                ds->Post();
}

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

TDocumentEditViewModel::~TDocumentEditViewModel()
{
    FCurrentSectionIntf->SetValue(nullptr);
}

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

TDocumentEditData* TDocumentEditViewModel::CreateNewData(bool AUseDefault)
{
    return FDataFactory ? FDataFactory->Produce(AUseDefault) : nullptr;
}

void TDocumentEditViewModel::ClearIndividualData()
{
    IPtr<IELPShipmentData> shipment;
    if (TDocumentEditData* data = EditDataObject(); data && Supports<IELPShipmentData>(static_cast<TObject*>(data), &shipment))
        shipment->ShipmentClear();
}

IPtr<IDocumentSectionEditVM> TDocumentEditViewModel::CreateSectionViewModel(TStructBase* AStructure)
{
    IPtr<IDocumentSection> section;
    if (!AStructure || !Supports<IDocumentSection>(static_cast<TObject*>(AStructure), &section))
        return nullptr;
    return IPtr<IDocumentSectionEditVM>(new TStructSectionViewModel(FCurrentSectionIntf, section, FDataSectionFactory));
}
