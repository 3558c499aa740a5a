#include "ZSYHttp.h"

#include "cURL.h"

#include <QMutex>

#include <sys/socket.h>

namespace {

constexpr quint32 LiveMagic = 0x5A535948; // "ZSYH"

// The one share handle of the run: cookies and TLS sessions of every handle
// the objects make themselves, under one lock whatever the data.
QMutex shareLock;

void ZSYHttpShareLock(CURL *, curl_lock_data, curl_lock_access, void *) { shareLock.lock(); }
void ZSYHttpShareUnlock(CURL *, curl_lock_data, void *) { shareLock.unlock(); }

class SharedSessions {
public:
    CURLSH *handle()
    {
        QMutexLocker locker(&m_made);
        if (!m_share && curl::curl_share_init) {
            m_share = curl::curl_share_init();
            if (m_share) {
                curl::curl_share_setopt(m_share, CURLSHOPT_LOCKFUNC, ZSYHttpShareLock);
                curl::curl_share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, ZSYHttpShareUnlock);
                curl::curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
                curl::curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
            }
        }
        return m_share;
    }
    ~SharedSessions()
    {
        // libcurl may be gone already at the program's end; then so is this.
        if (m_share && curl::curl_share_cleanup)
            curl::curl_share_cleanup(m_share);
    }

private:
    QMutex m_made;
    CURLSH *m_share = nullptr;
};

SharedSessions &sharedSessions()
{
    static SharedSessions sessions;
    return sessions;
}

curl_socket_t ZSYHttpOpenSocketCallback(void *socketTarget, curlsocktype, curl_sockaddr *address)
{
    const curl_socket_t socket = ::socket(address->family, address->socktype, address->protocol);
    static_cast<std::atomic<curl_socket_t> *>(socketTarget)->store(socket);
    return socket;
}

} // namespace

size_t ZSYHttpWriteCallback(char *data, size_t size, size_t count, void *object)
{
    auto *http = static_cast<TZSYHttp *>(object);
    if (!http || http->FMagic != LiveMagic)
        return 0;
    const qint64 wanted = qint64(size * count);
    if (http->FReceiveStream.size() + wanted > http->MaxReceiveBytes) {
        http->SetError(701, "WriteCallBack error");
        return 0;
    }
    const qint64 written = http->FReceiveStream.write(data, wanted);
    if (written != wanted) {
        http->SetError(701, "WriteCallBack error");
        return written < 0 ? 0 : size_t(written);
    }
    return size_t(written);
}

int ZSYHttpProgressCallback(void *object, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto *http = static_cast<TZSYHttp *>(object);
    if (!http || http->FMagic != LiveMagic)
        return 0;
    return http->FCancel.load() ? 1 : 0;
}

TZSYHttp::TZSYHttp(CURL *Curl) : FMagic(LiveMagic)
{
    if (Curl) {
        FCurl = Curl;
    } else if (curl::curl_easy_init) {
        FCurl = curl::curl_easy_init();
        FCurlOwner = FCurl != nullptr;
        if (FCurl)
            if (CURLSH *share = sharedSessions().handle())
                curl::curl_easy_setopt(FCurl, CURLOPT_SHARE, share);
    }
    FReceiveStream.setBuffer(&FReceived);
    FReceiveStream.open(QIODevice::ReadWrite);
}

TZSYHttp::~TZSYHttp()
{
    // The per-request lists go with the object whether or not the caller
    // cleaned up.
    TZSYHttp::CleanUp();
    FReceiveStream.close();
    if (FCurlOwner && FCurl && curl::curl_easy_cleanup)
        curl::curl_easy_cleanup(FCurl);
    FMagic = 0;
}

QBuffer &TZSYHttp::GetReceiveStream() { return FReceiveStream; }

void TZSYHttp::SetError(qint32 number, const QByteArray &message)
{
    FErrorNo = number;
    FErrorMsg = message;
}

bool TZSYHttp::SetCurlError(CURLcode code, const char *step)
{
    if (code == CURLE_OK)
        return true;
    const char *text = curl::curl_easy_strerror ? curl::curl_easy_strerror(code) : "";
    SetError(500 + qint32(code), QByteArray(step) + ": " + QByteArray(text ? text : ""));
    return false;
}

