// The views mediator with its event services, and the keyboard mappings and
// language list.

#include "framework/HbAppOptions.h"
#include "framework/HbProcesses.h"
#include "textui/Dialogs.h"
#include "textui/KeyMapping.h"
#include "textui/ViewsMediator.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// A process that records what it was given and when it ran.
class TRecordingProcess : public THbCustomProcess {
    HB_CLASS(TRecordingProcess, THbCustomProcess)
public:
    bool Available() override { return FAvailable; }
    // Either interface may be missing from the injected data: without an id the run still counts
    // but adds nothing to Ids. The first position is changed in place in the shared event object,
    // so with Shift at 3 a position of 7 comes back to the sender as 10.
    void Execute() override
    {
        ++Runs();
        IPtr<IEventDataId> id;
        if (CustomDataSupports<IEventDataId>(FCustomData.get(), &id))
            Ids().append(id->GetId());
        IPtr<IEventDataInputLineFirstPosChanged> pos;
        if (CustomDataSupports<IEventDataInputLineFirstPosChanged>(FCustomData.get(), &pos))
            pos->SetFirstPos(pos->GetFirstPos() + Shift);
    }
    bool GetAvailableFlag() const { return FAvailable; }
    void SetAvailableFlag(bool v) { FAvailable = v; }
    // Static, because the mediator runs the processes of its own copy of the options: a counter
    // inside the instance a test created would stay at zero. The reference lets a test reset it by
    // assignment.
    static int& Runs()
    {
        static int n = 0;
        return n;
    }
    static QStringList& Ids()
    {
        static QStringList ids;
        return ids;
    }
    static inline int Shift = 0;
    bool Injected() const { return bool(FCustomData); }

private:
    bool FAvailable = true;
};

// Registration is global to the test program while SetUp runs before each test, hence the flag.
// The property makes AvailableFlag known by name; ProcessClassNameAndStoredOptions expects its
// value to reach the process of a copied options object.
void RegisterTestProcess()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterViewsMediatorTypes();
    ClassRegistrar<TRecordingProcess>().Property<bool>(QStringLiteral("AvailableFlag"),
                                                       &TRecordingProcess::GetAvailableFlag,
                                                       &TRecordingProcess::SetAvailableFlag);
}

// Logs the view's width with a plus or a minus, so the width serves as the view's name and the
// views of one test need different ones: 3 for A, 5 for B, 9 for the stranger.
class TCountingService : public TAbstractViewService {
    HB_CLASS(TCountingService, TAbstractViewService)
public:
    void Prepare(tv::TView* v) override { *Log << QStringLiteral("+%1").arg(v->Size.X); }
    void UnPrepare(tv::TView* v) override { *Log << QStringLiteral("-%1").arg(v->Size.X); }
    // Shared, so a test can read it after the mediator freed the service.
    std::shared_ptr<QStringList> Log = std::make_shared<QStringList>();
};

// A null id leaves the container without IEventDataId, which is how a test sends data with no id.
// The check is isNull, so an empty but non-null string would still be added.
IPtr<IHbInterfaceContainer> EventData(const QString& id)
{
    IPtr<IHbInterfaceContainer> c(new THbInterfaceContainer);
    if (!id.isNull())
        c->Add(IPtr<IInterface>(new TEventDataId(id)));
    return c;
}

class MediatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestProcess();
        TRecordingProcess::Runs() = 0;
        TRecordingProcess::Ids().clear();
        TRecordingProcess::Shift = 0;
        Mediator = IPtr<ITvViewGroupMediator>(new TViewsMediator);
        Service = new TCountingService;
        Mediator->ServiceAdd(Service);
    }
    // The class name has to be set before Process() is used: the process comes from that name, and
    // an item without one returns null. The flag is set before SetOptions copies the item.
    TEventServiceItem* AddItem(TViewsMediatorOptions& o, const QString& eventId, bool available = true)
    {
        TEventServiceItem* item = o.EventsServices()->Add();
        item->SetEventId(eventId);
        item->SetProcessClassName(QStringLiteral("TRecordingProcess"));
        static_cast<TRecordingProcess*>(item->Process())->SetAvailableFlag(available);
        return item;
    }
    // The views outlive the mediator, which unprepares them when it goes.
    tv::TView A{tv::TRect{{0, 0}, {3, 1}}};
    tv::TView B{tv::TRect{{0, 0}, {5, 1}}};
    IPtr<ITvViewGroupMediator> Mediator;
    TCountingService* Service = nullptr;
};

