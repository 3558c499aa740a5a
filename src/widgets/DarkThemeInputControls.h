// Four more dark-theme members of the standard controls: TButtonedEdit,
// TComboBox, TRadioButton and TGroupBox, over Qt's QLineEdit, QComboBox,
// QRadioButton and QGroupBox.
//
// Like the rest of the family each paints exactly as its Qt class until its
// published DarkTheme is true; the theme dispatcher then sets DarkTheme and
// the colours by name. Writing a property only stores the value; the next
// paint uses it. Colours are 0x00BBGGRR values; sizes are 96-DPI units.
#pragma once

#include "DarkThemeColorSets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

// A dark edit with a frame draws a one-pixel border (focused, enabled or
// disabled colour) and a one-pixel ring of its own colour inside it; without
// a frame nothing is drawn around it. ColorBorderHot is kept for the
// dispatcher but not painted.
class TButtonedEdit : public QLineEdit, protected TDarkThemeBorderColors
{
    Q_OBJECT
    Q_PROPERTY(bool DarkTheme MEMBER FDarkTheme)
    ZELMORA_DARK_BORDER_PROPERTIES

public:
    explicit TButtonedEdit(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// A dark combo box paints its frame, its button part and a two-pixel chevron
// itself. A drop-down list (not editable) also paints the chosen item's text,
// or the placeholder text when no item is chosen, and its focus rectangle;
// an editable one leaves its text to the edit part, which takes the combo
// box's colours.
class TComboBox : public QComboBox, protected TDarkThemeBorderColors
{
    Q_OBJECT
    Q_PROPERTY(bool DarkTheme MEMBER FDarkTheme)
    ZELMORA_DARK_BORDER_PROPERTIES
    Q_PROPERTY(TColor ColorButton MEMBER FColorButton)
    Q_PROPERTY(TColor ColorButtonHot MEMBER FColorButtonHot)
    Q_PROPERTY(TColor ColorButtonClick MEMBER FColorButtonClick)
    Q_PROPERTY(TColor ColorTextDisabled MEMBER FColorTextDisabled)

public:
    explicit TComboBox(QWidget *parent = nullptr);

    bool IsHover() const { return FIsHover; }
    bool DroppedDown() const { return FDroppedDown; }

    void showPopup() override;
    void hidePopup() override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // How far right of its usual place a box that is not editable draws its
    // text: room for what a derived box paints before it.
    virtual int LabelIndent() const { return 0; }

private:
    // The width of the button part at the right end.
    int ButtonWidth() const;
    // The border of the dark painting: disabled, focused, hot or normal.
    TColor DarkBorderColor() const;
    void PaintButtonAndArrow(QPainter &painter, const QRect &client);
    void TakeEditColours();

    bool FIsHover = false;
    bool FDroppedDown = false;
    TColor FColorButton = 0;
    TColor FColorButtonHot = 0;
    TColor FColorButtonClick = 0;
    TColor FColorTextDisabled = 0;
};

// A dark radio button draws its circle from the program's pictures
// "RADIOBTN_ON", "RADIOBTN_OFF" (and the "RADIOBTN_DISABLED_" forms) in the
// variant of its pixels per inch, its caption in ColorText or
// ColorDisabledText and, with the focus, a dotted rectangle around the
// caption.
class TRadioButton : public QRadioButton, protected TDarkThemeCaptionColors
{
    Q_OBJECT
    ZELMORA_DARK_CAPTION_PROPERTIES

public:
    explicit TRadioButton(QWidget *parent = nullptr);
    explicit TRadioButton(const QString &text, QWidget *parent = nullptr);

    // The circle picture's resource name for a state at a resolution.
    static QString CirclePictureName(bool checked, bool enabled, int pixelsPerInch);

protected:
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// A dark group box draws a one-pixel frame in ColorBorder from half the
// height of its font's digits down, and its caption 8 pixels from the left
// (from the right in right-to-left reading) on its own background, which
// hides the frame line behind the caption.
class TGroupBox : public QGroupBox
{
    Q_OBJECT
    Q_PROPERTY(bool DarkTheme MEMBER FDarkTheme)
    Q_PROPERTY(TColor ColorText MEMBER FColorText)
    Q_PROPERTY(TColor ColorDisabledText MEMBER FColorDisabledText)
    Q_PROPERTY(TColor ColorBorder MEMBER FColorBorder)

public:
    explicit TGroupBox(QWidget *parent = nullptr);
    explicit TGroupBox(const QString &title, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool FDarkTheme = false;
    TColor FColorText = clBlack;
    TColor FColorDisabledText = 0x808080;
    TColor FColorBorder = 0x808080;
};
