// The resource file and its string lists, the resource compiler, and damaged files.

#include "textui/ResourceFile.h"

#include <QProcess>
#include <QStringList>
#include <cstring>
#include <functional>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

using namespace tv;

namespace {

// The smallest object that can be stored: one text. The stream constructor must read exactly what
// Store() writes, in the same order.
class TText : public TObject {
public:
    explicit TText(const QString& t) : Text(t) {}
    explicit TText(TStream& s) : Text(StreamReadStr(s)) {}
    void Store(TStream& s) const { StreamWriteStr(s, Text); }
    QString Text;
};

// Called at the start of the tests that need the types, since any of them may run alone. The flag
// keeps a second call in the same process from registering the types again.
void RegisterTestTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterResourceTypes();
    // 1002 is the number written in front of a stored TText; LayoutAfterOnePut looks for it in the
    // bytes.
    RegisterType(StreamRecOf<TText>(1002));
}

// The four bytes of a number, lowest first: 26 gives 1A 00 00 00. The shift is done unsigned, so
// -1 gives four FF bytes.
QByteArray Le(int32_t v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(uint32_t(v) >> (8 * i));
    return b;
}

TEST(ResourceFile, LayoutAfterOnePut)
{
    RegisterTestTypes();
    auto stream = std::make_unique<TMemoryStream>();
    // The file takes over the stream, so this pointer is good only while f lives. The data is
    // therefore copied inside the block.
    TMemoryStream* raw = stream.get();
    QByteArray d;
    {
        TTvResourceFile f(std::move(stream));
        // A new file has its index right behind the header: the mark, a size and the index
        // position, 4 bytes each.
        EXPECT_EQ(f.IndexPos, 12);
        TText t(QStringLiteral("abc"));
        f.Put(&t, QStringLiteral("Klucz"));
        // The index, the header fields and the trailer checked below are in the stream only after
        // a flush.
        f.Flush();
        d = raw->Data();
    }
    // Object: type 1002 and the text (4 + 4 + 6 bytes) at 12; the index at 26.
    const int32_t indexPos = 12 + 14;
    // 12 bytes ahead of the entries, then one entry: position, size, length byte, the 5 letters of
    // the key and one more byte, 27 in all. The whole block is 26 + 27 + 8 = 61 bytes.
    const int32_t indexSize = 12 + 4 + 4 + 1 + 5 + 1;
    ASSERT_EQ(d.size(), indexPos + indexSize + 8);
    EXPECT_EQ(d.left(4), QByteArray("FBPR"));
    // The size in the header is 53, the total of 61 less 8, while the trailer holds the full 61.
    EXPECT_EQ(d.mid(4, 4), Le(indexPos + indexSize));
    EXPECT_EQ(d.mid(8, 4), Le(indexPos));
    EXPECT_EQ(d.mid(12, 4), Le(1002));
    EXPECT_EQ(d.mid(indexPos, 4), Le(1));
    // The entry says where the object starts and how long it is, its type number included: 4 + 4 +
    // 6 = 14.
    EXPECT_EQ(d.mid(indexPos + 12, 8), Le(12) + Le(14));
    EXPECT_EQ(d.mid(indexPos + 20, 6), QByteArray("\x05Klucz"));
    EXPECT_EQ(d.right(8), QByteArray("FBBL") + Le(d.size()));

    TTvResourceFile again(std::make_unique<TMemoryStream>(d));
    for (const char* key : {"Klucz", "KLUCZ", "klucz"}) {
        // Get() builds a new object that the caller has to free.
        std::unique_ptr<TObject> o(again.Get(QString::fromUtf8(key)));
        ASSERT_NE(o, nullptr) << key;
        EXPECT_EQ(static_cast<TText*>(o.get())->Text, QStringLiteral("abc"));
    }
    EXPECT_EQ(again.Get(QStringLiteral("Inny")), nullptr);
}

