/*
 * Runs loading and saving of a form window on real files in a temporary folder, checking both the
 * bytes on disk and the state of the window. The window's questions, its backup setting and its
 * lookup of processes are replaced by hooks that read the fixture's fields, so a test sets Chosen,
 * Answers or Backup first and then gives the command. What the window asked for is collected in
 * Messages, Asked and Proposed. Further tests cover the texts of backup errors, the progress
 * reports, the cutting of long field text and the focus after a failed check.
 */
#include "FormsFixture.h"
#include "editor/model/RvAppDoubles.h"

#include <QTemporaryDir>
#include <cerrno>

namespace {

// The program's numbered texts as "#<number>".
class TTekstyNumery : public TInterfacedObject, public virtual IRvAppTeksty {
    // Lets a test name the message it expects by number, as "#3060", without depending on its
    // wording.
    HB_CLASS(TTekstyNumery, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    QString Tekst(int32_t numer) override { return QStringLiteral("#%1").arg(numer); }
};

// A file that cannot be opened gives empty bytes, the same as an empty file, so a test that needs
// the file to exist must check that separately.
QByteArray Bytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A window over the fixture's workbook copied into a folder of its own, with
// the save dialog, the after-save process and the backup setting scripted.
class FormStorage : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        GlobalContainer().RegisterInstance<IRvAppTeksty>(IPtr<IRvAppTeksty>(new TTekstyNumery));
        File = Dir.filePath(QStringLiteral("x.sht"));
        ASSERT_TRUE(QFile::copy(kFormsFixtures + QStringLiteral("/test3.sht"), File));
        // QFile::copy takes over the permissions of its source, so a copy of a read-only fixture
        // could not be saved over.
        QFile::setPermissions(File, QFile::ReadOwner | QFile::WriteOwner);
        Original = Bytes(File);
    }
    // The hooks are set before LoadFile, so they are already in place for anything the load asks.
    // The window goes to Okno, which the base fixture frees at the end of the test.
    TListN* OpenFile(const QString& file)
    {
        Okno = new TListN(true, Workbook());
        Okno->Komunikat = [this](const QString& text, uint32_t) {
            Messages << text;
            // Answers are used up from the front, one for each message. When none is left the
            // reply is cmCancel, so an unexpected question does not confirm anything.
            return Answers.isEmpty() ? cmCancel : Answers.takeFirst();
        };
        Okno->KopiaWlaczona = [this] { return Backup; };
        // Every path asked for is noted, but a process is supplied just for the save dialog. Any
        // other lookup gets null, as if no such process were set up.
        Okno->ZnajdzProces = [this](const QString& path) -> IPtr<IHbProcess> {
            Asked << path;
            if (path.endsWith(QStringLiteral("Dialog - zapisz pliki"))) {
                auto* d = new TTestDialogProcess;
                d->OnExecute = [this](TTestDialogDane& dane) {
                    Proposed << dane.Plik;
                    // An empty Chosen plays a cancelled dialog. The fields are read when the
                    // dialog runs, so a test may change Chosen between two saves of the same
                    // window.
                    dane.Result = !Chosen.isEmpty();
                    dane.Plik = Chosen;
                };
                return IPtr<IHbProcess>(d);
            }
            return nullptr;
        };
        DeskTop->Insert(Okno);
        Okno->LoadFile(file);
        Okno->Select();
        return Okno;
    }
    void Command(uint32_t command)
    {
        TEvent e{};
        e.What = evCommand;
        e.Command = command;
        Okno->HandleEvent(e);
    }
    QTemporaryDir Dir;
    QString File;
    QByteArray Original;
    bool Backup = false;
    QString Chosen;
    QStringList Messages, Asked, Proposed;
    QList<uint32_t> Answers;
};

}  // namespace

TEST_F(FormStorage, LoadingReplacesTheEmptyDocumentAndAFailedLoadLeavesTheListAsItWas)
{
    OpenFile(File);
    // Three and not four: the empty document that a new window starts with is gone after the load.
    EXPECT_EQ(Okno->Nawigator()->GetIlosc(), 3);
    EXPECT_EQ(Okno->Nawigator()->GetIndeks(), 0);
    EXPECT_TRUE(Okno->HasFile());
    EXPECT_FALSE(Okno->Documents()->Changed());

    // the second document fails: the three stay, nothing marked changed
    TAbstractDocumentsList* list = Okno->Documents();
    EXPECT_THROW(Okno->LoadDocuments(
                     [](TAbstractDocumentsList* l, IProgress*) {
                         // A document is added before the exception, so the load fails with the
                         // list already altered, and the count of three below shows that this was
                         // undone.
                         l->AddNew();
                         throw Exception(QStringLiteral("zły dokument"));
                     },
                     File, true),
                 Exception);
    EXPECT_EQ(list->GetCount(), 3);
    EXPECT_FALSE(list->Changed());
}

