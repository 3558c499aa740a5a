// The visible small pieces of the document tree: the flat cell panel that
// paints the row selection behind a key or value, the expand and collapse
// button, and the in-place editor the list lays over the cell being edited
// (a memo, plus a "..." button that opens the date and time popup for
// DateTime values). Escape in the editor puts back the text it opened
// with; Tab never reaches the memo's text. The pieces never change data:
// the list listens to their events. Main thread only.
#pragma once

#include <QPlainTextEdit>
#include <QWidget>

#include <functional>

class QToolButton;

class TTreeViewPanel : public QWidget {
    Q_OBJECT
public:
    explicit TTreeViewPanel(QWidget *parent);
    bool Selected = false;
    bool Active = false;
    bool ApplySelectionColor = true;
    bool DarkTheme = false;
    // A fill of its own (the find marks); invalid for none.
    QColor MarkColor;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class TExpandCollapsePanelButton : public TTreeViewPanel {
    Q_OBJECT
public:
    explicit TExpandCollapsePanelButton(QWidget *parent);
    bool Expanded = false;
    bool Hovered = false;
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    // The row has seen the press already (through its filter).
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

class TTreeViewMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TTreeViewMemo(QWidget *parent);
    std::function<void(int &key, Qt::KeyboardModifiers shift)> OnKeyDown;
    std::function<void()> OnDblClick;
    // Whether the caret is on the first or the last line of the text.
    bool CaretOnFirstLine() const;
    bool CaretOnLastLine() const;
    bool WholeTextSelected() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool focusNextPrevChild(bool) override { return false; }
};

class TTreeViewEditor : public TTreeViewPanel {
    Q_OBJECT
public:
    explicit TTreeViewEditor(QWidget *parent);

    TTreeViewMemo *Memo() const { return FMemo; }
    QString RecoveryText() const { return FRecoveryText; }
    bool Modified = false;
    std::function<void(QObject *)> OnEditorChange;
    std::function<void(QObject *, int &key, Qt::KeyboardModifiers shift)> OnEditorKeyDown;
    bool ExternalEditVisible() const;

    void PrepareShow(const QString &text, const QFont &font, bool supportExternalEdit);
    QString HighlightedText() const;
    // Opens the date and time popup under the "..." button; its OK writes
    // "yyyy-mm-dd hh:nn:ss.fff" into the memo.
    void ExternalEditButtonClick();
    // The memo text for a date, a time of day and fractional-second digits.
    static QString DateTimeText(const QDate &date, const QTime &time, const QString &fraction);

private:
    void memoChange();
    void memoKeyDown(int &key, Qt::KeyboardModifiers shift);
    void setTextQuietly(const QString &text);
    TTreeViewMemo *FMemo = nullptr;
    TTreeViewPanel *FExternalEditButtonPanel = nullptr;
    QToolButton *FExternalEditButton = nullptr;
    QString FRecoveryText;
    bool FQuiet = false;
};
