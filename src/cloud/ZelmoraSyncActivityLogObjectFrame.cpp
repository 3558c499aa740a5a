/*
 * Builds a header from what a model object reports: pictures, icons, then captions with values.
 * LoadObject frees the old rows, walks the three lists and lets AddIconRow and AddPropertyRow
 * place their controls by hand at FY, the top of the next free row, which ends as the content
 * height. A new theme or width repeats this whole build for FObject. Links keep their actions in a
 * list parallel to FLinks, and the event filter finds them by index. FLoading keeps the resize
 * events of a build from starting another.
 */
#include "ZelmoraSyncActivityLogObjectFrame.h"

#include "CCZelmora.h"
#include "CMBase.h"
#include "CMCloud.h"
#include "CloudAvatar.h"
#include "CopyToClipboardButton.h"
#include "DarkTheme.h"
#include "Localization.h"
#include "StringListTarget.h"
#include "ThemeColors.h"
#include "UIRoutines.h"
#include "WindowlessPictures.h"
#include "ZelmoraSyncActivityLogColours.h"

#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextDocument>

namespace {

// Names the dynamic property in which an icon label keeps the path or resource name of its
// picture.
const char *const PictureProperty = "activityHeaderPicture";
constexpr int SeparatorHeight = 1;

// "name=value" of a model list line.
std::pair<QString, QString> SplitLine(const QString &line)
{
    // The first equals sign divides the line, so a value may contain more of them: "a=b=c" gives
    // "a" and "b=c". A line without one is all name, with an empty value.
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? std::pair{line, QString()} : std::pair{line.left(equals), line.mid(equals + 1)};
}

// Sets both text roles, since labels draw with WindowText and edits with Text. Without a valid
// back colour the background roles stay as they are.
void Colour(QWidget *control, const QColor &text, const QColor &back = QColor())
{
    QPalette colours = control->palette();
    colours.setColor(QPalette::WindowText, text);
    colours.setColor(QPalette::Text, text);
    if (back.isValid()) {
        colours.setColor(QPalette::Base, back);
        colours.setColor(QPalette::Window, back);
    }
    control->setPalette(colours);
}

QColor ValueColour() { return AppDarkMode() ? QColor(0xD0, 0xD0, 0xD0) : QColor(0x44, 0x44, 0x44); }
QColor CaptionColour() { return AppDarkMode() ? QColor(0x80, 0x80, 0x80) : QColor(0x77, 0x77, 0x77); }
QColor LinkColour() { return QColor(0x3A, 0xAD, 0xDA); }

} // namespace

// ---- TRevealLabel

TRevealLabel::TRevealLabel(QWidget *parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void TRevealLabel::SetReveal(void *object, std::function<void(void *)> onClick)
{
    // Worked out before onClick is moved from, because the tooltip and cursor below still depend
    // on it. If the object or the callback is absent, both are stored as null and the label is
    // plain text.
    const bool link = object && onClick;
    FRevealObject = link ? object : nullptr;
    FOnClick = link ? std::move(onClick) : nullptr;
    setToolTip(link ? Localization::rsDSDRevealInNavigationPane : QString());
    setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TRevealLabel::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    // The name underlines under the pointer whether or not it reveals
    // anything: its copy button shows with it.
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
}

void TRevealLabel::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    QFont plain = font();
    plain.setUnderline(false);
    setFont(plain);
}

// Reveals on the press of the left button, unlike the header's links, which act on the release.
void TRevealLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && FRevealObject && FOnClick)
        FOnClick(FRevealObject);
}

// ---- The header

struct TZelmoraSyncActivityLogObjectFrame::TFonts {
    // LoadObject makes one set for a build and hands it down by reference, so the rows share their
    // fonts.
    QFont caption, value, link;
};

TZelmoraSyncActivityLogObjectFrame::TZelmoraSyncActivityLogObjectFrame(QWidget *parent) : QWidget(parent)
{
    plContent = new QWidget(this);
    plContent->setAutoFillBackground(true);
    plSeperatorBottom = new QWidget(this);
    plSeperatorBottom->setAutoFillBackground(true);
    plSeperatorBottom->hide();
    // The default test: an upload counts as running while the operation id is above 0. Without a
    // facade or a cloud the answer is false.
    OnQueryUploadRunning = [](TCMCloud *cloud) {
        return CoreFacade && cloud && CoreFacade->queryNamedOperationID(QStringLiteral("UploadPending"), cloud->FCCHandle) > 0;
    };
    // An empty header takes no height until an object is loaded.
    setFixedHeight(0);
    ApplyTheme();
}

