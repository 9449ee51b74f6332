/*
 * Sends HTTP requests through one libcurl easy handle per TWinHTTP object and returns the status
 * code, response headers and body. The first Request creates the handle and sets its lasting
 * options; each Request then sets the URL and method, attaches headers and body, runs the transfer
 * and detaches what it lent to the handle. HTTP error statuses come back as return values, while
 * transport failures are thrown as EWinHTTP. A thread-local check, installed by
 * THttpTransferCheckScope, can cancel a running transfer from inside libcurl's progress callback.
 */
#include "framework/MsgHttp.h"

#include <QFile>
#include "platform/os/CurlLib.h"
#include <cstring>

#include <algorithm>

namespace {

// Per thread, because easy_perform runs its callbacks on the calling thread: a check cancels only
// transfers started on the thread that installed it.
thread_local THttpTransferCheck TransferCheck;

int TransferInfo(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A non-zero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which Request turns
    // into EWinHTTPCancelled. No check means carry on.
    return TransferCheck && !TransferCheck() ? 1 : 0;
}

// Initialised once for the process before the first handle.
void GlobalInit()
{
    (void)CurlLib();   // loads the library and initialises it once
}

size_t AppendTo(char* ptr, size_t size, size_t nmemb, void* userdata)
{
    // The chunk is not null-terminated, so its length must be passed; a large body arrives over
    // several calls.
    static_cast<RawUTF8*>(userdata)->append(ptr, qsizetype(size * nmemb));
    // Any other count would make libcurl fail the transfer with a write error.
    return size * nmemb;
}

// Keeps the headers of the last response only (an authentication round
// trip answers more than once).
size_t HeaderTo(char* ptr, size_t size, size_t nmemb, void* userdata)
{
    auto* out = static_cast<RawUTF8*>(userdata);
    // Each response starts with its status line, so a 407 followed by a 200 leaves only the
    // headers of the 200.
    if (size * nmemb >= 5 && qstrncmp(ptr, "HTTP/", 5) == 0)
        out->clear();
    out->append(ptr, qsizetype(size * nmemb));
    return size * nmemb;
}

// Header lines may carry a bearer token: they are overwritten before release.
struct SList {
    curl_slist* list = nullptr;
    ~SList()
    {
        for (curl_slist* l = list; l; l = l->next)
            if (l->data)
                std::memset(l->data, 0, std::strlen(l->data));
        CurlLib().slist_free_all(list);
    }
    void Add(const RawUTF8& line)
    {
        // The append returns null on failure and leaves the old list intact, so the head is
        // replaced only on success.
        if (curl_slist* l = CurlLib().slist_append(list, line.constData()))
            list = l;
    }
};

} // namespace

TWinHTTP::TWinHTTP(const RawUTF8& server, int port, bool https, const RawUTF8& proxyName, const RawUTF8& proxyByPass,
                   uint32_t connectTimeout, uint32_t sendTimeout, uint32_t receiveTimeout)
    : FProxyName(proxyName), FProxyByPass(proxyByPass), FServer(server), FPort(port), FHttps(https),
      FConnectTimeout(connectTimeout), FSendTimeout(sendTimeout), FReceiveTimeout(receiveTimeout)
{
}

TWinHTTP::~TWinHTTP()
{
    if (FSession)
        CurlLib().easy_cleanup(static_cast<CURL*>(FSession));
}

void TWinHTTP::RaiseLastError(int code)
{
    throw EWinHTTP(QStringLiteral("libcurl error %1 (%2)")
                       .arg(code)
                       .arg(QString::fromUtf8(CurlLib().easy_strerror(CURLcode(code)))));
}

void TWinHTTP::SetRequestOption(int option, const RawUTF8& value)
{
    CURLcode rc = CurlLib().easy_setopt(static_cast<CURL*>(FSession), CURLoption(option), value.constData());
    if (rc != CURLE_OK)
        RaiseLastError(rc);
}

