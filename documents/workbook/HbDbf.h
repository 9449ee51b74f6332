#pragma once
// dBase-style DBF files of older document versions, weighbridge archives and
// some dictionaries: reading record by record from a file or from a memory
// copy of a stream, typed access to the fields of the current record, and
// creation of a file (header, field definitions, records, end marker).
//
// A file the stream creates is written to a temporary file beside it and
// renamed over the name when the stream is destroyed, so the earlier file
// stays whole until the new one is complete (a stream destroyed by an
// exception leaves it untouched). A file opened for writing keeps its header
// bytes unless a record is written. Errors about a damaged file name it.
//
// Layout (little-endian): a 32-byte header (version, date, record count,
// header size, record size with the deletion flag, code-page byte at 29, the
// two document languages plus 1 at 30 and 31), 32-byte field descriptors,
// the terminator 0D 00 when this stream writes the file, the records (flag
// byte, then the fields in descriptor order) and the end byte 1A.

#include "documents/workbook/HbConvert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <memory>
#include <vector>

HB_DECLARE_EXCEPTION(EInCorrectVersion, Exception)
HB_DECLARE_EXCEPTION(EBadSize, Exception)
HB_DECLARE_EXCEPTION(EBadRecNumber, Exception)
HB_DECLARE_EXCEPTION(EFieldNotFound, Exception)
HB_DECLARE_EXCEPTION(ENoFields, Exception)
// A header whose sizes contradict each other (record size 0, header shorter
// than 32 bytes, fields reaching past the record).
HB_DECLARE_EXCEPTION(EBadHeader, Exception)

// The code-page byte of the header for a standard (0 for a value above 9),
// and back (any byte outside the table reads as szBrak).
uint8_t PlStandardToCodePage(TStandardyZnakow standard);
TStandardyZnakow CodePageToPlStandard(uint8_t codePage);
bool IsKnownCodePage(uint8_t codePage);
// Version bytes accepted on reading: 03 04 05 30 83 8B 8E F5.
bool IsDbfVersionByte(uint8_t version);

class TDbfStream;

// One field of a stream; its accessors work on the stream's current record.
class THbField {
public:
    THbField(TDbfStream* ADbf, int APozycja);
    virtual ~THbField();

    // The name as read: 11 bytes with its 00 padding.
    const QByteArray& Nazwa() const { return FNazwa; }
    char Typ() const { return FTyp; }
    uint8_t Dlugosc() const { return FDlugosc; }
    uint8_t Precyzja() const { return FPrecyzja; }

    // Fills the field with 00.
    void Clear();

    // The field's bytes unchanged, padding kept.
    virtual QByteArray AsString() const;
    // The same bytes where they stand in the stream's record buffer, with no
    // copy: valid until the stream reads or changes a record.
    inline QByteArrayView View() const;
    // Clears the field, then copies the first bytes of the text that fit.
    void SetAsString(const QByteArray& value);

    char AsChar() const;
    void SetAsChar(char value);

    // Type D only (YYYYMMDD); 0 when a part is not a number. An impossible
    // date raises EConvertError.
    TDateTime AsDate() const;
    void SetAsDate(TDateTime value);
    // "DD-MM-YYYY" with the user's date separator for type D, else empty.
    QString AsDateStr() const;

    // Accepts a point or a comma as decimal separator and a leading minus;
    // 0 for an empty text.
    double AsFloat() const;
    // Numbers are written as DBF readers expect them: "." as the decimal
    // separator whatever the user's settings, right-aligned and padded with
    // blanks. With a decimal count (Precyzja) exactly that many decimals,
    // without one the shortest text that reads back as the same number;
    // rounded to the decimals that fit when it is longer than the field.
    // EConvertError when even the integer part does not fit.
    void SetAsFloat(double value);

    // 0 when the text (without its padding) is not an integer.
    int AsInteger() const;
    // Right-aligned, blank-padded; EConvertError when the digits do not fit.
    void SetAsInteger(int value);

    TDbfStream* Dbf;   // not owned
    int Pozycja;       // offset within the record data, after the flag byte

private:
    friend class TListField;
    // The part of the record buffer this field covers (never beyond it).
    inline int Span() const;
    const char* Data() const;
    char* MutableData();
    void StoreText(const QByteArray& text);

