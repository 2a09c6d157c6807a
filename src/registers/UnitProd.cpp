/*
 * Maintains the product register: one product is shown in the fields while a list beside them
 * moves between products. showProduct() is the single way from a database row to the fields, and
 * fields() with product::composeUpdate() is the way back. m_code names the product on display and
 * m_dirty tells whether the user changed it since. Moving in the list writes pending edits through
 * applyPendingEdits() before the next product replaces them, whereas save() also writes the size
 * labels and may ask for an initial stock. Database errors are caught in the handlers, so the
 * window stays usable after a failed query.
 */
#include "registers/UnitProd.h"
#include "registers/RegisterCommon.h"
#include "registers/RegisterRules.h"
#include "registers/UnitKitItens.h"
#include "core/FieldEvents.h"
#include "core/AmountReader.h"
#include "core/FormatFloat.h"
#include "core/uMensagem.h"
#include "core/uMensagemWindow.h"

#include "platform/Dialogs.h"
#include "platform/StationPaths.h"
#include "platform/Win1252.h"
#include "shell/UnSenha.h"
#include "ui_UnitProd.h"

#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QScopedValueRollback>

namespace {

// NULL gives a blank field while a stored zero is shown with two decimals, so the two can be told
// apart on screen.
QString money(const registers::Rows& r, QStringView column)
{
    return r.value(column).isNull() ? QString() : FormatFloat(u"0.00", r.decimal(column).roundTo(2));
}

// Entry 0 is blank and carries a null code, which stands for "none": selectIn() falls back to it
// and fields() turns it into an empty string. The rows come by value because next() uses up their
// cursor.
void fillCombo(QComboBox* combo, registers::Rows rows)
{
    combo->clear();
    combo->addItem(QString(), QVariant());
    while (rows.next())
        combo->addItem(rows.text(u"NOME"), rows.integer(u"CODIGO"));
}

// findData() gives -1 for a code the combo does not hold; max() turns that into 0, the blank
// entry.
void selectIn(QComboBox* combo, const QVariant& code)
{
    combo->setCurrentIndex(code.isNull() ? 0 : std::max(0, combo->findData(code.toLongLong())));
}

// Returns the user's answer. Callers that ask a question pass "2" as buttons and go on only when
// the answer is "S".
QString message(const QString& text, const QString& buttons = QStringLiteral("1"))
{
    return ShowMessageWindow(product::text::attention, text, buttons);
}

} // namespace

