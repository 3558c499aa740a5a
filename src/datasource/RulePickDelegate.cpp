/*
 * Edits item cells through a combo box and gives table grids two helpers, for row height and for a
 * confirmed delete key. The view asks createEditor for the combo, fills it through setEditorData
 * and has setModelData write the chosen or typed text back under the edit role.
 */
#include "RulePickDelegate.h"

#include "Localization.h"
#include "MessageDialog.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

#include <utility>

TRulePickDelegate::TRulePickDelegate(QObject *parent, std::function<QStringList()> items, bool editable)
    : QStyledItemDelegate(parent), FItems(std::move(items)), FEditable(editable)
{
}

QWidget *TRulePickDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(FEditable);
    combo->addItems(FItems());
    return combo;
}

void TRulePickDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    // The search wants the whole text in the same case and gives -1 when nothing matches; a fixed
    // list then starts on its first item.
    const int at = combo->findText(text);
    if (FEditable)
        combo->setEditText(text);
    else
        combo->setCurrentIndex(at < 0 ? 0 : at);
}

void TRulePickDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
}

void SetOneTextLineRows(QTableWidget *grid, int margin)
{
    QHeaderView *rows = grid->verticalHeader();
    rows->setMinimumSectionSize(0);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(grid->fontMetrics().boundingRect(QStringLiteral("Wp")).height() + margin);
}

bool ConfirmedDeleteKey(const QKeyEvent *key, bool hasCurrentRow, const std::function<void()> &remove)
{
    // The modifiers must be Ctrl alone, so Ctrl+Shift+Delete gives false.
    if (key->key() != Qt::Key_Delete || key->modifiers() != Qt::ControlModifier)
        return false;
    // Without a current row no question is asked. The key still counts as handled then, and also
    // after Cancel.
    if (hasCurrentRow && zplatform::MessageDlg(Localization::rsDeleteRecord, zplatform::MessageType::Confirmation,
                                               zplatform::ButtonOK | zplatform::ButtonCancel) == zplatform::mrOk)
        remove();
    return true;
}
