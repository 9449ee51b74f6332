// The carrier dictionaries' notepads in the program's notepads registry:
// titles, columns (caption, width, key, sort), read-only data over the
// dictionary views, prepared once when first asked for.
#include "../service/ProfileFolders.h"
#include "enote/editor/HbELPPKPCargoUI.Factories.h"
#include "enote/service/HbELPPKPCargo.Api.Intf.h"
#include "enote/service/HbELPPKPCargo.Registrations.h"
#include "framework/ui/notepad/HbNotepadData.h"
#include "framework/ui/notepad/HbNotepadEdit.h"
#include "framework/ui/notepad/HbNotepadFilter.h"
#include "framework/ui/notepad/HbNotepadRepository.h"
#include "platform/di/Container.h"
#include "platform/rtl/DateTime.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks the dictionary pick-lists through the registry that the container hands out, with one
// country stored as data. SetUp puts the profile folders, the registry and the service and editor
// types into the global container and then writes Poland through the update service, so each test
// starts from the same state. The tests ask the registry for notepads by name and compare titles,
// columns, filters and data options. TearDown empties the container again because it is shared
// with the other tests in the program.
class PickListNotepads : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here ends SetUp and the test body is skipped, but TearDown still runs,
        // so TearDown must cope with a container that was only partly filled.
        ASSERT_TRUE(dir.isValid());
        TContainer& c = GlobalContainer();
        c.RegisterInstance<ICommonParametryPliki>(IPtr<ICommonParametryPliki>(new TProfileFolders(dir.path())));
        // The fixture keeps its own reference as well, so the tests and TearDown work on the same
        // registry that the container gives to the code under test.
        c.RegisterInstance<IHbNotepads>(notepads);
        RegisterHbELPPKPCargoTypes();
        RegisterHbELPPKPCargoUITypes();
        // The stored name carries the code in brackets; the pick-list is later expected to show it
        // as plain "Polska", with "PL" in a field of its own.
        TELPDictionaryGeneralItem poland;
        poland.code = "PL";
        poland.name = "Polska (PL)";
        c.Resolve<IELPDictionariesDataUpdate>()->GeneralUpdate(dgCountries, {poland}, Date());
    }
    void TearDown() override
    {
        notepads->Release();
        GlobalContainer().Clear();
    }
    // Each column as "field:caption:width[:key][:fixed][:sortN]".
    static QStringList Columns(THbNotepad* n)
    {
        QStringList cols;
        for (int i = 0; i < n->Columns()->Count(); ++i) {
            TNotatnikColumn* c = n->Columns()->Items(i);
            // For example, a key column Kod with caption Kod, width 30 and no automatic fitting
            // becomes "Kod:Kod:30:key:fixed". The suffixes are appended in a set order, so the
            // expected strings must use that order too.
            QString s = c->FieldName() + u':' + c->Title() + u':' + QString::number(c->Width());
            if (c->FieldKind() == HbNotepad::fkFieldID)
                s += QStringLiteral(":key");
            if (!c->AutoFitColWidth)
                s += QStringLiteral(":fixed");
            // Only an ascending sort leaves a mark; a descending column would look unsorted here.
            // SortIndex counts from 0, so the first sort column reads ":sort1".
            if (c->SortOrder == nsoAscending)
                s += QStringLiteral(":sort%1").arg(c->SortIndex + 1);
            cols << s;
        }
        return cols;
    }
    // Members are destroyed in reverse order, so the folder is deleted only after the fixture has
    // dropped its reference to the registry.
    QTemporaryDir dir;
    IPtr<IHbNotepads> notepads{new THbNotepadRepository};
};

