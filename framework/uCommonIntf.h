#pragma once
// The profile the program runs under: its folders and its database-parameters file.

#include "framework/HbExcept.h"
#include "platform/rtti/Interfaces.h"
#include <QString>

struct ICommonParametryPliki : virtual IInterface {
    HB_INTERFACE_NAMED(ICommonParametryPliki)
    virtual QString GetFolderDane() = 0;
    virtual QString GetFolderProfilAplikacji() = 0;
    virtual QString GetFolderProfilUzytkownika() = 0;
    virtual QString GetPlikNazwaDbParamsIni() = 0;
    virtual QString GetProfilOpis() = 0;
    virtual QString Rozwin(const QString& value) = 0;
};

// A file of a known format that cannot be mapped to a document kind. The
// message may hold one "%s" for the file's name, which the caller that knows
// the name fills in.
HB_DECLARE_EXCEPTION(EFileRecognizerError, HbException)
