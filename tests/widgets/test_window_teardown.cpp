// A window destroyed while it shows: its own destructor frees its members, then
// QDialog's destructor hides it and the focus leaves its field (editingFinished, the
// application's focusChanged). No window answers that any more: every window the
// program registers routes its answers to those signals through FieldEvents, which
// stops calling them once the window's own destructor has run; and every one of them,
// shown with the focus in each of its fields and destroyed, ends cleanly while freed
// memory is poisoned. The walk takes whatever is registered, so a new window is held
// to it as it is registered.
#include "ScriptedDialogs.h"
#include "TestStation.h"
#include "WidgetSteps.h"
#include "app/ProgramWindows.h"
#include "core/FieldEvents.h"
#include "core/Globals.h"
#include "shell/WindowRegistry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QVBoxLayout>
#include <cstdio>
#include <cxxabi.h>
#include <gtest/gtest.h>
#include <memory>
#include <typeinfo>

namespace {

// The class of an object as the program names it (a class of ours without Q_OBJECT
// too, which its meta-object would call by the Qt class it derives from).
QString classOf(const QObject* o)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*o).name(), nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 ? name.get() : typeid(*o).name());
}

// The window and the widgets of the program's own classes inside it (a page such as
// the counter sale): whatever in it may read members a destructor frees. Qt's own
// widgets and the FieldEvents that guard the window are not.
std::vector<QObject*> ownObjects(QDialog& window)
{
    std::vector<QObject*> own{&window};
    for (QObject* o : window.findChildren<QObject*>())
        if (!classOf(o).startsWith(QLatin1Char('Q')) && !dynamic_cast<FieldEvents*>(o))
            own.push_back(o);
    return own;
}

QString nameOf(const QObject* o)
{
    return o->objectName().isEmpty() ? classOf(o) : o->objectName();
}

void prepareStation(TestStation& st, ScriptedDialogs& d)
{
    st.openCashShift(1);
    st.addProduct(QStringLiteral("000001"), QStringLiteral("REFRIGERANTE LATA"), Decimal::fromCents(650));
    d.answerMessages(QStringList(2000, QStringLiteral("N")));
    ctx::op().OperatorName = QStringLiteral("SUPERVISOR");
    ctx::op().OperatorIsMaster = QStringLiteral("S");
    ctx::op().LoginRights = 0xFFFF - 256 - 32768;
    ctx::op().CurrentRights = ctx::op().LoginRights;
}

// The fields a user can put the focus in as the window first shows.
std::vector<QLineEdit*> shownFields(QDialog& window)
{
    std::vector<QLineEdit*> fields;
    for (QLineEdit* e : window.findChildren<QLineEdit*>())
        if (e->isVisible() && e->isEnabled() && e->focusPolicy() != Qt::NoFocus)
            fields.push_back(e);
    return fields;
}

// A window whose handlers count the calls that come after its own destructor ran
// (they read nothing of it then: only these counters).
int lateCalls = 0;
bool ownDestructorRan = false;

class GuardedWindow : public QDialog {
public:
    GuardedWindow()
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(field);
        layout->addWidget(other);
        auto* events = new FieldEvents(this);
        events->onSignal(field, &QLineEdit::editingFinished, [this] { note(field); });
        events->onSignal(qApp, &QApplication::focusChanged, [this](QWidget*, QWidget* now) { note(now); });
        events->onLeave(field, [this] { note(field); });
    }
    ~GuardedWindow() override { ownDestructorRan = true; }

    QLineEdit* field = new QLineEdit(this);
    QLineEdit* other = new QLineEdit(this);
    std::vector<QWidget*> seen;

private:
    void note(QWidget* w)
    {
        if (ownDestructorRan)
            ++lateCalls;
        else
            seen.push_back(w);
    }
};

} // namespace

