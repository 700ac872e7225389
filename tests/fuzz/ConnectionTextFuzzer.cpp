/*
 * Feeds arbitrary bytes to ConnectionText::parse() and traps if one of four looked-up values
 * contains a line break.
 */
#include "library/ConnectionText.h"

#include <cstddef>
#include <cstdint>

// The host hands a zero-terminated text; everything after a NUL is unseen.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes = bytes.first(nul);
    const r209::ConnectionText text = r209::ConnectionText::parse(bytes);
    // A line break in a value would mean that text from a neighbouring line got into it; the trap
    // makes the fuzzer report the input.
    for (const QString &key : {r209::ConnectionText::ServerName, r209::ConnectionText::UserName,
                               r209::ConnectionText::Password, r209::ConnectionText::DefaultCompany}) {
        const QString value = text.value(key);
        if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')))
            __builtin_trap();
    }
    return 0;
}
