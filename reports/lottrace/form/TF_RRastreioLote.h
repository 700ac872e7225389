#pragma once

#include "forms/TCF_Print_Form7.h"
#include "reports/lottrace/LotTraceCriteria.h"
#include "dataset/MemoryDataSet.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QToolButton;

namespace r209 {

class DateEdit;
class LookupComboBox;
class LotTraceReport;
class TF_PesquisaGlobal7;
class TF_PesquisaGlobal7Report;
class TGlobal_Library;
class TNumEdit;

// "Rastreio de Lote": who received a lot. Company, one or more traceability
// codes as the R209 report prints them, SIF, product, slaughter, production
// and billing windows and the expiry filter; runs the lot trace report to
// the preview or the printer. At least a code, a slaughter window or a
// production window is required.
class TF_RRastreioLote : public TCF_Print_Form7
{
    Q_OBJECT

public:
    TF_RRastreioLote(TGlobal_Library &library, TF_PesquisaGlobal7 &search, TF_PesquisaGlobal7Report &multipleSearch,
                     QWidget *parent = nullptr);
    ~TF_RRastreioLote() override;

    // Controls, in tab order.
    LookupComboBox *cmbEmpresa = nullptr;
    QLineEdit *edtRastreabilidade = nullptr;
    TNumEdit *edtSif = nullptr;
    QLineEdit *edtProduto = nullptr;
    DateEdit *edtAbateInicial = nullptr;
    DateEdit *edtAbateFinal = nullptr;
    DateEdit *edtProducaoInicial = nullptr;
    DateEdit *edtProducaoFinal = nullptr;
    DateEdit *edtFaturamentoInicial = nullptr;
    DateEdit *edtFaturamentoFinal = nullptr;
    QCheckBox *ckbSomenteValidos = nullptr;
    QCheckBox *ckbNovaPaginaCliente = nullptr;
    QToolButton *btnRastreabilidade = nullptr;
    QToolButton *btnProduto = nullptr;

    // Opens the form on a code of another report: the company chosen and the
    // code typed once the form shows (before it is shown).
    void preset(double company, const QString &code);
    // A form preset on `code` of `company`, shown modally over `parent`
    // and gone when closed: the trace opened from another report.
    static void openOn(TGlobal_Library &library, TF_PesquisaGlobal7 &search, TF_PesquisaGlobal7Report &multipleSearch,
                       QWidget *parent, double company, const QString &code);

    // The criteria the fields hold, checked; shows what is wrong and ends
    // the handler silently (SilentAbort) when they do not make a search.
    LotTraceCriteria criteria();

    // The rows of the last request, kept until the next one.
    const MemoryDataSet &cds_Relatorio() const { return m_relatorio; }
    LotTraceReport &report() { return *m_report; }

    void FormShow();
    void btnRastreabilidadeClick();
    void btnProdutoClick();
    void B_VisualizaClick(QObject *Sender) override;
    void B_ImprimeClick(QObject *Sender) override;

    // Codes as typed: separated by semicolons, commas or line breaks.
    static QStringList splitCodes(const QString &typed);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void ValidaEmpresa();
    void checkRange(DateEdit *from, DateEdit *to);
    double companyKey() const;
    QString companyText() const;

    TGlobal_Library &m_library;
    TF_PesquisaGlobal7 &m_search;
    TF_PesquisaGlobal7Report &m_multipleSearch;
    MemoryDataSet m_empresas;
    MemoryDataSet m_relatorio;
    std::unique_ptr<LotTraceReport> m_report;
    QVariant m_presetCompany;
    QString m_presetCode;
};

} // namespace r209
