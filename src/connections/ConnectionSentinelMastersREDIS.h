// TConnectionSentinelMastersREDISForm: lists the instance groups (masters)
// that a Redis Sentinel watches, asked of the Sentinel on a worker thread,
// and lets the user choose one. The group named before is preselected when
// the Sentinel reports it, else the first one.
#pragma once

#include "BaseForm.h"

class QFrame;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TCMServer;

class TConnectionSentinelMastersREDISForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TConnectionSentinelMastersREDISForm(QWidget *AOwner = nullptr);

    void SetCMServer(TCMServer *AServer) { FCMServer = AServer; }
    void SetCSFormHandle(void *AHandle) { FFormService = AHandle; }
    void SetCMServerSettingsHandle(void *AHandle) { FSettings = AHandle; }
    QString MasterName() const { return FMasterName; }
    void SetMasterName(const QString &AName) { FMasterName = AName; }
    // Starts asking the Sentinel; the list fills when it answers.
    void PrepareShow();
    // True while the Sentinel has not answered yet.
    bool IsDiscovering() const { return FDiscovering; }

    QFrame *plMasters = nullptr;
    QTreeWidget *lvMasters = nullptr;
    QPushButton *btOK = nullptr, *btCancel = nullptr;

    void lvMastersChange();

protected:
    void FormCreate() override;
    void ApplyTheme() override;

private:
    void PaintMasterList(bool AReady);
    void ShowMasters(const QList<QStringList> &AMasters);

    TCMServer *FCMServer = nullptr;
    void *FFormService = nullptr;
    void *FSettings = nullptr;
    QString FMasterName;
    bool FDiscovering = false;
};
