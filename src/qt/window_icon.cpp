#include "window_icon.h"

#include <QPainter>
#include <QVector>

#include "playfield/design.h"

namespace kullerfeld::qt {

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

QImage recordingIconImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(Qt::black, 1));
    // A sheet of paper with its upper right corner folded over.
    p.setBrush(QColor(255, 255, 255));
    p.drawPolygon(QPolygon({QPoint(5, 1), QPoint(20, 1), QPoint(27, 8), QPoint(27, 31), QPoint(5, 31)}));
    p.setBrush(QColor(192, 192, 192));
    p.drawPolygon(QPolygon({QPoint(20, 1), QPoint(20, 8), QPoint(27, 8)}));
    // Two lines of script at the top, the ball, and the player's play mark.
    p.setPen(QPen(QColor(128, 128, 128), 1));
    p.drawLine(8, 5, 16, 5);
    p.drawLine(8, 8, 14, 8);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0, 255, 255));
    p.drawEllipse(8, 11, 7, 7);
    p.setBrush(QColor(0, 0, 255));
    p.drawPolygon(QPolygon({QPoint(13, 19), QPoint(13, 28), QPoint(22, 23)}));
    p.end();
    // The palette's colours only; what lies outside the sheet stays clear.
    QImage indexed = image.convertToFormat(QImage::Format_Indexed8, sixteenColours() << qRgba(0, 0, 0, 0),
                                           Qt::ThresholdDither | Qt::ThresholdAlphaDither);
    return indexed;
}

QIcon windowIcon32() { return QIcon(QPixmap::fromImage(windowIconImage())); }

QIcon recordingIcon32() { return QIcon(QPixmap::fromImage(recordingIconImage())); }

}  // namespace kullerfeld::qt
