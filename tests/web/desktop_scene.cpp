// Paints a state's scene exactly as the desktop window paints it, for the
// browser tests to compare the page's canvas with.
//
//   kullerfeld-desktop-scene RATIO WIDTH HEIGHT OUT.rgba < SCRIPT
//
// SCRIPT is a replay script (the tests give `set` lines for the shapes);
// the scene of the state after it is painted on WIDTH x HEIGHT pixels at
// device pixel ratio RATIO, with the desktop's obstacle outline colour, and
// written as raw RGBA bytes, row by row.

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <iostream>
#include <sstream>

#include "scene_painter.h"
#include "script/script.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 5) {
        std::cerr << "usage: kullerfeld-desktop-scene RATIO WIDTH HEIGHT OUT.rgba < SCRIPT\n";
        return 2;
    }
    const double ratio = std::atof(argv[1]);
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);

    kullerfeld::replay::Session session;
    std::string line;
    for (std::uint64_t number = 1; std::getline(std::cin, line); ++number) {
        std::ostringstream out, err;
        if (session.line(line, number, out, err) != kullerfeld::replay::Completed) {
            std::cerr << err.str();
            return 2;
        }
    }
    QImage image(qRound(width * ratio), qRound(height * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    kullerfeld::qt::paintScene(painter, kullerfeld::drawing::Scene::of(session.state()),
                                  QApplication::palette().color(QPalette::WindowText), ratio,
                                  QRect(0, 0, width, height));
    painter.end();
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    QFile out(QString::fromLocal8Bit(argv[4]));
    if (!out.open(QIODevice::WriteOnly)) return 1;
    for (int y = 0; y < rgba.height(); ++y) {
        out.write(reinterpret_cast<const char*>(rgba.constScanLine(y)), qsizetype(rgba.width()) * 4);
    }
    return 0;
}
