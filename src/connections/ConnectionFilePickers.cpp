// The connection editor's file and folder pickers: each file edit (the
// SQLite database file, the SSL, SSH, HTTP and Sentinel keys and
// certificates) and the settings folder get a "..." button inside the edit;
// it and a double click on the edit open the picker, whose confirmed choice
// replaces the edit's text. A cancelled picker changes nothing.
#include "Connection.h"

#include "FilePicker.h"
#include "ListMSSQLServer.h"
#include "Localization.h"
#include "ZelmoraRoutines_Controls.h"

#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QStandardPaths>

namespace {

// The "..." picture of the buttons inside the edits.
QIcon EllipsisIcon(const QWidget *AEdit)
{
    const qreal ratio = AEdit->devicePixelRatioF();
    QPixmap picture(QSize(16, 16) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(AEdit->palette().color(QPalette::Text));
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("..."));
    return QIcon(picture);
}

} // namespace

void TConnectionForm::BuildFilePickers()
{
    const auto add = [this](QLineEdit *edit, const QString &buttonName, std::function<void()> pick) {
        QAction *button = edit->addAction(EllipsisIcon(edit), QLineEdit::TrailingPosition);
        button->setObjectName(buttonName);
        connect(button, &QAction::triggered, this, [this, edit] { RunFilePicker(edit); });
        edit->installEventFilter(this);
        FFilePickers.append({edit, std::move(pick)});
    };
    // Keys and certificates: any file, no filter.
    const auto openInto = [this](QLineEdit *edit) {
        return [this, edit] {
            QString file = edit->text();
            if (PickFileInto(fpOpenFile, QString(), QString(), file, this))
                edit->setText(file);
        };
    };
    const QList<QPair<QLineEdit *, const char *>> keyFiles = {
        {edClientKey, "btClientKey"},
        {edClientCert, "btClientCert"},
        {edCACert, "btCACert"},
        {edRootCertificate, "btRootCertificate"},
        {edPGSSLCRL, "btPGSSLCRL"},
        {edSshPrivateKey, "btSshPrivateKey"},
        {edHTTPClientKey, "btHTTPClientKey"},
        {edHTTPClientCert, "btHTTPClientCert"},
        {edHTTPCACert, "btHTTPCACert"},
        {edSentinelClientKey, "btSentinelClientKey"},
        {edSentinelClientCert, "btSentinelClientCert"},
        {edSentinelCACert, "btSentinelCACert"},
    };
    for (const auto &[edit, name] : keyFiles)
        add(edit, QString::fromLatin1(name), openInto(edit));
    // The SQLite file: an existing one is opened, a new one is named.
    add(edDatabaseFile, QStringLiteral("btDatabaseFileName"), [this] {
        const QString filter =
            Localization::rsConnEdSQLiteDatabaseFileFilter + QStringLiteral(";;") + Localization::rsAllFiles;
        QString file = edDatabaseFile->text();
        if (PickFileInto(rbExisting->isChecked() ? fpOpenFile : fpSaveFile, filter, QStringLiteral("db"), file, this))
            edDatabaseFile->setText(file);
    });
    btListMSSQLServer = edHost->addAction(EllipsisIcon(edHost), QLineEdit::TrailingPosition);
    btListMSSQLServer->setObjectName(QStringLiteral("btListMSSQLServer"));
    btListMSSQLServer->setToolTip(Localization::rsConnEdListSQLServers);
    btListMSSQLServer->setVisible(false);
    connect(btListMSSQLServer, &QAction::triggered, this, [this] { btListMSSQLServerClick(); });
    add(edSettingSavePath, QStringLiteral("btSettingSavePath"), [this] {
        QString folder;
        if (BrowseForFolderInto(QString(), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), folder,
                                this))
            edSettingSavePath->setText(folder);
    });
}

bool TConnectionForm::RunFilePicker(QLineEdit *AEdit)
{
    for (const auto &[edit, pick] : FFilePickers)
        if (edit == AEdit) {
            // A locked edit takes no file either.
            if (edit->isEnabled())
                pick();
            return true;
        }
    return false;
}

QAction *TConnectionForm::FilePickerButton(QLineEdit *AEdit) const
{
    for (const auto &[edit, pick] : FFilePickers)
        if (edit == AEdit)
            return edit->actions().isEmpty() ? nullptr : edit->actions().constLast();
    return nullptr;
}

void TConnectionForm::btListMSSQLServerClick()
{
    auto *window = TBaseForm::Create<TListMSSQLServerForm>(nullptr);
    window->PrepareShow();
    window->ThreadOpen();
    if (window->ShowModal() == mrOk && !window->SelectedName().isEmpty())
        edHost->setText(window->SelectedName());
    window->Free();
}
