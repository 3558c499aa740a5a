// TChartsDataSourceCustomExpressionFieldForm: what the custom-field dialogs
// share whose field is written as an expression in an editor: the name row,
// the editor beside the pages of fields and workspace parameters that can be
// inserted at the caret, and under them the first value of the expression,
// or why it fails, 200 ms after the first change since the last preview.
// The working copy is discarded at once, on the main thread.
//
// The pages at the right are chosen by a row of picture tabs centred over
// them; the chosen tab shows its picture in the selected colour. In the dark
// theme the button bar, its separator, the frames of the editor and the
// pages, the tab row and the splitter take the dialogs' shades of grey.
#pragma once

#include "CustomFieldForm.h"
#include "CustomFieldFieldTree.h"

#include <QHash>
#include <QPoint>

#include <functional>
#include <initializer_list>

class QAction;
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
    QToolButton *FieldsTab() const { return imInformationFields; }
    // The picture a tab shows now, by its resource name.
    static QString TabPictureName(const QToolButton *tab);
    QTimer *PreviewTimer() const { return Timer1; }
    // What a drag from the field list (or the function list) carries; the
    // editor takes its text where it is let go.
    TCustomDropSource *FieldDropSource() const { return FFieldDropSource; }
    // How many previews were started; a test waits for the next.
    int PreviewRuns() const { return FPreviewRuns; }

    virtual void btOKClick() = 0;

    // The workspace fetched its object lists again (a parameter may have
    // been added): the parameter page is read again.
    Q_INVOKABLE void OnChartsObjectListFetched(QObject *observer, const QString &notificationName, void *subject,
                                               void *userInfo, void *uiUserInfo);
    // Any thread: the field order every designer shares changed.
    Q_INVOKABLE void OnChartsFieldSortTypeChanged(QObject *observer, const QString &notificationName, void *subject,
                                                  void *ccUserInfo, void *uiUserInfo);
    // The field list's "Item Order" choices: 0 default, 1 ascending, 2 descending.
    QAction *SortAction(int order) const { return FSortActions[order]; }

protected:
    explicit TChartsDataSourceCustomExpressionFieldForm(QWidget *AOwner);

    // The name row at the top of rows.
    void CreateNameRow(QVBoxLayout *rows);
    // The area under the body's title: 16 pixels in from both sides, the
    // splitter between the expression editor, in its 1-pixel frame, and the
    // right-hand panel.
    QSplitter *CreateBodySplitter(QVBoxLayout *rows);
    // One page tab: the pictures it shows while its page is hidden and
    // while it is shown, and its hint.
    struct TRightTab {
        QToolButton *button;
        QString picture;
        QString selectedPicture;
        QString hint;
    };
    // The right-hand panel in Splitter1: a row of picture tabs over the
    // pages; tab i shows page i.
    void CreateRightPanel(int minimumWidth, std::initializer_list<TRightTab> tabs);
    // The fields page and the parameters page, added to the right pages.
    void CreateFieldsPage();
    // Escape in box clears its text while it has one.
    void ClearSearchOnEscape(QLineEdit *box);
    // Ctrl+F (without Alt) in tree puts the typing into its search box.
    void SearchOnCtrlF(QTreeWidget *tree, QLineEdit *box);
    // A press on a row of tree and a move of ten pixels with the button held
    // start a drag of the text textOf gives the row; rows without a text
    // are not dragged.
    void DragTextFrom(QTreeWidget *tree, const std::function<QString(const QTreeWidgetItem *)> &textOf);
    // The field list's menu with its "Item Order" submenu.
    void CreateFieldOrderMenu();
    // The stored field order, checked in the menu; from now on a change of
    // it reorders the field list.
    quint32 FollowFieldOrder(void *service);
    void CreateParametersPage(const QString &treeName);
    // The preview under the editor, at the foot of rows.
    void CreatePreviewPanel(QVBoxLayout *rows);
    // The preview timer, and the tab, filter, OK and Cancel connections.
    void ConnectCommonControls();
    // Shows the page and gives every tab the picture of its state.
    void ShowRightPage(int page);
    // The visible tabs side by side, without gaps, centred in the tab row.
    void plRightTopResize();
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
    // The value at its place for what it shows now.
    void PlacePreviewValue();
    void ShowParameterEmptyPanel(bool empty);
    void CancelEditCopy();

    virtual void UpdatePreview() = 0;

    void EnableControls() override;
    void DisableControls() override;
    void ApplyTheme() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void FormClose(TCloseAction &Action) override;
    void FormDestroy() override;

    QList<TEEAutoCompleteKeyword> FFieldKeywordList;
    int FPreviewRuns = 0;
    TEEAutoCompleteMemo *FEEMemo = nullptr;
    QWidget *plTop = nullptr;
    QWidget *plRight = nullptr;
    QWidget *plBody = nullptr;
    QSplitter *Splitter1 = nullptr;
    QWidget *plRightTop = nullptr;
    QList<TRightTab> FRightTabs;
    QToolButton *imInformationFields = nullptr;
    QToolButton *imInformationParameters = nullptr;
    QStackedWidget *plRightPages = nullptr;
    QLineEdit *beFieldFilter = nullptr;
    QTreeWidget *vtFields = nullptr;
    QWidget *plParameters = nullptr;
    TChartsParameterTreeFrame *FParameterTree = nullptr;
    QWidget *FParameterEmptyPanel = nullptr;
    bool FObservingObjectLists = false;
    QWidget *plPreview = nullptr;
    QLabel *laPreview = nullptr;
    QLabel *laPreviewValue = nullptr;
    QLabel *imError = nullptr;
    QTimer *Timer1 = nullptr;
    QAction *FSortActions[3] = {};

private:
    void RefreshFieldsTree();
    bool FObservingFieldOrder = false;
    QList<QLineEdit *> FSearchBoxes;
    QHash<QTreeWidget *, QLineEdit *> FTreeSearchBoxes;
    struct TTextDrag {
        QTreeWidget *tree;
        std::function<QString(const QTreeWidgetItem *)> textOf;
    };
    QList<TTextDrag> FTextDrags;
    // The drag source runs the drag of the row pressed at FDragPoint.
    bool TreeDragEvent(const TTextDrag &drag, QEvent *event);
    // The expression editor, drawn in parent.
    void CreateEditor(QWidget *parent);
    // Puts a dropped text into the editor at the pixel point of its window.
    void DropTextIntoEditor(const QString &text, const QPoint &point);
    TCustomDropSource *FFieldDropSource = nullptr;
    TCustomDropTarget *FEditorDropTarget = nullptr;
    QPoint FDragPoint{-1, -1};
};
