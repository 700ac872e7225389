#pragma once

#include <QProcessEnvironment>
#include <QStringList>

// The environment a child process is started in when the test wants a given
// display situation: "NAME=value" sets a variable, "NAME=" removes it.
QProcessEnvironment environmentWith(const QStringList &changes);

// No variable that would tell Qt where a display is: combined with one more
// setting it gives each display that cannot open.
extern const QStringList NoDisplayAtAll;
