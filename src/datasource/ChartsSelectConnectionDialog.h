// The dialog that swaps one connection of a data source for another of the
// same kind: same database system, same service provider, same project. It
// lists the connections that qualify, under their clouds and projects; OK
// asks the core library, on a worker thread, to replace the old source
// server by the chosen one, and the designer's tree follows the core
// library's notification. The dialog closes at once on OK or Cancel; the
// replacement may outlive it and then touches nothing of it.
#pragma once

#include "BaseForm.h"

#include <QSet>
#include <QString>

class QLabel;
class QPushButton;
class TZelmoraComboBox;

class TChartsSelectConnectionDialog : public TBaseForm
{
    Q_OBJECT

public:
    // What decides whether a connection may take another's place.
    struct TConnectionFacts {
        void *Handle = nullptr;
        qint32 ConnType = 0;
        qint32 ServiceProvider = 0;
        qint32 ProjectType = 0;
        QString CloudProjectUUID;
        // A connection the project lost: its provider is unknown, and its
        // system too when ConnType is ccUnknown; a connection of its
        // project of that system, or of any, may take its place.
        bool Lost = false;
    };
    // A candidate qualifies when it is none of the data source's current
    // source servers (the old one among them) and has the old one's system,
    // provider, project type and cloud project.
    static bool IsEligible(const TConnectionFacts &old, const TConnectionFacts &candidate,
                           const QSet<void *> &currentSourceServers);

    explicit TChartsSelectConnectionDialog(QWidget *AOwner = nullptr);

    void PrepareShow(void *designFormService, void *dataSourceHandle, void *ServerHandle);

    TZelmoraComboBox *cbConn = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;

    void btOKClick();

protected:
    void FormCreate() override;

private:
    void SetLocalization();
    void SetupControls();

    void *FWorkspaceDesignFormHandle = nullptr;
    void *FDataSourceHandle = nullptr;
    void *FServerHandle = nullptr;
    bool FZSYComboBoxNeedIndent = false;
    QLabel *laConnMessage = nullptr;
};
