// The three containers of a property panel: the paged scroll box (the usual
// root), the plain panel and the collapsible section. They share the
// container protocol: the events through which they ask the frame to hold,
// create, refresh, place and measure their children, the refresh from the
// description, the two layout passes and the context menu built from the
// description's menu items.
//
// The first pass (layoutChilds) places every child through OnLayoutControl
// and records, in 96-DPI units, the width of each child that asked for extra
// width and the top at which each child was placed; the second pass
// (layoutForExtraWidth) hands the width that is left to those children.
#pragma once

#include "PanelControls.h"

#include <QHash>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

class TVirtualStringTree;

class QMenu;

class TControlContainerCore : public TPanelControl {
public:
    TControlContainerCore(void *handle, void *controlService, std::unique_ptr<TCMControlBase> view);

    // Reread the description, (re)create the children, lay out.
    void objectToControl(bool layoutParent) override { objectToControl(layoutParent, false); }
    void objectToControl(bool layoutParent, bool refreshChildList);
    // First pass; topDown when a parent or the refresh drives it.
    void layoutChilds(bool topDown);
    // Second pass: the width left goes to the children that asked for it.
    void layoutForExtraWidth();

    int FitWidth() const { return FFitWidth; }
    quint32 IndentLevel() const { return FIndentLevel; }
    libkorInterface::TCMControlContainerDirection ContainerDirection() const { return FContainerDirection; }
    const QList<void *> &ChildList() const { return FChildList; }
    // Child handle -> stored width or top, in 96-DPI units.
    const QHash<void *, float> &MaxControlWidthDictionary() const { return FMaxControlWidthDictionary; }
    const QHash<void *, float> &LayoutControlTopDictionary() const { return FLayoutControlTopDictionary; }

    THoldControlEvent OnHoldControl;
    TCreateControlEvent OnCreateControl;
    TRefreshControlEvent OnRefreshControl;
    TLayoutControlEvent OnLayoutControl;
    TObtainConstraintWidthEvent OnObtainConstraintWidth;
    TRequestContextPopupEvent OnRequestContextPopup;

    // Builds the context menu from the description's menu items and shows
    // it at the screen point; without items the frame's fallback runs.
    void showContextMenu(QPoint globalPos);

protected:
    // Where the child of index goes.
    virtual QWidget *childParent(qint32 index) = 0;
    // Whose widgets a full refresh frees.
    virtual QWidget *childrenHost() = 0;
    // The class's own properties; the caller holds a read bracket.
    virtual void readOwnProperties() {}
    virtual bool readyToRefresh() const;
    virtual void afterChildCreated(QWidget *) {}
    virtual void clearChildState() {}
    // The result of the first pass.
    virtual void applyVertical(int maxWidth, int newTop) = 0;
    virtual void applyHorizontal(int newLeft, int newTop, int maxHeight) = 0;
    // What a refresh compares to decide whether the parent lays out again.
    virtual QString layoutSnapshot() const { return {}; }
    virtual bool roundsTops() const { return false; }
    virtual bool alignsVertically() const { return true; }
    virtual int shareBase() const { return FFitWidth; }
    // Paged containers lay every child out alone at the top of its own
    // page, and size that page to it.
    virtual bool pagesChildren() const { return false; }
    virtual void placePage(qint32, int, int) {}

    QWidget *self() { return widget(); }
    void onMenuItemClicked(void *menuItem);

    int FFitWidth = 0;
    QHash<void *, float> FMaxControlWidthDictionary;
    QHash<void *, float> FLayoutControlTopDictionary;
    libkorInterface::TCMControlContainerDirection FContainerDirection =
        libkorInterface::ControlContainerDirectionVertical;
    libkorInterface::TCMControlContainerVerticalAlignment FVerticalAlignment =
        libkorInterface::ControlContainerVerticalAlignmentTop;
    QList<void *> FChildList;
    bool FRequireExtraWidth = false;
    QMenu *FPopupMenu = nullptr;
};

class TControlPanel : public QFrame, public TControlContainerCore {
public:
    TControlPanel(void *handle, void *controlService, QWidget *parent,
                  std::unique_ptr<TCMControlBase> view = nullptr);
    QWidget *widget() override { return this; }

