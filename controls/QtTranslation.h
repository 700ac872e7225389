#pragma once

class QCoreApplication;

namespace r209 {

// Qt's own texts (standard buttons, file and print dialogs, the context menus
// of text boxes) in Brazilian Portuguese. Only for an application object our
// programs made: a translator is application-wide, and a host's application
// keeps the translators its host chose.
class QtTranslation
{
public:
    // Installs Qt's Brazilian Portuguese translation on `application`, which
    // owns it; false when the translation files are not installed.
    static bool install(QCoreApplication &application);
};

} // namespace r209
