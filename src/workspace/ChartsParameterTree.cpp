/*
 * Fills and drives the searchable list of workspace parameters, and holds the helpers around it:
 * change notification, the check for parameters, tour hints and the parameters-only value filter.
 * SetupTreeForParameterInThread copies the parameters into plain node objects on the calling
 * thread, then passes them to SetNodes in a synchronized step that first checks that the form is
 * alive. Rows keep their node object under NodeRole, and painting, filtering, dragging and
 * double-click insertion read it from there instead of asking the core library again. The globals
 * CoreFacade, ThreadCenter and NotificationCenter are tested for null before they are used.
 */
#include "ChartsParameterTree.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CMChartsParameter.h"
#include "CMChartsWorkspaceForm.h"
#include "CONotificationCenter.h"
#include "EEMemo.h"
#include "FilterNestedList.h"
#include "HintPopoverManager.h"
#include "Localization.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

// Lets the node object travel inside a QVariant, which SetNodes, NodeObject and the row delegate
// depend on.
Q_DECLARE_METATYPE(TChartsParameterVTItemNodeObject)

namespace {

constexpr int NodeRole = Qt::UserRole + 1;

// Drags carry the placeholder as plain text, as a copy.
class TParameterTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    // The caller takes over the returned object. Just the first dragged row counts; with no rows
    // the data carries no text.
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override
    {
        auto *data = new QMimeData;
        if (!items.isEmpty())
            data->setText(TChartsParameterTreeFrame::NodeObject(items.first()).DragValue);
        return data;
    }
    // The view offers these actions for its drags as well. With copy alone, a drop target cannot
    // request a move, which would take the row out of the list.
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
};

// Two lines per row: the name with its current value in grey, then the
// remarks ("--" when there are none), also in grey.
class TParameterRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Splits the row by its height: at 60 pixels the first line takes 10 to 30 and the second 30
    // to 50, with 4 pixels free at each side. The style draws background and selection first, so
    // that the text lands on top of them.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The row's background and selection, without the default text.
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        // initStyleOption has put the item's own text, the name, in here; left in place, it would
        // be drawn a second time under the two lines.
        plain.text.clear();
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
        const QVariant data = index.data(NodeRole);
        if (!data.canConvert<TChartsParameterVTItemNodeObject>())
            return;
        const auto node = data.value<TChartsParameterVTItemNodeObject>();
        const QRect r = option.rect;
        const int h = r.height();
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        painter->save();
        QRect line(r.left() + 4, r.top() + h / 6, r.width() - 8, h / 3);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(line, flags, node.Name);
        painter->setPen(option.palette.color(QPalette::Disabled, QPalette::Text));
        // setLeft keeps the right edge, so the value gets the width the name leaves over. If the
        // name and a space measure 80 pixels, the value's rectangle starts 80 further right and is
        // 80 narrower.
        line.setLeft(line.left() + option.fontMetrics.horizontalAdvance(node.Name + QLatin1Char(' ')));
        painter->drawText(line, flags, QLatin1Char(' ') + node.CurrentValue);
        const QRect second(r.left() + 4, r.top() + h / 2, r.width() - 8, h / 3);
        painter->drawText(second, flags, node.Remarks.isEmpty() ? QStringLiteral("--") : node.Remarks);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Three times 20 pixels at 96 DPI, so 60 there and 90 at 144 DPI. Multiplying before
        // dividing keeps the integer result from losing the fraction of the scale. The option must
        // carry a widget, as it does when a view asks.
        size.setHeight(3 * 20 * option.widget->logicalDpiY() / 96);
        return size;
    }
};

} // namespace

