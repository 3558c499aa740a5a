// The filter rows: which parts a row shows for its node and mode, the texts
// they carry, shrinking of long labels and the hover state.
#include "BaseForm.h"
#include "FilterTestSupport.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QTest>

namespace filtertest {
namespace {

// Each test starts with a 900 by 400 list on a form that is not yet shown. The list has its
// criteria and value type texts but no rows; those come from Load, which a test calls before it
// asks for a Row.
class RowTest : public FilterTest {
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        host.resize(900, 400);
        list = new TFilterNestedList(&host);
        list->resize(900, 400);
        TFilterStringList criteria;
        // The number stored with a text is the criteria number a condition carries: Cond("a", 1,
        // "1") shows "equals", and Range, which uses 19, shows "is between".
        criteria.AddObject(QStringLiteral("equals"), 1);
        criteria.AddObject(QStringLiteral("is between"), 19);
        list->UpdateFilterCriteriaList(criteria);
        TFilterStringList valueTypes;
        valueTypes.AddObject(QStringLiteral("Number"), fvtNumber);
        list->UpdateFilterValueTypeList(valueTypes);
    }

    void Load(const std::vector<Spec> &specs, TFilterMode mode = fmNormalFilter, TCCConnType conn = ccSQLITE)
    {
        // Mode, connection and filter handle are all set before LoadListData, so the rows are made
        // from the values of this call and not from those of an earlier Load.
        list->FilterMode = mode;
        list->ConnType = conn;
        list->CMFiltersHandle = NewFilterList(specs);
        list->LoadListData();
    }

    TFilterNestedListRow *Row(int index) const
    {
        // The cast is not checked at run time. The index counts display rows, where a group takes
        // one row to open and one to close, so it differs from the node's position.
        return static_cast<TFilterNestedListRow *>(list->DisplayRows().at(index));
    }
    // The mouse coming onto a part of a row, and going off it.
    static void enter(QWidget *part)
    {
        // The event carries the same point in part, window and screen coordinates. sendEvent runs
        // the handler before it returns and needs no shown window, so callers can check the result
        // on the next line.
        QEnterEvent event(QPointF(1, 1), part->mapTo(part->window(), QPointF(1, 1)), part->mapToGlobal(QPointF(1, 1)));
        QApplication::sendEvent(part, &event);
    }
    static void leave(QWidget *part)
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(part, &event);
    }
    // A click on a part of a row, as the user makes it.
    static void clickOn(QWidget *part)
    {
        // This needs the whole window shown, so tests that click call host.show() first. A failed
        // ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(part->isVisible());
        QTest::mouseClick(part, Qt::LeftButton, {}, QPoint(2, part->height() / 2));
    }

    // The parts a row shows, in reading order, with their texts.
    static QString Parts(TFilterNestedListRow *row)
    {
        QStringList parts;
        // isVisibleTo tells whether the part would show if the row did. Plain isVisible would be
        // false for every part here, because the parameterized cases never show the host.
        if (row->EnableCheckBox()->isVisibleTo(row))
            parts.append(QStringLiteral("[x]"));
        QList<QLabel *> labels = {row->NegateLabel(),      row->TagGroupLabel(),        row->OpenBracketLabel(),
                                  row->CloseBracketLabel(), row->FieldNameLabel(),       row->FilterCriteriaLabel(),
                                  row->Value1Label(),       row->ValueSeparatorLabel(),  row->Value2Label(),
                                  row->FilterValueTypeLabel(), row->DynamicDateTimeLabel(),
                                  row->FilterOperatorLabel(), row->EmptyHintsLabel()};
        // Sorting by x makes the expected string check the layout as well as the texts, whatever
        // the order of the list above. Hidden labels are sorted too and dropped in the loop. The
        // box mark is put first and the plus marks last, wherever they sit.
        std::sort(labels.begin(), labels.end(), [](QLabel *a, QLabel *b) { return a->x() < b->x(); });
        for (QLabel *label : labels)
            if (label->isVisibleTo(row))
                parts.append(label->text().trimmed());
        if (row->AddImageShown())
            parts.append(QStringLiteral("+"));
        if (row->AddBracketImageShown())
            parts.append(QStringLiteral("+()"));
        return parts.join(QLatin1Char('|'));
    }

