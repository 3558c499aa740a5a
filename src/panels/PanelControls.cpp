/*
 * Turns panel descriptions into live widgets and carries user edits back to them. A refresh enters
 * through objectToControl, where PANEL_REFRESH raises FUpdating and opens a read bracket around
 * readCommon and the control's own reading, so signals caused by showing a value are not taken for
 * edits. An edit travels the other way: signal handler, at once or through the change handler,
 * then controlToObject, which writes inside a read-write bracket and calls controlChanged after
 * closing it. Handlers must test FUpdating before they act, and a delayed change must be flushed
 * when the field loses the focus.
 */
#include "PanelControls.h"
#include "PanelControlRefresh.h"

#include "CCZelmora.h"
#include "ColorPickDialog.h"
#include "DarkTheme.h"
#include "Localization.h"
#include "StringListTarget.h"
#include "UIRoutines.h"
#include "ZelmoraOptions.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <cmath>
#include <cstdint>
#include <stdexcept>

using namespace libkorInterface;

// A null control or a resolution of zero or less counts as unscaled. At 144 dpi the factor is 1.5.
double PanelScaleFactor(const QWidget *control)
{
    const int dpi = control ? control->logicalDpiX() : 96;
    return dpi > 0 ? dpi / 96.0 : 1.0;
}

int PanelScaleValue(const QWidget *control, int v)
{
    // The factor is rounded to a whole percent first, and the division then drops the fraction: at
    // 120 dpi, 50 becomes 50 × 125 / 100 = 62. The product is taken in 64 bits because v × percent
    // can exceed an int.
    const int percent = int(std::lround(100.0 * PanelScaleFactor(control)));
    return int((qint64(v) * percent) / 100);
}

bool PanelDarkTheme() { return CurrentTheme() == themeDark; }

int ViewColumnSizeWidth(const QWidget *view, TCMControlSizeType sizeType)
{
    // At 144 dpi the four widths are 75, 150, 300 and 450. Callers must test for -1 before using
    // the answer as a width.
    switch (sizeType) {
    case ControlSizeTypeTiny:
    case ControlSizeTypeAuto:
        return PanelScaleValue(view, 50);
    case ControlSizeTypeSmall:
        return PanelScaleValue(view, 100);
    case ControlSizeTypeNormal:
        return PanelScaleValue(view, 200);
    case ControlSizeTypeLarge:
        return PanelScaleValue(view, 300);
    default:
        return -1;
    }
}

int PanelTextWidth(const QWidget *widget, const QString &text)
{
    // Measures with the font the widget has at this moment, without margins, so a font change has
    // to come before the measurement.
    return QFontMetrics(widget->font()).horizontalAdvance(text);
}

void EmptyUndoBuffer(QLineEdit *edit)
{
    // A null field is accepted because a combo box that is not editable has no line edit. With no
    // history there is nothing to reset, and the text is left alone.
    if (!edit || (!edit->isUndoAvailable() && !edit->isRedoAvailable()))
        return;
    // Setting the text anew is the one way a line edit drops its history.
    const int cursor = edit->cursorPosition();
    // Everything the user sees has to be read before setText, which drops the selection and moves
    // the cursor to the end. Without a selection selectionStart is -1.
    const int selectionStart = edit->selectionStart();
    const int selectionLength = edit->selectedText().size();
    // Without the blocker the reset would emit textChanged and look like another edit to the
    // handlers that call this function.
    const QSignalBlocker quiet(edit);
    edit->setText(edit->text());
    if (selectionStart >= 0 && selectionLength > 0) {
        // A cursor at the selection's start means it was selected backwards. For characters 2 to 5
        // with the cursor at 2, setSelection(5, -3) selects the same text and leaves the cursor at
        // 2, so extending with Shift goes on from the same end.
        if (cursor == selectionStart)
            edit->setSelection(selectionStart + selectionLength, -selectionLength);
        else
            edit->setSelection(selectionStart, selectionLength);
    } else {
        edit->setCursorPosition(cursor);
    }
}

// ---- TControlChangeHandler ----------------------------------------------------

void TControlChangeHandler::ActivateControlChange(QWidget *control, TNotifyEvent controlChange, quint32 interval)
{
    // The change runs inside this call, so the description is already written when the caller
    // continues. An empty function is ignored.
    if (interval == 0) {
        if (controlChange)
            controlChange(control);
        return;
    }
    // The event gets a reference to this call's own parameter, so a receiver that keeps the change
    // for later must copy it or move it out.
    if (FOnActivateControlChangeTimer)
        FOnActivateControlChangeTimer(control, controlChange, interval);
}

