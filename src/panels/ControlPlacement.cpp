// The placement rules: where each kind of control goes in its container,
// how wide it is for its size type, where its description label goes, and
// which controls ask for the width left over.
#include "ControlFrame.h"

#include <QScrollBar>
#include <QStyle>

using namespace libkorInterface;

namespace {

// The edge is exclusive, x plus width, so a widget at 10 with width 20 gives 30 and the next one
// can start there. QRect::right() would give 29.
int RightOf(const QWidget *w) { return w->x() + w->width(); }
int BottomOf(const QWidget *w) { return w->y() + w->height(); }

bool LabelShown(const TPanelControl *control)
{
    // isHidden tells whether the label itself was hidden, whereas isVisible would also be false
    // while the window is not yet shown, and the label would then get no room.
    return control->FDescriptionLabel && !control->FDescriptionLabel->isHidden();
}

// Bits for the label positions a kind accepts; describe tests them with &. PosNoRight is 1 + 2 + 4
// = 7.
enum Positions : unsigned { PosLeft = 1, PosTop = 2, PosBottom = 4, PosRight = 8, PosAll = 15, PosNoRight = 7 };

// What one placement gives back.
struct Placed {
    // These refer to the caller's own variables, so a branch that writes nothing leaves the
    // caller's values standing.
    int &newLeft;
    int &newTop;
    bool &requireExtraWidth;
};

// One placement of one control, made afresh for each layoutControl call. Its methods are const yet
// deliver results, because they write through the references in out. A group method returns true
// once it recognises the control, even if the label position was refused and nothing moved; that
// stops the later groups from being tried.
class Placement {
public:
    Placement(TControlFrame &frame, TCMControlContainerDirection direction, int left, int top, int extraWidth,
              Placed out)
        : frame(frame), direction(direction), left(left), top(top), extraWidth(extraWidth), out(out)
    {
    }

    int s(int v) const { return PanelScaleValue(&frame, v); }
    // One level is scaled first and then multiplied, so every level is equally wide. At a scale of
    // 1, a level width of 17 and level 2 give 34.
    int indentOf(const TPanelControl *c) const { return s(frame.IndentLevelWidth()) * int(c->FIndentLevel); }

    int sectionColumn(int x) const
    {
        const int column = s(frame.SectionWidth());
        // Pushes the right edge of a short label out to the section column so that the inputs
        // behind the labels line up. With a column of 183, an edge at 120 becomes 183, one at 200
        // stays, and 0 stays 0. Because x includes the container's left, a later control in a row
        // that is already past the column is not pulled back.
        return frame.ApplySectionWidth() && x > 0 && x < column ? column : x;
    }

    int columnWithoutDescription(const QWidget *control, int x) const
    {
        auto *panel = dynamic_cast<TControlPanel *>(control->parentWidget());
        if (!frame.ApplySectionWidth() || !panel || !panel->shouldApplySectionWidthWhenNoDescription())
            return x;
        // The x is relative to the panel, so the panel's own indent is taken off again. At a scale
        // of 1 with widths 183 and 17, a level 1 panel gives 200 - 17 = 183, which is 200 once the
        // panel's 17 are added: the same column as inputs behind a short label. The maximum keeps
        // an input that is already further right.
        return std::max(x, s(frame.SectionWidth() + frame.IndentLevelWidth()) -
                               s(frame.IndentLevelWidth()) * int(panel->IndentLevel()));
    }

    // The width of a size type; Max asks for the width left over.
    void standardWidth(QWidget *control, TCMControlSizeType sizeType) const
    {
        switch (sizeType) {
        case ControlSizeTypeTiny:
            control->resize(s(50), control->height());
            break;
        case ControlSizeTypeSmall:
            control->resize(s(100), control->height());
            break;
        case ControlSizeTypeNormal:
            control->resize(s(200), control->height());
            break;
        case ControlSizeTypeLarge:
            control->resize(s(300), control->height());
            break;
        case ControlSizeTypeMax:
            // The flag tells the container that this control wants the spare width. With
            // extraWidth 0 the control is 100 wide; with 250 and a resize padding of 20 it is 330,
            // at a scale of 1.
            out.requireExtraWidth = true;
            control->resize(s(100) + std::max(0, extraWidth - frame.ResizePadding()), control->height());
            break;
        // Other size types, Auto among them, keep the width the control already has.
        default:
            break;
        }
    }

