// Mask files: include lines (keyword, blanks, macros, nesting, failures),
// the encodings, and the language variant.

#include "FormsFixture.h"

#include <QTemporaryDir>

namespace {

// Stands in for the application's language service and reports whatever id the test has put into
// Iso.
class TLanguageDouble : public TInterfacedObject, public virtual IRvAppUILanguage {
    HB_CLASS(TLanguageDouble, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    QString GetCurrLanguageIsoId() override { return Iso; }
    // Static, so that a test can change the language after the object has been handed to the
    // container as an interface.
    static inline QString Iso;
};

class MaskFiles : public ::testing::Test {
protected:
    // The bytes go out unchanged, with no text mode to touch the line ends or the encoding. An
    // existing file is replaced, which the tests use to write main.msk again and again. The
    // destructor of f closes the file, so it is complete when Write() returns.
    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile f(Dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString Path(const QString& name) const { return Dir.filePath(name); }
    QTemporaryDir Dir;
};

// Main is the content of the top file, and Expected the lines after all includes have been
// replaced.
struct TIncludeCase {
    const char* Name;
    QByteArray Main;
    QStringList Expected;
};

}  // namespace

TEST_F(MaskFiles, IncludeLinesExpandAsTheKeywordAndTheNameSay)
{
    Write("a.msk", "A1\r\nA2\r\n");
    Write("b.msk", "B1\r\n#include a.msk\r\nB2\r\n");
    const QByteArray dir = Dir.path().toUtf8();
    // An include line gives way to the lines of its file at the same place. In the nested case
    // b.msk gives B1, then a.msk gives A1 and A2, and B2 and z follow. The keyword counts at the
    // start of the line, in any case of letters, and with a blank after it.
    const std::vector<TIncludeCase> cases = {
        {"small letters", "x\r\n#include " + dir + "/a.msk\r\ny\r\n", {"x", "A1", "A2", "y"}},
        {"capitals", "#INCLUDE " + dir + "/a.msk\r\n", {"A1", "A2"}},
        {"blanks around the name", "#Include    " + dir + "/a.msk   \r\n", {"A1", "A2"}},
        {"no blank after the keyword stays text", "#include" + dir + "/a.msk\r\n", {"#include" + QString::fromUtf8(dir) + "/a.msk"}},
        {"the keyword later in the line stays text", " #include a.msk\r\n", {" #include a.msk"}},
        {"an empty name is dropped", "x\r\n#include    \r\ny\r\n", {"x", "y"}},
        {"nested includes in reading order", "#include " + dir + "/b.msk\r\nz\r\n", {"B1", "A1", "A2", "B2", "z"}},
    };
    // b.msk names a.msk relative to the working folder
    const QString old = QDir::currentPath();
    QDir::setCurrent(Dir.path());
    for (const TIncludeCase& c : cases) {
        Write("main.msk", c.Main);
        EXPECT_EQ(LoadMaskLines(Path("main.msk")), c.Expected) << c.Name;
    }
    // The working folder belongs to the whole process, so it is put back for the tests that
    // follow. A failed EXPECT_EQ does not leave the loop and so does not skip this.
    QDir::setCurrent(old);
}

TEST_F(MaskFiles, AMacroInTheNameIsResolved)
{
    // %APPDIR% in a mask stands for this folder, so the included file has to lie there and not in
    // the test's own folder.
    const QString app = QString::fromLocal8Bit(qgetenv("HB_APPDIR"));
    QFile f(app + QStringLiteral("/makro.msk"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("M\r\n");
    // QFile buffers its output. Without the close, the loader could find an empty file.
    f.close();
    Write("main.msk", "#include  %APPDIR%\\makro.msk \r\n");
    EXPECT_EQ(LoadMaskLines(Path("main.msk")), QStringList{QStringLiteral("M")});
    // The file lies outside the temporary folder, which would not remove it.
    QFile::remove(app + QStringLiteral("/makro.msk"));
}

TEST_F(MaskFiles, BrokenIncludesFailWithTheirOwnTexts)
{
    const QByteArray dir = Dir.path().toUtf8();
    Write("self.msk", "#include " + dir + "/self.msk\r\n");
    Write("c1.msk", "#include " + dir + "/c2.msk\r\n");
    Write("c2.msk", "#include " + dir + "/c1.msk\r\n");
    // 18 files in a chain: deeper than 16
    for (int i = 0; i < 18; ++i)
        Write(QStringLiteral("d%1.msk").arg(i), i == 17 ? QByteArray("end\r\n")
                                                         : "#include " + dir + "/d" + QByteArray::number(i + 1) + ".msk\r\n");
    // The message names the file that could not be included, not the one that holds the include
    // line. For c1.msk the chain is c1, c2, c1, so the second c1 is reported. From d0 the 17th
    // nested include is d17, one too many, and it gets the same text as a cycle.
    struct {
        const char* File;
        QString Message;
    } cases[] = {
        {"missing", QStringLiteral("Nie znaleziono pliku maski: %1/brak.msk").arg(Dir.path())},
        {"self.msk", QStringLiteral("Cykliczne dołączenie pliku maski: %1/self.msk").arg(Dir.path())},
        {"c1.msk", QStringLiteral("Cykliczne dołączenie pliku maski: %1/c1.msk").arg(Dir.path())},
        {"d0.msk", QStringLiteral("Cykliczne dołączenie pliku maski: %1/d17.msk").arg(Dir.path())},
    };
    Write("missing", "#include " + dir + "/brak.msk\r\n");
    for (const auto& c : cases) {
        try {
            LoadMaskLines(Path(QString::fromLatin1(c.File)));
            // Without this line a load that throws nothing would pass unnoticed.
            ADD_FAILURE() << c.File << " loaded";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.Message) << c.File;
        }
    }
    // sixteen levels are fine
    EXPECT_EQ(LoadMaskLines(Path("d1.msk")), QStringList{QStringLiteral("end")});
}

TEST_F(MaskFiles, AByteOrderMarkChoosesTheEncodingElseCp1250)
{
    // No byte order mark, so the bytes are read as Cp1250, where 0x9C is "ś" and 0x9F is "ź". ISO
    // 8859-2 has other codes for these letters, so the sentence tells the two apart.
    Write("ansi.msk", QByteArray("Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1\r\n"));
    // The double line does not exist in Cp1250, so it comes through only if the mark has chosen
    // UTF-8. This file also ends its line with a bare LF.
    Write("utf8.msk", QByteArray("\xEF\xBB\xBF") + QStringLiteral("Zażółć ═").toUtf8() + "\n");
    // Six UTF-16 units, four letters with CR and LF, make 12 bytes. The length is given because
    // some of these bytes are zero and would end the string early. The literal is in the machine's
    // byte order, which fits the mark FF FE on a little-endian machine.
    Write("utf16.msk", QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(u"Łódź\r\n"), 12));
    EXPECT_EQ(ReadMaskFile(Path("ansi.msk")), QStringList{QStringLiteral("Zażółć gęślą jaźń")});
    EXPECT_EQ(ReadMaskFile(Path("utf8.msk")), QStringList{QStringLiteral("Zażółć ═")});
    EXPECT_EQ(ReadMaskFile(Path("utf16.msk")), QStringList{QStringLiteral("Łódź")});
}

TEST_F(MaskFiles, TheLanguageVariantIsUsedWhenItExists)
{
    // The loader gets the language through the container, so the double is registered before the
    // first load.
    GlobalContainer().RegisterInstance<IRvAppUILanguage>(IPtr<IRvAppUILanguage>(new TLanguageDouble));
    Write("form.msk", "pl\r\n");
    Write("form.en.msk", "en\r\n");
    Write("other.msk", "pl\r\n");
    TLanguageDouble::Iso = QStringLiteral("en");
    // The language id goes in front of the extension: form.msk becomes form.en.msk. other.msk has
    // no such variant, so the plain file is read.
    EXPECT_EQ(LoadMaskLines(Path("form.msk")), QStringList{QStringLiteral("en")});
    EXPECT_EQ(LoadMaskLines(Path("other.msk")), QStringList{QStringLiteral("pl")});
    // The variant form.en.msk still exists. Without a language id the plain file is used all the
    // same.
    TLanguageDouble::Iso.clear();
    EXPECT_EQ(LoadMaskLines(Path("form.msk")), QStringList{QStringLiteral("pl")});
}
