#include "framework/MsgHttp.h"

#include <QFile>
#include <curl/curl.h>
#include <cstring>

#include <algorithm>

namespace {

thread_local THttpTransferCheck TransferCheck;

int TransferInfo(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return TransferCheck && !TransferCheck() ? 1 : 0;
}

// Initialised once for the process before the first handle.
void GlobalInit()
{
    static const bool once = (curl_global_init(CURL_GLOBAL_DEFAULT), true);
    (void)once;
}

size_t AppendTo(char* ptr, size_t size, size_t nmemb, void* userdata)
{
    static_cast<RawUTF8*>(userdata)->append(ptr, qsizetype(size * nmemb));
    return size * nmemb;
}

// Keeps the headers of the last response only (an authentication round
// trip answers more than once).
size_t HeaderTo(char* ptr, size_t size, size_t nmemb, void* userdata)
{
    auto* out = static_cast<RawUTF8*>(userdata);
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
        curl_slist_free_all(list);
    }
    void Add(const RawUTF8& line)
    {
        if (curl_slist* l = curl_slist_append(list, line.constData()))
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
        curl_easy_cleanup(static_cast<CURL*>(FSession));
}

void TWinHTTP::RaiseLastError(int code)
{
    throw EWinHTTP(QStringLiteral("libcurl error %1 (%2)")
                       .arg(code)
                       .arg(QString::fromUtf8(curl_easy_strerror(CURLcode(code)))));
}

void TWinHTTP::SetRequestOption(int option, const RawUTF8& value)
{
    CURLcode rc = curl_easy_setopt(static_cast<CURL*>(FSession), CURLoption(option), value.constData());
    if (rc != CURLE_OK)
        RaiseLastError(rc);
}

void TWinHTTP::InternalConnect(uint32_t connectTimeout, uint32_t sendTimeout, uint32_t receiveTimeout)
{
    GlobalInit();
    CURL* h = curl_easy_init();
    if (!h)
        RaiseLastError(CURLE_FAILED_INIT);
    FSession = h;
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // the proxy given here and nothing from the environment
    SetRequestOption(CURLOPT_PROXY, FProxyName);
    SetRequestOption(CURLOPT_NOPROXY, FProxyByPass);
    curl_easy_setopt(h, CURLOPT_PROXYAUTH, long(CURLAUTH_ANY));
    if (connectTimeout)
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(connectTimeout));
    // Sending and receiving time out per operation, never on the whole
    // transfer: a long upload or download goes on as long as data moves, and
    // is cut once nothing has moved for the longer of the two limits.
    if (uint32_t idle = std::max(sendTimeout, receiveTimeout)) {
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long((idle + 999) / 1000));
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
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    if (method == "HEAD")
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    else
        curl_easy_setopt(h, CURLOPT_NOBODY, 0L);
    // GET and HEAD are libcurl's own; any other method is named as given
    CURLcode rc = curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST,
                                   method == "GET" || method == "HEAD" ? nullptr : method.constData());
    if (rc != CURLE_OK)
        RaiseLastError(rc);
}

int TWinHTTP::Request(const RawUTF8& url, const RawUTF8& method, const RawUTF8& inHeader, const RawUTF8& inData,
                      const RawUTF8& inDataType, RawUTF8& outHeader, RawUTF8& outData)
{
    outHeader.clear();
    outData.clear();
    if (!FSession) {
        InternalConnect(FConnectTimeout, FSendTimeout, FReceiveTimeout);
        ApplyExtraCA();
    }
    InternalCreateRequest(method, url);
    CURL* h = static_cast<CURL*>(FSession);

    SList headers;
    for (const RawUTF8& line : inHeader.split('\n')) {
        RawUTF8 l = line.trimmed();
        if (!l.isEmpty())
            headers.Add(l);
    }
    if (!inData.isEmpty() || (method != "GET" && method != "HEAD")) {
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(inData.size()));
        // not copied: the body may hold a password, and inData outlives the transfer
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, inData.constData());
        if (!inDataType.isEmpty())
            headers.Add("Content-Type: " + inDataType);
    }
    headers.Add("Expect:");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.list);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &AppendTo);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &outData);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &HeaderTo);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &outHeader);

    if (TransferCheck) {
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &TransferInfo);
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    } else {
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 1L);
    }
    CURLcode rc = curl_easy_perform(h);
    if (rc == CURLE_ABORTED_BY_CALLBACK) {
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, static_cast<const char*>(nullptr));
        throw EWinHTTPCancelled(QStringLiteral("libcurl error %1 (%2)").arg(int(rc)).arg(QString::fromUtf8(curl_easy_strerror(rc))));
    }
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, static_cast<const char*>(nullptr));
    long status = 0;
    if (rc != CURLE_OK) {
        // a proxy refusing a tunnel answers like any other server
        long connectCode = 0;
        curl_easy_getinfo(h, CURLINFO_HTTP_CONNECTCODE, &connectCode);
        if (connectCode >= 400)
            return int(connectCode);
        RaiseLastError(rc);
    }
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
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
    if (curl_easy_getinfo(h, CURLINFO_CAINFO, &systemBundle) == CURLE_OK && systemBundle) {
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
    curl_blob blob{bundle.data(), size_t(bundle.size()), CURL_BLOB_COPY};
    const CURLcode rc = curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &blob);
    if (rc != CURLE_OK)
        RaiseLastError(rc);
}

THttpTransferCheckScope::THttpTransferCheckScope(THttpTransferCheck ACheck) : FPrevious(std::move(TransferCheck))
{
    TransferCheck = std::move(ACheck);
}

THttpTransferCheckScope::~THttpTransferCheckScope()
{
    TransferCheck = std::move(FPrevious);
}
