#pragma once
// What a program's code asks the service locator for, read from the sources
// of the libraries the program links, checked against what its composition
// root registered.

#include "platform/di/Container.h"
#include "platform/rtti/InterfaceNames.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// One look-up in the code: GetService, TryGetService, Resolve, TryResolve,
// Service or ResolveService of an interface, with no service id, a literal
// one, or one the code computes (ResolveService's text is no service id).
struct TLocatorRequest {
    enum TKind { Default, LiteralId, ComputedId };
    QString Interface;
    QString Id;
    TKind Kind = Default;
    QString Where;  // file:line
};

// The text without comments; string literals kept (service ids are read
// from them).
inline QString WithoutComments(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'/' && i + 1 < n && text[i + 1] == u'/') {
            while (i < n && text[i] != u'\n')
                ++i;
            if (i < n)
                out += u'\n';
            continue;
        }
        if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out += QString(text.mid(i, stop - i).count(u'\n'), u'\n');
            i = stop - 1;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            const qsizetype start = i;
            for (++i; i < n && text[i] != c; ++i)
                if (text[i] == u'\\')
                    ++i;
            out += text.mid(start, i - start + 1);
            continue;
        }
        out += c;
    }
    return out;
}

// The look-ups of one file's text.
inline QList<TLocatorRequest> LocatorRequestsOf(const QString& text, const QString& file)
{
    static const QRegularExpression call(QStringLiteral(
        R"(\b(GetService|TryGetService|Resolve|TryResolve|Service|ResolveService)\s*<\s*([A-Za-z_][\w:]*)\s*>\s*\()"));
    static const QRegularExpression literal(
        QStringLiteral(R"(^\s*(?:QStringLiteral\s*\(\s*|QString::fromLatin1\s*\(\s*|QLatin1String\s*\(\s*)?"([^"]*)\"\s*\)?\s*$)"));
    const QString code = WithoutComments(text);
    QList<TLocatorRequest> out;
    for (auto it = call.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString name = m.captured(2);
        name = name.mid(name.lastIndexOf(u':') + 1);
        // template parameters and the container's own templates
        if (name.size() <= 1 || !name.startsWith(u'I') || !name[1].isUpper())
            continue;
        // the argument: up to the matching parenthesis
        qsizetype i = m.capturedEnd();
        int depth = 1;
        const qsizetype start = i;
        for (; i < code.size() && depth > 0; ++i) {
            if (code[i] == u'(')
                ++depth;
            else if (code[i] == u')')
                --depth;
        }
        const QString arg = code.mid(start, i - start - 1).trimmed();
        TLocatorRequest r;
        r.Interface = name;
        r.Where = QStringLiteral("%1:%2").arg(file).arg(code.left(m.capturedStart()).count(u'\n') + 1);
        // ResolveService names the interface for its message only
        if (arg.isEmpty() || m.captured(1) == QLatin1String("ResolveService")) {
            r.Kind = TLocatorRequest::Default;
        } else if (const QRegularExpressionMatch l = literal.match(arg); l.hasMatch()) {
            r.Kind = TLocatorRequest::LiteralId;
            r.Id = l.captured(1);
        } else {
            r.Kind = TLocatorRequest::ComputedId;
        }
        out << r;
    }
    return out;
}

// The look-ups of the folders' own files (a sub-folder is a library of its
// own), relative to the source root.
inline QList<TLocatorRequest> LocatorRequests(const QString& root, const QStringList& folders)
{
    QList<TLocatorRequest> out;
    for (const QString& folder : folders) {
        QDir dir(root + u'/' + folder);
        for (const QString& file :
             dir.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(file));
            if (f.open(QIODevice::ReadOnly))
                out += LocatorRequestsOf(QString::fromUtf8(f.readAll()), folder + u'/' + file);
        }
    }
    return out;
}

// The look-ups that the container, as the root left it, cannot answer,
// one line each ("interface [id] at file:line"), except those of the
// optional list (interface or service id -> why it may be missing); the
// optional entries no look-up needs any more are returned in `unused`.
inline QStringList UnansweredRequests(const QList<TLocatorRequest>& requests, const QMap<QString, QString>& optional,
                                      QStringList& unused)
{
    auto registered = [](const QString& name) {
        for (const TGUID& id : InterfaceTable::IdsOf(name))
            if (GlobalContainer().HasService(id))
                return true;
        return false;
    };
    QSet<QString> used;
    QStringList faults;
    for (const TLocatorRequest& r : requests) {
        const bool answered = r.Kind == TLocatorRequest::LiteralId ? GlobalContainer().HasServiceId(r.Id)
                                                                   : registered(r.Interface);
        if (answered)
            continue;
        const QString key = r.Kind == TLocatorRequest::LiteralId ? r.Id : r.Interface;
        if (optional.contains(key)) {
            used.insert(key);
            continue;
        }
        const QString line =
            r.Kind == TLocatorRequest::LiteralId ? QStringLiteral("%1 \"%2\" at %3").arg(r.Interface, r.Id, r.Where)
                                                 : QStringLiteral("%1 at %2").arg(r.Interface, r.Where);
        if (!faults.contains(line))
            faults << line;
    }
    unused.clear();
    for (auto it = optional.cbegin(); it != optional.cend(); ++it)
        if (!used.contains(it.key()))
            unused << it.key();
    return faults;
}

// A reason and the services (interface names or service ids) it covers.
struct TOptionalGroup {
    const char* Why;
    QStringList Names;
};

inline QMap<QString, QString> OptionalServices(std::initializer_list<TOptionalGroup> groups)
{
    QMap<QString, QString> out;
    for (const TOptionalGroup& g : groups)
        for (const QString& n : g.Names)
            out.insert(n, QString::fromUtf8(g.Why));
    return out;
}

// The folders of the program's libraries (CARV_PROGRAM_FOLDERS) and its own.
inline QStringList ProgramFolders(const char* libraries, const QString& own)
{
    return QString::fromUtf8(libraries).split(u',', Qt::SkipEmptyParts) << own;
}

// Every look-up of the folders' code answered by the container as the
// program's root left it, but those of the optional list; no entry of the
// list that no look-up needs.
inline void ExpectEveryLookUpRegistered(const QStringList& folders, const QMap<QString, QString>& optional,
                                        const char* program)
{
    ASSERT_GT(folders.size(), 10);
    const QList<TLocatorRequest> requests = LocatorRequests(QStringLiteral(CARV_SOURCE_DIR), folders);
    ASSERT_GT(requests.size(), 100);
    QStringList unused;
    const QStringList faults = UnansweredRequests(requests, optional, unused);
    EXPECT_TRUE(faults.isEmpty()) << "not registered by " << program << "'s root:\n"
                                  << faults.join(u'\n').toStdString();
    EXPECT_TRUE(unused.isEmpty()) << "optional but answered or asked for by no code: "
                                  << unused.join(QStringLiteral(", ")).toStdString();
}
