// Where a window was and how large: stored when it closes and read back when
// it is prepared for showing, under a settings key of the window's own
// followed by "\Pos" in the current user's store.
//
// Every size is stored twice, in pixels and in milli-points (thousandths of
// a pixel at 96 DPI). When the milli-point value is there it wins, so a
// window saved on a 200 % monitor comes back with the same physical size on
// a 100 % monitor. On reading, the window is fitted into the work area of
// the monitor nearest to its stored corner.
//
// Pixels here are device pixels: a window's logical (Qt) size times its
// scale factor, and positions in the desktop's device coordinates, so that
// the stored values mean the same on every monitor.
//
// Main thread only.
#pragma once

#include <QString>

class QWidget;
class TBaseForm;

// A designer that a model workspace can hold: while it answers true, the
// model workspace places it and LoadFormPlacement leaves it alone.
class IModelWorkspacePlacedForm
{
public:
    virtual ~IModelWorkspacePlacedForm() = default;
    virtual bool UnderModelWorkspaceDesignForm() = 0;
};

// Writes the placement; true unless a window or store call failed.
bool SaveFormPlacement(const QString &Key, QWidget *AForm);
// Restores position (and size with ARestoreSize); false when the key does not
// exist or cannot be read, which tells the caller to apply its default size.
// The maximized state is not restored.
bool LoadFormPlacement(const QString &Key, TBaseForm *AForm, bool ARestoreSize);
// The work of LoadFormPlacement, also answering the stored "Maximize" flag;
// any top-level window can be placed by it.
bool ReadFormPlacement(const QString &Key, QWidget *AForm, bool ARestoreSize, bool &AMaximized);

// The conversions with a given scale factor (pixels per inch / 96), rounded
// to nearest with ties to even.
int PixelToMilliPtForScale(int APixel, float AScale);
int MilliPtToPixelForScale(int AMilliPt, float AScale);

// The same with the current scale factor of a frame (any control inside a
// window).
int FramePixelToMilliPt(const QWidget *AFrame, int APixel);
int FrameMilliPtToPixel(const QWidget *AFrame, int AMilliPt);
