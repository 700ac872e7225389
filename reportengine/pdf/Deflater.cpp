/*
 * Turns byte arrays into zlib data with one z_stream that is set up once and reset for each call.
 * If the setup or a compression fails, qCompress makes data of the same format instead.
 */
#include "reportengine/pdf/Deflater.h"

#include <zlib.h>

namespace r209::engine::pdf {

struct Deflater::Stream
{
    z_stream z{};
    bool ready = false;
};

Deflater::Deflater(int level)
    : m_stream(std::make_unique<Stream>())
{
    m_stream->ready = deflateInit(&m_stream->z, level) == Z_OK;
}

Deflater::~Deflater()
{
    if (m_stream->ready)
        deflateEnd(&m_stream->z);
}

QByteArray Deflater::compress(const QByteArray &data)
{
    if (!m_stream->ready)
        return qCompress(data).mid(4); // qCompress puts the size in front of the zlib data
    z_stream &z = m_stream->z;
    deflateReset(&z);
    // deflateBound is the largest size the result can have, so a single Z_FINISH call has room to
    // complete the stream.
    QByteArray out(qsizetype(deflateBound(&z, uLong(data.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        return qCompress(data).mid(4);
    out.truncate(qsizetype(z.total_out));
    return out;
}

} // namespace r209::engine::pdf
