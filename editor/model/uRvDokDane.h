#pragma once
// One document: a flat buffer holding the text of every field of its kind,
// addressed through the kind's field layout (TBufElemList).
//
// Buffer: for each field with storage (kind not 0), in field order, an int32
// used length in characters (two UTF-16 units, low first) and then Len UTF-16
// characters. A virtual sub-field has no length of its own: its characters
// lie inside its top owner and its used length derives from the owner's.
//
// Ownership: the document owns its buffer and its initialisation process; the
// layout belongs to the documents list (shared by every document of a kind);
// List points at the owning list, which outlives its documents. The list
// owns the document: its interface reference counting is off.

#include "editor/model/uRvBufElem.h"
#include "editor/model/uRvDocIntf.h"
#include "editor/model/uRvDocOperations.h"
#include "framework/HbProcesses.h"
#include "platform/rtl/Currency.h"
#include <QString>
#include <QUuid>
#include <vector>

class TAbstractDocumentsList;

// Bit 0 of SetStr's options: an empty text blanks the field to NULs.
constexpr int kSetStrClear = 1;

enum TRozlozenieTekstu { srPrzelej, srPrzelejWyrazy };

class TRvDocDaneBase : public THbOwnedInterfacedPersistent {
    HB_CLASS(TRvDocDaneBase, THbOwnedInterfacedPersistent)
public:
    virtual TBufElemList* GetStructInfo() const = 0;
    virtual Currency GetCurrDef(int AIndex, const Currency& ADefault) const = 0;
    virtual int GetIntDef(int AIndex, int ADefault) const = 0;
    virtual QString GetStr(int AIndex) const = 0;
    virtual void SetStr(int AIndex, const QString& AText, int AOptions = 0) = 0;
    TBufElemList* StructInfo() const { return GetStructInfo(); }
};

