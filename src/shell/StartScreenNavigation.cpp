// The start screen's navigation pane, its path bar and the information tabs.
#include "StartScreenFrame.h"

#include "CMCloud.h"
#include "CMContext.h"
#include "CMProject.h"
#include "DarkTheme.h"
#include "Localization.h"
#include "StartScreenFrameHelpers.h"
#include "StartScreenSorting.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

// ---- Navigation pane -----------------------------------------------------------

void TStartupScreenFrame::RefreshViewTarget()
{
    // The candidates are the clouds whose connection is open; the cast in the filter drops every
    // other kind of object the callback offers.
    std::unique_ptr<TCMBaseList> candidates;
    if (FObtainObjectListCallback) {
        candidates = FObtainObjectListCallback(FCMContext, [](TCMBase *object) {
            auto *cloud = dynamic_cast<TCMCloud *>(object);
            return cloud && cloud->Status() == libkorInterface::ssOpened;
        });
    }
    // An unset callback or a null result counts as no open clouds, so the rows left from an
    // earlier refresh are still cleared below.
    if (!candidates)
        candidates = std::make_unique<TCMBaseList>();
    // Clouds that compare equal keep the order in which the callback delivered them, so their rows
    // do not swap places between refreshes.
    std::stable_sort(candidates->begin(), candidates->end(),
                     [](TCMBase *a, TCMBase *b) { return CloudListCompare(a, b) < 0; });

    // The first rows match FViewTargetItemList one to one and stay; the cloud rows after them are
    // rebuilt. Running from the end keeps the indexes of the rows still to be visited valid.
    const int fixedCount = int(FViewTargetItemList.size());
    for (int i = lbViewTarget->count() - 1; i >= fixedCount; --i) {
        // The stored pointer is only compared and used as a key here, so nothing is read from the
        // object it points to.
        auto *object = static_cast<TCMBase *>(lbViewTarget->item(i)->data(Qt::UserRole).value<void *>());
        // Only a cloud that has left the candidates loses its path. One that stays keeps it, and
        // with it the project or group the user had opened inside that cloud.
        if (!candidates->contains(object))
            FViewTargetPathDict.remove(object);
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete lbViewTarget->takeItem(i);
    }
    for (TCMBase *cloud : std::as_const(*candidates)) {
        auto *item = new QListWidgetItem(StartScreenDisplayName(cloud), lbViewTarget);
        item->setData(Qt::UserRole, QVariant::fromValue<void *>(cloud));
        // A new cloud starts with a path that holds just itself. The first entry of a path is
        // therefore its cloud and the last one is what the frame shows.
        if (!FViewTargetPathDict.contains(cloud))
            FViewTargetPathDict.insert(cloud, std::make_shared<TCMBaseList>(TCMBaseList{cloud}));
    }

    // Recents is the fallback when no target is set or when the target's cloud no longer has a
    // row.
    int index = FViewTargetTopItemIndex;
    if (FCurrentViewTarget) {
        for (int i = fixedCount; i < lbViewTarget->count(); ++i)
            if (lbViewTarget->item(i)->data(Qt::UserRole).value<void *>() == FCurrentViewTarget)
                index = i;
    }
    // Removing the cloud rows has moved the current row off a chosen cloud, so that cloud is
    // selected again and its list reloaded. The second condition covers a target whose cloud is
    // gone: the row may already be on Recents while FCurrentViewTarget still points to the old
    // cloud, and the click replaces it.
    if (lbViewTarget->currentRow() != index || (index == FViewTargetTopItemIndex && FCurrentViewTarget)) {
        lbViewTarget->setCurrentRow(index);
        listBoxViewTargetClick();
    }
}

