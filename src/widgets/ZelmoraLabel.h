// TZelmoraLabel: a label that can draw its caption in the semi-bold weight
// (600) of its own font, which the plain bold and normal styles cannot
// express. It draws the caption from the top of its client area, aligned
// left, right or centred, wrapped when WordWrap is set, with tabs expanded,
// over its parent's background. Main thread only.
#pragma once

#include "DarkThemeControls.h"

class TZelmoraLabel : public TLabel
{
    Q_OBJECT
    Q_PROPERTY(bool SemiBold READ SemiBold WRITE SetSemiBold)

public:
    explicit TZelmoraLabel(QWidget *AOwner = nullptr);

    bool SemiBold() const { return FSemiBold; }
    // Takes effect at the next paint.
    void SetSemiBold(bool AValue);

    // The font the caption is drawn with.
    QFont PaintFont() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool FSemiBold = false;
};