TEST_F(FormStorage, ABackupOpensWithoutAFileNameAndTheSaveCommandAsksForOne)
{
    const QString bak = Dir.filePath(QStringLiteral("x.BAK"));
    ASSERT_TRUE(QFile::copy(File, bak));
    OpenFile(bak);
    EXPECT_EQ(Okno->Nawigator()->GetIlosc(), 3);
    EXPECT_EQ(Okno->GetFileName(), QString());
    EXPECT_EQ(Okno->Title, QStringLiteral("Formularz próbny"));
    EXPECT_FALSE(Okno->HasFile());
    Command(153);  // the dialog is cancelled: nothing written
    // Exactly one dialog was shown, and it proposed an empty name, not that of the backup.
    EXPECT_EQ(Proposed, QStringList{QString()});
    EXPECT_EQ(Bytes(bak), Original);
    // a plain save without a name is refused with its text
    EXPECT_THROW(
        {
            try {
                Okno->Save();
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("#3071"));
                // Thrown again so that the outer EXPECT_THROW still sees it; the inner catch is
                // there to check the text.
                throw;
            }
        },
        Exception);
}

TEST_F(FormStorage, SavingAsATextNameWritesTheWorkbookExtensionAndRotatesTheBackup)
{
    OpenFile(File);
    Okno->WpiszTekst(QStringLiteral("nowy"), gUwagi, 1);
    Chosen = Dir.filePath(QStringLiteral("y.txt"));
    // The results of SaveAs seen in these tests are 0 for saved, 254 for a cancelled dialog and
    // 255 for a refused overwrite.
    EXPECT_EQ(Okno->SaveAs(), 0);
    const QString y = Dir.filePath(QStringLiteral("y.sht"));
    EXPECT_TRUE(QFileInfo::exists(y));
    EXPECT_FALSE(QFileInfo::exists(Chosen));
    EXPECT_EQ(Okno->GetFileName(), y);
    EXPECT_FALSE(Okno->Documents()->Changed());
    EXPECT_TRUE(Asked.contains(QStringLiteral("\\Aplikacja\\Dokumenty\\Zapis\\Proces po\\Domyślny")));

    // with the backup on, the file saved over becomes y.bak, replacing an older one
    Backup = true;
    const QString bak = Dir.filePath(QStringLiteral("y.bak"));
    {
        QFile old(bak);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("stara kopia");
    }
    // Taken before the second save, as these bytes are what y.bak has to hold afterwards in place
    // of "stara kopia".
    const QByteArray first = Bytes(y);
    Okno->WpiszTekst(QStringLiteral("drugi"), gUwagi, 1);
    EXPECT_TRUE(Okno->Save());
    EXPECT_EQ(Bytes(bak), first);
    EXPECT_NE(Bytes(y), first);
    EXPECT_TRUE(Bytes(y).contains("drugi"));
    // Replacing an older backup must not raise a question.
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(FormStorage, SaveAsOntoAnExistingFileAnsweredNoWritesNothing)
{
    OpenFile(File);
    const QString other = Dir.filePath(QStringLiteral("inny.sht"));
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("inny");
    }
    Okno->WpiszTekst(QStringLiteral("zmiana"), gUwagi, 1);
    Chosen = other;
    // One answer for the one expected question. A second question would get cmCancel and would
    // also show up in Messages.
    Answers = {cmNo};
    EXPECT_EQ(Okno->SaveAs(), 255);
    EXPECT_EQ(Messages, QStringList{QStringLiteral("#3060")});
    EXPECT_EQ(Bytes(other), QByteArray("inny"));
    // The refused save must not have moved the window to the new name.
    EXPECT_EQ(Okno->GetFileName(), File);
    // a cancelled dialog
    Chosen.clear();
    EXPECT_EQ(Okno->SaveAs(), 254);
    // Yes replaces it; write only leaves the change marks
    Chosen = other;
    Answers = {cmYes};
    // With true the file is written but the documents stay marked as changed, unlike the plain
    // SaveAs of the test before, which clears the marks.
    EXPECT_EQ(Okno->SaveAs(true), 0);
    EXPECT_TRUE(Bytes(other).contains("zmiana"));
    EXPECT_TRUE(Okno->Documents()->Changed());
}

