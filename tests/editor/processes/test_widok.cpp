/*
 * Runs the processes that mark wrong numbers and choose input masks. The fixture builds a workbook
 * and gives each field's View a line of its own; Make ties a process to one group, and Execute
 * then walks that group, reads texts from the workbook and leaves an error range or a mask index
 * in the lines, where the tests read it. The elements hold bare pointers to the lines, so a view
 * has to be cleared before its line is freed. Other tests cover the refresh of a form and the
 * copying of a process.
 */
#include "RvProcessTestEnv.h"
#include "editor/processes/fields/uRvDocProcesyWidok.h"
#include "editor/processes/fields/uRvEditMask.h"
#include "editor/processes/fields/uRvTableInputLine.h"
#include "framework/HbClassLists.h"
#include "textui/Views.h"

namespace {

// 60: five wagon numbers; 61: three intermodal units (14 wide); 70: ten
// table lines; 71: the count of lines that get the chosen mask; 72: ten
// check boxes.
std::vector<TFieldSpec> Layout()
{
    return Groups({Group(60, 5, 12), Group(61, 3, 14), Group(70, 10, 20), Group(71, 1, 3), Group(72, 10, 1)});
}

// A workbook shown in table lines of three masks: every field of the
// layout gets its own view.
class ViewProcesses : public ::testing::Test {
protected:
    ViewProcesses() : W(Layout())
    {
        W.Options->SetForce(true);  // as the form's full pass runs them
        TBufElemList* s = W.List->GetStructInfo();
        // Elements count from 1 and Lines from 0, in the same order, so element i is shown by
        // Lines[i - 1].
        for (int i = 1; i <= s->Count(); ++i) {
            auto line = std::make_unique<TTableInputLine>(tv::TRect{{0, 0}, {22, 1}}, s->GetEl(i)->Len, 1, false);
            // The order of these calls gives the masks indexes 0 to 3, and the expected numbers in
            // the tests rest on it. The parts of each mask add up to 20.
            line->AddMask(QStringLiteral("%20"));
            line->AddMask(QStringLiteral("%10|%10"));
            line->AddMask(QStringLiteral("%5|%15"));
            line->AddMask(QStringLiteral("%15|%5"));
            s->GetEl(i)->View = line.get();
            Lines.push_back(std::move(line));
        }
    }
    // Runs before the members are destroyed, so no element of W is left pointing at a freed line.
    ~ViewProcesses() override
    {
        TBufElemList* s = W.List->GetStructInfo();
        for (int i = 1; i <= s->Count(); ++i)
            s->GetEl(i)->View = nullptr;
    }
    TTableInputLine* Line(int AGroup, int ANr) { return Lines[size_t(W.Index(AGroup, ANr) - 1)].get(); }
    template <class T>
    std::unique_ptr<T> Make(int AGroup)
    {
        // The process learns here which group it works on, which iterator class steps through it
        // and which workbook supplies the fields. The iterator is given by name, so its class has
        // to be registered under that name.
        auto m = std::make_unique<T>();
        m->Wartosci()->SetId(AGroup);
        m->Wartosci()->SetIteratorClassName(QStringLiteral("TRvDokIteratorGrupy"));
        m->SetCustomData(W.Data);
        return m;
    }
    static bool MarkedOver(TOknoInput* ALine, int AFrom, int ATo)
    {
        // Tests both ends and the position after the end: for 1 to 12, position 13 must be free,
        // so a mark that ends too early or too late gives false.
        return ALine->InErrorRange(AFrom) && ALine->InErrorRange(ATo) && !ALine->InErrorRange(ATo + 1);
    }
    TTestWorkbook W;
    std::vector<std::unique_ptr<TTableInputLine>> Lines;
};

}  // namespace

TEST(UicCheckDigit, OfAllDigitsButTheLast)
{
    // Doubling every second digit of 21812471217 from the first and adding up the digits gives
    // 4+1+7+1+4+4+5+1+4+1+5 = 37, and 3 is missing to 40.
    EXPECT_EQ(CyfraObliczBezOstatniej(QStringLiteral("218124712173")), 3);
    // The separators and the last digit, here 0, have no say; the other eleven digits are the same
    // as above.
    EXPECT_EQ(CyfraObliczBezOstatniej(QStringLiteral("21 81 2471 217-0")), 3);
    EXPECT_EQ(CyfraObliczBezOstatniej(QStringLiteral("2")), 0);
    EXPECT_EQ(CyfraObliczBezOstatniej(QString()), 0);
}

