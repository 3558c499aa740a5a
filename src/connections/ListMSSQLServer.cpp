/*
 * Shows a dialog that searches the network for SQL Server instances over UDP and lists them as
 * they are found. A worker thread sends the requests, turns replies into instance records and
 * passes each one through a callback that queues it to the main thread. There it is merged into
 * the server list and the grid is rebuilt. The form and the worker share an atomic flag that the
 * form clears to end the search. The widgets are built by FormCreate, so it has to run before the
 * captions are set or a result arrives.
 */
#include "ListMSSQLServer.h"

#include "DarkThemeContainerControls.h"
#include "DarkThemeControls.h"
#include "Localization.h"
#include "odbc.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHostInfo>
#include <QLabel>
#include <QNetworkDatagram>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <QUdpSocket>
#include <QVBoxLayout>

namespace {

// The order must match the header labels set in PrepareShow, since these values are used as grid
// column indexes.
enum Column { NameColumn, VersionColumn, IPColumn, PortColumn, ClusteredColumn, PipeColumn };

// Sends the request to every target, then reads replies until the window
// asks it to stop; each found instance goes to the window on its thread.
class TListThread : public QThread
{
public:
    TListThread(TListMSSQLServerForm::TTargets ATargets, QStringList AHosts, quint16 AHostPort,
                std::shared_ptr<std::atomic_bool> ADoUpdate, std::function<void(const TMSSQLServerInstance &)> AFound)
        : FTargets(std::move(ATargets)), FHosts(std::move(AHosts)), FHostPort(AHostPort),
          FDoUpdate(std::move(ADoUpdate)), FFound(std::move(AFound))
    {
    }

protected:
    void run() override
    {
        // Created inside run so that the socket belongs to the worker thread, where its blocking
        // waits do not stall the window.
        QUdpSocket socket;
        // A socket that cannot be opened finds nothing; closing still works.
        if (!socket.bind(QHostAddress::AnyIPv4, 0, QUdpSocket::DefaultForPlatform))
            return;
        const QByteArray request(1, MSSQLServerReplies::RequestByte);
        for (const auto &[address, port] : FTargets)
            socket.writeDatagram(request, address, port);
        // Each known host is asked directly too, and shown at once: a host
        // whose browser never answers keeps its row.
        for (const QString &host : FHosts) {
            const QHostAddress address = FirstIPv4Address(host);
            if (!address.isNull())
                socket.writeDatagram(request, address, FHostPort);
            // The name lookup above can block for a while, so the flag is read again before the
            // row is reported.
            if (!*FDoUpdate)
                return;
            TMSSQLServerInstance row;
            row.Name = host;
            // The row is keyed by the host name, so a host that did not resolve still has a key
            // although its address is empty.
            row.Key = host.toUtf8();
            row.IPAddress = address.isNull() ? QString() : address.toString();
            FFound(row);
        }
        // The 50 ms limit on each wait makes the loop look at the flag regularly even when no
        // reply comes.
        while (*FDoUpdate) {
            if (!socket.waitForReadyRead(50))
                continue;
            // Several replies may be queued after one wake-up, so all of them are drained before
            // waiting again.
            while (*FDoUpdate && socket.hasPendingDatagrams()) {
                const QNetworkDatagram datagram = socket.receiveDatagram(4096);
                if (!datagram.isValid())
                    continue;
                QHostAddress sender = datagram.senderAddress();
                bool isIPv4 = false;
                const quint32 ipv4 = sender.toIPv4Address(&isIPv4);
                const QString shown = isIPv4 ? QHostAddress(ipv4).toString() : sender.toString();
                // One datagram can describe several instances, and each is reported separately.
                for (const TMSSQLServerInstance &found : MSSQLServerReplies::ParseDatagram(datagram.data(), shown)) {
                    if (!*FDoUpdate)
                        break;
                    FFound(found);
                }
            }
        }
    }

private:
    // The host's first IPv4 address, or a null address when its name does
    // not resolve.
    static QHostAddress FirstIPv4Address(const QString &AHost)
    {
        // An address literal needs no lookup. An IPv6 literal yields a null address, so that host
        // is listed but not queried, as the socket is bound to IPv4.
        QHostAddress literal;
        if (literal.setAddress(AHost))
            return literal.protocol() == QAbstractSocket::IPv4Protocol ? literal : QHostAddress();
        // This lookup blocks, which is acceptable because run calls it on the worker thread.
        for (const QHostAddress &address : QHostInfo::fromName(AHost).addresses())
            if (address.protocol() == QAbstractSocket::IPv4Protocol)
                return address;
        return QHostAddress();
    }

    TListMSSQLServerForm::TTargets FTargets;
    QStringList FHosts;
    quint16 FHostPort;
    // Ownership is shared with the form, so the flag stays valid for as long as either side holds
    // it.
    std::shared_ptr<std::atomic_bool> FDoUpdate;
    // Called on the worker thread; the callee has to move to the main thread before touching
    // widgets.
    std::function<void(const TMSSQLServerInstance &)> FFound;
};

} // namespace

// Returns a reference to one list shared by all windows, so a caller can replace the targets. The
// worker takes a copy when it is created, so a change affects the next search, not a running one.
TListMSSQLServerForm::TTargets &TListMSSQLServerForm::DiscoveryTargets()
{
    static TTargets targets{{QHostAddress(QHostAddress::Broadcast), MSSQLServerReplies::BrowserPort}};
    return targets;
}

