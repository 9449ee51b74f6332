/*
 * Sends requests to the ELP service over HTTP or HTTPS and turns the answers into records, raw
 * documents or an error record. TELPB2BConnection holds the client, the token and the domain, and
 * its Call is the one place where a request leaves. A connection first reads a token; Call then
 * adds it to the requests that follow. The package classes build query strings and go through
 * CallJSON, which parses the answer, or CallRaw, which hands the bytes over. Packages of one
 * connection write to the same FLastCallResult, so it must be read before the next call replaces
 * it. Buffers with passwords or tokens are sized in advance and wiped after use.
 */
#include "enote/service/HbELPPKPCargo.Api.h"

#include "framework/HbFileProcesses.h"
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>

namespace {

// HeaderJoin: an empty side adds nothing.
void HeaderJoin(RawUTF8& lines, const RawUTF8& more)
{
    // Returning early keeps an empty addition from leaving a bare CRLF, which would read as an
    // empty header line.
    if (more.isEmpty())
        return;
    // The separator goes between lines only, so the joined text never gets a CRLF of its own at
    // the end.
    if (!lines.isEmpty())
        lines += "\r\n";
    lines += more;
}

// Transport failures in the system's words: with a code when the client's
// message carries one.
[[noreturn]] void RaiseTransportError(const QString& clientMessage)
{
    // Both are filled by ParseRequestErrorMessage and are used only when it returns true;
    // otherwise the client's message is shown whole and the exception is a different type.
    int code = 0;
    QString text;
    if (ParseRequestErrorMessage(clientMessage, code, text))
        throw HbException(QStringLiteral("Podczas komunikacji z systemem ELP wystąpił błąd kod: %1:\r\n\r\n%2")
                              .arg(code)
                              .arg(text));
    throw ESynException(QStringLiteral("Podczas komunikacji z systemem ELP wystąpił błąd: %1").arg(clientMessage));
}

// A failure the server gave no reason for still says what happened.
void StatusAsReason(TELPCallResult& result, uint32_t status)
{
    // Reasons that came with the answer win. With status 200 nothing is added, even if the list is
    // empty.
    if (status == 200 || !result.errors.isEmpty())
        return;
    // A 503 without a readable reason gives one entry, "HTTP 503", so callers can show errors
    // without treating this case apart.
    TELPInfoRec reason;
    reason.message = "HTTP " + RawUTF8::number(status);
    result.errors.append(reason);
}

// A token goes into a header line of every later request: only printable
// ASCII (no CR or LF that could start a line of its own), of bounded length.
bool ValidToken(const RawUTF8& token)
{
    // An empty token is refused as well, since Call takes an empty FToken to mean that there is no
    // token to send.
    if (token.isEmpty() || token.size() > ELPTokenMaxLength)
        return false;
    // The cast to uchar matters where char is signed: byte 0xC4 would be negative there, and only
    // as 196 does it fail the upper bound as intended.
    for (char c : token)
        if (uchar(c) < 0x20 || uchar(c) > 0x7E)
            return false;
    return true;
}

// The pieces of a host address as the constructor needs them: the first three go to the HTTP
// client, and Path is kept to be put before each function name.
struct TELPHostParts {
    bool Https = true;
    RawUTF8 Server;
    // 0 means that the address gave no usable port.
    int Port = 0;
    RawUTF8 Path;  // as given, "" or beginning with "/"
};

// scheme://host[:port][/path]; without a scheme the address is https.
TELPHostParts SplitHostName(const RawUTF8& hostName)
{
    // Traced for "host:8443/b2b": no scheme, so Https stays true; the slash cuts off Path "/b2b";
    // the colon gives Port 8443 and leaves Server "host".
    TELPHostParts parts;
    RawUTF8 rest = hostName.trimmed();
    const qsizetype schemeEnd = rest.indexOf("://");
    if (schemeEnd >= 0) {
        // Only the exact scheme "http", in any letter case, turns encryption off; an unknown
        // scheme counts as https.
        parts.Https = rest.left(schemeEnd).toLower() != "http";
        rest = rest.mid(schemeEnd + 3);
    }
    // The scheme has to be gone by now, or its own slashes would be taken for the start of the
    // path.
    const qsizetype slash = rest.indexOf('/');
    RawUTF8 authority = slash < 0 ? rest : rest.left(slash);
    parts.Path = slash < 0 ? RawUTF8() : rest.mid(slash);
    // "[v6]:port" or "host:port"
    const qsizetype close = authority.lastIndexOf(']');
    // The last colon is a port separator only when it stands after the closing bracket. In
    // "[::1]:8443" the bracket is at 4 and the colon at 5, so a port follows; in "[::1]" the colon
    // at 3 belongs to the address. Without brackets close is -1 and a colon anywhere qualifies.
    const qsizetype colon = authority.lastIndexOf(':');
    if (colon > close) {
        bool ok = false;
        const int port = authority.mid(colon + 1).toInt(&ok);
        // Text that is no number from 1 to 65535 is not cut off: it stays in Server and Port stays
        // 0.
        if (ok && port > 0 && port < 65536) {
            parts.Port = port;
            authority.truncate(colon);
        }
    }
    parts.Server = authority;
    return parts;
}

} // namespace

// ---------------------------------------------------------------- TELPB2BConnection

TELPB2BConnection::TELPB2BConnection(const RawUTF8& hostName, uint32_t timeOut, const RawUTF8& proxyHost,
                                     const RawUTF8& proxyPort, const RawUTF8& proxyUserName,
                                     const RawUTF8& proxyPassword, const RawUTF8& extraCAFile)
    : FHostName(hostName)
{
    // The address is split once here; FHostName keeps the text as given, for the error messages
    // and for the http check in ReadTokenByForm.
    const TELPHostParts parts = SplitHostName(hostName);
    FPathPrefix = parts.Path;
    // the client shares this text (with the proxy password) until the destructor wipes it
    FRestClient = std::make_unique<TWinHTTPWithProxyAuth>(
        parts.Server, parts.Port, parts.Https, ProxyNameEncode(proxyHost, proxyPort, proxyUserName, proxyPassword),
        RawUTF8(), timeOut, timeOut, timeOut);
    // Set before the constructor ends, so the first request already runs with the extra CA file.
    FRestClient->SetExtraCAFile(extraCAFile);
}

