/*
 * Collects the report's parameters and runs it. Showing the form loads the companies and sets both
 * dates to the server's day; leaving a number field checks that the number exists, and F3 or the
 * button beside it opens a search. Printing and previewing share one handler, which validates,
 * reads the rows and session facts in one transaction and then passes them on with the report. The
 * report holds a reference to this form and to m_sessionFacts, so it sees the current controls and
 * the latest facts whenever it asks.
 */
#include "reports/r209/form/TF_RRastreabilidadeExpedicao.h"

#include "controls/DateEdit.h"
#include "controls/HandlerGuard.h"
#include "viewer/PreviewDataPoint.h"
#include "controls/TNumEdit.h"
#include "lookup/TF_PesquisaGlobal7.h"
#include "reports/r209/MemoryDataSetRows.h"
#include "reports/r209/R209Query.h"
#include "reports/r209/R209Report.h"
#include "reports/r209/R209Table.h"
#include "controls/LookupComboBox.h"
#include "base/Error.h"
#include "session/CompanyQueries.h"
#include "session/SessionQueries.h"
#include "session/SessionTransaction.h"
#include "session/TGlobal_Library.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace r209 {

namespace {

// The parent owns the label, so callers may ignore the result.
QLabel *addLabel(QWidget *parent, const QString &text, int x, int y)
{
    auto *label = new QLabel(text, parent);
    label->move(x, y);
    return label;
}

} // namespace

// The report is created before buildControls(), while the control pointers are still null, so its
// constructor must not call the form's accessors. The cast is needed here because R209FormFields
// is a private base, which make_unique could not convert to. m_sessionFacts is declared before
// m_report, so the facts exist before the callbacks refer to them and outlive the report.
TF_RRastreabilidadeExpedicao::TF_RRastreabilidadeExpedicao(TGlobal_Library &library, TF_PesquisaGlobal7 &search,
                                                           QWidget *parent)
    : TCF_Print_Form7(parent)
    , m_library(library)
    , m_search(search)
    , m_queries(library.DBXConnection())
    , m_report(std::make_unique<R209Report>(static_cast<const R209FormFields &>(*this),
                                            R209SessionServices::of(m_sessionFacts)))
{
    setObjectName(QStringLiteral("F_RRastreabilidadeExpedicao"));
    setWindowTitle(QStringLiteral("R209 - Rastreabilidade Expedição"));
    buildControls();
    connectHandlers();
}

// Defined here because the header only forward-declares R209Report, and the unique_ptr needs the
// complete type to delete it.
TF_RRastreabilidadeExpedicao::~TF_RRastreabilidadeExpedicao() = default;

// Must run before connectHandlers(), which connects the controls created here. They are children
// of the client area, which deletes them; the member pointers own nothing.
void TF_RRastreabilidadeExpedicao::buildControls()
{
    setClientSize(QSize(626, 267));
    QWidget *body = clientArea();

    addLabel(body, QStringLiteral("Empresa"), 24, 27);
    cmbEmpresa = new LookupComboBox(body);
    cmbEmpresa->setObjectName(QStringLiteral("cmbEmpresa"));
    cmbEmpresa->setGeometry(104, 23, 317, 21);

    addLabel(body, QStringLiteral("Faturamento"), 24, 59);
    const auto makeDate = [&](const char *name, int x) {
        auto *edit = new DateEdit(body);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setUpAsFormField();
        edit->setGeometry(x, 55, 105, 21);
        return edit;
    };
    edtDataInicial = makeDate("edtDataInicial", 104);
    edtDataFinal = makeDate("edtDataFinal", 216);

    // Builds one number field with its search button and indicator, and stores them through the
    // reference parameters in the form's members.
    const auto makeNumber = [&](const char *name, const char *buttonName, const char *labelName, int y,
                                TNumEdit *&edit, QToolButton *&button, QLabel *&indicator) {
        edit = new TNumEdit(body);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setDecimals(0);
        edit->setShowSeparator(true);
        edit->setNumberAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->setGeometry(104, y, 75, 21);
        button = new QToolButton(body);
        button->setObjectName(QString::fromLatin1(buttonName));
        button->setAutoRaise(true);
        // Keeps the button out of the tab order and leaves the focus where it is on a click; the
        // click handler moves it to the number field itself.
        button->setFocusPolicy(Qt::NoFocus);
        button->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        button->setGeometry(181, y, 21, 21);
        // The field starts without a number, which stands for no restriction, so the indicator
        // starts with the text for all.
        indicator = new QLabel(Todos, body);
        indicator->setObjectName(QString::fromLatin1(labelName));
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setPointSize(8);
        font.setBold(true);
        indicator->setFont(font);
        indicator->setStyleSheet(QStringLiteral("color: navy"));
        indicator->setGeometry(208, y + 3, 120, 16);
    };
    addLabel(body, QStringLiteral("Romaneio"), 24, 91);
    makeNumber("edtRomaneio", "btnRomaneio", "txtRomaneio", 87, edtRomaneio, btnRomaneio, txtRomaneio);
    addLabel(body, QStringLiteral("Pedido"), 24, 123);
    makeNumber("edtPedido", "btnPedido", "txtPedido", 119, edtPedido, btnPedido, txtPedido);

    ckbGeraUmaNovaPagina = new QCheckBox(QStringLiteral("Gera uma nova página para cada pedido"), body);
    ckbGeraUmaNovaPagina->setObjectName(QStringLiteral("ckbGeraUmaNovaPagina"));
    ckbGeraUmaNovaPagina->move(104, 155);
    ckbGeraUmaNovaPagina->adjustSize();

    // Each call places the second control after the first, so the calls have to follow the chain
    // from start to end.
    setTabOrder(cmbEmpresa, edtDataInicial);
    setTabOrder(edtDataInicial, edtDataFinal);
    setTabOrder(edtDataFinal, edtRomaneio);
    setTabOrder(edtRomaneio, edtPedido);
    setTabOrder(edtPedido, ckbGeraUmaNovaPagina);
}

