/*
 * Checks the document buffer: writing and reading fields by index or by group and line, the used
 * length kept for a field, moving and pouring lines within a group, and the change mark, copying
 * and identity. Most tests share a six-field layout with a three-line group, a sub-field and a
 * field without data. A document needs its layout and its buffer size before fields can be
 * written, which SetUp provides. Two further tests build their own layouts and compare raw
 * buffers, so that a write outside its field shows up.
 */
#include "LayoutBuilder.h"
#include "editor/model/uRvDokDane.h"
#include <QSet>
#include <gtest/gtest.h>

namespace {

// NUL characters count towards the length of a QString, so Nuls(5) differs from an empty text. The
// expectations use this to tell a blanked field from one never written.
QString Nuls(int n)
{
    return QString(n, QChar(0));
}

class DokDaneTest : public ::testing::Test {
protected:
    // 1: (1,1) len 10; 2: (1,2) len 10; 3: (1,3) len 10; 4: (2,1) len 20;
    // 5: sub-field of 4 at offset 5 len 6 (group 3); 6: (2,2) len 8 kind 5
    void SetUp() override
    {
        L = BuildLayout({{1, 10, 1, "A1"}, {1, 10, 1, "A2"}, {1, 10, 1, "A3"}, {2, 20, 1, "B"},
                         {3, 6, 0, "", 4, 5}, {2, 8, 5, "N"}});
        D.SetStructInfo(L.get());
        D.SetFieldSize(L->DataBufferSize(false));
    }
    std::unique_ptr<TBufElemList> L;
    TRvDokDane D;
};

}  // namespace