// Wipes the secrets while the client still exists: members are destroyed only after this body, so
// ProxyName() can still be asked.
TELPB2BConnection::~TELPB2BConnection()
{
    ELPWipe(FToken);
    // the proxy text holds the proxy password; a shared copy wipes it in place
    RawUTF8 proxy = FRestClient->ProxyName();
    ELPWipe(proxy);
}

// The parameters header and data work both ways: they bring the extra request lines and the body,
// and leave with the answer's header and body. When an exception is thrown both keep what the
// caller put in. Any status other than 407 is returned, not raised, so callers must check it
// themselves.
uint32_t TELPB2BConnection::Call(const RawUTF8& type, const RawUTF8& function, const RawUTF8& params, RawUTF8& header,
                                 RawUTF8& data, const RawUTF8& dataType, bool useToken)
{
    // the older token request carries the password in the query
    RawUTF8 url;
    // The extra 1 is for the slash put between prefix and function. The exact size keeps append
    // from moving the text to a new buffer and leaving a password behind in the old one.
    url.reserve(FPathPrefix.size() + function.size() + params.size() + 1);
    url.append(FPathPrefix).append('/').append(function).append(params);
    // sized once for every line, so the token is never left in a grown-out buffer
    RawUTF8 lines;
    // The 128 bytes cover the fixed texts, such as the 22 characters of "Authorization: Bearer ",
    // the X-Domain line and the line breaks. A new fixed line must still fit in them.
    lines.reserve(FToken.size() + header.size() + dataType.size() + 128);
    // Asking for the token before one has been read is allowed: the request then goes out without
    // an Authorization line, which is what the first token request relies on.
    if (useToken && !FToken.isEmpty())
        lines.append("Authorization: Bearer ").append(FToken);
    // FDomain changes only when a token is accepted, so this line follows the domain of the
    // current token and not the one being asked for.
    if (FDomain == edLOC)
        HeaderJoin(lines, "X-Domain: " + ELPDomainText(edLOC));
    HeaderJoin(lines, header);
    // A content type may bring lines of its own (the upload's Content-Length,
    // which the client sets itself from the body).
    RawUTF8 contentType = dataType;
    // For "multipart/form-data; boundary=X", CRLF, "Content-Length: 120", the first line becomes
    // the content type and the second is dropped. Any other further line would move to the request
    // headers.
    if (contentType.contains('\n')) {
        const QList<RawUTF8> extra = dataType.split('\n');
        // Splitting at LF leaves the CR at the end of each piece; trimming removes it, so that no
        // stray CR gets into a header.
        contentType = extra.first().trimmed();
        for (qsizetype i = 1; i < extra.size(); ++i) {
            const RawUTF8 line = extra[i].trimmed();
            if (!line.toLower().startsWith("content-length:"))
                HeaderJoin(lines, line);
        }
    }
    // The answer is received into separate variables, so header and data change only after the
    // request has succeeded.
    RawUTF8 outHeader, outData;
    int status = 0;
    try {
        status = FRestClient->Request(url, type, lines, data, contentType, outHeader, outData);
    } catch (const EWinHTTPCancelled&) {
        // the user stopped it: no transport error to report
        ELPWipe(lines);
        ELPWipe(url);
        throw;
    } catch (const EWinHTTP& e) {
        ELPWipe(lines);
        ELPWipe(url);
        // RaiseTransportError does not return, so the code below the handlers runs only when
        // Request came back normally.
        RaiseTransportError(e.Message());
    }
    ELPWipe(lines);
    ELPWipe(url);
    // The proxy refused our credentials: the answer is the proxy's, not the carrier's.
    if (status == 407)
        RaiseTransportError(QStringLiteral("proxy error 407 (Proxy Authentication Required)"));
    // From here on the caller's data no longer refers to the request body. A caller that has to
    // wipe the body it sent needs its own shared copy, as ReadTokenByForm keeps.
    header = outHeader;
    data = outData;
    return uint32_t(status);
}

// Takes over a token answered with status 200. A token that fails the check raises an exception
// before any field is touched, so an earlier token and its domain stay in force.
void TELPB2BConnection::TokenAccepted(RawUTF8& body, TELPDomain domain)
{
    if (!ValidToken(body)) {
        // The size is read before the wipe because the message reports it; the content itself is
        // never shown.
        const qsizetype size = body.size();
        ELPWipe(body);
        throw HbException(QStringLiteral("Podczas łączenia z serwerem: %1 wystąpił błąd:\r"
                                         "Serwer zwrócił nieprawidłowy token (%2 bajtów).")
                              .arg(QString::fromUtf8(FHostName))
                              .arg(size));
    }
    // The old token is wiped before the assignment, which would otherwise only let go of its
    // buffer with the text still in it.
    ELPWipe(FToken);
    FToken = body;
    // Drops the caller's share of the buffer, leaving the token to FToken: wiping in place through
    // a second copy would destroy the stored token as well.
    body = RawUTF8();
    // Token and domain change together, because Call picks the X-Domain line by FDomain.
    FDomain = domain;
}

// Asks for a token with the credentials in a form body; only the domain goes into the query.
// Returns crsOk with the token stored, or crsError with the reasons in FLastCallResult. An answer
// that cannot be read raises an exception, as does a failed transport. On success FLastCallResult
// is left as it was.
TELPCallResultStatus TELPB2BConnection::ReadTokenByForm(const RawUTF8& userName, const RawUTF8& password,
                                                        TELPDomain domain)
{
    // Encoding keeps a "&", "=" or "%" inside a name or password from being taken for form syntax:
    // the password "a&b" travels as "a%26b".
    RawUTF8 user = ELPUrlEncode(userName);
    RawUTF8 pass = ELPUrlEncode(password);
    RawUTF8 body;
    // one buffer, sized once, so no stray copy of the password is left behind
    body.reserve(user.size() + pass.size() + 32);
    // The two fixed texts take 9 and 10 characters, 19 in all, so the 32 spare bytes are enough
    // and the buffer does not grow.
    body.append("username=").append(user).append("&password=").append(pass);
    ELPWipe(user);
    ELPWipe(pass);
    RawUTF8 sent = body;  // shares the buffer: wiped in place after the call
    RawUTF8 header = "accept: application/json";
    uint32_t status = 0;
    try {
        // The variable body goes in as the form and comes back as the answer: the token on 200,
        // otherwise an error text.
        status = Call("POST", "api/b2b/user/token", "?domain=" + ELPDomainText(domain), header, body,
                      "application/x-www-form-urlencoded", true);
    } catch (...) {
        ELPWipe(sent);
        throw;
    }
    // Wiped on the normal path too, and before the answer is looked at, because the steps below
    // can throw.
    ELPWipe(sent);
    if (status == 200) {
        TokenAccepted(body, domain);
        return crsOk;
    }
    TELPCallResult answer;
    // An empty answer cannot be parsed as JSON, so it skips the parser and the status alone
    // becomes the reason.
    if (body.isEmpty()) {
        TokenRefused(answer, status);
        return crsError;
    }
    if (!ELPRecordLoadJSON(answer, body)) {
        QString message = QStringLiteral("Podczas łączenia z serwerem: %1 wystąpił błąd:\rBłąd podczas deserializacji danych: %2")
                              .arg(QString::fromUtf8(FHostName), ELPQuoteBody(body));
        // An answer that is not the expected JSON may come from using plain http, so the message
        // then adds a hint to check the connection settings.
        if (FHostName.trimmed().toLower().startsWith("http:"))
            message += QStringLiteral("\r\rWykryto próbę użycia protokołu: http zamiast oczekiwanego protokołu: https.\r"
                                      "Sprawdź czy ustawienia połączenia z systemem ELP są poprawne.");
        throw HbException(message);
    }
    TokenRefused(answer, status);
    return crsError;
}