TZelmoraSyncActivityLogObjectFrame::~TZelmoraSyncActivityLogObjectFrame() = default;

void TZelmoraSyncActivityLogObjectFrame::ApplyTheme()
{
    // In the light theme the text colour comes from a fresh palette, because the control's own may
    // still hold the colour of the dark theme.
    Colour(plContent, AppDarkMode() ? QColor(0xF0, 0xF0, 0xF0) : QPalette().color(QPalette::WindowText), ActivityLogBackColour());
    QPalette line = plSeperatorBottom->palette();
    line.setColor(QPalette::Window, AppDarkMode() ? QColor(0x50, 0x50, 0x50) : QColor(0xD8, 0xD8, 0xD8));
    plSeperatorBottom->setPalette(line);
    // Rows take their colours when they are built, so a new theme needs a rebuild.
    if (FObject)
        LoadObject(FObject);
}

void TZelmoraSyncActivityLogObjectFrame::FreeRows()
{
    // Nothing of the old rows reaches the event filter while they go.
    for (QObject *watched : plContent->findChildren<QObject *>())
        watched->removeEventFilter(this);
    // The copy buttons go first, while the controls they were attached to still exist.
    for (TCopyToClipboardButton *button : std::as_const(FCopyPanels))
        delete button;
    FCopyPanels.clear();
    for (QList<QLabel *> *list : {&FImages, &FLabels, &FLabelImages, &FLinks}) {
        qDeleteAll(*list);
        list->clear();
    }
    qDeleteAll(FValues);
    FValues.clear();
    qDeleteAll(FRevealLabels);
    FRevealLabels.clear();
    // Emptied together with FLinks, since a link's stored index counts into this list.
    FLinkActions.clear();
    FHasMemo = false;
}

void TZelmoraSyncActivityLogObjectFrame::Clear()
{
    FreeRows();
    // With no object left, a later change of theme or width does not bring the rows back.
    FObject = nullptr;
    FContentHeight = 0;
    plSeperatorBottom->hide();
    setFixedHeight(0);
}

void TZelmoraSyncActivityLogObjectFrame::LoadObject(TCMBase *CMObject)
{
    // Stays on until the last line: setting the height below sends a resize event, which would
    // otherwise start a second build inside this one.
    FLoading = true;
    FreeRows();
    // CMObject is a separate copy of the pointer, so calling this with FObject itself still works
    // after the reset. FObject is set again once the rows stand.
    FObject = nullptr;
    FLastWidth = width();
    // The rows measure their widths from plContent, so its width has to be right before the first
    // one is added. Its height is known only at the end.
    plContent->setGeometry(0, 0, width(), plContent->height());
    plContent->setUpdatesEnabled(false);
    FY = 8;
    TFonts fonts;
    fonts.caption = font();
    fonts.caption.setPointSize(10);
    fonts.value = font();
    fonts.link = font();
    if (CMObject) {
        StringObjectList pictures, icons, properties;
        CMObject->getImageIconInfo(pictures);
        CMObject->getResourceIconInfo(icons);
        CMObject->getObjectInfo(properties);
        for (qsizetype i = 0; i < pictures.Count(); ++i) {
            const auto [path, text] = SplitLine(pictures.Strings(i));
            AddIconRow(path, QString(), text, pictures.Objects(i), fonts);
        }
        // The gap of 14 pixels closes a group that has rows; an empty group leaves none.
        if (pictures.Count() > 0)
            FY += 14;
        for (qsizetype i = 0; i < icons.Count(); ++i) {
            const auto [spec, text] = SplitLine(icons.Strings(i));
            AddIconRow(QString(), spec, text, icons.Objects(i), fonts);
        }
        if (icons.Count() > 0)
            FY += 14;
        // Null for other kinds of object, whose rows then get no upload or conflict state.
        auto *cloud = dynamic_cast<TCMCloud *>(CMObject);
        for (qsizetype i = 0; i < properties.Count(); ++i) {
            const auto [caption, value] = SplitLine(properties.Strings(i));
            AddPropertyRow(caption, value, cloud, fonts);
        }
        FObject = CMObject;
    }
    plContent->setUpdatesEnabled(true);
    FContentHeight = FY;
    plContent->setGeometry(0, 0, width(), FY);
    plSeperatorBottom->setGeometry(0, FY, width(), SeparatorHeight);
    plSeperatorBottom->show();
    // The separator lies below the content and is not part of FContentHeight. A null object ends
    // here too, with 8 + 1 = 9 pixels; Clear is what takes the height to 0.
    setFixedHeight(FY + SeparatorHeight);
    plContent->update();
    FLoading = false;
}

