// The AI fill of a table's rows in its windows: the row lists the request
// form accepts and writes, its warnings and the extra information it hands
// to the core library, the progress texts of the loading page, and the
// result panel's two viewers over a real fill of a SQLite table through the
// loopback chat endpoint: the tick count, Fill enabled only with a tick,
// rows without a flag left alone, the viewers moving together (also by a
// dragged scroll thumb) and their dark look; and the fill's popover: its
// loading and error bars and their face, a long configuration name in the
// title row and its list, and Back from the result to the request form as
// it was left.
#include "AIActionTestSupport.h"

#include "AIAssistantQueryDesignFormTableView.h"
#include "AIAssistantQueryManager.h"
#include "AIAssistantChatAttachmentBubble.h"
#include "AIAssistantChatOptionPanel.h"
#include "AIAssistantQueryPanelTableView.h"
#include "AIAssistantComboBox.h"
#include "CCDataset.h"
#include "ColumnsPopupEditForm.h"
#include "NotificationBar.h"
#include "CMAIAssistantQuery.h"
#include "DataEditFrame.h"
#include "KorTestFixtures.h"
#include "Localization.h"
#include "ScrollBarParts.h"
#include "ThemeColors.h"
#include "MessageDialog.h"
#include "ZelmoraGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QMouseEvent>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <dlfcn.h>
#include <sqlite3.h>

