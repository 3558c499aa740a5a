// The in-place combo-box editor of a tree cell: the target-table column of
// the wizard's source-file tree offers the existing target tables and takes
// any typed name. The cell follows the combo box on every change, not only
// when the edit ends; once the edit has ended or been cancelled the link
// does nothing more. Main thread only.
#pragma once

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <functional>

class TComboBoxEditLink;

// A tree whose cells the link edits: the edited text and the edited event
// the wizard reads.
class TVTEditTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    // The text of the last edit.
    QString FEditedText;
    std::function<void(TVTEditTree *tree, QTreeWidgetItem *node, int column)> OnEdited;
};

class TVTComboBox : public QComboBox {
public:
    explicit TVTComboBox(TComboBoxEditLink *link);
    TComboBoxEditLink *FEditLink = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void TextChanged(const QString &text);
};

class TComboBoxEditLink {
public:
    TComboBoxEditLink();
    ~TComboBoxEditLink();
    TComboBoxEditLink(const TComboBoxEditLink &) = delete;
    TComboBoxEditLink &operator=(const TComboBoxEditLink &) = delete;

    // Copies the offered items; a missing list keeps the items from before.
    void SetupComboBoxItems(const QStringList *ATypeList);

    bool PrepareEdit(QTreeWidget *tree, QTreeWidgetItem *node, int column);
    bool BeginEdit();
    bool EndEdit();
    bool CancelEdit();
    QRect GetBounds() const;
    void SetBounds(const QRect &rect);

    TVTComboBox *ComboBox() const { return FComboBox; }
    const QStringList &ItemList() const { return FItemList; }
    bool Stopping() const { return FStopping; }

private:
    friend class TVTComboBox;
    // The cell takes the combo box's text and the tree hears of the edit.
    void WriteCell(const QString &text);

    TVTComboBox *FComboBox = nullptr;
    QStringList FItemList;
    TVTEditTree *FTree = nullptr;
    QTreeWidgetItem *FNode = nullptr;
    int FColumn = 0;
    bool FStopping = false;
};
