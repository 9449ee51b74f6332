/*
 * Serves the entries of one kind by index from a filtered copy of the data set sorted by name. The
 * constructor sets the filter and the order, and the getters then read the copy afresh on each
 * call. With the empty choice, list indexes run one ahead of the rows: index 1 is row 0.
 */
#include "editor/notepads/uRvTemplatesData.h"

// Quotes are doubled so that the id stays one literal: A'B gives n_doc_id = 'A''B'.
QString RvNotatnikiKindFilter(const QString& templateId)
{
    QString q = templateId;
    q.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("n_doc_id = '%1'").arg(q);
}

TRvTemplatesData::TRvTemplatesData(IDane* dane, const QString& templateId, bool addEmpty)
    : FData(dane->GetDataSetCopy(QStringLiteral("adqNotatniki"))), FAddEmpty(addEmpty)
{
    // exact kinds: "SMGS" must not take in "SMGS2015"
    FData->SetFilterOptions({foNoPartialCompare});
    FData->SetFilter(RvNotatnikiKindFilter(templateId));
    FData->SetFiltered(true);
    FData->SetIndexFieldNames(QStringLiteral("n_nazwa"));
}

int TRvTemplatesData::GetCount() const { return FData->RecordCount() + (FAddEmpty ? 1 : 0); }

// The result 0 stands for the empty choice and for an index out of range alike.
qint64 TRvTemplatesData::GetId(int index) const
{
    if (FAddEmpty && index == 0)
        return 0;
    const int row = FAddEmpty ? index - 1 : index;
    if (row < 0 || row >= FData->RecordCount())
        return 0;
    return FData->RowValue(row, FData->FieldByName(QStringLiteral("n_id"))).ToInt64();
}

QString TRvTemplatesData::GetName(int index) const
{
    if (FAddEmpty && index == 0)
        return QStringLiteral(" < Brak > ");
    const int row = FAddEmpty ? index - 1 : index;
    if (row < 0 || row >= FData->RecordCount())
        return QString();
    return FData->RowDisplayText(row, FData->FieldByName(QStringLiteral("n_nazwa")));
}

QString TRvTemplatesData::GetText(int index, int length) const
{
    const QString name = GetName(index);
    return length >= 0 ? name.left(length) : name;
}

// Gives a list index, not a row: row 2 comes back as 3 with the empty choice. Only rows are
// searched, and an unknown id gives -1.
int TRvTemplatesData::IndexOfId(qint64 id) const
{
    TField* f = FData->FieldByName(QStringLiteral("n_id"));
    for (int row = 0; row < FData->RecordCount(); ++row)
        if (FData->RowValue(row, f).ToInt64() == id)
            return FAddEmpty ? row + 1 : row;
    return -1;
}
