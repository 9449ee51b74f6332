/*
 * Runs a form store against real Qt widgets and checks what it puts into a store host on save and
 * takes back on restore. Most of the form tests build a Notatnik, give its store a host filled by
 * hand or by an earlier save, and then either show and close the form or call RestoreFormPlacement
 * and SaveFormPlacement directly. The main form is static state shared by the stores, so it is
 * cleared before each test and again by tests that set it. The last tests leave widgets out and
 * exercise the host's sections, change flag and callbacks, and the repository that finds hosts by
 * name.
 */
#include "framework/ui/stores/HbFormStore.h"
#include "platform/di/Container.h"
#include "platform/rtl/IniFiles.h"
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "framework/ui/UiTestSupport.h"
#include <optional>

namespace {

// A form store on a screen of our choosing.
class TTestFormStore : public THbFormStore {
public:
    using THbFormStore::THbFormStore;
    // The size also names the screen-specific ident: 1280 by 1024 gives "NormPos(1280x1024)".
    QSize Screen{1280, 1024};
    // Compared with the stored PixelsPerInch. A test raises it to 120 so that a position saved at
    // 96 no longer fits.
    int Ppi = 96;

protected:
    QSize ScreenSize() const override { return Screen; }
    int ScreenPixelsPerInch() const override { return Ppi; }
    QList<QRect> ScreenAreas() const override { return {QRect(QPoint(0, 0), Screen)}; }
    // While Frame is unset the margins come from the base class; a test that needs known border
    // sizes fills it in.
    QMargins WindowFrameMargins() const override { return Frame ? *Frame : THbFormStore::WindowFrameMargins(); }

public:
    std::optional<QMargins> Frame;
};

// A 400 by 300 form at 40,50 with a panel (150 wide) and a grid (250 wide) side by side. Tests
// compare against exactly these bounds to show that a restore left the form alone. The store works
// on form, so form is declared before it and is destroyed after it. The panel and the grid are
// children of form and are freed with it.
struct Notatnik {
    QWidget form;
    QWidget* panel;
    QTableWidget* grid;
    TTestFormStore store;
    explicit Notatnik(THbCustomStoreHost* host) : store(&form)
    {
        // The object name doubles as the section name: with no section set on the store, its
        // values are found under "FNotatnik".
        form.setObjectName(QStringLiteral("FNotatnik"));
        panel = new QWidget(&form);
        panel->setObjectName(QStringLiteral("PWybrane"));
        panel->setGeometry(0, 0, 150, 300);
        grid = new QTableWidget(3, 3, &form);
        grid->setObjectName(QStringLiteral("Grid"));
        grid->setGeometry(150, 0, 250, 300);
        form.setGeometry(40, 50, 400, 300);
        // The dot turns into an underscore in the host, so this line is kept as the ident
        // PWybrane_Width beside the placement values.
        store.StoredProps().Add(QStringLiteral("PWybrane.Width"));
        store.SetStoreHost(host);
    }
};

class FormStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A QApplication has to exist before the first QWidget is constructed, and the test bodies
        // construct theirs after SetUp.
        EnsureApp();
        RegisterHbFormStoreTypes();
        THbFormStore::SetMainForm(nullptr);
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("forms.ini"));
    }
    // Each test gets a fresh fixture and with it a new directory, so no forms.ini carries over
    // from one test to the next. The directory is removed with the fixture.
    QTemporaryDir dir;
    QString file;
};

