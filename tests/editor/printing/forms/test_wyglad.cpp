// The appearance dialogs: the defaults of a page, the LP dialog over the LP
// section with its forced choices, the send-by-mail dialog and the mail
// hand-over cancelled; the creators and their registrations.

#include "PrnFixture.h"

#include "editor/app/uRvAppFormularzeFabryka.h"
#include "editor/printing/forms/uLeglN.h"
#include "editor/printing/forms/uListN1.h"
#include "editor/printing/forms/uWygladPl.h"
#include "editor/printing/uRvParametryDruku.h"
#include "textui/DialogBuild.h"

namespace {

using namespace tv;

// The program's texts with one of the test's own.
class TTekstyTestowe : public TInterfacedObject, public virtual IRvAppTeksty {
    HB_CLASS(TTekstyTestowe, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TTekstyTestowe(IPtr<IRvAppTeksty> inner) : FInner(std::move(inner)) {}
    // Other numbers go to the program's texts, so the messages compared through RvTekst remain the
    // real ones.
    QString Tekst(int32_t n) override { return n == 99001 ? Wartosc : FInner->Tekst(n); }
    QString Wartosc;

private:
    // Keeps the replaced text service alive while this object stands in the container in its
    // place.
    IPtr<IRvAppTeksty> FInner;
};

// A dialog of two pages: four spacing inputs on page 0, none on page 1.
class TDwieStrony : public TWygladDialog {
public:
    TDwieStrony() : TWygladDialog(R(0, 0, 60, 12), QStringLiteral("Próba"))
    {
        for (int i = 0; i < 4; ++i) {
            auto* in = new TInputLine(R(2, 2 + i, 8, 3 + i), 3);
            // The 9 is a marker: a field that still holds it was not touched by the defaults.
            in->Data = QStringLiteral("9");
            Insert(in);
            // The order of these calls is the order in which the numbers of the defaults text are
            // given out.
            AddDefault(0, in);
        }
    }
    // A test sets Id to 0 to act as a page without a defaults text.
    int DefaultsTextId(int page) override { return page == 0 ? Id : 0; }
    QString Values() const
    {
        QStringList v;
        for (TInputLine* in : Domyslne[0])
            v << in->Data;
        return v.join(u' ');
    }
    int Id = 99001;
};

// Puts TTekstyTestowe over the program's texts for the length of one test. A test then sets
// Wartosc to choose what text 99001 says.
class WygladTest : public PrnTest {
protected:
    void SetUp() override
    {
        PrnTest::SetUp();
        // The current service has to be fetched before the next line replaces it, or the wrapper
        // would ask itself.
        Teksty = IPtr<TTekstyTestowe>(new TTekstyTestowe(ServiceLocator::GetService<IRvAppTeksty>()));
        GlobalContainer().RegisterInstance<IRvAppTeksty>(IPtr<IRvAppTeksty>(Teksty.get()));
    }
    void TearDown() override
    {
        // Loads the program's texts afresh, so tests that run later do not meet the wrapper in the
        // global container.
        GlobalContainer().RegisterInstance<IRvAppTeksty>(LoadRvAppTeksty(QStringLiteral(RV_RESOURCE_FILE)));
        PrnTest::TearDown();
    }
    IPtr<TTekstyTestowe> Teksty;
};

TEST_F(WygladTest, DefaultsFillTheSpacingsOfThePage)
{
    // The answers are given to the messages in turn, and messages lists the texts expected in the
    // same order.
    struct Case {
        QString text;
        QList<uint32_t> answers;
        int id;
        QString values;
        QStringList messages;
    };
    // A word that is no number counts as 0, so "2 3 x 5" gives 2 3 0 5. Three words for four
    // fields change nothing and bring a second message, 3290. Answering No leaves the fields
    // alone, and a page without a text (id 0) reports 3292 after the question.
    const std::vector<Case> cases{
        {"2 3 x 5", {cmYes}, 99001, "2 3 0 5", {RvTekst(3293)}},
        {"2 3 5", {cmYes}, 99001, "9 9 9 9", {RvTekst(3293), RvTekst(3290)}},
        {"2 3 4 5", {cmNo}, 99001, "9 9 9 9", {RvTekst(3293)}},
        {"2 3 4 5", {cmYes}, 0, "9 9 9 9", {RvTekst(3293), RvTekst(3292)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Teksty->Wartosc = c.text;
        TDwieStrony d;
        QStringList messages;
        QList<uint32_t> answers = c.answers;
        // Takes the place of the message box, which would wait for a key. Once the listed answers
        // are used up it replies OK, which suits the plain notices.
        d.Komunikat = [&](const QString& t, uint32_t) {
            messages << t;
            return answers.isEmpty() ? uint32_t(cmOK) : answers.takeFirst();
        };
        d.Id = c.id;
        TEvent e{};
        e.What = evCommand;
        e.Command = cmDomyslne;
        d.HandleEvent(e);
        // A handled command is cleared, so no other view acts on it again.
        EXPECT_EQ(e.What, uint32_t(evNothing));
        EXPECT_EQ(d.Values(), c.values);
        EXPECT_EQ(messages, c.messages);
        // The dialog is on the stack, so it is closed with Done; Free is for dialogs made with
        // new.
        d.Done();
    }
}

TEST_F(WygladTest, TheLpDialogIsTheLpSection)
{
    auto* d = new TWygladPlDialog;
    // SetData and GetData move the section as raw bytes, so the dialog's record has to be exactly
    // as long as the section.
    EXPECT_EQ(d->DataSize(), 775);
    // A view over the section inside Params: what is set here lies in the bytes that SetData reads
    // below.
    auto lp = Params->Widok<TWidokLP>(bdWidokLP);
    lp.SetU16(TWidokLP::Zakladka, 4);
    // The value comes before the index: element 3 of Czcionki1 becomes 1, as the check on the copy
    // reads it.
    lp.SetU16(TWidokLP::Czcionki1, 1, 3);
    lp.SetU16(TWidokLP::Atrybuty2, 3, 0);
    lp.SetTekst(TWidokLP::Odstepy4, QStringLiteral("77"), 26);
    lp.SetTekst(TWidokLP::Numer1, QStringLiteral("2"));
    lp.SetTekst(TWidokLP::Zezwolenie1, QStringLiteral("Zezwolenie nr 1"));
    lp.SetTekst(TWidokLP::Odstepy3, QStringLiteral("25"));
    lp.SetU16(TWidokLP::Regon, 1);
    lp.SetU16(TWidokLP::Formularz, 2);
    d->SetData(Params->Blok(bdWidokLP).data());
    // The open page is part of the record too, taken from Zakladka.
    EXPECT_EQ(d->CurrentPage(), 4);
    EXPECT_EQ(d->Regon->Value, 1u);
    EXPECT_EQ(d->Formularz->Value, 2u);
    // A fresh record, so the values checked next can only have come out of the dialog and not from
    // the section that was filled above.
    TParametryProgramu kopia;
    d->GetData(kopia.Blok(bdWidokLP).data());
    const auto k = kopia.Widok<TWidokLP>(bdWidokLP);
    EXPECT_EQ(k.U16(TWidokLP::Czcionki1, 3), 1);
    EXPECT_EQ(k.U16(TWidokLP::Atrybuty2, 0), 3);
    EXPECT_EQ(k.Tekst(TWidokLP::Odstepy4, 26), QStringLiteral("77"));
    EXPECT_EQ(k.Tekst(TWidokLP::Numer1), QStringLiteral("2"));
    EXPECT_EQ(k.Tekst(TWidokLP::Zezwolenie1), QStringLiteral("Zezwolenie nr 1"));
    EXPECT_EQ(k.Tekst(TWidokLP::Odstepy3), QStringLiteral("25"));
    EXPECT_EQ(k.U16(TWidokLP::Formularz), 2);

    // the forced choices
    d->Wymus();
    // Starts from Regon 1 with form 2. Regon 0 beside form 2 puts the form back to 0, whereas form
    // 1 beside Regon 0 changes Regon instead, so the two conflicts are settled in opposite
    // directions.
    d->Regon->Value = 0;
    d->Wymus();
    EXPECT_EQ(d->Formularz->Value, 0u) << "nine characters: the standard form";
    d->Formularz->Value = 1;
    d->Wymus();
    EXPECT_EQ(d->Regon->Value, 1u) << "the 2002 form: fourteen characters";
    d->Formularz->Value = 3;
    d->Wymus();
    EXPECT_EQ(d->Regon->Value, 1u) << "other forms force nothing";

    // "Domyślne" only on the sheet pages
    d->Strony->SetCurrentPage(4);
    // The command's state is global and does not follow the page by itself here, so it is worked
    // out again after each change of page.
    d->UpdateDefaultsCommand();
    EXPECT_FALSE(TView::CommandEnabled(cmDomyslne));
    d->Strony->SetCurrentPage(0);
    d->UpdateDefaultsCommand();
    EXPECT_TRUE(TView::CommandEnabled(cmDomyslne));
    // page 0's spacings from text 10010
    d->Komunikat = [](const QString&, uint32_t) { return uint32_t(cmYes); };
    d->RestoreDefaults();
    QStringList v;
    for (TInputLine* in : d->Domyslne[0])
        v << in->Data;
    // Joining the fields with single blanks must give the text back, so text 10010 holds one
    // number for each spacing field of the page.
    EXPECT_EQ(v.join(u' '), RvTekst(10010));
    d->Free();
}

TEST_F(WygladTest, TheLpDialogAsShown)
{
    // The callback stands in for running the dialog: it receives the dialog and its record and
    // returns the closing command.
    ASSERT_TRUE(RvWygladPl(*Params, 0, [this](TDialog* d, void* rec, size_t size) {
        const QString screen = EkranDialogu(d, rec);
        EXPECT_TRUE(screen.contains(QStringLiteral("Wygląd listu polskiego")));
        for (const char* t : {" DezadaRira ", " Dodatki ", "Stacja prz.", "Odstępy:", "Tekst na margin.:", "Domyślne"})
            EXPECT_TRUE(screen.contains(QString::fromUtf8(t))) << t;
        // On OK the record has to be filled from the dialog, which is left to the callback.
        d->GetData(rec);
        (void)size;
        // The dialog is taken off the desktop before it is freed, so the desktop keeps no pointer
        // to it.
        DeskTop->Delete(d);
        d->Free();
        return uint32_t(cmOK);
    }));
    // Accepting the dialog is enough to mark the parameters as changed.
    EXPECT_TRUE(Params->Zmieniony());
}

TEST_F(WygladTest, MailNeedsSomethingToSend)
{
    TWysylkaEmailemDialog d;
    QStringList messages;
    d.Komunikat = [&](const QString& t, uint32_t) {
        messages << t;
        return uint32_t(cmOK);
    };
    // Option 0 means that nothing is chosen to send. The address and subject are filled in, so
    // they cannot be the cause of the refusal.
    d.Wczytaj({0, QStringLiteral("a@b.pl"), QStringLiteral("List")});
    EXPECT_FALSE(d.Valid(cmOK));
    EXPECT_EQ(messages, QStringList({RvTekst(3239)}));
    // Cancelling has to work even while the choice is incomplete.
    EXPECT_TRUE(d.Valid(cmCancel));
    for (uint16_t o : {1, 2, 3}) {
        // An empty address and subject are accepted, since the check concerns the choice of what
        // to send.
        d.Wczytaj({o, QString(), QString()});
        EXPECT_TRUE(d.Valid(cmOK)) << o;
    }
    d.Done();
}

TEST_F(WygladTest, ACancelledMailWritesNoWorkFile)
{
    TPrnTestowy* w = OpenPrn();
    // A value the dialog would not pass, so the later check for 0 also proves that the dialog was
    // asked for.
    uint16_t seen = 99;
    w->WysylkaDialog = [&](uint16_t& opcje, QString&, QString&) {
        seen = opcje;
        return uint32_t(cmCancel);
    };
    // A work file left by an earlier run would make the last check fail.
    QFile::remove(w->PlikRoboczy());
    w->WyslijMailem(true);
    EXPECT_EQ(seen, 0);
    EXPECT_FALSE(QFile::exists(w->PlikRoboczy()));
}

TEST_F(WygladTest, CreatorsAndTheirRegistrations)
{
    GlobalContainer().RegisterType<IRvAppFormularzeFabryka, TRvAppFormularzeFabryka>().AsSingleton();
    RegisterRvParametryDrukuTypes();
    IPtr<IRvAppFormularzeFabryka> f = ServiceLocator::GetService<IRvAppFormularzeFabryka>();
    {
        // The registrations last as long as this object, which is why it is kept in a block of its
        // own.
        const auto registrations = RegisterRvLegacyForms();
        // a kind without a creator of its own: the generic legacy form
        TWindow* w = f->Creator(QStringLiteral("TEST3"))->CreateDoc(QStringLiteral("TEST3"), 1);
        ASSERT_NE(w, nullptr);
        EXPECT_NE(dynamic_cast<TLeglN*>(w), nullptr);
        EXPECT_TRUE(w->IsKindOf(vkPrnLN));
        w->Free();
        w = f->Creator(QStringLiteral("LPT"))->CreateDoc(QStringLiteral("LPT"), 1);
        // LPT shares its first letters with LP, yet it must not get LP's form: the kind is matched
        // as a whole.
        EXPECT_EQ(dynamic_cast<TListN1*>(w), nullptr);
        w->Free();
        w = f->Creator(QStringLiteral("LP"))->CreateDoc(QStringLiteral("LP"), 1);
        EXPECT_NE(dynamic_cast<TListN1*>(w), nullptr);
        w->Free();
        EXPECT_TRUE(GlobalContainer().HasServiceId(RvWygladDialogId(2)));
    }
    // the registrations gone: no creator is left
    EXPECT_THROW(f->Creator(QStringLiteral("LP")), Exception);
}

}  // namespace
