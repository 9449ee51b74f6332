// The graphic files per document copy: the stored option text read and
// written back, and the view-models the settings page edits the set through
// (entry checks, the next copy number, duplicates, the missing-file question).

#include "framework/HbExcept.h"
#include "platform/di/Container.h"
#include "printprog/shell/uQDPageFilesVM.h"
#include "programs/pressdeck/uQdFactories.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Has to be in the global namespace, where gtest's lookup for a QString argument searches.
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Answers the missing-file question with a fixed yes or no and counts the calls, so a test can
// tell a question that was answered from one that was never put.
class TAnswer : public TInterfacedObject, public virtual IHbBooleanResultView {
public:
    explicit TAnswer(bool yes) : FYes(yes) {}
    HB_INTERFACED_OBJECT_METHODS
    bool Execute() override
    {
        ++Asked;
        return FYes;
    }
    int Asked = 0;

private:
    bool FYes;
};

// Chooses a fixed path without showing a dialog. The path is only text here; no test creates that
// file.
class TChooser : public TInterfacedObject, public virtual IHbFileNameGetter {
public:
    HB_INTERFACED_OBJECT_METHODS
    QString GetFileName() override { return Name; }
    void SetFileName(const QString& v) override { Name = v; }
    QString Name = QStringLiteral("/obrazy/tlo.png");
};

// Writes the entries in list order, as in "1:a.png 2:b.png", so one text comparison checks
// numbers, names and sorting together.
QString Pages(const QList<TQDPageFileName>& pages)
{
    QStringList out;
    for (const TQDPageFileName& p : pages)
        out << QString::number(p.Page) + u':' + p.FileName;
    return out.join(u' ');
}

TEST(PageFilesText, ReadAndWrittenBack)
{
    const struct {
        const char* name;
        QString text;
        QString defaultFile;
        QString pages;
        // Each row gives the stored text, the default file and copies expected from it, and the
        // text written back. For "0=a.png, 0=b.png, 3=c.png" on three lines, a.png becomes the
        // default, b.png is lost and copy 3 stays. 65537 cut to 16 bits would be 1 and would pass
        // for copy 1, so the line has to go; 65535 is the largest number kept.
        QString written;
    } cases[] = {
        {"default only, macro kept", "0=%APPDIR%\\tlo.png", "%APPDIR%\\tlo.png", "", "0=%APPDIR%\\tlo.png"},
        {"copy 2 before copy 1 is sorted", "2=b.png\r\n1=a.png", "", "1:a.png 2:b.png", "1=a.png\r\n2=b.png"},
        {"blank default writes no 0 line", "0=   \r\n1=a.png", "   ", "1:a.png", "1=a.png"},
        {"only the first default counts", "0=a.png\r\n0=b.png\r\n3=c.png", "a.png", "3:c.png", "0=a.png\r\n3=c.png"},
        {"other names are dropped", "x=a.png\r\n=b.png\r\n1.5=c.png\r\n-1=d.png\r\n4=e.png", "", "4:e.png", "4=e.png"},
        {"a copy past 16 bits is dropped, not wrapped", "65537=a.png\r\n65535=b.png", "", "65535:b.png", "65535=b.png"},
        {"empty", "", "", "", ""},
    };
    for (const auto& c : cases) {
        QStringList dropped;
        const TQDPageFilesText t = TQDPageFilesText::Read(c.text, [&](const QString& l) { dropped << l; });
        EXPECT_EQ(t.DefaultFileName, c.defaultFile) << c.name;
        EXPECT_EQ(Pages(t.Pages), c.pages) << c.name;
        EXPECT_EQ(t.Write(), c.written) << c.name;
        // Only the number that is too large is reported through the callback; names such as "x" or
        // "1.5" disappear without a call. The expected count is taken from how the text begins, so
        // a new row with such a line further down needs this condition changed.
        EXPECT_EQ(dropped.size(), c.text.startsWith(QLatin1String("65537")) ? 1 : 0) << c.name;
    }
}

