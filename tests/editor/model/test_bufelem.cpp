/*
 * Checks the list of field descriptors behind a document layout: how it is read from and written
 * to 69-byte records, how fields are looked up, and which layouts are refused. Layouts come from
 * BuildLayout, from bytes put together in a test, or from files on disk. Field indexes start at 1,
 * and a field of kind 0 has no storage of its own but lies inside the field its Ind names. Those
 * links exist only after FindVirtualBinds, so tests that ask for owners or real fields call it
 * after loading, while BuildLayout has already done so.
 */
#include "LayoutBuilder.h"
#include "editor/model/uRvDocXml.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

TEST(BufElem, RecordIsSixtyNineBytesAtTheGivenOffsets)
{
    // The gaps between offsets fix the room for names: Nazwa has 27 - 23 = 4 bytes and Pole 53 -
    // 27 = 26, the first byte of each being the length. Moving a member would make existing
    // structure files read wrongly.
    EXPECT_EQ(offsetof(TBuforElem, Len), 16u);
    EXPECT_EQ(offsetof(TBuforElem, Rodzaj), 18u);
    EXPECT_EQ(offsetof(TBuforElem, Numer), 21u);
    EXPECT_EQ(offsetof(TBuforElem, Nazwa), 23u);
    EXPECT_EQ(offsetof(TBuforElem, Pole), 27u);
    EXPECT_EQ(offsetof(TBuforElem, Typ), 53u);
    EXPECT_EQ(offsetof(TBuforElem, Size), 54u);
    EXPECT_EQ(offsetof(TBuforElem, Grupa), 56u);
    EXPECT_EQ(offsetof(TBuforElem, PicaCondensedLen), 61u);
    EXPECT_EQ(offsetof(TBuforElem, ClearY), 63u);
    EXPECT_EQ(offsetof(TBuforElem, Ind), 65u);
    EXPECT_EQ(offsetof(TBuforElem, Pos), 67u);
}

// Zero bytes are a whole number of records, so an empty file is a valid layout and not an error.
TEST(BufElem, EmptyFileGivesNoFieldsAndNoBuffer)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("empty.wsp"));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    TBufElemList l;
    l.LoadFromFile(name);
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.DataBufferSize(false), 0);
    EXPECT_EQ(l.GetLastNum(), 0);
}

TEST(BufElem, MissingOrTruncatedFileFails)
{
    QTemporaryDir dir;
    TBufElemList l;
    EXPECT_THROW(l.LoadFromFile(dir.filePath(QStringLiteral("none.wsp"))), EFOpenError);
    // 70 bytes are one record of 69 and one byte over, so the length cannot be a whole number of
    // records.
    EXPECT_THROW(l.LoadFromBytes(QByteArray(70, '\0')), EReadError);

    // files that do not read as a layout: each fails with its own message, nothing added
    auto sized = [&](const char* AName, qint64 ASize) {
        // Resizing gives the file its length without writing any content, which is enough because
        // the length alone must cause the refusal. The file closes when the lambda returns, before
        // any list opens it.
        QFile f(dir.filePath(QString::fromLatin1(AName)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(ASize));
        return f.fileName();
    };
    // A directory with a layout's name exists, yet cannot be opened as a file, so it has to fail
    // like a missing one.
    QDir(dir.path()).mkdir(QStringLiteral("sub.wsp"));
    const struct {
        QString File;
        QString Message;  // empty: the file system's
        bool Open;        // EFOpenError, else EReadError
    } rows[] = {
        {dir.filePath(QStringLiteral("none.wsp")), QString(), true},
        {sized("partial.wsp", 70), QStringLiteral("Niewłaściwa długość pliku struktury: 70"), false},
        {sized("long.wsp", qint64(kBuforElemSize) * 65535 + 69),
         QStringLiteral("Niewłaściwa długość pliku struktury: %1").arg(qint64(kBuforElemSize) * 65535 + 69), false},
        {dir.filePath(QStringLiteral("sub.wsp")), QString(), true},
    };
    // The "long" row is a whole number of records, 65536 of them, so it is refused for their count
    // and not for a remainder. Each row gets a fresh list, so a count of 0 afterwards shows that
    // the failed load added nothing.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.File.toStdString());
        TBufElemList t;
        try {
            t.LoadFromFile(r.File);
            ADD_FAILURE() << "no error";
        } catch (const EFOpenError& e) {
            EXPECT_TRUE(r.Open) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(r.File)));
        } catch (const EReadError& e) {
            EXPECT_FALSE(r.Open) << e.Message().toStdString();
            if (!r.Message.isEmpty()) {
                EXPECT_EQ(e.Message(), r.Message);
            }
        }
        EXPECT_EQ(t.Count(), 0);
    }
}

