// The menus and popups behind a filter row's links: the criterion menu with
// its relative-date presets and the switch to and from a custom expression,
// the document type menu and the field popup.
#include "BaseForm.h"
#include "FilterTestSupport.h"
#include "PopupEditForms.h"

#include <QPointer>
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

namespace filtertest {
namespace {

// Criterion numbers used twice: as the objects of the criteria list filled in SetUp and as the
// values expected in the nodes.
constexpr qint32 RelativeDate = 0;
constexpr qint32 Between = 19;
constexpr qint32 Custom = FilterCriteria::CustomExpression;

// Records the value requests of the rows in place of opening the popup.
class RecordingFilterList : public TFilterNestedList
{
public:
    // Holds the fixture's list by reference, so that list has to outlive this object; TearDown
    // sees to it.
    RecordingFilterList(QWidget *AOwner, QList<int> &ARequests) : TFilterNestedList(AOwner), requests(ARequests) {}
    // Keeps the type alone and does not call the base class, so no editor opens during a test.
    void PopupValueEdit(TFilterNestedListRow *, int type, const QPoint &) override { requests.append(type); }
    QList<int> &requests;
};

// Fixture for one list with the criteria, document types and presets its menus are built from.
// Tests call a row's click handlers, read the menu that opens as text and trigger its entries;
// value editors are recorded and not opened.
class FilterRowMenuTest : public FilterTest {
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        host.resize(900, 400);
        list = new RecordingFilterList(&host, valueEditRequests);
        list->resize(900, 400);
        // The criterion menu shows these captions in this order, so the expected texts further
        // down depend on it.
        TFilterStringList criteria;
        criteria.AddObject(QStringLiteral("relative"), RelativeDate);
        criteria.AddObject(QStringLiteral("equals"), 1);
        criteria.AddObject(QStringLiteral("is"), FilterCriteria::Is);
        criteria.AddObject(QStringLiteral("is between"), Between);
        criteria.AddObject(QStringLiteral("type is"), FilterCriteria::TypeIs);
        criteria.AddObject(QStringLiteral("type is not"), FilterCriteria::TypeIsNot);
        criteria.AddObject(QStringLiteral("custom"), Custom);
        list->UpdateFilterCriteriaList(criteria);
        list->MongoFieldTypeList().AddObject(QStringLiteral("double"), 1);
        list->MongoFieldTypeList().AddObject(QStringLiteral("string"), 2);
        list->MongoFieldTypeList().AddObject(QStringLiteral("object"), 3);
        // A reference to the list's own presets. The separators seen in the menus are not entries
        // here: the menu puts them after "Year to Date" and before "Customize".
        TFilterStringList &presets = list->FeaturedDynamicDateTimeList();
        presets.AddObject(QStringLiteral("Month to Date"), FeaturedDynamicDateTimeMonthToDate);
        presets.AddObject(QStringLiteral("Year to Date"), FeaturedDynamicDateTimeYearToDate);
        presets.AddObject(QStringLiteral("Today"), FeaturedDynamicDateTimeToday);
        presets.AddObject(QStringLiteral("Past 3 Years"), FeaturedDynamicDateTimePast3Years);
        presets.AddObject(QStringLiteral("Customize"), FeaturedDynamicDateTimeCustomize);
    }

    void TearDown() override
    {
        // Deleted here and not left to host: members go in reverse order, so valueEditRequests
        // would be gone before host deleted the list that refers to it. Deleting a child also
        // takes it off its parent, so host does not delete it again.
        delete list;
        FilterTest::TearDown();
    }

    TFilterNestedListRow *Load(const std::vector<Spec> &specs, TCCConnType conn = ccSQLITE)
    {
        // Set before loading, so the row finds the database in place when it is built.
        list->ConnType = conn;
        list->CMFiltersHandle = NewFilterList(specs);
        list->LoadListData();
        return static_cast<TFilterNestedListRow *>(list->DisplayRows().at(0));
    }

