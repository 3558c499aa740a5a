// Presenting a dashboard and refreshing its data: the refresh hint and the
// interval captions, the interval menu against the real core library, the
// refresh stamping the time, and the presentation window's start, page
// switches and exit.
#include "DashboardDesignerFixture.h"

#include "ChartsDashboardPresent.h"
#include "ChartsInfoStatus.h"
#include "CustomIntervalRefreshPopupEditForm.h"
#include "DarkThemeInputControls.h"
#include "Localization.h"
#include "ShortCutOverlay.h"
#include "VFView.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstring>

using namespace dashboardtest;
using namespace libkorInterface;

namespace {

using Form = TChartsDashboardDesignForm;

QString hintFor(qint64 secondsAgo)
{
    const QDateTime now = QDateTime::currentDateTime();
    return Form::RefreshHintText(now.toSecsSinceEpoch() - secondsAgo, now);
}

TEST(DashboardRefreshHintTest, TellsHowLongAgoTheDataWasRefreshed)
{
    const QString prefix = QStringLiteral("Data Refresh Time: ");
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_EQ(Form::RefreshHintText(0, now), prefix + QStringLiteral("--"));
    EXPECT_EQ(Form::RefreshHintText(-3, now), prefix + QStringLiteral("--"));
    const struct {
        qint64 ago;
        const char *shown;
    } cases[] = {{0, "Now"}, {3, "Now"}, {4, "Now"}, {5, "<1m"}, {45, "<1m"}, {59, "<1m"},
                 {60, "1m"}, {125, "2m"}, {12 * 60 + 30, "12m"}, {3599, "59m"}};
    for (const auto &c : cases)
        EXPECT_EQ(hintFor(c.ago), prefix + QString::fromLatin1(c.shown)) << c.ago;
    // From an hour on, the local date and time of the refresh.
    const QDateTime refreshed = now.addSecs(-3600);
    EXPECT_EQ(Form::RefreshHintText(refreshed.toSecsSinceEpoch(), now),
              prefix + refreshed.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

TEST(DashboardRefreshIntervalTest, CaptionsOfEveryIntervalType)
{
    const struct {
        TCMChartsIntervalRefreshType type;
        qint64 value;
        TCMChartsIntervalRefreshTimeUnit unit;
        const char *text;
    } cases[] = {
        {ChartsIntervalRefreshTypeNone, 0, ChartsIntervalRefreshTimeUnitHour, ""},
        {ChartsIntervalRefreshTypeMin1, 0, ChartsIntervalRefreshTimeUnitHour, "Every 1 Minute"},
        {ChartsIntervalRefreshTypeMins5, 0, ChartsIntervalRefreshTimeUnitHour, "Every 5 Minutes"},
        {ChartsIntervalRefreshTypeMins15, 0, ChartsIntervalRefreshTimeUnitHour, "Every 15 Minutes"},
        {ChartsIntervalRefreshTypeMins30, 0, ChartsIntervalRefreshTimeUnitHour, "Every 30 Minutes"},
        {ChartsIntervalRefreshTypeHour1, 0, ChartsIntervalRefreshTimeUnitHour, "Every 1 Hour"},
        {ChartsIntervalRefreshTypeCustom, 1, ChartsIntervalRefreshTimeUnitHour, "Every 1 Hour"},
        {ChartsIntervalRefreshTypeCustom, 3, ChartsIntervalRefreshTimeUnitHour, "Every 3 Hours"},
        {ChartsIntervalRefreshTypeCustom, 1, ChartsIntervalRefreshTimeUnitMinute, "Every 1 Minute"},
        {ChartsIntervalRefreshTypeCustom, 10, ChartsIntervalRefreshTimeUnitMinute, "Every 10 Minutes"},
        {ChartsIntervalRefreshTypeCustom, 1, ChartsIntervalRefreshTimeUnitSecond, "Every 1 Second"},
        {ChartsIntervalRefreshTypeCustom, 2, ChartsIntervalRefreshTimeUnitSecond, "Every 2 Seconds"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Form::IntervalText(c.type, c.value, c.unit), QString::fromLatin1(c.text))
            << c.type << " " << c.value << " " << c.unit;
}

// The presentation window's start, driven without the libraries: it starts
// once, when both the show and the core library's answer have come.
class PresentationStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        starts = 0;
        saved = TChartsDashboardPresentForm::BeginPresentationHook;
        TChartsDashboardPresentForm::BeginPresentationHook = [this](void *, void *, void *) { ++starts; };
        window = TBaseForm::Create<TChartsDashboardPresentForm>(nullptr);
    }
    void TearDown() override
    {
        if (window)
            window->Free();
        TChartsDashboardPresentForm::BeginPresentationHook = saved;
    }
    int starts = 0;
    std::function<void(void *, void *, void *)> saved;
    QPointer<TChartsDashboardPresentForm> window;
};

TEST_F(PresentationStartTest, StartsOnceWhenShownBeforeTheCoreAnswers)
{
    window->show();
    EXPECT_EQ(starts, 0);
    window->PresentationPrepared(nullptr);
    EXPECT_EQ(starts, 1);
    window->hide();
    window->show();
    window->PresentationPrepared(nullptr);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(window->PresentationStarted());
}

TEST_F(PresentationStartTest, StartsOnceWhenTheCoreAnswersBeforeTheShow)
{
    window->PresentationPrepared(nullptr);
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(window->PresentationStarted());
    window->show();
    EXPECT_EQ(starts, 1);
    window->hide();
    window->show();
    EXPECT_EQ(starts, 1);
}

TEST_F(PresentationStartTest, ErrorBarShowsOnlyWithAMessage)
{
    window->show();
    const TErrorBarActionList actions{{QStringLiteral("Retry"), nullptr}};
    window->UpdateNotificationBarError(QString(), QString(), QString(), &actions);
    EXPECT_FALSE(window->NotificationBarErrorPanel()->isVisible());
    window->UpdateNotificationBarError(QStringLiteral("The data could not be read."), QString(), QString(), &actions);
    EXPECT_TRUE(window->NotificationBarErrorPanel()->isVisible());
    window->CloseNotificationBarError();
    EXPECT_FALSE(window->NotificationBarErrorPanel()->isVisible());
}

// Against the real libraries.
class DashboardPresentRefreshTest : public DashboardDesignerTest {
protected:
    void TearDown() override
    {
        if (TChartsDashboardPresentForm *open = TChartsDashboardPresentForm::PresentationWindow())
            open->Free();
        DashboardDesignerTest::TearDown();
    }
    static void press(QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &down);
    }
    static QAction *intervalItem(Form *window, TCMChartsIntervalRefreshType type)
    {
        for (QAction *item : window->PopupMenuAutoRefresh()->actions())
            if (item->data().toInt() == qint32(type))
                return item;
        return nullptr;
    }
    qint32 storedIntervalType(void *dashboard)
    {
        void *accessor = facade.beginReadAccess(dashboard);
        void *config = kor::objectReadObject(accessor, 14, -1);
        facade.endAccess(accessor);
        accessor = facade.beginReadAccess(config);
        const qint32 type = kor::objectReadInt(accessor, 0, -1);
        facade.endAccess(accessor);
        return type;
    }
    // The custom value and unit the core library keeps for the dashboard.
    std::pair<qint64, qint32> storedCustomInterval(void *dashboard)
    {
        void *accessor = facade.beginReadAccess(dashboard);
        void *config = kor::objectReadObject(accessor, 14, -1);
        facade.endAccess(accessor);
        accessor = facade.beginReadAccess(config);
        const std::pair<qint64, qint32> custom{kor::objectReadInt64(accessor, 1, -1),
                                               kor::objectReadInt(accessor, 2, -1)};
        facade.endAccess(accessor);
        return custom;
    }
    // The custom interval's popup while it is shown.
    static TCustomIntervalRefreshPopupEditForm *shownPopup()
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *popup = dynamic_cast<TCustomIntervalRefreshPopupEditForm *>(top); popup && popup->isVisible())
                return popup;
        return nullptr;
    }
};

