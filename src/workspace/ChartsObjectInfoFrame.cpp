/*
 * Shows the information lines of an object as stacked caption and value controls and keeps them
 * fitted to the pane's width, theme and title. Both SetObject overloads set the state flags,
 * refresh the title and then pass their lines to LoadObject, which deletes the previous controls
 * and places new ones from top to bottom. FLines keeps the loaded lines so that a width change can
 * lay them out again. FreeContent empties the lists of created controls, which resizing and
 * theming walk through. PrepareShow gives the title block its scaled height and positions.
 */
#include "ChartsObjectInfoFrame.h"

#include "CMBase.h"
#include "CopyToClipboardButton.h"
#include "DarkTheme.h"
#include "ImageLoadFunctions.h"
#include "StringListTarget.h"
#include "ThemeColors.h"
#include "WindowlessPictures.h"
#include "Localization.h"

#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Marks the value controls whose right edge follows the pane; FitValueWidths resizes those alone.
// The name edits of group rows don't carry it and so keep the width measured for their column.
constexpr char AnchoredProperty[] = "infoAnchored";

// Stands in for clWindow in dark mode. LoadObject, AddCopyButton and ApplyTheme share it, so
// controls created after a theme change match those recoloured by it.
const QColor DarkBack(0x28, 0x28, 0x28);

// Values under these captions are texts of their own: always a wrapped memo.
bool IsWrappedCaption(const QString &name)
{
    using namespace Localization;
    // The comparison is with the localized texts, so a line is recognised only if its caption was
    // written with the same strings.
    for (const QString *wrapped : {&rsSnipComment, &rsAHLastSyncStatus, &rsDescription, &rsChartsParameter, &rsExample})
        if (name == *wrapped)
            return true;
    return false;
}

void setColours(QWidget *widget, const QColor &text, const QColor &back)
{
    SetControlFontColor(widget, QColorToColor(text));
    SetControlColor(widget, QColorToColor(back));
}

} // namespace

// Splits at the first "=" only: "Formula=a=b" gives the name "Formula" and the value "a=b". A line
// without "=" becomes a name with an empty value. Rows stays empty, so group lines come only from
// callers that prepare their own list.
QList<TObjectInfoLine> ParseObjectInfoLines(const StringObjectList &lines)
{
    QList<TObjectInfoLine> parsed;
    for (qsizetype i = 0; i < lines.Count(); ++i) {
        const QString &line = lines.Strings(i);
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        TObjectInfoLine info;
        info.Name = equals < 0 ? line : line.left(equals);
        info.Value = equals < 0 ? QString() : line.mid(equals + 1);
        parsed.append(info);
    }
    return parsed;
}

// LoadObject converts the matching caption to a number and uses it as the picture index, so every
// text accepted here has to be a plain integer.
bool IsObjectInfoIconCaption(const QString &name)
{
    return name == QLatin1String("371") || name == QLatin1String("167") || name == QLatin1String("496") ||
           name == QLatin1String("229");
}

QString ObjectInfoHintText(TCMBase *object)
{
    if (!object)
        return {};
    StringObjectList lines;
    {
        // The inner block limits the bracket to reading the object; parsing and joining work on
        // the local copy of the lines.
        TCMAccessBracket bracket(*object, TCMAccessBracket::Read);
        object->fetchProperties();
        object->getObjectInfo(lines);
    }
    QStringList hint;
    for (const TObjectInfoLine &line : ParseObjectInfoLines(lines)) {
        if (IsObjectInfoIconCaption(line.Name))
            continue;
        // The line "Owner=" becomes "Owner: --". A value with line breaks is passed on as it is
        // and takes several lines of the hint.
        hint << line.Name + QStringLiteral(": ") + (line.Value.isEmpty() ? QStringLiteral("--") : line.Value);
    }
    return hint.join(QLatin1Char('\n'));
}

