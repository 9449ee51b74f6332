// The notepad database module: version, locality, the notepad data set and
// its copies, writing cached changes all or nothing.
#include "NotepadDbEnv.h"

#include "editor/notepads/udmDane.h"

#include <QSqlError>

// Both databases have t_wersja emptied, which tells the two answers apart: the 1 from the first
// can only come from the refused read, while the second is read, yields no row and gives 0.
TEST(NotepadDane, VersionOfAnEmptyTableIsZeroAndOfAnUnreadableOneOne)
{
    QTemporaryDir dir;
    const QString v1 = MakeNotepadDb(dir, "rv-v1.sql");
    {
        auto c = OpenSysdba(v1);
        c->ExecSQL(QStringLiteral("grant r_railvantis to rvuser"));
        c->ExecSQL(QStringLiteral("delete from t_wersja"));  // reading it would give 0
    }
    // the role of a version-1 database may not read t_wersja
    DefineLP(v1, {QStringLiteral("User_Name=RVUSER"), QStringLiteral("RoleName=R_RAILVANTIS")});
    {
        TdmDane dm;
        EXPECT_EQ(dm.GetVersion(), 1);
    }
    const QString v5 = MakeNotepadDb(dir, "rv-v5.sql", QStringLiteral("v5.fdb"));
    {
        auto c = OpenSysdba(v5);
        c->ExecSQL(QStringLiteral("delete from t_wersja"));
    }
    DefineLP(v5);
    TdmDane dm;
    EXPECT_EQ(dm.GetVersion(), 0);
    // The table holds no row at this point, so SetVersion has to work without an existing one; the
    // 5 read back shows that it does.
    dm.SetVersion(5);
    EXPECT_EQ(dm.GetVersion(), 5);
}

TEST(NotepadDane, ProtocolTcpipInAnyCaseIsRemoteAndNoProtocolLocal)
{
    const struct {
        QStringList extra;
        bool local;
    } cases[] = {
        {{}, true},
        {{QStringLiteral("Protocol=tcpip")}, false},
        {{QStringLiteral("Protocol=TCPIP")}, false},
        {{QStringLiteral("Protocol=Local")}, true},
    };
    for (const auto& c : cases) {
        // The test never creates this file, as both answers come from the connection parameters.
        // They are defined anew before each module is made, so no case sees the Protocol of the
        // one before.
        DefineLP(QStringLiteral("/tmp/x.fdb"), c.extra);
        TdmDane dm;
        EXPECT_EQ(dm.ConnectionLocal(), c.local) << c.extra.join(u',').toStdString();
        EXPECT_EQ(dm.DatabaseFileName(), QStringLiteral("/tmp/x.fdb"));
    }
}

TEST(NotepadDane, AConnectionFailureIsTheModulesMessageWithTheEnginesInside)
{
    QTemporaryDir dir;
    // a folder where the database file should be
    QDir(dir.path()).mkpath(QStringLiteral("n.fdb"));
    DefineLP(dir.filePath(QStringLiteral("n.fdb")));
    TdmDane dm;
    try {
        // The constructor stands outside the try because making the module does not connect yet;
        // the first query does, and the failure surfaces here.
        dm.GetVersion();
        FAIL();
    } catch (const EConnectError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Podczas łączenia z bazą danych wystąpił błąd:\r")));
        EXPECT_NE(e.InnerException(), nullptr);
    }
}

