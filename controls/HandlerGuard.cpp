#include "controls/HandlerGuard.h"

#include "controls/PortugueseDialogTexts.h"
#include "controls/SilentAbort.h"
#include "base/Error.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace r209 {

void reportHandlerError(QWidget *parent, const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), message,
                    QMessageBox::Ok, parent);
    PortugueseDialogTexts::apply(box);
    box.exec();
}

namespace detail {

void reportCurrentException(QWidget *parent) noexcept
{
    // Showing the box runs a nested event loop; if that itself throws (it
    // should not) there is nothing better to do than to drop it.
    try {
        try {
            throw;
        } catch (const SilentAbort &) {
        } catch (const Error &e) {
            reportHandlerError(parent, e.message());
        } catch (const std::exception &e) {
            reportHandlerError(parent, QString::fromLocal8Bit(e.what()));
        } catch (...) {
            reportHandlerError(parent, QStringLiteral("Erro desconhecido."));
        }
    } catch (...) {
    }
}

} // namespace detail

} // namespace r209
