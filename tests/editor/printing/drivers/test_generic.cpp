// The generic driver: code kinds and their fallbacks, macros, the three
// generators, feed conversion, metric position, line ends, character sets.
#include "editor/printing/PrintTestEnv.h"

// Drives the generic driver by adding code items to it, calling its print operations and comparing
// the exact bytes left in its buffer. An item's code string is expanded first, with %name% macros
// replaced by current values or by other items' codes, and each #n then becomes one byte. Most
// operations without an item write nothing, while a few fall back to plain characters. The
// environment is registered during static initialization, before the tests run, and googletest
// owns it; it sets up the repository in which tests store tables and fonts for the driver to find
// by path.
static ::testing::Environment* const gPrintEnvironment = ::testing::AddGlobalTestEnvironment(new TPrintEnvironment);

TEST(PrintDriverGeneric, WithoutCodesOnlyLineEndsFormFeedsAndTextAreWritten)
{
    TDriverUnderTest t;
    TPrintDriverGeneric& d = *t.Driver;
    d.PrintCodeClearBuffer();
    d.PrintCodeSelectPica();
    // Bold, margin, line feed and the other calls before the metric move have no code item, so
    // they leave no bytes; the \r below belongs to the move.
    d.PrintCodeBoldBegin();
    d.PrintCodeMarginLeft(5);
    d.PrintCodeLineFeed(36);
    d.PrintCodeGotoPosMetric(254);  // no metric code: 17 condensed spaces
    EXPECT_EQ(t.Take(), QByteArray("\r") + QByteArray(17, ' '));
    d.Print(QStringLiteral("AB"));
    d.PrintCodeCRLF();
    d.PrintCodeFormFeed();
    EXPECT_EQ(t.Take(), QByteArray("AB\r\n\f"));
    // Whether a kind is supported depends on the driver having a code item for it.
    EXPECT_FALSE(d.SupportsCodeSelectEliteCondensed());
}

// The amount sent is (feed·FeedSize + rest) div 216, and the rest is carried to the next feed. A
// result of 26 goes out as 25 with the missing unit added to the next feed, so 26, 2 becomes 25,
// 3. A result of 0 is sent as 1, and that unit is not taken back: 0, 100 becomes 1, 100.
TEST(PrintDriverGeneric, FeedsAreConvertedWithTheirRemainderAnd26IsNeverSent)
{
    struct Case {
        int FeedSize;
        std::vector<int> Feeds, Sent;
    };
    for (const Case& c : {Case{180, {216, 1, 1, 1}, {180, 1, 1, 1}},
                          Case{216, {26, 2}, {25, 3}},
                          Case{216, {0, 100}, {1, 100}},
                          Case{180, {7, 7}, {5, 6}}}) {  // 1260 div 216 = 5 rest 180; 1440 div 216 = 6
        // A new driver for each case, because the rest of one feed would otherwise change the next
        // case.
        TDriverUnderTest t;
        // The macro gives the decimal number, so a feed of 5 turns "#%LineFeed%" into "#5", which
        // is the single byte 5.
        AddCode(*t.Driver, pckLineFeed, QStringLiteral("#%LineFeed%"));
        t.Driver->DriverOptions()->FeedSize = c.FeedSize;
        QByteArray want;
        for (int f : c.Feeds)
            t.Driver->PrintCodeLineFeed(f);
        for (int s : c.Sent)
            want.append(char(s % 256));
        EXPECT_EQ(t.Take(), want) << c.FeedSize;
    }
}

