// TSnippetManagerFrame: the side panel that lists the code snippets of one
// project beside a code editor, filters them by label, database type and
// searched text, hands every snippet that fits the editor's database type
// to the editor's auto-complete (list 100003), and offers the snippet
// actions: new, edit, duplicate, delete, refresh, the two show toggles,
// insertion into the editor by double click and by drag, and, while a cloud
// is signed in, copying or moving a snippet to another project, each
// operation reported by a bar at the bottom of the list.
//
// The list follows the project's snippet list only when the host calls
// ReloadSnippets (after the core library has reported the project's
// snippets); the panel starts fetches but never reloads itself.
//
// Main thread only; fetches and deletes run on thread-centre threads.
#pragma once

#include "KorInterface.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QAction;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QToolButton;
class TCMContext;
class TCMProject;
class TCMSnippet;
class TEEAutoCompleteMemo;
class TSnippetDesignForm;
class TZelmoraComboBox;

class TSnippetManagerFrame : public QWidget
{
    Q_OBJECT

public:
    explicit TSnippetManagerFrame(QWidget *AParent = nullptr);
    ~TSnippetManagerFrame() override;

    quint32 OwnerFormID() const { return FOwnerFormID; }
    void SetOwnerFormID(quint32 Value) { FOwnerFormID = Value; }
    TEEAutoCompleteMemo *SnippetMemo() const;
    void SetSnippetMemo(TEEAutoCompleteMemo *Value);
    libkorInterface::TCCConnType ConnType() const { return FConnType; }
    void SetConnType(libkorInterface::TCCConnType Value);

    // The application context's local project ("My Connections"), the
    // project whose snippets the editors of the program list.
    static TCMProject *LocalProject();
    // The application context; nil before the core library is up.
    static TCMContext *Context();

    // The search edit's left image from the 16x16 list: the first while the
    // search is empty, the second while it holds text; none until both are set.
    int SearchBarOrigImageIndex() const { return FSearchBarOrigImageIndex; }
    void SetSearchBarOrigImageIndex(int Value);
    int SearchBarEditedImageIndex() const { return FSearchBarEditedImageIndex; }
    void SetSearchBarEditedImageIndex(int Value);
    // The search edit's clear button, shown while the search holds text:
    // its 16x16 pictures at rest and pressed; the style's own until set.
    void SetSearchBarCloseImages(int Close, int ClosePressed);

    void PrepareShow();
    TCMProject *GetProject() const { return FCMProject; }
    // Sets the project and starts a fetch of its snippets.
    void SetProject(TCMProject *Project);
    // Brings the list in line with the project's snippets, rebuilds the
    // label choices, refilters and refreshes the editor's snippet keywords.
    void ReloadSnippets();
    // Opens the snippet editor for a new snippet whose code is Str.
    void NewSnippetFromString(const QString &Str);
    // Empties the list (the host's content is being replaced).
    void Clear();

    // Whether a snippet of this type fits the host editor.
    bool IsConnTypeCompatible(libkorInterface::TCCConnType ConnType) const;

    // The snippet editor window opened by the actions, given to a test
    // before it is shown; the test may answer it (close it) itself.
    using TDesignFormHook = std::function<void(TSnippetDesignForm *)>;
    static void SetDesignFormHook(TDesignFormHook Hook);

