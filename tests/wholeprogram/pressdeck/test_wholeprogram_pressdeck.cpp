// pressdeck's composition root as the program runs it, then every look-up
// of pressdeck's code answered by what it registered; the sheet correctors
// among them.

#include "ProgramChecks.h"
#include "programs/pressdeck/PressdeckRoot.h"

#include "documents/workbook/uXmlSheetCorrectorIntf.h"
#include "framework/ui/notepad/HbNotepadRepository.h"
#include "framework/HbTestFolders.h"
#include "documents/edit/widgets/uDocumentUI.Intf.h"
#include "enote/editor/uELPCommonVM.Objects.h"
#include "enote/editor/uELPDictionaries.VM.h"
#include "enote/editor/widgets/uELPUI.Dictionaries.h"
#include "enote/service/uCommonRWD.h"
#include "framework/HbmORMotIntf.h"
#include "framework/data/HbDbIntf.h"
#include "framework/ui/notepad/HbNotepadEdit.h"
#include "platform/os/KnownFolders.h"
#include "printprog/shell/uDMMain.h"
#include <QDir>
#include <QFile>

#include <QApplication>
#include "enote/editor/uELPCountryVM.Objects.h"
#include "enote/editor/uDocumentR27VM.Objects.h"
#include "documents/contract/uDocumentUIIntf.h"
#include "enote/cim/vm/uELPCIMVM.Objects.h"
#include "wholeprogram/pressdeck/PressdeckRootSupport.h"
#include <gtest/gtest.h>

namespace {

// Services pressdeck's code may ask for that its root does not register,
// each with the reason. Any other unanswered look-up fails the test, and so
// does an entry here that no look-up needs any more.
const QMap<QString, QString>& Optional()
{
    static const QMap<QString, QString> list = OptionalServices({
        {"registered by the program body: the main window, the options repository and its registry (made after "
         "the command line is read)",
         {"IQDMainWindowChildren", "IHbObjectRepository", "IHbDataSets",
          "IHbDictionaries", "IHbObjectRepositoryRegistry"}},
        {"asked for with TryGetService only, and registered by no program yet",
         {"IDocumentCurrentWorkbookVM", "IHbMessageViewFactory", "IHbInterfaceContainer", "IHbProcessResult",
          "IHbSynDbLastExceptionInfo", "IHbFreeNotifyManager", "IHbProcessDataCollection",
          "IHbFocusControlExecutor", "IHbStoreHostRepository", "IQVFrxWagonCechyRID", "IQVFrxWagonyCechyHamulce",
          "IQVFrxKPH", "IQVFrxUzytkownicyBocznicyId", "IHbGotoLink", "IHbTeamFinder", "IHbMacroResolver"}},
        {"a gap: asked for with GetService and registered by no program yet",
         {"IHbNotepadEditPreparator"}},
    });
    return list;
}

class PressdeckRoot : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // once per process, whichever suite of the root runs first
        pressdeck_test::StartRootOnce();
    }
};

TEST_F(PressdeckRoot, EveryLookUpOfItsCodeIsRegistered)
{
    ExpectEveryLookUpRegistered(ProgramFolders(CARV_PROGRAM_FOLDERS, QStringLiteral("programs/pressdeck")), Optional(),
                                "pressdeck");
}

TEST_F(PressdeckRoot, OldSheetsAreCorrectedBeforeTheyAreRead)
{
    IPtr<IGlobalXMLSheetCorrector> c = ServiceLocator::GetService<IGlobalXMLSheetCorrector>();
    for (const char* id : {"CIM2006", "WCIM_2006", "CTL", "SMGS2015"})
        EXPECT_TRUE(c->HasCorrector(QString::fromLatin1(id))) << id;
}

TEST_F(PressdeckRoot, TheCarrierPickListsAreThoseOfItsRegistrations)
{
    IPtr<IHbNotepads> notepads = ServiceLocator::GetService<IHbNotepads>();
    ASSERT_TRUE(notepads);
    // the dictionary views and the DIUM stations make their data sets closed
    const struct {
        const char* name;
        const char* title;
    } cases[] = {{"nELPKraje", "Kraje"}, {"nELPCIM_PrzejsciaGraniczne", "Przejścia graniczne"},
                 {"nStacjeDIUM", "Stacje DIUM"}};
    for (const auto& c : cases) {
        THbNotepad* n = notepads->GetNotatnik(QString::fromLatin1(c.name));
        ASSERT_TRUE(n) << c.name;
        EXPECT_EQ(n->WindowTitle(), QString::fromUtf8(c.title));
    }
    for (const char* id : {"NCP_STACJE_WOT", "NCP_TOWARY_NHM", "NCP_STACJE_DIUM", "NCP_ELP_KRAJ_BOCZNICE"})
        EXPECT_TRUE(GlobalContainer().HasServiceId(QString::fromLatin1(id))) << id;
}

