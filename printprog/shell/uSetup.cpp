#include "printprog/shell/uSetup.h"

#include "platform/db/DB.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"
#include "platform/rtl/IniFiles.h"
#include "printprog/shell/options/uQDOpcje.h"
#include "printprog/shell/options/udmOpcje.h"
#include "printprog/shell/uDMMain.h"
#include "printprog/shell/uQDCommandLineParams.h"
#include "printprog/shell/uMainFormDialogs.h"
#include "printprog/shell/uQDUtils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

// ---------------------------------------------------------------- binder

TQDFieldBinder::TQDFieldBinder(QObject* parent, TDataSet* ADataSet) : QObject(parent), FDataSet(ADataSet) {}

void TQDFieldBinder::Write(const QString& AField, const QVariant& AValue)
{
    if (FLoading || !FDataSet || !FDataSet->Active())
        return;
    TField* f = FDataSet->FindField(AField);
    if (!f)
        return;
    if (FDataSet->State() != dsEdit && FDataSet->State() != dsInsert)
        FDataSet->Edit();
    if (AValue.typeId() == QMetaType::Bool) {
        if (f->DataType() == ftBoolean)
            f->SetAsBoolean(AValue.toBool());
        else
            f->SetAsInteger(AValue.toBool() ? 1 : 0);
    } else if (AValue.typeId() == QMetaType::Int) {
        f->SetAsInteger(AValue.toInt());
    } else {
        f->SetAsString(AValue.toString());
    }
}

void TQDFieldBinder::Bind(QCheckBox* ABox, const QString& AField)
{
    FBindings.append({ABox, AField});
    connect(ABox, &QCheckBox::toggled, this, [this, AField](bool on) { Write(AField, on); });
}

void TQDFieldBinder::Bind(QLineEdit* AEdit, const QString& AField)
{
    FBindings.append({AEdit, AField});
    if (TField* f = FDataSet ? FDataSet->FindField(AField) : nullptr; f && f->Size() > 0)
        AEdit->setMaxLength(f->Size());
    connect(AEdit, &QLineEdit::textEdited, this, [this, AField](const QString& t) { Write(AField, t); });
}

void TQDFieldBinder::Bind(QSpinBox* ASpin, const QString& AField)
{
    FBindings.append({ASpin, AField});
    connect(ASpin, &QSpinBox::valueChanged, this, [this, AField](int v) { Write(AField, v); });
}

void TQDFieldBinder::Bind(QComboBox* ACombo, const QString& AField)
{
    FBindings.append({ACombo, AField});
    connect(ACombo, &QComboBox::activated, this, [this, AField](int i) { Write(AField, i); });
}

void TQDFieldBinder::Bind(QButtonGroup* AGroup, const QString& AField)
{
    for (QAbstractButton* b : AGroup->buttons())
        FBindings.append({b, AField});
    connect(AGroup, &QButtonGroup::idClicked, this, [this, AField](int id) { Write(AField, id); });
}

void TQDFieldBinder::Load()
{
    if (!FDataSet || !FDataSet->Active())
        return;
    FLoading = true;
    for (const TBinding& b : FBindings) {
        TField* f = FDataSet->FindField(b.Field);
        if (!f)
            continue;
        if (auto* c = qobject_cast<QCheckBox*>(b.Control))
            c->setChecked(f->DataType() == ftBoolean ? f->AsBoolean() : f->AsInteger() != 0);
        else if (auto* e = qobject_cast<QLineEdit*>(b.Control))
            e->setText(f->AsString());
        else if (auto* s = qobject_cast<QSpinBox*>(b.Control))
            s->setValue(f->AsInteger());
        else if (auto* cb = qobject_cast<QComboBox*>(b.Control))
            cb->setCurrentIndex(f->AsInteger());
        else if (auto* r = qobject_cast<QRadioButton*>(b.Control))
            r->setChecked(r->group() && r->group()->id(r) == f->AsInteger());
    }
    FLoading = false;
}

QStringList TQDFieldBinder::Fields() const
{
    QStringList r;
    for (const TBinding& b : FBindings)
        r << b.Field;
    return r;
}

// ---------------------------------------------------------------- table-made pages

