#pragma once
// What the e-note carrier commands read of the print program: its carrier
// connection options, the chain of login sources and the administrator
// mode of its command line. The print program keeps and answers them; the
// e-note libraries below it reach them only through these views.

#include "platform/rtti/Interfaces.h"
#include <QString>

struct IQDELPConnectionOptions : virtual IInterface {
    HB_INTERFACE(IQDELPConnectionOptions, "{B7FC5FD5-3F32-49E6-9A17-4A2D971F0243}")
    // Forwarder or BehalfOfFromShipment.
    virtual bool BehalfOfFromShipment() = 0;
    virtual QString UserName() = 0;
    // In clear: for the connection only, never for a log or a message.
    virtual QString UserPassword() = 0;
};

// A source of the carrier-service login. UserPassword gives the clear text:
// for the connection only, never for a log or a message.
struct IELPCredentials : virtual IInterface {
    HB_INTERFACE(IELPCredentials, "{57CEACBD-2994-45CD-97DB-F1C09A21ADBA}")
    virtual QString UserLogin() = 0;
    virtual QString UserPassword() = 0;
    // Forgets the password (after a refused login or "Zakończ połączenie").
    virtual void UserPasswordClear() = 0;
};

struct IELPCredentialsFactory : virtual IInterface {
    HB_INTERFACE(IELPCredentialsFactory, "{9E4556B7-8F80-41D1-B7F7-B2DC5D005D95}")
    // A new chain of sources, built from the options of this moment.
    virtual IPtr<IELPCredentials> Produce() = 0;
};

// The program's command line as far as the administrator mode goes
// ("-Mode:Admin": settings and workbooks written for every user).
struct IQDParams : virtual IInterface {
    HB_INTERFACE(IQDParams, "{BEE7DFF1-5693-4BA0-ADE1-473FB8006065}")
    virtual bool GetModeAdmin() = 0;
};
