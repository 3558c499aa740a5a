// The name-and-location question of saving a workspace to a cloud: the
// workspace's name and the cloud project it goes to. Only projects can be
// chosen; the clouds above them are headings, and Save stays disabled until
// a project is chosen.
#pragma once

#include "BaseForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TCMContext;
class TZelmoraComboBox;

class TChartsSaveDialog : public TBaseForm
{
    Q_OBJECT

public:
    explicit TChartsSaveDialog(QWidget *AOwner = nullptr);

    QString WorkspaceName() const;
    void SetWorkspaceName(const QString &AValue);
    // The core handle of the chosen project; the handle given before
    // showing while nothing is chosen.
    void *HolderHandle() const;
    void SetHolderHandle(void *AValue) { FHolderHandle = AValue; }

    // Lists the signed-in clouds of the context with their projects and
    // selects the given holder, else the first project.
    void PrepareShow(TCMContext *AContext);

    QLabel *laEnterName = nullptr;
    QLineEdit *edWorkspaceName = nullptr;
    QLabel *laSaveLocation = nullptr;
    TZelmoraComboBox *cbProject = nullptr;
    QLabel *laChangeProjectRemark = nullptr;
    QPushButton *btSave = nullptr;
    QPushButton *btCancel = nullptr;

protected:
    void FormCreate() override;

private:
    void SetLocalization();
    void LayoutControls();
    void SelectHolder();
    void UpdateSaveButton();

    void *FHolderHandle = nullptr;
};

// Shows the dialog for the application's context; location and name in and
// out (changed only on Save). The modal result.
int ShowChartsSaveDialog(void *&ALocation, QString &AName);
