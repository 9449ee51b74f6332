/*
 * Keeps the ids in the order added, with a set beside the list that refuses repeats, and sorts
 * them by catalogue position anew on each read. Names and positions come from the same catalogue
 * object; without one, the ids stay in the order added and their names are empty.
 */
#include "documents/edit/uDocumentEdit.Objects.h"

#include <algorithm>

void TDocumentsEditableRegistry::Add(const QString& ADocumentId)
{
    if (FKnown.contains(ADocumentId))
        return;
    FKnown.insert(ADocumentId);
    FDocuments.append(ADocumentId);
}

QStringList TDocumentsEditableRegistry::IdValues()
{
    QList<QPair<int, QString>> byPosition;
    for (const QString& id : FDocuments)
        byPosition.append({FDocumentsInfo ? FDocumentsInfo->Pozycja(id) : 0, id});
    std::stable_sort(byPosition.begin(), byPosition.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList r;
    for (const auto& [position, id] : byPosition)
        r << id;
    return r;
}

bool TDocumentsEditableRegistry::NameById(const QString& ADocumentId, QString& AName)
{
    // The name is assigned in both cases, so on false the caller holds an empty string.
    AName = FDocumentsInfo ? FDocumentsInfo->Nazwa(ADocumentId) : QString();
    return !AName.isEmpty();
}

QStringList TDocumentsEditableRegistry::Names()
{
    QStringList r;
    for (const QString& id : IdValues()) {
        QString name;
        NameById(id, name);
        r << name;
    }
    return r;
}
