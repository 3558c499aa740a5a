#include "AboutForm.h"

#include "DialogServices.h"
#include "ScaledFont.h"
#include "ZelmoraOptions.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

TAboutForm::TAboutForm(QWidget *AOwner)
    : TSplashForm(AOwner)
{
    setObjectName(QStringLiteral("AboutForm"));
    // The window font of every base form; the labels keep the fonts the
    // splash gave them.
    if (const auto font = ObtainScaledFont(this, &UIFont()))
        setFont(*font);
    imBackground->installEventFilter(this);
    laVersion->installEventFilter(this);
    for (QLabel *picture : {imgZelmora, imgFacebook, imgTwitter, imgInstagram, imgLinkedIn, imgYoutube, imgCredit})
        picture->show();
}

bool TAboutForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if ((AWatched == imBackground || AWatched == laVersion) && AEvent->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(AEvent)->button() == Qt::LeftButton) {
        accept();
        return true;
    }
    return TSplashForm::eventFilter(AWatched, AEvent);
}

void TAboutForm::keyPressEvent(QKeyEvent *AEvent)
{
    switch (AEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        accept();
        return;
    default:
        TSplashForm::keyPressEvent(AEvent);
    }
}

void ShowAboutBox(QWidget *AOwner)
{
    TAboutForm about(AOwner);
    ExecModalDialog(about);
}
