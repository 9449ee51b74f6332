#pragma once
// The carrier commands' processes: writing the active note of an e-note
// workbook as carrier XML into a file, and the connection test of the
// settings page (log in, read the service's version, tell the user).
//
// Ownership: reference counted; each holds the processes and factories it
// is given, the test also its own connection options.

#include "enote/model/uELPDocument.Intf.h"
#include "framework/HbProcesses.h"

class TELPDocumentExporterProcess : public TInterfacedObject, public virtual IELPDocumentExporter {
    HB_CLASS(TELPDocumentExporterProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TELPDocumentExporterProcess(const IPtr<IHbAsceticProcess>& ANotification = nullptr) : FNotification(ANotification) {}
    // The active note as carrier XML for a file registration, text
    // corrected; the file is replaced whole or left as it was. Then the
    // notification runs.
    void Execute(const IPtr<IDocumentELPWorkbookVM>& AWorkbook, const QString& AFileName) override;

private:
    IPtr<IHbAsceticProcess> FNotification;
};

struct IELPB2BConnectionFactory;
struct IHbMessageViewFactory;
struct IHbProgressGroup;

inline const QString SELPConnectionTestInfo = QStringLiteral("Test połączenia z systemem ELP...");
inline const QString SELPConnectionNoVersion = QStringLiteral("Nie udało się nawiązać połączenia z systemem ELP.");
inline const QString SELPConnectionVersion = QStringLiteral("Nawiązano połączenie z systemem ELP wersja: %s");
inline const QString SELPConnectionLoginError = QStringLiteral(
    "Podczas łączenia z systemem ELP wystąpił błąd: \r\n%s\r\n\r\nSprawdź czy dane logowania do ELP w ustawieniach programu są poprawne.");

class TELPSystemConnectionTestProcess : public TInterfacedObject, public virtual IELPSystemConnectionTestProces {
    HB_CLASS(TELPSystemConnectionTestProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // Without a message factory the outcome is not shown (the caller reads
    // LastVersion).
    TELPSystemConnectionTestProcess(const IPtr<IELPB2BConnectionFactory>& AConnections,
                                    const IPtr<IHbMessageViewFactory>& AMessages);
    void ProgressAdd(const IPtr<IHbProgress>& AProgress) override;
    IPtr<IELPSystemConnectionOptionsData> ConnectionOptions() override { return FOptions; }
    // Three steps: log in with the options, read the version, tell it. A
    // refused login raises SELPConnectionLoginError with the carrier's
    // message, an empty version SELPConnectionNoVersion; the progress stops
    // in every case.
    void Execute() override;
    const QString& LastVersion() const { return FLastVersion; }

private:
    IPtr<IELPB2BConnectionFactory> FConnections;
    IPtr<IHbMessageViewFactory> FMessages;
    IPtr<IELPSystemConnectionOptionsData> FOptions;
    IPtr<IHbProgressGroup> FProgress;
    QString FLastVersion;
};

void RegisterELPDocumentProcessTypes();
