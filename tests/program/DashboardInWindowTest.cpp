// The dashboard designer as the program opens it: the sample workspace in a
// workspace window, whose first dashboard comes up in a tab through the
// registered designer factory. The page it shows must be drawn with the
// charts placed on it, not as empty frames.
#include "WorkspaceDesigners.h"

#include "WorkspaceWindowDesignerFixture.h"

#include "CCZelmora.h"
#include "ChartsDashboardDesignForm.h"
#include "ChartsInfoStatus.h"
#include "ChartsWorkspaceDesignForm.h"
#include "MessageDialog.h"
#include "SelectItemForm.h"
#include "VFBase.h"
#include "VFView.h"
#include "WorkspaceObjectColumns.h"
#include "WorkspaceDesignerFactory.h"
#include "WorkspaceDesignerTabs.h"
#include "ZelmoraThreadCenter.h"
#include "libmeru.h"
#include "libtarn.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

using namespace zplatform;

namespace {

using designertest::waitUntil;

class DashboardInWindowTest : public designertest::WorkspaceWindowDesignerTest {
protected:
    DashboardInWindowTest() : WorkspaceWindowDesignerTest(QSize(1400, 900)) {}
};

// The number of colours of a picture of the canvas, sampled every few
// pixels. A page whose charts draw only as their placeholders is a blank
// sheet with dashed grey outlines: a handful of colours. A chart drawn by
// its own diagram paints its title and body with smoothed text and shapes.
int canvasColours(TVFView *view)
{
    const QImage shot = view->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            colours.insert(shot.pixel(x, y));
    return int(colours.size());
}

TEST_F(DashboardInWindowTest, ChartsPlacedOnTheOpeningDashboardAreDrawnByTheirCharts)
{
    TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
    ASSERT_EQ(tabs->TabCount(), 2);
    auto *designer = dynamic_cast<TChartsDashboardDesignForm *>(tabs->TabDesigner(1));
    ASSERT_NE(designer, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !designer->IsOpening(); }));

    void *page = tarn::dv_obtainPageDiagramAtIndex(designer->DVDashboardHandle(), 0);
    ASSERT_EQ(tarn::dv_getNumberOfDashboardObjectForDiagram(designer->DVDashboardHandle(), page), 2);
    TVFView *view = designer->CanvasView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    EXPECT_TRUE(waitUntil([&] { return canvasColours(view) > 12; }, 10000)) << canvasColours(view);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// A label tool click on the page: the charts library places the label and
// asks for its text, which the window hands to the dashboard designer's
// in-place editor; the tool's end reaches it too, so the page is back in
// selection mode and the typed text becomes the label's.
TEST_F(DashboardInWindowTest, ALabelPlacedWithTheLabelToolIsEditedInPlace)
{
    TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
    ASSERT_EQ(tabs->TabCount(), 2);
    auto *designer = dynamic_cast<TChartsDashboardDesignForm *>(tabs->TabDesigner(1));
    ASSERT_NE(designer, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !designer->IsOpening(); }));
    void *page = tarn::dv_obtainPageDiagramAtIndex(designer->DVDashboardHandle(), 0);
    const int before = tarn::dv_getNumberOfDashboardObjectForDiagram(designer->DVDashboardHandle(), page);
    QApplication::setActiveWindow(workspace);
    ASSERT_EQ(workspace->GetActiveDashboardDesignForm(), static_cast<IWorkspaceDesigner *>(designer));

    designer->SetDiagramMode(32);
    TVFView *view = designer->CanvasView();
    ASSERT_NE(view, nullptr);
    const QPointF at(view->width() - 40, view->height() - 40);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
    QPlainTextEdit *editor = designer->InPlaceEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(tarn::dv_getNumberOfDashboardObjectForDiagram(designer->DVDashboardHandle(), page), before + 1);

    editor->setPlainText(QStringLiteral("Sales review"));
    designer->FinishEdit(true);
    EXPECT_FALSE(editor->isVisible());
    // The label kept its text: it is still on the page once the edit ended.
    EXPECT_EQ(tarn::dv_getNumberOfDashboardObjectForDiagram(designer->DVDashboardHandle(), page), before + 1);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// The add-shape button, a shape picked from its picker and a click on the
