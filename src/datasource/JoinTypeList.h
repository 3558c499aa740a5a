// TJoinTypeList: the small borderless list from which the join editor's
// kind of join is chosen. One row per kind (inner, left, right, full
// outer), each with the kind's picture, its name and what it selects; the
// current kind's row is marked, the row under the mouse is highlighted. A
// click on a row (or Enter on the highlighted one) hands the kind to the
// callback and closes the list; Up and Down move the highlight.
//
// Sizes are 96-DPI design units, which Qt scales. Main thread only.
#pragma once

#include "KorInterface.h"
#include "PopupForm.h"

#include <QColor>
#include <QList>

#include <functional>

class QLabel;

using TChangeJoinTypeCallback = std::function<void(libkorInterface::TCMChartsDataSourceJoinType joinType)>;

// The picture of a kind of join: "EDIT_JOIN_INNER", "EDIT_JOIN_LEFT",
// "EDIT_JOIN_RIGHT" or "EDIT_JOIN_FULL_OUTER"; empty for None.
QString JoinTypeImageName(libkorInterface::TCMChartsDataSourceJoinType joinType);
// The caption of a kind: "INNER JOIN" ...; empty for None.
QString JoinTypeCaption(libkorInterface::TCMChartsDataSourceJoinType joinType);
// What a kind selects, as the list describes it; empty for None.
QString JoinTypeDescription(libkorInterface::TCMChartsDataSourceJoinType joinType);

class TJoinTypeList : public TPopupForm {
    Q_OBJECT
public:
    explicit TJoinTypeList(QWidget *AOwner);
    ~TJoinTypeList() override;

    // Builds the four rows, the row of currentKind marked.
    void PrepareShow(libkorInterface::TCMChartsDataSourceJoinType currentKind);

    TChangeJoinTypeCallback FChangeJoinTypeCallback;

    // The four row panels in kind order.
    const QList<QWidget *> &Panels() const { return FPanels; }
    QColor HighLightColor() const { return FHighLightColor; }
    QColor NormalColor() const { return FNormalColor; }
    QColor SelectedColor() const { return FSelectedColor; }
    // The colour a row shows now.
    static QColor RowColor(const QWidget *panel);
    // The picture and title of a row; they sit 7 higher when the row's
    // description needs more than two lines.
    QLabel *RowImage(int index) const { return FImages.value(index); }
    QLabel *RowTitle(int index) const { return FTitles.value(index); }
    bool RowLifted(int index) const { return FLifted.value(index); }

    // What a click on the row of a kind does.
    void ChooseKind(libkorInterface::TCMChartsDataSourceJoinType kind);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *AEvent) override;

private:
    void BuildRow(int index, libkorInterface::TCMChartsDataSourceJoinType kind, bool selected, const QColor &frame);
    void SetRowColor(QWidget *panel, const QColor &colour);
    // Highlights the row at index (the others return to their colour).
    void HighlightRow(int index);

    QList<QWidget *> FPanels;
    QList<QLabel *> FImages;
    QList<QLabel *> FTitles;
    QList<bool> FLifted;
    QColor FHighLightColor;
    QColor FNormalColor;
    QColor FSelectedColor;
    int FHighlighted = -1;
};
