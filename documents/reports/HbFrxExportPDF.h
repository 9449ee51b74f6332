#pragma once
// The system's PDF writer: an export filter that turns prepared report pages
// into a PDF 1.5 file with real text in embedded TrueType subsets, vector
// lines and shapes, JPEG images for everything else, the document
// information, outline, links and optional RC4 128-bit protection.

#include "platform/report/ExportFilter.h"
#include "platform/report/FontFace.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class TStream;
class TAtomicFileStream;
class TfrxMemoView;
class THbfrxPDFExportDialog;

enum TfrxPDFEncBit { ePrint, eModify, eCopy, eAnnot };
// A set of TfrxPDFEncBit: bit n is (1 << n).
using TfrxPDFEncBits = int;
constexpr TfrxPDFEncBits frxAllPDFEncBits = 0xF;

class TfrxPDFBytes;

// One document font: the glyphs used so far with their widths and characters.
class TfrxPDFFont {
public:
    explicit TfrxPDFFont(const TFont& font);

    TFont SourceFont;
    TfrxFontFace* Face = nullptr;
    QString Name;                               // "/F0", "/F1", ...
    std::string NameBytes;
    std::vector<uint16_t> UsedAlphabet;
    std::vector<int> Widths;
    std::vector<char32_t> UsedAlphabetUnicode;
    int Reference = 0;
    bool Saved = false;
    bool PackFont = true;

    // Appends the text's glyph indices as four upper-case hex digits each and
    // records glyphs not used before.
    void RemapString(const QString& text, bool rightToLeft, std::string& hexOut);
    void RemapString(const QString& text, bool rightToLeft, TfrxPDFBytes& hexOut);

private:
    // Writes four hex digits a character from out on; returns the end.
    char* RemapInto(const QString& text, bool rightToLeft, char* out);
    void NoteGlyph(uint16_t glyph, uint32_t lookup, char32_t cp);
    std::vector<uint8_t> FUsed;   // one byte a glyph, sized once by the constructor
};

// The writer's growing bytes. The string behind keeps spare bytes past the
// written ones, so that adding a few bytes is a copy and an addition; size()
// is what was written. A string handed out (Str, Take) holds exactly the
// written bytes.
class TfrxPDFBytes {
public:
    size_t size() const { return FLen; }
    bool empty() const { return FLen == 0; }
    const char* data() const { return FStr.data(); }
    void clear() { FLen = 0; }
    void reserve(size_t n)
    {
        if (FStr.size() < n)
            FStr.resize(n);
    }
    // Room for n more bytes at the end, counted as written; the caller fills
    // them. Valid until the next change.
    char* Extend(size_t n)
    {
        if (FStr.size() - FLen < n)
            Grow(n);
        char* p = FStr.data() + FLen;
        FLen += n;
        return p;
    }
    void append(const char* s, size_t n) { std::memcpy(Extend(n), s, n); }
    void append(const char* s) { append(s, std::strlen(s)); }
    void append(const std::string& s) { append(s.data(), s.size()); }
    void push_back(char c) { *Extend(1) = c; }
    void pop_back() { --FLen; }
    // Forgets the bytes from n on (n is at most size()).
    void Truncate(size_t n) { FLen = n; }
    bool Equals(size_t pos, const std::string& s) const
    {
        return FLen - pos == s.size() && std::memcmp(FStr.data() + pos, s.data(), s.size()) == 0;
    }
    // The written bytes as a string, valid until the next change.
    const std::string& Str()
    {
        FStr.resize(FLen);
        return FStr;
    }
    // The written bytes as a string of their own; the buffer is empty afterwards.
    std::string Take()
    {
        FStr.resize(FLen);
        std::string out = std::move(FStr);
        FStr = std::string();
        FLen = 0;
        return out;
    }

private:
    [[gnu::noinline]] void Grow(size_t n) { FStr.resize(std::max(FStr.size() * 2, FLen + n + 256)); }
    std::string FStr;
    size_t FLen = 0;
};