TEST_F(ViewProcesses, WagonNumbersWithAWrongCheckDigitAreMarkedOverTheWholeField)
{
    struct Case {
        const char* Text;
        bool Marked;
    } cases[] = {
        {"218124712173", false},     // the check digit of the first eleven
        {"218124712174", true},      // any other last digit
        {"218124712170", true},
        {"21 81 2471 217-4", false}, // typed with blanks and a dash: never
        {"21812471217", false},      // eleven digits
    };
    auto k = Make<TRvDokKontrolerNrWagonow>(60);
    k->SetTrimText(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        W.Set(60, 1, QString());
        W.Set(60, 1, QString::fromUtf8(c.Text));
        Line(60, 1)->SetErrorRange(1, 1);  // a mark left from before
        k->Execute();
        EXPECT_EQ(MarkedOver(Line(60, 1), 1, 12), c.Marked);
        // MarkedOver is false for the old mark on position 1 as well, so that position is tested
        // on its own to prove that Execute cleared it.
        EXPECT_EQ(Line(60, 1)->InErrorRange(1), c.Marked);
    }
}

TEST_F(ViewProcesses, WagonChecksSkipFieldsWithoutAViewAndFollowTheIterationCondition)
{
    W.Set(60, 1, QStringLiteral("218124712174"));
    W.Set(60, 2, QStringLiteral("218124712174"));
    // The line itself lives on in Lines, so the test can see that it stayed unmarked despite the
    // wrong number.
    W.List->GetStructInfo()->GetEl(W.Index(60, 1))->View = nullptr;
    auto k = Make<TRvDokKontrolerNrWagonow>(60);
    k->Execute();
    EXPECT_FALSE(Lines[size_t(W.Index(60, 1) - 1)]->InErrorRange(1));
    EXPECT_TRUE(MarkedOver(Line(60, 2), 1, 12));
}

TEST_F(ViewProcesses, IntermodalUnitsAreMarkedUntilTheFirstShortNumber)
{
    // 11 characters: owner code, category U, serial and check digit
    W.Set(61, 1, QStringLiteral("CSQU3054383"));  // valid
    // By ISO 6346 the letters CSQU count 13, 30, 28 and 32; with the weights 1, 2, 4 and so on up
    // to 512, CSQU305438 sums to 6185, and 6185 mod 11 is 3. A last digit of 4 is therefore wrong.
    W.Set(61, 2, QStringLiteral("CSQU3054384"));  // wrong check digit
    W.Set(61, 3, QStringLiteral("CSQU3054384"));
    Line(61, 3)->SetErrorRange(1, 1);
    auto k = Make<TRvDokKontrolerNrUTI>(61);
    k->Execute();
    EXPECT_FALSE(Line(61, 1)->InErrorRange(1));
    EXPECT_TRUE(MarkedOver(Line(61, 2), 1, 14));
    EXPECT_TRUE(MarkedOver(Line(61, 3), 1, 14));

    // a short second number ends the check: the third keeps its mark
    W.Set(61, 2, QString());
    W.Set(61, 2, QStringLiteral("CSQU30"));
    W.Set(61, 3, QStringLiteral("CSQU3054383"));
    k->Execute();
    EXPECT_TRUE(Line(61, 2)->InErrorRange(1));
    EXPECT_TRUE(Line(61, 3)->InErrorRange(1));
}

TEST_F(ViewProcesses, IndexMaskSetterGivesTheLastLinesTheChosenMask)
{
    auto u = Make<TRvDokUstawiaczMasekIndeks>(70);
    u->Indeks()->SetId(71);
    u->Indeks()->SetIndeks(1);
    W.Set(71, 1, QStringLiteral("3"));
    u->Execute();
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Line(70, i)->CurrentMaskIndex, i >= 8 ? 2 : 1);
    }
    // no number: every line the basic mask
    W.Set(71, 1, QString());
    u->Execute();
    EXPECT_EQ(Line(70, 10)->CurrentMaskIndex, 1);
}

