// The two small windows of the mapped field dialog: the add-rule dialog
// (ticked values, hidden ones too; a range's two bounds; NULL as "(Null)")
// and the source-values popup (its answer, once; a date and time range
// previewed on two lines); the date and time pickers behind "..." of a
// range's bounds in both.
#include "MappedFieldAddRuleForm.h"
#include "MappedFieldRangeEditor.h"
#include "MappedFieldSourceValuesPopup.h"

#include "ChartsFormSessionInfoSaveLoadManager.h"
#include "DarkTheme.h"
#include "KorInterface.h"
#include "MessageDialog.h"
#include "ShadowColor.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"
#include "ThemeRestore.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

using namespace libkorInterface;

TEST(MappedFieldAddRule, TickedValuesHiddenOnesTooOrTheTwoBoundsAreTheAnswer)
{
    auto *dialog = TBaseForm::Create<TChartsDataSourceCustomMappedFieldAddRuleForm>(nullptr);
    dialog->PrepareShow(ChartsDataSourceCustomFieldMappingMethodSet, ChartsFieldTypeString,
                        {QStringLiteral("apple"), QStringLiteral("Banana"), QStringLiteral("(NULL)")});
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Add Many-to-One Values"));
    EXPECT_TRUE(dialog->SourceValues().isEmpty()) << "nothing ticked";
    dialog->FilterEdit()->setText(QStringLiteral("AN"));
    EXPECT_TRUE(dialog->ValueList()->item(0)->isHidden());
    EXPECT_FALSE(dialog->ValueList()->item(1)->isHidden()) << "letter case ignored";
    dialog->CheckValues(false, true);
    EXPECT_EQ(dialog->SourceValues(), (QStringList{"apple", "Banana", "(NULL)"}));
    dialog->MappedValueEdit()->setText(QStringLiteral("Fruit"));
    EXPECT_EQ(dialog->MappedValue(), QStringLiteral("Fruit"));
    dialog->SetToNullButton()->setChecked(true);
    EXPECT_EQ(dialog->MappedValue(), QStringLiteral("(Null)"));
    EXPECT_FALSE(dialog->IncludeLowerBound()) << "only a range has bounds";
    delete dialog;

    dialog = TBaseForm::Create<TChartsDataSourceCustomMappedFieldAddRuleForm>(nullptr);
    dialog->PrepareShow(ChartsDataSourceCustomFieldMappingMethodRange, ChartsFieldTypeInt, {});
    TMappedFieldRangeEditor *range = dialog->RangeEditor();
    range->LowerBoundEdit()->setText(QStringLiteral("10"));
    range->IncludeLowerBoundBox()->setChecked(true);
    EXPECT_EQ(range->Preview()->text(), QStringLiteral("Value >= 10"));
    EXPECT_EQ(dialog->SourceValues(), (QStringList{"10", ""}));
    EXPECT_TRUE(dialog->IncludeLowerBound());
    delete dialog;
}