TEST_F(FormStorage, ARefusedBackupIsToldAndTheWorkbookIsNotWritten)
{
    Backup = true;
    OpenFile(File);
    // a folder under the backup's name cannot be removed
    ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("x.bak/w")));
    Okno->WpiszTekst(QStringLiteral("zmiana"), gUwagi, 1);
    Answers = {cmOK};
    EXPECT_FALSE(Okno->Save());
    ASSERT_EQ(Messages.size(), 1);
    // Just the start is compared, because the system's error number follows "#3233" directly and
    // need not be the same everywhere.
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("#3230\n#3233"))) << Messages[0].toStdString();
    // The backup is made before the workbook is written, so a failure there leaves the old file
    // whole and the change still pending.
    EXPECT_EQ(Bytes(File), Original);
    EXPECT_TRUE(Okno->Documents()->Changed());
}

TEST(BackupErrors, TheSystemErrorChoosesTheText)
{
    // This test has no fixture, so it has to register the numbered texts itself.
    GlobalContainer().RegisterInstance<IRvAppTeksty>(IPtr<IRvAppTeksty>(new TTekstyNumery));
    struct Case {
        int Error;
        // EACCES and EPERM share one text and EROFS has its own. An error without its own text
        // gets its number appended: ENOSPC, 28 on Linux, turns "#3233" into "#323328".
        const char* Text;
    } cases[] = {{EACCES, "#3230\n#3231"}, {EPERM, "#3230\n#3231"}, {EROFS, "#3230\n#3232"}, {ENOSPC, "#3230\n#323328"}};
    for (const Case& c : cases)
        EXPECT_EQ(RvKopiaZapasowaBlad(c.Error), QString::fromUtf8(c.Text)) << c.Error;
}

