// TCodeCompleteListBox: a small completion popup for free text typed into an
// editor control. While the user types a word, a borderless list of the
// entries that begin with it (and, with MatchContain, that contain it) pops
// up under the caret after PopupDelay milliseconds; choosing one replaces
// the word, up to the next word, with the entry and ", ". Words end at the
// TextDelimiters. The list keeps the editor's own handlers and calls each at
// the end of its own. Nothing is reported; main thread only.
//
// The editor counts UTF-8 bytes; the word arithmetic here counts the
// characters of the decoded text and converts at the edges.
#pragma once

#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <functional>

class TEEMemo;

struct TCodeCompletionItem {
    QString ItemValue;
    QObject *ItemObject = nullptr; // not owned
    QPixmap ItemImage;
};

// Where the word before caret begins in text: the caret itself after a
// delimiter, else the index of the last delimiter before it, 0 at the start.
int CompletionWordStart(const QString &text, int caret, const QString &delimiters);
// The entries for word: those that begin with it first, then, with
// matchContain, those that contain it elsewhere, each in list order.
QList<int> CompletionMatches(const QStringList &entries, const QString &word, bool caseSensitive, bool matchContain);
// text with the span from wordStart to the start of the next word after
// caret replaced by entry and ", "; newCaret is after the ", ".
QString CompletionInsert(const QString &text, int wordStart, int caret, const QString &delimiters, const QString &entry,
                         int &newCaret);

class TCodeCompleteListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TCodeCompleteListBox(QWidget *AOwner = nullptr);
    ~TCodeCompleteListBox() override;

    // Attaches the editor once; its current handlers are kept and called.
    void SetMemo(TEEMemo *AValue);
    int PopupDelay() const { return FPopupDelay; }
    void SetPopupDelay(int AValue);
    QString TextDelimiters() const { return FTextDelimiters; }
    void SetTextDelimiters(const QString &AValue) { FTextDelimiters = AValue; }
    bool CaseSensitive = false;
    bool MatchContain = false;
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int AValue) { FItemHeight = AValue; }
    const QList<TCodeCompletionItem> &ItemList() const { return FItemList; }

    void PrepareShow() {}
    void AddCustomItem(const QString &AItemValue, QObject *AItemObject, const QPixmap &AItemImage);
    // Replaces the picture of the first entry with that text; nothing without one.
    void SetCustomItemImage(const QString &AItemValue, const QPixmap &AItemImage);
    void ItemListClearAndFreeAll();

    // The popup check the timer runs; public for hosts that type themselves.
    void PopupTimerFired();
    void HideList();
    // Inserts the selected entry in place of the current word.
    void InsertSelected();

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    QString MemoText() const;
    int MemoCaret() const;
    void SetMemoTextAndCaret(const QString &AText, int ACaret);
    bool IsDelimiter(QChar AChar) const { return !AChar.isNull() && FTextDelimiters.contains(AChar); }
    // Rebuilds the rows for the word, with a typed character or a Left or
    // Right key; false when nothing matches (the list then hides).
    bool Filter(QChar ATyped, int AArrow);
    void ShowPopup(QChar AKey);
    void MemoKeyPress(QObject *Sender, QChar &Key);
    void MemoKeyDown(QObject *Sender, quint16 &Key, Qt::KeyboardModifiers Shift);

    QPointer<TEEMemo> FMemo;
    std::function<void(qint64, qint64)> FMemoOrigTextModified;
    std::function<void(QObject *, QChar &)> FMemoOrigKeyPress;
    std::function<void(QObject *, quint16 &, Qt::KeyboardModifiers)> FMemoOrigKeyDownEvent;
    std::function<void(QObject *, quint16 &, Qt::KeyboardModifiers)> FMemoOrigKeyUpEvent;
    std::function<void()> FMemoOrigExit;
    int FMemoStartPos = 0;
    QChar FLastKey;
    QTimer *FPopupTimer;
    int FPopupDelay = 100;
    QString FTextDelimiters;
    QList<TCodeCompletionItem> FItemList;
    int FItemHeight = 18;
};
