#pragma once

#include "reportengine/definition/Report.h"
#include "reports/r209/R209SessionServices.h"

namespace r209 {

namespace engine {
class Element;
class Group;
class ImageElement;
class LabelElement;
class RowSource;
}

class R209FormFields;

// The report "R209 - Rastreabilidade Expedição" with its two print-time
// handlers. It lives as long as the form that runs it: the logo is fetched
// once for its whole life, every other setting again at each run.
//
//     R209SessionServices::Facts facts;   // read with the rows (R209SessionServices::read)
//     R209Report report(form, R209SessionServices::of(facts));
//     engine::ReportRun run(report.ppRelatorio(), rows);
//
// Errors of the session functions (the user name) leave the run as
// r209::Error from the layout call that fired the handler.
class R209Report
{
public:
    // `form` must outlive the report.
    R209Report(const R209FormFields &form, R209SessionServices services);
    R209Report(const R209Report &) = delete;
    R209Report &operator=(const R209Report &) = delete;

    engine::Report &ppRelatorio() { return m_report; }

    // Before each run: captions, logo, user, new page per order.
    void ppRelatorioBeforePrint();
    // Before each product line: the product columns only on its group's first row.
    void ppDetailBand3BeforePrint(const engine::RowSource &rows, qsizetype row);

    bool logoLoaded() const { return m_logoLoaded; }

private:
    template<typename T>
    T &element(const char *name);

    const R209FormFields &m_form;
    R209SessionServices m_services;
    engine::Report m_report;
    bool m_logoLoaded = false;

    engine::ImageElement *ppImage1 = nullptr;
    engine::LabelElement *ppTxtEmpresa = nullptr;
    engine::LabelElement *ppTxtPeriodo = nullptr;
    engine::LabelElement *ppTxtRomaneio = nullptr;
    engine::LabelElement *ppTxtPedido = nullptr;
    engine::LabelElement *ppTxtNomeUsuario = nullptr;
    engine::Group *ppGroup1 = nullptr;
    engine::Element *ppDBTxtCODIGO_SIF = nullptr;
    engine::Element *ppDBTxtCODIGO_PRODUTO = nullptr;
    engine::Element *ppDBTxtDESCRICAO_PRODUTO = nullptr;
    int m_quebraProduto = -2; // field index, looked up on first use
};

} // namespace r209
