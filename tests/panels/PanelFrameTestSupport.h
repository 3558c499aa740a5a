// A panel test that shows a fixture form's root in a frame and finds the
// control made for a description.
#pragma once

#include "ControlFrame.h"
#include "PanelTestSupport.h"

#include <memory>

namespace paneltest {

class PanelFrameTest : public PanelTest {
protected:
    std::unique_ptr<TControlFrame> NewFrame(void *form)
    {
        auto frame = std::make_unique<TControlFrame>(nullptr);
        frame->resize(400, 600);
        frame->prepareShow(Root(form));
        return frame;
    }
    template <class T> T *ControlOf(TControlFrame &frame, void *handle)
    {
        return dynamic_cast<T *>(frame.findControl(handle));
    }
};

} // namespace paneltest
