/*
 * Shows one line of the filter list: a condition, an opening or closing bracket, or an add row,
 * drawn from the list's data node. The node is the state and the labels are a view of it, so a
 * click handler first changes the node and then refreshes, which sets visibility, lays out and
 * colours the parts and tells the list. Visibility must come before layout, because hidden labels
 * take no space. Mouse events of the child widgets are caught in the row's event filter, which
 * passes presses to the list and runs the click handlers on release. Choices come back from menus
 * and popups, some of them queued because a refresh may rebuild the rows.
 */
#include "FilterNestedListRow.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CMFilters.h"
#include "FilterNestedList.h"
#include "FilterNestedListFrame.h"
#include "ImageCollections.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "PopupEditForms.h"
#include "ResourcePictures.h"
#include "ScaledFont.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"

#include <QAction>
#include <QCursor>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>

using namespace libkorInterface;

namespace {

constexpr int Margin = 12;
constexpr int Gap = 5;
constexpr int Indent = 20;
// Unscaled, like the other sizes here; layout passes them through S(). The 22 units become 33
// pixels at a scale of 1.5.
constexpr int RowHeight = 18 + 2 + 2;
// Caps the characters that are measured, so that a very long value or script does not make each
// layout slow. Text beyond the cap adds no width.
constexpr int MeasuredTextLimit = 2048;
constexpr TColor WarningColor = 0x241CED;
constexpr TColor LabelLinkColor = 0xFF0000;

// Both ends are included.
bool inRange(qint32 value, qint32 from, qint32 to) { return value >= from && value <= to; }

bool showsField(qint32 c) { return inRange(c, 0, 29); }
// Criterion 20 shows a first and a second value, 28 shows the first alone, and 0 shows none.
bool showsFirstValue(qint32 c)
{
    return inRange(c, 1, 14) || inRange(c, 19, 25) || c == 28 || c == 29 || c == FilterCriteria::CustomExpression;
}
// This range lies inside the 19 to 25 of showsFirstValue, so a second value never appears without
// a first one. A criterion added here must be added there too.
bool showsSecondValue(qint32 c) { return inRange(c, 19, 23); }
bool showsValueType(qint32 c) { return inRange(c, 1, 6) || inRange(c, 19, 25); }
bool isTypeCriterion(qint32 c) { return c == FilterCriteria::TypeIs || c == FilterCriteria::TypeIsNot; }

bool isDateOrTimeField(TCMDatasetFieldType type)
{
    switch (type) {
    case DatasetFieldTypeDate:
    case DatasetFieldTypeTime:
    case DatasetFieldTypeTimeWithTimeZone:
    case DatasetFieldTypeDateTime:
    case DatasetFieldTypeDateTimeWithTimeZone: return true;
    default: return false;
    }
}

// Connections whose text conditions read best as "is" (criterion 7).
bool prefersIsForText(TCCConnType conn)
{
    switch (conn) {
    case ccMYSQL:
    case ccPGSQL:
    case ccORA:
    case ccSQLITE:
    case ccMSSQL:
    case ccMARIADB:
    case ccSNOWFLAKE:
    case ccDAMENG: return true;
    default: return false;
    }
}

// The presets after which the menu draws a separator.
bool endsPresetGroup(qint64 preset)
{
    return preset == FeaturedDynamicDateTimeYearToDate || preset == FeaturedDynamicDateTimeThisYear ||
           preset == FeaturedDynamicDateTimeLastYear || preset == FeaturedDynamicDateTimePast3Years;
}

// Child geometry is in device-independent pixels, so a 32-pixel picture with a device ratio of 2
// counts as 16. Without a picture the fallback reserves a square, which keeps the layout steady.
QSize pictureSize(const QLabel *image, int fallback)
{
    const QPixmap pixmap = image->pixmap();
    if (pixmap.isNull())
        return {fallback, fallback};
    return pixmap.deviceIndependentSize().toSize();
}

// A list in a window that keeps no pictures of its own for DPI changes (the
// MongoDB find builder) takes the picture for its current scale directly:
// the "+" its empty hint speaks of must be there.
void showPicture(QWidget *source, QLabel *image, const QString &name)
{
    if (image->property("PictureName").toString() == name && !image->pixmap().isNull())
        return;
    LoadImageFromResourceName(source, image, name, false, true);
    if (image->pixmap().isNull())
        image->setPixmap(LoadScaledResourcePixmap(name, image->devicePixelRatioF()));
    // The name is remembered only if a picture arrived. After a failed load the property is empty,
    // so the next call tries again instead of returning early.
    image->setProperty("PictureName", image->pixmap().isNull() ? QString() : name);
}

// The keys come from modifiers() and the left button from buttons(), which on a press already
// includes the button just pressed.
TShiftState shiftOf(const QMouseEvent *event, bool isDouble)
{
    TShiftState shift = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        shift |= ssShift;
    if (event->modifiers() & Qt::ControlModifier)
        shift |= ssCtrl;
    if (event->modifiers() & Qt::AltModifier)
        shift |= ssAlt;
    if (event->buttons() & Qt::LeftButton)
        shift |= ssLeft;
    if (isDouble)
        shift |= ssDouble;
    return shift;
}

} // namespace

TFilterNestedListRow::TFilterNestedListRow(QWidget *AOwner) : TNestedListWarningStatusRow(AOwner)
{
    FEnableCheckBox = new TNestedListCheckBox(this);
    FEnableCheckBox->setText(QString());
    FEnableCheckBox->setChecked(false);
    // The row watches each of its child widgets this way; eventFilter is where their presses,
    // releases and hover changes are handled.
    FEnableCheckBox->installEventFilter(this);

    FNegateLabel = CreateRowLabel([this] { NegateLabelClick(); });
    // An empty handler makes a plain text label: no hand cursor, no underline on hover and no
    // action on release.
    FTagGroupLabel = CreateRowLabel({});
    FOpenBracketLabel = CreateRowLabel({});
    FCloseBracketlabel = CreateRowLabel({});
    FFieldNameLabel = CreateRowLabel([this] { FieldNameLabelClick(); });
    FFilterCriteriaLabel = CreateRowLabel([this] { FilterCriteriaLabelClick(); });
    FValue1Label = CreateRowLabel([this] { Value1LabelClick(); });
    FValueSeparatorLabel = CreateRowLabel({});
    FValue2Label = CreateRowLabel([this] { Value2LabelClick(); });
    FDynamicDateTimeLabel = CreateRowLabel([this] { DynamicDateTimeLabelClick(); });
    FFilterValueTypeLabel = CreateRowLabel({});
    FFilterOperatorLabel = CreateRowLabel([this] { FilterOperatorLabelClick(); });
    FEmptyHintsLabel = CreateRowLabel({});
    FValueSeparatorLabel->setAlignment(Qt::AlignCenter);
    FEmptyHintsLabel->setText(Localization::rsFilterEmptyHint);

    // It fills its own background because it lies over the end of the texts in a narrow row and
    // has to hide them. paintEvent gives it the row's colour so that it does not stand out.
    FRowRightPanel = new QWidget(this);
    FRowRightPanel->setAutoFillBackground(true);
    FRowRightPanel->installEventFilter(this);

    FAddImage = new QLabel(this);
    FAddImage->setToolTip(QString()); // hints are not shown
    FAddImage->setProperty("Hint", Localization::rsFilterAdd);
    FAddImage->hide();
    FAddImage->installEventFilter(this);
    FAddBracketImage = new QLabel(this);
    FAddBracketImage->setProperty("Hint", Localization::rsFilterInsertBracket);
    FAddBracketImage->hide();
    FAddBracketImage->installEventFilter(this);
    FDeleteImage = new QLabel(FRowRightPanel);
    FDeleteImage->setCursor(Qt::PointingHandCursor);
    FDeleteImage->hide();
    FDeleteImage->installEventFilter(this);

    FSelectionPopupMenu = new QMenu(this);
    setMouseTracking(true);
}

