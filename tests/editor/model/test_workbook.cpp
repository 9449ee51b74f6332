/*
 * Drives a workbook navigator over a list of three documents: moving, adding, deleting, blocking
 * messages and switching workbooks. The fixture puts the list into the workbook, the workbook into
 * the navigator, and a recording listener on the navigator. The tests then act through the
 * navigator and compare its index, the list and the messages heard. The list's own check can
 * throw, which is how a refused move is produced.
 */
#include "LayoutBuilder.h"
#include "editor/model/uRvDocOperations.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "framework/HbObserver.h"
#include <gtest/gtest.h>

namespace {

// Records what the navigator passes on, through the observer manager.
class THeard : public TNoRefCountObject, public virtual IHbObserverListener {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return QueryInterfaceOf(this, iid, obj); }
    // The listener is a plain member of the fixture, so counting is off and releasing an interface
    // reference cannot free it.
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    void ObserverNotification(TObject* ANotifier, const QString& AMessage, IInterface*) override
    {
        Senders.append(ANotifier);
        Messages.append(AMessage);
    }
    QList<TObject*> Senders;
    QStringList Messages;
};

class TCheckedList : public TDocumentsList, public virtual IDocumentsCheckData {
public:
    // Throwing is the refusal. The counter goes up first, so a refused check counts too.
    void CheckDocument(int AIndex) override
    {
        ++Checks;
        if (GetItems(AIndex)->IsEmpty(1))
            throw ERvDocumentError(QStringLiteral("bez nazwy"));
    }
    int Checks = 0;
};

class WorkbookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto list = std::make_unique<TCheckedList>();
        list->SetStructInfo(BuildLayout({{1, 5, 1, "A"}}).release());
        // The raw pointer is taken before the list is moved into the workbook; afterwards it is
        // the tests' only way to reach the list's own members.
        List = list.get();
        W.SetDokumentyId(QStringLiteral("LP"));
        W.SetDokumentyDane(std::move(list));
        // Field 1 gets d0, d1 and d2, so all three documents pass the check. They are added before
        // the listener is attached, so Heard starts empty.
        for (int i = 0; i < 3; ++i)
            List->AddNew()->SetStr(1, QStringLiteral("d%1").arg(i));
        N.SetSkoroszyt(&W);
        ObserverListenerAdd(&N, static_cast<TObject*>(&Listener));
    }
    void TearDown() override
    {
        for (TObject* s : Listener.Senders)
            EXPECT_EQ(s, &N);
        ObserverListenerRemove(&N, static_cast<TObject*>(&Listener));
    }
    TRvDokSkoroszyt W;
    TCheckedList* List = nullptr;
    // Declared after W and therefore destroyed before it.
    TRvDokSkoroszytNawigator N;
    THeard Listener;
    QStringList& Heard = Listener.Messages;
};

}  // namespace

TEST_F(WorkbookTest, ListTakesTheWorkbookKind)
{
    EXPECT_EQ(List->DocumentId(), QStringLiteral("LP"));
    W.SetDokumentyId(QStringLiteral("CIM2006"));
    EXPECT_EQ(List->DocumentId(), QStringLiteral("CIM2006"));
}

TEST_F(WorkbookTest, NextFromTheLastAppendsAnEmptyDocument)
{
    N.SetIndeks(2);
    N.DokumentNastepny();
    EXPECT_EQ(N.GetIlosc(), 4);
    EXPECT_EQ(N.GetIndeks(), 3);
    EXPECT_TRUE(N.GetDokument()->IsEmpty(1));
    EXPECT_EQ(Heard, QStringList{kDokumentDodany});
}

TEST_F(WorkbookTest, PreviousAtTheFirstDoesNothing)
{
    N.DokumentPoprzedni();
    EXPECT_EQ(N.GetIndeks(), 0);
    // With nowhere to go, the current document is not even checked.
    EXPECT_EQ(List->Checks, 0);
}

TEST_F(WorkbookTest, RefusedDocumentIsNotLeft)
{
    // The middle document has neighbours on both sides, so only the refusal can keep the index at
    // 1.
    N.SetIndeks(1);
    N.GetDokument()->SetStr(1, QString(), kSetStrClear);
    EXPECT_THROW(N.DokumentNastepny(), ERvDocumentError);
    EXPECT_EQ(N.GetIndeks(), 1);
    EXPECT_THROW(N.DokumentPoprzedni(), ERvDocumentError);
    EXPECT_EQ(N.GetIndeks(), 1);
}

TEST_F(WorkbookTest, DeletingEveryDocumentLeavesIndexMinusOne)
{
    N.SetIndeks(2);
    N.DokumentUsun();
    // The index follows the shrinking list: 2 of three, 1 of two, 0 of one, then -1.
    EXPECT_EQ(N.GetIndeks(), 1);
    N.DokumentUsun();
    N.DokumentUsun();
    EXPECT_EQ(N.GetIlosc(), 0);
    EXPECT_EQ(N.GetIndeks(), -1);
    EXPECT_EQ(N.GetDokument(), nullptr);
    EXPECT_EQ(Heard.size(), 3);
    EXPECT_EQ(Heard.last(), kDokumentUsuniety);
    // moving on from an emptied workbook starts a new document
    N.DokumentNastepny();
    EXPECT_EQ(N.GetIlosc(), 1);
    EXPECT_EQ(N.GetIndeks(), 0);
}

TEST_F(WorkbookTest, BlockedNotificationsAreNotPassedOn)
{
    N.PowiadomieniaBlokuj();
    // Blocks nest: the first add runs at depth two, the second at depth one, and only the third is
    // heard. Blocked messages are dropped, not queued, hence one message at the end.
    N.PowiadomieniaBlokuj();
    N.DokumentDodaj();
    N.PowiadomieniaOdblokuj();
    N.DokumentDodaj();
    EXPECT_TRUE(Heard.isEmpty());
    N.PowiadomieniaOdblokuj();
    N.DokumentDodaj();
    EXPECT_EQ(Heard.size(), 1);
}

TEST_F(WorkbookTest, AnotherWorkbookResetsTheIndex)
{
    N.SetIndeks(2);
    TRvDokSkoroszyt other;
    N.SetSkoroszyt(&other);
    EXPECT_EQ(N.GetIndeks(), 0);
    EXPECT_EQ(N.GetDokument(), nullptr);
    // The old workbook still exists but the navigator no longer listens to it.
    ObserverNotify(&W, kDokumentDodany);
    EXPECT_TRUE(Heard.isEmpty());
    // the new workbook's are passed on
    ObserverNotify(&other, kDokumentUsuniety);
    EXPECT_EQ(Heard, QStringList{kDokumentUsuniety});
    N.SetSkoroszyt(nullptr);  // the navigator never outlives its workbook
}

TEST_F(WorkbookTest, ConvertersAndProcessDataSeeTheNavigator)
{
    N.SetIndeks(1);
    TRvDokSkoroszytNavigatorConvert c(&N);
    EXPECT_EQ(c.GetX(), 3);
    EXPECT_EQ(c.GetY(), 1);
    // Setting Y moves the navigator itself, so the process data below sees document 2.
    c.SetY(2);
    TDocumentProcessData pd;
    pd.SetNavigator(&N);
    EXPECT_EQ(pd.GetDocData(), List->GetItems(2));
    EXPECT_EQ(pd.GetDocuments(), List);
    TDocumentReportInfo r;
    r.SetId(QStringLiteral("R1"));
    EXPECT_EQ(r.GetPropertiesAddress(), QStringLiteral("%Konfiguracja%\\Raporty\\R1"));
}
