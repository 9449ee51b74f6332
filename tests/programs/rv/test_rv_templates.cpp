// A saved document template reaches a document in rv: the form window's
// Edycja menu lists the kind's templates in "Wybór listu z notatnika" and
// the one chosen is written over the document. Driven in a tmux pane.

#include "RvProfileTest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RvTemplates : public RvProfileTest {
protected:
    void SetUp() override { PrepareProfile(QString(), true); }
    void Store(const QString& name, const QByteArray& xml)
    {
        QFile f(Dir.filePath(QStringLiteral("t.xml")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
        f.close();
        Notes({QStringLiteral("store"), QStringLiteral("--kind"), QStringLiteral("LP"), QStringLiteral("--name"), name,
               f.fileName(), Db()});
    }
};

}  // namespace

TEST_F(RvTemplates, TheChosenTemplateIsWrittenOverTheDocument)
{
    Notes({QStringLiteral("init"), Db()});
    Store(QStringLiteral("Przez Katowice"), "<Dokument DROGA_PRZEW=\"przez Katowice Towarową\"/>");
    Store(QStringLiteral("Bez drogi"), "<Dokument DROGA_PRZEW=\"\"/>");
    TTmuxSession t(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    StartRv(t);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Alt+X Koniec"))) << t.Screen().toStdString() << Err().toStdString();
    t.Keys({"M-e"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Wzór dokumentu..."))) << t.Screen().toStdString();
    t.Keys({"r"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Wybór listu z notatnika"))) << t.Screen().toStdString() << Err().toStdString();
    const QString list = t.Screen();
    EXPECT_TRUE(list.contains(QStringLiteral("Pozycje notatnika:"))) << list.toStdString();
    // sorted by name, no empty item, no active template yet
    EXPECT_LT(list.indexOf(QStringLiteral("Bez drogi")), list.indexOf(QStringLiteral("Przez Katowice")))
        << list.toStdString();
    EXPECT_FALSE(list.contains(QStringLiteral("< Brak >")));
    EXPECT_FALSE(list.contains(QStringLiteral("Static Text")));
    t.Keys({"Down", "Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("przez Katowice Towarową"))) << t.Screen().toStdString() << Err().toStdString();
    EXPECT_FALSE(t.Screen().contains(QStringLiteral("Wybór listu z notatnika")));
    t.Keys({"M-x"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Czy na pewno zakończyć pracę z programem?"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Czy zapisać"))) << t.Screen().toStdString();
    t.Keys({"Right", "Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();
}
