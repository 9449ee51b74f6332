#pragma once
// The R27 notice about wagons placed for the customer and ready to be
// taken away: the header (TDocumentR27Info, section "Info."), five fixed
// actions, four rows of planned services (eight texts), the wagon table (at
// most 45 wagons a sheet) and the footer; its data factory and the
// generator that writes chosen wagons of another document into a new or an
// existing R27 workbook window.
//
// Ownership: a notice owns its info, its actions, its service rows and its
// wagons; the array setters copy the caller's elements, which stay the
// caller's. The generator keeps nothing between runs; the window it opens
// belongs to the main window.

#include "documents/edit/uDocumentEdit.Intf.h"
#include "documents/edit/uDocumentEdit.Model.h"
#include "enote/editor/uELPCommonVM.Objects.h"
#include "platform/rtti/ObjectList.h"

struct IQDDocumentViewsInfo;
struct IQDDokumentyInfo;
struct IDocumentWorkBookFactoriesRepo;
struct IDocumentWorkbookView;

inline const QString SDocumentR27DocumentId = QStringLiteral("ltDocumentR27");
// The id of the saved R27 workbook ("Skoroszyt" Id) and of its print data.
inline const QString SDocumentR27FileId = QStringLiteral("DocumentR27");
inline const QString SDocumentR27PrintFileId = QStringLiteral("R27v2");
inline const QString SDocumentR27DataFactoryName = QStringLiteral("DOCUMENT_R27_DATA_FACTORY");
inline const QString SDocumentR27DefaultDataId = QStringLiteral("ltR27");
inline const QString SDocumentR27FileNotFound = QStringLiteral("Nie znaleziono pliku z dokumentem R27 o nazwie: %s");
inline constexpr int DocumentR27WagonsMax = 45;
inline constexpr int DocumentR27ServiceRows = 4;

class TDocumentR27Info : public TStructBase {
    HB_CLASS(TDocumentR27Info, TStructBase)
public:
    TDocumentR27Info();
    const QString& CashierSign() const { return FCashierSign; }
    void SetCashierSign(const QString& AValue);
    const QString& DisposalEntity() const { return FDisposalEntity; }
    void SetDisposalEntity(const QString& AValue);
    const QString& DocumentNum() const { return FDocumentNum; }
    void SetDocumentNum(const QString& AValue);
    const QString& Notes() const { return FNotes; }
    void SetNotes(const QString& AValue);
    bool PKPAnnotations() const { return FPKPAnnotations; }
    void SetPKPAnnotations(bool AValue);
    bool PKPSignature() const { return FPKPSignature; }
    void SetPKPSignature(bool AValue);
    const QString& RecordBDO() const { return FRecordBDO; }
    void SetRecordBDO(const QString& AValue);
    const QString& Station() const { return FStation; }
    void SetStation(const QString& AValue);
    const QString& TakeAwayLocation() const { return FTakeAwayLocation; }
    void SetTakeAwayLocation(const QString& AValue);

    // Texts empty, then the defaults.
    void DataClear() override;
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) const;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    void SetDefaults();
    QString FCashierSign, FDisposalEntity, FDocumentNum, FNotes;
    bool FPKPAnnotations = true;
    bool FPKPSignature = true;
    QString FRecordBDO, FStation, FTakeAwayLocation;
};

enum TDocumentR27ActionKind {
    rakWagonReadiness,
    rakApplicationReceived,
    rakDocumentCreated,
    rakDocumentDelivered,
    rakDocumentReceived
};
inline constexpr int DocumentR27ActionCount = 5;
QString DocumentR27ActionKindDescription(TDocumentR27ActionKind AKind);

class TDocumentR27Action : public THbBoundObject {
    HB_CLASS(TDocumentR27Action, THbBoundObject)
public:
    explicit TDocumentR27Action(TDocumentR27ActionKind AKind = rakWagonReadiness) : FKind(AKind) {}
    TDocumentR27ActionKind Kind() const { return FKind; }
    int32_t KindValue() const { return int32_t(FKind); }
    QString KindDescription() const { return DocumentR27ActionKindDescription(FKind); }
    const QString& DoneDate() const { return FDoneDate; }
    void SetDoneDate(const QString& AValue);
    const QString& DoneHour() const { return FDoneHour; }
    void SetDoneHour(const QString& AValue);
    const QString& EmploymentData() const { return FEmploymentData; }
    void SetEmploymentData(const QString& AValue);
    const QString& EmploymentRole() const { return FEmploymentRole; }
    void SetEmploymentRole(const QString& AValue);
    void Clear();

protected:
    // The values only: the kind stays.
    void AssignTo(TPersistent* dest) const override;

private:
    TDocumentR27ActionKind FKind;
    QString FDoneDate, FDoneHour, FEmploymentData, FEmploymentRole;
};

class TDocumentR27Service : public THbBoundObject {
    HB_CLASS(TDocumentR27Service, THbBoundObject)
public:
    const QString& ServiceA() const { return FServiceA; }
    void SetServiceA(const QString& AValue);
    const QString& ServiceB() const { return FServiceB; }
    void SetServiceB(const QString& AValue);

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FServiceA, FServiceB;
};

