/*
 * Checks how a bag of typed properties and a table of enumeration names behave as seen from
 * outside. The property tests set a value through its typed accessor and then look at the clear
 * flag, the changed flag, the text form and the change event, which move together. The ini tests
 * add a temporary file and compare it byte for byte after a load, edit and save. The enumeration
 * tests cover lookup by name and synonym, and the order in which names are listed. Each test
 * builds its own bag or table, while exact message texts are part of what is fixed here.
 */
#include "framework/HbGenerics.Utils.h"
#include "framework/HbProperties.h"
#include "platform/rtl/Format.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(PropertyBag, CurrencyZeroClearsAndReportsAChange)
{
    THbProperties bag;
    THbProperty* p = bag.Items(bag.Add("Kwota", "", pkCurrency));
    int changes = 0;
    p->SetOnChangeAfter([&](THbProperty*) { ++changes; });
    p->SetAsCurrency(Currency(12));
    // The flag and the counter are both reset, so the single change expected below can come only
    // from assigning zero.
    p->ClearChanged();
    changes = 0;
    p->SetAsCurrency(Currency(0));
    EXPECT_TRUE(p->IsClear());
    EXPECT_TRUE(p->Changed());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(p->AsString(), "");

    THbProperty* f = bag.Items(bag.Add("Waga", "", pkFloat));
    // Zero in a float property is an ordinary value and stays set, unlike zero in the currency
    // property above, which clears it.
    f->SetAsFloat(0);
    EXPECT_FALSE(f->IsClear());
    EXPECT_EQ(f->AsFloat(), 0.0);
}

TEST(PropertyBag, ClearedIntegerReadsEmptyAndZero)
{
    THbProperties bag;
    THbProperty* p = bag.Items(bag.Add("Ilość", "", pkInteger));
    p->SetAsInteger(5);
    p->Clear();
    EXPECT_EQ(p->AsString(), "");
    // A cleared integer still reads as 0, so a caller who must tell it from a stored 0 has to look
    // at the empty text, the Null variant or IsClear.
    EXPECT_EQ(p->AsInteger(), 0);
    EXPECT_TRUE(p->AsOleVariant().IsNull());
}

TEST(PropertyBag, SameValueTwiceFiresAgainUntilClearChanged)
{
    THbProperties bag;
    THbProperty* p = bag.Items(bag.Add("Nazwa", "", pkString));
    int changes = 0;
    p->SetOnChangeAfter([&](THbProperty*) { ++changes; });
    p->SetAsString("x");
    // While the property is marked as changed, an equal value fires the event again, so the count
    // reaches 2. Once ClearChanged has run, the same "x" is no change and the count stays at 2.
    p->SetAsString("x");
    EXPECT_EQ(changes, 2);
    p->ClearChanged();
    p->SetAsString("x");
    EXPECT_EQ(changes, 2);
}

TEST(PropertyBag, NamesAndLookup)
{
    THbProperties bag;
    bag.Add("Data wydania", "", pkDate);
    bag.Add("Nr", "NUMER", pkString);
    // Names that differ only in case may stand side by side. "NR" then matches both index 1 and
    // index 2, and the lookup below answers with the later one.
    bag.Add("nr", "", pkInteger);
    // With no field name given, one is made from the name with the space turned into an
    // underscore, and HasFieldName still reports false.
    EXPECT_EQ(bag.Items(0)->FieldName(), "Data_wydania");
    EXPECT_FALSE(bag.Items(0)->HasFieldName());
    EXPECT_EQ(bag.IndexOf("NR"), 2);
    // With true as the second argument the search goes by field name, again ignoring case: "numer"
    // finds NUMER at index 1.
    EXPECT_EQ(bag.IndexOf("numer", true), 1);
    try {
        bag.Values("Brak");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Na liście nie znaleziono elementu o nazwie: Brak"));
    }
    try {
        bag.Add("X", "", THbPropertyKind(9));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nieznany typ własności: 9 dla elementu: X"));
    }
}

TEST(PropertyBag, UnsupportedConversions)
{
    THbProperties bag;
    THbProperty* c = bag.Items(bag.Add("Kwota", "", pkCurrency));
    c->SetAsCurrency(Currency(3));
    try {
        c->SetAsString("4");
        FAIL();
    } catch (const ETypeNotSupported& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Type: String is not supported in property: Kwota of type: THbPropertyCurrency"));
    }
    // The refused string assignment must leave the earlier value of 3 in place.
    EXPECT_EQ(c->AsCurrency(), Currency(3));
    THbProperty* i = bag.Items(bag.Add("Ilość", "", pkInteger));
    EXPECT_THROW(i->AsCurrency(), ETypeNotSupported);
    THbProperty* d = bag.Items(bag.Add("Data", "", pkDate));
    // The whole part is the day and .75 is 18:00. The text of a date property shows the day alone.
    d->SetAsDateTime(TDateTime(45000.75));
    EXPECT_EQ(d->AsString(), DateToStr(TDateTime(45000)));
}

