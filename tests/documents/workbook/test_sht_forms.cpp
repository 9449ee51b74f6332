// The section tables of the LP, LP wagon-list, LP UTI, CIM 2006 and CIM
// wagon-list bindings, their registration, and golden workbooks.

#include "documents/workbook/uShtWorkbookXml.h"
#include "documents/workbook/uXmlDocBindingCIM2006.h"
#include "documents/workbook/uXmlDocBindingLP.h"
#include "documents/workbook/uXmlDocBindingLP_ZAL2002.h"
#include "documents/workbook/uXmlDocBindingRegister.h"
#include "documents/workbook/uXmlDocBindingWCIM_2006.h"
#include "platform/di/Container.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <gtest/gtest.h>

namespace {

using Section = IPtr<IShtBindingDocumentSection>;
using Accessors = QMap<QString, Section>;

// The sheet macros pass four arguments per section, but only the getter name G is used here: it
// becomes the map key and the call on a variable that has to be named sheet. The key is the bare
// getter name, so it can be matched with the Getter text of a declaration table and with the names
// in the JSON fixtures.
#define ACCESSOR(G, F, ID, DECL) m.insert(QStringLiteral(#G), sheet->G());

// There is no general body: each sheet interface needs its own specialization, and using one
// without it fails at link time instead of giving an empty map.
template <class S>
Accessors AccessorsOf(const IPtr<S>& sheet);

// QMap holds one entry per key, so a getter listed twice by the macro would shrink the map and be
// caught by the size check in CheckBindings.
template <>
Accessors AccessorsOf(const IPtr<IShtBindingDocumentSheetLP>& sheet)
{
    Accessors m;
    SHT_LP_SHEET(ACCESSOR)
    return m;
}
template <>
Accessors AccessorsOf(const IPtr<IShtBindingDocumentSheetLPWagonEnclosure>& sheet)
{
    Accessors m;
    SHT_LP_ZAL2002_SHEET(ACCESSOR)
    return m;
}
template <>
Accessors AccessorsOf(const IPtr<IShtBindingDocumentSheetCIM2006>& sheet)
{
    Accessors m;
    SHT_CIM2006_SHEET(ACCESSOR)
    return m;
}
template <>
Accessors AccessorsOf(const IPtr<IShtBindingDocumentSheetCIM2006Enclosure>& sheet)
{
    Accessors m;
    SHT_WCIM2006_SHEET(ACCESSOR)
    return m;
}

// Gives the structure behind an accessor as a bare pointer, for comparing identity or casting
// further; the pointer holds no reference of its own. The section must be non-null and really be a
// TShtBindingDocumentSection, which is why CheckBindings asserts the section first.
IShtBindingDocumentSectionStruct* StructOf(const Section& s)
{
    return dynamic_cast<TShtBindingDocumentSection*>(s.get())->Struct().get();
}

// Every getter of the interface returns an accessor over the sheet's data and
// the folder's structure of the section the getter declares; the table holds
// exactly the sections the getters use.
template <class Folder, class Sheet, size_t N>
void CheckBindings(Folder& folder, const TShtGetterDecl (&decls)[N])
{
    IPtr<Sheet> sheet = folder.NewSheet();
    Accessors acc = AccessorsOf(sheet);
    // Equal sizes turn the one-way lookups of the loop into a full match: if N distinct
    // declarations are all found among N getters and N section ids, neither side can hold an extra
    // one. A failing ASSERT leaves only this helper, so the calling test still goes on to the next
    // folder.
    ASSERT_EQ(acc.size(), qsizetype(N));
    ASSERT_EQ(folder.Struct()->size(), qsizetype(N));
    for (const TShtGetterDecl& d : decls) {
        Section s = acc.value(QString::fromLatin1(d.Getter));
        ASSERT_TRUE(s) << d.Getter;
        ASSERT_TRUE(folder.Struct()->contains(d.SectionId)) << d.Getter;
        // Compares addresses, not contents: the accessor has to use the very structure object
        // stored in the folder, and an equal copy would fail.
        EXPECT_EQ(StructOf(s), folder.Struct()->value(d.SectionId).get()) << d.Getter;
        // A DeclaredId of 0 means there is no separate id to compare, so such a getter is checked
        // by its SectionId alone.
        if (d.DeclaredId != 0) {
            EXPECT_EQ(d.DeclaredId, d.SectionId) << d.Getter;
        }
        // the accessor writes into this sheet's data
        s->SetItems(1, QStringLiteral("v"));
        EXPECT_FALSE(sheet->GetSheetData()->Items().empty()) << d.Getter;
        // The sheet has to be empty again before the next getter is tried. Otherwise the value
        // written through the first accessor would satisfy the check above for the later ones,
        // even for an accessor bound to other data.
        sheet->GetSheetData()->Clear();
    }
}

// The false argument asks for output even when the folder has no sheets, so the result can be
// searched for the root element in either case.
QByteArray Saved(auto& folder)
{
    TMemoryStream m;
    folder.SaveToStream(m, false);
    return m.Data();
}

// Turns a row, counted from 1, into the name of the field that stores it, going through the
// concrete structure class behind the accessor.
QString FieldOf(const Section& s, int row)
{
    return dynamic_cast<TShtBindingDocumentSectionStruct*>(StructOf(s))->FieldName(row);
}

} // namespace

