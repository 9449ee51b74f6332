// The settings pages beyond the check boxes: the factory pages of the
// attachments, the carrier's utilities and the weighing import, the
// look-ups, the printer list, the copies grid, the description files.

#include "SetupTestSupport.h"
#include "documents/contract/uQDWeightDataImport.Core.h"
#include <QButtonGroup>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>

namespace {

QString Shot(const char* name) { return QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/pressdeck-setup-%1.png").arg(QLatin1String(name)); }

template <class W>
W* Control(TFSetup& d, const char* field)
{
    return d.PLStrony()->findChild<W*>(QString::fromLatin1(field));
}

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
            if (!d.SelectNode(QString::fromUtf8(p.node)))
                continue;
            QCoreApplication::processEvents();
            d.grab().save(Shot(p.file));
        }
        d.CancelButton()->click();
    });
}

} // namespace

namespace {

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
    QSet<QString> keys;
    for (const char* k : AllKeys) {
        keys.insert(QString::fromLatin1(k));
        const QString key = QStringLiteral("Setup.Form.") + QString::fromLatin1(k);
        QWidget* a = GlobalContainer().Resolve<IQDOptionsPageFactory>(key)->Produce(&owner, dm.admOpcje());
        QWidget* b = GlobalContainer().Resolve<IQDOptionsPageFactory>(key)->Produce(&owner, dm.admOpcje());
        ASSERT_TRUE(a && b) << k;
        EXPECT_NE(a, b) << k;
        EXPECT_EQ(a->parent(), &owner) << k;
        TQDFieldBinder* binder = a->findChild<TQDFieldBinder*>(QStringLiteral("binder"));
        ASSERT_NE(binder, nullptr) << k;
        QStringList missing;
        for (const QString& f : binder->Fields())
            if (!dm.admOpcje()->FindField(f))
                missing << f;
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
        const bool was = f->AsString() == QStringLiteral("1") || f->AsString().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
        EXPECT_EQ(box->isChecked(), was) << c.key;
        box->click();
        EXPECT_EQ(f->AsInteger() != 0, !was) << c.key;
    }
}

// Pages of the running program, each changed and saved with "&OK".
TEST_F(Setup, FactoryPagesOfTheProgramSaveWhatTheUserChose)
{
    IPtr<IWeightDataSystemsRegistry> registry = ServiceLocator::GetService<IWeightDataSystemsRegistry>();
    registry->RegisterSystem(QStringLiteral("Waga testowa"), QStringLiteral("TestScale"));
    QStringList chooserTitles;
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
        ASSERT_TRUE(show && external && format && resolution && office);
        EXPECT_EQ(format->itemText(1), QStringLiteral("JPEG"));
        EXPECT_EQ(resolution->singleStep(), 50);
        EXPECT_EQ(resolution->minimum(), 100);
        EXPECT_EQ(resolution->maximum(), 1600);
        ASSERT_TRUE(show->isChecked());
        EXPECT_TRUE(format->isEnabled());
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
        auto* commodity = Control<QButtonGroup>(d, "ELPTransfer.ImportCommodityDefault");
        ASSERT_NE(commodity, nullptr);
        EXPECT_EQ(commodity->checkedId(), int(idcDetailed));
        commodity->button(int(idcSimple))->click();

        ASSERT_TRUE(d.SelectNode(QStringLiteral("Import danych ważenia")));
        auto* system = Control<QComboBox>(d, "WeightImportData.SystemId");
        ASSERT_NE(system, nullptr);
        const int at = system->findText(QStringLiteral("Waga testowa"));
        ASSERT_GE(at, 0);
        system->setCurrentIndex(at);
        auto* source = Control<QLineEdit>(d, "WeightImportData.ConnectionString");
        ASSERT_NE(source, nullptr);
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
    EXPECT_EQ(o->WeightImportData()->SystemId, QStringLiteral("TestScale"));
    EXPECT_EQ(o->WeightImportData()->ConnectionString, QStringLiteral("/srv/wagi/dane.csv"));
    EXPECT_EQ(chooserTitles, QStringList{QStringLiteral("Wybór źródła danych ważenia")});
    const QString saved = Compact(module->Pliki().Uzytkownik);
    EXPECT_TRUE(saved.contains(QStringLiteral("<SystemId>TestScale</SystemId>"))) << saved.toStdString();
}

} // namespace
