/*
 * Keeps an ini file as its list of text lines and searches that list anew on each lookup, so
 * comments and odd lines survive a save. Public readers call BeforeRead first and then use
 * FindSection and FindKey; writers edit FLines and finish with Changed, which sets the modified
 * flag and calls AfterChange. TIniFile uses these two hooks to reload and to save, while
 * TMemIniFile leaves them empty. Load and Save both renew the file stamp by which changes from
 * outside are noticed. Line indexes hold only until the next reload or edit.
 */
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Misc.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include <QFile>
#include <sys/stat.h>

namespace {

// The whole trimmed line must be bracketed, so "[a] x" is no header, while "[]" is one with an
// empty name. The name is set only on success and may be null for a plain test.
bool IsHeader(const QString& line, QString* name)
{
    QString t = Trim(line);
    if (t.size() < 2 || t.front() != u'[' || t.back() != u']')
        return false;
    if (name)
        *name = Trim(t.mid(1, t.size() - 2));
    return true;
}

// Splits at the first '=', so "a=b=c" gives key "a" and value "b=c". Outputs are set only when the
// result is true.
bool IsKeyLine(const QString& line, QString* key, QString* value)
{
    QString t = Trim(line);
    if (t.isEmpty() || t.front() == u';' || IsHeader(t, nullptr))
        return false;
    qsizetype p = t.indexOf(u'=');
    if (p < 0)
        return false;
    if (key)
        *key = Trim(t.left(p));
    if (value)
        *value = Trim(t.mid(p + 1));
    return true;
}

bool HasLineBreak(const QString& s) { return s.contains(u'\r') || s.contains(u'\n'); }

void CheckSection(const QString& section)
{
    if (HasLineBreak(section))
        throw EIniFileException(QStringLiteral("Invalid ini section name '%1'").arg(section));
}

// Refuses names that would not read back as the same key. A key "[a" with value "b]", for
// instance, would be stored as "[a=b]" and read as a section header.
void CheckKey(const QString& section, const QString& ident)
{
    CheckSection(section);
    QString t = Trim(ident);
    if (t.isEmpty() || HasLineBreak(ident) || ident.contains(u'=') || t.front() == u';' || t.front() == u'[')
        throw EIniFileException(QStringLiteral("Invalid ini key name '%1'").arg(ident));
}

} // namespace

TCustomIniFile::TCustomIniFile(const QString& fileName, int fileMode) : FFileName(fileName), FFileMode(fileMode)
{
    Load();
}

TCustomIniFile::~TCustomIniFile() = default;

TCustomIniFile::Stamp TCustomIniFile::StampOf(const QString& fileName)
{
    // When stat fails the stamp keeps its defaults, so two looks at a missing file compare equal.
    Stamp s;
    struct stat st;
    if (::stat(QFile::encodeName(fileName).constData(), &st) == 0) {
        s.exists = true;
        s.size = int64_t(st.st_size);
        s.mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        // The inode reveals a file replaced by renaming another over it, even if size and time
        // agree.
        s.inode = int64_t(st.st_ino);
    }
    return s;
}

bool TCustomIniFile::ChangedOnDisk() const { return !(StampOf(FFileName) == FStamp); }

// Const, with mutable members, so that const readers can reload through BeforeRead. Unsaved
// changes are dropped.
void TCustomIniFile::Load() const
{
    // Taken before the bytes are read: a write that slips in between leaves an older stamp, and
    // the next check reloads.
    FStamp = StampOf(FFileName);
    FLines.clear();
    // Defaults for a new file; they stay in force when there is none to read.
    FEncoding = teUTF8NoBOM;
    FLineBreak = QStringLiteral("\r\n");
    FTrailingBreak = true;
    FModified = false;
    if (!FStamp.exists)
        return;
    // pure ASCII counts as UTF-8: that is what a save of a new key writes
    QString text = DecodeText(LoadFileBytes(FFileName), &FEncoding, teUTF8NoBOM);
    // One CR LF anywhere makes a save use CR LF for all lines; LF is chosen only when no CR LF
    // occurs.
    if (!text.contains(QLatin1String("\r\n")) && text.contains(u'\n'))
        FLineBreak = QStringLiteral("\n");
    // Remembers whether the last line was terminated, so a save does not add or lose the final
    // line break.
    FTrailingBreak = text.isEmpty() || text.endsWith(u'\n') || text.endsWith(u'\r');
    TStringList lines;
    lines.SetText(text);
    FLines = lines.ToStringList();
}

void TCustomIniFile::Save()
{
    QString text = FLines.join(FLineBreak);
    if (FTrailingBreak && !FLines.isEmpty())
        text += FLineBreak;
    QByteArray bytes = EncodeText(text, FEncoding);
    if (FFileMode >= 0)
        SaveFileAtomic(FFileName, bytes, FFileMode, true);
    else
        SaveFileAtomic(FFileName, bytes);
    // Reached only when the write did not throw, so a failed save leaves the changes marked as
    // pending.
    FModified = false;
    // The new stamp keeps our own write from looking like a change by another program.
    FStamp = StampOf(FFileName);
}

