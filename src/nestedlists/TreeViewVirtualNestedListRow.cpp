/*
 * Shows one line of the tree in a panel that can be bound to another row info, and turns mouse
 * input into calls on the list. UpdateRowUI places the child widgets from the measured rectangles,
 * stores elided texts and clickable flags, and ends in UpdateRowBackground, which chooses colours
 * and has renderLabels write the labels. Presses on the children arrive through the event filter
 * and reach the list by way of RowControlClick. SetUpFont has to run before UpdateRowUI, because
 * eliding and label sizes come from the labels' fonts. Texts and flags are copies, so a changed
 * node needs another UpdateRowUI.
 */
#include "TreeViewVirtualNestedListRow.h"

#include "Localization.h"
#include "ThemeColors.h"
#include "TreeViewEditor.h"
#include "TreeViewVirtualNestedList.h"
#include "UIRoutines.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

using namespace libkorInterface;

namespace {
QLabel *makeLabel(QWidget *parent, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setAlignment(alignment | Qt::AlignTop);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(false);
    label->setAutoFillBackground(false);
    return label;
}

// Label text is written as rich text with its colour, weight and underline
// in it: hosts' fonts and palettes then cannot override what the row shows.
void showLabel(QLabel *label, const QString &text, TColor color, bool bold, bool underline)
{
    // Escaping comes first: it keeps a value such as <b> from acting as markup, and done later it
    // would break the &nbsp; entities. These keep runs of spaces at full width.
    QString html = text.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    if (underline)
        html = QStringLiteral("<u>") + html + QStringLiteral("</u>");
    if (bold)
        html = QStringLiteral("<b>") + html + QStringLiteral("</b>");
    // Both arguments go into a single arg call, which fills the places in one pass; with chained
    // calls, a %1 inside the user's text could be taken for a place marker.
    html = QStringLiteral("<span style=\"color:%1; white-space:pre\">%2</span>").arg(ColorToQColor(color).name(), html);
    // Skips the new layout and repaint when nothing changed, as renderLabels runs on every hover
    // change.
    if (label->text() != html)
        label->setText(html);
}

void setBackColor(QWidget *w, TColor color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ColorToQColor(color));
    w->setPalette(p);
}
} // namespace

TTreeViewVirtualNestedListRow::TTreeViewVirtualNestedListRow(QWidget *parent) : TVirtualNestedListRow(parent)
{
    FExpandCollapseButton = new TExpandCollapsePanelButton(this);
    FExpandCollapseButton->hide();
    FExpandCollapseButton->OnClick = [this] { RowControlClick(FExpandCollapseButton); };
    // The two panels lie behind their labels and carry the selection and search colours, so the
    // labels themselves stay unfilled.
    FKeyLabelBackgroundPanel = new TTreeViewPanel(this);
    FValueLabelBackgroundPanel = new TTreeViewPanel(this);
    FKeyLabel = makeLabel(FKeyLabelBackgroundPanel, Qt::AlignLeft);
    FValueLabel = makeLabel(FValueLabelBackgroundPanel, Qt::AlignLeft);
    FColonLabel = makeLabel(this, Qt::AlignLeft);
    FTypeLabel = makeLabel(this, Qt::AlignRight);
    FTypeLabel->setCursor(Qt::PointingHandCursor);
    FShowMoreButton = new QToolButton(this);
    FShowMoreButton->setText(Localization::rsTVShowInTextView);
    FShowMoreButton->setCursor(Qt::PointingHandCursor);
    FShowMoreButton->setFocusPolicy(Qt::NoFocus);
    FShowMoreButton->hide();
    FAddImage = new QToolButton(this);
    FAddImage->setText(QStringLiteral("+"));
    FAddImage->setAutoRaise(true);
    FAddImage->setCursor(Qt::PointingHandCursor);
    FAddImage->setFocusPolicy(Qt::NoFocus);
    FAddImage->hide();
    connect(FShowMoreButton, &QToolButton::clicked, this, [this] { RowControlClick(FShowMoreButton); });
    connect(FAddImage, &QToolButton::clicked, this, [this] { RowControlClick(FAddImage); });
    // These children cover much of the row and would get the mouse events themselves; the filter
    // lets the row handle them first. The two tool buttons are left out, as they report through
    // their clicked signal.
    for (QWidget *w : {static_cast<QWidget *>(FExpandCollapseButton), static_cast<QWidget *>(FKeyLabelBackgroundPanel),
                       static_cast<QWidget *>(FValueLabelBackgroundPanel), static_cast<QWidget *>(FKeyLabel),
                       static_cast<QWidget *>(FValueLabel), static_cast<QWidget *>(FColonLabel),
                       static_cast<QWidget *>(FTypeLabel)})
        w->installEventFilter(this);
}

