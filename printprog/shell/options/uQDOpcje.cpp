/*
 * Implements a tree of print options rooted in TQDOpcje: range-checked margins, cached language
 * lists, encoded passwords, copying of values and access by dotted path. Copying and path access
 * work mainly from the property metadata registered at the end, so RegisterQDOpcjeTypes has to run
 * before either is used. The root owns its option objects, and assigning to one copies values into
 * it while the held pointer stays the same. The same registration also records defaults and stored
 * conditions, which decide what is left out when options are written.
 */
#include "printprog/shell/options/uQDOpcje.h"

#include "framework/HbExcept.h"
#include "framework/HbXMLSerializerOXml.h"
#include "framework/data/HbDataSetPersistent.h"
#include "platform/di/Container.h"
#include "platform/rtl/AnsiCodePage.h"
#include "printprog/shell/uQDUtils.h"

// ---------------------------------------------------------------- margins

void QDSprawdzMarginesGorny(double AValue)
{
    // The value is in tenths of a millimetre while the message speaks of whole millimetres: 160 is
    // 16 mm and still passes, 161 throws. Both limits are inclusive.
    if (AValue < 0 || AValue > 160)
        throw HbException(QStringLiteral("Wartość marginesu musi być z przedziału od 0 do 16 mm"));
}

void QDSprawdzMarginesLewy(double AValue)
{
    // Same unit as the top margin but a wider limit: 200 is 20 mm. Keep the number and the text of
    // the message in step when changing either.
    if (AValue < 0 || AValue > 200)
        throw HbException(QStringLiteral("Wartość marginesu musi być z przedziału od 0 do 20 mm"));
}

// ---------------------------------------------------------------- languages

TQDLanguagesList::TQDLanguagesList(const QList<QPair<QString, QString>>& AItems)
{
    // The pairs are id first, display name second, and they keep the order given here; sorting by
    // name happens only in GetAsDataSet.
    for (const auto& i : AItems)
        FItems.Add(i.first, i.second);
}

// Builds a new in-memory dataset on each call, with one row per language. With an owner given, the
// owner frees it; with a null owner the caller must delete it. Later changes to the dataset do not
// reach FItems.
TDataSet* TQDLanguagesList::GetAsDataSet(TComponent* AOwner)
{
    IPtr<IHbDefaultMemoryDataSet> creator = ServiceLocator::GetService<IHbDefaultMemoryDataSet>();
    TDataSet* ds = creator->CreateDataSet(AOwner);
    try {
        // The field definitions have to exist before Open, which creates the table from them. The
        // sizes leave room: the ids used below have 3 characters and the longest name,
        // "użytkownika", has 11.
        ds->FieldDefs().Add(QStringLiteral("Id"), ftString, 10);
        ds->FieldDefs().Add(QStringLiteral("Name"), ftString, 50);
        ds->Open();
        for (int i = 0; i < FItems.Count(); ++i) {
            ds->Append();
            ds->FieldByName(QStringLiteral("Id"))->SetAsString(FItems[i]->Id());
            ds->FieldByName(QStringLiteral("Name"))->SetAsString(FItems[i]->Name());
            ds->Post();
        }
        // The index is set after the rows are in, and First comes after the index, so the cursor
        // starts at the first name in sort order rather than the first row added. For czeski,
        // polski, angielski that is angielski.
        ds->SetIndexFieldNames(QStringLiteral("Name"));
        ds->First();
    } catch (...) {
        // An owned dataset is left to its owner, since deleting it is the owner's task. Without an
        // owner nobody else knows the pointer yet, so it is deleted here before the exception goes
        // on.
        if (!AOwner)
            delete ds;
        throw;
    }
    return ds;
}

namespace {

// Creates the list on the first call and keeps it in AHeld, a field of the calling options object.
// Later calls return the same list and ignore AItems, so the items passed for one field have to be
// the same each time.
IPtr<IQDLanguagesList> Languages(IPtr<IQDLanguagesList>& AHeld, const QList<QPair<QString, QString>>& AItems)
{
    if (!AHeld)
        AHeld = IPtr<IQDLanguagesList>(new TQDLanguagesList(AItems));
    return AHeld;
}

// The ids are what ends up in language options and the names are what the user sees, so an id
// should stay stable once options have been stored with it. These are namespace-level objects
// built at program start, so the getters below must not be called from static initialisers
// elsewhere.
const QPair<QString, QString> LangCes{QStringLiteral("ces"), QStringLiteral("czeski")};
const QPair<QString, QString> LangPol{QStringLiteral("pol"), QStringLiteral("polski")};
const QPair<QString, QString> LangEng{QStringLiteral("eng"), QStringLiteral("angielski")};
const QPair<QString, QString> LangUsr{QStringLiteral("usr"), QStringLiteral("użytkownika")};

// Resolved at each call: the program may replace the coder.
IPtr<IQDPasswordCoder> Coder()
{
    return ServiceLocator::GetService<IQDPasswordCoder>();
}

} // namespace

IPtr<IQDLanguagesList> TQDOpcjeOgolne::LanguagesList()
{
    return Languages(FLanguagesList, {LangCes, LangPol, LangEng});
}

// Offers "usr" besides the real languages, unlike TQDOpcjeOgolne::LanguagesList, which has English
// in that place.
IPtr<IQDLanguagesList> TQDOpcjeCIM2006::FormularzJezyki()
{
    return Languages(FFormularzJezyki, {LangCes, LangPol, LangUsr});
}

IPtr<IQDLanguagesList> TQDOpcjeCIM2006WykazWagonow::FormularzJezyki()
{
    return Languages(FFormularzJezyki, {LangPol, LangUsr});
}

IPtr<IQDLanguagesList> TQDOpcjeNalepkaCIT14::FormularzJezyki()
{
    return Languages(FFormularzJezyki, {LangCes, LangPol});
}

// ---------------------------------------------------------------- copying

bool QDOpcjeKopiuj(const TPersistent* ASource, TPersistent* ADest)
{
    // The classes must be identical; a base or derived class is refused with false, because the
    // two could have different published properties. ASource is dereferenced here, so it must not
    // be null when ADest is set, while a null ADest is simply answered with false.
    if (!ADest || ADest->ClassType() != ASource->ClassType())
        return false;
    // Copying an object onto itself does nothing yet still counts as success, so the caller gets
    // true.
    if (ADest != ASource)
        AssignPublishedProperties(ASource, ADest);
    return true;
}

// Routes an assignment: only a destination of exactly the same class is copied by CopyTo. Anything
// else, null included, goes to the inherited AssignTo, which decides how to treat an unsupported
// pair.
void TQDOpcjeBase::AssignTo(TPersistent* ADest) const
{
    if (!ADest || ADest->ClassType() != ClassType()) {
        THbPersistent::AssignTo(ADest);
        return;
    }
    if (ADest != this)
        CopyTo(ADest);
}

// The step that descendants override to copy more than the published properties. AssignTo calls it
// only after comparing the classes, so an override may static_cast ADest to its own class.
void TQDOpcjeBase::CopyTo(TPersistent* ADest) const
{
    AssignPublishedProperties(this, ADest);
}

// ---------------------------------------------------------------- margins of the annexes

void TQDOpcjeLPZalacznikUTI::SetMarginesGorny(double AValue)
{
    // An unchanged value returns before the range check, so writing back what is already held
    // cannot throw.
    if (AValue == FMarginesGorny)
        return;
    // The check comes before the store, so a rejected value leaves the old margin in place. With
    // 100 held, setting 161 throws and the field stays 100.
    QDSprawdzMarginesGorny(AValue);
    FMarginesGorny = AValue;
}

void TQDOpcjeLPZalacznikUTI::SetMarginesLewy(double AValue)
{
    if (AValue == FMarginesLewy)
        return;
    QDSprawdzMarginesLewy(AValue);
    FMarginesLewy = AValue;
}

// Whole-number variant of the annex margin. The check takes a double, and an int32_t converts to
// it exactly, so the limits are the same: 160 passes and 161 throws.
void TQDOpcjeListPMTZalacznik::SetMarginesGorny(int32_t AValue)
{
    if (AValue == FMarginesGorny)
        return;
    QDSprawdzMarginesGorny(AValue);
    FMarginesGorny = AValue;
}

void TQDOpcjeListPMTZalacznik::SetMarginesLewy(int32_t AValue)
{
    if (AValue == FMarginesLewy)
        return;
    // The left margin uses its own limit of 200, so 180 is fine here although SetMarginesGorny
    // would refuse it.
    QDSprawdzMarginesLewy(AValue);
    FMarginesLewy = AValue;
}

