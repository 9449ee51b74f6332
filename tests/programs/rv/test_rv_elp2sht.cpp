// A domestic e-consignment note converted by elp2sht and opened in rv in a
// tmux pane: the LP letter in its form window with the consignor and the
// wagon line, as the golden screen shows them.

#include "RvPrintTest.h"

namespace {

class RvElp2Sht : public RvPrintTest {};

TEST_F(RvElp2Sht, TheConvertedLetterOpensInItsFormWindow)
{
    ASSERT_NO_FATAL_FAILURE(WriteDsk(DskNaPlik()));
    const QString out = Dir.filePath(QStringLiteral("out"));
    QProcess p;
    p.start(QStringLiteral(ELP2SHT_EXE),
            {QStringLiteral("--kind"), QStringLiteral("country"),
             QStringLiteral(CARV_FIXTURES_DIR "/enote/sheets/country_1wagon_uti2.xml"), QStringLiteral("-o"), out});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    TTmuxSession t(QStringLiteral("carv-elp2sht"));
    ASSERT_NO_FATAL_FAILURE(UseSheet(out + QStringLiteral("/LP.sht"), QStringLiteral("LP.sht")));
    StartRv(t);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("LIST PRZEWOZOWY"))) << t.Screen().toStdString() << Err().toStdString();
    ASSERT_TRUE(t.WaitFor(QStringLiteral(" 1:1 "))) << t.Screen().toStdString();
    // the form window's rows, without the menu bar's clock and the title's path
    auto body = [&t] { return t.Screen().split(u'\n').mid(4, 24).join(u'\n') + u'\n'; };
    const QString first = body();
    EXPECT_TRUE(first.contains(QStringLiteral("Nadawca:     Przedsiębiorstwo Przeładunkowe"))) << first.toStdString();
    // Enter walks the 58 fields down to the wagon lines; the screen is read
    // once it has settled
    for (int i = 0; i < 58; ++i)
        t.Keys({"Enter"});
    QString last;
    ASSERT_TRUE(t.WaitUntil([&last](const QString& s) {
        const bool settled = s == last && s.contains(QStringLiteral("za·łą·czni·ka"));
        last = s;
        return settled;
    })) << t.Screen().toStdString();
    const QString wagons = body();
    const QString screen = first + wagons;
    const QString golden = QStringLiteral(CARV_FIXTURES_DIR "/enote/sheets/country_1wagon_uti2/rv-LP.screen");
    if (qgetenv("CARV_UPDATE_FIXTURES") == "1") {
        QFile g(golden);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(screen.toUtf8());
    }
    QFile g(golden);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly)) << golden.toStdString();
    EXPECT_EQ(screen, QString::fromUtf8(g.readAll())) << screen.toStdString();
    // rv may ask whether to keep the documents the walk went through: not kept
    Quit(t, TPytanie::DokumentyOdrzuc);
}

}  // namespace