TFormProd::TFormProd(TLogon& logon, QWidget* parent)
    : QDialog(parent)
    , ui(new ::Ui::TFormProd)
    , m_logon(logon)
    , m_store(logon)
{
    ui->setupUi(this);
    ui->productList->setColumns({{QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), {}},
                                 {QStringLiteral("NOME"), QStringLiteral("NOME"), {}},
                                 {QStringLiteral("VALOR      ."), QStringLiteral("VALOR"),
                                  [](const QVariant& v) { return v.isNull() ? QString() : FormatFloat(u"0.00", decimalOf(v)); }}});
    ui->accompanimentList->setColumns({{QStringLiteral("PRODUTO"), QStringLiteral("PRODUTO"), {}}});
    ui->searchList->setColumns({{QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), {}},
                                {QStringLiteral("NOME"), QStringLiteral("NOME"), {}}});
    ui->initialStockBox->hide();
    ui->searchBox->hide();
    for (QLineEdit* e : {ui->codeEdit, ui->kitFlagEdit, ui->nameEdit, ui->unitEdit, ui->locationEdit, ui->searchEdit})
        upperCaseWhileTyping(e);
    registers::commaForPointField(ui->costEdit);
    registers::commaForPointField(ui->initialStockEdit);
    registers::limitToColumn(ui->accompanimentEdit, "ACOMPANHA", "PRODUTO");

    // Anything typed in a product field is a pending edit.
    for (QLineEdit* e : {ui->kitFlagEdit, ui->nameEdit, ui->unitEdit, ui->locationEdit, ui->minimumEdit, ui->costEdit,
                         ui->priceEdit, ui->promotionEdit, ui->kitchenEdit, ui->sizePriceEdit1, ui->sizePriceEdit2,
                         ui->sizePriceEdit3, ui->sizePriceEdit4, ui->sizePriceEdit5})
        connect(e, &QLineEdit::textEdited, this, [this] { m_dirty = true; });
    // activated, like textEdited and clicked, fires only on the user's own action. Filling the
    // fields in showProduct() therefore does not mark the product as changed.
    connect(ui->groupCombo, qOverload<int>(&QComboBox::activated), this, [this] { m_dirty = true; });
    connect(ui->supplierCombo, qOverload<int>(&QComboBox::activated), this, [this] { m_dirty = true; });
    connect(ui->keepApartCheck, &QCheckBox::clicked, this, [this] { m_dirty = true; });
    // Row 2 of the size prices is the sale price.
    connect(ui->priceEdit, &QLineEdit::textEdited, ui->sizePriceEdit2, &QLineEdit::setText);
    // setText() does not emit textEdited, so the two fields can copy each other without a loop.
    connect(ui->sizePriceEdit2, &QLineEdit::textEdited, ui->priceEdit, &QLineEdit::setText);

    // Enter moves through the fields.
    auto enterTo = [this](QLineEdit* from, QWidget* to) {
        connect(from, &QLineEdit::returnPressed, to, qOverload<>(&QWidget::setFocus));
    };
    enterTo(ui->nameEdit, ui->unitEdit);
    enterTo(ui->kitFlagEdit, ui->unitEdit);
    enterTo(ui->unitEdit, ui->supplierCombo);
    enterTo(ui->minimumEdit, ui->locationEdit);
    enterTo(ui->kitchenEdit, ui->locationEdit);
    enterTo(ui->costEdit, ui->priceEdit);
    enterTo(ui->sizePriceEdit1, ui->sizePriceEdit2);
    enterTo(ui->sizePriceEdit2, ui->sizePriceEdit3);
    enterTo(ui->sizePriceEdit3, ui->sizePriceEdit4);
    enterTo(ui->initialStockEdit, ui->confirmStockButton);
    // The Enter chain ends at row 4, which saves; row 5 is outside the chain but saves as well.
    connect(ui->sizePriceEdit4, &QLineEdit::returnPressed, this, &TFormProd::save);
    connect(ui->sizePriceEdit5, &QLineEdit::returnPressed, this, &TFormProd::save);
    auto* events = new FieldEvents(this);
    events->onSignal(ui->codeEdit, &QLineEdit::editingFinished, [this] { codeLeft(); });

    connect(ui->newButton, &QPushButton::clicked, this, &TFormProd::newProduct);
    connect(ui->saveButton, &QPushButton::clicked, this, &TFormProd::save);
    connect(ui->confirmStockButton, &QPushButton::clicked, this, &TFormProd::confirmInitialStock);
    connect(ui->deleteButton, &QPushButton::clicked, this, &TFormProd::removeProduct);
    connect(ui->leaveButton, &QPushButton::clicked, this, &TFormProd::leave);
    connect(ui->addAccompanimentButton, &QPushButton::clicked, this, &TFormProd::addAccompaniment);
    connect(ui->removeAccompanimentButton, &QPushButton::clicked, this, &TFormProd::removeAccompaniment);
    connect(ui->changePictureButton, &QPushButton::clicked, this, &TFormProd::changePicture);
    connect(ui->compositionButton, &QPushButton::clicked, this, &TFormProd::openComposition);
    connect(ui->searchNameButton, &QPushButton::clicked, this, &TFormProd::searchByName);
    connect(ui->searchCodeButton, &QPushButton::clicked, this, &TFormProd::searchByCode);
    connect(ui->pizzaOptionCheck, &QCheckBox::clicked, this, &TFormProd::pizzaOptionClicked);
    connect(ui->searchEdit, &QLineEdit::textChanged, this, [this] { runSearch(); });
    connect(ui->searchEdit, &QLineEdit::returnPressed, this, &TFormProd::chooseSearchResult);
    connect(ui->searchList, &PickList::chosen, this, &TFormProd::chooseSearchResult);
    connect(ui->closeSearchButton, &QPushButton::clicked, ui->searchBox, &QWidget::hide);
    // The pending edits must go first: m_code still names the product being left, and
    // showProduct() overwrites the fields and clears m_dirty.
    connect(ui->productList, &PickList::userMoved, this, [this] {
        applyPendingEdits();
        try {
            showProduct(m_store.find(ui->productList->currentText(u"CODIGO")));
        } catch (const DbError& e) {
            dialogs().errorBox(e.message());
        }
    });

    loadLists();
}