// Port for the direct requests to known hosts; the discovery targets carry their own ports. It is
// also copied when a search starts.
quint16 &TListMSSQLServerForm::HostPort()
{
    static quint16 port = MSSQLServerReplies::BrowserPort;
    return port;
}

TListMSSQLServerForm::TListMSSQLServerForm(QWidget *AOwner) : TBaseForm(AOwner) {}

TListMSSQLServerForm::~TListMSSQLServerForm() { StopThread(); }

void TListMSSQLServerForm::FormCreate()
{
    resize(738, 364);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto *layout = new QVBoxLayout(this);
    laDescription = new TLabel(this);
    layout->addWidget(laDescription);
    nGrid = new TListView(this);
    nGrid->setObjectName(QStringLiteral("nGrid"));
    nGrid->setRootIsDecorated(false);
    nGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    nGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(nGrid, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btOK = new TButton(QString(), this);
    btOK->setDefault(true);
    btCancel = new TButton(QString(), this);
    bottom->addWidget(btOK);
    bottom->addWidget(btCancel);
    layout->addLayout(bottom);
    connect(btOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // Double-clicking a row gives the same result as pressing OK.
    connect(nGrid, &QTreeWidget::itemDoubleClicked, this, [this] { SetModalResult(mrOk); });
    setWindowTitle(Localization::rsConnEdSelectServer);
}

// Fills in the texts that FormCreate left empty, so it needs the widgets to exist already.
void TListMSSQLServerForm::PrepareShow()
{
    nGrid->setHeaderLabels({Localization::rsConnEdAttachedName, Localization::rsConnEdVersion,
                            Localization::rsConnEdIPAddress, Localization::rsConnEdPort,
                            Localization::rsConnEdIsClustered, Localization::rsConnEdNamedPipe});
    laDescription->setText(Localization::rsConnEdDiscoveredServers);
    btOK->setText(Localization::rsOK);
    btCancel->setText(Localization::rsCancel);
}

void TListMSSQLServerForm::ThreadOpen()
{
    // The pointer is cleared only by StopThread, so a repeated call does nothing until then, even
    // if the worker has already returned.
    if (FListThread)
        return;
    // Each search gets its own flag, already true before the thread starts; otherwise the worker
    // would stop at its first check.
    FDoUpdate = std::make_shared<std::atomic_bool>(true);
    // The worker merely carries this guarded pointer along; it is tested and used in the queued
    // call, on the thread that owns the window.
    QPointer<TListMSSQLServerForm> self(this);
    FListThread = new TListThread(DiscoveryTargets(), odbc::ServerHosts(), HostPort(), FDoUpdate,
                                  [self](const TMSSQLServerInstance &AFound) {
        // The list is touched on the main thread only; a window gone by
        // then drops the server.
        QMetaObject::invokeMethod(
            qApp, [self, AFound] {
                if (self)
                    self->UpdateServerList(AFound);
            },
            Qt::QueuedConnection);
    });
    FListThread->start();
}

void TListMSSQLServerForm::StopThread()
{
    // Makes repeated calls harmless: closing the window stops the thread, and the destructor then
    // calls this again.
    if (!FListThread)
        return;
    *FDoUpdate = false;
    // A QThread must not be destroyed while running, so the wait comes before the delete. Results
    // are queued rather than delivered synchronously, so the worker never waits for the main
    // thread blocked here. Calls queued earlier can still reach a living window afterwards.
    FListThread->wait();
    delete FListThread;
    FListThread = nullptr;
}

void TListMSSQLServerForm::FormCloseQuery(bool &CanClose)
{
    // The thread notices the request within one wait for a reply.
    StopThread();
    CanClose = true;
}

void TListMSSQLServerForm::UpdateServerList(const TMSSQLServerInstance &AFound)
{
    // The name is read before the grid is cleared, because clearing deletes the rows and loses the
    // selection.
    const QString current = SelectedName();
    // A negative result means there is nothing to redraw, so the grid and its selection stay
    // untouched.
    if (MSSQLServerReplies::MergeServer(FServers, AFound) < 0)
        return;
    nGrid->clear();
    QTreeWidgetItem *select = nullptr;
    for (const TMSSQLServerInstance &server : FServers) {
        auto *row = new QTreeWidgetItem(nGrid);
        row->setText(NameColumn, server.DisplayName());
        row->setText(VersionColumn, server.Version);
        row->setText(IPColumn, server.IPAddress);
        row->setText(PortColumn, QString::number(server.Port));
        row->setText(ClusteredColumn, server.IsClustered ? Localization::rsTrue : Localization::rsFalse);
        row->setText(PipeColumn, server.NamedPipe);
        // The selection is restored by name, not by position: if B was selected in row 2 and now
        // lands in row 3, row 3 is selected.
        if (server.DisplayName() == current)
            select = row;
    }
    // When nothing was selected or the name is gone, the first row becomes current, so the first
    // server found is preselected.
    nGrid->setCurrentItem(select ? select : nGrid->topLevelItem(0));
}

// Returns an empty string when the grid has not been built or no row is current.
QString TListMSSQLServerForm::SelectedName() const
{
    const QTreeWidgetItem *row = nGrid ? nGrid->currentItem() : nullptr;
    return row ? row->text(NameColumn) : QString();
}
