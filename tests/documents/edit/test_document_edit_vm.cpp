/*
 * Tests the view-models that stand between the editor and a document, using a small view-model
 * with one structure section and one wagon list. The fixture builds a document with three rows and
 * hands it over by pointer, so the document must outlive the view-model. Changes made through data
 * sets, sections or copy-down are then checked in the document itself, and changes to the document
 * in the data sets. The section that has the focus is kept in a holder shared by all sections of
 * one view-model.
 */
#include "SampleDocument.h"
#include "documents/edit/uDocumentEditVM.Objects.h"
#include "platform/clipboard/Clipbrd.h"
#include "platform/di/Container.h"
#include "platform/db/DB.h"
#include <QClipboard>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

// A note that is a carrier shipment: ShipmentClear is all the editors call.
class TSampleShipment : public TSampleDocument, public virtual IELPShipmentData {
    HB_CLASS(TSampleShipment, TSampleDocument)
public:
    // The class inherits the interface methods from two sides, so queries are passed on explicitly
    // to the document base.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TSampleDocument::QueryInterface(iid, obj); }
    // The constant -1 means that references are not counted. The shipment can therefore be a local
    // variable, and its owner decides when it goes.
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    uint32_t CalcCheckSum(IHbCheckSum32*, uint32_t v) override { return v; }
    QString ShipmentId = QStringLiteral("S-1");
    bool GetGroup() override { return false; }
    QString GetGroupId() override { return QString(); }
    QString GetShipmentId() override { return ShipmentId; }
    void SetGroup(bool) override {}
    void SetGroupId(const QString&) override {}
    void SetShipmentId(const QString& v) override { ShipmentId = v; }
    int AttachmentsCount() override { return 0; }
    QStringList AttachmentFileNames() override { return {}; }
    void BehalfOfParams(QString&, QString&, int32_t&) override {}
    QString DispatchStationAdministration() override { return QString(); }
    QString DispatchStationCode() override { return QString(); }
    TDateTime GetSendDate() override { return TDateTime(); }
    QString GetSendNumber() override { return QString(); }
    QString GetShipmentStatus() override { return QString(); }
    void SetSendDate(TDateTime) override {}
    void SetSendNumber(const QString&) override {}
    void SetShipmentStatus(const QString&) override {}
    // ShipmentId starts as "S-1", so an empty text afterwards proves that this was called.
    void ShipmentClear() override { ShipmentId.clear(); }
    QString ShipmentIdFmt() override { return ShipmentId; }
    QString ShipmentNumber() override { return QString(); }
};

class TSampleDataFactory : public TInterfacedObject, public virtual IDocumentEditDataFactory {
public:
    HB_INTERFACED_OBJECT_METHODS
    QString DocumentId() override { return QStringLiteral("ltSample"); }
    // The title records which flag arrived, and the caller becomes the owner of the new document.
    TDocumentEditData* Produce(bool ALoadDefaultData) override
    {
        auto* d = THbBoundObject::Create<TSampleDocument>();
        d->Title = ALoadDefaultData ? QStringLiteral("default") : QString();
        return d;
    }
};

class TCountingCopyDown : public TInterfacedObject, public virtual IDocumentCopyItemsDownProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Execute(const IPtr<IDocumentDataSetEditVM>&, const QStringList&, int) override { return true; }
};

// The view-model of the sample document: its consignee and its wagon list.
class TSampleEditViewModel : public TDocumentEditViewModel {
public:
    // Neither doc nor the counter is owned: the view-model keeps the document pointer and the
    // function below writes through copyDownMade, so both must outlive it.
    TSampleEditViewModel(TSampleDocument* doc, const IPtr<IHbRvDataSectionsFactory>& sections, int* copyDownMade)
        : TDocumentEditViewModel(IPtr<IDocumentEditDataFactory>(new TSampleDataFactory()), sections), FDoc(doc)
    {
        Consignee = CreateSectionViewModel(doc->Consignee.get());
        // The list gets the same holder that serves the document view-model, so entering the list
        // replaces the consignee as the current section.
        Wagons = IPtr<TDocumentDataSetEditVM>(new TDocumentDataSetEditVM(
            &doc->Wagons, CurrentSectionHolder(), sections,
            [copyDownMade] {
                ++*copyDownMade;
                return IPtr<IDocumentCopyItemsDownProcess>(new TCountingCopyDown());
            },
            QStringLiteral("Wagons")));
        // Adds the list to those that the document view-model holds during an update and posts in
        // PostData.
        AddDataSetEditVM(IPtr<IDocumentDataSetEditVM>(Wagons.get()));
    }
    IPtr<IDocumentWorkbookVM> CreateWorkbook() override { return nullptr; }
    TDocumentEditData* EditDataObject() override { return FDoc; }

