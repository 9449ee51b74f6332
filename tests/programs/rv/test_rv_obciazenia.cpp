// The wagon load calculation as a user reaches it in rv (tmux pane): a
// domestic note with an overloaded and an underloaded wagon, "Edycja",
// "Obliczenie obciążenia wagonów..." (command 162), and the wizard's list
// with each wagon's class and the counters.

#include "RvPrintTest.h"

#include <QRegularExpression>

namespace {

class RvObciazenia : public RvPrintTest {};

}  // namespace

TEST_F(RvObciazenia, Command162ShowsTheOverloadedWagonOfTheNote)
{
    ASSERT_NO_FATAL_FAILURE(WriteDsk(DskNaPlik()));
    TTmuxSession t(QStringLiteral("carv-obciazenia"));
    ASSERT_NO_FATAL_FAILURE(Open(t, kRvSheets + QStringLiteral("/lp-obciazenie.sht"), QStringLiteral("w.sht"),
                                 QStringLiteral("LIST PRZEWOZOWY")));
    t.Keys({"M-e"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Obliczenie obciążenia wagonów..."))) << t.Screen().toStdString();
    t.Keys({"o"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Obliczanie obciążenia wagonów"))) << t.Screen().toStdString() << Err().toStdString();
    // no axle load yet: both wrongly entered
    ASSERT_TRUE(t.WaitFor(QStringLiteral("źle wpisane"))) << t.Screen().toStdString();
    // 22.5 t per axle for every wagon (none ticked)
    // a click into the input beside "Nacisk:" (Alt+K is also OK's key)
    const QStringList ekran = t.Screen().split(u'\n');
    int y = 0, x = -1;
    for (; y < ekran.size() && x < 0; ++y)
        x = int(ekran[y].indexOf(QStringLiteral("Nacisk:")));
    ASSERT_GE(x, 0) << t.Screen().toStdString();
    --y;
    t.Keys({"-l", QStringLiteral("\x1b[<0;%1;%2M").arg(x + 11).arg(y + 1)});
    t.Keys({"-l", QStringLiteral("\x1b[<0;%1;%2m").arg(x + 11).arg(y + 1)});
    t.Keys({"-l", QStringLiteral("225")});
    t.Keys({"Tab"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("przeciążone"))) << t.Screen().toStdString();
    const QString s = t.Screen();
    // 4 axles, 24 t tare: 66000 permitted; 70000 is over, 60000 under
    bool nad = false, pod = false;
    for (const QString& r : s.split(u'\n')) {
        nad = nad || (r.contains(QStringLiteral("   1|")) && r.contains(QStringLiteral("66000"))
                      && r.contains(QStringLiteral("-4000")) && r.contains(QStringLiteral("przeciążone")));
        pod = pod || (r.contains(QStringLiteral("   2|")) && r.contains(QStringLiteral("niedoważone")));
    }
    EXPECT_TRUE(nad) << s.toStdString();
    EXPECT_TRUE(pod) << s.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Przekroczona waga:\\s+1\\s")).match(s).hasMatch()) << s.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Wagonów niedoważonych:\\s+1\\s")).match(s).hasMatch()) << s.toStdString();
    // Cancel leaves the note as it was
    t.Keys({"Escape"});
    ASSERT_TRUE(t.WaitUntil([](const QString& x) { return !x.contains(QStringLiteral("Obliczanie obciążenia wagonów")); }))
        << t.Screen().toStdString();
    Quit(t);
}
