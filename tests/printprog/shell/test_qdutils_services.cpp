// The password coder, the recent-files list and the desktop's recent files.

#include "platform/os/HbShellJumpList.h"
#include "printprog/shell/uQDUtils.h"
#include "framework/HbProcesses.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(QDPasswordCoder, RoundTripsAndRefusesNonsense)
{
    TQDPasswordCoder coder;
    // An empty password stays empty. Unreadable text also decodes to an empty string, so the
    // result alone does not tell the two apart.
    EXPECT_EQ(coder.Encode(QString()), "");
    for (const QString& p : {QStringLiteral("a"), QStringLiteral("Zażółć gęślą jaźń"), QString(300, u'x')}) {
        const QString coded = coder.Encode(p);
        EXPECT_NE(coded, p);
        EXPECT_EQ(coder.Decode(coded), p);
    }
    EXPECT_EQ(coder.Decode(QStringLiteral("not base64 ***")), "");
    // The seed is a setting: another seed reads another text.
    TQDPasswordCoder other(12345);
    EXPECT_NE(other.Decode(coder.Encode(QStringLiteral("tajne"))), "tajne");
}

TEST(QDLastFiles, MostRecentFirstWithoutRegardToCase)
{
    IPtr<THbLastFilesNames> list(new THbLastFilesNames(QString(), 20));
    int changes = 0;
    IPtr<THbAsceticProcessGroup> counter(new THbAsceticProcessGroup);
    counter->AddProc([&] { ++changes; });
    // Wraps the raw pointer in a second IPtr; the reference count sits in the object, so both
    // pointers share it.
    list->AddChangedProcess(IPtr<IHbAsceticProcess>(counter.get()));
    // Fills the list exactly, with f19 first and f0 last, so the next new name pushes out f0.
    for (int i = 0; i < 20; ++i)
        list->AddLastFile(QStringLiteral("f%1.sht").arg(i));
    EXPECT_EQ(list->GetFileList().size(), 20);
    list->AddLastFile(QStringLiteral("new.sht"));
    EXPECT_EQ(list->GetFileList().size(), 20);
    EXPECT_EQ(list->GetFileList().first(), "new.sht");
    EXPECT_FALSE(list->GetFileList().contains("f0.sht")) << "the oldest is dropped";
    changes = 0;
    list->AddLastFile(QStringLiteral("new.sht"));
    EXPECT_EQ(changes, 1) << "unchanged, but the processes still run";
    // Replaces f5.sht: the old entry goes and the new spelling moves to the top.
    list->AddLastFile(QStringLiteral("F5.SHT"));
    EXPECT_EQ(list->GetFileList().first(), "F5.SHT");
    // The anchors keep f15.sht from matching, so a result of 1 means the two spellings were
    // merged.
    EXPECT_EQ(list->GetFileList().filter(QRegularExpression(QStringLiteral("^f5\\.sht$"), QRegularExpression::CaseInsensitiveOption)).size(), 1);
    // One name is given and 20 remain, so the call merges names into the list and does not replace
    // it.
    list->SetFileList({QStringLiteral("new.sht")});
    EXPECT_EQ(list->GetFileList().size(), 20) << "trimmed again";
    changes = 0;
    // Raising the limit removes nothing and runs no process. Lowering it to 5 drops 15 names but
    // reports a single change.
    list->SetMaxCount(30);
    EXPECT_EQ(changes, 0);
    list->SetMaxCount(5);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list->GetFileList().size(), 5);
}

TEST(QDLastFiles, DesktopRecentFilesGetExistingFilesOnly)
{
    QTemporaryDir dir;
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    // The desktop's recent-files list lives under XDG_DATA_HOME, so the user's own list stays
    // untouched.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    // The space must be percent-encoded in the link and the ampersand escaped in the XML, so this
    // name exercises both.
    const QString doc = dir.filePath(QStringLiteral("List przewozowy & co.sht"));
    QFile f(doc);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<x/>");
    f.close();
    IPtr<THbLastFilesNames> list(new THbLastFilesNames(QStringLiteral("Velmora.Carvantis"), 20));
    ASSERT_NE(list->JumpList(), nullptr);
    // A name without a file on disk must not even create the desktop's list.
    list->AddLastFile(dir.filePath(QStringLiteral("missing.sht")));
    EXPECT_FALSE(QFile::exists(TJumpList::RecentFileName()));
    list->AddLastFile(doc);
    // The second call raises the entry's count to 2 instead of adding another bookmark.
    list->AddLastFile(doc);
    const QString xbel = TJumpList::RecentFileName();
    ASSERT_TRUE(QFile::exists(xbel));
    // Masks out the group and other read bits; nothing may be left, so the list is private to its
    // owner.
    EXPECT_EQ(QFile(xbel).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    // Another program's reader accepts it and finds one entry counted twice.
    QProcess py;
    // Prints the number of bookmarks, the application's name, its count and whether the link ends
    // as expected.
    py.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(
        "import sys, xml.etree.ElementTree as E\n"
        "ns={'b':'http://www.freedesktop.org/standards/desktop-bookmarks'}\n"
        "r=E.parse(sys.argv[1]).getroot()\n"
        "bs=r.findall('bookmark')\n"
        "a=bs[0].find('info/metadata/b:applications/b:application', ns)\n"
        "print(len(bs), a.get('name'), a.get('count'), bs[0].get('href').endswith('List%20przewozowy%20&%20co.sht'))\n"),
        xbel});
    ASSERT_TRUE(py.waitForFinished(20000));
    EXPECT_EQ(py.readAllStandardOutput().trimmed(), "1 Velmora.Carvantis 2 True") << py.readAllStandardError().data();
    qputenv("XDG_DATA_HOME", oldDataHome);
}

TEST(QDJumpList, CategoriesInOrder)
{
    TJumpList j;
    j.ShowRecentCategory = j.ShowFrequentCategory = true;
    EXPECT_EQ(j.Categories(), QStringList({"frequent", "recent"}));
    j.AddJumpPath(QStringLiteral("/tmp/x"), QStringLiteral("B"));
    j.AddJumpTask(QStringLiteral("t"), QStringLiteral("A"));
    // The separator appears as an empty category. The named ones come out as A, B although B was
    // added first, and the two built-in ones stay in front.
    j.AddJumpSeparator();
    EXPECT_EQ(j.Categories(), QStringList({"frequent", "recent", "", "A", "B"}));
}
