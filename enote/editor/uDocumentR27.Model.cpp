/*
 * Holds the data of an R27 notice and fills it with wagons chosen from another document. A notice
 * is one info block, fixed rows of actions and services, and a list of wagons; values change
 * through setters that notify only when they differ, and assignment and clearing use those same
 * setters. The generator opens or finds a window, takes its view-model, adds wagons to the last
 * notice and starts further notices when one is full. The registration at the end describes the
 * properties, lengths and field names for code that handles them by name.
 */
#include "enote/editor/uDocumentR27.Model.h"

#include "documents/contract/uDocumentUIIntf.h"
#include "documents/edit/uDocumentEditVM.Intf.h"
#include "enote/model/uELP.Model.h"
#include "framework/HbCoreUtils.h"
#include "framework/HbExcept.h"
#include "framework/HbTrainUtils.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Guard.h"

#include <QFileInfo>

namespace {

// Stores the value and tells whether it differed, so that a setter notifies only on a real change.
// For QString a null and an empty text are equal, so clearing an empty field stays silent.
template <class T>
bool SetField(T& AField, const T& AValue)
{
    if (AField == AValue)
        return false;
    AField = AValue;
    return true;
}

} // namespace

// Name does three jobs: it forms the setter, the F member and the notified property name. That
// name must equal the one given to ClassRegistrar below, or observers listening by property name
// would miss the change.
#define R27_TEXT_SETTER(Class, Name)                                                                                   \
    void Class::Set##Name(const QString& AValue)                                                                       \
    {                                                                                                                  \
        if (SetField(F##Name, AValue))                                                                                 \
            Changed(QStringLiteral(#Name));                                                                            \
    }

// ---------------------------------------------------------------- info

TDocumentR27Info::TDocumentR27Info() : TStructBase(QStringLiteral("Info.")) { SetDefaults(); }

R27_TEXT_SETTER(TDocumentR27Info, CashierSign)
R27_TEXT_SETTER(TDocumentR27Info, DisposalEntity)
R27_TEXT_SETTER(TDocumentR27Info, DocumentNum)
R27_TEXT_SETTER(TDocumentR27Info, Notes)
R27_TEXT_SETTER(TDocumentR27Info, RecordBDO)
R27_TEXT_SETTER(TDocumentR27Info, Station)
R27_TEXT_SETTER(TDocumentR27Info, TakeAwayLocation)

void TDocumentR27Info::SetPKPAnnotations(bool AValue)
{
    if (SetField(FPKPAnnotations, AValue))
        Changed(QStringLiteral("PKPAnnotations"));
}

void TDocumentR27Info::SetPKPSignature(bool AValue)
{
    if (SetField(FPKPSignature, AValue))
        Changed(QStringLiteral("PKPSignature"));
}

void TDocumentR27Info::SetDefaults()
{
    SetPKPAnnotations(true);
    SetPKPSignature(true);
    SetRecordBDO(QStringLiteral("000000758"));
}

// The two flags get their values from SetDefaults alone. That call must stay last, because
// RecordBDO is emptied first and then refilled; a cleared info block is therefore not wholly
// empty.
void TDocumentR27Info::DataClear()
{
    SetCashierSign(QString());
    SetDisposalEntity(QString());
    SetDocumentNum(QString());
    SetNotes(QString());
    SetRecordBDO(QString());
    SetStation(QString());
    SetTakeAwayLocation(QString());
    SetDefaults();
}

uint32_t TDocumentR27Info::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) const
{
    // Each result is the start value for the next field, so the order of the calls is part of the
    // sum. Reordering or adding a field can make a sum kept from before no longer match the same
    // data.
    uint32_t r = ASum->Calc(FCashierSign, ASumValue);
    r = ASum->Calc(FDisposalEntity, r);
    r = ASum->Calc(FDocumentNum, r);
    r = ASum->Calc(FNotes, r);
    r = ASum->Calc(FPKPAnnotations, r);
    r = ASum->Calc(FPKPSignature, r);
    r = ASum->Calc(FRecordBDO, r);
    r = ASum->Calc(FStation, r);
    return ASum->Calc(FTakeAwayLocation, r);
}

void TDocumentR27Info::AssignTo(TPersistent* dest) const
{
    // Copying goes through the target's setters, so the target notifies for the fields that differ
    // and stays silent for the rest. A target of another type is left to the base class.
    if (auto* d = dynamic_cast<TDocumentR27Info*>(dest)) {
        d->SetCashierSign(FCashierSign);
        d->SetDisposalEntity(FDisposalEntity);
        d->SetDocumentNum(FDocumentNum);
        d->SetNotes(FNotes);
        d->SetPKPAnnotations(FPKPAnnotations);
        d->SetPKPSignature(FPKPSignature);
        d->SetRecordBDO(FRecordBDO);
        d->SetStation(FStation);
        d->SetTakeAwayLocation(FTakeAwayLocation);
        return;
    }
    TStructBase::AssignTo(dest);
}

// ---------------------------------------------------------------- actions, services

QString DocumentR27ActionKindDescription(TDocumentR27ActionKind AKind)
{
    switch (AKind) {
    case rakWagonReadiness: return QStringLiteral("Gotowość wagonów zgłoszona");
    case rakApplicationReceived: return QStringLiteral("Zgłoszenie przyjął");
    case rakDocumentCreated: return QStringLiteral("Zawiadomienie sporządził");
    case rakDocumentDelivered: return QStringLiteral("Zawiadomienie doręczono");
    case rakDocumentReceived: return QStringLiteral("Zawiadomienie odebrał");
    }
    return QString();
}

R27_TEXT_SETTER(TDocumentR27Action, DoneDate)
R27_TEXT_SETTER(TDocumentR27Action, DoneHour)
R27_TEXT_SETTER(TDocumentR27Action, EmploymentData)
R27_TEXT_SETTER(TDocumentR27Action, EmploymentRole)

void TDocumentR27Action::Clear()
{
    SetDoneDate(QString());
    SetDoneHour(QString());
    SetEmploymentData(QString());
    SetEmploymentRole(QString());
}

// The kind is not copied: it belongs to the row, and SetActions matches rows by position. Copying
// a "delivered" action into the "received" row changes its texts, not what the row stands for.
void TDocumentR27Action::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TDocumentR27Action*>(dest)) {
        d->SetDoneDate(FDoneDate);
        d->SetDoneHour(FDoneHour);
        d->SetEmploymentData(FEmploymentData);
        d->SetEmploymentRole(FEmploymentRole);
        return;
    }
    THbBoundObject::AssignTo(dest);
}

R27_TEXT_SETTER(TDocumentR27Service, ServiceA)
R27_TEXT_SETTER(TDocumentR27Service, ServiceB)

void TDocumentR27Service::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TDocumentR27Service*>(dest)) {
        d->SetServiceA(FServiceA);
        d->SetServiceB(FServiceB);
        return;
    }
    THbBoundObject::AssignTo(dest);
}

