// The application's two image collections and the image lists that windows
// build over them.
//
// A collection holds named images in a fixed order: code refers to an image
// by its index, so the order is part of the interface. Each image has three
// sources, at the collection's size, one and a half times and twice that
// (16, 24 and 32 pixels; 32, 48 and 64 pixels). An index that has no image
// yet answers null pictures.
//
// An image list shows a collection at one size: its design size (16 or 32)
// scaled to the pixels per inch of its window. Its pictures carry that scale
// as their device pixel ratio, so they take the design size on screen.
//
// Main thread only.
#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>

struct ZResourceRow;

class TImageCollection
{
public:
    // names: the image names in index order; an empty name is a free index.
    // Sources are looked up in rows as "<NAME>@<size>".
    TImageCollection(int baseSize, QList<QString> names, const ZResourceRow *rows, quint32 rowCount);

    int BaseSize() const { return FBaseSize; }
    int Count() const { return int(FNames.size()); }
    QString Name(int index) const;
    // The index of an image name (ignoring case), -1 when absent.
    int IndexOf(const QString &name) const;
    // The source image for a size: the smallest source at least that large
    // (else the largest), scaled smoothly when its size differs. Null for an
    // index without image.
    QImage GetSourceImage(int index, int width, int height) const;

private:
    QImage source(int index, int size) const;

    int FBaseSize;
    QList<QString> FNames;
    const ZResourceRow *FRows;
    quint32 FRowCount;
};

// The 16x16 collection (sources 16, 24, 32) and the 32x32 collection
// (sources 32, 48, 64), made on first use and kept for the whole run.
const TImageCollection *ImageCollection16x16();
const TImageCollection *ImageCollection32x32();

// An image of a collection as an icon with every source size, for items
// that are made before they know their window; null for an index without
// image.
QIcon CollectionIcon(const TImageCollection *collection, int index);

class TVirtualImageList : public QObject
{
    Q_OBJECT
public:
    TVirtualImageList(QObject *owner, const TImageCollection *collection, int designSize, int pixelsPerInch);

    const TImageCollection *ImageCollection() const { return FCollection; }
    int DesignSize() const { return FDesignSize; }
    // The size of the list's pictures in device pixels.
    int Width() const { return FWidth; }
    int Height() const { return FWidth; }
    int PixelsPerInch() const { return FPixelsPerInch; }
    // Rescales the list; its pictures are made at the new size from now on.
    void SetPixelsPerInch(int pixelsPerInch);
    int Count() const;

    // The image at Width x Height device pixels; null for an index without
    // image or out of range.
    QPixmap GetPixmap(int index) const;
    QIcon GetIcon(int index) const;

private:
    const TImageCollection *FCollection;
    int FDesignSize;
    int FPixelsPerInch;
    int FWidth;
};
