// The rendered controls of a property panel, one class per description kind,
// and what they share: the events through which the frame wires them, the
// change handler, and the members the placement rules read.
//
// Every control is made by the frame's factory with (handle, controlService,
// parent), makes its own description view and binds it to the handle,
// reads the description in objectToControl, and writes edits back in
// controlToObject. Its destructor reports the destruction to the frame
// (OnCMObjectDestroy) before the view goes.
//
// The kinds here show the description's caption and value with the plain
// native control of their sort; their richer behaviour belongs to them
// alone and does not change the contract with the frame.
#pragma once

#include "CMControl.h"
#include "ColorPickerForm.h"
#include "DarkThemeControls.h"
#include "DarkThemeInputControls.h"
#include "PanelInsideTool.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class TPanelImageCache;
class TVirtualImageList;
class StringObjectList;

// ---- Event types --------------------------------------------------------------

using TActivateControlChangeTimerEvent =
    std::function<void(QWidget *control, TNotifyEvent &controlChange, quint32 interval)>;
using TDeactivateControlChangeTimerEvent = std::function<void(QWidget *control)>;
using THoldControlEvent = std::function<void(void *Handle)>;
using TCreateControlEvent = std::function<QWidget *(void *Handle, QWidget *Parent)>;
using TRefreshControlEvent =
    std::function<void(void *Handle, QWidget *control, bool layoutParent, bool refreshChildList)>;
using TLayoutControlEvent =
    std::function<void(void *Handle, libkorInterface::TCMControlContainerDirection direction, int left, int top,
                       int extraWidth, int &newLeft, int &newTop, bool &requireExtraWidth)>;
using TObtainConstraintWidthEvent = std::function<int(QWidget *control)>;
using TRequestContextPopupEvent = std::function<void(QWidget *control, QPoint &pt)>;
using TRequestParentLayoutEvent = std::function<void(QWidget *control)>;
using TCMObjectDestroyEvent = std::function<void(TCMControlBase *CMObject)>;
using TCheckContainInputControlEvent = std::function<bool(QWidget *control)>;
using TSectionExpandedChangedEvent = std::function<void(QWidget *control, bool expanded)>;
using TPageChangeEvent = std::function<void(QWidget *control)>;

// Sizes are designed at 96 pixels per inch: the control's scale factor, and
// v scaled by it (v × round(100 × factor) / 100).
double PanelScaleFactor(const QWidget *control);
int PanelScaleValue(const QWidget *control, int v);
// The width of a view's column by its header's size type: 50, 100, 200 or
// 300 scaled, at least 50 scaled for the automatic size (which its view
// widens further), -1 for the types that keep the width.
int ViewColumnSizeWidth(const QWidget *view, libkorInterface::TCMControlSizeType sizeType);
// Whether the program runs in its dark theme, read whenever colours are
// chosen.
bool PanelDarkTheme();

// The unsigned form of -1: the change waits until it is flushed.
inline constexpr quint32 ChangeWaitsForFlush = 0xFFFFFFFFu;

// How an input control asks for the delayed push of an edit.
class TControlChangeHandler : public QObject {
public:
    explicit TControlChangeHandler(QObject *owner) : QObject(owner) {}

    void setOnActivateControlChangeTimer(TActivateControlChangeTimerEvent event)
    {
        FOnActivateControlChangeTimer = std::move(event);
    }
    void setOnDeactivateControlChangeTimer(TDeactivateControlChangeTimerEvent event)
    {
        FOnDeactivateControlChangeTimer = std::move(event);
    }

    // After each user edit: with interval 0 controlChange runs at once,
    // otherwise the frame's timer takes it.
    void ActivateControlChange(QWidget *control, TNotifyEvent controlChange, quint32 interval);
    // The pending change of control, if any, runs now.
    void DeactivateControlChange(QWidget *control);

private:
    TActivateControlChangeTimerEvent FOnActivateControlChangeTimer;
    TDeactivateControlChangeTimerEvent FOnDeactivateControlChangeTimer;
};

// ---- What every rendered control shares -----------------------------------------

class TPanelControl {
public:
    TPanelControl(void *handle, void *controlService, std::unique_ptr<TCMControlBase> view);
    // Reports the destruction, then frees the view and the description label.
    virtual ~TPanelControl();
    TPanelControl(const TPanelControl &) = delete;
    TPanelControl &operator=(const TPanelControl &) = delete;

