// The settings pages beyond the check boxes: the factory pages of the
// attachments, the carrier's utilities and the weighing import, the
// look-ups, the printer list, the copies grid, the description files.

#include "SetupTestSupport.h"
#include "documents/contract/uQDWeightDataImport.Core.h"
#include "printprog/reports/mail/HbMailIcsSync.h"
#include "printprog/reports/mail/MailTestSupport.h"
#include "printprog/shell/uQDFilesDefaultAndPages.h"
#include "printprog/shell/uQDSetupUIFactories.h"
#include "printprog/shell/ufOpcjeWykazCS27.h"
#include <QMenu>
#include <QTest>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QLabel>
#include <QAction>

namespace {

// Puts the name into a fixed pattern in the build folder: Shot("cim") gives a path ending in
// pressdeck-setup-cim.png.
QString Shot(const char* name) { return QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/pressdeck-setup-%1.png").arg(QLatin1String(name)); }

// Finds a control by its object name, which on these pages is the name of the option field. The
// search covers the whole page stack, so the page need not be selected. The result is null when
// the name is absent or the object is not a W. QButtonGroup works too, since findChild looks at
// objects and not only at widgets.
template <class W>
W* Control(TFSetup& d, const char* field)
{
    return d.PLStrony()->findChild<W*>(QString::fromLatin1(field));
}

// Makes pictures for a person to look at and asserts nothing itself. The dialog is cancelled, so
// no option changes.
TEST_F(Setup, PagesAreDrawn)
{
    RunSetup([&](TFSetup& d) {
        const struct {
            const char* node;
            const char* file;
        } pages[] = {{"Ogólne", "general"},          {"Drukowanie", "print"},        {"Ilości kopii", "copies"},
                     {"Eksport", "export"},          {"Wysyłka e-mail", "mail"},     {"Dokumenty załączone", "attachments"},
                     {"Połączenie", "connection"},   {"Dokumenty", "elp-utils"},     {"Import danych ważenia", "weighing"},
                     {"List CIM", "cim"},            {"Nalepka R16", "r16"},         {"List PMT - załącznik", "pmt"},
                     {"List Kolprem - załącznik", "kolprem"}, {"Wykaz R27/R28", "r27"}};
        for (const auto& p : pages) {
            // A node the tree does not offer is passed over without a failure and simply gets no
            // picture.
            if (!d.SelectNode(QString::fromUtf8(p.node)))
                continue;
            // Lets the pending layout and paint events of the newly selected page run before it is
            // grabbed.
            QCoreApplication::processEvents();
            d.grab().save(Shot(p.file));
        }
        d.CancelButton()->click();
    });
}

} // namespace

namespace {

// The factory keys without their "Setup.Form." prefix. The test below expects 36 different ones,
// so a key added here needs that number raised as well.
const char* const AllKeys[] = {
    "DokumentyZalaczone", "CTL", "CMR", "ListKolprem", "ListKolpremZalacznik", "ListKoltar", "ListCaptrain",
    "ListCaptrainZalacznik", "ListCDCargo", "ListCDCargoPL", "ListCIECHCargo", "ListCIECHCargoZalacznik", "ListEccoRail",
    "ListEccoRailZalacznik", "ListOrlenKolej", "ListOrlenKolejZalacznik", "ListLTE", "ListLTEZalacznik", "ListOlavion",
    "ListOlavionZalacznik", "ListOrlenKoltrans", "ListOrlenKoltransZalacznik", "ListPMT", "ListPMTZalacznik", "ListSILVA",
    "ListSILVAZalacznik", "ListTranschem", "ListTranschemZalacznik", "ListCIM/SMGS", "ListCIM/SMGS_WykazWagonow",
    "ListCIM/SMGS_WykazUTI", "WykazR2x", "ListSMGS_WykazWagonow", "PKPCargoELP_Connection", "PKPCargoELP_Utils",
    "WeightImportData"};

TEST_F(Setup, EveryKeyGivesItsOwnPageBoundToTheOptionsRow)
{
    TdmOpcje dm;
    dm.SetOpcje(module->Opcje());
    dm.Prepare();
    dm.Read();
    QWidget owner;
    // A set, so a key listed twice counts once and the size check after the loop shows it.
    QSet<QString> keys;
    for (const char* k : AllKeys) {
        keys.insert(QString::fromLatin1(k));
        const QString key = QStringLiteral("Setup.Form.") + QString::fromLatin1(k);
        // Each factory is asked twice: the pages must be two separate objects, because a shared
        // one could not sit in two dialogs. Both get owner as parent, which frees them at the end
        // of the test.
        QWidget* a = GlobalContainer().Resolve<IQDOptionsPageFactory>(key)->Produce(&owner, dm.admOpcje());
        QWidget* b = GlobalContainer().Resolve<IQDOptionsPageFactory>(key)->Produce(&owner, dm.admOpcje());
        ASSERT_TRUE(a && b) << k;
        EXPECT_NE(a, b) << k;
        EXPECT_EQ(a->parent(), &owner) << k;
        // The binder knows which fields its page edits. Each of them is looked up in the options
        // row, and the unknown ones are gathered so that one failure names them all.
        TQDFieldBinder* binder = a->findChild<TQDFieldBinder*>(QStringLiteral("binder"));
        ASSERT_NE(binder, nullptr) << k;
        QStringList missing;
        for (const QString& f : binder->Fields())
            if (!dm.admOpcje()->FindField(f))
                missing << f;
        // Without this, a page that binds nothing would pass the next check, as there would be no
        // field to miss.
        EXPECT_FALSE(binder->Fields().isEmpty()) << k;
        EXPECT_EQ(missing, QStringList()) << k;
    }
    EXPECT_EQ(keys.size(), 36);

    // every inserted or hosted page of the dialog got its factory's page
    TFSetup d(nullptr, module->Opcje());
    for (const char* k : AllKeys) {
        const QString key = QString::fromLatin1(k);
        QWidget* host = d.PLStrony()->findChild<QWidget*>(key);
        if (!host)
            continue; // a designed host is named after its node
        EXPECT_NE(host->findChild<TQDFieldBinder*>(QStringLiteral("binder")), nullptr) << k;
    }
}

// Works on pages straight from their factories, without a dialog: the click must reach the field
// of the row at once, and of the right form, since several annexes have boxes with like names and
// captions.
TEST_F(Setup, AnnexPagesEditTheirOwnFields)
{
    const struct {
        const char* key;
        const char* field;
        const char* caption;
    } cases[] = {
        {"ListKolpremZalacznik", "KolPremZalacznik.SumaPrzyboryMasa", "Podsumowanie masy przyborów"},
        {"ListCIECHCargoZalacznik", "CIECHZalacznik.SumaGranicaObciazenia", "Podsumowanie granicy obciążenia"},
        {"ListEccoRailZalacznik", "ECCORailZalacznik.SumaIloscOsi", "Podsumowanie ilości osi"},
        {"ListOrlenKolejZalacznik", "LotosZalacznik.DrukujJednaStrona", "Drukuj jedną stronę dla mniej niż 25-ciu wagonów"},
        {"ListPMTZalacznik", "PMTZalacznik.SumaPrzyboryLiczba", "Podsumowanie ilości przyborów"},
        {"ListTranschemZalacznik", "TranschemZalacznik.DrukujJednaStrona", "Drukuj jedną stronę dla mniej niż 30-tu wagonów"},
        {"ListCIM/SMGS_WykazWagonow", "CIMSMGSWykazWagonow.SumaIloscWagony", "Podsumowanie ilości wagonów"},
        {"ListCIM/SMGS_WykazUTI", "CIMSMGSWykazUTI.SumaIloscUTI", "Podsumowanie ilości UTI"},
        {"ListSMGS_WykazWagonow", "SMGSZalacznik.SumaDoObliczen", "Drukuj podsumowanie masy do obliczeń"},
        {"PKPCargoELP_Utils", "ELPTransfer.ExportCorrectChars", "Automatyczna korekta znaków diakrytycznych"},
    };
    TdmOpcje dm;
    dm.SetOpcje(module->Opcje());
    dm.Prepare();
    dm.Read();
    QWidget owner;
    for (const auto& c : cases) {
        QWidget* page = GlobalContainer()
                            .Resolve<IQDOptionsPageFactory>(QStringLiteral("Setup.Form.") + QString::fromLatin1(c.key))
                            ->Produce(&owner, dm.admOpcje());
        QCheckBox* box = Box(page, QString::fromLatin1(c.field));
        ASSERT_NE(box, nullptr) << c.key;
        EXPECT_EQ(box->text(), QString::fromUtf8(c.caption)) << c.key;
        TField* f = dm.admOpcje()->FieldByName(QString::fromLatin1(c.field));
        // The text of the field may be "1" or "true" in any letter case; both count as checked,
        // anything else as not checked.
        const bool was = f->AsString() == QStringLiteral("1") || f->AsString().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
        EXPECT_EQ(box->isChecked(), was) << c.key;
        // Toggling makes the check independent of the stored value: a field that was on must read
        // 0 afterwards, one that was off must not.
        box->click();
        EXPECT_EQ(f->AsInteger() != 0, !was) << c.key;
    }
}

// The family forms as each key makes them: the second box of the four-sums
// pages counts axles on three attachments, wagons on the others; the CIECH
// form serves EccoRail on its own fields.
TEST_F(Setup, FamilyFormsCarryTheCaptionsAndFieldsOfTheirKey)
{
    // The form name is compared with the object name of the page, the caption with the box found
    // by field. CIECH and EccoRail thus give the same form name, yet each must find its box under
    // its own prefix.
    const struct {
        const char* key;
        const char* form;
        const char* field;
        const char* caption;
    } cases[] = {
        {"ListCaptrainZalacznik", "fOpcjeListySumy4", "CapTrainZalacznik.SumaOsie", SQDSumAxlesCaption},
        {"ListOlavionZalacznik", "fOpcjeListySumy4", "OlavionZalacznik.SumaOsie", SQDSumAxlesCaption},
        {"ListOrlenKoltransZalacznik", "fOpcjeListySumy4", "OrlenKoltransZalacznik.SumaOsie", SQDSumAxlesCaption},
        {"ListLTEZalacznik", "fOpcjeListySumy4", "LTEZalacznik.SumaIloscWagonow", SQDSumWagonsCaption},
        {"ListSILVAZalacznik", "fOpcjeListySumy4", "SILVAZalacznik.SumaIloscWagonow", SQDSumWagonsCaption},
        {"ListCIECHCargoZalacznik", "fOpcjeCIECHZalacznik", "CIECHZalacznik.SumaIloscOsi", "Podsumowanie ilości osi"},
        {"ListEccoRailZalacznik", "fOpcjeCIECHZalacznik", "ECCORailZalacznik.SumaIloscOsi", "Podsumowanie ilości osi"},
        {"ListLTE", "fOpcjeListEgzemplarzeSumy", "LTEList.DrukWszystkieKopie", "Drukuj wszystkie egzemplarze formularza"},
        {"ListCIECHCargo", "fOpcjeWszystkieKopie", "CIECH.DrukWszystkieKopie", "Drukuj wszystkie kopie formularza"},
        {"CMR", "fOpcjeWszystkieKopie", "CMR.DrukWszystkieKopie", "Drukuj wszystkie kopie formularza"},
    };
    TdmOpcje dm;
    dm.SetOpcje(module->Opcje());
    dm.Prepare();
    dm.Read();
    QWidget owner;
    for (const auto& c : cases) {
        QWidget* page = GlobalContainer()
                            .Resolve<IQDOptionsPageFactory>(QStringLiteral("Setup.Form.") + QString::fromLatin1(c.key))
                            ->Produce(&owner, dm.admOpcje());
        ASSERT_NE(page, nullptr) << c.key;
        EXPECT_EQ(page->objectName(), QString::fromLatin1(c.form)) << c.key;
        QCheckBox* box = Box(page, QString::fromLatin1(c.field));
        ASSERT_NE(box, nullptr) << c.key;
        EXPECT_EQ(box->text(), QString::fromUtf8(c.caption)) << c.key;
    }
}

namespace {
// Makes a half page and fails.
class TFailingPageFactory : public TQDOptionsPageFactoryBase {
protected:
    QWidget* Make(QWidget* AOwner, TDataSet*) override
    {
        new QCheckBox(QStringLiteral("half made"), new QWidget(AOwner));
        throw Exception(QStringLiteral("Strona nie powstała."));
    }
};
} // namespace

// A factory that fails frees what it made; the dialog tells the error, opens
// anyway and leaves that page empty.
TEST_F(Setup, AFailingPageIsFreedAndToldAndTheDialogOpens)
{
    QWidget owner;
    // First the factory alone: Produce must pass the exception on, and the owner must be left with
    // no children at all.
    IPtr<IQDOptionsPageFactory> failing(new TFailingPageFactory);
    EXPECT_THROW(failing->Produce(&owner, nullptr), Exception);
    EXPECT_TRUE(owner.children().isEmpty()) << "the half made page is freed";

    // Takes the place of the factory under a key the dialog uses. It has to be registered before
    // the dialog is built, because the pages are made in its constructor.
    GlobalContainer().RegisterFactory<IQDOptionsPageFactory>([] { return IPtr<IQDOptionsPageFactory>(new TFailingPageFactory); },
                                                             QStringLiteral("Setup.Form.ListCIECHCargoZalacznik"));
    QStringList told;
    QDSetupUi().Message = [&told](const QString& m) { told << m; };
    TFSetup d(nullptr, module->Opcje());
    // Checked right after construction. Exactly one message shows that only the replaced page
    // failed and that it was told once.
    EXPECT_EQ(told, QStringList{"Strona nie powstała."});
    ASSERT_TRUE(d.SelectNode(QStringLiteral("List QEMETICA (CIECH) Cargo - załącznik")));
    // The node can still be selected; its page exists but holds no check box, so not even the half
    // made one was left there.
    EXPECT_TRUE(d.PLStrony()->currentWidget()->findChildren<QCheckBox*>().isEmpty());
    ASSERT_TRUE(d.SelectNode(QStringLiteral("List SILVA Logistics - załącznik")));
    EXPECT_FALSE(d.PLStrony()->currentWidget()->findChildren<QCheckBox*>().isEmpty()) << "the next pages are made";
}

// The CS-27 page: the empty and loaded counts are offered only while the
// wagon count is printed, also when the row changes; they do not exclude
// each other.
TEST_F(Setup, CS27CountsFollowTheWagonCount)
{
    TFSetup d(nullptr, module->Opcje());
    d.show();
    ASSERT_TRUE(d.SelectNode(QStringLiteral("Wykaz CS-27")));
    auto* page = dynamic_cast<TfOpcjeWykazCS27*>(d.PLStrony()->currentWidget());
    ASSERT_NE(page, nullptr);
    QCheckBox* count = page->chkSumaIloscWagony();
    // Brings the box to a known state first; a click on a box that is already off would turn it
    // on.
    if (count->isChecked())
        count->click();
    EXPECT_FALSE(page->chkSumaIloscWagonyProzne()->isEnabled());
    EXPECT_FALSE(page->chkSumaIloscWagonyLadowne()->isEnabled());
    count->click();
    ASSERT_TRUE(page->chkSumaIloscWagonyProzne()->isEnabled());
    // Clicked only when still off, as the stored options may have either count on already. Both
    // being checked afterwards is what shows that one does not clear the other.
    if (!page->chkSumaIloscWagonyProzne()->isChecked())
        page->chkSumaIloscWagonyProzne()->click();
    if (!page->chkSumaIloscWagonyLadowne()->isChecked())
        page->chkSumaIloscWagonyLadowne()->click();
    EXPECT_TRUE(page->chkSumaIloscWagonyProzne()->isChecked() && page->chkSumaIloscWagonyLadowne()->isChecked());
    TDataSet* row = d.dmOpcje()->admOpcje();
    row->Edit();
    // The change is made in the row and not through the box, so the enabling has to follow the
    // field and not only the user's click.
    row->FieldByName(QStringLiteral("WykazCS27.SumaIloscWagony"))->SetAsInteger(0);
    EXPECT_FALSE(page->chkSumaIloscWagonyLadowne()->isEnabled()) << "a change of the row";
    d.reject();
}

// Pages of the running program, each changed and saved with "&OK".
TEST_F(Setup, FactoryPagesOfTheProgramSaveWhatTheUserChose)
{
    IPtr<IWeightDataSystemsRegistry> registry = ServiceLocator::GetService<IWeightDataSystemsRegistry>();
    // Registered before the dialog opens, so that the list of systems can offer it. The user sees
    // "Waga testowa"; the option stores "TestScale".
    registry->RegisterSystem(QStringLiteral("Waga testowa"), QStringLiteral("TestScale"));
    QStringList chooserTitles;
    // Answers for the file chooser with a fixed path and keeps the title, so the test can tell how
    // often and for what it was opened.
    QDSetupUi().Choose = [&](const QString& ATitle, const QString&, const QString&) {
        chooserTitles << ATitle;
        return QStringLiteral("/srv/wagi/dane.csv");
    };
    RunSetup([&](TFSetup& d) {
        ASSERT_TRUE(d.SelectNode(QStringLiteral("Dokumenty załączone")));
        auto* show = Control<QCheckBox>(d, "DocumentsAttachments.Show");
        auto* external = Control<QCheckBox>(d, "DocumentsAttachments.PdfOptions.ShowWithShell");
        auto* format = Control<QComboBox>(d, "DocumentsAttachments.PdfOptions.PageFormat");
        auto* resolution = Control<QSpinBox>(d, "DocumentsAttachments.PdfOptions.Resolution");
        auto* office = Control<QCheckBox>(d, "DocumentsAttachments.ShowWithShell");
        // Checks all the controls together before the first use; one missing name or wrong class
        // stops the lambda here.
        ASSERT_TRUE(show && external && format && resolution && office);
        EXPECT_EQ(format->itemText(1), QStringLiteral("JPEG"));
        EXPECT_EQ(resolution->singleStep(), 50);
        EXPECT_EQ(resolution->minimum(), 100);
        EXPECT_EQ(resolution->maximum(), 1600);
        // The clicks below toggle from this state, so the rest makes sense only if showing is on
        // at the start.
        ASSERT_TRUE(show->isChecked());
        EXPECT_TRUE(format->isEnabled());
        // Two conditions act together. With external on, format and resolution go off while
        // external itself stays usable. With show off, everything goes off. With show on again,
        // office comes back but format stays off, because external is still checked.
        external->click();
        EXPECT_FALSE(format->isEnabled());
        EXPECT_FALSE(resolution->isEnabled());
        EXPECT_TRUE(external->isEnabled());
        d.grab().save(Shot("attachments-external"));
        show->click();
        EXPECT_FALSE(office->isEnabled());
        EXPECT_FALSE(external->isEnabled());
        show->click();
        EXPECT_TRUE(office->isEnabled());
        EXPECT_FALSE(format->isEnabled()) << "PDF still opened outside";

        ASSERT_TRUE(d.SelectNode(QStringLiteral("Dokumenty")));
        // The ids of the buttons are the values of the enum, so the wanted choice is found without
        // relying on the order on the page.
        auto* commodity = Control<QButtonGroup>(d, "ELPTransfer.ImportCommodityDefault");
        ASSERT_NE(commodity, nullptr);
        EXPECT_EQ(commodity->checkedId(), int(idcDetailed));
        commodity->button(int(idcSimple))->click();

        ASSERT_TRUE(d.SelectNode(QStringLiteral("Import danych ważenia")));
        auto* system = Control<QComboBox>(d, "WeightImportData.SystemId");
        ASSERT_NE(system, nullptr);
        const int at = system->findText(QStringLiteral("Waga testowa"));
        // findText gives -1 when the caption is absent; selecting that would only clear the combo
        // and hide the reason.
        ASSERT_GE(at, 0);
        system->setCurrentIndex(at);
        auto* source = Control<QLineEdit>(d, "WeightImportData.ConnectionString");
        ASSERT_NE(source, nullptr);
        // The buttons inside an edit box are actions that are children of it, named after the
        // field with a suffix.
        auto* choose = source->findChild<QAction*>(QStringLiteral("WeightImportData.ConnectionString.Wybierz"));
        ASSERT_NE(choose, nullptr);
        choose->trigger();
        EXPECT_EQ(source->text(), QStringLiteral("/srv/wagi/dane.csv"));
        d.grab().save(Shot("weighing-chosen"));
        d.OkButton()->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    TQDOpcje* o = module->Opcje();
    EXPECT_TRUE(o->DocumentsAttachments()->PdfOptions()->ShowWithShell);
    EXPECT_TRUE(o->DocumentsAttachments()->Show);
    EXPECT_EQ(o->ELPTransfer()->ImportCommodityDefault, idcSimple);
    // The id is stored and not the caption the user picked; the check of the saved text below
    // proves the same for the user's settings.
    EXPECT_EQ(o->WeightImportData()->SystemId, QStringLiteral("TestScale"));
    EXPECT_EQ(o->WeightImportData()->ConnectionString, QStringLiteral("/srv/wagi/dane.csv"));
    // One entry means that the chooser opened once, for the one trigger above.
    EXPECT_EQ(chooserTitles, QStringList{QStringLiteral("Wybór źródła danych ważenia")});
    const QString saved = Compact(module->Pliki().Uzytkownik);
    EXPECT_TRUE(saved.contains(QStringLiteral("<SystemId>TestScale</SystemId>"))) << saved.toStdString();
}

} // namespace

namespace {

// Gives a control the focus of its window, as a user's click would.
void Focus(QWidget* w)
{
    // A hidden widget does not take the focus, so each caller selects its page first. The events
    // are processed so that the focus change has been delivered before the caller goes on.
    w->window()->activateWindow();
    w->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
}

TEST_F(Setup, LookupsOfferTheirListsAndStoreTheChosenKey)
{
    RunSetup([&](TFSetup& d) {
        const struct {
            const char* field;
            const char* caption;
        } offered[] = {{"KodowanieZestaw1", "Cyrylica (rosyjski)"}, {"KodowanieZestaw2", "Niemiecki"},
                       {"FormatDomyslnyEksport", "Dokument PDF"},   {"EksportBMPRozdzielczosc", "300 dpi"},
                       {"CIM2006.JezykFormularza", "< Domyślny >"}, {"NalepkaCIT14.JezykFormularza", "< Domyślny >"},
                       {"CIMWykazWagonow.FormularzJezyk", "< Domyślny >"}};
        for (const auto& o : offered) {
            // The fields lie on different pages. Control searches the whole stack, so no node has
            // to be selected for this.
            auto* combo = Control<QComboBox>(d, o.field);
            ASSERT_NE(combo, nullptr) << o.field;
            EXPECT_GE(combo->findText(QString::fromUtf8(o.caption)), 0) << o.field;
        }
        EXPECT_LT(Control<QComboBox>(d, "KodowanieZestaw2")->findText(QStringLiteral("Cyrylica (rosyjski)")), 0) << "level 1 only in the first";
        // The default entry is the first line and stands for an empty option, so a language that
        // was never chosen shows it instead of a blank box.
        EXPECT_EQ(Control<QComboBox>(d, "CIM2006.JezykFormularza")->itemText(0), QStringLiteral("< Domyślny >"));
        EXPECT_EQ(Control<QComboBox>(d, "CIM2006.JezykFormularza")->currentText(), QStringLiteral("< Domyślny >")) << "an empty value";
        EXPECT_GT(Control<QComboBox>(d, "Mail.OpcjeSMTP.AuthType")->count(), 0);

        auto* second = Control<QComboBox>(d, "KodowanieZestaw2");
        // Chosen by caption, checked after OK by value: "Niemiecki" must be saved as lgGerman and
        // "72 dpi" as 72.
        second->setCurrentIndex(second->findText(QStringLiteral("Niemiecki")));
        auto* resolution = Control<QComboBox>(d, "EksportBMPRozdzielczosc");
        resolution->setCurrentIndex(resolution->findText(QStringLiteral("72 dpi")));

        // the CIM description file is the user's only with the user's language
        ASSERT_TRUE(d.SelectNode(QStringLiteral("List CIM")));
        auto* language = Control<QComboBox>(d, "CIM2006.JezykFormularza");
        auto* description = Control<QLineEdit>(d, "CIM2006.FormularzOpisyPlik");
        // UpdateActions refreshes the enabled states, so it is called after each change and before
        // the check instead of waiting for the dialog to do it.
        d.UpdateActions();
        EXPECT_FALSE(description->isEnabled());
        const int usr = language->findData(QStringLiteral("usr"));
        // A missing entry would give -1, and the combo would then be cleared instead of set to the
        // user's language.
        ASSERT_GE(usr, 0);
        language->setCurrentIndex(usr);
        d.UpdateActions();
        EXPECT_TRUE(description->isEnabled());

        // radios by tag: SMTP, the A5 label
        ASSERT_TRUE(d.SelectNode(QStringLiteral("Wysyłka e-mail")));
        // The id of the button is the value stored in the option, so button 1 must come back as 1
        // after OK.
        Control<QButtonGroup>(d, "Mail.Rodzaj")->button(1)->click();
        ASSERT_TRUE(d.SelectNode(QStringLiteral("Nalepka R16")));
        QAbstractButton* a5 = Control<QButtonGroup>(d, "R16DrukRodzaj")->button(0);
        EXPECT_EQ(a5->text(), QStringLiteral("Drukuj na pojedynczej kartce formatu A5"));
        // The R16 radios write to the row only while one of them has the focus, so a bare click on
        // an unfocused button would not be saved.
        Focus(a5);
        a5->click();
        d.OkButton()->click();
    });
    TQDOpcje* o = module->Opcje();
    EXPECT_EQ(o->KodowanieZestaw2, lgGerman);
    EXPECT_EQ(o->EksportBMPRozdzielczosc, 72);
    EXPECT_EQ(o->CIM2006()->JezykFormularza, QStringLiteral("usr"));
    EXPECT_EQ(int(o->Mail()->Rodzaj), 1);
    EXPECT_EQ(o->R16DrukRodzaj, 0);
}

// The Polish-characters list, the R16 radios and the JPEG track bar are
// also set by the row's changes: only the focused control writes.
TEST_F(Setup, ControlsSetByTheRowWriteOnlyWhileFocused)
{
    // Kept so that the unfocused change below can be shown to leave the field as it was.
    const int before = module->Opcje()->EksportBMPJakoscJPG;
    RunSetup([&](TFSetup& d) {
        auto* polish = Control<QComboBox>(d, "KodowanieZnakiPl");
        auto* jpeg = Control<QSlider>(d, "EksportBMPJakoscJPG");
        auto* label = Control<QLabel>(d, "EksportBMPJakoscJPG.Label");
        QButtonGroup* r16 = Control<QButtonGroup>(d, "R16DrukRodzaj");
        ASSERT_TRUE(polish && jpeg && label && r16);
        EXPECT_EQ(label->text(), QString::number(before));
        TField* f = d.dmOpcje()->admOpcje()->FieldByName(QStringLiteral("EksportBMPJakoscJPG"));
        // The value must differ from the stored one, or the slider would not change and the check
        // would prove nothing: a stored 50 gives 60, any other value gives 50.
        jpeg->setValue(before == 50 ? 60 : 50);
        EXPECT_EQ(f->AsInteger(), before) << "not focused";
        ASSERT_TRUE(d.SelectNode(QStringLiteral("Eksport")));
        // The same kind of change as before, now with the focus: 77 has to reach the field and the
        // label beside the slider.
        Focus(jpeg);
        jpeg->setValue(77);
        EXPECT_EQ(f->AsInteger(), 77);
        EXPECT_EQ(label->text(), QStringLiteral("77"));
        // the row's change shows in the controls
        f->SetAsInteger(33);
        EXPECT_EQ(jpeg->value(), 33);
        EXPECT_EQ(label->text(), QStringLiteral("33"));
        TField* pl = d.dmOpcje()->admOpcje()->FieldByName(QStringLiteral("KodowanieZnakiPl"));
        // The other direction, with the focus elsewhere: the code 6 in the row must select the
        // matching caption in the list.
        pl->SetAsInteger(6);
        EXPECT_EQ(polish->currentText(), QStringLiteral("Windows 1250"));
        ASSERT_TRUE(d.SelectNode(QStringLiteral("Ogólne")));
        Focus(polish);
        polish->setCurrentIndex(1);
        EXPECT_EQ(pl->AsInteger(), 1);
        d.OkButton()->click();
    });
    // The 33 set in the row came after the 77 set on the slider, so the last value is the one
    // saved.
    EXPECT_EQ(module->Opcje()->EksportBMPJakoscJPG, 33);
    EXPECT_EQ(int(module->Opcje()->KodowanieZnakiPl), 1);
}

TEST_F(Setup, PrinterListShowsTheStoredPrinterAndPicksTheFirstForTheSelectedMode)
{
    // A fixed list replaces the printers of the machine, so that the number and order of the lines
    // are known.
    module->Opcje()->SetPrinterListFunc([] { return QStringList{QStringLiteral("Biuro"), QStringLiteral("Magazyn")}; });
    // In the first case the stored printer is not among the two, so no line is current; switching
    // to the selected printer then takes the first line, "Biuro". In the others the stored printer
    // is found and must survive the switch.
    const struct {
        const char* stored;
        int mode;
        const char* shown;  // "" = no line
        const char* saved;  // after choosing "selected printer"
    } cases[] = {{"Nieistniejąca", 0, "", "Biuro"}, {"Magazyn", 0, "Magazyn", "Magazyn"}, {"Biuro", 0, "Biuro", "Biuro"}};
    for (const auto& c : cases) {
        // Set again on each pass, because the previous one ended with OK and left the mode at 1.
        module->Opcje()->DrukDrukarkaDomyslna = c.mode;
        module->Opcje()->DrukDrukarkaWybrana = QString::fromUtf8(c.stored);
        RunSetup([&](TFSetup& d) {
            QListWidget* list = d.PrinterList();
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->count(), 2);
            d.UpdateActions();
            EXPECT_FALSE(list->isEnabled()) << c.stored;
            // No current line gives a null string, which compares equal to the empty "shown" of
            // the first case.
            EXPECT_EQ(list->currentItem() ? list->currentItem()->text() : QString(), QString::fromUtf8(c.shown)) << c.stored;
            ASSERT_TRUE(d.SelectNode(QStringLiteral("Drukowanie")));
            QAbstractButton* selected = Control<QButtonGroup>(d, "DrukDrukarkaDomyslna")->button(1);
            // Selecting the printer mode is done as a user would, with the focus on the button
            // before the click.
            Focus(selected);
            selected->click();
            d.UpdateActions();
            EXPECT_TRUE(list->isEnabled());
            EXPECT_EQ(list->currentItem() ? list->currentItem()->text() : QString(), QString::fromUtf8(c.saved)) << c.stored;
            d.grab().save(Shot("printers"));
            d.OkButton()->click();
        });
        EXPECT_EQ(module->Opcje()->DrukDrukarkaDomyslna, 1) << c.stored;
        EXPECT_EQ(module->Opcje()->DrukDrukarkaWybrana, QString::fromUtf8(c.saved)) << c.stored;
    }
    // a click on another line writes it
    RunSetup([&](TFSetup& d) {
        ASSERT_TRUE(d.SelectNode(QStringLiteral("Drukowanie")));
        QListWidget* list = d.PrinterList();
        // The last case left mode 1 and "Biuro" in the options, so the list is enabled here and
        // row 1, "Magazyn", is a real change.
        Focus(list);
        list->setCurrentRow(1);
        d.OkButton()->click();
    });
    EXPECT_EQ(module->Opcje()->DrukDrukarkaWybrana, QStringLiteral("Magazyn"));
}

TEST_F(Setup, CopiesGridEditsTheCopiesOnlyOnOk)
{
    // Cancel goes first: the option must still have its starting value of 1. After the pass with
    // OK it would be 4, and a cancelled edit of the same number could not be told apart.
    for (bool ok : {false, true}) {
        RunSetup([&](TFSetup& d) {
            ASSERT_TRUE(d.SelectNode(QStringLiteral("Ilości kopii")));
            QTableWidget* grid = d.CopiesGrid();
            ASSERT_NE(grid, nullptr);
            ASSERT_GT(grid->rowCount(), 2);
            EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Formularz"));
            EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Ilość kopii"));
            // The first column names the form and must stay read-only; only the number beside it
            // can be edited.
            EXPECT_FALSE(grid->item(0, 0)->flags() & Qt::ItemIsEditable);
            EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("Załącznik do listu przewozowego"));
            grid->item(1, 1)->setData(Qt::EditRole, 4);
            EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("4"));
            (ok ? d.OkButton() : d.CancelButton())->click();
        });
        // Row 1 of the grid is the annex whose copies are kept under this key, so the edit of that
        // one cell is looked up here.
        EXPECT_EQ(module->Opcje()->IloscKopii(QStringLiteral("LtLpZalacz")), ok ? 4 : 1) << ok;
    }
}

// Typing a number and leaving the grid writes it; the keys that would add a
// row in a data grid add none here.
TEST_F(Setup, CopiesGridWritesAPendingEditOnLeavingAndRefusesNewRows)
{
    RunSetup([&](TFSetup& d) {
        ASSERT_TRUE(d.SelectNode(QStringLiteral("Ilości kopii")));
        QTableWidget* grid = d.CopiesGrid();
        const int rows = grid->rowCount();
        grid->setFocus();
        // Starts in the last row, where Down has nowhere to go; this is the place where a data
        // grid would append a line.
        grid->setCurrentCell(rows - 1, 1);
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Insert);
        EXPECT_EQ(grid->rowCount(), rows) << "no row is added";
        grid->setCurrentCell(1, 1);
        QTest::keyClicks(grid, QStringLiteral("7"));
        // The editor is a separate widget that takes the focus when typing starts. If the grid
        // still had it, the key would not have opened an editor and there would be no pending edit
        // to test.
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, grid) << "typing opens the cell's editor";
        // The number sits only in the open editor until now. Moving the focus to the tree closes
        // that editor, and its text must go into the cell without Enter being pressed.
        d.PLTOpcje()->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("7")) << "leaving the grid writes the edit";
        d.OkButton()->click();
    });
    EXPECT_EQ(module->Opcje()->IloscKopii(QStringLiteral("LtLpZalacz")), 7);
}