// The pictures are unbound while their labels still exist: Qt deletes the child widgets later, in
// the base class destructor.
TFilterNestedListRow::~TFilterNestedListRow()
{
    UnbindImageFromControl(this, FDeleteImage);
    UnbindImageFromControl(this, FAddImage);
    UnbindImageFromControl(this, FAddBracketImage);
}

TFilterNestedList *TFilterNestedListRow::FilterList() const { return static_cast<TFilterNestedList *>(NestedList()); }

// Rounds to whole pixels: at 1.25 a gap of 5 gives 6.25 and becomes 6, and the row height of 22
// gives 27.5 and becomes 28.
int TFilterNestedListRow::S(int Value) const { return qRound(Value * ControlScaleFactor(this)); }

bool TFilterNestedListRow::IsDark() const { return ZelmoraOptions.ZelmoraTheme == themeDark; }

// Plain text format matters here: field names and values come from the user, and the placeholder
// "<?>" looks like markup, so Qt's automatic format could take such text for rich text.
TNestedListHighDPILabel *TFilterNestedListRow::CreateRowLabel(const std::function<void()> &OnClick)
{
    auto *label = new TNestedListHighDPILabel(this);
    label->hide();
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);
    label->installEventFilter(this);
    if (OnClick) {
        FClickHandlers.insert(label, OnClick);
        label->setCursor(Qt::PointingHandCursor);
    }
    return label;
}

bool TFilterNestedListRow::GetCanDeleteRow() const
{
    return FRowType == frtExpression || FRowType == frtOpenBracket || FRowType == frtCloseBracket;
}

// Texts are measured with each label's own font, so the font has to be set on the labels, not just
// on the row, before a layout. Without a scaled font the present fonts stay.
void TFilterNestedListRow::SetUpFont()
{
    const std::optional<QFont> font = ObtainScaledFont(this, &ZelmoraOptions.InterfaceFont);
    if (!font)
        return;
    setFont(*font);
    for (QLabel *label : findChildren<TNestedListHighDPILabel *>(Qt::FindDirectChildrenOnly))
        label->setFont(*font);
}

// The order is fixed: layout skips labels that are hidden, and the field name's click handler
// depends on whether the tag label is shown. Run the other way round, a layout would leave gaps
// for labels that have just gone.
void TFilterNestedListRow::UpdateUIControls()
{
    UpdateControlsVisibility();
    LayoutControls();
    UpdateFieldNameClickHandler();
    UpdateLabelColors();
}

void TFilterNestedListRow::UpdateUIBackground()
{
    UpdateLabelColors();
    update();
}

// isVisibleTo(this) is used for the tests because isVisible() is false for each child while the
// row itself is not on screen. The tag label is set before the field name label and the two value
// labels before their separator, since the later lines read the earlier results.
void TFilterNestedListRow::UpdateControlsVisibility()
{
    TFilterNestedListDataNode *node = FilterNode();
    TFilterNestedList *list = FilterList();
    if (!node || !list)
        return;
    const bool condition = FRowType == frtExpression;
    const bool open = FRowType == frtOpenBracket;
    const bool close = FRowType == frtCloseBracket;
    const TFilterNestedListDataNode *parent = node->ParentFilterNode();
    // With three children the node with index 2 is the last. It gets no operator, as nothing
    // follows it to be joined, and carries the add pictures instead.
    const bool last = parent && node->NodeIndex() == parent->ChildNodesCount() - 1;
    // Conditions inside a tagged group leave out their field name and criterion; the group's
    // opening row shows the field name and the tag for them.
    const bool tagged = parent && !parent->TagGroup.isEmpty();
    const bool mongo = list->ConnType == ccMONGODB;
    const bool operatorModes = list->FilterMode == fmNormalFilter || list->FilterMode == fmChartsDataFilter;
    const qint32 c = node->FilterCriteria;

    FEnableCheckBox->setVisible(condition || open);
    FTagGroupLabel->setVisible(open && !node->TagGroup.isEmpty());
    FNegateLabel->setVisible(!mongo && (condition || open) && node->Negate && !tagged);
    FOpenBracketLabel->setVisible(open);
    FCloseBracketlabel->setVisible(close);
    FFieldNameLabel->setVisible((condition && showsField(c) && !tagged) || FTagGroupLabel->isVisibleTo(this));
    FFilterCriteriaLabel->setVisible(condition && !tagged);
    FValue1Label->setVisible(condition && showsFirstValue(c));
    FValue2Label->setVisible(condition && showsSecondValue(c));
    FValueSeparatorLabel->setVisible(FValue1Label->isVisibleTo(this) && FValue2Label->isVisibleTo(this) && tagged);
    FFilterValueTypeLabel->setVisible(condition && mongo && showsValueType(c));
    FDynamicDateTimeLabel->setVisible(condition && c == FilterCriteria::DynamicDateTime);
    FFilterOperatorLabel->setVisible((condition || close) && !last && operatorModes);
    // A node that is switched off shows no warning, and an opening bracket shows one only if it
    // has a tag.
    WarningImage()->setVisible((condition || (open && !node->TagGroup.isEmpty())) && node->HasWarning() &&
                               node->Enable());
    // Besides the add rows, the last condition or closing bracket of a group offers the add
    // picture, except inside a tagged group.
    FShowAdd = FRowType == frtBracketAdd || FRowType == frtRootAdd || (last && (condition || close) && !tagged);
    FShowAddBracket = FShowAdd && operatorModes;
    FEmptyHintsLabel->setVisible(FRowType == frtRootAdd && node->ChildNodesCount() == 0);
}

// A shortened label keeps its whole text in "FullText". Measuring that instead of the visible
// "abc..." gives the width the label would like to have, not the one it was cut to.
int TFilterNestedListRow::MeasureLabel(const QLabel *Label) const
{
    const QString text = Label->property("FullText").isValid() ? Label->property("FullText").toString()
                                                               : Label->text();
    return Label->fontMetrics().horizontalAdvance(text.left(MeasuredTextLimit));
}

// Moves X past the label, so the order of the calls is the order on screen and in FPlacedLabels.
// At scale 1 a text of 40 pixels placed at 31 gets a width of 42, and the next label starts at 31
// + 42 + 5 = 78. A hidden label leaves X alone.
void TFilterNestedListRow::PlaceLabel(TNestedListHighDPILabel *Label, int &X)
{
    if (!Label->isVisibleTo(this))
        return;
    const int width = MeasureLabel(Label) + 2;
    Label->setGeometry(X, 0, width, S(RowHeight));
    X += width + S(Gap);
    FPlacedLabels.append(Label);
}

