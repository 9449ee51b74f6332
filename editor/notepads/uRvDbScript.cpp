/*
 * Splits an isql-style schema script into single statements and sends them one after another over
 * the given connection. The whole file is read and split before the first statement goes out, so a
 * file that cannot be opened raises with nothing sent. The run ends at the first failing
 * statement, and nothing here undoes those before it.
 */
#include "editor/notepads/uRvDbScript.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

QStringList RvDbScriptStatements(const QString& script)
{
    QStringList result;
    QString current;
    QChar term = u';';
    const int n = script.size();
    auto flush = [&] {
        const QString s = current.trimmed();
        current.clear();
        if (s.isEmpty() || s.compare(QStringLiteral("COMMIT"), Qt::CaseInsensitive) == 0)
            return;
        result << s;
    };
    for (int i = 0; i < n;) {
        const QChar c = script[i];
        if (c == u'/' && i + 1 < n && script[i + 1] == u'*' && current.trimmed().isEmpty()) {
            // a comment between statements is not sent
            const int e = script.indexOf(QStringLiteral("*/"), i + 2);
            i = e < 0 ? n : e + 2;
            continue;
        }
        if (c == u'\'' ) {
            // A literal is copied whole, so the terminator inside 'a;b' does not split the
            // statement. A doubled quote, as in 'it''s', is read as two literals side by side and
            // gives the same text.
            const int e = script.indexOf(u'\'', i + 1);
            const int end = e < 0 ? n : e + 1;
            current += script.mid(i, end - i);
            i = end;
            continue;
        }
        if (current.trimmed().isEmpty() && script.mid(i, 8).compare(QStringLiteral("SET TERM"), Qt::CaseInsensitive) == 0) {
            // "SET TERM <new> <old>"
            int j = i + 8;
            while (j < n && script[j].isSpace())
                ++j;
            if (j < n)
                term = script[j];
            // The rest of the line is dropped: in "SET TERM ^ ;" the new terminator is ^ and the
            // old one never reaches the terminator test.
            const int e = script.indexOf(u'\n', j);
            i = e < 0 ? n : e + 1;
            current.clear();
            continue;
        }
        if (c == term) {
            flush();
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    flush();
    return result;
}

void RvDbRunScript(TSqlConnection* connection, const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Cannot open %s"), {fileName});
    for (const QString& sql : RvDbScriptStatements(QString::fromUtf8(f.readAll()))) {
        // sent as written: procedure bodies hold ":name" variables, not parameters
        QSqlQuery q(connection->Db());
        if (!q.exec(sql))
            throw EDatabaseError(QStringLiteral("%s\n%s"), {q.lastError().databaseText(), sql.left(200)});
    }
}
