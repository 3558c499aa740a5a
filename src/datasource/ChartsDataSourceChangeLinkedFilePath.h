// The dialog that points a data source's file connection at another file.
// It shows the connection's current source file; OK hands the typed path,
// exactly as typed, to the core library on a worker thread, with every
// control disabled meanwhile. The core library's answer decides: true ends
// the dialog with mrOk, false leaves it open with the path as typed (the
// core library has reported why). An answer that arrives after the dialog
// is gone is dropped.
#pragma once

#include "BaseForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

class TChartsDataSourceChangeLinkedFilePathForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TChartsDataSourceChangeLinkedFilePathForm(QWidget *AOwner = nullptr);

    void PrepareShow(void *AFormHandle, void *ADatasource, void *AFileServerHandle);

    // The open dialog's starting name and filter for a path: the name part
    // only (the folder is dropped), and the file's extension first.
    static QString BrowseFileName(const QString &path);
    static QString BrowseNameFilter(const QString &path);

    QLineEdit *edFilePath = nullptr;
    QToolButton *btBrowse = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;

    void btOKClick();
    void btBrowseClick();

    // The line over the button row.
    QWidget *Separator() const { return PanelSeparator; }

protected:
    void FormCreate() override;
    void ApplyTheme() override;

private:
    void SetLocalization();
    void SetControlsEnabled(bool enabled);

    void *FWorkspaceDesignFormHandle = nullptr;
    void *FDataSourceHandle = nullptr;
    void *FFileServerHandle = nullptr;
    QLabel *laFilePath = nullptr;
    QWidget *PanelBottom = nullptr;
    QWidget *PanelSeparator = nullptr;
    QWidget *PanelButton = nullptr;
};
