#pragma once
// The CIM note's edit view-model the section forms and the wagons grid are
// tested on, from the note's own registrations.

#include "enote/cim/uELPCIM.Model.h"
#include "enote/cim/uELPCIM.Transfer.h"
#include "enote/cim/vm/uELPCIMVM.Objects.h"
#include "enote/editor/uELPCommonVM.Objects.h"
#include "enote/model/transfer/uELPCommon.TransferParts.h"
#include "framework/HbXMLSerializerOXml.h"
#include "platform/di/Container.h"
#include <QFile>
#include <pugixml.hpp>

namespace cimtest {

// The note's model, transfer and view-model registrations, then its edit
// view-model holding the full note as the store keeps it (fixture full.xml);
// null when the view-model is not the note's or the fixture cannot be read.
inline IPtr<TELPCIMEditViewModel> FullNoteEditViewModel()
{
    RegisterELPCIMModelTypes();
    RegisterELPCIMTransferServices();
    RegisterELPCIMViewModelTypes();
    GlobalContainer().RegisterFactory<IDocumentELPWorkbookVMFactory>(
        [] { return IPtr<IDocumentELPWorkbookVMFactory>(new TELPWorkbookViewModelFactory); });
    GlobalContainer().RegisterInstance<IQDELPTransferOptions>(ELPTransferOptionsDefaults());
    IPtr<IELPCIMEditVM> vm = ServiceLocator::GetService<IELPCIMEditVM>();
    IPtr<TELPCIMEditViewModel> out(dynamic_cast<TELPCIMEditViewModel*>(vm.get()));
    QFile f(QStringLiteral(CARV_FIXTURES_DIR "/enote/cim/full.xml"));
    if (!out || !f.open(QIODevice::ReadOnly))
        return IPtr<TELPCIMEditViewModel>();
    pugi::xml_document xml;
    THbXMLSerializer::LoadDocument(xml, f.readAll());
    THbXMLSerializerCore::ReadPublished(xml.document_element(), out->EditData(), THbXMLPublishedRead{});
    return out;
}

} // namespace cimtest