TEST_F(DashboardPresentRefreshTest, IntervalMenuSetsTheCoreLibrarysTimerAndTheCaption)
{
    Form *window = open(QStringLiteral("Board"));
    QToolButton *button = window->InfoStatusPanel()->RefreshButton();
    ASSERT_EQ(window->PopupMenuAutoRefresh()->actions().size(), 7);
    EXPECT_TRUE(intervalItem(window, ChartsIntervalRefreshTypeNone)->isChecked());
    EXPECT_EQ(button->text().trimmed(), QStringLiteral("Refresh Data"));

    intervalItem(window, ChartsIntervalRefreshTypeMins15)->trigger();
    EXPECT_EQ(storedIntervalType(dashboardNamed(QStringLiteral("Board"))), ChartsIntervalRefreshTypeMins15);
    EXPECT_EQ(button->text().trimmed(), QStringLiteral("Refresh Data (Every 15 Minutes)"));
    // Exactly the chosen item is checked, also after it is chosen again.
    intervalItem(window, ChartsIntervalRefreshTypeMins15)->trigger();
    EXPECT_TRUE(intervalItem(window, ChartsIntervalRefreshTypeMins15)->isChecked());
    EXPECT_FALSE(intervalItem(window, ChartsIntervalRefreshTypeNone)->isChecked());
    EXPECT_EQ(button->text().trimmed(), QStringLiteral("Refresh Data (Every 15 Minutes)"));

    intervalItem(window, ChartsIntervalRefreshTypeNone)->trigger();
    EXPECT_EQ(storedIntervalType(dashboardNamed(QStringLiteral("Board"))), ChartsIntervalRefreshTypeNone);
    EXPECT_EQ(button->text().trimmed(), QStringLiteral("Refresh Data"));
}

