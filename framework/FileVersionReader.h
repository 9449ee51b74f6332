#pragma once
// File version numbers. Linux program files carry no version resource: the
// running program's own file answers the suite's build version (one place:
// the top CMakeLists.txt); Windows executables and libraries (PE files) are
// read for the fixed part of their version resource; any other file has none.

#include <QString>
#include <cstdint>

struct TFileVersionNumbers {
    uint16_t Major = 0;
    uint16_t Minor = 0;
    uint16_t Release = 0;
    uint16_t Build = 0;
};

// The suite's build version, "major.minor.release.build".
QString HbProgramVersion();

// False when the file cannot be read or has no version information.
bool ReadFileVersionNumbers(const QString& fileName, TFileVersionNumbers& numbers);
// The same from a PE file's bytes (a damaged file answers false).
bool ReadPeVersionNumbers(const QByteArray& file, TFileVersionNumbers& numbers);
