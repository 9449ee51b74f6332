// The transcripts of the annex, CTL, R16 and disposition prints: rv prints
// each workbook of the printed-form goldens into a file in a tmux pane, as
// those goldens were made, with CARV_PRINT_QUEUE_FILE set; the file holds
// the golden bytes, and the queue the driver decoded, written as its
// transcript, is the stored .ops beside the golden (rewritten with
// CARV_UPDATE_FIXTURES=1; the golden bytes never are).

#include "RvPrintTest.h"
#include "editor/model/uRvWidoki.h"
#include "editor/printing/uRvPrintTranscript.h"

#include <cctype>
#include <functional>
#include <ostream>

namespace {

QByteArray ReadAll(const QString& AFile)
{
    QFile f(AFile);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << AFile.toStdString();
    return f.readAll();
}

// The annexes' settings of their goldens: the tare and net sums on the
// DezadaRira tab, then the sheet's own options.
QByteArray DskZal(int arkusz)
{
    QByteArray b = DskNaPlik({0, arkusz}, arkusz);
    Put16(b, BlokOpis(bdWidokZal).Off + 46, (1 << 2) | (1 << 4));
    return b;
}

QByteArray DskLpZal(int arkusz, int opcje, uint8_t sumy)
{
    QByteArray b = DskZal(arkusz);
    b[BlokOpis(bdWidokZal).Off + opcje] = char(sumy);
    return b;
}

// The 2002 annex: the tare sum, no page choice.
QByteArray DskZal2002(int arkusz, int status)
{
    QByteArray b = DskZal(arkusz);
    b[BlokOpis(bdWidokZal2002).Off + status] = char(arkusz == 2 ? 1 : 2);
    b[BlokOpis(bdWidokZal2002).Off + status + 1] = 0;
    return b;
}

// The intermodal annex switches to blank paper, which prints into the file
// too; the clean tab prints only filled lines.
QByteArray DskZalUti()
{
    QByteArray b = DskZal(0);
    const int off = BlokOpis(bdArkusze).Off;
    b[off + TBlokArkusze::Wpis(2, TBlokArkusze::wSterownik)] = 1;
    b[off + TBlokArkusze::Wpis(2, 20)] = 3;
    b[BlokOpis(bdWidokZalKon).Off + 336] = 1;
    return b;
}

struct TWydruk {
    const char* Golden;  // the .prn; the transcript is the .ops of its name
    const char* Sht;
    const char* Tytul;   // on screen once the workbook is open
    std::function<QByteArray()> Ustawienia;
};

void PrintTo(const TWydruk& AWydruk, std::ostream* AOut)
{
    *AOut << AWydruk.Golden;
}

class RvPrintTranscripts : public RvPrintTest, public ::testing::WithParamInterface<TWydruk> {};

TEST_P(RvPrintTranscripts, ThePrintIsTheGoldenAndItsQueueTheTranscript)
{
    const TWydruk& w = GetParam();
    ASSERT_NO_FATAL_FAILURE(WriteDsk(w.Ustawienia()));
    const QString queue = Dir.filePath(QStringLiteral("form.queue"));
    SetEnv(QStringLiteral("CARV_PRINT_QUEUE_FILE"), queue);

    TTmuxSession t(QStringLiteral("carv-tr-") + QString::fromLatin1(w.Golden).section(u'.', 0, 0));
    ASSERT_NO_FATAL_FAILURE(Open(t, QLatin1String(w.Sht), QLatin1String(w.Sht), QString::fromUtf8(w.Tytul)));
    // the golden bytes are compared, never rewritten
    const QByteArray bytes = Print(t, QStringLiteral("form.prn"));
    EXPECT_EQ(bytes, ReadAll(kForms + u'/' + QLatin1String(w.Golden))) << w.Golden;
    QString transcript;
    try {
        transcript = PrintTranscriptOf(PrintQueueFileUnits(ReadAll(queue)));
    } catch (const EPrintTranscript& e) {
        FAIL() << e.what();
    }
    EXPECT_FALSE(transcript.isEmpty());
    const QString ops = kForms + u'/' + QString::fromLatin1(w.Golden).section(u'.', 0, 0) + QStringLiteral(".ops");
    if (qgetenv("CARV_UPDATE_FIXTURES") == "1") {
        QFile f(ops);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(transcript.toUtf8());
    }
    EXPECT_EQ(transcript, QString::fromUtf8(ReadAll(ops))) << ops.toStdString();

    Quit(t);
}

const char* const kZal = "ZAŁĄCZNIK DO LISTU PRZEWOZOWEGO";
const char* const kCtl = "LIST PRZEWOZOWY CTL";
const char* const kCtlZal = "ZAŁĄCZNIK DO LISTU PRZEWOZOWEGO CTL";

INSTANTIATE_TEST_SUITE_P(
    Forms, RvPrintTranscripts,
    ::testing::Values(
        // LP_ZAL, 26 rows; the options word of each sheet's tab
        TWydruk{"lpzal-bd-26rows.prn", "lpzal26.sht", kZal, [] { return DskZal(0); }},
        TWydruk{"lpzal-pkp-26rows.prn", "lpzal26.sht", kZal, [] { return DskLpZal(1, 204, (1 << 2) | (1 << 4)); }},
        TWydruk{"lpzal-user-26rows.prn", "lpzal26.sht", kZal, [] { return DskLpZal(3, 373, (1 << 2) | (1 << 4)); }},
        TWydruk{"lpzal-czysty-26rows.prn", "lpzal26.sht", kZal, [] { return DskLpZal(2, 276, (1 << 0) | (1 << 2)); }},
        // LP_ZAL2002, 40 rows; the status word of each sheet's tab
        TWydruk{"lpzal2002-bd-40rows.prn", "lpzal2002-40rows.sht", "wzór 2002", [] { return DskZal2002(0, 42); }},
        TWydruk{"lpzal2002-pkp-40rows.prn", "lpzal2002-40rows.sht", "wzór 2002", [] { return DskZal2002(1, 185); }},
        TWydruk{"lpzal2002-user-40rows.prn", "lpzal2002-40rows.sht", "wzór 2002", [] { return DskZal2002(3, 339); }},
        TWydruk{"lpzal2002-czysty-40rows.prn", "lpzal2002-40rows.sht", "wzór 2002", [] { return DskZal2002(2, 246); }},
        TWydruk{"lpzaluti-bd-3wagons.prn", "lpzaluti3.sht", "ZAŁĄCZNIK UTI DO LISTU PRZEWOZOWEGO", DskZalUti},
        TWydruk{"ctl-bd.prn", "ctl.sht", kCtl, [] { return DskCtl(0); }},
        TWydruk{"ctlzal-bd-12rows.prn", "ctlzal12.sht", kCtlZal, [] { return DskCtl(0); }},
        TWydruk{"ctl-czysty.prn", "ctl.sht", kCtl, [] { return DskCtl(2); }},
        TWydruk{"ctlzal-czysty-12rows.prn", "ctlzal12.sht", kCtlZal, [] { return DskCtl(2); }},
        TWydruk{"r16-clean.prn", "r16.sht", "NALEPKA KIERUNKOWA R-16", [] { return DskNaPlik({0, 2}, 2); }},
        TWydruk{"dysp-rows125.prn", "dysp3.sht", "DYSPOZYCJA", DskDysp},
        TWydruk{"dyspzest-clean.prn", "dyspzest.sht", "ZESTAWIENIE DYSPOZYCJI", [] { return DskNaPlik({0, 2}, 0); }}),
    [](const ::testing::TestParamInfo<TWydruk>& i) {
        std::string name;
        for (const char* c = i.param.Golden; *c && *c != '.'; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

}  // namespace