TEST_F(Setup, DescriptionFileBoxesChooseAndShowTheirFile)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("opisy.txt"));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("rubryka 1\n");
    f.close();
    QStringList titles, opened, messages;
    // Checks the filter on each call and returns the file made above, so choosing always succeeds.
    QDSetupUi().Choose = [&](const QString& ATitle, const QString& AFilter, const QString&) {
        titles << ATitle;
        EXPECT_EQ(AFilter, QStringLiteral("Pliki tekstowe (*.txt)|*.txt"));
        return existing;
    };
    QDSetupUi().Open = [&](const QString& AFile) {
        opened << AFile;
        return true;
    };
    QDSetupUi().Message = [&](const QString& AText) { messages << AText; };
    RunSetup([&](TFSetup& d) {
        auto* box = Control<QLineEdit>(d, "LPZalacznik2002.FormularzOpisyPlik");
        ASSERT_NE(box, nullptr);
        auto* choose = box->findChild<QAction*>(QStringLiteral("LPZalacznik2002.FormularzOpisyPlik.Wybierz"));
        auto* show = box->findChild<QAction*>(QStringLiteral("LPZalacznik2002.FormularzOpisyPlik.Pokaz"));
        ASSERT_TRUE(choose && show);
        box->clear();
        EXPECT_FALSE(show->isEnabled()) << "no name";
        // The button for showing depends only on there being a name. Whether the file exists is
        // checked when it is pressed, and the message then names the full path.
        box->setText(dir.filePath(QStringLiteral("brak.txt")));
        EXPECT_TRUE(show->isEnabled());
        show->trigger();
        EXPECT_EQ(messages, QStringList{QStringLiteral("Podany plik: %1 nie istnieje lub brak uprawnień do jego odczytu.")
                                            .arg(dir.filePath(QStringLiteral("brak.txt")))});
        // Choosing replaces the missing name with the existing file, so the second press of the
        // show button opens it.
        choose->trigger();
        EXPECT_EQ(box->text(), existing);
        show->trigger();
        d.OkButton()->click();
    });
    EXPECT_EQ(titles, QStringList{QStringLiteral("Wybór pliku z opisami rubryk formularza załącznika 2002 do listu polskiego")});
    // A single entry also shows that the missing file was never passed on to be opened.
    EXPECT_EQ(opened, QStringList{existing});
    EXPECT_EQ(module->Opcje()->LPZalacznik2002()->FormularzOpisyPlik, existing);
}

} // namespace

