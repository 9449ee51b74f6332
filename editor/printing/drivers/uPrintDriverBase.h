#pragma once
// The printer driver base: one operation per kind of printer code, the
// carriage bookkeeping that positions the head by printing spaces, and the
// registry of installed drivers by numeric id with the creation of a
// driver for one print run.
//
// Ownership: a driver is created as a copy of its repository object and
// owned through its interface reference (it dies with the last one); it
// writes into a buffer stream it does not own. The driver options are owned
// by the driver. The registry object is owned by the object repository.

#include "framework/HbClasses.h"
#include "documents/workbook/HbConvert.h"
#include "platform/rtl/Streams.h"
#include <QStringList>

enum TFontKind : uint8_t { fkNone, fkPica, fkElite, fkPicaCondensed, fkEliteCondensed };
enum TRotateType : uint8_t { rtPortrait, rtLandscape };

// Width of one character of the kind in micrometres (0 for fkNone and any
// value outside the kinds).
int32_t FontKindWidth(int AKind);

// The Polish character standard the print options carry (the legacy code
// pages of the documents).
using TStandardyZnakowPl = TStandardyZnakow;

// The driver options carried in the print manager's options; copied into
// every driver before printing, consulted by none.
class TPrintDriverOptions : public TPersistent {
    HB_CLASS(TPrintDriverOptions, TPersistent)
public:
    bool PolishCharsEmulation = false;
    bool SemiGraphicEmulation = false;
    TStandardyZnakowPl PolishCharsStandard = szBrak;

    uint8_t GetPolishCharsStandard() const { return uint8_t(PolishCharsStandard); }
    void SetPolishCharsStandard(uint8_t v) { PolishCharsStandard = TStandardyZnakowPl(v); }

protected:
    void AssignTo(TPersistent* dest) const override;
};

// Tells whether a driver can select elite condensed.
struct IRvAppPrintDriverSupports : virtual IInterface {
    HB_INTERFACE(IRvAppPrintDriverSupports, "{8E8D953D-7D63-4EF4-8AA3-227F0CA17821}")
    virtual bool SupportsCodeSelectEliteCondensed() = 0;
};

class TPrintDriverBase : public THbInterfacedPersistent {
    HB_CLASS(TPrintDriverBase, THbInterfacedPersistent)
public:
    TPrintDriverBase();
    ~TPrintDriverBase() override;

    TStream* Buffer() const { return FBuffer; }
    void SetBuffer(TStream* v) { FBuffer = v; }
    TFontKind CurrFontKind() const { return FCurrFontKind; }
    int32_t CurrFontWidth() const { return FCurrFontWidth; }
    int32_t CarriagePos() const { return FCarriagePos; }
    uint8_t MarginLeft() const { return FMarginLeft; }
    uint8_t MarginRight() const { return FMarginRight; }
    TPrintDriverOptions* Options() const { return FOptions; }
    void SetPrintOptions(const TPrintDriverOptions* AValue) { FOptions->Assign(AValue); }

    virtual void SetCurrFontKind(TFontKind AKind);
    virtual void CurrFontKindChanged(TFontKind AKind);
    virtual void PrintAfter() {}
    virtual void PrintBefore() {}
    virtual void PrintCodeAfter() {}
    virtual void PrintCodeBefore() {}
    virtual bool CanRotate() { return false; }
    virtual QString DriverConfigPath() { return QString(); }
    virtual void Print(char16_t AChar);
    virtual void Print(const QString& AText) { (void)AText; }
    // Queue text, character by character unless a driver takes it in one go.
    virtual void PrintChars(const QString& AText)
    {
        for (QChar c : AText)
            Print(c.unicode());
    }
    virtual void PrintCodeBackFeed(int32_t N) { (void)N; }
    virtual void PrintCodeBackSpace() {}
    virtual void PrintCodeBiDirectional() {}
    virtual void PrintCodeBoldBegin() {}
    virtual void PrintCodeBoldEnd() {}
    virtual void PrintCodeClearBuffer() {}
    virtual void PrintCodeCR() { FCarriagePos = 0; }
    virtual void PrintCodeCRLF() {}
    virtual void PrintCodeDoubleHeightBegin() {}
    virtual void PrintCodeDoubleHeightEnd() {}
    virtual void PrintCodeDoubleWidthBegin() {}
    virtual void PrintCodeDoubleWidthEnd() {}
    virtual void PrintCodeFormFeed() { FCarriagePos = 0; }
    virtual void PrintCodeGotoPos(int32_t APos) { (void)APos; }
    // "GotoPos: Nieobsługiwany rodzaj czcionki: %d." for a font outside 1-4.
    virtual void PrintCodeGotoPos(int AFont, int32_t APos, bool AForce);
    virtual void PrintCodeGotoPosMetric(int32_t AValue);
    virtual void PrintCodeLineFeed(int32_t ASize) { (void)ASize; }
    virtual void PrintCodeMarginLeft(uint8_t ASize) { FMarginLeft = ASize; }
    virtual void PrintCodeMarginRight(uint8_t ASize) { FMarginRight = ASize; }
    virtual void PrintCodeRotate(int AKind) { (void)AKind; }
    virtual void PrintCodeSelectPica() { SetCurrFontKind(fkPica); }
    virtual void PrintCodeSelectPicaCondensed() { SetCurrFontKind(fkPicaCondensed); }
    virtual void PrintCodeSelectElite() { SetCurrFontKind(fkElite); }
    virtual void PrintCodeSelectEliteCondensed() { SetCurrFontKind(fkEliteCondensed); }
    virtual void PrintCodeSetNormal() {}
    virtual void PrintCodeSetPageCode() {}
    virtual void PrintCodeSetPageLength(uint8_t ALen, uint8_t AJedn) { (void)ALen, (void)AJedn; }
    virtual void PrintCodeUnderlineBegin() {}
    virtual void PrintCodeUnderlineEnd() {}

protected:
    void AssignTo(TPersistent* dest) const override { THbInterfacedPersistent::AssignTo(dest); }
    void SetCarriagePos(int32_t v) { FCarriagePos = v; }

private:
    TStream* FBuffer = nullptr;
    TFontKind FCurrFontKind = fkNone;
    int32_t FCurrFontWidth = 0;
    TPrintDriverOptions* FOptions;
    int32_t FCarriagePos = 0;
    uint8_t FMarginLeft = 0;
    uint8_t FMarginRight = 0;
};

