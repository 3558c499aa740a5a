// TOptionAIAssistantModelForm: the small modal window that lists the models
// a provider offers at a host with a key, with a text filter, and returns
// the one the user picks.
//
// The list is asked for on a thread-centre thread; the answer comes back
// through the thread centre and is dropped when the window has gone.
#pragma once

#include "BaseForm.h"
#include "KorInterface.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TOptionAIAssistantModelForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TOptionAIAssistantModelForm(QWidget *AOwner = nullptr);

    QString FAPIHost;
    QString FAPIKey;
    QString FModel;
    libkorInterface::TCMAIAssistantProvider FProvider = libkorInterface::AIAssistantProviderOpenAI;
    QString FErrorString;
    QStringList FServerModelList;

    // Starts loading; call after setting the fields and before ShowModal.
    void PrepareShow();
    // The selected model, or empty.
    QString GetModel() const;

    // Shows what the background call answered (main thread).
    void ShowModels(const QStringList &AModels, const QString &AError);

    QListWidget *vtModel = nullptr;
    QLineEdit *edFilter = nullptr;
    QLabel *laEmpty = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;

protected:
    void FormCreate() override;

private:
    void ApplyFilter();
};
