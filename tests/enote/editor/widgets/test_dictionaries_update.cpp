// The window "Aktualizacja słowników ELP" over the real update driver and
// the fake carrier (offscreen): one row per dictionary in the order the
// carrier lists them, each with its status picture and message (an unknown
// code 125 an error row, a dictionary answered with warnings a warning row),
// rows keyed by the upper-cased code, a second run starting empty, the
// refresh group run afterwards, and the window's texts and size.

#include "enote/editor/widgets/uELPUI.Dictionaries.h"
#include "enote/service/FakeCarrier.h"
#include "enote/service/HbELPPKPCargo.Api.h"
#include "enote/service/HbELPPKPCargo.Db.Dictionaries.Update.h"
#include "enote/service/HbELPPKPCargo.Db.Dictionaries.h"
#include "framework/HbProcesses.h"
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include "documents/edit/widgets/uDocumentUI.GridUtils.h"
#include "framework/ui/grid/DBGridEh.h"
#include "platform/db/DB.h"
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Refresh process that only counts: Execute raises Runs and the list methods are empty, so a test
// can tell how often the refresh group was run.
class TRefresh : public TInterfacedObject, public virtual IELPDictionariesDataRefreshProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    int Runs = 0;
    void Execute() override { ++Runs; }
    void Add(const IPtr<IHbAsceticProcess>&) override {}
    void AddProc(TProc) override {}
    void Clear() override {}
    void Remove(const IPtr<IHbAsceticProcess>&) override {}
};

class DictionariesWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // QApplication keeps a reference to argc and uses argv for its whole life, so all three
        // are static. The application is not deleted here, and the instance check lets several
        // suites in one program share it.
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
        RegisterELPDictionariesModelTypes();
    }
    void SetUp() override
    {
        // A failed assertion here ends SetUp, and gtest then skips the test body, so no test runs
        // without an answering carrier.
        ASSERT_TRUE(fake.Running());
        ids = IPtr<IELPDictionariesIDs>(new TELPDictionariesIDs);
        // The store works on the temporary directory, which is new for each test. The same ids
        // object goes to the store and to the view model below.
        store = IPtr<IELPDictionariesDataUpdate>(new THbELPDictionariesFolderData(dir.path(), ids));
        // The plain pointer is there to read Runs; refreshRef is what keeps the object alive.
        refresh = new TRefresh;
        refreshRef = IPtr<IELPDictionariesDataRefreshProcess>(refresh);
        IPtr<IELPDictionaryUpdateProcesses> processes(new TELPDictionaryUpdateProcesses(store));
        const QString url = fake.Url();
        // The view model gets a function that builds the update process, not a finished process.
        // It captures by value because it is kept after SetUp has returned and its local url and
        // processes are gone.
        vm = IPtr<IELPDictionariesUpdateVM>(new TELPDictionaryUpdateVM(
            [url, store = store, processes] {
                auto connect = [url] {
                    return TELPB2BConnectionFactory().Produce(url, QStringLiteral("nadawca"), QStringLiteral("haslo"), edCLT,
                                                              10000, QString(), QString(), QString(), QString());
                };
                return IPtr<IELPDictionariesUpdateProcess>(new TELPDictionariesUpdateProcess(connect, store, processes));
            },
            ids, refreshRef));
    }
    // Members are destroyed in reverse order, so the view model and the store are gone before the
    // directory is removed and the carrier stops. Keep the carrier and the directory first.
    TFakeCarrier fake;
    QTemporaryDir dir;
    IPtr<IELPDictionariesIDs> ids;
    IPtr<IELPDictionariesDataUpdate> store;
    TRefresh* refresh;
    IPtr<IELPDictionariesDataRefreshProcess> refreshRef;
    IPtr<IELPDictionariesUpdateVM> vm;
};

} // namespace

