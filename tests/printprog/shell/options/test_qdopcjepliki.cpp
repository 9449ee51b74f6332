// The profile and user copies of the options file, and the tool over them.

#include "OptionsTestEnv.h"

#include "framework/HbExcept.h"
#include "printprog/shell/options/uQDOpcjePliki.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

// Checks loading and saving of options through files on disk, then drives the command-line tool as
// a separate process in the same test folder. SetUp makes only the folders and fills in the paths
// of a profile copy, a user copy and an old INI; a test writes the ones it needs and calls Start
// to load a new object from them. After a save a test compares file bytes and modes, or calls
// Start again to see what the next launch would read. The paths in FPliki and the files behind
// them are what links one load or save to the next.
class QDOpcjeKopie : public OptionsTest {
protected:
    void SetUp() override
    {
        OptionsTest::SetUp();
        // The two copies share one file name, so each needs its own folder, and the folder must
        // exist before a copy can be written into it.
        QDir().mkpath(Path(QStringLiteral("profil")));
        QDir().mkpath(Path(QStringLiteral("user")));
        FPliki.Profil = Path(QStringLiteral("profil/qdconfig.xml"));
        FPliki.Uzytkownik = Path(QStringLiteral("user/qdconfig.xml"));
        // Only the path is set. Unless a test writes this file there is nothing to convert.
        FPliki.StaryIni = Path(QStringLiteral("user/Pressdeck.ini"));
    }
    // Writes the profile copy from options changed by `change`.
    void Profil(const std::function<void(TQDOpcje&)>& change)
    {
        // Options that `change` leaves alone keep the defaults of a new object.
        TQDOpcje p;
        change(p);
        // Goes straight to the XML writer, past QDOpcjeZapiszKopie, which would refuse or redirect
        // a save made in user mode.
        QDOpcjeZapiszXml(&p, FPliki.Profil, QDProfileCopyMode);
    }
    // A new object on each call, so a value set on an earlier one can be seen here only if it
    // reached a file.
    std::unique_ptr<TQDOpcje> Start()
    {
        auto o = std::make_unique<TQDOpcje>();
        QDOpcjeWczytajKopie(o.get(), FPliki);
        return o;
    }
    TQDOpcjePliki FPliki;
};

TEST_F(QDOpcjeKopie, ProfileCopyAloneIsUsedAndTheFirstSaveWritesTheUserCopy)
{
    Profil([](TQDOpcje& p) {
        p.CIMDrukLiczbaCedul = 5;
        p.FolderDomyslny = QStringLiteral("/srv/listy");
    });
    // Taken before the save, so even a rewrite with the same settings but other bytes would show.
    const QByteArray profile = Read(FPliki.Profil);
    auto o = Start();
    EXPECT_EQ(o->CIMDrukLiczbaCedul, 5);
    o->EksportBMPJakoscJPG = 60;
    QDOpcjeZapiszKopie(o.get(), FPliki, false);
    EXPECT_EQ(Read(FPliki.Profil), profile);
    EXPECT_EQ(Mode(FPliki.Uzytkownik), QDUserCopyMode);
    EXPECT_EQ(Mode(FPliki.Profil), QDProfileCopyMode);
    // 60 was saved to the user copy and 5 began in the profile copy; the merge has to give both.
    auto next = Start();
    EXPECT_EQ(next->EksportBMPJakoscJPG, 60);
    EXPECT_EQ(next->CIMDrukLiczbaCedul, 5);
}

TEST_F(QDOpcjeKopie, UserCopyOverridesOnlyWhatItHolds)
{
    Profil([](TQDOpcje& p) {
        p.CIMDrukLiczbaCedul = 5;
        p.LP()->DrukTylyStron = false;
    });
    // Holds a single element. If loading reset the options that are absent here,
    // CIMDrukLiczbaCedul would fall back from 5 to its default 3.
    Write(FPliki.Uzytkownik, "<TQDOpcje type=\"TQDOpcje\"><FormatDomyslnyEksport>feXLS</FormatDomyslnyEksport></TQDOpcje>");
    auto o = Start();
    EXPECT_EQ(o->FormatDomyslnyEksport, QStringLiteral("feXLS"));
    EXPECT_EQ(o->CIMDrukLiczbaCedul, 5);
    EXPECT_FALSE(o->LP()->DrukTylyStron);
}

