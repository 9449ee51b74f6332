#pragma once
// The document type catalogue as one reviewed table: for every document id
// the family unit that registers it, its notepad (caption and command), the
// prefix of its raw print files, and the classes the editor finds for it by
// the id (form creator, DBF reader, data info, weight import). The family
// units (uRvDoc<Family>Factories) register their rows' notepads and
// prefixes from this table and their creators in code; the catalogue test
// checks every row against what the registries answer.
//
// Ownership: the table is constant data. Notepad processes belong to the
// command executor, prefixes to the prefix map; the creators' register
// objects are returned to the composition root, which keeps them for the run.

#include "editor/printing/forms/uLeglN.h"

#include <QString>
#include <vector>

// The family units, in the order the composition root calls them.
enum class TRvDocRodzina {
    Legacy,  // creators of the legacy form units, registered by RegisterRvLegacyForms
    SMGS,
    PKPCargoLP,
    NLCDC,
    KolTar,
    BalticRail,
    R2X,
    WykazR2x,
    R16,
    SAD,
    Dyspozycja,
    CTL,
    CMR,
    CIECH,
    CIMSMGS,
    LTE,
    EccoRail,
    KolPrem,
    Lotos,
    NKCDC,
    CIT14,
    R7,
    Olavion,
    OrlenKoltrans,
    FDMRew,
    CIM2006,
    CIM2000,
};

struct TRvDocKatalogPozycja {
    const char* Id;         // the document id, exact
    TRvDocRodzina Rodzina;  // the unit that registers the notepad and prefix
    const char* Notatnik;   // notepad caption (UTF-8); null: no notepad
    int32_t Komenda;        // its text-UI command number
    const char* Prefiks;    // print-file prefix; null: the map's default "Rv"
    const char* Kreator;    // class of the form creator; null: the default creator
    const char* CzytnikDbf; // class of the DBF reader; null: none
    const char* DaneInfo;   // class of the data info; null: none
    const char* ImportWagi; // class of the weight-import process; null: none
};

// Every row, the empty id (the default creator) first.
const std::vector<TRvDocKatalogPozycja>& RvDocKatalog();
const TRvDocKatalogPozycja* RvDocKatalogPozycja(const QString& AId);

// The print-file prefix map's name and the command executor's name.
inline const QString RV_DOCUMENT_USB_FILENAME_PREFIX = QStringLiteral("RV_DOCUMENT_USB_FILENAME_PREFIX");

// True the first time a unit asks for its name in the current container:
// a unit registers once however often it is called (tests that clear the
// container register anew).
bool RvKatalogPierwszyRaz(const char* AUnit);

// The notepads of a family's rows: a process of the notepad process factory
// per row, under the row's command in the command executor.
void RvKatalogNotatniki(TRvDocRodzina ARodzina);
// The prefixes of a family's rows. A second prefix for one id raises.
void RvKatalogPrefiksy(TRvDocRodzina ARodzina);

// A creator kept in the registry under the id while the returned object lives.
IPtr<TRvAppFormRegister> RvKatalogKreator(IRvAppFormularzKreator* AKreator, const char* AId);

using TRvAppFormRegisters = std::vector<IPtr<TRvAppFormRegister>>;
