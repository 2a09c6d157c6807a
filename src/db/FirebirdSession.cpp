/*
 * Runs SQL over one Firebird attachment and carries values between Qt types and the engine's
 * message buffers. open() makes the attachment; run() chooses the transaction, prepare() finds or
 * makes the statement, and execute() binds the parameters and reads all the rows. Failures of
 * running work go through fail(), which detaches a lost connection before it throws. Statements
 * and transactions hang on the attachment, so they are let go before it. m_attachmentGuard keeps
 * cancelOperation() from meeting an attachment that is being set or released.
 */
#include "db/FirebirdSession.h"
#include "db/FbFailure.h"
#include "db/UnitLogon.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <charconv>
#include <cstring>
#include <vector>

using namespace Firebird;

namespace {

IMaster* master() { return fbMaster(); }

} // namespace

// Shuts the client library down, waiting up to 10000 ms for work in progress. CheckStatusWrapper
// keeps an error in the status instead of throwing it, so a shutdown that fails does not stop the
// caller.
void endFirebirdInThisProcess()
{
    CheckStatusWrapper st(master()->getStatus());
    IProvider* dispatcher = master()->getDispatcher();
    dispatcher->shutdown(&st, 10000, fb_shutrsn_app_stopped);
    dispatcher->release();
    st.dispose();
}

