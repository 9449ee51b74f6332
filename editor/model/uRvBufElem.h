#pragma once
// Field layout of a document kind, read from the kind's structure file.
//
// The structure file is a bare sequence of packed 69-byte records
// (TBuforElem), one per field in field-index order, little-endian, no header.
// Field indexes are 1-based. Ownership: TBufElemList owns its descriptors;
// a descriptor's Owner, View and virtual sub-field list only point at
// descriptors (or a view) that the same list or the form window keeps alive.
// A list read again from a structure file (LoadFromFile) takes the names of
// its descriptors from a table of names kept for the process's life: a copy
// of such a name stays valid wherever it goes.

#include "documents/workbook/HbDbf.h"
#include "platform/rtl/Exceptions.h"
#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace tv {
class TView;
}

// EFieldNotFound (every failed field look-up) is the one the DBF reader raises.

enum TFontPitch { fpPica, fpElite, fpCondensedPica, fpCondensedElite };

// One record as it stands in the file.
#pragma pack(push, 1)
struct TBuforElem {
    int32_t R[4];  // left, top, right, bottom (text cells)
    uint16_t Len;
    uint8_t Rodzaj;
    int16_t Pomoc;
    int16_t Numer;
    uint8_t Nazwa[4];  // length byte + 3 characters, code page 1250
    uint8_t Pole[26];  // length byte + 25 characters, code page 1250
    char Typ;
    uint16_t Size;
    uint8_t Grupa;
    uint16_t PicaLen;
    uint16_t ElitaLen;
    uint16_t PicaCondensedLen;
    uint8_t ClearY;
    uint8_t ClearX;
    int16_t Ind;
    uint16_t Pos;
};
#pragma pack(pop)
static_assert(sizeof(TBuforElem) == 69, "structure file record is 69 bytes");

constexpr int kBuforElemSize = 69;
// The most a layout's fields may take in a document's buffer (the shipped
// layouts take about 100 KB at most); a larger structure file is refused.
constexpr int kMaxDataBufferSize = 1 << 20;

// Field kinds with a meaning of their own in the model.
constexpr uint8_t kRodzajVirtual = 0;
constexpr uint8_t kRodzajNoData = 5;
constexpr uint8_t kRodzajSkipDbf = 10;
constexpr uint8_t kRodzajMemo = 12;

class TBuforElemInfo;
// The virtual sub-fields lying directly in a field (not owning).
using TVirtualFieldsList = std::vector<TBuforElemInfo*>;

class TBuforElemInfo {
public:
    struct TRect {
        int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    };
    TRect R;
    int32_t Len = 0;
    uint8_t Rodzaj = 0;
    int16_t Pomoc = 0;
    int16_t Numer = 0;
    int32_t NrWGr = 0;
    QString Nazwa;
    QString Pole;
    char Typ = 0;
    uint16_t Size = 0;
    uint8_t Grupa = 0;
    uint16_t PicaLen = 0;
    uint16_t ElitaLen = 0;
    uint16_t PicaCondensedLen = 0;
    uint8_t ClearY = 0;
    uint8_t ClearX = 0;
    int16_t Ind = 0;
    uint16_t BufPos = 0;
    tv::TView* View = nullptr;
    TBuforElemInfo* Owner = nullptr;
    TVirtualFieldsList FVirtualFields;

    bool IsVirtual() const { return Rodzaj == kRodzajVirtual; }
    bool HasData() const { return Rodzaj != kRodzajNoData; }
    bool HasVirtual() const { return !FVirtualFields.empty(); }
    int CountOfChar(TFontPitch AFont) const;
    bool LengthForPicaCondensedTest(int ALength) const;
    // 0-based offset inside the owner.
    int OwnerCharPos() const;
    // 1-based character position inside the top field.
    int OwnerPhysCharPos() const;
    TBuforElemInfo* RealField() const;
    tv::TView* FindView() const;

