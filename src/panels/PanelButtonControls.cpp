// The slider, buttons, links, images, item pickers, list boxes and speed
// buttons of a property panel. Main thread only.
#include "PanelControls.h"
#include "PanelControlRefresh.h"

#include "CCZelmora.h"
#include "ControlImages.h"
#include "ExEditor.h"
#include "ImageCollections.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "PanelImageCache.h"
#include "PanelMenu.h"
#include "StringListTarget.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QToolTip>

#include <cmath>

using namespace libkorInterface;

namespace {

// Reports a click to the core; without a CoreFacade the click is dropped silently.
void ReportClick(void *controlService, void *handle)
{
    if (CoreFacade)
        CoreFacade->controlClicked(controlService, handle);
}

// Both ends are included. In the item picker and the speed button these types are checkable and
// get their face from LoadAlignGlyph.
bool IsAlignmentType(TCMControlImageType type) { return type >= 29 && type <= 34; }
// Speed buttons of these types are not checkable and can carry a drop-down arrow.
bool IsInteractionType(TCMControlImageType type) { return type >= 93 && type <= 95; }
// A speed button of this type shows its description as FLabelCaption, where the other handled
// types use it as tooltip.
constexpr TCMControlImageType PaletteType = TCMControlImageType(38);
// The drop-down arrow in the panel's icon list.
constexpr int ArrowIconIndex = 614;

QIcon IconOfType(TCMControlImageType type, bool checked, float scaleFactor)
{
    if (IsAlignmentType(type)) {
        QImage glyph;
        LoadAlignGlyph(type, glyph, scaleFactor);
        return glyph.isNull() ? QIcon() : QIcon(QPixmap::fromImage(glyph));
    }
    // The label only carries the picture: its pixmap is copied into the icon and the label is
    // deleted on return. A missing picture gives an empty icon.
    const std::unique_ptr<QLabel> image = CreateControlImage(nullptr, type, checked, scaleFactor);
    return image && !image->pixmap().isNull() ? QIcon(image->pixmap()) : QIcon();
}

} // namespace

// ---- Slider -------------------------------------------------------------------------

TControlSlider::TControlSlider(void *handle, void *controlService, QWidget *parent)
    : TTrackBar(Qt::Horizontal, parent), TPanelControl(handle, controlService, std::make_unique<TCMControlSlider>())
{
    makeDescriptionLabel(parent);
    FControlChangeHandler = new TControlChangeHandler(this);
    setTickPosition(QSlider::NoTicks);
    // valueChanged is also emitted when code calls setValue, so FUpdating separates those calls
    // from moves by the user.
    connect(this, &QSlider::valueChanged, this, [this] {
        if (!FUpdating)
            userMove();
    });
}

// Rounds a position down to a whole number of steps counted from the minimum, not from zero. With
// minimum 5 and increment 3, position 12 gives floor(7 / 3) = 2 and so 2 * 3 + 5 = 11.
int TControlSlider::Snapped(int position, int minimum, int maximum, int increment)
{
    // The maximum stays reachable even when it is no whole number of steps away: from 0 to 10 by
    // 4, position 10 stays 10 while 9 becomes 8.
    if (position == maximum)
        return position;
    // A step below 1 snaps by 1.
    const qint64 step = std::max(1, increment);
    // The difference is taken in 64 bits, because a range from a large negative to a large
    // positive value would overflow an int.
    const qint64 k = qint64(std::floor(double(qint64(position) - minimum) / double(step)));
    return int(k * step + minimum);
}

void TControlSlider::userMove()
{
    const int snapped = Snapped(value(), minimum(), maximum(), FIncrement);
    if (snapped != value()) {
        // setValue emits valueChanged again; the flag keeps that from calling userMove a second
        // time.
        FUpdating = true;
        setValue(snapped);
        FUpdating = false;
    }
    // The value is shown only for sliders with decimals and only while the handle is held, so
    // keyboard steps bring up no tooltip.
    if (FNumOfDecimal > 0 && isSliderDown())
        QToolTip::showText(mapToGlobal(QPoint(0, 0)), PositionText(), this);
    // The write is handed to the change handler with an interval instead of being done here for
    // each step of a drag. controlToObject reads value() when it runs, so it stores the position
    // of that moment.
    FControlChangeHandler->ActivateControlChange(
        this, [this](QObject *) { controlToObject(); }, FControlChangeInterval);
}