void TStartupScreenFrame::listBoxViewTargetClick()
{
    int index = lbViewTarget->currentRow();
    if (index < 0)
        return;
    // Rows above Recents are commands, not targets. The action is copied out of the list, the
    // selection goes back to Recents, and only then does the action run. The function afterwards
    // carries on with the Recents row, so that row supplies the new target.
    if (index < FViewTargetTopItemIndex) {
        const std::function<void()> action = FViewTargetItemList.value(index).action;
        index = FViewTargetTopItemIndex;
        lbViewTarget->setCurrentRow(index);
        if (action)
            action();
    }
    // A row without a stored object gives null, which GetCurrentViewPath answers with no path and
    // the path bar shows as Recents. The target is set before the refresh and the callback, so
    // that both find the new one.
    FCurrentViewTarget = static_cast<TCMBase *>(lbViewTarget->item(index)->data(Qt::UserRole).value<void *>());
    RefreshObjectList();
    if (FListBoxViewTargetClickCallback)
        FListBoxViewTargetClickCallback();
}

bool TStartupScreenFrame::viewTargetKeyPress(QKeyEvent *event)
{
    // True tells the caller that the key has been dealt with. False leaves it to the list's own
    // handling, on which the queued check further down depends.
    const int key = event->key();
    const bool onRecents = lbViewTarget->currentRow() == FViewTargetTopItemIndex;
    // Home goes to Recents rather than to row 0, which can be one of the command entries.
    if (key == Qt::Key_Home) {
        lbViewTarget->setCurrentRow(FViewTargetTopItemIndex);
        listBoxViewTargetClick();
        return true;
    }
    // The selection never moves onto the fixed entries above "Recents".
    if ((key == Qt::Key_Up || key == Qt::Key_Left || key == Qt::Key_PageUp) && onRecents) {
        // Recents is the topmost row that can be chosen, so moving up from it only scrolls the
        // entries above it into view.
        lbViewTarget->scrollToTop();
        return true;
    }
    // Alt must be up, because Windows reports AltGr as Ctrl+Alt and AltGr+F would otherwise count
    // as the shortcut.
    if (key == Qt::Key_F && (event->modifiers() & Qt::ControlModifier) && !(event->modifiers() & Qt::AltModifier)) {
        if (beSearch->isVisible() && beSearch->isEnabled())
            beSearch->setFocus();
        return false;
    }
    // Moving the selection with the keys chooses the target, as a click does.
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right ||
        key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_End) {
        const int before = lbViewTarget->currentRow();
        // The row has not moved yet at this point, so the comparison is queued until the key event
        // is over. A key that leaves the row alone, such as Down on the last row, causes no
        // reload, and a row above Recents is ignored because a click there would run its action.
        // With the frame as context, the call is dropped if the frame is destroyed first.
        QMetaObject::invokeMethod(this, [this, before] {
            const int row = lbViewTarget->currentRow();
            if (row != before && row >= FViewTargetTopItemIndex)
                listBoxViewTargetClick();
        }, Qt::QueuedConnection);
    }
    return false;
}

int TStartupScreenFrame::viewTargetItemHeight(int index) const
{
    // Heights are unscaled, so callers apply scaled() themselves. An entry without a caption is
    // the low one with 25; cloud rows lie past the end of the fixed entries and get 40.
    return index >= 0 && index < FViewTargetItemList.size() && FViewTargetItemList.at(index).caption.isEmpty() ? 25
                                                                                                             : 40;
}

void TStartupScreenFrame::fillPinnedViewTargets()
{
    // The entries above Recents are repeated in a second list laid over the first, which keeps
    // them in sight while the clouds scroll. The order matches FViewTargetItemList, so a row
    // number here is also an index there.
    lbPinViewTarget->clear();
    lbPinViewTarget->setFont(lbViewTarget->font());
    for (int i = 0; i < FViewTargetTopItemIndex; ++i) {
        auto *item = new QListWidgetItem(FViewTargetItemList.at(i).caption, lbPinViewTarget);
        // Without flags an entry that has no caption can be neither selected nor clicked.
        if (item->text().isEmpty())
            item->setFlags(Qt::NoItemFlags);
    }
    placePinnedViewTargets();
    lbPinViewTarget->setVisible(FViewTargetTopItemIndex > 0);
    lbPinViewTarget->raise();
}

