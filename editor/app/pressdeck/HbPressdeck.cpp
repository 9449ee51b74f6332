/*
 * Turns requests to view, edit, print, mail or export documents into command lines for an external
 * program and runs it. Each request builds one quoted text, which Start completes with the common
 * switches, splits into an argument vector and hands to a program runner, together with a
 * temporary file for output and a pipe for credentials. The runner is shared by all starts of one
 * service object, which lets a wait be skipped or a quit request be sent to it. Failures the
 * program reports come back as exceptions when the start waits.
 */
#include "editor/app/pressdeck/HbPressdeck.h"

#include "editor/model/HbProgramRun.h"
#include "framework/HbExcept.h"
#include "framework/HbSynCommons.h"
#include "framework/MsgLayer.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/Exceptions.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char* const SNieprawidlowaSciezka = "Nieprawidłowa ścieżka modułu Pressdeck: %1";

// One pair of surrounding double quotes taken away.
QString Unquoted(const QString& path)
{
    if (path.size() >= 2 && path.front() == u'"' && path.back() == u'"')
        return path.mid(1, path.size() - 2);
    return path;
}

// Zeroes the bytes before the array lets go of them; explicit_bzero is used because the compiler
// may not drop it as a dead store, as it may with memset.
void Wipe(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        explicit_bzero(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

// A single write may take only part of the bytes, so it goes on from the count already written. An
// interrupted call is repeated; any other error, including a full non-blocking pipe, gives false.
bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t k = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            return false;
        done += k;
    }
    return true;
}

}  // namespace

