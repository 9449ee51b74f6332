// The workbook view-model over a small shipment document: documents and
// navigation, load and save through a store double (files written whole or
// not at all), change detection, the save question, saved defaults and the
// print data (golden file, checked by xmllint).

#include "EditFixtures.h"
#include "documents/edit/uDocumentEdit.Transfer.h"
#include "platform/rtl/Exceptions.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace editfx;

namespace {

class TBookParty : public THbBoundObject {
    HB_CLASS(TBookParty, THbBoundObject)
public:
    QString Name, Station;
};

class TBookRow : public THbBoundObject {
    HB_CLASS(TBookRow, THbBoundObject)
public:
    QString Number;
    int32_t Mass = 0;
};

// A shipment: the title, consignee and wagons of the sample, printed fields
// of its own, and the shipment id the carrier gives.
class TBookDocument : public TSampleDocument, public virtual IELPShipmentData {
    HB_CLASS(TBookDocument, TSampleDocument)
public:
    TBookDocument() { Party.reset(THbBoundObject::Create<TBookParty>()); }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TSampleDocument::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    QString Sender;
    int32_t Weight = 0;
    TSampleKind Kind = skPlain;
    bool Paid = false;
    std::unique_ptr<TBookParty> Party;
    TObjectList<TBookRow> Rows{true};
    QStringList SealSigns;
    QString ShipmentId;

    TBookParty* GetParty() const { return Party.get(); }
    uint32_t CalcCheckSum(IHbCheckSum32* s, uint32_t v) override
    {
        v = s->Calc(Title, v);
        v = s->Calc(Consignee->Name, v);
        v = s->Calc(Consignee->City, v);
        return s->Calc(ShipmentId, v);
    }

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
    void ShipmentClear() override { ShipmentId.clear(); }
    QString ShipmentIdFmt() override { return ShipmentId; }
    QString ShipmentNumber() override { return QString(); }
    QStringList Verified;
    void Verify(const QString& f, bool) override { Verified << f; }

protected:
    void AssignTo(TPersistent* dest) const override
    {
        auto* d = dynamic_cast<TBookDocument*>(dest);
        if (!d)
            return TSampleDocument::AssignTo(dest);
        d->Title = Title;
        d->Consignee->Name = Consignee->Name;
        d->Consignee->City = Consignee->City;
        d->ShipmentId = ShipmentId;
        d->Sender = Sender;
    }
};

void RegisterBook()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterSampleDocumentTypes();
    ClassRegistrar<TBookParty>()
        .Field<QString>(QStringLiteral("Name"), &TBookParty::Name)
        .Attr<FieldNameAttribute>(QStringLiteral("ODBIORCA"))
        .Field<QString>(QStringLiteral("Station"), &TBookParty::Station);
    THbBoundObject::RegisterFactory<TBookParty>();
    ClassRegistrar<TBookRow>()
        .Field<QString>(QStringLiteral("Number"), &TBookRow::Number)
        .Attr<FieldNameAttribute>(QStringLiteral("WAGON_%d"))
        .Field<int32_t>(QStringLiteral("Mass"), &TBookRow::Mass)
        .Attr<FieldNameAttribute>(QStringLiteral("MASA_%d"));
    THbBoundObject::RegisterFactory<TBookRow>();
    using D = TBookDocument;
    ClassRegistrar<D>()
        .Field<QString>(QStringLiteral("Sender"), &D::Sender)
        .Attr<FieldNameAttribute>(QStringLiteral("NADAWCA"))
        .Field<int32_t>(QStringLiteral("Weight"), &D::Weight)
        .Attr<FieldNameAttribute>(QStringLiteral("MASA"))
        .Field<TSampleKind>(QStringLiteral("Kind"), &D::Kind)
        .Attr<FieldNameAttribute>(QStringLiteral("RODZAJ"))
        .Field<bool>(QStringLiteral("Paid"), &D::Paid)
        .Attr<FieldNameAttribute>(QStringLiteral("OPLACONO"))
        .Field<QString>(QStringLiteral("ShipmentId"), &D::ShipmentId)
        .Property<TBookParty*>(QStringLiteral("Party"), &D::GetParty);
    {
        auto* ti = new TypeInfo;
        ti->Name = QStringLiteral("TArray<TBookRow>");
        ti->Kind = tkDynArray;
        ti->ClassType = TBookRow::StaticClass();
        PropertyInfo& p = D::StaticClass()->AddProperty(QStringLiteral("Rows"), ti);
        auto a = std::make_shared<THbArrayPropertyAccess>();
        a->Items = [](const TObject* o) {
            QList<TObject*> r;
            for (TBookRow* w : static_cast<const D*>(o)->Rows)
                r << w;
            return r;
        };
        p.Attributes.push_back(a);
    }
    {
        auto* ti = new TypeInfo;
        ti->Name = QStringLiteral("TArray<string>");
        ti->Kind = tkDynArray;
        ti->ElementType = TypeInfoOf<QString>::Get();
        PropertyInfo& p = D::StaticClass()->AddProperty(QStringLiteral("SealSigns"), ti);
        auto a = std::make_shared<THbArrayPropertyAccess>();
        a->Texts = [](const TObject* o) { return static_cast<const D*>(o)->SealSigns; };
        p.Attributes.push_back(a);
        p.Attributes.push_back(std::make_shared<FieldNameAttribute>(QStringLiteral("PLOMBA_%d")));
    }
    THbBoundObject::RegisterFactory<D>();
}

