// The data editor of a memory-table definition and its save to a file.

#include "framework/ui/grid/GridTestSupport.h"

#include "editor/model/widgets/HbDataEditor.h"
#include "framework/data/HbADMemTable.h"

#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Both tests call this, in whatever order they run; the static flag lets the registrations happen
// once per process.
void RegisterOnce()
{
    EnsureGridUnit();
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterHbDBUtilsTypes();
    RegisterHbDataSetCreatorTypes();
    RegisterHbADMemTableTypes();
    RegisterHbADDataSetCreatorsTypes();
    RegisterHbDBUtilsServices(GlobalContainer());
}

// Describes one text column of 20 characters in the creator, then fills its data store through a
// stream written by a separate table with the same column.
void Fill(THbADMemTableCreator& creator, const QStringList& names)
{
    THbFieldInfoItem* f = creator.FieldsInfo()->Add(QStringLiteral("NAZWA"));
    f->SetDataType(ftString);
    f->SetSize(20);
    TMemTable rows;
    rows.FieldDefs().Add(QStringLiteral("NAZWA"), ftString, 20);
    rows.CreateDataSet();
    for (const QString& n : names)
        rows.AppendRecord({Variant(n)});
    TMemoryStream ms;
    rows.SaveToStream(ms);
    // Writing leaves the position at the end of the stream; without the rewind the load would
    // start there and find no rows.
    ms.SetPosition(0);
    creator.DataStore()->LoadFromStream(ms);
}

// Opens a fresh data set from the creator, so the result shows what was stored and not what an
// editor's table held.
QStringList Stored(THbADMemTableCreator& creator)
{
    std::unique_ptr<TDataSet> ds(creator.CreateDataSet(nullptr));
    ds->Open();
    QStringList r;
    for (ds->First(); !ds->Eof(); ds->Next())
        r << ds->FieldByName(QStringLiteral("NAZWA"))->AsString();
    return r;
}

TEST(DataEditor, OkStoresTheRowsAndAnulujKeepsTheOldOnes)
{
    RegisterOnce();
    THbADMemTableCreator creator;
    Fill(creator, {QStringLiteral("Kraków")});
    // Both passes share one creator, and the cancelled one must come first: it has to leave Kraków
    // alone, so that the accepted pass ends with exactly Kraków and Gdańsk. A row leaking from the
    // first pass would show up as a second Gdańsk.
    for (int result : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        SCOPED_TRACE(result);
        QStringList menu;
        // The callback works on the form in place of a user, and the value it returns is taken as
        // the dialog's result.
        const bool done = EditMemoryDataSetCreatorData(&creator, [&](TfDataEditor* form) {
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Data editor"));
            for (QAction* a : form->PopupMenu()->actions())
                menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
            TDataSet* ds = form->DsData()->DataSet();
            ds->Append();
            ds->FieldByName(QStringLiteral("NAZWA"))->SetAsString(QStringLiteral("Gdańsk"));
            // left in insert state: OK posts it
            return result;
        });
        // True for both results, so the return value does not tell OK from cancel; only the stored
        // rows do.
        EXPECT_TRUE(done);
        EXPECT_EQ(menu, (QStringList{"Zaznacz wszystkie", "Odznacz wszystkie", "-", "Usuń zaznaczone wiersze", "-",
                                     "Kopiuj", "Wklej", "-", "Zapisz do pliku..."}));
        if (result == QDialog::Rejected)
            EXPECT_EQ(Stored(creator), QStringList{"Kraków"});
        else
            EXPECT_EQ(Stored(creator), (QStringList{"Kraków", "Gdańsk"}));
    }
}

TEST(DataEditor, SaveToFileReplacesTheFileWhole)
{
    RegisterOnce();
    QTemporaryDir dir;
    THbADMemTable table;
    table.FieldDefs().Add(QStringLiteral("NAZWA"), ftString, 20);
    table.CreateDataSet();
    table.AppendRecord({Variant(QStringLiteral("Opole"))});
    const QString file = dir.filePath(QStringLiteral("zbior.xml"));
    QString target = file;
    // The callback supplies the file name. It captures target by reference, so changing that
    // variable redirects the same process on its next run.
    IPtr<IHbProcess> save(new THbDataSetSaveToFileProcess(&table, [&](QString& name) {
        name = target;
        return true;
    }));
    ASSERT_TRUE(save->Available());
    save->Execute();
    // No fields are defined here; the structure has to come from the file along with the row.
    THbADMemTable back;
    back.LoadFromFile(file);
    EXPECT_EQ(back.RecordCount(), 1);

    // A folder that does not exist: the error, and the old file stays.
    target = dir.filePath(QStringLiteral("brak/zbior.xml"));
    EXPECT_THROW(save->Execute(), EFCreateError);
    EXPECT_TRUE(QFile::exists(file));

    // A plain data set offers no stream storage.
    TMemTable plain;
    IPtr<IHbProcess> none(new THbDataSetSaveToFileProcess(&plain, [](QString&) { return false; }));
    EXPECT_FALSE(none->Available());
}

}  // namespace
