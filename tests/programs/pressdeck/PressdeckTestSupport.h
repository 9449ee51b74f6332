/*
 * Lets the print program's main window run in a test without a display and without real documents.
 * The file service fake makes report documents and the repository fake makes workbook views; these
 * write what they are asked to one string list that the test owns, so the list shows calls across
 * objects in the order they came. The list is held by reference and must outlive every fake built
 * on it. Documents carry names instead of pages, so an exported file can be compared as plain
 * text.
 */
#pragma once
// What the print program's tests share: a widget application made once per
// process, a private set of special folders, and stand-in services of the
// document layer that log what the main window asks of them.

#include "documents/contract/uDocumentIntf.h"
#include "documents/contract/uDocumentUIIntf.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Streams.h"
#include "printprog/shell/uMainForm.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <sys/stat.h>

#ifndef CARV_QSTRING_PRINTTO
#define CARV_QSTRING_PRINTTO
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in QString's own
// namespace, the global one. The macro around it lets another header bring the same overload
// without a second definition.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
#endif
// A list of a and b prints as [a | b], an empty one as [].
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

// Has to run before the first widget is made; later calls find the application and do nothing. A
// plain QCoreApplication made earlier would also count as present, and widgets can't live on that.
inline void EnsureWidgetTestApp()
{
    if (!QCoreApplication::instance()) {
        // Qt picks its platform plugin while the application is constructed, so the variable must
        // be set first.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps a reference to argc and the argv pointers for its whole life, hence
        // statics rather than locals.
        static int argc = 1;
        static char name[] = "pressdeck-test";
        static char* argv[] = {name, nullptr};
        // never destroyed: Qt's own statics may be gone by the time it would be
        new QApplication(argc, argv);
    }
}

// Ends a program a test started: asked first, then killed.
inline void StopProgram(QProcess& AProgram)
{
    if (AProgram.state() == QProcess::NotRunning)
        return;
    // On Unix this is SIGTERM, which a program may handle to shut down in order; it gets ten
    // seconds before the kill.
    AProgram.terminate();
    if (!AProgram.waitForFinished(10000)) {
        AProgram.kill();
        AProgram.waitForFinished();
    }
}

// The special folders of one test: runtime (0700), config, data, temp.
class TPressdeckFolders {
public:
    // Qt replaces the XXXXXX with random characters, so tests running side by side get separate
    // folders.
    TPressdeckFolders() : FDir(QDir::tempPath() + QStringLiteral("/pressdeck-XXXXXX"))
    {
        // The state folder that ProgramEnvironment names isn't among these: it stays absent until
        // something creates it.
        for (const char* d : {"run", "cfg", "data", "tmp", "work"})
            QDir(FDir.path()).mkpath(QString::fromLatin1(d));
        ::chmod(QFile::encodeName(Path("run")).constData(), 0700);
    }
    // Only joins the text; the path need not exist.
    QString Path(const QString& rel) const { return FDir.path() + u'/' + rel; }
    QString Root() const { return FDir.path(); }
    // AEnvironment with the program's special folders in these.
    QProcessEnvironment ProgramEnvironment(QProcessEnvironment AEnvironment) const
    {
        // The environment came by value, so the caller's copy stays as it was; variables not named
        // here pass through.
        AEnvironment.insert("XDG_RUNTIME_DIR", Path("run"));
        AEnvironment.insert("XDG_CONFIG_HOME", Path("cfg"));
        AEnvironment.insert("XDG_DATA_HOME", Path("data"));
        AEnvironment.insert("XDG_STATE_HOME", Path("state"));
        AEnvironment.insert("TMPDIR", Path("tmp"));
        return AEnvironment;
    }
    // The main window's ini file, as the program keeps it (the main data
    // module's, in the profile's user folder).
    QString Storage() const { return Path("cfg/Velmora/Rv/QDParams.ini"); }
    // Creates missing parent folders and replaces an earlier file of that name. The file is closed
    // on return, so its bytes can be read through the returned path at once.
    QString Touch(const QString& rel, const QByteArray& bytes = "x") const
    {
        const QString p = Path(rel);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return p;
    }

private:
    // Deletes the whole tree when the object goes, so paths handed out are good only during its
    // life.
    QTemporaryDir FDir;
};

// A preview window of one file's document.
class TFakePreview : public QLabel, public IDocumentFileName {
public:
    explicit TFakePreview(const QString& fileName) : QLabel(fileName), FFileName(fileName) {}
    // No interface is given out this way; IDocumentFileName is reached through the C++ type.
    HRESULT QueryInterface(const TGUID&, void**) override { return E_NOINTERFACE; }
    // The constant -1 means no counting: interface pointers to the preview never delete it, and
    // its life is that of an ordinary widget.
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    QString GetFileName() override { return FFileName; }

private:
    QString FFileName;
};