// "Hint" always holds a text, but the tool tip is set here only if the host supplied one.
// ShrinkLongLabels later uses "Hint" for values it has to cut, which is why the value is stored
// even when it is not shown.
void TFilterNestedListRow::UpdateValueLabelHint(QLabel *Label)
{
    QString hint = Label->text();
    Label->setProperty("ShowHint", false);
    TFilterNestedList *list = FilterList();
    if (list && list->ObtainHintEvent) {
        const QString answer = list->ObtainHintEvent(Label->text(), false);
        if (!answer.isEmpty()) {
            hint = answer;
            Label->setProperty("ShowHint", true);
        }
    }
    Label->setProperty("Hint", hint);
    Label->setToolTip(Label->property("ShowHint").toBool() ? hint : QString());
}

// What the layout steps of a row hand on to each other: the row's node and
// metrics, the running left edge, and what the pictures and the right panel
// came to.
struct TFilterNestedListRow::LayoutState {
    TFilterNestedListDataNode *node;
    TFilterNestedList *list;
    int h;
    int gap;
    int x = 0;
    QLabel *warning = nullptr;
    bool addRow = false;
    QSize deleteSize;
    int panelWidth = 0;
};

void TFilterNestedListRow::LayoutControls()
{
    TFilterNestedListDataNode *node = FilterNode();
    TFilterNestedList *list = FilterList();
    if (!node || !list)
        return;
    // The four values fill node, list, h and gap in the order of their declaration. The remaining
    // members keep their defaults until a layout step sets them, so the steps below must run in
    // this order.
    LayoutState s{node, list, S(RowHeight), S(Gap)};
    const int h = s.h;
    // Only the height is decided here; the width is taken as it is, and the texts are fitted into
    // it.
    resize(width(), h);
    FPlacedLabels.clear();

    LayoutCheckBoxAndIndent(s);
    PlaceTexts(s);
    PlacePictures(s);
    MeasureContentWidth(s);
    PlaceRightPanel(s);
    ShrinkLongLabels(s);
}

void TFilterNestedListRow::LayoutCheckBoxAndIndent(LayoutState &s)
{
    TFilterNestedListDataNode *node = s.node;
    TFilterNestedList *list = s.list;
    const int h = s.h;
    const int gap = s.gap;

    // 1. The check box.
    FEnableCheckBox->setProperty("DarkTheme", list->DarkTheme());
    const int boxSize = S(14);
    FEnableCheckBox->setGeometry(S(Margin), (h - boxSize) / 2, boxSize, boxSize);
    // The tick shows the node's own state, while the line below greys the box when an ancestor is
    // off. Switching a bracket off therefore keeps the ticks of its conditions.
    FEnableCheckBox->setChecked(node->Enable());
    FEnableCheckBox->setEnabled(node->IsAncestorNodeEnable());

    // 2. Indentation.
    int x = S(Margin);
    if (FRowType == frtExpression || FRowType == frtOpenBracket || FRowType == frtCloseBracket ||
        FRowType == frtBracketAdd)
        x += boxSize + gap;
    const int level = node->CurrentLevel();
    // At scale 1 texts start at 12 + 14 + 5 = 31 on level 1 and at 71 on level 3. An add row
    // inside a bracket belongs to the group's own node, one level above the conditions, so it uses
    // the level without the minus one: a group on level 1 gives 20, the same indent as its
    // conditions on level 2.
    if ((FRowType == frtExpression || FRowType == frtOpenBracket || FRowType == frtCloseBracket) && level >= 1)
        x += S(Indent) * (level - 1);
    else if (FRowType == frtBracketAdd)
        x += S(Indent) * level;
    s.x = x;
}

void TFilterNestedListRow::PlaceTexts(LayoutState &s)
{
    TFilterNestedListDataNode *node = s.node;
    int &x = s.x;

    // 3. Texts and labels.
    auto setText = [](QLabel *label, const QString &text) {
        label->setProperty("FullText", QVariant());
        label->setText(text);
    };
    setText(FFieldNameLabel, node->FieldName.isEmpty() ? QStringLiteral("<?>") : node->FieldName);
    // In a tagged group the field name leads and the tag follows. In other rows the field name
    // waits until the negation and the brackets are placed. The flag is read once so that the
    // label is placed exactly one time.
    const bool tagShown = FTagGroupLabel->isVisibleTo(this);
    if (tagShown)
        PlaceLabel(FFieldNameLabel, x);
    setText(FTagGroupLabel, node->TagGroup);
    PlaceLabel(FTagGroupLabel, x);
    setText(FNegateLabel, Localization::rsFilterNot);
    PlaceLabel(FNegateLabel, x);
    setText(FOpenBracketLabel, QStringLiteral("( "));
    PlaceLabel(FOpenBracketLabel, x);
    setText(FCloseBracketlabel, QStringLiteral(" ) "));
    PlaceLabel(FCloseBracketlabel, x);
    if (!tagShown)
        PlaceLabel(FFieldNameLabel, x);
    // A relative date has no criterion text of its own: the row reads as field, " = " and the
    // display text of the date.
    if (node->FilterCriteria == FilterCriteria::DynamicDateTime)
        setText(FFilterCriteriaLabel, QStringLiteral(" = "));
    else
        setText(FFilterCriteriaLabel,
                node->FilterCriteriaString.isEmpty() ? QStringLiteral("<?>") : node->FilterCriteriaString);
    PlaceLabel(FFilterCriteriaLabel, x);
    setText(FValue1Label, node->Value1);
    // The hint is made from the real value, before an empty one is replaced by "<?>"; otherwise
    // the host would be asked about the placeholder.
    UpdateValueLabelHint(FValue1Label);
    if (node->Value1.isEmpty())
        setText(FValue1Label, QStringLiteral("<?>"));
    PlaceLabel(FValue1Label, x);
    setText(FValueSeparatorLabel, QStringLiteral(" - "));
    PlaceLabel(FValueSeparatorLabel, x);
    setText(FValue2Label, node->Value2);
    UpdateValueLabelHint(FValue2Label);
    if (node->Value2.isEmpty())
        setText(FValue2Label, QStringLiteral("<?>"));
    PlaceLabel(FValue2Label, x);
    setText(FFilterValueTypeLabel, node->FilterValueTypeString.isEmpty()
                                       ? QStringLiteral("<?>")
                                       : QLatin1Char('[') + node->FilterValueTypeString + QLatin1Char(']'));
    PlaceLabel(FFilterValueTypeLabel, x);
    setText(FDynamicDateTimeLabel, node->DynamicDateTimeDisplay);
    PlaceLabel(FDynamicDateTimeLabel, x);
    setText(FFilterOperatorLabel,
            node->FilterOperatorString.isEmpty() ? QStringLiteral("<?>") : node->FilterOperatorString);
    PlaceLabel(FFilterOperatorLabel, x);
}