// Records why no token was given. The copy comes first: StatusAsReason adds "HTTP n" only if the
// copied record has no errors, and copying afterwards would overwrite that entry.
void TELPB2BConnection::TokenRefused(const TELPCallResult& answer, uint32_t status)
{
    FLastCallResult = answer;
    StatusAsReason(FLastCallResult, status);
}

// The same exchange as ReadTokenByForm, but as a GET with name, password and domain in the query,
// for servers that TokenByFormSupportedFor rules out. An error body that is not valid JSON raises
// through ELPRecordLoadJSONOrRaise, and an empty one leaves only the status as the reason.
TELPCallResultStatus TELPB2BConnection::ReadTokenByQuery(const RawUTF8& userName, const RawUTF8& password,
                                                         TELPDomain domain)
{
    RawUTF8 user = ELPUrlEncode(userName);
    RawUTF8 pass = ELPUrlEncode(password);
    const RawUTF8 domainText = ELPDomainText(domain);
    RawUTF8 query;
    query.reserve(user.size() + pass.size() + domainText.size() + 40);
    // The fixed texts take 10, 10 and 8 characters, 28 in all, which fits the 40 reserved.
    query.append("?username=").append(user).append("&password=").append(pass).append("&domain=").append(domainText);
    ELPWipe(user);
    ELPWipe(pass);
    RawUTF8 header, body;
    uint32_t status = 0;
    try {
        status = Call("GET", "api/b2b/user/token", query, header, body, "*/*", true);
    } catch (...) {
        // Call wipes the url it built, but that is a copy of this text, so the query needs a wipe
        // of its own on both paths.
        ELPWipe(query);
        throw;
    }
    ELPWipe(query);
    if (status == 200) {
        TokenAccepted(body, domain);
        return crsOk;
    }
    TELPCallResult answer;
    if (!body.isEmpty())
        ELPRecordLoadJSONOrRaise(answer, body);
    TokenRefused(answer, status);
    return crsError;
}

// The plain connection sends the form without asking for the server's version;
// TELPB2BConnection_340 makes that choice first.
TELPCallResultStatus TELPB2BConnection::ReadToken(const RawUTF8& userName, const RawUTF8& password,
                                                  TELPDomain domain)
{
    return ReadTokenByForm(userName, password, domain);
}

// Returns the server's version text, or an empty one for any status but 200. A transport failure
// still raises, so an empty result means that the server answered without giving a version.
RawUTF8 TELPB2BConnection::Version()
{
    RawUTF8 header, data;
    const uint32_t status = Call("GET", "api/b2b/admin/env/version", RawUTF8(), header, data, "*.*", true);
    return status == 200 ? data : RawUTF8();
}

// Only stores the values and sends nothing. They matter to later calls made in the edCLT domain
// without an explicit behalfOf.
void TELPB2BConnection::SetBehalfOf(const QString& countryCode, const QString& regon, int32_t organizationalUnit)
{
    FBehalfOf.countryCode = countryCode.toUtf8();
    FBehalfOf.identifier = regon.toUtf8();
    FBehalfOf.organizationalUnit = organizationalUnit;
}

// The package receives this connection and the address of its FLastCallResult, so what a package
// call reports can be read from the connection. That address lies inside the connection and is
// valid only as long as the connection is; the same holds for the three methods below.
IPtr<IELPB2BDictionaries> TELPB2BConnection::Dictionaries()
{
    return IPtr<IELPB2BDictionaries>(new TELPB2BDictionariesPackage(IPtr<IELPB2BConnection>(this), &FLastCallResult));
}

IPtr<IELPB2BShipment> TELPB2BConnection::Shipment()
{
    return IPtr<IELPB2BShipment>(new TELPB2BShipmentPackage(IPtr<IELPB2BConnection>(this), &FLastCallResult));
}

IPtr<IELPB2BShipmentGroups> TELPB2BConnection::ShipmentGroups()
{
    return IPtr<IELPB2BShipmentGroups>(
        new TELPB2BShipmentGroupPackage(IPtr<IELPB2BConnection>(this), &FLastCallResult));
}

IPtr<IELPB2BReports> TELPB2BConnection::ShipmentsReports()
{
    return IPtr<IELPB2BReports>(new TELPB2BShipmentsReportPackage(IPtr<IELPB2BConnection>(this), &FLastCallResult));
}

// ---------------------------------------------------------------- TELPB2BConnection_340

bool TELPB2BConnection_340::TokenByFormSupportedFor(const RawUTF8& version)
{
    // Traced for "3.4.0 beta": the text is cut at the blank to "3.4.0", which is older than 3.5.0,
    // so the result is false and the query is used. "3.5.0" compares equal and gives true.
    QString text = QString::fromUtf8(version);
    const qsizetype blank = text.indexOf(u' ');
    if (blank >= 0)
        text.truncate(blank);
    // An empty version, which is also what Version() returns on a refused request, selects the
    // form, and so does one that cannot be parsed. The query, with the password in the address, is
    // used only when the server is known to be older.
    if (text.isEmpty())
        return true;
    const THbFileVersionInfo server(text);
    if (!server.CheckInfo())
        return true;
    // the reference 3.5.0 given to the server's version: crLess means the server is newer
    const THbFileVersionCompareResult c =
        server.CompareVersion(QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("0"), QString());
    return c == crEqual || c == crLess;
}

