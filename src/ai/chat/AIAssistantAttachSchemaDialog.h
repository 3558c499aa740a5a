// Picks database objects to attach to a chat: the signed-in clouds with
// their projects and then the local project, or, with no cloud signed in,
// the local project's connections at the root; under each connection (never
// MongoDB or Redis, whose objects cannot go into a chat) its databases and
// schemas, and under each schema the groups "Tables",
// "Views" and, where the system has them, "Materialized Views". A node is
// filled when the user expands it, a schema's groups as soon as the schema
// is opened: a thread-centre thread opens the connection and asks the core
// library for the list. A checked schema is attached whole; otherwise its
// checked tables and views one by one. Attach is offered while the ticks
// hold something to attach.
//
// The three include options are read from the chat settings when the dialog
// opens (a missing value counts as checked) and written only by Attach.
// Connections the dialog opened are released when it goes. Main thread.
#pragma once

#include <QDialog>
#include <QList>

#include <memory>

class QCheckBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TCMBase;
class TCMHolder;
class TVTFilterFrame;

class TAIAssistantAttachSchemaDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TAIAssistantAttachSchemaDialog(QWidget *AOwner = nullptr);
    ~TAIAssistantAttachSchemaDialog() override;

    // The holder the user works in; PrepareShow selects its node, opening
    // its connection's levels down to it.
    TCMHolder *ActiveHolder = nullptr;
    void PrepareShow();
    // Checked schemas, and checked tables and views of the other schemas, in
    // tree order.
    QList<TCMBase *> SelectedObjects() const;
    bool IncludeFieldTypes() const;
    bool IncludeForeignKeys() const;
    bool IncludePrimaryKeys() const;
    QTreeWidget *Tree() const { return vtSchema; }
    QPushButton *AttachButton() const { return btAttach; }

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;

private:
    void LoadTree();
    // A cloud or project node below AParent (the root for nil).
    QTreeWidgetItem *NewHolderNode(QTreeWidgetItem *AParent, int AKind, TCMBase *AHolder);
    // The project's connections a chat can take, below AParent.
    void AddProjectServers(QTreeWidgetItem *AParent, TCMBase *AProject);
    void LoadIncludeOptions();
    void SaveIncludeOptions();
    void NodeExpanding(QTreeWidgetItem *ANode);
    // Asks for the node's children on a thread-centre thread; AExpand opens
    // the node once they are there.
    void OpenNode(QTreeWidgetItem *ANode, bool AExpand);
    void FillNode(QTreeWidgetItem *ANode, const QList<QPair<QString, void *>> &AItems, bool AExpand);
    void AddSchemaGroups(QTreeWidgetItem *ASchemaNode);
    // The node's picture from the 16-pixel list, by what it stands for.
    void SetNodePicture(QTreeWidgetItem *ANode);
    void UpdateAttachButton();
    // Selects the node of FPendingHolder below ANode (the root for nil), or
    // opens the level on its way; true when selected.
    bool RevealActiveHolder(QTreeWidgetItem *ANode);

    TVTFilterFrame *fmSchema = nullptr;
    QTreeWidget *vtSchema = nullptr;
    QCheckBox *ckIncludeFieldTypes = nullptr;
    QCheckBox *ckIncludeForeignKeys = nullptr;
    QCheckBox *ckIncludePrimaryKeys = nullptr;
    QPushButton *btAttach = nullptr;
    QPushButton *btCancel = nullptr;
    QList<void *> FServerHandleInUseList;
    // The handles of ActiveHolder and the levels above it, until selected.
    QList<void *> FPendingHolderPath;
    // Tells late loads whether the dialog still lives.
    std::shared_ptr<bool> FAlive;
};