void TControlChangeHandler::DeactivateControlChange(QWidget *control)
{
    // Callers do not check whether a change is pending; the installed event decides that from the
    // control.
    if (FOnDeactivateControlChangeTimer)
        FOnDeactivateControlChangeTimer(control);
}

// ---- TPanelControl --------------------------------------------------------------

TPanelControl::TPanelControl(void *handle, void *controlService, std::unique_ptr<TCMControlBase> view)
    : FControlService(controlService), FView(std::move(view))
{
    // The view must not be null. From here on handle() reads the handle back from it.
    FView->FCCHandle = handle;
}

TPanelControl::~TPanelControl()
{
    // The derived part of the control is already destroyed here, so widget() can no longer be
    // called. That is why the event receives the view, which is still alive.
    if (OnCMObjectDestroy)
        OnCMObjectDestroy(FView.get());
    // The label is a child of the container, not of the control, so it would outlive the control.
    // If the container deleted it first, the QPointer is null and the delete does nothing.
    delete FDescriptionLabel.data();
}

void TPanelControl::makeDescriptionLabel(QWidget *parent)
{
    // The label stays hidden until readCommon finds a caption for it.
    FDescriptionLabel = new QLabel(parent);
    FDescriptionLabel->hide();
}

void TPanelControl::readCommon()
{
    QWidget *self = widget();
    // A disabled parent disables the control by itself; disabling it too
    // would keep it disabled once the parent is enabled again.
    self->setEnabled(FView->Enabled());
    FIndentLevel = FView->IndentLevel();
    FSizeType = FView->SizeType();
    // Views that are not inputs keep the defaults: label on the left, interval 200 and no marking.
    if (auto *input = dynamic_cast<TCMControlInput *>(FView.get())) {
        FDescriptionPosition = input->DescriptionPosition();
        FControlChangeInterval = input->ChangeInterval();
        FMarkModifiedOnChange = input->MarkModifiedOnChange();
        // The mark follows the description at each refresh, so it disappears once the description
        // is no longer modified.
        setIsModified(input->IsModified());
    }
    if (FDescriptionLabel) {
        const QString caption = FView->Description();
        FDescriptionLabel->setText(caption);
        // The label must have its new size before the refresh ends, because requestLayoutIfChanged
        // compares its width with the one from before.
        FDescriptionLabel->adjustSize();
        FDescriptionLabel->setVisible(!caption.isEmpty());
        // Takes the control's effective state, which includes a disabled parent, rather than the
        // description's own flag.
        FDescriptionLabel->setEnabled(self->isEnabled());
    }
}

void TPanelControl::requestLayoutIfChanged(bool layoutParent, quint32 indentLevel, int sizeType, int labelWidth)
{
    if (!layoutParent || !OnRequestParentLayout)
        return;
    // The arguments are the values from before the refresh and the members hold those from after
    // it. An indent level going from 1 to 2 asks for a layout; a new caption of the same width
    // does not.
    if (indentLevel != FIndentLevel || sizeType != int(FSizeType) || labelWidth != descriptionLabelWidth())
        OnRequestParentLayout(widget());
}