TEST(ResourceFile, PutOfAnExistingKeyWritesBehindAndDeleteKeepsTheBytes)
{
    RegisterTestTypes();
    auto stream = std::make_unique<TMemoryStream>();
    TMemoryStream* raw = stream.get();
    TTvResourceFile f(std::move(stream));
    TText a(QStringLiteral("pierwszy")), b(QStringLiteral("drugi")), c(QStringLiteral("x"));
    f.Put(&a, QStringLiteral("A"));
    f.Put(&c, QStringLiteral("C"));
    // The next object is written where the index stands now; the index moves behind it at the
    // flush.
    const int32_t end = f.IndexPos;
    f.Put(&b, QStringLiteral("a"));
    EXPECT_EQ(f.Count(), 2);
    // Keys differing only in case are one key, so "a" replaces the entry of "A". The count stays 2
    // and the entry points to the new object.
    EXPECT_EQ(f.Index.At(0).Posn, end);
    std::unique_ptr<TObject> o(f.Get(QStringLiteral("A")));
    EXPECT_EQ(static_cast<TText*>(o.get())->Text, QStringLiteral("drugi"));
    f.Delete(QStringLiteral("c"));
    f.Flush();
    EXPECT_EQ(f.Count(), 1);
    // The entry keeps the key as it was first spelled.
    EXPECT_EQ(f.KeyAt(0), QStringLiteral("A"));
    // Eight letters of two bytes each. The length is given because the bytes contain zeros, which
    // would otherwise end the text after "p".
    EXPECT_TRUE(raw->Data().contains(QByteArray("p\0i\0e\0r\0w\0s\0z\0y\0", 16))) << "old bytes stay";
    TTvResourceFile g(std::make_unique<TMemoryStream>(raw->Data()));
    EXPECT_EQ(g.Count(), 1);
}

TEST(ResourceFile, WithoutStreamPutRaises)
{
    TTvResourceFile f(nullptr);
    EXPECT_EQ(f.Get(QStringLiteral("x")), nullptr);
    TText t(QStringLiteral("x"));
    try {
        f.Put(&t, QStringLiteral("x"));
        // Reached only when Put() did not raise.
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Stream not assigned"));
    }
}

TEST(ResourceFile, BlockFoundFromItsTrailer)
{
    RegisterTestTypes();
    auto stream = std::make_unique<TMemoryStream>();
    TMemoryStream* raw = stream.get();
    QByteArray block;
    {
        TTvResourceFile f(std::move(stream));
        TText t(QStringLiteral("w środku"));
        f.Put(&t, QStringLiteral("K"));
        f.Flush();
        block = raw->Data();
    }
    // The block behind other bytes, opened at its trailer.
    QByteArray data = QByteArray(100, 'x') + block;
    auto s = std::make_unique<TMemoryStream>(data);
    // The last 8 bytes are the trailer. Its length leads back from the end of the data to the
    // start of the block.
    s->SetPosition(data.size() - 8);
    TTvResourceFile f(std::move(s));
    // The block was moved without changing a byte, so the positions in it still count from its own
    // start. Get() finds the object only if BasePos is added to them.
    EXPECT_EQ(f.BasePos, 100);
    std::unique_ptr<TObject> o(f.Get(QStringLiteral("k")));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(static_cast<TText*>(o.get())->Text, QStringLiteral("w środku"));
}

