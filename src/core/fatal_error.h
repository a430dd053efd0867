// The one way out on an error, and the release of every file and heap record.
#pragma once

namespace core {

// A stage's own release of its heap records, run by releaseAll. The stages above core register
// theirs at start-up (the frame does it), so core needs no include of them.
using ReleaseHook = void (*)();

// Adds hook to the ones releaseAll runs, in the order added; adding one twice keeps one.
void addReleaseHook(ReleaseHook hook);

// Forgets every hook (tests, between in-process runs).
void clearReleaseHooks();

// Restores the start-up video mode when the menu had set it, writes the message on the standard
// error stream, returns to the start drive and directory, releases everything and ends the
// process with exitCode. Never returns.
[[noreturn]] void fatalError(int exitCode, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Makes every failed allocation end the run with "FATAL ERROR - Out of memory\n": memory held
// back at this call is given up first, so that the way out can still allocate what it needs.
void installOutOfMemoryHandler();

// Closes every open file, then runs the release hooks (the WAD directory, catalogue and
// AUTOINCLUDE records, each list from its last record to its first).
void releaseAll();

} // namespace core