    virtual QWidget *widget() = 0;
    TCMControlBase *view() const { return FView.get(); }
    void *handle() const { return FView->FCCHandle; }

    // Reads the description into the control.
    virtual void objectToControl(bool layoutParent) = 0;
    // Writes the control's value into the description and tells the core
    // library; nothing for controls the user cannot edit.
    virtual void controlToObject() {}

    TCMObjectDestroyEvent OnCMObjectDestroy;
    TRequestParentLayoutEvent OnRequestParentLayout;

    // What the placement rules read.
    quint32 FIndentLevel = 0;
    libkorInterface::TCMControlSizeType FSizeType = libkorInterface::ControlSizeTypeAuto;
    libkorInterface::TCMControlInputDescriptionPosition FDescriptionPosition =
        libkorInterface::ControlInputDescriptionPositionLeft;
    QPointer<QLabel> FDescriptionLabel;
    int FCaptionWidth = 0;

    // Inputs whose description asks for it show a committed edit in the
    // modified colour: 60 % of their own colour and 40 % of the pending
    // colour of edited data.
    bool FMarkModifiedOnChange = false;
    bool IsModified() const { return FIsModified; }
    // The frame's text-undo setting: while it is off, every edit of a text
    // input empties the input's undo buffer, so typed text cannot be undone
    // inside the field (the host's own undo takes its place).
    bool FEnableUndo = true;
    void setIsModified(bool value);

protected:
    // The shared part of objectToControl: enabled state, indent level, size
    // type and, for inputs, description position, change interval and the
    // description label. The caller holds a read bracket.
    void readCommon();
    // Asks the parent to lay out again when what the placement reads changed.
    void requestLayoutIfChanged(bool layoutParent, quint32 indentLevel, int sizeType, int labelWidth);
    // Makes the description label beside the control.
    void makeDescriptionLabel(QWidget *parent);
    int descriptionLabelWidth() const { return FDescriptionLabel ? FDescriptionLabel->width() : 0; }
    // Marks the control modified when its description asks for it, then
    // tells the core library of the user's change.
    void controlChanged();
    // The widget that carries the modified colour.
    virtual QWidget *modifiedColorTarget() { return widget(); }
    // The colour role the mark changes on that widget.
    virtual QPalette::ColorRole modifiedColorRole() { return QPalette::Base; }

    void *FControlService;
    bool FIsModified = false;
    // What the modified colour replaced, given back when the mark goes.
    bool FColourMarked = false;
    QPalette FUnmarkedPalette;
    bool FUnmarkedOwnPalette = false;
    bool FUnmarkedAutoFill = false;
    std::unique_ptr<TCMControlBase> FView;
    quint32 FControlChangeInterval = 200;
    // Set while a value from the core library is being shown, so that it
    // never goes back as a user edit.
    bool FUpdating = false;

public:
    TControlChangeHandler *FControlChangeHandler = nullptr;
};

// ---- Leaf controls --------------------------------------------------------------

class TControlSpace : public QWidget, public TPanelControl {
public:
    TControlSpace(void *handle, void *controlService, QWidget *parent);
    QWidget *widget() override { return this; }
    void objectToControl(bool layoutParent) override;
    // The frame tells whether separators show as plain space.
    void objectToControl(bool layoutParent, bool showSeparatorAsSpace);

    QFrame *FSeparator;
    quint32 FSpaceLevel = 1;
};

// Its colour follows the description's colour style: grey hints, titles
// in the highlight colour at 11 points (a title keeps that size when its
// style changes back), the label's own colour otherwise.
class TControlLabel : public QLabel, public TPanelControl {
public:
    TControlLabel(void *handle, void *controlService, QWidget *parent);
    QWidget *widget() override { return this; }
    void objectToControl(bool layoutParent) override;
    // The text colour of a colour style; an invalid colour for the
    // label's own.
    static QColor StyleColor(libkorInterface::TCMControlColorStyle style, bool dark);

private:
    QColor FDefaultColor;
};

