#pragma once
// Interfaces of the workbook sheet bindings: section structures (one per box
// of a form, shared by all sheets of a folder), section accessors (a structure
// bound to one sheet's data), attachments, the sheet base, the folder of the
// sheets of one form, the section text utilities and the declaration-only
// attributes of the typed sheet interfaces.

#include "documents/workbook/uShtSheetData.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"
#include "platform/rtti/Interfaces.h"
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

using TWordDynArray = QList<uint16_t>;

// ---------------------------------------------------------------- sections

struct IShtBindingDocumentSectionStruct : virtual IInterface {
    HB_INTERFACE(IShtBindingDocumentSectionStruct, "{02531C59-097B-479D-A11E-456E3BFC8F66}")
    virtual QString GetItems(const TShtSheetData& AData, int ANumber) = 0;
    virtual QString GetText(const TShtSheetData& AData) = 0;
    virtual uint16_t MaxCount() = 0;
    virtual uint16_t MaxLength(uint16_t ANumber) = 0;
    virtual void SetItems(TShtSheetData& AData, int ANumber, const QString& AValue) = 0;
    virtual void SetText(TShtSheetData& AData, const QString& AValue) = 0;
};

struct IShtBindingDocumentSection : virtual IInterface {
    HB_INTERFACE(IShtBindingDocumentSection, "{BBA0E16A-1164-4064-81E0-B24CA398015F}")
    virtual QString GetItems(int AIndex) = 0;
    virtual QString GetText() = 0;
    virtual void SetItems(int AIndex, const QString& AValue) = 0;
    virtual void SetText(const QString& AValue) = 0;
    virtual uint16_t MaxCount() = 0;
    virtual uint16_t MaxLength(int AIndex) = 0;
    // Lengths of rows AFrom..MaxCount; ERangeError when AFrom is beyond MaxCount + 1.
    virtual TWordDynArray MaxLengths(int AFrom) = 0;
};

using TShtSectionStructs = QMap<int, IPtr<IShtBindingDocumentSectionStruct>>;
using TShtSectionStructsPtr = std::shared_ptr<TShtSectionStructs>;

// ---------------------------------------------------------------- attachments

struct IDocumentAttachment : virtual IInterface {
    HB_INTERFACE(IDocumentAttachment, "{6F0B5C2E-3A41-4D8E-9B17-2C5D84E1A903}")
    virtual QString GetFileName() = 0;
    virtual QString GetName() = 0;
    virtual void SetFileName(const QString& AValue) = 0;
    virtual void SetName(const QString& AValue) = 0;
};

struct IDocumentAttachments : virtual IInterface {
    HB_INTERFACE(IDocumentAttachments, "{A3D7E915-60C2-4B8F-8E4A-71F29B0C5D66}")
    virtual IPtr<IDocumentAttachment> GetItems(int AIndex) = 0;
    virtual void Add(const QString& AFileName, const QString& AName) = 0;
    virtual int Count() = 0;
};

// ---------------------------------------------------------------- sheet and folder

struct IShtBindingDocumentSheetBase : virtual IInterface {
    HB_INTERFACE(IShtBindingDocumentSheetBase, "{8FAE0A13-8F25-4D02-A36E-5EDC08163DFE}")
    // The sheet's own data (shared, not a copy).
    virtual TShtSheetDataPtr GetSheetData() = 0;
    virtual IPtr<IDocumentAttachments> Attachments() = 0;
};

// Each instance of the generic folder interface needs an id of its own: with
// one id for all of them a query for one instance could be answered by an
// object of another. The id of an instance is the generic id mixed with the
// id of its sheet interface.
constexpr TGUID ShtMixGUID(const TGUID& ABase, const TGUID& AArg)
{
    TGUID g = ABase;
    g.D1 ^= AArg.D1;
    g.D2 ^= AArg.D2;
    g.D3 ^= AArg.D3;
    for (int i = 0; i < 8; ++i)
        g.D4[i] ^= AArg.D4[i];
    return g;
}

template <class T>
struct IShtBindingDocumentFolderBase : virtual IInterface {
public:
    static constexpr TGUID IID =
        ShtMixGUID(TGUID::Parse("{B67D3409-C048-4545-BA22-31E87DB50AFE}"), T::IID);
    static constexpr const char* InterfaceName = "IShtBindingDocumentFolderBase";