    QByteArray FNazwa;
    char FTyp = 'C';
    uint8_t FDlugosc = 0;
    uint8_t FPrecyzja = 0;
};

// The fields of a stream in descriptor order; owns them.
class TListField {
public:
    explicit TListField(TDbfStream* ADbf);
    ~TListField();

    // A new field at Pozycja, which then grows by the length.
    THbField* Add(const QByteArray& ANazwa, char ATyp, uint8_t ADlugosc, uint8_t APrecyzja);
    // EListError for an index out of range.
    THbField* At(int Index) const
    {
        if (Index < 0 || Index >= Count())
            RaiseIndex(Index);
        return FItems[size_t(Index)].get();
    }
    THbField* Items(int Index) const { return At(Index); }
    int Count() const { return int(FItems.size()); }
    int IndexOf(const THbField* AField) const;
    void Clear();
    // Changes whenever a field is added or the list cleared: a field found
    // before stays valid while it is the same.
    uint32_t Generation() const { return FGeneration; }

    // The name is cut or padded with 00 to 11 bytes and compared without
    // regard to case; the first match wins. A name of 11 characters or more
    // without a match finds the field named by its first 10 (other DBF
    // writers store at most 10). FindField gives nullptr, FieldByName raises
    // EFieldNotFound.
    THbField* FindField(const QString& AName) const;
    THbField* FieldByName(const QString& ANazwa) const;
    // Adds ASize to the named field's length and to the position of every
    // field after it (layout variants of a document type; the file is not
    // touched).
    void GrowField(const QString& AName, int ASize);

    TDbfStream* Dbf;
    int Pozycja = 0;

private:
    // A name as compared: its 11 bytes, each case-folded.
    using NameKey = std::array<char16_t, 11>;
    struct NameKeyHash {
        size_t operator()(const NameKey& k) const noexcept;
    };
    static NameKey KeyOf(const QByteArray& AStored);
    static NameKey KeyOf(const QString& ASought);
    [[noreturn]] static void RaiseIndex(int AIndex);

    std::vector<std::unique_ptr<THbField>> FItems;
    // The first field of each name; kept beside FItems by Add and Clear.
    std::unordered_map<NameKey, THbField*, NameKeyHash> FByName;
    uint32_t FGeneration = 0;
};

// Recognises a DBF: at least 32 bytes from the stream's position and an
// accepted version byte there; the position is kept.
class THbDbfDataFormatSupports {
public:
    virtual ~THbDbfDataFormatSupports();
    virtual bool Supports(TStream& AStream);
};

class TDbfStream {
public:
    static constexpr uint16_t CreateMode = fmCreate;  // $FF00

    // Opens FileName with AMode. With CreateMode a new file is written with
    // the code page and the two languages; with any other mode the file is
    // read (ACheckFileLength: its size must match the header).
    TDbfStream(const QString& FileName, uint16_t AMode, TStandardyZnakow APlStandard,
               TLanguages ALang1, TLanguages ALang2, bool ACheckFileLength);
    // The languages lgCirilic and lgCzech (used only when creating).
    TDbfStream(const QString& AFileName, uint16_t AMode, TStandardyZnakow APlStandard,
               bool ACheckFileLength);
    // As above with szLatin2.
    TDbfStream(const QString& AFileName, uint16_t AMode, bool ACheckFileLength);
    // Reads a memory copy of the whole stream (from its start). AFileName
    // names the file in error messages (a file stream's own name otherwise).
    TDbfStream(TStream& AStream, bool ACheckFileLength, const QString& AFileName = QString());
    // As above; a header without a known code-page byte takes APlStandard.
    TDbfStream(TStream& AStream, TStandardyZnakow APlStandard, bool ACheckFileLength,
               const QString& AFileName = QString());
    // A created file gets its end byte 1A and its header, then replaces the
    // file of its name; an opened file whose records were written gets its
    // record count, date, code page and languages updated in place (a write
    // the stream refuses is ignored).
    virtual ~TDbfStream();

    TDbfStream(const TDbfStream&) = delete;
    TDbfStream& operator=(const TDbfStream&) = delete;

