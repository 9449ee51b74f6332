/*
 * Builds and runs the settings dialog: a tree of captions on the left, a stack of pages on the
 * right, and one options row that the pages edit through their binders. Some pages come from
 * tables of field specs, a few are coded here, and others are filled by factories resolved from
 * the container. Tree nodes find their pages by position, so the page table, the inserted factory
 * pages and the tree rows must keep the same order. Showing the dialog reads the options and opens
 * the row for editing; OK saves it, and any other ending cancels the edit.
 */
#include "printprog/shell/uSetup.h"
#include "printprog/shell/ufOpcjeWykazCS27.h"
#include "printprog/shell/uQDFilesDefaultAndPages.h"
#include "printprog/shell/uSetupELPConnection.h"
#include "printprog/shell/uSetupPages.h"

#include "documents/contract/udmSlowniki.h"
#include "documents/workbook/HbConvert.h"
#include "platform/db/DB.h"
#include "printprog/reports/mail/HbMailIcsSync.h"
#include "printprog/shell/uELPCredentials.h"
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
#include <QTableWidget>
#include <QListWidget>
#include <QHeaderView>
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
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

// ---------------------------------------------------------------- table-made pages

namespace {

// A page made of a table keeps its binder as a child, so that the dialog
// can find it and load the page when it is shown.
QWidget* FillFieldsPage(QWidget* page, TDataSet* AOpcje, const QList<TQDSetupFieldSpec>& ASpecs)
{
    // The binder gets a fixed name because QDSetupPageBinder and CreatePages look it up by that
    // name. The page must come without a layout, since the column of rows is installed as its
    // layout here.
    auto* binder = new TQDFieldBinder(page, AOpcje);
    binder->setObjectName(QStringLiteral("binder"));
    auto* outer = new QVBoxLayout(page);
    // current is where the next row goes: the page itself until the first Group, then the box of
    // the latest Group. form is the open grid of labels and controls, null until a labelled row
    // needs one.
    QVBoxLayout* current = outer;
    QFormLayout* form = nullptr;
    for (const TQDSetupFieldSpec& s : ASpecs) {
        switch (s.Kind) {
        case TQDSetupFieldSpec::Group: {
            auto* g = new QGroupBox(s.Caption, page);
            current = new QVBoxLayout(g);
            // Dropping form makes the next labelled row start a grid inside the new box. There is
            // no way back to the page's own column: rows after a Group stay in its box until
            // another Group comes.
            form = nullptr;
            outer->addWidget(g);
            break;
        }
        case TQDSetupFieldSpec::Check: {
            auto* c = new QCheckBox(s.Caption, page);
            c->setObjectName(s.Field);
            current->addWidget(c);
            // A check box closes the grid above it, or later labelled rows would land above the
            // box. On the page "Eksport" two look-ups share one grid, two check boxes follow, and
            // the look-up after the group starts a new grid.
            form = nullptr;
            binder->Bind(c, s.Field);
            break;
        }
        case TQDSetupFieldSpec::Radio: {
            auto* g = new QGroupBox(s.Caption, page);
            // Box and button group carry the same name; findChild tells them apart by type, as
            // AddPrinterList does.
            g->setObjectName(s.Field);
            auto* l = new QVBoxLayout(g);
            auto* radios = new QButtonGroup(g);
            radios->setObjectName(s.Field);
            for (const auto& [tag, caption] : s.Choices) {
                auto* r = new QRadioButton(caption, g);
                // The tag becomes the button's id, so checkedId gives the right number even when
                // the choices are listed out of order, as LabelSheet does with 1 before 0.
                radios->addButton(r, tag.toInt());
                l->addWidget(r);
            }
            current->addWidget(g);
            form = nullptr;
            if (s.FocusOnly)
                binder->WriteWhileFocused(radios);
            binder->Bind(radios, s.Field);
            break;
        }
        case TQDSetupFieldSpec::Text:
        case TQDSetupFieldSpec::Number:
        case TQDSetupFieldSpec::Lookup:
        case TQDSetupFieldSpec::Slider: {
            if (!form) {
                form = new QFormLayout;
                current->addLayout(form);
            }
            QWidget* control = nullptr;
            if (s.Kind == TQDSetupFieldSpec::Text) {
                auto* e = new QLineEdit(page);
                binder->Bind(e, s.Field);
                if (s.MaxLength > 0)
                    e->setMaxLength(s.MaxLength);
                control = e;
            } else if (s.Kind == TQDSetupFieldSpec::Number) {
                auto* n = new QSpinBox(page);
                // The range is set before binding, so that a value loaded later, such as a port
                // above 99, is not cut to Qt's default range of 0 to 99.
                n->setRange(s.Minimum, s.Maximum);
                n->setSingleStep(s.Step);
                binder->Bind(n, s.Field);
                control = n;
            } else if (s.Kind == TQDSetupFieldSpec::Lookup) {
                auto* c = new QComboBox(page);
                // long captions must not push the row's label away
                c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
                c->setMinimumContentsLength(16);
                // The key travels as item data. A designed page's look-up without choices stays
                // empty here and gets its items from FillLookups, which finds the combo by its
                // field name.
                for (const auto& [key, caption] : s.Choices)
                    c->addItem(caption, key);
                binder->BindLookup(c, s.Field);
                control = c;
            } else {
                // Slider and number share one form row, so this branch names the slider itself,
                // adds the row and leaves before the common ending, which names and adds a single
                // control.
                auto* row = new QWidget(page);
                auto* h = new QHBoxLayout(row);
                h->setContentsMargins(0, 0, 0, 0);
                auto* bar = new QSlider(Qt::Horizontal, row);
                bar->setRange(s.Minimum, s.Maximum);
                bar->setObjectName(s.Field);
                auto* number = new QLabel(row);
                number->setObjectName(s.Field + QStringLiteral(".Label"));
                number->setMinimumWidth(number->fontMetrics().horizontalAdvance(QStringLiteral("100")) + 4);
                QObject::connect(bar, &QSlider::valueChanged, number, [number](int v) { number->setNum(v); });
                // valueChanged fires only on a change. For the JPEG quality, setRange(1, 100) has
                // moved the slider from 0 to 1 before the connection was made, so the label is set
                // once by hand.
                number->setNum(bar->value());
                h->addWidget(bar, 1);
                h->addWidget(number);
                binder->Bind(bar, s.Field);
                if (s.FocusOnly)
                    binder->WriteWhileFocused(bar);
                form->addRow(s.Caption, row);
                break;
            }
            control->setObjectName(s.Field);
            if (s.FocusOnly)
                binder->WriteWhileFocused(control);
            form->addRow(s.Caption, control);
            break;
        }
        }
    }
    // The stretch stays last and pushes the rows up; CreatePages counts on it when it puts the
    // wagon-number box just before the end.
    outer->addStretch(1);
    binder->Load();
    return page;
}

QWidget* BuildFieldsPage(QWidget* AOwner, TDataSet* AOpcje, const QList<TQDSetupFieldSpec>& ASpecs)
{
    return FillFieldsPage(new QWidget(AOwner), AOpcje, ASpecs);
}

} // namespace