TEST(NotepadDane, CopiesShareRowsAndSaveWritesTheCachedChangesAllOrNothing)
{
    QTemporaryDir dir;
    const QString db = MakeNotepadDb(dir, "rv-v5.sql");
    DefineLP(db);
    TdmDane dm;
    // The macro checks only the type of the exception, so the inner catch compares the message and
    // must throw it on; swallowed there, it would count as no exception at all.
    EXPECT_THROW(
        {
            try {
                dm.GetDataSetCopy(QStringLiteral("adcDane"));
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono źródła danych o nazwie: adcDane"));
                throw;
            }
        },
        Exception);

    // The caller owns the copies. Declared after dm, they are destroyed before the module whose
    // rows they share.
    std::unique_ptr<TDataSet> a(dm.GetDataSetCopy(QStringLiteral("adqNotatniki")));
    std::unique_ptr<TDataSet> b(dm.GetDataSetCopy(QStringLiteral("adqNotatniki")));
    a->Append();
    a->FieldByName(QStringLiteral("n_nazwa"))->SetAsString(QStringLiteral("Kowalski"));
    a->FieldByName(QStringLiteral("n_dane"))->SetAsBytes(QByteArray("<d/>"));
    a->FieldByName(QStringLiteral("n_doc_id"))->SetAsString(QStringLiteral("LP"));
    a->Post();
    // The key is known as soon as the row is posted, while the table itself still counts 0 rows;
    // the same id finds the row after the save.
    const qint64 id = a->FieldByName(QStringLiteral("n_id"))->AsLargeInt();
    EXPECT_GT(id, 0);
    EXPECT_EQ(b->RecordCount(), 1);  // the rows are shared
    auto c = OpenSysdba(db);
    EXPECT_EQ(SqlValue(*c, QStringLiteral("select count(*) from t_notatniki")).toInt(), 0);  // cached
    dm.SaveToDataBase(b.get());  // through any copy
    EXPECT_EQ(SqlValue(*c, QStringLiteral("select n_nazwa from v_notatniki where n_id = %1").arg(id)).toString(),
              QStringLiteral("Kowalski"));

    // a second row and a change of the first; the second is too long for
    // the column: nothing is written, both rows are as before
    a->First();
    a->Edit();
    a->FieldByName(QStringLiteral("n_nazwa"))->SetAsString(QStringLiteral("Nowak"));
    a->Post();
    a->Append();
    a->FieldByName(QStringLiteral("n_nazwa"))->SetAsString(QString(300, u'x'));
    a->FieldByName(QStringLiteral("n_doc_id"))->SetAsString(QStringLiteral("LP"));
    a->Post();
    try {
        dm.SaveToDataBase(a.get());
        FAIL();
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Podczas zapisu notatnika do bazy danych wystąpiły błędy."));
    }
    EXPECT_EQ(SqlValue(*c, QStringLiteral("select count(*) from t_notatniki")).toInt(), 1);
    // The change to Nowak is valid by itself, so finding Kowalski here shows that it was undone
    // together with the row that failed.
    EXPECT_EQ(SqlValue(*c, QStringLiteral("select n_nazwa from t_notatniki")).toString(), QStringLiteral("Kowalski"));
    // The failed save also drops the cached changes: the appended row is gone, so the count falls
    // from 2 to 1, and the edited name is back to the stored one.
    EXPECT_EQ(a->RecordCount(), 1);
    a->First();
    EXPECT_EQ(a->FieldByName(QStringLiteral("n_nazwa"))->AsString(), QStringLiteral("Kowalski"));

    // inside a transaction of the caller no second one is opened
    a->Delete();
    dm.ExecuteInTransaction([&] { dm.SaveToDataBase(a.get()); });
    // This count is read over the separate connection c, so 0 also shows that the caller's
    // transaction was committed.
    EXPECT_EQ(SqlValue(*c, QStringLiteral("select count(*) from t_notatniki")).toInt(), 0);
}

TEST(NotepadDane, AStoreAfterOneChangeWritesOneRow)
{
    QTemporaryDir dir;
    const QString db = MakeNotepadDb(dir, "rv-v5.sql");
    {
        auto c = OpenSysdba(db);
        for (int i = 0; i < 5; ++i)
            c->ExecSQL(QStringLiteral("insert into v_notatniki (n_nazwa, n_doc_id) values (:n, 'LP')"),
                       {Variant(QStringLiteral("P%1").arg(i))});
    }
    DefineLP(db);
    TdmDane dm;
    std::unique_ptr<TDataSet> ds(dm.GetDataSetCopy(QStringLiteral("adqNotatniki")));
    auto c = OpenSysdba(db);
    // Counted after the five inserts, so that they do not matter. The save without changes adds 0
    // log rows and the one edit adds 1; a save that rewrote the whole set would add more.
    const int before = SqlValue(*c, QStringLiteral("select count(*) from t_log")).toInt();
    dm.SaveToDataBase(ds.get());  // nothing changed: nothing written
    ds->Locate(QStringLiteral("n_nazwa"), Variant(QStringLiteral("P3")));
    ds->Edit();
    ds->FieldByName(QStringLiteral("n_nazwa"))->SetAsString(QStringLiteral("P3a"));
    ds->Post();
    dm.SaveToDataBase(ds.get());
    EXPECT_EQ(SqlValue(*c, QStringLiteral("select count(*) from t_log")).toInt(), before + 1);
    // The highest l_id is the newest entry; U shows that the row was updated in place and not
    // deleted and inserted again.
    EXPECT_EQ(SqlValue(*c, QStringLiteral("select l_operacja from t_log order by l_id desc")).toString(), QStringLiteral("U"));
}

#include "editor/notepads/uRvTemplatesData.h"

