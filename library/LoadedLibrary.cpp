#include "library/LoadedLibrary.h"

#include "library/ClockCheck.h"
#include "library/ConnectionText.h"
#include "controls/ApplicationObject.h"
#include "lookup/TF_PesquisaGlobal7.h"
#include "lookup/TF_PesquisaGlobal7Report.h"
#include "reports/lottrace/LotCode.h"
#include "reports/lottrace/form/TF_RRastreioLote.h"
#include "reports/r209/form/TF_RRastreabilidadeExpedicao.h"
#include "base/Error.h"
#include "base/EscapedText.h"
#include "erpdb/PostgresConnectionText.h"
#include "base/FormatSettings.h"
#include "session/NotificationLog.h"
#include "session/QtMessageLog.h"
#include "session/SessionQueries.h"
#include "session/TGlobal_Library.h"

#include <QApplication>
#include <QMessageBox>

namespace r209 {

LoadedLibrary *LoadedLibrary::s_instance = nullptr;
QString LoadedLibrary::s_loadError;

void LoadedLibrary::load()
{
    if (s_instance)
        return;
    // Everything is built first and published last: a failure part way
    // leaves no instance behind, only the message every entry point reports.
    LoadedLibrary *library = nullptr;
    try {
        // Qt's messages, from the application object's start on, go to the
        // log beside the host's program, not to the host's stderr.
        QtMessageLog::install(NotificationLog());
        library = new LoadedLibrary;
        if (!QCoreApplication::instance()) {
            // Checked before it is made: Qt would abort the host's whole
            // process on a display it cannot open.
            library->m_ownApplication = ApplicationObject::newForWindows("Z83164_AV2105");
        } else if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
            throw Error(QStringLiteral("O programa hospedeiro não tem uma aplicação com janelas."));
        }
        library->Global_Library = new TGlobal_Library;
        library->F_PesquisaGlobal7 = new TF_PesquisaGlobal7(library->Global_Library);
        library->F_PesquisaGlobal7Report = new TF_PesquisaGlobal7Report(library->Global_Library);
        FormatSettings::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
        s_loadError.clear();
        s_instance = library;
        return;
    } catch (const Error &error) {
        s_loadError = error.message();
    } catch (const std::exception &error) {
        s_loadError = QString::fromUtf8(error.what());
    } catch (...) {
        s_loadError = QStringLiteral("Erro desconhecido ao carregar a biblioteca.");
    }
    delete library;
}

void LoadedLibrary::unload()
{
    delete std::exchange(s_instance, nullptr);
    QtMessageLog::restore();
}

void LoadedLibrary::libExit()
{
    if (s_instance)
        s_instance->exit();
    QtMessageLog::restore();
}

void LoadedLibrary::leaveAtProcessExit()
{
    // Qt's own static objects are already gone when a loaded library is
    // finalised at exit: destroying widgets or the application object then
    // would touch them. The process is ending; only the host's message
    // handler is given back.
    s_instance = nullptr;
    QtMessageLog::restore();
}

LoadedLibrary::~LoadedLibrary()
{
    // Widgets may only be destroyed while an application object exists: a
    // host that destroyed its own before unloading us leaves them to the
    // process's end.
    if (QApplication::instance())
        exit();
    delete m_ownApplication;
}

LoadedLibrary &LoadedLibrary::instance()
{
    if (!s_instance)
        throw Error(s_loadError.isEmpty() ? QStringLiteral("Biblioteca não carregada.") : s_loadError);
    if (s_instance->m_exited)
        throw Error(QStringLiteral("A biblioteca já foi finalizada (LibExit)."));
    return *s_instance;
}

TGlobal_Library &LoadedLibrary::globalLibrary()
{
    return *Global_Library;
}

void LoadedLibrary::connect(QByteArrayView connectionText)
{
    const ConnectionText text = ConnectionText::parse(connectionText);
    DatabaseConnection &connection = Global_Library->DBXConnection();
    // Qt names files in UTF-8 only: a folder named otherwise would be another
    // folder. Refused, it leaves no database named, as any failed connect
    // does; a server's text may hold a password and is not repeated.
    const QByteArray server = text.bytes(ConnectionText::ServerName);
    const bool utf8 = EscapedText::isUtf8(server);
    connection.setParam(ConnectionParams::Database, utf8 ? QString::fromUtf8(server) : QString());
    if (!utf8) {
        if (PostgresConnectionText::namesServer(QString::fromUtf8(server)))
            throw Error(QStringLiteral("SERVER NAME não está em UTF-8 (use um texto de conexão em UTF-8)."));
        throw Error(QStringLiteral("SERVER NAME não está em UTF-8: %1 (use um nome de pasta em UTF-8).")
                        .arg(EscapedText::ofBytes(server)));
    }
    connection.setParam(ConnectionParams::UserName, text.value(ConnectionText::UserName));
    connection.setParam(ConnectionParams::Password, text.value(ConnectionText::Password));
    connection.setParam(ConnectionParams::DefaultCompany, text.value(ConnectionText::DefaultCompany));
    connection.open();
}

void LoadedLibrary::setEmpresa(double codigoEmpresa)
{
    Global_Library->SetEmpresa(codigoEmpresa);
}

void LoadedLibrary::launchReport(bool modal)
{
    auto form = std::make_unique<TF_RRastreabilidadeExpedicao>(*Global_Library, *F_PesquisaGlobal7);
    form->setLotTraceOpener({[this](QWidget *parent, double company, const QString &code) { openLotTrace(parent, company, code); },
                             &LotCode::refusal});
    F_RRastreabilidadeExpedicao = form.get();
    launch(std::move(form), modal);
}

void LoadedLibrary::launchLotTrace(bool modal)
{
    launch(std::make_unique<TF_RRastreioLote>(*Global_Library, *F_PesquisaGlobal7, *F_PesquisaGlobal7Report), modal);
}

void LoadedLibrary::openLotTrace(QWidget *parent, double company, const QString &code)
{
    TF_RRastreioLote::openOn(*Global_Library, *F_PesquisaGlobal7, *F_PesquisaGlobal7Report, parent, company, code);
}

void LoadedLibrary::launch(std::unique_ptr<QDialog> form, bool modal)
{
    DatabaseConnection &connection = Global_Library->DBXConnection();
    const QDateTime server = GetDataHoraServidor(connection);
    const QDateTime local = QDateTime::currentDateTime();
    if (!modal) {
        // Closing a modeless form only hides it; it lives until unload.
        form->show();
        m_modelessForms.append(form.release());
        return;
    }
    if (serverClockTooFarApart(server, local)) {
        QMessageBox::warning(nullptr, QStringLiteral("Aviso"), ClockMessage);
        return;
    }
    form->exec();
}

void LoadedLibrary::exit()
{
    // Modeless report forms still open refer to the search dialog and the
    // data module: they go first.
    const QList<QPointer<QDialog>> forms = std::exchange(m_modelessForms, {});
    for (const QPointer<QDialog> &form : forms) {
        if (form) {
            form->close();
            delete form.data();
        }
    }
    if (auto *dialog = std::exchange(F_PesquisaGlobal7, nullptr))
        delete dialog;
    if (auto *dialog = std::exchange(F_PesquisaGlobal7Report, nullptr))
        delete dialog;
    if (auto *module = std::exchange(Global_Library, nullptr))
        delete module;
    m_exited = true;
    QtMessageLog::restore();
}

} // namespace r209