// A fetch is asked for only when the description says it needs one and the
// refresh does not skip it; the frame's fetch answers then replace the
// items.
class TControlComboBox : public QComboBox, public TPanelControl {
public:
    TControlComboBox(void *handle, void *controlService, QWidget *parent);
    QWidget *widget() override { return this; }
    void objectToControl(bool layoutParent) override { objectToControl(layoutParent, true); }
    virtual void objectToControl(bool layoutParent, bool skipFetch);
    void controlToObject() override;
    // The items become the texts of items, each with its object as the
    // item's value; nil empties the list. Never reported as a user choice.
    void assignItems(const StringObjectList *items);
    TNotifyEvent OnFetch;

    bool IsFixed() const { return FIsFixed; }
    // A fixed list shows the mark on its button face.
    QPalette::ColorRole modifiedColorRole() override { return isEditable() ? QPalette::Base : QPalette::Button; }
    bool PendingText() const { return FPendingText; }
    // The sizes a font-size list offers.
    static QStringList FontSizes();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // A typed text waits for the change interval; a choice from the list
    // is committed at once.
    void commit();
    // The fixed lists, by fetch type; the default type keeps its fetched
    // items.
    void fillByFetchType();

    libkorInterface::TCMControlComboBoxFetchType FFetchType = libkorInterface::ControlComboBoxFetchTypeDefault;
    bool FIsFixed = false;
    bool FPendingText = false;
};

class TControlEdit : public QLineEdit, public TPanelControl {
public:
    // A text the tool, the clear button or a larger editor put in counts
    // as typed.
    void setTextByUser(const QString &value);
    TControlEdit(void *handle, void *controlService, QWidget *parent);
    QWidget *widget() override { return this; }
    void objectToControl(bool layoutParent) override;
    void controlToObject() override;

    // The width of an edit of the automatic size: a read-only one takes its
    // full text when maxWidth allows it and otherwise its first and last 16
    // characters around "..." with the full text as its hint, answering
    // true; any other takes the width of its full text.
    bool AutoWidth(int maxWidth);
    // The shortened text of the last refresh.
    static QString ShortenedCaption(const QString &text);
    bool FramedBorder() const { return hasFrame(); }
    TNotifyEvent OnUserClick;
    TNotifyEvent OnUserEdit;
    // The clear button of a read-only picker field and the tool button
    // ("..." or the description's caption and "...").
    QPointer<QWidget> FClearButton;
    QPointer<QWidget> FToolButton;
    int FToolCaptionWidth = 0;
    libkorInterface::TCMControlEditTool Tool() const { return FTool; }
    bool FIsShowingTourHint = false;
    QString Path() const { return FPath; }
    // What the tool does: pick a date, time, file, folder or picture, or
    // ask the core library.
    void toolClick();
    // Empties a picker field as the user would.
    void clearClick();
    // The tool shown as a picture inside the field's right end.
    TInsideTool FInsideTool;
    void updateInsideToolButtonPanel() { FInsideTool.update(); }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // Width of a text in the field, with the field's own margins.
    int fieldWidth(const QString &text) const;
    // The full and the shortened text of an edit of the automatic size.
    void setAutoCaption(const QString &value);
    void updateToolButtons(bool textEmpty);
    void popupDateTimeEditor();
    libkorInterface::TCMControlEditToolPosition FToolPosition = libkorInterface::ControlEditToolPositionRight;
    libkorInterface::TCMControlEditTool FTool = libkorInterface::ControlEditToolNone;
    libkorInterface::TCMControlImageType FToolImageType = libkorInterface::ControlImageTypeNone;
    QString FPath;
    QString FCaption;
    QString FFullCaption;
    int FFullCaptionWidth = 0;
};

// Never shows a saved password: while the description's text is one, the
// field stays empty behind a placeholder and cannot be revealed; the first
// key starts a new password.
class TControlPasswordEdit : public QLineEdit, public TPanelControl {
public:
    TControlPasswordEdit(void *handle, void *controlService, QWidget *parent);
    QWidget *widget() override { return this; }
    void objectToControl(bool layoutParent) override;
    void controlToObject() override;

    bool TextIsSavedPassword() const { return FTextIsSavedPassword; }
    QAction *RevealAction() const { return FReveal; }
    // The placeholder of a saved password.
    static QString SavedPasswordPlaceholder();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void updateReveal();

    bool FTextIsSavedPassword = false;
    QString FPlaceHolder;
    QAction *FReveal;
};

