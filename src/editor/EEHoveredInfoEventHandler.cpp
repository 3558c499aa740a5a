/*
 * Answers a click for an object's DDL by reading the text on a worker thread and passing it to the
 * request's callback. HandleEvents picks the object, packs the read into a lambda and gives it to
 * ThreadCenter, whose Synchronize carries the answer back. Without a ThreadCenter both steps run
 * directly in the caller. The library is reached through replaceable static functions.
 */
#include "EEHoveredInfoEventHandler.h"

#include "CCZelmora.h"
#include "KorInterface.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QtGlobal>

#include <exception>

using namespace libkorInterface;

std::function<QString(void *)> TEEHoveredInfoEventHandler::ObtainDDL = [](void *object) {
    return CoreFacade ? CoreFacade->obtainDDL(object, false) : QString();
};

std::function<std::uint32_t(void *)> TEEHoveredInfoEventHandler::ObjectType = [](void *object) {
    return object && kor::objectGetType ? kor::objectGetType(object) : 0u;
};

std::function<void *(void *)> TEEHoveredInfoEventHandler::ObjectParent = [](void *object) {
    return object && kor::objectGetParent ? kor::objectGetParent(object) : nullptr;
};

namespace {

// Relies on the field types forming one unbroken run of the enum; a field type added outside it
// would not be swapped for its table.
bool isTableField(std::uint32_t type) { return type >= TableField_DAMENG && type <= TableField_SQLITE; }

} // namespace

bool TEEHoveredInfoEventHandler::HandleEvents(TEEEvent Event, void *ExtraInfo)
{
    Q_UNUSED(FEEMemo);
    switch (Event) {
    case eeDDLClicked: {
        const auto *request = static_cast<const TEEEventStringRequest *>(ExtraInfo);
        if (!request)
            return true;
        void *object = request->ObjectHandle;
        // A field shows the DDL of its table.
        if (object && isTableField(ObjectType(object)))
            object = ObjectParent(object);
        // Copied out so that the work holds no pointer into the request, which may be gone when
        // the thread runs.
        const TEEStringCallback callback = request->Callback;
        const auto obtain = ObtainDDL;
        auto work = [object, callback, obtain] {
            // A null object, such as a field without a parent, still gets an answer: an empty
            // string.
            const QString ddl = object && obtain ? obtain(object) : QString();
            auto answer = [callback, ddl] {
                if (callback && *callback)
                    (*callback)(ddl);
            };
            if (ThreadCenter)
                ThreadCenter->Synchronize(answer);
            else
                answer();
        };
        if (!ThreadCenter) {
            work();
            return true;
        }
        try {
            ThreadCenter->StartThread(work);
        } catch (const std::exception &error) {
            // No thread to spare: the text is read here instead.
            qWarning("Hover DDL: no worker thread (%s); reading on the main thread", error.what());
            work();
        }
        return true;
    }
    case eeDBObjectClicked:
    case eeMainObjectActionClicked: return true;
    default: return false;
    }
}
