/*
 * Takes the label measures and a customer filter, reads the matching labels under a progress bar
 * and previews them. The measures stay text in the edits until confirm() saves and converts them.
 * filterChosen() keeps the value field in step with the combo, whether the user or chooseFilter()
 * moved it. confirm() has two stages, reading and then previewing, and the dialog closes only when
 * both succeed.
 */
#include "labels/UnitMalaDir.h"
#include "ui_UnitMalaDir.h"

#include "core/FieldEvents.h"
#include "db/DbError.h"
#include "labels/BarcodeLabels.h"
#include "labels/UnitMalaDirQui.h"
#include "platform/Dialogs.h"
#include "reports/ReportProgress.h"
#include "reports/ReportWindow.h"

TFormMalaDir::TFormMalaDir(TLogon& logon, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<::Ui::TFormMalaDir>())
    , m_logon(logon)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TFormMalaDir"));
    m_progress = new report::ReportProgress(this, ui->progressBar, nullptr);
    ui->notesLabel->setText(labeltext::pixelNote + QLatin1Char('\n') + labeltext::wholeNote);
    ui->filterCombo->addItems({mailtext::filterAll, mailtext::filterBirthday, mailtext::filterCode});
    // The combo starts on its first entry, all customers, which takes no value.
    ui->filterValueLabel->hide();
    ui->filterValueEdit->hide();
    // activated is emitted for the user's choices only, not for setCurrentIndex, so this
    // constructor and code callers do not trigger it.
    connect(ui->filterCombo, &QComboBox::activated, this, &TFormMalaDir::filterChosen);
    // Enter in the filter: to the filter's value, or to "Confirmar" for all customers
    (new FieldEvents(this))->onEnter(ui->filterCombo, [this] { filterChosen(ui->filterCombo->currentIndex()); });
    connect(ui->filterValueEdit, &QLineEdit::returnPressed, ui->confirmButton, qOverload<>(&QWidget::setFocus));
    connect(ui->heightEdit, &QLineEdit::returnPressed, ui->marginEdit, qOverload<>(&QWidget::setFocus));
    connect(ui->marginEdit, &QLineEdit::returnPressed, ui->filterCombo, qOverload<>(&QWidget::setFocus));
    connect(ui->confirmButton, &QPushButton::clicked, this, &TFormMalaDir::confirm);
    connect(ui->defaultsButton, &QPushButton::clicked, this, &TFormMalaDir::restoreDefaults);
    connect(ui->returnButton, &QPushButton::clicked, this, &QDialog::reject);
    const MailingSettings s = MailingLabels::settings();
    setValues(s.height, s.margin);
}

TFormMalaDir::~TFormMalaDir() = default;

void TFormMalaDir::setValues(const QString& height, const QString& margin)
{
    ui->heightEdit->setText(height);
    ui->marginEdit->setText(margin);
}

QString TFormMalaDir::height() const { return ui->heightEdit->text(); }
QString TFormMalaDir::margin() const { return ui->marginEdit->text(); }
void TFormMalaDir::setFilterValue(const QString& value) { ui->filterValueEdit->setText(value); }
QString TFormMalaDir::filterValue() const { return ui->filterValueEdit->text(); }
// isHidden tells whether the field itself was hidden; isVisible would also be false while the
// dialog is not on screen.
bool TFormMalaDir::filterValueShown() const { return !ui->filterValueEdit->isHidden(); }
QString TFormMalaDir::filterCaption() const { return ui->filterValueLabel->text(); }

// Calls filterChosen itself because setCurrentIndex does not emit activated. Call it before
// setFilterValue, since it puts the filter's starting value in the field.
void TFormMalaDir::chooseFilter(int index)
{
    ui->filterCombo->setCurrentIndex(index);
    filterChosen(index);
}

// Index 1 starts the value at "01" and index 2 at "0", replacing what was typed. All other indexes
// hide the field but keep its text.
void TFormMalaDir::filterChosen(int index)
{
    if (index == 1) {
        ui->filterValueLabel->setText(mailtext::birthdayCaption);
        ui->filterValueEdit->setText(QStringLiteral("01"));
    } else if (index == 2) {
        ui->filterValueLabel->setText(mailtext::codeCaption);
        ui->filterValueEdit->setText(QStringLiteral("0"));
    }
    const bool withValue = index == 1 || index == 2;
    ui->filterValueLabel->setVisible(withValue);
    ui->filterValueEdit->setVisible(withValue);
    if (withValue)
        ui->filterValueEdit->setFocus();
    else
        ui->confirmButton->setFocus();
}

// Changes only the two edits; the stored settings follow at the next confirm().
void TFormMalaDir::restoreDefaults()
{
    setValues(mailtext::defaultHeight, mailtext::defaultMargin);
}

void TFormMalaDir::confirm()
{
    // A confirmation that arrives while a reading is under way is ignored.
    if (m_progress->running())
        return;
    // The parsed number is written back, so the field shows the value the filter works with.
    const int value = MailingLabels::filterValue(ui->filterValueEdit->text());
    ui->filterValueEdit->setText(QString::number(value));
    // Failing to keep the settings does not stop the labels: after the error box they are still
    // made from the values in the edits.
    try {
        MailingLabels::saveSettings(ui->heightEdit->text(), ui->marginEdit->text());
    } catch (const std::exception& e) {
        dialogs().errorBox(QString::fromUtf8(e.what()));
    }
    const int index = ui->filterCombo->currentIndex();
    const MailingLabels::Filter filter = index == 1   ? MailingLabels::Filter::BirthMonth
                                         : index == 2 ? MailingLabels::Filter::Code
                                                      : MailingLabels::Filter::All;
    // The labels are kept in memory until the preview: a close during the walk leaves
    // nothing behind.
    RowSet labels;
    // The reading fills labels by reference, reportwindow::run wraps the work, and the last
    // function sets the bar back to zero.
    const auto outcome = m_progress->run(
        [&] {
            // The query must use the connection handed in as db and report through walked, which
            // is how the progress follows the customers.
            labels = m_progress->readWalking(m_logon, [&](TLogon& db, const report::RowWalk& walked) {
                return MailingLabels::labels(db, filter, value, walked);
            });
        },
        [](const std::function<void()>& work) { return reportwindow::run(work); },
        [this] { ui->progressBar->setValue(0); });
    // With any outcome but Done there is no preview, and the dialog does not accept.
    if (outcome != report::ReportProgress::Outcome::Done)
        return;
    const bool shown = reportwindow::run([&] {
        TFormMalaDirQui(MailingLabels::labelHeight(ui->heightEdit->text()),
                        MailingLabels::topMargin(ui->marginEdit->text()))
            .preview(labels);
    });
    // If the preview did not run through, the dialog stays open with its values.
    if (shown)
        accept();
}
