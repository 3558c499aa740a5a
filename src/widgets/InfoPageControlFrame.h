// TInfoPageControlFrame: the information pane at the right of the workspace
// window and of the designers, a small page control of its own: a row of
// picture tabs at the top, a title block (here the header panel a designer
// gives with setCustomizeTitle), a section header repeating the active
// page's caption, and the pages, each a panel holding one control of the
// caller's. Only the active page is shown.
//
// The built-in title block shows a 64-pixel picture with an overlay, the
// title in a borderless read-only edit (so that it can be selected and
// copied), the subtitle, a "Share" link while FOnShare is set, and a
// message of which at most four lines are visible. Title and message each
// get a copy button while the mouse is over them.
//
// A page's tab shows its default picture, or its selected picture while it
// is active; a hidden tab takes no room and its page cannot be activated.
// Per page, ForceHideHeader hides the title block and the section header
// whatever the page's ShowTitle and ShowSectionHeader say.
//
// Sizes are 96-DPI units scaled to the window's DPI. Main thread only.
#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class TCopyToClipboardButton;

class TInfoPage : public QWidget {
    Q_OBJECT
public:
    explicit TInfoPage(QWidget *AOwner);

    // The page's own text, shown in its middle while its control is hidden
    // (a message in place of an empty list).
    void SetText(const QString &text);
    QString Text() const;
    QLabel *MessageLabel() const { return FMessage; }

    QPointer<QWidget> WinControl;
    QLabel *TabImage = nullptr;  // its "tag" property holds the page's index
    QAction *TabAction = nullptr; // checked exactly while the page is active
    QString Caption;
    QString DefaultTabImageResouceName;
    QString SelectedTabImageResouceName;
    bool ShowTitle = false;
    bool ShowSectionHeader = false;
    bool ForceHideHeader = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TInfoPageControlFrame;
    void UpdateMessage();
    QLabel *FMessage = nullptr;
};

class TInfoPageControlFrame : public QFrame {
    Q_OBJECT
public:
    explicit TInfoPageControlFrame(QWidget *AOwner);

    // A new page holding WinControl; the first page added becomes active.
    TInfoPage *addPage(QWidget *WinControl, const QString &TabHint, const QString &DefaultTabImageResouceName,
                       const QString &SelectedTabImageResouceName, bool ShowTitle, bool ShowSectionHeader);
    // Lists a page (again); nothing for nil or one already listed.
    void addPage(TInfoPage *InfoPage);
    // Like a click on the page's tab; nothing for a page not listed, an
    // index outside the list or a page whose tab is hidden.
    void setActivePage(TInfoPage *InfoPage);
    void setActivePage(int index);
    void removePage(TInfoPage *InfoPage);
    void removePage(int index);
    void SetPageHidden(TInfoPage *AInfoPage, bool AHidden);
    void SetPageHeaderHidden(TInfoPage *AInfoPage, bool AHidden);
    void UpdateTabInfo(TInfoPage *AInfoPage, const QString &ATabHint, const QString &ADefaultTabImageResouceName,
                       const QString &ASelectedTabImageResouceName);
    // Shows or hides the title block and the section header together; the
    // next activation decides again.
    void SetHeaderHidden(bool AHidden);
    // Puts newTitlePane in the title block's place; the block then takes
    // the pane's height while the pane is shown and none while it is hidden.
    void setCustomizeTitle(bool customize, QWidget *newTitlePane);
    // Fills the built-in title block; nothing while a customised title pane
    // is set. msgImgIndex is an icon of the 16-pixel image list, -1 for
    // none; titleResourceFromResvista changes nothing.
    void setTitlePanelDetails(const QString &title, const QString &subtitle, bool titleResourceFromResvista,
                              const QString &titleResourceName, const QString &overlapResourceName,
                              const QString &msg, int msgImgIndex);
    void applyTheme();

    int getPageCount() const { return int(FPages.size()); }
    int PageCount() const { return getPageCount(); }
    TInfoPage *Page(int index) const { return index >= 0 && index < FPages.size() ? FPages[index] : nullptr; }
    TInfoPage *ActivePage() const { return FActivePage; }
    int ActivePageIndex() const { return FActivePageIndex; }
    bool HideTabForSinglePage() const { return FHideTabForSinglePage; }
    void setHideTabForSinglePage(bool value);
    QWidget *TabRow() const { return PanelTop; }
    QWidget *TitleBlock() const { return PanelTitle; }
    QWidget *SectionHeader() const { return PanelSectionHeader; }
    QLabel *SectionHeaderLabel() const { return laSectionHeader; }
    QLineEdit *TitleEdit() const { return edTitle; }
    QLabel *SubtitleLabel() const { return laSubtitle; }
    QLabel *TitleImage() const { return FTitleImage; }
    QLabel *TitleImageOverlap() const { return FTitleImageOverlap; }
    QLabel *ShareLabel() const { return laShare; }
    QWidget *MessagePanel() const { return FMessagePanel; }
    QPlainTextEdit *MessageMemo() const { return FMessageMemo; }
    int MessageLineHeight() const { return FMessageLineHeight; }
    TCopyToClipboardButton *TitleCopyButton() const { return FTitleCopyButton; }
    TCopyToClipboardButton *MessageCopyButton() const { return FMessageCopyButton; }

    // Raised with the page activated by a tab click, setActivePage or
    // SetPageHidden.
    std::function<void(TInfoPage *Sender)> FOnPageChanged;
    // Raised with the share label when the "Share" link is clicked; the
    // link shows only while this is set when the title block is filled.
    std::function<void(QObject *Sender)> FOnShare;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int S(int value) const;
    void RefreshTabImages();
    void LayoutTabs();
    void ActivateTab(QLabel *tab);
    void TabClick(QLabel *tab);
    void UpdateTopPanelVisibility();
    void FollowTitlePane();
    void CreateTitleBlock();
    void UpdateTitleLayout();
    void LayoutTitleBlock();
    void ShowCopyButton(TCopyToClipboardButton *button, int lift);
    void HideCopyButton(TCopyToClipboardButton *button, QWidget *control);
    static int tagOf(const QLabel *tab);

    QWidget *PanelTopPadding = nullptr;
    QWidget *PanelTop = nullptr;
    QWidget *PanelTitle = nullptr;
    QWidget *PanelSectionHeader = nullptr;
    QLabel *laSectionHeader = nullptr;
    QWidget *FPageHost = nullptr;
    QVBoxLayout *FPageLayout = nullptr;

    TInfoPage *FActivePage = nullptr;
    int FActivePageIndex = -1;
    QList<TInfoPage *> FPages;
    // Each tab's command is on while its picture shows.
    void followTabPictures();
    // The tabs' commands are one choice: the page shown.
    class QActionGroup *FTabActions = nullptr;
    bool FHideTabForSinglePage = false;
    QPointer<QWidget> FCustomizedTitle;
    QPointer<QLabel> FPressedTab;

    QLabel *FTitleImage = nullptr;
    QLabel *FTitleImageOverlap = nullptr;
    QLineEdit *edTitle = nullptr;
    QLabel *laSubtitle = nullptr;
    QLabel *imgShare = nullptr;
    QLabel *laShare = nullptr;
    QWidget *FMessagePanel = nullptr;
    QWidget *FMessageImagePanel = nullptr;
    QLabel *FMessageImage = nullptr;
    QPlainTextEdit *FMessageMemo = nullptr;
    TCopyToClipboardButton *FTitleCopyButton = nullptr;
    TCopyToClipboardButton *FMessageCopyButton = nullptr;
    int FMessageLineHeight = 0;
    QString FTitleName;
    QString FSubtitleName;
};
