#include "window_icon.h"

#include <QPainter>
#include <QVector>

#include "playfield/design.h"

namespace kullerfeld::shell {

namespace {

// The sixteen colours of the classic palette, in their usual order.
QVector<QRgb> sixteenColours() {
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

}  // namespace

QImage windowIconImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(qRgb(255, 255, 255));
    QPainter p(&image);
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(Qt::black, 1));
    // The cross: a blue centre block with green, red, white and yellow arms.
    p.setBrush(QColor(0, 255, 0));
    p.drawRect(17, 2, 3, 9);    // upper arm
    p.setBrush(QColor(255, 0, 0));
    p.drawRect(17, 21, 3, 9);   // lower arm
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(4, 14, 8, 3);    // left arm
    p.setBrush(QColor(255, 255, 0));
    p.drawRect(25, 14, 6, 3);   // right arm
    p.setBrush(QColor(0, 0, 255));
    p.drawRect(12, 10, 13, 11);  // centre block
    // The ball above and to the left, on its way in.
    p.setBrush(QColor(0, 255, 255));
    p.drawEllipse(1, 1, 9, 9);
    p.end();
    return image.convertToFormat(QImage::Format_Indexed8, sixteenColours(), Qt::ThresholdDither);
}

QIcon windowIcon32() { return QIcon(QPixmap::fromImage(windowIconImage())); }

}  // namespace kullerfeld::shell