TEST(PrintDriverGeneric, AFeedTooLargeForOneCommandIsSplit)
{
    TDriverUnderTest t;
    TPrintCodeItem* i = AddCode(*t.Driver, pckLineFeed, QStringLiteral("#27#51#%LineFeed%"),
                                QStringLiteral("TPrintCodeGeneratorMultiValue"));
    // The cast relies on the generator class named in the AddCode call above.
    auto* g = static_cast<TPrintCodeGeneratorMultiValue*>(i->Generator());
    g->ValueMax = 255;
    g->ValueMacroName = QStringLiteral("%LineFeed%");
    g->IterationAfterPrintCode = QStringLiteral("#10");
    t.Driver->PrintCodeLineFeed(600);
    // 600 is split into 255 + 255 + 90. The code is written once per part, and the byte 10 stands
    // only between parts, not after the last.
    EXPECT_EQ(t.Take(), Bytes({27, 51, 255, 10, 27, 51, 255, 10, 27, 51, 90}));
    // The macro holds each part while the code is repeated, so the full value has to be put back
    // afterwards.
    EXPECT_EQ(t.Driver->MacroValues()->Values(QStringLiteral("%LineFeed%"))->AsInteger(), 600);

    g->ValueMax = 0;  // cannot be split: an error, the value kept
    EXPECT_THROW(t.Driver->PrintCodeLineFeed(600), EDivByZero);
    EXPECT_EQ(t.Driver->MacroValues()->Values(QStringLiteral("%LineFeed%"))->AsInteger(), 600);
}

TEST(PrintDriverGeneric, MetricPositionTravelsAsTwoBytesLowFirst)
{
    TDriverUnderTest t;
    AddCode(*t.Driver, pckGotoPosMetric, QStringLiteral("#27#36%MetricPos%"));
    t.Driver->PrintCodeGotoPosMetric(2540);  // p = 600
    // 600 = 2·256 + 88, low byte first. The value brings its own # signs, which is why the code
    // above has none before %MetricPos%.
    EXPECT_EQ(t.Driver->MacroValues()->Values(QStringLiteral("%MetricPos%"))->AsString(), QStringLiteral("#88#2"));
    EXPECT_EQ(t.Take(), Bytes({27, 36, 88, 2}));
}

TEST(PrintDriverGeneric, NamedCodesAreMacrosOfOtherCodes)
{
    TDriverUnderTest t;
    // An item of kind pckNone serves other codes by its name: %ESC% is replaced by #27, and the
    // result is #27#64.
    AddCode(*t.Driver, pckNone, QStringLiteral("#27"), QStringLiteral("TPrintCodeGeneratorSimple"), QStringLiteral("ESC"));
    AddCode(*t.Driver, pckClearBuffer, QStringLiteral("%ESC%#64"));
    t.Driver->PrintCodeClearBuffer();
    EXPECT_EQ(t.Take(), Bytes({27, 64}));
}

TEST(PrintDriverGeneric, MacrosThatReachThemselvesAreRefused)
{
    TDriverUnderTest t;
    // %a% leads to A, A to B, and B back to A. The names match without regard to case, since the
    // items are called A and B but are reached as %b% and %a%.
    AddCode(*t.Driver, pckNone, QStringLiteral("%b%"), QStringLiteral("TPrintCodeGeneratorSimple"), QStringLiteral("A"));
    AddCode(*t.Driver, pckNone, QStringLiteral("#1%A%"), QStringLiteral("TPrintCodeGeneratorSimple"), QStringLiteral("B"));
    AddCode(*t.Driver, pckBoldBegin, QStringLiteral("%a%"));
    try {
        t.Driver->PrintCodeBoldBegin();
        FAIL();
    } catch (const Exception& e) {
        // Only the start of the message is compared, so the test does not depend on which macro of
        // the circle is reported.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Circular reference for macro: %"))) << e.Message().toStdString();
    }
}

TEST(PrintDriverGeneric, AFontDependentCodeFollowsTheSelectedFont)
{
    TDriverUnderTest t;
    TPrintCodeItem* f = AddCode(*t.Driver, pckNone, QStringLiteral("#27#120#1"),
                                QStringLiteral("TPrintCodeGeneratorFontSelectValue"), QStringLiteral("NLQ"));
    auto* g = static_cast<TPrintCodeGeneratorFontSelectValue*>(f->Generator());
    g->CodeOnPica = QStringLiteral("#18");
    g->CodeOnCondensed = QStringLiteral("#15");
    // The font-dependent code is reached through a macro, so the choice of font has to carry
    // through the expansion as well.
    AddCode(*t.Driver, pckSetNormal, QStringLiteral("%NLQ%"));
    // There is no code item for selecting a font here, so this writes nothing and only changes the
    // current font that the generator looks at.
    t.Driver->PrintCodeSelectPicaCondensed();
    t.Driver->PrintCodeSetNormal();
    // The item's own code comes first, then the part for the current font: 15 for condensed, 18
    // for pica.
    EXPECT_EQ(t.Take(), Bytes({27, 120, 1, 15}));
    t.Driver->PrintCodeSelectPica();
    t.Driver->PrintCodeSetNormal();
    EXPECT_EQ(t.Take(), Bytes({27, 120, 1, 18}));
}

