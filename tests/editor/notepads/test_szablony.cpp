// The notepad entries list and the entry-name validator.
#include "editor/model/LayoutBuilder.h"
#include "editor/model/RvModelTestEnv.h"
#include "editor/notepads/uRvDocSzablony.h"

// The initializer runs before main, so the environment is registered before any test starts.
// GoogleTest takes the ownership and deletes it.
static ::testing::Environment* const gRvModelEnvironment = ::testing::AddGlobalTestEnvironment(new TRvModelEnvironment);

namespace {

class SzablonyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests of this fixture work on names, ids and counts; the fields serve to give an
        // entry a valid layout.
        auto layout = BuildLayout({{1, 5, 1, "A"}, {1, 5, 1, "B"}});
        L.SetStructInfo(layout.release());
        L.SetDocumentId(QStringLiteral("LP"));
    }
    void Names(const QStringList& names)
    {
        // AddNew writes the index of the new entry into i. The name is set through it, since in a
        // sorted list the new entry need not be the last.
        for (const QString& n : names) {
            int i = -1;
            L.AddNew(&i);
            L.SetNames(i, n);
        }
    }
    TDocumentsListTemplates L;
};

}  // namespace

TEST(SzablonyCrc, IsCrc32Bzip2InUpperCaseHex)
{
    // The digits 1 to 9 are the customary check input for CRC variants; the common zlib CRC-32
    // would give CBF43926 here. The empty input shows that leading zeros are kept, always eight
    // digits.
    EXPECT_EQ(RvDocSzablonyCRC(QByteArray("123456789")), QStringLiteral("FC891918"));
    EXPECT_EQ(RvDocSzablonyCRC(QByteArray()), QStringLiteral("00000000"));
}

TEST_F(SzablonyTest, AddNewNamesByTheCountEvenWhenTheNameIsTaken)
{
    // With three entries present the new one is the fourth and is called "Notatnik 4", though
    // entry 0 has that name already. The list lets duplicates in; finding them is left to the
    // validator.
    Names({QStringLiteral("Notatnik 4"), QStringLiteral("b"), QStringLiteral("c")});
    int i = -1;
    L.AddNew(&i);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(L.GetNames(3), QStringLiteral("Notatnik 4"));
    EXPECT_TRUE(L.GetIds(3).IsClear());
    TDocumentsList plain;
    // Both lists share one layout. Without this the plain list would delete it too when it goes
    // out of scope.
    plain.SetStructInfoOwn(false);
    plain.SetStructInfo(L.StructInfo());
    EXPECT_EQ(L.GetBufferSize(), plain.GetBufferSize() + 104);

    TSzablonyNazwaValidator v(&L, false);
    v.SetCurrDocumentIndex(3);
    EXPECT_FALSE(v.IsValid(QStringLiteral("notatnik 4")));  // entry 0 has it
    try {
        // Error throws for the text last given to IsValid, so the message shows the name as typed,
        // in lower case.
        v.Error();
        FAIL();
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nazwa: notatnik 4 jest użyta dla innej pozycji notatnika.\rWpisz inną nazwę pozycji."));
    }
}

TEST_F(SzablonyTest, NamesCompareAsciiLettersWithoutCaseAndPolishLettersExactly)
{
    Names({QStringLiteral("Łódź"), QStringLiteral("Kraków")});
    // "KRAKóW" finds "Kraków" because its ó is already in lower case and the other letters are
    // ASCII; "KRAKÓW" does not, as Ó and ó count as different letters.
    const struct {
        const char* text;
        int index;
    } cases[] = {{"KRAKóW", 1}, {"kraków", 1}, {"KRAKÓW", -1}, {"łódź", -1}, {"ŁÓDŹ", -1}, {"Łódź", 0}, {"Krakow", -1}};
    // No current entry is set, so each name that the list finds must be refused.
    TSzablonyNazwaValidator v(&L, false);
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(L.IndexOfName(text), c.index) << c.text;
        EXPECT_EQ(v.IsValid(text), c.index < 0) << c.text;
    }
    // the entry being edited may keep its name
    v.SetCurrDocumentIndex(1);
    EXPECT_TRUE(v.IsValid(QStringLiteral("KRAKóW")));
    EXPECT_FALSE(v.IsValid(QStringLiteral("  ")));
    EXPECT_EQ(v.Blad(), snbPusty);
    EXPECT_THROW(v.Error(), HbException);
    // while disabled everything passes; one enable per disable restores it
    v.DisableValidation();
    v.DisableValidation();
    EXPECT_TRUE(v.IsValid(QString()));
    v.EnableValidation();
    EXPECT_TRUE(v.IsValid(QString()));
    v.EnableValidation();
    v.EnableValidation();  // extra: nothing
    EXPECT_FALSE(v.IsValid(QString()));
    // The second argument lets a blank name pass.
    TSzablonyNazwaValidator empty(&L, true);
    EXPECT_TRUE(empty.IsValid(QString()));
}

TEST_F(SzablonyTest, FirstInvalidIndexIsTheFirstBlankName)
{
    Names({QStringLiteral("a"), QStringLiteral(" "), QStringLiteral("c"), QString()});
    // A name of spaces counts as blank, so the answer is 1 and not 3, the entry with no name at
    // all.
    EXPECT_EQ(L.FirstInvalidIndex(), 1);
    EXPECT_THROW(L.CheckItem(3), ERvDocSzablonyBrakSymbolu);
    L.SetNames(1, QStringLiteral("b"));
    L.SetNames(3, QStringLiteral("d"));
    EXPECT_EQ(L.FirstInvalidIndex(), -1);
}

TEST_F(SzablonyTest, DeletionsRecordStoredIdsOnceAndChangesFollowNamesAndCount)
{
    Names({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // An id set by hand makes the entry look stored, without a database.
    L.Objects(0)->SetId(Variant(7));
    L.ChangedClear();
    EXPECT_FALSE(L.Changed());
    L.SetNames(1, QStringLiteral("B"));  // a rename alone
    EXPECT_TRUE(L.Changed());
    L.ChangedClear();
    L.Delete(2);  // never stored
    EXPECT_TRUE(L.DeletedIds().isEmpty());
    EXPECT_TRUE(L.Changed());  // the count
    L.Delete(0);
    EXPECT_EQ(L.DeletedIds(), QList<Variant>({Variant(7)}));
    L.Clear();
    // The entry left had no id, so Clear adds nothing; the recorded 7 must stay for the next store
    // to delete its row.
    EXPECT_EQ(L.DeletedIds().size(), 1);  // kept by Clear
}

TEST_F(SzablonyTest, ASortedListOrdersByName)
{
    // Set before the entries are added, so each takes its place as it is named. Ą falls between a
    // and c, where comparing character codes would put it last.
    L.SetSorted(true);
    Names({QStringLiteral("c"), QStringLiteral("Ą"), QStringLiteral("a")});
    EXPECT_EQ(L.GetNames(0), QStringLiteral("a"));
    EXPECT_EQ(L.GetNames(1), QStringLiteral("Ą"));
    EXPECT_EQ(L.GetNames(2), QStringLiteral("c"));
}