namespace {

constexpr unsigned kUtf8 = 4;
constexpr int kMaxStatements = 300;

// One parameter or column as the message metadata describes it. length counts bytes, scale is
// negative for decimals (-2 for two places), and the two offsets are byte positions of the value
// and of its null flag in the message buffer.
struct Field {
    unsigned type = 0;
    int subType = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned charSet = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

std::vector<Field> describe(ThrowStatusWrapper& st, IMessageMetadata* meta)
{
    std::vector<Field> fields;
    const unsigned n = meta->getCount(&st);
    fields.reserve(n);
    for (unsigned i = 0; i < n; ++i) {
        Field f;
        // The low bit tells that the column may be null. It is cleared so the switches on type
        // match both forms: a nullable SQL_VARYING comes as 449 and is kept as 448.
        f.type = meta->getType(&st, i) & ~1u;
        f.subType = meta->getSubType(&st, i);
        f.length = meta->getLength(&st, i);
        f.scale = meta->getScale(&st, i);
        f.charSet = meta->getCharSet(&st, i);
        f.offset = meta->getOffset(&st, i);
        f.nullOffset = meta->getNullOffset(&st, i);
        fields.push_back(f);
    }
    return fields;
}

// Zero or less gives 1. putScaled() checks the places first, so n stays between 0 and
// Decimal::kScale there.
qint64 pow10(int n)
{
    qint64 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

QString typeName(const Field& f)
{
    switch (f.type) {
    case SQL_TEXT: case SQL_VARYING: return QStringLiteral("texto");
    case SQL_SHORT: case SQL_LONG: case SQL_INT64:
        return f.scale == 0 ? QStringLiteral("número inteiro") : QStringLiteral("número");
    case SQL_FLOAT: case SQL_DOUBLE: case SQL_D_FLOAT: return QStringLiteral("número");
    case SQL_TYPE_DATE: return QStringLiteral("data");
    case SQL_TYPE_TIME: return QStringLiteral("hora");
    case SQL_TIMESTAMP: return QStringLiteral("data e hora");
    case SQL_BLOB: return QStringLiteral("texto longo");
    case SQL_BOOLEAN: return QStringLiteral("sim ou não");
    default: return QStringLiteral("tipo %1").arg(f.type);
    }
}

// Ends the binding of one parameter with a DbError that names it. index counts from 0 and is shown
// from 1. Being noreturn, it can close a function that must return a value.
[[noreturn]] void badValue(int index, const Field& f, const QVariant& v, const QString& why = QString())
{
    QString shown = textOf(v);
    // A long text is cut to 40 characters so the message still fits an error box.
    if (shown.size() > 40)
        shown = shown.left(40) + QStringLiteral("...");
    // Type and value go in with a single arg() call, so a value that itself holds "%3" is shown as
    // typed and not replaced.
    QString msg = QStringLiteral("Valor inválido para o parâmetro %1 (%2): \"%3\"").arg(index + 1).arg(typeName(f), shown);
    if (!why.isEmpty())
        msg += QStringLiteral(" - ") + why;
    throw DbError(msg);
}

// A value as an exact number for a numeric parameter; anything else is refused.
Decimal numberFor(int index, const Field& f, const QVariant& v)
{
    const int t = v.typeId();
    if (t == qMetaTypeId<Decimal>())
        return v.value<Decimal>();
    switch (t) {
    case QMetaType::LongLong: case QMetaType::Int: case QMetaType::Long: case QMetaType::Short:
    case QMetaType::UInt: case QMetaType::ULongLong:
        return Decimal(v.toLongLong());
    case QMetaType::QString: {
        // A number past Decimal's range throws and malformed text gives no value; both end in the
        // same refusal below.
        try {
            if (auto d = Decimal::parseSql(v.toString().trimmed()))
                return *d;
        } catch (const std::overflow_error&) {
        }
        badValue(index, f, v);
    }
    default:
        // double and float never carry amounts here; refusing them keeps every amount exact
        badValue(index, f, v, QStringLiteral("use um valor exato"));
    }
}

// An exact number into a scaled parameter. Digits past the parameter's scale are
// rounded once, half away from zero (the program's rule for money): an amount bound
// into a NUMERIC(18,2) reaches the database in cents whoever wrote it, the same
// Decimal that works for a FLOAT column, and a writer that rounds first is stored as
// it holds it. Refusing sub-cent values instead would turn an amount one writer did
// not round into a failed sale.
void putScaled(int index, const Field& f, const QVariant& v, unsigned char* at)
{
    const Decimal d = numberFor(index, f, v);
    // Firebird gives the scale as a negative power of ten: -2 for NUMERIC(18,2), so places is 2.
    const int places = -f.scale;
    if (places < 0 || places > Decimal::kScale)
        badValue(index, f, v);
    // A whole-number column refuses a fraction instead of rounding it: 2.5 for an INTEGER is an
    // error, while 2.505 for a NUMERIC(18,2) is rounded.
    if (places == 0 && !d.isWhole())
        badValue(index, f, v, QStringLiteral("esperado um número inteiro"));
    // After the rounding, the digits past the column's places are zero, so the division loses
    // nothing. 12.345 for a NUMERIC(18,2) becomes 12.35 and is stored as 1235.
    const qint64 scaled = d.roundTo(places).raw() / pow10(Decimal::kScale - places);
    switch (f.type) {
    case SQL_SHORT: {
        // The range is tested on the scaled integer, before the narrowing cast could wrap it. With
        // two places, 327.67 is 32767 and fits; 327.68 is refused.
        if (scaled < -32768 || scaled > 32767)
            badValue(index, f, v, QStringLiteral("fora da faixa"));
        const qint16 x = qint16(scaled);
        std::memcpy(at, &x, sizeof x);
        break;
    }
    case SQL_LONG: {
        if (scaled < INT32_MIN || scaled > INT32_MAX)
            badValue(index, f, v, QStringLiteral("fora da faixa"));
        const qint32 x = qint32(scaled);
        std::memcpy(at, &x, sizeof x);
        break;
    }
    default: {
        // The scaled number already is a 64-bit integer, so no range is left to test.
        const qint64 x = scaled;
        std::memcpy(at, &x, sizeof x);
    }
    }
}

// The largest number of bytes one character may take, used to turn a field's byte length into its
// length in characters.
unsigned bytesPerChar(unsigned charSet)
{
    switch (charSet) {
    case kUtf8: return 4;
    case 3: return 3;            // UNICODE_FSS
    default: return 1;
    }
}

// Text for a character or blob parameter, encoded for its column. A QByteArray goes through
// untouched, before any count of characters; floating-point values are refused, as they are for
// numbers.
QByteArray textBytesFor(int index, const Field& f, const QVariant& v)
{
    QString s;
    const int t = v.typeId();
    if (t == QMetaType::QByteArray)
        return v.toByteArray();
    if (t == qMetaTypeId<Decimal>())
        s = v.value<Decimal>().toString();
    else if (t == QMetaType::QDate)
        s = v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    else if (t == QMetaType::QString || t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::Long
             || t == QMetaType::QChar || t == QMetaType::Bool)
        s = v.toString();
    else
        badValue(index, f, v);
    if (f.type != SQL_BLOB) {
        // A VARCHAR(10) in UTF-8 has a length of 40 bytes, so the limit is 40 / 4 = 10 characters.
        // Eleven plain letters would fit the bytes and still have to be refused here.
        const unsigned maxChars = f.length / bytesPerChar(f.charSet);
        if (unsigned(s.size()) > maxChars)
            badValue(index, f, v, QStringLiteral("texto maior que %1 caracteres").arg(maxChars));
    }
    return f.charSet == kUtf8 || f.charSet == 3 || f.type == SQL_BLOB ? s.toUtf8() : s.toLatin1();
}

// ISC_DATE counts days from 17 November 1858, which is Julian day 2400001. 1 January 2000 is
// Julian day 2451545 and becomes 51544; qDate() adds the same number back.
ISC_DATE iscDate(const QDate& d) { return ISC_DATE(d.toJulianDay() - 2400001); }
QDate qDate(ISC_DATE d) { return QDate::fromJulianDay(qint64(d) + 2400001); }
// ISC_TIME counts ten-thousandths of a second, ten to each millisecond: noon is 43200000 ms and
// becomes 432000000. qTime() drops the last digit on the way back.
ISC_TIME iscTime(const QTime& t) { return ISC_TIME(t.msecsSinceStartOfDay()) * 10; }
QTime qTime(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(int(t / 10)); }

// Takes a date, the date part of a date and time, or ISO text such as 2024-02-29. An invalid date
// of any of these kinds falls through to the refusal at the end.
QDate dateFor(int index, const Field& f, const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate && v.toDate().isValid())
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid())
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QString) {
        const QDate d = QDate::fromString(v.toString().trimmed(), Qt::ISODate);
        if (d.isValid())
            return d;
    }
    badValue(index, f, v);
}

// A number the database holds (a sum of many large amounts) that the program cannot
// compute with: said plainly, never read as another number.
QString tooLargeToCompute(const QString& column)
{
    return QStringLiteral("O valor de %1 lido do banco de dados é grande demais para ser calculado "
                          "(passa de 9.223.372.036.854,77).").arg(column);
}

