#pragma once
// How a library asks for the program's PDF writer without linking it: the
// program registers one factory in its service container at start-up, and
// code below the print program (the editor's reports) makes filters through
// it. Without a registered factory nothing can write PDF.
//
// Ownership: each call hands the caller a new filter it owns.

#include "platform/report/ExportFilter.h"
#include "platform/rtti/Interfaces.h"

#include <functional>
#include <memory>

struct IfrxPDFExportFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IfrxPDFExportFactory)
    // A new PDF export filter whose document names that author and subject.
    virtual std::unique_ptr<TfrxCustomExportFilter> CreatePDFExport(const QString& author, const QString& subject) = 0;
};

// A factory over a function, for the composition root.
IPtr<IfrxPDFExportFactory> frxPDFExportFactory(
    std::function<std::unique_ptr<TfrxCustomExportFilter>(const QString& author, const QString& subject)> make);
