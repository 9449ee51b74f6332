/*
 * Chooses which attachment processes a print run uses and registers them, with their options, in
 * the global container. Resolving the process reads the current options and hands them to the
 * assembly, which picks makers from the table and returns a null process, a single process or a
 * group. Registration only stores functions, so the options object and the execution info are
 * needed at the first resolve, not before.
 */
#include "printprog/reports/attachments/uQDDocumentAttachmentsFactories.h"

#include "platform/di/Container.h"
#include "platform/rtl/Exceptions.h"
#include "printprog/shell/options/uQDOpcjeKlasy.h"

#include <QSet>

// Surrounding blanks and letter case do not matter, but the full stop does: " .EXE" is found,
// "exe" is not. AssembleDocumentAttachmentsProcess uses the answer to keep such kinds out of the
// list opened with the shell.
bool IsLauncherExtension(const QString& AExtension)
{
    // desktop entries, scripts, executables and installers of the systems
    // whose files people attach
    static const QSet<QString> launchers{
        QStringLiteral(".desktop"), QStringLiteral(".sh"),       QStringLiteral(".bash"),  QStringLiteral(".csh"),
        QStringLiteral(".ksh"),     QStringLiteral(".zsh"),      QStringLiteral(".run"),   QStringLiteral(".bin"),
        QStringLiteral(".appimage"), QStringLiteral(".flatpakref"), QStringLiteral(".jar"), QStringLiteral(".jnlp"),
        QStringLiteral(".py"),      QStringLiteral(".pl"),       QStringLiteral(".rb"),    QStringLiteral(".exe"),
        QStringLiteral(".com"),     QStringLiteral(".bat"),      QStringLiteral(".cmd"),   QStringLiteral(".msi"),
        QStringLiteral(".msp"),     QStringLiteral(".scr"),      QStringLiteral(".pif"),   QStringLiteral(".cpl"),
        QStringLiteral(".vbs"),     QStringLiteral(".vbe"),      QStringLiteral(".js"),    QStringLiteral(".jse"),
        QStringLiteral(".wsf"),     QStringLiteral(".wsh"),      QStringLiteral(".ps1"),   QStringLiteral(".hta"),
        QStringLiteral(".lnk"),     QStringLiteral(".url"),      QStringLiteral(".reg"),   QStringLiteral(".command"),
        QStringLiteral(".app"),     QStringLiteral(".deb"),      QStringLiteral(".rpm"),   QStringLiteral(".apk")};
    return launchers.contains(AExtension.trimmed().toLower());
}

IPtr<IDocumentDataAttachmentsProcess> AssembleDocumentAttachmentsProcess(
    const TDocumentAttachmentsProcessMakers& AMakers, IQDDocumentAttachmentsOptions& AOptions,
    const std::function<IPtr<IQDDocumentAttachmentsReadOptions>()>& AReadOptions)
{
    if (!AOptions.ShowAttachments())
        return AMakers.NullProcess();
    IDocumentDataAttachmentsProcessList members;
    QStringList extensions;  // each once, whatever its letter case
    // With ".docx" and ".PDF" configured, the later ".pdf" is not added again, and the first
    // spelling stays.
    const auto addExtension = [&extensions](const QString& AExtension) {
        if (!IsLauncherExtension(AExtension) && !extensions.contains(AExtension, Qt::CaseInsensitive))
            extensions.append(AExtension);
    };
    if (AOptions.ShowAttachmentsWithShell())
        for (const QString& extension : AOptions.ShowAttachmentsWithShellExtensions())
            addExtension(extension);
    // Fetched only once attachments are known to be shown, and shared by the members that take it
    // as an argument.
    const IPtr<IQDDocumentAttachmentsReadOptions> readOptions = AReadOptions();
    if (AOptions.PdfOptions()->ShowWithShell()) {
        addExtension(QStringLiteral(".pdf"));
        // Has to stand before the shell process in the list: that one marks its attachments done,
        // and the file-name process skips those that are done.
        members.append(AMakers.PrepareFileNamesProcess(readOptions));
    } else {
        members.append(AMakers.PdfReadProcess(AOptions.TimeOut()));
    }
    if (!extensions.isEmpty())
        members.append(AMakers.OpenWithShellProcess(readOptions, extensions));
    // This is the PDF reading process on its own, since the other branch adds ".pdf" and so ends
    // with two members. It already carries the time-out and needs no group.
    if (members.size() == 1)
        return members.first();
    return AMakers.ProcessGroup(members, AOptions.TimeOut());
}

void RegisterDocumentAttachmentsTypes(const TDocumentAttachmentsProcessMakers& AMakers,
                                      const std::function<TQDOptionsAttachments*()>& AOptions)
{
    TContainer& c = GlobalContainer();
    // The function is copied into the registration and called at the first resolve; a null result
    // raises instead of producing an options object without settings behind it.
    c.RegisterFactory<IQDDocumentAttachmentsOptions>([AOptions] {
         TQDOptionsAttachments* options = AOptions ? AOptions() : nullptr;
         if (!options)
             throw Exception(QStringLiteral("Brak opcji załączników programu."));
         return IPtr<IQDDocumentAttachmentsOptions>(new TQDDocumentAttachmentsOptions(options));
     }).AsSingleton();
    c.RegisterFactory<IQDDocumentAttachmentPdfOptions>([] {
         // Taken from the shared options object, so the converter factory and the assembly work
         // from the same PDF settings.
         return ServiceLocator::GetService<IQDDocumentAttachmentsOptions>()->PdfOptions();
     }).AsSingleton();
    c.RegisterFactory<IQDDocumentAttachmentsReadOptions>([] {
         return IPtr<IQDDocumentAttachmentsReadOptions>(
             new TQDDocumentAttachmentsReadOptions(ServiceLocator::GetService<IQDDocumentAttachmentsOptions>(),
                                                   ServiceLocator::GetService<IQDExecutionInfo>()));
     }).AsSingleton();
    // the process only once the attachment layer gives every maker
    if (AMakers.NullProcess && AMakers.PdfReadProcess && AMakers.PrepareFileNamesProcess &&
        AMakers.OpenWithShellProcess && AMakers.ProcessGroup)
        c.RegisterFactory<IDocumentDataAttachmentsProcess>([AMakers] {
             // Transient, because a process keeps the records of its run; each resolve also looks
             // at the options anew, so the choice of members can differ from one print to the
             // next.
             IPtr<IQDDocumentAttachmentsOptions> options = ServiceLocator::GetService<IQDDocumentAttachmentsOptions>();
             return AssembleDocumentAttachmentsProcess(
                 AMakers, *options, [] { return ServiceLocator::GetService<IQDDocumentAttachmentsReadOptions>(); });
         }).AsTransient();
    // The name has to equal DocumentAttachmentsKind, the only document kind the preparator
    // accepts.
    if (AMakers.AttachmentsPreparator)
        c.RegisterFactory<IDocumentPreparator>(AMakers.AttachmentsPreparator, QStringLiteral("ltDokumZalacz"))
            .AsTransient();
    if (AMakers.PdfConverterFactory)
        c.RegisterFactory<IPdfConverterFactory>(AMakers.PdfConverterFactory).AsTransient();
}
