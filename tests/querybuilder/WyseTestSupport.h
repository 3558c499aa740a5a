// The real libwyse, loaded through the program's loader once for the test
// program, and small helpers over its entries.
#pragma once

#include "CodePage.h"
#include "MessageDialog.h"
#include "QueryBuilderCallbacks.h"
#include "libwyseDLL.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace wysetest {

// Loads libwyse (collecting any box) unless it is loaded already.
inline bool EnsureLibwyse()
{
    if (LibwyseUsable())
        return true;
    QStringList boxes;
    zplatform::SetMessageDialogHook([&boxes](zplatform::MessageType, const QString &text, unsigned) {
        boxes << text;
        return int(zplatform::mrOk);
    });
    LoadLibwyse();
    zplatform::SetMessageDialogHook({});
    return LibwyseUsable() && boxes.isEmpty();
}

inline std::string takeText(char *text)
{
    std::string result = text ? text : "";
    if (text)
        wyse::qb_freeString(text);
    return result;
}

// The statement parsed in the dialect; nil (and the engine's message in
// error) when it does not parse.
inline void *parse(const std::string &sql, std::int32_t databaseType, std::string *error = nullptr)
{
    void *statement = wyse::qb_createEmptyStatement();
    char *message = nullptr;
    const bool parsed = wyse::qb_parseIntoStatement(statement, sql.c_str(), databaseType, "", 0, &message);
    const std::string text = takeText(message);
    if (error)
        *error = text;
    if (!parsed) {
        wyse::qb_freeStatement(statement);
        return nullptr;
    }
    return statement;
}

inline std::string format(void *component, std::int32_t databaseType, std::int32_t version = 0)
{
    void *formatter = wyse::qb_createFormatter(databaseType, version);
    std::string text = takeText(wyse::qb_formatComponent(formatter, component));
    wyse::qb_freeFormatter(formatter);
    return text;
}

// The statement written again in the dialect; "<parse error: ...>" when it
// does not parse.
inline std::string rewrite(const std::string &sql, std::int32_t databaseType, std::int32_t version = 0)
{
    std::string error;
    void *statement = parse(sql, databaseType, &error);
    if (!statement)
        return "<parse error: " + error + ">";
    std::string text = format(statement, databaseType, version);
    wyse::qb_freeStatement(statement);
    return text;
}

// Processes events until done() holds or the time runs out.
inline bool waitFor(const std::function<bool()> &done, int milliseconds = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The child of a candidate at an index.
inline void *candidateChild(void *candidate, int index)
{
    TQBIdentifierCandidateInfo info{};
    wyse::qb_getIdentifierCandidateInfo(candidate, &info);
    return wyse::qb_getComponentVectorItem(info.children, index);
}

// Loads the children of the candidate (nil: the root) through the engine's
// provider and answers them as "type:name". endedCount counts the engine's
// ends of candidate updates; the load is over when it has grown.
inline QStringList loadCandidates(void *engine, void *candidate, const std::function<int()> &endedCount,
                                  int milliseconds = 5000)
{
    void *target = candidate ? candidate : wyse::qb_getRootIdentifierCandidate(engine, nullptr);
    const int before = endedCount();
    wyse::qb_requestCandidateChildren(engine, target, 1);
    wyse::qb_flushRequests(engine);
    QStringList names;
    EXPECT_TRUE(waitFor([&] { return endedCount() > before; }, milliseconds));
    TQBIdentifierCandidateInfo info{};
    wyse::qb_getIdentifierCandidateInfo(target, &info);
    for (qint32 i = 0; i < wyse::qb_getComponentVectorCount(info.children); ++i) {
        TQBIdentifierCandidateInfo child{};
        wyse::qb_getIdentifierCandidateInfo(wyse::qb_getComponentVectorItem(info.children, i), &child);
        names << QStringLiteral("%1:%2").arg(child.identifierType).arg(QString::fromUtf8(child.name));
    }
    return names;
}

// The engine's callbacks registered as at start-up, and every box the test
// causes collected in boxes.
class CallbacksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureLibwyse());
        ASSERT_TRUE(RegisterQueryBuilderCallbacks());
        zplatform::SetMessageDialogHook([this](zplatform::MessageType, const QString &text, unsigned) {
            boxes << text;
            return int(zplatform::mrOk);
        });
    }
    void TearDown() override { zplatform::SetMessageDialogHook({}); }

    QStringList boxes;
};

// A SQLite engine with one clause-list layout, and the readers of both.
class LayoutTest : public CallbacksTest {
protected:
    void SetUp() override
    {
        CallbacksTest::SetUp();
        engine = wyse::qb_createEngine(nullptr);
        wyse::qb_setDatabaseType(engine, QBDatabaseSQLite, 0);
        layout = wyse::qb_createComponentsListLayout(engine);
    }
    void TearDown() override
    {
        wyse::qb_freeComponentsListLayout(layout);
        wyse::qb_freeEngine(engine);
        CallbacksTest::TearDown();
    }
    // The query as built, on one line and without identifier quotes.
    std::string sql()
    {
        return QString::fromUtf8(wyse::qb_obtainQuery(engine)).simplified().remove(QLatin1Char('"')).toStdString();
    }
    TQBLayoutItemInfo info(int index)
    {
        TQBLayoutItemInfo item{};
        wyse::qb_getLayoutItemInfo(wyse::qb_getLayoutItem(layout, index), &item);
        return item;
    }

    void *engine = nullptr;
    void *layout = nullptr;
};

} // namespace wysetest
