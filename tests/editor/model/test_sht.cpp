#include "LayoutBuilder.h"
#include "documents/workbook/uXmlDocBinding.h"
#include "documents/workbook/uXmlDocBindingLP.h"
#include "documents/workbook/uGlobalXmlDocCorrector.h"
#include "editor/model/uRvDocumentShtData.h"
#include "editor/model/uRvDocumentsList.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include "framework/HbBoundObject.h"
#include "framework/HbXMLSerializerOXml.h"
#include "platform/di/Container.h"
#include <gtest/gtest.h>

namespace {

QString StructFile(const char* AName)
{
    return QDir(QStringLiteral(CARV_STRUCT_DIR)).filePath(QString::fromLatin1(AName));
}

std::unique_ptr<TDocumentsList> ListOf(const QString& AId, const char* AFile)
{
    auto l = std::make_unique<TDocumentsList>();
    auto layout = std::make_unique<TBufElemList>();
    layout->LoadFromFile(StructFile(AFile));
    layout->FindVirtualBinds();
    l->SetStructInfo(layout.release());
    l->SetDocumentId(AId);
    return l;
}

std::unique_ptr<TDocumentsList> SmallList()
{
    auto l = std::make_unique<TDocumentsList>();
    l->SetStructInfo(BuildLayout({{1, 10, 1, "A"}, {1, 20, 1, "B"}, {2, 5, 0, "", 2, 3}}).release());
    l->SetDocumentId(QStringLiteral("T"));
    return l;
}

QString LoadError(const QByteArray& AData, TAbstractDocumentsList* AList)
{
    TRvDocumentShtDataLoader loader;
    loader.SetDocumentData(AList);
    try {
        loader.LoadFromBytes(AData);
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

}  // namespace

TEST(ShtWriter, SameBytesAsTheSheetBindingsWriter)
{
    auto list = ListOf(QStringLiteral("LP"), "LP.wsp");
    ASSERT_EQ(list->StructInfo()->DataSize(), TShtBindingDocumentFolderLP().DocumentSize());
    // values as users type them: Polish letters, markup characters, a multi-line note
    const std::vector<std::vector<std::pair<QString, QString>>> docs = {
        {{"NADAWCA____", "Zakład \"Ćma\" & syn <sp. z o.o.>"},
         {"NUM_WAGONU1", "315140123456"},
         {"MASA_KOLEI2", "  12500"},
         {"GRANICA_OB1", "D4'"}},
        {{"ARK_UZUP___", "Uwagi:\r\nżółw\tkot"}, {"STACJA_NADA", "Kraków PłaszówTowarowe"}},
    };
    TShtBindingDocumentFolderLP folder;
    for (const auto& doc : docs) {
        TRvDokDane* d = list->AddNew();
        std::vector<std::pair<int, std::pair<QString, QString>>> ordered;
        for (const auto& [name, value] : doc) {
            const int i = list->StructInfo()->IndexOfFieldName(name);
            ASSERT_GT(i, 0) << name.toStdString();
            // a value of several fields (the station's name) pours over them
            const TBuforElemInfo* e = list->StructInfo()->GetEl(i);
            if (e->Len < e->Size)
                d->WriteText(value, i, -1, -1, 1, srPrzelej);
            else
                d->SetStr(i, value);
            ordered.push_back({i, {name, value}});
        }
        std::sort(ordered.begin(), ordered.end());
        auto sheet = folder.NewSheet();
        for (const auto& [i, nv] : ordered) {
            const bool memo = list->StructInfo()->GetEl(i)->Rodzaj == kRodzajMemo;
            sheet->GetSheetData()->AddOrSetValue(nv.first, memo ? ShtEncodeBase64Text(nv.second) : RvTrimRight(nv.second));
        }
        sheet->GetSheetData()->AddOrSetValue(QStringLiteral("Id"), RvGuidToHex(d->ID()));
    }
    TMemoryStream theirs;
    folder.SaveToStream(theirs, false);
    TDocumentsToXmlWriter writer;
    writer.SetDocumentData(list.get());
    const QByteArray ours = writer.SaveToBytes();
    EXPECT_EQ(ours, theirs.Data());

    // an independent XML reader accepts it
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForStarted(10000));
    p.write(ours);
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    // and reading it back gives the same documents
    auto back = ListOf(QStringLiteral("LP"), "LP.wsp");
    TRvDocumentShtDataLoader loader;
    loader.SetDocumentData(back.get());
    loader.LoadFromBytes(ours);
    ASSERT_EQ(back->GetCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(RvDocumentAttributes(*back->GetItems(i)), RvDocumentAttributes(*list->GetItems(i)));
}

// The fields of several lines of a CIM 2006 note (contractual carrier, NHM
// codes, place and date): every line different, saved and opened again.
TEST(ShtWriter, Cim2006FieldsOfSeveralLinesKeepEveryLine)
{
    auto list = ListOf(QStringLiteral("CIM2006"), "CIM2006.wsp");
    const TBufElemList* L = list->StructInfo();
    struct Line {
        int Group, Nr;
        QString Text;
    };
    const std::vector<Line> lines = {
        {3672, 1, QStringLiteral("linia 91")},     {3672, 2, QStringLiteral("linia 92")},
        {3644, 1, QStringLiteral("270111")},       {3644, 2, QStringLiteral("270112")},
        {3644, 3, QStringLiteral("270113")},       {3644, 4, QStringLiteral("270114")},
        {3644, 5, QStringLiteral("270115")},       {3650, 1, QStringLiteral("Kraków Płaszów")},
        {3650, 2, QStringLiteral("2026-12-18")},
    };
    TRvDokDane* d = list->AddNew();
    for (const Line& l : lines) {
        const int i = L->IndexOfElem(l.Group, l.Nr);
        ASSERT_GT(i, 0) << l.Group << "/" << l.Nr;
        d->SetStr(i, l.Text);
    }
    TDocumentsToXmlWriter writer;
    writer.SetDocumentData(list.get());
    const QByteArray bytes = writer.SaveToBytes();

    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForStarted(10000));
    p.write(bytes);
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    auto back = ListOf(QStringLiteral("CIM2006"), "CIM2006.wsp");
    TRvDocumentShtDataLoader loader;
    loader.SetDocumentData(back.get());
    loader.LoadFromBytes(bytes);
    ASSERT_EQ(back->GetCount(), 1);
    for (const Line& l : lines)
        EXPECT_EQ(RvTrimRight(back->GetItems(0)->GetStr(L->IndexOfElem(l.Group, l.Nr))), l.Text)
            << l.Group << "/" << l.Nr;
}

// Every open reads a copy of the kind's layout from its file; a copy whose
// fields were changed after it was read is read by its own names and
// lengths, not by what the file held.
TEST(ShtReader, ALayoutChangedAfterItWasReadIsReadAsItIsNow)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("T.wsp"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(BuildLayout({{1, 10, 1, "A"}, {1, 20, 1, "B"}})->SaveToBytes());
    }
    auto open = [&](auto&& AChange) {
        auto l = std::make_unique<TDocumentsList>();
        auto layout = std::make_unique<TBufElemList>();
        layout->LoadFromFile(file);
        layout->FindVirtualBinds();
        AChange(*layout);
        l->SetStructInfo(layout.release());
        l->SetDocumentId(QStringLiteral("T"));
        TRvDocumentShtDataLoader loader;
        loader.SetDocumentData(l.get());
        loader.LoadFromBytes("<Skoroszyt Id=\"T\"><Dokumenty><Dokument A=\"one\" B=\"two and more\" C=\"three\"/>"
                             "</Dokumenty></Skoroszyt>");
        EXPECT_EQ(l->GetCount(), 1);
        return std::pair(l->GetItems(0)->GetStr(1), l->GetItems(0)->GetStr(2));
    };
    const auto same = [](TBufElemList&) {};
    EXPECT_EQ(open(same), std::pair(QStringLiteral("one"), QStringLiteral("two and more")));
    EXPECT_EQ(open([](TBufElemList& L) { L.GetEl(1)->Pole = QStringLiteral("C"); }),
              std::pair(QStringLiteral("three"), QStringLiteral("two and more")));
    EXPECT_EQ(open([](TBufElemList& L) { L.GetEl(2)->Len = 3; }), std::pair(QStringLiteral("one"), QStringLiteral("two")));
    EXPECT_EQ(open(same), std::pair(QStringLiteral("one"), QStringLiteral("two and more")));
}

