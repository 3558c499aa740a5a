// TUsageDataForm: shows the user what the usage statistics hold: the
// current session and every stored earlier one, each as the JSON text the
// usage-statistics library keeps. Nothing here changes or sends anything.
#pragma once

#include "BaseForm.h"

#include <QList>
#include <QString>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

// The maker's document with the terms of the usage-data collection.
QString UsageDataTermsURL();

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
