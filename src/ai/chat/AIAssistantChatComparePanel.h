// The offer under the newest answer to ask the same question of another AI
// configuration: a title and one chip per visible configuration that has not
// answered the request yet, the default configuration first. Three chips
// show until "More" is clicked; with none left the panel hides.
//
// A click sends the request again with that chip's configuration on a
// thread-centre thread; the answer arrives through the AI assistant
// centre's notifications. Main thread.
#pragma once

#include "AIAssistantChatOptionPanel.h"
#include "DarkThemeControls.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class TCMAIAssistantConfig;

class TAIAssistantChatComparePanel : public QWidget
{
    Q_OBJECT

public:
    explicit TAIAssistantChatComparePanel(QWidget *AOwner = nullptr);

    // UUIDs of the configurations that already answered the request.
    QStringList ExistingConfigUUIDList;
    // The request to send again and the session it belongs to.
    QString RequestText;
    void *SessionHandle = nullptr;
    TNotifyEvent OnHeightChange;
    // How a chip's request is sent: by default on a thread-centre thread
    // through the facade.
    std::function<void(void *ASession, const QString &ARequest, void *AConfig)> SendRequest;

    // Rebuilds the chips and lays them out for the current width.
    void SetupControls();
    const QList<TAIAssistantChatOptionPanel *> &ConfigPanels() const { return FConfigPanelList; }
    const QList<TCMAIAssistantConfig *> &Configs() const { return FConfigList; }
    TAIAssistantChatOptionPanel *MorePanel() const { return plMore; }
    TLabel *TitleLabel() const { return laTitle; }

protected:
    void mousePressEvent(QMouseEvent *AEvent) override;

private:
    void ConfigPanelClick(TAIAssistantChatOptionPanel *APanel);

    TLabel *laTitle = nullptr;
    TAIAssistantChatOptionPanel *plMore = nullptr;
    bool FExpanded = false; // "More" was clicked
    QList<TCMAIAssistantConfig *> FConfigList;
    QList<TAIAssistantChatOptionPanel *> FConfigPanelList;
};
