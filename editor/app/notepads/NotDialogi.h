#pragma once
// The eight field notepads (stations, senders, consignees, declarations,
// remarks, charges, accessories, goods) as notepad windows, each with its
// inputs on pages named after the forms they serve, and the factory that
// turns a notepad id or a notepad kind of the main menu into the window.
//
// Ownership: the factory's windows are new and not inserted; the caller
// runs and frees them (Free).

#include "editor/app/notepads/NotElem.h"

#include <vector>

// One row of a notepad's inputs: `count` inputs of `length` characters
// under an optional label.
struct TNotatnikPole {
    enum : uint8_t {
        Plain = 0x01,        // no global macros offered
        Table = 0x02,        // a table input with `mask`
        Heading = 0x04,      // a caption only, no input
        SideBySide = 0x08,   // the inputs on one row
        TwoColumns = 0x10,   // two columns, the left one first
        Highlight = 0x20,    // characters 62-74 highlighted
        Numbered = 0x40,     // numbers in the group go on from the row before
        StationNumber = 0x80 // a station number, up to 8 digits
    };
    TNotatnikPole(QString label, int count, int length, uint8_t flags = 0, QString mask = QString(),
                  QString name = QString())
        : Label(std::move(label)), Count(count), Length(length), Flags(flags), Mask(std::move(mask)), Name(std::move(name))
    {
    }
    QString Label;
    int Count = 1;
    int Length = 0;
    uint8_t Flags = 0;
    QString Mask;
    QString Name;  // the field's name in the entry when it is a lone input
};

struct TNotatnikStrona {
    QString Title;
    std::vector<TNotatnikPole> Pola;
};

// What distinguishes the notepads: ids, titles, help contexts and inputs.
struct TNotatnikOpis {
    int Kind = 0;
    QString Id;
    QString Caption;
    QString Titles[3];
    uint16_t Help0 = 0;
    uint16_t Help2 = 0;
    QString NameLabel;
    std::vector<TNotatnikPole> Before;  // beside the name
    std::vector<TNotatnikStrona> Strony;
    std::vector<TNotatnikPole> After;   // below the list
};

// The notepad of the kind (0-8, 4 has none); senders with their extra input.
TNotatnikOpis NotatnikOpis(int kind);
// The names and lengths of an entry's fields in the order of the window's
// data: "Nazwa" 40, the inputs beside the name, "Strona" 2, the pages' and
// the later inputs.
std::vector<std::pair<QString, int>> NotatnikPolaOpisu(const TNotatnikOpis& opis);

// The common construction of the eight dialogs from their description.
class TOknoNotatnikaOpisane : public TOknoNotatnika {
public:
    TOknoNotatnikaOpisane(const TNotatnikOpis& opis, uint8_t mode);
    void HandleEvent(tv::TEvent& event) override;

protected:
    tv::TInputLine* FStationNumber = nullptr;

private:
    void Build(const TNotatnikOpis& opis);
};

class TOknoNotatnikaStacji : public TOknoNotatnikaOpisane {
public:
    explicit TOknoNotatnikaStacji(uint8_t mode);
    // Command 10 lets an empty station number pass.
    void HandleEvent(tv::TEvent& event) override;
};

// Senders and consignees share one construction; senders have one input
// more on their "LP " page.
class TOknoNotatnikaOdbiorcow : public TOknoNotatnikaOpisane {
public:
    explicit TOknoNotatnikaOdbiorcow(uint8_t mode);
    virtual bool IsSender() const { return false; }

protected:
    TOknoNotatnikaOdbiorcow(const TNotatnikOpis& opis, uint8_t mode) : TOknoNotatnikaOpisane(opis, mode) {}
};

class TOknoNotatnikaNadawcow : public TOknoNotatnikaOdbiorcow {
public:
    explicit TOknoNotatnikaNadawcow(uint8_t mode);
    bool IsSender() const override { return true; }
};

#define RV_NOTATNIK_DIALOG(name)                                                                                      \
    class name : public TOknoNotatnikaOpisane {                                                                       \
    public:                                                                                                           \
        explicit name(uint8_t mode);                                                                                  \
    };
RV_NOTATNIK_DIALOG(TOknoNotatnikaOswiadczen)
RV_NOTATNIK_DIALOG(TOknoNotatnikaUwag)
RV_NOTATNIK_DIALOG(TOknoNotatnikaOplat)
RV_NOTATNIK_DIALOG(TOknoNotatnikaPrzyborow)
RV_NOTATNIK_DIALOG(TOknoNotatnikaTowarow)
#undef RV_NOTATNIK_DIALOG

// A new notepad window of the id (any case) in the mode; "Nie znaleziono
// okna do obsługi notatnika o identyfikatorze: %s" for an unknown id.
TOknoNotatnika* OknoSzablonu(const QString& notepadId, uint8_t mode);
// The same by kind (kind AND 127).
TOknoNotatnika* OknoSzablonu_2(uint8_t kind, uint8_t mode);
// The notepad id of the kind; empty for kind 4 and unknown kinds.
QString SzablonRodzajId(uint8_t kind);

// The main menu's notepads: the kind's notepad edited (mode 0), and chosen
// as its active entry (mode 2, stored on OK).
void RvNotatnikEdycja(uint8_t kind);
void RvNotatnikAktywny(uint8_t kind);
// Chooses in the notepad's window (mode 1) on the page given (-1: the page
// of the focused entry): the entry id (0 when cancelled) and the page shown.
int RvNotatnikWybierz(const QString& notepadId, int page, int& shownPage);
// Commands 1142-1145, 1153, 1154, 1157, 1159 (edit) and 1147-1149, 1151,
// 1155, 1156, 1158, 1160 (active entry) in the main window's executor.
void RegisterRvNotatnikiKomendy();
