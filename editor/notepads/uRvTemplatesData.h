#pragma once
// A light list of the notepad entries of one kind (id and name only) for
// pick lists, sorted by name; optionally an empty choice " < Brak > " (id 0)
// first.
//
// Ownership: the list owns its data-set copy.

#include "editor/model/uRvDaneIntf.h"

#include <memory>

class TRvTemplatesData {
public:
    // A copy of the module's "adqNotatniki" restricted to the kind.
    TRvTemplatesData(IDane* dane, const QString& templateId, bool addEmpty);
    bool AddEmpty() const { return FAddEmpty; }
    int GetCount() const;
    qint64 GetId(int index) const;
    QString GetName(int index) const;
    // The name cut to `length` characters when length is 0 or more.
    QString GetText(int index, int length) const;
    int IndexOfId(qint64 id) const;

private:
    std::unique_ptr<TDataSet> FData;
    bool FAddEmpty;
};

// The filter of the entries of a kind, the id a quoted value; to be used
// with foNoPartialCompare, so a kind never takes in one its id begins.
QString RvNotatnikiKindFilter(const QString& templateId);
