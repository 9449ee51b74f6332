#pragma once
// The program's recent documents for the desktop. There is no taskbar jump
// list on Linux: the items and categories are kept (so callers work as
// written) and Apply changes nothing; AddToRecentCategory records the file in
// the desktop's shared list of recently used files (the freedesktop XBEL
// file), where file dialogs and desktop menus show it.

#include <QList>
#include <QString>
#include <memory>
#include <vector>

class TJumpItem {
public:
    virtual ~TJumpItem() = default;
    QString CustomCategory; // empty: the user-task category
};

class TJumpPath : public TJumpItem {
public:
    QString Path;
};

class TJumpTask : public TJumpItem {
public:
    QString Arguments;
    QString ApplicationPath;
    QString Description;
    int IconResourceIndex = -1;
    QString IconResourcePath;
    QString Title;
    QString WorkingDirectory;
};

class TJumpSeparator : public TJumpItem {};

// Owns its items.
class TJumpList {
public:
    TJumpList();
    bool ShowFrequentCategory = false;
    bool ShowRecentCategory = false;
    const QString& ApplicationId() const { return FApplicationId; }
    void SetApplicationId(const QString& value) { FApplicationId = value; }
    int Count() const { return int(FJumpItems.size()); }
    TJumpItem* JumpItems(int index) const { return FJumpItems.at(size_t(index)).get(); }

    // An existing file goes to the desktop's recently used files; a missing
    // one is skipped. A task has no file and adds nothing.
    void AddToRecentCategory(const QString& fileName);
    void AddToRecentCategory(const TJumpPath* path);
    void AddToRecentCategory(const TJumpTask* task);
    TJumpPath* AddJumpPath(const QString& path, const QString& category = QString());
    TJumpTask* AddJumpTask(const QString& title, const QString& category = QString());
    TJumpSeparator* AddJumpSeparator(const QString& category = QString());
    void Clear() { FJumpItems.clear(); }
    // The categories Apply would show, in order: "frequent", "recent", then the
    // custom ones sorted (the user tasks as ""); nothing else happens here.
    QStringList Categories() const;
    void Apply() {}
    void DeleteList() {}

    // The shared list file: $XDG_DATA_HOME/recently-used.xbel.
    static QString RecentFileName();

private:
    QString FApplicationId;
    QString FProgramFileName;
    std::vector<std::unique_ptr<TJumpItem>> FJumpItems;
};
