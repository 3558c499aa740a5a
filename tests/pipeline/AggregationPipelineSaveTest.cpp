// The pipeline window as a designer: a new pipeline is saved through the
// designer's save flow (its name asked with the plain prompt, never the
// statement preview, since a pipeline is a file) and closing it with
// unsaved changes asks whether to save them. The core library keeps no
// pipeline files under a database, so its name check and save are stood in
// for; everything else is the real core library over the MongoDB stand-in.
#include "AggregationPipelineDesignFrame.h"
#include "AggregationPipelineDesignMONGODB.h"
#include "AggregationPipelineStageStates.h"
#include "CMBase.h"
#include "DesignerSampleFixture.h"
#include "KorFacadeTest.h"
#include "Localization.h"
#include "StandInDatabase.h"
#include "ZelmoraOptions.h"
#include "libkor.h"

#include <QAction>
#include <QFile>

#include <atomic>
#include <cstring>

namespace {

using designertest::waitUntil;

std::atomic<int> saves{0};
std::atomic<bool> savedAsNew{false};
ZBool standInIsNameAvailable(void *, void *, const char *name) { return std::strcmp(name, "taken") != 0; }
std::int32_t standInSave(void *, void *, ZBool saveAs)
{
    ++saves;
    savedAsNew = saveAs != 0;
    return 0;
}

// The statement preview dialog, left with Cancel.
class CancelledSaveDialog : public ISaveDialogWithSQLPreview {
public:
    void SetParentBaseForm(TLibkorBaseForm *) override {}
    void SetAskNameTitle(const QString &) override {}
    void SetAskNameMessage(const QString &) override {}
    void SetAsNew(bool) override {}
    void SetupControls() override {}
    void SetObjectNameText(const QString &) override {}
    void FocusObjectName() override {}
    int ShowModal() override { return mrCancel; }
    QString EnteredObjectName() const override { return QString(); }
};

class AggregationPipelineSaveTest : public standin::ShopDatabaseTest {
protected:
    void SetUp() override
    {
        ShopDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        saves = 0;
        savedAsNew = false;
        previousDialogs = DesignFormDialogs();
        previousShowPreview = ZelmoraOptions.ShowSQLPreviewOnSave;
        // The preview dialog would show if the window forgot it is a file.
        ZelmoraOptions.ShowSQLPreviewOnSave = true;
        SetDesignFormDialogs({
            .AskSaveChanges =
                [this](const QString &message) {
                    questions << message;
                    return answer;
                },
            .InputTextForSave =
                [this](const QString &title, const QString &message, QString &name) {
                    prompts << title + QLatin1Char('|') + message;
                    if (names.isEmpty())
                        return int(mrCancel);
                    name = names.takeFirst();
                    return int(mrOk);
                },
            .ShowWarningMessage = [this](const QString &text) { warnings << text; },
            .CreateSaveDialog =
                [this](TLibkorBaseForm *) -> std::unique_ptr<ISaveDialogWithSQLPreview> {
                    ++previewDialogs;
                    return std::make_unique<CancelledSaveDialog>();
                },
        });
        savedEntries = {kor::designFormIsNameAvailable, kor::designFormSave};
        kor::designFormIsNameAvailable = &standInIsNameAvailable;
        kor::designFormSave = &standInSave;
    }
    void TearDown() override
    {
        if (savedEntries.first) {
            kor::designFormIsNameAvailable = savedEntries.first;
            kor::designFormSave = savedEntries.second;
        }
        SetDesignFormDialogs(previousDialogs);
        ZelmoraOptions.ShowSQLPreviewOnSave = previousShowPreview;
        delete window.data();
        QApplication::processEvents();
        stopCore();
    }

