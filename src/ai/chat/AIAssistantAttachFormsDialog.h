// Picks open windows to attach to a chat: every tab of the document tab
// strips of the dock hosts (the workspace window and each tear-off window),
// in the order of the strips and their tabs, except the first tab of the
// first strip (the object list), as long as the tab's window offers its
// content for a chat. Windows already attached are listed checked and
// cannot be unchecked; Attach is enabled while anything is checked. A text
// box filters the list by caption, ignoring case. Main thread.
#pragma once

#include <QDialog>
#include <QList>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class TBaseForm;
class TrkSmartTabs;

class TAIAssistantAttachFormsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TAIAssistantAttachFormsDialog(QWidget *AOwner = nullptr);

    // The windows already attached; the caller fills it before PrepareShow.
    QList<TBaseForm *> AttachedForms;

    // Fills the list from the open windows, or from AForms.
    void PrepareShow();
    void Fill(const QList<TBaseForm *> &AForms);
    // The window of every checked row, in list order, the pre-checked ones
    // included.
    QList<TBaseForm *> NewAttachForms() const;

    // The windows of those strips' tabs a chat can take, by the rule above.
    static QList<TBaseForm *> AttachableFormsOf(const QList<TrkSmartTabs *> &AStrips);
    // The same for the strips of the program's dock hosts.
    static QList<TBaseForm *> ObtainAttachableForms();

    QTreeWidget *Tree() const { return vtForm; }
    QLineEdit *FilterEdit() const { return edFilter; }
    QPushButton *AttachButton() const { return btAttach; }

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;

private:
    void ApplyFilter();
    void UpdateControls();

    QLineEdit *edFilter = nullptr;
    QTreeWidget *vtForm = nullptr;
    QPushButton *btAttach = nullptr;
    QPushButton *btCancel = nullptr;
};