QString TControlSlider::PositionText() const
{
    if (FNumOfDecimal <= 0)
        return QString::number(value());
    // The slider moves in whole numbers and FFactor is ten to the power of the decimals: position
    // 1250 with 2 decimals is 1250 / 100, shown as 12.50 with the locale's own separators.
    return QLocale().toString(double(value()) / FFactor, 'f', FNumOfDecimal).left(79);
}

// The decimals are held to 0 to 9 because ten to the ninth is the largest power of ten that fits a
// 32-bit int. The range is set before the value, since a slider clamps setValue to the range it
// has at that time.
void TControlSlider::objectToControl(bool layoutParent)
{
    auto *slider = static_cast<TCMControlSlider *>(FView.get());
    PANEL_REFRESH(layoutParent, {
        FNumOfDecimal = std::clamp(slider->NumOfDecimal(), 0, 9);
        FFactor = int(std::lround(std::pow(10.0, FNumOfDecimal)));
        setMinimum(slider->MinVal());
        setMaximum(slider->MaxVal());
        FIncrement = std::max(1, slider->Increment());
        setSingleStep(FIncrement);
        setPageStep(FIncrement);
        setValue(slider->Val());
    });
}

void TControlSlider::controlToObject()
{
    auto *slider = static_cast<TCMControlSlider *>(FView.get());
    {
        TCMAccessBracket bracket(*slider, TCMAccessBracket::ReadWrite);
        // Stores the raw whole-number position; decimals affect only the displayed text.
        slider->setVal(value());
    }
    controlChanged();
}

// ---- Button and text link ---------------------------------------------------------------

TControlButton::TControlButton(void *handle, void *controlService, QWidget *parent)
    : QPushButton(parent), TPanelControl(handle, controlService, std::make_unique<TCMControlButton>())
{
    // this->handle() is written out because the constructor's parameter handle hides the method of
    // that name. A button has no value to write, so the click is just reported.
    connect(this, &QPushButton::clicked, this, [this] { ReportClick(FControlService, this->handle()); });
}

void TControlButton::objectToControl(bool layoutParent)
{
    PANEL_REFRESH(layoutParent, {
        setText(FView->Description());
        FCaptionWidth = PanelTextWidth(this, text());
    });
}

TControlTextLink::TControlTextLink(void *handle, void *controlService, QWidget *parent)
    : QLabel(parent), TPanelControl(handle, controlService, std::make_unique<TCMControlTextLink>())
{
    // The text is an HTML anchor, and the label has to treat it as rich text for linkActivated to
    // be emitted.
    setTextFormat(Qt::RichText);
    connect(this, &QLabel::linkActivated, this, [this] { ReportClick(FControlService, this->handle()); });
}

// The description is escaped before it goes into the anchor, so a text such as a < b appears as
// typed instead of being read as markup. The size is adjusted afterwards because it depends on the
// new text.
void TControlTextLink::objectToControl(bool layoutParent)
{
    PANEL_REFRESH(layoutParent, {
        setText(QStringLiteral("<a href=\"#\">%1</a>").arg(FView->Description().toHtmlEscaped()));
        adjustSize();
    });
}

// ---- Image -----------------------------------------------------------------------------

TControlImage::TControlImage(void *handle, void *controlService, QWidget *parent)
    : QLabel(parent), TPanelControl(handle, controlService, std::make_unique<TCMControlImage>())
{
    setAlignment(Qt::AlignCenter);
}

void TControlImage::objectToControl(bool layoutParent)
{
    auto *image = static_cast<TCMControlImage *>(FView.get());
    // Taken before the refresh, so that the test at the end can tell whether the parent must lay
    // out again.
    const QSize oldSize = size();
    PANEL_REFRESH(layoutParent, {
        image->fetchProperties();
        FImageType = image->ImageType_Cache();
        FImagePath = image->ImagePath_Cache();
    });
    if (FImageType == ControlImageTypeFilePath) {
        setFrameShape(QFrame::Box);
        // A picture from a file is fitted to the label's present width, while the built-in
        // pictures below set the label's size themselves.
        showPictureFile(FImagePath, true);
    } else {
        setFrameShape(QFrame::NoFrame);
        const std::unique_ptr<QLabel> picture =
            CreateControlImage(nullptr, FImageType, false, float(PanelScaleFactor(this)));
        if (picture && !picture->pixmap().isNull()) {
            setPixmap(picture->pixmap());
            resize(picture->pixmap().size() + FDefaultPadding);
        } else {
            // Without a picture the label shrinks to nothing, and the size test below then lets
            // the parent close the gap.
            clear();
            resize(0, 0);
        }
    }
    if (layoutParent && OnRequestParentLayout && size() != oldSize)
        OnRequestParentLayout(this);
}

