// Version numbers, the version resource of PE files and the file version check.
#include "framework/FileVersionReader.h"
#include "framework/HbFileProcesses.h"
#include "framework/HbProcessDataFileName.h"
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes the low byte first, as PE files store numbers, whatever the byte order of the machine.
// The two bytes must lie inside the array.
void Put16(QByteArray& b, int off, uint32_t v)
{
    b[off] = char(v & 0xFF);
    b[off + 1] = char((v >> 8) & 0xFF);
}
void Put32(QByteArray& b, int off, uint32_t v)
{
    Put16(b, off, v & 0xFFFF);
    Put16(b, off + 2, v >> 16);
}

// A minimal Windows executable with one ".rsrc" section holding a version
// resource (type 16, name 1, language 0x415) of the given file version.
QByteArray MakePe(uint16_t a, uint16_t b, uint16_t c, uint16_t d, bool pe32plus = false, bool withVersion = true)
{
    // The optional header is 16 bytes longer in the 64-bit form. The same 16 bytes move the
    // directory count from 92 to 108 and the directories from 96 to 112.
    const int optSize = pe32plus ? 240 : 224;
    // The PE header starts at 0x40; 4 bytes of signature and 20 of file header put the optional
    // header at 0x58.
    const int opt = 0x40 + 4 + 20;
    const int sectionTable = opt + optSize;
    // The section lies at 0x200 in the file but at 0x1000 in memory. Keeping the two apart makes
    // the reader translate addresses: file offset = address - 0x1000 + 0x200.
    const int raw = 0x200, rva = 0x1000;
    QByteArray f(raw + 0x200, '\0');
    f[0] = 'M';
    f[1] = 'Z';
    // The field at 0x3C tells where the PE signature is, and the reader has to follow it.
    Put32(f, 0x3C, 0x40);
    f.replace(0x40, 4, QByteArray("PE\0\0", 4));
    Put16(f, 0x44, pe32plus ? 0x8664 : 0x14C);
    Put16(f, 0x46, 1);  // sections
    Put16(f, 0x54, optSize);
    Put16(f, opt, pe32plus ? 0x20B : 0x10B);
    const int count = opt + (pe32plus ? 108 : 92), dirs = opt + (pe32plus ? 112 : 96);
    Put32(f, count, 16);
    // Directory entries take 8 bytes, and resources are the third entry, hence offset 16 for its
    // address and 20 for its size.
    Put32(f, dirs + 16, rva);
    Put32(f, dirs + 20, 0x200);
    f.replace(sectionTable, 5, ".rsrc");
    // The four fields of the section header are size in memory, address in memory, size in the
    // file and offset in the file.
    Put32(f, sectionTable + 8, 0x200);
    Put32(f, sectionTable + 12, rva);
    Put32(f, sectionTable + 16, 0x200);
    Put32(f, sectionTable + 20, raw);
    // resource tree: type -> name -> language -> data entry
    Put16(f, raw + 14, 1);
    Put32(f, raw + 16, withVersion ? 16 : 3);  // 3 = an icon, no version
    // The high bit marks a further directory, and the rest is an offset from the start of the
    // section. A directory with one entry takes 16 + 8 = 24 bytes, so the levels lie at 0, 0x18
    // and 0x30, and the data entry follows at 0x48.
    Put32(f, raw + 20, 0x80000000u | 0x18);
    Put16(f, raw + 0x18 + 14, 1);
    Put32(f, raw + 0x18 + 16, 1);
    Put32(f, raw + 0x18 + 20, 0x80000000u | 0x30);
    Put16(f, raw + 0x30 + 14, 1);
    Put32(f, raw + 0x30 + 16, 0x415);
    // Without the high bit the offset leads to a data entry, which ends the tree.
    Put32(f, raw + 0x30 + 20, 0x48);
    const int info = 0x58;
    // Unlike the offsets in the tree, the data entry holds a memory address: 0x1000 + 0x58 =
    // 0x1058.
    Put32(f, raw + 0x48, rva + info);
    // The length is 40 bytes of header, key and padding plus 52 bytes of fixed information.
    Put32(f, raw + 0x4C, 92);
    // VS_VERSIONINFO header, key text, padding, fixed information
    Put16(f, raw + info, 92);
    Put16(f, raw + info + 2, 52);
    const char16_t key[] = u"VS_VERSION_INFO";
    // Sixteen units are written: the 15 characters of the key and its closing zero.
    for (int i = 0; i < 16; ++i)
        Put16(f, raw + info + 6 + 2 * i, key[i]);
    // The key ends at 6 + 32 = 38, and the fixed information must start on a multiple of four,
    // hence 40.
    const int fixed = raw + info + 40;
    Put32(f, fixed, 0xFEEF04BD);
    Put32(f, fixed + 4, 0x10000);
    // Two parts share one 32-bit number with the first in the high half: 7.1 becomes 0x00070001.
    Put32(f, fixed + 8, uint32_t(a) << 16 | b);
    Put32(f, fixed + 12, uint32_t(c) << 16 | d);
    return f;
}