void TF_RRastreabilidadeExpedicao::connectHandlers()
{
    connectGuarded(edtRomaneio, &TNumEdit::exited, this, &TF_RRastreabilidadeExpedicao::edtRomaneioExit);
    connectGuarded(edtPedido, &TNumEdit::exited, this, &TF_RRastreabilidadeExpedicao::edtPedidoExit);
    connectGuarded(edtRomaneio, &TNumEdit::keyDown, this, &TF_RRastreabilidadeExpedicao::edtRomaneioKeyDown);
    connectGuarded(edtPedido, &TNumEdit::keyDown, this, &TF_RRastreabilidadeExpedicao::edtPedidoKeyDown);
    connectGuarded(btnRomaneio, &QToolButton::clicked, this, &TF_RRastreabilidadeExpedicao::btnRomaneioClick);
    connectGuarded(btnPedido, &QToolButton::clicked, this, &TF_RRastreabilidadeExpedicao::btnPedidoClick);
}

void TF_RRastreabilidadeExpedicao::showEvent(QShowEvent *event)
{
    TCF_Print_Form7::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Skipping them keeps the company and dates the user has entered; a show by the
    // program resets them.
    if (!event->spontaneous())
        guarded(this, [this] { FormShow(); });
}

void TF_RRastreabilidadeExpedicao::FormShow()
{
    m_empresas.close();
    DatabaseConnection &connection = m_library.DBXConnection();
    QVariant company;
    QDate today;
    // The three reads share one transaction and go into variables first; the controls are filled
    // after it has ended, so no transaction stays open during work on the form.
    SessionTransaction::run(connection, SessionTransaction::Snapshot::Statement, [&] {
        m_empresas = CompanyQueries::companies(connection);
        company = GetEmpresaAtual(connection);
        // The day comes from the database server, so a wrong clock on the workstation doesn't
        // affect the default period.
        today = GetDataHoraServidor(connection).date();
    });
    cmbEmpresa->setRows(m_empresas, QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("RAZAO_SOCIAL"));
    cmbEmpresa->setKeyValue(company);
    edtDataInicial->setDate(today);
    edtDataFinal->setDate(today);
}

// Returns no result, so callers depend on refuse() not coming back: their next statements assume a
// valid period. Both dates are checked for presence before they are compared. Equal dates pass as
// a period of one day.
void TF_RRastreabilidadeExpedicao::ValidaDatas()
{
    // The comparison also catches a null QDate, which sorts before valid dates.
    if (edtDataInicial->date() <= DateEdit::EmptyDay)
        refuse(QStringLiteral("Atenção! Informe a Data Inicial do Faturamento."), false, edtDataInicial);
    if (edtDataFinal->date() <= DateEdit::EmptyDay)
        refuse(QStringLiteral("Atenção! Informe a Data Final do Faturamento."), false, edtDataFinal);
    if (edtDataInicial->date() > edtDataFinal->date())
        refuse(QStringLiteral("Atenção! A Data Final não pode ser menor que a Data Inicial."), false, edtDataFinal);
}

// The list holds only the companies the user may use, yet it keeps the
// session's company as its key when that one is not among them: nothing is
// read for a company the user may not use.
void TF_RRastreabilidadeExpedicao::ValidaEmpresa()
{
    // Asks the database at each request instead of searching the list, which was read when the
    // form was shown.
    if (!CompanyQueries::companyAllowed(m_library.DBXConnection(), companyKey()))
        refuse(QStringLiteral("Atenção! Informe uma Empresa que o usuário pode usar."), false, cmbEmpresa);
}