TEST(BufElem, FileRoundTripKeepsEveryFieldByteForByte)
{
    QByteArray bytes;
    for (int i = 0; i < 3; ++i) {
        TBuforElem r;
        // Every byte gets a value, including those no named member covers, so a byte dropped on
        // the way shows up. Adding i makes the three records differ, their names too, which
        // matters because a file with repeated names is refused.
        for (size_t k = 0; k < sizeof r; ++k)
            reinterpret_cast<uint8_t*>(&r)[k] = uint8_t(k * 7 + i);
        // The pattern would leave impossible lengths here, 161 + i for Nazwa and 189 + i for Pole,
        // so both are set to the most their fields hold.
        r.Nazwa[0] = 3;
        r.Pole[0] = 25;
        r.Pole[1] = char(0xA3);  // Ł in code page 1250
        bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
    TBufElemList l;
    l.LoadFromBytes(bytes);
    ASSERT_EQ(l.Count(), 3);
    EXPECT_TRUE(l.GetEl(1)->Pole.startsWith(QStringLiteral("Ł")));
    EXPECT_EQ(l.SaveToBytes(), bytes);

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("x.wsp"));
    l.SaveToFile(name);
    TBufElemList back;
    back.LoadFromFile(name);
    EXPECT_EQ(back.SaveToBytes(), bytes);
}

// A layout read again is a copy of the file's descriptors, whatever was done
// to a list read before, and a file rewritten in place (same size, maybe the
// same time stamp) gives its new fields; a list that has fields appends.
TEST(BufElem, AFileReadAgainGivesItsOwnFieldsEachTime)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("x.wsp"));
    // Truncating and writing under the same name keeps the path the same, so only the content
    // tells the new layout from the old.
    auto save = [&](const TBufElemList& AList) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(AList.SaveToBytes());
    };
    const auto layout = BuildLayout({{1, 10, 1, "A"}, {2, 20, 1, "B"}, {3, 5, 0, "C", 2, 5}, {1, 8, 1, "E"}});
    save(*layout);
    TBufElemList first;
    first.LoadFromFile(name);
    first.FindVirtualBinds();
    // These edits touch only the first list. If the second read shared its descriptors, it would
    // show Z and length 3 instead of B's neighbour A and length 20.
    first.GetEl(1)->Pole = QStringLiteral("Z");
    first.GetEl(2)->Len = 3;

    TBufElemList again;
    again.LoadFromFile(name);
    again.FindVirtualBinds();
    EXPECT_EQ(again.SaveToBytes(), layout->SaveToBytes());
    // Owner must point into the list that was asked. A pointer copied from another list would
    // dangle once that list is gone.
    EXPECT_EQ(again.GetEl(3)->Owner, again.GetEl(2));
    ASSERT_EQ(again.GetEl(2)->FVirtualFields.size(), 1u);
    EXPECT_EQ(again.GetEl(2)->FVirtualFields[0], again.GetEl(3));
    EXPECT_EQ(again.IndexOfElem(1, 2), 4);
    EXPECT_EQ(first.GetEl(3)->Owner, first.GetEl(2));
    EXPECT_EQ(first.IndexOfFieldName(QStringLiteral("A")), -1);

    // Only a name (B to Q) and a group number (1 to 4) change. Both files hold four records, 276
    // bytes, so the size cannot reveal the rewrite.
    const auto changed = BuildLayout({{1, 10, 1, "A"}, {2, 20, 1, "Q"}, {3, 5, 0, "C", 2, 5}, {4, 8, 1, "E"}});
    ASSERT_EQ(changed->SaveToBytes().size(), layout->SaveToBytes().size());
    save(*changed);
    TBufElemList after;
    after.LoadFromFile(name);
    EXPECT_EQ(after.SaveToBytes(), changed->SaveToBytes());
    EXPECT_EQ(after.IndexOfElem(4, 1), 4);
    EXPECT_EQ(after.IndexOfElem(1, 2), 0);

    TBufElemList more;
    TBuforElem rec;
    layout->GetEl(1)->GetData(rec);
    // The added record is named A, as is the first one in the file. The load still succeeds, so
    // names must be unique within a file, not across a list that is appended to. The file's A
    // becomes the second field of group 1, at index 2.
    more.Add(rec);
    more.LoadFromFile(name);
    ASSERT_EQ(more.Count(), 5);
    EXPECT_EQ(more.IndexOfElem(1, 2), 2);
    EXPECT_EQ(more.GetEl(5)->Pole, QStringLiteral("E"));
}

