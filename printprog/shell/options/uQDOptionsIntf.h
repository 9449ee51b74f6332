#pragma once
// Narrow views of the print program's options for their consumers: each
// answers from the options of the main data module at the moment of the call.

#include "platform/rtti/Interfaces.h"

#include <QString>

struct IQDExportOptions : virtual IInterface {
    HB_INTERFACE(IQDExportOptions, "{73DADC41-004B-444C-BCF8-303861322D16}")
    virtual bool BitmapMonochrom() = 0;
    virtual int BitmapResolution() = 0;
    virtual int JPEGQuality() = 0;
    virtual bool PDFUseSynopse() = 0;
};

struct IQDNetworkConnectionOptions : virtual IInterface {
    HB_INTERFACE(IQDNetworkConnectionOptions, "{CD56A638-E81C-4A22-9151-FE6964C22BBA}")
    virtual QString ProxyHost() = 0;
    // The port as decimal text.
    virtual QString ProxyPort() = 0;
    virtual QString ProxyUserName() = 0;
    // In clear: for the connection only, never for a log or a message.
    virtual QString ProxyPassword() = 0;
};

struct IQDELPConnectionOptions : virtual IInterface {
    HB_INTERFACE(IQDELPConnectionOptions, "{B7FC5FD5-3F32-49E6-9A17-4A2D971F0243}")
    // Forwarder or BehalfOfFromShipment.
    virtual bool BehalfOfFromShipment() = 0;
    virtual QString UserName() = 0;
    // In clear: for the connection only, never for a log or a message.
    virtual QString UserPassword() = 0;
};
