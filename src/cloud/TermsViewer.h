// TZelmoraSyncViewTermsForm: the modal viewer of the cloud's terms of
// service. It downloads the terms, an RTF document, on a thread of its own
// from the address the core library gives for the cloud instance, and shows
// their text. OK (accept) is enabled only once the terms are shown.
//
// The download always verifies the server's certificate, accepts only an
// https address (or plain http on this machine), a 2xx answer that starts
// with "{\rtf" and at most MaxTermsBytes; anything else shows a clear error
// in the viewer and leaves OK disabled.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QTextBrowser;

inline constexpr qsizetype MaxTermsBytes = 2 * 1024 * 1024;

// The readable text of an RTF document: groups of destinations ("\*",
// font and colour tables, pictures) are skipped, "\par" and "\line" break
// lines, "\tab" is a tab, "\'hh" and "\uN" give their characters.
QString RtfToPlainText(const QByteArray &rtf);

// Checks a downloaded answer: empty when it is acceptable terms, otherwise
// the message to show.
QString CheckTermsAnswer(long status, const QByteArray &body);

class TZelmoraSyncViewTermsForm : public QDialog {
    Q_OBJECT

public:
    TZelmoraSyncViewTermsForm(const QString &cloudInstanceUUID, QWidget *parent = nullptr);

    // Shows terms or an error; the download's hand-back, public for tests.
    void ShowTerms(const QByteArray &rtf);
    void ShowError(const QString &message);
    bool CanAccept() const;

private:
    void StartDownload(const QString &url);

    QTextBrowser *FText = nullptr;
    QDialogButtonBox *FButtons = nullptr;
};