// Costs one request to the server at each call, since the version is not stored.
bool TELPB2BConnection_340::TokenByFormSupported()
{
    return TokenByFormSupportedFor(Version());
}

// Two requests are made here: the version is asked for first, then the token in the way that
// version supports. A transport failure in the first one raises before any credentials are sent.
TELPCallResultStatus TELPB2BConnection_340::ReadToken(const RawUTF8& userName, const RawUTF8& password,
                                                      TELPDomain domain)
{
    if (TokenByFormSupported())
        return ReadTokenByForm(userName, password, domain);
    return ReadTokenByQuery(userName, password, domain);
}

// ---------------------------------------------------------------- factory and options

IPtr<IELPB2BConnection> TELPB2BConnectionFactory::Produce(const QString& hostName, uint32_t timeOut,
                                                          const QString& proxyHost, const QString& proxyPort,
                                                          const QString& proxyUserName, const QString& proxyPassword)
{
    // toUtf8 makes a new buffer, so wiping it below does not touch the caller's proxyPassword.
    RawUTF8 password = proxyPassword.toUtf8();
    IPtr<IELPB2BConnection> connection(new TELPB2BConnection_340(hostName.toUtf8(), timeOut, proxyHost.toUtf8(),
                                                                 proxyPort.toUtf8(), proxyUserName.toUtf8(), password,
                                                                 FExtraCAFile.toUtf8()));
    ELPWipe(password);
    return connection;
}

// Creates a connection and, if a user name is given, logs in at once. A refused login does not
// raise: the connection comes back all the same, and the reason is in its last call result.
// Exceptions from ReadToken pass through, and the caller then gets no connection.
IPtr<IELPB2BConnection> TELPB2BConnectionFactory::Produce(const QString& hostName, const QString& userName,
                                                          const QString& password, TELPDomain domain, uint32_t timeOut,
                                                          const QString& proxyHost, const QString& proxyPort,
                                                          const QString& proxyUserName, const QString& proxyPassword)
{
    IPtr<IELPB2BConnection> connection =
        Produce(hostName, timeOut, proxyHost, proxyPort, proxyUserName, proxyPassword);
    // Without a user name no request is made, and the caller has to read a token later.
    if (!userName.isEmpty()) {
        // A separate UTF-8 copy that can be wiped without touching the caller's password; both
        // ways out of ReadToken wipe it.
        RawUTF8 secret = password.toUtf8();
        try {
            connection->ReadToken(userName.toUtf8(), secret, domain);
        } catch (...) {
            ELPWipe(secret);
            throw;
        }
        ELPWipe(secret);
    }
    return connection;
}

// Clears both passwords from memory before their buffers are released.
TELPSystemConnectionOptionsData::~TELPSystemConnectionOptionsData()
{
    ELPWipe(FProxyPassword);
    ELPWipe(FUserPassword);
}

void TELPSystemConnectionOptionsData::SetProxyPassword(const QString& value)
{
    // Strings can share one buffer, and the wipe works in place. If value shares the stored
    // buffer, as when the current password is set again, wiping would destroy the text about to be
    // stored; equal data pointers reveal that case.
    if (FProxyPassword.constData() != value.constData())
        ELPWipe(FProxyPassword);
    FProxyPassword = value;
}

void TELPSystemConnectionOptionsData::SetUserPassword(const QString& value)
{
    // The same guard as in SetProxyPassword: the old text is wiped only if the new value does not
    // live in the same buffer.
    if (FUserPassword.constData() != value.constData())
        ELPWipe(FUserPassword);
    FUserPassword = value;
}

// ---------------------------------------------------------------- packages

RawUTF8 TELPB2BPackageBase::QueryText(const RawUTF8& parts)
{
    // The part builders end each pair with "&", so they can be joined in any mix without checking
    // which is last. The one left over at the end is cut here: "shipmentId=5&" becomes
    // "?shipmentId=5". No parts at all give a bare "?".
    RawUTF8 p = parts;
    if (p.endsWith('&'))
        p.chop(1);
    return '?' + p;
}

// Builds pairs only for the keys that are set. With station "12" and nothing else the result is
// "keyStation=12&"; with no key set it is empty.
RawUTF8 TELPB2BPackageBase::KeyParts(const TELPShipmentKeys& keys)
{
    RawUTF8 parts;
    if (!keys.keyAdministration.isEmpty())
        parts += "keyAdministration=" + ELPUrlEncode(keys.keyAdministration) + '&';
    if (!keys.keyStation.isEmpty())
        parts += "keyStation=" + ELPUrlEncode(keys.keyStation) + '&';
    if (!keys.keySendNumber.isEmpty())
        parts += "keySendNumber=" + ELPUrlEncode(keys.keySendNumber) + '&';
    // A date value of 0 or below counts as not set and is left out.
    if (keys.keySendDate.Value > 0)
        parts += "keySendDate=" + ELPUrlEncode(ELPDateToStr(keys.keySendDate).toUtf8()) + '&';
    return parts;
}

// Adds the pair even for an empty id; a caller for whom the id is optional must check first, as
// Upload does.
RawUTF8 TELPB2BPackageBase::IdPart(const RawUTF8& shipmentId)
{
    return "shipmentId=" + ELPUrlEncode(shipmentId) + '&';
}

// Chooses for whom the call is made: an explicit value wins in any domain, otherwise the
// connection's own value is used in the edCLT domain, and elsewhere the parameter is left out.
RawUTF8 TELPB2BPackageBase::BehalfOfPart(const RawUTF8& behalfOf)
{
    if (!behalfOf.isEmpty())
        return "behalfOf=" + ELPUrlEncode(behalfOf) + '&';
    // AsTextEncoded goes in without ELPUrlEncode; encoding it here again would turn each "%" into
    // "%25".
    if (FConnection->CurrentDomain() == edCLT)
        return "behalfOf=" + FConnection->CurrentBehalfOf().AsTextEncoded() + '&';
    return RawUTF8();
}

