// The program's picture window: the splash shown while the program starts,
// and the base of the about box. A borderless window with the program's
// picture, the version line, an ownership notice, a row of link pictures
// and a credits strip that scrolls across it.
//
// The start-up test decides from the command line whether the splash shows
// at all: only for a start the user made by hand (no parameters, one data
// file, a link for this program, a table to open), never for a job or a
// link meant for another of the maker's programs.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QDialog>

#include <vector>

class QLabel;
enum class TMakerPage;
class QTimer;

// The three command-line tests of the start-up test.
bool IsSplashFileParameter(const QStringList &AParameters);
bool IsSplashURIParameter(const QStringList &AParameters);
bool IsSplashOpenTableParameter(const QStringList &AParameters);
// The whole start-up test, the three tests above after "no parameters".
bool ShouldShowSplash(const QStringList &AParameters);

class TSplashForm : public QDialog
{
    Q_OBJECT

public:
    explicit TSplashForm(QWidget *AOwner = nullptr);

    QWidget *PanelBackground = nullptr;
    QLabel *imBackground = nullptr;
    QLabel *laVersion = nullptr;
    QLabel *laCopyright = nullptr;
    QLabel *laCredits0 = nullptr;
    QLabel *laCredits1 = nullptr;
    QLabel *laCredits2 = nullptr;
    QLabel *laCredits3 = nullptr;
    QLabel *imgCredit = nullptr;
    QLabel *imgZelmora = nullptr;
    QLabel *imgFacebook = nullptr;
    QLabel *imgTwitter = nullptr;
    QLabel *imgLinkedIn = nullptr;
    QLabel *imgYoutube = nullptr;
    QLabel *imgInstagram = nullptr;
    QTimer *Timer2 = nullptr;

    bool DarkTheme() const { return FDark; }
    int MoveInterval() const { return FMoveInterval; }
    bool CreditsRunning() const;

    void FillCredits();
    void imgCreditClick();
    void laCreditsClick();
    void Timer2Timer();
    // Opens a web address of the maker through the desktop.
    void OpenLink(const QString &AAddress);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    int Scaled(int AValue) const;

private:
    void FormCreate();
    QLabel *AddLinkPicture(const char *AName, const QString &AResource, const QString &AAddress, int ALeft);
    // A link picture to a page of the maker's site.
    QLabel *AddMakerPicture(const char *AName, const QString &AResource, TMakerPage APage, int ALeft);

    struct TLinkPicture {
        QLabel *Picture;
        QString Address;
    };
    std::vector<TLinkPicture> FButtonList;
    int FTailLeft = -1;
    int FHomeLeft = 0;
    QLabel *FLongestCreditLabel = nullptr;
    int FMoveInterval = 2;
    qint64 FLastMoveTime = 0;
    bool FDark = false;
};

// The splash shown at start-up, or null.
TSplashForm *SplashForm();
// Runs the start-up test on the program's parameters and, when it passes,
// shows the splash without waiting. Main thread, after the application
// object exists.
void ShowSplashAtStartUp(const QStringList &AParameters);
// Closes and frees the splash, when one is shown.
void CloseSplash();