namespace {

// The progress the window shows, as its calls.
class TPostepZapis : public TInterfacedObject, public virtual IProgressView {
    HB_CLASS(TPostepZapis, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    int GetCurr() override { return Curr; }
    QString GetInfoText() override { return Info; }
    int GetMax() override { return Max; }
    int GetStep() override { return 1; }
    QString GetTitle() override { return Title; }
    void SetCurr(int v) override { Curr = v; }
    void SetInfoText(const QString& v) override { Info = v; }
    // A new maximum starts the count again, so the save does not go on from the three steps of the
    // load.
    void SetMax(int v) override
    {
        Max = v;
        Curr = 0;
    }
    void SetStep(int) override {}
    void SetTitle(const QString& v) override { Title = v; }
    void NextStep() override { ++Curr; }
    // Hiding ends one operation, so the final state is noted here as title, text and count, for
    // example "Odczyt|Odczyt pliku: x.sht|3/3".
    void Hide() override { Seen << QStringLiteral("%1|%2|%3/%4").arg(Title, Info).arg(Curr).arg(Max); }
    void Show() override {}
    int Curr = 0, Max = 0;
    QString Title, Info;
    QStringList Seen;
};

}  // namespace

TEST_F(FormStorage, LoadingAndWritingReportTheirDocumentsToTheProgress)
{
    auto* postep = new TPostepZapis;
    // This reference keeps the object alive after the container is given another one below, so
    // Seen can still be read.
    const IPtr<IProgressView> ref(postep);
    // Must come before OpenFile, or the load would not be reported to this object.
    GlobalContainer().RegisterInstance<IProgressView>(ref);
    OpenFile(File);
    Okno->WpiszTekst(QStringLiteral("zmiana"), gUwagi, 1);
    EXPECT_TRUE(Okno->Save());
    // the later tests of the program get a progress that only keeps its
    // calls (the container keeps a registration for the program's life)
    GlobalContainer().RegisterInstance<IProgressView>(IPtr<IProgressView>(new TPostepZapis));
    EXPECT_EQ(postep->Seen, (QStringList{QStringLiteral("Odczyt|Odczyt pliku: %1|3/3").arg(File),
                                         QStringLiteral("Zapis|Zapis pliku: %1|3/3").arg(File)}));
}

TEST_F(FormStorage, PutTextFillsOneFieldCutAtItsLength)
{
    OpenFile(File);
    TRvDokDane* d = Okno->GetDokument();
    // The text has 70 characters and the field takes 60, so PutText returns 60 and the last ten
    // are dropped.
    const QString sixty(70, u'x');
    EXPECT_EQ(Okno->PutText(*d, sixty, gUwagi, 1), 60);
    QString t;
    Okno->PobierzTekst(*d, gUwagi, 1, t);
    EXPECT_EQ(t, QString(60, u'x'));
    // the next field of the group keeps its text; a field the layout lacks takes nothing
    Okno->PobierzTekst(*d, gPodpis, 1, t);
    EXPECT_TRUE(t.startsWith(QStringLiteral("Jan Kowalski"))) << t.toStdString();
    EXPECT_EQ(Okno->PutText(*d, QStringLiteral("a"), gUwagi, 2), 0);
}

TEST_F(FormStorage, SaveAsFromANotepadWindowMakesItTheFilesWindowOnlyWhenSaved)
{
    OpenFile(File);
    // Turns the window into a notepad's window; without this ReList would be true from the start
    // and the test would prove nothing.
    Okno->SetReList(false);
    // cancelled: still the notepad's window
    Command(154);
    EXPECT_FALSE(Okno->ReList());
    // saved: the file's window, titled with its name
    Chosen = Dir.filePath(QStringLiteral("z notatnika.sht"));
    Command(154);
    EXPECT_TRUE(Okno->ReList());
    EXPECT_TRUE(QFileInfo::exists(Chosen));
    EXPECT_EQ(Okno->GetFileName(), Chosen);
    EXPECT_EQ(Okno->Title, Chosen);
}

namespace {

// A notepad's entries list whose first entry has no name.
HB_DECLARE_EXCEPTION(ERvDocSzablonyBrakSymbolu, ERvDocumentError)

class TListaBezNazwy : public TDocumentsList, public virtual IDocumentsCheckData {
public:
    // Index 0 fails with the special exception for a missing name and index 1 with its base class,
    // so the test can tell whether the window moves the focus for the first alone.
    void CheckDocument(int AIndex) override
    {
        if (AIndex == 0)
            throw ERvDocSzablonyBrakSymbolu(QStringLiteral("Brak nazwy dla pozycji notatnika"));
        if (AIndex == 1)
            throw ERvDocumentError(QStringLiteral("inny błąd"));
    }
};

}  // namespace

TEST_F(FormStorage, AnEntryWithoutANameFocusesTheNameLineOfANotepadWindow)
{
    // The lists below borrow this object's structure without owning it, so it has to outlive both
    // windows made in the loop.
    const std::unique_ptr<TAbstractDocumentsList> kind =
        ServiceLocator::GetService<IRvDocumentStructFactory>()->CreateStruct(QStringLiteral("TEST3"));
    for (bool fileWindow : {false, true}) {
        auto list = std::make_unique<TListaBezNazwy>();
        // Ownership is switched off before the structure is set; otherwise the list of the first
        // window would destroy what the second still needs.
        list->SetStructInfoOwn(false);
        list->SetStructInfo(kind->StructInfo());
        list->SetDocumentId(QStringLiteral("TEST3"));
        list->AddNew();
        list->AddNew();
        auto wb = std::make_unique<TRvDokSkoroszyt>();
        wb->SetDokumentyDane(std::move(list));
        wb->SetDokumentyId(QStringLiteral("TEST3"));
        auto* okno = new TListN(fileWindow, std::move(wb));
        DeskTop->Insert(okno);
        okno->Select();
        TView* name = okno->Grupa()->NameLine;
        ASSERT_EQ(name != nullptr, !fileWindow);
        TView* before = okno->Current;
        // A different error passes through to the caller and leaves the focus where it was.
        EXPECT_THROW(okno->CheckDocument(1), ERvDocumentError);
        EXPECT_EQ(okno->Current, before);
        EXPECT_THROW(okno->CheckDocument(0), ERvDocSzablonyBrakSymbolu);
        if (name)
            EXPECT_EQ(okno->Current, name);
        else
            EXPECT_EQ(okno->Current, before);
        // The window is held in a local variable, not in Okno, so the fixture would not free it.
        okno->Free();
    }
}