// Makes one call and parses the answer into a T. The by-value data is the request body on the way
// in and the answer on the way out, so the caller's text stays unchanged. If the answer cannot be
// parsed an exception leaves before FLastCallResult is written, which then still describes the
// previous call.
template <class T>
uint32_t TELPB2BPackageBase::CallJSON(const RawUTF8& type, const RawUTF8& function, const RawUTF8& params,
                                      RawUTF8 data, const RawUTF8& dataType, T& answer)
{
    RawUTF8 header;
    const uint32_t status = FConnection->Call(type, function, params, header, data, dataType, true);
    // Reset first, so that an empty body leaves the default values and nothing from an earlier use
    // of the record.
    answer = T{};
    if (!data.isEmpty())
        ELPRecordLoadJSONOrRaise(answer, data);
    *FLastCallResult = answer;
    // Runs after the answer's common part has been copied to the shared record; in the other order
    // the copy would erase the added reason.
    StatusAsReason(*FLastCallResult, status);
    return status;
}

// Reads the shared record, so it must be called right after CallJSON with that call's status. Any
// status but 200 is an error whatever the body says; with 200 the record decides, so a 200 can
// still end as crsError.
TELPCallResultStatus TELPB2BPackageBase::ResultOf(uint32_t status) const
{
    return status != 200 ? crsError : FLastCallResult->Status();
}

// For answers that are documents and not JSON. On 200 the bytes go to data unparsed; otherwise the
// body is read as an error record and data keeps its former content.
TELPCallResultStatus TELPB2BPackageBase::CallRaw(const RawUTF8& function, const RawUTF8& params, RawUTF8& data)
{
    RawUTF8 header, body;
    const uint32_t status = FConnection->Call("GET", function, params, header, body, RawUTF8(), true);
    if (status == 200) {
        // The record must be cleared here, because no answer is parsed that would replace the
        // errors of an earlier call.
        FLastCallResult->Clear();
        FLastCallResult->resultCode = status;
        data = body;
        return crsOk;
    }
    TELPCallResult answer;
    if (!body.isEmpty())
        ELPRecordLoadJSONOrRaise(answer, body);
    *FLastCallResult = answer;
    StatusAsReason(*FLastCallResult, status);
    // Set last, so the HTTP status replaces any resultCode that came in the error body.
    FLastCallResult->resultCode = status;
    return crsError;
}

// ---------------------------------------------------------------- shipments

TELPCallResultStatus TELPB2BShipmentPackage::Read(const TELPShipmentKeys& keys, TELPDataType dataType, RawUTF8& data)
{
    // This call takes no behalfOf from its caller, so the empty argument leaves BehalfOfPart with
    // only the connection's own value, in the edCLT domain.
    return CallRaw("api/b2b/shipment/read",
                   QueryText(KeyParts(keys) + "type=" + ELPDataTypeText(dataType) + '&' + BehalfOfPart(RawUTF8())),
                   data);
}

// Shared by both PDF overloads, which differ only in how the note is named: by its keys or by its
// id. The ready "&"-ended pairs come in as keyOrIdParts; the other calls with two overloads work
// the same way.
TELPCallResultStatus TELPB2BShipmentPackage::PDFCall(const RawUTF8& keyOrIdParts, RawUTF8& data,
                                                     TELPPrintType printType, const RawUTF8& behalfOf)
{
    return CallRaw("api/b2b/shipment/read/pdf",
                   QueryText(keyOrIdParts + "duplicate=" + ELPPrintTypeText(printType) + '&' + BehalfOfPart(behalfOf)),
                   data);
}

TELPCallResultStatus TELPB2BShipmentPackage::PDF(const TELPShipmentKeys& keys, RawUTF8& data, TELPPrintType printType,
                                                 const RawUTF8& behalfOf)
{
    return PDFCall(KeyParts(keys), data, printType, behalfOf);
}

TELPCallResultStatus TELPB2BShipmentPackage::PDF(const RawUTF8& shipmentId, RawUTF8& data, TELPPrintType printType,
                                                 const RawUTF8& behalfOf)
{
    return PDFCall(IdPart(shipmentId), data, printType, behalfOf);
}

TELPCallResultStatus TELPB2BShipmentPackage::AttachmentsCall(const RawUTF8& keyOrIdParts,
                                                             QList<TELPShipmentAttachmentItem>& items,
                                                             const RawUTF8& behalfOf)
{
    TELPShipmentAttachments answer;
    const uint32_t status = CallJSON("GET", "api/b2b/shipment/read/attachments",
                                     QueryText(keyOrIdParts + BehalfOfPart(behalfOf)), RawUTF8(), RawUTF8(), answer);
    // ResultOf reads the record CallJSON has just filled. The resultCode stays as the answer gave
    // it here, while StatusCall replaces it with the HTTP status.
    const TELPCallResultStatus result = ResultOf(status);
    // The list is replaced on any result but crsError, so after a failure the caller still has its
    // old items.
    if (result != crsError)
        items = answer.attachmentsItems;
    return result;
}

TELPCallResultStatus TELPB2BShipmentPackage::Attachments(const TELPShipmentKeys& keys,
                                                         QList<TELPShipmentAttachmentItem>& items,
                                                         const RawUTF8& behalfOf)
{
    return AttachmentsCall(KeyParts(keys), items, behalfOf);
}

TELPCallResultStatus TELPB2BShipmentPackage::Attachments(const RawUTF8& shipmentId,
                                                         QList<TELPShipmentAttachmentItem>& items,
                                                         const RawUTF8& behalfOf)
{
    return AttachmentsCall(IdPart(shipmentId), items, behalfOf);
}

// Fetches one attachment as raw bytes, picked by its orderNumber within the note.
TELPCallResultStatus TELPB2BShipmentPackage::AttachmentCall(const RawUTF8& keyOrIdParts, int32_t orderNumber,
                                                            RawUTF8& data, const RawUTF8& behalfOf)
{
    return CallRaw("api/b2b/shipment/read/attachment",
                   QueryText(keyOrIdParts + "orderNumber=" + RawUTF8::number(orderNumber) + '&' +
                             BehalfOfPart(behalfOf)),
                   data);
}

TELPCallResultStatus TELPB2BShipmentPackage::Attachment(const TELPShipmentKeys& keys, int32_t orderNumber,
                                                        RawUTF8& data, const RawUTF8& behalfOf)
{
    return AttachmentCall(KeyParts(keys), orderNumber, data, behalfOf);
}

