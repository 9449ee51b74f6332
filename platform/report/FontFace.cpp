/*
 * Finds a TrueType font for a family and style and reads its metrics, tables, glyph indexes,
 * advances and outlines. frxFindFontFace asks fontconfig for a file, loads each file and index
 * once and keeps the face until the program ends, so callers share the pointer and do not free it.
 * Load keeps the whole file in FData, which FreeType and Table both read in place. The registry
 * has one lock, and each face has another for its FreeType lookups.
 */
#include "platform/report/FontFace.h"

#include <QFile>
#include <QHash>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include <cmath>
#include <map>

namespace {

std::mutex& RegistryMutex()
{
    static std::mutex m;
    return m;
}

FT_Library Library()
{
    // The static initialiser runs once even when several threads arrive together, so the faces
    // share one library.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        FT_Init_FreeType(&l);
        return l;
    }();
    return lib;
}

struct MatchResult {
    QString file;
    int index = 0;
    bool ok = false;
};

MatchResult Match(const QString& family, bool bold, bool italic)
{
    MatchResult r;
    FcInit();
    FcPattern* pat = FcPatternCreate();
    const QByteArray fam = family.toUtf8();
    // An empty family is left out of the pattern, which lets fontconfig choose by style and format
    // alone.
    if (!fam.isEmpty())
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(fam.constData()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcPatternAddString(pat, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
    // FcFontMatch expects both substitutions first: the configured aliases and rules, then
    // defaults for whatever is still unset.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    // The match is the nearest font, not necessarily the family asked for.
    FcPattern* m = FcFontMatch(nullptr, pat, &res);
    if (m) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(m, FC_INDEX, 0, &index);
            // file points into the pattern m, so it is copied before m is destroyed.
            r.file = QString::fromUtf8(reinterpret_cast<const char*>(file));
            r.index = index;
            r.ok = true;
        }
        FcPatternDestroy(m);
    }
    FcPatternDestroy(pat);
    return r;
}

} // namespace

TfrxFontFace::~TfrxFontFace()
{
    // The destructor body runs before FData is destroyed, so FreeType still has its memory while
    // it closes the face.
    if (FFace)
        FT_Done_Face(FFace);
}

int TfrxFontFace::To1000(int units) const
{
    // With 2048 units per em, 1229 units become 600.09 and round to 600.
    return int(std::lround(double(units) * 1000.0 / UnitsPerEm));
}

QByteArray TfrxFontFace::Table(const char tag[4]) const
{
    const char* base = FData.constData();
    const qsizetype size = FData.size();
    if (qsizetype(FSfntOffset) + 12 > size)
        return {};
    const char* dir = base + FSfntOffset;
    const int numTables = ttU16(dir + 4);
    for (int i = 0; i < numTables; ++i) {
        // The directory has a 12-byte header and then 16-byte records, with the table's offset at
        // byte 8 and its length at byte 12.
        const char* rec = dir + 12 + 16 * i;
        if (rec + 16 > base + size)
            break;
        if (memcmp(rec, tag, 4) == 0) {
            uint32_t off = ttU32(rec + 8), len = ttU32(rec + 12);
            if (qsizetype(off) + qsizetype(len) > size)
                return {};
            // Offsets count from the start of the file, in a font collection too, hence base and
            // not dir.
            return QByteArray(base + off, len);
        }
    }
    return {};
}

