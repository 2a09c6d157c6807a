/*
 * Edits the system's users through m_users, which holds the list and the current record. Choosing
 * a user, by picker or by table, changes the current record and showUser() then copies it into the
 * fields. Confirming goes the other way: the fields and ticked boxes are handed to m_users.save().
 * After a successful save or a delete, refillPicker() rebuilds both lists before showUser() marks
 * the current row again.
 */
#include "registers/UnitManSen.h"

#include "registers/RegisterCommon.h"
#include "shell/Credentials.h"
#include "ui_UnitManSen.h"

#include "core/FieldEvents.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QHeaderView>
#include <QSignalBlocker>

TFormManSen::TFormManSen(TLogon& logon, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , ui(new ::Ui::TFormManSen)
    , m_users(logon)
{
    ui->setupUi(this);
    // Index i holds the box named i + 1, which stands for bit 1 << i: rightsBox1 is bit 1,
    // rightsBox3 is bit 4. The lookup by name needs the widgets that setupUi() has just made.
    for (int i = 0; i < rights::kBits; ++i)
        m_boxes[size_t(i)] = findChild<QCheckBox*>(QStringLiteral("rightsBox%1").arg(i + 1));
    registers::limitToColumn(ui->nameEdit, "MILTREX", "NOME");
    // the column keeps a digest: what may be typed is the password's own length
    ui->passwordEdit->setMaxLength(passwords::kTypedMaxLength);
    registers::limitToColumn(ui->masterEdit, "MILTREX", "MASTER");
    for (QLineEdit* e : {ui->nameEdit, ui->passwordEdit, ui->masterEdit})
        registers::upperCaseField(e);

    connect(ui->nameEdit, &QLineEdit::returnPressed, ui->passwordEdit, [this] { ui->passwordEdit->setFocus(); });
    connect(ui->passwordEdit, &QLineEdit::returnPressed, ui->masterEdit, [this] { ui->masterEdit->setFocus(); });
    auto* events = new FieldEvents(this);
    // Leaving the name locks it until newUser() opens it again, and puts the ticks back to the
    // current record's rights.
    events->onSignal(ui->nameEdit, &QLineEdit::editingFinished, [this] {
        ui->nameEdit->setEnabled(false);
        for (int i = 0; i < rights::kBits; ++i)
            m_boxes[size_t(i)]->setChecked(rights::boxesOf(m_users.current().sistema)[size_t(i)]);
    });
    connect(ui->newButton, &QPushButton::clicked, this, &TFormManSen::newUser);
    connect(ui->confirmButton, &QPushButton::clicked, this, &TFormManSen::confirmUser);
    connect(ui->deleteButton, &QPushButton::clicked, this, &TFormManSen::deleteUser);
    connect(ui->returnButton, &QPushButton::clicked, this, &TFormManSen::returnToMenu);
    connect(ui->userPicker, &QComboBox::activated, this, [this](int i) { chooseUser(ui->userPicker->itemText(i)); });
    // Lets eventFilter() see Enter in the picker before QDialog can take it as a press of the
    // default button.
    ui->userPicker->installEventFilter(this);
    // A click on the row that is already current changes no cell, so cellClicked is needed beside
    // currentCellChanged, which covers the keyboard. Comparing rows below ignores moves between
    // columns.
    connect(ui->userList, &QTableWidget::cellClicked, this, [this](int row, int) { chooseRow(row); });
    connect(ui->userList, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row >= 0 && row != previous)
            chooseRow(row);
    });

    ui->userList->setColumnCount(3);
    ui->userList->setHorizontalHeaderLabels({QStringLiteral("NOME"), QStringLiteral("MASTER"), QStringLiteral("CRIPTY")});
    ui->userList->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->userList->verticalHeader()->hide();

    registers::attempt([this] { m_users.reload(); });
    refillPicker();
    showUser();
}

TFormManSen::~TFormManSen() = default;

bool TFormManSen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->userPicker && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseUser(ui->userPicker->currentText());
            ui->passwordEdit->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QLineEdit* TFormManSen::nameField() const { return ui->nameEdit; }
