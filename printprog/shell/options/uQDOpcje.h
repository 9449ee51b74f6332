#pragma once
// The print program's options: TQDOpcje, the one options object, with its
// program-wide settings and one option object per printed form or area, all
// published in the reflection registry. The published names are at the same
// time the element names of "qdconfig.xml", the field paths of the settings
// pages and the names report templates reach the options by: keep them.
//
// Ownership: TQDOpcje creates every option object and the copies collection
// in its constructor and frees them with itself; they are never replaced
// (assigning one copies values into the held object), so references handed
// out stay valid for the options' life. TQDOpcje is not reference counted:
// its owner frees it.

#include "documents/contract/uQDOpcjeKodowanie.h"
#include "framework/HbClasses.h"
#include "framework/HbLanguagesUtils.h"
#include "framework/HbTrainUtils.h"
#include "printprog/reports/mail/uQDOpcjeIntf.h"
#include "printprog/shell/uQDEnums.h"

#include <QStringList>
#include <functional>
#include <memory>

class TComponent;
class TDataSet;

enum TR16PrintType { r16A5, r16A4 };
enum TQDUstawieniaTyp { utUzytkownik, utProfil };
enum TQDOpcjaWagonySuma { owsIlosc, owsOsie, owsNetto, owsTara, owsBrutto };
using TQDOpcjaWagonySumy = TSet<TQDOpcjaWagonySuma>;

inline const QString QDFormatDomyslny = QStringLiteral("fePDF");

// Raises HbException "Wartość marginesu musi być z przedziału od 0 do 16 mm"
// (top, 0-160) or "... od 0 do 20 mm" (left, 0-200) for a value outside.
void QDSprawdzMarginesGorny(double AValue);
void QDSprawdzMarginesLewy(double AValue);

// ---------------------------------------------------------------- languages

// A read-only list of (identifier, name) languages a form offers.
struct IQDLanguagesList : virtual IInterface {
    HB_INTERFACE(IQDLanguagesList, "{0F3A6E2B-5C1D-4B8E-9A7F-2D6C4E8B1A93}")
    virtual const THbLanguagesInfoColl* Items() = 0;
    // A new memory data set ("Id", "Name") of the items, indexed by "Name";
    // it belongs to AOwner (the caller when AOwner is null).
    virtual TDataSet* GetAsDataSet(TComponent* AOwner) = 0;
};

class TQDLanguagesList : public TInterfacedObject, public virtual IQDLanguagesList {
    HB_CLASS(TQDLanguagesList, TInterfacedObject)
public:
    // Pairs of identifier and name.
    explicit TQDLanguagesList(const QList<QPair<QString, QString>>& AItems = {});
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    const THbLanguagesInfoColl* Items() override { return &FItems; }
    TDataSet* GetAsDataSet(TComponent* AOwner) override;

private:
    THbLanguagesInfoColl FItems;
};

// ---------------------------------------------------------------- bases

// Option objects copy their values into another object of the same class;
// to another class they raise the platform's conversion error.
class TQDOpcjeBase : public THbPersistent {
    HB_CLASS(TQDOpcjeBase, THbPersistent)
protected:
    void AssignTo(TPersistent* ADest) const override;
    // Copies this object's values into ADest (same class, not this object).
    virtual void CopyTo(TPersistent* ADest) const;
};

// Copies the published values of ASource into ADest when both are of one
// class (false, nothing copied, otherwise); ASource == ADest copies nothing.
bool QDOpcjeKopiuj(const TPersistent* ASource, TPersistent* ADest);

// The option objects that derive from the persistent class directly copy the
// same way; AssignValues copies from AValue unless it is this object.
#define QD_OPCJE_PERSISTENT                                                                      \
public:                                                                                          \
    void AssignValues(const TPersistent* AValue)                                                 \
    {                                                                                            \
        if (AValue != this)                                                                      \
            Assign(AValue);                                                                      \
    }                                                                                            \
                                                                                                 \
protected:                                                                                       \
    void AssignTo(TPersistent* ADest) const override                                             \
    {                                                                                            \
        if (!QDOpcjeKopiuj(this, ADest))                                                         \
            THbPersistent::AssignTo(ADest);                                                      \
    }                                                                                            \
                                                                                                 \
private:

// ---------------------------------------------------------------- form options

class TQDOpcjeOgolne : public TQDOpcjeBase {
    HB_CLASS(TQDOpcjeOgolne, TQDOpcjeBase)
public:
    QString UILanguage = QStringLiteral("pol");
    TQDUstawieniaTyp Ustawienia = utUzytkownik;
    // "ces", "pol", "eng"; built on first request and kept.
    IPtr<IQDLanguagesList> LanguagesList();

private:
    IPtr<IQDLanguagesList> FLanguagesList;
};