TFormProd::~TFormProd() = default;

// Asks isHidden() because isVisible() would also be false while the window itself is not on
// screen.
bool TFormProd::initialStockAsked() const { return !ui->initialStockBox->isHidden(); }

// The combos are filled before the first product is shown, since selectIn() can only find codes
// already in them. One try covers the whole sequence, so a failing query skips the steps after it.
void TFormProd::loadLists()
{
    try {
        reloadProductList();
        const QStringList sizeLabels = m_store.sizeLabels();
        QLineEdit* labelEdits[] = {ui->sizeLabelEdit1, ui->sizeLabelEdit2, ui->sizeLabelEdit3, ui->sizeLabelEdit4, ui->sizeLabelEdit5};
        // value(i) gives an empty string past the end, so fewer than five stored labels leave the
        // remaining fields blank.
        for (int i = 0; i < 5; ++i)
            labelEdits[i]->setText(sizeLabels.value(i));
        ui->pizzaOptionCheck->setChecked(m_store.pizzaOption());
        updatePizzaLook();
        fillCombo(ui->groupCombo, m_store.groups());
        fillCombo(ui->supplierCombo, m_store.suppliers());
        showProduct(m_store.firstByName());
    } catch (const DbError& e) {
        dialogs().errorBox(e.message());
    }
}

// Puts the list back on the product in m_code after the rows are replaced, so callers that want
// another row set m_code first.
void TFormProd::reloadProductList()
{
    ui->productList->setRows(m_store.list());
    ui->productList->moveTo(u"CODIGO", m_code);
}

// Fills every product field from the first row. An empty result clears the window instead, which
// also covers a register without products. It runs further queries for stock and accompaniments,
// so callers must be ready for DbError.
void TFormProd::showProduct(registers::Rows product)
{
    // Keeps the code field from signalling while the program itself is writing to it.
    QSignalBlocker block(ui->codeEdit);
    // From here on the fields show stored values, so nothing is pending.
    m_dirty = false;
    if (!product.next()) {
        m_code.clear();
        m_kitFlag.clear();
        // The size labels are shared by all products and the search text belongs to the search
        // box, so both survive the clearing.
        for (QLineEdit* e : findChildren<QLineEdit*>())
            if (!e->objectName().startsWith(QLatin1String("sizeLabel")) && e != ui->searchEdit)
                e->clear();
        ui->groupCombo->setCurrentIndex(0);
        ui->supplierCombo->setCurrentIndex(0);
        ui->keepApartCheck->setChecked(false);
        ui->stockLabel->clear();
        ui->accompanimentList->setRows(registers::Rows());
        ui->compositionButton->setEnabled(false);
        showPicture();
        return;
    }
    // Set before the rest because the stock, the accompaniments and the picture below are looked
    // up by m_code.
    m_code = product.text(u"CODIGO");
    // Keeps the stored flag, not the typed one: typing S in the field does not open the
    // composition until the product is saved and shown again.
    m_kitFlag = TrimText(product.text(u"COMPOSICAO"));
    ui->codeEdit->setText(m_code);
    ui->nameEdit->setText(product.text(u"NOME"));
    ui->kitFlagEdit->setText(product.text(u"COMPOSICAO"));
    ui->unitEdit->setText(product.text(u"UNIDADE"));
    ui->locationEdit->setText(product.text(u"LOCACAO"));
    selectIn(ui->groupCombo, product.value(u"CLASSE"));
    selectIn(ui->supplierCombo, product.value(u"FORNECEDOR"));
    // Shows up to three decimals and drops trailing zeros, so 2.500 keeps one decimal; NULL stays
    // blank.
    ui->minimumEdit->setText(product.isNull(u"MINIMO") ? QString() : FormatFloat(u"0.###", product.decimal(u"MINIMO")));
    // The cost keeps the places an entry invoice gave it (1,0593): cut to two
    // decimals here, saving the product would change its cost.
    ui->costEdit->setText(product.value(u"CUSTO").isNull() ? QString() : unitCostText(product.decimal(u"CUSTO")));
    ui->priceEdit->setText(money(product, u"VALOR"));
    // Several column names differ from what the field shows: the promotion price is read from
    // CUBAGEM here and the fifth size price from PESO below.
    ui->promotionEdit->setText(money(product, u"CUBAGEM"));
    ui->kitchenEdit->setText(product.text(u"CLAS"));
    ui->sizePriceEdit1->setText(money(product, u"VFAMILIA"));
    ui->sizePriceEdit2->setText(money(product, u"VALOR"));
    ui->sizePriceEdit3->setText(money(product, u"VGRANDE"));
    ui->sizePriceEdit4->setText(money(product, u"VPEQUENA"));
    ui->sizePriceEdit5->setText(money(product, u"PESO"));
    ui->keepApartCheck->setChecked(TrimText(product.text(u"JUNTAR")) == QLatin1String("S"));
    ui->lastInLabel->setText(product.date(u"DATAENTRADA").toString(QStringLiteral("dd/MM/yy")));
    ui->lastOutLabel->setText(product.date(u"DATASAIDA").toString(QStringLiteral("dd/MM/yy")));
    ui->bookValueLabel->setText(money(product, u"CONTABIL"));
    ui->compositionButton->setEnabled(m_kitFlag == QLatin1String("S"));
    ui->stockLabel->setText(FormatFloat(u"0.###", m_store.stock(m_code)));
    ui->accompanimentList->setRows(m_store.accompaniments(m_code));
    showPicture();
}

