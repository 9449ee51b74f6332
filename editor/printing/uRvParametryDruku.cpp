/*
 * Reads print parameters for single documents from a text file and answers queries about them.
 * OdczytajParametryDruku picks the line of each known document id, and ParametryDrukuCzytajLinie
 * writes its values over that id's entry in FLista. The List methods look the entry up through
 * Znajdz and return the field, or the caller's default when the entry or the value is absent, so
 * before a file is read they return defaults. Keys are upper-cased both when stored and when
 * looked up. Questions about driver names and ids go on to the driver info service.
 */
#include "editor/printing/uRvParametryDruku.h"
#include "editor/model/uRvDocIntf.h"
#include "editor/printing/drivers/uPrintDriverBase.h"
#include "editor/printing/drivers/uRvPrintUnits.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"

void TParametryDrukuDok::Wyczysc()
{
    FArkusz = -1;
    FMarginesGorny1 = -1;
    FMarginesGorny2 = -1;
    FMarginesLewy = -1;
    FPolskieZnaki = -1;
    FPolskieZnakiEmul = -1;
    // This field is unsigned and cannot hold -1, so 0 marks it as not given.
    FSterownik = 0;
    FWalek = -1;
}

namespace {

// The next value of the line: the text up to the next ";" (trimmed), taken
// away with the ";". Without a ";" nothing is left to read.
bool NastepnaWartosc(QString& AReszta, QString& AWartosc)
{
    const qsizetype p = AReszta.indexOf(u';');
    // Each value needs its closing semicolon: from "3;10" the 3 is read, and the 10 is dropped.
    if (p < 0) {
        AReszta.clear();
        return false;
    }
    AWartosc = AReszta.left(p).trimmed();
    AReszta.remove(0, p + 1);
    return true;
}

void CzytajInt(QString& AReszta, int32_t& APole)
{
    QString v;
    int n = 0;
    // A value that is no number is still taken off the line, so the ones after it keep their
    // places.
    if (NastepnaWartosc(AReszta, v) && TryStrToInt(v, n))
        APole = n;
}

// Millimetres with the system's decimal separator or a point, kept in 1/216 inch.
void CzytajMilimetry(QString& AReszta, int32_t& APole)
{
    QString v;
    if (!NastepnaWartosc(AReszta, v) || v.isEmpty())
        return;
    double mm = 0;
    TFormatSettings kropka = FormatSettings();
    kropka.DecimalSeparator = u'.';
    if (TryStrToFloat(v, mm) || TryStrToFloat(v, mm, kropka))
        APole = CmRToPkt(mm);
}

}  // namespace

void ParametryDrukuCzytajLinie(const QString& ALinia, TParametryDrukuDok& ADok)
{
    const qsizetype eq = ALinia.indexOf(u'=');
    QString reszta = eq < 0 ? QString() : ALinia.mid(eq + 1);
    // Read into a wider local so the range can be checked before narrowing to 16 bits. The
    // starting -1 fails that check, so a missing or unreadable driver leaves the field alone.
    int32_t sterownik = -1;
    CzytajInt(reszta, sterownik);
    if (sterownik >= 0 && sterownik <= 0xFFFF)
        ADok.FSterownik = uint16_t(sterownik);
    // The values have no names, so the order of these calls is the file format. "X=3;10;;5;" sets
    // driver 3, a first top offset of 10 mm and left margin 5; the empty third value and the
    // absent last four change nothing.
    CzytajMilimetry(reszta, ADok.FMarginesGorny1);
    CzytajMilimetry(reszta, ADok.FMarginesGorny2);
    CzytajInt(reszta, ADok.FMarginesLewy);
    CzytajInt(reszta, ADok.FArkusz);
    CzytajInt(reszta, ADok.FPolskieZnaki);
    CzytajInt(reszta, ADok.FPolskieZnakiEmul);
    CzytajInt(reszta, ADok.FWalek);
}

void TParametryDruku::OdczytajParametryDruku(const QString& ANazwaPliku)
{
    TStringList linie;
    linie.LoadFromFile(ANazwaPliku);
    IPtr<IRvAppDokumentyInfo> info = ServiceLocator::GetService<IRvAppDokumentyInfo>();
    const int ile = info->GetCount();
    for (int i = 0; i < ile; ++i) {
        const QString id = info->GetDocumentsId(i);
        // An empty id would match a line that begins with "=".
        if (id.isEmpty())
            continue;
        for (int n = 0; n < linie.Count(); ++n) {
            const QString linia = linie.Get(n);
            const qsizetype eq = linia.indexOf(u'=');
            // The text before "=" is compared untrimmed, so a space in front of the sign prevents
            // a match.
            if (eq < 0 || linia.left(eq).compare(id, Qt::CaseInsensitive) != 0)
                continue;
            // Indexing creates an empty pointer for a new id, which is filled below. An id that
            // already has an entry keeps it, and the line overrides only the values it gives.
            std::unique_ptr<TParametryDrukuDok>& dok = FLista[id.toUpper()];
            if (!dok)
                dok = std::make_unique<TParametryDrukuDok>();
            ParametryDrukuCzytajLinie(linia, *dok);
            break;
        }
    }
}

