#pragma once
// Four-part version numbers and the check that a file's version lies within
// a configured minimum and maximum.

#include "framework/HbClasses.h"
#include "framework/HbProcesses.h"

enum THbFileVersionCompareResult { crUnknown, crEqual, crGreater, crLess };

// A version held as four texts; a part is correct when it is an integer of 0
// or more. Compare results speak of the given version against this one:
// crGreater means the given version is the greater.
class THbFileVersionInfo : public THbPersistent {
    HB_CLASS(THbFileVersionInfo, THbPersistent)
public:
    struct TCompareValue {
        QString Own;
        QString Given;
    };

    THbFileVersionInfo() = default;
    // VersionFromString(textVersion).
    explicit THbFileVersionInfo(const QString& textVersion);
    THbFileVersionInfo(const QString& major, const QString& minor, const QString& release, const QString& build);

    const QString& Major() const { return FMajor; }
    const QString& Minor() const { return FMinor; }
    const QString& Release() const { return FRelease; }
    const QString& Build() const { return FBuild; }
    void SetMajor(const QString& v) { FMajor = v; }
    void SetMinor(const QString& v) { FMinor = v; }
    void SetRelease(const QString& v) { FRelease = v; }
    void SetBuild(const QString& v) { FBuild = v; }

    // Major, Minor or Release given (Build is not considered).
    bool CheckInfo() const;
    void Clear();
    // crUnknown unless both are integers; else how value stands to pattern.
    static THbFileVersionCompareResult CompareValue(const QString& pattern, const QString& value);
    static bool CorrectValue(const QString& value);
    // Compares part by part as far as this version's parts go.
    THbFileVersionCompareResult CompareVersion(const QString& major, const QString& minor, const QString& release,
                                               const QString& build) const;
    // Splits at "."; the first four pieces are the parts, the rest is ignored.
    void VersionFromString(const QString& text);
    // The correct leading parts joined with ".".
    QString VersionToString() const;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FMajor, FMinor, FRelease, FBuild;
};

HB_DECLARE_EXCEPTION(EFileVersionException, Exception)

class THbFileVersionCheckOptions : public THbPersistent {
    HB_CLASS(THbFileVersionCheckOptions, THbPersistent)
public:
    THbFileVersionCheckOptions();
    ~THbFileVersionCheckOptions() override;

    THbFileVersionInfo* MinVersion() const { return FMinVersion; }
    THbFileVersionInfo* MaxVersion() const { return FMaxVersion; }
    // Copy the given version into the own object.
    void SetMinVersion(THbFileVersionInfo* value);
    void SetMaxVersion(THbFileVersionInfo* value);
    bool RaiseException() const { return FRaiseException; }
    void SetRaiseException(bool value) { FRaiseException = value; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    THbFileVersionInfo* FMinVersion;
    THbFileVersionInfo* FMaxVersion;
    bool FRaiseException = true;
};

// The version check as a process. Its custom data is a multi-data container
// holding a process result and a file-name holder: the caller puts the file
// name into the holder, runs Execute and, with RaiseException false, reads
// the outcome from the process result.
class THbFileVersionCheckProcess : public THbCustomProcess {
    HB_CLASS(THbFileVersionCheckProcess, THbCustomProcess)
public:
    THbFileVersionCheckProcess();
    ~THbFileVersionCheckProcess() override;
    THbFileVersionCheckOptions* Options() const { return FOptions; }
    // Copies the given options into the own object.
    void SetOptions(THbFileVersionCheckOptions* value);
    // The published values and the options (the base copies values only).
    void Assign(const TPersistent* source) override;
    // EIntfNotSupported when the custom data lacks the file name (or, with
    // RaiseException false, the process result).
    void Execute() override;

protected:
    void CreateCustomData() override;

private:
    THbFileVersionCheckOptions* FOptions;
};

// The check of a file against the options: true when every configured bound
// holds (also when none is configured; the file is then not read). With
// RaiseException a failed check raises EFileVersionException:
// "Plik: %s nie zawiera informacji o numerach wersji.",
// "Wersja pliku %s jest starsza niż: %s", "Wersja pliku %s jest nowsza niż: %s".
bool HbCheckFileVersion(const THbFileVersionCheckOptions& options, const QString& fileName);

// Registers the classes of this unit by name (the check process too).
void RegisterHbFileProcessesTypes();