TEST_F(DashboardPresentRefreshTest, ACustomIntervalTypedInThePopupReachesTheCoreLibrarysTimer)
{
    Form *window = open(QStringLiteral("Board"));
    void *board = dashboardNamed(QStringLiteral("Board"));
    QToolButton *button = window->InfoStatusPanel()->RefreshButton();
    QAction *custom = intervalItem(window, ChartsIntervalRefreshTypeCustom);
    ASSERT_NE(custom, nullptr);
    ASSERT_TRUE(custom->isEnabled());

    // First a number the core library refuses, then 15 minutes.
    QPoint shownAt;
    bool stayedOpen = false;
    QTimer::singleShot(0, window, [&] {
        TCustomIntervalRefreshPopupEditForm *popup = shownPopup();
        ASSERT_NE(popup, nullptr);
        shownAt = popup->pos();
        QLineEdit *number = popup->seCustomIntervalValue->findChild<QLineEdit *>();
        number->setText(QStringLiteral("0"));
        popup->btOK->click();
        stayedOpen = shownPopup() == popup;
        number->setText(QStringLiteral("15"));
        popup->cbCustomIntervalUnit->setCurrentIndex(
            popup->cbCustomIntervalUnit->findData(qint32(ChartsIntervalRefreshTimeUnitMinute)));
        popup->btOK->click();
    });
    QTimer::singleShot(5000, window, [] {
        if (TCustomIntervalRefreshPopupEditForm *popup = shownPopup())
            popup->close();
    });
    custom->trigger();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(shownPopup(), nullptr);
    EXPECT_EQ(shownAt.y(), button->mapToGlobal(QPoint(0, button->height())).y()) << "under the refresh button";
    EXPECT_EQ(storedIntervalType(board), ChartsIntervalRefreshTypeCustom);
    EXPECT_EQ(storedCustomInterval(board), (std::pair<qint64, qint32>{15, ChartsIntervalRefreshTimeUnitMinute}));
    EXPECT_TRUE(custom->isChecked());
    EXPECT_EQ(button->text().trimmed(), QStringLiteral("Refresh Data (Every 15 Minutes)"));

    // Cancelling the popup changes nothing.
    QTimer::singleShot(0, window, [] {
        if (TCustomIntervalRefreshPopupEditForm *popup = shownPopup())
            popup->btCancel->click();
    });
    intervalItem(window, ChartsIntervalRefreshTypeMins5)->trigger();
    custom->trigger();
    EXPECT_EQ(storedIntervalType(board), ChartsIntervalRefreshTypeMins5);
    EXPECT_TRUE(intervalItem(window, ChartsIntervalRefreshTypeMins5)->isChecked());
    EXPECT_FALSE(custom->isChecked());
}

