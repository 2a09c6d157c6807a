#pragma once
// The start-up work the main window runs before the login, as plain functions.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TLogon;

namespace startup {

// Station number: line 0 of terminal.ini in the program folder, as read;
// "01" when the file is missing or the text is not a whole number. Throws
// std::runtime_error when the file exists but cannot be read.
QString readTerminalNumber();

// Printer pitch code: ESC "(s10h" when line 1 of c:\Miltrex\MrxSETUP.INI is
// exactly "1", DC2 otherwise (missing or unreadable file included).
QString condensedOnCode();

// Clean-up and schema upgrade, then the stored passwords still as typed turned into
// digests, the action journal's old keys pruned and the stock totals' waiting lines
// folded. `progress` is told of a long step (waiting for another station's upgrade,
// the copy made before a change, the fill of the stock totals): what it does and how
// far it is, in percent. `ownAttachments`: this station's other attachments, which
// are no other station. Throws DbError on an unguarded failure (UpgradeFailed: what
// failed and where the copy made before it is). `notDone` gains what the upgrade could
// not do and why (told once: the later starts leave those steps alone).
using Progress = std::function<void(const QString& what, int percent)>;
void bringDatabaseUpToDate(TLogon& logon, const Progress& progress = {},
                           const std::vector<qint64>& ownAttachments = {}, QStringList* notDone = nullptr);
// What the start tells of those steps.
QString notDoneText(const QStringList& notDone);

// The same for the station's data module, done off the GUI thread on an attachment
// of its own while the GUI thread goes on (the start's window shows the progress,
// told on the GUI thread, and never stands still: a copy of a large database, the
// fill of five years of totals). Returns when it is done: true; false when the
// program was asked to end meanwhile, which stops it (the statement running is
// cancelled and rolled back: the next start finishes the work). Throws what the
// upgrade threw.
bool bringDatabaseUpToDateOffThread(TLogon& station, const Progress& progress, QStringList* notDone = nullptr);

// Removes what settings saves cut short (a power failure, a killed program) left
// beside the station's settings files. Run at start, once this copy holds the
// one-copy lock. Returns how many files went; never throws.
int removeUnfinishedSaves();

// True when text converts to a whole number the way the stations always read one.
bool isWholeNumber(const QString& text);

} // namespace startup

namespace startup {
// The central picture the station chose (line 0 of templogo.ini), as a real
// path; empty when none was chosen or the setting cannot be read.
QString centralPicturePath();
// Remembers the chosen picture for the next start.
void saveCentralPicturePath(const QString& file);

// "Configura terminal de Rede": the answer as a whole number with mask "00";
// an answer that is not a number keeps the current number, and a current number
// that is not one either gives "1".
QString terminalFromAnswer(const QString& answer, const QString& current);
// Writes the station number as the only line of terminal.ini.
void writeTerminalNumber(const QString& number);
}
