// CSV files imported into notes and data sets: every value of every record
// in each of its typed forms.
#include "FuzzSupport.h"
#include "editor/model/HbCSVParser.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Streams.h"
#include <algorithm>

CARV_FUZZ_TARGET()
{
    // the first byte chooses the options: header line, separator, quotes
    if (bytes.isEmpty())
        return;
    const uint8_t options = uint8_t(bytes[0]);
    THbCSVParser parser;
    parser.Options()->SetFieldNamesInFirstLine(options & 1);
    parser.Options()->SetSeparator(options & 2 ? QStringLiteral(",") : QStringLiteral(";"));
    parser.Options()->SetUseDoubleQuotes(options & 8);
    TMemoryStream stream(bytes.mid(1));
    parser.LoadFromStream(stream, options & 4 ? teAnsi : teUTF8);
    const int count = std::min(parser.RecordCount(), 2000);
    for (int r = 1; r <= count; ++r) {
        parser.SetRecNo(r);
        for (int i = 0; i < parser.Values().size() && i < 200; ++i) {
            (void)parser.GetValueAsString(i);
            for (int kind = 0; kind < 3; ++kind) {
                try {
                    if (kind == 0)
                        (void)parser.GetValueAsInt(i);
                    else if (kind == 1)
                        (void)parser.GetValueAsFloat(i);
                    else
                        (void)parser.GetValueAsDateTime(i);
                } catch (const Exception&) {
                    // a value of another type: its own conversion error
                }
            }
        }
    }
    for (const QString& name : parser.FieldNames())
        (void)parser.FieldIndex(name);
}
