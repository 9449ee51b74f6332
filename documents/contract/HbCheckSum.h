#pragma once
// The running 32-bit check sum with which the document models tell whether a
// document changed: every Calc continues a CRC-32C over the bytes of one value
// from the running value and returns the new one. Part of the document
// contract, so both programs and the document models reach it.

#include "platform/rtl/DateTime.h"
#include "platform/rtti/Interfaces.h"
#include <QByteArray>
#include <QString>
#include <cstdint>

struct IHbCheckSum32 : virtual IInterface {
    HB_INTERFACE(IHbCheckSum32, "{31865262-E411-4DA8-9CF3-E199479975FB}")
    // UTF-16 code units, two bytes each, least significant first; an empty
    // text returns the running value.
    virtual uint32_t Calc(const QString& AText, uint32_t ASumValue) = 0;
    // The bytes of an 8-bit text; an empty text returns the running value.
    virtual uint32_t Calc(const QByteArray& AText, uint32_t ASumValue) = 0;
    // Dates and date-times: the 8 bytes of the double.
    virtual uint32_t Calc(TDateTime ADateTime, uint32_t ASumValue) = 0;
    virtual uint32_t Calc(bool AValue, uint32_t ASumValue) = 0;
    virtual uint32_t Calc(int32_t AValue, uint32_t ASumValue) = 0;
    virtual uint32_t Calc(int64_t AValue, uint32_t ASumValue) = 0;
    virtual uint32_t Calc(double AValue, uint32_t ASumValue) = 0;
    virtual uint32_t Calc(const void* AValue, int64_t ALen, uint32_t ASumValue) = 0;
};

class THbCheckSumCRC32 : public TInterfacedObject, public virtual IHbCheckSum32 {
    HB_CLASS(THbCheckSumCRC32, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    uint32_t Calc(const QString& AText, uint32_t ASumValue) override;
    uint32_t Calc(const QByteArray& AText, uint32_t ASumValue) override;
    uint32_t Calc(TDateTime ADateTime, uint32_t ASumValue) override;
    uint32_t Calc(bool AValue, uint32_t ASumValue) override;
    uint32_t Calc(int32_t AValue, uint32_t ASumValue) override;
    uint32_t Calc(int64_t AValue, uint32_t ASumValue) override;
    uint32_t Calc(double AValue, uint32_t ASumValue) override;
    uint32_t Calc(const void* AValue, int64_t ALen, uint32_t ASumValue) override;
};