    // The standard description placement of input I with its label; false
    // when the label's position is one the kind does not place.
    bool describe(TPanelControl *c, QWidget *input, unsigned positions, bool sectionColumnInLeft = true,
                  bool columnWithoutDesc = true, int drop = 0) const
    {
        // The input must have its final size by now, since the label and both outputs are derived
        // from it. The drop lowers the input and not a label placed beside or above it.
        const int indent = indentOf(c);
        if (!LabelShown(c)) {
            int x = left + indent;
            if (columnWithoutDesc)
                x = columnWithoutDescription(input, x);
            input->move(x, top + s(4) + drop);
            out.newLeft = RightOf(input);
            out.newTop = BottomOf(input) + s(4);
            return true;
        }
        QLabel *label = c->FDescriptionLabel;
        switch (c->FDescriptionPosition) {
        case ControlInputDescriptionPositionLeft: {
            // A refused position returns before anything has moved or been written, so the outputs
            // keep the values they came with.
            if (!(positions & PosLeft))
                return false;
            label->move(left + indent, top + s(6));
            int x = RightOf(label);
            if (sectionColumnInLeft)
                x = sectionColumn(x);
            // At a scale of 1 with left 0, a label ending at 120 is taken to 183 and the input
            // starts at 200; a label ending at 190 puts it at 207.
            input->move(x + s(frame.IndentLevelWidth()), top + s(4) + drop);
            out.newLeft = RightOf(input);
            // The taller of the two decides. With top 10, a label 15 high ends at 31 and an input
            // 21 high ends at 35, so the next control starts at 39.
            out.newTop = std::max(BottomOf(label), BottomOf(input)) + s(4);
            return true;
        }
        case ControlInputDescriptionPositionTop:
            if (!(positions & PosTop))
                return false;
            label->move(left + indent, top + s(2));
            // The input starts at the label's x, so the indent is counted once. With top 10, a
            // label 15 high spans 12 to 27, and the input starts at 31.
            input->move(label->x(), BottomOf(label) + s(4) + drop);
            out.newLeft = std::max(RightOf(label), RightOf(input));
            out.newTop = BottomOf(input) + s(6);
            return true;
        case ControlInputDescriptionPositionBottom:
            if (!(positions & PosBottom))
                return false;
            input->move(left + indent, top + s(4) + drop);
            // Centres the label below the input: 60 under 100 is shifted by 20. A label wider than
            // its input would get a negative shift and stick out to the left, so it starts at the
            // input's left edge instead.
            label->move(input->x() + std::max(0, (input->width() - label->width()) / 2), BottomOf(input) + s(4));
            out.newLeft = std::max(RightOf(label), RightOf(input));
            out.newTop = BottomOf(label) + s(4);
            return true;
        case ControlInputDescriptionPositionRight:
            if (!(positions & PosRight))
                return false;
            input->move(left + indent, top + s(4) + drop);
            // The label takes the input's y, so here it follows the drop too.
            label->move(RightOf(input) + s(8), input->y());
            out.newLeft = RightOf(label);
            out.newTop = std::max(BottomOf(label), BottomOf(input)) + s(4);
            return true;
        }
        return false;
    }

    // A control at (left + indent, top + gap) with its own size.
    void plain(TPanelControl *c, QWidget *w, int gapAbove, int gapBelow) const
    {
        w->move(left + indentOf(c), top + (gapAbove ? s(gapAbove) : 0));
        out.newLeft = RightOf(w);
        out.newTop = BottomOf(w) + (gapBelow ? s(gapBelow) : 0);
    }