    IPtr<IDocumentSectionEditVM> Consignee;
    IPtr<TDocumentDataSetEditVM> Wagons;

private:
    TSampleDocument* FDoc;
};

class DocumentEditVM : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterSampleDocumentTypes();
        // The factory has to be registered before it is resolved a few lines below.
        RegisterHbRvDataSections(FContainer);
        FDoc.reset(THbBoundObject::Create<TSampleDocument>());
        // Gives the rows the masses 1000, 2000 and 3000, so a value copied between rows can be
        // recognised.
        for (int i = 0; i < 3; ++i)
            FDoc->AddWagon(QStringLiteral("3151000000%1").arg(i), 1000 * (i + 1));
        FVM = IPtr<TSampleEditViewModel>(
            new TSampleEditViewModel(FDoc.get(), FContainer.Resolve<IHbRvDataSectionsFactory>(), &FCopyDownMade));
    }
    // The view-model points into the document and goes first. The order of the members below would
    // do the same, as the last one declared is destroyed first.
    void TearDown() override { FVM.reset(); }

    TContainer FContainer;
    std::unique_ptr<TSampleDocument> FDoc;
    int FCopyDownMade = 0;
    IPtr<TSampleEditViewModel> FVM;
};

} // namespace

// Outside an update a data set follows the list at once; inside one it stands still and catches up
// at the end.
TEST_F(DocumentEditVM, UpdateBracketHoldsTheGridsAndRefreshesThemOnce)
{
    // An EndUpdate without a BeginUpdate leaves the count at 0. If it fell to -1, the next
    // BeginUpdate would only bring it back to 0.
    FVM->EndUpdate();
    EXPECT_EQ(FVM->UpdateCount(), 0);
    TDataSet* ds = FVM->Wagons->CreateDataSet(nullptr);
    EXPECT_TRUE(ds->Active());
    EXPECT_EQ(ds->RecordCount(), 3);
    EXPECT_NE(ds->FindField(QStringLiteral("Marker")), nullptr) << "public columns are fields";
    EXPECT_EQ(ds->FindField(QStringLiteral("Secret")), nullptr) << "only column properties are fields";
    FDoc->AddWagon(QStringLiteral("4"));
    EXPECT_EQ(ds->RecordCount(), 4) << "tracking: the rows follow the list";
    FVM->BeginUpdate();
    EXPECT_TRUE(FVM->Updating());
    EXPECT_TRUE(ds->ControlsDisabled());
    FDoc->AddWagon(QStringLiteral("5"));
    // The list has five rows by now, but the data set still shows the four from before the update.
    EXPECT_EQ(ds->RecordCount(), 4);
    FVM->EndUpdate();
    EXPECT_FALSE(FVM->Updating());
    EXPECT_FALSE(ds->ControlsDisabled());
    EXPECT_EQ(ds->RecordCount(), 5);
}

// A data set with an owner is freed by it, and one made with nullptr is left to the view-model.
TEST_F(DocumentEditVM, DataSetsBelongToTheirOwnerOrToTheViewModel)
{
    auto* owner = new TComponent();
    TDataSet* owned = FVM->Wagons->CreateDataSet(owner);
    EXPECT_EQ(owned->Owner(), owner);
    delete owner;
    FVM->Wagons->CreateDataSet(nullptr);
    // The entry of the freed data set stays in the list with a null pointer, so loops over
    // DataSets have to check for it.
    ASSERT_EQ(FVM->Wagons->DataSets().size(), 2);
    EXPECT_EQ(FVM->Wagons->DataSets()[0]->DataSet(), nullptr);
    FVM->BeginUpdate();  // a data set its owner freed is passed by
    FVM->EndUpdate();
    FVM->PostData();
}

// The edited value sits in the data set until it is posted. PostData does that for an open edit,
// which writes the text into the row and returns the state to browsing.
TEST_F(DocumentEditVM, PostDataPostsAnEditedRow)
{
    TDataSet* ds = FVM->Wagons->CreateDataSet(nullptr);
    ds->First();
    ds->Edit();
    ds->FieldByName(QStringLiteral("Owner"))->SetAsString(QStringLiteral("PKP"));
    FVM->PostData();
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(FDoc->Wagons[0]->Owner, QStringLiteral("PKP"));
}