    // A menu as text: "caption" per item, "*" when checked, ">" followed by
    // the submenu in braces, "-" for a separator.
    static QString Describe(const QMenu *menu)
    {
        // Goes down into submenus; a checked entry with a submenu of b and c reads "a*>{b|c}".
        QStringList items;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator()) {
                items.append(QStringLiteral("-"));
                continue;
            }
            QString text = action->text();
            if (action->isChecked())
                text += QLatin1Char('*');
            if (action->menu())
                text += QStringLiteral(">{") + Describe(action->menu()) + QLatin1Char('}');
            items.append(text);
        }
        return items.join(QLatin1Char('|'));
    }

    static QAction *Find(const QMenu *menu, const QString &caption)
    {
        // Looks in depth: an entry comes before its own submenu, and that submenu before the
        // entries after it. "Today" is thus found inside "relative". Gives null when the caption
        // is nowhere.
        for (QAction *action : menu->actions()) {
            if (action->text() == caption)
                return action;
            if (action->menu())
                if (QAction *inner = Find(action->menu(), caption))
                    return inner;
        }
        return nullptr;
    }

    // Opens the criterion menu and picks an entry, as a user would.
    void PickCriterion(TFilterNestedListRow *row, const QString &caption)
    {
        row->FilterCriteriaLabelClick();
        QMenu *menu = row->SelectionPopupMenu();
        QAction *action = Find(menu, caption);
        // In a helper this leaves the helper and not the test, which goes on with the row
        // unchanged and fails in its own checks.
        ASSERT_NE(action, nullptr) << caption.toStdString();
        // trigger() runs the action without closing the popup, so the menu is hidden by hand.
        menu->hide();
        action->trigger();
    }

    TBaseForm host;
    TFilterNestedList *list = nullptr;
    // The types asked for in the order of the calls; empty means that no value editor was wanted.
    QList<int> valueEditRequests;
};

// A field type and the criterion menu expected for it, in the notation of Describe. The menu is
// kept as a bare pointer, so its text has to outlive the case.
struct CriteriaMenuCase {
    const char *name;
    TCMDatasetFieldType type;
    const char *menu;
};

// Found by GoogleTest through the argument's type, so a failing case is printed by name and not as
// raw bytes.
void PrintTo(const CriteriaMenuCase &c, std::ostream *out) { *out << c.name; }

class FilterCriteriaMenu : public FilterRowMenuTest, public ::testing::WithParamInterface<CriteriaMenuCase> {};

TEST_P(FilterCriteriaMenu, OffersRelativeDatesOnlyForDateAndTimeFields)
{
    // Criterion 1 is "equals" in this fixture's list, hence the check mark in "equals*".
    TFilterNestedListRow *row = Load({Cond("f", 1, "x", GetParam().type)});
    row->FilterCriteriaLabelClick();
    EXPECT_EQ(Describe(row->SelectionPopupMenu()), QString::fromUtf8(GetParam().menu));
    row->SelectionPopupMenu()->hide();
}

constexpr const char *RestOfMenu = "equals*|is|is between|type is|type is not|custom";
// The cases keep the c_str() of this string, so it has to live as long as they do and must not
// change. It is the menu for dates: "relative" with the presets below it, a separator, then what
// the other types get.
const std::string WithPresets = std::string("relative>{Month to Date|Year to Date|-|Today|Past 3 Years|-|Customize}|-|") +
                                RestOfMenu;

