// Raw printing: the forms file, the profiles in rawport.ini, the search for
// a printer and the sending of a file.
#include "editor/printing/PrintManagerTestEnv.h"
#include "framework/HbFileUtils.h"
#include <QTemporaryDir>

namespace {

// Stands in for the system's printers: a test sets the list and the default, and reads back what
// would have been sent.
class TFakePrinters : public TRvRawPrinters {
public:
    QStringList Printers() override { return List; }
    QString DefaultPrinter() override { return Default; }
    void Send(const QString& APrinter, const QString& ATitle, const QString& AFileName) override
    {
        // Only the bare file name is kept, since the temporary folder differs from run to run.
        Sent << QStringLiteral("%1|%2|%3").arg(APrinter, ATitle, QFileInfo(AFileName).fileName());
    }
    QStringList List;
    QString Default;
    QStringList Sent;
};

// A service over the forms file and ini of a folder of the test.
struct TRaw {
    // Service is a member and already built when this body runs, so the forms file has to be
    // written before the first call on it that needs the forms.
    TRaw(const QByteArray& AForms, const QByteArray& AIni = {})
    {
        TPrintEnvironment::Folders->WriteFile(QStringLiteral("app/Rawport.dat"), AForms);
        Ini = Dir.filePath(QStringLiteral("rawport.ini"));
        // Without ini text no file is created, and the configuration is then read from a path that
        // does not exist; such a test starts with no bindings.
        if (!AIni.isEmpty()) {
            QFile f(Ini);
            f.open(QIODevice::WriteOnly);
            f.write(AIni);
        }
        auto p = std::make_unique<TFakePrinters>();
        // The plain pointer is taken before the move: Service owns the printers from then on, and
        // the tests reach them through this one.
        Printers = p.get();
        Service.SetPrinters(std::move(p));
        Service.OnError = [this](const QString& s) { Errors << s; };
        // The path must be set before the reading, which takes no argument and uses this field.
        Service.Dane().FKonfiguracjaNazwaPliku = Ini;
        Service.Dane().KonfiguracjaOdczytaj();
    }
    // The forms file sits in the folder shared by the whole environment, not in Dir, so it is
    // removed here lest the next test find it.
    ~TRaw() { QFile::remove(TPrintEnvironment::Folders->Path(QStringLiteral("app/Rawport.dat"))); }
    // Creates the file as well as naming it, since PrintFile reports an error for a file that is
    // missing.
    QString File(const QString& AName)
    {
        const QString f = Dir.filePath(AName);
        QFile out(f);
        out.open(QIODevice::WriteOnly);
        out.write("\x1b@data");
        return f;
    }
    QTemporaryDir Dir;
    QString Ini;
    TRvAppWinPrint Service;
    TFakePrinters* Printers;
    QStringList Errors;
};

}  // namespace

TEST(Rawport, FormsComeInLinePairsAfterBlankLinesAreDropped)
{
    // With the blank line gone the rest pairs up as LP with LP*.prn and ZAL with Zal*.prn; X has
    // no mask after it and is dropped, which leaves two forms.
    TRaw r("LP\r\nLP*.prn\r\n\r\nZAL\r\nZal*.prn\r\nX\r\n");
    const auto& f = r.Service.Dane().Formularze();
    ASSERT_EQ(f.size(), 2u);
    // The id is the form's zero-based place in the file, the same number FormNum entries in the
    // ini refer to.
    EXPECT_EQ(f[1].Id, 1);
    EXPECT_EQ(f[1].Nazwa, QStringLiteral("ZAL"));
    EXPECT_EQ(f[1].Plik, QStringLiteral("Zal*.prn"));
    QString name;
    // The mask is tried on the file name without its folder, and the form's name comes back
    // through the second argument.
    EXPECT_EQ(r.Service.Dane().DrukujFormularzDlaPliku(QStringLiteral("/tmp/zal0003.PRN"), name), 1);
    EXPECT_EQ(name, QStringLiteral("ZAL"));
    EXPECT_EQ(r.Service.Dane().DrukujFormularzDlaPliku(QStringLiteral("inne.prn"), name), -1);
}

TEST(Rawport, MasksMatchWithoutRegardToCase)
{
    struct Case {
        const char* Mask;
        const char* Name;
        bool Match;
    };
    // "?" stands for exactly one character, so LP12 fails LP?. A name without a dot still matches
    // "*.*" and "*.", but a dot at the end of a name counts: "aXbYbc." has one character too many
    // for a*b*c. A star may also match nothing, as the last one in a*b*c* does.
    for (const Case& c : {Case{"LP*.prn", "lp0001.prn", true}, Case{"LP*.prn", "LP0001.txt", false},
                          Case{"*", "anything", true}, Case{"*.*", "noext", true}, Case{"LP?.prn", "LP12.prn", false},
                          Case{"LP?.prn", "LPX.PRN", true}, Case{"*.", "noext", true}, Case{"a*b*c", "aXbYbc.", false},
                          Case{"a*b*c*", "aXbYbc", true}})
        EXPECT_EQ(RawportMaskMatches(QString::fromLatin1(c.Mask), QString::fromLatin1(c.Name)), c.Match)
            << c.Mask << " " << c.Name;
}