    bool sizeView(QWidget *view, TCMControlSizeType sizeType, TCMControlSizeType verticalSizeType, bool grid) const;
    void views(TPanelControl *c, QWidget *view, TCMControlSizeType sizeType, TCMControlSizeType verticalSizeType,
               bool grid, QWidget *buttonPanel, const QList<QToolButton *> &buttons) const;

    // The containers and spaces: a panel or section takes its own size, a
    // space a height of its level (a width of it across).
    bool containers(TPanelControl *c, QWidget *control) const;
    // Labels and text inputs, with the buttons beside an edit or a memo.
    bool texts(TPanelControl *c, QWidget *control) const;
    // The inputs that choose: check boxes, radio buttons, colours, numbers
    // and sliders.
    bool choices(TPanelControl *c, QWidget *control) const;
    // Buttons, links, item pickers and list boxes.
    bool buttons(TPanelControl *c, QWidget *control) const;
    // Images and the tabular and grid views.
    bool pictures(TPanelControl *c, QWidget *control) const;

    TControlFrame &frame;
    TCMControlContainerDirection direction;
    int left;
    int top;
    // Already in pixels of the current scale: it is added to results of s() and must not be scaled
    // again.
    int extraWidth;
    Placed out;
};

// The view's width and height after its size types; true when it fills the
// frame's height (no vertical size type).
bool Placement::sizeView(QWidget *view, TCMControlSizeType sizeType, TCMControlSizeType verticalSizeType,
                         bool grid) const
{
    // The fixed widths of a grid are 20 wider than those of a tabular view, so Tiny is 120 against
    // 100. The filling width below starts from 300 for both.
    const int base = grid ? 20 : 0;
    switch (sizeType) {
    case ControlSizeTypeTiny:
        view->resize(s(100 + base), view->height());
        break;
    case ControlSizeTypeSmall:
        view->resize(s(200 + base), view->height());
        break;
    case ControlSizeTypeNormal:
        view->resize(s(300 + base), view->height());
        break;
    case ControlSizeTypeLarge:
        view->resize(s(400 + base), view->height());
        break;
    // Max and the types not named above fill the spare width, unlike standardWidth, which leaves
    // an unnamed type alone.
    default:
        out.requireExtraWidth = true;
        view->resize(s(300) + std::max(0, extraWidth - frame.ResizePadding()), view->height());
        break;
    }
    bool clientAligned = false;
    switch (verticalSizeType) {
    case ControlSizeTypeTiny:
        view->resize(view->width(), s(100));
        break;
    case ControlSizeTypeSmall:
        view->resize(view->width(), s(200));
        break;
    case ControlSizeTypeNormal:
        view->resize(view->width(), s(400));
        break;
    case ControlSizeTypeLarge:
        view->resize(view->width(), s(600));
        break;
    // The view first takes the frame's whole height; views() then takes off the room for a label
    // and the buttons.
    default:
        clientAligned = true;
        view->resize(view->width(), frame.height());
        break;
    }
    return clientAligned;
}

void Placement::views(TPanelControl *c, QWidget *view, TCMControlSizeType sizeType,
                      TCMControlSizeType verticalSizeType, bool grid, QWidget *buttonPanel,
                      const QList<QToolButton *> &buttons) const
{
    // Sizes come first, because the label, the button panel and the outputs are all placed from
    // the view's edges.
    const bool clientAligned = sizeView(view, sizeType, verticalSizeType, grid);
    int x = 0;
    // Hidden buttons are skipped without leaving a gap: with the second of three hidden, the
    // others stand at 0 and 24. The step of 24 leaves one unit between buttons that are 23 wide.
    for (QToolButton *button : buttons) {
        if (button->isHidden())
            continue;
        button->setGeometry(x, 0, s(23), s(23));
        x += s(24);
    }
    const bool labelled = LabelShown(c);
    QLabel *label = c->FDescriptionLabel;
    // The tabular view passes no button panel, so the rest of the method treats it as a grid whose
    // panel is hidden.
    const bool panelShown = grid && buttonPanel && !buttonPanel->isHidden();
    const int indent = indentOf(c);

    if (clientAligned) {
        // A view that fills the height has its label above it whatever FDescriptionPosition says.
        if (labelled) {
            label->move(left + indent, top + s(2));
            view->move(label->x(), BottomOf(label) + s(4));
            // At a scale of 1 with top 0 and a frame 500 high, a label 15 high ends at 17, so the
            // view starts at 21 and keeps 479. A button panel 22 high takes 26 more, leaving 453.
            // The lower bound of 0 covers a frame too short for them.
            int height = view->height() - (BottomOf(label) + s(4));
            if (panelShown)
                height -= buttonPanel->height() + s(4);
            view->resize(view->width(), std::max(0, height));
        }
        if (panelShown) {
            buttonPanel->setGeometry(view->x(), BottomOf(view) + s(4), view->width(), s(22));
        }
        out.newLeft = std::max(labelled ? RightOf(label) : 0, RightOf(view));
        out.newTop = BottomOf(view) + s(6);
        return;
    }
    if (labelled) {
        if (c->FDescriptionPosition == ControlInputDescriptionPositionLeft) {
            label->move(left + indent, top + s(6));
            // The same column rule as in describe, so a view lines up with the inputs above and
            // below it.
            const int column = sectionColumn(RightOf(label));
            view->move(column + s(frame.IndentLevelWidth()), top + s(4));
        } else if (c->FDescriptionPosition == ControlInputDescriptionPositionTop) {
            label->move(left + indent, top + s(2));
            view->move(label->x(), BottomOf(label) + s(4));
        } else {
            // The view already has its new size here, and sizeView may have set requireExtraWidth;
            // only the positions, newLeft and newTop are left untouched.
            return; // other positions place nothing
        }
    } else if (panelShown) {
        view->move(left + indent, top + s(2));
    }
    // With buttons shown, the next control starts below the panel instead of below the view: a
    // view ending at 104 has its panel from 108 to 130, and newTop becomes 136.
    if (panelShown) {
        buttonPanel->setGeometry(view->x(), BottomOf(view) + s(4), view->width(), s(22));
        out.newLeft = std::max(labelled ? RightOf(label) : 0, RightOf(view));
        out.newTop = BottomOf(buttonPanel) + s(6);
        return;
    }
    // Only a label at the left can reach lower than the view, so both bottoms are compared here;
    // in the other cases the view is the lowest part.
    if (labelled && c->FDescriptionPosition == ControlInputDescriptionPositionLeft) {
        out.newLeft = RightOf(view);
        out.newTop = std::max(BottomOf(label), BottomOf(view)) + s(4);
        return;
    }
    if (!labelled) {
        // An unlabelled view keeps its position.
        out.newLeft = RightOf(view);
        out.newTop = BottomOf(view) + s(6);
        return;
    }
    out.newLeft = std::max(RightOf(label), RightOf(view));
    out.newTop = BottomOf(view) + s(6);
}

bool Placement::containers(TPanelControl *c, QWidget *control) const
{
    const int indent = indentOf(c);
    if (auto *panel = dynamic_cast<TControlPanel *>(control)) {
        // The width is computed from FitWidth and not from the current width, so repeated layouts
        // with the same values do not make the panel grow.
        if (panel->requireExtraWidth())
            panel->resize(extraWidth + panel->FitWidth(), panel->height());
        int x = left + indent;
        // In a horizontal container a panel that holds an input starts at the section column, as
        // an input behind a label does. The first panel, at x 0, stays there because sectionColumn
        // leaves 0 alone.
        if (frame.ApplySectionWidth() && direction == ControlContainerDirectionHorizontal &&
            panel->ContainInputControl())
            x = sectionColumn(x);
        panel->move(x, top);
        out.newLeft = RightOf(panel);
        out.newTop = BottomOf(panel);
        // Assigned outright, so a panel that wants no extra width also clears a flag that came in
        // set; the kinds placed through standardWidth can only set it.
        out.requireExtraWidth = panel->requireExtraWidth();
        return true;
    }
    if (auto *section = dynamic_cast<TControlSection *>(control)) {
        if (section->requireExtraWidth())
            section->resize(extraWidth + section->FitWidth(), section->height());
        // A section has 6 above it and nothing below, and unlike a panel it is not moved to the
        // section column.
        section->move(left + indent, top + s(6));
        out.newLeft = RightOf(section);
        out.newTop = BottomOf(section);
        out.requireExtraWidth = section->requireExtraWidth();
        return true;
    }
    if (auto *space = dynamic_cast<TControlSpace *>(control)) {
        if (direction == ControlContainerDirectionHorizontal) {
            // Across, the level gives the width, and the height is a single unit so that the space
            // does not make the row taller: level 8 is 8 wide and 1 high at a scale of 1.
            space->setGeometry(left + indent, top, s(1) * int(space->FSpaceLevel), s(1));
        } else {
            // Max is handled here and not by standardWidth because the space takes the spare width
            // in full, while the padding comes off the separator below. With extraWidth 250 and a
            // padding of 20, the space is 350 wide and its separator 330.
            if (space->FSizeType == ControlSizeTypeMax) {
                out.requireExtraWidth = true;
                space->resize(extraWidth + s(100), space->height());
            } else {
                standardWidth(space, space->FSizeType);
            }
            space->FSeparator->resize(space->width() - frame.ResizePadding(), space->FSeparator->height());
            // The height is set before the separator is centred, as its y is read from it: level 3
            // is 12 high at a scale of 1 and puts the separator at 6.
            space->setGeometry(left + indent, top, space->width(), s(4) * int(space->FSpaceLevel));
            if (!space->FSeparator->isHidden())
                space->FSeparator->move(s(5), space->height() / 2);
        }
        out.newLeft = RightOf(space);
        out.newTop = BottomOf(space);
        return true;
    }
    return false;
}

bool Placement::texts(TPanelControl *c, QWidget *control) const
{
    const int indent = indentOf(c);
    if (auto *label = dynamic_cast<TControlLabel *>(control)) {
        label->move(left + indent, top + s(4));
        // An empty label takes no width, so its neighbour starts at the label's own x; it still
        // takes its height.
        out.newLeft = label->text().isEmpty() ? label->x() : RightOf(label);
        out.newTop = BottomOf(label) + s(4);
        return true;
    }
    // A description at the right is refused for these kinds, and the control then keeps its place.
    // The result of describe is ignored, since the kind has been recognised either way.
    if (dynamic_cast<TControlComboBox *>(control) || dynamic_cast<TControlAdvancedComboBox *>(control) ||
        dynamic_cast<TControlPasswordEdit *>(control)) {
        standardWidth(control, c->FSizeType);
        describe(c, control, PosNoRight);
        return true;
    }
    if (auto *edit = dynamic_cast<TControlEdit *>(control)) {
        standardWidth(edit, c->FSizeType);
        // standardWidth leaves Auto alone, so AutoWidth deals with it here, and its answer becomes
        // the request for extra width. It has to run before describe, which reads the edit's
        // width.
        if (c->FSizeType == ControlSizeTypeAuto)
            out.requireExtraWidth =
                edit->AutoWidth(std::max(0, extraWidth - frame.ResizePadding()) + edit->FCaptionWidth);
        // An edit without a frame sits 2 lower than a framed one. The tool button below takes the
        // same amount off again, so its top does not depend on the frame.
        const int b = edit->FramedBorder() ? 0 : s(2);
        describe(c, edit, PosAll, true, true, b);
        // x runs along the buttons beside the edit. With the edit ending at 300, the clear button
        // spans 304 to 324 and the tool button starts at 328; if the clear button is hidden, the
        // tool button moves up to 304. An edit of zero width gets no gap.
        int x = RightOf(edit) + (edit->width() > 0 ? s(4) : 0);
        if (edit->FClearButton && !edit->FClearButton->isHidden()) {
            edit->FClearButton->setGeometry(x, edit->y(), s(20), s(20));
            out.newLeft = RightOf(edit->FClearButton);
            out.newTop = std::max(out.newTop, BottomOf(edit->FClearButton));
            x = out.newLeft + s(4);
        }
        if (edit->FToolButton && !edit->FToolButton->isHidden()) {
            edit->FToolButton->setGeometry(x, edit->y() - b, s(18) + edit->FToolCaptionWidth, s(23));
            out.newLeft = RightOf(edit->FToolButton);
            out.newTop = std::max(out.newTop, BottomOf(edit->FToolButton));
        }
        // This panel lies over the right end of the edit, so the outputs do not change. At a scale
        // of 1 its side is 18, and in an edit ending at 300 it starts at 280.
        if (TInsideToolPanel *inside = edit->FInsideTool.Panel; inside && edit->FInsideTool.Use) {
            const int side = s(16) + 2 * s(1);
            inside->setGeometry(RightOf(edit) - side - s(2), edit->y() + s(2), side, side);
            inside->roundCorners(s(4));
        }
        return true;
    }
    if (auto *memo = dynamic_cast<TControlMemo *>(control)) {
        // A memo asks for the spare width whatever its size type; only its vertical size type is
        // consulted, and an unnamed one keeps the current height.
        out.requireExtraWidth = true;
        int height = memo->height();
        switch (memo->FVerticalSizeType) {
        case ControlSizeTypeTiny:
            height = s(60);
            break;
        case ControlSizeTypeSmall:
            height = s(100);
            break;
        case ControlSizeTypeNormal:
            height = s(150);
            break;
        case ControlSizeTypeLarge:
            height = s(300);
            break;
        default:
            break;
        }
        memo->resize(s(200) + std::max(0, extraWidth - frame.ResizePadding()), height);
        describe(c, memo, PosNoRight);
        if (memo->FToolButton && !memo->FToolButton->isHidden()) {
            const int x = RightOf(memo) + (memo->width() > 0 ? s(4) : 0);
            memo->FToolButton->setGeometry(x, memo->y(), s(18) + memo->FToolCaptionWidth, s(23));
            out.newLeft = RightOf(memo->FToolButton);
            out.newTop = std::max(out.newTop, BottomOf(memo->FToolButton));
        }
        if (TInsideToolPanel *inside = memo->FInsideTool.Panel; inside && memo->FInsideTool.Use) {
            // The scroll bar's width is reserved whether or not the bar shows, so the panel does
            // not cover it. With a bar of 16 and a memo ending at 400, the panel spans 352 to 376,
            // which leaves 8 before the bar.
            const int scrollBar = memo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, memo);
            inside->setGeometry(RightOf(memo) - s(24) - s(8) - scrollBar, BottomOf(memo) - s(24) - s(8), s(24), s(24));
            inside->FInner->setGeometry(s(1), s(1), s(24) - 2 * s(1), s(24) - 2 * s(1));
            inside->roundCorners(s(4));
        }
        return true;
    }
    return false;
}

