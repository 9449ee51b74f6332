// Notepad entries between the database and a notepad list: reading a kind,
// storing changes, new entries and deletions, the merge that keeps what the
// stored form holds beyond the fields, and a document filled from an entry.
#include "NotepadDbEnv.h"

#include "editor/model/LayoutBuilder.h"
#include "editor/model/RvModelTestEnv.h"
#include "editor/model/uRvDokDane.h"
#include "editor/notepads/uRvDocSzablony.h"
#include "editor/notepads/uRvTemplatesData.h"
#include "editor/notepads/udmDane.h"
#include "editor/notepads/uDaneOdswiezanie.h"
#include "platform/di/Container.h"

#include <QSqlQuery>

namespace {

// The database of the running test (the container outlives the tests).
IDane* gDane = nullptr;

class TemplateRwTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = MakeNotepadDb(dir, "rv-v5.sql");
        DefineLP(db);
        dane = IPtr<TDaneIntf>(new TDaneIntf());
        gDane = dane.get();
        // The factory reads gDane at each resolve instead of holding an object, so a registration
        // left from an earlier test still gives the current test's database.
        GlobalContainer().RegisterFactory<IDane>([] { return IPtr<IDane>(gDane); });
        RegisterRvDocSzablonyTypes();
        GlobalContainer().RegisterType<IDocumentSave, TDocumentSingleToXmlWriter>();
        // A connection apart from the one under test: the checks see what reached the database,
        // not what the tested code keeps in memory.
        sql = OpenSysdba(db);
    }
    void TearDown() override
    {
        // The writer is released before the database object it stored through.
        writer = nullptr;
        gDane = nullptr;
        dane = nullptr;
    }
    std::unique_ptr<TDocumentsListTemplates> NewList(const QString& kind = QStringLiteral("LP"))
    {
        // Each call makes a list with a layout of its own, so what one list reads owes nothing to
        // another that was stored.
        auto l = std::make_unique<TDocumentsListTemplates>();
        l->SetStructInfo(BuildLayout({{1, 5, 1, "A"}, {2, 5, 1, "B"}}).release());
        l->SetDocumentId(kind);
        return l;
    }
    void AddEntry(TDocumentsListTemplates& l, const QString& name, const QString& a)
    {
        int i = -1;
        l.AddNew(&i)->SetStr(1, a);
        l.SetNames(i, name);
    }
    // Asks the container for the saver at each call and keeps it in the member afterwards, so that
    // Written can ask it for its count.
    void Store(TDocumentsListTemplates& l)
    {
        writer = ServiceLocator::GetService<IDocumentSaveProcess>();
        writer->SetDocumentData(&l);
        writer->Execute();
    }
    void Read(TDocumentsListTemplates& l)
    {
        IPtr<IDocumentLoadProcess> r = ServiceLocator::GetService<IDocumentLoadProcess>(IID_RV_DOKUMENTY_SZABLONY_ODCZYT_PROCES);
        r->SetDocumentData(&l);
        r->Load();
    }
    // Valid only after Store. The cast reaches past the interface to the class that counts the
    // rows of its last run.
    int Written() { return dynamic_cast<TDocumentTemplateWriter*>(writer.get())->WrittenRows(); }
    // A count of log rows taken from the database itself, to set beside the writer's own count.
    qint64 LogRows() { return SqlValue(*sql, QStringLiteral("select count(*) from t_log")).toLongLong(); }
    QByteArray Stored(qint64 id)
    {
        return SqlValue(*sql, QStringLiteral("select n_dane from t_notatniki where n_id = %1").arg(id)).toByteArray();
    }
    QTemporaryDir dir;
    QString db;
    IPtr<TDaneIntf> dane;
    IPtr<IDocumentSaveProcess> writer;
    std::unique_ptr<TSqlConnection> sql;
};

}  // namespace