// ---------------------------------------------------------------- wagon sums

TQDOpcjeWagonySumy::TQDOpcjeWagonySumy(TQDOpcjaWagonySumy ADomyslne)
    : SumaIloscWagonow(ADomyslne.Contains(owsIlosc)), SumaOsie(ADomyslne.Contains(owsOsie)),
      SumaMasaNetto(ADomyslne.Contains(owsNetto)), SumaMasaTara(ADomyslne.Contains(owsTara)),
      SumaMasaBrutto(ADomyslne.Contains(owsBrutto)), FSumyDomyslne(ADomyslne)
{
}

// Gives access to the five separate flags by enumerator, so that code looping over sums need not
// know the member names. It returns the current setting, not the default kept in FSumyDomyslne.
bool TQDOpcjeWagonySumy::Suma(TQDOpcjaWagonySuma ASuma) const
{
    switch (ASuma) {
    case owsIlosc:
        return SumaIloscWagonow;
    case owsOsie:
        return SumaOsie;
    case owsNetto:
        return SumaMasaNetto;
    case owsTara:
        return SumaMasaTara;
    case owsBrutto:
        return SumaMasaBrutto;
    }
    // Reached only when ASuma holds a value outside the five enumerators; such a sum counts as
    // switched off. A newly added enumerator would also land here until it gets its own case.
    return false;
}

// The set given to the base does two jobs: it switches on the net, tare and gross flags at the
// start, and it is remembered as the reference against which the registered sums decide whether
// they need to be written. Wagon count and axles start off.
TQDOpcjeListPMTZalacznik::TQDOpcjeListPMTZalacznik() : TQDOpcjeWagonySumy({owsNetto, owsTara, owsBrutto}) {}

TQDOpcjeListTranschemZalacznik::TQDOpcjeListTranschemZalacznik() : TQDOpcjeWagonySumy({owsNetto, owsTara, owsBrutto})
{
}

// ---------------------------------------------------------------- R27 graphic files

QString TQDOpcjeWykazR2x::PlikiGraficzne() const
{
    // An empty list gives an empty property text, without going through the code page conversion.
    if (PlikiGraficznePlain.isEmpty())
        return QString();
    // Windows-1250 as older versions wrote it, unless that would lose letters
    QByteArray bytes = StringToAnsi(PlikiGraficznePlain);
    // Converting to the ANSI code page and back shows whether it could hold the text. If a
    // character is missing there, such as a Cyrillic letter in Windows-1250, the result differs
    // from the original and the text is encoded as UTF-8 instead. SetPlikiGraficzne has to tell
    // the two forms apart again, since no marker is written.
    if (AnsiToString(bytes) != PlikiGraficznePlain)
        bytes = PlikiGraficznePlain.toUtf8();
    const QByteArray b64 = bytes.toBase64();
    QByteArray mime;
    // Breaks the text into lines of 76 characters with CRLF between them and none at the end. For
    // example 100 bytes give 136 base64 characters, so the loop runs with i = 0 and i = 76 and
    // writes lines of 76 and 60 characters.
    for (qsizetype i = 0; i < b64.size(); i += 76) {
        if (i > 0)
            mime += "\r\n";
        mime += b64.mid(i, 76);
    }
    return QString::fromLatin1(mime);
}

void TQDOpcjeWykazR2x::SetPlikiGraficzne(const QString& AValue)
{
    // Qt's fromBase64 skips characters outside the base64 alphabet by default, so the line breaks
    // put in by PlikiGraficzne need no removal first.
    const QByteArray bytes = QByteArray::fromBase64(AValue.toLatin1());
    // UTF-8 is tested first because it has strict byte rules that single-byte text with Polish
    // letters usually breaks. In Windows-1250 "ó" is the single byte F3, which in UTF-8 must be
    // followed by continuation bytes, so before a plain letter it fails the test and the ANSI path
    // is taken. Pure ASCII reads the same either way.
    PlikiGraficznePlain = IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : AnsiToString(bytes);
}

// ---------------------------------------------------------------- mail

TQDOpcjeMail::TQDOpcjeMail() : FOpcjeSMTP(std::make_unique<THbSendMailClientOptions>()) {}

// Defined here rather than inline because the unique_ptr member needs the complete type of the
// object it deletes.
TQDOpcjeMail::~TQDOpcjeMail() = default;

// Copies its two values by hand instead of using the published properties, so a field added to
// TQDOpcjeMail must be added here too, or it will be missing from copies of TQDOpcje.
void TQDOpcjeMail::AssignTo(TPersistent* ADest) const
{
    auto* d = dynamic_cast<TQDOpcjeMail*>(ADest);
    // A null ADest makes the cast give null and ends here as well. The second test also turns away
    // a descendant, keeping the exact-class rule that TQDOpcjeBase follows.
    if (!d || d->ClassType() != ClassType()) {
        THbPersistent::AssignTo(ADest);
        return;
    }
    if (d == this)
        return;
    d->Rodzaj = Rodzaj;
    // Copies the SMTP values into the destination's own object. Copying the pointer instead is not
    // possible, as each side owns its object through a unique_ptr.
    d->FOpcjeSMTP->Assign(FOpcjeSMTP.get());
}

// ---------------------------------------------------------------- attachments

TQDOptionsAttachments::TQDOptionsAttachments() : FPdfOptions(std::make_unique<TQDOptionsAttachmentsPdf>()) {}

TQDOptionsAttachments::~TQDOptionsAttachments() = default;

// Extends the base copy with the nested PDF options, which are a separate owned object. The
// static_cast relies on the class comparison made in TQDOpcjeBase::AssignTo, so this must not be
// called with a destination of another class.
void TQDOptionsAttachments::CopyTo(TPersistent* ADest) const
{
    TQDOpcjeBase::CopyTo(ADest);
    static_cast<TQDOptionsAttachments*>(ADest)->FPdfOptions->Assign(FPdfOptions.get());
}

// ---------------------------------------------------------------- passwords

void TQDOptionsELPConnection::SetServerPassword(const QString& AValue)
{
    // FServerPassword holds the encoded text, and the comparison is made against that. A caller
    // that hands the stored text back therefore changes nothing, and the text is not encoded a
    // second time. Any other value is taken as a plain password and encoded.
    if (AValue != FServerPassword)
        FServerPassword = Coder()->Encode(AValue);
}

QString TQDOptionsELPConnection::ServerPasswordPlain() const
{
    // Decodes at each call and keeps no plain copy in the object. Decoding must use a coder that
    // matches the one that encoded the text, which matters when the program replaces the service.
    return Coder()->Decode(FServerPassword);
}

void TQDOptionsNetworkConnection::SetProxyPassword(const QString& AValue)
{
    // Works like SetServerPassword: the already encoded text passes through unchanged, and
    // anything else is encoded.
    if (AValue != FProxyPassword)
        FProxyPassword = Coder()->Encode(AValue);
}

QString TQDOptionsNetworkConnection::ProxyPasswordPlain() const
{
    return Coder()->Decode(FProxyPassword);
}

// ---------------------------------------------------------------- copies

void TQDIloscKopiiItem::AssignTo(TPersistent* ADest) const
{
    // Unlike the option classes above, this accepts a descendant of TQDIloscKopiiItem as
    // destination and copies just these two fields into it. A null or foreign destination goes to
    // the inherited method.
    auto* d = dynamic_cast<TQDIloscKopiiItem*>(ADest);
    if (!d) {
        THbCollectionItem::AssignTo(ADest);
        return;
    }
    d->Dokument = Dokument;
    d->Ilosc = Ilosc;
}

// Ignores case, so "cmr" finds an item stored as "CMR". The result may be null when no item
// matches, and it points into the collection, which keeps ownership.
TQDIloscKopiiItem* TQDIloscKopiiColl::FindByDokument(const QString& ADokument) const
{
    return FindItem([&](TQDIloscKopiiItem* i) { return QString::compare(i->Dokument, ADokument, Qt::CaseInsensitive) == 0; });
}

// ---------------------------------------------------------------- TQDOpcje