    // A new pipeline with one stage added by the user: modified.
    void openEditedWindow()
    {
        window = TBaseForm::Create<TAggregationPipelineMONGODBForm>(nullptr);
        window->resize(1200, 800);
        window->show();
        bool ready = false;
        window->PrepareShowLibkor(libkorInterface::ccMONGODB, nullptr, database, false, nullptr,
                                  [&](auto *) { ready = true; });
        ASSERT_TRUE(waitUntil([&] { return ready; }));
        ASSERT_TRUE(window->CanClose());
        EXPECT_FALSE(window->windowTitle().startsWith(QStringLiteral("* ")));
        const QString path = documents.filePath(QStringLiteral("open.js"));
        QFile script(path);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("db.orders.aggregate([{$match: {status: 'open'}}])");
        script.close();
        TAggregationPipelineMONGODBForm::AskImportStages() = [](int) { return 0; }; // replace
        window->ImportScriptFile(path);
        TAggregationPipelineDesignFrame *frame = window->PipelineDesignFrame();
        ASSERT_TRUE(waitUntil([&] { return frame->StageStates().Count() > 0 && !window->CanClose(); }));
        EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("* ")));
    }
    QString namePrompt() const
    {
        return Localization::rsAPSaveAsTitle + QLatin1Char('|') + Localization::rsAPPipelineName + QLatin1Char(':');
    }

    int answer = mrCancel;
    QStringList names;
    QStringList questions;
    QStringList prompts;
    QStringList warnings;
    int previewDialogs = 0;
    QPointer<TAggregationPipelineMONGODBForm> window;

private:
    TDesignFormDialogs previousDialogs;
    bool previousShowPreview = true;
    std::pair<decltype(kor::designFormIsNameAvailable), decltype(kor::designFormSave)> savedEntries{};
};

} // namespace

TEST_F(AggregationPipelineSaveTest, SavingANewPipelineAsksItsNameAgainWhileTakenAndNeverShowsThePreview)
{
    openEditedWindow();
    ASSERT_FALSE(HasFatalFailure());
    names = {QStringLiteral("taken"), QStringLiteral("open orders")};
    window->acSave->trigger();
    ASSERT_TRUE(waitUntil([&] { return saves == 1 && !window->ThreadOpened(); }));

    EXPECT_EQ(prompts, QStringList({namePrompt(), namePrompt()}));
    EXPECT_EQ(warnings, QStringList{Localization::rsAPDuplicateName});
    EXPECT_EQ(previewDialogs, 0);
    EXPECT_TRUE(savedAsNew);
    // The name went into the service's working copy; the window is saved
    // and stays open.
    EXPECT_EQ(window->DirtyObject()->Name(), QStringLiteral("open orders"));
    EXPECT_TRUE(window->CanClose());
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("open orders")));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(AggregationPipelineSaveTest, ClosingWithUnsavedChangesAsksWhetherToSave)
{
    struct Case {
        const char *name;
        int answer;
        QStringList names; // typed at the name prompt; none: Cancel
        bool closed;
        int saves;
    };
    const Case cases[] = {
        {"Cancel keeps the window and its changes", mrCancel, {}, false, 0},
        {"No closes without saving", mrNo, {}, true, 0},
        {"Yes saves, then closes", mrYes, {QStringLiteral("open orders")}, true, 1},
        {"Yes with the name prompt cancelled keeps the window", mrYes, {}, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openEditedWindow();
        ASSERT_FALSE(HasFatalFailure());
        saves = 0;
        questions.clear();
        answer = c.answer;
        names = c.names;
        window->close();
        ASSERT_TRUE(waitUntil([&] { return saves == c.saves && !window->ThreadOpened(); }));
        QApplication::processEvents();
        EXPECT_EQ(questions, QStringList{Localization::rsAPAskSaveChanges});
        EXPECT_EQ(!window->isVisible(), c.closed);
        EXPECT_EQ(previewDialogs, 0);
        if (!c.closed) {
            EXPECT_FALSE(window->CanClose());
            // A later save made by hand leaves the window open.
            names = {QStringLiteral("kept open")};
            window->acSave->trigger();
            ASSERT_TRUE(waitUntil([&] { return saves == c.saves + 1 && !window->ThreadOpened(); }));
            QApplication::processEvents();
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(window->CanClose());
        }
        // Saved or given up: closing asks nothing more.
        questions.clear();
        window->close();
        EXPECT_TRUE(questions.isEmpty());
        EXPECT_FALSE(window->isVisible());
        delete window.data();
        QApplication::processEvents();
    }
}
