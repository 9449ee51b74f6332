/*
 * Makes consignment documents of four kinds from wagon rows, and also provides a configurable
 * process that collects such rows from an open workbook. That process,
 * TRvGenerowanieWagonowDokumentow, reads the wagons into a memory table, puts the table, the
 * options and a writing step into one container, and runs any preparatory processes and then a
 * wizard on it. The wizard's dialog settles kind, mode, rubrics and template; the generation it
 * starts finds the writing step, TZapisWagonow, in the container. The steps know each other only
 * through the interfaces in that container, so it must be complete before the first one runs and
 * be taken apart after the last.
 */
#include "editor/app/wizards/uRvAppGenerowanieR27.h"

#include "editor/app/forms/Lp2.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvDocOperations.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvDokDane.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "editor/notepads/uRvDocSzablony.h"
#include "editor/notepads/uRvTemplatesData.h"
#include "editor/processes/uRvAppBase.h"
#include "editor/processes/uRvAppDataSetProcesses.h"
#include "editor/processes/uRvAppGenerowanie.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbClassLists.h"
#include "framework/HbExcept.h"
#include "framework/data/HbDataSetUtils.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"
#include "textui/DialogsExt.h"
#include "textui/ListBoxData.h"

#include <memory>

using namespace tv;

// The position in this list is the value of the dialog's kind buttons: 0 for R27, 1 for R28, 2 for
// CS27, 3 for R7. The buttons have to be created in the same order.
const QStringList& RvR27Rodzaje()
{
    static const QStringList r{QStringLiteral("R27"), QStringLiteral("R28"), QStringLiteral("CS27"), QStringLiteral("R7")};
    return r;
}

