// The form window's clipboard commands and its answer to the view refresh
// of an automatic-edit tree, through the real window on the memory console.

#include "FormsFixture.h"
#include "documents/edit/HbRvClipboard.h"
#include "editor/processes/fields/uRvDocProcesyWidok.h"
#include "editor/processes/uRvDocEdycjaAuto.h"
#include "editor/processes/uRvDocSchowek.h"
#include "platform/clipboard/Clipbrd.h"

namespace {

class FormProcesses : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        RegisterRvDocDanePolaTypes();
        RegisterRvDocProcesyWarunkiTypes();
        RegisterRvDocProcesyTypes();
        RegisterRvDocEdycjaAutoTypes();
        RegisterRvDocProcesyModyfikacjeAutoTypes();
        RegisterRvDocProcesyWidokTypes();
        RegisterRvDocSchowekTypes();
        GlobalContainer().RegisterType<IHbRvDataSections, THbRvDataSections>();
        Clipboard().Clear();
    }
    void Command(uint32_t command)
    {
        TEvent e{};
        e.What = evCommand;
        e.Command = command;
        Okno->HandleEvent(e);
    }
    void Focus(int group, int nr = 1) { Control(group, nr)->Select(); }
};

}  // namespace

TEST_F(FormProcesses, ACopiedGroupPastesIntoTheSameGroupOfAnotherDocument)
{
    Open();
    // typed but not yet stored: the copy stores the views first
    Okno->WpiszTekst(QStringLiteral("PKP Cargo Katowice"), gNadawca, 1);
    Focus(gNadawca);
    Command(113);
    EXPECT_EQ(Clipboard().AsText(), QStringLiteral("PKP Cargo Katowice\r\n"));
    IPtr<IHbRvDataSections> held(new THbRvDataSections);
    held->LoadFromClipboard();
    EXPECT_EQ(held->GetSectionText(QString::number(gNadawca)), QStringLiteral("PKP Cargo Katowice\r\n"));

    const QString receiver = Text(gOdbiorca, 1, 1);
    Key(0x760000);  // Ctrl+PgDn: the second document
    ASSERT_EQ(Okno->Nawigator()->GetIndeks(), 1);
    Focus(gUwagi);
    Command(112);
    EXPECT_EQ(Text(gNadawca), QStringLiteral("PKP Cargo Katowice"));
    EXPECT_EQ(Shown(gNadawca).trimmed(), QStringLiteral("PKP Cargo Katowice"));
    // the other groups of the document stay
    EXPECT_EQ(Text(gOdbiorca), receiver);
    EXPECT_EQ(Text(gNadawca, 1, 0), QStringLiteral("PKP Cargo Katowice"));
}

TEST_F(FormProcesses, ACopiedDocumentPastesEveryGroupAndTheWagonLinesOnePerField)
{
    Open();
    Command(111);
    Key(0x760000);
    Key(0x760000);
    ASSERT_EQ(Okno->Nawigator()->GetIndeks(), 2);
    Okno->WyczyscDokument();
    ASSERT_EQ(Text(gNadawca), QString());
    Command(112);
    for (int group : {int(gNrDok), int(gNadawca), int(gOdbiorca), int(gStacjaNadania), int(gUwagi), int(gPodpis)})
        EXPECT_EQ(Text(group), Text(group, 1, 0)) << group;
    for (int nr = 1; nr <= 4; ++nr)
        EXPECT_EQ(Text(gWagony, nr), Text(gWagony, nr, 0)) << nr;
    EXPECT_EQ(Shown(gNadawca).trimmed(), Text(gNadawca, 1, 0));
}

TEST_F(FormProcesses, PastingWithoutSectionsOnTheClipboardChangesNothing)
{
    Open();
    Clipboard().SetAsText(QStringLiteral("zwykły tekst"));
    const QString before = Text(gNadawca);
    Focus(gNadawca);
    Command(112);
    EXPECT_EQ(Text(gNadawca), before);
    EXPECT_FALSE(Okno->Documents()->Changed());
}

namespace {

// The kind's options with a number of frozen top rows of its own.
std::unique_ptr<TRvFormOptions> WithTop(int top)
{
    std::unique_ptr<TRvFormOptions> o = Test3Options();
    o->MarginsFrozen()->SetTop(top);
    return o;
}

}  // namespace

