#pragma once

class QApplication;
class QGuiApplication;

namespace r209 {

// The Qt application object our programs make when nobody made one yet:
// checked before it is made, since Qt aborts the whole process when its
// platform cannot start. The caller owns the object; Qt keeps the argument
// list it was given for the object's whole life, so that list lives here.
class ApplicationObject
{
public:
    // A widget application on the platform WindowPlatform::choose() finds;
    // throws r209::Error (one Portuguese line) when no window can open.
    // `program` is the application's name. Qt's own texts come in Portuguese.
    static QApplication *newForWindows(const char *program);
    // A GUI application on the offscreen platform, whatever the environment
    // says: fonts, images and PDF pages for work that opens no window.
    static QGuiApplication *newOffscreen(const char *program);
};

} // namespace r209