void TFilterNestedListRow::PlacePictures(LayoutState &s)
{
    TFilterNestedListDataNode *node = s.node;
    const int h = s.h;
    const int gap = s.gap;
    int &x = s.x;

    // 5. The warning picture.
    QLabel *warning = WarningImage();
    if (warning->isVisibleTo(this)) {
        const QSize size = pictureSize(warning, S(16));
        warning->setGeometry(x, S(3), size.width(), size.height());
        warning->setToolTip(node->WarningMessage());
        x += size.width() + gap;
    }

    // 6.-7. The add pictures: in the row on add rows, else in the right
    // panel.
    const bool addRow = FRowType == frtBracketAdd || FRowType == frtRootAdd;
    // On an add row the pictures stand in the text flow; on other rows they belong to the right
    // panel and move with it. setParent hides a widget, so the setVisible calls must come after
    // this loop.
    QWidget *holder = addRow ? static_cast<QWidget *>(this) : FRowRightPanel;
    for (QLabel *image : {FAddImage, FAddBracketImage}) {
        if (image->parentWidget() != holder)
            image->setParent(holder);
    }
    FAddImage->setVisible(FShowAdd);
    FAddBracketImage->setVisible(FShowAddBracket);
    if (FShowAdd) {
        showPicture(this, FAddImage, QStringLiteral("BTN_FILTER_ADD"));
        const QSize size = pictureSize(FAddImage, S(16));
        // In the panel the position is counted from the panel's left edge, in the row from the
        // running edge x.
        FAddImage->setGeometry(addRow ? x : S(7), 1 + (h - size.height()) / 2, size.width() + 1, size.height());
        if (addRow)
            x += FAddImage->width() + gap;
    }
    if (FShowAddBracket) {
        showPicture(this, FAddBracketImage, QStringLiteral("BTN_FILTER_ADD_BACKET"));
        const QSize size = pictureSize(FAddBracketImage, S(16));
        // Reads the finished geometry of the add picture, so that one has to be placed first. This
        // holds because FShowAddBracket is never true without FShowAdd.
        const int left = addRow ? x : FAddImage->x() + FAddImage->width() + gap;
        FAddBracketImage->setGeometry(left, 1 + (h - size.height()) / 2, size.width() + 1, size.height());
        if (addRow)
            x += FAddBracketImage->width() + gap;
    }

    // 8. The delete picture, at the right of the right panel.
    showDeletePicture();
    const QSize deleteSize = pictureSize(FDeleteImage, S(16));
    s.warning = warning;
    s.addRow = addRow;
    s.deleteSize = deleteSize;
}

void TFilterNestedListRow::MeasureContentWidth(LayoutState &s)
{
    QLabel *warning = s.warning;
    const bool addRow = s.addRow;
    int &x = s.x;

    // 9. The hint of an empty filter.
    PlaceLabel(FEmptyHintsLabel, x);

    // 10. The width the content needs.
    FActualWidth = width();
    QWidget *end = nullptr;
    // Looks for the rightmost piece of content, tested from the last placed to the first: the
    // empty hint follows the add pictures, and the warning follows the labels.
    if (FEmptyHintsLabel->isVisibleTo(this) && !FPlacedLabels.isEmpty() && FPlacedLabels.last() == FEmptyHintsLabel)
        end = FEmptyHintsLabel;
    else if (warning->isVisibleTo(this))
        end = warning;
    else if (addRow && FShowAddBracket)
        end = FAddBracketImage;
    else if (addRow && FShowAdd)
        end = FAddImage;
    else if (!FPlacedLabels.isEmpty())
        end = FPlacedLabels.last();
    // A last label at 200 with a width of 60 gives 200 + 60 + 12 = 272 at scale 1. With nothing
    // placed, the row's own width stays.
    if (end)
        FActualWidth = end->x() + end->width() + S(Margin);
}

void TFilterNestedListRow::PlaceRightPanel(LayoutState &s)
{
    const int h = s.h;
    const int gap = s.gap;
    const QSize deleteSize = s.deleteSize;

    // 11. The right panel.
    int panelWidth = 0;
    // The root's add row has nothing to delete and keeps its pictures in the text flow, so it gets
    // a panel of width 0, which is hidden.
    if (FRowType != frtRootAdd) {
        if (!FShowAdd) {
            // Room for the delete picture alone: with a picture of 16 and a gap of 5 the panel is
            // 16 + 10 - 4 = 22 wide.
            panelWidth = deleteSize.width() + 2 * gap - 4;
        } else {
            const QWidget *edge = FShowAddBracket ? FAddBracketImage : FAddImage;
            const int e = edge->x() + edge->width() + gap + deleteSize.width() + gap;
            // With one add picture of 16 at scale 1, e is 7 + 17 + 5 + 16 + 5 = 50. A row of 500
            // with content of 300 has room, and the panel takes the remaining 200, so the add
            // picture follows the text directly. With content of 480 the panel keeps its 50 and
            // overlaps the text, which ShrinkLongLabels then shortens.
            panelWidth = width() > FActualWidth + e ? width() - FActualWidth : e;
        }
    }
    FRowRightPanel->setGeometry(width() - panelWidth, 0, panelWidth, h);
    FRowRightPanel->setVisible(panelWidth > 0);
    // Counted from the panel's right edge, so the delete picture stays at the end of the row
    // whatever the panel's width.
    FDeleteImage->setGeometry(panelWidth - gap - deleteSize.width(), 1 + (h - deleteSize.height()) / 2,
                              deleteSize.width(), deleteSize.height());
    s.panelWidth = panelWidth;
}

void TFilterNestedListRow::ShrinkLongLabels(LayoutState &s)
{
    const int gap = s.gap;
    QLabel *warning = s.warning;
    const int panelWidth = s.panelWidth;

    // 12. Shrinking long labels, second value first, the field name last.
    const int minimum = FValue1Label->fontMetrics().horizontalAdvance(QStringLiteral("a..."));
    // FActualWidth includes a right margin that is not needed next to the panel. Content of 480
    // and a panel of 50 need 518, which is 18 too many in a row of 500.
    int need = FActualWidth + panelWidth - S(Margin);
    int leftmostShrunk = -1;
    for (TNestedListHighDPILabel *label : {FValue2Label, FValue1Label, FFieldNameLabel}) {
        label->setProperty("Shrunk", false);
        const int w = label->width();
        const int t = MeasureLabel(label);
        // Labels whose whole text is no wider than "a..." are passed over, since cutting them
        // would gain nothing.
        if (need <= width() || !label->isVisibleTo(this) || t <= minimum)
            continue;
        // A label gives up just what is missing, or goes down to the minimum and leaves the rest
        // to the next label. With a need of 518 in a row of 500, a label of 120 and a minimum of
        // 20, the label becomes 102 and the need 500, so the labels after it stay whole.
        const int narrowed = need - (w - minimum) > width() ? minimum : w - (need - width());
        need = need - w + narrowed;
        const QString full = label->text();
        // Saved before the visible text is cut, because MeasureLabel and later layouts have no
        // other way to tell the full width.
        label->setProperty("FullText", full);
        label->resize(narrowed, label->height());
        // The 2 pixels are the padding that PlaceLabel added to the text width.
        label->setText(label->fontMetrics().elidedText(full, Qt::ElideRight, std::max(0, narrowed - 2)));
        label->setProperty("Shrunk", narrowed < w);
        if (narrowed < w) {
            // A shrunk value shows its full text (or the host's hint); the
            // field name shows no hint text.
            label->setToolTip(label == FFieldNameLabel ? QString() : label->property("Hint").toString());
            const int position = int(FPlacedLabels.indexOf(label));
            // Labels are shortened in order of importance, not from left to right, so the leftmost
            // one is tracked by its position. The labels after it are then moved up, each against
            // its already moved neighbour.
            if (leftmostShrunk < 0 || position < leftmostShrunk)
                leftmostShrunk = position;
        }
    }
    if (leftmostShrunk >= 0) {
        for (int i = leftmostShrunk + 1; i < FPlacedLabels.size(); ++i) {
            const QLabel *previous = FPlacedLabels[i - 1];
            FPlacedLabels[i]->move(previous->x() + previous->width() + gap, FPlacedLabels[i]->y());
        }
        // The warning is not among the placed labels and has to follow the last of them
        // separately.
        if (warning->isVisibleTo(this) && !FPlacedLabels.isEmpty()) {
            const QLabel *lastLabel = FPlacedLabels.last();
            warning->move(lastLabel->x() + lastLabel->width() + gap, warning->y());
        }
    }
}

