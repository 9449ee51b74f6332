// Character tables, dot matrices, font files and the edit mediators.
#include "editor/printing/PrintTestEnv.h"

// Exercises the data behind national characters, from single mappings up to whole fonts. A mapping
// item pairs an input character with an output code; a character definition holds a dot matrix as
// bytes and turns it into a code string in the order the printer takes. LoadCharInfoFromStream
// fills a font with such definitions, which needs the definition class named first, and the edit
// mediators carry dots between a definition and a grid. The grid here is an in-memory one, so no
// display is needed.
TEST(CharsMapping, ViewsOfTheTwoValues)
{
    TCharsMappingItem m;
    m.SetOutCharCodeHex(QStringLiteral("1B"));
    EXPECT_EQ(m.OutCharCode(), 27);
    m.SetOutCharCodeHex(QStringLiteral("$1B"));
    EXPECT_EQ(m.OutCharCode(), 27);
    // The refused text leaves the earlier code in place: the display name below still ends in 27.
    EXPECT_THROW(m.SetOutCharCodeHex(QStringLiteral("1G")), EConvertError);
    m.SetInputChar(QStringLiteral("ż"));
    EXPECT_EQ(m.InputCharCode(), 0x17Cu);
    EXPECT_EQ(m.DisplayName(), QStringLiteral("Znak: ż (380/17c) => 27)"));
    // An empty string clears the input code to 0, and the display name falls back to the class
    // name although the output code is still set.
    m.SetInputChar(QString());
    EXPECT_EQ(m.InputCharCode(), 0u);
    EXPECT_EQ(m.DisplayName(), QStringLiteral("TCharsMappingItem"));
}

TEST(CharDefinitions, MatricesGiveTheirCodeInPrinterOrder)
{
    // Bytes are stored band by band, index = band·9 + column, so column 0 occupies indexes 0, 9
    // and 18.
    TCharDefinition24x9 wide;
    for (int band = 0; band < 3; ++band)
        wide.SetDefinition(band * 9, 255);  // the first column all dots
    EXPECT_EQ(wide.Bytes().left(19), QByteArray("\xFF", 1) + QByteArray(8, '\0') + QByteArray("\xFF", 1) +
                                         QByteArray(8, '\0') + QByteArray("\xFF", 1));
    // The printer's order goes column by column, three bytes each: the full first column comes out
    // as three 255s together, followed by 8·3 = 24 zeros.
    EXPECT_EQ(wide.PrepareCode(), QStringLiteral("#255#255#255") + QStringLiteral("#0").repeated(24));

    TCharDefinition8x11 narrow;
    for (int i = 0; i < 5; ++i)
        narrow.SetDefinition(i, uint8_t(i + 1));
    EXPECT_EQ(narrow.PrepareCode(), QStringLiteral("#1#2#3#4#5") + QStringLiteral("#0").repeated(6));
    narrow.SetDefinition(26, 9);  // 27 bytes as a font file loads them: the first 11 count
    EXPECT_EQ(narrow.PrepareCode(), QStringLiteral("#1#2#3#4#5") + QStringLiteral("#0").repeated(6));
    // Reading past the stored bytes gives 0 instead of an error.
    EXPECT_EQ(narrow.Definition(40), 0);
    // the stored form reads back
    TCharDefinition8x11 back;
    back.SetDefinitionText(narrow.GetDefinitionText());
    EXPECT_EQ(back.Bytes(), narrow.Bytes());
}

// A record is 27 bytes for either class, and an incomplete tail is dropped: 54 gives 2 characters,
// 60 gives 2 with 6 bytes left over, 26 gives none.
TEST(CharDefinitions, FontFilesAddOneCharacterPerWholeRecord)
{
    struct Case {
        const char* Class;
        int Size, Chars;
    };
    for (const Case& c : {Case{"TCharDefinition24x9", 54, 2}, Case{"TCharDefinition24x9", 60, 2},
                          Case{"TCharDefinition8x11", 27, 1}, Case{"TCharDefinition24x9", 26, 0}}) {
        TCharInfo font;
        font.SetCharsDefinitionClassName(QString::fromLatin1(c.Class));
        QByteArray file(c.Size, '\0');
        // Every byte equals its offset in the file, so a value found in a definition tells which
        // file byte it came from.
        for (int i = 0; i < c.Size; ++i)
            file[i] = char(i);
        TMemoryStream s(file);
        LoadCharInfoFromStream(font, s);
        // Fatal on a wrong count, because item 0 is used right below.
        ASSERT_EQ(font.CharInfoCollection()->Count(), c.Chars) << c.Class << " " << c.Size;
        if (c.Chars == 0)
            continue;
        auto* d = static_cast<TCharDefinitionAsList*>(font.CharInfoCollection()->GetItems(0)->CharDefinition());
        EXPECT_EQ(font.CharInfoCollection()->GetItems(0)->CharCode, 0u);
        if (QByteArray(c.Class) == "TCharDefinition24x9") {
            // record byte c·3 + b is band b of column c: printer order is the file again
            EXPECT_EQ(d->Definition(1), 3);   // band 0, column 1 = record byte 3
            EXPECT_EQ(d->Definition(9), 1);   // band 1, column 0 = record byte 1
            QString want;
            for (int i = 0; i < 27; ++i)
                want += QStringLiteral("#%1").arg(i);
            // Loading turns the column order of the record into bands and PrepareCode turns it
            // back, so #0 to #26 come out in sequence.
            EXPECT_EQ(d->PrepareCode(), want);
        } else {
            // The narrow matrix keeps the whole record, though its printed code uses only the
            // first 11 bytes.
            EXPECT_EQ(d->Bytes().size(), 27);
        }
    }
}