// A value equal to its default can't simply be left out of the user copy. With 5 in the profile
// and 3 set by the user, a user copy without the 3 would load as 5 again.
TEST_F(QDOpcjeKopie, OptionSetBackToItsDefaultOverTheProfileStaysThere)
{
    Profil([](TQDOpcje& p) {
        p.CIMDrukLiczbaCedul = 5;
        p.FolderDomyslny = QStringLiteral("/srv/listy");
        p.FormatDomyslnyEksport = QStringLiteral("feXLS");
        // One flag goes from true to false and the other from false to true, so the way back is
        // checked in both directions.
        p.CapTrainZalacznik()->SumaOsie = false;
        p.LTEZalacznik()->SumaOsie = true;
    });
    auto o = Start();
    o->CIMDrukLiczbaCedul = 3;
    // An empty string must be saved too, or the profile's folder would return on the next load.
    o->FolderDomyslny.clear();
    o->FormatDomyslnyEksport = QStringLiteral("fePDF");
    o->CapTrainZalacznik()->SumaOsie = true;
    o->LTEZalacznik()->SumaOsie = false;
    QDOpcjeZapiszKopie(o.get(), FPliki, false);
    auto next = Start();
    EXPECT_EQ(next->CIMDrukLiczbaCedul, 3);
    EXPECT_EQ(next->FolderDomyslny, QString());
    EXPECT_EQ(next->FormatDomyslnyEksport, QStringLiteral("fePDF"));
    EXPECT_TRUE(next->CapTrainZalacznik()->SumaOsie);
    EXPECT_FALSE(next->LTEZalacznik()->SumaOsie);

    // without a profile copy a new object's user copy holds no such extras
    QFile::remove(FPliki.Profil);
    TQDOpcje fresh;
    QDOpcjeZapiszKopie(&fresh, FPliki, false);
    EXPECT_EQ(Read(FPliki.Uzytkownik), QDOpcjeXmlTekst(&fresh));
}

TEST_F(QDOpcjeKopie, ProfileModeIgnoresTheUserCopyAndSavesOnlyAsAdministrator)
{
    Profil([](TQDOpcje& p) {
        // The mode is itself an option in the profile copy, so the profile decides whether the
        // user copy counts.
        p.Ogolne()->Ustawienia = utProfil;
        p.EksportBMPJakoscJPG = 70;
    });
    // In an ordinary merge this 10 would win over the profile's 70.
    Write(FPliki.Uzytkownik, "<TQDOpcje type=\"TQDOpcje\"><EksportBMPJakoscJPG>10</EksportBMPJakoscJPG></TQDOpcje>");
    auto o = Start();
    EXPECT_EQ(o->EksportBMPJakoscJPG, 70);

    const QByteArray profile = Read(FPliki.Profil);
    const QByteArray user = Read(FPliki.Uzytkownik);
    o->EksportBMPJakoscJPG = 80;
    try {
        QDOpcjeZapiszKopie(o.get(), FPliki, false);
        // Records the failure without leaving the test, so the file comparisons below still run.
        ADD_FAILURE() << "saved in user mode";
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Zapis ustawień profilu nie może być wykonany w trybie użytkownika.\r"
                                              "Uruchom aplikację w trybie administratora."));
    }
    // The refusal must come before anything is written, to either file.
    EXPECT_EQ(Read(FPliki.Profil), profile);
    EXPECT_EQ(Read(FPliki.Uzytkownik), user);

    // With true the save goes to the profile copy and the user copy stays as it was.
    QDOpcjeZapiszKopie(o.get(), FPliki, true);
    EXPECT_EQ(Start()->EksportBMPJakoscJPG, 80);
    EXPECT_EQ(Read(FPliki.Uzytkownik), user);
    EXPECT_EQ(Mode(FPliki.Profil), QDProfileCopyMode);
}

