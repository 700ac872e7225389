#pragma once

#include <QString>

namespace r209::exports {

// Reads a finished workbook (a zip package) back before it replaces
// anything. libxlsxwriter writes each sheet's XML into temporary files with
// unchecked writes: past a file-size limit or on a full disk a sheet is cut
// short and the package built from it still looks sound. Every part must
// inflate to its recorded size and checksum, and every XML part must end
// with the end tag of its root element.
class PackageCheck
{
public:
    // Empty when the package is whole; else what is wrong with it.
    static QString problem(const QString &fileName);
};

} // namespace r209::exports