TEST_F(DashboardPresentRefreshTest, CtrlRRefreshesAndTheHintTellsWhen)
{
    Form *window = open(QStringLiteral("Board"));
    EXPECT_EQ(window->RefreshButtonHint(), QStringLiteral("Data Refresh Time: --"));
    press(window, Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return !window->IsRefreshBusy(); }));
    EXPECT_EQ(window->RefreshButtonHint(), QStringLiteral("Data Refresh Time: Now"));
    EXPECT_TRUE(window->InfoStatusPanel()->isEnabled());
}

TEST_F(DashboardPresentRefreshTest, WhileBusyTheStripIsOffAndComesBackAfter)
{
    Form *window = open(QStringLiteral("Board"));
    window->RefreshData();
    EXPECT_FALSE(window->InfoStatusPanel()->isEnabled());
    EXPECT_FALSE(window->ChartListPanel()->isEnabled());
    EXPECT_TRUE(waitUntil([&] { return !window->IsRefreshBusy(); }));
    EXPECT_TRUE(window->InfoStatusPanel()->isEnabled());
    EXPECT_TRUE(window->ChartListPanel()->isEnabled());
}

TEST_F(DashboardPresentRefreshTest, F5PresentsFromTheFirstPageAndShiftF5FromTheCurrentOne)
{
    Form *window = open(QStringLiteral("Board"));
    window->acNewPageExecute();
    ASSERT_TRUE(waitUntil([&] { return pageCount(window) == 2 && window->CurrentPageIndex() == 1; }));
    void *dv = window->DVDashboardHandle();

    const struct {
        Qt::KeyboardModifiers modifiers;
        int page;
    } cases[] = {{Qt::NoModifier, 0}, {Qt::ShiftModifier, 1}};
    for (const auto &c : cases) {
        press(window, Qt::Key_F5, c.modifiers);
        QPointer<TChartsDashboardPresentForm> shown = TChartsDashboardPresentForm::PresentationWindow();
        ASSERT_TRUE(shown);
        ASSERT_TRUE(waitUntil([&] { return shown->PresentationStarted(); }));
        EXPECT_NE(shown->PresentationDashboardHandle(), nullptr);
        EXPECT_EQ(tarn::dv_obtainPresentPageIndex(dv), c.page);
        // F5 again while presenting opens no second window.
        press(window, Qt::Key_F5);
        EXPECT_EQ(TChartsDashboardPresentForm::PresentationWindow(), shown.data());

        // The charts library's keys walk the pages and end the show.
        press(shown->VFView(), c.page == 0 ? Qt::Key_PageDown : Qt::Key_PageUp);
        EXPECT_TRUE(waitUntil([&] { return tarn::dv_obtainPresentPageIndex(dv) == 1 - c.page; }));
        EXPECT_EQ(window->CurrentPageIndex(), 1); // the designer stays where it was
        press(shown->VFView(), Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return shown.isNull(); }));
        EXPECT_EQ(TChartsDashboardPresentForm::PresentationWindow(), nullptr);
        EXPECT_EQ(tarn::dv_obtainPresentPageIndex(dv), -1);
    }
}

TEST_F(DashboardPresentRefreshTest, CtrlShiftSlashShowsThePresentationsKeysOverIt)
{
    Form *window = open(QStringLiteral("Board"));
    window->acPresentExecute(true);
    QPointer<TChartsDashboardPresentForm> shown = TChartsDashboardPresentForm::PresentationWindow();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(waitUntil([&] { return shown->PresentationStarted(); }));
    EXPECT_EQ(FormShortCutOverlay(shown), nullptr);

    // The keyboard may call the key "/" or "?"; either opens the sheet.
    for (const int key : {int(Qt::Key_Slash), int(Qt::Key_Question)}) {
        press(shown->VFView(), key, Qt::ControlModifier | Qt::ShiftModifier);
        TShortCutOverlay *overlay = FormShortCutOverlay(shown);
        ASSERT_NE(overlay, nullptr);
        EXPECT_TRUE(overlay->isVisible());
        EXPECT_EQ(overlay->TitleLabel()->text(), QStringLiteral("Presentation Keyboard Shortcuts"));
        QStringList texts;
        for (QLabel *label : overlay->findChildren<QLabel *>())
            texts << label->text();
        for (const char *text : {"Pages", "Next Page", "Home", "End Presentation", "Esc"})
            EXPECT_TRUE(texts.contains(QString::fromLatin1(text))) << text;
        overlay->HideAndRestoreFocus();
    }
    // The sheet took only its own key: Escape still ends the show.
    press(shown->VFView(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return shown.isNull(); }));
}

