#include "ZelmoraComboBox.h"

#include "CMCloud.h"
#include "CMProject.h"
#include "ZelmoraComboBoxPopup.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QStyleOptionComboBox>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int ObjectRole = Qt::UserRole + 1;
constexpr int LevelRole = Qt::UserRole + 2;
constexpr int IndentPerLevel = 16;

// Draws each item of the list indented by its level, or with the combo
// box's pictures, levels and secondary texts when it uses them.
class TLevelIndentDelegate : public QStyledItemDelegate {
public:
    TLevelIndentDelegate(TZelmoraComboBox *combo, QObject *parent) : QStyledItemDelegate(parent), FCombo(combo) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (FCombo->DrawListItem(painter, option, index.row()))
            return;
        QStyleOptionViewItem indented = option;
        indented.rect.setLeft(option.rect.left() + index.data(LevelRole).toInt() * IndentPerLevel);
        QStyledItemDelegate::paint(painter, indented, index);
    }

private:
    TZelmoraComboBox *FCombo;
};

// Lower case of the ASCII letters only, as the search list compares.
QString asciiLower(const QString &text)
{
    QString lowered = text;
    for (QChar &c : lowered)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return lowered;
}

// The ancestors of the item at index by the levels, nearest first.
QList<int> ancestorsOf(const QList<int> &levels, int index)
{
    QList<int> found;
    int wanted = levels[index] - 1;
    for (int j = index - 1; j >= 0 && wanted >= 0; --j) {
        if (levels[j] == wanted) {
            found.append(j);
            --wanted;
        }
    }
    return found;
}

// The typing keys: Backspace, Delete, digits, letters, the keypad digits
// and the punctuation keys; never Space.
bool isTypingKey(const QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete)
        return true;
    if (key == Qt::Key_Space || event->text().isEmpty())
        return false;
    return event->text().at(0).isPrint();
}

} // namespace

QList<int> ComboSearchListRows(const QStringList &texts, const QList<int> &levels, const QString &searchText)
{
    const QString wanted = asciiLower(searchText);
    QList<int> matches;
    for (int i = 0; i < texts.size(); ++i)
        if (asciiLower(texts[i]).contains(wanted))
            matches.append(i);
    // A match that is an ancestor of a later match shows only with that
    // match's branch.
    for (qsizetype m = matches.size() - 1; m >= 0; --m) {
        if (m >= matches.size())
            continue;
        for (int ancestor : ancestorsOf(levels, matches[m]))
            matches.removeOne(ancestor);
    }
    QList<int> rows;
    for (int match : std::as_const(matches)) {
        QList<int> ancestors = ancestorsOf(levels, match);
        std::reverse(ancestors.begin(), ancestors.end());
        for (int ancestor : std::as_const(ancestors))
            if (!rows.contains(ancestor))
                rows.append(ancestor);
        if (!rows.contains(match))
            rows.append(match);
        for (int j = match + 1; j < texts.size() && levels[j] > levels[match]; ++j)
            if (!rows.contains(j))
                rows.append(j);
    }
    return rows;
}

int ComboCompletionCandidate(const QStringList &texts, const QString &typed)
{
    if (typed.isEmpty())
        return -1;
    const QString wanted = asciiLower(typed);
    int candidate = -1;
    for (int i = 0; i < texts.size(); ++i) {
        const QString text = asciiLower(texts[i]);
        if (!text.contains(wanted))
            continue;
        if (candidate >= 0)
            return -1; // more than one item could be meant
        if (text.startsWith(wanted))
            candidate = i;
    }
    return candidate;
}