namespace QDSetupSpec {

// These helpers fill Spec by position: kind, caption, field, then minimum and maximum. The texts
// are read as UTF-8, which the Polish letters in the captions need.
Spec Chk(const char* c, const char* f) { return {Spec::Check, QString::fromUtf8(c), QString::fromUtf8(f)}; }
Spec Txt(const char* c, const char* f) { return {Spec::Text, QString::fromUtf8(c), QString::fromUtf8(f)}; }
Spec Num(const char* c, const char* f, int lo, int hi) { return {Spec::Number, QString::fromUtf8(c), QString::fromUtf8(f), lo, hi}; }
Spec Grp(const char* c) { return {Spec::Group, QString::fromUtf8(c), QString()}; }
Spec Lkp(const char* c, const char* f, QList<QPair<QVariant, QString>> items, bool focusOnly)
{
    Spec s{Spec::Lookup, QString::fromUtf8(c), QString::fromUtf8(f)};
    s.Choices = std::move(items);
    s.FocusOnly = focusOnly;
    return s;
}
Spec Rad(const char* c, const char* f, std::initializer_list<std::pair<int, const char*>> radios, bool focusOnly)
{
    Spec s{Spec::Radio, QString::fromUtf8(c), QString::fromUtf8(f)};
    for (const auto& [tag, caption] : radios)
        s.Choices.append({tag, QString::fromUtf8(caption)});
    s.FocusOnly = focusOnly;
    return s;
}
Spec Sld(const char* c, const char* f, int lo, int hi)
{
    Spec s{Spec::Slider, QString::fromUtf8(c), QString::fromUtf8(f), lo, hi};
    s.FocusOnly = true;
    return s;
}
Spec LabelSheet(const char* f)
{
    return Rad(" Format wydruku: ", f, {{1, "Drukuj na połowie kartki formatu A4"}, {0, "Drukuj na pojedynczej kartce formatu A5"}}, true);
}
// Wraps another spec, as in Len(Txt(...), 4). Among the kinds, Text alone reads MaxLength, and 0
// leaves Qt's own limit in place.
Spec Len(Spec s, int length)
{
    s.MaxLength = length;
    return s;
}
// Prefixes the fields of a family form with its option object's name.
QList<Spec> Rebound(const char* prefix, QList<Spec> specs)
{
    // With the prefix "LPZalacznikUTI" a field "SumaTary" becomes "LPZalacznikUTI.SumaTary".
    // Groups have no field and must keep it empty. The list is a copy, so the caller's table can
    // be used again with another prefix.
    for (Spec& s : specs)
        if (!s.Field.isEmpty())
            s.Field = QString::fromLatin1(prefix) + u'.' + s.Field;
    return specs;
}

} // namespace QDSetupSpec