TEST_F(FormProcesses, TheViewRefreshOfTheKindsTreeAppliesChangedFormOptions)
{
    // the kind's automatic edit asks for the refresh over the remarks
    TRvDokEdycjaAuto tree;
    TRvDokProcesyGrupaItem* item = tree.Elementy()->Add();
    item->SetProcesClassName(QStringLiteral("TRvDokRefreshViewOptions"));
    auto* refresh = static_cast<TRvDokRefreshViewOptions*>(item->Proces());
    refresh->Wartosci()->SetId(gUwagi);
    refresh->Wartosci()->SetIteratorClassName(QStringLiteral("TRvDokIteratorGrupy"));
    const TRvRepoPath stored(QStringLiteral("\\Aplikacja\\Dokumenty\\Ustawienia\\TEST3\\Edycja automatyczna"), &tree);

    UseOptions(WithTop(2));
    Okno = new TListN(TRect{{0, 0}, {60, 10}}, true, Workbook());
    Okno->LoadFile(kFormsFixtures + QStringLiteral("/test3.sht"));
    DeskTop->Insert(Okno);
    ASSERT_EQ(Okno->Grupa()->FrozenTop, 2);
    IPtr<IRvDocFormularzOpcjeWidoku> answer;
    EXPECT_TRUE(Supports<IRvDocFormularzOpcjeWidoku>(static_cast<IRvAppOknoDokumentu*>(Okno), &answer));
    answer = nullptr;

    // the stored options change while the window is open: the next run of
    // the tree gives the window the new ones
    Options.reset();
    UseOptions(WithTop(0));
    Okno->EdycjaAutomatyczna(1);
    EXPECT_EQ(Okno->Grupa()->FrozenTop, 0);
    EXPECT_EQ(Okno->Grupa()->FrozenBottom, 1);

    // scrolled, the header goes up with the rest
    Okno->Mask()->VScrollBar->SetValue(3);
    const QStringList r = Rows();
    EXPECT_FALSE(r[0].startsWith(QStringLiteral(" FORMULARZ PRÓBNY"))) << r[0].toStdString();
    EXPECT_TRUE(r[7].startsWith(QStringLiteral(" Podpis:   Jan Kowalski"))) << r[7].toStdString();
}

namespace {

// A process run by the window that keeps what its data lent it.
class TSondaDanych : public TRvProces {
public:
    void Execute() override
    {
        IPtr<IHbInterfaceContainer> c;
        ASSERT_TRUE(Supports<IHbInterfaceContainer>(GetCustomData(), &c));
        ContainerSupports<IDocumentFileInfo>(c.get(), &Plik);
        ContainerSupports<IDocumentElements>(c.get(), &Elementy);
    }
    IPtr<IDocumentFileInfo> Plik;
    IPtr<IDocumentElements> Elementy;
};

}  // namespace

TEST_F(FormProcesses, ProcessesRunByTheWindowGetItsFileNameAndAutomaticEdit)
{
    TRvDokEdycjaAuto tree;
    const TRvRepoPath stored(QStringLiteral("\\Aplikacja\\Dokumenty\\Ustawienia\\TEST3\\Edycja automatyczna"), &tree);
    Okno = new TListN(TRect{{0, 0}, {60, 10}}, true, Workbook());
    Okno->LoadFile(kFormsFixtures + QStringLiteral("/test3.sht"));
    DeskTop->Insert(Okno);
    ASSERT_TRUE(Okno->ProcessAutoEdit());

    auto* sonda = new TSondaDanych;
    const IPtr<IHbProcess> proces(sonda);
    sonda->SetCustomData(IPtr<IInterface>(static_cast<IHbInterfaceContainer*>(new THbInterfaceContainer)));
    Okno->UruchomProcesObiekt(proces);
    ASSERT_TRUE(sonda->Plik);
    ASSERT_TRUE(sonda->Elementy);
    EXPECT_EQ(sonda->Plik->GetFileName(), kFormsFixtures + QStringLiteral("/test3.sht"));
    EXPECT_EQ(sonda->Elementy->ProcessAutoEdit(), Okno->ProcessAutoEdit());

    // the adapters follow the window, not a copy of its state
    Okno->SetFileName(QStringLiteral("/tmp/inny.sht"));
    EXPECT_EQ(sonda->Plik->GetFileName(), QStringLiteral("/tmp/inny.sht"));

    // one held past the window's end answers nothing
    Okno->Free();
    Okno = nullptr;
    EXPECT_EQ(sonda->Plik->GetFileName(), QString());
    EXPECT_FALSE(sonda->Elementy->ProcessAutoEdit());
}