TEST_F(MediatorTest, ControlsArePreparedOnceAndUnpreparedWhenTheyGo)
{
    Mediator->ControlAdd(&A);
    // A repeated add is ignored, and so is removing a view that was never added: neither a second
    // +3 nor a -9 may reach the log.
    Mediator->ControlAdd(&A);
    Mediator->ControlAdd(&B);
    EXPECT_EQ(*Service->Log, (QStringList{"+3", "+5"}));
    EXPECT_EQ(Mediator->Controls().size(), 2);
    tv::TView stranger{tv::TRect{{0, 0}, {9, 1}}};
    Mediator->ControlRemove(&stranger);
    Mediator->ControlRemove(&A);
    EXPECT_EQ(*Service->Log, (QStringList{"+3", "+5", "-3"}));
    Mediator->ControlAdd(&A);
    // Service dies with the mediator below, so the log is first held through its own shared
    // pointer.
    const std::shared_ptr<QStringList> log = Service->Log;
    log->clear();
    Mediator.reset();  // the mediator goes: every control is unprepared
    QStringList unprepared = *log;
    unprepared.sort();
    EXPECT_EQ(unprepared, (QStringList{"-3", "-5"}));
}

TEST_F(MediatorTest, EventServicesRunByEventId)
{
    TViewsMediatorOptions options;
    AddItem(options, QStringLiteral("first_pos_changed"));
    AddItem(options, QString());
    AddItem(options, QStringLiteral("OTHER"));
    TEventServiceItem* unavailable = AddItem(options, QString(), false);
    Mediator->SetOptions(&options);

    // The first item matches by id and the second takes any event; OTHER does not match and the
    // fourth is unavailable, which makes 2 runs. Without an id nothing is filtered out, so OTHER
    // joins in and the next call makes 3.
    Mediator->Execute(EventData(EventIdFirstPosChanged));
    EXPECT_EQ(TRecordingProcess::Runs(), 2) << "same id ignoring case, and the empty id";
    TRecordingProcess::Runs() = 0;
    Mediator->Execute(EventData(QString()));
    EXPECT_EQ(TRecordingProcess::Runs(), 3) << "data without an id runs every item";
    // The mediator took a copy: the unavailable process of the copy was
    // given the data but did not run.
    auto* copy = dynamic_cast<TViewsMediator*>(Mediator.get())->Options()->EventsServices()->GetItems(3);
    EXPECT_TRUE(static_cast<TRecordingProcess*>(copy->Process())->Injected());
    EXPECT_FALSE(static_cast<TRecordingProcess*>(unavailable->Process())->Injected());
}

TEST_F(MediatorTest, ServiceChangesTheFirstPositionThroughTheEventData)
{
    TViewsMediatorOptions options;
    AddItem(options, EventIdFirstPosChanged);
    Mediator->SetOptions(&options);
    TRecordingProcess::Shift = 3;
    IPtr<IHbInterfaceContainer> data = EventData(EventIdFirstPosChanged);
    IPtr<IEventDataInputLineFirstPosChanged> pos(new TEventDataInputLineFirstPosChanged(nullptr, 7));
    // The container and pos refer to the same object, so what the process writes shows through pos
    // after Execute: 7 + 3 = 10.
    data->Add(IPtr<IInterface>(pos));
    Mediator->Execute(data);
    EXPECT_EQ(pos->GetFirstPos(), 10);
    EXPECT_EQ(TRecordingProcess::Ids(), QStringList{EventIdFirstPosChanged});
}

TEST_F(MediatorTest, InputLineServiceAsksTheServicesForTheFirstPosition)
{
    Mediator->ServiceAdd(new TInputLineService);
    TViewsMediatorOptions options;
    AddItem(options, QString());
    Mediator->SetOptions(&options);
    TRecordingProcess::Shift = 3;
    tv::TInputLine line(tv::TRect{{0, 0}, {10, 1}}, 80);
    Mediator->ControlAdd(&line);
    // Setting the position goes out as an event: 5 is sent, the process adds 3, and the line takes
    // the 8 it reads back.
    line.SetFirstPos(5);
    EXPECT_EQ(line.FirstPos, 8) << "the position read back from the event data";
    EXPECT_EQ(TRecordingProcess::Ids(), QStringList{EventIdFirstPosChanged});
    // line is a local and dies before the fixture's mediator, so it has to be taken out before the
    // test ends. With the hook gone, 1 stays 1 instead of becoming 4.
    Mediator->ControlRemove(&line);
    line.SetFirstPos(1);
    EXPECT_EQ(line.FirstPos, 1) << "unhooked";
    EXPECT_EQ(TRecordingProcess::Runs(), 1);
}

