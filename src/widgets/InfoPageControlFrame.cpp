/*
 * Shows pages under a row of picture tabs, with an optional title block and section header between
 * the tabs and the page. A click on a tab, its command and setActivePage all go through TabClick,
 * which lets ActivateTab switch pages, headers and pictures and then reports the change. The "tag"
 * property of a tab holds its page's index in FPages, so removing a page has to renumber the tabs
 * after it. The title block is placed by hand in LayoutTitleBlock, unless a pane given to
 * setCustomizeTitle replaces it; then FollowTitlePane sets the height of the row.
 */
#include "InfoPageControlFrame.h"

#include "DarkTheme.h"
#include "ChartsHeaderInfoPanel.h"
#include "CopyToClipboardButton.h"
#include "ImageLoadFunctions.h"
#include "ScaledFont.h"
#include "ThemeColors.h"
#include "WindowlessPictures.h"
#include "Localization.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QWidget *part(QWidget *parent, const char *name)
{
    auto *made = new QWidget(parent);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

} // namespace

TInfoPage::TInfoPage(QWidget *AOwner) : QWidget(AOwner)
{
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    FMessage = new QLabel(this);
    FMessage->setAlignment(Qt::AlignCenter);
    FMessage->setWordWrap(true);
    FMessage->hide();
    fill->addWidget(FMessage);
}

void TInfoPage::SetText(const QString &text)
{
    FMessage->setText(text);
    UpdateMessage();
}

QString TInfoPage::Text() const { return FMessage->text(); }

void TInfoPage::UpdateMessage()
{
    // isHidden() asks for the control's own hidden state, so the answer is the same while the
    // whole page is out of sight. The message shows when it has text and there is no control in
    // its place.
    FMessage->setVisible(!FMessage->text().isEmpty() && (!WinControl || WinControl->isHidden()));
}