TEST(Rawport, TheSearchGoesFromTheFormToTheRestToAFragmentToTheDefault)
{
    const QByteArray forms = "LP\nLP*.prn\nPozostałe\n-\n";
    struct Case {
        QByteArray Ini;
        QString File, Sent;
    };
    // Form 0 is LP and form 1 takes the files no mask matches, so ZAL1.prn goes to RESTQ. RESTQ is
    // absent from the printer list below: a bound printer is used as written.
    const QByteArray bound = "[Profile]\nCount=1\nProfil0=< Podstawowy >\n[Profil0]\nCount=2\nFormNum0=0\nPrintName0=LPQ\n"
                             "FormNum1=1\nPrintName1=RESTQ\n";
    const QByteArray fragment = "[Main]\nPartOfName=epson\n";
    // The job carries the form's name only when the form's own binding chose the printer. LP1.prn
    // in the last case fits the LP mask, yet with no binding it goes to the default under the
    // general title. The fragment "epson" is found inside OFFICE-EPSON-LQ without regard to case.
    for (const Case& c : {Case{bound, QStringLiteral("LP0001.prn"), QStringLiteral("LPQ|LP|LP0001.prn")},
                          Case{bound, QStringLiteral("ZAL1.prn"), QStringLiteral("RESTQ|Dokument programu Rawport|ZAL1.prn")},
                          Case{fragment, QStringLiteral("ZAL1.prn"),
                               QStringLiteral("OFFICE-EPSON-LQ|Dokument programu Rawport|ZAL1.prn")},
                          Case{"[Main]\n", QStringLiteral("LP1.prn"), QStringLiteral("DEFAULTQ|Dokument programu Rawport|LP1.prn")}}) {
        TRaw r(forms, c.Ini);
        r.Printers->List = {QStringLiteral("LPQ"), QStringLiteral("OFFICE-EPSON-LQ"), QStringLiteral("DEFAULTQ")};
        r.Printers->Default = QStringLiteral("DEFAULTQ");
        r.Service.PrintFile(r.File(c.File));
        // Comparing the whole list also proves that the file was sent once, not once for each step
        // of the search.
        EXPECT_EQ(r.Printers->Sent, QStringList({c.Sent})) << c.File.toStdString();
        EXPECT_TRUE(r.Errors.isEmpty()) << r.Errors.join(u'|').toStdString();
    }
}

TEST(Rawport, WithoutPrintersOrAFileTheUserSeesOneMessage)
{
    TRaw r("LP\nLP*.prn\n");
    r.Service.PrintFile(r.File(QStringLiteral("LP1.prn")));
    // The printer list is still empty here, and that alone is reported, with no second message
    // about a missing default.
    EXPECT_EQ(r.Errors, QStringList({QStringLiteral("W systemie brak zainstalowanych drukarek.")}));
    // The messages pile up in TRaw, so they are cleared before each step to show that it adds
    // exactly one.
    r.Errors.clear();
    r.Printers->List = {QStringLiteral("Q")};
    r.Service.PrintFile(QStringLiteral("/nonexistent/LP1.prn"));
    EXPECT_EQ(r.Errors, QStringList({QStringLiteral("Nie znaleziono pliku o nazwie: /nonexistent/LP1.prn")}));
    r.Errors.clear();
    r.Service.PrintFile(r.File(QStringLiteral("LP1.prn")));  // no default printer either
    EXPECT_EQ(r.Errors, QStringList({QStringLiteral("There is no default printer currently selected")}));
}

TEST(Rawport, ThePrinterDialogMayChooseAnotherOrCancel)
{
    TRaw r("LP\nLP*.prn\n", "[Main]\nSelectBeforePrint=1\nVerboseMode=3\n");
    r.Printers->List = {QStringLiteral("A"), QStringLiteral("B")};
    r.Printers->Default = QStringLiteral("A");
    QString offered;
    // The string comes in holding the printer the search found and goes out holding the user's
    // choice; true lets the printing go on.
    r.Service.OnSelectPrinter = [&offered](const QStringList&, QString& p) {
        offered = p;
        p = QStringLiteral("B");
        return true;
    };
    r.Service.PrintFile(r.File(QStringLiteral("LP1.prn")));
    EXPECT_EQ(offered, QStringLiteral("A"));
    EXPECT_EQ(r.Printers->Sent, QStringList({QStringLiteral("B|Dokument programu Rawport|LP1.prn")}));
    r.Service.OnSelectPrinter = [](const QStringList&, QString&) { return false; };
    r.Service.PrintFile(r.File(QStringLiteral("LP2.prn")));
    // The count stays at the one file sent earlier: a cancel sends nothing and is not an error
    // either.
    EXPECT_EQ(r.Printers->Sent.size(), 1);
    EXPECT_TRUE(r.Errors.isEmpty());
}

