#pragma once
// The print queue: one device-independent stream of 16-bit units, text to
// print and escape sequences (ESC, a code, its operands, one unit each) that
// stand for printer operations. Producers write through IRvPrintQueue; the
// print manager decodes the stream once into driver operations.
//
// Ownership: the print manager owns the queue; the decorator only refers
// to it.

#include "editor/model/uRvBufElem.h"
#include "framework/HbClasses.h"
#include <QString>

class TPrintDriverBase;

// TFontPitch (editor/model/uRvBufElem.h): 0 pica, 1 elite, 2 pica
// condensed, 3 elite condensed.
enum TLengthType : uint8_t { ltCale, ltWiersze };

// "Unbalanced stack or queue operation": a unit taken from an empty queue.
HB_DECLARE_EXCEPTION(EPrintQueueEmpty, EListError)

// A first-in first-out queue of characters.
class TPrintQueue {
public:
    bool IsEmpty() const { return FHead >= FData.size(); }
    qsizetype Count() const { return FData.size() - FHead; }
    void Clear();
    // Appends the characters of the text in order.
    void Enqueue(const QString& AText) { FData += AText; }
    // Discards ASkipCount units first, then removes and returns the front.
    char16_t Dequeue(int ASkipCount = 0);
    uint16_t DequeueWord(int ASkipCount = 0) { return Dequeue(ASkipCount); }
    void Skip(int ACount);
    // The units not yet taken.
    QString Peek() const { return FData.mid(FHead); }
    // Removes and returns the units up to the next code (27) or the end.
    QString DequeueText()
    {
        qsizetype end = FData.indexOf(QChar(27), FHead);
        if (end < 0)
            end = FData.size();
        QString t = FData.mid(FHead, end - FHead);
        FHead = end;
        return t;
    }

private:
    QString FData;
    qsizetype FHead = 0;
};

struct IRvPrintQueue : virtual IInterface {
    HB_INTERFACE_NAMED(IRvPrintQueue)
    virtual void Clear() = 0;
    virtual void Enqueue(const QString& AText) = 0;
    virtual void InsertBack(int32_t ASize) = 0;
    virtual void InsertBackspace() = 0;
    virtual void InsertBiDirectional() = 0;
    virtual void InsertClearBuffer() = 0;
    virtual void InsertCR() = 0;
    virtual void InsertCRLF() = 0;
    virtual void InsertElite() = 0;
    virtual void InsertEliteCondensed() = 0;
    virtual void InsertEnd2Height() = 0;
    virtual void InsertEndBold() = 0;
    virtual void InsertEndUnderline() = 0;
    virtual void InsertFormFeed() = 0;
    virtual void InsertGotoPos(uint16_t AValue) = 0;
    virtual void InsertGotoPosFont(uint16_t AValue, TFontPitch AFontPitch) = 0;
    virtual void InsertGotoPosMetric(uint16_t AValue) = 0;
    virtual void InsertLineFeed(uint16_t AValue) = 0;
    virtual void InsertMarginLeft(uint8_t AValue) = 0;
    virtual void InsertMarginRight(uint8_t AValue) = 0;
    virtual void InsertPageCode() = 0;
    virtual void InsertPageLength(uint8_t N, TLengthType Jednostka) = 0;
    virtual void InsertPica() = 0;
    virtual void InsertPicaCondensed() = 0;
    virtual void InsertStart2Height() = 0;
    virtual void InsertStartBold() = 0;
    virtual void InsertStartUnderline() = 0;
};

// The writer: each insert enqueues one whole escape sequence.
class TPrintQueueDecorator : public TInterfacedObject, public virtual IRvPrintQueue {
    HB_CLASS(TPrintQueueDecorator, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    explicit TPrintQueueDecorator(TPrintQueue* AQueue) : FQueue(AQueue) {}
    void Clear() override { FQueue->Clear(); }
    void Enqueue(const QString& AText) override { FQueue->Enqueue(AText); }
    void InsertBack(int32_t ASize) override { Code(15, {uint16_t(ASize)}); }
    void InsertBackspace() override { Code(8); }
    void InsertBiDirectional() override { Code(13); }
    void InsertClearBuffer() override { Code(12); }
    void InsertCR() override { Code(21); }
    void InsertCRLF() override { Code(6); }
    void InsertElite() override { Code(2); }
    void InsertEliteCondensed() override { Code(28); }
    void InsertEnd2Height() override { Code(18); }
    void InsertEndBold() override { Code(26); }
    void InsertEndUnderline() override { Code(27); }
    void InsertFormFeed() override { Code(7); }
    void InsertGotoPos(uint16_t AValue) override { InsertGotoPosFont(AValue, fpCondensedPica); }
    void InsertGotoPosFont(uint16_t AValue, TFontPitch AFontPitch) override { Code(5, {AValue, uint16_t(AFontPitch)}); }
    void InsertGotoPosMetric(uint16_t AValue) override { Code(29, {AValue}); }
    void InsertLineFeed(uint16_t AValue) override { Code(4, {AValue}); }
    void InsertMarginLeft(uint8_t AValue) override { Code(10, {0, AValue}); }
    void InsertMarginRight(uint8_t AValue) override { Code(11, {0, AValue}); }
    void InsertPageCode() override { Code(20); }
    void InsertPageLength(uint8_t N, TLengthType Jednostka) override { Code(16, {uint16_t(Jednostka), N}); }
    void InsertPica() override { Code(3); }
    void InsertPicaCondensed() override { Code(1); }
    void InsertStart2Height() override { Code(17); }
    void InsertStartBold() override { Code(24); }
    void InsertStartUnderline() override { Code(25); }

private:
    void Code(uint16_t ACode, std::initializer_list<uint16_t> AOperands = {});
    TPrintQueue* FQueue;
};

// Decodes the queue from the front into operations of the driver until it
// is empty (false) or a code 9 ends the decoding (true; the rest stays).
// A sequence cut short raises EPrintQueueEmpty with the queue emptied.
bool PrintQueueDecode(TPrintQueue& AQueue, TPrintDriverBase& ADriver);