bool TInfoPage::eventFilter(QObject *watched, QEvent *event)
{
    // These two events follow the control's own state and arrive even while the page itself is not
    // visible, when plain Show and Hide events would not.
    if (watched == WinControl && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        UpdateMessage();
    return QWidget::eventFilter(watched, event);
}

TInfoPageControlFrame::TInfoPageControlFrame(QWidget *AOwner) : QFrame(AOwner)
{
    setFrameShape(QFrame::NoFrame);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PanelTopPadding = part(this, "PanelTopPadding");
    PanelTopPadding->setFixedHeight(S(3));
    PanelTop = part(this, "PanelTop");
    PanelTop->setFixedHeight(S(25));
    PanelTitle = part(this, "PanelTitle");
    PanelTitle->setFixedHeight(S(80));
    PanelSectionHeader = part(this, "PanelSectionHeader");
    PanelSectionHeader->setFixedHeight(S(25));
    laSectionHeader = new QLabel(PanelSectionHeader);
    laSectionHeader->setObjectName(QStringLiteral("SectionHeaderLabel"));
    laSectionHeader->move(S(10), S(3));
    FPageHost = part(this, "PageHost");
    FPageLayout = new QVBoxLayout(FPageHost);
    FPageLayout->setContentsMargins(0, 0, 0, 0);
    FPageLayout->setSpacing(0);
    for (QWidget *row : {PanelTopPadding, PanelTop, PanelTitle, PanelSectionHeader})
        layout->addWidget(row);
    // The stretch gives the page all the height that the fixed rows above leave over.
    layout->addWidget(FPageHost, 1);
    CreateTitleBlock();
    // Hidden until ActivateTab meets a page that asks for a title.
    PanelTitle->hide();
}

void TInfoPageControlFrame::CreateTitleBlock()
{
    FMessagePanel = part(PanelTitle, "FMessagePanel");
    FMessageImagePanel = part(FMessagePanel, "FMessageImagePanel");
    // The height stays 0 here; LayoutTitleBlock sets it from the message.
    FMessageImagePanel->setGeometry(0, 0, S(32), 0);
    FMessageImage = new QLabel(FMessageImagePanel);
    FMessageImage->setGeometry(S(16), 0, S(16), S(16));
    FMessageMemo = new QPlainTextEdit(FMessagePanel);
    FMessageMemo->setObjectName(QStringLiteral("FMessageMemo"));
    FMessageMemo->setFrameShape(QFrame::NoFrame);
    FMessageMemo->setReadOnly(true);
    // Text can be selected with the mouse, but the Tab key does not stop here.
    FMessageMemo->setFocusPolicy(Qt::ClickFocus);
    FMessageMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FMessageMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // LayoutTitleBlock makes the memo exactly as high as its lines, so a document margin would cut
    // the last one off.
    FMessageMemo->document()->setDocumentMargin(0);
    FMessageMemo->installEventFilter(this);
    // A text edit receives its mouse events in the viewport, so both widgets are watched and
    // eventFilter treats them as one.
    FMessageMemo->viewport()->installEventFilter(this);

    // Both pictures fill the same square. The overlap is created second and therefore lies above
    // the title picture.
    for (QLabel **image : {&FTitleImage, &FTitleImageOverlap}) {
        *image = new QLabel(PanelTitle);
        (*image)->setGeometry(S(8), S(8), S(64), S(64));
        (*image)->setScaledContents(true);
    }
    FTitleImage->setObjectName(QStringLiteral("TitleImage"));
    FTitleImageOverlap->setObjectName(QStringLiteral("TitleImageOverlap"));
    edTitle = new QLineEdit(PanelTitle);
    edTitle->setObjectName(QStringLiteral("edTitle"));
    edTitle->setFrame(false);
    edTitle->setReadOnly(true);
    edTitle->setFocusPolicy(Qt::ClickFocus);
    edTitle->installEventFilter(this);
    laSubtitle = new QLabel(PanelTitle);
    laSubtitle->setObjectName(QStringLiteral("laSubtitle"));
    imgShare = new QLabel(PanelTitle);
    imgShare->setObjectName(QStringLiteral("imgShare"));
    imgShare->hide();
    laShare = new QLabel(Localization::rsShare, PanelTitle);
    laShare->setObjectName(QStringLiteral("laShare"));
    laShare->setCursor(Qt::PointingHandCursor);
    laShare->installEventFilter(this);
    laShare->hide();

    FTitleCopyButton = new TCopyToClipboardButton(this);
    // The button becomes a sibling of the control it copies from, so that raise() in
    // ShowCopyButton can put it on top.
    FTitleCopyButton->setParent(PanelTitle);
    FTitleCopyButton->SetRefControl(edTitle);
    FTitleCopyButton->hide();
    FMessageCopyButton = new TCopyToClipboardButton(this);
    FMessageCopyButton->setParent(FMessagePanel);
    FMessageCopyButton->SetRefControl(FMessageMemo);
    FMessageCopyButton->hide();
    // LayoutTitleBlock multiplies by this value, so it is set before the first call.
    FMessageLineHeight = 0;
    LayoutTitleBlock();
    FTitleCopyButton->UpdatePosition();
}

// Fits the title block to the panel's current width. Called after construction, on resizing and
// when the title's contents change; it keeps the vertical places that UpdateTitleLayout has
// chosen.
void TInfoPageControlFrame::LayoutTitleBlock()
{
    const int titleWidth = qMax(0, PanelTitle->width() - S(80) - S(8));
    // A top of 0 means not placed yet and takes the default. Any other top comes from an earlier
    // placement and is kept. At scale 1 a panel 300 wide gives a title of 300 - 80 - 8 = 212.
    edTitle->setGeometry(S(80), edTitle->y() ? edTitle->y() : S(20), titleWidth, S(20));
    laSubtitle->setGeometry(S(80), laSubtitle->y() ? laSubtitle->y() : S(44), titleWidth, S(18));
    imgShare->setGeometry(S(80), imgShare->y(), S(16), S(16));
    const int shareLeft = imgShare->x() + imgShare->width() + S(4);
    // The link ends where the title ends. With a title from 80 and 212 wide, the link starts at 80
    // + 16 + 4 = 100 and is 292 - 100 = 192 wide.
    laShare->setGeometry(shareLeft, laShare->y(), qMax(0, edTitle->geometry().right() + 1 - shareLeft), S(18));
    // The panel's height then belongs to FollowTitlePane; setting it here as well would undo the
    // pane's height.
    if (FCustomizedTitle)
        return;
    // An empty document still counts one block, so empty text is tested apart. Six blocks at a
    // line height of 15 are limited to four and give a height of 60.
    const int lines = FMessageMemo->toPlainText().isEmpty() ? 0 : FMessageMemo->document()->blockCount();
    const int messageHeight = FMessageLineHeight * qMin(lines, 4);
    FMessagePanel->setGeometry(0, S(80), PanelTitle->width(), messageHeight);
    FMessageImagePanel->setGeometry(0, 0, FMessageImagePanel->width(), messageHeight);
    const int memoLeft = FMessageImagePanel->width() + S(3);
    FMessageMemo->setGeometry(memoLeft, 0, qMax(0, FMessagePanel->width() - memoLeft), messageHeight);
    // QRect::bottom() is one less than top plus height. At scale 1 the panel is 80 high without a
    // message and 140 with a message of 60.
    PanelTitle->setFixedHeight(FMessagePanel->geometry().bottom() + 1);
}

void TInfoPageControlFrame::setTitlePanelDetails(const QString &title, const QString &subtitle, bool,
                                                 const QString &titleResourceName,
                                                 const QString &overlapResourceName, const QString &msg,
                                                 int msgImgIndex)
{
    // While a customized pane is in place the whole call is ignored; the title and subtitle are
    // not remembered for later either.
    if (FCustomizedTitle)
        return;
    FTitleName = title;
    FSubtitleName = subtitle;
    const std::pair<QLabel *, const QString *> images[] = {{FTitleImage, &titleResourceName},
                                                           {FTitleImageOverlap, &overlapResourceName}};
    for (const auto &[image, name] : images) {
        if (name->isEmpty())
            UnbindImageFromControl(this, image);
        LoadPictureByName(this, image, *name, false);
    }
    QFont memoFont(QStringLiteral("Segoe UI"));
    memoFont.setPointSize(9);
    FMessageMemo->setFont(memoFont);
    FMessageMemo->setPlainText(msg);
    if (msgImgIndex >= 0) {
        LoadImageListPicture16(this, FMessageImage, msgImgIndex);
    } else if (FMessageImage->pixmap().isNull() == false) {
        UnbindImageFromControl(this, FMessageImage);
        FMessageImage->clear();
    }
    // Has to precede LayoutTitleBlock, which derives the message height from it; an empty message
    // takes no room.
    FMessageLineHeight = msg.isEmpty() ? 0 : QFontMetrics(memoFont).height();
    // Without a picture the column shrinks to a plain indent. At scale 1 the memo starts at 32 + 3
    // = 35 with a picture and at 13 + 3 = 16 without one.
    FMessageImagePanel->setFixedWidth(msgImgIndex >= 0 ? S(32) : S(13));
    LayoutTitleBlock();
    // The layout has just moved the memo, so its button has to follow.
    FMessageCopyButton->UpdatePosition();
    UpdateTitleLayout();
}

void TInfoPageControlFrame::UpdateTitleLayout()
{
    // A share link needs a third row, so title and subtitle move up: at scale 1 to 10 and 30,
    // instead of 20 and 44, with the link at 51. Just the tops change here; LayoutTitleBlock sets
    // the rest and keeps these tops on resizing.
    const bool share = bool(FOnShare);
    edTitle->move(edTitle->x(), share ? S(10) : S(20));
    laSubtitle->move(laSubtitle->x(), share ? S(30) : S(44));
    imgShare->move(imgShare->x(), S(52));
    laShare->move(laShare->x(), S(51));
    if (share)
        LoadPictureByName(this, imgShare, QStringLiteral("SHARE"), true);
    imgShare->setVisible(share);
    laShare->setVisible(share);
    edTitle->setText(FTitleName);
    // A title longer than its field shows its beginning, not its end.
    edTitle->setCursorPosition(0);
    laSubtitle->setText(FSubtitleName);
}

void TInfoPageControlFrame::ShowCopyButton(TCopyToClipboardButton *button, int lift)
{
    button->UpdatePosition();
    button->move(button->x(), button->y() - lift);
    button->show();
    button->raise();
}

void TInfoPageControlFrame::HideCopyButton(TCopyToClipboardButton *button, QWidget *control)
{
    // Moving onto the button itself keeps it.
    if (!control->rect().contains(control->mapFromGlobal(QCursor::pos())))
        button->hide();
}

// Scales a design size and rounds to the nearest whole pixel, halves upwards for positive sizes:
// 25 at a factor of 1.5 is 37.5 and becomes 38.
int TInfoPageControlFrame::S(int value) const { return int(std::lround(value * ControlScaleFactor(this))); }

// Without a tab the answer is -1, which TabClick and ActivateTab do not take as a page index.
int TInfoPageControlFrame::tagOf(const QLabel *tab) { return tab ? tab->property("tag").toInt() : -1; }

TInfoPage *TInfoPageControlFrame::addPage(QWidget *WinControl, const QString &TabHint,
                                          const QString &DefaultTabImageResouceName,
                                          const QString &SelectedTabImageResouceName, bool ShowTitle,
                                          bool ShowSectionHeader)
{
    auto *page = new TInfoPage(FPageHost);
    page->hide();
    page->Caption = TabHint;
    page->ShowTitle = ShowTitle;
    page->ShowSectionHeader = ShowSectionHeader;
    if (WinControl) {
        WinControl->setParent(page);
        page->layout()->addWidget(WinControl);
        // A change of parent hides a widget, so it has to be shown again; its visibility then
        // follows the page.
        WinControl->show();
        // Lets the page bring up its message when the control is hidden and take it away when it
        // returns.
        WinControl->installEventFilter(page);
    }
    page->WinControl = WinControl;
    page->TabImage = new QLabel(PanelTop);
    page->TabImage->setFixedSize(S(25), S(25));
    page->TabImage->setAlignment(Qt::AlignCenter);
    page->TabImage->setToolTip(TabHint);
    page->TabImage->setProperty("tag", int(FPages.size()));
    page->TabImage->setCursor(Qt::PointingHandCursor);
    page->TabImage->installEventFilter(this);
    page->TabAction = new QAction(TabHint, this);
    page->TabAction->setCheckable(true);
    // The group is made with the first page. It is exclusive by default, so checking one tab's
    // command unchecks the one before.
    if (!FTabActions)
        FTabActions = new QActionGroup(this);
    FTabActions->addAction(page->TabAction);
    // The tab's command: the same as a click on its picture.
    connect(page->TabAction, &QAction::triggered, this, [this, page] { setActivePage(page); });
    // Both names must be in place before the page is added, because adding it loads the tab
    // pictures.
    page->DefaultTabImageResouceName = DefaultTabImageResouceName;
    page->SelectedTabImageResouceName = SelectedTabImageResouceName;
    addPage(page);
    return page;
}

// The page must already have its TabImage and TabAction: both are used here, or in the methods
// called from here, without a test.
void TInfoPageControlFrame::addPage(TInfoPage *InfoPage)
{
    if (!InfoPage)
        return;
    InfoPage->setParent(FPageHost);
    FPageLayout->addWidget(InfoPage);
    InfoPage->show();
    InfoPage->TabImage->setParent(PanelTop);
    InfoPage->TabImage->show();
    // The size before appending is the index that a new page is about to get.
    InfoPage->TabImage->setProperty("tag", int(FPages.size()));
    if (!FPages.contains(InfoPage))
        FPages.append(InfoPage);
    RefreshTabImages();
    UpdateTopPanelVisibility();
    // The first page, or the first one after the list was emptied, becomes active at once, and the
    // page-changed callback is told of it.
    if (!FActivePage)
        setActivePage(0);
}

void TInfoPageControlFrame::setHideTabForSinglePage(bool value)
{
    FHideTabForSinglePage = value;
    UpdateTopPanelVisibility();
}

void TInfoPageControlFrame::UpdateTopPanelVisibility()
{
    // Two or more pages always show the row and no page never does; a single page shows it unless
    // FHideTabForSinglePage is set.
    PanelTop->setVisible(FPages.size() > 1 || (FPages.size() == 1 && !FHideTabForSinglePage));
    // The commands depend on whether the row shows, so they are brought up to date right after it.
    followTabPictures();
}

void TInfoPageControlFrame::setActivePage(TInfoPage *InfoPage)
{
    if (InfoPage && FPages.contains(InfoPage))
        TabClick(InfoPage->TabImage);
}

void TInfoPageControlFrame::setActivePage(int index)
{
    if (index >= 0 && index < FPages.size())
        TabClick(FPages[index]->TabImage);
}

// The way for choices that are to be reported. A tab hidden by SetPageHidden is refused, while a
// hidden tab row does not matter, as isHidden() asks for the tab's own state.
void TInfoPageControlFrame::TabClick(QLabel *tab)
{
    if (!tab || tab->isHidden())
        return;
    // The switch is complete before the callback runs, so the callback sees the new page as
    // active. Choosing the active tab again is reported again.
    ActivateTab(tab);
    const int tag = tagOf(tab);
    if (FOnPageChanged && tag >= 0 && tag < FPages.size())
        FOnPageChanged(FPages[tag]);
}

// Switches without telling FOnPageChanged, so removePage and SetPageHeaderHidden can use it to
// refresh the state quietly.
void TInfoPageControlFrame::ActivateTab(QLabel *tab)
{
    // Painting stops until the end of the method, so that no state between the old page and the
    // new one appears.
    setUpdatesEnabled(false);
    FActivePageIndex = tagOf(tab);
    if (FActivePageIndex >= 0 && FActivePageIndex < FPages.size())
        FActivePage = FPages[FActivePageIndex];
    if (FActivePageIndex >= 0) {
        for (int i = 0; i < FPages.size(); ++i) {
            FPages[i]->setVisible(i == FActivePageIndex);
            // RefreshTabImages picks the selected picture by this check mark, so the marks must be
            // set before it is called below.
            FPages[i]->TabAction->setChecked(i == FActivePageIndex);
        }
        if (FActivePage) {
            laSectionHeader->setText(FActivePage->Caption);
            laSectionHeader->adjustSize();
            // ForceHideHeader overrides both wishes of the page. These two rows are set anew on
            // each activation that has an active page.
            PanelTitle->setVisible(FActivePage->ShowTitle && !FActivePage->ForceHideHeader);
            PanelSectionHeader->setVisible(FActivePage->ShowSectionHeader && !FActivePage->ForceHideHeader);
        }
    }
    RefreshTabImages();
    setUpdatesEnabled(true);
}

void TInfoPageControlFrame::followTabPictures()
{
    // A tab's command is a click on its picture: there while it shows
    // beside another one to choose instead.
    const auto shown = [this](const TInfoPage *page) {
        // isVisibleTo() tells what would show if the frame did, so the commands are right before
        // the frame is on screen.
        return PanelTop->isVisibleTo(this) && page->TabImage->isVisibleTo(this);
    };
    const auto choices = std::count_if(FPages.cbegin(), FPages.cend(), shown);
    // With three tabs of which one is hidden, the other two commands are enabled. With two tabs of
    // which one is hidden, a single choice is left and neither command is enabled.
    for (TInfoPage *page : std::as_const(FPages))
        page->TabAction->setEnabled(choices > 1 && shown(page));
}

// A page that is not in the list gives index -1, which the other overload ignores.
void TInfoPageControlFrame::removePage(TInfoPage *InfoPage) { removePage(int(FPages.indexOf(InfoPage))); }

void TInfoPageControlFrame::removePage(int index)
{
    if (index < 0 || index >= FPages.size())
        return;
    TInfoPage *page = FPages[index];
    const bool wasActive = page == FActivePage;
    page->hide();
    // The page is taken out but not deleted: it remains a child of FPageHost, hidden.
    FPageLayout->removeWidget(page);
    page->TabImage->hide();
    UnbindImageFromControl(this, page->TabImage);
    FPages.removeAt(index);
    // The tabs behind the gap move down by one: after removing index 1 of four, the old 2 and 3
    // become 1 and 2. A stale tag would make a click open the wrong page.
    for (int i = index; i < FPages.size(); ++i)
        FPages[i]->TabImage->setProperty("tag", i);
    if (FPages.isEmpty()) {
        FActivePage = nullptr;
        FActivePageIndex = -1;
        RefreshTabImages();
        UpdateTopPanelVisibility();
        return;
    }
    // Needed even when another page was active, since its index may have moved. If the active page
    // itself went, the first remaining one takes over; the callback is not told in either case.
    ActivateTab((wasActive ? FPages.first() : FActivePage)->TabImage);
    UpdateTopPanelVisibility();
}

void TInfoPageControlFrame::SetPageHidden(TInfoPage *AInfoPage, bool AHidden)
{
    if (!AInfoPage || !FPages.contains(AInfoPage))
        return;
    AInfoPage->TabImage->setVisible(!AHidden);
    followTabPictures();
    // LayoutTabs, called at the end of this refresh, closes the gap or makes room for the tab
    // again.
    RefreshTabImages();
    if (AHidden && AInfoPage == FActivePage) {
        ActivateTab(FPages.first()->TabImage);
        // ActivateTab does not report the change, so it is done here.
        if (FOnPageChanged)
            FOnPageChanged(FPages.first());
    }
}

void TInfoPageControlFrame::SetPageHeaderHidden(TInfoPage *AInfoPage, bool AHidden)
{
    if (!AInfoPage || !FPages.contains(AInfoPage))
        return;
    AInfoPage->ForceHideHeader = AHidden;
    // Activating the same page again works out the title and section rows from the new flag,
    // without a report.
    if (AInfoPage == FActivePage)
        ActivateTab(AInfoPage->TabImage);
}

void TInfoPageControlFrame::UpdateTabInfo(TInfoPage *AInfoPage, const QString &ATabHint,
                                          const QString &ADefaultTabImageResouceName,
                                          const QString &ASelectedTabImageResouceName)
{
    if (!AInfoPage)
        return;
    AInfoPage->Caption = ATabHint;
    AInfoPage->TabImage->setToolTip(ATabHint);
    AInfoPage->TabAction->setText(ATabHint);
    AInfoPage->DefaultTabImageResouceName = ADefaultTabImageResouceName;
    AInfoPage->SelectedTabImageResouceName = ASelectedTabImageResouceName;
    if (AInfoPage == FActivePage) {
        // The caption is as wide as its text, whichever caption it had.
        laSectionHeader->setText(ATabHint);
        laSectionHeader->adjustSize();
    }
    // The picture names may have changed, for an inactive page as well.
    RefreshTabImages();
}

void TInfoPageControlFrame::SetHeaderHidden(bool AHidden)
{
    // Holds until the next ActivateTab, which sets both rows from the active page's own flags.
    PanelTitle->setVisible(!AHidden);
    PanelSectionHeader->setVisible(!AHidden);
}

void TInfoPageControlFrame::setCustomizeTitle(bool customize, QWidget *newTitlePane)
{
    for (QWidget *builtIn : std::initializer_list<QWidget *>{edTitle, laSubtitle, FTitleImage, FTitleImageOverlap,
                                                            FMessagePanel})
        builtIn->setVisible(!customize);
    // These parts have conditions of their own and are not brought back by this method:
    // UpdateTitleLayout shows the share parts when there is a share handler, and hovering shows
    // the copy button.
    if (customize) {
        imgShare->hide();
        laShare->hide();
        FTitleCopyButton->hide();
    }
    if (newTitlePane && FCustomizedTitle && FCustomizedTitle != newTitlePane) {
        FCustomizedTitle->removeEventFilter(this);
        // A replaced pane loses its parent and so is no longer deleted with the panel; from here
        // it is up to its owner to free it.
        FCustomizedTitle->setParent(nullptr);
    }
    FCustomizedTitle = newTitlePane;
    if (!newTitlePane)
        return;
    newTitlePane->setParent(PanelTitle);
    newTitlePane->move(0, 0);
    // Lets FollowTitlePane run when the pane's layout changes or when it is shown or hidden.
    newTitlePane->installEventFilter(this);
    newTitlePane->show();
    FollowTitlePane();
}

void TInfoPageControlFrame::FollowTitlePane()
{
    if (!FCustomizedTitle)
        return;
    // A hidden pane closes the title row up completely. A pane without a layout may report a
    // height of -1, which is raised to 0.
    const int height = FCustomizedTitle->isHidden() ? 0 : qMax(0, FCustomizedTitle->sizeHint().height());
    FCustomizedTitle->resize(PanelTitle->width(), height);
    PanelTitle->setFixedHeight(height);
}

// Reloads each tab's picture according to its check mark, then centres the row again. Call it
// after changing the check marks, the picture names or a tab's hidden state.
void TInfoPageControlFrame::RefreshTabImages()
{
    for (TInfoPage *page : std::as_const(FPages)) {
        page->TabImage->clear();
        const QString name = page->TabAction->isChecked() ? page->SelectedTabImageResouceName
                                                          : page->DefaultTabImageResouceName;
        LoadPictureByName(this, page->TabImage, name, false);
    }
    LayoutTabs();
}

void TInfoPageControlFrame::LayoutTabs()
{
    int total = 0;
    for (TInfoPage *page : std::as_const(FPages))
        if (!page->TabImage->isHidden())
            total += page->TabImage->width();
    // Centres the visible tabs; hidden ones take no room. Three tabs of 25 in a row 300 wide start
    // at (300 - 75) / 2 = 112 and stand at 112, 137 and 162.
    int x = (PanelTop->width() - total) / 2;
    for (TInfoPage *page : std::as_const(FPages)) {
        if (page->TabImage->isHidden())
            continue;
        page->TabImage->move(x, 0);
        x += page->TabImage->width();
    }
}

void TInfoPageControlFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The tabs, the title block and a customized pane stand in no layout, so each has to be told
    // of the new width here.
    LayoutTabs();
    LayoutTitleBlock();
    FollowTitlePane();
}