// Opening for writing empties an existing file, so a name can be used again. The file is closed
// when the function returns, before the caller reads it.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    return path;
}

QString Numbers(const TFileVersionNumbers& n)
{
    return QStringLiteral("%1.%2.%3.%4").arg(n.Major).arg(n.Minor).arg(n.Release).arg(n.Build);
}

} // namespace

TEST(FileVersionInfo, PartsFromAndToString)
{
    // A fifth part is ignored.
    THbFileVersionInfo v(QStringLiteral("1.2.3.4.5"));
    EXPECT_EQ(v.Major(), QStringLiteral("1"));
    EXPECT_EQ(v.Build(), QStringLiteral("4"));
    EXPECT_EQ(v.VersionToString(), QStringLiteral("1.2.3.4"));
    v.VersionFromString(QStringLiteral("7.0"));
    // A missing part is empty, not zero; this is what keeps 7.0 from being written as 7.0.0.0.
    EXPECT_EQ(v.Release(), QString());
    EXPECT_EQ(v.VersionToString(), QStringLiteral("7.0"));
    v.VersionFromString(QString());
    EXPECT_FALSE(v.CheckInfo());

    // The text ends before the first part that is not a number from zero up. So 7, empty, 3 gives
    // 7, and a bad major part gives no text at all, whatever follows it.
    struct Case {
        const char *major, *minor, *release, *build, *text;
    } cases[] = {
        {"7", "", "3", "", "7"},
        {"7", "1", "x", "5", "7.1"},
        {"", "1", "2", "3", ""},
        {"-1", "1", "", "", ""},
        {"10", "0", "0", "0", "10.0.0.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(THbFileVersionInfo(c.major, c.minor, c.release, c.build).VersionToString(), QString::fromUtf8(c.text))
            << c.major << "." << c.minor << "." << c.release << "." << c.build;

    // A release number on its own counts as version information, a build number on its own does
    // not.
    EXPECT_TRUE(THbFileVersionInfo("", "", "1", "").CheckInfo());
    EXPECT_FALSE(THbFileVersionInfo("", "", "", "9").CheckInfo());
    THbFileVersionInfo copy;
    copy.Assign(&v);
    v.VersionFromString(QStringLiteral("1.2.3.4"));
    copy.Assign(&v);
    EXPECT_EQ(copy.VersionToString(), QStringLiteral("1.2.3.4"));
}

TEST(FileVersionInfo, CompareValueAndVersion)
{
    EXPECT_EQ(THbFileVersionInfo::CompareValue("5", "5"), crEqual);
    // The result describes the second value as seen from the first: 6 is greater than 5, so the
    // answer is crGreater.
    EXPECT_EQ(THbFileVersionInfo::CompareValue("5", "6"), crGreater);
    EXPECT_EQ(THbFileVersionInfo::CompareValue("5", "4"), crLess);
    EXPECT_EQ(THbFileVersionInfo::CompareValue("5", "x"), crUnknown);
    EXPECT_EQ(THbFileVersionInfo::CompareValue("", "1"), crUnknown);
    EXPECT_TRUE(THbFileVersionInfo::CorrectValue("0"));
    EXPECT_FALSE(THbFileVersionInfo::CorrectValue("-1"));
    EXPECT_FALSE(THbFileVersionInfo::CorrectValue(""));

    // The parts are compared from the major down, and the first difference decides. A bad own part
    // ends the comparison with what was found so far, which is crEqual for 7.a.1; with an empty
    // major part nothing has been compared, and the answer is crUnknown.
    struct Case {
        const char* own;
        const char* given;
        THbFileVersionCompareResult result;
    } cases[] = {
        {"7.0", "7.0.5.12", crEqual},       // only as far as the own parts go
        {"7.0", "7.1.0.0", crGreater},
        {"7.0", "6.9.9.9", crLess},
        {"7.0.1", "7.0.1.5", crEqual},
        {"7.0.1", "7.0.2.0", crGreater},
        {"7.0.1", "7.x.2.0", crUnknown},    // a given part that is not a number
        {"7.0.1", "8.x.0.0", crGreater},    // decided before the bad part
        {"", "1.2.3.4", crUnknown},
        {"7.a.1", "7.5.0.0", crEqual},      // an own part that is no number ends the comparison
    };
    for (const auto& c : cases) {
        THbFileVersionInfo own(QString::fromUtf8(c.own)), given(QString::fromUtf8(c.given));
        EXPECT_EQ(own.CompareVersion(given.Major(), given.Minor(), given.Release(), given.Build()), c.result)
            << c.own << " vs " << c.given;
    }
}

TEST(FileVersionReader, PeVersionResource)
{
    TFileVersionNumbers n;
    ASSERT_TRUE(ReadPeVersionNumbers(MakePe(7, 0, 3, 1), n));
    EXPECT_EQ(Numbers(n), QStringLiteral("7.0.3.1"));
    // The 64-bit form has its directories elsewhere, and 65535 fills the 16 bits of a part, so it
    // must not come out negative.
    ASSERT_TRUE(ReadPeVersionNumbers(MakePe(65535, 2, 300, 4, true), n));
    EXPECT_EQ(Numbers(n), QStringLiteral("65535.2.300.4"));
    EXPECT_FALSE(ReadPeVersionNumbers(MakePe(1, 2, 3, 4, false, false), n));
    EXPECT_FALSE(ReadPeVersionNumbers("MZ", n));
    // The literal is split because E is a hexadecimal digit and would otherwise be taken into the
    // escape.
    EXPECT_FALSE(ReadPeVersionNumbers("\x7f" "ELF", n));
    // every cut of a good file before the end of its fixed version
    // information is read safely and answers false
    const QByteArray good = MakePe(1, 2, 3, 4);
    // The section start, the version block inside it, its 40 bytes before the fixed information
    // and the 52 bytes of that: 512 + 88 + 40 + 52 = 692.
    const int fixedEnd = 0x200 + 0x58 + 40 + 52;
    for (int len = 0; len < fixedEnd; len += 3)
        EXPECT_FALSE(ReadPeVersionNumbers(good.left(len), n)) << len;
    EXPECT_TRUE(ReadPeVersionNumbers(good.left(fixedEnd), n));
    // a resource offset pointing far outside the file
    QByteArray bad = good;
    // The high bit stays set, so the reader follows the offset as a directory. Adding the
    // section's start, 0x7FFFFFF0 + 0x200, passes the range of a signed 32-bit number, so bounds
    // have to be checked without overflow.
    Put32(bad, 0x200 + 20, 0x80000000u | 0x7FFFFFF0u);
    EXPECT_FALSE(ReadPeVersionNumbers(bad, n));
}

TEST(FileVersionReader, ProgramsOwnVersionComesFromTheBuild)
{
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(HbProgramVersion()).hasMatch());
    // The build defines the source folder, and the source tree must still be there when the test
    // runs.
    QFile top(QStringLiteral(CARV_SOURCE_DIR "/CMakeLists.txt"));
    ASSERT_TRUE(top.open(QIODevice::ReadOnly));
    auto m = QRegularExpression(QStringLiteral("project\\(Carvantis VERSION ([0-9.]+)")).match(QString::fromUtf8(top.readAll()));
    ASSERT_TRUE(m.hasMatch());
    // The project's version may have fewer than four parts, so it is matched as the beginning of
    // the program's version.
    EXPECT_TRUE(HbProgramVersion().startsWith(m.captured(1)));

    TFileVersionNumbers n;
    // On Linux this path leads to the running program itself, whose numbers must agree with
    // HbProgramVersion.
    ASSERT_TRUE(ReadFileVersionNumbers(QStringLiteral("/proc/self/exe"), n));
    EXPECT_EQ(Numbers(n), HbProgramVersion());
    // another Linux program file has no version information
    QTemporaryDir dir;
    EXPECT_FALSE(ReadFileVersionNumbers(WriteFile(dir, QStringLiteral("tool"), "\x7f" "ELF rest"), n));
    EXPECT_FALSE(ReadFileVersionNumbers(dir.filePath(QStringLiteral("missing.exe")), n));
}

TEST(FileVersionCheck, BoundsAgainstFiles)
{
    QTemporaryDir dir;
    struct Case {
        const char* min;
        const char* max;
        uint16_t v[4];
        bool holds;
        const char* error;  // with RaiseException
    } cases[] = {
        {"7.0", "", {7, 0, 3, 1}, true, nullptr},
        {"7.0", "", {6, 9, 9, 9}, false, "Wersja pliku %1 jest starsza niż: 7.0"},
        {"", "7.0.1", {7, 0, 1, 5}, true, nullptr},
        {"", "7.0.1", {7, 0, 2, 0}, false, "Wersja pliku %1 jest nowsza niż: 7.0.1"},
        {"7.0", "7.0.1", {7, 0, 1, 0}, true, nullptr},
        {"7.0", "7.0.1", {8, 0, 0, 0}, false, "Wersja pliku %1 jest nowsza niż: 7.0.1"},
    };
    for (const auto& c : cases) {
        const QString file = WriteFile(dir, QStringLiteral("p.exe"), MakePe(c.v[0], c.v[1], c.v[2], c.v[3]));
        THbFileVersionCheckOptions o;
        o.MinVersion()->VersionFromString(QString::fromUtf8(c.min));
        o.MaxVersion()->VersionFromString(QString::fromUtf8(c.max));
        // The same file is checked in both modes: first the outcome is the return value, then a
        // failed check raises with the message.
        o.SetRaiseException(false);
        EXPECT_EQ(HbCheckFileVersion(o, file), c.holds) << c.min << " " << c.max;
        o.SetRaiseException(true);
        if (c.holds) {
            EXPECT_NO_THROW(HbCheckFileVersion(o, file));
        } else {
            try {
                HbCheckFileVersion(o, file);
                // Records the failure and goes on, where FAIL would leave the test and skip the
                // other cases.
                ADD_FAILURE() << c.min << " " << c.max;
            } catch (const EFileVersionException& e) {
                EXPECT_EQ(e.Message(), QString::fromUtf8(c.error).arg(file));
            }
        }
    }
}

TEST(FileVersionCheck, NothingConfiguredOrNoVersion)
{
    QTemporaryDir dir;
    THbFileVersionCheckOptions o;
    // no bounds: true without reading the file (it does not even exist)
    EXPECT_TRUE(HbCheckFileVersion(o, dir.filePath(QStringLiteral("missing.exe"))));

    const QString noVersion = WriteFile(dir, QStringLiteral("a.exe"), MakePe(1, 0, 0, 0, false, false));
    o.MinVersion()->VersionFromString(QStringLiteral("1.0"));
    try {
        HbCheckFileVersion(o, noVersion);
        FAIL();
    } catch (const EFileVersionException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Plik: %1 nie zawiera informacji o numerach wersji.").arg(noVersion));
    }
    o.SetRaiseException(false);
    // Once a bound is set, a file without version information counts as failing it.
    EXPECT_FALSE(HbCheckFileVersion(o, noVersion));
}

TEST(FileVersionCheck, OptionsCopyAndPublishedProperties)
{
    RegisterHbFileProcessesTypes();
    THbFileVersionCheckOptions a, b;
    a.MinVersion()->VersionFromString(QStringLiteral("1.2"));
    a.SetRaiseException(false);
    b.Assign(&a);
    EXPECT_EQ(b.MinVersion()->VersionToString(), QStringLiteral("1.2"));
    EXPECT_FALSE(b.RaiseException());
    a.MinVersion()->Clear();
    EXPECT_EQ(b.MinVersion()->VersionToString(), QStringLiteral("1.2"));  // its own copy

    THbFileVersionInfo v(QStringLiteral("3.4"));
    THbFileVersionInfo* own = b.MaxVersion();
    // The setter copies the parts into the object the options already own. The pointer stays the
    // same, and the local v remains the caller's.
    b.SetMaxVersion(&v);
    EXPECT_EQ(b.MaxVersion(), own);
    EXPECT_EQ(b.MaxVersion()->VersionToString(), QStringLiteral("3.4"));

    const PropertyInfo* p = THbFileVersionCheckOptions::StaticClass()->FindProperty(QStringLiteral("RaiseException"));
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->HasDefault);
    // The default declared for the property is backed by the state of a newly made object.
    EXPECT_TRUE(THbFileVersionCheckOptions().RaiseException());
    QStringList names;
    for (const PropertyInfo* q : THbFileVersionInfo::StaticClass()->Properties())
        names << q->Name;
    EXPECT_EQ(names, QStringList({"Major", "Minor", "Release", "Build"}));
}