void TPanelControl::setIsModified(bool value)
{
    // The flag follows each call, but the colours change only when the mark appears or goes.
    // Otherwise a second call with true would save the marked colours as the original ones.
    FIsModified = value;
    QWidget *target = modifiedColorTarget();
    if (!target || value == FColourMarked)
        return;
    FColourMarked = value;
    const QPalette::ColorRole role = modifiedColorRole();
    if (!value) {
        // Exactly the colours the control had before it was marked.
        target->setPalette(FUnmarkedOwnPalette ? FUnmarkedPalette : QPalette());
        target->setAutoFillBackground(FUnmarkedAutoFill);
        return;
    }
    FUnmarkedPalette = target->palette();
    // Tells whether the palette was set on the widget itself. If not, the mark is later removed
    // with an empty palette, so the widget inherits its colours again instead of keeping a frozen
    // copy of them.
    FUnmarkedOwnPalette = target->testAttribute(Qt::WA_SetPalette);
    FUnmarkedAutoFill = target->autoFillBackground();
    // A frame that does not fill its background shows its parent's colour, so for the window role
    // the blend starts from the parent's palette.
    const QWidget *colourSource = role == QPalette::Window && target->parentWidget() ? target->parentWidget() : target;
    const QColor own = colourSource->palette().color(role);
    const TColor pending = PanelDarkTheme() ? TColor(ZelmoraOptions.GridEditColorDark) : TColor(ZelmoraOptions.GridEditColor);
    QPalette marked = target->palette();
    const QColor blended = ColorToQColor(BlendColors(QColorToColor(own), pending, 0.4));
    marked.setColor(role, blended);
    // A combo box paints its face from either role, by theme and style.
    if (qobject_cast<QComboBox *>(target)) {
        marked.setColor(QPalette::Base, blended);
        marked.setColor(QPalette::Button, blended);
    }
    target->setPalette(marked);
    // A child widget does not paint its window colour by itself, so without filling the mark would
    // stay invisible.
    if (role == QPalette::Window)
        target->setAutoFillBackground(true);
}

void TPanelControl::controlChanged()
{
    // The mark is also written into the description, because readCommon takes it from there;
    // without that the next refresh would remove the colour.
    if (FMarkModifiedOnChange) {
        setIsModified(true);
        if (auto *input = dynamic_cast<TCMControlInput *>(FView.get())) {
            TCMAccessBracket bracket(*input, TCMAccessBracket::ReadWrite);
            input->setIsModified(true);
        }
    }
    // Comes last, after this bracket and the caller's have closed, so the core library is not
    // called while the control still holds write access.
    if (CoreFacade)
        CoreFacade->controlChanged(FControlService, handle());
}


// ---- Space and label ----------------------------------------------------------------

TControlSpace::TControlSpace(void *handle, void *controlService, QWidget *parent)
    : QWidget(parent), TPanelControl(handle, controlService, std::make_unique<TCMControlSpace>())
{
    FSeparator = new QFrame(this);
    FSeparator->setFrameShape(QFrame::HLine);
    FSeparator->hide();
}

void TControlSpace::objectToControl(bool layoutParent) { objectToControl(layoutParent, false); }

void TControlSpace::objectToControl(bool layoutParent, bool showSeparatorAsSpace)
{
    // The cast relies on the constructor having made this very kind of view. The other controls
    // cast in the same way, so view and cast must change together.
    auto *space = static_cast<TCMControlSpace *>(FView.get());
    PANEL_REFRESH(layoutParent, {
        FSpaceLevel = space->SpaceLevel();
        FSeparator->setVisible(space->Style() == ControlSpaceStyleSeparator && !showSeparatorAsSpace);
    });
}

TControlLabel::TControlLabel(void *handle, void *controlService, QWidget *parent)
    : QLabel(parent), TPanelControl(handle, controlService, std::make_unique<TCMControlLabel>())
{
}

QColor TControlLabel::StyleColor(TCMControlColorStyle style, bool dark)
{
    // The grey tones and the dark title colour are fixed, while the light title colour is read
    // from the application palette at each call. The invalid colour tells the caller to use its
    // own.
    switch (style) {
    case ControlColorStyleHint:
        return dark ? QColor(176, 176, 176) : QColor(96, 96, 96);
    case ControlColorStyleTitle:
        return dark ? QColor(58, 173, 218) : QApplication::palette().color(QPalette::Highlight);
    default:
        return {};
    }
}

void TControlLabel::objectToControl(bool layoutParent)
{
    // The colour the label was made with, in the theme it was made in.
    if (!FDefaultColor.isValid())
        FDefaultColor = palette().color(QPalette::WindowText);
    auto *label = static_cast<TCMControlLabel *>(FView.get());
    // The colour is set at each refresh, so a label that stops being a hint gets FDefaultColor
    // back. An empty text gives the label zero width but keeps its height.
    PANEL_REFRESH(layoutParent, {
        const TCMControlColorStyle style = label->ColorStyle();
        const QColor colour = StyleColor(style, PanelDarkTheme());
        QPalette own = palette();
        own.setColor(QPalette::WindowText, colour.isValid() ? colour : FDefaultColor);
        setPalette(own);
        if (style == ControlColorStyleTitle) {
            // The font has to change before the text is measured by adjustSize below, or the title
            // would get the size of the smaller or larger old font.
            QFont title = font();
            title.setPointSize(11);
            setFont(title);
        }
        setText(FView->Description());
        adjustSize();
        if (text().isEmpty())
            resize(0, height());
    });
}

