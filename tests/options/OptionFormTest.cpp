// The options window as a user meets it: the pages it opens on, what each
// page shows, Restore Defaults, the AI configurations and OK.
#include "OptionForm.h"

#include "AgreementForm.h"
#include "DarkTheme.h"
#include "DialogServices.h"

#include "OptionAIAssistantModelForm.h"

#include "CMAIAssistantChatSession.h"
#include "CMOptions.h"
#include "CMZwsConnectivitySettings.h"
#include "ColorPanel.h"
#include "FilePicker.h"
#include "FileTypes.h"
#include "KorTestFixtures.h"
#include "Languages.h"
#include "UIRoutines.h"
#include "ImageCollections.h"
#include "ImageLoadFunctions.h"
#include "libpell.h"
#include "CONotificationCenter.h"
#include "HttpStandIn.h"
#include "LibkorFixture.h"
#include "Localization.h"
#include "../common/PseudoTranslation.h"
#include "../common/MakerAddressSetting.h"
#include "MakerWebAddress.h"
#include "MessageDialog.h"
#include "NotificationBar.h"
#include "OptionsTestFixture.h"
#include "UsageDataForm.h"
#include "VirtualStringTree.h"
#include "WDialogForm.h"
#include "UsageDataTermsForm.h"
#include "cURL.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QStyleOption>
#include <QContextMenuEvent>
#include <QMenu>
#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QScreen>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>

using namespace libkorInterface;
using zplatform::SettingsKey;
using zplatform::SettingsRoot;
using zplatform::MessageType;
using zplatform::SetMessageDialogHook;

namespace {

bool waitUntil(const std::function<bool()> &done, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Counts the option notifications on whatever thread they come.
class NotificationCounter : public QObject
{
    Q_OBJECT

public:
    std::atomic<int> changed{0}, webConnection{0}, historyLogging{0}, aiVisible{0};

    Q_INVOKABLE void OnChanged(QObject *, const QString &, void *, void *, void *) { ++changed; }
    Q_INVOKABLE void OnWeb(QObject *, const QString &, void *, void *, void *) { ++webConnection; }
    Q_INVOKABLE void OnHistory(QObject *, const QString &, void *, void *, void *) { ++historyLogging; }
    Q_INVOKABLE void OnAIVisible(QObject *, const QString &, void *, void *, void *) { ++aiVisible; }
};

} // namespace

namespace {
void clickCategory(TOptionForm *form, QWidget *page);
} // namespace

class OptionFormTest : public OptionsStoreTest {
protected:
    void SetUp() override
    {
        OptionsStoreTest::SetUp();
        ASSERT_NE(LibkorEnvironment::context(), nullptr);
        m_facade = std::make_unique<FacadeScope>();
        ThreadCenter = new TZelmoraThreadCenter;
        NotificationCenter = new TCONotificationCenter(CoreFacade->FCCHandle);
        SetMessageDialogHook([this](MessageType, const QString &text, unsigned) {
            m_messages << text;
            return 1;
        });
        ApplyOptionsToLibKor();
    }
    void TearDown() override
    {
        if (m_form)
            m_form->Free();
        QApplication::processEvents();
        SetMessageDialogHook({});
        ThreadCenter->WaitThreadsTerminate();
        QApplication::processEvents();
        delete NotificationCenter;
        NotificationCenter = nullptr;
        delete ThreadCenter;
        ThreadCenter = nullptr;
        m_facade.reset();
        OptionsStoreTest::TearDown();
    }

    TOptionForm *open()
    {
        m_form = TBaseForm::Create<TOptionForm>();
        m_form->AskAIAgreement = [this] { return m_agree; };
        return m_form;
    }

    // The window in a theme, shown on its AI page with one OpenAI
    // configuration added.
    TOptionForm *openAIPageWithConfig(TZelmoraTheme theme)
    {
        ZelmoraOptions.ZelmoraTheme = theme;
        ZelmoraOptions.AIAssistantEnable = true;
        TOptionForm *form = open();
        form->show();
        clickCategory(form, form->plAIAssistant);
        addConfig(AIAssistantProviderOpenAI);
        return form;
    }

    // Adds a configuration of a provider through the page.
    void addConfig(TCMAIAssistantProvider provider)
    {
        m_form->AddAIAssistantConfig(provider);
        ASSERT_NE(m_form->ConfigOf(m_form->vtAIAssistantConfig->currentItem()), nullptr);
    }

    std::unique_ptr<FacadeScope> m_facade;
    TOptionForm *m_form = nullptr;
    QStringList m_messages;
    bool m_agree = true;
};

namespace {

// Chooses a page as the user does: a click on its row in the category tree.
void clickCategory(TOptionForm *form, QWidget *page)
{
    QTreeWidgetItem *node = form->FindNode(page);
    ASSERT_NE(node, nullptr);
    form->vtCategory->scrollToItem(node);
    const QRect row = form->vtCategory->visualItemRect(node);
    QTest::mouseClick(form->vtCategory->viewport(), Qt::LeftButton, {}, row.center());
    QCoreApplication::processEvents();
}

QRgb pixelAt(const QImage &shot, QWidget *form, QWidget *control, QPoint inControl)
{
    return shot.pixel(control->mapTo(form, inControl)) & 0xFFFFFF;
}

} // namespace

TEST_F(OptionFormTest, ItOpensOnGeneralWithTheTreeExpanded)
{
    TOptionForm *form = open();
    EXPECT_EQ(form->CurrentPage(), form->plGeneral);
    QTreeWidgetItem *general = form->vtCategory->topLevelItem(0);
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->text(0), QStringLiteral("General"));
    EXPECT_TRUE(general->isExpanded());
    EXPECT_EQ(general->child(0)->text(0), QStringLiteral("Appearance"));
    EXPECT_NE(form->FindNode(form->plAIAssistant), nullptr);
    EXPECT_EQ(form->FindNode(form->plTabs), nullptr);
}

TEST_F(OptionFormTest, TheAIPageRequestedWhileAIIsNotAllowedOpensGeneral)
{
    ZelmoraOptions.AIAssistantAllowed = false;
    TOptionForm *form = open();
    form->SetNode(form->plAIAssistant);
    EXPECT_EQ(form->FindNode(form->plAIAssistant), nullptr);
    EXPECT_EQ(form->CurrentPage(), form->plGeneral);
}

TEST_F(OptionFormTest, EachPageShowsItsRestartNoticeAndDefaultButton)
{
    TOptionForm *form = open();
    form->show();
    struct Case {
        QWidget *page;
        bool notice, defaults;
    };
    const Case cases[] = {
        {form->plGeneral, true, true},           {form->plGeneralAppearance, true, true},
        {form->plCodeCompletion, false, true},   {form->plEditor, false, true},
        {form->plRecords, false, true},          {form->plRecordsDisplayFormat, true, true},
        {form->plAIAssistant, false, false},     {form->plAutoRecovery, false, true},
        {form->plFileLocations, true, true},     {form->plConnectivity, false, true},
        {form->plEnvironment, true, false},      {form->plLogging, true, true},
        {form->plAdvanced, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page->objectName().toStdString());
        form->SetNode(c.page);
        EXPECT_EQ(form->CurrentPage(), c.page);
        EXPECT_EQ(form->laChangesAfterRestart->isVisible(), c.notice);
        EXPECT_EQ(form->btDefault->isVisible(), c.defaults);
    }
}

TEST_F(OptionFormTest, AFormatEditShowsItsExampleAndOutputWhileItHasTheFocus)
{
    TOptionForm *form = open();
    form->SetNode(form->plRecordsDisplayFormat);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    form->edDateFormat->setText(QStringLiteral("dd.mm"));
    form->laExample->clear();
    form->laOutput->clear();
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM"));
    form->edDateFormat->setFocus();
    EXPECT_EQ(form->laOutput->text(), today) << "entering the edit shows the preview";
    EXPECT_FALSE(form->laExample->text().isEmpty());
    form->edTimeFormat->setFocus();
    EXPECT_EQ(form->laOutput->text(), form->laExample->text()) << "an empty edit shows the default's output";
    form->edDateTimeTimeZoneOffset->setFocus();
    EXPECT_TRUE(form->laExample->text().isEmpty()) << "leaving a format edit empties the preview";
    EXPECT_TRUE(form->laOutput->text().isEmpty());
}

TEST_F(OptionFormTest, TheEnvironmentPageKeepsItsHeadingOverHiddenRowsAndTheAIPageATrackBar)
{
    ZelmoraOptions.AIAssistantEnable = true;
    TOptionForm *form = open();
    form->resize(900, 640);
    form->show();
    form->SetNode(form->plEnvironment);
    int headings = 0;
    for (QLabel *label : form->plEnvironment->findChildren<QLabel *>()) {
        headings += label->isVisible() && label->text() == QStringLiteral("Executables");
        EXPECT_FALSE(label->isVisible() && label->text().contains(QStringLiteral(".dll"))) << label->text().toStdString();
    }
    EXPECT_EQ(headings, 1) << "the heading stays over its hidden rows";
    for (QLineEdit *path : {form->edSQLPlus, form->edMongoShellPath, form->edMongoDumpPath})
        EXPECT_FALSE(path->isVisible());
    addConfig(AIAssistantProviderOllama);
    form->SetNode(form->plAIAssistant);
    QCoreApplication::processEvents();
    // Squeezed to its handle the track bar looked like a second check box.
    EXPECT_GE(form->tbAIAssistantTemperature->width(), 100);
    EXPECT_GE(form->edAIAssistantAPIHost->width(), 250);
}

TEST_F(OptionFormTest, PagesShowTheStoredValues)
{
    ZelmoraOptions.NoOfRows = 250;
    ZelmoraOptions.ZelmoraProxyPort = 0;
    ZelmoraOptions.ZelmoraProxyType = CURLPROXY_SOCKS4;
    ZelmoraOptions.GridZoom = 105;
    ZelmoraOptions.CodeInsightShowPanel = false;
    ZelmoraOptions.ZelmoraProxyPassword = EncryptOptionString(QStringLiteral("stored"));
    TOptionForm *form = open();
    EXPECT_EQ(form->edNoOfRows->text(), QStringLiteral("250"));
    EXPECT_TRUE(form->edProxyPort->text().isEmpty());
    EXPECT_EQ(form->cbProxyType->currentText(), QStringLiteral("HTTP"));
    EXPECT_EQ(form->cbGridZoom->currentIndex(), -1);
    EXPECT_FALSE(form->edHoverInfoDelay->isEnabled());
    EXPECT_EQ(form->edProxyPassword->text(), QStringLiteral("********"));
}

TEST_F(OptionFormTest, TheMaskedPasswordIsClearedOnlyByTypedText)
{
    TOptionForm *form = open();
    form->show();
    form->ckZelmoraProxy->setChecked(true);
    QTest::keyClick(form->edProxyPassword, Qt::Key_Left);
    QTest::keyClick(form->edProxyPassword, Qt::Key_Shift);
    EXPECT_EQ(form->edProxyPassword->text(), QStringLiteral("********"));
    QTest::keyClick(form->edProxyPassword, Qt::Key_A);
    EXPECT_EQ(form->edProxyPassword->text(), QStringLiteral("a"));
}