// Builds the fixed skeleton only. The scaled sizes and positions of the title block come from
// PrepareShow, and the value controls from LoadObject.
TChartsObjectInfoFrame::TChartsObjectInfoFrame(QWidget *AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("FObjectInfoFrame"));
    auto *stack = new QStackedLayout(this);
    // StackAll leaves the visibility of both pages to UpdatePanelVisibility; the default mode
    // would show and hide pages by itself.
    stack->setStackingMode(QStackedLayout::StackAll);
    plEmpty = new QWidget(this);
    plEmpty->setObjectName(QStringLiteral("plEmpty"));
    auto *emptyLayout = new QVBoxLayout(plEmpty);
    laEmpty = new QLabel(plEmpty);
    laEmpty->setAlignment(Qt::AlignCenter);
    laEmpty->setWordWrap(true);
    emptyLayout->addWidget(laEmpty);
    plClient = new QWidget(this);
    plClient->setObjectName(QStringLiteral("plClient"));
    auto *clientLayout = new QVBoxLayout(plClient);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    sbContent = new QScrollArea(plClient);
    sbContent->setObjectName(QStringLiteral("sbContent"));
    sbContent->setFrameShape(QFrame::NoFrame);
    sbContent->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sbContent->setWidgetResizable(true);
    sbContent->verticalScrollBar()->setSingleStep(80);
    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    // Keeps the title's height free at the top of the scrolled content. Without it the first lines
    // would start hidden underneath plTitle.
    plMargin = new QWidget(content);
    plMargin->setObjectName(QStringLiteral("plMargin"));
    plObjectInfo = new QWidget(content);
    plObjectInfo->setObjectName(QStringLiteral("plObjectInfo"));
    contentLayout->addWidget(plMargin);
    contentLayout->addWidget(plObjectInfo);
    // Takes up spare height, so that a short list stays at the top of the viewport.
    contentLayout->addStretch(1);
    sbContent->setWidget(content);
    clientLayout->addWidget(sbContent);
    stack->addWidget(plEmpty);
    stack->addWidget(plClient);

    // The title block lies over the top of the content, which scrolls under it.
    plTitle = new QWidget(plClient);
    plTitle->setObjectName(QStringLiteral("plTitle"));
    // The block must be opaque, or the lines scrolling beneath it would show through.
    plTitle->setAutoFillBackground(true);
    TitleImage = new QLabel(plTitle);
    TitleImageOverlap = new QLabel(plTitle);
    edTitle = new QLineEdit(plTitle);
    edTitle->setFrame(false);
    edTitle->setFocusPolicy(Qt::ClickFocus);
    edTitle->installEventFilter(this);
    laSubtitle = new QLabel(plTitle);
    FTitleCopyPanel = new TCopyToClipboardButton(plTitle);
    FTitleCopyPanel->SetRefControl(edTitle);
    FTitleCopyPanel->hide();
    QFont titleFont = font();
    titleFont.setBold(true);
    edTitle->setFont(titleFont);
    setColours(edTitle, QColor(0x55, 0x55, 0x55), ColorToQColor(clWindow));
    setColours(laSubtitle, QColor(0xAA, 0xAA, 0xAA), ColorToQColor(clWindow));
    // The viewport also changes width when the vertical scroll bar comes or goes, which the
    // frame's own resizeEvent doesn't report.
    sbContent->viewport()->installEventFilter(this);
}

// Runs before QWidget's destructor deletes the children, so the pictures are unbound while their
// labels still exist.
TChartsObjectInfoFrame::~TChartsObjectInfoFrame() { FreeContent(); }

// Scales a design size to the control's factor and rounds halves away from zero: at a factor of
// 1.25, S(18) is 22.5 and becomes 23.
int TChartsObjectInfoFrame::S(int value) const { return int(std::lround(value * ControlScaleFactor(this))); }

void TChartsObjectInfoFrame::PrepareShow()
{
    QFont emptyFont = laEmpty->font();
    emptyFont.setPointSize(10);
    laEmpty->setFont(emptyFont);
    setColours(laEmpty, QColor(0xAC, 0xAC, 0xAC), ColorToQColor(clWindow));
    // The height has to be set before plMargin copies it further down.
    plTitle->setFixedHeight(S(80));
    for (QLabel *image : {TitleImage, TitleImageOverlap}) {
        image->setGeometry(S(8), S(8), S(64), S(64));
        image->setScaledContents(true);
    }
    // The text starts at 80 = 8 + 64 + 8, the image with a gap on both sides. At a factor of 1 a
    // title 300 wide leaves 300 - 80 - 8 = 212 for the edit; qMax keeps a very narrow pane from
    // giving a negative width. resizeEvent works the width out again later.
    edTitle->setGeometry(S(80), S(20), qMax(0, plTitle->width() - S(80) - S(8)), S(20));
    laSubtitle->setGeometry(S(80), S(44), qMax(0, plTitle->width() - S(80) - S(8)), S(18));
    plMargin->setFixedHeight(plTitle->height());
    laEmpty->setText(Localization::rsNoObjectSelected);
    UpdatePanelVisibility();
}