void TStartupScreenFrame::placePinnedViewTargets()
{
    // Each row is scaled and rounded by itself and then added, since scaling the sum can differ by
    // pixels. Two entries without captions at a factor of 1.5 give 38 + 38 = 76, while 50 scaled
    // at once gives 75.
    int height = 0;
    for (int i = 0; i < FViewTargetTopItemIndex; ++i)
        height += scaled(this, viewTargetItemHeight(i));
    // Over the list's top, not over its scroll bar.
    const int width = lbViewTarget->viewport()->width();
    // The viewport can still have no width before the first layout; the list's own width serves
    // until then.
    lbPinViewTarget->setGeometry(0, 0, width > 0 ? width : lbViewTarget->width(), height);
}

void TStartupScreenFrame::pinnedViewTargetClick(int index)
{
    // Pinned entries act as buttons, so neither a selection nor a current row may stay behind.
    // Unlike listBoxViewTargetClick, this leaves the target and the main list's row as they are.
    lbPinViewTarget->clearSelection();
    lbPinViewTarget->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    if (index < 0 || index >= FViewTargetTopItemIndex)
        return;
    if (const std::function<void()> action = FViewTargetItemList.value(index).action)
        action();
}

void TStartupScreenFrame::keepViewTargetBelowPins()
{
    // Qt counts a row as visible even when the pinned list covers it, so the position is checked
    // here against the pinned height.
    const int row = lbViewTarget->currentRow();
    if (row < FViewTargetTopItemIndex || FViewTargetTopItemIndex < 0)
        return;
    QListWidgetItem *item = lbViewTarget->item(row);
    const QRect shown = item ? lbViewTarget->visualItemRect(item) : QRect();
    if (shown.isNull())
        return;
    const int pinned = lbPinViewTarget->isVisible() ? lbPinViewTarget->height() : 0;
    // A row that lies wholly between the pinned entries and the lower edge is left alone, which
    // avoids needless jumps.
    if (shown.top() >= pinned && shown.bottom() <= lbViewTarget->viewport()->height())
        return;
    // The entry right below the pinned ones.
    QScrollBar *bar = lbViewTarget->verticalScrollBar();
    // In this mode the bar counts rows, and the pinned entries cover as many rows as there are
    // above Recents. With Recents at 3 and rows of equal height, row 8 gives 5: rows 5 to 7 end up
    // under the pins and row 8 follows them. In the other mode the bar counts pixels: value 200,
    // row top 30 and pins of 105 give 125, which moves the row down by 75 to 105.
    if (lbViewTarget->verticalScrollMode() == QAbstractItemView::ScrollPerItem)
        bar->setValue(row - FViewTargetTopItemIndex);
    else
        bar->setValue(bar->value() + shown.top() - pinned);
}

void TStartupScreenFrame::SetCurrentViewTarget(TCMBase *target)
{
    // Null stands for Recents. For an object, -1 means that no cloud row holds it, and the
    // selection then stays unchanged.
    int index = target ? -1 : FViewTargetTopItemIndex;
    for (int i = int(FViewTargetItemList.size()); target && i < lbViewTarget->count(); ++i)
        if (lbViewTarget->item(i)->data(Qt::UserRole).value<void *>() == target)
            index = i;
    // A target that is already current is not clicked again, so its list is not reloaded either.
    if (index < 0 || lbViewTarget->currentRow() == index)
        return;
    lbViewTarget->setCurrentRow(index);
    listBoxViewTargetClick();
}

void TStartupScreenFrame::SelectCloud()
{
    // A cloud that is already the target is kept; otherwise the first cloud row in list order is
    // chosen. With no cloud row at all nothing changes.
    if (dynamic_cast<TCMCloud *>(FCurrentViewTarget))
        return;
    for (int i = std::max(0, FViewTargetTopItemIndex); i < lbViewTarget->count(); ++i) {
        if (dynamic_cast<TCMCloud *>(static_cast<TCMBase *>(lbViewTarget->item(i)->data(Qt::UserRole).value<void *>()))) {
            if (lbViewTarget->currentRow() == i)
                return;
            lbViewTarget->setCurrentRow(i);
            listBoxViewTargetClick();
            return;
        }
    }
}

