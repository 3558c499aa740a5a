// The placement rules: where each kind of control goes in its container,
// how wide it is for its size type, where its description label goes, and
// which controls ask for the width left over.
#include "ControlFrame.h"

#include <QScrollBar>
#include <QStyle>

using namespace libkorInterface;

namespace {

int RightOf(const QWidget *w) { return w->x() + w->width(); }
int BottomOf(const QWidget *w) { return w->y() + w->height(); }

bool LabelShown(const TPanelControl *control)
{
    return control->FDescriptionLabel && !control->FDescriptionLabel->isHidden();
}

enum Positions : unsigned { PosLeft = 1, PosTop = 2, PosBottom = 4, PosRight = 8, PosAll = 15, PosNoRight = 7 };

// What one placement gives back.
struct Placed {
    int &newLeft;
    int &newTop;
    bool &requireExtraWidth;
};

class Placement {
public:
    Placement(TControlFrame &frame, TCMControlContainerDirection direction, int left, int top, int extraWidth,
              Placed out)
        : frame(frame), direction(direction), left(left), top(top), extraWidth(extraWidth), out(out)
    {
    }

    int s(int v) const { return PanelScaleValue(&frame, v); }
    int indentOf(const TPanelControl *c) const { return s(frame.IndentLevelWidth()) * int(c->FIndentLevel); }

    int sectionColumn(int x) const
    {
        const int column = s(frame.SectionWidth());
        return frame.ApplySectionWidth() && x > 0 && x < column ? column : x;
    }

    int columnWithoutDescription(const QWidget *control, int x) const
    {
        auto *panel = dynamic_cast<TControlPanel *>(control->parentWidget());
        if (!frame.ApplySectionWidth() || !panel || !panel->shouldApplySectionWidthWhenNoDescription())
            return x;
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
            out.requireExtraWidth = true;
            control->resize(s(100) + std::max(0, extraWidth - frame.ResizePadding()), control->height());
            break;
        default:
            break;
        }
    }

    // The standard description placement of input I with its label; false
    // when the label's position is one the kind does not place.
    bool describe(TPanelControl *c, QWidget *input, unsigned positions, bool sectionColumnInLeft = true,
                  bool columnWithoutDesc = true, int drop = 0) const
    {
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
            if (!(positions & PosLeft))
                return false;
            label->move(left + indent, top + s(6));
            int x = RightOf(label);
            if (sectionColumnInLeft)
                x = sectionColumn(x);
            input->move(x + s(frame.IndentLevelWidth()), top + s(4) + drop);
            out.newLeft = RightOf(input);
            out.newTop = std::max(BottomOf(label), BottomOf(input)) + s(4);
            return true;
        }
        case ControlInputDescriptionPositionTop:
            if (!(positions & PosTop))
                return false;
            label->move(left + indent, top + s(2));
            input->move(label->x(), BottomOf(label) + s(4) + drop);
            out.newLeft = std::max(RightOf(label), RightOf(input));
            out.newTop = BottomOf(input) + s(6);
            return true;
        case ControlInputDescriptionPositionBottom:
            if (!(positions & PosBottom))
                return false;
            input->move(left + indent, top + s(4) + drop);
            label->move(input->x() + std::max(0, (input->width() - label->width()) / 2), BottomOf(input) + s(4));
            out.newLeft = std::max(RightOf(label), RightOf(input));
            out.newTop = BottomOf(label) + s(4);
            return true;
        case ControlInputDescriptionPositionRight:
            if (!(positions & PosRight))
                return false;
            input->move(left + indent, top + s(4) + drop);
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

    void views(TPanelControl *c, QWidget *view, TCMControlSizeType sizeType, TCMControlSizeType verticalSizeType,
               bool grid, QWidget *buttonPanel, const QList<QToolButton *> &buttons) const;

    TControlFrame &frame;
    TCMControlContainerDirection direction;
    int left;
    int top;
    int extraWidth;
    Placed out;
};