// Space ticks the selected values together: all of them while none is
// ticked, else it unticks them all. Esc in the search box leaves the dialog
// open; elsewhere it cancels.
TEST(MappedFieldAddRule, SpaceTicksTheSelectionTogetherAndEscInTheSearchBoxKeepsTheDialog)
{
    auto *dialog = TBaseForm::Create<TChartsDataSourceCustomMappedFieldAddRuleForm>(nullptr);
    QPointer<TChartsDataSourceCustomMappedFieldAddRuleForm> alive = dialog;
    dialog->PrepareShow(ChartsDataSourceCustomFieldMappingMethodSet, ChartsFieldTypeString,
                        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("(NULL)")});
    dialog->show();
    QListWidget *list = dialog->ValueList();
    const struct {
        QList<int> selected;
        QStringList ticked; // after Space
    } cases[] = {
        {{0, 1}, {"a", "b"}},          // none ticked: all ticked
        {{1, 2}, {"a"}},               // one ticked: all unticked
        {{2, 3}, {"a", "c", "(NULL)"}}, // none ticked again
    };
    for (const auto &c : cases) {
        list->clearSelection();
        for (int row : c.selected)
            list->item(row)->setSelected(true);
        list->setCurrentItem(list->item(c.selected.last()), QItemSelectionModel::NoUpdate);
        QTest::keyClick(list, Qt::Key_Space);
        EXPECT_EQ(dialog->SourceValues(), c.ticked);
    }

    // Shown modally, as the mapped field dialog shows it.
    bool openAfterSearchEsc = false;
    QTimer::singleShot(0, dialog, [&] {
        QTest::keyClick(dialog->FilterEdit(), Qt::Key_Escape);
        QApplication::processEvents();
        openAfterSearchEsc = dialog->isVisible();
        QTest::keyClick(list, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog->ShowModal(), int(mrCancel));
    EXPECT_TRUE(openAfterSearchEsc);
    delete alive.data();
}

TEST(MappedFieldSourceValuesPopup, OKAnswersOnceAndALongRangeReadsOnTwoLines)
{
    auto *popup = TBaseForm::Create<TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm>(nullptr);
    QPointer<TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm> alive = popup;
    popup->PrepareShow_Range(QStringLiteral("2024-01-05 10:30:00"), QStringLiteral("2024-02-01 00:00:00"), true,
                             false, ChartsFieldTypeDateTime);
    EXPECT_EQ(popup->RangeEditor()->Preview()->text(),
              QStringLiteral("2024-01-05 10:30:00 <= Value\n< 2024-02-01 00:00:00"));
    int answers = 0;
    QStringList values;
    popup->OnEditSourceValuesEvent = [&](qint32 method, const QStringList &given, bool lower, bool upper) {
        ++answers;
        values = given;
        EXPECT_EQ(method, ChartsDataSourceCustomFieldMappingMethodRange);
        EXPECT_TRUE(lower);
        EXPECT_FALSE(upper);
    };
    popup->btOKClick();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(values, (QStringList{"2024-01-05 10:30:00", "2024-02-01 00:00:00"}));
    delete alive.data();

    // A set: an added value is answered with the others.
    popup = TBaseForm::Create<TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm>(nullptr);
    alive = popup;
    popup->PrepareShow_Set({QStringLiteral("(NULL)")}, {QStringLiteral("a"), QStringLiteral("b")});
    popup->btAddClick();
    popup->OnEditSourceValuesEvent = [&](qint32, const QStringList &given, bool, bool) { values = given; };
    popup->btOKClick();
    EXPECT_EQ(values, (QStringList{"a", "b", ""}));
    delete alive.data();
}

// A value of a set is picked from the source field's samples in a column
// titled "Value", one numbered row per value; Tab leaves the grid for OK,
// whose click answers the picked value with the others.
TEST(MappedFieldSourceValuesPopup, AValueIsPickedFromTheSamplesAndOKAnswersIt)
{
    auto *popup = TBaseForm::Create<TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm>(nullptr);
    QPointer<TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm> alive = popup;
    const QStringList samples{QStringLiteral("Delivered"), QStringLiteral("Pending"), QStringLiteral("(NULL)")};
    popup->PrepareShow_Set(samples, {QStringLiteral("Cancelled"), QStringLiteral("x")});
    QStringList values;
    popup->OnEditSourceValuesEvent = [&](qint32, const QStringList &given, bool, bool) { values = given; };
    popup->show();
    popup->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(popup));
    QTableWidget *grid = popup->ValueGrid();
    ASSERT_EQ(grid->columnCount(), 1);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Value"));
    EXPECT_TRUE(grid->verticalHeader()->isVisible());
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_LT(grid->rowHeight(0), 2 * grid->fontMetrics().height());

    // The second value is changed by picking the second sample.
    const QRect cell = grid->visualRect(grid->model()->index(1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    auto *picker = grid->viewport()->findChild<QComboBox *>();
    ASSERT_NE(picker, nullptr);
    QStringList offered;
    for (int i = 0; i < picker->count(); ++i)
        offered << picker->itemText(i);
    EXPECT_EQ(offered, samples);
    picker->setCurrentIndex(1);
    QTest::keyClick(picker, Qt::Key_Tab);
    QTest::keyClick(grid, Qt::Key_Tab);
    auto *ok = qobject_cast<QPushButton *>(QApplication::focusWidget());
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(values, (QStringList{QStringLiteral("Cancelled"), QStringLiteral("Pending")}));
    delete alive.data();
}

// "..." reads the bound's text into the pickers the source field's type
// calls for, and the bound is then the pickers' value; a text that does not
// read gives today or the current time. Other types have no "...".
TEST(MappedFieldAddRule, TheBrowseButtonTradesABoundForThePickersOfItsType)
{
    struct Case {
        qint32 type;
        const char *typed;
        bool browsable, date, time;
        const char *bound; // nullptr: today's date and/or the current time
    };
    const Case cases[] = {
        {ChartsFieldTypeInt, "10", false, false, false, "10"},
        {ChartsFieldTypeString, "x", false, false, false, "x"},
        {ChartsFieldTypeDate, "2024-01-05", true, true, false, "2024-01-05"},
        {ChartsFieldTypeDate, "someday", true, true, false, nullptr},
        {ChartsFieldTypeTime, "10:30:15", true, false, true, "10:30:15"},
        {ChartsFieldTypeTimeWithTimeZone, "late", true, false, true, nullptr},
        {ChartsFieldTypeDateTime, "2024-01-05 10:30:00", true, true, true, "2024-01-05 10:30:00"},
        {ChartsFieldTypeDateTimeWithTimeZone, "2024-02-30 10:30:00", true, true, true, nullptr},
    };
    std::map<bool, int> editWidths; // by whether a "..." stands beside the edit
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " of type " + std::to_string(c.type));
        auto *dialog = TBaseForm::Create<TChartsDataSourceCustomMappedFieldAddRuleForm>(nullptr);
        dialog->PrepareShow(ChartsDataSourceCustomFieldMappingMethodRange, c.type, {});
        TMappedFieldRangeEditor *range = dialog->RangeEditor();
        editWidths[c.browsable] = range->LowerBoundEdit()->maximumWidth();
        EXPECT_EQ(!range->BrowseButton(false)->isHidden(), c.browsable);
        EXPECT_EQ(!range->BrowseButton(true)->isHidden(), c.browsable);
        range->LowerBoundEdit()->setText(QString::fromLatin1(c.typed));
        const QDateTime before = QDateTime::currentDateTime();
        range->SwitchBoundToPickers(false);
        const QDateTime after = QDateTime::currentDateTime();
        EXPECT_EQ(range->LowerBoundEdit()->isHidden(), c.browsable);
        EXPECT_EQ(!range->DatePicker(false)->isHidden(), c.date);
        EXPECT_EQ(!range->TimePicker(false)->isHidden(), c.time);
        EXPECT_TRUE(range->UpperBoundEdit()->isVisibleTo(range)) << "the other bound keeps its edit";
        const QString lower = dialog->SourceValues().value(0);
        if (c.bound) {
            EXPECT_EQ(lower, QString::fromLatin1(c.bound));
        } else {
            // Today, or the current time, to the second.
            const QString format = c.date && c.time ? QStringLiteral("yyyy-MM-dd HH:mm:ss")
                                   : c.date         ? QStringLiteral("yyyy-MM-dd")
                                                    : QStringLiteral("HH:mm:ss");
            EXPECT_TRUE(lower == before.toString(format) || lower == after.toString(format)) << lower.toStdString();
        }
        if (c.browsable) {
            range->IncludeLowerBoundBox()->setChecked(true);
            EXPECT_EQ(range->Preview()->text(), QStringLiteral("Value >= ") + lower);
        }
        delete dialog;
    }
    EXPECT_LT(editWidths[true], editWidths[false]) << "the edit makes room for its button";
}