TEST_F(PickListNotepads, TitlesColumnsAndKeys)
{
    const struct {
        const char* name;
        const char* title;
        QStringList columns;
    } cases[] = {
        {"nELPKraje", "Kraje", {"Kod:Kod:30:key:fixed", "Nazwa:Nazwa:500"}},
        {"nELPCIM_PrzejsciaGraniczne", "Przejścia graniczne",
         {"Kod:Kod:40:fixed", "KodWe:Kraj wejścia:30:fixed:sort1", "Nazwa:Nazwa:300:sort2"}},
        {"nELPKrajBocznice", "Punkty nadania/bocznice",
         {"code:Kod:60:key:fixed", "name:Nazwa:300:sort1", "administrationCode:Kraj:30:fixed", "stationCode:Stacja:60:fixed"}},
        {"nELPSMGS_PunktyGraniczne", "Punkty graniczne",
         {"KodWy:Wyjście|kraj:30:fixed", "StacjaNazwaWy:Wyjście|stacja:160", "KodWe:Wejście|kraj:30:fixed:sort1",
          "StacjaNazwaWe:Wejście|stacja:160:sort2"}},
        {"nELPCIMOswiadczeniaNadawcy", "Oświadczenia nadawcy CIM",
         {"Kod:Kod:30:key:fixed", "Nazwa:Treść:250", "KodCIM:Kod CIM:30:fixed"}},
        {"nELPSMGS_WagonyWlasciciele", "Właściciele wagonów",
         {"Id:Id:60:fixed", "Kod:Kod:60:fixed", "Nazwa:Nazwa:250:sort1"}},
    };
    // The column lists are compared whole, so a missing, extra or moved column fails as well as a
    // changed one. Titles go through fromUtf8 because they hold Polish letters; the notepad names
    // are plain ASCII, for which fromLatin1 is enough.
    for (const auto& c : cases) {
        THbNotepad* n = notepads->GetNotatnik(QString::fromLatin1(c.name));
        EXPECT_EQ(n->WindowTitle(), QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(Columns(n), c.columns) << c.name;
    }
}

TEST_F(PickListNotepads, FiltersAboveTheLists)
{
    const struct {
        const char* name;
        QStringList fields;  // empty: no filter
    } cases[] = {
        {"nELPKraje", {"Kod", "Nazwa"}},
        {"nELPTowaryRID", {"Id", "Kod", "Nazwa"}},
        {"nELPCIM_PrzejsciaGraniczne", {"Kod", "KodWe", "Nazwa"}},
        {"nELPKrajZabezpieczeniaTechniczne", {}},
        {"nELPSMGS_PunktyGraniczne", {}},
    };
    for (const auto& c : cases) {
        THbNotepad* n = notepads->GetNotatnik(QString::fromLatin1(c.name));
        auto* text = dynamic_cast<THbNotepadTextFilterTextInAnyField*>(n->FilterOptions());
        // A list without a filter has a null FilterOptions, and the cast above then gives null
        // too. This case has to leave the loop body before the assertion below, which would take
        // that null for a wrong filter type.
        if (c.fields.isEmpty()) {
            EXPECT_EQ(n->FilterOptions(), nullptr) << c.name;
            continue;
        }
        ASSERT_TRUE(text) << c.name;
        EXPECT_EQ(text->FieldNames, c.fields) << c.name;
    }
    // the sidings open limited to the chosen station; the box switches the limit
    THbNotepad* sidings = notepads->GetNotatnik(QStringLiteral("nELPKrajBocznice"));
    auto* box = dynamic_cast<THbNotepadFilterCheckBoxDataSetFiltered*>(sidings->FilterOptions());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->CheckBoxCaption, QStringLiteral("Ogranicz do wybranej stacji nadania/przeznaczenia"));
    EXPECT_TRUE(box->CheckBoxChecked);
    EXPECT_FALSE(box->Negative);
}

TEST_F(PickListNotepads, ReadOnlyDataOverTheDictionaryPreparedOnce)
{
    THbNotepad* kraje = notepads->GetNotatnik(QStringLiteral("nELPKraje"));
    // The same pointer must come back, and preparing the list again on the second request could
    // show up as four columns instead of two.
    EXPECT_EQ(notepads->GetNotatnik(QStringLiteral("nELPKraje")), kraje);
    EXPECT_EQ(kraje->Columns()->Count(), 2) << "asked twice, prepared once";
    auto* data = dynamic_cast<THbNotepadDataOptionsExternalDataSet*>(kraje->DataOptions());
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->ReadOnly());
    EXPECT_TRUE(data->SortLocal());
    EXPECT_TRUE(data->KeepActiveOnClose());
    TDataSet* ds = data->DataSet();
    ASSERT_TRUE(ds);
    ds->Open();
    // The record was stored as "Polska (PL)", so this shows that the view strips the bracketed
    // code from the name.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Nazwa"))->AsString(), "Polska");
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Symbol"))->AsString(), "PL");

    // Only the presence of a preparator under this key is checked; it is not run.
    EXPECT_TRUE(GlobalContainer().TryResolve<IHbNotepadEditPreparator>(QStringLiteral("NCP_ELP_KRAJ_BOCZNICE")));
    // An unknown name raises an exception and does not return null, so callers need no null check
    // but must be ready for the throw.
    EXPECT_THROW(notepads->GetNotatnik(QStringLiteral("nELPNieMa")), EObjectNotFound);
}

} // namespace