void TWinHTTP::InternalConnect(uint32_t connectTimeout, uint32_t sendTimeout, uint32_t receiveTimeout)
{
    GlobalInit();
    CURL* h = CurlLib().easy_init();
    if (!h)
        RaiseLastError(CURLE_FAILED_INIT);
    // Stored before the options are set, so that the destructor still releases the handle if one
    // of them throws.
    FSession = h;
    // Keeps libcurl from using signals for timeouts, which would be unsafe in a multi-threaded
    // process.
    CurlLib().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // the proxy given here and nothing from the environment
    SetRequestOption(CURLOPT_PROXY, FProxyName);
    SetRequestOption(CURLOPT_NOPROXY, FProxyByPass);
    CurlLib().easy_setopt(h, CURLOPT_PROXYAUTH, long(CURLAUTH_ANY));
    if (connectTimeout)
        CurlLib().easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(connectTimeout));
    // Sending and receiving time out per operation, never on the whole
    // transfer: a long upload or download goes on as long as data moves, and
    // is cut once nothing has moved for the longer of the two limits.
    if (uint32_t idle = std::max(sendTimeout, receiveTimeout)) {
        CurlLib().easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // libcurl counts whole seconds here and 0 would switch the limit off, so milliseconds
        // round up: 1 gives 1 s, 1500 gives 2 s.
        CurlLib().easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long((idle + 999) / 1000));
    }
}

void TWinHTTP::InternalCreateRequest(const RawUTF8& method, const RawUTF8& url)
{
    CURL* h = static_cast<CURL*>(FSession);
    RawUTF8 full = (FHttps ? "https://" : "http://") + FServer;
    if (FPort > 0)
        full += ':' + RawUTF8::number(FPort);
    full += url.startsWith('/') ? url : '/' + url;
    SetRequestOption(CURLOPT_URL, full);
    // Resets the reused handle, which may still be set to POST by the previous request. It also
    // clears NOBODY, so it must come before the HEAD case.
    CurlLib().easy_setopt(h, CURLOPT_HTTPGET, 1L);
    if (method == "HEAD")
        CurlLib().easy_setopt(h, CURLOPT_NOBODY, 1L);
    else
        CurlLib().easy_setopt(h, CURLOPT_NOBODY, 0L);
    // GET and HEAD are libcurl's own; any other method is named as given
    CURLcode rc = CurlLib().easy_setopt(h, CURLOPT_CUSTOMREQUEST,
                                   method == "GET" || method == "HEAD" ? nullptr : method.constData());
    if (rc != CURLE_OK)
        RaiseLastError(rc);
}

