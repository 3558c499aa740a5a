// Every picture that a window shows is loaded here: resource pictures by
// name, entries of the window's image lists, the system's stock icons and
// picture files. The loader picks the variant of a resource picture that
// suits the window's scale, sizes it, and, on request, binds the target to
// its source in the window's image collector. After a DPI change the window
// replays all its bindings (ReloadBindingImages), so that every bound picture
// is loaded again at the new scale.
//
// Targets. An image control is a QLabel showing a picture; a button (a speed
// button of the windows) is any QAbstractButton and shows the picture as its
// icon; a graphic is a QImage (a PNG picture) or a QIcon owned by the caller.
// Pictures carry the window's scale as their device pixel ratio: a picture of
// S(n) device pixels takes n pixels on screen.
//
// The window is found from any of its controls (GetParentBaseForm). A
// control outside any base form, or in a form without collector, gets
// nothing. A bound graphic must be unbound before it is freed while its form
// lives; a bound control that is freed is dropped at the next reload.
//
// Main thread only.
#pragma once

#include <QHash>
#include <QPointer>
#include <QString>

class QIcon;
class QImage;
class QWidget;
class TBaseForm;
class TVirtualImageList;

enum TImageListType { il16x16, il32x32 };

// The system's stock icons, by their numbers.
inline constexpr int IDI_HAND = 32513;
inline constexpr int IDI_QUESTION = 32514;
inline constexpr int IDI_EXCLAMATION = 32515;
inline constexpr int IDI_ASTERISK = 32516;

class TImageLoadFunctions
{
public:
    // Where a bound picture came from. For a resource picture ImageList is
    // null and Name is the resource name followed by "+" when it was sized to
    // fit its control, "-" otherwise; for an image-list entry ImageList is
    // the list and Name the index in decimal.
    struct TImageSourceInfo {
        QString Name;
        QPointer<TVirtualImageList> ImageList;
        void Init(const QString &AName, TVirtualImageList *AImageList);
    };

    // A picture file shown in an image control, with its size in 96-DPI
    // units and the resource picture shown when the file cannot be loaded.
    struct TImagePathInfo {
        QString Path;
        int ImageWidth = 0;
        int ImageHeight = 0;
        QString DefaultSourceName;
        // An ImageHeight of 0 becomes ImageWidth.
        void Init(const QString &APath, const QString &ADefaultSourceName, int AImageWidth, int AImageHeight);
    };

    // A graphic target: a PNG picture or an icon.
    struct TGraphicRef {
        QImage *Png = nullptr;
        QIcon *Icon = nullptr;
    };

    // The bindings of one window. The dictionaries hold plain references;
    // the collector owns nothing they point to.
    class TImageCollector
    {
    public:
        struct TControlBinding {
            QPointer<QWidget> Control;
            TImageSourceInfo Info;
        };
        struct TGraphicBinding {
            TGraphicRef Graphic;
            TImageSourceInfo Info;
        };
        struct TStockIconBinding {
            QPointer<QWidget> Control;
            int IconId = 0;
        };
        struct TPathBinding {
            QPointer<QWidget> Control;
            TImagePathInfo Info;
        };

        QHash<QWidget *, TControlBinding> ImageDict;
        QHash<void *, TGraphicBinding> ImageGraphicDict;
        QHash<QWidget *, TStockIconBinding> StockIconDict;
        QHash<QWidget *, TPathBinding> PathImageDict;
    };

    TImageLoadFunctions() = delete;

