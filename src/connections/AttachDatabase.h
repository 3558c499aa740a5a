// TAttachDatabaseForm: asks for a database file to attach to a SQLite
// connection under a name, optionally encrypted with a password. On an open
// connection OK attaches the file at once through the core library and
// closes only when that worked (the core library says why it did not); on
// a closed connection OK closes at once and the caller keeps the entry for
// the next time the connection opens.
#pragma once

#include "BaseForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TCMServer;

class TAttachDatabaseForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TAttachDatabaseForm(QWidget *AOwner = nullptr);

    TCMServer *CMServer() const { return FCMServer; }
    void SetCMServer(TCMServer *AServer) { FCMServer = AServer; }
    void PrepareShow();

    // The database name OK uses: the typed one, else the file's name without
    // folder and extension, else the file text itself.
    static QString EffectiveDatabaseName(const QString &AFile, const QString &ATypedName);

    QLabel *laFileName = nullptr, *laDatabaseName = nullptr, *laPassword = nullptr;
    QLineEdit *edFileName = nullptr, *edDatabaseName = nullptr, *edPassword = nullptr;
    QPushButton *btOpenFile = nullptr, *btOK = nullptr, *btCancel = nullptr;
    QCheckBox *ckEncrypted = nullptr;

    void btOpenFileClick();
    void ckEncryptedClick();
    void btOKClick();

protected:
    void FormCreate() override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void SetLocalization();

    TCMServer *FCMServer = nullptr;
};