// What the note editors share, each from pressdeck's own registrations,
// with the lifetime it is registered with.
TEST_F(PressdeckRoot, TheCommonENoteServicesResolve)
{
    // as the program body runs: a profile named in the account's settings
    // and the data module whose options the carrier services read
    ASSERT_TRUE(pressdeck_test::WriteProfile());
    TDMMain module;
    TContainer& c = GlobalContainer();
    // each look-up on its own, so that one failing names itself
    auto made = [](const char* AName, const std::function<bool()>& AResolve) {
        try {
            EXPECT_TRUE(AResolve()) << AName;
        } catch (const Exception& e) {
            ADD_FAILURE() << AName << ": " << e.Message().toStdString();
        }
    };
    made("IELPDictionariesUpdateVM", [&] { return bool(c.Resolve<IELPDictionariesUpdateVM>()); });
    made("IELPDictionariesUpdateViewProcess", [&] { return bool(c.Resolve<IELPDictionariesUpdateViewProcess>()); });
    made("IELPConsignorSetDefault", [&] { return bool(c.Resolve<IELPConsignorSetDefault>()); });
    // the try-factory finds the registered consignor defaults
    made("IELPConsignorSetDefaultFactory", [&] {
        IPtr<IELPConsignorSetDefault> produced;
        return c.Resolve<IELPConsignorSetDefaultFactory>()->TryProduce(produced) &&
               dynamic_cast<TELPConsignorDefaultSetProcess*>(produced.get());
    });
    made("IDocumentWagonsSealsGenerateExecuteProcess", [&] {
        return dynamic_cast<TELPWagonsSealsGenerateExecuteProcess*>(c.Resolve<IDocumentWagonsSealsGenerateExecuteProcess>().get());
    });
    made("IDocumentWagonsSealsClearExecuteProcess", [&] {
        return dynamic_cast<TDocumentWagonsSealsClearExecuteProcess*>(c.Resolve<IDocumentWagonsSealsClearExecuteProcess>().get());
    });
    made("IHbRESTInternalClient", [&] { return c.Resolve<IHbRESTInternalClient>().get() == c.Resolve<IHbRESTInternalClient>().get(); });
    made("IHbRESTInternalClientFactory", [&] { return bool(c.Resolve<IHbRESTInternalClientFactory>()); });
    made("DSF_STATIONS_DIUM", [&] { return bool(c.Resolve<IHbDataSetFactory>(QStringLiteral("DSF_STATIONS_DIUM"))); });
    made("IID_ELP_FINDER_COUNTRY_NAME", [&] { return bool(c.Resolve<IHbELPFinderNameByCode>(QStringLiteral("IID_ELP_FINDER_COUNTRY_NAME"))); });
    for (const char* id : {"IID_ELP_FINDER_TECHNICAL_PROTECTION_DATA", "IID_ELP_FINDER_PACKAGES_DATA", "IID_ELP_FINDER_UTI_KIND"})
        made(id, [&] { return bool(c.Resolve<IHbELPFinderGeneralItemByCode>(QString::fromLatin1(id))); });
    made("ISidingDataFinder (one)", [&] { return c.Resolve<ISidingDataFinder>().get() == c.Resolve<ISidingDataFinder>().get(); });
    made("IRIDDataFinder (each its own)", [&] { return c.Resolve<IRIDDataFinder>().get() != c.Resolve<IRIDDataFinder>().get(); });
    made("IFrighterDataFinder", [&] { return bool(c.Resolve<IFrighterDataFinder>()); });
    made("IDocumentELPWorkbookVMFactory", [&] { return bool(c.Resolve<IDocumentELPWorkbookVMFactory>()); });
    made("IELPDocumentExporter", [&] { return bool(c.Resolve<IELPDocumentExporter>()); });
    made("IHbELPCountryCodeTextPreparator", [&] { return bool(c.Resolve<IHbELPCountryCodeTextPreparator>()); });
    made("IELPStatementDataDisplayText", [&] {
        return dynamic_cast<TELPStatementDataCountryDisplayText*>(c.Resolve<IELPStatementDataDisplayText>().get());
    });
    made("NCP_STACJE_DIUM", [&] { return bool(c.Resolve<IHbNotepadEditPreparator>(QStringLiteral("NCP_STACJE_DIUM"))); });
    made("IDocumentsViewSettings", [&] { return bool(c.Resolve<IDocumentsViewSettings>()); });
}

