#include "PlotforgeMainForm.h"

#include "CCZelmora.h"
#include "HandOverBlock.h"
#include "InstanceChannel.h"
#include "ProductInfo.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>

#include <memory>

bool UpdateRestartRequested = false;

bool WindowCaptionEndsWithAppTitle(const QWidget *window)
{
    if (!window)
        return false;
    const QString caption = window->windowTitle();
    if (caption.size() < ProductTitle.size())
        return caption == ProductTitle;
    return caption.endsWith(ProductTitle, Qt::CaseSensitive);
}

QString InstanceChannelName()
{
    const QString name = qEnvironmentVariable("ZELMORA_INSTANCE_CHANNEL");
    return name.isEmpty() ? zplatform::InstanceChannel::defaultName() : name;
}

TPlotforgeMainForm::TPlotforgeMainForm(const QString &channelName, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PlotforgeMainForm"));
    FChannel = new zplatform::InstanceChannel(
        channelName.isEmpty() ? InstanceChannelName() : channelName,
        [] { return ShowsWorkspaceWindow(); },
        [this](const QByteArray &block) { WMCopyData(block); }, this);
}

TPlotforgeMainForm::~TPlotforgeMainForm() = default;

bool TPlotforgeMainForm::IsListening() const { return FChannel->isListening(); }

bool TPlotforgeMainForm::ShowsWorkspaceWindow()
{
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget *window : windows)
        if (qstrcmp(window->metaObject()->className(), "TChartsWorkspaceDesignForm") == 0 &&
            WindowCaptionEndsWithAppTitle(window))
            return true;
    return false;
}

void TPlotforgeMainForm::WMCopyData(const QByteArray &block)
{
    const QStringList parameters = ParseHandOverBlock(block);
    if (!CoreFacade || !CoreFacade->commandManagerIsValidCommand(&parameters))
        return;
    if (!ThreadCenter)
        return;
    // The job gets a copy of its own, freed when the job is done.
    auto copy = std::make_shared<QStringList>(parameters);
    ThreadCenter->StartThread([copy] { CoreFacade->commandManagerExecuteCommand(copy.get()); });
}

void TPlotforgeMainForm::AfterFirstShowStartUp()
{
    // Work saved automatically before an earlier run ended is offered first;
    // nothing is saved automatically yet, so the library answers that none
    // waits.
    if (CoreFacade)
        CoreFacade->requireRecover();
}
