// Kullerfeld: creates the window and runs the event loop.

#include <QApplication>

#include "form1.h"
#include "quit_on_signal.h"
#include "toolkit.h"

int main(int argc, char** argv) {
    kullerfeld::shell::prepareToolkit();
    QApplication app(argc, argv);
    kullerfeld::shell::Form1 form1;
    kullerfeld::shell::closeOnTerminationSignals(&form1);
    form1.show();
    return QApplication::exec();
}