// A report document that logs each operation as "<op> <name>#<n> ...".
class TFakeDocument : public TInterfacedObject, public virtual IDocument {
public:
    // The name is the bare file name and the number: document 2 of /tmp/a.sht is a.sht#2. It stays
    // so for good, as SetDocumentName does nothing and SetFileName changes only the path.
    TFakeDocument(QStringList& log, const QString& fileName, int number)
        : FLog(log), FFileName(fileName), FName(QFileInfo(fileName).fileName() + u'#' + QString::number(number))
    {
    }
    // Both bases declare these three methods; forwarding them gives the object a single
    // implementation, whichever interface it is held by.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    IPtr<IHbDataSetContainer> GetDataContainer() override { return nullptr; }
    IPtr<IDocumentDataAttachments> GetDocumentAttachments() override { return nullptr; }
    bool GetDocumentMaster() override { return false; }
    QString GetDocumentName() override { return FName; }
    QString GetFileName() override { return FFileName; }
    void SetDataContainer(const IPtr<IHbDataSetContainer>&) override {}
    void SetDocumentAttachments(const IPtr<IDocumentDataAttachments>&) override {}
    void SetDocumentMaster(bool) override {}
    void SetDocumentName(const QString&) override {}
    void SetFileName(const QString& v) override { FFileName = v; }
    QString GetKind() override { return QStringLiteral("ltLp"); }
    void SetKind(const QString&) override {}
    bool DocumentAttachmentsOwn() override { return true; }
    void PrepareData() override {}
    // Null until Preview has run, and null again once the widget is deleted.
    QWidget* GetPreviewControl() override { return FPreview; }
    QString GetTitle() override { return FTitle; }
    void SetTemplateSymbol(const QString& v) override { FLog << QStringLiteral("template %1 %2").arg(FName, v); }
    void SetTitle(const QString& v) override { FTitle = v; }
    // Records that the other document's pages were joined to this one. The argument has to be a
    // TFakeDocument, since its private name is read.
    void AssignData(const IPtr<IDocument>& d) override
    {
        auto* other = dynamic_cast<TFakeDocument*>(d.get());
        FLog << QStringLiteral("assign %1 <- %2").arg(FName, other->FName);
        // Only the other's own name is added, not the pages it has gathered itself.
        FPages << other->FName;
    }
    // Creates no file: the name goes to the log with its full path and to the caller's list.
    void ExportToFile(const QString& f, const QString&, const QString& format, QStringList& names) override
    {
        FLog << QStringLiteral("exportfile %1 %2 %3").arg(FName, f, format);
        names << f;
    }
    void ExportToPdfFile(const QString& f) override
    {
        // The folder is left out, so the expected log line doesn't depend on the random temporary
        // path.
        FLog << QStringLiteral("export %1").arg(QFileInfo(f).fileName());
        QFile out(f);
        out.open(QIODevice::WriteOnly);
        // The file holds the gathered names, not PDF data. After a.sht#1 is prepared with clear
        // and assigned b.sht#1, it reads a.sht#1 and b.sht#1 on two lines, which shows both
        // content and order.
        out.write(FPages.join(u'\n').toUtf8());
    }
    void PrepareReport(bool clear, bool threadSafe) override
    {
        // Booleans appear as 1 and 0: a clearing call that isn't thread safe logs "prepare a.sht#1
        // 1 0".
        FLog << QStringLiteral("prepare %1 %2 %3").arg(FName).arg(clear).arg(threadSafe);
        // Clearing starts the pages again with this document alone; without it, names assigned
        // earlier stay.
        if (clear)
            FPages = QStringList{FName};
    }
    void Preview(bool) override
    {
        FLog << QStringLiteral("preview %1").arg(FName);
        // A repeated call is logged again but keeps the same window; a new one is made only if the
        // QPointer has gone null.
        if (!FPreview)
            FPreview = new TFakePreview(FFileName);
    }
    void Print(bool dialog, bool progress, int page) override
    {
        FLog << QStringLiteral("print %1 %2 %3 %4").arg(FName).arg(dialog).arg(progress).arg(page);
    }

private:
    QStringList& FLog;
    QString FFileName;
    QString FName;
    QString FTitle;
    QStringList FPages;
    QPointer<QWidget> FPreview;
};