namespace {

using namespace QDSetupSpec;

// The designed pages, in the order of the page list.
struct TDesignedPage {
    // Unless empty, Name identifies the page: CreatePages and DesignedHosts compare it letter for
    // letter, and it becomes the page's object name. The tree's captions are a separate list, so a
    // renamed page needs those places checked too.
    const char* Name;
    // No specs means a blank host for a factory, apart from the pages that CreatePages makes by
    // name and the nameless ones.
    QList<Spec> Specs;
};

// Built on first use and then kept. The order is that of the page stack, and NumberTree hands
// pages out by position, so a page put in, moved or taken out here needs the same change in
// TreeNodes.
const QList<TDesignedPage>& DesignedPages()
{
    static const QList<TDesignedPage> pages{
        {"Ogólne",
         {Lkp("Ustawienia aplikacji dla:", "Ogolne.Ustawienia", {{0, QStringLiteral("Użytkownika")}, {1, QStringLiteral("Profilu")}}),
          Grp(" Domyślne ustawienia językowe: "),
          Lkp("&Polskie znaki:", "KodowanieZnakiPl",
              {{0, QStringLiteral("Brak")}, {1, QStringLiteral("Mazovia")}, {2, QStringLiteral("DHN")}, {3, QStringLiteral("Latin2")},
               {4, QStringLiteral("Iso Latin")}, {5, QStringLiteral("DHN2")}, {6, QStringLiteral("Windows 1250")},
               {7, QStringLiteral("Windows852")}},
              true),
          Lkp("Język obcy &1:", "KodowanieZestaw1"), Lkp("Język obcy &2:", "KodowanieZestaw2"), Grp(""),
          Lkp("Język interfejsu użytkownika:", "Ogolne.UILanguage")}},
        {"Drukowanie",
         {Rad(" Domyślna d&rukarka: ", "DrukDrukarkaDomyslna",
              {{0, "Zawsze drukuj na domyślnej drukarce systemu "}, {1, "Zawsze drukuj na drukarce wybranej z poniższej listy:"}}, true),
          Chk("Drukuj czcionką pogrubioną", "DrukCzcionkiPogrubione")}},
        {"Ilości kopii", {}},
        {"Eksport",
         {Lkp("Domyślny format pliku dla &eksportu:", "FormatDomyslnyEksport"),
          Lkp("Domyślny format pliku dla &wysyłki: ", "FormatDomyslnyWysylka"),
          Chk("Ustawiaj parametry eksportu", "EksportUstawParametry"),
          Chk("Zapis PDF z użyciem mechanizmu wydruku (chińskie znaki)", "Export.PDFUseSynopse"),
          Grp(" Ustawienia filtrów bitmap: "), Lkp("&Rozdzielczość:", "EksportBMPRozdzielczosc"),
          Chk("Tryb monoc&hromatyczny", "EksportBMPMonochrom"),
          Sld("Jakość obrazów eksportowanych do formatu &Jpeg:", "EksportBMPJakoscJPG", 1, 100)}},
        {"Wysyłka e-mail",
         {Rad("Wysyłka e-mail - rodzaj:", "Mail.Rodzaj", {{0, "MAPI"}, {1, "SMTP"}}, false),
          Txt("Adres serwera SMTP:", "Mail.OpcjeSMTP.Host"), Num("Port serwera SMTP:", "Mail.OpcjeSMTP.Port", 0, 65535),
          Lkp("Szyfrowanie połączenia:", "Mail.OpcjeSMTP.Security"), Lkp("Metoda autentykacji:", "Mail.OpcjeSMTP.AuthType"), Txt("Użytkownik:", "Mail.OpcjeSMTP.UserName"), Txt("Hasło:", "Mail.OpcjeSMTP.UserPassword"),
          Txt("Adres e-mail nadawcy:", "Mail.OpcjeSMTP.HdrFrom")}},
        {"", {}}, // the empty page
        {"List CMR", {}},
        {"List polski",
         {Chk("Drukuj wszystkie kopie formularza", "LP.DrukWszystkieKopie"), Chk("Drukuj tyły stron listów", "LP.DrukTylyStron"),
          Txt("Nazwa pliku z opisami rubryk:", "LP.FormularzOpisyPlik")}},
        {"List polski - załącznik",
         {Grp(" Marginesy: "), Len(Txt("Górny (mm):", "ZalDoLPMarginesGorny"), 4), Len(Txt("Lewy (mm):", "ZalDoLPMarginesLewy"), 4),
          Grp(" Podsumowanie: "), Chk("Podsumowanie tary", "ZalDoLPSumaTary"),
          Chk("Podsumowanie granicy obciążenia", "ZalDoLPSumaGranicyObc"), Chk("Podsumowanie osi", "ZalDoLPSumaOsi"),
          Chk("Podsumowanie ilości", "ZalDoLPSumaIlosci"), Chk("Podsumowanie masy netto", "ZalDoLPSumaNetto"),
          Chk("Podsumowanie ilości przyborów", "ZalDoLPSumaIlosciPrzyborow"),
          Chk("Podsumowanie masy przyborów", "ZalDoLPSumaMasyPrzyborow"),
          Len(Txt("Uwaga na marginesie:", "ZalDoLPSumaUwagaNaMarginesie"), 100),
          Txt("Nazwa pliku z opisami rubryk:", "LPZalacznik2002.FormularzOpisyPlik"),
          Chk("6 kratek w ramce stacji numeru nadania", "LPZalacznik2002.NumerNadania6Kratek")}},
        {"List polski - załącznik UTI",
         {Grp(" Marginesy: "), Len(Txt("Górny (mm):", "LPZalacznikUTI.MarginesGorny"), 4),
          Len(Txt("Lewy (mm):", "LPZalacznikUTI.MarginesLewy"), 4),
          Grp(" Podsumowanie: "), Chk("Podsumowanie tary", "LPZalacznikUTI.SumaTary"), Chk("Podsumowanie osi", "LPZalacznikUTI.SumaOsi"),
          Chk("Podsumowanie ilości", "LPZalacznikUTI.SumaIlosci"), Chk("Podsumowanie ilości UTI", "LPZalacznikUTI.SumaIlosciUTI"),
          Chk("Podsumowanie masy UTI", "LPZalacznikUTI.SumaMasyUTI"), Chk("Podsumowanie tary UTI", "LPZalacznikUTI.SumaTaryUTI"),
          Txt("Nazwa pliku z opisami rubryk:", "LPZalacznikUTI.FormularzOpisyPlik")}},
        {"List CIM",
         {Chk("Drukuj wszystkie kopie formularza", "CIMDrukWszystkieKopie"), Chk("Drukuj tyły stron listów", "CIMDrukTylyStron"),
          Chk("Drukuj listy w kolorze", "CIMDrukKolorowy"), Chk("Podgląd/eksport listów w kolorze", "CIMPodgladKolorowy"),
          Num("Liczba ceduł 2a:", "CIMDrukLiczbaCedul", 0, 99), Num("Liczba ceduł 4a:", "CIMDrukLiczbaCedul4a", 0, 99),
          Lkp("Język formularza:", "CIM2006.JezykFormularza"), Txt("Nazwa pliku z opisami rubryk:", "CIM2006.FormularzOpisyPlik")}},
        {"List CIM - wykaz wagonów",
         {Chk("Podsumowanie masy netto", "CIMWykazWagonow.SumaNetto"), Chk("Podsumowanie masy tara", "CIMWykazWagonow.SumaTara"),
          Chk("Podsumowanie masy brutto", "CIMWykazWagonow.SumaBrutto"), Chk("Podsumowanie ilości osi", "CIMWykazWagonow.SumaOsi"),
          Lkp("Język formularza:", "CIMWykazWagonow.FormularzJezyk"),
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
        {"Wykaz CS-27", {}}, // made by its own form
        {"Wykaz R7",
         {Chk("Generuj kartę próby hamulca", "R7GenerujKarteProbyHamulca"), Grp("Podsumowania tabeli wykazu R7:"),
          Chk("Suma długości wagonów", "R7SumaDlugosc"), Chk("Suma masy hamującej", "R7SumaMasaHamujaca"),
          Chk("Suma masy netto", "R7SumaMasaNetto"), Chk("Suma masy tara", "R7SumaMasaTara"), Chk("Suma masy brutto", "R7SumaMasaBrutto")}},
        {"Nalepka R16", {LabelSheet("R16DrukRodzaj"), Chk("Dwie kopie na jednej kartce", "R16DrukDwieKopieNaA4")}},
        {"Nalepka CIT14", {Lkp("Język formularza:", "NalepkaCIT14.JezykFormularza")}},
        {"Nalepka ČD Cargo", {LabelSheet("NalepkaCDCargo.DrukArkusz"), Chk("Dwie kopie na jednej kartce", "NalepkaCDCargo.DrukDwieKopieNaA4")}},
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

// Factory keys whose pages CreatePages inserts after the mail page, in the order of their tree
// nodes: "Dokumenty załączone", "Połączenie", "Dokumenty" and "Import danych ważenia".
const char* const AfterMail[] = {"DokumentyZalaczone", "PKPCargoELP_Connection", "PKPCargoELP_Utils", "WeightImportData"};

// The pages inserted after the CIM/SMGS UTI page: 26 keys, in step with the 26 tree rows from
// "List Captrain" to "List Transchem - załącznik". A key without a factory still gets a blank
// page, which keeps the later positions right.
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
    // 0 is a root, 1 a child of the latest root. NumberTree takes the last ancestor as the parent,
    // so a row may be at most one level deeper than the row before it, and the first must be 0.
    int Level;
    // A trailing dot on a node with children, here "ELP PKP Cargo.", means that it has no page of
    // its own; NumberTree strips the dot. "Formularze" has no dot and so uses up a place in the
    // stack, that of the first nameless page.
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
// What is kept is the stack index, so after a change in the page order an index stored earlier
// points to a different page.
const QString SPlacementIndex = QStringLiteral("PageControl_ActivePageIndex");

} // namespace

QWidget* QDSetupFieldsPage(QWidget* AOwner, TDataSet* AOpcje, const QList<TQDSetupFieldSpec>& ASpecs)
{
    return BuildFieldsPage(AOwner, AOpcje, ASpecs);
}

QWidget* QDSetupFillFieldsPage(QWidget* APage, TDataSet* AOpcje, const QList<TQDSetupFieldSpec>& ASpecs)
{
    return FillFieldsPage(APage, AOpcje, ASpecs);
}

// Only direct children are searched, so a page that merely hosts another page does not return the
// inner page's binder. A null page, or one without a binder, gives null.
TQDFieldBinder* QDSetupPageBinder(QWidget* APage)
{
    return APage ? dynamic_cast<TQDFieldBinder*>(APage->findChild<QObject*>(QStringLiteral("binder"), Qt::FindDirectChildrenOnly))
                 : nullptr;
}


// ---------------------------------------------------------------- dialog

void THbCreateInfo::Init(const QString& AIId, QWidget* APageHost)
{
    IId = AIId;
    PageHost = APageHost;
}

// The options are the ones passed, else those of the main data module, else null. With null the
// dialog is still built, but showEvent reads nothing and OkClicked saves nothing.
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
    FPages->setMinimumSize(520, 560);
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

    // Pages come first: NumberTree takes them from the stack by index, so all of them must be
    // inserted by then.
    CreatePages();
    NumberTree();
    FTree->expandAll();
    // Connected before the first item is selected, so that this selection already goes through the
    // handler. FPages is tested because the destructor clears it while the tree still exists.
    connect(FTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (QWidget* p = PageOf(item); p && FPages)
            FPages->setCurrentWidget(p);
    });
    if (FTree->topLevelItemCount() > 0)
        FTree->setCurrentItem(FTree->topLevelItem(0));
    FPages->setCurrentIndex(0);

    connect(FOk, &QPushButton::clicked, this, &TFSetup::OkClicked);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FHelp, &QPushButton::clicked, this, [] { QDShowHelpContext(700); });
    connect(FDefaults, &QPushButton::clicked, this, &TFSetup::DefaultsClicked);
    // What is enabled depends on several controls and on the admin mode; checking ten times a
    // second replaces a signal from each of them.
    auto* idle = new QTimer(this);
    connect(idle, &QTimer::timeout, this, &TFSetup::UpdateActions);
    idle->start(100);
}

TFSetup::~TFSetup()
{
    // the pages' binders watch the options module's row: they go first
    delete FPages;
    FPages = nullptr;
}

// Works in three passes: the designed pages go on the stack, the factory pages are inserted at
// their places, then the factories fill their hosts. Binders, look-ups and extra buttons come
// last, because they are found by object name across the finished pages.
void TFSetup::CreatePages()
{
    TDataSet* ds = FDm->admOpcje();
    QHash<QString, QWidget*> named;
    for (const TDesignedPage& d : DesignedPages()) {
        QWidget* page = nullptr;
        const QString name = QString::fromUtf8(d.Name);
        if (name == QStringLiteral("Ilości kopii")) {
            page = CreateCopiesPage();
        } else if (name.isEmpty() && !FEmpty) {
            // The first nameless entry becomes FEmpty, the page for nodes that have none of their
            // own. A later nameless entry finds FEmpty set and falls through to a blank widget.
            page = FEmpty = new QWidget(FPages);
            auto* l = new QVBoxLayout(page);
            l->addWidget(new QLabel(QStringLiteral("Wybierz jedną z dostępnych kategorii"), page), 0, Qt::AlignCenter);
        } else if (name == QStringLiteral("Wykaz CS-27")) {
            page = new TfOpcjeWykazCS27(FPages, ds);
        } else if (d.Specs.isEmpty()) {
            page = new QWidget(FPages); // a factory fills it
        } else {
            page = BuildFieldsPage(FPages, ds, d.Specs);
        }
        if (name == QStringLiteral("List CIM")) {
            auto* g = new QGroupBox(QStringLiteral(" Format numeru wagonu: "), page);
            auto* l = new QVBoxLayout(g);
            auto* radios = new QButtonGroup(g);
            // Tags run from 0 to 3 in the order of the captions. OkClicked tests for 3, the user's
            // own pattern, so a caption added before the last one would break that test.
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
            // FillFieldsPage gave this page a QVBoxLayout that ends in a stretch; count() - 1 puts
            // the box below the fields and above that stretch.
            outer->insertWidget(outer->count() - 1, g);
            auto* binder = page->findChild<QObject*>(QStringLiteral("binder"));
            if (auto* b = dynamic_cast<TQDFieldBinder*>(binder)) {
                b->Bind(radios, QStringLiteral("CIMNrWagonuFormat"));
                b->Bind(FWagonPattern, QStringLiteral("CIMNrWagonuUzytkownika"));
                // The page's first load ran before these two were bound, so it is repeated for
                // them.
                b->Load();
            }
        }
        if (name == QStringLiteral("Drukowanie"))
            AddPrinterList(page);
        page->setObjectName(name.isEmpty() ? QStringLiteral("SPPusty") : name);
        FPages->addWidget(page);
        if (!name.isEmpty())
            named.insert(name, page);
    }

    QList<THbCreateInfo> infos;
    auto add = [&infos](const char* AKey, QWidget* AHost) {
        THbCreateInfo info;
        info.Init(QString::fromLatin1(SSetupFactoryPrefix) + QString::fromLatin1(AKey), AHost);
        infos.append(info);
    };
    // A page name that matches no designed page gives a null host, which the loop over infos
    // skips.
    for (const auto& h : DesignedHosts)
        add(h[0], named.value(QString::fromUtf8(h[1])));
    auto insertAfter = [&](const QString& host, const auto& keys) {
        // The index is looked up at each call, since the first call moves the later pages. Mail is
        // at 4, so its four pages take 5 to 8 and the nameless page moves from 5 to 9; the UTI
        // page is then at 20 and its followers take 21 to 46.
        int at = FPages->indexOf(named.value(host));
        for (const char* k : keys) {
            auto* page = new QWidget(FPages);
            page->setObjectName(QString::fromLatin1(k));
            FPages->insertWidget(++at, page);
            add(k, page);
        }
    };
    insertAfter(QStringLiteral("Wysyłka e-mail"), AfterMail);
    insertAfter(QStringLiteral("List CIM/SMGS - wykaz UTI"), AfterUti);

    // A key no factory is registered for leaves its page empty.
    // A page that fails is told and left empty; the others are made.
    for (const THbCreateInfo& info : infos) {
        if (!info.PageHost)
            continue;
        IPtr<IQDOptionsPageFactory> factory;
        try {
            factory = GlobalContainer().Resolve<IQDOptionsPageFactory>(info.IId);
        } catch (const EResolveException&) {
            continue;
        }
        QWidget* produced = nullptr;
        try {
            produced = factory->Produce(info.PageHost, ds);
        } catch (const std::exception& e) {
            QDSetupShowError(e);
            continue;
        }
        if (!produced)
            continue;
        // A widget holds one layout, so an existing one is used again instead of being replaced.
        auto* l = info.PageHost->layout() ? info.PageHost->layout() : new QVBoxLayout(info.PageHost);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(produced);
        produced->setVisible(true);
    }
    // the binder is a plain QObject: found by its name
    for (QObject* o : FPages->findChildren<QObject*>(QStringLiteral("binder")))
        if (auto* b = dynamic_cast<TQDFieldBinder*>(o))
            FBinders.append(b);
    FUstawienia = FPages->findChild<QComboBox*>(QStringLiteral("Ogolne.Ustawienia"));
    FillLookups();
    const struct {
        const char* field;
        const char* title;
    } descriptions[] = {
        {"LP.FormularzOpisyPlik", "Wybór pliku z opisami rubryk formularza listu polskiego"},
        {"LPZalacznik2002.FormularzOpisyPlik", "Wybór pliku z opisami rubryk formularza załącznika 2002 do listu polskiego"},
        {"LPZalacznikUTI.FormularzOpisyPlik", "Wybór pliku z opisami rubryk formularza załącznika UTI do listu polskiego"},
        {"CIM2006.FormularzOpisyPlik", "Wybór pliku z opisami rubryk formularza CIM 2006"},
        {"CIMWykazWagonow.FormularzOpisyPlik", "Wybór pliku z opisami rubryk formularza CIM 2006"},
    };
    for (const auto& d : descriptions)
        if (auto* e = FPages->findChild<QLineEdit*>(QString::fromLatin1(d.field)))
            QDSetupAddDescriptionFileButtons(e, QString::fromUtf8(d.title));
    if (auto* e = FPages->findChild<QLineEdit*>(QStringLiteral("Mail.OpcjeSMTP.UserPassword")))
        AddPasswordRevealButton(e);
    // below the security choice: said while a login would go unencrypted
    if (auto* security = FPages->findChild<QComboBox*>(QStringLiteral("Mail.OpcjeSMTP.Security")))
        for (QFormLayout* form : security->parentWidget()->findChildren<QFormLayout*>()) {
            // getWidgetPosition gives row -1 in a form that does not hold the combo. In the form
            // that does, the warning goes into the row right below it.
            int row = -1;
            QFormLayout::ItemRole role;
            form->getWidgetPosition(security, &row, &role);
            if (row < 0)
                continue;
            FSmtpWarning = new QLabel(QString::fromUtf8(SSetupSmtpUnencryptedLogin), security->parentWidget());
            FSmtpWarning->setObjectName(QStringLiteral("Mail.OpcjeSMTP.SecurityWarning"));
            FSmtpWarning->setWordWrap(true);
            FSmtpWarning->setStyleSheet(QStringLiteral("color: #b00000"));
            form->insertRow(row + 1, QString(), FSmtpWarning);
            FSmtpWarning->setVisible(false);
            break;
        }
}

namespace {

// Replaces the items with signals blocked, so that emptying the combo is not taken for a user's
// choice. It ends with nothing selected: the binder must load again before the field's value
// shows, which Reload does when the dialog opens. A missing combo is ignored.
void SetItems(QComboBox* ACombo, const QList<QPair<QVariant, QString>>& AItems)
{
    if (!ACombo)
        return;
    const QSignalBlocker block(ACombo);
    ACombo->clear();
    for (const auto& [key, caption] : AItems)
        ACombo->addItem(caption, key);
    ACombo->setCurrentIndex(-1);
}

// The rows of a dictionary that pass ATake, as (key, caption).
QList<QPair<QVariant, QString>> DictionaryItems(const char* AName, const char* AKey, const char* ACaption,
                                                const std::function<bool(TDataSet*)>& ATake,
                                                const std::function<QVariant(TField*)>& AKeyOf = {})
{
    // Declared outside the try, so an Exception part-way through the walk still returns the rows
    // taken until then.
    QList<QPair<QVariant, QString>> items;
    try {
        std::unique_ptr<TMemTable> t = dmSlowniki().GetClone(QString::fromLatin1(AName));
        TField* key = t->FieldByName(QString::fromLatin1(AKey));
        TField* caption = t->FieldByName(QString::fromLatin1(ACaption));
        // An empty ATake lets each row through. The key is AKeyOf's result if one was given, else
        // a number for integer fields and a text for the rest.
        for (t->First(); !t->Eof(); t->Next())
            if (!ATake || ATake(t.get()))
                items.append({AKeyOf                             ? AKeyOf(key)
                              : IsIntegerFieldType(key->DataType()) ? QVariant(key->AsInteger())
                                                                  : QVariant(key->AsString()),
                              caption->AsString()});
    } catch (const Exception&) {
        // no dictionary: the look-up stays empty
    }
    return items;
}

// ADefaultRow puts "< Domyślny >" ahead of the languages; a null AList then gives that row alone,
// or nothing at all without it.
QList<QPair<QVariant, QString>> LanguageItems(const IPtr<IQDLanguagesList>& AList, bool ADefaultRow)
{
    QList<QPair<QVariant, QString>> items;
    if (ADefaultRow)
        items.append({QString(), QStringLiteral("< Domyślny >")});
    if (AList)
        for (int i = 0; i < AList->Items()->Count(); ++i)
            items.append({AList->Items()->GetItems(i)->Id(), AList->Items()->GetItems(i)->Name()});
    return items;
}

} // namespace

void TFSetup::FillLookups()
{
    auto combo = [this](const char* AField) { return FPages->findChild<QComboBox*>(QString::fromLatin1(AField)); };
    // The comparison is strict: level(0) takes rows with Poziom 1 and up, level(1) those from 2. A
    // language at 1 is therefore offered in the first foreign-language combo but not in the
    // second.
    auto level = [](int AMin) { return [AMin](TDataSet* t) { return t->FieldByName(QStringLiteral("Poziom"))->AsInteger() > AMin; }; };
    // The dictionary holds the name of a TLanguages value; the combo's key is that value's number.
    auto language = [](TField* f) { return QVariant(TypeInfoOf<TLanguages>::Get()->EnumValue(f->AsString())); };
    SetItems(combo("KodowanieZestaw1"), DictionaryItems("KodowanieJezyki", "Id", "Nazwa", level(0), language));
    SetItems(combo("KodowanieZestaw2"), DictionaryItems("KodowanieJezyki", "Id", "Nazwa", level(1), language));
    const auto fr = [](TDataSet* t) { return t->FieldByName(QStringLiteral("Raport"))->AsString() == QStringLiteral("FR"); };
    SetItems(combo("FormatDomyslnyEksport"), DictionaryItems("EksportFormaty", "Id", "Nazwa", fr));
    SetItems(combo("FormatDomyslnyWysylka"), DictionaryItems("EksportFormaty", "Id", "Nazwa", fr));
    SetItems(combo("EksportBMPRozdzielczosc"), DictionaryItems("EksportBMPRozdz", "Wartosc", "Opis", {}));
    // The ids of both SMTP lists go in as int, because UpdateActions reads them back with toInt
    // and compares them with smtpAuthNone and smtpSecNone.
    QList<QPair<QVariant, QString>> auth;
    if (IPtr<IHbMailIcsSmtpAuthTypeNames> names = ServiceLocator::TryGetService<IHbMailIcsSmtpAuthTypeNames>())
        for (const auto& r : names->ToArray())
            auth.append({int(r.Id), r.Name});
    SetItems(combo("Mail.OpcjeSMTP.AuthType"), auth);
    QList<QPair<QVariant, QString>> security;
    if (IPtr<IHbMailIcsSmtpSecurityNames> names = ServiceLocator::TryGetService<IHbMailIcsSmtpSecurityNames>())
        for (const auto& r : names->ToArray())
            security.append({int(r.Id), r.Name});
    SetItems(combo("Mail.OpcjeSMTP.Security"), security);
    if (FOpcje) {
        SetItems(combo("Ogolne.UILanguage"), LanguageItems(FOpcje->Ogolne()->LanguagesList(), false));
        SetItems(combo("CIM2006.JezykFormularza"), LanguageItems(FOpcje->CIM2006()->FormularzJezyki(), true));
        SetItems(combo("CIMWykazWagonow.FormularzJezyk"), LanguageItems(FOpcje->CIMWykazWagonow()->FormularzJezyki(), true));
        SetItems(combo("NalepkaCIT14.JezykFormularza"), LanguageItems(FOpcje->NalepkaCIT14()->FormularzJezyki(), true));
    }
}

// Puts the printer list into the default-printer box and ties it to the page's binder by hand:
// OnLoaded shows the stored printer, and a row picked by the user is written back. Without the box
// or the binder no list is made, and the other methods test FPrinters for that.
void TFSetup::AddPrinterList(QWidget* APage)
{
    auto* group = APage->findChild<QGroupBox*>(QStringLiteral("DrukDrukarkaDomyslna"));
    TQDFieldBinder* binder = QDSetupPageBinder(APage);
    if (!group || !binder)
        return;
    FPrinters = new QListWidget(group);
    FPrinters->setObjectName(QStringLiteral("DrukDrukarkaWybrana"));
    group->layout()->addWidget(FPrinters);
    FPrinterRadios = group->findChild<QButtonGroup*>(QStringLiteral("DrukDrukarkaDomyslna"));
    binder->OnLoaded = [this](const QString& AField) {
        if (AField.isEmpty() || AField.compare(QStringLiteral("DrukDrukarkaWybrana"), Qt::CaseInsensitive) == 0)
            ShowSelectedPrinter();
    };
    connect(FPrinters, &QListWidget::currentRowChanged, this, [this, binder](int ARow) {
        // The row also moves through code, as when UpdateActions picks the first printer. The
        // focus test keeps such moves from being written here; code that wants its choice stored
        // writes it itself.
        if (FPrinters->window()->focusWidget() != FPrinters)
            return;
        binder->WriteValue(QStringLiteral("DrukDrukarkaWybrana"), ARow >= 0 ? FPrinters->item(ARow)->text() : QString());
    });
}

// Selects the stored printer by its exact name, with signals blocked so that showing it does not
// count as choosing it. With no field, an empty name or a printer that is not in the list, nothing
// stays selected, and the stored name is left as it is.
void TFSetup::ShowSelectedPrinter()
{
    if (!FPrinters)
        return;
    const TField* f = FDm->admOpcje()->FindField(QStringLiteral("DrukDrukarkaWybrana"));
    const QString name = f ? f->AsString() : QString();
    const QSignalBlocker block(FPrinters);
    const QList<QListWidgetItem*> found = name.isEmpty() ? QList<QListWidgetItem*>() : FPrinters->findItems(name, Qt::MatchExactly);
    FPrinters->setCurrentItem(found.isEmpty() ? nullptr : found.first());
    if (found.isEmpty())
        FPrinters->clearSelection();
}

// ---------------------------------------------------------------- copies frame

TFrIloscKopii::TFrIloscKopii(QWidget* AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("FrIloscKopiiFrame"));
    auto* l = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("&Ilość kopii wydruków:"), this);
    FGrid = new QTableWidget(0, 2, this);
    FGrid->setObjectName(QStringLiteral("FrIloscKopii"));
    FGrid->setHorizontalHeaderLabels({QStringLiteral("Formularz"), QStringLiteral("Ilość kopii")});
    FGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    FGrid->verticalHeader()->setVisible(false);
    // an edit under way is written when the grid loses the focus
    FGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    label->setBuddy(FGrid);
    l->addWidget(label);
    l->addWidget(FGrid, 1);
    // Writes an edited count to its record and then rebuilds the grid. FFilling stops the cells
    // set by IloscKopiiOdczytaj from coming back here as edits, and column 1 alone holds counts.
    connect(FGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* AItem) {
        if (FFilling || !FTable || AItem->column() != 1)
            return;
        // The grid row is matched to its record by the Typ kept in the first cell's UserRole, not
        // by row number. The search moves the data set's cursor.
        const QString typ = FGrid->item(AItem->row(), 0)->data(Qt::UserRole).toString();
        for (FTable->First(); !FTable->Eof(); FTable->Next())
            if (FTable->FieldByName(QStringLiteral("Typ"))->AsString() == typ) {
                bool ok = false;
                const int copies = AItem->text().toInt(&ok);
                FTable->Edit();
                // A count of 3 is stored; "abc" or -1 is not, and the record is posted with its
                // old count. The rebuild that follows puts the old number back in the cell.
                if (ok && copies >= 0)
                    FTable->FieldByName(QStringLiteral("IloscKopii"))->SetAsInteger(copies);
                FTable->Post();
                break;
            }
        // This comes last, because the rebuild removes the rows and frees AItem with them.
        IloscKopiiOdczytaj();
    });
}