class TQDOpcjeLP : public THbPersistent {
    HB_CLASS(TQDOpcjeLP, THbPersistent)
    QD_OPCJE_PERSISTENT
public:
    bool DrukWszystkieKopie = true;
    bool DrukTylyStron = true;
    QString FormularzOpisyPlik;
};

class TQDOpcjeLPZalacznik2002 : public THbPersistent {
    HB_CLASS(TQDOpcjeLPZalacznik2002, THbPersistent)
    QD_OPCJE_PERSISTENT
public:
    QString FormularzOpisyPlik;
    bool NumerNadania6Kratek = false;
};

class TQDOpcjeLPZalacznikUTI : public THbPersistent {
    HB_CLASS(TQDOpcjeLPZalacznikUTI, THbPersistent)
    QD_OPCJE_PERSISTENT
public:
    QString FormularzOpisyPlik;
    double MarginesGorny() const { return FMarginesGorny; }
    void SetMarginesGorny(double AValue);
    double MarginesLewy() const { return FMarginesLewy; }
    void SetMarginesLewy(double AValue);
    bool SumaIlosci = true;
    bool SumaTary = true;
    bool SumaOsi = true;
    bool SumaIlosciUTI = true;
    bool SumaMasyUTI = true;
    bool SumaTaryUTI = true;

private:
    double FMarginesGorny = 8.0;
    double FMarginesLewy = 10.0;
};

class TQDOpcjeCIM2006 : public TQDOpcjeBase {
    HB_CLASS(TQDOpcjeCIM2006, TQDOpcjeBase)
public:
    QString JezykFormularza;
    QString FormularzOpisyPlik;
    // "ces", "pol", "usr".
    IPtr<IQDLanguagesList> FormularzJezyki();

private:
    IPtr<IQDLanguagesList> FFormularzJezyki;
};

class TQDOpcjeCIM2006WykazWagonow : public THbPersistent {
    HB_CLASS(TQDOpcjeCIM2006WykazWagonow, THbPersistent)
    QD_OPCJE_PERSISTENT
public:
    QString FormularzJezyk;
    QString FormularzOpisyPlik;
    QString FormularzOpisyPlikFaktyczny() const { return FormularzOpisyPlik; }
    bool SumaBrutto = true;
    bool SumaNetto = true;
    bool SumaOsi = true;
    bool SumaTara = true;
    // "pol", "usr".
    IPtr<IQDLanguagesList> FormularzJezyki();

private:
    IPtr<IQDLanguagesList> FFormularzJezyki;
};

class TQDOpcjeSMGS : public TQDOpcjeBase {
    HB_CLASS(TQDOpcjeSMGS, TQDOpcjeBase)
public:
    bool DrukWszystkieKopie = true;
    bool DrukTylyStron = true;
    int32_t DrukLiczbaCedul = 3;
    bool DrukNumerKontrolny = false;
    QString FormularzZgodaNr;
};

class TQDOpcjeSMGSZalacznik : public TQDOpcjeBase {
    HB_CLASS(TQDOpcjeSMGSZalacznik, TQDOpcjeBase)
public:
    bool SumaDlaWagonu = false;
    bool SumaDoObliczen = true;
    bool SumaIlosc = true;
    bool SumaNetto = true;
};

class TQDOpcjeCIMSMGS : public TQDOpcjeBase {
    HB_CLASS(TQDOpcjeCIMSMGS, TQDOpcjeBase)
public:
    bool DrukWszystkieKopie = true;
    bool DrukTylyStron = true;
    int32_t DrukLiczbaCedul = 3;
};

class TQDOpcjeListCIMSMGSWykazWagonow : public TQDOpcjeBase {
    HB_CLASS(TQDOpcjeListCIMSMGSWykazWagonow, TQDOpcjeBase)
public:
    bool SumaIloscOsi = false;
    bool SumaIloscWagony = false;
    bool SumaMasaBrutto = false;
    bool SumaMasaTara = false;
};

class TQDOpcjeListCIMSMGSWykazUTI : public TQDOpcjeBase {
    HB_CLASS(TQDOpcjeListCIMSMGSWykazUTI, TQDOpcjeBase)
public:
    bool SumaIloscOsi = false;
    bool SumaIloscWagony = false;
    bool SumaIloscUTI = false;
    bool SumaMasaBrutto = false;
    bool SumaMasaTara = false;
};