TEST_F(DocumentEditVM, NewDataDocumentIdAndIndividualData)
{
    EXPECT_EQ(FVM->DocumentId(), QStringLiteral("ltSample"));
    std::unique_ptr<TDocumentEditData> a(FVM->CreateNewData(true));
    std::unique_ptr<TDocumentEditData> b(FVM->CreateNewData(false));
    EXPECT_EQ(static_cast<TSampleDocument*>(a.get())->Title, QStringLiteral("default"));
    EXPECT_EQ(static_cast<TSampleDocument*>(b.get())->Title, QString());
    FVM->ClearIndividualData();  // no shipment: nothing

    TSampleShipment shipment;
    int made = 0;
    // Declared after the shipment and the counter, so it is destroyed before the two locals it
    // points to.
    IPtr<TSampleEditViewModel> vm(new TSampleEditViewModel(&shipment, FContainer.Resolve<IHbRvDataSectionsFactory>(), &made));
    vm->ClearIndividualData();
    EXPECT_EQ(shipment.ShipmentId, QString());
}

// Entering a section makes it current for the whole document, and the last one entered wins.
TEST_F(DocumentEditVM, TheFocusedSectionAndItsHolder)
{
    EXPECT_EQ(FVM->CurrentSection(), nullptr);
    FVM->Consignee->Enter();
    EXPECT_EQ(FVM->CurrentSection().get(), FVM->Consignee.get());
    FVM->Wagons->Section()->Enter();
    EXPECT_EQ(FVM->CurrentSection().get(), FVM->Wagons->Section().get());
    IPtr<IDocumentSectionEditVM> viaQuery;
    // The data-set view-model answers a query for the section interface with its inner section,
    // not with itself, so both ways lead to one object.
    ASSERT_TRUE(Supports<IDocumentSectionEditVM>(static_cast<IInterface*>(static_cast<IDocumentDataSetEditVM*>(FVM->Wagons.get())), &viaQuery));
    EXPECT_EQ(viaQuery.get(), FVM->Wagons->Section().get());
    // Keeps the holder alive beyond the view-model, as a section or a toolbar might, to see that
    // it no longer names a section.
    IPtr<IDocumentEditCurrentSection> holder = FVM->CurrentSectionHolder();
    FVM.reset();
    EXPECT_EQ(holder->GetValue(), nullptr) << "the document view-model empties the holder";
}

// A structure counts as one row, while a list's row count is read from the list and drops to 0
// when it is cleared.
TEST_F(DocumentEditVM, RowsPasteColumnsAndFocusCallback)
{
    EXPECT_EQ(FVM->Consignee->RowCount(), 1);
    EXPECT_EQ(FVM->Wagons->Section()->RowCount(), 3);
    EXPECT_EQ(FVM->Wagons->Count(), 3);
    FDoc->Wagons.Clear();
    EXPECT_EQ(FVM->Wagons->Section()->RowCount(), 0);

    // structure: no column, no default property, no value names
    EXPECT_EQ(FVM->Consignee->PasteValueName(), QString());
    EXPECT_TRUE(FVM->Consignee->PasteAddRows());
    // A value name has the form property=caption. With no column chosen and no default property,
    // the first one supplies the name to paste into.
    FVM->Consignee->SetValueNames({QStringLiteral("City=Miasto"), QStringLiteral("Name=Nazwa")});
    EXPECT_EQ(FVM->Consignee->PasteValueName(), QStringLiteral("City"));
    EXPECT_EQ(FVM->Consignee->GetValueNames().first(), QStringLiteral("City=Miasto"));
    // list: its PasteDefaultProp property, whatever the value names
    IPtr<IDocumentSectionEditVM> rows = FVM->Wagons->Section();
    rows->SetValueNames({QStringLiteral("Number=Nr")});
    EXPECT_EQ(rows->PasteValueName(), QStringLiteral("Notes"));
    // The match ignores case: "notes" is the default property Notes, and pasting there may add
    // rows. Number, chosen next, is a different column and may not.
    rows->SetCurrentValueName(QStringLiteral("notes"));
    EXPECT_TRUE(rows->PasteAddRows());
    rows->SetCurrentValueName(QStringLiteral("Number"));
    EXPECT_EQ(rows->PasteValueName(), QStringLiteral("Number"));
    EXPECT_FALSE(rows->PasteAddRows());
    EXPECT_TRUE(rows->DataHasWagonNum());
    EXPECT_TRUE(rows->DataPropIsWagonNum(QStringLiteral("Number")));
    EXPECT_EQ(rows->Prefix(), QStringLiteral("Wagons"));
    EXPECT_EQ(FVM->Consignee->Prefix(), QStringLiteral("Consignee."));

    rows->ChangeCurrentItem(1, QStringLiteral("x"));  // no callback yet
    int row = -1;
    QString field;
    // The function refers to the local variables above, so the section must not call it after this
    // test has ended.
    rows->SetCurrentItemProc([&](int r, const QString& f) { row = r; field = f; });
    rows->ChangeCurrentItem(2, QStringLiteral("MassNetto"));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(field, QStringLiteral("MassNetto"));
}

