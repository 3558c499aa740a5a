// TChartsDataSourceCustomFieldForm: what the custom-field dialogs share.
// Each edits an uncommitted working copy of a field that the core library
// hands out: OK writes the dialog's settings into the copy and commits it,
// any other way of closing discards it. Closing is refused while a commit
// runs, so the copy is never discarded under a running commit; a plain
// delete (which skips FormDestroy) still discards it.
#pragma once

#include "BaseForm.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TChartsFormSessionInfoSaveLoadManager;
class THintPopoverManager;

class TChartsDataSourceCustomFieldForm : public TBaseForm {
    Q_OBJECT
public:
    ~TChartsDataSourceCustomFieldForm() override;

    TChartsFormSessionInfoSaveLoadManager *FormSessionInfoSaveLoadManager = nullptr;
    // The designer's one-time tour hints; none when the opener gives none.
    THintPopoverManager *HintPopoverManager = nullptr;

    bool IsLoading() const { return FLoading; }
    bool IsCommitting() const { return FCommitting; }
    void *EditCopy() const { return FNewCustomFieldHandle; }
    QLineEdit *NameEdit() const { return edName; }

protected:
    explicit TChartsDataSourceCustomFieldForm(QWidget *AOwner);

    // Writes the copy with write (on a thread-centre thread, under its own
    // access bracket) and commits it; the dialog closes with OK once the
    // commit succeeds. Nothing while loading or already committing.
    void CommitEditCopy(std::function<void()> write);
    // Hands the copy back to the core library on a thread-centre thread.
    void DiscardEditCopy();
    // Runs load on a thread-centre thread; it answers the working copy.
    // Then step(copy) runs on the main thread while the dialog lives; a copy
    // that arrives after the dialog closed is discarded, since nobody will
    // commit or cancel it.
    void StartLoad(std::function<void *()> load, std::function<void(void *copy)> step);
    // On a thread-centre thread: the full display names and field types of
    // the fields a working copy may take as its source. An edited field is
    // left out of the list as its new copy is: no field is its own source.
    static void ObtainSourceFields(void *service, void *dataSource, void *copy, void *edited, QStringList &names,
                                   QList<qint32> &types);
    // The preview or, with the warning picture, why it fails.
    static void ShowPreviewResult(QLabel *title, QLabel *value, QLabel *errorImage, const QString &preview,
                                  const QString &error);

    // The dialog's column of rows, edge to edge.
    QVBoxLayout *CreateRows();
    // Takes the field being edited (nil for a new one) and starts loading:
    // the controls stay disabled and the saved size comes back.
    void BeginLoad(void *service, void *dataSource, void *field);
    // The working copy has arrived: the controls are enabled again.
    void FinishLoad(void *copy);

    // Adds the separator and the bar (height px high) with OK and Cancel at
    // the foot of rows.
    void AddButtonBar(QVBoxLayout *rows, int height = 40);
    // In the dark theme the button bar and the line over it take the
    // dialogs' greys.
    void ApplyButtonBarTheme();

    // Fills a field picker with names and selects current (letter case
    // ignored). A broken field's name, which the list no longer holds, is
    // added red as the last item and selected; errorImage gets its error as
    // hint. types, when given, become the items' data.
    static void FillFieldCombo(QComboBox *combo, const QStringList &names, const QString &current, bool broken,
                               const QString &error, QLabel *errorImage, const QList<qint32> &types = {});
    // The lost field's last item is chosen in a picker filled as above.
    static bool BrokenFieldChosen(QComboBox *combo, bool broken);
    // The picker's field: the original name while the lost field is chosen.
    static QString ChosenFieldName(QComboBox *combo, bool broken, const QString &original);
    // The warning picture beside a field picker, hidden.
    QLabel *MakeErrorImage(QWidget *parent);

    virtual void EnableControls() = 0;
    virtual void DisableControls() = 0;

    void FormShow() override;
    void FormCloseQuery(bool &CanClose) override;
    void FormClose(TCloseAction &Action) override;
    void FormDestroy() override;

    void *FDataSourceHandle = nullptr;
    void *FWorkspaceDesignFormHandle = nullptr;
    void *FCustomFieldHandle = nullptr;
    void *FNewCustomFieldHandle = nullptr;
    bool FLoading = false;
    bool FCommitting = false;
    QLineEdit *edName = nullptr;
    QWidget *plSeparator = nullptr;
    QWidget *plBottom = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;
};
