/*
 * Joins the entry fields of report windows by Enter key, validator and picker button, and runs
 * their reports behind one set of exception handlers. The filters and connections set up here
 * belong to the fields they serve, so a window calls the set-up functions while it is built and
 * has nothing to undo. run() turns a failure into a message and a false result, and attempt()
 * wraps it with its database message for a later call.
 */
#include "reports/ReportWindow.h"

#include "core/EnterMoves.h"
#include "core/uMensagemWindow.h"
#include "db/DbError.h"
#include "reports/ReportFields.h"
#include "platform/Dialogs.h"
#include "registers/Lookups.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace reportwindow {

void shiftRange(TLogon& logon, QLineEdit* first, QAbstractButton* pickFirst, QLineEdit* last,
                QAbstractButton* pickLast, QWidget* next)
{
    // One validator serves both fields and is owned by the first. Its pattern also accepts an
    // empty text, so a blank field has to be dealt with where the number is read.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), first);
    first->setValidator(digits);
    last->setValidator(digits);
    enterMovesTo(first, last);
    enterMovesTo(last, next);
    // The click handlers keep this pointer after the function returns, so the logon must outlive
    // the fields.
    TLogon* l = &logon;
    auto pick = [l](QLineEdit* field) {
        const int shift = chooseCashShift(*l);
        if (shift == 0)
            ShowMessageWindow(reportmsg::title, shiftfields::invalidCash);
        else
            field->setText(QString::number(shift));
    };
    // The field is the context object of the connection, which therefore ends when the field is
    // destroyed.
    QObject::connect(pickFirst, &QAbstractButton::clicked, first, [pick, first] { pick(first); });
    QObject::connect(pickLast, &QAbstractButton::clicked, last, [pick, last] { pick(last); });
}

namespace {

// Moves the focus on when Enter is pressed in the list it watches.
class EnterMover : public QObject {
public:
    // The list owns the filter. The next widget is not owned and must live as long as the list can
    // receive keys.
    EnterMover(QComboBox* list, QWidget* next) : QObject(list), m_next(next) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_next->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_next;
};

} // namespace

void enterMovesFromList(QComboBox* list, QWidget* next)
{
    auto* mover = new EnterMover(list, next);
    list->installEventFilter(mover);
    // An editable list receives its keys in an inner line edit, so the filter has to watch that
    // too. A line edit set after this call would not be watched.
    if (list->lineEdit())
        list->lineEdit()->installEventFilter(mover);
}

void period(QLineEdit* first, QLineEdit* last, const QDate& today, QWidget* next)
{
    first->setText(reportfields::dateText(reportfields::firstOfMonth(today)));
    last->setText(reportfields::dateText(today));
    enterMovesTo(first, last);
    enterMovesTo(last, next);
}

bool pickCustomer(TLogon& logon, QLineEdit* code)
{
    const QString chosen = chooseCustomer(logon);
    if (chosen.isEmpty())
        return false;
    code->setText(chosen);
    code->setFocus();
    return true;
}

QStringList items(const QComboBox* combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

void printHint(QAbstractButton* button)
{
    // The hint separates its lines with "\r", while a tooltip breaks them at "\n".
    button->setToolTip(QString(shiftfields::printHint).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

// The std::exception handler comes last because it would otherwise take derived types before the
// handler with their own message.
bool run(const std::function<void()>& report, const QString& databaseMessage)
{
    try {
        report();
        return true;
    } catch (const ShiftFieldRefused& e) {
        ShowMessageWindow(reportmsg::title, e.message());
    } catch (const DbError& e) {
        if (databaseMessage.isEmpty())
            dialogs().errorBox(e.message());
        else
            ShowMessageWindow(reportmsg::title, databaseMessage);
    } catch (const std::exception& e) {
        dialogs().errorBox(QString::fromUtf8(e.what()));
    }
    return false;
}

std::function<bool(const std::function<void()>&)> attempt(const QString& databaseMessage)
{
    // The message is captured by value because the callable outlives this call.
    return [databaseMessage](const std::function<void()>& report) { return run(report, databaseMessage); };
}

} // namespace reportwindow
