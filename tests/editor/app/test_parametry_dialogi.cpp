// The program and editor parameter dialogs: their frames, the order of the
// data they edit in the parameters' sections, and a section that changes
// only when the dialog is confirmed.

#include "editor/app/ParamDlg.h"
#include "editor/model/uRvParametry.h"
#include "textui/Controls.h"

#include "../../textui/DialogFixture.h"

#include <cstring>

namespace {

// Drives the parameter and colour dialogs without a user and checks what they write back. InOrder
// walks a group's ring of views from Last through Prev until it is back at Last, and Of keeps the
// views of one type, so the tests address a control by its position. The first two tests pass a
// record through SetData and compare the controls with it. The others hand the running function a
// callback in place of the modal run: it edits the dialog, frees it and returns the closing
// command, and just cmOK may change the parameters.
std::vector<TView*> InOrder(TGroup& g)
{
    std::vector<TView*> out;
    // The loop takes a view before it tests for the end, so the group must hold at least one view.
    TView* v = g.Last;
    do {
        out.push_back(v);
        v = v->Prev();
    } while (v != g.Last);
    return out;
}

// The cast also accepts derived classes, so asking for TCluster gives check boxes and radio
// buttons together, in the order InOrder gives.
template <class T>
std::vector<T*> Of(TGroup& g)
{
    std::vector<T*> out;
    for (TView* v : InOrder(g))
        if (auto* t = dynamic_cast<T*>(v))
            out.push_back(t);
    return out;
}

// Compares the whole text, with the tildes that mark the hot key, and gives the first match. The
// result is null when there is none, so callers check it before use.
TLabel* Label(TGroup& g, const QString& text)
{
    for (TLabel* l : Of<TLabel>(g))
        if (l->Text == text)
            return l;
    return nullptr;
}

}  // namespace

class ParameterDialogs : public DialogTest {};

TEST_F(ParameterDialogs, ProgramParametersEditTheProgramSectionWordByWord)
{
    TDialog* d = PProgramuDialog();
    EXPECT_EQ(d->GetTitle(100), QStringLiteral("Parametry programu"));
    EXPECT_EQ(d->Size.X, 63);
    EXPECT_EQ(d->Size.Y, 24);
    EXPECT_EQ(d->HelpCtx, 524u);
    // Six words of two bytes. The test stops here on another size, because SetData and GetData
    // work on arrays of exactly that length.
    ASSERT_EQ(d->DataSize(), 12);
    // placeholder, icons, placeholder, options, main scale, extra scale
    const uint16_t rec[6] = {0x1111, 2, 0x2222, 0x5, 3, 6};
    d->SetData(rec);
    auto boxes = Of<TCheckBoxes>(*d);
    auto radios = Of<TRadioButtons>(*d);
    ASSERT_EQ(boxes.size(), 2u);
    ASSERT_EQ(radios.size(), 2u);
    EXPECT_EQ(boxes[0]->Value, 2u);
    EXPECT_EQ(boxes[1]->Value, 5u);
    EXPECT_EQ(radios[0]->Value, 3u);
    // Words 1 and 3 of the record went to the check boxes and words 4 and 5 to the radio buttons.
    // A radio value counts from 0, so 6 is the last of seven.
    EXPECT_EQ(radios[1]->Value, 6u);
    uint16_t back[6] = {};
    d->GetData(back);
    EXPECT_EQ(std::memcmp(back, rec, sizeof rec), 0);  // the placeholders keep what they held
    // seven scale kinds, the last "SoftProTrain"
    EXPECT_EQ(radios[1]->Strings.count(), 7);
    // the label of the extra scale's import leads to the second group
    TLabel* extra = Label(*d, QStringLiteral("~I~mport (waga dodatkowa):"));
    ASSERT_NE(extra, nullptr);
    TEvent click{};
    click.What = evMouseDown;
    click.Where = extra->Origin;
    extra->HandleEvent(click);
    EXPECT_EQ(d->Current, radios[1]);
    d->Free();
}

