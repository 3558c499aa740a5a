// The attach-schema dialog over a real SQLite connection of the local
// project: the connection is the root row, expanding opens it and lists its
// schema, the schema's groups and its tables; checked tables are attached
// one by one, a checked schema whole.
#include "AIAssistantAttachSchemaDialog.h"
#include "AIAssistantTestSupport.h"
#include "BaseForm.h"
#include "CMBase.h"
#include "ModelTestSupport.h"
#include "common/ThemeRestore.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

using namespace modeltest;
using namespace aiassistanttest;

namespace {

const char SampleSql[] = "CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT);"
                         "CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER REFERENCES customers (id));"
                         "CREATE TABLE products (code TEXT PRIMARY KEY);"
                         "CREATE VIEW big_orders AS SELECT id FROM orders;";

QStringList ChildTexts(const QTreeWidgetItem *ANode)
{
    QStringList texts;
    for (int i = 0; i < ANode->childCount(); ++i)
        texts << ANode->child(i)->text(0);
    return texts;
}

QTreeWidgetItem *Child(QTreeWidgetItem *ANode, const QString &AText)
{
    for (int i = 0; i < ANode->childCount(); ++i)
        if (ANode->child(i)->text(0) == AText)
            return ANode->child(i);
    return nullptr;
}

// The names of what Attach would take, in its order.
QStringList AttachedNames(const TAIAssistantAttachSchemaDialog &ADialog)
{
    QStringList names;
    for (TCMBase *object : ADialog.SelectedObjects()) {
        FetchInBracket(*object);
        names << object->FName_Cache;
    }
    return names;
}

class AttachSchemaDialogTest : public SqliteSampleTest {
protected:
    void SetUp() override
    {
        SqliteSampleTest::SetUp();
        StartCentres(facade.FCCHandle);
        OpenSample(SampleSql);
    }
    void TearDown() override
    {
        StopCentres();
        SqliteSampleTest::TearDown();
    }

    // Expands ANode (by the Right key on the tree with AByKey) and waits
    // until its children are known.
    void Expand(QTreeWidgetItem *ANode, bool AByKey = false)
    {
        if (AByKey) {
            ANode->treeWidget()->setCurrentItem(ANode);
            QTest::keyClick(ANode->treeWidget(), Qt::Key_Right);
        } else {
            ANode->setExpanded(true);
        }
        ASSERT_TRUE(WaitFor([&] { return ANode->childCount() > 0 && ANode->isExpanded(); }))
            << ANode->text(0).toStdString();
    }

    // Opens the sample's connection, its schema and both its groups.
    void OpenDown(QTreeWidget *ATree, bool AByKey, QTreeWidgetItem *&AConnection, QTreeWidgetItem *&AMain,
                  QTreeWidgetItem *&ATables, QTreeWidgetItem *&AViews)
    {
        AConnection = ATree->topLevelItem(0);
        ASSERT_NO_FATAL_FAILURE(Expand(AConnection, AByKey));
        AMain = Child(AConnection, QStringLiteral("main"));
        ASSERT_NE(AMain, nullptr);
        ASSERT_NO_FATAL_FAILURE(Expand(AMain, AByKey));
        ATables = Child(AMain, QStringLiteral("Tables"));
        ASSERT_NE(ATables, nullptr);
        ASSERT_NO_FATAL_FAILURE(Expand(ATables, AByKey));
        AViews = Child(AMain, QStringLiteral("Views"));
        ASSERT_NE(AViews, nullptr);
        ASSERT_NO_FATAL_FAILURE(Expand(AViews, AByKey));
    }
};

TEST_F(AttachSchemaDialogTest, ListsTheConnectionsSchemaAndTablesAndAttachesWhatIsChecked)
{
    TAIAssistantAttachSchemaDialog dialog;
    QTreeWidget *tree = dialog.Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1) << "with no signed-in cloud the local connections are the root";
    QTreeWidgetItem *connection = tree->topLevelItem(0);
    EXPECT_EQ(connection->text(0), QStringLiteral("Zelmora Sample"));
    EXPECT_FALSE(connection->flags() & Qt::ItemIsUserCheckable);

    ASSERT_NO_FATAL_FAILURE(Expand(connection));
    QTreeWidgetItem *main = Child(connection, QStringLiteral("main"));
    ASSERT_NE(main, nullptr) << ChildTexts(connection).join(QLatin1Char(',')).toStdString();
    ASSERT_NO_FATAL_FAILURE(Expand(main));
    EXPECT_EQ(ChildTexts(main), (QStringList{QStringLiteral("Tables"), QStringLiteral("Views")}))
        << "SQLite has no materialized views";
    QTreeWidgetItem *tables = Child(main, QStringLiteral("Tables"));
    ASSERT_NO_FATAL_FAILURE(Expand(tables));
    EXPECT_EQ(ChildTexts(tables),
              (QStringList{QStringLiteral("customers"), QStringLiteral("orders"), QStringLiteral("products")}));
    QTreeWidgetItem *views = Child(main, QStringLiteral("Views"));
    ASSERT_NO_FATAL_FAILURE(Expand(views));
    EXPECT_EQ(ChildTexts(views), QStringList{QStringLiteral("big_orders")});

