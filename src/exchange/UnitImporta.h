#pragma once
// "Importador ": copies the products of the outside ERP (GDOOR) into this
// system's product table (ProductImport), with the link on and its database on
// this station. The menu opens it for supervisors only. The bar moves as the
// products are written; a close (or "Cancela") meanwhile stops the import and
// leaves the products as they were (the import is one action, undone whole).
#include "closing/OutsideErpExport.h"

#include <QDialog>
#include <memory>

namespace Ui { class TFormImporta; }
namespace report { class ReportProgress; }

class TFormImporta : public QDialog {
    Q_OBJECT
public:
    explicit TFormImporta(TLogon& logon, QWidget* parent = nullptr);
    ~TFormImporta() override;

    int progress() const;

public slots:
    void confirm();   // "&Confirma"

private:
    std::unique_ptr<::Ui::TFormImporta> ui;
    TLogon& m_logon;
    TLogon m_erp;   // LoginGdoor: its own connection, for as long as the window lives
    report::ReportProgress* m_progress = nullptr;
};
