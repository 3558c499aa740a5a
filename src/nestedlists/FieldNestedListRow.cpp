/*
 * Draws and drives one row of a flat field list. The data node holds the state: UpdateUIControls
 * copies it into the child controls and lays them out left to right, and user actions write to the
 * node first, then call UpdateUIControls, then report to the list through HandleRowContentChange.
 * The children carry no click code of their own; eventFilter catches their mouse events and turns
 * them into hover changes, presses passed to the list, and clicks. The row's background colour is
 * shared by the hover methods, which set it, and paintEvent, which settles it against the
 * selection.
 */
#include "FieldNestedListRow.h"

#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "PopupEditForms.h"
#include "ScaledFont.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <optional>

namespace {

// TColor keeps blue in the high byte and red in the low one, so 0x241CED reads as red 0xED, green
// 0x1C, blue 0x24.
constexpr TColor WarningFontColor = 0x241CED; // RGB(237, 28, 36)
constexpr TColor HoverDark = 0x36291A;        // RGB(26, 41, 54)
constexpr TColor HoverLight = 0xFFF9F3;       // RGB(243, 249, 255)
constexpr TColor RestingDark = 0x282828;

} // namespace

namespace nestedrows {

quint32 HostFormID(const TNestedList *List)
{
    // Without a list, a frame or the property the result is 0, because an unset QVariant converts
    // to 0.
    const QWidget *frame = List ? List->ParentFrame() : nullptr;
    return frame ? frame->property("ParentFormID").toUInt() : 0;
}

void ShowPicture(QWidget *Source, QLabel *Image, const QString &Name)
{
    // The name last shown is kept on the label itself, so the repeated layout passes cost no
    // reload.
    if (Image->property("PictureName").toString() == Name)
        return;
    Image->setProperty("PictureName", Name);
    LoadImageFromResourceName(Source, Image, Name, false, true);
}

QSize PictureSize(const QLabel *Image, int Fallback)
{
    // The size is in layout units: a 32-pixel pixmap with a device pixel ratio of 2 counts as 16.
    // With no pixmap yet, the fallback square still reserves room.
    const QPixmap pixmap = Image->pixmap();
    return pixmap.isNull() ? QSize(Fallback, Fallback) : pixmap.deviceIndependentSize().toSize();
}

TShiftState ShiftOf(const QMouseEvent *Event)
{
    TShiftState shift = 0;
    if (Event->modifiers() & Qt::ShiftModifier)
        shift |= ssShift;
    if (Event->modifiers() & Qt::ControlModifier)
        shift |= ssCtrl;
    if (Event->modifiers() & Qt::AltModifier)
        shift |= ssAlt;
    if (Event->buttons() & Qt::LeftButton)
        shift |= ssLeft;
    return shift;
}

// paintEvent compares against the two active colours by value, so a change here must be repeated
// there. The inactive fills equal the resting background and need no such test.
TColor SelectedRowColor(bool Dark, bool Active)
{
    if (Dark)
        return Active ? 0x523B17 : RestingDark; // RGB(23, 59, 82) / RGB(40, 40, 40)
    return Active ? 0xFFEDD6 : clWindow;        // RGB(214, 237, 255)
}

int CaptionWidth(const TNestedList *List, const QLabel *Label)
{
    // Labels draw with their own font, which the row took from the
    // interface font; measuring with it matches what shows.
    Q_UNUSED(List);
    return Label->fontMetrics().horizontalAdvance(Label->text());
}

void SetUpRowFont(QWidget *Row, std::initializer_list<QLabel *> Labels)
{
    // When no scaled font is returned, the row and its labels keep the fonts they have.
    if (const std::optional<QFont> font = ObtainScaledFont(Row, &ZelmoraOptions.InterfaceFont)) {
        Row->setFont(*font);
        for (QLabel *label : Labels)
            label->setFont(*font);
    }
}

} // namespace nestedrows

using namespace nestedrows;

TFieldNestedListRow::TFieldNestedListRow(QWidget *AOwner) : TNestedListWarningStatusRow(AOwner)
{
    FEnableCheckBox = new TNestedListCheckBox(this);
    FEnableCheckBox->setText(QString());
    FEnableCheckBox->setChecked(false);
    FEnableCheckBox->installEventFilter(this);
    FFieldNameLabel = CreateRowLabel(true);
    SetControlFontColor(FFieldNameLabel, 0xFF0000);
    FAddImage = new QLabel(this);
    FAddImage->setProperty("Hint", Localization::rsListAdd);
    FAddImage->hide();
    FAddImage->installEventFilter(this);
    FDeleteImage = new QLabel(this);
    FDeleteImage->setCursor(Qt::PointingHandCursor);
    FDeleteImage->hide();
    FDeleteImage->installEventFilter(this);
    SetRowTypeValue(0);
}

