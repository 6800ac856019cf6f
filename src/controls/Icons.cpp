// Each picture is drawn on a 16-unit grid and scaled to the size it is shown at.
#include "controls/Icons.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <functional>
#include <map>

// The icon's pictures live in a static library: nothing would pull them into the program otherwise.
static void initProgramIconResource()
{
    // Q_INIT_RESOURCE is called from a function at global scope because the macro declares a
    // function in the global namespace, so it cannot be used inside velmaro.
    Q_INIT_RESOURCE(ProgramIcon);
}

namespace velmaro {

namespace {

using Drawing = std::function<void(QPainter &)>;

const QColor kRed(200, 30, 40);
const QColor kGreen(40, 150, 60);
const QColor kBlue(40, 90, 180);
const QColor kOutline(60, 60, 60);

// Draws the picture at whatever size is asked for, when it is first asked for: sharp at every
// scale, and nothing is drawn for a picture that is never shown.
class DrawnIconEngine : public QIconEngine {
public:
    // Keeps only the drawing callback; every pixmap comes from calling it on a fresh image, so the
    // engine needs no stored bitmaps.
    explicit DrawnIconEngine(Drawing draw) : m_draw(std::move(draw)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Asks for a pixmap at device pixels: a 16x16 rect on a screen with ratio 2 asks for
        // 32x32. Marking it with ratio 2 makes drawPixmap fit it back into the 16 logical pixels.
        // A painter with no device falls back to ratio 1.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap picture = pixmap(rect.size() * scale, mode, state);
        picture.setDevicePixelRatio(scale);
        painter->drawPixmap(rect, picture);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        // The cache key packs width into the high 32 bits, height shifted up by one, and a low bit
        // for the disabled look. For example, 32x32 disabled gives (32 << 32) | 64 | 1. The state,
        // and modes other than Disabled, share one entry because they draw alike.
        const quint64 key = (quint64(size.width()) << 32) | (quint64(size.height()) << 1) | (mode == QIcon::Disabled);
        if (const auto cached = m_cache.find(key); cached != m_cache.end())
            return cached->second;
        // Starts from a fully transparent premultiplied image, so only what the drawing paints is
        // opaque.
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Maps the 16-unit grid onto the whole image: for a 32x32 image each unit becomes 2
        // pixels, so pen widths and font pixel sizes scale too.
        painter.scale(size.width() / 16.0, size.height() / 16.0);
        m_draw(painter);
        // Ends painting before the pixels are read and rewritten for the disabled look, or stored.
        painter.end();
        if (mode == QIcon::Disabled)
            image = disabledLook(image);
        QPixmap picture = QPixmap::fromImage(image);
        // Each distinct size and look is drawn once and kept for the engine's lifetime; later
        // requests return the stored pixmap.
        m_cache.emplace(key, picture);
        return picture;
    }

    // Only sizes reported to Qt; pixmap() draws any size asked for, not just these.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(16, 16), QSize(32, 32), QSize(64, 64)}; }
    // The copy shares the drawing but starts with an empty cache, so it redraws on first use.
    QIconEngine *clone() const override { return new DrawnIconEngine(m_draw); }
    QString key() const override { return QStringLiteral("velmaro-drawn"); }

private:
    static QImage disabledLook(QImage image)
    {
        // Converts to straight (non-premultiplied) ARGB so that writing a halved alpha with qRgba
        // does not also need the colour channels rescaled.
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Lifts each pixel to a light grey between 128 (black) and 213 (white, 255 / 3 =
                // 85) and halves its opacity, e.g. alpha 255 becomes 127. Transparent pixels stay
                // transparent.
                const int grey = 128 + qGray(line[x]) / 3;
                line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) / 2);
            }
        }
        return image;
    }

    Drawing m_draw;
    // One entry per size and disabled flag asked for; entries are only ever added.
    std::map<quint64, QPixmap> m_cache;
};

QIcon drawIcon(const Drawing &draw)
{
    return QIcon(new DrawnIconEngine(draw));
}