// ---------------------------------------------------------------- wagon

R27_TEXT_SETTER(TDocumentR27Wagon, DisposalPeriod)
R27_TEXT_SETTER(TDocumentR27Wagon, EndOfLoading)
R27_TEXT_SETTER(TDocumentR27Wagon, EndOfUnloading)
R27_TEXT_SETTER(TDocumentR27Wagon, LoadKind)
R27_TEXT_SETTER(TDocumentR27Wagon, LoadMass)
R27_TEXT_SETTER(TDocumentR27Wagon, Notes)
R27_TEXT_SETTER(TDocumentR27Wagon, ProvidedDay)
R27_TEXT_SETTER(TDocumentR27Wagon, ProvidedDocNum)
R27_TEXT_SETTER(TDocumentR27Wagon, ProvidedHour)
R27_TEXT_SETTER(TDocumentR27Wagon, TechnicalDefects)

void TDocumentR27Wagon::SetNumber(const QString& AValue)
{
    // NumberFormatted is computed from FNumber and has no storage of its own, so both names are
    // notified together; otherwise a view bound to the formatted number would keep showing the old
    // one.
    if (SetField(FNumber, AValue))
        Changed({QStringLiteral("Number"), QStringLiteral("NumberFormatted")});
}

// The trimmed text must be a whole 32-bit number: " 23500 " gives 23500, while an empty text,
// "23,5" or a number out of range gives 0. A result of 0 therefore does not tell an unreadable
// mass from a real zero.
int32_t TDocumentR27Wagon::LoadMassValue() const
{
    bool ok = false;
    const int32_t v = FLoadMass.trimmed().toInt(&ok);
    return ok ? v : 0;
}