// Adds one row with a picture file, a named icon or an empty icon slot, in that order of
// preference. Text that has an object becomes a label that can reveal it, other text a read-only
// edit. The row advances FY by the icon's height and 4 pixels.
void TZelmoraSyncActivityLogObjectFrame::AddIconRow(const QString &picturePath, const QString &iconSpec,
                                                    const QString &text, void *object, const TFonts &fonts)
{
    auto *icon = new QLabel(plContent);
    icon->setScaledContents(false);
    FImages.append(icon);
    int left = 16;
    int valueTop = FY;
    if (!picturePath.isEmpty()) {
        icon->setGeometry(left, FY, 25, 25);
        const QImage picture(picturePath);
        // A file that is missing or cannot be decoded gives a null image, and the default avatar
        // of the current theme takes its place.
        if (!picture.isNull()) {
            icon->setPixmap(RoundAvatar(picture, 25));
            icon->setProperty(PictureProperty, picturePath);
        } else {
            const QString fallback = ObtainThemedResourceName(QStringLiteral("PRIVATE_CLOUD_DEFAULT_CLOUD_AVATAR"), AppDarkMode());
            LoadPictureByName(this, icon, fallback, true);
            icon->setProperty(PictureProperty, fallback);
        }
        // Moves the text down a little beside the picture, which is taller than the 16 pixel
        // icons.
        valueTop = FY + 4;
    } else if (!iconSpec.isEmpty()) {
        QString rest = iconSpec;
        // Each leading dash indents the row by 24 pixels. "--NAME|hint" starts at 16 + 48 = 64,
        // with NAME as the icon and "hint" as its tooltip; further bars stay part of the hint.
        while (rest.startsWith(QLatin1Char('-'))) {
            rest.remove(0, 1);
            left += 16 + 8;
        }
        const QString name = rest.section(QLatin1Char('|'), 0, 0);
        const QString hint = rest.section(QLatin1Char('|'), 1);
        icon->setGeometry(left, FY, 16, 16);
        LoadPictureByName(this, icon, name, true);
        icon->setProperty(PictureProperty, name);
        icon->setToolTip(hint);
    } else {
        // The slot stays reserved without an icon, so the text lines up with that of unindented
        // icon rows.
        icon->setGeometry(left, FY, 16, 16);
    }
    icon->show();
    // right() is the last pixel inside the rectangle, hence the 1. A picture at 16 with a width of
    // 25 ends at 40, and its text starts at 49.
    const int valueLeft = icon->geometry().right() + 1 + 8;
    const int valueWidth = qMax(20, plContent->width() - valueLeft - 8);
    if (object) {
        auto *label = new TRevealLabel(plContent);
        label->setFont(fonts.value);
        Colour(label, ValueColour());
        label->setText(text);
        label->setGeometry(valueLeft, valueTop, valueWidth, label->sizeHint().height());
        // The label takes the callback as it is now. One assigned to the header later reaches the
        // names at the next rebuild.
        label->SetReveal(object, OnRevealObject);
        label->show();
        FRevealLabels.append(label);
        AddCopyButton(label);
    } else {
        QLineEdit *edit = NewValueEdit(text, fonts);
        edit->setGeometry(valueLeft, valueTop, valueWidth, edit->sizeHint().height());
        AddCopyButton(edit);
    }
    FY += icon->height() + 4;
}

// A read-only edit lets the user select the value, which a plain label would not do by default.
// The caller still has to set its geometry.
QLineEdit *TZelmoraSyncActivityLogObjectFrame::NewValueEdit(const QString &text, const TFonts &fonts)
{
    auto *edit = new QLineEdit(plContent);
    edit->setReadOnly(true);
    edit->setFrame(false);
    // The edit takes the focus by a click, and the Tab key passes it by.
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setFont(fonts.value);
    Colour(edit, ValueColour(), ActivityLogBackColour());
    edit->setText(text);
    // Puts the cursor at the start, so a long value shows its beginning and not its end.
    edit->setCursorPosition(0);
    edit->show();
    FValues.append(edit);
    return edit;
}

