// The fixture of the data viewer tests: real libkor result sets (SQLite
// tables and queries opened by libkor's test fixtures, and in-memory
// results), a frame to show them in, and the answers of its questions.
#pragma once

#include "CCDataset.h"
#include "CCZelmora.h"
#include "CMTable.h"
#include "DarkTheme.h"
#include "DataEditFrame.h"
#include "DialogServices.h"
#include "EEMemo.h"
#include "KorInterface.h"
#include "KorTestFixtures.h"
#include "../common/PaintedTextRecorder.h"
#include "RuntimeLibrary.h"
#include "ZelmoraGrid.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libolm.h"
#include "MessageDialog.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

using namespace libkorInterface;

struct Outcome {
    bool success;
    bool usedDataset;
    bool operator==(const Outcome &other) const = default;
};

class DataEditFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        LoadLibkor();
        LoadLibolm();
        if (!ThreadCenter)
            ThreadCenter = new TZelmoraThreadCenter;
    }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        auto function = reinterpret_cast<KorTestFixturesFunction>(dlsym(LibkorHandle(), KOR_TEST_FIXTURES_SYMBOL));
        ASSERT_NE(function, nullptr);
        fixtures = function();
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        savedFacade = CoreFacade;
        CoreFacade = &facade;
        frame = new TDataEditFrame(nullptr, nullptr);
        frame->resize(900, 500);
        savedHook = SetModalDialogHook([this](QDialog &dialog) {
            Question q;
            q.title = dialog.windowTitle();
            for (QLabel *label : dialog.findChildren<QLabel *>())
                q.texts << label->text();
            for (QAbstractButton *button : dialog.findChildren<QAbstractButton *>())
                q.texts << button->text();
            questions.push_back(q);
            return answer;
        });
    }
    void TearDown() override
    {
        delete frame;
        SetModalDialogHook(savedHook);
        for (void *set : made)
            fixtures->freeResultSet(set);
        CoreFacade = savedFacade;
        kor::contextDestroy(facade.FCCHandle);
    }

    std::string database(const std::string &sql)
    {
        const std::string path = folder.filePath("data.db").toStdString();
        sqlite3 *db = nullptr;
        sqlite3_open(path.c_str(), &db);
        char *error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
        return path;
    }
    std::string query(const std::string &path, const std::string &sql)
    {
        sqlite3 *db = nullptr;
        sqlite3_open(path.c_str(), &db);
        std::string out;
        sqlite3_exec(
            db, sql.c_str(),
            [](void *target, int columns, char **values, char **) {
                auto &text = *static_cast<std::string *>(target);
                for (int i = 0; i < columns; ++i)
                    text += std::string(i ? "," : (text.empty() ? "" : "|")) + (values[i] ? values[i] : "NULL");
                return 0;
            },
            &out, nullptr);
        sqlite3_close(db);
        return out;
    }
    void *sqliteTable(const std::string &path, const char *table)
    {
        char *error = nullptr;
        void *set = fixtures->openSqliteTable(path.c_str(), table, &error);
        EXPECT_NE(set, nullptr) << (error ? error : "");
        kor::stringFree(error);
        made.push_back(set);
        return set;
    }
    void *sqliteQuery(const std::string &path, const char *sql)
    {
        char *error = nullptr;
        void *set = fixtures->openSqliteQuery(path.c_str(), sql, &error);
        EXPECT_NE(set, nullptr) << (error ? error : "");
        kor::stringFree(error);
        made.push_back(set);
        return set;
    }
    void *resultSet(TCCConnType connType, const std::vector<KorFixtureColumn> &columns,
                    const std::vector<const char *> &cells)
    {
        const auto rows = std::int32_t(cells.size() / columns.size());
        void *set = fixtures->createResultSet(connType, 65001, columns.data(), std::int32_t(columns.size()),
                                              cells.data(), rows);
        made.push_back(set);
        return set;
    }

    // Binds the handle and gives the displayed dataset a holder for its edits.
    TCCDataset *show(void *handle)
    {
        frame->SetCCDataset(handle);
        TCCDataset *dataset = frame->CCDatasetForDisplay();
        dataset->CMHolder = &holder;
        return dataset;
    }
    // The host's post: libkor writes the cached rows.
    void postThroughLibkor()
    {
        frame->OnActionPostAll = [this] {
            void *handle = frame->CCDatasetForDisplay()->CCHandle();
            return fixtures->postResultSet(handle, nullptr) == 0;
        };
    }
    void editCell(TCCDataset *dataset, int record, const char *field, const QString &value)
    {
        dataset->GotoMyBookmark(record);
        dataset->Edit();
        dataset->FieldByName(field)->SetAsString(value);
        dataset->Post();
    }
    // Runs events until the outcome arrives or five seconds pass.
    void waitFor(const std::optional<Outcome> &outcome)
    {
        QElapsedTimer timer;
        timer.start();
        while (!outcome && timer.elapsed() < 5000) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    }

    struct Question {
        QString title;
        QStringList texts;
    };
    const KorTestFixtures *fixtures = nullptr;
    TCCZelmora facade;
    TCCZelmora *savedFacade = nullptr;
    ModalDialogHook savedHook;
    QTemporaryDir folder;
    std::vector<void *> made;
    int holder = 0;
    TDataEditFrame *frame = nullptr;
    std::vector<Question> questions;
    int answer = 2;
};
