/*
 * Points stderr at a memory stream for the object's life; if none opens, stderr stays untouched
 * and text() is empty.
 */
#include "tools/StderrCapture.h"

#include <cstdlib>

StderrCapture::StderrCapture()
{
    m_buffer = open_memstream(&m_bytes, &m_size);
    if (m_buffer) {
        m_saved = stderr;
        stderr = m_buffer;
    }
}

StderrCapture::~StderrCapture()
{
    if (m_buffer) {
        stderr = m_saved;
        std::fclose(m_buffer);
    }
    std::free(m_bytes);
}

QString StderrCapture::text() const
{
    if (!m_buffer)
        return {};
    // The flush brings m_bytes and m_size up to date.
    std::fflush(m_buffer);
    return QString::fromLocal8Bit(m_bytes, qsizetype(m_size)).simplified();
}