TEST_F(FormStoreTest, ShownResizedClosedThenRestoredFromTheIniFile)
{
    {
        // This block ends the life of the first host and the first form, leaving the file as the
        // sole link to the second half of the test.
        THbIniStoreHost host;
        host.SetFileName(file);
        host.ReadData();
        QWidget other;  // the main form, so this one is not minimising the program
        THbFormStore::SetMainForm(&other);
        Notatnik n(&host);
        n.form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&n.form));
        // Nothing here calls RestoreFormPlacement: showing the form triggers it, even with an
        // empty host.
        EXPECT_TRUE(n.store.Restored());
        n.form.setGeometry(60, 70, 500, 350);
        n.panel->resize(180, 300);
        // Closing makes the store save into the host, which still holds the values in memory.
        // WriteData must follow, because that is what puts them into the file.
        n.form.close();
        host.WriteData();
    }
    ASSERT_TRUE(QFile::exists(file));
    // The settings file is private to its owner: none of the group or other bits may be set.
    EXPECT_EQ(QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
    TMemIniFile ini(file);
    // The normal position is written twice, under the plain ident and under the one for this
    // screen size, so that a restore can prefer the matching screen.
    for (const char* ident : {"PWybrane_Width", "Flags", "ShowCmd", "PixelsPerInch", "NormPos(1280x1024)", "NormPos", "MinMaxPos"})
        EXPECT_TRUE(ini.ValueExists(QStringLiteral("FNotatnik"), QString::fromLatin1(ident))) << ident;
    // The four numbers are left, top, right and bottom, with right and bottom just past the
    // window: 60 + 500 = 560 and 70 + 350 = 420.
    EXPECT_EQ(ini.ReadString(QStringLiteral("FNotatnik"), QStringLiteral("NormPos"), QString()), QStringLiteral("60,70,560,420"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("FNotatnik"), QStringLiteral("PWybrane_Width"), QString()), QStringLiteral("180"));
    // Across these tests ShowCmd is 1 for a normal window, 2 for a minimised one and 3 for a
    // maximised one.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("FNotatnik"), QStringLiteral("ShowCmd"), -1), 1);

    THbIniStoreHost host;
    host.SetFileName(file);
    host.ReadData();
    QWidget other;
    THbFormStore::SetMainForm(&other);
    Notatnik n(&host);
    n.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&n.form));
    // The second form was built at 40,50 with a panel 150 wide, so these values prove that the
    // file was read and applied.
    EXPECT_EQ(n.form.geometry(), QRect(60, 70, 500, 350));
    EXPECT_EQ(n.panel->width(), 180);
    THbFormStore::SetMainForm(nullptr);
}

TEST_F(FormStoreTest, IniHostKeepsSectionAndLineOrderThroughSaveAndLoad)
{
    // Deliberately not alphabetical, neither in sections nor in idents, so sorting anywhere on the
    // way would show.
    const QStringList want = {QStringLiteral("[Zeta]"), QStringLiteral("b=2"), QStringLiteral("a=1"), QStringLiteral("c=3"),
                              QStringLiteral("[Alfa]"), QStringLiteral("y=20"), QStringLiteral("x=10")};
    {
        THbIniStoreHost host;
        host.SetFileName(file);
        // The calls alternate between the two sections. The result must still be grouped: sections
        // in order of first use, idents in the order they were stored within their section.
        host.StoreString(QStringLiteral("Zeta"), QStringLiteral("b"), QStringLiteral("2"));
        host.StoreString(QStringLiteral("Alfa"), QStringLiteral("y"), QStringLiteral("20"));
        host.StoreString(QStringLiteral("Zeta"), QStringLiteral("a"), QStringLiteral("1"));
        host.StoreString(QStringLiteral("Alfa"), QStringLiteral("x"), QStringLiteral("10"));
        host.StoreString(QStringLiteral("Zeta"), QStringLiteral("c"), QStringLiteral("3"));
        host.WriteData();
    }
    auto fileLines = [&] {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList lines;
        // Trimming and skipping blank lines makes the comparison independent of line endings and
        // of spacing between sections.
        for (const QString& l : QString::fromUtf8(f.readAll()).split(u'\n'))
            if (!l.trimmed().isEmpty())
                lines << l.trimmed();
        return lines;
    };
    EXPECT_EQ(fileLines(), want);
    // Each round loads what the previous save wrote. Comparing inside the loop matters, because an
    // order reversed by one pass and reversed back by the next would look right at the end.
    for (int round = 0; round < 2; ++round) {
        THbIniStoreHost host;
        host.SetFileName(file);
        host.ReadData();
        TStringList zeta;
        host.ReadSection(QStringLiteral("Zeta"), zeta);
        QStringList lines;
        for (int i = 0; i < zeta.Count(); ++i)
            lines << zeta.Get(i);
        EXPECT_EQ(lines, (QStringList{"b=2", "a=1", "c=3"}));
        ASSERT_EQ(host.Sections().Count(), 2);
        EXPECT_EQ(host.Sections().Items(0)->Section(), QStringLiteral("Zeta"));
        // The ident exists already, so its value is replaced in place and y stays ahead of x.
        host.StoreString(QStringLiteral("Alfa"), QStringLiteral("y"), QStringLiteral("20"));  // marks it changed
        host.WriteData();
        EXPECT_EQ(fileLines(), want) << "round " << round;
    }
}