    virtual int GetCount() = 0;
    virtual QString GetDocumentId() = 0;
    // The current sheet; the list's index error when there is none.
    virtual IPtr<T> GetSheet() = 0;
    virtual int GetIndex() = 0;
    virtual void SetIndex(int AValue) = 0;
    // Removes all sheets; the index keeps its value.
    virtual void Clear() = 0;
    // Appends a new empty sheet and makes it current.
    virtual IPtr<T> NewSheet() = 0;
    // Writes the workbook at the stream's position; with ASkipIfEmpty and no
    // sheets nothing at all is written.
    virtual void SaveToStream(TStream& AStream, bool ASkipIfEmpty) = 0;
};

// ---------------------------------------------------------------- section text utilities

enum TTextAdjustOption { taoSkipJoinLines };
using TTextAdjustOptions = TSet<TTextAdjustOption>;

struct IShtBindingDocumentSectionUtils : virtual IInterface {
    HB_INTERFACE(IShtBindingDocumentSectionUtils, "{25499CD1-6FEC-4DA6-9869-1F5630F03D14}")
    using SectionPtr = IPtr<IShtBindingDocumentSection>;

    virtual QString GetRestOfTextSuffix() = 0;
    virtual void SetRestOfTextSuffix(const QString& AValue) = 0;
    virtual bool HasRestOfText() = 0;
    virtual int LineLength(const QString& AText, int AMaxLength) = 0;
    virtual void MultiLineAdjustAndSetText(const SectionPtr& ASection, const QStringList& AStrings,
                                           uint16_t AMaxCount, uint16_t AMaxLength, uint16_t ANumber) = 0;
    virtual void MultiLineAdjustAndSetText(const SectionPtr& ASection, const QString& AText,
                                           uint16_t AMaxCount, uint16_t AMaxLength, uint16_t ANumber) = 0;
    virtual void MultiLineSetText(const SectionPtr& ASection, const QStringList& AStrings,
                                  uint16_t AMaxCount, uint16_t AMaxLength, uint16_t ANumber) = 0;
    // True when text was left over.
    virtual bool MultiLineSetText(const SectionPtr& ASection, const QString& AText,
                                  uint16_t AMaxCount, uint16_t AMaxLength, uint16_t ANumber) = 0;
    virtual void MultiLineSetText(const SectionPtr& ASection, const TStrings& AText,
                                  uint16_t AMaxCount, uint16_t AMaxLength, uint16_t ANumber) = 0;
    virtual QString RestOfText() = 0;
    virtual void RestOfTextOff() = 0;
    virtual void RestOfTextOn() = 0;
    // Number of the last row written.
    virtual uint16_t SetTextByLine(const SectionPtr& ASection, const TStrings& AText,
                                   uint16_t AMaxCount, uint16_t AFromNumber) = 0;
    virtual void SetTextToRight(const SectionPtr& ASection, int AIndex, const QString& AText, uint16_t ASkip) = 0;
    virtual uint16_t SetTextByLine(const SectionPtr& ASection, const QStringList& AText,
                                   uint16_t AMaxCount, uint16_t AFromNumber) = 0;
    // The text that was not written.
    virtual QString SetTextByLine(const SectionPtr& ASection, const QString& AString,
                                  uint16_t AMaxCount, uint16_t AFromNumber) = 0;
    // Number of lines used.
    virtual uint16_t SetTextToSections(const QList<SectionPtr>& ASections, const QString& AString,
                                       uint16_t ALine, uint16_t AMaxCount) = 0;
    // The TextAdjust forms return a new list owned by the caller.
    virtual std::unique_ptr<TStringList> TextAdjust(const QString& AText, uint16_t AMaxLength, uint16_t AMaxCount) = 0;
    virtual std::unique_ptr<TStringList> TextAdjust(const QString& AText, const TWordDynArray& AMaxLengths) = 0;
    virtual std::unique_ptr<TStringList> TextAdjust(const QStringList& AText, const TWordDynArray& AMaxLengths,
                                                    TTextAdjustOptions AOptions) = 0;
    virtual std::unique_ptr<TStringList> TextAdjust(const QStringList& AText, uint16_t AMaxLength,
                                                    uint16_t AMaxCount, TTextAdjustOptions AOptions) = 0;
    virtual QStringList TextAdjustI(const QStringList& AText, uint16_t AMaxLength, uint16_t AMaxCount) = 0;
    virtual QStringList TextAdjustI(const QString& AText, uint16_t AMaxLength, uint16_t AMaxCount) = 0;
    virtual QStringList TextAdjustI(const QString& AText, const TWordDynArray& AMaxLengths) = 0;
    virtual std::unique_ptr<TStringList> TextFormat(const QString& AText, uint16_t AMaxLength) = 0;
};

