/*
 * Builds one SQL condition out of two optional ones.
 */
#include "framework/data/HbSQLUtils.h"

QString AddWhereClause(const QString& clause1, const QString& clause2)
{
    if (clause2.isEmpty())
        return clause1;
    if (clause1.isEmpty())
        return clause2;
    // Both clauses go in through one arg call, so a "%1" or "%2" inside clause1 is not taken for a
    // placeholder.
    return QStringLiteral("(%1) and (%2)").arg(clause1, clause2);
}
