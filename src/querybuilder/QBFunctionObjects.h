// The program's function and procedure objects that the engine runs through
// its invokers: modifiers of the editing entries, predicates of the FROM tree
// questions and the answer of qb_callIfInstanceAlive. Each is reference
// counted; the invokers hold a reference for the duration of a call.
#pragma once

#include <QAtomicInt>

#include <functional>

class TQBFunctionObject {
public:
    explicit TQBFunctionObject(std::function<bool(void *)> function) : m_function(std::move(function)) {}
    void AddRef() { m_refs.ref(); }
    void Release()
    {
        if (!m_refs.deref())
            delete this;
    }
    bool Invoke(void *argument) { return m_function ? m_function(argument) : false; }

private:
    ~TQBFunctionObject() = default;
    QAtomicInt m_refs{1};
    std::function<bool(void *)> m_function;
};

class TQBProcedureObject {
public:
    explicit TQBProcedureObject(std::function<void(bool)> procedure) : m_procedure(std::move(procedure)) {}
    void AddRef() { m_refs.ref(); }
    void Release()
    {
        if (!m_refs.deref())
            delete this;
    }
    void Invoke(bool argument)
    {
        if (m_procedure)
            m_procedure(argument);
    }

private:
    ~TQBProcedureObject() = default;
    QAtomicInt m_refs{1};
    std::function<void(bool)> m_procedure;
};

// Hands a modifier to an editing entry: edit(modifier) is called with a new
// function object, which is released afterwards.
void QBRunModifier(const std::function<bool(void *)> &modifier, const std::function<void(void *)> &edit);

// qb_callIfInstanceAlive with a procedure: it is called at once, on this
// thread, with whether the instance still exists. Nothing while libwyse is
// not usable.
void QBCallIfInstanceAlive(qint32 instanceID, const std::function<void(bool)> &procedure);