QPen pen(const QColor &colour, double width = 1.0)
{
    // Round caps and joins keep short strokes and corners soft when scaled down to 16 pixels.
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPainterPath heartPath(double left, double top, double size)
{
    // The heart is laid out on its own 16-unit grid and scaled into a square of side size at
    // (left, top). For heartPath(0, 3, 11), s = 0.6875 and the bottom tip lands at (5.5, 12.97).
    const double s = size / 16.0;
    QPainterPath path;
    path.moveTo(left + 8 * s, top + 14.5 * s);
    path.cubicTo(left + 1 * s, top + 9 * s, left + 0.5 * s, top + 5 * s, left + 2.5 * s, top + 3 * s);
    // Four cubic curves run from the bottom tip up the left lobe to the notch at (8, 4.5), then
    // down the right lobe back to the tip.
    path.cubicTo(left + 4.5 * s, top + 1 * s, left + 7 * s, top + 2 * s, left + 8 * s, top + 4.5 * s);
    path.cubicTo(left + 9 * s, top + 2 * s, left + 11.5 * s, top + 1 * s, left + 13.5 * s, top + 3 * s);
    path.cubicTo(left + 15.5 * s, top + 5 * s, left + 15 * s, top + 9 * s, left + 8 * s, top + 14.5 * s);
    return path;
}

QPainterPath crossPath(double left, double top, double size)
{
    const double s = size / 16.0;
    QPainterPath path;
    path.addRect(left + 6 * s, top + 2 * s, 4 * s, 12 * s);
    path.addRect(left + 2 * s, top + 6 * s, 12 * s, 4 * s);
    // The two overlapping bars are merged into one outline, so a pen draws only the cross's edge
    // and not the inner square where the bars meet.
    return path.simplified();
}

void document(QPainter &p)
{
    QPainterPath page;
    page.moveTo(3.5, 1.5);
    page.lineTo(10, 1.5);
    page.lineTo(12.5, 4);
    page.lineTo(12.5, 14.5);
    page.lineTo(3.5, 14.5);
    page.closeSubpath();
    p.setPen(pen(kOutline));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setPen(pen(QColor(150, 150, 150), 0.8));
    // Three grey lines stand for the page's text.
    for (double y : {6.0, 8.5, 11.0})
        p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
}

void drawNewRecord(QPainter &p)
{
    document(p);
    // A sparkle in the corner: this one is new.
    p.setPen(pen(QColor(230, 170, 0), 1.4));
    p.drawLine(QPointF(12.5, 9), QPointF(12.5, 15));
    p.drawLine(QPointF(9.5, 12), QPointF(15.5, 12));
}

void drawBreedingTab(QPainter &p)
{
    p.setPen(pen(QColor(120, 20, 30), 0.8));
    p.setBrush(QColor(235, 110, 140));
    // Two hearts overlap: the pale one is drawn first so the red one, shifted right and down,
    // covers part of it.
    p.drawPath(heartPath(0, 3, 11));
    p.setBrush(kRed);
    p.drawPath(heartPath(5, 4, 11));
}

void drawMedicalTab(QPainter &p)
{
    p.setPen(pen(kOutline));
    p.setBrush(Qt::white);
    // A white card with a red cross inset by 2 units on every side of its 9-unit square.
    p.drawRoundedRect(QRectF(1.5, 3.5, 13, 10), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawPath(crossPath(3.5, 4.5, 9));
}

void drawPreferencesTab(QPainter &p)
{
    p.setPen(pen(kOutline, 0.8));
    p.setBrush(QColor(150, 160, 175));
    QPainterPath gear;
    // Eight teeth, one every 45 degrees. Each tooth is a 3x4 rectangle from 7.5 to 3.5 units above
    // the centre, rotated about (8, 8).
    for (int i = 0; i < 8; ++i) {
        QTransform turn;
        turn.translate(8, 8);
        turn.rotate(i * 45.0);
        gear.addPolygon(turn.map(QPolygonF(QRectF(-1.5, -7.5, 3, 4))));
    }
    // The body's radius of 5 reaches past each tooth's inner end at 3.5, so simplified() unions
    // teeth and body into one outline with no inner seams.
    gear.addEllipse(QPointF(8, 8), 5, 5);
    p.drawPath(gear.simplified());
    p.setBrush(Qt::white);
    // White hub drawn last, over the gear's fill.
    p.drawEllipse(QPointF(8, 8), 2, 2);
}

void drawPickListRow(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(4.5, 8), 2.5, 2.5);
    p.setPen(pen(kOutline, 1.2));
    p.drawLine(QPointF(9, 8), QPointF(14.5, 8));
}

void drawOpen(QPainter &p)
{
    p.setPen(pen(QColor(140, 100, 20)));
    p.setBrush(QColor(240, 200, 90));
    p.drawRect(QRectF(1.5, 4.5, 12, 9));
    p.drawRect(QRectF(1.5, 3, 5, 2));
    QPolygonF flap{QPointF(3.5, 7.5), QPointF(15, 7.5), QPointF(13, 13.5), QPointF(1.5, 13.5)};
    p.setBrush(QColor(250, 225, 130));
    p.drawPolygon(flap);
}

void drawSave(QPainter &p)
{
    p.setPen(pen(QColor(20, 40, 90)));
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1, 1);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 1.5, 8, 5));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(4, 9.5, 8, 5));
}

