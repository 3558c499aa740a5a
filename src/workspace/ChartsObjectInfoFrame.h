// TChartsObjectInfoFrame: the information lines of one model object as a
// scrolling list of captions over read-only values, each value with a copy
// button that shows while the mouse is over it. The workspace window uses it
// as the "General" page of its information pane.
//
// A line is "caption=value". A caption that is one of the state numbers
// (371 pending, 167 error, 496 fully and 229 partially incompatible) is shown
// as that icon with the wrapped text beside it. A value holding a line break,
// or captioned "Comment", "Last Sync Status", "Description", "Parameter" or
// "Example", is a memo as high as its text; every other value is a
// single-line edit, "--" when empty. A group line has a heading and rows of
// name and wrapped value.
//
// The pane has three states: empty (a centred text), one object, and a
// multiple selection (title only). It never owns the object it shows.
// Main thread only.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QScrollArea;
class StringObjectList;
class TCMBase;
class TCopyToClipboardButton;

// One information line: a pair (Rows empty) or a group (Name is the heading).
struct TObjectInfoLine {
    QString Name;
    QString Value;
    QList<QPair<QString, QString>> Rows;
};

// The lines of getObjectInfo: the caption before the first "=", the value
// after it.
QList<TObjectInfoLine> ParseObjectInfoLines(const StringObjectList &lines);
// Whether a caption names a state icon rather than a caption.
bool IsObjectInfoIconCaption(const QString &name);
// The information lines of an object, freshly read, as the text of a hint:
// one "caption: value" line each ("--" for an empty value), state icons
// left out; empty when the object has no lines.
QString ObjectInfoHintText(TCMBase *object);

class TChartsObjectInfoFrame : public QWidget {
    Q_OBJECT
public:
    explicit TChartsObjectInfoFrame(QWidget *AOwner = nullptr);
    ~TChartsObjectInfoFrame() override;

    // The empty state's text once after creation.
    void PrepareShow();
    void ApplyTheme();
    // "No object information available." in place of any content.
    void SetEmptyObject();
    // Shows the object's lines; nothing for nil.
    void SetObject(TCMBase *ACMObject);
    // Shows prepared lines without a model object.
    void SetObject(const QString &ATitle, const QString &ATitleImageResourceName, const QString &ASubtitle,
                   const QList<TObjectInfoLine> &ObjectInfos);
    // Title only: "%s items selected"; nothing for an empty list.
    void SetMultipleObject(const QList<TCMBase *> &CMObjectList);
    // Drops every content control.
    void Clear();
    void LoadObject(const QList<TObjectInfoLine> &ObjectInfos);

    TCMBase *CMObject() const { return FCMObject; }
    bool ShowTitlePanel() const { return FShowTitlePanel; }
    void SetShowTitlePanel(bool value);
    bool ResizeInfo() const { return FResizeInfo; }
    void SetResizeInfo(bool value) { FResizeInfo = value; }

    // Read by tests and the window.
    QWidget *EmptyPanel() const { return plEmpty; }
    QLabel *EmptyLabel() const { return laEmpty; }
    QWidget *ClientPanel() const { return plClient; }
    QWidget *ObjectInfoPanel() const { return plObjectInfo; }
    QLineEdit *TitleEdit() const { return edTitle; }
    QLabel *SubtitleLabel() const { return laSubtitle; }
    const QList<QLabel *> &Labels() const { return FLabels; }
    const QList<QLabel *> &Images() const { return FImages; }
    const QList<QWidget *> &Values() const { return FValues; }
    const QList<TCopyToClipboardButton *> &CopyPanels() const { return FCopyPanels; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int S(int value) const;
    void UpdatePanelVisibility();
    void RefreshTitle();
    void LoadTitleImages(const QString &image, const QString &overlay);
    void FreeContent();
    void AddCopyButton(QWidget *control);
    int AddValueMemo(const QString &value, int left, int top, bool wordWrap, const QFont &font);
    void FitValueWidths();

    QWidget *plEmpty = nullptr;
    QLabel *laEmpty = nullptr;
    QWidget *plClient = nullptr;
    QScrollArea *sbContent = nullptr;
    QWidget *plMargin = nullptr;
    QWidget *plObjectInfo = nullptr;
    QWidget *plTitle = nullptr;
    QLabel *TitleImage = nullptr;
    QLabel *TitleImageOverlap = nullptr;
    QLineEdit *edTitle = nullptr;
    QLabel *laSubtitle = nullptr;
    TCopyToClipboardButton *FTitleCopyPanel = nullptr;

    TCMBase *FCMObject = nullptr;
    QString FTitle;
    QString FTitleImageResourceName;
    QString FSubtitle;
    QList<TObjectInfoLine> FLines;
    QList<QLabel *> FImages;
    QList<QLabel *> FLabels;
    QList<QWidget *> FValues;
    QList<TCopyToClipboardButton *> FCopyPanels;
    bool FShowObjectLog = false;
    bool FShowMultipleObjectLog = false;
    bool FShowTitlePanel = false;
    bool FResizeInfo = false;
};