TQDOpcje::TQDOpcje()
    : FDrukIloscKopii(std::make_unique<TQDIloscKopiiColl>(this)), FOgolne(std::make_unique<TQDOpcjeOgolne>()),
      FLP(std::make_unique<TQDOpcjeLP>()), FLPZalacznik2002(std::make_unique<TQDOpcjeLPZalacznik2002>()),
      FLPZalacznikUTI(std::make_unique<TQDOpcjeLPZalacznikUTI>()), FCIM2006(std::make_unique<TQDOpcjeCIM2006>()),
      FCIMWykazWagonow(std::make_unique<TQDOpcjeCIM2006WykazWagonow>()), FSMGS(std::make_unique<TQDOpcjeSMGS>()),
      FSMGSZalacznik(std::make_unique<TQDOpcjeSMGSZalacznik>()), FCIMSMGS(std::make_unique<TQDOpcjeCIMSMGS>()),
      FCIMSMGSWykazWagonow(std::make_unique<TQDOpcjeListCIMSMGSWykazWagonow>()),
      FCIMSMGSWykazUTI(std::make_unique<TQDOpcjeListCIMSMGSWykazUTI>()), FCTL(std::make_unique<TQDOpcjeCTL>()),
      FCMR(std::make_unique<TQDOpcjeCMR>()), FWykazR2x(std::make_unique<TQDOpcjeWykazR2x>()),
      FWykazCS27(std::make_unique<TQDOpcjeWykazCS27>()), FNalepkaCDCargo(std::make_unique<TQDOpcjeNalepkaCDCargo>()),
      FNalepkaCIT14(std::make_unique<TQDOpcjeNalepkaCIT14>()),
      FCaptrainList(std::make_unique<TQDOpcjeDrukWszystkieKopie>()),
      FCDCargoPLList(std::make_unique<TQDOpcjeDrukWszystkieKopie>()),
      FCIECH(std::make_unique<TQDOpcjeDrukWszystkieKopie>()), FEccoRail(std::make_unique<TQDOpcjeDrukWszystkieKopie>()),
      FOlavionList(std::make_unique<TQDOpcjeDrukWszystkieKopie>()),
      FOrlenKoltransList(std::make_unique<TQDOpcjeDrukWszystkieKopie>()),
      FPMTList(std::make_unique<TQDOpcjeDrukWszystkieKopie>()), FSILVAList(std::make_unique<TQDOpcjeDrukWszystkieKopie>()),
      FCDCargoList(std::make_unique<TQDOpcjeCDCargoList>()), FKolPremList(std::make_unique<TQDOpcjeKolPremList>()),
      FKolTarList(std::make_unique<TQDOpcjeKolTarList>()), FLotos(std::make_unique<TQDOpcjeListEgzemplarzeSumy>()),
      FLTEList(std::make_unique<TQDOpcjeListEgzemplarzeSumy>()),
      FTranschemList(std::make_unique<TQDOpcjeListEgzemplarzeSumy>()),
      FCapTrainZalacznik(std::make_unique<TQDOpcjeWagonySumy>(TQDOpcjaWagonySumy{owsOsie, owsNetto, owsTara, owsBrutto})),
      FLTEZalacznik(std::make_unique<TQDOpcjeWagonySumy>(TQDOpcjaWagonySumy{owsNetto, owsTara, owsBrutto})),
      FOlavionZalacznik(std::make_unique<TQDOpcjeWagonySumy>(TQDOpcjaWagonySumy{owsNetto, owsTara, owsBrutto})),
      FOrlenKoltransZalacznik(std::make_unique<TQDOpcjeWagonySumy>(TQDOpcjaWagonySumy{owsNetto, owsTara, owsBrutto})),
      FSILVAZalacznik(std::make_unique<TQDOpcjeWagonySumy>(TQDOpcjaWagonySumy{owsNetto, owsTara, owsBrutto})),
      FPMTZalacznik(std::make_unique<TQDOpcjeListPMTZalacznik>()),
      FTranschemZalacznik(std::make_unique<TQDOpcjeListTranschemZalacznik>()),
      FCIECHZalacznik(std::make_unique<TQDOpcjeListCIECHCargoZalacznik>()),
      FEccoRailZalacznik(std::make_unique<TQDOpcjeListECCORailZalacznik>()),
      FKolPremZalacznik(std::make_unique<TQDOpcjeKolPremZalacznik>()),
      FLotosZalacznik(std::make_unique<TQDOpcjeLotosZalacznik>()), FExport(std::make_unique<TQDOptionsExport>()),
      FDocumentsAttachments(std::make_unique<TQDOptionsAttachments>()),
      FELPConnection(std::make_unique<TQDOptionsELPConnection>()),
      FELPTransfer(std::make_unique<TQDOptionsELPTransfer>()),
      FNetworkConnection(std::make_unique<TQDOptionsNetworkConnection>()), FMail(std::make_unique<TQDOpcjeMail>()),
      FWeightImportData(std::make_unique<TQDOptionsWeightImportData>())
{
    // freed by its owner, never by its last interface reference
    RemoveReferenceCount();
}

// The option objects are held by unique_ptr and go away with this object. Pointers obtained from
// the getters or from Objects() must not be used after that.
TQDOpcje::~TQDOpcje() = default;

QString TQDOpcje::DrukDrukarkaNazwa() const
{
    // With DrukDrukarkaDomyslna at 0, its registered default, the name in DrukDrukarkaWybrana is
    // ignored even if one is stored, and the empty result tells the caller that no particular
    // printer was chosen.
    return DrukDrukarkaDomyslna != 0 ? DrukDrukarkaWybrana : QString();
}

int TQDOpcje::DrukDrukarkaIndex() const
{
    // Returns -1 in three cases: no particular printer is chosen, no FPrinterList function has
    // been set, or the chosen name is not in the current list, where indexOf itself gives -1. The
    // list is fetched anew on each call, so an index should not be kept for long.
    if (DrukDrukarkaDomyslna == 0 || !FPrinterList)
        return -1;
    return int(FPrinterList().indexOf(DrukDrukarkaWybrana));
}

int TQDOpcje::IloscKopii(const QString& ADokument) const
{
    const TQDIloscKopiiItem* i = FDrukIloscKopii->FindByDokument(ADokument);
    // A document without an entry is printed once, so the collection needs items only for counts
    // other than 1. An entry's Ilosc is returned as it is, 0 included.
    return i ? i->Ilosc : 1;
}

void TQDOpcje::SetZalDoLPMarginesGorny(double AValue)
{
    if (AValue == FZalDoLPMarginesGorny)
        return;
    // Same order as in the annex classes: compare, check, then store, so a value out of range
    // throws and leaves the former margin.
    QDSprawdzMarginesGorny(AValue);
    FZalDoLPMarginesGorny = AValue;
}

void TQDOpcje::SetZalDoLPMarginesLewy(double AValue)
{
    if (AValue == FZalDoLPMarginesLewy)
        return;
    QDSprawdzMarginesLewy(AValue);
    FZalDoLPMarginesLewy = AValue;
}

// Lists the registered object properties with their names, read from the class metadata. AssignTo
// uses it to reach every nested object, so an object that is held but not registered in
// RegisterOpcje is skipped by copying. The pointers are borrowed, not owned by the caller.
std::vector<std::pair<QString, TPersistent*>> TQDOpcje::Objects() const
{
    std::vector<std::pair<QString, TPersistent*>> r;
    for (const PropertyInfo* p : ClassType()->Properties())
        if (p->Type->Kind == tkClass)
            r.emplace_back(p->Name, static_cast<TPersistent*>(p->GetObject(this)));
    return r;
}

void TQDOpcje::AssignTo(TPersistent* ADest) const
{
    // Accepts a TQDOpcje or a descendant of it; for other destinations, and for null, the
    // inherited method takes over.
    auto* d = dynamic_cast<TQDOpcje*>(ADest);
    if (!d) {
        THbInterfacedPersistent::AssignTo(ADest);
        return;
    }
    if (d == this)
        return;
    // The published properties come first, then each nested object is assigned separately below,
    // so that its own AssignTo runs. That is what lets the mail and attachment options copy the
    // objects they hold themselves.
    AssignPublishedProperties(this, d);
    // The destination's object is looked up by the same name and receives the values, so both
    // trees keep their own objects and can be changed or freed independently afterwards.
    for (const auto& [name, object] : Objects())
        static_cast<TPersistent*>(d->ClassType()->FindProperty(name)->GetObject(d))->Assign(object);
}

// ---------------------------------------------------------------- paths