    TBaseForm host;
    TFilterNestedList *list = nullptr; // owned by host
};

struct PartsCase {
    // GoogleTest uses this as the last part of the test's name, so it must be unique in the table
    // and hold only letters, digits and underscores.
    const char *name;
    std::vector<Spec> specs;
    TFilterMode mode;
    TCCConnType conn;
    // An index into the display rows. For a group holding a, followed by b, the rows are 0 for the
    // opening bracket, 1 for a, 2 for the closing bracket and 3 for b, which is why
    // CloseOfNotLastGroup asks for 2.
    int row;
    const char *parts;
};

class RowParts : public RowTest, public ::testing::WithParamInterface<PartsCase> {};

TEST_P(RowParts, ShowWhatTheNodeSays)
{
    Load(GetParam().specs, GetParam().mode, GetParam().conn);
    EXPECT_EQ(Parts(Row(GetParam().row)), QString::fromUtf8(GetParam().parts));
}

Spec Negated(Spec spec)
{
    spec.Negate = true;
    return spec;
}

Spec Range(const QString &field, const QString &low, const QString &high)
{
    // Criteria 19 is the one that takes two values, so the high end goes into Value2. The value
    // type is seen only in the MongoDB case, as "[Number]".
    Spec spec = Cond(field, 19, low, DatasetFieldTypeInt);
    spec.Value2 = high;
    spec.ValueType = fvtNumber;
    return spec;
}

Spec Tagged(std::vector<Spec> children)
{
    Spec group = Group(std::move(children));
    // The tag and the field differ only in case, so the expected "region|Region" tells which of
    // the two labels comes first.
    group.TagGroup = QStringLiteral("Region");
    group.Field = QStringLiteral("region");
    return group;
}

Spec Relative()
{
    // No dynamic date is set here and the value is empty. The "Month to Date" in the expected
    // parts is what a date condition shows when left like this.
    Spec spec = Cond("born", 0, "", DatasetFieldTypeDate);
    return spec;
}

