#pragma once
// The data layer under the document editors: the base of every editable
// section of an electronic consignment note (TStructBase, with the dotted
// path under which the section lives in its document), the section
// descriptors through which an editor clears, copies and pastes one section,
// the property-driven copy and paste of any object to and from section data
// (steered by the marker attributes below), and the data objects of the seal
// dialogs, the R27 generator, the weighbridge import and the choice of a
// document type.
//
// Section ids: a nested object adds its property name and "."; a list row
// adds the list's name, "+", the row index from 0 and "." (Wagons+2.Number);
// a plain value of a list is the list's name, "+" and its index.
//
// Ownership: a structure owns its section descriptor (reference counted; the
// descriptor's way back is a plain pointer the structure clears when it
// goes). A list descriptor refers to a list the document owns, which must
// outlive it. Data objects own the lists marked "owns" below.

#include "documents/contract/uDocumentIntf.h"
#include "documents/edit/HbRvClipboard.h"
#include "platform/rtti/ObjectList.h"
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

// The property is never written by a paste.
class PasteSkip : public TCustomAttribute {
public:
    QString AttributeName() const override { return QStringLiteral("PasteSkip"); }
};
// A paste in the default mode adds to the list's elements instead of replacing them.
class PasteArrayAdd : public TCustomAttribute {
public:
    QString AttributeName() const override { return QStringLiteral("PasteArrayAdd"); }
};
// The property of a row class that takes a pasted single column.
class PasteDefaultProp : public TCustomAttribute {
public:
    QString AttributeName() const override { return QStringLiteral("PasteDefaultProp"); }
};
// The property holds a 12-digit wagon number.
class DataWagonNum : public TCustomAttribute {
public:
    QString AttributeName() const override { return QStringLiteral("DataWagonNum"); }
};
// On a class: the e-document store's reader does not free objects of it
// after a read; their owner does.
class SkipDeserializationFree : public TCustomAttribute {
public:
    QString AttributeName() const override { return QStringLiteral("SkipDeserializationFree"); }
};

// ---------------------------------------------------------------- section descriptors

struct IDocumentSection : virtual IInterface {
    HB_INTERFACE(IDocumentSection, "{8198CC17-FCB3-4891-A7CE-77FF972F6961}")
    virtual void Clear() = 0;
    virtual void CopyToSection(const IPtr<IHbRvDataSections>& AData) = 0;
    virtual QString DataPasteDefaultFieldName() = 0;
    virtual bool DataHasWagonNum() = 0;
    virtual bool DataPropIsWagonNum(const QString& APropertyName) = 0;
    virtual QString GetPrefix() = 0;
};

struct IDocumentSectionData : virtual IInterface {
    HB_INTERFACE(IDocumentSectionData, "{9D6C4261-19A6-4340-B74E-AD27FCCF6B30}")
    // Forgets the structure (it is going).
    virtual void DataRelease() = 0;
};

// A section of a document. The prefix is the section's dotted path inside
// the document followed by "." ("Consignee."). Asked for IDocumentSection it
// answers with its descriptor, made on the first request.
class TStructBase : public TDocumentStructData {
    HB_CLASS(TStructBase, TDocumentStructData)
public:
    explicit TStructBase(const QString& APrefix = QString()) : FPrefix(APrefix) {}
    ~TStructBase() override;
    const QString& Prefix() const { return FPrefix; }

    HRESULT QueryInterface(const TGUID& iid, void** obj) override;

    virtual void DataClear() = 0;
    // Copies the section's data into section clipboard data; nothing here.
    virtual void DataCopy(IHbRvDataSections* AData, const QString& APrefix, int AIndex);

private:
    QString FPrefix;
    IPtr<IDocumentSection> FSection;
};

