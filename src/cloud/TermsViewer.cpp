/*
 * Fetches a cloud's terms of service on a detached thread, checks the answer, reduces the RTF to
 * plain text and shows it in a dialog. The constructor asks for the address and starts the
 * download only if the address passes its checks. The worker hands its result to the main thread,
 * where it ends in ShowTerms or ShowError. Those two also switch the OK button, whose enabled
 * state is the only record of whether the terms can be accepted.
 */
#include "TermsViewer.h"

#include "CCZelmora.h"
#include "CloudLinks.h"
#include "ZSYHttp.h"
#include "Localization.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <thread>

namespace {

// Control words whose group holds no readable text.
bool isDestination(const QByteArray &word)
{
    static const QByteArray skipped[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "footer",
                                         "listtable", "listoverridetable", "generator", "themedata", "latentstyles"};
    for (const QByteArray &name : skipped)
        if (word == name)
            return true;
    return false;
}

} // namespace

QString RtfToPlainText(const QByteArray &rtf)
{
    QString text;
    // Per group: whether its text is skipped.
    QList<bool> skip{false};
    qsizetype i = 0;
    const qsizetype n = rtf.size();
    bool firstInGroup = false;
    while (i < n) {
        const char c = rtf[i];
        if (c == '{') {
            // A nested group starts with its parent's flag, so everything inside a skipped table
            // stays skipped; the closing brace brings back the outer state.
            skip.append(skip.last());
            firstInGroup = true;
            ++i;
            continue;
        }
        if (c == '}') {
            // The bottom entry survives surplus closing braces, so skip.last() always has an
            // element to read.
            if (skip.size() > 1)
                skip.removeLast();
            firstInGroup = false;
            ++i;
            continue;
        }
        if (c == '\\' && i + 1 < n) {
            const char next = rtf[i + 1];
            if (next == '\\' || next == '{' || next == '}') {
                if (!skip.last())
                    text += QLatin1Char(next);
                i += 2;
            } else if (next == '*') {
                skip.last() = true;
                i += 2;
            } else if (next == '\'' && i + 3 < n) {
                // Two hex digits give one Latin-1 character: \'e9 becomes 233, an e with an acute
                // accent. Invalid digits are consumed without output.
                bool ok = false;
                const int code = rtf.mid(i + 2, 2).toInt(&ok, 16);
                if (ok && !skip.last())
                    text += QChar::fromLatin1(char(code));
                i += 4;
            } else if (QChar::fromLatin1(next).isLetter()) {
                qsizetype j = i + 1;
                while (j < n && QChar::fromLatin1(rtf[j]).isLetter())
                    ++j;
                const QByteArray word = rtf.mid(i + 1, j - i - 1);
                qsizetype k = j;
                if (k < n && (rtf[k] == '-' || QChar::fromLatin1(rtf[k]).isDigit()))
                    ++k;
                while (k < n && QChar::fromLatin1(rtf[k]).isDigit())
                    ++k;
                const QByteArray parameter = rtf.mid(j, k - j);
                if (k < n && rtf[k] == ' ')
                    ++k;
                // A destination word counts only as the first thing in its group; the same word
                // later on is an ordinary, ignored control word.
                if (firstInGroup && isDestination(word))
                    skip.last() = true;
                else if (!skip.last()) {
                    if (word == "par" || word == "line")
                        text += QLatin1Char('\n');
                    else if (word == "tab")
                        text += QLatin1Char('\t');
                    else if (word == "u") {
                        int code = parameter.toInt();
                        if (code < 0)
                            code += 65536;
                        text += QChar(char16_t(code));
                        // The fallback character after \uN.
                        if (k < n && rtf[k] != '\\' && rtf[k] != '{' && rtf[k] != '}')
                            ++k;
                    }
                }
                i = k;
            } else {
                i += 2;
            }
            firstInGroup = false;
            continue;
        }
        // Raw line breaks in RTF source carry no meaning; only \par and \line break the text.
        if (c != '\r' && c != '\n' && !skip.last())
            text += QLatin1Char(c);
        firstInGroup = false;
        ++i;
    }
    return text.trimmed();
}

QString CheckTermsAnswer(long status, const QByteArray &body)
{
    // The first failed check gives the message. An empty 204 answer passes the status and size
    // tests but is refused for lacking the RTF opening.
    if (status < 200 || status > 299)
        return Localization::rsTermsDownloadStatus.arg(status);
    if (body.size() > MaxTermsBytes)
        return Localization::rsTermsTooLarge;
    if (!body.startsWith("{\\rtf"))
        return Localization::rsTermsNotAnswered;
    return {};
}

TZelmoraSyncViewTermsForm::TZelmoraSyncViewTermsForm(const QString &cloudInstanceUUID, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(Localization::rsZelmoraTermsOfService);
    resize(640, 520);
    auto *column = new QVBoxLayout(this);
    FText = new QTextBrowser(this);
    FText->setPlainText(Localization::rsLoading);
    column->addWidget(FText);
    FButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    FButtons->button(QDialogButtonBox::Ok)->setText(Localization::rsIAgree);
    FButtons->button(QDialogButtonBox::Ok)->setEnabled(false);
    connect(FButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(FButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(FButtons);
    // A missing core facade and an empty address both end in the "not configured" message.
    const QString url = CoreFacade ? CoreFacade->zwsObtainCloudInstanceTermsURL(cloudInstanceUUID) : QString();
    if (url.isEmpty())
        ShowError(Localization::rsTheCloudServiceIsNotConfigured);
    else if (!IsSafeCloudURL(url))
        ShowError(Localization::rsTheTermsOfServiceAddressIsNotASecureAddress);
    else
        StartDownload(url);
}

void TZelmoraSyncViewTermsForm::StartDownload(const QString &url)
{
    // The dialog can be closed while the detached thread still runs. The worker only carries this
    // pointer; it is tested and followed on the main thread.
    QPointer<TZelmoraSyncViewTermsForm> self(this);
    const QByteArray address = url.toUtf8();
    std::thread([self, address] {
        TZSYHttp http;
        http.URL = address;
        http.VerifyCACert = true;
        QByteArray body;
        QString error;
        if (!http.Init() || !http.Perform()) {
            error = Localization::rsTermsDownloadFailed
                        .arg(QString::fromUtf8(http.ErrorMsg()));
        } else {
            body = http.ReceiveStream().data();
            error = CheckTermsAnswer(http.ResponseCode(), body);
        }
        // The application object is the receiver because it outlives the dialog; naming the dialog
        // here would make the worker touch an object that may be gone.
        QMetaObject::invokeMethod(
            qApp,
            [self, body, error] {
                if (!self)
                    return;
                if (error.isEmpty())
                    self->ShowTerms(body);
                else
                    self->ShowError(error);
            },
            Qt::QueuedConnection);
    }).detach();
}

void TZelmoraSyncViewTermsForm::ShowTerms(const QByteArray &rtf)
{
    FText->setPlainText(RtfToPlainText(rtf));
    FButtons->button(QDialogButtonBox::Ok)->setEnabled(true);
}

void TZelmoraSyncViewTermsForm::ShowError(const QString &message)
{
    FText->setPlainText(message);
    FButtons->button(QDialogButtonBox::Ok)->setEnabled(false);
}

bool TZelmoraSyncViewTermsForm::CanAccept() const { return FButtons->button(QDialogButtonBox::Ok)->isEnabled(); }
