/*
 * Shows a sheet of keyboard shortcuts as a card over a dimmed window. Actions are first grouped
 * into sections, which the constructor lays out once in up to two columns of measured labels;
 * later shows reuse that card. A static map keeps one overlay per form, built on first request and
 * moved along when the form changes windows. An event filter on the parent keeps the overlay as
 * large as the window. Closing by key, button or click goes through one request that a handler may
 * take over; otherwise the sheet hides and gives focus back.
 */
#include "ShortCutOverlay.h"
#include "Localization.h"

#include "DarkTheme.h"
#include "ImageCollections.h"
#include "ThemeColors.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// 96-DPI layout values.
constexpr int CardMargin = 24;     // free above and below the card
constexpr int Indent = 30;         // title and first column indent; space after the last column and each section
constexpr int TitleTop = 22;       // title top; also the space below it in the header
constexpr int ColumnGap = 60;      // between the columns; added to the title width for the card's width
constexpr int RowGap = 8;          // above each row; after the widest key
constexpr int KeyGap = 36;         // between the widest action and the key column
constexpr int SeparatorOffset = 4; // from a row's bottom to its line
constexpr int CloseSize = 16;

constexpr TColor OverlayColorDark = 0x151515;
constexpr TColor OverlayColorLight = 0x202020;
constexpr quint8 OverlayAlphaDark = 204;
constexpr quint8 OverlayAlphaLight = 51;
constexpr TColor TitleColorDark = 0xB0B0B0;
constexpr TColor TitleColorLight = 0x404040;
constexpr TColor SectionTitleColorDark = 0xDAAD3A;
constexpr TColor SeparatorColorDark = 0x505050;
constexpr TColor SeparatorColorLight = 0xEBEBEB;

// adjustSize settles the size at once, because the layout code reads width() and height() before
// anything is shown.
QLabel *sizedLabel(QWidget *parent, const QString &text, int pointSize, bool bold)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->adjustSize();
    return label;
}

// "&Open..." becomes "Open"; three dots are cut at the end only.
QString plainActionText(const QAction *action)
{
    QString text = action->text();
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    return text;
}

} // namespace

// Sections follow the order in which their categories are first met, and actions keep their list
// order inside them. Null actions and those without a shortcut or text are skipped before a
// section is made, so no section is empty. The sheet's Title is not set here.
TShortCutSheet ShortCutSheetOfActions(const QList<QAction *> &AActions,
                                      const std::function<QString(QAction *)> &ACategoryOf,
                                      const QString &AOtherTitle)
{
    TShortCutSheet sheet;
    for (QAction *action : AActions) {
        if (!action || action->shortcut().isEmpty() || action->text().isEmpty())
            continue;
        QString category = ACategoryOf ? ACategoryOf(action) : QString();
        if (category.isEmpty())
            category = AOtherTitle;
        auto section = std::find_if(sheet.Sections.begin(), sheet.Sections.end(),
                                    [&category](const TShortCutSection &s) { return s.Title == category; });
        if (section == sheet.Sections.end()) {
            sheet.Sections.append({category, {}});
            // Appending may move the list's storage, so the iterator is taken anew.
            section = sheet.Sections.end() - 1;
        }
        section->Shortcuts.append(
            {plainActionText(action), action->shortcut().toString(QKeySequence::NativeText)});
    }
    return sheet;
}

namespace {

QHash<const QWidget *, QPointer<TShortCutOverlay>> &formOverlays()
{
    static QHash<const QWidget *, QPointer<TShortCutOverlay>> overlays;
    return overlays;
}

} // namespace

// Null for an unknown form and also for one whose overlay was destroyed with its window, since the
// QPointer has then cleared itself.
TShortCutOverlay *FormShortCutOverlay(const QWidget *AForm)
{
    return formOverlays().value(AForm).data();
}

// ASheet, ADark and AScale count only when the overlay is built; a live one keeps its sheet, theme
// and scale and is just shown again. AForm must not be null.
TShortCutOverlay *ShowFormShortCutOverlay(QWidget *AForm, const std::function<TShortCutSheet()> &ASheet, bool ADark,
                                          std::function<int(int)> AScale)
{
    QWidget *host = AForm->window();
    TShortCutOverlay *overlay = FormShortCutOverlay(AForm);
    if (!overlay) {
        overlay = new TShortCutOverlay(host, ASheet ? ASheet() : TShortCutSheet(), ADark, std::move(AScale));
        overlay->setObjectName(QStringLiteral("FormShortCutOverlay"));
        // Also replaces an entry whose QPointer has gone null. The overlay is the context of the
        // connection below, so if it dies first the lambda is dropped and never uses a dead
        // pointer. The entry must go with the form, because a later form could get the same
        // address.
        formOverlays().insert(AForm, overlay);
        // Owned by the window even while it lies over another one.
        QObject::connect(AForm, &QObject::destroyed, overlay, [AForm, overlay] {
            formOverlays().remove(AForm);
            overlay->deleteLater();
        });
    }
    // The window may have been docked elsewhere since the sheet was built.
    if (overlay->parentWidget() != host) {
        // The filter moves with the parent, so that FitToParent follows the new window's resizes.
        // setParent also hides the overlay, which ShowOverParent undoes.
        if (QWidget *old = overlay->parentWidget())
            old->removeEventFilter(overlay);
        overlay->setParent(host);
        host->installEventFilter(overlay);
    }
    overlay->ShowOverParent();
    return overlay;
}

