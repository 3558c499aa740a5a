// The colour swatch of a property panel: its reading and writing of the
// description, the colour window, the copy and paste of colour texts and
// the swatch's own painting. Main thread only.
#include "PanelControls.h"
#include "PanelControlRefresh.h"

#include "CCZelmora.h"
#include "ColorPickDialog.h"
#include "ColorPickerText.h"
#include "DialogServices.h"
#include "Localization.h"
#include "ThemeColors.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace libkorInterface;

namespace {

// Longer label texts at the right of the swatch show whole as their hint.
constexpr int LongLabelLength = 32;

} // namespace

// Both ways of opening the colour window meet here: the swatch's own click arrives through
// OnClick, and a click on the description label through the event filter installed on it. Each
// ends in pickColor.
TControlColorPicker::TControlColorPicker(void *handle, void *controlService, QWidget *parent)
    : TColorPickerSwatch(parent), TPanelControl(handle, controlService, std::make_unique<TCMControlColorPicker>())
{
    makeDescriptionLabel(parent);
    FDescriptionLabel->installEventFilter(this);
    // The theme is asked once, at construction, so a swatch that already exists keeps this
    // background when the theme changes later.
    FMultipleBgColor = PanelDarkTheme() ? QColor(0, 0, 0) : QColor(255, 255, 255);
    FColor = palette().color(QPalette::Window);
    OnClick = [this](TColorPickerSwatch *) { pickColor(); };

    FPopupMenu = new QMenu(this);
    FCopyItem = FPopupMenu->addAction(Localization::rsPanelCopy, this, [this] { copyColor(); });
    FPasteItem = FPopupMenu->addAction(Localization::rsPanelPaste, this, [this] { pasteColor(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // With several colours behind the swatch there is no single one to copy. Paste stays
        // enabled, because commit turns the swatch back into one with a single colour.
        FCopyItem->setEnabled(!FIsMultiple);
        FPopupMenu->popup(mapToGlobal(at));
    });
}

void TControlColorPicker::objectToControl(bool layoutParent)
{
    auto *picker = static_cast<TCMControlColorPicker *>(FView.get());
    // The old shape has to be taken before the refresh overwrites FShapeType. The comparison at
    // the end lets the parent lay out again only when the shape really changed.
    const TCMControlColorPickerShapeType oldShape = FShapeType;
    // The mask keeps the low eight bits of each channel, so QColor gets values from 0 to 255; 256
    // would become 0. Opacity turns from a fraction into whole percent, rounded down: 0.456 gives
    // 45, and 1.7 is cut to 100.
    PANEL_REFRESH(layoutParent, {
        FShapeType = picker->ShapeType();
        FIsMultiple = picker->IsMultiple();
        FIncludeOpacity = picker->WithOpacity();
        FColor = QColor(picker->R() & 0xFF, picker->G() & 0xFF, picker->B() & 0xFF);
        // An opacity outside 0 to 1 shows at its nearer end.
        FOpacity = std::clamp(int(std::floor(picker->A() * 100)), 0, 100);
        FUseCustomizedColorSeriesTemplate = picker->UseCustomizedColorSeriesTemplate();
    });
    displayUpdate();
    // A text of exactly 32 characters gets no hint. An empty string removes a hint left from an
    // earlier, longer text.
    const bool longRightLabel = FDescriptionPosition == ControlInputDescriptionPositionRight &&
                                FDescriptionLabel->text().size() > LongLabelLength;
    FDescriptionLabel->setToolTip(longRightLabel ? FDescriptionLabel->text() : QString());
    // The hand cursor follows the same condition as eventFilter, which opens the colour window
    // only for a label at the right.
    FDescriptionLabel->setCursor(FDescriptionPosition == ControlInputDescriptionPositionRight ? Qt::PointingHandCursor
                                                                                             : Qt::ArrowCursor);
    if (layoutParent && OnRequestParentLayout && oldShape != FShapeType)
        OnRequestParentLayout(this);
}

// All four values are written within one ReadWrite bracket, which lasts to the end of the
// function. Opacity goes back as a fraction, so 40 percent is stored as 0.4.
void TControlColorPicker::controlToObject()
{
    auto *picker = static_cast<TCMControlColorPicker *>(FView.get());
    TCMAccessBracket bracket(*picker, TCMAccessBracket::ReadWrite);
    picker->setR(FColor.red());
    picker->setG(FColor.green());
    picker->setB(FColor.blue());
    picker->setA(FOpacity / 100.0);
}

// Carries this class's fields over to those the base swatch paints from. Several colours show as
// the plain theme background at full opacity, with a hint in place of a colour value.
void TControlColorPicker::displayUpdate()
{
    DisplayColor = QColorToColor(FIsMultiple ? FMultipleBgColor : FColor);
    IncludeOpacity = FIncludeOpacity;
    Opacity = FIsMultiple ? 100 : FOpacity;
    if (FIsMultiple)
        setToolTip(Localization::rsPanelMultiple);
    else
        UpdateHint();
    update();
}

// The common end of picking and pasting. The fields change first, then the swatch and the
// description, and the core is told last, so that whoever it informs finds the new values in
// place. Any alpha in the colour is dropped, since opacity is kept apart in percent.
void TControlColorPicker::commit(const QColor &color, int opacity)
{
    FIsMultiple = false;
    FColor = QColor(color.red(), color.green(), color.blue());
    FOpacity = std::clamp(opacity, 0, 100);
    displayUpdate();
    controlToObject();
    // A colour is never marked modified.
    if (CoreFacade)
        CoreFacade->controlChanged(FControlService, handle());
}

// The customized series count only when the description asks for them and a handler is set;
// otherwise the core's own are used, or none without a core. colorSeriesValues decides the same
// way by its own handler, so set both handlers together, or count and values come from different
// sources.
quint32 TControlColorPicker::colorSeriesCount()
{
    if (FUseCustomizedColorSeriesTemplate && OnGetColorSeriesTemplateCountEvent)
        return OnGetColorSeriesTemplateCountEvent();
    return CoreFacade ? CoreFacade->obtainColorSeriesTemplateCount() : 0;
}

QList<TColor> TControlColorPicker::colorSeriesValues(quint32 index, bool includeOpacity)
{
    if (FUseCustomizedColorSeriesTemplate && OnGetColorSeriesValuesEvent) {
        QList<TColor> colors;
        for (const QColor &colour : OnGetColorSeriesValuesEvent(index))
            colors.append(QColorToColor(colour.toRgb()));
        return colors;
    }
    return CoreFacade ? CoreFacade->obtainColorSeriesValues(index, includeOpacity) : QList<TColor>();
}

// Centres the dialog on the swatch vertically, then lifts it if it would pass the bottom of the
// work area. For a swatch 20 high at 900 and a dialog 300 high, top is 760; with the bottom at
// 1040 the dialog would end at 1060, so it moves up to 740.
QPoint TControlColorPicker::DialogPosition(QPoint swatchTopLeft, QSize swatch, QSize dialog, QRect workArea)
{
    const int left = swatchTopLeft.x() - dialog.width();
    const int top = swatchTopLeft.y() - (dialog.height() - swatch.height()) / 2;
    const int x = left - dialog.width() < workArea.left() ? swatchTopLeft.x() + swatch.width() : left;
    // Top plus height is used because QRect::bottom() is one less than the real lower edge.
    const int bottom = workArea.top() + workArea.height();
    const int y = top + dialog.height() > bottom ? bottom - dialog.height() : top;
    return {x, y};
}

void TControlColorPicker::pickColor()
{
    // The check is needed here because eventFilter passes on a click on the label without asking
    // whether the swatch is enabled.
    if (!isEnabled())
        return;
    if (focusPolicy() != Qt::NoFocus && isVisible())
        setFocus();
    // A replacement, when set, stands in for the dialog altogether. If it returns false nothing
    // changes; if the swatch has no opacity, the alpha it picked is ignored and the old opacity
    // stays.
    if (const auto &replacement = ColorPickReplacement()) {
        QColor picked = FColor;
        picked.setAlpha(AlphaOfOpacity(FOpacity));
        if (replacement(picked))
            commit(picked, FIncludeOpacity ? OpacityOfStoredAlpha(picked.alpha()) : FOpacity);
        return;
    }
    // The deleter calls Free() instead of delete, and runs on every way out of the function. The
    // handlers below capture this swatch and are held by the dialog, which ends with this call.
    const std::unique_ptr<TColorPickerForm, void (*)(TColorPickerForm *)> dialog(
        TBaseForm::Create<TColorPickerForm>(nullptr), [](TColorPickerForm *form) { form->Free(); });
    dialog->OnGetColorSeriesTemplateCount = [this] { return unsigned(colorSeriesCount()); };
    dialog->OnGetColorSeriesValues = [this](TColorPickerForm *sender, unsigned index) {
        return colorSeriesValues(index, sender->IncludeOpacity());
    };
    // The series handlers are set before this call, so they are there if the preparation asks for
    // them.
    dialog->PrepareShow(QColorToColor(FColor), FIncludeOpacity, FOpacity);
    const QPoint at = mapToGlobal(QPoint(0, 0));
    // screenAt returns null when the swatch's corner lies on no screen, for instance in a window
    // pushed partly off the desktop. The primary screen then serves for placing.
    const QScreen *screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The size has to be settled first, because DialogPosition works from it.
    dialog->adjustSize();
    if (screen)
        dialog->move(DialogPosition(at, size(), dialog->frameGeometry().size(), screen->availableGeometry()));
    if (ExecModalDialog(*dialog) == mrOk)
        commit(ColorToQColor(dialog->ColorPicked()), dialog->Opacity());
}

void TControlColorPicker::copyColor()
{
    QGuiApplication::clipboard()->setText(ColorClipboardText(QColorToColor(FColor), FIncludeOpacity, FOpacity));
}

void TControlColorPicker::pasteColor() { pasteText(QGuiApplication::clipboard()->text()); }

// Text that cannot be read as a colour leaves everything as it was and returns false. On a swatch
// without opacity, an opacity in the text is dropped and the present one kept.
bool TControlColorPicker::pasteText(const QString &text)
{
    const std::optional<STPickedColor> parsed = ParseColorText(text, QLocale(), AlphaRoundedUp);
    if (!parsed)
        return false;
    commit(ColorToQColor(parsed->Color), FIncludeOpacity ? parsed->Opacity : FOpacity);
    return true;
}

void TControlColorPicker::paintEvent(QPaintEvent *event)
{
    if (FShapeType != ControlColorPickerShapeTypeCircle) {
        TColorPickerSwatch::paintEvent(event);
        if (!FIsMultiple)
            return;
        QPainter painter(this);
        const int d = int(std::ceil(PanelScaleFactor(this) * 4));
        // Three dots and four equal gaps fill the width. At 40 pixels wide with d of 4, gap is 28
        // / 4 = 7 and the dots start at 7, 18 and 29, which leaves 7 at the right.
        const int gap = int(std::floor((width() - 3 * d) / 4.0));
        painter.setPen(QPen(QColor(128, 128, 128), 1));
        painter.setBrush(QColor(128, 128, 128));
        for (int i = 0; i < 3; ++i) {
            const int x = gap + i * (d + gap);
            painter.drawEllipse(QRect(QPoint(x, int(std::floor((height() - d) / 2.0))),
                                      QPoint(x + d, int(std::floor((height() + d) / 2.0)))));
        }
        return;
    }
    // A circle shows its colour fully opaque, without the dots of several
    // colours.
    QPainter painter(this);
    const QWidget *parent = parentWidget();
    // The corners outside the circle take the parent's background, so that the square widget does
    // not show around it.
    painter.fillRect(rect(), parent ? parent->palette().color(QPalette::Window) : palette().color(QPalette::Window));
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = ColorToQColor(DisplayColor);
    if (FMouseOver)
        fill = fill.lighter(115);
    painter.setBrush(fill);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    // One pixel less each way keeps the outline from being cut off at the right and bottom edges.
    painter.drawEllipse(QRect(0, 0, width() - 1, height() - 1));
}

void TControlColorPicker::mouseReleaseEvent(QMouseEvent *event) { TColorPickerSwatch::mouseReleaseEvent(event); }

// The flag set here and cleared in leaveEvent brightens the fill of the circle shape; the repaint
// makes the change visible at once.
void TControlColorPicker::enterEvent(QEnterEvent *event)
{
    FMouseOver = true;
    update();
    TColorPickerSwatch::enterEvent(event);
}

void TControlColorPicker::leaveEvent(QEvent *event)
{
    FMouseOver = false;
    update();
    TColorPickerSwatch::leaveEvent(event);
}

// The event type is tested before the cast to QMouseEvent, which is valid only for mouse events.
// Returning true ends the handling of that click; other events go on to the base class.
bool TControlColorPicker::eventFilter(QObject *watched, QEvent *event)
{
    // A label placed at the right opens the window as the swatch does.
    if (watched == FDescriptionLabel && event->type() == QEvent::MouseButtonRelease &&
        FDescriptionPosition == ControlInputDescriptionPositionRight &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        pickColor();
        return true;
    }
    return TColorPickerSwatch::eventFilter(watched, event);
}