class TDocumentR27Wagon : public TStructPointerIdData {
    HB_CLASS(TDocumentR27Wagon, TStructPointerIdData)
public:
    const QString& DisposalPeriod() const { return FDisposalPeriod; }
    void SetDisposalPeriod(const QString& AValue);
    const QString& EndOfLoading() const { return FEndOfLoading; }
    void SetEndOfLoading(const QString& AValue);
    const QString& EndOfUnloading() const { return FEndOfUnloading; }
    void SetEndOfUnloading(const QString& AValue);
    const QString& LoadKind() const { return FLoadKind; }
    void SetLoadKind(const QString& AValue);
    const QString& LoadMass() const { return FLoadMass; }
    void SetLoadMass(const QString& AValue);
    const QString& Notes() const { return FNotes; }
    void SetNotes(const QString& AValue);
    const QString& Number() const { return FNumber; }
    void SetNumber(const QString& AValue);
    const QString& ProvidedDay() const { return FProvidedDay; }
    void SetProvidedDay(const QString& AValue);
    const QString& ProvidedDocNum() const { return FProvidedDocNum; }
    void SetProvidedDocNum(const QString& AValue);
    const QString& ProvidedHour() const { return FProvidedHour; }
    void SetProvidedHour(const QString& AValue);
    const QString& TechnicalDefects() const { return FTechnicalDefects; }
    void SetTechnicalDefects(const QString& AValue);

    // LoadMass trimmed as an integer, 0 when it is none.
    int32_t LoadMassValue() const;
    QString NumberFormatted() const;
    void SetNumberFormatted(const QString& AValue);
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) const;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FDisposalPeriod, FEndOfLoading, FEndOfUnloading, FLoadKind, FLoadMass, FNotes, FNumber, FProvidedDay,
        FProvidedDocNum, FProvidedHour, FTechnicalDefects;
};

class TDocumentR27Data : public TDocumentEditData {
    HB_CLASS(TDocumentR27Data, TDocumentEditData)
public:
    TDocumentR27Data();
    ~TDocumentR27Data() override;

    TDocumentR27Info* Info() const { return FInfo.get(); }
    // Copies into the notice's own info.
    void SetInfo(TDocumentR27Info* AValue);
    QList<TDocumentR27Action*> Actions() const;
    void SetActions(const QList<TDocumentR27Action*>& AValue);
    // ServiceA of rows 1-4, then ServiceB of rows 1-4.
    QStringList Services() const;
    void SetServices(const QStringList& AValue);
    QList<TDocumentR27Wagon*> Wagons() const;
    // Copies with OrderId 1, 2, 3 ... in the array's order.
    void SetWagons(const QList<TDocumentR27Wagon*>& AValue);

    TObjectList<TDocumentR27Action>& ActionsList() { return FActionsList; }
    TObjectList<TDocumentR27Service>& ServicesList() { return FServicesList; }
    TObjectList<TDocumentR27Wagon>& WagonsList() { return FWagonsList; }
    const TObjectList<TDocumentR27Wagon>& WagonsList() const { return FWagonsList; }

    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;
    void DataClear() override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    std::unique_ptr<TDocumentR27Info> FInfo;
    TObjectList<TDocumentR27Action> FActionsList{true};
    TObjectList<TDocumentR27Service> FServicesList{true};
    TObjectList<TDocumentR27Wagon> FWagonsList{true};
};

// The data factory of "ltDocumentR27": new notices, with the saved default
// data of "ltR27" when asked.
class TDocumentR27DataFactory : public TQDDocumentDataFactoryBase {
    HB_CLASS(TDocumentR27DataFactory, TQDDocumentDataFactoryBase)
public:
    explicit TDocumentR27DataFactory(const IPtr<IQDDocumentDefaultDataFileNames>& AFileNames)
        : TQDDocumentDataFactoryBase(SDocumentR27DefaultDataId, AFileNames)
    {
    }
    QString DocumentId() override { return SDocumentR27DocumentId; }
    TDocumentEditData* Produce(bool ALoadDefaultData) override;
};

// What the generator needs of the window machinery.
struct IDocumentR27GeneratorWindows : virtual IInterface {
    HB_INTERFACE(IDocumentR27GeneratorWindows, "{5B0C4E8E-3E52-4C43-9A63-7C4D2E2F8A11}")
    // A new R27 window captioned ACaption, shown in the main window.
    virtual IPtr<IDocumentWorkbookView> NewWindow(const QString& ACaption) = 0;
    // The open window showing the file, else null.
    virtual IPtr<IDocumentWorkbookView> FindWindow(const QString& AFileName) = 0;
    // The number the caption of a new window carries.
    virtual int NextWindowNumber() = 0;
};

// Writes the selected generation wagons into the last sheet of a new or
// chosen R27 workbook, opening a sheet after every full one.
class TDocumentR27Generator : public TInterfacedObject, public virtual IDocumentR27GeneratorProcess {
    HB_CLASS(TDocumentR27Generator, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TDocumentR27Generator(const IPtr<IDocumentR27GeneratorWindows>& AWindows, const IPtr<IQDDokumentyInfo>& ADocumentsInfo);
    void Execute(TDocumentR27GenerationData* const& AData) override;
    // The generation into a workbook view-model (steps 2 and 3).
    static void Generate(IDocumentWorkbookVM* AWorkbook, const TDocumentR27GenerationData* AData);

private:
    IPtr<IDocumentWorkbookView> OpenView(const TDocumentR27GenerationData* AData);
    IPtr<IDocumentR27GeneratorWindows> FWindows;
    IPtr<IQDDokumentyInfo> FDocumentsInfo;
};

// Reflection of the notice's classes; the editor's registration calls it.
void RegisterDocumentR27ModelTypes();