TEST(PropertyBag, ReadOnlyAfterCreation)
{
    class TParams : public THbProperties {
    protected:
        void CreateProperties() override
        {
            Add("Stała", "", pkString, true);
            Items(0)->SetAsString("początkowa");  // allowed while the bag builds itself
        }
    };
    // The bag is made through Create so that the CreateProperties override runs on a complete
    // TParams; a virtual call from the base constructor would not reach it. The read-only rule
    // applies once Create has returned.
    std::unique_ptr<TParams> bag(THbProperties::Create<TParams>());
    EXPECT_EQ(bag->Items(0)->AsString(), "początkowa");
    try {
        bag->Items(0)->SetAsString("inna");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Własność: Stała jest tylko do odczytu."));
    }
}

TEST(PropertyBag, AssignCopiesValuesAndClearState)
{
    THbProperties a, b;
    // A raw currency counts ten-thousandths, so 12345 stands for 1.2345 and uses every decimal
    // place that could be lost in a copy.
    a.Items(a.Add("Kwota", "KW", pkCurrency))->SetAsCurrency(Currency::FromRaw(12345));
    a.Add("Opis", "", pkString);
    // The target starts empty, so Assign has to create the items as well as copy their values.
    // Opis was not given a value and must arrive clear, not as a set empty string.
    b.Assign(&a);
    ASSERT_EQ(b.Count(), 2);
    EXPECT_EQ(b.Items(0)->AsCurrency(), Currency::FromRaw(12345));
    EXPECT_EQ(b.Items(0)->FieldName(), "KW");
    EXPECT_TRUE(b.Items(1)->IsClear());
}