// ---- Combo box --------------------------------------------------------------------

TControlComboBox::TControlComboBox(void *handle, void *controlService, QWidget *parent)
    : QComboBox(parent), TPanelControl(handle, controlService, std::make_unique<TCMControlComboBox>())
{
    makeDescriptionLabel(parent);
    // Otherwise Enter in an editable box would add the typed text to the list.
    setInsertPolicy(QComboBox::NoInsert);
    FControlChangeHandler = new TControlChangeHandler(this);
    // A choice from the list is committed at once, typing after a pause.
    connect(this, &QComboBox::activated, this, [this] {
        // Interval 0 makes the handler run commit before this slot returns.
        if (!FUpdating)
            FControlChangeHandler->ActivateControlChange(this, [this](QObject *) { commit(); }, 0);
    });
    connect(this, &QComboBox::editTextChanged, this, [this] {
        // This signal also comes when the program or a list choice changes the text. FPendingText
        // is set by a key press, so those changes start no delayed commit.
        if (FUpdating || !FPendingText)
            return;
        if (!FEnableUndo)
            EmptyUndoBuffer(lineEdit());
        FControlChangeHandler->ActivateControlChange(
                this, [this](QObject *) { commit(); }, FControlChangeInterval);
    });
}

namespace {

// Item values carry the fetched objects' integer values.
QVariant ItemValue(void *object) { return QVariant::fromValue(qint64(reinterpret_cast<std::intptr_t>(object))); }

// The value a font list with a default entry keeps for it, in every
// language.
const QString DefaultFontValue = QStringLiteral("Default");

} // namespace

QStringList TControlComboBox::FontSizes()
{
    // The sizes are added as texts without item data, so choosing one writes its text and the
    // integer value 0.
    return QStringLiteral("10,12,14,16,18,20,24,28,36,48,72,96,120").split(QLatin1Char(','));
}

void TControlComboBox::fillByFetchType()
{
    switch (FFetchType) {
    case ControlComboBoxFetchTypeFontName:
    case ControlComboBoxFetchTypeFontNameWithDefault: {
        QStringList names = QFontDatabase::families();
        // A font family with this very name could not be told from the stored default value, so it
        // is left out of both font lists.
        names.removeAll(DefaultFontValue);
        // The default entry must stay at index 0, since controlToObject recognises it by that
        // position.
        if (FFetchType == ControlComboBoxFetchTypeFontNameWithDefault)
            names.prepend(Localization::rsDSDDefault);
        clear();
        addItems(names);
        break;
    }
    case ControlComboBoxFetchTypeFontSize:
        clear();
        addItems(FontSizes());
        break;
    default:
        break;
    }
}

void TControlComboBox::objectToControl(bool layoutParent, bool skipFetch)
{
    auto *combo = static_cast<TCMControlComboBox *>(FView.get());
    // Declared outside the refresh because the fetch may start only after the bracket is closed
    // and FUpdating is down again.
    bool needFetch = false;
    PANEL_REFRESH(layoutParent, {
        combo->fetchProperties();
        FFetchType = combo->FetchType();
        FIsFixed = combo->SelectionsType() == ControlComboBoxSelectionsTypeFixed;
        setEditable(!FIsFixed);
        if (isEditable())
            lineEdit()->setPlaceholderText(QString());
        setPlaceholderText(QString());
        needFetch = FFetchType == ControlComboBoxFetchTypeDefault && !skipFetch && combo->NeedFetch();
        QString hint;
        if (!needFetch) {
            // The list has to be filled before the value is looked up in it. While a fetch is
            // needed this whole part is skipped, so no value is searched among outdated items.
            fillByFetchType();
            QString value = combo->StringValue_Cache();
            // The stored default value is the same in every language, while the list shows the
            // translated one, so it is translated before the search.
            if (FFetchType == ControlComboBoxFetchTypeFontNameWithDefault && value == DefaultFontValue)
                value = Localization::rsDSDDefault;
            // Integer values are matched against the item data and all others against the exact
            // item text. No match gives -1, which clears the selection.
            const int at = combo->ValueType_Cache() == ControlComboBoxValueTypeInt
                               ? findData(QVariant::fromValue(combo->IntValue_Cache()))
                               : findText(value, Qt::MatchExactly);
            setCurrentIndex(at);
            // A value outside the list is still shown. The text value 13 in a font-size list
            // becomes the placeholder of a fixed box, or the text of an editable one.
            if (at < 0) {
                if (FIsFixed)
                    hint = value;
                else
                    setEditText(value);
            }
        }
        if (hint.isEmpty() && combo->IsMultiple())
            hint = Localization::rsPanelMultiple;
        if (isEditable())
            lineEdit()->setPlaceholderText(hint);
        else
            setPlaceholderText(hint);
        FPendingText = false;
    });
    // A fetch handler may replace the items or refresh this control, so it runs after the refresh
    // has fully ended.
    if (needFetch && OnFetch)
        OnFetch(this);
}

