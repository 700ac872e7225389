#pragma once

#include "reportengine/definition/DocumentInfo.h"
#include "reportengine/layout/LaidOutPage.h"
#include "reportengine/pdf/Deflater.h"
#include "reportengine/pdf/PdfFont.h"
#include "reportengine/pdf/PdfObjectWriter.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <memory>
#include <vector>

namespace r209::engine::pdf {

// Writes laid-out pages straight into a PDF file: each page's display
// list becomes one compressed content stream, with one text operator per
// text (QPdfWriter positions every glyph on its own, several times slower
// on pages full of figures). Fonts are embedded as subsets at the end.
//
// Coordinates map one to one: the PDF shows what paintPage would paint.
class PdfReportWriter
{
public:
    // Into `device`, open for writing; the caller commits or closes it.
    explicit PdfReportWriter(QIODevice &device);
    ~PdfReportWriter();

    // The document information dictionary: the fields set in `info`, and
    // `created` as creation date when valid. Before finish().
    void setDocumentInfo(const DocumentInfo &info, const QDateTime &created);

    bool begin();
    void addPage(const LaidOutPage &page);
    bool finish();
    QString errorString() const { return m_objects.errorString(); }

private:
    PdfFont &fontFor(const TextStyle &style);
    QByteArray imageFor(const QImage &image);
    QByteArray content(const LaidOutPage &page);
    void appendShape(QByteArray &out, const PageShape &shape, const PageResources &resources, double pageHeight);

    PdfObjectWriter m_objects;
    // Fastest compression for page contents, most of the writing time;
    // pictures are compressed harder, once per document.
    Deflater m_contentDeflater{1};
    Deflater m_imageDeflater{6};
    int m_catalog = 0;
    int m_pagesTree = 0;
    int m_resources = 0;
    int m_infoObject = 0;
    QList<int> m_pages;
    DocumentInfo m_info;
    QDateTime m_created;
    std::vector<std::unique_ptr<PdfFont>> m_fonts;
    QHash<QString, PdfFont *> m_fontByFace;
    QHash<qint64, QByteArray> m_imageByKey;   // cache key → resource name
    QByteArray m_imageResources;              // "/Im1 12 0 R ..."
    // Per run of styles: the PDF font of each style index, resolved once.
    const PageResources *m_styleTableOf = nullptr;
    std::vector<PdfFont *> m_fontOfStyle;
};

} // namespace r209::engine::pdf
