// TImportExcel: the sheet and table chooser. It lists multi-table sources
// (workbooks, Access databases, ODBC sources) with their sheets, tables and
// user-defined queries as check boxes; OK writes the checks into the table
// mappings' IsSelected flags. Queries are added, changed and deleted through
// libkor on a worker while the window is disabled; the tree is reloaded when
// the call ends. Main thread.
#pragma once

#include "BaseForm.h"

#include <QList>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class TCMImport;

class TImportExcel : public TBaseForm
{
    Q_OBJECT

public:
    explicit TImportExcel(QWidget *AOwner = nullptr);

    // Shows the chooser modally for sources; true when the user pressed OK.
    static bool Choose(QWidget *owner, void *formService, TCMImport *import, const QList<void *> &sources,
                       void *selectMapping);

    // OK needs a checked table, and one in every source.
    static bool OKAllowed(const QList<QList<bool>> &checksBySource);
    // Whether name is already a table of the same source (except the one
    // being renamed).
    static bool NameTaken(const QStringList &siblingNames, const QString &name, const QString &except);

    void *FImportFormHandle = nullptr;
    TCMImport *FCMImport = nullptr;
    QList<void *> FExcelSourceHandles;
    void *FSelectTableMapping = nullptr;
    bool FSaved = false;
    // The query dialog as the tests answer it: caption, source, name and
    // query in and out; true for OK.
    std::function<bool(const QString &caption, const QString &source, QString &name, QString &query)> FEditQuery;

    void prepareShow();
    void LoadSheetTree(const QString &SelectName);
    void SaveCheckStates();
    void UpdateOKButton();
    void UpdateQueryButtons();
    void SetAllChecked(bool Checked);
    void SetFileChecked(bool Checked);
    void btOKClick();
    void btAddQryClick();
    void btModQryClick();
    void btDelQryClick();

    QLabel *laTitle = nullptr;
    QCheckBox *ckShowPreview = nullptr;
    QLineEdit *edFilter = nullptr;
    QTreeWidget *vtSheets = nullptr;
    QWidget *plQuery = nullptr, *plPreview = nullptr;
    QPushButton *btAddQry = nullptr, *btDelQry = nullptr, *btModQry = nullptr, *btOK = nullptr,
                *btCancel = nullptr;
    QPlainTextEdit *FFilePreviewMemo = nullptr;
    QMenu *PopupImportExcel = nullptr;

protected:
    void FormCreate() override;
    void ApplyTheme() override;

private:
    // The window's parts below its title row, in the order they are built,
    // and the handlers of its controls.
    void BuildSheetList(QVBoxLayout *ALayout);
    void BuildPreviewPanel(QVBoxLayout *ALayout);
    void BuildSheetMenu();
    void WireControls();
    void SetLocalization();
    void TogglePreview();
    void LoadPreview();
    void ApplyFilter();
    QTreeWidgetItem *SelectedSourceNode() const;
    // Shows "Table name exists" and answers true when name is taken in source.
    static bool RefuseTakenName(const QTreeWidgetItem *source, const QString &name, const QString &except);
    bool EditQuery(const QString &caption, const QString &source, QString &name, QString &query);
    void PerformActionAsync(std::function<void()> ActionProc, std::function<void()> UIFinalizeProc);
};
