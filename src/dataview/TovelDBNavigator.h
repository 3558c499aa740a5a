// The record navigator bar of the data viewer: first, prior, next, last,
// insert, append, delete, post, cancel, refresh and stop, acting on one
// dataset. BeforeAction runs before a button's own action; a silent abort
// (Abort()) raised there cancels the action. AfterAction and then OnClick
// run after it.
//
// The buttons follow the dataset through a data link, as a data navigator
// does: opening, closing, scrolling, editing and a change of its read-only
// state bring them up to date. Without an open dataset only Stop is on. The
// buttons that change records are enabled only while the dataset can be
// modified; post and cancel while an edit or cached changes wait. Post and
// cancel act on every cached change of the dataset (PostAll, CancelAll);
// delete asks "Delete record?" first while ConfirmDelete is set.
//
// The bar lays its visible buttons out side by side over its whole width,
// each at least MinBtnSize; prior and next repeat while held down (400 ms,
// then every 100 ms). The keyboard moves a focus mark between the buttons
// (Left, Right) and presses the marked one (Space).
//
// Main thread only; errors of an action go to the application's exception
// box and leave the bar in step with the dataset.
#pragma once

#include "SpeedButtonFace.h"

#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class TDataSet;

enum TTovelNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbAppend, nbDelete, nbPost, nbCancel, nbRefresh, nbStop };
using TNavigateBtn = TTovelNavigateBtn;
inline constexpr int NavigateBtnCount = 11;

// A set of buttons, one bit per button.
using TTovelButtonSet = unsigned;
constexpr TTovelButtonSet NavButtons(std::initializer_list<TTovelNavigateBtn> buttons)
{
    TTovelButtonSet set = 0;
    for (TTovelNavigateBtn button : buttons)
        set |= 1u << button;
    return set;
}
inline constexpr TTovelButtonSet AllNavigateButtons = (1u << NavigateBtnCount) - 1;

class TTovelDBNavigator;

// One button of the bar: a speed button that publishes the dark colours the
// theme writes by name.
class TTovelNavButton : public TThemedSpeedButton
{
    Q_OBJECT

public:
    TTovelNavButton(TTovelDBNavigator *navigator, TTovelNavigateBtn index);

    TTovelNavigateBtn Index() const { return FIndex; }
    // Auto-repeat while held down.
    bool AllowTimer() const { return autoRepeat(); }
    void SetAllowTimer(bool value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    TTovelDBNavigator *FNavigator;
    TTovelNavigateBtn FIndex;
};

class TTovelDBNavigator : public QWidget {
public:
    explicit TTovelDBNavigator(QWidget *parent);
    ~TTovelDBNavigator() override;

    using TNavClickEvent = std::function<void(TTovelDBNavigator *sender, TTovelNavigateBtn button)>;
    TNavClickEvent BeforeAction, AfterAction, OnClick;
    // Whether the dataset's current record counts as being inserted besides
    // the dataset's own insert state; nil: never.
    std::function<bool()> OnGetDatasetIsInserting;

    void SetDataSet(TDataSet *dataSet);
    // Nil once the dataset is freed.
    TDataSet *DataSet() const;
    // Custom hints, one line per button in button order; an empty line keeps
    // the default hint. Writing exactly the default hints clears them.
    void SetHints(const QStringList &hints);
    // The custom hints; the default hints while there are none.
    QStringList Hints() const;
    // The default hints, read from the catalogue at each call.
    static QStringList DefaultHints();
    TTovelNavButton *Button(TTovelNavigateBtn button) const { return FButtons[std::size_t(button)]; }

    bool ConfirmDelete() const { return FConfirmDelete; }
    void SetConfirmDelete(bool value) { FConfirmDelete = value; }
    TTovelButtonSet VisibleButtons() const { return FVisibleButtons; }
    void SetVisibleButtons(TTovelButtonSet value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool value);
    // A navigator that is not aligned takes the width its buttons fill
    // exactly; an aligned one keeps the width its parent gives it.
    bool Aligned() const { return FAligned; }
    void SetAligned(bool value) { FAligned = value; }
    bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
    void SetTabStop(bool value) { setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus); }

    // Record view: first, prior, next and last shown; grid view: hidden.
    bool IsFormView() const { return FIsFormView; }
    void SetIsFormView(bool value);
    bool DarkTheme() const { return FDarkTheme; }
    void SetDarkTheme(bool value);

    // The size the bar takes for a requested one, and placing it there.
    QSize AdjustedSize(int width, int height) const;
    void SetBounds(int left, int top, int width, int height);
    int ButtonWidth() const { return FButtonWidth; }
    QSize MinBtnSize() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    TTovelNavigateBtn FocusedButton() const { return FFocusedButton; }

    // Re-reads the enabled state of every button from the dataset.
    void UpdateButtons();
    void EnableStopRefreshBtnsOnly();
    void DisableBtnsExceptStopBtn();
    void DisableBtnsAll();
    void EnableBtnsAll();
    // The buttons' pictures, in their dark variant for the dark theme.
    void SetupButtonsImage();
    void SetupButtonsImage(bool dark);
    // Presses a button as a click would; answers whether its action ran.
    bool BtnClick(TTovelNavigateBtn button);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class TTovelNavButton;
    class TNavDataLink;
    int VisibleCount() const;
    void LayoutButtons();
    void ApplyHints();
    void ActiveChanged();
    void DataChanged();
    void EditingChanged();
    void ButtonPressed(TTovelNavigateBtn button);

    std::array<TTovelNavButton *, NavigateBtnCount> FButtons{};
    std::unique_ptr<TNavDataLink> FDataLink;
    QStringList FHints;
    TTovelButtonSet FVisibleButtons = AllNavigateButtons;
    TTovelNavigateBtn FFocusedButton = nbFirst;
    int FButtonWidth = 0;
    bool FConfirmDelete = true;
    bool FFlat = false;
    bool FAligned = false;
    bool FIsFormView = true;
    bool FDarkTheme = false;
};
