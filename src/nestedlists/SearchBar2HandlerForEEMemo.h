// TSearchBar2HandlerForEEMemo: searches one code-editor memo through the
// editor library's find; it offers no replace and keeps no recent searches.
// Main thread only.
#pragma once

#include "SearchBar2Handler.h"

class TEEMemo;

class TSearchBar2HandlerForEEMemo : public TSearchBar2Handler {
    Q_OBJECT
public:
    explicit TSearchBar2HandlerForEEMemo(TSearchBar2Frame *frame);

    TEEMemo *EEMemo = nullptr;

    void InitControls() override;
    void BecomeActiveSearchBarHandler() override;
    void HandleCbFindSelect(QObject *sender) override;
    void ApplyHighlightAll() override {}
    void ShowFind() override;
    void CloseFind(bool closeForm) override;
    void Replace(bool) override {}
    void Apply(bool) override {}
    void Cancel(bool) override {}

protected:
    void DoSearch(bool isSearchNext) override;

private:
    void setUpMenu();
};
