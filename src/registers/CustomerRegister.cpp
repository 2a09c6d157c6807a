/*
 * Supplies the customer part of RecordRegister: the field list, the conversion between a CLIENTES
 * row and field texts, the write, and the bar on deleting customer 1. It also keeps one JPEG per
 * customer code, scaled to the photo box before it is stored. kTextColumns drives both read and
 * write, so its order is tied to the column order of the SQL.
 */
#include "registers/CustomerRegister.h"
#include "platform/WholeFile.h"

#include "core/uMensagem.h"
#include "core/uMensagemWindow.h"
#include "db/NewRecord.h"
#include "platform/StationPaths.h"
#include "registers/RegisterCommon.h"
#include "registers/RegisterSql.h"

#include <QFile>
#include <QImageReader>
#include <cmath>

using registers::amountFrom;
using registers::amountText;
using registers::dateText;
using registers::textOrNull;

namespace {

// Delphi's Round: halves go to the even neighbour.
long long roundHalfEven(double v)
{
    // llrint follows the current rounding mode, which by default sends halves to the even number:
    // 2.5 gives 2 and 3.5 gives 4. std::round would give 3 for the first.
    return std::llrint(v);
}

const QString kTitle = QStringLiteral("ATENÇÃO");

// Text columns written as typed (blank: NULL), in the window's order.
const char* const kTextColumns[] = {"NOME", "ENDERECO", "CIDADE", "ESTADO", "CEP", "FONE", "FAX",
                                    "PAGINA", "EMAIL", "CONTATO", "CNPJ", "ESTADUAL"};

} // namespace

const std::vector<CustomerRegister::Field>& CustomerRegister::fields()
{
    static const std::vector<Field> all = {
        {"CODIGO", "Codigo", false},
        {"NOME", "Razão Social", false},
        {"ENDERECO", "Endereço", false},
        {"CIDADE", "Cidade", false},
        {"ESTADO", "Estado", false},
        {"CEP", "CEP", false},
        {"FONE", "Telefone", false},
        {"FAX", "Fax/Celular", false},
        {"PAGINA", "Internet/Site", true},
        {"EMAIL", "E-mail", true},
        {"CONTATO", "Contato", false},
        {"CNPJ", "CPF/CNPJ", false},
        {"ESTADUAL", "RG/Ins.Estadual", false},
        {"NASC", "Fund/Nasc.", false},
        {"LIMITE", "Limite Crédido ('0'  p/ilimitado)", false},
        {"FIDELIDADE", "Pontos Fidelidade", false},
    };
    return all;
}

CustomerRegister::CustomerRegister(TLogon& logon)
    : RecordRegister(logon, "CLIENTES",
                     {customerText::invalidCode, customerText::notFoundRegister, customerText::askDelete,
                      customerText::codeTaken})
{
}

// Builds the texts for the fields from one row. The twelve text columns are copied as they are,
// while date and amounts go through the formatters whose counterparts write uses to read them
// back. CODIGO is not filled in here.
Record CustomerRegister::read(const RowSet& q) const
{
    Customer c;
    for (const char* col : kTextColumns)
        c.values[QLatin1String(col)] = q.value(QString::fromLatin1(col)).toString();
    c.values[QStringLiteral("NASC")] = dateText(q.value(QStringLiteral("NASC")).toDate());
    c.values[QStringLiteral("LIMITE")] = amountText(amountFrom(q.value(QStringLiteral("LIMITE"))));
    c.values[QStringLiteral("FIDELIDADE")] = amountText(amountFrom(q.value(QStringLiteral("FIDELIDADE"))));
    return c;
}

