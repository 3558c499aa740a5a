// TZelmoraSyncActivityLogObjectFrame: the header that the activity log shows
// above the activities of one selected object. From top to bottom: picture
// rows (a cloud's avatar), icon rows for the object's containers (cloud,
// project, connection ...) whose names can reveal the container in the
// navigation pane, then the object's properties as caption and value, each
// value with a copy button that shows while the pointer is over it. A
// cloud's "Pending File Upload" and "Conflict Files" rows carry its upload
// state: a status icon, "Upload Now" and "Last Upload Result" links (or
// "Uploading..." while the upload runs), and a "Details" link.
//
// Every row comes from the object model's three name=value lists; the
// counters and the running upload are read once per load. Main thread only.
#pragma once

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class TCMBase;
class TCMCloud;
class TCopyToClipboardButton;

// A label whose click reveals an object in the navigation pane; without an
// object (or without a handler) it is plain text.
class TRevealLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TRevealLabel(QWidget *parent = nullptr);
    void *RevealObject() const { return FRevealObject; }
    // A link with a handler; plain text with none.
    void SetReveal(void *object, std::function<void(void *object)> onClick);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(class QMouseEvent *event) override;

private:
    void *FRevealObject = nullptr;
    std::function<void(void *object)> FOnClick;
};

class TZelmoraSyncActivityLogObjectFrame : public QWidget
{
    Q_OBJECT

public:
    explicit TZelmoraSyncActivityLogObjectFrame(QWidget *parent = nullptr);
    ~TZelmoraSyncActivityLogObjectFrame() override;

    void LoadObject(TCMBase *CMObject);
    void Clear();
    void ApplyTheme();
    TCMBase *Object() const { return FObject; }
    // The height the rows need (0 when cleared).
    int ContentHeight() const { return FContentHeight; }

    // Owner events; a link does nothing while its event is unassigned.
    std::function<void()> OnPendingSyncNow;
    std::function<void()> OnShowLastUploadResult;
    std::function<void()> OnShowConflictDetails;
    std::function<void(void *objectHandle)> OnRevealObject;
    // Whether the cloud's pending upload runs now; a seam for tests.
    std::function<bool(TCMCloud *cloud)> OnQueryUploadRunning;

    // What the last load built, for the information pane's tests.
    const QList<QLabel *> &Labels() const { return FLabels; }
    const QList<QLabel *> &LabelImages() const { return FLabelImages; }
    const QList<QLabel *> &Links() const { return FLinks; }
    const QList<QWidget *> &Values() const { return FValues; }
    const QList<TRevealLabel *> &RevealLabels() const { return FRevealLabels; }
    const QList<QLabel *> &Images() const { return FImages; }
    const QList<TCopyToClipboardButton *> &CopyPanels() const { return FCopyPanels; }
    // The copy button that belongs to a value control, or nil.
    TCopyToClipboardButton *CopyButtonOf(QWidget *control) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(class QResizeEvent *event) override;

private:
    struct TFonts;
    void FreeRows();
    void AddIconRow(const QString &picturePath, const QString &iconSpec, const QString &text, void *object,
                    const TFonts &fonts);
    void AddPropertyRow(const QString &caption, const QString &value, TCMCloud *cloud, const TFonts &fonts);
    QLabel *AddLink(const QString &text, int x, const std::function<void()> &onClick, const TFonts &fonts);
    QLabel *AddStatusIcon(const QString &name, QLabel *caption);
    void AddCopyButton(QWidget *control);
    QLineEdit *NewValueEdit(const QString &text, const TFonts &fonts);
    bool IsMultiLineCaption(const QString &caption) const;

    QWidget *plContent = nullptr;
    QWidget *plSeperatorBottom = nullptr;
    QList<QLabel *> FImages;
    QList<QLabel *> FLabels;
    QList<QLabel *> FLabelImages;
    QList<QWidget *> FValues;
    QList<QLabel *> FLinks;
    QList<std::function<void()>> FLinkActions; // one per link
    QList<TRevealLabel *> FRevealLabels;
    QList<TCopyToClipboardButton *> FCopyPanels;
    TCMBase *FObject = nullptr;
    int FY = 0;
    int FContentHeight = 0;
    int FLastWidth = -1;
    bool FHasMemo = false;
    bool FLoading = false;
};