bool TInfoPageControlFrame::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == edTitle) {
        if (type == QEvent::Enter)
            ShowCopyButton(FTitleCopyButton, S(1));
        else if (type == QEvent::Leave)
            HideCopyButton(FTitleCopyButton, edTitle);
        else if (type == QEvent::FocusOut)
            edTitle->setSelection(0, 0);
    } else if (watched == FMessageMemo || watched == FMessageMemo->viewport()) {
        if (type == QEvent::Enter)
            ShowCopyButton(FMessageCopyButton, 0);
        else if (type == QEvent::Leave)
            HideCopyButton(FMessageCopyButton, FMessageMemo);
    } else if (watched == laShare) {
        if (type == QEvent::Enter || type == QEvent::Leave) {
            QFont font = laShare->font();
            font.setUnderline(type == QEvent::Enter);
            laShare->setFont(font);
        } else if (type == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && FOnShare) {
            FOnShare(laShare);
        }
    }
    if (watched == FCustomizedTitle &&
        (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show || event->type() == QEvent::Hide))
        FollowTitlePane();
    // A click is a press and a release of the left button on one tab.
    if (auto *tab = qobject_cast<QLabel *>(watched); tab && tab->parent() == PanelTop) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
            FPressedTab = tab;
        if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            // The release goes to the tab that took the press even when the pointer has left it,
            // so the position is tested too. Letting go outside the tab cancels the click.
            const bool clicked = FPressedTab == tab && tab->rect().contains(mouse->position().toPoint());
            // Cleared before TabClick, whose callback may change or remove pages.
            FPressedTab = nullptr;
            if (clicked)
                TabClick(tab);
        }
    }
    return QFrame::eventFilter(watched, event);
}