void TCustomIniFile::UpdateFile()
{
    if (FModified)
        Save();
}

void TCustomIniFile::Changed()
{
    // Set before the hook runs: TIniFile saves in AfterChange, which clears the flag again. In the
    // other order it would stay set and stop further rereading.
    FModified = true;
    AfterChange();
}

// Returns the index of the first matching header, or -1. Later sections of the same name are not
// reached by lookups.
int TCustomIniFile::FindSection(const QString& section) const
{
    QString name, wanted = Trim(section);
    for (int i = 0; i < FLines.size(); ++i)
        if (IsHeader(FLines[i], &name) && SameText(name, wanted))
            return i;
    return -1;
}

// Index just past the section's last line, which is the next header or the end of the list;
// comments and blank lines count as part of the section.
int TCustomIniFile::SectionEnd(int header) const
{
    int i = header + 1;
    while (i < FLines.size() && !IsHeader(FLines[i], nullptr))
        ++i;
    return i;
}

// Returns the line index or -1. The value is overwritten by each key line passed on the way, so
// use it only when the index is not negative.
int TCustomIniFile::FindKey(const QString& section, const QString& ident, QString* value) const
{
    int h = FindSection(section);
    if (h < 0)
        return -1;
    QString key;
    for (int i = h + 1, end = SectionEnd(h); i < end; ++i)
        if (IsKeyLine(FLines[i], &key, value) && SameText(key, Trim(ident)))
            return i;
    return -1;
}

QString TCustomIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    BeforeRead();
    QString value;
    // A key that is present with nothing after '=' yields the empty string, not the default.
    return FindKey(section, ident, &value) >= 0 ? value : defaultValue;
}

void TCustomIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    // All checks come before the lines are touched, so a refused write changes nothing.
    CheckKey(section, ident);
    if (HasLineBreak(value))
        throw EIniFileException(QStringLiteral("Invalid ini value for '%1': line breaks cannot be stored").arg(ident));
    BeforeRead();
    QString old;
    int at = FindKey(section, ident, &old);
    if (at >= 0) {
        // Stored values are read trimmed, so the new one is trimmed for the comparison: writing "
        // 5 " over "5" does nothing.
        if (old == Trim(value))
            return;  // same text: the file stays as it is
        // keep the key as the file spells it
        QString key;
        IsKeyLine(FLines[at], &key, nullptr);
        FLines[at] = key + u'=' + value;
    } else {
        int h = FindSection(section);
        if (h < 0) {
            // Puts a blank line before the new section unless the file is empty or already ends in
            // one.
            if (!FLines.isEmpty() && !Trim(FLines.back()).isEmpty())
                FLines << QString();
            FLines << u'[' + Trim(section) + u']';
            FLines << ident + u'=' + value;
        } else {
            // Goes after the last key, leaving trailing comments and blank lines below it; a
            // section without keys gets the line right under its header.
            int insertAt = h + 1;
            for (int i = h + 1, end = SectionEnd(h); i < end; ++i)
                if (IsKeyLine(FLines[i], nullptr, nullptr))
                    insertAt = i + 1;
            FLines.insert(insertAt, ident + u'=' + value);
        }
    }
    Changed();
}

int TCustomIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) const
{
    QString s = ReadString(section, ident, QString());
    // Rewrites "0x1F" as "$1F", the hexadecimal form StrToIntDef takes. At least one character
    // must follow the prefix.
    if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X'))
        s = u'$' + s.mid(2);
    return StrToIntDef(s, defaultValue);
}

void TCustomIniFile::WriteInteger(const QString& section, const QString& ident, int value)
{
    WriteString(section, ident, IntToStr(value));
}

