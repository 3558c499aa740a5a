// The auto-complete editor's hover help: the library's hover records wait
// for the user's delay, then open the hover window with one content panel
// per record entry; the panels' events go to the caller's handler and then
// to the default one; a Ctrl+click on a name of the catalogue jumps within
// the text where it can, else asks for the object's main action.
#include "EEAutoCompleteMemo.h"

#include "EEHoverInfoMainPanel.h"
#include "EEHoverInfoPanels.h"
#include "EEHoveredInfoEventHandler.h"
#include "EELibraryCall.h"
#include "ZelmoraOptions.h"
#include "libolm.h"

#include <QApplication>
#include <QCursor>
#include <QTimer>

TEEHoverInfoMainPanel *TEEAutoCompleteMemo::HoveredInfoPanel() const { return FHoveredInfoPanel.data(); }

void TEEAutoCompleteMemo::ReleaseHoveredInfo(PEEHoveredInfo &Info)
{
    if (Info)
        ee(olm::eeFreeHoveredInfo, static_cast<void *>(Info));
    Info = nullptr;
}

void TEEAutoCompleteMemo::HandleOnHoveredInfo(PEEHoveredInfo Info)
{
    // The mouse is on its way into the open window: it stays as it is.
    if (FHoveredInfoPanel && FHoveredInfoPanel->isVisible() && FHoveredInfoPanel->MouseInPanel()) {
        FHoveredInfoPanelTimer->stop();
        ReleaseHoveredInfo(Info);
        return;
    }
    if (FHoveredInfoPanel)
        FHoveredInfoPanel->hide();
    if (ZelmoraOptions.CodeInsightShowPanel && Info && Info->count != 0) {
        ReleaseHoveredInfo(FHoveredInfoPanelData);
        FHoveredInfoPanelData = Info;
        FHoveredInfoPanelTimer->setInterval(qMax(0, ZelmoraOptions.CodeInsightPanelDelay));
        FHoveredInfoPanelTimer->start();
    } else {
        FHoveredInfoPanelTimer->stop();
        ReleaseHoveredInfo(Info);
    }
}

void TEEAutoCompleteMemo::OnHoveredInfoPanelTimer()
{
    FHoveredInfoPanelTimer->stop();
    // Not while a menu is open.
    if (!FHoveredInfoPanelData || QApplication::activePopupWidget())
        return;
    FreeHoveredInfoPanel();
    const qint64 textPos = FHoveredInfoPanelData->textPos;
    const int lineHeight = GetLinePixelHeight(GetLineOfPos(textPos));
    QWidget *window = MouseWindow() ? MouseWindow() : static_cast<QWidget *>(this);
    // Below the hovered line.
    const int top = window->mapToGlobal(GetPixelPosFromPos(textPos)).y() + lineHeight;
    const int mouseX = QCursor::pos().x();

    auto *panel = TBaseForm::Create<TEEHoverInfoMainPanel>(this);
    FHoveredInfoPanel = panel;
    panel->hide();
    panel->move(mouseX, top);
    panel->SetTextPos(textPos);
    const auto handler = [this](TEEAutoCompleteMemo *Sender, TEEEvent Event, void *ExtraInfo) {
        return DispatchHoverPanelEvent(Sender, Event, ExtraInfo);
    };
    for (std::int64_t i = 0; i < FHoveredInfoPanelData->count; ++i) {
        const TEEInfoVariant &variant = FHoveredInfoPanelData->infos[i];
        if (variant.recordType == eevtIssue && variant.issue) {
            auto *content = new TEEHoverInfoIssuePanel(panel, panel, this);
            content->SetDarkTheme(FDarkTheme);
            content->EventHandler = handler;
            content->SetupControls(*variant.issue);
            panel->AddContentPanel(content);
        } else if (variant.recordType == eevtIdentifier && variant.identifier) {
            auto *content = new TEEHoverInfoIdentifierPanel(panel, panel, this);
            content->SetDarkTheme(FDarkTheme);
            content->EventHandler = handler;
            content->SetPanelStyles(FHoveredInfoPanelStyles);
            content->SetupControls(*variant.identifier, FHoveredInfoPanelDDLExpanded);
            panel->AddContentPanel(content);
        }
    }
    ReleaseHoveredInfo(FHoveredInfoPanelData);
    if (!FHoveredInfoPanel)
        return; // the expanded DDL's answer may close it meanwhile
    const QPoint place = HoverWindowPlace(HoverWorkArea(this), mouseX, top, panel->size(), lineHeight, Scaled(8));
    panel->move(place);
    panel->show();
}

void TEEAutoCompleteMemo::HideHoveredInfoPanel()
{
    FHoveredInfoPanelTimer->stop();
    if (FHoveredInfoPanel)
        FHoveredInfoPanel->hide();
}

void TEEAutoCompleteMemo::FreeHoveredInfoPanel()
{
    TEEHoverInfoMainPanel *panel = FHoveredInfoPanel.data();
    FHoveredInfoPanel = nullptr;
    if (panel) {
        panel->hide();
        panel->deleteLater();
    }
}

bool TEEAutoCompleteMemo::DispatchHoverPanelEvent(TEEAutoCompleteMemo *Sender, TEEEvent Event, void *ExtraInfo)
{
    if (EventsHandler && EventsHandler(Sender ? Sender : this, Event, ExtraInfo))
        return true;
    TEEHoveredInfoEventHandler handler(this);
    return handler.HandleEvents(Event, ExtraInfo);
}

void TEEAutoCompleteMemo::HandleOnInfoLinkClicked(const TEEIdentifier &Identifier)
{
    if (Identifier.pathCount <= 0 || !Identifier.pathRefs)
        return;
    if (ZelmoraOptions.CodeInsightResolveLocally && JumpToSource(Identifier.start)) {
        HideHoveredInfoPanel();
        return;
    }
    TEEEventMainObjectAction action{Identifier.pathRefs[Identifier.pathCount - 1], Identifier.start};
    DispatchHoverPanelEvent(this, eeMainObjectActionClicked, &action);
}
