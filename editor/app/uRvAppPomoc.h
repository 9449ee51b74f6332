#pragma once
// The editor's help and its list of program changes: plain UTF-8 text files
// in the masks folder (texts 9072 and 9073), each shown read-only in a
// window run modally (help is asked for from dialogs too) that Esc or its
// button closes.
//
// The help file (docs/formats/rv-help.md) holds one page per help context:
// a line "[n]" starts the page of context n, its first line is the page's
// title and the lines up to the next "[n]" line are its text. Lines before
// the first page and lines beginning with "#" are comments. A context
// without a page of its own shows the contents page (context 556).
//
// Ownership: the window is its runner's, freed after it ends; it owns its
// lines.

#include "textui/Dialogs.h"

#include <QString>
#include <QStringList>

inline constexpr uint32_t hcPomocSpisTresci = 556;

struct TRvPomocStrona {
    QString Tytul;
    QStringList Linie;
};

// The page of the context from the help file's text, else the contents
// page; false when the text has neither.
bool RvPomocStrona(const QString& tekst, uint32_t kontekst, TRvPomocStrona& strona);

// A read-only text in a window with scroll bars and an OK button.
class TRvTekstOkno : public tv::TDialog {
public:
    TRvTekstOkno(const tv::TRect& bounds, const QString& tytul, const QStringList& linie);
};
