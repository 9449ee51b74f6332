#pragma once
// Conversion of the settings of older versions ("Pressdeck.ini", Windows-1250
// or UTF-8) into a new options file: a fresh options object filled from the
// ini file and written as "qdconfig.xml" (owner-only). The ini file is left
// as it is.

#include "printprog/shell/options/uQDOpcjeXml.h"

class TQDOpcje;

class TConfigIniToXmlConverter {
public:
    TConfigIniToXmlConverter(const QString& AFileNameIni, const QString& AFileNameXml, TQDOpcjeLog ALog = nullptr);
    // Raises the platform's file error for an ini file that cannot be read and
    // the margin message for a margin out of range; no XML file is written then.
    // A code-page or language ordinal out of range keeps its default and is logged.
    void Execute();
    // Fills AOpcje from the ini file (the part of Execute before writing).
    void Wczytaj(TQDOpcje* AOpcje) const;

    const QString FileNameIni;
    const QString FileNameXml;

private:
    TQDOpcjeLog FLog;
};

void ConfigIniToXml(const QString& AFileNameIni, const QString& AFileNameXml, const TQDOpcjeLog& ALog = nullptr);
