// The workspace window's editors for property controls that need more room
// than a designer's panel gives: the chart palette picker and the
// text-with-parameters editor.
#include "ChartsParameterEEMemoPopup.h"
#include "ChartsPickerPopup.h"
#include "ChartsWorkspaceDesignForm.h"

#include "CCZelmora.h"
#include "CodePage.h"
#include "ControlFrame.h"
#include "DarkTheme.h"
#include "EEAutoCompleteMemo.h"
#include "EEHoverInfoMainPanel.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "PanelControls.h"

#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {

// The first cell: "Default" on the popup's colour in a thin frame.
QPixmap defaultCell(const QWidget *popup, QSize size, bool dark)
{
    // Paints the cell in the popup's own font and window colour, so it blends in with the popup; a
    // caption too wide for the cell is cut with an ellipsis.
    QPixmap picture(size);
    picture.fill(popup->palette().color(QPalette::Window));
    QPainter painter(&picture);
    painter.setFont(popup->font());
    painter.setPen(dark ? Qt::white : Qt::black);
    // The box leaves the bottom pixel row of the picture free of text and frame.
    const QRect box(0, 0, size.width(), size.height() - 1);
    const QString text = painter.fontMetrics().elidedText(Localization::rsColorPaletteDefault, Qt::ElideRight,
                                                          box.width());
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
    // 7368816 and 12434877 as the framework writes colours (blue high).
    painter.setPen(dark ? QColor(0x70, 0x70, 0x70) : QColor(0xBD, 0xBD, 0xBD));
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height,
    // hence the -1. For a 76 by 37 picture the box is 76 by 36, the rectangle 75 by 35, and the
    // frame fills columns 0 to 75 and rows 0 to 35.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    return picture;
}

// The same two classes are told apart in createEEMemoWithParameters and EditEEMemoEvent; a further
// kind of text control needs a branch in both as well.
bool isTextControl(QWidget *control)
{
    return dynamic_cast<TControlEdit *>(control) || dynamic_cast<TControlMemo *>(control);
}

} // namespace

// Where a popup of size goes under (or, near the bottom, above) a control,
// centred on it and kept inside the work area; at the cursor without one.
static QPoint pickerPosition(const QWidget *window, const QWidget *control, QSize size, int gap)
{
    QPoint at = QCursor::pos();
    if (control)
        at = control->mapToGlobal(QPoint(control->width() / 2 - size.width() / 2, control->height()));
    // QRect::right() and bottom() name the last pixel inside the area, so the comparisons below
    // add 1 to get the edge behind it.
    const QRect area = HoverWorkArea(window);
    int x = at.x(), y = at.y();
    if (x + size.width() > area.right() + 1)
        x = area.right() + 1 - size.width();
    else if (x < area.left())
        x = area.left();
    // y is the control's lower edge here, so going above it takes off the control's height too.
    // With a control from 900 to 924, a popup 200 high, a gap of 4 and an area ending at 1080, 924
    // + 204 is too low; 924 - 200 - 4 - 24 gives 696, and the popup ends at 896, 4 above the
    // control.
    if (y + size.height() + gap > area.bottom() + 1)
        y = y - size.height() - gap - (control ? control->height() : 0);
    else
        y += gap;
    return {x, y};
}

TChartsPickerPopup *TChartsWorkspaceDesignForm::ColorPalettePicker() const
{
    // The cast is unchecked: it holds because CreateColorPalettePicker stores a TChartsPickerPopup
    // in this member.
    return static_cast<TChartsPickerPopup *>(FColorPalettePicker.data());
}

TChartsParameterEEMemoPopupForm *TChartsWorkspaceDesignForm::EEMemoPopup() const
{
    // Unchecked like the palette picker's: createEEMemoWithParameters stores this very type.
    return static_cast<TChartsParameterEEMemoPopupForm *>(FEEMemoPopup.data());
}

