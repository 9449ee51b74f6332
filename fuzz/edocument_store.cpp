// The e-document workbook store as a received file reaches it: recognised,
// read by the reader its kind names, and the notes read written again and
// read back as the same notes.
#include "FuzzSupport.h"
#include "documents/contract/HbCheckSum.h"
#include "enote/model/intake/uDocument.Storage.h"
#include "enote/model/intake/uELPIntakeRegistry.h"
#include "platform/rtl/Streams.h"

CARV_FUZZ_TARGET(qputenv("HB_APPDIR", QByteArray(CARV_BINARY_DIR)); RegisterELPIntakeServices())
{
    TDocumentEditDataList notes(true);
    TMemoryStream stream(bytes);
    TELPDocumentsStorage::Load(notes, stream);
    if (notes.Count() == 0)
        return;
    const QByteArray saved = TELPDocumentsStorage::SaveToBytes(
        [&] {
            QList<TObject*> items;
            for (TDocumentEditData* n : notes)
                items << n;
            return items;
        }(),
        QStringLiteral("ELPDocCountry"));
    TDocumentEditDataList back(true);
    TMemoryStream again(saved);
    TELPDocumentsStorage::Load(back, again);
    FUZZ_CHECK(back.Count() == notes.Count());
    IPtr<IHbCheckSum32> sum(new THbCheckSumCRC32);
    for (int i = 0; i < notes.Count(); ++i)
        FUZZ_CHECK(back[i]->CalcCheckSum(sum.get(), 0) == notes[i]->CalcCheckSum(sum.get(), 0));
}