TChartsParameterTreeFrame::TChartsParameterTreeFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ParameterTreeFrame"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    beTextFilter = new QLineEdit(this);
    beTextFilter->setObjectName(QStringLiteral("beTextFilter"));
    beTextFilter->setPlaceholderText(Localization::rsStartSearch);
    beTextFilter->setClearButtonEnabled(true);
    FTree = new TParameterTree(this);
    FTree->setObjectName(QStringLiteral("VTree"));
    FTree->setHeaderHidden(true);
    FTree->setRootIsDecorated(false);
    FTree->setIndentation(10 * logicalDpiX() / 96);
    FTree->setItemDelegate(new TParameterRowDelegate(FTree));
    FTree->setDragEnabled(true);
    FTree->setDragDropMode(QAbstractItemView::DragOnly);
    FTree->setDefaultDropAction(Qt::CopyAction);
    layout->addWidget(beTextFilter);
    layout->addWidget(FTree, 1);
    connect(beTextFilter, &QLineEdit::textChanged, this, &TChartsParameterTreeFrame::ApplyTextFilter);
    // InsertSelected works from the selection, not from the clicked item, so the check keeps a
    // double-click on an unselected row from inserting some other row's placeholder.
    connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item && item->isSelected())
            InsertSelected();
    });
}

// Replaces the whole list, and the selection goes with the old items. New items start out visible,
// so the filter text still in the edit has to be applied again at the end.
void TChartsParameterTreeFrame::SetNodes(const QList<TChartsParameterVTItemNodeObject> &nodes)
{
    FTree->clear();
    for (const TChartsParameterVTItemNodeObject &node : nodes) {
        auto *item = new QTreeWidgetItem(FTree);
        // The delegate blanks this text when painting, but the view's keyboard search still uses
        // it.
        item->setText(0, node.Name);
        item->setData(0, NodeRole, QVariant::fromValue(node));
        item->setToolTip(0, node.DragValue);
    }
    ApplyTextFilter(beTextFilter->text());
}

// A null item, or one without stored data, yields a default node object, so callers need no check
// of their own.
TChartsParameterVTItemNodeObject TChartsParameterTreeFrame::NodeObject(const QTreeWidgetItem *item)
{
    return item ? item->data(0, NodeRole).value<TChartsParameterVTItemNodeObject>()
                : TChartsParameterVTItemNodeObject{};
}

// Matches the name alone, ignoring case: "reg" keeps "Region", while a hit in the value or remarks
// does not count. An empty text is contained in every name and shows all rows again. Rows are
// hidden, not removed.
void TChartsParameterTreeFrame::ApplyTextFilter(const QString &text)
{
    const QString upper = text.toUpper();
    for (int i = 0; i < FTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = FTree->topLevelItem(i);
        item->setHidden(!NodeObject(item).Name.toUpper().contains(upper));
    }
}

// Puts the first selected row's placeholder, as UTF-8, at the editor's current position. Does
// nothing until an editor has been assigned or while no row is selected.
void TChartsParameterTreeFrame::InsertSelected()
{
    const QList<QTreeWidgetItem *> selected = FTree->selectedItems();
    if (selected.isEmpty() || !FEditor)
        return;
    FEditor->InsertText(FEditor->GetCurrentPosition(), NodeObject(selected.first()).DragValue.toUtf8());
    // Qt gives a hidden widget the focus as soon as it appears, so focus is requested only when
    // the editor can take it now.
    if (FEditor->isEnabled() && FEditor->isVisible())
        FEditor->setFocus();
}

// Goes from the form service to its form object and from there to the charts object, which becomes
// the subject of the notification. False means that nothing was registered, because a global, the
// handle or one of these objects was missing.
bool ObserveWorkspaceCharts(QObject *observer, const char *method, const char *notification, void *hCMFormService)
{
    if (!NotificationCenter || !CoreFacade || !hCMFormService)
        return false;
    void *charts = nullptr;
    if (void *formObject = CoreFacade->obtainFormServiceCMFormRef(hCMFormService)) {
        TCMChartsWorkspaceForm workspaceForm;
        workspaceForm.FCCHandle = formObject;
        // The read access ends with this block, so it is no longer held while the observer is
        // registered.
        TCMAccessBracket bracket(workspaceForm, TCMAccessBracket::Read);
        charts = workspaceForm.Charts();
    }
    if (!charts)
        return false;
    NotificationCenter->addObserver(observer, observer, QString::fromLatin1(method),
                                    QString::fromLatin1(notification), charts, nullptr);
    return true;
}