// The writer's output buffer: text pieces, integers and numbers with two
// decimals.
class TfrxPDFBuffer {
public:
    TfrxPDFBytes Data;
    template <size_t N>
    TfrxPDFBuffer& operator<<(const char (&s)[N])
    {
        std::memcpy(Data.Extend(N - 1), s, N - 1);   // a copy of a known size: no call
        return *this;
    }
    // A text known only at run time. A template, so that a literal takes
    // the overload above, which knows its length without counting.
    template <class T, std::enable_if_t<std::is_same_v<T, const char*> || std::is_same_v<T, char*>, int> = 0>
    TfrxPDFBuffer& operator<<(T s) { Data.append(s); return *this; }
    TfrxPDFBuffer& operator<<(const std::string& s) { Data.append(s); return *this; }
    TfrxPDFBuffer& operator<<(const QByteArray& s) { Data.append(s.constData(), size_t(s.size())); return *this; }
    TfrxPDFBuffer& operator<<(char c) { Data.push_back(c); return *this; }
    TfrxPDFBuffer& Int(long long v);
    TfrxPDFBuffer& Num(double v);
    TfrxPDFBuffer& Ln() { return *this << "\r\n"; }
    // A number with two decimals followed by a blank.
    TfrxPDFBuffer& NumB(double v) { Num(v); Data.push_back(' '); return *this; }
};

// Two-decimal fixed notation with a point ("12.50", "0.00").
std::string frxFloat2(double v);

// A text in PDFDocEncoding; false (and the first character it lacks in
// *missing) when the encoding cannot write it.
bool frxPDFDocEncode(const QString& text, QByteArray& out, QChar* missing = nullptr);

// A link annotation recorded while a page is written.
struct TfrxPDFAnnot {
    int Number = 0;           // reserved object number
    std::string Rect;         // left bottom right top, points
    QString Hyperlink;        // the URI; empty for a link inside the document
    int DestPage = 0;         // position among the written pages
    int DestY = 0;            // whole points
};

// A node of the document outline. A node owns its next sibling and its first
// child; the other links point into the same tree.
struct TfrxPDFOutlineNode {
    TfrxPDFOutlineNode() = default;
    ~TfrxPDFOutlineNode();
    TfrxPDFOutlineNode(const TfrxPDFOutlineNode&) = delete;
    TfrxPDFOutlineNode& operator=(const TfrxPDFOutlineNode&) = delete;

    int Number = 0;           // object number
    int Dest = -1;            // position among the written pages
    double Top = 0;           // pixels
    int CountTree = 0;        // all descendants
    int Count = 0;            // direct children
    QString Title;
    std::unique_ptr<TfrxPDFOutlineNode> First;   // owned
    TfrxPDFOutlineNode* Last = nullptr;
    std::unique_ptr<TfrxPDFOutlineNode> Next;    // owned
    TfrxPDFOutlineNode* Prev = nullptr;
    TfrxPDFOutlineNode* Parent = nullptr;
};

class THbfrxPDFExport : public TfrxCustomExportFilter {
public:
    THbfrxPDFExport();
    ~THbfrxPDFExport() override;

    // Published settings.
    bool Compressed = true;
    // Fonts are embedded by default: text coded as glyph numbers shows the
    // wrong glyphs on any machine whose font differs from ours.
    bool EmbeddedFonts = true;
    bool EmbedFontsIfProtected = true;
    bool OpenAfterExport = false;
    bool PrintOptimized = false;
    bool Outline = false;
    bool Background = false;
    bool HTMLTags = true;
    // JPEG quality of images (1-100): lowers the fixed 95 of shapes and
    // barcodes and 90 of pictures, never raises them.
    int Quality = 95;
    QString Title;
    QString Author = QStringLiteral("FastReport");
    QString Subject = QStringLiteral("FastReport PDF export");
    QString Keywords;
    QString Creator;
    QString Producer;
    // Written in PDFDocEncoding, as the standard security handler wants; a
    // password with a character that encoding lacks is refused by Start
    // before anything is written.
    QString UserPassword;
    QString OwnerPassword;
    bool HideToolbar = false, HideMenubar = false, HideWindowUI = false, FitWindow = false, CenterWindow = false;
    bool PrintScaling = false;

    TfrxPDFEncBits ProtectionFlags() const { return FProtectionFlags; }
    void SetProtectionFlags(TfrxPDFEncBits flags);

    // Where the document's dates and its identifier come from; tests fix
    // them to get repeatable output.
    std::function<QDateTime()> Clock;
    std::function<QString()> GuidSource;   // "{xxxxxxxx-xxxx-...}"
    // Runs the options dialog and the save dialog (folder, proposed name ->
    // chosen name, empty when cancelled); tests answer for the user.
    std::function<TModalResult(THbfrxPDFExportDialog&)> DialogExec;
    std::function<QString(const QString&, const QString&)> SaveDialog;

    QString GetDescription() const override;
    TModalResult ShowModal() override;
    bool Start() override;
    void StartPage(TfrxReportPage& page, int index) override;
    void ExportObject(TfrxView& obj) override;
    void FinishPage(TfrxReportPage& page, int index) override;
    void Finish() override;

