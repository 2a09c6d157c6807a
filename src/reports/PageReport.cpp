/*
 * Lays a report definition over a row set. The Layout constructors run a Builder, which walks the
 * rows once and records where each band stands, which row it belongs to and which pages hold which
 * bands. Nothing is drawn here: the item functions describe content, and itemText() later works
 * out the text of an item on a placed band through a BandContext. Totals are copied into snapshots
 * as footers and the summary are placed, so they outlast the running sums. Rows must come sorted
 * by group, as a group ends wherever its key changes.
 */
#include "reports/PageReport.h"

#include "core/FormatFloat.h"

#include <QPageLayout>
#include <QRectF>
#include <QSizeF>

#include <algorithm>

namespace report {

namespace {

// Allows for rounding in added heights, so that a band fitting exactly is not pushed to the next
// page.
constexpr double kEpsilon = 1e-6;

Item make(Item::Kind kind, double x, double y, double width, double height)
{
    Item i;
    i.kind = kind;
    i.x = x;
    i.y = y;
    i.width = width;
    i.height = height;
    return i;
}

bool isDecimal(const QVariant& v)
{
    return v.typeId() == qMetaTypeId<Decimal>();
}

// Two group keys are one group when they print alike: null, text, whole number
// or exact number.
bool sameKey(const QVariant& a, const QVariant& b)
{
    // Null matches only null, so a null key and an empty text are two groups.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    // One Decimal is enough to compare both as numbers, so the two keys need not have the same
    // type.
    if (isDecimal(a) || isDecimal(b))
        return decimalOf(a) == decimalOf(b);
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    return a == b;
}

Decimal addable(const QVariant& v)
{
    // Exact numbers and whole numbers add; texts, dates and nulls add nothing.
    if (isDecimal(v))
        return v.value<Decimal>();
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::Short:
        return Decimal(qint64(v.toLongLong()));
    default:
        return Decimal();
    }
}

// For spreadsheets: "#,##0.00" becomes "###0.00", which leaves no thousands separator in the
// cell's text.
QString withoutGrouping(const QString& mask)
{
    QString m = mask;
    m.remove(QLatin1Char(','));
    return m;
}

} // namespace

// ---- Items ------------------------------------------------------------------

Item label(double x, double y, double width, double height, const QString& text)
{
    Item i = make(Item::Kind::Label, x, y, width, height);
    i.text = text;
    return i;
}

Item field(double x, double y, double width, double height, const QString& column)
{
    Item i = make(Item::Kind::Field, x, y, width, height);
    i.column = column;
    return i;
}

Item sum(double x, double y, double width, double height, const QString& column)
{
    Item i = make(Item::Kind::Sum, x, y, width, height);
    i.column = column;
    return i;
}

Item computed(double x, double y, double width, double height,
              std::function<QString(const BandContext&)> compute)
{
    Item i = make(Item::Kind::Computed, x, y, width, height);
    i.compute = std::move(compute);
    return i;
}

Item pageNumber(double x, double y, double width, double height, const QString& prefix)
{
    Item i = make(Item::Kind::PageNumber, x, y, width, height);
    i.text = prefix;
    return i;
}

Item rule(double x, double y, double width)
{
    return make(Item::Kind::Rule, x, y, width, 0.3);
}

Item picture(double x, double y, double width, double height, std::function<QImage(const BandContext&)> draw)
{
    Item i = make(Item::Kind::Picture, x, y, width, height);
    i.draw = std::move(draw);
    return i;
}