TEST(ShtWriter, EmptyListAndSizeOfFieldsWithStorage)
{
    auto list = SmallList();
    TDocumentsToXmlWriter writer;
    writer.SetDocumentData(list.get());
    const QByteArray bytes = writer.SaveToBytes();
    EXPECT_TRUE(bytes.contains("<Skoroszyt Ilosc=\"0\" Id=\"T\" Size=\"30\"><Dokumenty/></Skoroszyt>"))
        << bytes.toStdString();
}

TEST(ShtWriter, SavingReplacesTheFileWhole)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("a.sht"));
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100000, 'x'));
    }
    auto list = SmallList();
    list->AddNew()->SetStr(1, QStringLiteral("abc"));
    TDocumentsToXmlWriter writer;
    writer.SetDocumentData(list.get());
    IPtr<IDocumentSaveProcess> process = ServiceLocator::GetService<IDocumentSaveProcess>(IID_RV_DOKUMENTY_ZAPIS_PROCES);
    process->SetDocumentData(list.get());
    process->SetFileName(name);
    process->Execute();
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), writer.SaveToBytes());
    // only the file itself is left in the folder
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(ShtReader, ErrorsCarryTheSystemTexts)
{
    auto list = SmallList();
    struct Row {
        const char* Xml;
        const char* Error;
    } rows[] = {
        {"<Skoroszyt Id=\"CIM\"><Dokumenty><Dokument A=\"x\"/></Dokumenty></Skoroszyt>",
         "Niewłaściwy identyfikator pliku: CIM"},
        {"<Skoroszyt Id=\"T\"><Dokumenty><Inny/></Dokumenty></Skoroszyt>", "Nie znaleziono dokumentów do odczytu."},
        {"<Skoroszyt Id=\"T\"/>", "Niewłaściwa struktura pliku: nie znaleziono węzła: Dokumenty"},
        {"<Inny/>", "Niewłaściwa struktura pliku: nie znaleziono węzła: Skoroszyt"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(LoadError(QByteArray(r.Xml), list.get()), QString::fromUtf8(r.Error)) << r.Xml;
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_FALSE(LoadError(QByteArray("<Skoroszyt"), list.get()).isEmpty());
}

TEST(ShtReader, WorkbookInsideAnotherRootInAnyCase)
{
    auto list = SmallList();
    const QByteArray xml = "<Plik><Skoroszyt Id=\"t\"><Dokumenty><dokument A=\"1\" B=\"22\"/><X/>"
                           "<Dokument A=\"3\" Id=\"000102030405060708090a0b0c0d0e0f\"/></Dokumenty></Skoroszyt></Plik>";
    EXPECT_EQ(LoadError(xml, list.get()), QString());
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetItems(0)->GetStr(2), QStringLiteral("22"));
    EXPECT_EQ(RvGuidToHex(list->GetItems(1)->ID()), QStringLiteral("000102030405060708090a0b0c0d0e0f"));
}

// A sheet corrector that changes nothing, or sets field A.
class TSetACorrector : public TInterfacedObject, public virtual IXMLSheetCorrector {
public:
    explicit TSetACorrector(const char* AValue) : FValue(AValue) {}
    void Correct(pugi::xml_node ASheet) override
    {
        if (!FValue)
            return;
        while (ASheet.remove_attribute("A")) {
        }
        ASheet.append_attribute("A").set_value(FValue);
    }

private:
    const char* FValue;
};

// Registers a corrector for the documents "T" while it lives.
struct TCorrectorForT {
    explicit TCorrectorForT(const char* AValue)
    {
        TGlobalXMLSheetCorrector().CorrectorRegister(QStringLiteral("T"), IPtr<IXMLSheetCorrector>(new TSetACorrector(AValue)));
    }
    ~TCorrectorForT() { TGlobalXMLSheetCorrector().CorrectorUnRegister(QStringLiteral("T")); }
};

// What a load of documents "T" gave: the list, and the error text if any.
struct TLoadedT {
    std::unique_ptr<TDocumentsList> List;
    QString Error;
};

// Loads AFile as documents "T" of ALayout. Without ACorrectors the loader has
// no sheet corrector, so a file in the system's own form takes the streaming
// reader; with AUnchangingForT a corrector for "T" that changes nothing is
// registered, which sends every file through pugixml's tree.
static TLoadedT LoadT(std::unique_ptr<TBufElemList> ALayout, const char* AFile, bool ACorrectors, bool AUnchangingForT)
{
    TLoadedT r{std::make_unique<TDocumentsList>(), QString()};
    r.List->SetStructInfo(ALayout.release());
    r.List->SetDocumentId(QStringLiteral("T"));
    std::optional<TCorrectorForT> registered;
    if (AUnchangingForT)
        registered.emplace(nullptr);
    TRvDocumentShtDataLoader loader(ACorrectors ? IPtr<IGlobalXMLSheetCorrector>(new TGlobalXMLSheetCorrector) : nullptr);
    loader.SetDocumentData(r.List.get());
    try {
        loader.LoadFromBytes(QByteArray(AFile));
    } catch (const Exception& e) {
        r.Error = e.Message();
    }
    return r;
}

// A file in the system's own form is read by the streaming reader, any
// other, and any a corrector is registered for, through pugixml's tree: both
// give the same documents, field for field.
TEST(ShtReader, StreamingAndTreeReadsGiveTheSameDocuments)
{
    auto layout = [] {
        return BuildLayout({{1, 10, 1, "A"},
                            {1, 5, 1, "Poz01"},
                            {2, 4, 1, "M", 0, 0, 10},
                            {2, 4, 1, ""},
                            {2, 4, 1, ""},
                            {3, 12, 1, "N", 0, 0, 14},
                            {3, 4, 1, ""},
                            {4, 20, kRodzajMemo, "Memo"},
                            {5, 6, 1, "Nr wagonu"},
                            {6, 4, 1, "P001"}});
    };
    const char* const files[] = {
        // the system's form: entities, an older name, runs, Base64, the identity
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?><Skoroszyt Ilosc=\"3\" Id=\"T\" "
        "Size=\"1\"><Dokumenty><Dokument A=\"a&amp;b&#10;c\" Poz_1=\"p\" M=\"abcdefghijkl\" N=\"x\" Memo=\"aGVs\nbG8=\" "
        "Nr_wagonu=\"31\" Id=\"000102030405060708090a0b0c0d0e0f\"/><Dokument Poz01=\"q\" Poz_1=\"r\" M=\"12\" A=\"\" "
        "A=\"second\"/><Dokument Nr_wagonu=\"\xC5\xBC\xC3\xB3\xC5\x82w\" N=\"123456789012345678\"/></Dokumenty></Skoroszyt>",
        // older names: only the first '0' before a digit became '_' ("P_01", never "P0_1")
        "<Skoroszyt Id=\"T\"><Dokumenty><Dokument P0_1=\"no\" Poz_01=\"no\"/><Dokument P_01=\"yes\"/></Dokumenty></Skoroszyt>",
        // values longer than their fields, ASCII as far as the field reaches or not
        "<Skoroszyt Id=\"T\"><Dokumenty><Dokument Nr_wagonu=\"123456\xC5\xBC\" A=\"abcdefghijklmno\"/>"
        "<Dokument Nr_wagonu=\"12345\xC5\xBC\" P001=\"\"/></Dokumenty></Skoroszyt>",
        // UTF-8 decoded into the field: a four-byte character at the field's end keeps its first unit,
        // eight ASCII bytes then others, a kept byte-order mark, bytes that are not well-formed
        // within the field's reach and beyond it
        "<Skoroszyt Id=\"T\"><Dokumenty><Dokument Nr_wagonu=\"12345\xF0\x9F\x98\x80\" A=\"abcdefgh\xC5\xBCij\"/>"
        "<Dokument Nr_wagonu=\"\xEF\xBB\xBF\xE2\x82\xAC\xF0\x9F\x98\x80\" A=\"\xC5\"/>"
        "<Dokument Nr_wagonu=\"a\x80" "b\" A=\"\xC0\xAFx\" P001=\"\xED\xA0\x80\"/>"
        "<Dokument Nr_wagonu=\"\xF4\x90\x80\x80\" A=\"\xE2\x82\" P001=\"1234\xFF\"/>"
        "<Dokument Nr_wagonu=\"123456\xFF\" A=\"abcdefghi\xF0\x9F\x98\x80\"/></Dokumenty></Skoroszyt>",
        // indented, attribute order of another writer
        "<Skoroszyt Id=\"t\">\n  <Dokumenty>\n    <Dokument Id=\"0f0e0d0c0b0a09080706050403020100\" M='ab' A='z'/>\n"
        "  </Dokumenty>\n</Skoroszyt>\n",
        // old sheets with fields as child elements, which win over attributes
        "<Skoroszyt Id=\"T\"><Dokumenty><Dokument A=\"attr\"><A>child</A><Poz_1>c</Poz_1></Dokument></Dokumenty></Skoroszyt>",
        // sheets of other names, and text among them
        "<Skoroszyt Id=\"T\"><Dokumenty>x<dokument A=\"1\"/><Inny A=\"2\"/><Dokument A=\"3\"/></Dokumenty></Skoroszyt>",
        "<Plik><Skoroszyt Id=\"T\"><Dokumenty><Dokument A=\"4\"/></Dokumenty></Skoroszyt></Plik>",
        // errors: the same texts on both paths
        "<Plik><SKOROSZYT Id=\"T\"><Dokumenty><Dokument A=\"4\"/></Dokumenty></SKOROSZYT></Plik>",
        "<Skoroszyt Id=\"T\"><dokumenty><Dokument A=\"4\"/></dokumenty></Skoroszyt>",
        "<Skoroszyt Id=\"U\"><Dokumenty><Dokument A=\"4\"/></Dokumenty></Skoroszyt>",
        "<Skoroszyt Id=\"T\"><Dokumenty><Dokument A=\"4\" Id=\"xyz\"/></Dokumenty></Skoroszyt>",
        // the documents before one that does not convert stay; what follows is not read
        "<Skoroszyt Id=\"T\"><Dokumenty><Dokument A=\"1\"/><Dokument A=\"2\" Id=\"xyz\"/><Dokument A=\"3\"/>"
        "</Dokumenty></Skoroszyt>",
        // a file found to be of another form, or broken, after good sheets: nothing read so far counts
        "<Skoroszyt Id=\"T\"><Dokumenty><Dokument A=\"1\"/><Dokument A=\"2\"><A>c</A></Dokument></Dokumenty></Skoroszyt>",
        "<Skoroszyt Id=\"T\"><Dokumenty><Dokument A=\"1\" Id=\"xyz\"/><Dokument><A>c</A></Dokument></Dokumenty></Skoroszyt>",
        "<Skoroszyt Id=\"T\"><Dokumenty><Dokument A=\"1\"/><Dokument A=\"2\"",
        "<Skoroszyt Id=\"U\"><Dokumenty><Dokument A=\"1\"/><Dokument A=\"2\"><A>c</A></Dokument></Dokumenty></Skoroszyt>",
    };
    for (const char* file : files) {
        // no corrector; the program's, with none for "T"; one for "T" that changes nothing
        const auto [fast, fastError] = LoadT(layout(), file, false, false);
        const auto [program, programError] = LoadT(layout(), file, true, false);
        const auto [tree, treeError] = LoadT(layout(), file, true, true);
        EXPECT_EQ(fastError, treeError) << file;
        EXPECT_EQ(programError, treeError) << file;
        ASSERT_EQ(program->GetCount(), tree->GetCount()) << file;
        for (int d = 0; d < program->GetCount(); ++d)
            for (int f = 1; f <= program->StructInfo()->Count(); ++f)
                EXPECT_EQ(program->GetItems(d)->GetStr(f), tree->GetItems(d)->GetStr(f)) << file << " field " << f;
        ASSERT_EQ(fast->GetCount(), tree->GetCount()) << file;
        for (int d = 0; d < fast->GetCount(); ++d) {
            // a sheet without "Id" gets a new identity
            if (d == 0 && QByteArray(file).contains(" Id=\"0")) {
                EXPECT_EQ(fast->GetItems(d)->ID(), tree->GetItems(d)->ID()) << file;
            }
            for (int f = 1; f <= fast->StructInfo()->Count(); ++f)
                EXPECT_EQ(fast->GetItems(d)->GetStr(f), tree->GetItems(d)->GetStr(f)) << file << " field " << f;
        }
    }
    // spot checks of what both read
    auto l = std::make_unique<TDocumentsList>();
    l->SetStructInfo(layout().release());
    l->SetDocumentId(QStringLiteral("T"));
    TRvDocumentShtDataLoader loader;
    loader.SetDocumentData(l.get());
    loader.LoadFromBytes(QByteArray(files[0]));
    ASSERT_EQ(l->GetCount(), 3);
    const TRvDokDane& first = *l->GetItems(0);
    EXPECT_EQ(first.GetStr(1), QStringLiteral("a&b\nc"));
    EXPECT_EQ(first.GetStr(2), QStringLiteral("p"));
    EXPECT_EQ(first.GetStr(3) + first.GetStr(4) + first.GetStr(5), QStringLiteral("abcdefghijkl"));
    EXPECT_EQ(first.GetStr(8), QStringLiteral("hello"));
    EXPECT_EQ(l->GetItems(1)->GetStr(2), QStringLiteral("q"));
    EXPECT_EQ(l->GetItems(2)->GetStr(9), QStringLiteral("żółw"));
    loader.LoadFromBytes(QByteArray(files[3]));
    ASSERT_EQ(l->GetCount(), 8);
    EXPECT_EQ(l->GetItems(3)->GetStr(9), QStringLiteral("12345") + QChar(0xD83D));
    EXPECT_EQ(l->GetItems(3)->GetStr(1), QStringLiteral("abcdefghżi"));
    EXPECT_EQ(l->GetItems(4)->GetStr(9), QStringLiteral("\uFEFF€😀"));
    EXPECT_EQ(l->GetItems(5)->GetStr(9), QStringLiteral("a\uFFFDb"));
    auto older = std::make_unique<TDocumentsList>();
    older->SetStructInfo(layout().release());
    older->SetDocumentId(QStringLiteral("T"));
    loader.SetDocumentData(older.get());
    loader.LoadFromBytes(QByteArray(files[1]));
    ASSERT_EQ(older->GetCount(), 2);
    EXPECT_EQ(older->GetItems(0)->GetStr(10), QString());
    EXPECT_EQ(older->GetItems(1)->GetStr(10), QStringLiteral("yes"));

    // a corrector registered for the kind still repairs every sheet
    TCorrectorForT corrector("corrected");
    auto c = std::make_unique<TDocumentsList>();
    c->SetStructInfo(layout().release());
    c->SetDocumentId(QStringLiteral("T"));
    TRvDocumentShtDataLoader corrected(IPtr<IGlobalXMLSheetCorrector>(new TGlobalXMLSheetCorrector));
    corrected.SetDocumentData(c.get());
    corrected.LoadFromBytes(QByteArray(files[0]));
    ASSERT_EQ(c->GetCount(), 3);
    for (int d = 0; d < 3; ++d)
        EXPECT_EQ(c->GetItems(d)->GetStr(1), QStringLiteral("corrected"));
}

// A layout with no multi-field values has its plain fields stored as each is
// read; a field another name of the file also fills (an older name met in a
// later sheet, a sub-field's owner) still comes out as the tree reader gives it.
TEST(ShtReader, FieldsStoredAsTheyAreReadMatchTheTree)
{
    auto layout = [] {
        return BuildLayout({{1, 10, 1, "A"},
                            {1, 5, 1, "Poz01"},
                            {2, 8, 1, "B"},
                            {2, 3, 0, "B2", 3, 4},
                            {2, 2, 0, "B1", 3, 0},
                            {3, 20, kRodzajMemo, "Memo"},
                            {4, 6, 1, "Nr wagonu"},
                            {5, 4, 1, "P001"},
                            {6, 4, 1, ""},
                            {6, 2, 0, "C", 9, 1}});
    };
    const char* const files[] = {
        "<Skoroszyt Id=\"T\"><Dokumenty><Dokument A=\"a&amp;b\" Poz01=\"p\" B=\"abcdefgh\" Memo=\"aGVsbG8=\" "
        "Nr_wagonu=\"\xC5\xBC\xC3\xB3\xC5\x82w\" P001=\"\" C=\"xy\" Id=\"000102030405060708090a0b0c0d0e0f\"/>"
        "<Dokument A=\"1\" A=\"2\" Nr_wagonu=\"a\x80" "b\" P001=\"123456\"/></Dokumenty></Skoroszyt>",
        // an older name first met in a later sheet, before or after the name itself
        "<Skoroszyt Id=\"T\"><Dokumenty><Dokument P001=\"a\" A=\"x\"/><Dokument P001=\"b\" P_01=\"c\"/>"
        "<Dokument P_01=\"d\" P001=\"e\" Poz_1=\"f\"/><Dokument P_01=\"g\"/><Dokument Poz01=\"h\" Poz_1=\"i\"/>"
        "</Dokumenty></Skoroszyt>",
        // a sub-field and its owner in either order
        "<Skoroszyt Id=\"T\"><Dokumenty><Dokument B=\"abcdefgh\" B2=\"xyz\"/><Dokument B2=\"xyz\" B=\"ab\"/>"
        "<Dokument B2=\"q\"/></Dokumenty></Skoroszyt>",
        // a sub-field at its owner's start before the owner
        "<Skoroszyt Id=\"T\"><Dokumenty><Dokument B1=\"xy\" B=\"abcdefgh\"/><Dokument B1=\"x\" B=\"\"/>"
        "</Dokumenty></Skoroszyt>",
    };
    for (const char* file : files) {
        // the streaming reader; pugixml's tree, with a corrector for "T" that changes nothing
        const auto [fast, fastError] = LoadT(layout(), file, false, false);
        const auto [tree, treeError] = LoadT(layout(), file, true, true);
        ASSERT_TRUE(fastError.isEmpty()) << fastError.toStdString();
        ASSERT_TRUE(treeError.isEmpty()) << treeError.toStdString();
        ASSERT_EQ(fast->GetCount(), tree->GetCount()) << file;
        for (int d = 0; d < fast->GetCount(); ++d)
            for (int f = 1; f <= fast->StructInfo()->Count(); ++f) {
                EXPECT_EQ(fast->GetItems(d)->GetStr(f), tree->GetItems(d)->GetStr(f)) << file << " sheet " << d << " field " << f;
                EXPECT_EQ(fast->GetItems(d)->UsedLength(f), tree->GetItems(d)->UsedLength(f)) << file << " field " << f;
            }
    }
    auto l = std::make_unique<TDocumentsList>();
    l->SetStructInfo(layout().release());
    l->SetDocumentId(QStringLiteral("T"));
    TRvDocumentShtDataLoader loader;
    loader.SetDocumentData(l.get());
    loader.LoadFromBytes(QByteArray(files[1]));
    ASSERT_EQ(l->GetCount(), 5);
    const QString p001[] = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("e"), QStringLiteral("g"), QString()};
    for (int d = 0; d < 5; ++d)
        EXPECT_EQ(l->GetItems(d)->GetStr(8), p001[d]) << d;
    EXPECT_EQ(l->GetItems(2)->GetStr(2), QStringLiteral("f"));
    EXPECT_EQ(l->GetItems(4)->GetStr(2), QStringLiteral("h"));

    // layouts read from one structure file share what was made of the last
    // file's names: files naming the same fields, in another order, others
    QTemporaryDir dir;
    const QString wsp = dir.filePath(QStringLiteral("t.wsp"));
    layout()->SaveToFile(wsp);
    const char* const again[] = {
        "<Skoroszyt Id=\"T\"><Dokumenty><Dokument A=\"1\" P001=\"2\" B=\"3\"/></Dokumenty></Skoroszyt>",
        "<Skoroszyt Id=\"T\"><Dokumenty><Dokument A=\"4\" P001=\"5\" B=\"6\"/></Dokumenty></Skoroszyt>",
        "<Skoroszyt Id=\"T\"><Dokumenty><Dokument P001=\"7\" A=\"8\" B=\"9\"/></Dokumenty></Skoroszyt>",
        "<Skoroszyt Id=\"T\"><Dokumenty><Dokument A=\"a\" P_01=\"b\" B=\"c\"/></Dokumenty></Skoroszyt>",
        "<Skoroszyt Id=\"T\"><Dokumenty><Dokument A=\"d\" P001=\"e\" B1=\"f\"/></Dokumenty></Skoroszyt>",
        "<Skoroszyt Id=\"T\"><Dokumenty><Dokument A=\"g\" P001=\"h\" B=\"i\"/></Dokumenty></Skoroszyt>",
    };
    const char* const expected[][3] = {{"1", "2", "3"}, {"4", "5", "6"}, {"8", "7", "9"},
                                       {"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}};
    for (size_t k = 0; k < std::size(again); ++k) {
        auto file = std::make_unique<TDocumentsList>();
        auto read = std::make_unique<TBufElemList>();
        read->LoadFromFile(wsp);
        read->FindVirtualBinds();
        file->SetStructInfo(read.release());
        file->SetDocumentId(QStringLiteral("T"));
        TRvDocumentShtDataLoader fileLoader;
        fileLoader.SetDocumentData(file.get());
        fileLoader.LoadFromBytes(QByteArray(again[k]));
        ASSERT_EQ(file->GetCount(), 1) << again[k];
        EXPECT_EQ(file->GetItems(0)->GetStr(1), QString::fromLatin1(expected[k][0])) << again[k];
        EXPECT_EQ(file->GetItems(0)->GetStr(8), QString::fromLatin1(expected[k][1])) << again[k];
        EXPECT_EQ(file->GetItems(0)->GetStr(3).left(1), QString::fromLatin1(expected[k][2])) << again[k];
    }
}

// A wagon list saved by the program reads back field for field: values
// ASCII and not, shorter than their fields and cut at their ends.
TEST(ShtReader, WagonListReadsBackEveryField)
{
    auto list = ListOf(QStringLiteral("LP_ZAL2002"), "LP_ZAL2002.wsp");
    const TBufElemList& s = *list->StructInfo();
    for (int n = 0; n < 3; ++n) {
        TRvDokDane* d = list->AddNew();
        d->SetStr(s.IndexOfFieldName(QStringLiteral("ODBIORCA___")), QStringLiteral("Kraftwerk Nord <Hamburg> & Co."));
        d->SetStr(s.IndexOfFieldName(QStringLiteral("STAC_PRZEZN")), QStringLiteral("Poznań Franowo"));
        for (int row = 1 + n; row <= 70; row += 3) {
            const QString r = QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
            auto set = [&](const char* AName, const QString& AValue) {
                const int i = s.IndexOfFieldName(QString::fromLatin1(AName) + r);
                ASSERT_GT(i, 0) << AName;
                d->SetStr(i, AValue);
            };
            set("NUM_WAGON", QStringLiteral("3151297%1").arg(row, 5, 10, QLatin1Char('0')));
            set("MASA_NAD_", QStringLiteral("56") + r);
            set("PRZ_NUMER", QStringLiteral("plomby PKP żółć ") + r + QStringLiteral(" 𝄞"));
            set("UWAGI_KOL", QString(200, QChar(u'ą')));
        }
    }
    TDocumentsToXmlWriter writer;
    writer.SetDocumentData(list.get());
    const QByteArray file = writer.SaveToBytes();
    auto back = ListOf(QStringLiteral("LP_ZAL2002"), "LP_ZAL2002.wsp");
    TRvDocumentShtDataLoader loader;
    loader.SetDocumentData(back.get());
    loader.LoadFromBytes(file);
    ASSERT_EQ(back->GetCount(), list->GetCount());
    for (int d = 0; d < list->GetCount(); ++d) {
        EXPECT_EQ(back->GetItems(d)->ID(), list->GetItems(d)->ID());
        for (int f = 1; f <= s.Count(); ++f)
            ASSERT_EQ(back->GetItems(d)->GetStr(f), list->GetItems(d)->GetStr(f)) << "document " << d << " field " << f;
        EXPECT_EQ(back->GetItems(d)->DataCRC32(), list->GetItems(d)->DataCRC32()) << d;
    }
}

TEST(ShtReader, SingleDocumentWriterWritesALoneElement)
{
    auto list = SmallList();
    TRvDokDane* d = list->AddNew();
    d->SetStr(1, QStringLiteral("x<y"));
    const QByteArray bytes = TDocumentSingleToXmlWriter(d).SaveToBytes();
    EXPECT_TRUE(bytes.endsWith("<Dokument A=\"x&lt;y\" Id=\"" + RvGuidToHex(d->ID()).toLatin1() + "\"/>"))
        << bytes.toStdString();

    // the container's single-document writer, as the notepad writer takes it
    IPtr<IDocumentSave> saver = ServiceLocator::GetService<IDocumentSave>();
    ASSERT_TRUE(saver);
    TMemoryStream stream;
    EXPECT_THROW(saver->SaveToStream(stream), ERvDocumentError);
    saver->SetDocument(d);
    saver->SaveToStream(stream);
    EXPECT_EQ(stream.Data(), bytes);
    EXPECT_TRUE(ServiceLocator::GetService<IDocumentsListSave>());
}

TEST(Recognition, WorkbookKindAndUnknownFiles)
{
    auto* setupObject = new TDocumentRecognizeSetup;
    IPtr<IDocumentRecognizeSetup> owner(setupObject);
    TDocumentRecognizeSetup& setup = *setupObject;
    // a first recogniser that reads part of the stream and refuses
    class TGreedy : public TInterfacedObject, public virtual IDocumentRecognizeFormat {
    public:
        HB_INTERFACED_OBJECT_METHODS
        bool Recognize(TStream& AStream, TDocumentRecognizeInfos&) override
        {
            AStream.ReadBytes(5);
            return false;
        }
    };
    class TRename : public TInterfacedObject, public virtual IDocumentRecognizeConverter {
    public:
        HB_INTERFACED_OBJECT_METHODS
        void DocumentIdPrepare(TDocumentRecognizeInfo& AInfo) override { AInfo.SetDokumentId(AInfo.DokumentId() + "_X"); }
    };
    setup.RegisterRecognizer(IPtr<IDocumentRecognizeFormat>(new TGreedy));
    setup.RegisterRecognizer(IPtr<IDocumentRecognizeFormat>(new TDocumentRecognizeFormatSht));
    setup.RegisterConverter(IPtr<IDocumentRecognizeConverter>(new TRename));
    TMemoryStream sht(QByteArray("<Skoroszyt Id=\"LP\"><Dokumenty/></Skoroszyt>"));
    EXPECT_EQ(setup.FindDocId(sht), QStringLiteral("LP"));
    auto infos = setup.Recognize(sht);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0]->DokumentId(), QStringLiteral("LP_X"));
    EXPECT_TRUE(infos[0]->Saveable());
    // the workbook loader from the container
    EXPECT_NE(dynamic_cast<TRvDocumentShtDataLoader*>(infos[0]->FormatLoader().get()), nullptr);
    EXPECT_EQ(sht.Position(), 0);

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("a.txt"));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("just text");
    f.close();
    try {
        setup.FindDocId(name);
        FAIL();
    } catch (const EFileRecognizerError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nieobsługiwany typ plików: ") + name);
    }
}

