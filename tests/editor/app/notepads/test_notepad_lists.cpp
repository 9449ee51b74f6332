// The field list of a notepad's entries, kept in the options repository,
// and the empty entry list the creator builds from it.

#include "editor/notepads/uRvSzablony.h"
#include "editor/model/uRvBufElem.h"
#include "editor/model/uRvDokDane.h"

#include "FormsFixture.h"

namespace {

// Stores a field list under the id Not_Test and lets the registered creator build an entry list
// from it, so each test decides the layout by the fields it passes.
class NotepadLists : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        RegisterRvSzablonyTypes();
    }
    // The order of the fields matters: the creator lays them out in the order in which they are
    // added here.
    void Options(std::initializer_list<std::tuple<QString, TPoleRodzaj, int>> fields)
    {
        TRvSzablonOpcje o;
        o.SetId(QStringLiteral("Not_Test"));
        for (const auto& [name, kind, size] : fields) {
            TRvSzablonPoleItem* i = o.Pola()->Add();
            i->SetNazwa(name);
            i->SetRodzaj(kind);
            i->SetRozmiar(size);
        }
        Path = std::make_unique<TRvRepoPath>(RV_SZABLONY_DANE_PATH.arg(QStringLiteral("Not_Test")), &o);
    }
    // The option name has to be set before Execute, which looks the field list up by it. TakeData
    // then hands the finished list over to the caller, so it outlives the creator and its data
    // object.
    std::unique_ptr<TDocumentsListTemplates> Create()
    {
        IPtr<ITemplateDataCreator> c = ServiceLocator::GetService<ITemplateDataCreator>();
        IPtr<ITemplateDataCreatorData> d;
        EXPECT_TRUE(Supports<ITemplateDataCreatorData>(c->GetCustomData(), &d));
        d->SetOptionName(QStringLiteral("Not_Test"));
        c->Execute();
        return d->TakeData();
    }
    // Kept in the fixture so that the path object is still alive when Create reads the field list
    // after Options has returned.
    std::unique_ptr<TRvRepoPath> Path;
};

}  // namespace

TEST_F(NotepadLists, TheLayoutFollowsTheStoredFieldListWithTheLengthWordBeforeEachField)
{
    // Each field takes a length word of 2 bytes and then its own length, and BufPos points behind
    // the word. So the first starts at 2, the second at 2 + 40 + 2 = 44, the third at 44 + 2 + 2 =
    // 48 and the fourth at 48 + 15 + 2 = 65.
    Options({{QStringLiteral("Nazwa"), prEdytor, 40},
             {QStringLiteral("Strona"), prEdytor, 2},
             {QStringLiteral("Stacja_przeznaczenia_LP_1"), prEdytorTabeli, 15},
             {QStringLiteral("Numer"), prEdytor, 4}});
    std::unique_ptr<TDocumentsListTemplates> list = Create();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->DocumentId(), QStringLiteral("Not_Test"));
    const TBufElemList* l = list->StructInfo();
    ASSERT_EQ(l->Count(), 4);
    struct {
        int Len, BufPos, Rodzaj;
        QString Pole;
    } expected[] = {
        {40, 2, prEdytor, QStringLiteral("Nazwa")},
        {2, 44, prEdytor, QStringLiteral("Strona")},
        // a name longer than a structure record's 25 characters stays whole
        {15, 48, prEdytorTabeli, QStringLiteral("Stacja_przeznaczenia_LP_1")},
        {4, 65, prEdytor, QStringLiteral("Numer")},
    };
    for (int i = 0; i < 4; ++i) {
        // GetElem counts from 1 while the table of expected values counts from 0.
        const TBuforElemInfo* e = l->GetElem(i + 1);
        EXPECT_EQ(e->Len, expected[i].Len) << i;
        EXPECT_EQ(e->BufPos, expected[i].BufPos) << i;
        EXPECT_EQ(e->Rodzaj, expected[i].Rodzaj) << i;
        EXPECT_EQ(e->Pole, expected[i].Pole) << i;
    }
    // an entry of the list holds every field
    std::unique_ptr<TRvDokDane> entry = list->DocumentCreate(true);
    ASSERT_TRUE(entry);
    // A lower bound, not the exact size: twice the 61 characters of the four fields and 4 more for
    // each field, 138 in all.
    EXPECT_GE(l->DataBufferSize(), 2 * (40 + 2 + 15 + 4) + 4 * 4);
    TRvSzablonPoleItem item;
    // The comma operator runs both setters before DisplayName is read. The kind is never set on
    // this item, so the check after it shows the default.
    EXPECT_EQ((item.SetNazwa(QStringLiteral("Nazwa")), item.SetRozmiar(40), item.DisplayName()),
              QStringLiteral("Nazwa: 40"));
    EXPECT_EQ(item.Rodzaj(), prEdytor);
}

TEST_F(NotepadLists, AMissingFieldListIsTheRepositorysErrorAndNamesAreCutForTheListBox)
{
    {
        IPtr<ITemplateDataCreator> c = ServiceLocator::GetService<ITemplateDataCreator>();
        IPtr<ITemplateDataCreatorData> d;
        ASSERT_TRUE(Supports<ITemplateDataCreatorData>(c->GetCustomData(), &d));
        // No test stores a list under this name. Execute must throw, and the data object must be
        // left without a half-built list.
        d->SetOptionName(QStringLiteral("Not_Brak"));
        EXPECT_ANY_THROW(c->Execute());
        EXPECT_EQ(d->GetData(), nullptr);
    }
    Options({{QStringLiteral("Nazwa"), prEdytor, 40}});
    std::unique_ptr<TDocumentsListTemplates> list = Create();
    // The adapter is made while the list is empty and still counts the entry added later, so it
    // reads the list afresh and keeps no count of its own.
    TRvSzablonyListBoxData names(list.get());
    EXPECT_EQ(names.GetCount(), 0);
    TRvDocSzablonyDane* e = list->New();
    ASSERT_TRUE(e);
    list->SetNames(0, QStringLiteral("Katowice Towarowa"));
    EXPECT_EQ(names.GetCount(), 1);
    // The second argument is the greatest width: 8 cuts the name to "Katowice", 0 means no cut. An
    // index past the end, like 5 with one entry, gives an empty text and no error.
    EXPECT_EQ(names.GetText(0, 8), QStringLiteral("Katowice"));
    EXPECT_EQ(names.GetText(0, 0), QStringLiteral("Katowice Towarowa"));
    EXPECT_EQ(names.GetText(5, 8), QString());
}
