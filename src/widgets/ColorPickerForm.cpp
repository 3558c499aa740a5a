/*
 * Builds a fixed-size colour window and keeps one current colour and opacity in step with its
 * swatches, slider, number field and preview. PrepareShow must run before the window is used: it
 * creates the preview, reads the recent colours and asks the caller's handlers for the palette
 * rows. From then on a swatch click, the system dialog or a paste sets FColor and
 * FSelectingTransparent, then refreshes the selection and the preview, while opacity changes go
 * through SyncOpacity. OK writes the recent list to the settings and closes with mrOk; Cancel
 * writes nothing.
 */
#include "ColorPickerForm.h"

#include "Localization.h"
#include "SettingsStore.h"
#include "ZelmoraRoutines_Colors.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

using zplatform::SettingsKey;
using zplatform::SettingsRoot;

namespace {

constexpr int SwatchWidth = 25;
constexpr int SwatchHeight = 20;
constexpr int SwatchLeft = 15;
constexpr TColor White = 0xFFFFFF;

QColor qcolor(TColor color, int alpha = 255)
{
    QColor made = ColorToQColor(color);
    made.setAlpha(alpha);
    return made;
}

} // namespace

// ---- Swatch -----------------------------------------------------------------------------------------

TColorPickerSwatch::TColorPickerSwatch(QWidget *AOwner) : QFrame(AOwner)
{
    setFrameShape(QFrame::NoFrame);
}

// The low byte of DisplayColor is red, so 0x0000FF gives "#FF0000" and, on the second line, "255,
// 0, 0". With opacity 50 included the lines become "#FF00007F" and "255, 0, 0, 50%", as 50 * 255 /
// 100 is 127, or 7F.
void TColorPickerSwatch::UpdateHint()
{
    QString hint = QLatin1Char('#') + ColorClipboardText(DisplayColor, IncludeOpacity, Opacity) +
                   QStringLiteral("\r\n%1, %2, %3")
                       .arg(DisplayColor & 0xFF)
                       .arg((DisplayColor >> 8) & 0xFF)
                       .arg((DisplayColor >> 16) & 0xFF);
    if (IncludeOpacity)
        hint += QStringLiteral(", %1%").arg(Opacity);
    setToolTip(hint);
}

void TColorPickerSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width(), h = height();
    const QColor frame = IsSelected ? QColor(33, 190, 250) : palette().color(QPalette::Mid);
    // The colour area is inset by two pixels. Selected, both border pixels are blue; otherwise the
    // outer one has the window colour and only the inner one is a grey frame, so selecting never
    // changes the size of the colour area.
    painter.fillRect(rect(), IsSelected ? frame : palette().color(QPalette::Window));
    if (!IsSelected)
        painter.fillRect(1, 1, w - 2, h - 2, frame);
    const QRect area(2, 2, w - 4, h - 4);
    if (Opacity >= 100 || IsTransparent || !IncludeOpacity) {
        painter.fillRect(area, qcolor(DisplayColor));
    } else {
        // A translucent colour over black and white halves.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPolygon(QPolygon({area.topLeft(), area.topRight(), area.bottomLeft()}));
        painter.setBrush(Qt::white);
        painter.drawPolygon(QPolygon({area.bottomRight(), area.topRight(), area.bottomLeft()}));
        painter.fillRect(area, qcolor(DisplayColor, AlphaOfOpacity(Opacity)));
    }
    // The transparent swatch is filled with its plain colour above and told apart by this red
    // diagonal.
    if (IsTransparent) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 0, 0), 1));
        painter.drawLine(3, h - 2, w - 2, 2);
    }
}

// A click counts on release and only while the pointer is still inside, so pressing and dragging
// off the swatch cancels it.
void TColorPickerSwatch::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick(this);
}

void TColorPickerSwatch::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && OnDoubleClick)
        OnDoubleClick(this);
}

// ---- Window -----------------------------------------------------------------------------------------

