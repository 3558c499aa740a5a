// Once installed at start-up, the designer's questions are the dialog
// layer's own dialogs: the save question, the name prompt, the warning box
// and the save dialog with the statement preview.
#include "DarkThemeControls.h"
#include "DesignDockableBaseForm.h"
#include "DesignFormDialogs.h"
#include "DialogServices.h"
#include "Localization.h"
#include "MessageDialog.h"
#include "SaveDialogWithSQLPreview.h"
#include "WDialogForm.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class DesignFormDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The installed dialogs are shared by the whole process. They are saved and then emptied,
        // so whatever a test finds there was put in by InstallDesignFormDialogs.
        saved = DesignFormDialogs();
        SetDesignFormDialogs({});
        InstallDesignFormDialogs();
        // Stands in for the user: it collects the label and button texts of the dialog and returns
        // the prepared answer as its result. Clearing the list first keeps only the latest
        // dialog's texts.
        SetModalDialogHook([this](QDialog &dialog) {
            texts.clear();
            for (const QLabel *label : dialog.findChildren<QLabel *>())
                texts << label->text();
            for (const QPushButton *button : dialog.findChildren<QPushButton *>())
                texts << button->text();
            if (auto *form = dynamic_cast<TWDialogForm *>(&dialog); form && form->edUserInput) {
                // The proposed text is read before it is overwritten, since both go through the
                // same edit field.
                proposal = form->edUserInput->text();
                form->edUserInput->setText(QStringLiteral("Orders 2"));
            }
            return answer;
        });
    }
    void TearDown() override
    {
        // Both hooks may hold references to the fixture or to a test's locals, so they are removed
        // before those go away.
        SetModalDialogHook({});
        zplatform::SetMessageDialogHook({});
        SetDesignFormDialogs(saved);
    }

    TDesignFormDialogs saved;
    QStringList texts;
    QString proposal;
    int answer = zplatform::mrCancel;
};

TEST_F(DesignFormDialogsTest, TheSaveQuestionIsTheDialogLayersWithItsAnswers)
{
    const TDesignFormDialogs &dialogs = DesignFormDialogs();
    ASSERT_TRUE(dialogs.AskSaveChanges);
    // Each answer must come back unchanged. The text checks after the loop see the dialog of the
    // last round.
    for (const int reply : {zplatform::mrYes, zplatform::mrNo, zplatform::mrCancel}) {
        answer = reply;
        EXPECT_EQ(dialogs.AskSaveChanges(QStringLiteral("Save the changes to \"orders\"?")), reply);
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Save the changes to \"orders\"?"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(Localization::rsSave)) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(Localization::rsDontSave)) << texts.join('|').toStdString();
}

TEST_F(DesignFormDialogsTest, TheNamePromptProposesAndReturnsTheName)
{
    const TDesignFormDialogs &dialogs = DesignFormDialogs();
    ASSERT_TRUE(dialogs.InputTextForSave);
    QString name = QStringLiteral("Orders");
    answer = zplatform::mrOk;
    EXPECT_EQ(dialogs.InputTextForSave(QStringLiteral("Save Snippet"), QStringLiteral("Snippet name:"), name),
              zplatform::mrOk);
    EXPECT_EQ(proposal, QStringLiteral("Orders"));
    // The name is passed in as the proposal and comes back as the typed text. For the cancelled
    // prompt below only the result is checked.
    EXPECT_EQ(name, QStringLiteral("Orders 2"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Snippet name:"))) << texts.join('|').toStdString();
    answer = zplatform::mrCancel;
    EXPECT_EQ(dialogs.InputTextForSave(QStringLiteral("Save Snippet"), QStringLiteral("Snippet name:"), name),
              zplatform::mrCancel);
}

TEST_F(DesignFormDialogsTest, TheWarningIsAWarningBox)
{
    QList<QPair<zplatform::MessageType, QString>> boxes;
    // Records the type and text of each box and answers OK, so exactly one warning can be asserted
    // afterwards.
    zplatform::SetMessageDialogHook([&](zplatform::MessageType type, const QString &text, unsigned) {
        boxes.append({type, text});
        return int(zplatform::mrOk);
    });
    ASSERT_TRUE(DesignFormDialogs().ShowWarningMessage);
    DesignFormDialogs().ShowWarningMessage(QStringLiteral("The name is taken."));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].first, zplatform::MessageType::Warning);
    EXPECT_EQ(boxes[0].second, QStringLiteral("The name is taken."));
}

TEST_F(DesignFormDialogsTest, TheSaveDialogIsThePreviewDialogOfItsOwner)
{
    ASSERT_TRUE(DesignFormDialogs().CreateSaveDialog);
    auto *owner = TBaseForm::Create<TDesignDockableBaseForm>();
    {
        // The inner block destroys the dialog before its owner is freed. The dialog is also a
        // child of the owner, so the reverse order would delete it twice.
        std::unique_ptr<ISaveDialogWithSQLPreview> dialog = DesignFormDialogs().CreateSaveDialog(owner);
        auto *form = dynamic_cast<TSaveDialogWithSQLPreviewForm *>(dialog.get());
        ASSERT_NE(form, nullptr);
        // The direct parent may be a widget inside the owner, so its top-level window is compared,
        // with null standing for no parent.
        EXPECT_EQ(form->parentWidget() ? form->parentWidget()->window() : nullptr, owner);
    }
    owner->Free();
}

} // namespace
