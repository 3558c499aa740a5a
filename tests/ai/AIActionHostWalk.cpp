// The widget host of the AI action manager: a stand-in designer window with
// an "AI Actions" button that opens the manager beside it, driven through
// the SQL editor's actions, a run, a failure and the gate, with a picture of
// the screen after each step. It runs only when ZELMORA_AI_ACTION_SHOTS
// names a folder for the pictures, on a real display.
#include "AIActionTestSupport.h"

#include "MessageDialogs.h"
#include "NotificationBar.h"
#include "OptionForm.h"
#include "VTFilterFrame.h"
#include "VirtualStringTree.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

using namespace aiactiontest;

namespace {

class AIActionHostWalk : public AIActionWindowTest {
protected:
    // Pumps events ten times with a 30 ms sleep after each pass, so at least 300 ms go by for
    // painting and animation. Window 0 is the whole primary screen, which puts the host and the
    // popover beside it in one picture. A missing screen ends only this helper; the test itself
    // goes on.
    void shoot(const QString &name)
    {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 30);
            QThread::msleep(30);
        }
        QScreen *screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->grabWindow(0).save(QDir(shots).filePath(name + QStringLiteral(".png"))));
    }
    QString shots = qEnvironmentVariable("ZELMORA_AI_ACTION_SHOTS");
};

TEST_F(AIActionHostWalk, TheManagerWalkedFromAHostWindow)
{
    // The skip returns before a window is made. The offscreen platform has no real screen to grab,
    // so a folder alone is not enough.
    if (shots.isEmpty() || QGuiApplication::platformName() == QStringLiteral("offscreen"))
        GTEST_SKIP() << "no display or no folder for the pictures";
    SetAIAssistantQueryDesignDialogs({});
    QWidget host;
    host.setWindowTitle(QStringLiteral("SQL editor (widget host)"));
    auto *column = new QVBoxLayout(&host);
    auto *button = new QPushButton(QStringLiteral("AI Actions"), &host);
    column->addWidget(button);
    column->addStretch();
    host.setGeometry(40, 60, 420, 520);
    host.show();
    host.activateWindow();

    // The manager is handed pointers to the host, the button and the user info, which are all
    // locals of this body. It is freed at the end while they still exist.
    auto *manager = TBaseForm::Create<TAIAssistantQueryManagerForm>(&host);
    manager->SetPopupParent(&host);
    manager->SetTarget(button);
    manager->SetUseCase(AIAssistantQueryUseCaseSQLEditor);
    TAIAssistantQueryUserInfo info;
    info.ConfigUUID = QStringLiteral("cfg-w");
    manager->SetUserInfo(&info);
    FetchAIAssistantQueriesAsync();
    ASSERT_TRUE(pumpUntil([this] { return AIAssistantQueryProjectHandle() == localProject(); }));
    // Serves both the button's click and the direct call in the gate step, so both open the
    // manager in the same order: prepare, drop the last result, show, then place.
    const auto openManager = [&] {
        manager->PrepareShow();
        manager->ResetLastResult();
        manager->show();
        manager->Popup();
    };
    // Asks the manager afresh on each call, because the form can be replaced when the selection
    // moves. It yields null while there is no form, so the waits test it before using it.
    const auto form = [&] { return static_cast<TTestAIActionForm *>(manager->QueryDesign()); };
    QObject::connect(button, &QPushButton::clicked, manager, openManager);
    button->click();
    ASSERT_TRUE(pumpUntil([&] { return form() && form()->PrepareShowDone(); }));
    shoot(QStringLiteral("01-new-action"));

    // Save two actions through the name prompt, answered here.
    QStringList names{QStringLiteral("Check order totals"), QStringLiteral("Explain the joins")};
    TAIAssistantQueryDesignDialogs dialogs;
    // Hands out the names in order, "Check order totals" to the first prompt and "Explain the
    // joins" to the second. The list is then empty, so no third save may ask for a name.
    dialogs.InputTextForSave = [&](const QString &, const QString &, QString &AValue) {
        AValue = names.takeFirst();
        return 1;
    };
    SetAIAssistantQueryDesignDialogs(dialogs);
    form()->meRequest->setPlainText(QStringLiteral("Check whether the order totals add up."));
    manager->btSaveClick();
    // An unsaved action has no query behind it, so a non-null selected query shows that the save
    // has become a real entry.
    ASSERT_TRUE(pumpUntil([&] { return manager->SelectedQuery() && !form()->Saving(); }));
    manager->btNewClick();
    ASSERT_TRUE(pumpUntil([&] { return form() && form()->PrepareShowDone(); }));
    form()->meRequest->setPlainText(QStringLiteral("Explain the joins of this query."));
    manager->btSaveClick();
    ASSERT_TRUE(pumpUntil([&] { return manager->ListedQueries().size() == 2 && !form()->Saving(); }));
    manager->miQueryPinClick();
    ASSERT_TRUE(pumpUntil([&] { return manager->SelectedQuery() && manager->SelectedQuery()->Pinned_Cache(); }));
    shoot(QStringLiteral("02-saved-and-pinned"));

    manager->vtQuery->beTextFilter->setText(QStringLiteral("order"));
    shoot(QStringLiteral("03-filtered"));
    manager->vtQuery->beTextFilter->clear();

    // A slow run: the loading bar, then the answer.
    server.setSlow(true);
    manager->btAskAIClick();
    ASSERT_TRUE(pumpUntil([&] { return !manager->nbLoading->isHidden(); }));
    shoot(QStringLiteral("04-asking"));
    ASSERT_TRUE(pumpUntil([&] { return manager->Page() == aqmpResult; }));
    server.setSlow(false);
    shoot(QStringLiteral("05-answer"));
    // Goes back to the request before the failing run, which starts without the form.
    manager->QueryPanel()->DoEdit();

    // A failing run of a saved action without its form: the error page.
    RunSelectedActionFailing(manager, server);
    manager->Popup();
    ASSERT_TRUE(pumpUntil([&] { return manager->QueryPanel() && manager->QueryPanel()->State() == aqsError; }));
    shoot(QStringLiteral("06-error-page"));
    manager->QueryPanel()->plError->btErrorCancel->click();
    QCoreApplication::processEvents();

    // The gate with the assistant switched off, and the options it opens.
    ZelmoraOptions.AIAssistantEnable = false;
    SetAIAssistantQueryGateDialogs({});
    openManager();
    ASSERT_TRUE(pumpUntil([&] { return form() && form()->PrepareShowDone(); }));
    bool sawOptions = false;
    // The click on Ask AI below blocks while its dialogs are open, so the timer that answers them
    // is set first and fires inside the dialog's own event loop.
    QTimer::singleShot(600, [&] {
        shoot(QStringLiteral("07-gate"));
        if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            // Button texts can carry a mnemonic marker. With it removed, "&Options" compares equal
            // to "Options".
            for (QPushButton *choice : box->findChildren<QPushButton *>())
                if (choice->text().remove(QLatin1Char('&')) == QStringLiteral("Options"))
                    choice->click();
        }
        QTimer::singleShot(1200, [&] {
            if (auto *options = qobject_cast<TOptionForm *>(QApplication::activeModalWidget())) {
                // Rejecting the options dialog ends the modal loop and lets the blocked click
                // return. The flag stays false if either dialog never came up or another page was
                // open.
                sawOptions = options->CurrentPage() == options->plAIAssistant;
                shoot(QStringLiteral("08-options-ai-page"));
                options->reject();
            }
        });
    });
    manager->btAskAIClick();
    EXPECT_TRUE(sawOptions);
    manager->Free();
}

} // namespace