namespace {

// Holds a process under test twice: the interface pointer keeps it alive, and the plain pointer
// reaches its options. The plain pointer must not be used after the interface pointer lets go.
struct CheckRun {
    IPtr<IHbProcess> process;
    THbFileVersionCheckProcess* object;
    CheckRun() : object(new THbFileVersionCheckProcess) { process = IPtr<IHbProcess>(object); }
    void SetFile(const QString& name)
    {
        IPtr<IHbProcessDataFileName> f;
        // A failed assertion leaves just this function; the calling test carries on.
        ASSERT_TRUE(CustomDataSupports<IHbProcessDataFileName>(process->GetCustomData(), &f));
        f->SetFileName(name);
    }
    bool Result()
    {
        IPtr<IHbProcessResult> r;
        EXPECT_TRUE(CustomDataSupports<IHbProcessResult>(process->GetCustomData(), &r));
        // Without a result object the answer is false instead of a call through a null pointer,
        // and the failure is already recorded above.
        return r && r->GetResult();
    }
};

} // namespace

TEST(FileVersionCheckProcess, ResultThroughCustomData)
{
    QTemporaryDir dir;
    const QString file = WriteFile(dir, QStringLiteral("p.exe"), MakePe(7, 0, 3, 1));
    CheckRun run;
    run.object->Options()->SetRaiseException(false);
    run.SetFile(file);

    run.object->Options()->MinVersion()->VersionFromString(QStringLiteral("7.0"));
    ASSERT_TRUE(run.process->Available());
    run.process->Execute();
    EXPECT_TRUE(run.Result());

    // The process is run again with changed options, and the new outcome must replace the true
    // left by the first run.
    run.object->Options()->MinVersion()->VersionFromString(QStringLiteral("7.1"));
    run.process->Execute();
    EXPECT_FALSE(run.Result());

    // only a maximum, and the file within it
    run.object->Options()->MinVersion()->Clear();
    run.object->Options()->MaxVersion()->VersionFromString(QStringLiteral("7.0.3"));
    run.process->Execute();
    EXPECT_TRUE(run.Result());

    // nothing configured: true, the file is not read
    run.object->Options()->MaxVersion()->Clear();
    run.SetFile(dir.filePath(QStringLiteral("missing.exe")));
    run.process->Execute();
    EXPECT_TRUE(run.Result());
}

