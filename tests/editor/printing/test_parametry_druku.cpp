// Per-document print parameters (rvDruk.ini) and the print set-up dialog's
// run over the program parameters' print block.
#include "editor/model/uRvDocIntf.h"
#include "editor/model/uRvParametry.h"
#include "editor/model/uRvWidoki.h"
#include "editor/printing/PrintManagerTestEnv.h"
#include "editor/printing/drivers/uRvPrintUnits.h"
#include "editor/printing/uRvParametryDruku.h"
#include "editor/printing/uRvParametryWydruku.h"
#include "textui/DialogsExt.h"
#include "textui/PageCtrl.h"
#include <QTemporaryDir>
#include <cstring>

namespace {

// The document kinds the catalogue knows, in its order.
class TDokumenty : public TInterfacedObject, public virtual IRvAppDokumentyInfo {
    HB_CLASS(TDokumenty, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TDokumenty(QStringList AIds) : Ids(std::move(AIds)) {}
    QString DokumentNazwa(const QString& id) override { return id; }
    QString DokumentIdToSzablonId(const QString& id) override { return id; }
    int GetCount() override { return int(Ids.size()); }
    QString GetDocumentsId(int i) override { return Ids.value(i); }
    QString HashToDokumentId(int) override { return {}; }
    QString IdToDokumentId(const QString& id) override { return id; }
    bool TemplateSupports(const QString&) override { return false; }
    QStringList Ids;
};

class TPlik {
public:
    QString Zapisz(const QByteArray& ATekst)
    {
        const QString name = Dir.filePath(QStringLiteral("rvDruk%1.ini").arg(++FNumer));
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ATekst);
        return name;
    }
    QTemporaryDir Dir;

private:
    int FNumer = 0;
};

IPtr<TParametryDruku> Czytaj(const std::vector<QByteArray>& APliki, QStringList AIds = {QStringLiteral("LP"), QStringLiteral("CIM")})
{
    GlobalContainer().RegisterInstance<IRvAppDokumentyInfo>(IPtr<IRvAppDokumentyInfo>(new TDokumenty(std::move(AIds))));
    IPtr<TParametryDruku> p(new TParametryDruku);
    TPlik plik;
    for (const QByteArray& tekst : APliki)
        p->OdczytajParametryDruku(plik.Zapisz(tekst));
    return p;
}

}  // namespace

TEST(ParametryDruku, ALineGivesItsDocumentsValues)
{
    struct Case {
        QByteArray Line;
        int Sterownik, Gorny1, Gorny2, Lewy, Arkusz, Pz, PzEmul, Walek;
    };
    const int d = -7;  // the record's value: every getter's default here
    const int mm125 = CmRToPkt(12.5), mm8 = CmRToPkt(8);
    ASSERT_EQ(mm125, 106);
    for (const Case& c : {
             Case{"LP=1;12,5;8;2;1;0;1;0;", 1, mm125, mm8, 2, 1, 0, 1, 0},
             Case{"LP=1;12.5; 8 ;2;1;0;1;0;", 1, mm125, mm8, 2, 1, 0, 1, 0},
             Case{"LP=5", 77, d, d, d, 2, d, d, d},            // no semicolon: nothing
             Case{"LP=;;;7;", 77, d, d, 7, 2, d, d, d},        // only the left margin
             Case{"LP=1;x;;;9;", 1, d, d, d, 2, d, d, d},      // a sheet kind of 9 is not one
             Case{"LP=2;", 2, d, d, d, 2, d, d, d},            // only the driver: emulation stays default
             Case{"LP=99;;;;4;", 77, d, d, d, 4, d, d, d},     // a driver the registry does not know
             Case{"lp=1;;;3;\nLP=2;;;4;", 1, d, d, 3, 2, d, d, d},  // the first line of the id, any case
             Case{"XX=1;;;3;", 77, d, d, d, 2, d, d, d},       // an id the catalogue does not know
         }) {
        IPtr<TParametryDruku> p = Czytaj({c.Line});
        const QString lp = QStringLiteral("LP");
        const std::string line = c.Line.toStdString();
        EXPECT_EQ(p->ListSterownik(lp, 77), c.Sterownik) << line;
        EXPECT_EQ(p->ListMarginesGorny1(lp, d), c.Gorny1) << line;
        EXPECT_EQ(p->ListMarginesGorny2(lp, d), c.Gorny2) << line;
        EXPECT_EQ(p->ListMarginesLewy(lp, d), c.Lewy) << line;
        EXPECT_EQ(int(p->ListArkusz(lp, raClean)), c.Arkusz) << line;
        EXPECT_EQ(p->ListPolskieZnaki(lp, d), c.Pz) << line;
        EXPECT_EQ(p->ListPolskieZnakiEmul(lp, d), c.PzEmul) << line;
        EXPECT_EQ(p->ListWalek(lp, d), c.Walek) << line;
        // another document keeps every default
        EXPECT_EQ(p->ListMarginesLewy(QStringLiteral("CIM"), d), d) << line;
    }
}

