/*
 * Reads and writes DBF tables through one record buffer that the field objects view by offset.
 * Opening parses the header, rebuilds the field list and stops at the first record not marked
 * deleted; ReadRec then fills the buffer and the field accessors interpret its bytes. Creating
 * needs a fixed order: WriteDefRec for the fields, then Insert, the field setters and WriteRec for
 * each record. The new table grows in a temporary file, which the destructor completes and renames
 * to the target. Name-based access and the language lookup are built on the same stream.
 */
#include "documents/workbook/HbDbf.h"

#include "platform/rtl/Format.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A stored name may fill all 11 bytes without a closing 00, so reading must stop at this length.
constexpr int NameLength = 11;
constexpr int DescriptorSize = 32;
constexpr uint8_t Terminator = 0x0D;
constexpr uint8_t EndOfFile = 0x1A;
constexpr uint8_t VersionWritten = 0x03;
// Files are read through blocks of this size; a block holds many records.
constexpr int64_t CacheBlock = 64 * 1024;

// Code-page byte of each standard, in ordinal order.
constexpr uint8_t CodePages[StandardyZnakowCount] = {1, 105, 209, 212, 210, 211, 200, 100, 213, 214};

// The header keeps its numbers with the low byte first; putting them together byte by byte gives
// the same result on any host and needs no alignment.
uint16_t GetLE16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t GetLE32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void PutLE16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void PutLE32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// The name as stored in a descriptor: cut or padded with 00 to 11 bytes.
QByteArray PaddedName(const QByteArray& name)
{
    QByteArray r = name.left(NameLength);
    r.append(NameLength - r.size(), '\0');
    return r;
}

// Numbers are stored left-aligned with 00 padding by this stream and
// right-aligned with blanks by others: neither belongs to the number.
QByteArray NumberText(const QByteArray& raw)
{
    // Both ends are trimmed, blanks and 00 in any mix; a field with nothing else gives an empty
    // text.
    qsizetype b = 0, e = raw.size();
    while (b < e && (raw[b] == '\0' || raw[b] == ' '))
        ++b;
    while (e > b && (raw[e - 1] == '\0' || raw[e - 1] == ' '))
        --e;
    return raw.mid(b, e - b);
}

// Tolerant reading of a number: a point or a comma is the decimal separator
// (when both occur, or one occurs several times, the others group
// thousands), a minus before the first digit makes it negative, anything
// else is ignored; no digits give 0.
double TolerantStrToFloat(const QByteArray& text)
{
    bool negative = false;
    bool seenDigit = false;
    qsizetype lastPoint = -1, lastComma = -1;
    int points = 0, commas = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            seenDigit = true;
        else if (c == '-' && !seenDigit)
            negative = !negative;
        else if (c == '.') {
            lastPoint = i;
            ++points;
        } else if (c == ',') {
            lastComma = i;
            ++commas;
        }
    }
    // "1.234,56" has both signs, so the later one, the comma, is decimal and the result is
    // 1234.56. "1.234.567" has two points and no comma, so no decimal sign is chosen and the
    // result is 1234567. A single sign counts as decimal: "1,5" gives 1.5.
    qsizetype decimalAt = -1;
    if (points > 0 && commas > 0)
        decimalAt = std::max(lastPoint, lastComma);
    else if (points == 1)
        decimalAt = lastPoint;
    else if (commas == 1)
        decimalAt = lastComma;

    std::string digits;
    digits.reserve(size_t(text.size()) + 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            digits.push_back(c);
        else if (i == decimalAt)
            digits.push_back('.');
    }
    if (digits.find_first_of("0123456789") == std::string::npos)
        return 0.0;
    if (digits.front() == '.')
        digits.insert(digits.begin(), '0');
    double value = 0.0;
    // from_chars ignores the locale, so the point put in above is read as the decimal sign on
    // every system.
    const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (res.ec != std::errc())
        return res.ec == std::errc::result_out_of_range ? (negative ? -HUGE_VAL : HUGE_VAL) : 0.0;
    return negative ? -value : value;
}

// "<file>: <text>" when the file is known, so a message about a damaged
// file says which one.
QString OfFile(const QString& AFileName, const QString& AText)
{
    return AFileName.isEmpty() ? AText : QDir::toNativeSeparators(AFileName) + QStringLiteral(": ") + AText;
}

[[noreturn]] void RaiseDoesNotFit(const QString& text, const THbField& field)
{
    // The stored name is padded with 00, which must not get into the message.
    throw EConvertError(QStringLiteral("Wartość %1 nie mieści się w polu %2 o długości %3.")
                            .arg(text, QString::fromLatin1(field.Nazwa()).remove(QChar(0)))
                            .arg(field.Dlugosc()));
}

} // namespace

// ---------------------------------------------------------------------------

uint8_t PlStandardToCodePage(TStandardyZnakow standard)
{
    // The top bit is masked off before the lookup. An ordinal outside the table gives 0, a value
    // the table does not contain, so IsKnownCodePage refuses it.
    const int v = standard & 0x7F;
    return v < StandardyZnakowCount ? CodePages[v] : 0;
}

TStandardyZnakow CodePageToPlStandard(uint8_t codePage)
{
    for (int i = 0; i < StandardyZnakowCount; ++i)
        if (CodePages[i] == codePage)
            return TStandardyZnakow(i);
    // An unknown byte gives the same answer as the real entry for szBrak; only IsKnownCodePage can
    // tell the two apart.
    return szBrak;
}

