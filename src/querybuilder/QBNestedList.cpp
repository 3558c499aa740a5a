#include "QBNestedList.h"

#include "DarkTheme.h"
#include "QBPopupForm.h"
#include "QBPopupFrame.h"
#include "libwyseDLL.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr quint16 VkHome = 0x24, VkUp = 0x26, VkDown = 0x28, VkEnd = 0x23, VkDelete = 0x2E, VkA = 0x41;

quint16 virtualKey(int key)
{
    switch (key) {
    case Qt::Key_Home:
        return VkHome;
    case Qt::Key_End:
        return VkEnd;
    case Qt::Key_Up:
        return VkUp;
    case Qt::Key_Down:
        return VkDown;
    case Qt::Key_Delete:
        return VkDelete;
    case Qt::Key_A:
        return VkA;
    default:
        return 0;
    }
}

TShiftState shiftOf(Qt::KeyboardModifiers modifiers)
{
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    return shift;
}

} // namespace

// ---- Data node ------------------------------------------------------------------------------------------------

void TQBNestedListDataNode::FetchProperties()
{
    TQBLayoutItemInfo info{};
    if (FLayoutItemHandle && LibwyseUsable())
        wyse::qb_getLayoutItemInfo(FLayoutItemHandle, &info);
    FComponentHandle = info.component;
    FIndentLevel = info.indentLevel;
    FShowAddButtons = info.showAddButtons != 0;
    FPartnerComponentHandle = nullptr;
    if (info.partnerItem) {
        TQBLayoutItemInfo partner{};
        wyse::qb_getLayoutItemInfo(info.partnerItem, &partner);
        FPartnerComponentHandle = partner.component;
    }
}

// ---- Row label ------------------------------------------------------------------------------------------------

TQBRowLabel::TQBRowLabel(QWidget *ARow, bool AClickable, bool AUnderlineOnHover)
    : TNestedListHighDPILabel(ARow), FUnderlineOnHover(AUnderlineOnHover)
{
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextFormat(Qt::PlainText);
    if (AClickable)
        setCursor(Qt::PointingHandCursor);
    hide();
}

void TQBRowLabel::mousePressEvent(QMouseEvent *event)
{
    FPressed = event->button() == Qt::LeftButton;
    if (auto *row = dynamic_cast<TQBNestedListRow *>(parentWidget()))
        row->RowChildMouseDown(event);
}

void TQBRowLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    FPressed = false;
    if (click && OnClick)
        OnClick(this);
}

void TQBRowLabel::enterEvent(QEnterEvent *event)
{
    TNestedListHighDPILabel::enterEvent(event);
    if (FUnderlineOnHover) {
        QFont f = font();
        f.setUnderline(true);
        setFont(f);
    }
}

void TQBRowLabel::leaveEvent(QEvent *event)
{
    TNestedListHighDPILabel::leaveEvent(event);
    if (FUnderlineOnHover) {
        QFont f = font();
        f.setUnderline(false);
        setFont(f);
    }
}

// ---- Row ------------------------------------------------------------------------------------------------------

TQBNestedListRow::TQBNestedListRow(QWidget *AOwner) : TNestedListRow(AOwner) {}

int TQBNestedListRow::Scale(int AValue) const { return qRound(AValue * logicalDpiX() / 96.0); }

void TQBNestedListRow::UpdateUIControls()
{
    UpdateTexts();
    UpdateButtons();
    UpdateLayout();
}

void TQBNestedListRow::UpdateLayout() { resize(width(), Scale(18) + Scale(2) + Scale(2)); }

void TQBNestedListRow::RowChildMouseDown(QMouseEvent *event) { NotifyNestedListRowMouseDown(event, false); }

int TQBNestedListRow::ContentWidth() const
{
    int right = 0;
    for (QObject *child : children())
        if (auto *label = qobject_cast<QLabel *>(child);
            label && !label->isHidden() && label->objectName() != QLatin1String("DeleteImage"))
            right = std::max(right, label->x() + label->width());
    return right;
}

TQBRowLabel *TQBNestedListRow::CreateRowLabel(bool Clickable, bool UnderlineOnHover)
{
    return new TQBRowLabel(this, Clickable, UnderlineOnHover);
}

TQBRowLabel *TQBNestedListRow::CreateRowImage() { return new TQBRowLabel(this, true, false); }

void TQBNestedListRow::SetLabelFontColor(QWidget *Label, quint32 Color)
{
    if (!Label)
        return;
    if (Color == 0x424242 && NestedList() && NestedList()->DarkTheme())
        Color = 0xF0F0F0;
    // The colour is blue-green-red.
    QPalette p = Label->palette();
    p.setColor(QPalette::WindowText, QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF));
    Label->setPalette(p);
}