    // For tests: the list, the filters and the actions as a user reaches them.
    QListWidget *List() const { return vtSnippets; }
    QComboBox *Labels() const { return cbLabels; }
    TZelmoraComboBox *Projects() const { return cbProjects; }
    QLineEdit *TextFilter() const { return beTextFilter; }
    QAction *SearchBarImage() const { return FSearchBarImage; }
    QAction *SearchBarClose() const { return FSearchBarClose; }
    QToolButton *NewSnippetButton() const { return btNewSnippet; }
    QMenu *PopupMenu() const { return PopupSnippet; }
    bool ShowPresetSnippets() const { return FShowPresetSnippets; }
    bool ShowDiffConnTypeSnippets() const { return FShowDiffConnTypeSnippets; }
    // The visible rows' snippet handles, top to bottom.
    QList<void *> VisibleSnippets() const;
    TCMSnippet *SnippetOf(QListWidgetItem *Item) const;
    // Opens the context menu's item set for Item (nil: empty space).
    void PreparePopupFor(QListWidgetItem *Item);
    void InsertSnippetOf(QListWidgetItem *Item);
    void OpenSnippetDesignForm(void *objectHandle, bool isDuplicate, const QString &code = QString(),
                               bool withCode = false);
    void DeleteSelectedSnippet();
    void Refresh();
    void ToggleShowPresetSnippets();
    void ToggleShowDiffConnTypeSnippets();
    // Every label of the project's snippets, sorted without regard to case.
    QStringList ObtainSnippetLabels() const;
    // The submenus of copy and move for the selected snippet.
    QMenu *CopySnippetToMenu() const { return miCopySnippetTo; }
    QMenu *MoveSnippetToMenu() const { return miMoveSnippetTo; }
    // Fills Item with the projects the selected snippet can go to; disabled
    // when there are none.
    void SetupPopupCopyMoveSnippetToProject(QMenu *Item, bool isMove);
    // Copies or moves the selected snippet to the project ProjectHandle on a
    // worker; nothing unless ProjectHandle is a project and a snippet is
    // selected.
    void CopyMoveSnippetToProject(void *ProjectHandle, bool isMove);
    // The bars of running and recently finished operations, oldest first.
    QList<QWidget *> ResponseBars() const;

private:
    void CreateControls();
    void CreateListControls();
    void LayOutListControls();
    void CreateSnippetMenu();
    void ConnectListControls();
    void SetupProjectCombo();
    void ApplyFilter();
    void UpdateSearchBarImage();
    void UpdateSnippetKeywords();
    bool IsNodeVisible(QListWidgetItem *Item) const;
    void StartDrag();
    void ArrangeResponseBars();
    void ResponseBarAutoHide(QWidget *Bar);
    bool eventFilter(QObject *Watched, QEvent *Event) override;

    TZelmoraComboBox *cbProjects = nullptr;
    QComboBox *cbLabels = nullptr;
    QToolButton *btNewSnippet = nullptr;
    QListWidget *vtSnippets = nullptr;
    QLineEdit *beTextFilter = nullptr;
    QAction *FSearchBarImage = nullptr;
    QAction *FSearchBarClose = nullptr;
    int FSearchBarOrigImageIndex = -1;
    int FSearchBarEditedImageIndex = -1;
    QMenu *PopupSnippet = nullptr;
    QAction *miResolveConflict = nullptr;
    QAction *miResolveConflictSeparator = nullptr;
    QAction *miDesignSnippet = nullptr;
    QAction *miNewSnippet = nullptr;
    QAction *miDeleteSnippet = nullptr;
    QAction *miDuplicateSnippet = nullptr;
    QMenu *miCopySnippetTo = nullptr;
    QMenu *miMoveSnippetTo = nullptr;
    QAction *miShowDiffConnTypeSnippet = nullptr;
    QAction *miShowPresetSnippet = nullptr;
    QAction *miRefresh = nullptr;

    quint32 FOwnerFormID = 0;
    TCMProject *FCMProject = nullptr;
    QPointer<TEEAutoCompleteMemo> FSnippetMemo;
    TCMSnippet *FSelectedSnippet = nullptr;
    TCMSnippet *FPopupSnippet = nullptr;
    libkorInterface::TCCConnType FConnType = libkorInterface::ccUnknown;
    bool FShowDiffConnTypeSnippets = false;
    bool FShowPresetSnippets = true;
    QList<QPointer<QWidget>> FCopyMoveResponseBars;

    friend class TSnippetList;
};