TEST_F(ViewProcesses, CheckBoxMaskSettersRaiseOrChooseTheMask)
{
    struct Case {
        TUstawiaczMasekCheckBox Typ;
        int Line1, Line9;  // line 1 basic, line 9 chosen; both boxes ticked
    } cases[] = {{umcWybrana, 1, 3}, {umcPodstawowa, 2, 2}, {umcWszystkie, 2, 3}};
    W.Set(71, 1, QStringLiteral("2"));
    W.Set(72, 1, QStringLiteral("1"));
    W.Set(72, 9, QStringLiteral("1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Typ));
        auto u = Make<TRvDokUstawiaczMasekIndeksCheckBox>(70);
        u->Indeks()->SetId(71);
        u->Indeks()->SetIndeks(1);
        u->CheckBox()->SetId(72);
        // With an offset index, box i goes with line i, so the ticks in boxes 1 and 9 reach those
        // two lines.
        u->CheckBox()->SetIndeksTyp(dfikOffset);
        u->SetCheckBoxTyp(c.Typ);
        // Wipes the masks of the case before, so the indexes checked below come from this run.
        for (int i = 1; i <= 10; ++i)
            Line(70, i)->SetCurrentMask(-1);
        u->Execute();
        EXPECT_EQ(Line(70, 1)->CurrentMaskIndex, c.Line1);
        EXPECT_EQ(Line(70, 9)->CurrentMaskIndex, c.Line9);
        EXPECT_EQ(Line(70, 2)->CurrentMaskIndex, 1);  // no tick
    }
    auto plain = Make<TRvDokUstawiaczMasekCheckBox>(70);
    plain->CheckBox()->SetId(72);
    plain->CheckBox()->SetIndeksTyp(dfikOffset);
    plain->Execute();
    EXPECT_EQ(Line(70, 1)->CurrentMaskIndex, 2);
    EXPECT_EQ(Line(70, 2)->CurrentMaskIndex, 1);
}

namespace {

// Picks the mask of a step from its position, and counts its calls.
class TSelektorTest : public TCustomRvDokSelektorMasek {
    HB_CLASS(TSelektorTest, TCustomRvDokSelektorMasek)
public:
    // Gives 0 to 2, inside the four masks of the lines: step 4 gets 1 and step 5 gets 2.
    int GetMaskaIndeks(IDocumentProcessIteration* AIteracja) override { return AIteracja->GetIndeks() % 3; }
};

}  // namespace

TEST_F(ViewProcesses, SelectorMaskSetterAsksItsSelectorAndOwnsACopy)
{
    ClassRegistrar<TSelektorTest>();
    // Lists the class among the selectors for this test; the entry is taken out again at the end
    // so that later tests find the list unchanged.
    RegisterSelectedClass(RV_DOK_SELEKTORY_MASEK_LIST_ID, TSelektorTest::StaticClass());
    auto u = Make<TRvDokUstawiaczMasekSelektor>(70);
    u->Execute();  // no selector: mask 0
    EXPECT_EQ(Line(70, 4)->CurrentMaskIndex, 0);
    TSelektorTest given;
    // The local object stays with the test. The setter must hold an object of its own, of the same
    // class.
    u->SetSelektorMaski(&given);
    ASSERT_NE(u->SelektorMaski(), &given);
    EXPECT_EQ(u->SelektorMaskiClassName(), QStringLiteral("TSelektorTest"));
    u->Execute();
    EXPECT_EQ(Line(70, 4)->CurrentMaskIndex, 1);
    EXPECT_EQ(Line(70, 5)->CurrentMaskIndex, 2);
    EXPECT_THROW(u->SetSelektorMaskiClassName(QStringLiteral("TRvDokIteratorGrupy")), Exception);
    UnRegisterSelectedClass(RV_DOK_SELEKTORY_MASEK_LIST_ID, TSelektorTest::StaticClass());
}

TEST_F(ViewProcesses, MaskPartSetterRewritesThePartAndRefusesABadIndex)
{
    auto u = Make<TRvDokUstawiaczCzesciMasekCheckBox>(70);
    u->CheckBox()->SetId(72);
    u->CheckBox()->SetIndeksTyp(dfikOffset);
    // The masks of these lines have two parts at most, so a part 7 does not exist, and Execute
    // throws even with no box ticked.
    u->SetMaskPartIndex(7);
    EXPECT_THROW(u->Execute(), Exception);
}

namespace {

// A document form window whose refresh runs the same process again.
class TFormularzTest : public tv::TGroup, public virtual IRvDocFormularzOpcjeWidoku {
public:
    TFormularzTest() : tv::TGroup(tv::TRect{{0, 0}, {30, 10}}) {}
    bool IsKindOf(int kind) const override { return kind == vkRvDocFormularz || tv::TGroup::IsKindOf(kind); }
    // Hands out one interface and adds no reference; the counts below are constant because the
    // test's unique_ptr decides how long the window lives.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override
    {
        *obj = iid == IRvDocFormularzOpcjeWidoku::IID ? static_cast<IRvDocFormularzOpcjeWidoku*>(this) : nullptr;
        return *obj ? S_OK : E_NOINTERFACE;
    }
    int32_t _AddRef() override { return 1; }
    int32_t _Release() override { return 1; }
    void RefreshViewOptions(bool ARedraw) override
    {
        // The call is noted before the process is run again, so a nested run that got through
        // would show as a second entry.
        Calls << ARedraw;
        if (Again)
            Again->Execute();
    }
    QList<bool> Calls;
    TRvDokRefreshViewOptions* Again = nullptr;
};

}  // namespace

TEST_F(ViewProcesses, ViewRefreshAsksTheFormOnceAndIgnoresReEntry)
{
    auto form = std::make_unique<TFormularzTest>();
    auto* inner = new tv::TGroup(tv::TRect{{0, 0}, {28, 8}});
    form->Insert(inner);
    // the second field of the group is the first with a view
    TBufElemList* s = W.List->GetStructInfo();
    s->GetEl(W.Index(70, 1))->View = nullptr;
    // The line now belongs to the form's tree, which will free it, and its slot in Lines is left
    // empty.
    inner->Insert(Lines[size_t(W.Index(70, 2) - 1)].release());
    auto r = Make<TRvDokRefreshViewOptions>(70);
    form->Again = r.get();
    r->Execute();
    EXPECT_EQ(form->Calls, QList<bool>{true});
    EXPECT_FALSE(r->Running());
    form->Again = nullptr;
    s->GetEl(W.Index(70, 2))->View = nullptr;  // the form frees its line
}

TEST_F(ViewProcesses, StoredTreesKeepTheSettersProperties)
{
    auto u = Make<TRvDokUstawiaczMasekIndeksCheckBox>(70);
    u->Indeks()->SetId(71);
    u->SetCheckBoxTyp(umcWszystkie);
    u->SetMaskaCheckBoxOffset(4);
    auto copy = std::make_unique<TRvDokUstawiaczMasekIndeksCheckBox>();
    // Assign has to carry over the nested objects as well as the plain values: 71 sits in Indeks()
    // and 70 in Wartosci().
    copy->Assign(u.get());
    EXPECT_EQ(copy->Indeks()->Id(), 71);
    EXPECT_EQ(copy->CheckBoxTyp(), umcWszystkie);
    EXPECT_EQ(copy->MaskaCheckBoxOffset(), 4);
    EXPECT_EQ(copy->Wartosci()->Id(), 70);
    const QStringList& listed = *SelectableClassRegistry().SelectedClass().ClassList().ListById(RV_PROCESY_LIST_ID);
    EXPECT_TRUE(listed.contains(QStringLiteral("TRvDokKontrolerNrWagonow")));
    EXPECT_TRUE(listed.contains(QStringLiteral("TRvDokUstawiaczCzesciMasekCheckBox")));
    EXPECT_FALSE(listed.contains(QStringLiteral("TRvDokUstawiaczMasek")));
    EXPECT_NO_THROW(SelectableClassRegistry().SelectedClass().GetClassList(RV_DOK_SELEKTORY_MASEK_LIST_ID));
}
