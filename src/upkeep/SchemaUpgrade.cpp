#include "upkeep/SchemaUpgrade.h"
#include "upkeep/DatabaseCopy.h"
#include "upkeep/NewDatabase.h"
#include "db/LedgerTotals.h"
#include "db/Schema.h"
#include "db/UnitLogon.h"
#include "upkeep/UpgradeLock.h"
#include "upkeep/UpgradeMarks.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <ibase.h>
#include <cmath>
#include <cstring>

namespace {

// RDB$FIELD_TYPE of the binary floating-point types, and of a NUMERIC(18,2) or (15,3).
constexpr int kFloat = 10;
constexpr int kDouble = 27;
constexpr int kInt64 = 16;

int varcharWidth(const char* type)
{
    static const QRegularExpression re(QStringLiteral("^VARCHAR\\((\\d+)\\)$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(QString::fromLatin1(type));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The name a column's copy of the new type has until it takes the column's place.
const QString kExactSuffix = QStringLiteral("_EXATO");

// The scale a NUMERIC(p,s) type gives its values (-s); 0 for any other type.
int scaleOf(const char* type)
{
    static const QRegularExpression re(QStringLiteral("^NUMERIC\\(\\d+,(\\d+)\\)$"));
    const auto m = re.match(QString::fromLatin1(type));
    return m.hasMatch() ? -m.captured(1).toInt() : 0;
}

// The name a starting station's attachments carry while its start runs.
const QString kStarting = QString::fromLatin1(UpgradeLock::kStartingMark);

// The stations at work on the database: attachments but this one, the upgrade's
// turn and the given ones of this station, and those of stations still starting.
const QString kOthersAtWork = QStringLiteral(
    "SELECT COUNT(*) FROM MON$ATTACHMENTS a WHERE a.MON$SYSTEM_FLAG = 0 AND a.MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
    "AND NOT EXISTS (SELECT 1 FROM MON$CONTEXT_VARIABLES v WHERE v.MON$ATTACHMENT_ID = a.MON$ATTACHMENT_ID "
    "AND v.MON$VARIABLE_NAME = ?)");

// The source a trigger keeps in the catalogue: its text from AS on.
QString sourceOf(const QString& createSql)
{
    const qsizetype as = createSql.indexOf(QLatin1String("\nAS\n"));
    return (as < 0 ? createSql : createSql.mid(as + 1)).trimmed();
}

// Where the copy is, as a message names it.
QString copyPlace(const QString& databaseName, const QString& copy)
{
    const dbcopy::Place place = dbcopy::placeOf(databaseName);
    return place.host.isEmpty() ? copy : QStringLiteral("%1 (no servidor %2)").arg(copy, place.host);
}

// What failed, as the start tells it.
QString failureText(const DbError& e)
{
    QString text = e.message();
    if (const QString sql = e.sql().section(QLatin1Char('\n'), 0, 0).simplified(); !sql.isEmpty())
        text += QStringLiteral(" (em: %1)").arg(sql.left(120));
    return text;
}

// The reasons a step cannot be done that stand in the database as it is, and stay
// until somebody changes it: a value the column's exact type cannot hold, and an
// object of the restaurant's own under the name the step needs, or naming the column
// it changes. Any other failure (the statement cancelled because the program is
// ending, another station holding the table, a lost connection, a full disk, a
// failure not known here) says nothing about the step: the next start tries it again.
constexpr long kStandingReasons[] = {
    // the value: "arithmetic exception, numeric overflow, or string truncation",
    // "numeric value is out of range", "Integer overflow"
    isc_arith_except, isc_numeric_out_of_range, isc_exception_integer_overflow,
    // the name taken: a table or view, a procedure, an index, a column, a domain
    isc_dyn_dup_table,
    336068743,   // "Procedure ... already exists"
    isc_dyn_dup_index, isc_dyn_field_name_exists, isc_dyn_domain_name_exists,
    // the column named by an object of the restaurant's: "Column ... is referenced in
    // ...", "cannot delete", "there are ... dependencies"
    336068660, isc_dyn_dependency_exists, isc_no_delete, isc_dependency,
    // the column as the restaurant has it cannot take the type
    isc_dyn_scale_too_big, isc_dyn_precision_too_small, isc_dyn_invalid_dtype_conversion,
    isc_dyn_dtype_conv_invalid, isc_dyn_char_fld_too_small,
};

bool standsInTheDatabase(const DbError& e)
{
    return std::any_of(std::begin(kStandingReasons), std::end(kStandingReasons),
                       [&](long code) { return e.hasCode(code); });
}

// Tables named in one look for data: a statement takes a few hundred at most.
constexpr qsizetype kTablesPerLook = 100;

// The largest magnitude an exact type takes from a binary one (the conversion goes
// through three places on the way, exactValueSql).
double largestExact(const char* type)
{
    const int places = -scaleOf(type);
    return std::min(9.2e15, 9.2e18 / std::pow(10.0, places));
}

const schema::Table& tableDef(const char* name)
{
    const schema::Table* t = schema::findTable(QString::fromLatin1(name));
    Q_ASSERT(t);
    return *t;
}

} // namespace

const std::vector<SchemaUpgrade::ColumnRef>& SchemaUpgrade::widenings()
{
    static const std::vector<ColumnRef> list = {
        {"MESA", "NOMEP"}, {"CABMESA", "MESA"}, {"MESA", "MESA"}, {"COMPLEMENTO", "NOME"},
        {"FATURA", "CLIENTE"}, {"ACOMPMESA", "PRODUTO"}, {"DELIITEM", "NOME"},
        {"ACOMPANHA", "PRODUTO"}, {"COZINHA2", "PRODUTO"}, {"ESTFIC", "HISTORICO"},
        // passwords are stored as digests, longer than the passwords themselves
        {"MILTREX", "SENHA"}, {"VENDEDOR", "CEP"},
    };
    return list;
}

const std::vector<SchemaUpgrade::ColumnRef>& SchemaUpgrade::addedColumns()
{
    static const std::vector<ColumnRef> list = {
        {"ACOMPMESA", "COD"}, {"ACOMPMESA", "IDMESA"}, {"PRODUTOS", "CODBARRA"}, {"KITMASTER", "CLASSE"},
        {"PRODUTOS", "NCM"}, {"PRODUTOS", "CEST"}, {"FATURA", "BALCAO"}, {"PRODUTOS", "CFOP"},
        {"CABMESA", "EDELY"}, {"VENDEDOR", "ATENDE"}, {"PRODUTOS", "JUNTAR"}, {"CONTDATA", "OPERADOR"},
        {"CABMESA", "DELYENTREGA"}, {"CABMESA", "DELYTAXA"}, {"FATURA", "DELYENTREGA"}, {"FATURA", "DELYTAXA"},
        {"CABMESA", "CLIMESA"}, {"COZINHA2", "IDMESA"}, {"MESA", "IDMESA"}, {"FATURA", "GUIA"},
        {"FATURA", "BALCAO"}, {"DESPLOJA", "CCUSTO"}, {"PRODUTOS", "COMPOSICAO"}, {"DELIPED", "RECEBIDO"},
        {"CLIENTES", "DDD"}, {"DELIPED", "RECEBIDO2"}, {"DELIPED", "FP1"}, {"DELIPED", "FP2"},
        {"ACOMPMESA", "PRODUTOS2"}, {"DELIPED", "RECEBIDO3"}, {"DELIPED", "FP3"}, {"ESTFIC", "CUSTO"},
        {"TIPOS", "ATIVO"}, {"PRODUTOS", "ATIVO"}, {"EMPRESA", "CARDAPIO"}, {"EMPRESA", "IP"},
        {"EMPRESA", "WIFI"}, {"EMPRESA", "SENHA"}, {"KITPROD", "NOMEP"}, {"CABMESA", "FECHADO"},
        {"CABMESA", "FPANTI"}, {"COZINHA2", "GRUPO"}, {"CABMESA", "PAGAMENTOANTI"}, {"TIPOS", "ATIVO"},
        {"CABMESA", "EDELIVERY"}, {"CABMESA", "OBSDELI"}, {"PRODUTOS", "DESCRICAO"}, {"CABMESA", "PAGADELIVARY"},
        {"CABMESA", "VALORDELIVERY"}, {"DELIITEM", "OBS"}, {"DELIVERE", "STATUS"}, {"DELIVERE", "ENTREGA"},
        {"DELIITEM", "BUSCA"}, {"FATURA", "FRETE"}, {"FATURA", "HORA"}, {"RECARQ", "HORA"},
        {"FORMAPAGA", "DAV"}, {"EMPRESA", "USARBALANCA"}, {"EMPRESA", "CONFIGBALANCA"}, {"DELIITEM", "IMPRESSORA"},
        {"COZINHA2", "IMPRESSORA"}, {"EMPRESA", "TITULO"}, {"MESA", "IMPRESSORA"}, {"FATURA", "TIPO"},
        {"FATURA", "DELIVERY"}, {"DELIVERE", "TROCO"}, {"DELIVERE", "PAGAMENTO"}, {"CLIENTES", "FIDELIDADE"},
        {"PRODUTOS", "CONTABIL"}, {"EMPRESA", "CONTABIL"}, {"PRODUTOS", "DATAENTRADA"}, {"PRODUTOS", "DATASAIDA"},
        // The delivery complements table is first created with five columns; the
        // delivery desk writes these three too.
        {"ACOMPDELI", "COD"}, {"ACOMPDELI", "PRODUTOS2"}, {"ACOMPDELI", "VALOR"},
        // The delivery data of a tab keep one row per tab, found by the tab's row.
        {"DELIVERE", "IDCABMESA"},
    };
    return list;
}


SchemaUpgrade::SchemaUpgrade(TLogon& logon)
    : m_logon(logon)
{
}

void SchemaUpgrade::markStarting(TLogon& logon, bool starting)
{
    try {
        logon.run(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', ?, ?) FROM RDB$DATABASE"),
                  {kStarting, starting ? QVariant(QStringLiteral("1")) : QVariant()});
    } catch (const DbError&) {
        // unmarked, the attachment counts as a station at work: another start only waits
        // longer for the work it leaves
    }
}

void SchemaUpgrade::cleanUp()
{
    m_logon.ExecSqlOnDataset(QStringLiteral("atualiza"), QStringLiteral("delete from produtos where codigo is null"), QStringLiteral("exec"));
    m_logon.ExecSqlOnDataset(QStringLiteral("atualiza"), QStringLiteral("delete from clientes where codigo is null"), QStringLiteral("exec"));
}

void SchemaUpgrade::tell(const QString& what, int percent)
{
    if (m_progress)
        m_progress(what, percent);
}

bool SchemaUpgrade::look()
{
    readCatalogue();
    m_alone = true;
    return plan();
}

bool SchemaUpgrade::hasWork()
{
    m_lookedNothing = !look();
    return !m_lookedNothing;
}

void SchemaUpgrade::run()
{
    bool inTurn = false;
    if (!m_lookedNothing) {
        struct Starting {
            TLogon& logon;
            explicit Starting(TLogon& l) : logon(l) { markStarting(logon, true); }
            ~Starting() { markStarting(logon, false); }
        } starting(m_logon);
        // Work to do: one station at a time, and the picture taken again once it is
        // this one's turn (the station before may have done it all).
        inTurn = look();
        if (inTurn)
            runInTurn();
    }
    if (!inTurn)
        cleanUp();
    // (after the turn: on a database older than the upgrade's marks, the turn holds
    // the row this takes turns on)
    newdb::ensureCashShiftRow(m_logon);
}

void SchemaUpgrade::runInTurn()
{
    UpgradeLock lock(m_logon.databaseName());
    lock.take([&] { tell(QStringLiteral("Aguardando outra estação que está atualizando o banco de dados..."), 0); });
    // From here this station works on the tables: the next one to take the turn
    // counts it as a station at work.
    markStarting(m_logon, false);
    m_lock = &lock;
    struct Forget { SchemaUpgrade* u; ~Forget() { u->m_lock = nullptr; } } forget{this};
    readCatalogue();
    m_alone = noOtherStation(lock.attachmentId());
    const bool work = plan();
    cleanUp();
    if (!work)
        return;
    readCatalogue();
    try {
        // A change of the structure of a database that holds data waits for the copy
        // of this update: the one an earlier start of it made, or one made now.
        if (!m_planned.isEmpty() && holdsData())
            copyOnce();
        applySteps();
    } catch (const UpgradeFailed&) {
        throw;
    } catch (const DbError& e) {
        if (!m_copyGone.isEmpty())
            throw UpgradeFailed(QStringLiteral("Não foi possível atualizar o banco de dados: %1\n"
                                               "A cópia do banco feita na primeira partida desta atualização não está "
                                               "mais em %2.")
                                    .arg(failureText(e), m_copyGone),
                                QString());
        if (m_updateCopy.isEmpty())
            throw UpgradeFailed(QStringLiteral("Não foi possível atualizar o banco de dados: %1").arg(failureText(e)),
                                QString());
        throw UpgradeFailed(
            QStringLiteral("Não foi possível atualizar o banco de dados: %1\n"
                           "Uma cópia do banco, feita antes desta atualização, está em %2.\n"
                           "Para voltar a ela, com o programa fechado em todas as estações:\n"
                           "%3")
                .arg(failureText(e), copyPlace(m_logon.databaseName(), m_updateCopy),
                     dbcopy::restoreCommand(m_updateCopy, m_logon.databaseName())),
            m_updateCopy);
    }
}

QString SchemaUpgrade::update()
{
    // Everything the upgrade's changes of structure are made from: a new version with
    // changes of its own is another update.
    static const QString id = [] {
        QByteArray text;
        for (const schema::Table& t : schema::tables()) {
            text += QByteArray("T ") + t.name;
            for (const schema::Column& c : t.columns)
                text += QByteArray(" ") + c.name + ' ' + c.type + (c.notNull ? " NN" : "");
            text += '\n';
        }
        for (const schema::Index& i : schema::indexes())
            text += QByteArray("I ") + i.name + ' ' + i.table + ' ' + i.columns + (i.unique ? " U" : "") + '\n';
        for (const schema::StandIn& i : schema::standInIndexes())
            text += QByteArray("S ") + i.index.name + ' ' + i.index.columns + ' ' + i.until + '\n';
        for (const char* r : schema::retiredIndexes())
            text += QByteArray("R ") + r + '\n';
        for (const schema::Trigger& t : schema::triggers())
            text += QByteArray("G ") + t.name + ' ' + t.sql.toUtf8() + '\n';
        return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().toUpper().left(5));
    }();
    return id;
}

bool SchemaUpgrade::skipped(const QString& step) const
{
    return upgrademarks::notDone(m_marks, update(), step);
}

void SchemaUpgrade::stopIfCancelled(const DbError& e)
{
    // The program is ending: nothing more is tried, and nothing is marked.
    if (e.hasCode(isc_cancelled))
        throw e;
}

void SchemaUpgrade::couldNotDo(const QString& step, const QString& why, const DbError& e)
{
    stopIfCancelled(e);
    // Only a reason that stands in the database marks the step: any other failure
    // leaves it for the next start.
    if (m_planning || !standsInTheDatabase(e))
        return;
    // Said once: the later starts of this update leave it as it is.
    m_notDone << QStringLiteral("%1: %2").arg(step, why);
    try {
        upgrademarks::setNotDone(m_logon, update(), step);
    } catch (const DbError&) {
        // unmarked, the next start tries it once more
    }
}

bool SchemaUpgrade::plan()
{
    m_planning = true;
    m_planned.clear();
    m_fillDue = false;
    m_totalsChanged = false;
    m_madeNow.clear();
    struct Done {
        SchemaUpgrade* u;
        ~Done()
        {
            u->m_planning = false;
            u->m_totalsChanged = false;
            u->m_madeNow.clear();
        }
    } done{this};
    applySteps();
    return !m_planned.isEmpty() || m_fillDue;
}

bool SchemaUpgrade::noOtherStation(qint64 lockAttachment)
{
    // A station that is starting marks its turn's attachment a moment after making it:
    // one seen unmarked is looked at again a little later.
    for (int look = 0; look < 2; ++look) {
        if (look > 0)
            QThread::msleep(150);
        if (othersAtWork(lockAttachment) == 0)
            return true;
    }
    return false;
}

qint64 SchemaUpgrade::othersAtWork(qint64 lockAttachment)
{
    // Read afresh inside an action: a read transaction keeps its first picture of them.
    return m_logon.action([&] {
        QString sql = kOthersAtWork;
        Params params{kStarting};
        std::vector<qint64> own = m_ownAttachments;
        own.push_back(lockAttachment);
        for (const qint64 id : own) {
            sql += QStringLiteral(" AND a.MON$ATTACHMENT_ID <> ?");
            params.append(id);
        }
        return integerOf(m_logon.scalar(sql, params));
    });
}

bool SchemaUpgrade::holdsData()
{
    QStringList any;
    for (const auto& [table, columns] : m_columns)
        if (table != QLatin1String("GERAID"))
            any << QStringLiteral("EXISTS (SELECT 1 FROM \"%1\")").arg(QString(table).replace(u'"', QStringLiteral("\"\"")));
    for (qsizetype i = 0; i < any.size(); i += kTablesPerLook)
        if (!m_logon.run(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE ") + any.mid(i, kTablesPerLook).join(QStringLiteral(" OR ")))
                 .isEmpty())
            return true;
    return false;
}

void SchemaUpgrade::copyOnce()
{
    const dbcopy::Place place = dbcopy::placeOf(m_logon.databaseName());
    const bool local = place.host.isEmpty();
    if (const std::optional<QDateTime> when = upgrademarks::copyMade(m_marks, update())) {
        const QString copy = dbcopy::copyBeforeUpgrade(place.path, *when);
        // On a station's own file, named only where it is: deleted since, or left
        // behind when the database moved to another folder or computer, it is gone.
        if (local && !QFileInfo::exists(copy))
            m_copyGone = copy;
        else
            m_updateCopy = copy;
        return;
    }
    // The mark keeps the time the name is made of: a time whose name no file has.
    QDateTime when = QDateTime::currentDateTime();
    while (local && QFileInfo::exists(dbcopy::copyBeforeUpgrade(place.path, when)))
        when = when.addSecs(1);
    makeCopy(when);
    m_updateCopy = m_copy;
    // Marked at once (the journal made first where a database has none), before any
    // other change: a start of this update that comes later names this copy.
    ensureJournal();
    upgrademarks::setCopyMade(m_logon, update(), when);
}

void SchemaUpgrade::ensureJournal()
{
    createUpgradeTable("DIARIOACOES");
    // A database without the turn's key has its turn held on GERAID until now.
    if (m_lock && !m_planning)
        m_lock->makeTurnRow();
}

void SchemaUpgrade::makeCopy(const QDateTime& when)
{
    const QString what = QStringLiteral("Fazendo uma cópia do banco de dados antes de atualizá-lo...");
    tell(what, 0);
    const dbcopy::Place place = dbcopy::placeOf(m_logon.databaseName());
    const QString copy = dbcopy::copyBeforeUpgrade(place.path, when);
    if (place.host.isEmpty()) {
        // What a station killed while it made its copy left: this file is this
        // station's alone, and no other copy is being made of it now.
        const QFileInfo db(place.path);
        const QString pattern = QStringLiteral("%1-antes-da-atualizacao-*.fbk*.parcial").arg(db.completeBaseName());
        for (const QString& leftover : QDir(db.absolutePath()).entryList({pattern}, QDir::Files))
            QFile::remove(db.absolutePath() + QLatin1Char('/') + leftover);
    }
    const int tables = std::max<int>(1, int(m_columns.size()));
    int written = 0;
    QString made;
    try {
        made = dbcopy::backup(m_logon.databaseName(), copy, [&](const QString& line) {
            if (line.contains(QLatin1String("writing data for table")))
                ++written;
            tell(what, std::min(99, written * 100 / tables));
        });
    } catch (const DbError& e) {
        throw UpgradeFailed(QStringLiteral("Não foi possível fazer a cópia do banco de dados antes de atualizá-lo: %1\n"
                                           "Nada foi alterado no banco de dados.")
                                .arg(failureText(e)),
                            QString());
    }
    m_copy = made;
    tell(what, 100);
}

void SchemaUpgrade::readCatalogue()
{
    ++m_catalogueReads;
    m_columns.clear();
    m_generators.clear();
    m_triggers.clear();
    m_indexes.clear();
    // A table whose making a killed station cut as it committed is in the catalogue
    // without a format (or without its columns): no statement can use it, and it
    // holds nothing. It counts as missing, and is dropped before it is made again.
    m_halfMade.clear();
    RowSet q = m_logon.run(QStringLiteral(
        "SELECT TRIM(rel.RDB$RELATION_NAME), TRIM(r.RDB$FIELD_NAME), f.RDB$FIELD_LENGTH, f.RDB$FIELD_TYPE, "
        "r.RDB$FIELD_POSITION, f.RDB$FIELD_SCALE, IIF(rel.RDB$FORMAT IS NULL AND rel.RDB$VIEW_BLR IS NULL, 1, 0) "
        "FROM RDB$RELATIONS rel LEFT JOIN RDB$RELATION_FIELDS r ON r.RDB$RELATION_NAME = rel.RDB$RELATION_NAME "
        "LEFT JOIN RDB$FIELDS f ON r.RDB$FIELD_SOURCE = f.RDB$FIELD_NAME "
        "WHERE COALESCE(rel.RDB$SYSTEM_FLAG, 0) = 0"));
    while (q.next()) {
        const QString table = q.value(0).toString();
        if (q.value(6).toInt() == 1 || q.value(1).isNull())
            m_halfMade.insert(table);
        else
            m_columns[table][q.value(1).toString()] =
                ColumnInfo{q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt(), q.value(5).toInt()};
    }
    for (const QString& t : m_halfMade)
        m_columns.erase(t);
    q = m_logon.run(QStringLiteral(
        "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    while (q.next())
        m_generators.insert(q.value(0).toString());
    // The sources of the stock totals' triggers, to be compared with the program's.
    QString ours;
    Params names;
    for (const schema::Trigger& t : schema::triggers()) {
        ours += ours.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        names.append(QString::fromLatin1(t.name));
    }
    // (read as text with the rest of the row: a source longer than any of the program's
    // differs from them, whatever follows)
    q = m_logon.run(QStringLiteral("SELECT TRIM(NOME), IIF(NOSSO, CAST(SUBSTRING(FONTE FROM 1 FOR 8000) AS VARCHAR(8000)), "
                                   "NULL), IIF(NOSSO, CHAR_LENGTH(FONTE), 0) FROM (SELECT RDB$TRIGGER_NAME AS NOME, "
                                   "RDB$TRIGGER_SOURCE AS FONTE, RDB$TRIGGER_NAME IN (%1) AS NOSSO FROM RDB$TRIGGERS "
                                   "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0)").arg(ours),
                    names);
    while (q.next())
        m_triggers[q.value(0).toString()] =
            q.value(2).toLongLong() > 8000 ? QStringLiteral("...") : q.value(1).toString().trimmed();
    q = m_logon.run(QStringLiteral(
        "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    while (q.next())
        m_indexes.insert(q.value(0).toString());
    // What the upgrade has done and could not do (a database older than the journal has no marks).
    m_marks = hasColumn(QStringLiteral("DIARIOACOES"), QStringLiteral("CHAVE")) ? upgrademarks::read(m_logon)
                                                                               : QStringList();
}

bool SchemaUpgrade::hasColumn(const QString& t, const QString& c) const
{
    return columnInfo(t, c) != nullptr;
}

const SchemaUpgrade::ColumnInfo* SchemaUpgrade::columnInfo(const QString& t, const QString& c) const
{
    auto it = m_columns.find(t);
    if (it == m_columns.end())
        return nullptr;
    auto c2 = it->second.find(c);
    return c2 == it->second.end() ? nullptr : &c2->second;
}

int SchemaUpgrade::lengthOf(const QString& t, const QString& c) const
{
    const ColumnInfo* i = columnInfo(t, c);
    return i ? i->length : 0;
}

bool SchemaUpgrade::isFloating(const QString& t, const QString& c) const
{
    const ColumnInfo* i = columnInfo(t, c);
    return i && (i->type == kFloat || i->type == kDouble);
}

void SchemaUpgrade::ddl(const QString& sql, const std::function<bool()>& nowPresent)
{
    if (m_planning) {
        m_planned << sql;
        return;
    }
    try {
        m_logon.run(sql);
        m_executed << sql;
    } catch (const DbError&) {
        // Another station starting at the same moment may have just made it.
        readCatalogue();
        if (!nowPresent())
            throw;
    }
}

void SchemaUpgrade::createUpgradeTable(const char* name)
{
    const QString t = QString::fromLatin1(name);
    if (hasTable(t))
        return;
    const schema::Table& def = tableDef(name);
    if (m_halfMade.count(t)) {
        ddl(QStringLiteral("DROP TABLE %1").arg(t), [&] { return !m_halfMade.count(t); });
        m_halfMade.erase(t);
    }
    const qsizetype before = m_executed.size() + m_planned.size();
    ddl(schema::upgradeCreateTableSql(def), [&] { return hasTable(t); });
    if (m_executed.size() + m_planned.size() != before)
        m_madeNow.insert(t);
    // Until the catalogue is read again, the new table has its created columns.
    const int created = def.upgradeCreateColumns > 0 ? def.upgradeCreateColumns : int(def.columns.size());
    for (int i = 0; i < created; ++i) {
        const schema::Column& c = def.columns[size_t(i)];
        const char* type = c.olderType ? c.olderType : c.type;
        m_columns[t][QString::fromLatin1(c.name)] =
            ColumnInfo{varcharWidth(type), std::strcmp(type, schema::kFloatType) == 0 ? kFloat : 0, i, scaleOf(type)};
    }
    if (def.primaryKey && !schema::keyInCreate(def))
        ddl(schema::addPrimaryKeySql(def), [] { return true; });
    if (def.generator) {
        const QString g = QString::fromLatin1(def.generator);
        if (!m_generators.count(g)) {
            ddl(QStringLiteral("CREATE GENERATOR %1").arg(g), [&] { return m_generators.count(g) != 0; });
            m_generators.insert(g);
        }
    }
    if (def.trigger != schema::TriggerKind::None) {
        const QString name = QString::fromLatin1(def.triggerName).toUpper();
        if (!m_triggers.count(name)) {
            ddl(schema::createTriggerSql(def), [&] { return m_triggers.count(name) != 0; });
            m_triggers[name] = QString();
        }
    }
}

void SchemaUpgrade::widen()
{
    for (const ColumnRef& w : widenings()) {
        const QString t = QString::fromLatin1(w.table), c = QString::fromLatin1(w.column);
        const schema::Column* def = schema::findColumn(tableDef(w.table), c);
        const int width = varcharWidth(def->type);
        const int now = lengthOf(t, c);
        // A missing column, or one already as wide or wider, is left alone (the
        // database would refuse to shorten it anyway).
        const QString sql = QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE %3").arg(t, c, QString::fromLatin1(def->type));
        if (!hasColumn(t, c) || now >= width || skipped(sql))
            continue;
        try {
            ddl(sql, [&] { return lengthOf(t, c) >= width; });
            m_columns[t][c].length = width;
        } catch (const DbError& e) {
            // the column keeps its width
            couldNotDo(sql, e.message(), e);
        }
    }
}

bool SchemaUpgrade::addColumns()
{
    for (const ColumnRef& a : addedColumns()) {
        const QString t = QString::fromLatin1(a.table), c = QString::fromLatin1(a.column);
        if (!hasTable(t) || hasColumn(t, c))
            continue;   // a table still missing gets its columns once it exists
        const schema::Column* def = schema::findColumn(tableDef(a.table), c);
        const QString sql = QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(t, c, QString::fromLatin1(def->type));
        if (skipped(sql))
            continue;
        try {
            ddl(sql, [&] { return hasColumn(t, c); });
            m_columns[t][c] = ColumnInfo{varcharWidth(def->type), schema::isExactNumber(*def) ? kInt64 : 0,
                                         int(m_columns[t].size()), scaleOf(def->type)};
        } catch (const DbError& e) {
            couldNotDo(sql, e.message(), e);
            return false;   // the rest waits for the next start
        }
    }
    return true;
}

void SchemaUpgrade::applySteps()
{
    // The action journal first: every later step keeps its marks there.
    ensureJournal();
    const size_t tablesBefore = m_columns.size();

    createUpgradeTable("ACOMBALCAO");                        // step 2
    widen();                                                 // step 3
    createUpgradeTable("ACOMPDELI");                         // step 4
    createUpgradeTable("DELIITEM");
    const bool columnsDone = addColumns();                   // step 5
    for (const char* t : {"CENTROCUSTO", "DELIPED", "COZINHA2", "CAIXA", "CONTA", "DESPESA", "EXCLUIDOS",
                          "GENERO", "EXCLUSAO"})
        createUpgradeTable(t);                               // step 6

    // Tables created above get their widenings and added columns now, not at the
    // next start.
    if (columnsDone && m_columns.size() != tablesBefore) {
        widen();
        addColumns();
    }
    createUpgradeTable("DELIFIC");
    replaceColumns();
    refineUnitCosts();
    keepLedgerTotals();
    addIndexes();
}

bool SchemaUpgrade::needsReplacing(const QString& t, const schema::Column& col) const
{
    if (!schema::isExactNumber(col) && std::strcmp(col.type, schema::kQuantityTimesCostType) != 0)
        return false;
    const QString c = QString::fromLatin1(col.name);
    // FLOAT still, or with fewer places; or a replacement cut short (the copy without
    // the column, or beside a column another station has already replaced)
    const ColumnInfo* now = columnInfo(t, c);
    return (now && (isFloating(t, c) || now->scale > scaleOf(col.type))) || hasColumn(t, c + kExactSuffix);
}

namespace {

bool isKeptTotal(const QString& t)
{
    const std::vector<const char*>& kept = ledgertotals::keptTables();
    return std::any_of(kept.begin(), kept.end(), [&](const char* k) { return t == QLatin1String(k); });
}

} // namespace

void SchemaUpgrade::replaceColumns()
{
    std::vector<std::pair<QString, const schema::Column*>> totals;
    for (const schema::Table& def : schema::tables()) {
        const QString t = QString::fromLatin1(def.name);
        if (!mayReshape(t))
            continue;
        for (const schema::Column& col : def.columns) {
            if (!needsReplacing(t, col))
                continue;
            if (isKeptTotal(t)) {
                totals.emplace_back(t, &col);
                continue;
            }
            const QString c = QString::fromLatin1(col.name);
            const QString step = QStringLiteral("%1.%2 como %3").arg(t, c, QString::fromLatin1(col.type));
            if (skipped(step))
                continue;
            try {
                replaceColumn(t, c, col.type);
            } catch (const DbError& e) {
                stopIfCancelled(e);
                // The column stays as it is: values it cannot hold, or an object of the
                // restaurant's own that names it. (Another station converting it at the
                // same moment has made it exact: the catalogue says so.)
                readCatalogue();
                if (!needsReplacing(t, col))
                    continue;
                const QString why = whyNotExact(t, c, col.type, e);
                if (hasColumn(t, c + kExactSuffix)) {
                    try {
                        ddl(QStringLiteral("ALTER TABLE %1 DROP %2").arg(t, c + kExactSuffix),
                            [&] { return !hasColumn(t, c + kExactSuffix); });
                        m_columns[t].erase(c + kExactSuffix);
                    } catch (const DbError&) {
                        // left for the next update
                    }
                }
                couldNotDo(step, why, e);
            }
        }
    }
    if (totals.empty())
        return;
    QStringList named;
    for (const auto& [t, col] : totals)
        named << QStringLiteral("%1.%2").arg(t, QString::fromLatin1(col->name));
    const QString step = QStringLiteral("%1 refeitos").arg(named.join(QStringLiteral(", ")));
    if (skipped(step))
        return;
    try {
        replaceTotals(totals);
    } catch (const DbError& e) {
        stopIfCancelled(e);
        // kept as they are, and filled as they are
        readCatalogue();
        couldNotDo(step, e.message(), e);
    }
}

QString SchemaUpgrade::whyNotExact(const QString& t, const QString& c, const char* type, const DbError& e)
{
    try {
        // (read as text: the program reads no binary number this large)
        RowSet big = m_logon.run(QStringLiteral("SELECT FIRST 1 CAST(%2 AS VARCHAR(40)) FROM %1 "
                                                "WHERE ABS(%2) >= CAST(CAST(? AS VARCHAR(30)) AS DOUBLE PRECISION)").arg(t, c),
                                 {QString::number(largestExact(type), 'g', 17)});
        if (big.next())
            return QStringLiteral("o valor %1 não cabe nele; a coluna continua como estava")
                .arg(QString::number(big.value(0).toString().trimmed().toDouble(), 'g', 6).toUpper());
    } catch (const DbError&) {
    }
    return failureText(e);
}

void SchemaUpgrade::replaceTotals(const std::vector<std::pair<QString, const schema::Column*>>& columns)
{
    // The totals are filled again from the rows: their columns are made anew, without
    // their values, all of them, the triggers that write them and the mark that they
    // must be filled in one transaction. A single commit: nothing in between is ever
    // seen, and there is no copy to carry over a cut.
    std::map<QString, QStringList> clauses;   // table -> its ALTER TABLE's clauses
    for (const auto& [t, col] : columns) {
        const QString c = QString::fromLatin1(col->name);
        const schema::Table& def = *schema::findTable(t);
        const int position = int(col - def.columns.data()) + 1;
        QStringList& parts = clauses[t];
        if (hasColumn(t, c + kExactSuffix))
            parts << QStringLiteral("DROP %1").arg(c + kExactSuffix);
        if (hasColumn(t, c))
            parts << QStringLiteral("DROP %1").arg(c);
        parts << QStringLiteral("ADD %1 %2").arg(c, QString::fromLatin1(col->type))
              << QStringLiteral("ALTER %1 POSITION %2").arg(c).arg(position);
    }
    QStringList alters;
    for (const auto& [t, parts] : clauses)
        alters << QStringLiteral("ALTER TABLE %1 %2").arg(t, parts.join(QStringLiteral(", ")));
    m_totalsChanged = true;
    if (m_planning) {
        m_planned << alters;
    } else {
        std::vector<std::pair<QString, QString>> named;
        for (const auto& [t, col] : columns)
            named.emplace_back(t, QString::fromLatin1(col->name));
        m_logon.action([&] {
            withTriggersOff(named, [&] {
                for (const QString& sql : alters)
                    m_logon.run(sql);
            });
            ledgertotals::setState(m_logon, ledgertotals::State::ToFill);
        });
        m_executed << alters;
    }
    for (const auto& [t, col] : columns) {
        const QString c = QString::fromLatin1(col->name);
        const schema::Table& def = *schema::findTable(t);
        m_columns[t].erase(c + kExactSuffix);
        m_columns[t][c] = ColumnInfo{8, kInt64, int(col - def.columns.data()), scaleOf(col->type)};
    }
}

void SchemaUpgrade::withTriggersOff(const std::vector<std::pair<QString, QString>>& columns,
                                    const std::function<void()>& change)
{
    // the program's triggers that name the columns: a column a trigger names cannot go
    std::vector<const schema::Trigger*> writers;
    for (const auto& [t, c] : columns) {
        RowSet dependent = m_logon.run(QStringLiteral(
            "SELECT DISTINCT TRIM(RDB$DEPENDENT_NAME) FROM RDB$DEPENDENCIES WHERE RDB$DEPENDED_ON_NAME = ? "
            "AND RDB$FIELD_NAME = ? AND RDB$DEPENDENT_TYPE = 2"), {t, c});
        while (dependent.next())
            for (const schema::Trigger& trigger : schema::triggers())
                if (dependent.value(0).toString() == QLatin1String(trigger.name)
                    && std::find(writers.begin(), writers.end(), &trigger) == writers.end())
                    writers.push_back(&trigger);
    }
    for (const schema::Trigger* w : writers)
        m_logon.run(QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(w->name)));
    change();
    for (const schema::Trigger* w : writers)
        m_logon.run(w->sql);
}

void SchemaUpgrade::replaceColumn(const QString& t, const QString& c, const char* type)
{
    // A column cannot change from FLOAT to NUMERIC, nor take more places, in place:
    // the values go to a new column, which then takes the old one's name and place.
    // The copy, the drop and the rename are one transaction, done only while the
    // column still has its old type when it runs, with the triggers that write it
    // dropped and made again inside it (never missing for a moment). A start cut
    // short after the copy was added finds it and goes on.
    const QString exact = c + kExactSuffix;
    const int places = scaleOf(type);
    const ColumnInfo* old = columnInfo(t, c);
    if (old && !isFloating(t, c) && old->scale <= places) {
        // of the new type already: the copy is what a station that lost the race left behind
        ddl(QStringLiteral("ALTER TABLE %1 DROP %2").arg(t, exact), [&] { return !hasColumn(t, exact); });
        m_columns[t].erase(exact);
        return;
    }
    int position = 0;
    if (old) {
        position = old->position;
        const bool doublePrecision = old->type == kDouble;
        if (!hasColumn(t, exact)) {
            ddl(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(t, exact, QString::fromLatin1(type)),
                [&] { return hasColumn(t, exact); });
            m_columns[t][exact] = ColumnInfo{0, kInt64, int(m_columns[t].size()), places};
        }
        const QString value = isFloating(t, c) ? exactValueSql(c, doublePrecision, type) : c;
        const QStringList steps = {
            QStringLiteral("UPDATE %1 SET %2 = %3").arg(t, exact, value),
            QStringLiteral("ALTER TABLE %1 DROP %2").arg(t, c),
            QStringLiteral("ALTER TABLE %1 ALTER %2 TO %3").arg(t, exact, c),
        };
        if (m_planning) {
            m_planned << steps;
        } else {
            const bool replaced = m_logon.action([&] {
                const QVariant stillOld = m_logon.scalar(QStringLiteral(
                    "SELECT COUNT(*) FROM RDB$RELATION_FIELDS r JOIN RDB$FIELDS f ON r.RDB$FIELD_SOURCE = f.RDB$FIELD_NAME "
                    "WHERE r.RDB$RELATION_NAME = ? AND r.RDB$FIELD_NAME = ? "
                    "AND (f.RDB$FIELD_TYPE IN (%1, %2) OR f.RDB$FIELD_SCALE > ?)").arg(kFloat).arg(kDouble),
                    {t, c, places});
                if (integerOf(stillOld) == 0)
                    return false;
                withTriggersOff({{t, c}}, [&] {
                    for (const QString& sql : steps)
                        m_logon.run(sql);
                });
                return true;
            });
            if (!replaced) {
                readCatalogue();
                replaceColumn(t, c, type);   // replaced meanwhile: only the copy to drop
                return;
            }
            m_executed << steps;
        }
    } else {
        ddl(QStringLiteral("ALTER TABLE %1 ALTER %2 TO %3").arg(t, exact, c), [&] { return hasColumn(t, c); });
        position = int(m_columns[t].size()) - 1;
    }
    m_columns[t].erase(exact);
    m_columns[t][c] = ColumnInfo{8, kInt64, position, places};
    const QString sql = QStringLiteral("ALTER TABLE %1 ALTER %2 POSITION %3").arg(t, c).arg(position + 1);
    if (m_planning) {
        m_planned << sql;
        return;
    }
    try {
        m_logon.run(sql);
        m_executed << sql;
    } catch (const DbError&) {
        // the column keeps its place at the end: every reader finds it by name
    }
}

void SchemaUpgrade::refineUnitCosts()
{
    // A NUMERIC(15,3) takes six places in place (its twelve whole digits stay): the
    // database changes the column's type only, and reads the rows written before
    // with their three places. A station at work would go on reading them with three.
    const int places = -6;
    for (const schema::Table& def : schema::tables()) {
        const QString t = QString::fromLatin1(def.name);
        if (!mayReshape(t))
            continue;
        for (const schema::Column& col : def.columns) {
            const QString c = QString::fromLatin1(col.name);
            const ColumnInfo* now = columnInfo(t, c);
            if (!schema::isFinerUnitCost(col) || !now || now->type != kInt64 || now->scale <= places)
                continue;
            const QString sql = QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE %3").arg(t, c, QString::fromLatin1(col.type));
            if (skipped(sql))
                continue;
            try {
                ddl(sql, [&] { const ColumnInfo* i = columnInfo(t, c); return i && i->scale <= places; });
                m_columns[t][c].scale = places;
            } catch (const DbError& e) {
                // the column keeps its three places
                couldNotDo(sql, e.message(), e);
            }
        }
    }
}

QString SchemaUpgrade::exactValueSql(const QString& c, bool doublePrecision, const char* exactType)
{
    const QString binary = doublePrecision ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("FLOAT");
    const QString type = QString::fromLatin1(exactType);
    if (std::strcmp(exactType, schema::kQuantityType) == 0)
        return QStringLiteral("CAST(%1 AS %2)").arg(c, type);
    return QStringLiteral("CASE WHEN CAST(CAST(%1 AS NUMERIC(18,3)) AS %2) = %1 "
                          "THEN CAST(ROUND(CAST(%1 AS NUMERIC(18,3)), 2) AS %3) "
                          "ELSE CAST(%1 AS %3) END").arg(c, binary, type);
}

void SchemaUpgrade::changeTotals(const QString& sql)
{
    m_totalsChanged = true;
    if (m_planning) {
        m_planned << sql;
        return;
    }
    m_logon.action([&] {
        m_logon.run(sql);
        ledgertotals::setState(m_logon, ledgertotals::State::ToFill);
    });
    m_executed << sql;
}

void SchemaUpgrade::keepLedgerTotals()
{
    for (const char* t : ledgertotals::keptTables())
        createUpgradeTable(t);
    // Shift totals made before they kept their first row's cost gain it.
    for (const char* t : {"ESTCAIXA", "ESTCAIXAVEND"}) {
        const QString table = QString::fromLatin1(t), cost = QStringLiteral("CUSTO");
        if (hasColumn(table, cost))
            continue;
        const schema::Column* def = schema::findColumn(tableDef(t), cost);
        changeTotals(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(table, cost, QString::fromLatin1(def->type)));
        m_columns[table][cost] = ColumnInfo{0, kInt64, int(m_columns[table].size()), scaleOf(def->type)};
    }
    // The triggers as this program has them: made when missing, changed when their
    // text differs (an older program's). A new or changed trigger never saw the rows
    // written before it: the totals are filled again. Other stations' attachments
    // take a changed trigger at their next write.
    for (const schema::Trigger& t : schema::triggers()) {
        const QString name = QString::fromLatin1(t.name);
        const auto now = m_triggers.find(name);
        if (now != m_triggers.end() && now->second == sourceOf(t.sql))
            continue;
        changeTotals(t.sql);
        m_triggers[name] = sourceOf(t.sql);
    }
    // Filled from the rows when the marks say so (a database older than the marks has
    // them filled once). Filled while other stations were attached, they are filled
    // again by a start with none.
    const ledgertotals::State state = m_totalsChanged || m_madeNow.count(QStringLiteral("DIARIOACOES"))
                                           ? ledgertotals::State::ToFill
                                           : ledgertotals::stateIn(m_marks);
    const bool due = state == ledgertotals::State::ToFill
                     || (state == ledgertotals::State::FilledWithOthers && m_alone);
    if (!due)
        return;
    if (m_planning) {
        m_fillDue = true;
        return;
    }
    // From the trigger on, every writer appends its lines; the fill sees one snapshot
    // of the rows and drops the lines of that snapshot, so no row counts twice.
    const QString what = QStringLiteral("Preparando os totais do estoque a partir do movimento...");
    tell(what, 0);
    ledgertotals::rebuild(m_logon, !m_alone);
    tell(what, 100);
}

void SchemaUpgrade::addIndexes()
{
    for (const schema::Index& i : schema::indexes()) {
        const QString name = QString::fromLatin1(i.name), t = QString::fromLatin1(i.table);
        if (m_indexes.count(name))
            continue;
        bool columnsThere = hasTable(t);
        for (const QString& c : QString::fromLatin1(i.columns).split(QLatin1Char(',')))
            columnsThere = columnsThere && hasColumn(t, c.trimmed());
        if (!columnsThere)
            continue;
        // A unique key waits, without trying, until no two rows share a value.
        if (i.unique && !m_madeNow.count(t) && holdsDuplicates(t, QString::fromLatin1(i.columns)))
            continue;
        const QString sql = schema::createIndexSql(i);
        if (skipped(sql))
            continue;
        try {
            ddl(sql, [&] { return m_indexes.count(name) != 0; });
            m_indexes.insert(name);
        } catch (const DbError& e) {
            // a lookup without its index is slower, never wrong
            couldNotDo(sql, e.message(), e);
        }
    }
    dropSpareIndexes();
}

bool SchemaUpgrade::holdsDuplicates(const QString& t, const QString& c)
{
    try {
        return !m_logon.run(QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2 IS NOT NULL GROUP BY %2 HAVING COUNT(*) > 1")
                                .arg(t, c)).isEmpty();
    } catch (const DbError&) {
        // A plan's column is only added in the picture: none of its rows has a value.
        if (m_planning)
            return false;
        throw;
    }
}

void SchemaUpgrade::dropSpareIndexes()
{
    // A dropped index is a change another station at work could meet in a statement
    // it has ready: made only with none attached.
    for (const char* retired : schema::retiredIndexes()) {
        const QString name = QString::fromLatin1(retired);
        const QString sql = QStringLiteral("DROP INDEX %1").arg(name);
        if (!m_indexes.count(name) || !m_alone || skipped(sql))
            continue;
        try {
            ddl(sql, [&] { return m_indexes.count(name) == 0; });
            m_indexes.erase(name);
        } catch (const DbError& e) {
            couldNotDo(sql, e.message(), e);
        }
    }
    for (const schema::StandIn& s : schema::standInIndexes()) {
        const schema::Index& i = s.index;
        const QString name = QString::fromLatin1(i.name), t = QString::fromLatin1(i.table);
        const bool keyThere = m_indexes.count(QString::fromLatin1(s.until)) != 0;
        QString sql;
        if (keyThere && m_indexes.count(name) && m_alone)
            sql = QStringLiteral("DROP INDEX %1").arg(name);
        else if (!keyThere && !m_indexes.count(name) && hasColumn(t, QString::fromLatin1(i.columns)))
            sql = schema::createIndexSql(i);
        if (sql.isEmpty() || skipped(sql))
            continue;
        try {
            ddl(sql, [&] { return (m_indexes.count(name) != 0) == sql.startsWith(QLatin1String("CREATE")); });
            if (sql.startsWith(QLatin1String("CREATE")))
                m_indexes.insert(name);
            else
                m_indexes.erase(name);
        } catch (const DbError& e) {
            // one index more or less costs a write or a lookup a little time, never a figure
            couldNotDo(sql, e.message(), e);
        }
    }
}

bool SchemaUpgrade::ensureOnDemandTable(TLogon& logon, const QString& table)
{
    try {
        SchemaUpgrade u(logon);
        u.readCatalogue();
        const schema::Table* def = schema::findTable(table);
        if (!def)
            return false;
        // Other stations may be at work: only the table made here may be reshaped.
        u.m_alone = false;
        u.createUpgradeTable(def->name);
        u.replaceColumns();
        return true;
    } catch (const DbError&) {
        return false;
    }
}
