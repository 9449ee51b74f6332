#pragma once
// The R5 directions chooser: a railway direction (station, station number,
// directional number, directorate, axle load) picked from the data file
// "kierunki.stc", so that a form can copy its parts into fields.
//
// Ownership: the dialog owns its copy of the directions and its controls;
// the caller runs and frees it.

#include "textui/Dialogs.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

struct TR5Bufor {
    QString NazwaStacji, NrKierunkowy, NrStacji, Dyrekcja, NaciskOsi;
};

inline constexpr char R5PlikNazwa[] = "kierunki.stc";

// The lines of a directions file (ANSI code page) read by their fixed
// columns, sorted by station name as ANSI bytes; a later line with a name
// already read is dropped.
std::vector<TR5Bufor> R5Czytaj(const QByteArray& bytes);
// The text of part 0-4 of a direction ("51" and the station number, the
// name, the directional number's digits, the directorate, the axle load);
// empty for any other part.
QString R5Czesc(const TR5Bufor& kierunek, int part, bool separator);

class TR5Dialog : public tv::TDialog {
public:
    explicit TR5Dialog(std::vector<TR5Bufor> kierunki);
    // The direction under the list cursor, if any.
    std::optional<TR5Bufor> Biezacy() const;

    tv::TListViewer* Lista = nullptr;

private:
    std::vector<TR5Bufor> FKierunki;
};

// Runs the chooser over the directions file of the data folder: missing, it
// says "Brak pliku: " with the path and gives nothing; nothing either when
// the chooser ends with Cancel. `suspend` and `restore` bracket the run (the
// keyboard language set), also when it ends by an exception.
std::optional<TR5Bufor> R5Wybierz(const QString& folderDanych, const std::function<void()>& suspend = {},
                                  const std::function<void()>& restore = {});