// A null result means that the parameters could not be asked for or obtained, which is different
// from an empty list; SetupTreeForParameterInThread relies on the difference.
std::unique_ptr<QList<void *>> ObtainWorkspaceParameters(void *hCMFormService,
                                                         bool includeDataSourceRetrievalParameter,
                                                         bool includeClientAttributeParameter)
{
    TCCZelmora *core = CoreFacade;
    if (!core || !ThreadCenter)
        return nullptr;
    return core->chartsWorkspaceFormObtainParameters(hCMFormService, includeDataSourceRetrievalParameter,
                                                     includeClientAttributeParameter);
}

// Does its reading on the calling thread and leaves that thread only for the synchronized step.
// When the parameters cannot be read it returns without calling tmpProc, so the tree and the empty
// panel stay as they were rather than showing a false "no parameters".
void SetupTreeForParameterInThread(void *hCMFormService, TChartsParameterTreeFrame *frame, quint32 FormID,
                                   bool includeDataSourceRetrievalParameter, bool includeClientAttributeParameter,
                                   const std::function<void(bool empty)> &tmpProc)
{
    const std::unique_ptr<QList<void *>> parameters =
        ObtainWorkspaceParameters(hCMFormService, includeDataSourceRetrievalParameter, includeClientAttributeParameter);
    TCCZelmora *core = CoreFacade;
    if (!parameters || !core)
        return;
    QList<TChartsParameterVTItemNodeObject> nodes;
    for (void *handle : *parameters) {
        TCMChartsParameter parameter;
        parameter.FCCHandle = handle;
        // Declared after the parameter, so it is destroyed first and access ends while the
        // parameter object still exists. The strings are copied within it, and the synchronized
        // step needs no handles.
        TCMAccessBracket bracket(parameter, TCMAccessBracket::Read);
        TChartsParameterVTItemNodeObject node;
        node.Name = parameter.Name();
        node.CurrentValue = parameter.DisplayCurrentValue();
        node.Remarks = parameter.Remarks();
        node.DragValue = core->chartsWorkspaceFormObtainParameterIdentifier(hCMFormService, node.Name);
        nodes.append(node);
    }
    // Captures by reference, so it depends on Synchronize not returning before the step has run; a
    // queued call would find nodes and tmpProc gone.
    ThreadCenter->Synchronize([&] {
        // The form ID has to be tested before the frame is used: frame is a raw pointer, and
        // closing the form can leave it non-null but dangling.
        if (!IsFormAlive(FormID) || !frame)
            return;
        frame->SetNodes(nodes);
        // Rows hidden by the filter are still top-level items, so a search without hits is not
        // reported as an empty workspace.
        if (tmpProc)
            tmpProc(frame->VTree()->topLevelItemCount() == 0);
    });
}

// Asks the core library directly on the calling thread. A missing core library, handle or list
// counts as having no parameters.
bool HasWorkspaceParameters(void *hCMFormService, bool includeDataSourceRetrievalParameter,
                            bool includeClientAttributeParameter)
{
    TCCZelmora *core = CoreFacade;
    if (!core || !hCMFormService)
        return false;
    const std::unique_ptr<QList<void *>> parameters = core->chartsWorkspaceFormObtainParameters(
        hCMFormService, includeDataSourceRetrievalParameter, includeClientAttributeParameter);
    return parameters && !parameters->isEmpty();
}

// These serve as value names under one registry key, giving each hint an entry of its own;
// changing a string points its hint at a different entry. The filter hint's name is also what
// CloseHints is called with.
const QString ParameterTabTourHintName = QStringLiteral("ParameterTabTourHint");
const QString ParameterFilterTourHintName = QStringLiteral("ParameterFilterTourHint");
const QString ParameterPropertyPaneTourHintName = QStringLiteral("ParameterPropertyPaneTourHint");

// Made on the first call and never deleted, so no destructor runs at program exit, when the
// application object may already be gone.
THintPopoverManager &WorkspaceHintPopoverManager()
{
    static auto *const hints = new THintPopoverManager;
    return *hints;
}