// A position measured at 96 pixels per inch is not applied on a screen of 120, so the form keeps
// the bounds it was built with. The show command does not depend on the resolution, and the stored
// 3 still maximises.
TEST_F(FormStoreTest, OtherPixelsPerInchRestoresStateButNotPosition)
{
    THbCustomStoreHost host;
    host.StoreString(QStringLiteral("FNotatnik"), QStringLiteral("NormPos"), QStringLiteral("60,70,560,420"));
    host.StoreInteger(QStringLiteral("FNotatnik"), QStringLiteral("PixelsPerInch"), 96);
    host.StoreInteger(QStringLiteral("FNotatnik"), QStringLiteral("ShowCmd"), 3);
    QWidget other;
    THbFormStore::SetMainForm(&other);
    Notatnik n(&host);
    n.store.Ppi = 120;
    n.store.RestoreFormPlacement();
    EXPECT_EQ(n.form.geometry(), QRect(40, 50, 400, 300));
    EXPECT_TRUE(n.form.windowState() & Qt::WindowMaximized);
    THbFormStore::SetMainForm(nullptr);
}

TEST_F(FormStoreTest, ScreenSpecificPositionFirstAndSkipDefault)
{
    THbCustomStoreHost host;
    host.StoreString(QStringLiteral("FNotatnik"), QStringLiteral("NormPos"), QStringLiteral("60,70,560,420"));
    host.StoreString(QStringLiteral("FNotatnik"), QStringLiteral("NormPos(1920x1080)"), QStringLiteral("10,10,110,110"));
    host.StoreInteger(QStringLiteral("FNotatnik"), QStringLiteral("PixelsPerInch"), 96);
    Notatnik n(&host);
    // The lookup tries "NormPos(1280x1024)" first, finds nothing and falls back to the plain
    // NormPos. The entry for the other screen would have given a 100 by 100 window at 10,10.
    n.store.RestoreFormPlacement();  // saved on 1920x1080, now 1280x1024
    EXPECT_EQ(n.form.geometry(), QRect(60, 70, 500, 350));

    Notatnik skip(&host);
    // With poSkipDefaultPosition there is no fallback to the plain NormPos. As the host has no
    // entry for the current screen, the form stays where it was.
    skip.store.SetOptions({poWindowPosition, poWindowState, poSkipDefaultPosition});
    skip.store.RestoreFormPlacement();
    EXPECT_EQ(skip.form.geometry(), QRect(40, 50, 400, 300));
}

