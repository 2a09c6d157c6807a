#pragma once
// "Exporta para Excel": writes the product, supplier or customer list as a CSV
// file at the install root, says where, and shows it on request. The bar moves as
// the rows are written out and goes back to 0 at the end; a close meanwhile stops
// the export before the file is touched, the old file staying as it was.
#include "exchange/CsvExport.h"

#include <QDialog>
#include <memory>

namespace Ui { class TFormExpExcel; }
namespace report { class ReportProgress; }

class TFormExpExcel : public QDialog {
    Q_OBJECT
public:
    explicit TFormExpExcel(TLogon& logon, QWidget* parent = nullptr);
    ~TFormExpExcel() override;

    int progress() const;

public slots:
    void exportProducts();    // "Exportar Arquivo de Produtos"
    void exportSuppliers();   // "Exportar Arquivo de Fornecedores"
    void exportCustomers();   // "Exportar Arquivo de Clientes"

private:
    void exportList(CsvExport::List list);

    std::unique_ptr<::Ui::TFormExpExcel> ui;
    TLogon& m_logon;
    report::ReportProgress* m_progress = nullptr;
};