bool IsKnownCodePage(uint8_t codePage)
{
    return std::find(std::begin(CodePages), std::end(CodePages), codePage) != std::end(CodePages);
}

bool IsDbfVersionByte(uint8_t version)
{
    switch (version) {
    case 0x03: case 0x04: case 0x05: case 0x30: case 0x83: case 0x8B: case 0x8E: case 0xF5:
        return true;
    default:
        return false;
    }
}

// --- THbField --------------------------------------------------------------

THbField::THbField(TDbfStream* ADbf, int APozycja) : Dbf(ADbf), Pozycja(APozycja) {}

THbField::~THbField() = default;

// Points into the buffer shared by all fields of the stream: it shows the record last read or
// being filled, and is valid only until that buffer is replaced or detached.
const char* THbField::Data() const { return Dbf->PBuf.constData() + Pozycja; }

// The non-const data() detaches the buffer first, so a copy that ReadRec handed out keeps its old
// bytes.
char* THbField::MutableData() { return Dbf->PBuf.data() + Pozycja; }

void THbField::Clear()
{
    const int n = Span();
    if (n > 0)
        std::memset(MutableData(), 0, size_t(n));
}

QByteArray THbField::AsString() const
{
    // Returns the full width of the field, padding included; callers that need the bare value trim
    // it themselves.
    const int n = Span();
    return n > 0 ? QByteArray(Data(), n) : QByteArray();
}

void THbField::SetAsString(const QByteArray& value)
{
    // Clearing first removes the rest of a longer earlier value; a text longer than the field is
    // cut without an error.
    Clear();
    const int n = std::min<int>(Span(), int(value.size()));
    if (n > 0)
        std::memcpy(MutableData(), value.constData(), size_t(n));
}

char THbField::AsChar() const
{
    return Span() > 0 ? Data()[0] : '\0';
}

void THbField::SetAsChar(char value)
{
    SetAsString(QByteArray(1, value));
}

TDateTime THbField::AsDate() const
{
    if (FTyp != 'D')
        return TDateTime(0);
    // Eight characters are expected: four for the year, two for the month, two for the day. If one
    // of the parts is no number, as in an empty field, the result is date 0.
    const QString s = QString::fromLatin1(AsString());
    int year = 0, month = 0, day = 0;
    if (!TryStrToInt(s.mid(0, 4), year) || !TryStrToInt(s.mid(4, 2), month) || !TryStrToInt(s.mid(6, 2), day))
        return TDateTime(0);
    return EncodeDate(year, month, day);
}

void THbField::SetAsDate(TDateTime value)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(value, y, m, d);
    // Zero padding keeps every part at its fixed place, which AsDate and AsDateStr rely on when
    // they cut the text by position.
    SetAsString(QStringLiteral("%1%2%3")
                    .arg(y, 4, 10, QLatin1Char('0'))
                    .arg(m, 2, 10, QLatin1Char('0'))
                    .arg(d, 2, 10, QLatin1Char('0'))
                    .toLatin1());
}

QString THbField::AsDateStr() const
{
    if (FTyp != 'D')
        return QString();
    // The parts are only rearranged to day, month, year and not checked, so a blank field yields
    // blanks around the separators.
    const QString s = QString::fromLatin1(AsString());
    const QChar sep = FormatSettings().DateSeparator;
    return s.mid(6, 2) + sep + s.mid(4, 2) + sep + s.mid(0, 4);
}

double THbField::AsFloat() const
{
    return TolerantStrToFloat(AsString());
}

void THbField::StoreText(const QByteArray& text)
{
    // numbers as every DBF reader expects them: right-aligned, blank-padded
    const int n = Span();
    // A text that fills the field needs no padding; "42" in a field of five gets three blanks in
    // front.
    if (text.size() >= n) {
        SetAsString(text);
        return;
    }
    SetAsString(QByteArray(n - int(text.size()), ' ') + text);
}

void THbField::SetAsFloat(double value)
{
    // Infinity and NaN have no digits to store, so they are refused before any formatting.
    if (!std::isfinite(value))
        RaiseDoesNotFit(QString::number(value), *this);
    // "." whatever the user's settings: DBF readers know no other separator.
    // With a decimal count in the descriptor, exactly that many decimals;
    // without one, plain digits (never an exponent) that read back as the
    // same number.
    QString text = FPrecyzja > 0 ? QString::number(value, 'f', FPrecyzja)
                                 : QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (text.size() <= FDlugosc) {
        StoreText(text.toLatin1());
        return;
    }
    // Too long: keep as many decimals as fit (rounding can add a digit).
    const qsizetype point = text.indexOf(u'.');
    // 99.97 in a field of four shows the loop: the point is at index 2, so it starts with one
    // decimal, but "100.0" takes five characters; with no decimals "100" fits and is stored. Only
    // decimals are given up: a number without a point goes straight to the exception.
    if (point >= 0) {
        for (int decimals = int(FDlugosc) - int(point) - 1; decimals >= 0; --decimals) {
            const QString rounded = QString::number(value, 'f', decimals);
            if (rounded.size() <= FDlugosc) {
                StoreText(rounded.toLatin1());
                return;
            }
        }
    }
    RaiseDoesNotFit(text, *this);
}

int THbField::AsInteger() const
{
    int value = 0;
    // Strict, unlike AsFloat: after trimming, the whole text must be an integer, otherwise the
    // result is 0.
    if (!TryStrToInt(QString::fromLatin1(NumberText(AsString())), value))
        return 0;
    return value;
}