// Without a file for this product the pixmap stays null and is still handed to the view, so the
// previous product's picture does not remain.
void TFormProd::showPicture()
{
    QPixmap picture;
    const QString file = product::pictureFileName(QString(), m_code);
    if (!file.isEmpty() && station::exists(file))
        picture.load(station::path(file));
    ui->pictureView->setPicture(picture);
}

// Collects the fields as typed text; reading the numbers and refusing bad values is left to
// product::composeUpdate(). A combo on its blank entry gives an empty string.
product::Fields TFormProd::fields() const
{
    product::Fields f;
    f.code = ui->codeEdit->text();
    f.name = ui->nameEdit->text();
    f.group = ui->groupCombo->currentData().isNull() ? QString() : QString::number(ui->groupCombo->currentData().toLongLong());
    f.unit = ui->unitEdit->text();
    f.supplier = ui->supplierCombo->currentData().isNull() ? QString() : QString::number(ui->supplierCombo->currentData().toLongLong());
    f.location = ui->locationEdit->text();
    f.kitFlag = ui->kitFlagEdit->text();
    f.minimum = ui->minimumEdit->text();
    f.keepApart = ui->keepApartCheck->isChecked();
    // In the order of the size rows; element 1 is the sale price, kept equal to priceEdit while
    // the user types.
    f.sizePrices = {ui->sizePriceEdit1->text(), ui->sizePriceEdit2->text(), ui->sizePriceEdit3->text(),
                    ui->sizePriceEdit4->text(), ui->sizePriceEdit5->text()};
    f.cost = ui->costEdit->text();
    f.price = ui->priceEdit->text();
    f.promotion = ui->promotionEdit->text();
    f.kitchen = ui->kitchenEdit->text();
    return f;
}

QStringList TFormProd::labels() const
{
    return {ui->sizeLabelEdit1->text(), ui->sizeLabelEdit2->text(), ui->sizeLabelEdit3->text(),
            ui->sizeLabelEdit4->text(), ui->sizeLabelEdit5->text()};
}