TEST(ParametryDruku, ALaterFileOverridesOnlyWhatItGives)
{
    IPtr<TParametryDruku> p = Czytaj({"LP=1;10;20;3;1;\nCIM=2;;;5;\n", "LP=;;30;;3;\n"});
    const QString lp = QStringLiteral("LP");
    EXPECT_EQ(p->ListSterownik(lp, 0), 1);
    EXPECT_EQ(p->ListMarginesGorny1(lp, 0), CmRToPkt(10));
    EXPECT_EQ(p->ListMarginesGorny2(lp, 0), CmRToPkt(30));
    EXPECT_EQ(p->ListMarginesLewy(lp, 0), 3);
    EXPECT_EQ(p->ListArkusz(lp, raBD), raUser);
    EXPECT_EQ(p->ListMarginesLewy(QStringLiteral("CIM"), 0), 5);
    EXPECT_EQ(p->ParametryListu(QStringLiteral("cim")).FSterownik, 2);
    EXPECT_THROW(p->ParametryListu(QStringLiteral("SMGS")), EListError);
    // a file that cannot be read fails and what was read stays
    EXPECT_ANY_THROW(p->OdczytajParametryDruku(QStringLiteral("/nonexistent/rvDruk.ini")));
    EXPECT_EQ(p->ListMarginesLewy(lp, 0), 3);
}

namespace {

// A registry whose names are not in alphabetical order.
class TSterowniki : public TInterfacedObject, public virtual IRvParametryDruku {
    HB_CLASS(TSterowniki, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TRodzajWydruku ListArkusz(const QString&, TRodzajWydruku d) override { return d; }
    QStringList DriverNames() override { return {QStringLiteral("Zeta"), QStringLiteral("alfa"), QStringLiteral("Beta")}; }
    QString DriverName(uint16_t id) override
    {
        return id == 5 ? QStringLiteral("Zeta") : id == 7 ? QStringLiteral("alfa") : id == 9 ? QStringLiteral("Beta") : QString();
    }
    uint16_t DriverId(const QString& n) override
    {
        return n == u"Zeta" ? 5 : n == u"alfa" ? 7 : n == u"Beta" ? 9 : 0;
    }
    uint16_t CmIToPkt(uint16_t, uint16_t) override { return 0; }
};

uint16_t Sterownik(TParametryProgramu& p, int a)
{
    return TBlokArkusze(p.Blok(bdArkusze)).U16At(TBlokArkusze::Wpis(a, TBlokArkusze::wSterownik));
}

}  // namespace

TEST(ParametryWydruku, TheDialogWorksOnListPositionsOfTheSortedNames)
{
    GlobalContainer().RegisterInstance<IRvParametryDruku>(IPtr<IRvParametryDruku>(new TSterowniki));
    struct TPrzywroc {
        ~TPrzywroc() { GlobalContainer().RegisterType<IRvParametryDruku, TParametryDruku>().AsSingleton(); }
    } przywroc;
    TParametryProgramu p;
    TBlokArkusze w(p.Blok(bdArkusze));
    const uint16_t ids[] = {5, 7, 9, 42};  // 42: unknown to the registry
    for (int a = 0; a < 4; ++a)
        w.SetU16At(TBlokArkusze::Wpis(a, TBlokArkusze::wSterownik), ids[a]);
    p.Blok(bdArkusze)[TBlokArkusze::Aktywny.Off] = 2;

    // what the dialog gets: positions in "alfa", "Beta", "Zeta"; the page of the sheet in use
    std::vector<uint16_t> shown;
    int page = -1;
    QStringList names;
    auto cancel = [&](tv::TDialog* d, void* rec, size_t size) {
        EXPECT_EQ(size, size_t(108));
        EXPECT_EQ(size_t(d->DataSize()), size);
        const auto* b = static_cast<const uint8_t*>(rec);
        page = b[0] | b[1] << 8;
        for (int a = 0; a < 4; ++a)
            shown.push_back(uint16_t(b[TBlokArkusze::Wpis(a, 0)] | b[TBlokArkusze::Wpis(a, 0) + 1] << 8));
        EXPECT_EQ(d->HelpCtx, hcParametryWydruku);
        d->Free();
        return tv::cmCancel;
    };
    EXPECT_FALSE(ParametryWydrukuUruchom(p, cancel));
    EXPECT_EQ(shown, (std::vector<uint16_t>{2, 0, 1, 0}));
    EXPECT_EQ(page, 2);
    EXPECT_FALSE(p.Zmieniony());
    EXPECT_EQ(Sterownik(p, 3), 42);  // cancel changes nothing

    // OK: the positions go back to ids; the unknown one became the first name's
    auto ok = [](tv::TDialog* d, void* rec, size_t) {
        auto* b = static_cast<uint8_t*>(rec);
        b[TBlokArkusze::Wpis(1, 0)] = 2;  // "Zeta" on the second page
        d->Free();
        return tv::cmOK;
    };
    EXPECT_TRUE(ParametryWydrukuUruchom(p, ok));
    EXPECT_TRUE(p.Zmieniony());
    EXPECT_EQ(Sterownik(p, 0), 5);
    EXPECT_EQ(Sterownik(p, 1), 5);
    EXPECT_EQ(Sterownik(p, 2), 9);
    EXPECT_EQ(Sterownik(p, 3), 7);
}
