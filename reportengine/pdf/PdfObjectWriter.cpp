#include "reportengine/pdf/PdfObjectWriter.h"

#include "base/FileErrorText.h"

#include <QIODevice>

#include <cerrno>

namespace r209::engine::pdf {

PdfObjectWriter::PdfObjectWriter(QIODevice &device)
    : m_device(&device)
{
    m_offsets.push_back(0); // object 0 is the head of the free list
}

bool PdfObjectWriter::open()
{
    if (!m_device->isWritable())
        return false;
    // The comment with high bytes tells tools the file is binary.
    write(QByteArrayLiteral("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"));
    return !m_failed;
}

int PdfObjectWriter::reserve()
{
    m_offsets.push_back(0);
    return int(m_offsets.size() - 1);
}

void PdfObjectWriter::writeObject(int number, const QByteArray &dictionary)
{
    m_offsets[std::size_t(number)] = m_position;
    write(QByteArray::number(number) + " 0 obj\n" + dictionary + "\nendobj\n");
}

void PdfObjectWriter::writeStream(int number, const QByteArray &extraEntries, const QByteArray &data)
{
    m_offsets[std::size_t(number)] = m_position;
    write(QByteArray::number(number) + " 0 obj\n<< /Length " + QByteArray::number(data.size()) + ' ' + extraEntries
          + " >>\nstream\n");
    write(data);
    write(QByteArrayLiteral("\nendstream\nendobj\n"));
}

bool PdfObjectWriter::finish(int catalog, int info)
{
    const qint64 xref = m_position;
    QByteArray table = "xref\n0 " + QByteArray::number(qulonglong(m_offsets.size())) + "\n0000000000 65535 f \n";
    for (std::size_t i = 1; i < m_offsets.size(); ++i)
        table += QByteArray::number(m_offsets[i]).rightJustified(10, '0') + " 00000 n \n";
    table += "trailer\n<< /Size " + QByteArray::number(qulonglong(m_offsets.size())) + " /Root " + QByteArray::number(catalog)
             + " 0 R /Info " + QByteArray::number(info) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    write(table);
    return !m_failed;
}

QString PdfObjectWriter::errorString() const
{
    return FileErrorText::reason(m_errorNumber, m_error.isEmpty() ? m_device->errorString() : m_error);
}

// Keeps the reason before anything else can change errno or the device's text.
void PdfObjectWriter::fail()
{
    m_errorNumber = errno;
    m_failed = true;
    m_error = m_device->errorString();
}

void PdfObjectWriter::write(const QByteArray &data)
{
    // After a failed write the rest is only counted: the output is discarded.
    if (!m_failed) {
        errno = 0;
        if (m_device->write(data) != data.size())
            fail();
    }
    m_position += data.size();
}

} // namespace r209::engine::pdf
