// The workspace window's host of the AI chat side panel: a dock at the
// right, beside the window's own panes, shown and hidden from the View menu.
#include "AIAssistantFrame.h"
#include "BaseForm.h"
#include "ChartsWorkspaceDesignForm.h"
#include "WorkspaceDesignerTabs.h"
#include "Localization.h"
#include "OptionForm.h"
#include "WorkspaceActions.h"

#include <QDockWidget>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Embedded, the form hands the keys the chat leaves over on as a plain
// widget does, never to a dialog's default button.
class TAIAssistantHostForm : public TBaseForm
{
public:
    // A dialog made with no window type of its own becomes a window; the
    // type is taken away once it stands.
    explicit TAIAssistantHostForm(QWidget *AOwner) : TBaseForm(AOwner) { setParent(AOwner, Qt::Widget); }

protected:
    void keyPressEvent(QKeyEvent *AEvent) override { QWidget::keyPressEvent(AEvent); }
};

} // namespace

void TChartsWorkspaceDesignForm::setupAIAssistant()
{
    QAction *command = FWorkspaceActions->Action(QStringLiteral("acShowAIAssistant"));
    command->setText(Localization::rsAIChatSidePanel);
    command->setCheckable(true);
    command->setChecked(false);
    connect(command, &QAction::triggered, this, [this](bool checked) { ShowAIAssistant(checked); });
}

void TChartsWorkspaceDesignForm::ShowAIAssistant(bool show)
{
    QAction *command = FWorkspaceActions->Action(QStringLiteral("acShowAIAssistant"));
    if (!FAIAssistantDock && show) {
        FAIAssistantDock = new QDockWidget(Localization::rsAIChatSidePanel, this);
        FAIAssistantDock->setObjectName(QStringLiteral("AIAssistantDock"));
        FAIAssistantDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
        // The chat finds its pictures through the form around it, and this
        // main window is none: the panel gets a form of its own.
        auto *host = new TAIAssistantHostForm(FAIAssistantDock);
        auto *hostLayout = new QVBoxLayout(host);
        hostLayout->setContentsMargins(0, 0, 0, 0);
        FAIAssistantFrame = new TAIAssistantFrame(host);
        hostLayout->addWidget(FAIAssistantFrame);
        FAIAssistantFrame->FormID = host->FormID();
        // Narrower than this, the chat's bubbles and input wrap word by word.
        FAIAssistantFrame->setMinimumWidth(360);
        FAIAssistantFrame->ShowOptionsDialog = [this] {
            return ShowOptionForm(this, QStringLiteral("plAIAssistant")) == 1;
        };
        FAIAssistantDock->setWidget(host);
        addDockWidget(Qt::RightDockWidgetArea, FAIAssistantDock);
        resizeDocks({FAIAssistantDock}, {420}, Qt::Horizontal);
        // Expand lifts the chat out of the dock, over the right three fifths
        // of the window (the designers beside it keep their own minimum
        // widths) and never narrower than the chat's wide width, or its
        // button would go on offering Expand; Collapse docks it back at its
        // usual width.
        connect(FAIAssistantFrame->ExpandCollapseButton(), &QToolButton::clicked, this, [this] {
            if (FAIAssistantFrame->Narrow()) {
                const QRect area(mapToGlobal(QPoint(0, 0)), size());
                // What the dock takes around the chat: its own margins, and
                // afloat the frame it may draw itself on either side (where
                // the window system frames it instead, two pixels to spare).
                const int margins = qMax(0, FAIAssistantDock->width() - FAIAssistantFrame->width());
                const int frame = FAIAssistantDock->style()->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr,
                                                                         FAIAssistantDock);
                const int wide =
                    qMax(FAIAssistantFrame->WideWidth() + margins + 2 * frame, area.width() * 3 / 5);
                FAIAssistantDock->setFloating(true);
                FAIAssistantDock->setGeometry(area.right() + 1 - wide, area.top(), wide, area.height());
            } else {
                FAIAssistantDock->setFloating(false);
                resizeDocks({FAIAssistantDock}, {420}, Qt::Horizontal);
            }
        });
        connect(FAIAssistantDock, &QDockWidget::visibilityChanged, command, [this, command](bool visible) {
            if (!isMinimized())
                command->setChecked(visible || !FAIAssistantDock->isHidden());
        });
        FAIAssistantFrame->ApplyTheme();
        FAIAssistantFrame->PrepareShow();
        connect(FDesignerTabs, &TWorkspaceDesignerTabs::ActiveTabChanged, this,
                &TChartsWorkspaceDesignForm::FollowAIAssistantTarget);
        connect(FDesignerTabs, &TWorkspaceDesignerTabs::TabsChanged, this,
                &TChartsWorkspaceDesignForm::FollowAIAssistantTarget);
        FollowAIAssistantTarget();
    }
    if (FAIAssistantDock)
        FAIAssistantDock->setVisible(show);
    command->setChecked(show);
}

void TChartsWorkspaceDesignForm::FollowAIAssistantTarget()
{
    if (!FAIAssistantFrame)
        return;
    // Designers opened since hear of it too; a torn-off one may outlive
    // this window.
    for (int tab = 1; tab < FDesignerTabs->TabCount(); ++tab)
        if (IWorkspaceDesigner *designer = FDesignerTabs->TabDesigner(tab); designer && !designer->OnWorkingHolderChanged)
            designer->OnWorkingHolderChanged = [window = QPointer(this)] {
                if (window)
                    window->FollowAIAssistantTarget();
            };
    IWorkspaceDesigner *designer = FDesignerTabs->TabDesigner(FDesignerTabs->ActiveTab());
    FAIAssistantFrame->SetActiveForm(designer ? dynamic_cast<TBaseForm *>(designer->DesignerWidget()) : nullptr);
    FAIAssistantFrame->SetActiveHolder(designer ? designer->WorkingHolder() : nullptr);
}