// Decides what a typed code means: show a known product, offer to register an unknown one, or
// close the window when the field is empty.
void TFormProd::codeLeft()
{
    // The message boxes below take the focus from the code field, which can signal editingFinished
    // again; the guard stops that second pass.
    if (m_busy)
        return;
    // Restores m_busy on every return below, and on an exception too.
    QScopedValueRollback guard(m_busy, true);
    const product::CodeEntry entry = product::readCode(ui->codeEdit->text());
    switch (entry.kind) {
    case product::CodeEntry::Reserved:
        message(product::text::reservedWord);
        ui->codeEdit->setFocus();
        return;
    case product::CodeEntry::Empty:
        reject();
        return;
    case product::CodeEntry::Refused:
        ui->codeEdit->setText(entry.code);
        message(product::text::codeRefused);
        return;
    case product::CodeEntry::Code:
        break;
    }
    ui->codeEdit->setText(entry.code);
    try {
        // isEmpty() is asked first and the same rows are later moved into showProduct(), which
        // does the first next().
        registers::Rows found = m_store.find(entry.code);
        if (found.isEmpty()) {
            // Any answer but "S" registers nothing and returns to the code field.
            if (message(product::text::notFoundRegister, QStringLiteral("2")) != QLatin1String("S")) {
                ui->codeEdit->setFocus();
                return;
            }
            if (!m_store.insertNew(entry.code)) {
                message(product::text::codeTaken);   // registered meanwhile at another station
                ui->codeEdit->setFocus();
                return;
            }
            // Set before the reload so that the list lands on the new row.
            m_code = entry.code;
            reloadProductList();
            showProduct(m_store.find(entry.code));
            ui->supplierCombo->setFocus();
            return;
        }
        m_code = entry.code;
        ui->productList->moveTo(u"CODIGO", entry.code);
        showProduct(std::move(found));
        ui->groupCombo->setFocus();
    } catch (const DbError& e) {
        dialogs().errorBox(e.isCharacterSetError() ? characterSetMessage() : e.message());
        ui->codeEdit->setFocus();
    }
}

// Only proposes a code, derived from the highest one in use. Nothing is inserted here: the product
// is created when the field is left and codeLeft() gets the user's consent. If the query fails,
// the field is left blank.
void TFormProd::newProduct()
{
    m_dirty = false;
    QString next;
    try {
        next = product::nextCode(m_store.highestCode());
    } catch (const DbError& e) {
        dialogs().errorBox(e.message());
    }
    QSignalBlocker block(ui->codeEdit);
    ui->codeEdit->setText(next);
    ui->codeEdit->setFocus();
}

void TFormProd::save()
{
    // Enter in a size price calls this directly, without the button, so the button's state also
    // serves as the guard against a second save during the first.
    if (!ui->saveButton->isEnabled())
        return;
    ui->saveButton->setEnabled(false);
    product::Update update = product::composeUpdate(fields());
    // Labels are saved together with the product, so one that does not fit the character set
    // refuses the whole save. An earlier refusal is kept, so the user sees the first problem.
    for (const QString& label : labels())
        if (update.refusal.isEmpty() && !fitsWin1252(label))
            update.refusal = characterSetMessage();
    const QString code = ui->codeEdit->text();
    bool saved = false;
    if (!update.refusal.isEmpty()) {
        message(update.refusal);
    } else {
        try {
            // A false result means no error but nothing written, which gets a message of its own;
            // the reload below is then skipped.
            saved = m_store.save(update, labels());
            if (!saved)
                message(product::text::nothingSaved);
        } catch (const DbError& e) {
            // Refused: the user's edits stay in the fields.
            dialogs().errorBox(e.isCharacterSetError() ? characterSetMessage() : e.message());
        }
    }
    if (saved) {
        // A separate try, because the product is already saved: an error here concerns only the
        // redisplay.
        try {
            // The new m_code steers the list reload and is also the product confirmInitialStock()
            // will write to.
            m_code = code;
            reloadProductList();
            showProduct(m_store.find(code));
            // A product without stock rows gets the initial stock box, starting at 0; one that has
            // them sends the focus back to the code for the next entry.
            if (!m_store.hasStockRows(code)) {
                ui->initialStockEdit->setText(QStringLiteral("0"));
                ui->initialStockBox->show();
                ui->initialStockEdit->setFocus();
            } else {
                ui->codeEdit->setFocus();
            }
        } catch (const DbError& e) {
            dialogs().errorBox(e.message());
        }
    }
    ui->saveButton->setEnabled(true);
}