TEST_F(QDOpcjeKopie, OldIniIsConvertedOnceIntoTheUserCopy)
{
    Write(FPliki.StaryIni, "[Setup]\r\nBitmapQuality=55\r\n");
    EXPECT_EQ(Start()->EksportBMPJakoscJPG, 55);
    EXPECT_EQ(Mode(FPliki.Uzytkownik), QDUserCopyMode);
    // The first Start left a user copy, and that ends the conversion. If the INI were read again,
    // 11 would replace 55.
    Write(FPliki.StaryIni, "[Setup]\r\nBitmapQuality=11\r\n");
    EXPECT_EQ(Start()->EksportBMPJakoscJPG, 55);
}

TEST_F(QDOpcjeKopie, FailedConversionWritesNoUserCopyAndKeepsWhatWasRead)
{
    Profil([](TQDOpcje& p) { p.EksportBMPJakoscJPG = 70; });
    // The bad key comes after a good one, so 55 may already have been read when the conversion
    // fails; it must not reach the options.
    Write(FPliki.StaryIni, "[Setup]\r\nBitmapQuality=55\r\nRZalPlMarginesGorny=1601\r\n");
    // Made here and not by Start, whose object would be lost with the exception.
    TQDOpcje o;
    EXPECT_THROW(QDOpcjeWczytajKopie(&o, FPliki), HbException);
    EXPECT_EQ(o.EksportBMPJakoscJPG, 70);
    EXPECT_FALSE(QFileInfo::exists(FPliki.Uzytkownik));
}

// ---------------------------------------------------------------- the tool

namespace {

struct ToolRun {
    // Stays -1 when the process gives no result, which matches none of the exit codes expected
    // below.
    int Code = -1;
    QString Out, Err;
};

ToolRun Tool(const QStringList& args, const QString& dir)
{
    QProcess p;
    // Relative names such as out.xml then resolve inside the test's folder.
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral(PRESSDECK_OPTIONS_PATH), args);
    ToolRun r;
    // False on a timeout and also when the program can't be started; the caller's check of Code
    // then fails.
    if (!p.waitForFinished(60000))
        return r;
    r.Code = p.exitCode();
    r.Out = QString::fromUtf8(p.readAllStandardOutput());
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

TEST_F(QDOpcjeKopie, ToolConvertsAndShowsTheOldSettings)
{
    const QString ini = QStringLiteral(CARV_FIXTURES_DIR "/printprog/shell/options/Pressdeck.ini");
    const ToolRun convert = Tool({QStringLiteral("convert"), ini, QStringLiteral("out.xml")}, FDir.path());
    ASSERT_EQ(convert.Code, 0) << convert.Err.toStdString();
    // The last name is typed in lower case: lookup ignores case, and the output repeats each name
    // as it was given, in the order asked.
    const ToolRun show = Tool({QStringLiteral("show"), QStringLiteral("--user"), QStringLiteral("out.xml"),
                               QStringLiteral("ZalDoLPMarginesGorny"), QStringLiteral("DrukIloscKopii"),
                               QStringLiteral("drukdrukarkawybrana")},
                              FDir.path());
    ASSERT_EQ(show.Code, 0) << show.Err.toStdString();
    EXPECT_EQ(show.Out, QStringLiteral("ZalDoLPMarginesGorny: 12.5\nDrukIloscKopii: ltR27=2\n"
                                       "drukdrukarkawybrana: Biuro 2 piętro\n"));
    EXPECT_EQ(Mode(Path(QStringLiteral("out.xml"))), 0600);

    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), Path(QStringLiteral("out.xml"))});
    // Needs xmllint on the machine; without it this fails and is not skipped.
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}

