// The request form of an AI fill of a table view's rows ("Fill with AI"):
// the reference fields whose values go to the AI, the destination fields it
// fills, which records (all of the page, the selected ones, a typed list of
// row numbers, or a number of new records) and the instructions. The form
// writes its choice into the query's extra information, which the core
// library reads (and checks again) when the fill runs. The host that opens
// the manager for a table view fills TAIAssistantQueryUserInfo_TableView
// and answers the form's requests for its selection.
//
// Main thread only; the options observer only queues its work.
#pragma once

#include "AIAssistantQueryDesignForm.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QVBoxLayout;
class TAIAssistantChatAttachmentBubble;
class TColumnsPopupEditForm;

enum TAITableViewRecordsType { artAll = 0, artSelection = 1, artCustom = 2 };

using TAITableViewUpdateSelectedColsRowsEvent = std::function<void(QObject *Sender, bool AManualSync)>;

// The context of a table-view request. Look-ups in the three field lists
// ignore letter case.
class TAIAssistantQueryUserInfo_TableView : public TAIAssistantQueryUserInfo
{
public:
    TAIAssistantQueryUserInfo_TableView() = default;
    void *CMDataset = nullptr; // the page's dataset; not owned
    void *CMSchema = nullptr;  // the table's schema; not owned
    QStringList FieldList;
    QStringList TargetFieldList;
    QStringList RefFieldList;
    QString RowsStr;
    QString CustomRowsStr;
    bool IsInsert = false;
    bool IsFullRowSelection = false;
    TAITableViewUpdateSelectedColsRowsEvent OnUpdateSelectedColsRows;

    bool Assign(const TAIAssistantQueryUserInfo *ASource) override;
    std::unique_ptr<TAIAssistantQueryUserInfo> Clone() const override;

protected:
    TAIAssistantQueryUserInfo_TableView(const TAIAssistantQueryUserInfo_TableView &) = default;
};

// The row numbers as a row list: sorted, runs of three or more as a-b, runs
// of two as two items, joined by "," (8, 3, 4, 5, 11, 12, 5 give
// 3-5,8,11,12).
QString RowNumbersToText(const QList<int> &ARowNumbers);
// Whether the text is a row list (or, with ASingleNumber, a count) within
// ARowLimit rows; a limit of 0 or less sets no bound.
bool IsValidRowsText(const QString &AText, int ARowLimit, bool ASingleNumber);

class TAIAssistantQueryDesignForm_TableView : public TAIAssistantQueryDesignForm
{
    Q_OBJECT
public:
    explicit TAIAssistantQueryDesignForm_TableView(QWidget *AOwner = nullptr);
    ~TAIAssistantQueryDesignForm_TableView() override;

    QLabel *laTitle;
    QLabel *laSource, *imgSourceInfo;
    QPushButton *btSource;
    QWidget *plSourceBubble;
    QToolButton *btAddSource;
    QRadioButton *rbUpdateRecords, *rbInsertRecords;
    QLabel *laRecords, *imgRecordsWarning;
    QComboBox *cbRecords;
    QLineEdit *edCustom, *edInsertRecords;
    QToolButton *btSyncRecords;
    QLabel *laInstructions, *imgInstructionsWarning;
    QLabel *laTarget, *ImgTargetWarning;
    QPushButton *btTarget;
    QWidget *plTargetBubble;
    QToolButton *btAddTarget;

    TAIAssistantQueryUserInfo_TableView *UserInfoTableView() const { return FUserInfo_TableView; }
    QList<TAIAssistantChatAttachmentBubble *> TargetBubbles() const { return FTargetButtonList; }
    QList<TAIAssistantChatAttachmentBubble *> SourceBubbles() const { return FAttachButtonList; }
    TAITableViewRecordsType RecordsType() const;
    void SetRecordsType(TAITableViewRecordsType AType);