TELPCallResultStatus TELPB2BShipmentPackage::Attachment(const RawUTF8& shipmentId, int32_t orderNumber,
                                                        RawUTF8& data, const RawUTF8& behalfOf)
{
    return AttachmentCall(IdPart(shipmentId), orderNumber, data, behalfOf);
}

TELPCallResultStatus TELPB2BShipmentPackage::StatusCall(const RawUTF8& keyOrIdParts, TELPShipmentStatus& status,
                                                        const RawUTF8& behalfOf)
{
    TELPShipmentStatusResult answer;
    const uint32_t http = CallJSON("GET", "api/b2b/shipment/status", QueryText(keyOrIdParts + BehalfOfPart(behalfOf)),
                                   RawUTF8(), RawUTF8(), answer);
    // Written before ResultOf, which asks this same record for its Status(); keep this order here
    // and in the methods below.
    FLastCallResult->resultCode = http;
    const TELPCallResultStatus result = ResultOf(http);
    if (result != crsError)
        status = answer.ohptShipmentStatusItem;
    return result;
}

TELPCallResultStatus TELPB2BShipmentPackage::Status(const TELPShipmentKeys& keys, TELPShipmentStatus& status,
                                                    const RawUTF8& behalfOf)
{
    return StatusCall(KeyParts(keys), status, behalfOf);
}

TELPCallResultStatus TELPB2BShipmentPackage::Status(const RawUTF8& shipmentId, TELPShipmentStatus& status,
                                                    const RawUTF8& behalfOf)
{
    return StatusCall(IdPart(shipmentId), status, behalfOf);
}

// A refusal can come as another HTTP status or as errors in a 200 answer; ResultOf covers both, so
// the return value is what tells whether the note was deleted.
TELPCallResultStatus TELPB2BShipmentPackage::Delete(const RawUTF8& shipmentId, const RawUTF8& behalfOf)
{
    TELPShipmentDeleteResult answer;
    const uint32_t http = CallJSON("DELETE", "api/b2b/shipment/delete",
                                   QueryText(IdPart(shipmentId) + BehalfOfPart(behalfOf)), RawUTF8(), RawUTF8(),
                                   answer);
    FLastCallResult->resultCode = http;
    return ResultOf(http);
}

// Builds the upload body: the note's XML as the first part, then one part for each file that could
// be read. The content type is returned with a second line, Content-Length, which Call splits off
// again.
void TELPB2BShipmentPackage::EncodeMultipart(const RawUTF8& shipmentXml, const QStringList& attachmentFileNames,
                                             RawUTF8& body, RawUTF8& contentType)
{
    struct Part {
        RawUTF8 name, fileName, type, content;
    };
    QList<Part> parts;
    parts.append({"shipment", "shipment.xml", "text/xml", shipmentXml});
    const QMimeDatabase mime;
    for (const QString& fileName : attachmentFileNames) {
        QFile file(fileName);
        // A file that cannot be opened is left out without an error, and so is one that is empty
        // or fails while being read. The upload then goes on with fewer attachments than names
        // given.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray content = file.readAll();
        if (content.isEmpty() || file.error() != QFileDevice::NoError)
            continue;
        // a name that could end the header line or its quotes is escaped as browsers do
        RawUTF8 shortName = QFileInfo(fileName).fileName().toUtf8();
        shortName.replace("\"", "%22").replace("\r", "%0D").replace("\n", "%0A");
        // The type is judged from both the name and the content, so the bytes are passed along as
        // well.
        parts.append({"attachments", shortName, mime.mimeTypeForFileNameAndData(fileName, content).name().toUtf8(),
                      content});
    }
    if (parts.isEmpty())
        throw ESynException(QStringLiteral("Wystąpił błąd podczas operacji enkodowania danych listu."));

    RawUTF8 boundary;
    do {
        // Three 32-bit numbers are 12 bytes, which Base64 turns into exactly 16 characters without
        // "=" padding. The draw is repeated until there is no "/" in the text.
        quint32 random[3];
        QRandomGenerator::system()->fillRange(random, 3);
        boundary = QByteArray(reinterpret_cast<const char*>(random), sizeof(random)).toBase64();
    } while (boundary.contains('/'));

    body.clear();
    for (const Part& p : parts) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + p.name + '"';
        if (!p.fileName.isEmpty())
            body += "; filename=\"" + p.fileName + '"';
        body += "\r\n";
        if (!p.type.isEmpty())
            body += "Content-Type: " + p.type + "\r\n";
        // The empty line ends the part's headers; without it the content would be read as more
        // header lines.
        body += "\r\n";
        body += p.content;
        body += "\r\n";
    }
    // The closing delimiter has two more dashes at its end and marks that no part follows.
    body += "--" + boundary + "--\r\n";
    // The size is taken only now, after the closing delimiter, so that it counts the whole body.
    contentType = "multipart/form-data; boundary=" + boundary + "\r\nContent-Length: " + RawUTF8::number(body.size());
}

// Sends a new note, or an update if shipmentId is not empty. The id parameter is both input and
// output.
TELPCallResultStatus TELPB2BShipmentPackage::Upload(RawUTF8& shipmentId, TStream& xml,
                                                    const QStringList& attachmentFileNames, const RawUTF8& behalfOf)
{
    // Reads from the stream's current position, not from its start: with size 500 and position 100
    // the last 400 bytes are sent. A stream already at its end gives an empty XML part.
    const int64_t left = xml.Size() - xml.Position();
    const RawUTF8 shipmentXml = left > 0 ? xml.ReadBytes(left) : RawUTF8();
    RawUTF8 body, contentType;
    EncodeMultipart(shipmentXml, attachmentFileNames, body, contentType);
    // The id is sent only for an update. For a new note outside edCLT and without behalfOf no
    // pairs remain and the query is just "?".
    const RawUTF8 parts = (shipmentId.isEmpty() ? RawUTF8() : IdPart(shipmentId)) + BehalfOfPart(behalfOf);
    TELPShipmentUploadResult answer;
    const uint32_t http = CallJSON("POST", "api/b2b/shipment/upload", QueryText(parts), body, contentType, answer);
    FLastCallResult->resultCode = http;
    const TELPCallResultStatus result = ResultOf(http);
    // an answer without an id leaves the caller's (an update keeps its note's id)
    if (result != crsError && !answer.shipmentId.isEmpty())
        shipmentId = answer.shipmentId.toUtf8();
    return result;
}

namespace {

// A new id at each call. To repeat a request under the same id, a caller must use the overloads
// that accept correlationId.
RawUTF8 NewCorrelationId()
{
    return GUIDToString(CreateGUID()).toUpper().toUtf8();
}

} // namespace

