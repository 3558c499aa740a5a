// The text inputs of a property panel: the edit with its tools and clear
// button, the password edit and the memo.
#include "PanelControls.h"
#include "PanelControlRefresh.h"

#include "CCZelmora.h"
#include "DarkTheme.h"
#include "DataSetFields.h"
#include "DialogServices.h"
#include "ExEditor.h"
#include "ImageCollections.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "ZelmoraRoutines_Texts.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QWheelEvent>

#include <cmath>

using namespace libkorInterface;

// ---- Edit -------------------------------------------------------------------------

TControlEdit::TControlEdit(void *handle, void *controlService, QWidget *parent)
    : QLineEdit(parent), TPanelControl(handle, controlService, std::make_unique<TCMControlEdit>())
{
    makeDescriptionLabel(parent);
    FControlChangeHandler = new TControlChangeHandler(this);
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!FEnableUndo)
            EmptyUndoBuffer(this);
        if (OnUserEdit)
            OnUserEdit(this);
        FControlChangeHandler->ActivateControlChange(
            this, [this](QObject *) { controlToObject(); }, FControlChangeInterval);
    });
    connect(this, &QLineEdit::returnPressed, this, [this] { FControlChangeHandler->DeactivateControlChange(this); });
    auto *tool = new TButton(QStringLiteral("..."), parent);
    tool->hide();
    connect(tool, &QPushButton::clicked, this, [this] { toolClick(); });
    FToolButton = tool;
    FInsideTool.ShowingTourHint = [this] { return FIsShowingTourHint; };
}

void TControlEdit::objectToControl(bool layoutParent)
{
    auto *edit = static_cast<TCMControlEdit *>(FView.get());
    const bool toolShown = FToolButton && !FToolButton->isHidden();
    const bool clearShown = FClearButton && !FClearButton->isHidden();
    const int oldCaptionWidth = FCaptionWidth;
    const int oldToolWidth = FToolCaptionWidth;
    const bool insideUsed = FInsideTool.Use;
    QString toolCaption;
    QString toolHint;
    PANEL_REFRESH(layoutParent, {
        edit->fetchProperties();
        setText(edit->Text_Cache());
        FPath = edit->Path();
        QString hint = edit->PlaceHolder();
        if (hint.isEmpty() && edit->IsMultiple())
            hint = Localization::rsPanelMultiple;
        setPlaceholderText(hint);
        setReadOnly(edit->ReadOnly());
        setToolTip(QString());
        FToolPosition = edit->ToolPosition();
        FTool = edit->Tool();
        FToolImageType = edit->ToolImageType();
        toolCaption = edit->ToolCaption() + QStringLiteral("...");
        toolHint = edit->ToolHint();
        FToolButton->setToolTip(toolHint);
    });
    if (FSizeType == ControlSizeTypeAuto)
        setAutoCaption(text());
    static_cast<QPushButton *>(FToolButton.data())->setText(toolCaption);
    FToolButton->setEnabled(isEnabled());
    // A read-only field stands on the panel like a label.
    setFrame(!isReadOnly());
    setTextMargins(isReadOnly() ? 0 : 3, 0, 0, 0);
    updateToolButtons(text().isEmpty());
    FInsideTool.refresh(this, false,
                        FToolPosition == ControlEditToolPositionInside && FTool != ControlEditToolNone &&
                            FToolImageType != ControlImageTypeNone,
                        FToolImageType, toolHint, [this] { toolClick(); });
    FInsideTool.update();
    if (!FToolButton->isHidden())
        FToolCaptionWidth = PanelTextWidth(FToolButton, toolCaption);
    if (layoutParent && OnRequestParentLayout &&
        (toolShown != !FToolButton->isHidden() || clearShown != (FClearButton && !FClearButton->isHidden()) ||
         oldCaptionWidth != FCaptionWidth || oldToolWidth != FToolCaptionWidth || insideUsed != FInsideTool.Use))
        OnRequestParentLayout(this);
}

void TControlEdit::updateToolButtons(bool textEmpty)
{
    FToolButton->setVisible(FToolPosition == ControlEditToolPositionRight && FTool != ControlEditToolNone &&
                            FToolImageType == ControlImageTypeNone);
    const bool clearWanted = isReadOnly() && !FToolButton->isHidden() && !textEmpty;
    if (clearWanted && !FClearButton) {
        auto *clear = new QToolButton(parentWidget());
        clear->setAutoRaise(true);
        if (TVirtualImageList *images = ObtainImageList(il16x16, this))
            clear->setIcon(images->GetIcon(540));
        clear->setToolTip(Localization::rsConnEdRemove);
        connect(clear, &QToolButton::clicked, this, [this] { clearClick(); });
        if (PanelDarkTheme())
            ApplyDarkThemeToControl(clear);
        FClearButton = clear;
    }
    if (FClearButton)
        FClearButton->setVisible(clearWanted);
}