// The names of a layout read again are shared by every copy: one changed in
// place changes only itself, and a name kept stays whole after its list and
// the file's remembered descriptors are gone.
TEST(BufElem, NamesOfALayoutReadAgainOutliveItAndChangeAlone)
{
    QTemporaryDir dir;
    auto write = [&](const QString& AName, const QString& APole) {
        QFile f(dir.filePath(AName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(BuildLayout({{1, 10, 1, APole}, {2, 20, 1, QStringLiteral("Beta")}})->SaveToBytes());
    };
    write(QStringLiteral("x.wsp"), QStringLiteral("Alfa"));
    QString kept;
    {
        TBufElemList first, again;
        first.LoadFromFile(dir.filePath(QStringLiteral("x.wsp")));
        again.LoadFromFile(dir.filePath(QStringLiteral("x.wsp")));
        kept = again.GetEl(1)->Pole;
        // Writing through the index and appending both change the string in place, so the name
        // must detach from the shared copy first. The loop at the end reads the file again and
        // expects Beta.
        again.GetEl(2)->Pole[0] = u'Z';
        again.GetEl(2)->Pole.append(u'!');
        EXPECT_EQ(again.GetEl(2)->Pole, QStringLiteral("Zeta!"));
    }
    // more files than are remembered push the first one out
    for (int i = 0; i < 40; ++i) {
        const QString name = QStringLiteral("f%1.wsp").arg(i);
        write(name, QStringLiteral("P%1").arg(i));
        TBufElemList l;
        l.LoadFromFile(dir.filePath(name));
        // The second load appends to the same list, so index 3 is the first field of the repeated
        // read.
        l.LoadFromFile(dir.filePath(name));
        ASSERT_EQ(l.GetEl(3)->Pole, QStringLiteral("P%1").arg(i));
    }
    EXPECT_EQ(kept, QStringLiteral("Alfa"));
    // The first pass reads the file after the others pushed it out, the second reads it again
    // straight after.
    for (int n = 0; n < 2; ++n) {
        TBufElemList back;
        back.LoadFromFile(dir.filePath(QStringLiteral("x.wsp")));
        EXPECT_EQ(back.GetEl(1)->Pole, QStringLiteral("Alfa"));
        EXPECT_EQ(back.GetEl(2)->Pole, QStringLiteral("Beta"));
    }
}

TEST(BufElem, NamesAreCutToTheirShortStrings)
{
    TBuforElemInfo e;
    e.Pole = QString(30, u'A');
    e.Nazwa = QStringLiteral("12345");
    TBuforElem r;
    e.GetData(r);
    TBuforElemInfo back;
    back.SetData(r);
    EXPECT_EQ(back.Pole, QString(25, u'A'));
    EXPECT_EQ(back.Nazwa, QStringLiteral("123"));
}

// SetUp builds the layout anew for each test, so one test's changes never reach another. Storage
// fields start two units after the previous one ends, which puts fields 1, 2 and 5 at 2, 14 and
// 36. The sub-fields land inside field 2: 14 + 5 = 19, then 19 + 2 = 21.
class LayoutTest : public ::testing::Test {
protected:
    // 1: group 1 len 10; 2: group 2 len 20; 3: sub-field of 2 at 5 (group 3);
    // 4: sub-field of 3 at 2 (group 4, two levels deep); 5: group 1 len 8, kind 5
    void SetUp() override
    {
        L = BuildLayout({{1, 10, 1, "A"}, {2, 20, 1, "B"}, {3, 5, 0, "C", 2, 5}, {4, 2, 0, "D", 3, 2},
                         {1, 8, 5, "E"}});
    }
    std::unique_ptr<TBufElemList> L;
};

TEST_F(LayoutTest, SizesCountFieldsWithStorageOnly)
{
    // DataSize counts characters, 38 here. The buffer takes two bytes for each and four more per
    // storage field: 24 + 44 + 20 = 88. Sub-fields add nothing, since their characters belong to
    // the owner.
    EXPECT_EQ(L->DataSize(), 10 + 20 + 8);
    EXPECT_EQ(L->DataBufferSize(true), (10 * 2 + 4) + (20 * 2 + 4) + (8 * 2 + 4));
}

TEST_F(LayoutTest, LookUpsByGroupAndIndex)
{
    EXPECT_EQ(L->GetEl(5)->NrWGr, 2);
    EXPECT_EQ(L->IndexOfElem(1, 2), 5);
    // A failed search by group gives 0, which is no valid index, while a failed search by name
    // gives -1. Callers must test for the right one.
    EXPECT_EQ(L->IndexOfElem(1, 3), 0);
    EXPECT_EQ(L->FindElem(1, 3), nullptr);
    EXPECT_EQ(L->GetEl(0), nullptr);
    EXPECT_EQ(L->GetEl(6), nullptr);
    EXPECT_EQ(L->IndexOfFieldName(QStringLiteral("b")), 2);
    EXPECT_EQ(L->IndexOfFieldName(QStringLiteral("Z")), -1);
    EXPECT_EQ(L->CountOfElemInGroup(1, 0), 2);
    EXPECT_EQ(L->CountOfElemInGroup(1, 4), 1);
    EXPECT_EQ(L->CountOfElemToEndGr(1), 2);
    EXPECT_EQ(L->CountOfElemToEndGr(9), 0);
    // From field 1, a second argument of 1 leads to field 5, the next of group 1, while 0 takes
    // the very next field, 2. With nothing further on, the call throws instead of returning 0.
    EXPECT_EQ(L->IndexOfNextElemInGroup(1, 1), 5);
    EXPECT_EQ(L->IndexOfNextElemInGroup(1, 0), 2);
    // Caught by hand because the message is checked as well as the type.
    try {
        L->GetElem(9);
        FAIL();
    } catch (const EFieldNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono pola o indeksie: 9"));
    }
    try {
        L->GetElem(1, 3);
        FAIL();
    } catch (const EFieldNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono pola grupa: 1, nr w grupie: 3"));
    }
    EXPECT_THROW(L->IndexOfNextElemInGroup(5, 1), EFieldNotFound);
    EXPECT_THROW(L->IndexOfNextElemInGroup(9, 1), EFieldNotFound);
}

TEST_F(LayoutTest, VirtualFieldsKnowTheirOwnersAndPositions)
{
    const TBuforElemInfo* c = L->GetEl(3);
    const TBuforElemInfo* d = L->GetEl(4);
    EXPECT_EQ(c->Owner, L->GetEl(2));
    EXPECT_EQ(d->Owner, c);
    EXPECT_EQ(d->RealField(), L->GetEl(2));
    // A field with its own storage has no real field behind it, so the answer is null and not the
    // field itself.
    EXPECT_EQ(L->GetEl(2)->RealField(), nullptr);
    EXPECT_TRUE(L->GetEl(2)->HasVirtual());
    // Kind 5 reports no data, although its 8 characters still count in the sizes.
    EXPECT_FALSE(L->GetEl(5)->HasData());
    int off = -1;
    EXPECT_EQ(L->FieldPos(4, off), L->GetEl(2)->BufPos);
    // The offsets of all levels add up, 5 + 2 = 7, while the position returned is that of the
    // field with storage, 14.
    EXPECT_EQ(off, 7);
    EXPECT_EQ(L->FieldPos(1, off), 2);
    // The variable still held 7, so the 0 shows that the offset is written for storage fields too.
    EXPECT_EQ(off, 0);
    EXPECT_EQ(c->OwnerPhysCharPos(), 1);
    EXPECT_EQ(d->OwnerPhysCharPos(), 1);
}

TEST_F(LayoutTest, CurrentFieldFoundInANestedSubField)
{
    // field 2 is (group 2, nr 1); field 4 (group 4) lies at units +7, +8 of it
    EXPECT_TRUE(L->IsCurrentField(2, 2, 0, 1));
    EXPECT_TRUE(L->IsCurrentField(4, 2, 7, 1));
    EXPECT_TRUE(L->IsCurrentField(4, 2, 8, 1));
    EXPECT_FALSE(L->IsCurrentField(4, 2, 9, 1));
    // Field 3 starts at +5, so +4 is the last unit before it.
    EXPECT_TRUE(L->IsCurrentField(3, 2, 5, 1));
    EXPECT_FALSE(L->IsCurrentField(3, 2, 4, 1));
    EXPECT_FALSE(L->IsCurrentField(3, 7, 5, 1));
}

TEST(BufElem, CharactersPerPitch)
{
    TBuforElemInfo e;
    e.Len = 10;
    e.PicaLen = 12;
    e.ElitaLen = 14;
    EXPECT_EQ(e.CountOfChar(fpPica), 12);
    EXPECT_EQ(e.CountOfChar(fpElite), 14);
    // With no condensed length set, the count falls back to Len.
    EXPECT_EQ(e.CountOfChar(fpCondensedPica), 10);
    EXPECT_EQ(e.CountOfChar(fpCondensedElite), 10);
    // A condensed length of 0 sets no limit, so even 100 passes. Once it is 8, the limit includes
    // 8 itself.
    EXPECT_TRUE(e.LengthForPicaCondensedTest(100));
    e.PicaCondensedLen = 8;
    EXPECT_EQ(e.CountOfChar(fpCondensedPica), 8);
    EXPECT_FALSE(e.LengthForPicaCondensedTest(9));
    EXPECT_TRUE(e.LengthForPicaCondensedTest(8));
}

// Each field names the other as its owner, so a walk to the real field would never end. Add takes
// both records, and the loop is found only when the owners are bound.
TEST(BufElem, ALoopOfOwnersIsRefused)
{
    TBuforElemInfo a, b;
    a.Rodzaj = b.Rodzaj = 0;
    a.Ind = 2;
    b.Ind = 1;
    a.Len = b.Len = 1;
    TBufElemList l;
    TBuforElem r;
    a.GetData(r);
    l.Add(r);
    b.GetData(r);
    l.Add(r);
    EXPECT_THROW(l.FindVirtualBinds(), EFieldNotFound);
}

TEST(BufElem, ShippedStructuresCarryTheWorkbookNames)
{
    struct Row {
        const char* File;
        const char* Name;
    } rows[] = {{"LP.wsp", "NADAWCA____"}, {"LP_ZAL2002.wsp", "NUM_WAGON01"}, {"CIM2006.wsp", "GRAN.OBCIAZ"}};
    for (const Row& r : rows) {
        TBufElemList l;
        l.LoadFromFile(QDir(QStringLiteral(CARV_STRUCT_DIR)).filePath(QString::fromLatin1(r.File)));
        l.FindVirtualBinds();
        SCOPED_TRACE(r.File);
        // Above 0 rules out the -1 of an unknown name.
        EXPECT_GT(l.IndexOfFieldName(QString::fromLatin1(r.Name)), 0);
        // positions as the file must hold them
        int pos = 0;
        for (int i = 1; i <= l.Count(); ++i) {
            const TBuforElemInfo* e = l.GetEl(i);
            if (e->IsVirtual())
                continue;
            // Each storage field is preceded by two units, the same sum BuildLayout makes. A first
            // field of length 10 sits at 2 and the next at 14.
            pos += 2;
            ASSERT_EQ(e->BufPos, pos) << i;
            pos += e->Len;
        }
        // Positions count units of two bytes, hence the doubling.
        EXPECT_EQ(pos * 2, l.DataBufferSize(false));
    }
}

TEST(BufElem, FieldsNeedingMoreThanAMegabyteOfBufferAreRefused)
{
    // nine fields of 65535 characters: 1.2 MB in every document of the kind
    TBufElemList l;
    // 9 × 65535 characters of two bytes make 1,179,630 bytes, over the 1,048,576 of a megabyte.
    // The records themselves take only 621 bytes, so the file's length gives no hint.
    EXPECT_THROW(l.LoadFromFile(QStringLiteral(CARV_FIXTURES_DIR "/editor/model/fields-of-a-megabyte.wsp")), EReadError);
    EXPECT_EQ(l.Count(), 0);
}

TEST(BufElem, EveryShippedLayoutNamesEachAttributeOnce)
{
    const QDir dir(QStringLiteral(CARV_STRUCT_DIR));
    const QStringList files = dir.entryList({QStringLiteral("*.wsp")}, QDir::Files);
    // Without this an empty or wrong folder would pass, as the loop would have nothing to check.
    ASSERT_GE(files.size(), 3);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        TBufElemList l;
        l.LoadFromFile(dir.filePath(file));
        QSet<QString> names;
        for (int i = 1; i <= l.Count(); ++i) {
            // Names are compared in the form they take as attributes and without regard to case.
            // Fields without a name are skipped, since they may repeat.
            const QString name = RvFieldAttributeName(l.GetEl(i)->Pole).toCaseFolded();
            if (name.isEmpty())
                continue;
            EXPECT_FALSE(names.contains(name)) << name.toStdString();
            names.insert(name);
        }
    }
}

TEST(Rvwspgen, RefusesALayoutThatRepeatsAFieldName)
{
    QTemporaryDir dir;
    QProcess p;
    p.start(QStringLiteral(RVWSPGEN), {QStringLiteral(CARV_FIXTURES_DIR "/editor/model/repeated-name.wsp.txt"),
                                       dir.filePath(QStringLiteral("out.wsp"))});
    // The exit code and error text mean something only once the process has ended, so the test
    // stops here if it has not.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // The message has to lead to the source line and give the repeated name.
    EXPECT_TRUE(err.contains(QStringLiteral("repeated-name.wsp.txt:4:"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("R58_P_UM___"))) << err.toStdString();
    // A refused layout must leave no output behind that could be taken for a good one.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.wsp"))));
}

// Two fields of one name would share one value in exchange files (a line of
// a multi-line field lost on save): such a file is refused on load, names
// compared as the exchange writes them; unnamed fields may repeat.
TEST(BufElem, AFileThatNamesTwoFieldsAlikeIsRefused)
{
    struct TCase {
        const char* what;
        std::vector<const char*> names;
        bool refused;
    } cases[] = {
        {"the same name twice", {"UWAGI_1", "UWAGI_2", "UWAGI_1"}, true},
        {"names apart only in case", {"Uwagi", "UWAGI"}, true},
        {"a blank the exchange writes as _", {"UWAGI_A", "UWAGI A "}, true},
        {"unnamed fields", {"", "A", "", " "}, false},
        {"every name once", {"A", "B", "AB"}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes;
        for (const char* name : c.names) {
            TBuforElem r{};
            r.Len = 1;
            r.Rodzaj = 1;
            // The length byte alone ends the name, as no terminator is copied. Names in the table
            // must therefore fit in 25 characters.
            r.Pole[0] = uint8_t(std::strlen(name));
            std::memcpy(r.Pole + 1, name, std::strlen(name));
            bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
        }
        TBufElemList l;
        if (!c.refused) {
            EXPECT_NO_THROW(l.LoadFromBytes(bytes));
            continue;
        }
        try {
            l.LoadFromBytes(bytes);
            ADD_FAILURE() << "loaded";
        } catch (const EReadError& e) {
            // The error gives the number of the field that repeats a name, not of the one that had
            // it first. In the refused rows that is the last field, 3, 2 and 2, so the row's size
            // serves as the number; a new refused row must also put its repeat last.
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Pole %1 pliku struktury powtarza nazwę pola ")
                                                   .arg(c.names.size())))
                << e.Message().toStdString();
        }
        // Fields read before the repeat are not kept either.
        EXPECT_EQ(l.Count(), 0);
    }
}
