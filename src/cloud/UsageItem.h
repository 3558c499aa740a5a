// TUsageItem: one usage figure of a cloud account as a small borderless
// panel: a 32-pixel icon, a title, an optional 16-pixel status icon right of
// the title and an optional grey subtitle under it (for example
// "Connections" over "12 Units"). The owner arranges the items; each one
// sizes itself in SetupControls.
//
// Main thread only; a picture that cannot be found leaves its place empty.
#pragma once

#include <QWidget>

class QLabel;

class TUsageItem : public QWidget {
    Q_OBJECT

public:
    explicit TUsageItem(QWidget *AOwner = nullptr);

    // The icons are named here and loaded by the next SetupControls.
    void SetIcon(const QString &AResource) { FIconResource = AResource; }
    void SetSubIcon(const QString &AResource) { FSubIconResource = AResource; }
    QString IconResource() const { return FIconResource; }
    QString SubIconResource() const { return FSubIconResource; }
    // The texts change at once; the geometry follows at SetupControls.
    void SetTitle(const QString &ATitle);
    void SetSubtitle(const QString &ASubtitle);
    QString Title() const;
    QString Subtitle() const;

    // Loads the icons, places the four controls and sizes the item.
    void SetupControls();

    QLabel *FIcon;
    QLabel *FSubIcon;
    QLabel *FTitle;
    QLabel *FSubtitle;

private:
    int Scaled(int AValue) const;

    QString FIconResource;
    QString FSubIconResource;
};
