// Ini files (the registry stand-in, rvDruk.ini, RvStart.ini, the database
// parameters): every value read, written into a new file and read back the
// same.
#include "FuzzSupport.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"
#include <QDir>

namespace {

QString Folder()
{
    return fuzz::TempFolder("ini");
}

} // namespace

CARV_FUZZ_TARGET()
{
    const QString source = Folder() + QStringLiteral("/in.ini");
    const QString copy = Folder() + QStringLiteral("/copy.ini");
    SaveFileAtomic(source, bytes);
    // The folder is the same for every input in the process, so a copy left by the previous one
    // would load into out and mix its keys with this input's.
    QFile::remove(copy);
    TMemIniFile in(source);
    TStringList sections;
    in.ReadSections(sections);
    TMemIniFile out(copy);
    QList<std::array<QString, 3>> values;
    for (int s = 0; s < sections.Count(); ++s) {
        TStringList idents;
        in.ReadSection(sections.Strings(s), idents);
        for (int i = 0; i < idents.Count(); ++i) {
            const QString value = in.ReadString(sections.Strings(s), idents.Strings(i), QString());
            values.append({sections.Strings(s), idents.Strings(i), value});
            out.WriteString(sections.Strings(s), idents.Strings(i), value);
        }
    }
    // Writes stay in memory until this call; without it back would open a file that does not
    // exist.
    out.UpdateFile();
    TMemIniFile back(copy);
    // The two defaults differ on purpose: a key with an empty value that the copy lost reads as
    // "<missing>" from back but as "" from in, so the check fails.
    for (const auto& v : values)
        FUZZ_CHECK(back.ReadString(v[0], v[1], QStringLiteral("<missing>")) == in.ReadString(v[0], v[1], QString()));
}