bool IsShortCutOverlayKey(const QKeyEvent *AEvent)
{
    // Masking drops flags such as the keypad one, which would spoil the exact comparisons.
    // Ctrl+Shift+"/" and Ctrl+"?" match; Ctrl+"/" alone does not, nor does a combination with Alt.
    const Qt::KeyboardModifiers mods =
        AEvent->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (AEvent->key() == Qt::Key_Slash)
        return mods == (Qt::ControlModifier | Qt::ShiftModifier);
    // "?" is the shifted "/": the keyboard may or may not report the Shift.
    return AEvent->key() == Qt::Key_Question &&
           (mods == (Qt::ControlModifier | Qt::ShiftModifier) || mods == Qt::ControlModifier);
}

// The order matters: the header is measured first, then BuildSections reports the right edge and
// height from which the content size, the card width and the close button's place follow. AScale
// turns 96-DPI values into pixels; when empty, they are used as they are.
TShortCutOverlay::TShortCutOverlay(QWidget *AParent, const TShortCutSheet &ASheet, bool ADark,
                                   std::function<int(int)> AScale)
    : TOverlayPanel(AParent), FScale(std::move(AScale)), FDark(ADark)
{
    setObjectName(QStringLiteral("ShortCutOverlay"));
    // An explicit hide keeps the overlay from appearing together with its parent.
    hide();
    setFocusPolicy(Qt::StrongFocus);
    SetColor(ADark ? OverlayColorDark : OverlayColorLight);
    SetAlpha(ADark ? OverlayAlphaDark : OverlayAlphaLight);
    const auto S = [this](int value) { return FScale ? FScale(value) : value; };
    const int SB = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);

    FCard = new QFrame(this);
    FCard->setObjectName(QStringLiteral("ShortCutContentPanel"));
    // A click on the card is not a click on the dimmed area.
    FCard->setAttribute(Qt::WA_NoMousePropagation);
    auto *cardLayout = new QVBoxLayout(FCard);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(0);

    FHeader = new QFrame(FCard);
    FHeader->setObjectName(QStringLiteral("ShortCutHeader"));
    FTitle = sizedLabel(FHeader, ASheet.Title, 11, true);
    FTitle->setObjectName(QStringLiteral("ShortCutTitle"));
    FTitle->move(S(Indent) + SB, S(TitleTop));
    FClose = new QToolButton(FHeader);
    FClose->setObjectName(QStringLiteral("ShortCutCloseButton"));
    FClose->setAutoRaise(true);
    FClose->setToolTip(Localization::rsAIChatClose);
    const TImageCollection *images = ImageCollection16x16();
    FClose->setIcon(CollectionIcon(images, images->IndexOf(ADark ? QStringLiteral("TB_Search_Close_DM")
                                                                 : QStringLiteral("TB_Search_Close"))));
    FClose->setIconSize(QSize(S(CloseSize), S(CloseSize)));
    // Keeps keyboard focus off the button, so that Escape and Enter go on reaching the overlay.
    FClose->setFocusPolicy(Qt::NoFocus);
    connect(FClose, &QToolButton::clicked, this, [this] { RequestClose(); });
    // At scale 1 a title 18 px high gives 22 + 18 + 22 = 62. A title lower than 16 px counts as
    // 16, to leave room for the close button.
    const int headerHeight = S(TitleTop) + qMax(FTitle->height(), S(CloseSize)) + S(TitleTop);
    FHeader->setFixedHeight(headerHeight);
    cardLayout->addWidget(FHeader);

    FScrollBox = new QScrollArea(FCard);
    FScrollBox->setObjectName(QStringLiteral("ShortCutScrollBox"));
    FScrollBox->setFrameShape(QFrame::NoFrame);
    FScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("ShortCutSections"));
    int rightEdge = 0;
    int columnHeight = 0;
    BuildSections(ASheet, content, rightEdge, columnHeight);
    // The card leaves room for the vertical scroll bar beside the columns,
    // so the content never needs to scroll sideways.
    content->setFixedSize(rightEdge + S(Indent), columnHeight);
    FScrollBox->setWidget(content);
    cardLayout->addWidget(FScrollBox, 1);

    // The height that needs no scrolling. FitToParent may grant less; the header is fixed, so the
    // scroll box gives way.
    FContentHeight = columnHeight + headerHeight;
    // The larger need wins. At scale 1, with a scroll bar of 17 and a title 200 wide at x = 47,
    // the header needs 60 + 200 + 94 = 354; columns ending at 675 need 675 + 17 + 30 = 722.
    FCardWidth = qMax(S(ColumnGap) + FTitle->width() + 2 * FTitle->x(), rightEdge + SB + S(Indent));
    FCard->resize(FCardWidth, FContentHeight);
    // Centred on the title but never above its top: a 12 px title would give 22 - 2 = 20, and qMax
    // keeps 22.
    FClose->setGeometry(FCardWidth - S(Indent) - SB - S(CloseSize),
                        qMax(FTitle->y(), FTitle->y() + (FTitle->height() - S(CloseSize)) / 2), S(CloseSize),
                        S(CloseSize));

    // The look: white card in the light theme, the dark palette otherwise.
    if (ADark) {
        SetControlColor(FHeader, DarkWindowColor);
        SetControlColor(FScrollBox->viewport(), DarkWindowColor);
        SetControlColor(content, DarkWindowColor);
        SetControlColor(FCard, DarkWindowColor);
        for (QLabel *label : content->findChildren<QLabel *>())
            if (label->property("ShortCutRole").toString() != QLatin1String("SectionTitle"))
                SetControlFontColor(label, DarkTextColor);
        ApplyDarkThemeToControl(FScrollBox);
        // The theme gives every label the text colour and every frame its
        // own; section titles keep their accent and the lines their grey.
        for (QLabel *label : content->findChildren<QLabel *>())
            if (label->property("ShortCutRole").toString() == QLatin1String("SectionTitle"))
                SetControlFontColor(label, SectionTitleColorDark);
        for (QFrame *line : content->findChildren<QFrame *>())
            if (line->property("ShortCutRole").toString() == QLatin1String("Separator"))
                SetControlColor(line, SeparatorColorDark);
    } else {
        for (QWidget *white : {static_cast<QWidget *>(FCard), FHeader, FScrollBox->viewport(), content})
            SetControlColor(white, clWhite);
    }
    SetControlFontColor(FTitle, ADark ? TitleColorDark : TitleColorLight);
    if (AParent)
        AParent->installEventFilter(this);
    // Needs FCard, FCardWidth and FContentHeight, so it comes last.
    FitToParent();
}

