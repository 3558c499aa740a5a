// T-SQL row limits in the query builder window, as the user meets them: a
// statement of the editor taken over by the window and built again with
// the Build button, for a SQL Server whose version the window was given as
// its connection reports it.
#include "ListsFixture.h"
#include "UITextsMore.h"

#include <QPushButton>

using namespace wysetest;

namespace {

class TsqlLimitWindowTest : public ListsTest {
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        if (HasFatalFailure())
            return;
        form->OnOKClick = [this](QObject *) { built = form->ObtainQuery(); };
    }
    // The window's dialect: SQL Server of the version its connection reports
    // (major * 10000 + minor * 100), as the window sets it from its holder.
    void serverVersion(std::int32_t version) { wyse::qb_setDatabaseType(engine, QBDatabaseSQLServer, version); }
    // A click on Build; what the window hands back, on one line and without
    // the identifiers' quotes.
    std::string build()
    {
        built.clear();
        auto *button = form->findChild<QPushButton *>(QStringLiteral("btBuild"));
        EXPECT_TRUE(button && button->isVisible());
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        return built.simplified().remove(QLatin1Char('[')).remove(QLatin1Char(']')).toStdString();
    }

    QString built;
};

TEST_F(TsqlLimitWindowTest, TopsWordsComeBackFromBuild)
{
    serverVersion(160000);
    parse("SELECT TOP 5 PERCENT a FROM t ORDER BY a");
    ASSERT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(build(), "SELECT TOP 5 PERCENT a FROM t ORDER BY a");
    parse("SELECT TOP (3) WITH TIES a, b FROM t ORDER BY b DESC");
    EXPECT_EQ(build(), "SELECT TOP 3 WITH TIES a, b FROM t ORDER BY b DESC");
}

TEST_F(TsqlLimitWindowTest, AnOffsetIsBuiltInAFormTheConnectionsServerRuns)
{
    const char *statement = "SELECT a, b FROM t ORDER BY b OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY";
    // From 2012 on, and with the version not known, the OFFSET as written.
    for (const std::int32_t version : {110000, 0}) {
        SCOPED_TRACE(version);
        serverVersion(version);
        parse(statement);
        ASSERT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(build(), "SELECT a, b FROM t ORDER BY b OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY");
    }
    // SQL Server 2008 R2 numbers the rows instead.
    serverVersion(105000);
    parse(statement);
    ASSERT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(build(), "SELECT a, b FROM ( SELECT a, b, ROW_NUMBER() OVER (ORDER BY b) AS zelmora_row_number "
                       "FROM t ) AS zelmora_paged_rows WHERE zelmora_row_number > 10 AND zelmora_row_number <= 15 "
                       "ORDER BY zelmora_row_number");
}

TEST_F(TsqlLimitWindowTest, AnOffsetAnOlderServerCannotRunIsRefusedWhenTakenOver)
{
    serverVersion(105000);
    for (const char *statement : {"SELECT DISTINCT a FROM t ORDER BY a OFFSET 2 ROWS",
                                  "SELECT * FROM t ORDER BY a OFFSET 2 ROWS FETCH NEXT 1 ROWS ONLY"}) {
        SCOPED_TRACE(statement);
        boxes.clear();
        form->SetModalResult(mrNone);
        parse(statement);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes.front().startsWith(QStringLiteral("This SQL Server cannot skip rows"))) << boxes.front().toStdString();
        // The window ends without building: the editor keeps the statement.
        EXPECT_EQ(form->ModalResult(), mrCancel);
    }
}

// The refusal is one of the window's texts: a translation of it is what
// the user reads.
class TranslatedTsqlLimitWindowTest : public TsqlLimitWindowTest {
protected:
    void SetUp() override
    {
        english = Localization::rsQueryBuilderOffsetNeedsNewerServer;
        Localization::rsQueryBuilderOffsetNeedsNewerServer =
            QStringLiteral("Dieser SQL Server kann keine Zeilen überspringen.");
        TsqlLimitWindowTest::SetUp();
    }
    void TearDown() override
    {
        TsqlLimitWindowTest::TearDown();
        Localization::rsQueryBuilderOffsetNeedsNewerServer = english;
        wyse::qb_setLocalizedText("MsgQBOffsetNeedsNewerServer", english.toUtf8().constData());
    }
    QString english;
};

TEST_F(TranslatedTsqlLimitWindowTest, TheRefusalOfAnOffsetIsShownInTheUsersLanguage)
{
    serverVersion(105000);
    parse("SELECT DISTINCT a FROM t ORDER BY a OFFSET 2 ROWS");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.front(), QStringLiteral("Dieser SQL Server kann keine Zeilen überspringen."));
    EXPECT_EQ(form->ModalResult(), mrCancel);
}

} // namespace