// page: the picker hands the window back as it closes, so the charts
// library's end of the tool reaches the designer, whose add-shape button
// comes up; the next click on the page places nothing more.
TEST_F(DashboardInWindowTest, AShapePlacedFromThePickerReleasesTheAddShapeButton)
{
    TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
    ASSERT_EQ(tabs->TabCount(), 2);
    auto *designer = dynamic_cast<TChartsDashboardDesignForm *>(tabs->TabDesigner(1));
    ASSERT_NE(designer, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !designer->IsOpening(); }));
    void *page = tarn::dv_obtainPageDiagramAtIndex(designer->DVDashboardHandle(), 0);
    const int before = tarn::dv_getNumberOfDashboardObjectForDiagram(designer->DVDashboardHandle(), page);
    QApplication::setActiveWindow(workspace);
    ASSERT_EQ(workspace->GetActiveDashboardDesignForm(), static_cast<IWorkspaceDesigner *>(designer));

    QToolButton *shape = designer->InfoStatusPanel()->ToggleAddShapeButton();
    QTest::mouseClick(shape, Qt::LeftButton, {}, shape->rect().center());
    TSelectItemForm *picker = nullptr;
    for (TSelectItemForm *open : designer->findChildren<TSelectItemForm *>(QStringLiteral("ShapePicker")))
        if (open->isVisible())
            picker = open;
    ASSERT_NE(picker, nullptr);
    // The picker takes the activation as it opens, as a display gives it
    // (the offscreen one leaves it with the workspace window).
    QApplication::setActiveWindow(picker);
    QToolButton *rectangle = nullptr;
    for (QToolButton *button : picker->Buttons())
        if (button->toolTip() == QStringLiteral("New Rectangle"))
            rectangle = button;
    ASSERT_NE(rectangle, nullptr);
    QPointer<TSelectItemForm> shown = picker;
    QTest::mouseClick(rectangle, Qt::LeftButton, {}, rectangle->rect().center());
    ASSERT_TRUE(waitUntil([&] { return !shown || !shown->isVisible(); }));
    EXPECT_TRUE(shape->isChecked());
    EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == workspace; })) << "the window is not active";

    TVFView *view = designer->CanvasView();
    ASSERT_NE(view, nullptr);
    const auto clickAt = [view](QPointF at) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        }
    };
    clickAt(QPointF(view->width() - 60, view->height() - 60));
    EXPECT_EQ(tarn::dv_getNumberOfDashboardObjectForDiagram(designer->DVDashboardHandle(), page), before + 1);
    EXPECT_TRUE(waitUntil([&] { return !shape->isChecked(); })) << "the add-shape button stays down";
    clickAt(QPointF(view->width() - 160, view->height() - 160));
    EXPECT_EQ(tarn::dv_getNumberOfDashboardObjectForDiagram(designer->DVDashboardHandle(), page), before + 1);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// Another window active: the charts library's requests have no designer.
TEST_F(DashboardInWindowTest, WorkspaceEventsWithAnotherWindowActiveHaveNoDesigner)
{
    TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
    ASSERT_EQ(tabs->TabCount(), 2);
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    EXPECT_EQ(workspace->GetActiveDashboardDesignForm(), nullptr);
    QApplication::setActiveWindow(workspace);
    tabs->SetActiveTab(0);
    EXPECT_EQ(workspace->GetActiveDashboardDesignForm(), nullptr);
}

// The designer's dashboard switcher stays hidden; it lists the window's
// dashboards in the window's sorted order and switching through it opens the
// chosen dashboard's designer while it keeps showing its own dashboard.
TEST_F(DashboardInWindowTest, TheDashboardSwitcherListsTheWindowsSortedDashboardsAndSwitchesThroughIt)
{
    TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
    ASSERT_EQ(tabs->TabCount(), 2);
    auto *designer = dynamic_cast<TChartsDashboardDesignForm *>(tabs->TabDesigner(1));
    ASSERT_NE(designer, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !designer->IsOpening(); }));
    void *own = designer->ObjectHandle();

    void *added = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(CoreFacade->chartsWorkspaceFormAddDashboard(workspace->FormServiceHandle(), QStringLiteral("0 first"),
                                                            added, diagram));
    ASSERT_TRUE(waitUntil([&] { return workspace->ObtainDashboardList(true).size() == 2; }));
    tabs->SetActiveTab(1);

    designer->FillSwitchDashboardList();
    QComboBox *box = designer->SwitchDashboardBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isVisibleTo(designer));
    QStringList expected;
    for (const TChartsListObject *dashboard : workspace->ObtainDashboardList(true))
        expected << dashboard->Name;
    QStringList listed;
    for (int i = 0; i < box->count(); ++i)
        listed << box->itemText(i);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(listed.first(), QStringLiteral("0 first"));
    EXPECT_EQ(reinterpret_cast<void *>(box->currentData().value<quintptr>()), own);

    box->setCurrentIndex(box->findText(QStringLiteral("0 first")));
    ASSERT_TRUE(waitUntil([&] {
        IWorkspaceDesigner *active = tabs->TabDesigner(tabs->ActiveTab());
        return active && active->ObjectHandle() == added;
    }));
    EXPECT_EQ(reinterpret_cast<void *>(box->currentData().value<quintptr>()), own) << "back to its own dashboard";
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// The object-list order is the window's: chosen in one dashboard designer,
// every open one lists by it, and so does a designer opened afterwards.
TEST_F(DashboardInWindowTest, TheObjectListOrderChosenInOneDashboardDesignerAppliesToAll)
{
    TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
    ASSERT_EQ(tabs->TabCount(), 2);
    auto *first = dynamic_cast<TChartsDashboardDesignForm *>(tabs->TabDesigner(1));
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !first->IsOpening(); }));
    first->acObjectListSortByName()->trigger();
    EXPECT_EQ(workspace->DashboardObjectListSortBy(), 1);

    void *added = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(CoreFacade->chartsWorkspaceFormAddDashboard(workspace->FormServiceHandle(), QStringLiteral("Second"),
                                                            added, diagram));
    workspace->SwitchToDashboard(added);
    TChartsDashboardDesignForm *second = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        IWorkspaceDesigner *active = tabs->TabDesigner(tabs->ActiveTab());
        second = active && active->ObjectHandle() == added ? dynamic_cast<TChartsDashboardDesignForm *>(active) : nullptr;
        return second && !second->IsOpening();
    }));
    EXPECT_TRUE(second->acObjectListSortByName()->isChecked()) << "a new designer takes the window's order";

    second->acObjectListSortByType()->trigger();
    EXPECT_EQ(workspace->DashboardObjectListSortBy(), 2);
    EXPECT_TRUE(first->acObjectListSortByType()->isChecked());
    EXPECT_FALSE(first->acObjectListSortByName()->isChecked());
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

} // namespace
