// The dialog in which the user chooses the theme the charts library draws
// the open workspace's charts and dashboards in: a light or a dark preview,
// each above its radio button; a click on the picture, its frame or the
// button chooses it. The dialog only shows and returns the choice.
#pragma once

#include "BaseForm.h"

class QLabel;
class QPushButton;
class QRadioButton;

class TChartsUpdateThemeForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TChartsUpdateThemeForm(QWidget *AOwner = nullptr);

    // Loads the two preview pictures; once, before the dialog shows.
    void PrepareShow();
    // Shows the theme (a TDVChartThemeStyle) as chosen; anything but dark
    // is the light choice.
    void SetTheme(qint32 chartThemeStyle);

    QWidget *plDarkTheme = nullptr;
    QLabel *laSwitchTheme = nullptr;
    QWidget *plLightThemeContainer = nullptr;
    QLabel *imgLightTheme = nullptr;
    QWidget *plDarkThemeContainer = nullptr;
    QLabel *imgDarkTheme = nullptr;
    QRadioButton *rbLightTheme = nullptr;
    QRadioButton *rbDarkTheme = nullptr;
    QWidget *plLine = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;

protected:
    void FormCreate() override;
    void ApplyTheme() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetLocalization();
};

// The workspace window's Switch Theme: the dialog, told the chart theme of
// the charts library's workspace context, and on OK the chosen theme written
// back to it. Nothing without a context.
void ShowChartsUpdateThemeDialog(QWidget *owner, void *dvWorkspaceContext);
