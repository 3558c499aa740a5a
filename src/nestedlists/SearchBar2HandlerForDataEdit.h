// TSearchBar2HandlerForDataEdit: the search handler of the data viewer's
// grid and record views. The viewer's rows live in the core library, so a
// search or replacement is sent to the core library on a thread-centre
// thread, and the answer comes back as one of four notifications
// ("CSDatasetSearchDataCompleted", "CSDatasetSearchColumnCompleted",
// "CSDatasetReplaceDataCompleted", "CSDatasetReplaceAllDataCompleted").
// The notification handlers copy the answer on the notifying thread and
// queue the rest to the main thread, where nothing happens once the window
// (FormID) or the handler is gone. A hit moves the grid to the record and
// column and selects the matched characters in the cell editor, turning the
// core library's UTF-8 byte offsets into characters. Replace All changes
// the cached rows and waits for Apply or Cancel.
#pragma once

#include "SearchBar2HandlerForMemoAndGrid.h"

#include <QByteArray>

enum TSearchBarEventType { stSearchStart, stSearchEnd, stReplaceStart, stReplaceEnd };
using TSearchBarEvent = std::function<void(TSearchBarEventType eventType)>;

// Where the last hit shown in the cell editor ended.
struct STPreviousSearchRecord {
    int rowIndex = -1;
    int columnIndex = -1;
    int caretSelStart = -1;
    qint64 caretSelStartInByte = -1;
    void Init() { *this = STPreviousSearchRecord(); }
};

// The core library's answer, copied off the notifying thread.
struct TSearchDatasetResult {
    QByteArray currentColumnName;
    qint32 currentRowIndex = -1;
    qint64 selectStartInByte = -1;
    qint64 selectLengthInByte = 0;
    qint64 matchedCount = 0;
    qint64 replacedCount = 0;
};

// The characters of text that the UTF-8 bytes [startByte, startByte +
// lengthByte) cover, in QString units. The scan may resume from a known
// pair (fromChar, fromByte) of a character index and its byte offset.
// False when the bytes do not fall on character boundaries inside text.
bool Utf8RangeToCharacters(const QString &text, qint64 startByte, qint64 lengthByte, int &selStart, int &selLength,
                           int fromChar = 0, qint64 fromByte = 0);
// The UTF-8 length of the first count QString units of text.
qint64 Utf8LengthOf(const QString &text, int count);

class TSearchBar2HandlerForDataEdit : public TSearchBar2HandlerForMemoAndGrid {
    Q_OBJECT
public:
    explicit TSearchBar2HandlerForDataEdit(TSearchBar2Frame *frame);
    ~TSearchBar2HandlerForDataEdit() override;

    // The form identifier of the window that owns the bar; 0 for none.
    quint32 FormID = 0;
    TSearchBarEvent OnSearchBarEvent;
    // How Apply saves the replaced cells; the grid's own save without it.
    std::function<void(bool close)> OnSaveChanges;
    bool IsSearchNext() const { return FIsSearchNext; }
    const STPreviousSearchRecord &PreviousSearchRecord() const { return FPreviousSearchRecord; }

    // After the viewer has bound a dataset: observe its answers.
    void OnAfterSetDataset();
    // Replace is offered only over rows that may change (a host may make
    // its rows read-only after binding them) and in "Find Data" mode.
    void RefreshReplacePermission() { SetAllowReplace(CanReplace() && FindDataChecked()); }
    void UpdateMemo(bool updateMemoText, bool updateCursorPosByGrid);
    void UpdateEditorSelection();

    bool CanReplace() const override;
    bool SearchesInBackground() const override { return true; }
    void UpdateFindControls(bool found) override;
    void ApplyHighlightAll() override;
    void BecomeActiveSearchBarHandler() override;
    void ShowFind() override;
    void CloseFind(bool closeForm) override;
    void ReflectFindResult() override { UpdateMemo(false, true); }
    void Replace(bool replaceAll) override;
    void Apply(bool close) override;
    void Cancel(bool resetData) override;

    // The completions, on the main thread.
    void SearchColumnCompleted(const TSearchDatasetResult &result);
    void SearchDataCompleted(const TSearchDatasetResult &result);
    void ReplaceDataCompleted(const TSearchDatasetResult &result);
    void ReplaceAllDataCompleted(const TSearchDatasetResult &result);

    Q_INVOKABLE void OnCSDatasetSearchColumnCompleted(QObject *observer, const QString &notificationName,
                                                      void *subject, void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnCSDatasetSearchDataCompleted(QObject *observer, const QString &notificationName, void *subject,
                                                    void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnCSDatasetReplaceDataCompleted(QObject *observer, const QString &notificationName,
                                                     void *subject, void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnCSDatasetReplaceAllDataCompleted(QObject *observer, const QString &notificationName,
                                                        void *subject, void *ccUserInfo, void *uiUserInfo);

protected:
    void DoSearch(bool isSearchNext) override;

private:
    struct Request;
    void SearchGrid(bool isSearchNext);
    void SearchColumn();
    // Fills what every request shares: text, case, current place, hidden
    // columns, in the core library's column names.
    void fillRequest(Request &request) const;
    QString storeColumnName(const QString &fieldName) const;
    QString fieldNameOf(const QByteArray &storeColumn) const;
    void start(const std::shared_ptr<Request> &request);
    void queueCompletion(void *ccUserInfo, void (TSearchBar2HandlerForDataEdit::*step)(const TSearchDatasetResult &));
    qint64 GetEditorSelStartInByte() const;
    qint64 GetEditorSelLengthInByte() const;
    int GetMemoSelStart() const;
    int GetMemoSelLength() const;
    bool editorSelectionIsFindText() const;
    void reopenEditorKeepingSelection();

    bool FIsSearchNext = true;
    qint64 FTargetSelStartInByte = -1;
    qint64 FTargetSelLengthInByte = -1;
    STPreviousSearchRecord FPreviousSearchRecord;
    // The last hit in bytes of its cell.
    struct {
        int row = -1;
        QByteArray columnName;
        qint64 start = -1;
        qint64 length = 0;
    } FLastHit;
    void *FObservedHandle = nullptr;
};