void TControlEdit::setTextByUser(const QString &value)
{
    setText(value);
    if (FSizeType == ControlSizeTypeAuto)
        setAutoCaption(value);
    if (OnUserEdit)
        OnUserEdit(this);
    FControlChangeHandler->ActivateControlChange(
        this, [this](QObject *) { controlToObject(); }, FControlChangeInterval);
}

void TControlEdit::clearClick()
{
    setTextByUser(QString());
    if (FClearButton)
        FClearButton->hide();
    if (OnRequestParentLayout)
        OnRequestParentLayout(this);
}

void TControlEdit::toolClick()
{
    if (OnUserClick)
        OnUserClick(this);
    switch (FTool) {
    case ControlEditToolDateTime:
    case ControlEditToolDate:
    case ControlEditToolTime:
        popupDateTimeEditor();
        break;
    case ControlEditToolFilePath:
    case ControlEditToolImage: {
        const QFileInfo current(FPath);
        QString filter;
        if (FTool == ControlEditToolImage)
            filter = QStringLiteral("All Images (*.bmp *.jpg *.jpeg *.png);;BMP - Windows Bitmap (*.bmp);;"
                                    "JPG/JPEG - JPG Files (*.jpg *.jpeg);;PNG - Portable Network Graphics (*.png);;") +
                     Localization::rsAllFiles;
        const QString chosen = QFileDialog::getOpenFileName(window(), QString(),
                                                            FPath.isEmpty() ? QString() : current.absoluteFilePath(),
                                                            filter);
        if (!chosen.isEmpty()) {
            FPath = chosen;
            setTextByUser(FPath);
        }
        break;
    }
    case ControlEditToolFolderPath: {
        QFileDialog dialog(this, Localization::rsPanelSelectAFolder, FPath);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setLabelText(QFileDialog::Accept, Localization::rsPanelSelect);
        if (ExecKeepingKeyboard(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            FPath = dialog.selectedFiles().first();
            setTextByUser(FPath);
        }
        break;
    }
    case ControlEditToolCustom:
        if (CoreFacade)
            CoreFacade->controlClicked(FControlService, handle());
        break;
    default:
        break;
    }
}

void TControlEdit::popupDateTimeEditor()
{
    // Made with its creation step run now, so that the value set below is
    // not put back to today when it shows.
    auto *editor = TBaseForm::Create<TExEditorForm>(this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    const TCMControlEditTool tool = FTool;
    editor->SetExEditorType(tool == ControlEditToolDate ? eeDate : tool == ControlEditToolTime ? eeTime : eeDateTime);
    // A text that does not parse gives today and the current time.
    TDateTime date = 0;
    TDateTime time = 0;
    QString fraction;
    SplitDateTimeText(text(), date, time, fraction);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    DecodeDate(date, year, month, day);
    DecodeTime(time, hour, minute, second, millisecond);
    editor->SetDateTimeValue(QDateTime(QDate(year, month, day), QTime(hour, minute, second)));
    editor->FractionalSeconds = fraction;
    editor->FSPrecision = fraction.isEmpty() ? 0 : 3;
    QPointer<TControlEdit> self(this);
    editor->UpdateProcedure = [self, tool](TExEditorForm *sender) {
        if (!self || !sender)
            return;
        const TExEditorValue chosen = sender->CurrentValue();
        const QString format = tool == ControlEditToolDate   ? QStringLiteral("yyyy-mm-dd")
                               : tool == ControlEditToolTime ? QStringLiteral("hh:nn:ss")
                                                             : QStringLiteral("yyyy-mm-dd hh:nn:ss");
        const TDateTime day = std::floor(DateTimeFromQDateTime(QDateTime(chosen.Date, QTime(0, 0))));
        const TDateTime moment = DateTimeFromQDateTime(QDateTime(chosen.Date, chosen.Time));
        self->setTextByUser(FormatDateTimeWithMilliseconds(day, moment - day, false, false, 0, format));
    };
    const QPoint at = FToolButton->mapToGlobal(QPoint(0, 0));
    editor->Popup(at.x(), at.y());
}

void TControlEdit::setAutoCaption(const QString &value)
{
    FFullCaption = value;
    FCaption = ShortenedCaption(value);
    FCaptionWidth = fieldWidth(FCaption);
    FFullCaptionWidth = fieldWidth(FFullCaption);
}

QString TControlEdit::ShortenedCaption(const QString &text)
{
    if (text.size() < 16)
        return text;
    return text.left(16) + QStringLiteral("...") + text.right(16);
}

int TControlEdit::fieldWidth(const QString &text) const
{
    const QMargins margins = textMargins();
    int frame = 0;
    if (hasFrame())
        frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // QLineEdit keeps two pixels free on each side of its text.
    return PanelTextWidth(this, text) + margins.left() + margins.right() + frame + 4;
}

bool TControlEdit::AutoWidth(int maxWidth)
{
    if (FSizeType != ControlSizeTypeAuto || !isReadOnly()) {
        resize(FFullCaptionWidth, height());
        return false;
    }
    const bool shorten = maxWidth < FFullCaptionWidth;
    const QString &shown = shorten ? FCaption : FFullCaption;
    const int shownWidth = shorten ? FCaptionWidth : FFullCaptionWidth;
    if (width() != shownWidth || text() != shown) {
        const QSignalBlocker blocker(this);
        resize(shownWidth, height());
        setText(shown);
        setToolTip(shorten ? FFullCaption : QString());
    }
    return shorten;
}

void TControlEdit::controlToObject()
{
    auto *edit = static_cast<TCMControlEdit *>(FView.get());
    {
        TCMAccessBracket bracket(*edit, TCMAccessBracket::ReadWrite);
        // A shortened field still stands for its full text; only a typed
        // text is a new path.
        const bool shortened = FSizeType == ControlSizeTypeAuto && isReadOnly();
        if (!isReadOnly())
            FPath = text();
        edit->setText(shortened ? FFullCaption : text());
        edit->setPath(FPath);
    }
    controlChanged();
}

void TControlEdit::focusOutEvent(QFocusEvent *event)
{
    FInsideTool.focusChanged(false);
    FControlChangeHandler->DeactivateControlChange(this);
    QLineEdit::focusOutEvent(event);
}

// ---- Password edit ------------------------------------------------------------------

TControlPasswordEdit::TControlPasswordEdit(void *handle, void *controlService, QWidget *parent)
    : QLineEdit(parent), TPanelControl(handle, controlService, std::make_unique<TCMControlPasswordEdit>())
{
    makeDescriptionLabel(parent);
    setEchoMode(QLineEdit::Password);
    FReveal = addAction(QIcon(), QLineEdit::TrailingPosition);
    FReveal->setCheckable(true);
    connect(FReveal, &QAction::toggled, this, [this](bool shown) {
        // Nothing to reveal while the field stands for a saved password.
        if (shown && FTextIsSavedPassword) {
            FReveal->setChecked(false);
            return;
        }
        setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
    FControlChangeHandler = new TControlChangeHandler(this);
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!FEnableUndo)
            EmptyUndoBuffer(this);
        FControlChangeHandler->ActivateControlChange(
            this, [this](QObject *) { controlToObject(); }, FControlChangeInterval);
    });
    connect(this, &QLineEdit::returnPressed, this, [this] { FControlChangeHandler->DeactivateControlChange(this); });
}

QString TControlPasswordEdit::SavedPasswordPlaceholder() { return QStringLiteral("••••••••"); }

void TControlPasswordEdit::objectToControl(bool layoutParent)
{
    auto *password = static_cast<TCMControlPasswordEdit *>(FView.get());
    PANEL_REFRESH(layoutParent, {
        FPlaceHolder = password->PlaceHolder();
        FTextIsSavedPassword = password->TextIsSavedPassword();
        // A saved password stays in the core library: the field shows only
        // that there is one.
        setText(FTextIsSavedPassword ? QString() : password->Text());
    });
    updateReveal();
}

void TControlPasswordEdit::updateReveal()
{
    setPlaceholderText(FTextIsSavedPassword ? SavedPasswordPlaceholder() : FPlaceHolder);
    if (FTextIsSavedPassword)
        FReveal->setChecked(false);
    FReveal->setEnabled(!FTextIsSavedPassword);
    FReveal->setVisible(!FTextIsSavedPassword);
}

void TControlPasswordEdit::keyPressEvent(QKeyEvent *event)
{
    // The first key replaces a saved password instead of editing it.
    if (FTextIsSavedPassword && !event->text().isEmpty()) {
        FTextIsSavedPassword = false;
        clear();
        updateReveal();
    }
    QLineEdit::keyPressEvent(event);
}

void TControlPasswordEdit::controlToObject()
{
    auto *password = static_cast<TCMControlPasswordEdit *>(FView.get());
    {
        TCMAccessBracket bracket(*password, TCMAccessBracket::ReadWrite);
        password->setText(text());
        password->setTextIsSavedPassword(FTextIsSavedPassword);
    }
    controlChanged();
}

void TControlPasswordEdit::focusOutEvent(QFocusEvent *event)
{
    FControlChangeHandler->DeactivateControlChange(this);
    QLineEdit::focusOutEvent(event);
}

// ---- Memo -------------------------------------------------------------------------

TControlMemo::TControlMemo(void *handle, void *controlService, QWidget *parent)
    : TMemo(parent), TPanelControl(handle, controlService, std::make_unique<TCMControlMemo>())
{
    makeDescriptionLabel(parent);
    FControlChangeHandler = new TControlChangeHandler(this);
    FControlResizeTimer = new QTimer(this);
    FControlResizeTimer->setSingleShot(true);
    FControlResizeTimer->setInterval(100);
    connect(FControlResizeTimer, &QTimer::timeout, this, [this] { autoHeightStep(true); });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (FUpdating)
            return;
        if (!FEnableUndo)
            document()->clearUndoRedoStacks();
        updateVerticalScrollBar();
        if (OnUserEdit)
            OnUserEdit(this);
        FControlChangeHandler->ActivateControlChange(
            this, [this](QObject *) { controlToObject(); }, FControlChangeInterval);
    });
    auto *tool = new TButton(QStringLiteral("..."), parent);
    tool->hide();
    connect(tool, &QPushButton::clicked, this, [this] { toolClick(); });
    FToolButton = tool;
    FInsideTool.ShowingTourHint = [this] { return FIsShowingTourHint; };
}