// The domestic note's view-models from pressdeck's own registrations: the
// edit view-model and its workbook with the R27 source and the weighbridge
// writer the main window's commands ask for.
TEST_F(PressdeckRoot, TheDomesticNoteViewModelsResolve)
{
    // as the program body runs: a profile and the data module
    ASSERT_TRUE(pressdeck_test::WriteProfile());
    TDMMain module;
    TContainer& c = GlobalContainer();
    IPtr<IELPCountryEditVM> edit = c.Resolve<IELPCountryEditVM>();
    ASSERT_TRUE(edit);
    EXPECT_NE(edit.get(), c.Resolve<IELPCountryEditVM>().get()) << "a new one per editor";
    IPtr<IDocumentEditVM> doc;
    ASSERT_TRUE(Supports<IDocumentEditVM>(edit, &doc));
    IPtr<IDocumentWorkbookVM> book = doc->CreateWorkbook();
    ASSERT_TRUE(book);
    EXPECT_EQ(book->FileId(), QStringLiteral("ELPDocCountry"));
    EXPECT_TRUE(Supports<IDocumentGenerateR27Source>(book));
    EXPECT_TRUE(Supports<IDocumentWeightDataWriteProcess>(book));
    book->ClearReferences();
    EXPECT_TRUE(edit->Stations());
    EXPECT_TRUE(edit->Paying()->Codes()) << "the payer codes";
    EXPECT_TRUE(c.Resolve<IDocumentEditDataFactory>(QStringLiteral("ELP_COUNTRY_DOCUMENT_DATA_FACTORY")));
    EXPECT_TRUE(c.Resolve<IELPDocumentValidator>(QStringLiteral("IID_COUNTRY_ELP_VALIDATOR_PROCESS")));
}

// The CIM note's view-models from pressdeck's own registrations: the edit
// view-model, its workbook with the CIM R27 source and weighbridge writer,
// the validator, the data factory and the finders the import and the route
// ask for.
TEST_F(PressdeckRoot, TheCIMNoteViewModelsResolve)
{
    ASSERT_TRUE(pressdeck_test::WriteProfile());
    TDMMain module;
    TContainer& c = GlobalContainer();
    IPtr<IELPCIMEditVM> edit = c.Resolve<IELPCIMEditVM>();
    ASSERT_TRUE(edit);
    EXPECT_NE(edit.get(), c.Resolve<IELPCIMEditVM>().get()) << "a new one per editor";
    IPtr<IDocumentEditVM> doc;
    ASSERT_TRUE(Supports<IDocumentEditVM>(edit, &doc));
    EXPECT_EQ(doc->DocumentId(), QStringLiteral("ltELPDocCIM"));
    IPtr<IDocumentWorkbookVM> book = doc->CreateWorkbook();
    ASSERT_TRUE(book);
    EXPECT_EQ(book->FileId(), QStringLiteral("ELPDocCIM"));
    EXPECT_TRUE(Supports<IDocumentGenerateR27Source>(book));
    EXPECT_TRUE(Supports<IDocumentWeightDataWriteProcess>(book));
    book->ClearReferences();
    EXPECT_TRUE(edit->RouteSections());
    EXPECT_TRUE(edit->Paying());
    EXPECT_TRUE(edit->Stations());
    EXPECT_TRUE(edit->Wagons());
    EXPECT_TRUE(c.Resolve<IELPDocumentValidator>(QStringLiteral("IID_CIM_ELP_VALIDATOR_PROCESS")));
    EXPECT_TRUE(c.Resolve<IHbELPFinderNameByCode>(QStringLiteral("IID_ELP_CIM_FINDER_TARIFF_NAME")));
    EXPECT_TRUE(c.Resolve<IHbELPFinderNameByCode>(QStringLiteral("IID_ELP_CIM_FINDER_ADDITIONAL_CHARGE_NAME")));
    EXPECT_TRUE(c.Resolve<IELPBorderPointFinder>());
    EXPECT_TRUE(c.Resolve<IELPImportProcess>(QStringLiteral("IID_CIM_ELP_IMPORT_PROCESS")));
}

}  // namespace

// The R27 notice from pressdeck's own registrations: its edit view-model
// (a new one per window), the generation services, both loaders and the
// window factory of "ltDocumentR27".
TEST_F(PressdeckRoot, TheR27NoticeServicesResolve)
{
    // a new notice takes the profile's default data
    ASSERT_TRUE(pressdeck_test::WriteProfile());
    TDMMain module;
    TContainer& c = GlobalContainer();
    IPtr<IDocumentR27EditVM> edit = c.Resolve<IDocumentR27EditVM>();
    ASSERT_TRUE(edit);
    EXPECT_NE(edit.get(), c.Resolve<IDocumentR27EditVM>().get());
    EXPECT_EQ(edit->EditData()->Info()->RecordBDO(), QStringLiteral("000000758"));
    EXPECT_TRUE(c.Resolve<IDocumentGenerateR27VM>());
    EXPECT_TRUE(c.Resolve<IDocumentGenerateR27MainProcess>());
    EXPECT_TRUE(c.HasServiceId(QStringLiteral("ltDocumentR27")));
    EXPECT_TRUE(c.HasServiceId(QStringLiteral("ltDocumentR27_edit")));
    IPtr<IDocumentWorkBookViewFactory> factory;
    EXPECT_TRUE(c.Resolve<IDocumentWorkBookFactoriesRepo>()->FactoryFind(QStringLiteral("ltDocumentR27"), factory));
}