// A read-only memo of the automatic vertical size is as high as its lines
// (up to AutoSizeMaxNumOfLines when that is not negative, at least one
// line); its vertical scroll bar shows exactly while lines overflow.
class TControlMemo : public TMemo, public TPanelControl {
public:
    TControlMemo(void *handle, void *controlService, QWidget *parent);
    QWidget *widget() override { return this; }
    void objectToControl(bool layoutParent) override;
    void controlToObject() override;

    // Sets the height from the lines; with a sender it asks the parent to
    // lay out again when the height changed.
    void autoHeightStep(bool fromTimer);
    void updateVerticalScrollBar();
    int LineHeight() const { return FLineHeight; }
    bool FIsShowingTourHint = false;
    int AutoSizeMaxNumOfLines() const { return FAutoSizeMaxNumOfLines; }

    libkorInterface::TCMControlSizeType FVerticalSizeType = libkorInterface::ControlSizeTypeNormal;
    TNotifyEvent OnUserClick;
    TNotifyEvent OnUserEdit;
    QPointer<QWidget> FToolButton;
    int FToolCaptionWidth = 0;
    // The tool shown as a picture inside the memo's lower right corner.
    TInsideTool FInsideTool;
    void updateInsideToolButtonPanel() { FInsideTool.update(); }
    // What the "..." button and the inside tool do: a custom tool asks the
    // core library; any other does nothing.
    void toolClick();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    // While the text does not fit, a notch scrolls one line; otherwise the
    // wheel is left to the panel.
    void wheelEvent(QWheelEvent *event) override;

private:
    int displayedLineCount() const;
    // The grey hint of an empty memo shows only while it is editable and
    // does not have the focus.
    void showPlaceHolder();
    QString FPlaceHolder;
    libkorInterface::TCMControlMemoTool FTool = libkorInterface::ControlMemoToolNone;
    int FAutoSizeMaxNumOfLines = -1;
    int FLineHeight = 0;
    bool FShowVerticalScrollBar = true;
    QTimer *FControlResizeTimer;
};

class TControlCheckBox : public TCheckBox, public TPanelControl {
public:
    TControlCheckBox(void *handle, void *controlService, QWidget *parent);
    QWidget *widget() override { return this; }
    void objectToControl(bool layoutParent) override;
    void controlToObject() override;

    // The frame around the box, placed on the container.
    QFrame *FColorPanel;

protected:
    QWidget *modifiedColorTarget() override { return FColorPanel; }
    QPalette::ColorRole modifiedColorRole() override { return QPalette::Window; }
};

class TControlRadioButton : public TRadioButton, public TPanelControl {
public:
    TControlRadioButton(void *handle, void *controlService, QWidget *parent);
    QWidget *widget() override { return this; }
    void objectToControl(bool layoutParent) override;
    void controlToObject() override;
};

// The colour series the picker offers: how many, and the colours of one.
using TColorPickerGetColorSeriesTemplateCountEvent = std::function<quint32()>;
using TColorPickerGetColorSeriesValuesEvent = std::function<QList<QColor>(quint32 index)>;

// A colour swatch (a rectangle, a square or a circle), optionally with an
// opacity. A click opens the colour window beside it; its context menu
// copies the colour as text and pastes a colour text. A description that
// stands for several colours shows a neutral swatch with three grey dots
// until a colour is committed. Every commit goes to the core library at
// once, without a modified mark.
class TControlColorPicker : public TColorPickerSwatch, public TPanelControl {
public:
    TControlColorPicker(void *handle, void *controlService, QWidget *parent);
    QWidget *widget() override { return this; }
    void objectToControl(bool layoutParent) override;
    void controlToObject() override;
    // Opens the colour window; a confirmed colour is stored and reported.
    void pickColor();
    // Copy and Paste of the context menu.
    void copyColor();
    void pasteColor();
    // Applies a colour text as Paste does; false when it changes nothing.
    bool pasteText(const QString &text);
    // The colour series the window offers: the host's when the description
    // asks for them and the host has some, the core library's otherwise.
    quint32 colorSeriesCount();
    QList<TColor> colorSeriesValues(quint32 index, bool includeOpacity);
    // Where the colour window of size dialog opens for a swatch at
    // swatchTopLeft (screen): to the left when twice its width fits between
    // the work area's left edge and the swatch, to the right otherwise,
    // centred on the swatch and kept above the work area's bottom.
    static QPoint DialogPosition(QPoint swatchTopLeft, QSize swatch, QSize dialog, QRect workArea);

