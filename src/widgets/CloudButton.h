// A rounded panel styled as one of the four sign-in choices: the public and
// the private cloud, the personal profile and Google (with its picture
// before the caption). Each style sets its colours, font size and height;
// a disabled public-cloud or Google button takes the theme's disabled
// colours. It starts with a solid, rectangular border.
#pragma once

#include "RoundedPanel.h"

enum TCloudButtonStyle { cbsPublicCloud, cbsPrivateCloud, cbsPersonalProfile, cbsGoogle };

class TCloudButton : public TRoundedPanel
{
    Q_OBJECT

public:
    explicit TCloudButton(QWidget *AOwner = nullptr);

    TCloudButtonStyle ButtonStyle() const { return FButtonStyle; }
    void SetButtonStyle(TCloudButtonStyle AValue);
    bool ShowIcon() const { return FShowIcon; }
    void SetShowIcon(bool AValue);

protected:
    void DrawCaption(QPainter &APainter) override;
    void changeEvent(QEvent *AEvent) override;

private:
    void ApplyEnabledColors();

    TCloudButtonStyle FButtonStyle = cbsPublicCloud;
    bool FShowIcon = true;
};