// With no company chosen the empty key converts to 0, and that is what the queries receive.
double TF_RRastreabilidadeExpedicao::companyKey() const
{
    return cmbEmpresa->keyValue().toDouble();
}

// The period is checked first, even when the field is empty, because the lookup for an order is
// limited to these dates.
void TF_RRastreabilidadeExpedicao::edtPedidoExit()
{
    ValidaDatas();
    // An emptied field becomes 0, the value for all orders, so the code below has one case to test
    // instead of two.
    if (edtPedido->text().isEmpty())
        edtPedido->setValue(0);
    if (edtPedido->value() == 0) {
        txtPedido->setText(Todos);
        return;
    }
    // The order must match the company, manifest and period together; a manifest of 0 is passed on
    // as it is. For an order that is found, the indicator is blanked, since the number now
    // restricts the report.
    if (!m_queries.orderExists(companyKey(), double(edtRomaneio->value()), edtDataInicial->date(),
                               edtDataFinal->date(), double(edtPedido->value())))
        refuse(QStringLiteral("ATENÇÃO! Pedido não localizado. Por favor verifique."), true, edtPedido);
    txtPedido->clear();
}

// Unlike the order field, this one doesn't check the period: manifestExists() takes only the
// company and the number.
void TF_RRastreabilidadeExpedicao::edtRomaneioExit()
{
    if (edtRomaneio->text().isEmpty())
        edtRomaneio->setValue(0);
    if (edtRomaneio->value() == 0) {
        txtRomaneio->setText(Todos);
        return;
    }
    if (!m_queries.manifestExists(companyKey(), double(edtRomaneio->value())))
        refuse(QStringLiteral("ATENÇÃO! Romaneio não localizado. Por favor verifique."), true, edtRomaneio);
    txtRomaneio->clear();
}

void TF_RRastreabilidadeExpedicao::edtRomaneioKeyDown(QKeyEvent *event)
{
    // Goes through click() so that the key takes the same connected path as the mouse, and does
    // nothing while the button is disabled.
    if (event->key() == Qt::Key_F3)
        btnRomaneio->click();
}

void TF_RRastreabilidadeExpedicao::edtPedidoKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F3)
        btnPedido->click();
}

// Period and company are checked before the search, which queries with both. The focus goes to the
// number field first, so a chosen number is checked by edtRomaneioExit() when the user leaves the
// field.
void TF_RRastreabilidadeExpedicao::btnRomaneioClick()
{
    ValidaDatas();
    ValidaEmpresa();
    edtRomaneio->setFocus(Qt::OtherFocusReason);
    const QVariant chosen =
        m_search.Open(m_queries.manifestSearch(companyKey(), edtDataInicial->date(), edtDataFinal->date()), 1, 1, 1,
                      pgWordSearch, QString());
    // A null result means nothing was chosen; the number already in the field then stays.
    if (!chosen.isNull())
        edtRomaneio->setValue(chosen.toDouble());
}

void TF_RRastreabilidadeExpedicao::btnPedidoClick()
{
    ValidaDatas();
    ValidaEmpresa();
    edtPedido->setFocus(Qt::OtherFocusReason);
    // The search is narrowed by the manifest currently entered, or gets 0 when there is none.
    const QVariant chosen = m_search.Open(m_queries.orderSearch(companyKey(), double(edtRomaneio->value()),
                                                                edtDataInicial->date(), edtDataFinal->date()),
                                          1, 1, 1, pgWordSearch, QString());
    if (!chosen.isNull())
        edtPedido->setValue(chosen.toDouble());
}

void TF_RRastreabilidadeExpedicao::B_ImprimeClick(QObject *Sender)
{
    // Both buttons run one handler, which tells them apart by the sender.
    B_VisualizaClick(Sender);
}

