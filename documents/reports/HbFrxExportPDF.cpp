/*
 * Writes the pages of a report as a PDF document: plain memos become text in embedded font
 * subsets, lines and shapes become vector paths, and other views are drawn to a bitmap and stored
 * as JPEG. A run goes from ShowModal through Start, then StartPage, ExportObject and FinishPage
 * for the pages, to Finish, which writes what had to wait for the last page: fonts, page tree,
 * outline, links and offset table. Drawing operators gather in OutStream and whole objects in
 * FOut; blocks of FOut and compressed page streams leave in order through FPending. Offsets stay
 * relative to their block until that block is written.
 */
#include "documents/reports/HbFrxExportPDF.h"
#include "platform/rtl/AtomicFileStream.h"

#include "platform/pdf/PdfDeflate.h"
#include "platform/report/DrawText.h"
#include "platform/report/TrueTypeSubset.h"
#include "platform/rtl/Streams.h"
#include "documents/reports/HbFrxClass.h"
#include "documents/reports/HbFrxExportPDFDialog.h"
#include "platform/rtl/Format.h"

#include "platform/rtl/Exceptions.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <QUrl>
#include <QUuid>
#include <cmath>
#include <future>
#include <mutex>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <new>
#include <string_view>
#include <typeinfo>
#include <zlib.h>

namespace {

// Points in a millimetre, 72 / 25.4. Page margins are in millimetres; view positions are in pixels
// of 1/96 inch and are turned into points by 0.75 instead.
constexpr double kMmToPt = 2.8346456692913384;

// Fills a password up to 32 bytes and is hashed into the user entry. A reader derives the same key
// only from the same 32 bytes, so not one of them may change.
const char kPadding[32] = {'\x28', '\xBF', '\x4E', '\x5E', '\x4E', '\x75', '\x8A', '\x41', '\x64', '\x00', '\x4E',
                           '\x56', '\xFF', '\xFA', '\x01', '\x08', '\x2E', '\x2E', '\x00', '\xB6', '\xD0', '\x68',
                           '\x3E', '\x80', '\x2F', '\x0C', '\xA9', '\xFE', '\x64', '\x53', '\x69', '\x7A'};

QByteArray Md5(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5);
}

// RC4 in place. The cipher is its own inverse and keeps the length, which is why callers may write
// a stream's Length before encrypting it. The key must not be empty, as its bytes are picked
// modulo its length.
void Rc4(const QByteArray& key, char* data, size_t size)
{
    uint8_t s[256];
    // The table starts as the identity and is then shuffled by the key, whose bytes repeat as
    // often as needed to cover the 256 steps.
    for (int i = 0; i < 256; ++i)
        s[i] = uint8_t(i);
    const int klen = int(key.size());
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + uint8_t(key[i % klen])) & 0xFF;
        std::swap(s[i], s[j]);
    }
    int i = 0, j = 0;
    // One key stream byte is drawn for each data byte and XORed into it, so the state depends on
    // how much has been processed: a buffer must be encrypted in one call, not in pieces.
    for (size_t n = 0; n < size; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        data[n] = char(uint8_t(data[n]) ^ s[(s[i] + s[j]) & 0xFF]);
    }
}

// Takes the data by value, so the caller's array stays as it was and the encrypted copy is
// returned.
QByteArray Rc4(const QByteArray& key, QByteArray data)
{
    Rc4(key, data.data(), size_t(data.size()));
    return data;
}

// Gives exactly 32 bytes: a password of 3 bytes is followed by the first 29 of kPadding, an empty
// one is the whole of kPadding, and one of 32 bytes or more is cut at 32 and gets no padding.
QByteArray PadPassword(const QByteArray& password)
{
    QByteArray p = password.left(32);
    p.append(kPadding, 32 - p.size());
    return p;
}

// The characters of PDFDocEncoding's codes 0x18-0x1F and 0x80-0xA0; the
// other codes are those of Latin-1 (0xAD and 0x7F-0x9F having none of their own).
constexpr char16_t kPdfDocLow[8] = {0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC};
// The index is the code minus 0x80: U+0141 stands at index 21 and so has code 0x95. Index 31, code
// 0x9F, has no character and holds 0, which frxPDFDocEncode takes care not to match.
constexpr char16_t kPdfDocHigh[33] = {0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039,
                                      0x203A, 0x2212, 0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A,
                                      0x2122, 0xFB01, 0xFB02, 0x0141, 0x0152, 0x0160, 0x0178, 0x017D, 0x0131,
                                      0x0142, 0x0153, 0x0161, 0x017E, 0x0000, 0x20AC};

