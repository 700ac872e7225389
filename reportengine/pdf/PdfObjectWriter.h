#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <vector>

namespace r209::engine::pdf {

// The file layer of a PDF: numbered objects written as they come, their
// offsets kept for the cross-reference table written by finish().
// Object numbers may be reserved first and written later, in any order.
class PdfObjectWriter
{
public:
    explicit PdfObjectWriter(const QString &fileName);
    // Writes into `device`, already open for writing; the caller closes it.
    explicit PdfObjectWriter(QIODevice &device);

    bool open();
    QString errorString() const { return m_device->errorString(); }

    int reserve();
    // `dictionary` is the object's whole text, e.g. "<< /Type /Page ... >>".
    void writeObject(int number, const QByteArray &dictionary);
    // A stream object; `extraEntries` go into its dictionary besides /Length.
    void writeStream(int number, const QByteArray &extraEntries, const QByteArray &data);
    // Cross-reference table and trailer; false when the file could not be written.
    bool finish(int catalog, int info);

private:
    void write(const QByteArray &data);

    QFile m_file;
    QIODevice *m_device = &m_file;
    std::vector<qint64> m_offsets; // by object number; 0 = not written yet
    qint64 m_position = 0;
    bool m_failed = false;
};

} // namespace r209::engine::pdf
