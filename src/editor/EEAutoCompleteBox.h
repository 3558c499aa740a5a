// The completion list of the auto-complete editor: TEEAutoCompleteBox, a
// virtual list whose rows are entries the editor library keeps;
// TEEAutoCompleteBoxPopup, the resizable tool window that holds it; and
// TEEAutoCompleteBoxComment, the panel under the list with the comment of
// the selected entry. The library decides what the list holds; the list
// shows rows, tracks the selection and answers the library's requests.
#pragma once

#include "ColorTypes.h"
#include "OlmAbi.h"

#include <QAbstractScrollArea>
#include <QFrame>
#include <QIcon>
#include <QList>

#include <functional>

class QLabel;

// Maps a word type to an icon index of the image list; -1 for none.
using TAutoCompleteGetImageIndexEvent = std::function<void(int WordType, int &ImageIndex)>;
// The icons of the list by index.
using TAutoCompleteImageList = QList<QIcon>;

class TEEAutoCompleteBoxPopup : public QFrame
{
    Q_OBJECT
public:
    explicit TEEAutoCompleteBoxPopup(QWidget *AOwner);
    bool DarkTheme() const { return FDarkTheme; }
    void SetDarkTheme(bool Value);

private:
    bool FDarkTheme = false;
};

class TEEAutoCompleteBoxComment : public QFrame
{
    Q_OBJECT
public:
    explicit TEEAutoCompleteBoxComment(QWidget *AOwner);
    QString Comment() const;
    void SetComment(const QString &Value);
    void SetDarkTheme(bool Value);

private:
    QLabel *FCommentLabel = nullptr;
};

class TEEAutoCompleteBox : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit TEEAutoCompleteBox(QWidget *AOwner);

    void *EEHandle() const { return FEEHandle; }
    void SetEEHandle(void *Value) { FEEHandle = Value; }
    QFont &Font() { return FFont; }
    void SetImageList(const TAutoCompleteImageList &Value) { FImageList = Value; }
    void SetOnGetImageIndex(TAutoCompleteGetImageIndexEvent Value) { FGetImageIndex = std::move(Value); }
    std::function<void()> OnChange;
    bool DarkTheme() const { return FDarkTheme; }
    void SetDarkTheme(bool Value);

    int Count() const { return FCount; }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    bool AutoCompleteSelected() const { return FAutoCompleteSelected; }
    int ItemHeight() const;
    OlmAutoCompleteEntry GetSelectedEntry() const;
    OlmAutoCompleteEntry EntryAt(int Row) const;

    // The library's requests (editor event codes 2 to 6).
    void ShowList(const OlmListRequest &Request);
    void HideList();
    void SelectPrevious();
    void SelectNext();
    std::int32_t GetSelectedEntryIndex() const;

    TColor ColorBG() const { return FColorBG; }
    TColor ColorBGSelected() const { return FColorBG_Selected; }

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;

private:
    void ApplyThemeColors();
    void DrawItem(QPainter &Painter, int Index, QRect R);
    void UpdateScrollRange();
    void EnsureVisible();
    int Scaled(int Value) const;

    void *FEEHandle = nullptr;
    void *FEntryListHandle = nullptr;
    void *FEntryListExtraInfoHandle = nullptr;
    QFont FFont;
    TAutoCompleteImageList FImageList;
    TAutoCompleteGetImageIndexEvent FGetImageIndex;
    bool FAutoCompleteSelected = false;
    bool FDarkTheme = false;
    int FCount = 0;
    int FItemIndex = -1;
    TColor FColorBG = 0, FColorBG_Selected = 0, FColorHighlight = 0, FColorHighlight_Selected = 0,
           FColorText = 0, FColorText_Selected = 0, FColorTextInfoL = 0, FColorTextInfoL_Selected = 0,
           FColorTextInfoR = 0, FColorTextInfoR_Selected = 0;
};
