// A DBF file (weighbridge exports, legacy notes, dictionaries): the header
// and every field of every record, as the readers go through them.
#include "FuzzSupport.h"
#include "documents/workbook/HbDbf.h"
#include "platform/rtl/Streams.h"

CARV_FUZZ_TARGET()
{
    for (bool checkLength : {false, true}) try {
        TMemoryStream stream(bytes);
        std::unique_ptr<TDbfStream> dbf = TDbfStream::CreateRead(stream, checkLength);
        TListField& fields = dbf->Fields();
        for (uint32_t r = 0; r < dbf->GetRecNum() && r < 10000; ++r) {
            QByteArray record;
            dbf->ReadRec(&record, r);
            for (int f = 0; f < fields.Count(); ++f) {
                THbField* field = fields.Items(f);
                (void)field->AsString();
                (void)field->AsDateStr();
            }
        }
        for (dbf->Next(); !dbf->Eof(); dbf->Next())
            (void)dbf->Deleted();
    } catch (const Exception&) {
        // refused: the other reading may still take it
    }
}
