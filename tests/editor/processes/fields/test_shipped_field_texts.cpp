// The shipped structure files against the shipped texts: every field whose
// editor takes its masks, items or text from the numbered texts finds them,
// and a table line's masks hold the whole value and fit the field's place.
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvBufElem.h"
#include "editor/processes/fields/uRvEditMask.h"
#include "editor/processes/fields/uRvFieldEditorFactory.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

QString Text(int32_t ANumber)
{
    static IPtr<IRvAppTeksty> teksty = LoadRvAppTeksty(QStringLiteral(TEXTUI_RESOURCE_FILE));
    return teksty->Tekst(ANumber);
}

int32_t NameNumber(const TBuforElemInfo& AField)
{
    bool ok = false;
    const int32_t n = AField.Nazwa.trimmed().toInt(&ok);
    return ok ? n : 0;
}

}  // namespace

TEST(ShippedFieldTexts, EveryFieldOfATextKindFindsItsTextsAndItsMasksHoldTheValue)
{
    const QStringList files =
        QDir(QStringLiteral(CARV_STRUCT_DIR)).entryList({QStringLiteral("*.wsp")}, QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 22);
    int tableLines = 0;
    for (const QString& file : files) {
        TBufElemList layout;
        layout.LoadFromFile(QDir(QStringLiteral(CARV_STRUCT_DIR)).filePath(file));
        for (int i = 1; i <= layout.Count(); ++i) {
            const TBuforElemInfo& f = *layout.GetEl(i);
            const int32_t n = NameNumber(f);
            const std::string where = QStringLiteral("%1 field %2 (%3), nazwa %4")
                                          .arg(file)
                                          .arg(i)
                                          .arg(f.Pole, f.Nazwa)
                                          .toStdString();
            switch (f.Rodzaj) {
            case 2:
            case 11: {
                // n picks 8000+n, 8100+n and 8200+n: beyond 99 they would be
                // another field's texts
                ASSERT_TRUE(n >= 1 && n <= 99) << where;
                ASSERT_FALSE(Text(8000 + n).isEmpty()) << where;
                int32_t maxLen = 0;
                const QStringList masks = TableLineMasks(n, f.Len, Text, maxLen);
                EXPECT_EQ(maxLen, f.Len) << where << ": the line would cut the value";
                for (const QString& m : masks) {
                    TEditMask mask(m);
                    int32_t data = 0;
                    for (int32_t s = 0; s < mask.SectionsCount(); ++s)
                        data += mask.Section(s).DataLength;
                    EXPECT_EQ(data, f.Len) << where << ": mask \"" << m.toStdString() << "\"";
                    EXPECT_LE(mask.GetMask().size(), f.R.Right - f.R.Left)
                        << where << ": mask \"" << m.toStdString() << "\" wider than the field's place";
                }
                ++tableLines;
                break;
            }
            case 3:
                ASSERT_TRUE(n >= 1 && n <= 99) << where;
                EXPECT_FALSE(Text(8300 + n).isEmpty()) << where;
                break;
            case 5:
            case 6:
            case 8:
                // without a number the editor shows no text, which is allowed
                ASSERT_LE(n, 99) << where;
                if (n >= 1) {
                    EXPECT_FALSE(Text(8000 + n).isEmpty()) << where;
                }
                break;
            default:
                break;
            }
        }
    }
    // the wagon-number lines of the notes, annexes and lists are table lines
    EXPECT_GT(tableLines, 0);
}