TEST_F(TemplateRwTest, NewEntriesAreInsertedWithTheirIdsAndReadBackAsStored)
{
    auto l = NewList();
    AddEntry(*l, QStringLiteral("Kowalski"), QStringLiteral("12345"));
    AddEntry(*l, QStringLiteral("Łoś"), QStringLiteral("abc"));
    Store(*l);
    EXPECT_EQ(Written(), 2);
    ASSERT_FALSE(l->GetIds(0).IsClear());
    ASSERT_FALSE(l->GetIds(1).IsClear());
    // The store must write the new ids back into the list's entries; the later checks and stores
    // find the rows by them.
    EXPECT_NE(l->GetIds(0).ToInt64(), l->GetIds(1).ToInt64());
    EXPECT_EQ(SqlValue(*sql, QStringLiteral("select n_nazwa from t_notatniki where n_id = %1").arg(l->GetIds(1).ToInt64())),
              QStringLiteral("Łoś"));
    EXPECT_EQ(SqlValue(*sql, QStringLiteral("select count(*) from t_notatniki where n_doc_id = 'LP'")).toInt(), 2);

    auto back = NewList();
    Read(*back);
    ASSERT_EQ(back->GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        // The order of reading is not relied on: with two entries, if the first one read is not
        // the entry sought, the second is.
        const int j = back->GetIds(0).ToInt64() == l->GetIds(i).ToInt64() ? 0 : 1;
        EXPECT_EQ(back->GetNames(j), l->GetNames(i));
        EXPECT_EQ(back->GetItems(j)->GetStr(1).trimmed(), l->GetItems(i)->GetStr(1).trimmed());
        // The entry remembers the checksum of the bytes as stored, not of the document built from
        // them.
        EXPECT_EQ(back->Objects(j)->OriginalCRC(), RvDocSzablonyCRC(Stored(back->GetIds(j).ToInt64())));
    }
}

TEST_F(TemplateRwTest, AnUnchangedEntryIsNotTouchedAndOneChangeWritesOneRow)
{
    auto l = NewList();
    for (const char* n : {"a", "b", "c"})
        AddEntry(*l, QString::fromLatin1(n), QStringLiteral("1"));
    Store(*l);
    auto back = NewList();
    Read(*back);
    // Taken after the first store, so that its own log rows do not count.
    const qint64 before = LogRows();
    Store(*back);
    EXPECT_EQ(Written(), 0);
    EXPECT_EQ(LogRows(), before);

    // One entry of three is changed, so one row and one log row are expected; rewriting the whole
    // kind would give three.
    back->GetItems(1)->SetStr(1, QStringLiteral("99"));
    Store(*back);
    EXPECT_EQ(Written(), 1);
    EXPECT_EQ(LogRows(), before + 1);
    // stored again with the same writer: now unchanged
    Store(*back);
    // Storing must also renew what the entry is compared with, or the change just written would be
    // written again.
    EXPECT_EQ(Written(), 0);
}

TEST_F(TemplateRwTest, ARenamedEntryWithUnchangedDataStoresTheNewName)
{
    auto l = NewList();
    AddEntry(*l, QStringLiteral("Stara"), QStringLiteral("1"));
    Store(*l);
    auto back = NewList();
    Read(*back);
    // Clears the marks left by reading, so the rename is the sole change. The fields stay the
    // same, and a store that compared just the data would skip the entry.
    back->ChangedClear();
    back->SetNames(0, QStringLiteral("Nowa"));
    Store(*back);
    EXPECT_EQ(Written(), 1);
    EXPECT_EQ(SqlValue(*sql, QStringLiteral("select n_nazwa from t_notatniki where n_id = %1").arg(back->GetIds(0).ToInt64())),
              QStringLiteral("Nowa"));
}

TEST_F(TemplateRwTest, AChangeIsMergedIntoTheStoredFormKeepingItsShape)
{
    auto l = NewList();
    AddEntry(*l, QStringLiteral("x"), QStringLiteral("1"));
    Store(*l);
    const qint64 id = l->GetIds(0).ToInt64();
    // another writer kept the field as an element, with a comment beside it
    std::unique_ptr<TDataSet> copy(dane->GetDataSetCopy(QStringLiteral("adqNotatniki")));
    ASSERT_TRUE(copy->Locate(QStringLiteral("n_id"), Variant::FromInteger(id, varInt64)));
    copy->Edit();
    copy->FieldByName(QStringLiteral("n_dane"))->SetAsBytes(QByteArray("<Dokument><!--uwaga--><A>1</A></Dokument>"));
    copy->Post();
    dane->SaveToDataBase(copy.get());
    auto back = NewList();
    Read(*back);
    back->GetItems(0)->SetStr(1, QStringLiteral("2"));
    Store(*back);
    const QByteArray stored = Stored(id);
    // the value lands in the stored element; the rest of the stored form stays
    EXPECT_TRUE(stored.contains("<A>2")) << stored.constData();
    // The field must not appear a second time as an attribute, which would leave two values for it
    // in one entry.
    EXPECT_FALSE(stored.contains("A=\"")) << stored.constData();
    EXPECT_TRUE(stored.contains("<!--uwaga-->")) << stored.constData();
}