namespace {

using namespace aiactiontest;
using namespace zplatform;

// ---- Row lists -----------------------------------------------------------------------

struct RowTextCase {
    const char *text;
    int limit;
    bool single;
    bool valid;
};

TEST(AIFillRowText, RowListsAndCountsAreCheckedAgainstTheirPattern)
{
    const RowTextCase cases[] = {
        {"1-5, 8, 11-13", 20, false, true},
        {" 1-5,8 ", 20, false, true},
        {"1,,2", 20, false, false},     // two commas in a row
        {"3 - 4", 20, false, false},    // blanks round a hyphen
        {"-3", 20, false, false},       // a leading hyphen
        {"0", 20, false, false},        // the row 0
        {"3-3", 20, false, false},      // equal ends
        {"5-2", 20, false, false},      // falling ends
        {"18-25", 20, false, false},    // past the page
        {"18-25", 0, false, true},      // no dataset: no bound
        {"21", 20, false, false},
        {"", 20, false, false},
        {"a", 0, false, false},
        {"0", 0, true, false},           // insert count 0
        {"12a", 0, true, false},         // letters
        {"2147483648", 0, true, false},  // past 32 bits
        {"2147483647", 0, true, true},
        {"50", 0, true, true},
        {"5000", 0, true, true},         // no upper bound
        {"1,2", 0, true, false},         // a count is one number
    };
    for (const RowTextCase &c : cases)
        EXPECT_EQ(IsValidRowsText(QString::fromLatin1(c.text), c.limit, c.single), c.valid)
            << c.text << " limit " << c.limit << (c.single ? " single" : "");
}

TEST(AIFillRowText, RowNumbersBecomeRunsSortedAndJoined)
{
    const std::pair<QList<int>, const char *> cases[] = {
        {{8, 3, 4, 5, 11, 12, 5}, "3-5,8,11,12"},
        {{1, 2}, "1,2"},
        {{1, 2, 3}, "1-3"},
        {{4, 4}, "4"},
        {{}, ""},
        {{9, 7, 1}, "1,7,9"},
    };
    for (const auto &[rows, text] : cases)
        EXPECT_EQ(RowNumbersToText(rows), QString::fromLatin1(text));
}

// ---- Progress ----------------------------------------------------------------------------

TEST(AIFillProgress, TitlesFollowTheTicksAndCycleAfterTheTwentyFourth)
{
    TAIFillProgress progress;
    QString title, message;
    QStringList titles;
    for (int tick = 1; tick <= 26; ++tick) {
        progress.Tick(title, message);
        titles << title;
    }
    for (int tick : {1, 3})
        EXPECT_EQ(titles.at(tick - 1), Localization::rsAIFillAnalyzing) << tick;
    for (int tick : {4, 11, 25, 26})
        EXPECT_EQ(titles.at(tick - 1), Localization::rsAIFillSynthesizing) << tick;
    for (int tick : {12, 19})
        EXPECT_EQ(titles.at(tick - 1), Localization::rsAIFillStillWorking) << tick;
    for (int tick : {20, 24})
        EXPECT_EQ(titles.at(tick - 1), Localization::rsAIFillDeepDiving) << tick;
    EXPECT_EQ(progress.ProgressTicks, 5); // the tick after 24 counted on from 4
}

TEST(AIFillProgress, TheTimeTextFollowsTheSecondsLeft)
{
    const std::pair<int, QString> cases[] = {
        {60, QStringLiteral(" - 1m 00s remaining")},
        {125, QStringLiteral(" - 2m 05s remaining")},
        {59, QStringLiteral(" - 59s remaining")},
        {5, QStringLiteral(" - 5s remaining")},
        {4, QStringLiteral(" - A few seconds remaining")},
        {0, QStringLiteral(" - Almost done...")},
        {-7, QStringLiteral(" - Almost done...")},
        {-8, QStringLiteral(" - Taking longer than expected...")},
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(TAIFillProgress::TimeText(seconds), text) << seconds;
}

TEST(AIFillProgress, NoCountBeforeTheFourthSecondThenTheEstimateCountsDown)
{
    TAIFillProgress progress;
    QString title, message;
    progress.TotalCount = 100;
    progress.ProgressedCount = 20;
    for (int second = 1; second <= 3; ++second) {
        progress.Tick(title, message);
        EXPECT_TRUE(message.isEmpty()) << second;
    }
    // The first count arrives at second 10: 0.5 s a row, 80 rows left.
    progress.Reset();
    progress.TotalCount = 100;
    for (int second = 1; second <= 9; ++second)
        progress.Tick(title, message);
    EXPECT_EQ(message, QStringLiteral(" (0/100)"));
    progress.ProgressedCount = 20;
    progress.Tick(title, message);
    EXPECT_EQ(message, QStringLiteral(" (20/100) - 40s remaining"));
    progress.Tick(title, message);
    EXPECT_EQ(message, QStringLiteral(" (20/100) - 39s remaining"));
    // All rows done: only the count.
    progress.ProgressedCount = 100;
    progress.Tick(title, message);
    EXPECT_EQ(message, QStringLiteral(" (100/100)"));
    // Sixty-four bits pass through.
    progress.TotalCount = std::int64_t(1) << 33;
    progress.Tick(title, message);
    EXPECT_TRUE(message.startsWith(QStringLiteral(" (100/8589934592)"))) << message.toStdString();
}

// ---- The windows over a table ------------------------------------------------------------

class AIFillWindowTest : public AIActionWindowTest {
protected:
    void SetUp() override
    {
        AIActionWindowTest::SetUp();
        previousHook = SetMessageDialogHook([this](zplatform::MessageType, const QString &AText, unsigned) -> int {
            boxes << AText;
            return 1; // OK
        });
        const QString path = documents.filePath(QStringLiteral("fill.db"));
        std::string sql = "CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER);";
        for (int id = 1; id <= 12; ++id)
            sql += " INSERT INTO items VALUES (" + std::to_string(id) + ", 'item', " + std::to_string(id * 3) + ");";
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        const int made = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_EQ(made, SQLITE_OK);
        char *error = nullptr;
        dataset = fixtures().openSqliteTable(path.toUtf8().constData(), "items", &error);
        ASSERT_NE(dataset, nullptr) << (error ? error : "");
        info.ConfigUUID = QStringLiteral("cfg-w");
        info.CMDataset = dataset;
        info.FieldList = {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("qty")};
        RegisterAIAssistantQueryFlavourTableView();
    }
    void TearDown() override
    {
        if (manager) {
            manager->hide();
            manager->Free();
            QCoreApplication::processEvents();
        }
        delete panel;
        panel = nullptr;
        if (form)
            form->Free();
        form = nullptr;
        if (queryService)
            facade.deleteFormService(queryService);
        if (extra)
            facade.variantDelete(extra);
        if (dataset)
            fixtures().freeResultSet(dataset);
        SetMessageDialogHook(previousHook);
        AIActionWindowTest::TearDown();
    }
    static const KorTestFixtures &fixtures()
    {
        auto get = reinterpret_cast<KorTestFixturesFunction>(dlsym(LibkorHandle(), KOR_TEST_FIXTURES_SYMBOL));
        return *get();
    }
    void openNewForm()
    {
        form = TBaseForm::Create<TAIAssistantQueryDesignForm_TableView>(nullptr);
        form->SetUserInfo(&info);
        form->PrepareShowLibkor_HolderDesign(ccUnknown, nullptr, localProject());
        form->resize(600, 500);
        form->show();
        ASSERT_TRUE(pumpUntil([this] { return form->PrepareShowDone(); }));
    }
    // Runs a fill of name from qty over every row of the table in the panel.
    void runFill()
    {
        queryService = facade.createFormService(FormTypeAIAssistantQueryForm);
        facade.setFormServiceUsingHolder(queryService, localProject());
        facade.designFormPrepareNewObject(queryService, localProject(), AIAssistantQuery);
        facade.openFormService(queryService);
        query.FCCHandle = facade.designFormGetDirtyObjectRef(queryService);
        void *map = facade.variantMapCreate();
        facade.variantMapSet(map, QStringLiteral("dataset"), facade.variantCreateWeakPointer(dataset));
        void *targets = facade.variantListCreate();
        facade.variantListAdd(targets, facade.variantCreateString(QStringLiteral("name")), 0);
        facade.variantMapSet(map, QStringLiteral("targetfields"), facade.variantCreateList(targets));
        facade.variantMapSet(map, QStringLiteral("records"), facade.variantCreateString(QString()));
        facade.variantMapSet(map, QStringLiteral("insert"), facade.variantCreateBool(false));
        extra = facade.variantCreateMap(map);
        {
            TCMAccessBracket bracket(query, TCMAccessBracket::ReadWrite);
            query.SetRequest(QStringLiteral("Name the items."));
            query.SetExtraInfo(extra);
        }
        query.fetchProperties();
        panel = new TAIAssistantQueryPanel_TableView(nullptr);
        panel->resize(900, 600);
        panel->SetQuery(&query);
        panel->SetUserInfo(&info);
        panel->show();
        panel->PrepareShow();
        ASSERT_TRUE(pumpUntil([this] { return panel->State() == aqsResult || panel->State() == aqsError; }));
        ASSERT_EQ(panel->State(), aqsResult) << panel->QueryResultError().toStdString();
    }
    // The fill's popover beside an anchor, as a table view's host opens it;
    // its request form is shown.
    void openManager()
    {
        anchor.resize(300, 200);
        anchor.show();
        manager = TBaseForm::Create<TAIAssistantQueryManagerForm>(nullptr);
        manager->SetUseCase(AIAssistantQueryUseCaseTableView);
        manager->SetTarget(&anchor);
        manager->SetUserInfo(&info);
        manager->PrepareShow();
        manager->show();
        manager->Popup();
        ASSERT_TRUE(pumpUntil([&] { return fillForm() && fillForm()->PrepareShowDone() && manager->isVisible(); }));
    }
    TAIAssistantQueryDesignForm_TableView *fillForm() const
    {
        return manager ? qobject_cast<TAIAssistantQueryDesignForm_TableView *>(manager->QueryDesign()) : nullptr;
    }
    TAIAssistantQueryPanel_TableView *fillPanel() const
    {
        return manager ? qobject_cast<TAIAssistantQueryPanel_TableView *>(manager->QueryPanel()) : nullptr;
    }
    // Writes the request and asks, as the user does.
    void askFromTheForm()
    {
        TAIAssistantQueryDesignForm_TableView *form = fillForm();
        form->DestinationFieldCheckChanged(QStringLiteral("name"), true);
        QTest::keyClicks(form->meRequest, QStringLiteral("Name the items."));
        ASSERT_TRUE(manager->btAskAI->isEnabled());
        QTest::mouseClick(manager->btAskAI, Qt::LeftButton);
    }
    // Opens the popover and asks for a fill that the server will refuse;
    // the fill's panel, still loading.
    TAIAssistantQueryPanel_TableView *askForAFailingFill()
    {
        openManager();
        server.failNext();
        askFromTheForm();
        return fillPanel();
    }
    QSize managerContent() const { return manager->size().shrunkBy(manager->contentsMargins()); }
    static QStringList captions(const QList<TAIAssistantChatAttachmentBubble *> &ABubbles)
    {
        QStringList names;
        for (TAIAssistantChatAttachmentBubble *bubble : ABubbles)
            names << bubble->AttachFormInfo.BubbleCaption;
        return names;
    }
    QString count() const { return panel->laResultCompareRightValue->text().section(QLatin1Char(' '), 0, 0); }
    void *aiHandle() { return panel->ResultDataEditFrame()->CCDatasetForDisplay()->CCHandle(); }

    TAIAssistantQueryUserInfo_TableView info;
    QWidget anchor;
    TAIAssistantQueryManagerForm *manager = nullptr;
    void *dataset = nullptr;
    TAIAssistantQueryDesignForm_TableView *form = nullptr;
    TAIAssistantQueryPanel_TableView *panel = nullptr;
    void *queryService = nullptr;
    void *extra = nullptr;
    TCMAIAssistantQuery query;
    QStringList boxes;
    MessageDialogHook previousHook;
};

TEST_F(AIFillWindowTest, WarningsStayQuietInANewFormUntilAskingArmsThem)
{
    openNewForm();
    EXPECT_TRUE(form->imgInstructionsWarning->isHidden());
    EXPECT_TRUE(form->ImgTargetWarning->isHidden());
    // A typed list that does not fit the page shows at once.
    form->SetRecordsType(artCustom);
    form->edCustom->setText(QStringLiteral("5-30"));
    EXPECT_FALSE(form->imgRecordsWarning->isHidden());
    EXPECT_EQ(form->RecordsWarningHint(), Localization::rsAIFillInvalidRange);
    form->edCustom->setText(QStringLiteral("5-12"));
    EXPECT_TRUE(form->imgRecordsWarning->isHidden());

    EXPECT_FALSE(form->CheckAllowAskAI());
    EXPECT_EQ(boxes, QStringList{Localization::rsAIFillMissing});
    EXPECT_FALSE(form->imgInstructionsWarning->isHidden());
    EXPECT_FALSE(form->ImgTargetWarning->isHidden());
    EXPECT_EQ(form->TargetWarningHint(), Localization::rsAIFillDestinationRequired);

    form->meRequest->setPlainText(QStringLiteral("Name them"));
    form->DestinationFieldCheckChanged(QStringLiteral("name"), true);
    EXPECT_TRUE(form->CheckAllowAskAI());
    EXPECT_EQ(boxes.size(), 1);
    // Detaching the last destination brings its button and warning back.
    form->AttachButtonDetachClick(form->TargetBubbles().first());
    EXPECT_FALSE(form->btTarget->isHidden());
    EXPECT_FALSE(form->ImgTargetWarning->isHidden());
}

TEST_F(AIFillWindowTest, AnEmptyRequestOffersFourSuggestionsAndOneWritesItsWholeRequest)
{
    openNewForm();
    const QList<TAIAssistantChatOptionPanel *> bubbles = form->RequestSuggestionBubbles();
    ASSERT_EQ(bubbles.size(), 4);
    QWidget *panel = bubbles.first()->parentWidget();
    EXPECT_TRUE(panel->isVisible());
    TAIAssistantChatOptionPanel *chosen = bubbles.first();
    ASSERT_FALSE(chosen->Text2.isEmpty());
    EXPECT_NE(chosen->Text2, chosen->Text);

    const QPointF middle = QRectF(chosen->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, middle, chosen->mapToGlobal(middle), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(chosen, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, middle, chosen->mapToGlobal(middle), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chosen, &release);
    EXPECT_EQ(form->meRequest->toPlainText(), chosen->Text2);
    EXPECT_FALSE(panel->isVisible());
    form->meRequest->clear();
    EXPECT_TRUE(panel->isVisible());
}

// The suggestions lie on the empty request box and never past it, whatever
// the window's size; a press on the box between them reaches the box.
TEST_F(AIFillWindowTest, TheSuggestionsStayInsideTheRequestBoxAndLeaveItClickable)
{
    openNewForm();
    for (const QSize size : {QSize(600, 500), QSize(600, 400), QSize(900, 700), QSize(520, 380)}) {
        SCOPED_TRACE(size.width() * 10000 + size.height());
        form->resize(size);
        QApplication::processEvents();
        const QList<TAIAssistantChatOptionPanel *> bubbles = form->RequestSuggestionBubbles();
        ASSERT_FALSE(bubbles.isEmpty());
        QWidget *panel = bubbles.first()->parentWidget();
        const QRect box = form->meRequest->geometry();
        if (!panel->isVisible())
            continue; // too small for even one suggestion: the box is the user's
        const auto text = [](const QRect &r) {
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
        };
        EXPECT_TRUE(panel->parentWidget() == form->meRequest->parentWidget() && box.contains(panel->geometry()))
            << text(panel->geometry()) << " off the box " << text(box);
        for (TAIAssistantChatOptionPanel *bubble : bubbles) {
            if (bubble->isVisible())
                EXPECT_TRUE(form->rect().contains(QRect(bubble->mapTo(form, QPoint()), bubble->size())))
                    << text(QRect(bubble->mapTo(form, QPoint()), bubble->size())) << " off " << text(form->rect());
        }
        // Between the title and the first suggestion lies the box itself.
        const QWidget *title = panel->findChild<QLabel *>();
        ASSERT_NE(title, nullptr);
        const QPoint between = panel->mapTo(form, QPoint(panel->width() / 2, title->geometry().bottom() + 3));
        QWidget *hit = form->childAt(between);
        EXPECT_TRUE(hit == form->meRequest || form->meRequest->isAncestorOf(hit))
            << (hit ? hit->metaObject()->className() : "nothing");
    }
}

// Each suggestion shows its whole description: beside its caption the
// description wraps, and the bubble is as tall as its last line, whatever
// the window's width.
TEST_F(AIFillWindowTest, EverySuggestionShowsItsWholeDescription)
{
    openNewForm();
    for (const int width : {600, 760, 1000}) {
        SCOPED_TRACE(width);
        form->resize(width, 700);
        QApplication::processEvents();
        int shown = 0;
        for (TAIAssistantChatOptionPanel *bubble : form->RequestSuggestionBubbles()) {
            if (!bubble->isVisible())
                continue;
            ++shown;
            SCOPED_TRACE(bubble->Text2.toStdString());
            ASSERT_FALSE(bubble->Text2.isEmpty());
            // The caption and the description lie inside the bubble's
            // margins of 8 at the sides and 6 above and below.
            const QFontMetrics metrics(bubble->font());
            const int inner = bubble->width() - 16;
            const QRect caption =
                metrics.boundingRect(QRect(0, 0, inner, 100000), Qt::TextWordWrap, bubble->Text);
            const int column = inner - caption.width() - 4;
            ASSERT_GT(column, 0);
            const QRect description =
                metrics.boundingRect(QRect(0, 0, column, 100000), Qt::TextWordWrap, bubble->Text2);
            EXPECT_LE(description.width(), column);
            EXPECT_LE(description.height(), bubble->height() - 12)
                << "the description needs " << description.height() << " of " << bubble->height() - 12;
            EXPECT_LE(caption.height(), bubble->height() - 12);
        }
        EXPECT_GT(shown, 0);
    }
}

// The title above the suggestions is written in the suggestions' text
// colour: in the dark theme a title in the framework's dark text vanished
// into the box.
TEST_F(AIFillWindowTest, TheSuggestionsTitleTakesTheSuggestionsTextColour)
{
    openNewForm();
    const TZelmoraTheme savedTheme = ZelmoraOptions.ZelmoraTheme;
    for (const TZelmoraTheme theme : {themeDark, themeWindows}) {
        SCOPED_TRACE(theme == themeDark ? "dark" : "light");
        ZelmoraOptions.ZelmoraTheme = theme;
        form->resize(form->size() + QSize(theme == themeDark ? 40 : -40, 0));
        QApplication::processEvents();
        const QList<TAIAssistantChatOptionPanel *> bubbles = form->RequestSuggestionBubbles();
        ASSERT_FALSE(bubbles.isEmpty());
        QWidget *panel = bubbles.first()->parentWidget();
        ASSERT_TRUE(panel->isVisible());
        const QLabel *title = panel->findChild<QLabel *>();
        ASSERT_NE(title, nullptr);
        const TColor expected = theme == themeDark ? TColor(0xF0F0F0) : TColor(clWindowText);
        EXPECT_EQ(bubbles.first()->TextColor, expected);
        EXPECT_EQ(title->palette().color(title->foregroundRole()), ColorToQColor(expected));
    }
    ZelmoraOptions.ZelmoraTheme = savedTheme;
}

TEST_F(AIFillWindowTest, TheConfigurationShowsItsWholeName)
{
    openNewForm();
    ASSERT_GE(form->cbConfig->currentIndex(), 0);
    EXPECT_GE(form->cbConfig->width(), form->cbConfig->ObtainFitWidth());
}

// A configuration name longer than the title row has room for keeps a gap
// to the title and to the collapse button; its open list shows the name
// whole and stays on the screen, also from a popover at the screen's
// right edge.
TEST_F(AIFillWindowTest, ALongConfigurationNameKeepsItsGapsAndItsListStaysOnTheScreen)
{
    facade.optionsSetStringProperty(configHandle, KorAIAssistantConfigProperty::Name,
                                    QStringLiteral("Slow Second Assistant For Long Name Check Of The Title Row"));
    config.fetchProperties();
    openManager();
    TAIAssistantQueryDesignForm_TableView *request = fillForm();
    const QRect work = manager->screen()->availableGeometry();
    manager->move(work.right() - manager->frameGeometry().width() + 1, work.top() + 40);
    QApplication::processEvents();
    TAIAssistantComboBox *box = request->cbConfig;
    ASSERT_GE(box->currentIndex(), 0);
    ASSERT_GT(box->ObtainFitWidth(), request->width() / 2) << "the name must not fit";
    const QRect boxRect(box->mapTo(request, QPoint()), box->size());
    const QRect buttonRect(request->btExpandCollapse->mapTo(request, QPoint()), request->btExpandCollapse->size());
    const QRect titleRect(request->laTitle->mapTo(request, QPoint()), request->laTitle->sizeHint());
    EXPECT_GE(buttonRect.left() - boxRect.right() - 1, 8) << "gap to the collapse button";
    EXPECT_GE(boxRect.left() - titleRect.right() - 1, 8) << "gap to the title";
    EXPECT_LE(buttonRect.right(), request->width() - 1) << "the button stays inside the form";

    QTest::mouseClick(box, Qt::LeftButton);
    QWidget *list = box->view()->window();
    ASSERT_TRUE(pumpUntil([&] { return list->isVisible(); }));
    EXPECT_TRUE(work.contains(list->frameGeometry())) << "list at " << list->frameGeometry().x() << ", width "
                                                     << list->frameGeometry().width();
    EXPECT_GE(box->view()->viewport()->width(), box->ObtainItemWidth(box->currentIndex(), false));
    EXPECT_GE(list->width(), 300);
    box->hidePopup();
}

TEST_F(AIFillWindowTest, TheExtraInformationCarriesTheChoiceWithItsKeysInOrder)
{
    openNewForm();
    form->ReferenceFieldCheckChanged(QStringLiteral("qty"), true);
    form->DestinationFieldCheckChanged(QStringLiteral("name"), true);
    form->SetRecordsType(artCustom);
    form->edCustom->setText(QStringLiteral("1-5,8"));
    form->SaveToDirtyQuery();
    void *map = facade.variantAsMap(form->DirtyQuery()->GetExtraInfo());
    ASSERT_NE(map, nullptr);
    QStringList keys;
    for (qint64 i = 0; i < facade.variantMapSize(map); ++i)
        keys << facade.variantMapKey(map, i);
    EXPECT_EQ(keys, (QStringList{QStringLiteral("dataset"), QStringLiteral("targetfields"), QStringLiteral("sourcefields"),
                                 QStringLiteral("records"), QStringLiteral("insert")}));
    EXPECT_EQ(facade.variantMapGetWeakPointer(map, QStringLiteral("dataset")), dataset);
    EXPECT_EQ(facade.variantMapGetString(map, QStringLiteral("records")), QStringLiteral("1-5,8"));
    EXPECT_FALSE(facade.variantMapGetBool(map, QStringLiteral("insert")));

    // Switching to all records empties the rows; to inserting and back keeps them empty.
    form->SetRecordsType(artAll);
    EXPECT_TRUE(info.RowsStr.isEmpty());
    form->rbInsertRecords->click();
    form->rbUpdateRecords->click();
    EXPECT_TRUE(info.RowsStr.isEmpty());

    // Without destinations no list is written.
    form->AttachButtonDetachClick(form->TargetBubbles().first());
    form->SaveToDirtyQuery();
    map = facade.variantAsMap(form->DirtyQuery()->GetExtraInfo());
    EXPECT_EQ(facade.variantMapGet(map, QStringLiteral("targetfields")), nullptr);
}

TEST_F(AIFillWindowTest, TheHostsSelectionFillsTheCustomRowsOnlyWhenSynced)
{
    openNewForm();
    form->SetRecordsType(artCustom);
    form->edCustom->clear();
    form->UpdateSelectedColsRows({}, 0, 0, true, {}, false);
    EXPECT_TRUE(form->edCustom->text().isEmpty());
    form->UpdateSelectedColsRows({}, 0, 0, true, {}, true);
    EXPECT_EQ(form->edCustom->text(), QStringLiteral("1-12"));
    form->UpdateSelectedColsRows({}, 1, 1, true, {8, 3, 4, 5}, true);
    EXPECT_EQ(form->edCustom->text(), QStringLiteral("3-5,8"));
    EXPECT_EQ(info.RowsStr, QStringLiteral("3-5,8"));
}

TEST_F(AIFillWindowTest, TheTicksAreCountedAndFillNeedsOne)
{
    runFill();
    ASSERT_NE(panel->ResultDataEditFrame(), nullptr);
    EXPECT_EQ(count(), QStringLiteral("0/12"));
    EXPECT_FALSE(panel->btResultBottomApply->isEnabled());

    panel->miDataEditFrameSelectAllClick();
    EXPECT_EQ(count(), QStringLiteral("12/12"));
    EXPECT_TRUE(panel->btResultBottomApply->isEnabled());
    panel->miDataEditFrameUnselectAllClick();
    EXPECT_EQ(count(), QStringLiteral("0/12"));
    EXPECT_FALSE(panel->btResultBottomApply->isEnabled());

    panel->ToggleCurrentFlag();
    EXPECT_EQ(count(), QStringLiteral("1/12"));
    EXPECT_TRUE(panel->btResultBottomApply->isEnabled());
}

TEST_F(AIFillWindowTest, SelectAllLeavesRowsWithoutAFlagAlone)
{
    runFill();
    // Two rows lose their flag: their posted value is none.
    for (int row : {10, 11})
        facade.cancelCellInDataset(aiHandle(), aiHandle(), 0, row);
    panel->miDataEditFrameSelectAllClick();
    for (int row = 0; row < 12; ++row)
        EXPECT_EQ(facade.obtainDataIsNull(aiHandle(), 0, row), row >= 10) << row;
    // Ten rows were ticked: one untick leaves nine.
    panel->ResultDataEditFrame()->CCDatasetForDisplay()->SetRecNo(1);
    panel->ToggleCurrentFlag();
    EXPECT_EQ(count(), QStringLiteral("9/12"));
    panel->miDataEditFrameUnselectAllClick();
    panel->ResultDataEditFrame()->CCDatasetForDisplay()->SetRecNo(11);
    panel->ToggleCurrentFlag(); // a row without a flag keeps none
    EXPECT_TRUE(facade.obtainDataIsNull(aiHandle(), 0, 10));
    EXPECT_EQ(count(), QStringLiteral("0/12"));
}

TEST_F(AIFillWindowTest, TheViewersMoveTogetherWhileTheyHoldAsManyRecords)
{
    runFill();
    TCCDataset *source = panel->SourceDataEditFrame()->CCDatasetForDisplay();
    TCCDataset *ai = panel->ResultDataEditFrame()->CCDatasetForDisplay();
    ASSERT_EQ(source->RecordCount(), ai->RecordCount());
    source->SetRecNo(7);
    EXPECT_EQ(ai->RecNo(), 7);
    ai->SetRecNo(3);
    EXPECT_EQ(source->RecNo(), 3);
    // Entering a column selects the one of the same name.
    TZelmoraGrid *left = panel->SourceDataEditFrame()->NGrid;
    TZelmoraGrid *right = panel->ResultDataEditFrame()->NGrid;
    left->SetCol(left->IndicatorOffset() + 1);
    panel->SyncDataView(panel->SourceDataEditFrame(), panel->ResultDataEditFrame());
    EXPECT_EQ(right->Column(right->Col() - right->IndicatorOffset())->FieldName,
              left->Column(left->Col() - left->IndicatorOffset())->FieldName);
    // The zoom follows.
    left->SetZoomRatio(1.5);
    if (left->OnZoomRatioChange)
        left->OnZoomRatioChange(left);
    EXPECT_DOUBLE_EQ(right->ZoomRatio, 1.5);
}

// The fill's popover opens large enough for its field and row choices.
TEST_F(AIFillWindowTest, TheFillPopoverOpensAtTheFillFormsOwnSize)
{
    openManager();
    EXPECT_EQ(managerContent(), QSize(720, 520));
}

// "Select Same as Referenced Fields" of the destination picker makes the
// destinations exactly the references, each once, and the picker shows so.
TEST_F(AIFillWindowTest, SelectSameAsReferencedFieldsTakesEachReferenceOnce)
{
    openNewForm();
    form->ReferenceFieldCheckChanged(QStringLiteral("qty"), true);
    form->ReferenceFieldCheckChanged(QStringLiteral("name"), true);
    QTest::mouseClick(form->btTarget, Qt::LeftButton);
    auto *picker = form->findChild<TColumnsPopupEditForm *>();
    ASSERT_NE(picker, nullptr);
    // The user first ticks id, which is no reference.
    picker->vtValuePicker->topLevelItem(0)->setCheckState(0, Qt::Checked);
    ASSERT_EQ(info.TargetFieldList, QStringList{QStringLiteral("id")});
    picker->BuildPickerMenu();
    QAction *same = nullptr;
    for (QAction *action : picker->PopupValuePicker->actions())
        if (action->text() == Localization::rsAIFillSameAsReferenced)
            same = action;
    ASSERT_NE(same, nullptr);
    same->trigger();
    const QStringList references{QStringLiteral("qty"), QStringLiteral("name")};
    EXPECT_EQ(info.TargetFieldList, references);
    EXPECT_EQ(captions(form->TargetBubbles()), references);
    EXPECT_EQ(picker->CheckedItems(), (QStringList{QStringLiteral("name"), QStringLiteral("qty")}));
    // With no references there is no destination left.
    form->ReferenceFieldCheckAllChanged(false);
    for (const QString &name : references)
        form->ReferenceFieldCheckChanged(name, false);
    picker->BuildPickerMenu();
    for (QAction *action : picker->PopupValuePicker->actions())
        if (action->text() == Localization::rsAIFillSameAsReferenced)
            action->trigger();
    EXPECT_TRUE(info.TargetFieldList.isEmpty());
    EXPECT_TRUE(form->TargetBubbles().isEmpty());
    picker->close();
}

// A fresh form takes the host's selection; a column the host's view holds
// for itself (its row id) is no field of the table and no reference.
TEST_F(AIFillWindowTest, AFreshFormTakesOnlyTheTablesFieldsOfTheHostsSelection)
{
    info.CustomRowsStr = QStringLiteral("3");
    info.OnUpdateSelectedColsRows = [](QObject *Sender, bool AManualSync) {
        if (auto *asked = qobject_cast<TAIAssistantQueryDesignForm_TableView *>(Sender))
            asked->UpdateSelectedColsRows({QStringLiteral("ROWID"), QStringLiteral("name")}, 3, 3, false, {},
                                          AManualSync);
    };
    openNewForm();
    EXPECT_EQ(form->RecordsType(), artSelection);
    EXPECT_EQ(form->edCustom->text(), QStringLiteral("3"));
    EXPECT_EQ(info.RefFieldList, QStringList{QStringLiteral("name")});
    EXPECT_EQ(captions(form->SourceBubbles()), QStringList{QStringLiteral("name")});
}

// Back from the result page shows the request form as the user left it:
// the records choice and both field lists. On the result page Fill waits
// for a tick and the configuration that answered is named.
TEST_F(AIFillWindowTest, BackFromTheResultKeepsTheFieldsAndTheRecordsChoice)
{
    info.CustomRowsStr = QStringLiteral("3");
    info.OnUpdateSelectedColsRows = [](QObject *Sender, bool AManualSync) {
        if (auto *asked = qobject_cast<TAIAssistantQueryDesignForm_TableView *>(Sender))
            asked->UpdateSelectedColsRows({QStringLiteral("qty")}, 3, 3, false, {}, AManualSync);
    };
    openManager();
    TAIAssistantQueryDesignForm_TableView *request = fillForm();
    ASSERT_EQ(request->RecordsType(), artSelection);
    ASSERT_EQ(captions(request->SourceBubbles()), QStringList{QStringLiteral("qty")});
    // All records of the page, and id as a second reference.
    request->cbRecords->setFocus();
    QTest::keyClick(request->cbRecords, Qt::Key_Up);
    ASSERT_EQ(request->RecordsType(), artAll);
    request->ReferenceFieldCheckChanged(QStringLiteral("id"), true);
    askFromTheForm();
    ASSERT_TRUE(pumpUntil([&] { return fillPanel() && fillPanel()->State() == aqsResult && fillPanel()->isVisible(); }))
        << (fillPanel() ? fillPanel()->QueryResultError().toStdString() : "no panel");
    TAIAssistantQueryPanel_TableView *result = fillPanel();
    EXPECT_FALSE(result->btResultBottomApply->isEnabled()) << "no row is ticked yet";
    EXPECT_TRUE(result->cbResultTopConfig->isVisible());
    EXPECT_EQ(result->cbResultTopConfig->currentText(), QStringLiteral("Loopback"));
    EXPECT_GE(result->cbResultTopConfig->width(), result->cbResultTopConfig->ObtainFitWidth()) << "its whole name";

    ASSERT_TRUE(result->btResultBottomBack->isVisible());
    QTest::mouseClick(result->btResultBottomBack, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return manager->Page() == aqmpDesign && request->isVisible(); }));
    EXPECT_EQ(request->RecordsType(), artAll);
    EXPECT_TRUE(request->edCustom->isHidden());
    EXPECT_TRUE(manager->UserInfo() && static_cast<TAIAssistantQueryUserInfo_TableView *>(manager->UserInfo())
                                           ->RowsStr.isEmpty());
    EXPECT_EQ(captions(request->SourceBubbles()), (QStringList{QStringLiteral("qty"), QStringLiteral("id")}));
    EXPECT_EQ(captions(request->TargetBubbles()), QStringList{QStringLiteral("name")});
}

// While the fill runs the popover is a 600-wide loading bar; a failed fill
// keeps it a bar, an error bar with Retry, Cancel and the copy button; Retry
// runs the fill again.
TEST_F(AIFillWindowTest, AFailedFillShowsItsErrorBarAndRetryRunsItAgain)
{
    TAIAssistantQueryPanel_TableView *run = askForAFailingFill();
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->State(), aqsLoading);
    ASSERT_NE(run->nbLoading, nullptr);
    EXPECT_TRUE(run->nbLoading->isVisible());
    EXPECT_EQ(run->nbLoading->Button(0)->text(), Localization::rsAIActionStop);
    EXPECT_FALSE(fillForm()->isVisible()) << "the bar stands in for the request form";
    EXPECT_EQ(managerContent(), QSize(600, run->nbLoading->height()));