void TControlImage::showPictureFile(const QString &path, bool onlyIfChanged)
{
    if (onlyIfChanged && path == FPreviousImagePath)
        return;
    // The absolute path serves as key, so a relative and a full spelling of the same file find the
    // same cache entry. The scale is the other half of the key.
    const QString key = QFileInfo(path).absoluteFilePath();
    const float scale = float(PanelScaleFactor(this));
    std::optional<QImage> picture = ImageCaches ? ImageCaches->find(key, scale) : std::nullopt;
    if (!picture) {
        QString error;
        picture = LoadPictureFile(path, error);
        // A file that cannot be shown leaves the current picture; the next
        // refresh tries again.
        if (!picture)
            return;
        // The longer side is limited to the label's width less 4, and the height is measured
        // against that width too. At width 104 the limit is 100, so a picture of 400 by 200 gets
        // ratio 0.25 and becomes 100 by 50.
        const int max = width() - 4;
        double ratio = 0;
        if (picture->height() > max && picture->height() >= picture->width())
            ratio = double(max) / picture->height();
        else if (picture->width() > max && picture->width() >= picture->height())
            ratio = double(max) / picture->width();
        // The ratio stays 0 for a picture that already fits, so small pictures are never enlarged.
        // A label of 4 pixels or less gives no usable limit and leaves the picture unscaled.
        if (ratio > 0 && max > 0)
            picture = picture->scaled(int(std::lround(picture->width() * ratio)),
                                      int(std::lround(picture->height() * ratio)), Qt::IgnoreAspectRatio,
                                      Qt::SmoothTransformation);
        // What is cached is the picture after scaling, so a later hit is shown without loading or
        // scaling.
        if (ImageCaches)
            ImageCaches->add(key, scale, *picture);
    }
    setPixmap(QPixmap::fromImage(*picture));
    FPreviousImagePath = path;
}

// ---- Item picker ---------------------------------------------------------------------------

TControlItemPicker::TControlItemPicker(void *handle, void *controlService, QWidget *parent)
    : QWidget(parent), TPanelControl(handle, controlService, std::make_unique<TCMControlItemPicker>())
{
    makeDescriptionLabel(parent);
}

// Existing buttons are reused from one refresh to the next: surplus ones are deleted from the end,
// missing ones are appended, and then each is given its type, icon and checked state anew.
void TControlItemPicker::objectToControl(bool layoutParent)
{
    auto *picker = static_cast<TCMControlItemPicker *>(FView.get());
    const int oldChecked = FCheckedIndex;
    PANEL_REFRESH(layoutParent, {
        FCheckedIndex = picker->CheckedIndex();
        const qint32 count = qint32(picker->ImageTypesCount());
        while (FButtons.size() > count)
            delete FButtons.takeLast();
        const float scale = float(PanelScaleFactor(this));
        for (qint32 i = 0; i < count; ++i) {
            // True only when the loop has run past the existing buttons, so the new one lands
            // exactly at position i.
            if (i == FButtons.size()) {
                auto *button = new QToolButton(this);
                button->setAutoRaise(true);
                button->show();
                // The position is looked up at the time of the click, so the button needs no index
                // of its own.
                connect(button, &QToolButton::clicked, this, [this, button] { chooseItem(int(FButtons.indexOf(button))); });
                FButtons.append(button);
            }
            QToolButton *button = FButtons[i];
            const TCMControlImageType type = picker->GetImageType(i);
            // Only the alignment items have a face; any other stays blank.
            button->setCheckable(IsAlignmentType(type));
            button->setChecked(IsAlignmentType(type) && i == FCheckedIndex);
            button->setIcon(IsAlignmentType(type) ? IconOfType(type, false, scale) : QIcon());
            button->setToolTip(IsAlignmentType(type) ? picker->GetDescription(i) : QString());
            button->setProperty("imageType", int(type));
        }
    });
    if (layoutParent && OnRequestParentLayout && oldChecked != FCheckedIndex)
        OnRequestParentLayout(this);
}