TEST(ResourceFile, DamagedFilesGiveAnErrorNotAReadPastTheData)
{
    RegisterTestTypes();
    auto build = [] {
        auto stream = std::make_unique<TMemoryStream>();
        TMemoryStream* raw = stream.get();
        TTvResourceFile f(std::move(stream));
        TText t(QStringLiteral("abc"));
        f.Put(&t, QStringLiteral("Klucz"));
        f.Flush();
        // The result is copied out before f, and with it the stream, is destroyed.
        return raw->Data();
    };
    const QByteArray good = build();
    // The same layout as in LayoutAfterOnePut: a 12-byte header and a 14-byte object.
    const int indexPos = 26;
    // Overwrites as many bytes as it is given, so the length and the other positions stay valid
    // and only the chosen field is wrong.
    auto patched = [&](int at, const QByteArray& bytes) {
        QByteArray d = good;
        d.replace(at, bytes.size(), bytes);
        return d;
    };
    // Offset 8 is the index position in the header, indexPos the item count and indexPos + 16 the
    // size of the first object. The cut key keeps its length byte of 5 with a single byte behind
    // it, and the short header has 8 of its 12 bytes.
    struct { const char* Name; QByteArray Data; } cases[] = {
        {"index position past the end", patched(8, Le(100000))},
        {"index position inside the header", patched(8, Le(4))},
        {"item count beyond the data", patched(indexPos, Le(0x10000000))},
        {"negative item count", patched(indexPos, Le(-1))},
        {"item beyond the objects", patched(indexPos + 16, Le(1000))},
        {"key longer than the data", good.left(indexPos + 21) + QByteArray("\xff", 1)},
        {"header cut short", QByteArray("FBPR\x10\x00\x00\x00", 8)},
    };
    // The constructor reads the index, so these errors come on opening, before any Get().
    for (const auto& c : cases)
        EXPECT_THROW(TTvResourceFile(std::make_unique<TMemoryStream>(c.Data)), EReadError) << c.Name;

    // A text whose length does not fit: the error comes on Get.
    TTvResourceFile f(std::make_unique<TMemoryStream>(patched(16, Le(0x7FFFFFF0))));
    // Offset 16 is the text length, behind the 4-byte type number. Doubled for two-byte letters it
    // would overflow 32 bits. The delete frees the object should Get() return one after all.
    EXPECT_THROW(delete f.Get(QStringLiteral("Klucz")), EReadError);
}

TEST(ResourceFile, TrailerPointingAtItselfDoesNotLoop)
{
    // "FBBL" with a size of 8 sends the search back to where it is.
    TTvResourceFile f(std::make_unique<TMemoryStream>(QByteArray("FBBL") + Le(8)));
    // The search ends and the stream is taken as having no entries, with the index position of a
    // new file.
    EXPECT_EQ(f.Count(), 0);
    EXPECT_EQ(f.IndexPos, 12);
}

// A resource block inside a larger file: flushing rewrites the block and
// keeps what stands in front of it and behind it, however the index changed.
TEST(ResourceFile, FlushKeepsWhatFollowsTheBlock)
{
    RegisterTestTypes();
    const QByteArray head("HEADER"), tail("TAIL-DATA-0123456789");
    // Stores each key in lower case as its own text, so that a text read back can be matched to
    // its key.
    auto blockWith = [](const QStringList& keys) {
        auto stream = std::make_unique<TMemoryStream>();
        TMemoryStream* raw = stream.get();
        TTvResourceFile f(std::move(stream));
        for (const QString& k : keys) {
            TText t(k.toLower());
            f.Put(&t, k);
        }
        f.Flush();
        return raw->Data();
    };
    const QByteArray block = blockWith({"Pierwszy", "Drugi", "Trzeci"});
    // The expected keys are in sorted order, as the index keeps them, not in the order of the
    // Put() calls.
    struct { const char* Name; std::function<void(TTvResourceFile&)> Change; QStringList Keys; } cases[] = {
        {"a new object", [](TTvResourceFile& f) { TText t("nowy"); f.Put(&t, "Nowy"); },
         {"Drugi", "Nowy", "Pierwszy", "Trzeci"}},
        {"a long object over the old index and trailer",
         [](TTvResourceFile& f) { TText t(QString(500, u'x')); f.Put(&t, "Dlugi"); },
         {"Dlugi", "Drugi", "Pierwszy", "Trzeci"}},
        {"a shorter index", [](TTvResourceFile& f) { f.Delete("Drugi"); f.Delete("Trzeci"); }, {"Pierwszy"}},
        {"two flushes", [](TTvResourceFile& f) {
             TText t("nowy");
             f.Put(&t, "Nowy");
             // The second flush has to start from the block as the first one left it, whose length
             // is no longer the one found on opening.
             f.Flush();
             f.Delete("Nowy");
         }, {"Drugi", "Pierwszy", "Trzeci"}},
    };
    for (const auto& c : cases) {
        auto stream = std::make_unique<TMemoryStream>(head + block + tail);
        TMemoryStream* raw = stream.get();
        // Opening starts at the stream's position, so it must stand on the first byte of the block
        // before the stream is handed over.
        stream->SetPosition(head.size());
        QByteArray d;
        {
            TTvResourceFile f(std::move(stream));
            ASSERT_EQ(f.Count(), 3) << c.Name;
            c.Change(f);
            f.Flush();
            d = raw->Data();
            // Checked before the trailer is cut out, because that place is worked out from the
            // length of the tail.
            ASSERT_TRUE(d.startsWith(head)) << c.Name;
            ASSERT_TRUE(d.endsWith(tail)) << c.Name;
            const QByteArray trailer = d.mid(d.size() - tail.size() - 8, 8);
            EXPECT_EQ(trailer.left(4), QByteArray("FBBL")) << c.Name;
            // The trailer's length must cover exactly what lies between head and tail; otherwise a
            // search from the end would miss the start of the block.
            EXPECT_EQ(trailer.mid(4), Le(d.size() - tail.size() - head.size())) << c.Name;
        }
        TMemoryStream* again = new TMemoryStream(d);
        again->SetPosition(head.size());
        // Braces, because with round brackets this line would declare a function named g.
        TTvResourceFile g{std::unique_ptr<TStream>(again)};
        QStringList keys;
        for (int i = 0; i < g.Count(); ++i)
            keys << g.KeyAt(i);
        EXPECT_EQ(keys, c.Keys) << c.Name;
        std::unique_ptr<TObject> o(g.Get("Pierwszy"));
        ASSERT_NE(o, nullptr) << c.Name;
        EXPECT_EQ(static_cast<TText*>(o.get())->Text, QStringLiteral("pierwszy"));
    }
}