TZelmoraComboBox::TZelmoraComboBox(QWidget *parent) : TComboBox(parent)
{
    FColorBorder = 0x707070;
    FColorBorderHot = 0xA08070;
    FColorBorderFocused = 0xF0C080;
    FColorBorderDisabled = 0x505050;
    for (const auto &[name, color] : {std::pair<const char *, TColor>{"ColorTextDisabled", 0x606060},
                                      {"ColorButtonHot", 0x585858},
                                      {"ColorButtonClick", 0x505050}})
        setProperty(name, QVariant::fromValue<TColor>(color));
    view()->setItemDelegate(new TLevelIndentDelegate(this, view()));
    // A dropped list takes the keyboard from the box (the window system
    // gives a popup every key); the typing keys are handed back to the box.
    view()->installEventFilter(this);
    setInsertPolicy(QComboBox::NoInsert);
    FTimer = new QTimer(this);
    FTimer->setSingleShot(true);
    FTimer->setInterval(500);
    connect(FTimer, &QTimer::timeout, this, [this] { TimerFired(); });
    connect(this, &QComboBox::currentTextChanged, this, [this] { Change(); });
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] { FItemsChanged = true; });
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] { FItemsChanged = true; });
    connect(model(), &QAbstractItemModel::modelReset, this, [this] { FItemsChanged = true; });
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!FSelectByMouseClick)
            FEditItem = ItemObject(index);
    });
    // A choice in the list commits at once.
    connect(this, &QComboBox::activated, this, [this](int index) {
        FSelectByMouseClick = true;
        FEditItem = ItemObject(index);
        FireChangeDelayed();
        FSelectByMouseClick = false;
        if (OnSelectItem)
            OnSelectItem(this);
    });
}

void TZelmoraComboBox::SetTimerInterval(int AMilliseconds) { FTimer->setInterval(AMilliseconds); }

int TZelmoraComboBox::TimerInterval() const { return FTimer->interval(); }

int TZelmoraComboBox::IndexOf(const QString &s, const TCMBase *AObject) const
{
    for (int i = 0; i < count(); ++i)
        if (itemText(i) == s && (!AObject || ItemObject(i) == AObject))
            return i;
    return -1;
}

void TZelmoraComboBox::Change()
{
    FTextCopy = currentText();
    if (OnChangeImmediate)
        OnChangeImmediate(this);
    if (OnChange && TimerEnabled) {
        FTimer->stop();
        FTimer->start();
    }
}

void TZelmoraComboBox::TimerFired()
{
    if (!OnChange)
        return;
    const QString text = currentText();
    if (text == FInitText && FEditItem == FInitEditItem)
        return;
    if (TimerTextInItems && IndexOf(text) < 0)
        return;
    OnChange(this);
    FInitText = text;
    FInitEditItem = FEditItem;
}

void TZelmoraComboBox::FireChangeDelayed()
{
    FTimer->stop();
    const QString text = currentText();
    if (FEditItem) {
        int found = IndexOf(text, FEditItem);
        if (found < 0)
            found = IndexOf(text);
        FEditItem = found >= 0 ? ItemObject(found) : nullptr;
    } else if (const int found = IndexOf(text); found >= 0) {
        FEditItem = ItemObject(found);
    }
    if (OnCanSelect && (!AllowCustomText || FEditItem)) {
        bool canSelect = false;
        OnCanSelect(this, FEditItem, canSelect);
        if (!canSelect) {
            // Refused: the committed item comes back, and no change fires.
            const QSignalBlocker quiet(this);
            int restored = -1;
            if (FInitEditItem)
                for (int i = 0; i < count() && restored < 0; ++i)
                    if (ItemObject(i) == FInitEditItem)
                        restored = i;
            setCurrentIndex(restored);
            if (isEditable())
                setEditText(restored >= 0 ? itemText(restored) : FInitText);
            FEditItem = restored >= 0 ? FInitEditItem : nullptr;
            FTextCopy = FInitText;
            return;
        }
    }
    if (!OnChange)
        return;
    struct Finish {
        TZelmoraComboBox *box;
        ~Finish()
        {
            box->FExecutingOnChange = false;
            box->FInitText = box->currentText();
            box->FInitEditItem = box->FEditItem;
        }
    } finish{this};
    FExecutingOnChange = true;
    OnChange(this);
}

