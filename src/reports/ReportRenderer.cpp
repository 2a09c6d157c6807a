#include "reports/ReportRenderer.h"

#include "platform/Printers.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <malloc.h>

#include <array>
#include <deque>

#include <mutex>
#include <stdexcept>
#include <vector>

namespace report {

namespace {

namespace msg {
QString cannotStart(const QString& what)
{
    return QStringLiteral("Não foi possível imprimir o relatório em %1").arg(what);
}
const char16_t* const kPdf = u"PDF";
} // namespace msg

[[noreturn]] void fail(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

// The fonts of one painting, made once each.
class Fonts {
public:
    Fonts(const Font& fallback, QPaintDevice* device) : m_fallback(fallback), m_device(device) {}

    struct Entry {
        Font font;
        QFont qfont;
        QFontMetricsF metrics;
        // The advance of each Latin-1 character alone (negative: not measured yet).
        std::array<qreal, 256> advances;

        // True when the text surely fits the width: the sum of its characters'
        // advances, with room for any kerning between them, is inside it. Most texts
        // of a report are known to fit so, without laying the text out to measure it.
        bool surelyFits(const QString& text, double width)
        {
            const qreal room = 0.1 * metrics.height();   // about a tenth of an em per character
            qreal sum = 0;
            for (const QChar c : text) {
                if (c.unicode() > 0xff)
                    return false;
                qreal& a = advances[c.unicode()];
                if (a < 0)
                    a = metrics.horizontalAdvance(c);
                sum += a + room;
                if (sum > width)
                    return false;
            }
            return true;
        }
    };

    Entry& of(const Item& item)
    {
        const Font f = item.fontOf(m_fallback);
        for (Entry& e : m_entries)
            if (e.font.family == f.family && e.font.size == f.size && e.font.bold == f.bold)
                return e;
        QFont q(f.family);
        q.setPointSizeF(f.size);
        q.setBold(f.bold);
        Entry e{f, q, QFontMetricsF(q, m_device), {}};
        e.advances.fill(-1);
        m_entries.push_back(std::move(e));
        return m_entries.back();
    }

private:
    Font m_fallback;
    QPaintDevice* m_device;
    std::deque<Entry> m_entries;   // an entry given out stays where it is
};

// The text cut to what fits the width (a label prints inside its box).
QString fitted(const QString& text, Fonts::Entry& font, double width)
{
    if (font.surelyFits(text, width))
        return text;
    const QFontMetricsF& metrics = font.metrics;
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    QString t = text;
    while (!t.isEmpty() && metrics.horizontalAdvance(t) > width)
        t.chop(1);
    return t;
}

// A picture item: each of its pixels a sharp block of the box (codes must scan).
void drawPicture(QPainter& painter, const Item& item, const BandContext& context, QRectF box)
{
    if (!item.draw)
        return;
    const QImage image = item.draw(context);
    if (image.isNull() || box.isEmpty())
        return;
    if (item.keepAspect) {
        const QSizeF fitted = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        box.setSize(fitted);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(box, image);
    painter.restore();
}

} // namespace

void paintPage(QPainter& painter, const Layout& layout, int page, double dotsPerMm, QPointF origin)
{
    const Definition& def = layout.definition();
    const Page& p = layout.page(page);
    Fonts fonts(def.font, painter.device());
    const QFont previousFont = painter.font();
    const Fonts::Entry* current = nullptr;   // the font the painter holds
    painter.setPen(QPen(Qt::black, 0.25 * dotsPerMm));

    for (int i = p.first; i < p.first + p.count; ++i) {
        const Placed& placed = layout.placed(i);
        const Band& band = layout.band(placed);
        const double top = origin.y() + placed.top;
        for (const Item& item : band.items) {
            const QRectF box((origin.x() + item.x) * dotsPerMm, (top + item.y) * dotsPerMm,
                             item.width * dotsPerMm, item.height * dotsPerMm);
            if (item.kind == Item::Kind::Rule) {
                painter.drawLine(box.topLeft(), box.topRight());
                continue;
            }
            if (item.kind == Item::Kind::Picture) {
                drawPicture(painter, item, BandContext(layout, i), box);
                continue;
            }
            const QString text = layout.itemText(item, i);
            if (text.isEmpty())
                continue;
            Fonts::Entry& font = fonts.of(item);
            if (&font != current) {
                painter.setFont(font.qfont);
                current = &font;
            }
            Qt::Alignment align = Qt::AlignVCenter;
            align |= item.align == Align::Right ? Qt::AlignRight
                   : item.align == Align::Center ? Qt::AlignHCenter
                                                 : Qt::AlignLeft;
            painter.drawText(box, int(align) | Qt::TextSingleLine, fitted(text, font, box.width()));
        }
    }
    painter.setFont(previousFont);
}

namespace {

// The PDF writer compresses each page through two buffers of ten megabytes that it
// asks for and gives back page after page, and the preview draws each page it shows
// on a picture of about ten megabytes (drawn again when the window takes its size).
// With the C library's default settings every such buffer is mapped afresh and given
// back to the system at once: a report of 400 pages spent half its time mapping
// memory, and the first page of a long report waited 50 ms for its pictures' memory.
// Kept in the process instead (up to 64 MB held free), a page costs its drawing.
void keepLargeBuffers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    });
}

} // namespace

QImage pageImage(const Layout& layout, int page, double dotsPerMm)
{
    keepLargeBuffers();
    const QSizeF paper = layout.definition().pageLayout().fullRect(QPageLayout::Millimeter).size();
    QImage image(QSize(qRound(paper.width() * dotsPerMm), qRound(paper.height() * dotsPerMm)),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Definition& def = layout.definition();
    paintPage(painter, layout, page, dotsPerMm, QPointF(def.marginLeft, def.marginTop));
    return image;
}

void paintAll(QPagedPaintDevice& device, const Layout& layout, int resolution)
{
    device.setPageLayout(layout.definition().pageLayout());
    QPainter painter;
    if (!painter.begin(&device))
        fail(msg::cannotStart(layout.definition().title));
    const double dotsPerMm = resolution / 25.4;
    for (int page = 0; page < layout.pageCount(); ++page) {
        if (page > 0)
            device.newPage();
        paintPage(painter, layout, page, dotsPerMm);
    }
    if (!painter.end())
        fail(msg::cannotStart(layout.definition().title));
}

void writePdf(const Layout& layout, QIODevice& device)
{
    keepLargeBuffers();
    QPdfWriter writer(&device);
    writer.setTitle(layout.definition().title);
    writer.setCreator(QStringLiteral("sabrel22"));
    writer.setResolution(600);
    paintAll(writer, layout, writer.resolution());
}

QByteArray pdfDocument(const Layout& layout)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    writePdf(layout, buffer);
    if (pdf.isEmpty())
        fail(msg::cannotStart(QString::fromUtf16(msg::kPdf)));
    return pdf;
}

void printOn(const Layout& layout, QPrinter& printer)
{
    printer.setDocName(layout.definition().title);
    paintAll(printer, layout, printer.resolution());
}

void printOn(const Layout& layout, const QString& printerName)
{
    // Sent as a PDF job through the station's print server, which says when the
    // queue would not print it (stopped, refusing jobs, not answering).
    printers::printDocument(printerName, pdfDocument(layout), layout.definition().title);
}

} // namespace report