class TStructSection : public TInterfacedObject, public virtual IDocumentSection, public virtual IDocumentSectionData {
    HB_CLASS(TStructSection, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TStructSection(TStructBase* AData) : FData(AData) {}
    void Clear() override;
    void CopyToSection(const IPtr<IHbRvDataSections>& AData) override;
    QString DataPasteDefaultFieldName() override { return QString(); }
    bool DataHasWagonNum() override { return false; }
    bool DataPropIsWagonNum(const QString&) override { return false; }
    QString GetPrefix() override { return FData ? FData->Prefix() : QString(); }
    void DataRelease() override { FData = nullptr; }
    TStructBase* Data() const { return FData; }

private:
    TStructBase* FData;  // not counted; cleared when the structure goes
};

// A list of row objects; the prefix is the list's path without a trailing
// "." ("Wagons").
class TObjectListDocumentSection : public TInterfacedObject, public virtual IDocumentSection {
    HB_CLASS(TObjectListDocumentSection, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TObjectListDocumentSection(TObjectListBase* AObjectList, const QString& APrefix);
    void Clear() override;
    void CopyToSection(const IPtr<IHbRvDataSections>& AData) override;
    QString DataPasteDefaultFieldName() override;
    bool DataHasWagonNum() override;
    bool DataPropIsWagonNum(const QString& APropertyName) override;
    QString GetPrefix() override { return FPrefix; }
    TClass DataClass() const { return FDataClass; }
    TObjectListBase* ObjectList() const { return FObjectList; }

private:
    TClass FDataClass;
    TObjectListBase* FObjectList;  // the document's
    QString FPrefix;
};

// ---------------------------------------------------------------- copy and paste

// Every published readable property of the object into the data, under
// APrefix + its name (nested objects and list rows as the ids above say).
void ObjectCopyToSections(IHbRvDataSections* AData, const QString& APrefix, const TObject* AObject);
// Writes the data into the object. AMode 0: list properties get the pasted
// elements only; 1: they keep their elements; 2: only lists marked
// PasteArrayAdd keep theirs. AStartIndex below 0 appends pasted elements
// after the kept ones, else they overwrite from that index on. A value that
// does not convert leaves its property as it was.
void ObjectPasteFromSections(IHbRvDataSections* AData, const QString& APrefix, TObject* AObject, uint8_t AMode,
                             int AStartIndex);
// How many consecutive rows from 0 the data hold under AKey ("Wagons+"): a
// row of objects counts when some id begins with AKey, the index and "."; a
// plain value when the id AKey and the index exists.
int SectionsIndexCount(IHbRvDataSections* AData, const QString& AKey, bool AObjectRows = true);

// The one text form of a float or date-time value in section data (the
// program's format settings; reads back the same double).
QString SectionFloatText(double AValue);
bool SectionTextToFloat(const QString& AText, double& AValue);

// ---------------------------------------------------------------- seal parameters

class TWagonsSealsParams : public THbBoundObject {
    HB_CLASS(TWagonsSealsParams, THbBoundObject)
public:
    int32_t WagonsCountAll() const { return FWagonsCountAll; }
    int32_t WagonsCountSelected() const { return FWagonsCountSelected; }
    // 0 the current wagon, 1 the selected ones, 2 all.
    int32_t WagonsDataKind() const { return FWagonsDataKind; }
    void SetWagonsDataKind(int32_t AValue);
    const QList<int32_t>& WagonsIdxArray() const { return FWagonsIdxArray; }
    void SetWagonsIdxArray(const QList<int32_t>& AValue);
    // The document's rows (not owned).
    TObjectListBase* WagonsList() const { return FWagonsList; }
    void SetWagonsList(TObjectListBase* AValue);

    virtual void Recalculate() {}

protected:
    void SetWagonsCountAll(int32_t AValue);
    void SetWagonsCountSelected(int32_t AValue);

private:
    int32_t FWagonsCountAll = 0;
    int32_t FWagonsCountSelected = 0;
    int32_t FWagonsDataKind = 0;
    QList<int32_t> FWagonsIdxArray;
    TObjectListBase* FWagonsList = nullptr;
};

class TWagonsSealsGenerateParams : public TWagonsSealsParams {
    HB_CLASS(TWagonsSealsGenerateParams, TWagonsSealsParams)
public:
    bool SealsNumbered() const { return FSealsNumbered; }
    void SetSealsNumbered(bool AValue);
    bool SealsNumberError() const { return FSealsNumberError; }
    void SetSealsNumberError(bool AValue);
    const QString& SealsNumberFrom() const { return FSealsNumberFrom; }
    void SetSealsNumberFrom(const QString& AValue);
    const QString& SealsNumberTo() const { return FSealsNumberTo; }
    void SetSealsNumberTo(const QString& AValue);
    bool WagonSealsCheckDuplicates() const { return FWagonSealsCheckDuplicates; }
    void SetWagonSealsCheckDuplicates(bool AValue);
    bool WagonSealsClear() const { return FWagonSealsClear; }
    void SetWagonSealsClear(bool AValue);
    int32_t WagonSealsCount() const { return FWagonSealsCount; }
    void SetWagonSealsCount(int32_t AValue);
    int32_t WagonsSealsCountAll() const { return FWagonsSealsCountAll; }

