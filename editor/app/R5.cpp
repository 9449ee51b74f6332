/*
 * Reads a file of fixed-column lines into directions, lets the user pick one from a list and cuts
 * the pick into texts for form fields. R5Wybierz leads the way: it reads and sorts the file, hands
 * the directions to the dialog, runs it and copies out the focused one before the dialog is freed.
 * The list shares the dialog's vector, so a row number is also an index into it.
 */
#include "editor/app/R5.h"

#include "editor/model/uRvTekstUtils.h"
#include "platform/rtl/AnsiCodePage.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"
#include "textui/MsgBox.h"
#include "textui/RvResources.h"
#include "textui/SearchLists.h"

#include <QDir>
#include <QFile>
#include <algorithm>

using namespace tv;

namespace {

// Columns first to last (from 1, inclusive) of a line.
QByteArray Kolumny(const QByteArray& line, int first, int last)
{
    // Columns 9 to 38 become mid(8, 30). A line that ends early gives a shorter or empty field,
    // not an error.
    return line.mid(first - 1, last - first + 1);
}

// The list shows the dialog's directions; its collection only counts them.
class TR5Lista : public TSearchListBox {
public:
    TR5Lista(const TRect& bounds, TScrollBar* bar, const std::vector<TR5Bufor>& kierunki)
        : TSearchListBox(bounds, 1, bar), FKierunki(kierunki)
    {
        // The null entries merely give the list its length; GetText takes the texts from FKierunki
        // by index. The capacity is at least 1 even when there are no directions.
        auto* lista = new TKolekcja(int32_t(std::max<size_t>(kierunki.size(), 1)), 50);
        for (size_t i = 0; i < kierunki.size(); ++i)
            lista->Insert(nullptr);
        NewList(lista);
    }
    QString GetText(int32_t item, int maxLen) override
    {
        if (item < 0 || size_t(item) >= FKierunki.size())
            return QString();
        const TR5Bufor& k = FKierunki[size_t(item)];
        // QString::left returns the whole text for a negative length, so the limit is raised to 0
        // first.
        return (k.NazwaStacji + u'\u2502' + k.NrStacji + u'\u2502' + k.NrKierunkowy).left(std::max(maxLen, 0));
    }

private:
    // Refers to the dialog's own member, so the vector must not change its length after the list
    // is built.
    const std::vector<TR5Bufor>& FKierunki;
};

}  // namespace

std::vector<TR5Bufor> R5Czytaj(const QByteArray& bytes)
{
    std::vector<std::pair<QByteArray, TR5Bufor>> wiersze;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        TR5Bufor k;
        const QByteArray nazwa = Kolumny(line, 9, 38);
        k.NrStacji = AnsiToString(Kolumny(line, 1, 6));
        k.NazwaStacji = AnsiToString(nazwa);
        // Column 46 is read twice: as the last character here and alone as Dyrekcja.
        k.NrKierunkowy = AnsiToString(Kolumny(line, 39, 46));
        k.Dyrekcja = AnsiToString(Kolumny(line, 46, 46));
        k.NaciskOsi = AnsiToString(Kolumny(line, 48, 51));
        // sorted by the name's bytes; an equal name is kept once
        auto it = std::lower_bound(wiersze.begin(), wiersze.end(), nazwa,
                                   [](const auto& w, const QByteArray& n) { return w.first < n; });
        if (it != wiersze.end() && it->first == nazwa)
            continue;
        wiersze.insert(it, {nazwa, k});
    }
    std::vector<TR5Bufor> wynik;
    wynik.reserve(wiersze.size());
    for (auto& w : wiersze)
        wynik.push_back(std::move(w.second));
    return wynik;
}

QString R5Czesc(const TR5Bufor& k, int part, bool separator)
{
    switch (part) {
    case 0:
        // Station number 123456 gives "51/123456" with the separator and "51123456" without.
        return QStringLiteral("51") + (separator ? QStringLiteral("/") : QString()) + k.NrStacji.left(6);
    case 1:
        return k.NazwaStacji.left(30);
    case 2: {
        QString t = OdczytajLiczbeZLancucha(k.NrKierunkowy, 1, 8, 5);
        // The dash follows the third character, so "12345" becomes "123-45". Three or fewer get
        // none, as it would end the text.
        if (separator && t.size() >= 4)
            t.insert(3, u'-');
        return t;
    }
    case 3:
        return k.Dyrekcja.left(1);
    case 4:
        return k.NaciskOsi.left(4);
    default:
        return QString();
    }
}

TR5Dialog::TR5Dialog(std::vector<TR5Bufor> kierunki) : TDialog(R(0, 0, 51, 20), QStringLiteral("R5")), FKierunki(std::move(kierunki))
{
    Options |= ofCentered;
    HelpCtx = 7012;
    Insert(new TStaticText(R(2, 2, 48, 3), QStringLiteral("Nazwa stacji                   Nr     Nr kier")));
    auto* pasek = new TScrollBar(R(48, 3, 49, 16));
    Insert(pasek);
    // The list gets the member, not the constructor's argument, which has been moved from by now.
    Lista = new TR5Lista(R(2, 3, 48, 16), pasek, FKierunki);
    Insert(Lista);
    Insert(new TButton(R(12, 17, 24, 19), QStringLiteral("O~K~"), cmOK, bfDefault));
    Insert(new TButton(R(27, 17, 39, 19), QStringLiteral("An~u~luj"), cmCancel, bfNormal));
    Lista->Select();
}

std::optional<TR5Bufor> TR5Dialog::Biezacy() const
{
    if (Lista->Focused < 0 || size_t(Lista->Focused) >= FKierunki.size())
        return std::nullopt;
    return FKierunki[size_t(Lista->Focused)];
}

std::optional<TR5Bufor> R5Wybierz(const QString& folderDanych, const std::function<void()>& suspend,
                                  const std::function<void()>& restore)
{
    const QString plik = QDir(folderDanych).filePath(QString::fromLatin1(R5PlikNazwa));
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly)) {
        MessageBox(QStringLiteral("\003%s"), {RvResStr(QStringLiteral("Brak pliku: ")) + QDir::toNativeSeparators(plik)},
                   mfError | mfOKButton);
        return std::nullopt;
    }
    // a directions file is a short list; a huge file is not one
    if (f.size() > 16 * 1024 * 1024)
        return std::nullopt;
    std::vector<TR5Bufor> kierunki = R5Czytaj(f.readAll());
    f.close();
    if (!DeskTop)
        return std::nullopt;
    auto* d = new TR5Dialog(std::move(kierunki));
    if (suspend)
        suspend();
    uint32_t wynik = cmCancel;
    try {
        wynik = DeskTop->ExecView(d);
    } catch (...) {
        // The keyboard setting has to come back before the exception leaves, as the restore after
        // the block is then skipped.
        if (restore)
            restore();
        d->Free();
        throw;
    }
    if (restore)
        restore();
    // Biezacy returns a copy, taken while the dialog still exists. Any result but cancel counts as
    // a choice, though an empty list still gives nothing.
    std::optional<TR5Bufor> k = wynik == cmCancel ? std::nullopt : d->Biezacy();
    d->Free();
    return k;
}
