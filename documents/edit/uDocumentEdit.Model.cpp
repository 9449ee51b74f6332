#include "documents/edit/uDocumentEdit.Model.h"

void TStructBase::DataCopy(IHbRvDataSections*, const QString&, int) {}

void RegisterDocumentEditModelTypes() { ClassRegistrar<TStructBase>(); }
