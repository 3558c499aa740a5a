/*
 * Puts a combo box over one tree cell and copies its text into the cell as it changes. PrepareEdit
 * binds tree, node and column and fills the box, BeginEdit shows it, and EndEdit or CancelEdit
 * closes it. Both classes share FStopping: it blocks re-entry while text is written or filled in,
 * and it stays set once the edit has closed, so that later BeginEdit, EndEdit and CancelEdit calls
 * return false.
 */
#include "ComboBoxEditLink.h"

#include "DarkTheme.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

TVTComboBox::TVTComboBox(TComboBoxEditLink *link) : FEditLink(link)
{
    setEditable(true);
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString &text) { TextChanged(text); });
}

void TVTComboBox::TextChanged(const QString &text)
{
    if (!FEditLink || FEditLink->FStopping || !FEditLink->FNode)
        return;
    // Set while writing because an OnEdited handler may change the box's text, which would bring
    // the signal back here.
    FEditLink->FStopping = true;
    const QString before = FEditLink->FNode->text(FEditLink->FColumn);
    try {
        FEditLink->WriteCell(text);
    } catch (...) {
        setEditText(before);
        setCurrentIndex(findText(before));
        FEditLink->FStopping = false;
        throw;
    }
    FEditLink->FStopping = false;
}

void TVTComboBox::keyPressEvent(QKeyEvent *event)
{
    if (FEditLink && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        FEditLink->EndEdit();
        return;
    }
    if (FEditLink && event->key() == Qt::Key_Escape) {
        FEditLink->CancelEdit();
        return;
    }
    QComboBox::keyPressEvent(event);
}

TComboBoxEditLink::TComboBoxEditLink() : FComboBox(new TVTComboBox(this)) { FComboBox->hide(); }

TComboBoxEditLink::~TComboBoxEditLink() { delete FComboBox; }

void TComboBoxEditLink::SetupComboBoxItems(const QStringList *ATypeList)
{
    if (ATypeList)
        FItemList = *ATypeList;
}

bool TComboBoxEditLink::PrepareEdit(QTreeWidget *tree, QTreeWidgetItem *node, int column)
{
    // Only a TVTEditTree has FEditedText and OnEdited, so another kind of tree is refused before
    // anything is changed.
    auto *editTree = dynamic_cast<TVTEditTree *>(tree);
    if (!editTree || !node)
        return false;
    FTree = editTree;
    FNode = node;
    FColumn = column;
    FComboBox->setParent(FTree->viewport());
    if (CurrentTheme() == themeDark)
        ApplyDarkThemeToControl(FComboBox);
    const bool wasStopping = FStopping;
    FStopping = true; // filling the box is no edit
    FComboBox->clear();
    FComboBox->addItems(FItemList);
    FComboBox->setEditText(node->text(column));
    // Restored before SetBounds, which does nothing while the flag is set.
    FStopping = wasStopping;
    SetBounds(FTree->visualItemRect(node));
    return true;
}

bool TComboBoxEditLink::BeginEdit()
{
    if (FStopping)
        return false;
    FComboBox->show();
    if (QLineEdit *edit = FComboBox->lineEdit())
        edit->selectAll();
    FComboBox->setFocus();
    return true;
}

void TComboBoxEditLink::WriteCell(const QString &text)
{
    if (!FTree || !FNode)
        return;
    FNode->setText(FColumn, text);
    FTree->FEditedText = text;
    if (FTree->OnEdited)
        FTree->OnEdited(FTree, FNode, FColumn);
}

bool TComboBoxEditLink::EndEdit()
{
    if (FStopping)
        return false;
    // Set first, so that a text change or a second call arriving while the box is hidden and the
    // focus moves is ignored.
    FStopping = true;
    try {
        if (FTree && FNode) {
            const QString text = FComboBox->currentText();
            FNode->setText(FColumn, text);
            FTree->FEditedText = text;
        }
        FComboBox->hide();
        if (FTree && FTree->focusPolicy() != Qt::NoFocus)
            FTree->setFocus();
    } catch (...) {
        // A failed end clears the flag again, so the edit can still be ended or cancelled.
        FStopping = false;
        throw;
    }
    return true;
}

// Writes nothing: the cell keeps the text it was last given.
bool TComboBoxEditLink::CancelEdit()
{
    if (FStopping)
        return false;
    FStopping = true;
    FComboBox->hide();
    if (FTree && FTree->focusPolicy() != Qt::NoFocus)
        FTree->setFocus();
    return true;
}

QRect TComboBoxEditLink::GetBounds() const { return FComboBox->geometry(); }

void TComboBoxEditLink::SetBounds(const QRect &rect)
{
    if (FStopping || !FTree)
        return;
    // The column's place and width come from the header; the row's rectangle supplies only top and
    // height.
    const int left = FTree->header()->sectionViewportPosition(FColumn);
    FComboBox->setGeometry(left, rect.top(), FTree->header()->sectionSize(FColumn), rect.height());
}
