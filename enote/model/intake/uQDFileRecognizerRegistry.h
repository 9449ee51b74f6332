#pragma once
// Builds the program's recognition chain once: workbooks ("%s"), carrier
// e-consignment notes ("ELP_%s"), carrier arrival documents ("ELP_ARR_%s")
// over the document-kind table, then legacy DBF files. The service and the
// table come from the service locator (IQDDocRecognizerService,
// IQDDocumentIdToTypeAndFilter), registered by the composition root.

#include "enote/recognition/uCommonDocRecognizeXML.h"

// A call that finds the service's chain built already adds nothing.
void RegisterRecognizeServices();