// A warning of a converter: the rubric number of the box and the text.
struct TELPConverterWarning {
    int Section = 0;
    QString Text;

    static TELPConverterWarning Create(const QString& AText, int ASection) { return {ASection, AText}; }
    bool operator==(const TELPConverterWarning&) const = default;
};
// The warning list a converter shares with its writing helpers.
using TELPConverterWarnings = std::shared_ptr<QList<TELPConverterWarning>>;

// ---------------------------------------------------------------- attributes
// Declarations carried by the typed sheet interfaces; nothing reads them at
// run time.

enum TShtDocumentSectionDataEncoding { dsdeNormal, dsdeBase64 };

class ShtDocumentSheetAttribute : public TCustomAttribute {
public:
    explicit ShtDocumentSheetAttribute(const QString& ADocumentId) : FDocumentId(ADocumentId) {}
    QString AttributeName() const override { return QStringLiteral("ShtDocumentSheetAttribute"); }
    const QString& DocumentId() const { return FDocumentId; }

private:
    QString FDocumentId;
};

class ShtDocumentUnitAttribute : public TCustomAttribute {
public:
    explicit ShtDocumentUnitAttribute(const QString& AUnitFileName) : FUnitFileName(AUnitFileName) {}
    QString AttributeName() const override { return QStringLiteral("ShtDocumentUnitAttribute"); }
    const QString& UnitFileName() const { return FUnitFileName; }

private:
    QString FUnitFileName;
};

class ShtDocumentBaseClassAttribute : public TCustomAttribute {
public:
    explicit ShtDocumentBaseClassAttribute(const QString& ABaseClassName) : FBaseClassName(ABaseClassName) {}
    QString AttributeName() const override { return QStringLiteral("ShtDocumentBaseClassAttribute"); }
    const QString& BaseClassName() const { return FBaseClassName; }

private:
    QString FBaseClassName;
};

class ShtDocumentSectionAttribute : public TCustomAttribute {
public:
    explicit ShtDocumentSectionAttribute(int ASectionId, TShtDocumentSectionDataEncoding ADataEncoding = dsdeNormal)
        : FSectionId(ASectionId), FDataEncoding(ADataEncoding)
    {
    }
    QString AttributeName() const override { return QStringLiteral("ShtDocumentSectionAttribute"); }
    int SectionId() const { return FSectionId; }
    TShtDocumentSectionDataEncoding DataEncoding() const { return FDataEncoding; }

private:
    int FSectionId;
    TShtDocumentSectionDataEncoding FDataEncoding;
};

class ShtDocumentLengthAttribute : public TCustomAttribute {
public:
    explicit ShtDocumentLengthAttribute(int ALength) : FLength(ALength) {}
    QString AttributeName() const override { return QStringLiteral("ShtDocumentLengthAttribute"); }
    int Length() const { return FLength; }

private:
    int FLength;
};

class ShtDocumentQDLengthAttribute : public ShtDocumentLengthAttribute {
public:
    using ShtDocumentLengthAttribute::ShtDocumentLengthAttribute;
    QString AttributeName() const override { return QStringLiteral("ShtDocumentQDLengthAttribute"); }
};

class ShtDocumentQDAddLineLengthAttribute : public ShtDocumentLengthAttribute {
public:
    using ShtDocumentLengthAttribute::ShtDocumentLengthAttribute;
    QString AttributeName() const override { return QStringLiteral("ShtDocumentQDAddLineLengthAttribute"); }
};

// ---------------------------------------------------------------- typed sheet helpers
// A form lists its getters once, in slot order, as X(Getter, Field, SectionId,
// DeclaredId): the section the sheet class binds, and the id the getter
// declares (0 when the form's base class binds it and it declares none). The
// macros below turn such a list into the interface's getters, the sheet's
// accessor fields, their getters and their binding.

struct TShtGetterDecl {
    const char* Getter;
    int SectionId;
    int DeclaredId;
};

#define SHT_GETTER_PURE(G, F, ID, DECL) virtual IPtr<IShtBindingDocumentSection> G() = 0;
#define SHT_GETTER_DECL(G, F, ID, DECL) TShtGetterDecl{#G, ID, DECL},
#define SHT_GETTER_FIELD(G, F, ID, DECL) IPtr<IShtBindingDocumentSection> F;
#define SHT_GETTER_IMPL(G, F, ID, DECL) \
    IPtr<IShtBindingDocumentSection> G() override { return F; }
#define SHT_GETTER_BIND(G, F, ID, DECL) F = Bind(ID);