// Removing the handler also stops the underline on hover, because eventFilter looks in the same
// map. In a tagged group the field name on the bracket row is for reading only.
void TFilterNestedListRow::UpdateFieldNameClickHandler()
{
    if (!FFieldNameLabel->isVisibleTo(this))
        return;
    if (FTagGroupLabel->isVisibleTo(this)) {
        FClickHandlers.remove(FFieldNameLabel);
        FFieldNameLabel->setCursor(Qt::ArrowCursor);
    } else {
        FClickHandlers.insert(FFieldNameLabel, [this] { FieldNameLabelClick(); });
        FFieldNameLabel->setCursor(Qt::PointingHandCursor);
    }
}

void TFilterNestedListRow::UpdateLabelColors()
{
    TFilterNestedListDataNode *node = FilterNode();
    TFilterNestedList *list = FilterList();
    if (!node || !list)
        return;
    // A node counts as enabled only if its ancestors are too, so switching a bracket off greys its
    // conditions. The disabled colour goes before the warning colour.
    const bool enabled = node->Enable() && node->IsAncestorNodeEnable();
    const TColor font = list->FontColor();
    const TColor keyword = list->KeywordFontColor();
    struct Entry {
        QLabel *label;
        TColor colour;
        bool warns;
    };
    // The flag marks labels that turn to the warning colour: field name, values and date text.
    // Words that belong to the filter's grammar, such as operators and brackets, keep theirs.
    const Entry entries[] = {
        {FNegateLabel, font, false},
        {FTagGroupLabel, font, false},
        {FOpenBracketLabel, font, false},
        {FCloseBracketlabel, font, false},
        {FFieldNameLabel, keyword, true},
        {FFilterCriteriaLabel, font, false},
        {FValue1Label, keyword, true},
        {FValueSeparatorLabel, font, false},
        {FValue2Label, keyword, true},
        {FDynamicDateTimeLabel, keyword, true},
        {FFilterValueTypeLabel, list->HintsFontColor(), false},
        {FFilterOperatorLabel, font, false},
        {FEmptyHintsLabel, IsDark() ? TColor(0x808080) : clBtnShadow, false},
    };
    for (const Entry &entry : entries) {
        TColor colour = entry.colour;
        if (!enabled)
            colour = list->DisableColor();
        else if (entry.warns && node->HasWarning())
            colour = WarningColor;
        SetControlFontColor(entry.label, colour);
    }
}

// The stored background may lag behind the selection, so the colour is worked out on each paint. A
// row that still holds the selection colour but is no longer selected is painted in the resting
// colour.
void TFilterNestedListRow::paintEvent(QPaintEvent *)
{
    TFilterNestedList *list = FilterList();
    const bool dark = !list || list->DarkTheme();
    TColor colour = BackgroundColor();
    if (!Selected()) {
        if (dark && colour == 0x523B17)
            colour = 0x282828;
        else if (!dark && colour == 0xFFEDD6)
            colour = clWindow;
    } else {
        const bool active = list && list->Active();
        const TColor hover = dark ? 0x36291A : 0xFFF9F3;
        const TColor resting = dark ? 0x282828 : clWindow;
        TColor fill = active ? (dark ? 0x523B17 : 0xFFEDD6) : resting;
        // In a list that is not active a selected row looks like a resting one, and so may show
        // the hover colour. In an active list the selection colour wins over hover.
        if (fill == resting && colour == hover)
            fill = hover;
        colour = fill;
    }
    SetControlColor(FRowRightPanel, colour);
    QPainter painter(this);
    painter.fillRect(rect(), ColorToQColor(colour));
}

// The delete picture for the theme. A row laid out before it sits on a
// window that keeps pictures (or in a window that keeps none) takes the
// picture straight from the shared list, so the picture is always there to
// show on hover.
void TFilterNestedListRow::showDeletePicture()
{
    const int deleteIndex = IsDark() ? 583 : 582;
    // Both tests are needed: the index alone would keep a label empty if an earlier attempt
    // brought no picture, and the picture alone would keep the old one after a theme change.
    if (FDeleteImage->property("ImageIndex").toInt() == deleteIndex && !FDeleteImage->pixmap().isNull())
        return;
    FDeleteImage->setProperty("ImageIndex", deleteIndex);
    LoadImageFromImageList(il16x16, this, FDeleteImage, deleteIndex, true);
    if (FDeleteImage->pixmap().isNull()) {
        const TVirtualImageList list(nullptr, ImageCollection16x16(), 16, ControlPixelsPerInch(this));
        FDeleteImage->setPixmap(list.GetPixmap(deleteIndex));
    }
}

// ---- Hover

void TFilterNestedListRow::RowMouseEnter(QObject *Sender)
{
    if (CanDeleteRow()) {
        showDeletePicture();
        FDeleteImage->show();
        SetBackgroundColor(IsDark() ? 0x36291A : 0xFFF9F3);
        update();
    }
    if (Sender == FAddImage)
        showPicture(this, FAddImage, IsDark() ? QStringLiteral("BTN_FILTER_ADD_HOVER_DM")
                                              : QStringLiteral("BTN_FILTER_ADD_HOVER"));
    else if (Sender == FAddBracketImage)
        showPicture(this, FAddBracketImage, IsDark() ? QStringLiteral("BTN_FILTER_ADD_BACKET_HOVER_DM")
                                                     : QStringLiteral("BTN_FILTER_ADD_BACKET_HOVER"));
}

void TFilterNestedListRow::RowMouseLeave(QObject *Sender)
{
    // Leaving a label or a picture for the row's blank part is no leaving
    // of the row: the row's own leave comes when the mouse is off the row.
    const bool stillOnRow = Sender != this && underMouse();
    if (CanDeleteRow() && !stillOnRow) {
        FDeleteImage->hide();
        SetBackgroundColor(IsDark() ? 0x282828 : clWindow);
        update();
    }
    if (Sender == FAddImage)
        showPicture(this, FAddImage, QStringLiteral("BTN_FILTER_ADD"));
    else if (Sender == FAddBracketImage)
        showPicture(this, FAddBracketImage, QStringLiteral("BTN_FILTER_ADD_BACKET"));
}

void TFilterNestedListRow::enterEvent(QEnterEvent *event)
{
    RowMouseEnter(this);
    TNestedListWarningStatusRow::enterEvent(event);
}

void TFilterNestedListRow::leaveEvent(QEvent *event)
{
    RowMouseLeave(this);
    TNestedListWarningStatusRow::leaveEvent(event);
}