void drawConvert(QPainter &p)
{
    p.setPen(pen(kGreen, 1.6));
    p.setBrush(Qt::NoBrush);
    // Qt measures arc angles in sixteenths of a degree, counter-clockwise from 3 o'clock. Two
    // 150-degree arcs leave 30-degree gaps after 0 and 180 degrees, where the arrowheads are
    // drawn.
    p.drawArc(QRectF(2, 2, 12, 12), 30 * 16, 150 * 16);
    p.drawArc(QRectF(2, 2, 12, 12), 210 * 16, 150 * 16);
    p.setBrush(kGreen);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF{QPointF(12, 1.5), QPointF(15.5, 5.5), QPointF(10.5, 6.5)});
    p.drawPolygon(QPolygonF{QPointF(4, 14.5), QPointF(0.5, 10.5), QPointF(5.5, 9.5)});
}

void drawExportHtml(QPainter &p)
{
    p.setPen(pen(QColor(20, 70, 140)));
    p.setBrush(QColor(120, 180, 240));
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 8), 3, 6.5);
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
}

void drawExit(QPainter &p)
{
    p.setPen(pen(kOutline));
    p.setBrush(QColor(170, 120, 70));
    p.drawRect(QRectF(2.5, 1.5, 7, 13));
    p.setPen(pen(kRed, 1.6));
    p.drawLine(QPointF(7, 8), QPointF(14.5, 8));
    p.drawLine(QPointF(12, 5.5), QPointF(14.5, 8));
    p.drawLine(QPointF(12, 10.5), QPointF(14.5, 8));
}

void drawCircleWithText(QPainter &p, const QColor &fill, const QString &text)
{
    p.setPen(pen(fill.darker(150)));
    p.setBrush(fill);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    QFont font("Sans Serif");
    // The pixel size is in grid units, so the letter grows with the icon: 10 units become 20
    // pixels at 32x32.
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    // The whole 16x16 grid is the text box, so the letter centres in the circle.
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, text);
}

void drawHelp(QPainter &p) { drawCircleWithText(p, kBlue, "?"); }
void drawAbout(QPainter &p) { drawCircleWithText(p, kGreen, "i"); }

void drawBreedingRow(QPainter &p)
{
    p.setPen(pen(QColor(120, 10, 20), 0.8));
    p.setBrush(kRed);
    p.drawPath(heartPath(0.5, 0.5, 15));
}

void drawMedicalRow(QPainter &p)
{
    p.setPen(pen(QColor(120, 10, 20), 0.8));
    p.setBrush(kRed);
    p.drawPath(crossPath(0, 0, 16));
}

void drawAdd(QPainter &p)
{
    p.setPen(pen(kGreen.darker(130), 0.8));
    p.setBrush(kGreen);
    p.drawPath(crossPath(0, 0, 16));
}

void drawDelete(QPainter &p)
{
    // A wide pen makes the cross legible at 16 pixels with no fill.
    p.setPen(pen(kRed, 2.6));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

void drawCancel(QPainter &p)
{
    p.setPen(pen(QColor(200, 120, 0), 1.8));
    p.setBrush(Qt::NoBrush);
    // A 200-degree arc turning counter-clockwise from 6 o'clock, with its arrowhead at the upper
    // left.
    p.drawArc(QRectF(3, 3.5, 10.5, 10), -90 * 16, 200 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 120, 0));
    p.drawPolygon(QPolygonF{QPointF(1.5, 4), QPointF(6.5, 0.8), QPointF(6.5, 7.2)});
}

