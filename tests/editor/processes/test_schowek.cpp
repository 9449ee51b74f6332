/*
 * Runs the clipboard and macro processes against a small workbook of one plain group and one
 * compound group. Each test fills W, lets a process work on the document list held in W.ListData,
 * then reads the fields back or looks at the clipboard. The clipboard is shared by the processes
 * and the tests, so what it holds is settled before a process runs, either by a copy or by
 * PutSection. Proces hands over the data first, because Execute has no other source for the
 * document.
 */
#include "RvProcessTestEnv.h"
#include "editor/processes/uRvDocSchowek.h"
#include "framework/HbMacrosUtils.h"
#include "platform/clipboard/Clipbrd.h"

#include <QDate>

namespace {

// 10: five lines of 8; 20: three wagon lines of 20, each compound: a named
// number (8), an unnamed part holding a named mass (5) and a named axle
// count (3), and a named remark (4).
std::vector<TFieldSpec> Layout()
{
    std::vector<TFieldSpec> l = Group(10, 5, 8);
    for (int i = 0; i < 3; ++i) {
        // A parent is named by the 1-based position of the field about to be pushed, so it is
        // taken before the push. With the five lines of group 10 already in, the first owner is 6
        // and its unnamed part 8; each wagon adds six entries, so the next pair is 12 and 14.
        const int owner = int(l.size()) + 1;
        l.push_back({20, 20, 1, QString()});
        l.push_back({21, 8, 0, QStringLiteral("NR"), owner, 0});
        const int part = int(l.size()) + 1;
        l.push_back({22, 8, 0, QString(), owner, 8});
        l.push_back({23, 5, 0, QStringLiteral("MASA"), part, 0});
        // Offsets count from the direct parent: the axle count starts at 5 inside the part, which
        // itself starts at 8, so it sits at 13 of the wagon's 20 characters. The remark follows
        // the part at 8 + 8 = 16.
        l.push_back({24, 3, 0, QStringLiteral("OSI"), part, 5});
        l.push_back({25, 4, 0, QStringLiteral("UW"), owner, 16});
    }
    return l;
}

// Builds a process over the workbook's document list. The caller owns the process, and the
// workbook has to stay alive until it has run.
template <class T>
std::unique_ptr<T> Proces(TTestWorkbook& AW)
{
    auto p = std::make_unique<T>();
    p->SetCustomData(AW.ListData);
    return p;
}

class ClipboardProcesses : public ::testing::Test {
protected:
    ClipboardProcesses() : W(Layout())
    {
        GlobalContainer().RegisterType<IHbRvDataSections, THbRvDataSections>();
        // The clipboard outlives a single test, so it is emptied here to keep one test's data from
        // reaching the next.
        Clipboard().Clear();
    }
    void PutSection(const QString& AId, const QString& AText)
    {
        IPtr<IHbRvDataSections> s(new THbRvDataSections);
        s->SetSectionText(AId, AText);
        // Cleared before saving, so that the section is not mixed with text or sections left by an
        // earlier step.
        Clipboard().Clear();
        s->SaveToClipboard();
    }
    TTestWorkbook W;
};

}  // namespace

TEST_F(ClipboardProcesses, PastingASectionFillsItsLinesAndEmptiesTheRestOfTheGroup)
{
    // All five lines get old text, so that the two lines the three-line section does not reach can
    // be seen to be emptied.
    for (int i = 1; i <= 5; ++i)
        W.Set(10, i, QStringLiteral("stare%1").arg(i));
    PutSection(QStringLiteral("10"), QStringLiteral("a\r\nb\r\nc\r\n"));
    Proces<TRvDokumentRubrykaWklej>(W)->Execute();
    EXPECT_EQ(W.Text(10, 1), QStringLiteral("a"));
    EXPECT_EQ(W.Text(10, 3), QStringLiteral("c"));
    EXPECT_EQ(W.Text(10, 4), QString());
    EXPECT_EQ(W.Text(10, 5), QString());

    // a section of empty lines leaves the group as it is
    PutSection(QStringLiteral("10"), QStringLiteral("\r\n\r\n\r\n"));
    Proces<TRvDokumentRubrykaWklej>(W)->Execute();
    EXPECT_EQ(W.Text(10, 1), QStringLiteral("a"));
    // no section data at all: nothing happens
    Clipboard().Clear();
    // Plain text is on the clipboard but no section, which shows that the paste does not fall back
    // to the text.
    Clipboard().SetAsText(QStringLiteral("x"));
    Proces<TRvDokumentRubrykaWklej>(W)->Execute();
    EXPECT_EQ(W.Text(10, 2), QStringLiteral("b"));
}

