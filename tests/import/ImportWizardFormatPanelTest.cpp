// The format panel of the data-mapping page as libkor describes it: which
// controls each import type gets, every control's way back into the import's
// settings and the preview, and a refused value that keeps the old one.
#include "ImportWizardTestSupport.h"

#include "ControlFrame.h"
#include "ImportWizardFrame.h"

#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <set>

namespace {

using namespace importtest;
using namespace importwizardtest;

// Holds the wizard on the data-mapping page with the source item chosen, so that libkor's panel is
// on show. Tests find a control by its caption, change it, pass the value on with
// controlToObject(), and commit; then they compare the import's stored settings, the panel's
// message and the preview rows.
class ImportWizardFormatPanelTest : public ImportWizardFrameTest {
protected:
    void SetUp() override
    {
        ImportWizardFrameTest::SetUp();
        // The base SetUp may have failed fatally, which ends only that function; going on would
        // use a frame that may not exist.
        if (HasFatalFailure())
            return;
        // Days first; the default order reads the dates as they stand.
        addSource(writeSource(QStringLiteral("when.csv"),
                              "id,day\n1,31/12/1999\n2,13/01/2000\n3,01/02/2003\n4,28/02/2004\n"));
        attach();
        next();
        ASSERT_EQ(frame->CurrentStep(), isDataMapping) << boxes.join('\n').toStdString();
        ASSERT_NE(frame->FFormatControlFrame, nullptr) << "the page shows libkor's panel";
        showSource();
        ASSERT_NE(control<TControlComboBox>("Date Order"), nullptr);
    }
    QTreeWidgetItem *sourceNode() { return frame->vtObjects->topLevelItem(0); }
    // Choosing the source item brings up the panel. The wait for "Date Order" makes sure its
    // controls can be found before a test looks for one.
    void showSource()
    {
        frame->vtObjects->setCurrentItem(sourceNode());
        ASSERT_TRUE(waitIdle());
        ASSERT_TRUE(serveEventsUntil([this] { return control<TControlComboBox>("Date Order") != nullptr; }, 5000));
    }
    // The rows of the preview of the source's table.
    std::vector<std::vector<std::string>> preview()
    {
        // The rows belong to the table item below the source, so the choice moves there and back.
        // They are taken before showSource(), and afterwards the panel's controls can be looked up
        // again.
        frame->vtObjects->setCurrentItem(sourceNode()->child(0));
        EXPECT_TRUE(waitIdle());
        auto shown = settingPreviewRows();
        showSource();
        return shown;
    }
    // Looks the control up anew at each call and gives null when the panel has none of that
    // caption and type, so callers check before use.
    template <class T> T *control(const char *caption)
    {
        return panelControl<T>(frame->FFormatControlFrame, QString::fromUtf8(caption));
    }
    // Posts what controlToObject() left pending; the tests read the stored setting only after
    // this.
    void commit() { frame->FFormatControlFrame->postPendingChanges(); }
    // The kinds of the descriptions below root, root included; all of them
    // go into all.
    std::multiset<qint32> kindsBelow(void *root, std::vector<void *> &all)
    {
        // A multiset, because one test compares the number of spin edits as well as which kinds
        // occur.
        std::multiset<qint32> kinds;
        // An explicit stack instead of recursion. The last child is visited first, which does not
        // matter as only the collected set and counts are used.
        std::vector<void *> walk{root};
        while (!walk.empty()) {
            void *description = walk.back();
            walk.pop_back();
            all.push_back(description);
            const qint32 kind = readInt(description, 0);
            kinds.insert(kind);
            // Only these three kinds are asked for children; property 10 is not read as a list on
            // the others.
            if (kind == ControlKindScrollBox || kind == ControlKindSection || kind == ControlKindPanel)
                for (void *child : list(description, 10))
                    walk.push_back(child);
        }
        return kinds;
    }
    // Lets the page finish what it does in the background (it takes every
    // control from the user meanwhile) and the panel show its values, so
    // that what is typed next reaches the control.
    void settle(QWidget *control)
    {
        EXPECT_TRUE(serveEventsUntil([&] { return !frame->IsBusy() && control->isEnabled(); }, 10000));
        // The condition is never true, so this simply serves events for the full 100 ms, and its
        // result is ignored on purpose.
        serveEventsUntil([] { return false; }, 100);
        EXPECT_TRUE(waitIdle());
    }
    // The panel's message line.
    QWidget *messageLabel()
    {
        // Finds the label by its error colour style and not by its text, so it is found even while
        // it shows no message.
        for (QWidget *widget : frame->FFormatControlFrame->findChildren<QWidget *>()) {
            auto *label = dynamic_cast<TControlLabel *>(widget);
            auto *view = label ? dynamic_cast<TCMControlLabel *>(label->view()) : nullptr;
            if (!view)
                continue;
            // The view is read inside a read bracket, which ends with each pass of the loop.
            TCMAccessBracket bracket(*view, TCMAccessBracket::Read);
            if (view->ColorStyle() == ControlColorStyleError)
                return label;
        }
        return nullptr;
    }
    // The panel's message line, as shown.
    QString shownMessage()
    {
        // Searches as messageLabel() does but returns the text. An empty result means either no
        // message or no such label.
        for (QWidget *widget : frame->FFormatControlFrame->findChildren<QWidget *>()) {
            auto *label = dynamic_cast<TControlLabel *>(widget);
            auto *view = label ? dynamic_cast<TCMControlLabel *>(label->view()) : nullptr;
            if (!view)
                continue;
            TCMAccessBracket bracket(*view, TCMAccessBracket::Read);
            if (view->ColorStyle() == ControlColorStyleError)
                return label->text();
        }
        return {};
    }
};

// Runs one import through a table of cases. Each case changes a control, checks the stored setting
// and, where it has a check for them, the preview rows. Settings are not put back, so later cases
// build on earlier ones.
TEST_F(ImportWizardFormatPanelTest, EachControlChangesItsSettingAndThePreview)
{
    using Rows = std::vector<std::vector<std::string>>;
    struct Case {
        const char *name;
        std::function<void()> change;
        std::function<bool()> stored;
        std::function<void(const Rows &)> shown;
    };
    // An ASSERT in here leaves only the lambda; the case then goes on to its stored check.
    const auto spin = [this](const char *caption, int value) {
        auto *edit = control<TControlSpinEdit>(caption);
        ASSERT_NE(edit, nullptr) << caption;
        edit->setValue(value);
        edit->controlToObject();
    };
    const auto text = [this](const char *caption, const char *value) {
        auto *edit = control<TControlEdit>(caption);
        ASSERT_NE(edit, nullptr) << caption;
        edit->setText(QString::fromUtf8(value));
        edit->controlToObject();
    };
    // The order counts: the expected rows of "last data row" depend on the first data row set just
    // before it.
    const Case cases[] = {
        {"date order", [&] { EXPECT_TRUE(choosePanelValue(control<TControlComboBox>("Date Order"), DateOrderDMY)); },
         [&] { return readInt(import, ImportProp::DateOrder) == DateOrderDMY; },
         [](const Rows &rows) {
             // Read day first, 31/12/1999 becomes 1999-12-31 and 13/01/2000 becomes 2000-01-13.
             ASSERT_EQ(rows.size(), 4u);
             EXPECT_EQ(rows[0][1], "1999-12-31");
             EXPECT_EQ(rows[1][1], "2000-01-13");
         }},
        {"first data row", [&] { spin("First Data Row", 3); },
         [&] { return readUInt(import, ImportProp::FirstDataRow) == 3; },
         [](const Rows &rows) {
             ASSERT_EQ(rows.size(), 3u);
             EXPECT_EQ(rows[0][0], "2");
         }},
        {"last data row", [&] { spin("Last Data Row", 4); },
         [&] { return readUInt(import, ImportProp::LastDataRow) == 4; },
         [](const Rows &rows) {
             // The first data row is still 3, so rows 3 to 4 remain, which are ids 2 and 3.
             ASSERT_EQ(rows.size(), 2u);
             EXPECT_EQ(rows[1][0], "3");
         }},
        {"date time order",
         [&] { EXPECT_TRUE(choosePanelValue(control<TControlComboBox>("Date Time Order"), DateTimeOrderTimeDate)); },
         [&] { return readInt(import, ImportProp::DateTimeOrder) == DateTimeOrderTimeDate; }, {}},
        {"date delimiter", [&] { text("Date Delimiter", "."); },
         [&] { return readString(import, ImportProp::DateDelimiter) == "."; }, {}},
        {"year delimiter", [&] {
             auto *check = control<TControlCheckBox>("Year Delimiter");
             ASSERT_NE(check, nullptr);
             check->setChecked(true);
             check->controlToObject();
         },
         [&] { return readFlag(import, ImportProp::UseYearDelimiter); }, {}},
        {"time delimiter", [&] { text("Time Delimiter", "."); },
         [&] { return readString(import, ImportProp::TimeDelimiter) == "."; }, {}},
        {"decimal symbol", [&] { text("Decimal Symbol", ","); },
         [&] { return readString(import, ImportProp::DecimalSymbol) == ","; }, {}},
        {"binary encoding",
         [&] { EXPECT_TRUE(choosePanelValue(control<TControlComboBox>("Binary Data Encoding"), 1)); },
         [&] { return readInt(import, ImportProp::BinaryDataEncoding) == 1; }, {}},
        {"field name row", [&] { spin("Field Name Row", 0); },
         [&] { return readUInt(import, ImportProp::FieldNameRow) == 0; }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        commit();
        EXPECT_TRUE(c.stored());
        EXPECT_TRUE(shownMessage().isEmpty()) << shownMessage().toStdString();
        // Cases given {} hold an empty function, and calling that would throw.
        if (c.shown)
            c.shown(preview());
    }
}

// Covers both halves of a refusal: the stored value stays as it was, and the control goes back to
// it while the message gives the reason.
TEST_F(ImportWizardFormatPanelTest, ARefusedRowKeepsTheOldValueAndTheMessageSaysWhy)
{
    const auto setLastRow = [this](int row) {
        auto *last = control<TControlSpinEdit>("Last Data Row");
        ASSERT_NE(last, nullptr);
        last->setValue(row);
        last->controlToObject();
        commit();
    };
    // -1 stands for a missing control and can never equal an expected row.
    const auto shownLastRow = [this] {
        auto *last = control<TControlSpinEdit>("Last Data Row");
        return last ? last->value() : -1;
    };
    ASSERT_EQ(readUInt(import, ImportProp::FirstDataRow), 2u);
    // Row 1 lies before first data row 2, so it is refused and the stored 0 stays. With 0 there is
    // no end row, and the preview below still has all 4 rows.
    setLastRow(1);
    EXPECT_EQ(readUInt(import, ImportProp::LastDataRow), 0u);
    ASSERT_TRUE(serveEventsUntil([&] { return !shownMessage().isEmpty(); }, 5000));
    EXPECT_EQ(shownMessage(), QStringLiteral("The last data row cannot come before the first data row."));
    EXPECT_TRUE(serveEventsUntil([&] { return shownLastRow() == 0; }, 5000)) << "the control shows the stored row";
    EXPECT_EQ(preview().size(), 4u);

    // The next accepted value clears the message.
    setLastRow(3);
    // Row 3 is not before row 2, so this one is stored.
    EXPECT_EQ(readUInt(import, ImportProp::LastDataRow), 3u);
    EXPECT_TRUE(serveEventsUntil([&] { return shownMessage().isEmpty(); }, 5000));

    auto *decimal = control<TControlEdit>("Decimal Symbol");
    ASSERT_NE(decimal, nullptr);
    // A digit is refused as decimal symbol, so the stored point stays.
    decimal->setText(QStringLiteral("1"));
    decimal->controlToObject();
    commit();
    EXPECT_EQ(readString(import, ImportProp::DecimalSymbol), ".");
    EXPECT_TRUE(serveEventsUntil([&] { return shownMessage().contains(QStringLiteral("decimal symbol")); }, 5000));
}

// The field-name row takes the first data row along, one below it, until
// the user types a first data row of his own; then a field-name row at or
// after it is refused and the panel says why.
TEST_F(ImportWizardFormatPanelTest, TheFirstDataRowFollowsTheFieldNameRowUntilTheUserSetsItApart)
{
    // Sends real key events, unlike the tests that call setValue(), because the rule depends on
    // the user having typed the row. settle() comes first, since a disabled control would take no
    // keys.
    const auto typeRow = [this](const char *caption, const char *value) {
        auto *edit = control<TControlSpinEdit>(caption);
        ASSERT_NE(edit, nullptr) << caption;
        settle(edit);
        edit->setFocus();
        // Selects the old number so that the typed digits replace it instead of being added to it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QString::fromLatin1(value));
        QTest::keyClick(edit, Qt::Key_Return);
        commit();
    };
    const auto shownRow = [this](const char *caption) {
        auto *edit = control<TControlSpinEdit>(caption);
        return edit ? edit->value() : -1;
    };
    ASSERT_EQ(readUInt(import, ImportProp::FieldNameRow), 1u);
    ASSERT_EQ(readUInt(import, ImportProp::FirstDataRow), 2u);

    // The first data row goes to 3 + 1 = 4, in the store and in the control.
    typeRow("Field Name Row", "3");
    EXPECT_EQ(readUInt(import, ImportProp::FieldNameRow), 3u);
    EXPECT_EQ(readUInt(import, ImportProp::FirstDataRow), 4u);
    EXPECT_TRUE(serveEventsUntil([&] { return shownRow("First Data Row") == 4; }, 5000));
    EXPECT_TRUE(shownMessage().isEmpty()) << shownMessage().toStdString();
    typeRow("Field Name Row", "0");
    EXPECT_EQ(readUInt(import, ImportProp::FirstDataRow), 1u) << "no field-name row: the data starts at row 1";
    EXPECT_TRUE(serveEventsUntil([&] { return shownRow("First Data Row") == 1; }, 5000));
    typeRow("Field Name Row", "1");
    EXPECT_EQ(readUInt(import, ImportProp::FirstDataRow), 2u);

    // From here on the first data row counts as the user's own and stops following.
    typeRow("First Data Row", "6");
    ASSERT_EQ(readUInt(import, ImportProp::FirstDataRow), 6u);
    // A following row would now be 3; the typed 6 has to stay.
    typeRow("Field Name Row", "2");
    EXPECT_EQ(readUInt(import, ImportProp::FieldNameRow), 2u);
    EXPECT_EQ(readUInt(import, ImportProp::FirstDataRow), 6u) << "a first data row of the user's own stays";

    // Row 6 is not before first data row 6, so it is refused and the field-name row stays 2.
    typeRow("Field Name Row", "6");
    EXPECT_EQ(readUInt(import, ImportProp::FieldNameRow), 2u);
    ASSERT_TRUE(serveEventsUntil([&] { return !shownMessage().isEmpty(); }, 5000));
    EXPECT_EQ(shownMessage(), QStringLiteral("The field name row must come before the first data row."));
    EXPECT_TRUE(serveEventsUntil([&] { return shownRow("Field Name Row") == 2; }, 5000));
    // The refusal is not silent: its message stands where the page shows
    // the panel without scrolling.
    QWidget *message = messageLabel();
    ASSERT_NE(message, nullptr);
    // The message's rectangle is moved into the viewport's coordinates, so contains() holds only
    // if the whole line is in view at the present scroll position.
    QWidget *view = frame->sbObjectBatch->viewport();
    const QRect shownAt(message->mapTo(view, QPoint(0, 0)), message->size());
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(view->rect().contains(shownAt)) << "message at " << shownAt.y() << ", page " << view->height();
}

// The date and time settings of the panel show a sample of what they read,
// made again when one of them changes.
TEST_F(ImportWizardFormatPanelTest, TheDateSettingsShowAnExampleOfWhatTheyRead)
{
    // Looks for the label by the start of its text on each call, so it reads the sample as it
    // stands now. An empty string means there is none yet.
    const auto example = [this] {
        for (QLabel *label : frame->FFormatControlFrame->findChildren<QLabel *>())
            if (label->text().startsWith(QStringLiteral("Date Time Example: ")))
                return label->text();
        return QString();
    };
    ASSERT_TRUE(serveEventsUntil([&] { return !example().isEmpty(); }, 5000)) << "the panel shows an example";
    const QString before = example();
    EXPECT_TRUE(before.contains(QStringLiteral("2024"))) << before.toStdString();

    auto *delimiter = control<TControlEdit>("Date Delimiter");
    ASSERT_NE(delimiter, nullptr);
    settle(delimiter);
    delimiter->setFocus();
    QTest::keyClick(delimiter, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(delimiter, QStringLiteral("."));
    QTest::keyClick(delimiter, Qt::Key_Return);
    commit();
    ASSERT_EQ(readString(import, ImportProp::DateDelimiter), ".");
    // The sample's date is 31 December. Either order of day and month will do, as only the
    // delimiter is under test.
    EXPECT_TRUE(serveEventsUntil([&] { return example().contains(QStringLiteral("12.31")) ||
                                              example().contains(QStringLiteral("31.12")); }, 5000))
        << example().toStdString();
    EXPECT_NE(example(), before);
}

// The year delimiter symbol is of use only while the year delimiter is on:
// its box takes no typing until the user checks "Year Delimiter", and none
// once he unchecks it again.
TEST_F(ImportWizardFormatPanelTest, TheYearDelimiterSymbolIsOpenOnlyWhileTheYearDelimiterIsOn)
{
    auto *check = control<TControlCheckBox>("Year Delimiter");
    auto *symbol = control<TControlEdit>("Year Delimiter Symbol");
    ASSERT_NE(check, nullptr);
    ASSERT_NE(symbol, nullptr);
    // The page disables its controls while it works in the background. Without this wait the
    // symbol box could be found disabled for that reason alone.
    settle(check);
    ASSERT_FALSE(readFlag(import, ImportProp::UseYearDelimiter));
    ASSERT_FALSE(check->isChecked());
    EXPECT_FALSE(symbol->isEnabled()) << "open while the year delimiter is off";
    // Each click toggles the box, so true then false is right only because it starts unchecked, as
    // asserted above.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        // Clicks near the left edge at half height, where the box itself is drawn, not at the
        // centre of a widget that may be much wider.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
        commit();
        ASSERT_EQ(readFlag(import, ImportProp::UseYearDelimiter), on);
        EXPECT_TRUE(serveEventsUntil([&] { return symbol->isEnabled() == on; }, 5000));
    }
}

// Switches one form through the import types and compares the descriptions libkor gives for each.
// Sources read by rows get three spin edits, JSON and XML only the formats, and the rest nothing
// but a label.
TEST_F(ImportWizardFormatPanelTest, EachImportTypeGetsTheControlsItsSourcesAreReadBy)
{
    const std::set<qint32> rowsAndFormats = {ControlKindScrollBox, ControlKindSection,  ControlKindSpinEdit,
                                             ControlKindComboBox,  ControlKindEdit,     ControlKindCheckBox,
                                             ControlKindLabel};
    const std::set<qint32> formatsOnly = {ControlKindScrollBox, ControlKindSection, ControlKindComboBox,
                                          ControlKindEdit,      ControlKindCheckBox, ControlKindLabel};
    const std::set<qint32> nothingToSet = {ControlKindScrollBox, ControlKindLabel};
    const struct {
        TCMImportType type;
        std::set<qint32> kinds;
        int spinEdits;
    } cases[] = {
        {ImportTypeCSV, rowsAndFormats, 3},     {ImportTypeText, rowsAndFormats, 3},
        {ImportTypeExcel, rowsAndFormats, 3},   {ImportTypeJSON, formatsOnly, 0},
        {ImportTypeXML, formatsOnly, 0},        {ImportTypeParquet, nothingToSet, 0},
        {ImportTypeMSAccessDatabase, nothingToSet, 0}, {ImportTypeDBase, nothingToSet, 0},
    };
    // Read once and used for every type, so the test relies on the scroll box staying the same
    // object while its content changes.
    void *root = readObject(form, FormProp::PropertyScrollBox);
    ASSERT_NE(root, nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.type));
        facade.importFormSetImportType(service, c.type);
        std::vector<void *> all;
        const std::multiset<qint32> kinds = kindsBelow(root, all);
        // Turning the counts into a set compares which kinds occur; how many spin edits there are
        // is checked apart.
        EXPECT_EQ(std::set<qint32>(kinds.begin(), kinds.end()), c.kinds);
        EXPECT_EQ(int(kinds.count(ControlKindSpinEdit)), c.spinEdits);
        // Shown in a panel of its own, every description has its control.
        TControlFrame shown(nullptr);
        shown.resize(400, 600);
        shown.prepareShow(root);
        for (void *description : all)
            EXPECT_NE(shown.findControl(description), nullptr) << readInt(description, 0);
    }
}

// Each choice list of the panel is wide enough for its longest choice, so
// that the chosen order reads whole.
TEST_F(ImportWizardFormatPanelTest, EachChoiceListShowsItsLongestChoiceWhole)
{
    for (const char *caption : {"Date Order", "Date Time Order", "Binary Data Encoding"}) {
        SCOPED_TRACE(caption);
        // A guarded pointer, because the panel may delete the box while events are served; it then
        // turns null instead of dangling.
        QPointer<TControlComboBox> combo(control<TControlComboBox>(caption));
        ASSERT_TRUE(combo);
        // The wait also ends when the box is gone, and the second test of combo makes that a
        // failure.
        ASSERT_TRUE(serveEventsUntil([combo] { return !combo || combo->count() > 0; }, 5000) && combo);
        // Asks whether the box would show if the frame were shown, so the frame itself need not be
        // on screen.
        ASSERT_TRUE(combo->isVisibleTo(frame));
        EXPECT_GE(combo->width(), combo->sizeHint().width()) << combo->currentText().toStdString();
    }
}

} // namespace