// Presses and releases on child widgets end here with true, so the widgets never handle them
// themselves. A press reaches the list at once, while a click handler waits for the release.
bool TFilterNestedListRow::eventFilter(QObject *watched, QEvent *event)
{
    auto *label = qobject_cast<QLabel *>(watched);
    switch (event->type()) {
    case QEvent::Enter:
        if (label && FClickHandlers.contains(label) && label->isEnabled()) {
            QFont font = label->font();
            font.setUnderline(true);
            label->setFont(font);
        }
        RowMouseEnter(watched);
        break;
    case QEvent::Leave:
        if (label && FClickHandlers.contains(label)) {
            QFont font = label->font();
            font.setUnderline(false);
            label->setFont(font);
        }
        RowMouseLeave(watched);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const bool isDouble = event->type() == QEvent::MouseButtonDblClick;
        if (watched == FEnableCheckBox) {
            // The box never toggles itself: the node's state decides it.
            if (isDouble)
                FEnableCheckBox->SetStopToggleOnce(true);
            else
                EnableCheckBoxMouseDown(shiftOf(mouse, false));
            return true;
        }
        NotifyNestedListRowMouseDown(mouse, isDouble);
        // A double click arrives as press, release, double click, release. Clearing the flag on
        // the double click makes the last release do nothing, so the handler runs once.
        FPressedOnChild = !isDouble;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (watched == FEnableCheckBox)
            return true;
        if (!FPressedOnChild)
            return true;
        FPressedOnChild = false;
        auto *widget = static_cast<QWidget *>(watched);
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        // As with a normal button, moving off the widget before letting go cancels the click.
        // Releases of other buttons run no handler.
        if (!widget->rect().contains(at) || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return true;
        // value() returns a copy of the handler. The handler may refresh the row and replace its
        // own entry in the map while it runs, and the copy keeps the running function alive.
        if (watched == FAddImage)
            AddImageClick();
        else if (watched == FAddBracketImage)
            AddBracketImageClick();
        else if (watched == FDeleteImage)
            DeleteImageClick();
        else if (label && FClickHandlers.contains(label))
            FClickHandlers.value(label)();
        return true;
    }
    default: break;
    }
    return TNestedListWarningStatusRow::eventFilter(watched, event);
}

// ---- Clicks

void TFilterNestedListRow::EnableCheckBoxMouseDown(TShiftState Shift)
{
    TFilterNestedList *list = FilterList();
    if (!list)
        return;
    list->RowMouseDown(this, mbLeft, Shift);
    list->HandleRowEnableDisable(this, !FEnableCheckBox->isChecked());
    list->HandleRowContentChange(this);
}

// The label is visible only while the node is negated, so a click can only take the negation away.
// Setting it is done from the list's menu.
void TFilterNestedListRow::NegateLabelClick()
{
    FilterNode()->Negate = false;
    UpdateUIControls();
    FilterList()->HandleRowUIUpdate(this);
    FilterList()->HandleRowContentChange(this);
}

void TFilterNestedListRow::FilterOperatorLabelClick()
{
    TFilterNestedListDataNode *node = FilterNode();
    node->FilterOperator = node->FilterOperator == foAnd ? foOr : foAnd;
    // The label shows FilterOperatorString, not the operator itself, so the texts must be renewed
    // before the layout reads them.
    FilterList()->UpdateDataNodeTexts(node);
    UpdateUIControls();
    FilterList()->HandleRowUIUpdate(this);
    FilterList()->HandleRowContentChange(this);
}

// An add row holds the node of the group it adds to, while a condition or bracket row holds its
// own node and adds a sibling through the parent. The result is null without a node or parent, and
// the callers then add nothing.
TFilterNestedListDataNode *TFilterNestedListRow::AddParent() const
{
    if (FRowType == frtBracketAdd || FRowType == frtRootAdd)
        return FilterNode();
    return FilterNode() ? FilterNode()->ParentFilterNode() : nullptr;
}

void TFilterNestedListRow::AddImageClick()
{
    if (TFilterNestedListDataNode *parent = AddParent())
        FilterList()->AddNewFilterNode(parent, false, -1);
}

void TFilterNestedListRow::AddBracketImageClick()
{
    if (TFilterNestedListDataNode *parent = AddParent())
        FilterList()->AddNewFilterNode(parent, true, -1);
}

// Works on the selection, not on this row by itself: the press has already gone to
// NotifyNestedListRowMouseDown before the release calls this, and other selected rows are deleted
// as well.
void TFilterNestedListRow::DeleteImageClick() { FilterList()->DeleteSelectedNodes(true); }

void TFilterNestedListRow::RequestPopupValueEdit(QLabel *Label)
{
    const int type = Label == FValue2Label ? EditValueTypeValue2 : EditValueTypeValue1;
    QPoint point(Label->x(), Label->y() + Label->height());
    TFilterNestedList *list = FilterList();
    if (list && list->horizontalScrollBar()->isVisible())
        point.rx() += list->horizontalScrollBar()->value();
    if (OnRequestPopupValueEdit)
        OnRequestPopupValueEdit(this, type, mapToGlobal(point));
}

void TFilterNestedListRow::Value1LabelClick()
{
    // A type criterion allows only the known type names, so its value is picked from a menu
    // instead of being typed.
    if (isTypeCriterion(FilterNode()->FilterCriteria)) {
        PopupSelectionMenu(FValue1Label, FilterList()->MongoFieldTypeList().Names, FilterNode()->Value1,
                           &TFilterNestedListRow::MongoFieldTypeMenuItemClick);
        return;
    }
    RequestPopupValueEdit(FValue1Label);
}

void TFilterNestedListRow::Value2LabelClick() { RequestPopupValueEdit(FValue2Label); }

// ---- Menus and popups

QPoint TFilterNestedListRow::LabelAnchor(const QLabel *Label) const
{
    return mapToGlobal(QPoint(Label->x(), Label->y() + Label->height()));
}

// Reads everything from the node, so changes must be written to the node before this call. The row
// is laid out first, and then the list hears of the new look and of the new content.
void TFilterNestedListRow::Refresh()
{
    UpdateUIControls();
    if (TFilterNestedList *list = FilterList()) {
        list->HandleRowUIUpdate(this);
        list->HandleRowContentChange(this);
    }
}

void TFilterNestedListRow::RequestPopupDynamicDateTimeEdit()
{
    // A node that has just been given the "customize" preset may not show the date label yet; the
    // first value's position serves as the anchor then.
    const QLabel *anchor = FDynamicDateTimeLabel->isVisibleTo(this) ? FDynamicDateTimeLabel : FValue1Label;
    if (OnRequestPopupDynamicDateTimeEdit)
        OnRequestPopupDynamicDateTimeEdit(this, EditValueTypeValue1, LabelAnchor(anchor));
}

void TFilterNestedListRow::DynamicDateTimeLabelClick()
{
    // A text found among the presets came from the preset menu and reopens it. Another date, such
    // as one built in the editor, reopens the editor.
    if (FilterList()->FeaturedDynamicDateTimeList().Names.contains(FilterNode()->DynamicDateTimeDisplay))
        PopupFeaturedDynamicDateTimeMenu();
    else
        RequestPopupDynamicDateTimeEdit();
}

void TFilterNestedListRow::FilterCriteriaLabelClick() { PopupFilterCriteriaMenu(); }

