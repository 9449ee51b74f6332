#pragma once
// The program's location, the plain append-only application log, unique
// temporary folders, file-name helpers and the path-macro resolver that
// expands "%APPDIR%", "%COMMON_APPDATA%"... in file names taken from settings.
// The special folders are the Linux stand-ins of platform/os/KnownFolders.

#include "framework/HbGenerics.Utils.h"
#include "framework/HbMacrosUtils.h"
#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>
#include <memory>

class TStream;


class EFileException : public Exception {
public:
    EFileException() = default;
    EFileException(const QString& msg, const QString& fileName) : Exception(msg), FFileName(fileName) {}
    EFileException(const QString& msg, std::initializer_list<Variant> args, const QString& fileName)
        : Exception(msg, args), FFileName(fileName)
    {
    }
    const char* ClassName() const override { return "EFileException"; }
    bool InheritsFrom(const char* className) const override
    {
        return qstrcmp(className, "EFileException") == 0 || Exception::InheritsFrom(className);
    }
    [[noreturn]] void Raise() const override { throw *this; }
    std::shared_ptr<Exception> Clone() const override { return std::make_shared<EFileException>(*this); }
    const QString& FileName() const { return FFileName; }

private:
    QString FFileName;
};

// ---------------------------------------------------------------- program and log

// The folder of the program file (or $HB_APPDIR), without a final delimiter.
QString AppDir();
// The program's folder and file name without the extension.
QString AppFileName();
// AppFileName + ".log", placed in `folder` when that is not blank, else in
// the suite's log folder (AppLogFolder).
QString AppLogFileName(const QString& folder = QString());
// The suite's log folder: "Velmora/Carvantis" of the state folder
// ($XDG_STATE_HOME, ~/.local/state); never the program's, which an
// installation keeps read-only.
QString AppLogFolder();

// A first start: when AFileName (macros expanded, a file of the user's or
// the profile's) is missing, the installation's default of the same name
// ("%APPDIR%\<name>", any case) is copied there, the folder made, the copy
// the user's to write. True when AFileName exists afterwards; a missing
// default or a failed copy leaves the caller to report the missing file.
bool CopyShippedDefault(const QString& AFileName);

// Appends one entry: [time stamp "yyyy-mm-dd hh:nn:ss:zzz" + (space | LF)]
// text LF, in UTF-8 as the system's other logs, in one write to a file
// opened for appending and shared with other writers. The log's folder is
// made when missing; an empty text writes nothing (the file is still made).
void AddToAppLog(const QString& text, const QString& folder = QString(), bool sameLine = true, bool timeStamp = true);
// The same entry, only when the verbose level is at least `level`.
void AddToAppLog(const QString& text, int level, const QString& folder = QString(), bool sameLine = true,
                 bool timeStamp = true);
// The same entry written to an open stream at its position.
void AddToAppLog(TStream& stream, const QString& text, bool sameLine = true, bool timeStamp = true);
// Appends the text unchanged (ANSI, no time stamp, no line break).
void AddToLog(const QString& fileName, const QString& text);

// The verbose level of the log: 0 at start.
int VerboseLevel();
void SetVerboseLevel(int level);
// The number of the first parameter "/V<n>" or "-V<n>" (any case), -1 when
// none; a word that names an existing file is never a switch. Without
// arguments the program's own parameters are read.
int VerboseModeRead(const QStringList& arguments);
int VerboseModeRead();
bool VerboseModeSet(const QStringList& arguments);
bool VerboseModeSet();

// ---------------------------------------------------------------- file names

QString ExtractFileOnlyName(const QString& path);
// Shortened for display to at most maxLength characters with "…".
QString FileNameMinimize(const QString& fileName, int maxLength);
// -1 when the file does not exist or is a folder.
int64_t FileSize(const QString& fileName);
bool FolderIsEmpty(const QString& folder);
QString RelativeToAbsolutePath(const QString& base, const QString& path);

// ---------------------------------------------------------------- temporary folders

// A unique name "<prefix><hex digits>.tmp" in folder (at most the first three
// characters of the prefix are used). With create the folder is made; the
// name is reserved by making it, so two callers never get the same folder.
QString GetUniqueSubDir(const QString& folder, bool create, const QString& prefix);
// A unique subfolder of the temporary folder with the prefix "~Hb"; withPath
// puts the temporary folder (with a final delimiter) before it.
QString GetTempSubDir(bool create, bool withPath);

// ---------------------------------------------------------------- path macros

enum THbMacroValue { mvDefault, mvTimeStamp, mvDateStamp, mvDate, mvDateYMD, mvThickCount, mvThreadId };
using THbMacroValues = TSet<THbMacroValue>;
// Names and descriptions of the macros a user may insert.
using THbMacroEnumNames = IPtr<IHbEnumerationNames<QString>>;

struct IHbMacroResolver : virtual IInterface {
    HB_INTERFACE_NAMED(IHbMacroResolver)
    virtual void DefineMacro(const QString& macro, const QString& value) = 0;
    virtual void DefineDefaultFolder(const QString& value) = 0;
    virtual QString ExpandNameValue(const QString& fileName) = 0;
    virtual THbMacroEnumNames MacrosEnumNames(THbMacroValues skipValues) = 0;
};

class THbFileNameMacroResolver : public TInterfacedObject, public virtual IHbMacroResolver {
    HB_CLASS(THbFileNameMacroResolver, TInterfacedObject)
public:
    THbFileNameMacroResolver();
    ~THbFileNameMacroResolver() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    void DefineMacro(const QString& macro, const QString& value) override;
    void DefineDefaultFolder(const QString& value) override;
    QString ExpandNameValue(const QString& fileName) override { return ExpandFileNameValue(fileName); }
    THbMacroEnumNames MacrosEnumNames(THbMacroValues skipValues) override { return EnumNames(skipValues); }
    QString ExpandFileNameValue(const QString& fileName);

    static THbMacroEnumNames EnumNames(THbMacroValues skipValues = {});
    static QString ResolveFileName(const QString& fileName, const QString& defaultFolder = QString());

private:
    void Prepare();
    std::unique_ptr<THbMacrosResolver> FMacros;
    THbProperties* FMacrosValues = nullptr;  // owned by the resolver's data source
};

// A file name read from a text getter; setting it does nothing.
class THbFileNameGetterFromTextReadOnly : public TInterfacedObject, public virtual IHbFileNameGetter {
    HB_CLASS(THbFileNameGetterFromTextReadOnly, TInterfacedObject)
public:
    explicit THbFileNameGetterFromTextReadOnly(IPtr<IHbGetText> getText = nullptr) : FGetText(std::move(getText)) {}
    QString GetFileName() override { return FGetText ? FGetText->GetText() : QString(); }
    void SetFileName(const QString&) override {}

private:
    IPtr<IHbGetText> FGetText;
};

void RegisterHbFileUtilsTypes();