void drawNotesFont(QPainter &p)
{
    QFont font("Serif");
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kBlue);
    // The box starts one unit above the grid and is 17 tall, nudging the centred letter upward.
    p.drawText(QRectF(0, -1, 16, 17), Qt::AlignCenter, "A");
}

void drawNotesBackground(QPainter &p)
{
    const QColor colours[] = {QColor(240, 90, 90), QColor(90, 190, 90), QColor(90, 130, 230), QColor(240, 210, 80)};
    p.setPen(pen(kOutline, 0.8));
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colours[i]);
        // i % 2 picks the column and i / 2 the row of a 2x2 grid 7 units apart; i = 3 puts its
        // square at (8.5, 8.5).
        p.drawRect(QRectF(1.5 + (i % 2) * 7, 1.5 + (i / 2) * 7, 6, 6));
    }
}

void drawResetColours(QPainter &p)
{
    drawNotesBackground(p);
    // A wide white arc under a narrower dark one gives the arrow a halo that stands out on all
    // four colours.
    p.setPen(pen(Qt::white, 3));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(4, 4, 8, 8), 60 * 16, 270 * 16);
    p.setPen(pen(kOutline, 1.5));
    p.drawArc(QRectF(4, 4, 8, 8), 60 * 16, 270 * 16);
}

void drawUp(QPainter &p)
{
    p.setPen(pen(kBlue.darker(130), 0.8));
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF{QPointF(8, 3), QPointF(14, 11.5), QPointF(2, 11.5)});
}

void drawDown(QPainter &p)
{
    p.setPen(pen(kBlue.darker(130), 0.8));
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF{QPointF(8, 13), QPointF(14, 4.5), QPointF(2, 4.5)});
}

} // namespace

const QIcon &imageListIcon(int index)
{
    // The order must match ImageIndex, because the index is used directly as a position here.
    static const std::array<Drawing, kImageCount> kDrawings = {
        drawNewRecord, drawBreedingTab, drawMedicalTab, drawPreferencesTab, drawPickListRow,
        drawOpen,      drawSave,        drawConvert,    drawExportHtml,     drawExit,
        drawHelp,      drawAbout,       drawBreedingRow, drawMedicalRow};
    static std::array<QIcon, kImageCount> icons;
    static const QIcon none;
    // Out-of-range indexes get a shared null icon rather than a reference into the array.
    if (index < 0 || index >= kImageCount)
        return none;
    // Each icon is made on its first request and then shared, so every caller gets a reference to
    // the same QIcon.
    if (icons[index].isNull())
        icons[index] = drawIcon(kDrawings[index]);
    return icons[index];
}

const QIcon &glyphIcon(Glyph glyph)
{
    // kDrawings and kOrder run in step: the glyph found at position i in kOrder is drawn by
    // kDrawings[i]. Their order is not the enum's declared order, so a glyph is found by searching
    // rather than by its value.
    static const Drawing kDrawings[] = {drawAdd, drawNotesFont, drawNotesBackground, drawResetColours,
                                        drawUp,  drawDown,      drawDelete,          drawCancel};
    static const Glyph kOrder[] = {Glyph::Add, Glyph::NotesFont, Glyph::NotesBackground, Glyph::ResetColours,
                                   Glyph::Up,  Glyph::Down,      Glyph::Delete,          Glyph::Cancel};
    static std::array<QIcon, std::size(kOrder)> icons;
    for (std::size_t i = 0; i < std::size(kOrder); ++i) {
        if (kOrder[i] == glyph) {
            if (icons[i].isNull())
                icons[i] = drawIcon(kDrawings[i]);
            return icons[i];
        }
    }
    // A glyph missing from kOrder gets a null icon.
    static const QIcon none;
    return none;
}

const QIcon &programIcon()
{
    // The desktop's icon for the program (dist/icons), so the window and the menu entry match.
    static const QIcon icon = [] {
        // The resource must be registered before addFile can find the files under ":/icons".
        initProgramIconResource();
        QIcon fromFiles;
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            fromFiles.addFile(QStringLiteral(":/icons/velmaro-%1.png").arg(size), QSize(size, size));
        return fromFiles;
    }();
    return icon;
}

} // namespace velmaro