QLineEdit* TFormManSen::passwordField() const { return ui->passwordEdit; }
QLineEdit* TFormManSen::masterField() const { return ui->masterEdit; }

QCheckBox* TFormManSen::rightsBox(int bit) const
{
    // Bit 4 matches at i = 2 and gives the third box. Zero or a combination such as 3 matches no
    // single bit and gives nullptr.
    for (int i = 0; i < rights::kBits; ++i)
        if (bit == 1 << i)
            return m_boxes[size_t(i)];
    return nullptr;
}

void TFormManSen::showUser()
{
    const UserRow& u = m_users.current();
    ui->nameEdit->setText(u.nome);
    // The stored password is never shown: a blank field keeps it, a typed one replaces it.
    ui->passwordEdit->clear();
    // The hint appears only for a stored user (id not 0) that has a password, so the blank field
    // is not taken for a missing one.
    ui->passwordEdit->setPlaceholderText(u.id != 0 && !u.senha.isEmpty() ? passwords::keptHint : QString());
    ui->masterEdit->setText(u.master);
    const rights::Boxes boxes = rights::boxesOf(u.sistema);
    for (int i = 0; i < rights::kBits; ++i)
        m_boxes[size_t(i)]->setChecked(boxes[size_t(i)]);
    // Without the blocker, setCurrentCell() would emit currentCellChanged and re-enter this method
    // through chooseRow().
    const QSignalBlocker quietList(ui->userList);
    ui->userList->setCurrentCell(m_users.currentIndex(), 0);
}

// Rebuilds the picker and the table from m_users. It leaves the picker on its first entry and does
// not restore the table's current row, so callers run showUser() afterwards.
void TFormManSen::refillPicker()
{
    ui->userPicker->clear();
    ui->userPicker->addItems(m_users.names());
    ui->userPicker->setCurrentIndex(0);
    const auto& all = m_users.users();
    // Changing the row count can move the current cell, which would select another user in m_users
    // halfway through the refill. The picker needs no blocker because activated comes only from
    // the user.
    const QSignalBlocker quiet(ui->userList);
    ui->userList->setRowCount(int(all.size()));
    for (int i = 0; i < int(all.size()); ++i) {
        ui->userList->setItem(i, 0, new QTableWidgetItem(all[size_t(i)].nome));
        ui->userList->setItem(i, 1, new QTableWidgetItem(all[size_t(i)].master));
        ui->userList->setItem(i, 2, new QTableWidgetItem(QString::number(all[size_t(i)].sistema)));
    }
}

void TFormManSen::chooseUser(const QString& name)
{
    // A change not confirmed is dropped: only "&Confirmar" writes.
    if (m_users.selectByName(name))
        showUser();
}

void TFormManSen::chooseRow(int row)
{
    m_users.select(row);
    showUser();
}

void TFormManSen::newUser()
{
    // Enabled first, because a disabled field cannot take the focus given below.
    ui->nameEdit->setEnabled(true);
    m_users.beginNew();
    showUser();
    ui->nameEdit->setFocus();
}

bool TFormManSen::confirmUser()
{
    rights::Boxes ticked{};
    for (int i = 0; i < rights::kBits; ++i)
        ticked[size_t(i)] = m_boxes[size_t(i)]->isChecked();
    const bool saved = registers::attempt([&] {
        m_users.save(ui->nameEdit->text(), ui->passwordEdit->text(), ui->masterEdit->text(), rights::maskOf(ticked));
    });
    if (!saved)
        return false;   // the fields keep what was typed
    // Only a successful save gets here. showUser() then empties the password field, so the typed
    // password does not stay on screen.
    ui->nameEdit->setEnabled(false);
    refillPicker();
    showUser();
    return true;
}

void TFormManSen::deleteUser()
{
    registers::attempt([this] { m_users.remove(); });
    ui->nameEdit->setEnabled(false);
    refillPicker();
    showUser();
}

void TFormManSen::returnToMenu()
{
    // Starts as false, so a check that fails also keeps the window open; the lists and fields are
    // then redrawn from m_users.
    bool leave = false;
    registers::attempt([&] { leave = m_users.mayLeave(); });
    if (leave)
        accept();
    else {
        refillPicker();
        showUser();
    }
}