    ASSERT_TRUE(pumpUntil([&] { return run->State() == aqsError; }));
    ASSERT_EQ(fillPanel(), run) << "the failed run keeps its panel";
    ASSERT_NE(run->nbError, nullptr);
    EXPECT_TRUE(run->nbError->isVisible());
    EXPECT_FALSE(manager->nbError->isVisible()) << "no bar over the request form";
    EXPECT_EQ(run->nbError->GetStyle(), nbsError);
    EXPECT_TRUE(run->nbError->Message().contains(QString::fromLatin1(ChatStandIn::OverloadedMessage)))
        << run->nbError->Message().toStdString();
    EXPECT_TRUE(run->nbError->ShowCopyButton());
    EXPECT_EQ(run->nbError->Button(0)->text(), Localization::rsAIActionRetry);
    EXPECT_EQ(run->nbError->Button(1)->text(), Localization::rsAIActionCancel);
    EXPECT_TRUE(run->nbError->Button(0)->isVisible());
    EXPECT_EQ(managerContent(), QSize(600, run->nbError->height()));

    QTest::mouseClick(run->nbError->Button(0), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return run->State() == aqsResult && run->isVisible(); }))
        << run->QueryResultError().toStdString();
    EXPECT_GE(managerContent().width(), 800) << "the result page takes its own size";
    EXPECT_FALSE(run->btResultBottomApply->isEnabled());
}

