// TModelableDesignDockableBaseForm: the base of designer windows that can
// also work inside the workspace of a data model, editing one object of the
// model instead of a database object. It is an Ask-AI designer: the "Ask AI"
// drop-down, Ctrl+I and the AI query manager come from its base. Bound by
// PrepareModelWorkspaceForm, the window follows the model's renames of its
// object, reports the object's forward-compatible state to
// DoCompatibleStateChanged, hides its statement preview page and shows no
// "* " in its caption while it belongs to a model; its placement is then the
// model workspace's business.
//
// The two notification handlers are entered on the thread that posts the
// notification; they only queue a step to the main thread, which does
// nothing once the window is gone. Everything else runs on the main thread.
#pragma once

#include "DesignWithAIDockableBaseForm.h"
#include "EEHoverEvents.h"
#include "WindowPlacement.h"

#include <QList>

#include <functional>

class QAction;

// The menus of the model workspace that a designer can add items to.
enum TActionClientsType { actFile, actEdit, actView, actRun, actFormat, actHelp };
using TActionClients = QList<QAction *>;

class TModelableDesignDockableBaseForm : public TDesignWithAIDockableBaseForm, public IModelWorkspacePlacedForm
{
    Q_OBJECT

public:
    explicit TModelableDesignDockableBaseForm(QWidget *AOwner = nullptr);

    void *ModelWorkspaceDesignHandle() const { return FModelWorkspaceDesignHandle; }
    void SetModelWorkspaceDesignHandle(void *AValue) { FModelWorkspaceDesignHandle = AValue; }
    void *ModelHandle() const { return FModelHandle; }
    void SetModelHandle(void *AValue) { FModelHandle = AValue; }
    TEEEventsHandler DefaultEEEventsHandler() const { return FDefaultEEEventsHandler; }
    void SetDefaultEEEventsHandler(TEEEventsHandler AValue) { FDefaultEEEventsHandler = std::move(AValue); }
    TEEEventsHandler EEEventsHandler() const { return FEEEventsHandler; }
    void SetEEEventsHandler(TEEEventsHandler AValue) { FEEEventsHandler = std::move(AValue); }
    bool CloseAfterSave() const { return FCloseAfterSave; }

    // Asks the core library for the object's forward-compatible state and
    // hands it on.
    virtual void CheckForwardCompatibleState();
    virtual void DoCompatibleStateChanged(libkorInterface::TCMJsonForwardCompatibleState State, const QString &Message)
    {
        Q_UNUSED(State);
        Q_UNUSED(Message);
    }
    // Called by the model workspace once the designer is prepared.
    virtual void PrepareModelWorkspaceForm(void *modelWorkspaceHandle, void *modelHandle,
                                           libkorInterface::TCMObjectType objectType);
    virtual void JumpToTab(libkorInterface::TCMObjectType objectType) { Q_UNUSED(objectType); }
    virtual TActionClients ObtainActionClients(TActionClientsType actionClientsType)
    {
        Q_UNUSED(actionClientsType);
        return {};
    }
    bool UnderModelWorkspaceDesignForm() override { return FModelWorkspaceDesignHandle != nullptr; }

    // Closes and deletes the form service without waiting; the handle goes.
    void resetCSFormHandle();

    void UpdateCaption() override;

    Q_INVOKABLE void OnModelWorkspaceModelObjectNameChanged(QObject *observer, const QString &notificationName,
                                                            void *subject, void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnModelWorkspaceCompatibleStateChanged(QObject *observer, const QString &notificationName,
                                                            void *subject, void *ccUserInfo, void *uiUserInfo);

private:
    void *FOldContextObjectHandle = nullptr;
    void *FModelWorkspaceDesignHandle = nullptr;
    void *FModelHandle = nullptr;
    TEEEventsHandler FDefaultEEEventsHandler;
    TEEEventsHandler FEEEventsHandler;
};