// Five date and time types get the presets. For text and numbers the "relative" entry goes
// together with the separator behind it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterCriteriaMenu,
    ::testing::Values(CriteriaMenuCase{"Date", DatasetFieldTypeDate, WithPresets.c_str()},
                      CriteriaMenuCase{"Time", DatasetFieldTypeTime, WithPresets.c_str()},
                      CriteriaMenuCase{"TimeWithZone", DatasetFieldTypeTimeWithTimeZone, WithPresets.c_str()},
                      CriteriaMenuCase{"DateTime", DatasetFieldTypeDateTime, WithPresets.c_str()},
                      CriteriaMenuCase{"DateTimeWithZone", DatasetFieldTypeDateTimeWithTimeZone, WithPresets.c_str()},
                      CriteriaMenuCase{"Text", DatasetFieldTypeString, RestOfMenu},
                      CriteriaMenuCase{"Number", DatasetFieldTypeInt, RestOfMenu}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FilterRowMenuTest, ChoosingTheCurrentCriterionChangesNothingAndAnotherOneSetsIt)
{
    TFilterNestedListRow *row = Load({Cond("unit_price", 1, "100", DatasetFieldTypeDouble)});
    // Picks the entry that is checked already. That is no edit: the value stays and the list is
    // not marked.
    PickCriterion(row, QStringLiteral("equals"));
    EXPECT_FALSE(list->NestedListChanged());
    EXPECT_EQ(row->FilterNode()->Value1, QStringLiteral("100"));

    // This criterion takes two values, so the label of the second one appears. The first keeps its
    // "100", and no editor is opened for either.
    PickCriterion(row, QStringLiteral("is between"));
    EXPECT_EQ(row->FilterNode()->FilterCriteria, Between);
    EXPECT_EQ(row->FilterNode()->FilterCriteriaString, QStringLiteral("is between"));
    EXPECT_EQ(row->FilterCriteriaLabel()->text(), QStringLiteral("is between"));
    EXPECT_TRUE(row->Value2Label()->isVisibleTo(row));
    EXPECT_EQ(row->FilterNode()->Value1, QStringLiteral("100"));
    EXPECT_TRUE(list->NestedListChanged());
    EXPECT_TRUE(valueEditRequests.isEmpty());
}

TEST_F(FilterRowMenuTest, TypeCriteriaSetAndClearTheFirstValueAndOpenTheTypeMenu)
{
    TFilterNestedListRow *row = Load({Cond("doc", 1, "abc")}, ccMONGODB);
    // "abc" names no document type, so it gives way to "string".
    PickCriterion(row, QStringLiteral("type is"));
    EXPECT_EQ(row->FilterNode()->Value1, QStringLiteral("string"));

    // Between the two type criteria the chosen type stays.
    row->FilterNode()->Value1 = QStringLiteral("object");
    PickCriterion(row, QStringLiteral("type is not"));
    EXPECT_EQ(row->FilterNode()->Value1, QStringLiteral("object"));

    // Under a type criterion the first value is chosen and not typed: its label opens the type
    // menu, with the present type checked, in place of the value editor.
    row->Value1LabelClick();
    EXPECT_TRUE(valueEditRequests.isEmpty());
    QMenu *menu = row->SelectionPopupMenu();
    EXPECT_EQ(Describe(menu), QStringLiteral("double|string|object*"));
    menu->hide();
    Find(menu, QStringLiteral("double"))->trigger();
    EXPECT_EQ(row->FilterNode()->Value1, QStringLiteral("double"));
    EXPECT_EQ(row->Value1Label()->text(), QStringLiteral("double"));

    // Leaving the type criteria empties the value, since a type's name is nothing to compare a
    // field with.
    PickCriterion(row, QStringLiteral("equals"));
    EXPECT_TRUE(row->FilterNode()->Value1.isEmpty());
}