// Case is ignored, so "cs27" gives 2; the button's caption "CS-27" is not an id and gives -1.
// Callers either refuse -1 or turn it into 0, the first kind.
int RvR27RodzajIndeks(const QString& AId)
{
    const QStringList& r = RvR27Rodzaje();
    for (int i = 0; i < r.size(); ++i)
        if (r[i].compare(AId, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The template id is the one option this class adds; the rest is copied by PrzypiszOpcje.
void TRvKreatorGenerowaniaR27Opcje::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvKreatorGenerowaniaR27Opcje*>(ADest)) {
        PrzypiszOpcje(*d);
        d->FSzablonId = FSzablonId;
        return;
    }
    THbPersistent::AssignTo(ADest);
}

namespace {

// The templates of a kind for the drop-down: an empty entry (id 0, no
// template) first, then the notepad entries of the kind by name.
class TSzablonyLista : public TInterfacedObject, public virtual IListBoxData {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TSzablonyLista(const QString& AKind)
    {
        // The list is never empty, so index 0 can always be selected and means that no template is
        // used.
        FPozycje.push_back({0, QString()});
        IPtr<IDane> dane = ServiceLocator::TryGetService<IDane>();
        if (!dane)
            return;
        // Entries are added while the notepad is read, so an error halfway would leave part of the
        // list; cutting it back to one entry makes it all or nothing.
        try {
            TRvTemplatesData lista(dane.get(), AKind, false);
            for (int i = 0; i < lista.GetCount(); ++i)
                FPozycje.push_back({lista.GetId(i), lista.GetName(i)});
        } catch (const Exception&) {
            // templates are a choice, not a need: without the notepad
            // database the list is generated without one
            FPozycje.resize(1);
        }
    }
    int32_t GetCount() override { return int32_t(FPozycje.size()); }
    // A maxLen of zero or less asks for the whole text.
    QString GetText(int32_t index, int32_t maxLen) override
    {
        if (index < 0 || index >= GetCount())
            return QString();
        const QString& t = FPozycje[size_t(index)].second;
        return maxLen > 0 ? t.left(maxLen) : t;
    }
    // An index outside the list, such as -1 for no selection, gives 0, the same id as the empty
    // entry, so callers need no check of their own.
    qint64 Id(int index) const { return index >= 0 && index < int(FPozycje.size()) ? FPozycje[size_t(index)].first : 0; }
    int IndexOfId(qint64 id) const
    {
        for (size_t i = 0; i < FPozycje.size(); ++i)
            if (FPozycje[i].first == id)
                return int(i);
        return -1;
    }

private:
    std::vector<std::pair<qint64, QString>> FPozycje;
};

class TKreatorR27Dialog : public TRvKreatorGenerowaniaDialog {
public:
    TKreatorR27Dialog(TRvKreatorGenerowaniaR27Opcje& AOpcje, const IPtr<IInterface>& ADane)
        : TRvKreatorGenerowaniaDialog(22, QStringLiteral("Generowanie R27/R28/CS-27/R7"), RvR27WidokWagony,
                                      RvR27WidokPola, AOpcje.Wagony(), ADane, 12),
          FOpcje(AOpcje)
    {
        // the kind between the source and the file, for a new document only
        FRodzaj = new TRadioButtons(R(3, 7, 20, 11), RvKreatorPozycje({"R2~7~", "R2~8~", "~C~S-27", "~R~7"}));
        // Inserted before the file field rather than at the end of the page, which keeps the order
        // in which the controls are visited.
        NaPrzed(1, FRodzaj, FPlik);
        NaPrzed(1, new TLabel(R(2, 6, 24, 7), QStringLiteral("Rodza~j~ dokumentu:"), FRodzaj), FPlik);
        FDlaNowego = FRodzaj;
        // the template and the show flag after the mode, before the buttons
        FSzablon = new TComboBox(R(42, 7, 62, 8), 40, 8);
        NaPrzed(2, FSzablon, PoczatekGenerowania());
        NaPrzed(2, NewComboButton(FSzablon), PoczatekGenerowania());
        NaPrzed(2, new TLabel(R(41, 6, 62, 7), QStringLiteral("~S~zablon:"), FSzablon), PoczatekGenerowania());
        FWyswietl = new TCheckBoxes(R(3, 14, 45, 15), RvKreatorPozycje({"Wyświetl dokument po generowaniu"}));
        NaPrzed(2, FWyswietl, PoczatekGenerowania());
        // stored rubric names match the view's whatever their case
        PokazWybor(AOpcje.Wybor(), Qt::CaseInsensitive);
        // An id outside the four kinds gives index -1, which is raised to 0, so the dialog then
        // opens with R27 chosen.
        Ustaw(FRodzaj, uint32_t(std::max(0, RvR27RodzajIndeks(AOpcje.DokumentId()))));
        Ustaw(FWyswietl, AOpcje.DokumentWyswietl() ? 1 : 0);
        Zakoncz();
    }

protected:
    // The check also has an effect: a file that is accepted sets the kind buttons to its own kind.
    void SprawdzPlik(const QString& AFile) override
    {
        if (!WybierzRodzajPliku(AFile))
            NieDoUzycia(AFile);
    }

    // Page 1 takes over the kind of a named file if it can and says nothing otherwise; page 2
    // refuses such a file by an exception. The templates are filled after that check because their
    // list depends on the kind buttons, which the check may just have changed.
    void NaStronie(int page) override
    {
        if (page == 1 && ZPliku()) {
            WybierzRodzajPliku(FPlik->Data.trimmed());
        } else if (page == 2) {
            if (ZPliku() && !WybierzRodzajPliku(FPlik->Data.trimmed()))
                NieDoUzycia(FPlik->Data.trimmed());
            WypelnijSzablony();
        } else if (page == 3) {
            FWykonaj->Select();
        }
    }

    // The template list exists only once page 2 has been shown; until then there is no choice to
    // read and id 0, no template, is stored.
    void Zbierz() override
    {
        FOpcje.SetDokumentId(RvR27Rodzaje().value(int(FRodzaj->Value), RvR27Rodzaje().first()));
        FOpcje.UstawWybor(Wybor());
        FOpcje.SetDokumentWyswietl(FWyswietl->Value & 1);
        FOpcje.SetSzablonId(FSzablony ? int(FSzablony->Id(FSzablon->SelIndex)) : 0);
    }

private:
    // The kind of the named file in the kind buttons; false for a kind
    // outside the table.
    bool WybierzRodzajPliku(const QString& AFile)
    {
        const int i = RvR27RodzajIndeks(RvKreatorRodzajPliku(AFile));
        if (i < 0)
            return false;
        Ustaw(FRodzaj, uint32_t(i));
        return true;
    }

    [[noreturn]] void NieDoUzycia(const QString& AFile)
    {
        throw HbException(
            Format(QStringLiteral("Plik: %s nie może zostać użyty do generowania."), {Variant(AFile)}));
    }

    // The templates of the chosen kind; the stored one selected, else the
    // first (no template).
    void WypelnijSzablony()
    {
        // The selection has to be read before the list is replaced. With stored id 12 and R27
        // templates 0, 7, 12, index 2 is selected. After a change to R28 with templates 0, 5, id
        // 12 is not found, -1 becomes 0, and the empty entry is selected; going back to R27 keeps
        // it, because the last choice is now id 0.
        const qint64 wybrany = FSzablony ? FSzablony->Id(FSzablon->SelIndex) : FOpcje.SzablonId();
        FSzablony = IPtr<TSzablonyLista>(
            new TSzablonyLista(RvR27Rodzaje().value(int(FRodzaj->Value), RvR27Rodzaje().first())));
        // The combo box gets the same object that FSzablony holds, so its SelIndex can be passed
        // straight to FSzablony->Id.
        FSzablon->SetList(IPtr<IListBoxData>(FSzablony.get()));
        FSzablon->SelectItem(std::max(0, FSzablony->IndexOfId(wybrany)));
    }

    TRvKreatorGenerowaniaR27Opcje& FOpcje;
    // Null until page 2 is first filled, which is how WypelnijSzablony tells the stored template
    // from one chosen in this dialog.
    IPtr<TSzablonyLista> FSzablony;
    TComboBox* FSzablon = nullptr;
    TRadioButtons* FRodzaj = nullptr;
    TCheckBoxes* FWyswietl = nullptr;
};

}  // namespace

// ---------------------------------------------------------------- the process

std::function<uint32_t(TView*)>& TRvProcesKreatorGenerowanieR27::Uruchom()
{
    static std::function<uint32_t(TView*)> f = RvKreatorWykonajNaPulpicie;
    return f;
}

void TRvProcesKreatorGenerowanieR27::Generuj(TRvKreatorGenerowaniaR27Opcje& AOpcje)
{
    const IPtr<IInterface> dane = GetCustomData();
    // The template travels through the process data: TZapisWagonow reads this id when it starts a
    // new document. The lambda refers to local variables and must not be kept beyond this call.
    RvKreatorGeneruj(dane, AOpcje, [&] {
        if (IPtr<ITemplateReadData> t; CustomDataSupports<ITemplateReadData>(dane, &t) && t)
            t->SetTemplateId(AOpcje.SzablonId());
    });
}

void TRvProcesKreatorGenerowanieR27::Execute()
{
    // a copy of the stored options; new defaults when there are none
    auto opcje = std::make_unique<TRvKreatorGenerowaniaR27Opcje>();
    PrzygotujOpcje(*opcje, RvR27OpcjeSciezka);
    opcje->DokumentGeneruj = [this, o = opcje.get()] { Generuj(*o); };
    auto* d = new TKreatorR27Dialog(*opcje, GetCustomData());
    // The rows are not touched before the generation here; the writing step takes them as the
    // table holds them.
    d->PoWykonaj = [o = opcje.get()] { o->DokumentGeneruj(); };
    UruchomKreator(d, *opcje, RvR27OpcjeSciezka, Uruchom());
}

// ---------------------------------------------------------------- the configured front

namespace {

// One field of the wagon rows and the group it is written to.
struct TZapisPola {
    QString Pole;
    int Grupa = 0;
    int Od = 0;     // the character of the field the text starts at (from 0)
    int Linia = 0;  // a fixed element of the group (from 1); 0: the row's line
};

// "kind=field:group,..." per kind, ";" between kinds; a bare group is the
// wagon number's; "group+n" writes from the field's character n + 1 on,
// keeping the characters before it; "group/n" writes the group's element n
// whatever the row's line (a document of one wagon with a box of two).
QMap<QString, QList<TZapisPola>> CzytajZapis(const QString& AZapis)
{
    // "r27=5,Tara:6+2" gives under "R27" the field WagonNr in group 5 and the field Tara in group
    // 6, starting after two kept characters. The order of the fields matters, since TZapisWagonow
    // treats the first one specially.
    QMap<QString, QList<TZapisPola>> out;
    for (const QString& para : AZapis.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int r = para.indexOf(QLatin1Char('='));
        if (r <= 0)
            continue;
        QList<TZapisPola> pola;
        for (const QString& p : para.mid(r + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const int d = p.indexOf(QLatin1Char(':'));
            TZapisPola z;
            z.Pole = d < 0 ? QStringLiteral("WagonNr") : p.left(d).trimmed();
            // For a bare group d is -1, so mid(0) takes the whole entry.
            QString cel = p.mid(d + 1).trimmed();
            // The part after "+" is cut off before "/" is looked for, so an entry with both has to
            // read group/n+m: "7/2+3" gives group 7, element 2, offset 3. When a sign is absent
            // its index is -1, and left(-1) returns the whole text.
            const int plus = cel.indexOf(QLatin1Char('+'));
            z.Od = plus < 0 ? 0 : std::max(0, cel.mid(plus + 1).toInt());
            cel = cel.left(plus);
            const int linia = cel.indexOf(QLatin1Char('/'));
            z.Linia = linia < 0 ? 0 : std::max(0, cel.mid(linia + 1).toInt());
            z.Grupa = cel.left(linia).toInt();
            // Text that is not a number converts to 0, so an entry with an unreadable group is
            // dropped here.
            if (z.Grupa > 0 && !z.Pole.isEmpty())
                pola << z;
        }
        // A kind left without a single usable field is not entered at all, and TZapisWagonow then
        // reports it as having no mapping. Keys are in upper case because the lookup there uses
        // upper case.
        if (!pola.isEmpty())
            out.insert(para.left(r).trimmed().toUpper(), pola);
    }
    return out;
}

// The text a row's field is written as: dates as day.month.year, or as
// eight digits into a box of eight characters (the R16 label's date).
QString TekstPola(TField* AField, int ADlugosc)
{
    // 5 March 2031 becomes "05032031" when exactly eight characters are available and "05.03.2031"
    // for any other length. An empty field gives empty text, which is still written to the
    // document.
    if (AField->IsNull())
        return QString();
    if (AField->DataType() == ftDate || AField->DataType() == ftDateTime)
        return FormatDateTime(ADlugosc == 8 ? QStringLiteral("ddmmyyyy") : QStringLiteral("dd.mm.yyyy"),
                              AField->AsDateTime());
    return AField->AsString();
}

// Writes the ticked wagons into the rows of the target's kind, in the
// table's order, from the first line (overwrite) or after the last filled
// one (add); a full document goes on in a new one of the workbook.
class TZapisWagonow : public TRvProces {
public:
    TZapisWagonow(TMemTable* ATabela, QMap<QString, QList<TZapisPola>> AZapis)
        : FTabela(ATabela), FZapis(std::move(AZapis))
    {
    }
    void Execute() override
    {
        const IPtr<IInterface> dane = GetCustomData();
        IPtr<IDocumentGenerateOptionsData> opcje;
        if (!CustomDataSupports<IDocumentGenerateOptionsData>(dane, &opcje) || !opcje)
            RvKreatorBrakInterfejsu(QStringLiteral("TRvGenerowanieWagonowDokumentow"),
                                    QStringLiteral("IDocumentGenerateOptionsData"));
        const QString id = opcje->GetId().toUpper();
        if (!FZapis.contains(id))
            throw HbException(Format(QStringLiteral("Nie określono zapisu wagonów do dokumentu: %s"), {Variant(opcje->GetId())}));
        // the first field always, the others when ticked among the rubrics
        QList<TZapisPola> pola = FZapis.value(id);
        IPtr<IValuesList> rubryki;
        CustomDataSupports<IValuesList>(dane, &rubryki);
        // Goes from the end so that removing an entry does not shift those still to be looked at.
        // Index 0 is not visited, which is what keeps the first field in; without a list of
        // rubrics it is the only one left.
        for (int i = int(pola.size()) - 1; i >= 1; --i)
            if (!rubryki || rubryki->GetValues().IndexOf(pola[i].Pole) < 0)
                pola.removeAt(i);
        // Checked before TRvDokProcesUtworzDokument runs, so a wrong field name fails without a
        // document having been created.
        for (const TZapisPola& z : pola)
            if (!FTabela->FindField(z.Pole))
                throw HbException(Format(QStringLiteral("Nie znaleziono pola o nazwie: %s"), {Variant(z.Pole)}));
        TRvDokProcesUtworzDokument utworz;
        utworz.SetCustomData(dane);
        utworz.Execute();
        auto* okno = dynamic_cast<TOkno*>(opcje->GetDocumentWindow());
        TRvDokSkoroszytNawigator* nawigator = okno ? okno->Nawigator() : nullptr;
        TRvDokDane* dok = opcje->GetDocument();
        // The document given in the data comes first, then the first one of the window's workbook,
        // then a newly added one. A window that is not a TOkno has no navigator, and only the
        // first way remains.
        if (!dok && nawigator && nawigator->GetIlosc() > 0) {
            nawigator->SetIndeks(0);
            dok = nawigator->GetDokument();
        }
        if (!dok && nawigator)
            dok = nawigator->DokumentDodaj();
        if (!dok)
            return;
        // a new document starts from the chosen template
        IPtr<ITemplateReadData> szablon;
        if (opcje->GetFileName().isEmpty() && CustomDataSupports<ITemplateReadData>(dane, &szablon) && szablon
            && szablon->GetTemplateId() > 0) {
            // The database is required once a template has been chosen, while the corrector is
            // optional and may be passed as null.
            IPtr<IDane> baza = ServiceLocator::GetService<IDane>();
            IPtr<IGlobalXMLSheetCorrector> korektor = ServiceLocator::TryGetService<IGlobalXMLSheetCorrector>();
            if (!RvDocumentFromTemplate(*baza, opcje->GetId(), szablon->GetTemplateId(), *dok, korektor.get()))
                throw HbException(Format(QStringLiteral("Nie znaleziono szablonu dla identyfikatora: %d"),
                                         {Variant(szablon->GetTemplateId())}));
        }
        // The group of the first field decides how many rows one document holds; the other groups
        // may be shorter.
        const int grupa = pola.first().Grupa;
        IPtr<IHbProcessDataDataSetRowsList> wiersze;
        CustomDataSupports<IHbProcessDataDataSetRowsList>(dane, &wiersze);
        IPtr<IHbBookmarkList> zaznaczone = wiersze ? wiersze->GetDataList() : IPtr<IHbBookmarkList>();
        IPtr<IDocumentImportProcessData> tryb;
        CustomDataSupports<IDocumentImportProcessData>(dane, &tryb);
        const TBufElemList* uklad = dok->StructInfo();
        const int linie = uklad ? uklad->GetGroupCount(grupa) : 0;
        if (linie <= 0)
            return;
        int k = 1;
        if (tryb && tryb->GetImportMode() == dimAppend)
            for (int i = linie; i >= 1; --i)
                if (!dok->GetStrTrim(grupa, i).isEmpty()) {
                    k = i + 1;
                    break;
                }
        for (FTabela->First(); !FTabela->Eof(); FTabela->Next()) {
            // The mark belongs to the row under the cursor, so it is asked after each move.
            // Without a bookmark list every row is written.
            if (zaznaczone && !zaznaczone->GetCurrentRowSelected())
                continue;
            // Tested only when another ticked row is waiting, so a document that has just been
            // filled exactly does not bring an empty one after it.
            if (k > linie) {
                if (!nawigator)
                    break;
                dok = nawigator->DokumentDodaj();
                k = 1;
            }
            for (const TZapisPola& z : pola) {
                // A fixed element is written again for each row of the same document, so the last
                // row's value is the one that remains.
                const int l = z.Linia > 0 ? z.Linia : k;
                // A group with fewer elements than the current line just skips this field; the
                // others of the row are still written.
                const TBuforElemInfo* e = l <= uklad->GetGroupCount(z.Grupa) ? uklad->GetElem(z.Grupa, l) : nullptr;
                if (!e)
                    continue;
                // The length passed is what remains after the kept characters, so a date in a
                // ten-character element with offset 2 is written as eight digits.
                QString t = TekstPola(FTabela->FieldByName(z.Pole), e->Len - z.Od);
                // The kept part is padded or cut to exactly Od characters. With offset 3 and text
                // "123", an element holding "AB" becomes "AB 123" and one holding "ABCDE" becomes
                // "ABC123".
                if (z.Od > 0)
                    t = dok->GetStr(z.Grupa, l).leftJustified(z.Od, u' ', true) + t;
                dok->SetStr(z.Grupa, l, 0, t);
            }
            ++k;
        }
        // Back to the first document before the window is loaded, since the loop may have ended in
        // one added later.
        if (nawigator)
            nawigator->SetIndeks(0);
        if (okno)
            okno->LoadDocument();
        // The closing process works on the same data and comes last, when the rows are written and
        // the window shows them.
        TRvDokProcesDokumentPoGenerowaniu koniec;
        koniec.SetCustomData(dane);
        koniec.Execute();
    }

private:
    // Not owned: the table is a local variable of TRvGenerowanieWagonowDokumentow::Execute, so
    // this step may run only during that call.
    TMemTable* FTabela;
    QMap<QString, QList<TZapisPola>> FZapis;
};

// A new process of a registered class that is one of the editor's.
IPtr<IHbProcess> NowyProces(const QString& AKlasa)
{
    // The class test has to precede the cast: static_cast checks nothing, and the name comes from
    // configuration. Abstract or unregistered classes fail with the same message.
    TClass c = FindClass(AKlasa.trimmed());
    if (!c || !c->InheritsFrom(TRvProces::StaticClass()) || !c->CanCreate())
        throw HbException(Format(QStringLiteral("Nie znaleziono klasy procesu: %s"), {Variant(AKlasa.trimmed())}));
    return IPtr<IHbProcess>(static_cast<TRvProces*>(c->Create()));
}

}  // namespace

void TRvGenerowanieWagonowDokumentow::AssignTo(TPersistent* ADest) const
{
    // Copies the nine settings that are registered as properties below; a new one has to be added
    // in both places.
    if (auto* d = dynamic_cast<TRvGenerowanieWagonowDokumentow*>(ADest)) {
        d->FGrupaNumer = FGrupaNumer;
        d->FGrupaTara = FGrupaTara;
        d->FGrupaGranica = FGrupaGranica;
        d->FGrupaNetto = FGrupaNetto;
        d->FGrupaTowar = FGrupaTowar;
        d->FZapis = FZapis;
        d->FZrodla = FZrodla;
        d->FKreator = FKreator;
        d->FProcesy = FProcesy;
        return;
    }
    TRvProces::AssignTo(ADest);
}

void TRvGenerowanieWagonowDokumentow::Execute()
{
    IPtr<IDocumentsListProcessData> lista;
    if (!CustomDataSupports<IDocumentsListProcessData>(GetCustomData(), &lista) || !lista)
        RvKreatorBrakInterfejsu(ClassName(), QStringLiteral("IDocumentsListProcessData"));
    TAbstractDocumentsList* dokumenty = lista->GetDocuments();
    // With no workbook, or one without a layout, there is nothing to read and the process ends
    // quietly, without a wizard.
    if (!dokumenty || !dokumenty->StructInfo())
        return;
    const QMap<QString, QList<TZapisPola>> pola = CzytajZapis(FZapis);
    // made before anything is shown: an unknown class fails here
    IPtr<IHbProcess> kreator = NowyProces(FKreator.trimmed().isEmpty()
                                              ? TRvProcesKreatorGenerowanieR27::StaticClass()->Name()
                                              : FKreator);
    // Kept in the configured order, which is the order they run in before the wizard.
    QList<IPtr<IHbProcess>> przed;
    for (const QString& k : FProcesy.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        przed << NowyProces(k);
    // Lives on the stack while the container's objects point at it, so it is declared before them
    // and destroyed after them.
    TMemTable t;
    // The column names are a contract with the other steps: grouping sorts by "PozycjaTaryfowa"
    // and "Id", the label wizard writes "Data" and "Numer", and the gross mass handler fills
    // "Brutto". The last three are left empty by the loop below.
    t.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
    t.FieldDefs().Add(QStringLiteral("WagonNr"), ftString, 20);
    t.FieldDefs().Add(QStringLiteral("Tara"), ftInteger);
    t.FieldDefs().Add(QStringLiteral("GranicaObciazenia"), ftInteger);
    t.FieldDefs().Add(QStringLiteral("Netto"), ftInteger);
    t.FieldDefs().Add(QStringLiteral("Brutto"), ftInteger);
    t.FieldDefs().Add(QStringLiteral("PozycjaTaryfowa"), ftString, 20);
    t.FieldDefs().Add(QStringLiteral("Data"), ftDate);
    t.FieldDefs().Add(QStringLiteral("Numer"), ftString, 5);
    t.CreateDataSet();
    const TBufElemList* uklad = dokumenty->StructInfo();
    // the groups of the workbook's kind when Zrodla names it, else ours
    QMap<QString, int> grupy{{QStringLiteral("WagonNr"), FGrupaNumer},
                             {QStringLiteral("Tara"), FGrupaTara},
                             {QStringLiteral("GranicaObciazenia"), FGrupaGranica},
                             {QStringLiteral("Netto"), FGrupaNetto},
                             {QStringLiteral("PozycjaTaryfowa"), FGrupaTowar}};
    for (const QString& zrodlo : FZrodla.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int r = zrodlo.indexOf(QLatin1Char(':'));
        if (r <= 0 || zrodlo.left(r).trimmed().compare(dokumenty->GetDocumentId(), Qt::CaseInsensitive) != 0)
            continue;
        // An entry for the workbook's kind replaces the whole default set instead of adding to it:
        // for "CIM2006:WagonNr=12,Netto=15" the tare, load limit and tariff groups become 0 and
        // those columns stay empty.
        for (auto it = grupy.begin(); it != grupy.end(); ++it)
            it.value() = 0;
        for (const QString& p : zrodlo.mid(r + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const int e = p.indexOf(QLatin1Char('='));
            // Field names are compared exactly, unlike the kind before the colon; an unknown name
            // is ignored.
            if (e > 0 && grupy.contains(p.left(e).trimmed()))
                grupy[p.left(e).trimmed()] = p.mid(e + 1).trimmed().toInt();
        }
        // The first entry that fits the kind is used, and later ones for the same kind have no
        // effect.
        break;
    }
    const int grupaNumer = grupy.value(QStringLiteral("WagonNr"));
    const int grupaTowar = grupy.value(QStringLiteral("PozycjaTaryfowa"));
    const int linie = grupaNumer > 0 ? uklad->GetGroupCount(grupaNumer) : 0;
    int id = 0;
    for (int d = 0; d < dokumenty->GetCount(); ++d) {
        const TRvDokDane* dok = dokumenty->GetItems(d);
        for (int k = 1; k <= linie; ++k) {
            const QString numer = dok->GetStrTrim(grupaNumer, k);
            // A line without a wagon number is no row, whatever its other groups hold.
            if (numer.isEmpty())
                continue;
            t.Append();
            t.FieldByName(QStringLiteral("Id"))->SetAsInteger(++id);
            t.FieldByName(QStringLiteral("WagonNr"))->SetAsString(numer);
            auto liczba = [&](const char* pole, int grupa) {
                bool ok = false;
                // ok becomes true only through a successful conversion, so a group that is not
                // set, a line past its end or a text such as "24 500" leaves the column empty
                // rather than storing 0.
                const int v = grupa > 0 && k <= uklad->GetGroupCount(grupa) ? dok->GetStrTrim(grupa, k).toInt(&ok) : 0;
                if (ok)
                    t.FieldByName(QString::fromLatin1(pole))->SetAsInteger(v);
            };
            liczba("Tara", grupy.value(QStringLiteral("Tara")));
            liczba("GranicaObciazenia", grupy.value(QStringLiteral("GranicaObciazenia")));
            liczba("Netto", grupy.value(QStringLiteral("Netto")));
            if (grupaTowar > 0 && k <= uklad->GetGroupCount(grupaTowar))
                t.FieldByName(QStringLiteral("PozycjaTaryfowa"))->SetAsString(dok->GetStrTrim(grupaTowar, k));
            t.Post();
        }
    }
    t.First();
    IPtr<IHbInterfaceContainer> c(new THbInterfaceContainer);
    c->Add(IPtr<IInterface>(static_cast<IHbProcessDataDataSet*>(new THbProcessDataDataSet(&t))));
    c->Add(IPtr<IInterface>(static_cast<IHbProcessDataDataSetRowsList*>(new THbProcessDataDataSetRowsList(&t))));
    // The caller's own list is passed on, so a preparatory process can ask for the kind of the
    // source workbook.
    c->Add(IPtr<IInterface>(lista.get()));
    c->Add(IPtr<IInterface>(static_cast<IDocumentGenerateOptionsData*>(new TDocumentGenerateOptionsData)));
    c->Add(IPtr<IInterface>(static_cast<IDocumentImportProcessData*>(new TDocumentImportProcessData)));
    c->Add(IPtr<IInterface>(static_cast<ITemplateReadData*>(new TTemplateReadData)));
    // The plain pointer is kept beside the counted one because SetCustomData is called on the
    // class, here and again in TKoniec.
    auto* zapisP = new TZapisWagonow(&t, pola);
    IPtr<IHbProcess> zapis(zapisP);
    zapisP->SetCustomData(IPtr<IInterface>(static_cast<IInterface*>(c.get())));
    // Here the ring closes: the container holds this object, it holds the writing step, and the
    // step holds the container.
    auto* g = new TDocumentGenerateProcessData;
    g->SetProcess(zapis);
    c->Add(IPtr<IInterface>(static_cast<IDocumentGenerateProcessData*>(g)));
    // Works from its destructor so that an exception from any process is covered too. Being
    // declared after the table and the container, it is destroyed before them, and the wrappers in
    // the container are released while the table still exists.
    struct TKoniec {
        IHbInterfaceContainer* C;
        TRvProces* Z;
        // the step and the data point at each other: undone at the end
        ~TKoniec()
        {
            Z->SetCustomData(IPtr<IInterface>());
            C->Clear();
        }
    } koniec{c.get(), zapisP};
    const IPtr<IInterface> dane(static_cast<IInterface*>(c.get()));
    // All of them get the same container, so what one sets is there for the next and for the
    // wizard. With TRvProcesGenerowanieNalepekWyborDokumentu in the list, the label kind it sets
    // is in place before the label wizard's Execute looks for it.
    for (const IPtr<IHbProcess>& p : przed) {
        if (IPtr<IHbProcessSetCustomData> s; Supports<IHbProcessSetCustomData>(p, &s) && s)
            s->SetCustomData(dane);
        p->Execute();
    }
    if (IPtr<IHbProcessSetCustomData> s; Supports<IHbProcessSetCustomData>(kreator, &s) && s)
        s->SetCustomData(dane);
    kreator->Execute();
}

// ---------------------------------------------------------------- registration

void RegisterRvAppGenerowanieR27()
{
    using O = TRvKreatorGenerowaniaR27Opcje;
    // The file name is not among the stored properties here, unlike in the other two wizards, so a
    // stored configuration does not bring one back.
    ClassRegistrar<O>()
        .Property<QString>(QStringLiteral("DokumentId"), &O::DokumentId, &O::SetDokumentId)
        .Property<QString>(QStringLiteral("DokumentPolaImportu"), &O::DokumentPolaImportuText, &O::SetDokumentPolaImportuText)
        .Property<uint8_t>(QStringLiteral("DokumentTrybWpisywania"), &O::DokumentTrybWpisywania, &O::SetDokumentTrybWpisywania)
        .Property<bool>(QStringLiteral("DokumentWyswietl"), &O::DokumentWyswietl, &O::SetDokumentWyswietl)
        .Default(Variant(true))
        .Property<int>(QStringLiteral("DokumentZrodlo"), &O::DokumentZrodlo, &O::SetDokumentZrodlo)
        .Property<int>(QStringLiteral("SzablonId"), &O::SzablonId, &O::SetSzablonId);
    ClassRegistrar<TRvProcesKreatorGenerowanieR27>();
    RegisterKind(RvKindProcesy, RvKindProcesy);
    RegisterKindClass(RvKindProcesy, TRvProcesKreatorGenerowanieR27::StaticClass(), QStringLiteral("Kreator generowania R27"));
    RegisterSelectedClass(RV_PROCESY_LIST_ID, TRvProcesKreatorGenerowanieR27::StaticClass(),
                          QStringLiteral("Kreator generowania R27"));
    using G = TRvGenerowanieWagonowDokumentow;
    ClassRegistrar<G>()
        .Property<int>(QStringLiteral("GrupaNumer"), &G::GrupaNumer, &G::SetGrupaNumer)
        .Property<int>(QStringLiteral("GrupaTara"), &G::GrupaTara, &G::SetGrupaTara)
        .Property<int>(QStringLiteral("GrupaGranica"), &G::GrupaGranica, &G::SetGrupaGranica)
        .Property<int>(QStringLiteral("GrupaNetto"), &G::GrupaNetto, &G::SetGrupaNetto)
        .Property<int>(QStringLiteral("GrupaTowar"), &G::GrupaTowar, &G::SetGrupaTowar)
        .Property<QString>(QStringLiteral("Zapis"), &G::Zapis, &G::SetZapis)
        .Property<QString>(QStringLiteral("Zrodla"), &G::Zrodla, &G::SetZrodla)
        .Property<QString>(QStringLiteral("Kreator"), &G::Kreator, &G::SetKreator)
        .Property<QString>(QStringLiteral("Procesy"), &G::Procesy, &G::SetProcesy);
    // Listed under the kind only, not on the selection list, so UnregisterRvAppGenerowanieR27 has
    // a single entry to remove for this class.
    RegisterKindClass(RvKindProcesy, G::StaticClass(), QStringLiteral("Generowanie z wagonów dokumentu"));
}

void UnregisterRvAppGenerowanieR27()
{
    UnregisterKindClass(RvKindProcesy, TRvGenerowanieWagonowDokumentow::StaticClass(), false);
    UnregisterKindClass(RvKindProcesy, TRvProcesKreatorGenerowanieR27::StaticClass(), false);
    UnRegisterSelectedClass(RV_PROCESY_LIST_ID, TRvProcesKreatorGenerowanieR27::StaticClass());
}
