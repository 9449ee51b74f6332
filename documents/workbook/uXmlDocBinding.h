#pragma once
// The classes behind the sheet-binding interfaces: section structures,
// section accessors, attachments, the sheet base and the generic folder that
// writes the workbook.

#include "documents/workbook/uShtWorkbookXml.h"
#include "documents/workbook/uXmlDocBindingIntf.h"
#include "platform/rtl/Exceptions.h"
#include <QList>
#include <QMap>
#include <QString>
#include <memory>
#include <vector>

HB_DECLARE_EXCEPTION(EShtAbstractError, Exception)

// ---------------------------------------------------------------- section structure

class TShtBindingDocumentSectionStruct : public TInterfacedObject, public virtual IShtBindingDocumentSectionStruct {
    HB_CLASS(TShtBindingDocumentSectionStruct, TInterfacedObject)
public:
    TShtBindingDocumentSectionStruct(const QString& ADefaultFieldName, uint16_t ADefaultLength, uint16_t AMaxCount);

    // "%." -> "#.", "%D" -> "#.2d", "%" -> "%d", "#." -> "%." (letters without regard to case).
    static QString NormalizeFieldName(const QString& AFieldName);

    QString GetItems(const TShtSheetData& AData, int ANumber) override;
    QString GetText(const TShtSheetData& AData) override;
    uint16_t MaxCount() override;
    uint16_t MaxLength(uint16_t ANumber) override;
    void SetItems(TShtSheetData& AData, int ANumber, const QString& AValue) override;
    void SetText(TShtSheetData& AData, const QString& AValue) override;

    // The setters return the structure so that calls can be chained.
    TShtBindingDocumentSectionStruct* SetFieldInfo(uint16_t ANumber, const QString& AFieldName, uint16_t AMaxLength);
    TShtBindingDocumentSectionStruct* SetFieldName(uint16_t ANumber, const QString& AFieldName);
    TShtBindingDocumentSectionStruct* SetMaxLength(uint16_t ANumber, uint16_t AMaxLength);

    // The field name of row ANumber.
    QString FieldName(int ANumber);

protected:
    QString FDefaultFieldName;
    uint16_t FDefaultLength;
    std::unique_ptr<QMap<int, QString>> FInfoFieldName;
    std::unique_ptr<QMap<int, uint16_t>> FInfoMaxLength;
    uint16_t FMaxCount;

private:
    QString ResolveFieldName(int ANumber) const;

    std::vector<QString> FNameCache;  // resolved names of rows 1..n, built on use
};

// Keeps a long text Base64-encoded (UTF-8, CR LF after every 76 characters) in row 1.
class TShtBindingDocumentSectionBase64Struct : public TShtBindingDocumentSectionStruct {
    HB_CLASS(TShtBindingDocumentSectionBase64Struct, TShtBindingDocumentSectionStruct)
public:
    using TShtBindingDocumentSectionStruct::TShtBindingDocumentSectionStruct;
    QString GetText(const TShtSheetData& AData) override;
    void SetText(TShtSheetData& AData, const QString& AValue) override;
};

// Splits a text at CR LF, lone CR or lone LF; a final line break adds no line.
QStringList ShtSplitLines(const QString& AText);
// UTF-8, then Base64 with a CR LF after every 76th character (none at the end).
QString ShtEncodeBase64Text(const QString& AText);
// Base64 (line breaks and blanks ignored) to bytes read as UTF-8.
QString ShtDecodeBase64Text(const QString& AText);

// ---------------------------------------------------------------- section accessor

class TShtBindingDocumentSection : public TInterfacedObject, public virtual IShtBindingDocumentSection {
    HB_CLASS(TShtBindingDocumentSection, TInterfacedObject)
public:
    TShtBindingDocumentSection(const TShtSheetDataPtr& AData, const IPtr<IShtBindingDocumentSectionStruct>& AStruct);

    QString GetItems(int AIndex) override { return FStruct->GetItems(*FData, AIndex); }
    QString GetText() override { return FStruct->GetText(*FData); }
    void SetItems(int AIndex, const QString& AValue) override { FStruct->SetItems(*FData, AIndex, AValue); }
    void SetText(const QString& AValue) override { FStruct->SetText(*FData, AValue); }
    uint16_t MaxCount() override { return FStruct->MaxCount(); }
    uint16_t MaxLength(int AIndex) override { return FStruct->MaxLength(uint16_t(AIndex)); }
    TWordDynArray MaxLengths(int AFrom) override;

    const IPtr<IShtBindingDocumentSectionStruct>& Struct() const { return FStruct; }

private:
    TShtSheetDataPtr FData;
    IPtr<IShtBindingDocumentSectionStruct> FStruct;
};

// ---------------------------------------------------------------- attachments

class TDocumentAttachment : public TInterfacedObject, public virtual IDocumentAttachment {
    HB_CLASS(TDocumentAttachment, TInterfacedObject)
public:
    TDocumentAttachment(const QString& AFileName, const QString& AName) : FFileName(AFileName), FName(AName) {}
    QString GetFileName() override { return FFileName; }
    QString GetName() override { return FName; }
    void SetFileName(const QString& AValue) override { FFileName = AValue; }
    void SetName(const QString& AValue) override { FName = AValue; }

private:
    QString FFileName;
    QString FName;
};

