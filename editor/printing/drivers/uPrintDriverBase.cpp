/*
 * Keeps the carriage position of a printer driver in micrometres and moves the head to a column by
 * printing spaces of the chosen font's width. Selecting a font sets the width that each printed
 * character adds to the position, and a carriage return or form feed sets it back to zero. The
 * second half looks drivers up by id in the registry; CreatePrintDriver uses it to find the
 * repository object and clones that for one run.
 */
#include "editor/printing/drivers/uPrintDriverBase.h"
#include "editor/printing/drivers/uRvPrintUnits.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "framework/HbAppFrameworkIntf.h"
#include "platform/di/Container.h"
#include "platform/rtti/Rtti.h"

// An inch of 25400 micrometres divided by 10, 12, 17 and 20 characters, rounded: elite is 25400 /
// 12 = 2116.67, so 2117. PrintCodeGotoPos takes the 0 as an unsupported font and so never divides
// by it.
int32_t FontKindWidth(int AKind)
{
    switch (AKind) {
    case fkPica: return 2540;
    case fkElite: return 2117;
    case fkPicaCondensed: return 1494;
    case fkEliteCondensed: return 1270;
    default: return 0;
    }
}

// A new option has to be added here as well, or copies made through SetPrintOptions leave it out.
void TPrintDriverOptions::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TPrintDriverOptions*>(dest)) {
        d->PolishCharsEmulation = PolishCharsEmulation;
        d->SemiGraphicEmulation = SemiGraphicEmulation;
        d->PolishCharsStandard = PolishCharsStandard;
        return;
    }
    TPersistent::AssignTo(dest);
}

// ---------------------------------------------------------------- driver base

TPrintDriverBase::TPrintDriverBase() : FOptions(new TPrintDriverOptions) {}

TPrintDriverBase::~TPrintDriverBase()
{
    delete FOptions;
}

// The new kind is stored before the hook runs, so an override of CurrFontKindChanged already sees
// it. Selecting the current kind again does not call the hook.
void TPrintDriverBase::SetCurrFontKind(TFontKind AKind)
{
    if (AKind == FCurrFontKind)
        return;
    FCurrFontKind = AKind;
    CurrFontKindChanged(AKind);
}

void TPrintDriverBase::CurrFontKindChanged(TFontKind AKind)
{
    FCurrFontWidth = FontKindWidth(AKind);
}

// Until a font is selected the width is 0 and the carriage does not move.
void TPrintDriverBase::Print(char16_t AChar)
{
    (void)AChar;
    FCarriagePos += FCurrFontWidth;
}

// Without AForce, APos is a column counted from the left edge in characters of AFont; with AForce
// it is simply the number of spaces to print.
void TPrintDriverBase::PrintCodeGotoPos(int AFont, int32_t APos, bool AForce)
{
    const int32_t w = AFont >= fkPica && AFont <= fkEliteCondensed ? FontKindWidth(AFont) : 0;
    if (w == 0)
        throw Exception(QStringLiteral("GotoPos: Nieobsługiwany rodzaj czcionki: %d."), {AFont});
    // Spaces cannot move the head back, so a column already reached or passed prints nothing and
    // leaves the font alone. The product is 64-bit so that a large APos cannot overflow.
    if (int64_t(w) * APos <= FCarriagePos && !AForce)
        return;
    switch (AFont) {
    case fkPica: PrintCodeSelectPica(); break;
    case fkElite: PrintCodeSelectElite(); break;
    case fkPicaCondensed: PrintCodeSelectPicaCondensed(); break;
    default: break;  // elite condensed: the current font stays
    }
    // Half a width is added to round to the nearest column. For pica column 10 with the carriage
    // at 13446 (nine condensed characters): (25400 + 1270 - 13446) / 2540 gives 5 spaces, ending
    // 746 past the target, where 4 would stop 1794 short.
    const int64_t count = AForce ? APos : (int64_t(w) * APos + w / 2 - FCarriagePos) / w;
    if (count > 0)
        Print(QString(qsizetype(count), u' '));
}

// The return comes first because the three counts together measure from the left edge. Each run is
// forced, so its count is printed as it is and not compared with the carriage position.
void TPrintDriverBase::PrintCodeGotoPosMetric(int32_t AValue)
{
    PrintCodeCR();
    int32_t pica = 0, elite = 0, cond = 0;
    PositionXToPrintMultiChars(AValue, pica, elite, cond);
    if (pica > 0)
        PrintCodeGotoPos(fkPica, pica, true);
    if (elite > 0)
        PrintCodeGotoPos(fkElite, elite, true);
    if (cond > 0)
        PrintCodeGotoPos(fkPicaCondensed, cond, true);
}

// ---------------------------------------------------------------- registry

void TPrintDriverInfoItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TPrintDriverInfoItem*>(dest)) {
        d->DriverId = DriverId;
        d->DriverName = DriverName;
        d->Active = Active;
        d->DriverObjectName = DriverObjectName;
        return;
    }
    TCollectionItem::AssignTo(dest);
}