void TChartsObjectInfoFrame::SetShowTitlePanel(bool value)
{
    // The flag comes first because both calls below read it. The title has to be loaded again
    // here, since RefreshTitle does nothing while the panel is hidden.
    FShowTitlePanel = value;
    UpdatePanelVisibility();
    RefreshTitle();
}

void TChartsObjectInfoFrame::UpdatePanelVisibility()
{
    // The setters turn on at most one of the two flags; with neither, the empty page shows.
    // plTitle is a child of plClient, so in the empty state it stays out of sight even when
    // FShowTitlePanel is true.
    if (FShowObjectLog) {
        plClient->show();
        plObjectInfo->show();
        plEmpty->hide();
    } else if (FShowMultipleObjectLog) {
        plClient->show();
        plObjectInfo->hide();
        plEmpty->hide();
    } else {
        plEmpty->show();
        plClient->hide();
    }
    plTitle->setVisible(FShowTitlePanel);
    plMargin->setVisible(FShowTitlePanel);
}

void TChartsObjectInfoFrame::SetEmptyObject()
{
    // Only flags, text and visibility change here. The controls, FLines and FCMObject stay as they
    // were; Clear is the call that drops them.
    FShowObjectLog = false;
    FShowMultipleObjectLog = false;
    laEmpty->setText(Localization::rsActivityNoObjectInformation);
    UpdatePanelVisibility();
}

void TChartsObjectInfoFrame::SetObject(TCMBase *ACMObject)
{
    if (!ACMObject)
        return;
    FShowObjectLog = true;
    FShowMultipleObjectLog = false;
    UpdatePanelVisibility();
    // Set before RefreshTitle, which takes the title from it. While the title panel is shown, each
    // resize reads the object again, so it must stay alive until another object is set or Clear is
    // called.
    FCMObject = ACMObject;
    RefreshTitle();
    StringObjectList lines;
    ACMObject->getObjectInfo(lines);
    LoadObject(ParseObjectInfoLines(lines));
}

void TChartsObjectInfoFrame::SetObject(const QString &ATitle, const QString &ATitleImageResourceName,
                                       const QString &ASubtitle, const QList<TObjectInfoLine> &ObjectInfos)
{
    FShowObjectLog = true;
    FShowMultipleObjectLog = false;
    UpdatePanelVisibility();
    // With no object, RefreshTitle uses the three stored texts assigned below.
    FCMObject = nullptr;
    FTitle = ATitle;
    FTitleImageResourceName = ATitleImageResourceName;
    FSubtitle = ASubtitle;
    RefreshTitle();
    LoadObject(ObjectInfos);
}

void TChartsObjectInfoFrame::SetMultipleObject(const QList<TCMBase *> &CMObjectList)
{
    if (CMObjectList.isEmpty())
        return;
    FShowObjectLog = false;
    FShowMultipleObjectLog = true;
    UpdatePanelVisibility();
    // The first object's picture stands for the whole selection. The title is written directly,
    // because RefreshTitle returns early in this state and so leaves this text alone on later
    // resizes.
    TCMBase *first = CMObjectList.first();
    const QString image = first->Image64Str();
    LoadTitleImages(image, image.isEmpty() ? QString() : first->Image64OverlayStr());
    edTitle->setText(Localization::rsNItemsSelected.arg(CMObjectList.size()));
    laSubtitle->clear();
    // Drops the lines and pointer of an object shown before; none of the list's pointers are kept.
    Clear();
}

void TChartsObjectInfoFrame::LoadTitleImages(const QString &image, const QString &overlay)
{
    LoadPictureByName(this, TitleImage, image, false);
    LoadPictureByName(this, TitleImageOverlap, overlay, false);
}

void TChartsObjectInfoFrame::RefreshTitle()
{
    if (!FShowTitlePanel || FShowMultipleObjectLog)
        return;
    if (FCMObject) {
        const QString image = FCMObject->Image64Str();
        LoadTitleImages(image, image.isEmpty() ? QString() : FCMObject->Image64OverlayStr());
    } else {
        LoadTitleImages(FTitleImageResourceName, QString());
    }
    // The title falls back in steps: the object's cached name, then FTitle, then rsUntitled.
    QString title = FCMObject ? FCMObject->FName_Cache : QString();
    if (title.isEmpty())
        title = FTitle;
    edTitle->setText(title.isEmpty() ? Localization::rsUntitled : title);
    laSubtitle->clear();
    laSubtitle->setText(FCMObject ? FCMObject->ObjectTypeString() : FSubtitle);
}