// Posts a receipt for the note named by keys. On any result but crsError item takes the entry from
// the answer; otherwise it is left alone.
TELPCallResultStatus TELPB2BShipmentPackage::Receipt(const TELPShipmentKeys& keys, TDateTime dateTime,
                                                     const RawUTF8& correlationId, TELPShipmentReceiptItem& item,
                                                     const QString& name)
{
    TELPShipmentReceipt request;
    request.correlationId = QString::fromUtf8(correlationId);
    request.issueDate = ELPDateToStr(dateTime);
    request.keyAdministration = QString::fromUtf8(keys.keyAdministration);
    // An unset date becomes an empty string, by the same rule as in KeyParts; formatting the value
    // 0 would send a real but wrong date.
    request.keySendDate = keys.keySendDate.Value > 0 ? ELPDateToStr(keys.keySendDate) : QString();
    request.keySendNumber = QString::fromUtf8(keys.keySendNumber);
    request.keyStation = QString::fromUtf8(keys.keyStation);
    request.name = name;
    TELPShipmentReceiptResponse answer;
    // The keys travel in the JSON body, so the query carries behalfOf at most.
    const uint32_t http = CallJSON("POST", "api/b2b/shipment/save/receipt", QueryText(BehalfOfPart(RawUTF8())),
                                   ELPRecordSaveJSON(request), "application/json", answer);
    FLastCallResult->resultCode = http;
    const TELPCallResultStatus result = ResultOf(http);
    if (result != crsError)
        item = answer.receiptItem;
    return result;
}

TELPCallResultStatus TELPB2BShipmentPackage::Receipt(const TELPShipmentKeys& keys, TDateTime dateTime,
                                                     TELPShipmentReceiptItem& item, const QString& name)
{
    return Receipt(keys, dateTime, NewCorrelationId(), item, name);
}

// Built like Receipt, but the date is formatted with ELPDateTimeToStr and the answer has no item:
// the outcome is the return value and the shared record.
TELPCallResultStatus TELPB2BShipmentPackage::Acceptance(const TELPShipmentKeys& keys, TDateTime dateTime,
                                                        const RawUTF8& correlationId)
{
    TELPShipmentAcceptance request;
    request.correlationId = QString::fromUtf8(correlationId);
    request.date = ELPDateTimeToStr(dateTime);
    request.keyAdministration = QString::fromUtf8(keys.keyAdministration);
    request.keySendDate = keys.keySendDate.Value > 0 ? ELPDateToStr(keys.keySendDate) : QString();
    request.keySendNumber = QString::fromUtf8(keys.keySendNumber);
    request.keyStation = QString::fromUtf8(keys.keyStation);
    TELPCallResult answer;
    const uint32_t http = CallJSON("POST", "api/b2b/shipment/save/acceptance", QueryText(BehalfOfPart(RawUTF8())),
                                   ELPRecordSaveJSON(request), "application/json", answer);
    FLastCallResult->resultCode = http;
    return ResultOf(http);
}

TELPCallResultStatus TELPB2BShipmentPackage::Acceptance(const TELPShipmentKeys& keys, TDateTime dateTime)
{
    return Acceptance(keys, dateTime, NewCorrelationId());
}

// ---------------------------------------------------------------- groups

TELPCallResultStatus TELPB2BShipmentGroupPackage::Save(TDateTime dateTime, const RawUTF8& administration,
                                                       const RawUTF8& stationNumber, const QStringList& shipmentIds,
                                                       RawUTF8& groupId, const RawUTF8& behalfOf)
{
    TELPGroupSave request;
    // Each save gets its own id and the caller cannot supply one, so repeating a save sends it
    // under a different id.
    request.correlationId = QString::fromUtf8(NewCorrelationId());
    request.date = ELPDateTimeToStr(dateTime);
    request.placeCreateGroupPar1 = QString::fromUtf8(administration);
    request.placeCreateGroupPar2 = QString::fromUtf8(stationNumber);
    // The ids go as one text: "12" and "15" become "12;15". They are not escaped, so an id must
    // not contain a semicolon.
    request.portalShipmentIds = shipmentIds.join(u';');
    TELPGroupSaveResponse answer;
    const uint32_t http = CallJSON("POST", "api/b2b/group/save", QueryText(BehalfOfPart(behalfOf)),
                                   ELPRecordSaveJSON(request), "application/json", answer);
    FLastCallResult->resultCode = http;
    const TELPCallResultStatus result = ResultOf(http);
    if (result != crsError)
        groupId = answer.groupId.toUtf8();
    return result;
}

TELPCallResultStatus TELPB2BShipmentGroupPackage::Status(const RawUTF8& groupId, TELPGroupStatusItem& status,
                                                         const RawUTF8& behalfOf)
{
    TELPGroupStatusResponse answer;
    const uint32_t http =
        CallJSON("GET", "api/b2b/group/status",
                 QueryText("groupId=" + ELPUrlEncode(groupId) + '&' + BehalfOfPart(behalfOf)), RawUTF8(), RawUTF8(),
                 answer);
    FLastCallResult->resultCode = http;
    const TELPCallResultStatus result = ResultOf(http);
    // As with notes, the caller's status is overwritten only when the call did not end in
    // crsError.
    if (result != crsError)
        status = answer.item;
    return result;
}

// Goes through CallRaw because the answer is the document itself; JSON is expected only when the
// status is not 200.
TELPCallResultStatus TELPB2BShipmentGroupPackage::PDF(const RawUTF8& groupId, RawUTF8& data, const RawUTF8& behalfOf)
{
    return CallRaw("api/b2b/group/pdf", QueryText("groupId=" + ELPUrlEncode(groupId) + '&' + BehalfOfPart(behalfOf)),
                   data);
}

TELPCallResultStatus TELPB2BShipmentGroupPackage::Delete(const RawUTF8& groupId, const RawUTF8& behalfOf)
{
    TELPCallResult answer;
    // The DELETE has an empty body although it names a content type; the group is chosen by the
    // query alone.
    const uint32_t http =
        CallJSON("DELETE", "api/b2b/group", QueryText("groupId=" + ELPUrlEncode(groupId) + '&' + BehalfOfPart(behalfOf)),
                 RawUTF8(), "application/json", answer);
    FLastCallResult->resultCode = http;
    return ResultOf(http);
}

