/*
 * Runs the language dialog and its indicator against a small in-memory language list and one
 * options object, which holds a language id for each set and the index of the active set. The
 * dialog shows languages by name and turns the chosen names back into ids when it saves; the
 * indicator shows the short names from the same options. The options object has to be handed over
 * with SetOpcjeJezyki before the controls are read or moved. Saving happens on the OK command or
 * by a direct call of ZapiszOpcje.
 */
#include "editor/app/uRvLangDialog.h"
#include "textui/DialogFixture.h"
#include "textui/DialogsExt.h"

using namespace tv;

namespace {

// Builds a new list for each call. The rows are not in name order, so indexes differ: "Polski" is
// item 0 here but item 1 in the dialog's sorted lists. AOut gives a raw pointer for changing the
// list later; it holds no reference, so it is good only while the returned pointer or a copy of it
// lives.
IPtr<IRvAppLanguagesInfo> Jezyki(TRvLanguages** AOut = nullptr)
{
    auto* l = new TRvLanguages;
    const char* rows[][3] = {{"pl", "Polski", "PL"}, {"de", "Niemiecki", "DE"}, {"ru", "Rosyjski", "RU"}};
    for (const auto& r : rows) {
        TRvLanguagesItem* i = l->List()->Add();
        i->SetIsoId(QString::fromUtf8(r[0]));
        i->SetNazwa(QString::fromUtf8(r[1]));
        i->SetSkrot(QString::fromUtf8(r[2]));
    }
    if (AOut)
        *AOut = l;
    return IPtr<IRvAppLanguagesInfo>(l);
}

// gtest makes a new fixture object for each test, so what one test writes to Opcje doesn't reach
// the next.
class LangDialog : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        RegisterKeyMappingTypes();
        Opcje.SetWybrany(1);
        Opcje.SetZestawy({QStringLiteral("ru"), QStringLiteral("xx")});  // an unknown id, no third set
    }
    TRvOpcjeJezyki Opcje;
};

}  // namespace

TEST_F(LangDialog, ShowsTheActiveSetAndEachSetsLanguageInTheSortedNames)
{
    auto* d = new TLangDialog(Jezyki());
    d->SetOpcjeJezyki(&Opcje);
    // The radio buttons are one ahead of the set index, as button 0 means no active set: index 1
    // is button 2, and index -1 is button 0.
    EXPECT_EQ(d->Zestaw->Value, 2u);
    // sorted: Niemiecki, Polski, Rosyjski
    EXPECT_EQ(d->Listy[0]->Focused, 2);
    // Both the unknown id "xx" and the missing third set end as no focused row.
    EXPECT_EQ(d->Listy[1]->Focused, -1);
    EXPECT_EQ(d->Listy[2]->Focused, -1);
    EXPECT_EQ(d->HelpCtx, 633u);
    EXPECT_EQ(d->Size.X, 66);
    EXPECT_EQ(d->Size.Y, 18);
    d->Free();
}

TEST_F(LangDialog, OkWritesTheChosenLanguagesAndTheActiveSet)
{
    auto* d = new TLangDialog(Jezyki());
    d->SetOpcjeJezyki(&Opcje);
    d->Listy[1]->FocusItem(0);
    d->Zestaw->Press(0);
    TEvent e{};
    e.What = evCommand;
    e.Command = cmOK;
    d->HandleEvent(e);
    // Row 0 is "Niemiecki", saved as "de" in place of "xx". The third list has no focus and is
    // saved as an empty id, so two entries become three.
    EXPECT_EQ(Opcje.Zestawy(), (QStringList{QStringLiteral("ru"), QStringLiteral("de"), QString()}));
    EXPECT_EQ(Opcje.Wybrany(), -1);
    d->Free();
}

TEST_F(LangDialog, AnUnknownNameIsRefusedBeforeAnythingIsWritten)
{
    TRvLanguages* lista = nullptr;
    auto* d = new TLangDialog(Jezyki(&lista));
    d->SetOpcjeJezyki(&Opcje);
    d->Listy[2]->FocusItem(1);  // "Polski"
    d->Zestaw->Press(3);
    // Renamed after the dialog has filled its lists, so the name it shows no longer matches a
    // language.
    lista->List()->GetItems(0)->SetNazwa(QStringLiteral("Polski (stary)"));
    try {
        d->ZapiszOpcje();
        // Unlike FAIL, this doesn't leave the function, so the checks below and Free still run.
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nieprawidłowa nazwa języka: Polski"));
    }
    // The bad name is in the last set, so unchanged options show that the names are looked up
    // before the first write.
    EXPECT_EQ(Opcje.Zestawy(), (QStringList{QStringLiteral("ru"), QStringLiteral("xx")}));
    EXPECT_EQ(Opcje.Wybrany(), 1);
    d->Free();
}

TEST_F(LangDialog, TheIndicatorShowsShortNamesAndACancelledDialogChangesNothing)
{
    auto* ind = new TAppLangIndicator(TRect{{0, 0}, {12, 1}}, Jezyki());
    DeskTop->Insert(ind);
    ind->SetOpcjeJezyki(&Opcje);
    EXPECT_EQ(ind->Names, (QStringList{QStringLiteral("RU"), QString(), QString()}));
    EXPECT_EQ(ind->Current, 1);
    int runs = 0;
    // Stands in for the modal run: it gets the dialog, acts as the user would and returns the
    // closing command, so no event loop is needed.
    ind->ExecDialog = [&](TLangDialog& d) {
        ++runs;
        d.Listy[1]->FocusItem(0);
        return cmCancel;
    };
    TEvent e{};
    e.What = evMouseDown;
    e.Buttons = mbRightButton;
    e.Where = ind->MakeGlobal({1, 0});
    ind->HandleEvent(e);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Opcje.Zestawy(), (QStringList{QStringLiteral("ru"), QStringLiteral("xx")}));
    EXPECT_EQ(ind->Names, (QStringList{QStringLiteral("RU"), QString(), QString()}));

    // OK: the dialog wrote the object, the indicator shows it
    ind->ExecDialog = [&](TLangDialog& d) {
        // No OK event passes through the dialog here, so the lambda has to save by itself before
        // it returns cmOK.
        d.Listy[1]->FocusItem(1);
        d.ZapiszOpcje();
        return cmOK;
    };
    // A handled event is cleared, so its kind is set again; the button and position are still
    // those of the first click.
    e.What = evMouseDown;
    ind->HandleEvent(e);
    EXPECT_EQ(ind->Names, (QStringList{QStringLiteral("RU"), QStringLiteral("PL"), QString()}));
    // a picked cell becomes the active set
    ind->SetCurrent(2);
    ind->BroadcastChange();
    EXPECT_EQ(Opcje.Wybrany(), 2);
}