// In the popup a picked bound is answered as text, the preview follows the
// pickers, and a bound that takes two pickers makes the popup a line taller.
TEST(MappedFieldSourceValuesPopup, PickedBoundsAreAnsweredAsText)
{
    auto *popup = TBaseForm::Create<TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm>(nullptr);
    QPointer<TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm> alive = popup;
    popup->PrepareShow_Range(QStringLiteral("2024-01-05 10:30:00"), QStringLiteral("2024-02-01"), false, true,
                             ChartsFieldTypeDateTime);
    TMappedFieldRangeEditor *range = popup->RangeEditor();
    const int height = popup->height();
    range->BrowseButton(false)->click();
    EXPECT_GT(popup->height(), height);
    EXPECT_EQ(range->DatePicker(false)->date(), QDate(2024, 1, 5));
    EXPECT_EQ(range->TimePicker(false)->time(), QTime(10, 30, 0));
    range->TimePicker(false)->setTime(QTime(11, 0, 5));
    EXPECT_EQ(range->Preview()->text(), QStringLiteral("2024-01-05 11:00:05 < Value\n<= 2024-02-01"));
    range->BrowseButton(true)->click();
    QStringList values;
    popup->OnEditSourceValuesEvent = [&](qint32, const QStringList &given, bool, bool) { values = given; };
    popup->btOKClick();
    EXPECT_EQ(values, (QStringList{"2024-01-05 11:00:05", "2024-02-01 00:00:00"}));
    delete alive.data();

    // A time field: one picker, no taller popup.
    popup = TBaseForm::Create<TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm>(nullptr);
    alive = popup;
    popup->PrepareShow_Range(QStringLiteral("08:15:00"), QString(), true, false, ChartsFieldTypeTime);
    const int timeHeight = popup->height();
    popup->RangeEditor()->BrowseButton(false)->click();
    EXPECT_EQ(popup->height(), timeHeight);
    EXPECT_EQ(popup->RangeEditor()->LowerBound(), QStringLiteral("08:15:00"));
    EXPECT_EQ(popup->RangeEditor()->Preview()->text(), QStringLiteral("Value >= 08:15:00"));
    delete alive.data();
}

