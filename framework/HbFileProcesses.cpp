/*
 * Compares a file's version numbers with an optional lower and upper bound and reports the outcome
 * as a return value, an exception or a process result. Version texts are split into four parts,
 * and a bound is compared only as far as its own parts are filled in, so a short bound covers a
 * whole family of versions. The options object owns both bounds and copies whatever is assigned to
 * it. The process wraps the check: its custom data must hold the file name before Execute runs,
 * and the result object there is written only when exceptions are switched off.
 */
#include "framework/HbFileProcesses.h"

#include "framework/FileVersionReader.h"
#include "framework/HbProcessDataFileName.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"

// ---------------------------------------------------------------- THbFileVersionInfo

THbFileVersionInfo::THbFileVersionInfo(const QString& textVersion)
{
    VersionFromString(textVersion);
}

THbFileVersionInfo::THbFileVersionInfo(const QString& major, const QString& minor, const QString& release,
                                       const QString& build)
    : FMajor(major), FMinor(minor), FRelease(release), FBuild(build)
{
}

bool THbFileVersionInfo::CheckInfo() const
{
    // Build alone does not make a version count as given, so a bound with nothing but a build
    // number is treated by HbCheckFileVersion as not configured.
    return !FMajor.isEmpty() || !FMinor.isEmpty() || !FRelease.isEmpty();
}

void THbFileVersionInfo::Clear()
{
    FMajor.clear();
    FMinor.clear();
    FRelease.clear();
    FBuild.clear();
}

THbFileVersionCompareResult THbFileVersionInfo::CompareValue(const QString& pattern, const QString& value)
{
    int64_t p, v;
    // Empty text is no integer either, so an unfilled part gives crUnknown, which CompareVersion
    // uses to find the end of its own parts.
    if (!TryStrToInt64(pattern, p) || !TryStrToInt64(value, v))
        return crUnknown;
    // The result describes the second argument: pattern "2" and value "10" give crGreater, because
    // the parts are compared as numbers and not as text.
    return p == v ? crEqual : v > p ? crGreater : crLess;
}

bool THbFileVersionInfo::CorrectValue(const QString& value)
{
    int64_t v;
    return TryStrToInt64(value, v) && v >= 0;
}

THbFileVersionCompareResult THbFileVersionInfo::CompareVersion(const QString& major, const QString& minor,
                                                               const QString& release, const QString& build) const
{
    // The order runs from the most to the least significant part, since the first difference
    // decides the whole comparison.
    const TCompareValue pairs[] = {{FMajor, major}, {FMinor, minor}, {FRelease, release}, {FBuild, build}};
    // Stays crUnknown when the very first part cannot be compared, for example when this version
    // has no Major.
    THbFileVersionCompareResult result = crUnknown;
    for (const TCompareValue& pair : pairs) {
        const THbFileVersionCompareResult c = CompareValue(pair.Own, pair.Given);
        if (c == crUnknown) {
            // a given part that is not a number, against a part of ours
            if (CorrectValue(pair.Own))
                result = crUnknown;
            break;
        }
        result = c;
        if (c != crEqual)
            break;
    }
    return result;
}

void THbFileVersionInfo::VersionFromString(const QString& text)
{
    // Clearing first leaves the parts that a shorter text does not reach empty instead of keeping
    // their old values.
    Clear();
    if (text.isEmpty())
        return;
    // Empty pieces are kept, so "1..3" gives Major 1, an empty Minor and Release 3.
    const QStringList parts = text.split(u'.');
    QString* fields[] = {&FMajor, &FMinor, &FRelease, &FBuild};
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        *fields[i] = parts[i];
}

QString THbFileVersionInfo::VersionToString() const
{
    // Stops at the first part that is not correct, even if later ones are: 1, 2, empty, 7 prints
    // as "1.2". Without a correct Major the text is empty.
    if (!CorrectValue(FMajor))
        return QString();
    QString r = FMajor;
    if (!CorrectValue(FMinor))
        return r;
    r = Format(QStringLiteral("%s.%s"), {r, FMinor});
    if (!CorrectValue(FRelease))
        return r;
    r = Format(QStringLiteral("%s.%s"), {r, FRelease});
    if (!CorrectValue(FBuild))
        return r;
    return Format(QStringLiteral("%s.%s"), {r, FBuild});
}

