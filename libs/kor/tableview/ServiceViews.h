// The models that stand behind form services of one form type, one per
// service: made on first use and let go once their service has gone. Any
// thread; one lock per kind of model.
#pragma once

#include "forms/FormService.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace korlib::tableview {

template <class View> class ServiceViews {
public:
    explicit ServiceViews(std::uint32_t formType) : m_formType(formType) {}

    // The model of formService (made when make is set); nil for a service of
    // another form type or an unknown one.
    std::shared_ptr<View> of(const void *context, const void *formService, bool make)
    {
        const std::shared_ptr<forms::FormService> service = forms::services::find(context, formService);
        std::vector<std::shared_ptr<View>> gone; // released after the lock
        std::lock_guard lock(m_lock);
        for (auto it = m_views.begin(); it != m_views.end();) {
            if (!forms::services::find(it->second.first, it->first)) {
                gone.push_back(std::move(it->second.second));
                it = m_views.erase(it);
            } else {
                ++it;
            }
        }
        if (!service || service->formType() != m_formType)
            return nullptr;
        const auto found = m_views.find(formService);
        if (found != m_views.end())
            return found->second.second;
        if (!make)
            return nullptr;
        auto made = std::make_shared<View>();
        m_views[formService] = {context, made};
        return made;
    }

private:
    const std::uint32_t m_formType;
    std::mutex m_lock;
    std::map<const void *, std::pair<const void *, std::shared_ptr<View>>> m_views; // by service
};

} // namespace korlib::tableview