    // True when the panel's description asks for Max width or a child asked
    // for extra width in the last first pass.
    bool requireExtraWidth() const { return FRequireExtraWidth || !FMaxControlWidthDictionary.isEmpty(); }
    bool ContainInputControl() const { return FContainInputControl; }
    // Marks a panel placed (directly or further down) in a horizontal panel.
    bool FUnderHorizontalPanel = false;
    bool shouldApplySectionWidthWhenNoDescription() const;

    TCheckContainInputControlEvent OnCheckContainInputControl;

    // Flashes the panel and the panels inside it: a warm overlay that rises
    // and fades over 150 frames, 13 ms apart, restarted by every call.
    void highlight();
    void setHighlightFrameIndex(int highlightIndex);
    int HighlightFrameIndex() const { return FHighlightFrameIndex; }
    bool HighlightRunning() const { return FHighlightTimer->isActive(); }
    static constexpr int HighlightFrameSize = 150;
    // Opacity (0-255) of the overlay at a frame of an animation of size
    // frames.
    static int HighlightAlpha(int index, int size);

protected:
    QWidget *childParent(qint32) override { return this; }
    QWidget *childrenHost() override { return this; }
    void readOwnProperties() override;
    bool readyToRefresh() const override;
    void afterChildCreated(QWidget *child) override;
    void clearChildState() override { FContainInputControl = false; }
    void applyVertical(int maxWidth, int newTop) override;
    void applyHorizontal(int newLeft, int newTop, int maxHeight) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    bool FContainInputControl = false;

private:
    void highlightStep();
    void refreshChildPanel();
    int FHighlightFrameIndex = HighlightFrameSize;
    QTimer *FHighlightTimer;
};

// The section's header: the expand glyph (a plus or minus box, triangles in
// the dark theme) while the section can be collapsed, the picture of its
// image type and the semibold title.
class TControlSectionHeader : public QLabel {
public:
    explicit TControlSectionHeader(QWidget *parent);
    ~TControlSectionHeader() override;
    // Glyph area, picture and title width, from the last RefreshSize.
    int FitWidth() const { return FFitWidth; }
    void setTitle(const QString &title);
    void setExpandable(bool value);
    void setExpanded(bool value);
    bool Expanded() const { return FExpanded; }
    void setImageType(libkorInterface::TCMControlImageType imageType);
    libkorInterface::TCMControlImageType ImageType() const { return FImageType; }
    bool HasImage() const { return FImage && !FImage->pixmap().isNull(); }
    void RefreshSize();
    // The tree whose node buttons the expand glyph copies; without one the
    // header draws no glyph.
    void setTree(const TVirtualStringTree *tree);
    std::function<void()> OnToggle;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QFont titleFont() const;
    void drawGlyph(QPainter &painter);

    QPointer<const TVirtualStringTree> FTree;

    int FFitWidth = 0;
    bool FExpandable = false;
    bool FExpanded = false;
    libkorInterface::TCMControlImageType FImageType = libkorInterface::ControlImageTypeNone;
    std::unique_ptr<QLabel> FImage;
};

class TControlSectionContentPanel : public QWidget {
public:
    using QWidget::QWidget;
};

class TControlSection : public QFrame, public TControlContainerCore {
public:
    TControlSection(void *handle, void *controlService, QWidget *parent);
    QWidget *widget() override { return this; }

    bool requireExtraWidth() const { return FRequireExtraWidth || !FMaxControlWidthDictionary.isEmpty(); }
    bool Expanded() const { return FExpanded; }
    // The tree whose node buttons the header's glyph copies.
    void setGlyphTree(const TVirtualStringTree *tree);
    // Expands or collapses as the user does: the description learns it.
    void setExpandedByUser(bool expanded);

    TControlSectionHeader *FHeader;
    TControlSectionContentPanel *FContentPanel;
    TSectionExpandedChangedEvent OnExpandedChangedEvent;

protected:
    QWidget *childParent(qint32) override { return FContentPanel; }
    QWidget *childrenHost() override { return FContentPanel; }
    void readOwnProperties() override;
    void applyVertical(int maxWidth, int newTop) override;
    void applyHorizontal(int newLeft, int newTop, int maxHeight) override;
    QString layoutSnapshot() const override;
    bool roundsTops() const override { return true; }
    void contextMenuEvent(QContextMenuEvent *event) override;
    // The header and the content follow the section's width, so that a
    // control given the width left over is not cut off at the content's
    // own width.
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyHeight(int contentHeight);