void TFilterNestedListRow::FieldNameLabelClick() { PopupFieldNameList(); }

void TFilterNestedListRow::ClearSelectionPopupMenu()
{
    // Submenus of the previous opening go with their items.
    const QList<QMenu *> submenus = FSelectionPopupMenu->findChildren<QMenu *>(Qt::FindDirectChildrenOnly);
    // clear() deletes the actions that the menu owns, but a submenu's action belongs to the
    // submenu. The submenus are therefore collected first and deleted on their own.
    FSelectionPopupMenu->clear();
    qDeleteAll(submenus);
}

void TFilterNestedListRow::PopupSelectionMenu(QLabel *Label, const QStringList &Strings, const QString &Current,
                                              void (TFilterNestedListRow::*Handler)(QAction *))
{
    ClearSelectionPopupMenu();
    for (int i = 0; i < Strings.size(); ++i) {
        QAction *item = NewFilterMenuItem(Strings[i], {}, i, Strings[i] == Current);
        // The menu must own the action: clear() deletes owned actions only, and without a parent
        // they would pile up with each opening. The index in the action's data is what the handler
        // reads back.
        item->setParent(FSelectionPopupMenu);
        connect(item, &QAction::triggered, this, [this, item, Handler] { (this->*Handler)(item); });
        FSelectionPopupMenu->addAction(item);
    }
    FSelectionPopupMenu->popup(LabelAnchor(Label));
}

void TFilterNestedListRow::AddFeaturedDynamicDateTimeItems(QMenu *Parent)
{
    const TFilterStringList &presets = FilterList()->FeaturedDynamicDateTimeList();
    for (int i = 0; i < presets.Count(); ++i) {
        QAction *item = NewFilterMenuItem(presets.Names[i], {}, i, false);
        item->setParent(Parent);
        connect(item, &QAction::triggered, this, [this, item] { FeaturedDynamicDateTimeMenuItemClick(item); });
        Parent->addAction(item);
        if (endsPresetGroup(presets.Objects[i]))
            Parent->addSeparator();
    }
}

void TFilterNestedListRow::PopupFilterCriteriaMenu()
{
    TFilterNestedListDataNode *node = FilterNode();
    const TFilterStringList &criteria = FilterList()->FilterCriteriaList();
    ClearSelectionPopupMenu();
    for (int i = 0; i < criteria.Count(); ++i) {
        if (criteria.Objects[i] == FilterCriteria::DynamicDateTime) {
            // Relative dates make sense only for date and time fields, so for other types the
            // entry is left out. For these the presets hang in a submenu, and choosing one sets
            // criterion and value together.
            if (!isDateOrTimeField(node->FieldType))
                continue;
            auto *presets = new QMenu(criteria.Names[i], FSelectionPopupMenu);
            presets->menuAction()->setData(i);
            AddFeaturedDynamicDateTimeItems(presets);
            FSelectionPopupMenu->addMenu(presets);
            if (criteria.Count() > 1)
                FSelectionPopupMenu->addSeparator();
            continue;
        }
        QAction *item = NewFilterMenuItem(criteria.Names[i], {}, i, criteria.Names[i] == node->FilterCriteriaString);
        item->setParent(FSelectionPopupMenu);
        connect(item, &QAction::triggered, this, [this, item] { FilterCriteriaMenuItemClick(item); });
        FSelectionPopupMenu->addAction(item);
    }
    FSelectionPopupMenu->popup(LabelAnchor(FFilterCriteriaLabel));
}

void TFilterNestedListRow::PopupFeaturedDynamicDateTimeMenu()
{
    ClearSelectionPopupMenu();
    AddFeaturedDynamicDateTimeItems(FSelectionPopupMenu);
    FSelectionPopupMenu->popup(LabelAnchor(FDynamicDateTimeLabel));
}

void TFilterNestedListRow::MongoFieldTypeMenuItemClick(QAction *Item)
{
    // The chosen index is turned back into a name here. Picking the current name again ends
    // without a refresh, so it does not count as a change.
    const QString chosen = FilterList()->MongoFieldTypeList().Names.value(Item->data().toInt());
    if (chosen == FilterNode()->Value1)
        return;
    FilterNode()->Value1 = chosen;
    Refresh();
}

void TFilterNestedListRow::FeaturedDynamicDateTimeMenuItemClick(QAction *Item)
{
    const TFilterStringList &presets = FilterList()->FeaturedDynamicDateTimeList();
    const int index = Item->data().toInt();
    if (index < 0 || index >= presets.Count())
        return;
    const auto preset = TCMFilterFeaturedDynamicDateTime(presets.Objects[index]);
    // This entry carries no date of its own. The node stays unchanged until the editor delivers a
    // value.
    if (preset == FeaturedDynamicDateTimeCustomize) {
        RequestPopupDynamicDateTimeEdit();
        return;
    }
    if (!CoreFacade)
        return;
    TFilterNestedListDataNode *node = FilterNode();
    TCMFilterDynamicDateTime kind = node->DynamicDateTime;
    QString value;
    TCMFilterDynamicDateTimeUnit unit = node->DynamicDateTimeUnit;
    // Fills kind, value and unit for the preset. Kind and unit start from the node's present
    // values, and the node is written only after the call.
    CoreFacade->convertFeaturedDynamicDateTime(preset, kind, value, unit);
    node->FilterCriteria = FilterCriteria::DynamicDateTime;
    // The row shows " = " for this criterion, and the criteria menu ticks by this text, so a
    // leftover text would tick the old criterion.
    node->FilterCriteriaString.clear();
    node->DynamicDateTime = kind;
    node->Value1 = value;
    node->DynamicDateTimeUnit = unit;
    node->DynamicDateTimeDisplay = CoreFacade->obtainFilterDynamicDateTimeDisplay(kind, value, unit);
    Refresh();
}

// The script is made from a filter handle, which a node does not have, so the node is written into
// a filter of a temporary core list. The result is empty without a core library, an instance or a
// handler.
QString TFilterNestedListRow::ObtainScriptOfNode()
{
    if (!CoreFacade)
        return {};
    void *instance = CoreFacade->createInstanceForLoadingExistingFilterSort(Filters);
    if (!instance)
        return {};
    QString script;
    {
        TCMFilters filters;
        filters.FCCHandle = instance;
        TCMAccessBracket bracket(filters, TCMAccessBracket::ReadWrite);
        void *filter = filters.addNewFilter();
        TFilterItem item;
        item.LoadFromDataNode(FilterNode());
        item.SaveToHandle(filter);
        if (const TObtainFilterScriptEvent obtain = FilterList()->OnObtainFilterScript())
            script = obtain(filter);
    }
    CoreFacade->freeFilterSortInstance(instance);
    return script;
}

// Returns false with the node untouched if there is no handler or the script yields no filter. On
// success the node's content is replaced, criterion included, so a caller that wants a certain
// criterion must set it again.
bool TFilterNestedListRow::LoadNodeFromScript(const QString &Script)
{
    const TCreateFilterFromFilterScriptEvent create = FilterList()->OnCreateFilterFromFilterScript();
    if (!create)
        return false;
    void *filter = create(Script);
    if (!filter)
        return false;
    TFilterItem item;
    item.LoadFromHandle(filter);
    // The item has taken what it needs from the handle by now, so the handle can go before the
    // node is filled.
    if (CoreFacade)
        CoreFacade->freeFilterSortInstance(filter);
    // A row holds one condition: a parsed group cannot become its children.
    qDeleteAll(item.ChildItems);
    item.ChildItems.clear();
    item.LoadToDataNode(FilterNode());
    return true;
}

