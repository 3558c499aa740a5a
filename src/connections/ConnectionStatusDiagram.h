// The connection-status diagram below the connection editor's pages: the
// program, an optional tunnel server and the database, with the lines
// between them showing which leg of the last test succeeded or failed.
// A failed leg can be clicked to show the error again.
#pragma once

#include <QWidget>
#include <functional>

class QLabel;

// Leg states: 0 none, 2 error, 4 success; 1, 3, 5 are their secure forms.
// Picture numbers are the items of the diagram's picture collection.
struct TConnStatusLegs {
    int firstState = 0, firstShortPicture = 9, firstDirectPicture = 1;
    int secondState = 0, secondShortPicture = 9;
};

// 2 becomes 3, 4 becomes 5, every other state 1.
int ToSecureLegState(int AState);
// The legs for a test status (TCMTestConnectionStatus) and the path's
// options. Behind a tunnel, a database error leaves the first leg a
// success, and it shows the success picture.
TConnStatusLegs ConnStatusLegs(int AStatus, bool ASSH, bool AHTTP, bool ASSL);
// Whether a leg in this state offers its error on a click.
inline bool IsErrorLegState(int AState) { return AState == 2 || AState == 3; }

class TConnStatusDiagram : public QWidget
{
    Q_OBJECT

public:
    explicit TConnStatusDiagram(QWidget *AParent = nullptr);

    QLabel *imageZelmora = nullptr, *imageTunnel = nullptr, *imageServer = nullptr;
    QLabel *imageZelmoraToServer = nullptr, *imageZelmoraToTunnel = nullptr, *imageTunnelToServer = nullptr;
    QLabel *laZelmora = nullptr, *laTunnel = nullptr, *laServer = nullptr;

    // Shows or hides the tunnel server and its two lines (the direct line
    // in their place), and names it.
    void SetTunnel(bool AVisible, const QString &ACaption = QString());
    bool TunnelShown() const;
    // Draws the legs; the lines of failed legs call AErrorClick.
    void ShowLegs(const TConnStatusLegs &ALegs);
    void SetErrorClick(std::function<void()> AErrorClick) { FErrorClick = std::move(AErrorClick); }
    // The picture number each line shows now (-1: hidden).
    int LinePicture(QLabel *ALine) const;
    bool LineClickable(QLabel *ALine) const;
    // The picture of a collection item, drawn for this screen.
    static QPixmap Picture(int AIndex, qreal ADevicePixelRatio = 1.0);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void SetLine(QLabel *ALine, int APicture, bool AClickable);
    std::function<void()> FErrorClick;
};
