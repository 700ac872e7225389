#pragma once

#include <QString>

#include <cstdio>

// libxlsxwriter prints its failures on stderr besides returning an error
// code; the tool's stderr is read by other programs as one line of failure,
// which the command words itself. While an object lives, the C library's
// `stderr` stream is a buffer in memory; the lines caught are kept in
// text(). The descriptor 2 itself is never touched. The stream is the whole
// process's: only the tool, a process of its own with one thread, swaps it;
// the library never does inside a host.
class StderrCapture
{
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

    // What was written so far, lines joined by spaces.
    QString text() const;

private:
    std::FILE *m_saved = nullptr;
    std::FILE *m_buffer = nullptr;
    char *m_bytes = nullptr;
    std::size_t m_size = 0;
};