void TControlComboBox::controlToObject()
{
    auto *combo = static_cast<TCMControlComboBox *>(FView.get());
    // The index alone does not tell what was chosen: with item 12 current, typing 13 can leave the
    // index on 12 while the text differs.
    const int at = currentIndex();
    // Typed text that names no item is no choice of one.
    const bool chosen = at >= 0 && (!isEditable() || itemText(at) == currentText());
    {
        TCMAccessBracket bracket(*combo, TCMAccessBracket::ReadWrite);
        if (!chosen) {
            combo->setStringValue(currentText());
            combo->setIntValue(0);
        } else {
            // Index 0 shows the translated default entry; the description gets the
            // language-independent value instead.
            const bool defaultEntry = FFetchType == ControlComboBoxFetchTypeFontNameWithDefault && at == 0;
            combo->setStringValue(defaultEntry ? DefaultFontValue : itemText(at));
            const QVariant value = itemData(at);
            // Items without data, such as fonts and sizes, write 0.
            combo->setIntValue(value.isValid() ? value.toLongLong() : 0);
        }
    }
    controlChanged();
}

void TControlComboBox::commit()
{
    // Cleared before the write, so that text changes following from it are not taken for typing.
    FPendingText = false;
    controlToObject();
}

void TControlComboBox::keyPressEvent(QKeyEvent *event)
{
    if (!FIsFixed) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // Enter commits a waiting text at once. The event is accepted and not passed on, so
            // neither the combo box nor a parent acts on the key.
            FControlChangeHandler->DeactivateControlChange(this);
            event->accept();
            return;
        }
        // Must be set before the base class handles the key, because that call emits
        // editTextChanged, whose handler tests the flag.
        FPendingText = true;
    }
    QComboBox::keyPressEvent(event);
}

void TControlComboBox::focusOutEvent(QFocusEvent *event)
{
    // A text still waiting for its interval is committed before the focus is gone.
    FControlChangeHandler->DeactivateControlChange(this);
    QComboBox::focusOutEvent(event);
}

void TControlComboBox::assignItems(const StringObjectList *items)
{
    // Clearing the box and adding the first item can change the current index and text, which must
    // not be committed. The description's value is selected again by a later refresh.
    FUpdating = true;
    clear();
    for (qsizetype i = 0; items && i < items->Count(); ++i)
        QComboBox::addItem(items->Strings(i), ItemValue(items->Objects(i)));
    FUpdating = false;
}

// ---- Check box and radio button --------------------------------------------------------

TControlCheckBox::TControlCheckBox(void *handle, void *controlService, QWidget *parent)
    : TCheckBox(new QFrame(parent)), TPanelControl(handle, controlService, std::make_unique<TCMControlCheckBox>())
{
    // The base initialiser made this frame as the box's parent, so the frame owns the box and is
    // what the container places.
    FColorPanel = static_cast<QFrame *>(parentWidget());
    FColorPanel->show();
    // A click on a grayed box of several values gives a plain value.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (FUpdating)
            return;
        // The box has three states only while it stands for several values. Whatever state the
        // click reached, the first click gives checked, and later clicks switch between checked
        // and unchecked.
        if (isTristate()) {
            const QSignalBlocker blocker(this);
            setTristate(false);
            setChecked(true);
        }
        controlToObject();
    });
}