QString TDocumentR27Wagon::NumberFormatted() const { return FormatTruckNum(FNumber, nkPKP); }

void TDocumentR27Wagon::SetNumberFormatted(const QString& AValue) { SetNumber(DeFormatTruckNum(AValue, nkPKP)); }

// Covers the eleven texts, with the number in its stored form. OrderId is left out, though the
// wagons' order still counts because the notice sums them one after another.
uint32_t TDocumentR27Wagon::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) const
{
    uint32_t r = ASumValue;
    for (const QString* s : {&FDisposalPeriod, &FEndOfLoading, &FEndOfUnloading, &FLoadKind, &FLoadMass, &FNotes,
                             &FNumber, &FProvidedDay, &FProvidedDocNum, &FProvidedHour, &FTechnicalDefects})
        r = ASum->Calc(*s, r);
    return r;
}

void TDocumentR27Wagon::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TDocumentR27Wagon*>(dest)) {
        d->SetDisposalPeriod(FDisposalPeriod);
        d->SetEndOfLoading(FEndOfLoading);
        d->SetEndOfUnloading(FEndOfUnloading);
        d->SetLoadKind(FLoadKind);
        d->SetLoadMass(FLoadMass);
        d->SetNotes(FNotes);
        d->SetNumber(FNumber);
        d->SetProvidedDay(FProvidedDay);
        d->SetProvidedDocNum(FProvidedDocNum);
        d->SetProvidedHour(FProvidedHour);
        d->SetTechnicalDefects(FTechnicalDefects);
        return;
    }
    TStructPointerIdData::AssignTo(dest);
}

// ---------------------------------------------------------------- notice

TDocumentR27Data::TDocumentR27Data() : FInfo(new TDocumentR27Info)
{
    // The loop index serves as position and as kind, so the kinds must run from 0 to
    // DocumentR27ActionCount - 1 without gaps. The methods below change the texts of the action
    // and service rows made here but add or remove no row.
    for (int k = 0; k < DocumentR27ActionCount; ++k)
        FActionsList.Add(new TDocumentR27Action(TDocumentR27ActionKind(k)));
    for (int i = 0; i < DocumentR27ServiceRows; ++i)
        FServicesList.Add(THbBoundObject::Create<TDocumentR27Service>());
    AttachRecordOrderId(FWagonsList);
}

TDocumentR27Data::~TDocumentR27Data() = default;

// Copies the values into the existing info block, which is not replaced, and leaves the given
// object with the caller. Null and the notice's own block are ignored.
void TDocumentR27Data::SetInfo(TDocumentR27Info* AValue)
{
    if (AValue && AValue != FInfo.get())
        FInfo->Assign(AValue);
}

QList<TDocumentR27Action*> TDocumentR27Data::Actions() const
{
    QList<TDocumentR27Action*> r;
    for (TDocumentR27Action* a : FActionsList)
        r << a;
    return r;
}

// Matches by position. Missing or null entries leave their rows as they were and surplus entries
// are dropped, unlike SetServices, which empties what it is not given.
void TDocumentR27Data::SetActions(const QList<TDocumentR27Action*>& AValue)
{
    for (int i = 0; i < AValue.size() && i < FActionsList.Count(); ++i)
        if (AValue[i])
            FActionsList[i]->Assign(AValue[i]);
}

