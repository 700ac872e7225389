#pragma once

#include <QString>

#include <cstdio>

namespace r209 {

// C libraries print on stderr by themselves: libxlsxwriter its failures
// besides returning an error code, libpq (before a connection has a notice
// processor of ours) the server's notices. A host's or the tool's stderr
// must not receive those lines (the caller reports a failure once, in its
// own words; notices go to the log).
// While an object lives, the C library's `stderr` stream is a buffer in
// memory; the lines caught are kept in text(). The descriptor 2 itself is
// never touched, so what the process writes there directly still arrives.
// Only short calls are wrapped: the window is short.
class LibraryStderr
{
public:
    LibraryStderr();
    ~LibraryStderr();
    LibraryStderr(const LibraryStderr &) = delete;
    LibraryStderr &operator=(const LibraryStderr &) = delete;

    // What was written so far, lines joined by spaces.
    QString text() const;

private:
    std::FILE *m_saved = nullptr;
    std::FILE *m_buffer = nullptr;
    char *m_bytes = nullptr;
    std::size_t m_size = 0;
};

} // namespace r209
