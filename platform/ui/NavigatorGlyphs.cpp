#include "ui/NavigatorGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <set>

namespace {

QPolygonF Triangle(QPointF a, QPointF b, QPointF c)
{
    return QPolygonF({ a, b, c });
}

// Draws within the glyph's 16 by 16 device-independent pixels.
void PaintGlyph(QPainter& painter, TNavigateBtn button, const QColor& color)
{
    QPen stroke(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    switch (button) {
    case TNavigateBtn::nbFirst:
        painter.drawRect(QRectF(3, 3, 2, 10));
        painter.drawPolygon(Triangle({ 12, 3 }, { 12, 13 }, { 6, 8 }));
        break;
    case TNavigateBtn::nbPrior:
        painter.drawPolygon(Triangle({ 11, 3 }, { 11, 13 }, { 5, 8 }));
        break;
    case TNavigateBtn::nbNext:
        painter.drawPolygon(Triangle({ 5, 3 }, { 5, 13 }, { 11, 8 }));
        break;
    case TNavigateBtn::nbLast:
        painter.drawPolygon(Triangle({ 4, 3 }, { 4, 13 }, { 10, 8 }));
        painter.drawRect(QRectF(11, 3, 2, 10));
        break;
    case TNavigateBtn::nbInsert:
        painter.drawRect(QRectF(2, 7, 12, 2));
        painter.drawRect(QRectF(7, 2, 2, 12));
        break;
    case TNavigateBtn::nbDelete:
        painter.drawRect(QRectF(2, 7, 12, 2));
        break;
    case TNavigateBtn::nbEdit:
        painter.drawPolygon(Triangle({ 2, 12 }, { 14, 12 }, { 8, 4 }));
        break;
    case TNavigateBtn::nbPost:
        painter.setPen(stroke);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF({ { 3, 8.5 }, { 6.5, 12 }, { 13, 4.5 } }));
        break;
    case TNavigateBtn::nbCancel:
        painter.setPen(stroke);
        painter.drawLine(QPointF(4, 4), QPointF(12, 12));
        painter.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case TNavigateBtn::nbRefresh:
        // Clockwise from eleven o'clock round to nine, where the head points on upwards.
        painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::FlatCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(QRectF(3, 3, 10, 10), 120 * 16, -300 * 16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPolygon(Triangle({ 0.5, 8.5 }, { 5.5, 8.5 }, { 3, 5 }));
        break;
    }
}

QPixmap GlyphPixmap(TNavigateBtn button, const QColor& color, qreal devicePixelRatio)
{
    QPixmap pixmap(QSize(NavigatorGlyphSize, NavigatorGlyphSize) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintGlyph(painter, button, color);
    return pixmap;
}

} // namespace

QIcon NavigatorGlyph(TNavigateBtn button, const TGlyphColours& colours)
{
    QIcon icon;
    for (qreal ratio : std::set<qreal> { 1.0, 2.0, colours.PixelRatio }) {
        icon.addPixmap(GlyphPixmap(button, colours.Enabled, ratio), QIcon::Normal);
        icon.addPixmap(GlyphPixmap(button, colours.Disabled, ratio), QIcon::Disabled);
    }
    return icon;
}