bool TCustomIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) const
{
    // Goes through the integer reader, so words such as "true" are not numbers and give the
    // default.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TCustomIniFile::ReadFloat(const QString& section, const QString& ident, double defaultValue) const
{
    QString s = ReadString(section, ident, QString());
    double v;
    // A missing key and an empty value both end here as an empty string and give the default; v is
    // read only after a successful conversion.
    return !s.isEmpty() && TryStrToFloat(s, v) ? v : defaultValue;
}

void TCustomIniFile::WriteFloat(const QString& section, const QString& ident, double value)
{
    WriteString(section, ident, FloatToStr(value));
}

TDateTime TCustomIniFile::ReadDate(const QString& section, const QString& ident, TDateTime defaultValue) const
{
    QString s = ReadString(section, ident, QString());
    TDateTime v;
    return !s.isEmpty() && TryStrToDate(s, v) ? v : defaultValue;
}

void TCustomIniFile::WriteDate(const QString& section, const QString& ident, TDateTime value)
{
    WriteString(section, ident, DateToStr(value));
}

TDateTime TCustomIniFile::ReadDateTime(const QString& section, const QString& ident, TDateTime defaultValue) const
{
    QString s = ReadString(section, ident, QString());
    TDateTime v;
    return !s.isEmpty() && TryStrToDateTime(s, v) ? v : defaultValue;
}

void TCustomIniFile::WriteDateTime(const QString& section, const QString& ident, TDateTime value)
{
    WriteString(section, ident, DateTimeToStr(value));
}

TDateTime TCustomIniFile::ReadTime(const QString& section, const QString& ident, TDateTime defaultValue) const
{
    QString s = ReadString(section, ident, QString());
    TDateTime v;
    // Same pattern as the other typed readers, but the time conversion is handed the global
    // settings explicitly.
    return !s.isEmpty() && TryStrToTime(s, v, FormatSettings()) ? v : defaultValue;
}

void TCustomIniFile::WriteTime(const QString& section, const QString& ident, TDateTime value)
{
    WriteString(section, ident, TimeToStr(value));
}

// Lists keys of the first matching section only; a key given twice appears twice. An unknown
// section leaves the list empty.
void TCustomIniFile::ReadSection(const QString& section, TStrings& strings) const
{
    BeforeRead();
    strings.BeginUpdate();
    strings.Clear();
    int h = FindSection(section);
    if (h >= 0) {
        QString key;
        for (int i = h + 1, end = SectionEnd(h); i < end; ++i)
            if (IsKeyLine(FLines[i], &key, nullptr))
                strings.Add(key);
    }
    strings.EndUpdate();
}

void TCustomIniFile::ReadSections(TStrings& strings) const
{
    BeforeRead();
    strings.BeginUpdate();
    strings.Clear();
    QStringList seen;
    QString name;
    for (const QString& line : FLines) {
        if (!IsHeader(line, &name))
            continue;
        bool dup = false;
        // Names differing only in case are listed once, in the first spelling: "[Main]" and
        // "[MAIN]" give "Main".
        for (const QString& s : seen)
            if (SameText(s, name)) { dup = true; break; }
        if (!dup) {
            seen << name;
            strings.Add(name);
        }
    }
    strings.EndUpdate();
}

void TCustomIniFile::ReadSectionValues(const QString& section, TStrings& strings) const
{
    BeforeRead();
    strings.BeginUpdate();
    strings.Clear();
    int h = FindSection(section);
    if (h >= 0) {
        QString key, value;
        // Lines are rebuilt from the trimmed parts, so "a = 1" is returned as "a=1".
        for (int i = h + 1, end = SectionEnd(h); i < end; ++i)
            if (IsKeyLine(FLines[i], &key, &value))
                strings.Add(key + u'=' + value);
    }
    strings.EndUpdate();
}

bool TCustomIniFile::SectionExists(const QString& section) const
{
    BeforeRead();
    return FindSection(section) >= 0;
}

bool TCustomIniFile::ValueExists(const QString& section, const QString& ident) const
{
    BeforeRead();
    return FindKey(section, ident, nullptr) >= 0;
}

void TCustomIniFile::DeleteKey(const QString& section, const QString& ident)
{
    BeforeRead();
    int at = FindKey(section, ident, nullptr);
    if (at < 0)
        return;
    // Removes only the first match; if the key is given twice, the second becomes the one that
    // lookups find.
    FLines.removeAt(at);
    Changed();
}

void TCustomIniFile::EraseSection(const QString& section)
{
    BeforeRead();
    bool any = false;
    // Searches afresh after each removal because the indexes have shifted. It ends because each
    // pass removes at least the header line.
    for (int h = FindSection(section); h >= 0; h = FindSection(section)) {
        int end = SectionEnd(h);
        FLines.remove(h, end - h);
        any = true;
    }
    // One call after the loop, so TIniFile saves once however many copies were removed.
    if (any)
        Changed();
}

void TCustomIniFile::GetStrings(TStrings& strings) const
{
    BeforeRead();
    strings.Assign(FLines);
}

void TCustomIniFile::SetStrings(const TStrings& strings)
{
    // Lines are taken unchecked and marked as changed even if equal. Encoding and line-break style
    // stay as last loaded.
    FLines = strings.ToStringList();
    Changed();
}

void TCustomIniFile::Clear()
{
    // An already empty list causes no write. Otherwise the file is not deleted; the next save
    // writes it empty.
    if (FLines.isEmpty())
        return;
    FLines.clear();
    Changed();
}

TMemIniFile::TMemIniFile(const QString& fileName, int fileMode) : TCustomIniFile(fileName, fileMode) {}

TIniFile::TIniFile(const QString& fileName, int fileMode) : TCustomIniFile(fileName, fileMode) {}

void TIniFile::BeforeRead() const
{
    // Reloads only when nothing is pending, since Load would throw away changes that a failed save
    // left in memory.
    if (!Modified() && ChangedOnDisk())
        Load();
}

void TIniFile::AfterChange()
{
    try {
        Save();
    } catch (const EFCreateError&) {
        // Only EFCreateError is translated; other exceptions pass through. The change stays in
        // memory and marked, so UpdateFile can try again.
        throw EIniFileException(QStringLiteral("Unable to write to %1").arg(FileName()));
    }
}
