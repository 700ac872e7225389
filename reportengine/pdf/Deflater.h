#pragma once

#include <QByteArray>
#include <memory>

namespace r209::engine::pdf {

// zlib compression for /FlateDecode streams, keeping one compressor for
// many streams: setting zlib up costs more than compressing a page.
class Deflater
{
public:
    explicit Deflater(int level);
    ~Deflater();
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    QByteArray compress(const QByteArray &data);

private:
    struct Stream;
    std::unique_ptr<Stream> m_stream;
};

} // namespace r209::engine::pdf
