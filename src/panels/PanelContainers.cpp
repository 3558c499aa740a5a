#include "PanelContainers.h"

#include "CCZelmora.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include <cmath>

using namespace libkorInterface;

// ---- The protocol ------------------------------------------------------------------

TControlContainerCore::TControlContainerCore(void *handle, void *controlService, std::unique_ptr<TCMControlBase> view)
    : TPanelControl(handle, controlService, std::move(view))
{
}

bool TControlContainerCore::readyToRefresh() const
{
    return OnHoldControl && OnCreateControl && OnRefreshControl;
}

void TControlContainerCore::objectToControl(bool layoutParent, bool refreshChildList)
{
    FChildList.clear();
    if (refreshChildList) {
        const QList<QWidget *> children =
            childrenHost()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (qsizetype i = children.size() - 1; i >= 0; --i)
            delete children[i];
        clearChildState();
    }
    if (!readyToRefresh())
        return;

    QWidget *me = self();
    const quint32 oldIndent = FIndentLevel;
    const QSize oldSize = me->size();
    const QString oldSnapshot = layoutSnapshot();

    auto *container = static_cast<TCMControlContainer *>(FView.get());
    {
        TCMAccessBracket bracket(*container, TCMAccessBracket::Read);
        QWidget *parent = me->parentWidget();
        me->setEnabled((parent ? parent->isEnabled() : true) && container->Enabled());
        FIndentLevel = container->IndentLevel();
        FSizeType = container->SizeType();
        FRequireExtraWidth = FSizeType == ControlSizeTypeMax;
        FContainerDirection = container->Direction();
        FVerticalAlignment = container->VerticalAlignment();
        readOwnProperties();
        const quint32 count = container->ChildrenCount();
        for (quint32 i = 0; i < count; ++i) {
            void *child = container->GetChild(qint32(i));
            FChildList.append(child);
            OnHoldControl(child);
        }
    }

    me->setUpdatesEnabled(false);
    for (qint32 i = 0; i < FChildList.size(); ++i) {
        void *child = FChildList[i];
        QWidget *control = OnCreateControl(child, childParent(i));
        OnRefreshControl(child, control, false, refreshChildList);
        if (control)
            afterChildCreated(control);
    }
    if (layoutParent || refreshChildList)
        layoutChilds(true);
    me->setUpdatesEnabled(true);

    if (layoutParent && OnRequestParentLayout &&
        (oldIndent != FIndentLevel || oldSize != me->size() || oldSnapshot != layoutSnapshot()))
        OnRequestParentLayout(me);
}

void TControlContainerCore::layoutChilds(bool topDown)
{
    if (!OnLayoutControl)
        return;
    QWidget *me = self();
    const QSize oldSize = me->size();
    const double scale = PanelScaleFactor(me);
    FFitWidth = 0;
    FMaxControlWidthDictionary.clear();
    FLayoutControlTopDictionary.clear();
    auto storeTop = [&](void *child, int top) {
        const double stored = top / scale;
        FLayoutControlTopDictionary[child] = float(roundsTops() ? std::floor(stored) : stored);
    };

    int newLeft = 0;
    int newTop = 0;
    if (FContainerDirection == ControlContainerDirectionVertical) {
        int top = 0;
        int maxWidth = 0;
        for (void *child : FChildList) {
            storeTop(child, top);
            bool requireExtraWidth = false;
            OnLayoutControl(child, FContainerDirection, 0, top, 0, newLeft, newTop, requireExtraWidth);
            if (requireExtraWidth)
                FMaxControlWidthDictionary[child] = float(newLeft / scale);
            top = newTop;
            maxWidth = std::max(maxWidth, newLeft);
        }
        applyVertical(maxWidth, newTop);
    } else {
        int left = 0;
        int maxHeight = 0;
        QHash<void *, int> heights;
        for (void *child : FChildList) {
            bool requireExtraWidth = false;
            OnLayoutControl(child, FContainerDirection, left, 0, 0, newLeft, newTop, requireExtraWidth);
            if (requireExtraWidth)
                FMaxControlWidthDictionary[child] = float((newLeft - left) / scale);
            left = newLeft;
            heights[child] = newTop;
            maxHeight = std::max(maxHeight, newTop);
        }
        applyHorizontal(newLeft, newTop, maxHeight);

        if (alignsVertically() && FVerticalAlignment != ControlContainerVerticalAlignmentTop) {
            left = 0;
            const int height = me->height();
            for (void *child : FChildList) {
                int top = 0;
                if (heights.contains(child)) {
                    const int childHeight = heights.value(child);
                    top = FVerticalAlignment == ControlContainerVerticalAlignmentCenter ? (height - childHeight) / 2
                                                                                        : height - childHeight;
                }
                storeTop(child, top);
                int placedLeft = left;
                int placedTop = top;
                bool ignored = false;
                OnLayoutControl(child, FContainerDirection, left, top, 0, placedLeft, placedTop, ignored);
                left = placedLeft;
            }
        }
    }

    if (!topDown && me->size() != oldSize && OnRequestParentLayout)
        OnRequestParentLayout(me);
}

