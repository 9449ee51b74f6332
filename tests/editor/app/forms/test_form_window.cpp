// The document form window over the test kind: what it shows, the moves
// between documents, the edge commands of the field moves, the band.

#include "FormsFixture.h"

namespace {
// The environment is registered while static objects are built, so it is in place before main()
// runs the tests. Nothing reads the pointer afterwards, hence maybe_unused.
[[maybe_unused]] auto* const kEnv = ::testing::AddGlobalTestEnvironment(new TFormsEnvironment);
}

// Row numbers here are mask lines counted from 0, and the later tests rely on the same layout:
// sender on 2, the first wagon line on 7, signature on 13.
TEST_F(FormsTest, ShowsTheExpandedMaskWithTheIncludedHeaderAndTheFirstDocument)
{
    UseOptions();
    Open();
    const QStringList r = Rows();
    // Rows up to r[13] are indexed below, so a shorter picture has to stop the test here.
    ASSERT_GE(r.size(), 14);
    EXPECT_TRUE(r[0].startsWith(QStringLiteral(" FORMULARZ PRÓBNY TEST3 – nagłówek dołączony"))) << r[0].toStdString();
    EXPECT_EQ(Shown(gNrDok), QStringLiteral("D-001"));
    EXPECT_TRUE(r[2].startsWith(QStringLiteral(" Nadawca:    Zakład Próbny Łódź"))) << r[2].toStdString();
    EXPECT_TRUE(r[7].startsWith(QStringLiteral("  1 315478120034 |24500"))) << r[7].toStdString();
    EXPECT_TRUE(r[13].startsWith(QStringLiteral(" Podpis:   Jan Kowalski"))) << r[13].toStdString();
    EXPECT_EQ(Okno->Nawigator()->GetIlosc(), 3);
}

TEST_F(FormsTest, CtrlPgDnShowsTheNextDocumentAndPastTheEndAddsACopyOfTheLast)
{
    UseOptions();
    Open();
    // The high word is the PC scan code and the low word the character: 0x76 is Ctrl+PgDn, and
    // 0x84 further down is Ctrl+PgUp. Both have character 0.
    Key(0x760000);
    EXPECT_EQ(Okno->Nawigator()->GetIndeks(), 1);
    EXPECT_EQ(Shown(gNrDok), QStringLiteral("D-002"));
    EXPECT_TRUE(Rows()[2].contains(QStringLiteral("Drugi Nadawca Sp. z o.o."))) << Rows()[2].toStdString();
    // The index stands at 1. The first press goes to 2, the last of the three documents, and the
    // second press runs past the end, so a fourth document appears at index 3.
    Key(0x760000);
    Key(0x760000);
    ASSERT_EQ(Okno->Nawigator()->GetIlosc(), 4);
    EXPECT_EQ(Okno->Nawigator()->GetIndeks(), 3);
    // The third argument of Text() is the document index. Document 3 carries the number and the
    // signature of document 2, which shows that the new one is a copy and not a blank.
    EXPECT_EQ(Text(gNrDok, 1, 3), QStringLiteral("D-003"));
    EXPECT_EQ(Text(gPodpis, 1, 3), QStringLiteral("Piotr Zieliński"));
    Key(0x840000);
    EXPECT_EQ(Okno->Nawigator()->GetIndeks(), 2);
}

TEST_F(FormsTest, TheHorizontalBarShiftsOnlyTheBandAndTheBandsLinesFollow)
{
    UseOptions();
    Open();
    const QStringList before = Rows();
    // The origins are taken before the bar moves. With a band, the controls must stay where they
    // are and scroll their text inside instead.
    std::vector<TPoint> origins;
    for (TView* v : Okno->Grupa()->Controls)
        origins.push_back(v->Origin);
    Okno->Mask()->HScrollBar->SetValue(27);
    const QStringList after = Rows();
    for (size_t i = 0; i < origins.size(); ++i)
        EXPECT_EQ(Okno->Grupa()->Controls[i]->Origin, origins[i]) << "control " << i << " moved";
    // These are the rows outside the band. Row 6 is the band's header and rows 7 to 10 are its
    // four table lines.
    for (int y : {0, 1, 2, 3, 4, 5, 11, 12, 13})
        EXPECT_EQ(after[y], before[y]) << "row " << y;
    // the band's header keeps " Lp|", the table lines show their text from 27 on
    EXPECT_TRUE(after[6].startsWith(QStringLiteral(" Lp|") + QStringLiteral("Towar"))) << after[6].toStdString();
    // The value of the bar becomes the first visible character of each table line, so all four
    // agree with the header, which is shifted by the same 27.
    for (int nr = 1; nr <= 4; ++nr)
        EXPECT_EQ(static_cast<TInputLine*>(Control(gWagony, nr))->FirstPos, 27) << nr;
    // The line number "  1 " belongs to the frozen columns and stays. The wagon number that
    // followed it has scrolled out, and the text from position 27 takes its place.
    EXPECT_TRUE(after[7].startsWith(QStringLiteral("  1 Nawozy sztuczne"))) << after[7].toStdString();
}