class TDocumentAttachments : public TInterfacedObject, public virtual IDocumentAttachments {
    HB_CLASS(TDocumentAttachments, TInterfacedObject)
public:
    // Index from 0; the list's index error when out of range.
    IPtr<IDocumentAttachment> GetItems(int AIndex) override;
    void Add(const QString& AFileName, const QString& AName) override;
    int Count() override { return int(FList.size()); }

private:
    QList<IPtr<IDocumentAttachment>> FList;
};

// ---------------------------------------------------------------- sheet base

class TShtBindingDocumentSheetBase : public TInterfacedObject, public virtual IShtBindingDocumentSheetBase {
    HB_CLASS(TShtBindingDocumentSheetBase, TInterfacedObject)
public:
    explicit TShtBindingDocumentSheetBase(const TShtSectionStructsPtr& AStruct);

    TShtSheetDataPtr GetSheetData() override { return FSheetData; }
    IPtr<IDocumentAttachments> Attachments() override { return FAttachments; }

    const TShtSheetDataPtr& SheetData() const { return FSheetData; }
    const TShtSectionStructsPtr& Struct() const { return FStruct; }

protected:
    // An accessor over this sheet's data and the structure of section ASectionId.
    IPtr<IShtBindingDocumentSection> Bind(int ASectionId) const;

    IPtr<IDocumentAttachments> FAttachments;
    TShtSheetDataPtr FSheetData;
    TShtSectionStructsPtr FStruct;
};

// ---------------------------------------------------------------- folder

// Raise the errors of the folder's list.
[[noreturn]] void ShtRaiseListIndexError();
[[noreturn]] void ShtRaiseIndexArgumentError();

template <class T>
class TShtBindingDocumentFolderBase : public TInterfacedObject, public virtual IShtBindingDocumentFolderBase<T> {
    HB_CLASS_NAMED(QStringLiteral("TShtBindingDocumentFolderBase<%1>").arg(QLatin1String(T::InterfaceName)),
                   TShtBindingDocumentFolderBase, TInterfacedObject)
public:
    TShtBindingDocumentFolderBase(const QString& ADocumentId, int ADocumentSize)
        : FDocumentId(ADocumentId), FDocumentSize(ADocumentSize), FStruct(std::make_shared<TShtSectionStructs>())
    {
    }

    int GetCount() override { return int(FDocumentData.size()); }
    QString GetDocumentId() override { return FDocumentId; }
    IPtr<T> GetSheet() override
    {
        if (FIndex < 0 || FIndex >= FDocumentData.size())
            ShtRaiseListIndexError();
        return FDocumentData[FIndex];
    }
    int GetIndex() override { return FIndex; }
    void SetIndex(int AValue) override
    {
        if (AValue < 0 || AValue >= FDocumentData.size())
            ShtRaiseIndexArgumentError();
        FIndex = AValue;
    }
    void Clear() override { FDocumentData.clear(); }
    IPtr<T> NewSheet() override { throw EShtAbstractError(QStringLiteral("Abstract Error")); }

    void SaveToStream(TStream& AStream, bool ASkipIfEmpty) override
    {
        if (ASkipIfEmpty && FDocumentData.isEmpty())
            return;
        QList<TShtWorkbookSheetRef> sheets;
        sheets.reserve(FDocumentData.size());
        for (const IPtr<T>& s : FDocumentData)
            sheets.append(TShtWorkbookSheetRef{s->GetSheetData(), s->Attachments()});
        AStream.WriteBytes(ShtWorkbookToXml(FDocumentId, FDocumentSize, sheets));
    }

    int DocumentSize() const { return FDocumentSize; }
    const TShtSectionStructsPtr& Struct() const { return FStruct; }

protected:
    // Adds a section structure to the form's table.
    TShtBindingDocumentSectionStruct* AddStruct(int ASectionId, TShtBindingDocumentSectionStruct* AStruct)
    {
        FStruct->insert(ASectionId, IPtr<IShtBindingDocumentSectionStruct>(AStruct));
        return AStruct;
    }
    // Numbered rows, one field, or named rows (an empty template) to be filled by SetFieldInfo.
    TShtBindingDocumentSectionStruct* AddStruct(int ASectionId, const QString& AFieldName, uint16_t ALength,
                                                uint16_t ACount)
    {
        return AddStruct(ASectionId, new TShtBindingDocumentSectionStruct(AFieldName, ALength, ACount));
    }
    // Appends a sheet made by the form and makes it current.
    IPtr<T> AppendSheet(const IPtr<T>& ASheet)
    {
        FDocumentData.append(ASheet);
        FIndex = int(FDocumentData.size()) - 1;
        return ASheet;
    }

    QList<IPtr<T>> FDocumentData;
    QString FDocumentId;
    int FDocumentSize;
    TShtSectionStructsPtr FStruct;
    int FIndex = -1;
};

// Saves a folder's workbook to a file through a temporary file in the same
// folder and a rename, so the file is never half written. Returns false (and
// leaves the file alone) when ASkipIfEmpty and the folder has no sheets.
template <class T>
bool ShtSaveFolderToFile(IShtBindingDocumentFolderBase<T>& AFolder, const QString& AFileName, bool ASkipIfEmpty)
{
    TMemoryStream m;
    AFolder.SaveToStream(m, ASkipIfEmpty);
    if (ASkipIfEmpty && AFolder.GetCount() == 0)
        return false;
    SaveFileAtomic(AFileName, m.Data());
    return true;
}
