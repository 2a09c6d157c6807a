/*
 * Shows a laid-out report one page at a time and prints or exports it. Page changes, zoom changes
 * and resizes under the fitted zooms end in redraw(), which works out the dots per millimetre,
 * returns early when the same page is already drawn at that size, and otherwise has a new image
 * painted. The window keeps a reference to the layout, not a copy, so the layout must outlive it.
 * Printing and exporting start from the layout as well, so the zoom does not affect them.
 */
#include "reports/UnitVisaoRelatorio.h"

#include "reports/ReportRenderer.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "ui_UnitVisaoRelatorio.h"

#include <QApplication>
#include <QPixmap>
#include <QEvent>
#include <QScrollBar>

#include <stdexcept>

namespace {

namespace msg {
const QString kExportCaption = QStringLiteral("Exportar relatório");
QString pageOf(int page, int pages)
{
    return QStringLiteral("Página %1 de %2").arg(page).arg(pages);
}
const QString kPageWidth = QStringLiteral("Largura da página");
const QString kWholePage = QStringLiteral("Página inteira");
} // namespace msg

// 96 dots per inch over 25.4 mm is about 3.78 dots per mm.
constexpr double kScreenDotsPerMm = 96 / 25.4;   // 100 %
// The order matters: zoomChosen() finds the percent by its position in the zoom list.
constexpr int kPercents[] = {50, 75, 100, 150, 200};
constexpr report::Format kFormats[] = {report::Format::Pdf, report::Format::Spreadsheet,
                                       report::Format::RichText, report::Format::Text};

} // namespace

namespace report {

void preview(const Definition& def, const RowSet& rows)
{
    // The temporary layout lives until the modal preview returns, which is as long as the window
    // refers to it.
    preview(Layout(def, rows));
}

void preview(const Layout& layout)
{
    TFormVisaoRelatorio window(layout, QApplication::activeWindow());
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    dialogs().exec(window);
}

} // namespace report

TFormVisaoRelatorio::TFormVisaoRelatorio(const report::Layout& layout, QWidget* parent)
    : TFormVisaoRelatorio(layout, printers::installed(), parent)
{
}