void THbField::SetAsInteger(int value)
{
    const QByteArray text = QByteArray::number(value);
    // A cut integer would be a different number, so one that is too long raises instead of being
    // shortened as texts are.
    if (text.size() > FDlugosc)
        RaiseDoesNotFit(QString::fromLatin1(text), *this);
    StoreText(text);
}

// --- TListField ------------------------------------------------------------

TListField::TListField(TDbfStream* ADbf) : Dbf(ADbf) {}

TListField::~TListField() = default;

// Appends a field at the current end of the record. Pozycja is the running sum of the lengths:
// fields of 10, 5 and 3 bytes get the offsets 0, 10 and 15 and leave it at 18, the record length
// without the deletion flag.
THbField* TListField::Add(const QByteArray& ANazwa, char ATyp, uint8_t ADlugosc, uint8_t APrecyzja)
{
    // Tells holders of a looked-up field that the list has changed; THbRvDocDbfLanguageInfo
    // compares this number before it reuses its pointer.
    ++FGeneration;
    auto field = std::make_unique<THbField>(Dbf, Pozycja);
    field->FNazwa = PaddedName(ANazwa);
    field->FTyp = ATyp;
    field->FDlugosc = ADlugosc;
    field->FPrecyzja = APrecyzja;
    Pozycja += ADlugosc;
    FByName.try_emplace(KeyOf(field->FNazwa), field.get());  // the first of a name wins
    // The list owns the field through a pointer, so the raw pointers in the name index and those
    // given to callers survive growth of the vector.
    FItems.push_back(std::move(field));
    return FItems.back().get();
}

void TListField::RaiseIndex(int AIndex)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
}

int TListField::IndexOf(const THbField* AField) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == AField)
            return int(i);
    return -1;
}

void TListField::Clear()
{
    ++FGeneration;
    // The index holds plain pointers into FItems, so it is emptied together with the fields; field
    // pointers kept by callers are invalid from here on.
    FByName.clear();
    FItems.clear();
    Pozycja = 0;
}