class TQDOpcjeCTL : public THbPersistent {
    HB_CLASS(TQDOpcjeCTL, THbPersistent)
    QD_OPCJE_PERSISTENT
public:
    bool DrukWszystkieKopie = true;
};

class TQDOpcjeCMR : public TQDOpcjeBase {
    HB_CLASS(TQDOpcjeCMR, TQDOpcjeBase)
public:
    bool DrukWszystkieKopie = true;
};

class TQDOpcjeDrukWszystkieKopie : public TQDOpcjeBase {
    HB_CLASS(TQDOpcjeDrukWszystkieKopie, TQDOpcjeBase)
public:
    bool DrukWszystkieKopie = true;
};

class TQDOpcjeKolTarList : public TQDOpcjeBase {
    HB_CLASS(TQDOpcjeKolTarList, TQDOpcjeBase)
public:
    bool DrukWszystkieKopie = true;
};

class TQDOpcjeKolPremList : public TQDOpcjeBase {
    HB_CLASS(TQDOpcjeKolPremList, TQDOpcjeBase)
public:
    bool DrukWszystkieKopie = true;
};

class TQDOpcjeCDCargoList : public TQDOpcjeBase {
    HB_CLASS(TQDOpcjeCDCargoList, TQDOpcjeBase)
public:
    bool DrukWszystkieKopie = false;
};

class TQDOpcjeListEgzemplarzeSumy : public TQDOpcjeBase {
    HB_CLASS(TQDOpcjeListEgzemplarzeSumy, TQDOpcjeBase)
public:
    bool DrukWszystkieKopie = true;
    bool SumaIloscWagonow = false;
    bool SumaMasaBrutto = true;
    bool SumaMasaNetto = true;
    bool SumaMasaTara = true;
};

// Wagon sums of an annex. Each sum defaults to the presence of its member in
// the constructor's set and is written to the options file only when it
// differs from that default, so one class serves annexes with other defaults.
class TQDOpcjeWagonySumy : public TQDOpcjeBase {
    HB_CLASS(TQDOpcjeWagonySumy, TQDOpcjeBase)
public:
    explicit TQDOpcjeWagonySumy(TQDOpcjaWagonySumy ADomyslne);
    TQDOpcjaWagonySumy SumyDomyslne() const { return FSumyDomyslne; }
    bool SumaIloscWagonow;
    bool SumaOsie;
    bool SumaMasaNetto;
    bool SumaMasaTara;
    bool SumaMasaBrutto;
    // The value of the sum of ASuma.
    bool Suma(TQDOpcjaWagonySuma ASuma) const;

private:
    TQDOpcjaWagonySumy FSumyDomyslne;
};

class TQDOpcjeListPMTZalacznik : public TQDOpcjeWagonySumy {
    HB_CLASS(TQDOpcjeListPMTZalacznik, TQDOpcjeWagonySumy)
public:
    TQDOpcjeListPMTZalacznik();
    int32_t MarginesGorny() const { return FMarginesGorny; }
    void SetMarginesGorny(int32_t AValue);
    int32_t MarginesLewy() const { return FMarginesLewy; }
    void SetMarginesLewy(int32_t AValue);
    QString StopkaUwaga;
    bool SumaGranicaObciazenia = false;
    bool SumaPrzyboryLiczba = false;
    bool SumaPrzyboryMasa = false;

private:
    int32_t FMarginesGorny = 8;
    int32_t FMarginesLewy = 10;
};

class TQDOpcjeListTranschemZalacznik : public TQDOpcjeWagonySumy {
    HB_CLASS(TQDOpcjeListTranschemZalacznik, TQDOpcjeWagonySumy)
public:
    TQDOpcjeListTranschemZalacznik();
    bool DrukujJednaStrona = true;
};

class TQDOpcjeLotosZalacznik : public TQDOpcjeBase {
    HB_CLASS(TQDOpcjeLotosZalacznik, TQDOpcjeBase)
public:
    bool DrukujJednaStrona = true;
    bool SumaIloscWagonow = false;
    bool SumaMasaBrutto = true;
    bool SumaMasaNetto = true;
    bool SumaMasaTara = true;
};

class TQDOpcjeListCIECHCargoZalacznik : public TQDOpcjeBase {
    HB_CLASS(TQDOpcjeListCIECHCargoZalacznik, TQDOpcjeBase)
public:
    bool SumaGranicaObciazenia = false;
    bool SumaIloscOsi = true;
    bool SumaIloscWagony = false;
    bool SumaMasaBrutto = false;
    bool SumaMasaTara = true;
};