TEST_F(MediatorTest, ProcessClassNameAndStoredOptions)
{
    TEventServiceItem* item = nullptr;
    TViewsMediatorOptions options;
    item = options.EventsServices()->Add();
    EXPECT_EQ(item->DisplayName(), QStringLiteral("TEventServiceItem"));
    item->SetEventId(QStringLiteral("X"));
    item->SetProcessClassName(QStringLiteral("TRecordingProcess"));
    EXPECT_EQ(item->DisplayName(), QStringLiteral("X: TRecordingProcess"));
    EXPECT_THROW(item->SetProcessClassName(QStringLiteral("TNieMaTakiej")), Exception);
    EXPECT_EQ(item->ProcessClassName(), QStringLiteral("TRecordingProcess")) << "an unknown name changes nothing";
    // A new process starts with true, so finding false in the copy shows that the state was
    // carried over and not just the class name.
    static_cast<TRecordingProcess*>(item->Process())->SetAvailableFlag(false);
    TViewsMediatorOptions copy;
    copy.Assign(&options);
    auto* p = static_cast<TRecordingProcess*>(copy.EventsServices()->GetItems(0)->Process());
    ASSERT_TRUE(p);
    EXPECT_NE(p, item->Process());
    EXPECT_FALSE(p->GetAvailableFlag()) << "the process is assigned from the given one";
    item->SetProcessClassName(QString());
    EXPECT_EQ(item->Process(), nullptr);
}

// --- keyboard mapping ---

TKeyMapItem* AddKey(TKeyboarMapping& m, uint16_t shortCut, QChar big, QChar small)
{
    TKeyMapItem* i = m.Mapping()->Add();
    i->SetShortCut(shortCut);
    i->SetOutCharBigCode(big);
    i->SetOutCharSmallCode(small);
    return i;
}

TEST(KeyboardMapping, CaseFollowsShiftAndCapsLock)
{
    RegisterKeyMappingTypes();
    TKeyboarMapping m;
    const uint16_t altA = KeyToShortCut('A', 0x0008);
    AddKey(m, altA, u'Ą', u'ą');
    // Upper case needs Shift or Caps Lock but not both. 0x42 is Caps Lock 0x40 with the Shift bit
    // 0x02, so it gives the small letter again; in the Alt+Shift case the Shift bit is 0x01.
    struct {
        uint16_t Shift;
        const char16_t* Expect;
    } cases[] = {
        {0x0008, u"ą"},            // Alt
        {0x0008 | 0x0001, u"Ą"},   // Alt+Shift: the same item
        {0x0008 | 0x0040, u"Ą"},   // Caps Lock
        {0x0008 | 0x0042, u"ą"},   // Caps Lock and Shift
        {0x0004, u""},             // Ctrl: no item
    };
    for (const auto& c : cases) {
        // FindChars appends to the string it is given, so each case needs a fresh one.
        QString chars;
        m.FindChars('A', c.Shift, chars);
        EXPECT_EQ(chars, QString::fromUtf16(c.Expect)) << c.Shift;
    }
    // Separate letters: Shift is part of the shortcut.
    m.SetSeparateLetters(true);
    QString chars;
    // 0x0009 is Alt 0x08 with Shift 0x01. The one item is Alt+A without Shift, so once Shift
    // counts in the comparison nothing matches.
    m.FindChars('A', 0x0009, chars);
    EXPECT_EQ(chars, QString());
    // Two items of one shortcut both add, in order.
    m.SetSeparateLetters(false);
    AddKey(m, altA, u'X', u'x');
    chars = QStringLiteral(">");
    m.FindChars('A', 0x0008, chars);
    EXPECT_EQ(chars, QStringLiteral(">ąx"));
}