// The used length does not shrink: after eight characters a text of three still reads as eight,
// with five NULs at the end. Callers who want the bare text use GetStrTrim, here addressed by
// group and line.
TEST_F(DokDaneTest, ShorterTextKeepsTheUsedLength)
{
    D.SetStr(1, QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(D.UsedLength(1), 8);
    D.SetStr(1, QStringLiteral("ABC"));
    EXPECT_EQ(D.UsedLength(1), 8);
    EXPECT_EQ(D.GetStr(1), QStringLiteral("ABC") + Nuls(5));
    EXPECT_EQ(D.GetStrTrim(1, 1), QStringLiteral("ABC"));
    // the characters past the used length are NUL too
    EXPECT_EQ(QString(reinterpret_cast<const QChar*>(D.Field() + L->GetEl(1)->BufPos), 10),
              QStringLiteral("ABC") + Nuls(7));
}

TEST_F(DokDaneTest, EmptyTextNeedsTheClearOption)
{
    D.SetStr(1, QStringLiteral("XY"));
    // A plain empty text is ignored and leaves "XY" in place. With kSetStrClear the characters
    // become NUL, but the used length stays 2, so GetStr returns two NULs while IsEmpty is true.
    D.SetStr(1, QString());
    EXPECT_EQ(D.GetStr(1), QStringLiteral("XY"));
    D.SetStr(1, QString(), kSetStrClear);
    EXPECT_EQ(D.GetStr(1), Nuls(2));
    EXPECT_TRUE(D.IsEmpty(1));
}

TEST_F(DokDaneTest, TextIsCutToTheFieldLength)
{
    // Of thirteen characters the first ten are kept. The surplus is dropped and does not reach
    // field 2 of the same group.
    D.SetStr(1, QStringLiteral("0123456789ABC"));
    EXPECT_EQ(D.GetStr(1), QStringLiteral("0123456789"));
    EXPECT_EQ(D.GetStr(2), QString());
}

TEST_F(DokDaneTest, SubFieldWriteBlanksTheOwnerBeforeIt)
{
    // The sub-field lies at offset 5 of field 4, so three characters make the owner's used length
    // 5 + 3 = 8, with five blanks in front. The sub-field's own used length follows from the
    // owner's: 8 - 5 = 3.
    D.SetStr(5, QStringLiteral("XYZ"));
    EXPECT_EQ(D.UsedLength(4), 8);
    EXPECT_EQ(D.GetStr(4), QStringLiteral("     XYZ"));
    EXPECT_EQ(D.GetStr(5), QStringLiteral("XYZ"));
    EXPECT_EQ(D.UsedLength(5), 3);
    // a full owner: the sub-field's used length is capped at its length
    D.SetStr(4, QString(20, u'q'));
    // The owner now uses 20 characters, which would leave 15 from offset 5 on, more than the
    // sub-field's length of 6.
    EXPECT_EQ(D.UsedLength(5), 6);
}

TEST_F(DokDaneTest, FieldWithoutDataReadsEmpty)
{
    // Field 6 is of a kind that keeps no data: writing to it does not throw and stores nothing.
    D.SetStr(6, QStringLiteral("abc"));
    EXPECT_EQ(D.GetStr(6), QString());
    EXPECT_TRUE(D.IsEmpty(6));
}

// Reading and writing treat a missing field differently, and the tests pin each case. A write
// throws with the valid range, a read by index 0 throws with another text, and a read by a missing
// group and line gives an empty text. IsEmpty throws for a missing group and line but is true for
// an index out of range.
TEST_F(DokDaneTest, IndexErrorsCarryTheSystemTexts)
{
    try {
        D.SetStr(7, QStringLiteral("x"));
        FAIL();
    } catch (const EFieldNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nieprawidłowa wartość indeksu: 7. Dopuszczalny zakres: 1-6."));
    }
    try {
        D.GetStr(0);
        FAIL();
    } catch (const EFieldNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono pola o indeksie: 0"));
    }
    EXPECT_EQ(D.GetStr(9, 1), QString());
    EXPECT_THROW(D.IsEmpty(9, 1), EFieldNotFound);
    EXPECT_TRUE(D.IsEmpty(42));
    EXPECT_THROW(D.SetStr(9, 1, 0, QStringLiteral("x")), EFieldNotFound);
}

TEST_F(DokDaneTest, NumbersIgnoreThousandSeparatorsAndFallBack)
{
    // Blanks are dropped wherever they stand, so " 1 234 " reads as 1234. Text that is not a
    // number, and an empty field, give the fallback -5.
    struct Row {
        const char* Text;
        int Int;
    } rows[] = {{" 1 234 ", 1234}, {"12", 12}, {"x1", -5}, {"", -5}};
    for (const Row& r : rows) {
        D.SetStr(1, QString(), kSetStrClear);
        // The last row is an empty text, which SetStr takes only with the clear option.
        D.SetStr(1, QString::fromLatin1(r.Text), kSetStrClear);
        EXPECT_EQ(D.GetIntDef(1, -5), r.Int) << r.Text;
    }
    D.SetStr(1, QStringLiteral("1 234"), kSetStrClear);
    EXPECT_EQ(D.GetIntDef(1, 1, 0), 1234);
    EXPECT_EQ(D.GetIntDef(9, 9, 7), 7);
    EXPECT_EQ(D.GetCurrDef(9, 9, Currency::FromInt64(3)), Currency::FromInt64(3));
}

TEST_F(DokDaneTest, GroupFlowTextLeavesNoEmptySeparators)
{
    D.SetStr(1, QStringLiteral("A"));
    D.SetStr(3, QStringLiteral("B  "));
    EXPECT_EQ(D.GetGroupFlowText(1, QStringLiteral("\r\n")), QStringLiteral("A\r\nB"));
    EXPECT_EQ(D.GroupFirstFreeLine(1, -1), 4);
    D.ClearField(1, 3);
    EXPECT_EQ(D.GroupFirstFreeLine(1, -1), 2);
}

TEST_F(DokDaneTest, GroupLinesMoveUpAndDown)
{
    D.SetStr(1, QStringLiteral("a"));
    D.SetStr(2, QStringLiteral("b"));
    D.SetStr(3, QStringLiteral("c"));
    D.GroupLineInsert(1, 1);
    EXPECT_TRUE(D.IsEmpty(1));
    EXPECT_EQ(D.GetStrTrim(1, 2), QStringLiteral("a"));
    EXPECT_EQ(D.GetStrTrim(1, 3), QStringLiteral("b"));
    D.GroupLineDelete(1, 1);
    EXPECT_EQ(D.GetStrTrim(1, 1), QStringLiteral("a"));
    EXPECT_EQ(D.GetStrTrim(1, 2), QStringLiteral("b"));
    EXPECT_TRUE(D.IsEmpty(1, 3));
}

TEST_F(DokDaneTest, PouringWordsBreaksAtTheLastBlank)
{
    const int used = D.WriteText(QStringLiteral("Ala ma kota"), 1, 8, -1, 1, srPrzelejWyrazy);
    EXPECT_EQ(used, 11);
    EXPECT_EQ(D.GetStr(1).left(8), QStringLiteral("Ala ma ") + Nuls(1));
    EXPECT_EQ(RvTrimRight(D.GetStr(2)), QStringLiteral("kota"));
    EXPECT_TRUE(D.IsEmpty(3));
}

TEST_F(DokDaneTest, PouringStopsAtLineBreaks)
{
    const int used = D.WriteText(QStringLiteral("ab\r\ncdefghijklmno"), 1, -1, 2, 1, srPrzelej);
    EXPECT_EQ(RvTrimRight(D.GetStr(1)), QStringLiteral("ab"));
    EXPECT_EQ(RvTrimRight(D.GetStr(2)), QStringLiteral("cdefghijkl"));
    EXPECT_EQ(used, 14);
    EXPECT_EQ(D.WriteText(QStringLiteral("x"), 1, -1, 0, 1, srPrzelej), 0);
}

TEST_F(DokDaneTest, ChangeMarkFollowsTheBuffer)
{
    // A document that has just received its buffer already counts as changed, so ChangedClear has
    // to come before the mark can tell anything.
    EXPECT_TRUE(D.Changed());
    D.ChangedClear();
    EXPECT_FALSE(D.Changed());
    D.SetStr(2, QStringLiteral("z"));
    EXPECT_TRUE(D.Changed());
}

TEST_F(DokDaneTest, BufferSizeIsSetOnce)
{
    // Setting the same size again is allowed; a different one throws, as the buffer is already
    // laid out.
    EXPECT_NO_THROW(D.SetFieldSize(L->DataBufferSize(false)));
    try {
        D.SetFieldSize(10);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("FieldSize already initialized"));
    }
}

