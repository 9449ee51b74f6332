#pragma once
// A program folder of the tests' own with dictionaries written through the
// data layer: the master list "MetaDane/Slowniki" and one file per table.

#include "platform/db/MemTable.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TDictionaryFolder {
public:
    TDictionaryFolder() { QDir(FDir.path()).mkpath(QStringLiteral("MetaDane")); }
    QString Path() const { return FDir.path(); }
    QString FileOf(const QString& name) const { return FDir.path() + QStringLiteral("/MetaDane/") + name; }

    // Writes the table: fields "Name:ftType[:size]", rows of values (an
    // invalid Variant stores Null); lists it in the master file unless
    // listed is false.
    void Write(const QString& name, const QStringList& fields, const QList<QList<Variant>>& rows, bool listed = true)
    {
        TMemTable t;
        for (const QString& f : fields) {
            const QStringList p = f.split(u':');
            t.FieldDefs().Add(p[0], FieldTypeFromName(p[1]), p.value(2).toInt());
        }
        t.CreateDataSet();
        for (const QList<Variant>& r : rows)
            t.AppendRecord(r);
        t.SaveToFile(FileOf(name));
        if (listed && !FListed.contains(name)) {
            FListed << name;
            WriteMaster();
        }
    }
    // Lists a dictionary whose file does not exist (yet).
    void List(const QString& name)
    {
        FListed << name;
        WriteMaster();
    }
    void WriteMaster()
    {
        TMemTable m;
        m.FieldDefs().Add(QStringLiteral("TypSlownika"), ftString, 20);
        m.FieldDefs().Add(QStringLiteral("PlikSlownika"), ftString, 50);
        m.CreateDataSet();
        for (const QString& n : FListed)
            m.AppendRecord({Variant(n), Variant(QStringLiteral("MetaDane\\") + n)});
        m.SaveToFile(FileOf(QStringLiteral("Slowniki")));
    }

private:
    QTemporaryDir FDir;
    QStringList FListed;
};