qint64 CustomerRegister::write(const Record& edited, qint64 code, qint64 id)
{
    // The date and both amounts are converted before the first database call, so an exception from
    // one of them leaves no id drawn and nothing written.
    const QDate nasc = registers::dateOf(edited.value("NASC"), QStringLiteral("Fund/Nasc."));
    const Decimal limite = registers::amountOf(edited.value("LIMITE"), QStringLiteral("Limite Crédido"));
    const Decimal pontos = registers::amountOf(edited.value("FIDELIDADE"), QStringLiteral("Pontos Fidelidade"));

    // The values are bound by position: the code, the twelve texts of kTextColumns, then NASC,
    // LIMITE and FIDELIDADE, sixteen in all. A new column has to be added at the same place here,
    // in the column list and in the update.
    QVariantList params;
    params << code;
    for (const char* col : kTextColumns)
        params << textOrNull(edited.value(col));
    params << registers::dateOrNull(nasc) << registers::value(limite) << registers::value(pontos);

    const QString columns = QStringLiteral("CODIGO, NOME, ENDERECO, CIDADE, ESTADO, CEP, FONE, FAX, PAGINA, "
                                           "EMAIL, CONTATO, CNPJ, ESTADUAL, NASC, LIMITE, FIDELIDADE");
    // An id of 0 marks a customer that has no row yet.
    if (id == 0) {
        // A new customer is only inserted: a code another station registered
        // meanwhile is refused, never shared.
        id = m_logon.GenId(QStringLiteral("CLIENTE"), 1);
        // The insert names ID first, making seventeen values; the update needs the id last, for
        // its where clause.
        params.prepend(id);
        if (!newrecord::insert(m_logon, {"CLIENTES", "CODIGO", code},
                               QStringLiteral("insert into CLIENTES (ID, %1) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                   .arg(columns),
                               params))
            throw EntryError(customerText::codeTaken);
    } else {
        // The row is found by ID, not by code, so the customer's code can itself be changed by
        // this update.
        params << id;
        m_logon.run(QStringLiteral("update CLIENTES set CODIGO = ?, NOME = ?, ENDERECO = ?, CIDADE = ?, ESTADO = ?, "
                                   "CEP = ?, FONE = ?, FAX = ?, PAGINA = ?, EMAIL = ?, CONTATO = ?, CNPJ = ?, "
                                   "ESTADUAL = ?, NASC = ?, LIMITE = ?, FIDELIDADE = ? where ID = ?"),
                    params);
    }
    return id;
}

bool CustomerRegister::mayRemove(const Record& shown)
{
    // Code 1 is the customer walkInCustomer loads for a sale. The check looks at the record shown,
    // and tells the user why before refusing.
    if (TrimText(shown.value("CODIGO")) == QLatin1String("1")) {
        ShowMessageWindow(kTitle, customerText::walkInNoDelete, QStringLiteral("1"));
        return false;
    }
    return true;
}

QString CustomerRegister::storedPhotoName(const QString& code)
{
    return QStringLiteral("C:\\Miltrex\\vavoz\\imagens\\C") + code + QStringLiteral(".jpg");
}

QString CustomerRegister::shownPhotoName(const QString& code)
{
    return QStringLiteral("C:\\Miltrex\\Trezo\\imagens\\C") + code + QStringLiteral(".jpg");
}

QImage CustomerRegister::photo() const
{
    const QString code = shownCodeNumber();
    // The folder setPhoto writes to is tried first, so a new photo wins over one in the older
    // folder. A file that exists but cannot be decoded does not end the search; the second name is
    // still tried.
    for (const QString& name : {storedPhotoName(code), shownPhotoName(code)}) {
        if (station::exists(name)) {
            QImage img(station::path(name));
            if (!img.isNull())
                return img;
        }
    }
    return QImage();
}

QSize CustomerRegister::photoSize(QSize picture)
{
    // The divisor is a whole number. A picture 386 x 400 gives n = 2 and so 193 x 200. Below 97
    // pixels of width n rounds to 0, and the empty size returned also avoids dividing by zero.
    const long long n = roundHalfEven(picture.width() / 193.0);
    if (n < 1 || picture.height() < 1)
        return QSize();
    long long h = roundHalfEven(double(picture.height()) / double(n));
    long long w = 193;
    // Too tall for the box, so the height decides instead. A picture 400 x 600 has n = 2 and h =
    // 300; then m = 3, and the result is 133 x 237.
    if (h >= 238) {
        const long long m = roundHalfEven(picture.height() / 237.0);
        w = roundHalfEven(double(picture.width()) / double(m));
        h = 237;
    }
    return QSize(int(w), int(h));
}

void CustomerRegister::setPhoto(const QString& pickedFile)
{
    QImageReader reader(pickedFile);
    const QImage picture = reader.read();
    if (picture.isNull())
        throw EntryError(customerText::photoUnreadable);
    const QSize size = photoSize(picture.size());
    // Also catches extreme shapes where one side rounds to 0: 1930 x 4 gives n = 10 and a height
    // of 0.
    if (size.isEmpty())
        throw EntryError(customerText::photoTooSmall);
    const QString target = station::pathForWriting(storedPhotoName(shownCodeNumber()));
    // The aspect ratio is ignored because photoSize has already settled both sides; keeping it
    // here could change the size again.
    const QImage scaled = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The old photo goes only once the new one is written whole.
    try {
        // The lambda hands back whether the JPEG could be encoded, so that a failed save is not
        // taken for a finished file.
        wholefile::write(target, [&](QIODevice& file) { return scaled.save(&file, "JPG"); });
    } catch (const std::runtime_error&) {
        throw EntryError(QStringLiteral("Nao foi possivel gravar a foto em %1").arg(target));
    }
}
