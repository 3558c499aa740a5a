// TSearchBar2Handler: the adapter between the search bar and the thing it
// searches. A bar may have several handlers (one per view of a window);
// one is attached at a time and receives every action of the bar. The base
// keeps what all targets share: the recent searches (newest first, at most
// 500, in memory for the handler's life), the replace permission, the
// replace-all mode, the previous search text and the focus flag; it shows
// and hides the bar and its replace row and keeps the buttons and the
// "Phrase not found" warning in step with the last search. Everything that
// touches a target is virtual. Main thread only.
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class TSearchBar2Frame;

class TSearchBar2Handler : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxSearchHistory = 500;

    explicit TSearchBar2Handler(TSearchBar2Frame *frame);
    ~TSearchBar2Handler() override;

    TSearchBar2Frame *Frame() const { return FSearchBar2Frame; }
    bool Focused() const;
    bool SetFocusToMainControl = true;
    bool AllowReplace() const { return FAllowReplace; }
    void SetAllowReplace(bool value);
    bool Showing() const;
    bool ShowingReplace() const;
    bool ReplaceAllMode() const { return FReplaceAllMode; }
    QString PreviousSearchString;
    // When set, the bar's close button calls it instead of CloseFind.
    std::function<void()> OnCustomCloseFind;
    const QStringList &SearchHistory() const { return FSearchHistoryList; }

    void DisableControls();
    void EnableControls();

    // The option check marks of the bar's menu.
    bool FindDataChecked() const;
    bool FindColumnChecked() const;
    bool HighlightAllChecked() const;
    bool IncrementalSearchChecked() const;
    bool MatchCaseChecked() const;
    bool RegexChecked() const;
    bool WholeWordChecked() const;
    QString FindText() const;
    QString ReplaceText() const;

    // ---- Virtual operations
    virtual void InitControls();
    virtual void UpdateFindControls(bool found);
    virtual void RefreshFindList() {}
    virtual void ApplyHighlightAll() {}
    virtual bool SupportsSearchHistory() const { return false; }
    virtual void HandleCbFindSelect(QObject *) {}
    virtual void HandleCbFindSelectItem(QObject *) {}
    virtual void HandleCbFindClearAllItems(QObject *);
    virtual void HandleHighlightAllClick(QObject *) { ApplyHighlightAll(); }
    virtual void HandleFindDataClick(QObject *) {}
    virtual void HandleFindColumnClick(QObject *) {}
    virtual void SearchNext();
    virtual void SearchPrevious();
    virtual void RecordSearchHistory();
    virtual void BecomeActiveSearchBarHandler() {}
    virtual void ShowFind();
    virtual void CloseFind(bool closeForm);
    virtual void ReflectFindResult() {}
    virtual void ShowReplace();
    virtual void CloseReplace();
    virtual void Replace(bool replaceAll) { Q_UNUSED(replaceAll); }
    virtual void Apply(bool close);
    virtual void Cancel(bool resetData);

protected:
    virtual void DoSearch(bool isSearchNext) { Q_UNUSED(isSearchNext); }
    // Binds the frame's six hooks (or five, without the clear hook) to this
    // handler.
    void BindHooks(bool clearHookToo);
    void FocusFindBox();
    // A replace needs the replace row: without the permission nothing
    // happens, and a hidden row is only shown. True when the row is there.
    bool ReplaceRowReady();

    TSearchBar2Frame *FSearchBar2Frame = nullptr;
    QStringList FSearchHistoryList;
    bool FAllowReplace = true;
    bool FReplaceAllMode = false;
    bool FInitialized = false;
};