bool Placement::choices(TPanelControl *c, QWidget *control) const
{
    const int indent = indentOf(c);
    if (auto *check = dynamic_cast<TControlCheckBox *>(control)) {
        check->resize(s(19) + check->FCaptionWidth, check->height());
        const int pad = s(2);
        // x is where the check box appears in the container, though the widget that is moved there
        // is the colour panel around it, 2 larger on each side. The minimum of 2 keeps that panel
        // from starting left of the container's left: indent 0 gives x 2 and the panel at 0,
        // indent 17 gives the panel at 15.
        const int x = left + std::max(indent, pad);
        check->FColorPanel->setGeometry(x - pad, top + s(4) - pad, check->width() + 2 * pad,
                                        check->height() + 2 * pad);
        check->move(pad, pad);
        // The check box's own position is relative to the colour panel, so RightOf and BottomOf
        // would give wrong outputs; they are computed from x and top instead.
        out.newLeft = x + check->width();
        out.newTop = top + s(4) + check->height() + s(4);
        return true;
    }
    if (auto *radio = dynamic_cast<TControlRadioButton *>(control)) {
        radio->resize(s(19) + radio->FCaptionWidth, radio->height());
        plain(c, radio, 4, 4);
        return true;
    }
    if (auto *picker = dynamic_cast<TControlColorPicker *>(control)) {
        if (picker->FShapeType == ControlColorPickerShapeTypeRectangle)
            picker->resize(s(34), s(17));
        else
            picker->resize(s(21), s(21));
        // A colour picker follows its label directly and does not go to the section column: behind
        // a label ending at 120 it starts at 137, not 200.
        describe(c, picker, PosAll, false, false);
        return true;
    }
    if (auto *spin = dynamic_cast<TControlSpinEdit *>(control)) {
        standardWidth(spin, c->FSizeType);
        // The extra 4 is added to what describe wrote, so it must have succeeded. LabelShown is
        // asked as well, because the position can say Top while the label is hidden.
        if (describe(c, spin, PosAll) && LabelShown(c) &&
            c->FDescriptionPosition == ControlInputDescriptionPositionTop)
            out.newLeft += s(4);
        return true;
    }
    if (auto *slider = dynamic_cast<TControlSlider *>(control)) {
        describe(c, slider, PosNoRight, true, false);
        return true;
    }
    return false;
}

