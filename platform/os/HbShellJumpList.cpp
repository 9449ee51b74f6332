/*
 * Keeps jump items in memory and, separately, records documents in the user's shared XBEL file.
 * AddToRecentCategory picks the application name and program path and hands them to RecordRecent,
 * which parses the whole file, adds or updates one bookmark in the tree and writes the tree back.
 * Adding a jump item does not by itself touch that file; the items serve Count, JumpItems and
 * Categories.
 */
#include "platform/os/HbShellJumpList.h"
#include "platform/os/KnownFolders.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QUrl>
#include <pugixml.hpp>
#include <set>
#include <sstream>

namespace {
constexpr qint64 MaxRecentFileSize = 16 * 1024 * 1024;

std::string Utf8(const QString& s)
{
    return s.toStdString();
}

// Adds or refreshes one entry; false when the shared file is not ours to
// touch (unreadable, too large or not well formed): it is left as it is.
bool RecordRecent(const QString& listFile, const QString& fileName, const QString& appName, const QString& exec)
{
    pugi::xml_document doc;
    QFile existing(listFile);
    // A missing file is no failure: doc stays empty and the skeleton is built below.
    if (existing.exists()) {
        if (existing.size() > MaxRecentFileSize || !existing.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = existing.readAll();
        // Default parsing: no DTD is loaded and no external entity resolved.
        if (!doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default | pugi::parse_declaration))
            return false;
    }
    pugi::xml_node xbel = doc.child("xbel");
    if (!xbel) {
        // The declaration is a child named "xml" only because parse_declaration was given above.
        // Content with neither an xbel root nor a declaration is refused, so the file is not
        // overwritten.
        if (doc.first_child() && !doc.child("xml"))
            return false;
        doc.reset();
        pugi::xml_node decl = doc.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        xbel = doc.append_child("xbel");
        xbel.append_attribute("version") = "1.0";
        xbel.append_attribute("xmlns:bookmark") = "http://www.freedesktop.org/standards/desktop-bookmarks";
        xbel.append_attribute("xmlns:mime") = "http://www.freedesktop.org/standards/shared-mime-info";
    }
    const std::string href = QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()).toEncoded().toStdString();
    // The literal 000 after the milliseconds gives six decimals: 07:08:09 and 12 ms end as
    // "07:08:09.012000Z". The Z is right only because the time is taken in UTC.
    const std::string now = Utf8(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz000Z")));
    pugi::xml_node bm;
    for (pugi::xml_node b : xbel.children("bookmark"))
        if (href == b.attribute("href").value()) {
            bm = b;
            break;
        }
    // "added" is written only here, so it keeps the time of the first recording; the other two
    // times are refreshed below for old and new bookmarks alike.
    if (!bm) {
        bm = xbel.append_child("bookmark");
        bm.append_attribute("href") = href.c_str();
        bm.append_attribute("added") = now.c_str();
        bm.append_attribute("modified") = now.c_str();
        bm.append_attribute("visited") = now.c_str();
    }
    (bm.attribute("modified") ? bm.attribute("modified") : bm.append_attribute("modified")) = now.c_str();
    (bm.attribute("visited") ? bm.attribute("visited") : bm.append_attribute("visited")) = now.c_str();
    pugi::xml_node info = bm.child("info") ? bm.child("info") : bm.append_child("info");
    pugi::xml_node meta;
    // Metadata of other owners in the same bookmark is left untouched.
    for (pugi::xml_node m : info.children("metadata"))
        if (std::string(m.attribute("owner").value()) == "http://freedesktop.org")
            meta = m;
    if (!meta) {
        meta = info.append_child("metadata");
        meta.append_attribute("owner") = "http://freedesktop.org";
    }
    // pugixml compares the prefixed name as plain text, so it must be spelled with the prefix
    // declared on the root. A type already present is kept and not determined again.
    if (!meta.child("mime:mime-type")) {
        const QString mime = QMimeDatabase().mimeTypeForFile(fileName).name();
        meta.append_child("mime:mime-type").append_attribute("type") = Utf8(mime).c_str();
    }
    pugi::xml_node apps = meta.child("bookmark:applications") ? meta.child("bookmark:applications")
                                                              : meta.append_child("bookmark:applications");
    const std::string app = Utf8(appName);
    pugi::xml_node entry;
    // One bookmark may list several programs; only the entry with our name is changed.
    for (pugi::xml_node a : apps.children("bookmark:application"))
        if (app == a.attribute("name").value())
            entry = a;
    if (!entry) {
        entry = apps.append_child("bookmark:application");
        entry.append_attribute("name") = app.c_str();
        // arg() fills %1 and leaves %u in the text: "/opt/app" gives "'/opt/app %u'". An existing
        // entry keeps the command it has.
        entry.append_attribute("exec") = Utf8(QStringLiteral("'%1 %u'").arg(exec)).c_str();
        entry.append_attribute("modified") = now.c_str();
        entry.append_attribute("count") = 0;
    }
    (entry.attribute("modified") ? entry.attribute("modified") : entry.append_attribute("modified")) = now.c_str();
    pugi::xml_attribute count = entry.attribute("count") ? entry.attribute("count") : entry.append_attribute("count");
    // A new entry goes from 0 to 1, an old 4 becomes 5; an attribute just appended is empty, reads
    // as 0 and becomes 1.
    count = count.as_int() + 1;

    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    QDir().mkpath(QFileInfo(listFile).absolutePath());
    // QSaveFile writes to a temporary file beside the list, so the old list stays whole until
    // commit() replaces it. It does not make folders, hence the mkpath before.
    QSaveFile f(listFile);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const std::string text = out.str();
    f.write(text.data(), qint64(text.size()));
    // The list tells where the user works: keep it private.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The permissions were set before this rename, so the new list appears under its name already
    // private. commit() also returns false when an earlier write failed, which is why write() is
    // not checked above.
    return f.commit();
}
} // namespace