// Makes bytes fit between the parentheses of a PDF literal string. Encrypted strings pass through
// here too, so the input may hold arbitrary bytes, zero included, and the size is passed rather
// than found from a terminator.
std::string EscapeLiteral(const char* data, size_t size)
{
    std::string out;
    out.reserve(size + 8);
    for (size_t i = 0; i < size; ++i) {
        const char c = data[i];
        switch (c) {
        // Line ends must be escaped, not just the delimiters: a reader turns a raw carriage return
        // in a literal string into a line feed, and an encrypted string changed by one byte would
        // decrypt wrongly from then on or lose its length.
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '(': out += "\\("; break;
        case ')': out += "\\)"; break;
        case '\\': out += "\\\\"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

constexpr char kHex[] = "0123456789ABCDEF";

// Four upper-case hex digits of the low 16 bits, higher bits being dropped: 0x20AC gives 20AC. A
// code point above 0xFFFF must be split into surrogates first. A template, since it serves both
// std::string and the byte buffer of TfrxPDFBuffer.
template <class Out>
void AppendHex4(Out& out, unsigned v)
{
    char b[4] = {kHex[(v >> 12) & 0xF], kHex[(v >> 8) & 0xF], kHex[(v >> 4) & 0xF], kHex[v & 0xF]};
    out.append(b, 4);
}

// Tells the faces that are kept as one regular PDF font whatever the style. GetGlobalFont strips
// bold and italic from them, GetFontName adds no style suffix, and ExportMemoText imitates the
// style with a stroke and a slant; the three must agree on this list.
bool IsSimulatedFace(const QString& name)
{
    // Both an ordinary M and the full-width M (U+FF2D) can start a listed name. Other names leave
    // here without a string compare, which matters because this is asked for each memo with text.
    if (name.isEmpty() || (name[0] != QLatin1Char('M') && name[0] != QChar(0xFF2D)))
        return false;
    static const QString names[] = {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ Ｐゴシック"),
                                    QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ Ｐ明朝"),
                                    QStringLiteral("MS UI Gothic")};
    for (const QString& n : names)
        if (n == name)
            return true;
    return false;
}

// Whether obj is of the class T itself, told by the one type_info object the
// program has for T: typeid's own compare also compares the names whenever
// the classes differ. False may still be T (a class known in two shared
// objects), so whoever gets false asks dynamic_cast.
template <class T, class V>
bool IsExactly(const V& obj)
{
    // Compares addresses, which is cheap but one-sided: true is certain, false is not. typeid(obj)
    // gives the object's real class because V is a polymorphic type passed by reference.
    return &typeid(obj) == &typeid(T);
}

// The view as T: most views are of the class itself, which a compare of the
// type tells without walking the class hierarchy.
template <class T, class V>
T* ViewAs(V& obj)
{
    // An exact match makes the static_cast valid without a run-time search; derived classes, and
    // classes known by a second type_info object, are left to dynamic_cast, which gives null for a
    // view that is no T.
    if (IsExactly<T>(obj))
        return static_cast<T*>(&obj);
    return dynamic_cast<T*>(&obj);
}

// The view as a memo; a line or a shape, the other views of a form, is none
// and needs no walk of the class hierarchy to say so.
TfrxMemoView* AsMemo(TfrxView& obj)
{
    // Both classes can be cast statically to TfrxMemoView once the exact type is known. The order
    // of tests goes from the cheap address compares to the dynamic_cast that settles the remaining
    // classes.
    if (IsExactly<TfrxMemoView>(obj) || IsExactly<THbFrxMemoView>(obj))
        return static_cast<TfrxMemoView*>(&obj);
    if (IsExactly<TfrxLineView>(obj) || IsExactly<TfrxShapeView>(obj))
        return nullptr;
    return dynamic_cast<TfrxMemoView*>(&obj);
}

// How far ahead of the view being written its page's views are fetched, and
// how much of each.
constexpr size_t kPrefetchAhead = 3;
// PrefetchView steps through this in strides of 64 bytes, so 512 bytes are eight prefetches a
// view.
constexpr size_t kPrefetchBytes = 512;

// Halves to even, as the report engine rounds pixels.
double RoundEven(double v)
{
    // nearbyint follows the current rounding mode, which is to nearest even unless changed: 0.5
    // gives 0, 1.5 gives 2 and 2.5 gives 2. std::round would give 1 and 3 for the first and last
    // and move text by a pixel.
    return std::nearbyint(v);
}

// libjpeg's destination with its own buffer and the array it empties into. mgr must stay the first
// member: libjpeg hands back a pointer to it, and the callbacks cast that pointer to the whole
// struct.
struct JpegDest {
    jpeg_destination_mgr mgr;
    std::vector<JOCTET> buffer;
    QByteArray* out;
};

// Run by jpeg_start_compress; offers the whole buffer as free room before the first byte is
// produced.
void JpegInit(j_compress_ptr cinfo)
{
    auto* d = reinterpret_cast<JpegDest*>(cinfo->dest);
    d->mgr.next_output_byte = d->buffer.data();
    d->mgr.free_in_buffer = d->buffer.size();
}

boolean JpegEmpty(j_compress_ptr cinfo)
{
    auto* d = reinterpret_cast<JpegDest*>(cinfo->dest);
    // The whole buffer is taken, whatever free_in_buffer says: libjpeg calls this when the buffer
    // is full and leaves the two counters out of date at that moment.
    d->out->append(reinterpret_cast<const char*>(d->buffer.data()), qsizetype(d->buffer.size()));
    d->mgr.next_output_byte = d->buffer.data();
    d->mgr.free_in_buffer = d->buffer.size();
    // TRUE tells libjpeg that there is room again. FALSE would suspend the compressor, and
    // jpeg_write_scanlines in EncodeJpeg would then return without taking its row.
    return TRUE;
}

// Run by jpeg_finish_compress for the last, partly filled buffer: with 65536 bytes of room and
// 60000 still free, the first 5536 are appended.
void JpegTerm(j_compress_ptr cinfo)
{
    auto* d = reinterpret_cast<JpegDest*>(cinfo->dest);
    d->out->append(reinterpret_cast<const char*>(d->buffer.data()),
                   qsizetype(d->buffer.size() - d->mgr.free_in_buffer));
}

struct JpegError {
    jpeg_error_mgr mgr;
};

// libjpeg requires that error_exit does not return, so the message is turned into an exception,
// which EncodeJpeg's catch sees for errors raised while compressing.
[[noreturn]] void JpegFail(j_common_ptr cinfo)
{
    char msg[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, msg);
    throw EInOutError(QString::fromLatin1(msg));
}

// A three-component JPEG of an RGB888 image.
QByteArray EncodeJpeg(const QImage& img, int quality)
{
    QByteArray out;
    jpeg_compress_struct cinfo;
    JpegError err;
    // The error manager has to be in place before jpeg_create_compress, which may itself report an
    // error through it.
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    jpeg_create_compress(&cinfo);
    // dest and its buffer live in this function and are used by libjpeg until
    // jpeg_finish_compress, so both must outlast the calls below.
    JpegDest dest;
    dest.buffer.resize(65536);
    dest.out = &out;
    dest.mgr.init_destination = JpegInit;
    dest.mgr.empty_output_buffer = JpegEmpty;
    dest.mgr.term_destination = JpegTerm;
    cinfo.dest = &dest.mgr;
    try {
        cinfo.image_width = JDIMENSION(img.width());
        cinfo.image_height = JDIMENSION(img.height());
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        // The defaults depend on in_color_space, so it is set first; the quality comes after,
        // because jpeg_set_defaults would reset the quantization tables.
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, quality, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < cinfo.image_height) {
            // Rows are fetched one by one because QImage pads each to a multiple of four bytes: an
            // RGB888 image 303 pixels wide has 909 bytes of data in rows of 912. The const_cast
            // serves libjpeg's signature; input rows are not written to.
            JSAMPROW row = const_cast<JSAMPROW>(img.constScanLine(int(cinfo.next_scanline)));
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
    } catch (...) {
        // Frees libjpeg's memory before the error goes on; the compressor has no destructor that
        // would do it.
        jpeg_destroy_compress(&cinfo);
        throw;
    }
    jpeg_destroy_compress(&cinfo);
    return out;
}

// Fonts and pictures are tens of kilobytes: a smaller match table than
// zlib's default is as good for them, and a reset between streams clears less.
constexpr int kDeflateMemLevel = 6;

// Compresses data into out as one zlib stream, with the settings z was initialized with. out is
// resized, not replaced, so a string passed again and again keeps its room.
void DeflateLevel1(z_stream* z, const std::string& data, std::string& out)
{
    deflateReset(z);
    // deflateBound gives the largest size the result can have with these settings, so the single
    // deflate call with Z_FINISH has room to end the stream and no loop is needed. It must be
    // asked after the reset.
    out.resize(deflateBound(z, uLong(data.size())));
    z->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z->avail_in = uInt(data.size());
    z->next_out = reinterpret_cast<Bytef*>(out.data());
    z->avail_out = uInt(out.size());
    deflate(z, Z_FINISH);
    // avail_out is what was left unused of the bound; cutting it off leaves the exact length of
    // the stream.
    out.resize(out.size() - z->avail_out);
}

// A form's run writes the same font subsets again and again (its texts use
// the same glyphs): the deflated bytes of the last few are kept by their
// exact input, so a subset is compressed once per process. Deflating is
// deterministic, so the bytes written are what a new deflate would give.
class TFontDeflateCache {
public:
    template <class F>
    std::string Get(const std::string& ARaw, F&& ADeflate)
    {
        {
            // The lock is held for the search and again for the insert, but not while deflating,
            // so that a long compression does not hold up other threads. Two threads may therefore
            // compress the same input and both store it; a search then finds the first, with equal
            // bytes.
            std::lock_guard<std::mutex> g(FLock);
            for (const auto& [raw, deflated] : FItems)
                if (raw == ARaw)
                    return deflated;
        }
        std::string deflated = ADeflate();
        // A large input is compressed and returned without being kept. With at most 8 items of up
        // to 4 MiB of raw data, the raw side of the cache stays within 32 MiB.
        if (ARaw.size() > kMaxItemBytes)
            return deflated;
        std::lock_guard<std::mutex> g(FLock);
        // The oldest entry goes first, by time of insertion: being found again does not move an
        // entry back. Results are returned as copies, so erasing one here cannot hurt a caller.
        if (FItems.size() >= kMaxItems)
            FItems.erase(FItems.begin());
        FItems.emplace_back(ARaw, deflated);
        return deflated;
    }

private:
    // The byte limit is on the raw data, 4 << 20 or 4 MiB, not on the deflated size.
    static constexpr size_t kMaxItems = 8, kMaxItemBytes = size_t(4) << 20;
    std::mutex FLock;
    std::vector<std::pair<std::string, std::string>> FItems;
};

// Made at the first call and shared by the exporters of the process; the language guarantees that
// concurrent first calls build it once.
TFontDeflateCache& FontDeflateCache()
{
    static TFontDeflateCache cache;
    return cache;
}

// The deflated bytes stay in the deflater each thread keeps, valid until its
// next call: its tables and a page's worth of room are made once.
std::string_view DeflateContent(const std::string& data)
{
    // One deflater per thread, so workers and the exporting thread never share its buffer. The
    // view returned must be copied out before the same thread comes here again, as both
    // PutContentObject and ContentObject do.
    thread_local TPdfDeflater z;
    return z.Compress(data.data(), data.size());
}

// One core is left to the thread that builds the pages, and the count is held between 1 and 6: 4
// cores give 3 workers, 16 give 6. A result of 1 makes FinishPage compress in place, without the
// pool. Fixed at the first call.
int ContentWorkers()
{
    static const int n = std::clamp(QThread::idealThreadCount() - 1, 1, 6);
    return n;
}

QThreadPool& ContentPool()
{
    // The pool is allocated once and not deleted, so no destructor waits for its threads when the
    // program's static objects go. Idle threads end by themselves after 5000 milliseconds.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(ContentWorkers());
        p->setExpiryTimeout(5000);
        return p;
    }();
    return *pool;
}

// A page content stream object of raw content or of its deflated data,
// encrypted with the object's key when one is given, written at the end of out.
void PutContentObject(TfrxPDFBuffer& out, int number, std::string_view data, size_t rawSize, bool compressed,
                      const QByteArray& key)
{
    // The number is part of the bytes, so it has to be the one NewObject gave, and the key has to
    // be ObjectKey of that same number.
    out.Int(number) << " 0 obj\r\n";
    if (compressed) {
        out << "<< /Filter /FlateDecode /Length ";
        // Length is taken before encryption, which is right because RC4 does not change it.
        // Length1 records the size before deflating.
        out.Int((long long)data.size()) << " /Length1 ";
        out.Int((long long)rawSize) << " >>\r\nstream\r\n";
    } else {
        out << "<< /Length ";
        out.Int((long long)data.size()) << " >>\r\nstream\r\n";
    }
    if (!data.empty()) {
        // The data is copied first and encrypted in its place in out: the view may point into the
        // thread's deflater or the caller's string, neither of which may be altered. An empty
        // stream skips both steps.
        char* const at = out.Data.Extend(data.size());
        std::memcpy(at, data.data(), data.size());
        if (!key.isEmpty())
            Rc4(key, at, data.size());
    }
    // This line end parts the compressed bytes from the endstream keyword and is not counted in
    // Length.
    if (compressed)
        out << "\r\n";
    out << "endstream\r\nendobj\r\n";
}

// A page content stream object, deflated when asked, at the end of out.
void PutContentObject(TfrxPDFBuffer& out, int number, const std::string& raw, bool compressed, const QByteArray& key)
{
    // The view refers either to the deflater of this thread or to raw itself, and both last until
    // the call below has copied the bytes.
    const std::string_view data = compressed ? DeflateContent(raw) : std::string_view(raw);
    PutContentObject(out, number, data, raw.size(), compressed, key);
}

// The same as a string of its own, for a worker.
std::string ContentObject(int number, const std::string& raw, bool compressed, const QByteArray& key)
{
    const std::string_view data = compressed ? DeflateContent(raw) : std::string_view(raw);
    TfrxPDFBuffer out;
    // 128 bytes on top of the data leave room for the object header, the dictionary and the
    // closing keywords, so the copy normally needs one allocation.
    out.Data.reserve(data.size() + 128);
    PutContentObject(out, number, data, raw.size(), compressed, key);
    // Works on local data and the thread's own deflater alone, so it can run on a worker while the
    // exporter goes on to other pages.
    return out.Data.Take();
}

} // namespace

// ---------------------------------------------------------------- numbers

std::string frxFloat2(double v)
{
    TfrxPDFBuffer b;
    b.Num(v);
    return b.Data.Take();
}

// Writes the decimal digits from the end of a local buffer and appends them in one go. 24
// characters suffice, as a 64-bit value has at most 19 digits when signed, plus the minus.
TfrxPDFBuffer& TfrxPDFBuffer::Int(long long v)
{
    char buf[24];
    int p = 24;
    const bool neg = v < 0;
    // The magnitude is formed in unsigned arithmetic, so the smallest long long, whose negation
    // does not fit a long long, is written correctly too.
    unsigned long long u = neg ? 0ull - (unsigned long long)v : (unsigned long long)v;
    // A do loop, so that 0 gives the digit 0 rather than nothing.
    do {
        buf[--p] = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (neg)
        buf[--p] = '-';
    Data.append(buf + p, size_t(24 - p));
    return *this;
}

// Writes v with exactly two decimals and no exponent, which PDF numbers do not allow. The value is
// turned into whole hundredths, its length is worked out first, and the text is then filled in
// backwards: -12.345 becomes 1235 hundredths and is written as -12.35.
TfrxPDFBuffer& TfrxPDFBuffer::Num(double v)
{
    // Decimal rounding of the two-decimal text, halves away from zero.
    static const char digits2[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                  "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                  "8081828384858687888990919293949596979899";
    double a = (v < 0 ? -v : v) * 100.0;
    // Written as a negated compare so that a NaN, for which every compare is false, is caught
    // along with values too large for the conversion. Both are written as 0.00.
    if (!(a < 9e17))
        a = 0;
    // below 2^63: the signed conversion is one instruction
    const uint64_t n = uint64_t((long long)(a + 0.5 + 1e-7));
    // No minus on a value that rounds to zero: -0.004 is written as 0.00.
    const bool neg = v < 0 && n != 0;
    uint64_t whole = n / 100;
    const unsigned frac = unsigned(n - whole * 100);
    // The whole part's length first (most numbers of a page have one to
    // four digits), then the text in place from its end.
    size_t len = whole < 10 ? 1 : whole < 100 ? 2 : whole < 1000 ? 3 : 4;
    for (uint64_t t = whole / 10000; t != 0; t /= 10)
        ++len;
    // The point and two decimals make three characters, the sign one more when there is one.
    const size_t total = len + 3 + (neg ? 1 : 0);
    char* const out = Data.Extend(total);
    out[0] = '-';   // overwritten by a digit when not negative
    char* q = out + total - 3;
    q[0] = '.';
    q[1] = digits2[2 * frac];
    q[2] = digits2[2 * frac + 1];
    // Two digits a round, from the right: 12345 writes 45, then 23, and leaves 1 for the
    // single-digit case below, which lands directly before them.
    while (whole >= 100) {
        const unsigned d = unsigned(whole % 100);
        whole /= 100;
        q -= 2;
        q[0] = digits2[2 * d];
        q[1] = digits2[2 * d + 1];
    }
    if (whole >= 10) {
        q -= 2;
        q[0] = digits2[2 * whole];
        q[1] = digits2[2 * whole + 1];
    } else {
        q[-1] = char('0' + whole);
    }
    return *this;
}

// ---------------------------------------------------------------- fonts

TfrxPDFFont::TfrxPDFFont(const TFont& font)
    : SourceFont(font)
{
    // One em is 1000 pixels: advances are thousandths of an em.
    SourceFont.Size = int(std::lround(750.0 * 96 / font.PixelsPerInch));
    Face = frxFindFontFace(font.Name, font.Style & fsBold, font.Style & fsItalic);
    if (!Face)
        throw EInOutError(QStringLiteral("No font is installed"));
    // One flag for each glyph index from 0 to NumGlyphs, and at least two. RemapInto keeps a
    // pointer to these bytes while NoteGlyph writes to them, so the vector must not be resized
    // after this.
    FUsed.assign(size_t(std::max(Face->NumGlyphs, 1)) + 1, 0);
}

namespace {

// Two hex digits of every byte value, upper case: a glyph index is two pairs.
struct THexPairs {
    char Pair[256][2];
    constexpr THexPairs() : Pair()
    {
        for (int b = 0; b < 256; ++b) {
            Pair[b][0] = kHex[b >> 4];
            Pair[b][1] = kHex[b & 0xF];
        }
    }
};
constexpr THexPairs kHexPairs;

} // namespace

// Records the first use of a glyph. UsedAlphabet, Widths and UsedAlphabetUnicode run in parallel,
// and WriteFont reads them by a common index, so an entry goes into all three together. If two
// characters share a glyph, the one met first is the one that text copied from the document
// yields.
void TfrxPDFFont::NoteGlyph(uint16_t glyph, uint32_t lookup, char32_t cp)
{
    FUsed[glyph] = 1;
    UsedAlphabet.push_back(glyph);
    // The low 16 bits of the lookup value are the advance, the high 16 the glyph index.
    Widths.push_back(int(lookup & 0xFFFF));
    UsedAlphabetUnicode.push_back(cp);
}

void TfrxPDFFont::RemapString(const QString& text, bool rightToLeft, std::string& hexOut)
{
    const size_t start = hexOut.size();
    // Four digits for each UTF-16 unit is the upper bound; a surrogate pair is one glyph and needs
    // only four for its two units. For three units holding one pair, 12 bytes are reserved, 8 are
    // written, and the last resize drops the rest.
    hexOut.resize(start + 4 * size_t(text.size()));
    char* end = RemapInto(text, rightToLeft, hexOut.data() + start);
    hexOut.resize(size_t(end - hexOut.data()));
}

void TfrxPDFFont::RemapString(const QString& text, bool rightToLeft, TfrxPDFBytes& hexOut)
{
    const size_t start = hexOut.size();
    // The pointer from Extend is written through until RemapInto returns, so nothing may be
    // appended to hexOut in between. Truncate then gives back the room that surrogate pairs did
    // not need.
    char* begin = hexOut.Extend(4 * size_t(text.size()));
    char* end = RemapInto(text, rightToLeft, begin);
    hexOut.Truncate(start + size_t(end - begin));
}

// Writes the glyph indexes of text as hex digits from out on and returns the end of what was
// written. The caller must provide 4 bytes for each UTF-16 unit. Noting the glyphs as they are
// written is what gives WriteFont its subset, so text shown with this font has to pass through
// here.
char* TfrxPDFFont::RemapInto(const QString& text, bool rightToLeft, char* out)
{
    const QChar* s = text.constData();
    const qsizetype n = text.size();
    // FUsed never changes its size: its bytes stay where they are.
    const uint8_t* used = FUsed.data();
    const size_t usedCount = FUsed.size();
    auto one = [&](char32_t cp) {
        const uint32_t v = Face->Lookup(cp);
        const uint16_t g = uint16_t(v >> 16);
        // NoteGlyph sets the flag this pointer reads, so a glyph repeated later in the same text
        // is skipped. An index beyond the flags is still written as text but not noted.
        if (g < usedCount && !used[g])
            NoteGlyph(g, v, cp);
        std::memcpy(out, kHexPairs.Pair[g >> 8], 2);
        std::memcpy(out + 2, kHexPairs.Pair[g & 0xFF], 2);
        out += 4;
    };
    if (!rightToLeft) {
        for (qsizetype i = 0; i < n;) {
            const char16_t c = s[i].unicode();
            // Characters outside the surrogate range are code points as they are and skip the
            // decoder; for the others frxNextCodePoint moves i forward itself.
            if (!QChar::isSurrogate(c)) {
                ++i;
                one(c);
            } else {
                one(frxNextCodePoint(s, n, i));
            }
        }
    } else {
        // Right-to-left text is reversed by code points, not by UTF-16 units: swapping the halves
        // of a surrogate pair would give two invalid characters.
        std::vector<char32_t> cps;
        for (qsizetype i = 0; i < n;)
            cps.push_back(frxNextCodePoint(s, n, i));
        for (auto it = cps.rbegin(); it != cps.rend(); ++it)
            one(*it);
    }
    return out;
}

// Turns a password into PDFDocEncoding, one byte a character. All or nothing: at the first
// character without a code, such as U+0105, out is emptied, missing receives the character if it
// is given, and the result is false. Empty text succeeds with an empty array.
bool frxPDFDocEncode(const QString& text, QByteArray& out, QChar* missing)
{
    out.clear();
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        int code = -1;
        // The codes that equal the character's own number: tab, line feed, carriage return,
        // printable ASCII and the upper part of Latin-1. What falls through is looked up in the
        // two tables, each loop stopping as soon as a code is found.
        if (c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFF && c != 0xAD))
            code = c;
        for (int i = 0; code < 0 && i < 8; ++i)
            if (kPdfDocLow[i] == c)
                code = 0x18 + i;
        for (int i = 0; code < 0 && i < 33; ++i)
            if (kPdfDocHigh[i] == c && c != 0)
                code = 0x80 + i;
        if (code < 0) {
            if (missing)
                *missing = qc;
            out.clear();
            return false;
        }
        out.append(char(code));
    }
    return true;
}

// ---------------------------------------------------------------- filter

TfrxPDFOutlineNode::~TfrxPDFOutlineNode()
{
    // siblings freed one after another, not by a recursion as long as the list
    std::unique_ptr<TfrxPDFOutlineNode> next = std::move(Next);
    // The move takes the following node out before the current one is deleted, so each node is
    // destroyed with an empty Next and its destructor does not go further along the list.
    while (next)
        next = std::move(next->Next);
}

// Sets up the zlib stream that Deflate resets and reuses for fonts and character maps until the
// destructor ends it.
THbfrxPDFExport::THbfrxPDFExport()
{
    DefaultExt = QStringLiteral(".pdf");
    Creator = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    auto* z = new z_stream;
    // Zeroed so that zlib sees null allocator pointers and uses its own.
    memset(z, 0, sizeof(z_stream));
    // Level 1 favours speed. The window bits of 15 without an offset select the zlib format with
    // its header, which is what FlateDecode expects; a raw or gzip stream would not be readable.
    deflateInit2(z, 1, Z_DEFLATED, 15, kDeflateMemLevel, Z_DEFAULT_STRATEGY);
    FZ = z;
}

THbfrxPDFExport::~THbfrxPDFExport()
{
    auto* z = static_cast<z_stream*>(FZ);
    deflateEnd(z);
    delete z;
}

// Keeps the known permission bits and works out from them the number written as P in the
// encryption dictionary. -64 is 0xFFFFFFC0: the low six bits are clear, the higher ones set. The
// flags are moved up two places into the clear part, so flag value 1 gives -60. The number also
// goes into the document key, so it must be settled before Start.
void THbfrxPDFExport::SetProtectionFlags(TfrxPDFEncBits flags)
{
    FProtectionFlags = flags & frxAllPDFEncBits;
    FEncBits = -64 + 4 * FProtectionFlags;
}

QString THbfrxPDFExport::GetDescription() const
{
    return QStringLiteral("Plik PDF");
}

// Fills the dialog from the settings, runs it and stores the answers back, then asks for the file
// name. mrOk means that Start may follow.
TModalResult THbfrxPDFExport::ShowModal()
{
    if (Title.isEmpty() && Report)
        Title = Report->Name;
    // With a target stream there is nothing to ask: the settings stay as the caller made them and
    // no dialog is built.
    if (Stream)
        return mrOk;
    // Taken anew from the report's preview at each call, so a value set beforehand does not
    // survive when the dialog is shown. Without a report it is true.
    Outline = Report ? Report->PreviewOutlineVisible : true;

    THbfrxPDFExportDialog dlg;
    // A slave export chooses its own temporary file in Start, so neither opening the result nor a
    // save dialog is offered.
    if (SlaveExport) {
        dlg.OpenCB->setVisible(false);
        OpenAfterExport = false;
    }
    QString saveName = FileName;
    // Proposes the report's own file name with the PDF extension, but only if no name was set.
    if (saveName.isEmpty() && !SlaveExport && Report && !Report->FileName.isEmpty())
        saveName = QFileInfo(Report->FileName).completeBaseName() + DefaultExt;

    dlg.QualityE->setText(QString::number(Quality));
    dlg.OpenCB->setChecked(OpenAfterExport);
    dlg.CompressedCB->setChecked(Compressed);
    dlg.EmbeddedCB->setChecked(EmbeddedFonts);
    dlg.PrintOptCB->setChecked(PrintOptimized);
    dlg.OutlineCB->setChecked(Outline);
    // The choice can be taken away but not added: with the outline hidden in the preview, the box
    // is both clear and disabled.
    dlg.OutlineCB->setEnabled(Outline);
    dlg.BackgrCB->setChecked(Background);
    if (!PageNumbers.isEmpty()) {
        dlg.PageNumbersE->setText(PageNumbers);
        dlg.PageNumbersRB->setChecked(true);
    }
    dlg.OwnerPasswordE->setText(OwnerPassword);
    dlg.UserPasswordE->setText(UserPassword);
    // The flags are bit numbers, so 1 << ePrint is the mask; the same masks are put together again
    // after the dialog.
    dlg.PrintCB->setChecked(FProtectionFlags & (1 << ePrint));
    dlg.ModifyCB->setChecked(FProtectionFlags & (1 << eModify));
    dlg.CopyCB->setChecked(FProtectionFlags & (1 << eCopy));
    dlg.AnnotCB->setChecked(FProtectionFlags & (1 << eAnnot));
    dlg.TitleE->setText(Title);
    dlg.AuthorE->setText(Author);
    dlg.SubjectE->setText(Subject);
    dlg.KeywordsE->setText(Keywords);
    dlg.CreatorE->setText(Creator);
    dlg.ProducerE->setText(Producer);
    dlg.HideToolbarCB->setChecked(HideToolbar);
    dlg.HideMenubarCB->setChecked(HideMenubar);
    dlg.HideWindowUICB->setChecked(HideWindowUI);
    dlg.FitWindowCB->setChecked(FitWindow);
    dlg.CenterWindowCB->setChecked(CenterWindow);
    dlg.PrintScalingCB->setChecked(PrintScaling);

    // DialogExec, when set, stands in for the modal loop and works on the same filled dialog, so
    // the code below reads its answers from the same controls.
    TModalResult result = DialogExec ? DialogExec(dlg) : (dlg.exec() == QDialog::Accepted ? mrOk : mrCancel);
    if (result != mrOk)
        return result;

    OwnerPassword = dlg.OwnerPasswordE->text();
    UserPassword = dlg.UserPasswordE->text();
    TfrxPDFEncBits flags = 0;
    if (dlg.PrintCB->isChecked())
        flags |= 1 << ePrint;
    if (dlg.ModifyCB->isChecked())
        flags |= 1 << eModify;
    if (dlg.CopyCB->isChecked())
        flags |= 1 << eCopy;
    if (dlg.AnnotCB->isChecked())
        flags |= 1 << eAnnot;
    // Goes through the setter so that FEncBits follows the flags.
    SetProtectionFlags(flags);
    // Cleared first, so an old page list does not stay in force when another choice of pages is
    // made.
    PageNumbers.clear();
    CurPage = dlg.CurPageRB->isChecked();
    if (dlg.PageNumbersRB->isChecked())
        PageNumbers = dlg.PageNumbersE->text();
    OpenAfterExport = dlg.OpenCB->isChecked();
    Compressed = dlg.CompressedCB->isChecked();
    EmbeddedFonts = dlg.EmbeddedCB->isChecked();
    PrintOptimized = dlg.PrintOptCB->isChecked();
    Outline = dlg.OutlineCB->isChecked();
    Background = dlg.BackgrCB->isChecked();
    const int quality = StrToInt(dlg.QualityE->text());
    // Checked before Quality is assigned, so a number out of range leaves the old quality in place
    // and ends the call with an exception.
    if (quality < 1 || quality > 100)
        throw EConvertError(QStringLiteral("Jakość JPEG musi być liczbą od 1 do 100."));
    Quality = quality;
    Title = dlg.TitleE->text();
    Author = dlg.AuthorE->text();
    Subject = dlg.SubjectE->text();
    Keywords = dlg.KeywordsE->text();
    Creator = dlg.CreatorE->text();
    Producer = dlg.ProducerE->text();
    HideToolbar = dlg.HideToolbarCB->isChecked();
    HideMenubar = dlg.HideMenubarCB->isChecked();
    HideWindowUI = dlg.HideWindowUICB->isChecked();
    FitWindow = dlg.FitWindowCB->isChecked();
    CenterWindow = dlg.CenterWindowCB->isChecked();
    PrintScaling = dlg.PrintScalingCB->isChecked();

    // The name is asked for last, after the settings have been stored: giving up here returns
    // mrCancel but keeps the answers of the first dialog.
    if (!SlaveExport) {
        QString chosen;
        if (SaveDialog) {
            chosen = SaveDialog(DefaultPath, saveName);
        } else {
            QFileDialog save(nullptr, QString(), DefaultPath);
            save.setAcceptMode(QFileDialog::AcceptSave);
            // The suffix is passed without its dot, .pdf becoming pdf.
            save.setDefaultSuffix(DefaultExt.mid(1));
            save.setNameFilter(QStringLiteral("PDF (*%1)").arg(DefaultExt));
            if (!OverwritePrompt)
                save.setOption(QFileDialog::DontConfirmOverwrite, true);
            save.selectFile(saveName);
            if (save.exec() == QDialog::Accepted && !save.selectedFiles().isEmpty())
                chosen = save.selectedFiles().first();
        }
        if (chosen.isEmpty())
            return mrCancel;
        FileName = chosen;
    }
    return mrOk;
}

// Forgets what belongs to one document. Start calls it before writing and Finish after, so neither
// a failed nor a finished export leaves fonts, object numbers or images to the next.
void THbfrxPDFExport::Clear()
{
    // FPageFonts points into the fonts owned by FFonts, so the two lists have to be emptied
    // together.
    FFonts.clear();
    FPageFonts.clear();
    FXRef.clear();
    FPagesRef.clear();
    FPageHeights.clear();
    FXObjects.clear();
    FUsedXObjects.clear();
    FPageAnnots.clear();
    FAnnots.clear();
    FOutlineRoot.reset();
    // These two are a pair: ColorText writes the stored text without recomputing it as long as the
    // colour is the same, so the text must be that of the colour.
    FLastColor = clBlack;
    FLastColorResult = "0 0 0";
}

// Settles the file name, opens the target and writes the header. False, with nothing opened, means
// that there is neither a name nor a stream; an unusable password raises an exception.
bool THbfrxPDFExport::Start()
{
    if (SlaveExport) {
        // The temporary file is named after the report if it has a file name, otherwise after a
        // new UUID, so that unnamed reports do not overwrite each other.
        if (Report && !Report->FileName.isEmpty())
            FileName = QDir::temp().filePath(QFileInfo(Report->FileName).completeBaseName() + QStringLiteral(".pdf"));
        else
            FileName = QDir::temp().filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".pdf"));
    }
    if (FileName.isEmpty() && !Stream)
        return false;
    // The default folder is put in front of a bare name only; a name that holds a slash is taken
    // as a path already.
    if (!FileName.isEmpty() && !DefaultPath.isEmpty() && !FileName.contains(QLatin1Char('/')))
        FileName = DefaultPath + QLatin1Char('/') + FileName;
    // Either password is enough to encrypt the document.
    FProtection = !OwnerPassword.isEmpty() || !UserPassword.isEmpty();
    if (FProtection) {
        // refused before the file is made
        for (const QString* pw : {&UserPassword, &OwnerPassword}) {
            QByteArray bytes;
            QChar missing;
            // Both passwords are tried here, which is why PrepareEncryption can encode them again
            // without looking at the result.
            if (!frxPDFDocEncode(*pw, bytes, &missing))
                throw Exception(QStringLiteral("Hasło dokumentu PDF zawiera znak \"%1\" (U+%2), którego nie można "
                                               "zapisać w pliku PDF.")
                                    .arg(missing)
                                    .arg(QString::number(missing.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'))));
        }
    }

    Clear();
    FOut.Data.clear();
    FOut.Data.reserve(1 << 16);
    // Block numbers and the count of written bytes start at zero together; xref offsets are sums
    // over them, so a leftover of an earlier run would shift the offsets of this one.
    FWritten = 0;
    FBlockSeq = 0;
    FPageObjects = nullptr;   // the page of an export that failed may be gone
    FBlockStart.clear();
    FPending.clear();
    FPendingHead = 0;
    FBatch.clear();
    // A given stream wins over a file name. It stays the caller's, while the file stream belongs
    // to the exporter and takes effect at the Commit in Finish.
    if (Stream) {
        FStream = Stream;
    } else {
        FOwnStream = std::make_unique<TAtomicFileStream>(FileName);
        FStream = FOwnStream.get();
    }
    const QString guid = GuidSource ? GuidSource() : QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    // The identifier is the MD5 of a GUID, as 32 hex digits. It goes into the trailer and into the
    // encryption key, so it must be the same in both places and be set before PrepareEncryption.
    FFileID = QString::fromLatin1(Md5(guid.toLatin1()).toHex());
    // Read once, so the creation and modification dates of the document are equal.
    FNow = Clock ? Clock() : QDateTime::currentDateTime();

    if (FProtection) {
        PrepareEncryption();
        // In a protected document the choice made for embedding gives way to the separate setting
        // for such files.
        EmbeddedFonts = EmbedFontsIfProtected;
    }

    // Which written page each report page becomes (links and the outline
    // point at written pages only).
    const int count = Report ? Report->PageCount() : 0;
    FPageOfIndex.assign(size_t(count), -1);
    const QList<int> selected = SelectedPages();
    // For selected pages 2 and 5, entry 2 becomes 0, entry 5 becomes 1 and the rest stay -1, which
    // PrepareOutline and WritePageAnchor read as a page that is not written.
    for (int k = 0; k < selected.size(); ++k)
        FPageOfIndex[size_t(selected[k])] = k;

    FOut << "%PDF-1.5";
    FOut.Ln();
    // This has to be the first object: the pages refer to their parent as 1 0 R. The position
    // noted here is provisional; Finish sets the true one.
    NewObject();   // page tree, written at the end
    return true;
}

// A piece of the output that waits its turn. Either Data is complete already, or Job is set and a
// worker delivers the bytes through Result. Seq is the block number by which the positions of its
// objects are recorded.
struct THbfrxPDFExport::PendingBlock {
    int Seq = 0;
    std::string Data;
    std::shared_ptr<std::promise<std::string>> Job;
    std::future<std::string> Result;
};

// Ends the block being filled and starts the next. Positions are kept as a block number and an
// offset in it, because the length of a page stream still at a worker is unknown, and with it the
// place of what follows.
void THbfrxPDFExport::CloseBlock()
{
    if (FPendingHead == FPending.size()) {
        // Nothing waits to go out before these bytes: they are written now
        // and the buffer is kept for the next ones.
        const int seq = FBlockSeq++;
        if (FBlockStart.size() <= size_t(seq))
            FBlockStart.resize(size_t(seq) + 1, 0);
        // The start of a block is known at the moment it is written; Finish adds the offset within
        // the block to it to get a place in the file.
        FBlockStart[size_t(seq)] = FWritten;
        if (!FOut.Data.empty())
            FStream->WriteBuffer(FOut.Data.data(), int64_t(FOut.Data.size()));
        FWritten += (long long)FOut.Data.size();
        FOut.Data.clear();
        return;
    }
    // Something earlier is still waiting, so these bytes must queue behind it: writing them now
    // would put them ahead of it in the file.
    auto b = std::make_unique<PendingBlock>();
    b->Seq = FBlockSeq++;
    b->Data = FOut.Data.Take();
    FOut.Data.reserve(4096);
    FPending.push_back(std::move(b));
}

// Content streams go to the workers a few at a time: fewer wake-ups.
void THbfrxPDFExport::SubmitBatch()
{
    // An empty batch starts no worker. The jobs of one batch run one after another on the same
    // thread.
    if (FBatch.empty())
        return;
    ContentPool().start([batch = std::move(FBatch)] {
        for (const auto& job : batch)
            job();
    });
    // A moved-from vector is valid but has no promised content, so it is cleared before new jobs
    // are added.
    FBatch.clear();
}

// Writes waiting blocks from the front until at most keep are left. Going strictly by the queue
// keeps the file in order, however the workers finish.
void THbfrxPDFExport::WritePending(size_t keep)
{
    // Jobs not yet handed over would never be run while this thread waits for their result below,
    // so the batch goes out first, even if it is not full.
    if (FPending.size() - FPendingHead > keep)
        SubmitBatch();
    while (FPending.size() - FPendingHead > keep) {
        PendingBlock& b = *FPending[FPendingHead];
        if (b.Job)
            b.Data = b.Result.get();
        if (FBlockStart.size() <= size_t(b.Seq))
            FBlockStart.resize(size_t(b.Seq) + 1, 0);
        FBlockStart[size_t(b.Seq)] = FWritten;
        if (!b.Data.empty())
            FStream->WriteBuffer(b.Data.data(), int64_t(b.Data.size()));
        FWritten += (long long)b.Data.size();
        // Frees the bytes at once but leaves the slot; the head index moves on, which spares
        // shifting the vector. The slots go when the queue has run empty.
        FPending[FPendingHead].reset();
        ++FPendingHead;
    }
    if (FPendingHead == FPending.size()) {
        FPending.clear();
        FPendingHead = 0;
    }
}

// Afterwards FOut and the queue are empty and FWritten is the number of bytes in the document so
// far. Finish relies on that for the place of the xref table.
void THbfrxPDFExport::Flush()
{
    CloseBlock();
    WritePending(0);
}

// Gives the next object number, counting from 1, and notes the current position for it. The object
// must either be written right away or have its position set later with SetObjectOffset.
int THbfrxPDFExport::NewObject()
{
    FXRef.push_back(Offset());
    return int(FXRef.size());
}

// For objects whose number was handed out before they were written, such as fonts, links and
// outline entries. Has to be called directly before the object's header; number must be at least
// 1.
void THbfrxPDFExport::SetObjectOffset(int number)
{
    if (FXRef.size() < size_t(number))
        FXRef.resize(size_t(number));
    FXRef[size_t(number - 1)] = Offset();
}

void THbfrxPDFExport::ObjHeader(int number)
{
    FOut.Int(number) << " 0 obj";
    FOut.Ln();
}

std::string THbfrxPDFExport::ObjRef(int number) const
{
    return std::to_string(number) + " 0 R";
}

// Returns a reference to a buffer used again by the next call, so a result that is needed longer
// has to be copied.
const std::string& THbfrxPDFExport::Deflate(const std::string& data)
{
    DeflateLevel1(static_cast<z_stream*>(FZ), data, FZOut);
    return FZOut;
}

// Resets what belongs to one page and paints its background. It must come before the page's views,
// as the size set here is what the page object is given.
void THbfrxPDFExport::StartPage(TfrxReportPage& page, int)
{
    FPageObjects = &page.Objects;
    FObjectsSeen = 0;
    // Fetches the first three views; from then on ExportObject fetches the one three places ahead,
    // so the views are asked for once each.
    for (size_t k = 0; k < kPrefetchAhead; ++k)
        PrefetchView(k);
    FUsedXObjects.clear();
    // One height for each written page, in writing order; WriteOutline looks them up to turn a
    // distance from the top into a PDF coordinate.
    FPageHeights.push_back(page.Height * 0.75);
    // Pixels to points, 72 / 96: a page 800 pixels wide is 600 points wide.
    FWidth = page.Width * 0.75;
    FHeight = page.Height * 0.75;
    FMarginLeft = page.LeftMargin * 0.05;
    FMarginTop = page.TopMargin * 0.05;
    OutStream.Data.clear();
    // A content stream begins with the default graphics state, so what the last page had set must
    // not suppress an operator here.
    FState.Reset();
    FSavedDepth = 0;
    if (page.Color != clNone) {
        const double l = page.LeftMargin * kMmToPt, r = FWidth - page.RightMargin * kMmToPt;
        // PDF coordinates grow upwards from the lower left corner, so the bottom edge is the
        // margin itself and the top edge is the height less the margin.
        const double b = page.BottomMargin * kMmToPt, t = FHeight - page.TopMargin * kMmToPt;
        // Marks where the operator begins in the stream, so that KeepState is given exactly the
        // bytes of this one setting.
        size_t at = OutStream.Data.size();
        OutStream << "0.00 w";
        OutStream.Ln();
        KeepState(FState.Width, at);
        at = OutStream.Data.size();
        PdfColor(page.Color);
        OutStream << " RG";
        OutStream.Ln();
        KeepState(FState.Stroke, at);
        at = OutStream.Data.size();
        PdfColor(page.Color);
        OutStream << " rg";
        OutStream.Ln();
        KeepState(FState.Fill, at);
        OutStream.NumB(l).Num(b) << " m";
        OutStream.Ln();
        OutStream.NumB(l).Num(t) << " l";
        OutStream.Ln();
        OutStream.NumB(r).Num(t) << " l";
        OutStream.Ln();
        OutStream.NumB(r).Num(b) << " l";
        OutStream.Ln();
        // Fills and strokes the path, which fill closes by itself; colour and stroke are the same,
        // so the background covers the area inside the margins.
        OutStream << "B";
        OutStream.Ln();
    }
}

// Writes three components from 0 to 1 for the page background. Those in between are cut to two
// decimals by integer arithmetic: 128 * 100 / 256 = 50 gives 0.50 and 254 gives 0.99, so 1 stands
// for 255 alone. ColorText divides by 255 and rounds, and can give a different last digit.
void THbfrxPDFExport::PdfColor(TColor c)
{
    const int comps[3] = {ColorR(c), ColorG(c), ColorB(c)};
    for (int k = 0; k < 3; ++k) {
        if (k)
            OutStream << ' ';
        const int v = comps[k];
        if (v <= 0)
            OutStream << '0';
        else if (v >= 255)
            OutStream << '1';
        else {
            const int d = v * 100 / 256;
            OutStream << "0." << char('0' + d / 10) << char('0' + d % 10);
        }
    }
}

// Encrypts in place under the key of the object that holds the data, and does nothing in an
// unprotected document. A wrong number gives bytes that a reader cannot decrypt.
void THbfrxPDFExport::EncryptStream(std::string& data, int number) const
{
    if (!FProtection || data.empty())
        return;
    Rc4(ObjectKey(number), data.data(), data.size());
}

void THbfrxPDFExport::EncryptLiteral(std::string& data, int number) const
{
    EncryptStream(data, number);
}

// Turns the gathered operators into a content object and writes the page object that refers to it,
// with the fonts, images and links used. Whatever the page needs must have been noted in the
// exporter's lists by now.
void THbfrxPDFExport::FinishPage(TfrxReportPage&, int)
{
    FPageObjects = nullptr;
    // Content stream: compressed by a worker while the next pages are
    // written; its bytes take their place in the output in order.
    const int content = NewObject();
    // Worked out here and handed to the job by value, so the worker does not touch the exporter.
    const QByteArray key = FProtection ? ObjectKey(content) : QByteArray();
    if (Compressed && ContentWorkers() > 1) {
        // The stream gets a block of its own. Closing the current block changes the position noted
        // by NewObject a moment ago, so it is recorded again, now as the start of the new block.
        CloseBlock();
        FXRef[size_t(content - 1)] = Offset();
        auto b = std::make_unique<PendingBlock>();
        // Taking the number moves the counter on, so what is written to FOut next belongs to the
        // following block, although this one is still empty.
        b->Seq = FBlockSeq++;
        b->Job = std::make_shared<std::promise<std::string>>();
        b->Result = b->Job->get_future();
        auto job = b->Job;
        // Held by a shared pointer because the job must be copyable; it also hands the operators
        // to the worker without copying them.
        auto raw = std::make_shared<std::string>();
        *raw = OutStream.Data.Take();
        OutStream.Data.reserve(raw->size() + raw->size() / 4);   // one allocation for the next page
        FBatch.push_back([job, raw, content, key] { job->set_value(ContentObject(content, *raw, true, key)); });
        FPending.push_back(std::move(b));
        // Four pages make a batch; a smaller rest is sent off by WritePending when it has to wait
        // for results.
        if (FBatch.size() >= 4)
            SubmitBatch();
        // Limits the memory held: beyond 64 waiting blocks, the front ones are waited for and
        // written before the next page starts.
        WritePending(64);
    } else {
        // Without compression, or with one worker, the stream is written straight into the current
        // block at the position NewObject noted.
        PutContentObject(FOut, content, OutStream.Data.Str(), Compressed, key);
    }

    // Reserves a number for each new font so the page can refer to it now. The font itself follows
    // in Finish, when the glyphs of all pages are known. FPageFonts is not emptied between pages,
    // so a page lists the fonts of earlier pages too.
    for (TfrxPDFFont* f : FPageFonts)
        if (!f->Saved) {
            f->Reference = NewObject();
            f->Saved = true;
        }

    const int pageObj = NewObject();
    FPagesRef.push_back(pageObj);
    ObjHeader(pageObj);
    FOut << "<<";
    FOut.Ln();
    FOut << "/Type /Page";
    FOut.Ln();
    FOut << "/Parent 1 0 R";
    FOut.Ln();
    FOut << "/MediaBox [0 0 ";
    FOut.NumB(FWidth).Num(FHeight) << " ]";
    FOut.Ln();
    // These references were collected by AddAnnot while the views were written; clearing them
    // keeps a link on its own page.
    if (!FPageAnnots.empty()) {
        FOut << "/Annots [";
        FOut.Ln();
        FOut << FPageAnnots;
        FOut << "]";
        FOut.Ln();
        FPageAnnots.clear();
    }
    FOut << "/Resources <<";
    FOut.Ln();
    FOut << "/Font << ";
    for (TfrxPDFFont* f : FPageFonts) {
        FOut << f->NameBytes << ' ' << ObjRef(f->Reference) << ' ';
    }
    FOut.Ln();
    FOut << ">>";
    FOut.Ln();
    if (!FUsedXObjects.empty()) {
        // Each image once: a key may appear only once in a dictionary.
        FOut << "/XObject << ";
        std::vector<int> listed;
        for (int idx : FUsedXObjects) {
            // A linear search is enough for the images of a single page; it drops repeated
            // indexes, which arise when several views share one image.
            if (std::find(listed.begin(), listed.end(), idx) != listed.end())
                continue;
            listed.push_back(idx);
            FOut << "/Im";
            FOut.Int(idx) << ' ' << ObjRef(FXObjects[size_t(idx)].ObjId) << ' ';
        }
        FOut.Ln();
        FOut << ">>";
        FOut.Ln();
    }
    FOut << "/ProcSet [/PDF /Text /ImageC ]";
    FOut.Ln();
    FOut << ">>";
    FOut.Ln();
    FOut << "/Contents " << ObjRef(content);
    FOut.Ln();
    FOut << ">>";
    FOut.Ln();
    FOut << "endobj";
    FOut.Ln();

    // Images are shared within one page only.
    for (XObject& x : FXObjects) {
        x.ObjId = 0;
        x.Hash.clear();
    }
    OutStream.Data.clear();
    // More than 64 KiB closes the block, so a long report does not pile up in memory.
    if (FOut.Data.size() > (1u << 16))
        CloseBlock();
    WritePending(64);
}

// Writes the objects that had to wait for the last page, then the offset table and the trailer,
// and puts the file in place. The order matters at the end: the table can only be built when the
// blocks before it have been written.
void THbfrxPDFExport::Finish()
{
    // Saved means that a page refers to the font, so its reserved number needs an object.
    for (auto& f : FFonts)
        if (f->Saved)
            WriteFont(*f);

    // The page tree reserved by Start is written now that the page objects are known; its recorded
    // position is replaced by the real one.
    SetObjectOffset(1);
    ObjHeader(1);
    FOut << "<<";
    FOut.Ln();
    FOut << "/Type /Pages";
    FOut.Ln();
    FOut << "/Kids [";
    for (int ref : FPagesRef)
        FOut.Int(ref) << " 0 R ";
    FOut.Ln();
    FOut << "]";
    FOut.Ln();
    FOut << "/Count ";
    FOut.Int((long long)FPagesRef.size());
    FOut.Ln();
    FOut << ">>";
    FOut.Ln();
    FOut << "endobj";
    FOut.Ln();

    const int info = NewObject();
    ObjHeader(info);
    // WriteInfo takes the last number handed out as its own, so no object may be made between the
    // two calls.
    WriteInfo();

    int outlineRoot = 0;
    if (Outline) {
        // False when there is no report or no entry points to a written page; outlineRoot then
        // stays 0 and the catalog leaves the entry out.
        if (PrepareOutline()) {
            outlineRoot = FOutlineRoot->Number;
            SetObjectOffset(outlineRoot);
            ObjHeader(outlineRoot);
            FOut << "<<";
            FOut.Ln();
            FOut << "/Type /Outlines";
            FOut.Ln();
            FOut << "/Count ";
            FOut.Int(FOutlineRoot->Count);
            FOut.Ln();
            FOut << "/First " << ObjRef(FOutlineRoot->First->Number);
            FOut.Ln();
            FOut << "/Last " << ObjRef(FOutlineRoot->Last->Number);
            FOut.Ln();
            FOut << ">>";
            FOut.Ln();
            FOut << "endobj";
            FOut.Ln();
            WriteOutline(*FOutlineRoot->First);
        }
    }
    // Links come after the pages because a link may lead to a page later than its own, whose
    // object number was unknown when the link was met.
    WriteAnnots();

    const int catalog = NewObject();
    ObjHeader(catalog);
    FOut << "<<";
    FOut.Ln();
    FOut << "/Type /Catalog";
    FOut.Ln();
    FOut << "/Pages 1 0 R";
    FOut.Ln();
    FOut << (Outline ? "/PageMode /UseOutlines" : "/PageMode /UseNone");
    FOut.Ln();
    // No outline written: no entry rather than a reference to object 0.
    if (Outline && outlineRoot) {
        FOut << "/Outlines " << ObjRef(outlineRoot);
        FOut.Ln();
    }
    FOut << "/ViewerPreferences <<";
    FOut.Ln();
    if (!Title.isEmpty()) {
        FOut << "/DisplayDocTitle true";
        FOut.Ln();
    }
    const std::pair<bool, const char*> prefs[] = {{HideToolbar, "/HideToolbar true"},
                                                  {HideMenubar, "/HideMenubar true"},
                                                  {HideWindowUI, "/HideWindowUI true"},
                                                  {FitWindow, "/FitWindow true"},
                                                  {CenterWindow, "/CenterWindow true"}};
    for (const auto& p : prefs)
        if (p.first) {
            FOut << p.second;
            FOut.Ln();
        }
    // Full scaling choice is the reader's default, so an entry is needed only to turn it off.
    if (!PrintScaling) {
        FOut << "/PrintScaling /None";
        FOut.Ln();
    }
    FOut << ">>";
    FOut.Ln();
    FOut << ">>";
    FOut.Ln();
    FOut << "endobj";
    FOut.Ln();

    // After this no block is waiting, so FWritten is the place where the table begins, and the
    // start of each block used by an object is known.
    Flush();
    const long long xref = FWritten;
    FOut << "xref";
    FOut.Ln();
    FOut << "0 ";
    // One more than the number of objects, for the free entry 0 that opens the table.
    FOut.Int((long long)FXRef.size() + 1);
    FOut.Ln();
    FOut << "0000000000 65535 f";
    FOut.Ln();
    char line[32];
    for (const Pos& p : FXRef) {
        const long long off = FBlockStart[size_t(p.Block)] + p.Off;
        // An entry must be exactly 20 bytes, as readers go to them by number: ten digits, a blank,
        // five digits, a blank, the letter and two bytes of line end.
        const int len = snprintf(line, sizeof line, "%010lld 00000 n\r\n", off);
        FOut.Data.append(line, size_t(len));
    }
    FOut << "trailer";
    FOut.Ln();
    FOut << "<<";
    FOut.Ln();
    FOut << "/Size ";
    FOut.Int((long long)FXRef.size() + 1);
    FOut.Ln();
    FOut << "/Root " << ObjRef(catalog);
    FOut.Ln();
    FOut << "/Info " << ObjRef(info);
    FOut.Ln();
    const QByteArray id = FFileID.toLatin1();
    // The two parts are the first and the current identifier; in a newly made file they are the
    // same.
    FOut << "/ID [<" << id << "><" << id << ">]";
    FOut.Ln();
    // Version 2 and revision 3 with 128 bits name the scheme that PrepareEncryption follows; a
    // reader derives the key by these numbers, so they must change together with that code. The O
    // and U strings are needed to find the key and are not encrypted themselves.
    if (FProtection) {
        FOut << "/Encrypt <<";
        FOut.Ln();
        FOut << "/Filter /Standard";
        FOut.Ln();
        FOut << "/V 2";
        FOut.Ln();
        FOut << "/R 3";
        FOut.Ln();
        FOut << "/Length 128";
        FOut.Ln();
        FOut << "/P ";
        // Must be the same number that was hashed into the key, or a reader arrives at a different
        // key.
        FOut.Int(FEncBits);
        FOut.Ln();
        FOut << "/O (" << EscapeLiteral(FOPass.constData(), size_t(FOPass.size())) << ")";
        FOut.Ln();
        FOut << "/U (" << EscapeLiteral(FUPass.constData(), size_t(FUPass.size())) << ")";
        FOut.Ln();
        FOut << ">>";
        FOut.Ln();
    }
    FOut << ">>";
    FOut.Ln();
    FOut << "startxref";
    FOut.Ln();
    FOut.Int(xref);
    FOut.Ln();
    FOut << "%%EOF";
    FOut.Ln();
    Flush();

    Clear();
    const bool ownFile = FOwnStream != nullptr;
    // The exporter's own file is committed here; a caller's stream is left open for the caller. An
    // export that ends in an exception earlier does not reach this.
    if (ownFile)
        FOwnStream->Commit();  // the old file stays until this one is whole
    FOwnStream.reset();
    FStream = nullptr;
    // Comes after the stream has been released, so the program that opens the file finds it
    // complete and closed.
    if (OpenAfterExport && ownFile)
        QDesktopServices::openUrl(QUrl::fromLocalFile(FileName));
}

// ---------------------------------------------------------------- strings and protection

std::string THbfrxPDFExport::PdfTextString(const QString& text, int objNumber)
{
    // Big-endian UTF-16 behind a byte order mark, written as hex digits: A gives <FEFF0041>. Hex
    // needs no escaping.
    if (!FProtection) {
        std::string out = "<FEFF";
        for (QChar c : text)
            AppendHex4(out, c.unicode());
        out += '>';
        return out;
    }
    std::string bytes = "\xFE\xFF";
    for (QChar c : text) {
        bytes.push_back(char(c.unicode() >> 8));
        bytes.push_back(char(c.unicode() & 0xFF));
    }
    // Encryption comes before escaping, because a reader undoes the escapes first and then
    // decrypts. objNumber has to be the object the string stands in.
    EncryptLiteral(bytes, objNumber);
    return "(" + EscapeLiteral(bytes.data(), bytes.size()) + ")";
}

// A URI. Readers take a URI as ASCII: other characters go as percent-encoded
// UTF-8. In a protected file the string is encrypted like every other string.
std::string THbfrxPDFExport::PdfString(const QString& text, int objNumber)
{
    QByteArray ascii;
    const QByteArray utf8 = text.toUtf8();
    for (char ch : utf8) {
        const uint8_t b = uint8_t(ch);
        // Printable ASCII goes through as it is, the percent sign included, so an address that is
        // already encoded is not encoded twice. U+0142 is C5 82 in UTF-8 and becomes %C5%82.
        if (b >= 32 && b <= 126)
            ascii.append(ch);
        else
            ascii.append('%').append(kHex[b >> 4]).append(kHex[b & 0xF]);
    }
    std::string bytes(ascii.constData(), size_t(ascii.size()));
    EncryptLiteral(bytes, objNumber);
    return "(" + EscapeLiteral(bytes.data(), bytes.size()) + ")";
}

// Derives the owner entry, the document key and the user entry of the standard security handler,
// in this order: the owner entry is hashed into the key, and the user entry is made with the key.
// FFileID and FEncBits must be set before.
void THbfrxPDFExport::PrepareEncryption()
{
    QByteArray userBytes, ownerBytes;
    frxPDFDocEncode(UserPassword, userBytes);
    // Without an owner password the user password takes its place, so the owner entry can still be
    // made.
    frxPDFDocEncode(OwnerPassword.isEmpty() ? UserPassword : OwnerPassword, ownerBytes);
    const QByteArray owner = ownerBytes;
    const QByteArray user = PadPassword(userBytes);
    // Owner entry.
    QByteArray ok = Md5(PadPassword(owner));
    // Fifty more rounds of MD5 on top of the first, as revision 3 asks; one round more or less
    // gives an entry that readers cannot match.
    for (int i = 0; i < 50; ++i)
        ok = Md5(ok);
    // The owner entry holds the padded user password, encrypted 20 times: once with the key itself
    // and 19 times with each byte of the key XORed with the round number.
    QByteArray o = Rc4(ok, user);
    for (int i = 1; i <= 19; ++i) {
        QByteArray k = ok;
        for (char& c : k)
            c = char(uint8_t(c) ^ i);
        o = Rc4(k, o);
    }
    FOPass = o;
    // Document key.
    const QByteArray id = QByteArray::fromHex(FFileID.toLatin1());
    QByteArray seed = user + FOPass;
    const uint32_t p = uint32_t(FEncBits);
    // The permissions go in as four bytes, lowest first: -60 gives C4 FF FF FF.
    for (int i = 0; i < 4; ++i)
        seed.append(char((p >> (8 * i)) & 0xFF));
    seed.append(id);
    QByteArray key = Md5(seed);
    for (int i = 0; i < 50; ++i)
        key = Md5(key.left(16));
    // 16 bytes are the 128 bits stated in the trailer.
    FEncKey = key.left(16);
    // User entry.
    QByteArray u = Rc4(FEncKey, Md5(QByteArray(kPadding, 32) + id));
    for (int i = 1; i <= 19; ++i) {
        QByteArray k = FEncKey;
        for (char& c : k)
            c = char(uint8_t(c) ^ i);
        u = Rc4(k, u);
    }
    // The encrypted digest is 16 bytes and the entry has to be 32; the second half is filler.
    FUPass = u + QByteArray(16, '\0');
}

// The key for one object: the document key, the low three bytes of the object number, lowest
// first, and two zero bytes for generation 0, hashed together. With a 16-byte document key the
// whole digest is used. Different objects thus get different key streams.
QByteArray THbfrxPDFExport::ObjectKey(int number) const
{
    QByteArray seed = FEncKey;
    seed.append(char(number & 0xFF));
    seed.append(char((number >> 8) & 0xFF));
    seed.append(char((number >> 16) & 0xFF));
    seed.append('\0');
    seed.append('\0');
    return Md5(seed);
}

// ---------------------------------------------------------------- information, outline, links

void THbfrxPDFExport::WriteInfo()
{
    const int info = int(FXRef.size());
    FOut << "<<";
    FOut.Ln();
    const std::pair<const char*, const QString*> texts[] = {{"/Title ", &Title},     {"/Author ", &Author},
                                                            {"/Subject ", &Subject}, {"/Keywords ", &Keywords},
                                                            {"/Creator ", &Creator}, {"/Producer ", &Producer}};
    for (const auto& t : texts) {
        FOut << t.first << PdfTextString(*t.second, info);
        FOut.Ln();
    }
    const QString date = QStringLiteral("D:") + FNow.toString(QStringLiteral("yyyyMMddHHmmss"));
    // A protected document needs the date encrypted like its other strings, which PdfTextString
    // does; in an open one it is written as plain ASCII.
    if (!FProtection) {
        FOut << "/CreationDate (" << date.toLatin1() << ")";
        FOut.Ln();
        FOut << "/ModDate (" << date.toLatin1() << ")";
        FOut.Ln();
    } else {
        FOut << "/CreationDate " << PdfTextString(date, info);
        FOut.Ln();
        FOut << "/ModDate " << PdfTextString(date, info);
        FOut.Ln();
    }
    FOut << ">>";
    FOut.Ln();
    FOut << "endobj";
    FOut.Ln();
}

// Copies the outline items that lead to written pages into a tree of nodes and reserves their
// object numbers. Returns false, with no tree, if nothing is left.
bool THbfrxPDFExport::PrepareOutline()
{
    FOutlineRoot.reset();
    if (!Report)
        return false;
    // Only items whose page is written; an item left out takes its subtree
    // along. Walked with an explicit stack: a report's outline may be deep.
    auto root = std::make_unique<TfrxPDFOutlineNode>();
    // One level of the walk: the item, the node made for it, and the index of the child to visit
    // next.
    struct Frame {
        const TfrxOutlineItem* Item;
        TfrxPDFOutlineNode* Node;
        size_t Child;
    };
    std::vector<Frame> stack{{&Report->Outline, root.get(), 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.Child >= f.Item->Children.size()) {
            // Copied out before the pop, which ends the life of the frame that f refers to. A node
            // is finished here, so its whole subtree can be added to its parent's sum.
            TfrxPDFOutlineNode* done = f.Node;
            stack.pop_back();
            if (done->Parent)
                done->Parent->CountTree += 1 + done->CountTree;
            continue;
        }
        // The index is advanced before the push below, which may move the stack's memory and leave
        // f dangling.
        const TfrxOutlineItem& child = *f.Item->Children[f.Child++];
        // Skipping without a push is what leaves out the children as well.
        if (child.Page < 0 || child.Page >= int(FPageOfIndex.size()) || FPageOfIndex[size_t(child.Page)] < 0)
            continue;
        auto n = std::make_unique<TfrxPDFOutlineNode>();
        n->Title = child.Title;
        n->Dest = FPageOfIndex[size_t(child.Page)];
        n->Top = child.Top;
        n->Parent = f.Node;
        // Last still names the elder sibling at this point; it is moved on after the new node has
        // been linked in. Ownership runs through First and Next, while Parent, Prev and Last
        // merely point.
        n->Prev = f.Node->Last;
        TfrxPDFOutlineNode* raw = n.get();
        if (f.Node->Last)
            f.Node->Last->Next = std::move(n);
        else
            f.Node->First = std::move(n);
        f.Node->Last = raw;
        ++f.Node->Count;
        stack.push_back({&child, raw, 0});
    }
    if (!root->First)
        return false;
    // Numbered ahead in writing order (a node, its children, its next
    // sibling) so forward references are known.
    int next = int(FXRef.size()) + 1;
    root->Number = next++;
    for (TfrxPDFOutlineNode* n = root->First.get(); n;) {
        n->Number = next++;
        if (n->First) {
            n = n->First.get();
            continue;
        }
        // Climbs until a node with a next sibling is found; reaching the root ends the walk.
        while (n && !n->Next)
            n = n->Parent == root.get() ? nullptr : n->Parent;
        if (n)
            n = n->Next.get();
    }
    // Makes room for the reserved numbers; their positions are filled in when the objects are
    // written.
    FXRef.resize(size_t(next - 1));
    FOutlineRoot = std::move(root);
    return true;
}

// Writes the entries from first on with their children and following siblings. PrepareOutline must
// have numbered the tree and the pages must be finished, as both are referred to by number.
void THbfrxPDFExport::WriteOutline(TfrxPDFOutlineNode& first)
{
    // depth first in numbering order, without recursion
    for (TfrxPDFOutlineNode* n = &first; n;) {
        SetObjectOffset(n->Number);
        ObjHeader(n->Number);
        FOut << "<<";
        FOut.Ln();
        FOut << "/Title " << PdfTextString(n->Title, n->Number);
        FOut.Ln();
        FOut << "/Parent " << ObjRef(n->Parent->Number);
        FOut.Ln();
        if (n->Prev) {
            FOut << "/Prev " << ObjRef(n->Prev->Number);
            FOut.Ln();
        }
        if (n->Next) {
            FOut << "/Next " << ObjRef(n->Next->Number);
            FOut.Ln();
        }
        if (n->First) {
            FOut << "/First " << ObjRef(n->First->Number);
            FOut.Ln();
            FOut << "/Last " << ObjRef(n->Last->Number);
            FOut.Ln();
            FOut << "/Count ";
            FOut.Int(n->Count);
            FOut.Ln();
        }
        // The item's distance from the top is in pixels and PDF measures from the bottom: with a
        // page 842 points high and Top 96, the target is 842 - 72 = 770. The final 0 of the
        // destination leaves the reader's zoom alone.
        const double h = n->Dest < int(FPageHeights.size()) ? FPageHeights[size_t(n->Dest)] : 0;
        FOut << "/Dest [" << ObjRef(FPagesRef[size_t(n->Dest)]) << " /XYZ 0 ";
        FOut.Int(std::lround(h - n->Top * 0.75)) << " 0]";
        FOut.Ln();
        FOut << ">>";
        FOut.Ln();
        FOut << "endobj";
        FOut.Ln();
        if (n->First) {
            n = n->First.get();
            continue;
        }
        // The same climb as in PrepareOutline, so the objects come out in the order of their
        // numbers.
        while (n && !n->Next)
            n = n->Parent == FOutlineRoot.get() ? nullptr : n->Parent;
        if (n)
            n = n->Next.get();
    }
}

// Makes a clickable area over the view, if it has a URL. A leading # names an anchor of the
// report, @ with a positive number a page, and anything else is taken as an external address.
void THbfrxPDFExport::WriteLink(const TfrxView& obj, double left, double bottom, double right, double top)
{
    const QString& url = obj.URL;
    if (url.isEmpty())
        return;
    TfrxPDFBuffer r;
    r.NumB(left).NumB(bottom).NumB(right).Num(top);
    if (url.startsWith(QLatin1Char('#'))) {
        // An anchor the report does not know gives no link at all.
        if (const TfrxAnchor* anchor = Report ? Report->FindAnchor(url.mid(1)) : nullptr)
            WritePageAnchor(anchor->Page, anchor->Top, r.Data.Str());
    } else if (url.startsWith(QLatin1Char('@')) && url.size() > 1 && url.mid(1).toInt() > 0) {
        // Page numbers in a link count from 1: @3 leads to page index 2. Text after @ that is not
        // a positive number fails the test above and is treated as an external address.
        WritePageAnchor(url.mid(1).toInt() - 1, 0, r.Data.Str());
    } else {
        WriteExternalLink(url, r.Data.Str());
    }
}

void THbfrxPDFExport::WritePageAnchor(int page, double top, const std::string& rect)
{
    // A link to a page that is not written is left out.
    if (page < 0 || page >= int(FPageOfIndex.size()) || FPageOfIndex[size_t(page)] < 0)
        return;
    TfrxPDFAnnot a;
    // From here on the page is known by its position among the written pages, which is also its
    // index in FPagesRef.
    a.DestPage = FPageOfIndex[size_t(page)];
    a.DestY = int(std::lround(GetTop(top)));
    a.Rect = rect;
    AddAnnot(std::move(a));
}

void THbfrxPDFExport::WriteExternalLink(const QString& url, const std::string& rect)
{
    TfrxPDFAnnot a;
    a.Hyperlink = url;
    a.Rect = rect;
    AddAnnot(std::move(a));
}

// Reserves the object number and lists it for the current page; the object itself is written by
// WriteAnnots. It must be called before FinishPage, which writes the page's list.
void THbfrxPDFExport::AddAnnot(TfrxPDFAnnot a)
{
    a.Number = NewObject();
    FPageAnnots += ObjRef(a.Number);
    FPageAnnots += "\r\n";
    FAnnots.push_back(std::move(a));
}

void THbfrxPDFExport::WriteAnnots()
{
    for (const TfrxPDFAnnot& a : FAnnots) {
        SetObjectOffset(a.Number);
        ObjHeader(a.Number);
        FOut << "<<";
        FOut.Ln();
        FOut << "/Type /Annot";
        FOut.Ln();
        FOut << "/Subtype /Link";
        FOut.Ln();
        FOut << "/Rect [" << a.Rect << "]";
        FOut.Ln();
        // An address makes a URI action; without one the annotation leads to a page. FPagesRef is
        // complete by now, so links to later pages resolve too.
        if (!a.Hyperlink.isEmpty()) {
            FOut << "/BS << /W 0 >>";
            FOut.Ln();
            FOut << "/A <<";
            FOut.Ln();
            FOut << "/URI " << PdfString(a.Hyperlink, a.Number);
            FOut.Ln();
            FOut << "/Type /Action";
            FOut.Ln();
            FOut << "/S /URI";
            FOut.Ln();
            FOut << ">>";
            FOut.Ln();
        } else {
            FOut << "/Border [16 16 0]";
            FOut.Ln();
            FOut << "/Dest [" << ObjRef(FPagesRef[size_t(a.DestPage)]) << " /XYZ null ";
            // null for the left edge and the zoom keeps what the reader has; only the height is
            // set.
            FOut.Int(a.DestY) << " null]";
            FOut.Ln();
        }
        FOut << ">>";
        FOut.Ln();
        FOut << "endobj";
        FOut.Ln();
    }
}

// ---------------------------------------------------------------- document fonts

TfrxPDFFont* THbfrxPDFExport::GetGlobalFont(const TFont& font)
{
    const bool simulated = IsSimulatedFace(font.Name);
    const int style = font.Style & (fsBold | fsItalic);
    for (auto& f : FFonts)
        if (f->SourceFont.Name == font.Name && (simulated || (f->SourceFont.Style & (fsBold | fsItalic)) == style))
            return f.get();
    TFont key = font;
    // The regular face is loaded, since the bold and slanted looks are drawn by ExportMemoText.
    if (simulated)
        key.Style &= ~(fsBold | fsItalic);
    auto f = std::make_unique<TfrxPDFFont>(key);
    // The resource name counts the fonts from F0. The fonts are held by pointers, so those handed
    // out stay valid when the list grows.
    f->Name = QStringLiteral("/F") + QString::number(FFonts.size());
    f->NameBytes = f->Name.toStdString();
    FFonts.push_back(std::move(f));
    return FFonts.back().get();
}

// The index of the font in FPageFonts, adding it if needed. The match must follow the same rule as
// GetGlobalFont, or one font could be listed twice under the same name.
int THbfrxPDFExport::GetObjFontNumber(const TFont& font)
{
    const bool simulated = IsSimulatedFace(font.Name);
    const int style = font.Style & (fsBold | fsItalic);
    for (size_t i = 0; i < FPageFonts.size(); ++i) {
        const TFont& f = FPageFonts[i]->SourceFont;
        if (f.Name == font.Name && (simulated || (f.Style & (fsBold | fsItalic)) == style))
            return int(i);
    }
    FPageFonts.push_back(GetGlobalFont(font));
    return int(FPageFonts.size() - 1);
}

// The face name in the form a PDF name object allows: Times New Roman in bold becomes
// Times#20New#20Roman,Bold. The result is used in the font's dictionaries and, with a tag in
// front, for subsets.
QByteArray THbfrxPDFExport::GetFontName(const TfrxPDFFont& font) const
{
    QByteArray name;
    const QByteArray face = font.SourceFont.Name.toUtf8();
    for (char c : face) {
        switch (c) {
        case ' ': name += "#20"; break;
        case '(': name += "#28"; break;
        case ')': name += "#29"; break;
        case '%': name += "#25"; break;
        case '<': name += "#3C"; break;
        case '>': name += "#3E"; break;
        case '[': name += "#5B"; break;
        case ']': name += "#5D"; break;
        case '{': name += "#7B"; break;
        case '}': name += "#7D"; break;
        case '/': name += "#2F"; break;
        case '#': name += "#23"; break;
        default: name += c;
        }
    }
    if (!IsSimulatedFace(font.SourceFont.Name)) {
        const bool bold = font.SourceFont.Style & fsBold, italic = font.SourceFont.Style & fsItalic;
        if (bold || italic) {
            name += ',';
            if (bold)
                name += "Bold";
            if (italic)
                name += "Italic";
        }
    }
    QByteArray out;
    for (char c : name) {
        const uint8_t b = uint8_t(c);
        // The second pass turns bytes outside printable ASCII, such as those of UTF-8 letters,
        // into # and two hex digits. The # signs of the first pass are printable and stay, so
        // nothing is escaped twice.
        if (b >= 128 || b < 33)
            out.append('#').append(kHex[b >> 4]).append(kHex[b & 0xF]);
        else
            out.append(c);
    }
    return out;
}

// Writes the objects of one font: the embedded subset if there is one, the descriptor, the
// ToUnicode map, the character collection, the descendant font and, under the number reserved by
// FinishPage, the font the pages refer to. Called once the pages are done, because glyphs may be
// added until then.
void THbfrxPDFExport::WriteFont(TfrxPDFFont& font)
{
    QByteArray name = GetFontName(font);
    TfrxFontFace& face = *font.Face;
    int fontFile = 0;
    // A face whose data cannot be read is named, not embedded.
    const QByteArray ttf = EmbeddedFonts ? frxSubsetTrueType(face, font.UsedAlphabet) : QByteArray();
    if (!ttf.isEmpty()) {
        // A subset's name carries a tag of six capitals, made from the glyphs
        // it holds so that equal subsets get equal names.
        QByteArray glyphs(reinterpret_cast<const char*>(font.UsedAlphabet.data()),
                          qsizetype(font.UsedAlphabet.size() * sizeof(uint16_t)));
        const QByteArray digest = Md5(name + glyphs);
        QByteArray tag;
        for (int i = 0; i < 6; ++i)
            tag.append(char('A' + uint8_t(digest[i]) % 26));
        name = tag + '+' + name;

        std::string raw(ttf.constData(), size_t(ttf.size()));
        fontFile = NewObject();
        ObjHeader(fontFile);
        std::string data;
        if (Compressed) {
            // The cache holds the bytes before encryption; the key differs with object and
            // document, so encrypted data could not be shared.
            data = FontDeflateCache().Get(raw, [&] { return Deflate(raw); });
            FOut << "<< /Length ";
            FOut.Int((long long)data.size()) << "  /Filter /FlateDecode /Length1 ";
            FOut.Int((long long)raw.size()) << " >>";
        } else {
            data = raw;
            FOut << "<< /Length ";
            FOut.Int((long long)data.size()) << " /Length1 ";
            FOut.Int((long long)data.size()) << " >>";
        }
        FOut.Ln();
        FOut << "stream";
        FOut.Ln();
        // Done after Length has been written, which RC4 leaves true.
        EncryptStream(data, fontFile);
        FOut << data;
        FOut.Ln();
        FOut << "endstream";
        FOut.Ln();
        FOut << "endobj";
        FOut.Ln();
    }

    const int descriptor = NewObject();
    ObjHeader(descriptor);
    FOut << "<<";
    FOut.Ln();
    FOut << "/Type /FontDescriptor";
    FOut.Ln();
    FOut << "/FontName /" << name;
    FOut.Ln();
    FOut << "/FontFamily /" << name;
    FOut.Ln();
    // The flag value and the entries below describe the face; those taken from font units are
    // scaled to thousandths of an em by To1000.
    FOut << "/Flags 32";
    FOut.Ln();
    FOut << "/FontBBox [";
    FOut.Int(face.To1000(face.XMin)) << ' ';
    FOut.Int(face.To1000(face.YMin)) << ' ';
    FOut.Int(face.To1000(face.XMax)) << ' ';
    FOut.Int(face.To1000(face.YMax)) << " ]";
    FOut.Ln();
    FOut << "/ItalicAngle ";
    FOut.Int(std::lround(face.ItalicAngle));
    FOut.Ln();
    FOut << "/Ascent ";
    FOut.Int(face.To1000(face.TypoAscender));
    FOut.Ln();
    FOut << "/Descent ";
    FOut.Int(face.To1000(face.TypoDescender));
    FOut.Ln();
    FOut << "/Leading ";
    FOut.Int(face.To1000(face.WinAscent + face.WinDescent - face.UnitsPerEm));
    FOut.Ln();
    FOut << "/CapHeight ";
    FOut.Int(face.To1000(face.WinAscent + face.WinDescent));
    FOut.Ln();
    FOut << "/StemV ";
    // A stem width estimated from the weight: 400 gives (400 / 65)^2 = 37.9, rounded to 38, plus
    // 50 is 88; 700 gives 166.
    FOut.Int(std::lround(std::pow(face.WeightClass / 65.0, 2)) + 50);
    FOut.Ln();
    FOut << "/AvgWidth ";
    FOut.Int(face.To1000(face.AvgCharWidth));
    FOut.Ln();
    FOut << "/MxWidth ";
    FOut.Int(face.To1000(face.AdvanceWidthMax));
    FOut.Ln();
    FOut << "/MissingWidth ";
    FOut.Int(face.To1000(face.AvgCharWidth));
    FOut.Ln();
    if (fontFile) {
        FOut << "/FontFile2 " << ObjRef(fontFile);
        FOut.Ln();
    }
    FOut << ">>";
    FOut.Ln();
    FOut << "endobj";
    FOut.Ln();

    // ToUnicode map; bfchar blocks hold at most 100 entries each.
    const int toUnicode = NewObject();
    {
        QByteArray cmapName = name;
        // The comma before a style suffix is replaced, so the map has a name of its own form.
        cmapName.replace(',', '+');
        TfrxPDFBuffer m;
        m << "/CIDInit /ProcSet findresource begin\r\n12 dict begin\r\nbegincmap\r\n/CIDSystemInfo\r\n"
             "<< /Registry (Adobe)\r\n/Ordering (UCS)\r\n/Ordering (Identity)\r\n/Supplement 0\r\n>> def\r\n"
             "/CMapName /"
          << cmapName << " def\r\n/CMapType 2 def\r\n1 begincodespacerange\r\n<0000> <FFFF>\r\nendcodespacerange\r\n";
        const size_t n = font.UsedAlphabet.size();
        // 250 glyphs give blocks of 100, 100 and 50. With no glyph used, no block is written.
        for (size_t start = 0; start < n; start += 100) {
            const size_t end = std::min(n, start + 100);
            m.Int((long long)(end - start)) << " beginbfchar\r\n";
            for (size_t k = start; k < end; ++k) {
                m << '<';
                AppendHex4(m.Data, font.UsedAlphabet[k]);
                m << "> <";
                const char32_t cp = font.UsedAlphabetUnicode[k];
                // The map's targets are UTF-16, so a character beyond 0xFFFF takes two groups of
                // four digits: U+1F600 is written as D83DDE00.
                if (cp >= 0x10000) {
                    AppendHex4(m.Data, QChar::highSurrogate(cp));
                    AppendHex4(m.Data, QChar::lowSurrogate(cp));
                } else {
                    AppendHex4(m.Data, unsigned(cp));
                }
                m << ">\r\n";
            }
            m << "endbfchar\r\n";
        }
        m << "endcmap\r\nCMapName currentdict /CMap defineresource pop\r\nend\r\nend\r\n";
        ObjHeader(toUnicode);
        std::string data;
        if (Compressed) {
            data = Deflate(m.Data.Str());
            FOut << "<< /Length ";
            FOut.Int((long long)data.size()) << "  /Filter /FlateDecode /Length1 ";
            FOut.Int((long long)m.Data.size()) << " >>";
        } else {
            data = m.Data.Str();
            FOut << "<< /Length ";
            FOut.Int((long long)data.size()) << " /Length1 ";
            FOut.Int((long long)data.size()) << " >>";
        }
        FOut.Ln();
        FOut << "stream";
        FOut.Ln();
        EncryptStream(data, toUnicode);
        FOut << data;
        // The stream data must be followed by an end of line before "endstream".
        if (Compressed)
            FOut.Ln();
        FOut << "endstream";
        FOut.Ln();
        FOut << "endobj";
        FOut.Ln();
    }

    const int collection = NewObject();
    ObjHeader(collection);
    FOut << "<<\r\n/Registry (Adobe) /Ordering (Identity) /Supplement 0\r\n>>\r\nendobj\r\n";

    const int descendant = NewObject();
    ObjHeader(descendant);
    FOut << "<<\r\n/Type /Font\r\n/Subtype /CIDFontType2\r\n/BaseFont /" << name << "\r\n/CIDSystemInfo "
         << ObjRef(collection) << "\r\n/FontDescriptor " << ObjRef(descriptor) << "\r\n/W [ ";
    // One array for each glyph, index and then width, so the glyphs can stand in the order of
    // their first use without being sorted. The widths are thousandths of an em and must match the
    // embedded face.
    for (size_t k = 0; k < font.UsedAlphabet.size(); ++k) {
        FOut.Int(font.UsedAlphabet[k]) << " [";
        FOut.Int(font.Widths[k]) << "] ";
    }
    FOut << "\r\n]\r\n>>\r\nendobj\r\n";

    // The pages already refer to this number. With Identity-H the two-byte codes in the text are
    // the glyph indexes that RemapInto wrote.
    SetObjectOffset(font.Reference);
    ObjHeader(font.Reference);
    FOut << "<<\r\n/Type /Font\r\n/Subtype /Type0\r\n/BaseFont /" << name
         << "\r\n/Encoding /Identity-H\r\n/DescendantFonts [" << ObjRef(descendant) << "]\r\n/ToUnicode "
         << ObjRef(toUnicode) << "\r\n>>\r\nendobj\r\n";
}

// ---------------------------------------------------------------- views

void THbfrxPDFExport::PrefetchView(size_t k) const
{
    const auto& objects = *FPageObjects;
    // Beyond the last view there is nothing to fetch. A prefetch is a mere hint and does not
    // fault, so the fixed span may reach past the end of a small view. FPageObjects must be set.
    if (k < objects.size()) {
        const char* p = reinterpret_cast<const char*>(objects[k].get());
        for (size_t line = 0; line < kPrefetchBytes; line += 64)
            __builtin_prefetch(p + line);
    }
}

void THbfrxPDFExport::ExportObject(TfrxView& obj)
{
    // a prepared report's views lie far apart in memory: fetching each only
    // when it is written would wait for memory once a view
    if (FPageObjects)
        PrefetchView(FObjectsSeen++ + kPrefetchAhead);
    // The count above moves on for views that are not printed as well, so the prefetching keeps in
    // step with the page's list.
    if (obj.Printable || ExportNotPrintable)
        ExportView(obj);
}

// Writes the three components without the operator, so the text serves stroke and fill alike. The
// last colour's text is kept, as neighbouring views often share a colour.
void THbfrxPDFExport::ColorText(TColor c)
{
    if (c != FLastColor) {
        FLastColor = c;
        if (c == clBlack)
            FLastColorResult = "0 0 0";
        else if (c == clWhite)
            FLastColorResult = "1 1 1";
        else {
            TfrxPDFBuffer b;
            b.NumB(ColorR(c) / 255.0).NumB(ColorG(c) / 255.0).Num(ColorB(c) / 255.0);
            FLastColorResult = b.Data.Take();
        }
    }
    OutStream << FLastColorResult;
}

void THbfrxPDFExport::StrokeColor(TColor c)
{
    // The key tells cheaply that the colour in force is this one already, before any text is made.
    // Code that writes a colour operator directly has to clear the key, as the simulated bold in
    // ExportMemoText does.
    if (FState.StrokeKeyed && FState.StrokeKey == c)
        return;
    const size_t at = OutStream.Data.size();
    ColorText(c);
    OutStream << " RG";
    OutStream.Ln();
    KeepState(FState.Stroke, at);
    FState.StrokeKeyed = true;
    FState.StrokeKey = c;
}

void THbfrxPDFExport::FillColor(TColor c)
{
    if (FState.FillKeyed && FState.FillKey == c)
        return;
    const size_t at = OutStream.Data.size();
    ColorText(c);
    OutStream << " rg";
    OutStream.Ln();
    KeepState(FState.Fill, at);
    FState.FillKeyed = true;
    FState.FillKey = c;
}

// The width is in points, while the frame widths of the views are in pixels, so callers multiply
// by 0.75.
void THbfrxPDFExport::LineWidth(double v)
{
    if (FState.WidthKeyed && FState.WidthKey == v)
        return;
    const size_t at = OutStream.Data.size();
    OutStream.Num(v) << " w";
    OutStream.Ln();
    KeepState(FState.Width, at);
    FState.WidthKeyed = true;
    FState.WidthKey = v;
}

// Saves the graphics state in the PDF and the exporter's record of it together. The saved records
// are kept and reused by depth, so a page with many views does not allocate for each.
void THbfrxPDFExport::SaveState()
{
    OutStream << "q";
    OutStream.Ln();
    if (FSavedDepth == FSavedStates.size())
        FSavedStates.push_back(std::make_unique<TPageState>());
    FSavedStates[FSavedDepth++]->CopyFrom(FState);
}

void THbfrxPDFExport::RestoreState()
{
    OutStream << "Q";
    OutStream.Ln();
    // After Q the reader is back at the state of the matching q, so the record must go back as
    // well; otherwise a needed operator would be left out. With nothing saved the record is
    // emptied, and settings are written afresh.
    if (FSavedDepth > 0)
        FState.CopyFrom(*FSavedStates[--FSavedDepth]);
    else
        FState.Reset();
}

// Sets the dash pattern for a line style, in lengths that grow with the line: a dash is 6 widths
// and a dot 2. Width 1 with fsDashDot gives the pattern 6 6 2 6. A style not listed gives a solid
// line.
void THbfrxPDFExport::GetPDFDash(int style, double width)
{
    // Both style and width make the key, since the same style has another pattern at another
    // width.
    if (FState.DashKeyed && FState.DashStyleKey == style && FState.DashWidthKey == width)
        return;
    const size_t at = OutStream.Data.size();
    const double d = 6 * width, t = 2 * width;
    switch (style) {
    case fsDash:
        OutStream << "[";
        OutStream.NumB(d) << "] 0 d";
        break;
    case fsDot:
        OutStream << "[";
        OutStream.NumB(t).NumB(d) << "] 0 d";
        break;
    case fsDashDot:
        OutStream << "[";
        OutStream.NumB(d).NumB(d).NumB(t).NumB(d) << "] 0 d";
        break;
    case fsDashDotDot:
        OutStream << "[";
        OutStream.NumB(d).NumB(d).NumB(t).NumB(d).NumB(t).NumB(d) << "] 0 d";
        break;
    default:
        OutStream << "[] 0 d";
    }
    OutStream.Ln();
    KeepState(FState.Dash, at);
    FState.DashKeyed = true;
    FState.DashStyleKey = style;
    FState.DashWidthKey = width;
}

// Draws the sides chosen in Frame.Typ, each with its own colour, style and width. Coordinates are
// in points, with top above bottom, so top is the larger number. Nothing is drawn without a side
// or without a frame colour.
void THbfrxPDFExport::MakeUpFrames(const TfrxView& obj, double left, double top, double right, double bottom)
{
    const TfrxFrame& f = obj.Frame;
    if (f.Typ == 0 || f.Color == clNone)
        return;
    StrokeColor(f.Color);
    struct Side {
        int type;
        const TfrxFrameLine* line;
        double x1, y1, x2, y2;
    };
    const Side sides[] = {{ftTop, &f.TopLine, left, top, right, top},
                          {ftRight, &f.RightLine, right, top, right, bottom},
                          {ftBottom, &f.BottomLine, left, bottom, right, bottom},
                          {ftLeft, &f.LeftLine, left, top, left, bottom}};
    for (const Side& s : sides) {
        if (!(f.Typ & s.type))
            continue;
        StrokeColor(s.line->Color);
        GetPDFDash(s.line->Style, s.line->Width);
        LineWidth(s.line->Width * 0.75);
        OutStream.NumB(s.x1).Num(s.y1) << " m";
        OutStream.Ln();
        OutStream.NumB(s.x2).Num(s.y2) << " l";
        OutStream.Ln();
        OutStream << "S";
        OutStream.Ln();
    }
}

// Chooses how a view is written. A memo goes out as text if its background is plain and its text
// holds no markup to interpret; other memos, and views that ExportVector refuses, become an image.
void THbfrxPDFExport::ExportView(TfrxView& obj)
{
    const double left = GetLeft(obj.AbsLeft), top = GetTop(obj.AbsTop);
    const double right = GetLeft(obj.AbsLeft + obj.Width), bottom = GetTop(obj.AbsTop + obj.Height);
    WriteLink(obj, left, bottom, right, top);

    if (auto* memo = AsMemo(obj)) {
        // Tags count only if both the memo and the exporter allow them, and without a < in the
        // text there are none, so the memo can stay real text.
        const bool html = memo->AllowHTMLTags && HTMLTags && memo->Text.contains(QLatin1Char('<'));
        if ((memo->BrushStyle == bsSolid || memo->BrushStyle == bsClear) && !html) {
            ExportMemoText(*memo);
            return;
        }
        ExportRaster(obj);
        return;
    }
    if (!ExportVector(obj))
        ExportRaster(obj);
}

// Writes a memo as shadow, background, frame, ruled lines and text, in this order, so that later
// parts lie on top. The whole stands between SaveState and RestoreState, which undoes the
// clipping, rotation and spacing set on the way.
void THbfrxPDFExport::ExportMemoText(TfrxMemoView& memo)
{
    // a memo of the base class itself is none of the system's
    auto* hb = IsExactly<TfrxMemoView>(memo) ? nullptr : ViewAs<THbFrxMemoView>(memo);
    const double fw = memo.Frame.Width;
    const double AbsLeft = memo.AbsLeft, AbsTop = memo.AbsTop, Width = memo.Width, Height = memo.Height;
    double left = GetLeft(AbsLeft), top = GetTop(AbsTop);
    double right = GetLeft(AbsLeft + Width), bottom = GetTop(AbsTop + Height);
    double width = Width * 0.75, height = Height * 0.75;

    SaveState();
    // The clipping area is the memo's rectangle grown by the frame width on each side, so the
    // frame itself is not cut.
    OutStream.NumB(GetLeft(AbsLeft - fw)).NumB(GetTop(AbsTop + Height + fw));
    OutStream.NumB((2 * fw + Width) * 0.75).Num((2 * fw + Height) * 0.75) << " re";
    OutStream.Ln();
    OutStream << "W";
    OutStream.Ln();
    OutStream << "n";
    OutStream.Ln();

    const double sw = memo.Frame.DropShadow ? memo.Frame.ShadowWidth : 0;
    // With a shadow the body shrinks by its width. A memo of 100 by 40 with a shadow of 4 has a
    // body of 96 by 36, a strip at the right from 4 to 40 downwards and one at the bottom from 4
    // to 100 across.
    const double w2 = Width - sw, h2 = Height - sw;
    if (memo.Frame.DropShadow) {
        right = GetLeft(AbsLeft + w2);
        bottom = GetTop(AbsTop + h2);
        width = w2 * 0.75;
        height = h2 * 0.75;
        FillColor(memo.Frame.ShadowColor);
        StrokeColor(memo.Frame.ShadowColor);
        OutStream.NumB(GetLeft(AbsLeft + w2)).NumB(GetTop(AbsTop + h2 + sw)).NumB(sw * 0.75).Num(h2 * 0.75) << " re";
        OutStream.Ln();
        OutStream << "B";
        OutStream.Ln();
        OutStream.NumB(GetLeft(AbsLeft + sw)).NumB(GetTop(AbsTop + h2 + sw)).NumB(w2 * 0.75).Num(sw * 0.75) << " re";
        OutStream.Ln();
        OutStream << "B";
        OutStream.Ln();
    }

    TfrxDrawText& dt = frxDrawText();
    // The text measurer is shared, and its font, options and text are set here and read until the
    // last line is written, so the lock is held to the end of the method.
    std::lock_guard<TfrxDrawText> lock(dt);

    // read in place: a copy would count the name's reference up and down
    const bool highlighted = memo.Highlight.Active && memo.Highlight.HasFont;
    const TFont& font = highlighted ? memo.Highlight.Font : memo.Font;
    const TColor color = highlighted ? memo.Highlight.Color : memo.Color;
    dt.SetFont(font);
    dt.SetOptions(memo.WordWrap, memo.AllowHTMLTags, memo.Rotation, memo.WYSIWYG, memo.Clipped, memo.WordBreak,
                  memo.RTLReading);
    dt.SetGaps(memo.ParagraphGap, memo.CharSpacing, memo.LineSpacing);

    // the page painter lays text out in the same rectangle
    const double fl = RoundEven((fw - 1) / 2), fr = RoundEven(fw / 2);
    const double hg = RoundEven(memo.GapX);
    TRectD rect = frxMemoTextRect(memo);
    dt.SetDimensions(rect);
    dt.SetText(memo.Text);

    const int r = memo.Rotation;
    double s = 100;
    if (hb) {
        s = hb->ScaleHorizontal;
        if (hb->ScaleHorizontalAuto) {
            const double t = dt.CalcWidth();
            if (t != 0) {
                const double a = (r == 0 || r == 180) ? Width : Height;
                // Scales the text to the room left by gaps and frame: 196 pixels for a text 245
                // wide gives 80 percent. If gaps and frame leave no room, the negative result is
                // replaced by 100; an empty width keeps the fixed scale. The maximum is applied
                // last.
                s = (a - 2 * hg - fl - fr) * 100 / t;
                if (s < 0)
                    s = 100;
            }
            s = std::min(hb->ScaleHorizontalAutoMax, s);
        }
    }
    if (s != 100 && s > 0 && (memo.WordWrap || memo.WordBreak)) {
        if (r == 0 || r == 180)
            rect.Right = rect.Left + std::lround(rect.Width() * 100 / s);
        else
            rect.Bottom = rect.Top + std::lround(rect.Height() * 100 / s);
    }
    // the text is the measurer's already
    dt.SetDimensions(rect);
    const double LH = dt.LineHeight();

    if (color != clNone) {
        FillColor(color);
        OutStream.NumB(left).NumB(bottom).NumB(width).Num(height) << " re";
        OutStream.Ln();
        OutStream << "f";
        OutStream.Ln();
    }
    MakeUpFrames(memo, left, top, right, bottom);

    if (memo.Underlines && LH > 0) {
        // The number of lines that fit completely: height 50 with a line height of 16 gives 3. The
        // test for a positive line height guards this division.
        const int n = int(Height / LH);
        for (int k = 1; k <= n; ++k) {
            const double y = GetTop(AbsTop + memo.GapY + 1 + k * LH);
            StrokeColor(memo.Frame.Color);
            LineWidth(fw * 0.75);
            OutStream.NumB(left).Num(y) << " m";
            OutStream.Ln();
            OutStream.NumB(right).Num(y) << " l";
            OutStream.Ln();
            OutStream << "S";
            OutStream.Ln();
        }
    }

    // Moves the origin to the centre of the memo and turns the axes. From here on coordinates are
    // relative to that centre, which is why background, frame and ruled lines come before it.
    if (r > 0) {
        const double rad = r * M_PI / 180.0;
        OutStream.NumB(std::cos(rad)).NumB(std::sin(rad)).NumB(-std::sin(rad)).NumB(std::cos(rad));
        OutStream.NumB(GetLeft(AbsLeft + Width / 2)).Num(GetTop(AbsTop + Height / 2)) << " cm";
        OutStream.Ln();
    }

    const QStringList& lines = dt.WrappedLines();
    if (!lines.isEmpty()) {
        const int k = GetObjFontNumber(font);
        TfrxPDFFont* pdfFont = FPageFonts[size_t(k)];
        const bool simulated = IsSimulatedFace(font.Name);
        const bool simBold = simulated && (font.Style & fsBold);
        const bool simItalic = simulated && (font.Style & fsItalic);
        const int size = font.Size;
        // The font operator is written only if font or size differs from what is in force. The
        // size is set here and not in the font, so one subset serves all sizes.
        if (!FState.FontKeyed || FState.FontKey != pdfFont || FState.FontSizeKey != size) {
            const size_t at = OutStream.Data.size();
            OutStream << pdfFont->NameBytes << ' ';
            OutStream.Int(size) << " Tf";
            OutStream.Ln();
            KeepState(FState.Font, at);
            FState.FontKeyed = true;
            FState.FontKey = pdfFont;
            FState.FontSizeKey = size;
        }
        const TColor fontColor = font.Color == clNone ? clBlack : font.Color;
        FillColor(fontColor);
        const double c = memo.CharSpacing * 0.75;
        // Character spacing and horizontal scale are written only when they differ from the
        // defaults; the Q at the end brings the defaults back for the next view.
        if (c != 0) {
            OutStream.Num(c) << " Tc";
            OutStream.Ln();
        }
        if (hb && s != 100) {
            OutStream.Num(s) << " Tz";
            OutStream.Ln();
        }
        const double du = size * 0.12, ds = size * 0.28;
        const double savedGap = dt.ParagraphGap();
        // Taken out while the lines are measured, since the gap of the first line is added to its
        // position below; otherwise it would count twice. Put back after the loop because the
        // measurer is shared.
        dt.SetParagraphGap(0);
        const int n = int(lines.size());
        const double fontH = font.Height();
        for (int i = 0; i < n; ++i) {
            const QString& line = lines[i];
            // An empty line draws nothing but keeps its index, so the lines after it stay in
            // place.
            if (line.isEmpty())
                continue;
            const double pg = i == 0 ? memo.ParagraphGap : 0;
            const double dx = memo.HAlign == haRight ? c : 0;
            double L = dt.LineWidth(i);
            double X, Y;
            // Without rotation positions are worked out on the page in pixels; the other branch
            // works from the centre of the memo.
            if (r < 1) {
                if (memo.HAlign == haCenter)
                    L -= memo.CharSpacing;
                if (hb && (r == 0 || r == 180) && s != 100)
                    L = L * s / 100;
                const double hl = AbsLeft + memo.GapX + size * 0.01 + pg;
                const double hw = w2 - 2 * memo.GapX - pg;
                double hx = hl;
                if (memo.HAlign == haRight)
                    hx = hl + hw - L;
                else if (memo.HAlign == haCenter)
                    hx = hl + (hw - L) / 2;
                X = GetLeft(hx) + dx;
                const double vh = h2 - 2 * memo.GapY;
                // vt and vh are the top and the height of the text area. For bottom alignment the
                // last line ends at vt + vh; centred, two lines of 10 in a height of 40 start at
                // 10, and the first has its lower edge at 20.
                const double vt = AbsTop + memo.GapY + fontH * 96 / 600;
                double vy;
                if (memo.VAlign == vaBottom)
                    vy = vt + vh - (n - i - 1) * LH;
                else if (memo.VAlign == vaCenter)
                    vy = vt + (vh - n * LH) / 2 + (i + 1) * LH;
                else
                    vy = vt + (i + 1) * LH;
                Y = GetTop(vy);
            } else {
                // For angles nearer the vertical the text runs along the memo's height, so width
                // and height change places: 46 to 135 and 225 to 315 degrees.
                const bool swap = (r > 45 && r < 136) || (r > 224 && r <= 315);
                const double a = swap ? h2 : w2, b = swap ? w2 : h2;
                const double f = hb ? s / 100 : 1;
                L = f * L;
                const double half = a / 2;
                double hx = -half;
                if (memo.HAlign == haCenter)
                    hx = -L / 2;
                else if (memo.HAlign == haRight)
                    hx = half - L;
                X = hx * 0.75 + dx;
                const double vhalf = b / 2;
                double vy;
                if (memo.VAlign == vaBottom)
                    vy = vhalf - (n - i - 1) * LH;
                else if (memo.VAlign == vaCenter)
                    vy = -LH * n / 2 + (i + 1) * LH;
                else
                    vy = (i + 1) * LH - vhalf;
                // The sign is turned because vy counts downwards and the PDF axis upwards.
                Y = -vy * 0.75 + size * 0.4;
            }
            OutStream << "BT";
            OutStream.Ln();
            OutStream.NumB(X).Num(Y) << " Td";
            OutStream.Ln();
            if (simItalic) {
                // Tm replaces the matrix set by Td, so the position is repeated here. The 0.3333
                // shifts the top of the letters to the right by a third of their height, about 18
                // degrees.
                OutStream << "1 0 0.3333 1 ";
                OutStream.NumB(X).Num(Y) << " Tm";
                OutStream.Ln();
            }
            if (simBold) {
                // Mode 2 fills and strokes the glyphs, and the stroke of size / 35 thickens them:
                // 14 points give 0.40.
                OutStream << "2 Tr ";
                OutStream.Num(size / 35.0) << " w ";
                ColorText(fontColor);
                OutStream << " RG";
                OutStream.Ln();
                // Width and colour were written past the usual methods, so their records are
                // dropped; the next LineWidth or StrokeColor then writes its operator instead of
                // trusting an outdated key.
                FState.Width.clear();
                FState.Stroke.clear();
                FState.WidthKeyed = false;
                FState.StrokeKeyed = false;
            }
            OutStream << '<';
            pdfFont->RemapString(line, memo.RTLReading, OutStream.Data);
            OutStream << "> Tj";
            OutStream.Ln();
            OutStream << "ET";
            OutStream.Ln();
            if (simBold) {
                // The rendering mode outlasts ET, so it is set back to plain filling before the
                // next line.
                OutStream << "0 Tr";
                OutStream.Ln();
            }
            // Distances from the baseline: for 10 points the underline lies 1.2 below and the
            // strike-out 2.8 above. Both are drawn as lines as long as the measured text.
            const std::pair<int, double> decorations[] = {{fsUnderline, -du}, {fsStrikeOut, ds}};
            for (const auto& d : decorations) {
                if (!(font.Style & d.first))
                    continue;
                StrokeColor(fontColor);
                LineWidth(size * 0.08);
                OutStream.NumB(X).Num(Y + d.second) << " m";
                OutStream.Ln();
                OutStream.NumB(X + L * 0.75).Num(Y + d.second) << " l";
                OutStream.Ln();
                OutStream << "S";
                OutStream.Ln();
            }
        }
        dt.SetParagraphGap(savedGap);
    }
    RestoreState();
}

// Sets dash, stroke colour and width for a shape; the fill colour only for closed shapes that have
// one. It has to come before the path, as state operators are not allowed between building a path
// and painting it.
void THbfrxPDFExport::CommonStart(const TfrxView& obj, bool closed)
{
    GetPDFDash(obj.Frame.Style, obj.Frame.Width);
    StrokeColor(obj.Frame.Color);
    LineWidth(obj.Frame.Width * 0.75);
    if (closed && obj.Color != clNone)
        FillColor(obj.Color);
}

// Paints the path begun before: outline alone for a view without colour, otherwise fill and
// outline. It must agree with CommonStart, which sets no fill colour in the first case.
void THbfrxPDFExport::EndShape(const TfrxView& obj)
{
    OutStream << (obj.Color == clNone ? "S" : "B");
    OutStream.Ln();
}

// Draws an arrow head at the tip, opening towards the other end of the line; coordinates are in
// points. obj must be a TfrxLineView, as it is cast without a check.
void THbfrxPDFExport::DrawArrow(const TfrxView& obj, double tipX, double tipY, double endX, double endY)
{
    const auto* line = static_cast<const TfrxLineView*>(&obj);
    const double len = line->ArrowLength * 0.75, wid = line->ArrowWidth * 0.75;
    double w1x, w1y, w2x, w2y;
    // An upright line is handled apart. This also covers a line without length, where the division
    // by d below would be by zero; the head then opens upwards.
    if (tipX == endX) {
        const double dir = endY >= tipY ? 1 : -1;
        const double by = tipY + dir * len;
        w1x = tipX - wid;
        w2x = tipX + wid;
        w1y = w2y = by;
    } else {
        const double dx = endX - tipX, dy = endY - tipY;
        const double d = std::sqrt(dx * dx + dy * dy);
        const double ux = dx / d, uy = dy / d;
        // The base lies len along the line from the tip, the wings wid to either side of it. Tip
        // (0,0), end (30,40), length 10 and width 5 give the base (6,8) and the wings (2,11) and
        // (10,5).
        const double bx = tipX + ux * len, by = tipY + uy * len;
        w1x = bx - uy * wid;
        w1y = by + ux * wid;
        w2x = bx + uy * wid;
        w2y = by - ux * wid;
    }
    GetPDFDash(obj.Frame.Style, obj.Frame.Width);
    OutStream.NumB(w1x).Num(w1y) << " m ";
    OutStream.NumB(tipX).Num(tipY) << " l ";
    OutStream.NumB(w2x).Num(w2y) << " l";
    OutStream.Ln();
    if (line->ArrowSolid) {
        OutStream << "1 j";
        OutStream.Ln();
        FillColor(obj.Frame.Color);
        // Closes the path, fills and strokes it; an open arrow is stroked as two lines without the
        // base.
        OutStream << "b";
    } else {
        OutStream << "S";
    }
    OutStream.Ln();
}

void THbfrxPDFExport::WriteRoundedRect(const TfrxView& obj)
{
    const auto& shape = static_cast<const TfrxShapeView&>(obj);
    // A Curve of 0 means the default radius of 7.48 pixels, the same as Curve 2. The control
    // points lie half a radius from the corner.
    const double r = shape.Curve == 0 ? 7.48 : shape.Curve * 3.74, q = r / 2;
    const double x0 = obj.AbsLeft, y0 = obj.AbsTop, x1 = x0 + obj.Width, y1 = y0 + obj.Height;
    auto pt = [&](double x, double y) { OutStream.NumB(GetLeft(x)).NumB(GetTop(y)); };
    // Starts at the lower left after the corner and goes along the bottom, up the right side, back
    // along the top and down the left side. Each corner is one curve with two control points and
    // an end point.
    pt(x0 + r, y1);
    OutStream << "m\r\n";
    pt(x1 - r, y1);
    OutStream << "l\r\n";
    pt(x1 - q, y1);
    pt(x1, y1 - q);
    pt(x1, y1 - r);
    OutStream << "c\r\n";
    pt(x1, y0 + r);
    OutStream << "l\r\n";
    pt(x1, y0 + q);
    pt(x1 - q, y0);
    pt(x1 - r, y0);
    OutStream << "c\r\n";
    pt(x0 + r, y0);
    OutStream << "l\r\n";
    pt(x0 + q, y0);
    pt(x0, y0 + q);
    pt(x0, y0 + r);
    OutStream << "c\r\n";
    pt(x0, y1 - r);
    OutStream << "l\r\n";
    pt(x0, y1 - q);
    pt(x0 + q, y1);
    pt(x0 + r, y1);
    OutStream << "c\r\n";
    EndShape(obj);
}

// Writes lines, shapes and check boxes as paths. True means the view is dealt with, even if
// nothing had to be drawn; false, for another class or an unlisted shape, sends it to
// ExportRaster.
bool THbfrxPDFExport::ExportVector(TfrxView& obj)
{
    const double left = GetLeft(obj.AbsLeft), top = GetTop(obj.AbsTop);
    const double right = GetLeft(obj.AbsLeft + obj.Width), bottom = GetTop(obj.AbsTop + obj.Height);
    const double cx = GetLeft(obj.AbsLeft + obj.Width / 2), cy = GetTop(obj.AbsTop + obj.Height / 2);
    const double w = obj.Width * 0.75, h = obj.Height * 0.75;
    auto poly = [&](std::initializer_list<std::pair<double, double>> pts) {
        bool first = true;
        for (const auto& p : pts) {
            OutStream.NumB(p.first).Num(p.second) << (first ? " m " : " l ");
            first = false;
        }
        // Drops the blank after the last operator; the line end takes its place.
        OutStream.Data.pop_back();
        OutStream.Ln();
    };

    if (auto* line = ViewAs<TfrxLineView>(obj)) {
        CommonStart(obj, false);
        OutStream.NumB(left).Num(top) << " m";
        OutStream.Ln();
        OutStream.NumB(right).Num(bottom) << " l";
        OutStream.Ln();
        OutStream << "S";
        OutStream.Ln();
        // With ArrowEnd the tip is at the left top point, with ArrowStart at the right bottom one;
        // the second point passed gives the direction.
        if (line->ArrowEnd)
            DrawArrow(obj, left, top, right, bottom);
        if (line->ArrowStart)
            DrawArrow(obj, right, bottom, left, top);
        return true;
    }
    if (auto* shape = ViewAs<TfrxShapeView>(obj)) {
        // Null for a plain shape view, whose triangle then points upwards like one with a
        // direction not listed below.
        auto* hbShape = dynamic_cast<THbfrxShapeView*>(&obj);
        switch (shape->Shape) {
        case skRectangle:
            CommonStart(obj, true);
            OutStream.NumB(left).NumB(bottom);
            OutStream.Ln();
            OutStream.NumB(w).Num(h) << " re";
            OutStream.Ln();
            EndShape(obj);
            return true;
        case skRoundRectangle:
            CommonStart(obj, true);
            WriteRoundedRect(obj);
            return true;
        case skDiagonal1:
        case skDiagonal2:
            CommonStart(obj, false);
            if (shape->Shape == skDiagonal1) {
                OutStream.NumB(left).Num(bottom) << " m";
                OutStream.Ln();
                OutStream.NumB(right).Num(top) << " l";
            } else {
                OutStream.NumB(left).Num(top) << " m";
                OutStream.Ln();
                OutStream.NumB(right).Num(bottom) << " l";
            }
            OutStream.Ln();
            OutStream << "S";
            OutStream.Ln();
            return true;
        case skDiamond:
            CommonStart(obj, true);
            // The first corner is repeated at the end, which closes the outline without a separate
            // operator.
            poly({{cx, top}, {right, cy}, {cx, bottom}, {left, cy}, {cx, top}});
            EndShape(obj);
            return true;
        case skTriangle:
            CommonStart(obj, true);
            if (hbShape && hbShape->TriangleDirection == akLeft)
                poly({{left, cy}, {right, top}, {right, bottom}, {left, cy}});
            else if (hbShape && hbShape->TriangleDirection == akRight)
                poly({{right, cy}, {left, bottom}, {left, top}, {right, cy}});
            else if (hbShape && hbShape->TriangleDirection == akBottom)
                poly({{cx, bottom}, {right, top}, {left, top}, {cx, bottom}});
            else
                poly({{cx, top}, {right, bottom}, {left, bottom}, {cx, top}});
            EndShape(obj);
            return true;
        case skEllipse: {
            CommonStart(obj, true);
            const double rx = obj.Width / 2, ry = obj.Height / 2;
            // 1 plus and minus 0.5522847, the usual factor for a quarter circle drawn as one cubic
            // curve. Four such curves run from the right end through the bottom, the left end and
            // the top, in pixels relative to the view.
            const double k1 = 1.5522847498, k0 = 0.4477152502;
            auto pt = [&](double x, double y) {
                OutStream.NumB(GetLeft(obj.AbsLeft + x)).NumB(GetTop(obj.AbsTop + y));
            };
            pt(2 * rx, ry);
            OutStream << "m\r\n";
            pt(2 * rx, k1 * ry);
            pt(k1 * rx, 2 * ry);
            pt(rx, 2 * ry);
            OutStream << "c\r\n";
            pt(k0 * rx, 2 * ry);
            pt(0, k1 * ry);
            pt(0, ry);
            OutStream << "c\r\n";
            pt(0, k0 * ry);
            pt(k0 * rx, 0);
            pt(rx, 0);
            OutStream << "c\r\n";
            pt(k1 * rx, 0);
            pt(2 * rx, k0 * ry);
            pt(2 * rx, ry);
            OutStream << "c\r\n";
            EndShape(obj);
            return true;
        }
        }
        return false;
    }
    if (auto* check = dynamic_cast<TfrxCheckBoxView*>(&obj)) {
        // An unchecked box is finished without any output; returning false would send it through
        // the bitmap path.
        if (!check->Checked)
            return true;
        const double L = obj.AbsLeft, T = obj.AbsTop, W = obj.Width, H = obj.Height;
        GetPDFDash(fsSolid, obj.Frame.Width);
        StrokeColor(obj.Frame.Color);
        LineWidth(2 * obj.Frame.Width * 0.75);
        if (obj.Color != clNone)
            FillColor(obj.Color);
        // The tick has three points: for a box of 24 by 24 pixels they are (3,12), (8,18) and
        // about (18,3.4), counted from the top left.
        poly({{GetLeft(L + W / 8), GetTop(T + H / 2)},
              {GetLeft(L + W / 3), GetTop(T + H - H / 4)},
              {GetLeft(L + W - W / 4), GetTop(T + H / 7)}});
        // With the four frame sides set, the box is added to the same path and painted together
        // with the tick; its lower edge lies 3 pixels above the view's.
        if ((obj.Frame.Typ & 0xF) == 0xF) {
            OutStream.NumB(GetLeft(L)).Num(GetTop(T)) << " m";
            OutStream.Ln();
            OutStream.NumB(GetLeft(L + W)).Num(GetTop(T)) << " l";
            OutStream.Ln();
            OutStream.NumB(GetLeft(L + W)).Num(GetTop(T + H - 3)) << " l";
            OutStream.Ln();
            OutStream.NumB(GetLeft(L)).Num(GetTop(T + H - 3)) << " l";
            OutStream.Ln();
            OutStream.NumB(GetLeft(L)).Num(GetTop(T)) << " l";
            OutStream.Ln();
        }
        EndShape(obj);
        return true;
    }
    return false;
}

// Writes a JPEG as an image object, or finds the one with equal bytes already written for this
// page, and returns its index, which is the number in its Im name. The object goes to FOut while
// the page's operators are still gathering in OutStream, so the two do not mix.
int THbfrxPDFExport::AddImage(const QByteArray& jpeg, int width, int height)
{
    const QByteArray hash = Md5(jpeg);
    // Entries of earlier pages have an ObjId of 0 and are passed over.
    for (size_t i = 0; i < FXObjects.size(); ++i)
        if (FXObjects[i].ObjId && FXObjects[i].Hash == hash)
            return int(i);
    const int obj = NewObject();
    ObjHeader(obj);
    FOut << "<<\r\n/Type /XObject\r\n/Subtype /Image\r\n/ColorSpace /DeviceRGB\r\n/BitsPerComponent 8\r\n"
            "/Filter /DCTDecode\r\n/Width ";
    FOut.Int(width) << "\r\n/Height ";
    FOut.Int(height) << "\r\n/Length ";
    FOut.Int(jpeg.size()) << "\r\n>>\r\nstream\r\n";
    std::string data(jpeg.constData(), size_t(jpeg.size()));
    EncryptStream(data, obj);
    FOut << data;
    FOut << "\r\nendstream\r\nendobj\r\n";
    FXObjects.push_back({obj, hash});
    return int(FXObjects.size() - 1);
}

// Draws the view into a bitmap, stores it as JPEG and places it on the page; the frame is then
// drawn over it as lines, which stay sharp.
void THbfrxPDFExport::ExportRaster(TfrxView& obj)
{
    if (obj.Name == QLatin1String("_pagebackground") && !Background)
        return;
    if (obj.Width <= 0 || obj.Height <= 0)
        return;
    const double savedFrame = obj.Frame.Width;
    // The frame is switched off for the drawing, so it does not appear in the bitmap as well; the
    // saved width is put back before MakeUpFrames needs it.
    if (obj.Frame.Width > 0)
        obj.Frame.Width = 0;

    const TRectD real = obj.GetRealBounds();
    const double rw = real.Width(), rh = real.Height();
    double ox = 0, oy = 0;
    // How far the drawn area reaches out to the left of the view. With a view 100 wide and a
    // drawing 110 wide, it is 5 if the drawing passes both edges and 10 if the right edges agree.
    // The next step does the same for the top.
    if (rw != obj.Width && real.Left != obj.AbsLeft)
        ox = real.Right != obj.AbsLeft + obj.Width ? (rw - obj.Width) / 2 : rw - obj.Width;
    if (rh != obj.Height && real.Top != obj.AbsTop)
        oy = real.Bottom != obj.AbsTop + obj.Height ? (rh - obj.Height) / 2 : rh - obj.Height;

    const bool barcode = qstrcmp(obj.ClassName(), "TfrxBarCodeView") == 0;
    const bool isMemo = dynamic_cast<TfrxMemoView*>(&obj) != nullptr;
    double k = 1, drawOffset = 0;
    // Three bitmap pixels to one of the page for print quality, and for memos in general because
    // they hold text; a patterned brush stays at 1.
    if ((PrintOptimized || isMemo) && (obj.BrushStyle == bsSolid || obj.BrushStyle == bsClear))
        k = 3;
    // A bar code outside print mode gets a scale of its own, overriding the one above, and is
    // shifted by two bitmap pixels.
    if (barcode && !PrintOptimized) {
        k = 2;
        drawOffset = 2;
    }
    // The size holds one scaled pixel more than the drawing: 100 pixels at scale 3 make 303.
    const int bw = int(k + std::lround(k * rw)), bh = int(k + std::lround(k * rh));
    QImage bmp(bw, bh, QImage::Format_RGB888);
    bmp.fill(Qt::white);
    try {
        // Lives in this block so that painting has ended before the bitmap is read for the JPEG.
        // The offsets move the view from its place on the page to the corner of the bitmap.
        QPainter painter(&bmp);
        obj.Draw(painter, k, k, drawOffset - std::lround((obj.AbsLeft - ox) * k), -std::lround((obj.AbsTop - oy) * k));
    } catch (...) {
        // A view that fails to draw is written as far as it got.
    }
    const bool vector = dynamic_cast<TfrxLineView*>(&obj) || dynamic_cast<TfrxShapeView*>(&obj);
    // Quality lowers the fixed qualities, never raises them
    const int ceiling = barcode || vector ? 95 : 90;
    // A Quality of 100 is brought down to the ceiling and one below 1 is raised to 1, the lowest
    // value the encoder is given.
    const QByteArray jpeg = EncodeJpeg(bmp, std::clamp(Quality, 1, ceiling));
    const int idx = AddImage(jpeg, bw, bh);
    FUsedXObjects.push_back(idx);

    SaveState();
    // An image fills the unit square, so the matrix carries its size and its lower left corner in
    // points. It is set between SaveState and RestoreState, as it would otherwise scale everything
    // after it.
    OutStream.NumB(rw * 0.75) << "0 0 ";
    OutStream.NumB(rh * 0.75).NumB(GetLeft(obj.AbsLeft - ox)).NumB(GetTop(obj.AbsTop - oy + rh)) << "cm";
    OutStream.Ln();
    OutStream << "/Im";
    OutStream.Int(idx) << " Do";
    OutStream.Ln();
    RestoreState();

    obj.Frame.Width = savedFrame;
    MakeUpFrames(obj, GetLeft(obj.AbsLeft), GetTop(obj.AbsTop), GetLeft(obj.AbsLeft + obj.Width),
                 GetTop(obj.AbsTop + obj.Height));
}
