#pragma once

#include <QString>

// The plug-in loaded with dlopen and its six entry points, as a host sees them.
class PluginHost
{
public:
    PluginHost();
    ~PluginHost();
    PluginHost(const PluginHost &) = delete;
    PluginHost &operator=(const PluginHost &) = delete;

    bool isLoaded() const { return m_handle != nullptr; }
    QString loadError() const { return m_loadError; }
    QString lastError() const;
    // A report launch by the entry point's name.
    int launch(const QString &entryPoint, int modal) const;

    int (*DBSyncXE)(const char *) = nullptr;
    int (*SetEmpresa)(double) = nullptr;
    int (*Ex_F_RRastreabilidadeExpedicao)(int) = nullptr;
    int (*Ex_F_RRastreioLote)(int) = nullptr;
    void (*LibExit)() = nullptr;
    const char *(*LibLastError)() = nullptr;

private:
    void *m_handle = nullptr;
    QString m_loadError;
};