void TZelmoraComboBox::PostPendingChanges()
{
    if (currentText() != FInitText || FEditItem != FInitEditItem)
        FireChangeDelayed();
}

void TZelmoraComboBox::DropFrameworkCompletion()
{
    // The framework gives an editable box an inline completion of the
    // first item that starts with the text; this box completes only what
    // can be meant alone, or nothing.
    if (QLineEdit *edit = lineEdit(); edit && edit->completer())
        edit->setCompleter(nullptr);
}

bool TZelmoraComboBox::TypesThroughSearchList(QKeyEvent *event)
{
    if (!FSearchListDropped || !isEditable() || !view()->isVisible() || FUseCustomPopup)
        return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const int key = event->key();
    const bool editingKey = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home ||
                            key == Qt::Key_End || key == Qt::Key_Space;
    // Enter picks the row the user stepped to; with none it is the box's
    // Enter, for the text as typed.
    const bool enter = (key == Qt::Key_Return || key == Qt::Key_Enter) && !view()->currentIndex().isValid();
    if (!editingKey && !enter && !isTypingKey(event))
        return false;
    if (enter) {
        const QString typed = currentText();
        hidePopup();
        if (currentText() != typed)
            setEditText(typed);
    }
    // Sent to the box, the key is edited and answered as when the box has
    // the keyboard, its watchers included.
    QKeyEvent copy(event->type(), key, event->modifiers(), event->nativeScanCode(), event->nativeVirtualKey(),
                   event->nativeModifiers(), event->text(), event->isAutoRepeat(), event->count());
    QCoreApplication::sendEvent(this, &copy);
    return true;
}

void TZelmoraComboBox::keyPressEvent(QKeyEvent *event)
{
    DropFrameworkCompletion();
    // With the tree popup, the keys that would step or drop the native list
    // open the popup unfiltered instead.
    if (FUseCustomPopup && OpensCustomPopup(event)) {
        ShowCustomPopup(false);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !FUseCustomPopup)
        FireChangeDelayed();
}

void TZelmoraComboBox::keyReleaseEvent(QKeyEvent *event)
{
    QComboBox::keyReleaseEvent(event);
    if (SearchListBoxEnabled && isEditable() && !(event->modifiers() & Qt::ControlModifier) && isTypingKey(event)) {
        UpdateSearchList();
        if (event->key() != Qt::Key_Backspace && event->key() != Qt::Key_Delete && !FUseCustomPopup)
            CompleteSearchText();
    }
}

void TZelmoraComboBox::CompleteSearchText()
{
    QLineEdit *edit = lineEdit();
    if (!edit)
        return;
    const QString typed = edit->hasSelectedText() ? edit->text().left(edit->selectionStart()) : edit->text();
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts.append(itemText(i));
    const int candidate = ComboCompletionCandidate(texts, typed);
    if (candidate < 0)
        return;
    const QString completed = itemText(candidate);
    {
        const QSignalBlocker quiet(this);
        edit->setText(completed);
    }
    edit->setSelection(int(typed.size()), int(completed.size() - typed.size()));
    FTextCopy = completed;
}

void TZelmoraComboBox::focusInEvent(QFocusEvent *event)
{
    DropFrameworkCompletion();
    QComboBox::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason) {
        FInitText = currentText();
        FInitEditItem = FEditItem;
    }
}

void TZelmoraComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    // The list taking the focus is no leaving.
    if (event->reason() != Qt::PopupFocusReason)
        PostPendingChanges();
}

void TZelmoraComboBox::changeEvent(QEvent *event)
{
    // A box the user can no longer reach must not report typing later.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        FTimer->stop();
    TComboBox::changeEvent(event);
}