TEST(CharDefinitions, AFontWithoutClassOrWithOtherItemsRefuses)
{
    TCharInfo font;
    // Holds one whole record, so the missing class is what makes the load fail.
    TMemoryStream s(QByteArray(27, '\0'));
    try {
        LoadCharInfoFromStream(font, s);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Obiekt nie ma przypisanej klasy definicji fontu."));
    }
    font.SetCharsDefinitionClassName(QStringLiteral("TCharDefinition8x11"));
    // An item fixes the class of the collection: naming another class is refused from here on.
    font.CharInfoCollection()->Add();
    try {
        font.SetCharsDefinitionClassName(QStringLiteral("TCharDefinition24x9"));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Kolekcja zawiera elementy klasy: TCharDefinition8x11"));
    }
}

namespace {

// A dot grid without a display.
class TGrid : public TCharDotEditor {
public:
    // Clears all dots as well as setting the size. Dots are kept row by row, index = row·columns +
    // column, without range checks, so this has to run before Dot or SetDot.
    void SetGridSize(int AColumns, int ARows) override
    {
        FColumns = AColumns;
        FRows = ARows;
        FDots.assign(size_t(AColumns * ARows), false);
    }
    int Columns() const override { return FColumns; }
    int Rows() const override { return FRows; }
    bool Dot(int ARow, int AColumn) const override { return FDots[size_t(ARow * FColumns + AColumn)]; }
    void SetDot(int ARow, int AColumn, bool AOn) override { FDots[size_t(ARow * FColumns + AColumn)] = AOn; }
    void RedrawPreview() override { ++Redraws; }
    // Keeps the last height asked for; 0 means that none was set.
    void EnsureClientHeight(int AHeight) override { Height = AHeight; }
    int Redraws = 0;
    int Height = 0;

private:
    int FColumns = 0, FRows = 0;
    std::vector<bool> FDots;
};

}  // namespace

TEST(CharDefinitionMediators, DotsAndBytesRoundTrip)
{
    struct Case {
        TClass Definition;
        int Columns, Rows, Height;
    };
    for (const Case& c : {Case{TCharDefinition8x11::StaticClass(), 11, 8, 0},
                          Case{TCharDefinition24x9::StaticClass(), 9, 24, 24 * 16 + 10}}) {
        std::unique_ptr<TCharDefinitionAsList> def(static_cast<TCharDefinitionAsList*>(c.Definition->Create()));
        TGrid grid;
        std::unique_ptr<TCharDefinitionEditMediator> m(CreateCharDefinitionEditMediator(c.Definition));
        m->Init(&grid, def.get());
        // Init and Prepare have to come before the first SetDot, as the grid holds no dots until
        // it has been given its size.
        m->Prepare();
        EXPECT_EQ(grid.Columns(), c.Columns);
        EXPECT_EQ(grid.Rows(), c.Rows);
        EXPECT_EQ(grid.Height, c.Height);
        grid.SetDot(0, 0, true);             // top left: bit 7 of the first byte
        grid.SetDot(c.Rows - 1, 1, true);    // bottom of column 1: bit 0 of its last band
        m->GetData();
        EXPECT_EQ(def->Definition(0), 0x80);
        // For 24x9 the index is (3 − 1)·9 + 1 = 19, for 8x11 it is (1 − 1)·11 + 1 = 1.
        EXPECT_EQ(def->Definition((c.Rows / 8 - 1) * c.Columns + 1), 0x01);
        // An empty second grid, so the dots found in it can come only from the definition's bytes.
        TGrid other;
        m->Init(&other, def.get());
        m->Prepare();
        m->SetData();
        EXPECT_TRUE(other.Dot(0, 0));
        EXPECT_TRUE(other.Dot(c.Rows - 1, 1));
        EXPECT_FALSE(other.Dot(1, 0));
        // Loading redraws the preview once in total, not once per dot.
        EXPECT_EQ(other.Redraws, 1);
    }
    try {
        CreateCharDefinitionEditMediator(TCharInfo::StaticClass());
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono mediatora edycji dla klasy: TCharInfo"));
    }
}
