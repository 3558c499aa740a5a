// The questions and error reports a workspace puts to the user, with the
// answers it offers: a UI response object (kind, title, message, link, check
// box, the object it concerns, its actions) posted with
// "ChartsUIResponseRequired", and "ChartsUIResponseCompleted" once it no
// longer stands. The program answers by running one of the actions through
// chartsWorkspaceFormRunUIResponseAction(WithResult).
//
// A response raised while the workspace's file is read, before its window
// listens, is held back and posted once an observation of
// "ChartsUIResponseRequired" about the workspace is added.
//
// A response lives until a newer response about the same object replaces
// it or it is completed; once one of its actions has run, none of them runs
// again. An action handle that is no longer live runs nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace korlib::workspace {

class WorkspaceService;

// The presentations the program has for a response (its ResponseType).
enum ResponseType : std::int32_t {
    ResponseInformation = 0,
    ResponseQuestion = 3,
    ResponseWarning = 6,
    ResponseErrorOverlay = 7, // over the designer of the object, with the error look
    ResponseNotificationBar = 9,
};

// Flags of "ChartsUIResponseCompleted": what the designer of the object closes.
enum ResponseCompletedFlag : std::int32_t {
    CompletedOverlay = 1,
    CompletedNotificationBar = 2,
};

struct ResponseAction {
    std::string description;
    // Runs on the thread that asked (a worker of the program's); result is
    // the state of the dialog's check box, false where there is none.
    std::function<void(bool result)> run;
};

struct ResponseRequest {
    std::int32_t type = ResponseInformation;
    void *chartObject = nullptr; // the data source, chart or dashboard concerned
    std::string title;
    std::string message;
    std::string checkBoxText;
    bool checkBoxDefault = false;
    std::string url;
    std::int32_t defaultAction = -1;
    std::vector<ResponseAction> actions;
    // Held back until someone listens for the workspace's questions.
    bool whenHeard = false;
};

// Makes the response and posts it to the workspace's observers.
void requireResponse(WorkspaceService &ws, ResponseRequest request);

// When a response about object stands: drops it and posts
// "ChartsUIResponseCompleted" (the object, then flags at byte 12).
void completeResponse(WorkspaceService &ws, void *object, std::int32_t flags);

// Runs a live action of one of the service's responses; false for any other
// handle and for an action of a response already answered.
bool runResponseAction(WorkspaceService &ws, void *action, bool result);

// Drops every response of the service (it is closing).
void dropResponses(const WorkspaceService &ws);

} // namespace korlib::workspace
