// The main window's enabling rules over facts about the active child
// window, the action table's texts and the scale box's texts.

#include "printprog/shell/uMainFormActions.h"
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The actions the rules govern ("document actions").
QSet<QString> Governed()
{
    // The rules return an entry for each action they govern, whether it is on or off, so the keys
    // for blank facts already give the full set and no second list has to be kept here.
    const QHash<QString, bool> all = QDActionsEnabled(TQDActionFacts{});
    return QSet<QString>(all.keyBegin(), all.keyEnd());
}

// Turns the name-to-flag table into the set of names that are on, so a test can compare whole sets
// and also notice an action that is on unexpectedly.
QSet<QString> EnabledOf(const TQDActionFacts& f)
{
    QSet<QString> on;
    const QHash<QString, bool> e = QDActionsEnabled(f);
    for (auto it = e.constBegin(); it != e.constEnd(); ++it)
        if (it.value())
            on << it.key();
    return on;
}

// A preview standing at its first page: the next and last flags are set while those for going back
// keep their defaults, which is why the case below expects ANext on and APrev off.
TQDActionFacts Preview()
{
    TQDActionFacts f;
    f.ChildCount = 1;
    f.Navigated = f.Scaled = f.Preview = true;
    f.NextEnabled = f.LastEnabled = f.GotoItemEnabled = true;
    return f;
}

// The defaults describe a plain workbook with one note. ChildCount is 2 here against 1 in Preview,
// and that difference is what the cases use to see ANextWindow on for one and off for the other.
TQDActionFacts Workbook(bool elp = false, bool shipment = false, int notes = 1, bool group = false)
{
    TQDActionFacts f;
    f.ChildCount = 2;
    f.Navigated = true;
    f.Workbook = true;
    f.HasSection = true;
    f.DeleteEnabled = true;
    f.ELP = elp;
    f.ShipmentId = shipment;
    f.NoteCount = notes;
    f.GroupId = group;
    return f;
}

// One row of the rule table. An action named in neither set is not checked, so a row lists only
// what matters for its situation.
struct TRuleCase {
    const char* name;
    TQDActionFacts facts;
    QSet<QString> on;    // must be enabled
    QSet<QString> off;   // must be disabled
};

class Rules : public ::testing::TestWithParam<TRuleCase> {};

// Both loops use EXPECT, so one run reports each action that is wrong in a row instead of stopping
// at the first.
TEST_P(Rules, EnableExactlyWhatTheActiveWindowAllows)
{
    const TRuleCase& c = GetParam();
    const QSet<QString> on = EnabledOf(c.facts);
    for (const QString& a : c.on)
        EXPECT_TRUE(on.contains(a)) << a.toStdString();
    for (const QString& a : c.off)
        EXPECT_FALSE(on.contains(a)) << a.toStdString();
}

// No child window at all, only credentials held, to separate what depends on the connection from
// what depends on a window.
TQDActionFacts Credentials()
{
    TQDActionFacts f;
    f.CredentialsHeld = true;
    return f;
}