TEST_F(FormsTest, WithoutABandTheHorizontalBarMovesEveryControl)
{
    Open();
    // Without UseOptions() the kind has no band, which a MaskWidth of 0 stands for. The bar then
    // moves mask and controls together.
    ASSERT_EQ(Okno->Mask()->MaskWidth, 0);
    std::vector<int> xs;
    for (TView* v : Okno->Grupa()->Controls)
        xs.push_back(v->Origin.X);
    Okno->Mask()->HScrollBar->SetValue(5);
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_EQ(Okno->Grupa()->Controls[i]->Origin.X, xs[i] - 5) << i;
    // Five columns are gone on the left: " Nadawca:" loses " Nada" and begins with "wca:".
    EXPECT_TRUE(Rows()[2].startsWith(QStringLiteral("wca:    Zakład Próbny"))) << Rows()[2].toStdString();
}

TEST_F(FormsTest, FrozenRowsStayWhileTheVerticalBarScrollsTheMiddle)
{
    UseOptions();
    // The window is built by hand because the test needs a small one: of its 10 rows the group
    // gets 8, fewer than the 14 lines of the mask, so there is something to scroll.
    Okno = new TListN(TRect{{0, 0}, {60, 10}}, true, Workbook());
    Okno->LoadFile(kFormsFixtures + QStringLiteral("/test3.sht"));
    DeskTop->Insert(Okno);
    TOknoGroup* g = Okno->Grupa();
    ASSERT_EQ(g->Size.Y, 8);
    // the signature's row goes to the area's last row
    EXPECT_TRUE(g->IsFixed(Control(gNrDok)));
    EXPECT_TRUE(g->IsFixed(Control(gPodpis)));
    EXPECT_EQ(Control(gPodpis)->Origin.Y, 7);
    Okno->Mask()->VScrollBar->SetValue(3);
    const QStringList r = Rows();


    EXPECT_TRUE(r[0].startsWith(QStringLiteral(" FORMULARZ PRÓBNY"))) << r[0].toStdString();
    EXPECT_TRUE(r[2].startsWith(QStringLiteral(" ------------------- Wagony"))) << r[2].toStdString();
    EXPECT_TRUE(r[7].startsWith(QStringLiteral(" Podpis:   Jan Kowalski"))) << r[7].toStdString();
    EXPECT_EQ(Control(gPodpis)->Origin.Y, 7);
    // The sender's control moves with its mask line, from 2 to 2 - 3 = -1, and so leaves the area
    // at the top.
    EXPECT_EQ(Control(gNadawca)->Origin.Y, -1);
    // The station's control goes from row 4 to row 1. That is still inside the area but belongs to
    // the frozen top, so its position alone does not hide it.
    EXPECT_EQ(Control(gStacjaNadania)->Origin.Y, 1);
    // a control scrolled into a frozen row is neither shown nor reachable by the mouse
    EXPECT_TRUE(Control(gStacjaNadania)->GetState(sfPassive));
    EXPECT_FALSE(g->IsSubViewShown(Control(gStacjaNadania)));
    EXPECT_FALSE(r[1].contains(QStringLiteral("Łódź Olechów"))) << r[1].toStdString();
    EXPECT_TRUE(r[4].startsWith(QStringLiteral("  1 315478120034"))) << r[4].toStdString();
}