// A stream that leaves its memory unusable when it is gone: a use after it
// is freed crashes at once instead of reading stale bytes by chance.
class TPoisonedWhenFreed : public TMemoryStream {
public:
    using TMemoryStream::TMemoryStream;
    // Runs after the destructors, in place of the global operator. The file deletes its stream
    // through a base pointer, so this relies on the base's virtual destructor to be chosen and to
    // get the full size.
    static void operator delete(void* p, size_t size)
    {
        std::memset(p, 0xA5, size);  // and kept to the end of the program: the memory is not reused
        Kept().Blocks.push_back(p);
    }

private:
    // Holds the overwritten blocks and gives them back when the program ends, so that they are not
    // reported as leaks.
    struct TKept {
        std::vector<void*> Blocks;
        ~TKept()
        {
            for (void* p : Blocks)
                ::operator delete(p);
        }
    };
    // The list is made at the first freed stream, so no order of static objects has to be kept.
    static TKept& Kept()
    {
        static TKept k;
        return k;
    }
};

TEST(ResStringList, OutlivesTheResourceFile)
{
    RegisterTestTypes();
    QMap<int32_t, QString> texts{{3000, QStringLiteral("pol")}, {3001, QStringLiteral("Zażółć")}};
    TResStringList built(texts);
    auto stream = std::make_unique<TMemoryStream>();
    TMemoryStream* raw = stream.get();
    QByteArray data;
    {
        TTvResourceFile f(std::move(stream));
        f.Put(&built, QStringLiteral("Teksty_przykladowe"));
        f.Flush();
        data = raw->Data();
    }
    std::unique_ptr<TObject> o;
    {
        // The file and its stream are gone at the end of this block, while the list lives on. A
        // list that still read its texts from that stream would fail below.
        TTvResourceFile f(std::make_unique<TPoisonedWhenFreed>(data));
        o.reset(f.Get(QStringLiteral("Teksty_przykladowe")));
    }
    auto* list = dynamic_cast<TResStringList*>(o.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Get(3001), QStringLiteral("Zażółć"));
    EXPECT_EQ(list->Get(3000), QStringLiteral("pol"));
    TMemoryStream copy;
    // A list read from a file must also be able to write itself again without that file.
    StreamPutObject(copy, list);
    copy.SetPosition(0);
    std::unique_ptr<TObject> back(StreamGetObject(copy));
    EXPECT_EQ(static_cast<TResStringList*>(back.get())->Get(3001), QStringLiteral("Zażółć"));
}