TEST_F(DashboardPresentRefreshTest, ASwitchRequestAfterTheWindowClosedReachesNothing)
{
    Form *window = open(QStringLiteral("Board"));
    window->acPresentExecute(true);
    QPointer<TChartsDashboardPresentForm> shown = TChartsDashboardPresentForm::PresentationWindow();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(waitUntil([&] { return shown->PresentationStarted(); }));
    shown->close();
    ASSERT_TRUE(waitUntil([&] { return shown.isNull(); }));

    qint32 record[3] = {dvDashboardSwitchPageActionExit, dvUseCasePresentation, 0};
    NotificationCenter->postNotification(QStringLiteral("ChartsDashboardSwitchPageRequired"),
                                         dashboardNamed(QStringLiteral("Board")), record);
    QApplication::processEvents();
    record[0] = dvDashboardSwitchPageActionNext;
    NotificationCenter->postNotification(QStringLiteral("ChartsDashboardSwitchPageRequired"),
                                         dashboardNamed(QStringLiteral("Board")), record);
    QApplication::processEvents();
    EXPECT_EQ(TChartsDashboardPresentForm::PresentationWindow(), nullptr);
    EXPECT_EQ(window->CurrentPageIndex(), 0);
    // The designer is usable again.
    window->acNewPageExecute();
    EXPECT_TRUE(waitUntil([&] { return pageCount(window) == 2; }));
}

} // namespace

namespace {

TEST_F(DashboardPresentRefreshTest, ZoomMenuZoomsAndFitsAndAHandZoomEndsFitMode)
{
    Form *window = open(QStringLiteral("Board"));
    void *dv = window->DVDashboardHandle();
    auto step = [&](const QString &name) { return window->PopupZoom()->findChild<QAction *>(name); };
    auto storedFit = [] {
        zplatform::SettingsKey key;
        EXPECT_TRUE(key.openReadOnly(zplatform::SettingsRoot::CurrentUser, ChartsWorkspaceKey));
        return key.readDWord(QStringLiteral("DashboardZoomFit")).value_or(99);
    };
    ASSERT_EQ(window->PopupZoom()->actions().size(), 9);
    // A new designer fits the page.
    EXPECT_TRUE(window->acZoomFit()->isChecked());
    EXPECT_TRUE(tarn::dv_getIsFitPage(dv));

    window->ZoomTo(200);
    EXPECT_FALSE(window->acZoomFit()->isChecked());
    EXPECT_FALSE(tarn::dv_getIsFitPage(dv));
    EXPECT_EQ(storedFit(), 0u);
    EXPECT_EQ(window->ZoomButton()->text(), QStringLiteral("200%"));
    window->ShowZoomMenu();
    EXPECT_TRUE(step(QStringLiteral("acZoom200"))->isChecked());
    EXPECT_FALSE(step(QStringLiteral("acZoomReset"))->isChecked());
    window->PopupZoom()->hide();

    window->acZoomFit()->trigger();
    EXPECT_TRUE(window->acZoomFit()->isChecked());
    EXPECT_TRUE(tarn::dv_getIsFitPage(dv));
    EXPECT_EQ(storedFit(), 1u);
    // The charts library's own fitting zoomed the page and stays in fit mode.
    EXPECT_NE(window->ZoomButton()->text(), QStringLiteral("200%"));
    EXPECT_FALSE(tarn::dv_getIsAutoFitting(dv));
    window->ShowZoomMenu();
    for (QAction *entry : window->PopupZoom()->actions())
        if (entry != window->acZoomFit())
            EXPECT_FALSE(entry->isChecked()) << entry->text().toStdString();
    window->PopupZoom()->hide();

    // A zoom by hand in fit mode ends it; 74.9 % shows as 74% and matches
    // no entry.
    window->CanvasView()->SetZoomRatio(0.749);
    EXPECT_FALSE(window->acZoomFit()->isChecked());
    EXPECT_FALSE(tarn::dv_getIsFitPage(dv));
    EXPECT_EQ(storedFit(), 0u);
    EXPECT_EQ(window->ZoomButton()->text(), QStringLiteral("74%"));
    window->ShowZoomMenu();
    for (QAction *entry : window->PopupZoom()->actions())
        EXPECT_FALSE(entry->isChecked()) << entry->text().toStdString();
    window->PopupZoom()->hide();
}

TEST_F(DashboardPresentRefreshTest, SwitchingPagesInFitModeKeepsFitting)
{
    Form *window = open(QStringLiteral("Board"));
    window->acNewPageExecute();
    ASSERT_TRUE(waitUntil([&] { return pageCount(window) == 2 && window->CurrentPageIndex() == 1; }));
    window->acZoomFit()->trigger();
    window->SetActivePage(tarn::dv_obtainPageDiagramAtIndex(window->DVDashboardHandle(), 0));
    QApplication::processEvents();
    EXPECT_EQ(window->CurrentPageIndex(), 0);
    EXPECT_TRUE(window->acZoomFit()->isChecked());
    EXPECT_TRUE(tarn::dv_getIsFitPage(window->DVDashboardHandle()));
}

} // namespace