int TZelmoraComboBox::IndentLevelOf(int index) const
{
    int level = itemData(index, LevelRole).isValid() ? itemData(index, LevelRole).toInt() : 0;
    if (OnGetIndentLevel)
        OnGetIndentLevel(const_cast<TZelmoraComboBox *>(this), ItemObject(index), level);
    return level;
}

void TZelmoraComboBox::UpdateSearchList()
{
    if (FUseCustomPopup) {
        // The tree popup takes over the typing from here.
        if (!FPopup || !FPopup->IsOpen())
            ShowCustomPopup(true);
        return;
    }
    // The text before an inline completion is what was typed.
    QString search = currentText();
    if (QLineEdit *edit = lineEdit(); edit && edit->hasSelectedText() && edit->selectedText() != search)
        search = search.left(edit->selectionStart());
    QStringList texts;
    QList<int> levels;
    for (int i = 0; i < count(); ++i) {
        texts.append(itemText(i));
        levels.append(IndentLevelOf(i));
    }
    const QList<int> rows = ComboSearchListRows(texts, levels, search);
    auto *list = qobject_cast<QListView *>(view());
    if (!list)
        return;
    // A list with no row to offer stays closed: dropped down empty it would
    // take the keys that follow away from the box.
    if (rows.isEmpty()) {
        if (view()->isVisible()) {
            const QString typed = currentText();
            hidePopup();
            if (isEditable() && currentText() != typed)
                setEditText(typed);
        }
        return;
    }
    for (int i = 0; i < count(); ++i)
        list->setRowHidden(i, !rows.contains(i));
    FSearchListDropped = true;
    if (!view()->isVisible()) {
        const QString typed = currentText();
        showPopup();
        if (isEditable() && currentText() != typed)
            setEditText(typed);
    }
    // The filtered list starts with no row chosen: the rows moved under it.
    view()->setCurrentIndex(QModelIndex());
}

void TZelmoraComboBox::ShowAllRows()
{
    if (auto *list = qobject_cast<QListView *>(view()))
        for (int i = 0; i < count(); ++i)
            list->setRowHidden(i, false);
}

bool TZelmoraComboBox::OpensCustomPopup(const QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_F4)
        return !(event->modifiers() & Qt::AltModifier);
    return key == Qt::Key_Down || key == Qt::Key_Up;
}

void TZelmoraComboBox::mousePressEvent(QMouseEvent *event)
{
    // A click on the drop button (one pixel around it included) focuses the
    // box and opens the tree popup; the native list never opens.
    if (FUseCustomPopup && event->button() == Qt::LeftButton) {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const QRect button =
            style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).adjusted(-1, -1, 1, 1);
        if (button.contains(event->position().toPoint())) {
            setFocus(Qt::MouseFocusReason);
            ShowCustomPopup(false);
            event->accept();
            return;
        }
    }
    QComboBox::mousePressEvent(event);
}

void TZelmoraComboBox::showPopup()
{
    if (FUseCustomPopup)
        ShowCustomPopup(false);
    else
        TComboBox::showPopup();
}

void TZelmoraComboBox::ShowCustomPopup(bool AApplyTextFilter)
{
    if (!FPopup)
        FPopup = new TZelmoraComboBoxPopup(this);
    if (FItemsChanged) {
        FPopup->BuildNodes();
        FItemsChanged = false;
    }
    FPopup->Open(AApplyTextFilter);
}

void TZelmoraComboBox::ChooseFromCustomPopup(int AIndex)
{
    if (AIndex >= 0) {
        const QSignalBlocker quiet(this);
        setCurrentIndex(AIndex);
        FEditItem = ItemObject(AIndex);
    }
    if (OnSelectItem)
        OnSelectItem(this);
    Change();
    FireChangeDelayed();
}

void TZelmoraComboBox::hidePopup()
{
    TComboBox::hidePopup();
    if (FSearchListDropped) {
        ShowAllRows();
        FSearchListDropped = false;
    }
    if (OnAfterCloseUp)
        OnAfterCloseUp(this);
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