// Each case spoils one value and keeps the others good. A bad position is dropped as a whole,
// neither clipped nor applied in part, and a bad resolution takes the position down with it. A bad
// show command has no effect on the position. None of this may throw, although a host's
// RestoreInteger raises on text that is not a number.
TEST_F(FormStoreTest, StoredValuesThatCannotBeAppliedAreIgnored)
{
    struct Case { const char* normPos; const char* ppi; const char* showCmd; };
    const Case cases[] = {
        {"90000,90000,90500,90300", "96", "1"},   // off every screen
        {"60,70,2000000,420", "96", "1"},         // absurd width
        {"560,70,60,420", "96", "1"},             // right before left
        {"60,x,560,420", "96", "1"},              // not a number
        {"60,70,560,420", "many", "1"},           // pixels per inch not a number
        {"60,70,560,420", "96", "three"},         // show command not a number
    };
    for (const Case& c : cases) {
        THbCustomStoreHost host;
        // Stored as text throughout, since StoreInteger could not hold values such as "many" or
        // "three".
        host.StoreString(QStringLiteral("FNotatnik"), QStringLiteral("NormPos"), QString::fromLatin1(c.normPos));
        host.StoreString(QStringLiteral("FNotatnik"), QStringLiteral("PixelsPerInch"), QString::fromLatin1(c.ppi));
        host.StoreString(QStringLiteral("FNotatnik"), QStringLiteral("ShowCmd"), QString::fromLatin1(c.showCmd));
        host.StoreString(QStringLiteral("FNotatnik"), QStringLiteral("PWybrane_Width"), QStringLiteral("-5"));
        Notatnik n(&host);
        EXPECT_NO_THROW(n.store.RestoreFormPlacement()) << c.normPos;
        // True for the last case alone, where the position and the resolution are good and just
        // the show command is unreadable.
        if (QString::fromLatin1(c.ppi) == QLatin1String("96") && QString::fromLatin1(c.normPos) == QLatin1String("60,70,560,420"))
            EXPECT_EQ(n.form.geometry(), QRect(60, 70, 500, 350));
        else
            EXPECT_EQ(n.form.geometry(), QRect(40, 50, 400, 300)) << c.normPos << " " << c.ppi;
        // The negative width is present in every case and is refused each time, leaving the 150
        // set by the constructor.
        EXPECT_EQ(n.panel->width(), 150);
        EXPECT_FALSE(n.form.isMinimized());
    }
}

TEST_F(FormStoreTest, MinimisedMainFormMinimisesTheApplication)
{
    THbCustomStoreHost host;
    host.StoreInteger(QStringLiteral("FNotatnik"), QStringLiteral("ShowCmd"), 2);
    Notatnik n(&host);
    // With the form itself as the main form, ShowCmd 2 is carried out on it. The first test names
    // another widget as the main form to stay clear of this path.
    THbFormStore::SetMainForm(&n.form);
    n.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&n.form));
    // The window may become minimised some time after it was first exposed, so the state is polled
    // for up to 2000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(n.form.isMinimized(), 2000);
    THbFormStore::SetMainForm(nullptr);
}

// A null host is a valid state: restoring leaves the form alone, saving does not throw, and
// reading a value returns the default passed in.
TEST_F(FormStoreTest, WithoutHostNothingIsReadOrWritten)
{
    Notatnik n(nullptr);
    n.store.RestoreFormPlacement();
    EXPECT_EQ(n.form.geometry(), QRect(40, 50, 400, 300));
    EXPECT_NO_THROW(n.store.SaveFormPlacement());
    EXPECT_EQ(n.store.DoReadString(QStringLiteral("X"), QStringLiteral("def")), QStringLiteral("def"));
}

TEST_F(FormStoreTest, StoreLinksLoadAndSaveInOrder)
{
    THbCustomStoreHost host;
    Notatnik n(&host);
    QStringList calls;
    // The store is given raw pointers and the test keeps ownership, so that it can free one link
    // while the store is still in use.
    auto a = std::make_unique<TStoreLink>();
    auto b = std::make_unique<TStoreLink>();
    a->OnLoad = [&](TObject*) { calls << "a-load"; };
    // No OnSave is set on this link. Saving has to pass over the empty callback, which is why the
    // expected list has no "b-save".
    b->OnLoad = [&](TObject*) { calls << "b-load"; };
    a->OnSave = [&](TObject*) { calls << "a-save"; };
    n.store.StoreLinkAdd(a.get());
    n.store.StoreLinkAdd(b.get());
    // The root section is the store's section followed by a single backslash.
    EXPECT_EQ(a->RootSection(), QStringLiteral("FNotatnik\\"));
    n.store.RestoreFormPlacement();
    n.store.SaveFormPlacement();
    // A destroyed link takes itself off the store's list, so the next restore reaches just the
    // first link and adds one more "a-load".
    b.reset();
    n.store.RestoreFormPlacement();
    EXPECT_EQ(calls, (QStringList{"a-load", "b-load", "a-save", "a-load"}));
}