// Returns a new object with Target and TargetContainer not filled in; showParameterTourHint sets
// both before it hands the object on.
THintPopoverInfo *NewParameterTourHintInfo(const QString &registryValueName, TPopoverPosition position)
{
    auto *info = new THintPopoverInfo;
    info->Caption = Localization::rsParameterTourHint;
    info->ImageIndex = 669;
    info->Position = position;
    info->RegistryKey = QStringLiteral("Software\\Brevandt\\ZelmoraPlotforge\\ChartsWorkspace");
    info->RegistryValueName = registryValueName;
    return info;
}

// Knows a single ID and returns null for others, so the caller must check the result.
THintPopoverInfo *ParameterPropertyPaneTourHintInfo(const QString &tourHintID)
{
    if (tourHintID != QLatin1String("parameter_property_pane"))
        return nullptr;
    return NewParameterTourHintInfo(ParameterPropertyPaneTourHintName, popoLeft);
}

namespace {

// The checks come before the info object is made, so an early false leaves nothing allocated.
bool showParameterTourHint(THintPopoverManager *manager, const QString &registryValueName,
                           TPopoverPosition position, QWidget *ownerForm, QWidget *targetContainer, QWidget *target)
{
    if (!manager || !target)
        return false;
    THintPopoverInfo *info = NewParameterTourHintInfo(registryValueName, position);
    info->Target = target;
    info->TargetContainer = targetContainer;
    return manager->TryCreateHint(info, ownerForm, target, true);
}

} // namespace

bool ShowParameterFilterTourHint(THintPopoverManager *manager, QWidget *ownerForm, QWidget *targetContainer,
                                 QWidget *target)
{
    return showParameterTourHint(manager, ParameterFilterTourHintName, popoBottom, ownerForm, targetContainer, target);
}

bool ShowParameterTabTourHint(THintPopoverManager *manager, QWidget *ownerForm, QWidget *targetContainer,
                              QWidget *target)
{
    return showParameterTourHint(manager, ParameterTabTourHintName, popoTop, ownerForm, targetContainer, target);
}

// Stores callbacks in the list that outlive this call, so whatever formService and hints refer to
// must live as long as the list can raise them. Both are called anew at each event and therefore
// give the handle and manager of that moment. hints may be empty; formService may not, as it is
// called without a test.
void OfferParametersOnlyValueFilter(TFilterNestedList *list, std::function<void *()> formService,
                                    std::function<THintPopoverManager *()> hints)
{
    if (!list)
        return;
    list->ValuePickerCustomValueFilterName = Localization::rsChartShowParametersOnly;
    list->ValuePickerCustomValueFilterDefaultChecked = false;
    // Decides whether a value stays in the picker. Unchecked, every value passes; checked, a value
    // passes if the core library recognises it as a parameter identifier, and none does without
    // the core library.
    list->ValuePickerCustomValueFilterEvent = [formService](bool checked, const QString &value) {
        if (!checked)
            return true;
        TCCZelmora *core = CoreFacade;
        return core && core->chartsWorkspaceFormIsParameterIdentifier(formService(), value);
    };
    // Runs when the picker is set up, and queries the parameters right there instead of on a
    // worker. The hint points at the check box and is offered only if the workspace has parameters
    // to filter by.
    list->ValuePickerCustomValueFilterCustomSetupEvent = [formService, hints](QWidget *popup, QCheckBox *checkBox) {
        THintPopoverManager *manager = hints ? hints() : nullptr;
        if (manager && checkBox && HasWorkspaceParameters(formService(), true, false))
            ShowParameterFilterTourHint(manager, popup, popup, checkBox);
    };
    // Clicking the check box dismisses the hint attached to it; if that control has no hint,
    // nothing is closed.
    list->ValuePickerCustomValueFilterClickedEvent = [hints](QObject *sender) {
        THintPopoverManager *manager = hints ? hints() : nullptr;
        auto *control = qobject_cast<QWidget *>(sender);
        if (manager && control && manager->CheckHintExistByOwnerControl(control))
            manager->CloseHints(ParameterFilterTourHintName, true);
    };
}
