// TListMSSQLServerForm: the "Select Server" window, which lists the SQL
// Server instances that answer on the local network so that the user can
// pick one as the host of a connection. A discovery thread sends the
// SQL Server Resolution Protocol request and listens for replies for as
// long as the window is open; the window closes only after the thread has
// ended. The hosts known to run SQL Server (odbc::ServerHosts) are listed at
// once and asked directly as well as through the broadcast.
#pragma once

#include "BaseForm.h"
#include "MSSQLServerReplies.h"

#include <QHostAddress>
#include <QList>
#include <QPair>

#include <atomic>
#include <memory>

class QLabel;
class QPushButton;
class QThread;
class QTreeWidget;

class TListMSSQLServerForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TListMSSQLServerForm(QWidget *AOwner = nullptr);
    ~TListMSSQLServerForm() override;

    using TTargets = QList<QPair<QHostAddress, quint16>>;
    // Where the request goes: the broadcast address on the browser port;
    // tests point it at a responder of their own.
    static TTargets &DiscoveryTargets();
    // The port each known host is asked on: the browser port; tests point
    // it at a responder of their own.
    static quint16 &HostPort();

    void PrepareShow();
    // Starts the discovery thread.
    void ThreadOpen();
    bool IsDiscovering() const { return FListThread != nullptr; }
    // The name of the current row ("host" or "host\instance"); empty when
    // no row is current.
    QString SelectedName() const;
    const QList<TMSSQLServerInstance> &Servers() const { return FServers; }

    QLabel *laDescription = nullptr;
    QTreeWidget *nGrid = nullptr;
    QPushButton *btOK = nullptr, *btCancel = nullptr;

protected:
    void FormCreate() override;
    void FormCloseQuery(bool &CanClose) override;

private:
    // Main thread: takes one found server into the list.
    void UpdateServerList(const TMSSQLServerInstance &AFound);
    void StopThread();

    QList<TMSSQLServerInstance> FServers;
    QThread *FListThread = nullptr;
    std::shared_ptr<std::atomic_bool> FDoUpdate;
};
