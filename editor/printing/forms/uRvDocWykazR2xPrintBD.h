#pragma once
// The R27 and R28 wagon lists ("R27", "R28") on their pre-printed forms:
// the header, the box of planned wagon handling, the wagon lines (R27 31,
// R28 the seven that fit above its counts) and the footer with the wagon
// counts. R27 is one page; an R28 notice whose rows run past the seventh
// continues on further forms, seven rows a form, so no typed row is lost
// and nothing prints below the six-inch form's counts.
//
// Ownership: the engine factory lives with the window's print structures;
// engines live for one page and own their items.

#include "editor/printing/forms/uRvDocPrintClasses.h"
#include "editor/printing/forms/uRvDocWykazR2xPrintOptions.h"

class TRvDocPrintWykazR2xBellerFactory : public TRvSheetPrintFactoryBase, public virtual IRvSheetPrintFactory {
    HB_CLASS(TRvDocPrintWykazR2xBellerFactory, TRvSheetPrintFactoryBase)
public:
    RV_PRINT_OBJECT_METHODS
    using TRvSheetPrintFactoryBase::TRvSheetPrintFactoryBase;
};

class TRvDocPrintWykazR27BellerFactory : public TRvDocPrintWykazR2xBellerFactory {
    HB_CLASS(TRvDocPrintWykazR27BellerFactory, TRvDocPrintWykazR2xBellerFactory)
public:
    static constexpr int32_t Wagonow = 31;
    TRvDocPrintWykazR27BellerFactory(IPtr<IRvSheetPrinter> APrinter, IPtr<IRvWydrukR27BellerPrintOptions> AOptions,
                                     IPtr<IRvDocPrintOptionsInfo> ADocOptions)
        : TRvDocPrintWykazR2xBellerFactory(std::move(APrinter), std::move(ADocOptions)), FOptions(std::move(AOptions))
    {
    }
    IPtr<IRvSheetPrintEngine> CreateEngine(TRvDokDane* ADane, IPtr<IRvPrintQueue> APrintQueue,
                                           int32_t APageIndex) override;
    // The counts joined by "/", without a trailing one.
    QString TekstIlosci(TRvDokDane* ADane);
    // Y of wagon line n: 63 and 64 tenths of a millimetre by turns.
    static int32_t WierszY(int32_t ANumer) { return 780 + 63 * (ANumer - 1) + (ANumer - 1) / 2; }

private:
    IPtr<IRvWydrukR27BellerPrintOptions> FOptions;
};

class TRvDocPrintWykazR28BellerFactory : public TRvDocPrintWykazR2xBellerFactory {
    HB_CLASS(TRvDocPrintWykazR28BellerFactory, TRvDocPrintWykazR2xBellerFactory)
public:
    TRvDocPrintWykazR28BellerFactory(IPtr<IRvSheetPrinter> APrinter, IPtr<IRvWydrukR28BellerPrintOptions> AOptions,
                                     IPtr<IRvDocPrintOptionsInfo> ADocOptions)
        : TRvDocPrintWykazR2xBellerFactory(std::move(APrinter), std::move(ADocOptions)), FOptions(std::move(AOptions))
    {
    }
    IPtr<IRvSheetPrintEngine> CreateEngine(TRvDokDane* ADane, IPtr<IRvPrintQueue> APrintQueue,
                                           int32_t APageIndex) override;
    QString TekstIlosci(TRvDokDane* ADane);
    static int32_t WierszY(int32_t ANumer) { return 780 + 64 * (ANumer - 1); }
    // The wagon lines of one form: those whose Y lies above the counts text.
    static constexpr int32_t WierszyNaStronie = 7;
    static_assert(780 + 64 * (WierszyNaStronie - 1) < 1220 && 780 + 64 * WierszyNaStronie >= 1220);
    // Whether row n holds anything the wagon line prints.
    static bool WierszWypelniony(TRvDokDane* ADane, int32_t ANumer);

private:
    IPtr<IRvWydrukR28BellerPrintOptions> FOptions;
};

// The forms of one R28 notice: the first always, each further one while a
// row of its seven or of a later form holds data.
class TRvSheetPrintPageInfoR28 : public TRvSheetPrintPageInfoBase {
    HB_CLASS(TRvSheetPrintPageInfoR28, TRvSheetPrintPageInfoBase)
public:
    // enough forms for the rows any R28 structure may hold
    TRvSheetPrintPageInfoR28() : TRvSheetPrintPageInfoBase(15) {}
    bool PrintPage(TRvDokDane* AItem, int32_t APage) override;
};
