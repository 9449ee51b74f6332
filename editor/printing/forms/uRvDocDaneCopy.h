#pragma once
// Carrying field values of a document of an old form version into a new
// document of the new kind: a read-only source over any document, an
// ordered list of copy rules and the generic rules (same address, same
// field name, one field, a run of group fields, a group's flowed text, a
// number with an offset). Later rules of a list overwrite earlier ones.
//
// Ownership: a data source points at a document that outlives it; rules and
// lists are reference counted, a list holds its items.
//
// Writing: mode 0 leaves a field as it was for an empty text, mode 1
// (kSetStrClear) clears it; a text longer than its field is cut to it.

#include "editor/model/uRvDokDane.h"
#include "framework/HbBoundObject.h"

#include <QList>

struct IDocumentDataSource : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentDataSource)
    // False and an empty text when the source has no such field.
    virtual bool GetText(int AGrupa, int ANrWGrupie, QString& AText) = 0;
    virtual bool GetText(const QString& AFieldName, QString& AText) = 0;
    // The group's non-empty fields joined with the separator.
    virtual QString GetGroupFlowText(int AGrupa, const QString& ASeparator) = 0;
};

class TRvDocumentDataSource : public TInterfacedObject, public virtual IDocumentDataSource {
    HB_CLASS(TRvDocumentDataSource, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRvDocumentDataSource(const TRvDokDane* AData) : FData(AData) {}
    bool GetText(int AGrupa, int ANrWGrupie, QString& AText) override;
    bool GetText(const QString& AFieldName, QString& AText) override;
    QString GetGroupFlowText(int AGrupa, const QString& ASeparator) override;

private:
    const TRvDokDane* FData;
};

struct IDocumentCopy : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentCopy)
    // Raises the field-buffer error for a destination field the rule names
    // and the destination lacks; a missing source field is skipped.
    virtual void Copy(IDocumentDataSource* ASource, TRvDokDane& ADestination) = 0;
};

class TRvDocumentCopyBase : public TInterfacedObject, public virtual IDocumentCopy {
    HB_CLASS(TRvDocumentCopyBase, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void Copy(IDocumentDataSource* ASource, TRvDokDane& ADestination) final { DoCopy(ASource, ADestination); }

protected:
    virtual void DoCopy(IDocumentDataSource* ASource, TRvDokDane& ADestination) = 0;
};

class TRvDocumentCopyList : public TInterfacedObject, public virtual IDocumentCopy {
    HB_CLASS(TRvDocumentCopyList, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void AddItem(IPtr<IDocumentCopy> AItem) { FList.append(std::move(AItem)); }
    int Count() const { return int(FList.size()); }
    void Copy(IDocumentDataSource* ASource, TRvDokDane& ADestination) override;

private:
    QList<IPtr<IDocumentCopy>> FList;
};

// Every destination field with data of its own (no virtual sub-fields,
// length above 0) from the source field of the same (group, number).
class TRvDocumentSameFieldsCopy : public TRvDocumentCopyBase {
    HB_CLASS(TRvDocumentSameFieldsCopy, TRvDocumentCopyBase)
protected:
    void DoCopy(IDocumentDataSource* ASource, TRvDokDane& ADestination) override;
};

// Every destination field with a field name from the source field of that name.
class TRvDocumentSameFieldsByNameCopy : public TRvDocumentCopyBase {
    HB_CLASS(TRvDocumentSameFieldsByNameCopy, TRvDocumentCopyBase)
protected:
    void DoCopy(IDocumentDataSource* ASource, TRvDokDane& ADestination) override;
};

class TRvDocumentFieldFromToCopy : public TRvDocumentCopyBase {
    HB_CLASS(TRvDocumentFieldFromToCopy, TRvDocumentCopyBase)
public:
    // AToIndex 0: the same number in the group as AFromIndex.
    TRvDocumentFieldFromToCopy(int AFromNumber, int AToNumber, int AFromIndex, int AToIndex = 0)
        : FFromNumber(AFromNumber), FToNumber(AToNumber), FFromIndex(AFromIndex),
          FToIndex(AToIndex == 0 ? AFromIndex : AToIndex) {}

protected:
    void DoCopy(IDocumentDataSource* ASource, TRvDokDane& ADestination) override;

private:
    int FFromNumber, FToNumber, FFromIndex, FToIndex;
};

// Source (FFromNumber, FToFirstIndex + FOffset + n) into destination
// (FToNumber, FToFirstIndex + n), mode 1; ACount 0: to the end of the group.
class TRvDocumentFieldsGroupFromToCopy : public TRvDocumentCopyBase {
    HB_CLASS(TRvDocumentFieldsGroupFromToCopy, TRvDocumentCopyBase)
public:
    TRvDocumentFieldsGroupFromToCopy(int AFromNumber, int AToNumber, int AToFirstIndex, int ACount, int AOffset)
        : FFromNumber(AFromNumber), FToNumber(AToNumber), FToFirstIndex(AToFirstIndex), FCount(ACount),
          FOffset(AOffset) {}

protected:
    void DoCopy(IDocumentDataSource* ASource, TRvDokDane& ADestination) override;

private:
    int FFromNumber, FToNumber, FToFirstIndex, FCount, FOffset;
};

// The source group's flowed text from destination line FToIndex (0: the
// first free line at the group's end), word-wrapped when it fits.
class TRvDocumentFieldsGroupFlowTextCopy : public TRvDocumentCopyBase {
    HB_CLASS(TRvDocumentFieldsGroupFlowTextCopy, TRvDocumentCopyBase)
public:
    TRvDocumentFieldsGroupFlowTextCopy(int AFromNumber, int AToNumber, int AToIndex, const QString& ALineSeparator)
        : FFromNumber(AFromNumber), FToNumber(AToNumber), FToIndex(AToIndex), FLineSeparator(ALineSeparator) {}

protected:
    void DoCopy(IDocumentDataSource* ASource, TRvDokDane& ADestination) override;

private:
    int FFromNumber, FToNumber, FToIndex;
    QString FLineSeparator;
};

// An integer plus FOffset, any other text unchanged; mode 1.
class TRvDocumentFieldValueOffsetCopy : public TRvDocumentCopyBase {
    HB_CLASS(TRvDocumentFieldValueOffsetCopy, TRvDocumentCopyBase)
public:
    TRvDocumentFieldValueOffsetCopy(int AFromNumber, int AFromIndex, int AToNumber, int AToIndex, int AOffset)
        : FFromNumber(AFromNumber), FFromIndex(AFromIndex), FToNumber(AToNumber), FToIndex(AToIndex),
          FOffset(AOffset) {}

protected:
    void DoCopy(IDocumentDataSource* ASource, TRvDokDane& ADestination) override;

private:
    int FFromNumber, FFromIndex, FToNumber, FToIndex, FOffset;
};
