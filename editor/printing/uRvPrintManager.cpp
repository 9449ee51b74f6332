/*
 * Runs a print job from queued units to bytes at their destination. PrintPrepareBegin has to come
 * first: it empties the queue and the buffer, readies the spool file and creates the driver over
 * that buffer. ProcessData decodes the queue through the driver and copies the buffer to the
 * spool; Print then writes the same buffer to a port or file and releases the driver. The spool
 * file stays open and locked from the first job until the manager is destroyed.
 */
#include "editor/printing/uRvPrintManager.h"
#include "editor/printing/uRvPrintTranscript.h"
#include "editor/model/uRvAppIntf.h"
#include "platform/di/Container.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtti/Rtti.h"
#include "textui/MsgBox.h"
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TPrintOptions::TPrintOptions() : FDriverOptions(new TPrintDriverOptions) {}

TPrintOptions::~TPrintOptions()
{
    delete FDriverOptions;
}

// The driver options are copied into the object the target already has, never by pointer, because
// each TPrintOptions deletes its own. A target of another class is left to the base class.
void TPrintOptions::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TPrintOptions*>(dest)) {
        d->DriverId = DriverId;
        d->PrintFileName = PrintFileName;
        d->PrintBufferFileName = PrintBufferFileName;
        d->MarginLeft = MarginLeft;
        d->MarginRight = MarginRight;
        d->Destination = Destination;
        d->FDriverOptions->Assign(FDriverOptions);
        return;
    }
    TPersistent::AssignTo(dest);
}

// Ports count from 1 but the devices from 0, so port 1 falls back to /dev/lp0. The fallback also
// serves when there is no profile service, no ini file or only blanks under the key.
QString RvPrintPortDevice(int APort)
{
    const QString fallback = QStringLiteral("/dev/lp%1").arg(APort - 1);
    IPtr<IRvAppParametryPliki> pliki = ServiceLocator::TryGetService<IRvAppParametryPliki>();
    if (!pliki)
        return fallback;
    const QString ini = pliki->GetPlikNazwaRvIni();
    if (ini.isEmpty() || !QFile::exists(ini))
        return fallback;
    TMemIniFile f(ini);
    const QString v = f.ReadString(QStringLiteral("Druk"), QStringLiteral("LPT%1").arg(APort), QString()).trimmed();
    return v.isEmpty() ? fallback : v;
}

// ---------------------------------------------------------------- manager

TPrintManager::TPrintManager()
    : FPrintOptions(std::make_unique<TPrintOptions>()),
      FPrintQueueIntf(new TPrintQueueDecorator(&FPrintQueue))
{
}

TPrintManager::~TPrintManager()
{
    // The driver was given the buffer's address, and members are destroyed in reverse order, the
    // buffer before this reference. Releasing it here lets the driver go while the buffer still
    // exists.
    FPrintDriverIntf = nullptr;
    FPrintDriver = nullptr;
    if (FSpoolFd >= 0) {
        ::close(FSpoolFd);
        QFile::remove(FSpoolName);
    }
}

IPtr<IRvAppPrintDriverSupports> TPrintManager::GetPrintDriver()
{
    IPtr<IRvAppPrintDriverSupports> s;
    if (FPrintDriver)
        Supports<IRvAppPrintDriverSupports>(FPrintDriverIntf, &s);
    return s;
}

void TPrintManager::PrintPrepareBegin()
{
    FPrinting = true;
    FPrintBuffer.Clear();
    // a job starts from an empty queue: what a code 9 left of an earlier job is dropped
    FPrintQueue.Clear();
    // The spool name is read only when no spool is open, so a later change of PrintBufferFileName
    // does not move an open spool.
    if (FSpoolFd < 0) {
        const QString name = FPrintOptions->PrintBufferFileName;
        // Opened without O_TRUNC on purpose: the file is emptied only once the lock is held, so a
        // spool in use by another process keeps its contents.
        const int fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            throw EFCreateError(QStringLiteral("Cannot create file \"%s\". %s"),
                                {name, QString::fromLocal8Bit(std::strerror(errno))});
        // other processes are kept from writing into the spool of this run
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Saved first because close may overwrite errno.
            const int err = errno;
            ::close(fd);
            throw EFCreateError(QStringLiteral("Cannot create file \"%s\". %s"),
                                {name, QString::fromLocal8Bit(std::strerror(err))});
        }
        FSpoolFd = fd;
        FSpoolName = name;
    }
    // Truncating does not move the file offset; without the seek a second job would write at the
    // old position and leave a gap of zeros before its data.
    if (::ftruncate(FSpoolFd, 0) != 0 || ::lseek(FSpoolFd, 0, SEEK_SET) < 0)
        throw EWriteError(QStringLiteral("Stream write error"));
    // Drops the driver of an earlier job that never reached its end. This also clears FPrinting,
    // which is why it is set again below.
    PrintDone();
    FPrinting = true;
    FQueueFileName = qEnvironmentVariable("CARV_PRINT_QUEUE_FILE");
    if (!FQueueFileName.isEmpty()) {
        QFile tap(FQueueFileName);
        if (!tap.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw EFCreateError(QStringLiteral("Cannot create file \"%s\". %s"), {FQueueFileName, tap.errorString()});
    }
    // The raw pointer is only for calls; the interface reference filled in here keeps the driver
    // alive. The options have to be set before PrintBefore, the driver's first step of the job.
    FPrintDriver = CreatePrintDriver(FPrintOptions->DriverId, &FPrintBuffer, FPrintDriverIntf);
    FPrintDriver->SetPrintOptions(FPrintOptions->DriverOptions());
    FPrintDriver->PrintBefore();
}