// While the fill runs and after it failed, the bar the popover shrinks to
// has the popover's plain face in either theme, and the theme's text.
TEST_F(AIFillWindowTest, TheLoadingAndErrorBarsHaveThePopoversFace)
{
    struct Case {
        TZelmoraTheme theme;
        TColor face;
        TColor text;
    };
    for (const Case &c : {Case{themeWindows, 0xF9F9F9, clWindowText}, Case{themeDark, 0x303030, 0xF0F0F0}}) {
        SCOPED_TRACE(c.theme == themeDark ? "dark" : "light");
        ZelmoraOptions.ZelmoraTheme = c.theme;
        TAIAssistantQueryPanel_TableView *run = askForAFailingFill();
        ASSERT_NE(run, nullptr);
        ASSERT_EQ(run->State(), aqsLoading);
        const auto expectFace = [&c](TNotificationBar *ABar) {
            ASSERT_NE(ABar, nullptr);
            ASSERT_TRUE(ABar->isVisible());
            // Left of the icon nothing but the bar itself is painted.
            const QImage shot = ABar->grab().toImage();
            EXPECT_EQ(shot.pixelColor(2, ABar->height() / 2), ColorToQColor(c.face));
            EXPECT_EQ(ColorToQColor(ABar->MessageColor()), ColorToQColor(c.text));
        };
        expectFace(run->nbLoading);
        ASSERT_TRUE(pumpUntil([&] { return run->State() == aqsError; }));
        expectFace(run->nbError);
        manager->hide();
        manager->Free();
        manager = nullptr;
        QCoreApplication::processEvents();
    }
}