TEST_F(FormsTest, EnterOnTheLastFieldOfTheLastDocumentMakesANewOneAndCtrlEnterGoesBack)
{
    UseOptions();
    Open();
    // Index 2 is the last of the three documents. Enter on the last control makes a new document
    // only from there.
    Okno->UstawIndeksDokumentu(2);
    Okno->Grupa()->FocusControl(Okno->Grupa()->LastControl);
    Key(0x1C000D);
    ASSERT_EQ(Okno->Nawigator()->GetIlosc(), 4);
    EXPECT_EQ(Okno->Nawigator()->GetIndeks(), 3);
    EXPECT_EQ(Okno->Grupa()->Current, Okno->Grupa()->FirstControl);
    EXPECT_EQ(Okno->FocusedGroup(), gNrDok);
    // 0x1C is the Enter key in both codes. Character 0x0D is plain Enter and 0x0A is Ctrl+Enter,
    // the step back. From the first field it leads to the last field of the previous document.
    Key(0x1C000A);
    EXPECT_EQ(Okno->Nawigator()->GetIndeks(), 2);
    EXPECT_EQ(Okno->Grupa()->Current, Okno->Grupa()->LastControl);
    EXPECT_EQ(Okno->FocusedGroup(), gPodpis);
    // inside a document Enter and Up only move the focus
    Key(0x480000);
    EXPECT_EQ(Okno->FocusedGroup(), gUwagi);
    EXPECT_EQ(Okno->Nawigator()->GetIndeks(), 2);
}

TEST_F(FormsTest, TabGroupsWrapBothWays)
{
    Open();
    TOknoGroup* g = Okno->Grupa();
    // A start and an end are given as a group and the number of the line within it. In a tab group
    // of several fields, Ctrl+J and Ctrl+K land on its first field, while Ctrl+Up and Ctrl+Down
    // walk the lines of one group.
    struct {
        const char* Name;
        int FromGroup, FromNr;
        uint32_t Key;
        int ToGroup, ToNr;
    } cases[] = {
        {"Ctrl+K to the next tab group", gOdbiorca, 1, 0x25000B, gStacjaNadania, 1},
        {"Ctrl+K on the last tab group wraps to the first field", gUwagi, 1, 0x25000B, gNrDok, 1},
        {"Ctrl+J to the previous tab group's first field", gWagony, 3, 0x24000A, gStacjaNadania, 1},
        {"Ctrl+J on the first tab group wraps to the last group", gNrDok, 1, 0x24000A, gUwagi, 1},
        {"Ctrl+Down stays in the group and wraps", gWagony, 4, 0x910000, gWagony, 1},
        {"Ctrl+Up stays in the group", gWagony, 1, 0x8D0000, gWagony, 4},
    };
    for (const auto& c : cases) {
        // A missing control would reach FocusControl() as null, so the test stops first. Setting
        // the focus anew also keeps the cases independent of their order.
        ASSERT_TRUE(Control(c.FromGroup, c.FromNr)) << c.Name;
        g->FocusControl(Control(c.FromGroup, c.FromNr));
        Key(c.Key);
        EXPECT_EQ(g->Current, Control(c.ToGroup, c.ToNr)) << c.Name;
    }
}

TEST_F(FormsTest, FieldValuesReadAsNumbers)
{
    Open(true);
    // Ex tells why there is no number: -2 for a blank field, -1 for text that is not a number.
    // Plain gives 0 for both. Zaokr passes the two codes on and cuts the fraction towards zero, so
    // 1234.5 gives 1234 and -7.9 gives -7. A blank between digits is ignored, but a comma is no
    // decimal point.
    struct {
        QString Text;
        double Ex, Plain;
        int64_t Zaokr;
    } cases[] = {
        {QStringLiteral("      "), -2, 0, -2},
        {QStringLiteral("abc"), -1, 0, -1},
        {QStringLiteral("1 234.50"), 1234.5, 1234.5, 1234},
        {QStringLiteral("12,5"), -1, 0, -1},
        {QStringLiteral("-7.9"), -7.9, -7.9, -7},
        {QStringLiteral("1e3"), 1000, 1000, 1000},
    };
    TRvDokDane& d = *Okno->GetDokument();
    for (const auto& c : cases) {
        Okno->WpiszTekst(c.Text, gStacjaNadania, 1);
        // The values are read from the document d and not from the control, so the text is stored
        // before the reads.
        Okno->StoreDocument();
        EXPECT_DOUBLE_EQ(Okno->WartoscPolaEx(d, gStacjaNadania, 1, 0), c.Ex) << c.Text.toStdString();
        EXPECT_DOUBLE_EQ(Okno->WartoscPola(d, gStacjaNadania, 1, 1), c.Plain) << c.Text.toStdString();
        EXPECT_EQ(Okno->WartoscPolaZaokr(d, gStacjaNadania, 1), c.Zaokr) << c.Text.toStdString();
    }
}