TEST(ResStringList, RunsOfKeys)
{
    RegisterTestTypes();
    QMap<int32_t, QString> texts;
    for (int k = 100; k < 105; ++k)
        texts.insert(k, QStringLiteral("tekst %1").arg(k));
    texts.insert(3000, QStringLiteral("pol"));
    // Replaces the text of 101 but keeps the key, so the run from 100 to 104 stays whole.
    texts.insert(101, QString());  // an empty text inside a run
    TResStringList built(texts);
    // Consecutive keys share one index entry with the first key and a count: 100 to 104 make one
    // entry of 5, and 3000 stands alone.
    ASSERT_EQ(built.Index.size(), 2u);
    EXPECT_EQ(built.Index[0].Key, 100);
    EXPECT_EQ(built.Index[0].Count, 5);
    EXPECT_EQ(built.Index[1].Key, 3000);
    EXPECT_EQ(built.Index[1].Count, 1);

    auto stream = std::make_unique<TMemoryStream>();
    TMemoryStream* raw = stream.get();
    QByteArray data;
    {
        TTvResourceFile f(std::move(stream));
        f.Put(&built, QStringLiteral("Teksty_przykladowe"));
        f.Flush();
        data = raw->Data();
    }
    TTvResourceFile f(std::make_unique<TMemoryStream>(data));
    std::unique_ptr<TObject> o(f.Get(QStringLiteral("teksty_przykladowe")));
    auto* list = dynamic_cast<TResStringList*>(o.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Get(100), QStringLiteral("tekst 100"));
    EXPECT_EQ(list->Get(101), QString());
    EXPECT_EQ(list->Get(104), QStringLiteral("tekst 104"));
    // 105 and 99 lie just outside the run. A key that is not there gives an empty text, the same
    // answer as for the stored empty text 101.
    EXPECT_EQ(list->Get(105), QString());
    EXPECT_EQ(list->Get(99), QString());
    EXPECT_EQ(list->Get(3000), QStringLiteral("pol"));
    QString text;
    list->Get(3000, text);
    EXPECT_EQ(text, QStringLiteral("pol"));
}

TEST(ResStringList, DamagedListsAreRefused)
{
    RegisterTestTypes();
    // type 52, block of 10 bytes: one text "ab" (4 + 4) and two spare bytes.
    const QByteArray block = Le(2) + QByteArray("a\0b\0", 4) + QByteArray(2, '\0');
    // Writes a list with one index entry: first key, count and offset. The block is always the
    // same 10 bytes, whatever size is claimed for it, so each case can falsify a single field.
    auto list = [&](int32_t blockSize, int32_t entries, int32_t key, int32_t count, int32_t offset) {
        return Le(52) + Le(blockSize) + block + Le(entries) + Le(key) + Le(count) + Le(offset);
    };
    struct { const char* Name; QByteArray Data; } cases[] = {
        {"block beyond the data", list(1000, 1, 1, 1, 0)},
        {"too many index entries", list(10, 5000, 1, 1, 0)},
        {"offset outside the block", list(10, 1, 1, 1, 11)},
        {"negative count", list(10, 1, 1, -1, 0)},
    };
    for (const auto& c : cases) {
        TMemoryStream s(c.Data);
        EXPECT_THROW(delete StreamGetObject(s), EReadError) << c.Name;
    }
    // An entry that claims more texts than the block holds fails on Get.
    TMemoryStream s(list(10, 1, 1, 50, 0));
    std::unique_ptr<TObject> o(StreamGetObject(s));
    auto* l = static_cast<TResStringList*>(o.get());
    EXPECT_EQ(l->Get(1), QStringLiteral("ab"));
    EXPECT_THROW(l->Get(40), EReadError);
}