// One line per document: title, consignee name and city, shipment id.
class TLineStorage : public TInterfacedObject, public virtual IELPDocumentsStorage {
public:
    HB_INTERFACED_OBJECT_METHODS
    bool FailSave = false;
    QStringList SavedIds;
    void Load(TDocumentEditDataList& list, TStream& stream) override
    {
        const QStringList lines = QString::fromUtf8(stream.ReadBytes(stream.Size() - stream.Position())).split(u'\n');
        if (lines.value(0) != u"BOOK")
            throw Exception(QStringLiteral("Nie udało się rozpoznać pliku."));
        for (int i = 1; i < lines.size(); ++i) {
            if (lines[i].isEmpty())
                continue;
            const QStringList f = lines[i].split(u'\t');
            auto* d = THbBoundObject::Create<TBookDocument>();
            d->Title = f.value(0);
            d->Consignee->Name = f.value(1);
            d->Consignee->City = f.value(2);
            d->ShipmentId = f.value(3);
            list.Add(d);
        }
    }
    void Save(const TDocumentEditDataList& list, TStream& stream, const QString& id) override
    {
        if (FailSave)
            throw Exception(QStringLiteral("no room"));
        SavedIds << id;
        QByteArray out = "BOOK\n";
        for (TDocumentEditData* e : list)
            out += Line(static_cast<TBookDocument*>(e));
        stream.WriteBytes(out);
    }
    void SaveDoc(TDocumentEditData* doc, TStream& stream, const QString& id) override
    {
        SavedIds << id;
        stream.WriteBytes("BOOK\n" + Line(static_cast<TBookDocument*>(doc)));
    }

private:
    static QByteArray Line(TBookDocument* d)
    {
        return QStringList{d->Title, d->Consignee->Name, d->Consignee->City, d->ShipmentId}.join(u'\t').toUtf8() + '\n';
    }
};

class TSaveDialog : public TInterfacedObject, public virtual IQDSaveFileNameProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    QString Proposed, Answer;
    int Shown = 0;
    bool Execute() override
    {
        ++Shown;
        if (Answer.isEmpty())
            return false;
        FName = Answer;
        return true;
    }
    QString GetFileName() override { return FName; }
    void SetFileName(const QString& v) override
    {
        Proposed = v;
        FName = v;
    }

private:
    QString FName;
};

class TRecentFiles : public TInterfacedObject, public virtual IHbLastFilesNames {
public:
    HB_INTERFACED_OBJECT_METHODS
    QStringList Files;
    QString GetJumpListId() override { return QString(); }
    int GetMaxCount() override { return 20; }
    void SetJumpListId(const QString&) override {}
    void SetMaxCount(int) override {}
    QStringList GetFileList() override { return Files; }
    void AddLastFile(const QString& f) override { Files.prepend(f); }
    void AddChangedProcess(const IPtr<IHbAsceticProcess>&) override {}
    void SetFileList(const QStringList& v) override { Files = v; }
};

class TAnswer : public TInterfacedObject, public virtual IHbModalResultProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TAnswer(TModalResult r) : FResult(r) {}
    TModalResult Execute() override { return FResult; }

private:
    TModalResult FResult;
};

class TSaveQuestion : public TInterfacedObject, public virtual IHbModalResultProcessFactory {
public:
    HB_INTERFACED_OBJECT_METHODS
    TModalResult Answer = mrYes;
    QStringList Asked;
    IPtr<IHbModalResultProcess> Produce(const QList<Variant>& args) override
    {
        Asked << (args.isEmpty() ? QString() : VarToStr(args.first()));
        return IPtr<IHbModalResultProcess>(new TAnswer(Answer));
    }
};