void TControlContainerCore::layoutForExtraWidth()
{
    if (FMaxControlWidthDictionary.isEmpty())
        return;
    QWidget *me = self();
    const double scale = PanelScaleFactor(me);
    const int available = OnObtainConstraintWidth ? OnObtainConstraintWidth(me) : me->width();
    auto storedTop = [&](void *child) {
        const auto found = FLayoutControlTopDictionary.constFind(child);
        return found == FLayoutControlTopDictionary.constEnd() ? 0 : int(std::floor(*found * scale));
    };

    me->setUpdatesEnabled(false);
    if (FContainerDirection == ControlContainerDirectionVertical) {
        for (auto it = FMaxControlWidthDictionary.constBegin(); it != FMaxControlWidthDictionary.constEnd(); ++it) {
            const int extra = available - int(std::floor(it.value() * scale));
            if (extra < 1)
                continue;
            int newLeft = 0;
            int newTop = 0;
            bool ignored = false;
            OnLayoutControl(it.key(), FContainerDirection, 0, storedTop(it.key()), extra, newLeft, newTop, ignored);
        }
    } else {
        const int share = (available - shareBase()) / int(FMaxControlWidthDictionary.size());
        if (share >= 1) {
            int left = 0;
            for (void *child : FChildList) {
                int newLeft = left;
                int newTop = 0;
                bool ignored = false;
                OnLayoutControl(child, FContainerDirection, left, storedTop(child), share, newLeft, newTop, ignored);
                left = newLeft;
            }
        }
    }
    me->setUpdatesEnabled(true);
}

void TControlContainerCore::showContextMenu(QPoint globalPos)
{
    if (CoreFacade)
        CoreFacade->controlPrepareMenuItems(FControlService, handle());
    delete FPopupMenu;
    FPopupMenu = nullptr;

    std::function<void(QMenu *, void *)> addItem = [&](QMenu *into, void *item) {
        TCMControlMenuItem entry;
        entry.FCCHandle = item;
        QString caption;
        bool enabled = false;
        bool checked = false;
        QList<void *> subItems;
        {
            TCMAccessBracket bracket(entry, TCMAccessBracket::Read);
            caption = entry.Description();
            enabled = entry.Enabled();
            checked = entry.Checked();
            for (quint32 i = 0; i < entry.SubItemsCount(); ++i)
                subItems.append(entry.GetSubItem(qint32(i)));
        }
        if (subItems.isEmpty()) {
            QAction *action = into->addAction(caption);
            action->setEnabled(enabled);
            action->setCheckable(checked);
            action->setChecked(checked);
            QObject::connect(action, &QAction::triggered, into, [this, item] { onMenuItemClicked(item); });
        } else {
            QMenu *sub = into->addMenu(caption);
            sub->setEnabled(enabled);
            for (void *subItem : subItems)
                addItem(sub, subItem);
        }
    };

    auto *container = static_cast<TCMControlContainer *>(FView.get());
    {
        TCMAccessBracket bracket(*container, TCMAccessBracket::Read);
        const quint32 count = container->MenuItemsCount();
        if (count > 0) {
            FPopupMenu = new QMenu(self());
            QList<void *> items;
            for (quint32 i = 0; i < count; ++i)
                items.append(container->GetMenuItem(qint32(i)));
            for (void *item : items)
                addItem(FPopupMenu, item);
        }
    }
    if (FPopupMenu)
        FPopupMenu->popup(globalPos);
    else if (OnRequestContextPopup)
        OnRequestContextPopup(self(), globalPos);
}

void TControlContainerCore::onMenuItemClicked(void *menuItem)
{
    if (CoreFacade)
        CoreFacade->controlMenuItemExecute(FControlService, menuItem);
}

// ---- Panel ---------------------------------------------------------------------------

TControlPanel::TControlPanel(void *handle, void *controlService, QWidget *parent, std::unique_ptr<TCMControlBase> view)
    : QFrame(parent), TControlContainerCore(handle, controlService, view ? std::move(view)
                                                                         : std::make_unique<TCMControlPanel>())
{
}

bool TControlPanel::readyToRefresh() const
{
    return TControlContainerCore::readyToRefresh() && bool(OnCheckContainInputControl);
}

void TControlPanel::readOwnProperties()
{
    auto *panel = static_cast<TCMControlPanel *>(FView.get());
    setFrameShape(panel->ShowBorder() ? QFrame::Box : QFrame::NoFrame);
}

void TControlPanel::afterChildCreated(QWidget *child)
{
    if (!FContainInputControl && OnCheckContainInputControl(child))
        FContainInputControl = true;
}

bool TControlPanel::shouldApplySectionWidthWhenNoDescription() const { return false; }

void TControlPanel::applyVertical(int maxWidth, int newTop)
{
    FFitWidth = maxWidth;
    resize(maxWidth, newTop);
}

void TControlPanel::applyHorizontal(int newLeft, int, int maxHeight)
{
    FFitWidth = newLeft;
    resize(newLeft, maxHeight);
}