QString PressdeckQuoted(const QString& text)
{
    QString q = text;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// Reads the text in one pass with two flags: quoted says whether blanks belong to the word, inWord
// whether a word has begun. A quote may open in the middle of a word, so -m"a b.txt" gives the
// single argument -ma b.txt, and "x ""y""" gives x "y". A quote left open runs to the end of the
// text.
QStringList PressdeckSplitParams(const QString& params)
{
    QStringList args;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QChar c = params.at(i);
        if (c == u'"') {
            // Set by the quote itself, so that "" standing alone gives an empty argument instead
            // of vanishing.
            inWord = true;
            if (quoted && i + 1 < params.size() && params.at(i + 1) == u'"') {
                word += u'"';
                // Skips the second quote of the pair, which would otherwise end the quoted part.
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (!quoted && (c == u' ' || c == u'\t')) {
            // Several blanks in a row, or blanks at the start, add no empty arguments, so callers
            // may join parts with spare blanks.
            if (inWord)
                args << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        args << word;
    return args;
}

// ---------------------------------------------------------------- requests

QString TPressdeckFileInfo::ParamValue() const
{
    // The title follows as a separate argument: a.txt titled Plan gives "a.txt" "as:Plan". Its
    // place right after the file name is what ties it to that file.
    QString v = PressdeckQuoted(FileName);
    if (!Title.isEmpty())
        v += u' ' + PressdeckQuoted(QStringLiteral("as:") + Title);
    return v;
}

// Returns the index of the entry, or -1 for an empty name. A name already in the list, compared
// without regard to case, keeps its place and spelling and takes the new title, even an empty one;
// adding it again through AddFileNames therefore clears its title.
int TPressdeckDocListPreviewData::AddFileName(const QString& fileName, const QString& title)
{
    if (fileName.isEmpty())
        return -1;
    const int i = IndexOf(fileName);
    if (i >= 0) {
        FFilesInfo[size_t(i)].Title = title;
        return i;
    }
    FFilesInfo.push_back(TPressdeckFileInfo{fileName, title});
    return int(FFilesInfo.size()) - 1;
}

void TPressdeckDocListPreviewData::AddFileNames(const QStringList& fileNames)
{
    for (const QString& f : fileNames)
        AddFileName(f);
}

TPressdeckFileInfo& TPressdeckDocListPreviewData::Item(int index)
{
    if (index < 0 || index >= int(FFilesInfo.size()))
        throw EArgumentOutOfRangeException(QStringLiteral("Indeks poza zakresem listy plików: %1").arg(index));
    return FFilesInfo[size_t(index)];
}

void TPressdeckDocListPreviewData::DeleteFile(int index)
{
    // Called only for its range check, which throws before erase could get an invalid iterator.
    // Entries behind the deleted one move down by one index.
    Item(index);
    FFilesInfo.erase(FFilesInfo.begin() + index);
}

int TPressdeckDocListPreviewData::IndexOf(const QString& fileName)
{
    const QString key = fileName.toLower();
    for (size_t i = 0; i < FFilesInfo.size(); ++i)
        if (FFilesInfo[i].FileName.toLower() == key)
            return int(i);
    return -1;
}

QString TPressdeckDocListPreviewData::ParamsList()
{
    QStringList parts;
    for (const TPressdeckFileInfo& f : FFilesInfo)
        parts << f.ParamValue();
    QString s = parts.join(u' ').trimmed();
    // The template comes after all files and applies to the list as a whole; a name of blanks only
    // counts as none.
    if (!FTemplateName.trimmed().isEmpty())
        s += QStringLiteral(" /t:") + PressdeckQuoted(FTemplateName);
    return s;
}

IPtr<IPressdeckDocListPreviewData> TPressdeckDocListPreviewDataFactory::Produce()
{
    return ServiceLocator::GetService<IPressdeckDocListPreviewData>();
}

QString TPressdeckDocNewData::ParamsList()
{
    return FDocumentId.isEmpty() ? QString() : QStringLiteral("-n:") + FDocumentId;
}

QString TPressdeckDocSendByMailData::ParamsList()
{
    // The switch stands outside the quotes but joins the file name into one argument when the text
    // is split.
    QString s = QStringLiteral("-m") + PressdeckQuoted(GetFileName());
    if (!FDocumentName.isEmpty())
        s += u' ' + PressdeckQuoted(QStringLiteral("as:") + FDocumentName);
    if (!FReceiverAddress.trimmed().isEmpty())
        s += u' ' + PressdeckQuoted(QStringLiteral("to:") + FReceiverAddress);
    if (!FTitle.trimmed().isEmpty())
        s += u' ' + PressdeckQuoted(QStringLiteral("title:") + FTitle);
    if (FAttachGraphic)
        s += QStringLiteral(" graph");
    if (FAttachData)
        s += QStringLiteral(" dbf");
    return s.trimmed();
}

// ---------------------------------------------------------------- the service

TPressdeck::TPressdeck(const QString& execName) : FExecName(execName)
{
    if (FExecName.isEmpty())
        FExecName = SpecialFolderPath(THbSpecialFolder::AppDir) + QStringLiteral("/pressdeck");
}

TPressdeck::~TPressdeck()
{
    Wipe(FELPPasswordCoded);
}

IPtr<IPressdeckDocPreviewData> TPressdeck::CreateDocPreviewData(const QString& fileName, const QString& title)
{
    IPtr<IPressdeckDocPreviewData> d(new TPressdeckDocPreviewData);
    d->SetFileName(fileName);
    d->SetTitle(title);
    return d;
}

IPtr<IPressdeckDocListPreviewData> TPressdeck::CreateDocListPreviewData()
{
    return IPtr<IPressdeckDocListPreviewData>(new TPressdeckDocListPreviewData);
}

uint32_t TPressdeck::DocumentEditNew(const QString& documentId, bool modal)
{
    TPressdeckDocNewData data;
    data.SetDocumentId(documentId);
    return Start(data.ParamsList(), modal);
}

uint32_t TPressdeck::DocumentPreview(const IPtr<IPressdeckDocListPreviewData>& data, bool modal)
{
    return Start(QStringLiteral("-view ") + data->ParamsList(), modal);
}

uint32_t TPressdeck::DocumentPreview(const IPtr<IPressdeckDocPreviewData>& data, bool modal)
{
    // A single file is shown under its own template: none is passed.
    TPressdeckFileInfo f{data->GetFileName(), data->GetTitle()};
    return Start(QStringLiteral("-view ") + f.ParamValue(), modal);
}

uint32_t TPressdeck::DocumentPrint(const IPtr<IHbProcessDataFileName>& data)
{
    // Here the switch is inside the quotes; after splitting it is still one argument, -P followed
    // by the name. Printing always waits for the program.
    return Start(PressdeckQuoted(QStringLiteral("-P") + data->GetFileName()), true);
}

uint32_t TPressdeck::DocumentsEdit(const QStringList& fileNames, bool modal)
{
    QString s;
    for (const QString& f : fileNames)
        s += u' ' + PressdeckQuoted(f);
    return Start(s, modal);
}

uint32_t TPressdeck::DocumentSendByMail(const IPtr<IPressdeckDocSendByMailData>& data)
{
    TPressdeckDocSendByMailData m;
    m.SetFileName(data->GetFileName());
    m.SetAttachData(data->GetAttachData());
    m.SetAttachGraphic(data->GetAttachGraphic());
    m.SetDocumentName(data->GetDocumentName());
    m.SetReceiverAddress(data->GetReceiverAddress());
    m.SetTitle(data->GetTitle());
    return Start(m.ParamsList(), true);
}

uint32_t TPressdeck::DocumentsExportToPDFModal(const IPtr<IPressdeckDocListPreviewData>& data,
                                               const QString& outputFileName)
{
    return Start(PressdeckQuoted(QStringLiteral("-e2PDF:") + outputFileName) + u' ' + data->ParamsList(), true);
}

void TPressdeck::PreviewModalSkipWaiting()
{
    if (FProgram)
        FProgram->SkipWaiting();
}

bool TPressdeck::SendQuitRequest()
{
    // Pressdeck takes the quit request as a request to close its window.
    return FProgram && FProgram->SendMessage(TProgramRun::WmClose, 10, 11);
}

void TPressdeck::SetELPCredentials(const QString& userName, const QString& password)
{
    // The key is computed from the user name, so the name, the key and the coded password have to
    // be replaced together. An empty password leaves the coded one empty, HasELPCredentials then
    // says no, and later starts go without credentials.
    Wipe(FELPPasswordCoded);
    FELPUserName = userName.toUtf8();
    FELPKey = PasswordKeyCoder(FELPUserName);
    QByteArray plain = password.toUtf8();
    if (!plain.isEmpty())
        FELPPasswordCoded = ComputePassword(plain, FELPKey);
    Wipe(plain);
}

QString TPressdeck::CommandParams(const QString& params, bool withCredentials) const
{
    // Adds the tail behind the request's own parameters. The credentials switch names only the
    // descriptor number, and it may be added only when a pipe is really passed along.
    QString s = params;
    if (withCredentials)
        s += u' ' + PressdeckQuoted(QStringLiteral("-ELPCredentials:fd:%1").arg(ProgramRunInheritedFd));
    if (!FHostId.isEmpty())
        s += u' ' + PressdeckQuoted(QStringLiteral("-HostId:") + FHostId);
    return s;
}

int TPressdeck::CredentialsPipe()
{
    if (!HasELPCredentials())
        return -1;
    int fds[2];
    // O_CLOEXEC keeps both ends from leaking into other programs the editor executes.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    // Written whole before the start: a pipe holds far more than two lines,
    // and a write that would block means they are too long to hand over.
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    QByteArray plain = ComputePlainPassword(FELPPasswordCoded, FELPKey);
    QByteArray lines = FELPUserName + '\n' + plain + '\n';
    const bool ok = WriteAll(fds[1], lines);
    // The decoded copies are wiped before the result is looked at, so this happens on failure as
    // well.
    Wipe(plain);
    Wipe(lines);
    ::close(fds[1]);
    if (!ok) {
        ::close(fds[0]);
        return -1;
    }
    // The write end is closed by now, so a reader meets the end of data after the two lines. The
    // caller owns the returned descriptor and has to close it.
    return fds[0];
}

// Returns the runner's result when waiting and 0 otherwise. It throws when the program file is
// missing, when the runner throws, or when a waited-for program fails and has left messages.
uint32_t TPressdeck::Start(const QString& params, bool wait)
{
    const QString path = Unquoted(FExecName);
    if (!QFileInfo(path).isFile())
        throw HbException(QString::fromUtf8(SNieprawidlowaSciezka).arg(FExecName));
    // Made once and kept, because PreviewModalSkipWaiting and SendQuitRequest reach the running
    // program through it.
    if (!FProgram) {
        FProgram = std::make_unique<TProgramRun>();
        FProgram->WaitOptions().SetSleep(500);
        FProgram->WaitOptions().SetWaitEvents(TExecuteWaitOptions{ewoEventMainFormUpdate});
    }
    const QString folder = QFileInfo(path).absolutePath();
    // The print program writes its output and errors into a file of its own
    // (owner-only), never on the editor's screen; what it reports there when
    // it fails is told in the editor.
    QTemporaryFile wyjscie(QDir::tempPath() + QStringLiteral("/pressdeck-XXXXXX.txt"));
    const bool doPliku = wyjscie.open();
    // Without a temporary file the start still goes ahead, but no messages can be read back
    // afterwards.
    FProgram->SetOutputFd(doPliku ? wyjscie.handle() : -1);
    const int credentials = CredentialsPipe();
    // A valid pipe and the switch go together: with -1 the program is started without the
    // credentials switch.
    const QStringList args = PressdeckSplitParams(CommandParams(params, credentials >= 0));
    uint32_t result = 0;
    try {
        if (wait)
            result = FProgram->RunAndWait(path, folder, args, credentials);
        else
            FProgram->Run(path, folder, args, credentials);
    } catch (...) {
        // The runner outlives this call while the temporary file does not, so it must not keep the
        // file's descriptor. The same reset follows a normal return.
        FProgram->SetOutputFd(-1);
        if (credentials >= 0)
            ::close(credentials);
        throw;
    }
    FProgram->SetOutputFd(-1);
    if (credentials >= 0)
        ::close(credentials);
    // The two named results do not come from a program that ran to its end, so the output is
    // searched only for other non-zero results.
    if (wait && doPliku && result != 0 && result != ProgramRunNotStarted && result != ProgramRunSkipped) {
        wyjscie.seek(0);
        QStringList komunikat;
        // Reads at most 64 KB and keeps only lines with the program's prefix; 11 is the length of
        // "pressdeck: ", so "pressdeck: no file" becomes "no file". With no such line the result
        // is just returned.
        for (const QString& linia : QString::fromLocal8Bit(wyjscie.read(64 * 1024)).split(u'\n'))
            if (linia.startsWith(QLatin1String("pressdeck: ")))
                komunikat << linia.mid(11).trimmed();
        if (!komunikat.isEmpty())
            throw HbException(komunikat.join(u'\n'));
    }
    return result;
}

// ---------------------------------------------------------------- registration

void RegisterHbRvUtilsCmdLineFactories()
{
    TContainer& c = GlobalContainer();
    c.RegisterType<IPressdeckDocPreviewData, TPressdeckDocPreviewData>();
    c.RegisterType<IPressdeckDocListPreviewData, TPressdeckDocListPreviewData>();
    c.RegisterType<IPressdeckDocListPreviewDataFactory, TPressdeckDocListPreviewDataFactory>();
    c.RegisterType<IPressdeckDocSendByMailData, TPressdeckDocSendByMailData>();
    // The options are asked at each resolution, so a changed path reaches the next object. Without
    // the options service the path stays empty and the constructor takes its default.
    c.RegisterFactory<IPressdeck>([] {
        QString path;
        if (IPtr<IPressdeckOptions> o = ServiceLocator::TryGetService<IPressdeckOptions>())
            path = o->GetExecName();
        return IPtr<IPressdeck>(new TPressdeck(path));
    });
}