// Deletes the controls at once rather than with deleteLater, so it must not run from an event of
// one of them. Copy buttons go before the values they are attached to. Emptying the lists makes a
// second call harmless, as when the destructor follows Clear.
void TChartsObjectInfoFrame::FreeContent()
{
    // Unbinding needs the label pointers, so it comes before the labels are deleted.
    for (QLabel *image : std::as_const(FImages))
        UnbindImageFromControl(this, image);
    qDeleteAll(FCopyPanels);
    qDeleteAll(FImages);
    qDeleteAll(FLabels);
    qDeleteAll(FValues);
    FCopyPanels.clear();
    FImages.clear();
    FLabels.clear();
    FValues.clear();
}

void TChartsObjectInfoFrame::Clear()
{
    FreeContent();
    FLines.clear();
    FCMObject = nullptr;
    // Removes the scroll range left by the old lines. The state flags aren't touched, so the same
    // page stays visible.
    plObjectInfo->setFixedHeight(0);
}

void TChartsObjectInfoFrame::AddCopyButton(QWidget *control)
{
    // The background is passed at creation because ApplyTheme only reaches buttons that are
    // already in the list.
    FCopyPanels.append(AttachCopyButton(plObjectInfo, control, this,
                                        QColorToColor(AppDarkMode() ? DarkBack : ColorToQColor(clWindow))));
}

// Adds a read-only memo at the given place in plObjectInfo and returns its height, by which the
// caller moves on. The memo is appended to FValues, so callers set its colours through
// FValues.last() right afterwards.
int TChartsObjectInfoFrame::AddValueMemo(const QString &value, int left, int top, bool wordWrap, const QFont &font)
{
    // With a panel 300 wide, left at 16 and a factor of 1, the memo is 300 - 16 - 8 = 276 wide.
    // S(20) is the least width in a very narrow pane.
    const int width = qMax(S(20), plObjectInfo->width() - left - S(8));
    // The memo is as high as a label of the same text, font and width.
    QLabel measure;
    measure.setFont(font);
    measure.setWordWrap(wordWrap);
    measure.setText(value);
    // Wrapped text is measured S(8) narrower than the memo, 268 in that example, so the label
    // breaks lines no later than the memo should. The scroll bars are off, and a height too small
    // would cut off text.
    const int height = wordWrap ? measure.heightForWidth(width - S(8)) : measure.sizeHint().height();
    auto *memo = new QPlainTextEdit(plObjectInfo);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::ClickFocus);
    memo->setFont(font);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setLineWrapMode(wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // The document's default margin would add space that the measuring label doesn't count.
    memo->document()->setDocumentMargin(0);
    memo->setPlainText(value);
    // Holds room for at least one line of the font, even for an empty value.
    memo->setGeometry(left, top, width, qMax(height, QFontMetrics(font).height()));
    memo->setProperty(AnchoredProperty, true);
    memo->show();
    FValues.append(memo);
    AddCopyButton(memo);
    return memo->height();
}