// Escape presses Cancel in either layout: the popup closes and answers
// nothing. What the user made of its size and of the value column comes
// back the next time it opens from the same workspace.
TEST(MappedFieldSourceValuesPopup, EscapeCancelsInEitherLayoutAndTheLayoutIsKept)
{
    TChartsFormSessionInfoSaveLoadManager layouts;
    const auto open = [&](bool set) {
        auto *popup = TBaseForm::Create<TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm>(nullptr);
        popup->FormSessionInfoSaveLoadManager = &layouts;
        if (set)
            popup->PrepareShow_Set({QStringLiteral("(NULL)")}, {QStringLiteral("a"), QStringLiteral("b")});
        else
            popup->PrepareShow_Range(QStringLiteral("1"), QStringLiteral("9"), true, false, ChartsFieldTypeInt);
        popup->Popup(100, 100);
        EXPECT_TRUE(QTest::qWaitForWindowActive(popup));
        return popup;
    };
    for (const bool set : {true, false}) {
        SCOPED_TRACE(set ? "value set" : "range");
        auto *popup = open(set);
        QPointer<TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm> alive = popup;
        int answers = 0;
        popup->OnEditSourceValuesEvent = [&](qint32, const QStringList &, bool, bool) { ++answers; };
        QWidget *focused = set ? static_cast<QWidget *>(popup->ValueGrid())
                               : popup->RangeEditor()->findChild<QLineEdit *>();
        ASSERT_NE(focused, nullptr);
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 2000)) << "Escape closes the popup";
        EXPECT_EQ(answers, 0);
    }

    auto *popup = open(true);
    popup->resize(popup->width() + 60, popup->height() + 40);
    popup->ValueGrid()->horizontalHeader()->resizeSection(0, 97);
    const QSize size = popup->size();
    QTest::keyClick(popup->ValueGrid(), Qt::Key_Escape);
    QTest::qWait(0);
    QPointer<TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm> again = open(true);
    EXPECT_EQ(again->size(), size);
    EXPECT_EQ(again->ValueGrid()->columnWidth(0), 97);
    delete again.data();
}