void TStartupScreenFrame::drawViewTargetItem(QPainter *painter, int index, const QRect &rect, bool selected,
                                             bool hovered)
{
    QListWidgetItem *item = lbViewTarget->item(index);
    if (!item)
        return;
    const QString text = item->text();
    const bool dark = darkTheme();
    QColor brush = lbViewTarget->palette().color(QPalette::Base);
    QColor pen = lbViewTarget->palette().color(QPalette::Text);
    // An entry without text never takes the selected or hovered colours, and selection wins over
    // hovering.
    if (selected && !text.isEmpty()) {
        brush = lbViewTarget->palette().color(QPalette::Highlight);
        pen = lbViewTarget->palette().color(QPalette::HighlightedText);
    } else if (hovered && !text.isEmpty()) {
        brush = dark ? rgb(88, 88, 88) : rgb(166, 202, 240);
    }
    painter->fillRect(rect, brush);

    QString icon;
    QString overlay;
    // Rows past the fixed entries take their icon from the cloud's class and may get a state
    // overlay; fixed entries bring their own image name.
    if (index >= FViewTargetItemList.size()) {
        auto *object = static_cast<TCMBase *>(item->data(Qt::UserRole).value<void *>());
        if (auto *cloud = dynamic_cast<TCMCloud *>(object)) {
            icon = dynamic_cast<TCMPublicCloud *>(cloud) ? QStringLiteral("CLOUD_24") : QStringLiteral("ONPREM_24");
            overlay = CloudNavigationOverlay(cloud);
        }
    } else {
        icon = FViewTargetItemList.at(index).imageStr;
    }
    const int indent = scaled(this, FViewTargetItemPadding);
    int x = indent;
    if (!icon.isEmpty()) {
        const QPixmap image = picture(icon);
        // The size is taken in device-independent pixels, because the painter places the pixmap in
        // those. The raw size would put the icon too high on a high-DPI screen.
        const QSize size = image.deviceIndependentSize().toSize();
        const QPoint at(rect.left() + indent, rect.top() + (rect.height() - size.height()) / 2);
        painter->drawPixmap(at, image);
        if (!overlay.isEmpty())
            painter->drawPixmap(at, picture(overlay));
        x += size.width() + indent;
    }
    painter->setPen(pen);
    // The space left of the text is also kept free on the right. With an indent of 8, an icon 24
    // wide and a row of 200, x is 40 and the text gets 120.
    const QRect textRect(rect.left() + x, rect.top(), rect.width() - 2 * x, rect.height());
    painter->drawText(textRect, Qt::AlignVCenter | Qt::TextSingleLine,
                      painter->fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
}

// ---- Paths ---------------------------------------------------------------------

TCMBaseList *TStartupScreenFrame::GetCurrentViewPath() const
{
    if (!FCurrentViewTarget)
        return nullptr;
    // The dictionary goes on owning the list. Callers may change it in place, but must not keep
    // the pointer across RefreshViewTarget, which can drop the entry.
    auto found = FViewTargetPathDict.constFind(FCurrentViewTarget);
    return found == FViewTargetPathDict.constEnd() ? nullptr : found->get();
}

TCMBase *TStartupScreenFrame::GetCurrentViewBase() const
{
    TCMBaseList *path = GetCurrentViewPath();
    return path && !path->isEmpty() ? path->last() : nullptr;
}

TCMBase *TStartupScreenFrame::GetCurrentProject() const
{
    // Inside a group the project is looked up through the handle the group carries. Recents and a
    // cloud's own level have no current project.
    TCMBase *base = GetCurrentViewBase();
    if (dynamic_cast<TCMProject *>(base))
        return base;
    if (IsVirtualGroupObject(base))
        return ObtainCMBaseByHandle(base->CCProject(), false);
    return nullptr;
}

void TStartupScreenFrame::RevealInNavigationPane(void *handle)
{
    TCMBase *object = ObtainCMBaseByHandle(handle, true);
    // An object that has no navigation row of its own is replaced by the project it belongs to.
    // SetCurrentViewTarget then ignores whatever has no row.
    if (object && !dynamic_cast<TCMCloud *>(object) && !dynamic_cast<TCMProject *>(object))
        object = ObtainCMBaseByHandle(object->CCProject(), true);
    if (object)
        SetCurrentViewTarget(object);
}

void TStartupScreenFrame::NavigateToObject(TCMBase *object)
{
    TCMBaseList *path = GetCurrentViewPath();
    if (!path || !object)
        return;
    // An object already on the path cuts off what follows it; a new one goes one level deeper.
    // From cloud, project, group, a step to the cloud has position 0 and leaves just the cloud.
    const qsizetype position = path->indexOf(object);
    if (position >= 0) {
        while (path->size() > position + 1)
            path->removeLast();
    } else {
        path->append(object);
    }
    {
        // The old search does not carry over to the new level. The box is cleared without its
        // change signal, and the timer and filter are reset by hand, so that a search still
        // waiting cannot run against the new list.
        const QSignalBlocker blocker(beSearch);
        beSearch->clear();
    }
    FSearchTimer->stop();
    FApplyFilter = nullptr;
    if (dynamic_cast<TCMProject *>(object) && FFetchObjectCallback)
        FFetchObjectCallback(object);
    RefreshObjectList();
}

void TStartupScreenFrame::NavigateUp()
{
    TCMBaseList *path = GetCurrentViewPath();
    // The cloud at the start of the path is the top; going up from it does nothing.
    if (path && path->size() >= 2)
        NavigateToObject(path->at(path->size() - 2));
}

QString TStartupScreenFrame::ObtainPathImageStr(TCMBase *object) const
{
    if (!object)
        return QStringLiteral("OV_Recent");
    // A public cloud is a TCMCloud too, so it has to be tested before the general case.
    if (dynamic_cast<TCMPublicCloud *>(object))
        return QStringLiteral("OV_Zelmora_Cloud");
    if (dynamic_cast<TCMCloud *>(object))
        return QStringLiteral("OV_OnPrem");
    if (IsVirtualGroupObject(object))
        return QStringLiteral("OV_Model_Virtual_Group");
    if (dynamic_cast<TCMProject *>(object))
        return QStringLiteral("SS_PROJECT_16");
    return QStringLiteral("SS_WORKSPACE_16");
}

void TStartupScreenFrame::RefreshPathBar()
{
    plPath->setUpdatesEnabled(false);
    // Only direct children are listed, since each deletes its own children; a recursive list would
    // delete those twice.
    qDeleteAll(plPathClient->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));

    TCMBaseList *path = GetCurrentViewPath();
    QStringList names;
    if (path)
        for (TCMBase *object : std::as_const(*path))
            names << StartScreenDisplayName(object);
    else
        names << Localization::rsStartRecents;

    const int height = scaled(this, 25);
    int x = 0;
    QFont font = this->font();
    font.setPointSize(11);
    for (int i = 0; i < names.size(); ++i) {
        // Without a path there is one name, that of Recents, and its null object selects the
        // matching icon.
        TCMBase *object = path ? path->at(i) : nullptr;
        if (i > 0) {
            auto *separator = new QLabel(plPathClient);
            separator->setObjectName(QStringLiteral("pathSeparator"));
            separator->setPixmap(picture(QStringLiteral("TB_Path_Arrow")));
            separator->setGeometry(x, scaled(this, 5), scaled(this, 16), scaled(this, 16));
            x += separator->width();
        }
        // The last element is where the user is and becomes a plain icon and label; the ones
        // before it become buttons that lead back.
        if (i == names.size() - 1) {
            auto *icon = new QLabel(plPathClient);
            icon->setObjectName(QStringLiteral("pathIcon"));
            icon->setPixmap(picture(ObtainPathImageStr(object)));
            auto *label = new QLabel(names.at(i), plPathClient);
            label->setObjectName(QStringLiteral("pathLabel"));
            label->setFont(font);
            label->setAlignment(Qt::AlignCenter);
            ApplyThemeToControl(label, darkTheme());
            label->adjustSize();
            // The label got its real height from adjustSize just before. The added 1 rounds the
            // centred top up: 25 and 18 give 4, not 3.
            const int labelTop = (height - label->height() + 1) / 2;
            x += scaled(this, 4);
            icon->setGeometry(x, labelTop + 1, scaled(this, 16), scaled(this, 16));
            x += icon->width();
            label->setGeometry(x, labelTop, label->width() + scaled(this, 8), label->height());
            x += label->width();
        } else {
            auto *button = new QToolButton(plPathClient);
            button->setObjectName(QStringLiteral("pathButton"));
            button->setAutoRaise(true);
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setFont(font);
            ApplyThemeToControl(button, darkTheme());
            button->setText(names.at(i));
            button->setIcon(picture(ObtainPathImageStr(object)));
            button->setIconSize(QSize(scaled(this, 16), scaled(this, 16)));
            // pathButtonClick reads this index to find the object on the path.
            button->setProperty("tag", i);
            // At a factor of 1 a text 60 pixels wide gives 16 + 4 + 60 + 8 + 8 = 96.
            const int width = scaled(this, 16) + scaled(this, 4) +
                              QFontMetrics(font).horizontalAdvance(names.at(i)) + scaled(this, 8) + scaled(this, 8);
            button->setGeometry(x, 0, width, height);
            connect(button, &QToolButton::clicked, this, &TStartupScreenFrame::pathButtonClick);
            x += width;
        }
    }
    // Widgets added to a parent that is already visible stay hidden until they are shown.
    for (QWidget *child : plPathClient->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->show();
    plPathClient->resize(x, height);
    // The arrows appear only when the elements together are wider than the visible part.
    const bool overflow = x > sbPath->viewport()->width();
    btnPathLeft->setVisible(overflow);
    btnPathRight->setVisible(overflow);
    plPath->setUpdatesEnabled(true);
    plPath->update();
}

void TStartupScreenFrame::pathButtonClick()
{
    // sender() is set only during a signal's call, so calling this directly does nothing.
    auto *button = qobject_cast<QToolButton *>(sender());
    TCMBaseList *path = GetCurrentViewPath();
    if (!button || !path)
        return;
    const int i = button->property("tag").toInt();
    // The index is checked against the path as it is now, and the last element is left out because
    // it is already shown.
    if (i >= 0 && i < path->size() - 1)
        NavigateToObject(path->at(i));
}

void TStartupScreenFrame::scrollPath(int direction)
{
    QScrollBar *bar = sbPath->horizontalScrollBar();
    // A direction of -1 moves left and 1 moves right by one step; the bar limits the value to its
    // range.
    bar->setValue(bar->value() + direction * bar->singleStep());
}

void TStartupScreenFrame::SwitchInformationTab(QLabel *img, const QString &imgStr, const QString &selectedImgStr,
                                               QWidget *panel)
{
    // A click on the open tab changes nothing. Otherwise the old tab gets back its normal image,
    // which was stored when it was opened, and its panel is hidden before the new one appears.
    // Both img and panel must be set.
    if (img == FCurrentTabInfo.img)
        return;
    if (FCurrentTabInfo.img)
        FCurrentTabInfo.img->setPixmap(picture(FCurrentTabInfo.imgStr));
    if (FCurrentTabInfo.panel)
        FCurrentTabInfo.panel->hide();
    FCurrentTabInfo = {img, imgStr, selectedImgStr, panel};
    img->setPixmap(picture(selectedImgStr));
    panel->show();
}
