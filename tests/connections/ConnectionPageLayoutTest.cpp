// Where the connection editor's rows stand, as the editor shows them in a
// window of its own: the captions and fields on their grid, the empty row
// of an Add To that is not offered, the four-row host list, MongoDB's taller
// window, the remarks page, the SSL boxes and the database list columns.
#include "Connection.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "ConnectionWindowFixture.h"

#include <gtest/gtest.h>

namespace connections_ConnectionPageLayoutTest {

using namespace libkorInterface;

class ConnectionPageLayoutTest : public ProjectWindowTest {
protected:
    void TearDown() override
    {
        delete form.data();
        ProjectWindowTest::TearDown();
    }

    // A new connection's editor in its own window, its page chosen by a
    // click on the page's tab.
    TConnectionForm *Shown(TCCConnType type, const char *page, qint32 provider = 0)
    {
        delete form.data();
        form = NewPreparedEditor(type, nullptr, localProject(), provider);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        Open(page);
        return form;
    }

    void Open(const char *page)
    {
        QTabWidget *pages = form->Pages();
        QWidget *sheet = form->findChild<QWidget *>(QString::fromLatin1(page));
        ASSERT_NE(sheet, nullptr) << page;
        const int index = pages->indexOf(sheet);
        ASSERT_TRUE(pages->isTabVisible(index)) << page;
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, Qt::NoModifier,
                          pages->tabBar()->tabRect(index).center());
        ASSERT_EQ(pages->currentIndex(), index) << page;
        QApplication::processEvents();
    }

