#include "toolkit.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>

namespace kullerfeld::qt {

const command_line::ToolkitOptions& toolkitOptions() {
    static const command_line::ToolkitOptions options{
        {"platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger", "qwindowgeometry",
         "qwindowicon", "qwindowtitle", "session", "display", "geometry", "style", "stylesheet"},
        {"reverse", "widgetcount"}};
    return options;
}

void prepareToolkit() {
    // Wayland shells find the window's icon and name through this.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.kullerfeld.Kullerfeld"));

    // On X11 Qt hands each repaint to the server through shared memory and
    // then waits for the server's completion event, which wakes its event
    // reader thread and the main thread for every frame. Kullerfeld repaints
    // a few small rectangles 60 times a second; sent through the socket they
    // cost less than half the processor time (measured by make bench). A
    // user's own setting of the variable wins.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}

}  // namespace kullerfeld::qt
