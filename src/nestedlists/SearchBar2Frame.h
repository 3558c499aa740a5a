// TSearchBar2Frame: the find-and-replace bar that a window docks under a
// text or data view. It holds the controls only (find box, previous and
// next, the options menu, the replace row and two message labels) and
// forwards every user action to the attached search handler, which does
// the searching and decides which options are offered. The options are
// the check marks of the menu's items, read by the handler at each search.
// Main thread only.
#pragma once

#include <QFrame>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class TSearchBar2Handler;
class TZelmoraComboBox;

class TSearchBar2Frame : public QFrame {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject *sender)>;

    explicit TSearchBar2Frame(QWidget *parent = nullptr);
    ~TSearchBar2Frame() override;

    QWidget *PanelSeparator = nullptr;
    QWidget *PanelFind = nullptr;
    QToolButton *btFindSetting = nullptr;
    // Swapped by SetSupportFindWithRecents: never keep it across that call.
    TZelmoraComboBox *cbFind = nullptr;
    QToolButton *btFindPrev = nullptr;
    QToolButton *btFindNext = nullptr;
    QCheckBox *ckReplace = nullptr;
    QWidget *PanelFindClient = nullptr;
    QLabel *laWarning = nullptr;
    QLabel *laMessage = nullptr;
    QToolButton *btClose = nullptr;
    QWidget *PanelReplace = nullptr;
    QLineEdit *edReplace = nullptr;
    QPushButton *btReplace = nullptr;
    QPushButton *btReplaceAll = nullptr;
    QMenu *PopupOptions = nullptr;
    QAction *miFindData = nullptr, *miFindColumn = nullptr, *miBar1 = nullptr, *miHighlightAll = nullptr,
            *miIncrementalSearch = nullptr, *miBar2 = nullptr, *miMatchCase = nullptr, *miRegex = nullptr,
            *miWholeWord = nullptr;

    // The hooks through which the attached handler takes part in the find
    // box and menu events.
    TNotifyEvent CbFindOnSelect, CbFindOnSelectItem, CbFindOnClearAllItems, MiHighlightAllOnClick,
        MiFindDataOnClick, MiFindColumnOnClick;
    // The handlers whose methods the hooks call: a handler that goes takes
    // its hooks with it (the clear hook is bound apart from the others).
    const void *HooksOwner = nullptr;
    const void *ClearHookOwner = nullptr;
    TNotifyEvent OnVisibleChanged;

    TSearchBar2Handler *SearchBar2Handler() const { return FSearchBar2; }
    // Attaches a handler; attaching the one already attached does nothing.
    void UpdateSearchBarHandler(TSearchBar2Handler *value);
    // Used by a handler's constructor: attaches without setting the bar up.
    void SetHandlerDirectly(TSearchBar2Handler *value) { FSearchBar2 = value; }
    void EnableDisableControls(bool enable);
    // The frame and its controls together.
    void SetEnabled(bool value);
    void ShowWarningOrMessage(bool showWarning, const QString &text);
    // The find box or the replace box has the focus.
    bool Focused() const;
    bool ShowingReplace() const;
    // A recent-search box (true) or a plain box in the place of cbFind.
    void SetSupportFindWithRecents(bool value);
    void SetLocalization();
    void UpdateLayout();
    void ApplyTheme();
    // The heights of the two rows.
    int FindRowHeight() const;
    int ReplaceRowHeight() const;

    // The user's actions, also callable by tests and owners.
    void cbFindChange();
    void btFindSettingClick();
    void btCloseClick();

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildFindRow(QVBoxLayout *layout);
    void BuildReplaceRow(QVBoxLayout *layout);
    void BuildOptionsMenu();
    void ConnectButtons();
    void wireFindBox(TZelmoraComboBox *box);
    void toggle(QAction *item);

    TSearchBar2Handler *FSearchBar2 = nullptr;
    bool FEnterDown = false;
};