void TFormProd::confirmInitialStock()
{
    const registers::Number qty = registers::readNumber(ui->initialStockEdit->text());
    // Zero is accepted as an initial stock; text that is not a number and negative quantities are
    // refused, and the box stays open for another try.
    if (!qty.ok() || qty.value.isNegative()) {
        message(product::text::initialStockNotNumber);
        return;
    }
    try {
        m_store.addInitialStock(m_code, qty.value, QDate::currentDate());
    } catch (const DbError&) {
        message(product::text::initialStockNotNumber);
        return;
    }
    ui->initialStockBox->hide();
    // The quantity is already stored, so a failure to read the new total is ignored and the label
    // keeps its old text.
    try {
        ui->stockLabel->setText(FormatFloat(u"0.###", m_store.stock(m_code)));
    } catch (const DbError&) {
    }
}

void TFormProd::removeProduct()
{
    m_dirty = false;
    if (message(product::text::confirmDelete, QStringLiteral("2")) != QLatin1String("S"))
        return;
    try {
        m_store.remove(ui->codeEdit->text());
        // The removed code is dropped first, then showProduct() puts the first remaining code in
        // m_code, and only then is the list reloaded, so that it lands on that product.
        m_code.clear();
        showProduct(m_store.firstByCode());
        reloadProductList();
    } catch (const DbError& e) {
        dialogs().errorBox(e.message());
    }
}

void TFormProd::leave()
{
    // Leaving writes no pending edit; typed changes that were not saved are dropped.
    m_dirty = false;
    // An error while removing empty codes is shown but does not keep the window open.
    try {
        m_store.removeEmptyCodes();
    } catch (const DbError& e) {
        dialogs().errorBox(e.message());
    }
    accept();
}

// Writes straight to the database under m_code, without waiting for save(). Blank text, or no
// product on display, does nothing.
void TFormProd::addAccompaniment()
{
    const QString text = TrimText(ui->accompanimentEdit->text());
    if (text.isEmpty() || m_code.isEmpty())
        return;
    if (!fitsWin1252(text)) {
        message(characterSetMessage());
        return;
    }
    try {
        m_store.addAccompaniment(m_code, text);
        // Cleared only after the insert succeeded, so refused text stays in the field to be
        // corrected.
        ui->accompanimentEdit->clear();
    } catch (const DbError& e) {
        dialogs().errorBox(e.isCharacterSetError() ? characterSetMessage() : e.message());
    }
    // Read again after a failed insert as well; if this fails too, the list keeps its former rows.
    try {
        ui->accompanimentList->setRows(m_store.accompaniments(m_code));
    } catch (const DbError&) {
    }
}

void TFormProd::removeAccompaniment()
{
    if (ui->accompanimentList->currentRowIndex() < 0)
        return;
    try {
        // ID is not among the displayed columns, but it is still read from the row's data.
        m_store.removeAccompaniment(ui->accompanimentList->currentValue(u"ID").toLongLong());
        ui->accompanimentList->setRows(m_store.accompaniments(m_code));
    } catch (const DbError& e) {
        dialogs().errorBox(e.message());
    }
}

void TFormProd::changePicture()
{
    const QString source = dialogs().openPictureFile();
    if (source.isEmpty())
        return;
    // The file name comes from the code, so choosing a new picture replaces the former one for
    // that code. A code that cannot form a file name gives an empty result and is refused before
    // any file is touched.
    const QString file = product::pictureFileName(QString(), ui->codeEdit->text());
    if (file.isEmpty()) {
        message(product::text::badFileCode);
        return;
    }
    // Returns the problem as text; empty means the picture was replaced.
    const QString problem = registers::replaceButtonPicture(source, station::pathForWriting(file));
    if (!problem.isEmpty()) {
        dialogs().errorBox(problem);
        return;
    }
    showPicture();
}