TEST_F(OptionFormTest, RestoringPagesWithoutDefaultsChangesNothing)
{
    TOptionForm *form = open();
    form->edNoOfRows->setText(QStringLiteral("77"));
    form->edProxyHost->setText(QStringLiteral("proxy.local"));
    form->edDateFormat->setText(QStringLiteral("dd.mm.yyyy"));
    for (int code : {7, 11, 12}) {
        form->RestorePageDefaults(code);
        EXPECT_EQ(form->edNoOfRows->text(), QStringLiteral("77")) << code;
        EXPECT_EQ(form->edProxyHost->text(), QStringLiteral("proxy.local")) << code;
        EXPECT_EQ(form->edDateFormat->text(), QStringLiteral("dd.mm.yyyy")) << code;
    }
    form->RestorePageDefaults(5);
    EXPECT_EQ(form->edNoOfRows->text(), QStringLiteral("1000"));
    EXPECT_TRUE(form->edNoOfRows->isEnabled());
    EXPECT_EQ(form->edProxyHost->text(), QStringLiteral("proxy.local"));
}

TEST_F(OptionFormTest, RestoringConnectivityKeepsTheStoredPassword)
{
    ZelmoraOptions.ZelmoraProxyPassword = EncryptOptionString(QStringLiteral("stored"));
    TOptionForm *form = open();
    form->edProxyPassword->setText(QStringLiteral("typed"));
    form->RestorePageDefaults(10);
    form->btOKClick();
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_EQ(DecryptOptionString(ZelmoraOptions.ZelmoraProxyPassword), QStringLiteral("stored"));
}

TEST_F(OptionFormTest, CancelAfterARestoreKeepsEveryOption)
{
    ZelmoraOptions.NoOfRows = 300;
    TOptionForm *form = open();
    form->RestorePageDefaults(5);
    form->btCancel->click();
    EXPECT_EQ(form->ModalResult(), mrCancel);
    EXPECT_EQ(ZelmoraOptions.NoOfRows, 300);
    EXPECT_TRUE(valueNames(mainKey()).isEmpty());
}

TEST_F(OptionFormTest, ADeclinedAgreementLeavesTheAIBoxClear)
{
    ZelmoraOptions.AIAssistantEnable = false;
    m_agree = false;
    TOptionForm *form = open();
    form->ckAIAssistantEnable->click();
    EXPECT_FALSE(form->ckAIAssistantEnable->isChecked());
    EXPECT_FALSE(form->vtAIAssistantConfig->isEnabled());
    EXPECT_FALSE(form->btAIAssistantConfigAdd->isEnabled());
}

TEST_F(OptionFormTest, SwitchingAIOnShowsTheTermsDialogAndOnlyItsOkKeepsItOn)
{
    struct Case {
        bool tickAndOk;
        bool expectedOn;
    };
    for (const Case &c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.tickAndOk);
        ZelmoraOptions.AIAssistantEnable = false;
        TOptionForm *form = open();
        form->AskAIAgreement = nullptr;
        bool okStartedDisabled = false;
        const ModalDialogHook old = SetModalDialogHook([&](QDialog &dialog) {
            auto *terms = qobject_cast<TAgreementForm *>(&dialog);
            EXPECT_NE(terms, nullptr);
            if (!terms)
                return int(mrCancel);
            QTimer::singleShot(0, terms, [&, terms] {
                okStartedDisabled = !terms->plOKContainer->isEnabled();
                if (c.tickAndOk) {
                    terms->ckAgree->click();
                    terms->laOKClick();
                } else {
                    terms->laCancelClick();
                }
            });
            return dialog.exec();
        });
        form->ckAIAssistantEnable->click();
        SetModalDialogHook(old);
        EXPECT_TRUE(okStartedDisabled);
        EXPECT_EQ(form->ckAIAssistantEnable->isChecked(), c.expectedOn);
        EXPECT_EQ(form->btAIAssistantConfigAdd->isEnabled(), c.expectedOn);
        form->Free();
        m_form = nullptr;
    }
}

TEST_F(OptionFormTest, ShowingAIWithoutShowingItClearsAndDisablesTheSwitch)
{
    ZelmoraOptions.AIAssistantShow = false;
    ZelmoraOptions.AIAssistantEnable = true;
    TOptionForm *form = open();
    EXPECT_FALSE(form->ckAIAssistantShow->isChecked());
    EXPECT_FALSE(form->ckAIAssistantEnable->isChecked());
    EXPECT_FALSE(form->ckAIAssistantEnable->isEnabled());
}

// A stored temperature between two steps of the track bar is shown at the
// lower step and kept as that step once the user leaves the configuration and
// confirms the window; a moved bar is kept as moved.
TEST_F(OptionFormTest, AStoredTemperatureIsKeptAsTheStepItIsShownAt)
{
    for (const char *name : {"A", "B"}) {
        auto *stored = new TCMAIAssistantConfig;
        stored->FName_Cache = QString::fromLatin1(name);
        stored->FProvider_Cache = AIAssistantProviderOllama;
        stored->FAPIHost_Cache = QStringLiteral("localhost:11434");
        stored->FUseTemperature_Cache = true;
        stored->FTemperature_Cache = 0.55;
        AIAssistantConfigs.append(stored);
    }
    ZelmoraOptions.AIAssistantEnable = true;
    TOptionForm *form = open();
    form->SetNode(form->plAIAssistant);
    form->show();
    TVirtualStringTree *list = form->vtAIAssistantConfig;
    ASSERT_EQ(list->currentItem(), list->topLevelItem(0));
    EXPECT_EQ(form->tbAIAssistantTemperature->value(), 5);
    EXPECT_EQ(form->laAIAssistantTemperatureDesc->text(), QLocale().toString(0.5, 'f', 1) + QStringLiteral(" - Reliable"));
    const auto clickNode = [list](int index) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(index)).center());
    };
    clickNode(1);
    EXPECT_DOUBLE_EQ(form->PageConfigs().at(0)->FTemperature_Cache, 0.5);
    form->tbAIAssistantTemperature->setFocus();
    QTest::keyClick(form->tbAIAssistantTemperature, Qt::Key_Right);
    QTest::keyClick(form->tbAIAssistantTemperature, Qt::Key_Right);
    clickNode(0);
    EXPECT_DOUBLE_EQ(form->PageConfigs().at(1)->FTemperature_Cache, 0.7);
    QTest::mouseClick(form->btOK, Qt::LeftButton);
    ASSERT_EQ(form->ModalResult(), mrOk);
    ASSERT_EQ(AIAssistantConfigs.size(), 2);
    QMap<QString, double> temperatures;
    for (const TCMAIAssistantConfig *config : std::as_const(AIAssistantConfigs))
        temperatures.insert(config->FName_Cache, config->FTemperature_Cache);
    EXPECT_DOUBLE_EQ(temperatures.value(QStringLiteral("A")), 0.5);
    EXPECT_DOUBLE_EQ(temperatures.value(QStringLiteral("B")), 0.7);
}

// The provider's help icon stands on the row it explains: the API host for
// the local providers, which need no key, the API key for the others.
TEST_F(OptionFormTest, TheHelpIconStandsOnTheRowItExplains)
{
    for (const TZelmoraTheme theme : {themeWindows, themeDark}) {
        SCOPED_TRACE(theme == themeDark ? "dark" : "light");
        ZelmoraOptions.ZelmoraTheme = theme;
        ZelmoraOptions.AIAssistantEnable = true;
        TOptionForm *form = open();
        form->SetNode(form->plAIAssistant);
        form->show();
        auto *help = form->findChild<QToolButton *>(QStringLiteral("imgAIAssistantHelp"));
        ASSERT_NE(help, nullptr);
        const struct {
            TCMAIAssistantProvider provider;
            bool besideHost;
        } cases[] = {{AIAssistantProviderOllama, true},
                     {AIAssistantProviderAnthropic, false},
                     {AIAssistantProviderLMStudio, true},
                     {AIAssistantProviderByteDance, false}};
        for (const auto &c : cases) {
            SCOPED_TRACE(int(c.provider));
            addConfig(c.provider);
            QApplication::processEvents();
            QWidget *row =
                c.besideHost ? static_cast<QWidget *>(form->edAIAssistantAPIHost) : form->edAIAssistantAPIKey;
            ASSERT_TRUE(row->isVisible());
            EXPECT_TRUE(help->isVisible());
            const int helpMiddle = help->mapTo(form, help->rect().center()).y();
            const QRect rowRect(row->mapTo(form, QPoint(0, 0)), row->size());
            EXPECT_TRUE(helpMiddle >= rowRect.top() && helpMiddle <= rowRect.bottom())
                << helpMiddle << " not within " << rowRect.top() << ".." << rowRect.bottom();
            // Four pixels right of the row's caption, short of the row's editor.
            const QLabel *caption = nullptr;
            for (const QLabel *label : form->plAIAssistantConfigClient->findChildren<QLabel *>()) {
                const int middle = label->mapTo(form, label->rect().center()).y();
                if (label->isVisible() && middle >= rowRect.top() && middle <= rowRect.bottom() &&
                    label->mapTo(form, QPoint(0, 0)).x() < rowRect.left())
                    caption = label;
            }
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(help->mapTo(form, QPoint(0, 0)).x(),
                      caption->mapTo(form, QPoint(caption->width(), 0)).x() + form->ScaleValue(4));
            EXPECT_LT(help->mapTo(form, QPoint(help->width(), 0)).x(), rowRect.left());

            // What the user sees: the picture starts four pixels after the
            // caption's drawn text (one more may be the colon's own margin).
            const QImage shot = form->grab().toImage();
            const QRgb page = pixelAt(shot, form, const_cast<QLabel *>(caption), QPoint(0, 0));
            const QRect text(caption->mapTo(form, QPoint(0, 0)), caption->size());
            const QRect helpRect(help->mapTo(form, QPoint(0, 0)), help->size());
            const auto inked = [&](int x, int top, int bottom) {
                for (int y = top; y <= bottom; ++y)
                    if ((shot.pixel(x, y) & 0xFFFFFF) != page)
                        return true;
                return false;
            };
            int textEnd = -1;
            for (int x = text.left(); x <= text.right(); ++x)
                if (inked(x, text.top(), text.bottom()))
                    textEnd = x;
            ASSERT_GE(textEnd, 0);
            int pictureInk = -1;
            for (int x = textEnd + 1; x < rowRect.left() && pictureInk < 0; ++x)
                if (inked(x, helpRect.top(), helpRect.bottom()))
                    pictureInk = x;
            ASSERT_GE(pictureInk, 0);
            // The picture's own transparent margin on its left.
            const QImage picture = help->icon().pixmap(help->iconSize()).toImage();
            int margin = 0;
            while (margin < picture.width() && [&] {
                for (int y = 0; y < picture.height(); ++y)
                    if (qAlpha(picture.pixel(margin, y)) > 0)
                        return false;
                return true;
            }())
                ++margin;
            const int gap = pictureInk - margin - (textEnd + 1);
            EXPECT_GE(gap, form->ScaleValue(4));
            EXPECT_LE(gap, form->ScaleValue(4) + 1);
        }
        form->Free();
        m_form = nullptr;
    }
}