TEST_F(TemplateRwTest, DeletedEntriesGoByIdAndADeletedUnstoredOneLeavesNoTrace)
{
    auto l = NewList();
    AddEntry(*l, QStringLiteral("a"), QStringLiteral("1"));
    AddEntry(*l, QStringLiteral("b"), QStringLiteral("2"));
    Store(*l);
    const qint64 a = l->GetIds(0).ToInt64();
    // This entry gets index 2 and has no id yet, so its deletion leaves nothing to carry to the
    // database.
    AddEntry(*l, QStringLiteral("nowy"), QStringLiteral("3"));
    l->Delete(2);  // never stored
    l->Delete(0);
    // After the deletions "b" stands at index 0 and takes the name "a". A deletion by name would
    // hit this row; by id it removes the old "a" and one row remains.
    l->SetNames(0, QStringLiteral("a"));  // another entry now has its name
    Store(*l);
    EXPECT_EQ(SqlValue(*sql, QStringLiteral("select count(*) from v_notatniki where n_id = %1").arg(a)).toInt(), 0);
    EXPECT_EQ(SqlValue(*sql, QStringLiteral("select count(*) from v_notatniki")).toInt(), 1);
}

TEST_F(TemplateRwTest, KindsAreKeptApartEvenWithAQuoteInTheId)
{
    // The quote must reach the database as part of the value, both when storing and when reading;
    // LP's entry must not show up under this kind.
    auto q = NewList(QStringLiteral("L'P"));
    AddEntry(*q, QStringLiteral("cytat"), QStringLiteral("1"));
    Store(*q);
    auto lp = NewList();
    AddEntry(*lp, QStringLiteral("zwykły"), QStringLiteral("2"));
    Store(*lp);
    auto back = NewList(QStringLiteral("L'P"));
    Read(*back);
    ASSERT_EQ(back->GetCount(), 1);
    EXPECT_EQ(back->GetNames(0), QStringLiteral("cytat"));
    // A kind without entries reads as an empty list and is no error.
    auto empty = NewList(QStringLiteral("SMGS"));
    Read(*empty);
    EXPECT_EQ(empty->GetCount(), 0);
}

TEST_F(TemplateRwTest, ADocumentFilledFromAnEntryKeepsItsOwnId)
{
    auto l = NewList();
    AddEntry(*l, QStringLiteral("wzór"), QStringLiteral("77"));
    Store(*l);
    auto target = NewList();
    TRvDokDane* doc = target->AddNew();
    // Noted before the filling, because the id must stay that of the document and not become that
    // of the entry.
    const QUuid own = doc->ID();
    EXPECT_TRUE(RvDocumentFromTemplate(*dane, QStringLiteral("LP"), int(l->GetIds(0).ToInt64()), *doc, nullptr));
    EXPECT_EQ(doc->GetStr(1).trimmed(), QStringLiteral("77"));
    EXPECT_EQ(doc->ID(), own);
    // The same entry id asked for under another kind is not found, and the result is false.
    EXPECT_FALSE(RvDocumentFromTemplate(*dane, QStringLiteral("SMGS"), int(l->GetIds(0).ToInt64()), *doc, nullptr));
}

TEST_F(TemplateRwTest, AShorterTextOfAnEntryReplacesTheDocumentsLongerOneWholly)
{
    auto l = NewList();
    AddEntry(*l, QStringLiteral("krótki"), QStringLiteral("77"));
    Store(*l);
    auto target = NewList();
    TRvDokDane* doc = target->AddNew();
    // The old text fills all five places of field 1, so anything left behind the two characters of
    // "77" would show.
    doc->SetStr(1, QStringLiteral("ABCDE"));
    doc->SetStr(2, QStringLiteral("xyz"));
    ASSERT_TRUE(RvDocumentFromTemplate(*dane, QStringLiteral("LP"), int(l->GetIds(0).ToInt64()), *doc, nullptr));
    // no NULs left counted after the entry's text
    EXPECT_EQ(doc->GetStr(1), QStringLiteral("77"));
    EXPECT_EQ(doc->UsedLength(1), 2);
    // a field the entry leaves blank keeps the document's text
    EXPECT_EQ(doc->GetStr(2), QStringLiteral("xyz"));
}

