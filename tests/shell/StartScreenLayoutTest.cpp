/*
 * Checks how the start screen frame lays itself out and what its status bar says, with the frame
 * inside a bare host widget that starts at 300 by 200 pixels. Each fixture test calls prepare(),
 * which wires the callbacks and shows the host; the test then resizes, searches or selects, and
 * reads widths and texts back once events have run. The last test goes through the workspace
 * design window instead and looks at the introduction page of its start screen.
 */
#include "CMContext.h"
#include "CMFile.h"
#include "CMProject.h"
#include "ChartsWorkspaceDesignForm.h"
#include "ImageLoadFunctions.h"
#include "StartScreenFrame.h"
#include "StartScreenWorkspaceHost.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Keeps the event loop turning for the whole span, so timers due during the wait can fire, which a
// plain sleep would prevent. The 10 limits one round of processing, not the wait itself.
void layoutWaitMs(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A frame inside a host window that is laid out small first and grown
// afterwards, as a window is while it opens; the recent list is in memory.
class StartScreenLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *name : {"Sales", "Zelmora Sample", "Stock"}) {
            workspaces.emplace_back(new TCMFile());
            workspaces.back()->FName_Cache = workspaces.back()->FDisplayName_Cache = QString::fromLatin1(name);
        }
    }

    void prepare(int recentCount)
    {
        // Appends without clearing, so a test that calls prepare() again has to empty recents
        // first. A count above three would make at() throw, as SetUp() builds three workspaces.
        for (int i = 0; i < recentCount; ++i)
            recents.push_back(workspaces.at(i).get());
        // On a second call the old host is deleted here and takes its child frame with it; the
        // frame pointer is stale until it is set again below.
        host = std::make_unique<QWidget>();
        host->resize(300, 200);
        auto *layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        frame = new TStartupScreenFrame(host.get());
        layout->addWidget(frame);
        frame->SetCMContext(&context);
        frame->SetupNewObjectCallback("New Workspace", "NEW_24", [] {});
        frame->SetSupportNewObject(true);
        frame->SetObjectCaption("BI Workspaces", "BI Workspace");
        // The lambda reads recents at each call, and an empty filter lets every object through.
        frame->SetupObtainRecentObjectListCallback([this](const TCMBaseFilter &filter) {
            auto list = std::make_unique<TCMBaseList>();
            for (TCMBase *object : recents)
                if (!filter || filter(object))
                    list->append(object);
            return list;
        });
        frame->SetupInitColumn(InitWorkspaceColumns);
        frame->SetupInitObjectInfoItemCallback([](TListItemData &item, TCMBase *object, bool, bool) {
            item.caption = object->FDisplayName_Cache;
            item.data = object;
        });
        frame->PrepareShow();
        host->show();
        QCoreApplication::processEvents();
    }

    int navigationWidth() const { return frame->findChild<QWidget *>("plLeft")->width(); }
    QString statusText() const { return frame->laStatus->text(); }
    void search(const QString &text)
    {
        frame->beSearch->setText(text);
        layoutWaitMs(450);
    }

    // Members are destroyed in reverse order, so the host and its frame go before the workspaces
    // and the context they were given.
    TCMContext context;
    std::vector<std::unique_ptr<TCMFile>> workspaces;
    std::vector<TCMBase *> recents;
    std::unique_ptr<QWidget> host;
    TStartupScreenFrame *frame = nullptr;
};

} // namespace

TEST_F(StartScreenLayoutTest, NavigationPaneKeepsItsWidthWhileTheWindowGrows)
{
    prepare(0);
    // 230 is the width at scale 1; at a factor of 1.5 the pane must measure 345.
    const int expected = qRound(230 * ControlScaleFactor(frame));
    // The last size is smaller than the one before, so shrinking is covered as well as growing.
    for (QSize size : {QSize(936, 679), QSize(1400, 900), QSize(1000, 700)}) {
        host->resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(navigationWidth(), expected) << size.width();
    }
    // The widest fixed entry fits: padding, 24-pixel icon, padding, text, padding.
    const QFontMetrics metrics(frame->lbViewTarget->font());
    EXPECT_LE(metrics.horizontalAdvance("New Workspace") + 24 + 3 * 8, frame->lbViewTarget->viewport()->width());
}