void TControlCheckBox::objectToControl(bool layoutParent)
{
    auto *check = static_cast<TCMControlCheckBox *>(FView.get());
    // The cached values are read after fetchProperties has run. The caption width is taken once
    // the new text is set.
    PANEL_REFRESH(layoutParent, {
        check->fetchProperties();
        setText(check->Description_Cache());
        const bool multiple = check->IsMultiple();
        setTristate(multiple);
        if (multiple)
            setCheckState(Qt::PartiallyChecked);
        else
            setChecked(check->Checked_Cache());
        FCaptionWidth = PanelTextWidth(this, text());
    });
}

void TControlCheckBox::controlToObject()
{
    auto *check = static_cast<TCMControlCheckBox *>(FView.get());
    {
        TCMAccessBracket bracket(*check, TCMAccessBracket::ReadWrite);
        check->setChecked(isChecked());
    }
    controlChanged();
}

TControlRadioButton::TControlRadioButton(void *handle, void *controlService, QWidget *parent)
    : TRadioButton(parent), TPanelControl(handle, controlService, std::make_unique<TCMControlRadioButton>())
{
    // Qt would otherwise uncheck the other radio buttons of the same parent, even those of another
    // group. Here each button shows what its own description says.
    setAutoExclusive(false);
    // Unlike clicked, toggled also comes from setChecked during a refresh, so the FUpdating test
    // is needed. Switching off is written back just as switching on is.
    connect(this, &QRadioButton::toggled, this, [this] {
        if (!FUpdating)
            controlToObject();
    });
}

void TControlRadioButton::objectToControl(bool layoutParent)
{
    auto *radio = static_cast<TCMControlRadioButton *>(FView.get());
    PANEL_REFRESH(layoutParent, {
        setText(radio->Description());
        setChecked(radio->Checked());
        FCaptionWidth = PanelTextWidth(this, text());
    });
}

void TControlRadioButton::controlToObject()
{
    auto *radio = static_cast<TCMControlRadioButton *>(FView.get());
    {
        TCMAccessBracket bracket(*radio, TCMAccessBracket::ReadWrite);
        radio->setChecked(isChecked());
    }
    controlChanged();
}

// ---- Spin edit, slider ---------------------------------------------------------------

TControlSpinEdit::TControlSpinEdit(void *handle, void *controlService, QWidget *parent)
    : TSpinEdit(parent), TPanelControl(handle, controlService, std::make_unique<TCMControlSpinEdit>())
{
    makeDescriptionLabel(parent);
    FControlChangeHandler = new TControlChangeHandler(this);
    // Half-typed numbers then raise no value change.
    setKeyboardTracking(false);
    // Typed text waits for Enter, leaving the field or another change.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (FUpdating)
            return;
        if (!FEnableUndo)
            EmptyUndoBuffer(lineEdit());
        // Without this flag commit would do nothing when the flush comes.
        FChanged = true;
        FControlChangeHandler->ActivateControlChange(this, [this](QObject *) { commit(); }, ChangeWaitsForFlush);
    });
}

QString TControlSpinEdit::textFromValue(int value) const
{
    if (FNumOfDecimal == 0)
        return TSpinEdit::textFromValue(value);
    // With two decimals the value 1250 is shown as 12.50, in the locale's own notation.
    return locale().toString(double(value) / FFactor, 'f', FNumOfDecimal);
}

int TControlSpinEdit::valueFromText(const QString &text) const
{
    bool ok = false;
    // Text that is no number, including an empty field, counts as 0.
    double x = locale().toDouble(text.trimmed(), &ok);
    if (!ok)
        x = 0;
    // Halves go to the even neighbour.
    const double scaled = std::nearbyint(x * FFactor);
    // With two decimals 0.125 gives 12.5 and so 12, while 0.375 gives 37.5 and so 38. The clamp
    // comes before the cast because converting a double outside the int range is undefined.
    return int(std::clamp(scaled, double(INT_MIN), double(INT_MAX)));
}

QValidator::State TControlSpinEdit::validate(QString &input, int &pos) const
{
    // Without decimals the base class checks the digits and the range. With decimals an empty
    // field, a lone sign or a lone decimal point is intermediate, so the user can go on typing.
    if (FNumOfDecimal == 0)
        return TSpinEdit::validate(input, pos);
    // Any decimal text is taken; the limits apply when it is read.
    if (input.isEmpty() || input == locale().negativeSign() || input == QString(locale().decimalPoint()))
        return QValidator::Intermediate;
    bool ok = false;
    locale().toDouble(input, &ok);
    return ok ? QValidator::Acceptable : QValidator::Invalid;
}

