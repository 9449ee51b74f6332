#pragma once
// Joining of query conditions.

#include <QString>

// The two conditions joined with " and ", each in brackets so that a
// condition holding OR keeps its meaning; an empty one gives the other
// unchanged.
QString AddWhereClause(const QString& clause1, const QString& clause2);