TFormVisaoRelatorio::TFormVisaoRelatorio(const report::Layout& layout, const QStringList& installedPrinters,
                                         QWidget* parent)
    : QDialog(parent)
    , ui(new ::Ui::TFormVisaoRelatorio)
    , m_layout(layout)
{
    ui->setupUi(this);
    if (!layout.definition().title.isEmpty())
        setWindowTitle(layout.definition().title);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    ui->zoomCombo->addItem(msg::kPageWidth);
    ui->zoomCombo->addItem(msg::kWholePage);
    for (int p : kPercents)
        ui->zoomCombo->addItem(QStringLiteral("%1%").arg(p));
    // The format travels as the entry's data, so exportReport() does not depend on the order of
    // the list.
    for (report::Format f : kFormats)
        ui->formatCombo->addItem(report::formatCaption(f), int(f));
    ui->printerCombo->addItems(installedPrinters);
    const QString fallback = installedPrinters.isEmpty() ? QString() : printers::defaultPrinter();
    choosePrinter(fallback);

    connect(ui->firstPageButton, &QPushButton::clicked, this, &TFormVisaoRelatorio::firstPage);
    connect(ui->previousPageButton, &QPushButton::clicked, this, &TFormVisaoRelatorio::previousPage);
    connect(ui->nextPageButton, &QPushButton::clicked, this, &TFormVisaoRelatorio::nextPage);
    connect(ui->lastPageButton, &QPushButton::clicked, this, &TFormVisaoRelatorio::lastPage);
    connect(ui->printButton, &QPushButton::clicked, this, &TFormVisaoRelatorio::print);
    connect(ui->exportButton, &QPushButton::clicked, this, &TFormVisaoRelatorio::exportReport);
    connect(ui->closeButton, &QPushButton::clicked, this, &QDialog::accept);
    // activated comes from the user's choice alone, so setZoom() can set the list's index without
    // being called again from here.
    connect(ui->zoomCombo, &QComboBox::activated, this, &TFormVisaoRelatorio::zoomChosen);

    ui->pageArea->viewport()->installEventFilter(this);
    showPage(0);
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// merely declares that class.
TFormVisaoRelatorio::~TFormVisaoRelatorio() = default;

QString TFormVisaoRelatorio::pageCaption() const
{
    return msg::pageOf(m_page + 1, pageCount());
}

void TFormVisaoRelatorio::choosePrinter(const QString& name)
{
    // The match ignores case. A name that is not in the list leaves the current choice as it was.
    const int at = ui->printerCombo->findText(name, Qt::MatchFixedString);
    if (at >= 0)
        ui->printerCombo->setCurrentIndex(at);
}

void TFormVisaoRelatorio::chooseFormat(report::Format format)
{
    ui->formatCombo->setCurrentIndex(ui->formatCombo->findData(int(format)));
}

void TFormVisaoRelatorio::setZoom(Zoom zoom, int percent)
{
    m_zoom = zoom;
    m_percent = percent;
    if (zoom == Zoom::PageWidth)
        ui->zoomCombo->setCurrentIndex(0);
    else if (zoom == Zoom::WholePage)
        ui->zoomCombo->setCurrentIndex(1);
    else
        ui->zoomCombo->setCurrentText(QStringLiteral("%1%").arg(percent));
    redraw();
}

void TFormVisaoRelatorio::zoomChosen(int index)
{
    // The two fitted zooms stand before the percents, so index 4 is kPercents[2], which is 100 %.
    if (index == 0)
        setZoom(Zoom::PageWidth);
    else if (index == 1)
        setZoom(Zoom::WholePage);
    else
        setZoom(Zoom::Percent, kPercents[index - 2]);
}

void TFormVisaoRelatorio::showPage(int page)
{
    if (pageCount() == 0)
        return;
    // The clamp lets the navigation slots ask for a page out of range: previousPage() on page 0
    // asks for -1 and gets 0. It needs at least one page, hence the return above.
    m_page = std::clamp(page, 0, pageCount() - 1);
    ui->pageLabel->setText(pageCaption());
    ui->firstPageButton->setEnabled(m_page > 0);
    ui->previousPageButton->setEnabled(m_page > 0);
    ui->nextPageButton->setEnabled(m_page + 1 < pageCount());
    ui->lastPageButton->setEnabled(m_page + 1 < pageCount());
    redraw();
}

void TFormVisaoRelatorio::redraw()
{
    if (pageCount() == 0)
        return;
    const QSizeF paper = m_layout.definition().pageLayout().fullRect(QPageLayout::Millimeter).size();
    QSize room = ui->pageArea->viewport()->size() - QSize(24, 24);
    // With a device pixel ratio of 2 the page is drawn with twice the dots and then marked with
    // that ratio, so it keeps its size on screen and gains sharpness.
    const double scale = devicePixelRatioF();
    switch (m_zoom) {
    case Zoom::PageWidth:
        // A page taller than the area brings the scroll bar, which narrows the area:
        // drawn for the narrower width at once, the page is not drawn twice.
        if (!ui->pageArea->verticalScrollBar()->isVisible() && room.width() / paper.width() * paper.height() > room.height())
            room.rwidth() -= ui->pageArea->verticalScrollBar()->sizeHint().width();
        // A room 840 pixels wide gives a 210 mm paper 4 dots per mm. The lower bound of 1 keeps
        // the image from shrinking to nothing when the area is tiny or the room turns negative.
        m_dotsPerMm = std::max(1.0, room.width() / paper.width());
        break;
    case Zoom::WholePage:
        m_dotsPerMm = std::max(1.0, std::min(room.width() / paper.width(), room.height() / paper.height()));
        break;
    case Zoom::Percent:
        m_dotsPerMm = kScreenDotsPerMm * m_percent / 100.0;
        break;
    }
    // The pixel ratio is part of the compared value, so a screen with another ratio brings a new
    // drawing. This return also absorbs the resize that the page causes itself when its scroll bar
    // appears and the width comes out the same.
    if (!m_image.isNull() && m_page == m_drawnPage && m_dotsPerMm * scale == m_drawnAt)
        return;   // the same page at the same size
    m_drawnPage = m_page;
    m_drawnAt = m_dotsPerMm * scale;
    m_image = report::pageImage(m_layout, m_page, m_dotsPerMm * scale);
    m_image.setDevicePixelRatio(scale);
    ui->pageView->setPixmap(QPixmap::fromImage(m_image));
}

// A percent zoom does not depend on the area, so resizing leaves its image alone. The event is
// passed on in every case, since the viewport still needs it.
bool TFormVisaoRelatorio::eventFilter(QObject* watched, QEvent* event)
{
    // The page follows the width (or the whole size) of the area that shows it.
    if (watched == ui->pageArea->viewport() && event->type() == QEvent::Resize && m_zoom != Zoom::Percent)
        redraw();
    return QDialog::eventFilter(watched, event);
}

void TFormVisaoRelatorio::print()
{
    try {
        // With no printer listed the text is empty, which printOn() takes as the default printer.
        report::printOn(m_layout, ui->printerCombo->currentText());
    } catch (const std::runtime_error& e) {
        dialogs().errorBox(QString::fromUtf8(e.what()));
    }
}

void TFormVisaoRelatorio::exportReport()
{
    const auto format = report::Format(ui->formatCombo->currentData().toInt());
    const QString chosen = dialogs().saveFileName(msg::kExportCaption, report::formatFilter(format));
    if (chosen.isEmpty())
        return;
    try {
        report::exportTo(m_layout, format, chosen);
    } catch (const std::runtime_error& e) {
        dialogs().errorBox(QString::fromUtf8(e.what()));
    }
}