TEST(FileVersionCheckProcess, RaisesAndNeedsItsData)
{
    QTemporaryDir dir;
    const QString file = WriteFile(dir, QStringLiteral("p.exe"), MakePe(7, 0, 2, 0));
    CheckRun run;
    run.SetFile(file);
    // Raising is on by default, so this run throws without setting it: 7.0.2 is newer than 7.0.1.
    run.object->Options()->MaxVersion()->VersionFromString(QStringLiteral("7.0.1"));
    try {
        run.process->Execute();
        FAIL();
    } catch (const EFileVersionException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Wersja pliku %1 jest nowsza niż: 7.0.1").arg(file));
    }

    // custom data without a file name
    IPtr<IHbProcessSetCustomData> set;
    ASSERT_TRUE(Supports<IHbProcessSetCustomData>(run.process, &set));
    // The container replaces the custom data the process started with, so the file name set before
    // is gone.
    set->SetCustomData(IPtr<IInterface>(static_cast<IInterface*>(new THbInterfaceContainer)));
    EXPECT_THROW(run.process->Execute(), EIntfNotSupported);
    // a plain file-name holder is enough when the outcome raises
    set->SetCustomData(IPtr<IInterface>(static_cast<IInterface*>(new THbProcessDataFileName(file))));
    // The type of the exception matters: the file was read and refused, and no process result was
    // asked for.
    EXPECT_THROW(run.process->Execute(), EFileVersionException);
    // but not when the outcome goes to a process result
    run.object->Options()->SetRaiseException(false);
    // The data is the same as before; with raising off the outcome needs a process result, which
    // this holder does not offer.
    EXPECT_THROW(run.process->Execute(), EIntfNotSupported);
}

TEST(FileVersionCheckProcess, CreatedByClassNameWithItsOptions)
{
    RegisterHbFileProcessesTypes();
    std::unique_ptr<THbFileVersionCheckProcess> p(
        CreateObjectAs<THbFileVersionCheckProcess>(QStringLiteral("THbFileVersionCheckProcess")));
    ASSERT_TRUE(p);
    // The object belongs to the unique_ptr, so its life must not depend on interface references.
    // The same goes for the local copy below.
    p->RemoveReferenceCount();
    THbFileVersionCheckOptions o;
    o.MinVersion()->VersionFromString(QStringLiteral("2.1"));
    p->SetOptions(&o);
    EXPECT_EQ(p->Options()->MinVersion()->VersionToString(), QStringLiteral("2.1"));
    // The process keeps its own options object and takes over the values, so the local one may go
    // away.
    EXPECT_NE(p->Options(), &o);

    THbFileVersionCheckProcess copy;
    copy.RemoveReferenceCount();
    copy.Assign(p.get());
    EXPECT_EQ(copy.Options()->MinVersion()->VersionToString(), QStringLiteral("2.1"));
}
