// The events that the hover window's panels raise in an auto-complete
// editor, and the records they carry. A caller's EventsHandler sees each
// event first; true means it was handled, false lets the editor's default
// handler (TEEHoveredInfoEventHandler) act.
#pragma once

#include <QFlags>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TEEAutoCompleteMemo;

enum TEEEvent : std::int32_t {
    eeMainObjectActionNameNeeded = 0,
    eeFixWithAIClicked = 1,
    eeDBObjectClicked = 2,
    eeDDLClicked = 3,
    eeObjectActionMenuClicked = 4,
    eeMainObjectActionClicked = 5,
};

using TEEEventsHandler = std::function<bool(TEEAutoCompleteMemo *Sender, TEEEvent Event, void *ExtraInfo)>;

enum THoveredInfoPanelStyle { hipsPathLabelClickable = 0x1 };
Q_DECLARE_FLAGS(THoveredInfoPanelStyles, THoveredInfoPanelStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(THoveredInfoPanelStyles)

// Receives an answer; shared, so that whoever answers last keeps it alive.
using TEEStringCallback = std::shared_ptr<std::function<void(const QString &)>>;

// eeDDLClicked: the object whose DDL is wanted and where the text goes.
struct TEEEventStringRequest {
    void *ObjectHandle = nullptr;
    TEEStringCallback Callback;
};

// eeFixWithAIClicked: the message and the statement that holds it.
struct TEEEventFixWithAI {
    QString ErrorMessage;
    qint64 Position = 0;
    qint64 SQLLength = 0;
};

// eeMainObjectActionClicked: the object a name of the text stands for and
// where the name begins.
struct TEEEventMainObjectAction {
    void *ObjectHandle = nullptr;
    qint64 Start = 0;
};
