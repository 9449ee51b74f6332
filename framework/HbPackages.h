#pragma once
// Qualified class names: an optional package part, "::", then the class name.

#include <QString>

// Splits at the first "::": the package before it, the rest (any later "::"
// included) as the class name; without "::" the package is empty.
void ClassNameParse(const QString& text, QString& packageName, QString& className);
// The compiled-package name recorded in a loaded package module. The programs
// are built without run-time packages, so no module ever has one: empty.
QString DcpNameFromPackage(void* module);
// The part of fileName after the last occurrence of dcpName when it occurs
// and something follows it; else empty.
QString PackageLibrarySuffix(const QString& fileName, const QString& dcpName);