    static std::unique_ptr<TDbfStream> CreateRead(const QString& AFileName, uint16_t AMode,
                                                  TStandardyZnakow APlStandard, bool ACheckFileLength);
    static std::unique_ptr<TDbfStream> CreateRead(const QString& AFileName, uint16_t AMode,
                                                  bool ACheckFileLength);
    static std::unique_ptr<TDbfStream> CreateRead(TStream& AStream, bool ACheckFileLength,
                                                  const QString& AFileName = QString());
    static std::unique_ptr<TDbfStream> CreateRead(TStream& AStream, TStandardyZnakow APlStandard,
                                                  bool ACheckFileLength, const QString& AFileName = QString());

    // Reads record AIndex (0-based) into the record buffer and makes it the
    // current one; Dane, when given, gets a copy of its data. EBadRecNumber
    // when the index is beyond the record count or the file.
    void ReadRec(QByteArray* Dane, uint32_t AIndex);
    // 1-based: ReadRec(nullptr, Index - 1).
    void ReadR(uint32_t Index);

    // Reading positions skip records marked deleted ("*"); ReadRec of an
    // explicit index still reads them (see Deleted).
    void Next();
    void Prev();
    void Last();
    bool Eof() const { return Pos >= int64_t(RecNum); }
    int64_t RecNo() const { return Pos + 1; }
    // Whether the record last read is marked deleted.
    bool Deleted() const { return FRecFlag == '*'; }

    // Creating: WriteDefRec per field (only before the first record), then
    // per record Insert, field assignments, Post.
    void Insert();
    void Post() { WriteRec(); }
    void WriteRec();
    // Precyzja: the decimal count of a numeric field (byte 17 of its descriptor).
    void WriteDefRec(const QString& Nazwa, char Typ, uint8_t Dlugosc, uint8_t Precyzja = 0);
    void WriteHeader();

    // HeaderSize (or ASize) bytes from offset 0.
    QByteArray ReadHeader();
    QByteArray ReadPartHeader(int ASize);
    // Rebuilds the field list from the descriptors.
    void ReadFields();

    THbField* FieldByName(const QString& ANazwa);
    THbField* FindField(const QString& AName);

    void SetRecordSize(uint16_t ASize);
    uint16_t GetHeaderSize() const { return HeaderSize; }
    uint16_t GetRecordSize() const { return FRecSize; }
    uint32_t GetRecNum() const { return RecNum; }

    TListField& Fields();
    int64_t FileSize();
    bool HasLang1() const { return IsValidLanguage(FUserLangs[0]); }
    bool HasLang2() const { return IsValidLanguage(FUserLangs[1]); }
    bool HasPlStandard() const { return IsKnownCodePage(uint8_t(FCodePage)); }
    TStandardyZnakow PlStandard() const { return CodePageToPlStandard(uint8_t(FCodePage)); }
    // The header's code-page byte as read or set (see HasPlStandard).
    uint16_t CodePageByte() const { return FCodePage; }
    void SetPlStandard(TStandardyZnakow Value);
    uint16_t RecSize() const { return FRecSize; }
    TStream& Stream() { return *FStream; }
    // The low byte of the stored language (255 when the header holds none).
    TLanguages UserLang1() const { return TLanguages(FUserLangs[0] & 0xFF); }
    TLanguages UserLang2() const { return TLanguages(FUserLangs[1] & 0xFF); }
    void SetUserLang1(TLanguages Value) { FUserLangs[0] = Value & 0x7F; }
    void SetUserLang2(TLanguages Value) { FUserLangs[1] = Value & 0x7F; }

protected:
    friend class THbField;

    uint16_t SMode = 0;
    QByteArray PBuf;            // the current record's data, FRecSize bytes
    uint32_t RecNum = 0;
    uint8_t Buf[32] = {};
    std::unique_ptr<TListField> FFields;
    uint16_t FCodePage = 0;
    uint16_t HeaderSize = 0;
    int64_t Pos = -1;
    uint16_t FRecSize = 0;
    int FUserLangs[2] = {-1, -1};
    std::unique_ptr<TStream> FStream;
    std::unique_ptr<THbDbfDataFormatSupports> FDbfFormat;

private:
    void InitFile(const QString& FileName, uint16_t AMode, TStandardyZnakow APlStandard,
                  TLanguages ALang1, TLanguages ALang2, bool ACheckFileLength);
    void InitStream(TStream& AStream, bool ACheckFileLength, const QString& AFileName);
    std::unique_ptr<TStream> CreateTempBeside(const QString& AFileName);
    void FinishCreated();
    void UpdateHeader();
    [[noreturn]] void RaiseBadRecNumber() const;
    [[noreturn]] void RaiseBadSize() const;
    [[noreturn]] void RaiseBadHeader() const;
    void Open(bool ACheckFileLength);
    THbDbfDataFormatSupports& DbfFormat();
    bool Creating() const { return SMode == CreateMode; }