TPrintDriverInfo::TPrintDriverInfo() : FPrinters(new TPrintDriverInfoColl(this))
{
    // The registry is also handed out through interface references; with counting on, the last of
    // them to go would free an object that the repository still owns.
    RemoveReferenceCount();
}

TPrintDriverInfo::~TPrintDriverInfo()
{
    delete FPrinters;
}

TPrintDriverInfoItem* TPrintDriverInfo::ById(uint32_t AId) const
{
    return FPrinters->FindItem([AId](TPrintDriverInfoItem* i) { return i->DriverId == AId; });
}

uint32_t TPrintDriverInfo::DriverIdByName(const QString& AName)
{
    TPrintDriverInfoItem* i = FPrinters->FindItem([&AName](TPrintDriverInfoItem* x) { return x->DriverName == AName; });
    return i ? i->DriverId : 0;
}

QString TPrintDriverInfo::DriverNameById(uint32_t AId)
{
    TPrintDriverInfoItem* i = ById(AId);
    return i ? i->DriverName : QString();
}

// Empty for an unknown id and also for an item without an object name; CreatePrintDriver reports
// both as a driver not found.
QString TPrintDriverInfo::DriverObjectNameById(uint32_t AId)
{
    TPrintDriverInfoItem* i = ById(AId);
    return i ? i->DriverObjectName : QString();
}

// Appends to the list without clearing it, and includes items whose Active is false.
void TPrintDriverInfo::DriverNames(QStringList& AList)
{
    for (int i = 0; i < FPrinters->Count(); ++i)
        AList.append(FPrinters->GetItems(i)->DriverName);
}

// The items are copied into the collection that the target already owns. Sharing the pointer would
// make both destructors delete it.
void TPrintDriverInfo::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TPrintDriverInfo*>(dest)) {
        d->FPrinters->Assign(FPrinters);
        return;
    }
    THbInterfacedPersistent::AssignTo(dest);
}

TPrintDriverBase* CreatePrintDriver(uint32_t ADriverId, TStream* ABuffer, IPtr<IInterface>& AIntf)
{
    IPtr<IRvPrintDriverInfo> info = ServiceLocator::GetService<IRvPrintDriverInfo>();
    const QString name = info->DriverObjectNameById(ADriverId);
    if (name.isEmpty())
        throw HbException(QStringLiteral("Nie znaleziono sterownika drukarki o identyfikatorze: %d.\r\n"
                                         "Ustaw właściwy sterownik w parametrach wydruku."),
                          {int64_t(ADriverId)});
    // A clone keeps the font, carriage position, options and buffer of one run out of the
    // repository's object.
    TObject* o = HbObjectRepositoryIntf()->GetObjectClone(RV_PRINT_DRIVER_PATH_TEMPL.arg(name),
                                                          TPrintDriverBase::StaticClass());
    auto* driver = static_cast<TPrintDriverBase*>(o);
    // Counting has to be on before AIntf takes its reference, or releasing AIntf would not free
    // the clone. The plain pointer returned is valid only while such a reference is held.
    driver->RestoreReferenceCount();
    AIntf = IPtr<IInterface>(static_cast<IInterface*>(static_cast<IHbInterfaceReferences*>(driver)));
    driver->SetBuffer(ABuffer);
    return driver;
}

void RegisterPrintDriverBaseTypes()
{
    ClassRegistrar<TPrintDriverOptions>()
        .Property<uint8_t>("PolishCharsStandard", &TPrintDriverOptions::GetPolishCharsStandard,
                           &TPrintDriverOptions::SetPolishCharsStandard)
        .Field("SemiGraphicEmulation", &TPrintDriverOptions::SemiGraphicEmulation);
    ClassRegistrar<TPrintDriverBase>()
        .Property<int32_t>("CurrFontWidth", &TPrintDriverBase::CurrFontWidth, nullptr);
    ClassRegistrar<TPrintDriverInfoItem>()
        .Field("DriverId", &TPrintDriverInfoItem::DriverId)
        .Field("DriverName", &TPrintDriverInfoItem::DriverName)
        .Field("Active", &TPrintDriverInfoItem::Active)
        .Default(true)
        .Field("DriverObjectName", &TPrintDriverInfoItem::DriverObjectName);
    ClassRegistrar<TPrintDriverInfoColl>();
    ClassRegistrar<TPrintDriverInfo>().Property<TPrintDriverInfoColl*>("Drivers", &TPrintDriverInfo::Drivers,
                                                                       &TPrintDriverInfo::SetDrivers);
    RegisterKind(RV_PRINT_DRIVERS_KIND, QStringLiteral("Sterowniki drukarek"));
    // The list object is fetched when the service is resolved, so it need not exist yet at
    // registration.
    GlobalContainer().RegisterFactory<IRvPrintDriverInfo>([] {
        TObject* o = HbObjectRepositoryIntf()->GetObject(RV_PRINT_DRIVERS_LIST_PATH, TPrintDriverInfo::StaticClass());
        return IPtr<IRvPrintDriverInfo>(static_cast<TPrintDriverInfo*>(o));
    });
}