    // A resource picture into an image control or a button.
    static void LoadImageFromResourceName(QWidget *SourceControl, QWidget *AControl, const QString &AName,
                                          bool SizeToFit, bool BindImageToControlForDPIChange);
    // A resource picture into a PNG picture.
    static void LoadImageFromResourceName(QWidget *SourceControl, QImage *AGraphic, const QString &AName,
                                          bool SizeToFit, bool BindImageToControlForDPIChange);
    // An entry of the window's 16x16 or 32x32 list, or of a given list, into
    // an image control, a button or an icon.
    static void LoadImageFromImageList(TImageListType ImageListType, QWidget *SourceControl, QWidget *AControl,
                                       int ImageIndex, bool BindImageToControlForDPIChange);
    static void LoadImageFromImageList(TImageListType ImageListType, QWidget *SourceControl, QIcon *AGraphic,
                                       int ImageIndex, bool BindImageToControlForDPIChange);
    static void LoadImageFromImageList(TVirtualImageList *ImageList, QWidget *SourceControl, QWidget *AControl,
                                       int ImageIndex, bool BindImageToControlForDPIChange);
    static void LoadImageFromImageList(TVirtualImageList *ImageList, QWidget *SourceControl, QIcon *AGraphic,
                                       int ImageIndex, bool BindImageToControlForDPIChange);
    // A stock icon (IDI_...) at S(32) into an image control.
    static void LoadStockIcon(QWidget *SourceControl, QWidget *AControl, int AIconId,
                              bool BindImageToControlForDPIChange);
    // A picture file into an image control of S(ImageWidth) x
    // S(ImageHeight), with the resource picture DefaultImageName when the
    // file cannot be loaded.
    static void LoadImageFromPath(QWidget *SourceControl, QWidget *AControl, const QString &Path,
                                  const QString &DefaultImageName, int ImageWidth, int ImageHeight,
                                  bool BindImageToControlForDPIChange);
    static void UnbindImageFromControl(QWidget *SourceControl, QWidget *AControl);
    static void UnbindImageFromControl(QWidget *SourceControl, QImage *AGraphic);
    static void UnbindImageFromControl(QWidget *SourceControl, QIcon *AGraphic);
    // Loads every bound picture of the control's form again.
    static void ReloadBindingImages(QWidget *SourceControl);
    static TVirtualImageList *ObtainImageList(TImageListType ImageListType, QWidget *SourceControl);
    // The base form that holds the control: the control itself when it is
    // one, else the nearest one up the parent chain, crossing embedded forms
    // but not other windows.
    static TBaseForm *GetParentBaseForm(const QWidget *SourceControl);

private:
    static void loadResourceIntoControl(TBaseForm *form, QWidget *control, const QString &name, bool sizeToFit,
                                        bool bind);
    static void loadResourceIntoGraphic(TBaseForm *form, QImage *graphic, const QString &name, bool sizeToFit,
                                        bool bind);
    static void loadListImageIntoControl(TBaseForm *form, TVirtualImageList *list, QWidget *control, int index,
                                         bool bind);
    static void loadListImageIntoGraphic(TBaseForm *form, TVirtualImageList *list, QIcon *icon, int index,
                                         bool bind);
};

// The scale of the window that holds a control (its pixels per inch / 96);
// outside a base form the scale of the control's screen.
double ControlScaleFactor(const QWidget *AControl);
// The pixels per inch of the window that holds a control, as above.
int ControlPixelsPerInch(const QWidget *AControl);

// The same operations as free routines; LoadImageFromPath takes one size for
// width and height.
void LoadImageFromResourceName(QWidget *SourceControl, QWidget *AControl, const QString &AName, bool SizeToFit,
                               bool BindImageToControlForDPIChange);
void LoadImageFromResourceName(QWidget *SourceControl, QImage *AGraphic, const QString &AName, bool SizeToFit,
                               bool BindImageToControlForDPIChange);
void LoadImageFromImageList(TImageListType ImageListType, QWidget *SourceControl, QWidget *AControl, int ImageIndex,
                            bool BindImageToControlForDPIChange);
void LoadImageFromImageList(TImageListType ImageListType, QWidget *SourceControl, QIcon *AGraphic, int ImageIndex,
                            bool BindImageToControlForDPIChange);
void LoadStockIcon(QWidget *SourceControl, QWidget *AControl, int AIconId, bool BindImageToControlForDPIChange);
void LoadImageFromPath(QWidget *SourceControl, QWidget *AControl, const QString &Path,
                       const QString &DefaultImageName, int ImageWidth, bool BindImageToControlForDPIChange);
void UnbindImageFromControl(QWidget *SourceControl, QWidget *AControl);
void UnbindImageFromControl(QWidget *SourceControl, QImage *AGraphic);
void UnbindImageFromControl(QWidget *SourceControl, QIcon *AGraphic);
TVirtualImageList *ObtainImageList(TImageListType ImageListType, QWidget *SourceControl);
