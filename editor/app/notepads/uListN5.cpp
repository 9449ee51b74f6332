/*
 * Builds a run of SAD documents from the items ticked in the generation dialog. GenerujSAD walks
 * the items and opens a document through NastSAD whenever the goods, consignor or consignee change
 * or the wagon lines are full. Wagon numbers and masses are only gathered in FLinie and the two
 * sums; they reach the document when it is closed, by the next NastSAD or at the end of
 * GenerujSAD. Closing has to come before FTowarSAD, FF and the lines are set for the next
 * document.
 */
#include "editor/app/notepads/uListN5.h"

#include "editor/app/Aplik.h"
#include "editor/app/SADDial.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvDocumentDbfData.h"
#include "editor/model/uRvDocumentStructFactory.h"
#include "editor/processes/uRvAppBase.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"
#include "textui/MsgBox.h"

#include <QFileInfo>

using namespace tv;

void TListN5::GetCommands(TCommandSet& commands)
{
    TListNotN::GetCommands(commands);
    // The inherited call comes first, so these commands stay off even if it put them into the set.
    for (uint32_t c = 162; c <= 171; ++c)
        commands.DisableCmd(c);
    for (uint32_t c : {174u, 181u, 210u, 184u, 185u})
        commands.DisableCmd(c);
}

QString TListN5::NumerNaSAD(const QString& numer)
{
    // "123456789012" gives "1234-5678901-2 ", 15 characters with the blank. Five of them make 75,
    // just under DlugoscLinii. A shorter number is not refused; its missing digits are left out
    // around the dashes.
    QString n = numer;
    n.remove(u'-');
    return n.mid(0, 4) + u'-' + n.mid(4, 7) + u'-' + n.mid(11, 1) + u' ';
}

QString TListN5::SumaNaSAD(int64_t suma)
{
    // The sign is taken off for the count only, so -123456789 still has 9 digits and gets its
    // separators.
    const int64_t bez = suma < 0 ? -suma : suma;
    if (QString::number(bez).size() <= 9)
        return FormatFloat(QStringLiteral(",0"), double(suma));
    return QString::number(suma);
}

void TListN5::Wpisz(int group, int nr, const QString& text)
{
    int index = 0;
    const TBuforElemInfo* e = FindElem(group, nr, &index);
    if (!e)
        return;
    // Cut or padded to the full length of the field, so an empty text blanks it.
    GetDokument()->SetStr(index, text.left(e->Len).leftJustified(e->Len, u' '));
}

void TListN5::WczytajWzor(int wpis)
{
    // Cleared first: every early return below then means "no pattern", and NastSAD skips the
    // copying.
    FWzor.reset();
    FWzorIndeks = -1;
    // "< Brak >" takes nothing from the pattern file
    if (wpis <= 0 || RvTekst(9019).isEmpty())
        return;
    try {
        const QString plik = Plik(19);
        if (!QFileInfo(plik).isFile())
            return;
        const TFileTypes rodzaj = PodajRodzaj(plik);
        if (rodzaj != rSad1 && rodzaj != rSAD2 && rodzaj != rSAD3)
            return;
        std::unique_ptr<TAbstractDocumentsList> lista =
            ServiceLocator::GetService<IRvDocumentStructFactory>()->CreateStruct(DocumentId());
        TFileStream s(plik, fmOpenRead | fmShareDenyWrite);
        TRvDocumentDbfDataLoader loader;
        loader.SetParametry(Aplik ? Aplik->Parametry : nullptr);
        loader.SetDocumentData(lista.get());
        loader.LoadFromStream(s);
        // Entries count from 1: of three, entry 3 becomes index 2 and entry 4 is dropped.
        if (wpis > lista->GetCount())
            return;
        FWzor = std::move(lista);
        FWzorIndeks = wpis - 1;
    } catch (const Exception&) {
        // an unreadable pattern file: new SADs start empty
        FWzor.reset();
    }
}

void TListN5::GenerujSAD(TSADDial& dial)
{
    WczytajWzor(dial.Notatnik());
    FL = GroupElemCount(sadTowar);
    FPrzeniesTowar = dial.Przenies(2);
    FOtwarty = false;
    FZapytano = false;
    FTowarSAD = nullptr;
    FLinie.clear();
    FSumaBrutto = FSumaNetto = 0;
    for (int n = 0; n < dial.LiczbaPozycji(); ++n) {
        if (!dial.Zaznaczona(n))
            continue;
        const TDaneGenItem& item = *dial.DaneGenAt(n);
        if (!FOtwarty || dial.DaneGenTowarZmieniony(n) || dial.DaneGenNadawcaZmieniony(n)
            || dial.DaneGenOdbiorcaZmieniony(n))
            NastSAD(item, dial);
        const QString wagon = NumerNaSAD(item.NumerWagonu);
        // a wagon that no longer fits begins the next SAD, which counts it
        if (!DopiszWagon(wagon)) {
            NastSAD(item, dial);
            DopiszWagon(wagon);
        }
        // Added only once the wagon has been placed. If it opened a new SAD, WpiszMasy has already
        // written and zeroed the sums, so its masses count there.
        FSumaBrutto += SADLiczba(item.Brutto);
        FSumaNetto += SADLiczba(item.Netto);
    }
    // The last SAD has no successor to close it. With nothing ticked none was opened.
    if (FOtwarty) {
        WpiszNumeryWag();
        WpiszMasy();
    }
    LoadDocument();
    StoreDocument();
    FWzor.reset();
    FTowarSAD = nullptr;
}

