// The index file of an older notepad: its three forms, names in the old
// files' code, the limit of 99 records, and files that are no index.
#include "editor/model/uNotatnikIndeks.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Eight bytes come before the name, its length sits at byte 8, the text starts at byte 9 and zeros
// follow. A name too long for the record makes the array grow and the final left cuts it back,
// while the length byte keeps the full count: 40 letters in 31 bytes leave 22.
QByteArray Record(int size, const QByteArray& name)
{
    QByteArray r(size, '\0');
    r[0] = 7;  // the two values before the name are not names
    r[4] = 9;
    r[8] = char(name.size());
    r.replace(9, name.size(), name);
    return r.left(size);
}

// A version of 0 writes no version word, so the first record starts at byte 0.
QByteArray Index(int version, int size, const QList<QByteArray>& names)
{
    QByteArray d;
    if (version)
        d.append(char(version)).append('\0');
    for (const QByteArray& n : names)
        d += Record(size, n);
    return d;
}

// The literal is split because a d straight after \xA2 would be read as another digit of the
// escape.
const QByteArray kLodz("\x9C\xA2" "d\xA6", 4);  // "Łódź" in the old files' code

}  // namespace

TEST(NotatnikIndeks, ReadsEachFormAndSkipsEmptyNames)
{
    const struct {
        const char* name;
        QByteArray data;
        QStringList expected;
    } cases[] = {
        {"version 2, 32-byte records", Index(2, 32, {"Kowalski", "", kLodz}), {"Kowalski", QStringLiteral("Łódź")}},
        {"version 3, 33-byte records", Index(3, 33, {"A", "B"}), {"A", "B"}},
        {"31-byte records without a version", Index(0, 31, {"Jeden", "Dwa"}), {"Jeden", "Dwa"}},
        {"a name longer than its record is cut", Index(0, 31, {QByteArray(40, 'x')}), {QString(22, u'x')}},
        {"no index at all", QByteArray("abc"), {}},
        {"empty file", QByteArray(), {}},
        {"a partial record after the version word", Index(2, 32, {"A"}).left(20), {}},
    };
    for (const auto& c : cases) {
        TNotatnikIndeks i;
        i.WczytajZDanych(c.data);
        EXPECT_EQ(i.Nazwy(), c.expected) << c.name;
        // One past the last entry must give an empty string, also when nothing was read.
        EXPECT_EQ(i.NazwaPozycji(i.Liczba()), QString()) << c.name;
    }
}

TEST(NotatnikIndeks, ReadsAtMost99RecordsAndAsManyAsAsked)
{
    QList<QByteArray> names;
    for (int n = 1; n <= 120; ++n)
        names << QByteArray::number(n);
    TNotatnikIndeks i;
    i.WczytajZDanych(Index(3, 33, names));
    EXPECT_EQ(i.Liczba(), 99);
    EXPECT_EQ(i.NazwaPozycji(98), QStringLiteral("99"));
    // The second read replaces the 99 entries instead of adding to them.
    i.WczytajZDanych(Index(3, 33, names), 5);
    EXPECT_EQ(i.Liczba(), 5);
}

TEST(NotatnikIndeks, AMissingFileGivesNoEntriesOrTheFileErrorWhenAsked)
{
    QTemporaryDir dir;
    TNotatnikIndeks i;
    i.Init(dir.filePath(QStringLiteral("brak.idx")));
    i.Wczytaj();
    EXPECT_EQ(i.Liczba(), 0);
    // The second argument turns the missing file into an exception; the plain call above just ends
    // with an empty list.
    EXPECT_ANY_THROW(i.Wczytaj(-1, true));
    QFile f(dir.filePath(QStringLiteral("n.idx")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Index(2, 32, {"Kowalski"}));
    f.close();
    i.Init(f.fileName());
    i.Wczytaj(-1, true);
    EXPECT_EQ(i.Nazwy(), QStringList({QStringLiteral("Kowalski")}));
}
