#pragma once
// Ini files read and written by ourselves (QSettings reorders and escapes).
//
// - Section and key names are looked up without regard to case (Unicode
//   folding) but keep their order and spelling in the file. With a section
//   or key given twice, the first one counts, as Windows' profile functions do.
// - Keys and values are trimmed of blanks and control characters around them,
//   as the original's readers do; nothing else is changed: no unquoting, no
//   escapes. Comments (';'), blank lines and lines we do not understand are kept.
// - A save rewrites only the lines of changed keys (a new key goes after the
//   last key of its section, a new section at the end) and is atomic.
// - Encoding: a file is read as UTF-8 (with or without a BOM) or, when its
//   bytes are not valid UTF-8, as ANSI (Windows-1250), and written back in the
//   encoding it was read in, with its own line ends (characters ANSI cannot
//   hold become '?', as the original's ANSI writes). New files are UTF-8
//   without a BOM with CR LF line ends, as the original's Windows files.
// - A name or value that would break the file's structure (a line break, a key
//   with '=' or starting with '[' or ';') raises EIniFileException.
//
// TMemIniFile keeps changes in memory until UpdateFile; TIniFile writes every
// change at once and rereads the file when it changed on disk.

#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/DateTime.h"
#include <QString>
#include <QStringList>
#include <cstdint>

class TStrings;

class TCustomIniFile {
public:
    // fileMode: permission bits forced on every save (0600 for files holding
    // passwords); -1 keeps an existing file's bits and gives a new file 0644.
    explicit TCustomIniFile(const QString& fileName, int fileMode = -1);
    virtual ~TCustomIniFile();
    TCustomIniFile(const TCustomIniFile&) = delete;
    TCustomIniFile& operator=(const TCustomIniFile&) = delete;

    const QString& FileName() const { return FFileName; }

    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const;
    void WriteString(const QString& section, const QString& ident, const QString& value);
    // Decimal, or hexadecimal with "0x"/"$"; the default when missing or not a number.
    int ReadInteger(const QString& section, const QString& ident, int defaultValue) const;
    void WriteInteger(const QString& section, const QString& ident, int value);
    // Any integer but 0 is true; written as "1"/"0".
    bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;
    void WriteBool(const QString& section, const QString& ident, bool value);
    // Floats and dates in the global format settings, the default when missing
    // or not convertible.
    double ReadFloat(const QString& section, const QString& ident, double defaultValue) const;
    void WriteFloat(const QString& section, const QString& ident, double value);
    TDateTime ReadDate(const QString& section, const QString& ident, TDateTime defaultValue) const;
    void WriteDate(const QString& section, const QString& ident, TDateTime value);
    TDateTime ReadDateTime(const QString& section, const QString& ident, TDateTime defaultValue) const;
    void WriteDateTime(const QString& section, const QString& ident, TDateTime value);
    TDateTime ReadTime(const QString& section, const QString& ident, TDateTime defaultValue) const;
    void WriteTime(const QString& section, const QString& ident, TDateTime value);

    // Key names of a section / section names / "key=value" lines, in file order;
    // the list is cleared first.
    void ReadSection(const QString& section, TStrings& strings) const;
    void ReadSections(TStrings& strings) const;
    void ReadSectionValues(const QString& section, TStrings& strings) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& ident) const;
    void DeleteKey(const QString& section, const QString& ident);
    // Removes the section with its keys and comments (every copy of it).
    void EraseSection(const QString& section);
    // Writes the file when something changed since it was read or written.
    virtual void UpdateFile();

    // The file's lines as they stand / replace them all.
    void GetStrings(TStrings& strings) const;
    void SetStrings(const TStrings& strings);
    void Clear();

    TTextEncoding Encoding() const { return FEncoding; }
    bool Modified() const { return FModified; }

protected:
    // Loads the file (missing: empty); raises EFOpenError when it exists but
    // cannot be read.
    void Load() const;
    // Called before every read and after every change.
    virtual void BeforeRead() const {}
    virtual void AfterChange() {}
    bool ChangedOnDisk() const;
    void Save();

private:
    int FindSection(const QString& section) const;
    int SectionEnd(int header) const;
    int FindKey(const QString& section, const QString& ident, QString* value) const;
    void Changed();

    QString FFileName;
    int FFileMode;
    mutable QStringList FLines;
    mutable TTextEncoding FEncoding = teUTF8NoBOM;
    mutable QString FLineBreak = QStringLiteral("\r\n");
    mutable bool FTrailingBreak = true;
    mutable bool FModified = false;
    struct Stamp {
        bool exists = false;
        int64_t size = 0, mtimeNs = 0, inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const QString& fileName);
    mutable Stamp FStamp;
};

// Changes stay in memory until UpdateFile.
class TMemIniFile : public TCustomIniFile {
public:
    explicit TMemIniFile(const QString& fileName, int fileMode = -1);
};

// Every change is written at once (EIniFileException "Unable to write to %s"
// when it cannot be); reads see changes other programs made to the file.
class TIniFile : public TCustomIniFile {
public:
    explicit TIniFile(const QString& fileName, int fileMode = -1);

protected:
    void BeforeRead() const override;
    void AfterChange() override;
};