TEST_F(ParameterDialogs, EditorParametersEditTheEditorSectionInTheirOrder)
{
    auto* d = new TParametryEdytoraDialog;
    EXPECT_EQ(d->GetTitle(100), QStringLiteral("Parametry edytora"));
    EXPECT_EQ(d->Size.X, 63);
    EXPECT_EQ(d->Size.Y, 19);
    EXPECT_EQ(d->HelpCtx, 523u);
    // Five words and no placeholders, so word i of the record belongs to cluster i.
    ASSERT_EQ(d->DataSize(), 10);
    // conversion, keyboard driver, layouts, correctness control, additions
    const uint16_t rec[5] = {7, 3, 2, 1, 3};
    d->SetData(rec);
    auto clusters = Of<TCluster>(*d);
    ASSERT_EQ(clusters.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(clusters[i]->Value, rec[i]) << i;
    EXPECT_EQ(clusters[0]->Strings.count(), 8);
    EXPECT_EQ(clusters[3]->Strings.count(), 3);
    d->Free();
}

TEST_F(ParameterDialogs, TheSectionChangesOnlyWhenTheDialogIsConfirmed)
{
    TParametryProgramu p;
    p.SetZmieniony(false);
    // The span looks into the parameters' own block, so it shows later changes, while the vector
    // below keeps a copy of the old bytes.
    std::span<uint8_t> program = p.Blok(bdProgram);
    const std::vector<uint8_t> before(program.begin(), program.end());
    auto setExtraScale = [](uint32_t answer) {
        return [answer](TDialog* d, void* rec, size_t size) {
            EXPECT_EQ(size, size_t(d->DataSize()));
            d->SetData(rec);
            Of<TRadioButtons>(*d)[1]->Value = 4;
            // The record is written whatever the answer is. The section can therefore stay
            // unchanged after cmCancel only if the record is a copy of it.
            d->GetData(rec);
            d->Free();
            return answer;
        };
    };
    EXPECT_FALSE(ParametryProgramuUruchom(p, setExtraScale(cmCancel)));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), program.begin()));
    EXPECT_FALSE(p.Zmieniony());
    EXPECT_TRUE(ParametryProgramuUruchom(p, setExtraScale(cmOK)));
    EXPECT_EQ(p.Widok<TBlokProgram>(bdProgram).U16(TBlokProgram::WagaDodatkowa), 4);
    EXPECT_TRUE(p.Zmieniony());
    // The confirmed run above left the flag set; it is reset so that the last check speaks for the
    // editor dialog alone.
    p.SetZmieniony(false);
    EXPECT_TRUE(ParametryEdytoraUruchom(p, [](TDialog* d, void* rec, size_t) {
        d->SetData(rec);
        Of<TCluster>(*d)[3]->Value = 2;  // correctness control off
        d->GetData(rec);
        d->Free();
        return uint32_t(cmOK);
    }));
    EXPECT_EQ(p.Widok<TBlokEdytor>(bdEdytor).U16(TBlokEdytor::KontrolaZakresu), 2);
    EXPECT_TRUE(p.Zmieniony());
}

TEST_F(ParameterDialogs, TheColourDialogStoresThePaletteOfTheScreenModeUnlessCancelled)
{
    TColorGroup* groups = KoloryGrupy();
    QStringList names;
    // Overwritten on each step, so it ends as the last item of the last group that has items.
    TColorItem* calendarLast = nullptr;
    for (TColorGroup* g = groups; g; g = g->Next) {
        names << g->Name;
        for (TColorItem* i = g->Items; i; i = i->Next)
            calendarLast = i;
    }
    EXPECT_EQ(names.mid(1), QStringList({QStringLiteral("Menu"), QStringLiteral("Okna dialogowe"), QStringLiteral("Kalendarz")}));
    ASSERT_NE(calendarLast, nullptr);
    EXPECT_EQ(calendarLast->Index, 22);
    FreeGroups(groups);

    TParametryProgramu p;
    p.SetZmieniony(false);
    const QByteArray before = p.GetPalette(1);
    QByteArray palette = before;
    auto recolour = [](uint32_t answer) {
        return [answer](TDialog* d, void* rec, size_t) {
            QByteArray* target = nullptr;
            // The record holds the address of a byte array, not the palette itself. Copying the
            // pointer out byte by byte makes no demand on the record's alignment.
            std::memcpy(&target, rec, sizeof target);
            (*target)[0] = char(0x4E);
            d->Free();
            return answer;
        };
    };
    EXPECT_FALSE(KoloryUruchom(p, 1, palette, recolour(cmCancel)));
    // The callback has changed the array it was given, so the caller's palette must have been
    // edited through a copy.
    EXPECT_EQ(palette, before);
    EXPECT_FALSE(p.Zmieniony());
    EXPECT_TRUE(KoloryUruchom(p, 1, palette, recolour(cmOK)));
    EXPECT_EQ(uint8_t(palette[0]), 0x4E);
    EXPECT_EQ(p.GetPalette(1), palette);
    EXPECT_TRUE(p.Zmieniony());
}