// The last two numbers of MinMaxPos are the maximised position, which pushes the border off the
// screen: left and top margins of 4 and 23 give -4,-23. Without a border there is nothing to push
// off and the result is 0,0.
TEST_F(FormStoreTest, MaximisedPositionIsMinusTheBorderFrame)
{
    struct Case {
        const char* name;
        Qt::WindowFlags flags;
        const char* minMaxPos;
    };
    const Case cases[] = {
        {"sizeable", Qt::Window, "-1,-1,-4,-23"},
        {"without border", Qt::Window | Qt::FramelessWindowHint, "-1,-1,0,0"},
    };
    for (const Case& c : cases) {
        THbCustomStoreHost host;
        Notatnik n(&host);
        n.form.setWindowFlags(c.flags);
        // Both cases get the same margins, so the 0,0 of the borderless one has to come from the
        // window flags.
        n.store.Frame = QMargins(4, 23, 4, 4);
        n.store.RestoreFormPlacement();
        // Fields are counted from zero: 2 and 3 of "-1,-1,-4,-23" are -4 and -23.
        EXPECT_EQ(n.store.MaximizedPosition(), QPoint(QString::fromLatin1(c.minMaxPos).section(u',', 2, 2).toInt(),
                                                      QString::fromLatin1(c.minMaxPos).section(u',', 3, 3).toInt()))
            << c.name;
        n.store.SaveFormPlacement();
        EXPECT_EQ(host.RestoreString(QStringLiteral("FNotatnik"), QStringLiteral("MinMaxPos"), QString()),
                  QString::fromLatin1(c.minMaxPos))
            << c.name;
    }
}

TEST_F(FormStoreTest, MdiParentMainFormOpensMaximisedByDefault)
{
    THbCustomStoreHost host;
    for (bool mdi : {true, false}) {
        QMainWindow main;
        main.setObjectName(QStringLiteral("FGlowny"));
        main.setGeometry(30, 30, 600, 400);
        // An MDI area as central widget is what makes the store treat the window as an MDI parent.
        // The second pass differs in this alone and must stay unmaximised.
        if (mdi)
            main.setCentralWidget(new QMdiArea);
        TTestFormStore store(&main);
        store.SetStoreHost(&host);
        THbFormStore::SetMainForm(&main);
        store.RestoreFormPlacement();  // nothing stored: the default state
        EXPECT_EQ(bool(main.windowState() & Qt::WindowMaximized), mdi);
    }
    // A plain form asking the window system for its place opens maximised too.
    QWidget plain;
    plain.setObjectName(QStringLiteral("FZwykly"));
    // QWidget has no property of this name, so this creates a dynamic one, which the store looks
    // up on the form.
    plain.setProperty("Position", QStringLiteral("poDefault"));
    TTestFormStore store(&plain);
    store.SetStoreHost(&host);
    THbFormStore::SetMainForm(&plain);
    store.RestoreFormPlacement();
    EXPECT_TRUE(plain.windowState() & Qt::WindowMaximized);
    THbFormStore::SetMainForm(nullptr);
}

