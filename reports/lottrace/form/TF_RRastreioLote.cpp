/*
 * Collects the trace criteria from the user, checks them, runs the query and shows the report.
 * FormShow() loads the companies and applies any preset; the search buttons, or F3 in their
 * fields, fill in codes and a product. Both print buttons end in B_VisualizaClick(), which reads
 * criteria(), fetches the rows in one transaction and passes the report, rows and export table to
 * ShowReport(). The fetched rows stay in m_relatorio, as the row adapters only refer to them.
 */
#include "reports/lottrace/form/TF_RRastreioLote.h"

#include "controls/DateEdit.h"
#include "controls/HandlerGuard.h"
#include "controls/LookupComboBox.h"
#include "controls/TNumEdit.h"
#include "lookup/TF_PesquisaGlobal7.h"
#include "lookup/TF_PesquisaGlobal7Report.h"
#include "reports/lottrace/LotCode.h"
#include "reports/lottrace/LotTraceCaptions.h"
#include "reports/lottrace/LotTraceQuery.h"
#include "reports/lottrace/LotTraceReport.h"
#include "reports/lottrace/LotTraceRows.h"
#include "reports/lottrace/LotTraceSearches.h"
#include "reports/lottrace/LotTraceTable.h"
#include "reports/r209/MemoryDataSetRows.h"
#include "session/CompanyQueries.h"
#include "session/SessionQueries.h"
#include "session/SessionTransaction.h"
#include "session/TGlobal_Library.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>

