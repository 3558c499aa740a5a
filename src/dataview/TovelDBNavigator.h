// The record navigator bar of the data viewer: first, prior, next, last,
// insert, append, delete, post, cancel, refresh and stop, acting on one
// dataset. BeforeAction runs before a button's own action; a silent abort
// (Abort()) raised there cancels the action. AfterAction runs after it.
//
// The buttons follow the dataset through a data link, as a data navigator
// does: opening, closing, scrolling, editing and a change of its read-only
// state bring them up to date. The buttons that change records (insert,
// append, delete, post, cancel) are enabled only while the dataset can be
// modified.
#pragma once

#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QToolButton;
class TDataSet;

enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbAppend, nbDelete, nbPost, nbCancel, nbRefresh, nbStop };
inline constexpr int NavigateBtnCount = 11;

class TTovelDBNavigator : public QWidget {
public:
    explicit TTovelDBNavigator(QWidget *parent);
    ~TTovelDBNavigator() override;

    using TNavClickEvent = std::function<void(TTovelDBNavigator *sender, TNavigateBtn button)>;
    TNavClickEvent BeforeAction, AfterAction;
    // Whether the dataset's current record is being inserted (colours the
    // insert state); nil: never.
    std::function<bool()> IsInserting;

    void SetDataSet(TDataSet *dataSet);
    // Nil once the dataset is freed.
    TDataSet *DataSet() const;
    // One hint per button, in button order.
    void SetHints(const QStringList &hints);
    QStringList Hints() const;
    QToolButton *Button(TNavigateBtn button) const { return FButtons[std::size_t(button)]; }
    // The record view shows no insert and append buttons.
    void SetIsFormView(bool value);
    // Re-reads the enabled state of every button from the dataset.
    void UpdateButtons();
    void EnableStopRefreshBtnsOnly();
    void DisableBtnsExceptStopBtn();
    void DisableBtnsAll();
    void EnableBtnsAll() { UpdateButtons(); }
    // The buttons' pictures, in their dark variant for the dark theme.
    void SetupButtonsImage(bool dark = false);
    // Presses a button as a click would; answers whether its action ran.
    bool BtnClick(TNavigateBtn button);

private:
    class TNavDataLink;
    std::array<QToolButton *, NavigateBtnCount> FButtons{};
    std::unique_ptr<TNavDataLink> FDataLink;
    bool FIsFormView = false;
};