    template <class T = QWidget> T *Named(const char *name)
    {
        T *control = form->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // AControl's place in the coordinates of AHolder.
    static QRect On(QWidget *AControl, QWidget *AHolder)
    {
        return QRect(AControl->mapTo(AHolder, QPoint(0, 0)), AControl->size());
    }

    // Selects the item of the combo box with AData with the arrow keys.
    static void ChooseByKeys(QComboBox *ABox, const QVariant &AData) { ChooseByKeys(ABox, ABox->findData(AData)); }
    static void ChooseByKeys(QComboBox *ABox, int wanted)
    {
        ASSERT_GE(wanted, 0);
        ABox->setFocus();
        while (ABox->currentIndex() < wanted)
            QTest::keyClick(ABox, Qt::Key_Down);
        while (ABox->currentIndex() > wanted)
            QTest::keyClick(ABox, Qt::Key_Up);
        QApplication::processEvents();
    }

    QPointer<TConnectionForm> form;
};

// Captions at 8 and fields at 180 from the page's edge; a text 428 wide, a
// drop-down list 200, a port 49, a number 74; in a group box and on the
// HTTP tunnel's inner pages the fields stand at 172 and texts are 416 and
// 412 wide.
TEST_F(ConnectionPageLayoutTest, CaptionsAndFieldsStandOnTheirGrid)
{
    struct Case {
        TCCConnType type;
        const char *page, *holder, *control;
        int left, width; // -1: not checked
    };
    const Case cases[] = {
        {ccMYSQL, "tsGeneral", "tsGeneral", "laHost", 8, -1},
        {ccMYSQL, "tsGeneral", "tsGeneral", "edConnectionName", 180, 428},
        {ccMYSQL, "tsGeneral", "tsGeneral", "edHost", 180, 428},
        {ccMYSQL, "tsGeneral", "tsGeneral", "edPort", 180, 49},
        {ccMYSQL, "tsGeneral", "tsGeneral", "edPassword", 180, 428},
        {ccMSSQL, "tsGeneral", "tsGeneral", "cbAuthentication", 180, 200},
        {ccMYSQL, "tsSSH", "tsSSH", "edSshPort", 180, 49},
        {ccMYSQL, "tsSSH", "tsSSH", "cbSshAuthenMethod", 180, 200},
        {ccMYSQL, "tsAdvanced", "tsAdvanced", "edPingInterval", -1, 74},
        {ccMYSQL, "tsAdvanced", "tsAdvanced", "edSessionLimit", -1, 74},
        {ccSQLITE, "tsAdvanced", "tsAdvanced", "edSettingSavePath", 180, 428},
        {ccMYSQL, "tsSSL", "gbSSLAuthen", "edClientKey", 172, 416},
        {ccMYSQL, "tsHTTP", "tsAuthentication", "edAuthenUsername", 172, 412},
        {ccMYSQL, "tsHTTP", "tsAuthentication", "laAuthenUsername", 8, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.control);
        Shown(c.type, c.page);
        QWidget *control = Named(c.control);
        QWidget *holder = Named(c.holder);
        ASSERT_TRUE(control && holder);
        ASSERT_TRUE(control->isVisible());
        const QRect place = On(control, holder);
        if (c.left >= 0)
            EXPECT_EQ(place.left(), form->ScaleValue(c.left));
        if (c.width >= 0)
            EXPECT_EQ(place.width(), form->ScaleValue(c.width));
    }
}

// A "..." button stands 3 after its field, 21 square.
TEST_F(ConnectionPageLayoutTest, ABrowseButtonStandsBesideItsField)
{
    Shown(ccSQLITE, "tsAdvanced");
    const QRect field = On(form->edInitialQueries, form->tsAdvanced);
    const QRect button = On(Named("btInitialQueries"), form->tsAdvanced);
    EXPECT_EQ(button.left(), field.right() + 1 + form->ScaleValue(3));
    EXPECT_EQ(button.size(), QSize(form->ScaleValue(21), form->ScaleValue(21)));
}

// Without a signed-in cloud Add To is not offered; the row under the name
// stays empty, so the next row stands two rows below the name.
TEST_F(ConnectionPageLayoutTest, AnAddToNotOfferedLeavesItsRowEmpty)
{
    const std::pair<TCCConnType, const char *> cases[] = {
        {ccMYSQL, "edHost"}, {ccODBC, "cbODBCDataSources"}, {ccREDIS, "cbConnType_REDIS"}};
    for (const auto &[type, next] : cases) {
        SCOPED_TRACE(next);
        Shown(type, "tsGeneral");
        ASSERT_FALSE(form->IsRowVisible(form->cbAddTo));
        EXPECT_EQ(On(Named(next), form->tsGeneral).top() - On(form->edConnectionName, form->tsGeneral).top(),
                  form->ScaleValue(56));
    }
}

// The hosts of GaussDB Distributed, and of GaussDB with Multiple Hosts
// chosen, are listed four rows high, the host column 400 wide and the port
// 70; the buttons and rows under the list keep their own height.
TEST_F(ConnectionPageLayoutTest, TheHostListIsFourRowsHigh)
{
    constexpr qint32 GaussDB = 9, GaussDBDistributed = 10;
    for (const qint32 provider : {GaussDBDistributed, GaussDB}) {
        SCOPED_TRACE(provider);
        Shown(ccPGSQL, "tsGeneral", provider);
        if (provider == GaussDB) {
            ASSERT_TRUE(form->IsRowVisible(form->cbConnType_PGSQL));
            ChooseByKeys(form->cbConnType_PGSQL, 1);
            ASSERT_EQ(form->cbConnType_PGSQL->currentIndex(), 1);
        }
        ASSERT_TRUE(form->lvMemberList->isVisible());
        const QRect list = On(form->lvMemberList, form->tsGeneral);
        EXPECT_EQ(list.height(), form->ScaleValue(4 * 28));
        EXPECT_EQ(form->lvMemberList->columnWidth(0), form->ScaleValue(400));
        EXPECT_EQ(form->lvMemberList->columnWidth(1), form->ScaleValue(70));
        const QRect buttons = On(form->btInsertServer, form->tsGeneral);
        EXPECT_GT(buttons.top(), list.bottom());
        EXPECT_EQ(buttons.height(), form->edUserName->height());
        EXPECT_EQ(On(form->edUserName, form->tsGeneral).top() - On(form->edInitialDatabase, form->tsGeneral).top(),
                  form->ScaleValue(28));
    }
}

// MongoDB's editor window is 720 high inside; the others keep 700. Neither
// can be resized.
TEST_F(ConnectionPageLayoutTest, MongoDBsWindowIsTaller)
{
    const std::pair<TCCConnType, int> cases[] = {{ccMONGODB, 720}, {ccMYSQL, 700}, {ccREDIS, 700}};
    for (const auto &[type, height] : cases) {
        SCOPED_TRACE(height);
        Shown(type, "tsGeneral");
        EXPECT_EQ(form->height(), form->ScaleValue(height));
        EXPECT_EQ(form->width(), form->ScaleValue(900));
        form->resize(form->width(), form->height() - 100);
        QApplication::processEvents();
        EXPECT_EQ(form->height(), form->ScaleValue(height));
    }
}

// The memo stands one row under its caption, the remark 8 under the memo
// and 8 above the page's edge.
TEST_F(ConnectionPageLayoutTest, TheRemarksMemoStandsUnderItsCaption)
{
    Shown(ccMYSQL, "tsRemarks");
    QWidget *page = form->tsRemarks;
    const QRect caption = On(Named("laRemarks"), page);
    const QRect memo = On(form->FRemarksMemo, page);
    const QRect remark = On(form->laRemarksRemark, page);
    EXPECT_EQ(caption.top(), form->ScaleValue(16));
    EXPECT_EQ(memo.top() - caption.top(), form->ScaleValue(28));
    EXPECT_EQ(memo.left(), caption.left());
    EXPECT_EQ(remark.top() - (memo.bottom() + 1), form->ScaleValue(8));
    EXPECT_EQ(page->height() - (remark.bottom() + 1), form->ScaleValue(8));
}

// The SSL files' box, and the Sentinel's, reach down to 16 above the page's
// bottom edge.
TEST_F(ConnectionPageLayoutTest, TheSSLBoxesReachToTheFootOfTheirPage)
{
    Shown(ccMYSQL, "tsSSL");
    EXPECT_EQ(form->tsSSL->height() - (On(form->gbSSLAuthen, form->tsSSL).bottom() + 1), form->ScaleValue(16));

    Shown(ccREDIS, "tsGeneral");
    ChooseByKeys(form->cbConnType_REDIS, QVariant(qint32(ConnectionTypeSentinel_REDIS)));
    Open("tsSentinelSSL");
    EXPECT_EQ(form->tsSentinelSSL->height() - (On(form->gbSentinelSSLAuthen, form->tsSentinelSSL).bottom() + 1),
              form->ScaleValue(16));
}

// The database column takes the list's width less Auto Open's column and
// 30; every column is at least its caption and 20 wide.
TEST_F(ConnectionPageLayoutTest, TheDatabaseListsColumnsFitTheirList)
{
    const auto captionFits = [](QTreeWidget *list, int column) {
        const int caption = list->header()->fontMetrics().horizontalAdvance(list->headerItem()->text(column)) + 20;
        return list->columnWidth(column) >= caption;
    };
    Shown(ccMYSQL, "tsDatabases");
    QTreeWidget *custom = form->lvCustomDatabase;
    EXPECT_EQ(custom->columnWidth(0), custom->width() - custom->columnWidth(1) - form->ScaleValue(30));
    EXPECT_TRUE(captionFits(custom, 1));

    Shown(ccSQLITE, "tsDatabases");
    for (int column = 0; column < form->lvAttachDatabase->columnCount(); ++column)
        EXPECT_TRUE(captionFits(form->lvAttachDatabase, column)) << column;
}

// SQLite's three choices stand one under another, a row apart, and the
// database file's row three rows under the first.
TEST_F(ConnectionPageLayoutTest, SQLitesChoicesStandInThreeRows)
{
    Shown(ccSQLITE, "tsGeneral");
    const QRect existing = On(form->rbExisting, form->tsGeneral);
    const QRect version3 = On(form->rbSQLite3, form->tsGeneral);
    const QRect version2 = On(form->rbSQLite2, form->tsGeneral);
    const int row = form->ScaleValue(28);
    EXPECT_EQ(version3.left(), existing.left());
    EXPECT_EQ(version2.left(), existing.left());
    EXPECT_EQ(version3.top() - existing.top(), row);
    EXPECT_EQ(version2.top() - existing.top(), 2 * row);
    EXPECT_EQ(On(form->edDatabaseFile, form->tsGeneral).top() - existing.top(), 3 * row);
}

// Ctrl+Tab and Ctrl+Shift+Tab walk round the shown pages only, each once a
// round; the pages a type has no use for are never opened.
TEST_F(ConnectionPageLayoutTest, CtrlTabStepsOnlyThroughTheShownPages)
{
    for (const TCCConnType type : {ccMONGODB, ccODBC, ccPGSQL, ccREDIS, ccMYSQL}) {
        SCOPED_TRACE(int(type));
        Shown(type, "tsGeneral");
        QTabWidget *pages = form->Pages();
        QSet<int> shown;
        for (int index = 0; index < pages->count(); ++index)
            if (pages->isTabVisible(index))
                shown.insert(index);
        ASSERT_LT(shown.size(), pages->count());
        for (const Qt::KeyboardModifiers modifiers :
             {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
            QSet<int> reached;
            for (int press = 0; press < shown.size(); ++press) {
                QTest::keyClick(pages->currentWidget(), Qt::Key_Tab, modifiers);
                ASSERT_TRUE(pages->isTabVisible(pages->currentIndex())) << pages->currentWidget()->objectName().toStdString();
                reached.insert(pages->currentIndex());
            }
            EXPECT_EQ(reached, shown);
            EXPECT_EQ(pages->currentWidget(), form->tsGeneral);
        }
    }
}

} // namespace connections_ConnectionPageLayoutTest
