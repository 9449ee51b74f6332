/*
 * Lets a user edit the rows of a memory table definition in a grid dialog and save them to a file.
 * EditMemoryDataSetCreatorData makes a data set from the creator, shows it in the dialog and, on
 * acceptance, carries the rows through a memory stream into the creator's store. The dialog builds
 * its menu once, in the constructor, and refreshes the state of the grid commands whenever the
 * menu opens. The save process holds a plain pointer to a data set it does not own, so a small
 * watcher clears that pointer when the data set is freed.
 */
#include "editor/model/widgets/HbDataEditor.h"

#include "framework/data/HbADMemTable.h"
#include "platform/rtl/Streams.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMenu>
#include <QSaveFile>
#include <QVBoxLayout>

// ---------------------------------------------------------------- save to file

class THbDataSetSaveToFileProcess::Watch : public TComponent {
public:
    explicit Watch(THbDataSetSaveToFileProcess* process) : FProcess(process) {}

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        // Notifications can concern other components and operations, so only the removal of the
        // watched data set clears the pointer; Available then answers false.
        if (operation == opRemove && component == FProcess->FDataSet)
            FProcess->FDataSet = nullptr;
    }

private:
    THbDataSetSaveToFileProcess* FProcess;
};

THbDataSetSaveToFileProcess::THbDataSetSaveToFileProcess(TDataSet* dataSet, TFileNameGetter getter)
    : FDataSet(dataSet), FGetter(std::move(getter)), FWatch(new Watch(this))
{
    if (!FDataSet || !FGetter)
        throw EArgumentNilException(QStringLiteral("THbDataSetSaveToFileProcess needs a data set and a file name"));
    // From here on the data set tells the watch when it is freed, which is why a plain null test
    // is enough later.
    FWatch->FreeNotification(FDataSet);
}

THbDataSetSaveToFileProcess::~THbDataSetSaveToFileProcess()
{
    // A data set that outlives the process must forget the watch before the watch is deleted, or
    // it would notify a dead object.
    if (FDataSet)
        FWatch->RemoveFreeNotification(FDataSet);
    delete FWatch;
}

IPtr<IHbStreamStored> DataSetStreamStored(TDataSet* dataSet)
{
    // The cast gives null for a null data set too, so callers need to test only the result.
    if (auto* table = dynamic_cast<TCustomHbADMemTable*>(dataSet))
        return table->StreamStored();
    return nullptr;
}

bool THbDataSetSaveToFileProcess::Available()
{
    return FDataSet && DataSetStreamStored(FDataSet);
}

void THbDataSetSaveToFileProcess::Execute()
{
    if (!Available())
        return;
    QString name;
    if (!FGetter(name) || name.isEmpty())
        return;
    // The data is serialized to memory first, so an error there comes before any file is opened.
    TMemoryStream ms;
    DataSetStreamStored(FDataSet)->SaveToStream(ms);
    QSaveFile f(name);
    // Order matters: open, write every byte, then commit. A short write skips the commit, and
    // QSaveFile then discards its temporary file.
    if (!f.open(QIODevice::WriteOnly) || f.write(ms.Data()) != ms.Data().size() || !f.commit())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(name, f.errorString()));
}

// ---------------------------------------------------------------- the form

