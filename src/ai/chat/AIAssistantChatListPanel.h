// The chat side panel's views of all its sessions: the list of every chat
// (with an edit mode in which rows are checked and deleted together, and a
// filter by name), and the search across all chats, which lists the chats
// whose names hold the search text and the messages the core library finds.
//
// The panel belongs to a TAIAssistantFrame, which owns the sessions and the
// mode; the search bar (SearchBar) stands in the frame's top strip. Rows
// refer to the frame's sessions: UpdateVtChatList drops the rows of sessions
// that left the list before the frame frees them. A message hit owns the
// core library's map it was read from, deleted when its row goes.
// Main thread only; the message search itself runs on a thread-centre thread.
#pragma once

#include <QList>
#include <QPair>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QAction;
class QTimer;
class QToolButton;
class QVBoxLayout;
class TAIAssistantFrame;
class TCMAIAssistantChatSession;

class TAIAssistantChatListPanel : public QWidget
{
    Q_OBJECT

public:
    enum TRowKind { rkSession = 1, rkHeader, rkHit };

    TAIAssistantChatListPanel(TAIAssistantFrame *AFrame, QWidget *AParent);
    ~TAIAssistantChatListPanel() override;

    QWidget *SearchBar() const { return plChatSearchBar; }
    void ApplyTheme();
    void PrepareShow();

    // Rows of the session list follow the frame's sessions; search rows of
    // sessions that left the list go too.
    void UpdateVtChatList();
    // Starts a search with the box's text (or empties the results).
    void UpdateVtChatSearch();
    void FilterVtChatList();
    void UpdateChatListBar();
    // Empties the search box and applies that at once.
    void ClearChatSearch();
    // The debounced step of the search box.
    void SearchTimerStep();
    // The end of a search: used only while stamp and text still match,
    // else every hit map is deleted.
    void ApplySearchResult(int AStamp, const QString &AText, const QList<void *> &AResults);

    void SelectAll(bool AChecked);
    void InvertSelection();
    void DeleteChecked();
    QList<TCMAIAssistantChatSession *> CheckedSessions() const;

    // The confirmation of deleting the named sessions.
    static QString DeleteConfirmText(const QStringList &ANames);
    // Start and length of every match of ASearch in AText, ignoring case,
    // each search going on after the previous match.
    static QList<QPair<int, int>> MatchRanges(const QString &AText, const QString &ASearch);
    // How many matches of ASearch come before the byte offset AByteOffset
    // of the UTF-8 form of ARawMessage.
    static int MatchIndexAt(const QString &ARawMessage, const QString &ASearch, int AByteOffset);

    // Read by tests and the row drawing.
    QListWidget *ChatList() const { return vtChatList; }
    QListWidget *SearchList() const { return vtChatSearch; }
    QLineEdit *SearchEdit() const { return beChatSearchBar; }
    QToolButton *CloseButton() const { return btChatSearchBarClose; }
    QToolButton *NewChatButton() const { return btChatSearchBarNew; }
    QLabel *EditLabel() const { return laChatListEdit; }
    QLabel *DoneLabel() const { return laChatListDone; }
    QLabel *SelectAllLabel() const { return laChatListSelectAll; }
    QLabel *UnselectAllLabel() const { return laChatListUnselectAll; }
    QLabel *DeleteLabel() const { return laChatListDelete; }
    QLabel *DeletePicture() const { return imgChatListDelete; }
    QMenu *PopupMenu() const { return pmChatList; }
    int SearchStamp() const { return FSearchStamp; }
    TAIAssistantFrame *Frame() const { return FFrame; }
    QString SearchText() const;
    static TRowKind RowKind(QListWidgetItem *AItem);
    TCMAIAssistantChatSession *RowSession(QListWidgetItem *AItem) const;
    void *RowHit(QListWidgetItem *AItem) const;

protected:
    bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
    void BuildSearchBar(TAIAssistantFrame *AFrame);
    void BuildListTop(QVBoxLayout *layout);
    void BuildLists(QVBoxLayout *layout);
    void BuildListMenu();
    int S(int AValue) const;
    void ClearSearchRows();
    void RemoveSearchRow(int ARow);
    void ChatListClicked(QListWidgetItem *AItem);
    void SearchListClicked(QListWidgetItem *AItem);
    void ChatListMenu(const QPoint &APos);
    void ShowListMenuEntries(bool ARow, bool AManage);
    void DoneClick();
    void CloseSearchBar();
    void SetMode(int AMode);
    bool ChatListKey(QKeyEvent *AEvent);
    bool SearchEditKey(QKeyEvent *AEvent);

    TAIAssistantFrame *FFrame = nullptr;
    int FSearchStamp = 0;
    QWidget *plChatSearchBar = nullptr;
    QToolButton *btChatSearchBarClose = nullptr;
    QLineEdit *beChatSearchBar = nullptr;
    QToolButton *btChatSearchBarNew = nullptr;
    QWidget *plChatListTop = nullptr;
    QLabel *laChatListEdit = nullptr;
    QLabel *laChatListDone = nullptr;
    QLabel *laChatListSelectAll = nullptr;
    QLabel *laChatListUnselectAll = nullptr;
    QLabel *imgChatListDelete = nullptr;
    QLabel *laChatListDelete = nullptr;
    QPixmap FDeletePicture;
    QListWidget *vtChatList = nullptr;
    QListWidget *vtChatSearch = nullptr;
    QMenu *pmChatList = nullptr;
    QAction *miChatListDelete = nullptr;
    QAction *miChatListRename = nullptr;
    QAction *miChatListSelectAll = nullptr;
    QAction *miChatListUnselectAll = nullptr;
    QAction *miChatListInvertSelection = nullptr;
    QListWidgetItem *FMenuRow = nullptr;
    QTimer *tiChatSearch = nullptr;
};