    int64_t RecordOffset(int64_t index) const;
    bool IsDeletedAt(int64_t index);
    void SkipDeleted();
    void AppendTerminator();
    // The bytes at offset, from the memory copy or the read cache (valid
    // until the next read or write); nullptr when the data ends before.
    const char* Peek(int64_t offset, int64_t count);
    // Copies count bytes at offset; false when the data ends before.
    bool ReadAt(int64_t offset, void* dst, int64_t count);
    void WriteAt(int64_t offset, const void* src, int64_t count);
    void Append(const void* src, int64_t count);

    char FRecFlag = ' ';
    bool FAppendedRecords = false;
    bool FRecordsWritten = false;
    QString FFileName;         // for messages; the target of a created file
    QString FTempName;         // the file being created, renamed when done
    int FUncaughtAtCreate = 0;
    // Size of the stream as this object knows it; only this object writes it.
    int64_t FStreamSize = 0;
    // The memory copy is read in place; a file goes through a block cache.
    const TMemoryStream* FMemory = nullptr;
    QByteArray FCache;
    int64_t FCacheStart = 0;
};

// read for every field of every record: inline
int THbField::Span() const
{
    const int avail = int(Dbf->PBuf.size()) - Pozycja;
    return Pozycja < 0 ? 0 : std::clamp(int(FDlugosc), 0, std::max(avail, 0));
}

QByteArrayView THbField::View() const
{
    const int n = Span();
    return n > 0 ? QByteArrayView(Dbf->PBuf.constData() + Pozycja, n) : QByteArrayView();
}

// The languages of a document: from the language field of the current
// record when it holds a code below 19, else from the header, else lgPolish.
class THbRvDocDbfLanguageInfo {
public:
    THbRvDocDbfLanguageInfo(TDbfStream* ADbfStream, const QString& AFieldName);
    int GetLang1();
    int GetLang2();

private:
    int GetLang(int index);
    THbField* Field();
    TDbfStream* FDbfStream;  // not owned
    QString FFieldName;
    // the field found for the fields' generation below
    THbField* FField = nullptr;
    uint32_t FFieldGeneration = 0;
    bool FFieldFound = false;
};

// Access by field name with conversion of texts (text-mode editor).
class TDbfBuf : public TDbfStream {
public:
    using TDbfStream::TDbfStream;  // the inherited constructors convert into szBrak
    TDbfBuf(const QString& AFileName, uint16_t AMode, TStandardyZnakow APlStandard,
            TLanguages ALang1, TLanguages ALang2, bool ACheckLength);

    bool SetInt(const QString& FieldName, int Value);
    bool SetFloat(const QString& FieldName, double Value);
    bool SetString(const QString& FieldName, const QByteArray& Value);

    QByteArray ValueString(const QString& FieldName);
    QString ValueDate(const QString& FieldName);
    int ValueInt(const QString& FieldName);
    // Convert(raw text, PlStandard, the conversion standard).
    QByteArray ValueKonwString(const QString& FieldName);
    // As ValueKonwString with every 0D byte replaced by a blank first.
    QByteArray ValueLancuch(const QString& FieldName);
    // ARequired: FieldByName, else FindField with 0 for a missing field.
    double ValueFloat(const QString& FieldName, bool ARequired);
    // A separator other than #0: the text read with a point as decimal
    // separator (0 when that fails); #0: AsFloat.
    double ValueFloat(const QString& FieldName, char ADecimalSeparator);

protected:
    THbField* Pole = nullptr;  // the field last looked up

private:
    TStandardyZnakow FStandardKonwersji = szBrak;
};