class PageFilesVM : public ::testing::Test {
protected:
    void SetUp() override
    {
        chooser = IPtr<TChooser>(new TChooser);
        // The model gets the fixture's own chooser, so a test can see or change what it returns.
        // The second factory gives no question object; tests that need one pass it to ItemEditVM.
        vm = CreateOptionsFileNameVM([this] { return IPtr<IHbFileNameGetter>(chooser.get()); }, [] { return nullptr; });
        existing = dir.filePath(QStringLiteral("tlo.png"));
        // An empty file is enough, since the entry check is about whether the file exists.
        QFile f(existing);
        f.open(QIODevice::WriteOnly);
    }
    // Returns the text of the exception, or an empty text when none is thrown. A field error is
    // prefixed with its field, as in "Page: ...", so the expected texts also show whether an error
    // was tied to a field. The field handler stands first so that a general one cannot take its
    // exceptions.
    QString Message(const std::function<void()>& work)
    {
        try {
            work();
        } catch (const HbFieldExceptionDecorator& e) {
            return e.FieldName() + QStringLiteral(": ") + (e.InnerException() ? e.InnerException()->Message() : QString());
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    }
    QTemporaryDir dir;
    QString existing;
    IPtr<TChooser> chooser;
    IPtr<IQDOptionsFileNameVM> vm;
};

// The set's model over the stored text: the per-copy list shows copy 1
// before copy 2 whatever the text's order, and a text already in order
// comes back unchanged, macros included.
TEST_F(PageFilesVM, TheSetShowsTheCopiesSortedAndGivesItsTextBack)
{
    // Copy 2 is stored first on purpose: the list has to be in order as soon as it is read, not
    // only when it is written.
    vm->SetValues(QStringLiteral("2=b.png\r\n1=a.png"));
    const QList<TQDPageFileName>& shown = vm->PageFileNamesVM()->GetValues();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].Page, 1);
    EXPECT_EQ(shown[1].Page, 2);
    EXPECT_EQ(vm->GetValues(), QStringLiteral("1=a.png\r\n2=b.png"));
    const QString stored = QStringLiteral("0=%APPDIR%\\tlo.png\r\n1=a.png\r\n2=%APPDIR%\\b.png");
    vm->SetValues(stored);
    EXPECT_EQ(vm->DefaultFile().FileName, QStringLiteral("%APPDIR%\\tlo.png"));
    EXPECT_EQ(vm->GetValues(), stored);
}

TEST_F(PageFilesVM, EntriesAreAddedAfterTheLastCopyAndSavedSorted)
{
    vm->SetValues(QStringLiteral("0=d.png\r\n2=b.png"));
    IPtr<IQDOptionsPageFileNamesVM> pages = vm->PageFileNamesVM();
    EXPECT_EQ(Pages(pages->GetValues()), QStringLiteral("2:b.png"));
    // The entry is a separate object until Validate succeeds; that call both checks it and puts it
    // into the list.
    IPtr<IQDOptionsPageFileNameVM> add = pages->ItemEditVM(true, nullptr);
    EXPECT_EQ(add->Entry().Page, 3) << "the last copy + 1";
    // Replacing the proposed 3 by 1 makes the saved entry sort before copy 2, so it must land at
    // index 0 and the current index must follow it there.
    add->Entry().Page = 1;
    add->Entry().FileName = existing;
    add->Validate();
    EXPECT_EQ(Pages(pages->GetValues()), QStringLiteral("1:%1 2:b.png").arg(existing));
    EXPECT_EQ(pages->CurrentIndex(), 0) << "the saved entry is current";
    EXPECT_EQ(vm->GetValues(), QStringLiteral("0=d.png\r\n1=%1\r\n2=b.png").arg(existing));

    // copy 2 a second time
    IPtr<IQDOptionsPageFileNameVM> twice = pages->ItemEditVM(true, nullptr);
    twice->Entry().Page = 2;
    twice->Entry().FileName = existing;
    // No field name stands before this message: the duplicate is reported as a plain exception,
    // unlike the name and number errors.
    EXPECT_EQ(Message([&] { twice->Validate(); }), QStringLiteral("Na liście jest wprowadzony plik dla podanego numeru egzemplarza: 2"));
    EXPECT_EQ(pages->GetValues().size(), 2) << "nothing added";

    // copy 2's own file changed: its number is no duplicate of itself
    pages->SetCurrentIndex(1);
    IPtr<IQDOptionsPageFileNameVM> change = pages->ItemEditVM(false, nullptr);
    EXPECT_EQ(change->Entry().Page, 2);
    // The test never creates c.png, yet it is saved: without a question object a missing file is
    // accepted.
    change->Entry().FileName = QStringLiteral("c.png");
    change->Validate();
    EXPECT_EQ(Pages(pages->GetValues()), QStringLiteral("1:%1 2:c.png").arg(existing));

    // the first empty list's entry is copy 1
    vm->SetValues(QString());
    // The list model fetched at the start is still used after SetValues, so it has to follow the
    // set and not keep a copy of the old entries.
    EXPECT_EQ(pages->ItemEditVM(true, nullptr)->Entry().Page, 1);
}