class TQDOpcjeListECCORailZalacznik : public TQDOpcjeBase {
    HB_CLASS(TQDOpcjeListECCORailZalacznik, TQDOpcjeBase)
public:
    bool SumaGranicaObciazenia = false;
    bool SumaIloscOsi = true;
    bool SumaIloscWagony = false;
    bool SumaMasaBrutto = true;
    bool SumaMasaTara = true;
};

class TQDOpcjeKolPremZalacznik : public TQDOpcjeBase {
    HB_CLASS(TQDOpcjeKolPremZalacznik, TQDOpcjeBase)
public:
    bool SumaGranicaObciazenia = false;
    bool SumaIlosci = false;
    bool SumaLiczbaOsi = false;
    bool SumaPrzyboryLiczba = false;
    bool SumaPrzyboryMasa = false;
    bool SumaMasaBrutto = true;
    bool SumaMasaNetto = true;
    bool SumaTary = true;
};

// The R27 list. PlikiGraficznePlain holds one line per copy ("copy=file");
// the options file keeps it only as PlikiGraficzne, its Base64 form.
class TQDOpcjeWykazR2x : public TQDOpcjeBase {
    HB_CLASS(TQDOpcjeWykazR2x, TQDOpcjeBase)
public:
    QString DocId() const { return QStringLiteral("R27"); }
    int32_t IloscEgzemplarzy = 1;
    QString PlikiGraficznePlain;
    // MIME Base64 of the text's bytes in the ANSI code page (Windows-1250);
    // a text that code page cannot hold is kept as UTF-8 instead. Setting it
    // decodes valid UTF-8 as such and anything else as Windows-1250.
    QString PlikiGraficzne() const;
    void SetPlikiGraficzne(const QString& AValue);
};

class TQDOpcjeWykazCS27 : public TQDOpcjeBase {
    HB_CLASS(TQDOpcjeWykazCS27, TQDOpcjeBase)
public:
    bool SumaIloscWagony = false;
    bool SumaIloscWagonyLadowne = false;
    bool SumaIloscWagonyProzne = false;
    bool SumaMasaLadunku = false;
    bool SumaMasaTowaru = false;
};

class TQDOpcjeNalepkaCDCargo : public THbPersistent {
    HB_CLASS(TQDOpcjeNalepkaCDCargo, THbPersistent)
    QD_OPCJE_PERSISTENT
public:
    bool DrukDwieKopieNaA4 = false;
    TR16PrintType DrukArkusz = r16A5;
};

class TQDOpcjeNalepkaCIT14 : public TQDOpcjeBase {
    HB_CLASS(TQDOpcjeNalepkaCIT14, TQDOpcjeBase)
public:
    QString JezykFormularza;
    // "ces", "pol".
    IPtr<IQDLanguagesList> FormularzJezyki();

private:
    IPtr<IQDLanguagesList> FFormularzJezyki;
};

// ---------------------------------------------------------------- area options

class TQDOpcjeMail : public THbPersistent {
    HB_CLASS(TQDOpcjeMail, THbPersistent)
public:
    TQDOpcjeMail();
    ~TQDOpcjeMail() override;
    TQDMailKind Rodzaj = mkMAPI;
    // The SMTP settings (empty sender, host and account). Owned; never
    // replaced: senders take copies of it.
    THbSendMailClientOptions* OpcjeSMTP() const { return FOpcjeSMTP.get(); }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    std::unique_ptr<THbSendMailClientOptions> FOpcjeSMTP;
};

class TQDOptionsExport : public TQDOpcjeBase {
    HB_CLASS(TQDOptionsExport, TQDOpcjeBase)
public:
    bool PDFUseSynopse = false;
};

class TQDOptionsAttachmentsPdf : public TQDOpcjeBase {
    HB_CLASS(TQDOptionsAttachmentsPdf, TQDOpcjeBase)
public:
    int32_t JPEGQuality = 80;
    bool MultiThreaded = true;
    TQDAttachmentPdfPageFormat PageFormat = appfPNG;
    TQDAttachmentPNGKind PNGKind = apk16m;
    int32_t Resolution = 300;
    bool ShowWithShell = false;
};

class TQDOptionsAttachments : public TQDOpcjeBase {
    HB_CLASS(TQDOptionsAttachments, TQDOpcjeBase)
public:
    TQDOptionsAttachments();
    ~TQDOptionsAttachments() override;
    // Owned; never replaced.
    TQDOptionsAttachmentsPdf* PdfOptions() const { return FPdfOptions.get(); }
    int32_t PrepareTimeout = 120;
    bool PreviewBitmapHQ = true;
    bool Show = true;
    bool ShowWithShell = true;
    QString ShowWithShellExtensions;

protected:
    void CopyTo(TPersistent* ADest) const override;

private:
    std::unique_ptr<TQDOptionsAttachmentsPdf> FPdfOptions;
};