TColorPickerForm::TColorPickerForm(QWidget *AOwner) : TBaseForm(AOwner, Qt::Dialog)
{
    qApp->installEventFilter(this); // key preview, see eventFilter
    plMain = new QWidget(this);
    plOpacity = new QWidget(this);
    laRecents = new QLabel(plMain);
    laPalettes = new QLabel(plMain);
    btMoreColors = new QPushButton(plMain);
    laOpacity = new QLabel(plOpacity);
    tbOpacity = new QSlider(Qt::Horizontal, plOpacity);
    tbOpacity->setRange(0, 100);
    seOpacity = new QSpinBox(plOpacity);
    seOpacity->setRange(0, 100);
    auto *laOpacityUnit = new QLabel(QStringLiteral("%"), plOpacity);
    btOK = new QPushButton(this);
    btOK->setDefault(true);
    btCancel = new QPushButton(this);

    const auto s = [this](int v) { return ScaleValue(v); };
    setFixedSize(s(280), s(450));
    // The unscaled height of 450 divides into 342 for the main panel, 66 for the opacity panel
    // from 342 to 408, and the button strip, whose buttons start at 417.
    plMain->setGeometry(0, 0, s(280), s(450 - 66 - 41 - 1));
    plOpacity->setGeometry(0, s(450 - 66 - 41 - 1), s(280), s(66));
    laRecents->move(s(16), s(12));
    laPalettes->move(s(16), s(58));
    btMoreColors->setGeometry(s(149), s(308), s(115), s(25));
    laOpacity->move(s(63), s(8));
    tbOpacity->setGeometry(s(58), s(30), s(138), s(19));
    seOpacity->setGeometry(s(200), s(24), s(49), s(22));
    laOpacityUnit->move(s(252), s(28));
    btOK->setGeometry(s(114), s(450 - 41 + 8), s(75), s(25));
    btCancel->setGeometry(s(197), s(450 - 41 + 8), s(75), s(25));

    // Each opacity control passes itself to SyncOpacity, which then writes only the other one; the
    // field being typed in is not set again under the user's hands.
    connect(tbOpacity, &QSlider::valueChanged, this, [this](int value) {
        FOpacity = value;
        SyncOpacity(tbOpacity);
    });
    connect(seOpacity, &QSpinBox::valueChanged, this, [this](int value) {
        FOpacity = std::clamp(value, 0, 100);
        SyncOpacity(seOpacity);
    });
    connect(btMoreColors, &QPushButton::clicked, this, [this] { btMoreColorsClick(); });
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TColorPickerForm::FormShow()
{
    // Enter then confirms the colour rather than opening the system dialog.
    if (btOK->isVisible() && btOK->isEnabled())
        btOK->setFocus(Qt::OtherFocusReason);
}

void TColorPickerForm::FormCreate()
{
    setWindowTitle(Localization::rsColorPickerCaption);
    laRecents->setText(Localization::rsColorPickerRecents);
    laPalettes->setText(Localization::rsColorPickerPalettes);
    btMoreColors->setText(Localization::rsColorPickerMoreColors + QStringLiteral("..."));
    laOpacity->setText(Localization::rsColorPickerOpacity);
    btOK->setText(Localization::rsOK);
    btCancel->setText(Localization::rsCancel);
    for (QLabel *label : {laRecents, laPalettes, laOpacity})
        label->adjustSize();
    // PrepareShow adds both actions to the preview's context menu, so they must exist before it
    // runs.
    acCopy = new QAction(Localization::rsColorPickerCopy, this);
    acPaste = new QAction(Localization::rsColorPickerPaste, this);
    connect(acCopy, &QAction::triggered, this, [this] { acCopyExecute(); });
    connect(acPaste, &QAction::triggered, this, [this] { acPasteExecute(); });
}

// Takes FIncludeOpacity as it is now, so PrepareShow sets that field before it makes the first
// swatch.
TColorPickerSwatch *TColorPickerForm::NewSwatch()
{
    auto *swatch = new TColorPickerSwatch(plMain);
    swatch->resize(ScaleValue(SwatchWidth), ScaleValue(SwatchHeight));
    swatch->IncludeOpacity = FIncludeOpacity;
    swatch->OnClick = [this](TColorPickerSwatch *clicked) { ColorPanelClick(clicked); };
    // The first release of a double click has already run ColorPanelClick, so the colour is chosen
    // by the time OK is carried out.
    swatch->OnDoubleClick = [this](TColorPickerSwatch *) { btOKClick(); };
    return swatch;
}

// Meant for one call per window: a second one would append further swatches to both lists and,
// without opacity, shorten the window again.
void TColorPickerForm::PrepareShow(TColor AColor, bool AIncludeOpacity, int AOpacity)
{
    FColor = AColor;
    FIncludeOpacity = AIncludeOpacity;
    FOpacity = std::clamp(AOpacity, 0, 100);
    // Without opacity the panel's height goes, less 12 units of margin. Unscaled that is 12 - 66 =
    // -54, so the height drops from 450 to 396 and the buttons move from 417 up to 363.
    if (!FIncludeOpacity) {
        plOpacity->hide();
        setFixedSize(width(), height() + ScaleValue(12) - plOpacity->height());
        btOK->move(btOK->x(), btOK->y() + ScaleValue(12) - plOpacity->height());
        btCancel->move(btCancel->x(), btCancel->y() + ScaleValue(12) - plOpacity->height());
    }
    // The preview needs a visible parent, so it goes into the main panel when the opacity panel is
    // hidden. There it is centred on the height of the "More Colors" button.
    FColorPreview = new TColorPickerSwatch(FIncludeOpacity ? plOpacity : plMain);
    FColorPreview->resize(ScaleValue(30), ScaleValue(30));
    FColorPreview->IncludeOpacity = true;
    FColorPreview->DisplayColor = FColor;
    FColorPreview->Opacity = FOpacity;
    FColorPreview->OnClick = [this](TColorPickerSwatch *) { btMoreColorsClick(); };
    // Its context menu copies and pastes the colour.
    FColorPreview->setContextMenuPolicy(Qt::ActionsContextMenu);
    FColorPreview->addAction(acCopy);
    FColorPreview->addAction(acPaste);
    FColorPreview->move(laPalettes->x(), FIncludeOpacity ? laOpacity->y() + ScaleValue(2)
                                                         : btMoreColors->y() - (ScaleValue(30) - btMoreColors->height()) / 2);
    FColorPreview->UpdateHint();

    SettingsKey key;
    const bool opened = key.openReadOnly(SettingsRoot::CurrentUser, ColorPickerRegistryKey);
    for (int i = 0; i < RecentColorCount; ++i) {
        TColorPickerSwatch *swatch = NewSwatch();
        // If the settings cannot be opened, each recent swatch is opaque white. A missing value
        // gives the same result, because an empty text reads as 255 in all four parts.
        const STPickedColor entry = opened ? ReadRecentColorText(key.readString(QStringLiteral("Color%1").arg(i)).value_or(QString()))
                                           : STPickedColor{White, 100};
        swatch->DisplayColor = entry.Color;
        swatch->Opacity = entry.Opacity;
        swatch->UpdateHint();
        FRecentColors.append(swatch);
    }
    const unsigned rows = OnGetColorSeriesTemplateCount ? OnGetColorSeriesTemplateCount() : 0;
    // An empty row is skipped and takes no space in the layout. The transparent swatch belongs to
    // the caller's row 0, so it is not offered when that row is empty.
    for (unsigned index = 0; index < rows && OnGetColorSeriesValues; ++index) {
        const QList<TColor> colours = OnGetColorSeriesValues(this, index);
        if (colours.isEmpty())
            continue;
        QList<TColorPickerSwatch *> row;
        if (FIncludeOpacity && index == 0) {
            TColorPickerSwatch *transparent = NewSwatch();
            transparent->IsTransparent = true;
            transparent->IncludeOpacity = true;
            transparent->Opacity = 0;
            transparent->DisplayColor = White;
            row.append(transparent);
        }
        for (TColor colour : colours) {
            TColorPickerSwatch *swatch = NewSwatch();
            swatch->DisplayColor = colour;
            swatch->UpdateHint();
            row.append(swatch);
        }
        FColors.append(row);
    }
    // Transparent is represented as white with opacity 0. The flag must be settled before
    // SelectCurrentColor, which compares it with each palette swatch.
    FSelectingTransparent = FColor == White && FOpacity == 0;
    SelectCurrentColor();
    SetOpacityValue(FOpacity);
    LayoutSwatches();
    if (FSelectingTransparent)
        EnableOpacity(false);
}

// Unscaled, ten recent colours of width 25 starting at 15 end at 265, within the window's 280.
// Palette rows start at 76 and follow every 25 units, so the ninth ends at 296, just above the
// "More Colors" button at 308.
void TColorPickerForm::LayoutSwatches()
{
    const int w = ScaleValue(SwatchWidth);
    for (int i = 0; i < FRecentColors.size(); ++i)
        FRecentColors[i]->move(ScaleValue(SwatchLeft) + i * w, ScaleValue(29));
    int top = ScaleValue(76);
    for (const QList<TColorPickerSwatch *> &row : std::as_const(FColors)) {
        for (int j = 0; j < row.size(); ++j)
            row[j]->move(ScaleValue(SwatchLeft) + j * w, top);
        top += ScaleValue(SwatchHeight + 5);
    }
}

// A null sender matches neither control, so both the slider and the number field are written.
void TColorPickerForm::SetOpacityValue(int AValue)
{
    FOpacity = std::clamp(AValue, 0, 100);
    SyncOpacity(nullptr);
}

// Spreads FOpacity to every opacity control except the sender, and to the preview. Signals are
// blocked during each write; otherwise setValue would run the valueChanged handler and come back
// here. The preview is null until PrepareShow has made it.
void TColorPickerForm::SyncOpacity(QObject *ASender)
{
    if (ASender != tbOpacity) {
        const QSignalBlocker quiet(tbOpacity);
        tbOpacity->setValue(FOpacity);
    }
    if (ASender != seOpacity) {
        const QSignalBlocker quiet(seOpacity);
        seOpacity->setValue(FOpacity);
    }
    if (FColorPreview) {
        FColorPreview->Opacity = FOpacity;
        FColorPreview->update();
        FColorPreview->UpdateHint();
    }
}

void TColorPickerForm::EnableOpacity(bool AEnabled)
{
    tbOpacity->setEnabled(AEnabled);
    seOpacity->setEnabled(AEnabled);
}

void TColorPickerForm::UpdatePreviewColor()
{
    FColorPreview->DisplayColor = FColor;
    FColorPreview->update();
    // A newly picked colour would be invisible at opacity 0, for instance after the transparent
    // swatch, so the opacity returns to 100. Callers that must keep an opacity of 0 call
    // SyncOpacity instead.
    if (FOpacity == 0) {
        FOpacity = 100;
        SyncOpacity(nullptr);
    }
    FColorPreview->UpdateHint();
}

void TColorPickerForm::ClearSelection()
{
    for (const auto &row : std::as_const(FColors))
        for (TColorPickerSwatch *swatch : row)
            if (swatch->IsSelected) {
                swatch->IsSelected = false;
                swatch->update();
            }
    for (TColorPickerSwatch *swatch : std::as_const(FRecentColors))
        if (swatch->IsSelected) {
            swatch->IsSelected = false;
            swatch->update();
        }
}

// Marks at most one swatch, the first match, with palette rows searched before recent colours. It
// does not unmark the old one, so ClearSelection has to come first once something is selected.
// Palette swatches match whatever the opacity, but the transparent flag must agree, which
// separates plain white from the transparent swatch. Recent colours must match in opacity too.
void TColorPickerForm::SelectCurrentColor()
{
    for (const auto &row : std::as_const(FColors))
        for (TColorPickerSwatch *swatch : row)
            if (swatch->DisplayColor == FColor && swatch->IsTransparent == FSelectingTransparent) {
                swatch->IsSelected = true;
                swatch->update();
                return;
            }
    for (TColorPickerSwatch *swatch : std::as_const(FRecentColors))
        if (swatch->DisplayColor == FColor && swatch->Opacity == FOpacity) {
            swatch->IsSelected = true;
            swatch->update();
            return;
        }
}

void TColorPickerForm::ColorPanelClick(TColorPickerSwatch *ASwatch)
{
    if (!ASwatch)
        return;
    ClearSelection();
    FColor = ASwatch->DisplayColor;
    // Recent colours bring their own opacity, while palette colours keep the one currently set.
    const bool recent = FRecentColors.contains(ASwatch);
    if (FIncludeOpacity && recent)
        FOpacity = ASwatch->Opacity;
    FSelectingTransparent = ASwatch->IsTransparent;
    // The clicked swatch itself is marked instead of searching by colour, so among several
    // swatches of one colour the highlight lands where the user clicked.
    ASwatch->IsSelected = true;
    ASwatch->update();
    FColorPreview->DisplayColor = FColor;
    // The opacity controls are disabled here, which holds the opacity at 0 until another colour is
    // picked.
    if (FSelectingTransparent) {
        FOpacity = 0;
        SyncOpacity(nullptr);
        EnableOpacity(false);
        return;
    }
    // A recent colour may have been stored with opacity 0. SyncOpacity keeps that value, where
    // UpdatePreviewColor would raise it to 100.
    if (FIncludeOpacity && recent)
        SyncOpacity(nullptr);
    else
        UpdatePreviewColor();
    EnableOpacity(true);
}

// Cancelling the system dialog leaves colour, selection and opacity untouched. The transparent
// flag is cleared before SelectCurrentColor, since choosing white would otherwise mark the
// transparent swatch.
void TColorPickerForm::btMoreColorsClick()
{
    TColor chosen = FColor;
    if (!ShowColorDialogHooked(this, FColor, chosen))
        return;
    FSelectingTransparent = false;
    FColor = chosen;
    ClearSelection();
    SelectCurrentColor();
    UpdatePreviewColor();
    EnableOpacity(true);
}

void TColorPickerForm::acCopyExecute()
{
    QApplication::clipboard()->setText(ColorClipboardText(FColor, FIncludeOpacity, FOpacity));
}

void TColorPickerForm::acPasteExecute() { PasteText(QApplication::clipboard()->text()); }

// A text that cannot be parsed changes nothing. Unlike a pick from the system dialog, a pasted
// opacity of 0 is kept, because UpdatePreviewColor is not called. Without the opacity option the
// pasted opacity is dropped.
bool TColorPickerForm::PasteText(const QString &AText)
{
    const std::optional<STPickedColor> pasted = ParseColorText(AText);
    if (!pasted)
        return false;
    FColor = pasted->Color;
    if (FIncludeOpacity)
        FOpacity = pasted->Opacity;
    FSelectingTransparent = false;
    // Set before SyncOpacity, which repaints the preview and rebuilds its hint from this colour.
    FColorPreview->DisplayColor = FColor;
    SyncOpacity(nullptr);
    ClearSelection();
    SelectCurrentColor();
    EnableOpacity(true);
    return true;
}

// The list is rebuilt from the swatches on show, not read again from the settings. If the settings
// cannot be opened for writing, the list is not saved but the colour is still confirmed.
void TColorPickerForm::btOKClick()
{
    QList<STPickedColor> recent;
    for (const TColorPickerSwatch *swatch : std::as_const(FRecentColors))
        recent.append({swatch->DisplayColor, swatch->Opacity});
    SettingsKey key;
    if (key.open(SettingsRoot::CurrentUser, ColorPickerRegistryKey, true)) {
        const QList<STPickedColor> stored = PushRecentColor(recent, {FColor, FOpacity}, FIncludeOpacity);
        for (int i = 0; i < stored.size(); ++i)
            key.writeString(QStringLiteral("Color%1").arg(i), RecentColorText(stored[i]));
    }
    done(mrOk);
}

// The window sees each key before the focused control does, so that
// Ctrl+C and Ctrl+V mean the colour even while the opacity field, which
// copies and pastes text of its own, has the focus. The key goes on.
bool TColorPickerForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && isVisible()) {
        auto *widget = static_cast<QWidget *>(watched);
        // The filter is installed on the application and so sees keys of other windows as well. A
        // key that a control ignores is also offered to its parents; requiring the focused widget
        // makes the shortcut act once per key press.
        if (widget == QApplication::focusWidget() && (widget == this || isAncestorOf(widget)))
            FormKeyDown(static_cast<QKeyEvent *>(event));
    }
    return TBaseForm::eventFilter(watched, event);
}

void TColorPickerForm::FormKeyDown(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // AltGr arrives as Ctrl+Alt on Windows, so combinations with Alt are left to the character
    // they type. Shift is not checked.
    if (!modifiers.testFlag(Qt::ControlModifier) || modifiers.testFlag(Qt::AltModifier))
        return;
    if (event->key() == Qt::Key_C)
        acCopyExecute();
    else if (event->key() == Qt::Key_V)
        acPasteExecute();
}