void TFrIloscKopii::SetDataSet(TDataSet* ATable)
{
    FTable = ATable;
    IloscKopiiOdczytaj();
}

void TFrIloscKopii::IloscKopiiOdczytaj()
{
    FFilling = true;
    FGrid->setRowCount(0);
    if (FTable && FTable->Active())
        for (FTable->First(); !FTable->Eof(); FTable->Next()) {
            const int row = FGrid->rowCount();
            FGrid->insertRow(row);
            auto* name = new QTableWidgetItem(FTable->FieldByName(QStringLiteral("Nazwa"))->AsString());
            name->setData(Qt::UserRole, FTable->FieldByName(QStringLiteral("Typ"))->AsString());
            // the frozen column: read-only, in the button face colour
            name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            name->setBackground(FGrid->palette().button());
            FGrid->setItem(row, 0, name);
            auto* copies = new QTableWidgetItem;
            // Given as an int and not as text, so that Qt's default delegate opens a spin box for
            // editing.
            copies->setData(Qt::EditRole, FTable->FieldByName(QStringLiteral("IloscKopii"))->AsInteger());
            FGrid->setItem(row, 1, copies);
        }
    FFilling = false;
}

void TFrIloscKopii::IloscKopiiZapisz() {}

QWidget* TFSetup::CreateCopiesPage()
{
    FCopiesFrame = new TFrIloscKopii(FPages);
    FCopies = FCopiesFrame->Grid();
    return FCopiesFrame;
}