TEST_F(StartScreenLayoutTest, PaneWidthTheUserDraggedIsKept)
{
    prepare(0);
    host->resize(1200, 800);
    QCoreApplication::processEvents();
    auto *splitter = frame->findChild<QSplitter *>("plMain");
    ASSERT_NE(splitter, nullptr);
    QList<int> sizes = splitter->sizes();
    // The neighbour takes up the difference before sizes[0] is overwritten, so the total stays the
    // same: 230 and 970 become 300 and 900. With another total QSplitter would spread the surplus
    // or shortfall over the panes and miss the 300.
    sizes[1] += sizes[0] - 300;
    sizes[0] = 300;
    // setSizes() does not emit splitterMoved, so the signal has to be raised by hand afterwards.
    splitter->setSizes(sizes);
    // What a drag of the handle reports once it moved the panes.
    QMetaObject::invokeMethod(splitter, "splitterMoved", Q_ARG(int, 300), Q_ARG(int, 1));
    host->resize(1300, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(navigationWidth(), 300);
}

TEST_F(StartScreenLayoutTest, StatusBarCountsSelectionAndSearch)
{
    struct Case {
        int recentCount;
        int selected;
        const char *searchText;
        const char *status;
    };
    // The search ignores case: "s" matches all three names, and "sample" matches one although it
    // is written with a capital there.
    const Case cases[] = {
        {0, 0, "", "0 BI Workspaces"},
        {3, 0, "", "3 BI Workspaces"},
        {1, 0, "", "1 BI Workspace"},
        {3, 1, "", "1 item selected"},
        {3, 2, "", "2 items selected"},
        {3, 0, "s", "3 items found"},
        {3, 0, "sample", "1 item found"},
        {3, 0, "nothing", "No items found"},
    };
    for (const Case &c : cases) {
        recents.clear();
        prepare(c.recentCount);
        if (*c.searchText)
            search(QString::fromLatin1(c.searchText));
        QAbstractItemView *view = frame->GetCurrentListControl();
        for (int row = 0; row < c.selected; ++row) {
            // Checked inside the loop because only a case that selects rows needs a view.
            ASSERT_NE(view, nullptr);
            // Select without Clear adds to the selection, so two rounds leave rows 0 and 1
            // selected.
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        EXPECT_EQ(statusText(), QString::fromLatin1(c.status)) << c.recentCount << " " << c.searchText;
    }
}

TEST(StartScreenWorkspaceHost, OnlyTheSampleStepHasAnOpenButton)
{
    RegisterWorkspaceStartScreen();
    auto *window = new TChartsWorkspaceDesignForm(nullptr);
    auto *frame = qobject_cast<TStartupScreenFrame *>(window->StartScreen());
    ASSERT_NE(frame, nullptr);
    const QList<QPushButton *> buttons = frame->plIntroView->findChildren<QPushButton *>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first()->text(), "Open");
    // The button sits under the fourth step, the sample workspace.
    auto *sampleImage = frame->plIntroView->findChild<QLabel *>("imgIntro3");
    ASSERT_NE(sampleImage, nullptr);
    // Positions are read only after the window was sized and shown and its events ran, since
    // layouts settle then.
    window->resize(1200, 800);
    window->show();
    QCoreApplication::processEvents();
    // geometry() is relative to the parent, so the comparison relies on both widgets sharing one.
    // With an image 200 pixels wide the centres may be up to 99 apart.
    const int buttonCentre = buttons.first()->geometry().center().x();
    EXPECT_LT(std::abs(buttonCentre - sampleImage->geometry().center().x()), sampleImage->width() / 2);
    buttons.first()->click(); // reaches the window's opening, which shows nothing yet
    SetWorkspaceStartScreenFactory({});
    delete window;
}
