// The workspace window: the window that hosts the designers of one
// workspace. A running copy of the program is recognised by it: its class
// name and a caption that ends with the product title.
#pragma once

#include <QMainWindow>

#include <functional>

class QStackedWidget;
class TCMHolder;
class TChartsWorkspaceDesignForm;

// Makes the start screen of a new workspace window. The shell registers it,
// since the start screen lives above this folder; without one the window
// starts empty.
using TWorkspaceStartScreenFactory = std::function<QWidget *(TChartsWorkspaceDesignForm *window)>;
void SetWorkspaceStartScreenFactory(TWorkspaceStartScreenFactory factory);

class TChartsWorkspaceDesignForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TChartsWorkspaceDesignForm(TCMHolder *parentHolder, QWidget *parent = nullptr);
    ~TChartsWorkspaceDesignForm() override;

    // The project or cloud holder the window belongs to; nil for none.
    TCMHolder *ParentHolder() const { return FParentHolder; }

    // The embedded start screen, shown while no workspace document is open;
    // nil when no factory was registered.
    QWidget *StartScreen() const { return FStartScreen; }
    void ShowStartScreen();

private:
    TCMHolder *FParentHolder;
    QStackedWidget *FPages = nullptr;
    QWidget *FStartScreen = nullptr;
};

// Opens a new workspace window that shows its start screen; with nil the
// window belongs to no project or cloud holder.
TChartsWorkspaceDesignForm *OpenWorkspaceStartupScreen(TCMHolder *parentHolder);
