// The workspace window's chat side panel follows what the user works in: a
// schema clicked in the data-source designer's source tree is offered as an
// attachment and comes selected in the attach-schema dialog.
#include "WorkspaceWindowDesignerFixture.h"

#include "AIAssistantAttachSchemaDialog.h"
#include "AIAssistantChatAttachmentBubble.h"
#include "AIAssistantChatAttachmentPanel.h"
#include "AIAssistantChatSessionPanel.h"
#include "AIAssistantFrame.h"
#include "ChartsDataSourceDesignForm.h"
#include "CMOptions.h"
#include "ChartsWorkspaceDesignForm.h"
#include "KorOptionsProperties.h"
#include "WorkspaceActions.h"
#include "WorkspaceDesignerTabs.h"
#include "WorkspaceObjectOperations.h"
#include "WorkspaceObjectSource.h"
#include "ZelmoraOptions.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using designertest::waitUntil;
using korprops::KorAIAssistantConfigProperty;
using libkorInterface::AIAssistantProviderOpenAI;

class WorkspaceAIAssistantTargetTest : public designertest::WorkspaceWindowDesignerTest {
protected:
    // One AI configuration, as the Options window leaves it; no request is
    // sent, so its host is never asked.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WorkspaceWindowDesignerTest::SetUp());
        savedVisible = VisibleAIAssistantConfigs;
        savedEnable = ZelmoraOptions.AIAssistantEnable;
        ZelmoraOptions.AIAssistantEnable = true;
        void *handle = facade.optionsAddAIAssistantConfig(facade.getOptions());
        facade.optionsSetStringProperty(handle, KorAIAssistantConfigProperty::UUID, QStringLiteral("cfg-target"));
        facade.optionsSetStringProperty(handle, KorAIAssistantConfigProperty::Name, QStringLiteral("Loopback"));
        facade.optionsSetIntProperty(handle, KorAIAssistantConfigProperty::Provider, AIAssistantProviderOpenAI);
        facade.optionsSetStringProperty(handle, KorAIAssistantConfigProperty::APIHost,
                                        QStringLiteral("http://127.0.0.1:9"));
        facade.optionsSetStringProperty(handle, KorAIAssistantConfigProperty::Model, QStringLiteral("gpt-4o"));
        config = std::make_unique<TCMAIAssistantConfig>();
        config->FCCHandle = handle;
        config->fetchProperties();
        VisibleAIAssistantConfigs = {config.get()};
    }
    void TearDown() override
    {
        WorkspaceWindowDesignerTest::TearDown();
        VisibleAIAssistantConfigs = savedVisible;
        ZelmoraOptions.AIAssistantEnable = savedEnable;
    }

    std::unique_ptr<TCMAIAssistantConfig> config;
    QList<TCMAIAssistantConfig *> savedVisible;
    bool savedEnable = false;

    // The sample data source's designer in front, its sample connection
    // opened by a double click and its schema "main" clicked.
    TChartsDataSourceDesignForm *designerWithMainSchemaClicked()
    {
        TCoreWorkspaceObjectSource source(workspace->FormServiceHandle(), workspace->ChartsHandle());
        const QList<void *> dataSources = source.DataSources();
        EXPECT_FALSE(dataSources.isEmpty());
        if (dataSources.isEmpty())
            return nullptr;
        workspace->ObjectOperations()->Design(TChartsObjectKind::DataSource, dataSources.first());
        TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
        auto *form = dynamic_cast<TChartsDataSourceDesignForm *>(tabs->TabDesigner(tabs->ActiveTab()));
        EXPECT_NE(form, nullptr);
        if (!form)
            return nullptr;
        QTreeWidget *tree = form->SourceTree();
        auto findNode = [&](QTreeWidgetItem *under, const QString &name, TItemType type) -> TSourceTreeNode * {
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                auto *node = static_cast<TSourceTreeNode *>(*it);
                bool below = !under;
                for (QTreeWidgetItem *up = node->parent(); up && !below; up = up->parent())
                    below = up == under;
                if (below && node->Data.Name == name && node->Data.ItemType == type)
                    return node;
            }
            return nullptr;
        };
        TSourceTreeNode *server = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            return !form->IsPreparing() && (server = findNode(nullptr, QStringLiteral("Zelmora Sample"), itServer));
        }));
        if (!server)
            return nullptr;
        tree->scrollToItem(server);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(server).center());
        TSourceTreeNode *schema = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            return server->Data.FetchedChild && !form->IsNodeAnimating(server) &&
                   (schema = findNode(server, QStringLiteral("main"), itSchema));
        }));
        if (!schema)
            return nullptr;
        tree->scrollToItem(schema);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(schema).center());
        EXPECT_EQ(tree->currentItem(), schema);
        return form;
    }

    TAIAssistantChatSessionPanel *openAIAssistant()
    {
        workspace->WorkspaceActions()->Action(QStringLiteral("acShowAIAssistant"))->trigger();
        QCoreApplication::processEvents();
        auto *frame = workspace->findChild<TAIAssistantFrame *>();
        EXPECT_NE(frame, nullptr);
        if (!frame)
            return nullptr;
        // A first chat, as from the bar's new-chat button.
        if (!frame->SessionPanel())
            QTest::mouseClick(frame->NewChatButton(), Qt::LeftButton);
        TAIAssistantChatSessionPanel *panel = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (panel = frame->SessionPanel()) && panel->isVisible(); }));
        return panel;
    }
};