// A help icon that cannot open anything is drawn half faded into the page,
// in either theme, so it does not look like the live one.
TEST_F(OptionFormTest, TheDisabledHelpIconIsDrawnHalfFadedIntoThePage)
{
    for (const TZelmoraTheme theme : {themeWindows, themeDark}) {
        SCOPED_TRACE(theme == themeDark ? "dark" : "light");
        QImage drawn[2]; // without and with a maker address
        QRgb page = 0;
        for (const bool live : {false, true}) {
            ASSERT_TRUE(SetMakerWebAddressSetting(live ? "https://127.0.0.1:9/maker" : nullptr));
            TOptionForm *form = openAIPageWithConfig(theme);
            QApplication::processEvents();
            auto *help = form->findChild<QToolButton *>(QStringLiteral("imgAIAssistantHelp"));
            ASSERT_NE(help, nullptr);
            ASSERT_EQ(help->isEnabled(), live);
            const QImage shot = form->grab().toImage();
            drawn[live] = shot.copy(QRect(help->mapTo(form, QPoint(0, 0)), help->size()));
            page = pixelAt(shot, form, form->plAIAssistant, QPoint(form->plAIAssistant->width() - 4, 4));
            form->Free();
            m_form = nullptr;
        }
        ASSERT_TRUE(SetMakerWebAddressSetting(nullptr));
        ASSERT_EQ(drawn[0].size(), drawn[1].size());
        int inked = 0;
        QStringList astray;
        for (int y = 0; y < drawn[1].height(); ++y)
            for (int x = 0; x < drawn[1].width(); ++x) {
                const QRgb on = drawn[1].pixel(x, y);
                const QRgb off = drawn[0].pixel(x, y);
                if ((on & 0xFFFFFF) != page)
                    ++inked;
                // Halfway between the page and the live picture.
                const auto halfway = [&](int (*channel)(QRgb)) {
                    return std::abs(2 * channel(off) - channel(page) - channel(on)) <= 3;
                };
                if (!halfway(qRed) || !halfway(qGreen) || !halfway(qBlue))
                    astray << QStringLiteral("%1,%2: %3 not between %4 and %5")
                                  .arg(x)
                                  .arg(y)
                                  .arg(off & 0xFFFFFF, 6, 16)
                                  .arg(page, 6, 16)
                                  .arg(on & 0xFFFFFF, 6, 16);
            }
        EXPECT_GT(inked, 20) << "the live picture is drawn";
        EXPECT_TRUE(astray.isEmpty()) << astray.size() << " pixels, first " << astray.value(0).toStdString();
    }
}

// A double click on a path edit opens the same picker as its "..." button:
// the folder picker where the edit points (at its nearest existing parent
// while the folder is not made yet), the library picker with the combo's
// text; the chosen path replaces the text.
TEST_F(OptionFormTest, ADoubleClickOnAPathEditOpensItsPickerWhereTheEditPoints)
{
    const QString existing = m_dir.filePath(QStringLiteral("data/profiles"));
    const QString chosen = m_dir.filePath(QStringLiteral("chosen"));
    ASSERT_TRUE(QDir().mkpath(existing) && QDir().mkpath(chosen));
    TOptionForm *form = open();
    form->SetNode(form->plFileLocations);
    form->show();
    if (!form->ckManualPaths->isChecked())
        QTest::mouseClick(form->ckManualPaths, Qt::LeftButton, {}, QPoint(6, form->ckManualPaths->height() / 2));
    ASSERT_TRUE(form->edLogSavePath->isVisible());
    struct Case {
        QLineEdit *edit;
        QString text, startsIn;
    };
    const Case cases[] = {
        {form->edRootSavePath, existing, existing},
        {form->edLogSavePath, m_dir.filePath(QStringLiteral("data/logs/not/made")), m_dir.filePath(QStringLiteral("data"))},
        {form->edProfileSavePath, existing + QStringLiteral("/later"), existing},
    };
    QString startedIn;
    int pickers = 0;
    const ModalDialogHook old = SetModalDialogHook([&](QDialog &dialog) {
        auto &picker = dynamic_cast<QFileDialog &>(dialog);
        ++pickers;
        startedIn = picker.directory().absolutePath();
        picker.selectFile(chosen);
        return int(QDialog::Accepted);
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        c.edit->setText(c.text);
        pickers = 0;
        QTest::mouseDClick(c.edit, Qt::LeftButton, {}, c.edit->rect().center());
        EXPECT_EQ(pickers, 1);
        EXPECT_EQ(startedIn, c.startsIn);
        EXPECT_EQ(c.edit->text(), chosen);
    }
    SetModalDialogHook(old);

    form->SetNode(form->plEnvironment);
    QApplication::processEvents();
    QString offered;
    FilePickerReplacement() = [&](TFilePickerMode, const QString &file, const QString &) {
        offered = file;
        return QStringLiteral("/usr/lib/libclntsh.so.21.1");
    };
    form->cbOCIDLL->setCurrentText(QStringLiteral("/opt/oracle/lib/libclntsh.so"));
    form->FCBOCIDLLModified = false;
    QTest::mouseDClick(form->cbOCIDLL->lineEdit(), Qt::LeftButton, {}, form->cbOCIDLL->lineEdit()->rect().center());
    FilePickerReplacement() = nullptr;
    EXPECT_EQ(offered, QStringLiteral("/opt/oracle/lib/libclntsh.so"));
    EXPECT_EQ(form->cbOCIDLL->currentText(), QStringLiteral("/usr/lib/libclntsh.so.21.1"));
    EXPECT_TRUE(form->FCBOCIDLLModified);
}

// A hidden configuration is drawn grey with its picture at the row's end,
// both for one stored hidden and for one hidden from the context menu.
TEST_F(OptionFormTest, AHiddenConfigurationShowsItsPictureAndGrey)
{
    for (const char *name : {"A", "B"}) {
        auto *stored = new TCMAIAssistantConfig;
        stored->FName_Cache = QString::fromLatin1(name);
        stored->FProvider_Cache = AIAssistantProviderOllama;
        stored->FAPIHost_Cache = QStringLiteral("localhost:11434");
        stored->FIsHidden_Cache = stored->FName_Cache == QStringLiteral("A");
        AIAssistantConfigs.append(stored);
    }
    ZelmoraOptions.AIAssistantEnable = true;
    TOptionForm *form = open();
    form->SetNode(form->plAIAssistant);
    form->show();
    TVirtualStringTree *list = form->vtAIAssistantConfig;
    QTreeWidgetItem *a = list->topLevelItem(0), *b = list->topLevelItem(1);
    ASSERT_EQ(b->text(0), QStringLiteral("B"));
    const auto shownHidden = [list](QTreeWidgetItem *node) {
        return list->CustomButtonRect(node, 0).isValid() && node->foreground(0).color() == QColor(0xAC, 0xAC, 0xAC);
    };
    EXPECT_TRUE(shownHidden(a)) << "stored hidden";
    EXPECT_FALSE(shownHidden(b));
    EXPECT_FALSE(list->OnCustomButtonObtainIcon(a, false, false).isNull()) << "the picture loads";

    // Hide B from its context menu.
    const QPoint at = list->visualItemRect(b).center();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &menuEvent);
    ASSERT_TRUE(form->PopupAIAssistantConfig->isVisible());
    QAction *hide = nullptr;
    for (QAction *item : form->PopupAIAssistantConfig->actions())
        if (item->text() == QStringLiteral("Hide") && item->isVisible())
            hide = item;
    ASSERT_NE(hide, nullptr);
    QTest::mouseClick(form->PopupAIAssistantConfig, Qt::LeftButton, {},
                      form->PopupAIAssistantConfig->actionGeometry(hide).center());
    EXPECT_TRUE(shownHidden(b));
}

// The "-" button deletes the selected configuration; one that a chat still
// runs with is deleted only after the user agreed, since its chats can never
// be given another.
TEST_F(OptionFormTest, DeletingAConfigurationThatChatsUseAsksFirst)
{
    struct Case {
        bool usedByAChat;
        bool agree;
        bool asked;
        bool deleted;
    };
    for (const Case &c : {Case{false, false, false, true}, Case{true, false, true, false},
                          Case{true, true, true, true}}) {
        SCOPED_TRACE(testing::Message() << "used " << c.usedByAChat << ", agree " << c.agree);
        qDeleteAll(AIAssistantConfigs);
        AIAssistantConfigs.clear();
        for (const char *name : {"Alpha", "Beta"}) {
            auto *stored = new TCMAIAssistantConfig;
            stored->FUUID_Cache = QStringLiteral("uuid-") + QString::fromLatin1(name);
            stored->FName_Cache = QString::fromLatin1(name);
            stored->FProvider_Cache = AIAssistantProviderOllama;
            stored->FAPIHost_Cache = QStringLiteral("localhost:11434");
            AIAssistantConfigs.append(stored);
        }
        ZelmoraOptions.AIAssistantEnable = true;
        ApplyOptionsToLibKor();
        void *beta = AIAssistantConfigs.at(1)->FCCHandle;
        ASSERT_NE(beta, nullptr);
        void *session = c.usedByAChat ? CoreFacade->aiAssistantAddSession(QStringLiteral("Chat"), beta) : nullptr;

        TOptionForm *form = open();
        form->SetNode(form->plAIAssistant);
        form->show();
        TVirtualStringTree *list = form->vtAIAssistantConfig;
        ASSERT_EQ(list->topLevelItemCount(), 2);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(1)).center());
        ASSERT_EQ(form->ConfigOf(list->currentItem())->FName_Cache, QStringLiteral("Beta"));

        QString asked;
        QTimer::singleShot(0, [&] {
            if (auto *dialog = qobject_cast<TWDialogForm *>(QApplication::activeModalWidget())) {
                asked = dialog->windowTitle() + QLatin1Char('|') + dialog->laMessage->text();
                QTest::mouseClick(c.agree ? dialog->btOK : dialog->btCancel, Qt::LeftButton);
            }
        });
        QTest::mouseClick(form->btAIAssistantConfigDelete, Qt::LeftButton);
        QApplication::processEvents();

        EXPECT_EQ(!asked.isEmpty(), c.asked) << asked.toStdString();
        if (c.asked)
            EXPECT_EQ(asked, QStringLiteral("Confirm Delete|\"Beta\" is currently associated with existing chats. "
                                            "Once deleted, those chats will be disabled and cannot be "
                                            "re-associated.\nAre you sure you want to delete it?"));
        EXPECT_EQ(list->topLevelItemCount(), c.deleted ? 1 : 2);
        EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Alpha"));
        form->Free();
        m_form = nullptr;
        if (session)
            CoreFacade->aiAssistantDeleteSession(session);
    }
}

// Checking "Enable AI Assistant" opens the disclaimer in the middle of the
// screen, not over the options window's corner where a further click would
// land on its consent box.
TEST_F(OptionFormTest, TheAIDisclaimerOpensInTheMiddleOfTheScreen)
{
    TOptionForm *form = open();
    form->AskAIAgreement = nullptr;
    form->SetNode(form->plAIAssistant);
    form->move(0, 0);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QRect shownAt;
    QString title;
    const ModalDialogHook previous = SetModalDialogHook([&](QDialog &dialog) {
        dialog.show();
        shownAt = dialog.frameGeometry();
        title = dialog.windowTitle();
        dialog.hide();
        return int(mrCancel);
    });
    QTest::mouseClick(form->ckAIAssistantEnable, Qt::LeftButton, {}, QPoint(6, form->ckAIAssistantEnable->height() / 2));
    SetModalDialogHook(previous);
    ASSERT_TRUE(shownAt.isValid()) << "no disclaimer";
    const QPoint middle = form->screen()->availableGeometry().center();
    EXPECT_LE((shownAt.center() - middle).manhattanLength(), 4) << title.toStdString();
    EXPECT_FALSE(form->ckAIAssistantEnable->isChecked()) << "declined";
}

