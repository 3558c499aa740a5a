// The data viewer's own dark-theme controls: the data-aware editors of the
// form view, one per field of the current record. Each is bound to a field
// by its index in the displayed dataset, shows that field's value on
// Reload and reports the user's edits through OnUserChange. With DarkTheme
// off every kind behaves as its plain Qt base control.
#pragma once

#include "ColorTypes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

class TDataSet;
class TField;

// What every form-view editor shares: its field and the change report.
class TDBControlLink {
public:
    virtual ~TDBControlLink() = default;
    int FieldIndex = -1;
    QString FieldName;
    // Called for edits the user makes, never for Reload.
    std::function<void()> OnUserChange;
    virtual void Reload(TField *field) = 0;
    // The editor's text (image editors: empty).
    virtual QString EditText() const = 0;
    virtual QWidget *Widget() = 0;
};

// Border colours of the edit, memo and combo-box kinds.
struct TDBBorderColors {
    bool FDarkTheme = false;
    TColor FColorBorder = 0x505050;
    TColor FColorBorderHot = 0x707070;
    TColor FColorBorderFocused = 0xD77800;
    TColor FColorBorderDisabled = 0x3C3C3C;
    bool FIsHover = false;
    // The frame colour for the control's state, as the family paints it.
    TColor frameColor(const QWidget *control) const;
};

class TDBEdit : public QLineEdit, public TDBControlLink, public TDBBorderColors {
public:
    explicit TDBEdit(QWidget *parent);
    void Reload(TField *field) override;
    QString EditText() const override { return text(); }
    QWidget *Widget() override { return this; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

class TDBMemo : public QPlainTextEdit, public TDBControlLink, public TDBBorderColors {
public:
    explicit TDBMemo(QWidget *parent);
    void Reload(TField *field) override;
    QString EditText() const override { return toPlainText(); }
    QWidget *Widget() override { return this; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool FLoading = false;
};

class TDBComboBox : public QComboBox, public TDBControlLink, public TDBBorderColors {
public:
    explicit TDBComboBox(QWidget *parent);
    TColor FColorButton = 0x383838;
    TColor FColorButtonHot = 0x484848;
    TColor FColorButtonClick = 0x585858;
    TColor FColorTextDisabled = 0x808080;
    void Reload(TField *field) override;
    QString EditText() const override { return currentText(); }
    QWidget *Widget() override { return this; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showPopup() override;
    void hidePopup() override;

private:
    bool FLoading = false;
    bool FDroppedDown = false;
};

// The picture of a blob field, proportional and stretched into the box.
class TDBImage : public QLabel, public TDBControlLink {
public:
    explicit TDBImage(QWidget *parent);
    bool FDarkTheme = false;
    TColor FColorBorder = 0x505050;
    TColor FColorBorderFocused = 0xD77800;
    TColor FColorBorderDisabled = 0x3C3C3C;
    void Reload(TField *field) override;
    QString EditText() const override { return QString(); }
    QWidget *Widget() override { return this; }
    bool HasPicture() const { return !FPicture.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPixmap FPicture;
    void placePicture();
};