TEST(ShtForms, SectionTablesMatchTheGetters)
{
    {
        TShtBindingDocumentFolderLP f;
        // Sheet appears in no parameter of CheckBindings and so cannot be deduced; it is named
        // here, and Folder with it because it comes first in the template list.
        CheckBindings<TShtBindingDocumentFolderLP, IShtBindingDocumentSheetLP>(f, IShtBindingDocumentSheetLP::Getters);
    }
    {
        TShtBindingDocumentFolderLP_ZAL2002 f;
        CheckBindings<TShtBindingDocumentFolderLP_ZAL2002, IShtBindingDocumentSheetLPWagonEnclosure>(
            f, IShtBindingDocumentSheetLPWagonEnclosure::Getters);
    }
    {
        TShtBindingDocumentFolderCIM2006 f;
        CheckBindings<TShtBindingDocumentFolderCIM2006, IShtBindingDocumentSheetCIM2006>(
            f, IShtBindingDocumentSheetCIM2006::Getters);
    }
    {
        TShtBindingDocumentFolderWCIM_2006 f;
        CheckBindings<TShtBindingDocumentFolderWCIM_2006, IShtBindingDocumentSheetCIM2006Enclosure>(
            f, IShtBindingDocumentSheetCIM2006Enclosure::Getters);
    }
    // CheckBindings takes N from the table itself, so a section dropped from the table, the
    // getters and the structure together would still pass there. These literal counts catch it.
    // For the UTI enclosure this is the only check of its table, since the base folder tested
    // further down cannot make sheets.
    EXPECT_EQ(std::size(IShtBindingDocumentSheetLP::Getters), 37u);
    EXPECT_EQ(std::size(IShtBindingDocumentSheetLPWagonEnclosure::Getters), 24u);
    EXPECT_EQ(std::size(IShtBindingDocumentSheetLPUTIEnclosure::Getters), 27u);
    EXPECT_EQ(std::size(IShtBindingDocumentSheetCIM2006::Getters), 59u);
    EXPECT_EQ(std::size(IShtBindingDocumentSheetCIM2006Enclosure::Getters), 38u);
}