    void Recalculate() override;

protected:
    void DoSetDefaultValues() override;
    void AssignTo(TPersistent* dest) const override;

private:
    bool FSealsNumbered = true;
    bool FSealsNumberError = false;
    QString FSealsNumberFrom;
    QString FSealsNumberTo;
    bool FWagonSealsCheckDuplicates = true;
    bool FWagonSealsClear = false;
    int32_t FWagonSealsCount = 1;
    int32_t FWagonsSealsCountAll = 0;
};

class TWagonsSealsClearParams : public TWagonsSealsParams {
    HB_CLASS(TWagonsSealsClearParams, TWagonsSealsParams)
};

// ---------------------------------------------------------------- R27 generation

enum TDocumentR27WagonService { rwsAppend, rwsOverwrite };
enum TDocumentR27Item { driNumber, driMassNetto, driMassTara, driNotes };
using TDocumentR27Items = TSet<TDocumentR27Item>;
enum TWeightImportItem {
    wiiNumber, wiiAxles, wiiMassTare, wiiMaxWeight, wiiMassNetto, wiiConsignee, wiiCommodityNum, wiiCommodityName
};
using TWeightImportItems = TSet<TWeightImportItem>;
enum THbBooleanDefault { bdFalse, bdTrue, bdDefault };

class TDocumentR27GenerationWagon : public THbBoundObject {
    HB_CLASS(TDocumentR27GenerationWagon, THbBoundObject)
public:
    int32_t Length() const { return FLength; }
    void SetLength(int32_t AValue);
    int32_t MassNetto() const { return FMassNetto; }
    void SetMassNetto(int32_t AValue);
    int32_t MassTara() const { return FMassTara; }
    void SetMassTara(int32_t AValue);
    const QString& Notes() const { return FNotes; }
    void SetNotes(const QString& AValue);
    const QString& Number() const { return FNumber; }
    void SetNumber(const QString& AValue);
    // The number in the domestic layout; setting it strips the separators.
    QString NumberFormatted() const;
    void SetNumberFormatted(const QString& AValue);
    bool Selected() const { return FSelected; }
    void SetSelected(bool AValue) { FSelected = AValue; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    int32_t FLength = 0;
    int32_t FMassNetto = 0;
    int32_t FMassTara = 0;
    QString FNotes;
    QString FNumber;
    bool FSelected = true;
};

class TDocumentR27GenerationData : public THbBoundObject {
    HB_CLASS(TDocumentR27GenerationData, THbBoundObject)
public:
    TDocumentR27GenerationData();
    const QString& ArriveDocDay() const { return FArriveDocDay; }
    void SetArriveDocDay(const QString& AValue);
    const QString& ArriveDocHour() const { return FArriveDocHour; }
    void SetArriveDocHour(const QString& AValue);
    const QString& ArriveDocNum() const { return FArriveDocNum; }
    void SetArriveDocNum(const QString& AValue);
    bool DestinationNew() const { return FDestinationNew; }
    void SetDestinationNew(bool AValue);
    const QString& DestinationFileName() const { return FDestinationFileName; }
    void SetDestinationFileName(const QString& AValue);
    TDocumentR27Items WagonItems() const { return FWagonItems; }
    void SetWagonItems(TDocumentR27Items AValue);
    TDocumentR27WagonService WagonService() const { return FWagonService; }
    void SetWagonService(TDocumentR27WagonService AValue);
    // Owns its rows.
    TObjectList<TDocumentR27GenerationWagon>& WagonsList() { return FWagonsList; }
    const TObjectList<TDocumentR27GenerationWagon>& WagonsList() const { return FWagonsList; }
    // Replaces the rows by clones of the given ones (none for nullptr).
    void SetWagonsList(const TObjectList<TDocumentR27GenerationWagon>* AValue);
    void SetWagonsRows(const QList<TObject*>& ARows);

    bool WagonDataOverride() const { return FWagonService == rwsOverwrite; }
    void SetWagonDataOverride(bool AValue) { SetWagonService(AValue ? rwsOverwrite : rwsAppend); }
    // Items 0..3 of WagonItems; False above 7.
    bool GetWagonItem(int AIndex) const;
    void SetWagonItem(int AIndex, bool AValue);
    bool WagonItemNumber() const { return GetWagonItem(driNumber); }
    void SetWagonItemNumber(bool AValue) { SetWagonItem(driNumber, AValue); }
    bool WagonItemMassNetto() const { return GetWagonItem(driMassNetto); }
    void SetWagonItemMassNetto(bool AValue) { SetWagonItem(driMassNetto, AValue); }
    bool WagonItemMassTara() const { return GetWagonItem(driMassTara); }
    void SetWagonItemMassTara(bool AValue) { SetWagonItem(driMassTara, AValue); }
    bool WagonItemNotes() const { return GetWagonItem(driNotes); }
    void SetWagonItemNotes(bool AValue) { SetWagonItem(driNotes, AValue); }
    int WagonsSelected() const;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FArriveDocDay, FArriveDocHour, FArriveDocNum;
    bool FDestinationNew = true;
    QString FDestinationFileName;
    TDocumentR27Items FWagonItems{driNumber, driMassNetto, driNotes};
    TDocumentR27WagonService FWagonService = rwsAppend;
    TObjectList<TDocumentR27GenerationWagon> FWagonsList{true};
};

// ---------------------------------------------------------------- weighbridge import

// One weighing; its values are read and written without notification.
class TWagonWeightData : public THbPersistent {
    HB_CLASS(TWagonWeightData, THbPersistent)
public:
    int32_t AxlesCount = 0;
    QString CommodityName, CommoditySymbol, ConsigneeName, ConsigneeSymbol, GroupId;
    bool Loaded = false;
    int32_t MassBrutto = 0, MassNetto = 0, MassTareDecl = 0, MassTareChecked = 0;
    double MaxWeight = 0;
    QString Number;
    TDateTime WeightDateTime;