// In the dark theme the line above the buttons and the button bar take the
// dark greys (and the named panels their greys); in the light theme the line
// is the button face a shade darker. make gives the window, made in the
// theme in force.
static void expectButtonBarColours(const std::function<QWidget *()> &make,
                                   const std::map<QString, QColor> &darkPanels = {})
{
    const TThemeRestore back;
    const struct {
        bool dark;
        TColor separator, bottom;
    } themes[] = {{true, QColorToColor(QColor(80, 80, 80)), QColorToColor(QColor(64, 64, 64))},
                  {false, GetShadowColor(clBtnFace, 25), 0}};
    for (const auto &t : themes) {
        SCOPED_TRACE(t.dark ? "dark" : "light");
        ZelmoraOptions.ZelmoraTheme = t.dark ? themeDark : themeWindows;
        SetAppDarkMode(t.dark);
        std::unique_ptr<QWidget> window(make());
        auto *separator = window->findChild<QWidget *>(QStringLiteral("PanelSeparator"));
        ASSERT_NE(separator, nullptr);
        EXPECT_EQ(ColorToRGB(ControlColor(separator)), ColorToRGB(t.separator));
        if (t.dark) {
            for (const char *name : {"PanelBottom", "PanelButton"}) {
                auto *panel = window->findChild<QWidget *>(QLatin1String(name));
                ASSERT_NE(panel, nullptr) << name;
                EXPECT_EQ(ControlColor(panel), t.bottom) << name;
            }
            for (const auto &[name, colour] : darkPanels) {
                auto *panel = window->findChild<QWidget *>(name);
                ASSERT_NE(panel, nullptr) << name.toStdString();
                EXPECT_EQ(ControlColor(panel), QColorToColor(colour)) << name.toStdString();
            }
        }
    }
}

TEST(MappedFieldSourceValuesPopup, TheButtonBarTakesTheThemesColours)
{
    expectButtonBarColours([] {
        auto *popup = TBaseForm::Create<TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm>(nullptr);
        popup->PrepareShow_Set({}, {});
        return popup;
    });
}

// The add-rule dialog's button bar as the popup's; in the dark theme the
// check list and its search box sit in a lighter grey frame.
TEST(MappedFieldAddRule, TheButtonBarAndTheListFrameTakeTheThemesColours)
{
    expectButtonBarColours(
        [] {
            auto *dialog = TBaseForm::Create<TChartsDataSourceCustomMappedFieldAddRuleForm>(nullptr);
            dialog->PrepareShow(ChartsDataSourceCustomFieldMappingMethodSingle, ChartsFieldTypeString,
                                {QStringLiteral("a")});
            return dialog;
        },
        {{QStringLiteral("plTreeFrame"), QColor(112, 112, 112)}});
}

// The check list's values stand in rows 20 high; its search box shows the
// search picture at its left.
TEST(MappedFieldAddRule, TheValuesStandInRowsOfTwentyAndTheSearchBoxShowsItsPicture)
{
    std::unique_ptr<TChartsDataSourceCustomMappedFieldAddRuleForm> dialog(
        TBaseForm::Create<TChartsDataSourceCustomMappedFieldAddRuleForm>(nullptr));
    dialog->PrepareShow(ChartsDataSourceCustomFieldMappingMethodSet, ChartsFieldTypeString,
                        {QStringLiteral("Delivered"), QStringLiteral("Pending"), QStringLiteral("(NULL)")});
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    QListWidget *list = dialog->ValueList();
    for (int row = 0; row < list->count(); ++row) {
        EXPECT_EQ(list->visualItemRect(list->item(row)).height(), 20) << row;
        EXPECT_EQ(list->visualItemRect(list->item(row)).top(), 20 * row) << row;
    }
    QLineEdit *box = dialog->FilterEdit();
    auto *picture = box->findChild<QAction *>(QStringLiteral("SearchBoxImage"));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->icon().isNull());
    QToolButton *shown = nullptr;
    for (QObject *object : picture->associatedObjects())
        if (auto *button = qobject_cast<QToolButton *>(object))
            shown = button;
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_LT(shown->geometry().right(), box->width() / 2) << "at the box's left";
}

