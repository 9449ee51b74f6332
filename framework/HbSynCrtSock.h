#pragma once
// Proxy credentials carried in the one proxy text of the HTTP client
// ("user:password@host:port"), the client that hands them to the proxy
// only, and the decoding of request error messages.

#include "framework/MsgHttp.h"

// "" when host is blank; else host[:port], preceded by "user:password@"
// when either is given. A user name or password holding "@" or ":" cannot
// be carried.
RawUTF8 ProxyNameEncode(const RawUTF8& host, const RawUTF8& port, const RawUTF8& user, const RawUTF8& password);
// Splits at the first "@" (credentials before, address after) and the
// credentials at their first ":". True when proxyName is not empty.
bool ProxyNameDecode(const RawUTF8& proxyName, RawUTF8& host, RawUTF8& user, RawUTF8& password);

// "<module> error <code> (<text>)" anywhere after the first word: the code
// and the text without its parentheses.
bool ParseRequestErrorMessage(const QString& text, int& code, QString& message);

// Strips the credentials from the proxy text for the connection and gives
// them to the proxy only (proxy user name and password of each request). The
// proxy text keeps the credentials between requests.
class TWinHTTPWithProxyAuth : public TWinHTTP {
    HB_CLASS(TWinHTTPWithProxyAuth, TWinHTTP)
public:
    using TWinHTTP::TWinHTTP;

protected:
    void InternalConnect(uint32_t connectTimeout, uint32_t sendTimeout, uint32_t receiveTimeout) override;
    void InternalCreateRequest(const RawUTF8& method, const RawUTF8& url) override;
};
