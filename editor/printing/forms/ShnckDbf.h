#pragma once
// The archive table "Archiwum.dbf" of the Schenck Terra weighbridge: the
// fields of the current record as weighing row parts. Fields the reader
// cannot do without are looked up when the table opens and raise the DBF
// layer's missing-field error then; others when first read, or count as
// empty or 0 when optional.

#include "documents/workbook/HbDbf.h"

class TSchenck : public TDbfBuf {
public:
    // Opens for reading, shared with other programs, without a file-length check.
    TSchenck(const QString& AFileName, TStandardyZnakow APlChars);

    QString GetCzasWazenia();
    QString GetCzasWazenia1();
    QString GetCzasWazenia2();
    // DATA_2 when it holds a date, else DATA_1; 0 when neither does.
    TDateTime GetDataWaz();
    QString GetDataICzasWazenia();
    QString GetGrObc();
    QString GetLOsi();
    QString GetNazwaOdb();
    QString GetNazwaTow();
    QString GetNrOdbiorcy();
    QString GetSymbTow();
    QString GetNetto();
    // "##-##-#######-#" of the digits of NR_REJ, 15 characters.
    QString GetNumWag();
    QString GetSklad();
    QString GetTaraSprawdzona();
    QString GetTaraZBelki();
    int GetTypWazenia();

private:
    QString Text(THbField* AField) const;
    QString Text(const QString& AName);
    // The date of a D field; 0 for a blank, zero or impossible one.
    static TDateTime DateOf(const THbField* AField);
    static bool IsBlank(const THbField* AField);
    double PointNumber(THbField* AField) const;

    THbField* Data1;
    THbField* Data2;
    THbField* FPoleSklad;
    THbField* FPoleOdbSymb;
    THbField* FPoleOdbNazwa;
    THbField* FPoleTowSymb;
    THbField* FPoleTowNazwa;
};