bool TZSYHttp::Init()
{
    // The lists of an earlier request go now rather than leak; the method
    // and content type the caller set for this one stay.
    FreeRequestLists();
    FReceived.clear();
    FReceiveStream.seek(0);
    FErrorNo = 0;
    FErrorMsg.clear();
    FCancel.store(false);
    if (!FCurl) {
        SetError(500, "Can not initializes curl");
        return false;
    }
    if (!FCurlOwner)
        curl::curl_easy_reset(FCurl);
    const QByteArray lines[] = {
        "Expect:",
        // libcurl drops a header whose value is empty unless it is written
        // with a semicolon; an empty user agent is still sent.
        UserAgent.isEmpty() ? QByteArray("User-Agent;") : "User-Agent: " + UserAgent,
        "Pragma: no-cache",
        "Cache-Control: no-cache, no-store, must-revalidate",
        "Connection: Keep-Alive",
        "Proxy-Connection: Keep-Alive",
    };
    for (const QByteArray &line : lines)
        FSList = curl::curl_slist_append(FSList, line.constData());
    if (HTTPMethod == "POST" && !ContentType.isEmpty())
        FSList = curl::curl_slist_append(FSList, ("Content-Type: " + ContentType).constData());
    return true;
}

// Multipart forms are the older libcurl interface that the bound entries
// offer; libcurl marks it deprecated.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
bool TZSYHttp::AddFormContent(const QByteArray &Name, const QByteArray &Content)
{
    const CURLFORMcode code =
        curl::curl_formadd(&FFirstPost, &FLastPost, CURLFORM_COPYNAME, Name.constData(), CURLFORM_COPYCONTENTS,
                           Content.constData(), CURLFORM_CONTENTSLENGTH, long(Content.size()), CURLFORM_END);
    if (code != CURL_FORMADD_OK) {
        SetError(600 + qint32(code), "curl_formadd error");
        return false;
    }
    return true;
}