TEST_F(QDOpcjeKopie, ToolShowsNoPasswordAndRefusesWrongUse)
{
    TQDOpcje o;
    o.ELPConnection()->SetServerPassword(QStringLiteral("tajne"));
    QDOpcjeZapiszXml(&o, Path(QStringLiteral("u.xml")), QDUserCopyMode);
    // Kept so that the output can be searched for the encoded form as well as the plain one.
    const QString encoded = o.ELPConnection()->ServerPasswordEncoded();

    const ToolRun show = Tool({QStringLiteral("show"), QStringLiteral("--user"), QStringLiteral("u.xml"),
                               QStringLiteral("ELPConnection.ServerPassword"), QStringLiteral("ELPConnection.ServerPasswordEncoded")},
                              FDir.path());
    EXPECT_EQ(show.Code, 0);
    EXPECT_FALSE(show.Out.contains(encoded));
    EXPECT_FALSE(show.Out.contains(QStringLiteral("tajne")));
    EXPECT_TRUE(show.Out.contains(QStringLiteral("(hidden)")));

    // Exit code 1 means a proper command that failed, here an unknown option and a missing input
    // file. Code 2 means a wrong command line: no option named, or an unknown command.
    EXPECT_EQ(Tool({QStringLiteral("show"), QStringLiteral("Nieznana")}, FDir.path()).Code, 1);
    EXPECT_EQ(Tool({QStringLiteral("convert"), QStringLiteral("brak.ini"), QStringLiteral("x.xml")}, FDir.path()).Code, 1);
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("x.xml"))));
    EXPECT_EQ(Tool({QStringLiteral("show")}, FDir.path()).Code, 2);
    EXPECT_EQ(Tool({QStringLiteral("bogus")}, FDir.path()).Code, 2);

    const ToolRun defaults = Tool({QStringLiteral("defaults")}, FDir.path());
    EXPECT_EQ(defaults.Code, 0);
    TQDOpcje fresh;
    EXPECT_EQ(defaults.Out.toUtf8(), QDOpcjeXmlTekst(&fresh));
}

TEST_F(QDOpcjeKopie, ToolShowsTheFileOfACopyAndTheCredentialChain)
{
    const QString fixtures = QStringLiteral(CARV_FIXTURES_DIR "/printprog/shell/options/");
    // copy 3 has no line of its own: the default file, %APPDIR% expanded
    const ToolRun files = Tool({QStringLiteral("files"), QStringLiteral("R27"), QStringLiteral("3"),
                                QStringLiteral("--user"), fixtures + QStringLiteral("r27.xml")},
                               FDir.path());
    ASSERT_EQ(files.Code, 0) << files.Err.toStdString();
    // %APPDIR% is the folder of the tool itself, not the working directory, which is FDir here.
    const QString appDir = QFileInfo(QStringLiteral(PRESSDECK_OPTIONS_PATH)).absolutePath();
    EXPECT_EQ(files.Out, appDir + QStringLiteral("/wzory/r27.png\n"));
    EXPECT_EQ(Tool({QStringLiteral("files"), QStringLiteral("R28"), QStringLiteral("1")}, FDir.path()).Code, 1);

    // With ask-period.xml alone the chain ends in the options; a handed user name puts the command
    // line in that last place; a name with a password leaves the command line alone. Without
    // arguments only the options remain.
    const struct {
        QStringList Args;
        const char* Chain;
    } chains[] = {
        {{QStringLiteral("--user"), fixtures + QStringLiteral("ask-period.xml")},
         "TQDELPCredentialsTimeOut > TQDELPCredentialsAsk > TQDELPCredentialsOptions"},
        {{QStringLiteral("--user"), fixtures + QStringLiteral("ask-period.xml"), QStringLiteral("--handed-user"),
          QStringLiteral("jan")},
         "TQDELPCredentialsTimeOut > TQDELPCredentialsAsk > TQDELPCredentialsCommandLineParams"},
        {{QStringLiteral("--user"), fixtures + QStringLiteral("ask-period.xml"), QStringLiteral("--handed-user"),
          QStringLiteral("jan"), QStringLiteral("--handed-password")},
         "TQDELPCredentialsCommandLineParams"},
        {{}, "TQDELPCredentialsOptions"},
    };
    for (const auto& c : chains) {
        SCOPED_TRACE(c.Args.join(QLatin1Char(' ')).toStdString());
        const ToolRun chain = Tool(QStringList{QStringLiteral("chain")} + c.Args, FDir.path());
        ASSERT_EQ(chain.Code, 0) << chain.Err.toStdString();
        EXPECT_EQ(chain.Out, QString::fromUtf8(c.Chain) + QLatin1Char('\n'));
    }
}