// Section s goes to column s mod 2, row s div 2. The widest action and key
// grow over both columns so that the key columns line up.
void TShortCutOverlay::BuildSections(const TShortCutSheet &ASheet, QWidget *AContent, int &ARightEdge,
                                     int &AColumnHeight)
{
    const auto S = [this](int value) { return FScale ? FScale(value) : value; };
    const int SB = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int count = int(ASheet.Sections.size());
    int maxAction = 0;
    int maxKey = 0;
    QList<QWidget *> panels;
    int previousRight = 0;
    for (int column = 0; column < 2 && column < count; ++column) {
        // At scale 1, with a scroll bar of 17 and the widest action and key 150 and 90, keys start
        // at 36 + 150 = 186 and the panel is 186 + 90 + 8 = 284 wide. The first column then spans
        // 47 to 331, and the second starts at 391.
        const int left = column == 0 ? S(Indent) + SB : S(ColumnGap) + previousRight;
        int top = 0;
        int width = 0;
        QList<QLabel *> keyLabels;
        QList<QWidget *> separators;
        for (int s = column; s < count; s += 2) {
            const TShortCutSection &section = ASheet.Sections.at(s);
            auto *panel = new QWidget(AContent);
            panel->setObjectName(QStringLiteral("ShortCutSection%1").arg(s));
            QLabel *title = sizedLabel(panel, section.Title, 9, true);
            // The constructor finds titles and lines by this property when it recolours them after
            // applying the dark theme.
            title->setProperty("ShortCutRole", QStringLiteral("SectionTitle"));
            if (FDark)
                SetControlFontColor(title, SectionTitleColorDark);
            else
                title->setForegroundRole(QPalette::Highlight);
            width = qMax(width, title->width());
            int y = title->height();
            for (int k = 0; k < section.Shortcuts.size(); ++k) {
                // With title and rows 15 px high, the first row starts at 15 + 8 = 23, its line
                // lies at 23 + 15 + 4 = 42 and the next row starts at 46, which puts the line
                // halfway down the gap.
                y += S(RowGap);
                QLabel *action = sizedLabel(panel, section.Shortcuts.at(k).first, 9, false);
                action->setProperty("ShortCutRole", QStringLiteral("Action"));
                action->move(0, y);
                maxAction = qMax(maxAction, action->width());
                QLabel *key = sizedLabel(panel, section.Shortcuts.at(k).second, 9, false);
                key->setProperty("ShortCutRole", QStringLiteral("Key"));
                // A provisional x: the key column's place is known only after the rows of this
                // column are measured. The separators start with no width for the same reason.
                key->move(0, y);
                keyLabels.append(key);
                maxKey = qMax(maxKey, key->width());
                const int rowHeight = qMax(action->height(), key->height());
                if (k < section.Shortcuts.size() - 1) {
                    auto *line = new QFrame(panel);
                    line->setProperty("ShortCutRole", QStringLiteral("Separator"));
                    line->setGeometry(0, y + rowHeight + S(SeparatorOffset), 0, 1);
                    SetControlColor(line, FDark ? SeparatorColorDark : SeparatorColorLight);
                    separators.append(line);
                }
                y += rowHeight;
            }
            panel->setGeometry(left, top, width, y + S(Indent));
            panels.append(panel);
            top = panel->y() + panel->height();
        }
        const int keyLeft = S(KeyGap) + maxAction;
        for (QLabel *key : keyLabels)
            key->move(keyLeft, key->y());
        // A section title wider than both columns of text sets the width instead.
        width = qMax(width, keyLeft + maxKey + S(RowGap));
        for (QWidget *panel : panels)
            panel->resize(width, panel->height());
        for (QWidget *line : separators)
            line->resize(width, 1);
        previousRight = left + width;
        ARightEdge = previousRight;
        AColumnHeight = qMax(AColumnHeight, top);
    }
    if (count == 0)
        ARightEdge = 0;
}