TEST(WindowTeardown, FieldEventsAnswersAFieldWhileItsWindowIsWholeAndNotAfterItsDestructor)
{
    lateCalls = 0;
    ownDestructorRan = false;
    auto window = std::make_unique<GuardedWindow>();
    showActive(*window);
    window->field->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(window->field, QStringLiteral("12"));
    settle();
    window->seen.clear();
    window->other->setFocus(Qt::TabFocusReason);
    settle();
    // leaving the field: its leaving, its editingFinished, and the application's focusChanged with the new field
    EXPECT_EQ(window->seen, (std::vector<QWidget*>{window->field, window->field, window->other}));
    window->field->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(window->field, QStringLiteral("3"));
    settle();
    ASSERT_EQ(QApplication::focusWidget(), window->field);
    window.reset();   // while it shows, the focus in the field
    EXPECT_TRUE(ownDestructorRan);
    EXPECT_EQ(lateCalls, 0);
}

TEST(WindowTeardown, NoWindowAnswersItsFieldsLeavingButThroughFieldEvents)
{
    registerProgramWindows();
    TestStation st;
    ScriptedDialogs d;
    prepareStation(st, d);
    const QStringList names = windows::registeredNames();
    ASSERT_GT(names.size(), 40);
    QStringList direct;
    for (const QString& name : names) {
        std::unique_ptr<QDialog> window = windows::create(name);
        const std::vector<QObject*> own = ownObjects(*window);
        // Asked by disconnecting: true when such a connection was there (this window
        // is thrown away after).
        for (QObject* receiver : own) {
            if (QObject::disconnect(qApp, SIGNAL(focusChanged(QWidget*, QWidget*)), receiver, nullptr))
                direct << QStringLiteral("%1: %2 answers the application's focusChanged").arg(name, classOf(receiver));
            for (QObject* field : window->findChildren<QObject*>()) {
                if (field->metaObject()->indexOfSignal("editingFinished()") < 0)
                    continue;
                if (QObject::disconnect(field, SIGNAL(editingFinished()), receiver, nullptr))
                    direct << QStringLiteral("%1: %2 answers %3's editingFinished").arg(name, classOf(receiver), nameOf(field));
            }
        }
    }
    EXPECT_TRUE(direct.isEmpty()) << direct.join(QLatin1Char('\n')).toStdString();
}

// Run by a copy of this binary started with freed memory poisoned (glibc fills each
// freed block with the byte 165, none kept aside unpoisoned in its per-thread cache):
// a slot that reads a freed member follows a pointer of 0xa5a5... and the copy ends
// on a signal.
TEST(WindowTeardown, EveryWindowDestroyedWhileShownWithTheFocusInAFieldEndsCleanly)
{
    if (qEnvironmentVariable("MALLOC_PERTURB_") != QLatin1String("165")) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MALLOC_PERTURB_"), QStringLiteral("165"));
        env.insert(QStringLiteral("GLIBC_TUNABLES"), QStringLiteral("glibc.malloc.tcache_count=0"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromLatin1(self->test_suite_name()),
                                                                QString::fromLatin1(self->name()))});
        ASSERT_TRUE(child.waitForStarted());
        child.waitForFinished(-1);
        const QString output = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.right(4000).toStdString();
        EXPECT_EQ(child.exitCode(), 0) << output.right(4000).toStdString();
        EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test"))) << output.right(4000).toStdString();
        return;
    }
    registerProgramWindows();
    TestStation st;
    ScriptedDialogs d;
    prepareStation(st, d);
    int destroyed = 0;
    for (const QString& name : windows::registeredNames()) {
        // The window with the focus where it first puts it, then in each of its fields.
        size_t fields = 1;
        for (size_t i = 0; i <= fields; ++i) {
            std::unique_ptr<QDialog> window = windows::create(name);
            showActive(*window);
            const std::vector<QLineEdit*> shown = shownFields(*window);
            fields = shown.size();
            if (i > 0 && i <= shown.size()) {
                shown[i - 1]->setFocus(Qt::TabFocusReason);
                settle();
            }
            // what the copy's output ends on, should it end on a signal
            const QWidget* focus = QApplication::focusWidget();
            printf("destroying %s, the focus in %s\n", qPrintable(name), focus ? qPrintable(nameOf(focus)) : "nothing");
            fflush(stdout);
            window.reset();
            ++destroyed;
            settle();
        }
    }
    EXPECT_GT(destroyed, 100);
}