// The clipboard is read back through the section data, so the check covers what another editor
// would receive.
TEST_F(DocumentEditVM, CopyPutsTheSectionAloneOnTheClipboard)
{
    ASSERT_TRUE(EnsureGuiApp());
    // Plain text put there beforehand shows that Copy replaces the whole content; hasText would
    // otherwise remain true.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    FDoc->Consignee->Name = QStringLiteral("Żuraw");
    FVM->Consignee->Copy();
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    EXPECT_FALSE(m->hasText());
    IPtr<THbRvDataSections> d(new THbRvDataSections());
    d->LoadFromClipboard();
    EXPECT_EQ(d->GetDataId(), QString());
    EXPECT_EQ(d->GetSectionText(QStringLiteral("Consignee.Name")), QStringLiteral("Żuraw"));
    EXPECT_FALSE(d->HasSectionPrefixText(QStringLiteral("Wagons+")));
    EXPECT_FALSE(Clipboard().Opened());

    FVM->Wagons->Section()->Copy();
    // The same object is loaded a second time, so the missing consignee name also proves that
    // loading discards the earlier content.
    d->LoadFromClipboard();
    EXPECT_EQ(SectionsIndexCount(d.get(), QStringLiteral("Wagons+")), 3);
    EXPECT_FALSE(d->HasSectionText(QStringLiteral("Consignee.Name")));
    FVM->Wagons->Section()->Clear();
    EXPECT_EQ(FDoc->Wagons.Count(), 0);
}

// Values go from the given row to the rows after it, for the named columns and no others.
TEST_F(DocumentEditVM, CopyDownWritesTheFollowingRowsOnly)
{
    FDoc->Wagons[0]->Owner = QStringLiteral("DB");
    FDoc->Wagons[2]->Owner = QStringLiteral("last");
    // Row 2 is the last, so there is no row to write to.
    FVM->Wagons->CopyItemsDown({QStringLiteral("Owner")}, 2);
    EXPECT_EQ(FDoc->Wagons[2]->Owner, QStringLiteral("last"));
    EXPECT_EQ(FDoc->Wagons[1]->Owner, QString()) << "from the last row nothing changes";

    // The valid MassNetto is not written either: row 1 keeps 2000 instead of taking 1000, so one
    // unknown name cancels the whole call.
    FVM->Wagons->CopyItemsDown({QStringLiteral("MassNetto"), QStringLiteral("NoSuchField")}, 0);
    EXPECT_EQ(FDoc->Wagons[1]->MassNetto, 2000) << "an unknown name writes nothing";

    // Starting at row 0, the owner "DB" and the mass 1000 reach rows 1 and 2, and the "last" set
    // above is overwritten. Number is not named and stays different in each row.
    FVM->Wagons->CopyItemsDown({QStringLiteral("Owner"), QStringLiteral("MassNetto")}, 0);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(FDoc->Wagons[i]->Owner, QStringLiteral("DB"));
        EXPECT_EQ(FDoc->Wagons[i]->MassNetto, 1000);
        EXPECT_NE(FDoc->Wagons[i]->Number, FDoc->Wagons[0]->Number);
    }
    EXPECT_EQ(FCopyDownMade, 0);
    // The process object is made on first request and then kept: copying down left the counter at
    // 0, and two requests raise it to 1.
    IPtr<IDocumentCopyItemsDownProcess> p = FVM->Wagons->CopyItemsDownProcess();
    EXPECT_EQ(FVM->Wagons->CopyItemsDownProcess().get(), p.get());
    EXPECT_EQ(FCopyDownMade, 1);
}

// The interface is a template, so its id has to differ per data class. With a shared id, the query
// for the wagon type would succeed and return a pointer to the wrong kind of data.
TEST_F(DocumentEditVM, StructureViewModel)
{
    IPtr<TStructViewModel<TSampleConsignee>> vm(new TStructViewModel<TSampleConsignee>(FDoc->Consignee.get(), FVM->Consignee));
    IPtr<IStructViewModel<TSampleConsignee>> intf;
    ASSERT_TRUE(Supports<IStructViewModel<TSampleConsignee>>(static_cast<IInterface*>(vm.get()), &intf));
    EXPECT_EQ(intf->GetData(), FDoc->Consignee.get());
    EXPECT_EQ(intf->Section().get(), FVM->Consignee.get());
    EXPECT_FALSE(IStructViewModel<TSampleConsignee>::IID == IStructViewModel<TSampleWagon>::IID);
    IPtr<IStructViewModel<TSampleWagon>> other;
    EXPECT_FALSE(Supports<IStructViewModel<TSampleWagon>>(static_cast<IInterface*>(vm.get()), &other));
}