TEST_F(FilterRowMenuTest, TheCustomExpressionTakesTheConditionsScriptAndGivesItBack)
{
    // Works in two steps: the source hands out an event, and the event gets the condition's handle
    // and returns the script. For unit_price and 100 this one gives "unit_price = 100".
    list->ObtainFilterScriptSource = [] {
        return TObtainFilterScriptEvent([](void *filterHandle) {
            TCMFilter filter;
            filter.FCCHandle = filterHandle;
            TCMAccessBracket bracket(filter, TCMAccessBracket::Read);
            return filter.FieldName() + QStringLiteral(" = ") + filter.Value1();
        });
    };
    QStringList parsed;
    // Differs from the loaded condition in field, criterion, type and value, so the checks can
    // tell which of the four are taken over.
    void *parsedList = NewFilterList({Cond("n", Between, "1", DatasetFieldTypeInt)});
    // A stand for a parser: it notes the script it is given and answers with the prepared
    // condition, whatever the script says.
    list->CreateFilterFromFilterScriptSource = [&] {
        return TCreateFilterFromFilterScriptEvent([&](const QString &script) {
            parsed.append(script);
            TCMFilters filters;
            filters.FCCHandle = parsedList;
            TCMAccessBracket bracket(filters, TCMAccessBracket::Read);
            return filters.GetFilter(0);
        });
    };
    TFilterNestedListRow *row = Load({Cond("unit_price", 1, "100", DatasetFieldTypeDouble)});
    // The condition's script becomes the first value, and the value editor is asked for at once,
    // so that the user can go on from that text.
    PickCriterion(row, QStringLiteral("custom"));
    EXPECT_EQ(row->FilterNode()->FilterCriteria, Custom);
    EXPECT_EQ(row->FilterNode()->Value1, QStringLiteral("unit_price = 100"));
    EXPECT_EQ(row->Value1Label()->text(), QStringLiteral("unit_price = 100"));
    EXPECT_EQ(valueEditRequests, QList<int>{EditValueTypeValue1});

    // On the way back the expression goes to the parser once, and the field, its type and the
    // value come from the result.
    PickCriterion(row, QStringLiteral("equals"));
    EXPECT_EQ(parsed, QStringList{QStringLiteral("unit_price = 100")});
    EXPECT_EQ(row->FilterNode()->FieldName, QStringLiteral("n"));
    EXPECT_EQ(row->FilterNode()->FieldType, DatasetFieldTypeInt);
    EXPECT_EQ(row->FilterNode()->Value1, QStringLiteral("1"));
    // The chosen criterion wins over the parsed one.
    EXPECT_EQ(row->FilterNode()->FilterCriteria, 1);
    EXPECT_EQ(row->FilterNode()->FilterCriteriaString, QStringLiteral("equals"));
}

TEST_F(FilterRowMenuTest, WithoutScriptEventsTheCustomExpressionStartsEmptyAndLeavesOnlyTheCriterion)
{
    TFilterNestedListRow *row = Load({Cond("a", 1, "1")});
    // No source for a script is set here, so the old value "1" is dropped and the expression
    // starts empty. The editor is asked for all the same.
    PickCriterion(row, QStringLiteral("custom"));
    EXPECT_EQ(row->FilterNode()->FilterCriteria, Custom);
    EXPECT_TRUE(row->FilterNode()->Value1.isEmpty());
    EXPECT_EQ(valueEditRequests.size(), 1);

    row->FilterNode()->Value1 = QStringLiteral("[a] > 3");
    // There is nobody to parse the expression, so its text stays as the value and the field stays
    // a.
    PickCriterion(row, QStringLiteral("equals"));
    EXPECT_EQ(row->FilterNode()->FilterCriteria, 1);
    EXPECT_EQ(row->FilterNode()->Value1, QStringLiteral("[a] > 3"));
    EXPECT_EQ(row->FilterNode()->FieldName, QStringLiteral("a"));
}

