#pragma once
// The registrations of the editor's e-document formats (uRvDocELP.h), kept
// apart so that a composition root includes no sheet converter headers.

struct IDocumentRecognizeSetup;

// The six formats and their factories, the six stream converters and their
// factories, under their service ids. The converters take the sheet
// services (RegisterSheetServices) and the workbook reader
// "IID_RV_DOKUMENTY_ODCZYT_DANYCH_SHT" when they are made, not here.
void RegisterRvDocELPTypes();

// Into the recognition, in the order a file is tried: the departure
// domestic, CIM and SMGS formats over one departure recogniser, then the
// arrival domestic, CIM and SMGS formats over one arrival recogniser. The
// composition root calls it after the workbook format and before the DBF
// one.
void RegisterRvDocELPRecognizers(IDocumentRecognizeSetup& ASetup);