// A float or double read back as the shortest decimal that is that same number:
// 1234.56 stored in a FLOAT reads 1234.56, not 1234.560059.
template <class T>
Decimal shortestDecimal(T value)
{
    char buf[64];
    // Fixed notation keeps exponents out of the text handed to parseSql(). A number too long for
    // the buffer, such as 1e100 with its 101 digits, sets ec and is refused below.
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (r.ec != std::errc())
        throw DbError(QStringLiteral("Número do banco de dados fora da faixa."));
    const auto d = Decimal::parseSql(QString::fromLatin1(buf, int(r.ptr - buf)));
    if (!d)
        throw DbError(QStringLiteral("Número do banco de dados fora da faixa."));
    // Floating-point columns are read to three decimal places: 0.12345 becomes 0.123.
    return d->roundTo(3);
}

} // namespace

// A statement with its metadata and one message buffer for each direction. The buffers are sized
// once and used again at each run, so two runs of the same Prepared must not overlap. It is
// shared: the cache may drop it while a running execute() still holds it.
struct FirebirdSession::Prepared {
    IStatement* statement = nullptr;
    IMessageMetadata* in = nullptr;
    IMessageMetadata* out = nullptr;
    unsigned type = 0;
    std::vector<Field> inFields, outFields;
    std::vector<unsigned char> inBuffer, outBuffer;
    QStringList columns;

    // The status wrapper here does not throw, since an exception must not leave a destructor.
    // free() gives up the handle when it succeeds.
    ~Prepared()
    {
        CheckStatusWrapper st(master()->getStatus());
        if (in)
            in->release();
        if (out)
            out->release();
        if (statement) {
            statement->free(&st);
            if (st.getState() & IStatus::STATE_ERRORS)
                statement->release();   // the attachment is gone: let go of the handle alone
        }
        st.dispose();
    }
};

FirebirdSession::FirebirdSession() = default;

FirebirdSession::~FirebirdSession()
{
    detach();
}

// Does not return. The DbError is built first, because its codes decide whether the session must
// detach; after a lost connection the caller gets the error with the attachment, the transactions
// and the cached statements already gone.
void FirebirdSession::fail(const FbFailure& f, const QString& sql)
{
    DbError error(f.codes, f.text, sql);
    if (error.isConnectionLost()) {
        // An attachment the server ended (a person took it over, the database shut down)
        // is closed on this side first: the server may never answer it again, and letting
        // go of it then asks nothing that waits for an answer.
        if (error.hasCode(isc_att_shutdown) || error.hasCode(isc_shutdown))
            abortOperation();
        detach();
    }
    throw error;
}

namespace {

// The attachment's parameters: the program's user, its connection's character set, and
// for a database made now, its own. A database on a server ("host:path", "host/port:path")
// is asked of the server only: the client library would otherwise hand a name the server
// refused (a record that already exists) to the engine in this process, which may then
// wait for good on a lock a program killed in it left in its shared memory.
IXpbBuilder* connection(ThrowStatusWrapper& st, const QString& name, const QString& user, const QString& password,
                        const char* charset, bool over, int connectTimeout)
{
    // The caller owns the builder and must dispose of it once its buffer has been used.
    IXpbBuilder* dpb = master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    // A colon at position 1 is a drive letter ("C:/data.fdb") and stays local, as does a name that
    // starts with a slash. In "srv:/data.fdb" the colon is at 3, so the remote provider alone is
    // asked.
    if (const qsizetype colon = name.indexOf(QLatin1Char(':')); colon > 1 && !name.startsWith(QLatin1Char('/')))
        dpb->insertString(&st, isc_dpb_config, "Providers=Remote");
    dpb->insertString(&st, isc_dpb_user_name, user.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_password, password.toUtf8().constData());
    // Texts travel as UTF-8 whatever set a column is stored in; columnValue() decodes them on that
    // footing.
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    if (charset)
        dpb->insertString(&st, isc_dpb_set_db_charset, charset);
    if (over)
        dpb->insertInt(&st, isc_dpb_overwrite, 1);
    // Zero or less leaves the library's own timeout in force.
    if (connectTimeout > 0)
        dpb->insertInt(&st, isc_dpb_connect_timeout, connectTimeout);
    return dpb;
}

} // namespace

void FirebirdSession::attach(const QString& databaseName, const QString& user, const QString& password)
{
    open(databaseName, user, password, nullptr, false);
}

void FirebirdSession::create(const QString& databaseName, const QString& user, const QString& password,
                             const char* charset, bool over)
{
    open(databaseName, user, password, charset, over);
}

// A null createWith attaches to an existing database; otherwise one is created with that character
// set. The old attachment goes first, so a failed open leaves the session detached. Errors are
// thrown directly and not through fail(), as there is nothing attached to let go of.
void FirebirdSession::open(const QString& databaseName, const QString& user, const QString& password,
                           const char* createWith, bool over)
{
    detach();
    ThrowStatusWrapper st(master()->getStatus());
    IXpbBuilder* dpb = nullptr;
    try {
        dpb = connection(st, databaseName, user, password, createWith, over, m_connectTimeout);
        IProvider* provider = master()->getDispatcher();
        const QByteArray name = databaseName.toUtf8();
        IAttachment* attachment =
            createWith ? provider->createDatabase(&st, name.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st))
                       : provider->attachDatabase(&st, name.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        {
            // The guard covers just the assignment. While a slow server is being reached,
            // cancelOperation() is not held up: it finds a null pointer and returns.
            const std::lock_guard<std::mutex> hold(m_attachmentGuard);
            m_attachment = attachment;
        }
        provider->release();
        dpb->dispose();
        st.dispose();
        ++m_roundTrips;
        // A new attachment moves both counters, while clearStatements() moves the schema epoch
        // alone. What was learned about the structure is thus out of date after either event, and
        // m_generation tells the two apart.
        ++m_generation;
        ++m_schemaEpoch;
    } catch (const FbException& e) {
        FbFailure f(e);
        if (dpb)
            dpb->dispose();
        st.dispose();
        throw DbError(f.codes, f.text);
    }
}