// The Workbook arguments are carrier kind, shipment id, note count and group id. Workbook(true,
// true) has one note, so aELPGroupsCreate is off; Workbook(true, true, 2, true) differs by the
// second note and the group, and turns it on. The lambda at the end makes each row's name part of
// the test name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rules,
    ::testing::Values(
        TRuleCase{"APreviewPrintsExportsMailsAndScales",
                  Preview(),
                  {"APrint", "AExportToGraphic", "ASend", "Skala", "AFitToPage", "AFitToWidth", "ASizing", "AClose",
                   "ACloseAll", "ANext", "ALast", "AGotoPage"},
                  {"APrev", "AFirst", "aFileSave", "actEditPaste", "ANextWindow", "actEditDeleteItem"}},
        TRuleCase{"AWorkbookSavesPreviewsAndEdits",
                  Workbook(),
                  {"aFileSave", "aFileSaveAs", "actFilePrintPreview", "actEditCopyDocument", "actEditCopySection",
                   "actEditClearDocument", "actEditClearSection", "actEditPaste", "actEditPasteData", "ANextWindow",
                   "actEditDeleteItem"},
                  {"APrint", "ASend", "Skala", "aExportToXml", "aELPUploadCurrent"}},
        TRuleCase{"ANewNoteUploadsButHasNoStatus",
                  Workbook(true),
                  {"aExportToXml", "aELPUploadCurrent", "aELPUploadAll", "actEditPaste", "actEditClearDocument"},
                  {"aELPStatusCurrent", "aELPDeleteCurrent", "aELPPreviewPDFOriginalCurrent", "aELPGroupsCreate"}},
        TRuleCase{"ARegisteredNoteIsNoLongerClearedOrPastedInto",
                  Workbook(true, true),
                  {"aELPStatusCurrent", "aELPStatusAll", "aELPDeleteCurrent", "aELPPreviewPDFProjectCurrent",
                   "aELPPreviewPDFOriginalCurrent", "aELPPreviewPDFDuplicateCurrent", "aFileSave"},
                  {"actEditClearDocument", "actEditClearSection", "actEditPaste", "actEditPasteData",
                   "aELPGroupsCreate", "aELPGroupsPDFPreview"}},
        TRuleCase{"GroupingNeedsMoreThanOneNote",
                  Workbook(true, true, 2, true),
                  {"aELPGroupsCreate", "aELPGroupsPDFPreview", "aELPGroupsDelete"},
                  {}},
        TRuleCase{"AWorkbookOfAnotherKindHasNoCarrierActions",
                  Workbook(false, true, 3, true),
                  {"actEditPaste", "actEditClearDocument"},
                  {"aELPStatusCurrent", "aELPGroupsCreate", "aELPGroupsPDFPreview", "aExportToXml"}},
        TRuleCase{"HeldCredentialsCanBeForgottenWithoutAWindow", Credentials(), {"aELPConnectionClose"}, {}}),
    [](const ::testing::TestParamInfo<TRuleCase>& i) { return std::string(i.param.name); });

// The parameterised rows run under the suite name Cases/Rules, so this plain test can use Rules
// without clashing with their fixture.
TEST(Rules, WithoutAChildWindowEveryDocumentActionIsOffButTheConnectionClose)
{
    // Comparing the whole set, not single names, makes a newly governed action that is on without
    // a window fail here.
    EXPECT_EQ(EnabledOf(TQDActionFacts{}), QSet<QString>());
    EXPECT_EQ(EnabledOf(Credentials()), QSet<QString>({"aELPConnectionClose"}));
    // the rules govern the document actions, not opening, help or leaving
    for (const char* free : {"AOpen", "aNew", "AExit", "AAbout", "AHelpIndex"})
        EXPECT_FALSE(Governed().contains(QString::fromLatin1(free))) << free;
}