// Builds a new picker for each call: the "Default" cell first, then one cell for each template the
// core lists for the chart. The position of a cell is all that a click reports, so the order of
// the cells is a contract with ColorPalettePickerOnClick.
void TChartsWorkspaceDesignForm::CreateColorPalettePicker(void *ChartHandle, void *ControlHandle,
                                                          TControlFrame *frame)
{
    TCCZelmora *core = CoreFacade;
    if (!core || !FCSFormHandle)
        return;
    // A picker still open from an earlier call is closed before the chart handle changes, as the
    // click handler reads that one shared handle.
    if (FColorPalettePicker)
        FColorPalettePicker->close();
    FChartHandleForColorPalettePicker = ChartHandle;
    auto *picker = new TChartsPickerPopup(this);
    FColorPalettePicker = picker;
    picker->setObjectName(QStringLiteral("ColorPalettePicker"));
    picker->SetItemWidth(picker->ScaleValue(80 + 2 * 5));
    picker->SetItemHeight(picker->ScaleValue(50));
    picker->SetItemMargin(picker->ScaleValue(12));
    picker->SetNumOfColumn(3);
    const bool dark = AppDarkMode();
    const QPixmap first = defaultCell(picker, QSize(picker->ScaleValue(76), picker->ScaleValue(37)), dark);
    // The default cell takes index 0, which moves template i to cell i + 1.
    picker->AddItem(&first, true);
    const quint32 count = core->chartsWorkspaceFormObtainChartsPropertiesColorSeriesTemplateCount(FCSFormHandle,
                                                                                                 ChartHandle);
    for (quint32 i = 0; i < count; ++i) {
        const int value =
            int(core->chartsWorkspaceFormObtainChartsPropertiesColorSeriesTemplateEnum(FCSFormHandle, ChartHandle, i));
        QImage image;
        // Only values in this range are looked up as a picture, since the value itself becomes the
        // number in the resource name.
        if (value >= libkorInterface::ChartsColorSeriesTemplatePalette1 &&
            value <= libkorInterface::ChartsColorSeriesTemplatePalette8)
            LoadImageFromResourceName(picker, &image, QStringLiteral("CHARTS_COLOR_SERIES_PALETTE_%1").arg(value),
                                      false, false);
        // Another value gives an empty cell that still applies its template.
        const QPixmap picture = QPixmap::fromImage(image);
        // A cell is added even without a picture; leaving it out would shift the later cells
        // against the core's template indexes.
        picker->AddItem(picture.isNull() ? nullptr : &picture, false);
    }
    picker->UpdateControlPosition();
    if (dark)
        ApplyDarkThemeToForm(picker);
    picker->SetOnItemClickCallback([this](int index) { ColorPalettePickerOnClick(index); });
    QWidget *control = frame ? frame->findControl(ControlHandle) : nullptr;
    // The size is read after the cells are in and UpdateControlPosition has run. Without a frame
    // the control is null and the picker opens at the cursor.
    const QPoint at = pickerPosition(this, control, picker->size(), picker->ScaleValue(4));
    picker->Popup(at.x(), at.y());
}

// Cell 0 resets the chart's series colours; any other cell applies the template one index lower,
// so cell 3 asks the core for template 2. The template value is fetched again from the core
// instead of being kept from the time the picker was built. A negative index changes nothing.
void TChartsWorkspaceDesignForm::ColorPalettePickerOnClick(int index)
{
    TCCZelmora *core = CoreFacade;
    void *chart = FChartHandleForColorPalettePicker;
    if (index < 0 || !core || !FCSFormHandle || !chart)
        return;
    if (index == 0) {
        core->chartsWorkspaceFormResetChartsPropertiesColorSeriesValues(FCSFormHandle, chart);
        return;
    }
    const auto value =
        core->chartsWorkspaceFormObtainChartsPropertiesColorSeriesTemplateEnum(FCSFormHandle, chart, quint32(index - 1));
    core->chartsWorkspaceFormApplyChartsPropertiesColorSeriesTemplate(FCSFormHandle, chart, value);
}