    // Arms every warning; false after the warning box when one shows.
    bool CheckAllowAskAI();
    // The host's answer to OnUpdateSelectedColsRows.
    void UpdateSelectedColsRows(const QStringList &AFieldList, int AStartRecord, int AEndRecord,
                                bool IsFullRowSelection, const QList<int> &ASelectedRows, bool AManualSync);

    // Field choice, as the pickers report it.
    void ReferenceFieldCheckChanged(const QString &AFieldName, bool AChecked);
    void ReferenceFieldCheckAllChanged(bool AChecked);
    void DestinationFieldCheckChanged(const QString &AFieldName, bool AChecked);
    void DestinationFieldCheckAllChanged(bool AChecked);
    // "Select Same as Referenced Fields" of the destination picker (nil
    // when none is open).
    void SelectSameAsReferencedFields(TColumnsPopupEditForm *APicker);
    void AttachButtonDetachClick(QObject *Sender);

    // The pictures' hint texts, as the mouse would show them.
    QString RecordsWarningHint() const;
    QString TargetWarningHint() const;

    // ---- Overrides
    void ControlChange(QObject *Sender) override;
    void SaveToDirtyQuery() override;
    void DoAfterPrepareShow() override;
    void UserInfoChanged(TAIAssistantQueryUserInfo *AUserInfo) override;
    bool ShowRequestSuggestions() override { return true; }
    int GetMaxRequestSuggestionCount() override { return 4; }
    QString GetRequestSuggestionTitle() override;
    void GetRequestSuggestionCaptions(QStringList &AStrings) override;
    void GetRequestSuggestionTexts(QStringList &AStrings) override;
    void SetDefaultFocus() override;
    void ObjectToControl() override;
    void SetupControls() override;

    Q_INVOKABLE void OnCMOptionsChanged(QObject *Observer, const QString &NotificationName, void *Subject,
                                        void *CCUserInfo, void *UIUserInfo);

protected:
    void ApplyTheme() override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    void BuildTitleRow(QVBoxLayout *column);
    void BuildSourceSection(QVBoxLayout *column);
    void BuildRecordsSection(QVBoxLayout *column);
    void BuildInstructionsSection(QVBoxLayout *column);
    void BuildTargetSection(QVBoxLayout *column);
    void ApplyTexts();
    void btAddSourceClick(QWidget *AAnchor);
    void btAddTargetClick(QWidget *AAnchor);
    void OpenFieldPicker(QWidget *AAnchor, bool ADestination);
    void cbRecordsChange(QObject *Sender);
    void RecordsModeClick();
    // The records choice of the controls into the context record.
    void StoreRecordsChoice();
    bool TakesHostSelection() const;
    void SyncRecordsClick();
    void edCustomChange();
    void edInsertRecordsChange();
    void ArrangeRecordsRow(bool AFocus);
    void ApplyDefaultInputTypes();
    void UpdateFieldBubble(QList<TAIAssistantChatAttachmentBubble *> &AList, const QString &AFieldName,
                           bool AVisible);
    void ClearFieldBubbles(QList<TAIAssistantChatAttachmentBubble *> &AList);
    void LayoutBubbles();
    bool IsRecordsInputValid() const;
    bool IsDestinationFieldsValid() const;
    void UpdateWarnings();
    bool WarningQuiet(QLabel *APicture) const;
    void ListSampleSuggestions(QStringList &AStrings, qint32 AKind);

    QList<TAIAssistantChatAttachmentBubble *> FTargetButtonList;
    QList<TAIAssistantChatAttachmentBubble *> FAttachButtonList;
    TAIAssistantQueryUserInfo_TableView *FUserInfo_TableView = nullptr;
    QPointer<TColumnsPopupEditForm> FPicker; // a picker deletes itself when it closes
    bool FAskedOnce = false;
    bool FLoading = false;
    bool FRecordsPreset = false;  // the host's selection was taken
    QString FPresetRowsStr;       // the selection it was
    void *FOwnExtraInfo = nullptr; // the extra information this form made
};

// Registers the table-view flavour (this form and its result panel) with
// the AI query manager; repeatable.
void RegisterAIAssistantQueryFlavourTableView();