TEST(NotepadTemplatesData, ALightListOfAKindSortedByNameWithTheEmptyChoiceFirst)
{
    QTemporaryDir dir;
    const QString db = MakeNotepadDb(dir, "rv-v5.sql");
    {
        auto c = OpenSysdba(db);
        // Zenon goes in before Adam, with the lower id, so neither insertion nor key order can
        // pass for the sort by name. Obcy is of another kind and must stay out of the LP list.
        const struct {
            int id;
            const char* name;
            const char* kind;
        } rows[] = {{10, "Zenon", "LP"}, {11, "Adam", "LP"}, {12, "Obcy", "CIM"}, {13, "Cudzysłów", "L'P"}};
        for (const auto& r : rows)
            c->ExecSQL(QStringLiteral("insert into v_notatniki (n_id, n_nazwa, n_doc_id) values (:i, :n, :k)"),
                       {Variant(r.id), Variant(QString::fromUtf8(r.name)), Variant(QString::fromUtf8(r.kind))});
    }
    DefineLP(db);
    IPtr<TDaneIntf> dane(new TDaneIntf());
    TRvTemplatesData withEmpty(dane.get(), QStringLiteral("LP"), true);
    // Two LP rows and the empty choice: index 0 is the empty choice with id 0, 1 is Adam with id
    // 11, 2 is Zenon with id 10.
    EXPECT_EQ(withEmpty.GetCount(), 3);
    EXPECT_EQ(withEmpty.GetName(0), QStringLiteral(" < Brak > "));
    EXPECT_EQ(withEmpty.GetId(0), 0);
    EXPECT_EQ(withEmpty.GetName(1), QStringLiteral("Adam"));
    EXPECT_EQ(withEmpty.GetId(2), 10);
    EXPECT_EQ(withEmpty.IndexOfId(10), 2);
    // GetId gives 0 for the empty choice, yet a search for 0 does not find it; -1 is the answer
    // for no entry.
    EXPECT_EQ(withEmpty.IndexOfId(0), -1);
    // The second argument limits the length: three letters of Zenon.
    EXPECT_EQ(withEmpty.GetText(2, 3), QStringLiteral("Zen"));
    TRvTemplatesData plain(dane.get(), QStringLiteral("LP"), false);
    // Without the empty choice the indexes move down by one, Zenon from 2 to 1.
    EXPECT_EQ(plain.IndexOfId(10), 1);
    // a quote in the kind id is part of the value
    TRvTemplatesData quoted(dane.get(), QStringLiteral("L'P"), false);
    ASSERT_EQ(quoted.GetCount(), 1);
    EXPECT_EQ(quoted.GetName(0), QStringLiteral("Cudzysłów"));
    // The whole string is compared as one kind id, which no row has. Read as SQL text, its
    // condition would match the rows of the other kinds too.
    TRvTemplatesData injected(dane.get(), QStringLiteral("LP' or n_doc_id <> '"), false);
    EXPECT_EQ(injected.GetCount(), 0);
}

TEST(NotepadDane, TheAdministratorPasswordIsAnInstallationSettingWithTheEnginesDefault)
{
    QTemporaryDir app;
    // The variable belongs to the whole process, so its value is kept and the destructor of
    // Restore puts it back, also when an ASSERT leaves the test early.
    const QByteArray saved = qgetenv("HB_APPDIR");
    qputenv("HB_APPDIR", QFile::encodeName(app.path()));
    struct Restore {
        QByteArray v;
        // A null array stands for a variable that was not set; it is removed again instead of
        // being left behind empty.
        ~Restore() { v.isNull() ? qunsetenv("HB_APPDIR") : qputenv("HB_APPDIR", v); }
    } restore{saved};
    // A missing file, a file without the entry and an empty entry all give the default; only a
    // value that is not empty replaces it. The last case has a Polish letter, so the file must be
    // read as UTF-8.
    const struct {
        const char* ini;  // nullptr: no file
        const char* expected;
    } cases[] = {
        {nullptr, "plumbrook"},
        {"[Pressdeck]\nAdresProducenta=x\n", "plumbrook"},
        {"[Rv]\nHasloAdministratora=\n", "plumbrook"},
        {"[Rv]\nHasloAdministratora=Tajne hasło\n", "Tajne hasło"},
    };
    for (const auto& c : cases) {
        QFile::remove(app.filePath(QStringLiteral("Carvantis.ini")));
        if (c.ini) {
            // The end of this block closes the file, so its text is on disk before the setting is
            // read.
            QFile f(app.filePath(QStringLiteral("Carvantis.ini")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.ini);
        }
        EXPECT_EQ(RvAdminPassword(), QString::fromUtf8(c.expected)) << (c.ini ? c.ini : "(no file)");
        EXPECT_EQ(TdmDane().AdminPassword, QString::fromUtf8(c.expected));
    }
}