// The height is capped to keep the margin free: at scale 1, a card needing 900 in a parent 700
// high gets 652 and starts at 24. In a parent lower than both margins the difference is negative,
// hence the qMax with 0.
void TShortCutOverlay::FitToParent()
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    setGeometry(parent->rect());
    const auto S = [this](int value) { return FScale ? FScale(value) : value; };
    const int height = qMin(FContentHeight, parent->height() - 2 * S(CardMargin));
    FCard->setGeometry((width() - FCardWidth) / 2, (this->height() - height) / 2, FCardWidth, qMax(0, height));
    Invalidate();
}

void TShortCutOverlay::ShowOverParent()
{
    // Read before setFocus below changes it. Focus already inside the sheet is not kept as a place
    // to return to.
    QWidget *focus = QApplication::focusWidget();
    FPreviousFocus = focus && !isAncestorOf(focus) ? focus : nullptr;
    FitToParent();
    raise();
    show();
    setFocus(Qt::OtherFocusReason);
}

void TShortCutOverlay::HideAndRestoreFocus()
{
    hide();
    // Focus is given back after hiding, so that this choice outlasts any move Qt makes when the
    // focused widget vanishes. A widget hidden or disabled in the meantime is left alone.
    if (QWidget *previous = FPreviousFocus; previous && previous->isEnabled() && previous->isVisible())
        previous->setFocus(Qt::OtherFocusReason);
    FPreviousFocus = nullptr;
}

// The close button, the keys and a click on the dimmed area all end here. With a handler set,
// hiding is left to it.
void TShortCutOverlay::RequestClose()
{
    if (OnCloseRequest)
        OnCloseRequest();
    else
        HideAndRestoreFocus();
}

bool TShortCutOverlay::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == parent() && AEvent->type() == QEvent::Resize)
        FitToParent();
    return TOverlayPanel::eventFilter(AWatched, AEvent);
}

void TShortCutOverlay::keyPressEvent(QKeyEvent *AEvent)
{
    switch (AEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        AEvent->accept();
        RequestClose();
        return;
    // Qt offers a plain Tab to focusNextPrevChild first, so these cases catch combinations such as
    // Ctrl+Tab; accepting them keeps them from the parent.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: AEvent->accept(); return;
    default: TOverlayPanel::keyPressEvent(AEvent);
    }
}

void TShortCutOverlay::mousePressEvent(QMouseEvent *AEvent)
{
    // Keeps the press from travelling to the parent, and makes Qt send the matching release here.
    AEvent->accept();
}

void TShortCutOverlay::mouseReleaseEvent(QMouseEvent *AEvent)
{
    // Closing waits for the release, so dragging out of the overlay before letting go cancels it.
    if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint()))
        RequestClose();
}

bool TShortCutOverlay::focusNextPrevChild(bool ANext)
{
    // True tells Qt that the move is done. The default version in a child widget asks its parent,
    // so this covers the card's widgets too.
    Q_UNUSED(ANext);
    return true; // Tab stays on the sheet
}
