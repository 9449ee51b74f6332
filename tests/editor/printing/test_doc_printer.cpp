// The sheet print engine, the document printer and the print structures,
// through a queue that records what is written (a transcript).
#include "editor/model/LayoutBuilder.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvDokDane.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "editor/model/uRvParametry.h"
#include "editor/model/uRvWidoki.h"
#include "editor/printing/PrintManagerTestEnv.h"
#include "editor/printing/uRvDocPrinter.h"
#include "editor/printing/uRvParametryDruku.h"
#include "editor/printing/drivers/uRvPrintUnits.h"
#include "documents/workbook/HbDbf.h"
#include <QTemporaryDir>

namespace {

// Writes each queue operation as one line.
class TRecQueue : public TInterfacedObject, public virtual IRvPrintQueue {
    HB_CLASS(TRecQueue, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void Clear() override { Log << QStringLiteral("Clear"); }
    // The text is part of the line, so a transcript shows both what was printed and where between
    // the paper movements it came.
    void Enqueue(const QString& t) override { Log << QStringLiteral("Text ") + t; }
    void InsertBack(int32_t n) override { Log << QStringLiteral("Back %1").arg(n); }
    void InsertBackspace() override { Log << QStringLiteral("Backspace"); }
    void InsertBiDirectional() override { Log << QStringLiteral("BiDirectional"); }
    void InsertClearBuffer() override { Log << QStringLiteral("ClearBuffer"); }
    void InsertCR() override { Log << QStringLiteral("CR"); }
    void InsertCRLF() override { Log << QStringLiteral("CRLF"); }
    void InsertElite() override { Log << QStringLiteral("Elite"); }
    void InsertEliteCondensed() override { Log << QStringLiteral("EliteCondensed"); }
    // The empty methods leave no trace, so the transcripts say nothing about bold, underline,
    // double height or page codes.
    void InsertEnd2Height() override {}
    void InsertEndBold() override {}
    void InsertEndUnderline() override {}
    void InsertFormFeed() override { Log << QStringLiteral("FormFeed"); }
    void InsertGotoPos(uint16_t v) override { Log << QStringLiteral("GotoPos %1").arg(v); }
    // The pitch is written as its enum number, which is the last figure in lines such as
    // "GotoPosFont 17 2".
    void InsertGotoPosFont(uint16_t v, TFontPitch f) override { Log << QStringLiteral("GotoPosFont %1 %2").arg(v).arg(int(f)); }
    void InsertGotoPosMetric(uint16_t v) override { Log << QStringLiteral("GotoPosMetric %1").arg(v); }
    void InsertLineFeed(uint16_t v) override { Log << QStringLiteral("LineFeed %1").arg(v); }
    void InsertMarginLeft(uint8_t v) override { Log << QStringLiteral("MarginLeft %1").arg(v); }
    void InsertMarginRight(uint8_t v) override { Log << QStringLiteral("MarginRight %1").arg(v); }
    void InsertPageCode() override {}
    void InsertPageLength(uint8_t n, TLengthType j) override { Log << QStringLiteral("PageLength %1 %2").arg(n).arg(int(j)); }
    void InsertPica() override { Log << QStringLiteral("Pica"); }
    void InsertPicaCondensed() override { Log << QStringLiteral("PicaCondensed"); }
    void InsertStart2Height() override {}
    void InsertStartBold() override {}
    void InsertStartUnderline() override {}
    // Hands over the transcript and empties it, so one queue can serve several prints and each
    // comparison sees just its own lines.
    QStringList Take()
    {
        QStringList l = Log;
        Log.clear();
        return l;
    }
    QStringList Log;
};

// An item that writes its name into the queue.
class TRecItem : public TInterfacedObject, public virtual IRvSheetItemPrinter {
    HB_CLASS(TRecItem, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TRecItem(IPtr<IRvPrintQueue> AQueue, const QString& AName) : Queue(std::move(AQueue)), Name(AName) {}
    // Goes through the same queue as the engine's paper movements, which puts the name at its true
    // place in the transcript.
    void Print() override { Queue->Enqueue(Name); }
    IPtr<IRvPrintQueue> Queue;
    QString Name;
};

// Pages of a document: each page's engine prints the document's first
// field and the page number at the top.
class TRecFactory : public TInterfacedObject, public virtual IRvSheetPrintFactory {
    HB_CLASS(TRecFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IRvSheetPrintEngine> CreateEngine(TRvDokDane* ADane, IPtr<IRvPrintQueue> AQueue, int32_t APage) override
    {
        // The engine is held by a plain pointer while it is filled and passes to a counted one on
        // return.
        auto* e = new TRvDocPrintEngine(AQueue);
        // The page number appears as it arrives, counted from 0, so the first page of document D2
        // prints "D2 p0".
        e->PrintInfoList().Add(0, 0, IPtr<IRvSheetItemPrinter>(new TRecItem(AQueue, QStringLiteral("%1 p%2").arg(ADane->GetStrTrim(1, 1)).arg(APage))));
        return IPtr<IRvSheetPrintEngine>(e);
    }
};

// A sheet printer that writes what it is asked to print.
class TRecSheetPrinter : public TInterfacedObject, public virtual IRvSheetPrinter {
    HB_CLASS(TRecSheetPrinter, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IRvAppPrintDriverSupports> GetPrintDriverSupport() override { return {}; }
    IPtr<IRvSheetPrintOptions> GetSheetPrintOptions() override { return Options; }
    void WstawLancuch(const QString& t, int32_t u, bool cr) override { Log << QStringLiteral("Lancuch %1 %2 %3").arg(t).arg(u).arg(int(cr)); }
    // The line holds group.number, font code, CR, f, ile and right alignment in that order. In
    // "Rubryka 1.1 -5 1 2 0 0" the font code is -5 and the CR is on.
    void WstawRubryke(TRvDokDane*, uint16_t g, uint16_t n, int32_t u, bool cr, int32_t f, int32_t ile, bool right) override
    {
        Log << QStringLiteral("Rubryka %1.%2 %3 %4 %5 %6 %7").arg(g).arg(n).arg(u).arg(int(cr)).arg(f).arg(ile).arg(int(right));
    }
    // Empty until a test sets it; the item tests do so before the first Print.
    IPtr<IRvSheetPrintOptions> Options;
    QStringList Log;
};

// A workbook of AIle documents named D1, D2 and so on, with a navigator over it. The documents
// share one layout, which belongs to this struct.
struct TSkoroszyt {
    explicit TSkoroszyt(int AIle)
    {
        auto lista = std::make_unique<TDocumentsList>();
        // The list must not delete the layout, because Layout already owns it.
        lista->SetStructInfoOwn(false);
        lista->SetStructInfo(Layout.get());
        for (int i = 0; i < AIle; ++i) {
            auto d = std::make_unique<TRvDokDane>();
            d->SetStructInfo(Layout.get());
            // The buffer gets its size from the layout before SetStr writes into it.
            d->SetFieldSize(Layout->DataBufferSize(false));
            d->SetStr(1, QStringLiteral("D%1").arg(i + 1));
            lista->Add(std::move(d));
        }
        Skoroszyt.SetDokumentyDane(std::move(lista));
        Nawigator.SetSkoroszyt(&Skoroszyt);
    }
    // Declared first, so it exists when the constructor runs and is destroyed last, after the
    // documents that point to it. Group 1 is ten characters long and group 2 three.
    std::unique_ptr<TBufElemList> Layout = BuildLayout({{1, 10, 1, "NAZWA"}, {2, 3, 1, "ILE"}});
    TRvDokSkoroszyt Skoroszyt;
    // Keeps a pointer to Skoroszyt, so it is declared after it and goes first.
    TRvDokSkoroszytNawigator Nawigator;
};

}  // namespace

TEST(DocPrintEngine, ItemsGoTopDownAndThePaperNeverGoesBack)
{
    struct Case {
        // Offsets and positions are in tenths of a millimetre, so 254 is one inch. The offsets are
        // added to the position of each item.
        int OffsetX, OffsetY;
        bool Metric;
        std::vector<std::tuple<int, int, QString>> Items;  // x, y, name
        QStringList Want;
    };
    // Positions across are counted in characters. 254 is one inch and gives 17 at 17 to the inch,
    // pitch 2. 127 is half an inch, which would be 8.5 in that pitch but is exactly 6 at 12 to the
    // inch, pitch 1. In the metric case the offset is just added: 2000 + 10 = 2010.
    const std::vector<Case> cases{
        // 50 * 216 div 254 = 42; 100 gives 85: a further 43
        {0, 0, false, {{254, 100, "B"}, {0, 50, "A"}},
         {"LineFeed 42", "CRLF", "GotoPosFont 0 2", "Text A", "LineFeed 43", "CRLF", "GotoPosFont 17 2", "Text B"}},
        // 101 also gives 85: printed on the current line without a feed
        {0, 0, false, {{0, 100, "A"}, {127, 101, "B"}},
         {"LineFeed 85", "CRLF", "GotoPosFont 0 2", "Text A", "GotoPosFont 6 1", "Text B"}},
        // negative sums count as 0
        {-50, -200, false, {{20, 100, "A"}}, {"GotoPosFont 0 2", "Text A"}},
        {10, 0, true, {{2000, 0, "A"}}, {"GotoPosMetric 2010", "Text A"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        IPtr<TRecQueue> q(new TRecQueue);
        IPtr<TRvDocPrintEngine> e(new TRvDocPrintEngine(q, cases[i].Metric));
        e->SetOffsetX(cases[i].OffsetX);
        e->SetOffsetY(cases[i].OffsetY);
        // The first case adds the lower item first, so the expected transcript also proves that
        // Run sorts by height.
        for (const auto& [x, y, name] : cases[i].Items)
            e->PrintInfoList().Add(x, y, IPtr<IRvSheetItemPrinter>(new TRecItem(q, name)));
        e->Run();
        // Order counts as much as content here: the feed has to come before the position, and the
        // position before the text.
        EXPECT_EQ(q->Take(), cases[i].Want) << "case " << i;
    }
}

TEST(DocumentPrinter, RangeCopiesPagesAndTopOffsets)
{
    // Five documents, so the range 2 to 3 leaves some out at both ends.
    TSkoroszyt s(5);
    IPtr<TRecQueue> q(new TRecQueue);
    IPtr<TRvDocumentPrinter> p(new TRvDocumentPrinter(q, IPtr<IRvSheetPrintFactory>(new TRecFactory),
                                                      IPtr<IRvSheetPrintPageInfo>(new TRvSheetPrintPageInfoYes(1))));
    // The range counts documents from 1 and includes both ends, which selects D2 and D3.
    p->FArkuszOd = 2;
    p->FArkuszDo = 3;
    p->FMarginesLewy = 3;
    // The right margin is the width plus the left margin in one byte: 255 + 3 = 258, which leaves
    // 2.
    p->FSzerokosc = 255;  // the right margin wraps at 256
    // The first offset applies to the first page of the whole print and the second to the pages
    // after it. The negative one moves the paper back, which gives "Back 12" before D3.
    p->FOffsetY1 = 30;
    p->FOffsetY2 = -12;
    // Ends a page with a form feed; without it a page ends with a carriage return, as the second
    // printer shows.
    p->FFormFeed = true;
    // True until a page has been printed. This flag decides between the two top offsets.
    EXPECT_TRUE(p->PageFirst());
    p->Print(rdWszystkie, &s.Nawigator);
    EXPECT_FALSE(p->PageFirst());
    // Comes once for a print, ahead of the first document, and not again for each document or
    // copy.
    const QStringList setup{"ClearBuffer", "BiDirectional", "PageLength 12 0", "MarginLeft 3", "MarginRight 2"};
    const QStringList pages{"LineFeed 30", "CRLF", "GotoPosFont 0 2", "Text D2 p0", "FormFeed", "ClearBuffer",
                            "Back 12", "GotoPosFont 0 2", "Text D3 p0", "FormFeed", "ClearBuffer"};
    EXPECT_EQ(q->Take(), setup + pages);

    // the current document ignores the range; three copies of two pages, ends with CR
    s.Nawigator.SetIndeks(4);
    IPtr<TRvDocumentPrinter> two(new TRvDocumentPrinter(q, IPtr<IRvSheetPrintFactory>(new TRecFactory),
                                                        IPtr<IRvSheetPrintPageInfo>(new TRvSheetPrintPageInfoYes(2))));
    // A range of 1 to 1 would leave D5 out if it were applied to the current document.
    two->FArkuszOd = 1;
    two->FArkuszDo = 1;
    two->FKopieIlosc = 3;
    two->FOffsetY1 = 7;
    two->FOffsetY2 = 9;
    two->Print(rdBiezacy, &s.Nawigator);
    QStringList want{"ClearBuffer", "BiDirectional", "PageLength 12 0", "MarginLeft 0", "MarginRight 0"};
    // Copies are the outer loop: both pages of a copy are printed before the next copy begins. The
    // 7 of FOffsetY1 occurs once, and the first pages of the later copies already take 9. The
    // buffer is cleared after a copy, not after each page.
    for (int copy = 0; copy < 3; ++copy) {
        for (int page = 0; page < 2; ++page)
            want << (copy == 0 && page == 0 ? QStringLiteral("LineFeed 7") : QStringLiteral("LineFeed 9")) << "CRLF"
                 << "GotoPosFont 0 2" << QStringLiteral("Text D5 p%1").arg(page) << "CR";
        want << "ClearBuffer";
    }
    EXPECT_EQ(q->Take(), want);

    // no copies: nothing after the set-up
    two->FKopieIlosc = 0;
    two->Print(rdBiezacy, &s.Nawigator);
    // The five lines are those of the set-up: clear buffer, direction, page length and the two
    // margins.
    EXPECT_EQ(q->Take().size(), 5);
}

TEST(DocumentPrinter, PagesStopAtTheFirstThatDoesNotPrint)
{
    class TDwie : public TRvSheetPrintPageInfoBase {
    public:
        using TRvSheetPrintPageInfoBase::TRvSheetPrintPageInfoBase;
        // This question counts pages from 1, whereas the factory counts from 0. Refusing page 3
        // therefore leaves the pages printed as p0 and p1.
        bool PrintPage(TRvDokDane*, int32_t APage) override { return APage != 3; }
    };
    IPtr<TDwie> info(new TDwie(5));
    // A page refused in the middle does not lower the last page, as page 5 itself would print. The
    // null document is fine here because the override does not look at it.
    EXPECT_EQ(info->LastPrintedPage(nullptr), 5);
    IPtr<TRvSheetPrintPageInfoYes> yes(new TRvSheetPrintPageInfoYes(3));
    EXPECT_EQ(yes->LastPrintedPage(nullptr), 3);
    TSkoroszyt s(1);
    IPtr<TRecQueue> q(new TRecQueue);
    IPtr<TRvDocumentPrinter> p(new TRvDocumentPrinter(q, IPtr<IRvSheetPrintFactory>(new TRecFactory), info));
    p->Print(rdBiezacy, &s.Nawigator);
    // Pages 4 and 5 would print if asked, yet they are missing: the printer ends at the first
    // refusal and does not jump over it.
    EXPECT_EQ(q->Take().filter(QStringLiteral("Text")), (QStringList{"Text D1 p0", "Text D1 p1"}));
}

TEST(SheetItems, FieldsTextsAndFullLines)
{
    TSkoroszyt s(1);
    TRvDokDane* d = s.Nawigator.GetDokument();
    // Field 2 holds the number of lines in use, which the decorator reads to tell full lines from
    // free ones.
    d->SetStr(2, QStringLiteral("2"));  // two lines used
    IPtr<TRecSheetPrinter> printer(new TRecSheetPrinter);
    printer->Options = IPtr<IRvSheetPrintOptions>(new TRvSheetGenericPrintOptions(QStringLiteral("LP"), {}));
    // lines 1-5 of a field of 5 lines, printed when full and when not
    for (bool full : {true, false}) {
        for (uint16_t line = 1; line <= 5; ++line) {
            IPtr<IRvSheetItemPrinter> inner(new TRvTextPrintItem(printer, QStringLiteral("L%1").arg(line), -1, {}));
            TRvDocFullLinePrintItemDecorator(inner, d, full, line, 5, 2, 1).Print();
        }
        const QStringList want = full ? QStringList{"Lancuch L4 -1 0", "Lancuch L5 -1 0"}
                                      : QStringList{"Lancuch L1 -1 0", "Lancuch L2 -1 0", "Lancuch L3 -1 0"};
        EXPECT_EQ(printer->Log, want);
        printer->Log.clear();
    }
    // a condensed font with automatic condensing asks for -5; other fonts keep the setting
    TRvDocSectionLinePrintItem(printer, d, 1, 1, -3, {poEliteCondensedAuto, poWithCR}).Print();
    // Code -2 is not condensed, so the same option leaves it alone; the last figure, 1, comes from
    // poAlignToRight.
    TRvDocSectionLinePrintItem(printer, d, 1, 1, -2, {poEliteCondensedAuto, poAlignToRight}).Print();
    TRvDocSectionLinePrintItem(printer, d, 1, 1, -3, {}).Print();
    // 25.4 mm between the characters: 17 pica condensed blanks without elite condensed
    TRvDocSectionLineSeparatedPrintItem(printer, d, 1, 1, -1, 254).Print();
    EXPECT_EQ(printer->Log, (QStringList{"Rubryka 1.1 -5 1 2 0 0", "Rubryka 1.1 -2 0 2 0 1", "Rubryka 1.1 -3 0 2 0 0",
                                         "Rubryka 1.1 -1 1 2 17 0"}));
}

TEST(PrintStructs, GenericOptionsAndTables)
{
    TRvSheetGenericPrintOptions o(QStringLiteral("LP"), {});
    // The codes are negative and the fonts count from 0. Codes -4 and -5 share font 3, so a font
    // cannot be turned back into its code.
    for (auto [code, font] : std::vector<std::pair<int, int>>{{-1, 0}, {-2, 1}, {-3, 2}, {-4, 3}, {-5, 3}})
        EXPECT_EQ(o.Czcionki(code), font) << code;
    try {
        // Zero is no font code and has to throw; should it return, ADD_FAILURE on the next line
        // fails the test.
        o.Czcionki(0);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie obsługiwany rodzaj czcionki: 0"));
    }
    // The options were made without print parameters, so this and the spacing of 200 are the
    // values used when there is nothing to ask.
    EXPECT_EQ(o.Atrybuty(3), 0);
    EXPECT_EQ(o.OdstepDrukowania(7), 200);

    IPtr<TRvSectionsLengthInfo> lengths(new TRvSectionsLengthInfo);
    // Number 0 stands for the whole group. Field 3 has an entry of its own, 150, and field 4 falls
    // back on the group's 300.
    lengths->Add(1200, 0, 300);
    lengths->Add(1200, 3, 150);
    uint16_t len = 0;
    EXPECT_TRUE(lengths->GetLength(1200, 3, len));
    EXPECT_EQ(len, 150);
    EXPECT_TRUE(lengths->GetLength(1200, 4, len));
    EXPECT_EQ(len, 300);
    // There is no fallback beyond the group: an unknown group returns false, and the caller has to
    // find a length elsewhere.
    EXPECT_FALSE(lengths->GetLength(1201, 4, len));
    lengths->Add(1200, 0, 100);  // a later group entry wins over the earlier one
    EXPECT_TRUE(lengths->GetLength(1200, 4, len));
    EXPECT_EQ(len, 100);

    IPtr<TRvSectionsFontInfo> fonts(new TRvSectionsFontInfo(-2, true));
    bool automat = false;
    // Without entries the values given to the constructor apply, both the font code and the
    // automatic flag.
    EXPECT_EQ(fonts->GetFontInfo(5, 5, automat), -2);
    EXPECT_TRUE(automat);
    int32_t idx = 9;
    // Unlike GetFontInfo, this reports that there is no entry and does not fall back on the
    // default.
    EXPECT_FALSE(fonts->FindFontInfo(5, 5, idx, automat));
    // An entry for group 5 as a whole covers field 5 of it and replaces the automatic flag as well
    // as the font.
    fonts->Add(5, 0, -3, false);
    EXPECT_EQ(fonts->GetFontInfo(5, 5, automat), -3);
    EXPECT_FALSE(automat);
}

TEST(PrintStructs, SectionLengthsInCharactersOfTheFieldsFont)
{
    RegisterRvParametryDrukuTypes();
    TSkoroszyt s(1);
    TRvDokDane* d = s.Nawigator.GetDokument();
    IPtr<IRvEffectiveDocPrintParams> params(new TRvEffectivePrintParams(QStringLiteral("LP")));
    IPtr<IRvSheetPrintOptions> options(new TRvSheetGenericPrintOptions(QStringLiteral("LP"), params));
    IPtr<TRvSectionsLengthInfo> lengths(new TRvSectionsLengthInfo);
    lengths->Add(1200, 0, 300);
    lengths->Add(1200, 3, 150);
    IPtr<TRvSectionsFontInfo> fonts(new TRvSectionsFontInfo(-3, false));
    // Field 4 alone gets the automatic flag, so it differs from field 3 in its font setting as
    // well as in its length.
    fonts->Add(1200, 4, -3, true);  // pica condensed, automatic: as elite condensed
    IPtr<TRvSectionsPrintInfo> info(new TRvSectionsPrintInfo(fonts, lengths, options));
    EXPECT_EQ(info->GetLength(d, 1200, 3), 10);  // 150 * 17 div 254
    // The last argument sets the pitch for the count and overrides the field's own font. Field 4
    // uses the group's length: 300 * 17 div 254 = 20.
    EXPECT_EQ(info->GetLength(d, 1200, 4, 2), 20);
    EXPECT_EQ(info->GetLength(d, 1200, 4, 1), 14);  // 300 * 12 div 254
    // elite condensed: the program's sheet (none here: DezadaRira) with driver 0,
    // which the registry does not know, counts it as pica condensed
    EXPECT_EQ(info->GetLength(d, 1200, 4), 20);
    // no length entry: the layout's length
    EXPECT_EQ(info->GetLength(d, 1, 1, 0), 10);
    try {
        // Group 9 is neither in the table nor in the layout, so no length can be given and the
        // call throws instead of returning 0.
        info->GetLength(d, 9, 1, 0);
        ADD_FAILURE();
    } catch (const EFieldNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono pola grupa: 9, nr w grupie: 1"));
    }
}

TEST(PrintStructs, EffectiveParametersOverTheProgramRecord)
{
    RegisterRvParametryDrukuTypes();
    TParametryProgramu p;
    // A view over the bytes in p, so the settings below go straight into the program record.
    TBlokArkusze w(p.Blok(bdArkusze));
    // Entry 0 gets driver 2, entry 1 driver 1 and feeder 1. The different numbers show which entry
    // a result was taken from.
    w.SetU16At(TBlokArkusze::Wpis(0, TBlokArkusze::wSterownik), 2);
    w.SetU16At(TBlokArkusze::Wpis(1, TBlokArkusze::wSterownik), 1);
    w.SetU16At(TBlokArkusze::Wpis(1, TBlokArkusze::wPodajnik), 1);
    // A text field begins with its length, here one character, followed by the character 7. The
    // literal is split because "\x017" would be read as one hexadecimal escape.
    std::memcpy(p.Blok(bdArkusze).data() + TBlokArkusze::Wpis(1, TBlokArkusze::wMarginesLewy), "\x01"
                                                                                                "7",
                2);
    // The first argument is the page and not the sheet, so the top margins checked below are the
    // same for all three sheets.
    p.SetPageMargin(0, 20, 0);
    p.SetPageMargin(1, 10, 0);
    struct Case {
        uint8_t Arkusz;
        TRodzajWydruku Efektywny;
        uint16_t Sterownik;
        int32_t Walek;
    };
    // Sheets 1 and 0 give back the values of their own entries. Sheet 4 reports driver 2 together
    // with Walek 1, a pair that was set for neither of the two entries.
    for (const Case& c : {Case{1, raPKP, 1, 1}, Case{0, raBD, 2, 0}, Case{4, raGraphic, 2, 1}}) {
        p.Blok(bdArkusze)[TBlokArkusze::Aktywny.Off] = c.Arkusz;
        // Made anew for each case, after the active sheet has been written into the record.
        TRvEffectivePrintParams e(QStringLiteral("LP"), {}, &p);
        EXPECT_EQ(e.ListArkusz(), c.Efektywny);
        EXPECT_EQ(e.ListSterownik(), c.Sterownik) << int(c.Arkusz);
        EXPECT_EQ(e.ListWalek(), c.Walek) << int(c.Arkusz);
        // 20 millimetres in 216ths of an inch: 20 * 216 / 25.4 = 170.08, cut to 170.
        EXPECT_EQ(e.ListMarginesGorny1(), 170);
        EXPECT_EQ(e.ListMarginesGorny2(), CmIToPkt(0, 10));
    }
    p.Blok(bdArkusze)[TBlokArkusze::Aktywny.Off] = 1;
    // The margin is stored as text and comes back as a number.
    EXPECT_EQ(TRvEffectivePrintParams(QStringLiteral("LP"), {}, &p).ListMarginesLewy(), 7);
}

TEST(PrintStructs, TemplatesAndGenericBundle)
{
    IPtr<TRvDocPrintTemplates> t(new TRvDocPrintTemplates);
    t->Add(QStringLiteral("B"), QStringLiteral("y"));
    t->Add(QStringLiteral("A"), QStringLiteral("x"));
    // Adding B before A shows that the order of adding is not kept. The entry C with the name "a"
    // later comes first, so the list is sorted by name and not by key.
    EXPECT_EQ(t->Names(), (QStringList{"x", "y"}));
    EXPECT_EQ(t->IndexOfName(QStringLiteral("y")), 1);
    EXPECT_EQ(t->IndexOfName(QStringLiteral("z")), -1);
    EXPECT_EQ(t->KeyByName(QStringLiteral("x")), QStringLiteral("A"));
    // An unknown name throws here, whereas IndexOfName answers -1, so a caller that is unsure has
    // to ask for the index first.
    EXPECT_THROW(t->KeyByName(QStringLiteral("z")), EListError);
    // Keys are unique: a second A is refused and does not replace the first.
    EXPECT_THROW(t->Add(QStringLiteral("A"), QStringLiteral("w")), EListError);
    t->Add(QStringLiteral("C"), QStringLiteral("a"));  // the cached names are made again
    EXPECT_EQ(t->Names(), (QStringList{"a", "x", "y"}));
    QString name = QStringLiteral("old");
    EXPECT_FALSE(t->FindNameByKey(QStringLiteral("Q"), name));
    // A failed search clears the caller's text, so an old name cannot be taken for a result.
    EXPECT_TRUE(name.isEmpty());
    t->SetDefaultId(QStringLiteral("B"));
    try {
        t->SetDefaultId(QStringLiteral("Q"));
        ADD_FAILURE();
    } catch (const EItemNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono wzorca o identyfikatorze: Q"));
    }
    // The refused identifier has left the earlier default in place.
    EXPECT_EQ(t->GetDefaultId(), QStringLiteral("B"));

    RegisterRvParametryDrukuTypes();
    IPtr<IRvDocumentPrintStructures> g = GenericDocumentPrintStructs(QStringLiteral("LP"));
    // The generic bundle holds print options and no more, so code that uses a bundle has to be
    // ready for an empty factory, engine factory or section info.
    EXPECT_FALSE(g->GetDocumentPrinterFactory());
    EXPECT_FALSE(g->GetSheetPrintEngineFactory());
    EXPECT_FALSE(g->GetSectionsPrintInfo());
    ASSERT_TRUE(g->GetSheetPrintOptions());
    EXPECT_EQ(g->GetSheetPrintOptions()->Czcionki(-2), 1);
    // These options carry print parameters, unlike the ones made with an empty handle in
    // GenericOptionsAndTables.
    EXPECT_TRUE(g->GetSheetPrintOptions()->GetPrintParams());
}

// A document through the document printer, the print manager and the
// installation's ESC/P driver: the bytes of the golden file (its readable
// transcript is docprinter.txt beside it).
TEST(DocumentPrinter, ADocumentThroughTheEscpDriverGivesTheGoldenBytes)
{
    TSkoroszyt s(1);
    // Letters outside ASCII bring the driver's character conversion into the compared bytes.
    s.Nawigator.GetDokument()->SetStr(1, QStringLiteral("Łódź"));
    QTemporaryDir out;
    // a manager of its own: the program's one keeps the first spool name of the run
    IPtr<TPrintManager> pm(new TPrintManager);
    TPrintOptions* o = pm->GetPrintOptions();
    o->Destination = pdNetwork;  // written like a file, without the file's message
    o->DriverId = 1;
    // Both the output and the buffer go into the temporary folder, so the test leaves nothing
    // behind.
    o->PrintFileName = out.filePath(QStringLiteral("dok.prn"));
    o->PrintBufferFileName = out.filePath(QStringLiteral("Bufor.prn"));
    // The order of the steps matters: preparation is opened, the document fills the queue,
    // ProcessData works through it, preparation is closed, and Print then writes the output that
    // is read below.
    pm->PrintPrepareBegin();
    IPtr<TRvDocumentPrinter> p(new TRvDocumentPrinter(pm->GetPrintQueue(), IPtr<IRvSheetPrintFactory>(new TRecFactory),
                                                      IPtr<IRvSheetPrintPageInfo>(new TRvSheetPrintPageInfoYes(1))));
    p->FMarginesLewy = 3;
    p->FSzerokosc = 80;
    // In 216ths of an inch, so the text starts 36 / 216, a sixth of an inch, further down.
    p->FOffsetY1 = 36;
    p->FFormFeed = true;
    p->Print(rdBiezacy, &s.Nawigator);
    pm->ProcessData();
    pm->PrintPrepareEnd();
    pm->Print();
    const QByteArray made = ReadBytes(o->PrintFileName);
    const QString golden = TPrintManagerEnvironment::Fixture(QStringLiteral("docprinter.prn"));
    // With this variable set to 1 the golden file is rewritten from the present output, so the
    // comparison below then passes by itself and the new file has to be checked by eye.
    if (qgetenv("CARV_UPDATE_FIXTURES") == "1") {
        QFile f(golden);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(made);
    }
    EXPECT_EQ(made, ReadBytes(golden));
}
