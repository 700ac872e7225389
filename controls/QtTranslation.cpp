#include "controls/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace r209 {

bool QtTranslation::install(QCoreApplication &application)
{
    auto *translator = new QTranslator(&application);
    // "qt" pulls in the module catalogues (qtbase_pt_BR and the others).
    if (!translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace r209