void TFilterNestedListRow::FilterCriteriaMenuItemClick(QAction *Item)
{
    TFilterNestedList *list = FilterList();
    TFilterNestedListDataNode *node = FilterNode();
    const TFilterStringList &criteria = list->FilterCriteriaList();
    const int index = Item->data().toInt();
    if (index < 0 || index >= criteria.Count())
        return;
    // The old criterion is kept because the node is overwritten below, while the conversions
    // depend on both the old and the new one.
    const qint32 oldCriterion = node->FilterCriteria;
    const bool wasType = isTypeCriterion(oldCriterion);
    const auto newCriterion = qint32(criteria.Objects[index]);
    const bool toScript =
        oldCriterion != FilterCriteria::CustomExpression && newCriterion == FilterCriteria::CustomExpression;
    const bool fromScript =
        oldCriterion == FilterCriteria::CustomExpression && newCriterion != FilterCriteria::CustomExpression;

    // Must run before the criterion is changed: the script has to describe the condition as it
    // was, for example a comparison of a field with a value.
    const QString script = toScript ? ObtainScriptOfNode() : QString();
    if (newCriterion == node->FilterCriteria)
        return;
    node->FilterCriteria = newCriterion;
    node->FilterCriteriaString = criteria.Names[index];
    // Type names and ordinary values do not mix. Entering a type criterion puts in a default type,
    // leaving it empties the value, and going from "type is" to "type is not" keeps the chosen
    // type.
    if (isTypeCriterion(newCriterion) && !wasType)
        node->Value1 = list->MongoFieldTypeList().FindNameByObject(2);
    else if (!isTypeCriterion(newCriterion) && wasType)
        node->Value1.clear();
    if (toScript) {
        node->Value1 = script;
        FValue1Label->setText(script);
        UpdateValueLabelHint(FValue1Label);
    }
    // The script supplies the field and the values, but loading it also brings the criterion it
    // was parsed with. The chosen criterion and its text are therefore written a second time. If
    // the script cannot be read, the node keeps the script as its first value.
    if (fromScript && LoadNodeFromScript(node->Value1)) {
        node->FilterCriteria = newCriterion;
        node->FilterCriteriaString = criteria.Names[index];
    }
    Refresh();
    // The value editor opens under the label, so it has to wait until the refresh has placed the
    // label.
    if (toScript)
        Value1LabelClick();
}

// The leading :: calls the global popup function; without it the name would find this method.
// Custom names are offered only if the list allows them.
void TFilterNestedListRow::PopupFieldNameList()
{
    TFilterNestedList *list = FilterList();
    ::PopupFieldNameList(
        this, LabelAnchor(FFieldNameLabel), list->FieldNameList().Names, list->AllowCustomFieldName,
        FilterNode()->FieldName, false, list->FieldNameFormSize,
        [this](QObject *sender, TVTItemNodeObject *field) { PopupFieldNameSelectObject(sender, field); },
        [this](QObject *sender) { FieldNamePopupClose(sender); });
}

void TFilterNestedListRow::FieldNamePopupClose(QObject *Sender)
{
    // The size is kept in the list, so the next popup opens in the same size from whichever row it
    // is called.
    if (auto *popup = dynamic_cast<TVirtualTreeForm *>(Sender))
        FilterList()->FieldNameFormSize = popup->size();
}

void TFilterNestedListRow::PopupFieldNameSelectObject(QObject *Sender, TVTItemNodeObject *Field)
{
    auto *item = dynamic_cast<TPopupEditVTItemNodeObject *>(Field);
    if (!dynamic_cast<TVirtualTreeForm *>(Sender) || !item)
        return;
    TFilterNestedList *list = FilterList();
    if (item->Value == CustomFieldValue) {
        // The editor opens once the popup has finished its own selection
        // and closed.
        const auto *frame = dynamic_cast<const TFilterNestedListFrame *>(list->ParentFrame());
        const quint32 formID = frame ? frame->ParentFormID : 0;
        const QPoint at = LabelAnchor(FFieldNameLabel);
        // A guarded pointer, because the row may be gone by the time the queued call runs; it then
        // reads as null and no editor opens. The position and the form id are taken now, while the
        // row is known to exist.
        QPointer<TFilterNestedListRow> row(this);
        ThreadCenter->StartThread([row, formID, at] {
            ThreadCenter->Queue([row, formID, at] {
                if (row)
                    row->OpenCustomFieldNameEditor(formID, at);
            });
        });
        return;
    }
    // The choice is applied after the popup has finished its selection: the
    // refresh may rebuild the list's rows, and with them this row and the
    // popup it owns.
    const int index = item->Value;
    // The queued call carries the index, not the item, so it does not depend on the popup's data
    // still being there.
    QPointer<TFilterNestedListRow> row(this);
    QMetaObject::invokeMethod(
        this,
        [row, index] {
            if (row)
                row->ApplyFieldNameChoice(index);
        },
        Qt::QueuedConnection);
}

// Runs later than the choice, so the list, the node and the index are tested again. Choosing the
// current field ends here without counting as a change.
void TFilterNestedListRow::ApplyFieldNameChoice(int index)
{
    TFilterNestedList *list = FilterList();
    TFilterNestedListDataNode *node = FilterNode();
    if (!list || !node)
        return;
    const TFilterStringList &fields = list->FieldNameList();
    if (index < 0 || index >= fields.Count() || fields.Names[index] == node->FieldName)
        return;
    node->FieldName = fields.Names[index];
    const auto newType = TCMDatasetFieldType(fields.Objects[index]);
    const bool typeChanged = newType != node->FieldType;
    node->FieldType = newType;
    // Moving from a number field to a text field on MySQL, for example, sets the criterion to
    // "is". Going from one text field to another leaves the user's criterion alone, and so does a
    // connection that prefersIsForText does not name.
    if (typeChanged && prefersIsForText(list->ConnType) && newType == DatasetFieldTypeString) {
        node->FilterCriteria = FilterCriteria::Is;
        list->UpdateDataNodeTexts(node);
    }
    Refresh();
}

void TFilterNestedListRow::OpenCustomFieldNameEditor(quint32 FormID, const QPoint &At)
{
    // The form that hosts the filter may have been closed between the choice and this call; no
    // editor is opened then.
    if (!IsFormAlive(FormID))
        return;
    auto *editor = new TEditForm(this);
    editor->edValue->setText(FilterNode()->FieldName);
    // The editor is a child of the row and is destroyed with it, so the captured this does not
    // outlive the row.
    editor->SetEditStringEvent([this](QObject *sender, const QString &value) { CustomFieldNameEdited(sender, value); });
    editor->PopupModal(At.x(), At.y());
}

void TFilterNestedListRow::CustomFieldNameEdited(QObject *Sender, const QString &Value)
{
    Q_UNUSED(Sender);
    // Confirming the name unchanged causes no refresh and so no change in the list.
    if (Value == FilterNode()->FieldName)
        return;
    FilterNode()->FieldName = Value;
    Refresh();
}
