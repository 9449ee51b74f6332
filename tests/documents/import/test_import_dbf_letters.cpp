// Polish letters of legacy DBF documents arrive the same through a plain
// field mapping, an expression and a joined numbered pattern, whatever the
// file's code page.

#include "ImportFixtures.h"

#include "documents/contract/uQDOpcjeKodowanie.h"
#include "documents/import/uImportRegister.h"
#include "documents/workbook/DbfBuilder.h"
#include "documents/workbook/HbDbf.h"
#include "platform/di/Container.h"
#include "printprog/reports/uQdDocumentDataSets.h"

#include <gtest/gtest.h>

namespace {

const QString Phrase = QStringLiteral("Zażółć gęślą jaźń ĄĘŚŁŻŹĆŃÓ");

// The Polish letters in each code page, written out from the code pages'
// own tables (not from the converter under test).
struct CodePageCase {
    const char* name;
    TStandardyZnakow standard;
    const char* bytes;  // of "ĄąĆćĘęŁłŃńÓóŚśŹźŻż"
};

const CodePageCase CodePageCases[] = {
    {"Latin2_852", szLatin2, "\xA4\xA5\x8F\x86\xA8\xA9\x9D\x88\xE3\xE4\xE0\xA2\x97\x98\x8D\xAB\xBD\xBE"},
    {"Iso8859_2", szIso, "\xA1\xB1\xC6\xE6\xCA\xEA\xA3\xB3\xD1\xF1\xD3\xF3\xA6\xB6\xAC\xBC\xAF\xBF"},
    {"Mazovia", szMazovia, "\x8F\x86\x95\x8D\x90\x91\x9C\x92\xA5\xA4\xA3\xA2\x98\x9E\xA0\xA6\xA1\xA7"},
    {"Windows1250", szWindows1250, "\xA5\xB9\xC6\xE6\xCA\xEA\xA3\xB3\xD1\xF1\xD3\xF3\x8C\x9C\x8F\x9F\xAF\xBF"},
};

QByteArray Encode(const QString& text, const CodePageCase& cp)
{
    static const QString letters = QStringLiteral("ĄąĆćĘęŁłŃńÓóŚśŹźŻż");
    QByteArray out;
    for (QChar c : text) {
        const int i = letters.indexOf(c);
        out += i >= 0 ? cp.bytes[i] : char(c.unicode());
    }
    return out;
}

MapRow Map(const QString& pole, const QString& plik, bool expression, int ilosc = 1)
{
    MapRow r;
    r.zbior = QStringLiteral("Dane");
    r.pole = pole;
    r.plik = plik;
    r.wyrazenie = expression;
    r.ilosc = ilosc;
    return r;
}

void PrintTo(const CodePageCase& c, std::ostream* os) { *os << c.name; }

// A DBF file imported into the table "Dane" of a fresh document container,
// which owns the table and lives as long as this.
struct Imported {
    IPtr<IHbDataSetContainer> data;
    TMemTable* dane = nullptr;
};

Imported ImportDbf(const DbfSpec& s, const QList<MapRow>& rows, const QStringList& fields)
{
    RegisterImportTypes();
    IPtr<IDocumentImportFilter> f =
        ServiceLocator::GetService<IDocumentImportFilter>(QStringLiteral("TImportFilterDbfToDataSet"));
    dynamic_cast<TImportFilterForFile*>(f.get())
        ->SetMetaDataPreparator(IPtr<IDocumentImportFilterMetaDataPreparator>(new TTestPreparator(rows)));
    auto* c = new TQDDocumentDataSetContainer;
    Imported r;
    r.data = IPtr<IHbDataSetContainer>(c);
    r.dane = AddTable(c->GetDataSetOwner(), fields);
    c->Add(QStringLiteral("Dane"), r.dane);
    TMemoryStream stream(BuildDbf(s));
    f->SetData(&stream);
    f->SetDocumentData(r.data);
    f->Execute();
    return r;
}

class DbfLetters : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(DbfLetters, ExpressionsAndJoinedPatternsKeepTheLettersOfThePlainMapping)
{
    const CodePageCase& cp = GetParam();
    const QByteArray raw = Encode(Phrase, cp);
    ASSERT_EQ(raw.size(), 27);
    DbfSpec s;
    s.codePage = PlStandardToCodePage(cp.standard);
    s.fields = {{"NAZWA", 'C', 27}, {"UW1", 'C', 10}, {"UW2", 'C', 10}, {"UW3", 'C', 7}};
    s.records = {{raw + raw}};

