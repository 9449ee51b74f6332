// Builds a dictionary of the print program (a memory-table file) from its
// readable source: lines of ";"-separated values after one line naming the
// fields ("Name:Type[:Size]"); "#" starts a comment line. An empty value
// stores Null. Usage: mkslownik <source> <table file>

#include "platform/db/MemTable.h"

#include <QFile>
#include <QStringList>
#include <cstdio>

// Returns 2 for a wrong argument count, 1 when an Exception stops the work and 0 on success. The
// table is saved as the last step, so a bad line ends the run before anything is written.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkslownik <source> <table file>\n");
        return 2;
    }
    try {
        QFile in(QString::fromLocal8Bit(argv[1]));
        if (!in.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Cannot open %1").arg(in.fileName()));
        const QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n');
        TMemTable table;
        bool haveDefs = false;
        int lineNo = 0;
        for (QString line : lines) {
            // Blank and comment lines count too, so the number in an error message is the line's
            // number in the source.
            ++lineNo;
            line = line.trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            // Empty parts are kept: "a;;c" gives three cells, and one more ";" at the end gives a
            // fourth. Only the line as a whole was trimmed, so blanks around an inner ";" belong
            // to the values.
            const QStringList cells = line.split(u';');
            if (!haveDefs) {
                for (const QString& def : cells) {
                    const QStringList p = def.split(u':');
                    // A definition without a type is refused like one with an unknown type; a
                    // missing or non-numeric size becomes 0.
                    const TFieldType t = p.size() > 1 ? FieldTypeFromName(p[1]) : ftUnknown;
                    if (p[0].isEmpty() || t == ftUnknown)
                        throw Exception(QStringLiteral("Bad field definition \"%1\"").arg(def));
                    table.FieldDefs().Add(p[0], t, p.size() > 2 ? p[2].toInt() : 0);
                }
                table.CreateDataSet();
                haveDefs = true;
                continue;
            }
            if (cells.size() != table.FieldCount())
                throw Exception(QStringLiteral("Line %1: %2 values for %3 fields")
                                    .arg(lineNo).arg(cells.size()).arg(table.FieldCount()));
            table.Append();
            // Empty cells are passed over, which leaves their fields Null in the appended row.
            for (int i = 0; i < cells.size(); ++i)
                if (!cells[i].isEmpty())
                    table.Fields(i)->SetAsString(cells[i]);
            table.Post();
        }
        if (!haveDefs)
            throw Exception(QStringLiteral("No field definitions"));
        table.SaveToFile(QString::fromLocal8Bit(argv[2]));
    } catch (const Exception& e) {
        std::fprintf(stderr, "mkslownik: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
