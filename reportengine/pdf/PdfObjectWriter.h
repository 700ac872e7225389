#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <vector>

namespace r209::engine::pdf {

// The file layer of a PDF: numbered objects written as they come, their
// offsets kept for the cross-reference table written by finish().
// Object numbers may be reserved first and written later, in any order.
// The bytes go to a temporary file beside the target, renamed over it by a
// successful finish(); a failed or abandoned file leaves the target as it was.
class PdfObjectWriter
{
public:
    explicit PdfObjectWriter(const QString &fileName);
    // Writes into `device`, already open for writing; the caller closes it.
    explicit PdfObjectWriter(QIODevice &device);

    bool open();
    // The failure's reason in the user's words (a full disk says so).
    QString errorString() const;

    int reserve();
    // `dictionary` is the object's whole text, e.g. "<< /Type /Page ... >>".
    void writeObject(int number, const QByteArray &dictionary);
    // A stream object; `extraEntries` go into its dictionary besides /Length.
    void writeStream(int number, const QByteArray &extraEntries, const QByteArray &data);
    // Cross-reference table and trailer, then the file replaces the target;
    // false when the file could not be written (the target is untouched).
    bool finish(int catalog, int info);

private:
    void write(const QByteArray &data);
    void fail();

    QSaveFile m_file; // when writing a file by name: whole or not at all
    QIODevice *m_device = &m_file;
    std::vector<qint64> m_offsets; // by object number; 0 = not written yet
    qint64 m_position = 0;
    bool m_failed = false;
    QString m_error; // the failed write's reason, kept past cancelWriting()
    int m_errorNumber = 0; // errno where it failed
};

} // namespace r209::engine::pdf
