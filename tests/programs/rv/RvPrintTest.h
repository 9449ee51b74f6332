#pragma once
// rv's print tests in a tmux pane: the profile "Test" with the rv.dsk the
// test gives, a workbook of the forms' fixtures (or another) opened from the
// test's folder, "[Wydruk]" (command 156) on the tools bar answered with a file of
// that folder, the bytes compared with the golden ones and drawn by the
// render tool. The pane is the test's: each test names its own session, so
// that tests running side by side do not meet.

#include "RvProfileTest.h"
#include "editor/model/uRvWidoki.h"

#include <QFileInfo>
#include <initializer_list>

inline const QString kForms = QStringLiteral(CARV_FIXTURES_DIR "/editor/printing/forms");

// A little-endian word of the rv.dsk bytes.
inline void Put16(QByteArray& b, int at, uint16_t v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

// The default rv.dsk whose sheet entries `wpisy` print by the ESC/P driver
// into a file, with the sheet `arkusz` in use.
inline QByteArray DskNaPlik(std::initializer_list<int> wpisy = {0}, int arkusz = 0)
{
    QFile f(QStringLiteral(RV_DSK_DEFAULT));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray b = f.readAll();
    const int off = BlokOpis(bdArkusze).Off;
    for (int wpis : wpisy) {
        Put16(b, off + TBlokArkusze::Wpis(wpis, TBlokArkusze::wSterownik), 1);
        Put16(b, off + TBlokArkusze::Wpis(wpis, 20), 3);
    }
    b[off + TBlokArkusze::Aktywny.Off] = char(arkusz);
    return b;
}

// The CTL goldens' rv.dsk: the default one with the sheet `arkusz` in use,
// printed by the ESC/P driver into a file; the CTL list's tab asks for the
// tare and net sums.
inline QByteArray DskCtl(int arkusz)
{
    QByteArray b = DskNaPlik({arkusz}, arkusz);
    Put16(b, BlokOpis(bdWidokCTZalLp).Off + 60, (1 << 0) | (1 << 2));
    // the spacings of both CTL tabs (1/216 inch), as the appearance dialogs
    // store them: slot k of a table of three-digit texts
    auto odstepy = [&b](int off, std::initializer_list<int> wartosci) {
        for (int v : wartosci) {
            const QByteArray t = QByteArray::number(v);
            b[off] = char(t.size());
            for (int i = 0; i < 3; ++i)
                b[off + 1 + i] = i < t.size() ? t[i] : '\0';
            off += 4;
        }
    };
    // the note: feeds 1-10, then the wagon part's start and step spacings
    odstepy(BlokOpis(bdWidokCTLp).Off + 32, {36, 30, 30, 36, 30, 40, 30, 30, 30, 30, 60, 30, 170, 30, 40, 30, 40, 60,
                                            30, 40, 60, 30, 240, 30});
    odstepy(BlokOpis(bdWidokCTZalLp).Off + 24, {40, 30, 50, 30, 40, 50, 40, 40, 30});
    return b;
}

// The disposition goldens' rv.dsk: "[aabb-ccc-cccc-d] ", only filled rows,
// the price summary, spacing 30.
inline QByteArray DskDysp()
{
    QByteArray b = DskNaPlik({0, 2}, 0);
    const int sekcja = BlokOpis(bdWidokDyspozycja).Off;
    b[sekcja + TWidokDyspozycja::Grupowanie.Off] = 1;
    b[sekcja + TWidokDyspozycja::Podsumowania.Off] = 1;
    b[sekcja + TWidokDyspozycja::Odstep.Off] = 2;
    b[sekcja + TWidokDyspozycja::Odstep.Off + 1] = '3';
    b[sekcja + TWidokDyspozycja::Odstep.Off + 2] = '0';
    return b;
}

// A case's test name: its `Name` with '_' for '-'.
struct TNazwaPrzypadku {
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T>& i) const
    {
        std::string n = i.param.Name;
        for (char& ch : n)
            if (ch == '-')
                ch = '_';
        return n;
    }
};