void TChartsObjectInfoFrame::LoadObject(const QList<TObjectInfoLine> &ObjectInfos)
{
    FLines = ObjectInfos;
    // Holds back painting while controls are deleted and created. Any return added before the end
    // must turn updates on again.
    plObjectInfo->setUpdatesEnabled(false);
    // FreeContent and not Clear: on a reload ObjectInfos refers to FLines itself, which Clear
    // would empty before the loop reads it. Clear would also forget FCMObject.
    FreeContent();
    const bool dark = AppDarkMode();
    const QColor back = dark ? DarkBack : ColorToQColor(clWindow);
    const QColor captionColour = dark ? QColor(Qt::gray) : QColor(0x77, 0x77, 0x77);
    const QColor valueColour = dark ? QColor(0xD0, 0xD0, 0xD0) : QColor(0x44, 0x44, 0x44);
    QFont captionFont = font();
    captionFont.setPixelSize(S(14));
    const QFont valueFont = font();
    const int left = S(16);
    // The top of the next control, moved on by addLabel and by each value. At a factor of 1, a
    // caption 17 high puts its value at 17 + 2 = 19, and a value 20 high puts the next line at 19
    // + 20 + 10 = 49.
    int y = 0;
    auto addLabel = [&](const QString &caption) {
        auto *label = new QLabel(caption, plObjectInfo);
        label->setFont(captionFont);
        setColours(label, captionColour, back);
        label->adjustSize();
        label->move(left, y);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        label->show();
        FLabels.append(label);
        y += label->height() + S(2);
    };
    for (const TObjectInfoLine &line : ObjectInfos) {
        // A line with rows is a group: its heading and rows are shown and its Value is ignored.
        if (!line.Rows.isEmpty()) {
            addLabel(line.Name);
            const QFontMetrics metrics(font());
            // All values of a group start in one column, after the widest name plus S(4). Names 40
            // and 62 wide give a column of 66 at a factor of 1, so the values start at 16 + 66 =
            // 82.
            int nameWidth = 0;
            for (const auto &row : line.Rows)
                nameWidth = qMax(nameWidth, metrics.horizontalAdvance(row.first) + S(4));
            for (int r = 0; r < line.Rows.size(); ++r) {
                auto *name = new QLineEdit(line.Rows[r].first, plObjectInfo);
                QFont italic = valueFont;
                italic.setItalic(true);
                name->setFont(italic);
                name->setFrame(false);
                name->setReadOnly(true);
                name->setFocusPolicy(Qt::NoFocus);
                setColours(name, valueColour, back);
                name->setGeometry(left, y, nameWidth, name->sizeHint().height());
                name->show();
                FValues.append(name);
                const int height = AddValueMemo(line.Rows[r].second, left + nameWidth, y, true, valueFont);
                setColours(FValues.last(), valueColour, back);
                // The taller of name and value sets the row's height. S(4) separates rows but
                // doesn't follow the last one, where S(10) closes the group.
                y += qMax(height, name->height());
                if (r + 1 < line.Rows.size())
                    y += S(4);
            }
            y += S(10);
            continue;
        }
        const bool icon = IsObjectInfoIconCaption(line.Name);
        int valueLeft = left;
        if (icon) {
            auto *image = new QLabel(plObjectInfo);
            LoadImageListPicture16(this, image, line.Name.toInt());
            image->adjustSize();
            image->move(left, y);
            image->show();
            FImages.append(image);
            // No caption is added, so y hasn't moved and the text starts level with the icon. At
            // least S(16) is reserved for the picture: at a factor of 1 the text begins at 16 + 16
            // + 4 = 36 or further right.
            valueLeft = image->x() + qMax(image->width(), S(16)) + S(4);
        } else {
            addLabel(line.Name);
        }
        // Decides between memo and single-line edit; wrapping is decided separately below. A value
        // "a\nb" under an ordinary caption gets a memo two lines high that doesn't wrap, while
        // icon texts and the wrapped captions do.
        const bool multiLine = icon || line.Value.contains(QLatin1String("\r\n")) ||
                               line.Value.contains(QLatin1Char('\n')) || IsWrappedCaption(line.Name);
        if (!multiLine) {
            auto *edit = new QLineEdit(line.Value.isEmpty() ? QStringLiteral("--") : line.Value, plObjectInfo);
            edit->setFont(valueFont);
            edit->setFrame(false);
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::ClickFocus);
            // A line edit created with a text has its cursor at the end, which would show the tail
            // of a long value instead of its beginning.
            edit->setCursorPosition(0);
            setColours(edit, valueColour, back);
            edit->setGeometry(left, y, qMax(S(20), plObjectInfo->width() - left - S(8)), edit->sizeHint().height());
            edit->setProperty(AnchoredProperty, true);
            edit->show();
            FValues.append(edit);
            AddCopyButton(edit);
            y += edit->height() + S(10);
        } else {
            QString text = line.Value;
            // Only this copy is changed; FLines keeps the value as it was given.
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            const bool wrap = icon || IsWrappedCaption(line.Name);
            y += AddValueMemo(text, valueLeft, y, wrap, valueFont) + S(10);
            setColours(FValues.last(), valueColour, back);
        }
    }
    // plObjectInfo has no layout of its own, so this height is what gives the scroll area its
    // range.
    plObjectInfo->setFixedHeight(y);
    plObjectInfo->setUpdatesEnabled(true);
    plObjectInfo->update();
}