TTreeViewVirtualNestedList *TTreeViewVirtualNestedListRow::list() const
{
    return static_cast<TTreeViewVirtualNestedList *>(NestedList);
}

TTreeViewVirtualNestedListRowInfo *TTreeViewVirtualNestedListRow::info() const
{
    return static_cast<TTreeViewVirtualNestedListRowInfo *>(RowInfo);
}

bool TTreeViewVirtualNestedListRow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        // The list may rebind this panel on the press: the click acts only
        // when the same row info is still bound afterwards.
        TVirtualNestedListRowInfo *before = RowInfo;
        RowMousePress(me);
        if (me->button() == Qt::LeftButton && RowInfo == before) {
            if ((watched == FKeyLabel && FKeyClickable) || (watched == FValueLabel && FValueClickable) ||
                (watched == FTypeLabel && FTypeClickable))
                RowControlClick(watched);
        }
        // Only the expand button gets the press itself, since it reports its click through
        // OnClick. For the others the press ends here.
        return watched != FExpandCollapseButton;
    }
    case QEvent::MouseButtonDblClick:
        // The first press on a clickable label has already started an edit, so the second must not
        // also expand or collapse the row.
        if ((watched == FKeyLabel && FKeyClickable) || (watched == FValueLabel && FValueClickable))
            return true;
        if (watched != FExpandCollapseButton)
            RowDblClick();
        return true;
    case QEvent::Enter:
        if (watched == FKeyLabel && FKeyClickable)
            FKeyHovered = true;
        else if (watched == FValueLabel && FValueClickable)
            FValueHovered = true;
        renderLabels();
        break;
    case QEvent::Leave:
        if (watched == FKeyLabel || watched == FValueLabel) {
            FKeyHovered = FValueHovered = false;
            renderLabels();
        }
        break;
    default: break;
    }
    return TVirtualNestedListRow::eventFilter(watched, event);
}

// Reached by double clicks on the row's bare area; those on the filtered children come through
// eventFilter.
void TTreeViewVirtualNestedListRow::mouseDoubleClickEvent(QMouseEvent *) { RowDblClick(); }

void TTreeViewVirtualNestedListRow::RowControlClick(QObject *sender)
{
    auto *l = list();
    auto *ri = info();
    if (!l || !ri)
        return;
    if (sender == FKeyLabel)
        l->BeginEdit(ri, tpKey);
    else if (sender == FValueLabel)
        l->BeginEdit(ri, tpValue);
    else if (sender == FTypeLabel)
        l->ShowTypeMenu(ri);
    else if (sender == FShowMoreButton)
        l->ShowAssistantEditor(ri);
    else if (sender == FExpandCollapseButton)
        l->ToggleRowExpanded(ri);
    else if (sender == FAddImage)
        l->AddValueToRow(ri);
}

void TTreeViewVirtualNestedListRow::RowDblClick()
{
    if (list() && info() && info()->IsDataRow() && info()->Node() && info()->Node()->IsContainer())
        list()->ToggleRowExpanded(info());
}