    // The object's own identity (a row key).
    uintptr_t Id() const { return reinterpret_cast<uintptr_t>(this); }
    uint64_t IdValue() const { return uint64_t(Id()); }
    // The weighed tare, else the one marked on the wagon.
    int32_t MassTare() const { return MassTareChecked != 0 ? MassTareChecked : MassTareDecl; }
    QString NumberFormatted() const;
    void SetNumberFormatted(const QString& AValue);
    bool CommoditySymbolIsNumber() const;

protected:
    void AssignTo(TPersistent* dest) const override;
};

class TWeightImportOptionsData : public THbBoundObject {
    HB_CLASS(TWeightImportOptionsData, THbBoundObject)
public:
    TWeightImportOptionsData();
    TDateTime DateFrom() const { return FDateFrom; }
    void SetDateFrom(TDateTime AValue);
    TDateTime DateTo() const { return FDateTo; }
    void SetDateTo(TDateTime AValue);
    TWeightImportItems ImportItems() const { return FImportItems; }
    void SetImportItems(TWeightImportItems AValue);
    // Bits 0..7 of ImportItems, set without notification; False above 7.
    bool GetImportItem(int AIndex) const;
    void SetImportItem(int AIndex, bool AValue);
    bool TareDeclared() const { return FTareDeclared; }
    void SetTareDeclared(bool AValue);

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TDateTime FDateFrom, FDateTo;
    TWeightImportItems FImportItems;
    bool FTareDeclared = true;
};

class TWeightImportFilterData : public THbBoundObject {
    HB_CLASS(TWeightImportFilterData, THbBoundObject)
public:
    const QString& Commodity() const { return FCommodity; }
    void SetCommodity(const QString& AValue);
    const QString& Consignee() const { return FConsignee; }
    void SetConsignee(const QString& AValue);
    const QString& GroupId() const { return FGroupId; }
    void SetGroupId(const QString& AValue);
    const QString& WagonNumber() const { return FWagonNumber; }
    void SetWagonNumber(const QString& AValue);
    bool WagonEmpty() const { return FWagonEmpty; }
    void SetWagonEmpty(bool AValue);
    bool WagonLoaded() const { return FWagonLoaded; }
    void SetWagonLoaded(bool AValue);
    TDateTime WeightData() const { return FWeightData; }
    void SetWeightData(TDateTime AValue);

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FCommodity, FConsignee, FGroupId, FWagonNumber;
    bool FWagonEmpty = true, FWagonLoaded = true;
    TDateTime FWeightData;
};

class TWeightImportData : public THbBoundObject {
    HB_CLASS(TWeightImportData, THbBoundObject)
public:
    TWeightImportData();
    ~TWeightImportData() override;
    // Owned; replacing it frees the one held.
    TWeightImportOptionsData* Options() const { return FOptions.get(); }
    void SetOptions(TWeightImportOptionsData* AValue);
    // Owns the weighings read.
    TObjectList<TWagonWeightData>& WagonWeightList() { return FWagonWeightList; }
    // Weighings of WagonWeightList (not owned).
    TObjectList<TWagonWeightData>& WagonWeightSelected() { return FWagonWeightSelected; }

private:
    std::unique_ptr<TWeightImportOptionsData> FOptions;
    TObjectList<TWagonWeightData> FWagonWeightList{true};
    TObjectList<TWagonWeightData> FWagonWeightSelected{false};
};

// ---------------------------------------------------------------- document type

class TDocumentTypeData : public THbBoundObject {
    HB_CLASS(TDocumentTypeData, THbBoundObject)
public:
    // -1: none.
    int32_t DocTypeIndex() const { return FDocTypeIndex; }
    void SetDocTypeIndex(int32_t AValue);

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    int32_t FDocTypeIndex = -1;
};

void RegisterDocumentEditModelTypes();