TEST(ActionTable, NamesAreUniqueEveryMenuIsUsedAndTheTextsAreTheSystems)
{
    // Menus are checked in both directions: inside the loop an action may not name an unknown
    // menu, and the set comparison after it fails when a known menu has no action.
    QSet<QString> names;
    QSet<QString> menus;
    for (const TQDActionDef& d : QDMainActionDefs()) {
        EXPECT_FALSE(names.contains(QString::fromLatin1(d.Name))) << d.Name;
        names << QString::fromLatin1(d.Name);
        menus << QString::fromUtf8(d.Menu);
        EXPECT_TRUE(QDMainMenus().contains(QString::fromUtf8(d.Menu))) << d.Name;
        // An empty text means that the action has no toolbar, and the same holds for the shortcut
        // below. The first character is read directly, so a definition must give "" and not a null
        // pointer.
        if (*d.Toolbar) {
            EXPECT_TRUE(QDMainToolbars().contains(QString::fromUtf8(d.Toolbar))) << d.Name;
        }
        if (*d.Shortcut) {
            EXPECT_FALSE(QKeySequence(QString::fromLatin1(d.Shortcut), QKeySequence::PortableText).isEmpty()) << d.Name;
        }
    }
    EXPECT_EQ(menus, QSet<QString>(QDMainMenus().begin(), QDMainMenus().end()));
    // Each name the rules switch must exist in the table, otherwise its state would reach no
    // action. Skala is the one name allowed to be absent.
    for (const QString& governed : Governed())
        EXPECT_TRUE(names.contains(governed) || governed == QLatin1String("Skala")) << governed.toStdString();
    // A sample of the table, with the & marks included, so a moved mnemonic letter fails as well
    // as a changed word.
    const struct {
        const char* name;
        const char* caption;
        const char* shortcut;
    } texts[] = {{"AMinimize", "M&inizalizuj", ""},
                 {"AGotoPage", "&Idź do listu/strony...", "Ctrl+G"},
                 {"ASend", "Wyślij e-&mailem", "Ctrl+W"},
                 {"APrint", "&Drukuj", "Ctrl+P"},
                 {"ACloseAll", "Zamknij &wszystkie", ""},
                 {"aELPConnectionClose", "Zakończ połączenie", ""},
                 {"actEditCopySection", "Kopiuj bieżącą sekcję", "Shift+Alt+C"},
                 {"actEditPaste", "Wklej", "Ctrl+V"},
                 {"ANext", "&Następny", "PgDown"}};
    for (const auto& t : texts) {
        // begin and end come from separate calls, so QDMainActionDefs has to return a reference to
        // one lasting table; with a copy per call the iterators would belong to different
        // containers.
        const auto it = std::find_if(QDMainActionDefs().begin(), QDMainActionDefs().end(),
                                     [&](const TQDActionDef& d) { return QLatin1String(d.Name) == QLatin1String(t.name); });
        // ASSERT and not EXPECT, because the lines after it dereference the iterator.
        ASSERT_NE(it, QDMainActionDefs().end()) << t.name;
        EXPECT_EQ(QString::fromUtf8(it->Caption), QString::fromUtf8(t.caption));
        // Shortcuts are compared as key sequences, not as spelling, and read as portable text so
        // that the interface language has no influence. Two empty texts give equal empty
        // sequences.
        EXPECT_EQ(QKeySequence(QString::fromLatin1(it->Shortcut), QKeySequence::PortableText),
                  QKeySequence(QString::fromLatin1(t.shortcut), QKeySequence::PortableText))
            << t.name;
    }
}

TEST(ScaleBox, ItemsIndexesAndDisplays)
{
    EXPECT_EQ(QDZoomItems(), QStringList({"Cała strona", "Szerokość", "25%", "50%", "100%", "200%", "400%", "800%"}));
    // Indexes count from 0 with the two fitting entries first, so "25%" is 2 and "200%" is 5. A
    // scale that is not in the list gives -1.
    EXPECT_EQ(QDZoomIndexOf(QStringLiteral("200%")), 5);
    EXPECT_EQ(QDZoomIndexOf(QStringLiteral("137%")), -1);
    // Starts at 2 because entries 0 and 1 have no fixed percentage. The last valid index is 7; 9
    // lies past the end and still gives 800.
    const int scales[][2] = {{2, 25}, {3, 50}, {4, 100}, {5, 200}, {6, 400}, {7, 800}, {9, 800}};
    for (const auto& s : scales)
        EXPECT_EQ(QDZoomScale(s[0]), s[1]) << s[0];
    EXPECT_EQ(QDScaleText(137), QStringLiteral("137%"));
    EXPECT_EQ(QDNavigationText(3, 17), QStringLiteral("3:17"));
    // With nothing to count the text is empty, not "0:0".
    EXPECT_EQ(QDNavigationText(0, 0), QString());
}

} // namespace
