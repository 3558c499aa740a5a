/*
 * Runs a small dialog that collects a file, a name and an optional password, then has the core
 * library attach the file. A pick, from the button or a double click in the file box, fills both
 * the path and the name, and the check box opens the password row. OK copies the entries on the
 * GUI thread, a worker makes the core call, and control returns to the GUI thread to close or
 * unlock the dialog. SetCMServer has to come before PrepareShow and OK, as both use that server.
 */
#include "AttachDatabase.h"

#include "CCZelmora.h"
#include "CMServer.h"
#include "DarkThemeControls.h"
#include "FilePicker.h"
#include "Localization.h"
#include "ZelmoraThreadCenter.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TAttachDatabaseForm::TAttachDatabaseForm(QWidget *AOwner) : TBaseForm(AOwner) {}

void TAttachDatabaseForm::FormCreate()
{
    resize(400, 244);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    laFileName = new TLabel(this);
    edFileName = new TEdit(this);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    // Sends the box's events through eventFilter below, which is how a double click reaches
    // btOpenFileClick.
    edFileName->installEventFilter(this);
    btOpenFile = new TButton(QStringLiteral("..."), this);
    btOpenFile->setObjectName(QStringLiteral("btOpenFile"));
    btOpenFile->setFixedSize(21, 21);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(edFileName, 1);
    fileRow->addWidget(btOpenFile);
    grid->addWidget(laFileName, 0, 0);
    grid->addLayout(fileRow, 0, 1);
    laDatabaseName = new TLabel(this);
    edDatabaseName = new TEdit(this);
    edDatabaseName->setObjectName(QStringLiteral("edDatabaseName"));
    grid->addWidget(laDatabaseName, 1, 0);
    grid->addWidget(edDatabaseName, 1, 1);
    ckEncrypted = new TCheckBox(QString(), this);
    ckEncrypted->setObjectName(QStringLiteral("ckEncrypted"));
    grid->addWidget(ckEncrypted, 2, 1);
    laPassword = new TLabel(this);
    edPassword = new TEdit(this);
    edPassword->setObjectName(QStringLiteral("edPassword"));
    edPassword->setEchoMode(QLineEdit::Password);
    grid->addWidget(laPassword, 3, 0);
    grid->addWidget(edPassword, 3, 1);
    // The check box starts unticked and toggled fires only on a change, so the matching disabled
    // state has to be set by hand here.
    laPassword->setEnabled(false);
    edPassword->setEnabled(false);
    layout->addStretch(1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btOK = new TButton(QString(), this);
    btOK->setDefault(true);
    btCancel = new TButton(QString(), this);
    bottom->addWidget(btOK);
    bottom->addWidget(btCancel);
    layout->addLayout(bottom);
    connect(btOpenFile, &QPushButton::clicked, this, [this] { btOpenFileClick(); });
    connect(ckEncrypted, &QCheckBox::toggled, this, [this] { ckEncryptedClick(); });
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    edFileName->setFocus();
    // Comes last because it writes to the labels, buttons and check box made above.
    SetLocalization();
}

void TAttachDatabaseForm::SetLocalization()
{
    setWindowTitle(Localization::rsConnEdAttachDatabase);
    laFileName->setText(Localization::rsConnEdDatabaseFile + QLatin1Char(':'));
    laDatabaseName->setText(Localization::rsConnEdDatabaseName + QLatin1Char(':'));
    ckEncrypted->setText(Localization::rsConnEdEncrypted);
    laPassword->setText(Localization::rsPassword + QLatin1Char(':'));
    btOK->setText(Localization::rsOK);
    btCancel->setText(Localization::rsCancel);
}

bool TAttachDatabaseForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Returning true consumes the double click, so the line edit doesn't also select a word with
    // it.
    if (AWatched == edFileName && AEvent->type() == QEvent::MouseButtonDblClick) {
        btOpenFileClick();
        return true;
    }
    return TBaseForm::eventFilter(AWatched, AEvent);
}

void TAttachDatabaseForm::PrepareShow()
{
    // A connection not named yet leaves the plain caption.
    const QString name = ReadNameInBracket(FCMServer);
    if (!name.isEmpty())
        setWindowTitle(name + QStringLiteral(" - ") + Localization::rsConnEdAttachDatabase);
}

// With nothing typed, "sales.2024.db" gives "sales.2024", since only the last extension is cut. A
// file called ".db" has an empty base name, so the whole text ".db" is used. If both inputs are
// empty, so is the result.
QString TAttachDatabaseForm::EffectiveDatabaseName(const QString &AFile, const QString &ATypedName)
{
    if (!ATypedName.isEmpty())
        return ATypedName;
    const QString base = QFileInfo(AFile).completeBaseName();
    return base.isEmpty() ? AFile : base;
}

void TAttachDatabaseForm::btOpenFileClick()
{
    const QString filter = Localization::rsConnEdSQLiteFileFilter + QStringLiteral(";;") + Localization::rsAllFiles;
    QString file = edFileName->text();
    if (!PickFileInto(fpOpenFile, filter, QStringLiteral("db"), file, this))
        return;
    // A new pick also replaces a name typed earlier; a pick that returns false leaves both boxes
    // as they were.
    edFileName->setText(QDir::toNativeSeparators(file));
    edDatabaseName->setText(QFileInfo(file).completeBaseName());
}

void TAttachDatabaseForm::ckEncryptedClick()
{
    // Unticking keeps the typed password in its box; btOKClick passes an empty one instead.
    laPassword->setEnabled(ckEncrypted->isChecked());
    edPassword->setEnabled(ckEncrypted->isChecked());
}

void TAttachDatabaseForm::btOKClick()
{
    if (!FCMServer || !FCMServer->FCCHandle || FCMServer->Status() != libkorInterface::ssOpened) {
        SetModalResult(mrOk);
        return;
    }
    // The worker gets copies of all entries, because widgets may be read only on the GUI thread.
    void *server = FCMServer->FCCHandle;
    const QString file = edFileName->text();
    const QString name = EffectiveDatabaseName(file, edDatabaseName->text());
    const bool encrypted = ckEncrypted->isChecked();
    const QString password = encrypted ? edPassword->text() : QString();
    const quint32 formID = FormID();
    QPointer<TAttachDatabaseForm> self(this);
    DisableUI();
    ThreadCenter->StartThread([=] {
        const bool attached = CoreFacade->attachDatabase(server, file, name, encrypted, password);
        // The dialog may be gone by the time the worker ends, so both checks come before self is
        // used. A failed attach only unlocks it, leaving the entries in place for another try.
        ThreadCenter->Synchronize([=] {
            if (!IsFormAlive(formID) || !self)
                return;
            self->EnableUI();
            if (attached)
                self->SetModalResult(mrOk);
        });
    });
}
