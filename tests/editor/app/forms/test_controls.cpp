// The small pieces of the form: bottom-line buttons, field check boxes and
// radio buttons, the form options, the controls mediator's configuration.

#include "FormsFixture.h"

#include "editor/app/forms/NextPrev.h"
#include "editor/app/forms/ULChBox.h"
#include "editor/app/forms/uRvAppMediator.h"

// Checks the rule as a table of event and expected answer. The listed movement keys and a mouse
// press answer false; other keys, such as 0x390020 and 0x4B0000, and a command answer true.
TEST(FormControls, KeysThatMoveBetweenFieldsDoNotAskToShowTheControl)
{
    struct {
        uint32_t What, Code;
        bool Show;
    } cases[] = {
        {evKeyDown, 0x480000, false}, {evKeyDown, 0x490000, false}, {evKeyDown, 0x500000, false},
        {evKeyDown, 0x510000, false}, {evKeyDown, 0x730000, false}, {evKeyDown, 0x740000, false},
        {evKeyDown, 0x980000, false}, {evKeyDown, 0xA00000, false}, {evKeyDown, 0x390020, true},
        {evKeyDown, 0x4B0000, true},  {evCommand, 10, true},        {evMouseDown, 0, false},
    };
    for (const auto& c : cases) {
        TEvent e{};
        e.What = c.What;
        e.KeyCode = c.Code;
        EXPECT_EQ(RvPokazPoZdarzeniu(e), c.Show) << std::hex << c.What << " " << c.Code;
    }
}

class FormControlsScreen : public DialogTest {};

TEST_F(FormControlsScreen, ACheckBoxAsksTheFormToShowItOnSpaceButNotOnDown)
{
    auto* d = new TDialog(TRect{{0, 0}, {30, 8}}, QStringLiteral("x"));
    auto* box = new TOknoCheckBoxes(TRect{{2, 2}, {10, 3}}, NewSItem(QStringLiteral("a")), 3, 1);
    box->SetGroupIndex(7);
    d->Insert(box);
    DeskTop->Insert(d);
    int shown = 0;
    // Counts the broadcasts that ask for a control to be shown. It sits on the desktop beside the
    // dialog, so it also proves that the request leaves the dialog. Without evBroadcast in its
    // mask it would not be given them.
    struct TCatcher : TView {
        explicit TCatcher(int* n) : TView(TRect{{0, 0}, {1, 1}}), N(n) { EventMask |= evBroadcast; }
        void HandleEvent(TEvent& e) override
        {
            if (e.What == evBroadcast && e.Command == cmRvPokazKontrolke)
                ++*N;
        }
        int* N;
    };
    DeskTop->Insert(new TCatcher(&shown));
    box->Select();
    Send(box, 0x500000);
    // The count is never reset: still 0 after Down, then 1 after Space, so exactly one request was
    // sent in all.
    EXPECT_EQ(shown, 0);
    Send(box, 0x390020);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(box->GetGroupIndex(), 7);
    EXPECT_EQ(box->NrWGr, 3);
}

TEST_F(FormControlsScreen, TheBottomLineButtonsShowBracketsAndPostTheirCommand)
{
    auto* w = new TWindow(TRect{{0, 0}, {30, 6}}, QStringLiteral("w"), 0);
    // The button is five columns wide, 13 up to 18, which just fits the three characters of the
    // caption and the two brackets.
    auto* b = new TNextPrevButton(TRect{{13, 5}, {18, 6}}, QStringLiteral("\u2190 P"), 142);
    w->Insert(b);
    DeskTop->Insert(w);
    w->DrawView();
    const TPoint p = b->MakeGlobal({0, 0});
    EXPECT_EQ(ScreenRow(p.Y).mid(p.X, 5), QStringLiteral("[\u2190 P]"));
    TEvent e{};
    e.What = evMouseDown;
    // Mouse positions are in screen coordinates, hence the global point and not the button's own
    // {0, 0}.
    e.Where = p;
    b->HandleEvent(e);
    // The button does not run its command directly but leaves it in the event queue, from where it
    // is taken here.
    const TEvent posted = TakePosted();
    EXPECT_EQ(posted.What, evCommand);
    EXPECT_EQ(posted.Command, 142u);
}