// The key label is bold because the row info measures an unedited key in bold. If the two
// differed, keys would be elided too early or run out of their cell.
void TTreeViewVirtualNestedListRow::SetUpFont()
{
    if (!NestedList)
        return;
    QFont font = NestedList->font();
    setFont(font);
    for (QWidget *w : {static_cast<QWidget *>(FValueLabel), static_cast<QWidget *>(FColonLabel),
                       static_cast<QWidget *>(FTypeLabel), static_cast<QWidget *>(FShowMoreButton)})
        w->setFont(font);
    font.setBold(true);
    FKeyLabel->setFont(font);
}

QPoint TTreeViewVirtualNestedListRow::TypePopupPoint() const
{
    return FTypeLabel->mapToGlobal(QPoint(0, FTypeLabel->height()));
}

// Needs the row info's rectangles to be calculated already and the panel to have its final size,
// since the type label and the text view button are placed from the right edge.
void TTreeViewVirtualNestedListRow::UpdateRowUI()
{
    auto *l = list();
    auto *ri = info();
    if (!l || !ri)
        return;
    auto *node = ri->Node();
    const bool data = ri->IsDataRow() && node;
    const int level = node ? node->CurrentLevel() : 0;
    // Same indent as in CalculateDisplayRect: at scale 1, level 3 gives 70, and the key follows at
    // 93.
    int x = l->Scale(10) + (level > 1 ? l->Scale(30) * (level - 1) : 0);

    FExpandCollapseButton->setVisible(data && node->IsContainer());
    FExpandCollapseButton->setGeometry(x, 0, l->Scale(18), l->Scale(18));
    FExpandCollapseButton->Expanded = node && node->Expanded();
    x += FExpandCollapseButton->width() + l->Scale(5);
    // Where a data line of this level has its key.
    const int addX = x;

    const QRect keyRect = ri->KeyDisplayRect();
    FKeyLabelBackgroundPanel->setVisible(data);
    FKeyLabelBackgroundPanel->setGeometry(x, 0, keyRect.width(), keyRect.height());
    FKeyLabel->setGeometry(0, l->Scale(2), keyRect.width(), std::max(0, keyRect.height() - l->Scale(4)));
    FKeyText = data ? QFontMetrics(FKeyLabel->font()).elidedText(node->Key(), Qt::ElideRight, keyRect.width()) : QString();
    x += keyRect.width();

    FColonLabel->setVisible(data);
    FColonLabel->setGeometry(x, l->Scale(2), l->Scale(15), QFontMetrics(FColonLabel->font()).height());
    x += l->Scale(15) + l->Scale(5);

    const QRect valueRect = ri->ValueDisplayRect();
    FValueLabelBackgroundPanel->setVisible(data);
    FValueLabelBackgroundPanel->setGeometry(x, 0, valueRect.width(), valueRect.height());
    FValueLabel->setGeometry(0, l->Scale(2), valueRect.width(), std::max(0, valueRect.height() - l->Scale(4)));
    // Cut to the same length that was measured, so cell and text agree and eliding a huge value
    // stays quick.
    const QString value = data ? node->Value().left(TTreeViewVirtualNestedListRowInfo::MeasuredChars) : QString();
    FValueText = QFontMetrics(FValueLabel->font()).elidedText(value, Qt::ElideRight, valueRect.width());

    FTypeLabel->setVisible(data);
    // The spaces pad the label on both sides, which also widens the area that can be clicked;
    // showLabel keeps them from collapsing.
    const QString typeText = data ? QStringLiteral("   ") + node->ValueTypeString() + QStringLiteral("   ") : QString();
    FTypeText = typeText;
    const QSize typeSize = QFontMetrics(FTypeLabel->font()).size(0, typeText);
    FTypeLabel->setGeometry(width() - typeSize.width(), l->Scale(2), typeSize.width(), typeSize.height());

    FShowMoreButton->setVisible(data && ri->NeedShowMore());
    // Sits in the 24 units that CalculateDisplayRect adds to the row height when the value does
    // not fit, so it does not cover the value.
    FShowMoreButton->setGeometry(width() - l->Scale(5) - l->Scale(120), height() - l->Scale(2) - l->Scale(20),
                                 l->Scale(120), l->Scale(20));

    FAddImage->setVisible(!ri->IsDataRow());
    // Lines the button up with the keys of the container's children. These are one level deeper,
    // hence 30 units more, except under the root: levels 0 and 1 share one indent, so its fields
    // start where addX already is.
    FAddImage->setGeometry(addX + (node && node->ParentNode() ? l->Scale(30) : 0), l->Scale(2), l->Scale(16),
                           l->Scale(16));

    // The clickable flags are kept for eventFilter, which decides by them on presses, double
    // clicks and hover underlining.
    FKeyClickable = ri->CanEditKey();
    FKeyLabel->setCursor(FKeyClickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    FValueClickable = ri->CanEditValue();
    FValueLabel->setCursor(FValueClickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The type of an _id field can be changed only while its node is new.
    FTypeClickable = !l->ReadOnly() && node && !(node->IsIDField() && !node->IsNewNode);
    FTypeLabel->setCursor(FTypeClickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    UpdateRowBackground();
}

// Applies selection, edit marks and search hits without moving anything. It reuses the texts
// stored by UpdateRowUI, so it can run alone when only colours change, but not as the first update
// after binding another row.
void TTreeViewVirtualNestedListRow::UpdateRowBackground()
{
    auto *l = list();
    auto *ri = info();
    if (!l || !ri)
        return;
    const TColor back = l->BackgroundColor();
    const TColor fore = l->FontColor();
    setBackColor(this, back);
    // Cleared first, so that a tint from an earlier state does not stay on the panel.
    FRowTint = QColor();
    if (!ri->IsDataRow() || !ri->Node()) {
        FKeyText = FValueText = FTypeText = QString();
        renderLabels();
        update();
        return;
    }
    auto *node = ri->Node();
    TColor cellBack = back;
    // A selected row shows its selection colour instead of the tint for modified nodes.
    if (!ri->Selected && (node->KeyModified || node->ValueModified))
        cellBack = BlendColors(ColorToRGB(back), ColorToRGB(l->EditColor()), 0.4);
    setBackColor(this, cellBack);
    if (cellBack != back)
        FRowTint = ColorToQColor(cellBack);
    for (TTreeViewPanel *p : {static_cast<TTreeViewPanel *>(FExpandCollapseButton), FKeyLabelBackgroundPanel,
                              FValueLabelBackgroundPanel}) {
        p->DarkTheme = l->DarkTheme();
        p->Active = l->Active();
        p->Selected = ri->Selected;
        p->ApplySelectionColor = true;
        p->MarkColor = cellBack != back ? ColorToQColor(cellBack) : QColor();
        setBackColor(p, cellBack);
    }
    // Must follow the loop, which has just switched the selection colour on for all three panels.
    FExpandCollapseButton->ApplySelectionColor = false;

    bool keyFound = false, valueFound = false;
    // ContainsFindText finds an empty text everywhere, so without this test every key and value
    // would be marked.
    if (!l->TextToFind().isEmpty()) {
        const bool current = l->CurrentFoundRowInfo() == ri;
        // Array items are left out of the key highlight; only the current match can mark the key
        // of one.
        const bool arrayItem = node->Parent() && node->Parent()->ValueType() == DatasetValueTypeArray;
        if (current && l->CurrentFoundRowPosition() == tpKey) {
            keyFound = true;
            FKeyLabelBackgroundPanel->ApplySelectionColor = false;
            FKeyLabelBackgroundPanel->MarkColor = l->palette().color(QPalette::Active, QPalette::Highlight);
        } else if (l->HighlightFindText() && l->FindWithKey() && !arrayItem &&
                   ContainsFindText(node->Key(), l->TextToFind(), l->FindInCaseSensitive())) {
            FKeyLabelBackgroundPanel->ApplySelectionColor = false;
            FKeyLabelBackgroundPanel->MarkColor = ColorToQColor(l->FindHighlightColor());
        }
        if (current && l->CurrentFoundRowPosition() == tpValue) {
            valueFound = true;
            FValueLabelBackgroundPanel->ApplySelectionColor = false;
            FValueLabelBackgroundPanel->MarkColor = l->palette().color(QPalette::Active, QPalette::Highlight);
        } else if (l->HighlightFindText() && l->FindWithValue() && !node->IsContainer() &&
                   ContainsFindText(node->Value(), l->TextToFind(), l->FindInCaseSensitive())) {
            FValueLabelBackgroundPanel->ApplySelectionColor = false;
            FValueLabelBackgroundPanel->MarkColor = ColorToQColor(l->FindHighlightColor());
        }
    }
    // The current match in the list's own selection colours.
    const TColor highlightText = QColorToColor(l->palette().color(QPalette::Active, QPalette::HighlightedText));
    FKeyColor = keyFound ? highlightText : fore;
    TColor valueColor = fore;
    if (valueFound) {
        valueColor = highlightText;
    } else if (l->ReadOnly() || ri->CanEditValue()) {
        // Type colours apply to values that can be edited, and to all values in a read-only list,
        // where nothing can be edited and grey would tell the user nothing. Otherwise a value that
        // cannot be typed in place turns grey.
        switch (node->ValueType()) {
        case DatasetValueTypeDouble:
        case DatasetValueTypeInt32:
        case DatasetValueTypeInt64:
        case DatasetValueTypeDecimal128: valueColor = l->NumberValueColor(); break;
        case DatasetValueTypeString: valueColor = l->StringValueColor(); break;
        case DatasetValueTypeBool: valueColor = l->BooleanValueColor(); break;
        case DatasetValueTypeDocument:
        // Containers reach this case only in a read-only list; the same grey as in the branch
        // below keeps them alike in both modes.
        case DatasetValueTypeArray: valueColor = 0xA4A0A0; break;
        default: break;
        }
    } else {
        valueColor = 0xA4A0A0;
    }
    FValueColor = valueColor;
    FOtherColor = fore;
    renderLabels();
    FExpandCollapseButton->update();
    FKeyLabelBackgroundPanel->update();
    FValueLabelBackgroundPanel->update();
    update();
}

void TTreeViewVirtualNestedListRow::paintEvent(QPaintEvent *event)
{
    // Filled before the base class paints, so that whatever it draws stays on top of the tint.
    if (FRowTint.isValid()) {
        QPainter painter(this);
        painter.fillRect(rect(), FRowTint);
    }
    TVirtualNestedListRow::paintEvent(event);
}

// Drops what belongs to the row shown before. A hover flag left set would underline the next row's
// text although the mouse is elsewhere. RowInfo, texts and colours are not touched here.
void TTreeViewVirtualNestedListRow::Reset()
{
    DisplayRowIndex = -1;
    FKeyHovered = FValueHovered = false;
    FExpandCollapseButton->Expanded = false;
    FExpandCollapseButton->Hovered = false;
}

// Writes the stored texts and colours without measuring, which makes it cheap enough for hover
// changes. An underline marks a key or value that a click would open for editing.
void TTreeViewVirtualNestedListRow::renderLabels()
{
    showLabel(FKeyLabel, FKeyText, FKeyColor, true, FKeyHovered);
    showLabel(FValueLabel, FValueText, FValueColor, false, FValueHovered);
    showLabel(FColonLabel, QStringLiteral(" : "), FOtherColor, false, false);
    showLabel(FTypeLabel, FTypeText, FOtherColor, false, false);
}
