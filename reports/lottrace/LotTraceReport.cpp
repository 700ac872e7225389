/*
 * Owns the report definition and adjusts it for each run. The constructor builds the layout once
 * and keeps pointers to the elements that vary; prepare() sets them before a run, and
 * beforeDetail() shows or hides the expiry mark as each line is printed.
 */
#include "reports/lottrace/LotTraceReport.h"

#include "reportengine/definition/LabelElement.h"
#include "reportengine/definition/RowSource.h"
#include "reports/lottrace/LotTraceLayout.h"
#include "base/Error.h"

namespace r209 {

namespace {

// Fails when the name is missing or belongs to another element type, so a mismatch with the layout
// shows at construction and not in the middle of a print.
template<typename T>
T &element(engine::Report &report, const QString &name)
{
    T *found = report.elementAs<T>(name);
    if (!found)
        throw Error(QStringLiteral("Elemento %1 não encontrado no relatório.").arg(name));
    return *found;
}

} // namespace

LotTraceReport::LotTraceReport()
{
    // The layout has to be built first, since the lookups below search m_report for the elements
    // it creates.
    LotTraceLayout::build(m_report);
    m_companyLabel = &element<engine::LabelElement>(m_report, QStringLiteral("txtEmpresa"));
    m_criteriaLabel = &element<engine::LabelElement>(m_report, QStringLiteral("txtCriterios"));
    m_userLabel = &element<engine::LabelElement>(m_report, QStringLiteral("txtNomeUsuario"));
    m_mark = &element<engine::LabelElement>(m_report, QStringLiteral("lblValidade"));
    m_customer = m_report.group(QStringLiteral("grpCliente"));
    // The handler captures this, and the pointers above lead into m_report, which is why the
    // object cannot be copied.
    m_report.setBeforeDetailPrint([this](const engine::RowSource &rows, qsizetype row) { beforeDetail(rows, row); });
}

void LotTraceReport::prepare(const QString &companyCaption, const QString &criteriaCaption, const QString &user,
                             bool newPagePerCustomer)
{
    // Each value is set on every call, so a reused report carries nothing over from the run
    // before. Without a user the caption is cleared, prefix included.
    m_companyLabel->setCaption(companyCaption);
    m_criteriaLabel->setCaption(criteriaCaption);
    m_userLabel->setCaption(user.isEmpty() ? QString() : QStringLiteral("Usuário: ") + user);
    m_report.documentInfo().author = user;
    m_customer->setNewPage(newPagePerCustomer);
}

void LotTraceReport::beforeDetail(const engine::RowSource &rows, qsizetype row)
{
    // The index is looked up once and then kept for the object's life, so later runs need the same
    // field order. A negative result other than -2 means no such field, and the mark stays hidden.
    if (m_withinExpiry == -2)
        m_withinExpiry = rows.indexOf(QStringLiteral("DENTRO_VALIDADE"));
    m_mark->setVisible(m_withinExpiry >= 0 && rows.value(row, m_withinExpiry).toString() == QLatin1String("S"));
}

} // namespace r209