    EXPECT_FALSE(dialog.AttachButton()->isEnabled());
    Child(tables, QStringLiteral("customers"))->setCheckState(0, Qt::Checked);
    Child(tables, QStringLiteral("orders"))->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(dialog.AttachButton()->isEnabled());
    EXPECT_EQ(AttachedNames(dialog), (QStringList{QStringLiteral("customers"), QStringLiteral("orders")}));

    // A checked schema goes whole, without its tables.
    main->setCheckState(0, Qt::Checked);
    const QList<TCMBase *> whole = dialog.SelectedObjects();
    ASSERT_EQ(whole.size(), 1);
    FetchInBracket(*whole.first());
    EXPECT_EQ(whole.first()->FName_Cache, QStringLiteral("main"));
}

} // namespace

namespace {

// The search box over the tree: Ctrl+F reaches it, typing hides the rows
// that do not match (a group never matches by its own name, only through
// its objects), Escape in the box clears the search without closing the
// dialog, and Escape elsewhere closes it as Cancel.
TEST_F(AttachSchemaDialogTest, CtrlFSearchesTheObjectsAndEscapeClearsBeforeItCancels)
{
    TAIAssistantAttachSchemaDialog dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.PrepareShow();
    QTreeWidget *tree = dialog.Tree();
    QTreeWidgetItem *connection = nullptr, *main = nullptr, *tables = nullptr, *views = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenDown(tree, false, connection, main, tables, views));

