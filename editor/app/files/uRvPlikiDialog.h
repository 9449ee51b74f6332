#pragma once
// The editor's own text-mode dialog for choosing files and folders (the
// platform's file dialogs do not exist in a terminal): a name line, the
// current folder, the list of its folders and of its files under the chosen
// filter, and the filter in use.
//
// Keys: Enter on a folder of the list (or a folder typed in the name line)
// opens it, ".." goes up; Enter on a file chooses it; Space marks files when
// several may be chosen; "Typ plików" moves to the next filter. A name typed
// with "*" or "?" becomes the filter.
//
// Ownership: the dialog owns its views (a group); it is run modally and
// freed by RvPlikiDialogWykonaj.

#include <QString>
#include <QStringList>
#include <functional>

// What a file dialog starts from and ends with.
struct TRvPlikiDialogStan {
    enum TRodzaj { rdOtworz, rdZapisz, rdFolder };
    TRodzaj Rodzaj = rdOtworz;
    QString Tytul;
    // "Opis|*.a;*.b|Opis 2|*.*": pairs of a description and masks.
    QString Filtr;
    // 1-based, as stored; out of range means the first.
    int FiltrIndex = 1;
    QString DomyslneRozszerzenie;  // without the dot
    QString Folder;                // where the dialog starts (a path)
    QString Nazwa;                 // the name proposed in the name line
    bool WielePlikow = false;
    bool PlikMusiIstniec = false;  // for opening: a typed name must name a file
    // On OK: the chosen files (absolute), or the chosen folder.
    QStringList Wynik;
};

struct TRvPlikiFiltr {
    QString Opis;
    QStringList Maski;
};

// The filter text's pairs; an empty text gives one "all files" filter.
QList<TRvPlikiFiltr> RvPlikiFiltry(const QString& filtr);
// Whether the name matches one of the masks (letter case aside; "*.*" is
// every name, as on the system the settings come from).
bool RvPlikPasuje(const QString& nazwa, const QStringList& maski);
// The entries of a folder as the list shows them: ".." (except at the root),
// the folders with a final "/", then the files under the masks, each group
// sorted letter case aside. Hidden entries are left out.
QStringList RvPlikiFolderu(const QString& folder, const QStringList& maski, bool tylkoFoldery);

// Runs the dialog modally over the running application; true on OK with
// the result in the state. Tests may put another runner in its place.
using TRvPlikiDialogWykonaj = std::function<bool(TRvPlikiDialogStan&)>;
bool RvPlikiDialogWykonaj(TRvPlikiDialogStan& stan);
void SetRvPlikiDialogWykonaj(TRvPlikiDialogWykonaj wykonaj);