// Gives `DocsPerFile` documents per file; a file that does not exist fails
// as the real service does (its stream cannot be opened).
class TFakeFileService : public TInterfacedObject, public virtual IQDFileService {
public:
    explicit TFakeFileService(QStringList& log) : FLog(log) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    IDocumentListPtr FileLoad(const QString& name, TQDOpenMode mode, TComponent*) override
    {
        // Logged before the file is opened, so a failed load leaves its line too.
        FLog << QStringLiteral("load %1 %2").arg(QFileInfo(name).fileName(), mode == omEdit ? "edit" : "preview");
        // Throws for a missing file, so neither OnLoad nor the documents follow. The stream stays
        // open until the method returns.
        TFileStream check(name, fmOpenRead | fmShareDenyWrite);
        if (OnLoad)
            OnLoad(name);
        // Documents are numbered from 1; with DocsPerFile at 0 the list is empty, not null.
        auto list = std::make_shared<IDocumentList>();
        for (int i = 1; i <= DocsPerFile; ++i)
            list->append(IPtr<IDocument>(new TFakeDocument(FLog, name, i)));
        return list;
    }
    // Logs "loadstream <file name> <the stream's text>".
    IDocumentListPtr FileLoad(TStream& stream, TQDOpenMode, const QString& name, TComponent*) override
    {
        // Takes what is left from the current position: a stream of 10 bytes standing at 4 gives
        // 6. The name is only a label here; no file is opened and OnLoad isn't called.
        QByteArray bytes(int(stream.Size() - stream.Position()), '\0');
        stream.Read(bytes.data(), bytes.size());
        FLog << QStringLiteral("loadstream %1 %2").arg(QFileInfo(name).fileName(), QString::fromUtf8(bytes));
        auto list = std::make_shared<IDocumentList>();
        for (int i = 1; i <= DocsPerFile; ++i)
            list->append(IPtr<IDocument>(new TFakeDocument(FLog, name, i)));
        return list;
    }
    void FileLoad(const IPtr<IDocument>&, const QString&, TQDOpenMode, const IDocumentListPtr&, TComponent*) override {}
    int DocsPerFile = 1;
    // Runs in the middle of a load by name, after the file has opened and before its documents
    // exist; may be left empty.
    std::function<void(const QString&)> OnLoad;

private:
    QStringList& FLog;
};

// A workbook window per new document.
class TFakeWorkbookView : public TInterfacedObject, public virtual IDocumentWorkbookView {
public:
    // The label shows the id, so a test can tell the windows apart. The owner deletes it as its Qt
    // parent, after which Form returns null.
    TFakeWorkbookView(QStringList& log, const QString& id, QWidget* owner) : FLog(log), FForm(new QLabel(id, owner)) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QWidget* Form() override { return FForm; }
    // Logs the number of elements, not which they are.
    void UpdateView(const QList<TDocumentViewElement>& e) override { FLog << QStringLiteral("update %1").arg(e.size()); }
    void PreviewAdd(QWidget*, bool, const IPtr<IDocumentPrintPreviewProcess>&) override {}
    void ViewConfigRemove() override {}
    void ViewConfigRestore() override {}
    void ViewConfigSave() override {}

private:
    QStringList& FLog;
    QPointer<QWidget> FForm;
};

// Repository and factory are one object, so FactoryGet must come before Produce: it stores the id
// that the next view is made with. A second FactoryGet replaces that id for every factory pointer
// already given out.
class TFakeWorkbookRepo : public TInterfacedObject,
                          public virtual IDocumentWorkBookFactoriesRepo,
                          public virtual IDocumentWorkBookViewFactory {
public:
    explicit TFakeWorkbookRepo(QStringList& log) : FLog(log) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    IPtr<IDocumentWorkBookViewFactory> FactoryGet(const QString& id) override
    {
        FLog << QStringLiteral("new %1").arg(id);
        FId = id;
        return IPtr<IDocumentWorkBookViewFactory>(this);
    }
    // Finds any id, known or not, and logs a "new" line as FactoryGet does.
    bool FactoryFind(const QString& id, IPtr<IDocumentWorkBookViewFactory>& factory) override
    {
        factory = FactoryGet(id);
        return true;
    }
    void FactoryRegister(const QString&, const IPtr<IDocumentWorkBookViewFactory>&) override {}
    void FactoryUnregister(const QString&) override {}
    IPtr<IDocumentWorkbookView> Produce(QWidget* owner) override
    {
        return IPtr<IDocumentWorkbookView>(new TFakeWorkbookView(FLog, FId, owner));
    }

private:
    QStringList& FLog;
    QString FId;
};

// Knows one document type by name, in any letter case; another symbol comes back unchanged, so
// ltLp is named ltLp. Typ finds nothing and leaves its output argument alone.
class TFakeDokumentyInfo : public TInterfacedObject, public virtual IQDDokumentyInfo {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString Nazwa(const QString& t) override
    {
        return t.compare(QLatin1String("ltELPDocCountry"), Qt::CaseInsensitive) == 0 ? QStringLiteral("E-list krajowy") : t;
    }
    int Pozycja(const QString&) override { return 0; }
    bool Typ(const QString&, QString&) override { return false; }
};
