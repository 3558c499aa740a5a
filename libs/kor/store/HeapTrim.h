// Giving freed heap memory back to the system. Reading a large document
// builds short-lived structures many times the size of the file; once they
// are gone the allocator keeps their pages unless told otherwise, and the
// process stays as large as at its peak. Safe on any thread; does nothing
// where the C library offers no such call.
#pragma once

namespace korlib {

// Returns the free pages of the heap to the system.
void returnFreedHeapMemory();

} // namespace korlib