// ---------------------------------------------------------------- registry

class TPrintDriverInfoItem : public TCollectionItem {
    HB_CLASS(TPrintDriverInfoItem, TCollectionItem)
public:
    uint32_t DriverId = 0;
    QString DriverName;
    bool Active = true;
    QString DriverObjectName;
    QString DisplayName() const override { return DriverName.isEmpty() ? TCollectionItem::DisplayName() : DriverName; }

protected:
    void AssignTo(TPersistent* dest) const override;
};

class TPrintDriverInfoColl : public THbCollectionGeneric<TPrintDriverInfoItem> {
    HB_CLASS(TPrintDriverInfoColl, THbCollectionGeneric<TPrintDriverInfoItem>)
public:
    explicit TPrintDriverInfoColl(TPersistent* owner = nullptr) : THbCollectionGeneric<TPrintDriverInfoItem>(owner) {}
};

struct IRvPrintDriverInfo : virtual IInterface {
    HB_INTERFACE_NAMED(IRvPrintDriverInfo)
    // The first item's id with exactly that name (case-sensitive); 0 when none.
    virtual uint32_t DriverIdByName(const QString& AName) = 0;
    virtual QString DriverNameById(uint32_t AId) = 0;
    virtual QString DriverObjectNameById(uint32_t AId) = 0;
    virtual void DriverNames(QStringList& AList) = 0;
};

inline const QString RV_PRINT_DRIVERS_LIST_PATH = QStringLiteral("\\Aplikacja\\Druk\\Sterowniki - lista");
inline const QString RV_PRINT_DRIVER_PATH_TEMPL = QStringLiteral("\\Aplikacja\\Druk\\Sterowniki\\%1");
inline const QString RV_PRINT_DRIVERS_KIND = QStringLiteral("Druk - sterowniki");

// The registry; an object of the repository, so its reference count is off
// (the repository frees it).
class TPrintDriverInfo : public THbInterfacedPersistent, public virtual IRvPrintDriverInfo {
    HB_CLASS(TPrintDriverInfo, THbInterfacedPersistent)
public:
    TPrintDriverInfo();
    ~TPrintDriverInfo() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbInterfacedPersistent::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbInterfacedPersistent::_Release(); }

    TPrintDriverInfoColl* Drivers() const { return FPrinters; }
    void SetDrivers(TPrintDriverInfoColl* v) { FPrinters->Assign(v); }

    uint32_t DriverIdByName(const QString& AName) override;
    QString DriverNameById(uint32_t AId) override;
    QString DriverObjectNameById(uint32_t AId) override;
    void DriverNames(QStringList& AList) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TPrintDriverInfoItem* ById(uint32_t AId) const;
    TPrintDriverInfoColl* FPrinters;
};

// The driver of a print run: a fresh copy of the repository object of the
// id, writing into ABuffer (none when only its support is asked); AIntf
// takes the owning reference. Raises HbException "Nie znaleziono sterownika
// drukarki o identyfikatorze: %d.\r\nUstaw właściwy sterownik w parametrach
// wydruku." for an id the registry does not know.
TPrintDriverBase* CreatePrintDriver(uint32_t ADriverId, TStream* ABuffer, IPtr<IInterface>& AIntf);

// Registers the driver classes, the registry class and the driver kind, and
// the registry service (the repository's object at RV_PRINT_DRIVERS_LIST_PATH).
void RegisterPrintDriverBaseTypes();