void TFSetup::FillCopies()
{
    if (FCopiesFrame)
        FCopiesFrame->SetDataSet(FDm->admKopie());
}

// Builds the tree first and gives out the pages in a second pass, because whether a node has
// children is known only when the rows are all in. Pages are dealt in stack order, one for each
// node that does not fall back to FEmpty.
void TFSetup::NumberTree()
{
    QList<QTreeWidgetItem*> parents;
    QList<QTreeWidgetItem*> order;
    for (const auto& n : TreeNodes) {
        // Cuts the chain down to the ancestors of this row: for level 1 the current root remains,
        // for level 0 nothing does.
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
            // With the present tables "Dokumenty załączone" gets 5, "ELP PKP Cargo" takes FEmpty
            // without using a number, "Połączenie" gets 6, and "Formularze" gets 9, which is
            // FEmpty's own place.
            FNodePages.insert(item, FPages->widget(counter++));
        }
    }
}

QWidget* TFSetup::PageOf(QTreeWidgetItem* AItem) const { return FNodePages.value(AItem); }

// Looks for the caption at any depth and takes the first exact match; the tree's change signal
// then switches the page. Returns false, with the selection unchanged, if no node has that
// caption.
bool TFSetup::SelectNode(const QString& ACaption)
{
    const QList<QTreeWidgetItem*> found = FTree->findItems(ACaption, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    FTree->setCurrentItem(found.first());
    return true;
}

// An edit still open is dropped before the options are read anew. The row is then left open, in
// insert or edit state, so that the binders can write into it and done can still cancel it. The
// controls are loaded after that, from the fresh row.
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
    FillCopies();
}