TEST_F(ClipboardProcesses, TheDocumentCopyPastesBackGroupByGroup)
{
    W.Set(10, 2, QStringLiteral("dwa"));
    Proces<TRvDokumentKopiuj>(W)->Execute();
    // The line is emptied between copy and paste, so "dwa" can come back only from the clipboard.
    W.Set(10, 2, QString());
    Proces<TRvDokumentRubrykaWklej>(W)->Execute();
    EXPECT_EQ(W.Text(10, 2), QStringLiteral("dwa"));
}

TEST_F(ClipboardProcesses, ACompoundGroupCopiesAsTabSeparatedColumnsWithNoTabAtTheEnd)
{
    // Writes straight to one leaf field, found by its group and its number within it. Number 1 of
    // groups 21 to 25 belongs to the first wagon, number 2 to the second.
    auto set = [&](int AGrupa, int ANr, const QString& AText) {
        W.Doc().SetStr(W.Index(AGrupa, ANr), AText, 0);
    };
    set(21, 1, QStringLiteral("12345678"));
    set(23, 1, QStringLiteral("20"));
    set(24, 1, QStringLiteral("4"));
    set(25, 1, QStringLiteral("ok"));
    set(21, 2, QStringLiteral("87654321"));
    W.Current.FieldId = 20;
    TRvDocumentDataToCSVClipboard copier;
    copier.Copy(W.ListData.get());
    // Four named leaves give four columns and so three tabs; the unnamed part gets no column of
    // its own. Empty columns keep their tabs, so the second wagon, with only a number, ends in
    // three tabs, and the wholly empty third one still makes a row.
    EXPECT_EQ(copier.Data(), QStringLiteral("12345678\t20\t4\tok\r\n87654321\t\t\t\r\n\t\t\t\r\n"));
    EXPECT_EQ(copier.GetClipboardFormat(), CF_UNICODETEXT);

    // the group copy leaves the copier's text as the clipboard's text, and
    // the group's section beside it
    auto kopiuj = std::make_unique<TRvDokumentRubrykaKopiuj>(
        IPtr<IRvDocumentDataToClipboard>(new TRvDocumentDataToCSVClipboard));
    kopiuj->SetCustomData(W.ListData);
    kopiuj->Execute();
    EXPECT_EQ(Clipboard().AsText(), copier.Data());
    IPtr<IHbRvDataSections> s(new THbRvDataSections);
    s->LoadFromClipboard();
    EXPECT_TRUE(s->HasSectionText(QStringLiteral("20")));
}

TEST_F(ClipboardProcesses, ProcessesRefuseDataWithoutTheDocumentsList)
{
    TRvDokumentKopiuj p;
    // The options object is a valid interface but does not carry a documents list, so the refusal
    // comes from Execute and not from a null pointer.
    p.SetCustomData(IPtr<IInterface>(static_cast<IInterface*>(new TDocumentProcessOptions)));
    EXPECT_THROW(p.Execute(), Exception);
}

TEST_F(ClipboardProcesses, MacrosAreReplacedAndAFieldResolvingToItselfIsNotRewritten)
{
    RegisterHbMacrosUtilsTypes();
    THbMacroInfo definicje;
    THbMacroInfoItem* rok = definicje.Macros()->Add();
    // Defined in capitals while the field holds "#rok": the match does not depend on letter case.
    rok->SetMacroName(QStringLiteral("#ROK"));
    THbMacroValueCurrentDate data;
    data.SetFormat(QStringLiteral("yyyy"));
    rok->SetMacroValue(&data);
    TRvRepoPath path(RV_MAKRA_DEFINICJE_DOMYSLNE, &definicje);
    auto* setter = new TRvUstawiaczMakr;
    GlobalContainer().RegisterInstance<IRvUstawiaczMakr>(IPtr<IRvUstawiaczMakr>(setter));

    W.Set(10, 1, QStringLiteral("#rok"));
    W.Set(10, 2, QStringLiteral("bez makr"));
    W.List->ChangedClear();
    const uint32_t before = W.Doc().DataCRC32();
    // only the field that changes is written
    W.Set(10, 1, QString());
    W.Set(10, 1, QStringLiteral("#rok"));
    W.List->ChangedClear();
    Proces<TRvDokProcesUstawMakra>(W)->Execute();
    EXPECT_EQ(W.Text(10, 1), QString::number(QDate::currentDate().year()));
    EXPECT_NE(W.Doc().DataCRC32(), before);

    // The second run finds no macro left, since the year has replaced it. An unchanged checksum
    // alone would not show a rewrite with the same text; the flag cleared here does.
    W.List->ChangedClear();
    const uint32_t after = W.Doc().DataCRC32();
    Proces<TRvDokProcesUstawMakra>(W)->Execute();
    EXPECT_FALSE(W.List->Changed());
    EXPECT_EQ(W.Doc().DataCRC32(), after);
    EXPECT_EQ(W.Text(10, 2), QStringLiteral("bez makr"));
}