    void GetData(TBuforElem& AElem) const;
    void SetData(const TBuforElem& AElem);
};

class TBufElemList {
public:
    TBufElemList() = default;
    TBufElemList(const TBufElemList&) = delete;
    TBufElemList& operator=(const TBufElemList&) = delete;

    int Count() const { return int(FItems.size()); }
    int GetFirstNum() const { return 1; }
    int GetLastNum() const { return Count(); }

    // Appends a descriptor made from the record; sets its NrWGr.
    TBuforElemInfo* Add(const TBuforElem& AElem);

    TBuforElemInfo* GetEl(int AInd) const;
    TBuforElemInfo* GetElem(int AIndex) const;
    TBuforElemInfo* GetElem(int AGrupa, int ANrWGrupie) const;
    TBuforElemInfo* FindElem(int AGrupa, int ANrWGrupie) const;
    int IndexOfElem(int AGrupa, int ANrWGrupie) const;
    int IndexOfFieldName(const QString& AName) const;
    int IndexOfNextElemInGroup(int AElem, int AStep) const;
    int CountOfElemInGroup(int AGrupa, int AFieldIndex) const;
    int CountOfElemToEndGr(int AElem) const;
    int GetGroupCount(int AGrupa) const;
    int DataBufferSize(bool AWithMemo = false) const;
    int DataSize() const;
    uint16_t FieldPos(int AIndex, int& AOffset) const;
    tv::TView* FieldView(int AIndex) const;
    bool IsCurrentField(int ACurrentId, int AFieldId, int AFieldPos, int AFieldIndex) const;

    // Raises EFOpenError / EReadError with the file system's message. Into
    // an empty list, a file that holds the bytes it held when last read so
    // gives a copy of the descriptors then made instead of decoding again.
    void LoadFromFile(const QString& AFileName);
    // Reads whole records from bytes; a trailing partial record, or fields
    // that need more than kMaxDataBufferSize, is an error (nothing is added).
    void LoadFromBytes(const QByteArray& AData);
    // The file form of the layout (used by the generator of the shipped files).
    QByteArray SaveToBytes() const;
    void SaveToFile(const QString& AFileName) const;

    void FindVirtualBinds();

    // Index of a descriptor of this list, 0 when it is not one.
    int IndexOf(const TBuforElemInfo* AInfo) const;

    struct TImage;
    // The structure file's image the list is a copy of, when it still holds
    // what the file gave (count, names, lengths, kinds, groups, sizes,
    // owners and positions): a reader that works something out of a layout
    // may keep it for every list of that image. Nil otherwise.
    std::shared_ptr<const void> UnchangedImage() const;

private:
    void LoadFromImage(const std::shared_ptr<const TImage>& AImage);
    // the image the fields were copied from or made into by LoadFromFile; Add drops it
    std::shared_ptr<const TImage> FImage;
    // A new descriptor in FChunks.
    TBuforElemInfo* NewInfo();

    // The descriptors, made a block at a time (a layout has thousands, read
    // per open); a block never grows past the room it was made with, so it
    // is never moved and a descriptor keeps its address for the list's life.
    struct TChunk {
        std::vector<TBuforElemInfo> Items;
    };
    std::vector<TChunk> FChunks;
    // Room for at least ACount more descriptors in the last block.
    void ReserveInfos(size_t ACount);
    // The descriptors in field order (owned by FChunks).
    std::vector<TBuforElemInfo*> FItems;
    // The field indexes of each group in field order, kept by Add: the
    // processes resolve (group, number) after every keystroke.
    QHash<int, std::vector<int>> FGroups;
};

// Short strings of the structure file.
QString ShortStringToText(const uint8_t* AData, int AMaxLen);
void TextToShortString(const QString& AText, uint8_t* AData, int AMaxLen);

// The attribute name of a field name: ends stripped of blanks and NULs,
// inner blanks as underscores ("Nr wagonu 1" -> "Nr_wagonu_1").
QString RvFieldAttributeName(const QString& APole);