    QColor color() const { return FColor; }
    // The opacity kept for the colour, and whether the swatch offers one.
    int ColorOpacity() const { return FOpacity; }
    bool WithOpacity() const { return FIncludeOpacity; }
    bool IsMultiple() const { return FIsMultiple; }
    libkorInterface::TCMControlColorPickerShapeType FShapeType = libkorInterface::ControlColorPickerShapeTypeRectangle;
    // Set by the frame from its own events; used when the description asks
    // for the host's colour series.
    TColorPickerGetColorSeriesTemplateCountEvent OnGetColorSeriesTemplateCountEvent;
    TColorPickerGetColorSeriesValuesEvent OnGetColorSeriesValuesEvent;
    QMenu *FPopupMenu;
    QAction *FCopyItem;
    QAction *FPasteItem;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void commit(const QColor &color, int opacity);
    void displayUpdate();

    QColor FColor;
    int FOpacity = 100;
    bool FIncludeOpacity = false;
    bool FIsMultiple = false;
    QColor FMultipleBgColor;
    bool FUseCustomizedColorSeriesTemplate = false;
    bool FMouseOver = false;
};

// A whole number that may show decimals: with n decimals the description's
// value, limits and step count hundredths (n = 2) and so on, and the field
// shows the value divided by 10^n. Typed text is committed on Enter, on
// leaving the field or when another change comes first; steps of the
// buttons after the change interval. Equal limits mean no limits while
// typing, and the value goes back to them on leaving and after a step.
class TControlSpinEdit : public TSpinEdit, public TPanelControl {
public:
    TControlSpinEdit(void *handle, void *controlService, QWidget *parent);
    QWidget *widget() override { return this; }
    void objectToControl(bool layoutParent) override;
    void controlToObject() override;
    void stepBy(int steps) override;

    int NumOfDecimal() const { return FNumOfDecimal; }
    int Factor() const { return FFactor; }
    bool Changed() const { return FChanged; }

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void commit();
    // The typed text becomes the whole number it stands for, shown again in
    // the field's format.
    void scaleAndFormat();
    void applyEqualLimits();

    int FNumOfDecimal = 0;
    int FFactor = 1;
    bool FChanged = false;
    bool FEqualLimits = false;
    int FEqualLimitValue = 0;
};

// A track bar whose moves snap down to the description's step from the
// minimum (the maximum itself is never snapped) and reach the core library
// after the change interval. With n decimals the position counts 10^-n.
class TControlSlider : public TTrackBar, public TPanelControl {
public:
    TControlSlider(void *handle, void *controlService, QWidget *parent);
    QWidget *widget() override { return this; }
    void objectToControl(bool layoutParent) override;
    void controlToObject() override;
    // The position as the tip shows it.
    QString PositionText() const;
    // The position a move to position lands on.
    static int Snapped(int position, int minimum, int maximum, int increment);
    int NumOfDecimal() const { return FNumOfDecimal; }
    int Increment() const { return FIncrement; }

private:
    void userMove();
    int FNumOfDecimal = 0;
    int FFactor = 1;
    int FIncrement = 1;
};

class TControlButton : public QPushButton, public TPanelControl {
public:
    TControlButton(void *handle, void *controlService, QWidget *parent);
    QWidget *widget() override { return this; }
    void objectToControl(bool layoutParent) override;
};

class TControlTextLink : public QLabel, public TPanelControl {
public:
    TControlTextLink(void *handle, void *controlService, QWidget *parent);
    QWidget *widget() override { return this; }
    void objectToControl(bool layoutParent) override;
};