namespace {

// A page made of a table keeps its binder as a child, so that the dialog
// can find it and load the page when it is shown.
QWidget* BuildFieldsPage(QWidget* AOwner, TDataSet* AOpcje, const QList<TQDSetupFieldSpec>& ASpecs)
{
    auto* page = new QWidget(AOwner);
    auto* binder = new TQDFieldBinder(page, AOpcje);
    binder->setObjectName(QStringLiteral("binder"));
    auto* outer = new QVBoxLayout(page);
    QVBoxLayout* current = outer;
    QFormLayout* form = nullptr;
    for (const TQDSetupFieldSpec& s : ASpecs) {
        switch (s.Kind) {
        case TQDSetupFieldSpec::Group: {
            auto* g = new QGroupBox(s.Caption, page);
            current = new QVBoxLayout(g);
            form = nullptr;
            outer->addWidget(g);
            break;
        }
        case TQDSetupFieldSpec::Check: {
            auto* c = new QCheckBox(s.Caption, page);
            c->setObjectName(s.Field);
            current->addWidget(c);
            form = nullptr;
            binder->Bind(c, s.Field);
            break;
        }
        case TQDSetupFieldSpec::Text:
        case TQDSetupFieldSpec::Number: {
            if (!form) {
                form = new QFormLayout;
                current->addLayout(form);
            }
            if (s.Kind == TQDSetupFieldSpec::Text) {
                auto* e = new QLineEdit(page);
                e->setObjectName(s.Field);
                form->addRow(s.Caption, e);
                binder->Bind(e, s.Field);
            } else {
                auto* n = new QSpinBox(page);
                n->setObjectName(s.Field);
                n->setRange(s.Minimum, s.Maximum);
                form->addRow(s.Caption, n);
                binder->Bind(n, s.Field);
            }
            break;
        }
        }
    }
    outer->addStretch(1);
    binder->Load();
    return page;
}

using Spec = TQDSetupFieldSpec;
Spec Chk(const char* c, const char* f) { return {Spec::Check, QString::fromUtf8(c), QString::fromUtf8(f)}; }
Spec Txt(const char* c, const char* f) { return {Spec::Text, QString::fromUtf8(c), QString::fromUtf8(f)}; }
Spec Num(const char* c, const char* f, int lo, int hi) { return {Spec::Number, QString::fromUtf8(c), QString::fromUtf8(f), lo, hi}; }
Spec Grp(const char* c) { return {Spec::Group, QString::fromUtf8(c), QString()}; }

// A factory of a page made from a fixed table.
class TQDTablePageFactory : public TInterfacedObject, public virtual IQDOptionsPageFactory {
    HB_CLASS(TQDTablePageFactory, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    explicit TQDTablePageFactory(QList<Spec> ASpecs) : FSpecs(std::move(ASpecs)) {}
    QWidget* Produce(QWidget* AOwner, TDataSet* AOpcje) override { return BuildFieldsPage(AOwner, AOpcje, FSpecs); }

private:
    QList<Spec> FSpecs;
};

QList<Spec> AllCopies(const char* field)
{
    return {Grp(" Opcje wydruku: "), Chk("Drukuj wszystkie kopie formularza", field)};
}

QList<Spec> Sums4(const QString& prefix, bool axles)
{
    const QString count = axles ? QStringLiteral("SumaOsie") : QStringLiteral("SumaIloscWagonow");
    const QString tara = QStringLiteral("SumaMasaTara");
    return {Grp(" Podsumowanie: "),
            {Spec::Check, QStringLiteral("Podsumowanie tary"), prefix + u'.' + tara},
            {Spec::Check, axles ? QStringLiteral("Podsumowanie ilości osi wagonów") : QStringLiteral("Podsumowanie ilości wagonów"),
             prefix + u'.' + count},
            {Spec::Check, QStringLiteral("Podsumowanie masy nadawcy"), prefix + QStringLiteral(".SumaMasaNetto")},
            {Spec::Check, QStringLiteral("Podsumowanie masy brutto"), prefix + QStringLiteral(".SumaMasaBrutto")}};
}

QList<Spec> CopiesAndSums(const QString& prefix)
{
    QList<Spec> s{Grp(" Opcje wydruku: "),
                  {Spec::Check, QStringLiteral("Drukuj wszystkie egzemplarze formularza"), prefix + QStringLiteral(".DrukWszystkieKopie")}};
    QList<Spec> sums = Sums4(prefix, false);
    sums.removeFirst();
    return s + sums;
}

// The R27/R28 page: the loaded and empty counts follow the wagon count and,
// clicked by the user, exclude each other.
class TQDOpcjeWykazR2xFabryka : public TInterfacedObject, public virtual IQDOptionsPageFactory {
    HB_CLASS(TQDOpcjeWykazR2xFabryka, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QWidget* Produce(QWidget* AOwner, TDataSet* AOpcje) override
    {
        QWidget* page = BuildFieldsPage(
            AOwner, AOpcje,
            {Grp(" Opcje treści: "), Txt("Uwaga na marginesie:", "R27UwagaNaMarginesie"),
             Chk("Obsługi rozszerzone", "R27ObslugiRozszerzone"), Chk("Drukuj ilość wagonów", "R27DrukujIloscWagonow"),
             Chk("Drukuj ilość wagonów ładownych", "R27DrukujIloscWagonowLadownych"),
             Chk("Drukuj ilość wagonów próżnych", "R27DrukujIloscWagonowProznych"),
             Num("Ilość egzemplarzy:", "WykazR2x.IloscEgzemplarzy", 1, 10)});
        QCheckBox* count = page->findChild<QCheckBox*>(QStringLiteral("R27DrukujIloscWagonow"));
        QCheckBox* loaded = page->findChild<QCheckBox*>(QStringLiteral("R27DrukujIloscWagonowLadownych"));
        QCheckBox* empty = page->findChild<QCheckBox*>(QStringLiteral("R27DrukujIloscWagonowProznych"));
        auto follow = [=] {
            loaded->setEnabled(count->isChecked());
            empty->setEnabled(count->isChecked());
        };
        follow();
        QObject::connect(count, &QCheckBox::toggled, page, follow);
        QObject::connect(loaded, &QCheckBox::clicked, page, [=](bool on) { empty->setChecked(!on); });
        QObject::connect(empty, &QCheckBox::clicked, page, [=](bool on) { loaded->setChecked(!on); });
        return page;
    }
};

struct TFactoryEntry {
    const char* Key;
    QList<Spec> Specs;
};

const QList<TFactoryEntry>& FactoryTable()
{
    static const QList<TFactoryEntry> table{
        {"CTL", AllCopies("CTL.DrukWszystkieKopie")},
        {"CMR", AllCopies("CMR.DrukWszystkieKopie")},
        {"ListKolprem", AllCopies("KolPremList.DrukWszystkieKopie")},
        {"ListKoltar", AllCopies("KolTarList.DrukWszystkieKopie")},
        {"ListCaptrain", AllCopies("CapTrainList.DrukWszystkieKopie")},
        {"ListCaptrainZalacznik", Sums4(QStringLiteral("CapTrainZalacznik"), true)},
        {"ListCDCargo", AllCopies("CDCargoList.DrukWszystkieKopie")},
        {"ListCDCargoPL", AllCopies("CDCargoPLList.DrukWszystkieKopie")},
        {"ListCIECHCargo", AllCopies("CIECH.DrukWszystkieKopie")},
        {"ListEccoRail", AllCopies("EccoRail.DrukWszystkieKopie")},
        {"ListOrlenKolej", CopiesAndSums(QStringLiteral("Lotos"))},
        {"ListLTE", CopiesAndSums(QStringLiteral("LTEList"))},
        {"ListLTEZalacznik", Sums4(QStringLiteral("LTEZalacznik"), false)},
        {"ListOlavion", AllCopies("OlavionList.DrukWszystkieKopie")},
        {"ListOlavionZalacznik", Sums4(QStringLiteral("OlavionZalacznik"), true)},
        {"ListOrlenKoltrans", AllCopies("OrlenKoltransList.DrukWszystkieKopie")},
        {"ListOrlenKoltransZalacznik", Sums4(QStringLiteral("OrlenKoltransZalacznik"), true)},
        {"ListPMT", AllCopies("PMTList.DrukWszystkieKopie")},
        {"ListSILVA", AllCopies("SILVAList.DrukWszystkieKopie")},
        {"ListSILVAZalacznik", Sums4(QStringLiteral("SILVAZalacznik"), false)},
        {"ListTranschem", AllCopies("TranschemList.DrukWszystkieKopie")},
        {"ListCIM/SMGS",
         {Num("Liczba ceduł:", "CIMSMGS.DrukLiczbaCedul", 0, 99), Chk("Drukuj wszystkie kopie formularza", "CIMSMGS.DrukWszystkieKopie"),
          Chk("Drukuj tyły stron listów", "CIMSMGS.DrukTylyStron")}},
        {"PKPCargoELP_Utils", {Chk("Automatyczna korekta znaków diakrytycznych", "ELPTransfer.ExportCorrectChars")}},
    };
    return table;
}

// The designed pages, in the order of the page list.
struct TDesignedPage {
    const char* Name;
    QList<Spec> Specs;
};

const QList<TDesignedPage>& DesignedPages()
{
    static const QList<TDesignedPage> pages{
        {"Ogólne", {}},
        {"Drukowanie", {Chk("Drukuj czcionką pogrubioną", "DrukCzcionkiPogrubione")}},
        {"Ilości kopii", {}},
        {"Eksport",
         {Chk("Ustawiaj parametry eksportu", "EksportUstawParametry"),
          Chk("Zapis PDF z użyciem mechanizmu wydruku (chińskie znaki)", "Export.PDFUseSynopse"),
          Grp(" Ustawienia filtrów bitmap: "), Chk("Tryb monoc&hromatyczny", "EksportBMPMonochrom"),
          Num("Jakość obrazów eksportowanych do formatu &Jpeg:", "EksportBMPJakoscJPG", 1, 100)}},
        {"Wysyłka e-mail",
         {Txt("Adres serwera SMTP:", "Mail.OpcjeSMTP.Host"), Num("Port serwera SMTP:", "Mail.OpcjeSMTP.Port", 0, 65535),
          Txt("Użytkownik:", "Mail.OpcjeSMTP.UserName"), Txt("Hasło:", "Mail.OpcjeSMTP.UserPassword"),
          Txt("Adres e-mail nadawcy:", "Mail.OpcjeSMTP.HdrFrom")}},
        {"", {}}, // the empty page
        {"List CMR", {}},
        {"List polski",
         {Chk("Drukuj wszystkie kopie formularza", "LP.DrukWszystkieKopie"), Chk("Drukuj tyły stron listów", "LP.DrukTylyStron"),
          Txt("Nazwa pliku z opisami rubryk:", "LP.FormularzOpisyPlik")}},
        {"List polski - załącznik",
         {Grp(" Marginesy: "), Txt("Górny (mm):", "ZalDoLPMarginesGorny"), Txt("Lewy (mm):", "ZalDoLPMarginesLewy"),
          Grp(" Podsumowanie: "), Chk("Podsumowanie tary", "ZalDoLPSumaTary"),
          Chk("Podsumowanie granicy obciążenia", "ZalDoLPSumaGranicyObc"), Chk("Podsumowanie osi", "ZalDoLPSumaOsi"),
          Chk("Podsumowanie ilości", "ZalDoLPSumaIlosci"), Chk("Podsumowanie masy netto", "ZalDoLPSumaNetto"),
          Chk("Podsumowanie ilości przyborów", "ZalDoLPSumaIlosciPrzyborow"),
          Chk("Podsumowanie masy przyborów", "ZalDoLPSumaMasyPrzyborow"),
          Txt("Uwaga na marginesie:", "ZalDoLPSumaUwagaNaMarginesie"),
          Txt("Nazwa pliku z opisami rubryk:", "LPZalacznik2002.FormularzOpisyPlik"),
          Chk("6 kratek w ramce stacji numeru nadania", "LPZalacznik2002.NumerNadania6Kratek")}},
        {"List polski - załącznik UTI",
         {Grp(" Marginesy: "), Txt("Górny (mm):", "LPZalacznikUTI.MarginesGorny"), Txt("Lewy (mm):", "LPZalacznikUTI.MarginesLewy"),
          Grp(" Podsumowanie: "), Chk("Podsumowanie tary", "LPZalacznikUTI.SumaTary"), Chk("Podsumowanie osi", "LPZalacznikUTI.SumaOsi"),
          Chk("Podsumowanie ilości", "LPZalacznikUTI.SumaIlosci"), Chk("Podsumowanie ilości UTI", "LPZalacznikUTI.SumaIlosciUTI"),
          Chk("Podsumowanie masy UTI", "LPZalacznikUTI.SumaMasyUTI"), Chk("Podsumowanie tary UTI", "LPZalacznikUTI.SumaTaryUTI"),
          Txt("Nazwa pliku z opisami rubryk:", "LPZalacznikUTI.FormularzOpisyPlik")}},
        {"List CIM",
         {Chk("Drukuj wszystkie kopie formularza", "CIMDrukWszystkieKopie"), Chk("Drukuj tyły stron listów", "CIMDrukTylyStron"),
          Chk("Drukuj listy w kolorze", "CIMDrukKolorowy"), Chk("Podgląd/eksport listów w kolorze", "CIMPodgladKolorowy"),
          Num("Liczba ceduł 2a:", "CIMDrukLiczbaCedul", 0, 99), Num("Liczba ceduł 4a:", "CIMDrukLiczbaCedul4a", 0, 99),
          Txt("Nazwa pliku z opisami rubryk:", "CIM2006.FormularzOpisyPlik")}},
        {"List CIM - wykaz wagonów",
         {Chk("Podsumowanie masy netto", "CIMWykazWagonow.SumaNetto"), Chk("Podsumowanie masy tara", "CIMWykazWagonow.SumaTara"),
          Chk("Podsumowanie masy brutto", "CIMWykazWagonow.SumaBrutto"), Chk("Podsumowanie ilości osi", "CIMWykazWagonow.SumaOsi"),
          Txt("Nazwa pliku z opisami rubryk:", "CIMWykazWagonow.FormularzOpisyPlik")}},
        {"List SMGS",
         {Chk("Drukuj wszystkie kopie formularza", "SMGS.DrukWszystkieKopie"), Chk("Drukuj tyły stron listów", "SMGS.DrukTylyStron"),
          Num("Liczba ceduł:", "SMGS.DrukLiczbaCedul", 0, 99), Chk("Drukuj numer kontrolny", "SMGS.DrukNumerKontrolny"),
          Txt("Formularz - numer zgody:", "SMGS.FormularzZgodaNr")}},
        {"List SMGS - załącznik", {}},
        {"List CIM/SMGS", {}},
        {"List CIM/SMGS - wykaz wagonów", {}},
        {"List CIM/SMGS - wykaz UTI", {}},
        {"Wykaz R27/R28", {}},
        {"Wykaz CS-27",
         {Chk("Drukuj ilość wagonów", "WykazCS27.SumaIloscWagony"), Chk("Drukuj ilość wagonów próżnych", "WykazCS27.SumaIloscWagonyProzne"),
          Chk("Drukuj ilość wagonów ładownych", "WykazCS27.SumaIloscWagonyLadowne"),
          Chk("Drukuj sumę masy tara", "WykazCS27.SumaMasaLadunku"), Chk("Drukuj sumę masy netto", "WykazCS27.SumaMasaTowaru")}},
        {"Wykaz R7",
         {Chk("Generuj kartę próby hamulca", "R7GenerujKarteProbyHamulca"), Grp("Podsumowania tabeli wykazu R7:"),
          Chk("Suma długości wagonów", "R7SumaDlugosc"), Chk("Suma masy hamującej", "R7SumaMasaHamujaca"),
          Chk("Suma masy netto", "R7SumaMasaNetto"), Chk("Suma masy tara", "R7SumaMasaTara"), Chk("Suma masy brutto", "R7SumaMasaBrutto")}},
        {"Nalepka R16", {Chk("Dwie kopie na jednej kartce", "R16DrukDwieKopieNaA4")}},
        {"Nalepka CIT14", {}},
        {"Nalepka ČD Cargo", {Chk("Dwie kopie na jednej kartce", "NalepkaCDCargo.DrukDwieKopieNaA4")}},
        {"", {}}, // a page no node shows
    };
    return pages;
}

// The hosts of designed pages filled by factories.
const char* const DesignedHosts[][2] = {{"CMR", "List CMR"},
                                        {"ListSMGS_WykazWagonow", "List SMGS - załącznik"},
                                        {"ListCIM/SMGS", "List CIM/SMGS"},
                                        {"ListCIM/SMGS_WykazWagonow", "List CIM/SMGS - wykaz wagonów"},
                                        {"ListCIM/SMGS_WykazUTI", "List CIM/SMGS - wykaz UTI"},
                                        {"WykazR2x", "Wykaz R27/R28"}};

const char* const AfterMail[] = {"DokumentyZalaczone", "PKPCargoELP_Connection", "PKPCargoELP_Utils", "WeightImportData"};

const char* const AfterUti[] = {
    "ListCaptrain",          "ListCaptrainZalacznik",   "ListCDCargo",         "ListCDCargoPL",
    "CTL",                   "ListEccoRail",            "ListEccoRailZalacznik", "ListKolprem",
    "ListKolpremZalacznik",  "ListKoltar",              "ListLTE",             "ListLTEZalacznik",
    "ListOlavion",           "ListOlavionZalacznik",    "ListOrlenKolej",      "ListOrlenKolejZalacznik",
    "ListOrlenKoltrans",     "ListOrlenKoltransZalacznik", "ListPMT",          "ListPMTZalacznik",
    "ListCIECHCargo",        "ListCIECHCargoZalacznik", "ListSILVA",           "ListSILVAZalacznik",
    "ListTranschem",         "ListTranschemZalacznik"};

// The tree: level and caption, in display order.
const struct {
    int Level;
    const char* Caption;
} TreeNodes[] = {
    {0, "Ogólne"}, {0, "Drukowanie"}, {1, "Ilości kopii"}, {0, "Eksport"}, {0, "Wysyłka e-mail"},
    {0, "Dokumenty załączone"}, {0, "ELP PKP Cargo."}, {1, "Połączenie"}, {1, "Dokumenty"},
    {0, "Import danych ważenia"}, {0, "Formularze"}, {1, "List CMR"}, {1, "List polski"},
    {1, "List polski - załącznik"}, {1, "List polski - załącznik UTI"}, {1, "List CIM"},
    {1, "List CIM - wykaz wagonów"}, {1, "List SMGS"}, {1, "List SMGS - załącznik"}, {1, "List CIM/SMGS"},
    {1, "List CIM/SMGS - wykaz wagonów"}, {1, "List CIM/SMGS - wykaz UTI"}, {1, "List Captrain"},
    {1, "List Captrain - załącznik"}, {1, "List ČD Cargo"}, {1, "List ČD Cargo Poland"}, {1, "List CTL"},
    {1, "List EccoRail"}, {1, "List EccoRail - załącznik"}, {1, "List Kolprem"}, {1, "List Kolprem - załącznik"},
    {1, "List Koltar"}, {1, "List LTE"}, {1, "List LTE - załącznik"}, {1, "List Olavion"},
    {1, "List Olavion - załącznik"}, {1, "List Orlen Kolej"}, {1, "List Orlen Kolej - załącznik"},
    {1, "List Orlen Koltrans"}, {1, "List Orlen Koltrans - załącznik"}, {1, "List Pol-miedź Trans"},
    {1, "List Pol-miedź Trans - załącznik"}, {1, "List QEMETICA (CIECH) Cargo"},
    {1, "List QEMETICA (CIECH) Cargo - załącznik"}, {1, "List SILVA Logistics"},
    {1, "List SILVA Logistics - załącznik"}, {1, "List Transchem"}, {1, "List Transchem - załącznik"},
    {1, "Wykaz R27/R28"}, {1, "Wykaz CS-27"}, {1, "Wykaz R7"}, {1, "Nalepka R16"}, {1, "Nalepka CIT14"},
    {1, "Nalepka ČD Cargo"}};

const QString SPlacementSection = QStringLiteral("FSetup");
const QString SPlacementIndex = QStringLiteral("PageControl_ActivePageIndex");

} // namespace

QWidget* QDSetupFieldsPage(QWidget* AOwner, TDataSet* AOpcje, const QList<TQDSetupFieldSpec>& ASpecs)
{
    return BuildFieldsPage(AOwner, AOpcje, ASpecs);
}

void RegisterSetupPageFactories()
{
    for (const TFactoryEntry& e : FactoryTable()) {
        const QList<Spec> specs = e.Specs;
        GlobalContainer().RegisterFactory<IQDOptionsPageFactory>(
            [specs] { return IPtr<IQDOptionsPageFactory>(new TQDTablePageFactory(specs)); },
            QString::fromLatin1(SSetupFactoryPrefix) + QString::fromLatin1(e.Key));
    }
    GlobalContainer().RegisterType<IQDOptionsPageFactory, TQDOpcjeWykazR2xFabryka>(QString::fromLatin1(SSetupFactoryPrefix) +
                                                                                    QStringLiteral("WykazR2x"));
}

// ---------------------------------------------------------------- dialog

TFSetup::TFSetup(QWidget* AOwner, TQDOpcje* AOpcje)
    : QDialog(AOwner), FOpcje(AOpcje ? AOpcje : (DMMain() ? DMMain()->Opcje() : nullptr)), FDm(std::make_unique<TdmOpcje>())
{
    setWindowTitle(QString::fromLatin1(SSetupCaption));
    setObjectName(QStringLiteral("FSetup"));
    FDm->SetOpcje(FOpcje);
    FDm->Prepare();

    auto* main = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Dostępne opcje:"), this));
    FTree = new QTreeWidget(this);
    FTree->setObjectName(QStringLiteral("PLTOpcje"));
    FTree->setHeaderHidden(true);
    FTree->setMinimumWidth(260);
    left->addWidget(FTree);
    body->addLayout(left);
    FPages = new QStackedWidget(this);
    FPages->setObjectName(QStringLiteral("PLStrony"));
    FPages->setMinimumSize(460, 380);
    body->addWidget(FPages, 1);
    main->addLayout(body, 1);
    auto* buttons = new QHBoxLayout;
    FOk = new QPushButton(QStringLiteral("&OK"), this);
    FCancel = new QPushButton(QStringLiteral("&Anuluj"), this);
    FHelp = new QPushButton(QStringLiteral("Po&moc"), this);
    FDefaults = new QPushButton(QStringLiteral("&Domyślne"), this);
    buttons->addWidget(FDefaults);
    buttons->addStretch(1);
    for (QPushButton* b : {FOk, FCancel, FHelp})
        buttons->addWidget(b);
    FOk->setDefault(true);
    main->addLayout(buttons);

    CreatePages();
    NumberTree();
    FTree->expandAll();
    connect(FTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (QWidget* p = PageOf(item))
            FPages->setCurrentWidget(p);
    });
    if (FTree->topLevelItemCount() > 0)
        FTree->setCurrentItem(FTree->topLevelItem(0));
    FPages->setCurrentIndex(0);