    auto *search = dialog.findChild<QLineEdit *>();
    ASSERT_NE(search, nullptr) << "the tree has a search box";
    EXPECT_EQ(search->placeholderText(), QStringLiteral("Search"));
    QTest::keyClick(tree, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(search->hasFocus()) << "Ctrl+F moves to the search box";

    struct Case {
        const char *typed;
        QStringList visibleTables;
        bool viewsVisible;
    };
    const Case cases[] = {
        {"ord", {QStringLiteral("orders")}, true}, // big_orders matches as well
        {"PROD", {QStringLiteral("products")}, false},
        {"tables", {}, false}, // the group's own name is no match
    };
    for (const Case &c : cases) {
        search->clear();
        QTest::keyClicks(search, QString::fromLatin1(c.typed));
        QStringList shown;
        for (int i = 0; i < tables->childCount(); ++i)
            if (!tables->child(i)->isHidden())
                shown << tables->child(i)->text(0);
        EXPECT_EQ(shown, c.visibleTables) << c.typed;
        EXPECT_EQ(!tables->isHidden(), !c.visibleTables.isEmpty()) << c.typed;
        EXPECT_EQ(!views->isHidden(), c.viewsVisible) << c.typed;
    }

    QTest::keyClick(search, Qt::Key_Escape);
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_TRUE(dialog.isVisible()) << "Escape in the search box only clears it";
    EXPECT_FALSE(Child(tables, QStringLiteral("customers"))->isHidden());

    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

} // namespace

namespace {

// A schema or group checked before it was ever expanded hands its mark down
// to what expanding lists: the user sees them checked and Attach takes them.
TEST_F(AttachSchemaDialogTest, WhatIsCheckedBeforeItIsExpandedComesCheckedWithItsChildren)
{
    struct Case {
        const char *checked; // the node the user checks first
        QStringList attached;
    };
    const Case cases[] = {
        {"Tables", {QStringLiteral("customers"), QStringLiteral("orders"), QStringLiteral("products")}},
        {"main", {QStringLiteral("main")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.checked);
        TAIAssistantAttachSchemaDialog dialog;
        dialog.show();
        QTreeWidget *tree = dialog.Tree();
        QTreeWidgetItem *connection = tree->topLevelItem(0);
        ASSERT_NO_FATAL_FAILURE(Expand(connection));
        QTreeWidgetItem *main = Child(connection, QStringLiteral("main"));
        ASSERT_NE(main, nullptr);
        const bool schemaFirst = QLatin1String(c.checked) == QLatin1String("main");
        if (!schemaFirst)
            ASSERT_NO_FATAL_FAILURE(Expand(main));
        QTreeWidgetItem *checked = schemaFirst ? main : Child(main, QStringLiteral("Tables"));
        ASSERT_NE(checked, nullptr);
        ASSERT_FALSE(checked->isExpanded()) << "not expanded yet";
        if (schemaFirst)
            ASSERT_EQ(checked->childCount(), 0) << "a schema's groups come when it opens";
        // Space on the current row ticks it; the Right key expands it.
        tree->setFocus();
        tree->setCurrentItem(checked);
        QTest::keyClick(tree, Qt::Key_Space);
        ASSERT_EQ(checked->checkState(0), Qt::Checked);
        // A group's tables may still be on their way.
        EXPECT_TRUE(WaitFor([&] { return dialog.AttachButton()->isEnabled(); }));
        QTest::keyClick(tree, Qt::Key_Right);
        ASSERT_TRUE(WaitFor([&] { return checked->childCount() > 0 && checked->isExpanded(); }));
        QTreeWidgetItem *tables = schemaFirst ? Child(main, QStringLiteral("Tables")) : checked;
        ASSERT_NE(tables, nullptr);
        if (schemaFirst) {
            for (int i = 0; i < main->childCount(); ++i)
                EXPECT_EQ(main->child(i)->checkState(0), Qt::Checked) << main->child(i)->text(0).toStdString();
            ASSERT_NO_FATAL_FAILURE(Expand(tables));
        }
        for (int i = 0; i < tables->childCount(); ++i)
            EXPECT_EQ(tables->child(i)->checkState(0), Qt::Checked) << tables->child(i)->text(0).toStdString();
        EXPECT_EQ(checked->checkState(0), Qt::Checked);
        EXPECT_TRUE(dialog.AttachButton()->isEnabled());
        EXPECT_EQ(AttachedNames(dialog), c.attached);
    }
}

} // namespace

namespace {

// In the dark theme the dialog is dark throughout: its window, the tab row,
// the tree and the disabled Attach, whose caption can still be read.
TEST_F(AttachSchemaDialogTest, TheDarkThemeDrawsTheWholeDialogDark)
{
    const TThemeRestore back;
    ZelmoraOptions.ZelmoraTheme = themeDark;
    SetAppDarkMode(true);
    TAIAssistantAttachSchemaDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QImage window = dialog.grab().toImage();
    EXPECT_EQ(window.pixelColor(4, 4), QColor(0x40, 0x40, 0x40));
    auto *tabs = dialog.findChild<QTabBar *>();
    ASSERT_NE(tabs, nullptr);
    const QImage row = tabs->grab().toImage();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        const QRect r = tabs->tabRect(tab);
        EXPECT_LT(qGray(row.pixel(r.left() + 3, r.top() + 3)), 0x60) << tab;
    }
    const QImage tree = dialog.Tree()->viewport()->grab().toImage();
    EXPECT_EQ(tree.pixelColor(tree.width() / 2, tree.height() - 4), QColor(0x28, 0x28, 0x28));

    ASSERT_FALSE(dialog.AttachButton()->isEnabled());
    const QImage attach = dialog.AttachButton()->grab().toImage();
    int caption = 0;
    for (int y = 4; y < attach.height() - 4; ++y)
        for (int x = 4; x < attach.width() - 4; ++x)
            caption = qMax(caption, qAbs(qGray(attach.pixel(x, y)) - qGray(attach.pixel(4, y))));
    EXPECT_GE(caption, 20) << "the caption can be read";
}

// Opened from a chat inside a window, every row shows its picture (a
// connection, database and schema as open, each group its own) and rows
// are 20 pixels high.
TEST_F(AttachSchemaDialogTest, EveryRowShowsItsPictureAndIsTwentyPixelsHigh)
{
    TBaseForm host;
    host.show();
    TAIAssistantAttachSchemaDialog dialog(&host);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTreeWidget *tree = dialog.Tree();
    QTreeWidgetItem *connection = nullptr, *main = nullptr, *tables = nullptr, *views = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenDown(tree, true, connection, main, tables, views));
    QCoreApplication::processEvents();
    for (QTreeWidgetItem *row : {connection, main, tables, views, Child(tables, QStringLiteral("orders")),
                                 Child(views, QStringLiteral("big_orders"))}) {
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(row->icon(0).isNull()) << row->text(0).toStdString();
        EXPECT_EQ(tree->visualItemRect(row).height(), 20) << row->text(0).toStdString();
    }
    EXPECT_NE(tables->icon(0).cacheKey(), views->icon(0).cacheKey()) << "each group its own picture";
}

// The include options of the second page stand in rows of 28 pixels from 8
// pixels below its top, as wide as the page less 8 on each side.
TEST_F(AttachSchemaDialogTest, TheIncludeOptionsStandInRowsOfTwentyEightPixels)
{
    TAIAssistantAttachSchemaDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto *tabs = dialog.findChild<QTabBar *>();
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    ASSERT_EQ(tabs->currentIndex(), 1);
    QCoreApplication::processEvents();
    const QList<QCheckBox *> boxes = dialog.findChildren<QCheckBox *>();
    ASSERT_EQ(boxes.size(), 3);
    for (int i = 0; i < boxes.size(); ++i) {
        QCheckBox *box = boxes.at(i);
        ASSERT_TRUE(box->isVisible());
        EXPECT_EQ(box->geometry(), QRect(8, 8 + 28 * i, box->parentWidget()->width() - 16, 28))
            << box->text().toStdString();
    }
}

} // namespace