// The request form takes the popover's face in either theme: beside its
// title and between its rows nothing else is painted.
TEST_F(AIFillWindowTest, TheRequestFormHasThePopoversFace)
{
    for (const auto &[theme, face] : {std::pair{themeWindows, TColor(0xF9F9F9)}, std::pair{themeDark, TColor(0x303030)}}) {
        SCOPED_TRACE(theme == themeDark ? "dark" : "light");
        ZelmoraOptions.ZelmoraTheme = theme;
        openManager();
        TAIAssistantQueryDesignForm_TableView *request = fillForm();
        ASSERT_NE(request, nullptr);
        ASSERT_TRUE(request->isVisible());
        const QImage shot = request->grab().toImage();
        EXPECT_EQ(shot.pixelColor(1, 1), ColorToQColor(face));
        EXPECT_EQ(shot.pixelColor(request->width() - 2, request->height() / 2), ColorToQColor(face));
        manager->hide();
        manager->Free();
        manager = nullptr;
        QCoreApplication::processEvents();
    }
}

// In the dark theme both viewers of the result draw dark cells with light
// text, as the table behind them does.
TEST_F(AIFillWindowTest, TheViewersOfTheResultAreDarkInTheDarkTheme)
{
    ZelmoraOptions.ZelmoraTheme = themeDark;
    runFill();
    panel->resize(900, 400);
    QApplication::processEvents();
    for (TDataEditFrame *frame : {panel->SourceDataEditFrame(), panel->ResultDataEditFrame()}) {
        SCOPED_TRACE(frame == panel->SourceDataEditFrame() ? "source" : "AI");
        TZelmoraGrid *grid = frame->NGrid;
        ASSERT_TRUE(grid->isVisible());
        const QImage shot = grid->viewport()->grab().toImage();
        // Every data column of a row away from the current one, the AI's
        // changed names too.
        int seen = 0;
        for (int col = grid->IndicatorOffset() + (frame == panel->ResultDataEditFrame() ? 1 : 0);
             col < grid->ColCount(); ++col) {
            const QRect cell = grid->CellRect(col, grid->TitleOffset() + 2);
            if (!cell.isValid())
                continue;
            ++seen;
            EXPECT_LT(shot.pixelColor(cell.topLeft() + QPoint(3, 3)).lightness(), 110) << "column " << col;
        }
        EXPECT_GT(seen, 0) << "no cell was shown";
        if (frame == panel->ResultDataEditFrame()) {
            // The tick boxes are drawn dark too, not as white squares.
            const QRect flag = grid->CellRect(grid->IndicatorOffset(), grid->TitleOffset() + 2);
            ASSERT_TRUE(flag.isValid());
            EXPECT_LT(shot.pixelColor(flag.center()).lightness(), 110);
        }
        EXPECT_GT(ColorToQColor(grid->FontColor()).lightness(), 180);
    }
}