// ---------------------------------------------------------------- light lists and one entry into a document

TEST_F(TemplateRwTest, TheLightListOfAKindIsSortedByNameWithAnEmptyChoiceOnlyWhenAsked)
{
    auto l = NewList();
    // The three names tell the orders apart: by character codes "Bydgoszcz" would come first,
    // since capitals precede small letters; without regard to case it stands second.
    for (const char* n : {"wagony", "Bydgoszcz", "antracyt"})
        AddEntry(*l, QString::fromUtf8(n), QStringLiteral("1"));
    Store(*l);
    auto s = NewList(QStringLiteral("SMGS"));
    // An entry of another kind, which must not turn up in the list of LP.
    AddEntry(*s, QStringLiteral("obcy"), QStringLiteral("2"));
    Store(*s);

    for (bool withEmpty : {false, true}) {
        SCOPED_TRACE(withEmpty);
        IPtr<ITemplatesListReader> reader = ServiceLocator::GetService<ITemplatesListReader>();
        IPtr<ITemplatesListReaderData> data;
        // The reader takes its settings and gives its result through this data object, so the kind
        // and the choice are set before Execute.
        ASSERT_TRUE(Supports<ITemplatesListReaderData>(reader->GetCustomData(), &data));
        data->SetTemplateId(QStringLiteral("LP"));
        data->SetWithEmpty(withEmpty);
        reader->Execute();
        TRvTemplatesData* items = data->GetItems();
        ASSERT_TRUE(items);
        QStringList names;
        for (int i = 0; i < items->GetCount(); ++i)
            names << items->GetName(i);
        QStringList want{QStringLiteral("antracyt"), QStringLiteral("Bydgoszcz"), QStringLiteral("wagony")};
        if (withEmpty)
            want.prepend(QStringLiteral(" < Brak > "));
        EXPECT_EQ(names, want);
        // The empty choice, when asked for, moves the real entries down by one. It has id 0, so no
        // real entry may have that id.
        const int first = withEmpty ? 1 : 0;
        if (withEmpty) {
            EXPECT_EQ(items->GetId(0), 0);
        }
        EXPECT_NE(items->GetId(first), 0);
        EXPECT_EQ(items->IndexOfId(items->GetId(first)), first);
    }
}

namespace {

// The form window's current field, as far as the reading asks it.
class TPoleBiezace : public IDocumentCurrentField {
public:
    explicit TPoleBiezace(QString AKind) : FKind(std::move(AKind)) {}
    int GetCurrentDocIndex() const override { return 0; }
    int GetCurrentFieldId() const override { return 0; }
    int GetCurrentFieldIndex() const override { return 0; }
    int GetCurrentFieldPos() const override { return 0; }
    // The one answer with meaning here is the kind. The others return 0, while the document to be
    // filled is the second one, as the navigator says.
    QString GetDocumentId() const override { return FKind; }

private:
    QString FKind;
};

}  // namespace

TEST_F(TemplateRwTest, ReadingAnEntryFillsTheCurrentDocumentOnly)
{
    auto l = NewList();
    AddEntry(*l, QStringLiteral("wzór"), QStringLiteral("77"));
    Store(*l);
    const int id = int(l->GetIds(0).ToInt64());

    TRvDokSkoroszyt workbook;
    auto docs = NewList();
    docs->AddNew()->SetStr(1, QStringLiteral("pierw"));
    docs->AddNew()->SetStr(1, QStringLiteral("drugi"));
    // The workbook takes the list over and docs is empty from here on, so the list is reached
    // through the workbook below.
    workbook.SetDokumentyDane(std::move(docs));
    TRvDokSkoroszytNawigator nav;
    nav.SetSkoroszyt(&workbook);
    nav.SetIndeks(1);
    const TPoleBiezace field(QStringLiteral("LP"));

    // The factory is given plain pointers, so nav and field are declared before the reader and
    // outlive it.
    IPtr<IDocumentTemplateReader> reader =
        ServiceLocator::GetService<IDocumentTemplateReaderFactory>()->Produce(&nav, &field);
    reader->Read(id, -1);
    TAbstractDocumentsList* list = workbook.DokumentyDane();
    // the field's text up to its padding
    const auto Pole = [](TRvDokDane* d) { return d->GetStr(1).remove(QChar(0)).trimmed(); };
    // Index 1 is the navigator's document; the one before it must keep its text.
    EXPECT_EQ(Pole(list->GetItems(1)), QStringLiteral("77"));
    EXPECT_EQ(Pole(list->GetItems(0)), QStringLiteral("pierw"));
    // an id of no entry of the kind changes nothing
    list->GetItems(1)->SetStr(1, QStringLiteral("inny"));
    reader->Read(id + 1000, -1);
    EXPECT_EQ(Pole(list->GetItems(1)), QStringLiteral("inny"));
    nav.SetSkoroszyt(nullptr);
}