// A child shown in an MDI area is wrapped in a QMdiSubWindow, and it is this wrapper that the
// store has to move, minimise and maximise. Positions are relative to the area, not to the screen.
TEST_F(FormStoreTest, MdiChildIsPlacedThroughItsWindowInTheMdiArea)
{
    QMainWindow main;
    main.setObjectName(QStringLiteral("FGlowny"));
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.setGeometry(0, 0, 800, 600);
    THbFormStore::SetMainForm(&main);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

    THbCustomStoreHost host;
    host.StoreString(QStringLiteral("FDziecko"), QStringLiteral("NormPos"), QStringLiteral("10,20,310,220"));
    host.StoreInteger(QStringLiteral("FDziecko"), QStringLiteral("PixelsPerInch"), 96);
    host.StoreInteger(QStringLiteral("FDziecko"), QStringLiteral("ShowCmd"), 1);
    auto* child = new QWidget;
    child->setObjectName(QStringLiteral("FDziecko"));
    // The child has no wrapper yet when the store is created, so the store has to find the MDI
    // window later. Being declared after main, the store is also destroyed before main takes down
    // the area and the child.
    TTestFormStore store(child);
    store.SetStoreHost(&host);
    QMdiSubWindow* sub = area->addSubWindow(child);
    sub->show();
    ASSERT_TRUE(store.Restored());
    // Width and height come from the edges: 310 - 10 = 300 and 220 - 20 = 200.
    EXPECT_EQ(sub->geometry(), QRect(10, 20, 300, 200));

    // Minimised: the minimised-position flag, show command 2 and the normal
    // rectangle it had.
    sub->showMinimized();
    ASSERT_TRUE(sub->isMinimized());
    store.SaveFormPlacement();
    EXPECT_EQ(host.RestoreInteger(QStringLiteral("FDziecko"), QStringLiteral("Flags"), -1), 1);
    EXPECT_EQ(host.RestoreInteger(QStringLiteral("FDziecko"), QStringLiteral("ShowCmd"), -1), 2);
    EXPECT_EQ(host.RestoreString(QStringLiteral("FDziecko"), QStringLiteral("NormPos"), QString()), QStringLiteral("10,20,310,220"));
    // The maximised position is minus the MDI window's own frame.
    EXPECT_EQ(store.MaximizedPosition(), QPoint(-child->x(), -child->y()));

    sub->showNormal();
    // The save above left 2 in the host, which would minimise the window again. Maximising must
    // then affect the window inside the area and leave the main window as it is.
    host.StoreInteger(QStringLiteral("FDziecko"), QStringLiteral("ShowCmd"), 3);
    store.RestoreFormPlacement();
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_FALSE(main.isMaximized());
    THbFormStore::SetMainForm(nullptr);
}

// A filter frame's check box state kept through a store link.
class TFiltrOpcje : public TComponent {
    HB_CLASS(TFiltrOpcje, TComponent)
public:
    TFiltrOpcje() = default;
    bool Zaznaczone = false;
};

// Carries one flag between the host and a live TFiltrOpcje. Storage() is the store the link was
// added to, so the ident lands in that store's section, here "FFiltr".
class TFiltrOpcjeLink : public THbFormStoreLink<TFiltrOpcje> {
public:
    using THbFormStoreLink::THbFormStoreLink;

protected:
    void LoadInstance(TStoreLink* link, TFiltrOpcje* i) override
    {
        // The default applies when the section has no such ident yet, as on the first restore.
        i->Zaznaczone = link->Storage()->DoReadBoolean(QStringLiteral("Zaznaczone"), false);
    }
    void SaveInstance(TStoreLink* link, TFiltrOpcje* i) override
    {
        link->Storage()->DoWriteBoolean(QStringLiteral("Zaznaczone"), i->Zaznaczone);
    }
};

