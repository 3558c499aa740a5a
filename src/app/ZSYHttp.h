// TZSYHttp: the program's own small HTTP client. One object performs one
// request at a time over libcurl (the entries bound by name in cURL.h) and
// collects the response body in memory.
//
// One object serves one thread; Stop is the only call meant for another
// thread. Errors never leave as exceptions: a failing step records ErrorNo
// and ErrorMsg and answers false. A server status of 400 or more becomes
// ErrorNo while Perform still answers true. A failure while the options are
// applied ends Perform before anything is sent, so that a request never goes
// out without its proxy, credentials or certificate settings.
//
// Every text field is a byte string handed to libcurl as a zero-terminated
// text.
#pragma once

#include <QBuffer>
#include <QByteArray>

#include <atomic>
#include <memory>

#include <curl/curl.h>

class TZSYHttp {
public:
    // With an easy handle: uses it, resets it at every Init and never frees
    // it. Without: makes one of its own that shares cookies and TLS sessions
    // with every other handle made so.
    explicit TZSYHttp(CURL *Curl = nullptr);
    virtual ~TZSYHttp();
    TZSYHttp(const TZSYHttp &) = delete;
    TZSYHttp &operator=(const TZSYHttp &) = delete;

    // ---- Request settings
    QByteArray URL;
    QByteArray HTTPMethod; // only "POST" is told apart; anything else is a GET
    QByteArray HTTPBody;   // when not empty, sent as the POST body
    QByteArray ContentType;
    QByteArray UserAgent;
    bool EncodeBase64 = false; // kept for callers; the request does not use it
    bool Use_PasswordAuth = false;
    QByteArray Auth_username;
    QByteArray Auth_password;
    bool Use_CertAuth = false;
    QByteArray ClientCert;
    QByteArray ClientKey;
    QByteArray Passphrase;
    bool VerifyCACert = false;
    QByteArray CACert;
    bool Use_Proxy = false;
    curl_proxytype Proxy_type = CURLPROXY_HTTP;
    QByteArray Proxy_host;
    qint32 Proxy_port = 0;
    QByteArray Proxy_username;
    QByteArray Proxy_password;
    // A transfer has no limit on its whole time, but one that moves no
    // byte for StallSeconds ends with libcurl's timeout, and an answer
    // larger than MaxReceiveBytes is refused (701), so that no server holds
    // a caller or its memory forever.
    long StallSeconds = 60;
    qint64 MaxReceiveBytes = 16 * 1024 * 1024;

    // ---- Outcome
    qint32 ErrorNo() const { return FErrorNo; }
    QByteArray ErrorMsg() const { return FErrorMsg; }
    long ResponseCode() const { return FResponseCode; }
    bool Cancel() const { return FCancel.load(); }
    // The response body; Read and the block readers read it from its
    // position.
    QBuffer &ReceiveStream() { return GetReceiveStream(); }

    // Prepares a request: empties the receive stream and builds the header
    // list. False (500) without an easy handle.
    bool Init();
    // Appends one multipart field; false with 600 + libcurl's form code.
    bool AddFormContent(const QByteArray &Name, const QByteArray &Content);
    // Runs the request. True when the options were applied, the transfer
    // ended and the status was read; the status then may still be an error
    // number (400 and up).
    bool Perform();
    // Clears the method and content type and frees the per-request header
    // list and form parts.
    virtual void CleanUp();
    // Aborts a running Perform from any thread.
    void Stop();
    // Exactly Count bytes from the receive stream at its position.
    bool Read(void *Buffer, qint64 Count);
    // One length-prefixed block of the received data (one length byte; 254:
    // a 4-byte big-endian length follows; 255: an empty value for
    // ReadBlockPChar).
    bool ReadBlockStr(QByteArray &str);
    // As ReadBlockStr into a new zero-filled buffer of length + 1 bytes that
    // the caller frees with delete[]; nil and 0 for an empty value.
    bool ReadBlockPChar(char *&p, qint64 &length);
    // One file serves as cookie jar and cookie file.
    void SetupCookies(const QByteArray &FilePath);

protected:
    virtual QBuffer &GetReceiveStream();
    virtual bool CheckResponse();
    virtual bool AfterPerform();
    virtual bool ApplyOptions();

    // Records a libcurl result of the named step; true when it is 0.
    bool SetCurlError(CURLcode code, const char *step);
    void SetError(qint32 number, const QByteArray &message);

private:
    friend size_t ZSYHttpWriteCallback(char *data, size_t size, size_t count, void *object);
    friend int ZSYHttpProgressCallback(void *object, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    bool ReadBlockLength(qint64 &length, bool allowEmptyMark, bool &empty);
    void FreeRequestLists();

    CURL *FCurl = nullptr;
    bool FCurlOwner = false;
    std::atomic<curl_socket_t> FCurlSocket{CURL_SOCKET_BAD};
    curl_httppost *FFirstPost = nullptr;
    curl_httppost *FLastPost = nullptr;
    curl_slist *FSList = nullptr;
    long FResponseCode = 0;
    qint32 FErrorNo = 0;
    QByteArray FErrorMsg;
    std::atomic<bool> FCancel{false};
    QByteArray FReceived;
    QBuffer FReceiveStream;
    QByteArray FCookieFile;
    // Marks live objects, so that a callback handed something else answers
    // as the transfer's end.
    quint32 FMagic;
};
