// The MongoDB find builder: a modal window that builds a find statement of
// a collection or view (the filter, projection and sort in their list
// editors, a limit and a number of documents to skip) and shows the script
// it makes. A filter the filter editor cannot show stays as the statement
// gave it, is shown as text and written back unchanged. The collection's
// fields, read from its first documents on a worker thread, are offered in
// the three editors; results that arrive after the window closed are
// dropped. The statement's model, its reading and the script belong to the
// core library's find-builder service; the window edits that model and hands
// the script back through FLoadScriptEvent on OK. It serves MongoDB
// connections only.
#pragma once

#include "CMForm.h"
#include "KorInterface.h"

#include <QDialog>
#include <QString>

#include <functional>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;
class QLabel;
class TEEMemo;
class TFilterNestedListFrame;
class TProjectionNestedListFrame;
class TSortNestedListFrame;

class TFindBuilderForm : public QDialog {
    Q_OBJECT
public:
    using TLoadScriptEvent = std::function<void(QObject *sender, const QString &script)>;

    explicit TFindBuilderForm(QWidget *parent = nullptr);
    ~TFindBuilderForm() override;

    // Binds the window to the database (schema) the statement runs in and to
    // the statement to start from. A TCMFindBuilderAssignStatus value; 0 when
    // the connection is not MongoDB, and then nothing is made. Only a window
    // that answered FindBuilderAssignStatusSuccess is to be shown.
    qint32 prepareShow(void *schema, const QString &script);

    TLoadScriptEvent FLoadScriptEvent;
    bool FFindBuilderForCharts = false;

    QComboBox *cbCollectionView = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tsFilter = nullptr;
    QWidget *tsProjection = nullptr;
    QWidget *tsSort = nullptr;
    QWidget *tsLimit = nullptr;
    QWidget *tsScriptPreview = nullptr;
    QLineEdit *edLimit = nullptr;
    QLineEdit *edOffset = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;
    QLabel *laKeptFilter = nullptr;
    TEEMemo *FEEPreviewMemo = nullptr;
    TFilterNestedListFrame *FFilterNestedListFrame = nullptr;
    TProjectionNestedListFrame *FProjectionNestedListFrame = nullptr;
    TSortNestedListFrame *FSortNestedListFrame = nullptr;
    void *FormServiceHandle() const { return FCSFormHandle; }
    QString PreviewText() const;

protected:
    // The list editors' keys come here first, as to a form that previews
    // them: FormKeyDown decides which editor takes them.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildTopPanel(QVBoxLayout *layout);
    void BuildListPages();
    void BuildLimitPage();
    void BuildScriptPreviewPage();
    void BuildButtons(QVBoxLayout *layout);
    void ConnectControls();
    bool FormKeyDown(QKeyEvent *event);
    void LoadFindInfoToControls();
    void loadMiscList(void *schema);
    void StartPreparation(void *schema);
    void FetchFieldList();
    void SetFieldList(const QStringList &fields);
    void cbCollectionViewChange();
    void edLimitChange();
    void edOffsetChange();
    void PageControl1Change();
    // False when no script could be written; the window then stays open.
    bool btOKClick();
    void ApplyFrames();
    QString ObtainScript();
    void SetPreviewScript(const QString &script);

    TCMForm FCMForm;
    TCMForm FFindBuilder;
    void *FCSFormHandle = nullptr;
    void *FHolder = nullptr;
    libkorInterface::TCCConnType FCCConnType = libkorInterface::ccUnknown;
    bool FLoading = false;
};