bool TfrxFontFace::Load(const QString& file, int index)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    FData = f.readAll();
    if (FData.size() < 12)
        return false;
    FFileName = file;
    FFaceIndex = index;
    // A collection lists a 4-byte offset per font after 12 bytes of header: font 2 has its offset
    // at byte 20, so the file must hold at least 24 bytes.
    if (memcmp(FData.constData(), "ttcf", 4) == 0) {
        const uint32_t count = ttU32(FData.constData() + 8);
        if (uint32_t(index) >= count || 12 + 4 * qsizetype(index) + 4 > FData.size())
            return false;
        FSfntOffset = ttU32(FData.constData() + 12 + 4 * index);
    }
    // FreeType does not copy the buffer, so FData must stay unchanged as long as FFace is open.
    if (FT_New_Memory_Face(Library(), reinterpret_cast<const FT_Byte*>(FData.constData()), FT_Long(FData.size()),
                           index, &FFace) != 0) {
        FFace = nullptr;
        return false;
    }
    // Glyph-index text and embedding need TrueType outlines.
    if (Table("glyf").isEmpty() || Table("loca").isEmpty())
        return false;
    FFamily = QString::fromUtf8(FFace->family_name ? FFace->family_name : "");
    FBold = FFace->style_flags & FT_STYLE_FLAG_BOLD;
    FItalic = FFace->style_flags & FT_STYLE_FLAG_ITALIC;
    NumGlyphs = int(FFace->num_glyphs);

    const QByteArray head = Table("head"), hhea = Table("hhea"), os2 = Table("OS/2"), post = Table("post");
    // Each table's length is checked before its fixed offsets are read; a missing or short table
    // leaves the fields as they were.
    if (head.size() >= 54) {
        UnitsPerEm = ttU16(head.constData() + 18);
        XMin = ttS16(head.constData() + 36);
        YMin = ttS16(head.constData() + 38);
        XMax = ttS16(head.constData() + 40);
        YMax = ttS16(head.constData() + 42);
    }
    // To1000 divides by this value, so it must not be zero.
    if (UnitsPerEm <= 0)
        UnitsPerEm = 1000;
    // These values serve when OS/2 is missing or short; otherwise the block below replaces the
    // ascents and descents. The descender here is negative while WinDescent is a positive depth,
    // so -400 gives 400.
    if (hhea.size() >= 36) {
        TypoAscender = WinAscent = ttS16(hhea.constData() + 4);
        TypoDescender = ttS16(hhea.constData() + 6);
        WinDescent = -TypoDescender;
        AdvanceWidthMax = ttU16(hhea.constData() + 10);
    }
    if (os2.size() >= 78) {
        AvgCharWidth = ttS16(os2.constData() + 2);
        WeightClass = ttU16(os2.constData() + 4);
        TypoAscender = ttS16(os2.constData() + 68);
        TypoDescender = ttS16(os2.constData() + 70);
        WinAscent = ttU16(os2.constData() + 74);
        WinDescent = ttU16(os2.constData() + 76);
    }
    // The angle is a signed 16.16 fixed-point number: a raw value of -786432 is -12 degrees.
    if (post.size() >= 8)
        ItalicAngle = double(int32_t(ttU32(post.constData() + 4))) / 65536.0;
    FBmp.reset(new std::atomic<uint32_t>[0x10000]);
    for (int i = 0; i < 0x10000; ++i)
        FBmp[i].store(kUnknown, std::memory_order_relaxed);
    return true;
}

int TfrxFontFace::GlyphAdvance1000(uint16_t glyph)
{
    // Callers must not hold FMutex, because it is taken here and is not recursive.
    std::lock_guard<std::mutex> lock(FMutex);
    FT_Fixed adv = 0;
    if (FT_Get_Advance(FFace, glyph, FT_LOAD_NO_SCALE, &adv) != 0)
        return 0;
    return To1000(int(adv));
}

uint32_t TfrxFontFace::LookupSlow(char32_t cp)
{
    uint32_t glyph = 0;
    {
        // The lock ends with this block; keeping it through the GlyphAdvance1000 call below would
        // deadlock.
        std::lock_guard<std::mutex> lock(FMutex);
        glyph = FT_Get_Char_Index(FFace, cp);
    }
    if (glyph > 0xFFFF)
        glyph = 0;
    int adv = GlyphAdvance1000(uint16_t(glyph));
    // The glyph goes in the upper 16 bits and the advance in the lower: glyph 36 with advance 667
    // gives 0x0024029B. Hence a glyph must fit in 16 bits and the advance is clamped.
    uint32_t v = (glyph << 16) | uint32_t(std::clamp(adv, 0, 0xFFFF));
    // Code points above 0xFFFF have no cache slot and are looked up again on every call. Relaxed
    // order is enough, as glyph and advance travel in one atomic value.
    if (cp < 0x10000)
        FBmp[cp].store(v, std::memory_order_relaxed);
    return v;
}