// Runs the resource compiler and returns what it printed, standard output first and then the
// errors, so one search covers both. The exit code is stored only when asked for.
QString RunTool(const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.start(TVRES_EXE, args);
    // The limit of 30 seconds keeps a hanging tool from blocking the test run.
    p.waitForFinished(30000);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

TEST(ResourceCompiler, CompileAndDump)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("src.txt"), out = dir.filePath("out.res");
    QFile f(src);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Covers a comment line, two sections, numbers out of order, an empty text, and escapes for
    // quotes, line ends and a control character.
    f.write("# comment\n[strings Teksty]\n3000 \"eng\"\n7 \"Zażółć \\\"x\\\"\\r\\n\\x03\"\n8 \"\"\n\n[strings Inne]\n1 \"a\"\n");
    // Closed first, so that the text is on disk when the tool reads it.
    f.close();
    int rc = -1;
    RunTool({"compile", src, out}, &rc);
    ASSERT_EQ(rc, 0);
    const QString dump = RunTool({"dump", out}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(dump.contains(QStringLiteral("[Teksty] type 52"))) << dump.toStdString();
    // The dump lists the texts by number, so 8 follows 7 although 3000 came first in the source,
    // and it uses the same escapes as the source.
    EXPECT_TRUE(dump.contains(QStringLiteral("7 \"Zażółć \\\"x\\\"\\r\\n\\x03\"\n8 \"\"\n"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("3000 \"eng\"")));

    RegisterResourceTypes();
    TTvResourceFile res(std::make_unique<TMemoryStream>(LoadFileBytes(out)));
    std::unique_ptr<TObject> o(res.Get(QStringLiteral("teksty")));
    auto* list = dynamic_cast<TResStringList*>(o.get());
    ASSERT_NE(list, nullptr);
    // In the compiled list the escapes have become the characters themselves.
    EXPECT_EQ(list->Get(7), QStringLiteral("Zażółć \"x\"\r\n\x03"));
}

TEST(ResourceCompiler, SourceErrorsNameTheLine)
{
    QTemporaryDir dir;
    // The messages carry the line of the second, offending entry. The last case shows that section
    // keys are compared without regard to case.
    struct { const char* Name; const char* Source; const char* Message; } cases[] = {
        {"repeated number", "[strings T]\n1 \"a\"\n1 \"b\"\n", ":3: text 1 is given twice"},
        {"text outside a section", "1 \"a\"\n", ":1: a text before the first section"},
        {"missing quotes", "[strings T]\n1 a\n", ":2: the text must stand in double quotes"},
        {"repeated key", "[strings T]\n[strings t]\n", ":2: the key t is used twice"},
    };
    for (const auto& c : cases) {
        const QString src = dir.filePath("bad.txt");
        QFile f(src);
        // The cases share one file name, so the previous source has to be cut away.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.Source);
        f.close();
        int rc = 0;
        const QString msg = RunTool({"compile", src, dir.filePath("bad.res")}, &rc);
        EXPECT_EQ(rc, 1) << c.Name;
        EXPECT_TRUE(msg.contains(QString::fromUtf8(c.Message))) << c.Name << ": " << msg.toStdString();
        // A failed run must leave no result behind, not even a partial one.
        EXPECT_FALSE(QFile::exists(dir.filePath("bad.res"))) << c.Name;
    }
}

TEST(ResourceCompiler, ShippedSourceHasTheLanguageText)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("zasoby.res");
    int rc = -1;
    RunTool({"compile", TEXTUI_RESOURCE_SOURCE, out}, &rc);
    ASSERT_EQ(rc, 0);
    RegisterResourceTypes();
    TTvResourceFile res(std::make_unique<TMemoryStream>(LoadFileBytes(out)));
    std::unique_ptr<TObject> o(res.Get(QStringLiteral("Teksty_przykladowe")));
    auto* list = dynamic_cast<TResStringList*>(o.get());
    ASSERT_NE(list, nullptr);
    // Text 3000 is the language code by which the program chooses its translations; its case does
    // not matter here.
    EXPECT_EQ(list->Get(3000).toLower(), QStringLiteral("pol"));
}

}  // namespace