bool Placement::buttons(TPanelControl *c, QWidget *control) const
{
    const int indent = indentOf(c);
    if (auto *button = dynamic_cast<TControlButton *>(control)) {
        // Buttons have widths of their own: Tiny fits the caption, and Max is a fixed 300 that
        // asks for no spare width.
        switch (c->FSizeType) {
        case ControlSizeTypeTiny:
            button->resize(s(18) + c->FCaptionWidth, button->height());
            break;
        case ControlSizeTypeSmall:
            button->resize(s(50), button->height());
            break;
        case ControlSizeTypeNormal:
            button->resize(s(100), button->height());
            break;
        case ControlSizeTypeLarge:
            button->resize(s(200), button->height());
            break;
        case ControlSizeTypeMax:
            button->resize(s(300), button->height());
            break;
        default:
            break;
        }
        // A caption wider than the button widens it: a caption of 70 in a Small button of 50 gives
        // 88.
        if (button->width() < c->FCaptionWidth)
            button->resize(s(18) + c->FCaptionWidth, button->height());
        plain(c, button, 4, 4);
        return true;
    }
    if (auto *link = dynamic_cast<TControlTextLink *>(control)) {
        plain(c, link, 4, 4);
        return true;
    }
    if (auto *picker = dynamic_cast<TControlItemPicker *>(control)) {
        const int bw = s(23);
        const int bh = s(21);
        // The buttons stand edge to edge and the picker is sized to hold them exactly: five make
        // 115 by 21 at a scale of 1. This comes before the placement, which reads the picker's
        // size.
        for (qsizetype i = 0; i < picker->FButtons.size(); ++i)
            picker->FButtons[i]->setGeometry(int(i) * bw, 0, bw, bh);
        picker->resize(bw * int(picker->FButtons.size()), bh);
        // The label goes above the picker whatever its description position is.
        if (LabelShown(c)) {
            QLabel *label = c->FDescriptionLabel;
            label->move(left + indent, top + s(4));
            picker->move(label->x(), BottomOf(label) + s(5));
            out.newLeft = std::max(RightOf(label), RightOf(picker));
        } else {
            picker->move(left + indent, top + s(4));
            out.newLeft = RightOf(picker);
        }
        out.newTop = BottomOf(picker) + s(4);
        return true;
    }
    if (auto *list = dynamic_cast<TControlListBox *>(control)) {
        standardWidth(list, c->FSizeType);
        // The list lies at (1, 1) in a panel 2 larger each way, which leaves a rim of one unscaled
        // pixel. So it is the panel that describe places, and the two buttons hang from the
        // panel's edges, which are final only after that call.
        list->FContentPanel->resize(list->width() + 2, list->height() + 2);
        describe(c, list->FContentPanel, PosNoRight);
        list->move(1, 1);
        list->FAddButton->move(list->FContentPanel->x(), BottomOf(list->FContentPanel) + s(4));
        list->FDeleteButton->move(RightOf(list->FAddButton), list->FAddButton->y());
        out.newTop = BottomOf(list->FAddButton);
        return true;
    }
    if (auto *button = dynamic_cast<TControlSpeedButton *>(control)) {
        // These numbers are image types as in ControlImages.cpp: 29 to 34 are the alignment glyphs
        // and 38 is a named picture. A type not listed keeps the button's size.
        const int type = int(button->FImageType);
        if (type >= 29 && type <= 34) {
            button->resize(s(23), s(21));
        } else if (type == 38) {
            button->resize(s(90), s(32));
        } else if (type >= 93 && type <= 95) {
            // An arrow image widens the button from 23 to 39 at a scale of 1.
            button->resize(s(23) + (button->FArrowImage ? s(16) : 0), s(21));
        }
        // Called after the resize, so that the handler finds the button's new size.
        if ((type == 38 || (type >= 93 && type <= 95)) && button->OnRequestLayoutImage)
            button->OnRequestLayoutImage(button);
        plain(c, button, 4, 4);
        return true;
    }
    if (auto *button = dynamic_cast<TControlPngSpeedButton *>(control)) {
        const int type = int(button->FImageType);
        // Type 54, the text-style type, is square and slightly taller than 35 to 37. This kind
        // leaves no gap below it, while the other buttons leave 4.
        if (type >= 35 && type <= 37)
            button->resize(s(23), s(21));
        else if (type == 54)
            button->resize(s(23), s(23));
        plain(c, button, 4, 0);
        return true;
    }
    return false;
}

