/*
 * Splits qualified class names and cuts the suffix out of package file names, as plain string work
 * without state.
 */
#include "framework/HbPackages.h"

void ClassNameParse(const QString& text, QString& packageName, QString& className)
{
    const qsizetype p = text.indexOf(QStringLiteral("::"));
    if (p < 0) {
        packageName.clear();
        className = text;
        return;
    }
    packageName = text.left(p);
    className = text.mid(p + 2);
}

QString DcpNameFromPackage(void*) { return QString(); }

QString PackageLibrarySuffix(const QString& fileName, const QString& dcpName)
{
    if (dcpName.isEmpty())
        return QString();
    // The last occurrence counts: "core/core18" with "core" gives "18".
    const qsizetype p = fileName.lastIndexOf(dcpName);
    if (p < 0)
        return QString();
    return fileName.mid(p + dcpName.size());
}