namespace {

// A group ticked under an opened schema and never opened itself: Attach
// takes the group's objects, which the user never saw listed.
TEST_F(AttachSchemaDialogTest, AGroupTickedButNeverOpenedAttachesItsObjects)
{
    struct Case {
        const char *group;
        QStringList attached;
    };
    const Case cases[] = {
        {"Tables", {QStringLiteral("customers"), QStringLiteral("orders"), QStringLiteral("products")}},
        {"Views", {QStringLiteral("big_orders")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.group);
        TAIAssistantAttachSchemaDialog dialog;
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTreeWidget *tree = dialog.Tree();
        QTreeWidgetItem *connection = tree->topLevelItem(0);
        ASSERT_NO_FATAL_FAILURE(Expand(connection, true));
        QTreeWidgetItem *main = Child(connection, QStringLiteral("main"));
        ASSERT_NE(main, nullptr);
        ASSERT_NO_FATAL_FAILURE(Expand(main, true));
        QTreeWidgetItem *group = Child(main, QString::fromLatin1(c.group));
        ASSERT_NE(group, nullptr);
        tree->setFocus();
        tree->setCurrentItem(group);
        QTest::keyClick(tree, Qt::Key_Space);
        ASSERT_EQ(group->checkState(0), Qt::Checked);
        ASSERT_TRUE(WaitFor([&] { return dialog.AttachButton()->isEnabled(); }));
        EXPECT_FALSE(group->isExpanded());
        QTest::mouseClick(dialog.AttachButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(AttachedNames(dialog), c.attached);
    }
}

// A database whose schema holds tables but no view.
class AttachSchemaWithoutViewsTest : public SqliteSampleTest {
protected:
    void SetUp() override
    {
        SqliteSampleTest::SetUp();
        StartCentres(facade.FCCHandle);
        OpenSample("CREATE TABLE customers (id INTEGER PRIMARY KEY);");
    }
    void TearDown() override
    {
        StopCentres();
        SqliteSampleTest::TearDown();
    }
};

// Ticking a group that turns out empty offers nothing to attach: Attach
// stays disabled until a tick holds an object.
TEST_F(AttachSchemaWithoutViewsTest, AnEmptyGroupTickedLeavesAttachDisabled)
{
    TAIAssistantAttachSchemaDialog dialog;
    dialog.show();
    QTreeWidget *tree = dialog.Tree();
    QTreeWidgetItem *connection = tree->topLevelItem(0);
    connection->setExpanded(true);
    ASSERT_TRUE(WaitFor([&] { return Child(connection, QStringLiteral("main")); }));
    QTreeWidgetItem *main = Child(connection, QStringLiteral("main"));
    main->setExpanded(true);
    QTreeWidgetItem *views = Child(main, QStringLiteral("Views"));
    QTreeWidgetItem *tables = Child(main, QStringLiteral("Tables"));
    ASSERT_NE(views, nullptr);
    ASSERT_NE(tables, nullptr);
    // Known empty once its expand mark goes.
    ASSERT_TRUE(WaitFor([&] {
        return views->childIndicatorPolicy() == QTreeWidgetItem::DontShowIndicatorWhenChildless &&
               tables->childCount() == 1;
    }));
    tree->setFocus();
    tree->setCurrentItem(views);
    QTest::keyClick(tree, Qt::Key_Space);
    ASSERT_EQ(views->checkState(0), Qt::Checked);
    EXPECT_FALSE(dialog.AttachButton()->isEnabled());
    QTest::mouseClick(dialog.AttachButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible()) << "a disabled Attach closes nothing";

    // With the other group ticked too, the schema goes whole.
    tree->setCurrentItem(tables);
    QTest::keyClick(tree, Qt::Key_Space);
    EXPECT_TRUE(dialog.AttachButton()->isEnabled());
    EXPECT_EQ(AttachedNames(dialog), QStringList{QStringLiteral("main")});
}

} // namespace
