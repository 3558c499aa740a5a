// The welcome wizard: shown at start-up until the user has gone through it
// once. Four steps: the light or dark theme, the cloud service, the sharing
// of usage data (whose buttons wait three seconds the first time), and a
// closing page. It stores the usage-data choice ("ShareUsageData") and two
// marks that it has been shown, and reports each theme choice through a
// callback so that the caller can switch the whole application.
#pragma once

#include "BaseForm.h"

#include <QString>

#include <functional>

class QLabel;
class QTimer;
class TRadioButton;

enum TWhatsNewStep : quint8 { wsDarkTheme = 0, wsCloud = 1, wsUsageData = 2, wsFinish = 3 };

// The settings values the wizard writes under the program's key.
inline const QString ShareUsageDataValue = QStringLiteral("ShareUsageData");
inline const QString WelcomeShownValue = QStringLiteral("AlreadyShowZelmoraPlotforgeV2WelcomeScreen");
inline const QString WelcomeShownValue2 = QStringLiteral("AlreadyShowZelmoraPlotforgeV2WelcomeScreen2");

class TWhatsNew : public TBaseForm
{
    Q_OBJECT

public:
    explicit TWhatsNew(QWidget *AOwner = nullptr);

    void PrepareShow();
    void SetThemeChangedCallback(std::function<void()> ACallback) { FThemeChangedCallback = std::move(ACallback); }
    // Opens the cloud manager for the window that showed the wizard; without
    // one, Manage Cloud does nothing.
    void SetCloudManagerOpener(std::function<void()> AOpener) { FCloudManagerOpener = std::move(AOpener); }
    void ApplyTheme() override;

    TWhatsNewStep CurrentStep() const { return FCurrentStep; }
    int UsageDataStepCountdown() const { return FUsageDataStepCountdown; }

    QWidget *plTitle = nullptr;
    QLabel *laTitle = nullptr;
    QWidget *plStep = nullptr;
    QWidget *plDarkTheme = nullptr;
    QWidget *plCloud = nullptr;
    QWidget *plUsageData = nullptr;
    QWidget *plFinish = nullptr;
    QWidget *plStepContent = nullptr;
    QWidget *plLine = nullptr;
    QLabel *laSubtitle = nullptr;
    QLabel *laDescription = nullptr;
    QLabel *laLearnMore = nullptr;
    QWidget *plWindowsThemeContainer = nullptr;
    QWidget *plDarkThemeContainer = nullptr;
    QLabel *imgWindowsTheme = nullptr;
    QLabel *imgDarkTheme = nullptr;
    TRadioButton *rbWindowsTheme = nullptr;
    TRadioButton *rbDarkTheme = nullptr;
    QLabel *imgCloud = nullptr;
    QLabel *imgUsage = nullptr;
    QLabel *imgFinish = nullptr;
    QWidget *plPrevButtonContainer = nullptr;
    QLabel *laPrevButton = nullptr;
    QWidget *plNextButtonContainer = nullptr;
    QLabel *laNextButton = nullptr;
    QWidget *plShareButtonContainer = nullptr;
    QLabel *laShareButton = nullptr;
    QWidget *plDontShareButtonContainer = nullptr;
    QLabel *laDontShareButton = nullptr;
    QWidget *plGetStartedButtonContainer = nullptr;
    QLabel *laGetStartedButton = nullptr;
    QWidget *plManageCloudButtonContainer = nullptr;
    QLabel *laManageCloudButton = nullptr;
    QTimer *tmUsageData = nullptr;

    void GoNextStep();
    void GoPrevStep();
    void SelectTheme(bool ADark);
    void laShareButtonClick();
    void laDontShareButtonClick();
    void laGetStartedButtonClick();
    void laManageCloudButtonClick();
    void laLearnMoreClick();
    void tmUsageDataTimer();

protected:
    void FormCreate() override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void FormCloseQuery(bool &CanClose) override;

private:
    QWidget *AddButton(QWidget *AParent, const char *AName, QLabel *&ALabel, const QRect &AGeometry);
    void UpdateTitle();
    void UpdateStepContent();
    void UpdateButtons();
    void SaveShareUsageData(bool AShare);
    void MarkWelcomeScreenShown();
    void UpdateButtonLooks();
    void RunButton(QWidget *AContainer);
    bool IsBlue(const QWidget *AContainer) const;
    bool Dark() const;

    TWhatsNewStep FCurrentStep = wsDarkTheme;
    int FUsageDataStepCountdown = 3;
    bool FUsageDataAlreadyShared = false;
    bool FClosing = false;
    QWidget *FPressed = nullptr;
    std::function<void()> FThemeChangedCallback;
    std::function<void()> FCloudManagerOpener;
};

// Whether the wizard has yet to be shown: either mark missing or 0.
bool IsWelcomeWizardDue();
// Switches the window that showed the wizard to the theme now chosen.
void ApplyThemeToWelcomeWizardCaller(QWidget *AWindow);
// The workspace window's welcome step: unless ASkipRegistryChecking, only
// when the wizard is due; shows it modally over the window, switches the
// application's theme on each choice. Shown or not, the usage-data choice
// is handed to the usage-statistics library afterwards.
void ShowWhatsNew(QWidget *AWindow, bool ASkipRegistryChecking);
