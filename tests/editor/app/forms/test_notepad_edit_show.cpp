// The notepad of a document kind opened from another window: an open form
// window of the kind is brought to the front, else one notepad-entries
// window of the kind is opened with the caption as its title.

#include "editor/app/uRvDocumentNotepadEditShow.h"
#include "editor/app/uRvAppFormularzeFabryka.h"

#include "FormsFixture.h"

namespace {

// Makes TEST3 form windows and counts them by form kind.
class TKreatorTest3 : public TInterfacedObject, public virtual IRvAppFormularzKreator {
    HB_CLASS(TKreatorTest3, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    tv::TWindow* CreateDoc(const QString&, int formKind) override
    {
        Rodzaje << formKind;
        return new TListN(formKind != RvFormaNotatnik, Skoroszyt());
    }
    std::function<std::unique_ptr<TRvDokSkoroszyt>()> Skoroszyt;
    QList<int> Rodzaje;
};

class NotepadEditShowTest : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        Kreator = new TKreatorTest3;
        Kreator->Skoroszyt = [] { return Workbook(); };
        KreatorRef = IPtr<IRvAppFormularzKreator>(Kreator);
        Fabryka = IPtr<IRvAppFormularzeFabryka>(new TRvAppFormularzeFabryka);
        Fabryka->RegisterCreator(QStringLiteral("TEST3"), KreatorRef);
    }
    void TearDown() override
    {
        for (TListN* w : Windows())
            if (w != Okno)
                w->Close();
        FormsTest::TearDown();
    }
    QList<TListN*> Windows()
    {
        QList<TListN*> l;
        DeskTop->ForEach([&](tv::TView* v) {
            if (auto* w = dynamic_cast<TListN*>(v))
                l << w;
        });
        return l;
    }
    TKreatorTest3* Kreator = nullptr;
    IPtr<IRvAppFormularzKreator> KreatorRef;
    IPtr<IRvAppFormularzeFabryka> Fabryka;
};

}  // namespace

TEST_F(NotepadEditShowTest, WithoutAFormWindowOneNotepadWindowOpensTitledAsGiven)
{
    TRvDocumentNotepadEditShowProcess p(Fabryka, QStringLiteral("TEST3"), QStringLiteral("Notatnik próbny"));
    p._AddRef();
    p.Execute();
    QList<TListN*> okna = Windows();
    ASSERT_EQ(okna.size(), 1);
    EXPECT_EQ(Kreator->Rodzaje, QList<int>{RvFormaNotatnik});
    EXPECT_EQ(okna[0]->Title, QStringLiteral("Notatnik próbny"));
    EXPECT_EQ(okna[0]->GetFileName(), QStringLiteral("Notatnik próbny"));
    EXPECT_EQ(DeskTop->Current, okna[0]);
    // the second run finds the window: still one
    p.Execute();
    EXPECT_EQ(Windows().size(), 1);
    EXPECT_EQ(Kreator->Rodzaje.size(), 1);
}

TEST_F(NotepadEditShowTest, AnOpenFormWindowOfTheKindIsSelectedAndNothingIsMade)
{
    TListN* formularz = Open();
    auto* inne = new tv::TWindow(tv::TRect{{0, 0}, {20, 5}}, QStringLiteral("inne"), 2);
    DeskTop->Insert(inne);
    ASSERT_NE(DeskTop->Current, formularz);
    TRvDocumentNotepadEditShowProcess p(Fabryka, QStringLiteral("TEST3"), QStringLiteral("Notatnik próbny"));
    p._AddRef();
    p.Execute();
    EXPECT_EQ(DeskTop->Current, formularz);
    EXPECT_TRUE(Kreator->Rodzaje.isEmpty());
    EXPECT_EQ(Windows().size(), 1);
    inne->Close();
}