class FormOptions : public ::testing::Test {};

TEST_F(FormOptions, TheRepositoryKeepsTheOptionsAndAbsentOptionsAreTheDefaults)
{
    // Nothing is stored for this kind, yet the reader returns an object and not null. The freeze
    // limits start at -1, while the mask width and the frozen margin start at 0.
    const std::unique_ptr<TRvFormOptions> none = RvFormOptionsRead(QStringLiteral("BRAK"));
    EXPECT_EQ(none->MarginsFrozen()->Top(), 0);
    EXPECT_EQ(none->HScrollGroups()->MaskWidth(), 0);
    EXPECT_EQ(none->HScrollGroups()->MaskFreezeTop(), -1);
    EXPECT_EQ(none->HScrollGroups()->MaskFreezeLeft(), -1);
    EXPECT_EQ(none->HScrollGroups()->GroupsId()->Count(), 0);

    std::unique_ptr<TRvFormOptions> stored = Test3Options();
    TRvRepoPath path(RV_FORMULARZ_OPCJE_PATH.arg(QStringLiteral("TEST3")), stored.get());
    TRvModelEnvironment::Repo()->Save();
    const std::unique_ptr<TRvFormOptions> read = RvFormOptionsRead(QStringLiteral("TEST3"));
    EXPECT_EQ(read->MarginsFrozen()->Top(), 2);
    EXPECT_EQ(read->MarginsFrozen()->Bottom(), 1);
    EXPECT_EQ(read->HScrollGroups()->MaskWidth(), 150);
    EXPECT_EQ(read->HScrollGroups()->MaskFreezeTop(), 6);
    EXPECT_EQ(read->HScrollGroups()->MaskFreezeLeft(), 3);
    EXPECT_EQ(read->HScrollGroups()->MaskFreezeHeight(), 5);
    EXPECT_EQ(read->HScrollGroups()->GroupsId()->PoleIds(), QList<int32_t>{20});
    EXPECT_EQ(read->HScrollGroups()->GroupsId()->Items(0)->DisplayName(), QStringLiteral("20"));
}

// The mediator is prepared twice, first with the global settings alone and then with the kind's
// own beside them. The second time "WLASNE" stands at index 0, where "GLOBALNE" stood before.
TEST_F(FormOptions, TheDocumentsEventHandlingIsAppliedAfterTheGlobalOne)
{
    TViewsMediatorOptions global, own;
    global.EventsServices()->Add()->SetEventId(QStringLiteral("GLOBALNE"));
    own.EventsServices()->Add()->SetEventId(QStringLiteral("WLASNE"));
    // The settings have to be in the repository before the mediator is prepared, as it takes its
    // options during that call.
    TRvRepoPath g(RV_OBSLUGA_ZDARZEN_PATH + QStringLiteral("\\Globalne"), &global);
    IPtr<ITvViewGroupMediator> m = TRvAppMediator::PrepareEditorsMediator(QStringLiteral("TEST3"), nullptr);
    auto* vm = dynamic_cast<TViewsMediator*>(m.get());
    ASSERT_TRUE(vm);
    ASSERT_EQ(vm->Options()->EventsServices()->Count(), 1);
    EXPECT_EQ(vm->Options()->EventsServices()->GetItems(0)->EventId(), QStringLiteral("GLOBALNE"));
    TRvRepoPath d(RV_OBSLUGA_ZDARZEN_PATH + QStringLiteral("\\TEST3"), &own);
    m = TRvAppMediator::PrepareEditorsMediator(QStringLiteral("TEST3"), nullptr);
    // The cast is repeated because the assignment above let go of the first mediator; the old vm
    // may no longer point to a living object.
    vm = dynamic_cast<TViewsMediator*>(m.get());
    EXPECT_EQ(vm->Options()->EventsServices()->GetItems(0)->EventId(), QStringLiteral("WLASNE"));
}
