// The carrier's arrival documents: the store of letters, its key, the
// recogniser, and the readers of the three note kinds.

#include "ArrivalDoc.h"
#include "enote/recognition/uCommonDocRecognizeXML.h"
#include <gtest/gtest.h>

namespace {

using K = THbELPRubricId;

// Loads one document into a new store and hands the store back. An exception from LoadFromStream
// passes straight through, so the tests that expect a failure build the store themselves: they
// need it afterwards to see what the failed load left in it.
IPtr<IHbELPArrivalDocumentData> Store(const QByteArray& AXml)
{
    IPtr<IHbELPArrivalDocumentData> s(new THbELPArrivalDocumentDataXML());
    TMemoryStream m(AXml);
    s->LoadFromStream(m);
    return s;
}

// Turns a raised Exception into its text so that it can be compared with EXPECT_EQ. If nothing is
// raised the caller gets a phrase instead of an empty string, so a missing exception shows up as a
// readable mismatch.
template <class F>
QString MessageOf(F AFunc)
{
    try {
        AFunc();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("(nothing raised)");
}

} // namespace

TEST(ArrivalStore, LettersAreKeyedAndTheLastOneWins)
{
    // A letter is listed as box, box column, element, element column and value; the first four
    // follow the order of K::Create. The first two letters agree in all four, so the later value
    // replaces the earlier one.
    const auto s = Store(ArrivalXml(QStringLiteral("CIM"),
                                    {{12, 1, "5", 1, "first"}, {12, 1, "5", 1, "second"}, {12, 1, "05", 1, "other"}}));
    EXPECT_EQ(s->DocType(), QStringLiteral("CIM"));
    EXPECT_EQ(s->FindValue(K::Create(12, 1, "5", 1)), QStringLiteral("second"));
    EXPECT_EQ(s->FindValue(K::Create(12, 1, "05", 1)), QStringLiteral("other")) << "the element is compared exactly";
    const auto upper = Store(ArrivalXml(QStringLiteral("CIM"), {{1, 1, "1", 1, "x"}}, QStringLiteral("LETTER")));
    EXPECT_EQ(upper->FindValue(K::Create(1, 1, "1", 1)), QStringLiteral("x"));
    // a field whose name has another letter case is not found: the letter is ignored
    QByteArray bad = ArrivalXml(QStringLiteral("CIM"), {{1, 1, "1", 1, "x"}});
    // Both tags are renamed, so the XML stays well formed. With one of them left alone the load
    // would raise and the test would never get to the name check.
    bad.replace("<value>", "<Value>").replace("</value>", "</Value>");
    EXPECT_FALSE(Store(bad)->HasValue(K::Create(1, 1, "1", 1)));
}

TEST(ArrivalStore, NumbersThatAreNoBoxNumberRaise)
{
    // The message quotes the text as it stood in the document together with the field that held
    // it. The rows try letters, numbers above 32767 and a negative number.
    const struct {
        TLetter letter;
        const char* message;
    } cases[] = {
        {{"abc", "1", "1", "1", "x"}, "Nieprawidłowa wartość liczbowa: abc w elemencie: numberOfRubric"},
        {{"40000", "1", "1", "1", "x"}, "Nieprawidłowa wartość liczbowa: 40000 w elemencie: numberOfRubric"},
        // the low 16 bits of 65537 would be box 1
        {{"65537", "1", "1", "1", "x"}, "Nieprawidłowa wartość liczbowa: 65537 w elemencie: numberOfRubric"},
        {{"1", "x1", "1", "1", "x"}, "Nieprawidłowa wartość liczbowa: x1 w elemencie: numberOfColRubric"},
        {{"1", "1", "1", "-2", "x"}, "Nieprawidłowa wartość liczbowa: -2 w elemencie: numberOfColElement"},
    };
    for (const auto& c : cases) {
        IPtr<IHbELPArrivalDocumentData> s(new THbELPArrivalDocumentDataXML());
        // The good letter goes first, so the load breaks off after something has been stored. What
        // was read by then stays, the type included; a missing type or broken XML, in the next
        // test, leaves nothing.
        TMemoryStream m(ArrivalXml(QStringLiteral("CIM"), {{2, 1, "1", 1, "before"}, c.letter}));
        EXPECT_EQ(MessageOf([&] { s->LoadFromStream(m); }), QString::fromUtf8(c.message));
        EXPECT_EQ(s->FindValue(K::Create(2, 1, "1", 1)), QStringLiteral("before")) << "the letters before stay";
        EXPECT_EQ(s->DocType(), QStringLiteral("CIM"));
    }
    // The highest box number and box column still accepted are 32767 and 255. An element column of
    // 0 is legal too, and the SMGS annex below relies on it.
    EXPECT_EQ(Store(ArrivalXml(QStringLiteral("CIM"), {{32767, 255, "1", 0, "x"}}))->FindValue(K::Create(32767, 255, "1", 0)),
              QStringLiteral("x"));
}

TEST(ArrivalStore, ADocumentWithoutTypeOrNotWellFormedLeavesTheStoreEmpty)
{
    // One store serves the whole test. It is filled first, so finding it empty after the failed
    // load proves that the old letter was removed.
    IPtr<IHbELPArrivalDocumentData> s(new THbELPArrivalDocumentDataXML());
    {
        TMemoryStream m(ArrivalXml(QStringLiteral("CIM"), {{1, 1, "1", 1, "x"}}));
        s->LoadFromStream(m);
    }
    TMemoryStream noType(ArrivalXml(QString(), {{1, 1, "1", 1, "x"}}));
    EXPECT_EQ(MessageOf([&] { s->LoadFromStream(noType); }), QStringLiteral("Nie znaleziono elementu: type"));
    // Zero numbers and an empty element match anything, so this key asks whether the store holds
    // any letter at all.
    EXPECT_FALSE(s->HasValues(K::Create(0, 0, QString(), 0)));
    EXPECT_EQ(s->DocType(), QString());
    // XML cut off before its closing tags, no content, and binary bytes. The check covers the
    // fixed beginning of the message and leaves open what follows the colon.
    for (const char* junk : {"<arrival><type>CIM</type><letter>", "", "PK\x03\x04 binary"}) {
        TMemoryStream m{QByteArray(junk)};
        EXPECT_TRUE(MessageOf([&] { s->LoadFromStream(m); }).startsWith(QStringLiteral("Plik nie jest poprawnym dokumentem przybycia: ")))
            << junk;
        EXPECT_FALSE(s->HasValues(K::Create(0, 0, QString(), 0)));
    }
}

TEST(ArrivalStore, ValuesAsTheReadersAskForThem)
{
    const auto s = Store(ArrivalXml(QStringLiteral("CIM"), {{1, 1, "1", 1, "dwa\r\nwiersze\rtrzy\nx"},
                                                            {2, 1, "1", 1, "Ala<br>ma kota "},
                                                            {3, 1, "1", 1, " \t<BR>x<Br> "}}));
    // CR LF together count as one break and give one blank, not two; a lone CR or a lone LF gives
    // one as well.
    EXPECT_EQ(s->FindValue(K::Create(1, 1, "1", 1)), QStringLiteral("dwa wiersze trzy x"));
    EXPECT_EQ(s->FindValue(K::Create(2, 1, "1", 1)), QStringLiteral("Ala ma kota"));
    EXPECT_EQ(s->FindValueRaw(K::Create(2, 1, "1", 1)), QStringLiteral("Ala<br>ma kota "));
    // The br tag is known in any mix of capitals. Trimming has to come after the breaks have
    // turned into blanks, or blanks would remain on both sides of the x.
    EXPECT_EQ(s->FindValue(K::Create(3, 1, "1", 1)), QStringLiteral("x"));
    EXPECT_EQ(s->GetValue(K::Create(2, 1, "1", 1)), QStringLiteral("Ala ma kota"));
    // For a missing letter FindValue and FindValueRaw answer with an empty string, while GetValue
    // raises EItemNotFound.
    EXPECT_EQ(s->FindValue(K::Create(9, 1, "1", 1)), QString());
    EXPECT_EQ(s->FindValueRaw(K::Create(9, 1, "1", 1)), QString());
    EXPECT_THROW(s->GetValue(K::Create(9, 1, "1", 1)), EItemNotFound);
    EXPECT_TRUE(s->HasValue(K::Create(1, 1, "1", 1)));
    EXPECT_TRUE(s->HasValues(K::Create(2, 0, QString(), 0)));
    // A part of the key that is filled in has to match: box 2 has a letter in column 1 but none in
    // column 2.
    EXPECT_FALSE(s->HasValues(K::Create(2, 2, QString(), 0)));
}

TEST(ArrivalStore, CountsOfColumns)
{
    const auto s = Store(ArrivalXml(QStringLiteral("CIM"),
                                    {{211, 2, "12", 1, "a"}, {211, 2, "12", 2, "b"}, {211, 3, "12", 5, "c"},
                                     {211, 2, "13", 7, "d"}, {12, 1, "5", 1, "w1"}, {12, 3, "9", 1, "w3"},
                                     {12, 4, "9", 2, "not element column 1"}, {13, 9, "1", 1, "other box"}}));
    // Element 12 in box column 2 has element columns 1 and 2, so the answer is 2. The 5 belongs to
    // box column 3 and the 7 to element 13.
    EXPECT_EQ(s->MaxColElement(K::Create(211, 2, "12", 0)), 2);
    // Box column 0 takes in all columns, so the 5 from column 3 counts now.
    EXPECT_EQ(s->MaxColElement(K::Create(211, 0, "12", 9)), 5) << "its own element column is not used";
    // Here the element column 1 of the key does filter: column 3 has such a letter, while the
    // letter in column 4 has element column 2 and is passed over. With 0 in the next call that
    // filter is gone and the answer rises to 4.
    EXPECT_EQ(s->MaxColRubric(K::Create(12, 0, QString(), 1)), 3);
    EXPECT_EQ(s->MaxColRubric(K::Create(12, 7, QString(), 0)), 4) << "its own box column is not used";
    // A box without letters gives 0, so a loop from 1 up to the result does nothing.
    EXPECT_EQ(s->MaxColRubric(K::Create(14, 0, QString(), 0)), 0);
}

TEST(ArrivalKey, EqualKeysHashAlikeAndTheKeyTextKeepsItsSlots)
{
    EXPECT_EQ(K::Create(211, 2, "12", 1), K::Create(211, 2, "12", 1));
    EXPECT_NE(K::Create(211, 2, "12", 1), K::Create(211, 2, "12", 2));
    EXPECT_NE(K::Create(211, 2, "L9", 1), K::Create(211, 2, "l9", 1));
    // Equal keys must give equal hashes, or a hash lookup would miss a stored letter. Unequal keys
    // are not compared, since their hashes may coincide.
    EXPECT_EQ(K::Create(211, 2, "12", 1).HashCode(), K::Create(211, 2, "12", 1).HashCode());
    EXPECT_EQ(qHash(K::Create(211, 2, "12", 1)), qHash(K::Create(211, 2, "12", 1)));
    // Ten characters in four slots: the box right-aligned in four, the box column as two hex
    // digits, two characters of the element, the element column as two hex digits. So 211, 26,
    // 15A1, 255 becomes " 211", "1A", "A1", "FF"; of the longer element the last two characters
    // remain.
    EXPECT_EQ(K::Create(211, 26, "15A1", 255).KeyText(), QStringLiteral(" 2111AA1FF"));
    EXPECT_EQ(K::Create(1, 1, "1", 1).KeyText(), QStringLiteral("   101 101"));
    K k = K::Create(1, 2, "3", 4);
    k.Clear();
    EXPECT_EQ(k, K());
}

TEST(ArrivalRecognizer, TheRootNamespaceSourceAndType)
{
    const QString ns1 = HbELPPKPCargo::CarrierXmlSettings().ArrivalNamespaceURI1;
    const QString ns2 = HbELPPKPCargo::CarrierXmlSettings().ArrivalNamespaceURI2;
    // A document is recognised when its root is in one of the two namespaces, source and type are
    // both present and the XML is well formed. The prefix does not matter, nor does the letter
    // case of the namespace. Each refused row breaks one of these conditions, and the last is no
    // XML at all.
    const struct {
        QString xml;
        bool recognized;
        const char* id;
    } cases[] = {
        {"<a xmlns=\"" + ns1 + "\"><source/><type>CIM</type></a>", true, "CIM"},
        {"<p:a xmlns:p=\"" + ns2.toUpper() + "\"><source/><type>SMGS</type></p:a>", true, "SMGS"},
        {"<a xmlns=\"urn:other\"><source/><type>CIM</type></a>", false, ""},
        {"<a xmlns=\"" + ns1 + "\"><type>CIM</type></a>", false, ""},
        {"<a xmlns=\"" + ns1 + "\"><source/></a>", false, ""},
        {"<a xmlns=\"" + ns1 + "\"><source/><type>CIM</type>", false, ""},
        {"Zażółć", false, ""},
    };
    for (const auto& c : cases) {
        TMemoryStream m(c.xml.toUtf8());
        // The preset text shows that a refusal empties the identifier and does not leave the
        // caller with an old one.
        QString id = QStringLiteral("stale");
        EXPECT_EQ(THbDocTypeRecognizerELPArrival().Recognize(m, id), c.recognized) << c.xml.toStdString();
        EXPECT_EQ(id, QString::fromUtf8(c.id));
    }
}

// ---------------------------------------------------------------- readers

TEST(ArrivalReaders, ADocumentOfAnotherKindIsRefused)
{
    // The type is what decides here; the same single letter goes to all the readers.
    const QList<TLetter> one{{1, 1, "1", 1, "x"}};
    EXPECT_EQ(MessageOf([&] {
                  ReadArrival<THbELPPrzybycieListKrajOdczyt, THbELPPrzybycieListKrajDane>(QStringLiteral("CIM"), one);
              }),
              QStringLiteral("Dokumentu o identyfikatorze: CIM nie można odczytać klasą do odczytu listu krajowego."));
    EXPECT_EQ(MessageOf([&] {
                  ReadArrival<THbELPPrzybycieListCIMOdczyt, THbELPPrzybycieCIMDane>(QStringLiteral("SMGS"), one);
              }),
              QStringLiteral("Dokumentu o identyfikatorze: SMGS nie można odczytać klasą do odczytu listu CIM."));
    EXPECT_EQ(MessageOf([&] {
                  ReadArrival<THbELPPrzybycieListSMGSOdczyt, THbELPPrzybycieSMGSDane>(QStringLiteral("COUNTRY"), one);
              }),
              QStringLiteral("Dokumentu o identyfikatorze: COUNTRY nie można odczytać klasą do odczytu listu SMGS."));
    // The type is compared without regard to letter case. The extra parentheses keep the
    // preprocessor from taking the comma between the template arguments as a separator of macro
    // arguments.
    EXPECT_NO_THROW((ReadArrival<THbELPPrzybycieListKrajOdczyt, THbELPPrzybycieListKrajDane>(QStringLiteral("country"), one)));
}

TEST(ArrivalReaders, DomesticWagonsStatisticsAndEnclosure)
{
    const auto d = ReadArrival<THbELPPrzybycieListKrajOdczyt, THbELPPrzybycieListKrajDane>(
        QStringLiteral("COUNTRY"),
        {{3, 1, "1", 1, "51"}, {3, 1, "2", 1, "123456"}, {8, 1, "1", 1, "7x"}, {8, 1, "3", 1, "9"}, {8, 1, "S", 3, "-"},
         {12, 1, "5", 1, "33"}, {12, 1, "6", 1, "51"}, {12, 1, "7", 1, "2987655"}, {12, 1, "8", 1, "0"},
         {12, 3, "5", 1, "3"}, {12, 3, "9", 1, "S-12345"}, {12, 1, "L9", 1, "tara z belki"},
         {13, 1, "1", 1, "Węgiel"}, {13, 2, "1", 1, "kamienny "}, {17, 2, "1", 1, "X"}, {14, 1, "1", 1, "60000"}});
    EXPECT_EQ(d.StacjaNadaniaNumer, QStringLiteral("51 123456"));
    // as many characters as the box's highest element column
    EXPECT_EQ(d.Statystyka, QStringLiteral("7 9"));
    // The highest column of box 12 is 3, so there are three wagons although column 2 has no
    // letter. ASSERT stops the test here, because the entries are indexed next.
    ASSERT_EQ(d.Wagony.size(), 3);
    // Elements 5 to 8 are strung together: 33, 51, 2987655 and 0 make twelve characters.
    EXPECT_EQ(d.Wagony[0].Numer, QStringLiteral("335129876550"));
    EXPECT_EQ(d.Wagony[0].TowarMasaNadawcy, QStringLiteral("60000"));
    // Elements 5, 6 and 7 are padded to two, two and seven characters, the missing last digit adds
    // nothing: eleven blanks. In the third wagon the lone "3" is right-aligned in its slot of two,
    // so its place in the number is kept.
    EXPECT_EQ(d.Wagony[1].Numer, QString(11, u' '));
    EXPECT_EQ(d.Wagony[2].Numer, QStringLiteral(" 3         "));
    EXPECT_EQ(d.Wagony[2].Tara, QStringLiteral("S-12345"));
    // The S- in front of the third wagon's tare does not set this flag while L9 reads "tara z
    // belki". In the next record the flag is set although L9 says "z belki" there too.
    EXPECT_FALSE(d.WagonyTaraSprawdzona);
    // The columns of box 13 are joined with a blank and the end is trimmed.
    EXPECT_EQ(d.TowarNazwa, QStringLiteral("Węgiel kamienny"));
    EXPECT_EQ(d.OplatyOdbiorca, QStringLiteral("X"));
    EXPECT_FALSE(d.Zalacznik);

    const auto e = ReadArrival<THbELPPrzybycieListKrajOdczyt, THbELPPrzybycieListKrajDane>(
        QStringLiteral("COUNTRY"), {{12, 1, "L9", 1, "z belki"}, {201, 1, "5", 1, "x-123"}, {202, 1, "2", 1, "315154520123"},
                                    {202, 1, "3", 1, "S-23800"}, {202, 2, "18", 1, "Koks"}, {202, 2, "15", 1, "2"}});
    EXPECT_TRUE(e.Zalacznik);
    EXPECT_TRUE(e.WagonyTaraSprawdzona) << "the enclosure's mark wins";
    EXPECT_EQ(e.ZalacznikNumerNadania, QStringLiteral("x-123"));
    // Counted from the highest column of box 202, as the letter's own wagons are from box 12.
    ASSERT_EQ(e.ZalacznikWagony.size(), 2);
    EXPECT_EQ(e.ZalacznikWagony[0].Wagon.Tara, QStringLiteral("S-23800"));
    EXPECT_EQ(e.ZalacznikWagony[1].TowarNazwa, QStringLiteral("Koks"));
    EXPECT_EQ(e.ZalacznikWagony[1].Przybor.Liczba, QStringLiteral("2"));
}

TEST(ArrivalReaders, CimBoxesSplitsAndTheWagonList)
{
    const auto d = ReadArrival<THbELPPrzybycieListCIMOdczyt, THbELPPrzybycieCIMDane>(
        QStringLiteral("CIM"),
        {{30, 1, "2", 1, "T"}, {30, 1, "1", 1, "t"}, {14, 1, "99", 1, "3   DBC 80"}, {16, 1, "1", 1, "3 5"},
         {25, 1, "1", 1, "100"}, {57, 2, "1", 1, "DB"}, {70, 1, "1", 1, "51"}, {73, 1, "1", 1, " r73 "},
         {201, 1, "1", 1, "x"}, {211, 1, "12", 1, "a"}, {211, 1, "12", 2, "b"}, {211, 1, "12", 3, "c"},
         {211, 1, "35", 3, "T"}, {211, 2, "2", 99, "31 51 5452 07 8"}, {211, 2, "2", 3, "6"}, {211, 2, "12", 1, "d"},
         {204, 1, "2", 1, "Huta"}, {204, 1, "8", 1, "h@x.pl"}});
    EXPECT_TRUE(d.List.ListCUV);
    EXPECT_FALSE(d.List.ListCIM) << "only \"T\" exactly";
    // The whole box arrives in one letter and is split at the run of blanks: the code in front,
    // the rest behind with its inner blank kept.
    EXPECT_EQ(d.List.Rub14_1, QStringLiteral("3"));
    EXPECT_EQ(d.List.Rub14_2, QStringLiteral("DBC 80"));
    // No such split for box 16: "3 5" goes into the month as it is and the day stays empty.
    EXPECT_EQ(d.List.PrzyjecieMiesiac, QStringLiteral("3 5"));
    EXPECT_EQ(d.List.PrzyjecieDzien, QString());
    EXPECT_EQ(d.List.TowarMasa, QStringLiteral("100"));
    // Column 2 of box 57 is the highest, so an empty entry stands before DB and the positions
    // match the columns.
    ASSERT_EQ(d.List.InniPrzewoznicy.size(), 2);
    EXPECT_EQ(d.List.InniPrzewoznicy[1].Nazwa, QStringLiteral("DB"));
    ASSERT_EQ(d.List.Odcinki.size(), 1);
    // Box 73 lands at index 2, with its outer blanks trimmed.
    EXPECT_EQ(d.List.Odcinki[0].Rub7X[2], QStringLiteral("r73"));
    EXPECT_TRUE(d.ZalacznikObecny);
    EXPECT_EQ(d.Zalacznik.Nadawca.Nazwa, QStringLiteral("Huta"));
    EXPECT_EQ(d.Zalacznik.Nadawca.Email, QStringLiteral("h@x.pl"));
    ASSERT_EQ(d.Zalacznik.Wagony.size(), 2);
    // The goods are counted per wagon by the element columns of element 12: three in column 1 of
    // box 211, one in column 2. The RID mark with element column 3 therefore belongs to index 2.
    EXPECT_EQ(d.Zalacznik.Wagony[0].Towary.size(), 3);
    EXPECT_TRUE(d.Zalacznik.Wagony[0].Towary[2].RID);
    EXPECT_EQ(d.Zalacznik.Wagony[1].Towary.size(), 1);
    // Element column 99 holds the number without its last digit. Its blanks are dropped, 31 51
    // 5452 07 8 becoming 31515452078, and the 6 from element column 3 is added.
    EXPECT_EQ(d.Zalacznik.Wagony[1].Numer, QStringLiteral("315154520786"));
    const auto m = ReadArrival<THbELPPrzybycieListCIMOdczyt, THbELPPrzybycieCIMDane>(
        QStringLiteral("CIM"), {{25, 1, "1", 1, "100"}, {25, 1, "99", 1, "200"}});
    // When both are present, element column 99 goes before element column 1.
    EXPECT_EQ(m.List.TowarMasa, QStringLiteral("200"));
    EXPECT_FALSE(m.ZalacznikObecny);
}

TEST(ArrivalReaders, SmgsCellsDatesAndTheAnnex)
{
    const auto d = ReadArrival<THbELPPrzybycieListSMGSOdczyt, THbELPPrzybycieSMGSDane>(
        QStringLiteral("SMGS"),
        {{7, 1, "1", 1, "335144101234<BR>P/П<BR>PKP"}, {7, 2, "1", 1, "335144105678"}, {15, 1, "1", 1, "Nawozy nhm/гнг 310210"},
         {15, 2, "1", 1, "Koks"}, {17, 1, "1", 1, "12"}, {18, 1, "1", 1, "60 000"}, {18, 2, "1", 1, "500"},
         {22, 1, "1", 1, "PKP"}, {22, 1, "2", 1, "Brześć<br>Małaszewicze"},
         {26, 1, "1", 1, "2024-03-05<BR>PKP<BR>Puławy<BR>PKP"}, {27, 1, "1", 1, "05-03-2024<BR>RZD"},
         {211, 1, "1", 1, "x"}, {211, 1, "7", 1, "335144105678<BR><BR>RZD"}, {211, 1, "15A1", 0, "310210"},
         {211, 1, "15A1", 2, "bags"}, {211, 1, "18A1", 0, "25000"}});
    EXPECT_TRUE(d.List.ListUTI);
    ASSERT_EQ(d.List.Wagony.size(), 2);
    // A cell packs its parts with BR between them: number, description, railway. The second cell
    // has the number alone, so its railway is empty.
    EXPECT_EQ(d.List.Wagony[0].DostawcaOpis, QStringLiteral("P/П"));
    EXPECT_EQ(d.List.Wagony[0].Kolej, QStringLiteral("PKP"));
    EXPECT_EQ(d.List.Wagony[1].Numer, QStringLiteral("335144105678"));
    EXPECT_EQ(d.List.Wagony[1].Kolej, QString());
    ASSERT_EQ(d.List.Towary.size(), 2);
    // The name is cut at the nhm/гнг mark and neither side is trimmed, hence the blank after the
    // name and the one before the code. Without the mark, as in the second row, the code stays
    // empty.
    EXPECT_EQ(d.List.Towary[0].Nazwa, QStringLiteral("Nawozy "));
    EXPECT_EQ(d.List.Towary[0].NHM, QStringLiteral(" 310210"));
    EXPECT_EQ(d.List.Towary[0].IloscSztukValue(), 12);
    // The blank in "60 000" keeps it from being read as a number. The sum leaves such a row out
    // and does not fail, so 500 is all that remains.
    EXPECT_FALSE(d.List.Towary[0].NettoCorrect());
    EXPECT_EQ(d.List.TowarySumaNettoValue(), 500);
    EXPECT_EQ(d.List.Towary[1].NHM, QString());
    ASSERT_EQ(d.List.Odcinki.size(), 1);
    EXPECT_EQ(d.List.Odcinki[0].StacjaOdNazwa, QStringLiteral("Brześć"));
    EXPECT_EQ(d.List.Odcinki[0].StacjaDoNazwa, QStringLiteral("Małaszewicze"));
    EXPECT_EQ(d.List.NadanieData, QDate(2024, 3, 5));
    EXPECT_EQ(d.List.NadanieStacjaNazwa, QStringLiteral("Puławy"));
    EXPECT_EQ(d.List.NadanieKolej, QStringLiteral("PKP"));
    // Box 27 has the day first, box 26 the year first; both give 5 March 2024. Each box takes its
    // own form, as the last check of this test shows for box 26.
    EXPECT_EQ(d.List.PrzybycieData, QDate(2024, 3, 5));
    EXPECT_EQ(d.List.PrzybyciePrzewoznik, QStringLiteral("RZD"));
    EXPECT_EQ(d.List.PrzybycieStacjaNazwa, QString());
    EXPECT_TRUE(d.ZalacznikObecny);
    ASSERT_EQ(d.Zalacznik.Wagony.size(), 1);
    // The empty part between the two BR holds its place, so RZD is still read as the railway.
    EXPECT_EQ(d.Zalacznik.Wagony[0].DostawcaOpis, QString());
    EXPECT_EQ(d.Zalacznik.Wagony[0].Kolej, QStringLiteral("RZD"));
    // Element 15A1 has 2 as its highest element column. Code and mass are taken from element
    // column 0 for both entries.
    ASSERT_EQ(d.Zalacznik.Wagony[0].Towary.size(), 2) << "as many entries as element columns, all alike";
    EXPECT_EQ(d.Zalacznik.Wagony[0].Towary[1].NHM, QStringLiteral("310210"));
    EXPECT_EQ(d.Zalacznik.Wagony[0].Towary[1].Netto, QStringLiteral("25000"));
    const auto w = ReadArrival<THbELPPrzybycieListSMGSOdczyt, THbELPPrzybycieSMGSDane>(
        QStringLiteral("SMGS"), {{0, 0, "0", 1, "W"}, {26, 1, "1", 1, "05-03-2024"}});
    // The W under the all-zero box turns the mark off; the first record has no such letter and
    // ListUTI is true there.
    EXPECT_FALSE(w.List.ListUTI);
    EXPECT_FALSE(w.List.NadanieData.isValid()) << "a date of the other form is no date";
}