    bool FExpandable = false;
    bool FExpanded = true;
};

// One page of the scroll box, or the scroll box's content when it has no
// pages.
class TControlPagePanel : public QWidget {
public:
    using QWidget::QWidget;
};

// A clickable page title in the scroll box's header strip; the active one
// is drawn in blue.
class TControlPageTitle : public QWidget {
public:
    explicit TControlPageTitle(QWidget *parent);
    void setCaption(const QString &caption);
    QString Caption() const { return FCaption; }
    void setIsActivePage(bool value);
    bool IsActivePage() const { return FIsActivePage; }
    // Width and height of the caption in the semibold title font.
    void SizeToFit();
    std::function<void(TControlPageTitle *)> OnClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QFont titleFont() const;
    QString FCaption;
    bool FIsActivePage = false;
};

// The usual root of a panel. With page titles in its description each child
// is the content of one page, shown alone under a header strip of titles;
// every page keeps its own vertical scroll position.
class TControlScrollBox : public TScrollBox, public TControlContainerCore {
public:
    TControlScrollBox(void *handle, void *controlService, QWidget *parent);
    QWidget *widget() override { return this; }

    QSize ScrollSize() const { return FScrollSize; }
    // The widget inside the scroll area: the children's host without pages,
    // the page panels' host with them.
    TControlPagePanel *FPagePanel;
    // The strip that shows the page titles, above the visible area.
    QWidget *FPageHeaderPanel;
    // Shows the description's text while it has no children.
    QLabel *FDescriptionPanel;
    TPageChangeEvent OnPageChange;
    TPageChangeEvent OnVisibleAreaChange;

    bool Paged() const { return !FPageLabelList.isEmpty(); }
    int ActivePageIndex() const { return FActivePageIndex; }
    int PageCount() const { return int(FPagePanelList.size()); }
    TControlPagePanel *PagePanel(int index) const { return FPagePanelList.value(index); }
    const QList<TControlPageTitle *> &PageLabelList() const { return FPageLabelList; }
    // Index of a page panel, -1 for none.
    int findPageIndex(const QWidget *pagePanel) const;
    // Shows page newIndex with the scroll position it had when it was left,
    // and tells the core library. An index out of range is ignored.
    void switchPage(int newIndex);
    // Lefts of titles of the given widths, each followed by padding, centred
    // as a whole in a header of headerWidth.
    static QList<int> PageTitleLefts(const QList<int> &widths, int padding, int headerWidth);

    void setPageLabelPadding(int value) { FPageLabelPadding = value; }
    void setPageHeaderTopPadding(int value) { FPageHeaderTopPadding = value; }
    void setPageHeaderBottomPadding(int value) { FPageHeaderBottomPadding = value; }

protected:
    QWidget *childParent(qint32 index) override;
    QWidget *childrenHost() override { return FPagePanel; }
    void readOwnProperties() override;
    void clearChildState() override;
    void applyVertical(int maxWidth, int newTop) override;
    void applyHorizontal(int newLeft, int newTop, int maxHeight) override;
    bool alignsVertically() const override { return false; }
    int shareBase() const override { return FScrollSize.width(); }
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool pagesChildren() const override { return Paged(); }
    void placePage(qint32 index, int width, int height) override;

private:
    void setScrollSize(QSize size);
    // The content is never narrower than the visible area: the controls that
    // take the width left over reach to its right side and are not cut off.
    void fitPagePanel();
    void rebuildTitles(const QStringList &titles);
    void placeTitles();
    void placeOverlays();
    QSize FScrollSize;
    int FActivePageIndex = -1;
    int FPageLabelPadding = 0;
    int FPageHeaderTopPadding = 0;
    int FPageHeaderBottomPadding = 0;
    QList<TControlPageTitle *> FPageLabelList;
    QList<TControlPagePanel *> FPagePanelList;
    QList<int> FPageVertScrollPosList;
};