// Ctrl+Delete in the value grid asks "Delete record?" and deletes the
// current value only when the answer is OK; the popup stays open while the
// question has the activation.
TEST(MappedFieldSourceValuesPopup, CtrlDeleteInTheValueGridDeletesTheCurrentValueOnceConfirmed)
{
    auto *popup = TBaseForm::Create<TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm>(nullptr);
    QPointer<TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm> alive = popup;
    popup->PrepareShow_Set({QStringLiteral("(NULL)")}, {QStringLiteral("a"), QStringLiteral("b")});
    popup->Popup(100, 100);
    ASSERT_TRUE(QTest::qWaitForWindowActive(popup));
    QStringList asked;
    int answer = zplatform::mrCancel;
    const zplatform::MessageDialogHook previous =
        zplatform::SetMessageDialogHook([&](zplatform::MessageType, const QString &text, unsigned) {
            asked << text;
            // The question's window takes the activation from the popup.
            QEvent away(QEvent::WindowDeactivate);
            QApplication::sendEvent(popup, &away);
            return answer;
        });
    const struct {
        int answer;
        QStringList left;
    } cases[] = {{zplatform::mrCancel, {"a", "b"}}, {zplatform::mrOk, {"b"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        asked.clear();
        answer = c.answer;
        popup->ValueGrid()->setCurrentCell(0, 0);
        QTest::keyClick(popup->ValueGrid(), Qt::Key_Delete, Qt::ControlModifier);
        QTest::qWait(0);
        ASSERT_FALSE(alive.isNull()) << "the question does not close the popup";
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(asked, QStringList{QStringLiteral("Delete record?")});
        QStringList left;
        for (int row = 0; row < popup->ValueGrid()->rowCount(); ++row)
            left << popup->ValueGrid()->item(row, 0)->text();
        EXPECT_EQ(left, c.left);
    }
    zplatform::SetMessageDialogHook(previous);
    delete alive.data();
}

// The range preview of the popup reads on one line for a date range and on
// two for a date-and-time range with both bounds, the break after "Value".
TEST(MappedFieldSourceValuesPopup, ADateRangeReadsOnOneLineADateTimeRangeOnTwo)
{
    const struct {
        qint32 type;
        QString lower, upper;
        int lines;
    } cases[] = {{ChartsFieldTypeDate, "2026-12-31", "2028-06-30", 1},
                 {ChartsFieldTypeDateTime, "2024-01-05 10:30:00", "2026-12-31 17:11:42", 2},
                 {ChartsFieldTypeDateTimeWithTimeZone, "2024-01-05 10:30:00", "2026-12-31 17:11:42", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        auto *popup = TBaseForm::Create<TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm>(nullptr);
        QPointer<TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm> alive = popup;
        popup->PrepareShow_Range(c.lower, c.upper, true, false, c.type);
        popup->Popup(100, 100);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        QLabel *preview = popup->RangeEditor()->Preview();
        const int lineHeight = preview->fontMetrics().lineSpacing();
        EXPECT_EQ(qRound(double(preview->heightForWidth(preview->width())) / lineHeight), c.lines)
            << preview->text().toStdString() << " in " << preview->width();
        EXPECT_EQ(preview->text().count(QLatin1Char('\n')), c.lines - 1);
        delete alive.data();
    }
}
