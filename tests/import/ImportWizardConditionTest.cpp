// The condition of a database table on the data-mapping page: its button is
// offered for a source that filters by a condition, and the condition the
// user confirms filters the result preview.
#include "ImportWizardTestSupport.h"

#include "ImportQry.h"
#include "ImportWizardFrame.h"

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <sqlite3.h>

namespace {

using namespace importtest;
using namespace importwizardtest;

// Builds a small SQLite database, imports it through ODBC and checks that a WHERE clause confirmed
// in the condition dialog reaches both the mapping and the preview. The dialog is answered by a
// replaced show hook, first with OK and then with Cancel, so the second pass can show that the
// stored condition survives. The driver path serves twice, for the check that it is installed and
// inside the connection string.
constexpr const char *Driver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

TEST_F(ImportWizardFrameTest, AConfirmedConditionFiltersTheResultPreview)
{
    // The test is skipped rather than failed where the driver is absent, since nothing below can
    // connect without it.
    if (!QFileInfo::exists(QString::fromLatin1(Driver)))
        GTEST_SKIP() << "SQLite's ODBC driver is not installed (scripts/bootstrap installs it)";
    const std::string path = documents.filePath(QStringLiteral("people.db")).toStdString();
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE people (id INTEGER, name TEXT); INSERT INTO people VALUES (1, 'Ann'), (2, 'Bo'), "
                     "(3, 'Cy');",
                 nullptr, nullptr, nullptr);
    // The file is closed before the import opens it through its own connection.
    sqlite3_close(db);
    void *source = nullptr;
    ASSERT_TRUE(facade.importFormInsertODBCSourceWithTableMapping(
        service, nullptr, QString::fromStdString(std::string("Driver=") + Driver + ";Database=" + path), source))
        << popupText();
    ASSERT_EQ(mappings().size(), 1u);
    // The table's mapping is marked as selected before the wizard is attached, so that it takes
    // part in the data-mapping page.
    writeBool(mappings()[0], TableMappingProp::IsSelected, true);
    attach();
    next();
    ASSERT_EQ(frame->CurrentStep(), isDataMapping) << boxes.join('\n').toStdString();
    // The target sits three levels deep in this tree, unlike a text file's target, which is a
    // direct child of its source.
    QTreeWidgetItem *target = frame->vtObjects->topLevelItem(0)->child(0)->child(0);
    ASSERT_NE(target, nullptr);
    frame->vtObjects->setCurrentItem(target);
    ASSERT_TRUE(waitIdle());
    // The unfiltered count is the base: three people before the condition, two after it.
    EXPECT_EQ(settingPreviewRows().size(), 3u);
    EXPECT_TRUE(frame->btFieldConditionQuery->isVisibleTo(frame));
    EXPECT_EQ(frame->laFieldConditionQueryValue->text(), QStringLiteral("--"));
    // The button stands on the condition's row, with a caption, clear of the
    // source's caption at the top of the panel.
    EXPECT_FALSE(frame->btFieldConditionQuery->text().isEmpty());
    EXPECT_FALSE(frame->btFieldConditionQuery->geometry().intersects(frame->laFieldSourceTable->geometry()));
    EXPECT_FALSE(frame->btFieldConditionQuery->geometry().intersects(frame->laFieldConditionQueryValue->geometry()));
    // The vertical centres may differ by up to 4 pixels, which still puts the button on the same
    // row as its label.
    EXPECT_NEAR(frame->btFieldConditionQuery->geometry().center().y(),
                frame->laFieldConditionQuery->geometry().center().y(), 4);

    // Types the clause and returns OK at once; the frame takes the text from the dialog after this
    // returns.
    frame->FShowDialog = [](TBaseForm *form) {
        qobject_cast<TImportConditionQryForm *>(form)->meConditionQry->setPlainText(QStringLiteral("WHERE id > 1"));
        return int(mrOk);
    };
    frame->btFieldConditionQuery->click();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(readString(mappings()[0], TableMappingProp::ConditionalQuery), "WHERE id > 1");
    EXPECT_EQ(frame->laFieldConditionQueryValue->text(), QStringLiteral("WHERE id > 1"));
    const auto shown = settingPreviewRows();
    ASSERT_EQ(shown.size(), 2u) << boxes.join('\n').toStdString();
    // With id 1 filtered out the first row is id 2, and column 1 of it is the name.
    EXPECT_EQ(shown[0][1], "Bo");

    // A click on the condition's value opens the same dialog.
    bool opened = false;
    // The cancelled text would filter out all rows, and it differs from the stored clause, so a
    // wrong write would be noticed.
    frame->FShowDialog = [&opened](TBaseForm *form) {
        opened = true;
        qobject_cast<TImportConditionQryForm *>(form)->meConditionQry->setPlainText(QStringLiteral("WHERE 0"));
        return int(mrCancel);
    };
    // Only a release is sent, without a press before it, so the label must react to the release.
    // The point (2, 2) lies just inside its top left corner.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(frame->laFieldConditionQueryValue, &release);
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(opened);
    EXPECT_EQ(readString(mappings()[0], TableMappingProp::ConditionalQuery), "WHERE id > 1") << "Cancel changes nothing";
}

} // namespace
