#pragma once

#include <QString>

namespace r209 {

namespace engine {
class Band;
class Group;
class Report;
}

// The design of "R209 - Rastreabilidade Expedição": page settings, bands,
// groups and elements, in millimetres from the left margin and the band's
// top. Print-time settings (captions, logo, new page per order) are the
// handlers' business (R209Report).
class R209ReportLayout
{
public:
    static void build(engine::Report &report);
    // "R209 - Rastreabilidade Expedição": the document title of its files.
    static QString title();

private:
    static void buildPageHeader(engine::Band &band);
    static void buildOrderHeader(engine::Band &band);
    static void buildDetail(engine::Band &band);
    static void buildTotals(engine::Band &band, const char *name, const QString &caption, const engine::Group *resetGroup);
    static void buildPageFooter(engine::Band &band);
};

} // namespace r209