bool TZSYHttp::ApplyOptions()
{
    auto set = [this](CURLoption option, const char *name, auto value) {
        return SetCurlError(curl::curl_easy_setopt(FCurl, option, value), name);
    };
    // An empty text means "none" to libcurl only as nil for some options;
    // texts are always passed as given, so an empty one is an empty value.
    if (HTTPMethod == "POST") {
        if (!set(CURLOPT_POST, "CURLOPT_POST", 1L) || !set(CURLOPT_HTTPPOST, "CURLOPT_HTTPPOST", FFirstPost))
            return false;
    } else if (!set(CURLOPT_POST, "CURLOPT_POST", 0L) || !set(CURLOPT_HTTPGET, "CURLOPT_HTTPGET", 1L)) {
        return false;
    }
    if (!set(CURLOPT_CONNECTTIMEOUT, "CURLOPT_CONNECTTIMEOUT", 20L) ||
        !set(CURLOPT_URL, "CURLOPT_URL", URL.constData()))
        return false;
    FCurlSocket.store(CURL_SOCKET_BAD);
    if (!set(CURLOPT_OPENSOCKETFUNCTION, "CURLOPT_OPENSOCKETFUNCTION", ZSYHttpOpenSocketCallback) ||
        !set(CURLOPT_OPENSOCKETDATA, "CURLOPT_OPENSOCKETDATA", static_cast<void *>(&FCurlSocket)))
        return false;
    if (!set(CURLOPT_WRITEFUNCTION, "CURLOPT_WRITEFUNCTION", ZSYHttpWriteCallback) ||
        !set(CURLOPT_WRITEDATA, "CURLOPT_WRITEDATA", static_cast<void *>(this)))
        return false;
    if (!set(CURLOPT_NOPROGRESS, "CURLOPT_NOPROGRESS", 0L) ||
        !set(CURLOPT_XFERINFODATA, "CURLOPT_XFERINFODATA", static_cast<void *>(this)) ||
        !set(CURLOPT_XFERINFOFUNCTION, "CURLOPT_XFERINFOFUNCTION", ZSYHttpProgressCallback))
        return false;
    if (!HTTPBody.isEmpty()) {
        if (!set(CURLOPT_POSTFIELDSIZE, "CURLOPT_POSTFIELDSIZE", long(HTTPBody.size())) ||
            !set(CURLOPT_POSTFIELDS, "CURLOPT_POSTFIELDS", HTTPBody.constData()))
            return false;
    }
    if (!set(CURLOPT_ACCEPT_ENCODING, "CURLOPT_ACCEPT_ENCODING", "gzip,deflate") ||
        !set(CURLOPT_HTTPHEADER, "CURLOPT_HTTPHEADER", FSList) || !set(CURLOPT_TIMEOUT, "CURLOPT_TIMEOUT", 0L))
        return false;
    if (!set(CURLOPT_LOW_SPEED_LIMIT, "CURLOPT_LOW_SPEED_LIMIT", 1L) ||
        !set(CURLOPT_LOW_SPEED_TIME, "CURLOPT_LOW_SPEED_TIME", StallSeconds) ||
        !set(CURLOPT_MAXFILESIZE_LARGE, "CURLOPT_MAXFILESIZE_LARGE", curl_off_t(MaxReceiveBytes)))
        return false;
    if (Use_PasswordAuth) {
        if (!set(CURLOPT_HTTPAUTH, "CURLOPT_HTTPAUTH", long(CURLAUTH_ANY)) ||
            !set(CURLOPT_USERNAME, "CURLOPT_USERNAME", Auth_username.constData()) ||
            !set(CURLOPT_PASSWORD, "CURLOPT_PASSWORD", Auth_password.constData()))
            return false;
    }
    if (Use_CertAuth) {
        if (!set(CURLOPT_SSLCERT, "CURLOPT_SSLCERT", ClientCert.constData()) ||
            !set(CURLOPT_SSLKEY, "CURLOPT_SSLKEY", ClientKey.constData()) ||
            !set(CURLOPT_KEYPASSWD, "CURLOPT_KEYPASSWD", Passphrase.constData()))
            return false;
    }
    if (!set(CURLOPT_SSL_VERIFYPEER, "CURLOPT_SSL_VERIFYPEER", VerifyCACert ? 1L : 0L) ||
        !set(CURLOPT_SSL_VERIFYHOST, "CURLOPT_SSL_VERIFYHOST", VerifyCACert ? 2L : 0L))
        return false;
    if (VerifyCACert && !CACert.isEmpty() && !set(CURLOPT_CAINFO, "CURLOPT_CAINFO", CACert.constData()))
        return false;
    if (Use_Proxy) {
        if (!set(CURLOPT_PROXYTYPE, "CURLOPT_PROXYTYPE", long(Proxy_type)) ||
            !set(CURLOPT_PROXY, "CURLOPT_PROXY", Proxy_host.constData()) ||
            !set(CURLOPT_PROXYPORT, "CURLOPT_PROXYPORT", long(Proxy_port)) ||
            !set(CURLOPT_PROXYAUTH, "CURLOPT_PROXYAUTH", long(CURLAUTH_ANY)) ||
            !set(CURLOPT_PROXYUSERNAME, "CURLOPT_PROXYUSERNAME", Proxy_username.constData()) ||
            !set(CURLOPT_PROXYPASSWORD, "CURLOPT_PROXYPASSWORD", Proxy_password.constData()))
            return false;
    }
    if (!FCookieFile.isEmpty()) {
        if (!set(CURLOPT_COOKIEFILE, "CURLOPT_COOKIEFILE", FCookieFile.constData()) ||
            !set(CURLOPT_COOKIEJAR, "CURLOPT_COOKIEJAR", FCookieFile.constData()))
            return false;
    }
    return true;
}
#pragma GCC diagnostic pop