    const Imported imp = ImportDbf(s,
                                   {Map(QStringLiteral("Plain"), QStringLiteral("NAZWA"), false),
                                    Map(QStringLiteral("Expr"), QStringLiteral("NAZWA + ''"), true),
                                    Map(QStringLiteral("Uwagi"), QStringLiteral("UW%d"), false, 3)},
                                   {QStringLiteral("Plain"), QStringLiteral("Expr"), QStringLiteral("Uwagi")});
    TMemTable* dane = imp.dane;

    ASSERT_EQ(dane->RecordCount(), 1);
    dane->First();
    EXPECT_EQ(dane->FieldByName(QStringLiteral("Plain"))->AsString(), Phrase);
    EXPECT_EQ(dane->FieldByName(QStringLiteral("Expr"))->AsString(), Phrase);
    EXPECT_EQ(dane->FieldByName(QStringLiteral("Uwagi"))->AsString(), Phrase);
}

// Texts of plain ASCII and texts with one letter of the code page (or a
// control byte the code page reads as a letter) at the start, inside or at
// the end of an eight-byte step arrive alike.
TEST_P(DbfLetters, PlainTextsAndTextsWithOneLetterAnywhereArriveAsWritten)
{
    const CodePageCase& cp = GetParam();
    const QString texts[] = {
        QStringLiteral("PL"),          QStringLiteral("ż"),           QStringLiteral("12345678"),
        QStringLiteral("1234567ż"),    QStringLiteral("Ł2345678"),    QStringLiteral("Wagon towarowy 12"),
        QStringLiteral("Wagon tłwarowy 12"), QStringLiteral("Wagon towarowy 1Ó"), QStringLiteral("~!@#$%^&*()_+{}|:<>?"),
        QStringLiteral("Wagon towarowy nr 123456 Ż"),
    };
    DbfSpec s;
    s.codePage = PlStandardToCodePage(cp.standard);
    s.fields = {{"NAZWA", 'C', 30}};
    for (const QString& t : texts)
        s.records.push_back({Encode(t, cp)});
    // byte 21 is read as the DOS code pages' section sign
    s.records.push_back({QByteArray("Art. \x15 15")});
    s.records.push_back({QByteArray("Wagon towarowy nr 123456 \x15")});
    // a field padded with zero bytes, as some writers leave it
    s.records.push_back({QByteArray("PL\0\0\0\0\0\0\0\0\0\0x", 13)});

    const Imported imp =
        ImportDbf(s, {Map(QStringLiteral("Plain"), QStringLiteral("NAZWA"), false)}, {QStringLiteral("Plain")});
    TMemTable* dane = imp.dane;

    ASSERT_EQ(dane->RecordCount(), int(std::size(texts)) + 3);
    dane->First();
    for (const QString& t : texts) {
        // a character field keeps its blanks
        EXPECT_EQ(dane->FieldByName(QStringLiteral("Plain"))->AsString(), t.leftJustified(30));
        dane->Next();
    }
    EXPECT_EQ(dane->FieldByName(QStringLiteral("Plain"))->AsString(), QStringLiteral("Art. § 15").leftJustified(30));
    dane->Next();
    EXPECT_EQ(dane->FieldByName(QStringLiteral("Plain"))->AsString(),
              QStringLiteral("Wagon towarowy nr 123456 §").leftJustified(30));
    dane->Next();
    EXPECT_EQ(dane->FieldByName(QStringLiteral("Plain"))->AsString(), QStringLiteral("PL          x").leftJustified(30));
}

// Values of every length up to 33 bytes with a letter of the code page, a
// control byte it reads as a letter, or a zero byte of a writer's padding, at
// each of their places: the steps of
// sixteen and eight bytes and the last bytes read again arrive alike.
TEST_P(DbfLetters, ALetterAtEveryPlaceOfValuesOfEveryLengthArrivesAsWritten)
{
    const CodePageCase& cp = GetParam();
    constexpr int Longest = 33;
    static const QByteArray names[Longest] = {
        "L1",  "L2",  "L3",  "L4",  "L5",  "L6",  "L7",  "L8",  "L9",  "L10", "L11",
        "L12", "L13", "L14", "L15", "L16", "L17", "L18", "L19", "L20", "L21", "L22",
        "L23", "L24", "L25", "L26", "L27", "L28", "L29", "L30", "L31", "L32", "L33"};
    const QString base = QStringLiteral("Wagon towarowy nr 12345 do Terespola");
    DbfSpec s;
    s.codePage = PlStandardToCodePage(cp.standard);
    QList<MapRow> map;
    QStringList fields;
    for (int length = 1; length <= Longest; ++length) {
        s.fields.push_back({names[length - 1].constData(), 'C', uint8_t(length)});
        map << Map(QString::fromLatin1(names[length - 1]), QString::fromLatin1(names[length - 1]), false);
        fields << QString::fromLatin1(names[length - 1]);
    }
    // at each place "ż", byte 21 (read as "§") and a zero byte (a blank)
    const struct { QChar letter; char byte; } kinds[] = {{u'ż', 0}, {u'§', '\x15'}, {u' ', '\0'}};
    QList<QStringList> expected;
    for (int place = 0; place < Longest; ++place) {
        for (const auto& kind : kinds) {
            QByteArray record;
            QStringList values;
            for (int length = 1; length <= Longest; ++length) {
                QString text = base.left(length);
                QByteArray raw = Encode(text, cp);
                if (place < length) {
                    text[place] = kind.letter;
                    raw = Encode(text, cp);
                    if (kind.byte != 0 || kind.letter == u' ')
                        raw[place] = kind.byte;
                }
                record += raw;
                values << text;
            }
            s.records.push_back({record});
            expected << values;
        }
    }

    const Imported imp = ImportDbf(s, map, fields);
    TMemTable* dane = imp.dane;

    ASSERT_EQ(dane->RecordCount(), expected.size());
    dane->First();
    for (const QStringList& values : expected) {
        for (int f = 0; f < Longest; ++f)
            EXPECT_EQ(dane->FieldByName(fields[f])->AsString(), values[f])
                << "record " << dane->RecNo() << " field " << f + 1;
        dane->Next();
    }
}

// The print program's options, as the DBF import sees them.
class TKodowanie : public TInterfacedObject, public virtual IQDOpcjeKodowanie {
public:
    explicit TKodowanie(TStandardyZnakow AZnakiPl) : FZnakiPl(AZnakiPl) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    TStandardyZnakow GetKodowanieZnakiPl() override { return FZnakiPl; }
    TLanguages GetKodowanieZestaw1() override { return lgPolish; }
    TLanguages GetKodowanieZestaw2() override { return lgGerman; }

private:
    TStandardyZnakow FZnakiPl;
};

// A file without a code-page byte is read in the options' code page; without
// options the import takes Latin 2 (852).
TEST_P(DbfLetters, FileWithoutCodePageByteIsReadInTheOptionsCodePage)
{
    const CodePageCase& cp = GetParam();
    DbfSpec s;
    s.fields = {{"NAZWA", 'C', 27}};
    s.records = {{Encode(Phrase, cp)}};
    if (cp.standard != szLatin2)
        GlobalContainer().RegisterFactory<IQDOpcjeKodowanie>(
            [&] { return IPtr<IQDOpcjeKodowanie>(new TKodowanie(cp.standard)); });

    const Imported imp =
        ImportDbf(s, {Map(QStringLiteral("Plain"), QStringLiteral("NAZWA"), false)}, {QStringLiteral("Plain")});
    TMemTable* dane = imp.dane;
    GlobalContainer().Clear();

    ASSERT_EQ(dane->RecordCount(), 1);
    dane->First();
    EXPECT_EQ(dane->FieldByName(QStringLiteral("Plain"))->AsString(), Phrase);
}

INSTANTIATE_TEST_SUITE_P(CodePages, DbfLetters, ::testing::ValuesIn(CodePageCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
