#include "CodeCompletion.h"

#include "EEMemo.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace {

constexpr int EntryRole = Qt::UserRole + 1;

// The editor's key codes (virtual keys) that the list answers.
enum : quint16 {
    KeyTab = 9,
    KeyReturn = 13,
    KeyEscape = 27,
    KeySpace = 32,
    KeyEnd = 35,
    KeyHome = 36,
    KeyLeft = 37,
    KeyUp = 38,
    KeyRight = 39,
    KeyDown = 40,
    KeyDelete = 46,
};

// A picture that fits a square of side a.
QPixmap FitSquare(const QPixmap &picture, int a)
{
    if (picture.isNull() || a <= 0 || (picture.width() == a && picture.height() == a))
        return picture;
    const double f = double(a) / std::max(picture.width(), picture.height());
    if (f == 1.0)
        return picture;
    return picture.scaled(qRound(picture.width() * f), qRound(picture.height() * f), Qt::IgnoreAspectRatio,
                          Qt::SmoothTransformation);
}

// Each row: its picture centred in a square of the item height, the text after it.
class TCompletionDelegate : public QStyledItemDelegate {
public:
    TCompletionDelegate(TCodeCompleteListBox *list) : QStyledItemDelegate(list), FList(list) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        // The dark theme has colours of its own; the light one the list's.
        const bool dark = DarkThemeChosen();
        if (dark)
            painter->fillRect(option.rect, selected ? ColorToQColor(clHighlight) : QColor(40, 40, 40));
        else
            painter->fillRect(option.rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        const int h = FList->ItemHeight();
        const int entry = index.data(EntryRole).toInt();
        if (entry >= 0 && entry < FList->ItemList().size()) {
            const QPixmap picture = FList->ItemList().at(entry).ItemImage;
            if (!picture.isNull()) {
                const QPixmap scaled = picture.scaled(h - 2, h - 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                painter->drawPixmap(option.rect.left() + (h - scaled.width()) / 2,
                                    option.rect.top() + (h - scaled.height()) / 2, scaled);
            }
        }
        painter->setPen(dark ? QColor(240, 240, 240)
                             : option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(option.rect.adjusted(h + 5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(Qt::DisplayRole).toString());
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), FList->ItemHeight());
    }

private:
    TCodeCompleteListBox *FList;
};

} // namespace

int CompletionWordStart(const QString &text, int caret, const QString &delimiters)
{
    if (caret <= 0)
        return 0;
    if (delimiters.contains(text.at(caret - 1)))
        return caret;
    for (int i = caret - 1; i >= 0; --i)
        if (delimiters.contains(text.at(i)))
            return i;
    return 0;
}

QList<int> CompletionMatches(const QStringList &entries, const QString &word, bool caseSensitive, bool matchContain)
{
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QList<int> rows;
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).startsWith(word, cs))
            rows << i;
    if (matchContain)
        for (int i = 0; i < entries.size(); ++i)
            if (!entries.at(i).startsWith(word, cs) && entries.at(i).contains(word, cs))
                rows << i;
    return rows;
}

QString CompletionInsert(const QString &text, int wordStart, int caret, const QString &delimiters, const QString &entry,
                         int &newCaret)
{
    int end = caret;
    while (end < text.size() && !delimiters.contains(text.at(end)))
        ++end; // the rest of the current word
    while (end < text.size() && delimiters.contains(text.at(end)))
        ++end; // the delimiters up to the next word
    // The word start of a delimiter-led word keeps that delimiter.
    const int start = wordStart > 0 && wordStart < text.size() && delimiters.contains(text.at(wordStart))
                          ? wordStart + 1
                          : wordStart;
    const QString inserted = entry + QStringLiteral(", ");
    newCaret = start + int(inserted.size());
    return text.left(start) + inserted + text.mid(end);
}

TCodeCompleteListBox::TCodeCompleteListBox(QWidget *AOwner) : QListWidget(AOwner)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setItemDelegate(new TCompletionDelegate(this));
    FPopupTimer = new QTimer(this);
    FPopupTimer->setSingleShot(true);
    FPopupTimer->setInterval(FPopupDelay);
    connect(FPopupTimer, &QTimer::timeout, this, [this] { PopupTimerFired(); });
    connect(this, &QListWidget::itemClicked, this, [this] {
        InsertSelected();
        HideList();
    });
    connect(this, &QListWidget::itemEntered, this, [this](QListWidgetItem *item) { setCurrentItem(item); });
    hide();
}

TCodeCompleteListBox::~TCodeCompleteListBox() { qApp->removeEventFilter(this); }

void TCodeCompleteListBox::SetPopupDelay(int AValue)
{
    FPopupDelay = AValue;
    FPopupTimer->setInterval(AValue);
}