void TFSetup::showEvent(QShowEvent* AEvent)
{
    // The printer names come before Reload, since loading selects the stored printer among them.
    // Signals are blocked so that clearing the list is not taken for a choice.
    if (FPrinters) {
        const QSignalBlocker block(FPrinters);
        FPrinters->clear();
        FPrinters->addItems(FOpcje ? FOpcje->PrinterList() : QStringList());
    }
    if (FOpcje)
        Reload();
    // The remembered page is restored at the first showing; when the same dialog is shown again it
    // keeps the page it was left on.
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
    // Item 0 is the user's own settings, item 1 the profile's. Someone who is not an administrator
    // may save or reset the first but not the second, and cannot switch between them. Without the
    // combo the settings count as the user's own.
    const bool userCopy = !FUstawienia || FUstawienia->currentIndex() == 0;
    FOk->setEnabled(admin || userCopy);
    FDefaults->setEnabled(admin || userCopy);
    if (FUstawienia)
        FUstawienia->setEnabled(admin);
    if (FPrinters && FPrinterRadios) {
        const bool selected = FPrinterRadios->checkedId() == 1;
        FPrinters->setEnabled(selected);
        // Option 1 needs a printer. If none is current, for instance because the stored one is not
        // in the list, the first is taken. The list's own handler writes only while the list has
        // the focus, so the value is written here.
        if (selected && !FPrinters->currentItem() && FPrinters->count() > 0) {
            FPrinters->setCurrentRow(0);
            if (TQDFieldBinder* b = QDSetupPageBinder(FPages->findChild<QWidget*>(QStringLiteral("Drukowanie"))))
                b->WriteValue(QStringLiteral("DrukDrukarkaWybrana"), FPrinters->item(0)->text());
        }
    }
    if (FSmtpWarning) {
        auto* security = FPages->findChild<QComboBox*>(QStringLiteral("Mail.OpcjeSMTP.Security"));
        auto* auth = FPages->findChild<QComboBox*>(QStringLiteral("Mail.OpcjeSMTP.AuthType"));
        // A combo with nothing selected has no data, and toInt would turn that into 0; the index
        // test keeps this from passing for a real choice. The warning needs both: no encryption
        // and a method that logs in.
        const bool plain = security && security->currentIndex() >= 0 && security->currentData().toInt() == smtpSecNone;
        const bool login = auth && auth->currentIndex() >= 0 && auth->currentData().toInt() != smtpAuthNone;
        FSmtpWarning->setVisible(plain && login);
    }
    // a description file of their own only for the user's form language
    const struct {
        const char* language;
        const char* box;
    } own[] = {{"CIM2006.JezykFormularza", "CIM2006.FormularzOpisyPlik"},
               {"CIMWykazWagonow.FormularzJezyk", "CIMWykazWagonow.FormularzOpisyPlik"}};
    for (const auto& o : own) {
        auto* language = FPages->findChild<QComboBox*>(QString::fromLatin1(o.language));
        auto* box = FPages->findChild<QLineEdit*>(QString::fromLatin1(o.box));
        if (language && box)
            box->setEnabled(language->currentData().toString() == QStringLiteral("usr"));
    }
}