bool TZSYHttp::Perform()
{
    if (!FCurl) {
        SetError(500, "Can not initializes curl");
        return false;
    }
    // A request whose proxy, credentials or certificate settings could not
    // be applied is not sent at all.
    if (!ApplyOptions())
        return false;
    const bool performed = SetCurlError(curl::curl_easy_perform(FCurl), "curl_easy_perform");
    FCurlSocket.store(CURL_SOCKET_BAD);
    if (!performed)
        return false;
    if (!CheckResponse())
        return false;
    FReceiveStream.seek(0);
    return AfterPerform();
}

bool TZSYHttp::CheckResponse()
{
    long code = 0;
    if (!SetCurlError(curl::curl_easy_getinfo(FCurl, CURLINFO_RESPONSE_CODE, &code), "curl_easy_getinfo"))
        return false;
    FResponseCode = code;
    if (code >= 400)
        FErrorNo = qint32(code);
    return true;
}

bool TZSYHttp::AfterPerform() { return true; }

void TZSYHttp::CleanUp()
{
    HTTPMethod.clear();
    ContentType.clear();
    FResponseCode = 0;
    FreeRequestLists();
}

void TZSYHttp::FreeRequestLists()
{
    if (FSList && curl::curl_slist_free_all)
        curl::curl_slist_free_all(FSList);
    FSList = nullptr;
    if (FFirstPost && curl::curl_formfree)
        curl::curl_formfree(FFirstPost);
    FFirstPost = nullptr;
    FLastPost = nullptr;
}

void TZSYHttp::Stop()
{
    FCancel.store(true);
    // Shut down rather than close: libcurl still owns the descriptor and
    // closes it itself, and a closed number could meanwhile be reused.
    const curl_socket_t socket = FCurlSocket.load();
    if (socket != CURL_SOCKET_BAD)
        ::shutdown(socket, SHUT_RDWR);
}

bool TZSYHttp::Read(void *Buffer, qint64 Count)
{
    if (Count < 0 || FReceiveStream.size() - FReceiveStream.pos() < Count) {
        SetError(703, "Received stream is not complete");
        return false;
    }
    const qint64 got = FReceiveStream.read(static_cast<char *>(Buffer), Count);
    if (got != Count) {
        SetError(702, "Read error on received stream: " + FReceiveStream.errorString().toLocal8Bit());
        return false;
    }
    return true;
}

bool TZSYHttp::ReadBlockLength(qint64 &length, bool allowEmptyMark, bool &empty)
{
    empty = false;
    quint8 lead = 0;
    if (!Read(&lead, 1))
        return false;
    if (lead == 254) {
        quint8 bytes[4];
        if (!Read(bytes, 4))
            return false;
        length = (qint64(bytes[0]) << 24) | (qint64(bytes[1]) << 16) | (qint64(bytes[2]) << 8) | bytes[3];
    } else if (lead == 255 && allowEmptyMark) {
        empty = true;
        length = 0;
        return true;
    } else {
        length = lead;
    }
    // The length is never trusted beyond the data at hand.
    if (FReceiveStream.size() - FReceiveStream.pos() < length) {
        SetError(703, "Received stream is not complete");
        return false;
    }
    return true;
}

bool TZSYHttp::ReadBlockStr(QByteArray &str)
{
    qint64 length = 0;
    bool empty = false;
    if (!ReadBlockLength(length, false, empty))
        return false;
    str.resize(length);
    return Read(str.data(), length);
}

bool TZSYHttp::ReadBlockPChar(char *&p, qint64 &length)
{
    p = nullptr;
    length = 0;
    bool empty = false;
    if (!ReadBlockLength(length, true, empty)) {
        length = 0;
        return false;
    }
    if (empty)
        return true;
    auto buffer = std::make_unique<char[]>(size_t(length) + 1);
    if (!Read(buffer.get(), length)) {
        length = 0;
        return false;
    }
    p = buffer.release();
    return true;
}

void TZSYHttp::SetupCookies(const QByteArray &FilePath)
{
    FCookieFile = FilePath;
    if (FCurl && curl::curl_easy_setopt) {
        curl::curl_easy_setopt(FCurl, CURLOPT_COOKIEFILE, FCookieFile.constData());
        curl::curl_easy_setopt(FCurl, CURLOPT_COOKIEJAR, FCookieFile.constData());
    }
}
