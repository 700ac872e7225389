/*
 * Renders a widget to a pixmap and, when a folder is set in the environment, writes it there as
 * PNG.
 */
#include "WidgetPicture.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

bool savePicture(QWidget *widget, const QString &name)
{
    const QPixmap picture = widget->grab();
    if (picture.isNull())
        return false;
    const QString folder = qEnvironmentVariable("R209_TEST_PICTURES");
    if (folder.isEmpty())
        return true;
    // mkpath() also succeeds when the folder already exists.
    return QDir().mkpath(folder) && picture.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}