TEST_F(OptionFormTest, AddingAndDuplicatingNameConfigurationsAndSortThem)
{
    ZelmoraOptions.AIAssistantEnable = true;
    TOptionForm *form = open();
    EXPECT_FALSE(form->plAIAssistantConfigClientEmpty->isHidden());
    addConfig(AIAssistantProviderAnthropic);
    EXPECT_EQ(form->edAIAssistantMaxTokens->text(), QStringLiteral("8192"));
    addConfig(AIAssistantProviderAnthropic);
    EXPECT_EQ(form->edAIAssistantName->text(), QStringLiteral("Claude 2"));
    form->vtAIAssistantConfig->setCurrentItem(form->vtAIAssistantConfig->topLevelItem(0));
    form->DuplicateAIAssistantConfig();
    QStringList names;
    for (TCMAIAssistantConfig *config : form->PageConfigs())
        names << config->FName_Cache;
    EXPECT_EQ(names, (QStringList{"Claude", "Claude 1", "Claude 2"}));
    EXPECT_EQ(form->edAIAssistantName->text(), QStringLiteral("Claude 1"));
    EXPECT_TRUE(form->plAIAssistantConfigClientEmpty->isHidden());

    // Deleting a middle one selects the one above it.
    form->DeleteAIAssistantConfig();
    EXPECT_EQ(form->edAIAssistantName->text(), QStringLiteral("Claude"));
}

TEST_F(OptionFormTest, AnInvalidConfigurationKeepsTheWindowOpenOnTheAIPage)
{
    ZelmoraOptions.AIAssistantEnable = true;
    TOptionForm *form = open();
    form->show();
    addConfig(AIAssistantProviderOpenAI);
    form->SetNode(form->plRecords);
    form->edNoOfRows->setText(QStringLiteral("5"));
    form->btOKClick();
    EXPECT_EQ(form->ModalResult(), mrNone);
    EXPECT_EQ(form->CurrentPage(), form->plAIAssistant);
    EXPECT_EQ(form->FNotificationBar->Message(), QStringLiteral("API Key and Model cannot be empty."));
    // The first bar already sits right above the bottom buttons.
    QWidget *buttons = form->findChild<QWidget *>(QStringLiteral("Panel1"));
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(form->FNotificationBar->isVisible());
    EXPECT_EQ(form->FNotificationBar->geometry().bottom() + 1, buttons->geometry().top());
    EXPECT_EQ(ZelmoraOptions.NoOfRows, 1000);
    EXPECT_TRUE(valueNames(mainKey()).isEmpty());

    // With the assistant switched off, nothing is checked.
    form->ckAIAssistantEnable->setChecked(false);
    form->btOKClick();
    EXPECT_EQ(form->ModalResult(), mrOk);
}

TEST_F(OptionFormTest, AHoverDelayThatIsNoNumberChangesNothing)
{
    TOptionForm *form = open();
    form->edHoverInfoDelay->setText(QStringLiteral("soon"));
    form->edNoOfRows->setText(QStringLiteral("5"));
    form->btOKClick();
    EXPECT_EQ(form->ModalResult(), mrNone);
    EXPECT_EQ(ZelmoraOptions.NoOfRows, 1000);
    EXPECT_TRUE(valueNames(mainKey()).isEmpty());
}

TEST_F(OptionFormTest, RowsPerPageNeedANumberAboveZero)
{
    const std::pair<const char *, int> cases[] = {{"250", 250}, {"0", 1000}, {"-3", 1000}, {"many", 1000}};
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text);
        TOptionForm *form = open();
        form->edNoOfRows->setText(QLatin1String(text));
        form->btOKClick();
        EXPECT_EQ(ZelmoraOptions.NoOfRows, expected);
        form->Free();
        m_form = nullptr;
    }
}