void TCodeCompleteListBox::SetMemo(TEEMemo *AValue)
{
    FMemo = AValue;
    if (!FMemo)
        return;
    FMemoOrigTextModified = FMemo->OnTextModified;
    FMemoOrigKeyPress = FMemo->OnKeyPress;
    FMemoOrigKeyDownEvent = FMemo->OnKeyDown;
    FMemoOrigKeyUpEvent = FMemo->OnKeyUp;
    FMemoOrigExit = FMemo->OnUnfocused;
    FMemo->OnTextModified = [this](qint64 position, qint64 length) {
        FPopupTimer->start();
        if (FMemoOrigTextModified)
            FMemoOrigTextModified(position, length);
    };
    FMemo->OnKeyPress = [this](QObject *sender, QChar &key) { MemoKeyPress(sender, key); };
    FMemo->OnKeyDown = [this](QObject *sender, quint16 &key, Qt::KeyboardModifiers shift) {
        MemoKeyDown(sender, key, shift);
    };
    FMemo->OnKeyUp = [this](QObject *sender, quint16 &key, Qt::KeyboardModifiers shift) {
        if (FMemoOrigKeyUpEvent)
            FMemoOrigKeyUpEvent(sender, key, shift);
    };
    FMemo->OnUnfocused = [this] {
        HideList();
        if (FMemoOrigExit)
            FMemoOrigExit();
    };
}

void TCodeCompleteListBox::AddCustomItem(const QString &AItemValue, QObject *AItemObject, const QPixmap &AItemImage)
{
    QPixmap picture = AItemImage;
    if (!picture.isNull() && (picture.width() < FItemHeight - 2 || picture.height() < FItemHeight - 2))
        picture = FitSquare(picture, FItemHeight - 2);
    FItemList.append({AItemValue, AItemObject, picture});
}

void TCodeCompleteListBox::SetCustomItemImage(const QString &AItemValue, const QPixmap &AItemImage)
{
    for (int i = 0; i < FItemList.size(); ++i) {
        if (FItemList.at(i).ItemValue != AItemValue)
            continue;
        QPixmap picture = AItemImage;
        if (!picture.isNull() && (picture.width() < FItemHeight - 2 || picture.height() < FItemHeight - 2))
            picture = FitSquare(picture, FItemHeight - 2);
        FItemList[i].ItemImage = picture;
        if (isVisible())
            viewport()->update();
        return;
    }
}

void TCodeCompleteListBox::ItemListClearAndFreeAll()
{
    FItemList.clear();
    clear();
}

QString TCodeCompleteListBox::MemoText() const
{
    return FMemo ? QString::fromUtf8(FMemo->GetTextPointer()) : QString();
}

int TCodeCompleteListBox::MemoCaret() const
{
    if (!FMemo)
        return 0;
    const QByteArray bytes(FMemo->GetTextPointer());
    return int(QString::fromUtf8(bytes.left(FMemo->GetCurrentPosition())).size());
}

void TCodeCompleteListBox::SetMemoTextAndCaret(const QString &AText, int ACaret)
{
    FMemo->SetText(AText.toUtf8());
    const qint64 position = AText.left(ACaret).toUtf8().size();
    FMemo->SetSelectionStart(0, position);
    FMemo->SetSelectionEnd(0, position);
    FMemo->SetCurrentPosition(position);
}

bool TCodeCompleteListBox::Filter(QChar ATyped, int AArrow)
{
    const QString text = MemoText();
    const int caret = MemoCaret();
    QString word = text.mid(FMemoStartPos, caret - FMemoStartPos);
    if (!word.isEmpty() && IsDelimiter(word.at(0)))
        word.remove(0, 1);
    if (!ATyped.isNull())
        word += ATyped;
    if (AArrow == Qt::Key_Left) {
        if (word.isEmpty())
            return false;
        word.chop(1);
    } else if (AArrow == Qt::Key_Right) {
        if (caret >= text.size() || IsDelimiter(text.at(caret)))
            return false;
        word += text.at(caret);
    }
    QStringList entries;
    for (const TCodeCompletionItem &item : std::as_const(FItemList))
        entries << item.ItemValue;
    clear();
    for (int row : CompletionMatches(entries, word, CaseSensitive, MatchContain)) {
        auto *item = new QListWidgetItem(entries.at(row), this);
        item->setData(EntryRole, row);
    }
    if (count() > 0)
        setCurrentRow(0);
    return count() > 0;
}

void TCodeCompleteListBox::ShowPopup(QChar AKey)
{
    if (!FMemo)
        return;
    const QString text = MemoText();
    const int caret = MemoCaret();
    FMemoStartPos = CompletionWordStart(text, caret, FTextDelimiters);
    if (!Filter(QChar(), 0) || isVisible() || count() == 0) {
        if (count() == 0)
            HideList();
        return;
    }
    Q_UNUSED(AKey);
    const QPoint caretPoint = FMemo->mapToGlobal(FMemo->GetPixelPosFromPos(FMemo->GetCurrentPosition()));
    const int h = fontMetrics().height();
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, fontMetrics().horizontalAdvance(item(i)->text()));
    const QRect screen = FMemo->screen() ? FMemo->screen()->geometry() : QRect(0, 0, 1600, 1000);
    const int width = std::max(200, std::min(widest + FItemHeight + 12, screen.width() / 2));
    const int height = 150;
    int left = caretPoint.x() + 3;
    int top = caretPoint.y() + h + 3;
    if (top + height > screen.bottom())
        top = caretPoint.y() - height - 3;
    if (left + width > screen.right())
        left = caretPoint.x() - width - 3;
    setGeometry(left, top, width, height);
    show();
    raise();
    qApp->installEventFilter(this);
}

