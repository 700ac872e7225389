#pragma once

#include "controls/DateEdit.h"
#include "forms/TCF_Print_Form7.h"
#include "reports/r209/R209FormFields.h"
#include "reports/r209/R209FormQueries.h"
#include "reports/r209/R209SessionServices.h"
#include "dataset/MemoryDataSet.h"

#include <functional>
#include <memory>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QToolButton;

namespace r209 {

namespace engine {
class RowSource;
}

class LookupComboBox;
struct PreviewDataPoint;
class R209Report;
class TF_PesquisaGlobal7;
class TGlobal_Library;
class TNumEdit;

// The R209 parameter form: company, billing dates, optional manifest and
// order, one page per order; runs the report to the preview or the printer.
class TF_RRastreabilidadeExpedicao : public TCF_Print_Form7, private R209FormFields
{
    Q_OBJECT

public:
    TF_RRastreabilidadeExpedicao(TGlobal_Library &library, TF_PesquisaGlobal7 &search, QWidget *parent = nullptr);
    ~TF_RRastreabilidadeExpedicao() override;

    // Controls, in tab order.
    LookupComboBox *cmbEmpresa = nullptr;
    DateEdit *edtDataInicial = nullptr;
    DateEdit *edtDataFinal = nullptr;
    TNumEdit *edtRomaneio = nullptr;
    TNumEdit *edtPedido = nullptr;
    QCheckBox *ckbGeraUmaNovaPagina = nullptr;
    QToolButton *btnRomaneio = nullptr;
    QToolButton *btnPedido = nullptr;
    QLabel *txtRomaneio = nullptr;
    QLabel *txtPedido = nullptr;

    // The rows of the last request, kept until the next one.
    const MemoryDataSet &cds_Relatorio() const { return m_relatorio; }
    const MemoryDataSet &cds_Empresa() const { return m_empresas; }
    R209Report &ppRelatorio() { return *m_report; }

    // Handlers.
    void FormShow();
    void edtRomaneioExit();
    void edtPedidoExit();
    void edtRomaneioKeyDown(QKeyEvent *event);
    void edtPedidoKeyDown(QKeyEvent *event);
    void btnRomaneioClick();
    void btnPedidoClick();
    void B_VisualizaClick(QObject *Sender) override;
    void B_ImprimeClick(QObject *Sender) override;

    static inline const QString Todos = QStringLiteral("< Todos >");

    struct LotTraceOpener
    {
        // Opens the lot trace on a traceability code of the company, over
        // the window `parent` (the preview).
        std::function<void(QWidget *parent, double company, const QString &code)> open;
        // Why a code cannot be traced ("-", "#####..."), empty when it can:
        // the item is then shown disabled, the reason as its tip (as on a
        // line without code).
        std::function<QString(const QString &code)> refusal;
    };
    // With an opener the preview offers "Rastrear lote ..." on a product
    // line and its traceability code.
    void setLotTraceOpener(LotTraceOpener opener) { m_lotTraceOpener = std::move(opener); }
    // The actions the preview offers at a value of the report's rows.
    QList<QAction *> previewActions(const PreviewDataPoint &point, QWidget *window, double company);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void connectHandlers();
    void ValidaDatas();
    void ValidaEmpresa();
    double companyKey() const;

    // What the report's print-time handlers read.
    QString companyText() const override;
    QString initialDateText() const override;
    QString finalDateText() const override;
    double manifestValue() const override;
    QString manifestText() const override;
    double orderValue() const override;
    QString orderText() const override;
    bool newPagePerOrder() const override;

    TGlobal_Library &m_library;
    TF_PesquisaGlobal7 &m_search;
    R209FormQueries m_queries;
    MemoryDataSet m_empresas;
    MemoryDataSet m_relatorio;
    // The logo and user the report prints, read with its rows.
    R209SessionServices::Facts m_sessionFacts;
    std::unique_ptr<R209Report> m_report;
    LotTraceOpener m_lotTraceOpener;
};

} // namespace r209