    // The file identifier of the last export (32 hex digits).
    const QString& FileID() const { return FFileID; }

private:
    struct XObject {
        int ObjId = 0;
        QByteArray Hash;
    };

    // Output.
    // A place in the output: a block and the offset inside it. Blocks are
    // written in order; a block may be a page content stream that a worker
    // thread is still compressing.
    struct Pos {
        int Block = 0;
        long long Off = 0;
    };
    struct PendingBlock;
    Pos Offset() const { return {FBlockSeq, (long long)FOut.Data.size()}; }
    void CloseBlock();
    void WritePending(size_t keep);
    void SubmitBatch();
    void Flush();
    int NewObject();
    void SetObjectOffset(int number);
    void ObjHeader(int number);
    std::string ObjRef(int number) const;
    const std::string& Deflate(const std::string& data);

    // Pages and views.
    double GetLeft(double x) const { return x * 0.75 + FMarginLeft; }
    double GetTop(double y) const { return FHeight - FMarginTop - y * 0.75; }
    void ExportView(TfrxView& obj);
    void ExportMemoText(TfrxMemoView& memo);
    bool ExportVector(TfrxView& obj);
    void ExportRaster(TfrxView& obj);
    void MakeUpFrames(const TfrxView& obj, double left, double top, double right, double bottom);
    void DrawArrow(const TfrxView& obj, double tipX, double tipY, double endX, double endY);
    void WriteRoundedRect(const TfrxView& obj);
    void CommonStart(const TfrxView& obj, bool closed);
    void ColorText(TColor c);
    void PdfColor(TColor c);
    void GetPDFDash(int style, double width);
    void EndShape(const TfrxView& obj);
    int AddImage(const QByteArray& jpeg, int width, int height);

    // Fonts.
    int GetObjFontNumber(const TFont& font);
    TfrxPDFFont* GetGlobalFont(const TFont& font);
    QByteArray GetFontName(const TfrxPDFFont& font) const;
    void WriteFont(TfrxPDFFont& font);

    // Information, outline, links and strings.
    void WriteLink(const TfrxView& obj, double left, double bottom, double right, double top);
    void WritePageAnchor(int page, double top, const std::string& rect);
    void WriteExternalLink(const QString& url, const std::string& rect);
    void AddAnnot(TfrxPDFAnnot annot);
    void WriteInfo();
    // Builds the outline of the written pages and numbers it in writing
    // order; false when it has no node.
    bool PrepareOutline();
    void WriteOutline(TfrxPDFOutlineNode& node);
    void WriteAnnots();
    std::string PdfTextString(const QString& text, int objNumber);
    std::string PdfString(const QString& text, int objNumber);

    // Protection.
    void PrepareEncryption();
    QByteArray ObjectKey(int number) const;
    // RC4 with the object's key, in place (nothing without protection).
    void EncryptStream(std::string& data, int number) const;
    void EncryptLiteral(std::string& data, int number) const;

    void Clear();

    TfrxPDFEncBits FProtectionFlags = frxAllPDFEncBits;
    int FEncBits = -4;
    bool FProtection = false;
    QByteArray FEncKey, FOPass, FUPass;
    QString FFileID;

    TStream* FStream = nullptr;
    std::unique_ptr<TAtomicFileStream> FOwnStream;  // the file beside FileName until the export is whole
    TfrxPDFBuffer FOut;
    long long FWritten = 0;
    int FBlockSeq = 0;
    std::vector<long long> FBlockStart;
    std::vector<std::unique_ptr<PendingBlock>> FPending;
    size_t FPendingHead = 0;
    std::vector<std::function<void()>> FBatch;
    std::vector<Pos> FXRef;
    std::vector<int> FPagesRef;
    std::vector<double> FPageHeights;
    std::vector<int> FPageOfIndex;      // report page index -> written position, -1
    std::vector<std::unique_ptr<TfrxPDFFont>> FFonts;
    std::vector<TfrxPDFFont*> FPageFonts;
    std::vector<XObject> FXObjects;
    std::vector<int> FUsedXObjects;
    std::string FPageAnnots;
    std::vector<TfrxPDFAnnot> FAnnots;
    std::unique_ptr<TfrxPDFOutlineNode> FOutlineRoot;
    QDateTime FNow;

