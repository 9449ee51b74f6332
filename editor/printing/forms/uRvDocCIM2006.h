#pragma once
// The CIM 2006 note: the reader of its DBF files of older versions, the
// reader of its wagon list's DBF files, the annex document, and the two
// conditions that send the wagon data into box 18 or box 21.
//
// The readers insert code-0 fill characters where old line widths differ
// from the current ones; the workbook writer leaves them out.

#include "editor/model/uRvDocumentDbfData.h"
#include "editor/processes/uRvDocProcesyWarunki.h"

class TDocumentDataCIM2006Annex : public TRvDokDane {
    HB_CLASS(TDocumentDataCIM2006Annex, TRvDokDane)
public:
    int SetStrEx(const QString& ADane, int AElem, int ADlugosc, int AIloscLinii, int AOffset, int AKrok, int ASposob);
};

// Languages from "LANGS______"; fill characters for files older than
// rCim380 (3605 after 60, 3612 after 47, 3630 after 66) and rCim393 (3630
// numbers above 1 after 68); the fields "MASA_______", "OSWIADCZENI",
// "OSWIADCZE_2".."4", "INFORMACJE_" and "ZADANE_TAR1", "ZADANE_TAR2" spread
// over their boxes.
class TDocumentDbfReaderCIM2006 : public TRvDocumentDbfDataLoader {
    HB_CLASS(TDocumentDbfReaderCIM2006, TRvDocumentDbfDataLoader)
public:
    TDocumentDbfReaderCIM2006();

protected:
    void PutGroupText(QString& AText, int AGroup, TRozlozenieTekstu AMode, int ANrWGr) override;
    void ReadRecord() override;

private:
    // Pieces of ALen characters into (AGroup, first..), while text remains.
    void Kawalki(const QString& AText, int ALen, int AGroup, std::initializer_list<int> ANumbers);
};

// The wagon list: the NHM code from "NHM________" into (1456, 1).
class TDocumentDbfReaderWCIM2006 : public TRvDocumentDbfDataLoader {
    HB_CLASS(TDocumentDbfReaderWCIM2006, TRvDocumentDbfDataLoader)
public:
    TDocumentDbfReaderWCIM2006();

protected:
    void ReadRecord() override;
};

// "CIM 2006 - dane wagonu do rub. 18": the wagon-data option is 1.
class TRvDokCIM2006WarunekGenerujWagonInfoRub18 : public TRvDokProcesWarunek {
    HB_CLASS(TRvDokCIM2006WarunekGenerujWagonInfoRub18, TRvDokProcesWarunek)
public:
    bool Check(int APozycja) override;
};

// "CIM 2006 - dane wagonu do rub. 21": the option is 2.
class TRvDokCIM2006WarunekGenerujWagonInfoRub21 : public TRvDokProcesWarunek {
    HB_CLASS(TRvDokCIM2006WarunekGenerujWagonInfoRub21, TRvDokProcesWarunek)
public:
    bool Check(int APozycja) override;
};

// The LP and CIM 2006 annex documents for streaming and as "Dokumenty -
// dane", the conditions with their captions, and the DBF readers of LP,
// LP_ZAL2002, CIM2006, CIM2000, WCIM_2006 and CTL under
// "IID_RV_DOKUMENTY_ODCZYT_DANYCH_DBF_<kind>".
void RegisterRvLegacyDbfReaders(const TParametryProgramu* AParametry);