TEST_F(AIFillWindowTest, CancelOnTheErrorBarClosesThePopover)
{
    askForAFailingFill();
    ASSERT_TRUE(pumpUntil([&] { return fillPanel() && fillPanel()->State() == aqsError; }));
    QTest::mouseClick(fillPanel()->nbError->Button(1), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return !manager->isVisible(); }));
}

// Dragging the AI viewer's scroll thumb takes the source viewer to the same
// record, in the same row.
TEST_F(AIFillWindowTest, DraggingTheScrollThumbMovesTheOtherViewerAlong)
{
    runFill();
    panel->resize(900, 260);
    QApplication::processEvents();
    TZelmoraGrid *right = panel->ResultDataEditFrame()->NGrid;
    TCCDataset *source = panel->SourceDataEditFrame()->CCDatasetForDisplay();
    TCCDataset *ai = panel->ResultDataEditFrame()->CCDatasetForDisplay();
    ASSERT_LT(right->VisibleRowCount(), ai->RecordCount()) << "the rows must not all fit";
    QScrollBar *bar = right->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    const QRect handle = ScrollBarPart(bar, QStyle::SC_ScrollBarSlider);
    ASSERT_TRUE(handle.isValid());
    const QPoint from = handle.center();
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(bar, from + QPoint(0, step * (bar->height() - handle.height()) / 8));
    ASSERT_GT(ai->RecNo(), 1) << "the drag moved the AI viewer";
    EXPECT_EQ(source->RecNo(), ai->RecNo()) << "while the thumb moves";
    QTest::mouseRelease(bar, Qt::LeftButton, {}, from + QPoint(0, (bar->height() - handle.height()) / 2));
    EXPECT_EQ(source->RecNo(), ai->RecNo());
    TZelmoraGrid *left = panel->SourceDataEditFrame()->NGrid;
    EXPECT_EQ(left->Row(), right->Row()) << "in the same row of the grid";
}

} // namespace
