// TConnectionDialogForm: the modal window in which a new connection starts.
//
// Its first page offers every kind of connection that the core library
// supports for the situation as tiles: one per database system, one per
// hosted or compatible service of a vendor, and up to five recent choices,
// with type and vendor filters, a search box, an icon view and a list view.
// Next (a double click, Enter) embeds the connection editor for the chosen
// pair; the editor's Back returns to the tiles and keeps the editor for a
// later Next of the same kind; the editor's OK remembers the choice and
// closes the window with OK. A link can be pasted instead: the core library
// turns it into the same hand-over to the editor, which then waits, filled
// in, for the user to save.
//
// The caller sets CMProject (and CMVirtualGroup), calls PrepareShow, shows
// the window modally and, on OK, reads NewServerHandle.
#pragma once

#include "BaseForm.h"
#include "ConnectionDialog.h"
#include "KorInterface.h"

#include <QList>
#include <QPointer>
#include <QVector>

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class TCMProject;
class TConnectionButton;
class TConnectionForm;
class TConnectionScrollBox;
class TConnectionURIPanel;
class TImageCheckBox;

class TConnectionDialogForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TConnectionDialogForm(QWidget *AOwner = nullptr);
    ~TConnectionDialogForm() override;

    TCMProject *CMProject() const { return FCMProject; }
    void SetCMProject(TCMProject *AValue) { FCMProject = AValue; }
    void *CMVirtualGroup() const { return FCMVirtualGroup; }
    void SetCMVirtualGroup(void *AValue) { FCMVirtualGroup = AValue; }
    // The connection the embedded editor created; read after OK, before the
    // window is freed.
    void *NewServerHandle() const;

    void PrepareShow();

    // Handler of "RequestOpenConnectionForm"; runs on the posting thread.
    Q_INVOKABLE void OnRequestOpenConnectionForm(QObject *observer, const QString &notificationName, void *subject,
                                                 void *ccUserInfo, void *uiUserInfo);

    // ---- What the window's users and tests look at
    libkorInterface::TCMAppFeatureConnUseCase ConnUseCase() const { return FConnUseCase; }
    const QList<TConnectionButton *> &ButtonListRecents() const { return FButtonListRecents; }
    const QList<TConnectionButton *> &ButtonListBasic() const { return FButtonListBasic; }
    const QList<TConnectionButton *> &ButtonListVendor() const { return FButtonListVendor; }
    const QList<TImageCheckBox *> &FilterListConnType() const { return FFilterListConnType; }
    const QList<TImageCheckBox *> &FilterListVendor() const { return FFilterListVendor; }
    const QVector<QVector<TConnectionButton *>> &ButtonGrid() const { return FButtonGrid; }
    TConnectionButton *SelectedButton() const { return FSelectedButton; }
    TConnectionForm *ConnForm() const { return FConnForm; }
    TConnectionURIPanel *URIPanel() const { return FURIPanel; }
    QTreeWidget *ConnTree() const { return FConnTree; }
    QString TitleCap() const { return FTitleCap; }
    // Whether the tile would be shown by the current filters (its own flag,
    // not its window's visibility).
    static bool IsButtonShown(const TConnectionButton *AButton);

    // ---- Controls
    QWidget *plMain = nullptr, *plBottom = nullptr, *plConn = nullptr, *plConnLeft = nullptr,
            *plConnRight = nullptr, *plConnRightTop = nullptr, *plConnScrollContent = nullptr,
            *plConnSeparator = nullptr, *plConnTree = nullptr;
    QLabel *laFilterConnType = nullptr, *laFilterVendor = nullptr, *laMsgSelectConnType = nullptr,
           *laConnRecents = nullptr, *laConnAll = nullptr, *laNoItems = nullptr;
    QPushButton *btNewConnWithURI = nullptr, *btBack = nullptr, *btNext = nullptr, *btCancel = nullptr;
    QToolButton *btIconView = nullptr, *btListView = nullptr;
    QLineEdit *beSearch = nullptr;
    QTimer *tiSearch = nullptr;
    QMenu *PopupRecents = nullptr;
    QAction *acClearRecents = nullptr;

    // ---- Handlers
    void beSearchChange();
    void beSearchRightButtonClick();
    void tiSearchTimer();
    void btNewConnWithURIClick();
    void btBackClick();
    void btNextClick();
    void btCancelClick();
    void btIconViewClick();
    void btListViewClick();
    void acClearRecentsExecute();
    void ConnectionButtonClick(TConnectionButton *AButton);
    void FilterCheckBoxClick(TImageCheckBox *ABox);
    void OpenConnectionForm(libkorInterface::TCCConnType AConnType, qint32 AServiceProvider, const QString &AURI,
                            bool AURIIsZelmora);
    void HandleURI(const QString &AURI);
    void ApplyFilter(bool AUpdateFilterBoxes);
    void ResetFilters();
    void ArrangeButtons();
    // The recent choices kept in the registry: read into recent tiles, and a
    // new choice written as the first.
    void LoadRecents();
    void SaveRecent(libkorInterface::TCCConnType AConnType, qint32 AServiceProvider);

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormDestroy() override;
    void ApplyTheme() override;
    void DoAfterMonitorDpiChanged(int AOldDPI, int ANewDPI) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;

