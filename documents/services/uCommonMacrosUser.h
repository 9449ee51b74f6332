#pragma once
// The value of the macro "%USER_NAME_FULL%": the full name that the system's
// user database records for the account the program runs under (the first
// field of the account's comment). It is read once per generator, from the
// local database only (no directory service is asked), and kept, also when
// empty.

#include "framework/HbMacrosUtils.h"

class TRvWindowsFullUserNameValueGenerator : public THbAbstractMacroValueGenerator {
    HB_CLASS(TRvWindowsFullUserNameValueGenerator, THbAbstractMacroValueGenerator)
public:
    QString PrepareValue() override;

    // The first comment field of the account AUid in a passwd-format file;
    // empty when the file cannot be read, has no such account or records no
    // name. Lines that are not account entries are passed over.
    static QString FullNameOf(const QString& APasswdFile, uint32_t AUid);

protected:
    // The name as the system records it now; called once.
    virtual QString ReadFullName();

private:
    QString FValue;
    bool FPrepared = false;
};
