/*
 * Lets the user pick files or a folder in a modal text-mode dialog and hands the choice back in
 * the state that the caller passed in. A call first looks for an installed runner and otherwise
 * builds the dialog over the running application. The dialog works on a current folder and a
 * current filter; after either changes, Odswiez refills the list and the texts. OK goes through
 * Przyjmij, which opens a folder, takes a new filter, refuses, or writes the result and lets the
 * dialog close.
 */
#include "editor/app/files/uRvPlikiDialog.h"

#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"
#include "textui/Dialogs.h"
#include "textui/Drivers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

using namespace tv;

namespace {

constexpr uint32_t cmPlikiTyp = 60101;
constexpr uint32_t cmPlikiFokus = 60102;

// Built at the first call, so a runner can be installed while other static objects are still being
// made. An empty function means that the built-in dialog is used.
TRvPlikiDialogWykonaj& Wykonawca()
{
    static TRvPlikiDialogWykonaj w;
    return w;
}

// The final slash is the sole mark of a folder among the entries, "../" included, so
// RvPlikiFolderu has to keep adding it.
bool JestFolderem(const QString& wpis)
{
    return wpis.endsWith(u'/');
}

// The list of a folder's entries; marked entries carry "√".
class TRvPlikiLista : public TListViewer {
public:
    TRvPlikiLista(const TRect& bounds, TScrollBar* pasek) : TListViewer(bounds, 1, nullptr, pasek) {}

    // Marks are indices into the old entries and are dropped with them. The base FocusItem is
    // called by name, so this refill sends no cmPlikiFokus and leaves the name line alone.
    void Ustaw(const QStringList& wpisy)
    {
        Wpisy = wpisy;
        Zaznaczone.clear();
        SetRange(int32_t(Wpisy.size()));
        TListViewer::FocusItem(0);
        DrawView();
    }
    QString Biezacy() const { return Focused >= 0 && Focused < Wpisy.size() ? Wpisy.at(Focused) : QString(); }

    QString GetText(int32_t item, int maxLen) override
    {
        if (item < 0 || item >= Wpisy.size())
            return QString();
        const QString t = (Zaznaczone.contains(item) ? QStringLiteral("√ ") : QStringLiteral("  ")) + Wpisy.at(item);
        return t.left(maxLen);
    }
    void FocusItem(int32_t item) override
    {
        TListViewer::FocusItem(item);
        Message(Owner, evBroadcast, cmPlikiFokus, this);
    }
    void SelectItem(int32_t item) override
    {
        if (WielePlikow && item >= 0 && item < Wpisy.size() && !JestFolderem(Wpisy.at(item))) {
            if (!Zaznaczone.remove(item))
                Zaznaczone.insert(item);
            DrawView();
        }
        TListViewer::SelectItem(item);
    }

    QStringList Wpisy;
    QSet<int32_t> Zaznaczone;
    bool WielePlikow = false;
};

class TRvPlikiDialog : public TDialog {
public:
    explicit TRvPlikiDialog(TRvPlikiDialogStan& stan)
        : TDialog(R(0, 0, 66, 21), stan.Tytul.isEmpty() ? QStringLiteral("Pliki") : stan.Tytul), FStan(stan)
    {
        Options |= ofCentered;
        FFiltry = RvPlikiFiltry(stan.Filtr);
        // From 1-based to 0-based: with three filters 3 becomes 2, while 0 or 4 falls back to 0.
        FFiltr = stan.FiltrIndex >= 1 && stan.FiltrIndex <= FFiltry.size() ? stan.FiltrIndex - 1 : 0;
        FFolder = QFileInfo(stan.Folder.isEmpty() ? QDir::currentPath() : stan.Folder).absoluteFilePath();
        if (!QFileInfo(FFolder).isDir())
            FFolder = QDir::currentPath();

        FNazwa = new TInputLine(R(2, 2, 49, 3), 1024);
        Insert(FNazwa);
        Insert(new TLabel(R(1, 1, 10, 2), QStringLiteral("~N~azwa:"), FNazwa));
        FFolderTekst = new TStaticText(R(2, 4, 64, 5), QString());
        Insert(FFolderTekst);
        auto* pasek = new TScrollBar(R(49, 6, 50, 18));
        Insert(pasek);
        FLista = new TRvPlikiLista(R(2, 6, 49, 18), pasek);
        FLista->WielePlikow = stan.WielePlikow;
        Insert(FLista);
        Insert(new TLabel(R(1, 5, 12, 6), stan.Rodzaj == TRvPlikiDialogStan::rdFolder ? QStringLiteral("~F~oldery:")
                                                                                     : QStringLiteral("~P~liki:"),
                          FLista));
        FTypTekst = new TStaticText(R(2, 19, 64, 20), QString());
        Insert(FTypTekst);
        Insert(new TButton(R(50, 2, 64, 4), QStringLiteral("O~K~"), cmOK, bfDefault));
        Insert(new TButton(R(50, 4, 64, 6), QStringLiteral("Anuluj"), cmCancel, bfNormal));
        if (stan.Rodzaj != TRvPlikiDialogStan::rdFolder)
            Insert(new TButton(R(50, 7, 64, 9), QStringLiteral("~T~yp plików"), cmPlikiTyp, bfNormal));
        FNazwa->Data = stan.Nazwa;
        Odswiez();
        FNazwa->Select();
    }

