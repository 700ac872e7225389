#pragma once

#include <QString>

class QWidget;

// Grabs a picture of `widget` and returns whether it holds any pixels. When
// the environment variable R209_TEST_PICTURES names a folder, the picture is
// also saved there as `name`.png (and the result says whether that worked),
// so that a developer can look at the windows the tests drive; otherwise
// nothing is written.
bool savePicture(QWidget *widget, const QString &name);