void Placement::views(TPanelControl *c, QWidget *view, TCMControlSizeType sizeType,
                      TCMControlSizeType verticalSizeType, bool grid, QWidget *buttonPanel,
                      const QList<QToolButton *> &buttons) const
{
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
    default:
        clientAligned = true;
        view->resize(view->width(), frame.height());
        break;
    }
    int x = 0;
    for (QToolButton *button : buttons) {
        if (button->isHidden())
            continue;
        button->setGeometry(x, 0, s(23), s(23));
        x += s(24);
    }
    const bool labelled = LabelShown(c);
    QLabel *label = c->FDescriptionLabel;
    const bool panelShown = grid && buttonPanel && !buttonPanel->isHidden();
    const int indent = indentOf(c);

    if (clientAligned) {
        if (labelled) {
            label->move(left + indent, top + s(2));
            view->move(label->x(), BottomOf(label) + s(4));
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
            const int column = sectionColumn(RightOf(label));
            view->move(column + s(frame.IndentLevelWidth()), top + s(4));
        } else if (c->FDescriptionPosition == ControlInputDescriptionPositionTop) {
            label->move(left + indent, top + s(2));
            view->move(label->x(), BottomOf(label) + s(4));
        } else {
            return; // other positions place nothing
        }
    } else if (panelShown) {
        view->move(left + indent, top + s(2));
    }
    if (panelShown) {
        buttonPanel->setGeometry(view->x(), BottomOf(view) + s(4), view->width(), s(22));
        out.newLeft = std::max(labelled ? RightOf(label) : 0, RightOf(view));
        out.newTop = BottomOf(buttonPanel) + s(6);
        return;
    }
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

} // namespace