class TDefaults : public TInterfacedObject, public virtual IQDDocumentDefaultDataFileNames {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TDefaults(QString dir) : FDir(std::move(dir)) {}
    QString DefaultDataFileName(const QString& id) override { return FDir + "/DefaultData_" + id + ".sht"; }

private:
    QString FDir;
};

class WorkbookVM : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureGuiApp());
        RegisterBook();
        RegisterHbRvDataSections(FContainer);
        FEdited.reset(THbBoundObject::Create<TBookDocument>());
        FEditVM = IPtr<TSampleEditVM>(new TSampleEditVM(FEdited.get(), FContainer.Resolve<IHbRvDataSectionsFactory>(), [] {
            return static_cast<TDocumentEditData*>(THbBoundObject::Create<TBookDocument>());
        }));
        FStorage = IPtr<TLineStorage>(new TLineStorage);
        FDialog = IPtr<TSaveDialog>(new TSaveDialog);
        FRecent = IPtr<TRecentFiles>(new TRecentFiles);
        FQuestion = IPtr<TSaveQuestion>(new TSaveQuestion);
        TDocumentWorkbookServices s;
        s.CheckSum = IPtr<IHbCheckSum32>(new THbCheckSumCRC32);
        s.Storage = IPtr<IELPDocumentsStorage>(FStorage.get());
        s.LastFileNames = IPtr<IHbLastFilesNames>(FRecent.get());
        s.DefaultFileNames = IPtr<IQDDocumentDefaultDataFileNames>(new TDefaults(FDir.path() + "/defaults"));
        s.SaveFileName = [this] { return IPtr<IQDSaveFileNameProcess>(FDialog.get()); };
        s.SaveWarningFactory = [this] { return IPtr<IHbModalResultProcessFactory>(FQuestion.get()); };
        s.PrintDataProcessFactory = [] {
            return IPtr<IDocumentPrintDataFactory>(new TDocumentPrintDataToSHTFactory(
                IPtr<IDocumentDataExportProcessFactory>(new TDocumentDataExportToSHTProcessFactory)));
        };
        FBook = IPtr<TDocumentWorkbookViewModel>(new TDocumentWorkbookViewModel(
            IPtr<IDocumentEditVM>(FEditVM.get()), QStringLiteral("ELP_WORKBOOK"), QString(), s));
    }
    void TearDown() override
    {
        FBook.reset();
        FEditVM.reset();
    }
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = FDir.path() + u'/' + name;
        SaveFileAtomic(path, bytes);
        return path;
    }
    TBookDocument* Doc(int i) { return static_cast<TBookDocument*>(FBook->DocumentsList().Items(i)); }
    QStringList Titles()
    {
        QStringList r;
        for (TDocumentEditData* d : FBook->DocumentsList())
            r << static_cast<TBookDocument*>(d)->Title;
        return r;
    }
    // Three documents loaded and the first one active.
    void LoadThree()
    {
        FBook->LoadFromFile(Write("three.sht", "BOOK\nA\ta\tx\tS1\nB\tb\ty\tS2\nC\tc\tz\tS3\n"));
        FBook->First();
    }

    QTemporaryDir FDir;
    TContainer FContainer;
    std::unique_ptr<TBookDocument> FEdited;
    IPtr<TSampleEditVM> FEditVM;
    IPtr<TLineStorage> FStorage;
    IPtr<TSaveDialog> FDialog;
    IPtr<TRecentFiles> FRecent;
    IPtr<TSaveQuestion> FQuestion;
    IPtr<TDocumentWorkbookViewModel> FBook;
};

} // namespace

TEST_F(WorkbookVM, NextPastTheEndAppendsACopyWithoutTheShipmentIdentity)
{
    EXPECT_EQ(FBook->ActiveIndex(), -1);
    FBook->Next();
    ASSERT_EQ(FBook->Count(), 1);
    EXPECT_FALSE(FBook->SaveRequired()) << "a fresh workbook is not changed";
    FEdited->Title = QStringLiteral("first");
    FEdited->ShipmentId = QStringLiteral("S-1");
    FBook->Next();
    ASSERT_EQ(FBook->Count(), 2);
    EXPECT_EQ(FBook->ActiveIndex(), 1);
    EXPECT_EQ(Doc(0)->ShipmentId, QStringLiteral("S-1"));
    EXPECT_EQ(Doc(1)->Title, QStringLiteral("first")) << "the previous document's data";
    EXPECT_TRUE(Doc(1)->ShipmentId.isEmpty()) << "without the shipment's identity";
    IPtr<IDocumentNavigated> nav = FBook->CreateDocumentNavigated(nullptr);
    EXPECT_TRUE(nav->NextEnabled());
    EXPECT_EQ(nav->GetCurrent(), 2);
}