class PropertyBagIni : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Write(const QByteArray& text)
    {
        QString name = QDir(dir.path()).filePath("druk.ini");
        QFile f(name);
        // Opened without text translation, so the CRLF line ends reach the disk as written. The
        // file is closed when f goes out of scope, before the caller opens it by name.
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return name;
    }
    static QByteArray Read(const QString& name)
    {
        QFile f(name);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

TEST_F(PropertyBagIni, SaveChangesOnlyTheChangedKey)
{
    // The comment line, the key Data_wydania that the bag does not know and the second section are
    // there to show that saving leaves foreign content alone.
    const QByteArray original = "; ustawienia\r\n[Druk]\r\nKopie=2\r\nKwota=12,50\r\nData_wydania=2024-01-05\r\n"
                                "Podpis=Jan\r\nDuplex=1\r\n[Inne]\r\nx=1\r\n";
    QString name = Write(original);
    THbProperties bag;
    bag.Add("Kopie", "", pkInteger);
    bag.Add("Kwota", "", pkCurrency);
    bag.Add("Podpis", "", pkString);
    bag.Add("Duplex", "", pkBoolean);
    bag.Add("Brak", "", pkString);
    {
        TMemIniFile ini(name);
        bag.LoadFromIniFile(&ini, "Druk");
    }
    EXPECT_EQ(bag.Values("Kopie")->AsInteger(), 2);
    // The decimal comma is understood: 12,50 becomes 125000 ten-thousandths.
    EXPECT_EQ(bag.Values("Kwota")->AsCurrency(), Currency::FromRaw(125000));
    EXPECT_EQ(bag.Values("Duplex")->AsInteger(), 1);
    EXPECT_TRUE(bag.Values("Brak")->IsClear());
    bag.Values("Podpis")->SetAsString("Anna");
    {
        // A second ini object rereads the file from disk. SaveToIniFile changes only its memory,
        // so UpdateFile has to follow before the bytes are compared.
        TMemIniFile ini(name);
        bag.SaveToIniFile(&ini, "Druk");
        ini.UpdateFile();
    }
    QByteArray expected = original;
    expected.replace("Podpis=Jan", "Podpis=Anna");
    // Brak was absent from the file and is still clear, yet saving adds it as an empty key at the
    // end of its own section, ahead of [Inne].
    expected.replace("Duplex=1\r\n", "Duplex=1\r\nBrak=\r\n");
    EXPECT_EQ(Read(name), expected);
}

TEST_F(PropertyBagIni, MissingIniOrSection)
{
    THbProperties bag;
    try {
        bag.LoadFromIniFile(nullptr, "Druk");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Wskaźnik na obiekt klasy TCustomIniFile nie jest zainicjalizowany."));
    }
    TMemIniFile ini(Write(""));
    try {
        // A section name made of spaces counts as no name.
        bag.SaveToIniFile(&ini, "  ");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie podano nazwy sekcji w pliku ini."));
    }
}

// ---------------------------------------------------------------- enumeration names

enum class TPaper { ppA4, ppA5, ppLetter };

TEST(EnumerationNames, SynonymsAreExactAndWinOverItemNames)
{
    IPtr<IHbEnumerationNames<int32_t>> n(new THbEnumerationNames<int32_t>);
    n->AddOrUpdate(1, "Jeden");
    n->AddOrUpdate(2, "dwa");
    n->AddSynonym("DWA", 1);
    int32_t v = 0;
    ASSERT_TRUE(n->FindValueByName("DWA", v));
    EXPECT_EQ(v, 1);  // the synonym wins over the item name in another case
    ASSERT_TRUE(n->FindValueByName("Dwa", v));
    EXPECT_EQ(v, 2);  // the synonym needs its exact case; the name does not
    EXPECT_EQ(n->ValueByNameDef("trzy", -1), -1);
    EXPECT_THROW(n->ValueByName("trzy"), EItemNotFound);
    EXPECT_EQ(n->Count(), 2);
}

TEST(EnumerationNames, SynonymWithTheSameHashIsNotTakenForAnother)
{
    // "A" and "jmq" share their string hash
    ASSERT_EQ(HashString("A", 0), HashString("jmq", 0));
    IPtr<IHbEnumerationNames<int32_t>> n(new THbEnumerationNames<int32_t>);
    n->AddOrUpdate(3, "jmq");
    n->AddSynonym("A", 7);
    int32_t v = 0;
    ASSERT_TRUE(n->FindValueByName("A", v));
    EXPECT_EQ(v, 7);
    ASSERT_TRUE(n->FindValueByName("jmq", v));
    EXPECT_EQ(v, 3);
    // The new synonym hides the item name of 3, and must not overwrite the synonym "A" that shares
    // its hash.
    n->AddSynonym("jmq", 9);
    ASSERT_TRUE(n->FindValueByName("jmq", v));
    EXPECT_EQ(v, 9);
    ASSERT_TRUE(n->FindValueByName("A", v));
    EXPECT_EQ(v, 7);
}

TEST(EnumerationNames, FillStringsIsOrderedById)
{
    IPtr<IHbEnumerationNames<QString>> n(new THbEnumerationNames<QString>);
    // The second "a" renames the first one in place, which leaves three entries; "A" is a separate
    // identifier and makes four.
    n->FromArray({{"c", "Trzeci"}, {"a", "Pierwszy"}, {"b", "Drugi"}, {"a", "Pierwszy bis"}});
    n->AddOrUpdate("A", "Duże A");
    EXPECT_EQ(n->Count(), 4);
    TStringList s;
    s.Add("już była");
    n->FillStrings(s);
    // FillStrings appends to what the list already holds and sorts by identifier with capitals
    // first: A, a, b, c. ToArray below keeps the order of insertion, so it starts with c.
    EXPECT_EQ(s.ToStringList(), (QStringList{"już była", "Duże A", "Pierwszy bis", "Drugi", "Trzeci"}));
    auto arr = n->ToArray();
    EXPECT_EQ(arr.first().Id, "c");
    EXPECT_EQ(arr[1].Name, "Pierwszy bis");
    try {
        n->NameOf("z");
        FAIL();
    } catch (const EItemNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono elementu o identyfikatorze: z"));
    }
}

TEST(EnumerationNames, EnumerationIdentifiers)
{
    RegisterEnumType<TPaper>("TPaper", {"ppA4", "ppA5", "ppLetter"});
    auto* impl = new THbEnumerationNames<TPaper>;
    IPtr<IHbEnumerationNames<TPaper>> n(impl);
    n->AddOrUpdate(TPaper::ppLetter, "Letter");
    n->AddOrUpdate(TPaper::ppA4, "A4");
    std::unique_ptr<TStringList> s(n->CreateStrings());
    EXPECT_EQ(s->ToStringList(), (QStringList{"A4", "Letter"}));
    // The longest identifier among the added items is ppLetter, with 8 characters.
    EXPECT_EQ(impl->GetCollection()->MaxIdValueLength(), 8);
    EXPECT_EQ(n->NameOfDef(TPaper::ppA5, "?"), "?");
}

} // namespace