bool TListN5::DopiszWagon(const QString& tekst)
{
    // 60 + 15 characters still fit; 75 + 15 need a new line.
    if (!FLinie.isEmpty() && FLinie.last().size() + tekst.size() < DlugoscLinii) {
        FLinie.last() += tekst;
        return true;
    }
    if (!SpytajOLinie())
        return false;
    FLinie << tekst;
    return true;
}

bool TListN5::SpytajOLinie()
{
    const int uzyte = int(FLinie.size());
    if (uzyte >= MaksLinii)
        return false;
    // FF is the number of lines the goods text leaves free. Beyond it the user is asked, at most
    // once in a generation, since only GenerujSAD clears FZapytano. Each further line raises FF
    // and so takes one from the goods text, up to MaksLinii.
    if (uzyte < FF)
        return true;
    if (!FZapytano) {
        FZapytano = true;
        if (Zapytaj(RvTekst(3121), mfConfirmation | mfYesButton | mfNoButton) != cmYes)
            return false;
    }
    ++FF;
    return true;
}

void TListN5::NastSAD(const TDaneGenItem& item, TSADDial& dial)
{
    if (FOtwarty) {
        WpiszNumeryWag();
        WpiszMasy();
        LoadDocument();
        StoreDocument();
        DokumentNastepny(false, false);
        // the new document starts as a copy of the shown one: the wagon
        // numbers of the SAD before must not be listed again
        for (int k = 1; k <= FL; ++k)
            Wpisz(sadTowar, k, QString());
    }
    if (FWzor) {
        const TRvDokDane& wzor = *FWzor->GetItems(FWzorIndeks);
        TRvDokDane* d = GetDokument();
        for (int i = FirstElem(); i <= LastElem(); ++i)
            if (!ElemIsVirtual(i))
                d->SetStr(i, wzor.GetStr(i), kSetStrClear);
        LoadDocument();
    }
    RunMacrosProcess();
    LoadDocument();
    StoreDocument();
    FOtwarty = true;
    FTowarSAD = &item;
    // With 9 lines in the group and goods of 4, 5 are free for wagon numbers.
    FF = FL - item.LiczbaLiniiTowaru();
    FLinie.clear();
    // Written after the pattern and the macros, so the dialog's parties replace what those left in
    // the same fields.
    if (dial.Przenies(0)) {
        if (!item.Nadawca.isEmpty())
            Wpisz(sadNadawca1, 1, item.Nadawca);
        for (int k = 1; k <= item.LiczbaLiniiNadawcy(); ++k)
            Wpisz(sadNadawca, k, item.NadawcaLinia(k));
    }
    if (dial.Przenies(1)) {
        if (!item.Odbiorca.isEmpty())
            Wpisz(sadOdbiorca1, 1, item.Odbiorca);
        for (int k = 1; k <= item.LiczbaLiniiOdbiorcy(); ++k)
            Wpisz(sadOdbiorca, k, item.OdbiorcaLinia(k));
    }
}

void TListN5::WpiszNumeryWag()
{
    const int uzyte = int(FLinie.size());
    // The goods are those of the item that opened this SAD, and stop where the wagon lines need
    // the room.
    if (FPrzeniesTowar && FTowarSAD)
        for (int k = 1; k <= FL - uzyte; ++k)
            Wpisz(sadTowar, k, FTowarSAD->TowarLinia(k));
    const int od = FL - FF <= 1 ? 3 : FL - FF + 1;
    for (int k = 0; k < uzyte; ++k)
        Wpisz(sadTowar, od + k, FLinie[k]);
    FLinie.clear();
}

void TListN5::WpiszMasy()
{
    Wpisz(sadBrutto, 1, SumaNaSAD(FSumaBrutto));
    Wpisz(sadNetto, 1, SumaNaSAD(FSumaNetto));
    FSumaBrutto = FSumaNetto = 0;
}

void RegisterRvAppSAD()
{
    if (IPtr<IRvAppFormularzeFabryka> f = ServiceLocator::TryGetService<IRvAppFormularzeFabryka>())
        f->RegisterCreator(QStringLiteral("SAD"),
                           RvAppFormularzKreator([](bool reList, std::unique_ptr<TRvDokSkoroszyt> wb) {
                               return static_cast<TListN*>(new TListN5(reList, std::move(wb)));
                           }));
}