TQDOpcjaSciezka QDOpcjaZnajdz(const TObject* AOpcje, const QString& APath)
{
    // Follows a dotted path to the object that holds the last property. For
    // "CIM2006.JezykFormularza" the first pass finds CIM2006, an object property, and moves obj to
    // that object; the second pass is the last part, so it returns the CIM2006 object together
    // with the JezykFormularza property. Spaces around the parts are ignored.
    const QStringList parts = APath.split(QLatin1Char('.'));
    // The constness is dropped because one result type serves both the reading functions and
    // QDOpcjaUstaw. Callers that started from a const object must only read through the result.
    TObject* obj = const_cast<TObject*>(AOpcje);
    for (qsizetype i = 0; obj && i < parts.size(); ++i) {
        const PropertyInfo* p = obj->ClassType()->FindProperty(parts[i].trimmed());
        if (!p)
            break;
        // Returning before the kind check lets a path end at an object property, for example
        // "DrukIloscKopii", which QDOpcjaTekst then handles. Only the parts before the last one
        // have to be objects.
        if (i == parts.size() - 1)
            return {obj, p};
        if (p->Type->Kind != tkClass)
            break;
        obj = p->GetObject(obj);
    }
    // Reached for a null start object, an unknown name, a simple property in the middle of the
    // path, or a null object on the way. The message carries the whole path, not just the part
    // that failed.
    throw EPropertyError(QStringLiteral("Unknown property: '%s'"), {APath});
}

// Gives a readable text for any path. Simple properties use the same conversion as the XML
// serializer, so the text has the form found in stored options; objects need the special treatment
// below.
QString QDOpcjaTekst(const TObject* AOpcje, const QString& APath)
{
    const TQDOpcjaSciezka s = QDOpcjaZnajdz(AOpcje, APath);
    if (s.Wlasciwosc->Type->Kind == tkClass) {
        const TObject* o = s.Wlasciwosc->GetObject(s.Obiekt);
        // The copy counts are shown as one "document=count" line per item, in collection order.
        // Items CMR with 3 and LP with 2 give "CMR=3" and "LP=2" on two lines, and an empty
        // collection gives an empty text.
        if (auto* coll = dynamic_cast<const TQDIloscKopiiColl*>(o)) {
            QStringList lines;
            for (int i = 0; i < coll->Count(); ++i)
                lines << QStringLiteral("%1=%2").arg((*coll)[i]->Dokument).arg((*coll)[i]->Ilosc);
            return lines.join(QLatin1Char('\n'));
        }
        // Other objects have no single value, so their class name stands for them. A null object
        // also arrives here, because the cast above gives null for it, and yields an empty text.
        return o ? o->ClassName() : QString();
    }
    return THbXMLSerializerCore::PropertyToText(s.Obiekt, s.Wlasciwosc);
}

Variant QDOpcjaWartosc(const TObject* AOpcje, const QString& APath)
{
    const TQDOpcjaSciezka s = QDOpcjaZnajdz(AOpcje, APath);
    // Returns the raw value instead of a text, so an enumeration or number keeps its own type for
    // the caller. Unknown paths throw from QDOpcjaZnajdz before anything is read.
    return s.Wlasciwosc->GetValue(s.Obiekt);
}

void QDOpcjaUstaw(TObject* AOpcje, const QString& APath, const Variant& AValue)
{
    const TQDOpcjaSciezka s = QDOpcjaZnajdz(AOpcje, APath);
    // Writes through the property metadata rather than to the member, so properties registered
    // with a setter run that setter. Setting "ZalDoLPMarginesGorny" to 170 thus throws and keeps
    // the old margin.
    s.Wlasciwosc->SetValue(s.Obiekt, AValue);
}

// ---------------------------------------------------------------- registration

