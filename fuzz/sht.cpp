// The workbook file (.sht): both readers, which must agree, and the
// workbook written from what was read, which must read back to the same
// bytes when written again (the writer leaves out what XML cannot hold,
// so the first read may hold more than any written file).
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

// The workbook as the system writes it; empty when a field name is no XML name.
QByteArray Written(const TShtWorkbook& workbook)
{
    QList<TShtWorkbookSheetRef> sheets;
    for (const TShtWorkbookSheet& s : workbook.Sheets)
        sheets.append({s.Data, nullptr});
    try {
        return ShtWorkbookToXml(workbook.Id, 0, sheets);
    } catch (const EShtXmlError&) {
        return QByteArray();
    }
}

} // namespace

CARV_FUZZ_TARGET()
{
    const TShtWorkbook read = ShtReadWorkbook(bytes);
    FUZZ_CHECK(SameSheets(read, ShtReadWorkbookTree(bytes)));
    const QByteArray written = Written(read);
    if (written.isEmpty())
        return;
    const TShtWorkbook back = ShtReadWorkbook(written);
    FUZZ_CHECK(back.Sheets.size() == read.Sheets.size());
    FUZZ_CHECK(Written(back) == written);
}
