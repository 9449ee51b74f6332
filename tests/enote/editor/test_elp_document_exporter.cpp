// Writing the active note of an e-note workbook as carrier XML into a file:
// the note, the registration kind and the correction the workbook is asked
// for, the file replaced whole, and an export that fails leaving it alone.

#include "enote/editor/uELPDocument.Processes.h"
#include "platform/rtl/Streams.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A workbook of two notes in which the exporter's needs alone have behaviour: ActiveIndex names
// the note and ExportToELP writes it. The other methods are there because the interface demands
// them, and they return empty answers.
class TNotes : public TInterfacedObject, public virtual IDocumentELPWorkbookVM {
public:
    HB_INTERFACED_OBJECT_METHODS
    QStringList Log;
    // When set, ExportToELP throws after it has already written the opening tag.
    bool Fail = false;
    IPtr<IELPShipmentData> DocumentData(int) override { return nullptr; }
    bool DocumentActiveData(IPtr<IELPShipmentData>&) override { return false; }
    QList<IPtr<IELPShipmentData>> DocumentDataArray() override { return {}; }
    void ExportToELP(TStream& s, int index, TELPShipmentRegistrationMethod method, bool correct) override
    {
        // Logs the three arguments as the exporter passed them; the flag prints as 1 or 0, so
        // "export 1 file 1" means note 1, for a file, with the correction on.
        Log << QStringLiteral("export %1 %2 %3").arg(index).arg(method == srmFile ? "file" : "b2b").arg(correct);
        // Written ahead of the Fail check on purpose: a failing export leaves half a document in
        // the stream, here <ELP nr="1"> with no closing tag, and that half must not reach the
        // target file.
        s.WriteBytes(QByteArray("<ELP nr=\"") + QByteArray::number(index) + "\">");
        if (Fail)
            throw Exception(QStringLiteral("note 2 is not valid"));
        s.WriteBytes("</ELP>");
    }
    void Validate(const QList<int>&) override {}
    // The second of two notes. An exporter that took index 0 without asking would show up in the
    // log.
    int ActiveIndex() override { return 1; }
    uint32_t CalcCheckSum() override { return 0; }
    int Count() override { return 2; }
    IPtr<IDocumentNavigated> CreateDocumentNavigated(const IPtr<IHbBooleanResultView>&) override { return nullptr; }
    TDocumentEditData* CreateNewData(bool) override { return nullptr; }
    void ClearReferences() override {}
    void DataClearDocument() override {}
    void DataClearSection() override {}
    void DataCopyDocument() override {}
    void DataCopySection() override {}
    void DataPaste() override {}
    bool DocumentActiveHasSection() override { return false; }
    // The interface wants a reference, so there must be a member for it to refer to; the list
    // stays empty.
    TDocumentEditDataList& DocumentsList() override { return FList; }
    QString FileId() override { return {}; }
    QString FileName() override { return {}; }
    void LoadFromFile(const QString&) override {}
    void LoadFromStream(TStream&, const QString&) override {}
    void Delete(int) override {}
    bool DeleteAllowed(int) override { return false; }
    void First() override {}
    void GotoItem(int) override {}
    void Next() override {}
    void Prior() override {}
    void Last() override {}
    void NavigationChanged() override {}
    void NavigationInfoUpdateAdd(const IPtr<IHbAsceticProcess>&) override {}
    bool PrintData(IPtr<IDocumentPrintData>&) override { return false; }
    bool PrintDataAvailable() override { return false; }
    bool Save() override { return false; }
    void SaveActiveAsDefault() override {}
    bool SaveAs() override { return false; }
    bool SaveRequired() override { return false; }
    void SaveToFile(const QString&) override {}
    void SaveToStream(TStream&) override {}
    bool SaveWarning() override { return false; }
    void UpdateData() override {}
    void UpdateEditData() override {}

private:
    TDocumentEditDataList FList;
};

// Counts how often the exporter tells that a file was written.
class TNotified : public TInterfacedObject, public virtual IHbAsceticProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    int Runs = 0;
    void Execute() override { ++Runs; }
};

QByteArray Read(const QString& name)
{
    QFile f(name);
    // A file that cannot be opened reads as "(none)", which keeps it apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

TEST(ELPDocumentExporter, TheActiveNoteReplacesTheFileWholeOrNotAtAll)
{
    // A folder of its own, removed at the end, so the listing in the last check holds nothing from
    // elsewhere.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.xml"));
    IPtr<TNotes> notes(new TNotes);
    IPtr<TNotified> notified(new TNotified);
    // The exporter gets the process through its interface, while the test keeps its own pointer to
    // read Runs.
    TELPDocumentExporterProcess exporter{IPtr<IHbAsceticProcess>(notified.get())};
    exporter.Execute(IPtr<IDocumentELPWorkbookVM>(notes.get()), file);
    EXPECT_EQ(notes->Log, QStringList({"export 1 file 1"})) << "the active note, for a file, corrected";
    EXPECT_EQ(Read(file), QByteArray("<ELP nr=\"1\"></ELP>"));
    EXPECT_EQ(notified->Runs, 1);

    // The file from the first export now exists, which is the case that matters: a failure has
    // something to spoil.
    notes->Fail = true;
    // The exception must come through to the caller and not be swallowed by the exporter's own
    // tidying up.
    EXPECT_THROW(exporter.Execute(IPtr<IDocumentELPWorkbookVM>(notes.get()), file), Exception);
    EXPECT_EQ(Read(file), QByteArray("<ELP nr=\"1\"></ELP>")) << "the earlier file stays whole";
    // Still the one run from the first export; the notice follows success, not the attempt.
    EXPECT_EQ(notified->Runs, 1) << "nothing to tell";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"list.xml"})) << "no temporary file left";
}

} // namespace