namespace {

// An object property whose setter copies values into the held object.
template <class T, class O>
void Obj(ClassRegistrar<T>& r, const QString& name, O* (T::*getter)() const)
{
    // The property is registered with a getter only, and the setter is attached afterwards to the
    // entry just created. FindProperty must therefore come after this line, otherwise there is no
    // entry to change.
    r.template Property<O*>(name, getter);
    const PropertyInfo* p = T::StaticClass()->FindProperty(name);
    const_cast<PropertyInfo*>(p)->ObjectSetter = [getter](TObject* o, TObject* v) {
        O* held = (static_cast<T*>(o)->*getter)();
        // Copies values and never stores v, so the caller keeps ownership of v and the object
        // stays in its unique_ptr. A null v is ignored instead of clearing the options, and
        // assigning the held object to itself is skipped.
        if (v && v != held)
            held->Assign(dynamic_cast<TPersistent*>(v));
    };
}

template <class T>
ClassRegistrar<T>& Bool(ClassRegistrar<T>& r, const QString& name, bool T::*member, bool def)
{
    // A value equal to the registered default is left out when writing. The default given here
    // does not set the member, so the member's initial value has to be the same; otherwise an
    // omitted option would come back with a different value.
    return r.Field(name, member).Default(Variant(def));
}

template <class T>
ClassRegistrar<T>& Int(ClassRegistrar<T>& r, const QString& name, int32_t T::*member, int def)
{
    // The same agreement applies as for Bool: the number here and the initial value of the member
    // must match.
    return r.Field(name, member).Default(Variant(def));
}

template <class T>
ClassRegistrar<T>& Str(ClassRegistrar<T>& r, const QString& name, QString T::*member, bool storedWhenNonEmpty = false)
{
    r.Field(name, member);
    // With the flag set, an empty text is not written at all. Without it the registrar's own rule
    // for strings stays in force. StoredIf acts on the property registered last, so it has to
    // follow the Field call directly.
    if (storedWhenNonEmpty)
        r.StoredIf([member](const T* o) { return !(o->*member).isEmpty(); });
    return r;
}

// A sum of TQDOpcjeWagonySumy: written only when it differs from the default.
template <class T>
void Suma(ClassRegistrar<T>& r, const QString& name, bool T::*member, TQDOpcjaWagonySuma suma)
{
    // A fixed Default would not work, because objects of one class start with different sets. The
    // object created with owsOsie in its set writes SumaOsie only when it is false, while one
    // created with just net, tare and gross writes it only when it is true.
    r.Field(name, member).StoredIf([member, suma](const T* o) { return o->*member != o->SumyDomyslne().Contains(suma); });
}

// Registers a class whose own list of options is this single flag. Passing false for def does not
// mean a default of false: it means that no default is registered, so the value is written
// whichever way it is set.
template <class T>
void DrukWszystkieKopie(bool def)
{
    ClassRegistrar<T> r;
    r.Field(QStringLiteral("DrukWszystkieKopie"), &T::DrukWszystkieKopie);
    if (def)
        r.Default(Variant(true));
}

void RegisterEnums()
{
    // The names are matched to the enumerators by position. A name must keep its place and a new
    // enumerator needs its name at the same position, or texts would stand for the wrong values.
    RegisterEnumType<TStandardyZnakow>("TStandardyZnakow",
                                       {"szBrak", "szMazovia", "szDHN", "szLatin2", "szIso", "szDHN2", "szWindows1250",
                                        "szWindows852", "szWinCyryl", "szOKICyryl"});
    RegisterEnumType<TLanguages>("TLanguages", {"lgPolish", "lgGerman", "lgCirilic", "lgCzech", "lgSlovak", "lgHungarian",
                                                "lgRumanian", "lgSerbian", "lgEstonian", "lgLatvian", "lgLithuanian",
                                                "lgNorwegian", "lgSwedish", "lgFinnish", "lgItalian", "lgFrench",
                                                "lgSpannish", "lgPortuguese", "lgDutch"});
    RegisterEnumType<TTruckNumKind>("TTruckNumKind", {"nkPKP", "nkCIM1", "nkCIM2", "nkUser"});
    RegisterEnumType<TR16PrintType>("TR16PrintType", {"r16A5", "r16A4"});
    RegisterEnumType<TQDUstawieniaTyp>("TQDUstawieniaTyp", {"utUzytkownik", "utProfil"});
    // The extra last name registers the set type as well, for properties that hold several of
    // these sums at once.
    RegisterEnumType<TQDOpcjaWagonySuma>("TQDOpcjaWagonySuma", {"owsIlosc", "owsOsie", "owsNetto", "owsTara", "owsBrutto"},
                                         "TQDOpcjaWagonySumy");
    RegisterEnumType<TQDMailKind>("TQDMailKind", {"mkMAPI", "mkSMTP"});
    RegisterEnumType<TQDAttachmentPdfPageFormat>("TQDAttachmentPdfPageFormat", {"appfPNG", "appfJPEG"});
    RegisterEnumType<TQDAttachmentPNGKind>("TQDAttachmentPNGKind", {"apk16m", "apk256", "apkGray"});
    RegisterEnumType<TQDELPCredentialsKind>("TQDELPCredentialsKind",
                                            {"ckConfiguration", "ckAskForPeriod", "ckAskEverytime"});
    RegisterEnumType<TELPImportDefaultCommodity>("TELPImportDefaultCommodity", {"idcNone", "idcSimple", "idcDetailed"});
}

void RegisterFormClasses()
{
    ClassRegistrar<TQDOpcjeBase>(false);
    {
        ClassRegistrar<TQDOpcjeOgolne> r;
        Str(r, QStringLiteral("UILanguage"), &TQDOpcjeOgolne::UILanguage);
        // Defaults of enumerations are passed as the ordinal number, hence the conversion to int
        // before the Variant is made.
        r.Field(QStringLiteral("Ustawienia"), &TQDOpcjeOgolne::Ustawienia).Default(Variant(int(utUzytkownik)));
    }
    {
        ClassRegistrar<TQDOpcjeLP> r;
        Bool(r, QStringLiteral("DrukWszystkieKopie"), &TQDOpcjeLP::DrukWszystkieKopie, true);
        Bool(r, QStringLiteral("DrukTylyStron"), &TQDOpcjeLP::DrukTylyStron, true);
        // The final true means that the path of the description file is written only when one is
        // set; the same holds for the FormularzOpisyPlik options of the other forms.
        Str(r, QStringLiteral("FormularzOpisyPlik"), &TQDOpcjeLP::FormularzOpisyPlik, true);
    }
    {
        ClassRegistrar<TQDOpcjeLPZalacznik2002> r;
        Str(r, QStringLiteral("FormularzOpisyPlik"), &TQDOpcjeLPZalacznik2002::FormularzOpisyPlik, true);
        Bool(r, QStringLiteral("NumerNadania6Kratek"), &TQDOpcjeLPZalacznik2002::NumerNadania6Kratek, false);
    }
    {
        using T = TQDOpcjeLPZalacznikUTI;
        ClassRegistrar<T> r;
        Str(r, QStringLiteral("FormularzOpisyPlik"), &T::FormularzOpisyPlik, true);
        // The margins are registered with their setters, not as plain fields, so a value that
        // arrives through the metadata gets the same range check as a direct call. No default is
        // recorded for them.
        r.Property<double>(QStringLiteral("MarginesGorny"), &T::MarginesGorny, &T::SetMarginesGorny);
        r.Property<double>(QStringLiteral("MarginesLewy"), &T::MarginesLewy, &T::SetMarginesLewy);
        Bool(r, QStringLiteral("SumaIlosci"), &T::SumaIlosci, true);
        Bool(r, QStringLiteral("SumaTary"), &T::SumaTary, true);
        Bool(r, QStringLiteral("SumaOsi"), &T::SumaOsi, true);
        Bool(r, QStringLiteral("SumaIlosciUTI"), &T::SumaIlosciUTI, true);
        Bool(r, QStringLiteral("SumaMasyUTI"), &T::SumaMasyUTI, true);
        Bool(r, QStringLiteral("SumaTaryUTI"), &T::SumaTaryUTI, true);
    }
    {
        ClassRegistrar<TQDOpcjeCIM2006> r;
        Str(r, QStringLiteral("JezykFormularza"), &TQDOpcjeCIM2006::JezykFormularza);
        Str(r, QStringLiteral("FormularzOpisyPlik"), &TQDOpcjeCIM2006::FormularzOpisyPlik, true);
    }
    {
        using T = TQDOpcjeCIM2006WykazWagonow;
        ClassRegistrar<T> r;
        Str(r, QStringLiteral("FormularzJezyk"), &T::FormularzJezyk);
        Str(r, QStringLiteral("FormularzOpisyPlik"), &T::FormularzOpisyPlik, true);
        // Has a getter but no setter, so it can be read by path like the others but there is
        // nothing to assign; FormularzOpisyPlik is the option to change.
        r.Property<QString>(QStringLiteral("FormularzOpisyPlikFaktyczny"), &T::FormularzOpisyPlikFaktyczny);
        Bool(r, QStringLiteral("SumaBrutto"), &T::SumaBrutto, true);
        Bool(r, QStringLiteral("SumaNetto"), &T::SumaNetto, true);
        Bool(r, QStringLiteral("SumaOsi"), &T::SumaOsi, true);
        Bool(r, QStringLiteral("SumaTara"), &T::SumaTara, true);
    }
    {
        using T = TQDOpcjeSMGS;
        ClassRegistrar<T> r;
        Bool(r, QStringLiteral("DrukWszystkieKopie"), &T::DrukWszystkieKopie, true);
        Bool(r, QStringLiteral("DrukTylyStron"), &T::DrukTylyStron, true);
        // Three is the registered default, so only another number of these copies is written.
        // TQDOpcjeCIMSMGS and CIMDrukLiczbaCedul in TQDOpcje use the same default, and the three
        // have to be changed separately.
        Int(r, QStringLiteral("DrukLiczbaCedul"), &T::DrukLiczbaCedul, 3);
        Bool(r, QStringLiteral("DrukNumerKontrolny"), &T::DrukNumerKontrolny, false);
        Str(r, QStringLiteral("FormularzZgodaNr"), &T::FormularzZgodaNr);
    }
    {
        using T = TQDOpcjeSMGSZalacznik;
        ClassRegistrar<T> r;
        Bool(r, QStringLiteral("SumaDlaWagonu"), &T::SumaDlaWagonu, false);
        // The only one of these sums besides count and net that starts on; SumaDlaWagonu is
        // registered as off.
        Bool(r, QStringLiteral("SumaDoObliczen"), &T::SumaDoObliczen, true);
        Bool(r, QStringLiteral("SumaIlosc"), &T::SumaIlosc, true);
        Bool(r, QStringLiteral("SumaNetto"), &T::SumaNetto, true);
    }
    {
        using T = TQDOpcjeCIMSMGS;
        ClassRegistrar<T> r;
        Bool(r, QStringLiteral("DrukWszystkieKopie"), &T::DrukWszystkieKopie, true);
        Bool(r, QStringLiteral("DrukTylyStron"), &T::DrukTylyStron, true);
        Int(r, QStringLiteral("DrukLiczbaCedul"), &T::DrukLiczbaCedul, 3);
    }
    {
        using T = TQDOpcjeListCIMSMGSWykazWagonow;
        ClassRegistrar<T> r;
        Bool(r, QStringLiteral("SumaIloscOsi"), &T::SumaIloscOsi, false);
        Bool(r, QStringLiteral("SumaIloscWagony"), &T::SumaIloscWagony, false);
        Bool(r, QStringLiteral("SumaMasaBrutto"), &T::SumaMasaBrutto, false);
        Bool(r, QStringLiteral("SumaMasaTara"), &T::SumaMasaTara, false);
    }
    {
        using T = TQDOpcjeListCIMSMGSWykazUTI;
        ClassRegistrar<T> r;
        Bool(r, QStringLiteral("SumaIloscOsi"), &T::SumaIloscOsi, false);
        Bool(r, QStringLiteral("SumaIloscWagony"), &T::SumaIloscWagony, false);
        Bool(r, QStringLiteral("SumaIloscUTI"), &T::SumaIloscUTI, false);
        Bool(r, QStringLiteral("SumaMasaBrutto"), &T::SumaMasaBrutto, false);
        Bool(r, QStringLiteral("SumaMasaTara"), &T::SumaMasaTara, false);
    }
    DrukWszystkieKopie<TQDOpcjeCTL>(true);
    DrukWszystkieKopie<TQDOpcjeCMR>(true);
    DrukWszystkieKopie<TQDOpcjeKolTarList>(true);
    DrukWszystkieKopie<TQDOpcjeKolPremList>(true);
    // One registration covers the class, which TQDOpcje uses for several of its lists. The lists
    // share these property rules but each has its own object and its own flag value.
    DrukWszystkieKopie<TQDOpcjeDrukWszystkieKopie>(true);
    DrukWszystkieKopie<TQDOpcjeCDCargoList>(false);  // always written
    {
        using T = TQDOpcjeListEgzemplarzeSumy;
        ClassRegistrar<T> r;
        Bool(r, QStringLiteral("DrukWszystkieKopie"), &T::DrukWszystkieKopie, true);
        Bool(r, QStringLiteral("SumaIloscWagonow"), &T::SumaIloscWagonow, false);
        Bool(r, QStringLiteral("SumaMasaBrutto"), &T::SumaMasaBrutto, true);
        Bool(r, QStringLiteral("SumaMasaNetto"), &T::SumaMasaNetto, true);
        Bool(r, QStringLiteral("SumaMasaTara"), &T::SumaMasaTara, true);
    }
    {
        using T = TQDOpcjeWagonySumy;
        // TQDOpcjeListPMTZalacznik and TQDOpcjeListTranschemZalacznik derive from this class and
        // register only their additions below, so the five sums have to be described here. The
        // defaults come from each object through SumyDomyslne, not from this registration.
        ClassRegistrar<T> r;
        Suma(r, QStringLiteral("SumaIloscWagonow"), &T::SumaIloscWagonow, owsIlosc);
        Suma(r, QStringLiteral("SumaOsie"), &T::SumaOsie, owsOsie);
        Suma(r, QStringLiteral("SumaMasaNetto"), &T::SumaMasaNetto, owsNetto);
        Suma(r, QStringLiteral("SumaMasaTara"), &T::SumaMasaTara, owsTara);
        Suma(r, QStringLiteral("SumaMasaBrutto"), &T::SumaMasaBrutto, owsBrutto);
    }
    {
        using T = TQDOpcjeListPMTZalacznik;
        ClassRegistrar<T> r;
        // These margins are int32_t, unlike the double ones of the other annexes, so the template
        // argument has to match the getter and setter.
        r.Property<int32_t>(QStringLiteral("MarginesGorny"), &T::MarginesGorny, &T::SetMarginesGorny);
        r.Property<int32_t>(QStringLiteral("MarginesLewy"), &T::MarginesLewy, &T::SetMarginesLewy);
        Str(r, QStringLiteral("StopkaUwaga"), &T::StopkaUwaga);
        Bool(r, QStringLiteral("SumaGranicaObciazenia"), &T::SumaGranicaObciazenia, false);
        Bool(r, QStringLiteral("SumaPrzyboryLiczba"), &T::SumaPrzyboryLiczba, false);
        Bool(r, QStringLiteral("SumaPrzyboryMasa"), &T::SumaPrzyboryMasa, false);
    }
    {
        ClassRegistrar<TQDOpcjeListTranschemZalacznik> r;
        Bool(r, QStringLiteral("DrukujJednaStrona"), &TQDOpcjeListTranschemZalacznik::DrukujJednaStrona, true);
    }
    {
        using T = TQDOpcjeLotosZalacznik;
        ClassRegistrar<T> r;
        Bool(r, QStringLiteral("DrukujJednaStrona"), &T::DrukujJednaStrona, true);
        // These sums have fixed defaults through Bool, not the per-object set used by
        // TQDOpcjeWagonySumy, so a changed default has to be edited here and in the member's
        // initial value.
        Bool(r, QStringLiteral("SumaIloscWagonow"), &T::SumaIloscWagonow, false);
        Bool(r, QStringLiteral("SumaMasaBrutto"), &T::SumaMasaBrutto, true);
        Bool(r, QStringLiteral("SumaMasaNetto"), &T::SumaMasaNetto, true);
        Bool(r, QStringLiteral("SumaMasaTara"), &T::SumaMasaTara, true);
    }
    {
        using T = TQDOpcjeListCIECHCargoZalacznik;
        ClassRegistrar<T> r;
        Bool(r, QStringLiteral("SumaGranicaObciazenia"), &T::SumaGranicaObciazenia, false);
        Bool(r, QStringLiteral("SumaIloscOsi"), &T::SumaIloscOsi, true);
        Bool(r, QStringLiteral("SumaIloscWagony"), &T::SumaIloscWagony, false);
        Bool(r, QStringLiteral("SumaMasaBrutto"), &T::SumaMasaBrutto, false);
        Bool(r, QStringLiteral("SumaMasaTara"), &T::SumaMasaTara, true);
    }
    {
        using T = TQDOpcjeListECCORailZalacznik;
        ClassRegistrar<T> r;
        Bool(r, QStringLiteral("SumaGranicaObciazenia"), &T::SumaGranicaObciazenia, false);
        Bool(r, QStringLiteral("SumaIloscOsi"), &T::SumaIloscOsi, true);
        Bool(r, QStringLiteral("SumaIloscWagony"), &T::SumaIloscWagony, false);
        // The gross sum is on by default here and off in the class registered just before, which
        // is the only difference between the two sets of defaults. Copying one block over the
        // other would silently change which values are written.
        Bool(r, QStringLiteral("SumaMasaBrutto"), &T::SumaMasaBrutto, true);
        Bool(r, QStringLiteral("SumaMasaTara"), &T::SumaMasaTara, true);
    }
    {
        using T = TQDOpcjeKolPremZalacznik;
        ClassRegistrar<T> r;
        Bool(r, QStringLiteral("SumaGranicaObciazenia"), &T::SumaGranicaObciazenia, false);
        Bool(r, QStringLiteral("SumaIlosci"), &T::SumaIlosci, false);
        Bool(r, QStringLiteral("SumaLiczbaOsi"), &T::SumaLiczbaOsi, false);
        Bool(r, QStringLiteral("SumaPrzyboryLiczba"), &T::SumaPrzyboryLiczba, false);
        Bool(r, QStringLiteral("SumaPrzyboryMasa"), &T::SumaPrzyboryMasa, false);
        Bool(r, QStringLiteral("SumaMasaBrutto"), &T::SumaMasaBrutto, true);
        Bool(r, QStringLiteral("SumaMasaNetto"), &T::SumaMasaNetto, true);
        Bool(r, QStringLiteral("SumaTary"), &T::SumaTary, true);
    }
    {
        using T = TQDOpcjeWykazR2x;
        ClassRegistrar<T> r;
        r.Property<QString>(QStringLiteral("DocId"), &T::DocId);
        Int(r, QStringLiteral("IloscEgzemplarzy"), &T::IloscEgzemplarzy, 1);
        // The plain text stays reachable by path but is not written itself. What is stored is
        // PlikiGraficzne, the base64 form, and reading that back through its setter fills this
        // member again.
        r.Field(QStringLiteral("PlikiGraficznePlain"), &T::PlikiGraficznePlain).NotStored();
        r.Property<QString>(QStringLiteral("PlikiGraficzne"), &T::PlikiGraficzne, &T::SetPlikiGraficzne);
    }
    {
        using T = TQDOpcjeWykazCS27;
        ClassRegistrar<T> r;
        Bool(r, QStringLiteral("SumaIloscWagony"), &T::SumaIloscWagony, false);
        Bool(r, QStringLiteral("SumaIloscWagonyLadowne"), &T::SumaIloscWagonyLadowne, false);
        Bool(r, QStringLiteral("SumaIloscWagonyProzne"), &T::SumaIloscWagonyProzne, false);
        Bool(r, QStringLiteral("SumaMasaLadunku"), &T::SumaMasaLadunku, false);
        Bool(r, QStringLiteral("SumaMasaTowaru"), &T::SumaMasaTowaru, false);
    }
    {
        // both always written
        ClassRegistrar<TQDOpcjeNalepkaCDCargo> r;
        r.Field(QStringLiteral("DrukDwieKopieNaA4"), &TQDOpcjeNalepkaCDCargo::DrukDwieKopieNaA4);
        r.Field(QStringLiteral("DrukArkusz"), &TQDOpcjeNalepkaCDCargo::DrukArkusz);
    }
    {
        ClassRegistrar<TQDOpcjeNalepkaCIT14> r;
        Str(r, QStringLiteral("JezykFormularza"), &TQDOpcjeNalepkaCIT14::JezykFormularza);
    }
}

void RegisterAreaClasses()
{
    {
        ClassRegistrar<TQDOpcjeMail> r;
        r.Field(QStringLiteral("Rodzaj"), &TQDOpcjeMail::Rodzaj);  // always written
        Obj(r, QStringLiteral("OpcjeSMTP"), &TQDOpcjeMail::OpcjeSMTP);
    }
    // No default is given, so the flag is written in both states.
    ClassRegistrar<TQDOptionsExport>().Field(QStringLiteral("PDFUseSynopse"), &TQDOptionsExport::PDFUseSynopse);
    {
        using T = TQDOptionsAttachmentsPdf;
        ClassRegistrar<T> r;
        Int(r, QStringLiteral("JPEGQuality"), &T::JPEGQuality, 80);
        Bool(r, QStringLiteral("MultiThreaded"), &T::MultiThreaded, true);
        // PNG in 16m colours at resolution 300 is the combination that leaves all three options
        // out of the written data; JPEGQuality of 80 is recorded regardless of which format is
        // chosen.
        r.Field(QStringLiteral("PageFormat"), &T::PageFormat).Default(Variant(int(appfPNG)));
        r.Field(QStringLiteral("PNGKind"), &T::PNGKind).Default(Variant(int(apk16m)));
        Int(r, QStringLiteral("Resolution"), &T::Resolution, 300);
        Bool(r, QStringLiteral("ShowWithShell"), &T::ShowWithShell, false);
    }
    {
        using T = TQDOptionsAttachments;
        ClassRegistrar<T> r;
        // A nested object inside a nested object: from the root it is reached by paths of three
        // parts, such as "DocumentsAttachments.PdfOptions.Resolution". Its values are copied by
        // TQDOptionsAttachments::CopyTo.
        Obj(r, QStringLiteral("PdfOptions"), &T::PdfOptions);
        Int(r, QStringLiteral("PrepareTimeout"), &T::PrepareTimeout, 120);
        Bool(r, QStringLiteral("PreviewBitmapHQ"), &T::PreviewBitmapHQ, true);
        Bool(r, QStringLiteral("Show"), &T::Show, true);
        // On by default for attachments in general, whereas the option of the same name in
        // TQDOptionsAttachmentsPdf is off. The two are independent values.
        Bool(r, QStringLiteral("ShowWithShell"), &T::ShowWithShell, true);
        Str(r, QStringLiteral("ShowWithShellExtensions"), &T::ShowWithShellExtensions);
    }
    {
        using T = TQDOptionsELPConnection;
        ClassRegistrar<T> r;
        Str(r, QStringLiteral("BehalfOfCountryCode"), &T::BehalfOfCountryCode);
        Bool(r, QStringLiteral("BehalfOfFromShipment"), &T::BehalfOfFromShipment, true);
        r.Field(QStringLiteral("BehalfOfOrganizationalUnit"), &T::BehalfOfOrganizationalUnit);  // always written
        Str(r, QStringLiteral("BehalfOfRegon"), &T::BehalfOfRegon);
        r.Field(QStringLiteral("CredentialsKind"), &T::CredentialsKind);  // always written
        Int(r, QStringLiteral("CredentialsTimeOut"), &T::CredentialsTimeOut, 3600);
        r.Field(QStringLiteral("Forwarder"), &T::Forwarder);  // always written
        Str(r, QStringLiteral("ServerAddress"), &T::ServerAddress);
        Str(r, QStringLiteral("ServerUserName"), &T::ServerUserName);
        // the pair in this order: reading ends with the stored encoded text
        r.Property<QString>(QStringLiteral("ServerPassword"), &T::ServerPassword, &T::SetServerPassword);
        r.Property<QString>(QStringLiteral("ServerPasswordEncoded"), &T::ServerPasswordEncoded,
                            &T::SetServerPasswordEncoded);
        Int(r, QStringLiteral("ServerTimeOut"), &T::ServerTimeOut, 90000);
    }
    {
        using T = TQDOptionsELPTransfer;
        ClassRegistrar<T> r;
        r.Field(QStringLiteral("ExportCorrectChars"), &T::ExportCorrectChars);  // always written
        // The default is the last enumerator, not the first, so an omitted value must not be read
        // as 0; the member has to start as idcDetailed.
        r.Field(QStringLiteral("ImportCommodityDefault"), &T::ImportCommodityDefault).Default(Variant(int(idcDetailed)));
    }
    {
        using T = TQDOptionsNetworkConnection;
        ClassRegistrar<T> r;
        Str(r, QStringLiteral("ProxyHost"), &T::ProxyHost);
        r.Field(QStringLiteral("ProxyPort"), &T::ProxyPort);  // always written
        Str(r, QStringLiteral("ProxyUserName"), &T::ProxyUserName);
        // Keeps the same order as the server password pair: first the property whose setter may
        // encode, then the encoded text, which has the last word when both are read.
        r.Property<QString>(QStringLiteral("ProxyPassword"), &T::ProxyPassword, &T::SetProxyPassword);
        r.Property<QString>(QStringLiteral("ProxyPasswordEncoded"), &T::ProxyPasswordEncoded, &T::SetProxyPasswordEncoded);
    }
    {
        using T = TQDOptionsWeightImportData;
        ClassRegistrar<T> r;
        Str(r, QStringLiteral("ConnectionString"), &T::ConnectionString);
        Str(r, QStringLiteral("SystemId"), &T::SystemId);
    }
    {
        ClassRegistrar<TQDIloscKopiiItem> r;
        Str(r, QStringLiteral("Dokument"), &TQDIloscKopiiItem::Dokument);
        // Ilosc has no default, so it is written even when it is 1, the count IloscKopii falls
        // back to for documents without an item.
        r.Field(QStringLiteral("Ilosc"), &TQDIloscKopiiItem::Ilosc);
    }
    // Registers the collection without any properties of its own. Its content lives in the items,
    // which is why QDOpcjaTekst treats this class separately.
    ClassRegistrar<TQDIloscKopiiColl>();
}

void RegisterOpcje()
{
    using T = TQDOpcje;
    ClassRegistrar<T> r;
    // printer and copies
    Int(r, QStringLiteral("DrukDrukarkaDomyslna"), &T::DrukDrukarkaDomyslna, 0);
    Str(r, QStringLiteral("DrukDrukarkaWybrana"), &T::DrukDrukarkaWybrana, true);
    r.Field(QStringLiteral("DrukCzcionkiPogrubione"), &T::DrukCzcionkiPogrubione);
    // Assigning to this property copies the items into the existing collection, so the collection
    // created in the constructor stays in use for the whole life of TQDOpcje.
    Obj(r, QStringLiteral("DrukIloscKopii"), &T::DrukIloscKopii);
    // export and mail formats
    r.Field(QStringLiteral("FormatDomyslnyEksport"), &T::FormatDomyslnyEksport).StoredIf([](const T* o) {
        // Works like a default but compares with the shared constant QDFormatDomyslny. The member
        // has to start with that constant, since an omitted format is read back as the initial
        // value.
        return o->FormatDomyslnyEksport != QDFormatDomyslny;
    });
    r.Field(QStringLiteral("FormatDomyslnyWysylka"), &T::FormatDomyslnyWysylka).StoredIf([](const T* o) {
        return o->FormatDomyslnyWysylka != QDFormatDomyslny;
    });
    Bool(r, QStringLiteral("EksportUstawParametry"), &T::EksportUstawParametry, false);
    r.Field(QStringLiteral("EksportBMPRozdzielczosc"), &T::EksportBMPRozdzielczosc);
    r.Field(QStringLiteral("EksportBMPMonochrom"), &T::EksportBMPMonochrom);
    r.Field(QStringLiteral("EksportBMPJakoscJPG"), &T::EksportBMPJakoscJPG);
    Str(r, QStringLiteral("FolderDomyslny"), &T::FolderDomyslny, true);
    // legacy encoding
    r.Field(QStringLiteral("KodowanieZnakiPl"), &T::KodowanieZnakiPl);
    r.Field(QStringLiteral("KodowanieZestaw1"), &T::KodowanieZestaw1);
    r.Field(QStringLiteral("KodowanieZestaw2"), &T::KodowanieZestaw2);
    // CIM 2006
    Bool(r, QStringLiteral("CIMDrukWszystkieKopie"), &T::CIMDrukWszystkieKopie, true);
    Bool(r, QStringLiteral("CIMDrukTylyStron"), &T::CIMDrukTylyStron, true);
    Bool(r, QStringLiteral("CIMDrukKolorowy"), &T::CIMDrukKolorowy, false);
    Bool(r, QStringLiteral("CIMPodgladKolorowy"), &T::CIMPodgladKolorowy, true);
    Int(r, QStringLiteral("CIMDrukLiczbaCedul"), &T::CIMDrukLiczbaCedul, 3);
    // Registered with 0 while the count before it uses 3, so by default only the former asks for
    // copies.
    Int(r, QStringLiteral("CIMDrukLiczbaCedul4a"), &T::CIMDrukLiczbaCedul4a, 0);
    r.Field(QStringLiteral("CIMNrWagonuFormat"), &T::CIMNrWagonuFormat);
    Str(r, QStringLiteral("CIMNrWagonuUzytkownika"), &T::CIMNrWagonuUzytkownika, true);
    // R16, R27, R7
    r.Field(QStringLiteral("R16DrukRodzaj"), &T::R16DrukRodzaj);
    r.Field(QStringLiteral("R16DrukDwieKopieNaA4"), &T::R16DrukDwieKopieNaA4);
    r.Field(QStringLiteral("R27DrukujIloscWagonow"), &T::R27DrukujIloscWagonow);
    r.Field(QStringLiteral("R27DrukujIloscWagonowProznych"), &T::R27DrukujIloscWagonowProznych);
    r.Field(QStringLiteral("R27DrukujIloscWagonowLadownych"), &T::R27DrukujIloscWagonowLadownych);
    r.Field(QStringLiteral("R27ObslugiRozszerzone"), &T::R27ObslugiRozszerzone);
    Str(r, QStringLiteral("R27UwagaNaMarginesie"), &T::R27UwagaNaMarginesie);
    Bool(r, QStringLiteral("R7GenerujKarteProbyHamulca"), &T::R7GenerujKarteProbyHamulca, true);
    Bool(r, QStringLiteral("R7SumaDlugosc"), &T::R7SumaDlugosc, true);
    Bool(r, QStringLiteral("R7SumaMasaBrutto"), &T::R7SumaMasaBrutto, true);
    Bool(r, QStringLiteral("R7SumaMasaHamujaca"), &T::R7SumaMasaHamujaca, true);
    Bool(r, QStringLiteral("R7SumaMasaNetto"), &T::R7SumaMasaNetto, true);
    Bool(r, QStringLiteral("R7SumaMasaTara"), &T::R7SumaMasaTara, true);
    // annex of the domestic note
    r.Property<double>(QStringLiteral("ZalDoLPMarginesGorny"), &T::ZalDoLPMarginesGorny, &T::SetZalDoLPMarginesGorny);
    // Both annex margins go through setters, with a limit of 160 for the top and 200 for the left,
    // so reading stored options can throw when a value lies outside its range.
    r.Property<double>(QStringLiteral("ZalDoLPMarginesLewy"), &T::ZalDoLPMarginesLewy, &T::SetZalDoLPMarginesLewy);
    Bool(r, QStringLiteral("ZalDoLPSumaIlosci"), &T::ZalDoLPSumaIlosci, true);
    Bool(r, QStringLiteral("ZalDoLPSumaTary"), &T::ZalDoLPSumaTary, true);
    Bool(r, QStringLiteral("ZalDoLPSumaGranicyObc"), &T::ZalDoLPSumaGranicyObc, true);
    Bool(r, QStringLiteral("ZalDoLPSumaOsi"), &T::ZalDoLPSumaOsi, true);
    Bool(r, QStringLiteral("ZalDoLPSumaNetto"), &T::ZalDoLPSumaNetto, true);
    Bool(r, QStringLiteral("ZalDoLPSumaIlosciPrzyborow"), &T::ZalDoLPSumaIlosciPrzyborow, true);
    Bool(r, QStringLiteral("ZalDoLPSumaMasyPrzyborow"), &T::ZalDoLPSumaMasyPrzyborow, true);
    Str(r, QStringLiteral("ZalDoLPSumaUwagaNaMarginesie"), &T::ZalDoLPSumaUwagaNaMarginesie);
    // the option objects
    Obj(r, QStringLiteral("Ogolne"), &T::Ogolne);
    // Each Obj line makes the object visible to three things at once: copying through Objects(),
    // dotted paths and the stored options. A new option object needs creation in the constructor,
    // registration of its class above and a line here; the name is also the first part of its
    // path.
    Obj(r, QStringLiteral("LP"), &T::LP);
    Obj(r, QStringLiteral("LPZalacznik2002"), &T::LPZalacznik2002);
    Obj(r, QStringLiteral("LPZalacznikUTI"), &T::LPZalacznikUTI);
    Obj(r, QStringLiteral("CIM2006"), &T::CIM2006);
    Obj(r, QStringLiteral("CIMWykazWagonow"), &T::CIMWykazWagonow);
    Obj(r, QStringLiteral("SMGS"), &T::SMGS);
    Obj(r, QStringLiteral("SMGSZalacznik"), &T::SMGSZalacznik);
    Obj(r, QStringLiteral("CIMSMGS"), &T::CIMSMGS);
    Obj(r, QStringLiteral("CIMSMGSWykazWagonow"), &T::CIMSMGSWykazWagonow);
    Obj(r, QStringLiteral("CIMSMGSWykazUTI"), &T::CIMSMGSWykazUTI);
    Obj(r, QStringLiteral("CTL"), &T::CTL);
    Obj(r, QStringLiteral("CMR"), &T::CMR);
    Obj(r, QStringLiteral("WykazR2x"), &T::WykazR2x);
    Obj(r, QStringLiteral("WykazCS27"), &T::WykazCS27);
    Obj(r, QStringLiteral("NalepkaCDCargo"), &T::NalepkaCDCargo);
    Obj(r, QStringLiteral("NalepkaCIT14"), &T::NalepkaCIT14);
    Obj(r, QStringLiteral("CaptrainList"), &T::CaptrainList);
    Obj(r, QStringLiteral("CDCargoPLList"), &T::CDCargoPLList);
    Obj(r, QStringLiteral("CIECH"), &T::CIECH);
    Obj(r, QStringLiteral("EccoRail"), &T::EccoRail);
    Obj(r, QStringLiteral("OlavionList"), &T::OlavionList);
    Obj(r, QStringLiteral("OrlenKoltransList"), &T::OrlenKoltransList);
    Obj(r, QStringLiteral("PMTList"), &T::PMTList);
    Obj(r, QStringLiteral("SILVAList"), &T::SILVAList);
    Obj(r, QStringLiteral("CDCargoList"), &T::CDCargoList);
    Obj(r, QStringLiteral("KolPremList"), &T::KolPremList);
    Obj(r, QStringLiteral("KolTarList"), &T::KolTarList);
    Obj(r, QStringLiteral("Lotos"), &T::Lotos);
    Obj(r, QStringLiteral("LTEList"), &T::LTEList);
    Obj(r, QStringLiteral("TranschemList"), &T::TranschemList);
    // These objects share the class TQDOpcjeWagonySumy but were created with different default
    // sets, so the same flag may be written for one of them and left out for another.
    Obj(r, QStringLiteral("CapTrainZalacznik"), &T::CapTrainZalacznik);
    Obj(r, QStringLiteral("LTEZalacznik"), &T::LTEZalacznik);
    Obj(r, QStringLiteral("OlavionZalacznik"), &T::OlavionZalacznik);
    Obj(r, QStringLiteral("OrlenKoltransZalacznik"), &T::OrlenKoltransZalacznik);
    Obj(r, QStringLiteral("SILVAZalacznik"), &T::SILVAZalacznik);
    Obj(r, QStringLiteral("PMTZalacznik"), &T::PMTZalacznik);
    Obj(r, QStringLiteral("TranschemZalacznik"), &T::TranschemZalacznik);
    Obj(r, QStringLiteral("CIECHZalacznik"), &T::CIECHZalacznik);
    Obj(r, QStringLiteral("EccoRailZalacznik"), &T::EccoRailZalacznik);
    Obj(r, QStringLiteral("KolPremZalacznik"), &T::KolPremZalacznik);
    Obj(r, QStringLiteral("LotosZalacznik"), &T::LotosZalacznik);
    Obj(r, QStringLiteral("Export"), &T::Export);
    Obj(r, QStringLiteral("DocumentsAttachments"), &T::DocumentsAttachments);
    Obj(r, QStringLiteral("ELPConnection"), &T::ELPConnection);
    Obj(r, QStringLiteral("ELPTransfer"), &T::ELPTransfer);
    Obj(r, QStringLiteral("NetworkConnection"), &T::NetworkConnection);
    Obj(r, QStringLiteral("Mail"), &T::Mail);
    Obj(r, QStringLiteral("WeightImportData"), &T::WeightImportData);
}

} // namespace

// Has to run before options are copied, listed or looked up by path, because all of these read the
// metadata built here. Further calls do nothing, so several start-up routines may call it.
void RegisterQDOpcjeTypes()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a nested call made during registration returns at once
    // instead of registering the types twice.
    done = true;
    // The enumerations come first because the classes use them as field types. TQDOpcje comes
    // last, since its object properties refer to the classes registered in the two steps before
    // it.
    RegisterEnums();
    RegisterFormClasses();
    RegisterAreaClasses();
    RegisterOpcje();
}