int TQBNestedListRow::ObtainContentLeft() const
{
    const int indent = QBDataNode() ? QBDataNode()->IndentLevel() : 0;
    return Scale(20) * indent + Scale(12);
}

void TQBNestedListRow::PlaceLabel(QWidget *Label, int &X)
{
    auto *label = qobject_cast<QLabel *>(Label);
    if (!label || label->isHidden())
        return;
    QString caption = label->text();
    caption.replace(QLatin1Char('\t'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    while (caption.contains(QStringLiteral("  ")))
        caption.replace(QStringLiteral("  "), QStringLiteral(" "));
    caption = caption.trimmed();
    label->setText(caption);
    const int w = QFontMetrics(label->font()).horizontalAdvance(caption.left(Scale(2048))) + Scale(2);
    label->setGeometry(X, 0, w, height());
    X += w + Scale(5);
}

void TQBNestedListRow::PlaceImage(QWidget *Image, int &X)
{
    if (!Image || Image->isHidden())
        return;
    Image->adjustSize();
    Image->move(X, (height() - Image->height()) / 2);
    X += Image->width() + Scale(7);
}

// ---- List -----------------------------------------------------------------------------------------------------

TQBNestedList::TQBNestedList(QWidget *AOwner, void *QBEngineHandle)
    : TNestedList(AOwner), FQBEngineHandle(QBEngineHandle)
{
    if (LibwyseUsable())
        FQBComponentsListLayoutHandle = wyse::qb_createComponentsListLayout(QBEngineHandle);
}

TQBNestedList::~TQBNestedList()
{
    if (FQBPopup)
        delete FQBPopup.data();
    if (LibwyseUsable()) {
        wyse::qb_freeInvalidReasonMap(FComponentInvalidReasonMap);
        wyse::qb_freeComponentsListLayout(FQBComponentsListLayoutHandle);
    }
}

TQBPopupForm *TQBNestedList::Popup() const { return static_cast<TQBPopupForm *>(FQBPopup.data()); }

TNestedListDataNode *TQBNestedList::CreateRootNode() { return new TNestedListDataNode; }

void TQBNestedList::SetState(TQBNestedListState NewState)
{
    if (FState == NewState)
        return;
    FState = NewState;
    if (OnStateChange)
        OnStateChange(NewState);
}

QList<int> TQBNestedList::SortedSelection() const
{
    QList<int> selection = SelectedRowIndexes();
    std::sort(selection.begin(), selection.end());
    return selection;
}

void TQBNestedList::DeleteRowAtIndex(int Index)
{
    if (Index < 0 || Index >= DisplayRows().size())
        return;
    auto *node = static_cast<TQBNestedListDataNode *>(DisplayRows()[Index]->DataNode());
    wyse::qb_removeLayoutItem(FQBComponentsListLayoutHandle, FQBEngineHandle, ObtainClauseKind(), this,
                              node->LayoutItemHandle());
}

void TQBNestedList::DeleteRowsAtIndexes(const QList<int> &Indexes)
{
    if (Indexes.isEmpty())
        return;
    void *items = wyse::qb_createComponentVector();
    for (int index : Indexes)
        if (index >= 0 && index < DisplayRows().size())
            wyse::qb_appendComponentVector(
                items, static_cast<TQBNestedListDataNode *>(DisplayRows()[index]->DataNode())->LayoutItemHandle());
    wyse::qb_removeLayoutItems(FQBComponentsListLayoutHandle, FQBEngineHandle, ObtainClauseKind(), this, items);
    wyse::qb_freeComponentVector(items);
}

int TQBNestedList::FindRowIndex(void *Component, void *PartnerComponent) const
{
    const qint32 count = wyse::qb_getLayoutItemCount(FQBComponentsListLayoutHandle);
    for (qint32 i = 0; i < count; ++i) {
        TQBLayoutItemInfo info{};
        wyse::qb_getLayoutItemInfo(wyse::qb_getLayoutItem(FQBComponentsListLayoutHandle, i), &info);
        void *partner = nullptr;
        if (info.partnerItem) {
            TQBLayoutItemInfo partnerInfo{};
            wyse::qb_getLayoutItemInfo(info.partnerItem, &partnerInfo);
            partner = partnerInfo.component;
        }
        if (info.component == Component && partner == PartnerComponent)
            return i;
    }
    return -1;
}

int TQBNestedList::MoveRow(int FromIndex, int ToIndex)
{
    const qint32 count = wyse::qb_getLayoutItemCount(FQBComponentsListLayoutHandle);
    if (!FAllowMoveRow || FromIndex == ToIndex || FromIndex < 0 || FromIndex > count || ToIndex < 0 ||
        ToIndex > count || FromIndex >= DisplayRows().size())
        return -1;
    auto *node = static_cast<TQBNestedListDataNode *>(DisplayRows()[FromIndex]->DataNode());
    void *component = node->ComponentHandle();
    void *partner = node->PartnerComponentHandle();
    wyse::qb_moveLayoutItem(FQBComponentsListLayoutHandle, FQBEngineHandle, ObtainClauseKind(), this,
                            node->LayoutItemHandle(), ToIndex);
    return FindRowIndex(component, partner);
}

int TQBNestedList::MoveRowUp(int Index)
{
    if (!FAllowMoveRow || Index < 0 || Index >= wyse::qb_getLayoutItemCount(FQBComponentsListLayoutHandle) ||
        Index >= DisplayRows().size())
        return -1;
    // The rows are rebuilt during the move: what identifies the row is read first.
    auto *node = static_cast<TQBNestedListDataNode *>(DisplayRows()[Index]->DataNode());
    void *component = node->ComponentHandle();
    void *partner = node->PartnerComponentHandle();
    wyse::qb_moveLayoutItemUp(FQBComponentsListLayoutHandle, FQBEngineHandle, ObtainClauseKind(), this,
                              node->LayoutItemHandle());
    return FindRowIndex(component, partner);
}

int TQBNestedList::MoveRowDown(int Index)
{
    if (!FAllowMoveRow || Index < 0 || Index >= wyse::qb_getLayoutItemCount(FQBComponentsListLayoutHandle) ||
        Index >= DisplayRows().size())
        return -1;
    // The rows are rebuilt during the move: what identifies the row is read first.
    auto *node = static_cast<TQBNestedListDataNode *>(DisplayRows()[Index]->DataNode());
    void *component = node->ComponentHandle();
    void *partner = node->PartnerComponentHandle();
    wyse::qb_moveLayoutItemDown(FQBComponentsListLayoutHandle, FQBEngineHandle, ObtainClauseKind(), this,
                              node->LayoutItemHandle());
    return FindRowIndex(component, partner);
}

void TQBNestedList::DeleteSelectedRows()
{
    const QList<int> selection = SortedSelection();
    if (selection.isEmpty())
        return;
    MaintainRowIndex(selection.first());
    DeleteRowsAtIndexes(selection);
}

void TQBNestedList::MoveUpCurrentRow()
{
    const QList<int> selection = SortedSelection();
    if (!FAllowMoveRow || selection.isEmpty())
        return;
    MaintainRowIndex(MoveRowUp(selection.first()));
}

void TQBNestedList::MoveDownCurrentRow()
{
    const QList<int> selection = SortedSelection();
    if (!FAllowMoveRow || selection.isEmpty())
        return;
    MaintainRowIndex(MoveRowDown(selection.first()));
}

void TQBNestedList::PrepareShow()
{
    SelectRows({});
    FRowIndexesToMaintain.clear();
    BindLayout();
    ReloadRows();
    RefreshState();
}

void TQBNestedList::ForceRefreshState()
{
    MaintainRowIndexes(SelectedRowIndexes());
    ReloadRows();
    RefreshState();
}

void TQBNestedList::ReloadRows()
{
    BuildDataNodes();
    SelectRows({});
    DrawFromDataNode(nullptr);
    QList<TNestedListRow *> keep;
    for (int index : FRowIndexesToMaintain)
        if (index >= 0 && index < DisplayRows().size())
            keep << DisplayRows()[index];
    if (keep.size() == 1)
        SelectRow(keep.first());
    else if (!keep.isEmpty())
        SelectRows(keep);
    FRowIndexesToMaintain.clear();
    NestedListResize(this);
}

void TQBNestedList::ReloadAfterPopup()
{
    ReloadRows();
    RefreshState();
}

void TQBNestedList::UpdateRowsUI()
{
    for (TNestedListRow *row : DisplayRows())
        row->UpdateUIControls();
}

void *TQBNestedList::InsertComponentAfter(void *Component, int Index)
{
    if (!Component)
        return nullptr;
    return wyse::qb_insertComponentAfter(FQBComponentsListLayoutHandle, FQBEngineHandle, ObtainClauseKind(), this,
                                         Component, Index);
}

void *TQBNestedList::InsertComponentBefore(void *Component, int Index)
{
    if (!Component)
        return nullptr;
    return wyse::qb_insertComponentBefore(FQBComponentsListLayoutHandle, FQBEngineHandle, ObtainClauseKind(), this,
                                          Component, Index);
}

void TQBNestedList::ModifyRowComponent(void *LayoutItem, void *Component, qint32 ReleaseReplaced)
{
    if (!LayoutItem || !Component)
        return;
    wyse::qb_modifyLayoutItem(FQBComponentsListLayoutHandle, FQBEngineHandle, ObtainClauseKind(), this, LayoutItem,
                              Component, ReleaseReplaced);
}

void TQBNestedList::HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet)
{
    if (auto *frame = FQBPopup ? qobject_cast<TQBPopupFrame *>(Popup()->PopupFrame()) : nullptr)
        frame->HandleTopLevelQueryComponentElementModified(Sender, ElementEnumSet);
}

void TQBNestedList::HandleIdentifierCandidateChildrenUpdateEnded(void *IdentifierHandle)
{
    if (auto *frame = FQBPopup ? qobject_cast<TQBPopupFrame *>(Popup()->PopupFrame()) : nullptr)
        frame->HandleIdentifierCandidateChildrenUpdateEnded(IdentifierHandle);
}

void TQBNestedList::HandleKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift)
{
    switch (Key) {
    case VkEnd:
    case VkHome:
    case VkUp:
    case VkDown:
        TNestedList::HandleKeyDown(Sender, Key, Shift);
        break;
    case VkDelete:
        DeleteSelectedRows();
        break;
    case VkA:
        if ((Shift & (ssShift | ssAlt | ssCtrl)) == ssCtrl)
            SelectRows(DisplayRows());
        break;
    default:
        break;
    }
}

