/*
 * Packs proxy address and credentials into one text, takes them apart again, and reads code and
 * text out of a request error message. TWinHTTPWithProxyAuth decodes FProxyName at both steps: the
 * base connects with the address alone, then each new request gets the user name and password as
 * options. That works only because the connect step puts the full text back into FProxyName before
 * it ends.
 */
#include "framework/HbSynCrtSock.h"

#include <curl/curl.h>

RawUTF8 ProxyNameEncode(const RawUTF8& host, const RawUTF8& port, const RawUTF8& user, const RawUTF8& password)
{
    if (host.trimmed().isEmpty())
        return RawUTF8();
    // One part is enough: a user name alone gives "user:@host", a password alone ":password@host".
    RawUTF8 credentials = !user.isEmpty() || !password.isEmpty() ? user + ':' + password : RawUTF8();
    RawUTF8 result = host;
    if (!port.isEmpty())
        result += ':' + port;
    if (!credentials.isEmpty())
        result = credentials + '@' + result;
    return result;
}

bool ProxyNameDecode(const RawUTF8& proxyName, RawUTF8& host, RawUTF8& user, RawUTF8& password)
{
    // Parts not found stay empty. The outputs must not be the same object as proxyName, which
    // would be emptied here before it is read.
    host.clear();
    user.clear();
    password.clear();
    const qsizetype at = proxyName.indexOf('@');
    if (at < 0) {
        host = proxyName;
    } else {
        host = proxyName.mid(at + 1);
        const RawUTF8 credentials = proxyName.left(at);
        const qsizetype colon = credentials.indexOf(':');
        if (colon < 0) {
            user = credentials;
        } else {
            user = credentials.left(colon);
            password = credentials.mid(colon + 1);
        }
    }
    return !proxyName.isEmpty();
}

bool ParseRequestErrorMessage(const QString& text, int& code, QString& message)
{
    code = 0;
    message.clear();
    const QStringList w = text.split(u' ', Qt::SkipEmptyParts);
    const int n = int(w.size());
    if (n < 4)
        return false;
    // Starts at 1 since a word must precede "error", and stops where two more words still follow.
    // "http error 12 (no route)" gives 12 and "no route".
    for (int k = 1; k <= n - 3; ++k) {
        if (w[k] != QLatin1String("error"))
            continue;
        bool ok = false;
        const int c = w[k + 1].toInt(&ok);
        if (!ok)
            continue;
        code = c;
        if (!w[k + 2].startsWith(u'('))
            continue;
        QString m = w.mid(k + 2).join(u' ');
        if (m.size() > 1) {
            if (m.startsWith(u'('))
                m.remove(0, 1);
            if (m.endsWith(u')'))
                m.chop(1);
        }
        message = m;
        return true;
    }
    return false;
}

void TWinHTTPWithProxyAuth::InternalConnect(uint32_t connectTimeout, uint32_t sendTimeout, uint32_t receiveTimeout)
{
    // the session gets the address alone; the full text is back afterwards,
    // also when the connect step fails, for the credentials of each request
    const RawUTF8 remembered = FProxyName;
    if (!remembered.isEmpty()) {
        RawUTF8 host, user, password;
        ProxyNameDecode(remembered, host, user, password);
        FProxyName = host;
    }
    try {
        TWinHTTP::InternalConnect(connectTimeout, sendTimeout, receiveTimeout);
    } catch (...) {
        FProxyName = remembered;
        throw;
    }
    FProxyName = remembered;
}

void TWinHTTPWithProxyAuth::InternalCreateRequest(const RawUTF8& method, const RawUTF8& url)
{
    // The base makes the request first; the options below are set on it.
    TWinHTTP::InternalCreateRequest(method, url);
    if (FProxyName.isEmpty())
        return;
    RawUTF8 host, user, password;
    ProxyNameDecode(FProxyName, host, user, password);
    if (user.isEmpty())
        return;
    SetRequestOption(CURLOPT_PROXYUSERNAME, user);
    if (!password.isEmpty())
        SetRequestOption(CURLOPT_PROXYPASSWORD, password);
}
