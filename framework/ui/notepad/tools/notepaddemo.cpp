// A station chooser over a SQLite file: the notepad window as a user meets
// it. Typing searches the station names; "Wybierz" closes the window and the
// chosen key and name are printed ("<id>\t<name>"); closing prints nothing.
// A file that does not exist is created with a few stations. The window's
// place, size and columns are kept for the next run in the user's settings
// (notepaddemo/notepaddemo.ini).
//
//     notepaddemo <stations.sqlite>

#include "framework/ui/HbApplication.h"
#include "framework/ui/HbDbGridEhDecorators.h"
#include "framework/ui/grid/HbDBGridEH.h"
#include "framework/ui/notepad/HbNotepad.h"
#include "framework/ui/stores/HbFormStore.h"
#include "platform/os/KnownFolders.h"
#include <QDir>
#include "platform/db/SqlQuery.h"
#include <QDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>

namespace {
void CreateStations(TSqlConnection& conn)
{
    conn.ExecSQL("CREATE TABLE stacje (id INTEGER PRIMARY KEY, kod VARCHAR(10), nazwa VARCHAR(60))");
    const QList<QList<Variant>> rows = {{1, "KO", "KATOWICE"},     {2, "KR", "KRAKÓW GŁÓWNY"},
                                        {3, "WA", "WARSZAWA ZACHODNIA"}, {4, "LK", "ŁÓDŹ KALISKA"},
                                        {5, "GD", "GDAŃSK GŁÓWNY"}, {6, "KT", "KATOWICE LIGOTA"}};
    conn.StartTransaction();
    for (const auto& r : rows)
        conn.ExecSQL("INSERT INTO stacje VALUES (:id, :kod, :nazwa)", r);
    conn.Commit();
}
} // namespace

int main(int argc, char** argv)
{
    THbApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("notepaddemo"));
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: notepaddemo <stations.sqlite>\n");
        return 2;
    }
    int rc = 1;
    try {
        RegisterHbDbGridEhDecoratorsTypes();
        RegisterHbDBGridEHTypes();
        RegisterHbNotepadDataTypes();
        RegisterHbNotepadTypes();
        const bool exists = QFileInfo::exists(args[1]);
        TSqlConnection conn;
        conn.DriverName = QStringLiteral("SQLite");
        conn.Database = args[1];
        conn.Open();
        if (!exists)
            CreateStations(conn);
        TSqlQuery q;
        q.SetConnection(&conn);
        q.SetSQL(QStringLiteral("select id, kod, nazwa from stacje order by nazwa"));
        THbNotepad notepad;
        notepad.SetName(QStringLiteral("Stacje"));
        notepad.SetDefaultData(false);
        notepad.SetWindowTitle(QStringLiteral("Stacje"));
        // SQLite's texts are memo fields to the data layer: shown as text
        auto asText = [](TField* f, QString& text, bool) { text = f->AsString(); };
        notepad.Columns()->Add(QStringLiteral("ID"), QStringLiteral("Id"), 40)->SetFieldKind(HbNotepad::fkFieldID);
        notepad.Columns()->Add(QStringLiteral("KOD"), QStringLiteral("Kod"), 50)->OnGetText = asText;
        notepad.Columns()->Add(QStringLiteral("NAZWA"), QStringLiteral("Nazwa stacji"), 260)->OnGetText = asText;
        THbIniStoreHost store;
        const QString settings = SpecialFolderPath(THbSpecialFolder::AppData) + QStringLiteral("/notepaddemo");
        QDir().mkpath(settings);
        store.SetFileName(settings + QStringLiteral("/notepaddemo.ini"));
        store.ReadData();
        notepad.SetStoreHost(&store);
        notepad.SetStoreSection(QStringLiteral("Stacje"));
        notepad.SetDataOptionsClass(THbNotepadDataOptionsExternalDataSet::StaticClass());
        static_cast<THbNotepadDataOptionsExternalDataSet*>(notepad.DataOptions())->SetDataSet(&q);
        if (notepad.ExecuteModal(true, 0, QStringLiteral("NAZWA")) == QDialog::Accepted) {
            std::printf("%s\t%s\n", qPrintable(VarToStr(notepad.ColumnValue(QStringLiteral("ID")))),
                        notepad.ColumnValue(QStringLiteral("NAZWA")).ToString().toUtf8().constData());
            rc = 0;
        }
        notepad.FormRelease();
        store.WriteData();
    } catch (const Exception& e) {
        std::fprintf(stderr, "notepaddemo: %s\n", e.Message().toUtf8().constData());
        rc = 2;
    }
    UnregisterHbNotepadTypes();
    UnregisterHbNotepadDataTypes();
    return rc;
}