TEST_F(WorkbookVM, NavigationMovesStoreTheEditedObjectAndTellTheListeners)
{
    LoadThree();
    int told = 0, toldToo = 0;
    IPtr<IDocumentNavigated> nav = FBook->CreateDocumentNavigated(nullptr);
    nav->ChangedProcAdd([&told] { ++told; });
    nav->ChangedProcAdd([&toldToo] { ++toldToo; });
    EXPECT_EQ(FEdited->Title, QStringLiteral("A"));
    FEdited->Title = QStringLiteral("A2");
    nav->Next();
    EXPECT_EQ(FEdited->Title, QStringLiteral("B"));
    EXPECT_EQ(Titles(), (QStringList{"A2", "B", "C"}));
    nav->GoToItem(3);
    EXPECT_EQ(FBook->ActiveIndex(), 2);
    nav->GoToItem(9);
    EXPECT_EQ(FBook->ActiveIndex(), 2) << "out of range: ignored";
    EXPECT_EQ(told, 2);
    EXPECT_EQ(toldToo, 2) << "both processes run";
    const struct {
        int position;
        bool first, prev, last;
    } states[] = {{1, false, false, true}, {2, true, true, true}, {3, true, true, false}};
    for (const auto& s : states) {
        nav->GoToItem(s.position);
        EXPECT_EQ(nav->FirstEnabled(), s.first) << s.position;
        EXPECT_EQ(nav->PrevEnabled(), s.prev) << s.position;
        EXPECT_EQ(nav->LastEnabled(), s.last) << s.position;
        EXPECT_TRUE(nav->DeleteEnabled());
    }
}

TEST_F(WorkbookVM, DeleteKeepsTheLastDocumentAndTheActiveNumber)
{
    int asked = 0;
    IPtr<IDocumentNavigated> nav =
        FBook->CreateDocumentNavigated(IPtr<IHbBooleanResultView>(new TRecordingQuestion(true, &asked)));
    LoadThree();
    FBook->GotoItem(1);
    FBook->Delete(0);
    EXPECT_EQ(Titles(), (QStringList{"B", "C"}));
    EXPECT_EQ(FBook->ActiveIndex(), 1) << "the same number: the next document";
    EXPECT_EQ(FEdited->Title, QStringLiteral("C"));
    nav->Delete();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Titles(), (QStringList{"B"})) << "the active one, clamped to the end";
    EXPECT_EQ(FBook->ActiveIndex(), 0);
    EXPECT_FALSE(nav->DeleteEnabled());
    nav->Delete();
    FBook->Delete(0);
    EXPECT_EQ(FBook->Count(), 1) << "the last document is never deleted";

    FBook->Next();
    EXPECT_THROW(FBook->Delete(5), EListError);
    EXPECT_EQ(FBook->Count(), 2);
}

TEST_F(WorkbookVM, AShtFileSavesInPlaceAnyOtherGoesThroughTheDialog)
{
    const QString upper = Write("A.SHT", "BOOK\nA\t\t\t\n");
    FBook->LoadFromFile(upper);
    FBook->First();
    EXPECT_EQ(Doc(0)->Verified, QStringList{upper});
    FEdited->Title = QStringLiteral("changed");
    EXPECT_TRUE(FBook->SaveRequired());
    EXPECT_TRUE(FBook->Save());
    EXPECT_EQ(FDialog->Shown, 0);
    EXPECT_EQ(LoadFileBytes(upper), QByteArray("BOOK\nchanged\t\t\t\n"));
    EXPECT_FALSE(FBook->SaveRequired());
    EXPECT_EQ(FRecent->Files.value(0), upper);

    IPtr<TDocumentWorkbookViewModel> other(new TDocumentWorkbookViewModel(
        IPtr<IDocumentEditVM>(FEditVM.get()), QStringLiteral("ELP_WORKBOOK"), QString(), [&] {
            TDocumentWorkbookServices s;
            s.Storage = IPtr<IELPDocumentsStorage>(FStorage.get());
            s.SaveFileName = [this] { return IPtr<IQDSaveFileNameProcess>(FDialog.get()); };
            return s;
        }()));
    const QString xml = Write("note.xml", "BOOK\nX\t\t\t\n");
    other->LoadFromFile(xml);
    EXPECT_FALSE(other->Save()) << "cancelled";
    EXPECT_EQ(FDialog->Proposed, FDir.path() + "/note.sht");
    EXPECT_EQ(other->FileName(), xml);
    FDialog->Answer = FDir.path() + "/saved.sht";
    EXPECT_TRUE(other->Save());
    EXPECT_EQ(other->FileName(), FDialog->Answer);
    EXPECT_EQ(LoadFileBytes(xml), QByteArray("BOOK\nX\t\t\t\n")) << "the XML file is left alone";
    EXPECT_TRUE(QFile::exists(FDialog->Answer));
}

