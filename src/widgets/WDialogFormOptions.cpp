// The option tree of the message dialog: the confirmation box and the
// advanced block of check boxes, radio buttons, labels and group boxes, with
// mutually exclusive groups and children that follow their parent. Sizes
// are 96-DPI units, in which Qt lays the dialog out.
#include "WDialogForm.h"

#include "DarkThemeControls.h"
#include "DarkThemeInputControls.h"
#include "WDialogAdvOptions.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QRadioButton>

#include <algorithm>

namespace {

int textWidthOf(const QWidget *control, const QString &text)
{
    return QFontMetrics(control->font()).horizontalAdvance(text);
}

// One line per started width of the caption.
int wrappedHeight(const QWidget *control, const QString &caption, int lineHeight, int width)
{
    // Integer division drops the remainder and + 1 adds the started line: a 450-pixel caption in a
    // width of 200 with 17-pixel lines gives 3 lines, 51 pixels. An empty caption takes one line,
    // and max keeps the divisor above zero.
    return (textWidthOf(control, caption) / std::max(1, width) + 1) * lineHeight;
}

// Tells the two kinds that carry a checked state from other QAbstractButton classes such as push
// buttons; a null control gives false.
bool isCheckOrRadio(const QWidget *control)
{
    return qobject_cast<const QCheckBox *>(control) || qobject_cast<const QRadioButton *>(control);
}

// Sets a box's state without running its click handler: only a user's
// click (or click()) emits clicked, never setChecked.
void setCheckedQuietly(QAbstractButton *box, bool checked)
{
    box->setChecked(checked);
}

} // namespace

// Reads the place and height of laMessage, so the message must be laid out first. The box gets its
// wrapped height before the client height is worked out from it, and the dialog is never made
// lower than 100.
void TWDialogForm::SetUpConfirmation(const QString &ACaption)
{
    const int left = laMessage->x();
    const int width = ClientWidth() - left - 8;
    const int lineHeight = ckMessage->sizeHint().height();
    ckMessage->setText(ACaption);
    ckMessage->setGeometry(left, ckMessage->y(), width, wrappedHeight(ckMessage, ACaption, lineHeight, width - 16));
    ckMessage->show();
    SetClientHeight(std::max(100, laMessage->height() + ckMessage->height() + btOK->height() + 56));
    btOK->setEnabled(false);
    connect(ckMessage, &QCheckBox::clicked, this, [this] { ckMessageClick(); });
}

void TWDialogForm::ckMessageClick()
{
    btOK->setEnabled(ckMessage->isChecked());
}

// The block's width is set before the options are built, because each control takes its own width
// from it. With the message at x 48 and a client width of 400, the block starts at 40 and is 320
// wide.
void TWDialogForm::BuildAdvancedBlock(TWDialogAdvOptions &AOptions, bool AShowAdvanced)
{
    const int left = laMessage->x() - 8;
    gbAdvanced->setGeometry(left, gbAdvanced->y(), ClientWidth() - 2 * left, gbAdvanced->height());
    BuildOptionControls(AOptions, 8, 8);
    // isVisibleTo is true for a box that was shown even while the dialog itself is still hidden.
    // SetUpConfirmation therefore has to run earlier for the block to start at the confirmation
    // box and not at the buttons.
    gbAdvanced->move(gbAdvanced->x(), ckMessage->isVisibleTo(this) ? ckMessage->y() : btOK->y());
    // Qt lists children in creation order, so the last entry is the option laid out last, and its
    // lower edge gives the block's height.
    const QList<QWidget *> controls = gbAdvanced->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // A block with a single option shows it as well.
    const QWidget *last = controls.isEmpty() ? nullptr : controls.constLast();
    gbAdvanced->resize(gbAdvanced->width(), last ? last->y() + last->height() + 8 : 0);
    if (!AShowAdvanced)
        btAdvancedClick();
    else
        connect(btAdvanced, &QPushButton::clicked, this, [this] { btAdvancedClick(); });
}