void TControlMemo::toolClick()
{
    // The core library performs the memo's own action.
    if (FTool != ControlMemoToolCustom)
        return;
    if (OnUserClick)
        OnUserClick(this);
    if (CoreFacade)
        CoreFacade->controlClicked(FControlService, handle());
}

void TControlMemo::objectToControl(bool layoutParent)
{
    auto *memo = static_cast<TCMControlMemo *>(FView.get());
    const int oldHeight = height();
    const bool toolShown = !FToolButton->isHidden();
    const int oldToolWidth = FToolCaptionWidth;
    const bool insideUsed = FInsideTool.Use;
    bool toolWanted = false;
    bool insideWanted = false;
    TCMControlImageType toolImageType = ControlImageTypeNone;
    QString toolHint;
    PANEL_REFRESH(layoutParent, {
        FVerticalSizeType = memo->VerticalSizeType();
        FShowVerticalScrollBar = memo->ShowVerticalScrollBar();
        FAutoSizeMaxNumOfLines = memo->AutoSizeMaxNumOfLines();
        if (toPlainText() != memo->Text())
            setPlainText(memo->Text());
        FPlaceHolder = memo->PlaceHolder();
        setReadOnly(memo->ReadOnly());
        showPlaceHolder();
        FTool = memo->Tool();
        toolImageType = memo->ToolImageType();
        toolWanted = memo->ToolPosition() == ControlMemoToolPositionRight && FTool != ControlMemoToolNone &&
                     toolImageType == ControlImageTypeNone;
        insideWanted = memo->ToolPosition() == ControlMemoToolPositionInside && FTool != ControlMemoToolNone &&
                       toolImageType != ControlImageTypeNone;
        toolHint = memo->ToolHint();
        FToolButton->setToolTip(toolHint);
    });
    FToolButton->setVisible(toolWanted);
    FInsideTool.refresh(this, true, insideWanted, toolImageType, toolHint, [this] { toolClick(); });
    FInsideTool.update();
    FToolButton->setEnabled(isEnabled());
    FToolCaptionWidth = toolWanted ? PanelTextWidth(FToolButton, QStringLiteral("...")) : 0;
    // A read-only memo stands on the panel like a label.
    setFrameShape(isReadOnly() ? QFrame::NoFrame : QFrame::StyledPanel);
    FLineHeight = QFontMetrics(font()).height();
    autoHeightStep(false);
    if (layoutParent && OnRequestParentLayout &&
        (height() != oldHeight || toolShown != toolWanted || oldToolWidth != FToolCaptionWidth ||
         insideUsed != FInsideTool.Use))
        OnRequestParentLayout(this);
}