TEST_F(DokDaneTest, CopyAndCloneTakeTheOtherDocumentsValues)
{
    D.SetStr(1, QStringLiteral("one"));
    D.SetStr(4, QStringLiteral("four"));
    TRvDokDane c;
    // The clone gets its buffer and size from the source, so SetFieldSize is not called for it. It
    // keeps an identity of its own.
    c.Clone(D);
    c.SetStructInfo(L.get());
    EXPECT_EQ(c.GetStr(1), QStringLiteral("one"));
    EXPECT_NE(c.ID(), D.ID());

    TRvDokDane e;
    e.SetStructInfo(L.get());
    e.SetFieldSize(L->DataBufferSize(false));
    e.SetStr(2, QStringLiteral("keep"));
    // With a group number only that group is copied: field 4 of group 2 arrives and field 2 of
    // group 1 stays. The full copy below also takes over empty fields and so wipes "keep".
    e.Copy(D, 2);
    EXPECT_EQ(RvTrimRight(e.GetStr(4).remove(QChar(0))), QStringLiteral("four"));
    EXPECT_EQ(e.GetStr(2), QStringLiteral("keep"));
    e.Copy(D);
    EXPECT_EQ(e.GetStr(2).remove(QChar(0)), QString());
    e.Clear();
    EXPECT_TRUE(e.IsEmpty(4));
}

// A field is copied and its rest blanked in whole stores, the last one
// overlapping: each length the stores divide differently, a text of every
// length up to the field's, written over a longer one, must leave NULs after
// it and the fields on either side as they were.
TEST(DokDaneFieldWrites, TextAndItsBlankRestStayInTheField)
{
    for (const int len : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 2048, 2049, 3000}) {
        SCOPED_TRACE(len);
        auto L = BuildLayout({{1, 3, 1, "P"}, {2, len, 1, "F"}, {3, 3, 1, "Q"}});
        TRvDokDane D;
        D.SetStructInfo(L.get());
        D.SetFieldSize(L->DataBufferSize(false));
        D.SetStr(1, QStringLiteral("ppp"));
        D.SetStr(3, QStringLiteral("qqq"));
        // The place of a field is worked out once from the layout and then reused for the writes
        // by place.
        const TRvDokDane::TFieldPlace place = TRvDokDane::PlaceOf(*L, 2);
        const QString full(len, u'x');
        std::vector<int> sizes;
        // Short fields try each text length. Long ones step by 97, so for 2048 the sizes run from
        // 0 to 2037; len - 1 is added after the loop to cover a rest of one character.
        for (int n = 0; n <= len; n += len > 40 ? 97 : 1)
            sizes.push_back(n);
        sizes.push_back(len - 1);
        for (const int n : sizes) {
            SCOPED_TRACE(n);
            QString text(n, u'a');
            for (int k = 0; k < n; ++k)
                text[k] = QChar(u'a' + k % 26);
            const auto field = [&] { return QString(reinterpret_cast<const QChar*>(D.Field() + L->GetEl(2)->BufPos), len); };
            // The field is filled with x before each write, so a character that is not blanked
            // afterwards shows up as an x.
            D.SetStrAt(place, full.constData(), full.size());
            D.SetStrAt(place, text.constData(), text.size());
            EXPECT_EQ(field(), text + Nuls(len - n));
            D.SetStrAt(place, full.constData(), full.size());
            // The text holds only the letters a to z, whose Latin-1 bytes are also their UTF-8
            // bytes.
            ASSERT_TRUE(D.SetUtf8At(place, text.toLatin1().constData(), size_t(n)));
            EXPECT_EQ(field(), text + Nuls(len - n));
            EXPECT_EQ(D.GetStr(1), QStringLiteral("ppp"));
            EXPECT_EQ(D.GetStr(3), QStringLiteral("qqq"));
        }
    }
}