// The information pane of the designer.
#include "ChartsHeaderInfoPanel.h"
#include "InfoPageControlFrame.h"
#include "ZDrawObjectListFrame.h"

#include <QTreeWidget>

namespace {

TEST_F(DashboardPresentRefreshTest, UsingTreeListsTheDataSourcesThenTheChartsTheDashboardUses)
{
    Form *window = open(QStringLiteral("Board"));
    QTreeWidget *tree = window->UsingTree();
    ASSERT_TRUE(waitUntil([&] { return tree->topLevelItemCount() > 0; }));
    QStringList shown;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        shown << tree->topLevelItem(i)->text(0);
    EXPECT_EQ(shown, (QStringList{"Orders (Live)", "Sales"}));
    EXPECT_FALSE(tree->isHidden());

    // The menu offers the design command of the selected object's kind.
    window->InfoPageControl()->setActivePage(window->UsingInfoPage());
    tree->setCurrentItem(tree->topLevelItem(1));
    window->UsingTreePopup();
    QStringList items;
    for (QAction *item : window->DependencyTreeRightClickMenu()->actions())
        if (!item->isSeparator())
            items << item->text() + (item->isEnabled() ? QString() : QStringLiteral(" (off)")) +
                         (item->isChecked() ? QStringLiteral(" (on)") : QString());
    EXPECT_EQ(items, (QStringList{"Design Chart", "Expand All (off)", "Collapse All (off)",
                                  "Flatten Object List (on)"}));
    void *opened = nullptr;
    window->FOnDesignChartEvent = [&](void *chart) { opened = chart; };
    window->OpenUsingTreeObject();
    EXPECT_NE(opened, nullptr);
}

TEST_F(DashboardPresentRefreshTest, ADashboardThatUsesNothingSaysSo)
{
    Form *window = open(QStringLiteral("Empty board"));
    QApplication::processEvents();
    EXPECT_TRUE(window->UsingTree()->isHidden());
    EXPECT_EQ(window->UsingInfoPage()->MessageLabel()->text(), QStringLiteral("No Using available."));
}

TEST_F(DashboardPresentRefreshTest, HeaderShowsTheSelectedChartAndItsDataSource)
{
    Form *window = open(QStringLiteral("Board"));
    TChartsHeaderInfoPanel *header = window->HeaderInfoPane();
    EXPECT_EQ(header->Info(0)->Name(), QStringLiteral("Board"));
    EXPECT_TRUE(header->Info(1)->isHidden());
    QTreeWidget *objects = window->ObjectListFrame()->VTree();
    ASSERT_TRUE(waitUntil([&] { return objects->topLevelItemCount() == 1; }));
    window->FOnDesignChartEvent = [](void *) {};
    window->FOnDesignDataSourceEvent = [](void *) {};
    objects->topLevelItem(0)->setSelected(true);
    ASSERT_TRUE(waitUntil([&] { return !header->Info(1)->isHidden(); }));
    EXPECT_EQ(header->Info(1)->Name(), QStringLiteral("Sales"));
    EXPECT_EQ(header->Info(2)->Name(), QStringLiteral("Orders (Live)"));
    EXPECT_EQ(header->Info(2)->Hint(), QStringLiteral("Data Source"));
    EXPECT_TRUE(header->Info(1)->HasClickEvent());
    EXPECT_TRUE(header->Info(2)->HasClickEvent());

    objects->clearSelection();
    EXPECT_TRUE(waitUntil([&] { return header->Info(1)->isHidden() && header->Info(2)->isHidden(); }));
}

} // namespace