    void HandleEvent(TEvent& event) override
    {
        if (event.What == evCommand && event.Command == cmOK) {
            // A cleared cmOK does not reach TDialog, which keeps the dialog open; an accepted one
            // goes on to the base handler and ends it.
            if (!Przyjmij()) {
                ClearEvent(event);
                return;
            }
        } else if (event.What == evCommand && event.Command == cmPlikiTyp) {
            FFiltr = FFiltry.isEmpty() ? 0 : (FFiltr + 1) % int(FFiltry.size());
            Odswiez();
            ClearEvent(event);
            return;
        } else if (event.What == evBroadcast && event.Command == cmPlikiFokus && event.InfoPtr == FLista) {
            const QString wpis = FLista->Biezacy();
            // Only moves made in the focused list reach the name line; a folder entry leaves the
            // name there as it was.
            if (!wpis.isEmpty() && !JestFolderem(wpis) && FLista->GetState(sfFocused)) {
                FNazwa->Data = wpis;
                FNazwa->SelectAll(false);
                FNazwa->DrawView();
            }
        }
        TDialog::HandleEvent(event);
    }

private:
    QStringList Maski() const
    {
        return FFiltry.isEmpty() ? QStringList{QStringLiteral("*")} : FFiltry.at(FFiltr).Maski;
    }

    void Odswiez()
    {
        FLista->Ustaw(RvPlikiFolderu(FFolder, Maski(), FStan.Rodzaj == TRvPlikiDialogStan::rdFolder));
        // A long path shows its end, on one line.
        QString folder = QDir::toNativeSeparators(FFolder);
        // 52 characters are the limit: a path of 60 becomes the ellipsis and its last 51, which
        // with the 8 of "Folder: " fits the 62 columns of the text.
        if (folder.size() > 52)
            folder = QStringLiteral("…") + folder.right(51);
        FFolderTekst->SetText(QStringLiteral("Folder: ") + folder);
        if (!FFiltry.isEmpty())
            FTypTekst->SetText(QStringLiteral("Typ: ") + FFiltry.at(FFiltr).Opis);
    }

    void Przejdz(const QString& folder)
    {
        FFolder = QDir::cleanPath(folder);
        // The typed name was meant for the old folder; left in place, it would be looked up under
        // the new one at the next OK.
        FNazwa->Data.clear();
        Odswiez();
        DrawView();
    }

    // True when the dialog may end with OK (the result is set then).
    bool Przyjmij()
    {
        // Without the focus in the list its entry does not count and the name line decides. With
        // it, a folder entry is opened, in folder mode too.
        const QString wpis = FLista->GetState(sfFocused) ? FLista->Biezacy() : QString();
        if (JestFolderem(wpis)) {
            // From "/a/b" the entry "../" leads to "/a" and "c/" to "/a/b/c".
            Przejdz(wpis == u"../" ? QFileInfo(FFolder).dir().absolutePath() : QDir(FFolder).filePath(wpis.chopped(1)));
            return false;
        }
        const QString nazwa = FNazwa->Data.trimmed();
        if (nazwa.contains(u'*') || nazwa.contains(u'?')) {
            FFiltry.append(TRvPlikiFiltr{nazwa, nazwa.split(u';', Qt::SkipEmptyParts)});
            FFiltr = int(FFiltry.size()) - 1;
            FNazwa->Data.clear();
            Odswiez();
            DrawView();
            return false;
        }
        // An empty name stands for the current folder, which is how folder mode picks the one
        // shown. A typed absolute path is kept as it is.
        const QString sciezka = nazwa.isEmpty() ? FFolder : QDir(FFolder).absoluteFilePath(nazwa);
        if (FStan.Rodzaj == TRvPlikiDialogStan::rdFolder) {
            if (!QFileInfo(sciezka).isDir())
                return Odmowa();
            FStan.Wynik = QStringList{QDir::cleanPath(sciezka)};
            return true;
        }
        // The test for an empty name matters: sciezka is then the current folder, and marked files
        // could not be accepted.
        if (!nazwa.isEmpty() && QFileInfo(sciezka).isDir()) {
            Przejdz(sciezka);
            return false;
        }
        QStringList wynik;
        // Marked files win over the name line. Their numbers are sorted into list order, since the
        // set keeps none.
        if (FStan.Rodzaj == TRvPlikiDialogStan::rdOtworz && !FLista->Zaznaczone.isEmpty()) {
            QList<int32_t> numery(FLista->Zaznaczone.begin(), FLista->Zaznaczone.end());
            std::sort(numery.begin(), numery.end());
            for (int32_t n : numery)
                wynik << QDir(FFolder).absoluteFilePath(FLista->Wpisy.at(n));
        } else {
            if (nazwa.isEmpty())
                return Odmowa();
            QString plik = sciezka;
            // "raport" with the default "xml" becomes "raport.xml"; "raport.txt" keeps its suffix.
            if (FStan.Rodzaj == TRvPlikiDialogStan::rdZapisz && QFileInfo(plik).suffix().isEmpty()
                && !FStan.DomyslneRozszerzenie.isEmpty())
                plik += u'.' + FStan.DomyslneRozszerzenie;
            if (FStan.Rodzaj == TRvPlikiDialogStan::rdOtworz && FStan.PlikMusiIstniec && !QFileInfo(plik).isFile())
                return Odmowa();
            wynik << plik;
        }
        FStan.Wynik = wynik;
        return true;
    }