TEST_F(FilterRowMenuTest, APresetMakesARelativeDateAndCustomizeOpensTheEditorInstead)
{
    TFilterNestedListRow *row = Load({Cond("born", 1, "2020-01-01", DatasetFieldTypeDate)});
    // Opens the editor and changes nothing by itself: the criterion is still 1 afterwards.
    PickCriterion(row, QStringLiteral("Customize"));
    EXPECT_EQ(row->FilterNode()->FilterCriteria, 1);
    EXPECT_EQ(valueEditRequests, QList<int>{EditValueTypeValue1});

    PickCriterion(row, QStringLiteral("Today"));
    TFilterNestedListDataNode *node = row->FilterNode();
    // The preset replaces the criterion by the relative one and leaves its caption empty; the row
    // then shows " = " followed by the preset's name.
    EXPECT_EQ(node->FilterCriteria, RelativeDate);
    EXPECT_TRUE(node->FilterCriteriaString.isEmpty());
    EXPECT_EQ(node->DynamicDateTime, DynamicDateTimeToday);
    EXPECT_EQ(node->DynamicDateTimeDisplay, QStringLiteral("Today"));
    EXPECT_EQ(row->FilterCriteriaLabel()->text(), QStringLiteral(" = "));
    EXPECT_TRUE(row->DynamicDateTimeLabel()->isVisibleTo(row));
    EXPECT_EQ(row->DynamicDateTimeLabel()->text(), QStringLiteral("Today"));
    EXPECT_TRUE(list->NestedListChanged());

    // While the text is a preset the label opens the presets ...
    row->DynamicDateTimeLabelClick();
    // The same presets as in the criterion menu, but at the top level and not below "relative".
    EXPECT_EQ(Describe(row->SelectionPopupMenu()),
              QStringLiteral("Month to Date|Year to Date|-|Today|Past 3 Years|-|Customize"));
    row->SelectionPopupMenu()->hide();
    // Still the one request made by "Customize"; neither the preset nor its menu has added
    // another.
    EXPECT_EQ(valueEditRequests.size(), 1);
    // ... otherwise the relative-date editor.
    node->DynamicDateTimeDisplay = QStringLiteral("Last 7 Days");
    // "Last 7 Days" is none of the presets, so this click asks for the editor and the count goes
    // from 1 to 2.
    row->DynamicDateTimeLabelClick();
    EXPECT_EQ(valueEditRequests.size(), 2);
}

// Adds three fields to the list, two of text and one number, and helpers that open the field popup
// and look up its entries by name.
class FilterFieldPopupTest : public FilterRowMenuTest {
protected:
    void SetUp() override
    {
        FilterRowMenuTest::SetUp();
        list->FieldNameList().AddObject(QStringLiteral("name"), DatasetFieldTypeString);
        list->FieldNameList().AddObject(QStringLiteral("unit_price"), DatasetFieldTypeDouble);
        list->FieldNameList().AddObject(QStringLiteral("city"), DatasetFieldTypeString);
    }

    TVirtualTreeForm *OpenPopup(TFilterNestedListRow *row)
    {
        row->FieldNameLabelClick();
        const QList<TVirtualTreeForm *> popups = row->findChildren<TVirtualTreeForm *>();
        // A popup closed earlier may still be among the row's children until its deletion is
        // carried out, so the last one, the newest, is taken.
        return popups.isEmpty() ? nullptr : popups.last();
    }

    static QStringList Items(const TVirtualTreeForm *popup)
    {
        // Takes in the entries a search has hidden, as it does not look at their visibility.
        QStringList items;
        for (int i = 0; i < popup->vtValue->topLevelItemCount(); ++i)
            items.append(TVirtualTreeForm::NodeObject(popup->vtValue->topLevelItem(i))->Name);
        return items;
    }

    // The popup's entry with the caption.
    static TVTItemNodeObject *Entry(const TVirtualTreeForm *popup, const QString &caption)
    {
        // The object found belongs to the popup's tree, so it is used while the popup exists. Null
        // when no entry has the caption.
        for (int i = 0; i < popup->vtValue->topLevelItemCount(); ++i) {
            TVTItemNodeObject *object = TVirtualTreeForm::NodeObject(popup->vtValue->topLevelItem(i));
            if (object->Name == caption)
                return object;
        }
        return nullptr;
    }
};