// ATop is the running top of the next free row: each control and each recursive call takes it and
// hands back a lower one. Controls of all levels are direct children of gbAdvanced, so nesting
// shows only in ALeft and all positions share one coordinate system.
int TWDialogForm::BuildOptionControls(TWDialogAdvOptions &AOptions, int ATop, int ALeft)
{
    for (int index = 0; index < AOptions.Count(); ++index) {
        TWDialogAdvOption *item = AOptions.GetItem(index);
        QWidget *control = nullptr;
        switch (item->ControlClass) {
        case TWDialogAdvControlClass::CheckBox: control = new TCheckBox(gbAdvanced); break;
        case TWDialogAdvControlClass::RadioButton: control = new TRadioButton(gbAdvanced); break;
        case TWDialogAdvControlClass::Label: control = new TLabel(gbAdvanced); break;
        case TWDialogAdvControlClass::GroupBox: control = new TGroupBox(gbAdvanced); break;
        // These two kinds get no control in this block; their children, if there are any, are
        // still laid out.
        case TWDialogAdvControlClass::Button:
        case TWDialogAdvControlClass::None: break;
        }
        if (control) {
            control->move(ALeft, ATop);
            // Done before the caption is set, so for a check box or radio button this is the
            // height of a single line, which SetUpOptionControl then multiplies.
            control->resize(gbAdvanced->width() - ALeft - 8, control->sizeHint().height());
            control->setEnabled(item->IsTopLevel());
            control->show();
            // The map entry must exist before SetUpOptionControl, which finds the option through
            // OptionOf.
            FOptionOfControl.insert(control, item);
            item->Control = control;
            ATop = SetUpOptionControl(control, ATop);
        }
        if (!item->HasChildren())
            continue;
        TWDialogAdvOptions &children = item->Options();
        // A grouping item takes no row and no indent. Its children are not top-level themselves
        // and were made disabled, so those of a top-level grouping item are enabled here.
        if (item->ControlClass == TWDialogAdvControlClass::None) {
            ATop = BuildOptionControls(children, ATop, ALeft);
            if (item->IsTopLevel())
                for (int c = 0; c < children.Count(); ++c)
                    if (QWidget *child = children.GetItem(c)->Control)
                        child->setEnabled(true);
        } else if (item->ControlClass == TWDialogAdvControlClass::GroupBox) {
            ATop = BuildOptionControls(children, ATop, ALeft + 8);
            for (int c = 0; c < children.Count(); ++c)
                if (QWidget *child = children.GetItem(c)->Control) {
                    child->resize(control->width() - 48, child->height());
                    child->setEnabled(item->IsTopLevel());
                }
            // The frame is closed once its children have moved ATop on. A group at 8 starts its
            // children at 32; one 17-pixel box brings ATop to 57, so the group becomes 49 high and
            // the next option starts at 65.
            control->resize(control->width(), ATop - control->y());
            ATop += 8;
        } else {
            ATop = BuildOptionControls(children, ATop, ALeft + 24);
        }
    }
    return ATop;
}

// Fills in caption, state and final size, and returns the top for what follows: 8 below a label or
// box, or 24 below the top of a group, to leave room for its title.
int TWDialogForm::SetUpOptionControl(QWidget *AControl, int ATop)
{
    TWDialogAdvOption *item = OptionOf(AControl);
    if (auto *label = qobject_cast<TLabel *>(AControl)) {
        label->setWordWrap(true);
        label->setText(item->Caption);
        label->resize(label->width(), label->heightForWidth(label->width()));
        return ATop + label->height() + 8;
    }
    if (auto *box = qobject_cast<QAbstractButton *>(AControl); box && isCheckOrRadio(AControl)) {
        box->setText(item->Caption);
        box->setChecked(item->Default);
        box->resize(box->width(), wrappedHeight(box, item->Caption, box->height(), box->width()));
        // Both roles are fixed when the control is built, so the children must already be in the
        // tree by then. Radio buttons are left out of the exclusion made here.
        const bool exclusive = item->IsExclusiveOption() && qobject_cast<QCheckBox *>(box);
        const bool parent = item->HasChildren();
        connect(box, &QAbstractButton::clicked, this, [this, box, exclusive, parent] {
            if (exclusive)
                MutualExclusiveControlChange(box);
            if (parent)
                ParentControlChange(box);
        });
        return ATop + box->height() + 8;
    }
    if (auto *group = qobject_cast<TGroupBox *>(AControl)) {
        group->setTitle(item->Caption);
        group->resize(gbAdvanced->width() - 2 * group->x(), group->height());
        // Its children follow inside its frame.
        return ATop + 24;
    }
    return 0;
}