void TControlItemPicker::chooseItem(int index)
{
    // indexOf gives -1 for a button that is not in the list, which ends here.
    if (index < 0 || index >= FButtons.size())
        return;
    FCheckedIndex = index;
    // Each button toggles on its own, with no group to keep one checked. Setting them all makes
    // the choice exclusive, and checks a button again when a click on the chosen one has just
    // unchecked it.
    for (int i = 0; i < FButtons.size(); ++i)
        FButtons[i]->setChecked(FButtons[i]->isCheckable() && i == index);
    // The index is stored before the core hears of the change, so that the core finds the new
    // value.
    controlToObject();
    if (CoreFacade)
        CoreFacade->controlChanged(FControlService, handle());
}

// Only writes the index and tells nobody; chooseItem does the reporting.
void TControlItemPicker::controlToObject()
{
    auto *picker = static_cast<TCMControlItemPicker *>(FView.get());
    TCMAccessBracket bracket(*picker, TCMAccessBracket::ReadWrite);
    picker->setCheckedIndex(FCheckedIndex);
}

// ---- List box ----------------------------------------------------------------------------

TControlListBox::TControlListBox(void *handle, void *controlService, QWidget *parent)
    : QListWidget(new QFrame(parent)), TPanelControl(handle, controlService, std::make_unique<TCMControlListBox>())
{
    // The list's parent is the frame created for the base class in the initialiser list, so this
    // cast gets that same frame back. The description label and both buttons are children of the
    // panel instead.
    FContentPanel = static_cast<QFrame *>(parentWidget());
    FContentPanel->show();
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    makeDescriptionLabel(parent);
    FAddButton = new QToolButton(parent);
    FAddButton->setText(QStringLiteral("+"));
    FAddButton->setToolTip(Localization::rsPanelAdd);
    FAddButton->setAutoRaise(true);
    FAddButton->show();
    FDeleteButton = new QToolButton(parent);
    FDeleteButton->setText(QStringLiteral("\u2212"));
    FDeleteButton->setToolTip(Localization::rsPanelDelete);
    FDeleteButton->setAutoRaise(true);
    FDeleteButton->setEnabled(false);
    FDeleteButton->show();
    loadButtonGlyphs();
    connect(FAddButton, &QToolButton::clicked, this, [this] { addClick(); });
    connect(FDeleteButton, &QToolButton::clicked, this, [this] { deleteClick(); });
    connect(this, &QListWidget::itemSelectionChanged, this, [this] { updateDeleteButton(); });
}

void TControlListBox::loadButtonGlyphs()
{
    const float scale = float(PanelScaleFactor(this));
    ApplyButtonGlyph(FAddButton, QStringLiteral("BB2_ADD"), scale);
    ApplyButtonGlyph(FDeleteButton, QStringLiteral("BB2_DELETE"), scale);
}

// Rebuilds all rows from the view object, which also drops the selection; the state of the delete
// button is therefore worked out again afterwards. OnFetch is raised last, once rows and buttons
// are settled, and not at all if skipFetch is set.
void TControlListBox::objectToControl(bool layoutParent, bool skipFetch)
{
    auto *list = static_cast<TCMControlListBox *>(FView.get());
    bool needFetch = false;
    PANEL_REFRESH(layoutParent, {
        clear();
        const qint32 count = list->GetItemCount();
        for (qint32 i = 0; i < count; ++i)
            addItem(list->GetItem(i));
        needFetch = !skipFetch && list->NeedFetch();
    });
    // Adding needs something to offer, so the button stays off until addItemsFetched has delivered
    // entries.
    FAddButton->setEnabled(isEnabled() && !FAddItems.isEmpty());
    updateDeleteButton();
    if (needFetch && OnFetch)
        OnFetch(this);
}

void TControlListBox::updateDeleteButton()
{
    // Runs on every selection change and after each refresh, since either can alter what there is
    // to delete.
    FDeleteButton->setEnabled(isEnabled() && !selectedItems().isEmpty());
}

// Replaces the offered entries as a whole. A null list counts as empty and so turns the add button
// off.
void TControlListBox::addItemsFetched(const StringObjectList *addItems)
{
    FAddItems.clear();
    for (qsizetype i = 0; addItems && i < addItems->Count(); ++i)
        FAddItems.append(addItems->Strings(i));
    FAddButton->setEnabled(isEnabled() && !FAddItems.isEmpty());
}