    double FWidth = 0, FHeight = 0, FMarginLeft = 0, FMarginTop = 0;
    TfrxPDFBuffer OutStream;
    // The graphics state a page's content has set so far, each as the text
    // of the operator that set it (empty: not known); q and Q save and
    // restore it as the viewer does. An operator that would set what is
    // already set is not written.
    // An operator's text of at most N bytes, copied with the state it belongs
    // to (q copies the whole state). N holds the longest text its operator
    // can have; a longer one would count as not known.
    template <size_t N>
    struct TStateText {
        static_assert(N < 256, "the length is kept in a byte");
        uint8_t Len = 0;   // 0: not known
        char Text[N];
        bool Equals(const char* p, size_t n) const { return n == Len && std::memcmp(Text, p, n) == 0; }
        TStateText() = default;
        TStateText(const TStateText&) = delete;
        TStateText& operator=(const TStateText&) = delete;
        void Set(const char* p, size_t n)
        {
            Len = n <= N ? uint8_t(n) : 0;
            Copy(p);
        }
        // Only the bytes in use: a whole copy of every text would be most
        // of the time of q and Q.
        void CopyFrom(const TStateText& o)
        {
            Len = o.Len;
            Copy(o.Text);
        }
        void clear() { Len = 0; }

    private:
        void Copy(const char* p)
        {
            // Most texts have 8 to 16 bytes: two overlapping word copies,
            // where a copy of unknown length starts slowly.
            if (Len >= 8 && Len <= 16) {
                std::memcpy(Text, p, 8);
                std::memcpy(Text + Len - 8, p + Len - 8, 8);
            } else {
                std::memcpy(Text, p, Len);
            }
        }
    };
    struct TPageState {
        // Numbers have at most 20 characters: a dash has up to six, a colour three.
        TStateText<136> Dash;
        TStateText<72> Stroke, Fill;
        TStateText<32> Width;
        TStateText<48> Font;
        // What the texts above were made from, when they were made by the
        // setters below: asked for the same again, a setter writes nothing
        // without making the text first. Anything else that changes a text
        // forgets its key.
        bool StrokeKeyed = false, FillKeyed = false, WidthKeyed = false, DashKeyed = false, FontKeyed = false;
        TColor StrokeKey = 0, FillKey = 0;
        double WidthKey = 0, DashWidthKey = 0;
        int DashStyleKey = 0, FontSizeKey = 0;
        const void* FontKey = nullptr;

        void CopyFrom(const TPageState& o)
        {
            Dash.CopyFrom(o.Dash);
            Stroke.CopyFrom(o.Stroke);
            Fill.CopyFrom(o.Fill);
            Width.CopyFrom(o.Width);
            Font.CopyFrom(o.Font);
            StrokeKeyed = o.StrokeKeyed;
            FillKeyed = o.FillKeyed;
            WidthKeyed = o.WidthKeyed;
            DashKeyed = o.DashKeyed;
            FontKeyed = o.FontKeyed;
            StrokeKey = o.StrokeKey;
            FillKey = o.FillKey;
            WidthKey = o.WidthKey;
            DashWidthKey = o.DashWidthKey;
            DashStyleKey = o.DashStyleKey;
            FontSizeKey = o.FontSizeKey;
            FontKey = o.FontKey;
        }
        // Forgets everything, as at the start of a page.
        void Reset()
        {
            Dash.clear();
            Stroke.clear();
            Fill.clear();
            Width.clear();
            Font.clear();
            StrokeKeyed = FillKeyed = WidthKeyed = DashKeyed = FontKeyed = false;
        }
    };
    TPageState FState;
    // The states q saved, FSavedDepth of them in use; the entries stay
    // for the next q (a state is copied only as far as its texts reach).
    std::vector<std::unique_ptr<TPageState>> FSavedStates;
    size_t FSavedDepth = 0;
    // Drops what OutStream got since AFrom when it sets AKnown to what it
    // holds already; else records it.
    template <size_t N>
    void KeepState(TStateText<N>& AKnown, size_t AFrom)
    {
        const size_t n = OutStream.Data.size() - AFrom;
        const char* text = OutStream.Data.data() + AFrom;
        if (AKnown.Equals(text, n))
            OutStream.Data.Truncate(AFrom);
        else
            AKnown.Set(text, n);
    }
    void StrokeColor(TColor c);
    void FillColor(TColor c);
    void LineWidth(double v);
    void SaveState();
    void RestoreState();
    TColor FLastColor = clBlack;
    std::string FLastColorResult = "0 0 0";

    void* FZ = nullptr;                 // zlib stream, reused
    std::string FZOut;

    // The views of the page being written, from StartPage to FinishPage
    // (the page outlives both), and how many of them ExportObject has had:
    // the views a few places ahead are fetched into the cache meanwhile.
    const std::vector<std::unique_ptr<TfrxView>>* FPageObjects = nullptr;
    size_t FObjectsSeen = 0;
    void PrefetchView(size_t k) const;
};
