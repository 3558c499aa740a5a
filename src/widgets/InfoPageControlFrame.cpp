#include "InfoPageControlFrame.h"

#include "DarkTheme.h"
#include "ChartsHeaderInfoPanel.h"
#include "ImageLoadFunctions.h"
#include "ScaledFont.h"
#include "ThemeColors.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>

namespace {

QWidget *part(QWidget *parent, const char *name)
{
    auto *made = new QWidget(parent);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

void paint(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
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
    FMessage->setVisible(!FMessage->text().isEmpty() && (!WinControl || WinControl->isHidden()));
}

bool TInfoPage::eventFilter(QObject *watched, QEvent *event)
{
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
    layout->addWidget(FPageHost, 1);
    PanelTitle->hide();
}

int TInfoPageControlFrame::S(int value) const { return int(std::lround(value * ControlScaleFactor(this))); }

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
        WinControl->show();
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
    // The tab's command: the same as a click on its picture.
    connect(page->TabAction, &QAction::triggered, this, [this, page] { setActivePage(page); });
    page->DefaultTabImageResouceName = DefaultTabImageResouceName;
    page->SelectedTabImageResouceName = SelectedTabImageResouceName;
    addPage(page);
    return page;
}

void TInfoPageControlFrame::addPage(TInfoPage *InfoPage)
{
    if (!InfoPage)
        return;
    InfoPage->setParent(FPageHost);
    FPageLayout->addWidget(InfoPage);
    InfoPage->show();
    InfoPage->TabImage->setParent(PanelTop);
    InfoPage->TabImage->show();
    InfoPage->TabImage->setProperty("tag", int(FPages.size()));
    if (!FPages.contains(InfoPage))
        FPages.append(InfoPage);
    RefreshTabImages();
    UpdateTopPanelVisibility();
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
    PanelTop->setVisible(FPages.size() > 1 || (FPages.size() == 1 && !FHideTabForSinglePage));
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

void TInfoPageControlFrame::TabClick(QLabel *tab)
{
    if (!tab || tab->isHidden())
        return;
    ActivateTab(tab);
    const int tag = tagOf(tab);
    if (FOnPageChanged && tag >= 0 && tag < FPages.size())
        FOnPageChanged(FPages[tag]);
}

void TInfoPageControlFrame::ActivateTab(QLabel *tab)
{
    setUpdatesEnabled(false);
    FActivePageIndex = tagOf(tab);
    if (FActivePageIndex >= 0 && FActivePageIndex < FPages.size())
        FActivePage = FPages[FActivePageIndex];
    if (FActivePageIndex >= 0) {
        for (int i = 0; i < FPages.size(); ++i) {
            FPages[i]->setVisible(i == FActivePageIndex);
            FPages[i]->TabAction->setChecked(i == FActivePageIndex);
        }
        if (FActivePage) {
            laSectionHeader->setText(FActivePage->Caption);
            laSectionHeader->adjustSize();
            PanelTitle->setVisible(FActivePage->ShowTitle && !FActivePage->ForceHideHeader);
            PanelSectionHeader->setVisible(FActivePage->ShowSectionHeader && !FActivePage->ForceHideHeader);
        }
    }
    RefreshTabImages();
    setUpdatesEnabled(true);
}

void TInfoPageControlFrame::removePage(TInfoPage *InfoPage) { removePage(int(FPages.indexOf(InfoPage))); }

void TInfoPageControlFrame::removePage(int index)
{
    if (index < 0 || index >= FPages.size())
        return;
    TInfoPage *page = FPages[index];
    const bool wasActive = page == FActivePage;
    page->hide();
    FPageLayout->removeWidget(page);
    page->TabImage->hide();
    UnbindImageFromControl(this, page->TabImage);
    FPages.removeAt(index);
    for (int i = index; i < FPages.size(); ++i)
        FPages[i]->TabImage->setProperty("tag", i);
    if (FPages.isEmpty()) {
        FActivePage = nullptr;
        FActivePageIndex = -1;
        RefreshTabImages();
        UpdateTopPanelVisibility();
        return;
    }
    ActivateTab((wasActive ? FPages.first() : FActivePage)->TabImage);
    UpdateTopPanelVisibility();
}

void TInfoPageControlFrame::SetPageHidden(TInfoPage *AInfoPage, bool AHidden)
{
    if (!AInfoPage || !FPages.contains(AInfoPage))
        return;
    AInfoPage->TabImage->setVisible(!AHidden);
    RefreshTabImages();
    if (AHidden && AInfoPage == FActivePage) {
        ActivateTab(FPages.first()->TabImage);
        if (FOnPageChanged)
            FOnPageChanged(FPages.first());
    }
}

void TInfoPageControlFrame::SetPageHeaderHidden(TInfoPage *AInfoPage, bool AHidden)
{
    if (!AInfoPage || !FPages.contains(AInfoPage))
        return;
    AInfoPage->ForceHideHeader = AHidden;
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
    if (AInfoPage == FActivePage)
        laSectionHeader->setText(ATabHint);
    RefreshTabImages();
}

void TInfoPageControlFrame::SetHeaderHidden(bool AHidden)
{
    PanelTitle->setVisible(!AHidden);
    PanelSectionHeader->setVisible(!AHidden);
}

void TInfoPageControlFrame::setCustomizeTitle(bool customize, QWidget *newTitlePane)
{
    Q_UNUSED(customize) // the built-in title block has no parts of its own here
    if (newTitlePane && FCustomizedTitle && FCustomizedTitle != newTitlePane) {
        FCustomizedTitle->removeEventFilter(this);
        FCustomizedTitle->setParent(nullptr);
    }
    FCustomizedTitle = newTitlePane;
    if (!newTitlePane)
        return;
    newTitlePane->setParent(PanelTitle);
    newTitlePane->move(0, 0);
    newTitlePane->installEventFilter(this);
    newTitlePane->show();
    FollowTitlePane();
}

void TInfoPageControlFrame::FollowTitlePane()
{
    if (!FCustomizedTitle)
        return;
    const int height = FCustomizedTitle->isHidden() ? 0 : qMax(0, FCustomizedTitle->sizeHint().height());
    FCustomizedTitle->resize(PanelTitle->width(), height);
    PanelTitle->setFixedHeight(height);
}

void TInfoPageControlFrame::RefreshTabImages()
{
    for (TInfoPage *page : std::as_const(FPages)) {
        page->TabImage->clear();
        const QString name = page->TabAction->isChecked() ? page->SelectedTabImageResouceName
                                                          : page->DefaultTabImageResouceName;
        if (!name.isEmpty())
            LoadImageFromResourceName(this, page->TabImage, name, false, true);
    }
    LayoutTabs();
}

void TInfoPageControlFrame::LayoutTabs()
{
    int total = 0;
    for (TInfoPage *page : std::as_const(FPages))
        if (!page->TabImage->isHidden())
            total += page->TabImage->width();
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
    LayoutTabs();
    FollowTitlePane();
}

bool TInfoPageControlFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FCustomizedTitle &&
        (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show || event->type() == QEvent::Hide))
        FollowTitlePane();
    // A click is a press and a release of the left button on one tab.
    if (auto *tab = qobject_cast<QLabel *>(watched); tab && tab->parent() == PanelTop) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
            FPressedTab = tab;
        if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            const bool clicked = FPressedTab == tab && tab->rect().contains(mouse->position().toPoint());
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
    paint(this, back);
    for (QWidget *row : {PanelTopPadding, PanelTop, PanelTitle, PanelSectionHeader, FPageHost})
        paint(row, back);
    for (TInfoPage *page : std::as_const(FPages))
        paint(page, back);
    QFont font = largerFont(ObtainScaledFont(this, &UIFont()).value_or(this->font()));
    font.setBold(true);
    laSectionHeader->setFont(font);
    QPalette palette = laSectionHeader->palette();
    palette.setColor(QPalette::WindowText, dark ? QColor(0xB0, 0xB0, 0xB0) : QColor(0x40, 0x40, 0x40));
    laSectionHeader->setPalette(palette);
    laSectionHeader->adjustSize();
}