// The address the carrier's web service answers at unless a setting says otherwise.
inline const QString QDELPServerAddressDomyslny = QStringLiteral("https://elp.example-carrier.pl/api/");

class TQDOptionsELPConnection : public TQDOpcjeBase {
    HB_CLASS(TQDOptionsELPConnection, TQDOpcjeBase)
public:
    QString BehalfOfCountryCode = QStringLiteral("PL");
    bool BehalfOfFromShipment = true;
    int32_t BehalfOfOrganizationalUnit = 1;
    QString BehalfOfRegon;
    TQDELPCredentialsKind CredentialsKind = ckConfiguration;
    int32_t CredentialsTimeOut = 3600;
    bool Forwarder = false;
    QString ServerAddress = QDELPServerAddressDomyslny;
    QString ServerUserName;
    // The encoded password. Setting a text other than the held encoded one
    // keeps its encoding (IQDPasswordCoder); the same text changes nothing.
    QString ServerPassword() const { return FServerPassword; }
    void SetServerPassword(const QString& AValue);
    // The encoded password, read and written unchanged.
    QString ServerPasswordEncoded() const { return FServerPassword; }
    void SetServerPasswordEncoded(const QString& AValue) { FServerPassword = AValue; }
    // The password decoded by the registered IQDPasswordCoder.
    QString ServerPasswordPlain() const;
    int32_t ServerTimeOut = 90000;

private:
    QString FServerPassword;
};

class TQDOptionsELPTransfer : public TQDOpcjeBase {
    HB_CLASS(TQDOptionsELPTransfer, TQDOpcjeBase)
public:
    bool ExportCorrectChars = true;
    TELPImportDefaultCommodity ImportCommodityDefault = idcDetailed;
};

class TQDOptionsNetworkConnection : public TQDOpcjeBase {
    HB_CLASS(TQDOptionsNetworkConnection, TQDOpcjeBase)
public:
    QString ProxyHost;
    int32_t ProxyPort = 0;
    QString ProxyUserName;
    // As ServerPassword and ServerPasswordEncoded of the carrier connection.
    QString ProxyPassword() const { return FProxyPassword; }
    void SetProxyPassword(const QString& AValue);
    QString ProxyPasswordEncoded() const { return FProxyPassword; }
    void SetProxyPasswordEncoded(const QString& AValue) { FProxyPassword = AValue; }
    QString ProxyPasswordPlain() const;

private:
    QString FProxyPassword;
};

class TQDOptionsWeightImportData : public TQDOpcjeBase {
    HB_CLASS(TQDOptionsWeightImportData, TQDOpcjeBase)
public:
    QString ConnectionString;
    QString SystemId;
};

// ---------------------------------------------------------------- copies

class TQDIloscKopiiItem : public THbCollectionItem {
    HB_CLASS(TQDIloscKopiiItem, THbCollectionItem)
public:
    // A document-kind code ("Typ" of the dictionary "DokumentyTypy").
    QString Dokument;
    int32_t Ilosc = 1;

protected:
    void AssignTo(TPersistent* ADest) const override;
};

class TQDIloscKopiiColl : public THbCollectionGeneric<TQDIloscKopiiItem> {
    HB_CLASS(TQDIloscKopiiColl, THbCollectionGeneric<TQDIloscKopiiItem>)
public:
    explicit TQDIloscKopiiColl(TPersistent* AOwner = nullptr) : THbCollectionGeneric<TQDIloscKopiiItem>(AOwner) {}
    // The first item of the kind, ignoring case; null when none.
    TQDIloscKopiiItem* FindByDokument(const QString& ADokument) const;
};

// ---------------------------------------------------------------- the options

// The names of the installed printers, in the system's order.
using TQDPrinterListFunc = std::function<QStringList()>;

