#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

class QIODevice;

namespace r209::engine::pdf {

// The file layer of a PDF: numbered objects written as they come, their
// offsets kept for the cross-reference table written by finish().
// Object numbers may be reserved first and written later, in any order.
// The bytes go into a device the caller opened and closes (a whole file's,
// see WholeFile).
class PdfObjectWriter
{
public:
    // `device` is open for writing.
    explicit PdfObjectWriter(QIODevice &device);

    bool open();
    // The failure's reason in the user's words (a full disk says so).
    QString errorString() const;

    int reserve();
    // `dictionary` is the object's whole text, e.g. "<< /Type /Page ... >>".
    void writeObject(int number, const QByteArray &dictionary);
    // A stream object; `extraEntries` go into its dictionary besides /Length.
    void writeStream(int number, const QByteArray &extraEntries, const QByteArray &data);
    // Cross-reference table and trailer; false when a write failed.
    bool finish(int catalog, int info);

private:
    void write(const QByteArray &data);
    void fail();

    QIODevice *m_device;
    std::vector<qint64> m_offsets; // by object number; 0 = not written yet
    qint64 m_position = 0;
    bool m_failed = false;
    QString m_error; // the failed write's reason
    int m_errorNumber = 0; // errno where it failed
};

} // namespace r209::engine::pdf