// Null gives empty text, not zero. The number mask serves Decimal and whole numbers only, and the
// date format serves dates and timestamps; times have a fixed pattern.
QString formatValue(const QVariant& value, const QString& numberMask, const QString& dateFormat,
                    bool forSpreadsheet)
{
    if (value.isNull() || !value.isValid())
        return QString();
    const QString mask = forSpreadsheet ? withoutGrouping(numberMask) : numberMask;
    if (isDecimal(value))
        return FormatFloat(mask, value.value<Decimal>());
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::Short:
        return mask.isEmpty() ? QString::number(value.toLongLong())
                              : FormatFloat(mask, Decimal(qint64(value.toLongLong())));
    case QMetaType::QDate:
        return value.toDate().toString(dateFormat);
    case QMetaType::QDateTime:
        // A format without hours gets them added: "dd/MM/yyyy" shows a timestamp as "dd/MM/yyyy
        // hh:mm". One that contains an h is used as it stands.
        return value.toDateTime().toString(dateFormat.contains(QLatin1Char('h'))
                                               ? dateFormat
                                               : dateFormat + QStringLiteral(" hh:mm"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm"));
    default:
        return value.toString();
    }
}

// ---- Definition ---------------------------------------------------------------

QPageLayout Definition::pageLayout() const
{
    return QPageLayout(QPageSize(paper), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(marginLeft, marginTop, marginRight, marginBottom), QPageLayout::Millimeter);
}

// The page less its margins, in mm: A4 portrait with 10 mm on each side leaves 190 by 277.
QSizeF Definition::bodySize() const
{
    return pageLayout().paintRect(QPageLayout::Millimeter).size();
}

// ---- Band context -----------------------------------------------------------

BandContext::BandContext(const Layout& layout, int placedIndex)
    : m_layout(layout)
    , m_placed(placedIndex)
    , m_row(placedIndex >= 0 ? layout.placed(placedIndex).row : -1)
{
}

QVariant BandContext::value(QStringView column) const
{
    // Page headers, column headers and page footers are placed with row -1, so a field on them
    // prints nothing. An unknown column gives the same empty value.
    if (m_row < 0)
        return QVariant();
    const int c = m_layout.rowColumn(column);
    return c < 0 ? QVariant() : m_layout.rows().row(m_row).at(c);
}

Decimal BandContext::sum(QStringView column) const
{
    // Only group footers and the summary carry a snapshot; on any other band a sum is zero.
    const int snapshot = m_placed >= 0 ? m_layout.placed(m_placed).sums : -1;
    return snapshot < 0 ? Decimal() : m_layout.sumOf(snapshot, column);
}

int BandContext::page() const
{
    return m_layout.pageOfPlaced(m_placed) + 1;
}

int BandContext::pages() const
{
    return m_layout.pageCount();
}

// ---- Layout -------------------------------------------------------------------

Layout::Layout(const Definition& def, const RowSet& rows)
    : m_def(def)
    , m_rows(rows)
{
    build();
}

Layout::Layout(const Definition& def, const RowSet& rows, const std::function<void()>& between)
    : m_def(def)
    , m_rows(rows)
{
    build(between);
}

int Layout::rowColumn(QStringView column) const
{
    return m_rows.columnIndex(column);
}

// Ignores case, so "Total" and "TOTAL" share one running sum.
int Layout::sumSlot(QStringView column) const
{
    for (int i = 0; i < m_sumColumns.size(); ++i)
        if (m_sumColumns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Decimal Layout::sumOf(int snapshot, QStringView column) const
{
    const int slot = sumSlot(column);
    // Snapshots hold one value per sum column, in the order of m_sumColumns, so a slot found there
    // is a valid index in each of them.
    if (slot < 0 || snapshot < 0 || snapshot >= int(m_snapshots.size()))
        return Decimal();
    return m_snapshots[size_t(snapshot)][size_t(slot)];
}

const Band& Layout::band(const Placed& p) const
{
    switch (p.kind) {
    case BandKind::PageHeader: return m_def.pageHeader;
    case BandKind::ColumnHeader: return m_def.columnHeader;
    case BandKind::GroupHeader: return m_def.groups.at(size_t(p.group)).header;
    case BandKind::Detail: return m_def.detail;
    case BandKind::GroupFooter: return m_def.groups.at(size_t(p.group)).footer;
    case BandKind::Summary: return m_def.summary;
    case BandKind::PageFooter: return m_def.pageFooter;
    }
    return m_def.detail;
}

// Relies on lastRow never falling from page to page, which startPage() ensures by handing it on.
// With pages holding rows 0 to 9, no rows, and 10 to 14, lastRow is 9, 9 and 14: row 9 finds the
// first page and row 10 the third. The firstRow test turns down a page that holds no rows.
int Layout::pageOfRow(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return -1;
    // Rows go to pages in order: the first page whose last row is not before it.
    auto it = std::lower_bound(m_pages.begin(), m_pages.end(), row,
                               [](const Page& p, int r) { return p.lastRow < r; });
    return it != m_pages.end() && it->firstRow >= 0 && it->firstRow <= row ? int(it - m_pages.begin()) : -1;
}

// With pages starting at bands 0, 12 and 25, band 12 makes the search stop at the third page, and
// one less is index 1, the second page.
int Layout::pageOfPlaced(int placedIndex) const
{
    // Pages are in order: find the last page starting at or before the band.
    auto it = std::upper_bound(m_pages.begin(), m_pages.end(), placedIndex,
                               [](int index, const Page& p) { return index < p.first; });
    return int(it - m_pages.begin()) - 1;
}

// Works on a finished layout: the "de M" part needs the final page count, so page numbers are not
// stored while pages are still being added. Computed text is returned as it comes, without mask or
// spreadsheet treatment.
QString Layout::itemText(const Item& item, int placedIndex, bool forSpreadsheet) const
{
    switch (item.kind) {
    case Item::Kind::Label:
        return item.text;
    case Item::Kind::Field: {
        const BandContext ctx(*this, placedIndex);
        return formatValue(ctx.value(item.column), item.numberMask, item.dateFormat, forSpreadsheet);
    }
    case Item::Kind::Sum: {
        const BandContext ctx(*this, placedIndex);
        return formatValue(QVariant::fromValue(ctx.sum(item.column)), item.numberMask, item.dateFormat,
                           forSpreadsheet);
    }
    case Item::Kind::Computed:
        return item.compute ? item.compute(BandContext(*this, placedIndex)) : QString();
    case Item::Kind::PageNumber: {
        const BandContext ctx(*this, placedIndex);
        return item.text + QString::number(ctx.page()) + QStringLiteral(" de ") + QString::number(ctx.pages());
    }
    case Item::Kind::Rule:
    case Item::Kind::Picture:
        return QString();
    }
    return QString();
}

// Does the single pass that fills a Layout. y is the next free position on the current page, and
// the running sums cover the rows added since each group opened. The sum columns must be collected
// before the sums are sized.
class Layout::Builder {
public:
    Builder(Layout& layout, const std::function<void()>& between)
        : between(between), L(layout), def(layout.m_def), rows(layout.m_rows), levels(int(def.groups.size())),
          bodyHeight(def.bodySize().height()), footerReserve(def.pageFooter.present() ? def.pageFooter.height : 0)
    {
    }

    void run()
    {
        collectSumColumns();
        prepareSums();
        const int n = rows.size();
        startPage();
        // The report then has one page with its headers and footer, but no summary.
        if (n == 0 && !def.printWhenEmpty) {
            endPage(true);
            return;
        }
        for (int r = 0; r < n; ++r) {
            // The order within a row matters. Changed groups close first, while their sums still
            // end at the previous row; then the new groups start from zero, and only after the
            // detail is placed does the row count. For row 0 the value 0 opens every level.
            const int changed = r > 0 ? closeChangedGroups(r) : 0;
            openGroups(changed, r);
            placeDetail(r);
            addToSums(rows.row(r));
            // Calls back after rows 255, 511 and so on, once per full 256 rows.
            if (between && r % kRowsBetween == kRowsBetween - 1)
                between();
        }
        // The last groups have no following row to close them, so they are closed here, innermost
        // first.
        if (n > 0)
            for (int g = levels - 1; g >= 0; --g)
                closeGroup(g, n - 1);
        placeSummary(n);
        endPage(true);
    }

private:
    // Every column a sum item names, and the ones computed items ask for: computed
    // items may sum any numeric column of the rows.
    void collectSumColumns()
    {
        // Columns named by sum items come first, each once. One that the rows lack still gets a
        // slot, whose row column is -1 and whose sum stays zero.
        auto collect = [this](const Band& b) {
            for (const Item& i : b.items)
                if (i.kind == Item::Kind::Sum && L.sumSlot(i.column) < 0)
                    L.m_sumColumns << i.column;
        };
        for (const Group& g : def.groups)
            collect(g.footer);
        collect(def.summary);
        for (const QString& c : rows.columns())
            if (L.sumSlot(c) < 0)
                L.m_sumColumns << c;
        for (const QString& c : L.m_sumColumns)
            L.m_sumRowColumn.push_back(rows.columnIndex(c));
    }

    void prepareSums()
    {
        slotCount = size_t(L.m_sumColumns.size());
        groupSums = std::vector<std::vector<Decimal>>(size_t(levels), std::vector<Decimal>(slotCount));
        total = std::vector<Decimal>(slotCount);
        // A group whose column is missing gets -1 here and so never changes: it runs from the
        // first row to the last.
        for (const Group& g : def.groups)
            keyColumn.push_back(rows.columnIndex(g.column));
    }

    void place(BandKind kind, int group, int row, double height, int sums = -1)
    {
        L.m_placed.push_back(Placed{kind, group, row, y, sums});
        y += height;
    }

    void startPage()
    {
        // This is the last row of the page before, or -1 on the first page. A page that receives
        // no rows keeps it, which holds lastRow in order for pageOfRow().
        const int nextRow = L.m_pages.empty() ? -1 : L.m_pages.back().lastRow;
        L.m_pages.push_back(Page{int(L.m_placed.size()), 0, -1, nextRow});
        y = 0;
        const bool first = L.m_pages.size() == 1;
        if (def.pageHeader.present() && (def.pageHeaderOn != Where::FirstPage || first))
            place(BandKind::PageHeader, -1, -1, def.pageHeader.height);
        if (def.columnHeader.present())
            place(BandKind::ColumnHeader, -1, -1, def.columnHeader.height);
        bodyStart = y;
    }

    void endPage(bool last)
    {
        if (def.pageFooter.present() && (def.pageFooterOn == Where::EveryPage || last)) {
            // The footer stands at the bottom of the body however little the page holds.
            y = bodyHeight - def.pageFooter.height;
            place(BandKind::PageFooter, -1, -1, def.pageFooter.height);
        }
        // Counted after the footer is placed, so that the footer belongs to this page.
        L.m_pages.back().count = int(L.m_placed.size()) - L.m_pages.back().first;
    }

    // A band that does not fit below what the page holds goes to the next page;
    // one taller than an empty page is printed where it is.
    void makeRoom(double height)
    {
        // With a body of 277 mm and a footer of 10, bands may reach 267: a 5 mm band at 262 stays,
        // one at 264 moves on. The second test keeps a band taller than the page from leaving a
        // page with headers only before it.
        if (y + height > bodyHeight - footerReserve + kEpsilon && y > bodyStart + kEpsilon) {
            endPage(false);
            startPage();
        }
    }

    void closeGroup(int g, int lastRow)
    {
        const Band& footer = def.groups[size_t(g)].footer;
        if (!footer.present())
            return;
        makeRoom(footer.height);
        // A copy, because openGroups() sets the running sums back to zero for the next group.
        L.m_snapshots.push_back(groupSums[size_t(g)]);
        place(BandKind::GroupFooter, g, lastRow, footer.height, int(L.m_snapshots.size()) - 1);
    }

    // The outermost group whose key changed from the previous row (levels: none);
    // that group and those inside it are closed.
    int closeChangedGroups(int r)
    {
        const QVariantList& row = rows.row(r);
        const QVariantList& previous = rows.row(r - 1);
        int changed = levels;
        // Searches from the outermost level. If level 1 of three changes, levels 2 and 1 are
        // closed in that order and level 0 goes on, even if the key of level 2 is the same as
        // before.
        for (int g = 0; g < levels; ++g) {
            const int c = keyColumn[size_t(g)];
            if (c >= 0 && !sameKey(row.at(c), previous.at(c))) {
                changed = g;
                break;
            }
        }
        for (int g = levels - 1; g >= changed; --g)
            closeGroup(g, r - 1);
        return changed;
    }

    // The groups from `from` inwards start again at row r; a group header is kept with its first row.
    void openGroups(int from, int r)
    {
        for (int g = from; g < levels; ++g) {
            // Done whether or not the group has a header, or its footer would include the previous
            // group's rows.
            std::fill(groupSums[size_t(g)].begin(), groupSums[size_t(g)].end(), Decimal());
            const Band& header = def.groups[size_t(g)].header;
            if (header.present()) {
                // Asks for room for the header and one detail line together, so the header is not
                // left alone at the foot of a page.
                makeRoom(header.height + def.detail.height);
                place(BandKind::GroupHeader, g, r, header.height);
            }
        }
    }

    void placeDetail(int r)
    {
        if (def.detail.present()) {
            makeRoom(def.detail.height);
            place(BandKind::Detail, -1, r, def.detail.height);
        }
        // Taken after makeRoom(), which may have started a new page. The row is recorded even
        // without a detail band, so pageOfRow() also works for reports that print only groups.
        Page& current = L.m_pages.back();
        if (current.firstRow < 0)
            current.firstRow = r;
        current.lastRow = r;
    }

    void addToSums(const QVariantList& row)
    {
        for (size_t s = 0; s < slotCount; ++s) {
            const int c = L.m_sumRowColumn[s];
            if (c < 0)
                continue;
            const Decimal v = addable(row.at(c));
            // Each value goes to the grand total and to every level directly, so outer sums do not
            // depend on inner footers being present.
            total[s] += v;
            for (int g = 0; g < levels; ++g)
                groupSums[size_t(g)][s] += v;
        }
    }

    void placeSummary(int n)
    {
        if (def.summary.present()) {
            makeRoom(def.summary.height);
            L.m_snapshots.push_back(total);
            // Tied to the last row, so fields on the summary show that row's values; with no rows
            // it is -1 and they stay empty.
            place(BandKind::Summary, -1, n > 0 ? n - 1 : -1, def.summary.height, int(L.m_snapshots.size()) - 1);
        }
    }

    static constexpr int kRowsBetween = 256;
    // These references must outlive the run; build() ensures it by using the Builder within one
    // statement.
    const std::function<void()>& between;
    Layout& L;
    const Definition& def;
    const RowSet& rows;
    const int levels;
    const double bodyHeight;
    // Held back on each page even when the footer prints on the last page only, as the last page
    // is not known while rows are being placed.
    const double footerReserve;
    size_t slotCount = 0;
    std::vector<std::vector<Decimal>> groupSums;
    std::vector<Decimal> total;
    std::vector<int> keyColumn;
    double y = 0;
    double bodyStart = 0;   // where the page's own bands begin, below its headers
};

void Layout::build(const std::function<void()>& between)
{
    Builder(*this, between).run();
}

} // namespace report
