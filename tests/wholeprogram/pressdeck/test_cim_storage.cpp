// The CIM note's storage from pressdeck's own registrations: the loaders of
// its kind, the preview of a stored workbook as "CIM2006" letters and
// "WCIM_2006" wagon lists, the exporter without the character corrector and
// the repair of the empty dates older programs stored.

#include "documents/contract/uDocumentIntf.h"
#include "documents/workbook/uXmlSheetCorrectorIntf.h"
#include "enote/cim/uELPCIM.Model.h"
#include "enote/cim/uELPCIM.Transfer.h"
#include "enote/cim/vm/uELPCIM.Factories.h"
#include "enote/model/intake/uDocument.Storage.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/Streams.h"
#include "printprog/shell/options/uQDOpcje.h"
#include "printprog/shell/uDMMain.h"
#include "framework/HbTestFolders.h"
#include "wholeprogram/pressdeck/PressdeckRootSupport.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <pugixml.hpp>
#include <gtest/gtest.h>
#include <sstream>

// Takes CIM notes through storage: a fixture builds a note in memory, turns it into workbook
// bytes, and the tests feed those bytes, in one case edited as text, to a container-resolved
// loader or straight to the storage class. The fixture relies on the process-wide container being
// filled before any test resolves from it, and makes a new TDMMain for each test, whose options
// one test changes between two look-ups. The last suite needs no fixture and runs the XML
// corrector on small literal trees.
void RegisterServices();

namespace {

class PressdeckCIMStorage : public ::testing::Test {
protected:
    // the root as the program runs it, once per process
    static void SetUpTestSuite()
    {
        pressdeck_test::StartRootOnce();
    }
    void SetUp() override
    {
        // A failed assertion here makes gtest skip the test body but still run TearDown, where
        // resetting an empty FModule does nothing.
        ASSERT_TRUE(pressdeck_test::WriteProfile());
        // the document kinds the store recognises a workbook by and the
        // report templates of the preview: the shipped ones
        const QString app = qEnvironmentVariable("HB_APPDIR");
        // QFile::link does not create missing parent folders, so the target folder has to exist
        // first.
        QDir().mkpath(app);
        // SetUp runs before each test and QFile::link refuses a name that is already taken, so
        // only missing links are made. A link whose target is gone counts as missing, and the
        // assertion then fails on the taken name.
        for (const QString dir : {QStringLiteral("MetaDane"), QStringLiteral("Raporty")})
            if (!QFileInfo::exists(app + u'/' + dir))
                ASSERT_TRUE(QFile::link(QStringLiteral(CARV_BINARY_DIR "/programs/pressdeck/") + dir, app + u'/' + dir));
        FModule = std::make_unique<TDMMain>();
    }
    void TearDown() override { FModule.reset(); }

    // A stored workbook of one note with the given wagons.
    static QByteArray Workbook(int AWagons)
    {
        TELPCIMData note;
        // Day 46000 counted from 1899-12-30 is 9 December 2025. The date must not be zero, so that
        // reading back an empty one can only come from the replaced text.
        note.ShipmentCIM()->SetDateOfIssue(TDateTime(46000.0));
        for (int i = 1; i <= AWagons; ++i) {
            auto* w = new TELPCIMWagon;
            w->SetOrderId(i);
            // Eleven fixed digits plus the order number give twelve for wagons 1 to 9: wagon 2
            // becomes 315145612352. A tenth wagon would get thirteen.
            w->SetNumber(QStringLiteral("31514561235%1").arg(i));
            w->SetMass(22000);
            note.WagonsList().Add(w);
        }
        // The note is a local that ends with this function, so callers get finished bytes and
        // nothing that points back to it.
        return TELPDocumentsStorage::SaveToBytes({&note}, ELPCIMWorkbookId);
    }

