// TUsageDataForm: shows the user what the usage statistics hold: the
// current session and every stored earlier one, each as the JSON text the
// usage-statistics library keeps. Nothing here changes or sends anything.
#pragma once

#include "BaseForm.h"

#include <QList>
#include <QString>

class QComboBox;
class QFrame;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

// The modal result of a window closed with its Close button.
inline constexpr int mrClose = 8;

// The body of the two usage-data windows, added to layout: a read-only text
// view inside a frame named frameName (its theme colour shows as a one-pixel
// border) and, under it, a Close button of the given width on the right that
// ends form's modal showing.
struct TUsageTextView {
    QFrame *Frame = nullptr;
    QPlainTextEdit *Text = nullptr;
    QPushButton *Close = nullptr;
};
TUsageTextView AddUsageTextView(TBaseForm *form, QVBoxLayout *layout, const char *frameName, const char *textName,
                                int closeWidth);

struct TUsageJson {
    QString Name;
    QString Json;
};

class TUsageDataForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TUsageDataForm(QWidget *AOwner = nullptr);

    QComboBox *cbUsageSession = nullptr;
    QPlainTextEdit *meUsageData = nullptr;
    QPushButton *btClose = nullptr;

    const QList<TUsageJson> &HistoryList() const { return FHistoryList; }

protected:
    void FormCreate() override;
    void ApplyTheme() override;
    void keyPressEvent(QKeyEvent *AEvent) override;

private:
    void LoadUsageSessions();
    void cbUsageSessionChange();

    QList<TUsageJson> FHistoryList;
};
