// The carrier web API's answers: the first byte chooses the answer kind, the
// rest is the body as the server sends it. An answer read writes JSON that
// reads back as the same record.
#include "FuzzSupport.h"
#include "enote/service/HbELPPKPCargo.Api.Intf.h"
#include "enote/service/HbELPPKPCargo.Json.h"

namespace {

template <class T>
void Answer(const QByteArray& body)
{
    T record;
    if (!ELPRecordLoadJSON(record, body))
        return;
    const QByteArray saved = ELPRecordSaveJSON(record);
    T back;
    FUZZ_CHECK(ELPRecordLoadJSON(back, saved));
    FUZZ_CHECK(ELPRecordSaveJSON(back) == saved);
}

} // namespace

CARV_FUZZ_TARGET()
{
    if (bytes.isEmpty())
        return;
    const QByteArray body = bytes.mid(1);
    switch (uint8_t(bytes[0]) % 8) {
    case 0: return Answer<TELPCallResult>(body);
    case 1: return Answer<TELPShipmentsIn>(body);
    case 2: return Answer<TELPShipmentsAdvice>(body);
    case 3: return Answer<TELPDictionaryDataResult<TELPDictionaryGeneralItem>>(body);
    case 4: return Answer<TELPShipmentReceiptResponse>(body);
    case 5: return Answer<TELPGroupStatusResponse>(body);
    case 6: return Answer<TELPShipmentStatusResult>(body);
    default: return Answer<TELPDictionariesResult>(body);
    }
}
