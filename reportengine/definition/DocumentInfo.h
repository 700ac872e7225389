#pragma once

#include <QString>

namespace r209::engine {

// What a file written from a report says about itself (a PDF's document
// information, a print job's name). The engine fills in nothing of its
// own: the report's owner sets every field it wants shown.
struct DocumentInfo
{
    QString title;
    QString author;
    QString subject;
    QString creator;   // the program the report belongs to
    QString producer;  // the program that wrote the file
};

} // namespace r209::engine
