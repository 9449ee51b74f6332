// The application's services: the form-creators registry, the open
// documents, the keyboard controllers, the progress displays, and the
// start-up helpers (date range, print-parameters files, backups of the old
// parameters file, the settings list).

#include "editor/app/uRvDocumentNotepadEditShow.h"
#include "AplikFixture.h"

#include "editor/app/uRvAppCommandLineParams.h"
#include "editor/app/uRvAppFormularzeFabryka.h"
#include "editor/app/uRvAppOpenDocuments.h"
#include "editor/app/uRvDocumentFileLoad.h"
#include "editor/app/uRvKeyboardController.h"
#include "editor/app/uRvProgram.h"
#include "editor/app/uRvProgressViews.h"
#include "editor/app/uRvStart.h"
#include "editor/app/ufRvIntro.h"
#include "editor/app/Kalkulator.h"
#include <cstring>
#include "framework/HbExcept.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tv;

namespace {

// ---------------------------------------------------------------- form creators

class TKreator : public TInterfacedObject, public virtual IRvAppFormularzKreator {
    HB_CLASS(TKreator, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TKreator(const QString& name) : Name(name) {}
    TWindow* CreateDoc(const QString& id, int formKind) override
    {
        // Notes the id and the form kind it was asked for, such as "LP:0". The window made below
        // is a real one, so the tests can read the title or file name the factory gave it; the
        // caller has to free it.
        Made << QStringLiteral("%1:%2").arg(id).arg(formKind);
        return new TRvOknoListyDokumentow(TRect{{0, 0}, {40, 10}}, id, 1);
    }
    QString Name;
    QStringList Made;
};

TEST(FormCreators, RegisterReplaceUnregisterAndTheDefault)
{
    IPtr<IRvAppFormularzeFabryka> f(new TRvAppFormularzeFabryka);
    IPtr<TKreator> a(new TKreator(QStringLiteral("a"))), b(new TKreator(QStringLiteral("b"))),
        d(new TKreator(QStringLiteral("d")));
    // Nothing is registered yet, not even a default, and this is the case that raises an error
    // instead of giving null.
    try {
        f->Creator(QStringLiteral("LP"));
        FAIL() << "no creator";
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono kreatora dla formularza o identyfikatorze: LP"));
    }
    // The new IPtr is made from a raw pointer although another one already holds the object. This
    // works because the reference count is kept in the object, not in the pointer.
    f->RegisterCreator(QStringLiteral("LP"), IPtr<IRvAppFormularzKreator>(a.get()));
    f->RegisterCreator(QStringLiteral("CIM"), IPtr<IRvAppFormularzKreator>(a.get()));
    f->RegisterCreator(QStringLiteral("LP"), IPtr<IRvAppFormularzKreator>(b.get()));  // replaces
    // An empty id registers the default, which answers for ids that have no creator of their own.
    f->RegisterCreator(QString(), IPtr<IRvAppFormularzKreator>(d.get()));
    // The creator's name is not part of the interface, so it is read through a cast. The result is
    // used unchecked, which is fine while only TKreator objects are registered here.
    auto name = [&](const char* id) { return dynamic_cast<TKreator*>(f->Creator(QString::fromLatin1(id)).get())->Name; };
    EXPECT_EQ(name("LP"), QStringLiteral("b"));
    EXPECT_EQ(name("CIM"), QStringLiteral("a"));
    EXPECT_EQ(name("lp"), QStringLiteral("d"));  // ids compare exactly
    EXPECT_EQ(name("SMGS"), QStringLiteral("d"));
    // Creator "a" was registered twice, but "b" has already replaced it under LP, so only CIM is
    // left to remove. CIM then falls back to the default and LP keeps "b".
    f->UnregisterCreatorAll(IPtr<IRvAppFormularzKreator>(a.get()));
    EXPECT_EQ(name("CIM"), QStringLiteral("d"));
    EXPECT_EQ(name("LP"), QStringLiteral("b"));
    f->UnregisterCreator(QStringLiteral("LP"));
    // The default answers, not "a": replacing a creator forgets the earlier one.
    EXPECT_EQ(name("LP"), QStringLiteral("d"));
}

TEST(FormCreators, CreateDocKindTakesTheTextAndCreateDocFileTheFileName)
{
    IPtr<IRvAppFormularzeFabryka> f(new TRvAppFormularzeFabryka);
    IPtr<TKreator> k(new TKreator(QStringLiteral("k")));
    f->RegisterCreator(QString(), IPtr<IRvAppFormularzKreator>(k.get()));
    TWindow* w = nullptr;
    ASSERT_TRUE(f->CreateDocKind(QStringLiteral("LP"), QStringLiteral("Notatnik stacji"), RvFormaNotatnik, w));
    EXPECT_EQ(w->Title, QStringLiteral("Notatnik stacji"));
    w->Free();
    ASSERT_TRUE(f->CreateDocFile(QStringLiteral("CIM"), QStringLiteral("/tmp/a.sht"), w));
    EXPECT_EQ(OknoDokumentu(w)->GetFileName(), QStringLiteral("/tmp/a.sht"));
    w->Free();
    // The creator was registered under the empty id, yet it gets the id the caller asked for. The
    // numbers are the form kinds: 0 for the notepad and 1 for a document opened from a file.
    EXPECT_EQ(k->Made, (QStringList{QStringLiteral("LP:0"), QStringLiteral("CIM:1")}));
}

// ---------------------------------------------------------------- open documents

TEST(OpenDocuments, FilesAreFoundByTheirCanonicalPathWithCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Two files whose names differ only in letter case, so the test needs a file system that tells
    // them apart.
    for (const char* n : {"dok.sht", "DOK.sht"}) {
        QFile f(dir.filePath(QString::fromLatin1(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("dok.sht")), dir.filePath(QStringLiteral("link.sht"))));
    IPtr<IRvAppOpenDocuments> open(new TRvAppOpenDocuments);
    TRvOknoListyDokumentow male(TRect{{0, 0}, {20, 5}}, QStringLiteral("LP"), 1);
    male.SetFileName(dir.filePath(QStringLiteral("dok.sht")));
    open->RegisterDocument(&male);
    // Registering the same window again adds no second entry: the single UnRegisterDocument below
    // removes it completely.
    open->RegisterDocument(&male);
    EXPECT_TRUE(open->DocumentRegistered(&male));
    EXPECT_EQ(open->FindDocument(dir.filePath(QStringLiteral("dok.sht"))), &male);
    // There is no folder "sub" on the disk, so the ".." has to be worked out on the path's text.
    // The link on the next line needs the opposite, a look at the disk.
    EXPECT_EQ(open->FindDocument(dir.filePath(QStringLiteral("sub/../dok.sht"))), &male);
    EXPECT_EQ(open->FindDocument(dir.filePath(QStringLiteral("link.sht"))), &male);
    // Another letter case is another file on Linux.
    EXPECT_EQ(open->FindDocument(dir.filePath(QStringLiteral("DOK.sht"))), nullptr);
    EXPECT_EQ(open->FindDocument(QString()), nullptr);
    // The window is a local object destroyed before the registry, so it is taken out first.
    open->UnRegisterDocument(&male);
    EXPECT_FALSE(open->DocumentRegistered(&male));
    EXPECT_EQ(open->FindDocument(dir.filePath(QStringLiteral("dok.sht"))), nullptr);
}

// ---------------------------------------------------------------- keyboard

class TMapowanie : public TInterfacedObject, public virtual IRvAppKeyMapping {
    HB_CLASS(TMapowanie, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void FindChars(uint16_t keyCode, uint16_t, QString& chars) override
    {
        // Three kinds of answer: "A" has one character, "E" has three, and "N" has a null
        // character that must count as none. Other keys leave the text empty.
        if (keyCode == 'A')
            chars += QStringLiteral("ą");
        else if (keyCode == 'E')
            chars += QStringLiteral("ęéë");
        else if (keyCode == 'N')
            chars += QChar();
    }
};

TEST(KeyControler, OneCharacterWithoutAMenuSeveralThroughAMenuAtTheCursor)
{
    IPtr<TRvKeyControler> kc(new TRvKeyControler);
    kc->SetKeyMapping(IPtr<IRvAppKeyMapping>(new TMapowanie));
    char16_t ch = u'x';
    EXPECT_TRUE(kc->FindChar('A', 0, ch));
    EXPECT_EQ(ch, u'ą');
    ch = u'x';
    EXPECT_FALSE(kc->FindChar('Z', 0, ch));
    EXPECT_FALSE(kc->FindChar('N', 0, ch));  // an empty entry
    // Neither miss above touched the caller's character, so it can keep its own value when the
    // result is false.
    EXPECT_EQ(ch, u'x');

    struct {
        // The menu answers with FirstCharCommand plus the index of the character. With "ęéë", plus
        // 1 picks "é".
        uint32_t Answer;
        char16_t Expect;
    } answers[] = {{TRvKeyControler::FirstCharCommand + 1, u'é'}, {cmCancel, 0}};
    for (const auto& a : answers) {
        int lines = 0;
        bool nestedTranslated = true;
        // Takes the place of the modal menu. It is called from inside FindChar, so the lock is
        // held while it runs.
        kc->ExecMenu = [&](TView* menu) {
            // The height less the two frame lines is the number of characters offered: 5 - 2 = 3.
            lines = menu->Size.Y - 2;
            // While the menu is open no other key is translated.
            char16_t inner = 0;
            nestedTranslated = kc->FindChar('A', 0, inner);
            return a.Answer;
        };
        ch = u'x';
        EXPECT_TRUE(kc->FindChar('E', 0, ch));
        EXPECT_EQ(lines, 3);
        EXPECT_FALSE(nestedTranslated);
        // A cancelled menu still returns true, but with the character 0: the key was dealt with
        // and typed nothing, which differs from a key without a mapping.
        EXPECT_EQ(ch, a.Expect);
    }
    // The lock is released after the menu.
    EXPECT_TRUE(kc->FindChar('A', 0, ch));
}

TEST(KeyControler, TheMenuStaysOnTheScreen)
{
    // The menu starts one cell right of and below the cursor, and its height is N + 2. For cursor
    // row 22 and N = 3 it would end at 23 + 5 = 28, 3 past the screen, so it moves up 3 + 1 to 19.
    // For column 78 it would end at 79 + 6 = 85, so it moves left 5 to 74. With 30 entries the top
    // would be negative and is held at 1, and the bottom, 33, runs past the 25 lines.
    const struct {
        TPoint Cursor;
        int N;
        TRect Expect;
    } cases[] = {
        {{10, 5}, 3, {{11, 6}, {17, 11}}},
        // Too low: up by the excess and one more line.
        {{10, 22}, 3, {{11, 19}, {17, 24}}},
        // Too far right: left by the excess.
        {{78, 5}, 2, {{74, 6}, {80, 10}}},
        // Taller than the screen: from line 1.
        {{10, 20}, 30, {{11, 1}, {17, 33}}},
    };
    for (const auto& c : cases) {
        const TRect r = TRvKeyControler::MenuRect(c.Cursor, c.N, {80, 25});
        EXPECT_EQ(r, c.Expect) << c.Cursor.X << "," << c.Cursor.Y;
    }
}

class TJezyki : public TInterfacedObject, public virtual IRvAppLanguagesInfo {
    HB_CLASS(TJezyki, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    int Count() override { return 0; }
    IPtr<IRvAppLanguageInfo> Items(int) override { return nullptr; }
    // With -1 from all three searches, no language is known, whatever id is asked for.
    int IndexOfIsoId(const QString&) override { return -1; }
    int IndexOfNazwa(const QString&) override { return -1; }
    int IndexOfSkrot(const QString&) override { return -1; }
};

TEST(KeyboardController, UnknownLanguageKeepsKeysAndPopOnAnEmptyStackChangesNothing)
{
    GlobalContainer().Clear();
    // The key controller's type is registered before the keyboard controller is made. The
    // container is cleared at both ends of the test because the whole process shares it.
    GlobalContainer().RegisterType<IRvAppKeyControler, TRvKeyControler>();
    IPtr<TRvKeyboardController> kb(new TRvKeyboardController);
    kb->Jezyki = [] { return IPtr<IRvAppLanguagesInfo>(new TJezyki); };
    // A mapping is set by hand first; without it the null check below would prove nothing about
    // the change of language.
    kb->GetKeyController()->SetKeyMapping(IPtr<IRvAppKeyMapping>(new TMapowanie));
    kb->SetCurrLangIsoId(QStringLiteral("ru"));
    EXPECT_EQ(kb->GetCurrLangIsoId(), QStringLiteral("ru"));
    // The unknown language becomes the current one all the same, but the mapping of the earlier
    // one is dropped, so its characters are no longer typed.
    EXPECT_EQ(kb->GetKeyController()->GetKeyMapping(), nullptr);
    kb->PopLanguage();
    EXPECT_EQ(kb->GetCurrLangIsoId(), QStringLiteral("ru"));
    // The push keeps "ru" on the stack and makes "pl" current. The first pop brings "ru" back, and
    // the second finds the stack empty and leaves it.
    kb->PushLanguage(QStringLiteral("pl"));
    EXPECT_EQ(kb->GetCurrLangIsoId(), QStringLiteral("pl"));
    kb->PopLanguage();
    EXPECT_EQ(kb->GetCurrLangIsoId(), QStringLiteral("ru"));
    kb->PopLanguage();
    EXPECT_EQ(kb->GetCurrLangIsoId(), QStringLiteral("ru"));
    GlobalContainer().Clear();
}

// ---------------------------------------------------------------- progress

TEST(Progress, WizardAdapterWithoutViewsAndNullDisplayAcceptEveryCall)
{
    for (IPtr<IProgress> p : {IPtr<IProgress>(new TRvKreatorPostep(nullptr, nullptr)), IPtr<IProgress>(new TRvProgressNull)}) {
        p->SetMax(10);
        p->SetStep(5);
        p->NextStep();
        p->SetInfoText(QStringLiteral("x"));
        p->SetTitle(QStringLiteral("y"));
        // After SetStep(5) and NextStep a working display would stand at 5. These two keep
        // nothing, so values read back as 0 or empty and callers need no check for a missing
        // display.
        EXPECT_EQ(p->GetCurr(), 0);
        EXPECT_EQ(p->GetInfoText(), QString());
        EXPECT_EQ(p->GetTitle(), QString());
    }
}

TEST(Progress, WizardAdapterMovesThePagesBar)
{
    TProgressBar bar(TRect{{0, 0}, {20, 1}});
    TStaticText status(TRect{{0, 1}, {20, 2}}, QString());
    IPtr<IProgress> p(new TRvKreatorPostep(&bar, &status));
    p->SetMax(100);
    p->SetStep(5);
    p->NextStep();
    p->NextStep();
    p->SetInfoText(QStringLiteral("Wagony"));
    // Two steps of 5. The adapter was given the bar and the text view as plain pointers, so both
    // have to outlive it; here they are declared first.
    EXPECT_EQ(p->GetCurr(), 10);
    EXPECT_EQ(p->GetMax(), 100);
    EXPECT_EQ(p->GetInfoText(), QStringLiteral("Wagony"));
}

TEST_F(AplikTest, TheNotepadProcessFactoryMakesAProcessOfTheIdAndTitle)
{
    IPtr<IRvAppDocumentNotepadEditShowProcessFactory> f =
        ServiceLocator::GetService<IRvAppDocumentNotepadEditShowProcessFactory>();
    // Produce only builds the process and does not run it, so the cast is used to read what it was
    // given.
    IPtr<IHbAsceticProcess> p = f->Produce(QStringLiteral("LP"), QStringLiteral("Notatnik listów"));
    auto* proces = dynamic_cast<TRvDocumentNotepadEditShowProcess*>(p.get());
    ASSERT_TRUE(proces);
    EXPECT_EQ(proces->DokumentId(), QStringLiteral("LP"));
    EXPECT_EQ(proces->Tytul(), QStringLiteral("Notatnik listów"));
}

TEST_F(AplikTest, ProgressWindowFollowsItsValues)
{
    Start();
    IPtr<IProgressView> p = ServiceLocator::GetService<IProgressView>();
    auto* rv = dynamic_cast<TRvProgress*>(p.get());
    ASSERT_NE(rv, nullptr);
    // The window is put on the desktop when the service is made but stays hidden until Show, so
    // work that never calls Show displays nothing.
    EXPECT_TRUE(App->IsOnDesktop(rv->Form()));
    EXPECT_FALSE(rv->Form()->State & sfVisible);
    EXPECT_EQ(p->GetStep(), 1);
    p->SetMax(20);
    p->SetStep(5);
    p->NextStep();
    EXPECT_EQ(p->GetCurr(), 5);
    // GetCurr counts in the caller's units while the bar counts to 100: 5 of 20 is 5 * 100 / 20 =
    // 25.
    EXPECT_EQ(rv->Form()->Bar->Value, 25);  // per cent
    // Title and text are set while the window is still hidden and have to be in place once it is
    // shown.
    p->SetTitle(QStringLiteral("Import"));
    p->SetInfoText(QStringLiteral("Wczytywanie"));
    p->Show();
    EXPECT_TRUE(rv->Form()->State & sfVisible);
    EXPECT_EQ(rv->Form()->Title, QStringLiteral("Import"));
    EXPECT_EQ(rv->Form()->Message->Text, QStringLiteral("Wczytywanie"));
}

// ---------------------------------------------------------------- start-up

TEST(StartUp, DateRangeIsOneMonthBackWithTheDayHeldToThatMonth)
{
    // One month before 31 March would be 31 February, so the day is held to 28, or to 29 in the
    // leap year 2028. From 31 July it becomes 30 June. From 15 January the day stays, and both the
    // month and the year step back.
    const struct {
        QDate Today;
        int OdDzien, OdMiesiac, OdRok;
    } cases[] = {
        {QDate(2026, 3, 31), 28, 2, 2026},
        {QDate(2028, 3, 31), 29, 2, 2028},
        {QDate(2026, 1, 15), 15, 12, 2025},
        {QDate(2026, 7, 31), 30, 6, 2026},
    };
    for (const auto& c : cases) {
        TZakresyWagi z;
        // Set to something other than 0, so the last check shows that UstalZakresy resets it.
        z.Waga = 7;
        UstalZakresy(z, c.Today);
        EXPECT_EQ(z.OdDzien, c.OdDzien) << c.Today.toString().toStdString();
        EXPECT_EQ(z.OdMiesiac, c.OdMiesiac);
        EXPECT_EQ(z.OdRok, c.OdRok);
        EXPECT_EQ(z.DoDzien, c.Today.day());
        EXPECT_EQ(z.DoMiesiac, c.Today.month());
        EXPECT_EQ(z.DoRok, c.Today.year());
        EXPECT_EQ(z.Waga, 0);
    }
}

TEST(StartUp, PrintParametersFilesFollowTheSwitches)
{
    QTemporaryDir dir;
    const QString def = dir.filePath(QStringLiteral("rvDruk.ini"));
    const QString named = dir.filePath(QStringLiteral("druk.ini"));
    // The files have to exist, because a name without a file is left out of the result, as the
    // last case shows with "brak.ini".
    for (const QString& n : {def, named}) {
        QFile f(n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Without a switch the default file is used. /PDA adds a file after the default, and with no
    // name it adds nothing. /PDE uses its file instead of the default, in either letter case, and
    // does not fall back to the default when that file is missing. /PDN empties the list even when
    // /PDE is given too.
    const struct {
        QStringList Args;
        QStringList Expect;
    } cases[] = {
        {{}, {def}},
        {{QStringLiteral("/PDA:")}, {def}},
        {{QStringLiteral("/PDA:") + named}, {def, named}},
        {{QStringLiteral("/pde:") + named}, {named}},
        {{QStringLiteral("/PDN"), QStringLiteral("/PDE:") + named}, {}},
        {{QStringLiteral("/PDE:") + dir.filePath(QStringLiteral("brak.ini"))}, {}},
    };
    for (const auto& c : cases) {
        IPtr<IRvAppCommandLineParams> cmd(new TRvAppCommandLineParams(c.Args));
        EXPECT_EQ(PlikiParametrowWydruku(*cmd, def), c.Expect) << c.Args.join(' ').toStdString();
    }
}

TEST(StartUp, TwoBackupsInOneMillisecondTakeTheNextNumber)
{
    QTemporaryDir dir;
    // The same moment is passed in both rounds, so the names agree up to the milliseconds,
    // 083005042, and only the final number can keep them apart.
    const QDateTime t(QDate(2026, 12, 18), QTime(8, 30, 5, 42));
    for (const char* expect : {"rv_dsk_20261218_083005042_000.bak", "rv_dsk_20261218_083005042_001.bak"}) {
        // Written anew in each round, because the move takes the file away. The test does not make
        // the Backup folder, so the move has to.
        const QString old = dir.filePath(QStringLiteral("rv.nst"));
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stare");
        f.close();
        const QString moved = PrzeniesStaryDsk(old, t);
        EXPECT_EQ(moved, dir.filePath(QStringLiteral("Backup/") + QString::fromLatin1(expect)));
        EXPECT_TRUE(QFile::exists(moved));
        EXPECT_FALSE(QFile::exists(old));
    }
}

TEST(StartUp, SettingsListIsWrittenWholeAndReadBack)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("rv.ini"));
    UstawieniaWczytaj(ini);  // no file: empty
    EXPECT_EQ(UstawieniaRv().Count(), 0);
    UstawieniaRv().SetValue(QStringLiteral("WagaImport"), QStringLiteral("Łączna"));
    UstawieniaZapisz(ini);
    // rv.ini is the only file listed in the folder, so saving leaves no helper file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("rv.ini")});
    // The list is one object shared by the process. It is emptied so that the value found below
    // must come from the file, and emptied again at the end for the other tests.
    UstawieniaRv().Clear();
    UstawieniaWczytaj(ini);
    EXPECT_EQ(UstawieniaRv().Values(QStringLiteral("WagaImport")), QStringLiteral("Łączna"));
    UstawieniaRv().Clear();
}

// ---------------------------------------------------------------- opening files

class AplikFiles : public AplikTest {
protected:
    QString Sample() const { return QStringLiteral(CARV_SOURCE_DIR "/data/samples/lp-przyklad.sht"); }
};

TEST_F(AplikFiles, AWorkbookOpensInADocumentListWindowTitledWithItsKindAndNumber)
{
    Start();
    App->OtworzPlik(Sample());
    auto* w = dynamic_cast<TRvOknoListyDokumentow*>(DeskTop->Current);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Title, QStringLiteral("LP 1"));
    ASSERT_EQ(w->Wiersze().size(), 3);
    EXPECT_TRUE(w->Wiersze()[0].contains(QStringLiteral("Łódź Olechów")));
    // The list of recent files has the newest first.
    EXPECT_EQ(App->OstatniePliki().value(0), Sample());
    // Shown again instead of opened twice.
    App->PokazLubOtworzPlik(Sample());
    int okna = 0;
    // The desktop can hold views that are not windows; the cast gives null for them and they add
    // 0.
    DeskTop->ForEach([&okna](TView* v) { okna += dynamic_cast<TWindow*>(v) != nullptr; });
    EXPECT_EQ(okna, 1);
    // A second file takes the next number.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("kopia.sht"));
    // A copy is needed for a second window: the path of the first file belongs to a document that
    // is already open.
    ASSERT_TRUE(QFile::copy(Sample(), copy));
    App->OtworzPlik(copy);
    EXPECT_EQ(static_cast<TWindow*>(DeskTop->Current)->Title, QStringLiteral("LP 2"));
}

TEST_F(AplikFiles, UnreadableAndUnknownFilesRaiseTheirErrors)
{
    Start();
    QTemporaryDir dir;
    try {
        App->OtworzPlik(dir.filePath(QStringLiteral("brak.sht")));
        FAIL();
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Wystąpił błąd podczas odczytu pliku:"));
        // The message tells the user what failed, and the original error is kept inside the
        // exception as its cause.
        EXPECT_NE(e.InnerException(), nullptr);
    }
    const QString txt = dir.filePath(QStringLiteral("tekst.sht"));
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The name ends in .sht but the content is plain text, so the file must be judged by its
    // content. It is closed before the opening so that the text is on the disk.
    f.write("to nie jest skoroszyt");
    f.close();
    EXPECT_THROW(App->OtworzPlik(txt), EFileRecognizerError);
}

TEST_F(AplikFiles, AListFileOpensItsLinesFromTheLastAndReportsUnknownFilesAtTheEnd)
{
    Start();
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.sht")), b = dir.filePath(QStringLiteral("b.sht"));
    ASSERT_TRUE(QFile::copy(Sample(), a));
    ASSERT_TRUE(QFile::copy(Sample(), b));
    const QString zly = dir.filePath(QStringLiteral("zly.sht"));
    {
        // The inner block closes the file at its end, so the content is written before the list is
        // read. The same is done for the list file below.
        QFile f(zly);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    const QString lista = dir.filePath(QStringLiteral("lista.txt"));
    {
        QFile f(lista);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((a + "\n" + zly + "\n" + b + "\n").toUtf8());
    }
    // The command line names only the list file, so the three paths can reach the program through
    // its lines alone.
    GlobalContainer().RegisterFactory<IRvAppCommandLineParams>(
        [lista] { return IPtr<IRvAppCommandLineParams>(new TRvAppCommandLineParams({lista})); });
    // Prepared before the call, because the message about the bad file waits for a key.
    AnswerWith({Enter});
    OdczytajPliki(*App, *ServiceLocator::GetService<IRvAppCommandLineParams>());
    EXPECT_TRUE(Seen.contains(QStringLiteral("Podczas odczytu pliku:"))) << Seen.toStdString();
    // The list runs a, zly, b and is opened from its end: b first, then a. With the newest first
    // that gives a, b. The bad file in the middle neither stops the others nor enters the list.
    EXPECT_EQ(App->OstatniePliki(), (QStringList{a, b}));
}

}  // namespace

namespace {

// A conversion of the start that notes its run and may fail.
class TKonwersjaTest : public TInterfacedObject, public virtual IHbAsceticProcess {
    HB_CLASS(TKonwersjaTest, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TKonwersjaTest(QStringList& log, QString name, bool fails) : Log(log), Name(std::move(name)), Fails(fails) {}
    void Execute() override
    {
        // Noted before the throw, so the log also shows a conversion that failed.
        Log << Name;
        if (Fails)
            throw HbException(QStringLiteral("Konwersja bazy notatników nie powiodła się."));
    }
    // A reference to the test's own list, which has to live as long as the process is used. It
    // lets separate process objects write to one log.
    QStringList& Log;
    QString Name;
    bool Fails;
};

}  // namespace

TEST_F(AplikFiles, TheDatabaseConversionRunsBeforeTheNotepadsAndItsFailureEndsTheStartBeforeAnyFileOpens)
{
    Start();
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.sht"));
    ASSERT_TRUE(QFile::copy(Sample(), a));
    // a profile of its own for the start's files
    const QByteArray dawny = qgetenv("HB_COMMON_APPDATA");
    const QString common = dir.filePath(QStringLiteral("common"));
    // The profile's folder has to match the name in the ini file written below, "Test".
    QDir().mkpath(common + QStringLiteral("/Velmora/Carvantis/Test"));
    {
        QFile ini(common + QStringLiteral("/Velmora/Carvantis/Carvantis.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Main]\nProfil=Test\n");
    }
    qputenv("HB_COMMON_APPDATA", common.toLocal8Bit());
    // Puts the variable back in its destructor, so this happens even when an ASSERT leaves the
    // test early. Other tests in the process read the same environment.
    struct Przywroc {
        QByteArray V;
        ~Przywroc() { qputenv("HB_COMMON_APPDATA", V); }
    } przywroc{dawny};
    // The start is given one file to open. Whether its window appears shows if the start got as
    // far as opening files.
    GlobalContainer().RegisterFactory<IRvAppCommandLineParams>(
        [a] { return IPtr<IRvAppCommandLineParams>(new TRvAppCommandLineParams({a})); });
    QStringList log;
    bool fails = false;
    for (const char* id : {"IID_RV_KONWERTUJ_DB_PROCES", "IID_RV_KONWERTUJ_SZABLONY_PROCES"})
        GlobalContainer().RegisterFactory<IHbAsceticProcess>(
            [&log, &fails, id] {
                // The contents are compared, as the ids are plain character pointers. Only the
                // database conversion can fail, and since the flag is captured by reference,
                // changing it below affects the processes made afterwards.
                const bool db = std::strcmp(id, "IID_RV_KONWERTUJ_DB_PROCES") == 0;
                return IPtr<IHbAsceticProcess>(new TKonwersjaTest(log, QString::fromLatin1(id), db && fails));
            },
            QString::fromLatin1(id));

    fails = true;
    try {
        ZadaniaStartowe(*App);
        FAIL() << "the start went on";
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Konwersja bazy notatników nie powiodła się."));
    }
    // One entry: the failure kept the template conversion from running at all.
    EXPECT_EQ(log, QStringList{QStringLiteral("IID_RV_KONWERTUJ_DB_PROCES")});
    EXPECT_EQ(dynamic_cast<TRvOknoListyDokumentow*>(DeskTop->Current), nullptr);

    log.clear();
    fails = false;
    // The same program starts again, now without the failure. Both conversions run, the database
    // first, and the file's window opens after them.
    ZadaniaStartowe(*App);
    EXPECT_EQ(log, (QStringList{QStringLiteral("IID_RV_KONWERTUJ_DB_PROCES"), QStringLiteral("IID_RV_KONWERTUJ_SZABLONY_PROCES")}));
    EXPECT_NE(dynamic_cast<TRvOknoListyDokumentow*>(DeskTop->Current), nullptr);
}

TEST_F(AplikTest, TheIntroShowsTheVersionAndAKeyClosesItAndStillReachesTheProgram)
{
    Start();
    // With 0 the call returns at once and the intro stays up, so the screen can be looked at until
    // CloseIntro.
    TfRvIntro::ShowIntro(0);
    ASSERT_NE(TfRvIntro::Shown(), nullptr);
    App->Redraw();
    EXPECT_TRUE(ScreenText().contains(QStringLiteral("Wersja: ") + Wersja())) << ScreenText().toStdString();
    // the start's end closes it
    TfRvIntro::CloseIntro();
    EXPECT_EQ(TfRvIntro::Shown(), nullptr);
    App->Redraw();
    EXPECT_FALSE(ScreenText().contains(QStringLiteral("Wersja: "))) << ScreenText().toStdString();

    // a key while it waits: gone at once, and the key is the program's next event
    Con->PushKey(Esc.Vk, Esc.Scan, Esc.Ch, 0);
    TfRvIntro::ShowIntro(2000);
    EXPECT_EQ(TfRvIntro::Shown(), nullptr);
    tv::TEvent e{};
    // Reads the next event as the main loop would. Had the intro removed the key when it closed,
    // there would be no key event here.
    App->GetEvent(e);
    EXPECT_EQ(e.What, tv::evKeyDown);
}
