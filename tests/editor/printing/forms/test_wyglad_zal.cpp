// The appearance dialogs of the 2002 annex and of the annex for intermodal
// units: each dialog's record is its section byte for byte, "Domyślne" takes
// each page's defaults text, the dialogs as shown, and their registration as
// the dispatcher's appearance dialogs.

#include "PrnFixture.h"

#include "editor/app/AplikIntf.h"
#include "editor/app/uRvAppFormularzeFabryka.h"
#include "editor/printing/forms/uLeglN.h"
#include "editor/printing/forms/uListN21.h"
#include "editor/printing/forms/uWygladZal2002.h"
#include "editor/printing/forms/uWygladZalKon.h"
#include "editor/printing/uRvParametryDruku.h"

#include <cstring>

namespace {

using namespace tv;

// Helpers for the annex dialogs: Through checks the record's bytes, Screen plays the user in the
// callbacks, and Defaults runs the defaults command on one page.
class WygladZalKindsTest : public PrnTest {
protected:
    // The record through the dialog and back: what the dialog gives.
    static std::vector<uint8_t> Through(TDialog* d, std::span<uint8_t> blok)
    {
        d->SetData(blok.data());
        // The filler shows up bytes the dialog leaves unwritten: they stay 0xAA and differ from
        // the section.
        std::vector<uint8_t> wynik(blok.size(), 0xAA);
        d->GetData(wynik.data());
        return wynik;
    }
    // Draws the dialog, collects its record and takes it off the desktop. The dialog is not freed
    // here, as that is left to the calling callback.
    QString Screen(TDialog* d, void* rec)
    {
        const QString screen = EkranDialogu(d, rec);
        d->GetData(rec);
        DeskTop->Delete(d);
        return screen;
    }
    // "Domyślne" on page p: the page's spacings as one text.
    static QString Defaults(TWygladDialog* d, int page)
    {
        // RestoreDefaults works on the open page, so the page has to be changed first.
        d->Strony->SetCurrentPage(page);
        d->UpdateDefaultsCommand();
        // Answers the confirmation with Yes, without which the fields would keep their values.
        d->Komunikat = [](const QString&, uint32_t) { return uint32_t(cmYes); };
        d->RestoreDefaults();
        QStringList v;
        for (TInputLine* in : d->Domyslne[size_t(page)])
            v << in->Data;
        return v.join(u' ');
    }
};

TEST_F(WygladZalKindsTest, The2002DialogIsItsSection)
{
    auto* d = new TWygladZal2002Dialog;
    // The raw copies in Through rely on this equality: a longer record would read and write past
    // the section.
    EXPECT_EQ(d->DataSize(), size_t(TWidokZal2002::Rozmiar));
    EXPECT_EQ(d->HelpCtx, 619u);
    auto z = Params->Widok<TWidokZal2002>(bdWidokZal2002);
    z.SetU16(TWidokZal2002::Zakladka, 3);
    // Sets element 2 of Czcionki2 to 1. The values set here differ from one field to the next, so
    // that fields mixed up by the dialog would show in the comparison.
    z.SetU16(TWidokZal2002::Czcionki2, 1, 2);
    z.SetU16(TWidokZal2002::Atrybuty1, 3, 0);
    z.SetTekst(TWidokZal2002::Odstepy4, QStringLiteral("77"), 6);
    z.SetU16(TWidokZal2002::Status1, 0x81);
    z.SetU16(TWidokZal2002::Status3, 0x21);
    z.SetTekst(TWidokZal2002::Zezwolenie1, QString(100, u'Z'));
    z.SetTekst(TWidokZal2002::Zezwolenie2, QStringLiteral("Zezwolenie PKP"));
    z.SetTekst(TWidokZal2002::Odstepy3, QStringLiteral("24"));
    z.SetU16(TWidokZal2002::Import, 1);
    // A span over the bytes in Params, not a copy, so it already holds everything set through the
    // view above.
    std::span<uint8_t> blok = Params->Blok(bdWidokZal2002);
    const std::vector<uint8_t> wynik = Through(d, blok);
    // The page opened is the one stored in Zakladka.
    EXPECT_EQ(d->CurrentPage(), 3);
    EXPECT_TRUE(std::equal(wynik.begin(), wynik.end(), blok.begin())) << "every byte of the section";
    // Done after the comparison, because the defaults overwrite the spacing fields. Pages 0 to 3
    // take texts 10030 to 10033.
    for (int page = 0; page < 4; ++page)
        EXPECT_EQ(Defaults(d, page), RvTekst(10030 + page)) << page;
    d->Free();
}

TEST_F(WygladZalKindsTest, TheIntermodalDialogIsItsSection)
{
    auto* d = new TWygladZalKonDialog;
    EXPECT_EQ(d->DataSize(), size_t(TWidokZalUTI::Rozmiar));
    EXPECT_EQ(d->HelpCtx, 565u);
    // Both this span and the view below refer to the same section of Params, so the order in which
    // they are made does not matter.
    std::span<uint8_t> blok = Params->Blok(bdWidokZalKon);
    auto z = Params->Widok<TWidokZalUTI>(bdWidokZalKon);
    // the hidden font words of the tabs are kept as they are
    z.SetU16At(2, 2);
    z.SetU16At(184 + 18, 1);
    z.SetU16(TWidokZalUTI::Opcje1, 0x41);
    z.SetU16(TWidokZalUTI::Czcionka3, 1);
    z.SetU16(TWidokZalUTI::Atrybut3, 2);
    z.SetTekst(TWidokZalUTI::Odstepy3, QStringLiteral("18"), 1);
    z.SetU16(TWidokZalUTI::Opcje3, 3);
    z.SetTekst(TWidokZalUTI::Margines3, QStringLiteral("Tekst czystej"));
    z.SetU16At(457, 0x40);  // the user tab's options
    z.SetTekstAt(470, 50, QStringLiteral("Tekst użytkownika"));
    const std::vector<uint8_t> wynik = Through(d, blok);
    // A lost hidden word would show here as a difference at its offset, although nothing on the
    // screen would look wrong.
    EXPECT_TRUE(std::equal(wynik.begin(), wynik.end(), blok.begin())) << "every byte of the section";
    // Pages 0 to 3 take texts 10040 to 10043, a range apart from that of the 2002 annex.
    for (int page = 0; page < 4; ++page)
        EXPECT_EQ(Defaults(d, page), RvTekst(10040 + page)) << page;
    d->Free();
}

TEST_F(WygladZalKindsTest, TheDialogsAsShown)
{
    // The second argument is the page to open on.
    ASSERT_TRUE(RvWygladZal2002(*Params, 1, [this](TDialog* d, void* rec, size_t size) {
        EXPECT_EQ(size, size_t(TWidokZal2002::Rozmiar));
        const QString s = Screen(d, rec);
        for (const char* t : {"Wygląd załącznika 2002", " PKP ", "Rubryki drukowane Picą", "Odstępy:", "31",
                              "Wybór stron do wydruku", "Ustawiaj pozycję nazwy towaru", "Tekst na margin.:",
                              "Konwertuj z załącznika", "Domyślne"})
            EXPECT_TRUE(s.contains(QString::fromUtf8(t))) << t;
        // Screen has already taken the dialog off the desktop, so freeing it leaves no pointer
        // there.
        d->Free();
        return uint32_t(cmOK);
    }));
    // The page reaches the section through the dialog's own record, which is stored because the
    // callback returned OK.
    EXPECT_EQ(Params->Widok<TWidokZal2002>(bdWidokZal2002).U16(TWidokZal2002::Zakladka), 1) << "opened on the sheet's page";
    ASSERT_TRUE(RvWygladZalKon(*Params, 2, [this](TDialog* d, void* rec, size_t) {
        const QString s = Screen(d, rec);
        for (const char* t : {"Wygląd załącznika dla kontenerów", "Linia wagonu:", "Linia dzieląca:", "Linia konten.:",
                              "Drukuj tylko wypełnione linie", "Kopiuj do wybranej linii"})
            EXPECT_TRUE(s.contains(QString::fromUtf8(t))) << t;
        d->Free();
        return uint32_t(cmOK);
    }));
    // a cancelled dialog leaves the section
    EXPECT_FALSE(RvWygladZalKon(*Params, 0, [this](TDialog* d, void* rec, size_t) {
        const QString s = Screen(d, rec);
        for (const char* t : {"UTI", "Wagon", "Masa towaru", "Gr ob. osie", "Ilość linii na stronie 1",
                              "Tylko jedna strona załącznika", "Kopiuj do wybranej linii"})
            EXPECT_TRUE(s.contains(QString::fromUtf8(t))) << t;
        d->Free();
        return uint32_t(cmCancel);
    }));
}

TEST_F(WygladZalKindsTest, TheDispatcherFindsTheAnnexAndDispositionDialogs)
{
    GlobalContainer().RegisterType<IRvAppFormularzeFabryka, TRvAppFormularzeFabryka>().AsSingleton();
    RegisterRvParametryDrukuTypes();
    // Has to stay in a variable: the registrations end with this object, and a discarded result
    // would leave nothing for the loop to find.
    const auto registrations = RegisterRvLegacyForms();
    // commands 2042, 2419, 2416 and 2414
    for (int id : {3, 4, 5, 44})
        EXPECT_TRUE(GlobalContainer().HasServiceId(RvWygladDialogId(id))) << id;
}

}  // namespace