class TQDOpcje : public THbInterfacedPersistent, public virtual IQDOpcjeKodowanie {
    HB_CLASS(TQDOpcje, THbInterfacedPersistent)
public:
    TQDOpcje();
    ~TQDOpcje() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbInterfacedPersistent::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbInterfacedPersistent::_Release(); }

    // Printer and copies.
    int32_t DrukDrukarkaDomyslna = 0;
    QString DrukDrukarkaWybrana;
    bool DrukCzcionkiPogrubione = false;
    TQDIloscKopiiColl* DrukIloscKopii() const { return FDrukIloscKopii.get(); }
    // DrukDrukarkaWybrana when DrukDrukarkaDomyslna is not 0, else empty.
    QString DrukDrukarkaNazwa() const;
    // -1 for the system default; else the position of DrukDrukarkaWybrana in
    // the printer list (-1 when not installed or no list function is set).
    int DrukDrukarkaIndex() const;
    void SetPrinterListFunc(TQDPrinterListFunc AFunc) { FPrinterList = std::move(AFunc); }
    // The installed printers; none when no list function is set.
    QStringList PrinterList() const { return FPrinterList ? FPrinterList() : QStringList(); }
    // The number of copies of a document kind (ignoring case), 1 when none is set.
    int IloscKopii(const QString& ADokument) const;

    // Export and mail formats.
    QString FormatDomyslnyEksport = QDFormatDomyslny;
    QString FormatDomyslnyWysylka = QDFormatDomyslny;
    bool EksportUstawParametry = false;
    int32_t EksportBMPRozdzielczosc = 300;
    bool EksportBMPMonochrom = true;
    int32_t EksportBMPJakoscJPG = 25;
    QString FolderDomyslny;

    // Legacy character encoding.
    TStandardyZnakow KodowanieZnakiPl = QDKodowanieZnakiPlDomyslne;
    TLanguages KodowanieZestaw1 = QDKodowanieZestaw1Domyslne;
    TLanguages KodowanieZestaw2 = QDKodowanieZestaw2Domyslne;
    TStandardyZnakow GetKodowanieZnakiPl() override { return KodowanieZnakiPl; }
    TLanguages GetKodowanieZestaw1() override { return KodowanieZestaw1; }
    TLanguages GetKodowanieZestaw2() override { return KodowanieZestaw2; }

    // CIM 2006 note.
    bool CIMDrukWszystkieKopie = true;
    bool CIMDrukTylyStron = true;
    bool CIMDrukKolorowy = false;
    bool CIMPodgladKolorowy = true;
    int32_t CIMDrukLiczbaCedul = 3;
    int32_t CIMDrukLiczbaCedul4a = 0;
    TTruckNumKind CIMNrWagonuFormat = nkPKP;
    QString CIMNrWagonuUzytkownika;

    // R16 label, R27 and R7 lists.
    TR16PrintType R16DrukRodzaj = r16A5;
    bool R16DrukDwieKopieNaA4 = false;
    bool R27DrukujIloscWagonow = false;
    bool R27DrukujIloscWagonowProznych = false;
    bool R27DrukujIloscWagonowLadownych = false;
    bool R27ObslugiRozszerzone = false;
    QString R27UwagaNaMarginesie;
    bool R7GenerujKarteProbyHamulca = true;
    bool R7SumaDlugosc = true;
    bool R7SumaMasaBrutto = true;
    bool R7SumaMasaHamujaca = true;
    bool R7SumaMasaNetto = true;
    bool R7SumaMasaTara = true;

    // Annex of the domestic note, margins in millimetres (0-160 and 0-200).
    double ZalDoLPMarginesGorny() const { return FZalDoLPMarginesGorny; }
    void SetZalDoLPMarginesGorny(double AValue);
    double ZalDoLPMarginesLewy() const { return FZalDoLPMarginesLewy; }
    void SetZalDoLPMarginesLewy(double AValue);
    bool ZalDoLPSumaIlosci = true;
    bool ZalDoLPSumaTary = true;
    bool ZalDoLPSumaGranicyObc = true;
    bool ZalDoLPSumaOsi = true;
    bool ZalDoLPSumaNetto = true;
    bool ZalDoLPSumaIlosciPrzyborow = true;
    bool ZalDoLPSumaMasyPrzyborow = true;
    QString ZalDoLPSumaUwagaNaMarginesie;

    // Per-form and per-area option objects (owned, never replaced).
    TQDOpcjeOgolne* Ogolne() const { return FOgolne.get(); }
    TQDOpcjeLP* LP() const { return FLP.get(); }
    TQDOpcjeLPZalacznik2002* LPZalacznik2002() const { return FLPZalacznik2002.get(); }
    TQDOpcjeLPZalacznikUTI* LPZalacznikUTI() const { return FLPZalacznikUTI.get(); }
    TQDOpcjeCIM2006* CIM2006() const { return FCIM2006.get(); }
    TQDOpcjeCIM2006WykazWagonow* CIMWykazWagonow() const { return FCIMWykazWagonow.get(); }
    TQDOpcjeSMGS* SMGS() const { return FSMGS.get(); }
    TQDOpcjeSMGSZalacznik* SMGSZalacznik() const { return FSMGSZalacznik.get(); }
    TQDOpcjeCIMSMGS* CIMSMGS() const { return FCIMSMGS.get(); }
    TQDOpcjeListCIMSMGSWykazWagonow* CIMSMGSWykazWagonow() const { return FCIMSMGSWykazWagonow.get(); }
    TQDOpcjeListCIMSMGSWykazUTI* CIMSMGSWykazUTI() const { return FCIMSMGSWykazUTI.get(); }
    TQDOpcjeCTL* CTL() const { return FCTL.get(); }
    TQDOpcjeCMR* CMR() const { return FCMR.get(); }
    TQDOpcjeWykazR2x* WykazR2x() const { return FWykazR2x.get(); }
    TQDOpcjeWykazCS27* WykazCS27() const { return FWykazCS27.get(); }
    TQDOpcjeNalepkaCDCargo* NalepkaCDCargo() const { return FNalepkaCDCargo.get(); }
    TQDOpcjeNalepkaCIT14* NalepkaCIT14() const { return FNalepkaCIT14.get(); }
    TQDOpcjeDrukWszystkieKopie* CaptrainList() const { return FCaptrainList.get(); }
    TQDOpcjeDrukWszystkieKopie* CDCargoPLList() const { return FCDCargoPLList.get(); }
    TQDOpcjeDrukWszystkieKopie* CIECH() const { return FCIECH.get(); }
    TQDOpcjeDrukWszystkieKopie* EccoRail() const { return FEccoRail.get(); }
    TQDOpcjeDrukWszystkieKopie* OlavionList() const { return FOlavionList.get(); }
    TQDOpcjeDrukWszystkieKopie* OrlenKoltransList() const { return FOrlenKoltransList.get(); }
    TQDOpcjeDrukWszystkieKopie* PMTList() const { return FPMTList.get(); }
    TQDOpcjeDrukWszystkieKopie* SILVAList() const { return FSILVAList.get(); }
    TQDOpcjeCDCargoList* CDCargoList() const { return FCDCargoList.get(); }
    TQDOpcjeKolPremList* KolPremList() const { return FKolPremList.get(); }
    TQDOpcjeKolTarList* KolTarList() const { return FKolTarList.get(); }
    TQDOpcjeListEgzemplarzeSumy* Lotos() const { return FLotos.get(); }
    TQDOpcjeListEgzemplarzeSumy* LTEList() const { return FLTEList.get(); }
    TQDOpcjeListEgzemplarzeSumy* TranschemList() const { return FTranschemList.get(); }
    TQDOpcjeWagonySumy* CapTrainZalacznik() const { return FCapTrainZalacznik.get(); }
    TQDOpcjeWagonySumy* LTEZalacznik() const { return FLTEZalacznik.get(); }
    TQDOpcjeWagonySumy* OlavionZalacznik() const { return FOlavionZalacznik.get(); }
    TQDOpcjeWagonySumy* OrlenKoltransZalacznik() const { return FOrlenKoltransZalacznik.get(); }
    TQDOpcjeWagonySumy* SILVAZalacznik() const { return FSILVAZalacznik.get(); }
    TQDOpcjeListPMTZalacznik* PMTZalacznik() const { return FPMTZalacznik.get(); }
    TQDOpcjeListTranschemZalacznik* TranschemZalacznik() const { return FTranschemZalacznik.get(); }
    TQDOpcjeListCIECHCargoZalacznik* CIECHZalacznik() const { return FCIECHZalacznik.get(); }
    TQDOpcjeListECCORailZalacznik* EccoRailZalacznik() const { return FEccoRailZalacznik.get(); }
    TQDOpcjeKolPremZalacznik* KolPremZalacznik() const { return FKolPremZalacznik.get(); }
    TQDOpcjeLotosZalacznik* LotosZalacznik() const { return FLotosZalacznik.get(); }
    TQDOptionsExport* Export() const { return FExport.get(); }
    TQDOptionsAttachments* DocumentsAttachments() const { return FDocumentsAttachments.get(); }
    TQDOptionsELPConnection* ELPConnection() const { return FELPConnection.get(); }
    TQDOptionsELPTransfer* ELPTransfer() const { return FELPTransfer.get(); }
    TQDOptionsNetworkConnection* NetworkConnection() const { return FNetworkConnection.get(); }
    TQDOpcjeMail* Mail() const { return FMail.get(); }
    TQDOptionsWeightImportData* WeightImportData() const { return FWeightImportData.get(); }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    // Every option object with its published name, in publishing order.
    std::vector<std::pair<QString, TPersistent*>> Objects() const;

    std::unique_ptr<TQDIloscKopiiColl> FDrukIloscKopii;
    TQDPrinterListFunc FPrinterList;
    double FZalDoLPMarginesGorny = 8.0;
    double FZalDoLPMarginesLewy = 10.0;
    std::unique_ptr<TQDOpcjeOgolne> FOgolne;
    std::unique_ptr<TQDOpcjeLP> FLP;
    std::unique_ptr<TQDOpcjeLPZalacznik2002> FLPZalacznik2002;
    std::unique_ptr<TQDOpcjeLPZalacznikUTI> FLPZalacznikUTI;
    std::unique_ptr<TQDOpcjeCIM2006> FCIM2006;
    std::unique_ptr<TQDOpcjeCIM2006WykazWagonow> FCIMWykazWagonow;
    std::unique_ptr<TQDOpcjeSMGS> FSMGS;
    std::unique_ptr<TQDOpcjeSMGSZalacznik> FSMGSZalacznik;
    std::unique_ptr<TQDOpcjeCIMSMGS> FCIMSMGS;
    std::unique_ptr<TQDOpcjeListCIMSMGSWykazWagonow> FCIMSMGSWykazWagonow;
    std::unique_ptr<TQDOpcjeListCIMSMGSWykazUTI> FCIMSMGSWykazUTI;
    std::unique_ptr<TQDOpcjeCTL> FCTL;
    std::unique_ptr<TQDOpcjeCMR> FCMR;
    std::unique_ptr<TQDOpcjeWykazR2x> FWykazR2x;
    std::unique_ptr<TQDOpcjeWykazCS27> FWykazCS27;
    std::unique_ptr<TQDOpcjeNalepkaCDCargo> FNalepkaCDCargo;
    std::unique_ptr<TQDOpcjeNalepkaCIT14> FNalepkaCIT14;
    std::unique_ptr<TQDOpcjeDrukWszystkieKopie> FCaptrainList, FCDCargoPLList, FCIECH, FEccoRail, FOlavionList,
        FOrlenKoltransList, FPMTList, FSILVAList;
    std::unique_ptr<TQDOpcjeCDCargoList> FCDCargoList;
    std::unique_ptr<TQDOpcjeKolPremList> FKolPremList;
    std::unique_ptr<TQDOpcjeKolTarList> FKolTarList;
    std::unique_ptr<TQDOpcjeListEgzemplarzeSumy> FLotos, FLTEList, FTranschemList;
    std::unique_ptr<TQDOpcjeWagonySumy> FCapTrainZalacznik, FLTEZalacznik, FOlavionZalacznik, FOrlenKoltransZalacznik,
        FSILVAZalacznik;
    std::unique_ptr<TQDOpcjeListPMTZalacznik> FPMTZalacznik;
    std::unique_ptr<TQDOpcjeListTranschemZalacznik> FTranschemZalacznik;
    std::unique_ptr<TQDOpcjeListCIECHCargoZalacznik> FCIECHZalacznik;
    std::unique_ptr<TQDOpcjeListECCORailZalacznik> FEccoRailZalacznik;
    std::unique_ptr<TQDOpcjeKolPremZalacznik> FKolPremZalacznik;
    std::unique_ptr<TQDOpcjeLotosZalacznik> FLotosZalacznik;
    std::unique_ptr<TQDOptionsExport> FExport;
    std::unique_ptr<TQDOptionsAttachments> FDocumentsAttachments;
    std::unique_ptr<TQDOptionsELPConnection> FELPConnection;
    std::unique_ptr<TQDOptionsELPTransfer> FELPTransfer;
    std::unique_ptr<TQDOptionsNetworkConnection> FNetworkConnection;
    std::unique_ptr<TQDOpcjeMail> FMail;
    std::unique_ptr<TQDOptionsWeightImportData> FWeightImportData;
};

// ---------------------------------------------------------------- paths

// The property an "Object.Property" path (or a flat name) names, letter case
// ignored, with the object that holds it; raises EPropertyError "Unknown
// property: '%s'" for a path that names none.
struct TQDOpcjaSciezka {
    TObject* Obiekt = nullptr;
    const PropertyInfo* Wlasciwosc = nullptr;
};
TQDOpcjaSciezka QDOpcjaZnajdz(const TObject* AOpcje, const QString& APath);
// The value of a path as the options file writes it (enumerations by name).
QString QDOpcjaTekst(const TObject* AOpcje, const QString& APath);
Variant QDOpcjaWartosc(const TObject* AOpcje, const QString& APath);
void QDOpcjaUstaw(TObject* AOpcje, const QString& APath, const Variant& AValue);

// Registers the option classes and their enumerations (idempotent).
void RegisterQDOpcjeTypes();