// The operator belongs to the gap after a node. With a and b, row 0 ends in "and" and has no plus
// marks, while a last condition has the marks and no operator, even when it carries foOr as in
// LastInGroupAddsNoOperator. The negated range on MongoDB shows no NOT, and the child of a tagged
// group leaves out field and criteria, giving "1|-|5".
INSTANTIATE_TEST_SUITE_P(
    Cases, RowParts,
    ::testing::Values(
        PartsCase{"NewCondition", {Cond("", 1)}, fmNormalFilter, ccSQLITE, 0, "[x]|<?>|equals|<?>|+|+()"},
        PartsCase{"NotLastShowsOperator", {Negated(Cond("a", 1, "1")), Cond("b", 1)}, fmNormalFilter, ccSQLITE, 0,
                  "[x]|NOT|a|equals|1|and"},
        PartsCase{"RelativeDate", {Relative()}, fmNormalFilter, ccSQLITE, 0, "[x]|born|=|Month to Date|+|+()"},
        PartsCase{"CloseOfNotLastGroup", {Group({Cond("a", 1, "1")}), Cond("b", 1)}, fmNormalFilter, ccSQLITE, 2,
                  ")|and"},
        PartsCase{"LastInGroupAddsNoOperator", {Group({Cond("a", 1, "1", DatasetFieldTypeString, foOr)})},
                  fmNormalFilter, ccSQLITE, 1, "[x]|a|equals|1|+|+()"},
        PartsCase{"MongoShowsTypeAndNoNot", {Negated(Range("n", "1", "5"))}, fmNormalFilter, ccMONGODB, 0,
                  "[x]|n|is between|1|5|[Number]|+|+()"},
        PartsCase{"DisplayModeHasNoOperatorsOrBrackets", {Cond("a", 1, "1"), Cond("b", 1, "2")},
                  fmChartsDisplayFilter, ccSQLITE, 1, "[x]|b|equals|2|+"},
        PartsCase{"TaggedGroupOpenRow", {Tagged({Range("n", "1", "5")})}, fmNormalFilter, ccSQLITE, 0,
                  "[x]|region|Region|("},
        PartsCase{"TaggedChildShowsValuesOnly", {Tagged({Range("n", "1", "5")})}, fmNormalFilter, ccSQLITE, 1,
                  "[x]|1|-|5"},
        PartsCase{"EmptyFilter", {}, fmNormalFilter, ccSQLITE, 0,
                  "Click \"+\" to add filter criteria|+|+()"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RowTest, ADisabledGroupGreysItsRowsAndDisablesTheChildrensBoxes)
{
    // The false switches off the group, not the condition in it, so the grey text and the disabled
    // box of the child come from its parent.
    Load({Group({Cond("a", 1, "1")}, false)});
    TFilterNestedListRow *open = Row(0);
    TFilterNestedListRow *child = Row(1);
    // The group's box is unchecked but still usable, since it is the way to switch the group on
    // again.
    EXPECT_TRUE(open->EnableCheckBox()->isEnabled());
    EXPECT_FALSE(open->EnableCheckBox()->isChecked());
    EXPECT_FALSE(child->EnableCheckBox()->isEnabled());
    EXPECT_EQ(ControlFontColor(child->Value1Label()), list->DisableColor());
}

TEST_F(RowTest, AWarningShowsOnlyWhileEnabled)
{
    Load({Cond("a", 1, "1"), Cond("b", 1, "2")});
    // The three lists are matched by position: a gets the text "gone" and true, b an empty text
    // and false.
    list->UpdateFieldWarnings({QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("gone"), QString()},
                              {true, false});
    EXPECT_TRUE(Row(0)->WarningImage()->isVisibleTo(Row(0)));
    EXPECT_EQ(ControlFontColor(Row(0)->FieldNameLabel()), TColor(0x241CED));
    EXPECT_FALSE(Row(1)->WarningImage()->isVisibleTo(Row(1)));
    // The toggle works on the selection, so the row has to be selected first. Row(0) is looked up
    // again for each check, which also holds if the toggle rebuilds the rows.
    list->SelectRow(Row(0));
    list->ToggleEnableSelected();
    EXPECT_FALSE(Row(0)->WarningImage()->isVisibleTo(Row(0)));
}

TEST_F(RowTest, ANarrowRowShrinksTheSecondValueFirstAndNeverBelowAnEllipsis)
{
    const QString longText(20, QLatin1Char('w'));
    // Qt holds back resize events for hidden widgets. The host must be visible for the
    // list->resize calls below to lay out the row at once.
    host.show();
    Load({Range(longText, longText, longText)});
    TFilterNestedListRow *row = Row(0);
    // An unshortened label is as wide as its text plus 2 pixels. Field and both values share one
    // text, so this width and the minimum apply to all three labels.
    const int full = row->Value1Label()->fontMetrics().horizontalAdvance(longText) + 2;
    const int minimum = row->Value1Label()->fontMetrics().horizontalAdvance(QStringLiteral("a..."));
    // The later comparisons mean something only if nothing is shortened at the starting width of
    // 900.
    ASSERT_EQ(row->Value2Label()->width(), full);
    EXPECT_TRUE(row->Value2Label()->toolTip().isEmpty());

    // Just too narrow for the content and the right panel: only the second
    // value gives way.
    list->resize(row->ActualWidth(), 400);
    // The list is now as wide as the row's content alone, so the room for the right panel has to
    // come out of the labels. Staying between minimum and full shows that the label gives up only
    // what is needed.
    EXPECT_LT(row->Value2Label()->width(), full);
    EXPECT_GT(row->Value2Label()->width(), minimum);
    EXPECT_EQ(row->Value1Label()->width(), full);
    EXPECT_EQ(row->Value2Label()->toolTip(), longText);

    // At 150 pixels the labels have all reached the minimum, the width of "a...", and stop there
    // instead of shrinking to nothing.
    list->resize(150, 400);
    for (QLabel *label : {row->Value2Label(), row->Value1Label(), row->FieldNameLabel()})
        EXPECT_EQ(label->width(), minimum);
    // The labels to the right follow the shrunk ones.
    EXPECT_EQ(row->Value2Label()->x(), row->Value1Label()->x() + row->Value1Label()->width() + 5);
    // Either form of ellipsis passes, the single character U+2026 or three dots.
    EXPECT_TRUE(row->Value2Label()->text().endsWith(QChar(0x2026)) || row->Value2Label()->text().endsWith(QStringLiteral("...")));
}

TEST_F(RowTest, HoverShowsTheDeletePictureOnDeletableRowsOnly)
{
    Load({Cond("a", 1, "1")});
    TFilterNestedListRow *row = Row(0);
    enter(row);
    // Visibility is asked relative to the right panel, as the form is not shown in this test.
    EXPECT_TRUE(row->DeleteImage()->isVisibleTo(row->RowRightPanel()));
    EXPECT_EQ(row->BackgroundColor(), TColor(0xFFF9F3));
    leave(row);
    EXPECT_FALSE(row->DeleteImage()->isVisibleTo(row->RowRightPanel()));
    EXPECT_EQ(row->BackgroundColor(), clWindow);

    // An empty filter still has one row, the hint with its plus marks. It has no condition to
    // delete, so hovering must not bring up the delete picture.
    Load({});
    TFilterNestedListRow *addRow = Row(0);
    enter(addRow->AddImage());
    EXPECT_FALSE(addRow->DeleteImage()->isVisibleTo(addRow->RowRightPanel()));
    // The PictureName property tells which picture is set without comparing pixels.
    EXPECT_EQ(addRow->AddImage()->property("PictureName").toString(), QStringLiteral("BTN_FILTER_ADD_HOVER"));
    leave(addRow->AddImage());
    EXPECT_EQ(addRow->AddImage()->property("PictureName").toString(), QStringLiteral("BTN_FILTER_ADD"));
}

// The mouse on a condition's blank part shows the delete picture, a picture
// that is there to see, wherever the list sits: on a window from the start,
// put on one after its rows were laid out, or on a plain widget. A click on
// it deletes the condition; the mouse off the row hides it.
TEST_F(RowTest, TheMouseOverARowShowsTheDeletePictureItsClickDeletes)
{
    enum class Holder { Form, FormLater, PlainWidget };
    struct Case {
        const char *name;
        Holder holder;
    } const cases[] = {
        {"a list on a window", Holder::Form},
        {"a list put on a window after its rows were laid out", Holder::FormLater},
        {"a list on a widget that is no window of the program", Holder::PlainWidget},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget plain;
        QWidget *top = c.holder == Holder::PlainWidget ? &plain : static_cast<QWidget *>(&host);
        top->resize(900, 400);
        if (c.holder != Holder::Form) {
            delete list;
            // The later case starts with no parent, so its rows are laid out before the list has
            // any window. The new list lacks the texts given in SetUp, so the one criteria used
            // here is registered again.
            list = new TFilterNestedList(c.holder == Holder::PlainWidget ? &plain : nullptr);
            list->resize(900, 400);
            TFilterStringList criteria;
            criteria.AddObject(QStringLiteral("equals"), 1);
            list->UpdateFilterCriteriaList(criteria);
        }
        Load({Cond("a", 1, "1"), Cond("b", 1, "2")});
        if (c.holder == Holder::FormLater) {
            list->setParent(&host);
            // setParent hides a widget, so the list has to be shown again explicitly.
            list->show();
        }
        top->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
        TFilterNestedListRow *row = Row(0);
        QLabel *picture = row->DeleteImage();
        // Away from the row first, then onto its blank part between the
        // last text and the right strip.
        QTest::mouseMove(top, QPoint(5, top->height() - 5));
        EXPECT_FALSE(picture->isVisible());
        // The point lies halfway between the end of the content and the right panel: with content
        // ending at 300 and the panel at 800 it would be 550.
        const QPoint blank((row->ActualWidth() + row->RowRightPanel()->x()) / 2, row->height() / 2);
        // Without a gap the point would fall on a label or on the panel, and the blank part would
        // not be tested.
        ASSERT_LT(row->ActualWidth(), row->RowRightPanel()->x());
        QTest::mouseMove(row, blank);
        EXPECT_TRUE(picture->isVisible());
        EXPECT_FALSE(picture->pixmap().isNull()) << "the picture is there to see";
        EXPECT_EQ(row->BackgroundColor(), TColor(0xFFF9F3));
        // Over a label and back to the blank part: still on the row.
        QTest::mouseMove(row->FieldNameLabel(), QPoint(2, 2));
        QTest::mouseMove(row, blank);
        EXPECT_TRUE(picture->isVisible());
        QTest::mouseMove(top, QPoint(5, top->height() - 5));
        EXPECT_FALSE(picture->isVisible()) << "off the row the picture hides";
        EXPECT_EQ(row->BackgroundColor(), clWindow);

        // The last move took the mouse off the row and hid the picture, so the row is entered
        // again before the mouse goes on to the picture. After the click neither row nor picture
        // is used, since deleting the condition can take them with it.
        QTest::mouseMove(row, blank);
        QTest::mouseMove(picture, picture->rect().center());
        QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, picture->rect().center());
        ASSERT_EQ(list->FilterRootNode()->ChildNodesCount(), 1);
        EXPECT_EQ(list->FilterRootNode()->ChildAt(0)->FieldName, QStringLiteral("b"));
        // The host serves two of the cases, so it is hidden again before the next one shows its
        // window.
        top->hide();
        if (c.holder != Holder::Form) {
            // The list must go before plain, which would delete it as its child at the end of this
            // pass and leave the pointer dangling. The new list gives the next pass, or the
            // fixture, a valid one.
            delete list;
            list = new TFilterNestedList(&host);
        }
    }
}

TEST_F(RowTest, RowClicksChangeTheNodeThroughTheList)
{
    Load({Negated(Cond("a", 1, "1")), Cond("b", 1, "2")});
    host.show();
    // This pointer is kept over three clicks, so the test relies on operator, NOT and box changing
    // the node without replacing its row.
    TFilterNestedListRow *row = Row(0);
    clickOn(row->FilterOperatorLabel());
    EXPECT_EQ(row->FilterNode()->FilterOperator, foOr);
    EXPECT_EQ(row->FilterOperatorLabel()->text(), QStringLiteral("or"));
    clickOn(row->NegateLabel());
    EXPECT_FALSE(row->FilterNode()->Negate);
    clickOn(row->EnableCheckBox());
    EXPECT_FALSE(row->FilterNode()->Enable());
    EXPECT_TRUE(list->NestedListChanged());
    // The picture shows while the mouse is on the row.
    enter(Row(1));
    clickOn(Row(1)->AddBracketImage());
    // The click on the last row adds a third node after a and b, a group that already holds one
    // child.
    EXPECT_EQ(list->FilterRootNode()->ChildNodesCount(), 3);
    EXPECT_EQ(list->FilterRootNode()->ChildAt(2)->FilterCriteria, FilterCriteria::Group);
    EXPECT_EQ(list->FilterRootNode()->ChildAt(2)->ChildNodesCount(), 1);
}

} // namespace
} // namespace filtertest