TEST_F(FormsTest, GroupTextsAndWrittenTexts)
{
    Open(true);
    TRvDokDane& d = *Okno->GetDokument();
    Okno->WpiszTekst(QStringLiteral("AB"), gWagony, 1);
    Okno->WpiszTekst(QStringLiteral(" CD "), gWagony, 2);
    Okno->WpiszTekst(QStringLiteral("EF"), gWagony, 3);
    Okno->StoreDocument();
    QString t;
    // The three texts give the eight characters "AB CD EF", and two blanks fill the result up to
    // the 10 asked for.
    Okno->TekstGrupy(d, gWagony, 1, -1, 10, t);
    EXPECT_EQ(t, QStringLiteral("AB CD EF  "));
    // a text longer than the field keeps the field's length; a CR ends the part
    Okno->WpiszTekst(QString(20, QLatin1Char('x')), gNrDok, 1);
    EXPECT_EQ(Shown(gNrDok), QString(8, QLatin1Char('x')));
    // The field still holds eight x from the step before. That only "ab" is left shows that the
    // rest of the field is blanked as well.
    Okno->WpiszTekst(QStringLiteral("ab\rcd"), gNrDok, 1);
    EXPECT_EQ(Shown(gNrDok).trimmed(), QStringLiteral("ab"));
    // a field that does not exist takes nothing
    EXPECT_EQ(Okno->WpiszTekstEx(QStringLiteral("x"), 999, 1, -1, 1, 0, 1, 0), 0);
    // t still holds the group text from above, so an empty t proves that the call clears it for an
    // unknown field.
    Okno->PobierzTekst(d, 999, 1, t);
    EXPECT_TRUE(t.isEmpty());
}

TEST_F(FormsTest, DeletingTheOnlyDocumentBlanksIt)
{
    Open(true);
    Okno->WpiszTekst(QStringLiteral("D-9"), gNrDok, 1);
    Okno->StoreDocument();
    Okno->UsunDokument(false);
    // The count does not fall to 0: the window keeps one document and empties its fields.
    EXPECT_EQ(Okno->Nawigator()->GetIlosc(), 1);
    EXPECT_TRUE(Text(gNrDok).trimmed().isEmpty());
    EXPECT_TRUE(Shown(gNrDok).isEmpty());
}

TEST_F(FormsTest, DeletingADocumentOfSeveralShowsTheNext)
{
    Open();
    // The answers are used up in order. No leaves all three documents, Yes removes the current
    // one, and its index then shows the former second document.
    Answers = {cmNo, cmYes};
    Okno->UsunDokument(true);
    EXPECT_EQ(Okno->Nawigator()->GetIlosc(), 3);
    Okno->UsunDokument(true);
    EXPECT_EQ(Okno->Nawigator()->GetIlosc(), 2);
    EXPECT_EQ(Shown(gNrDok), QStringLiteral("D-002"));
}

TEST_F(FormsTest, CancelAtTheSaveQuestionKeepsAChangedWindowOpen)
{
    Open();
    // Writing into the control is enough to mark the documents as changed; no StoreDocument() is
    // needed before the question.
    Okno->WpiszTekst(QStringLiteral("zmiana"), gUwagi, 1);
    Answers = {cmCancel};
    EXPECT_FALSE(Okno->Valid(cmClose));
    EXPECT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Okno->Documents()->Changed());
    // No drops the changes: no second question
    Answers = {cmNo};
    EXPECT_TRUE(Okno->Valid(cmClose));
    EXPECT_FALSE(Okno->Documents()->Changed());
    EXPECT_TRUE(Okno->Valid(cmClose));
    // Two questions in total: one answered with Cancel and one with No. The last Valid() finds no
    // changes and asks nothing.
    EXPECT_EQ(Questions.size(), 2);
}

