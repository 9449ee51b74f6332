/*
 * Holds one table describing the document kinds and feeds parts of it into the container's
 * registries. Each family's registration function first asks RvKatalogPierwszyRaz whether it is
 * the first call, then lets RvKatalogNotatniki add the notepad commands and RvKatalogPrefiksy the
 * file name prefixes of the entries of that family. A null text in an entry means that the
 * document has no such part and the matching step passes over it. The creator, reader, data info
 * and import columns hold class names as text, which nothing here turns into objects.
 */
#include "editor/printing/forms/uRvDocKatalog.h"

#include "editor/app/uRvAppFormularzeFabryka.h"
#include "editor/app/uRvDocumentNotepadEditShow.h"
#include "editor/model/uRvDocumentsList.h"
#include "framework/HbExcept.h"
#include "platform/di/Container.h"
#include "textui/App.h"

namespace {

using R = TRvDocRodzina;

// The catalogue by document id. Columns: id, unit, notepad caption and
// command, prefix, creator, DBF reader, data info, weight import.
const std::vector<TRvDocKatalogPozycja> kKatalog = {
    {"", R::Legacy, nullptr, 0, nullptr, "TRvAppFormKreatorDokument", nullptr, nullptr, nullptr},
    {"LP", R::PKPCargoLP, "Notatnik listu polskiego", 3401, "Lp", "TRvAppFormKreatorListPolski",
     "TDocumentDbfReaderLP", nullptr, nullptr},
    {"LP_ZAL", R::PKPCargoLP, "Notatnik załącznika polskiego", 3042, "Zal", "TRvAppFormKreatorListPolskiZalacznik",
     nullptr, nullptr, nullptr},
    {"LP_ZAL2002", R::PKPCargoLP, "Notatnik załącznika polskiego wzór 2002", 3429, "Zal",
     "TRvAppFormKreatorListPolskiZalacznik2002", "TDocumentDbfReaderLPZ2002", nullptr, nullptr},
    {"LP_ZalUTI", R::PKPCargoLP, "Notatnik załącznika kontenerów", 3043, "ZlKn",
     "TRvAppFormKreatorListPolskiZalacznikUTI", nullptr, nullptr, nullptr},
    {"PMTWykaz", R::PKPCargoLP, nullptr, 0, nullptr, "TRvAppFormKreatorListPMTZalacznik", nullptr, nullptr, nullptr},
    {"SMGS", R::SMGS, "Notatnik SMGS", 3404, "Smgs", "TRvAppFormKreatorListSMGS", "TDocumentDbfReaderSMGS", nullptr,
     nullptr},
    {"SMGS_ZAL", R::SMGS, "Notatnik załącznika SMGS", 3428, "ZlSM", "TRvAppFormKreatorListSMGSZalacznik", nullptr,
     nullptr, nullptr},
    {"SMGS2015", R::SMGS, "Notatnik SMGS 2015", 2411, "Smgs", "TRvAppFormKreatorListSMGS2015", nullptr, nullptr,
     nullptr},
    {"SMGS2015_Zal", R::SMGS, nullptr, 0, "ZlSM", "TRvAppFormKreatorListSMGS2015Zalacznik", nullptr, nullptr, nullptr},
    {"SMGS2015_ZalUTI", R::SMGS, nullptr, 0, "ZlSM", "TRvAppFormKreatorListSMGS2015ZalacznikUTI", nullptr, nullptr,
     nullptr},
    // the CIM 2000 note: no window of its own, its old files read
    {"CIM2000", R::CIM2006, nullptr, 0, "Cim", nullptr, "TDocumentDbfReaderCIM2000", nullptr, nullptr},
    {"CIM2006", R::CIM2006, "Notatnik CIM 2006", 3441, "Cim", "TRvAppFormKreatorListCIM2006",
     "TDocumentDbfReaderCIM2006", nullptr, nullptr},
    {"WCIM_2000", R::CIM2000, "Notatnik załącznika CIM 2000", 3409, "ZlCM", "TRvAppFormKreatorListCIM2000Annex",
     nullptr, "TRvDokCIM2000Zal_DataInfo", "TRvDocCIM2000Zal_ImportWeightDataProcess"},
    {"WCIM_2006", R::CIM2006, "Notatnik CIM 2006 - wykaz wagonów", 3443, "ZlCM", "TRvAppFormKreatorListCIM2006Annex",
     "TDocumentDbfReaderWCIM2006", "TRvDokCIM2006Zal_DataInfo", "TRvDocCIM2006Zal_ImportWeightDataProcess"},
    {"CIM2006_ZalB", R::CIM2006, "Notatnik CIM 2006 - wykaz wagonów B", 3430, nullptr, nullptr, nullptr,
     "TRvDokCIM2006Zal_DataInfo", "TRvDocCIM2006Zal_ImportWeightDataProcess"},
    {"NLCDC", R::NLCDC, "Notatnik listu ČD Cargo", 3553, "NLCDC", "TRvAppFormKreatorNLCDC", nullptr, nullptr, nullptr},
    {"VVZCDC", R::NLCDC, "Notatnik wykazu do listu ČD Cargo", 3554, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"NKCDC", R::NKCDC, "Notatnik nalepki ČD Cargo", 3556, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"R27", R::R2X, "Notatnik wykazu R27", 3426, "R27", "TRvAppFormKreatorR27", nullptr, nullptr, nullptr},
    // R28 prints to the files of R27
    {"R28", R::R2X, nullptr, 0, "R27", "TRvAppFormKreatorR28", nullptr, nullptr, nullptr},
    // the CS-27 list is laid out, edited and printed as the R-27 list
    {"CS27", R::WykazR2x, nullptr, 0, nullptr, "TRvAppFormKreatorR27", nullptr, nullptr, nullptr},
    {"R16", R::R16, "Notatnik nalepki R16", 3555, "R16", "TRvAppFormKreatorR16", nullptr, nullptr, nullptr},
    {"R7", R::R7, "Notatnik wykazu R7", 3446, nullptr, "TRvAppFormKreatorR7", nullptr, nullptr, nullptr},
    {"SAD", R::SAD, "Notatnik SAD", 3425, "SAD", "TRvAppFormKreatorListSAD", nullptr, nullptr, nullptr},
    {"SADBis", R::SAD, nullptr, 0, "SAD", "TRvAppFormKreatorListSADBis", nullptr, nullptr, nullptr},
    {"Dyspozycja", R::Dyspozycja, nullptr, 0, "Dysp", "TRvAppFormKreatorDyspozycja", nullptr, nullptr, nullptr},
    {"DyspozycjaZestaw", R::Dyspozycja, nullptr, 0, "Dysp", "TRvAppFormKreatorDyspozycjaZestaw", nullptr, nullptr,
     nullptr},
    {"CTL", R::CTL, "Notatnik listu przewozowego CTL", 3437, "CTLL", "TRvAppFormKreatorListCTL",
     "TDocumentDbfReaderCTL", nullptr, nullptr},
    {"CTL_ZAL", R::CTL, "Notatnik załącznika listu CTL", 3438, "CTLZ", "TRvAppFormKreatorListCTLZalacznik", nullptr,
     nullptr, nullptr},
    {"CMR", R::CMR, "Notatnik listu CMR", 3444, "CMR", "TRvAppFormKreatorListCMR", nullptr, nullptr, nullptr},
    {"CIMSMGS", R::CIMSMGS, "Notatnik listu CIM/SMGS", 3558, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"CIMSMGS_Zal", R::CIMSMGS, "Notatnik wykazu wagonów do listu CIM/SMGS", 3559, nullptr, nullptr, nullptr, nullptr,
     nullptr},
    {"CIMSMGS_ZalUTI", R::CIMSMGS, "Notatnik wykazu kontenerów do listu CIM/SMGS", 3560, nullptr, nullptr, nullptr,
     nullptr, nullptr},
    {"CIT14", R::CIT14, "Notatnik nalepki CIT14", 3557, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"CIECHList", R::CIECH, "Notatnik listu Ciech", 3561, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"LTEList", R::LTE, "Notatnik listu LTE", 3563, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"EccoRailList", R::EccoRail, "Notatnik listu EccoRail", 3562, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"KolPremList", R::KolPrem, "Notatnik listu Kolprem", 3551, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"KolTarList", R::KolTar, "Notatnik listu Koltar", 3449, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"KolTarZalacz", R::KolTar, nullptr, 0, nullptr, "TRvAppFormKreatorKolTarZalacznik", nullptr, nullptr, nullptr},
    {"BalticRailList", R::BalticRail, "Notatnik listu BalticRail", 3552, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"BalticRailZalaczUTI", R::BalticRail, nullptr, 0, nullptr, "TRvAppFormKreatorBalticRailZalacznikUTI", nullptr,
     nullptr, nullptr},
    {"Lotos", R::Lotos, "Notatnik listu Orlen Kolej", 3448, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"OlavionList", R::Olavion, "Notatnik listu Olavion", 3564, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"OrlenKoltransList", R::OrlenKoltrans, "Notatnik listu OrlenKoltrans", 3565, nullptr, nullptr, nullptr, nullptr,
     nullptr},
    {"FDMREWList", R::FDMRew, "Notatnik listu FDM REW", 3423, nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

// The table is filled during static initialisation, so another file's static initialiser must not
// rely on it being ready. References and pointers into it stay valid until the program shuts down,
// since the vector is constant.
const std::vector<TRvDocKatalogPozycja>& RvDocKatalog()
{
    return kKatalog;
}

const TRvDocKatalogPozycja* RvDocKatalogPozycja(const QString& AId)
{
    // Ids are compared exactly, including case: SMGS2015_Zal is found, SMGS2015_ZAL is not and
    // gives null. Should an id occur twice, the first entry would win.
    for (const TRvDocKatalogPozycja& p : kKatalog)
        if (AId == QLatin1String(p.Id))
            return &p;
    return nullptr;
}

bool RvKatalogPierwszyRaz(const char* AUnit)
{
    // a marker service of the unit in the container
    const QString znacznik = QStringLiteral("RV_KATALOG_") + QLatin1String(AUnit);
    // The answer depends on what the container holds and not on a static flag; EccoRail is
    // remembered there as RV_KATALOG_EccoRail.
    TContainer& c = GlobalContainer();
    if (c.HasServiceId(znacznik))
        return false;
    // The factory yields null because only the presence of the id is ever asked for. The marker is
    // set before the caller adds anything, so the command executor, the notepad factory and the
    // prefix map have to be in the container before a family's first call; a later call returns
    // early and does not catch up.
    c.RegisterFactory<IInterface>([] { return IPtr<IInterface>(); }, znacznik);
    return true;
}

// A container without the text interface's executor or the editor's
// registries (a tool, a test of one form family) takes the creators alone;
// rv's root has them all, and the catalogue test holds it to that.
void RvKatalogNotatniki(TRvDocRodzina ARodzina)
{
    IPtr<tv::ITvCommandExecutor> ex =
        ServiceLocator::TryGetService<tv::ITvCommandExecutor>(QStringLiteral("TV_MAIN_FORM_COMMAND_EXECUTOR"));
    IPtr<IRvAppDocumentNotepadEditShowProcessFactory> f =
        ServiceLocator::TryGetService<IRvAppDocumentNotepadEditShowProcessFactory>();
    // Both services are needed for a command: the factory makes the process and the executor binds
    // it to the command number.
    if (!ex || !f)
        return;
    // Entries without a caption get no command: of the five SMGS entries three are added, under
    // 3404, 3428 and 2411. Captions hold Polish and Czech letters and are therefore decoded as
    // UTF-8, while the ids are plain ASCII and can go through Latin-1.
    for (const TRvDocKatalogPozycja& p : kKatalog)
        if (p.Rodzina == ARodzina && p.Notatnik)
            ex->Add(p.Komenda, f->Produce(QLatin1String(p.Id), QString::fromUtf8(p.Notatnik)));
}

void RvKatalogPrefiksy(TRvDocRodzina ARodzina)
{
    TContainer& c = GlobalContainer();
    // Checked before resolving, so a container without the prefix map is left as it is.
    if (!c.HasServiceId(RV_DOCUMENT_USB_FILENAME_PREFIX))
        return;
    IPtr<IRvAppDocIdToValue> m = c.Resolve<IRvAppDocIdToValue>(RV_DOCUMENT_USB_FILENAME_PREFIX);
    // Prefixes need not be unique, since the map is keyed by document id: SMGS and SMGS2015 both
    // get Smgs. An entry without a prefix, such as CS27, is not put in the map at all.
    for (const TRvDocKatalogPozycja& p : kKatalog)
        if (p.Rodzina == ARodzina && p.Prefiks)
            m->Add(QLatin1String(p.Id), QLatin1String(p.Prefiks));
}

// Wraps the raw creator in a counted pointer and pairs it with its document id. The caller passes
// a newly created object and must not delete it, because the counted pointers own it from here on.
IPtr<TRvAppFormRegister> RvKatalogKreator(IRvAppFormularzKreator* AKreator, const char* AId)
{
    return IPtr<TRvAppFormRegister>(
        new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(AKreator), QLatin1String(AId)));
}
