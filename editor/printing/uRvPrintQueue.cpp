/*
 * Stores the units of a print job, writes escape sequences into it and decodes them into driver
 * calls. The decorator and PrintQueueDecode share one layout: 27, the code, then its operands, one
 * unit each. A change to a code's operands has to be made on both sides, or the units that follow
 * are misread.
 */
#include "editor/printing/uRvPrintQueue.h"
#include "editor/printing/drivers/uPrintDriverBase.h"

void TPrintQueue::Clear()
{
    FData.clear();
    FHead = 0;
}

char16_t TPrintQueue::Dequeue(int ASkipCount)
{
    if (ASkipCount > 0)
        Skip(ASkipCount);
    if (IsEmpty()) {
        Clear();
        throw EPrintQueueEmpty(QStringLiteral("Unbalanced stack or queue operation"));
    }
    // Taking a unit only moves the head; the storage is freed when the last unit has gone.
    const char16_t c = FData.at(FHead++).unicode();
    if (FHead >= FData.size())
        Clear();
    return c;
}

void TPrintQueue::Skip(int ACount)
{
    // Asking for more than is left empties the queue before raising, so no half-read sequence
    // remains for the next decoding.
    if (ACount > Count()) {
        Clear();
        throw EPrintQueueEmpty(QStringLiteral("Unbalanced stack or queue operation"));
    }
    FHead += ACount;
    if (FHead >= FData.size())
        Clear();
}

void TPrintQueueDecorator::Code(uint16_t ACode, std::initializer_list<uint16_t> AOperands)
{
    QString s;
    s.reserve(2 + qsizetype(AOperands.size()));
    // Code 5 with operands 40 and 2 becomes the units 27, 5, 40, 2.
    s += QChar(char16_t(27));
    s += QChar(char16_t(ACode));
    for (uint16_t v : AOperands)
        s += QChar(char16_t(v));
    FQueue->Enqueue(s);
}

bool PrintQueueDecode(TPrintQueue& AQueue, TPrintDriverBase& ADriver)
{
    while (!AQueue.IsEmpty()) {
        // a run of text goes to the driver in one call
        const QString text = AQueue.DequeueText();
        if (!text.isEmpty()) {
            ADriver.PrintChars(text);
            continue;
        }
        AQueue.Dequeue();  // the code's escape
        ADriver.PrintCodeBefore();
        const uint16_t code = AQueue.Dequeue();
        switch (code) {
        case 1: ADriver.PrintCodeSelectPicaCondensed(); break;
        case 2: ADriver.PrintCodeSelectElite(); break;
        case 3: ADriver.PrintCodeSelectPica(); break;
        case 4: ADriver.PrintCodeLineFeed(AQueue.DequeueWord()); break;
        case 5: {
            // The operands are read into locals because C++ does not fix the order in which call
            // arguments are evaluated. InsertGotoPos(40) queues 40 and pitch 2, which reaches the
            // driver as 3 and 40.
            const uint16_t pos = AQueue.DequeueWord();
            const uint16_t pitch = AQueue.DequeueWord();
            ADriver.PrintCodeGotoPos(pitch + 1, pos, false);
            break;
        }
        case 6: ADriver.PrintCodeCRLF(); break;
        case 7: ADriver.PrintCodeFormFeed(); break;
        case 8: ADriver.PrintCodeBackSpace(); break;
        case 9: return true;
        // Margins are queued as a zero and then the value; Dequeue(1) skips the zero, so 0, 8
        // gives 8.
        case 10: ADriver.PrintCodeMarginLeft(uint8_t(AQueue.Dequeue(1))); break;
        case 11: ADriver.PrintCodeMarginRight(uint8_t(AQueue.Dequeue(1))); break;
        case 12: ADriver.PrintCodeClearBuffer(); break;
        case 13: ADriver.PrintCodeBiDirectional(); break;
        case 15: ADriver.PrintCodeBackFeed(AQueue.DequeueWord()); break;
        case 16: {
            // The unit is queued before the length, while the driver takes the length first.
            const uint16_t unit = AQueue.Dequeue();
            const uint16_t len = AQueue.Dequeue();
            ADriver.PrintCodeSetPageLength(uint8_t(len), uint8_t(unit));
            break;
        }
        case 17: ADriver.PrintCodeDoubleHeightBegin(); break;
        case 18: ADriver.PrintCodeDoubleHeightEnd(); break;
        case 19: ADriver.PrintCodeRotate(AQueue.Dequeue()); break;
        case 20: ADriver.PrintCodeSetPageCode(); break;
        case 21: ADriver.PrintCodeCR(); break;
        // These codes carry one operand; it is dropped so that it is not printed as text.
        case 22: case 23: AQueue.Skip(1); break;
        case 24: ADriver.PrintCodeBoldBegin(); break;
        case 25: ADriver.PrintCodeUnderlineBegin(); break;
        case 26: ADriver.PrintCodeBoldEnd(); break;
        case 27: ADriver.PrintCodeUnderlineEnd(); break;
        case 28: ADriver.PrintCodeSelectEliteCondensed(); break;
        case 29: ADriver.PrintCodeGotoPosMetric(AQueue.DequeueWord()); break;
        // An unknown code consumes no operands; whatever follows is decoded as text or as the next
        // code.
        default: break;
        }
        ADriver.PrintCodeAfter();
    }
    return false;
}