void TF_RRastreabilidadeExpedicao::B_VisualizaClick(QObject *Sender)
{
    TCF_Print_Form7::B_VisualizaClick(Sender);
    ValidaDatas();
    ValidaEmpresa();
    // Drops the previous rows before reading, so a read that fails doesn't leave them behind as if
    // they belonged to this request.
    m_relatorio.close();
    // The values are taken from the controls once, so the query, the file name and the lot trace
    // agree on the same company and period.
    R209Parameters parameters;
    parameters.codigoEmpresa = companyKey();
    parameters.dataInicial = edtDataInicial->date();
    parameters.dataFinal = edtDataFinal->date();
    parameters.sequencialPedido = double(edtPedido->value());
    parameters.sequencialRomaneio = double(edtRomaneio->value());
    // The rows, the user and (the first time) the logo read one snapshot,
    // committed before any page is laid out.
    DatabaseConnection &connection = m_library.DBXConnection();
    SessionTransaction::run(connection, SessionTransaction::Snapshot::Shared, [&] {
        m_relatorio = R209Query::open(connection, parameters);
        // Once the report has its logo the image is not fetched again, while the user is read for
        // each request.
        R209SessionServices::read(connection, m_sessionFacts, !m_report->logoLoaded());
    });
    const MemoryDataSetRows rows(m_relatorio);
    PreviewDocument document;
    document.fileBaseName = R209Table::fileBaseName(parameters.dataInicial, parameters.dataFinal);
    document.table = R209Table::layout();
    if (m_lotTraceOpener.open) {
        // Copied into the callback, so a trace started from the preview uses the company whose
        // rows are shown, even if another one has since been selected on the form. The callback
        // also holds this form, which must still exist when it runs.
        const double company = parameters.codigoEmpresa;
        document.contextActions = [this, company](const PreviewDataPoint &point, QWidget *window) {
            return previewActions(point, window, company);
        };
    }
    // True only for the preview button; another sender, such as the print button, gives false.
    ShowReport(Sender == B_Visualiza, m_report->ppRelatorio(), rows, document, connection);
}

QList<QAction *> TF_RRastreabilidadeExpedicao::previewActions(const PreviewDataPoint &point, QWidget *window,
                                                              double company)
{
    // The fields of the product line; the order's header has no lot.
    static const QStringList productLine{
        QStringLiteral("CODIGO_SIF"),   QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("DESCRICAO_PRODUTO"),
        QStringLiteral("DATA_ABATE"),   QStringLiteral("DATA_VALIDADE"),  QStringLiteral("DATA_PRODUCAO"),
        QStringLiteral("RASTREABILIDADE"), QStringLiteral("QUANTIDADE"),  QStringLiteral("PESO_LIQUIDO"),
        QStringLiteral("PESO_BRUTO")};
    // The opener is tested here as well because the method is public and can be called without the
    // check made before the preview. Field names are compared without regard to case.
    if (!m_lotTraceOpener.open || !productLine.contains(point.fieldName(), Qt::CaseInsensitive))
        return {};
    // Taken from the row under the pointer, whichever of its fields was hit: a click on the gross
    // weight traces that line's lot.
    const QString code = point.valueOf(QStringLiteral("RASTREABILIDADE")).toString();
    auto *trace = new QAction(QStringLiteral("Rastrear lote ..."), window);
    trace->setObjectName(QStringLiteral("RastrearLote1"));
    // A blank code is refused first, so the opener's own check receives only codes with visible
    // characters. Without such a check the text stays empty, which means the code can be traced.
    const QString refusal = code.trimmed().isEmpty() ? QStringLiteral("Esta linha não tem código de rastreabilidade.")
        : m_lotTraceOpener.refusal                   ? m_lotTraceOpener.refusal(code)
                                                     : QString();
    if (!refusal.isEmpty()) {
        // Offered, so the user sees why this line cannot be traced.
        trace->setEnabled(false);
        trace->setToolTip(refusal);
        trace->setStatusTip(refusal);
        return {trace};
    }
    trace->setToolTip(QStringLiteral("Clientes que receberam o lote %1").arg(code));
    // A copy of the function, so the action works without this form's member and isn't affected by
    // a later setLotTraceOpener().
    const auto open = m_lotTraceOpener.open;
    connectGuarded(trace, &QAction::triggered, window, [open, window, company, code] { open(window, company, code); });
    return {trace};
}

// This and the accessors below read the controls when the report asks, not the values stored in
// R209Parameters; an edit made between reading the rows and that moment would show in the report's
// captions.
QString TF_RRastreabilidadeExpedicao::companyText() const
{
    return cmbEmpresa->currentText();
}

QString TF_RRastreabilidadeExpedicao::initialDateText() const
{
    return edtDataInicial->text();
}

QString TF_RRastreabilidadeExpedicao::finalDateText() const
{
    return edtDataFinal->text();
}

double TF_RRastreabilidadeExpedicao::manifestValue() const
{
    return double(edtRomaneio->value());
}

// The text as displayed, with the thousands separator when there is one, whereas manifestValue()
// gives the bare number, with 0 for all.
QString TF_RRastreabilidadeExpedicao::manifestText() const
{
    return edtRomaneio->text();
}

double TF_RRastreabilidadeExpedicao::orderValue() const
{
    return double(edtPedido->value());
}

QString TF_RRastreabilidadeExpedicao::orderText() const
{
    return edtPedido->text();
}

// Not among the query parameters, since it changes how the pages break and not which rows are
// read.
bool TF_RRastreabilidadeExpedicao::newPagePerOrder() const
{
    return ckbGeraUmaNovaPagina->isChecked();
}

} // namespace r209