TFieldNestedListRow::~TFieldNestedListRow()
{
    // The labels are children that QWidget deletes only after this body has run, so both pointers
    // are still valid here.
    UnbindImageFromControl(this, FDeleteImage);
    UnbindImageFromControl(this, FAddImage);
}

// Rounds each measure separately, so sums must be built the same way everywhere: at 1.25, S(18) +
// S(2) + S(2) is 23 + 3 + 3 = 29, while S(22) would be 28.
int TFieldNestedListRow::S(int Value) const { return qRound(Value * ControlScaleFactor(this)); }

// Reads the application's theme option; the check box and the selected fill use the list's own
// DarkTheme instead.
bool TFieldNestedListRow::IsDark() { return ZelmoraOptions.ZelmoraTheme == themeDark; }

TNestedListHighDPILabel *TFieldNestedListRow::CreateRowLabel(bool Clickable)
{
    auto *label = new TNestedListHighDPILabel(this);
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Plain text keeps Qt from reading a field name with angle brackets, or the <?> placeholder,
    // as markup.
    label->setTextFormat(Qt::PlainText);
    label->installEventFilter(this);
    if (Clickable)
        label->setCursor(Qt::PointingHandCursor);
    return label;
}

void TFieldNestedListRow::UpdateUIControls()
{
    TFieldNestedListDataNode *node = FieldNode();
    TFieldNestedList *list = FieldNestedList();
    if (!node || !list)
        return;
    const int h = S(18) + S(2) + S(2);
    resize(width(), h);
    const bool item = IsItemRow();
    // A node without a parent counts as last; otherwise, of three siblings, the one with index 2
    // does. Only such a row shows the add picture.
    const bool last = !node->ParentNode() || node->NodeIndex() == node->ParentNode()->ChildNodesCount() - 1;
    // x is the running left edge. At scale 1 an item's box starts at 12 and is 14 wide, so the
    // field name starts at 12 + 14 + 5 = 31.
    int x = S(12);

    FEnableCheckBox->setVisible(item);
    if (item) {
        FEnableCheckBox->setProperty("DarkTheme", list->DarkTheme());
        const int box = S(14);
        FEnableCheckBox->setGeometry(x, (h - box) / 2, box, box);
        FEnableCheckBox->setChecked(node->Enable);
        x += box + S(5);
    }

    FFieldNameLabel->setVisible(item);
    if (item) {
        // An empty name gets a placeholder so that the label keeps a width the user can click. The
        // text must be set before the next line measures it.
        FFieldNameLabel->setText(node->FieldName.isEmpty() ? QStringLiteral("<?>") : node->FieldName);
        FFieldNameLabel->setGeometry(x, 0, CaptionWidth(list, FFieldNameLabel) + S(1), h);
        x += FFieldNameLabel->width() + S(5);
    }
    x = LayOutAfterFieldName(x, h);

    QLabel *warning = WarningImage();
    warning->setVisible(item && node->HasWarning() && node->Enable);
    // isVisibleTo ignores whether the row itself is on screen; isVisible would be false in a row
    // not yet shown, and the warning would get no place.
    if (warning->isVisibleTo(this)) {
        warning->move(x, S(3));
        warning->setToolTip(node->WarningMessage());
        x += warning->width() + S(5);
    }

    FAddImage->setVisible(last);
    if (last) {
        // Loads the picture before its size is read, and also puts back the normal one if the
        // hover picture was showing.
        ShowPicture(this, FAddImage, QStringLiteral("BTN_FILTER_ADD"));
        const QSize size = PictureSize(FAddImage, S(16));
        if (item)
            x += S(7);
        FAddImage->setGeometry(x, S(1) + (h - size.height()) / 2, size.width() + S(1), size.height());
        x += FAddImage->width() + S(7);
    }

    const int deleteIndex = IsDark() ? 583 : 582;
    // The unset property reads as 0, which matches neither index, so the first pass loads the
    // picture; later passes load only after a theme change.
    if (FDeleteImage->property("ImageIndex").toInt() != deleteIndex) {
        FDeleteImage->setProperty("ImageIndex", deleteIndex);
        LoadImageFromImageList(il16x16, this, FDeleteImage, deleteIndex, true);
    }
    const QSize deleteSize = PictureSize(FDeleteImage, S(16));
    // Placed from the right edge even while hidden, since hovering only shows it. At scale 1, a
    // 300-wide row with a 16-pixel picture puts it at 300 - 20 - 16 = 264.
    FDeleteImage->setGeometry(width() - S(20) - deleteSize.width(), S(1) + (h - deleteSize.height()) / 2,
                              deleteSize.width(), deleteSize.height());

    LayOutAfterAddImage(x, h);
    UpdateLabelColors();
}