void TControlFrame::layoutControl(void *Handle, TCMControlContainerDirection direction, int left, int top,
                                  int extraWidth, int &newLeft, int &newTop, bool &requireExtraWidth)
{
    QWidget *control = FHandleControlMap.value(Handle);
    auto *c = dynamic_cast<TPanelControl *>(control);
    if (!c)
        return;
    Placement p(*this, direction, left, top, extraWidth, Placed{newLeft, newTop, requireExtraWidth});
    const int indent = p.indentOf(c);

    if (auto *box = dynamic_cast<TControlScrollBox *>(control)) {
        if (control == FRootContainer)
            return;
        box->setGeometry(left + indent, top, s(320), s(240));
        newLeft = RightOf(box);
        newTop = BottomOf(box);
        return;
    }
    if (auto *panel = dynamic_cast<TControlPanel *>(control)) {
        if (panel->requireExtraWidth())
            panel->resize(extraWidth + panel->FitWidth(), panel->height());
        int x = left + indent;
        if (FApplySectionWidth && direction == ControlContainerDirectionHorizontal && panel->ContainInputControl())
            x = p.sectionColumn(x);
        panel->move(x, top);
        newLeft = RightOf(panel);
        newTop = BottomOf(panel);
        requireExtraWidth = panel->requireExtraWidth();
        return;
    }
    if (auto *section = dynamic_cast<TControlSection *>(control)) {
        if (section->requireExtraWidth())
            section->resize(extraWidth + section->FitWidth(), section->height());
        section->move(left + indent, top + s(6));
        newLeft = RightOf(section);
        newTop = BottomOf(section);
        requireExtraWidth = section->requireExtraWidth();
        return;
    }
    if (auto *space = dynamic_cast<TControlSpace *>(control)) {
        if (direction == ControlContainerDirectionHorizontal) {
            space->setGeometry(left + indent, top, s(1) * int(space->FSpaceLevel), s(1));
        } else {
            if (space->FSizeType == ControlSizeTypeMax) {
                requireExtraWidth = true;
                space->resize(extraWidth + s(100), space->height());
            } else {
                p.standardWidth(space, space->FSizeType);
            }
            space->FSeparator->resize(space->width() - FResizePadding, space->FSeparator->height());
            space->setGeometry(left + indent, top, space->width(), s(4) * int(space->FSpaceLevel));
            if (!space->FSeparator->isHidden())
                space->FSeparator->move(s(5), space->height() / 2);
        }
        newLeft = RightOf(space);
        newTop = BottomOf(space);
        return;
    }
    if (auto *label = dynamic_cast<TControlLabel *>(control)) {
        label->move(left + indent, top + s(4));
        newLeft = label->text().isEmpty() ? label->x() : RightOf(label);
        newTop = BottomOf(label) + s(4);
        return;
    }
    if (dynamic_cast<TControlComboBox *>(control) || dynamic_cast<TControlAdvancedComboBox *>(control) ||
        dynamic_cast<TControlPasswordEdit *>(control)) {
        p.standardWidth(control, c->FSizeType);
        p.describe(c, control, PosNoRight);
        return;
    }
    if (auto *edit = dynamic_cast<TControlEdit *>(control)) {
        p.standardWidth(edit, c->FSizeType);
        if (c->FSizeType == ControlSizeTypeAuto)
            requireExtraWidth =
                edit->AutoWidth(std::max(0, extraWidth - FResizePadding) + edit->FCaptionWidth);
        const int b = edit->FramedBorder() ? 0 : s(2);
        p.describe(c, edit, PosAll, true, true, b);
        int x = RightOf(edit) + (edit->width() > 0 ? s(4) : 0);
        if (edit->FClearButton && !edit->FClearButton->isHidden()) {
            edit->FClearButton->setGeometry(x, edit->y(), s(20), s(20));
            newLeft = RightOf(edit->FClearButton);
            newTop = std::max(newTop, BottomOf(edit->FClearButton));
            x = newLeft + s(4);
        }
        if (edit->FToolButton && !edit->FToolButton->isHidden()) {
            edit->FToolButton->setGeometry(x, edit->y() - b, s(18) + edit->FToolCaptionWidth, s(23));
            newLeft = RightOf(edit->FToolButton);
            newTop = std::max(newTop, BottomOf(edit->FToolButton));
        }
        if (TInsideToolPanel *inside = edit->FInsideTool.Panel; inside && edit->FInsideTool.Use) {
            const int side = s(16) + 2 * s(1);
            inside->setGeometry(RightOf(edit) - side - s(2), edit->y() + s(2), side, side);
            inside->roundCorners(s(4));
        }
        return;
    }
    if (auto *memo = dynamic_cast<TControlMemo *>(control)) {
        requireExtraWidth = true;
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
        memo->resize(s(200) + std::max(0, extraWidth - FResizePadding), height);
        p.describe(c, memo, PosNoRight);
        if (memo->FToolButton && !memo->FToolButton->isHidden()) {
            const int x = RightOf(memo) + (memo->width() > 0 ? s(4) : 0);
            memo->FToolButton->setGeometry(x, memo->y(), s(18) + memo->FToolCaptionWidth, s(23));
            newLeft = RightOf(memo->FToolButton);
            newTop = std::max(newTop, BottomOf(memo->FToolButton));
        }
        if (TInsideToolPanel *inside = memo->FInsideTool.Panel; inside && memo->FInsideTool.Use) {
            const int scrollBar = memo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, memo);
            inside->setGeometry(RightOf(memo) - s(24) - s(8) - scrollBar, BottomOf(memo) - s(24) - s(8), s(24), s(24));
            inside->FInner->setGeometry(s(1), s(1), s(24) - 2 * s(1), s(24) - 2 * s(1));
            inside->roundCorners(s(4));
        }
        return;
    }
    if (auto *check = dynamic_cast<TControlCheckBox *>(control)) {
        check->resize(s(19) + check->FCaptionWidth, check->height());
        const int pad = s(2);
        const int x = left + std::max(indent, pad);
        check->FColorPanel->setGeometry(x - pad, top + s(4) - pad, check->width() + 2 * pad,
                                        check->height() + 2 * pad);
        check->move(pad, pad);
        newLeft = x + check->width();
        newTop = top + s(4) + check->height() + s(4);
        return;
    }
    if (auto *radio = dynamic_cast<TControlRadioButton *>(control)) {
        radio->resize(s(19) + radio->FCaptionWidth, radio->height());
        p.plain(c, radio, 4, 4);
        return;
    }
    if (auto *picker = dynamic_cast<TControlColorPicker *>(control)) {
        if (picker->FShapeType == ControlColorPickerShapeTypeRectangle)
            picker->resize(s(34), s(17));
        else
            picker->resize(s(21), s(21));
        p.describe(c, picker, PosAll, false, false);
        return;
    }
    if (auto *spin = dynamic_cast<TControlSpinEdit *>(control)) {
        p.standardWidth(spin, c->FSizeType);
        if (p.describe(c, spin, PosAll) && LabelShown(c) &&
            c->FDescriptionPosition == ControlInputDescriptionPositionTop)
            newLeft += s(4);
        return;
    }
    if (auto *slider = dynamic_cast<TControlSlider *>(control)) {
        p.describe(c, slider, PosNoRight, true, false);
        return;
    }
    if (auto *button = dynamic_cast<TControlButton *>(control)) {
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
        if (button->width() < c->FCaptionWidth)
            button->resize(s(18) + c->FCaptionWidth, button->height());
        p.plain(c, button, 4, 4);
        return;
    }
    if (auto *link = dynamic_cast<TControlTextLink *>(control)) {
        p.plain(c, link, 4, 4);
        return;
    }
    if (auto *picker = dynamic_cast<TControlItemPicker *>(control)) {
        const int bw = s(23);
        const int bh = s(21);
        for (qsizetype i = 0; i < picker->FButtons.size(); ++i)
            picker->FButtons[i]->setGeometry(int(i) * bw, 0, bw, bh);
        picker->resize(bw * int(picker->FButtons.size()), bh);
        if (LabelShown(c)) {
            QLabel *label = c->FDescriptionLabel;
            label->move(left + indent, top + s(4));
            picker->move(label->x(), BottomOf(label) + s(5));
            newLeft = std::max(RightOf(label), RightOf(picker));
        } else {
            picker->move(left + indent, top + s(4));
            newLeft = RightOf(picker);
        }
        newTop = BottomOf(picker) + s(4);
        return;
    }
    if (auto *list = dynamic_cast<TControlListBox *>(control)) {
        p.standardWidth(list, c->FSizeType);
        list->FContentPanel->resize(list->width() + 2, list->height() + 2);
        p.describe(c, list->FContentPanel, PosNoRight);
        list->move(1, 1);
        list->FAddButton->move(list->FContentPanel->x(), BottomOf(list->FContentPanel) + s(4));
        list->FDeleteButton->move(RightOf(list->FAddButton), list->FAddButton->y());
        newTop = BottomOf(list->FAddButton);
        return;
    }
    if (auto *button = dynamic_cast<TControlSpeedButton *>(control)) {
        const int type = int(button->FImageType);
        if (type >= 29 && type <= 34) {
            button->resize(s(23), s(21));
        } else if (type == 38) {
            button->resize(s(90), s(32));
        } else if (type >= 93 && type <= 95) {
            button->resize(s(23) + (button->FArrowImage ? s(16) : 0), s(21));
        }
        if ((type == 38 || (type >= 93 && type <= 95)) && button->OnRequestLayoutImage)
            button->OnRequestLayoutImage(button);
        p.plain(c, button, 4, 4);
        return;
    }
    if (auto *button = dynamic_cast<TControlPngSpeedButton *>(control)) {
        const int type = int(button->FImageType);
        if (type >= 35 && type <= 37)
            button->resize(s(23), s(21));
        else if (type == 54)
            button->resize(s(23), s(23));
        p.plain(c, button, 4, 0);
        return;
    }
    if (auto *image = dynamic_cast<TControlImage *>(control)) {
        if (image->FImageType != ControlImageTypeNone && image->FImageType != ControlImageTypeFilePath) {
            const QSize picture = image->pixmap().size();
            image->resize(picture.width() + image->FDefaultPadding.width(),
                          picture.height() + image->FDefaultPadding.height());
        }
        p.plain(c, image, 0, 0);
        return;
    }
    if (auto *view = dynamic_cast<TControlTabularView *>(control)) {
        p.views(c, view, c->FSizeType, view->FVerticalSizeType, false, nullptr, {});
        return;
    }
    if (auto *view = dynamic_cast<TControlGridView *>(control)) {
        p.views(c, view, c->FSizeType, view->FVerticalSizeType, true, view->FButtonPanel, view->FButtons);
        return;
    }
}
