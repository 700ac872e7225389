/*
 * Builds the report layout once and adjusts it at print time from the form and the session
 * services. The constructor looks up the elements it will change, keeps pointers to them and
 * registers two handlers. The first fills the header and sets the page break before a run; the
 * second shows or hides the product columns before each detail row.
 */
#include "reports/r209/R209Report.h"

#include "reportengine/definition/ImageElement.h"
#include "reportengine/definition/LabelElement.h"
#include "reportengine/definition/RowSource.h"
#include "reports/r209/R209Captions.h"
#include "reports/r209/R209FormFields.h"
#include "reports/r209/R209ReportLayout.h"
#include "base/Error.h"

namespace r209 {

R209Report::R209Report(const R209FormFields &form, R209SessionServices services)
    : m_form(form), m_services(std::move(services))
{
    // The layout has to be built before the lookups below, since element() throws when it finds
    // nothing under a name.
    R209ReportLayout::build(m_report);
    ppImage1 = &element<engine::ImageElement>("ppImage1");
    ppTxtEmpresa = &element<engine::LabelElement>("ppTxtEmpresa");
    ppTxtPeriodo = &element<engine::LabelElement>("ppTxtPeriodo");
    ppTxtRomaneio = &element<engine::LabelElement>("ppTxtRomaneio");
    ppTxtPedido = &element<engine::LabelElement>("ppTxtPedido");
    ppTxtNomeUsuario = &element<engine::LabelElement>("ppTxtNomeUsuario");
    ppDBTxtCODIGO_SIF = &element<engine::Element>("ppDBTxtCODIGO_SIF");
    ppDBTxtCODIGO_PRODUTO = &element<engine::Element>("ppDBTxtCODIGO_PRODUTO");
    ppDBTxtDESCRICAO_PRODUTO = &element<engine::Element>("ppDBTxtDESCRICAO_PRODUTO");
    ppGroup1 = m_report.group(QStringLiteral("ppGroup1"));

    // The handlers capture this, so the object must stay at its address while m_report can call
    // them.
    m_report.setBeforePrint([this] { ppRelatorioBeforePrint(); });
    m_report.setBeforeDetailPrint([this](const engine::RowSource &rows, qsizetype row) { ppDetailBand3BeforePrint(rows, row); });
}

template<typename T>
T &R209Report::element(const char *name)
{
    T *found = m_report.elementAs<T>(QString::fromLatin1(name));
    if (!found)
        throw Error(QStringLiteral("Elemento %1 não encontrado no relatório.").arg(QString::fromLatin1(name)));
    return *found;
}

void R209Report::ppRelatorioBeforePrint()
{
    // A hidden image skips the fetch and leaves the flag unset, so a later run with the image
    // visible still loads the logo.
    if (ppImage1->isVisible() && !m_logoLoaded) {
        // Set before the fetch, so a failed attempt is not repeated on the next run.
        m_logoLoaded = true;
        try {
            ppImage1->setPicture(m_services.logotipoEmpresa ? m_services.logotipoEmpresa() : QImage());
        } catch (...) {
            // A missing or unreadable logo leaves the picture empty.
            ppImage1->setPicture(QImage());
        }
    }
    ppTxtEmpresa->setCaption(m_form.companyText());
    ppTxtPeriodo->setCaption(R209Captions::period(m_form.initialDateText(), m_form.finalDateText()));
    ppTxtRomaneio->setCaption(R209Captions::numberFilter(m_form.manifestValue(), m_form.manifestText()));
    ppTxtPedido->setCaption(R209Captions::numberFilter(m_form.orderValue(), m_form.orderText()));
    ppTxtNomeUsuario->setCaption(m_services.usuarioBanco ? m_services.usuarioBanco() : QString());
    // Files written from this run name the same user as their author.
    m_report.documentInfo().author = ppTxtNomeUsuario->caption();
    // The page break and the group footer exclude each other: with a new page per order the footer
    // is hidden.
    ppGroup1->setNewPage(m_form.newPagePerOrder());
    ppGroup1->footer().setVisible(!m_form.newPagePerOrder());
}

void R209Report::ppDetailBand3BeforePrint(const engine::RowSource &rows, qsizetype row)
{
    // -2 means not looked up yet. The index found is kept for later runs too, so their rows must
    // have the same column order.
    if (m_quebraProduto == -2)
        m_quebraProduto = rows.indexOf(QStringLiteral("QUEBRA_PRODUTO"));
    const double quebra = m_quebraProduto < 0 ? 0.0 : rows.value(row, m_quebraProduto).toDouble();
    // A value of 1 shows the three columns and 2 hides them. Null converts to 0 and a missing
    // field counts as 0, so both hide them as well.
    const bool firstOfGroup = quebra == 1.0;
    ppDBTxtCODIGO_SIF->setVisible(firstOfGroup);
    ppDBTxtCODIGO_PRODUTO->setVisible(firstOfGroup);
    ppDBTxtDESCRICAO_PRODUTO->setVisible(firstOfGroup);
}

} // namespace r209