const TParametryDrukuDok* TParametryDruku::Znajdz(const QString& ADokumentId) const
{
    const auto it = FLista.find(ADokumentId.toUpper());
    return it == FLista.end() ? nullptr : it->second.get();
}

TParametryDrukuDok& TParametryDruku::ParametryListu(const QString& ADokumentId)
{
    const TParametryDrukuDok* d = Znajdz(ADokumentId);
    if (!d)
        throw EListError(QStringLiteral("Nie znaleziono parametrów wydruku dla dokumentu: %s"), {ADokumentId});
    // The cast is valid because the object itself is not const; only Znajdz returns it that way.
    // The reference stays good while the service lives, as entries are not removed.
    return *const_cast<TParametryDrukuDok*>(d);
}

TRodzajWydruku TParametryDruku::ListArkusz(const QString& dokumentId, TRodzajWydruku domyslny)
{
    const TParametryDrukuDok* d = Znajdz(dokumentId);
    // The bounds are checked before the cast, so a number from the file that names no sheet kind
    // gives the default.
    if (!d || d->DomyslnyArkusz() || d->FArkusz < 0 || d->FArkusz > raGraphic)
        return domyslny;
    return TRodzajWydruku(d->FArkusz);
}

int32_t TParametryDruku::ListMarginesGorny1(const QString& dokumentId, int32_t domyslny)
{
    const TParametryDrukuDok* d = Znajdz(dokumentId);
    return d && !d->DomyslnyMarginesGorny1() ? d->FMarginesGorny1 : domyslny;
}

int32_t TParametryDruku::ListMarginesGorny2(const QString& dokumentId, int32_t domyslny)
{
    const TParametryDrukuDok* d = Znajdz(dokumentId);
    return d && !d->DomyslnyMarginesGorny2() ? d->FMarginesGorny2 : domyslny;
}

int32_t TParametryDruku::ListMarginesLewy(const QString& dokumentId, int32_t domyslny)
{
    const TParametryDrukuDok* d = Znajdz(dokumentId);
    return d && !d->DomyslnyMarginesLewy() ? d->FMarginesLewy : domyslny;
}

int32_t TParametryDruku::ListPolskieZnaki(const QString& dokumentId, int32_t domyslny)
{
    const TParametryDrukuDok* d = Znajdz(dokumentId);
    return d && !d->DomyslnePolskieZnaki() ? d->FPolskieZnaki : domyslny;
}

int32_t TParametryDruku::ListPolskieZnakiEmul(const QString& dokumentId, int32_t domyslny)
{
    const TParametryDrukuDok* d = Znajdz(dokumentId);
    return d && !d->DomyslnePolskieZnakiEmul() ? d->FPolskieZnakiEmul : domyslny;
}

uint16_t TParametryDruku::ListSterownik(const QString& dokumentId, uint16_t domyslny)
{
    const TParametryDrukuDok* d = Znajdz(dokumentId);
    if (!d || d->DomyslnySterownik())
        return domyslny;
    IPtr<IRvPrintDriverInfo> info = ServiceLocator::TryGetService<IRvPrintDriverInfo>();
    // Without a driver info service the id cannot be confirmed, and the default is used as well.
    return info && !info->DriverObjectNameById(d->FSterownik).isEmpty() ? d->FSterownik : domyslny;
}

int32_t TParametryDruku::ListWalek(const QString& dokumentId, int32_t domyslny)
{
    const TParametryDrukuDok* d = Znajdz(dokumentId);
    return d && !d->DomyslnyWalek() ? d->FWalek : domyslny;
}

QStringList TParametryDruku::DriverNames()
{
    QStringList names;
    ServiceLocator::GetService<IRvPrintDriverInfo>()->DriverNames(names);
    return names;
}

QString TParametryDruku::DriverName(uint16_t id)
{
    return ServiceLocator::GetService<IRvPrintDriverInfo>()->DriverNameById(id);
}

uint16_t TParametryDruku::DriverId(const QString& name)
{
    return uint16_t(ServiceLocator::GetService<IRvPrintDriverInfo>()->DriverIdByName(name));
}

uint16_t TParametryDruku::CmIToPkt(uint16_t milimetry, uint16_t setne)
{
    // The global function takes the two arguments in the opposite order. The leading "::" is
    // needed, since the plain name would call this method again without end.
    return uint16_t(::CmIToPkt(setne, milimetry));
}

void RegisterRvParametryDrukuTypes()
{
    // A single shared instance lets parameters read through one reference be seen by every other
    // user of the service.
    if (!GlobalContainer().HasService(IRvParametryDruku::IID))
        GlobalContainer().RegisterType<IRvParametryDruku, TParametryDruku>().AsSingleton();
}
