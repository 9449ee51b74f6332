#pragma once
// The Polish consignment note (LP): the document that fills its two hidden
// tool fields from the note's appearance for the active print sheet, and the
// reader of LP DBF files of older versions.

#include "editor/model/uRvDocumentDbfData.h"

class TDocumentDataLP : public TRvDokDane {
    HB_CLASS(TDocumentDataLP, TRvDokDane)
public:
    // The text over ADane's fields from AElem (TRvDokDane::WriteText).
    // AOffset is kept for the callers; the write starts at AElem.
    int SetStrEx(const QString& ADane, int AElem, int ADlugosc, int AIloscLinii, int AOffset, int AKrok, int ASposob);

protected:
    // (1049, 1) the tools value, (1048, 1) "1" or "0" the tools flag.
    void InitToolsData() override;
};

// Files older than rPl14 keep box 1003's sixth line as number 7; files older
// than rPl11 keep the sending station of box 1012 as one text: numbers 2
// and 3 as far as they reach, then the part before the first "/" in number
// 1 and the part after it in number 4.
class TDocumentDbfReaderLP : public TRvDocumentDbfDataLoader {
    HB_CLASS(TDocumentDbfReaderLP, TRvDocumentDbfDataLoader)
public:
    TDocumentDbfReaderLP();

protected:
    void PutGroupText(QString& AText, int AGroup, TRozlozenieTekstu AMode, int ANrWGr) override;
};