    bool Odmowa()
    {
        ErrorSound();
        FNazwa->Select();
        return false;
    }

    TRvPlikiDialogStan& FStan;
    QList<TRvPlikiFiltr> FFiltry;
    int FFiltr = 0;
    QString FFolder;
    TInputLine* FNazwa = nullptr;
    TStaticText* FFolderTekst = nullptr;
    TStaticText* FTypTekst = nullptr;
    TRvPlikiLista* FLista = nullptr;
};

bool DomyslneWykonanie(TRvPlikiDialogStan& stan)
{
    if (!Application)
        return false;
    auto* dialog = new TRvPlikiDialog(stan);
    // The dialog is not touched after this call; the result already lies in the caller's state.
    const uint32_t wynik = Application->ExecuteDialog(dialog, nullptr);
    return wynik == cmOK;
}

}  // namespace

QList<TRvPlikiFiltr> RvPlikiFiltry(const QString& filtr)
{
    QList<TRvPlikiFiltr> lista;
    const QStringList czesci = filtr.split(u'|');
    // Parts are taken in pairs: "A|*.a;*.b|B|*.*" gives two filters, the first with two masks. A
    // last part without a partner is ignored, so a lone description ends in the filter for all
    // files.
    for (qsizetype i = 0; i + 1 < czesci.size(); i += 2) {
        QStringList maski;
        for (const QString& m : czesci.at(i + 1).split(u';', Qt::SkipEmptyParts))
            maski << m.trimmed();
        lista.append(TRvPlikiFiltr{czesci.at(i), maski});
    }
    if (lista.isEmpty())
        lista.append(TRvPlikiFiltr{QStringLiteral("Wszystkie pliki (*.*)"), {QStringLiteral("*.*")}});
    return lista;
}

bool RvPlikPasuje(const QString& nazwa, const QStringList& maski)
{
    for (const QString& m : maski) {
        // "*.*" read as a wildcard would ask for a dot and miss a name such as "README".
        if (m == u"*" || m == u"*.*")
            return true;
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(m),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(nazwa).hasMatch())
            return true;
    }
    return false;
}

QStringList RvPlikiFolderu(const QString& folder, const QStringList& maski, bool tylkoFoldery)
{
    QDir dir(folder);
    QStringList wynik;
    if (!dir.isRoot())
        wynik << QStringLiteral("../");
    const auto porzadek = [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        // Names equal apart from case are ordered by their exact text, so "Dane" and "dane" keep a
        // fixed order.
        return c != 0 ? c < 0 : a < b;
    };
    QStringList foldery = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(foldery.begin(), foldery.end(), porzadek);
    for (const QString& f : foldery)
        wynik << f + u'/';
    if (tylkoFoldery)
        return wynik;
    QStringList pliki;
    for (const QString& f : dir.entryList(QDir::Files))
        if (RvPlikPasuje(f, maski))
            pliki << f;
    std::sort(pliki.begin(), pliki.end(), porzadek);
    return wynik + pliki;
}

bool RvPlikiDialogWykonaj(TRvPlikiDialogStan& stan)
{
    return Wykonawca() ? Wykonawca()(stan) : DomyslneWykonanie(stan);
}

void SetRvPlikiDialogWykonaj(TRvPlikiDialogWykonaj wykonaj)
{
    Wykonawca() = std::move(wykonaj);
}
