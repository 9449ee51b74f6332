// What a terminal (or whatever sits on the other end of it) sends the
// text-mode editor: the input is cut at random places into reads, some
// after the escape timeout, as a slow link delivers it.
#include "FuzzSupport.h"
#include "platform/console/TerminalInput.h"

CARV_FUZZ_TARGET()
{
    TTerminalInputDecoder decoder;
    std::deque<TInputRecord> records;
    uint32_t now = 0;
    qsizetype at = 0;
    while (at < bytes.size()) {
        // a byte says how much comes in this read and how long after the last one
        const uint8_t step = uint8_t(bytes[at++]);
        const qsizetype length = qMin<qsizetype>(step & 0x1F, bytes.size() - at);
        now += (step & 0x20) ? TTerminalInputDecoder::EscapeTimeoutMs + 1 : 1;
        decoder.Feed(bytes.mid(at, length), now);
        at += length;
        decoder.Decode(now, records);
        if (records.size() > 4096)
            records.clear();
    }
    decoder.Decode(now + TTerminalInputDecoder::EscapeTimeoutMs + 1, records);
    FUZZ_CHECK(!decoder.HasPartial());
}
