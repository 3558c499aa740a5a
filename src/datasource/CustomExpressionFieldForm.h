// TChartsDataSourceCustomExpressionFieldForm: what the custom-field dialogs
// share whose field is written as an expression in an editor: the name row,
// the editor beside the pages of fields and workspace parameters that can be
// inserted at the caret, and under them the first value of the expression,
// or why it fails, 200 ms after the first change since the last preview.
// The working copy is discarded at once, on the main thread.
#pragma once

#include "CustomFieldForm.h"
#include "CustomFieldFieldTree.h"

#include <QPoint>

#include <initializer_list>

class QLabel;
class QLineEdit;
class QSplitter;
class QStackedWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class TChartsParameterTreeFrame;
class TCustomDropSource;
class TCustomDropTarget;

class TChartsDataSourceCustomExpressionFieldForm : public TChartsDataSourceCustomFieldForm {
    Q_OBJECT
public:
    ~TChartsDataSourceCustomExpressionFieldForm() override;

    QLabel *PreviewValueLabel() const { return laPreviewValue; }
    QLabel *PreviewTitle() const { return laPreview; }
    QLabel *ErrorImage() const { return imError; }
    QTreeWidget *FieldsTree() const { return vtFields; }
    TChartsParameterTreeFrame *ParameterTree() const { return FParameterTree; }
    QToolButton *ParametersTab() const { return imInformationParameters; }
    QTimer *PreviewTimer() const { return Timer1; }
    // What a drag from the field list carries; the editor takes its text
    // where it is let go.
    TCustomDropSource *FieldDropSource() const { return FFieldDropSource; }
    // How many previews were started; a test waits for the next.
    int PreviewRuns() const { return FPreviewRuns; }

    virtual void btOKClick() = 0;

    // The workspace fetched its object lists again (a parameter may have
    // been added): the parameter page is read again.
    Q_INVOKABLE void OnChartsObjectListFetched(QObject *observer, const QString &notificationName, void *subject,
                                               void *userInfo, void *uiUserInfo);

protected:
    explicit TChartsDataSourceCustomExpressionFieldForm(QWidget *AOwner);

    // The name row at the top of rows.
    void CreateNameRow(QVBoxLayout *rows);
    // The expression editor, drawn in parent.
    void CreateEditor(QWidget *parent);
    // The right-hand panel in splitter: a row of page tabs over the pages
    // (the tabs centred or to the left).
    void CreateRightPanel(QSplitter *splitter, int minimumWidth, std::initializer_list<QToolButton *> tabs,
                          bool centred);
    // The fields page and the parameters page, added to the right pages.
    void CreateFieldsPage();
    void CreateParametersPage(const QString &treeName);
    // The preview under the editor, at the foot of rows.
    void CreatePreviewPanel(QVBoxLayout *rows, int topMargin);
    // The preview timer, and the tab, filter, OK and Cancel connections.
    void ConnectCommonControls(int fieldsPage, int parametersPage);
    // Points the one-time hint "Parameters can be used here" at the
    // parameters tab; opening that tab closes it for good.
    void OfferParameterTabTourHint();

    // On a thread-centre thread: fills the parameter tree and answers the
    // parameters' completion words.
    QList<TEEAutoCompleteKeyword> ObtainParameterWords(void *service, quint32 formID);
    void RefreshParameters();
    // The field and parameter words offered by the editor's completion.
    void OfferEditorWords(const TEditorFieldList &fields, const QList<TEEAutoCompleteKeyword> &words);
    // From now on typing previews at most every 200 ms.
    void PreviewOnTyping();
    void ShowPreview(const QString &value, const QString &error);
    void ShowParameterEmptyPanel(bool empty);
    void CancelEditCopy();

    virtual void UpdatePreview() = 0;

    void EnableControls() override;
    void DisableControls() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void FormClose(TCloseAction &Action) override;
    void FormDestroy() override;

    QList<TEEAutoCompleteKeyword> FFieldKeywordList;
    int FPreviewRuns = 0;
    TEEAutoCompleteMemo *FEEMemo = nullptr;
    QWidget *plTop = nullptr;
    QWidget *plRight = nullptr;
    QToolButton *imInformationFields = nullptr;
    QToolButton *imInformationParameters = nullptr;
    QStackedWidget *plRightPages = nullptr;
    QLineEdit *beFieldFilter = nullptr;
    QTreeWidget *vtFields = nullptr;
    QWidget *plParameters = nullptr;
    TChartsParameterTreeFrame *FParameterTree = nullptr;
    QWidget *FParameterEmptyPanel = nullptr;
    bool FObservingObjectLists = false;
    QLabel *laPreview = nullptr;
    QLabel *laPreviewValue = nullptr;
    QLabel *imError = nullptr;
    QTimer *Timer1 = nullptr;

private:
    // A press on a field and a move of ten pixels with the button held
    // start a drag of its identifier.
    void StartFieldDrag();
    // Puts a dropped text into the editor at the pixel point of its window.
    void DropTextIntoEditor(const QString &text, const QPoint &point);
    TCustomDropSource *FFieldDropSource = nullptr;
    TCustomDropTarget *FEditorDropTarget = nullptr;
    QPoint FFieldDragPoint{-1, -1};
};
