// The workspace window: the window that hosts the designers of one
// workspace. A running copy of the program is recognised by it: its class
// name and a caption that ends with the product title.
#pragma once

#include <QMainWindow>

class TCMHolder;

class TChartsWorkspaceDesignForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TChartsWorkspaceDesignForm(TCMHolder *parentHolder, QWidget *parent = nullptr);
    ~TChartsWorkspaceDesignForm() override;

    // The project or cloud holder the window belongs to; nil for none.
    TCMHolder *ParentHolder() const { return FParentHolder; }

private:
    TCMHolder *FParentHolder;
};

// Opens a new workspace window that shows its start screen; with nil the
// window belongs to no project or cloud holder.
TChartsWorkspaceDesignForm *OpenWorkspaceStartupScreen(TCMHolder *parentHolder);