// Lets go of the cached statements and rolls back whichever of the three transactions are open. It
// does not throw, so it also serves when the connection is already dead.
void FirebirdSession::dropTransactions()
{
    m_statements.clear();
    CheckStatusWrapper st(master()->getStatus());
    for (ITransaction** tx : {&m_write, &m_read, &m_snapshot}) {
        if (*tx) {
            (*tx)->rollback(&st);
            // A rollback that succeeds releases the handle; after a failed one the handle is still
            // held here and has to be released by hand.
            if (st.getState() & IStatus::STATE_ERRORS)
                (*tx)->release();
            st.init();
            *tx = nullptr;
        }
    }
    st.dispose();
}

// Closes everything the session holds, in order: statements, transactions, attachment. With
// nothing attached it does no harm, so open(), fail() and the destructor call it without asking.
void FirebirdSession::detach()
{
    dropTransactions();
    CheckStatusWrapper st(master()->getStatus());
    if (m_attachment) {
        // Held through the whole detach, so a cancel from another thread waits and then finds the
        // pointer null instead of a handle being released.
        const std::lock_guard<std::mutex> hold(m_attachmentGuard);
        m_attachment->detach(&st);
        if (st.getState() & IStatus::STATE_ERRORS)
            m_attachment->release();
        m_attachment = nullptr;
    }
    st.dispose();
}

// Deletes the attached database. The transactions are ended first, as the drop needs them gone. If
// the engine refuses, the exception skips the reset of the pointer, so the session stays attached,
// but without transactions or cached statements.
void FirebirdSession::dropDatabase()
{
    if (!m_attachment)
        throw DbError(connectionLostMessage());
    dropTransactions();
    ThrowStatusWrapper st(master()->getStatus());
    try {
        const std::lock_guard<std::mutex> hold(m_attachmentGuard);
        m_attachment->dropDatabase(&st);   // releases the attachment when done
        m_attachment = nullptr;
        st.dispose();
    } catch (const FbException& e) {
        FbFailure f(e);
        st.dispose();
        throw DbError(f.codes, f.text);
    }
}

// Asks the engine to interrupt the statement now running. That statement then fails with an error
// in the thread that runs it, and the attachment stays open for further use.
void FirebirdSession::cancelOperation()
{
    const std::lock_guard<std::mutex> hold(m_attachmentGuard);
    if (!m_attachment)
        return;
    CheckStatusWrapper st(master()->getStatus());
    // An attachment with no statement running answers with an error: nothing to stop.
    m_attachment->cancelOperation(&st, fb_cancel_raise);
    st.dispose();
}

// Used by fail() just before detach(). The pointer stays set, so detach() still releases the
// handle. The mutex is not recursive: this function must have let go of it before detach() takes
// it.
void FirebirdSession::abortOperation()
{
    const std::lock_guard<std::mutex> hold(m_attachmentGuard);
    if (!m_attachment)
        return;
    CheckStatusWrapper st(master()->getStatus());
    m_attachment->cancelOperation(&st, fb_cancel_abort);
    st.dispose();
}

// Empties the cache and marks the structure as changed. A statement in the middle of execute()
// lives on through the shared pointer its caller holds.
void FirebirdSession::clearStatements()
{
    m_statements.clear();
    ++m_schemaEpoch;
}

// Starts a transaction of the given kind and hands it to the caller, which must end it. A failure
// goes through fail(), so a lost connection also detaches the session.
ITransaction* FirebirdSession::start(TxKind kind, int lockTimeoutSeconds)
{
    if (!m_attachment)
        throw DbError(connectionLostMessage());
    ThrowStatusWrapper st(master()->getStatus());
    IXpbBuilder* tpb = nullptr;
    try {
        tpb = master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
        if (kind == TxKind::SnapshotRead || kind == TxKind::SnapshotWrite) {
            // Concurrency is Firebird's snapshot: the transaction keeps seeing the data as it was
            // at its start, whatever others commit meanwhile.
            tpb->insertTag(&st, isc_tpb_concurrency);
        } else {
            tpb->insertTag(&st, isc_tpb_read_committed);
            // With record versions, a reader that meets a row another transaction is changing
            // takes the last committed version instead of stopping at it.
            tpb->insertTag(&st, isc_tpb_rec_version);
        }
        if (kind == TxKind::Read || kind == TxKind::SnapshotRead) {
            tpb->insertTag(&st, isc_tpb_read);
            tpb->insertTag(&st, isc_tpb_nowait);
        } else {
            tpb->insertTag(&st, isc_tpb_write);
            tpb->insertTag(&st, isc_tpb_wait);
            // A timeout goes together with the wait tag above. Zero or a negative number of
            // seconds is raised to 1, so a writer gives up after a bounded wait.
            tpb->insertInt(&st, isc_tpb_lock_timeout, std::max(1, lockTimeoutSeconds));
        }
        ITransaction* tx = m_attachment->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
        tpb->dispose();
        st.dispose();
        ++m_roundTrips;
        return tx;
    } catch (const FbException& e) {
        FbFailure f(e);
        if (tpb)
            tpb->dispose();
        st.dispose();
        fail(f, QString());
    }
}

