// The e-document workbook store as a received file reaches it: recognised,
// read by the reader its kind names, and the notes read written again and
// read back as the same notes.
#include "FuzzSupport.h"
#include "enote/model/intake/uDocument.Storage.h"
#include "enote/model/intake/uELPIntakeRegistry.h"
#include "platform/rtl/Streams.h"

namespace {

QByteArray Saved(const TDocumentEditDataList& notes)
{
    QList<TObject*> items;
    for (TDocumentEditData* n : notes)
        items << n;
    return TELPDocumentsStorage::SaveToBytes(items, QStringLiteral("ELPDocCountry"));
}

} // namespace

CARV_FUZZ_TARGET(qputenv("HB_APPDIR", QByteArray(CARV_BINARY_DIR)); RegisterELPIntakeServices())
{
    TDocumentEditDataList notes(true);
    TMemoryStream stream(bytes);
    TELPDocumentsStorage::Load(notes, stream);
    if (notes.Count() == 0)
        return;
    // what is written reads back to the same notes, written alike again
    const QByteArray saved = Saved(notes);
    TDocumentEditDataList back(true);
    TMemoryStream again(saved);
    TELPDocumentsStorage::Load(back, again);
    FUZZ_CHECK(back.Count() == notes.Count());
    FUZZ_CHECK(Saved(back) == saved);
}