TEST_F(PageFilesVM, AnEntryNeedsANameACopyNumberAndAFileOrTheUsersYes)
{
    IPtr<IQDOptionsPageFileNamesVM> pages = vm->PageFileNamesVM();
    IPtr<IQDOptionsPageFileNameVM> e = pages->ItemEditVM(true, nullptr);
    // A name of spaces only counts as missing.
    e->Entry().FileName = QStringLiteral("  ");
    EXPECT_EQ(Message([&] { e->Validate(); }), QStringLiteral("FileName: Nie podano nazwy pliku."));
    e->Entry().FileName = existing;
    // The name is made valid first, so that the copy number is the only thing left to fail.
    e->Entry().Page = 0;
    EXPECT_EQ(Message([&] { e->Validate(); }), QStringLiteral("Page: Nieprawidłowy numer egzemplarza dokumentu: 0"));

    IPtr<TAnswer> no(new TAnswer(false)), yes(new TAnswer(true));
    IPtr<IQDOptionsPageFileNameVM> missing = pages->ItemEditVM(true, IPtr<IHbBooleanResultView>(no.get()));
    missing->Entry().FileName = dir.filePath(QStringLiteral("brak.png"));
    bool silent = false;
    // Message would give only the text, while here the type matters: an EAbort wrapped in the
    // field exception names the box to return to and tells the caller to show nothing.
    try {
        missing->Validate();
    } catch (const HbFieldExceptionDecorator& x) {
        silent = x.FieldName() == QLatin1String("FileName") && x.InnerException() && x.InnerException()->InheritsFrom("EAbort");
    }
    EXPECT_TRUE(silent) << "No returns to the name without a message";
    EXPECT_EQ(no->Asked, 1);
    EXPECT_TRUE(pages->GetValues().isEmpty());

    IPtr<IQDOptionsPageFileNameVM> kept = pages->ItemEditVM(true, IPtr<IHbBooleanResultView>(yes.get()));
    kept->Entry().FileName = dir.filePath(QStringLiteral("brak.png"));
    kept->Validate();
    EXPECT_EQ(yes->Asked, 1);
    EXPECT_EQ(pages->GetValues().size(), 1) << "Yes keeps the name";

    // Takes the answer object that says no a second time, so its count must stay at 1. The entry
    // kept above is copy 1, so this one is proposed as copy 2 and meets no duplicate.
    IPtr<IQDOptionsPageFileNameVM> found = pages->ItemEditVM(true, IPtr<IHbBooleanResultView>(no.get()));
    found->Entry().FileName = existing;
    found->Validate();
    EXPECT_EQ(no->Asked, 1) << "an existing file asks nothing";
}

TEST_F(PageFilesVM, TheChosenFileGoesIntoTheCurrentEntry)
{
    vm->SetValues(QStringLiteral("1=a.png\r\n2=b.png"));
    IPtr<IQDOptionsPageFileNamesVM> pages = vm->PageFileNamesVM();
    pages->SetCurrentIndex(1);
    // The chosen name is returned and also written straight into the current entry, without the
    // checks that Validate makes.
    EXPECT_EQ(pages->SelectFileName(), QStringLiteral("/obrazy/tlo.png"));
    EXPECT_EQ(vm->GetValues(), QStringLiteral("1=a.png\r\n2=/obrazy/tlo.png"));
    // The index is still 1, so copy 2 goes and copy 1 remains.
    pages->DeleteCurrent();
    EXPECT_EQ(vm->GetValues(), QStringLiteral("1=a.png"));
}

TEST(PageFilesRegistration, TheContainerMakesANewSetWithTheGraphicChooser)
{
    GlobalContainer().Clear();
    PrepareQdFactoriesTypes();
    IPtr<IQDOptionsFileNameVM> a = ServiceLocator::GetService<IQDOptionsFileNameVM>();
    IPtr<IQDOptionsFileNameVM> b = ServiceLocator::GetService<IQDOptionsFileNameVM>();
    // Each request must give its own object; a shared one would let two users of the set overwrite
    // each other's entries.
    EXPECT_NE(a.get(), b.get()) << "transient";
    EXPECT_GT(a->Macros()->Count(), 0) << "the path macros";
    GlobalContainer().Clear();
}

} // namespace