TEST_F(FormStoreTest, FormStoreLinkLoadsAndSavesItsInstanceWhileItLives)
{
    THbCustomStoreHost host;
    THbFormStore store;
    // This store has no form whose object name could serve, so the section is set by hand.
    store.SetSection(QStringLiteral("FFiltr"));
    store.SetStoreHost(&host);
    auto* opcje = new TFiltrOpcje;
    // The smart pointer keeps the link alive but the link does not own opcje, which the test frees
    // itself further down.
    IPtr<IHbFormStoreLink> link(new TFiltrOpcjeLink(opcje));
    store.StoreLinkAdd(link);
    store.StoreLinkAdd(link);  // kept once
    EXPECT_EQ(link->StoreLink()->Storage(), &store);

    store.RestoreFormPlacement();
    opcje->Zaznaczone = true;
    store.SaveFormPlacement();
    EXPECT_EQ(host.RestoreString(QStringLiteral("FFiltr"), QStringLiteral("Zaznaczone"), QString()), QStringLiteral("1"));
    // Cleared in memory so that the true seen after the next restore must come from the stored
    // "1".
    opcje->Zaznaczone = false;
    store.RestoreFormPlacement();
    EXPECT_TRUE(opcje->Zaznaczone);

    delete opcje;  // the link forgets it
    // Without this the "1" saved earlier would still be there, and a save that wrongly wrote the
    // flag could not be told from one that wrote nothing.
    host.EraseSection(QStringLiteral("FFiltr"));
    EXPECT_NO_THROW(store.SaveFormPlacement());
    EXPECT_EQ(host.RestoreString(QStringLiteral("FFiltr"), QStringLiteral("Zaznaczone"), QStringLiteral("brak")),
              QStringLiteral("brak"));
}

TEST_F(FormStoreTest, SetNotificationDropsTheLinesOfAFreedComponent)
{
    THbFormStore store;
    auto* gone = new TComponent;
    TComponent stays;
    store.StoredProps().AddObject(QStringLiteral("Znikajacy.Width"), gone);
    store.StoredProps().AddObject(QStringLiteral("Staly.Width"), &stays);
    // Has to come after the lines are added and before the component is freed: it ties the store
    // to the attached components, so that freeing one removes its line.
    store.SetNotification();
    delete gone;
    ASSERT_EQ(store.StoredProps().Count(), 1);
    EXPECT_EQ(store.StoredProps().Get(0), QStringLiteral("Staly.Width"));
}

// ---------------------------------------------------------------- host and repository

TEST(StoreHostTest, SectionsCountsAndValues)
{
    THbCustomStoreHost host;
    // A section that does not exist counts as -1, while an existing one without values counts as
    // 0, as the end of this test shows.
    EXPECT_EQ(host.CountInSection(QStringLiteral("S")), -1);
    host.StoreString(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("1"));
    // Section names ignore case, so "s" and "S" are one section and the count becomes 2.
    host.StoreInteger(QStringLiteral("s"), QStringLiteral("b"), 42);
    EXPECT_EQ(host.CountInSection(QStringLiteral("S")), 2);
    EXPECT_EQ(host.RestoreInteger(QStringLiteral("S"), QStringLiteral("b"), 0), 42);
    // Idents do respect case: "B" is not "b", and the default comes back.
    EXPECT_EQ(host.RestoreString(QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("d")), QStringLiteral("d"));
    host.StoreString(QStringLiteral("S"), QStringLiteral("c"), QStringLiteral("x"));
    // The default covers a missing ident only. A value that is present but not a number raises.
    EXPECT_THROW(host.RestoreInteger(QStringLiteral("S"), QStringLiteral("c"), 0), EConvertError);
    TStringList lines;
    host.ReadSection(QStringLiteral("S"), lines);
    EXPECT_EQ(lines.Get(1), QStringLiteral("b=42"));
    host.EraseSection(QStringLiteral("S"));
    EXPECT_EQ(host.CountInSection(QStringLiteral("S")), -1);
    host.Sections().AddSection(QStringLiteral("Empty"));
    EXPECT_EQ(host.CountInSection(QStringLiteral("Empty")), 0);
}

