// The workbook file (.sht): both readers, which must agree, and a written
// workbook that must read back as itself.
#include "FuzzSupport.h"
#include "documents/workbook/uShtWorkbookXml.h"

namespace {

bool SameSheets(const TShtWorkbook& a, const TShtWorkbook& b)
{
    if (a.Id != b.Id || a.Sheets.size() != b.Sheets.size())
        return false;
    for (qsizetype i = 0; i < a.Sheets.size(); ++i)
        if (!(*a.Sheets[i].Data == *b.Sheets[i].Data) || a.Sheets[i].Attachments != b.Sheets[i].Attachments)
            return false;
    return true;
}

} // namespace

CARV_FUZZ_TARGET()
{
    const TShtWorkbook read = ShtReadWorkbook(bytes);
    FUZZ_CHECK(SameSheets(read, ShtReadWorkbookTree(bytes)));
    QList<TShtWorkbookSheetRef> sheets;
    for (const TShtWorkbookSheet& s : read.Sheets)
        sheets.append({s.Data, nullptr});
    QByteArray written;
    try {
        written = ShtWorkbookToXml(read.Id, 0, sheets);
    } catch (const EShtXmlError&) {
        return;  // a field name that is no XML name is not written
    }
    TShtWorkbook back = ShtReadWorkbook(written);
    for (TShtWorkbookSheet& s : back.Sheets)
        s.Attachments.clear();
    TShtWorkbook expected = read;
    for (TShtWorkbookSheet& s : expected.Sheets)
        s.Attachments.clear();
    FUZZ_CHECK(SameSheets(expected, back));
}
