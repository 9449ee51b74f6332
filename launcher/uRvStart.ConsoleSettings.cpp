/*
 * Gives each of the editor's console keys a default font, unless the key already names another
 * one, and switches quick edit off in all of them. PrepareFontSettings walks the keys and
 * SetSettings decides for each alone, so a font chosen under one key does not protect the others.
 */
#include "launcher/uRvStart.ConsoleSettings.h"

QStringList ConsoleSettingsKeys(const QString& ARvFileName)
{
    QString own = ARvFileName;
    // /opt/rv becomes _opt_rv, since a backslash left in the name would start a subkey.
    own.replace(u'\\', u'_').replace(u'/', u'_');
    return {QStringLiteral("Console\\") + own, QStringLiteral("Console\\Carvantis"),
            QStringLiteral("Console\\Velmora.Carvantis"), QStringLiteral("Console\\Rv.exe")};
}

bool SettingsExist(THbRegistry& ARegistry, const QString& AKey)
{
    if (!ARegistry.KeyExists(AKey) || !ARegistry.OpenKey(AKey, false))
        return false;
    QString face;
    const bool own = ARegistry.ReadString(QStringLiteral("FaceName"), face)
                     && face.compare(RvStartDefaultFaceName, Qt::CaseInsensitive) != 0;
    ARegistry.CloseKey();
    return own;
}

void SetSettings(THbRegistry& ARegistry, const QString& AKey)
{
    // SettingsExist closes the key it opens, so it has to be asked before this method opens the
    // key for writing.
    const bool own = SettingsExist(ARegistry, AKey);
    ARegistry.OpenKey(AKey, true);
    if (!own) {
        ARegistry.WriteString(QStringLiteral("FaceName"), RvStartDefaultFaceName);
        ARegistry.WriteInteger(QStringLiteral("FontFamily"), 54);
        ARegistry.WriteInteger(QStringLiteral("FontSize"), 0x120000);  // height 18, width 0
        ARegistry.WriteInteger(QStringLiteral("FontWeight"), 400);
        ARegistry.WriteInteger(QStringLiteral("WindowPosition"), 0);
    }
    ARegistry.WriteInteger(QStringLiteral("QuickEdit"), 0);
    ARegistry.CloseKey();
}

void PrepareFontSettings(THbRegistry& ARegistry, const QString& ARvFileName)
{
    for (const QString& key : ConsoleSettingsKeys(ARvFileName))
        SetSettings(ARegistry, key);
}
