// TSearchBar2HandlerForMemoAndGrid: searches a code-editor memo, a data
// grid, or both. With a grid it offers two find modes: "Find Data" walks
// the cell values record by record (with wrap-around) and keeps recent
// searches; "Find Field" searches the column titles and lists the field
// names in the find box. Memo searches and replacements run in the editor
// library. Grid searches here run on the main thread; the data viewer's
// handler replaces them by core-library searches. Main thread only.
#pragma once

#include "SearchBar2Handler.h"

#include <functional>

class TCCDataset;
class TDataSet;
class TEEMemo;
class TField;
class TZelmoraGrid;

class TSearchBar2HandlerForMemoAndGrid : public TSearchBar2Handler {
    Q_OBJECT
public:
    explicit TSearchBar2HandlerForMemoAndGrid(TSearchBar2Frame *frame);

    TEEMemo *EEMemo = nullptr;
    TZelmoraGrid *ZGrid() const { return FZGrid; }
    void SetZGrid(TZelmoraGrid *value);
    QString IgnoreValueForGrid() const { return FIgnoreValueForGrid; }
    void SetIgnoreValueForGrid(const QString &value);
    bool SupportMemoSelection = true;
    std::function<void()> ProcedureAfterSearch;
    std::function<void()> ProcedureAfterReplaceAll, ProcedureAfterReplaceAllApply, ProcedureAfterReplaceAllCancel;

    virtual bool CanReplace() const { return true; }

    void InitControls() override;
    void UpdateFindControls(bool found) override;
    void RefreshFindList() override;
    void ApplyHighlightAll() override;
    bool SupportsSearchHistory() const override;
    void HandleCbFindSelect(QObject *sender) override;
    void HandleCbFindSelectItem(QObject *sender) override;
    void HandleFindDataClick(QObject *sender) override;
    void HandleFindColumnClick(QObject *sender) override;
    void BecomeActiveSearchBarHandler() override;
    void ShowFind() override;
    void CloseFind(bool closeForm) override;
    void Replace(bool replaceAll) override;
    // A search typed with incremental search on records nothing; the next
    // one, once this search is over, is the user's again.
    void SearchNext() override;
    void SearchPrevious() override;
    // Whether a search ends later, in a completion that resets the focus
    // flag itself.
    virtual bool SearchesInBackground() const { return false; }

    // The grid's dataset when it is a core-library dataset; nil otherwise.
    TCCDataset *GetCCDataset() const;
    // The grid's current field; nil without one.
    TField *SelectedField() const;
    // Makes the first column (visible only, or any) of field name the
    // current one; false when there is none.
    bool SelectColumnOfField(const QString &fieldName, bool visibleOnly);

protected:
    void DoSearch(bool isSearchNext) override;
    bool SearchGridData(bool isSearchNext, const QString &ignoreValue);
    bool SearchGridColumn();
    void SetMenuForTarget();
    // Hides the bar, records the search and clears every highlight.
    void CloseAndClearHighlights(bool closeForm);
    void setFindMode(bool findData);
    // Whether the memo has the keyboard focus.
    bool MemoFocused() const;

    TZelmoraGrid *FZGrid = nullptr;
    bool FAlwaysSearchSelectedField = false;
    bool FFindDataChecked = true;
    bool FFindColumnChecked = false;
    QString FIgnoreValueForGrid;
};