TEST(PrintDriverGeneric, ALineEndWithoutItsCodeRefreshesTheMargins)
{
    TDriverUnderTest t;
    AddCode(*t.Driver, pckSelectCondensed, QStringLiteral("#15"));
    AddCode(*t.Driver, pckMarginLeft, QStringLiteral("#27#108#%MarginLeft%"));
    AddCode(*t.Driver, pckMarginRight, QStringLiteral("#27#81#%MarginRight%"));
    t.Driver->PrintCodeMarginLeft(3);
    t.Driver->PrintCodeMarginRight(90);
    // Discards the bytes written while the margins were set, leaving only those of the line end to
    // compare.
    t.Take();
    t.Driver->PrintCodeCRLF();
    // After 13, 10 both margins are sent again, 3 on the left and 90 on the right, with the
    // condensed code 15 before and after them. With RefreshMargin off, a single 15 follows the
    // line end.
    EXPECT_EQ(t.Take(), Bytes({13, 10, 15, 27, 108, 3, 27, 81, 90, 15}));
    t.Driver->DriverOptions()->RefreshMargin = false;
    t.Driver->PrintCodeCRLF();
    EXPECT_EQ(t.Take(), Bytes({13, 10, 15}));
    // a code of its own is written alone, and the head is at the line start again
    AddCode(*t.Driver, pckCRLF, QStringLiteral("#13#10"));
    t.Driver->Print(QStringLiteral("abc"));
    t.Driver->PrintCodeCRLF();
    // Two spaces prove the head was put back to 0: had the three characters of "abc" still
    // counted, column 2 would already be passed and no space would follow.
    t.Driver->PrintCodeGotoPos(fkPicaCondensed, 2, false);
    EXPECT_EQ(t.Take(), QByteArray("abc\r\n") + Bytes({15}) + QByteArray("  "));
}

TEST(PrintDriverGeneric, PageLengthPicksTheCodeOfItsUnit)
{
    TDriverUnderTest t;
    AddCode(*t.Driver, pckPageLengthInch, QStringLiteral("#27#67#0#%PageLength%"));
    AddCode(*t.Driver, pckPageLengthRows, QStringLiteral("#27#67#%PageLength%"));
    t.Driver->PrintCodeSetPageLength(12, 0);
    t.Driver->PrintCodeSetPageLength(66, 1);
    // Unit 0 takes the inch code and unit 1 the rows code; unit 2 has no code and adds no bytes.
    t.Driver->PrintCodeSetPageLength(66, 2);
    EXPECT_EQ(t.Take(), Bytes({27, 67, 0, 12, 27, 67, 66}));
}