// Ticking one box disables and unticks its sibling check boxes; unticking it enables them again
// but does not bring back their ticks. Siblings without a control, or with another kind of
// control, are passed over.
void TWDialogForm::MutualExclusiveControlChange(QAbstractButton *AControl)
{
    TWDialogAdvOption *item = OptionOf(AControl);
    if (!item || !qobject_cast<QCheckBox *>(AControl))
        return;
    TWDialogAdvOptions *siblings = item->Collection();
    for (int index = 0; index < siblings->Count(); ++index) {
        TWDialogAdvOption *sibling = siblings->GetItem(index);
        auto *box = qobject_cast<QCheckBox *>(sibling->Control);
        if (sibling == item || !box)
            continue;
        box->setEnabled(!AControl->isChecked());
        // The enabled state was set just above and decides here: a disabled box loses its tick, an
        // enabled one keeps it.
        if (box->isChecked())
            setCheckedQuietly(box, box->isEnabled());
    }
}

void TWDialogForm::ParentControlChange(QAbstractButton *AControl)
{
    // The lambda gets itself as an argument because it cannot call itself by name. Each child is
    // settled before its own children, which read its new state.
    const auto walk = [this](auto &self, TWDialogAdvOptions &children, QWidget *source) -> void {
        for (int index = 0; index < children.Count(); ++index) {
            TWDialogAdvOption *child = children.GetItem(index);
            if (QWidget *control = child->Control) {
                const auto *sourceBox = qobject_cast<const QAbstractButton *>(source);
                // A check box or radio button passes on its checked state, a label or group box
                // its enabled state. When box A is unticked, a group under A is disabled, and a
                // box inside that group is then disabled and unticked too.
                control->setEnabled(sourceBox && isCheckOrRadio(source) ? sourceBox->isChecked()
                                                                         : source->isEnabled());
                if (auto *box = qobject_cast<QCheckBox *>(control); box && box->isChecked())
                    setCheckedQuietly(box, box->isEnabled());
            }
            if (child->HasChildren())
                self(self, child->Options(), child->Control ? child->Control : source);
        }
    };
    if (TWDialogAdvOption *item = OptionOf(AControl))
        walk(walk, item->Options(), AControl);
}

void TWDialogForm::btAdvancedClick()
{
    if (gbAdvanced->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty())
        return;
    // isHidden reports the block's own hidden flag, so this also works before the dialog is shown.
    // It lets the dialog grow just once: from 150 with a block of 60 to 218, which puts buttons 25
    // high at 177.
    if (gbAdvanced->isHidden()) {
        SetClientHeight(ClientHeight() + gbAdvanced->height() + 8);
        const int top = ClientHeight() - btOK->height() - 16;
        for (QWidget *button : {static_cast<QWidget *>(btOK), static_cast<QWidget *>(btCancel),
                                static_cast<QWidget *>(btAdvanced)})
            button->move(button->x(), top);
        ckMessage->move(ckMessage->x(), top - ckMessage->height() - 8);
        gbAdvanced->show();
    }
    btAdvanced->setEnabled(false);
}

void TWDialogForm::StoreOptionResults()
{
    // One flat pass reaches nested options too, since their controls are all direct children of
    // the block. Labels and group boxes leave Result as it was.
    for (QWidget *control : gbAdvanced->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (auto *box = qobject_cast<QAbstractButton *>(control); box && isCheckOrRadio(control))
            if (TWDialogAdvOption *item = OptionOf(control))
                item->Result = box->isChecked();
}