    connect(FOk, &QPushButton::clicked, this, &TFSetup::OkClicked);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FHelp, &QPushButton::clicked, this, [] { QDShowHelpContext(700); });
    connect(FDefaults, &QPushButton::clicked, this, &TFSetup::DefaultsClicked);
    auto* idle = new QTimer(this);
    connect(idle, &QTimer::timeout, this, &TFSetup::UpdateActions);
    idle->start(100);
}

TFSetup::~TFSetup() = default;

void TFSetup::CreatePages()
{
    TDataSet* ds = FDm->admOpcje();
    QHash<QString, QWidget*> named;
    for (const TDesignedPage& d : DesignedPages()) {
        QWidget* page = nullptr;
        const QString name = QString::fromUtf8(d.Name);
        if (name == QStringLiteral("Ogólne")) {
            page = new QWidget(FPages);
            auto* form = new QFormLayout(page);
            FUstawienia = new QComboBox(page);
            FUstawienia->setObjectName(QStringLiteral("Ogolne.Ustawienia"));
            FUstawienia->addItems({QStringLiteral("Użytkownika"), QStringLiteral("Profilu")});
            form->addRow(QStringLiteral("Ustawienia aplikacji dla:"), FUstawienia);
            auto* binder = new TQDFieldBinder(page, ds);
            binder->setObjectName(QStringLiteral("binder"));
            binder->Bind(FUstawienia, QStringLiteral("Ogolne.Ustawienia"));
        } else if (name.isEmpty() && !FEmpty) {
            page = FEmpty = new QWidget(FPages);
            auto* l = new QVBoxLayout(page);
            l->addWidget(new QLabel(QStringLiteral("Wybierz jedną z dostępnych kategorii"), page), 0, Qt::AlignCenter);
        } else {
            page = BuildFieldsPage(FPages, ds, d.Specs);
        }
        if (name == QStringLiteral("List CIM")) {
            auto* g = new QGroupBox(QStringLiteral(" Format numeru wagonu: "), page);
            auto* l = new QVBoxLayout(g);
            auto* radios = new QButtonGroup(g);
            int tag = 0;
            for (const char* c : {"AA-BB-CCCCCCC-D (2-2-7-1)", "AABB-CCC-CCCC-D (4-3-4-1)", "AABB-CCCCCCC-D (4-7-1)", "Użytkownika"}) {
                auto* r = new QRadioButton(QString::fromUtf8(c), g);
                radios->addButton(r, tag++);
                l->addWidget(r);
            }
            FWagonPattern = new QLineEdit(g);
            FWagonPattern->setObjectName(QStringLiteral("CIMNrWagonuUzytkownika"));
            l->addWidget(FWagonPattern);
            auto* outer = static_cast<QVBoxLayout*>(page->layout());
            outer->insertWidget(outer->count() - 1, g);
            auto* binder = page->findChild<QObject*>(QStringLiteral("binder"));
            if (auto* b = dynamic_cast<TQDFieldBinder*>(binder)) {
                b->Bind(radios, QStringLiteral("CIMNrWagonuFormat"));
                b->Bind(FWagonPattern, QStringLiteral("CIMNrWagonuUzytkownika"));
                b->Load();
            }
        }
        page->setObjectName(name.isEmpty() ? QStringLiteral("SPPusty") : name);
        FPages->addWidget(page);
        if (!name.isEmpty())
            named.insert(name, page);
    }

    struct TCreateInfo {
        QString IId;
        QWidget* PageHost;
    };
    QList<TCreateInfo> infos;
    for (const auto& h : DesignedHosts)
        infos.append({QString::fromLatin1(SSetupFactoryPrefix) + QString::fromLatin1(h[0]), named.value(QString::fromUtf8(h[1]))});
    auto insertAfter = [&](const QString& host, const auto& keys) {
        int at = FPages->indexOf(named.value(host));
        for (const char* k : keys) {
            auto* page = new QWidget(FPages);
            page->setObjectName(QString::fromLatin1(k));
            FPages->insertWidget(++at, page);
            infos.append({QString::fromLatin1(SSetupFactoryPrefix) + QString::fromLatin1(k), page});
        }
    };
    insertAfter(QStringLiteral("Wysyłka e-mail"), AfterMail);
    insertAfter(QStringLiteral("List CIM/SMGS - wykaz UTI"), AfterUti);

    // A key no factory is registered for leaves its page empty.
    for (const TCreateInfo& info : infos) {
        if (!info.PageHost)
            continue;
        IPtr<IQDOptionsPageFactory> factory;
        try {
            factory = GlobalContainer().Resolve<IQDOptionsPageFactory>(info.IId);
        } catch (const EResolveException&) {
            continue;
        }
        QWidget* produced = factory->Produce(info.PageHost, ds);
        auto* l = info.PageHost->layout() ? info.PageHost->layout() : new QVBoxLayout(info.PageHost);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(produced);
        produced->setVisible(true);
    }
    // the binder is a plain QObject: found by its name
    for (QObject* o : FPages->findChildren<QObject*>(QStringLiteral("binder")))
        if (auto* b = dynamic_cast<TQDFieldBinder*>(o))
            FBinders.append(b);
}