void TQBNestedList::keyPressEvent(QKeyEvent *event)
{
    quint16 key = virtualKey(event->key());
    if (!key) {
        TNestedList::keyPressEvent(event);
        return;
    }
    HandleKeyDown(this, key, shiftOf(event->modifiers()));
    event->accept();
}

void TQBNestedList::contextMenuEvent(QContextMenuEvent *event)
{
    RightClickMenuPopup();
    if (!FRightClickMenu)
        return;
    FRightClickMenu->exec(event->globalPos());
    event->accept();
}

QPoint TQBNestedList::PopupPointBelow(const QWidget *Control)
{
    return Control ? Control->mapToGlobal(QPoint(4, Control->height())) : QPoint();
}

void TQBNestedList::ShowPopup(QWidget *Frame, TNotifyEvent OnOK, const QPoint &ScreenPoint)
{
    if (FQBPopup) {
        delete Frame;
        return;
    }
    auto *popup = TBaseForm::Create<TQBPopupForm>(this);
    FQBPopup = popup;
    popup->SetPopupFrame(Frame);
    popup->SetShowBottomPanel(false);
    popup->OnOKClick = std::move(OnOK);
    popup->OnFinish = [this](QObject *) {
        FQBPopup = nullptr;
        if (FReloadPending) {
            FReloadPending = false;
            ReloadAfterPopup();
        }
    };
    if (AppDarkMode())
        ApplyDarkThemeToForm(popup);
    popup->PrepareShow();
    popup->Popup(ScreenPoint.x(), ScreenPoint.y());
}