TEST_F(OptionFormTest, OKSavesAppliesToTheCoreLibraryAndTellsTheWindows)
{
    NotificationCounter counter;
    QObject observer;
    NotificationCenter->addObserver(&observer, &counter, "OnChanged", "CMOptionsChanged", nullptr, nullptr);
    NotificationCenter->addObserver(&observer, &counter, "OnWeb", "CMOptionsZelmoraWebConnectionChanged", nullptr,
                                    nullptr);
    NotificationCenter->addObserver(&observer, &counter, "OnHistory", "CMOptionsEnableHistoryLoggingChanged",
                                    nullptr, nullptr);
    NotificationCenter->addObserver(&observer, &counter, "OnAIVisible", "AIFeatureVisibleChanged", nullptr, nullptr);

    TOptionForm *form = open();
    form->edNoOfRows->setText(QStringLiteral("37"));
    form->cbCodeFontName->setCurrentText(QStringLiteral("DejaVu Sans Mono"));
    form->cbCodeFontSize->setCurrentText(QStringLiteral("14"));
    form->ckZelmoraProxy->setChecked(true);
    form->edProxyHost->setText(QStringLiteral("proxy.local"));
    form->edProxyPort->setText(QStringLiteral("3128"));
    form->edProxyPassword->setText(QStringLiteral("pw"));
    form->ckEnableHistoryLogging->setChecked(!ZelmoraOptions.EnableHistoryLogging);
    form->ckAIAssistantShow->click();
    form->btOKClick();
    ASSERT_EQ(form->ModalResult(), mrOk);

    void *options = CoreFacade->getOptions();
    EXPECT_EQ(CoreFacade->optionsGetInt64Property(options, TCMOptions::RecordLimit), 37);
    EXPECT_TRUE(CoreFacade->optionsGetBoolProperty(options, TCMOptions::UseProxy));
    EXPECT_EQ(CoreFacade->optionsGetUIntProperty(options, TCMOptions::ProxyPort), 3128u);
    EXPECT_TRUE(waitUntil([&] { return counter.historyLogging == 1 && counter.aiVisible == 1; }));
    EXPECT_EQ(counter.changed.load(), 1);
    EXPECT_EQ(counter.webConnection.load(), 1);

    // The stored password is cipher text only.
    SettingsKey key;
    ASSERT_TRUE(key.openReadOnly(SettingsRoot::CurrentUser, mainKey()));
    EXPECT_NE(key.readString(QStringLiteral("ZelmoraProxyPassword")), QStringLiteral("pw"));

    // The next start reads the same values back.
    LoadOptions();
    EXPECT_EQ(ZelmoraOptions.NoOfRows, 37);
    EXPECT_EQ(ZelmoraOptions.EditorFontName, QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(ZelmoraOptions.EditorFontSize, 14);
    EXPECT_EQ(ZelmoraOptions.ZelmoraProxyHost, QStringLiteral("proxy.local"));
    EXPECT_EQ(DecryptOptionString(ZelmoraOptions.ZelmoraProxyPassword), QStringLiteral("pw"));

    // A second OK without a change of history logging posts only two.
    counter.changed = counter.webConnection = counter.historyLogging = 0;
    form->Free();
    m_form = nullptr;
    open()->btOKClick();
    EXPECT_TRUE(waitUntil([&] { return counter.changed == 1 && counter.webConnection == 1; }));
    ThreadCenter->WaitThreadsTerminate();
    EXPECT_EQ(counter.historyLogging.load(), 0);
    NotificationCenter->removeAllObserver(&observer);
}

// The path of every external tool typed on the Environment page reaches the
// core library's options when OK is pressed, SnowSQL's and DISQL's as much
// as the others.
TEST_F(OptionFormTest, EveryToolPathTypedReachesTheCoreLibraryAtOK)
{
    TOptionForm *form = open();
    const struct {
        QLineEdit *edit;
        qint32 property;
        const char *typed;
    } paths[] = {
        {form->edSQLPlus, TCMOptions::SQLPlusPath, "/opt/oracle/sqlplus"},
        {form->edMongoShellPath, TCMOptions::MongoShellPath, "/opt/mongo/mongosh"},
        {form->edMongoDumpPath, TCMOptions::MongoDumpPath, "/opt/mongo/mongodump"},
        {form->edMongoRestorePath, TCMOptions::MongoRestorePath, "/opt/mongo/mongorestore"},
        {form->edMongoImportPath, TCMOptions::MongoImportPath, "/opt/mongo/mongoimport"},
        {form->edMongoExportPath, TCMOptions::MongoExportPath, "/opt/mongo/mongoexport"},
        {form->edSnowSQL, TCMOptions::SnowSQLPath, "/opt/snowflake/snowsql"},
        {form->edDISQL, TCMOptions::DISQLPath, "/opt/dameng/bin/disql"},
    };
    form->SetNode(form->plEnvironment);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    for (const auto &path : paths) {
        path.edit->clear();
        QTest::keyClicks(path.edit, QString::fromLatin1(path.typed));
    }
    QTest::mouseClick(form->btOK, Qt::LeftButton);
    ASSERT_EQ(form->ModalResult(), mrOk);

    void *options = CoreFacade->getOptions();
    for (const auto &path : paths)
        EXPECT_EQ(CoreFacade->optionsGetStringProperty(options, path.property), QString::fromLatin1(path.typed))
            << path.typed;
}

TEST_F(OptionFormTest, AnOpenAICompatibleConfigurationListsModelsTestsAndIsSavedWithItsKeyEnciphered)
{
    const QStringList models = {QStringLiteral("gpt-4o"), QStringLiteral("local-llama")};
    HttpStandIn server([&models](const StandInRequest &r) { return OpenAICompatibleAnswer(r, "right-key", models); });
    ZelmoraOptions.AIAssistantEnable = true;
    TOptionForm *form = open();
    form->show();
    addConfig(AIAssistantProviderOpenAI_Compatible);
    form->edAIAssistantAPIHost->setText(server.base());
    form->edAIAssistantAPIKey->setText(QStringLiteral("right-key"));
    form->edAIAssistantModel->setText(QStringLiteral("gpt-4o"));
    EXPECT_EQ(form->edAIAssistantAPIEndpoint->text(), server.base() + QStringLiteral("/v1/chat/completions"));

    form->btAIAssistantTestConnectionClick();
    ASSERT_TRUE(waitUntil([form] { return form->FNotificationBar->GetStyle() != nbsLoading; }));
    EXPECT_EQ(form->FNotificationBar->Title(), QStringLiteral("Connection Successful"));
    EXPECT_TRUE(form->btOK->isEnabled());

    form->edAIAssistantAPIKey->setText(QStringLiteral("wrong-key"));
    form->btAIAssistantTestConnectionClick();
    ASSERT_TRUE(waitUntil([form] { return form->FNotificationBar->GetStyle() != nbsLoading; }));
    EXPECT_EQ(form->FNotificationBar->Title(), QStringLiteral("Test Failed"));
    EXPECT_EQ(form->FNotificationBar->Message(), QStringLiteral("Incorrect API key provided."));

    form->edAIAssistantAPIKey->setText(QStringLiteral("right-key"));
    form->btOKClick();
    ASSERT_EQ(form->ModalResult(), mrOk);
    ASSERT_EQ(AIAssistantConfigs.size(), 1);
    const QString uuid = AIAssistantConfigs.first()->FUUID_Cache;
    EXPECT_EQ(uuid.size(), 36);
    SettingsKey key;
    ASSERT_TRUE(key.openReadOnly(SettingsRoot::CurrentUser, aiKey() + QLatin1Char('\\') + uuid));
    EXPECT_EQ(key.readString(QStringLiteral("Provider")), QStringLiteral("OpenAICompatible"));
    const QString storedKey = key.readString(QStringLiteral("APIKey")).value_or(QString());
    EXPECT_FALSE(storedKey.contains(QStringLiteral("right-key")));
    EXPECT_EQ(DecryptOptionString(storedKey), QStringLiteral("right-key"));
}

TEST_F(OptionFormTest, NoStoredFileHoldsAPlainAPIKeyOrProxyPasswordAndBothReadBackThroughTheCipher)
{
    const QString apiKey = QStringLiteral("sk-ant-plain-7f3a9c51");
    const QString proxyPassword = QStringLiteral("proxy-plain-e41b0d");
    ZelmoraOptions.AIAssistantEnable = true;
    TOptionForm *form = open();
    form->show();
    addConfig(AIAssistantProviderAnthropic);
    form->edAIAssistantAPIKey->setText(apiKey);
    form->edAIAssistantModel->setText(QStringLiteral("claude-model"));
    form->edProxyPassword->setText(proxyPassword);
    form->btOKClick();
    ASSERT_EQ(form->ModalResult(), mrOk);
    ThreadCenter->WaitThreadsTerminate();

    // Every file the settings store (and anything else under the test's
    // folders) holds, in the encodings a text may be written in.
    int files = 0;
    QDirIterator stored(m_dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (stored.hasNext()) {
        QFile file(stored.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QByteArray bytes = file.readAll();
        ++files;
        for (const QString &secret : {apiKey, proxyPassword}) {
            SCOPED_TRACE(file.fileName().toStdString() + " / " + secret.toStdString());
            EXPECT_FALSE(bytes.contains(secret.toUtf8()));
            EXPECT_FALSE(bytes.contains(QByteArray(reinterpret_cast<const char *>(secret.utf16()),
                                                   secret.size() * 2)));
            EXPECT_FALSE(bytes.contains(secret.toUtf8().toBase64()));
        }
    }
    EXPECT_GT(files, 0);

    // Read again from the store, through the option cipher.
    LoadOptions();
    ASSERT_EQ(AIAssistantConfigs.size(), 1);
    EXPECT_EQ(AIAssistantConfigs.first()->FAPIKey_Cache, apiKey);
    EXPECT_EQ(DecryptOptionString(ZelmoraOptions.ZelmoraProxyPassword), proxyPassword);
}

TEST_F(OptionFormTest, AClosedWindowDropsALateTestResult)
{
    HttpStandIn server([](const StandInRequest &) { return StandInResponse{200, "{}", 1500}; });
    ZelmoraOptions.AIAssistantEnable = true;
    TOptionForm *form = open();
    addConfig(AIAssistantProviderOpenAI_Compatible);
    form->edAIAssistantAPIHost->setText(server.base());
    form->btAIAssistantTestConnectionClick();
    ASSERT_TRUE(waitUntil([&server] { return !server.requests().isEmpty(); }));
    const QPointer<QWidget> bar = form->findChild<TNotificationBar *>();
    ASSERT_FALSE(bar.isNull());
    form->Free();
    m_form = nullptr;
    // The answer comes after the window is gone; its result is queued and
    // handled here, and finds nothing to show itself in.
    ThreadCenter->WaitThreadsTerminate();
    QApplication::processEvents();
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(bar.isNull()) << "the notification bar went with its window";
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(u'\n').toStdString();
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->metaObject()->className() << " "
                                          << window->objectName().toStdString();
}

TEST_F(OptionFormTest, ACancelledTestHidesTheBar)
{
    HttpStandIn server([](const StandInRequest &) { return StandInResponse{200, "{}", 10000}; });
    ZelmoraOptions.AIAssistantEnable = true;
    TOptionForm *form = open();
    form->show();
    addConfig(AIAssistantProviderOpenAI_Compatible);
    form->edAIAssistantAPIHost->setText(server.base());
    form->btAIAssistantTestConnectionClick();
    ASSERT_TRUE(waitUntil([&server] { return !server.requests().isEmpty(); }));
    ASSERT_TRUE(form->FNotificationBar->Button(0)->isEnabled());
    form->FNotificationBar->Button(0)->click();
    ASSERT_TRUE(waitUntil([form] { return !form->FNotificationBar->isVisible(); }));
    EXPECT_TRUE(form->btOK->isEnabled());
}

TEST_F(OptionFormTest, TheModelChooserPreselectsFiltersAndShowsTheServersError)
{
    const QStringList models = {QStringLiteral("GPT-4o"), QStringLiteral("local-llama")};
    HttpStandIn server([&models](const StandInRequest &r) { return OpenAICompatibleAnswer(r, "right-key", models); });
    const auto choose = [&](const QString &key, const QString &model) {
        auto *chooser = TBaseForm::Create<TOptionAIAssistantModelForm>();
        chooser->FAPIHost = server.base();
        chooser->FAPIKey = key;
        chooser->FModel = model;
        chooser->FProvider = AIAssistantProviderOpenAI_Compatible;
        chooser->PrepareShow();
        EXPECT_TRUE(waitUntil([chooser] { return chooser->windowTitle() == QStringLiteral("Select Model"); }));
        return chooser;
    };

    TOptionAIAssistantModelForm *chooser = choose(QStringLiteral("right-key"), QStringLiteral("local-llama"));
    EXPECT_EQ(chooser->GetModel(), QStringLiteral("local-llama"));
    EXPECT_TRUE(chooser->btOK->isEnabled());
    chooser->edFilter->setText(QStringLiteral("gpt"));
    EXPECT_FALSE(chooser->vtModel->item(0)->isHidden());
    EXPECT_TRUE(chooser->vtModel->item(1)->isHidden());
    chooser->Free();

    // Letter case counts for the preselection.
    chooser = choose(QStringLiteral("right-key"), QStringLiteral("gpt-4o"));
    EXPECT_EQ(chooser->GetModel(), QStringLiteral("GPT-4o"));
    chooser->Free();

    chooser = choose(QStringLiteral("wrong-key"), QString());
    EXPECT_EQ(chooser->laEmpty->text(), QStringLiteral("Incorrect API key provided."));
    EXPECT_FALSE(chooser->btOK->isEnabled());
    EXPECT_TRUE(chooser->GetModel().isEmpty());
    chooser->Free();
}

TEST_F(OptionFormTest, TheFormatOfATestGroupPutsTwoAddressesOnALine)
{
    EXPECT_EQ(FormatTestingURLGroup(QStringLiteral("G"), {}), QStringLiteral("G"));
    EXPECT_EQ(FormatTestingURLGroup(QStringLiteral("G"), {"a", "b", "c", "d", "e"}),
              QStringLiteral("G (a + b + \r\n  c + d + \r\n  e)"));
}

TEST_F(OptionFormTest, ClickingAThemePreviewChoosesItsTheme)
{
    TOptionForm *form = open();
    form->SetNode(form->plGeneral);
    form->show();
    struct Case {
        QLabel *image;
        QRadioButton *chosen, *other;
    };
    const Case cases[] = {{form->imgDarkTheme, form->rbDarkTheme, form->rbWindowsTheme},
                          {form->imgWindowsTheme, form->rbWindowsTheme, form->rbDarkTheme}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.image->objectName().toStdString());
        EXPECT_FALSE(c.image->pixmap().isNull()) << "the preview picture is shown";
        QTest::mouseClick(c.image, Qt::LeftButton);
        EXPECT_TRUE(c.chosen->isChecked());
        EXPECT_FALSE(c.other->isChecked());
    }
    // The editor's dark colours follow the chosen theme.
    QTest::mouseClick(form->imgDarkTheme, Qt::LeftButton);
    EXPECT_FALSE(form->plCommonColorDark->isHidden());
    EXPECT_TRUE(form->plCommonColor->isHidden());
}

TEST_F(OptionFormTest, ClearCodeCompletionInfoEmptiesTheCoreLibrarysIdentifierCache)
{
    auto fixtures = reinterpret_cast<KorTestFixturesFunction>(dlsym(LibkorHandle(), KOR_TEST_FIXTURES_SYMBOL));
    ASSERT_NE(fixtures, nullptr);
    const KorTestFixtures &make = *fixtures();
    enum : std::int32_t { PName = 0, PChildren = 1 };
    const KorFixtureProperty properties[] = {{PName, KorPropertyText}, {PChildren, KorPropertyObjectList}};
    for (TCMObjectType type : {Server_PGSQL, Catalog_PGSQL, Schema_PGSQL, Table_PGSQL})
        make.defineKind(type, properties, 2, nullptr, 0);
    const auto object = [&](TCMObjectType type, void *parent, const char *name) {
        void *made = make.createObject(type, parent, parent ? PChildren : -1);
        void *accessor = CoreFacade->beginReadWriteAccess(made);
        kor::objectWriteString(accessor, PName, name, -1);
        CoreFacade->endAccess(accessor);
        return made;
    };
    void *server = object(Server_PGSQL, nullptr, "srv");
    make.setConnection(server, ccPGSQL, 0, 0);
    void *schema = object(Schema_PGSQL, object(Catalog_PGSQL, server, "db"), "public");
    object(Table_PGSQL, schema, "orders");
    const auto cached = [schema] {
        return CoreFacade->idCacheObtainIdentifiers(
            schema, 0, [](void *, std::int32_t, const char *, const char *) {}, nullptr);
    };
    CoreFacade->startCollectingIdentifiers();
    CoreFacade->idCacheFetchCacheObjectIdentifiers(schema, false);
    ASSERT_EQ(cached(), 1);

    open()->btClearCodeCompletionInfoClick();
    EXPECT_EQ(cached(), 0);
    EXPECT_EQ(CoreFacade->idCacheObtainLastUpdateTime(schema), -1);
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("Code completion info is cleared.")});
    CoreFacade->stopCollectingIdentifiers();
    make.destroyRoot(server);
}

TEST_F(OptionFormTest, TheRegisterButtonsWriteTheDesktopEntriesOrSayWhyNot)
{
    TOptionForm *form = open();
    form->SetNode(form->plAdvanced);
    form->show();
    EXPECT_TRUE(form->btRegisterOnOpenWithList->isVisible());
    EXPECT_TRUE(form->btRegisterZelmoraURLProtocol->isVisible());
    struct Case {
        QPushButton *button;
        QString entry;
    };
    const auto cases = [form] {
        return QList<Case>{{form->btRegisterOnOpenWithList, OpenWithEntryPath()},
                           {form->btRegisterZelmoraURLProtocol, URLProtocolEntryPath(QStringLiteral("zelmora"))}};
    };

    setEnv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")));
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        m_messages.clear();
        c.button->click();
        EXPECT_EQ(m_messages, QStringList{QStringLiteral("Registered Successfully")});
        EXPECT_TRUE(QFile::exists(c.entry));
    }

    // A data folder that cannot be made is reported, not passed off as done.
    QFile blocker(m_dir.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    setEnv("XDG_DATA_HOME", blocker.fileName());
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        m_messages.clear();
        c.button->click();
        ASSERT_EQ(m_messages.size(), 1);
        EXPECT_TRUE(m_messages.first().contains(QStringLiteral("could not be"))) << m_messages.first().toStdString();
    }
}

TEST_F(OptionFormTest, TheUsageDataButtonShowsTheRecordedSessions)
{
    LoadLibpell();
    ASSERT_EQ(LibpellLoadStatus(), zplatform::LoadStatusLoaded);
    pell::statInitialize();
    StatSendEvent(nullptr, EventAppLaunch);

    QString shownSession, shownJson;
    QTimer::singleShot(0, [&] {
        auto *viewer = qobject_cast<TUsageDataForm *>(QApplication::activeModalWidget());
        if (!viewer)
            return;
        shownSession = viewer->cbUsageSession->currentText();
        shownJson = viewer->meUsageData->toPlainText();
        QTest::keyClick(viewer, Qt::Key_Escape);
    });
    open()->btUsageData->click();
    EXPECT_EQ(shownSession, QStringLiteral("Current"));
    EXPECT_TRUE(shownJson.contains(QLatin1String(EventAppLaunch))) << shownJson.toStdString();

    // Without the library the viewer lists nothing and says why.
    UnloadLibpell();
    auto *viewer = TBaseForm::Create<TUsageDataForm>();
    EXPECT_EQ(viewer->cbUsageSession->count(), 0);
    EXPECT_FALSE(viewer->meUsageData->placeholderText().isEmpty());
    viewer->Free();
}