void TControlPanel::contextMenuEvent(QContextMenuEvent *event)
{
    showContextMenu(event->globalPos());
    event->accept();
}

// ---- Section ---------------------------------------------------------------------------

TControlSectionHeader::TControlSectionHeader(QWidget *parent) : QLabel(parent) {}

int TControlSectionHeader::FitWidth() const
{
    return QFontMetrics(font()).horizontalAdvance(text()) + 24;
}

void TControlSectionHeader::mousePressEvent(QMouseEvent *event)
{
    if (OnToggle)
        OnToggle();
    event->accept();
}

TControlSection::TControlSection(void *handle, void *controlService, QWidget *parent)
    : QFrame(parent), TControlContainerCore(handle, controlService, std::make_unique<TCMControlSection>())
{
    FHeader = new TControlSectionHeader(this);
    FHeader->setGeometry(0, 0, 0, PanelScaleValue(this, 24));
    FHeader->OnToggle = [this] {
        if (FExpandable)
            setExpandedByUser(!FExpanded);
    };
    FContentPanel = new TControlSectionContentPanel(this);
    FContentPanel->move(0, FHeader->height());
}

void TControlSection::readOwnProperties()
{
    auto *section = static_cast<TCMControlSection *>(FView.get());
    FExpandable = section->Expandable();
    FExpanded = !FExpandable || section->Expanded();
    FHeader->setText(section->Description());
    FContentPanel->setVisible(FExpanded);
}

QString TControlSection::layoutSnapshot() const
{
    return FHeader->text() + (FExpanded ? QStringLiteral("+") : QStringLiteral("-"));
}

void TControlSection::applyHeight(int contentHeight)
{
    FContentPanel->resize(FContentPanel->width(), contentHeight);
    resize(width(), FHeader->height() + (FExpanded ? contentHeight : 0));
    FHeader->resize(width(), FHeader->height());
    FFitWidth = width();
}

void TControlSection::applyVertical(int maxWidth, int newTop)
{
    FContentPanel->resize(maxWidth, FContentPanel->height());
    resize(std::max(maxWidth, FHeader->FitWidth()), height());
    applyHeight(newTop);
}

void TControlSection::applyHorizontal(int newLeft, int, int maxHeight)
{
    FContentPanel->resize(newLeft, FContentPanel->height());
    resize(std::max(newLeft, FHeader->FitWidth()), height());
    applyHeight(maxHeight);
    FFitWidth = newLeft;
}

void TControlSection::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    FContentPanel->resize(width(), FContentPanel->height());
    FHeader->resize(width(), FHeader->height());
}

void TControlSection::setExpandedByUser(bool expanded)
{
    FExpanded = expanded;
    auto *section = static_cast<TCMControlSection *>(FView.get());
    {
        TCMAccessBracket bracket(*section, TCMAccessBracket::ReadWrite);
        section->setExpanded(expanded);
    }
    if (CoreFacade)
        CoreFacade->controlChanged(FControlService, handle());
    FContentPanel->setVisible(expanded);
    applyHeight(FContentPanel->height());
    if (OnExpandedChangedEvent)
        OnExpandedChangedEvent(this, expanded);
}

void TControlSection::contextMenuEvent(QContextMenuEvent *event)
{
    showContextMenu(event->globalPos());
    event->accept();
}

// ---- Scroll box ----------------------------------------------------------------------------

TControlScrollBox::TControlScrollBox(void *handle, void *controlService, QWidget *parent)
    : QScrollArea(parent), TControlContainerCore(handle, controlService, std::make_unique<TCMControlScrollBox>())
{
    FPageHeaderPanel = new QLabel(this);
    FPageHeaderPanel->hide();
    FPagePanel = new TControlPagePanel;
    setWidget(FPagePanel);
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
}

void TControlScrollBox::readOwnProperties()
{
    auto *box = static_cast<TCMControlScrollBox *>(FView.get());
    QStringList titles;
    for (quint32 i = 0; i < box->PagesCount(); ++i)
        titles << box->GetPage(qint32(i));
    FPageHeaderPanel->setText(titles.join(QStringLiteral("  ")));
    FPageHeaderPanel->setVisible(titles.size() > 1);
}

void TControlScrollBox::setScrollSize(QSize size)
{
    FScrollSize = size;
    fitPagePanel();
}

void TControlScrollBox::fitPagePanel()
{
    FPagePanel->resize(std::max(FScrollSize.width(), viewport()->width()), FScrollSize.height());
}

void TControlScrollBox::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fitPagePanel();
}

void TControlScrollBox::applyVertical(int maxWidth, int newTop) { setScrollSize(QSize(maxWidth, newTop)); }

void TControlScrollBox::applyHorizontal(int newLeft, int newTop, int)
{
    setScrollSize(QSize(newLeft, newTop));
}

void TControlScrollBox::contextMenuEvent(QContextMenuEvent *event)
{
    showContextMenu(event->globalPos());
    event->accept();
}