namespace {

// The R27 background files: the per-copy list read sorted from the option,
// entries added and changed through the entry dialog, written back on OK.
TEST_F(Setup, R27BackgroundFilesAreEditedThroughTheFramesAndSavedSorted)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.png")), c = dir.filePath(QStringLiteral("c.png"));
    // The files only have to exist, so they are created empty; "brak.png" is deliberately not
    // among them.
    for (const QString& name : {a, c}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString missing = dir.filePath(QStringLiteral("brak.png"));
    // One "copy=file" entry per line, with copy 2 before copy 1, so that the grid can be seen to
    // sort them. Copy 2 points at the missing file.
    module->Opcje()->WykazR2x()->PlikiGraficznePlain = QStringLiteral("2=%1\r\n1=%2\r\n").arg(missing, a);
    QStringList messages, questions;
    QDSetupUi().Message = [&](const QString& t) { messages << t; };
    struct TStep {
        int page;
        QString file;
        bool answer;      // to the file question
        bool accepted;    // the dialog closes
    };
    // What the user will do in the next entry dialog; it is set before each trigger and read by
    // the callback below.
    QList<TStep> steps;
    QStringList captions;
    // Plays the steps in one dialog, as a user who corrects a refused entry would. The first step
    // the dialog accepts ends it with true; when all are refused, it ends with false like a
    // cancelled dialog.
    TfPageFileEdit::DialogExec() = [&](TfPageFileEdit& e) {
        captions << e.windowTitle();
        for (const TStep& s : steps) {
            e.PageBox()->setValue(s.page);
            e.FileSelect()->FileNameBox()->setText(s.file);
            e.show();
            e.OkButton()->click();
            if (e.result() == QDialog::Accepted)
                return true;
        }
        return false;
    };
    bool answer = true;
    RunSetup([&](TFSetup& d) {
        ASSERT_TRUE(d.SelectNode(QStringLiteral("Wykaz R27/R28")));
        auto* frame = dynamic_cast<TfDefaultAndPageFiles*>(d.PLStrony()->currentWidget()->findChild<QWidget*>(QStringLiteral("fDefaultAndPageFiles")));
        ASSERT_NE(frame, nullptr);
        TfPagesFiles* pages = frame->PagesFiles();
        // Returns the outer variable as it stands at the time of the question, so the test can
        // change its mind between two edits.
        pages->Ask = [&](const QString& q) {
            questions << q;
            return answer;
        };
        QTableWidget* grid = pages->Grid();
        // Copy 1 must be in the first row although it was stored second.
        ASSERT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("1"));
        EXPECT_EQ(grid->item(0, 1)->text(), a);
        EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("2"));
        EXPECT_EQ(frame->DefaultFile()->FileNameBox()->text(), QString());

        // copy 2 twice: refused; then copy 3 with a file that exists
        steps = {{2, c, true, false}, {3, c, true, true}};
        // Copy 2 is already listed, so the first step is refused with the message. The second step
        // then adds copy 3 in the same dialog, giving three rows.
        pages->AddAction()->trigger();
        EXPECT_EQ(messages, QStringList{QStringLiteral("Na liście jest wprowadzony plik dla podanego numeru egzemplarza: 2")});
        ASSERT_EQ(grid->rowCount(), 3);
        EXPECT_EQ(grid->item(2, 0)->text(), QStringLiteral("3"));

        // copy 2's missing file: "no" keeps the dialog on the name, "yes" takes it
        grid->setCurrentCell(1, 1);
        answer = false;
        steps = {{2, missing, false, false}};
        // The question is answered with no, the only step is used up and the dialog ends without
        // being accepted, so the entry for copy 2 stays.
        pages->EditCurrent();
        EXPECT_EQ(questions, QStringList{QStringLiteral("Nie znaleziono pliku o podanej nazwie. Kontynuować?")});
        answer = true;
        steps = {{2, missing, true, true}};
        pages->EditCurrent();
        // One caption is noted for each dialog opened, not for each step: the first was for
        // adding, the second for changing.
        EXPECT_EQ(captions.value(0), QStringLiteral("Dodanie pliku dla strony"));
        EXPECT_EQ(captions.value(1), QStringLiteral("Zmiana pliku dla strony"));
        EXPECT_EQ(grid->rowCount(), 3) << "changing copy 2 keeps it once";

        // delete copy 1 after the question
        grid->setCurrentCell(0, 1);
        // The two edits above have each asked about the missing file, so the list is emptied to
        // see only the question about deleting.
        questions.clear();
        pages->DeleteAction()->trigger();
        EXPECT_EQ(questions, QStringList{QStringLiteral("Usunąć przypisanie pliku do strony: 1?")});
        ASSERT_EQ(grid->rowCount(), 2);

        // a macro replaces the default box's text
        TfFileSelect* def = frame->DefaultFile();
        ASSERT_FALSE(def->MacroMenu()->actions().isEmpty());
        QAction* macro = def->MacroMenu()->actions().first();
        // The box then holds only the macro text. The file name typed next is added behind it,
        // which is why the saved default must end with "tlo.png".
        macro->trigger();
        EXPECT_EQ(def->FileNameBox()->text(), macro->data().toString());
        QTest::keyClicks(def->FileNameBox(), QStringLiteral("tlo.png"));
        d.grab().save(Shot("r27-files"));
        d.OkButton()->click();
    });
    // The default file is stored as copy 0 on the first line. The entries after it must be 2 and 3
    // in that order, without 1, which was deleted, and without a line break at the end.
    const QString def = module->Opcje()->WykazR2x()->PlikiGraficznePlain.section(QStringLiteral("\r\n"), 0, 0);
    EXPECT_TRUE(def.startsWith(QStringLiteral("0="))) << def.toStdString();
    EXPECT_TRUE(def.endsWith(QStringLiteral("tlo.png"))) << def.toStdString();
    EXPECT_EQ(module->Opcje()->WykazR2x()->PlikiGraficznePlain.section(QStringLiteral("\r\n"), 1),
              QStringLiteral("2=%1\r\n3=%2").arg(missing, c));
    // DialogExec is shared by all dialogs of this class and the callback refers to local
    // variables, so it is taken away as soon as it is no longer needed.
    TfPageFileEdit::DialogExec() = nullptr;

    // a blank default writes no "0" line; Cancel leaves the option alone
    const QString saved = module->Opcje()->WykazR2x()->PlikiGraficznePlain;
    RunSetup([&](TFSetup& d) {
        ASSERT_TRUE(d.SelectNode(QStringLiteral("Wykaz R27/R28")));
        auto* frame = dynamic_cast<TfDefaultAndPageFiles*>(d.PLStrony()->currentWidget()->findChild<QWidget*>(QStringLiteral("fDefaultAndPageFiles")));
        ASSERT_NE(frame, nullptr);
        // The box is emptied and filled with blanks, a change that would drop the default line if
        // it were saved. Cancel has to leave the whole text as it was.
        frame->DefaultFile()->FileNameBox()->clear();
        QTest::keyClicks(frame->DefaultFile()->FileNameBox(), QStringLiteral("   "));
        d.CancelButton()->click();
    });
    EXPECT_EQ(module->Opcje()->WykazR2x()->PlikiGraficznePlain, saved);
    RunSetup([&](TFSetup& d) {
        ASSERT_TRUE(d.SelectNode(QStringLiteral("Wykaz R27/R28")));
        auto* frame = dynamic_cast<TfDefaultAndPageFiles*>(d.PLStrony()->currentWidget()->findChild<QWidget*>(QStringLiteral("fDefaultAndPageFiles")));
        ASSERT_NE(frame, nullptr);
        // With the old text selected, the typed blanks replace it instead of being added to it.
        // Blanks count as no file, so only the lines for copies 2 and 3 remain.
        frame->DefaultFile()->FileNameBox()->selectAll();
        QTest::keyClicks(frame->DefaultFile()->FileNameBox(), QStringLiteral("   "));
        d.OkButton()->click();
    });
    EXPECT_EQ(module->Opcje()->WykazR2x()->PlikiGraficznePlain, QStringLiteral("2=%1\r\n3=%2").arg(missing, c));
}