size_t TListField::NameKeyHash::operator()(const NameKey& k) const noexcept
{
    size_t h = 14695981039346656037ull;  // FNV-1a
    for (char16_t c : k)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

TListField::NameKey TListField::KeyOf(const QByteArray& AStored)
{
    NameKey key{};
    // Case folding makes the lookup ignore case; unused places stay 0, which matches the 00
    // padding of stored names.
    for (int i = 0; i < NameLength && i < AStored.size(); ++i)
        key[size_t(i)] = QChar(uchar(AStored[i])).toCaseFolded().unicode();
    return key;
}

// As KeyOf(PaddedName(ASought.toLatin1())) without building either text:
// a character outside Latin-1 becomes "?" as in the 8-bit name.
TListField::NameKey TListField::KeyOf(const QString& ASought)
{
    NameKey key{};
    for (int i = 0; i < NameLength && i < ASought.size(); ++i) {
        const char16_t c = ASought[i].unicode();
        key[size_t(i)] = QChar(c > 0xFF ? u'?' : c).toCaseFolded().unicode();
    }
    return key;
}

THbField* TListField::FindField(const QString& AName) const
{
    // The exact key is tried first, so a field stored with all 11 characters wins over one cut to
    // 10.
    NameKey key = KeyOf(AName);
    auto it = FByName.find(key);
    if (it == FByName.end() && AName.size() >= NameLength) {
        // Standard DBF writers keep 10 characters and a 00: an 11-character
        // name of ours finds the field such a writer cut from it.
        key[NameLength - 1] = 0;
        it = FByName.find(key);
    }
    return it == FByName.end() ? nullptr : it->second;
}

THbField* TListField::FieldByName(const QString& ANazwa) const
{
    THbField* f = FindField(ANazwa);
    if (!f)
        throw EFieldNotFound(QStringLiteral("Nie znaleziono pola o nazwie: %1.").arg(ANazwa));
    return f;
}

void TListField::GrowField(const QString& AName, int ASize)
{
    THbField* f = FieldByName(AName);
    // Computed as int so that the limit is tested before the value is narrowed to the one byte a
    // length has.
    const int length = f->FDlugosc + ASize;
    if (length < 0 || length > 255)
        throw ERangeError(QStringLiteral("Range check error"));
    f->FDlugosc = uint8_t(length);
    // The fields behind the grown one move by the same amount. With lengths 10, 5 and 3, growing
    // the first by 2 gives the offsets 0, 12 and 17 and an end of 20.
    for (size_t i = size_t(IndexOf(f)) + 1; i < FItems.size(); ++i)
        FItems[i]->Pozycja += ASize;
    Pozycja += ASize;
}

// --- THbDbfDataFormatSupports ----------------------------------------------

THbDbfDataFormatSupports::~THbDbfDataFormatSupports() = default;

bool THbDbfDataFormatSupports::Supports(TStream& AStream)
{
    const int64_t pos = AStream.Position();
    // The fixed part of a header takes 32 bytes; anything shorter cannot be a table, whatever its
    // first byte is.
    if (AStream.Size() - pos < 32)
        return false;
    uint8_t version = 0;
    const int64_t n = AStream.Read(&version, 1);
    // The probe puts the position back, so the caller can go on reading from the same place.
    AStream.SetPosition(pos);
    return n == 1 && IsDbfVersionByte(version);
}

// --- TDbfStream ------------------------------------------------------------

TDbfStream::TDbfStream(const QString& FileName, uint16_t AMode, TStandardyZnakow APlStandard,
                       TLanguages ALang1, TLanguages ALang2, bool ACheckFileLength)
{
    InitFile(FileName, AMode, APlStandard, ALang1, ALang2, ACheckFileLength);
}

TDbfStream::TDbfStream(const QString& AFileName, uint16_t AMode, TStandardyZnakow APlStandard,
                       bool ACheckFileLength)
{
    // The two languages matter only for a new file; when an existing one is opened, its header
    // supplies them.
    InitFile(AFileName, AMode, APlStandard, lgCirilic, lgCzech, ACheckFileLength);
}

TDbfStream::TDbfStream(const QString& AFileName, uint16_t AMode, bool ACheckFileLength)
{
    InitFile(AFileName, AMode, szLatin2, lgCirilic, lgCzech, ACheckFileLength);
}

TDbfStream::TDbfStream(TStream& AStream, bool ACheckFileLength, const QString& AFileName)
{
    InitStream(AStream, ACheckFileLength, AFileName);
}

TDbfStream::TDbfStream(TStream& AStream, TStandardyZnakow APlStandard, bool ACheckFileLength,
                       const QString& AFileName)
{
    InitStream(AStream, ACheckFileLength, AFileName);
    // The given standard is only a fallback, applied when HasPlStandard is false after the header
    // has been read.
    if (!HasPlStandard())
        SetPlStandard(APlStandard);
}

std::unique_ptr<TDbfStream> TDbfStream::CreateRead(const QString& AFileName, uint16_t AMode,
                                                   TStandardyZnakow APlStandard, bool ACheckFileLength)
{
    return std::make_unique<TDbfStream>(AFileName, AMode, APlStandard, ACheckFileLength);
}

std::unique_ptr<TDbfStream> TDbfStream::CreateRead(const QString& AFileName, uint16_t AMode,
                                                   bool ACheckFileLength)
{
    return std::make_unique<TDbfStream>(AFileName, AMode, ACheckFileLength);
}

std::unique_ptr<TDbfStream> TDbfStream::CreateRead(TStream& AStream, bool ACheckFileLength,
                                                   const QString& AFileName)
{
    return std::make_unique<TDbfStream>(AStream, ACheckFileLength, AFileName);
}

std::unique_ptr<TDbfStream> TDbfStream::CreateRead(TStream& AStream, TStandardyZnakow APlStandard,
                                                   bool ACheckFileLength, const QString& AFileName)
{
    return std::make_unique<TDbfStream>(AStream, APlStandard, ACheckFileLength, AFileName);
}

// Makes an empty file with a unique hidden name in the target's directory. Being in the same
// directory keeps it on the same file system, which the final rename needs.
std::unique_ptr<TStream> TDbfStream::CreateTempBeside(const QString& AFileName)
{
    const QFileInfo fi(AFileName);
    QByteArray tmpl =
        QFile::encodeName(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(QDir::toNativeSeparators(AFileName), QString::fromLocal8Bit(strerror(errno))));
    // the mode a file made in place would get, or that of the file replaced
    struct stat st;
    const mode_t mode = ::stat(QFile::encodeName(AFileName).constData(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);
    ::close(fd);
    // Kept in a member because both the cleanup in InitFile and FinishCreated need the name.
    FTempName = QFile::decodeName(tmpl);
    try {
        // The descriptor from mkstemp only reserved the name; the file is opened again by name as
        // an ordinary file stream.
        return std::make_unique<TFileStream>(FTempName, fmOpenReadWrite);
    } catch (...) {
        ::unlink(tmpl.constData());
        FTempName.clear();
        throw;
    }
}

void TDbfStream::InitFile(const QString& FileName, uint16_t AMode, TStandardyZnakow APlStandard,
                          TLanguages ALang1, TLanguages ALang2, bool ACheckFileLength)
{
    SMode = AMode;
    FFileName = FileName;
    // Must exist before Open, which fills it through ReadFields.
    FFields = std::make_unique<TListField>(this);
    if (!Creating()) {
        // Code page and languages passed by the caller are not used on this path: Open takes them
        // from the file.
        FStream = std::make_unique<TFileStream>(FileName, AMode);
        Open(ACheckFileLength);
        return;
    }
    FStream = CreateTempBeside(FileName);
    // Counted now so that the destructor can tell a new exception from one already in flight when
    // the stream was made.
    FUncaughtAtCreate = std::uncaught_exceptions();
    try {
        SetPlStandard(APlStandard);
        SetUserLang1(ALang1);
        SetUserLang2(ALang2);
        SetRecordSize(0);
        RecNum = 0;
        // Only the fixed part so far; each WriteDefRec adds 32 bytes and the first Insert adds the
        // terminator.
        HeaderSize = 32;
        FStreamSize = 0;
        // A provisional header that reserves the first 32 bytes, so that descriptors can be
        // appended behind it; the final counts are written at the end.
        WriteHeader();
        Pos = 0;
    } catch (...) {
        // a failed constructor runs no destructor: the temporary file goes here
        FStream.reset();
        ::unlink(QFile::encodeName(FTempName).constData());
        FTempName.clear();
        throw;
    }
}

void TDbfStream::InitStream(TStream& AStream, bool ACheckFileLength, const QString& AFileName)
{
    // Mode 0 keeps the destructor from updating a header: the data is a private copy, and the
    // source stream is never written.
    SMode = 0;
    FFileName = AFileName;
    if (FFileName.isEmpty())
        if (auto* file = dynamic_cast<TFileStream*>(&AStream))
            FFileName = file->FileName();
    FFields = std::make_unique<TListField>(this);
    // the whole stream in one piece (a memory stream's bytes are shared)
    auto copy = std::make_unique<TMemoryStream>(AStream.ToBytes());
    // A plain pointer to the object FStream owns; it lets Peek return the bytes directly without
    // the block cache.
    FMemory = copy.get();
    FStream = std::move(copy);
    Open(ACheckFileLength);
}

TDbfStream::~TDbfStream()
{
    if (!FStream)
        return;
    if (Creating()) {
        FinishCreated();
        return;
    }
    try {
        // With a header of 130 bytes and ten records of 19, the end byte is at offset 320. An
        // eleventh record covers 320 to 338 and the size becomes 339, which equals
        // RecordOffset(11), so the end byte is missing and is added again.
        if (FAppendedRecords && FStreamSize == RecordOffset(RecNum)) {
            // Records added to an opened file wrote over its end byte.
            const uint8_t eof = EndOfFile;
            Append(&eof, 1);
        }
        // An opened file's header changes only with its records: a file only
        // read keeps every byte, even when opened for writing.
        if (SMode != 0 && FRecordsWritten)
            UpdateHeader();
    } catch (const std::exception&) {
        // a stream opened for reading refuses the write
    }
}

// Completes a created table: end byte, final header, close, rename. A failure in any step removes
// the temporary file and leaves an existing target untouched.
void TDbfStream::FinishCreated()
{
    const QByteArray tmp = QFile::encodeName(FTempName);
    // Left by an exception: the earlier file stays as it was.
    bool keep = std::uncaught_exceptions() <= FUncaughtAtCreate;
    if (keep) {
        try {
            const uint8_t eof = EndOfFile;
            Append(&eof, 1);
            // Only now are the record count, header size and record length final, so the
            // provisional header is overwritten.
            WriteHeader();
        } catch (const std::exception&) {
            keep = false;
        }
    }
    // The stream is closed before the rename so that everything it holds has reached the file.
    FStream.reset();
    // On POSIX systems rename replaces an existing target in one step, so other readers see either
    // the old table or the whole new one.
    if (!keep || ::rename(tmp.constData(), QFile::encodeName(FFileName).constData()) != 0)
        ::unlink(tmp.constData());
}

void TDbfStream::RaiseBadRecNumber() const
{
    throw EBadRecNumber(OfFile(FFileName, QStringLiteral("Nieprawidłowy numer rekordu.")));
}

void TDbfStream::RaiseBadSize() const
{
    throw EBadSize(OfFile(FFileName, QStringLiteral("Długość pliku jest niezgodna z zadeklarowaną.")));
}

void TDbfStream::RaiseBadHeader() const
{
    throw EBadHeader(OfFile(FFileName, QStringLiteral("Nagłówek pliku DBF jest uszkodzony.")));
}

void TDbfStream::UpdateHeader()
{
    uint8_t h[32];
    // The existing header is read and patched, which keeps the version byte and every other byte
    // that is not set here.
    if (!ReadAt(0, h, sizeof h))
        return;
    const QDate today = QDate::currentDate();
    // One byte counted from 1900, enough up to the year 2155.
    h[1] = uint8_t(today.year() - 1900);
    h[2] = uint8_t(today.month());
    h[3] = uint8_t(today.day());
    PutLE32(h + 4, RecNum);
    h[29] = uint8_t(FCodePage);
    // Languages are stored plus one, so 0 in the file means "not set" and comes back as -1 in
    // Open, while lgPolish is stored as 1.
    h[30] = uint8_t(FUserLangs[0] + 1);
    h[31] = uint8_t(FUserLangs[1] + 1);
    WriteAt(0, h, sizeof h);
}

THbDbfDataFormatSupports& TDbfStream::DbfFormat()
{
    if (!FDbfFormat)
        FDbfFormat = std::make_unique<THbDbfDataFormatSupports>();
    return *FDbfFormat;
}

void TDbfStream::Open(bool ACheckFileLength)
{
    FStreamSize = FStream->Size();
    const bool isDbf = DbfFormat().Supports(*FStream);
    // A file shorter than the buffer leaves its rest at zero, so the fields taken from it below
    // are defined.
    std::memset(Buf, 0, sizeof Buf);
    const int64_t start = FStream->Position();
    FStream->Read(Buf, sizeof Buf);
    FStream->SetPosition(start);
    // Supports also refuses an empty file, so this test comes first to give the more exact
    // message.
    if (FStreamSize - start <= 0)
        throw EInCorrectVersion(OfFile(FFileName, QStringLiteral("Plik jest pusty.")));
    if (!isDbf)
        throw EInCorrectVersion(
            OfFile(FFileName, QStringLiteral("Nieprawidłowa wersja pliku: %1").arg(int(Buf[0]))));

    FCodePage = Buf[29];
    FUserLangs[0] = int(Buf[30]) - 1;
    FUserLangs[1] = int(Buf[31]) - 1;
    HeaderSize = GetLE16(Buf + 8);
    const uint16_t recordSize = GetLE16(Buf + 10);
    RecNum = GetLE32(Buf + 4);
    // A record holds at least its flag byte, and records follow the header.
    if (recordSize == 0 || HeaderSize < 32)
        RaiseBadHeader();
    // The stored length includes the deletion flag, FRecSize does not: fields of 10, 5 and 3 bytes
    // are stored as 19 and kept as 18.
    SetRecordSize(uint16_t(recordSize - 1));

    if (ACheckFileLength) {
        // Ten records of 19 bytes after a header of 130 should end at 320; 321 and 322 are
        // accepted, that is, one or two bytes after the last record.
        const int64_t expected = RecordOffset(RecNum);
        if (FStreamSize != expected + 1 && FStreamSize != expected + 2)
            RaiseBadSize();
    }
    // Needed apart from the check above, which is optional: without it a damaged header size could
    // point behind the end of the file.
    if (HeaderSize > FStreamSize)
        RaiseBadSize();

    ReadFields();
    // A field reaching past the record would be read from the next one.
    if (FFields->Pozycja > FRecSize)
        RaiseBadHeader();

    FStream->SetPosition(HeaderSize);
    Pos = 0;
    // The caller starts on a record that is not deleted, or at RecNum when there is none; the
    // record itself is not loaded yet.
    SkipDeleted();
}

void TDbfStream::ReadFields()
{
    // Reading through the cache moves the stream, so the position is saved here and restored at
    // the end.
    const int64_t keep = FStream->Position();
    FFields->Clear();
    uint8_t d[DescriptorSize];
    // A block that starts with the terminator or does not fit into the header
    // is not a descriptor (0D 00 and the first record bytes would look like one).
    for (int64_t off = 32; off + 1 < HeaderSize; off += DescriptorSize) {
        if (off + DescriptorSize > HeaderSize || !ReadAt(off, d, DescriptorSize) || d[0] == Terminator)
            break;
        // The offset stored in the descriptor is ignored: Add derives the place of each field from
        // the lengths before it, so the order of the descriptors is what counts.
        FFields->Add(QByteArray(reinterpret_cast<const char*>(d), NameLength), char(d[11]), d[16], d[17]);
    }
    FStream->SetPosition(keep);
}

int64_t TDbfStream::RecordOffset(int64_t index) const
{
    // The index is 0-based and the added 1 is the deletion flag; 64-bit arithmetic keeps large
    // tables from overflowing.
    return int64_t(HeaderSize) + index * (int64_t(FRecSize) + 1);
}

// Gives direct access to bytes of the file, or null when the range is not completely inside it or
// cannot be read. The pointer lasts only until the next Peek or write, because either may replace
// the cache.
const char* TDbfStream::Peek(int64_t offset, int64_t count)
{
    if (offset < 0 || count < 0 || offset + count > FStreamSize)
        return nullptr;
    if (FMemory)
        return FMemory->Data().constData() + offset;
    if (offset < FCacheStart || offset + count > FCacheStart + FCache.size()) {
        // At least one block is read but not past the end: a request for 19 bytes at offset 130 of
        // a 200000-byte file loads 65536 bytes, and the following records come from memory.
        const int64_t n = std::min(std::max(CacheBlock, count), FStreamSize - offset);
        FCache.resize(n);
        FCacheStart = offset;
        FStream->SetPosition(offset);
        const int64_t got = FStream->Read(FCache.data(), n);
        // Cut to what was really read, so later calls do not take unread bytes for file content.
        FCache.resize(std::max<int64_t>(got, 0));
        if (got < count)
            return nullptr;
    }
    return FCache.constData() + (offset - FCacheStart);
}

bool TDbfStream::ReadAt(int64_t offset, void* dst, int64_t count)
{
    const char* p = Peek(offset, count);
    if (!p)
        return false;
    if (count > 0)
        std::memcpy(dst, p, size_t(count));
    return true;
}

void TDbfStream::WriteAt(int64_t offset, const void* src, int64_t count)
{
    // The cached block may hold the bytes now being overwritten; dropping it makes the next Peek
    // read them again.
    FCache.clear();
    FStream->SetPosition(offset);
    FStream->WriteBuffer(src, count);
    // Peek checks its ranges against this size, so new records become readable only because it
    // grows here.
    FStreamSize = std::max(FStreamSize, offset + count);
}

void TDbfStream::Append(const void* src, int64_t count)
{
    WriteAt(FStream->Seek(0, soEnd), src, count);
}

bool TDbfStream::IsDeletedAt(int64_t index)
{
    if (index < 0 || index >= int64_t(RecNum))
        return false;
    // Only the flag byte is looked at; one that cannot be read counts as not deleted, so
    // SkipDeleted stops there and ReadRec reports the problem.
    const char* flag = Peek(RecordOffset(index), 1);
    return flag && *flag == '*';
}

void TDbfStream::SkipDeleted()
{
    while (Pos < int64_t(RecNum) && IsDeletedAt(Pos))
        ++Pos;
}

void TDbfStream::ReadRec(QByteArray* Dane, uint32_t AIndex)
{
    // Flag and data are fetched in one piece, so a record cut off by the end of the file raises
    // just like a number that is too high.
    const char* record = AIndex < RecNum ? Peek(RecordOffset(AIndex), int64_t(FRecSize) + 1) : nullptr;
    if (!record)
        RaiseBadRecNumber();
    FRecFlag = record[0];
    // The buffer is filled in place, so the field objects show the new record without being told.
    if (FRecSize > 0)
        std::memcpy(PBuf.data(), record + 1, FRecSize);
    if (Dane)
        *Dane = PBuf;
    Pos = AIndex;
}

void TDbfStream::ReadR(uint32_t Index)
{
    // Callers count from 1 here. Index 0 wraps round to the highest 32-bit value, which is never
    // below RecNum, and so raises the bad record number.
    ReadRec(nullptr, Index - 1);
}

void TDbfStream::Next()
{
    // Pos equal to RecNum means "past the last record"; a further call leaves it there.
    if (Pos < int64_t(RecNum)) {
        ++Pos;
        if (!Creating())
            SkipDeleted();
    }
}

void TDbfStream::Prev()
{
    // Searches backwards for a record that is not deleted; when there is none, the position does
    // not change.
    for (int64_t i = Pos - 1; i >= 0; --i) {
        if (Creating() || !IsDeletedAt(i)) {
            Pos = i;
            return;
        }
    }
}

void TDbfStream::Last()
{
    // Moves behind the last record, not onto it; Prev from here reaches the last one that is not
    // deleted.
    Pos = RecNum;
}

void TDbfStream::AppendTerminator()
{
    const uint8_t t[2] = {Terminator, 0x00};
    Append(t, 2);
    // Records start right after these two bytes. RecordOffset uses HeaderSize, so it has to grow
    // before the first record is written.
    HeaderSize = uint16_t(HeaderSize + 2);
}

void TDbfStream::Insert()
{
    // In a new table the first record closes the field list; in an opened one the terminator is
    // already there and only the missing end byte has to be remembered.
    if (Creating() && RecNum == 0)
        AppendTerminator();
    else if (!Creating())
        FAppendedRecords = true;
    ++RecNum;
    Pos = int64_t(RecNum) - 1;
    // The buffer still holds the previous record, and fields the caller does not set would repeat
    // its values.
    PBuf.fill('\0');
}

void TDbfStream::WriteRec()
{
    // The current record; right after a Post that is still the last one.
    int64_t index = Pos;
    // After a write the position is past the end, so a second WriteRec without an Insert
    // overwrites the last record.
    if (index == int64_t(RecNum) && RecNum > 0)
        index = RecNum - 1;
    if (index < 0 || index >= int64_t(RecNum))
        RaiseBadRecNumber();
    QByteArray record;
    record.reserve(FRecSize + 1);
    // The blank is the "not deleted" flag, so writing over a deleted record makes it a live one
    // again.
    record.append(' ');
    record.append(PBuf);
    WriteAt(RecordOffset(index), record.constData(), record.size());
    FRecordsWritten = true;
    // This also holds after a record in the middle was rewritten: continuing from it takes a new
    // ReadRec.
    Pos = RecNum;
}

void TDbfStream::WriteDefRec(const QString& Nazwa, char Typ, uint8_t Dlugosc, uint8_t Precyzja)
{
    // A descriptor is appended at the end of the file, which is the end of the header only as long
    // as there are no records.
    if (RecNum > 0)
        RaiseBadRecNumber();
    // Both sizes are stored in 16 bits: the record limit leaves room for the flag byte that is
    // added on writing, the header limit for the two terminator bytes.
    if (int(FRecSize) + Dlugosc > 0xFFFE || int(HeaderSize) + DescriptorSize + 2 > 0xFFFF)
        throw ERangeError(QStringLiteral("Range check error"));
    uint8_t d[DescriptorSize] = {};
    const QByteArray name = PaddedName(Nazwa.toLatin1());
    std::memcpy(d, name.constData(), NameLength);
    d[11] = uint8_t(Typ);
    d[16] = Dlugosc;
    d[17] = Precyzja;
    Append(d, DescriptorSize);
    // Replaces the buffer by a longer one filled with 00, so values set before the last field is
    // defined are lost.
    SetRecordSize(uint16_t(FRecSize + Dlugosc));
    FFields->Add(name, Typ, Dlugosc, Precyzja);
    HeaderSize = uint16_t(HeaderSize + DescriptorSize);
}

void TDbfStream::WriteHeader()
{
    std::memset(Buf, 0, sizeof Buf);
    const QDate today = QDate::currentDate();
    Buf[0] = VersionWritten;
    Buf[1] = uint8_t(today.year() - 1900);
    Buf[2] = uint8_t(today.month());
    Buf[3] = uint8_t(today.day());
    PutLE32(Buf + 4, RecNum);
    PutLE16(Buf + 8, HeaderSize);
    // The stored record length includes the deletion flag, which Open takes off again.
    PutLE16(Buf + 10, uint16_t(FRecSize + 1));
    Buf[29] = uint8_t(FCodePage);
    Buf[30] = uint8_t(FUserLangs[0] + 1);
    Buf[31] = uint8_t(FUserLangs[1] + 1);
    WriteAt(0, Buf, sizeof Buf);
}

QByteArray TDbfStream::ReadHeader()
{
    return ReadPartHeader(HeaderSize);
}

QByteArray TDbfStream::ReadPartHeader(int ASize)
{
    const int64_t keep = FStream->Position();
    // A negative size gives an empty result; one that goes beyond the file raises the read error.
    QByteArray r(std::max(ASize, 0), Qt::Uninitialized);
    const bool ok = ReadAt(0, r.data(), r.size());
    FStream->SetPosition(keep);
    if (!ok)
        throw EReadError(QStringLiteral("Stream read error"));
    return r;
}

THbField* TDbfStream::FieldByName(const QString& ANazwa)
{
    return Fields().FieldByName(ANazwa);
}

THbField* TDbfStream::FindField(const QString& AName)
{
    return Fields().FindField(AName);
}

TListField& TDbfStream::Fields()
{
    if (!FFields)
        throw ENoFields(QStringLiteral("Obiekt z listą pól nie został utworzony."));
    return *FFields;
}

void TDbfStream::SetRecordSize(uint16_t ASize)
{
    // The second test matters at the start, when the size may already match while the buffer has
    // not been made. An unchanged size keeps the buffer and its contents.
    if (ASize != FRecSize || PBuf.size() != ASize) {
        FRecSize = ASize;
        PBuf = QByteArray(ASize, '\0');
    }
}

int64_t TDbfStream::FileSize()
{
    return FStream->Size();
}

void TDbfStream::SetPlStandard(TStandardyZnakow Value)
{
    FCodePage = PlStandardToCodePage(Value);
}

// --- THbRvDocDbfLanguageInfo -----------------------------------------------

THbRvDocDbfLanguageInfo::THbRvDocDbfLanguageInfo(TDbfStream* ADbfStream, const QString& AFieldName)
    : FDbfStream(ADbfStream), FFieldName(AFieldName)
{
}

THbField* THbRvDocDbfLanguageInfo::Field()
{
    // asked for every record: looked up once while the fields stay the same
    const uint32_t generation = FDbfStream->Fields().Generation();
    if (!FFieldFound || generation != FFieldGeneration) {
        // A missing field is remembered as null, so tables without it are not searched again for
        // every record.
        FField = FDbfStream->FindField(FFieldName);
        FFieldGeneration = generation;
        FFieldFound = true;
    }
    return FField;
}

// Index 0 is the first language, 1 the second. The record's own field comes first, then the
// header, then Polish. With the field bytes 3 and 200 the first language is lgCzech, while 200 is
// no valid code and sends the second one to the header.
int THbRvDocDbfLanguageInfo::GetLang(int index)
{
    if (FDbfStream->GetRecNum() > 0) {
        if (THbField* f = Field()) {
            const QByteArrayView raw = f->View();
            // A field too short for this index counts as code 0, which is lgPolish, so the header
            // is not consulted in that case.
            const int code = index < raw.size() ? uint8_t(raw[index]) : 0;
            if (code < LanguagesCount)
                return code;
        }
    }
    const bool has = index == 0 ? FDbfStream->HasLang1() : FDbfStream->HasLang2();
    if (has)
        return index == 0 ? FDbfStream->UserLang1() : FDbfStream->UserLang2();
    return lgPolish;
}

int THbRvDocDbfLanguageInfo::GetLang1() { return GetLang(0); }
int THbRvDocDbfLanguageInfo::GetLang2() { return GetLang(1); }

// --- TDbfBuf ---------------------------------------------------------------

TDbfBuf::TDbfBuf(const QString& AFileName, uint16_t AMode, TStandardyZnakow APlStandard,
                 TLanguages ALang1, TLanguages ALang2, bool ACheckLength)
    : TDbfStream(AFileName, AMode, APlStandard, ALang1, ALang2, ACheckLength), FStandardKonwersji(szMazovia)
{
}

bool TDbfBuf::SetInt(const QString& FieldName, int Value)
{
    FieldByName(FieldName)->SetAsInteger(Value);
    return true;
}

bool TDbfBuf::SetFloat(const QString& FieldName, double Value)
{
    FieldByName(FieldName)->SetAsFloat(Value);
    return true;
}

bool TDbfBuf::SetString(const QString& FieldName, const QByteArray& Value)
{
    FieldByName(FieldName)->SetAsString(Value);
    return true;
}

QByteArray TDbfBuf::ValueString(const QString& FieldName)
{
    // Pole keeps the field of the latest read by name.
    Pole = FieldByName(FieldName);
    return Pole->AsString();
}

QString TDbfBuf::ValueDate(const QString& FieldName)
{
    Pole = FieldByName(FieldName);
    return Pole->AsDateStr();
}

int TDbfBuf::ValueInt(const QString& FieldName)
{
    Pole = FieldByName(FieldName);
    return Pole->AsInteger();
}

QByteArray TDbfBuf::ValueKonwString(const QString& FieldName)
{
    // Converts from the code page of the table to FStandardKonwersji, which the constructor sets
    // to szMazovia. Convert turns the 00 padding into blanks, so the result keeps the full field
    // width.
    return Convert(ValueString(FieldName), PlStandard(), FStandardKonwersji);
}

QByteArray TDbfBuf::ValueLancuch(const QString& FieldName)
{
    QByteArray raw = ValueString(FieldName);
    // Carriage returns would pass through Convert unchanged, so they become blanks first and the
    // text stays on one line at the same length.
    raw.replace('\r', ' ');
    return Convert(raw, PlStandard(), FStandardKonwersji);
}

double TDbfBuf::ValueFloat(const QString& FieldName, bool ARequired)
{
    // With ARequired a missing field raises an exception; without it the result is 0 and Pole
    // becomes null.
    Pole = ARequired ? FieldByName(FieldName) : FindField(FieldName);
    return Pole ? Pole->AsFloat() : 0.0;
}

double TDbfBuf::ValueFloat(const QString& FieldName, char ADecimalSeparator)
{
    Pole = FieldByName(FieldName);
    if (ADecimalSeparator == '\0')
        return Pole->AsFloat();
    TFormatSettings fs = TFormatSettings::Invariant();
    fs.DecimalSeparator = u'.';
    double value = 0.0;
    if (!TryStrToFloat(QString::fromLatin1(NumberText(Pole->AsString())), value, fs))
        return 0.0;
    return value;
}