bool Placement::pictures(TPanelControl *c, QWidget *control) const
{
    if (auto *image = dynamic_cast<TControlImage *>(control)) {
        // A picture chosen by type sets the size of its control: 16 by 16 with a padding of 4 by 2
        // gives 20 by 18. No image and a picture from a file path keep the size the control
        // already has.
        if (image->FImageType != ControlImageTypeNone && image->FImageType != ControlImageTypeFilePath) {
            const QSize picture = image->pixmap().size();
            image->resize(picture.width() + image->FDefaultPadding.width(),
                          picture.height() + image->FDefaultPadding.height());
        }
        plain(c, image, 0, 0);
        return true;
    }
    if (auto *view = dynamic_cast<TControlTabularView *>(control)) {
        views(c, view, c->FSizeType, view->FVerticalSizeType, false, nullptr, {});
        return true;
    }
    if (auto *view = dynamic_cast<TControlGridView *>(control)) {
        views(c, view, c->FSizeType, view->FVerticalSizeType, true, view->FButtonPanel, view->FButtons);
        return true;
    }
    return false;
}

} // namespace

void TControlFrame::layoutControl(void *Handle, TCMControlContainerDirection direction, int left, int top,
                                  int extraWidth, int &newLeft, int &newTop, bool &requireExtraWidth)
{
    QWidget *control = FHandleControlMap.value(Handle);
    // A handle that is not in the map gives a null control, and the cast of null is null, so the
    // one test below covers it. Both pointers are passed on: the widget is moved, while c gives
    // the indent, size type and label.
    auto *c = dynamic_cast<TPanelControl *>(control);
    if (!c)
        return;
    Placement p(*this, direction, left, top, extraWidth, Placed{newLeft, newTop, requireExtraWidth});
    const int indent = p.indentOf(c);

    if (auto *box = dynamic_cast<TControlScrollBox *>(control)) {
        // The root scroll box is not placed from here, and the outputs stay as they are. A nested
        // one gets a fixed 320 by 240, scaled.
        if (control == FRootContainer)
            return;
        box->setGeometry(left + indent, top, s(320), s(240));
        newLeft = RightOf(box);
        newTop = BottomOf(box);
        return;
    }
    // Each kind of control is placed by the group it belongs to; a kind of
    // no group is left where it is.
    p.containers(c, control) || p.texts(c, control) || p.choices(c, control) || p.buttons(c, control) ||
        p.pictures(c, control);
}