ITransaction* FirebirdSession::readTransaction()
{
    // Read only and read committed: it sees every commit at once and, being
    // pre-committed, never holds back garbage collection, so one serves the run.
    if (!m_read)
        m_read = start(TxKind::Read, 0);
    return m_read;
}

// Opens the one write transaction a session may have; a second call before the commit or rollback
// is refused. If the start fails, m_write stays null and a later call can try again.
void FirebirdSession::beginWrite(int lockTimeoutSeconds, bool snapshot)
{
    if (m_write)
        throw DbError(QStringLiteral("Já existe uma transação de gravação aberta."));
    m_write = start(snapshot ? TxKind::SnapshotWrite : TxKind::Write, lockTimeoutSeconds);
}

// Gives the following SELECTs of run() one unchanging view of the data, until endSnapshotRead(). A
// second call keeps the view of the first, and an open write transaction takes precedence over it.
void FirebirdSession::beginSnapshotRead()
{
    if (!m_snapshot)
        m_snapshot = start(TxKind::SnapshotRead, 0);
}

void FirebirdSession::endSnapshotRead()
{
    if (!m_snapshot)
        return;
    CheckStatusWrapper st(master()->getStatus());
    m_snapshot->commit(&st);   // read only: nothing to keep, the handle goes either way
    if (st.getState() & IStatus::STATE_ERRORS)
        m_snapshot->release();
    else
        ++m_roundTrips;
    m_snapshot = nullptr;
    st.dispose();
}

// Does nothing when no write is open. When it throws, the transaction has been ended on this side,
// so a new beginWrite() is possible once the session is attached.
void FirebirdSession::commitWrite()
{
    if (!m_write)
        return;
    ThrowStatusWrapper st(master()->getStatus());
    try {
        m_write->commit(&st);   // releases the handle
        m_write = nullptr;
        st.dispose();
        ++m_roundTrips;
    } catch (const FbException& e) {
        FbFailure f(e);
        st.dispose();
        // m_write is still set here, because the reset after the commit was skipped. The rollback
        // comes before fail(), which throws.
        rollbackWrite();
        fail(f, QStringLiteral("COMMIT"));
    }
}

// Ends the write transaction without throwing, so it can be called while another error is on its
// way up. If the engine cannot roll back, the handle is still released and m_write still becomes
// null.
void FirebirdSession::rollbackWrite()
{
    if (!m_write)
        return;
    CheckStatusWrapper st(master()->getStatus());
    m_write->rollback(&st);
    if (st.getState() & IStatus::STATE_ERRORS)
        m_write->release();
    else
        ++m_roundTrips;
    m_write = nullptr;
    st.dispose();
}

// The cache is keyed by the exact text: a difference of one space or letter case makes another
// entry. The transaction serves the preparation alone; a cached statement can later run in another
// one.
std::shared_ptr<FirebirdSession::Prepared> FirebirdSession::prepare(const QString& sql, ITransaction* tx)
{
    if (auto it = m_statements.find(sql); it != m_statements.end())
        return it.value();
    ThrowStatusWrapper st(master()->getStatus());
    auto p = std::make_shared<Prepared>();
    try {
        const QByteArray text = sql.toUtf8();
        // The prefetch flag brings the metadata back with the prepare itself, which is why one
        // round trip is counted for the getters below too.
        p->statement = m_attachment->prepare(&st, tx, 0, text.constData(), SQL_DIALECT_V6,
                                             IStatement::PREPARE_PREFETCH_METADATA);
        ++m_roundTrips;
        p->type = p->statement->getType(&st);
        p->in = p->statement->getInputMetadata(&st);
        p->out = p->statement->getOutputMetadata(&st);
        p->inFields = describe(st, p->in);
        p->outFields = describe(st, p->out);
        // The message lengths come from the metadata, so the offsets kept in the fields point
        // inside these buffers.
        p->inBuffer.assign(p->in->getMessageLength(&st), 0);
        p->outBuffer.assign(p->out->getMessageLength(&st), 0);
        const unsigned n = p->out->getCount(&st);
        // The alias is the name the query gives the column: "select sum(x) as total" yields TOTAL.
        // RowSet gets these names in column order.
        for (unsigned i = 0; i < n; ++i)
            p->columns << QString::fromUtf8(p->out->getAlias(&st, i));
        st.dispose();
    } catch (const FbException& e) {
        FbFailure f(e);
        st.dispose();
        fail(f, sql);
    }
    // DDL is run once and changes what other statements describe: never kept.
    if (p->type != isc_info_sql_stmt_ddl) {
        // Texts made on the fly (reports, filters) would grow the cache for ever:
        // past a few hundred it starts again.
        if (m_statements.size() >= kMaxStatements)
            m_statements.clear();
        m_statements.insert(sql, p);
    }
    return p;
}