TEST_F(FilterFieldPopupTest, ListsTheFieldsAfterTheCustomEntryWithTheCurrentOneSelected)
{
    // Set before the popup opens, as this is what puts "[Custom]" in front of the fields.
    list->AllowCustomFieldName = true;
    TFilterNestedListRow *row = Load({Cond("unit_price", 1, "100", DatasetFieldTypeDouble)});
    TVirtualTreeForm *popup = OpenPopup(row);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Items(popup), (QStringList{QStringLiteral("[Custom]"), QStringLiteral("name"),
                                         QStringLiteral("unit_price"), QStringLiteral("city")}));
    // The entry is told by its value and not by its caption, which a real field might have too.
    EXPECT_EQ(static_cast<TPopupEditVTItemNodeObject *>(Entry(popup, QStringLiteral("[Custom]")))->Value,
              TFilterNestedListRow::CustomFieldValue);
    ASSERT_NE(popup->SelectedNode(), nullptr);
    EXPECT_EQ(TVirtualTreeForm::NodeObject(popup->SelectedNode())->Name, QStringLiteral("unit_price"));
    EXPECT_EQ(popup->edValue->text(), QStringLiteral("unit_price"));

    // The popup reopens at the size it was closed with.
    popup->resize(333, 222);
    popup->close();
    EXPECT_EQ(list->FieldNameFormSize, QSize(333, 222));
    // Closing leaves the popup to be deleted later. Delivering these events clears it away, so the
    // popup found next is a new one and its size comes from the list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TVirtualTreeForm *again = OpenPopup(row);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->FormRestoreSize(), QSize(333, 222));
    again->close();
}

// The popup hangs from the link's bottom-left corner and its search box and
// list start right there: no band of hidden editors' margins above them.
TEST_F(FilterFieldPopupTest, OpensRightUnderTheFieldLink)
{
    // The test compares positions on the screen, so unlike in the other menu tests the host has to
    // be shown and its layout carried out first.
    host.move(120, 80);
    host.show();
    TFilterNestedListRow *row = Load({Cond("unit_price", 1, "100", DatasetFieldTypeDouble)});
    QCoreApplication::processEvents();
    const QLabel *link = row->FieldNameLabel();
    ASSERT_TRUE(link->isVisible());
    const QPoint anchor = link->mapToGlobal(QPoint(0, link->height()));
    TVirtualTreeForm *popup = OpenPopup(row);
    ASSERT_NE(popup, nullptr);
    QCoreApplication::processEvents();
    // The length is the horizontal distance plus the vertical one, so 2 pixels are allowed for
    // both together.
    EXPECT_LE((popup->geometry().topLeft() - anchor).manhattanLength(), 2)
        << popup->geometry().topLeft().x() << "," << popup->geometry().topLeft().y() << " vs " << anchor.x() << ","
        << anchor.y();
    // The search box sits under the popup's frame and its own small margin.
    const int searchTop = popup->FilterEdit->mapToGlobal(QPoint(0, 0)).y();
    // Allows the popup's top margin and 10 pixels more between the link and the search box; a band
    // of hidden editors would exceed that.
    EXPECT_LE(searchTop - anchor.y(), popup->contentsMargins().top() + 10) << searchTop - anchor.y();
    // Equal and not just close: the list begins on the very line where the search box ends.
    EXPECT_EQ(popup->vtValue->mapToGlobal(QPoint(0, 0)).y(), searchTop + popup->FilterEdit->height());
    popup->close();
}