private:
    // The steps of FormCreate.
    void BuildConnectionPanes();
    void BuildTypeStrip(QVBoxLayout *rightLayout);
    void BuildTypeViews(QVBoxLayout *rightLayout);
    void BuildBottomBar();
    void ConnectControls();
    void SetLocalization();
    void SetupControls();
    // Puts the search box and the view buttons at the top strip's right.
    void PlaceSearchRow();
    void UpdateIcon();
    void UpdateTitle();
    void FitHeightToWorkArea();
    void FillBasicButtons();
    void FillVendorButtons();
    TConnectionButton *CreateConnectionButton(libkorInterface::TCCConnType AConnType, qint32 AServiceProvider,
                                              TServiceVendor AVendor);
    void ConnectionButtonMouseDown(TConnectionButton *AButton);
    void FillConnTypeFilters();
    void FillVendorFilters();
    TImageCheckBox *CreateFilterCheckBox();
    void ArrangeFilters();
    void PlaceButtons(const QList<TConnectionButton *> &AList, int ACols, int AGap, int &ARow, int &AY,
                      int &ALowestBottom);
    void FillConnTree();
    void SelectConnTreeNode(TConnectionButton *AButton);
    void ApplyConnTreeFilter();
    void ConnTreeCurrentChanged(QTreeWidgetItem *ACurrent, QTreeWidgetItem *APrevious);
    void ClearRecents();
    void GoNext();
    void ShowConnectionTypes();
    void ShowURIPanel();
    void ConnFormAfterOK();
    void HideEditor();
    bool GridKey(int AKey);
    TConnectionButton *FindButton(libkorInterface::TCCConnType AConnType, qint32 AServiceProvider) const;
    bool IsCloudProject() const;
    bool TilesPageShown() const;

    TConnectionForm *FConnForm = nullptr;
    TConnectionScrollBox *FConnScrollBox = nullptr;
    TConnectionURIPanel *FURIPanel = nullptr;
    TCMProject *FCMProject = nullptr;
    void *FCMVirtualGroup = nullptr;
    libkorInterface::TCMAppFeatureConnUseCase FConnUseCase =
        libkorInterface::AppFeatureConnUseCaseNewZelmoraConnection;
    QList<TImageCheckBox *> FFilterListConnType;
    QList<TImageCheckBox *> FFilterListVendor;
    QList<TConnectionButton *> FButtonListRecents;
    QList<TConnectionButton *> FButtonListBasic;
    QList<TConnectionButton *> FButtonListVendor;
    QVector<QVector<TConnectionButton *>> FButtonGrid;
    TConnectionButton *FSelectedButton = nullptr;
    QString FSearchText;
    QTreeWidget *FConnTree = nullptr;
    QTreeWidgetItem *FRecentsNode = nullptr;
    QString FTitleCap;
    bool FChangingTreeSelection = false;
    bool FArranging = false;
};

// The registry key of the chooser, below the application's key.
QString ConnectionChooserKeyPath();