void TControlSpinEdit::objectToControl(bool layoutParent)
{
    // The number of decimals is held within 0 to 9 because the factor is an int: 10^9 still fits,
    // 10^10 does not.
    auto *spin = static_cast<TCMControlSpinEdit *>(FView.get());
    bool multiple = false;
    // The range is set before the value, which setValue would otherwise cut to the old limits.
    // Reversed limits such as 10 and 5 give the range 10 to 10. The text is written again because
    // a change of decimals alters it even when the number stays. For several values the field is
    // emptied last, so the placeholder shows.
    PANEL_REFRESH(layoutParent, {
        FNumOfDecimal = std::clamp(spin->NumOfDecimal(), 0, 9);
        FFactor = int(std::lround(std::pow(10.0, FNumOfDecimal)));
        const qint32 minVal = spin->MinVal();
        const qint32 maxVal = spin->MaxVal();
        FEqualLimits = minVal == maxVal;
        FEqualLimitValue = minVal;
        if (FEqualLimits)
            setRange(INT_MIN, INT_MAX);
        else
            setRange(minVal, std::max(minVal, maxVal));
        setSingleStep(std::max(1, spin->Increment()));
        setValue(spin->Val());
        lineEdit()->setText(textFromValue(value()));
        QString hint = spin->Placeholder();
        multiple = spin->IsMultiple();
        if (multiple && hint.isEmpty())
            hint = Localization::rsPanelMultiple;
        lineEdit()->setPlaceholderText(hint);
        if (multiple)
            lineEdit()->clear();
    });
    // The field now shows the description, so a commit still waiting from earlier typing finds
    // nothing to write.
    FChanged = false;
}

void TControlSpinEdit::scaleAndFormat()
{
    const QSignalBlocker blocker(this);
    FUpdating = true;
    // With two decimals the text 3.456 becomes 346 and is shown as 3.46. setValue also brings the
    // number within the limits, which validate does not check for decimal text.
    setValue(valueFromText(lineEdit()->text()));
    lineEdit()->setText(textFromValue(value()));
    FUpdating = false;
}

void TControlSpinEdit::applyEqualLimits()
{
    // The value is what the field shows, typed or not.
    if (FEqualLimits && valueFromText(lineEdit()->text()) != FEqualLimitValue) {
        // With both limits at 5, a typed 9 goes back to 5. The flag keeps this correction from
        // counting as an edit.
        FUpdating = true;
        setValue(FEqualLimitValue);
        lineEdit()->setText(textFromValue(value()));
        FUpdating = false;
    }
}

void TControlSpinEdit::controlToObject()
{
    // With keyboard tracking off, value() can lag behind the typed text, so the text is read in
    // first.
    scaleAndFormat();
    const qint32 v = value();
    auto *spin = static_cast<TCMControlSpinEdit *>(FView.get());
    {
        TCMAccessBracket bracket(*spin, TCMAccessBracket::ReadWrite);
        spin->setVal(v);
    }
    controlChanged();
}

void TControlSpinEdit::commit()
{
    // Typing, steps and flushes can all lead here. The flag is cleared before the write, so one
    // edit is written once even if another flush arrives meanwhile.
    if (!FChanged)
        return;
    FChanged = false;
    controlToObject();
}

void TControlSpinEdit::stepBy(int steps)
{
    // The step starts from the typed text, not the last value: 12 typed over 5 and one step of 1
    // gives 13.
    scaleAndFormat();
    FUpdating = true;
    TSpinEdit::stepBy(steps);
    lineEdit()->setText(textFromValue(value()));
    FUpdating = false;
    // Comes before the commit is requested, so equal limits have already corrected the value that
    // will be written.
    applyEqualLimits();
    FChanged = true;
    FControlChangeHandler->ActivateControlChange(this, [this](QObject *) { commit(); }, FControlChangeInterval);
}

void TControlSpinEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Flushes the typed text, which waits with no time limit of its own. The key goes no
        // further, as in the combo box.
        FControlChangeHandler->DeactivateControlChange(this);
        event->accept();
        return;
    }
    TSpinEdit::keyPressEvent(event);
}

void TControlSpinEdit::focusOutEvent(QFocusEvent *event)
{
    // Must come before the flush, so that the corrected value is written and not the typed one.
    applyEqualLimits();
    FControlChangeHandler->DeactivateControlChange(this);
    TSpinEdit::focusOutEvent(event);
}