#include <QSplitter>

namespace {

TEST_F(DashboardPresentRefreshTest, MovingASplitterWritesBothPaneWidthsInPixelsAndMilliPoints)
{
    Form *window = open(QStringLiteral("Board"));
    auto *body = qobject_cast<QSplitter *>(window->LeftPanel()->parentWidget());
    ASSERT_NE(body, nullptr);
    window->resize(1800, 700);
    QApplication::processEvents();
    QList<int> sizes = body->sizes();
    const int total = sizes[0] + sizes[1] + sizes[2];
    sizes = {210, total - 210 - 300, 300};
    body->setSizes(sizes);
    ASSERT_EQ(body->sizes().first(), 210);
    emit body->splitterMoved(210, 1);

    zplatform::SettingsKey key;
    ASSERT_TRUE(key.openReadOnly(zplatform::SettingsRoot::CurrentUser, ChartsWorkspaceKey));
    EXPECT_EQ(key.readDWord(QStringLiteral("DashboardLeftPaneSize")), 210u);
    EXPECT_EQ(key.readDWord(QStringLiteral("DashboardLeftPaneSizeMilliPt")), 210000u);
    EXPECT_EQ(key.readDWord(QStringLiteral("DashboardRightPaneSize")), 300u);
    EXPECT_EQ(key.readDWord(QStringLiteral("DashboardRightPaneSizeMilliPt")), 300000u);
}

} // namespace

#include <QLineEdit>

namespace {

TEST_F(DashboardPresentRefreshTest, SearchNarrowsTheChartTilesByNameAndEscClearsThenCloses)
{
    Form *window = open(QStringLiteral("Board"));
    window->ShowChartList(true);
    ASSERT_TRUE(waitUntil([&] { return window->DashboardChartList().size() == 4; }));
    auto shownNames = [&] {
        QStringList names;
        const auto &items = window->ChartListFrame()->CollectionItems();
        for (int i = 0; !items.isEmpty() && i < items.first().size(); ++i)
            if (!items.first()[i]->isHidden())
                names << window->DashboardChartList()[i].chartName;
        names.sort();
        return names;
    };
    EXPECT_EQ(shownNames(), (QStringList{"Costs", "Levels", "Margin", "Sales"}));

    // The button at the bar's right end is seen before it is pressed.
    window->resize(1200, 800);
    window->show();
    ASSERT_TRUE(window->SearchButton()->isVisible());
    EXPECT_FALSE(window->SearchButton()->icon().isNull());
    EXPECT_GE(window->SearchButton()->width(), 16);
    QTest::mouseClick(window->SearchButton(), Qt::LeftButton);
    EXPECT_FALSE(window->SearchBox()->isHidden());
    EXPECT_TRUE(window->SearchButton()->isHidden());
    window->SearchBox()->setText(QStringLiteral("aL"));
    EXPECT_TRUE(waitUntil([&] { return shownNames() == QStringList{"Sales"}; }));

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window->SearchBox(), &esc);
    EXPECT_TRUE(window->SearchBox()->text().isEmpty());
    EXPECT_FALSE(window->SearchBox()->isHidden());
    EXPECT_EQ(shownNames(), (QStringList{"Costs", "Levels", "Margin", "Sales"}));
    QApplication::sendEvent(window->SearchBox(), &esc);
    EXPECT_TRUE(window->SearchBox()->isHidden());
    EXPECT_FALSE(window->SearchButton()->isHidden());
}

} // namespace