TEST(Rawport, ProfilesRoundTripThroughTheIniRenumberedByName)
{
    TRaw r("LP\nLP*.prn\nZAL\nZal*.prn\n");
    TdmMain& d = r.Service.Dane();
    const int zeta = d.ProfilDodaj(QStringLiteral("Zeta"));
    const int alfa = d.ProfilDodaj(QStringLiteral("alfa"));
    d.PowiazanieDodaj(zeta, QStringLiteral("ZAL"), QStringLiteral("Q1"));
    // The form is looked up without regard to case, so "lp" binds to LP.
    d.PowiazanieDodaj(alfa, QStringLiteral("lp"), QStringLiteral("Q2"));
    // The basic profile exists without being added, so its name is already taken in whatever case,
    // and it cannot be removed.
    EXPECT_THROW(d.ProfilDodaj(QStringLiteral("< PODSTAWOWY >")), Exception);
    EXPECT_THROW(d.ProfilUsun(QStringLiteral("< podstawowy >")), Exception);
    d.FDrukWyszukajFragment = QStringLiteral("hp");
    d.KonfiguracjaZapisz();
    TMemIniFile ini(r.Ini);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Profile"), QStringLiteral("Profil0"), {}), QStringLiteral("< Podstawowy >"));
    // Profiles are numbered in name order without regard to case after the basic one, so alfa
    // becomes 1 and Zeta 2 although Zeta was added first.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Profile"), QStringLiteral("Profil1"), {}), QStringLiteral("alfa"));
    // The bindings move with their profile to its new number, so Zeta's are found in section
    // Profil2.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Profil2"), QStringLiteral("PrintName0"), {}), QStringLiteral("Q1"));

    TdmMain back;
    // The forms must be read before the configuration, because a binding's form number is checked
    // against them.
    back.FormularzeOdczytaj(TPrintEnvironment::Folders->Path(QStringLiteral("app")));
    back.FKonfiguracjaNazwaPliku = r.Ini;
    back.KonfiguracjaOdczytaj();
    ASSERT_EQ(back.Profile().size(), 3u);
    // Selects the profile whose bindings Powiazania() returns, again by name without regard to
    // case.
    back.ProfilUstawPowiazania(QStringLiteral("ZETA"));
    ASSERT_EQ(back.Powiazania().size(), 1u);
    EXPECT_EQ(back.Powiazania()[0].FormularzNazwa, QStringLiteral("ZAL"));
    EXPECT_EQ(back.FDrukWyszukajFragment, QStringLiteral("hp"));
    // a rename keeps the profile's bindings
    back.ProfilZmienNazwe(back.ProfilId(QStringLiteral("Zeta")), QStringLiteral("Beta"));
    back.ProfilUstawPowiazania(QStringLiteral("beta"));
    EXPECT_EQ(back.Powiazania().size(), 1u);
    EXPECT_EQ(back.Profile().size(), 3u);
}

TEST(Rawport, AnOlderDocumentsSectionWinsAndBadEntriesAreSkipped)
{
    // With [Documents] present the [Profile] section is ignored, so neither Nowy nor the blank
    // name becomes a profile, and the old bindings land in the basic one. Only form 0 exists here:
    // "x" is not a number and 7 has no form.
    TRaw r("LP\nLP*.prn\n",
           "[Documents]\nCount=3\nFormNum0=0\nPrintName0=OLD\nFormNum1=x\nFormNum2=7\n"
           "[Profile]\nCount=2\nProfil0=Nowy\nProfil1= \n[Profil0]\nCount=1\nFormNum0=0\nPrintName0=NEW\n");
    TdmMain& d = r.Service.Dane();
    EXPECT_EQ(d.Profile().size(), 1u);
    d.ProfilUstawPowiazania(RawportProfilPodstawowy);
    ASSERT_EQ(d.Powiazania().size(), 1u);
    EXPECT_EQ(d.Powiazania()[0].Drukarka, QStringLiteral("OLD"));
    // A bad entry leaves a message and the reading goes on; the messages keep the order of the
    // entries.
    EXPECT_EQ(d.Komunikaty, QStringList({QStringLiteral("Nieprawidlowy identyfikator formularza: x"),
                                         QStringLiteral("Nieznany identyfikator formularza: 7")}));
}