TEST(PrintDriverGeneric, BadCodeStringsStopThePrint)
{
    struct Case {
        QString Code, Message;
    };
    // After macros are expanded, a code string may hold only # with a number from 0 to 255. The
    // letter A breaks the form and 300 the range, and both raise instead of sending part of a
    // code.
    for (const Case& c : {Case{QStringLiteral("A#27"), QStringLiteral("Nieprawidłowy znak formatujący: A")},
                          Case{QStringLiteral("#300"),
                               QStringLiteral("Wartość kodu znaku: 300 przekracza dopuszczalny zakres (0-255)")}}) {
        TDriverUnderTest t;
        AddCode(*t.Driver, pckBoldBegin, c.Code);
        try {
            t.Driver->PrintCodeBoldBegin();
            // ADD_FAILURE does not leave the test as FAIL would, so the remaining case still runs.
            ADD_FAILURE() << c.Code.toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
}

TEST(PrintDriverGeneric, NationalCharactersSwitchTheCharacterSetOnlyWhenItChanges)
{
    TCharsMappingTable table;
    TCharsMappingItem* m = table.Mappings()->Add();
    m->SetInputChar(QStringLiteral("ą"));
    m->SetOutCharCode(0xA5);
    m = table.Mappings()->Add();  // the same character again: the first mapping wins
    m->SetInputChar(QStringLiteral("ą"));
    m->SetOutCharCode(0x01);
    // Declared before the driver, so the driver is destroyed first and the path is deleted from
    // the repository only afterwards.
    TPrintRepoPath stored(QStringLiteral("\\Aplikacja\\Druk\\Tabele\\PL"), &table);

    TDriverUnderTest t;
    AddCode(*t.Driver, pckCharSetTable, QStringLiteral("%CharSetCode%"));
    t.Driver->DriverOptions()->DefaultCharSetCode = QStringLiteral("#27#116#0");
    TDriverCharsTableItem* item = t.Driver->CharsTableMappings()->Add();
    item->SetDesignMode(true);
    item->Code = QStringLiteral("#27#116#1");
    item->SetTableOption(QStringLiteral("\\Aplikacja\\Druk\\Tabele\\PL"));
    EXPECT_EQ(item->MappingTable(), nullptr);  // design mode: not loaded
    // Loads the mapping table that design mode left out; without it the national characters would
    // find no mapping.
    t.Driver->PrintBefore();
    ASSERT_NE(item->MappingTable(), nullptr);
    t.Driver->Print(QStringLiteral("aąąb"));
    t.Driver->Print(char16_t(0x20AC));  // no byte of its own
    // below 256 but in no table: its code point would be a glyph of the
    // default table (0xDF an italic "_"), so it prints as "#" too
    t.Driver->Print(QStringLiteral("ßé"));
    // The set changes twice: to table 1 before the first ą, with the second ą written without a
    // new code, and back to the default before b. The three characters without a mapping become #
    // in the default set, so no further switch is needed.
    EXPECT_EQ(t.Take(), Bytes({27, 116, 0, 'a', 27, 116, 1, 0xA5, 0xA5, 27, 116, 0, 'b', '#', '#', '#'}));
}

// A job keeps the bytes it made per macro state: whatever the order of
// fonts, tables, margins and item changes, it writes what a driver making
// every code afresh writes.
TEST(PrintDriverGeneric, AJobWritesWhatCodesMadeAfreshWrite)
{
    TCharsMappingTable table;
    TCharsMappingItem* m = table.Mappings()->Add();
    m->SetInputChar(QStringLiteral("ą"));
    m->SetOutCharCode(0xA5);
    TPrintRepoPath stored(QStringLiteral("\\Aplikacja\\Druk\\Tabele\\PL"), &table);

    // Builds a new driver on every call, so the two runs share only the stored table and differ
    // only in PrintBefore and PrintAfter.
    auto run = [](bool AInJob) {
        TDriverUnderTest t;
        TPrintDriverGeneric& d = *t.Driver;
        TPrintCodeItem* f = AddCode(d, pckNone, QStringLiteral("#27#120#1"),
                                    QStringLiteral("TPrintCodeGeneratorFontSelectValue"), QStringLiteral("NLQ"));
        auto* g = static_cast<TPrintCodeGeneratorFontSelectValue*>(f->Generator());
        g->CodeOnPica = QStringLiteral("#18");
        g->CodeOnCondensed = QStringLiteral("#15");
        // the table code names the font code: a font change is a new table code
        AddCode(d, pckCharSetTable, QStringLiteral("%CharSetCode%%NLQ%"));
        AddCode(d, pckSelectPica, QStringLiteral("#18"));
        TPrintCodeItem* cond = AddCode(d, pckSelectCondensed, QStringLiteral("#15"));
        AddCode(d, pckMarginLeft, QStringLiteral("#27#108#%MarginLeft%"));
        d.DriverOptions()->DefaultCharSetCode = QStringLiteral("#27#116#0");
        TDriverCharsTableItem* item = d.CharsTableMappings()->Add();
        item->Code = QStringLiteral("#27#116#1");
        // Outside design mode the table is loaded right here, so the run without PrintBefore can
        // map ą too.
        item->SetTableOption(QStringLiteral("\\Aplikacja\\Druk\\Tabele\\PL"));
        if (AInJob)
            d.PrintBefore();
        for (int line = 0; line < 12; ++line) {
            // Bytes already kept for the condensed code must be dropped at this point, or the job
            // would go on writing the old #15.
            if (line == 6)
                cond->SetPrintCode(QStringLiteral("#27#15"));  // an item changed within the job
            // The margins run from 0 to 9 and then 0 and 1 again on the last two lines, so earlier
            // states come back after the item has changed.
            d.PrintCodeMarginLeft(uint8_t(line % 10));  // more states than a kind keeps
            d.Print(QStringLiteral("aąb"));
            // Odd lines change the font between two texts, which also changes the table code,
            // because that code includes %NLQ%.
            if (line % 2)
                d.PrintCodeSelectPica();
            d.Print(QStringLiteral("ąc"));
            d.PrintCodeCRLF();
        }
        if (AInJob)
            d.PrintAfter();
        return t.Take();
    };
    const QByteArray fresh = run(false);
    EXPECT_EQ(run(true), fresh);
    EXPECT_TRUE(fresh.contains(Bytes({27, 116, 1, 27, 120, 1, 18, 0xA5})));  // the table code in pica
    EXPECT_TRUE(fresh.contains(Bytes({27, 15})));
}

TEST(PrintDriverGeneric, ADefinedCharacterTravelsWithItsMatrix)
{
    TCharInfo font;
    font.SetCharsDefinitionClassName(QStringLiteral("TCharDefinition8x11"));
    TCharInfoItem* c = font.CharInfoCollection()->Add();
    c->SetChar(QStringLiteral("ł"));
    // Sets the first of the matrix's 11 bytes; the others stay 0 and are still sent.
    static_cast<TCharDefinitionAsList*>(c->CharDefinition())->SetDefinition(0, 0x81);
    TPrintRepoPath stored(QStringLiteral("\\Aplikacja\\Druk\\Fonty\\PL9"), &font);

    TDriverUnderTest t;
    AddCode(*t.Driver, pckPrintDefinedChar, QStringLiteral("#27#38%CharDefinition%"));
    t.Driver->CharsTableDefinition()->Add()->SetDefinitionAdress(QStringLiteral("\\Aplikacja\\Druk\\Fonty\\PL9"));
    // ł is found in the font and goes out as the code with its matrix, with no character byte
    // after it; x is not in the font and is written as it is.
    t.Driver->Print(QStringLiteral("łx"));
    QByteArray want = Bytes({27, 38, 0x81});
    want.append(QByteArray(10, '\0'));
    want.append('x');
    EXPECT_EQ(t.Take(), want);
}

TEST(PrintDriverGeneric, ACopyHasTheDefinitionButFreshState)
{
    TDriverUnderTest t;
    AddCode(*t.Driver, pckLineFeed, QStringLiteral("#%LineFeed%"));
    AddCode(*t.Driver, pckSelectEliteCondensed, QStringLiteral("#27#77#15"));
    t.Driver->DriverOptions()->MetricPosSize = 120;
    t.Driver->PrintCodeLineFeed(26);  // leaves a remainder
    // The clone is a separate object owned by the test, so both drivers are deleted independently.
    std::unique_ptr<TPrintDriverGeneric> copy(t.Driver->CreateCloneAs<TPrintDriverGeneric>());
    EXPECT_EQ(copy->PrintCodes()->Count(), 2);
    EXPECT_TRUE(copy->SupportsCodeSelectEliteCondensed());
    // The rest left by the feed of 26 belongs to the original's print position and must not shift
    // the first feed of the copy.
    EXPECT_EQ(copy->DriverOptions()->FFeedRest, 0);
    // the options alone leave the metric unit out of a copy; the driver keeps it
    EXPECT_EQ(copy->DriverOptions()->MetricPosSize, 120);
    TPrintDriverGenericOptions options;
    options.Assign(t.Driver->DriverOptions());
    // 60 is the value a new options object starts with, and Assign leaves it untouched instead of
    // taking over 120.
    EXPECT_EQ(options.MetricPosSize, 60);
    // An item without a name of its own is displayed by its kind.
    EXPECT_EQ(copy->PrintCodes()->GetItems(0)->DisplayName(), QStringLiteral("pckLineFeed"));
}
