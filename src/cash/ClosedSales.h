#pragma once
// A closed sale as the lists of closed sales show it: its FATURA row.
#include "core/Decimal.h"
#include "db/RowSet.h"

#include <QDate>
#include <QString>

class TLogon;

struct ClosedSaleRow {
    qint64 id = 0, nota = 0;
    QDate data;
    QString cliente;
    Decimal valor;
    int caixa = 0, terminal = 0;
    int tipo = 0;          // 1 a tab, 2 a counter sale, 3 a delivery invoice
};

// The row read from ID, NOTA, DATA, CLIENTE, VALOR, CAIXA, TERMINAL and TIPO.
ClosedSaleRow closedSaleOf(const RowSet& rs);

// How the lists of the latest sales rank them: in the order they were written
// (ID), by sale number, or by date (the later written first within a day).
enum class SaleRank { Written, Number, Date };

// The `count` sales ranked highest, highest first, with `columns` of FATURA. The
// latest written are read down FATURA's descending index of ID. The indexes of sale
// number and date go upward, so sorting "the highest" would sort every sale the
// restaurant ever made; the sales of the last shifts (a range of the shift index)
// give a floor instead, and only the sales from the floor up are sorted. The list
// is the same as sorting them all.
RowSet latestSales(TLogon& logon, const QString& columns, SaleRank rank, int count);