// UTF-8 decoded straight into a field reads as the text Qt's decoder makes
// of it, wherever a Polish letter or a character beyond the BMP falls among
// the ASCII the decoder takes in blocks, and wherever the field ends.
TEST(DokDaneFieldWrites, Utf8ReadsAsItsText)
{
    // Nothing, then sequences of two, three and four bytes. The four-byte one becomes two UTF-16
    // units, so a field may end in the middle of it: with length 3 and two letters in front, only
    // its first unit fits.
    const std::vector<QByteArray> inserts{QByteArray(), QByteArray("\xC4\x99"), QByteArray("\xE2\x82\xAC"),
                                          QByteArray("\xF0\x9F\x9A\x82")};
    for (const int len : {3, 4, 5, 8, 15, 16, 17, 33}) {
        auto L = BuildLayout({{1, 2, 1, "P"}, {2, len, 1, "F"}, {3, 2, 1, "Q"}});
        const TRvDokDane::TFieldPlace place = TRvDokDane::PlaceOf(*L, 2);
        for (const QByteArray& insert : inserts) {
            for (int ascii = 0; ascii <= 40; ++ascii) {
                // The insert is tried at each position among the letters. Without an insert the
                // positions would all be alike, so the step leaves the loop after one pass.
                for (int at = 0; at <= ascii; at += insert.isEmpty() ? ascii + 1 : 1) {
                    QByteArray bytes;
                    for (int k = 0; k < ascii; ++k)
                        bytes += char('A' + k % 26);
                    bytes.insert(at, insert);
                    // The trace carries the field length and the bytes in hex, enough to repeat a
                    // failing combination by hand.
                    SCOPED_TRACE(QString::fromLatin1("len %1 bytes %2").arg(len).arg(QString::fromLatin1(bytes.toHex())).toStdString());
                    TRvDokDane byText, byBytes;
                    for (TRvDokDane* d : {&byText, &byBytes}) {
                        d->SetStructInfo(L.get());
                        d->SetFieldSize(L->DataBufferSize(false));
                        d->SetStr(1, QStringLiteral("pp"));
                        d->SetStr(3, QStringLiteral("qq"));
                    }
                    const QString text = QString::fromUtf8(bytes);
                    byText.SetStrAt(place, text.constData(), text.size());
                    ASSERT_TRUE(byBytes.SetUtf8At(place, bytes.constData(), size_t(bytes.size())));
                    const size_t units = size_t(L->DataBufferSize(false)) / 2;
                    // The two buffers are compared whole, so the neighbouring fields and the units
                    // holding no text must match as well.
                    EXPECT_TRUE(std::equal(byText.Field(), byText.Field() + units, byBytes.Field()));
                }
            }
        }
    }
}

TEST(DokDane, NewDocumentsHaveDistinctRandomIdentities)
{
    QSet<QUuid> seen;
    for (int i = 0; i < 1000; ++i) {
        const TRvDokDane d;
        // The identity exists from construction, before any layout or buffer is set, and carries
        // the version and variant marks of a random UUID.
        EXPECT_EQ(d.ID().version(), QUuid::Random);
        EXPECT_EQ(d.ID().variant(), QUuid::DCE);
        seen.insert(d.ID());
    }
    EXPECT_EQ(seen.size(), 1000);
}
