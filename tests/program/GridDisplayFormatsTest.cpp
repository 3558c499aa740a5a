// The display formats chosen on the Options dialog's Format page reach the
// data grids: a designer opened after the dialog's OK shows its dates and
// numbers as the page set them.
#include "WorkspaceWindowDesignerFixture.h"

#include "ChartsDataSourceDesignForm.h"
#include "DataEditFrame.h"
#include "DataSourcePreview.h"
#include "OptionForm.h"
#include "WorkspaceActions.h"
#include "WorkspaceDesignerTabs.h"
#include "WorkspaceObjectOperations.h"
#include "ZelmoraGrid.h"
#include "ZelmoraOptions.h"

#include "../common/PaintedTextRecorder.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using designertest::waitUntil;

class GridDisplayFormatsTest : public designertest::WorkspaceWindowDesignerTest {
protected:
    void SetUp() override
    {
        // The dialog's OK writes the options to the user's settings: a
        // folder of this test's own, and the options as they were after it.
        ASSERT_TRUE(settings.isValid());
        qputenv("ZELMORA_SETTINGS_DIR", settings.path().toUtf8());
        const TZelmoraOptions &o = ZelmoraOptions;
        kept = {o.DateFormat, o.TimeFormat, o.DateTimeFormat, o.ShowThousandsSeparator, o.UseLocaleNumberFormat};
        designertest::WorkspaceWindowDesignerTest::SetUp();
    }
    void TearDown() override
    {
        designertest::WorkspaceWindowDesignerTest::TearDown();
        TZelmoraOptions &o = ZelmoraOptions;
        o.DateFormat = kept.date;
        o.TimeFormat = kept.time;
        o.DateTimeFormat = kept.dateTime;
        o.ShowThousandsSeparator = kept.thousands;
        o.UseLocaleNumberFormat = kept.locale;
        qunsetenv("ZELMORA_SETTINGS_DIR");
    }
    // The designer of the sample's data source of that name, its preview
    // read and shown.
    TChartsDataSourceDesignForm *design(const QString &name)
    {
        void *dataSource = dataSourceNamed(name);
        EXPECT_NE(dataSource, nullptr) << name.toStdString();
        workspace->ObjectOperations()->Design(TChartsObjectKind::DataSource, dataSource);
        TChartsDataSourceDesignForm *designer = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
            designer = dynamic_cast<TChartsDataSourceDesignForm *>(tabs->TabDesigner(tabs->ActiveTab()));
            return designer && !designer->IsPreparing() && designer->Preview()->Dataset() &&
                   designer->Preview()->LoadingPanel()->isHidden();
        })) << name.toStdString();
        return designer;
    }
    QTemporaryDir settings;
    struct {
        QString date, time, dateTime;
        bool thousands = false, locale = true;
    } kept;
};

// Chooses the Format page with a click on its row, types the date-time
// format, shows thousands separators with "." and "," and clicks OK.
void chooseFormatsAndClickOK(TOptionForm *form, const QString &dateTimeFormat)
{
    QTreeWidgetItem *node = form->FindNode(form->plRecordsDisplayFormat);
    ASSERT_NE(node, nullptr);
    form->vtCategory->scrollToItem(node);
    QTest::mouseClick(form->vtCategory->viewport(), Qt::LeftButton, {}, form->vtCategory->visualItemRect(node).center());
    ASSERT_TRUE(form->edDateTimeFormat->isVisible());
    QTest::mouseClick(form->edDateTimeFormat, Qt::LeftButton);
    form->edDateTimeFormat->selectAll();
    QTest::keyClicks(form->edDateTimeFormat, dateTimeFormat);
    if (!form->ckShowThousandsSeparator->isChecked())
        QTest::mouseClick(form->ckShowThousandsSeparator, Qt::LeftButton);
    if (form->ckUseLocaleNumberFormat->isChecked())
        QTest::mouseClick(form->ckUseLocaleNumberFormat, Qt::LeftButton);
    QTest::mouseClick(form->btOK, Qt::LeftButton);
}

TEST_F(GridDisplayFormatsTest, ADesignerOpenedAfterTheOptionsOKShowsTheFormatsOfTheFormatPage)
{
    bool answered = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *form = qobject_cast<TOptionForm *>(QApplication::activeModalWidget());
        if (!form || !form->isVisible() || answered)
            return;
        answered = true;
        chooseFormatsAndClickOK(form, QStringLiteral("dd/mm/yyyy"));
    });
    poll.start();
    workspace->WorkspaceActions()->Action(QStringLiteral("acOptions"))->trigger();
    ASSERT_TRUE(waitUntil([&] { return answered && !QApplication::activeModalWidget(); }));
    poll.stop();

    // A date of the first order, and the revenue of the first month.
    struct Case {
        const char *dataSource;
        const char *shown, *notShown;
    } const cases[] = {{"Sales Orders", "01/01/2023", "2023-01-01"}, {"Monthly Sales", "62,810.71", "62810.71"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dataSource);
        TChartsDataSourceDesignForm *designer = design(QString::fromLatin1(c.dataSource));
        ASSERT_NE(designer, nullptr);
        TZelmoraGrid *grid = designer->Preview()->DataEditFrame()->NGrid;
        // Wide enough for every column of the result.
        grid->resize(2000, grid->height());
        TextRecorder drawn(grid->size());
        grid->render(&drawn);
        const QStringList texts = drawn.strings();
        EXPECT_TRUE(texts.contains(QString::fromLatin1(c.shown))) << texts.join('|').toStdString();
        EXPECT_FALSE(texts.contains(QString::fromLatin1(c.notShown)));
    }
}

} // namespace
