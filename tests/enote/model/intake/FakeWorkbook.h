/*
 * Stands in for an open workbook window where code needs one object that is view, view-model and
 * file name at once. Loading from a stream is real: it goes through the documents storage into
 * Notes, the list that Count and DocumentsList then answer from. Loads and view updates are also
 * written to Log in the order they come, for a test to compare. The remaining methods do nothing
 * or return a fixed empty answer.
 */
#pragma once
// A workbook window for the tests: the view and its view-model in one
// object (the view answers IDocumentWorkbookVM), with a file name.

#include "documents/contract/uDocumentIntf.h"
#include "documents/contract/uDocumentUIIntf.h"
#include "enote/model/intake/uDocument.Storage.h"
#include "framework/HbBoundObject.h"

// A workbook window whose object also answers for its view-model.
class TFakeWorkbook : public TInterfacedObject,
                      public virtual IDocumentWorkbookView,
                      public virtual IDocumentWorkbookVM,
                      public virtual IDocumentFileName {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TFakeWorkbook(const QString& AFileName = QString()) : Name(AFileName) {}
    // Returned by GetFileName only; FileName and FileId of the view-model stay empty whatever is
    // set here.
    QString Name;
    QString GetFileName() override { return Name; }
    QStringList Log;
    TDocumentEditDataList Notes{true};

    QWidget* Form() override { return nullptr; }
    void UpdateView(const QList<TDocumentViewElement>& AElements) override
    {
        // Keeps just the number of elements: an update of two is logged as "UpdateView 2".
        Log << QStringLiteral("UpdateView %1").arg(AElements.size());
    }
    void PreviewAdd(QWidget*, bool, const IPtr<IDocumentPrintPreviewProcess>&) override {}
    void ViewConfigRemove() override {}
    void ViewConfigRestore() override {}
    void ViewConfigSave() override {}
    void LoadFromStream(TStream& AStream, const QString& AFileName) override
    {
        // Logged before the stream is read, so the entry is there even if the loading throws.
        Log << QStringLiteral("Load ") + AFileName;
        TELPDocumentsStorage::Load(Notes, AStream);
    }

    // Fixed at 0 and not tied to Notes, so it is 0 for an empty list too.
    int ActiveIndex() override { return 0; }
    uint32_t CalcCheckSum() override { return 0; }
    int Count() override { return Notes.Count(); }
    IPtr<IDocumentNavigated> CreateDocumentNavigated(const IPtr<IHbBooleanResultView>&) override { return nullptr; }
    // Makes no note; notes get in through LoadFromStream or through the list itself.
    TDocumentEditData* CreateNewData(bool) override { return nullptr; }
    void ClearReferences() override {}
    void DataClearDocument() override {}
    void DataClearSection() override {}
    void DataCopyDocument() override {}
    void DataCopySection() override {}
    void DataPaste() override {}
    bool DocumentActiveHasSection() override { return false; }
    // Hands out the list by reference, so a caller's changes are seen by Count and by the test
    // through Notes.
    TDocumentEditDataList& DocumentsList() override { return Notes; }
    QString FileId() override { return QString(); }
    QString FileName() override { return QString(); }
    // Unlike LoadFromStream, this neither fills Notes nor writes to Log.
    void LoadFromFile(const QString&) override {}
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
    // Reports nothing to save even after notes were loaded or changed.
    bool SaveRequired() override { return false; }
    void SaveToFile(const QString&) override {}
    void SaveToStream(TStream&) override {}
    bool SaveWarning() override { return false; }
    void UpdateData() override {}
    void UpdateEditData() override {}
};