// A picture by image type, or a picture file named by the description. A
// file is read only when it is a regular local file of at most
// MaxImageFileBytes, and decoded only within MaxImagePixels; anything else
// leaves the current picture. Decoded pictures, scaled down to the
// control's width, are kept in the panel's cache of the 50 most recently
// used (ImageCaches).
class TControlImage : public QLabel, public TPanelControl {
public:
    TControlImage(void *handle, void *controlService, QWidget *parent);
    QWidget *widget() override { return this; }
    void objectToControl(bool layoutParent) override;
    libkorInterface::TCMControlImageType FImageType = libkorInterface::ControlImageTypeNone;
    QSize FDefaultPadding;
    TPanelImageCache *ImageCaches = nullptr;
    QString PreviousImagePath() const { return FPreviousImagePath; }

private:
    void showPictureFile(const QString &path, bool onlyIfChanged);
    QString FImagePath;
    QString FPreviousImagePath;
};

// One toggle button per item, exactly one of them down; a choice is
// written and reported at once.
class TControlItemPicker : public QWidget, public TPanelControl {
public:
    TControlItemPicker(void *handle, void *controlService, QWidget *parent);
    QWidget *widget() override { return this; }
    void objectToControl(bool layoutParent) override;
    void controlToObject() override;
    // What a click on item button index does.
    void chooseItem(int index);
    QList<QToolButton *> FButtons;
    int CheckedIndex() const { return FCheckedIndex; }

private:
    int FCheckedIndex = -1;
};

// The description's items, with an add button that offers the fetched
// addable items as a check list and a delete button (also the Delete key)
// that removes the selected ones. Both write the description and report
// the change at once; the list shows the description again at its next
// refresh.
class TControlListBox : public QListWidget, public TPanelControl {
public:
    TControlListBox(void *handle, void *controlService, QWidget *parent);
    QWidget *widget() override { return this; }
    void objectToControl(bool layoutParent) override { objectToControl(layoutParent, true); }
    void objectToControl(bool layoutParent, bool skipFetch);
    // The entries the user may add become addItems' texts (none for nil);
    // the add button is enabled only while there are some.
    void addItemsFetched(const StringObjectList *addItems);
    const QStringList &AddItems() const { return FAddItems; }
    // The two buttons' work: the check list of addable items, and the
    // removal of the selected items.
    void addClick();
    void deleteClick();
    // What the check list's OK adds, in list order.
    void addItems(const QStringList &checked);
    TNotifyEvent OnFetch;
    // The list's frame on the container, and the two buttons under it.
    QFrame *FContentPanel;
    QToolButton *FAddButton;
    QToolButton *FDeleteButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateDeleteButton();
    // The add and delete pictures in the current theme and size.
    void loadButtonGlyphs();
    QStringList FAddItems;
};

// An alignment toggle, a palette button or an interaction button by its
// image type. An interaction button with a drop-down menu opens the menu
// that the description's menu entries make (also on a right click); any
// other click is reported.
class TControlSpeedButton : public QToolButton, public TPanelControl {
public:
    TControlSpeedButton(void *handle, void *controlService, QWidget *parent);
    QWidget *widget() override { return this; }
    void objectToControl(bool layoutParent) override;
    void controlToObject() override;
    // Asks the core library for fresh entries and shows them under the
    // button; no entries show no menu.
    void showDropDownMenu();
    libkorInterface::TCMControlImageType FImageType = libkorInterface::ControlImageTypeNone;
    // The panel's icon list the face pictures come from; set by the frame.
    TVirtualImageList *FControlImages = nullptr;
    // The face picture of the palette and interaction forms.
    std::unique_ptr<QLabel> FImage;
    // The drop-down arrow of an interaction button, there only while the
    // description asks for the menu.
    std::optional<QPixmap> FArrowImage;
    QFont FLabelFont;
    QString FLabelCaption;
    // Whether the frame has painted the current face into FGlyph; cleared
    // whenever the picture or the arrow changes.
    bool FCreatedBitmap = false;
    QPixmap FGlyph;
    TNotifyEvent OnRequestLayoutImage;
    QPointer<QMenu> FPopupMenu;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buttonClick();
};

class TControlPngSpeedButton : public QToolButton, public TPanelControl {
public:
    TControlPngSpeedButton(void *handle, void *controlService, QWidget *parent);
    QWidget *widget() override { return this; }
    void objectToControl(bool layoutParent) override;
    libkorInterface::TCMControlImageType FImageType = libkorInterface::ControlImageTypeNone;
};

using TCMObjectHandleAddedEvent = std::function<void(void *Handle, QWidget *Control)>;
using TCMObjectHandleRemovedEvent = std::function<void(void *Handle)>;


