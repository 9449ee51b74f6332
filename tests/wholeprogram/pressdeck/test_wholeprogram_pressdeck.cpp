// pressdeck's composition root as the program runs it, then every look-up
// of pressdeck's code answered by what it registered; the sheet correctors
// among them.

#include "ProgramChecks.h"
#include "programs/pressdeck/PressdeckRoot.h"

#include "documents/workbook/uXmlSheetCorrectorIntf.h"
#include "framework/ui/notepad/HbNotepadRepository.h"
#include "framework/HbTestFolders.h"

#include <QApplication>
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
        {"the e-note service processes, not built yet",
         {"IELPConsignorSetDefaultFactory"}},
        {"the print program's R27 generation, not built yet", {"IDocumentGenerateR27VM", "IDocumentGenerateR27MainProcess"}},
        {"asked for with TryGetService only, and registered by no program yet",
         {"IDocumentCurrentWorkbookVM", "IHbMessageViewFactory", "IHbInterfaceContainer", "IHbProcessResult",
          "IHbSynDbLastExceptionInfo", "IHbFreeNotifyManager", "IHbProcessDataCollection",
          "IHbFocusControlExecutor", "IHbStoreHostRepository", "IQVFrxWagonCechyRID", "IQVFrxWagonyCechyHamulce",
          "IQVFrxKPH", "IQVFrxUzytkownicyBocznicyId", "IHbGotoLink", "IHbTeamFinder", "IHbMacroResolver"}},
        {"a gap: asked for with GetService and registered by no program yet",
         {"IHbNotepadEditPreparator", "IDocumentsViewSettings"}},
    });
    return list;
}

class PressdeckRoot : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "pressdeck";
        static char* argv[] = {name, nullptr};
        static THbTestFolders folders;
        (void)folders;
        new QApplication(argc, argv);  // kept to the process's end, as the program keeps it
        RegisterServices();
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

}  // namespace