void TFSetup::OkClicked()
{
    // Tested here as well, so that a direct call saves nothing that the disabled button would
    // refuse.
    if (!FOk->isEnabled() || !FOpcje)
        return;
    TMemTable* t = FDm->admOpcje();
    // Format 3 is the user's own pattern, where each # stands for one digit. "####-###-####-#"
    // gives 4 + 3 + 4 + 1 = 12 and passes; "##-##-###" gives 7 and asks first. A missing pattern
    // field counts as 0. The fixed formats are not checked.
    if (TField* format = t->FindField(QStringLiteral("CIMNrWagonuFormat")); format && format->AsInteger() == 3) {
        const TField* pattern = t->FindField(QStringLiteral("CIMNrWagonuUzytkownika"));
        const int places = pattern ? int(pattern->AsString().count(u'#')) : 0;
        if (places != 12) {
            const QString question =
                QStringLiteral("W formacie wagonu zdefiniowanym przez użytkownika znaleziono pola dla %1 cyfr zamiast 12.\r"
                               "Kontynuować zapis ustawień?")
                    .arg(places);
            // AskContinue, when set, answers in place of the message box.
            const bool yes = AskContinue ? AskContinue(question)
                                         : QMessageBox::warning(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No) ==
                                               QMessageBox::Yes;
            if (!yes) {
                // After a no the dialog stays open with nothing saved, and the user is taken to
                // the pattern to mend it.
                SelectNode(QStringLiteral("List CIM"));
                if (FWagonPattern)
                    FWagonPattern->setFocus();
                return;
            }
        }
    }
    FDm->Save();
    // The main module stores its values only if the dialog edited that module's own options; for
    // another set passed to the constructor, Save is the last step.
    if (TDMMain* dm = DMMain(); dm && dm->Opcje() == FOpcje)
        dm->SaveValues();
    accept();
}