// A search that leaves few of the fields keeps the popup's size, so most of
// it is the list's empty ground: its frame, in the popup's own colour with
// a shadow line at its edge, keeps it a window and not a blank patch over
// the window behind.
TEST_F(FilterFieldPopupTest, ASearchWithFewResultsStillShowsThePopupsFrame)
{
    host.move(120, 80);
    host.show();
    TFilterNestedListRow *row = Load({Cond("unit_price", 1, "100", DatasetFieldTypeDouble)});
    QCoreApplication::processEvents();
    QLabel *link = row->FieldNameLabel();
    ASSERT_TRUE(link->isVisible());
    // A real click on the link and typed keys take the user's whole way, where OpenPopup calls the
    // handler directly.
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(2, link->height() / 2));
    const QList<TVirtualTreeForm *> popups = row->findChildren<TVirtualTreeForm *>();
    ASSERT_FALSE(popups.isEmpty());
    TVirtualTreeForm *popup = popups.last();
    QTest::keyClicks(popup->FilterEdit, QStringLiteral("cit"));
    QCoreApplication::processEvents();
    int shown = 0;
    // The search hides entries and does not remove them, so the hidden ones are left out of the
    // count. Of name, unit_price and city, "cit" leaves just city.
    for (int i = 0; i < popup->vtValue->topLevelItemCount(); ++i)
        shown += popup->vtValue->topLevelItem(i)->isHidden() ? 0 : 1;
    ASSERT_EQ(shown, 1);

    const QImage image = popup->grab().toImage();
    const int w = image.width(), h = image.height();
    // Three samples: the list's empty ground just above the bottom margin, the outermost column on
    // the left, and the middle of the left margin. With a margin of 6, say, the last is column 3,
    // clear of the line in column 0.
    const QColor ground = image.pixelColor(w / 2, h - popup->contentsMargins().bottom() - 3);
    const QColor edge = image.pixelColor(0, h / 2);
    const QColor frame = image.pixelColor(popup->contentsMargins().left() / 2, h / 2);
    EXPECT_NE(edge, ground) << "no line at the popup's edge";
    EXPECT_NE(frame, ground) << "the frame has the list's colour";
    // The left edge was the sample; the right, top and bottom edges must have the same colour, so
    // the line goes all the way round.
    for (const QPoint &at : {QPoint(w - 1, h / 2), QPoint(w / 2, 0), QPoint(w / 2, h - 1)})
        EXPECT_EQ(image.pixelColor(at), edge) << at.x() << "," << at.y();
    popup->close();
}

TEST_F(FilterFieldPopupTest, WithoutCustomNamesOrAMatchThePopupHasOnlyFieldsAndNoSelection)
{
    // "gone" is no field of the list, so no entry can be selected, and AllowCustomFieldName is
    // left alone, so "[Custom]" is missing.
    TFilterNestedListRow *row = Load({Cond("gone", 1, "1")});
    TVirtualTreeForm *popup = OpenPopup(row);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Items(popup), (QStringList{QStringLiteral("name"), QStringLiteral("unit_price"), QStringLiteral("city")}));
    EXPECT_EQ(popup->SelectedNode(), nullptr);
    popup->close();
}

// The database, the type of the condition's field before the choice, the field picked and the
// criterion expected afterwards.
struct MenuFieldChoiceCase {
    const char *name;
    TCCConnType conn;
    TCMDatasetFieldType startType;
    const char *pick;
    qint32 criterion;
};

void PrintTo(const MenuFieldChoiceCase &c, std::ostream *out) { *out << c.name; }

class FilterFieldChoice : public FilterFieldPopupTest, public ::testing::WithParamInterface<MenuFieldChoiceCase> {};

TEST_P(FilterFieldChoice, SetsNameAndTypeAndResetsTextFieldsOnDatabasesToIs)
{
    const MenuFieldChoiceCase &c = GetParam();
    // Starts from Between, which differs from Is, so a reset of the criterion can be told from one
    // left alone.
    TFilterNestedListRow *row = Load({Cond("start", Between, "1", c.startType)}, c.conn);
    TVirtualTreeForm *popup = OpenPopup(row);
    ASSERT_NE(popup, nullptr);
    const QString pick = QString::fromUtf8(c.pick);
    // Chosen as a user does: the popup hands the entry over and closes; the
    // row's refresh runs after that, once the popup is done.
    QPointer<TFilterNestedListRow> kept(row);
    // Walks down the visible entries and selects the one with the picked field's name.
    for (QTreeWidgetItem *node = popup->vtValue->topLevelItem(0); node; node = popup->vtValue->itemBelow(node)) {
        if (node->text(0) == pick)
            popup->SelectNode(node);
    }
    popup->AcceptSelectedItem();
    QCoreApplication::processEvents();
    if (!kept) // the refresh may have made the list's rows anew
        row = list->findChild<TFilterNestedListRow *>();
    ASSERT_NE(row, nullptr);
    const int index = list->FieldNameList().IndexOf(pick);
    EXPECT_EQ(row->FilterNode()->FieldName, pick);
    // The field list keeps the type as the object beside the name; the choice takes over both.
    EXPECT_EQ(row->FilterNode()->FieldType, TCMDatasetFieldType(list->FieldNameList().Objects[index]));
    EXPECT_EQ(row->FilterNode()->FilterCriteria, c.criterion);
    EXPECT_EQ(row->FilterNode()->FilterCriteriaString, list->FilterCriteriaList().FindNameByObject(c.criterion));
    EXPECT_EQ(row->FieldNameLabel()->text(), pick);
    EXPECT_TRUE(list->NestedListChanged());
}

