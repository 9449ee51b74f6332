// The settings dialog opened from the main window's "&Ustawienia...": its
// tree over the pages, the pages' bindings to the options row, what "&OK"
// writes and "&Anuluj" leaves alone, the page factories.

#include "SetupTestSupport.h"

namespace {

// Works in two runs of the dialog. The first clears the option and saves it with OK. The checks
// between the runs look at the stored text and at the options row, and the second run proves that
// a newly opened dialog starts from what was saved.
TEST_F(Setup, ClearingAllCopiesOfThePolishNoteIsSavedAndShownOnReopening)
{
    RunSetup([&](TFSetup& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Ustawienia programu"));
        ASSERT_TRUE(d.SelectNode(QStringLiteral("List polski")));
        QWidget* page = d.PLStrony()->currentWidget();
        EXPECT_EQ(page->objectName(), QStringLiteral("List polski"));
        QCheckBox* all = Box(page, QStringLiteral("LP.DrukWszystkieKopie"));
        ASSERT_NE(all, nullptr);
        EXPECT_EQ(all->text(), QStringLiteral("Drukuj wszystkie kopie formularza"));
        EXPECT_TRUE(all->isChecked()) << "the default";
        // The click toggles, so the check above that the box starts ticked is what makes the saved
        // value False.
        all->click();
        d.grab().save(QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/pressdeck-setup.png"));
        // Checked before the click because a disabled Qt button ignores click(), and the failure
        // would then only show up in the later checks.
        EXPECT_TRUE(d.OkButton()->isEnabled());
        d.OkButton()->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    const QString user = module->Pliki().Uzytkownik;
    // The pattern lets LP carry attributes but allows just one child element, so the test also
    // fails if saving writes any other LP option beside the changed one.
    EXPECT_TRUE(Compact(user).contains(
        QRegularExpression(QStringLiteral("<LP( [^>]*)?><DrukWszystkieKopie>False</DrukWszystkieKopie></LP>"))))
        << Compact(user).toStdString();
    EXPECT_FALSE(module->Opcje()->LP()->DrukWszystkieKopie);

    RunSetup([&](TFSetup& d) {
        // No SelectNode call comes before this, so the current node is the one the dialog chose on
        // opening.
        EXPECT_EQ(d.PLTOpcje()->currentItem()->text(0), QStringLiteral("List polski")) << "the page last active";
        QWidget* page = d.PLStrony()->currentWidget();
        EXPECT_EQ(page->objectName(), QStringLiteral("List polski"));
        QCheckBox* all = Box(page, QStringLiteral("LP.DrukWszystkieKopie"));
        ASSERT_NE(all, nullptr);
        EXPECT_FALSE(all->isChecked());
        d.CancelButton()->click();
    });
}

TEST_F(Setup, CancelAfterChangesLeavesTheOptionsAndTheirFileAlone)
{
    // The whole settings text is compared before and after, so a stray write to any option is
    // noticed, not just one to the box clicked below.
    const QString before = Compact(module->Pliki().Uzytkownik);
    RunSetup([&](TFSetup& d) {
        ASSERT_TRUE(d.SelectNode(QStringLiteral("Wykaz R7")));
        QCheckBox* brake = Box(d.PLStrony()->currentWidget(), QStringLiteral("R7GenerujKarteProbyHamulca"));
        ASSERT_NE(brake, nullptr);
        brake->click();
        d.CancelButton()->click();
    });
    EXPECT_EQ(Compact(module->Pliki().Uzytkownik), before);
    // The expected value comes from a newly created options row instead of a fixed true or false.
    // This relies on the option still having its default when the test starts.
    EXPECT_EQ(module->Opcje()->R7GenerujKarteProbyHamulca, TDMMain::OpcjeCreate()->R7GenerujKarteProbyHamulca);
}

// Checks the tree in two ways: PageOf is asked for each node without selecting it, then a sample
// of nodes is selected and the page really shown is compared by object name.
TEST_F(Setup, EveryNodeShowsItsOwnPageAndCategoryNodesTheEmptyOne)
{
    TFSetup d(nullptr, module->Opcje());
    QStringList captions;
    // Maps each page to the caption that claimed it first, so a failure can name both nodes
    // sharing a page.
    QHash<QWidget*, QString> owner;
    for (QTreeWidgetItemIterator it(d.PLTOpcje()); *it; ++it) {
        const QString caption = (*it)->text(0);
        captions << caption;
        QWidget* page = d.PageOf(*it);
        ASSERT_NE(page, nullptr) << caption.toStdString();
        // The empty page may serve several nodes, so it is left out of the uniqueness check. Its
        // nodes still count towards the total below.
        if (page->objectName() == QStringLiteral("SPPusty"))
            continue;
        EXPECT_FALSE(owner.contains(page)) << caption.toStdString() << " shares with " << owner.value(page).toStdString();
        owner.insert(page, caption);
    }
    // The total includes category nodes, so adding or removing any node in the tree means changing
    // this number.
    EXPECT_EQ(captions.size(), 54);
    EXPECT_TRUE(captions.contains(QStringLiteral("ELP PKP Cargo"))) << "the category loses its final dot";
    // Captions and page object names are separate and often differ, as with "List CTL" and "CTL",
    // so renaming either one breaks its row here.
    const struct {
        const char* node;
        const char* page;
    } cases[] = {{"Ogólne", "Ogólne"},
                 {"Wysyłka e-mail", "Wysyłka e-mail"},
                 {"Dokumenty załączone", "DokumentyZalaczone"},
                 {"ELP PKP Cargo", "SPPusty"},
                 {"Połączenie", "PKPCargoELP_Connection"},
                 {"Dokumenty", "PKPCargoELP_Utils"},
                 {"Import danych ważenia", "WeightImportData"},
                 {"Formularze", "SPPusty"},
                 {"List CMR", "List CMR"},
                 {"List polski", "List polski"},
                 {"List CIM/SMGS - wykaz UTI", "List CIM/SMGS - wykaz UTI"},
                 {"List Captrain", "ListCaptrain"},
                 {"List CTL", "CTL"},
                 {"List Transchem - załącznik", "ListTranschemZalacznik"},
                 {"Wykaz R27/R28", "Wykaz R27/R28"},
                 {"Wykaz CS-27", "Wykaz CS-27"},
                 {"Nalepka ČD Cargo", "Nalepka ČD Cargo"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(d.SelectNode(QString::fromUtf8(c.node))) << c.node;
        EXPECT_EQ(d.PLStrony()->currentWidget()->objectName(), QString::fromUtf8(c.page)) << c.node;
    }
}

TEST_F(Setup, ProfileSettingsOutsideAdminModeCannotBeSavedButCancelCloses)
{
    module->Opcje()->Ogolne()->Ustawienia = utProfil;
    TFSetup d(nullptr, module->Opcje());
    d.show();
    // Called by hand because no event loop runs between show() and the checks on the enabled
    // states.
    d.UpdateActions();
    auto* combo = d.findChild<QComboBox*>(QStringLiteral("Ogolne.Ustawienia"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Profilu"));
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_FALSE(d.OkButton()->isEnabled());
    EXPECT_FALSE(d.DefaultsButton()->isEnabled());
    d.CancelButton()->click();
    EXPECT_FALSE(d.isVisible());
}

TEST_F(Setup, UserWagonPatternWithOtherThanTwelvePlacesAsksBeforeSaving)
{
    // The patterns differ by one place: 2+2+7+1 gives 12 and 2+2+6+1 gives 11. With format 3 the
    // short one raises the question, and the answer decides whether it is saved; with format 0 the
    // same short pattern is saved unasked.
    const struct {
        const char* pattern;
        int format;
        bool yes;
        bool asks;
        bool saved;
    } cases[] = {{"##-##-#######-#", 3, false, false, true},
                 {"##-##-######-#", 3, false, true, false},
                 {"##-##-######-#", 3, true, true, true},
                 {"##-##-######-#", 0, false, false, true}};
    for (const auto& c : cases) {
        module->Opcje()->CIMNrWagonuFormat = static_cast<TTruckNumKind>(c.format);
        // Emptied for each row because the options outlive the dialog. Row three saves the same
        // pattern that row four expects, so without this row four could pass on a leftover value.
        module->Opcje()->CIMNrWagonuUzytkownika = QString();
        TFSetup d(nullptr, module->Opcje());
        QStringList asked;
        // Takes the place of the question to the user: it records the text and gives the row's
        // answer, so the test never waits for input.
        d.AskContinue = [&](const QString& q) {
            asked << q;
            return c.yes;
        };
        d.show();
        ASSERT_TRUE(d.SelectNode(QStringLiteral("Ogólne")));
        ASSERT_NE(d.WagonPatternBox(), nullptr);
        d.WagonPatternBox()->setText(QString());
        // The pattern is typed key by key into the emptied box, so it passes through the same
        // input handling as a user's typing.
        QTest::keyClicks(d.WagonPatternBox(), QString::fromLatin1(c.pattern));
        d.OkButton()->click();
        EXPECT_EQ(!asked.isEmpty(), c.asks) << c.pattern;
        if (c.asks) {
            EXPECT_EQ(asked.value(0), QStringLiteral("W formacie wagonu zdefiniowanym przez użytkownika znaleziono pola dla 11 "
                                                     "cyfr zamiast 12.\rKontynuować zapis ustawień?"));
        }
        EXPECT_EQ(d.isVisible(), !c.saved) << c.pattern;
        // Compares two truth values, so it checks both directions: a saved pattern must reach the
        // options, and a refused one must not.
        EXPECT_EQ(module->Opcje()->CIMNrWagonuUzytkownika == QString::fromLatin1(c.pattern), c.saved) << c.pattern;
        if (!c.saved) {
            // "Ogólne" was selected before OK was clicked, so finding "List CIM" here shows that
            // refusing also switches the page.
            EXPECT_EQ(d.PLStrony()->currentWidget()->objectName(), QStringLiteral("List CIM"));
        }
    }
}

TEST_F(Setup, R27LoadedAndEmptyCountsExcludeEachOtherAndFollowTheWagonCount)
{
    // Set before the dialog is built, so the wagon count starts ticked and the two dependent boxes
    // start enabled.
    module->Opcje()->R27DrukujIloscWagonow = true;
    TFSetup d(nullptr, module->Opcje());
    d.show();
    ASSERT_TRUE(d.SelectNode(QStringLiteral("Wykaz R27/R28")));
    QWidget* page = d.PLStrony()->currentWidget();
    QCheckBox* count = Box(page, QStringLiteral("R27DrukujIloscWagonow"));
    QCheckBox* loaded = Box(page, QStringLiteral("R27DrukujIloscWagonowLadownych"));
    QCheckBox* empty = Box(page, QStringLiteral("R27DrukujIloscWagonowProznych"));
    ASSERT_TRUE(count && loaded && empty);
    ASSERT_TRUE(count->isChecked());
    EXPECT_TRUE(loaded->isEnabled());
    // This click toggles too, so the test needs the empty count to start unticked.
    empty->click();
    EXPECT_TRUE(empty->isChecked());
    EXPECT_FALSE(loaded->isChecked());
    loaded->click();
    EXPECT_TRUE(loaded->isChecked());
    EXPECT_FALSE(empty->isChecked());
    count->click();
    EXPECT_FALSE(loaded->isEnabled());
    EXPECT_FALSE(empty->isEnabled());
    EXPECT_TRUE(loaded->isChecked()) << "disabled, not changed";
    EXPECT_FALSE(empty->isChecked());
    d.OkButton()->click();
    EXPECT_FALSE(module->Opcje()->R27DrukujIloscWagonow);
    // The loaded count is saved as true although the wagon count is off: disabling a box keeps its
    // value, and OK writes that value.
    EXPECT_TRUE(module->Opcje()->R27DrukujIloscWagonowLadownych);
    EXPECT_FALSE(module->Opcje()->R27DrukujIloscWagonowProznych);
}

TEST_F(Setup, EveryBoundControlEditsAFieldOfTheOptionsRow)
{
    TFSetup d(nullptr, module->Opcje());
    QStringList missing;
    int bound = 0;
    // Searches all levels below the page stack, but finds only binders that exist once the dialog
    // is constructed.
    for (QObject* o : d.PLStrony()->findChildren<QObject*>(QStringLiteral("binder")))
        if (auto* b = dynamic_cast<TQDFieldBinder*>(o))
            for (const QString& f : b->Fields()) {
                ++bound;
                // Unknown names are collected instead of stopping at the first, so one run covers
                // every binding that has no field in the row.
                if (!d.dmOpcje()->admOpcje()->FindField(f))
                    missing << f;
            }
    // Guards against an empty pass: if no binder were found, the list of missing fields would be
    // empty as well.
    EXPECT_GT(bound, 0);
    EXPECT_EQ(missing, QStringList());
}

TEST_F(Setup, FactoryPagesBindTheirFieldsAndResolveAsNewPagesEachTime)
{
    const struct {
        const char* key;
        const char* field;
        const char* caption;
    } cases[] = {{"ListCaptrainZalacznik", "CapTrainZalacznik.SumaOsie", "Podsumowanie ilości osi wagonów"},
                 {"ListOlavionZalacznik", "OlavionZalacznik.SumaOsie", "Podsumowanie ilości osi wagonów"},
                 {"ListOrlenKoltransZalacznik", "OrlenKoltransZalacznik.SumaOsie", "Podsumowanie ilości osi wagonów"},
                 {"ListLTEZalacznik", "LTEZalacznik.SumaIloscWagonow", "Podsumowanie ilości wagonów"},
                 {"ListSILVAZalacznik", "SILVAZalacznik.SumaIloscWagonow", "Podsumowanie ilości wagonów"},
                 {"CTL", "CTL.DrukWszystkieKopie", "Drukuj wszystkie kopie formularza"}};
    TdmOpcje dm;
    dm.SetOpcje(module->Opcje());
    dm.Prepare();
    dm.Read();
    // The data set is put into edit state before any page is made, since the clicks below change
    // its fields directly.
    dm.admOpcje()->Edit();
    // Declared after dm and so destroyed before it, which means widgets owned by it go while the
    // data set still exists.
    QWidget owner;
    for (const auto& c : cases) {
        const QString key = QStringLiteral("Setup.Form.") + QString::fromLatin1(c.key);
        IPtr<IQDOptionsPageFactory> f = GlobalContainer().Resolve<IQDOptionsPageFactory>(key);
        QWidget* a = f->Produce(&owner, dm.admOpcje());
        // The factory is resolved again under the same key while the first page is still alive, so
        // a cached page would show up as equal pointers.
        QWidget* b = GlobalContainer().Resolve<IQDOptionsPageFactory>(key)->Produce(&owner, dm.admOpcje());
        EXPECT_NE(a, b) << c.key;
        QCheckBox* box = Box(a, QString::fromLatin1(c.field));
        ASSERT_NE(box, nullptr) << c.key;
        EXPECT_EQ(box->text(), QString::fromUtf8(c.caption)) << c.key;
        // The value is read before the click and its opposite expected afterwards, so the row
        // works whatever the option's default is.
        const bool was = dm.admOpcje()->FieldByName(QString::fromLatin1(c.field))->AsBoolean();
        EXPECT_EQ(box->isChecked(), was) << c.key;
        box->click();
        // The new value must be in the field straight after the click, with no OK or other saving
        // step between.
        EXPECT_EQ(dm.admOpcje()->FieldByName(QString::fromLatin1(c.field))->AsBoolean(), !was) << c.key;
    }
}

} // namespace
