#include "ZelmoraComboBox.h"

#include "CMCloud.h"
#include "CMProject.h"

#include <QAbstractItemView>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

namespace {

constexpr int ObjectRole = Qt::UserRole + 1;
constexpr int LevelRole = Qt::UserRole + 2;
constexpr int IndentPerLevel = 16;

// Draws each item of the list indented by its level.
class TLevelIndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem indented = option;
        indented.rect.setLeft(option.rect.left() + index.data(LevelRole).toInt() * IndentPerLevel);
        QStyledItemDelegate::paint(painter, indented, index);
    }
};

} // namespace

TZelmoraComboBox::TZelmoraComboBox(QWidget *parent) : QComboBox(parent)
{
    view()->setItemDelegate(new TLevelIndentDelegate(view()));
}

void TZelmoraComboBox::SetUseCustomPopup(bool value)
{
    FUseCustomPopup = value;
    ApplyLook();
}

void TZelmoraComboBox::SetCustomPopupForObject(bool value)
{
    FCustomPopupForObject = value;
    ApplyLook();
}

void TZelmoraComboBox::SetCustomPopupTargetClass(TCMBaseClass value)
{
    FCustomPopupTargetClass = value;
    ApplyLook();
}

int TZelmoraComboBox::ObjectLevel(const TCMBase *object)
{
    if (const auto *project = dynamic_cast<const TCMProject *>(object))
        return project->FProjectType_Cache == libkorInterface::ProjectTypeLocal ? 0 : 1;
    if (!object || dynamic_cast<const TCMCloud *>(object))
        return 0;
    return 2;
}

void TZelmoraComboBox::AddItem(const QString &text, TCMBase *object) { InsertItem(count(), text, object); }

void TZelmoraComboBox::InsertItem(int index, const QString &text, TCMBase *object)
{
    insertItem(index, text, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
    setItemData(index, QVariant::fromValue(reinterpret_cast<quintptr>(object)), ObjectRole);
    ApplyItemLook(index);
}

void TZelmoraComboBox::DeleteItem(int index) { removeItem(index); }

TCMBase *TZelmoraComboBox::ItemObject(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return reinterpret_cast<TCMBase *>(itemData(index, ObjectRole).value<quintptr>());
}

void TZelmoraComboBox::ApplyItemLook(int index)
{
    auto *items = qobject_cast<QStandardItemModel *>(model());
    QStandardItem *item = items ? items->item(index) : nullptr;
    if (!item)
        return;
    const bool tree = FUseCustomPopup && FCustomPopupForObject;
    TCMBase *object = ItemObject(index);
    const bool choosable = !tree || !FCustomPopupTargetClass || (object && FCustomPopupTargetClass->IsInstance(object));
    item->setFlags(choosable ? item->flags() | Qt::ItemIsEnabled | Qt::ItemIsSelectable
                             : item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    item->setData(tree ? ObjectLevel(object) : 0, LevelRole);
    // Headings stand out.
    QFont bold = font();
    bold.setBold(tree && !choosable);
    item->setFont(bold);
}

void TZelmoraComboBox::ApplyLook()
{
    for (int index = 0; index < count(); ++index)
        ApplyItemLook(index);
}