TEST(StoreHostTest, WriteDataOnlyWhenChangedAndInReverseOrder)
{
    THbCustomStoreHost host;
    QStringList calls;
    host.OnSaveInit = [&](TObject*) { calls << "init"; };
    host.OnSaveRec = [&](TObject*, const QString& s, const QString& i, const QString& v) { calls << s + "/" + i + "=" + v; };
    host.OnSaveEnd = [&](TObject*, bool err) { calls << (err ? "end-error" : "end"); };
    host.WriteData();
    // An unchanged host runs none of the callbacks, not even OnSaveInit.
    EXPECT_TRUE(calls.isEmpty());
    host.StoreString("A", "x", "1");
    host.StoreString("A", "y", "2");
    host.StoreString("B", "z", "3");
    host.WriteData();
    // Records go out last section first and, within a section, last ident first. Code that writes
    // them to a medium must allow for that if order matters.
    EXPECT_EQ(calls, (QStringList{"init", "B/z=3", "A/y=2", "A/x=1", "end"}));
    EXPECT_FALSE(host.Changed());

    calls.clear();
    host.StoreString("A", "x", "9");
    // A failure while saving reaches the caller, but OnSaveEnd still runs first with its error
    // flag set. The host stays marked as changed, so a later WriteData can try again.
    host.OnSaveRec = [&](TObject*, const QString&, const QString&, const QString&) { throw EInOutError(QStringLiteral("disk")); };
    EXPECT_THROW(host.WriteData(), EInOutError);
    EXPECT_EQ(calls.last(), QStringLiteral("end-error"));
    EXPECT_TRUE(host.Changed());
}

TEST(StoreHostTest, ReadDataTakesRecordsUntilEnd)
{
    THbCustomStoreHost host;
    int n = 0;
    bool ended = false;
    host.OnReadInit = [](TObject*, bool& eof) { eof = false; };
    host.OnReadRec = [&](TObject*, QString& s, QString& i, QString& v, bool& eof) {
        s = "S";
        i = QString::number(n);
        v = "v";
        // The end flag is set together with the third record, whose ident is "2". That record
        // still counts, giving 3 in the section.
        eof = ++n == 3;
    };
    host.OnReadEnd = [&](TObject*) { ended = true; };
    host.ReadData();
    EXPECT_EQ(host.CountInSection("S"), 3);
    EXPECT_TRUE(ended);
}

// The repository holds plain pointers to hosts owned by the test. Names are matched after trimming
// and without regard to case, so " Główny " is found as "główny".
TEST(StoreHostRepositoryTest, DefaultsFindAndGet)
{
    IPtr<IHbStoreHostRepository> repo(new THbStoreHostRepository);
    auto first = std::make_unique<THbCustomStoreHost>();
    first->SetHostName(QStringLiteral(" Główny "));
    auto second = std::make_unique<THbCustomStoreHost>();
    // No host name is set here, so this host is found by its component name.
    second->SetName(QStringLiteral("Drugi"));
    THbCustomStoreHost third;
    third.SetHostName(QStringLiteral("Trzeci"));

    repo->Add(first.get(), true);
    repo->Add(second.get(), false);
    EXPECT_EQ(repo->GetDefault(), first.get());
    THbCustomStoreHost* h = nullptr;
    EXPECT_TRUE(repo->Find(QStringLiteral("główny"), h));
    EXPECT_EQ(h, first.get());
    EXPECT_TRUE(repo->Find(QStringLiteral("DRUGI"), h));
    try {
        // Get raises where Find returns false, and its message carries the name asked for.
        repo->Get(QStringLiteral("Brak"));
        ADD_FAILURE();
    } catch (const EItemNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono hosta zapisu ustawień o nazwie: Brak"));
    }

    repo->Remove(first.get());
    // With the default removed, second takes over although it was added without the flag. It keeps
    // the role when first returns, also without the flag.
    EXPECT_EQ(repo->GetDefault(), second.get());
    repo->Add(first.get(), false);
    repo->Add(&third, false);
    EXPECT_EQ(repo->GetDefault(), second.get());
    // A freed host leaves the repository by itself.
    second.reset();
    // Two hosts are still registered, but neither was added as the default, so there is none.
    EXPECT_FALSE(repo->FindDefault(h));
    EXPECT_FALSE(repo->Find(QStringLiteral("Drugi"), h));
    try {
        repo->GetDefault();
        ADD_FAILURE();
    } catch (const EItemNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono domyślnego hosta zapisu ustawień."));
    }
    repo->Remove(first.get());
    repo->Remove(&third);
}

}  // namespace