// Runs one statement in one of three ways: inside the write transaction when one is open, as a
// read in the snapshot or the shared read transaction, or as a write with a transaction of its own
// that is committed before the rows are returned.
RowSet FirebirdSession::run(const QString& sql, const Params& params, bool* wasWrite, bool countRows,
                            int lockTimeoutSeconds)
{
    if (!m_attachment)
        throw DbError(connectionLostMessage());
    // Inside an open write even a SELECT runs in that transaction, so it sees the changes not yet
    // committed; wasWrite is true for it as well.
    if (m_write) {
        if (wasWrite)
            *wasWrite = true;
        return execute(prepare(sql, m_write), sql, params, m_write, countRows);
    }
    const std::shared_ptr<Prepared> p = prepare(sql, readTransaction());
    // Only a plain SELECT counts as a read. A SELECT FOR UPDATE has a type of its own and so takes
    // the path of a write below.
    const bool read = p->type == isc_info_sql_stmt_select;
    // Set before the statement runs, so the caller knows the kind even when an exception follows.
    if (wasWrite)
        *wasWrite = !read;
    if (read)
        return execute(p, sql, params, m_snapshot ? m_snapshot : readTransaction(), false);
    // A write outside any action commits on its own.
    beginWrite(lockTimeoutSeconds);
    RowSet rows;
    try {
        rows = execute(p, sql, params, m_write, countRows);
    } catch (...) {
        // If the connection was lost, fail() has already detached and m_write is null, so this
        // call does nothing; otherwise it undoes the statement.
        rollbackWrite();
        throw;
    }
    try {
        commitWrite();
    } catch (const DbError& e) {
        // The commit request may have reached the server: nothing here tells whether it was done.
        if (e.isConnectionLost())
            throw DbError::connectionLost(commitUncertainMessage());
        throw;
    }
    return rows;
}

// Prepares the statement without running it and returns the engine's access plan in its short
// form. A statement without a plan gives an empty string.
QString FirebirdSession::plan(const QString& sql)
{
    if (!m_attachment)
        throw DbError(connectionLostMessage());
    const std::shared_ptr<Prepared> p = prepare(sql, m_write ? m_write : readTransaction());
    ThrowStatusWrapper st(master()->getStatus());
    try {
        const char* text = p->statement->getPlan(&st, false);
        ++m_roundTrips;
        st.dispose();
        return text ? QString::fromUtf8(text).trimmed() : QString();
    } catch (const FbException& e) {
        FbFailure f(e);
        st.dispose();
        fail(f, sql);
    }
}