void THbFileVersionInfo::AssignTo(TPersistent* dest) const
{
    // Another version object receives all four texts as they are, correct or not; a destination of
    // a different class is left to the base.
    if (auto* d = dynamic_cast<THbFileVersionInfo*>(dest)) {
        d->FMajor = FMajor;
        d->FMinor = FMinor;
        d->FRelease = FRelease;
        d->FBuild = FBuild;
        return;
    }
    THbPersistent::AssignTo(dest);
}

// ---------------------------------------------------------------- THbFileVersionCheckOptions

THbFileVersionCheckOptions::THbFileVersionCheckOptions()
    : FMinVersion(new THbFileVersionInfo), FMaxVersion(new THbFileVersionInfo)
{
}

THbFileVersionCheckOptions::~THbFileVersionCheckOptions()
{
    // Both bounds are created in the constructor and belong to this object for its whole life; the
    // setters change their contents and do not replace the pointers.
    delete FMinVersion;
    delete FMaxVersion;
}

void THbFileVersionCheckOptions::SetMinVersion(THbFileVersionInfo* value)
{
    // A null value empties the bound, which switches that side of the check off.
    if (value)
        FMinVersion->Assign(value);
    else
        FMinVersion->Clear();
}

void THbFileVersionCheckOptions::SetMaxVersion(THbFileVersionInfo* value)
{
    if (value)
        FMaxVersion->Assign(value);
    else
        FMaxVersion->Clear();
}

void THbFileVersionCheckOptions::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbFileVersionCheckOptions*>(dest)) {
        // The contents are copied, not the pointers; sharing them would make two option objects
        // delete the same bounds.
        d->FMinVersion->Assign(FMinVersion);
        d->FMaxVersion->Assign(FMaxVersion);
        d->FRaiseException = FRaiseException;
        return;
    }
    THbPersistent::AssignTo(dest);
}

// ---------------------------------------------------------------- the check

bool HbCheckFileVersion(const THbFileVersionCheckOptions& options, const QString& fileName)
{
    const THbFileVersionInfo* minV = options.MinVersion();
    const THbFileVersionInfo* maxV = options.MaxVersion();
    const bool raise = options.RaiseException();
    // Tested before the file is touched, so a missing file or one without version data also passes
    // when no bound is set.
    if (!minV->CheckInfo() && !maxV->CheckInfo())
        return true;
    TFileVersionNumbers n;
    // With at least one bound set, unreadable version numbers fail the check, because there is
    // nothing to compare.
    if (!ReadFileVersionNumbers(fileName, n)) {
        if (raise)
            throw EFileVersionException(QStringLiteral("Plik: %s nie zawiera informacji o numerach wersji."),
                                        {fileName});
        return false;
    }
    // CompareVersion takes texts, so the numbers are converted; all four are then plain integers
    // and crUnknown can come only from the parts of the bound.
    const QString major = QString::number(n.Major), minor = QString::number(n.Minor),
                  release = QString::number(n.Release), build = QString::number(n.Build);
    bool holds = true;
    if (minV->CheckInfo()) {
        const THbFileVersionCompareResult c = minV->CompareVersion(major, minor, release, build);
        if (c != crEqual && c != crGreater) {
            if (raise)
                throw EFileVersionException(QStringLiteral("Wersja pliku %s jest starsza niż: %s"),
                                            {fileName, minV->VersionToString()});
            holds = false;
        }
    }
    if (maxV->CheckInfo()) {
        const THbFileVersionCompareResult c = maxV->CompareVersion(major, minor, release, build);
        if (c != crEqual && c != crLess) {
            if (raise)
                throw EFileVersionException(QStringLiteral("Wersja pliku %s jest nowsza niż: %s"),
                                            {fileName, maxV->VersionToString()});
            holds = false;
        }
    }
    return holds;
}

// ---------------------------------------------------------------- the check process

THbFileVersionCheckProcess::THbFileVersionCheckProcess() : FOptions(new THbFileVersionCheckOptions)
{
}

THbFileVersionCheckProcess::~THbFileVersionCheckProcess()
{
    delete FOptions;
}

