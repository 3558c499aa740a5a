// A horizontal line with a caption in its middle ("or" between two ways of
// signing in). An empty caption leaves a gap of 16 in the line.
#pragma once

#include "ThemeColors.h"

#include <QWidget>

class TTextSeparator : public QWidget
{
    Q_OBJECT

public:
    explicit TTextSeparator(QWidget *AOwner = nullptr);

    TColor LineColor = 0;
    int LineWidth = 1;
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &AValue);
    // Left and right end of the text block between the two lines.
    QPair<int, int> TextBlock() const;

protected:
    void paintEvent(QPaintEvent *AEvent) override;

private:
    QString FCaption;
};
