#pragma once

#include <QByteArrayView>
#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

class QApplication;
class QDialog;
class QWidget;

namespace r209 {

class TF_PesquisaGlobal7;
class TF_PesquisaGlobal7Report;
class TF_RRastreabilidadeExpedicao;
class TGlobal_Library;

// Everything the library keeps from load to unload: its own application
// object when the host has none, the data module, the two search dialogs and
// the report forms of modeless launches.
class LoadedLibrary
{
public:
    // The library's start-up, run by the first entry point a host calls
    // (nothing when started already). A failure (no display, a host without
    // a widget application) is kept and reported by the entry point instead
    // of aborting the host.
    static void load();
    // Unload: destroys what is still alive, our application object last.
    static void unload();
    // The library finalised while the process exits, after Qt's own static
    // objects are gone: nothing is destroyed, the host's message handler is
    // given back.
    static void leaveAtProcessExit();
    // LibExit: the instance's exit(), and the host's message handler back.
    static void libExit();
    // The loaded library; throws r209::Error when load failed or LibExit ran.
    static LoadedLibrary &instance();
    static LoadedLibrary *loaded() { return s_instance; }

    TGlobal_Library &globalLibrary();

    void connect(QByteArrayView connectionText);
    void setEmpresa(double codigoEmpresa);
    // Ex_F_RRastreabilidadeExpedicao and Ex_F_RRastreioLote.
    void launchReport(bool modal);
    void launchLotTrace(bool modal);
    // Destroys the dialogs and the data module; a second call finds nothing.
    void exit();

    static inline const QString ClockMessage =
        QStringLiteral("Data/hora do servidor é muito diferente do computador local.");

private:
    LoadedLibrary() = default;
    ~LoadedLibrary();

    // A new report form: modeless, shown and kept until unload; modal,
    // shown only when the clocks agree and gone when the call returns.
    void launch(std::unique_ptr<QDialog> form, bool modal);
    // Opens the lot trace over `parent` (R209's preview).
    void openLotTrace(QWidget *parent, double company, const QString &code);

    static LoadedLibrary *s_instance;
    static QString s_loadError;

    QApplication *m_ownApplication = nullptr;
    TGlobal_Library *Global_Library = nullptr;
    TF_PesquisaGlobal7 *F_PesquisaGlobal7 = nullptr;
    TF_PesquisaGlobal7Report *F_PesquisaGlobal7Report = nullptr;
    // The report form launched last: null once it is gone (a modal one when
    // its call returns), never a freed form.
    QPointer<TF_RRastreabilidadeExpedicao> F_RRastreabilidadeExpedicao;
    QList<QPointer<QDialog>> m_modelessForms;
    bool m_exited = false;
};

} // namespace r209
