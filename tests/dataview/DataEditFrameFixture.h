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
#include "../data/DataTestSupport.h"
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

class DataEditFrameTest : public LibkorDataTest {
protected:
    static void SetUpTestSuite()
    {
        LibkorDataTest::SetUpTestSuite();
        LoadLibolm();
        if (!ThreadCenter)
            ThreadCenter = new TZelmoraThreadCenter;
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LibkorDataTest::SetUp());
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
        LibkorDataTest::TearDown();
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
    // The grid column (with the indicator) of the field named name.
    int gridCol(const char *name) const
    {
        for (int i = 0; i < frame->NGrid->ColumnCount(); ++i)
            if (frame->NGrid->Column(i)->FieldName == QLatin1String(name))
                return i + frame->NGrid->IndicatorOffset();
        ADD_FAILURE() << "no column " << name;
        return -1;
    }
    // The viewer's save of the cached changes, through the host's post, to
    // its end; a failure fails the test.
    void saveAndWait()
    {
        std::optional<Outcome> outcome;
        frame->NGrid->CUAfterDatasetDoneEvent = [&](bool success, bool used) { outcome = Outcome{success, used}; };
        frame->SaveDataset(false, false);
        waitFor(outcome);
        EXPECT_TRUE(outcome && outcome->success);
    }
    // Runs events until the outcome arrives (or, for one that never comes,
    // twenty seconds pass: room for a loaded machine).
    void waitFor(const std::optional<Outcome> &outcome)
    {
        QElapsedTimer timer;
        timer.start();
        while (!outcome && timer.elapsed() < 20000) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    }

    struct Question {
        QString title;
        QStringList texts;
    };
    ModalDialogHook savedHook;
    TDataEditFrame *frame = nullptr;
    std::vector<Question> questions;
    int answer = 2;
};
