/*
 * Lets the user browse, filter, search and delete chats in two lists, one for chats and one for
 * search results. The mode lives in the frame: handlers here set FMode and then call the frame's
 * UpdateControls. Typing restarts a timer whose step filters the chats by name or, in the search
 * mode, starts a thread whose results return to ApplySearchResult. Rows carry plain pointers:
 * sessions are borrowed and looked up in the frame's list before use, while hits belong to their
 * rows and are freed with them.
 */
#include "AIAssistantChatListPanel.h"

#include "AIAssistantBarButton.h"
#include "AIAssistantChatMessagePanel.h"
#include "AIAssistantChatMessageValuePanel.h"
#include "AIAssistantChatRoutines.h"
#include "AIAssistantChatSessionPanel.h"
#include "AIAssistantFrame.h"
#include "CCZelmora.h"
#include "CMAIAssistantChatSession.h"
#include "CMOptions.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "TextHintMemo.h"
#include "ThemeColors.h"
#include "UIRoutines.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_Images.h"
#include "ZelmoraRoutines_Texts.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Item data of a row: its TRowKind, and a pointer stored as quintptr that is a session or a hit
// depending on that kind. Read the kind before casting the pointer.
constexpr int ChatKindRole = Qt::UserRole + 1;
constexpr int PointerRole = Qt::UserRole + 2;


// Turns Unix seconds into a day count in which 25569 is 1 January 1970: 43200 seconds give
// 25569.5, noon of that day. A stamp of zero or less gives an empty text, so no time is drawn.
QString RelativeTime(qint64 AUnixTime)
{
    return AUnixTime > 0 ? FormatRelativeTime(UTCToLocalTime(AUnixTime / 86400.0 + 25569.0)) : QString();
}

// A list that says so when it has nothing to show.
class TChatListWidget : public QListWidget
{
public:
    using QListWidget::QListWidget;
    // EmptyText is for a list without rows, FilteredText for a list whose rows are all hidden.
    QString EmptyText;
    QString FilteredText;

protected:
    void paintEvent(QPaintEvent *AEvent) override
    {
        QListWidget::paintEvent(AEvent);
        bool anyShown = false;
        for (int i = 0; i < count() && !anyShown; ++i)
            anyShown = !item(i)->isHidden();
        if (anyShown)
            return;
        // A scroll area's content is painted on its viewport, so the painter has to be opened
        // there and not on the list itself.
        QPainter painter(viewport());
        QFont font = painter.font();
        font.setPointSize(10);
        painter.setFont(font);
        painter.setPen(QColor(172, 172, 172));
        painter.drawText(viewport()->rect(), Qt::AlignCenter, count() == 0 ? EmptyText : FilteredText);
    }
};

// Draws the whole row: a session, a message hit or a header.
class TChatRowDelegate : public QStyledItemDelegate
{
public:
    // The delegate keeps no copy of the mode or the search text; it asks the panel on each paint,
    // so a repaint is enough after either changes. ASearch says which of the two lists it serves.
    TChatRowDelegate(TAIAssistantChatListPanel *APanel, bool ASearch)
        : QStyledItemDelegate(APanel), FPanel(APanel), FSearch(ASearch)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &AIndex) const override
    {
        const int kind = AIndex.data(ChatKindRole).toInt();
        // At a scale factor of 1.5 a header is 54 pixels high and the other rows 84.
        return QSize(10, S(kind == TAIAssistantChatListPanel::rkHeader ? 36 : 56));
    }

    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        APainter->save();
        const int kind = AIndex.data(ChatKindRole).toInt();
        const QRect cell = AOption.rect;
        const bool dark = DarkThemeChosen();
        const QColor text = dark ? QColor(240, 240, 240) : AOption.palette.color(QPalette::Text);
        const bool checked = AIndex.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // Check boxes belong to the chat list in its edit mode; the result list never shows them.
        const bool manage = !FSearch && FPanel->Frame()->Mode() == afmChatListManage;
        // A factor of 100 leaves the highlight colour as it is, so checked rows get the full
        // colour and rows under the mouse a paler one. Checked wins when both apply.
        if (checked || (AOption.state & QStyle::State_MouseOver))
            APainter->fillRect(cell, AOption.palette.color(QPalette::Highlight).lighter(checked ? 100 : 160));
        const QString search = FSearch ? FPanel->SearchText() : QString();
        const int pad = S(8);
        // The area for the content: at scale 1 a row of 56 pixels leaves 40 for two lines of text,
        // with 12 free at the right.
        QRect work = cell.adjusted(0, pad, -S(12), -pad);
        if (manage) {
            // The theme's own check box: the style's is a dark square on the
            // dark list.
            DrawCheckBoxImage(*APainter, QRect(cell.left() + pad / 2, cell.center().y() - S(8), S(16), S(16)),
                              checked, true, AOption.state & QStyle::State_MouseOver,
                              int(std::lround(96 * ControlScaleFactor(FPanel))));
            // At scale 1 the check box covers pixels 4 to 20 and the content starts at 24.
            work.setLeft(work.left() + pad + S(16));
        }
        if (kind == TAIAssistantChatListPanel::rkHeader) {
            QFont font = APainter->font();
            font.setPointSize(font.pointSize() + 2);
            APainter->setFont(font);
            APainter->setPen(text);
            APainter->drawText(cell.adjusted(pad, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                               AIndex.data(Qt::DisplayRole).toString());
        } else if (kind == TAIAssistantChatListPanel::rkSession) {
            auto *session = reinterpret_cast<TCMAIAssistantChatSession *>(AIndex.data(PointerRole).value<quintptr>());
            // The pointer is only compared with the frame's list until it is known to be there. A
            // row whose session has gone is left blank instead of being read.
            if (FPanel->Frame()->SessionList().contains(session))
                DrawSession(APainter, session, work, search, text, dark);
        } else if (kind == TAIAssistantChatListPanel::rkHit) {
            DrawHit(APainter, reinterpret_cast<void *>(AIndex.data(PointerRole).value<quintptr>()), work, search, text,
                    dark);
        }
        if (FSearch && kind != TAIAssistantChatListPanel::rkHeader) {
            APainter->setPen(dark ? QColor(70, 70, 70) : QColor(225, 225, 225));
            APainter->drawLine(0, cell.bottom(), cell.right(), cell.bottom());
        }
        APainter->restore();
    }

    // A click on a row, its check box included, toggles the row through the
    // list's click handler; the style's own check handling would toggle the
    // same row a second time and so undo the click.
    bool editorEvent(QEvent *, QAbstractItemModel *, const QStyleOptionViewItem &, const QModelIndex &) override
    {
        return false;
    }