int TControlMemo::displayedLineCount() const
{
    // Lines as shown: with word wrap a paragraph counts each of its lines.
    if (lineWrapMode() == QPlainTextEdit::NoWrap)
        return document()->blockCount();
    const QFontMetrics metrics(font());
    const int spacing = std::max(1, metrics.lineSpacing());
    const int width = std::max(1, contentsRect().width() - int(2 * document()->documentMargin()));
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QRect bounds = metrics.boundingRect(QRect(0, 0, width, INT_MAX / 2), Qt::TextWordWrap, block.text());
        lines += std::max(1, (bounds.height() + spacing - 1) / spacing);
    }
    return std::max(1, lines);
}

void TControlMemo::autoHeightStep(bool fromTimer)
{
    FControlResizeTimer->stop();
    if (isReadOnly() && FVerticalSizeType == ControlSizeTypeAuto) {
        int lines = 0;
        if (FAutoSizeMaxNumOfLines < 0) {
            setLineWrapMode(QPlainTextEdit::NoWrap);
            lines = document()->blockCount();
        } else {
            setLineWrapMode(QPlainTextEdit::WidgetWidth);
            lines = std::min(FAutoSizeMaxNumOfLines, displayedLineCount());
        }
        const int frame = 2 * frameWidth() + int(2 * document()->documentMargin());
        const int h = FLineHeight * std::max(1, lines) + frame;
        if (h != height()) {
            resize(width(), h);
            if (fromTimer && OnRequestParentLayout)
                OnRequestParentLayout(this);
        }
    } else {
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
    }
    updateVerticalScrollBar();
}