TEST_F(WorkspaceAIAssistantTargetTest, AClickedSchemaIsSuggestedAttachedOnClickAndSelectedInTheAttachDialog)
{
    TChartsDataSourceDesignForm *form = designerWithMainSchemaClicked();
    ASSERT_NE(form, nullptr);
    TAIAssistantChatSessionPanel *panel = openAIAssistant();
    ASSERT_NE(panel, nullptr);
    TAIAssistantChatAttachmentPanel *attachments = panel->AttachmentPanel();
    TAIAssistantChatAttachmentBubble *suggestion = attachments->ActiveSchemaBubble();
    ASSERT_TRUE(waitUntil([&] { return suggestion->isVisible(); }));
    EXPECT_TRUE(suggestion->Caption().contains(QStringLiteral("main"))) << suggestion->Caption().toStdString();
    // No window answers with attachable content, so none is suggested.
    EXPECT_FALSE(attachments->ActiveFormBubble()->isVisible());

    QTest::mouseClick(suggestion, Qt::LeftButton, {}, QPoint(8, suggestion->height() / 2));
    EXPECT_TRUE(waitUntil([&] { return !suggestion->isVisible(); })) << "the attached schema is no longer offered";
    const QList<void *> attached = attachments->ObtainAttachedObjectHandles();
    ASSERT_EQ(attached.size(), 1);

    // "+" › "Attach Schemas...": the dialog opens with that schema selected.
    QString selected;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TAIAssistantAttachSchemaDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *candidate = qobject_cast<TAIAssistantAttachSchemaDialog *>(top); candidate && top->isVisible())
                    dialog = candidate;
        }
        if (!dialog)
            return;
        seen = true;
        // The schema's connection lists its schemas in the background.
        waitUntil(
            [&] {
                QTreeWidgetItem *current = dialog->Tree()->currentItem();
                return current && current->text(0) == QStringLiteral("main");
            },
            10000);
        if (QTreeWidgetItem *current = dialog->Tree()->currentItem())
            selected = current->text(0);
        dialog->reject();
    });
    QAction *attachSchemas = nullptr;
    for (QAction *action : panel->AttachMenu()->actions())
        if (action->text().contains(QStringLiteral("Schema")))
            attachSchemas = action;
    ASSERT_NE(attachSchemas, nullptr);
    attachSchemas->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(selected, QStringLiteral("main"));

    // The object list in front: nothing of the designer is offered.
    workspace->DesignerTabs()->SetActiveTab(0);
    QCoreApplication::processEvents();
    auto *frame = workspace->findChild<TAIAssistantFrame *>();
    EXPECT_EQ(frame->ActiveHolder(), nullptr);
    EXPECT_EQ(frame->ActiveForm(), nullptr);
}

// Expand lifts the chat out of its dock wide enough to read Collapse, at
// any window width (in a window of 900 three fifths are narrower than the
// wide chat); Collapse docks it back and the button offers Expand again.
TEST_F(WorkspaceAIAssistantTargetTest, ExpandAndCollapseTakeTurnsWhateverTheWindowWidth)
{
    ASSERT_NE(openAIAssistant(), nullptr);
    auto *frame = workspace->findChild<TAIAssistantFrame *>();
    auto *dock = workspace->findChild<QDockWidget *>(QStringLiteral("AIAssistantDock"));
    ASSERT_NE(dock, nullptr);
    // Afloat the dock frames the chat itself, as it does under X11: a title
    // bar of its own makes it do so on any platform.
    dock->setTitleBarWidget(new QLabel(dock->windowTitle(), dock));
    QToolButton *button = frame->ExpandCollapseButton();
    for (const int windowWidth : {900, 1400}) {
        SCOPED_TRACE(windowWidth);
        workspace->resize(windowWidth, 760);
        ASSERT_TRUE(waitUntil([&] { return workspace->width() == windowWidth; }));
        ASSERT_EQ(button->toolTip(), QStringLiteral("Expand"));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return dock->isFloating() && button->toolTip() == QStringLiteral("Collapse"); }))
            << "the expanded chat is " << frame->width() << " wide";
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return !dock->isFloating() && button->toolTip() == QStringLiteral("Expand"); }));
    }
}

} // namespace