// The cheap answer to a width change: controls keep their heights and only the anchored ones get a
// new width, by the same formula as at creation. The copy buttons follow last, once the values
// have their final size.
void TChartsObjectInfoFrame::FitValueWidths()
{
    for (QWidget *value : std::as_const(FValues))
        if (value->property(AnchoredProperty).toBool())
            value->resize(qMax(S(20), plObjectInfo->width() - value->x() - S(8)), value->height());
    for (TCopyToClipboardButton *button : std::as_const(FCopyPanels))
        button->UpdatePosition();
}

void TChartsObjectInfoFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The title block is in no layout and has to be sized by hand. The viewport's width leaves the
    // vertical scroll bar uncovered.
    plTitle->setGeometry(0, 0, sbContent->viewport()->width(), plTitle->height());
    edTitle->resize(qMax(0, plTitle->width() - edTitle->x() - S(8)), edTitle->height());
    laSubtitle->resize(edTitle->width(), laSubtitle->height());
    RefreshTitle();
}

bool TChartsObjectInfoFrame::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The filter runs before the viewport has handled its resize, so plObjectInfo may still have
    // its old width. Queuing lets the layout finish first, and the frame as context drops the call
    // if the frame is destroyed meanwhile. Full reloading needs FResizeInfo and a shown object
    // with lines; otherwise only the widths are fitted.
    if (watched == sbContent->viewport() && type == QEvent::Resize) {
        // The wrapped heights depend on the width.
        if (FResizeInfo && FShowObjectLog && !FLines.isEmpty())
            QMetaObject::invokeMethod(this, [this] { LoadObject(FLines); }, Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(this, [this] { FitValueWidths(); }, Qt::QueuedConnection);
        return false;
    }
    if (watched == edTitle) {
        if (type == QEvent::Enter) {
            FTitleCopyPanel->UpdatePosition();
            FTitleCopyPanel->move(FTitleCopyPanel->x(), FTitleCopyPanel->y() - S(1));
            FTitleCopyPanel->show();
            FTitleCopyPanel->raise();
        } else if (type == QEvent::Leave && !edTitle->rect().contains(edTitle->mapFromGlobal(QCursor::pos()))) {
            // Not reached when the pointer is still within the title's rectangle, as after moving
            // onto a control lying over it. Hiding the button then would take it away from under
            // the pointer.
            FTitleCopyPanel->hide();
        } else if (type == QEvent::FocusOut) {
            // Drops the selection and returns the cursor to the start, so a long title shows its
            // beginning again.
            edTitle->setSelection(0, 0);
        }
        return false;
    }
    FollowPointerForCopyButton(watched, type);
    return QWidget::eventFilter(watched, event);
}

// Recolours what already exists. The caption and value colours are the same as in LoadObject and
// must be changed in both places, or lines would change colour on the next load.
void TChartsObjectInfoFrame::ApplyTheme()
{
    const bool dark = AppDarkMode();
    const QColor back = dark ? DarkBack : ColorToQColor(clWindow);
    // The viewport and its content widget fill their own backgrounds, so they need the colour as
    // well as the panels.
    for (QWidget *panel : {static_cast<QWidget *>(this), plEmpty, plClient, plTitle, plMargin, plObjectInfo,
                           sbContent->viewport(), sbContent->widget()}) {
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, back);
        panel->setPalette(palette);
        panel->setAutoFillBackground(true);
    }
    setColours(laEmpty, dark ? QColor(0xB0, 0xB0, 0xB0) : QColor(0xAC, 0xAC, 0xAC), back);
    setColours(edTitle, dark ? QColor(0xB0, 0xB0, 0xB0) : QColor(0x55, 0x55, 0x55), back);
    setColours(laSubtitle, dark ? QColor(0x78, 0x78, 0x78) : QColor(0xAA, 0xAA, 0xAA), back);
    FTitleCopyPanel->SetNormalColor(QColorToColor(back));
    for (QLabel *label : std::as_const(FLabels))
        setColours(label, dark ? QColor(Qt::gray) : QColor(0x77, 0x77, 0x77), back);
    for (QWidget *value : std::as_const(FValues))
        setColours(value, dark ? QColor(0xD0, 0xD0, 0xD0) : QColor(0x44, 0x44, 0x44), back);
    for (TCopyToClipboardButton *button : std::as_const(FCopyPanels))
        button->SetNormalColor(QColorToColor(back));
}