TfrxFontFace* frxFindFontFace(const QString& family, bool bold, bool italic)
{
    static std::map<std::pair<QString, int>, std::unique_ptr<TfrxFontFace>> byFile;
    static std::map<std::tuple<QString, bool, bool>, TfrxFontFace*> byRequest;
    std::lock_guard<std::mutex> lock(RegistryMutex());
    // The family is case-folded, so "Arial" and "ARIAL" share an entry. byRequest only points to
    // faces that byFile owns, and several requests may lead to one face.
    const auto key = std::make_tuple(family.toCaseFolded(), bold, italic);
    auto it = byRequest.find(key);
    if (it != byRequest.end())
        return it->second;

    const QString tries[] = {family, QStringLiteral("Arial"), QString()};
    for (const QString& name : tries) {
        MatchResult m = Match(name, bold, italic);
        if (!m.ok)
            continue;
        auto fk = std::make_pair(m.file, m.index);
        auto known = byFile.find(fk);
        if (known == byFile.end()) {
            auto face = std::unique_ptr<TfrxFontFace>(new TfrxFontFace);
            // A file that fails to load is not registered, and the next name is tried.
            if (!face->Load(m.file, m.index))
                continue;
            known = byFile.emplace(fk, std::move(face)).first;
        }
        byRequest[key] = known->second.get();
        return known->second.get();
    }
    // A failure is remembered too: later calls with the same request return null without asking
    // fontconfig again.
    byRequest[key] = nullptr;
    return nullptr;
}

namespace {

int PathMoveTo(const FT_Vector* to, void* user)
{
    auto* path = static_cast<QPainterPath*>(user);
    // FreeType announces only the start of a contour, so each start closes the one before it;
    // GlyphPath closes the last.
    path->closeSubpath();
    path->moveTo(to->x, to->y);
    return 0;
}

int PathLineTo(const FT_Vector* to, void* user)
{
    static_cast<QPainterPath*>(user)->lineTo(to->x, to->y);
    return 0;
}

int PathConicTo(const FT_Vector* c, const FT_Vector* to, void* user)
{
    auto* path = static_cast<QPainterPath*>(user);
    path->quadTo(c->x, c->y, to->x, to->y);
    return 0;
}

int PathCubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    static_cast<QPainterPath*>(user)->cubicTo(c1->x, c1->y, c2->x, c2->y, to->x, to->y);
    return 0;
}

} // namespace

QPainterPath TfrxFontFace::GlyphPath(uint16_t glyph)
{
    std::lock_guard<std::mutex> lock(FMutex);
    // Paths are kept in unscaled font units with y pointing up, so one entry serves every text
    // size.
    auto it = FPaths.constFind(glyph);
    if (it != FPaths.constEnd())
        return *it;
    QPainterPath path;
    if (FFace && FT_Load_Glyph(FFace, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
        FFace->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        static const FT_Outline_Funcs funcs = {PathMoveTo, PathLineTo, PathConicTo, PathCubicTo, 0, 0};
        FT_Outline_Decompose(&FFace->glyph->outline, &funcs, &path);
        path.closeSubpath();
        // The font's own fill rule is kept, since the wrong one could fill holes or empty
        // overlapping parts.
        path.setFillRule(FFace->glyph->outline.flags & FT_OUTLINE_EVEN_ODD_FILL ? Qt::OddEvenFill : Qt::WindingFill);
    }
    // Glyphs without an outline, or that fail to load, are stored as empty paths and not tried
    // again.
    FPaths.insert(glyph, path);
    return path;
}
