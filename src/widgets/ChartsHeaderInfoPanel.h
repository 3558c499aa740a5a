// TChartsHeaderInfoPanel: the header of a designer's information pane, a
// stack of lines each made of an icon, a semi-bold title and a grey hint
// under it (TChartsObjectHeaderInfoPanel). A line may have a click handler
// for its title, which then shows the hand cursor and an underline while
// the mouse is over it. Lines are added once and addressed by their index;
// hidden lines take no room. The header is as wide as its widest visible
// line and as high as its visible lines together.
//
// Sizes are 96-DPI units scaled to the window's DPI. Main thread only.
#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QWidget>

#include <functional>

// A font one point larger (one pixel larger for a font sized in pixels).
QFont largerFont(QFont font);

class TChartsObjectHeaderInfoPanel : public QWidget {
    Q_OBJECT
public:
    explicit TChartsObjectHeaderInfoPanel(QWidget *AOwner);

    // Title and hint; an image index below 0 keeps the icon the line had.
    void showInfo(const QString &name, const QString &hint, int imageIndex);
    void setOnClickTitleEvent(std::function<void()> event);
    bool HasClickEvent() const { return bool(FOnClickTitleEvent); }

    QString Name() const { return FName; }
    QString Hint() const { return FHint; }
    int ImageIndex() const { return FImageIndex; }
    bool IsTitleHot() const { return FIsAbleToClickTitle; }
    // After layout: the icon, the title and the hint, in this order (none
    // for an empty line).
    const QList<QRect> &InfoOrigins() const { return FInfoOrigins; }
    void UpdateLayout();
    QSize sizeHint() const override;

signals:
    void Resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int S(int value) const;
    QFont titleFont() const;
    QFont hintFont() const;
    void setHot(bool hot);

    QImage FImage;
    int FImageIndex = -1;
    QString FName;
    QString FHint;
    std::function<void()> FOnClickTitleEvent;
    bool FRequireLayout = true;
    bool FIsAbleToClickTitle = false;
    QList<QRect> FInfoOrigins;
    QSize FLaidOutSize{0, 0};
};

class TChartsHeaderInfoPanel : public QWidget {
    Q_OBJECT
public:
    explicit TChartsHeaderInfoPanel(QWidget *AOwner);

    // Adds an empty line, shown or hidden.
    void addInfo(bool show);
    void updateInfo(int infoIndex, const QString &name, const QString &hint, int imageIndex);
    void showInfo(int infoIndex, bool show);
    void setInfoClickEvent(int infoIndex, std::function<void()> onClickTitleEvent);
    void UpdateLayout();

    int InfoCount() const { return int(FInfoPanes.size()); }
    TChartsObjectHeaderInfoPanel *Info(int infoIndex) const;
    QSize sizeHint() const override;

signals:
    // The header's size changed (its owner follows its height).
    void Resized();

private:
    // Nil for an index past the end; a negative index is a caller's fault.
    TChartsObjectHeaderInfoPanel *line(int infoIndex) const;

    QList<TChartsObjectHeaderInfoPanel *> FInfoPanes;
    QSize FLaidOutSize{0, 0};
};