private:
    int S(int AValue) const { return int(std::lround(AValue * ControlScaleFactor(FPanel))); }

    QImage Picture(const QString &AName) const
    {
        // Painting asks for the same few pictures again and again, so each name is loaded once.
        // Whatever the load leaves in the image is kept, a null image included; callers test for
        // null and then draw the row without a picture.
        if (!FPictures.contains(AName)) {
            QImage image;
            TImageLoadFunctions::LoadImageFromResourceName(FPanel, &image, AName, false, false);
            FPictures.insert(AName, image);
        }
        return FPictures.value(AName);
    }

    // Draws AText from ALeft in pieces, the matches of ASearch marked.
    void DrawMarked(QPainter *APainter, const QRect &ARect, int AFlags, const QString &AText, const QString &ASearch,
                    const QColor &AColor, const QColor &AMarkColor, bool ADark) const
    {
        const QFontMetrics metrics(APainter->font());
        // The text is shortened before the matches are looked for, so the ranges refer to what is
        // really drawn. A match that falls behind the ellipsis is not marked.
        const QString shown = metrics.elidedText(AText, Qt::ElideRight, ARect.width());
        int x = ARect.left();
        int at = 0;
        const QColor mark = ADark ? QColor(153, 153, 0) : QColor(Qt::yellow);
        // Draws one piece at x and moves x on by the piece's full width. The rectangle is cut at
        // the right edge, and once x has reached that edge further pieces are skipped.
        auto piece = [&](const QString &APiece, bool AMarked) {
            if (APiece.isEmpty() || x >= ARect.right())
                return;
            const int w = metrics.horizontalAdvance(APiece);
            const QRect r(x, ARect.top(), qMin(w, ARect.right() - x), ARect.height());
            const QRect bounds = metrics.boundingRect(r, AFlags, APiece);
            // The mark takes its height from the text's bounds, because ARect may span both lines
            // of a row. It is filled before the text, which would otherwise be covered.
            if (AMarked)
                APainter->fillRect(QRect(r.left(), bounds.top(), r.width(), bounds.height()), mark);
            APainter->setPen(AMarked ? AMarkColor : AColor);
            APainter->drawText(r, AFlags | Qt::TextSingleLine, APiece);
            x += w;
        };
        // For "abcabc" and the search "bc" the ranges are (1,2) and (4,2): "a" is drawn plain,
        // "bc" marked, "a" plain, "bc" marked, and the empty rest is skipped.
        for (const QPair<int, int> &match : TAIAssistantChatListPanel::MatchRanges(shown, ASearch)) {
            piece(shown.mid(at, match.first - at), false);
            piece(shown.mid(match.first, match.second), true);
            at = match.first + match.second;
        }
        piece(shown.mid(at), false);
    }

    // Draws the time at the upper right and returns its left edge, so that the caller can end the
    // title before it. An empty time takes no width and returns the right edge. The font set on
    // the painter counts, so set it before the call.
    int DrawTime(QPainter *APainter, const QRect &AWork, qint64 AUnixTime) const
    {
        const QString time = RelativeTime(AUnixTime);
        const int left = qMax(AWork.left(), AWork.right() - QFontMetrics(APainter->font()).horizontalAdvance(time));
        APainter->setPen(QColor(Qt::gray));
        APainter->drawText(QRect(left, AWork.top(), AWork.right() - left, AWork.height()),
                           Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, time);
        return left;
    }

    void DrawSession(QPainter *APainter, TCMAIAssistantChatSession *ASession, QRect AWork, const QString &ASearch,
                     const QColor &AText, bool ADark) const
    {
        const int pad = S(8);
        const QImage picture =
            Picture(ObtainAIProviderLargeIconName(ObtainSessionConfigProvider(ASession->Config_Cache)));
        if (!picture.isNull()) {
            // A picture's size is in device pixels while the painter works in logical ones: 64
            // pixels at a ratio of 2 take up 32.
            const QSize size = picture.size() / picture.devicePixelRatio();
            APainter->drawImage(QRect(QPoint(AWork.left(), AWork.center().y() - size.height() / 2), size), picture);
            // AWork is a copy, so moving its left edge past the picture affects just this row's
            // texts.
            AWork.setLeft(AWork.left() + size.width() + pad);
        }
        const int timeLeft = DrawTime(APainter, AWork, ASession->ModifiedUnixTimestamp_Cache);
        DrawMarked(APainter, QRect(AWork.left(), AWork.top(), timeLeft - pad - AWork.left(), AWork.height()),
                   Qt::AlignLeft | Qt::AlignTop, ASession->Name_Cache, ASearch, AText, AText, ADark);
        const QString preview = FPanel->Frame()->SessionPreview(ASession);
        if (!preview.isEmpty()) {
            APainter->setPen(QColor(Qt::gray));
            // Line breaks and runs of spaces are folded into single spaces, since the preview has
            // one line.
            const QString line = preview.simplified();
            APainter->drawText(AWork, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                               QFontMetrics(APainter->font()).elidedText(line, Qt::ElideRight, AWork.width()));
        }
    }

    void DrawHit(QPainter *APainter, void *AHit, QRect AWork, const QString &ASearch, const QColor &AText,
                 bool ADark) const
    {
        TCCZelmora *facade = CoreFacade;
        void *map = AHit ? facade->variantAsMap(AHit) : nullptr;
        // A hit is a variant of the core library holding a map. A value that is no map, an unknown
        // session or an empty message leaves the row blank.
        if (!map)
            return;
        void *sessionValue = facade->variantMapGet(map, QStringLiteral("session"));
        // The hit refers to its session by handle, not by the object the frame uses;
        // SessionByHandle makes that link and its result may be null.
        void *handle = sessionValue ? facade->variantAsWeakPointer(sessionValue) : nullptr;
        const QString message = facade->variantMapGetString(map, QStringLiteral("raw_message"));
        TCMAIAssistantChatSession *session = FPanel->Frame()->SessionByHandle(handle);
        if (!handle || message.isEmpty() || !session)
            return;
        const int pad = S(8);
        const int timeLeft =
            DrawTime(APainter, AWork, facade->variantMapGetInt64(map, QStringLiteral("unix_timestamp")));
        QFont font = APainter->font();
        QFont bigger = font;
        bigger.setPointSize(font.pointSize() + 1);
        APainter->setFont(bigger);
        APainter->setPen(AText);
        APainter->drawText(QRect(AWork.left(), AWork.top(), timeLeft - pad - AWork.left(), AWork.height()),
                           Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                           QFontMetrics(bigger).elidedText(session->Name_Cache, Qt::ElideRight,
                                                           qMax(0, timeLeft - pad - AWork.left())));
        // The title was drawn one point larger. The normal font is restored before the message
        // line, whose measurements below are made with it.
        APainter->setFont(font);
        if (facade->variantMapGetInt(map, QStringLiteral("message_type_id")) == 3) {
            const QImage picture = Picture(ObtainAIProviderIconName(facade->variantMapGetInt(map, QStringLiteral("config_provider"))));
            if (!picture.isNull()) {
                const QSize size = picture.size() / picture.devicePixelRatio();
                APainter->drawImage(QRect(QPoint(AWork.left(), AWork.bottom() - size.height()), size), picture);
                // The text starts half a pad behind the icon: with a width of 16 and a pad of 8
                // the left edge moves by 12 + 8 = 20.
                AWork.setLeft(AWork.left() + (size.width() + pad) / 2 + size.width() / 2);
            }
        }
        // The hit's line: the part around the first match, so the match shows.
        QString line = QString(message).replace(QLatin1Char('\n'), QLatin1Char(' '));
        const int found = ASearch.isEmpty() ? -1 : line.indexOf(ASearch, 0, Qt::CaseInsensitive);
        // A rough count of the characters that fit, from the average width. The test avoids a
        // division by zero.
        const int room = QFontMetrics(font).averageCharWidth() > 0 ? AWork.width() / QFontMetrics(font).averageCharWidth() : 0;
        // With room for 50 characters and a match at 60, which is beyond 25, the line is cut to
        // start at 60 - 12 = 48 behind an ellipsis. A match at 20 leaves the line whole.
        if (found > room / 2)
            line = QStringLiteral("\u2026") + line.mid(found - room / 4);
        DrawMarked(APainter, AWork, Qt::AlignLeft | Qt::AlignBottom, line, ASearch, QColor(Qt::gray),
                   ADark ? QColor(240, 240, 240) : QColor(Qt::gray), ADark);
    }

    TAIAssistantChatListPanel *FPanel;
    bool FSearch;
    // Mutable because the paint methods are const and still fill this cache.
    mutable QHash<QString, QImage> FPictures;
};