void TControlListBox::addClick()
{
    if (!FAddButton->isEnabled())
        return;
    auto *editor = TBaseForm::Create<TExEditorCanResizeForm>(this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->SetExEditorType(eeSet);
    editor->SetSetItems(FAddItems, QString());
    // The list box may be destroyed while the editor is still open; the guarded pointer then
    // becomes null and the update procedure does nothing.
    QPointer<TControlListBox> self(this);
    editor->UpdateProcedure = [self](TExEditorForm *sender) {
        if (self && sender)
            self->addItems(sender->CurrentValue().CheckedItems);
    };
    // Opens the editor at the lower left corner of the add button, in screen coordinates.
    const QPoint at = FAddButton->mapToGlobal(QPoint(0, FAddButton->height()));
    editor->Popup(at.x(), at.y());
}

// Changes the view object and not the visible rows; those are rebuilt by the next objectToControl.
// All texts go in under one bracket and are reported as one change.
void TControlListBox::addItems(const QStringList &checked)
{
    auto *list = static_cast<TCMControlListBox *>(FView.get());
    {
        TCMAccessBracket bracket(*list, TCMAccessBracket::ReadWrite);
        for (const QString &text : checked)
            list->AddItem(text);
    }
    if (CoreFacade)
        CoreFacade->controlChanged(FControlService, handle());
}

void TControlListBox::deleteClick()
{
    // The texts are copied out first, so the removal below does not depend on the rows or their
    // selection.
    QList<QString> selected;
    for (int i = count() - 1; i >= 0; --i)
        if (item(i)->isSelected())
            selected.append(item(i)->text());
    // With nothing selected the view object is not opened for writing and no change is reported.
    if (selected.isEmpty())
        return;
    auto *list = static_cast<TCMControlListBox *>(FView.get());
    {
        TCMAccessBracket bracket(*list, TCMAccessBracket::ReadWrite);
        for (const QString &text : selected)
            list->RemoveItem(text);
    }
    if (CoreFacade)
        CoreFacade->controlChanged(FControlService, handle());
}

void TControlListBox::keyPressEvent(QKeyEvent *event)
{
    // The key follows the button's state: when deleting is disabled it goes to the list widget
    // like any other key.
    if (event->key() == Qt::Key_Delete && FDeleteButton->isEnabled()) {
        deleteClick();
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

// ---- Speed buttons -------------------------------------------------------------------------

TControlSpeedButton::TControlSpeedButton(void *handle, void *controlService, QWidget *parent)
    : QToolButton(parent), TPanelControl(handle, controlService, std::make_unique<TCMControlSpeedButton>())
{
    setAutoRaise(true);
    FLabelFont = QFont(QApplication::font().family());
    FLabelFont.setPointSizeF(9);
    connect(this, &QToolButton::clicked, this, [this] { buttonClick(); });
    // A right click opens the same menu as the drop-down arrow, whether or not the button shows an
    // arrow.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this] { showDropDownMenu(); });
}

void TControlSpeedButton::objectToControl(bool layoutParent)
{
    auto *button = static_cast<TCMControlSpeedButton *>(FView.get());
    // The type, the checked state and the arrow are noted before the refresh; a difference in any
    // of them asks the parent for a new layout.
    const TCMControlImageType oldType = FImageType;
    const bool oldDown = isChecked();
    const bool oldArrow = FArrowImage.has_value();
    PANEL_REFRESH(layoutParent, {
        FImageType = button->ImageType();
        const float scale = float(PanelScaleFactor(this));
        if (IsAlignmentType(FImageType)) {
            setCheckable(true);
            setChecked(button->Checked());
            setToolTip(button->Description());
            // An empty FGlyph makes paintEvent fall back to the standard drawing, which shows the
            // icon set on the next line.
            FGlyph = QPixmap();
            setIcon(IconOfType(FImageType, false, scale));
        } else if (FImageType == PaletteType) {
            FLabelCaption = button->Description();
            // The picture is created once and kept over later refreshes. FCreatedBitmap is reset
            // wherever FImage or FArrowImage is replaced.
            if (!FImage) {
                setCheckable(false);
                FImage = CreateControlImage(FControlImages, FImageType, false, scale);
                FCreatedBitmap = false;
            }
        } else if (IsInteractionType(FImageType)) {
            setCheckable(false);
            setToolTip(button->Description());
            // A picture made for another type must not be kept, so it is dropped here and the test
            // below creates the right one.
            if (oldType != FImageType)
                FImage.reset();
            if (!FImage) {
                FImage = CreateControlImage(FControlImages, FImageType, false, scale);
                FCreatedBitmap = false;
            }
            if (!button->UseDropDownMenu()) {
                FArrowImage.reset();
                FCreatedBitmap = false;
            } else if (!FArrowImage) {
                // Without an icon list an empty pixmap is stored on purpose: FArrowImage having a
                // value means that the button has a menu, not that there is an arrow to draw.
                // buttonClick relies on this.
                FArrowImage = FControlImages ? FControlImages->GetPixmap(ArrowIconIndex) : QPixmap();
                FCreatedBitmap = false;
            }
            setPopupMode(FArrowImage ? QToolButton::InstantPopup : QToolButton::DelayedPopup);
        }
    });
    // The arrow widens the button, so it is placed and painted again.
    if (layoutParent && OnRequestParentLayout &&
        (oldType != FImageType || oldDown != isChecked() || oldArrow != FArrowImage.has_value()))
        OnRequestParentLayout(this);
}

void TControlSpeedButton::paintEvent(QPaintEvent *event)
{
    if (FGlyph.isNull()) {
        QToolButton::paintEvent(event);
        return;
    }
    // The painted face is the whole button; hovering and pressing shade it.
    QPainter painter(this);
    painter.drawPixmap(0, 0, FGlyph);
    // Pressed is shaded with alpha 72 and hovered with 36; a disabled button gets 96 and ignores
    // the mouse.
    if (isEnabled() && (isDown() || underMouse()))
        painter.fillRect(rect(), QColor(128, 128, 128, isDown() ? 72 : 36));
    else if (!isEnabled())
        painter.fillRect(rect(), QColor(128, 128, 128, 96));
}

void TControlSpeedButton::controlToObject()
{
    // Only alignment buttons are checkable by type, so the others have no state to store.
    if (!IsAlignmentType(FImageType))
        return;
    auto *button = static_cast<TCMControlSpeedButton *>(FView.get());
    TCMAccessBracket bracket(*button, TCMAccessBracket::ReadWrite);
    button->setChecked(isChecked());
}

void TControlSpeedButton::buttonClick()
{
    // A button with a menu opens it in place of a click: neither the checked state nor a click is
    // passed on.
    if (FArrowImage) {
        showDropDownMenu();
        return;
    }
    // The checked state is stored first, so the core already sees the new state when it handles
    // the click.
    controlToObject();
    ReportClick(FControlService, handle());
}

void TControlSpeedButton::showDropDownMenu()
{
    // The core is asked to prepare the items before their number is read below; in the other order
    // the menu would show the earlier items.
    if (CoreFacade)
        CoreFacade->controlPrepareMenuItems(FControlService, handle());
    // The menu is built anew at each opening, so the previous one is deleted. Deleting a null
    // pointer, as on the first opening, does nothing.
    delete FPopupMenu.data();
    auto *button = static_cast<TCMControlSpeedButton *>(FView.get());
    {
        // Read access covers the whole build, because the lambda fetches each item from the view
        // object on demand. It ends before the menu is shown.
        TCMAccessBracket bracket(*button, TCMAccessBracket::Read);
        FPopupMenu = BuildControlPopupMenu(this, FControlService, qint32(button->MenuItemsCount()),
                                           [button](qint32 i) { return button->GetMenuItem(i); });
    }
    // Opens along the button's lower edge; if no menu was built, nothing appears.
    if (FPopupMenu)
        FPopupMenu->popup(mapToGlobal(QPoint(0, height())));
}

TControlPngSpeedButton::TControlPngSpeedButton(void *handle, void *controlService, QWidget *parent)
    : QToolButton(parent), TPanelControl(handle, controlService, std::make_unique<TCMControlPngSpeedButton>())
{
    connect(this, &QToolButton::clicked, this, [this] { ReportClick(FControlService, this->handle()); });
}

// Takes over only the image type and the tooltip; no icon is set here.
void TControlPngSpeedButton::objectToControl(bool layoutParent)
{
    auto *button = static_cast<TCMControlPngSpeedButton *>(FView.get());
    PANEL_REFRESH(layoutParent, {
        FImageType = button->ImageType();
        setToolTip(button->Description());
    });
}