void TCodeCompleteListBox::PopupTimerFired()
{
    FPopupTimer->stop();
    if (!FMemo)
        return;
    const QString text = MemoText();
    const int caret = MemoCaret();
    if (caret <= 0 || IsDelimiter(text.at(caret - 1)))
        return;
    if (caret < text.size() && !IsDelimiter(text.at(caret)))
        return;
    if (FLastKey == QLatin1Char('\r') || FLastKey == QLatin1Char('\n'))
        return;
    ShowPopup(FLastKey);
}

void TCodeCompleteListBox::HideList()
{
    FPopupTimer->stop();
    qApp->removeEventFilter(this);
    hide();
}

void TCodeCompleteListBox::InsertSelected()
{
    if (!FMemo || !currentItem())
        return;
    int caret = 0;
    const QString text = CompletionInsert(MemoText(), FMemoStartPos, MemoCaret(), FTextDelimiters,
                                          currentItem()->text(), caret);
    SetMemoTextAndCaret(text, caret);
}

void TCodeCompleteListBox::MemoKeyPress(QObject *Sender, QChar &Key)
{
    FLastKey = Key;
    if (isVisible() && !Key.isNull()) {
        if (IsDelimiter(Key)) {
            if (currentItem()) {
                InsertSelected();
                Key = QChar();
            }
            HideList();
        } else if (!Filter(Key, 0)) {
            HideList();
        } else {
            raise();
        }
    }
    if (FMemoOrigKeyPress)
        FMemoOrigKeyPress(Sender, Key);
}

void TCodeCompleteListBox::MemoKeyDown(QObject *Sender, quint16 &Key, Qt::KeyboardModifiers Shift)
{
    FPopupTimer->stop();
    if (Key == KeyDelete)
        FLastKey = QChar();
    if (!isVisible()) {
        const QString text = MemoText();
        const int caret = MemoCaret();
        if (Key == KeyReturn && caret > 0 && !IsDelimiter(text.at(caret - 1))) {
            // Enter after a word separates it instead of breaking the line.
            const QString inserted = text.left(caret) + QStringLiteral(", ") + text.mid(caret);
            SetMemoTextAndCaret(inserted, caret + 2);
            Key = 0;
        } else if (Key == KeyEscape) {
            FPopupTimer->start();
        }
    } else {
        switch (Key) {
        case KeyLeft:
        case KeyRight:
            if (!Filter(QChar(), Key == KeyLeft ? Qt::Key_Left : Qt::Key_Right))
                HideList();
            break;
        case KeyEscape:
            HideList();
            Key = 0;
            break;
        case KeyHome:
            setCurrentRow(0);
            Key = 0;
            break;
        case KeyEnd:
            setCurrentRow(count() - 1);
            Key = 0;
            break;
        case KeyUp:
            setCurrentRow(std::max(0, currentRow() - 1));
            Key = 0;
            break;
        case KeyDown:
            setCurrentRow(std::min(count() - 1, currentRow() + 1));
            Key = 0;
            break;
        default: {
            const QChar asChar = Key == KeyTab      ? QChar(u'\t')
                                 : Key == KeyReturn ? QChar(u'\r')
                                 : Key == KeySpace  ? QChar(u' ')
                                                    : QChar();
            if (!asChar.isNull() && IsDelimiter(asChar)) {
                InsertSelected();
                Key = 0;
                HideList();
            }
            break;
        }
        }
    }
    if (FMemoOrigKeyDownEvent)
        FMemoOrigKeyDownEvent(Sender, Key, Shift);
}

bool TCodeCompleteListBox::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    auto *widget = qobject_cast<QWidget *>(AWatched);
    if (!widget || !isVisible())
        return QListWidget::eventFilter(AWatched, AEvent);
    const bool inside = widget == this || isAncestorOf(widget);
    switch (AEvent->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonPress:
        if (!inside) {
            const auto *mouse = static_cast<QMouseEvent *>(AEvent);
            if (!geometry().contains(mouse->globalPosition().toPoint()))
                HideList();
        }
        break;
    case QEvent::Wheel:
        if (inside) {
            // One line down for a turn towards the user, up otherwise; the
            // editor below does not scroll.
            const int turn = static_cast<QWheelEvent *>(AEvent)->angleDelta().y();
            verticalScrollBar()->setValue(verticalScrollBar()->value() + (turn <= 0 ? 1 : -1));
            return true;
        }
        break;
    default:
        break;
    }
    return QListWidget::eventFilter(AWatched, AEvent);
}
