// A named operation of a context for the length of a scope, so that the
// program can say what a holder is busy with (queryNamedOperationID). A
// context that is gone makes it a no-op.
#pragma once

#include "OperationServices.h"

#include <cstdint>
#include <memory>

namespace korlib {

class NamedOperation {
public:
    NamedOperation(const void *context, const char *name, const void *subject)
        : m_services(OperationServices::of(context))
    {
        if (m_services)
            m_id = m_services->operations().begin(name, subject);
    }
    ~NamedOperation()
    {
        if (m_services)
            m_services->operations().end(m_id);
    }
    NamedOperation(const NamedOperation &) = delete;
    NamedOperation &operator=(const NamedOperation &) = delete;

private:
    std::shared_ptr<OperationServices> m_services;
    std::int32_t m_id = 0;
};

} // namespace korlib
