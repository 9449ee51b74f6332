#pragma once
// Print structures of the international notes until their own sheet layouts
// exist: a sheet print engine that lays a document's fields out as its form
// picture places them (header fields by picture line, table rows one under
// another, rows per page when the kind prints its rows over several pages),
// and a document printer factory that walks documents, copies and pages
// with the print options of the form window.
//
// Ownership: the factories refer to their form window without holding it
// (the window holds the print structures that hold the factories); the
// creator sets the window once it is made. Engines live for one page.

#include "editor/printing/forms/uPrnLN.h"

#include <functional>
#include <map>
#include <vector>

// What the layout prints of a document.
struct TRvUkladTymczasowy {
    // Groups printed on every page; empty: every group not in Wiersze.
    std::vector<int> Naglowek;
    // Row groups: element n of each is row n.
    std::vector<int> Wiersze;
    // Rows of one page (0: all rows on page 1).
    int WierszyNaStrone = 0;
    int Strony = 1;
    // Whether a group prints on the window's sheet kind in use (all when
    // empty).
    std::function<bool(TPrnLN& okno, int grupa)> Filtr;
    // Columns a row group moves right of its picture place (the parts of a
    // number printed apart).
    std::map<int, int> Przesuniecia;
    // The copies a print makes of each document from the copies asked for
    // (the asked ones when empty).
    std::function<int(TPrnLN& okno, int kopie)> Kopie;
};

class TRvInterimSheetFactory : public TInterfacedObject, public virtual IRvSheetPrintFactory {
    HB_CLASS(TRvInterimSheetFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRvInterimSheetFactory(TRvUkladTymczasowy uklad) : FUklad(std::move(uklad)) {}
    void SetForm(TPrnLN* form) { FForm = form; }
    // The page (0-based) of the document.
    IPtr<IRvSheetPrintEngine> CreateEngine(TRvDokDane* ADane, IPtr<IRvPrintQueue> APrintQueue,
                                           int32_t APageIndex) override;
    // Whether rows of the page hold any text.
    bool StronaWypelniona(TRvDokDane& dokument, int strona) const;
    const TRvUkladTymczasowy& Uklad() const { return FUklad; }

private:
    bool Drukowana(int grupa) const;
    TRvUkladTymczasowy FUklad;
    TPrnLN* FForm = nullptr;  // not held
};

class TRvInterimDocumentPrinterFactory : public TInterfacedObject, public virtual IRvDocumentPrinterFactory {
    HB_CLASS(TRvInterimDocumentPrinterFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRvInterimDocumentPrinterFactory(IPtr<TRvInterimSheetFactory> strony) : FStrony(std::move(strony)) {}
    void SetForm(TPrnLN* form) { FForm = form; }
    IPtr<IRvDocumentPrinter> CreatePrinter(IPtr<IRvPrintQueue> APrintQueue,
                                           IPtr<IRvSheetPrintFactory> APrintSheetEngineFactory) override;
    bool GetMarginForNextPages() override { return FMarginForNextPages; }
    void SetMarginForNextPages(bool AValue) override { FMarginForNextPages = AValue; }

private:
    IPtr<TRvInterimSheetFactory> FStrony;
    TPrnLN* FForm = nullptr;  // not held
    bool FMarginForNextPages = false;
};

// The print structures of a kind over the layout: with `drukarka` the
// document printer lays the pages out (forms without a print of their
// own); without it the form runs the engine from its own print. The
// sheet options are the generic ones of the document id.
struct TRvStrukturyTymczasowe {
    IPtr<IRvDocumentPrintStructures> Struktury;
    IPtr<TRvInterimSheetFactory> Strony;
    IPtr<TRvInterimDocumentPrinterFactory> Drukarka;
    // Tells the factories their window.
    void UstawFormularz(TPrnLN* form);
};
TRvStrukturyTymczasowe RvStrukturyTymczasowe(const QString& dokumentId, TRvUkladTymczasowy uklad, bool drukarka);
