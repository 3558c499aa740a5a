// What a parameter list shows while the workspace has no parameters: the
// parameters picture, a title, a line on what parameters are for, and a
// "New Parameter" button that opens the parameter dialog for a new one.
// The panel fills the panel it is made in; its owner shows or hides it.
#pragma once

#include <QWidget>

class QLabel;
class TButton;
class TLabel;

class TChartsParameterEmptyPanel : public QWidget {
    Q_OBJECT
public:
    // parentForm owns the parameter dialog; hCMFormService is the
    // workspace's form service the dialog works on.
    TChartsParameterEmptyPanel(QWidget *parentPanel, QWidget *parentForm, void *hCMFormService);

    QLabel *ParameterImage() const { return FParameterImage; }
    TLabel *ParameterLabel() const { return FParameterLabel; }
    TLabel *ParameterMsgLabel() const { return FParameterMsgLabel; }
    TButton *NewParameterButton() const { return FNewParameterButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Relayout();
    void NewParameterButtonClick();

    QLabel *FParameterImage = nullptr;
    TLabel *FParameterLabel = nullptr;
    TLabel *FParameterMsgLabel = nullptr;
    TButton *FNewParameterButton = nullptr;
    QWidget *FParentForm = nullptr;
    void *FCSWorkspaceDesignFormHandle = nullptr;
};

// Makes the panel inside parentPanel (laid out to fill it) and returns it.
TChartsParameterEmptyPanel *CreateParameterEmptyPanel(QWidget *form, QWidget *parentPanel, void *hCMFormService);
// Shows the empty panel in place of tree while there are no parameters and
// the tree otherwise; emptyPanel is made on first need and kept there.
void ToggleParameterEmptyPanel(QWidget *&emptyPanel, QWidget *form, QWidget *parentPanel, void *hCMFormService,
                               QWidget *tree, bool empty);