namespace {

// Blobs opened while a statement runs; released when it fails midway.
using OpenBlobs = std::vector<IBlob*>;

// A long text written as a blob in segments of 32 KiB; its id.
ISC_QUAD writeBlob(IAttachment* attachment, ThrowStatusWrapper& st, ITransaction* tx, const QByteArray& b,
                   OpenBlobs& openBlobs)
{
    ISC_QUAD id;
    // createBlob() fills in the id. The blob stays in openBlobs until close() has succeeded,
    // because close() releases it; if anything throws before that, execute() finds it there and
    // releases it.
    IBlob* blob = attachment->createBlob(&st, tx, &id, 0, nullptr);
    openBlobs.push_back(blob);
    // 70000 bytes go out as 32768, 32768 and 4464. An empty text writes no segment but still makes
    // a blob, so it is stored as empty and not as NULL.
    for (int pos = 0; pos < b.size(); pos += 32768)
        blob->putSegment(&st, unsigned(std::min<int>(32768, b.size() - pos)), b.constData() + pos);
    blob->close(&st);
    openBlobs.pop_back();
    return id;
}

// Reads a whole blob into memory. As in writeBlob(), the handle sits in openBlobs from its opening
// to its close.
QByteArray readBlob(IAttachment* attachment, ThrowStatusWrapper& st, ITransaction* tx, ISC_QUAD id,
                    OpenBlobs& openBlobs)
{
    IBlob* blob = attachment->openBlob(&st, tx, &id, 0, nullptr);
    openBlobs.push_back(blob);
    QByteArray data;
    char chunk[32768];
    for (;;) {
        unsigned got = 0;
        const int r = blob->getSegment(&st, sizeof chunk, chunk, &got);
        // RESULT_SEGMENT means the segment is longer than the chunk and its rest comes with the
        // next call, so those bytes count too. Any other result ends the loop.
        if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
            data.append(chunk, int(got));
        else
            break;
    }
    blob->close(&st);
    openBlobs.pop_back();
    return data;
}

// One parameter into the input message, in its column's own type; a value that
// does not fit is refused with DbError.
void bindParam(IAttachment* attachment, ThrowStatusWrapper& st, ITransaction* tx, int i, const Field& f,
               const QVariant& v, unsigned char* in, OpenBlobs& openBlobs)
{
    // The flag is -1 for NULL and 0 for a value. It must be written each time, since the buffer
    // still holds the parameters of the statement's last run; for NULL the old value bytes stay
    // and the engine ignores them.
    short* nullFlag = reinterpret_cast<short*>(in + f.nullOffset);
    unsigned char* at = in + f.offset;
    if (v.isNull() || !v.isValid()) {
        *nullFlag = -1;
        return;
    }
    *nullFlag = 0;
    switch (f.type) {
    case SQL_VARYING: {
        // A varying text is a two-byte length followed by the bytes: "ação" in UTF-8 is stored as
        // 6 and six bytes.
        const QByteArray b = textBytesFor(i, f, v);
        // Tested in bytes as well, since a QByteArray passes textBytesFor() without a count of
        // characters, and the copy below must stay inside the field.
        if (unsigned(b.size()) > f.length)
            badValue(i, f, v, QStringLiteral("texto longo demais"));
        const quint16 len = quint16(b.size());
        std::memcpy(at, &len, 2);
        std::memcpy(at + 2, b.constData(), size_t(b.size()));
        break;
    }
    case SQL_TEXT: {
        const QByteArray b = textBytesFor(i, f, v);
        if (unsigned(b.size()) > f.length)
            badValue(i, f, v, QStringLiteral("texto longo demais"));
        // A fixed text has no length of its own, so the rest of the field is filled with spaces;
        // this also wipes a longer value left from an earlier run.
        std::memset(at, ' ', f.length);
        std::memcpy(at, b.constData(), size_t(b.size()));
        break;
    }
    case SQL_SHORT: case SQL_LONG: case SQL_INT64:
        putScaled(i, f, v, at);
        break;
    case SQL_FLOAT: {
        // Going through the decimal text gives the float nearest to the exact number, with a
        // single rounding.
        const QByteArray t = numberFor(i, f, v).toString().toLatin1();
        const float x = std::strtof(t.constData(), nullptr);
        std::memcpy(at, &x, sizeof x);
        break;
    }
    case SQL_DOUBLE: case SQL_D_FLOAT: {
        const QByteArray t = numberFor(i, f, v).toString().toLatin1();
        const double x = std::strtod(t.constData(), nullptr);
        std::memcpy(at, &x, sizeof x);
        break;
    }
    case SQL_TYPE_DATE: {
        const ISC_DATE d = iscDate(dateFor(i, f, v));
        std::memcpy(at, &d, sizeof d);
        break;
    }
    case SQL_TYPE_TIME: {
        // A date and time gives its time part, and text must be in ISO form, such as 14:30:00.
        // Other kinds that do not convert leave an invalid time and are refused.
        QTime t = v.typeId() == QMetaType::QDateTime ? v.toDateTime().time() : v.toTime();
        if (v.typeId() == QMetaType::QString)
            t = QTime::fromString(v.toString().trimmed(), Qt::ISODate);
        if (!t.isValid())
            badValue(i, f, v);
        const ISC_TIME x = iscTime(t);
        std::memcpy(at, &x, sizeof x);
        break;
    }
    case SQL_TIMESTAMP: {
        QDateTime dt;
        // A date alone stands for the start of that day. A kind not listed leaves dt invalid and
        // is refused below.
        if (v.typeId() == QMetaType::QDateTime)
            dt = v.toDateTime();
        else if (v.typeId() == QMetaType::QDate)
            dt = v.toDate().startOfDay();
        else if (v.typeId() == QMetaType::QString)
            dt = QDateTime::fromString(v.toString().trimmed(), Qt::ISODate);
        if (!dt.isValid())
            badValue(i, f, v);
        ISC_TIMESTAMP ts{iscDate(dt.date()), iscTime(dt.time())};
        std::memcpy(at, &ts, sizeof ts);
        break;
    }
    case SQL_BOOLEAN: {
        // Numbers and texts such as 1 or "true" are refused: a boolean column takes a real bool.
        if (v.typeId() != QMetaType::Bool)
            badValue(i, f, v);
        const unsigned char b = v.toBool() ? 1 : 0;
        *at = b;
        break;
    }
    case SQL_BLOB: {
        // The blob is written before the statement runs, in the same transaction, and the message
        // carries just its id. A rollback therefore takes the blob away with the row.
        const ISC_QUAD id = writeBlob(attachment, st, tx, textBytesFor(i, f, v), openBlobs);
        std::memcpy(at, &id, sizeof id);
        break;
    }
    default:
        badValue(i, f, v, QStringLiteral("tipo não suportado"));
    }
}

// One column of the output message as the program reads it: texts, exact numbers
// (Decimal when scaled), dates, times, booleans and blobs; NULL as an invalid QVariant.
QVariant columnValue(IAttachment* attachment, ThrowStatusWrapper& st, ITransaction* tx, const Field& f,
                     const unsigned char* out, OpenBlobs& openBlobs)
{
    if (*reinterpret_cast<const short*>(out + f.nullOffset) != 0)
        return QVariant();
    const unsigned char* at = out + f.offset;
    switch (f.type) {
    case SQL_VARYING: {
        quint16 len;
        std::memcpy(&len, at, 2);
        const char* s = reinterpret_cast<const char*>(at + 2);
        // Character set 1 is handed over as raw bytes; the others are decoded as UTF-8, the set
        // the connection asks for.
        return f.charSet == 1 ? QVariant(QByteArray(s, len)) : QVariant(QString::fromUtf8(s, len));
    }
    case SQL_TEXT: {
        const char* s = reinterpret_cast<const char*>(at);
        if (f.charSet == 1)
            return QByteArray(s, int(f.length));
        int len = int(f.length);
        // Takes off the spaces that pad a fixed text. A column holding nothing but spaces reads as
        // an empty string, not as NULL.
        while (len > 0 && s[len - 1] == ' ')
            --len;
        return QString::fromUtf8(s, len);
    }
    case SQL_SHORT: case SQL_LONG: case SQL_INT64: {
        qint64 x = 0;
        if (f.type == SQL_SHORT) { qint16 y; std::memcpy(&y, at, 2); x = y; }
        else if (f.type == SQL_LONG) { qint32 y; std::memcpy(&y, at, 4); x = y; }
        else std::memcpy(&x, at, 8);
        // Without a scale the value stays a plain integer. With one it becomes an exact Decimal:
        // 12345 with scale -2 reads 123.45.
        if (f.scale == 0)
            return qlonglong(x);
        return QVariant::fromValue(Decimal::fromScaled(x, -f.scale));   // std::overflow_error past its range
    }
    case SQL_FLOAT: { float y; std::memcpy(&y, at, 4); return QVariant::fromValue(shortestDecimal(y)); }
    case SQL_DOUBLE: case SQL_D_FLOAT: { double y; std::memcpy(&y, at, 8); return QVariant::fromValue(shortestDecimal(y)); }
    case SQL_TYPE_DATE: { ISC_DATE d; std::memcpy(&d, at, sizeof d); return qDate(d); }
    case SQL_TYPE_TIME: { ISC_TIME t; std::memcpy(&t, at, sizeof t); return qTime(t); }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts; std::memcpy(&ts, at, sizeof ts);
        return QDateTime(qDate(ts.timestamp_date), qTime(ts.timestamp_time));
    }
    case SQL_BOOLEAN: return bool(*at);
    case SQL_BLOB: {
        ISC_QUAD id; std::memcpy(&id, at, sizeof id);
        const QByteArray data = readBlob(attachment, st, tx, id, openBlobs);
        // Blobs of subtype 1 are read as UTF-8 text and the others as bytes.
        return f.subType == 1 ? QVariant(QString::fromUtf8(data)) : QVariant(data);
    }
    default:
        return QVariant();
    }
}

} // namespace