// Opens the larger editor for an edit or memo of a property frame, filled with the control's text
// and captioned with its description label. Changes come back through EditEEMemoEvent, which finds
// its target in the two members set here.
void TChartsWorkspaceDesignForm::createEEMemoWithParameters(void *, void *ControlHandle, bool aAllowMultiLine,
                                                            TControlFrame *frame)
{
    FLastEEMemoPopupControlFrame = frame;
    FLastEEMemoPopupControl = frame ? frame->findControl(ControlHandle) : nullptr;
    QWidget *control = FLastEEMemoPopupControl;
    // A missing control, or one that is neither an edit nor a memo, opens no popup.
    if (!control || !isTextControl(control))
        return;
    auto *popup = TBaseForm::Create<TChartsParameterEEMemoPopupForm>(this);
    FEEMemoPopup = popup;
    popup->setFont(font());
    popup->PrepareShow(FCSFormHandle);
    QString text;
    QLabel *label = nullptr;
    if (auto *edit = dynamic_cast<TControlEdit *>(control)) {
        text = edit->text();
        label = edit->FDescriptionLabel;
    } else if (auto *memo = dynamic_cast<TControlMemo *>(control)) {
        text = memo->toPlainText();
        label = memo->FDescriptionLabel;
    }
    // The memo is handed encoded UTF-8 bytes, while the changes come back from the popup as a
    // QString.
    popup->EEMemo()->SetText(EncodeToCodePage(text, CodePageUTF8));
    popup->MemoLabel()->setText(label ? label->text() : QString());
    // The handlers are attached after SetText, so filling the memo does not run EditEEMemoEvent
    // through this one.
    popup->EditStringEvent = [this](QObject *sender, const QString &value) { EditEEMemoEvent(sender, value); };
    popup->OnCloseEvent = [this](QObject *sender) { EEMemoWithParametersClose(sender); };
    popup->SetAllowMultiLine(aAllowMultiLine);

    // Left of the control and centred on it; right of it when that leaves
    // the screen.
    const QSize size = popup->size();
    // With a popup of 300 by 200 and a control 24 high, the offset is -300 across and -88 down,
    // which puts the popup's right edge on the control's left one.
    QPoint at = control->mapToGlobal(QPoint(-size.width(), (control->height() - size.height()) / 2));
    const QRect area = HoverWorkArea(this);
    // Adding both widths moves the popup's left edge to the control's right one: for a control at
    // 100 that is 120 wide and a popup 300 wide, -200 + 420 = 220.
    if (at.x() < area.left())
        at.rx() += control->width() + size.width();
    if (at.y() + size.height() > area.bottom() + 1)
        at.setY(area.bottom() + 1 - size.height());
    else if (at.y() < area.top())
        at.setY(area.top());
    popup->PopupModal(at.x(), at.y());
}

// Writes the popup's text back into the control it was opened for. An equal text is not set again,
// which spares the control a needless change, but the frame is asked to post its pending changes
// in either case.
void TChartsWorkspaceDesignForm::EditEEMemoEvent(QObject *, const QString &value)
{
    QWidget *control = FLastEEMemoPopupControl;
    // Both casts give null for a null control, so without one no text is written.
    if (auto *edit = dynamic_cast<TControlEdit *>(control)) {
        if (edit->text() != value)
            edit->setTextByUser(value);
    } else if (auto *memo = dynamic_cast<TControlMemo *>(control)) {
        if (memo->toPlainText() != value)
            memo->setPlainText(value);
    }
    if (FLastEEMemoPopupControlFrame)
        FLastEEMemoPopupControlFrame->postPendingChanges();
}

void TChartsWorkspaceDesignForm::EEMemoWithParametersClose(QObject *)
{
    // Our panel's text controls keep no hover state to drop.
}
