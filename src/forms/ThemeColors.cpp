/*
 * Translates between the windows' colour values and Qt colours, and writes or reads them in a
 * control's palette. The kind of control decides the palette roles (backgroundRoles and
 * textRoles), and writeRoles fills those roles group by group. A system colour is looked up in the
 * application palette at the moment of the call, so a control coloured with one has to be written
 * again after that palette changes.
 */
#include "ThemeColors.h"

#include "ShadowColor.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QWidget>

#include <QList>

namespace {

// The palette role behind each system colour used by the windows.
QPalette::ColorRole systemRole(TColor color)
{
    // Only the low byte is looked at, so callers test IsSystemColor first; the low byte of an RGB
    // value is its red channel and would pick a role by chance.
    switch (color & 0xFF) {
    case clWindow & 0xFF:
    case clMenu & 0xFF:
        return QPalette::Base;
    case clWindowText & 0xFF:
    case clMenuText & 0xFF:
        return QPalette::Text;
    case clBtnText & 0xFF:
        return QPalette::ButtonText;
    case clHighlight & 0xFF:
    case clMenuHighlight & 0xFF:
    case clActiveCaption & 0xFF:
        return QPalette::Highlight;
    case clHighlightText & 0xFF:
        return QPalette::HighlightedText;
    case clBtnShadow & 0xFF:
    case clActiveBorder & 0xFF:
        return QPalette::Mid;
    case clBtnHighlight & 0xFF:
        return QPalette::Light;
    case clGrayText & 0xFF:
    case clInactiveCaptionText & 0xFF:
        return QPalette::PlaceholderText;
    case clBtnFace & 0xFF:
        return QPalette::Button;
    case clScrollBar & 0xFF:
    case clMenuBar & 0xFF:
    default:
        return QPalette::Window;
    }
}

using Roles = QList<QPalette::ColorRole>;

// Controls that paint their text on the Base role. A QScrollArea is also a QAbstractScrollArea but
// merely holds other widgets, so it is left out and coloured like a panel.
bool isTextArea(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || (qobject_cast<const QAbstractScrollArea *>(w) && !qobject_cast<const QScrollArea *>(w));
}

// The first role listed is the one ControlColor reads back, so the order matters. The combo box is
// tested first because it needs both its field and its button coloured.
Roles backgroundRoles(const QWidget *w)
{
    if (qobject_cast<const QComboBox *>(w))
        return {QPalette::Base, QPalette::Button};
    if (isTextArea(w))
        return {QPalette::Base};
    if (qobject_cast<const QAbstractButton *>(w))
        return {QPalette::Button, QPalette::Window};
    return {QPalette::Window};
}

// Pairs with backgroundRoles: the same tests in the same order, and the first role is the one
// ControlFontColor reads.
Roles textRoles(const QWidget *w)
{
    if (qobject_cast<const QComboBox *>(w))
        return {QPalette::Text, QPalette::ButtonText};
    if (isTextArea(w))
        return {QPalette::Text};
    if (qobject_cast<const QAbstractButton *>(w))
        return {QPalette::ButtonText, QPalette::WindowText};
    return {QPalette::WindowText};
}

constexpr QPalette::ColorGroup allGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// Background roles take the colour in every group, so a disabled dark edit
// stays dark. Text roles keep the palette's own disabled colour for an RGB
// value, so that disabled text stays dimmed.
void writeRoles(QWidget *w, const Roles &roles, TColor color, bool text)
{
    // The changes are made on a copy and set once at the end, so roles not listed keep their
    // colours and the control sees a single palette change.
    QPalette palette = w->palette();
    for (QPalette::ColorRole role : roles) {
        for (QPalette::ColorGroup group : allGroups) {
            if (text && group == QPalette::Disabled && !IsSystemColor(color))
                continue;
            palette.setColor(group, role,
                             IsSystemColor(color) ? QApplication::palette().color(group, systemRole(color))
                                                  : ColorToQColor(color, group));
        }
    }
    w->setPalette(palette);
}

} // namespace

TColor ColorToRGB(TColor color)
{
    if (!IsSystemColor(color))
        return color & 0xFFFFFF;
    return QColorToColor(QApplication::palette().color(QPalette::Active, systemRole(color)));
}

QColor ColorToQColor(TColor color, QPalette::ColorGroup group)
{
    if (IsSystemColor(color))
        return QApplication::palette().color(group, systemRole(color));
    // Red is the low byte: 0x000080FF gives red 255, green 128, blue 0.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

TColor QColorToColor(const QColor &color)
{
    // A colour may be held in another model such as HSV; converting first makes the three channels
    // valid to read.
    const QColor rgb = color.toRgb();
    return TColor(rgb.red()) | (TColor(rgb.green()) << 8) | (TColor(rgb.blue()) << 16);
}

void SetControlColor(QWidget *control, TColor color)
{
    if (!control)
        return;
    writeRoles(control, backgroundRoles(control), color, false);
    // Edits, combo boxes and buttons paint their own background from the palette. A plain widget
    // does not, so without this flag its new colour would not show.
    if (!isTextArea(control) && !qobject_cast<QComboBox *>(control) && !qobject_cast<QAbstractButton *>(control))
        control->setAutoFillBackground(true);
}

void SetControlFontColor(QWidget *control, TColor color)
{
    if (!control)
        return;
    // An RGB value leaves the disabled group alone, but a system colour overwrites it, so a colour
    // meant for SetControlDisabledFontColor has to be written after this call.
    writeRoles(control, textRoles(control), color, true);
    // The hint text of an empty edit: the text colour, half transparent.
    if (isTextArea(control) || qobject_cast<QComboBox *>(control)) {
        QPalette palette = control->palette();
        for (QPalette::ColorGroup group : allGroups) {
            // A system colour brings back the application's own hint colour, whatever system
            // colour it is; an RGB value is used in all three groups, the disabled one included.
            QColor hint = IsSystemColor(color) ? QApplication::palette().color(group, QPalette::PlaceholderText)
                                               : ColorToQColor(color, group);
            if (!IsSystemColor(color))
                hint.setAlpha(128);
            palette.setColor(group, QPalette::PlaceholderText, hint);
        }
        control->setPalette(palette);
    }
}

void SetControlDisabledFontColor(QWidget *control, TColor color)
{
    if (!control)
        return;
    QPalette palette = control->palette();
    // With a system colour the role itself is read from the application palette, not the role that
    // colour stands for, so any system colour resets the disabled text.
    for (QPalette::ColorRole role : textRoles(control))
        palette.setColor(QPalette::Disabled, role,
                         IsSystemColor(color) ? QApplication::palette().color(QPalette::Disabled, role)
                                              : ColorToQColor(color, QPalette::Disabled));
    control->setPalette(palette);
}

TColor ControlColor(const QWidget *control)
{
    return control ? QColorToColor(control->palette().color(QPalette::Active, backgroundRoles(control).constFirst()))
                   : 0;
}

TColor ControlFontColor(const QWidget *control)
{
    return control ? QColorToColor(control->palette().color(QPalette::Active, textRoles(control).constFirst())) : 0;
}

TColor GetShadowColor(TColor color, int amount)
{
    const TColor rgb = ColorToRGB(color);
    TColor shadow = 0;
    // Each channel is lowered by itself and stops at 0, so no borrow reaches its neighbour:
    // 0x00204060 less 0x30 gives 0x00001030.
    for (int shift : {0, 8, 16})
        shadow |= TColor(std::max(0, int((rgb >> shift) & 0xFF) - amount)) << shift;
    return shadow;
}