// The texts come column by column, first every ServiceA and then every ServiceB, not row by row;
// SetServices reads them back in that order.
QStringList TDocumentR27Data::Services() const
{
    QStringList r;
    for (TDocumentR27Service* s : FServicesList)
        r << s->ServiceA();
    for (TDocumentR27Service* s : FServicesList)
        r << s->ServiceB();
    return r;
}

void TDocumentR27Data::SetServices(const QStringList& AValue)
{
    // Emptying all rows first means a shorter array leaves the remaining texts empty instead of
    // keeping old ones.
    for (TDocumentR27Service* s : FServicesList) {
        s->SetServiceA(QString());
        s->SetServiceB(QString());
    }
    // a longer array than the eight texts gives nothing more
    for (int i = 0; i < AValue.size() && i < 2 * DocumentR27ServiceRows; ++i) {
        // The remainder picks the row and the size of i the column: with four rows, text 1 is
        // ServiceA of row 1 and text 5 is ServiceB of the same row, as 5 % 4 = 1.
        TDocumentR27Service* row = FServicesList[i % DocumentR27ServiceRows];
        if (i < DocumentR27ServiceRows)
            row->SetServiceA(AValue[i]);
        else
            row->SetServiceB(AValue[i]);
    }
}

QList<TDocumentR27Wagon*> TDocumentR27Data::Wagons() const
{
    QList<TDocumentR27Wagon*> r;
    for (TDocumentR27Wagon* w : FWagonsList)
        r << w;
    return r;
}

void TDocumentR27Data::SetWagons(const QList<TDocumentR27Wagon*>& AValue)
{
    FWagonsList.Clear();
    int32_t order = 0;
    for (TDocumentR27Wagon* w : AValue) {
        if (!w)
            continue;
        auto* copy = THbBoundObject::Create<TDocumentR27Wagon>();
        copy->Assign(w);
        // Wagon::AssignTo leaves OrderId out, so the copy gets its number here. Numbers start at 1
        // and a skipped null uses none: wagon, null, wagon become 1 and 2.
        copy->SetOrderId(++order);
        FWagonsList.Add(copy);
    }
}

// Starts with the info block and carries the sum through actions, services and wagons in list
// order. Here the services go row by row, ServiceA then ServiceB, which is not the order of
// Services().
uint32_t TDocumentR27Data::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    uint32_t r = FInfo->CalcCheckSum(ASum, ASumValue);
    for (TDocumentR27Action* a : FActionsList) {
        r = ASum->Calc(a->DoneDate(), r);
        r = ASum->Calc(a->DoneHour(), r);
        r = ASum->Calc(a->EmploymentData(), r);
        r = ASum->Calc(a->EmploymentRole(), r);
    }
    for (TDocumentR27Service* s : FServicesList) {
        r = ASum->Calc(s->ServiceA(), r);
        r = ASum->Calc(s->ServiceB(), r);
    }
    for (TDocumentR27Wagon* w : FWagonsList)
        r = w->CalcCheckSum(ASum, r);
    return r;
}