void TControlMemo::updateVerticalScrollBar()
{
    if (!FShowVerticalScrollBar) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return;
    }
    const int lh = QFontMetrics(font()).lineSpacing();
    const int area = contentsRect().height() - int(2 * document()->documentMargin());
    const int visible = lh > 0 ? std::max(1, area / lh) : 1;
    const bool needed = visible < displayedLineCount();
    const Qt::ScrollBarPolicy policy = needed ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (verticalScrollBarPolicy() != policy) {
        setVerticalScrollBarPolicy(policy);
        if (needed)
            ensureCursorVisible();
    }
}

void TControlMemo::resizeEvent(QResizeEvent *event)
{
    TMemo::resizeEvent(event);
    if (lineWrapMode() != QPlainTextEdit::NoWrap)
        FControlResizeTimer->start();
}

void TControlMemo::controlToObject()
{
    auto *memo = static_cast<TCMControlMemo *>(FView.get());
    {
        TCMAccessBracket bracket(*memo, TCMAccessBracket::ReadWrite);
        memo->setText(toPlainText());
    }
    controlChanged();
}

void TControlMemo::focusOutEvent(QFocusEvent *event)
{
    FInsideTool.focusChanged(false);
    FControlChangeHandler->DeactivateControlChange(this);
    TMemo::focusOutEvent(event);
    showPlaceHolder();
}

void TControlMemo::focusInEvent(QFocusEvent *event)
{
    TMemo::focusInEvent(event);
    showPlaceHolder();
    FInsideTool.focusChanged(true);
}

void TControlMemo::showPlaceHolder()
{
    setPlaceholderText(isReadOnly() || hasFocus() ? QString() : FPlaceHolder);
}

void TControlMemo::wheelEvent(QWheelEvent *event)
{
    QScrollBar *bar = verticalScrollBar();
    if (bar->maximum() <= bar->minimum()) {
        event->ignore();
        return;
    }
    bar->setValue(bar->value() + (event->angleDelta().y() > 0 ? -1 : 1));
    event->accept();
}

void TControlMemo::enterEvent(QEnterEvent *event)
{
    TMemo::enterEvent(event);
    FInsideTool.mouseEntered();
}

void TControlMemo::leaveEvent(QEvent *event)
{
    TMemo::leaveEvent(event);
    FInsideTool.mouseLeft(this);
}

void TControlEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    FInsideTool.focusChanged(true);
}

void TControlEdit::enterEvent(QEnterEvent *event)
{
    QLineEdit::enterEvent(event);
    FInsideTool.mouseEntered();
}

void TControlEdit::leaveEvent(QEvent *event)
{
    QLineEdit::leaveEvent(event);
    FInsideTool.mouseLeft(this);
}

void TControlEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (OnUserClick)
        OnUserClick(this);
}

void TControlMemo::mouseReleaseEvent(QMouseEvent *event)
{
    TMemo::mouseReleaseEvent(event);
    if (OnUserClick)
        OnUserClick(this);
}