// "Wysyłka e-mail" in the program's own folders: SMTP with its security
// chosen in the dialog (a warning while a login would go unencrypted), and
// the next batch run of the program mails through it.
class SetupMail : public Setup {
protected:
    // Set in the constructor, since the test framework calls SetUp only after construction.
    SetupMail() { ProgramFolders = true; }
    mailtest::TSmtpSink sink;
};

// Follows the mail settings from the dialog into another process: what OK saved here must be
// enough for a separate run of the program to deliver a message to the local sink.
TEST_F(SetupMail, SettingsSavedInTheDialogAreUsedByTheNextBatchRun)
{
    // The port is typed into the dialog below, so a sink that is not listening has to stop the
    // test here.
    ASSERT_GT(sink.Port(), 0);
    RunSetup([&](TFSetup& d) {
        ASSERT_TRUE(d.SelectNode(QStringLiteral("Wysyłka e-mail")));
        Control<QButtonGroup>(d, "Mail.Rodzaj")->button(1)->click();
        Control<QLineEdit>(d, "Mail.OpcjeSMTP.Host")->setText(QStringLiteral("127.0.0.1"));
        Control<QSpinBox>(d, "Mail.OpcjeSMTP.Port")->setValue(sink.Port());
        Control<QLineEdit>(d, "Mail.OpcjeSMTP.HdrFrom")->setText(QStringLiteral("biuro@example.com"));
        auto* security = Control<QComboBox>(d, "Mail.OpcjeSMTP.Security");
        auto* auth = Control<QComboBox>(d, "Mail.OpcjeSMTP.AuthType");
        auto* warning = Control<QLabel>(d, "Mail.OpcjeSMTP.SecurityWarning");
        ASSERT_TRUE(security && auth && warning);
        QStringList offered;
        for (int i = 0; i < security->count(); ++i)
            offered << security->itemText(i);
        EXPECT_EQ(offered, QStringList({"STARTTLS (wymagane)", "SSL/TLS", "Brak (bez szyfrowania)"}));
        EXPECT_EQ(security->currentText(), QStringLiteral("STARTTLS (wymagane)")) << "the default";
        // The warning needs both conditions: no encryption and a login to protect. No encryption
        // without a login stays quiet, and so does a login under either form of TLS.
        const struct {
            TSmtpSecurity security;
            TSmtpAuthType auth;
            bool warned;
        } cases[] = {{smtpSecNone, smtpAuthPlain, true},
                     {smtpSecNone, smtpAuthNone, false},
                     {smtpSecStartTls, smtpAuthPlain, false},
                     {smtpSecImplicitTls, smtpAuthLogin, false}};
        for (const auto& c : cases) {
            // Looked up by the enum value kept as item data, so the order of the captions does not
            // matter.
            security->setCurrentIndex(security->findData(int(c.security)));
            auth->setCurrentIndex(auth->findData(int(c.auth)));
            d.UpdateActions();
            // isVisible is true only when the page itself is shown, so the mail page must still be
            // the selected one.
            EXPECT_EQ(warning->isVisible(), c.warned) << c.security << " " << c.auth;
        }
        EXPECT_EQ(warning->text(), QString::fromUtf8(SSetupSmtpUnencryptedLogin));
        // The loop ended on TLS with a login. Both are set back to none for the local sink before
        // OK saves them.
        security->setCurrentIndex(security->findData(int(smtpSecNone)));
        auth->setCurrentIndex(auth->findData(int(smtpAuthNone)));
        d.OkButton()->click();
    });
    EXPECT_EQ(module->Opcje()->Mail()->OpcjeSMTP()->Security(), smtpSecNone);

    // a new start of the program, as the editor starts it to mail a note
    QProcess p;
    // The child gets this process's values of the folder variables, so that it reads the settings
    // just saved. Taking out the display variables makes it run as a batch job with no screen to
    // rely on.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "HB_COMMON_APPDATA"})
        env.insert(QString::fromLatin1(name), QString::fromLocal8Bit(qgetenv(name)));
    env.insert("TMPDIR", folders.Path("tmp"));
    env.remove("HB_APPDIR");
    env.remove("DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    // The form file, the recipient, the title and the result file go on the command line; the
    // server, port and sender do not, so they can come only from the saved settings.
    p.start(QStringLiteral(PRESSDECK_PATH), {"-m" CARV_FIXTURES_DIR "/printprog/reports/forms/cmr.sht", "to:a@b", "title:T",
                                             "-result:" + folders.Path("r.txt")});
    // Waits at most 60 seconds; the exit code below has a meaning only once the program has ended.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    EXPECT_EQ(sink.MessageCount(), 1) << "sent over SMTP, not handed to the desktop";
}

} // namespace
