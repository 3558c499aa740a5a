// TSearchBar2HandlerForMemoAndTreeView: searches and replaces the keys and
// values of the document a document tree frame shows, and mirrors the find
// highlight in an optional code-editor memo. "Find Value" searches values,
// "Find Field" keys; with neither checked both are searched. A replace-all
// stays pending in the tree until Apply accepts or Cancel undoes it. It
// keeps no recent searches. Main thread only.
#pragma once

#include "SearchBar2Handler.h"

class TEEMemo;
class TTreeViewVirtualNestedListFrame;

class TSearchBar2HandlerForMemoAndTreeView : public TSearchBar2Handler {
    Q_OBJECT
public:
    explicit TSearchBar2HandlerForMemoAndTreeView(TSearchBar2Frame *frame);

    TEEMemo *EEMemo = nullptr;
    TTreeViewVirtualNestedListFrame *TreeViewFrame = nullptr;

    void InitControls() override;
    void RefreshFindList() override {}
    void ApplyHighlightAll() override;
    void HandleCbFindSelect(QObject *sender) override;
    void HandleFindDataClick(QObject *sender) override;
    void HandleFindColumnClick(QObject *sender) override;
    void BecomeActiveSearchBarHandler() override;
    void SearchNext() override;
    void SearchPrevious() override;
    void ReflectFindResult() override;
    void ShowFind() override;
    void CloseFind(bool closeForm) override;
    void Replace(bool replaceAll) override;
    void Apply(bool close) override;
    void Cancel(bool resetData) override;

protected:
    void DoSearch(bool isSearchNext) override;

private:
    void setUpMenu();
    // Keys and values to search, from the two check marks.
    void searchTargets(bool &keys, bool &values) const;
    QString FPreviousSearchString;
    bool FPreviousMatchCase = false;
    bool FFindDataChecked = true;
    bool FFindColumnChecked = true;
};