// A plain label has no click signal; the panel's eventFilter supplies the click and the underline
// for labels made here.
QLabel *LinkLabel(QWidget *AParent, const QString &AText)
{
    auto *label = new QLabel(AText, AParent);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

// The search bar is built first and goes into the frame, not into this layout. The strip and the
// lists follow in the order in which they stand from top to bottom.
TAIAssistantChatListPanel::TAIAssistantChatListPanel(TAIAssistantFrame *AFrame, QWidget *AParent)
    : QWidget(AParent), FFrame(AFrame)
{
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildSearchBar(AFrame);
    BuildListTop(layout);
    BuildLists(layout);
    BuildListMenu();
}

// The search bar stands in the frame's top strip in place of the chat bar.
void TAIAssistantChatListPanel::BuildSearchBar(TAIAssistantFrame *AFrame)
{
    plChatSearchBar = new QWidget(AFrame);
    auto *barLayout = new QHBoxLayout(plChatSearchBar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    btChatSearchBarClose =
        new TAIAssistantBarButton(plChatSearchBar, Localization::rsAIChatClose, QStringLiteral("\u2190"));
    beChatSearchBar = new QLineEdit(plChatSearchBar);
    beChatSearchBar->setPlaceholderText(Localization::rsAIChatSearch);
    beChatSearchBar->setClearButtonEnabled(true);
    // Lets SearchEditKey see Escape before the line edit does.
    beChatSearchBar->installEventFilter(this);
    btChatSearchBarNew = new TAIAssistantBarButton(plChatSearchBar, Localization::rsAIChatNewChat, QStringLiteral("+"));
    barLayout->addWidget(btChatSearchBarClose);
    barLayout->addWidget(beChatSearchBar, 1);
    barLayout->addWidget(btChatSearchBarNew);
    connect(btChatSearchBarClose, &QToolButton::clicked, this, [this] { CloseSearchBar(); });
    connect(btChatSearchBarNew, &QToolButton::clicked, this, [this] { FFrame->NewChat(); });

    tiChatSearch = new QTimer(this);
    // Each change of the text restarts the 300 ms, so keys typed at 0, 200 and 400 ms lead to one
    // search at 700 ms.
    tiChatSearch->setSingleShot(true);
    tiChatSearch->setInterval(300);
    connect(tiChatSearch, &QTimer::timeout, this, [this] { SearchTimerStep(); });
    // QTimer::start also has a form that takes an interval; the overload without arguments is
    // chosen so that the signal's text is dropped.
    connect(beChatSearchBar, &QLineEdit::textChanged, tiChatSearch, qOverload<>(&QTimer::start));
    // The clear button empties the box: that takes effect at once.
    connect(beChatSearchBar, &QLineEdit::textEdited, this, [this](const QString &AText) {
        if (AText.isEmpty())
            SearchTimerStep();
    });
}

// The strip over the list: Edit, Done, Select All, Unselect All and Delete.
void TAIAssistantChatListPanel::BuildListTop(QVBoxLayout *layout)
{
    plChatListTop = new QWidget(this);
    auto *topLayout = new QHBoxLayout(plChatListTop);
    topLayout->setContentsMargins(8, 4, 8, 4);
    laChatListEdit = LinkLabel(plChatListTop, Localization::rsAIChatEdit);
    laChatListDone = LinkLabel(plChatListTop, Localization::rsAIChatDone);
    laChatListSelectAll = LinkLabel(plChatListTop, Localization::rsAIChatSelectAll);
    laChatListUnselectAll = LinkLabel(plChatListTop, Localization::rsAIChatUnselectAll);
    imgChatListDelete = LinkLabel(plChatListTop, QString());
    laChatListDelete = LinkLabel(plChatListTop, Localization::rsAIChatDelete);
    topLayout->addWidget(laChatListEdit);
    topLayout->addWidget(laChatListDone);
    topLayout->addWidget(laChatListSelectAll);
    topLayout->addWidget(laChatListUnselectAll);
    topLayout->addStretch(1);
    topLayout->addWidget(imgChatListDelete);
    topLayout->addWidget(laChatListDelete);
    for (QLabel *label : {laChatListEdit, laChatListDone, laChatListSelectAll, laChatListUnselectAll,
                          imgChatListDelete, laChatListDelete})
        label->installEventFilter(this);
    layout->addWidget(plChatListTop);
}

// The chat list and the list of search results, one shown at a time.
void TAIAssistantChatListPanel::BuildLists(QVBoxLayout *layout)
{
    auto *chatList = new TChatListWidget(this);
    chatList->EmptyText = Localization::rsAIChatNoItems;
    chatList->FilteredText = Localization::rsAIChatNoItemsFound;
    vtChatList = chatList;
    auto *searchList = new TChatListWidget(this);
    searchList->EmptyText = Localization::rsAIChatNoItemsFound;
    searchList->FilteredText = Localization::rsAIChatNoItemsFound;
    vtChatSearch = searchList;
    for (QListWidget *list : {vtChatList, vtChatSearch}) {
        list->setFrameShape(QFrame::NoFrame);
        list->setMouseTracking(true);
        // Qt's own selection is off because the edit mode selects through each row's check state.
        list->setSelectionMode(QAbstractItemView::NoSelection);
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        // Both list members must be assigned before this loop, as the comparison tells the
        // delegate which list it draws.
        list->setItemDelegate(new TChatRowDelegate(this, list == vtChatSearch));
        list->installEventFilter(this);
        layout->addWidget(list, 1);
    }
    connect(vtChatList, &QListWidget::itemClicked, this, &TAIAssistantChatListPanel::ChatListClicked);
    connect(vtChatSearch, &QListWidget::itemClicked, this, &TAIAssistantChatListPanel::SearchListClicked);
    vtChatList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vtChatList, &QWidget::customContextMenuRequested, this, &TAIAssistantChatListPanel::ChatListMenu);
}

void TAIAssistantChatListPanel::BuildListMenu()
{
    pmChatList = new QMenu(this);
    miChatListDelete = pmChatList->addAction(Localization::rsAIChatDeleteChat);
    miChatListRename = pmChatList->addAction(Localization::rsAIChatRenameChat + QStringLiteral("..."));
    miChatListSelectAll = pmChatList->addAction(Localization::rsAIChatSelectAll);
    miChatListUnselectAll = pmChatList->addAction(Localization::rsAIChatUnselectAll);
    miChatListInvertSelection = pmChatList->addAction(Localization::rsAIChatInvertSelection);
    // The menu's exec sends this signal before it returns, so FMenuRow is still the row that was
    // clicked. RowSession gives null if that row's session has gone, and nothing happens.
    connect(miChatListDelete, &QAction::triggered, this, [this] {
        if (TCMAIAssistantChatSession *session = RowSession(FMenuRow))
            FFrame->DeleteSession(session);
    });
    connect(miChatListRename, &QAction::triggered, this, [this] {
        if (TCMAIAssistantChatSession *session = RowSession(FMenuRow))
            FFrame->RenameSession(session);
    });
    connect(miChatListSelectAll, &QAction::triggered, this, [this] { SelectAll(true); });
    connect(miChatListUnselectAll, &QAction::triggered, this, [this] { SelectAll(false); });
    connect(miChatListInvertSelection, &QAction::triggered, this, [this] { InvertSelection(); });
    ShowListMenuEntries(false, false);
}

// The list widget deletes its items but knows nothing of the core library's variants behind the
// hit rows, so these are released here.
TAIAssistantChatListPanel::~TAIAssistantChatListPanel() { ClearSearchRows(); }

int TAIAssistantChatListPanel::S(int AValue) const { return int(std::lround(AValue * ControlScaleFactor(this))); }

QString TAIAssistantChatListPanel::SearchText() const { return beChatSearchBar->text(); }

void TAIAssistantChatListPanel::ApplyTheme()
{
    const bool dark = DarkThemeChosen();
    const TColor back = dark ? 0x1E1E1E : clWindow;
    for (QWidget *widget : {static_cast<QWidget *>(this), plChatListTop, static_cast<QWidget *>(vtChatList),
                            static_cast<QWidget *>(vtChatSearch), plChatSearchBar})
        SetControlColor(widget, back);
    // The rows are drawn on the viewport, a widget of its own that needs the colour as well.
    for (QListWidget *list : {vtChatList, vtChatSearch})
        SetControlColor(list->viewport(), back);
    SetControlColor(beChatSearchBar, dark ? 0x282828 : clWindow);
    SetControlFontColor(beChatSearchBar, dark ? 0xF0F0F0 : clWindowText);
    for (QLabel *label :
         {laChatListEdit, laChatListDone, laChatListSelectAll, laChatListUnselectAll, laChatListDelete})
        SetControlFontColor(label, dark ? 0xF0F0F0 : clWindowText);
}

void TAIAssistantChatListPanel::PrepareShow()
{
    btChatSearchBarClose->setFixedSize(S(24), S(24));
    btChatSearchBarNew->setFixedSize(S(24), S(24));
    beChatSearchBar->setFixedHeight(S(24));
    TImageLoadFunctions::LoadImageFromResourceName(this, btChatSearchBarNew, QStringLiteral("AI_NEW"), false, true);
    TImageLoadFunctions::LoadImageFromImageList(il16x16, this, btChatSearchBarClose, 664, true);
    // The arrow and the plus sign set in BuildSearchBar serve as fallback: the text goes only when
    // an icon was loaded.
    for (QToolButton *button : {btChatSearchBarNew, btChatSearchBarClose})
        if (!button->icon().isNull())
            button->setText(QString());
    QIcon picture;
    TImageLoadFunctions::LoadImageFromImageList(il16x16, this, &picture, 566, false);
    // Kept at full strength as the source from which UpdateChatListBar draws the normal or the
    // half transparent picture.
    FDeletePicture = picture.pixmap(S(16), S(16));
    imgChatListDelete->setFixedWidth(S(16) + S(4));
}

TAIAssistantChatListPanel::TRowKind TAIAssistantChatListPanel::RowKind(QListWidgetItem *AItem)
{
    return AItem ? TRowKind(AItem->data(ChatKindRole).toInt()) : TRowKind(0);
}

// The way from a row to its session: null for no row, for a row of another kind and for a session
// the frame no longer lists. The pointer is compared, not followed, so a stale row does no harm.
TCMAIAssistantChatSession *TAIAssistantChatListPanel::RowSession(QListWidgetItem *AItem) const
{
    if (!AItem || AItem->data(ChatKindRole).toInt() != rkSession)
        return nullptr;
    auto *session = reinterpret_cast<TCMAIAssistantChatSession *>(AItem->data(PointerRole).value<quintptr>());
    return FFrame->SessionList().contains(session) ? session : nullptr;
}

// Returns the hit without handing it over; the row stays its owner until RemoveSearchRow.
void *TAIAssistantChatListPanel::RowHit(QListWidgetItem *AItem) const
{
    if (!AItem || AItem->data(ChatKindRole).toInt() != rkHit)
        return nullptr;
    return reinterpret_cast<void *>(AItem->data(PointerRole).value<quintptr>());
}

// ------------------------------------------------------------ session list

void TAIAssistantChatListPanel::UpdateVtChatList()
{
    const QList<TCMAIAssistantChatSession *> &sessions = FFrame->SessionList();
    vtChatList->setUpdatesEnabled(false);
    QList<TCMAIAssistantChatSession *> present;
    // Runs backwards because taking a row moves the later ones up. A taken item belongs to the
    // caller, so it is deleted here. Rows of sessions that remain are kept, and with them their
    // check marks.
    for (int i = vtChatList->count() - 1; i >= 0; --i) {
        auto *session =
            reinterpret_cast<TCMAIAssistantChatSession *>(vtChatList->item(i)->data(PointerRole).value<quintptr>());
        if (sessions.contains(session))
            present << session;
        else
            delete vtChatList->takeItem(i);
    }
    for (TCMAIAssistantChatSession *session : sessions) {
        if (present.contains(session))
            continue;
        auto *item = new QListWidgetItem(vtChatList);
        item->setData(ChatKindRole, int(rkSession));
        item->setData(PointerRole, QVariant::fromValue(reinterpret_cast<quintptr>(session)));
        item->setData(Qt::CheckStateRole, int(Qt::Unchecked));
    }
    // The rows follow the order of the session list.
    QList<QListWidgetItem *> rows;
    // The items are taken out, sorted and put back as the same objects, so their data survives the
    // reordering.
    while (vtChatList->count() > 0)
        rows << vtChatList->takeItem(0);
    // Each remaining row has its session in the list, as strangers were removed above, so indexOf
    // gives a distinct position for every row and the order is well defined.
    std::sort(rows.begin(), rows.end(), [&](QListWidgetItem *A, QListWidgetItem *B) {
        return sessions.indexOf(reinterpret_cast<TCMAIAssistantChatSession *>(A->data(PointerRole).value<quintptr>())) <
               sessions.indexOf(reinterpret_cast<TCMAIAssistantChatSession *>(B->data(PointerRole).value<quintptr>()));
    });
    for (QListWidgetItem *row : std::as_const(rows))
        vtChatList->addItem(row);
    // Being hidden is a property of the view's row and not of the item, so rows that were put back
    // show again until the filter has run.
    FilterVtChatList();
    vtChatList->setUpdatesEnabled(true);

    // Old search results stay on screen while a new search runs; their
    // session rows must not outlive the sessions.
    for (int i = vtChatSearch->count() - 1; i >= 0; --i) {
        QListWidgetItem *item = vtChatSearch->item(i);
        if (item->data(ChatKindRole).toInt() == rkSession && !RowSession(item))
            RemoveSearchRow(i);
    }
    UpdateChatListBar();
}

void TAIAssistantChatListPanel::FilterVtChatList()
{
    // In the search mode the text belongs to the result list, and the chat list behind it stays
    // unfiltered. In the other modes the text filters chats by name, ignoring case, and an empty
    // text lets all of them through.
    const QString filter = FFrame->Mode() == afmChatSearch ? QString() : beChatSearchBar->text();
    vtChatList->setUpdatesEnabled(false);
    for (int i = 0; i < vtChatList->count(); ++i) {
        QListWidgetItem *item = vtChatList->item(i);
        TCMAIAssistantChatSession *session = RowSession(item);
        item->setHidden(!session ||
                        (!filter.isEmpty() && !session->Name_Cache.contains(filter, Qt::CaseInsensitive)));
    }
    vtChatList->setUpdatesEnabled(true);
    vtChatList->viewport()->update();
}

// Goes by the check state alone, so checked rows that are hidden are returned too. Rows whose
// session has gone are left out.
QList<TCMAIAssistantChatSession *> TAIAssistantChatListPanel::CheckedSessions() const
{
    QList<TCMAIAssistantChatSession *> checked;
    for (int i = 0; i < vtChatList->count(); ++i)
        if (vtChatList->item(i)->data(Qt::CheckStateRole).toInt() == Qt::Checked)
            if (TCMAIAssistantChatSession *session = RowSession(vtChatList->item(i)))
                checked << session;
    return checked;
}

// Rows hidden by the filter keep their state, so "Select All" means all rows in view. The bar is
// updated afterwards because its links depend on the number of checked rows.
void TAIAssistantChatListPanel::SelectAll(bool AChecked)
{
    if (FFrame->Mode() != afmChatListManage)
        return;
    vtChatList->setUpdatesEnabled(false);
    for (int i = 0; i < vtChatList->count(); ++i)
        if (!vtChatList->item(i)->isHidden())
            vtChatList->item(i)->setData(Qt::CheckStateRole, int(AChecked ? Qt::Checked : Qt::Unchecked));
    vtChatList->setUpdatesEnabled(true);
    UpdateChatListBar();
}

void TAIAssistantChatListPanel::InvertSelection()
{
    if (FFrame->Mode() != afmChatListManage)
        return;
    vtChatList->setUpdatesEnabled(false);
    for (int i = 0; i < vtChatList->count(); ++i) {
        QListWidgetItem *item = vtChatList->item(i);
        item->setData(Qt::CheckStateRole,
                      int(item->data(Qt::CheckStateRole).toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked));
    }
    vtChatList->setUpdatesEnabled(true);
    UpdateChatListBar();
}

// One chat is named in the question, several are counted: three names put "3" in place of "%d".
// The list must not be empty.
QString TAIAssistantChatListPanel::DeleteConfirmText(const QStringList &ANames)
{
    if (ANames.size() == 1)
        return QString(Localization::rsAIChatDeleteConfirm).replace(QStringLiteral("%s"), ANames.first());
    return QString(Localization::rsAIChatDeleteSelected).replace(QStringLiteral("%d"), QString::number(ANames.size()));
}

void TAIAssistantChatListPanel::DeleteChecked()
{
    // Hidden rows count too: the filter cannot change while rows are checked.
    const QList<TCMAIAssistantChatSession *> sessions = CheckedSessions();
    if (sessions.isEmpty())
        return;
    QStringList names;
    for (TCMAIAssistantChatSession *session : sessions)
        names << session->Name_Cache;
    // ConfirmDelete answers 1 for yes; any other answer leaves the chats and their check marks
    // alone.
    if (ConfirmDelete(DeleteConfirmText(names)) == 1)
        FFrame->DeleteSessions(sessions);
}

void TAIAssistantChatListPanel::UpdateChatListBar()
{
    const TAIAssistantFrameMode mode = FFrame->Mode();
    const bool manage = mode == afmChatListManage;
    // Check marks exist only in the edit mode. They are cleared before the count below, so outside
    // that mode the count is 0 and the search box is enabled again.
    if (!manage) {
        for (int i = 0; i < vtChatList->count(); ++i)
            vtChatList->item(i)->setData(Qt::CheckStateRole, int(Qt::Unchecked));
    }
    const qsizetype checked = CheckedSessions().size();
    laChatListDelete->setVisible(manage);
    laChatListDelete->setEnabled(checked > 0);
    imgChatListDelete->setVisible(manage && !FDeletePicture.isNull());
    imgChatListDelete->setEnabled(checked > 0);
    if (!FDeletePicture.isNull()) {
        // A disabled delete shows its picture half transparent.
        QPixmap shown(FDeletePicture.size());
        // The ratio is set before painting starts, so that the picture, drawn at 0,0 in logical
        // pixels, fills the copy exactly.
        shown.setDevicePixelRatio(FDeletePicture.devicePixelRatio());
        shown.fill(Qt::transparent);
        QPainter painter(&shown);
        painter.setOpacity(checked > 0 ? 1.0 : 127 / 255.0);
        painter.drawPixmap(0, 0, FDeletePicture);
        // The painter must let go of the pixmap before the label takes it.
        painter.end();
        imgChatListDelete->setPixmap(shown);
    }
    laChatListEdit->setVisible(mode == afmChatList);
    laChatListDone->setVisible(manage);
    // The two links take turns: with 5 rows and 3 checked "Select All" shows, with all 5 checked
    // "Unselect All".
    laChatListSelectAll->setVisible(manage && checked < vtChatList->count());
    // Asks relative to the strip, because isVisible is false for any child of a hidden strip, and
    // the strip itself is shown only further down.
    laChatListUnselectAll->setVisible(manage && !laChatListSelectAll->isVisibleTo(plChatListTop));
    const bool closeShown = mode == afmChatList || mode == afmChatSearch;
    btChatSearchBarClose->setVisible(closeShown);
    btChatSearchBarNew->setVisible(closeShown);
    btChatSearchBarNew->setEnabled(ZelmoraOptions.AIAssistantEnable && !FFrame->Preparing() &&
                                   !VisibleAIAssistantConfigs.isEmpty());
    // Locked while rows are checked, which keeps the filter from changing under them;
    // DeleteChecked relies on that. ChatListKey also tests this state before it passes typed keys
    // to the box.
    beChatSearchBar->setEnabled(checked == 0);
    vtChatList->setVisible(mode == afmChatList || manage);
    plChatListTop->setVisible(mode == afmChatList || manage);
    vtChatSearch->setVisible(mode == afmChatSearch);
    vtChatList->viewport()->update();
}

void TAIAssistantChatListPanel::SetMode(int AMode)
{
    FFrame->FMode = TAIAssistantFrameMode(AMode);
    FFrame->UpdateControls();
}

void TAIAssistantChatListPanel::DoneClick()
{
    ClearChatSearch();
    SetMode(afmChatList);
}

// If a search is on, clearing the text first takes the mode back to the chat list, and then
// SetMode goes on to the chat. The input box gets the focus only if it can be typed in.
void TAIAssistantChatListPanel::CloseSearchBar()
{
    ClearChatSearch();
    SetMode(afmChat);
    if (TAIAssistantChatSessionPanel *panel = FFrame->SessionPanel())
        if (panel->isVisible() && panel->InputMemo()->isEnabled())
            panel->InputMemo()->setFocus();
}

// Serves mouse clicks and the keys passed on by ChatListKey. In the list mode a row opens its
// chat; in the edit mode it toggles its check mark. In other modes nothing happens.
void TAIAssistantChatListPanel::ChatListClicked(QListWidgetItem *AItem)
{
    TCMAIAssistantChatSession *session = RowSession(AItem);
    if (!session)
        return;
    if (FFrame->Mode() == afmChatList) {
        // The mode is already afmChat when the session is selected, and one UpdateControls at the
        // end brings the controls in line with both changes.
        FFrame->FMode = afmChat;
        FFrame->SelectSession(session);
        FFrame->UpdateControls();
    } else if (FFrame->Mode() == afmChatListManage) {
        AItem->setData(Qt::CheckStateRole,
                       int(AItem->data(Qt::CheckStateRole).toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked));
        UpdateChatListBar();
    }
}

void TAIAssistantChatListPanel::ChatListMenu(const QPoint &APos)
{
    // Null when the click was below the last row; the entries for a single row then stay hidden.
    FMenuRow = vtChatList->itemAt(APos);
    const bool list = FFrame->Mode() == afmChatList;
    const bool manage = FFrame->Mode() == afmChatListManage;
    ShowListMenuEntries(list && FMenuRow, manage);
    // exec returns only when the menu has closed, so the row can be forgotten right after it and
    // no pointer to an item is kept that a later update might delete.
    if (list || manage)
        pmChatList->exec(vtChatList->viewport()->mapToGlobal(APos));
    FMenuRow = nullptr;
    ShowListMenuEntries(false, false);
}

// The row's entries act on the row the menu was opened on, the others on
// the checked rows of the edit mode: outside the menu there is neither.
void TAIAssistantChatListPanel::ShowListMenuEntries(bool ARow, bool AManage)
{
    miChatListDelete->setVisible(ARow);
    miChatListRename->setVisible(ARow);
    miChatListSelectAll->setVisible(AManage);
    miChatListUnselectAll->setVisible(AManage);
    miChatListInvertSelection->setVisible(AManage);
}

// ------------------------------------------------------------------ search

void TAIAssistantChatListPanel::ClearChatSearch()
{
    // Clearing starts the timer through textChanged. The direct call to SearchTimerStep stops it
    // again and applies the empty text at once.
    beChatSearchBar->clear();
    SearchTimerStep();
}

void TAIAssistantChatListPanel::SearchTimerStep()
{
    tiChatSearch->stop();
    // Marks the searches started before this step as outdated. Two steps within one millisecond
    // would get the same stamp, which is why ApplySearchResult compares the text as well.
    FSearchStamp = QTime::currentTime().msecsSinceStartOfDay();
    const bool hasText = !beChatSearchBar->text().isEmpty();
    // Text in the box turns the list mode into the search mode, and an empty box turns it back.
    // The edit mode is left as it is, so there the text filters the chats by name.
    if (hasText && FFrame->Mode() == afmChatList)
        FFrame->FMode = afmChatSearch;
    else if (!hasText && FFrame->Mode() == afmChatSearch)
        FFrame->FMode = afmChatList;
    // The list follows the box in every other mode too: a list filtered
    // while a chat was shown must not keep a text the box no longer holds.
    if (FFrame->Mode() == afmChatSearch)
        UpdateVtChatSearch();
    else
        FilterVtChatList();
    FFrame->UpdateControls();
}

void TAIAssistantChatListPanel::ClearSearchRows()
{
    for (int i = vtChatSearch->count() - 1; i >= 0; --i)
        RemoveSearchRow(i);
}

// The one place where a result row goes away. The hit is read before the item is deleted, as the
// item holds the pointer; for headers and session rows RowHit is null and there is nothing to
// release.
void TAIAssistantChatListPanel::RemoveSearchRow(int ARow)
{
    QListWidgetItem *item = vtChatSearch->takeItem(ARow);
    if (void *hit = RowHit(item))
        CoreFacade->variantDelete(hit);
    delete item;
}

void TAIAssistantChatListPanel::UpdateVtChatSearch()
{
    const QString text = beChatSearchBar->text();
    if (text.isEmpty()) {
        ClearSearchRows();
        return;
    }
    // In the search mode the old results stay until the new ones arrive.
    if (FFrame->Mode() != afmChatSearch)
        ClearSearchRows();
    // The stamp and the text travel with the search by value, to be compared with the state at the
    // time the results arrive.
    const int stamp = FSearchStamp;
    // Shared by the worker, which fills the list, and the queued step, which reads it; it lives
    // until both are done with it.
    auto results = std::make_shared<QList<void *>>();
    TCCZelmora *facade = CoreFacade;
    // A shared copy of the flag can still be read when the frame is gone. It has to be tested
    // before anything is reached through "this".
    std::shared_ptr<bool> alive = FFrame->FAlive;
    ThreadCenter->StartThread([alive, facade, text, stamp, results, this] {
        // The worker uses the facade and its own copies, and touches no widget; the rows are made
        // in the queued step.
        facade->aiAssistantSearchAllSessions(text, *results);
        ThreadCenter->Queue([alive, facade, text, stamp, results, this] {
            // When the frame is gone no row will take the hits over, so they are released through
            // the captured facade without using the panel.
            if (*alive)
                ApplySearchResult(stamp, text, *results);
            else
                for (void *hit : std::as_const(*results))
                    facade->variantDelete(hit);
        });
    });
}

// Takes over the hits in either case: outdated ones are released at once, the others pass to their
// rows, which release them later. The caller must not use them afterwards.
void TAIAssistantChatListPanel::ApplySearchResult(int AStamp, const QString &AText, const QList<void *> &AResults)
{
    if (AStamp != FSearchStamp || AText != beChatSearchBar->text()) {
        for (void *hit : AResults)
            CoreFacade->variantDelete(hit);
        return;
    }
    vtChatSearch->setUpdatesEnabled(false);
    ClearSearchRows();
    auto addRow = [this](TRowKind AKind, quintptr APointer, const QString &AText) {
        // Passing the list to the constructor appends the item, so rows appear in the order of the
        // calls. Headers carry a text and the pointer 0; the other rows are drawn from their
        // pointer.
        auto *item = new QListWidgetItem(AText, vtChatSearch);
        item->setData(ChatKindRole, int(AKind));
        item->setData(PointerRole, QVariant::fromValue(APointer));
    };
    bool anyChat = false;
    for (TCMAIAssistantChatSession *session : FFrame->SessionList()) {
        if (!session->Name_Cache.contains(AText, Qt::CaseInsensitive))
            continue;
        // The header waits for the first chat whose name matches, so there is none without rows
        // below it. Two matching chats and three hits make 1 + 2 + 1 + 3 = 7 rows.
        if (!anyChat)
            addRow(rkHeader, 0, Localization::rsAIChatChats);
        anyChat = true;
        addRow(rkSession, reinterpret_cast<quintptr>(session), QString());
    }
    if (!AResults.isEmpty())
        addRow(rkHeader, 0, Localization::rsAIChatMessages);
    for (void *hit : AResults)
        addRow(rkHit, reinterpret_cast<quintptr>(hit), QString());
    vtChatSearch->setUpdatesEnabled(true);
}

void TAIAssistantChatListPanel::SearchListClicked(QListWidgetItem *AItem)
{
    // A session row just opens its chat. A header is neither session nor hit, so it ends at the
    // test of the map below.
    if (TCMAIAssistantChatSession *session = RowSession(AItem)) {
        FFrame->FMode = afmChat;
        FFrame->SelectSession(session);
        FFrame->UpdateControls();
        return;
    }
    void *hit = RowHit(AItem);
    TCCZelmora *facade = CoreFacade;
    void *map = hit ? facade->variantAsMap(hit) : nullptr;
    if (!map)
        return;
    void *sessionValue = facade->variantMapGet(map, QStringLiteral("session"));
    TCMAIAssistantChatSession *session =
        FFrame->SessionByHandle(sessionValue ? facade->variantAsWeakPointer(sessionValue) : nullptr);
    if (!session)
        return;
    // All that is needed from the hit is copied before the session and the mode change, because
    // the hit lasts only as long as its row.
    const QString text = beChatSearchBar->text();
    const QString raw = facade->variantMapGetString(map, QStringLiteral("raw_message"));
    const qint64 stamp = facade->variantMapGetInt64(map, QStringLiteral("unix_timestamp"));
    const int index = MatchIndexAt(raw, text, facade->variantMapGetInt(map, QStringLiteral("found_idx")));
    FFrame->SelectSession(session);
    // The chat is shown first: its texts are made only while on screen.
    FFrame->FMode = afmChat;
    FFrame->UpdateControls();
    TAIAssistantChatSessionPanel *panel = FFrame->SessionPanel();
    if (panel)
        panel->FindMessage(raw, stamp, text, index);
    // The focus goes to the message part that holds the match, if there is one and it is on
    // screen.
    if (panel && panel->ActiveMessagePanel())
        if (QWidget *value = panel->ActiveMessagePanel()->ActiveValueControl(); value && value->isVisible())
            value->setFocus();
}

// Counts the matches that end before the byte offset, which gives a zero-based index. In "äb ab"
// the second "b" has the byte offset 5, as "ä" takes two bytes; the text before it is "äb a" with
// one match, so the result is 1. A negative offset counts as 0.
int TAIAssistantChatListPanel::MatchIndexAt(const QString &ARawMessage, const QString &ASearch, int AByteOffset)
{
    // The core library names the match by its byte offset in the UTF-8 text;
    // the chat steps through matches by count.
    const QString before = QString::fromUtf8(ARawMessage.toUtf8().left(qMax(0, AByteOffset)));
    return int(MatchRanges(before, ASearch).size());
}

// Gives start and length of each match from left to right. Matches do not overlap: "aa" in "aaa"
// gives (0,2) alone, since the next search starts at 2. An empty search has to return early, as it
// would match at the same place for ever.
QList<QPair<int, int>> TAIAssistantChatListPanel::MatchRanges(const QString &AText, const QString &ASearch)
{
    QList<QPair<int, int>> ranges;
    if (ASearch.isEmpty())
        return ranges;
    // Letter by letter, so that the places stay those of AText even where
    // upper-casing would change a text's length.
    for (qsizetype at = AText.indexOf(ASearch, 0, Qt::CaseInsensitive); at >= 0;
         at = AText.indexOf(ASearch, at + ASearch.size(), Qt::CaseInsensitive))
        ranges << qMakePair(int(at), int(ASearch.size()));
    return ranges;
}

// -------------------------------------------------------------------- keys

bool TAIAssistantChatListPanel::ChatListKey(QKeyEvent *AEvent)
{
    // Returning true consumes the key; false lets the list handle it, for example to move the
    // current row.
    const TAIAssistantFrameMode mode = FFrame->Mode();
    const int key = AEvent->key();
    // Escape goes back one step: from the edit mode to the list, and from the list to the chat.
    if (key == Qt::Key_Escape && (mode == afmChatList || mode == afmChatListManage)) {
        if (mode == afmChatList)
            CloseSearchBar();
        else
            DoneClick();
        return true;
    }
    // The Delete link is enabled only while rows are checked, so the key follows the same
    // condition.
    if (key == Qt::Key_Delete && mode == afmChatListManage && laChatListDelete->isEnabled()) {
        DeleteChecked();
        return true;
    }
    if (key == Qt::Key_Space && mode == afmChatListManage) {
        // Space acts like a click on the current row, which in this mode toggles its check mark.
        if (QListWidgetItem *item = vtChatList->currentItem())
            ChatListClicked(item);
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mode == afmChatList) {
        if (QListWidgetItem *item = vtChatList->currentItem())
            ChatListClicked(item);
        return true;
    }
    // From here on keys typed over the list go to the search box. A box locked by checked rows
    // must not be changed this way either.
    if (beChatSearchBar->hasFocus() || !beChatSearchBar->isEnabled())
        return false;
    if (key == Qt::Key_Backspace) {
        beChatSearchBar->setFocus();
        QString text = beChatSearchBar->text();
        // Chopping an empty text does nothing, so Backspace then only moves the focus.
        text.chop(1);
        beChatSearchBar->setText(text);
        beChatSearchBar->end(false);
        return true;
    }
    const QString typed = AEvent->text();
    // Accepts a single printable character. Control characters, Delete (127), the space and * + -
    // / stay with the list.
    if (typed.size() == 1 && typed.at(0).unicode() > 31 && !QStringLiteral(" *+-/").contains(typed.at(0)) &&
        typed.at(0).unicode() != 127) {
        beChatSearchBar->setFocus();
        // The character replaces the old text and starts a new one; later keys reach the box
        // directly as it now has the focus. The change also starts the search timer.
        beChatSearchBar->setText(typed);
        beChatSearchBar->end(false);
        return true;
    }
    return false;
}

bool TAIAssistantChatListPanel::SearchEditKey(QKeyEvent *AEvent)
{
    if (AEvent->key() != Qt::Key_Escape || AEvent->modifiers() != Qt::NoModifier)
        return false;
    // With "abc" in the box during a search, the first Escape empties it and returns to the chat
    // list, and a second one goes on to the chat. The key counts as handled even where neither
    // applies.
    if (!beChatSearchBar->text().isEmpty())
        ClearChatSearch();
    else if (FFrame->Mode() == afmChatList)
        CloseSearchBar();
    else if (FFrame->Mode() == afmChatListManage)
        DoneClick();
    return true;
}

bool TAIAssistantChatListPanel::eventFilter(QObject *AObject, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        if (AObject == vtChatList)
            return ChatListKey(key);
        if (AObject == beChatSearchBar)
            return SearchEditKey(key);
    }
    auto *label = qobject_cast<QLabel *>(AObject);
    // The labels act as buttons on release. A disabled Delete label ignores the click, and the
    // event passes on to the default handling.
    if (label && AEvent->type() == QEvent::MouseButtonRelease && label->isEnabled()) {
        if (label == laChatListEdit)
            SetMode(afmChatListManage);
        else if (label == laChatListDone)
            DoneClick();
        else if (label == laChatListSelectAll)
            SelectAll(true);
        else if (label == laChatListUnselectAll)
            SelectAll(false);
        else if (label == laChatListDelete || label == imgChatListDelete)
            DeleteChecked();
        return true;
    }
    if (label && (AEvent->type() == QEvent::Enter || AEvent->type() == QEvent::Leave)) {
        QFont font = label->font();
        font.setUnderline(AEvent->type() == QEvent::Enter && label->isEnabled());
        label->setFont(font);
        // The picture and the word act as one link, so pointing at the picture underlines the
        // word, and leaving it removes the line.
        if (label == imgChatListDelete) {
            QFont deleteFont = laChatListDelete->font();
            deleteFont.setUnderline(font.underline());
            laChatListDelete->setFont(deleteFont);
        }
    }
    return QWidget::eventFilter(AObject, AEvent);
}