void TFormProd::openComposition()
{
    // Repeats the condition of the button's enabled state, because this is a slot that can be
    // called without the button.
    if (m_kitFlag != QLatin1String("S"))
        return;
    TFormKitItens kit(m_logon);
    // The kit window gets the values in the fields, which may include edits not yet saved.
    kit.setKit(ui->codeEdit->text(), ui->nameEdit->text(), ui->priceEdit->text());
    dialogs().exec(kit);
}

void TFormProd::searchByName()
{
    m_dirty = false;
    // Set before the text is cleared, because clearing can already start a search through
    // textChanged.
    m_searchByName = true;
    ui->searchBox->setTitle(QStringLiteral("Nome Pesquisa"));
    ui->searchBox->show();
    ui->searchEdit->clear();
    // Clearing a box that was already empty emits nothing, so the search is run explicitly to
    // refresh the list for this mode.
    runSearch();
    ui->searchEdit->setFocus();
}

void TFormProd::searchByCode()
{
    m_dirty = false;
    // runSearch() reads this flag, so later typing keeps searching by code until searchByName()
    // sets it again.
    m_searchByName = false;
    ui->searchBox->setTitle(QStringLiteral("Codigo Pesquisa"));
    ui->searchBox->show();
    ui->searchEdit->clear();
    runSearch();
    ui->searchEdit->setFocus();
}

// Starts from empty rows, so a failed query empties the list and does not leave results for an
// older text.
void TFormProd::runSearch()
{
    registers::Rows rows;
    try {
        rows = m_store.search(m_searchByName, ui->searchEdit->text());
    } catch (const DbError&) {
        // text the database cannot compare finds nothing
    }
    ui->searchList->setRows(std::move(rows));
}

void TFormProd::chooseSearchResult()
{
    // Enter in the search field with nothing found leaves the box open for another text.
    if (ui->searchList->currentRowIndex() < 0)
        return;
    // The first product of that name in the list's order.
    if (ui->productList->moveTo(u"NOME", ui->searchList->currentText(u"NOME"))) {
        try {
            showProduct(m_store.find(ui->productList->currentText(u"CODIGO")));
        } catch (const DbError& e) {
            dialogs().errorBox(e.message());
        }
    }
    // Closes the box even when the product list has no such name; the product on display then
    // stays.
    ui->searchBox->hide();
}

// Writes the edits of the product being left when the user moves in the list. Unlike save(), it
// does not write the size labels or ask for an initial stock.
void TFormProd::applyPendingEdits()
{
    if (!m_dirty || m_code.isEmpty())
        return;
    // Cleared before the attempt, so a refused or failed edit is reported once and not tried again
    // at the next move.
    m_dirty = false;
    product::Fields f = fields();
    // The code field may hold another code that was typed but not confirmed; the edits belong to
    // the product in m_code.
    f.code = m_code;
    const product::Update update = product::composeUpdate(f);
    if (!update.refusal.isEmpty()) {
        message(update.refusal);
        return;
    }
    try {
        m_store.apply(update);
    } catch (const DbError& e) {
        dialogs().errorBox(e.isCharacterSetError() ? characterSetMessage() : e.message());
    }
}

// Connected to clicked, which setChecked() does not emit, so loading the option in loadLists()
// does not write it back.
void TFormProd::pizzaOptionClicked(bool on)
{
    try {
        m_store.setPizzaOption(on);
    } catch (const DbError& e) {
        dialogs().errorBox(e.message());
    }
    updatePizzaLook();
}

// Shows the size price table only while the option is on; the caption names what the next click
// will do.
void TFormProd::updatePizzaLook()
{
    const bool on = ui->pizzaOptionCheck->isChecked();
    ui->sizeTable->setVisible(on);
    ui->pizzaOptionCheck->setText(on ? QStringLiteral("Desabilita opção pizzaria") : QStringLiteral("Habilita opção pizzaria"));
}

// F2 and F3 open the two searches and stop here. Other keys go on to QDialog, which among others
// closes the window on Escape.
void TFormProd::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2) {
        searchByName();
        return;
    }
    if (event->key() == Qt::Key_F3) {
        searchByCode();
        return;
    }
    QDialog::keyPressEvent(event);
}
