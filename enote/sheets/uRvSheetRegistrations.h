#pragma once
// The sheet conversion's one registration function, called from both
// programs' composition roots: the readers of carrier XML and arrival
// documents, the converters under their service ids (each resolution a new
// converter with a new collector), the data-folder dictionaries, the
// collectors and the print loaders of carrier documents.
void RegisterSheetServices();
