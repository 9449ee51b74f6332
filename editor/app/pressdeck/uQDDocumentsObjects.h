#pragma once
// Which files of a list Pressdeck opens instead of the editor: electronic
// consignment notes, told by the document id the editor's recogniser finds
// in a file. Those are taken out of the list and handed to Pressdeck in one
// request; the rest stay for the editor.
//
// Ownership: reference counted; the move process holds the recogniser (when
// the program has one), the id set and the hand-over process.

#include "editor/app/AplikIntf.h"
#include "editor/app/pressdeck/uQDCommandsClient.h"
#include "editor/model/uRvDocOperations.h"
#include "enote/recognition/uCommonDocRecognizeXML.h"
#include "framework/HbBoundObject.h"

#include <QSet>

// The document ids whose files and new documents go to Pressdeck.
struct IDocumentsIdMoveToQD : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentsIdMoveToQD)
    virtual void Add(const QString& documentId) = 0;
    virtual bool MoveToQD(const QString& documentId) = 0;
};

// Hands files to Pressdeck.
struct IDocumentsFileLoadInQDProcess : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentsFileLoadInQDProcess)
    virtual void Execute(const QStringList& fileNames) = 0;
};

// Ids compared lower-cased.
class TDocumentsIdMoveToQD : public TInterfacedObject, public virtual IDocumentsIdMoveToQD {
    HB_CLASS(TDocumentsIdMoveToQD, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void Add(const QString& documentId) override { FDocuments.insert(documentId.toLower()); }
    bool MoveToQD(const QString& documentId) override { return FDocuments.contains(documentId.toLower()); }

private:
    QSet<QString> FDocuments;
};

class TDocumentsFileLoadMoveToQDProcess : public TInterfacedObject, public virtual IDocumentsFileLoadMoveToQDProcess {
    HB_CLASS(TDocumentsFileLoadMoveToQDProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // A nil recogniser recognises nothing: every file stays.
    TDocumentsFileLoadMoveToQDProcess(IPtr<IDocumentRecognize> recognize, IPtr<IDocumentsIdMoveToQD> moveToQD,
                                      IPtr<IDocumentsFileLoadInQDProcess> loadProcess);
    // Examines the files last to first; Pressdeck's are taken out and sent
    // in the order met. A file that cannot be opened raises HbException
    // "Wystąpił błąd podczas odczytu pliku:" (the open error inside) and
    // nothing is sent; a file the recogniser refuses stays.
    void Load(QStringList& fileNames) override;

private:
    IPtr<IDocumentRecognize> FDocumentRecognize;
    IPtr<IDocumentsIdMoveToQD> FDocumentsMoveToQD;
    IPtr<IDocumentsFileLoadInQDProcess> FDocumentsLoadProcess;
};

// The recognition the choice uses while the program registers no document
// recogniser of its own: the workbook and carrier-note recognisers, each
// from the start of the stream; the id of the first that knows the content.
// Raises EFileRecognizerError "Nieobsługiwany typ plików: %s" for content
// neither knows.
class TQDDocTypeRecognize : public TInterfacedObject, public virtual IDocumentRecognize {
    HB_CLASS(TQDDocTypeRecognize, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TQDDocTypeRecognize();
    TDocumentRecognizeInfos Recognize(TStream& stream) override;
    QString FindDocId(TStream& stream) override;
    QString FindDocId(const QString& fileName) override;

private:
    QList<IPtr<IHbDocTypeRecognizer>> FRecognizers;
};

class TRVDocumentsFileLoadInQDProcess : public TInterfacedObject, public virtual IDocumentsFileLoadInQDProcess {
    HB_CLASS(TRVDocumentsFileLoadInQDProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRVDocumentsFileLoadInQDProcess(IPtr<IQDCommandsClient> client) : FPressdeckCommands(std::move(client)) {}
    void Execute(const QStringList& fileNames) override { FPressdeckCommands->DocumentsOpen(fileNames); }

private:
    IPtr<IQDCommandsClient> FPressdeckCommands;
};

// A new electronic consignment note is made in Pressdeck: the editor opens
// no window of its own.
class TRvAppELPFormKreator : public TInterfacedObject, public virtual IRvAppFormularzKreator {
    HB_CLASS(TRvAppELPFormKreator, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRvAppELPFormKreator(IPtr<IQDCommandsClient> client) : FPressdeckClient(std::move(client)) {}
    // Sends DocumentNew with the id; no window.
    tv::TWindow* CreateDoc(const QString& dokumentId, int formKind) override;
    // Registers a creator resolved from the container for the id.
    static void Register(const QString& dokumentId);

private:
    IPtr<IQDCommandsClient> FPressdeckClient;
};

// The format of the editor's recognition that knows the e-notes the print
// program opens (they are handed over to it).
IPtr<IDocumentRecognizeFormat> CreateQDDocumentRecognizeFormatELP();

// The client (decorated), the id set (one per program), the move and
// hand-over processes; then the e-note creators for "ltELPDocCountry" and
// "ltELPDocCIM" (when the form-creators registry is there) and the ids that
// go to Pressdeck. After RegisterHbRvUtilsCmdLineFactories.
void RegisterQDDocumentsObjects();