void TDocumentR27Data::DataClear()
{
    // The bracket groups the many single changes. Every BeginUpdate needs its EndUpdate, so the
    // catch block closes it before passing the exception on.
    BeginUpdate();
    try {
        // Actions and services keep their rows and lose only their texts, wagons lose the rows
        // themselves, and the info block returns to its defaults.
        for (TDocumentR27Action* a : FActionsList)
            a->Clear();
        for (TDocumentR27Service* s : FServicesList) {
            s->SetServiceA(QString());
            s->SetServiceB(QString());
        }
        FWagonsList.Clear();
        FInfo->DataClear();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TDocumentR27Data::AssignTo(TPersistent* dest) const
{
    auto* d = dynamic_cast<TDocumentR27Data*>(dest);
    // Assigning a notice to itself must do nothing, because SetWagons clears the target's rows
    // before it reads the source's.
    if (!d || d == this) {
        if (!d)
            TDocumentEditData::AssignTo(dest);
        return;
    }
    d->BeginUpdate();
    try {
        d->SetInfo(FInfo.get());
        d->SetActions(Actions());
        d->SetServices(Services());
        d->SetWagons(Wagons());
    } catch (...) {
        d->EndUpdate();
        throw;
    }
    d->EndUpdate();
}

// ---------------------------------------------------------------- factory

TDocumentEditData* TDocumentR27DataFactory::Produce(bool ALoadDefaultData)
{
    // The smart pointer frees the notice if loading the default data throws; release then passes
    // ownership to the caller.
    auto data = std::unique_ptr<TDocumentR27Data>(THbBoundObject::Create<TDocumentR27Data>());
    if (ALoadDefaultData)
        LoadDefaultData(data.get());
    return data.release();
}

// ---------------------------------------------------------------- generator

TDocumentR27Generator::TDocumentR27Generator(const IPtr<IDocumentR27GeneratorWindows>& AWindows,
                                             const IPtr<IQDDokumentyInfo>& ADocumentsInfo)
    : FWindows(AWindows), FDocumentsInfo(ADocumentsInfo)
{
}

// A new window is made when the options ask for one or the trimmed file name is empty. Otherwise
// an open window with that file is used as it stands, and only when there is none is the file
// loaded from disk into a new window.
IPtr<IDocumentWorkbookView> TDocumentR27Generator::OpenView(const TDocumentR27GenerationData* AData)
{
    auto newWindow = [this] {
        const QString name = FDocumentsInfo ? FDocumentsInfo->Nazwa(SDocumentR27DocumentId) : SDocumentR27DocumentId;
        return FWindows->NewWindow(Format(QStringLiteral("%s %d"), {Variant(name), Variant(int32_t(FWindows->NextWindowNumber()))}));
    };
    const QString fileName = AData->DestinationFileName().trimmed();
    if (AData->DestinationNew() || fileName.isEmpty())
        return newWindow();
    if (IPtr<IDocumentWorkbookView> view = FWindows->FindWindow(fileName))
        return view;
    // Checked before the window is made, so a wrong path leaves no empty window behind.
    if (!QFileInfo(fileName).isFile())
        throw HbException(Format(SDocumentR27FileNotFound, {Variant(fileName)}));
    IPtr<IDocumentWorkbookView> view = newWindow();
    IPtr<IDocumentWorkbookVM> vm;
    if (!Supports<IDocumentWorkbookVM>(view, &vm))
        throw HbException(QStringLiteral("Okno dokumentu R27 nie udostępnia danych dokumentu."));
    vm->LoadFromFile(fileName);
    return view;
}

void TDocumentR27Generator::Generate(IDocumentWorkbookVM* AWorkbook, const TDocumentR27GenerationData* AData)
{
    TDocumentEditDataList& list = AWorkbook->DocumentsList();
    TDocumentR27Data* current = nullptr;
    if (list.Count() == 0) {
        current = dynamic_cast<TDocumentR27Data*>(AWorkbook->CreateNewData(true));
        if (!current)
            throw HbException(QStringLiteral("Dokument nie jest zawiadomieniem R27."));
        list.Add(current);
    } else {
        // In a workbook that already has notices the wagons go to the last one. Overwriting clears
        // that notice's wagons alone; earlier notices keep theirs.
        current = dynamic_cast<TDocumentR27Data*>(list[list.Count() - 1]);
        if (!current)
            throw HbException(QStringLiteral("Dokument nie jest zawiadomieniem R27."));
        if (AData->WagonService() == rwsOverwrite)
            current->WagonsList().Clear();
    }
    const TDocumentR27Items items = AData->WagonItems();
    for (TDocumentR27GenerationWagon* g : AData->WagonsList()) {
        if (!g->Selected())
            continue;
        // A full notice gets a successor. With one place left and three wagons selected, the first
        // fills the notice, the second opens a new one and the third joins it. Checking before
        // adding means no empty notice is left when the last wagon just fits.
        if (current->WagonsList().Count() >= DocumentR27WagonsMax) {
            auto* next = dynamic_cast<TDocumentR27Data*>(AWorkbook->CreateNewData(false));
            if (!next)
                throw HbException(QStringLiteral("Dokument nie jest zawiadomieniem R27."));
            // Assign brings over info, actions and services but also the wagons, so these are
            // cleared at once and the new notice starts with none.
            next->Assign(current);
            next->WagonsList().Clear();
            list.Add(next);
            current = next;
        }
        auto* w = THbBoundObject::Create<TDocumentR27Wagon>();
        current->WagonsList().Add(w);
        if (items.Contains(driNumber))
            w->SetNumber(g->Number());
        if (items.Contains(driMassNetto))
            w->SetLoadMass(QString::number(g->MassNetto()));
        // The tare stands in for a net mass of 0 and replaces the "0" written just above. With
        // both items chosen, net 0 and tare 23500 give the mass "23500" and the kind "Pr."; net
        // 40000 gives "40000" and "Ł".
        if (items.Contains(driMassTara) && g->MassNetto() == 0)
            w->SetLoadMass(QString::number(g->MassTara()));
        if (items.Contains(driMassNetto) || items.Contains(driMassTara))
            w->SetLoadKind(g->MassNetto() <= 0 ? QStringLiteral("Pr.") : QStringLiteral("Ł"));
        if (items.Contains(driNotes))
            w->SetNotes(g->Notes());
        if (!AData->ArriveDocNum().isEmpty())
            w->SetProvidedDocNum(AData->ArriveDocNum());
        if (!AData->ArriveDocDay().isEmpty())
            w->SetProvidedDay(AData->ArriveDocDay());
        if (!AData->ArriveDocHour().isEmpty())
            w->SetProvidedHour(AData->ArriveDocHour());
    }
}

void TDocumentR27Generator::Execute(TDocumentR27GenerationData* const& AData)
{
    Guard::CheckNotNull(AData != nullptr, QStringLiteral("AData"));
    IPtr<IDocumentWorkbookView> view = OpenView(AData);
    IPtr<IDocumentWorkbookVM> vm;
    if (!view || !Supports<IDocumentWorkbookVM>(view, &vm))
        throw HbException(QStringLiteral("Okno dokumentu R27 nie udostępnia danych dokumentu."));
    // the window's edits reach the documents first
    vm->UpdateData();
    Generate(vm.get(), AData);
    // Only after the wagons are in: the editor's data, navigation and view have to take in the
    // changed last notice and any notices added.
    vm->UpdateEditData();
    vm->NavigationChanged();
    view->UpdateView({dveData, dveInfo, dveFileName});
}

// ---------------------------------------------------------------- registration

namespace {

std::shared_ptr<MaxLengthInfoAttribute> MaxLen(int n) { return std::make_shared<MaxLengthInfoAttribute>(n); }
std::shared_ptr<ColumnDataAttribute> Column() { return std::make_shared<ColumnDataAttribute>(); }
std::shared_ptr<FieldNameAttribute> Field(const char* n) { return std::make_shared<FieldNameAttribute>(QString::fromLatin1(n)); }

} // namespace

void RegisterDocumentR27ModelTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    using I = TDocumentR27Info;
    // The lengths only describe the properties: the setters above store a longer text unchanged.
    // The underscores are part of the field names and fill each to 11 characters.
    ClassRegistrar<I>()
        .Property<QString>(QStringLiteral("CashierSign"), &I::CashierSign, &I::SetCashierSign)
        .Attr(MaxLen(50)).Attr(Field("PODPIS_KAS_"))
        .Property<QString>(QStringLiteral("DisposalEntity"), &I::DisposalEntity, &I::SetDisposalEntity)
        .Attr(MaxLen(100)).Attr(Field("PODMIOT____"))
        .Property<QString>(QStringLiteral("DocumentNum"), &I::DocumentNum, &I::SetDocumentNum)
        .Attr(MaxLen(20)).Attr(Field("NUMER______"))
        .Property<QString>(QStringLiteral("Notes"), &I::Notes, &I::SetNotes)
        .Attr(MaxLen(200)).Attr(Field("UWAGI______"))
        .Property<bool>(QStringLiteral("PKPAnnotations"), &I::PKPAnnotations, &I::SetPKPAnnotations)
        .Attr(Field("ADNOT_PKP__"))
        .Property<bool>(QStringLiteral("PKPSignature"), &I::PKPSignature, &I::SetPKPSignature)
        .Attr(Field("SYGN_PKP___"))
        .Property<QString>(QStringLiteral("RecordBDO"), &I::RecordBDO, &I::SetRecordBDO)
        .Attr(MaxLen(20)).Attr(Field("REJESTR_BDO"))
        .Property<QString>(QStringLiteral("Station"), &I::Station, &I::SetStation)
        .Attr(MaxLen(100)).Attr(Field("STACJA_____"))
        .Property<QString>(QStringLiteral("TakeAwayLocation"), &I::TakeAwayLocation, &I::SetTakeAwayLocation)
        .Attr(MaxLen(100)).Attr(Field("MIEJSCE____"));
    THbBoundObject::RegisterFactory<I>();

    using A = TDocumentR27Action;
    // The field names are patterns with a place for a number, such as CZ_DATA_%d, because the same
    // property occurs once per action row. Kind and KindDescription are registered without a
    // setter, so they can be read by name but not written.
    ClassRegistrar<A>()
        .Property<QString>(QStringLiteral("DoneDate"), &A::DoneDate, &A::SetDoneDate)
        .Attr(MaxLen(10)).Attr(Column()).Attr(Field("CZ_DATA_%d"))
        .Property<QString>(QStringLiteral("DoneHour"), &A::DoneHour, &A::SetDoneHour)
        .Attr(MaxLen(5)).Attr(Column()).Attr(Field("CZ_GODZ_%d"))
        .Property<QString>(QStringLiteral("EmploymentData"), &A::EmploymentData, &A::SetEmploymentData)
        .Attr(MaxLen(50)).Attr(Column()).Attr(Field("CZ_PODPIS_%d"))
        .Property<QString>(QStringLiteral("EmploymentRole"), &A::EmploymentRole, &A::SetEmploymentRole)
        .Attr(MaxLen(50)).Attr(Column()).Attr(Field("CZ_STAN_%d"))
        .Property<int32_t>(QStringLiteral("Kind"), &A::KindValue)
        .Public().Attr(Column())
        .Property<QString>(QStringLiteral("KindDescription"), &A::KindDescription)
        .Public().Attr(Column());
    THbBoundObject::RegisterFactory<A>();

    using S = TDocumentR27Service;
    // No field names here: the texts are registered again below as the string array Services,
    // which carries the pattern OBSLUGA__%d itself.
    ClassRegistrar<S>()
        .Property<QString>(QStringLiteral("ServiceA"), &S::ServiceA, &S::SetServiceA)
        .Attr(MaxLen(60)).Attr(Column())
        .Property<QString>(QStringLiteral("ServiceB"), &S::ServiceB, &S::SetServiceB)
        .Attr(MaxLen(60)).Attr(Column());
    THbBoundObject::RegisterFactory<S>();

    using W = TDocumentR27Wagon;
    // %.2d pads the number to two digits, so 7 makes WAG_MASA_07. NumberFormatted and
    // LoadMassValue are derived from stored texts, and OrderId is registered without a setter.
    ClassRegistrar<W>()
        .Property<QString>(QStringLiteral("DisposalPeriod"), &W::DisposalPeriod, &W::SetDisposalPeriod)
        .Attr(MaxLen(5)).Attr(Column()).Attr(Field("WAG_DYSP_%.2d"))
        .Property<QString>(QStringLiteral("EndOfLoading"), &W::EndOfLoading, &W::SetEndOfLoading)
        .Attr(MaxLen(5)).Attr(Column()).Attr(Field("WAG_ZAL_%.2d"))
        .Property<QString>(QStringLiteral("EndOfUnloading"), &W::EndOfUnloading, &W::SetEndOfUnloading)
        .Attr(MaxLen(5)).Attr(Column()).Attr(Field("WAG_WYL_%.2d"))
        .Property<QString>(QStringLiteral("LoadKind"), &W::LoadKind, &W::SetLoadKind)
        .Attr(MaxLen(4)).Attr(Column()).Attr(Field("WAG_RODZ_%.2d"))
        .Property<QString>(QStringLiteral("LoadMass"), &W::LoadMass, &W::SetLoadMass)
        .Attr(MaxLen(9)).Attr(Column()).Attr(Field("WAG_MASA_%.2d"))
        .Property<QString>(QStringLiteral("Notes"), &W::Notes, &W::SetNotes)
        .Attr(MaxLen(100)).Attr(Column()).Attr(Field("WAG_UWAGI_%.2d"))
        .Property<QString>(QStringLiteral("Number"), &W::Number, &W::SetNumber)
        .Attr(MaxLen(12)).Attr(Column()).Attr<DataWagonNum>().Attr<PasteDefaultProp>().Attr(Field("WAG_NUMER_%.2d"))
        .Property<QString>(QStringLiteral("ProvidedDay"), &W::ProvidedDay, &W::SetProvidedDay)
        .Attr(MaxLen(5)).Attr(Column()).Attr(Field("WAG_DZIEN_%.2d"))
        .Property<QString>(QStringLiteral("ProvidedDocNum"), &W::ProvidedDocNum, &W::SetProvidedDocNum)
        .Attr(MaxLen(8)).Attr(Column()).Attr(Field("WAG_WYKAZ_%.2d"))
        .Property<QString>(QStringLiteral("ProvidedHour"), &W::ProvidedHour, &W::SetProvidedHour)
        .Attr(MaxLen(5)).Attr(Column()).Attr(Field("WAG_GODZ_%.2d"))
        .Property<QString>(QStringLiteral("TechnicalDefects"), &W::TechnicalDefects, &W::SetTechnicalDefects)
        .Attr(MaxLen(50)).Attr(Column()).Attr(Field("WAG_USTER_%.2d"))
        .Property<QString>(QStringLiteral("NumberFormatted"), &W::NumberFormatted, &W::SetNumberFormatted)
        .Public().Attr(Column())
        .Property<int32_t>(QStringLiteral("LoadMassValue"), &W::LoadMassValue)
        .Public()
        .Property<int32_t>(QStringLiteral("OrderId"), &W::OrderId)
        .Public().Attr(Column());
    THbBoundObject::RegisterFactory<W>();

    // properties in the order the workbook store writes them
    using D = TDocumentR27Data;
    ClassRegistrar<D>().ClassAttr(std::make_shared<SkipDeserializationFree>());
    TClass notice = D::StaticClass();
    ELPAddArrayProperty(notice, QStringLiteral("Actions"), &D::Actions, &D::SetActions);
    ClassRegistrar<D>(false).Property<TDocumentR27Info*>(QStringLiteral("Info"), &D::Info, &D::SetInfo);
    PropertyInfo& services = ELPAddStringArrayProperty(notice, QStringLiteral("Services"), &D::Services, &D::SetServices);
    services.Attributes.push_back(std::make_shared<FieldNameAttribute>(QStringLiteral("OBSLUGA__%d")));
    // On an array the length counts entries, not characters: two texts for each service row.
    services.Attributes.push_back(MaxLen(2 * DocumentR27ServiceRows));
    PropertyInfo& wagons = ELPAddArrayProperty(notice, QStringLiteral("Wagons"), &D::Wagons, &D::SetWagons);
    wagons.Attributes.push_back(std::make_shared<PasteArrayAdd>());
    // The same limit at which the generator starts a new notice.
    wagons.Attributes.push_back(MaxLen(DocumentR27WagonsMax));
    THbBoundObject::RegisterFactory<D>();
}