void THbFileVersionCheckProcess::SetOptions(THbFileVersionCheckOptions* value)
{
    // Null is ignored here and leaves the options unchanged, unlike the bound setters, where null
    // clears. Assigning the own object to itself is skipped.
    if (value && value != FOptions)
        FOptions->Assign(value);
}

void THbFileVersionCheckProcess::Assign(const TPersistent* source)
{
    THbCustomProcess::Assign(source);
    // A source of another process class has no version options, so the present ones are kept.
    if (auto* s = dynamic_cast<const THbFileVersionCheckProcess*>(source))
        SetOptions(s->FOptions);
}

void THbFileVersionCheckProcess::CreateCustomData()
{
    // the program's registrations when present, the framework's own otherwise
    IPtr<IHbInterfaceContainer> data = ServiceLocator::TryGetService<IHbInterfaceContainer>();
    if (!data)
        data = IPtr<IHbInterfaceContainer>(new THbInterfaceContainer);
    IPtr<IHbProcessResult> result = ServiceLocator::TryGetService<IHbProcessResult>();
    if (!result)
        result = IPtr<IHbProcessResult>(new THbProcessResult);
    // Execute later finds the result and the file-name holder by asking the container for their
    // interfaces, so both have to be added here.
    data->Add(IPtr<IInterface>(static_cast<IInterface*>(result.get())));
    IPtr<IHbProcessDataFileName> fileName(new THbProcessDataFileName);
    data->Add(IPtr<IInterface>(static_cast<IInterface*>(fileName.get())));
    FCustomData = IPtr<IInterface>(static_cast<IInterface*>(data.get()));
}

void THbFileVersionCheckProcess::Execute()
{
    IInterface* data = CustomData().get();
    // The file name is required in either mode; the argument true makes a missing interface raise.
    IPtr<IHbProcessDataFileName> fileName = CustomDataSupports<IHbProcessDataFileName>(data, true);
    IPtr<IHbProcessResult> result;
    // The result is fetched before the check, so unsuitable custom data raises before the file is
    // read. With RaiseException on, no result is written even on success: returning without an
    // exception is the success.
    if (!FOptions->RaiseException())
        result = CustomDataSupports<IHbProcessResult>(data, true);
    const bool holds = HbCheckFileVersion(*FOptions, fileName->GetFileName());
    if (result)
        result->SetResult(holds);
}

void RegisterHbFileProcessesTypes()
{
    // Later calls return at once, so several callers may each ask for the registration.
    static bool done = false;
    if (done)
        return;
    done = true;
    ClassRegistrar<THbFileVersionInfo>()
        .Property<QString>(QStringLiteral("Major"), &THbFileVersionInfo::Major, &THbFileVersionInfo::SetMajor)
        .Property<QString>(QStringLiteral("Minor"), &THbFileVersionInfo::Minor, &THbFileVersionInfo::SetMinor)
        .Property<QString>(QStringLiteral("Release"), &THbFileVersionInfo::Release, &THbFileVersionInfo::SetRelease)
        .Property<QString>(QStringLiteral("Build"), &THbFileVersionInfo::Build, &THbFileVersionInfo::SetBuild);
    // Min and Max go through the copying setters, so an assigned version object stays the
    // caller's. The default given for RaiseException matches the field's initial value in the
    // class.
    ClassRegistrar<THbFileVersionCheckOptions>()
        .Property<THbFileVersionInfo*>(QStringLiteral("MinVersion"), &THbFileVersionCheckOptions::MinVersion,
                                       &THbFileVersionCheckOptions::SetMinVersion)
        .Property<THbFileVersionInfo*>(QStringLiteral("MaxVersion"), &THbFileVersionCheckOptions::MaxVersion,
                                       &THbFileVersionCheckOptions::SetMaxVersion)
        .Property<bool>(QStringLiteral("RaiseException"), &THbFileVersionCheckOptions::RaiseException,
                        &THbFileVersionCheckOptions::SetRaiseException)
        .Default(true);
    ClassRegistrar<THbFileVersionCheckProcess>().Property<THbFileVersionCheckOptions*>(
        QStringLiteral("Options"), &THbFileVersionCheckProcess::Options, &THbFileVersionCheckProcess::SetOptions);
}