// The program's recognition from the container knows the editor's workbooks.
TEST(Recognition, TheProgramsRecognitionKnowsWorkbooks)
{
    IPtr<IDocumentRecognize> r = ServiceLocator::GetService<IDocumentRecognize>();
    EXPECT_EQ(ServiceLocator::GetService<IDocumentRecognizeSetup>()->Recognizer(), r);
    TMemoryStream sht(QByteArray("<?xml version=\"1.0\"?><Skoroszyt Id=\"CIM2006\"><Dokumenty/></Skoroszyt>"));
    EXPECT_EQ(r->FindDocId(sht), QStringLiteral("CIM2006"));
    TMemoryStream text(QByteArray("Skoroszyt"));
    EXPECT_THROW(r->Recognize(text), EFileRecognizerError);
}

TEST(Recognition, FileReaderLoadsThroughTheFormatLoader)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("b.sht"));
    auto list = SmallList();
    list->AddNew()->SetStr(1, QStringLiteral("zz"));
    TDocumentsToXmlWriter w;
    w.SetDocumentData(list.get());
    w.SaveToFile(name);
    auto back = SmallList();
    // a reader as the repository keeps it: its file name in the stored form
    TDocumentFromFileReader stored(nullptr, name);
    TDocumentFromFileReader reader;
    THbXMLSerializerCore::ObjectDeserializeFromString(&reader, THbXMLSerializerCore::ObjectSerializeToString(&stored));
    EXPECT_EQ(reader.FileName(), name);
    reader.SetDocumentData(back.get());
    EXPECT_THROW(reader.Load(), Exception);  // no loader yet: an error, not a crash
    reader.SetFormatLoader(ServiceLocator::GetService<IRvDocumentFormatLoader>(IID_RV_DOKUMENTY_ODCZYT_DANYCH_SHT));
    reader.Load();
    ASSERT_EQ(back->GetCount(), 1);
    EXPECT_EQ(back->GetItems(0)->GetStr(1), QStringLiteral("zz"));
}