void TInfoPageControlFrame::applyTheme()
{
    const bool dark = AppDarkMode();
    const QColor back = dark ? QColor(0x28, 0x28, 0x28) : ColorToQColor(clWindow);
    PaintWindowBackground(this, back);
    for (QWidget *row : {PanelTopPadding, PanelTop, PanelTitle, PanelSectionHeader, FPageHost})
        PaintWindowBackground(row, back);
    // Reaches the pages added so far.
    for (TInfoPage *page : std::as_const(FPages))
        PaintWindowBackground(page, back);
    QFont font = largerFont(ObtainScaledFont(this, &UIFont()).value_or(this->font()));
    font.setBold(true);
    laSectionHeader->setFont(font);
    QPalette palette = laSectionHeader->palette();
    palette.setColor(QPalette::WindowText, dark ? QColor(0xB0, 0xB0, 0xB0) : QColor(0x40, 0x40, 0x40));
    laSectionHeader->setPalette(palette);
    // The label stands in no layout, so it has to be measured again for the new font.
    laSectionHeader->adjustSize();

    PaintWindowBackground(FMessagePanel, back);
    PaintWindowBackground(FMessageImagePanel, back);
    const auto colour = [](QWidget *widget, const QColor &text, const QColor &base) {
        SetControlFontColor(widget, QColorToColor(text));
        SetControlColor(widget, QColorToColor(base));
    };
    const QFont base = ObtainScaledFont(this, &UIFont()).value_or(this->font());
    QFont titleFont = base;
    titleFont.setBold(true);
    // A font is sized either in pixels or in points, and pixelSize() is -1 for the second kind.
    // The title grows by about one pixel either way: 12 pixels become 13, and 9 points become
    // 9.75.
    if (titleFont.pixelSize() > 0)
        titleFont.setPixelSize(titleFont.pixelSize() + 1);
    else
        titleFont.setPointSizeF(titleFont.pointSizeF() + 0.75);
    edTitle->setFont(titleFont);
    colour(edTitle, dark ? QColor(0xB0, 0xB0, 0xB0) : QColor(0x55, 0x55, 0x55), back);
    laSubtitle->setFont(base);
    colour(laSubtitle, dark ? QColor(0x78, 0x78, 0x78) : QColor(0xAA, 0xAA, 0xAA), back);
    // The fixed height outweighs the one that LayoutTitleBlock asks for, so the row keeps fitting
    // the font. A font 15 high gives 19 at scale 1.
    laSubtitle->setFixedHeight(QFontMetrics(base).height() + S(4));
    colour(FMessageMemo, dark ? QColor(0xD0, 0xD0, 0xD0) : QColor(0x44, 0x44, 0x44), back);
    laShare->setFont(base);
    colour(laShare, QColor(0, 146, 255), back);
    // The buttons lie over the title and the message, so they take the same background.
    for (TCopyToClipboardButton *button : {FTitleCopyButton, FMessageCopyButton})
        button->SetNormalColor(QColorToColor(back));
}
