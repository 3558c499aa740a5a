// The program's colour window: the ten most recently confirmed colours,
// rows of palette colours from the caller, "More Colors..." (the system
// colour dialog), an optional opacity slider with a numeric field and a
// preview. The colour can be copied and pasted as text (ColorPickerText.h).
// The recent colours are read when the window is prepared and written only
// on OK. Opacity is always kept within 0 to 100. Main thread only.
#pragma once

#include "BaseForm.h"
#include "ColorPickerText.h"

#include <QFrame>
#include <QList>

#include <functional>

class QAction;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

// One clickable swatch of the window.
class TColorPickerSwatch : public QFrame
{
    Q_OBJECT

public:
    explicit TColorPickerSwatch(QWidget *AOwner);

    TColor DisplayColor = 0xFFFFFF;
    bool IsTransparent = false;
    bool IncludeOpacity = false;
    int Opacity = 100;
    bool IsSelected = false;
    std::function<void(TColorPickerSwatch *)> OnClick;
    std::function<void(TColorPickerSwatch *)> OnDoubleClick;
    void UpdateHint();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

class TColorPickerForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TColorPickerForm(QWidget *AOwner = nullptr);

    // Palette rows: their number, and the colours of one row (an empty row
    // adds nothing). Set before PrepareShow.
    std::function<unsigned()> OnGetColorSeriesTemplateCount;
    std::function<QList<TColor>(TColorPickerForm *Sender, unsigned AIndex)> OnGetColorSeriesValues;

    void PrepareShow(TColor AColor, bool AIncludeOpacity, int AOpacity);

    TColor ColorPicked() const { return FColor; }
    bool IncludeOpacity() const { return FIncludeOpacity; }
    int Opacity() const { return FOpacity; }
    const QList<TColorPickerSwatch *> &RecentColors() const { return FRecentColors; }
    const QList<QList<TColorPickerSwatch *>> &PaletteRows() const { return FColors; }

    void acCopyExecute();
    void acPasteExecute();
    // Applies a pasted text; false when it is in none of the accepted forms.
    bool PasteText(const QString &AText);
    void btOKClick();
    void ColorPanelClick(TColorPickerSwatch *ASwatch);
    void SetOpacityValue(int AValue);

    QWidget *plMain;
    QWidget *plOpacity;
    QLabel *laRecents;
    QLabel *laPalettes;
    QLabel *laOpacity;
    QPushButton *btMoreColors;
    QSlider *tbOpacity;
    QSpinBox *seOpacity;
    QPushButton *btOK;
    QPushButton *btCancel;
    QAction *acCopy = nullptr;
    QAction *acPaste = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormKeyDown(QKeyEvent *event);
    TColorPickerSwatch *NewSwatch();
    void LayoutSwatches();
    void SyncOpacity(QObject *ASender);
    void UpdatePreviewColor();
    void SelectCurrentColor();
    void ClearSelection();
    void EnableOpacity(bool AEnabled);
    void btMoreColorsClick();

    TColor FColor = 0xFFFFFF;
    bool FIncludeOpacity = false;
    int FOpacity = 100;
    bool FSelectingTransparent = false;
    QList<TColorPickerSwatch *> FRecentColors;
    QList<QList<TColorPickerSwatch *>> FColors;
    TColorPickerSwatch *FColorPreview = nullptr;
};
