#pragma once

#include <QString>

namespace r209::exports {

// A text value as a spreadsheet cell or CSV field holds it. A spreadsheet
// opening the file takes a text that starts with '=', '+', '-', '@', a tab
// or a carriage return for a formula (or the start of one): such a text is
// written behind an apostrophe, as spreadsheet programs write a text they
// must keep from being evaluated. The lone "-" of an untraced lot and texts
// that are plain numbers ("-12.5") are no formula and stay as they are.
// A NUL cannot be written in a workbook (XML has no form for it, and the
// library would end the cell there): it becomes U+FFFD, the character that
// stands for one that could not be kept, in CSV files too so both exports
// of a report hold the same text.
class CellText
{
public:
    static QString of(const QString &text);
};

} // namespace r209::exports
