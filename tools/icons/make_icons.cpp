// Writes the application's icons for the hicolor theme, drawn by the same
// code as the window's own icon:  kullerfeld-icons OUTDIR
//   OUTDIR/hicolor/<n>x<n>/apps/io.github.kullerfeld.Kullerfeld.png, n = 32, 48, 64, 128

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "window_icon.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kullerfeld-icons OUTDIR\n");
        return 2;
    }
    for (int size : {32, 48, 64, 128}) {
        const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        if (!QDir().mkpath(dir)) return 1;
        const QString file = dir + QStringLiteral("/io.github.kullerfeld.Kullerfeld.png");
        if (!kullerfeld::shell::windowIconImage(size).save(file)) {
            std::fprintf(stderr, "kullerfeld-icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