// ---------------------------------------------------------------- searches

template <class R, class I>
TELPCallResultStatus TELPB2BShipmentsReportPackage::Search(TDateTime from, TDateTime to, const char* type,
                                                           QList<I>& items)
{
    // This query is complete as built, with "?" in front and no "&" at the end, so it does not
    // pass through QueryText.
    RawUTF8 query = "?registerStartDate=" + ELPUrlEncode(ELPDateToStr(from).toUtf8()) +
                    "&registerEndDate=" + ELPUrlEncode(ELPDateToStr(to).toUtf8()) + "&type=" + type;
    // The pair is added by hand because BehalfOfPart would put its "&" at the end and not in
    // front.
    if (FConnection->CurrentDomain() == edCLT)
        query += "&behalfOf=" + FConnection->CurrentBehalfOf().AsTextEncoded();
    R answer;
    const uint32_t http = CallJSON("GET", "api/b2b/search/shipment", query, RawUTF8(), RawUTF8(), answer);
    FLastCallResult->resultCode = http;
    const TELPCallResultStatus result = ResultOf(http);
    if (result != crsError)
        items = answer.items;
    return result;
}

TELPCallResultStatus TELPB2BShipmentsReportPackage::ShipmentsAwaiting(TDateTime from, TDateTime to,
                                                                      QList<TELPShipmentRegItem>& items)
{
    return Search<TELPShipmentsReg>(from, to, "reg", items);
}

TELPCallResultStatus TELPB2BShipmentsReportPackage::ShipmentsNotified(TDateTime from, TDateTime to,
                                                                      QList<TELPShipmentAdviceItem>& items)
{
    return Search<TELPShipmentsAdvice>(from, to, "advice", items);
}

TELPCallResultStatus TELPB2BShipmentsReportPackage::ShipmentsSent(TDateTime from, TDateTime to,
                                                                  QList<TELPShipmentInItem>& items)
{
    return Search<TELPShipmentsIn>(from, to, "in", items);
}

// ---------------------------------------------------------------- dictionaries

template <class T>
TELPCallResultStatus TELPB2BDictionariesPackage::Data(const RawUTF8& code, TDateTime from, QList<T>& items)
{
    TELPDictionaryDataResult<T> answer;
    const uint32_t http = CallJSON("GET", "api/b2b/dictionary/" + code,
                                   "?date=" + ELPUrlEncode(ELPDateToStr(from).toUtf8()), RawUTF8(), RawUTF8(), answer);
    const TELPCallResultStatus result = ResultOf(http);
    if (result != crsError)
        items = answer.items;
    return result;
}

TELPCallResultStatus TELPB2BDictionariesPackage::DictionaryData(TDateTime from, TELPDictionaryGeneral dictionary,
                                                                QList<TELPDictionaryGeneralItem>& items)
{
    // The general dictionaries share one item type, so here the code comes from the enum; the
    // methods below each fix one code for their own item type. Code and type must match, as the
    // compiler cannot check that pairing.
    return Data(ELPDictionaryGeneralCode(dictionary), from, items);
}

TELPCallResultStatus TELPB2BDictionariesPackage::DictionaryDataUTILengthCodes(
    TDateTime from, QList<TELPDictionaryUTILengthCodeItem>& items)
{
    return Data("24", from, items);
}

TELPCallResultStatus TELPB2BDictionariesPackage::DictionaryDataRIDCommodity(
    TDateTime from, QList<TELPDictionaryRIDCommodityItem>& items)
{
    return Data("100", from, items);
}

TELPCallResultStatus TELPB2BDictionariesPackage::DictionaryDataSidings(TDateTime from,
                                                                       QList<TELPDictionarySidingItem>& items)
{
    return Data("101", from, items);
}

TELPCallResultStatus TELPB2BDictionariesPackage::DictionaryDataBorderPoints(
    TDateTime from, QList<TELPDictionaryBorderPointItem>& items)
{
    return Data("102", from, items);
}

TELPCallResultStatus TELPB2BDictionariesPackage::DictionaryDataAdditionalCharges(
    TDateTime from, QList<TELPDictionaryAdditionalChargeItem>& items)
{
    return Data("103", from, items);
}

TELPCallResultStatus TELPB2BDictionariesPackage::DictionaryDataTariffs(TDateTime from,
                                                                       QList<TELPDictionaryTariffItem>& items)
{
    return Data("104", from, items);
}

TELPCallResultStatus TELPB2BDictionariesPackage::DictionaryDataFrighters(TDateTime from,
                                                                         QList<TELPDictionaryFrighterItem>& items)
{
    return Data("105", from, items);
}

TELPCallResultStatus TELPB2BDictionariesPackage::DictionaryDataSMGSBorderPoints(
    TDateTime from, QList<TELPDictionarySMGSBorderPointItem>& items)
{
    return Data("106", from, items);
}

TELPCallResultStatus TELPB2BDictionariesPackage::DictionaryDataWagonOwners(
    TDateTime from, QList<TELPDictionaryWagonOwnerItem>& items)
{
    return Data("107", from, items);
}

TELPCallResultStatus TELPB2BDictionariesPackage::DictionaryDataWagonAdministrations(
    TDateTime from, QList<TELPDictionaryWagonAdministrationItem>& items)
{
    return Data("108", from, items);
}

TELPCallResultStatus TELPB2BDictionariesPackage::DictionaryDataSMGSCommodities(
    TDateTime from, QList<TELPDictionarySMGSCommodityItem>& items)
{
    return Data("109", from, items);
}

TELPCallResultStatus TELPB2BDictionariesPackage::DictionaryDataCIMSMGSBorderStations(
    TDateTime from, QList<TELPDictionaryCIMSMGSBorderStationItem>& items)
{
    return Data("116", from, items);
}

// Without a code in the path the answer is a list of dictionary codes and not of items. The list
// in codes is replaced only when the call did not end in crsError.
TELPCallResultStatus TELPB2BDictionariesPackage::DictionariesChanged(TDateTime from, QStringList& codes)
{
    TELPDictionariesResult answer;
    const uint32_t http = CallJSON("GET", "api/b2b/dictionary", "?date=" + ELPUrlEncode(ELPDateToStr(from).toUtf8()),
                                   RawUTF8(), RawUTF8(), answer);
    const TELPCallResultStatus result = ResultOf(http);
    if (result != crsError)
        codes = answer.codes;
    return result;
}
