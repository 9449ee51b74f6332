/*
 * Reads a view's arrangement from an ini file and writes it back. LoadFromFile empties the object,
 * then checks the file, its version, its kind and its number of sections before it takes an entry,
 * and drops single entries that break a limit. SaveToFile puts names through the same check, so a
 * name it writes is one the reader accepts. Section looks a loaded entry up by name.
 */
#include "enote/editor/uDocumentViewLayout.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/StringList.h"
#include <QFile>
#include <QFileInfo>

namespace {

const QString SView = QStringLiteral("DocumentView");
const QString SSectionPrefix = QStringLiteral("Section.");
const QString SColumnsPrefix = QStringLiteral("Columns.");

// Characters with a meaning in ini syntax, such as "=" and "]", are refused, since a name becomes
// part of a section header or a key.
bool ValidName(const QString& AName)
{
    if (AName.isEmpty() || AName.size() > TDocumentViewLayout::MaxNameLength)
        return false;
    for (QChar c : AName)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.')))
            return false;
    return true;
}

int ValidSize(int AValue)
{
    // 100000 is kept, while 100001 or any negative number becomes -1.
    return AValue >= 0 && AValue <= TDocumentViewLayout::MaxSize ? AValue : -1;
}

} // namespace

bool TDocumentViewLayout::LoadFromFile(const QString& AFileName, const QString& AKind)
{
    // Emptied before the first check, so that every early return leaves nothing of an earlier
    // load.
    Kind.clear();
    Sections.clear();
    Columns.clear();
    if (!QFileInfo(AFileName).isFile())
        return false;
    try {
        TMemIniFile ini(AFileName);
        if (ini.ReadInteger(SView, QStringLiteral("Version"), 0) != Version)
            return false;
        const QString kind = ini.ReadString(SView, QStringLiteral("Kind"), QString());
        if (kind.compare(AKind, Qt::CaseInsensitive) != 0)
            return false;
        TStringList names;
        ini.ReadSections(names);
        // 256 sections, 256 grids and the "DocumentView" section make 513; a file with 514 is
        // refused.
        if (names.Count() > MaxSections + MaxSections + 1)
            return false;
        for (int i = 0; i < names.Count(); ++i) {
            const QString section = names.Get(i);
            if (section.startsWith(SSectionPrefix, Qt::CaseInsensitive)) {
                const QString name = section.mid(SSectionPrefix.size());
                if (!ValidName(name) || Sections.size() >= MaxSections)
                    continue;
                TDocumentViewSectionLayout s;
                s.Name = name;
                s.Expanded = ini.ReadBool(section, QStringLiteral("Expanded"), true);
                s.Size = ValidSize(ini.ReadInteger(section, QStringLiteral("Size"), -1));
                Sections << s;
            } else if (section.startsWith(SColumnsPrefix, Qt::CaseInsensitive)) {
                const QString grid = section.mid(SColumnsPrefix.size());
                if (!ValidName(grid))
                    continue;
                TStringList fields;
                ini.ReadSection(section, fields);
                for (int f = 0; f < fields.Count() && Columns.size() < MaxColumns; ++f) {
                    const QString field = fields.Get(f);
                    // A width of 0 is dropped like a bad one, because it would hide the column.
                    const int width = ValidSize(ini.ReadInteger(section, field, -1));
                    if (ValidName(field) && width > 0)
                        Columns << TDocumentViewColumnLayout{grid, field, width};
                }
            }
        }
        // Set last, so that Kind stays empty after a failed load.
        Kind = kind;
        return true;
    } catch (const std::exception&) {
        // an unreadable file leaves the designed layout
        Sections.clear();
        Columns.clear();
        return false;
    }
}

void TDocumentViewLayout::SaveToFile(const QString& AFileName) const
{
    TMemIniFile ini(AFileName);
    // The ini object starts with what the file already holds; without this, entries of sections no
    // longer listed would stay.
    ini.Clear();
    ini.WriteInteger(SView, QStringLiteral("Version"), Version);
    ini.WriteString(SView, QStringLiteral("Kind"), Kind);
    for (const TDocumentViewSectionLayout& s : Sections) {
        if (!ValidName(s.Name))
            continue;
        const QString section = SSectionPrefix + s.Name;
        ini.WriteBool(section, QStringLiteral("Expanded"), s.Expanded);
        if (s.Size >= 0)
            ini.WriteInteger(section, QStringLiteral("Size"), s.Size);
    }
    for (const TDocumentViewColumnLayout& c : Columns)
        if (ValidName(c.Grid) && ValidName(c.Field) && c.Width > 0)
            ini.WriteInteger(SColumnsPrefix + c.Grid, c.Field, c.Width);
    ini.UpdateFile();
}

const TDocumentViewSectionLayout* TDocumentViewLayout::Section(const QString& AName) const
{
    for (const TDocumentViewSectionLayout& s : Sections)
        if (s.Name.compare(AName, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}