namespace r209 {

namespace {

QLabel *addLabel(QWidget *parent, const QString &text, int x, int y)
{
    auto *label = new QLabel(text, parent);
    label->move(x, y);
    return label;
}

// An empty date field holds EmptyDay, not an invalid date. Turning it into an invalid QDate lets
// the criteria and the query see it as an open end.
QDate dateOf(const DateEdit *edit)
{
    return edit->date() <= DateEdit::EmptyDay ? QDate() : edit->date();
}

} // namespace

TF_RRastreioLote::TF_RRastreioLote(TGlobal_Library &library, TF_PesquisaGlobal7 &search,
                                   TF_PesquisaGlobal7Report &multipleSearch, QWidget *parent)
    : TCF_Print_Form7(parent)
    , m_library(library)
    , m_search(search)
    , m_multipleSearch(multipleSearch)
    , m_report(std::make_unique<LotTraceReport>())
{
    setObjectName(QStringLiteral("F_RRastreioLote"));
    setWindowTitle(QStringLiteral("Rastreio de Lote"));
    // The controls have to exist before their signals are connected below.
    buildControls();
    connectGuarded(btnRastreabilidade, &QToolButton::clicked, this, &TF_RRastreioLote::btnRastreabilidadeClick);
    connectGuarded(btnProduto, &QToolButton::clicked, this, &TF_RRastreioLote::btnProdutoClick);
}

// Defined here, where LotTraceReport is a complete type, as the unique_ptr member needs it to
// delete the report.
TF_RRastreioLote::~TF_RRastreioLote() = default;

// Places the controls at fixed pixels: rows are 32 apart and a label sits 4 below the top of its
// field, as 27 against 23 for the company. A new row means moving those under it and the client
// height.
void TF_RRastreioLote::buildControls()
{
    setClientSize(QSize(626, 355));
    QWidget *body = clientArea();

    const auto searchButton = [&](const char *name, int x, int y) {
        auto *button = new QToolButton(body);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoRaise(true);
        // Without focus the button stays out of the tab order, and a click does not take the focus
        // from a field; the click handlers set it themselves.
        button->setFocusPolicy(Qt::NoFocus);
        button->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        button->setToolTip(QStringLiteral("Pesquisar (F3)"));
        button->setGeometry(x, y, 21, 21);
        return button;
    };
    const auto makeDate = [&](const char *name, int x, int y) {
        auto *edit = new DateEdit(body);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setUpAsFormField();
        edit->setGeometry(x, y, 105, 21);
        return edit;
    };

    addLabel(body, QStringLiteral("Empresa"), 24, 27);
    cmbEmpresa = new LookupComboBox(body);
    cmbEmpresa->setObjectName(QStringLiteral("cmbEmpresa"));
    cmbEmpresa->setGeometry(128, 23, 317, 21);

    addLabel(body, QStringLiteral("Rastreabilidade"), 24, 59);
    edtRastreabilidade = new QLineEdit(body);
    edtRastreabilidade->setObjectName(QStringLiteral("edtRastreabilidade"));
    edtRastreabilidade->setToolTip(QStringLiteral("Um ou mais códigos, separados por ponto e vírgula (F3 pesquisa)"));
    edtRastreabilidade->setGeometry(128, 55, 440, 21);
    btnRastreabilidade = searchButton("btnRastreabilidade", 570, 55);

    addLabel(body, QStringLiteral("SIF"), 24, 91);
    edtSif = new TNumEdit(body);
    edtSif->setObjectName(QStringLiteral("edtSif"));
    edtSif->setDecimals(0);
    edtSif->setNumberAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtSif->setGeometry(128, 87, 75, 21);

    addLabel(body, QStringLiteral("Produto"), 24, 123);
    edtProduto = new QLineEdit(body);
    edtProduto->setObjectName(QStringLiteral("edtProduto"));
    edtProduto->setToolTip(QStringLiteral("Código do produto (F3 pesquisa)"));
    edtProduto->setGeometry(128, 119, 105, 21);
    btnProduto = searchButton("btnProduto", 235, 119);

    addLabel(body, QStringLiteral("Abate"), 24, 155);
    edtAbateInicial = makeDate("edtAbateInicial", 128, 151);
    edtAbateFinal = makeDate("edtAbateFinal", 240, 151);
    addLabel(body, QStringLiteral("Produção"), 24, 187);
    edtProducaoInicial = makeDate("edtProducaoInicial", 128, 183);
    edtProducaoFinal = makeDate("edtProducaoFinal", 240, 183);
    addLabel(body, QStringLiteral("Faturamento"), 24, 219);
    edtFaturamentoInicial = makeDate("edtFaturamentoInicial", 128, 215);
    edtFaturamentoFinal = makeDate("edtFaturamentoFinal", 240, 215);
    auto *history = addLabel(body, QStringLiteral("vazio: todo o histórico"), 352, 219);
    history->setStyleSheet(QStringLiteral("color: gray"));

    ckbSomenteValidos = new QCheckBox(QStringLiteral("Somente produtos dentro da validade"), body);
    ckbSomenteValidos->setObjectName(QStringLiteral("ckbSomenteValidos"));
    ckbSomenteValidos->move(128, 251);
    ckbSomenteValidos->adjustSize();
    ckbNovaPaginaCliente = new QCheckBox(QStringLiteral("Gera uma nova página para cada cliente"), body);
    ckbNovaPaginaCliente->setObjectName(QStringLiteral("ckbNovaPaginaCliente"));
    ckbNovaPaginaCliente->move(128, 279);
    ckbNovaPaginaCliente->adjustSize();

    QWidget *order[] = {cmbEmpresa, edtRastreabilidade, edtSif, edtProduto, edtAbateInicial, edtAbateFinal,
                        edtProducaoInicial, edtProducaoFinal, edtFaturamentoInicial, edtFaturamentoFinal,
                        ckbSomenteValidos, ckbNovaPaginaCliente};
    // Each call links one pair, so the chain has to be built from front to back: company to codes,
    // codes to SIF, and so on.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Only stores the values; FormShow() applies them, as the company list has no rows before that.
// Call it before the form is shown.
void TF_RRastreioLote::preset(double company, const QString &code)
{
    m_presetCompany = company;
    m_presetCode = code;
}

void TF_RRastreioLote::openOn(TGlobal_Library &library, TF_PesquisaGlobal7 &search,
                              TF_PesquisaGlobal7Report &multipleSearch, QWidget *parent, double company,
                              const QString &code)
{
    // The form lives on the stack: exec() blocks until it is closed, and its rows and report go
    // with it.
    TF_RRastreioLote form(library, search, multipleSearch, parent);
    form.preset(company, code);
    form.exec();
}

void TF_RRastreioLote::showEvent(QShowEvent *event)
{
    TCF_Print_Form7::showEvent(event);
    // Spontaneous events come from the window system, for instance on restoring a minimized
    // window. Skipping them keeps what the user has already typed or chosen.
    if (!event->spontaneous())
        guarded(this, [this] { FormShow(); });
}

void TF_RRastreioLote::FormShow()
{
    DatabaseConnection &connection = m_library.DBXConnection();
    m_empresas.close();
    m_empresas = CompanyQueries::companies(connection);
    // The rows go in before the key, so that the key has a row to select. Without a preset company
    // the session's current one is chosen.
    cmbEmpresa->setRows(m_empresas, QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("RAZAO_SOCIAL"));
    cmbEmpresa->setKeyValue(m_presetCompany.isValid() ? m_presetCompany : GetEmpresaAtual(connection));
    if (!m_presetCode.isEmpty()) {
        edtRastreabilidade->setText(m_presetCode);
        edtRastreabilidade->setFocus(Qt::OtherFocusReason);
    }
}

bool TF_RRastreioLote::eventFilter(QObject *watched, QEvent *event)
{
    // F3 acts as a click on the field's button, so both ways run the same guarded handler.
    // Returning true ends the key's handling here; other keys and fields go on to the base form.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3 && isVisible()) {
        if (watched == edtRastreabilidade) {
            btnRastreabilidade->click();
            return true;
        }
        if (watched == edtProduto) {
            btnProduto->click();
            return true;
        }
    }
    return TCF_Print_Form7::eventFilter(watched, event);
}

double TF_RRastreioLote::companyKey() const
{
    // A key that is no number turns into 0, which ValidaEmpresa() then checks like any other
    // company.
    return cmbEmpresa->keyValue().toDouble();
}

QString TF_RRastreioLote::companyText() const
{
    return cmbEmpresa->currentText();
}

// Asks the same permission as LotTraceQuery, but before the query starts and with the company
// field at hand for the refusal.
void TF_RRastreioLote::ValidaEmpresa()
{
    if (!CompanyQueries::companyAllowed(m_library.DBXConnection(), companyKey()))
        refuse(QStringLiteral("Atenção! Informe uma Empresa que o usuário pode usar."), false, cmbEmpresa);
}

void TF_RRastreioLote::checkRange(DateEdit *from, DateEdit *to)
{
    const QDate first = dateOf(from);
    const QDate last = dateOf(to);
    // Compares only when both ends are filled; the same day twice is a valid range of one day.
    if (first.isValid() && last.isValid() && first > last)
        refuse(QStringLiteral("Atenção! A Data Final não pode ser menor que a Data Inicial."), false, to);
}

// Separators are semicolon, comma and line breaks, the last for pasted lists. "A1; B2,,A1" gives
// A1 and B2: blanks are trimmed, empty parts dropped and repeats skipped, with the first order
// kept. The comparison is case-sensitive.
QStringList TF_RRastreioLote::splitCodes(const QString &typed)
{
    static const QRegularExpression separators(QStringLiteral("[;,\\r\\n]"));
    QStringList codes;
    for (const QString &part : typed.split(separators, Qt::SkipEmptyParts)) {
        const QString code = part.trimmed();
        if (!code.isEmpty() && !codes.contains(code))
            codes.append(code);
    }
    return codes;
}

// Reads the fields in the order they are checked: first what the form can judge alone, then the
// company, which needs the database. The day of reference is left unset for B_VisualizaClick() to
// fill in.
LotTraceCriteria TF_RRastreioLote::criteria()
{
    LotTraceCriteria criteria;
    criteria.codes = splitCodes(edtRastreabilidade->text());
    criteria.slaughterFrom = dateOf(edtAbateInicial);
    criteria.slaughterTo = dateOf(edtAbateFinal);
    criteria.productionFrom = dateOf(edtProducaoInicial);
    criteria.productionTo = dateOf(edtProducaoFinal);
    // A billing window, SIF or product alone is not enough, as the candidate search starts from
    // codes, slaughter days or production days.
    if (criteria.codes.isEmpty() && !criteria.hasSlaughterWindow() && !criteria.hasProductionWindow())
        refuse(QStringLiteral("Atenção! Informe a Rastreabilidade, o período de Abate ou o período de Produção."),
               false, edtRastreabilidade);
    for (const QString &code : std::as_const(criteria.codes)) {
        const QString refused = LotCode::refusal(code);
        if (!refused.isEmpty())
            refuse(refused, false, edtRastreabilidade);
    }
    checkRange(edtAbateInicial, edtAbateFinal);
    checkRange(edtProducaoInicial, edtProducaoFinal);
    checkRange(edtFaturamentoInicial, edtFaturamentoFinal);
    ValidaEmpresa();
    // Converted only after ValidaEmpresa() has checked the same key.
    criteria.company = int(companyKey());
    criteria.sif = int(edtSif->value());
    criteria.product = edtProduto->text().trimmed();
    criteria.billingFrom = dateOf(edtFaturamentoInicial);
    criteria.billingTo = dateOf(edtFaturamentoFinal);
    criteria.unexpiredOnly = ckbSomenteValidos->isChecked();
    return criteria;
}

void TF_RRastreioLote::btnRastreabilidadeClick()
{
    // The code search depends on just the company and the billing window, so only these are
    // checked; the other criteria may still be incomplete.
    checkRange(edtFaturamentoInicial, edtFaturamentoFinal);
    ValidaEmpresa();
    edtRastreabilidade->setFocus(Qt::OtherFocusReason);
    QDate from = dateOf(edtFaturamentoInicial);
    QDate to = dateOf(edtFaturamentoFinal);
    if (!from.isValid() && !to.isValid()) {
        // No billing window typed: what was shipped in the last twelve months.
        to = GetDataHoraServidor(m_library.DBXConnection()).date();
        // addMonths() keeps to real days: from 29 February 2024 it goes back to 28 February 2023.
        from = to.addMonths(-12);
    }
    // The search form belongs to the caller and is reused, so its parameters are cleared before
    // the new ones are set.
    m_multipleSearch.LimparParametros();
    m_multipleSearch.parametrosPesquisa.Sql = LotTraceSearches::codes(m_library.DBXConnection(), companyKey(), from, to);
    m_multipleSearch.parametrosPesquisa.utilizaMultiplasSelecao = true;
    m_multipleSearch.ResultField = 0;
    const std::optional<QStringList> chosen = m_multipleSearch.Open();
    // A cancelled dialog and an empty choice both leave the typed codes as they were.
    if (!chosen || chosen->isEmpty())
        return;
    // The choice is added to what was typed, not put in its place: "A; B" with B and C chosen
    // becomes "A; B; C". The "; " written back is split and trimmed again by splitCodes().
    QStringList codes = splitCodes(edtRastreabilidade->text());
    for (const QString &code : *chosen) {
        if (!codes.contains(code))
            codes.append(code);
    }
    edtRastreabilidade->setText(codes.join(QStringLiteral("; ")));
}

void TF_RRastreioLote::btnProdutoClick()
{
    edtProduto->setFocus(Qt::OtherFocusReason);
    const QVariant chosen = m_search.Open(LotTraceSearches::products(m_library.DBXConnection()), 1, 2, 3,
                                          pgWordSearch, QString());
    // Unlike the codes, a chosen product replaces the text, since the criteria take a single one.
    // A null result leaves it alone.
    if (!chosen.isNull())
        edtProduto->setText(chosen.toString());
}

void TF_RRastreioLote::B_ImprimeClick(QObject *Sender)
{
    // Both buttons run one handler, which tells them apart by the sender.
    B_VisualizaClick(Sender);
}

void TF_RRastreioLote::B_VisualizaClick(QObject *Sender)
{
    TCF_Print_Form7::B_VisualizaClick(Sender);
    // Checked before the old rows are closed and before the transaction opens, so the checks do
    // not hold a snapshot.
    LotTraceCriteria chosen = criteria();
    m_relatorio.close();
    // The server's day, the lines and the user read one snapshot, committed
    // before any page is laid out.
    DatabaseConnection &connection = m_library.DBXConnection();
    QString user;
    SessionTransaction::run(connection, SessionTransaction::Snapshot::Shared, [&] {
        // Set before open(), which then uses this day instead of asking the server itself. The
        // lines and the captions built from the same criteria therefore agree on the day, even
        // around midnight.
        chosen.today = GetDataHoraServidor(connection).date();
        m_relatorio = LotTraceQuery::open(connection, chosen);
        user = GetUsuarioBanco(connection);
    });
    // The adapters form a chain of references: rows reads queryRows, which reads m_relatorio. All
    // three have to stay alive and unchanged while the report is produced.
    const MemoryDataSetRows queryRows(m_relatorio);
    const LotTraceRows rows(queryRows);
    // Comes before ShowReport(), since m_report is reused and would otherwise still hold the
    // captions and paging of the run before.
    m_report->prepare(companyText(), LotTraceCaptions::criteria(chosen), user, ckbNovaPaginaCliente->isChecked());
    PreviewDocument document;
    document.fileBaseName = LotTraceCaptions::fileBaseName(chosen);
    document.table = LotTraceTable::layout();
    // The first argument is true for the preview button and false for the print button, the only
    // point here where the two differ.
    ShowReport(Sender == B_Visualiza, m_report->report(), rows, document, connection);
}

} // namespace r209