TEST(KeyboardMapping, ItemTextsAndAssign)
{
    RegisterKeyMappingTypes();
    TKeyboarMapping m;
    TKeyMapItem* i = m.Mapping()->Add();
    EXPECT_EQ(i->DisplayName(), QStringLiteral("TKeyMapItem"));
    i->SetShortCut(KeyToShortCut('L', 0x0008));
    // Longer text is cut to its first character, Łx to Ł, and empty text becomes the null
    // character.
    i->SetOutCharBig(QStringLiteral("Łx"));
    i->SetOutCharSmall(QString());
    EXPECT_EQ(i->OutCharBigCode(), QChar(u'Ł'));
    EXPECT_EQ(i->OutCharSmallCode(), QChar());
    i->SetOutCharSmall(QStringLiteral("ł"));
    EXPECT_EQ(i->DisplayName(), QStringLiteral("Alt+L => (Ł/ł)"));
    TKeyboarMapping copy;
    copy.Assign(&m);
    ASSERT_EQ(copy.Mapping()->Count(), 1);
    EXPECT_EQ(copy.Mapping()->GetItems(0)->OutCharSmall(), QStringLiteral("ł"));
    EXPECT_EQ(GetClass(QStringLiteral("TKeyboarMapping")), TKeyboarMapping::StaticClass());
}

TEST(KeyboardMapping, RepositoryKindWithBothClasses)
{
    HbAppOptionsFinalize();
    HbAppOptionsInitialize();
    RegisterKeyMappingTypes();
    const int i = OptionsKinds().IndexOfKind(QStringLiteral("Klawiatura"));
    ASSERT_GE(i, 0);
    const QStringList classes = OptionsKinds().Items(i)->ClassNames.ToStringList();
    EXPECT_TRUE(classes.contains(QStringLiteral("TKeyboarMapping=Mapowanie klawiatury"))) << classes.join(u',').toStdString();
    EXPECT_TRUE(classes.contains(QStringLiteral("TRvLanguages=Informacje o językach"))) << classes.join(u',').toStdString();
    // Takes back the options kind and the class. Registering again afterwards has to work, so a
    // flag that is set once and never cleared, like the one in RegisterTestProcess, would break
    // the last part.
    UnregisterKeyMappingTypes();
    EXPECT_LT(OptionsKinds().IndexOfKind(QStringLiteral("Klawiatura")), 0);
    EXPECT_EQ(FindClass(QStringLiteral("TKeyboarMapping")), nullptr);
    RegisterKeyMappingTypes();
    EXPECT_NE(FindClass(QStringLiteral("TKeyboarMapping")), nullptr) << "registered again";
    HbAppOptionsFinalize();
}

TEST(LanguageList, LookUpsIgnoreCase)
{
    RegisterKeyMappingTypes();
    IPtr<IRvAppLanguagesInfo> info(new TRvLanguages);
    auto* langs = dynamic_cast<TRvLanguages*>(info.get());
    // The blank third row is what the look-up with a null text finds at index 2, and its
    // DisplayName falls back to the class name.
    const char* rows[][4] = {{"Polski", "PL", "pol", "Polska"}, {"Niemiecki", "DE", "ger", "Niemiecka"}, {"", "", "", ""}};
    for (const auto& r : rows) {
        TRvLanguagesItem* item = langs->List()->Add();
        EXPECT_TRUE(item->Aktywny());
        item->SetNazwa(QString::fromUtf8(r[0]));
        item->SetSkrot(QString::fromUtf8(r[1]));
        item->SetIsoId(QString::fromUtf8(r[2]));
        item->SetMapowanie(QString::fromUtf8(r[3]));
    }
    EXPECT_EQ(info->Count(), 3);
    EXPECT_EQ(info->IndexOfIsoId(QStringLiteral("POL")), 0);
    EXPECT_EQ(info->IndexOfSkrot(QStringLiteral("de")), 1);
    EXPECT_EQ(info->IndexOfNazwa(QStringLiteral("NIEMIECKI")), 1);
    EXPECT_EQ(info->IndexOfIsoId(QString()), 2) << "two empty texts are equal";
    EXPECT_EQ(info->IndexOfIsoId(QStringLiteral("rus")), -1);
    // Held past the deletion of row 1 below: the info object must then answer with empty text
    // instead of reading the deleted item.
    IPtr<IRvAppLanguageInfo> de = info->Items(1);
    EXPECT_EQ(de->GetMapowanie(), QStringLiteral("Niemiecka"));
    EXPECT_EQ(info->Items(1).get(), de.get()) << "made once per item";
    EXPECT_EQ(langs->List()->GetItems(2)->DisplayName(), QStringLiteral("TRvLanguagesItem"));
    // The info object outlives its item safely.
    langs->List()->Delete(1);
    EXPECT_EQ(de->GetNazwa(), QString());
}

}  // namespace