void TFSetup::NumberTree()
{
    QList<QTreeWidgetItem*> parents;
    QList<QTreeWidgetItem*> order;
    for (const auto& n : TreeNodes) {
        parents.resize(n.Level);
        auto* item = n.Level == 0 ? new QTreeWidgetItem(FTree) : new QTreeWidgetItem(parents.last());
        item->setText(0, QString::fromUtf8(n.Caption));
        parents.append(item);
        order.append(item);
    }
    int counter = 0;
    for (QTreeWidgetItem* item : order) {
        QString caption = item->text(0);
        if (item->childCount() > 0 && caption.endsWith(u'.')) {
            caption.chop(1);
            item->setText(0, caption);
            FNodePages.insert(item, FEmpty);
        } else {
            FNodePages.insert(item, FPages->widget(counter++));
        }
    }
}

QWidget* TFSetup::PageOf(QTreeWidgetItem* AItem) const { return FNodePages.value(AItem); }

bool TFSetup::SelectNode(const QString& ACaption)
{
    const QList<QTreeWidgetItem*> found = FTree->findItems(ACaption, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    FTree->setCurrentItem(found.first());
    return true;
}

void TFSetup::Reload()
{
    TMemTable* t = FDm->admOpcje();
    if (t->State() == dsEdit || t->State() == dsInsert)
        t->Cancel();
    FDm->Read();
    if (t->RecordCount() == 0)
        t->Append();
    else
        t->Edit();
    for (TQDFieldBinder* b : FBinders)
        b->Load();
}

void TFSetup::showEvent(QShowEvent* AEvent)
{
    if (FOpcje)
        Reload();
    if (!FPlacementRestored) {
        FPlacementRestored = true;
        RestorePlacement();
    }
    UpdateActions();
    QDialog::showEvent(AEvent);
}

void TFSetup::UpdateActions()
{
    bool admin = false;
    if (IPtr<IQDParams> p = ServiceLocator::TryGetService<IQDParams>())
        admin = p->GetModeAdmin();
    const bool userCopy = !FUstawienia || FUstawienia->currentIndex() == 0;
    FOk->setEnabled(admin || userCopy);
    FDefaults->setEnabled(admin || userCopy);
    if (FUstawienia)
        FUstawienia->setEnabled(admin);
}

void TFSetup::OkClicked()
{
    if (!FOk->isEnabled() || !FOpcje)
        return;
    TMemTable* t = FDm->admOpcje();
    if (TField* format = t->FindField(QStringLiteral("CIMNrWagonuFormat")); format && format->AsInteger() == 3) {
        const TField* pattern = t->FindField(QStringLiteral("CIMNrWagonuUzytkownika"));
        const int places = pattern ? int(pattern->AsString().count(u'#')) : 0;
        if (places != 12) {
            const QString question =
                QStringLiteral("W formacie wagonu zdefiniowanym przez użytkownika znaleziono pola dla %1 cyfr zamiast 12.\r"
                               "Kontynuować zapis ustawień?")
                    .arg(places);
            const bool yes = AskContinue ? AskContinue(question)
                                         : QMessageBox::warning(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No) ==
                                               QMessageBox::Yes;
            if (!yes) {
                SelectNode(QStringLiteral("List CIM"));
                if (FWagonPattern)
                    FWagonPattern->setFocus();
                return;
            }
        }
    }
    FDm->Save();
    if (TDMMain* dm = DMMain(); dm && dm->Opcje() == FOpcje)
        dm->SaveValues();
    accept();
}

void TFSetup::DefaultsClicked()
{
    FDm->DefaultValues();
    for (TQDFieldBinder* b : FBinders)
        b->Load();
}

void TFSetup::RestorePlacement()
{
    TDMMain* dm = DMMain();
    if (!dm || !dm->AppIniFileStorage())
        return;
    const int index = dm->AppIniFileStorage()->ReadInteger(SPlacementSection, SPlacementIndex, 0);
    if (index < 0 || index >= FPages->count())
        return;
    FPages->setCurrentIndex(index);
    QTreeWidgetItemIterator it(FTree);
    for (; *it; ++it)
        if (FNodePages.value(*it) == FPages->widget(index)) {
            const QSignalBlocker block(FTree);
            FTree->setCurrentItem(*it);
            break;
        }
}

void TFSetup::SavePlacement() const
{
    TDMMain* dm = DMMain();
    if (!dm || !dm->AppIniFileStorage())
        return;
    dm->AppIniFileStorage()->WriteInteger(SPlacementSection, SPlacementIndex, FPages->currentIndex());
    dm->AppIniFileStorage()->UpdateFile();
}

void TFSetup::done(int AResult)
{
    TMemTable* t = FDm->admOpcje();
    if (AResult != QDialog::Accepted && (t->State() == dsEdit || t->State() == dsInsert))
        t->Cancel();
    SavePlacement();
    QDialog::done(AResult);
}