TEST_F(OptionFormTest, LearnMoreFetchesTheTermsAndShowsTheirText)
{
    LoadLibcurl();
    ASSERT_EQ(LibcurlLoadStatus(), zplatform::LoadStatusLoaded);
    const QByteArray terms = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\*\\generator x;}\\f0 Usage \\b data\\b0  "
                             "terms.\\par Caf\\'e9 \\u8364? \\{kept\\}}";
    HttpStandIn server([&](const StandInRequest &request) {
        if (request.target == "/huge.rtf")
            return StandInResponse{200, "{\\rtf1 " + QByteArray(2 << 20, 'x') + "}"};
        return request.target == "/zelmorastat/ZelmoraStatLearnMore.rtf" ? StandInResponse{200, terms}
                                                                         : StandInResponse{404, "missing"};
    });
    struct Case {
        QString url;
        QString shown;
    };
    const Case cases[] = {
        {server.base() + QStringLiteral("/zelmorastat/ZelmoraStatLearnMore.rtf"),
         QString::fromUtf8("Usage data terms.\nCaf\u00e9 \u20ac {kept}")},
        {server.base() + QStringLiteral("/elsewhere.rtf"),
         QStringLiteral("There was a problem downloading the information about Zelmora Usage Data. Please try again "
                        "later.")},
        // An answer far bigger than any terms document is not read to its end.
        {server.base() + QStringLiteral("/huge.rtf"),
         QStringLiteral("There was a problem downloading the information about Zelmora Usage Data. Please try again "
                        "later.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        auto *window = TBaseForm::Create<TUsageDataTermsForm>();
        window->FTermsURL = c.url;
        window->show();
        EXPECT_TRUE(window->laGetting->isVisible());
        EXPECT_FALSE(window->btClose->isVisible());
        ASSERT_TRUE(waitUntil([window] { return !window->Downloading(); }));
        EXPECT_TRUE(window->btClose->isVisible());
        EXPECT_FALSE(window->laGetting->isVisible());
        EXPECT_EQ(window->reTerms->toPlainText(), c.shown);
        window->Free();
    }

    // Without the maker's address the link of the General page is off and
    // says why; a click on it opens nothing.
    QString opened;
    const auto closeTerms = [&] {
        QTimer::singleShot(0, [&] {
            if (auto *window = qobject_cast<TUsageDataTermsForm *>(QApplication::activeModalWidget())) {
                opened = window->windowTitle();
                QTest::keyClick(window, Qt::Key_Escape);
            }
        });
    };
    {
        TOptionForm *form = open();
        EXPECT_FALSE(form->laShareUsageDataLearnMore->isEnabled());
        EXPECT_EQ(form->laShareUsageDataLearnMore->toolTip(),
                  Localization::rsMakerAddressNotConfigured.arg(QLatin1String(MakerWebAddressValue)));
        closeTerms();
        emit form->laShareUsageDataLearnMore->linkActivated(QStringLiteral("#terms"));
        QApplication::processEvents();
        EXPECT_TRUE(opened.isEmpty());
        m_form->Free();
        m_form = nullptr;
    }

    // With one the link opens the window on the terms under it; its fetch
    // goes to a closed loopback proxy rather than out.
    {
        SettingsKey key;
        ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, QLatin1String(OptionsKeyPath), true));
        key.writeString(QLatin1String(MakerWebAddressValue), server.base());
    }
    EXPECT_EQ(UsageDataTermsURL(), server.base() + QStringLiteral("/zelmorastat/ZelmoraStatLearnMore.rtf"));
    ZelmoraOptions.ZelmoraUseProxy = true;
    ZelmoraOptions.ZelmoraProxyHost = QStringLiteral("127.0.0.1");
    ZelmoraOptions.ZelmoraProxyPort = 9;
    closeTerms();
    TOptionForm *form = open();
    EXPECT_TRUE(form->laShareUsageDataLearnMore->isEnabled());
    emit form->laShareUsageDataLearnMore->linkActivated(QStringLiteral("#terms"));
    EXPECT_EQ(opened, QStringLiteral("Zelmora Usage Data"));
}

// The maker's website and web service are tested at the maker's one
// address; without it they are listed as not configured, get no verdict,
// and the test still ends. Every request goes to a closed loopback proxy,
// so nothing leaves the machine.
TEST_F(OptionFormTest, TheMakersGroupsOfTheConnectivityTestFollowTheAddressSetting)
{
    const QString note = QStringLiteral(" (") + Localization::rsConnectivityNotConfigured + QLatin1Char(')');
    struct Case {
        const char *address; // nil: unset
        bool tested;
        const char *websiteLabelPart;
    };
    const Case cases[] = {{nullptr, false, nullptr},
                          {"not an address", false, nullptr},
                          {"http://127.0.0.1:9/maker", true, "(http://127.0.0.1:9/maker)"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address ? c.address : "(unset)");
        ASSERT_TRUE(SetMakerWebAddressSetting(c.address));
        TOptionForm *form = open();
        form->ckZelmoraProxy->setChecked(true);
        form->edProxyHost->setText(QStringLiteral("127.0.0.1"));
        form->edProxyPort->setText(QStringLiteral("9"));
        form->TestConnectivity();
        ASSERT_TRUE(waitUntil([form] { return !form->TestingConnectivity(); }, 30000));
        EXPECT_FALSE(form->imgPublicWebsiteStatus->isHidden());
        for (QLabel *image : {form->imgZelmoraWebsiteStatus, form->imgZelmoraWebServiceStatus})
            EXPECT_EQ(!image->isHidden(), c.tested);
        for (QLabel *label : {form->laZelmoraWebsite, form->laZelmoraWebService})
            EXPECT_EQ(label->text().endsWith(note), !c.tested) << label->text().toStdString();
        if (c.websiteLabelPart)
            EXPECT_TRUE(form->laZelmoraWebsite->text().contains(QLatin1String(c.websiteLabelPart)))
                << form->laZelmoraWebsite->text().toStdString();
        EXPECT_TRUE(form->btTestConnectivity->isEnabled());
        m_form->Free();
        m_form = nullptr;
    }
}

// While the test runs, "Testing" stands 10 pixels right of the label of the
// group under test and moves on from group to group; a failed web service
// leaves its diagnosis under that group's label, as wide as the rest of the
// page and reaching down to 16 pixels above Restore Defaults. A slow proxy
// that refuses everything keeps each group long enough to be seen.
TEST_F(OptionFormTest, TheTestingLabelFollowsTheGroupUnderTestAndTheDiagnosisFillsThePage)
{
    HttpStandIn proxy([](const StandInRequest &) {
        StandInResponse answer;
        answer.status = 403;
        answer.delayMs = 400;
        return answer;
    });
    ASSERT_TRUE(SetMakerWebAddressSetting("http://127.0.0.1:9/maker"));
    TOptionForm *form = open();
    form->resize(900, 640);
    form->SetNode(form->plConnectivity);
    form->show();
    form->ckZelmoraProxy->setChecked(true);
    form->edProxyHost->setText(QStringLiteral("127.0.0.1"));
    form->edProxyPort->setText(QString::number(proxy.port()));
    QLabel *const groups[] = {form->laPublicWebsite, form->laZelmoraWebsite, form->laZelmoraWebService};
    QList<int> seenBeside;
    QStringList misplaced;
    QTest::mouseClick(form->btTestConnectivity, Qt::LeftButton);
    ASSERT_TRUE(form->TestingConnectivity());
    const bool ended = waitUntil([&] {
        if (!form->laTesting->isVisible())
            return !form->TestingConnectivity();
        for (int group = 0; group < 3; ++group) {
            QLabel *label = groups[group];
            if (form->laTesting->parentWidget() != label->parentWidget())
                continue;
            const QRect text = form->laTesting->contentsRect().translated(form->laTesting->pos());
            const int gap = text.left() - label->geometry().right() - 1;
            if (gap != 10 || form->laTesting->geometry().center().y() != label->geometry().center().y())
                misplaced << QStringLiteral("group %1: gap %2").arg(group).arg(gap);
            if (seenBeside.isEmpty() || seenBeside.last() != group)
                seenBeside << group;
        }
        return !form->TestingConnectivity();
    }, 30000);
    ASSERT_TRUE(ended);
    EXPECT_EQ(seenBeside, (QList<int>{0, 1, 2}));
    EXPECT_TRUE(misplaced.isEmpty()) << misplaced.join(QStringLiteral("; ")).toStdString();
    EXPECT_FALSE(form->laTesting->isVisible());

    QApplication::processEvents();
    QPlainTextEdit *box = form->meDiagnosedIssues;
    ASSERT_TRUE(box->isVisible());
    const auto inWindow = [form](const QWidget *control) {
        return QRect(control->mapTo(form, QPoint(0, 0)), control->size());
    };
    const QRect boxRect = inWindow(box), label = inWindow(form->laZelmoraWebService);
    const QRect page = inWindow(form->plConnectivity), restore = inWindow(form->btDefault);
    // The label's text stands in the middle of its row.
    const int textBottom = label.center().y() + form->laZelmoraWebService->sizeHint().height() / 2;
    EXPECT_EQ(boxRect.left(), label.left());
    EXPECT_NEAR(boxRect.top() - textBottom, 10, 2);
    EXPECT_EQ(page.right() - boxRect.right(), 16);
    EXPECT_EQ(restore.top() - boxRect.bottom() - 1, 16);
    EXPECT_FALSE(box->toPlainText().isEmpty());
}

namespace {
class HelpLinkRecorder : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void open(const QUrl &url) { links << url.toString(); }
    QStringList links;
};
} // namespace

