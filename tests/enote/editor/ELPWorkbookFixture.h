/*
 * Builds a workbook view-model that tests can drive and look into without the real editor. TBook
 * registers the store's services, makes the edit view-model, the export and the document storage,
 * passes them to the view-model, then fills its list and goes to the first note. Its raw pointers
 * reach the concrete types, while the interface references beside them keep the objects alive. The
 * view-model gets its export from a factory that hands out one shared TExport, so the log keeps
 * the stream exports in the order they were asked for.
 */
#pragma once
// An e-note workbook view-model over domestic notes made in code, with an
// edit view-model that holds the edited copy of the active note (as the
// note editor does), the real carrier-XML export and the e-document store.

#include "documents/edit/uDocumentEditVM.Intf.h"
#include "enote/editor/uELPCommonVM.Objects.h"
#include "enote/model/intake/uDocument.Storage.h"
#include "enote/model/intake/uELPIntakeRegistry.h"
#include "enote/model/transfer/uELPCountry.Transfer.h"
#include "enote/model/uELPCountry.Model.h"
#include <functional>

namespace elpfixture {

// The store's classes and recognisers, with the shipped dictionaries of the build.
inline void RegisterStore()
{
    qputenv("HB_APPDIR", QByteArray(CARV_BINARY_DIR));
    RegisterELPIntakeServices();
}

class TEditVM : public TInterfacedObject, public virtual IDocumentEditVM {
public:
    HB_INTERFACED_OBJECT_METHODS
    ~TEditVM() override { delete FEdited; }
    void BeginUpdate() override {}
    void EndUpdate() override {}
    void ClearIndividualData() override {}
    TDocumentEditData* CreateNewData(bool) override { return new TELPCountryData; }
    IPtr<IDocumentWorkbookVM> CreateWorkbook() override { return nullptr; }
    IPtr<IDocumentSectionEditVM> CurrentSection() override { return nullptr; }
    QString DocumentId() override { return QStringLiteral("ltELPDocCountry"); }
    TDocumentEditData* EditDataObject() override
    {
        // Made on the first request, then the same object is returned until the destructor frees
        // it, so edits made through Edited() are still there at the next call.
        if (!FEdited)
            FEdited = new TELPCountryData;
        return FEdited;
    }
    void PostData() override {}
    TELPCountryData* Edited() { return dynamic_cast<TELPCountryData*>(EditDataObject()); }

private:
    TDocumentEditData* FEdited = nullptr;
};

// Writes what the real export writes, except for the notes named in Broken
// (a document the carrier refuses).
class TExport : public TInterfacedObject, public virtual IELPExportProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    TExport() : FReal(new TELPCountryELPExportProcess(nullptr)) {}
    void Execute(const IPtr<XmlDom::IXMLDocument>& AXmlDoc, TELPDocumentData* AData, TELPShipmentRegistrationMethod AMethod,
                 bool ACorrect) override
    {
        FReal->Execute(AXmlDoc, AData, AMethod, ACorrect);
    }
    void Execute(TStream& AStream, TELPDocumentData* AData, TELPShipmentRegistrationMethod AMethod, bool ACorrect) override
    {
        // Logged before the Broken check, so a refused note leaves its line too. The flag prints
        // as a number: a file export of shipment 5 with ACorrect true gives "5 file 1".
        Log << QStringLiteral("%1 %2 %3").arg(AData->ShipmentInfo()->ShipmentId()).arg(AMethod == srmFile ? "file" : "b2b").arg(ACorrect);
        if (Broken.contains(AData)) {
            AStream.WriteBytes("not xml");
            return;
        }
        FReal->Execute(AStream, AData, AMethod, ACorrect);
    }
    QStringList Log;
    // Matched by address: the entry must be the very object handed to Execute, not an equal copy.
    QList<TELPDocumentData*> Broken;

private:
    IPtr<IELPExportProcess> FReal;
};

struct TBook {
    explicit TBook(int ANotes, std::function<IPtr<IELPDocumentValidator>()> AValidator = nullptr)
    {
        RegisterStore();
        Edit = new TEditVM;
        EditRef = IPtr<IDocumentEditVM>(Edit);
        Export = new TExport;
        ExportRef = IPtr<IELPExportProcess>(Export);
        TDocumentWorkbookServices services;
        services.Storage = IPtr<IELPDocumentsStorage>(new TELPDocumentsStorageService);
        // The factory returns the one shared export at each call, so what a test puts in Broken or
        // reads from Log belongs to the export the view-model uses.
        VM = new TELPWorkbookViewModel(EditRef, QStringLiteral("ELPDocCountry"), [e = ExportRef] { return e; },
                                       std::move(AValidator), services);
        VMRef = IPtr<IDocumentELPWorkbookVM>(VM);
        for (int i = 0; i < ANotes; ++i) {
            auto* note = new TELPCountryData;
            note->Consignor()->SetName(QStringLiteral("Nadawca %1").arg(i + 1));
            note->Stations()->Despatch()->SetAdministration(QStringLiteral("51"));
            note->Stations()->Despatch()->SetCode(QStringLiteral("123456"));
            VM->DocumentsList().Add(note);
        }
        // With no notes there is no item to go to, and the list stays empty.
        if (ANotes > 0)
            VM->GotoItem(0);
    }
    TELPCountryData* Note(int AIndex) { return dynamic_cast<TELPCountryData*>(VM->DocumentsList().Items(AIndex)); }
    TELPShipmentInfo* Info(int AIndex) { return Note(AIndex)->ShipmentInfo(); }

    // Members are destroyed in reverse order, so VMRef is let go before ExportRef and EditRef.
    TEditVM* Edit;
    IPtr<IDocumentEditVM> EditRef;
    TExport* Export;
    IPtr<IELPExportProcess> ExportRef;
    TELPWorkbookViewModel* VM;
    IPtr<IDocumentELPWorkbookVM> VMRef;
};

} // namespace elpfixture