TEST(ShtForms, FieldNamesAndSizesOfTheForms)
{
    TShtBindingDocumentFolderLP lp;
    auto l = lp.NewSheet();
    TShtBindingDocumentFolderLP_ZAL2002 zal;
    auto z = zal.NewSheet();
    TShtBindingDocumentFolderCIM2006 cim;
    auto c = cim.NewSheet();
    TShtBindingDocumentFolderWCIM_2006 wcim;
    auto w = wcim.NewSheet();

    // Rows count from 1, but the number inside a field name need not equal the row: row 9 of the
    // LP sender's declarations is OSW_NAD_08_, while row 1 of the same box in CIM 2006 is
    // OSW_NAD_01_. Two-digit numbering is a minimum width, not a limit, so row 180 gives
    // WAG_NUMER180.
    struct Case {
        Section s;
        int row;
        const char* name;
    } cases[] = {
        {l->GetCarvantisInfo(), 2, "LIST_02____"},
        {l->GetTowarOpakowanieLiczba(), 1, "OPA11_LICZB"},
        {l->GetTowarMasaKolei(), 3, "MASA_KOLEI3"},
        {l->GetWagonPrzyboryCecha(), 4, "PRZ4_CECHA_"},
        {l->GetOswiadczeniaNadawcy(), 1, "OSWIADCZE0_"},
        {l->GetOswiadczeniaNadawcy(), 9, "OSW_NAD_08_"},
        {z->GetTowarMasaKolei(), 1, "MASA_K0L_01"},
        {z->GetWagonNr(), 70, "NUM_WAGON70"},
        {z->GetWagonOpis(), 5, "LINIA2_05__"},
        {z->GetWagonOpisDodatkowy(), 12, "WAGON_OPIS_DODAT_12"},
        {c->GetDrogaPrzewozu(), 3, "DRG_PRZ_03_"},
        {c->GetTowarCechy(), 12, "CECHY12____"},
        {c->GetTowarMasa(), 5, "MASA_WART05"},
        {c->GetOswiadczeniaNadawcy(), 1, "OSW_NAD_01_"},
        {c->GetWagonGranicaObciazenia(), 1, "GRAN.OBCIAZ"},
        {c->GetTowarKodyNHM(), 4, "KOD_NHM____"},
        {w->GetWagonyNumer(), 1, "WAG_NUMER01"},
        {w->GetWagonyNumer(), 180, "WAG_NUMER180"},
        {w->GetWagonyTowarNHM(), 7, "WAGON_TOWAR_NHM007"},
        {w->GetTowarNHM(), 2, "NHM_02_____"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(FieldOf(k.s, k.row), QString::fromLatin1(k.name));

    EXPECT_EQ(z->GetWagonNr()->MaxCount(), 70);
    EXPECT_EQ(z->GetWagonOpis()->MaxLength(1), 233);
    EXPECT_EQ(w->GetWagonyTowarNHM()->MaxCount(), 135);
    // MaxLengths(1) lists the lengths from row 1 to the last row, here 180 rows of 12. The round
    // parentheses matter: braces would make an array of the two values 180 and 12.
    EXPECT_EQ(w->GetWagonyNumer()->MaxLengths(1), TWordDynArray(180, 12));
    // Rows of one box may differ in length, so a row's limit has to be asked for by its number and
    // not taken from the first row.
    EXPECT_EQ(c->GetNadawca()->MaxLength(1), 14);
    EXPECT_EQ(c->GetNadawca()->MaxLength(3), 68);
    EXPECT_EQ(c->GetNadawca()->MaxLength(9), 54);
    // The extra parentheses around the braced list keep the preprocessor from splitting it at its
    // commas into further macro arguments.
    EXPECT_EQ(l->GetOswiadczeniaNadawcy()->MaxLengths(1), (TWordDynArray{21, 75, 75, 75, 75, 75, 75, 21, 21}));

    // the consignor box of CIM 2006: nine rows, empty ones kept as empty lines
    c->GetSheetData()->AddOrSetValue(QStringLiteral("NADAWCA_1__"), QStringLiteral("Firma"));
    // The value was stored under NADAWCA_1__, which is row 3 of the box: two breaks stand before
    // the text and six after it. That makes eight breaks for nine rows, with none added after the
    // last.
    EXPECT_EQ(c->GetNadawca()->GetText(), QStringLiteral("\r\n\r\nFirma\r\n\r\n\r\n\r\n\r\n\r\n"));

    // the supplementary sheet of CIM 2006 is kept Base64-encoded
    c->GetArkuszUzupelniajacy()->SetText(QStringLiteral("Rubryka 7: ciąg dalszy"));
    // The sheet data holds the encoded form and only the accessor decodes it. The text is 23 bytes
    // in UTF-8 and encodes to 32 characters, too short to be broken into lines, so a plain
    // toBase64 gives the same string.
    EXPECT_EQ(c->GetSheetData()->Value(QStringLiteral("ARK_DOD____")),
              QString::fromLatin1(QStringLiteral("Rubryka 7: ciąg dalszy").toUtf8().toBase64()));
    EXPECT_EQ(c->GetArkuszUzupelniajacy()->GetText(), QStringLiteral("Rubryka 7: ciąg dalszy"));
}

TEST(ShtForms, RootAttributesOfEachForm)
{
    struct Case {
        QByteArray saved;
        const char* root;
    };
    TShtBindingDocumentFolderLP lp;
    lp.NewSheet();
    lp.NewSheet();
    TShtBindingDocumentFolderLP_ZAL2002 zal;
    zal.NewSheet();
    TShtBindingDocumentFolderCIM2006 cim;
    cim.NewSheet();
    TShtBindingDocumentFolderWCIM_2006 wcim;
    // Each sheet gets a different number, so the check at the end can tell the order of the sheets
    // as well as their count.
    for (int i = 1; i <= 3; ++i)
        wcim.NewSheet()->GetWagonyNumer()->SetItems(1, QString::number(i));
    // Ilosc follows the number of sheets, while Size belongs to the form: LP has 12280 here with
    // two sheets and the same value in the test of an empty folder.
    Case cases[] = {
        {Saved(lp), "<Skoroszyt Ilosc=\"2\" Id=\"LP\" Size=\"12280\">"},
        {Saved(zal), "<Skoroszyt Ilosc=\"1\" Id=\"LP_ZAL2002\" Size=\"27981\">"},
        {Saved(cim), "<Skoroszyt Ilosc=\"1\" Id=\"CIM2006\" Size=\"15904\">"},
        {Saved(wcim), "<Skoroszyt Ilosc=\"3\" Id=\"WCIM_2006\" Size=\"25344\">"},
    };
    for (const Case& k : cases)
        EXPECT_TRUE(k.saved.contains(k.root)) << k.root;
    // Each sheet is written with just the one field set on it, not with the 180 rows its section
    // allows. The folder is saved a second time here, so saving must leave its contents as they
    // were.
    EXPECT_TRUE(Saved(wcim).contains("<Dokumenty><Dokument WAG_NUMER01=\"1\"/><Dokument WAG_NUMER01=\"2\"/>"
                                     "<Dokument WAG_NUMER01=\"3\"/></Dokumenty>"));
}

TEST(ShtForms, WagonListCarriesOnlyTheRowsWritten)
{
    TShtBindingDocumentFolderLP_ZAL2002 zal;
    auto z = zal.NewSheet();
    // Writes number and mass row by row, which fixes the order of the fields: the two sections
    // alternate in the data instead of standing in two blocks.
    for (int row = 1; row <= 3; ++row) {
        z->GetWagonNr()->SetItems(row, QStringLiteral("31512974001%1").arg(row));
        z->GetWagonMasa()->SetItems(row, QStringLiteral("23500"));
    }
    TShtWorkbook wb = ShtReadWorkbook(Saved(zal));
    ASSERT_EQ(wb.Sheets.size(), 1);
    QStringList keys;
    wb.Sheets[0].Data->ForEach([&](const QString& n, const QString&) { keys << n; });
    // Three rows of two sections give six keys. The remaining rows of the 70-row list must not
    // show up as empty fields, and the order must survive the trip through the file.
    EXPECT_EQ(keys, (QStringList{"NUM_WAGON01", "MASA_WLAS01", "NUM_WAGON02", "MASA_WLAS02", "NUM_WAGON03",
                                 "MASA_WLAS03"}));
}

// The intermodal-unit enclosure: the base binds its six shared sections; the
// rest belongs to the full binding, stood in for here by empty getters.
namespace {
// Lets a sheet be built on the shared base alone. The stubbed getters return null, so a test may
// use only the sections that the base binds.
class TTestUTISheet : public TShtBindingDocumentSheetLP_ZalUTIBase {
public:
    using TShtBindingDocumentSheetLP_ZalUTIBase::TShtBindingDocumentSheetLP_ZalUTIBase;
// The 21 stubs and the six getters of the base add up to the 27 entries counted for this interface
// above; a getter added to the interface needs a stub here as long as the base does not bind it.
#define UTI_STUB(G) \
    Section G() override { return nullptr; }
    UTI_STUB(GetListNadanieNr) UTI_STUB(GetListOdbiorca) UTI_STUB(GetListStacjaNadaniaNr)
    UTI_STUB(GetListStacjaNadaniaZarzad) UTI_STUB(GetListStacjaPrzeznaczenia) UTI_STUB(GetWagonGranicaObciazenia)
    UTI_STUB(GetWagonMasa) UTI_STUB(GetWagonMasaRodzaj) UTI_STUB(GetWagonNr) UTI_STUB(GetWagonOsie)
    UTI_STUB(GetWagonPlomby) UTI_STUB(GetWagonPostanowieniaTaryfowe) UTI_STUB(GetWagonUTIMasa)
    UTI_STUB(GetWagonUTINumerNHM) UTI_STUB(GetWagonUTINumer) UTI_STUB(GetWagonUTITowarNHMNumer)
    UTI_STUB(GetWagonUTITowarNHMNazwa) UTI_STUB(GetWagonUTIPlomby) UTI_STUB(GetWagonUTITowarMasa)
    UTI_STUB(GetWagonUTIUwagi) UTI_STUB(GetWagonUwagi)
#undef UTI_STUB
};
} // namespace

TEST(ShtForms, UTIEnclosureBase)
{
    TShtBindingDocumentFolderZalUTIBase folder(QStringLiteral("LP_ZalUTI"), 0);
    EXPECT_EQ(folder.Struct()->keys(), (QList<int>{1190, 1191, 1192, 1193, 1194, 1195}));
    // The base folder has no sheet class to create, so NewSheet throws; the sheet is therefore
    // built by hand from the folder's structure.
    EXPECT_THROW(folder.NewSheet(), EShtAbstractError);
    IPtr<IShtBindingDocumentSheetLPUTIEnclosure> sheet(new TTestUTISheet(folder.Struct()));
    EXPECT_EQ(sheet->GetWagonUTITowaryMasa()->MaxCount(), 480);
    EXPECT_EQ(sheet->GetWagonUTITowaryNHMNazwa()->MaxLength(1), 500);
    EXPECT_EQ(sheet->GetWagonTowarMasa()->MaxCount(), 40);
    // The numbering width differs by section: the 480-row sections use three digits, as in
    // MASA001, and the 40-row sections two, as in NETTO09.
    EXPECT_EQ(FieldOf(sheet->GetWagonUTITowaryMasa(), 1), QStringLiteral("WAGON_UTI_TOWARY_MASA001"));
    EXPECT_EQ(FieldOf(sheet->GetWagonUTITowaryNHMNumer(), 480), QStringLiteral("WAGON_UTI_TOWARY_NHM_NR480"));
    EXPECT_EQ(FieldOf(sheet->GetWagonTowarNHMNazwa(), 3), QStringLiteral("WAGON_NHM_NAZWA_03"));
    EXPECT_EQ(FieldOf(sheet->GetWagonTowarNHMNumer(), 40), QStringLiteral("WAGON_NHM_NUMER_40"));
    EXPECT_EQ(FieldOf(sheet->GetWagonTowarMasa(), 9), QStringLiteral("WAGON_MASA_NETTO09"));
}

TEST(ShtForms, RegisteredServices)
{
    // Has to run before any lookup below, because both ResolveById and GetService depend on these
    // registrations.
    RegisterShtBindingDocumentServices();
    struct Case {
        QString id;
        QString documentId;
    } cases[] = {
        {RV_BINDING_DOCUMENT_FOLDER_LP, "LP"},
        {RV_BINDING_DOCUMENT_FOLDER_LP_WAGON_ENCLOSURE, "LP_ZAL2002"},
        {RV_SHT_BINDING_DOCUMENT_FOLDER_CIM2006, "CIM2006"},
        {RV_SHT_BINDING_DOCUMENT_FOLDER_CIM2006_ENCLOSURE, "WCIM_2006"},
    };
    for (const Case& k : cases) {
        IPtr<IInterface> a = GlobalContainer().ResolveById(k.id);
        IPtr<IInterface> b = GlobalContainer().ResolveById(k.id.toLower());  // ids ignore case
        EXPECT_NE(a.get(), b.get()) << "a new folder per request";
        // The inequality above would also hold if one of the two pointers were null, so the first
        // is checked for being there.
        EXPECT_TRUE(a);
    }
    // Here the service is found by id and asked for through the generic folder interface; the
    // calls after it use the named folder interface alone, without an id.
    auto lp = ServiceLocator::GetService<IShtBindingDocumentFolderBase<IShtBindingDocumentSheetLP>>(
        RV_BINDING_DOCUMENT_FOLDER_LP);
    EXPECT_EQ(lp->GetDocumentId(), QStringLiteral("LP"));
    EXPECT_EQ(ServiceLocator::GetService<IShtBindingDocumentFolderLPWagonEnclosure>()->GetDocumentId(),
              QStringLiteral("LP_ZAL2002"));
    EXPECT_EQ(ServiceLocator::GetService<IShtBindingDocumentFolderCIM2006>()->GetDocumentId(),
              QStringLiteral("CIM2006"));
    auto wcim = ServiceLocator::GetService<IShtBindingDocumentFolderCIM2006Enclosure>();
    EXPECT_EQ(wcim->GetDocumentId(), QStringLiteral("WCIM_2006"));
    // Making a sheet shows that the registered folder comes with its full structure, not just with
    // the right document id.
    EXPECT_EQ(wcim->NewSheet()->GetWagonyTowarNHM()->MaxCount(), 135);

    // a folder of one form never answers for the folder interface of another
    EXPECT_FALSE(Supports<IShtBindingDocumentFolderBase<IShtBindingDocumentSheetCIM2006>>(lp));
    // Asking for the wrong interface under a valid id has to throw, not return null, so callers
    // need not test the result.
    EXPECT_THROW(ServiceLocator::GetService<IShtBindingDocumentFolderBase<IShtBindingDocumentSheetCIM2006>>(
                     RV_BINDING_DOCUMENT_FOLDER_LP),
                 EResolveException);
}

// ---------------------------------------------------------------- golden workbooks

namespace {

QByteArray Fixture(const QString& name)
{
    return LoadFileBytes(QStringLiteral(CARV_FIXTURES_DIR "/documents/workbook/") + name);
}

// The JSON holds an array "sheets"; each entry has "sections" as triples of getter name, row and
// value, and "attachments" as pairs of file name and name. Sheet data keeps the order of
// insertion, so the order of the triples decides the order of the attributes in the golden file.
template <class Sheet>
void FillFromFixture(IShtBindingDocumentFolderBase<Sheet>& folder, const QString& jsonName)
{
    QJsonParseError err;
    QJsonDocument doc = QJsonDocument::fromJson(Fixture(jsonName), &err);
    ASSERT_EQ(err.error, QJsonParseError::NoError) << err.errorString().toStdString();
    for (const QJsonValue& sv : doc.object().value(QStringLiteral("sheets")).toArray()) {
        IPtr<Sheet> sheet = folder.NewSheet();
        Accessors acc = AccessorsOf(sheet);
        for (const QJsonValue& ev : sv.toObject().value(QStringLiteral("sections")).toArray()) {
            QJsonArray e = ev.toArray();
            Section s = acc.value(e[0].toString());
            ASSERT_TRUE(s) << e[0].toString().toStdString();
            // A string in the second place means that the value is the text of the whole section,
            // split into rows by SetText; a number names the single row to set.
            if (e[1].isString())
                s->SetText(e[2].toString());
            else
                s->SetItems(e[1].toInt(), e[2].toString());
        }
        for (const QJsonValue& av : sv.toObject().value(QStringLiteral("attachments")).toArray())
            sheet->Attachments()->Add(av.toArray()[0].toString(), av.toArray()[1].toString());
    }
}

// Compares the saved folder with the golden file byte for byte, then reads the golden file and
// compares it with the folder in memory. On return the folder's index stands on its last sheet.
template <class Sheet>
void CheckGolden(IShtBindingDocumentFolderBase<Sheet>& folder, const QString& goldenName)
{
    TMemoryStream m;
    folder.SaveToStream(m, true);
    const QByteArray got = m.Data();
    const QString goldenPath = QStringLiteral(CARV_FIXTURES_DIR "/documents/workbook/") + goldenName;
    // With this variable set, even to an empty value, the golden file is overwritten first and the
    // comparison below compares the output with itself. Set it only to accept an intended change
    // of the format, and look at the difference in the file afterwards.
    if (qEnvironmentVariableIsSet("CARV_UPDATE_GOLDEN"))
        SaveFileAtomic(goldenPath, got);
    EXPECT_EQ(got, LoadFileBytes(goldenPath)) << "differs from " << goldenName.toStdString();

    // and it reads back field for field, attachments included
    TShtWorkbook wb = ShtReadWorkbook(LoadFileBytes(goldenPath));
    EXPECT_EQ(wb.Id, folder.GetDocumentId());
    EXPECT_EQ(wb.Count, QString::number(folder.GetCount()));
    ASSERT_EQ(wb.Sheets.size(), folder.GetCount());
    for (int i = 0; i < folder.GetCount(); ++i) {
        folder.SetIndex(i);
        IPtr<Sheet> sheet = folder.GetSheet();
        EXPECT_EQ(wb.Sheets[i].Data->Items(), sheet->GetSheetData()->Items()) << "sheet " << i;
        QList<TShtWorkbookAttachment> att;
        // The pair is built in the order file name, name, the order in which
        // TShtWorkbookAttachment is filled throughout these tests; list equality also checks the
        // order of the attachments.
        for (int k = 0; k < sheet->Attachments()->Count(); ++k)
            att.append({sheet->Attachments()->GetItems(k)->GetFileName(), sheet->Attachments()->GetItems(k)->GetName()});
        EXPECT_EQ(wb.Sheets[i].Attachments, att) << "sheet " << i;
    }
}

} // namespace

TEST(ShtGolden, LPWorkbook)
{
    TShtBindingDocumentFolderLP folder;
    FillFromFixture<IShtBindingDocumentSheetLP>(folder, QStringLiteral("lp_sheets.json"));
    // A failed ASSERT inside FillFromFixture does not stop this test, so the count also guards
    // against going on with a half-filled folder.
    ASSERT_EQ(folder.GetCount(), 2);
    // NewSheet moves the index to the sheet it makes, so after filling it stands on the second one
    // and has to be set back.
    folder.SetIndex(0);
    auto s = folder.GetSheet();
    EXPECT_EQ(s->GetStacjaNadania()->GetItems(2), QStringLiteral("Poznań Górczyn"));
    EXPECT_TRUE(s->GetArkuszUzupelniajacy()->GetText().contains(QStringLiteral("ĄĆĘŁŃÓŚŹŻ")));
    CheckGolden<IShtBindingDocumentSheetLP>(folder, QStringLiteral("lp.sht"));
}

TEST(ShtGolden, CIM2006Workbook)
{
    TShtBindingDocumentFolderCIM2006 folder;
    FillFromFixture<IShtBindingDocumentSheetCIM2006>(folder, QStringLiteral("cim2006_sheets.json"));
    ASSERT_EQ(folder.GetCount(), 1);
    CheckGolden<IShtBindingDocumentSheetCIM2006>(folder, QStringLiteral("cim2006.sht"));
}