// Export Logs... under the log folder button: a folder with logs gives an
// archive that is then shown; a folder without any log file writes no archive
// and says so, rather than passing an empty archive off as the logs.
TEST_F(OptionFormTest, ExportLogsWritesTheLogFolderOrSaysThereIsNothingToExport)
{
    HelpLinkRecorder shown;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &shown, "open");
    const struct {
        const char *name;
        const char *logFile; // written into the log folder; null for none
        bool written;
    } cases[] = {{"empty folder", nullptr, false}, {"one log", "history.log", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString logs = m_dir.filePath(QStringLiteral("logs-") + QString::fromLatin1(c.name).replace(' ', '-'));
        ASSERT_TRUE(QDir().mkpath(logs));
        if (c.logFile) {
            QFile file(logs + QLatin1Char('/') + QString::fromLatin1(c.logFile));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("SELECT 1;\n");
        }
        ZelmoraOptions.EffectiveLogsPath = logs;
        ApplyOptionsToLibKor();
        const QString archive = logs + QStringLiteral(".tar");
        TOptionForm *form = open();
        form->AskLogExportPath = [archive] { return archive; };
        form->show();
        clickCategory(form, form->plLogging);
        QAction *exportLogs = nullptr;
        for (QAction *action : form->btOpenLogFolder->menu()->actions())
            if (action->objectName() == QLatin1String("miExportLogs"))
                exportLogs = action;
        ASSERT_NE(exportLogs, nullptr);
        m_messages.clear();
        shown.links.clear();
        exportLogs->trigger();

        EXPECT_EQ(QFile::exists(archive), c.written);
        if (c.written) {
            EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('|').toStdString();
            EXPECT_EQ(shown.links, QStringList{QUrl::fromLocalFile(m_dir.path()).toString()});
        } else {
            ASSERT_EQ(m_messages.size(), 1);
            EXPECT_TRUE(m_messages.first().contains(QStringLiteral("no log files to export")))
                << m_messages.first().toStdString();
            EXPECT_TRUE(shown.links.isEmpty());
        }
        m_form->Free();
        m_form = nullptr;
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

// A provider's help icon opens the provider's article on the maker's site;
// while no address is configured it is disabled and says why.
TEST_F(OptionFormTest, TheProvidersHelpIconFollowsTheMakersAddress)
{
    HelpLinkRecorder recorder;
    for (const char *scheme : {"http", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    struct Case {
        const char *address; // nil: unset
        TCMAIAssistantProvider provider;
        const char *opens;   // nil: disabled
    };
    const Case cases[] = {
        {nullptr, AIAssistantProviderOpenAI, nullptr},
        {"ftp://maker", AIAssistantProviderAnthropic, nullptr},
        {"https://127.0.0.1:9/maker", AIAssistantProviderOpenAI, "https://127.0.0.1:9/maker/ai/openai"},
        {"https://127.0.0.1:9/maker", AIAssistantProviderAnthropic, "https://127.0.0.1:9/maker/ai/claude"},
    };
    ZelmoraOptions.AIAssistantEnable = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.address ? c.address : "(unset)") + " " + std::to_string(int(c.provider)));
        ASSERT_TRUE(SetMakerWebAddressSetting(c.address));
        TOptionForm *form = open();
        addConfig(c.provider);
        auto *help = form->findChild<QToolButton *>(QStringLiteral("imgAIAssistantHelp"));
        ASSERT_NE(help, nullptr);
        recorder.links.clear();
        EXPECT_EQ(help->isEnabled(), c.opens != nullptr);
        EXPECT_EQ(help->toolTip().isEmpty(), c.opens != nullptr) << help->toolTip().toStdString();
        help->click();
        EXPECT_EQ(recorder.links, c.opens ? QStringList{QString::fromLatin1(c.opens)} : QStringList());
        m_form->Free();
        m_form = nullptr;
    }
    for (const char *scheme : {"http", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

// The connectivity test takes what the page shows, saved or not: a password
// typed over the mask goes in through the encrypting writer, the mask leaves
// the saved one in place, and a port that is no number is 0.
TEST_F(OptionFormTest, TheConnectivitySettingsObjectTakesWhatThePageShows)
{
    StandInCipherScope cipher;
    ZelmoraOptions.ZelmoraProxyHost = QStringLiteral("saved.proxy");
    ZelmoraOptions.ZelmoraProxyPassword = EncryptOptionString(QStringLiteral("saved"));
    ApplyOptionsToLibKor();
    struct Case {
        const char *port;
        const char *password; // nil: the mask left as loaded
        bool socks;
        bool verifyCA;
        quint32 portSent;
        const char *passwordSent;
    };
    const Case cases[] = {{"8080", "typed", false, true, 8080, "typed"},
                          {"80x", nullptr, true, false, 0, "saved"},
                          {"", "", false, true, 0, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.port);
        TOptionForm *form = open();
        ASSERT_EQ(form->edProxyPassword->text(), QStringLiteral("********"));
        form->ckZelmoraProxy->setChecked(true);
        form->cbProxyType->setCurrentIndex(c.socks ? 1 : 0);
        form->edProxyHost->setText(QStringLiteral("typed.proxy"));
        form->edProxyPort->setText(QLatin1String(c.port));
        form->edProxyUsername->setText(QStringLiteral("user"));
        if (c.password)
            form->edProxyPassword->setText(QLatin1String(c.password));
        form->ckVerifyCA->setChecked(c.verifyCA);

        void *handle = CoreFacade->zwsCreateConnectivitySettings();
        ASSERT_NE(handle, nullptr);
        form->FillConnectivitySettings(handle);
        TCMZwsConnectivitySettings settings;
        settings.FCCHandle = handle;
        {
            TCMAccessBracket bracket(settings, TCMAccessBracket::Read);
            EXPECT_TRUE(settings.UseProxy());
            EXPECT_EQ(settings.ProxyType(), c.socks ? 1 : 0);
            EXPECT_EQ(settings.ProxyHost(), QStringLiteral("typed.proxy"));
            EXPECT_EQ(settings.ProxyPort(), c.portSent);
            EXPECT_EQ(settings.ProxyUserName(), QStringLiteral("user"));
            EXPECT_EQ(settings.ProxyPassword(), QLatin1String(c.passwordSent));
            EXPECT_EQ(settings.VerifyCA(), c.verifyCA);
        }
        CoreFacade->zwsFreeConnectivitySettings(handle);
        m_form->Free();
        m_form = nullptr;
    }
}

TEST_F(OptionFormTest, ATermsFetchLeftRunningStopsWhenTheProgramQuits)
{
    LoadLibcurl();
    ASSERT_EQ(LibcurlLoadStatus(), zplatform::LoadStatusLoaded);
    HttpStandIn slow([](const StandInRequest &) { return StandInResponse{200, "{\\rtf1 late}", 8000}; });
    auto *window = TBaseForm::Create<TUsageDataTermsForm>();
    window->FTermsURL = slow.base() + QStringLiteral("/terms.rtf");
    window->show();
    ASSERT_TRUE(window->Downloading());
    window->Free();
    QApplication::processEvents();

    // The program's end does not wait for the server.
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
    EXPECT_LT(timer.elapsed(), 4000);
}

#include "OptionFormTest.moc"

// Every text of every page comes from the catalogue: under a translation
// that brackets each entry, no page, choice list, menu and category shows a
// word outside brackets but the fixed ones and the texts listed here, which
// these pages still spell; the list may only shrink.
TEST_F(OptionFormTest, TheWindowKeepsItsSizeInTheMiddleOfTheScreenOnEveryPage)
{
    for (const TZelmoraTheme theme : {themeWindows, themeDark}) {
        SCOPED_TRACE(theme == themeDark ? "dark" : "light");
        ZelmoraOptions.ZelmoraTheme = theme;
        ZelmoraOptions.AIAssistantEnable = true;
        TOptionForm *form = open();
        form->show();
        QCoreApplication::processEvents();
        const QPoint middle = form->screen()->availableGeometry().center();
        QList<QWidget *> pages;
        for (QTreeWidgetItemIterator it(form->vtCategory); *it; ++it)
            pages << qobject_cast<QWidget *>((*it)->data(0, Qt::UserRole).value<QObject *>());
        ASSERT_EQ(pages.size(), 13);
        for (QWidget *page : pages) {
            SCOPED_TRACE(page->objectName().toStdString());
            EXPECT_EQ(form->vtCategory->visualItemRect(form->FindNode(page)).height(), 20);
            clickCategory(form, page);
            EXPECT_EQ(form->CurrentPage(), page);
            EXPECT_EQ(form->size(), QSize(880, 600));
            // Centred to within the window frame's border.
            const QPoint offCentre = form->frameGeometry().center() - middle;
            const QSize border = form->frameGeometry().size() - form->size();
            EXPECT_LE(std::abs(offCentre.x()), border.width() / 2 + 1);
            EXPECT_LE(std::abs(offCentre.y()), border.height() / 2 + 1);
            // Nothing on the page is cut off: it has the room it asks for.
            EXPECT_LE(page->minimumSizeHint().height(), page->height());
            EXPECT_LE(page->minimumSizeHint().width(), page->width());
        }
        form->Free();
        m_form = nullptr;
    }
}

TEST_F(OptionFormTest, TheDarkWindowDrawsItsLineStripAndEndpointInThePagesColours)
{
    ZelmoraOptions.ZelmoraTheme = themeDark;
    ZelmoraOptions.AIAssistantEnable = true;
    TOptionForm *form = open();
    form->show();
    clickCategory(form, form->plEditor);
    QImage shot = form->grab().toImage();
    auto *line = form->findChild<QWidget *>(QStringLiteral("plLine"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->height(), 1);
    EXPECT_EQ(pixelAt(shot, form, line, QPoint(line->width() / 2, 0)), 0x505050u);
    auto *topLine = form->findChild<QWidget *>(QStringLiteral("Panel2"));
    ASSERT_NE(topLine, nullptr);
    EXPECT_EQ(topLine->height(), 1);
    EXPECT_EQ(pixelAt(shot, form, topLine, QPoint(topLine->width() / 2, 0)), 0x505050u) << "no light line on top";
    // Beside "Restore Defaults" the strip has the page's colour.
    const QRgb page = pixelAt(shot, form, form->plEditor, QPoint(form->plEditor->width() - 4, 4));
    EXPECT_EQ(page, 0x303030u);
    EXPECT_EQ(pixelAt(shot, form, form->btDefault, QPoint(-6, form->btDefault->height() / 2)), page);

    addConfig(AIAssistantProviderOpenAI);
    clickCategory(form, form->plAIAssistant);
    shot = form->grab().toImage();
    QLineEdit *endpoint = form->edAIAssistantAPIEndpoint;
    ASSERT_TRUE(endpoint->isVisible());
    ASSERT_FALSE(endpoint->text().isEmpty());
    const QRgb editor = pixelAt(shot, form, endpoint, QPoint(-3, endpoint->height() / 2));
    // Above the text, which may run to the edit's right end.
    EXPECT_EQ(pixelAt(shot, form, endpoint, QPoint(endpoint->width() - 4, 2)), editor)
        << "the endpoint reads as a label";
    EXPECT_NE(pixelAt(shot, form, form->edAIAssistantAPIHost,
                      QPoint(form->edAIAssistantAPIHost->width() - 4, form->edAIAssistantAPIHost->height() / 2)),
              editor)
        << "an edit that takes input keeps its own colour";
}

// The grey of the lightest pixel in a part of a control: its text's colour,
// give or take the smoothing of small letters.
int lightestIn(const QImage &shot, QWidget *form, QWidget *control, const QRect &part)
{
    int lightest = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            lightest = std::max(lightest, qGray(pixelAt(shot, form, control, QPoint(x, y))));
    return lightest;
}

// In the dark window a caption reads light while its option is on and dimmed
// once the check box it depends on is switched off; an edit shows the same
// by its border.
TEST_F(OptionFormTest, TheDarkWindowDrawsCaptionsLightAndDisabledOnesDimmed)
{
    ZelmoraOptions.ZelmoraTheme = themeDark;
    // As the program starts in the dark theme.
    EnableDarkVclStyle(false);
    const std::unique_ptr<void, void (*)(void *)> lightAgain(reinterpret_cast<void *>(1),
                                                             [](void *) { DisableDarkVclStyle(false); });
    TOptionForm *form = open();
    form->show();
    QLabel *hostLabel = nullptr;
    for (QLabel *label : form->edProxyHost->parentWidget()->findChildren<QLabel *>())
        hostLabel = label;
    ASSERT_NE(hostLabel, nullptr);
    // The caption of a check box, not its box.
    const auto caption = [](QWidget *control) {
        auto *box = qobject_cast<QCheckBox *>(control);
        if (!box)
            return control->rect();
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box) & box->rect();
    };
    const struct {
        const char *name;
        QWidget *page;
        QCheckBox *option;
        QWidget *control;
        int on, off; // greys
    } cases[] = {
        {"check box", form->plLogging, form->ckEnableHistoryLogging, form->ckEnableHistoryLogMaxBatchCount, 0xF0,
         0x80},
        {"label", form->plConnectivity, form->ckZelmoraProxy, hostLabel, 0xF0, 0x80},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clickCategory(form, c.page);
        const auto click = [&] {
            QTest::mouseClick(c.option, Qt::LeftButton, {}, QPoint(c.option->height() / 2, c.option->height() / 2));
        };
        if (!c.option->isChecked())
            click();
        ASSERT_TRUE(c.control->isEnabled());
        EXPECT_NEAR(lightestIn(form->grab().toImage(), form, c.control, caption(c.control)), c.on, 8);
        click();
        ASSERT_FALSE(c.control->isEnabled());
        EXPECT_NEAR(lightestIn(form->grab().toImage(), form, c.control, caption(c.control)), c.off, 8);
    }
    // The proxy is off now: its host edit's border is the dimmed one.
    QLineEdit *host = form->edProxyHost;
    const QPoint border(0, host->height() / 2);
    EXPECT_EQ(pixelAt(form->grab().toImage(), form, host, border), 0x505050u);
    QTest::mouseClick(form->ckZelmoraProxy, Qt::LeftButton, {},
                      QPoint(form->ckZelmoraProxy->height() / 2, form->ckZelmoraProxy->height() / 2));
    ASSERT_TRUE(host->isEnabled());
    EXPECT_EQ(pixelAt(form->grab().toImage(), form, host, border), 0x707070u);
}

// The image a button or icon shows, at its 16-pixel size.
QImage shownImage(const QIcon &icon)
{
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST_F(OptionFormTest, TheAIListButtonsAndHelpIconShowTheirPicturesInEitherTheme)
{
    for (const TZelmoraTheme theme : {themeWindows, themeDark}) {
        const bool dark = theme == themeDark;
        SCOPED_TRACE(dark ? "dark" : "light");
        TOptionForm *form = openAIPageWithConfig(theme);
        struct Case {
            QToolButton *button;
            const char *picture;
        };
        const Case cases[] = {{form->btAIAssistantConfigAdd, "BB2_ADD"}, {form->btAIAssistantConfigDelete, "BB2_DELETE"}};
        for (const Case &c : cases) {
            SCOPED_TRACE(c.picture);
            QImage expected;
            TImageLoadFunctions::LoadImageFromResourceName(
                form, &expected, ObtainThemedResourceName(QLatin1String(c.picture), dark), false, false);
            ASSERT_FALSE(expected.isNull());
            EXPECT_TRUE(c.button->text().isEmpty());
            EXPECT_FALSE(c.button->icon().isNull());
            EXPECT_EQ(shownImage(c.button->icon()),
                      expected.scaled(16, 16).convertToFormat(QImage::Format_ARGB32));
        }
        auto *help = form->findChild<QToolButton *>(QStringLiteral("imgAIAssistantHelp"));
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_TRUE(help->text().isEmpty());
        EXPECT_FALSE(help->icon().isNull());
        EXPECT_EQ(shownImage(help->icon()), shownImage(form->DefaultImageList16x16()->GetIcon(409)));
        // The add button still opens the provider menu.
        QTest::mouseClick(form->btAIAssistantConfigAdd, Qt::LeftButton);
        EXPECT_TRUE(waitUntil([form] { return form->PopupAIAssistantConfigAdd->isVisible(); }, 2000));
        form->PopupAIAssistantConfigAdd->hide();
        form->Free();
        m_form = nullptr;
    }
}

// The list's "+" and "-" and the help icon stand on the page itself: the
// corner of each button has the colour of the page beside it, in either theme.
TEST_F(OptionFormTest, TheAIListButtonsAndHelpIconStandOnThePagesColour)
{
    for (const TZelmoraTheme theme : {themeWindows, themeDark}) {
        const bool dark = theme == themeDark;
        SCOPED_TRACE(dark ? "dark" : "light");
        TOptionForm *form = openAIPageWithConfig(theme);
        QCoreApplication::processEvents();
        auto *help = form->findChild<QToolButton *>(QStringLiteral("imgAIAssistantHelp"));
        ASSERT_NE(help, nullptr);
        const QImage shot = form->grab().toImage();
        // The empty room to the right of "Enable AI Assistant" is the page.
        const QRgb page = pixelAt(shot, form, form->plAIAssistant, QPoint(form->plAIAssistant->width() - 4, 4));
        if (dark)
            EXPECT_EQ(page, 0x303030u);
        for (QToolButton *button : {form->btAIAssistantConfigAdd, form->btAIAssistantConfigDelete, help}) {
            SCOPED_TRACE(button->objectName().toStdString());
            ASSERT_TRUE(button->isVisible());
            EXPECT_EQ(pixelAt(shot, form, button, QPoint(1, 1)), page);
            EXPECT_EQ(pixelAt(shot, form, button, QPoint(button->width() - 2, button->height() - 2)), page);
        }
        form->Free();
        m_form = nullptr;
    }
}

// The API key's reveal button is a picture on the key's own box, in either
// theme, and the key reads in the clear only while the button is held.
TEST_F(OptionFormTest, TheAPIKeyRevealButtonStandsOnTheBoxAndShowsTheKeyWhileHeld)
{
    for (const TZelmoraTheme theme : {themeWindows, themeDark}) {
        SCOPED_TRACE(theme == themeDark ? "dark" : "light");
        TOptionForm *form = openAIPageWithConfig(theme);
        QLineEdit *key = form->edAIAssistantAPIKey;
        QTest::keyClicks(key, QStringLiteral("sk-123"));
        QToolButton *reveal = nullptr;
        for (QToolButton *button : key->findChildren<QToolButton *>())
            if (button->defaultAction() && button->isVisible())
                reveal = button;
        ASSERT_NE(reveal, nullptr);
        QCoreApplication::processEvents();
        const QImage shot = form->grab().toImage();
        // The box beside the button, on the row of the button's top corner.
        const QRgb box = pixelAt(shot, form, key, QPoint(reveal->x() - 4, reveal->y() + 1));
        EXPECT_EQ(pixelAt(shot, form, reveal, QPoint(1, 1)), box);
        EXPECT_EQ(pixelAt(shot, form, reveal, QPoint(reveal->width() - 2, reveal->height() - 2)), box);

        QTest::mousePress(reveal, Qt::LeftButton);
        EXPECT_EQ(key->displayText(), QStringLiteral("sk-123"));
        QTest::mouseRelease(reveal, Qt::LeftButton);
        EXPECT_NE(key->displayText(), QStringLiteral("sk-123"));
        form->Free();
        m_form = nullptr;
    }
}

TEST_F(OptionFormTest, TheProxyPasswordRevealButtonShowsOnlyWhatWasTypedWhileHeld)
{
    ZelmoraOptions.ZelmoraProxyPassword = EncryptOptionString(QStringLiteral("stored"));
    TOptionForm *form = open();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    clickCategory(form, form->plConnectivity);
    if (!form->ckZelmoraProxy->isChecked())
        QTest::mouseClick(form->ckZelmoraProxy, Qt::LeftButton, {}, QPoint(6, form->ckZelmoraProxy->height() / 2));
    ASSERT_TRUE(form->edProxyPassword->isEnabled());
    QToolButton *reveal = nullptr;
    for (QToolButton *button : form->edProxyPassword->findChildren<QToolButton *>())
        if (button->defaultAction() && button->defaultAction()->objectName() == QStringLiteral("acRevealPassword"))
            reveal = button;
    ASSERT_NE(reveal, nullptr) << "the password edit has a reveal button";
    EXPECT_TRUE(reveal->isVisible());
    EXPECT_FALSE(reveal->icon().isNull());

    QTest::mousePress(reveal, Qt::LeftButton);
    EXPECT_EQ(form->edProxyPassword->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(form->edProxyPassword->displayText(), QStringLiteral("********")) << "never the stored password";
    QTest::mouseRelease(reveal, Qt::LeftButton);
    EXPECT_EQ(form->edProxyPassword->echoMode(), QLineEdit::Password);

    form->edProxyPassword->setFocus();
    QTest::keyClicks(form->edProxyPassword, QStringLiteral("new"));
    QTest::mousePress(reveal, Qt::LeftButton);
    EXPECT_EQ(form->edProxyPassword->displayText(), QStringLiteral("new"));
    QTest::mouseRelease(reveal, Qt::LeftButton);
    EXPECT_NE(form->edProxyPassword->displayText(), QStringLiteral("new"));
}

TEST_F(OptionFormTest, TheFileSizeEditStandsClearOfItsLabelsText)
{
    TOptionForm *form = open();
    form->show();
    clickCategory(form, form->plEditor);
    QLabel *label = form->laSyntaxHighlightingSize;
    const int textEnd = label->mapTo(form, QPoint(0, 0)).x() + label->fontMetrics().horizontalAdvance(label->text());
    EXPECT_EQ(form->edSyntaxHighlightingSize->mapTo(form, QPoint(0, 0)).x() - textEnd, 25);
}

TEST_F(OptionFormTest, TheLanguageStartsFromTheProductLanguageWhenNoneIsStored)
{
    // The program may run in another language than the product's own; with
    // nothing stored the list shows the product language, not the running one.
    ZelmoraOptions.UILanguage = langGerman;
    TOptionForm *form = open();
    EXPECT_EQ(form->cbLanguage->currentData().toInt(), int(DefaultLanguageID()));
}

TEST_F(OptionFormTest, EveryPageShowsOnlyCatalogueTexts)
{
    TPseudoTranslation translation;
    TOptionForm *form = open();
    // Units, database, program and AI provider names, proxy protocols, date
    // patterns and the languages' own names read the same in every language.
    const QStringList fixed = {"MB",        "ms",        "MySQL",    "PostgreSQL", "Oracle",  "SQLite",   "SQL",
                               "Server",    "MariaDB",   "MongoDB",  "Redis",      "Snowflake", "Plus",   "SnowSQL",
                               "DISQL",     "OpenAI",    "ChatGPT",  "Compatible", "Google",  "Gemini",   "DeepSeek",
                               "Ollama",    "xAI",       "Grok",     "Anthropic",  "Claude",  "Alibaba",  "Qwen",
                               "ByteDance", "Doubao",    "Moonshot", "Kimi",       "LM",      "Studio",   "HTTP",
                               "SOCKS5",    "YYYY",      "MM",       "DD",         "hh",      "nn",       "ss",
                               LanguageIDToNativeName(DefaultLanguageID())};
    const QSet<QString> stillSpelled = {
        "QLabel : Public websites (https://www.google.com + https://www.bing.com)",
        "QLabel : Zelmora website ([not configured])",
        "QLabel : Zelmora web service ([not configured])",
    };
    QStringList found = TPseudoTranslation::UntranslatedTexts(form, fixed);
    for (QTreeWidgetItemIterator it(form->vtCategory); *it; ++it)
        if (!TPseudoTranslation::IsTranslated((*it)->text(0), fixed))
            found << QStringLiteral("category: ") + (*it)->text(0);
    const QSet<QString> seen(found.begin(), found.end());
    const QStringList unexpected = QSet<QString>(seen).subtract(stillSpelled).values();
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(QLatin1Char('\n')).toStdString();
    const QStringList moved = QSet<QString>(stillSpelled).subtract(seen).values();
    EXPECT_TRUE(moved.isEmpty()) << "now from the catalogue, take off the list:\n"
                                 << moved.join(QLatin1Char('\n')).toStdString();
}
