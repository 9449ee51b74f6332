#pragma once
// The R27 notice as a document kind of the print program: its data
// factory, edit view-model, loaders, generation services and registries.
// The windows (editor, wizard) come from the windows library's own
// registration, which runs this one first.
//
// Ownership: the container owns what it makes; the preview loader keeps
// only the file service.

#include "enote/model/intake/uDocument.Storage.h"

// A saved notice shown as print: its sheets as the print data of "R27v2"
// handed to the file service, every sheet a page.
class TDocumentR27LoaderSHTPreview : public TELPDocumentLoaderEditBase {
    HB_CLASS(TDocumentR27LoaderSHTPreview, TELPDocumentLoaderEditBase)
public:
    explicit TDocumentR27LoaderSHTPreview(const IPtr<IQDFileService>& AFileService) : FFileService(AFileService) {}
    void Execute(TStream& AStream, const QString& AFileName, const QString& AFilterClassName, TComponent* AOwner) override;

private:
    IPtr<IQDFileService> FFileService;
};

void RegisterDocumentR27Factories();