class TRvDokDane : public TRvDocDaneBase, public virtual IRvDokData, public virtual IDocumentData {
    HB_CLASS(TRvDokDane, TRvDocDaneBase)
public:
    TRvDokDane();
    ~TRvDokDane() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbInterfacedPersistent::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbInterfacedPersistent::_Release(); }

    TBufElemList* GetStructInfo() const override { return FStructInfo; }
    void SetStructInfo(TBufElemList* AValue) { FStructInfo = AValue; }
    // Allocates a zeroed buffer and runs InitToolsData; the same size again
    // does nothing; another size raises "FieldSize already initialized".
    void SetFieldSize(int ASize);
    int FieldSize() const { return FFieldSize; }
    const char16_t* Field() const { return FField.data(); }
    const QUuid& ID() const { return FID; }
    void SetID(const QUuid& AID) { FID = AID; }
    IRvDocDataList* GetList() const override { return FList; }
    void SetList(IRvDocDataList* AList) { FList = AList; }
    QString ExtraThousandSeparators() const { return FExtraThousandSeparators; }
    void SetExtraThousandSeparators(const QString& A) { FExtraThousandSeparators = A; }

    // The initialisation process that fills the hidden tool fields of a new
    // or cleared document: a TRvProces the document owns (its interface
    // reference counting off), chosen by class name.
    QString ProcesDaneIniClassName() const;
    // Looks the class up (EClassNotFound, or EInvalidCast for a class that
    // is no TRvProces, before anything changes); empty removes the process.
    void SetProcesDaneIniClassName(const QString& AValue);
    TClass ProcesDaneIniClass() const { return FProcesDaneIniClass; }
    // Frees the old process and makes one of the new class.
    void SetProcesDaneIniClass(TClass AValue);
    TRvProces* ProcesDaneIni() const { return FProcesDaneIni; }
    // Nil removes the process; else the document gets its own process of
    // that class with the same settings.
    void SetProcesDaneIni(TRvProces* AValue);

    // reading
    int UsedLength(int AIndex) const;
    QString GetStr(int AIndex) const override;
    QString GetStr(int AGrupa, int ANrWGr) const;
    QString GetStrTrim(int AGrupa, int ANrWGr) const override;
    bool IsEmpty(int AIndex) const override;
    bool IsEmpty(int AGrupa, int ANrWGr) const override;
    int GetIntDef(int AIndex, int ADefault) const override;
    int GetIntDef(int AGrupa, int ANrWGr, int ADefault) const;
    int GetInt(int AIndex) const { return GetIntDef(AIndex, 0); }
    Currency GetCurrDef(int AIndex, const Currency& ADefault) const override;
    Currency GetCurrDef(int AGrupa, int ANrWGr, const Currency& ADefault) const;
    QString GetGroupFlowText(int AGrupa, const QString& ALineSeparator) const;
    int GroupFirstFreeLine(int AGrupa, int ASzukajOdNrWGr) const;

    // writing
    void SetStr(int AIndex, const QString& AText, int AOptions = 0) override;
    void SetStr(int AGrupa, int ANrWGr, int AOptions, const QString& AText);
    // Where a field's text lies in the buffer: worked out once for a layout by
    // a reader that fills many documents; SetStrAt then writes a non-empty
    // text as SetStr does, without looking the field up again.
    struct TFieldPlace {
        int BufPos = 0;
        int Len = 0;
        uint16_t Top = 0;  // the field with storage that holds the used length
        int Offset = 0;    // BufPos less Top's
    };
    // Raises as SetStr does for a field without a place.
    static TFieldPlace PlaceOf(const TBufElemList& ALayout, int AIndex);
    void SetStrAt(const TFieldPlace& APlace, const QChar* AText, qsizetype ASize);
    // The same for ASize bytes of UTF-8, decoded straight into the field as
    // far as it reaches. False when the bytes that would be stored are not
    // well-formed UTF-8: the used length is left, the characters may be part
    // written, and the caller writes the field whole (with the text its own
    // decoder makes of the bytes).
    bool SetUtf8At(const TFieldPlace& APlace, const char* AText, size_t ASize);
    void ClearField(int AGrupa, int ANrWGr);
    void FillField(int AIndex, QChar APattern, int ALength = 0);
    void FillField(uint8_t APattern);
    void ClearGroup(int AGrupa);
    void GroupLineDelete(int AGrupa, int AIndex);
    void GroupLineInsert(int AGrupa, int AIndex);
    void Copy(TRvDokDane& ASource, int AGroupId = 0);
    void Clone(const TRvDokDane& ASource);
    void Clear();
    // Shrinks each stored field's used length to end at its last character
    // that is not NUL. Writing never shrinks it, so a shorter text written
    // over a longer one leaves NULs counted in the value; a document filled
    // over its old content calls this once it is filled.
    void DropTrailingNuls();
    // Pours AText over consecutive fields of one group; returns the number of
    // characters consumed (line breaks removed included).
    int WriteText(const QString& AText, int AFirst, int AWidth, int ACount, int AStep, TRozlozenieTekstu AMode);

    // change test
    bool Changed() const;
    void ChangedClear();
    uint32_t DataCRC32() const;

protected:
    // Onto another TRvDokDane: only the initialisation process (class, then
    // settings); buffer and identity stay.
    void AssignTo(TPersistent* ADest) const override;
    // Runs the initialisation process with the document among its custom data.
    virtual void InitToolsData();

private:
    void CheckIndex(int AIndex) const;
    // After AWritten characters went to a field's place: its owner's used length.
    void SetUsedAt(const TFieldPlace& APlace, int AWritten);
    // SetUtf8At's decoding loop; the field's range is checked
    bool SetUtf8Decoded(const TFieldPlace& APlace, const char* AText, size_t ASize);
    void WriteUsedLength(uint16_t ABufPos, int32_t ALength);
    int32_t ReadUsedLength(uint16_t ABufPos) const;
    // units [APos, APos + ALen) must lie in the buffer
    void CheckRange(int APos, int ALen) const
    {
        if (APos < 0 || ALen < 0 || size_t(APos) + size_t(ALen) > FField.size())
            RaiseRange(APos);
    }
    [[noreturn]] static void RaiseRange(int APos);

    QString FDataCRC;
    std::vector<char16_t> FField;
    int FFieldSize = 0;
    TBufElemList* FStructInfo = nullptr;
    QUuid FID;
    QString FExtraThousandSeparators;
    IRvDocDataList* FList = nullptr;
    TClass FProcesDaneIniClass = nullptr;
    TRvProces* FProcesDaneIni = nullptr;
};

// Trailing blanks and control characters removed.
QString RvTrimRight(const QString& AText);

// Streaming of TRvDokDane with its initialisation process.
void RegisterRvDokDaneTypes();