int TWinHTTP::Request(const RawUTF8& url, const RawUTF8& method, const RawUTF8& inHeader, const RawUTF8& inData,
                      const RawUTF8& inDataType, RawUTF8& outHeader, RawUTF8& outData)
{
    outHeader.clear();
    outData.clear();
    // Later requests reuse the handle, which lets libcurl keep connections open between them.
    if (!FSession) {
        InternalConnect(FConnectTimeout, FSendTimeout, FReceiveTimeout);
        ApplyExtraCA();
    }
    InternalCreateRequest(method, url);
    CURL* h = static_cast<CURL*>(FSession);

    SList headers;
    // Trimming removes the CR of CRLF line ends: "A: 1\r\nB: 2\r\n" yields two headers, and the
    // empty tail is skipped.
    for (const RawUTF8& line : inHeader.split('\n')) {
        RawUTF8 l = line.trimmed();
        if (!l.isEmpty())
            headers.Add(l);
    }
    if (!inData.isEmpty() || (method != "GET" && method != "HEAD")) {
        // The explicit size lets a body contain zero bytes, and gives a bodiless POST a length of
        // 0.
        CurlLib().easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(inData.size()));
        // not copied: the body may hold a password, and inData outlives the transfer
        CurlLib().easy_setopt(h, CURLOPT_POSTFIELDS, inData.constData());
        if (!inDataType.isEmpty())
            headers.Add("Content-Type: " + inDataType);
    }
    // A header name without a value removes libcurl's own "Expect: 100-continue", so a larger body
    // is sent without waiting for an interim reply.
    headers.Add("Expect:");
    CurlLib().easy_setopt(h, CURLOPT_HTTPHEADER, headers.list);
    CurlLib().easy_setopt(h, CURLOPT_WRITEFUNCTION, &AppendTo);
    CurlLib().easy_setopt(h, CURLOPT_WRITEDATA, &outData);
    CurlLib().easy_setopt(h, CURLOPT_HEADERFUNCTION, &HeaderTo);
    CurlLib().easy_setopt(h, CURLOPT_HEADERDATA, &outHeader);

    if (TransferCheck) {
        CurlLib().easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &TransferInfo);
        CurlLib().easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    } else {
        // Must be set back explicitly, as an earlier request on this handle may have turned
        // progress calls on.
        CurlLib().easy_setopt(h, CURLOPT_NOPROGRESS, 1L);
    }
    CURLcode rc = CurlLib().easy_perform(h);
    if (rc == CURLE_ABORTED_BY_CALLBACK) {
        CurlLib().easy_setopt(h, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
        CurlLib().easy_setopt(h, CURLOPT_POSTFIELDS, static_cast<const char*>(nullptr));
        throw EWinHTTPCancelled(QStringLiteral("libcurl error %1 (%2)").arg(int(rc)).arg(QString::fromUtf8(CurlLib().easy_strerror(rc))));
    }
    // The list is freed when Request returns and the body belongs to the caller, so the handle
    // must not keep pointers to either.
    CurlLib().easy_setopt(h, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
    CurlLib().easy_setopt(h, CURLOPT_POSTFIELDS, static_cast<const char*>(nullptr));
    long status = 0;
    if (rc != CURLE_OK) {
        // a proxy refusing a tunnel answers like any other server
        long connectCode = 0;
        CurlLib().easy_getinfo(h, CURLINFO_HTTP_CONNECTCODE, &connectCode);
        // A proxy's 407 to CONNECT, for instance, is returned as status 407; with no such code the
        // libcurl error is thrown.
        if (connectCode >= 400)
            return int(connectCode);
        RaiseLastError(rc);
    }
    CurlLib().easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    return int(status);
}

void TWinHTTP::ApplyExtraCA()
{
    if (FExtraCAFile.isEmpty())
        return;
    CURL* h = static_cast<CURL*>(FSession);
    // the system's authorities stay trusted; the extra file is added to them
    QByteArray bundle;
    char* systemBundle = nullptr;
    if (CurlLib().easy_getinfo(h, CURLINFO_CAINFO, &systemBundle) == CURLE_OK && systemBundle) {
        QFile system(QString::fromLocal8Bit(systemBundle));
        if (system.open(QIODevice::ReadOnly))
            bundle = system.readAll() + '\n';
    }
    QFile extra(QString::fromUtf8(FExtraCAFile));
    if (!extra.open(QIODevice::ReadOnly))
        throw EWinHTTP(QStringLiteral("libcurl error %1 (CA file cannot be read: %2)")
                           .arg(int(CURLE_SSL_CACERT_BADFILE))
                           .arg(QString::fromUtf8(FExtraCAFile)));
    bundle += extra.readAll();
    // With CURL_BLOB_COPY libcurl takes its own copy, so the local bundle may go away while the
    // handle lives on.
    curl_blob blob{bundle.data(), size_t(bundle.size()), CURL_BLOB_COPY};
    const CURLcode rc = CurlLib().easy_setopt(h, CURLOPT_CAINFO_BLOB, &blob);
    if (rc != CURLE_OK)
        RaiseLastError(rc);
}

// Saves the current check before installing the new one, so scopes nest. Each must end on the
// thread that created it, innermost first.
THttpTransferCheckScope::THttpTransferCheckScope(THttpTransferCheck ACheck) : FPrevious(std::move(TransferCheck))
{
    TransferCheck = std::move(ACheck);
}

THttpTransferCheckScope::~THttpTransferCheckScope()
{
    TransferCheck = std::move(FPrevious);
}
