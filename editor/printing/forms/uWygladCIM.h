#pragma once
// The appearance dialogs of the CIM forms: "Wygląd CIM 2006" (the note),
// "Wygląd Wykaz wagonów CIM 2006" (its wagon list), "Wygląd Vykaz vozů CIM
// 2000" (the ČD Cargo wagon list) and the ČD Cargo note's dialog. The
// controls of each, in insertion order, are exactly its section of the
// program parameters: the dialog's data record is the section. Parts of a
// section no page shows travel through hidden views byte for byte.
//
// Ownership: the dialogs own their controls; the parameters are the
// caller's.

#include "editor/printing/forms/uWygladDialog.h"
#include "editor/printing/forms/uWygladPl.h"

#include <QStringList>

class TParametryProgramu;

// Bytes of a section no control shows, carried unchanged.
class TBajtyUkryte : public tv::TView {
public:
    explicit TBajtyUkryte(int rozmiar);
    int32_t DataSize() override { return int32_t(FBajty.size()); }
    void GetData(void* rec) override;
    void SetData(const void* rec) override;

private:
    std::vector<uint8_t> FBajty;
};

// A list of names whose data is the focused index as a 16-bit integer
// (-1: none).
class TListaNazw : public tv::TListViewer {
public:
    TListaNazw(const tv::TRect& bounds, tv::TScrollBar* bar);
    void UstawNazwy(const QStringList& nazwy);
    const QStringList& Nazwy() const { return FNazwy; }
    int32_t DataSize() override { return 2; }
    void GetData(void* rec) override;
    void SetData(const void* rec) override;
    QString GetText(int32_t item, int maxLen) override;

private:
    QStringList FNazwy;
};

class TWygladCIM2006Dialog : public TWygladDialog {
public:
    TWygladCIM2006Dialog();
    int DefaultsTextId(int page) override { return page >= 0 && page <= 3 ? 10050 + page : 0; }
    // The PKP text holds the spacings of the disabled inputs too.
    bool DefaultsCountMismatch(int inputs, int values) override { return values < inputs; }
    // The names of the user templates (sorted); `klucz` chooses the
    // selected one: that template, else the default one, else the first.
    void UstawSzablony(const QStringList& nazwy, int indeks);
    TListaNazw* Szablony = nullptr;
};

class TWygladWykazCIM2k6Dialog : public TWygladDialog {
public:
    TWygladWykazCIM2k6Dialog();
};

class TWygladCIM2000AnnexDialog : public TWygladDialog {
public:
    TWygladCIM2000AnnexDialog();
};

class TWygladListCDCargoDialog : public TWygladDialog {
public:
    TWygladListCDCargoDialog();
};

// Runs each dialog over its section (page -1: the one shown last); true
// after OK (the section then holds the dialog's data).
bool RvWygladCIM2006(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom = {});
bool RvWygladWykazCIM2k6(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom = {});
bool RvWygladCIM2000Annex(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom = {});
bool RvWygladListCDCargo(TParametryProgramu& parametry, int strona, const TUruchomWyglad& uruchom = {});

// The template chosen in the dialog for a key: the key's template, else
// the default one, else the first; -1 for an empty list.
int RvIndeksSzablonu(const QStringList& nazwy, const QString& nazwaKlucza, const QString& nazwaDomyslna);

// Registers the dialogs as the appearance dialogs of form ids 6, 7, 8 and
// 40 (commands 2403, 3442, 2413 and 2415).
void RegisterRvWygladCIM();
