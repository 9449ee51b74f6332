#pragma once
// The inspector's standard editors at start: the select-class pairs of the
// framework's pluggable parts, the repository's own properties, and the
// repository editor for every persistent object.

#include <QStringList>

// Registers what the build's classes publish; the pairs left out (no such
// class in this build, or a property it does not publish) come back as
// "Class.Property".
QStringList HbAFdxStandardEditorsInitialize();
void HbAFdxStandardEditorsFinalize();
