/*
 * Loads the plug-in at R209_PLUGIN for the object's lifetime and resolves its entry points into
 * public function pointers. After a failed load they all stay null, so check isLoaded() before
 * calling through one.
 */
#include "PluginHost.h"

#include <dlfcn.h>

PluginHost::PluginHost()
{
    m_handle = dlopen(R209_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        m_loadError = QString::fromLocal8Bit(dlerror());
        return;
    }
    DBSyncXE = reinterpret_cast<decltype(DBSyncXE)>(dlsym(m_handle, "DBSyncXE"));
    SetEmpresa = reinterpret_cast<decltype(SetEmpresa)>(dlsym(m_handle, "SetEmpresa"));
    Ex_F_RRastreabilidadeExpedicao =
        reinterpret_cast<decltype(Ex_F_RRastreabilidadeExpedicao)>(dlsym(m_handle, "Ex_F_RRastreabilidadeExpedicao"));
    Ex_F_RRastreioLote = reinterpret_cast<decltype(Ex_F_RRastreioLote)>(dlsym(m_handle, "Ex_F_RRastreioLote"));
    LibExit = reinterpret_cast<decltype(LibExit)>(dlsym(m_handle, "LibExit"));
    LibLastError = reinterpret_cast<decltype(LibLastError)>(dlsym(m_handle, "LibLastError"));
}

PluginHost::~PluginHost()
{
    if (m_handle)
        dlclose(m_handle);
}

QString PluginHost::lastError() const
{
    // fromUtf8 copies the text, so the result can still be read after the plug-in is unloaded.
    return LibLastError ? QString::fromUtf8(LibLastError()) : QString();
}

int PluginHost::launch(const QString &entryPoint, int modal) const
{
    // Names other than Ex_F_RRastreioLote, misspelt ones too, select
    // Ex_F_RRastreabilidadeExpedicao.
    const auto call = entryPoint == QLatin1String("Ex_F_RRastreioLote") ? Ex_F_RRastreioLote : Ex_F_RRastreabilidadeExpedicao;
    return call ? call(modal) : -1;
}