TfDataEditor::TfDataEditor(TDataSet* dataSet, QWidget* parent)
    : QDialog(parent), FDsData(new TDataSource), FGrid(new THbDBGridEh(this)), FPopup(new QMenu(this))
{
    setWindowTitle(QStringLiteral("Data editor"));
    setObjectName(QStringLiteral("fDataEditor"));
    FDsData->SetName(QStringLiteral("dsData"));
    FDsData->SetDataSet(dataSet);
    FGrid->SetOptions(FGrid->Options() + TDBGridOptions{dgMultiSelect});
    FGrid->SetDataSource(FDsData);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FGrid);
    layout->addWidget(buttons);

    // The list and both lambdas hold the process through IPtr. Availability is read each time the
    // menu opens and once more on the click, since the data may have changed in between.
    auto addProcess = [this](THbDbGridEhProcess* process, const QString& caption, const QString& hint) {
        IPtr<IHbProcess> p(process);
        FGridProcesses.push_back(p);
        QAction* a = FPopup->addAction(caption);
        a->setToolTip(hint);
        a->setStatusTip(hint);
        connect(a, &QAction::triggered, this, [p] {
            if (p->Available())
                p->Execute();
        });
        connect(FPopup, &QMenu::aboutToShow, a, [a, p] { a->setEnabled(p->Available()); });
    };
    addProcess(new THbDbGridEhRowsSelectAll(FGrid), QStringLiteral("Zaznacz wszystkie"),
               QStringLiteral("Zaznaczenie wszystkich wierszy w tabeli"));
    addProcess(new THbDbGridEhRowsSelectNone(FGrid), QStringLiteral("Odznacz wszystkie"),
               QStringLiteral("Odznaczenie wszystkich pozycji w tabeli"));
    FPopup->addSeparator();
    auto* del = new THbDbGridEhDeleteSelectedRows(FGrid);
    addProcess(del, QStringLiteral("Usuń zaznaczone wiersze"),
               QStringLiteral("Usunięcie wszystkich zaznaczonych pozycji w tabeli"));
    FPopup->addSeparator();
    auto* copy = new THbDBGridEhCopyToClipboardAction(this);
    copy->SetGrid(FGrid);
    FPopup->addAction(copy);
    FPaste = new THbPasteToDataSetAction(this);
    FPaste->SetGrid(FGrid);
    FPaste->Process()->Parser()->Options()->Format()->SetDateFormat(QStringLiteral("yyyy/MM/dd"));
    FPopup->addAction(FPaste);
    // These two actions are not run through addProcess, so they are refreshed here, just before
    // the menu shows.
    connect(FPopup, &QMenu::aboutToShow, this, [copy, this] {
        copy->Update();
        FPaste->Update();
    });
    FPopup->addSeparator();
    FSaveAction = FPopup->addAction(QStringLiteral("Zapisz do pliku..."));
    FSaveAction->setToolTip(QStringLiteral("Zapisanie zbioru danych do pliku"));
    FSaveAction->setStatusTip(FSaveAction->toolTip());
    // The process is looked up at the click because SetSaveToFileProcess is called after
    // construction; with none set, the click does nothing.
    connect(FSaveAction, &QAction::triggered, this, [this] {
        if (FSaveProcess && FSaveProcess->Available())
            FSaveProcess->Execute();
    });
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { FPopup->popup(FGrid->viewport()->mapToGlobal(at)); });
    resize(600, 400);
}

TfDataEditor::~TfDataEditor()
{
    FGridProcesses.clear();
    // The grid goes before the data source it reads from. Deleting a child removes it from its Qt
    // parent, so the dialog won't delete it again; the data source has no parent and needs its own
    // delete.
    delete FGrid;
    FGrid = nullptr;
    delete FDsData;
}

bool EditMemoryDataSetCreatorData(THbCustomADMemTableCreator* creator, const std::function<int(TfDataEditor*)>& run)
{
    if (!creator)
        return false;
    IPtr<IHbStreamStored> store = creator->DataStore();
    if (!store)
        return false;
    // Declared before the form and so destroyed after it, because the form's grid and save process
    // point to this data set.
    std::unique_ptr<TDataSet> dataSet(creator->CreateDataSet(nullptr));
    dataSet->Open();
    TfDataEditor form(dataSet.get());
    form.SetSaveToFileProcess(IPtr<IHbProcess>(new THbDataSetSaveToFileProcess(dataSet.get(), [&form](QString& name) {
        name = QFileDialog::getSaveFileName(&form, QStringLiteral("Zapis zbioru danych..."), QString(),
                                            QStringLiteral("Pliki XML (*.xml)"));
        return !name.isEmpty();
    })));
    const int result = run ? run(&form) : form.exec();
    // A cancelled edit still returns true: false means only that there was nothing to edit.
    if (result != QDialog::Accepted)
        return true;
    // Posts a row still being edited, so that its values are among the rows written below.
    if (dataSet->State() == dsEdit || dataSet->State() == dsInsert)
        dataSet->Post();
    TMemoryStream ms;
    IPtr<IHbStreamStored> own = DataSetStreamStored(dataSet.get());
    if (own)
        own->SaveToStream(ms);
    else if (auto* table = dynamic_cast<TMemTable*>(dataSet.get()))
        table->SaveToStream(ms);
    // Loading starts at the stream's current position, so it is moved back from the end of the
    // written data.
    ms.SetPosition(0);
    store->LoadFromStream(ms);
    return true;
}