TEST_F(DictionariesWindow, EveryDictionaryGetsARowWithItsStatusPicture)
{
    // The window size is the base of the size checks below: 60 % of 1000 is 600 and 60 % of 700 is
    // 420.
    QMainWindow main;
    main.resize(1000, 700);
    main.show();
    // Three codes give three outcomes: 125 has no reading process, 82 gets no answer of its own
    // here and ends as Ok, and 101 gets the answer with a warning set next.
    fake.Answer("GET", "api/b2b/dictionary", 200, R"({"correlationId":"C","errors":[],"warnings":[],"codes":["125","82","101"]})");
    fake.Answer("GET", "api/b2b/dictionary/101", 200,
                R"j({"correlationId":"B","errors":[],"warnings":[{"message":"Dane niepełne"}],"items":[{"code":"X","name":"Y"}]})j");
    // The hook takes the place of the modal dialog loop: it receives the built window, plays the
    // user and returns the dialog result. Execute turns Accepted into true.
    TELPDictionariesUpdateViewProcess::DialogExec = [&](TfELPDictionariesUpdate& w) {
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Aktualizacja słowników ELP"));
        EXPECT_GE(w.width(), 600) << "at least 60 % of the main window";
        EXPECT_GE(w.height(), 420);
        EXPECT_EQ(w.chkRefreshAll->text(), QStringLiteral("Odśwież wszystkie"));
        EXPECT_EQ(w.btnUpdate->text(), QStringLiteral("Aktualizuj"));
        EXPECT_EQ(w.btnClose->text(), QStringLiteral("Zamknij"));
        QStringList headers;
        for (int c = 0; c < w.gtvStatus->Columns().Count(); ++c)
            headers << w.gtvStatus->Columns()[c]->DisplayTitle().trimmed();
        EXPECT_EQ(headers, (QStringList{"Lp.", QStringLiteral("Słownik"), QString(), "Informacja"}));
        // Both clicks are direct calls and the rows are checked right after them, so the whole
        // update has to be finished when the second click returns.
        w.chkRefreshAll->click();  // the user ticks it
        w.btnUpdate->click();
        TDataSet* ds = w.dsData()->DataSet();
        // An ASSERT macro returns without a value, which a lambda returning int does not allow, so
        // the null case is handled by hand.
        if (!ds) {
            ADD_FAILURE() << "no status data set";
            return int(QDialog::Rejected);
        }
        EXPECT_EQ(ds->RecordCount(), 3);
        EXPECT_EQ(w.gtvStatus->model()->rowCount(), 3);
        EXPECT_EQ(ds->FieldByName("Id")->AsString(), QStringLiteral("101")) << "the grid stands on the last row told";
        EXPECT_EQ(w.navStatus->InfoPanel()->text(), QStringLiteral("3 z 3"));
        // Expected rows in the carrier's order, with the stored status: 3 is an error, 1 is fine
        // and 2 is fine with warnings.
        const struct {
            const char* number;
            int status;
            const char* message;
        } rows[] = {{"1", 3, "Nie znaleziono procesu odczytu danych słownika."}, {"2", 1, "Ok."}, {"3", 2, "Ok. Uwaga: Dane niepełne"}};
        // Reads what the grid displays, while RowValue reads what the data set stores. That is how
        // a row can hold status 3 and still show an empty text in column 2.
        auto cell = [&](int r, int c) { return w.gtvStatus->model()->index(r, c).data().toString(); };
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(cell(r, 0), QString::fromLatin1(rows[r].number));
            EXPECT_EQ(ds->RowValue(r, ds->FieldByName("Status")).ToInt64(), rows[r].status) << r;
            EXPECT_EQ(cell(r, 2), QString()) << "the status shows as its picture only";
            EXPECT_FALSE(w.clmnStatus->ImageOf(ds->RowValue(r, ds->FieldByName("Status"))).isNull()) << r;
            EXPECT_EQ(cell(r, 3), QString::fromUtf8(rows[r].message)) << r;
        }
        EXPECT_EQ(cell(0, 1), QStringLiteral("125")) << "an unknown code is its own name";
        EXPECT_NE(cell(1, 1), QStringLiteral("82")) << "a known one has its name";
        EXPECT_EQ(w.edtProgress->text(), QStringLiteral("Zakończono aktualizację danych słowników."));
        EXPECT_EQ(w.pbProgress->value(), w.pbProgress->maximum());
        w.grab().save(QStringLiteral(ELP_PROGRESS_PNG_DIR "/dictionaries-update.png"));
        // a second run starts with an empty list
        fake.Answer("GET", "api/b2b/dictionary", 200, R"({"correlationId":"D","errors":[],"warnings":[],"codes":["82"]})");
        // The answer now lists one code. A count of 1, not 4, shows that the old rows were
        // dropped, and the data set taken before the first run is still the one in use.
        w.btnUpdate->click();
        EXPECT_EQ(ds->RecordCount(), 1);
        EXPECT_EQ(w.navStatus->InfoPanel()->text(), QStringLiteral("1 z 1"));
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(TELPDictionariesUpdateViewProcess().Execute(vm));
    // The hook is static and its lambda refers to this test's locals, so it must be cleared before
    // they go out of scope.
    TELPDictionariesUpdateViewProcess::DialogExec = nullptr;
    // One refresh for each of the two clicks on the update button.
    EXPECT_EQ(refresh->Runs, 2) << "the finders drop their data after each run";
    bool sinceBase = false;
    // One matching request is enough to set the flag.
    for (const QJsonValue& r : fake.Requests())
        sinceBase |= r.toObject().value("target").toString().contains("2000-01-01");
    EXPECT_TRUE(sinceBase) << "Odśwież wszystkie asks since 2000-01-01";
}

TEST_F(DictionariesWindow, RowsAreKeyedByTheUpperCasedCodeAndMessagesCutAt1000)
{
    auto* model = dynamic_cast<TELPDictionaryUpdateVM*>(vm.get());
    ASSERT_NE(model, nullptr);
    // One row is made for "abc". The status for "ABC" finds it and changes it, while "new" matches
    // nothing and gets a second row, so two rows remain. The new row keeps its code as it was
    // given, in lower case.
    model->Add("abc");
    model->Status("ABC", crsError, QString(1500, u'x'));
    model->Status("new", crsOk, QStringLiteral("Ok."));
    const auto& rows = vm->GetData()->StatusList();
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_EQ(rows[0]->Status(), 3);
    EXPECT_EQ(rows[0]->StatusText().size(), 1000);
    EXPECT_EQ(rows[1]->Id(), QStringLiteral("new"));
    EXPECT_EQ(rows[1]->Status(), 1);

    // a copied list does not follow its source
    TELPDictionariesUpdateModel copy;
    // The change to the source comes after Assign, so the old text in the copy proves that the
    // rows themselves were copied and not shared.
    copy.Assign(vm->GetData());
    rows[1]->SetStatusText(QStringLiteral("zmieniony"));
    EXPECT_EQ(copy.StatusList()[1]->StatusText(), QStringLiteral("Ok."));
    // Pictures exist for status 0 to 3; the first number past them gives a null icon instead of
    // failing.
    EXPECT_EQ(TfELPDictionariesUpdate::StatusImage(4).isNull(), true);
    for (int s = 0; s < 4; ++s)
        EXPECT_FALSE(TfELPDictionariesUpdate::StatusImage(s).pixmap(16, 16).isNull()) << s;
}