void TFieldNestedListRow::UpdateLabelColors()
{
    TFieldNestedListDataNode *node = FieldNode();
    TFieldNestedList *list = FieldNestedList();
    if (!node || !list)
        return;
    // The disabled colour wins over the warning colour, just as the warning picture is shown for
    // enabled items only.
    TColor colour = list->DisableColor();
    if (node->Enable)
        colour = node->HasWarning() ? WarningFontColor : list->KeywordFontColor();
    SetControlFontColor(FFieldNameLabel, colour);
}

void TFieldNestedListRow::paintEvent(QPaintEvent *)
{
    TFieldNestedList *list = FieldNestedList();
    const bool dark = IsDark();
    TColor colour = BackgroundColor();
    // The stored colour may still be the active selection fill after the row was deselected, so
    // that value is swapped for the resting one. Hover colours pass through unchanged.
    if (!Selected()) {
        if (dark && colour == 0x523B17)
            colour = RestingDark;
        else if (!dark && colour == 0xFFEDD6)
            colour = clWindow;
    } else {
        // Selection overrides hover. Without a list the row paints as dark and inactive.
        colour = SelectedRowColor(!list || list->DarkTheme(), list && list->Active());
    }
    SetBackgroundColor(colour);
    QPainter painter(this);
    painter.fillRect(rect(), ColorToQColor(colour));
}

// ---- Hover

void TFieldNestedListRow::RowMouseEnter(QObject *Sender)
{
    // A row that stands for no item has no delete picture or hover fill; only its add picture
    // reacts.
    if (IsItemRow()) {
        FDeleteImage->show();
        SetBackgroundColor(IsDark() ? HoverDark : HoverLight);
        update();
    }
    if (Sender == FAddImage)
        ShowPicture(this, FAddImage,
                    IsDark() ? QStringLiteral("BTN_FILTER_ADD_HOVER_DM") : QStringLiteral("BTN_FILTER_ADD_HOVER"));
}

void TFieldNestedListRow::RowMouseLeave(QObject *Sender)
{
    if (IsItemRow()) {
        FDeleteImage->hide();
        SetBackgroundColor(IsDark() ? RestingDark : clWindow);
        update();
    }
    if (Sender == FAddImage)
        ShowPicture(this, FAddImage, QStringLiteral("BTN_FILTER_ADD"));
}

bool TFieldNestedListRow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
        if (watched == FFieldNameLabel && UnderlinesFieldName()) {
            QFont font = FFieldNameLabel->font();
            font.setUnderline(true);
            FFieldNameLabel->setFont(font);
        }
        RowMouseEnter(watched == FAddImage ? watched : this);
        break;
    case QEvent::Leave:
        // Cleared without asking UnderlinesFieldName, whose answer may have changed since the
        // mouse entered.
        if (watched == FFieldNameLabel) {
            QFont font = FFieldNameLabel->font();
            font.setUnderline(false);
            FFieldNameLabel->setFont(font);
        }
        RowMouseLeave(watched == FAddImage ? watched : this);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const bool isDouble = event->type() == QEvent::MouseButtonDblClick;
        if (watched == FEnableCheckBox) {
            EnableCheckBoxMouseDown(ShiftOf(mouse) | (isDouble ? TShiftState(ssDouble) : 0));
            // Consuming the press keeps the check box from toggling itself;
            // EnableCheckBoxMouseDown changes the node and the box follows.
            return true;
        }
        NotifyNestedListRowMouseDown(mouse, isDouble);
        // Qt sends press, release, double-click, release. Leaving the flag false on the
        // double-click keeps the last release from counting as a second click.
        FPressedOnChild = !isDouble;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (watched == FEnableCheckBox || !FPressedOnChild)
            return true;
        FPressedOnChild = false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The pressed widget receives the release even when the mouse has left it, so dragging off
        // before letting go cancels the click.
        if (!static_cast<QWidget *>(watched)->rect().contains(mouse->position().toPoint()) ||
            mouse->button() != Qt::LeftButton)
            return true;
        if (watched == FAddImage)
            AddImageClick();
        else if (watched == FDeleteImage)
            DeleteImageClick();
        else if (watched == FFieldNameLabel)
            FieldNameLabelClick();
        else
            OtherLabelClick(watched);
        return true;
    }
    default: break;
    }
    return TNestedListWarningStatusRow::eventFilter(watched, event);
}

