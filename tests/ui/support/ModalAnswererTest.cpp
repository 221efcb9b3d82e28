// The test support that answers modal dialogs: it chooses a file in the open dialog whatever
// has the keyboard focus, and an answer that goes wrong fails its test at once with a message
// instead of leaving a modal dialog to block the run until CTest's timeout.
#include "UiTestSupport.h"

#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

using namespace pagora;

namespace {

// The functions below that fail on purpose run only in the child process the checks start.
constexpr char kChildVariable[] = "PAGORA_ANSWERER_CHILD";

bool InChild() {
    return qEnvironmentVariableIsSet(kChildVariable);
}

} // namespace

class ModalAnswererTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QFileDialog::selectFile leaves the file name field as it is while the field has the
    // keyboard focus, which it has once the dialog's window is active: the choice must not
    // depend on when that happened.
    void choosesAFileWhateverHasTheFocus_data() {
        QTest::addColumn<bool>("fieldFocused");
        QTest::newRow("before the dialog is active") << false;
        QTest::newRow("after the dialog is active") << true;
    }
    void choosesAFileWhateverHasTheFocus() {
        QFETCH(bool, fieldFocused);
        if (InChild()) {
            QSKIP("the parent's check");
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("firmware.elf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QWidget parent;
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QFileDialog dialog(&parent, QStringLiteral("Datei öffnen ..."));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters(
            {QStringLiteral("Flash-Datei (*.hex)"), QStringLiteral("ELF-Datei (*.elf)")});
        bool focused = false;
        test::AnswerNextModal([&](QWidget* modal) {
            auto* field = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (fieldFocused) {
                modal->activateWindow();
                QTRY_VERIFY(modal->isActiveWindow());
                field->setFocus();
                focused = field->hasFocus();
            }
            test::ChooseInOpenDialog(modal, QStringLiteral("ELF-Datei (*.elf)"), path);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(focused, fieldFocused);
        QCOMPARE(dialog.selectedFiles(), QStringList{path});
        QCOMPARE(dialog.selectedNameFilter(), QStringLiteral("ELF-Datei (*.elf)"));
    }

    // Each way an answer can go wrong ends its test function with a failure that says what
    // happened, and the run goes on: the child process ends by itself, long before any
    // timeout.
    void failuresEndTheTestInsteadOfHanging_data() {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("message");
        QTest::newRow("left open") << "leftOpen"
                                   << "the answer left the QDialog open";
        QTest::newRow("unexpected box") << "unexpectedBox"
                                        << "a QMessageBox showed while the answer ran";
        QTest::newRow("missed") << "missed"
                                << "a QDialog was open without its Show being seen";
    }
    void failuresEndTheTestInsteadOfHanging() {
        QFETCH(QString, function);
        QFETCH(QString, message);
        if (InChild()) {
            QSKIP("the parent's check");
        }
        // The child writes its log into a file of the test's own: a QtTest program under Wine
        // writes nothing to a pipe.
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("child.txt"));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {function, QStringLiteral("-o"), log + QStringLiteral(",txt")});
        QVERIFY(child.waitForFinished(120000));
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString output = QString::fromUtf8(file.readAll());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 1); // one function failed
        QVERIFY2(output.contains(QStringLiteral("FAIL!  : ModalAnswererTest::") + function),
                 qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("modal answerer: ") + message), qPrintable(output));
    }

    // The child's functions, which fail on purpose.
    void leftOpen() {
        if (!InChild()) {
            QSKIP("run by failuresEndTheTestInsteadOfHanging");
        }
        QDialog dialog;
        test::AnswerNextModal([](QWidget*) {}); // answers nothing
        dialog.exec();
    }
    void unexpectedBox() {
        if (!InChild()) {
            QSKIP("run by failuresEndTheTestInsteadOfHanging");
        }
        QDialog dialog;
        test::AnswerNextModal([](QWidget* modal) {
            QMessageBox::warning(modal, QStringLiteral("Datei öffnen ..."),
                                 QStringLiteral("Datei nicht gefunden"));
            modal->close();
        });
        dialog.exec();
    }
    void missed() {
        if (!InChild()) {
            QSKIP("run by failuresEndTheTestInsteadOfHanging");
        }
        QDialog dialog;
        dialog.setModal(true);
        dialog.show(); // shown before the answerer is armed: it never sees it
        test::AnswerNextModal([](QWidget* modal) { modal->close(); },
                              std::source_location::current(), 200);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 60000);
    }
};

PAGORA_QTEST_MAIN(ModalAnswererTest)
#include "ModalAnswererTest.moc"