// The criterion goes back to Is when a text field replaces one of another type. It stays Between
// on MongoDB, when the field was text before, as in TextStaysText, and when the field picked is a
// number.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterFieldChoice,
    ::testing::Values(MenuFieldChoiceCase{"TextOnSqlite", ccSQLITE, DatasetFieldTypeInt, "name", FilterCriteria::Is},
                      MenuFieldChoiceCase{"TextOnPostgres", ccPGSQL, DatasetFieldTypeInt, "city", FilterCriteria::Is},
                      MenuFieldChoiceCase{"TextOnDameng", ccDAMENG, DatasetFieldTypeDate, "city", FilterCriteria::Is},
                      MenuFieldChoiceCase{"TextOnMongo", ccMONGODB, DatasetFieldTypeInt, "name", Between},
                      MenuFieldChoiceCase{"TextStaysText", ccSQLITE, DatasetFieldTypeString, "city", Between},
                      MenuFieldChoiceCase{"NumberOnSqlite", ccSQLITE, DatasetFieldTypeString, "unit_price", Between}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FilterFieldPopupTest, ChoicesFromOtherSendersOrTheSameFieldChangeNothing)
{
    TFilterNestedListRow *row = Load({Cond("name", Between, "1", DatasetFieldTypeString)});
    TVirtualTreeForm *popup = OpenPopup(row);
    ASSERT_NE(popup, nullptr);
    // The entry is a proper one, but the sender is the list and not the popup.
    row->PopupFieldNameSelectObject(list, Entry(popup, QStringLiteral("city")));
    TVTItemNodeObject plain;
    plain.Name = QStringLiteral("city");
    // Now the sender is right, but the entry is a plain TVTItemNodeObject and not the kind the
    // popup fills in.
    row->PopupFieldNameSelectObject(popup, &plain);
    // Sender and entry are both right, but the condition is on this field already.
    row->PopupFieldNameSelectObject(popup, Entry(popup, QStringLiteral("name")));
    popup->close();
    // A choice refreshes the row later on, so events are run before the test concludes that
    // nothing has changed.
    QCoreApplication::processEvents();
    EXPECT_EQ(row->FilterNode()->FieldName, QStringLiteral("name"));
    EXPECT_FALSE(list->NestedListChanged());
}

TEST_F(FilterFieldPopupTest, ACustomNameKeepsTheFieldType)
{
    TFilterNestedListRow *row = Load({Cond("unit_price", 1, "100", DatasetFieldTypeDouble)});
    // The name the condition has already: no edit.
    row->CustomFieldNameEdited(nullptr, QStringLiteral("unit_price"));
    EXPECT_FALSE(list->NestedListChanged());
    // The field list has no type for this name, so the condition keeps the double it had.
    row->CustomFieldNameEdited(nullptr, QStringLiteral("price_with_tax"));
    EXPECT_EQ(row->FilterNode()->FieldName, QStringLiteral("price_with_tax"));
    EXPECT_EQ(row->FilterNode()->FieldType, DatasetFieldTypeDouble);
    EXPECT_EQ(row->FieldNameLabel()->text(), QStringLiteral("price_with_tax"));
    EXPECT_TRUE(list->NestedListChanged());
}

} // namespace
} // namespace filtertest