void TFSetup::DefaultsClicked()
{
    FDm->DefaultValues();
    // The controls and the copies grid are loaded again by hand to show the defaults.
    for (TQDFieldBinder* b : FBinders)
        b->Load();
    FillCopies();
}

void TFSetup::RestorePlacement()
{
    TDMMain* dm = DMMain();
    if (!dm || !dm->AppIniFileStorage())
        return;
    const int index = dm->AppIniFileStorage()->ReadInteger(SPlacementSection, SPlacementIndex, 0);
    // An index outside the present stack is ignored, and the page chosen by the constructor stays.
    if (index < 0 || index >= FPages->count())
        return;
    FPages->setCurrentIndex(index);
    QTreeWidgetItemIterator it(FTree);
    for (; *it; ++it)
        if (FNodePages.value(*it) == FPages->widget(index)) {
            // The page is already set, so the tree follows with its signal blocked. Two nodes
            // share the empty page; for that one the first in tree order, "ELP PKP Cargo", is
            // selected.
            const QSignalBlocker block(FTree);
            FTree->setCurrentItem(*it);
            break;
        }
}

// Without a main module or its ini storage the page is simply not remembered.
void TFSetup::SavePlacement() const
{
    TDMMain* dm = DMMain();
    if (!dm || !dm->AppIniFileStorage())
        return;
    dm->AppIniFileStorage()->WriteInteger(SPlacementSection, SPlacementIndex, FPages->currentIndex());
    dm->AppIniFileStorage()->UpdateFile();
}

// OK, Cancel and closing the window all end here, so this is where an unsaved edit is dropped and
// the page is remembered. After OK the row is not cancelled, since OkClicked has already saved it.
void TFSetup::done(int AResult)
{
    TMemTable* t = FDm->admOpcje();
    if (AResult != QDialog::Accepted && (t->State() == dsEdit || t->State() == dsInsert))
        t->Cancel();
    SavePlacement();
    QDialog::done(AResult);
}