TEST_F(WorkbookVM, AFailedSaveKeepsTheOldFileItsNameAndTheLastSum)
{
    const QString path = Write("keep.sht", "BOOK\nA\t\t\t\n");
    FBook->LoadFromFile(path);
    FBook->First();
    FEdited->Title = QStringLiteral("B");
    const uint32_t sum = FBook->LastCheckSum();
    FStorage->FailSave = true;
    EXPECT_THROW(FBook->Save(), Exception);
    EXPECT_EQ(LoadFileBytes(path), QByteArray("BOOK\nA\t\t\t\n"));
    EXPECT_EQ(FBook->FileName(), path);
    EXPECT_EQ(FBook->LastCheckSum(), sum);
    EXPECT_TRUE(FBook->SaveRequired());

    FStorage->FailSave = false;
    EXPECT_THROW(FBook->SaveToFile(FDir.path() + "/missing/dir/x.sht"), EFCreateError);
    EXPECT_EQ(FBook->FileName(), path);
    EXPECT_TRUE(QDir(FDir.path()).entryList({"*.tmp*", ".*keep*"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(WorkbookVM, ChangesAreSeenAlsoWhenTextMovesBetweenNeighbouringFields)
{
    FBook->LoadFromFile(Write("ab.sht", "BOOK\nT\tAB\tC\t\n"));
    FBook->First();
    FEdited->Consignee->Name = QStringLiteral("X");
    EXPECT_TRUE(FBook->SaveRequired());
    FEdited->Consignee->Name = QStringLiteral("AB");
    EXPECT_FALSE(FBook->SaveRequired()) << "changed and changed back";
    FEdited->Consignee->Name = QStringLiteral("A");
    FEdited->Consignee->City = QStringLiteral("BC");
    EXPECT_TRUE(FBook->SaveRequired()) << "the same bytes in other fields are a change";

    // the service alone sums the concatenated bytes; the wrapper does not
    IPtr<IHbCheckSum32> raw(new THbCheckSumCRC32);
    THbCheckSumTextLengthDecorator wrapped(raw);
    EXPECT_EQ(raw->Calc(QStringLiteral("C"), raw->Calc(QStringLiteral("AB"), 0)),
              raw->Calc(QStringLiteral("BC"), raw->Calc(QStringLiteral("A"), 0)));
    EXPECT_NE(wrapped.Calc(QStringLiteral("C"), wrapped.Calc(QStringLiteral("AB"), 0)),
              wrapped.Calc(QStringLiteral("BC"), wrapped.Calc(QStringLiteral("A"), 0)));
    EXPECT_NE(wrapped.Calc(QString(), 7u), 7u) << "an empty text counts as a field";
}

TEST_F(WorkbookVM, TheSaveQuestionDecidesWhetherTheCallerGoesOn)
{
    const QString path = Write("q.sht", "BOOK\nA\t\t\t\n");
    FBook->LoadFromFile(path);
    FBook->First();
    EXPECT_TRUE(FBook->SaveWarning());
    EXPECT_TRUE(FQuestion->Asked.isEmpty()) << "nothing changed: no question";

    FEdited->Title = QStringLiteral("B");
    FQuestion->Answer = mrCancel;
    EXPECT_FALSE(FBook->SaveWarning());
    EXPECT_EQ(FQuestion->Asked.value(0), path);
    EXPECT_TRUE(FBook->SaveRequired());

    FQuestion->Answer = mrNo;
    EXPECT_TRUE(FBook->SaveWarning());
    EXPECT_FALSE(FBook->SaveRequired()) << "the changes are dropped";
    EXPECT_EQ(LoadFileBytes(path), QByteArray("BOOK\nA\t\t\t\n"));

    FEdited->Title = QStringLiteral("C");
    FQuestion->Answer = mrYes;
    EXPECT_TRUE(FBook->SaveWarning());
    EXPECT_EQ(LoadFileBytes(path), QByteArray("BOOK\nC\t\t\t\n"));
}

TEST_F(WorkbookVM, TheActiveDocumentAloneBecomesTheTypesDefault)
{
    LoadThree();
    FBook->GotoItem(1);
    FEdited->Title = QStringLiteral("B2");
    FBook->SaveActiveAsDefault();
    EXPECT_EQ(LoadFileBytes(FDir.path() + "/defaults/DefaultData_ltSample.sht"), QByteArray("BOOK\nB2\tb\ty\tS2\n"));
    EXPECT_EQ(FStorage->SavedIds.value(0), QStringLiteral("ELP_WORKBOOK"));
}

TEST_F(WorkbookVM, LoadErrorsReachTheCaller)
{
    EXPECT_THROW(FBook->LoadFromFile(Write("bad.sht", "<Skoroszyt/>")), Exception);
    EXPECT_THROW(FBook->LoadFromFile(FDir.path() + "/none.sht"), EFOpenError);
    EXPECT_EQ(FBook->Count(), 0);
    EXPECT_TRUE(FRecent->Files.isEmpty());
}

// ---------------------------------------------------------------- print data

namespace {
QByteArray PrintData(TDocumentWorkbookViewModel& book)
{
    IPtr<IDocumentPrintData> data;
    EXPECT_TRUE(book.PrintData(data));
    TMemoryStream out;
    data->ToStream(out);
    return out.Data();
}

bool XmllintAccepts(const QByteArray& xml, const QString& dir)
{
    const QString path = dir + "/print.xml";
    SaveFileAtomic(path, xml);
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
} // namespace

TEST_F(WorkbookVM, PrintDataOfAnEmptyWorkbook)
{
    const QByteArray xml = PrintData(*FBook);
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(xml.contains("<Skoroszyt Ilosc=\"0\" Id=\"ELP_WORKBOOK\" Size=\"0\">"));
    EXPECT_TRUE(xml.contains("<Dokumenty />")) << xml.constData();
    EXPECT_TRUE(XmllintAccepts(xml, FDir.path()));
}

TEST_F(WorkbookVM, PrintDataWriteOneDocumentElementPerDocumentByFieldName)
{
    for (int i = 0; i < 2; ++i) {
        auto* d = THbBoundObject::Create<TBookDocument>();
        d->Title = QStringLiteral("not printed");
        d->Sender = i == 0 ? QStringLiteral("Huta Łaziska & syn <S.A.>") : QStringLiteral("Kopalnia");
        d->Weight = 1000 * (i + 1);
        d->Kind = i == 0 ? skTank : skCovered;
        d->Paid = i == 0;
        d->Party->Name = QStringLiteral("Odbiorca %1").arg(i + 1);
        d->SealSigns = {QStringLiteral("PL1"), QStringLiteral("PL2")};
        for (int r = 0; r < 2; ++r) {
            auto* row = THbBoundObject::Create<TBookRow>();
            row->Number = QStringLiteral("3151455000%1").arg(r);
            row->Mass = 20 + r;
            d->Rows.Add(row);
        }
        FBook->DocumentsList().Add(d);
    }
    TDocumentWorkbookServices withFactory;
    withFactory.PrintDataProcessFactory = [] {
        return IPtr<IDocumentPrintDataFactory>(new TDocumentPrintDataToSHTFactory(
            IPtr<IDocumentDataExportProcessFactory>(new TDocumentDataExportToSHTProcessFactory)));
    };
    IPtr<TDocumentWorkbookViewModel> printed(new TDocumentWorkbookViewModel(
        IPtr<IDocumentEditVM>(FEditVM.get()), QStringLiteral("ELP_WORKBOOK"), QStringLiteral("ELP_PRINT"), withFactory));
    EXPECT_TRUE(PrintData(*printed).contains("Id=\"ELP_PRINT\"")) << "the print id when one is given";

    const QByteArray xml = PrintData(*FBook);
    EXPECT_TRUE(XmllintAccepts(xml, FDir.path()));
    const QString goldenPath = QStringLiteral(CARV_FIXTURES_DIR "/documents/edit/print-data-two.xml");
    if (qEnvironmentVariableIsSet("CARV_UPDATE_GOLDEN"))
        SaveFileAtomic(goldenPath, xml);
    const QByteArray golden = LoadFileBytes(goldenPath);
    EXPECT_EQ(xml, golden) << xml.constData();
}