// ---- Clicks

void TFieldNestedListRow::EnableCheckBoxMouseDown(TShiftState Shift)
{
    TFieldNestedList *list = FieldNestedList();
    if (!list)
        return;
    // The list handles the press before the item changes, and sees a double-click as a plain
    // press. Each press toggles, so a double-click on an enabled item goes off and on again.
    list->RowMouseDown(this, mbLeft, Shift & ~TShiftState(ssDouble));
    FieldNode()->Enable = !FieldNode()->Enable;
    UpdateUIControls();
    list->HandleRowContentChange(this);
    if (Shift & ssDouble)
        FEnableCheckBox->SetStopToggleOnce(true);
}

void TFieldNestedListRow::AddImageClick() { FieldNestedList()->AddNewFieldNode(-1); }

// Deletes the list's selection rather than this row by name, so it depends on eventFilter having
// passed the press to the list first.
void TFieldNestedListRow::DeleteImageClick() { FieldNestedList()->DeleteSelectedNodes(true); }

QPoint TFieldNestedListRow::FieldNameAnchor() const
{
    return mapToGlobal(QPoint(FFieldNameLabel->x(), FFieldNameLabel->y() + FFieldNameLabel->height()));
}

void TFieldNestedListRow::FieldNameLabelClick()
{
    TFieldNestedList *list = FieldNestedList();
    PopupFieldNameList(
        this, FieldNameAnchor(), list->FieldList().Names, list->AllowCustomFieldName, FieldNode()->FieldName, true,
        list->FieldNameFormSize,
        [this](QObject *sender, TVTItemNodeObject *field) { PopupFieldNameSelectObject(sender, field); },
        [this](QObject *sender) { FieldNamePopupClose(sender); });
}

void TFieldNestedListRow::FieldNamePopupClose(QObject *Sender)
{
    // The size is kept on the list, so the popup opens with it from any row.
    if (auto *popup = dynamic_cast<TVirtualTreeForm *>(Sender))
        FieldNestedList()->FieldNameFormSize = popup->size();
}

void TFieldNestedListRow::PopupFieldNameSelectObject(QObject *Sender, TVTItemNodeObject *Field)
{
    Q_UNUSED(Sender);
    auto *item = dynamic_cast<TPopupEditVTItemNodeObject *>(Field);
    if (!item)
        return;
    TFieldNestedList *list = FieldNestedList();
    // Must come before the range check, which would reject this value as an index.
    if (item->Value == CustomFieldValue) {
        // The editor opens after the popup has finished with its own event.
        const quint32 formID = HostFormID(list);
        const QPoint at = FieldNameAnchor();
        // The row may be destroyed before the queued call runs; the QPointer is then null and
        // nothing opens.
        QPointer<TFieldNestedListRow> row(this);
        ThreadCenter->StartThread([row, formID, at] {
            ThreadCenter->Queue([row, formID, at] {
                if (row)
                    row->OpenCustomFieldNameEditor(formID, at);
            });
        });
        return;
    }
    const int index = item->Value;
    // With five fields, 0 to 4 are accepted. Picking the current name again ends here, so the list
    // is not marked changed.
    if (index < 0 || index >= list->FieldList().Count() || list->FieldList().Names[index] == FieldNode()->FieldName)
        return;
    FieldNode()->FieldName = list->FieldList().Names[index];
    // Runs after the name is stored and before the refresh, so what a descendant changes in the
    // node shows at once.
    FieldPicked(index);
    UpdateUIControls();
    list->HandleRowContentChange(this);
}

void TFieldNestedListRow::OpenCustomFieldNameEditor(quint32 FormID, const QPoint &At)
{
    // The host form may have closed while the call was queued.
    if (!IsFormAlive(FormID))
        return;
    auto *editor = new TEditForm(this);
    editor->edValue->setText(FieldNode()->FieldName);
    editor->SetEditStringEvent([this](QObject *sender, const QString &value) { CustomFieldNameEdited(sender, value); });
    editor->PopupModal(At.x(), At.y());
}

void TFieldNestedListRow::CustomFieldNameEdited(QObject *Sender, const QString &Value)
{
    Q_UNUSED(Sender);
    // An unchanged text is not an edit. An empty one is accepted and shows as the placeholder;
    // FieldPicked is not called, as a typed name has no index.
    if (Value == FieldNode()->FieldName)
        return;
    FieldNode()->FieldName = Value;
    UpdateUIControls();
    FieldNestedList()->HandleRowContentChange(this);
}