void TPrintManager::PrintPrepareEnd()
{
    if (FPrintDriver)
        FPrintDriver->PrintAfter();
}

void TPrintManager::CopyToSpool()
{
    if (FSpoolFd < 0)
        return;
    const QByteArray& data = FPrintBuffer.Data();
    qsizetype done = 0;
    while (done < data.size()) {
        // A write may take only part of the data, so the loop goes on from the count reached; an
        // interrupted call is repeated.
        const ssize_t n = ::write(FSpoolFd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw EWriteError(QStringLiteral("Stream write error"));
        done += n;
    }
}

void TPrintManager::ProcessData()
{
    if (FPrintDriver) {
        // Decoding consumes the queue, so its units are copied beforehand when they are to be
        // logged. With 10 units before and 3 left after a code 9, the first 7 are appended to the
        // file.
        const QString units = FQueueFileName.isEmpty() ? QString() : FPrintQueue.Peek();
        PrintQueueDecode(FPrintQueue, *FPrintDriver);
        if (!FQueueFileName.isEmpty()) {
            // what a code 9 left stays for the next decoding
            const QByteArray bytes = PrintQueueFileBytes(units.left(units.size() - FPrintQueue.Count()));
            QFile tap(FQueueFileName);
            if (!tap.open(QIODevice::Append) || tap.write(bytes) != bytes.size())
                throw EWriteError(QStringLiteral("Stream write error"));
        }
    }
    CopyToSpool();
}

void TPrintManager::PrintData()
{
    const TPrintDestination d = FPrintOptions->Destination;
    // The three ports come first in the enumeration, so pdLPT2 with value 1 becomes port 2.
    const bool port = d <= pdLPT3;
    const QString target = port ? RvPrintPortDevice(int(d) + 1) : FPrintOptions->PrintFileName;
    std::unique_ptr<TFileStream> out;
    try {
        out = std::make_unique<TFileStream>(target, fmCreate);
    } catch (const EFCreateError& e) {
        if (port)
            throw HbException(QStringLiteral("Wystąpił błąd podczas próby wysłania wydruku do portu: %s"),
                              {QStringLiteral("LPT%1:").arg(int(d) + 1)});
        if (d == pdFile || d == pdRawport)
            throw HbException(QStringLiteral("Wystąpił błąd podczas próby wysłania wydruku do pliku: %s"), {target});
        // Reached for the destinations that are neither a port, a file nor the raw service; the
        // original error is kept as the inner exception.
        HbException wrapped(QStringLiteral("Podczas tworzenia strumienia wydruku wystąpił błąd: "));
        wrapped.SetInnerException(e.Clone());
        throw wrapped;
    }
    const QByteArray& data = FPrintBuffer.Data();
    out->WriteBuffer(data.constData(), data.size());
}

void TPrintManager::Print()
{
    // The buffer has to be written out first, since the raw service is handed the name of the file
    // this call creates.
    PrintData();
    if (FPrintOptions->Destination == pdFile) {
        const QString text = QStringLiteral("\003Drukowanie zakończono");
        if (OnInformation)
            OnInformation(text);
        else
            tv::MessageBox(text, {}, tv::mfInformation | tv::mfOKButton);
    } else if (FPrintOptions->Destination == pdRawport) {
        ResolveAppRawport()->PrintFile(FPrintOptions->PrintFileName);
    }
    PrintDone();
}

// Buffer, queue, options and spool are left as they are, so the bytes of the job can still be
// read. Calling it twice does no harm.
void TPrintManager::PrintDone()
{
    FPrintDriver = nullptr;
    FPrintDriverIntf = nullptr;
    FPrinting = false;
}

int32_t TPrintManager::USBNrWydruku()
{
    // Numbers run from 1 to 9999: the first call gives 1, and the call after 9999 reaches 10000
    // and gives 1 again.
    if (++FUSBNrWydruku > 9999)
        FUSBNrWydruku = 1;
    return FUSBNrWydruku;
}

bool TRvAppPrintDriverSupportsFactory::InitDriverSupport(uint16_t ADriverId,
                                                         IPtr<IRvAppPrintDriverSupports>& ADriverInfo)
{
    IPtr<IInterface> intf;
    // The driver is made without a buffer, only to be asked for its interface. The local reference
    // holds it during the query, and a driver lacking the interface leaves ADriverInfo empty and
    // gives false.
    CreatePrintDriver(ADriverId, nullptr, intf);
    ADriverInfo = nullptr;
    return Supports<IRvAppPrintDriverSupports>(intf, &ADriverInfo);
}

IPtr<IRvAppPrintManager> ResolveAppPrintManager()
{
    return ServiceLocator::GetService<IRvAppPrintManager>();
}

IPtr<IRvPrintDriverInfo> ResolvePrintDriverInfo()
{
    return ServiceLocator::GetService<IRvPrintDriverInfo>();
}

IPtr<IRvAppRawport> ResolveAppRawport()
{
    return ServiceLocator::GetService<IRvAppRawport>();
}

void RegisterRvPrintManagerTypes()
{
    // Being a singleton matters here: code that fills the queue and code that prints it must
    // resolve the same manager.
    GlobalContainer().RegisterType<IRvAppPrintManager, TPrintManager>().AsSingleton();
    GlobalContainer().RegisterType<IRvAppPrintDriverSupportsFactory, TRvAppPrintDriverSupportsFactory>().AsSingleton();
}