TEST_F(FormsTest, YesAtTheSaveQuestionWritesTheWorkbook)
{
    // The test writes to its file, so it works on a copy in a folder that is removed with dir, and
    // the shared fixture stays as it was.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kopia.sht"));
    ASSERT_TRUE(QFile::copy(kFormsFixtures + QStringLiteral("/test3.sht"), file));
    // QFile::copy() takes over the permissions of the source. Without this line, a read-only
    // fixture would give a copy that cannot be written.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    Okno = new TListN(true, Workbook());
    Okno->Pytanie = [](const QString&, uint32_t) { return cmYes; };
    Okno->LoadFile(file);
    DeskTop->Insert(Okno);
    Okno->WpiszTekst(QStringLiteral("zapisane"), gUwagi, 1);
    EXPECT_EQ(Okno->ZapytajOZapis(true), cmYes);
    // The first window goes away before the second one loads, so the text found below can come
    // only from the file.
    Okno->Free();
    Okno = new TListN(true, Workbook());
    Okno->LoadFile(file);
    EXPECT_EQ(Text(gUwagi).trimmed(), QStringLiteral("zapisane"));
    EXPECT_EQ(Okno->Nawigator()->GetIlosc(), 3);
}

TEST_F(FormsTest, TableLineInsertAndDeleteAndTheLastLine)
{
    Open();
    TOknoGroup* g = Okno->Grupa();
    // The commands go straight to the window's HandleEvent(). 182 inserts a table line at the
    // focused one and 183 deletes the focused line.
    auto command = [this](uint32_t c) {
        TEvent e{};
        e.What = evCommand;
        e.Command = c;
        Okno->HandleEvent(e);
    };
    // on the group's last line: nothing, no question
    g->FocusControl(Control(gWagony, 4));
    // No line lies below the last one, so there is nothing to move down, and the group stays as it
    // was.
    command(182);
    EXPECT_TRUE(Questions.isEmpty());
    EXPECT_TRUE(Text(gWagony, 1).startsWith(QStringLiteral("315478120034")));
    // on the first: the lines move down
    g->FocusControl(Control(gWagony, 1));
    command(182);
    EXPECT_TRUE(Text(gWagony, 1).trimmed().isEmpty());
    EXPECT_TRUE(Text(gWagony, 2).startsWith(QStringLiteral("315478120034")));
    EXPECT_TRUE(Text(gWagony, 3).startsWith(QStringLiteral("335569870012")));
    command(183);
    EXPECT_TRUE(Text(gWagony, 1).startsWith(QStringLiteral("315478120034")));
}

TEST_F(FormsTest, CopyToTheFollowingDocuments)
{
    Open();
    Okno->Grupa()->FocusControl(Control(gUwagi));
    TEvent e{};
    e.What = evCommand;
    // Command 176 copies the focused field of the current document, index 0, into the same field
    // of documents 1 and 2.
    e.Command = 176;
    Okno->HandleEvent(e);
    EXPECT_EQ(Text(gUwagi, 1, 1).trimmed(), QStringLiteral("Przesyłka próbna"));
    EXPECT_EQ(Text(gUwagi, 1, 2).trimmed(), QStringLiteral("Przesyłka próbna"));
    // the document's other fields stay
    EXPECT_EQ(Text(gNrDok, 1, 2).trimmed(), QStringLiteral("D-003"));
}

TEST_F(FormsTest, AReadOnlyGroupOfTheKindsAttributesProtectsItsFields)
{
    IPtr<TRvDocEditAttributes> attributes(new TRvDocEditAttributes);
    TRvDocEditAttributesItem* item = attributes->Attributes()->Add();
    item->SetPoleId(gNadawca);
    item->SetAtrybuty(TRvDocEditFieldAttributes{efaReadOnly});
    // The attributes are put under the path of the kind TEST3 before Open(), so they are there
    // when the window sets up its fields.
    TRvRepoPath path(RvDocEditAttributesPath(QStringLiteral("TEST3")), attributes.get());
    Open();
    auto* nadawca = static_cast<TOknoInput*>(Control(gNadawca));
    auto* odbiorca = static_cast<TOknoInput*>(Control(gOdbiorca));
    EXPECT_EQ(nadawca->ReadOnlyRegions.Count(), 1);
    // The recipient has no entry in the attributes, which shows that the protection is tied to the
    // group given by SetPoleId().
    EXPECT_EQ(odbiorca->ReadOnlyRegions.Count(), 0);
}