// ---- Frame ----------------------------------------------------------------------------------------------------

TQBNestedListFrame::TQBNestedListFrame(QWidget *AOwner, void *QBEngineHandle) : TQBBaseFrame(AOwner, QBEngineHandle)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void TQBNestedListFrame::SetList(TQBNestedList *AList)
{
    FQBNestedList = AList;
    AList->setParent(this);
    AList->SetParentFrame(this);
    layout()->addWidget(AList);
}

void TQBNestedListFrame::PrepareShow()
{
    if (FQBNestedList)
        FQBNestedList->PrepareShow();
}

void TQBNestedListFrame::ForceRefreshState()
{
    if (FQBNestedList)
        FQBNestedList->ForceRefreshState();
}

void TQBNestedListFrame::MoveUpCurrentRow()
{
    if (FQBNestedList)
        FQBNestedList->MoveUpCurrentRow();
}

void TQBNestedListFrame::MoveDownCurrentRow()
{
    if (FQBNestedList)
        FQBNestedList->MoveDownCurrentRow();
}

void TQBNestedListFrame::HandleKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift)
{
    if (FQBNestedList)
        FQBNestedList->HandleKeyDown(Sender, Key, Shift);
}

void TQBNestedListFrame::HandleIdentifierCandidateChildrenUpdateEnded(void *IdentifierHandle)
{
    if (FQBNestedList)
        FQBNestedList->HandleIdentifierCandidateChildrenUpdateEnded(IdentifierHandle);
}

void TQBNestedListFrame::HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet)
{
    if (FQBNestedList)
        FQBNestedList->HandleTopLevelQueryComponentElementModified(Sender, ElementEnumSet);
}

void TQBNestedListFrame::HandleTopLevelQueryComponentLayerChanged(void *PoppedLayer)
{
    if (FQBNestedList)
        FQBNestedList->HandleTopLevelQueryComponentLayerChanged(PoppedLayer);
}