// Binds the parameters, runs the statement in tx and copies all rows out before returning, so
// nothing in the RowSet depends on the cursor or the buffers. The caller commits or rolls back.
// Any failure leaves here as an exception with the cursor and the open blobs already let go.
RowSet FirebirdSession::execute(const std::shared_ptr<Prepared>& prepared, const QString& sql, const Params& params,
                                ITransaction* tx, bool countRows)
{
    Prepared& p = *prepared;   // held here even when a lost connection clears the cache

    if (params.size() != int(p.inFields.size()))
        throw DbError(QStringLiteral("O comando espera %1 valores e recebeu %2.").arg(p.inFields.size()).arg(params.size()));

    ThrowStatusWrapper st(master()->getStatus());
    OpenBlobs openBlobs;
    try {
        for (int i = 0; i < params.size(); ++i)
            bindParam(m_attachment, st, tx, i, p.inFields[size_t(i)], params.at(i), p.inBuffer.data(), openBlobs);

        std::vector<QVariantList> rows;
        qint64 affected = 0;
        // Copies one row out of the output buffer, which the next fetch overwrites. Blobs are read
        // here as well, while the transaction that can open them is alive.
        auto readRow = [&](const unsigned char* out) {
            QVariantList row;
            row.reserve(int(p.outFields.size()));
            for (size_t c = 0; c < p.outFields.size(); ++c) {
                // columnValue() does not know the column's name, so its overflow is turned into a
                // readable message here.
                try {
                    row << columnValue(m_attachment, st, tx, p.outFields[c], out, openBlobs);
                } catch (const std::overflow_error&) {
                    throw DbError(tooLargeToCompute(p.columns.value(int(c))));
                }
            }
            rows.push_back(std::move(row));
        };

        if (p.type == isc_info_sql_stmt_select || p.type == isc_info_sql_stmt_select_for_upd) {
            IResultSet* cursor = p.statement->openCursor(&st, tx, p.in, p.inBuffer.data(), p.out, 0);
            ++m_roundTrips;
            try {
                while (cursor->fetchNext(&st, p.outBuffer.data()) == IStatus::RESULT_OK)
                    readRow(p.outBuffer.data());
                cursor->close(&st);   // releases it
            } catch (...) {
                // A second status keeps a failing close from replacing the error already on its
                // way up. The cursor must go before that error reaches the outer handlers, where
                // fail() may detach the session.
                CheckStatusWrapper quiet(master()->getStatus());
                cursor->close(&quiet);
                if (quiet.getState() & IStatus::STATE_ERRORS)
                    cursor->release();
                quiet.dispose();
                throw;
            }
        } else {
            // A statement that is not a SELECT but has output fields, such as INSERT ...
            // RETURNING, answers with one message in the same call, without a cursor.
            const bool returns = !p.outFields.empty();
            p.statement->execute(&st, tx, p.in, p.inBuffer.data(), returns ? p.out : nullptr,
                                 returns ? p.outBuffer.data() : nullptr);
            ++m_roundTrips;
            if (returns)
                readRow(p.outBuffer.data());
            // The count is asked for only when the caller wants it and the statement is of a kind
            // that changes rows; otherwise affected stays 0.
            if (countRows && (p.type == isc_info_sql_stmt_insert || p.type == isc_info_sql_stmt_update
                || p.type == isc_info_sql_stmt_delete || p.type == isc_info_sql_stmt_exec_procedure))
                affected = qint64(p.statement->getAffectedRecords(&st));
            // Statements prepared earlier may describe the old structure, so the cache is emptied.
            // This statement itself is still held by the caller's pointer.
            if (p.type == isc_info_sql_stmt_ddl)
                clearStatements();
        }
        st.dispose();
        return RowSet(p.columns, std::move(rows), affected);
    } catch (const FbException& e) {
        // The error is copied first, since the status is disposed of below. The blobs are released
        // before fail(), which may close the attachment they belong to and does not return.
        FbFailure f(e);
        for (IBlob* b : openBlobs)
            b->release();
        st.dispose();
        fail(f, sql);
    } catch (...) {
        // Errors that are not Firebird's arrive here, such as a refused parameter after an earlier
        // one has opened a blob. They need the same release but say nothing about the connection,
        // so they pass on unchanged.
        for (IBlob* b : openBlobs)
            b->release();
        st.dispose();
        throw;
    }
}
