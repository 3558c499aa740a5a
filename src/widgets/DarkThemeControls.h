// The dark-theme members of the standard controls that windows create at run
// time: TLabel, TEdit, TMemo, TButton, TCheckBox, TScrollBox, TSpinEdit and
// TTrackBar, over Qt's QLabel, QLineEdit, QPlainTextEdit, QPushButton,
// QCheckBox, QScrollArea, QSpinBox and QSlider.
//
// Each behaves exactly as its Qt class until its published DarkTheme is
// true; then it paints with the colour properties below. The theme
// dispatcher sets DarkTheme and the colours by name through Qt's property
// system; writing a property only stores the value and does not repaint.
// Colours are 0x00BBGGRR values; sizes are in 96-DPI units, which Qt scales.
#pragma once

#include "DarkThemeColorSets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>

#include <functional>

using TNotifyEvent = std::function<void(QObject *Sender)>;

// A disabled dark label draws its text once in ColorDisabledText.
class TLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(bool DarkTheme MEMBER FDarkTheme)
    Q_PROPERTY(TColor ColorDisabledText MEMBER FColorDisabledText)

public:
    explicit TLabel(QWidget *parent = nullptr);
    explicit TLabel(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool FDarkTheme = false;
    TColor FColorDisabledText = 0;
};

// A dark edit with a frame draws a one-pixel border in the colour of its
// state (focused, mouse over, enabled, disabled) with a one-pixel ring of its
// own colour inside.
class TEdit : public QLineEdit, protected TDarkThemeBorderColors
{
    Q_OBJECT
    Q_PROPERTY(bool DarkTheme MEMBER FDarkTheme)
    ZELMORA_DARK_BORDER_PROPERTIES

public:
    explicit TEdit(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool FIsHover = false;
};

// The same frame as TEdit for a multi-line text.
class TMemo : public QPlainTextEdit, protected TDarkThemeBorderColors
{
    Q_OBJECT
    Q_PROPERTY(bool DarkTheme MEMBER FDarkTheme)
    ZELMORA_DARK_BORDER_PROPERTIES

public:
    explicit TMemo(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool FIsHover = false;
};

// A dark push button paints a border (disabled, default or normal colour), a
// face (pressed, mouse over or normal colour) and its caption centred
// horizontally from the top of the face; a button with a menu is painted as
// a split button with a separator and a drop-down arrow.
class TButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(bool DarkTheme MEMBER FDarkTheme)
    Q_PROPERTY(TColor ColorBG MEMBER FColorBG)
    Q_PROPERTY(TColor ColorBGHover MEMBER FColorBGHover)
    Q_PROPERTY(TColor ColorBGClick MEMBER FColorBGClick)
    Q_PROPERTY(TColor ColorBorder MEMBER FColorBorder)
    Q_PROPERTY(TColor ColorDisabledBorder MEMBER FColorDisabledBorder)
    Q_PROPERTY(TColor ColorFocusedBorder MEMBER FColorFocusedBorder)
    Q_PROPERTY(TColor ColorText MEMBER FColorText)
    Q_PROPERTY(TColor ColorDisabledText MEMBER FColorDisabledText)

public:
    explicit TButton(QWidget *parent = nullptr);
    explicit TButton(const QString &text, QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void paintPushButton(QPainter &painter);
    void paintSplitButton(QPainter &painter);
    bool focusRectanglesShown() const;

    bool FDarkTheme = false;
    TColor FColorBG = 0;
    TColor FColorBGHover = 0;
    TColor FColorBGClick = 0;
    TColor FColorBorder = 0;
    TColor FColorDisabledBorder = 0;
    TColor FColorFocusedBorder = 0;
    TColor FColorText = 0;
    TColor FColorDisabledText = 0;
    bool FIsHover = false;
    bool FIsFocused = false; // the button is the default button
    bool FIsPushed = false;
};

// A dark check box draws its box from the program's pictures "CHECKBOX_ON",
// "CHECKBOX_OFF", "CHECKBOX_SEMI" (and the "CHECKBOX_DISABLED_" forms) in
// the variant of its pixels per inch, scaled into a 16-unit square, then its
// caption in ColorText or ColorDisabledText and, with the focus, a dotted
// rectangle around the caption.
class TCheckBox : public QCheckBox, protected TDarkThemeCaptionColors
{
    Q_OBJECT
    ZELMORA_DARK_CAPTION_PROPERTIES

public:
    explicit TCheckBox(QWidget *parent = nullptr);
    explicit TCheckBox(const QString &text, QWidget *parent = nullptr);

    // The box picture's resource name for a state at a resolution.
    static QString BoxPictureName(Qt::CheckState state, bool enabled, int pixelsPerInch);
    // The box picture as painted: the resource variant scaled to S(16)
    // device pixels; null when the resource is missing.
    static QImage BoxPicture(Qt::CheckState state, bool enabled, int pixelsPerInch);

protected:
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// A scroll box whose scrolling can be followed: with OnScroll set, a scroll
// step runs without repainting, calls OnScroll and then repaints the whole
// box once.
class TScrollBox : public QScrollArea
{
    Q_OBJECT
    Q_PROPERTY(bool DarkTheme MEMBER FDarkTheme)

public:
    explicit TScrollBox(QWidget *parent = nullptr);

    void SetOnScroll(TNotifyEvent AOnScroll) { FOnScroll = std::move(AOnScroll); }

protected:
    void scrollContentsBy(int dx, int dy) override;

private:
    bool FDarkTheme = false;
    TNotifyEvent FOnScroll;
};

// A dark spin edit draws its border (disabled, focused or normal colour; the
// hot colour is kept but not used) and flat step buttons whose arrows turn
// blue under the mouse.
class TSpinEdit : public QSpinBox, protected TDarkThemeBorderColors
{
    Q_OBJECT
    Q_PROPERTY(bool DarkTheme READ DarkTheme WRITE SetDarkTheme)
    ZELMORA_DARK_BORDER_PROPERTIES

public:
    explicit TSpinEdit(QWidget *parent = nullptr);

    bool DarkTheme() const { return FDarkTheme; }
    void SetDarkTheme(bool value);
    // The border colour the dark look paints now.
    TColor BorderColor() const;
    // The step button under the mouse: 1 up, -1 down, 0 none.
    int HotButton() const { return FHotButton; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int FHotButton = 0;
};

// A dark track bar fills its band in ColorBG (dark grey when none was set),
// draws the channel beside the thumb in grey and the thumb in blue, lighter
// while the mouse is on it.
class TTrackBar : public QSlider
{
    Q_OBJECT
    Q_PROPERTY(bool DarkTheme READ DarkTheme WRITE SetDarkTheme)
    Q_PROPERTY(TColor ColorBG MEMBER FColorBG)

public:
    explicit TTrackBar(QWidget *parent = nullptr);
    TTrackBar(Qt::Orientation orientation, QWidget *parent = nullptr);

    bool DarkTheme() const { return FDarkTheme; }
    void SetDarkTheme(bool value);
    TColor ColorBG() const { return FColorBG; }
    bool MouseOnThumb() const { return FMouseOnThumb; }
    // The colour of the thumb in the dark look.
    QColor ThumbColor() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect thumbRect() const;
    bool FDarkTheme = false;
    bool FMouseOnThumb = false;
    TColor FColorBG = 0;
};
