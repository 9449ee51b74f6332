// The workbook import reads a file in the system's form through the
// streaming reader and any other through pugixml's tree: on every file both
// give the same records, values, attachments and errors.

#include "ImportFixtures.h"

#include "documents/import/uImportRegister.h"
#include "documents/import/uPlikiImportFilterSht.h"
#include "documents/workbook/uShtWorkbookXml.h"
#include "platform/di/Container.h"
#include "platform/rtl/Streams.h"

#include <QDirIterator>
#include <gtest/gtest.h>

namespace {

// Registered once for the whole program: while ForceTree is set it claims a
// correction for every kind, so the filter reads through pugixml's tree (and
// changes nothing). The filter asks it only once the streaming reader has
// taken the file.
class TTreeSwitch : public TInterfacedObject, public virtual IGlobalXMLSheetCorrector {
    HB_CLASS(TTreeSwitch, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    static inline bool ForceTree = false;
    static inline int Asked = 0;
    void Correct(const QString&, pugi::xml_node) override {}
    bool HasCorrector(const QString&) const override
    {
        ++Asked;
        return ForceTree;
    }
};

void EnsureSwitch()
{
    static const bool registered = [] {
        GlobalContainer().RegisterInstance<IGlobalXMLSheetCorrector>(IPtr<IGlobalXMLSheetCorrector>(new TTreeSwitch));
        return true;
    }();
    (void)registered;
}

struct TMapping {
    QList<MapRow> Rows;
    QStringList Fields;
    void Add(const QString& ASource, bool AExpression = false)
    {
        MapRow r;
        r.pole = QStringLiteral("R%1").arg(Rows.size() + 1, 2, 10, QLatin1Char('0'));
        r.plik = ASource;
        r.wyrazenie = AExpression;
        Rows << r;
        Fields << r.pole;
    }
};

// Every name the crafted files use, as fields and in expressions, and names
// XPath reads in ways of its own.
TMapping CraftedMapping()
{
    TMapping m;
    for (const char* f : {"NR", "nr", "A", "DokumentyZalaczone", "BRAK", "Ilość", "and", "or", "div", "mod", "text",
                          "node", "comment", "Id", "NR\xEF\xBF\xBD"})
        m.Add(QString::fromUtf8(f));
    for (const char* e : {"NR + '|' + A", "Wagon.Numer", "Dokument.NR", "Skoroszyt.Id", "[@NR]", "NR + nr",
                          "nr + NR", "IIF(True, 'tak', 'nie')", "BRAK + 'x'", "[Ilość]", "DOKUMENTYZALACZONE",
                          "DokumentyZalaczone", "and", "or", "div", "mod", "text", "node", "comment", "[a b]",
                          "[Dokument/@A]", "_x1"})
        m.Add(QString::fromUtf8(e), true);
    return m;
}

// A mapping of the first sheet's fields (as far as the tree reader reads them), and an expression over three.
TMapping FileMapping(const QByteArray& AFile)
{
    TMapping m;
    QStringList names;
    try {
        const TShtWorkbook wb = ShtReadWorkbookTree(AFile);
        if (!wb.Sheets.isEmpty())
            for (const auto& [name, value] : wb.Sheets.first().Data->Items())
                names << name;
    } catch (const Exception&) {
    }
    for (const QString& n : names.mid(0, 80))
        m.Add(n);
    if (names.size() >= 3)
        m.Add(QStringLiteral("[%1] + '|' + [%2] + '|' + [%3]").arg(names[0], names[1], names[2]), true);
    return m;
}

struct TImportOutcome {
    QString Text;
    bool Tree = false;  // read through the tree (or asked to be)
};

TImportOutcome Import(const QByteArray& AFile, const TMapping& AMap, bool AForceTree)
{
    EnsureSwitch();
    RegisterImportTypes();
    TTreeSwitch::ForceTree = AForceTree;
    TTreeSwitch::Asked = 0;
    auto* c = new TQDDocumentDataSetContainer;
    IPtr<IHbDataSetContainer> data(c);
    TMemTable* dane = AddTable(c->GetDataSetOwner(), AMap.Fields);
    c->Add(QStringLiteral("Dane"), dane);
    auto* doc = new TTestDocument;
    IPtr<IDocument> docIntf(doc);
    TMemoryStream stream(AFile);
    IPtr<IDocumentImportFilter> f =
        ServiceLocator::GetService<IDocumentImportFilter>(QStringLiteral("TImportFilterShtToDataSet"));
    dynamic_cast<TImportFilterForFile*>(f.get())
        ->SetMetaDataPreparator(IPtr<IDocumentImportFilterMetaDataPreparator>(new TTestPreparator(AMap.Rows)));
    f->SetData(&stream);
    f->SetDocument(docIntf);
    f->SetDocumentData(data);
    TImportOutcome r;
    try {
        f->Execute();
    } catch (const Exception& e) {
        r.Text += QStringLiteral("error: %1\n").arg(e.Message());
    }
    r.Tree = AForceTree || TTreeSwitch::Asked == 0;
    TTreeSwitch::ForceTree = false;
    for (dane->First(); !dane->Eof(); dane->Next()) {
        r.Text += QStringLiteral("record\n");
        for (TField* fld : dane->FieldList())
            if (!fld->IsNull())
                r.Text += QStringLiteral("  %1=[%2]\n").arg(fld->FieldName(), fld->AsString());
    }
    for (int i = 0; i < doc->att->Count(); ++i) {
        IPtr<IDocumentDataAttachment> a = doc->att->GetItems(i);
        r.Text += QStringLiteral("attachment [%1] [%2] %3\n").arg(a->GetName(), a->GetFileName()).arg(a->GetSheetIndex());
    }
    return r;
}

QByteArray Utf16(const QByteArray& AUtf8)
{
    const QString text = QString::fromUtf8(AUtf8);
    QByteArray r("\xFF\xFE");
    r.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return r;
}

QList<QByteArray> ShippedWorkbooks()
{
    QList<QByteArray> files;
    QDirIterator it(QStringLiteral(CARV_FIXTURES_DIR), {QStringLiteral("*.sht")}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList names;
    while (it.hasNext())
        names << it.next();
    names.sort();
    for (const QString& n : names)
        files << LoadFileBytes(n);
    return files;
}

const QByteArray kPlainWorkbook =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?><Skoroszyt Ilosc=\"2\" Id=\"LP\" "
    "Size=\"10\"><Dokumenty><Dokument NR=\"1\" A=\"Zażółć &amp; &lt;gęślą&gt; &quot;jaźń&quot;&#10;&#13;&#9;x\"/>"
    "<Dokument NR=\"2\" nr=\"małe\" Ilość=\"ż\"><DokumentyZalaczone><DokumentZalaczony NazwaPliku=\"a.pdf\" "
    "Nazwa=\"Faktura\"/><DokumentZalaczony NazwaPliku=\"b.pdf\"/></DokumentyZalaczone></Dokument></Dokumenty>"
    "</Skoroszyt>";

TEST(ShtImportPaths, EveryFileImportsAsThroughTheTree)
{
    struct Case {
        QByteArray file;
        bool fast;  // the streaming reader takes it
    };
    const QList<Case> cases = {
        {kPlainWorkbook, true},
        // character references, byte-order marks at a value's start, either quote, line ends in values
        {"<Skoroszyt Id=\"LP\"><Dokumenty><Dokument NR=\"&#xFEFF;&#xFEFF;z\" A='&#x41;&#66;&#x17C;\r\n&apos;'/>"
         "<Dokument NR=\"&#xFEFF;\" A=\"\xEF\xBB\xBFq\"/></Dokumenty></Skoroszyt>",
         true},
        // two fields of one name: the first counts; names that differ in case only
        {"<Skoroszyt Id=\"LP\"><Dokumenty><Dokument NR=\"1\" NR=\"2\" nr=\"3\" Nr=\"4\"/></Dokumenty></Skoroszyt>", true},
        // names XPath reads in its own ways, as fields
        {"<Skoroszyt Id=\"LP\"><Dokumenty><Dokument and=\"1\" or=\"2\" div=\"3\" mod=\"4\" text=\"5\" node=\"6\" "
         "comment=\"7\" _x1=\"8\" Id=\"9\"/></Dokumenty></Skoroszyt>",
         true},
        // dotted names search the whole document: the first sheet, the root, elements outside the sheets
        {"<Skoroszyt Id=\"LP\"><Inne><Wagon Numer=\"9\"/></Inne><Dokumenty><Dokument NR=\"1\"/><Dokument NR=\"2\"/>"
         "</Dokumenty></Skoroszyt>",
         true},
        // a field and an expression named like the attachments' element
        {"<Skoroszyt Id=\"LP\"><Dokumenty><Dokument NR=\"1\"><DokumentyZalaczone/></Dokument><Dokument "
         "DokumentyZalaczone=\"pole\"><DokumentyZalaczone>t<DokumentZalaczony NazwaPliku=\"c\"/></DokumentyZalaczone>"
         "</Dokument><Dokument/></Dokumenty></Skoroszyt>",
         true},
        // attachments: in two sheets, two lists in one sheet (only the first counts), marks at the start of a name
        {"<Skoroszyt Id=\"LP\"><Dokumenty><Dokument><DokumentyZalaczone><DokumentZalaczony NazwaPliku=\"a\" "
         "Nazwa=\"&#xFEFF;n\" Nazwa=\"drugie\"/><Inny NazwaPliku=\"x\"/></DokumentyZalaczone></Dokument><Dokument>"
         "<DokumentyZalaczone><DokumentZalaczony NazwaPliku=\"b\"/></DokumentyZalaczone></Dokument></Dokumenty>"
         "</Skoroszyt>",
         true},
        {"<Skoroszyt Id=\"LP\"><Dokumenty><Dokument><DokumentyZalaczone><DokumentZalaczony NazwaPliku=\"a\"/>"
         "</DokumentyZalaczone><DokumentyZalaczone><DokumentZalaczony NazwaPliku=\"b\"/></DokumentyZalaczone>"
         "</Dokument></Dokumenty></Skoroszyt>",
         false},
        {"<Skoroszyt Id=\"LP\"><Dokumenty><Dokument A=\"<DokumentyZalaczone>\"><DokumentyZalaczone>"
         "<DokumentZalaczony NazwaPliku=\"a\"/></DokumentyZalaczone><!-- <Dokument> --></Dokument><Dokument>"
         "<DokumentyZalaczone/></Dokument></Dokumenty></Skoroszyt>",
         true},
        // comments, processing instructions and whitespace among the sheets
        {"<?xml version=\"1.0\"?>\n<!-- c -->\n<Skoroszyt Id=\"LP\">\n <Dokumenty>\n  <?pi x?><Dokument NR=\"1\"/>\n"
         "  <!-- <Dokument NR=\"2\"/> -->\n </Dokumenty>\n</Skoroszyt>\n",
         true},
        // no sheets, no "Dokumenty", no "Id"
        {"<Skoroszyt Id=\"LP\"><Dokumenty/></Skoroszyt>", true},
        {"<Skoroszyt Id=\"LP\"><Dokumenty></Dokumenty></Skoroszyt>", true},
        {"<Skoroszyt Id=\"LP\"/>", false},
        {"<Skoroszyt><Dokumenty><Dokument NR=\"1\"/></Dokumenty></Skoroszyt>", true},
        // other roots and spellings: the tree reads the document element's "Dokumenty"
        {"<Foo Id=\"LP\"><Dokumenty><Dokument NR=\"1\"/></Dokumenty></Foo>", false},
        {"<Plik><Skoroszyt Id=\"LP\"><Dokumenty><Dokument NR=\"1\"/></Dokumenty></Skoroszyt></Plik>", false},
        {"<SKOROSZYT Id=\"LP\"><Dokumenty><Dokument NR=\"1\"/></Dokumenty></SKOROSZYT>", false},
        {"<Skoroszyt Id=\"LP\"><dokumenty><Dokument NR=\"1\"/></dokumenty></Skoroszyt>", false},
        {"<Skoroszyt Id=\"LP\"><DOKUMENTY><Dokument NR=\"0\"/></DOKUMENTY><Dokumenty><Dokument NR=\"1\"/></Dokumenty>"
         "</Skoroszyt>",
         false},
        {"<Skoroszyt Id=\"LP\"><Dokumenty><Inny NR=\"1\"/>x<Dokument NR=\"2\"><NR>3</NR><A>a<b/>c</A></Dokument>"
         "</Dokumenty></Skoroszyt>",
         false},
        // other encodings
        {Utf16(kPlainWorkbook.mid(3)), false},
        {"<?xml version=\"1.0\" encoding=\"windows-1250\"?><Skoroszyt Id=\"LP\"><Dokumenty><Dokument NR=\"\xBF\xF3\xB3w\"/>"
         "</Dokumenty></Skoroszyt>",
         true},
        // broken files
        {"<Skoroszyt Id=\"LP\"><Dokumenty><Dokument NR=\"&foo;\"/></Dokumenty></Skoroszyt>", false},
        {"<Skoroszyt Id=\"LP\"><Dokumenty><Dokument NR=\"1\"/></Dokumenty></Skoroszyt><Drugi/>", false},
        {"<Skoroszyt Id=\"LP\"><Dokumenty><Dokument NR=\"1\"></Dokumenty></Skoroszyt>", false},
        {"", false},
        {"Zażółć", false},
    };
    const TMapping crafted = CraftedMapping();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.left(300).toStdString());
        const TImportOutcome fast = Import(c.file, crafted, false);
        const TImportOutcome tree = Import(c.file, crafted, true);
        EXPECT_EQ(fast.Text.toStdString(), tree.Text.toStdString());
        EXPECT_EQ(!fast.Tree, c.fast);
    }
    // what both read, spot-checked
    const QString plain = Import(kPlainWorkbook, crafted, false).Text;
    EXPECT_TRUE(plain.contains(QStringLiteral("R03=[Zażółć & <gęślą> \"jaźń\"\n\r\tx]"))) << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("attachment [Faktura] [a.pdf] 1"))) << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("R18=[1]"))) << plain.toStdString();  // Dokument.NR: the first sheet's
}

TEST(ShtImportPaths, ShippedAndCutWorkbooksImportAsThroughTheTree)
{
    int fast = 0;
    for (const QByteArray& file : ShippedWorkbooks()) {
        const TMapping map = FileMapping(file);
        const TImportOutcome a = Import(file, map, false);
        const TImportOutcome b = Import(file, map, true);
        EXPECT_EQ(a.Text.toStdString(), b.Text.toStdString()) << file.left(200).toStdString();
        fast += a.Tree ? 0 : 1;
    }
    EXPECT_GT(fast, 20);  // most shipped files are in the system's form
    // a file ending early, at every length
    const TMapping crafted = CraftedMapping();
    for (qsizetype n = 0; n < kPlainWorkbook.size(); ++n) {
        const QByteArray cut = kPlainWorkbook.left(n);
        EXPECT_EQ(Import(cut, crafted, false).Text.toStdString(), Import(cut, crafted, true).Text.toStdString()) << n;
    }
}

} // namespace
