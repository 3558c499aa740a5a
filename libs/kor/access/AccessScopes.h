// Access scopes: how threads share an object of the store.
//
// Each object has a readers-writer lock:
// - a read scope waits while another thread holds a read-write scope on the
//   object or waits for one (waiting writers go first, so readers cannot
//   starve them);
// - a read-write scope waits until no other thread holds any scope on the
//   object;
// - an unsafe scope never waits and excludes nothing: it marks work that the
//   caller knows to be safe without the lock.
// Scopes are recursive per thread: a thread that holds a scope on an object
// opens further read and read-write scopes on it without waiting for itself
// (a read scope inside its read-write scope, a read-write scope inside its
// read scope once the other readers have left, and so on). Two threads that
// both hold read scopes and both ask for read-write would wait for each
// other for ever; the second one's request is refused with nil instead.
//
// Every scope has an accessor of its own, an id that is never reused;
// ending a scope through an accessor that was already ended does nothing.
#pragma once

namespace korlib::access {

enum class ScopeKind { Unsafe, Read, ReadWrite };

// Opens a scope on object (waiting as above) and answers its accessor; nil
// for an object the store does not know, and for a refused read-write scope.
void *beginAccess(const void *object, ScopeKind kind);
// Closes the scope of accessor, on whatever thread it was opened.
void endAccess(void *accessor);

// The object and kind of an open scope; false for nil and for an accessor
// that was never handed out or has been ended.
bool scopeOf(void *accessor, const void *&object, ScopeKind &kind);

} // namespace korlib::access
