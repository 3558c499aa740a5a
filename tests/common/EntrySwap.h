// Points a variable (an entry variable, a global the program reads) at a
// stand-in for the life of the object, and back afterwards.
#pragma once

template <class T> class EntrySwap {
public:
    EntrySwap(T &variable, T replacement) : m_variable(variable), m_saved(variable) { variable = replacement; }
    ~EntrySwap() { m_variable = m_saved; }
    EntrySwap(const EntrySwap &) = delete;
    EntrySwap &operator=(const EntrySwap &) = delete;
    // What the variable held before.
    T saved() const { return m_saved; }

private:
    T &m_variable;
    T m_saved;
};