// Captions are compared as localized text, so the model must word them with these same strings.
// Another wording falls back to the single-line form unless the value has a line break.
bool TZelmoraSyncActivityLogObjectFrame::IsMultiLineCaption(const QString &caption) const
{
    return caption == Localization::rsSnipComment || caption == Localization::rsAHLastSyncStatus ||
           caption == Localization::rsConnEdRemarks || caption == Localization::rsDETabText;
}

void TZelmoraSyncActivityLogObjectFrame::AddPropertyRow(const QString &caption, const QString &value, TCMCloud *cloud,
                                                        const TFonts &fonts)
{
    auto *label = new QLabel(caption, plContent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(fonts.caption);
    Colour(label, CaptionColour());
    label->move(16, FY);
    label->adjustSize();
    label->show();
    FLabels.append(label);
    // From here FY is the top of the value. AddLink relies on this, while AddStatusIcon takes its
    // place from the caption.
    FY += label->height() + 2;
    const bool wrap = IsMultiLineCaption(caption);
    const int width = qMax(20, plContent->width() - 16 - 8);
    // The captions known for long text get a memo even for one line; other values get one if they
    // contain a line break.
    if (!wrap && !value.contains(QLatin1Char('\n'))) {
        QLineEdit *edit = NewValueEdit(value, fonts);
        edit->setGeometry(16, FY, width, edit->sizeHint().height());
        // Both flags require a cloud, which is why the branches below use the pointer without
        // another test.
        const bool pending = cloud && caption == Localization::rsAHPendingFileUpload;
        const bool conflicts = cloud && caption == Localization::rsCMConflictFiles;
        if (pending || conflicts) {
            // The value takes only its own width; the state follows it.
            edit->resize(edit->fontMetrics().horizontalAdvance(value) + 8, edit->height());
            // The next free place on the line.
            int x = edit->geometry().right() + 1;
            if (pending) {
                if (cloud->FPendingCount_Cache > 0)
                    AddStatusIcon(QStringLiteral("PENDING_16"), label);
                // While an upload runs, this text stands in place of both links.
                if (OnQueryUploadRunning && OnQueryUploadRunning(cloud)) {
                    auto *uploading = new QLabel(Localization::rsAHUploading + QStringLiteral("..."), plContent);
                    uploading->setFont(fonts.link);
                    Colour(uploading, AppDarkMode() ? QColor(0x78, 0x78, 0x78) : QColor(0xAA, 0xAA, 0xAA));
                    uploading->move(x, FY);
                    uploading->adjustSize();
                    uploading->show();
                    FLabels.append(uploading);
                } else {
                    // Moves x past the new link and a gap of 8, so the next link follows it.
                    // Without pending files, x stays and the next link comes directly after the
                    // value.
                    if (cloud->FPendingCount_Cache > 0)
                        x = AddLink(Localization::rsRCUploadNow, x, [this] { if (OnPendingSyncNow) OnPendingSyncNow(); },
                                    fonts)->geometry().right() + 1 + 8;
                    if (cloud->FLastUploadResultUnixTimestamp_Cache > 0)
                        AddLink(Localization::rsCMLastUploadResult, x,
                                [this] { if (OnShowLastUploadResult) OnShowLastUploadResult(); }, fonts);
                }
            } else if (cloud->FConflictCount_Cache > 0) {
                AddStatusIcon(QStringLiteral("CONFLICT_16"), label);
                AddLink(Localization::rsAHDetails, x, [this] { if (OnShowConflictDetails) OnShowConflictDetails(); },
                        fonts);
            }
        } else {
            // Rows with upload or conflict state get no copy button; their links occupy the space
            // after the value.
            AddCopyButton(edit);
        }
        FY += edit->height() + 10;
        return;
    }
    // Several lines: a memo as high as its text at this width.
    auto *memo = new QPlainTextEdit(plContent);
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setFocusPolicy(Qt::ClickFocus);
    // The memo is made as high as its text, so a vertical bar has nothing to scroll.
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Other captions keep their lines unbroken, and a horizontal bar appears where one is too
    // long.
    memo->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    memo->setFont(fonts.value);
    Colour(memo, ValueColour(), ActivityLogBackColour());
    memo->setPlainText(value);
    // A label that is never shown measures the text with the memo's font and wrapping, at a width
    // 8 pixels less than the memo's.
    QLabel measure;
    measure.setFont(fonts.value);
    measure.setWordWrap(wrap);
    measure.setText(value);
    measure.setFixedWidth(qMax(20, width - 8));
    // If heightForWidth gives nothing above 0, the height of the size hint is used.
    const int height = measure.heightForWidth(measure.width()) > 0 ? measure.heightForWidth(measure.width())
                                                                  : measure.sizeHint().height();
    // The document's margin counts twice, above and below the text, with 2 pixels to spare.
    memo->setGeometry(16, FY, width, height + 2 * int(memo->document()->documentMargin()) + 2);
    memo->show();
    FValues.append(memo);
    FHasMemo = true;
    AddCopyButton(memo);
    FY += memo->height() + 10;
}

QLabel *TZelmoraSyncActivityLogObjectFrame::AddStatusIcon(const QString &name, QLabel *caption)
{
    auto *icon = new QLabel(plContent);
    // Stands 4 pixels after the caption, which must already have its final size. A caption 20
    // pixels high puts the 16 pixel icon 2 pixels below its top.
    icon->setGeometry(caption->geometry().right() + 1 + 4, caption->y() + (caption->height() - 16) / 2, 16, 16);
    LoadPictureByName(this, icon, name, false);
    icon->setProperty(PictureProperty, name);
    icon->show();
    FLabelImages.append(icon);
    return icon;
}

// Must run before FY moves on to the next row, because the link takes its height on the page from
// it. The result lets the caller work out where the next link starts.
QLabel *TZelmoraSyncActivityLogObjectFrame::AddLink(const QString &text, int x, const std::function<void()> &onClick,
                                                    const TFonts &fonts)
{
    auto *link = new QLabel(text, plContent);
    link->setTextFormat(Qt::PlainText);
    link->setFont(fonts.link);
    Colour(link, LinkColour());
    link->setCursor(Qt::PointingHandCursor);
    link->move(x, FY + 2);
    link->adjustSize();
    // A plain label has no click signal, so hover and click reach the header through its event
    // filter.
    link->installEventFilter(this);
    link->setProperty("activityHeaderLink", true);
    link->show();
    // The click runs in the event filter.
    link->setProperty("activityHeaderLinkIndex", int(FLinks.size()));
    // Link and action are appended together, right after the link stored the old list size as its
    // index.
    FLinks.append(link);
    FLinkActions.append(onClick);
    return link;
}

void TZelmoraSyncActivityLogObjectFrame::AddCopyButton(QWidget *control)
{
    // The button receives the surface colour as it is now, and a rebuild replaces it after a theme
    // change.
    FCopyPanels.append(AttachCopyButton(plContent, control, this, QColorToColor(ActivityLogBackColour())));
}

TCopyToClipboardButton *TZelmoraSyncActivityLogObjectFrame::CopyButtonOf(QWidget *control) const
{
    return AttachedCopyButton(control);
}

bool TZelmoraSyncActivityLogObjectFrame::eventFilter(QObject *watched, QEvent *event)
{
    auto *control = qobject_cast<QWidget *>(watched);
    const QEvent::Type type = event->type();
    // The property tells links from the other watched controls, whose events serve the copy
    // buttons further down.
    if (control && control->property("activityHeaderLink").toBool()) {
        auto *link = static_cast<QLabel *>(control);
        if (type == QEvent::Enter || type == QEvent::Leave) {
            QFont font = link->font();
            font.setUnderline(type == QEvent::Enter);
            link->setFont(font);
        } else if (type == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            const int index = link->property("activityHeaderLinkIndex").toInt();
            // The action may reload this header: run a copy.
            const std::function<void()> action = FLinkActions.value(index);
            // value() gives an empty function for an index outside the list, which the test skips.
            if (action)
                action();
            // Ends the event without touching the link again: if the action reloaded the header,
            // FreeRows has deleted it.
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    FollowPointerForCopyButton(watched, type);
    return QWidget::eventFilter(watched, event);
}

void TZelmoraSyncActivityLogObjectFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Passes over the resizes of a running build and those that change the height alone.
    // LoadObject notes the width it built for, so the same width does not build twice.
    if (FLoading || event->size().width() == FLastWidth)
        return;
    // Values span the width, and a memo's height follows it.
    if (FObject)
        LoadObject(FObject);
    else
        FLastWidth = width();
}
