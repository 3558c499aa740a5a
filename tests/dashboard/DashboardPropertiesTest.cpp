// The dashboard's property panel in the designer: the rows the core library
// describes for the dashboard, edits that change the dashboard as undoable
// steps of the workspace, and a refresh that shows what an undo gave back.
#include "DashboardDesignerFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace dashboardtest {
namespace {

class DashboardPropertiesTest : public DashboardDesignerTest {
protected:
    // A text property of the dashboard as the core library keeps it.
    QString dashboardText(void *dashboard, qint32 property)
    {
        void *accessor = facade.beginReadAccess(dashboard);
        char *text = nullptr;
        kor::objectReadString(accessor, property, -1, &text);
        facade.endAccess(accessor);
        const QString value = QString::fromUtf8(text);
        if (text)
            kor::stringFree(text);
        return value;
    }

    // The panel frame (its header clashes with the fixture's, so it is
    // found by its class name).
    static QFrame *panelOf(TChartsDashboardDesignForm *window)
    {
        for (QFrame *frame : window->findChildren<QFrame *>())
            if (frame->inherits("TControlFrame"))
                return frame;
        return nullptr;
    }
    static QLineEdit *nameEdit(TChartsDashboardDesignForm *window)
    {
        QFrame *frame = panelOf(window);
        return frame ? frame->findChild<QLineEdit *>() : nullptr;
    }
    static QPlainTextEdit *remarksMemo(TChartsDashboardDesignForm *window)
    {
        QFrame *frame = panelOf(window);
        return frame ? frame->findChild<QPlainTextEdit *>() : nullptr;
    }

    static constexpr qint32 NameProperty = 0;
    static constexpr qint32 RemarksProperty = 11;
};

// Each dashboard has a panel of its own that shows its own values.
TEST_F(DashboardPropertiesTest, PanelShowsTheRowsOfItsDashboard)
{
    for (const QString name : {QStringLiteral("Board"), QStringLiteral("Empty board")}) {
        SCOPED_TRACE(name.toStdString());
        TChartsDashboardDesignForm *window = open(name);
        ASSERT_NE(panelOf(window), nullptr);
        ASSERT_NE(nameEdit(window), nullptr);
        ASSERT_NE(remarksMemo(window), nullptr);
        EXPECT_EQ(nameEdit(window)->text(), name);
        EXPECT_TRUE(remarksMemo(window)->toPlainText().isEmpty());
    }
}

// Editing a row changes the dashboard; undoing the step brings the old
// value back, and the refresh the designer asks for shows it in the panel.
TEST_F(DashboardPropertiesTest, EditChangesDashboardAndUndoRestoresIt)
{
    struct Case {
        const char *row;
        qint32 property;
        QString before;
        QString after;
    };
    const Case cases[] = {
        {"name", NameProperty, QStringLiteral("Board"), QStringLiteral("Board 2026")},
        {"remarks", RemarksProperty, QString(), QStringLiteral("Quarterly figures")},
    };
    void *dashboard = dashboardNamed(QStringLiteral("Board"));
    ASSERT_NE(dashboard, nullptr);
    TChartsDashboardDesignForm *window = open(QStringLiteral("Board"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        QWidget *row = c.property == NameProperty ? static_cast<QWidget *>(nameEdit(window))
                                                  : static_cast<QWidget *>(remarksMemo(window));
        ASSERT_NE(row, nullptr);
        row->setFocus();
        QTest::keyClicks(row, c.after.mid(c.before.size()));
        window->PostPendingChanges();
        EXPECT_TRUE(waitUntil([&] { return dashboardText(dashboard, c.property) == c.after; }));

        ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
        EXPECT_EQ(dashboardText(dashboard, c.property), c.before);
        facade.chartsWorkspaceFormRefreshDashboardPropertyControl(service, dashboard);
        EXPECT_TRUE(waitUntil([&] {
            return (c.property == NameProperty ? nameEdit(window)->text() : remarksMemo(window)->toPlainText()) ==
                   c.before;
        }));
    }
}

// Typed remarks are marked as edited; the designer keeps no undo of its
// own in the memo, and the workspace's undo takes the remarks and the mark
// back.
TEST_F(DashboardPropertiesTest, TypedRemarksAreMarkedUntilTheWorkspacesUndoTakesThemBack)
{
    void *dashboard = dashboardNamed(QStringLiteral("Board"));
    TChartsDashboardDesignForm *window = open(QStringLiteral("Board"));
    QApplication::processEvents();
    QPlainTextEdit *memo = remarksMemo(window);
    ASSERT_NE(memo, nullptr);
    const QColor plain = memo->palette().color(QPalette::Base);
    memo->setFocus();
    QTest::keyClicks(memo, "Checked");
    EXPECT_FALSE(memo->document()->isUndoAvailable());
    window->PostPendingChanges();
    ASSERT_TRUE(waitUntil([&] { return dashboardText(dashboard, RemarksProperty) == "Checked"; }));
    EXPECT_TRUE(waitUntil([&] { return remarksMemo(window)->palette().color(QPalette::Base) != plain; }));

    // The undo alone brings the panel up to date.
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    EXPECT_TRUE(waitUntil([&] {
        QPlainTextEdit *shown = remarksMemo(window);
        return shown->toPlainText().isEmpty() && shown->palette().color(QPalette::Base) == plain;
    }));
}

// An empty name or one another dashboard has is refused: the dashboard
// keeps its name and the panel shows the kept name again.
TEST_F(DashboardPropertiesTest, RefusedNameIsPutBack)
{
    void *dashboard = dashboardNamed(QStringLiteral("Board"));
    TChartsDashboardDesignForm *window = open(QStringLiteral("Board"));
    for (const QString typed : {QStringLiteral("Empty board"), QString()}) {
        SCOPED_TRACE(typed.toStdString());
        QLineEdit *edit = nameEdit(window);
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        window->PostPendingChanges();
        // The refresh renders the row anew, so it is looked up each time.
        EXPECT_TRUE(
            waitUntil([&] { return nameEdit(window) && nameEdit(window)->text() == QStringLiteral("Board"); }));
        EXPECT_EQ(dashboardText(dashboard, NameProperty), QStringLiteral("Board"));
    }
}

} // namespace
} // namespace dashboardtest

namespace dashboardtest {
namespace {

// The name box takes the width the panel has left beside its caption, so a
// name of a few words can be read whole.
TEST_F(DashboardPropertiesTest, TheNameBoxTakesThePanelsWidth)
{
    TChartsDashboardDesignForm *window = open(QStringLiteral("Empty board"));
    // A refresh still queued rebuilds the panel's rows: the box is found
    // after it, not before.
    QApplication::processEvents();
    QLineEdit *edit = nameEdit(window);
    ASSERT_NE(edit, nullptr);
    const QFontMetrics metrics(edit->font());
    EXPECT_GT(edit->width(), metrics.horizontalAdvance(QStringLiteral("Sales Overview")) + 8);
    // Reaching to the panel's right side, less its padding.
    const QWidget *panel = panelOf(window);
    const int right = edit->mapTo(panel, QPoint(edit->width(), 0)).x();
    EXPECT_GT(right, panel->width() - 40);
}

} // namespace
} // namespace dashboardtest