TJumpList::TJumpList()
    : FProgramFileName(ProgramFilePath())
{
}

QString TJumpList::RecentFileName()
{
    return QDir(SpecialFolderPath(THbSpecialFolder::LocalAppData)).filePath(QStringLiteral("recently-used.xbel"));
}

void TJumpList::AddToRecentCategory(const QString& fileName)
{
    // isFile() turns away folders as well as missing names.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    const QString app = FApplicationId.isEmpty()
                            ? (QCoreApplication::instance() ? QCoreApplication::applicationName() : QStringLiteral("carvantis"))
                            : FApplicationId;
    // With no known program path the application name serves as the command.
    RecordRecent(RecentFileName(), fileName, app, FProgramFileName.isEmpty() ? app : FProgramFileName);
}

void TJumpList::AddToRecentCategory(const TJumpPath* path)
{
    if (path)
        AddToRecentCategory(path->Path);
}

void TJumpList::AddToRecentCategory(const TJumpTask*)
{
    // A task is a link to a program, not a document: nothing to record.
}

// The list owns the item and the caller only borrows the pointer. It stays valid while further
// items are added, as the vector moves its unique_ptrs and not the objects, but ends with Clear()
// or the list.
TJumpPath* TJumpList::AddJumpPath(const QString& path, const QString& category)
{
    auto item = std::make_unique<TJumpPath>();
    item->Path = path;
    item->CustomCategory = category;
    FJumpItems.push_back(std::move(item));
    return static_cast<TJumpPath*>(FJumpItems.back().get());
}

TJumpTask* TJumpList::AddJumpTask(const QString& title, const QString& category)
{
    auto item = std::make_unique<TJumpTask>();
    item->Title = title;
    item->CustomCategory = category;
    // Both paths start as this program's own; the caller may change them through the returned
    // pointer.
    item->ApplicationPath = FProgramFileName;
    item->IconResourcePath = FProgramFileName;
    FJumpItems.push_back(std::move(item));
    return static_cast<TJumpTask*>(FJumpItems.back().get());
}

TJumpSeparator* TJumpList::AddJumpSeparator(const QString& category)
{
    auto item = std::make_unique<TJumpSeparator>();
    item->CustomCategory = category;
    FJumpItems.push_back(std::move(item));
    return static_cast<TJumpSeparator*>(FJumpItems.back().get());
}

QStringList TJumpList::Categories() const
{
    QStringList result;
    if (ShowFrequentCategory)
        result << QStringLiteral("frequent");
    if (ShowRecentCategory)
        result << QStringLiteral("recent");
    // The set drops duplicates and sorts: items in "B", "", "A", "B" with only ShowRecentCategory
    // on give "recent", "", "A", "B". Separators count like other items.
    std::set<QString> custom;
    for (const auto& item : FJumpItems)
        custom.insert(item->CustomCategory);
    for (const QString& c : custom)
        result << c;
    return result;
}