class RvPrintTest : public RvProfileTest {
protected:
    // Skips the test without tmux; the test writes its rv.dsk.
    void SetUp() override { PrepareIni(); }
    // rv in a 100x30 pane on the workbook `fixture` (of the forms' fixtures,
    // or a whole path), copied into the folder as `name`, once it shows the
    // title and, unless empty, the document's position.
    void Open(TTmuxSession& t, const QString& fixture, const QString& name, const QString& title,
              const QString& pozycja = QStringLiteral(" 1:1 "))
    {
        ASSERT_NO_FATAL_FAILURE(UseSheet(QDir(kForms).filePath(fixture), name));
        // opened by its name in the folder rv runs in
        Sht = name;
        StartRv(t);
        ASSERT_TRUE(t.WaitFor(title)) << t.Screen().toStdString() << Err().toStdString();
        if (!pozycja.isEmpty()) {
            ASSERT_TRUE(t.WaitFor(pozycja)) << t.Screen().toStdString() << Err().toStdString();
        }
    }
    // "Wygląd formularzy" (Alt+C, "w"), its item `key`: once the dialog
    // titled `title` is open.
    static void OpenAppearance(TTmuxSession& t, const QString& key, const QString& title)
    {
        t.Keys({"M-c"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Wygląd formularzy"))) << t.Screen().toStdString();
        t.Keys({"w"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Dyspozycje..."))) << t.Screen().toStdString();
        t.Keys({"-l", key});
        ASSERT_TRUE(t.WaitFor(title + u' ')) << t.Screen().toStdString();
    }
    // Escape, once the dialog titled `title` is gone.
    static void CloseAppearance(TTmuxSession& t, const QString& title)
    {
        t.Keys({"Escape"});
        ASSERT_TRUE(t.WaitUntil([&title](const QString& s) { return !s.contains(title + u' '); })) << t.Screen().toStdString();
    }
    // "[Wydruk]" on the tools bar (third row, from column 19), clicked.
    static void ClickPrint(TTmuxSession& t)
    {
        t.Keys({"-l", QStringLiteral("\x1b[<0;21;3M")});
        t.Keys({"-l", QStringLiteral("\x1b[<0;21;3m")});
    }
    // "Drukuj do pliku" answered with the file `name` of the folder: the
    // bytes written.
    QByteArray PrintInto(TTmuxSession& t, const QString& name)
    {
        const QString out = Dir.filePath(name);
        QFile::remove(out);
        EXPECT_TRUE(t.WaitFor(QStringLiteral("Drukuj do pliku"))) << t.Screen().toStdString() << Log();
        t.Keys({"-l", out});
        t.Keys({"Enter"});
        EXPECT_TRUE(t.WaitFor(QStringLiteral("Drukowanie zakończono"))) << t.Screen().toStdString() << Log();
        t.Keys({"Enter"});
        QFile made(out);
        EXPECT_TRUE(made.open(QIODevice::ReadOnly)) << out.toStdString();
        return made.readAll();
    }
    QByteArray Print(TTmuxSession& t, const QString& name)
    {
        ClickPrint(t);
        return PrintInto(t, name);
    }
    // The bytes are those of the fixture `name`.
    static void Golden(const QByteArray& bytes, const QString& name)
    {
        const QString golden = kForms + u'/' + name;
        if (qgetenv("CARV_UPDATE_FIXTURES") == "1") {
            QFile g(golden);
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(bytes);
        }
        QFile g(golden);
        ASSERT_TRUE(g.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(bytes, g.readAll()) << name.toStdString();
    }
    // The render tool draws the file `prn` of the folder as `pages` pictures
    // (with 0 as one or more, not counted), the first `png`, the next ones
    // with "-2", "-3"... before ".png": the pictures.
    QStringList Render(const QString& prn, const QString& png, int pages)
    {
        QProcess r;
        r.start(QStringLiteral(RVPRN_EXE), {QStringLiteral("render"), Dir.filePath(prn), Dir.filePath(png)});
        EXPECT_TRUE(r.waitForFinished(60000));
        EXPECT_EQ(r.exitCode(), 0) << r.readAllStandardError().toStdString();
        QStringList made;
        for (int p = 1; pages == 0 || p <= pages + 1; ++p) {
            const QString f = Dir.filePath(p == 1 ? png : png.chopped(4) + QStringLiteral("-%1.png").arg(p));
            const bool exists = QFile::exists(f);
            if (pages == 0 && !exists) {
                EXPECT_GT(p, 1) << f.toStdString();
                break;
            }
            EXPECT_EQ(exists, p <= pages || pages == 0) << f.toStdString();
            if (exists)
                made << f;
        }
        if (const QByteArray keep = qgetenv("CARV_KEEP_RENDER"); !keep.isEmpty())
            for (const QString& f : made)
                QFile::copy(f, QString::fromLocal8Bit(keep) + u'/' + QFileInfo(f).fileName());
        return made;
    }
};