TEST_F(TemplateRwTest, TheEntryProcessNeedsBothPartsOfItsData)
{
    TRvDokProcesSzablonOdczyt p;
    IPtr<IHbInterfaceContainer> c(new THbInterfaceContainer);
    // One of the two parts is put in and the other left out; the message must name the one that is
    // absent.
    c->Add(IPtr<IDocumentsListProcessData>(new TDocumentProcessData));
    try {
        p.SetCustomData(IPtr<IInterface>(static_cast<IInterface*>(c.get())));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Struktura danych dla klasy: TRvDokProcesSzablonOdczyt nie obsługuje "
                                              "interfejsu: ITemplateReadData"));
    }
}

// Two workstations store the same entry: the second, which read it before
// the first stored, is refused naming the entry, and the first's change
// stays, whether or not its refresh has brought that change in already.
// Its own second store of an entry is no conflict.
TEST_F(TemplateRwTest, AnEntryStoredElsewhereSinceItWasReadIsNotWrittenOver)
{
    // Both rounds use one database, which is why each ends by deleting the entries and releasing
    // the writer.
    for (const bool refreshed : {false, true}) {
        SCOPED_TRACE(refreshed ? "refreshed first" : "not refreshed");
        // The connection is closed before its definition is replaced, so the round does not go on
        // with one opened under the old settings.
        dane->Disconnect();
        DefineLP(db, {QStringLiteral("Protocol=TCPIP")});
        auto l = NewList();
        AddEntry(*l, QStringLiteral("Kowalski"), QStringLiteral("1"));
        Store(*l);
        const qint64 id = l->Objects(0)->Id().ToInt();
        // stored twice in a row by the one list: its own change is no conflict
        l->GetItems(0)->SetStr(1, QStringLiteral("2"));
        Store(*l);
        l->GetItems(0)->SetStr(1, QStringLiteral("3"));
        ASSERT_NO_THROW(Store(*l));
        // Read while the row holds "3", before the other change: this is the outdated state that
        // the refused store starts from.
        auto mine = NewList();
        Read(*mine);
        // the other workstation stores it
        QSqlQuery q(sql->Db());
        ASSERT_TRUE(q.exec(QStringLiteral("update v_notatniki set n_dane = '<inny/>' where n_id = %1").arg(id)));
        if (refreshed) {
            // Alert and then Idle drive the refresh by hand, with no waiting for a notice from the
            // database.
            auto* refresh = dynamic_cast<TDataRefreshRemote*>(dane->Dane()->DataRefresh());
            ASSERT_NE(refresh, nullptr);
            refresh->Alert();
            dane->Idle();
        }
        // After a refresh the data in memory already agrees with the database, so comparing those
        // two would show no conflict. It has to be judged by what this list read.
        mine->GetItems(0)->SetStr(1, QStringLiteral("4"));
        try {
            Store(*mine);
            ADD_FAILURE() << "stored over the other workstation's change";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(
                QStringLiteral("Pozycja notatnika \"Kowalski\" została w tym czasie zmieniona na innym stanowisku.")))
                << e.Message().toStdString();
        }
        // The bytes must be exactly those of the other workstation: neither replaced by "4" nor
        // merged with it.
        EXPECT_EQ(Stored(id), QByteArray("<inny/>"));
        ASSERT_TRUE(q.exec(QStringLiteral("delete from v_notatniki")));
        writer = nullptr;
    }
}