    std::unique_ptr<TDMMain> FModule;
};

TEST_F(PressdeckCIMStorage, TheKindsLoadersAndRegistriesAreThere)
{
    TContainer& c = GlobalContainer();
    IPtr<IQDDocumentLoader> preview = c.Resolve<IQDDocumentLoader>(QStringLiteral("ltELPDocCIM"));
    EXPECT_TRUE(dynamic_cast<TELPCIMDocumentLoaderSHTPreview*>(preview.get()));
    // The first loader is still held by preview, so a second object cannot reuse its address;
    // equal pointers would mean one shared instance.
    EXPECT_NE(preview.get(), c.Resolve<IQDDocumentLoader>(QStringLiteral("ltELPDocCIM")).get()) << "no singleton";
    EXPECT_TRUE(dynamic_cast<TELPDocumentLoaderSHT*>(c.Resolve<IQDDocumentLoader>(QStringLiteral("ltELPDocCIM_edit")).get()));
    IPtr<IQDDocumentLoader> carrier = c.Resolve<IQDDocumentLoader>(QStringLiteral("ltELPCIM_edit"));
    auto* elp = dynamic_cast<TELPDocumentLoaderELP*>(carrier.get());
    // The checks below call through elp, so a loader of another class has to stop the test here.
    ASSERT_TRUE(elp);
    EXPECT_EQ(elp->DocFileId(), QStringLiteral("ELPDocCIM"));
    EXPECT_EQ(elp->DocTypeId(), QStringLiteral("ltELPDocCIM"));
    EXPECT_TRUE(dynamic_cast<TELPDocumentLoaderSHT*>(elp->SHTLoader().get()));
    EXPECT_TRUE(elp->ELPImport());
    EXPECT_TRUE(ServiceLocator::GetService<IGlobalXMLSheetCorrector>()->HasCorrector(QStringLiteral("ELPDocCIM")));
}

TEST_F(PressdeckCIMStorage, WithoutCorrectCharsTheExporterHasNoCorrector)
{
    // The option is set before the look-up because it has to be in place when the exporter is
    // made; the exporter for the other setting is resolved anew instead of switching this one.
    FModule->Opcje()->ELPTransfer()->ExportCorrectChars = false;
    IPtr<IELPExportProcess> off = GlobalContainer().Resolve<IELPExportProcess>(QStringLiteral("IID_CIM_ELP_EXPORT_PROCESS"));
    auto* exporter = dynamic_cast<TELPCIMELPExportProcess*>(off.get());
    ASSERT_TRUE(exporter);
    EXPECT_FALSE(exporter->Corrector());
    FModule->Opcje()->ELPTransfer()->ExportCorrectChars = true;
    IPtr<IELPExportProcess> on = GlobalContainer().Resolve<IELPExportProcess>(QStringLiteral("IID_CIM_ELP_EXPORT_PROCESS"));
    EXPECT_TRUE(dynamic_cast<TELPCIMELPExportProcess*>(on.get())->Corrector());
}

// One wagon fits the letter; two need the wagon list as well: the print
// kinds of the "CIM2006" letter and of its "WCIM_2006" wagon list.
TEST_F(PressdeckCIMStorage, AStoredNotePreviewsAsLetterAndWagonList)
{
    struct Case {
        int Wagons;
        QStringList Kinds;
    };
    for (const Case& k : {Case{1, {QStringLiteral("ltCIM2006")}},
                          Case{2, {QStringLiteral("ltCIM2006"), QStringLiteral("ltCIM2006Add")}}}) {
        SCOPED_TRACE(k.Wagons);
        // the documents' owner, as the main window is: it outlives the list and the loader
        TComponent owner(nullptr);
        IPtr<IQDDocumentLoader> loader = GlobalContainer().Resolve<IQDDocumentLoader>(QStringLiteral("ltELPDocCIM"));
        IDocumentListPtr list(new IDocumentList);
        loader->SetDocuments(list);
        loader->SetDocumentType(QStringLiteral("ltELPDocCIM"));
        TMemoryStream stream;
        const QByteArray bytes = Workbook(k.Wagons);
        stream.WriteBuffer(bytes.constData(), bytes.size());
        // Writing leaves the position at the end of the stream; without the rewind the loader
        // would start after the last byte.
        stream.SetPosition(0);
        loader->Execute(stream, QStringLiteral("cim.sht"), QString(), &owner);
        QStringList kinds;
        for (const IPtr<IDocument>& d : *list)
            kinds << d->GetKind();
        // Joining compares count, order and kinds at once: two wagons must give
        // ltCIM2006,ltCIM2006Add, with the letter first.
        EXPECT_EQ(kinds.join(u','), k.Kinds.join(u','));
        // Only the two-wagon case has an item at index 1. The condition also keeps a wrong count,
        // already reported above, from reading past the list.
        if (list->size() == 2)
            EXPECT_EQ(list->at(1)->GetDocumentName(), QStringLiteral("Załącznik do listu"));
    }
}

TEST_F(PressdeckCIMStorage, AStoredEmptyDateLoadsEmpty)
{
    QByteArray bytes = Workbook(1);
    // The pattern stops at the next angle bracket, so a match covers the text of one element and
    // cannot run on into its neighbours.
    const QRegularExpression issue(QStringLiteral("<DateOfIssue>[^<]*</DateOfIssue>"));
    QString text = QString::fromUtf8(bytes);
    // Without a match the replacement would change nothing, and the test would end with a puzzling
    // 46000 instead of naming the missing element.
    ASSERT_TRUE(text.contains(issue));
    text.replace(issue, QStringLiteral("<DateOfIssue>0000-00-00T00:00:00.000Z</DateOfIssue>"));
    bytes = text.toUtf8();
    TMemoryStream stream;
    stream.WriteBuffer(bytes.constData(), bytes.size());
    stream.SetPosition(0);
    TDocumentEditDataList notes(true);
    TELPDocumentsStorage::Load(notes, stream);
    ASSERT_EQ(notes.Count(), 1);
    auto* note = dynamic_cast<TELPCIMData*>(notes[0]);
    ASSERT_TRUE(note);
    // Zero is the TDateTime value of 1899-12-30, the same day the corrector's cases below expect
    // as text.
    EXPECT_EQ(double(note->ShipmentCIM()->DateOfIssue()), 0.0);
}

// The corrector changes the three dates only where they hold the empty form.
TEST(ELPCIMXMLCorrector, RepairsOnlyTheEmptyStoredDates)
{
    struct Case {
        const char* Name;
        const char* Xml;
        const char* Expected;
    };


    // The last two rows show that the path counts and not the name alone: a LoadDate under Other,
    // and a ShipmentCIM that is not inside Documents and TObject, keep their 0000-00-00 text.
    const Case cases[] = {
        {"every date",
         "<D><Documents><TObject><AdditionalData><LoadDate>0000-00-00T00:00:00.000Z</LoadDate></AdditionalData>"
         "<ShipmentCIM><DateOfIssue>0000-00-00T00:00:00.000Z</DateOfIssue><DateOfTaking>0000-00-00T00:00:00.000Z"
         "</DateOfTaking></ShipmentCIM></TObject></Documents></D>",
         "<D><Documents><TObject><AdditionalData><LoadDate>1899-12-30T00:00:00.000Z</LoadDate></AdditionalData>"
         "<ShipmentCIM><DateOfIssue>1899-12-30T00:00:00.000Z</DateOfIssue><DateOfTaking>1899-12-30T00:00:00.000Z"
         "</DateOfTaking></ShipmentCIM></TObject></Documents></D>"},
        {"a real date kept, the second note repaired",
         "<D><Documents><TObject><ShipmentCIM><DateOfIssue>2026-01-02T00:00:00.000Z</DateOfIssue></ShipmentCIM>"
         "</TObject><TObject><ShipmentCIM><DateOfTaking>0000-00-00T00:00:00.000Z</DateOfTaking></ShipmentCIM>"
         "</TObject></Documents></D>",
         "<D><Documents><TObject><ShipmentCIM><DateOfIssue>2026-01-02T00:00:00.000Z</DateOfIssue></ShipmentCIM>"
         "</TObject><TObject><ShipmentCIM><DateOfTaking>1899-12-30T00:00:00.000Z</DateOfTaking></ShipmentCIM>"
         "</TObject></Documents></D>"},
        {"other elements untouched",
         "<D><Documents><TObject><Other><LoadDate>0000-00-00T00:00:00.000Z</LoadDate></Other></TObject></Documents></D>",
         "<D><Documents><TObject><Other><LoadDate>0000-00-00T00:00:00.000Z</LoadDate></Other></TObject></Documents></D>"},
        {"no documents", "<D><ShipmentCIM><DateOfIssue>0000-00-00T00:00:00.000Z</DateOfIssue></ShipmentCIM></D>",
         "<D><ShipmentCIM><DateOfIssue>0000-00-00T00:00:00.000Z</DateOfIssue></ShipmentCIM></D>"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(k.Xml));
        // The corrector gets the root element, not the document node, and edits the tree in place;
        // the same tree is printed below.
        TELPCIMXMLCorrector().Correct(doc.first_child());
        std::ostringstream out;
        // Raw format adds no indentation or line breaks, so the output can be compared character
        // by character with the literals.
        doc.first_child().print(out, "", pugi::format_raw);
        EXPECT_EQ(out.str(), k.Expected);
    }
}

}  // namespace
