#pragma once
// The message layer's HTTP(S) client over libcurl (the stand-in of its
// WinHTTP request class). One object talks to one server, one thread at a time.

#include "framework/MsgLayer.h"

HB_DECLARE_EXCEPTION(EWinHTTP, ESynException)
// A request stopped by the transfer check of its thread.
HB_DECLARE_EXCEPTION(EWinHTTPCancelled, EWinHTTP)

#include <functional>

// A check the requests of this thread run while they wait or move data (a
// window stays responsive and its user can stop the request): false stops
// the request, which then raises EWinHTTPCancelled. One per thread at a
// time; the scope puts back the one it replaced.
using THttpTransferCheck = std::function<bool()>;
class THttpTransferCheckScope {
public:
    explicit THttpTransferCheckScope(THttpTransferCheck ACheck);
    ~THttpTransferCheckScope();
    THttpTransferCheckScope(const THttpTransferCheckScope&) = delete;
    THttpTransferCheckScope& operator=(const THttpTransferCheckScope&) = delete;

private:
    THttpTransferCheck FPrevious;
};

class TWinHTTP : public TObject {
    HB_CLASS(TWinHTTP, TObject)
public:
    // proxyName: "host[:port]" ("" = no proxy); proxyByPass: hosts reached
    // without the proxy (curl's list form; "" = none, not even localhost).
    // Timeouts in milliseconds (0 = none): connectTimeout bounds opening the
    // connection; sendTimeout and receiveTimeout bound each wait for data to
    // move (whole seconds), so a transfer of any length that keeps moving
    // completes and one that stalls is cut with EWinHTTP.
    TWinHTTP(const RawUTF8& server, int port, bool https, const RawUTF8& proxyName = RawUTF8(),
             const RawUTF8& proxyByPass = RawUTF8(), uint32_t connectTimeout = 60000, uint32_t sendTimeout = 30000,
             uint32_t receiveTimeout = 30000);
    ~TWinHTTP() override;

    // Sends method url (a path, "/..." on the server) with inHeader lines
    // (CR LF separated) and data; answers the HTTP status with the response
    // headers and body. Transport failures raise EWinHTTP
    // "libcurl error <code> (<text>)".
    int Request(const RawUTF8& url, const RawUTF8& method, const RawUTF8& inHeader, const RawUTF8& inData,
                const RawUTF8& inDataType, RawUTF8& outHeader, RawUTF8& outData);

    const RawUTF8& Server() const { return FServer; }
    int Port() const { return FPort; }
    bool Https() const { return FHttps; }
    const RawUTF8& ProxyName() const { return FProxyName; }
    const RawUTF8& ProxyByPass() const { return FProxyByPass; }
    // A PEM file of certificate authorities trusted besides the system's
    // ("" = the system's only). Takes effect when the session opens.
    void SetExtraCAFile(const RawUTF8& fileName) { FExtraCAFile = fileName; }
    const RawUTF8& ExtraCAFile() const { return FExtraCAFile; }

protected:
    // Opens the session (once, before the first request) with ProxyName as
    // the proxy server.
    virtual void InternalConnect(uint32_t connectTimeout, uint32_t sendTimeout, uint32_t receiveTimeout);
    // Prepares the request handle for one request.
    virtual void InternalCreateRequest(const RawUTF8& method, const RawUTF8& url);

    // Sets a string option of the request handle; raises EWinHTTP naming the
    // module and the error (never the value) when refused.
    void SetRequestOption(int option, const RawUTF8& value);
    // Raises EWinHTTP for a library error code.
    [[noreturn]] static void RaiseLastError(int code);

    RawUTF8 FProxyName;
    RawUTF8 FProxyByPass;
    void* FSession = nullptr;  // the libcurl easy handle

private:
    void ApplyExtraCA();

    RawUTF8 FServer;
    RawUTF8 FExtraCAFile;
    int FPort;
    bool FHttps;
    uint32_t FConnectTimeout, FSendTimeout, FReceiveTimeout;
};
